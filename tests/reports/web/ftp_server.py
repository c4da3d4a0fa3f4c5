#!/usr/bin/python3
"""A loopback FTP server for the upload tests:
ftp_server.py ROOT USER PASSWORD [CERTIFICATE KEY]; with a certificate it
offers explicit TLS (AUTH TLS).
Prints "PORT n" once it listens. A file whose name holds "cut" loses its data
connection after its first kilobytes."""
import logging
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import DTPHandler, FTPHandler
from pyftpdlib.servers import FTPServer


class CuttingDTPHandler(DTPHandler):
    def handle_read(self):
        super().handle_read()
        name = getattr(self.file_obj, "name", "") or ""
        if (not self._closed and self.receive and "cut" in name.rsplit("/", 1)[-1]
                and self.get_transmitted_bytes() > 4096):
            self._resp = ("426 Connection closed; transfer aborted.", logging.warning)
            self.close()

    handle_read_event = handle_read


def main():
    root, user, password = sys.argv[1:4]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    handler = FTPHandler
    if len(sys.argv) > 5:
        from pyftpdlib.handlers import TLS_FTPHandler
        handler = TLS_FTPHandler
        handler.certfile = sys.argv[4]
        handler.keyfile = sys.argv[5]
    handler.authorizer = authorizer
    handler.dtp_handler = CuttingDTPHandler
    handler.permit_foreign_addresses = False
    logging.basicConfig(stream=sys.stderr, level=logging.INFO)
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever()


main()
