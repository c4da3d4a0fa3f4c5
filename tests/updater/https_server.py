#!/usr/bin/env python3
"""Serves a folder over HTTPS on loopback for the updater's tests.

usage: https_server.py FOLDER CERT KEY [--truncate NAME]

Prints "port N" once it listens. With --truncate, a GET of /NAME announces
the file's full length but sends only half of it and hangs up.
"""
import functools
import http.server
import os
import ssl
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    truncate = None

    def log_message(self, *args):
        pass

    def do_GET(self):
        name = self.path.lstrip("/")
        if name == self.truncate:
            path = os.path.join(self.directory, name)
            with open(path, "rb") as f:
                data = f.read()
            self.send_response(200)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data[: len(data) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        super().do_GET()


def main():
    folder, cert, key = sys.argv[1:4]
    if len(sys.argv) > 5 and sys.argv[4] == "--truncate":
        Handler.truncate = sys.argv[5]
    handler = functools.partial(Handler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("port", server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
