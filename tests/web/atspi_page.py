#!/usr/bin/python3
"""The web page as a screen reader finds it on the AT-SPI bus, for the web tests.

Run under Debian's /usr/bin/python3 (pyatspi). Looks, for up to 30 s, for a "document web"
named TITLE among the applications, then prints each push button and link in it, in document
order: name, role, x, y, width, height (screen pixels), tab-separated. Exits 2 if none is found.
"""
import sys
import time

import pyatspi

ROLES = {pyatspi.ROLE_PUSH_BUTTON: "push button", pyatspi.ROLE_LINK: "link"}


def documents(acc, depth=0):
    if acc is None or depth > 30:
        return
    try:
        if acc.getRole() == pyatspi.ROLE_DOCUMENT_WEB:
            yield acc
            return
        for child in acc:
            yield from documents(child, depth + 1)
    except Exception:  # an element going away while walked
        return


def controls(acc, out, depth=0):
    if acc is None or depth > 30:
        return
    for child in acc:
        if child is None:
            continue
        role = child.getRole()
        if role in ROLES:
            x, y, w, h = child.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            out.append("\t".join([child.name, ROLES[role], str(x), str(y), str(w), str(h)]))
        else:
            controls(child, out, depth + 1)


def main(title):
    end = time.monotonic() + 30
    while time.monotonic() < end:
        for app in pyatspi.Registry.getDesktop(0):
            for document in documents(app):
                if document.name == title:
                    out = []
                    controls(document, out)
                    if out:
                        print("\n".join(out))
                        return 0
        time.sleep(0.3)
    print("no document named " + title, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
