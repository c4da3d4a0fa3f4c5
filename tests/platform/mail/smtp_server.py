#!/usr/bin/python3
"""A loopback SMTP server for the mail tests (aiosmtpd):
smtp_server.py SPOOL MODE [USER PASSWORD] [CERTIFICATE KEY]
MODE is "plain" (no TLS; AUTH offered in the clear when a login is given),
"starttls" (STARTTLS required before anything is sent, AUTH only after it)
or "smtps" (TLS from the first byte).
Prints "PORT n" once it listens. Each message goes into SPOOL as n.eml (the
bytes as received) and n.json (envelope sender, recipients, whether TLS was
on and who logged in)."""
import asyncio
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Spool:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, str(self.count))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content)
        with open(base + ".json", "w") as f:
            json.dump({"from": envelope.mail_from,
                       "rcpt": envelope.rcpt_tos,
                       "tls": (session.ssl is not None or server.transport.get_extra_info(
                           "ssl_object") is not None),
                       "login": session.auth_data}, f)
        return "250 OK"


def authenticator(user, password):
    def check(server, session, envelope, mechanism, data):
        if (isinstance(data, LoginPassword) and data.login.decode() == user
                and data.password.decode() == password):
            return AuthResult(success=True, auth_data=user)
        return AuthResult(success=False, handled=False)
    return check


async def serve(spool, mode, login, tls):
    context = None
    if tls:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(tls[0], tls[1])
    options = {"decode_data": False, "enable_SMTPUTF8": True,
               "hostname": "mail.test.invalid"}
    if login:
        options["authenticator"] = authenticator(*login)
    if mode == "plain":
        options["auth_require_tls"] = False
    elif mode == "starttls":
        options.update(tls_context=context, require_starttls=True, auth_require_tls=True)
    else:
        options["auth_require_tls"] = False
    handler = Spool(spool)
    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        lambda: SMTP(handler, loop=loop, **options), "127.0.0.1", 0,
        ssl=context if mode == "smtps" else None)
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


def main():
    spool, mode = sys.argv[1:3]
    rest = sys.argv[3:]
    login = rest[0:2] if len(rest) >= 2 and rest[0] != "-" else None
    tls = rest[2:4] if len(rest) >= 4 else None
    asyncio.run(serve(spool, mode, login, tls))


main()
