#!/usr/bin/env python3
"""Puts the page together in one folder: index.html with the page's scripts and the program (its
WebAssembly embedded) inside it, so that the one file plays from a server and from disk alike;
the web app manifest, the service worker that keeps these files for offline play, named after
their contents so that a new build replaces the old; and checks the compressed size against the
budget.

Usage: assemble_page.py SITE TEMPLATE MANIFEST WORKER LICENSE COPYRIGHT VERSION SCRIPT...

The scripts, the program among them, go into index.html in the order given. The page's About
says the version, the licence (LICENSE up to its first blank line after the text) and the
font's notice (its licence paragraph in the copyright file).
"""

import gzip
import hashlib
import html
import os
import sys

BUDGET = 400 * 1024
PLACEHOLDER = "<!-- the page's scripts -->"


def inline_script(text, name):
    # Nothing inside may end the <script> element early.
    if "</script" in text.lower():
        sys.exit(f"{name} holds '</script', which would end the page's script")
    return f"<script>\n{text}\n</script>"


def licence_text(name):
    with open(name, encoding="utf-8") as stream:
        text = stream.read()
    # What follows the licence's own text points elsewhere (to the font's notice, said here too).
    return text.split("\n\n\n")[0].split("\nThe window's font")[0].strip()


def font_notice(name):
    """The glyph table's paragraphs in the copyright file, its continuation lines unfolded."""
    with open(name, encoding="utf-8") as stream:
        paragraphs = stream.read().split("\n\n")
    block = next(p for p in paragraphs if "cp437_font" in p)
    lines = []
    for line in block.splitlines():
        if line.startswith("Copyright:"):
            lines.append("Copyright " + line.split(":", 1)[1].strip())
        elif line.startswith(" "):
            if not lines or lines[-1] != "" or line.strip() != ".":
                lines.append("" if line.strip() == "." else line[1:])
    start = next(i for i, line in enumerate(lines) if line.startswith("Permission"))
    return "\n".join([lines[0], ""] + lines[start:])


def fill_about(page, licence, copyright_file, version):
    for name, text in (("@VERSION@", version), ("@LICENSE@", licence_text(licence)),
                       ("@FONT_NOTICE@", font_notice(copyright_file))):
        if page.count(name) != 1:
            sys.exit(f"the page's template must hold {name} once")
        page = page.replace(name, html.escape(text))
    return page


def main():
    if len(sys.argv) < 9:
        sys.exit(__doc__)
    site, template, manifest, worker, licence, copyright_file, version, *scripts = sys.argv[1:]
    with open(template, encoding="utf-8") as stream:
        page = stream.read()
    if page.count(PLACEHOLDER) != 1:
        sys.exit(f"{template} must hold {PLACEHOLDER} once")
    page = fill_about(page, licence, copyright_file, version)
    parts = []
    for name in scripts:
        with open(name, encoding="utf-8") as stream:
            parts.append(inline_script(stream.read(), os.path.basename(name)))
    page = page.replace(PLACEHOLDER, "\n".join(parts))
    files = {"index.html": page.encode("utf-8")}
    with open(manifest, "rb") as stream:
        files["manifest.webmanifest"] = stream.read()
    for icon in ("icon-192.png", "icon-512.png", "icon-maskable-512.png"):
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
