#!/usr/bin/env python3
"""Puts the page together in one folder: index.html with the page's scripts and the program (its
WebAssembly embedded) inside it, so that the one file plays from a server and from disk alike;
the web app manifest, the service worker that keeps these files for offline play, named after
their contents so that a new build replaces the old; and checks the compressed size against the
budget.

Usage: assemble_page.py SITE TEMPLATE MANIFEST WORKER SCRIPT...

The scripts, the program among them, go into index.html in the order given.
"""

import gzip
import hashlib
import os
import sys

BUDGET = 400 * 1024
PLACEHOLDER = "<!-- the page's scripts -->"


def inline_script(text, name):
    # Nothing inside may end the <script> element early.
    if "</script" in text.lower():
        sys.exit(f"{name} holds '</script', which would end the page's script")
    return f"<script>\n{text}\n</script>"


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    site, template, manifest, worker, *scripts = sys.argv[1:]
    with open(template, encoding="utf-8") as stream:
        page = stream.read()
    if page.count(PLACEHOLDER) != 1:
        sys.exit(f"{template} must hold {PLACEHOLDER} once")
    parts = []
    for name in scripts:
        with open(name, encoding="utf-8") as stream:
            parts.append(inline_script(stream.read(), os.path.basename(name)))
    page = page.replace(PLACEHOLDER, "\n".join(parts))
    files = {"index.html": page.encode("utf-8")}
    with open(manifest, "rb") as stream:
        files["manifest.webmanifest"] = stream.read()
    for icon in ("icon-192.png", "icon-512.png"):
        with open(os.path.join(site, icon), "rb") as stream:
            files[icon] = stream.read()
    version = hashlib.sha256(b"".join(files[name] for name in sorted(files))).hexdigest()[:16]
    with open(worker, encoding="utf-8") as stream:
        files["sw.js"] = stream.read().replace("@VERSION@", version).encode("utf-8")

    compressed = sum(len(gzip.compress(data, 9)) for data in files.values())
    if compressed > BUDGET:
        sys.exit(f"the page is {compressed} bytes compressed, over its budget of {BUDGET}")
    for name, data in files.items():
        with open(os.path.join(site, name), "wb") as stream:
            stream.write(data)
    print(f"the page: {compressed} bytes compressed of a budget of {BUDGET}, version {version}")


main()
