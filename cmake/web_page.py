#!/usr/bin/env python3
"""Puts the web page together from the compiled program and the page's template
(platform/web/page/), in one of two ways:

    web_page.py site <dir> <page dir> <program.js> <program.wasm> <flac dir> <icon>...
        the site for a web server: index.html, the program, the recordings beside it, a web
        app manifest with the icons and a service worker keeping all of it for offline use;
    web_page.py single <file.html> <page dir> <program.js> <flac dir> <icon.svg>
        one page holding everything (the program built with its wasm inside its script), which
        loads no other file.
"""
import base64
import hashlib
import json
import os
import shutil
import sys


def flac_rate(path):
    """The sample rate in a FLAC file's stream info, the block that follows the "fLaC" mark."""
    head = open(path, "rb").read(21)
    if head[0:4] != b"fLaC":
        raise SystemExit(f"{path}: not FLAC")
    return (head[18] << 12) | (head[19] << 4) | (head[20] >> 4)


def recordings_in(flac_dir):
    names = sorted(name[:-5] for name in os.listdir(flac_dir) if name.endswith(".flac"))
    return [(name, os.path.join(flac_dir, name + ".flac")) for name in names]


def page(page_dir, head, recordings, script):
    template = open(os.path.join(page_dir, "index.html"), encoding="utf-8").read()
    return (template.replace("@HEAD@", head)
            .replace("@RECORDINGS@", json.dumps(recordings, separators=(",", ":")))
            .replace("@SCRIPT@", script))


def write(path, text):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def site(out, page_dir, program_js, program_wasm, flac_dir, icons):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(os.path.join(out, "recordings"))
    os.makedirs(os.path.join(out, "icons"))
    shutil.copy(program_js, os.path.join(out, "tallyo47.js"))
    shutil.copy(program_wasm, os.path.join(out, "tallyo47.wasm"))
    recordings = []
    for name, path in recordings_in(flac_dir):
        shutil.copy(path, os.path.join(out, "recordings", name + ".flac"))
        recordings.append([name, flac_rate(path), {"url": f"recordings/{name}.flac"}])
    for icon in icons:
        shutil.copy(icon, os.path.join(out, "icons", os.path.basename(icon)))
    shutil.copy(os.path.join(page_dir, "manifest.webmanifest"), out)
    head = "\n".join(['<link rel="manifest" href="manifest.webmanifest">',
                      '<link rel="icon" href="icons/tallyo47.svg" type="image/svg+xml">',
                      '<link rel="apple-touch-icon" href="icons/tallyo47-256.png">'])
    # Registered before the program starts, which fetches the recordings through the worker.
    script = "\n".join(["<script>var TALLYO_SERVICE_WORKER = 'serviceWorker' in navigator ?"
                         " navigator.serviceWorker.register('sw.js') : null;</script>",
                         '<script src="tallyo47.js"></script>'])
    write(os.path.join(out, "index.html"), page(page_dir, head, recordings, script))
    files, digest = ["./"], hashlib.sha256()
    for root, _, names in sorted(os.walk(out)):
        for name in sorted(names):
            path = os.path.join(root, name)
            files.append(os.path.relpath(path, out).replace(os.sep, "/"))
            digest.update(files[-1].encode() + open(path, "rb").read())
    worker = open(os.path.join(page_dir, "sw.js"), encoding="utf-8").read()
    write(os.path.join(out, "sw.js"),
          worker.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(files)))


def single(out, page_dir, program_js, flac_dir, icon_svg):
    recordings = []
    for name, path in recordings_in(flac_dir):
        data = base64.b64encode(open(path, "rb").read()).decode("ascii")
        recordings.append([name, flac_rate(path), {"data": data}])
    icon = base64.b64encode(open(icon_svg, "rb").read()).decode("ascii")
    head = f'<link rel="icon" href="data:image/svg+xml;base64,{icon}" type="image/svg+xml">'
    program = open(program_js, encoding="utf-8").read()
    if "</script" in program.lower():
        raise SystemExit(f"{program_js}: cannot be put inside a <script> element")
    write(out, page(page_dir, head, recordings, f"<script>{program}</script>"))


def main():
    how, out, page_dir = sys.argv[1:4]
    if how == "site":
        site(out, page_dir, sys.argv[4], sys.argv[5], sys.argv[6], sys.argv[7:])
    elif how == "single":
        single(out, page_dir, sys.argv[4], sys.argv[5], sys.argv[6])
    else:
        raise SystemExit(f"unknown: {how}")


if __name__ == "__main__":
    main()
