#!/usr/bin/python3
"""A loopback HTTPS server for the download tests.

usage: https_server.py ROOT CERT KEY USER PASSWORD LOG CONTROL

Serves ROOT. Paths under /KVLStats/ need Basic auth with USER:PASSWORD.
Each request is appended to LOG as one JSON line (path, host, whether an
Authorization header came). CONTROL is a JSON file read on every request,
mapping a path to what to do instead of serving it:
  {"status": N, "times": K}   answer N (K times, then serve normally)
  {"stall": true}             send headers, then nothing
  {"truncate": true}          promise more bytes than are sent
  {"redirect": URL}           302 to URL
Prints "PORT n" once listening.
"""
import base64
import http.server
import json
import os
import ssl
import sys
import threading
import time

root, cert, key, user, password, log_path, control_path = sys.argv[1:8]
root = os.path.abspath(root)
lock = threading.Lock()
served = {}


def control_for(path):
    try:
        with open(control_path) as f:
            return json.load(f).get(path)
    except (OSError, ValueError):
        return None


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def send_body(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Content-Type", "text/plain")
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        path = self.path.split("?")[0]
        auth = self.headers.get("Authorization")
        with lock:
            with open(log_path, "a") as log:
                log.write(json.dumps({"path": path, "host": self.headers.get("Host", ""),
                                      "auth": auth is not None}) + "\n")
        rule = control_for(path)
        if rule is not None:
            with lock:
                count = served.get(path, 0)
                served[path] = count + 1
            times = rule.get("times")
            if times is None or count < times:
                if "status" in rule:
                    return self.send_body(rule["status"], b"service error page")
                if rule.get("stall"):
                    self.send_response(200)
                    self.send_header("Content-Length", "100")
                    self.end_headers()
                    self.wfile.flush()
                    time.sleep(60)
                    return
                if rule.get("truncate"):
                    self.send_response(200)
                    self.send_header("Content-Length", "100000")
                    self.end_headers()
                    self.wfile.write(b"KVL Offensive cut short")
                    self.wfile.flush()
                    self.close_connection = True
                    return
                if "redirect" in rule:
                    self.send_response(302)
                    self.send_header("Location", rule["redirect"])
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
        if path.startswith("/KVLStats/"):
            expected = "Basic " + base64.b64encode(f"{user}:{password}".encode()).decode()
            if auth != expected:
                self.send_response(401)
                self.send_header("WWW-Authenticate", 'Basic realm="KVLStats"')
                body = b"<h1>401 Authorization Required</h1>"
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
        local = os.path.normpath(os.path.join(root, path.lstrip("/")))
        if not local.startswith(root + os.sep) or not os.path.isfile(local):
            return self.send_body(404, b"<h1>404 Not Found</h1>")
        with open(local, "rb") as f:
            self.send_body(200, f.read())


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(cert, key)
server.socket = context.wrap_socket(server.socket, server_side=True)
print("PORT", server.server_address[1], flush=True)
server.serve_forever()
