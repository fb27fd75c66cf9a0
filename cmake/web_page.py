#!/usr/bin/env python3
"""Puts the web page together from the compiled program and the page's template
(platform/web/page/), in one of two ways:

    web_page.py site <dir> <page dir> <program.js> <program.wasm> <font.ttf> <flac dir> <picture.json> <scripts> <icon>...
        the site for a web server: index.html, the program, the font, the recordings beside it,
        a web app manifest with the icons and a service worker keeping all of it for offline
        use. Every file but index.html, sw.js and the manifest is named after its contents, so
        that a server may let browsers keep it for a year;
    web_page.py single <file.html> <page dir> <program.js> <program.wasm> <font.ttf> <flac dir> <picture.json> <scripts> <icon.png>
        one page holding everything, which loads no other file.

<scripts> are the page's own (platform/web/js), separated by ",", put into the page in that
order ahead of the program, with the opening picture (<picture.json>, as the program paints it):
they paint it on the page's first frame, before the program has arrived, and show a tile pressed
there as the program will (the pressed looks, from the same file). The font and the
recordings, which the opening picture does not need, come after the program has painted (see
js/files.js).
"""
import base64
import hashlib
import json
import os
import re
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


def inline_script(text, name, attributes=""):
    if "</script" in text.lower():
        raise SystemExit(f"{name}: cannot be put inside a <script> element")
    return f"<script{attributes}>{text}</script>"


def overlap(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def without_repainted(fills):
    """The fills that change a pixel: one that lies inside an earlier fill of its colour, with no
    fill of another colour over it in between, paints what is already there (a navy tile on the
    navy form). That holds at any scale, as the page scales each fill from its edges."""
    def inside(inner, outer):
        return (outer[0] <= inner[0] and inner[0] + inner[2] <= outer[0] + outer[2] and
                outer[1] <= inner[1] and inner[1] + inner[3] <= outer[1] + outer[3])

    kept = []
    for i, fill in enumerate(fills):
        repaints = False
        for j in range(i - 1, -1, -1):
            if fills[j][4] != fill[4] and overlap(fills[j], fill):
                break
            if fills[j][4] == fill[4] and inside(fill, fills[j]):
                repaints = True
                break
        if not repaints:
            kept.append(fill)
    return kept


def in_fewer_colours(fills):
    """The same picture with the fills of one colour together where that changes no pixel: a
    canvas takes a while over each change of colour, and the opening picture changes colour at
    almost every rectangle. A fill keeps its place after every earlier fill it overlaps in another
    colour (its layer is past theirs); fills of one layer do not overlap unless they are of one
    colour, so within a layer they may go in any order. Rectangles apart in designed pixels stay
    apart at any scale, as the page scales each from its edges."""
    layers = []
    for i, fill in enumerate(fills):
        layers.append(max([layers[j] + (fills[j][4] != fill[4]) for j in range(i) if overlap(fills[j], fill)],
                          default=0))
    order = sorted(range(len(fills)), key=lambda i: (layers[i], fills[i][4], i))
    return [fills[i] for i in order]


def compact(value):
    return json.dumps(value, separators=(",", ":"))


def in_place_of_rest(pressed):
    """The pressed looks written against the picture at rest: where a tile's own draws stand one
    for one in place of the draws at rest they replace, one the same is written as null and one
    that differs only in colour as that colour. Each look then takes a few numbers, not the
    tile's whole painting again."""
    def against(draw, rest):
        if draw == rest:
            return None
        if draw[:4] + draw[5:] == rest[:4] + rest[5:]:
            return draw[4]
        return draw

    at_rest = pressed["draws"]
    tiles = []
    for *bounds, start, end, own in pressed["tiles"]:
        if len(own) == end - start:
            own = [against(draw, rest) for draw, rest in zip(own, at_rest[start:end])]
        tiles.append([*bounds, start, end, own])
    return {"draws": at_rest, "tiles": tiles}


def page_scripts(settings, picture, scripts):
    """The page's settings and its own scripts, in one element: they run as the parser meets it.
    Ahead of it, the tiles' pressed looks, in a data block the page reads only if a tile is
    pressed before the program is there (js/early_input.js): there already at the first frame,
    which may come before the parser has gone on past the scripts."""
    picture = json.load(open(picture, encoding="utf-8"))
    pressed = in_place_of_rest(picture.pop("pressed"))
    picture["fills"] = in_fewer_colours(without_repainted(picture["fills"]))
    settings = dict(settings, TALLYO_PICTURE=picture)
    text = "var " + ", ".join(f"{name} = {compact(value)}" for name, value in settings.items()) + ";\n"
    for path in scripts.split(","):
        text += script_without_comments(open(path, encoding="utf-8").read())
    return (inline_script(compact(pressed), "the pressed looks", ' type="application/json" id="tallyo-pressed-looks"') +
            "\n" + inline_script(text, scripts))


def script_without_comments(text):
    """The page's own script less its whole-line comments and indents, which the browser would
    otherwise read before the first frame. Our scripts have no template literals, so no line
    of a string is lost."""
    if "`" in text:
        raise SystemExit("a page script with a template literal cannot be cut down line by line")
    lines = (line.strip() for line in text.split("\n"))
    return "".join(line + "\n" for line in lines if line and not line.startswith("//"))


def page(page_dir, head, page_script, program, data=""):
    template = open(os.path.join(page_dir, "index.html"), encoding="utf-8").read()
    return (template.replace("@HEAD@", head)
            .replace("@PAGE@", page_script)
            .replace("@PROGRAM@", program)
            .replace("@DATA@", data))


# A script or style element, where a character reference would not be read as one.
RAW_TEXT = re.compile(r"<(script|style)\b.*?</\1>", re.S | re.I)


def in_ascii(text):
    """The page with every character past ASCII written as a character reference, read back as
    the same text. Chromium decodes an all-ASCII document into 8-bit strings, in half the time:
    over the one-file page's megabytes that is the longest task the page runs after its first
    frame. A script or style cannot take references, so one with such a character fails."""
    def referenced(part):
        return part.encode("ascii", "xmlcharrefreplace").decode("ascii")

    parts, at = [], 0
    for element in RAW_TEXT.finditer(text):
        if not element.group(0).isascii():
            raise SystemExit(f"a {element.group(1)} element of the page is not all ASCII: "
                             f"{element.group(0)[:60]!r}")
        parts += [referenced(text[at:element.start()]), element.group(0)]
        at = element.end()
    parts.append(referenced(text[at:]))
    return "".join(parts)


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


def site(out, page_dir, program_js, program_wasm, font, flac_dir, picture, scripts, icons):
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    program = hashed_copy(program_js, out, "", "tallyo47", "js")
    files = {"tallyo47.wasm": hashed_copy(program_wasm, out, "", "tallyo47", "wasm"),
             "tallyo47.js": {"url": program},
             "font": {"url": hashed_copy(font, out, "", "font", "ttf")}}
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
                      # Fetched from the head on, to be there once the first frame is up: the
                      # program's script is run then, and the wasm compiled as it arrives.
                      f'<link rel="preload" href="{program}" as="script">',
                      f'<link rel="preload" href="{files["tallyo47.wasm"]}" as="fetch" type="application/wasm"'
                      ' crossorigin>'])
    # The page registers its worker once the board is painted, and runs the program's script then
    # (js/page.js, js/files.js).
    settings = {"TALLYO_FILES": files, "TALLYO_RECORDINGS": recordings, "TALLYO_SERVICE_WORKER": "sw.js"}
    write(os.path.join(out, "index.html"), page(page_dir, head, page_scripts(settings, picture, scripts), ""))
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
    """A file's bytes in base64 inside the page, as the text of a hidden element that names the
    file's type. Plain text in an element is what Chromium's parser reads fastest: the same
    megabytes in script elements kept the page's first frame waiting a good 5 ms longer."""
    data = base64.b64encode(open(path, "rb").read()).decode("ascii")
    return f'<div hidden id="{element_id}" data-type="{mime_type}">{data}</div>'


