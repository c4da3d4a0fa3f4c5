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


class Cutting:
    """Loses the data connection of a file named "...cut..." midway."""

    def handle_read_event(self):
        # After the base's own handling, so a TLS handshake runs first.
        super().handle_read_event()
        name = getattr(self.file_obj, "name", "") or ""
        if (not self._closed and self.receive and "cut" in name.rsplit("/", 1)[-1]
                and self.get_transmitted_bytes() > 4096):
            self._resp = ("426 Connection closed; transfer aborted.", logging.warning)
            self.close()


class EarlyHandshake:
    """A TLS data connection that a client secures as soon as it connects,
    before it sends the transfer command (libcurl does so). pyftpdlib takes a
    data connection that is readable before the command for a closed one and
    drops it; here the handshake is read instead."""

    def readable(self):
        if self._ssl_requested and not self.receive and not self._initialized:
            return self._ssl_accepting or self._ssl_want_read
        return super().readable()


def main():
    root, user, password = sys.argv[1:4]
    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, root, perm="elradfmwMT")
    handler = FTPHandler
    data_handler = DTPHandler
    if len(sys.argv) > 5:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler
        handler = TLS_FTPHandler
        handler.certfile = sys.argv[4]
        handler.keyfile = sys.argv[5]
        # The data connection speaks TLS too once the client asks for PROT P.
        data_handler = type("EarlyTLS_DTPHandler", (EarlyHandshake, TLS_DTPHandler), {})
    handler.authorizer = authorizer
    handler.dtp_handler = type("CuttingDTPHandler", (Cutting, data_handler), {})
    handler.permit_foreign_addresses = False
    logging.basicConfig(stream=sys.stderr, level=logging.INFO)
    server = FTPServer(("127.0.0.1", 0), handler)
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever()


main()
