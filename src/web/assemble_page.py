#!/usr/bin/env python3
"""Puts the page together in one folder: index.html, served, with its scripts beside it in one
file (duo-drop.js, the page's scripts and the program's JavaScript) and its WebAssembly
(duo-drop.wasm), which the page starts compiling as it downloads, before the rest of the page is
parsed; duo-drop.html, the whole game in one file (its scripts and WebAssembly inside) for a page
opened from disk, where index.html sends it; the web app manifest, the service worker that keeps
these files for offline play, named after their contents so that a new build replaces the old;
and checks the compressed size against the budget.

Usage: assemble_page.py SITE TEMPLATE MANIFEST WORKER LICENSE VERSION WASM SINGLE SCRIPT...

The scripts, the program's JavaScript among them, go into duo-drop.js in the order given, which
index.html loads where its scripts go; in duo-drop.html they are inline, SINGLE (the program with
its WebAssembly embedded) in the program's place. The browser compiles a script file while it
downloads, away from the page's own work, where an inline script is compiled as the page is parsed,
which delays the first picture. The page's own scripts lose their comments and indentation. The
page's About says the version and both parts of LICENSE: the project's licence and the font's
notice.
"""

import gzip
import hashlib
import html
import os
import sys

BUDGET = 400 * 1024
PLACEHOLDER = "<!-- the page's scripts -->"
EARLY = "<!-- the program's early start -->"
# Served, the WebAssembly is fetched and compiled while the page is parsed (page.js instantiates
# it), and its scripts fetched from the start; from disk, where nothing can be fetched, the page in
# one file plays. @WASM@ and @SCRIPT@ are the two files' addresses. The WebAssembly's preload and
# fetch are of the same origin without CORS (a response the page may read all the same), so that
# the preload is not refused from disk, with an error in the console, before the page hands over.
EARLY_START = """<link rel="preload" href="@WASM@" as="fetch" type="application/wasm">
<link rel="preload" href="@SCRIPT@" as="script">
<script>
if (location.protocol === 'file:') {
  location.replace('duo-drop.html' + location.search + location.hash);
} else if (window.WebAssembly && WebAssembly.compileStreaming) {
  var kept = { mode: 'no-cors', credentials: 'include' };
  var DuoWasm = WebAssembly.compileStreaming(fetch('@WASM@', kept)).catch(function () {
    return fetch('@WASM@').then(function (response) {
      return response.arrayBuffer();
    }).then(WebAssembly.compile);
  });
}
</script>"""


SCRIPT_FILE = '<script src="@SCRIPT@"></script>'
# The browser compiles only the outline of a script as it downloads, and each function on its
# first call, on the page's thread; most of this one's run before the title screen, so it asks
# (V8's compile hint, a comment to any other browser) for all of them compiled as it downloads.
EAGER_HINT = "//# allFunctionsCalledOnLoad\n"


def address(name, data):
    """The file's address with its contents' digest: the page of one build asks for its own
    script and WebAssembly, never a copy of another build's that a browser's cache still holds."""
    return f"{name}?v={hashlib.sha256(data).hexdigest()[:16]}"


def addressed(text, addresses):
    for mark, value in addresses.items():
        text = text.replace(mark, value)
    return text


def lean(text):
    """The page's own script without its comment lines, blank lines and indentation (none of it
    holds a string or template that spans lines)."""
    lines = (line.strip() for line in text.splitlines())
    return "\n".join(line for line in lines if line and not line.startswith("//"))


def inline_script(text, name):
    # Nothing inside may end the <script> element early.
    if "</script" in text.lower():
        sys.exit(f"{name} holds '</script', which would end the page's script")
    return f"<script>\n{text}\n</script>"


FONT_PART = "\n\nThe program and its SDL module embed"


def licence_parts(name):
    """LICENSE's two parts: the project's licence, and the font's notice with its licence."""
    with open(name, encoding="utf-8") as stream:
        text = stream.read()
    if text.count(FONT_PART) != 1:
        sys.exit(f"{name} must hold the font's notice after the project's licence")
    project, font = text.split(FONT_PART)
    return project.strip(), font[font.index("Copyright"):].strip()


def fill_about(page, licence, version):
    project, font = licence_parts(licence)
    for name, text in (("@VERSION@", version), ("@LICENSE@", project), ("@FONT_NOTICE@", font)):
        if page.count(name) != 1:
            sys.exit(f"the page's template must hold {name} once")
        page = page.replace(name, html.escape(text))
    return page


def read(name):
    with open(name, encoding="utf-8") as stream:
        return stream.read()


def main():
    if len(sys.argv) < 10:
        sys.exit(__doc__)
    (site, template, manifest, worker, licence, version, wasm, single, *scripts) = sys.argv[1:]
    page = read(template)
    for mark in (PLACEHOLDER, EARLY):
        if page.count(mark) != 1:
            sys.exit(f"{template} must hold {mark} once")
    page = fill_about(page, licence, version)
    program = os.path.join(os.path.dirname(single), "duo-drop.js")
    served, alone = [], []
    for name in scripts:
        text = read(name) if name == program else lean(read(name))
        served.append(text)
        alone.append(inline_script(read(single) if name == program else text,
                                   os.path.basename(single if name == program else name)))
    files = {
        "duo-drop.js": (EAGER_HINT + "\n;\n".join(served)).encode("utf-8"),
        "duo-drop.html": page.replace(EARLY, "").replace(PLACEHOLDER, "\n".join(alone))
        .encode("utf-8"),
    }
    with open(wasm, "rb") as stream:
        files["duo-drop.wasm"] = stream.read()
    addresses = {"@SCRIPT@": address("duo-drop.js", files["duo-drop.js"]),
                 "@WASM@": address("duo-drop.wasm", files["duo-drop.wasm"])}
    files["index.html"] = addressed(page.replace(EARLY, EARLY_START)
                                    .replace(PLACEHOLDER, SCRIPT_FILE), addresses).encode("utf-8")
    with open(manifest, "rb") as stream:
        files["manifest.webmanifest"] = stream.read()
    for icon in ("icon-192.png", "icon-512.png", "icon-maskable-512.png", "screenshot-narrow.png",
                 "screenshot-wide.png"):
        with open(os.path.join(site, icon), "rb") as stream:
            files[icon] = stream.read()
    build = hashlib.sha256(b"".join(files[name] for name in sorted(files))).hexdigest()[:16]
    files["sw.js"] = addressed(read(worker).replace("@VERSION@", build), addresses).encode("utf-8")

    compressed = sum(len(gzip.compress(data, 9)) for data in files.values())
    if compressed > BUDGET:
        sys.exit(f"the page is {compressed} bytes compressed, over its budget of {BUDGET}")
    for name, data in files.items():
        with open(os.path.join(site, name), "wb") as stream:
            stream.write(data)
    print(f"the page: {compressed} bytes compressed of a budget of {BUDGET}, version {build}")


main()
