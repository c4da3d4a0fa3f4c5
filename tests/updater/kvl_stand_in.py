#!/usr/bin/env python3
"""Stands in for a running kvl on its single-instance socket.

usage: kvl_stand_in.py SOCKET_PATH LOG WATCH_FILE (closes|stays)

Prints "listening" once the socket is up. Every line received goes to LOG.
On "close" it either ends a moment later ("closes"), first noting in LOG
what WATCH_FILE holds at that moment, or keeps running ("stays", as when the
user cancels kvl's exit questions).
"""
import os
import socket
import sys
import time


def main():
    path, log, watch, mode = sys.argv[1:5]
    if os.path.exists(path):
        os.unlink(path)
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.listen(8)
    print("listening", flush=True)
    while True:
        connection, _ = server.accept()
        data = b""
        connection.settimeout(2)
        try:
            while True:
                chunk = connection.recv(4096)
                if not chunk:
                    break
                data += chunk
        except socket.timeout:
            pass
        connection.close()
        lines = [l.strip() for l in data.decode().splitlines() if l.strip()]
        with open(log, "a") as f:
            for line in lines:
                f.write(line + "\n")
        if "close" in lines and mode == "closes":
            # Closing takes a while; whatever replaces the programs must wait.
            time.sleep(1.0)
            with open(watch, "rb") as w, open(log, "a") as f:
                f.write("at exit: " + w.read().decode().strip() + "\n")
            server.close()
            os.unlink(path)
            return


if __name__ == "__main__":
    main()