# What the one-file page may load: nothing from outside itself. Its scripts are its own, inline (and
# the sound tap's, for the tests, a blob: or data: module); its files are data: addresses; its
# wasm is compiled in the page ('unsafe-eval' too, for Safari before 16, which knows no
# 'wasm-unsafe-eval'). Meeting a policy, Chromium's preload scanner stops, as it cannot tell what
# the policy lets through: the page's first megabyte is then not scanned for files to fetch ahead,
# which it has none of, before the page's script can run.
ONE_FILE_POLICY = ("default-src 'none'; script-src 'unsafe-inline' 'unsafe-eval' 'wasm-unsafe-eval' blob: data:; "
                   "style-src 'unsafe-inline'; img-src data:; font-src data:; connect-src data:; "
                   "base-uri 'none'; form-action 'none'")


def single(out, page_dir, program_js, program_wasm, font, flac_dir, picture, scripts, icon_png):
    # The program's wasm and script come first, after the page's own script; the font and the
    # recordings follow, read once the program has painted.
    files = {"tallyo47.wasm": {"element": "tallyo-wasm"}, "font": {"element": "tallyo-font"}}
    recordings, blocks = [], [data_block("tallyo-font", "font/ttf", font)]
    for index, (name, path) in enumerate(recordings_in(flac_dir)):
        recordings.append([name, flac_rate(path), {"element": f"r{index}"}])
        blocks.append(data_block(f"r{index}", "audio/flac", path))
    icon = base64.b64encode(open(icon_png, "rb").read()).decode("ascii")
    head = (f'<meta http-equiv="Content-Security-Policy" content="{ONE_FILE_POLICY}">\n'
            f'<link rel="icon" href="data:image/png;base64,{icon}" type="image/png" sizes="128x128">')
    # The program's script is kept in a block too, run by the page once the opening picture is
    # up (js/files.js): run where the parser meets it, it would come before the first frame.
    program = (inline_script(open(program_js, encoding="utf-8").read(), program_js,
                             ' type="text/x-tallyo-program" id="tallyo-program"') + "\n" +
               "<script>Tallyo.files.programArrived({element: 'tallyo-program'});</script>")
    settings = {"TALLYO_FILES": files, "TALLYO_RECORDINGS": recordings}
    write(out, in_ascii(page(page_dir, head, page_scripts(settings, picture, scripts),
                             data_block("tallyo-wasm", "application/wasm", program_wasm) + "\n" + program,
                             "\n".join(blocks))))


def main():
    how, out, page_dir = sys.argv[1:4]
    if how == "site":
        site(out, page_dir, *sys.argv[4:10], sys.argv[10:])
    elif how == "single":
        single(out, page_dir, *sys.argv[4:11])
    else:
        raise SystemExit(f"unknown: {how}")


if __name__ == "__main__":
    main()
