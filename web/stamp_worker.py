#!/usr/bin/env python3
"""Writes the service worker into the page's folder with the list of files it caches and a
version: the hash of those files, so that any change to them is a new version.

    web/stamp_worker.py TEMPLATE SITE_FOLDER
"""
import hashlib
import json
import os
import sys

FILES = ["./", "index.html", "page.js", "manifest.webmanifest", "icon-192.png", "icon-512.png",
         "survexa.js", "survexa.wasm", "survexa.data"]


def main():
    template, site = sys.argv[1], sys.argv[2]
    digest = hashlib.sha256()
    for name in FILES[1:]:
        with open(os.path.join(site, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(template) as f:
        text = f.read()
    text = text.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(FILES))
    with open(os.path.join(site, "sw.js"), "w") as f:
        f.write(text)


if __name__ == "__main__":
    main()
