#!/usr/bin/python3
"""Reads one saved message with Python's email package and prints what a
mail program would show, as JSON: sender, recipients, subject, date,
Message-ID, the text, and each attachment (its bytes in base64; for a ZIP
also its members and their bytes). read_mail.py FILE"""
import base64
import email
import email.policy
import email.utils
import io
import json
import sys
import zipfile


def addresses(message, name):
    header = message.get(name)
    if header is None:
        return []
    return [{"name": a.display_name, "address": a.addr_spec} for a in header.addresses]


def main():
    raw = open(sys.argv[1], "rb").read()
    message = email.message_from_bytes(raw, policy=email.policy.default)
    out = {
        "from": addresses(message, "From"),
        "to": addresses(message, "To"),
        "cc": addresses(message, "Cc"),
        "bcc_header": message.get("Bcc") is not None,
        "subject": str(message.get("Subject", "")),
        "date": email.utils.parsedate_to_datetime(message["Date"]).isoformat()
        if message.get("Date") else "",
        "message_id": str(message.get("Message-ID", "")),
        "longest_line": max(len(line) for line in raw.split(b"\r\n")),
        "bare_lf": b"\n" in raw.replace(b"\r\n", b""),
        "defects": [type(d).__name__ for part in message.walk() for d in part.defects],
        "attachments": [],
    }
    body = message.get_body(preferencelist=("plain", "html"))
    out["body"] = body.get_content().replace("\r\n", "\n") if body is not None else None
    for part in message.iter_attachments():
        data = part.get_payload(decode=True)
        item = {"filename": part.get_filename(), "type": part.get_content_type(),
                "base64": base64.b64encode(data).decode()}
        if (part.get_filename() or "").lower().endswith(".zip"):
            with zipfile.ZipFile(io.BytesIO(data)) as z:
                item["zip"] = {info.filename: base64.b64encode(z.read(info)).decode()
                               for info in z.infolist()}
        out["attachments"].append(item)
    json.dump(out, sys.stdout)


main()
