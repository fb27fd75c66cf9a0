#!/usr/bin/env python3
"""Puts the web page together from the compiled program and the page's template
(platform/web/page/), in one of two ways:

    web_page.py site <dir> <page dir> <program.js> <program.wasm> <font.ttf> <flac dir> <icon>...
        the site for a web server: index.html, the program, the font, the recordings beside it,
        a web app manifest with the icons and a service worker keeping all of it for offline
        use. Every file but index.html, sw.js and the manifest is named after its contents, so
        that a server may let browsers keep it for a year;
    web_page.py single <file.html> <page dir> <program.js> <program.wasm> <font.ttf> <flac dir> <icon.png>
        one page holding everything, which loads no other file.

Either way the page starts on the program alone: the font and the recordings, which the first
picture does not need, come after it has been painted (see js/files.js).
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


def page(page_dir, head, files, recordings, script, data=""):
    template = open(os.path.join(page_dir, "index.html"), encoding="utf-8").read()
    compact = lambda value: json.dumps(value, separators=(",", ":"))
    return (template.replace("@HEAD@", head)
            .replace("@FILES@", compact(files))
            .replace("@RECORDINGS@", compact(recordings))
            .replace("@SCRIPT@", script)
            .replace("@DATA@", data))


def write(path, text):
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def hashed_copy(source, out, folder, stem, extension):
    """Copies a file as folder/stem.<first 10 hex digits of its SHA-256>.extension; returns
    that name, relative to out."""
    digest = hashlib.sha256(open(source, "rb").read()).hexdigest()[:10]
    name = "/".join(part for part in (folder, f"{stem}.{digest}.{extension}") if part)
    os.makedirs(os.path.join(out, folder), exist_ok=True)
    shutil.copy(source, os.path.join(out, name))
    return name


def site(out, page_dir, program_js, program_wasm, font, flac_dir, icons):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    files = {"tallyo47.wasm": hashed_copy(program_wasm, out, "", "tallyo47", "wasm"),
             "font": {"url": hashed_copy(font, out, "", "font", "ttf")}}
    program = hashed_copy(program_js, out, "", "tallyo47", "js")
    recordings = []
    for name, path in recordings_in(flac_dir):
        recordings.append([name, flac_rate(path), {"url": hashed_copy(path, out, "recordings", name, "flac")}])
    icon = {}
    for path in icons:
        stem, extension = os.path.splitext(os.path.basename(path))
        icon[os.path.basename(path)] = hashed_copy(path, out, "icons", stem, extension[1:])
    manifest = json.load(open(os.path.join(page_dir, "manifest.webmanifest"), encoding="utf-8"))
    for entry in manifest["icons"]:
        entry["src"] = icon[os.path.basename(entry["src"])]
    write(os.path.join(out, "manifest.webmanifest"), json.dumps(manifest, indent=2) + "\n")
    head = "\n".join(['<link rel="manifest" href="manifest.webmanifest">',
                      # A small PNG, not the SVG: an SVG icon is drawn by a document of its own on
                      # the page's thread, a long task on a slow tablet.
                      f'<link rel="icon" href="{icon["tallyo47-128.png"]}" type="image/png" sizes="128x128">',
                      f'<link rel="apple-touch-icon" href="{icon["tallyo47-256.png"]}">',
                      # Fetched while the script is, to be compiled as it arrives.
                      f'<link rel="preload" href="{files["tallyo47.wasm"]}" as="fetch" type="application/wasm"'
                      ' crossorigin>'])
    # The page registers its worker once the board is painted (js/page.js).
    script = "\n".join(["<script>var TALLYO_SERVICE_WORKER = 'sw.js';</script>",
                         f'<script src="{program}"></script>'])
    write(os.path.join(out, "index.html"), page(page_dir, head, files, recordings, script))
    kept, digest = ["./"], hashlib.sha256()
    for root, _, names in sorted(os.walk(out)):
        for name in sorted(names):
            path = os.path.join(root, name)
            kept.append(os.path.relpath(path, out).replace(os.sep, "/"))
            digest.update(kept[-1].encode() + open(path, "rb").read())
    # The worker's own code is part of the version: a worker changed alone renames the cache too.
    worker = open(os.path.join(page_dir, "sw.js"), encoding="utf-8").read()
    digest.update(worker.encode())
    write(os.path.join(out, "sw.js"),
          worker.replace("@VERSION@", digest.hexdigest()[:16]).replace("@FILES@", json.dumps(kept)))


def data_block(element_id, mime_type, path):
    """A file's bytes in base64 inside the page, in a script element of the file's own type,
    which the browser therefore does not run."""
    data = base64.b64encode(open(path, "rb").read()).decode("ascii")
    return f'<script type="{mime_type}" id="{element_id}">{data}</script>'


def single(out, page_dir, program_js, program_wasm, font, flac_dir, icon_png):
    # The program's wasm comes first, as the program needs it at once; the font and the
    # recordings follow the program's script, parsed while the wasm compiles.
    files = {"tallyo47.wasm": {"element": "tallyo-wasm"}, "font": {"element": "tallyo-font"}}
    recordings, blocks = [], [data_block("tallyo-font", "font/ttf", font)]
    for index, (name, path) in enumerate(recordings_in(flac_dir)):
        recordings.append([name, flac_rate(path), {"element": f"r{index}"}])
        blocks.append(data_block(f"r{index}", "audio/flac", path))
    icon = base64.b64encode(open(icon_png, "rb").read()).decode("ascii")
    head = f'<link rel="icon" href="data:image/png;base64,{icon}" type="image/png" sizes="128x128">'
    program = open(program_js, encoding="utf-8").read()
    if "</script" in program.lower():
        raise SystemExit(f"{program_js}: cannot be put inside a <script> element")
    script = data_block("tallyo-wasm", "application/wasm", program_wasm) + "\n" + f"<script>{program}</script>"
    write(out, page(page_dir, head, files, recordings, script, "\n".join(blocks)))


def main():
    how, out, page_dir = sys.argv[1:4]
    if how == "site":
        site(out, page_dir, *sys.argv[4:8], sys.argv[8:])
    elif how == "single":
        single(out, page_dir, *sys.argv[4:9])
    else:
        raise SystemExit(f"unknown: {how}")


if __name__ == "__main__":
    main()
