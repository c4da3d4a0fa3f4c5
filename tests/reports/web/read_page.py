#!/usr/bin/python3
"""Parses an exported page with html5lib and prints what a test looks at as JSON:
the parse errors, headings, form inputs, table rows and links."""
import json
import sys

import html5lib


def text_of(element):
    return "".join(element.itertext())


def main():
    with open(sys.argv[1], "rb") as f:
        source = f.read().decode("utf-8")
    parser = html5lib.HTMLParser(namespaceHTMLElements=False)
    doc = parser.parse(source)
    out = {
        "errors": [str(e) for e in parser.errors],
        "doctype": source.startswith("<!DOCTYPE html>"),
        "h2": [text_of(e) for e in doc.iter("h2")],
        "h3": [text_of(e) for e in doc.iter("h3")],
        "paragraphs": [text_of(e) for e in doc.iter("p")],
        "inputs": [dict(e.attrib) for e in doc.iter("input")],
        "links": [{"href": e.get("href"), "text": text_of(e)} for e in doc.iter("a")],
        "tables": [],
        "scripts": [text_of(e) for e in doc.iter("script")],
        "body": dict(next(doc.iter("body")).attrib),
    }
    for table in doc.iter("table"):
        rows = []
        for tr in table.iter("tr"):
            rows.append({
                "bgcolor": tr.get("bgcolor", ""),
                "cells": [text_of(c) for c in tr if c.tag in ("td", "th")],
                "ids": [c.get("id", "") for c in tr if c.tag in ("td", "th")],
            })
        out["tables"].append(rows)
    json.dump(out, sys.stdout)


main()
