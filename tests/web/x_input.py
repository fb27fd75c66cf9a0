#!/usr/bin/python3
"""Input from outside the browser, as a person's mouse and keyboard give it: through the X
server's XTest extension, on the display in DISPLAY. For the web tests.

    x_input.py click X Y     button 1 pressed and released at a screen point
    x_input.py key KEYSYM    a key (by its X name: Tab, 5) pressed and released
"""
import ctypes
import sys
import time

x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XStringToKeysym.restype = ctypes.c_ulong
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
HOLD = 0.04  # between press and release, as a finger takes


def main(what, *args):
    display = ctypes.c_void_p(x11.XOpenDisplay(None))
    if not display:
        raise SystemExit("no X display")
    if what == "click":
        x, y = int(args[0]), int(args[1])
        xtst.XTestFakeMotionEvent(display, -1, x, y, 0)
        x11.XFlush(display)
        time.sleep(HOLD)
        press = lambda down: xtst.XTestFakeButtonEvent(display, 1, down, 0)
    elif what == "key":
        code = x11.XKeysymToKeycode(display, x11.XStringToKeysym(args[0].encode()))
        if not code:
            raise SystemExit(f"no key for {args[0]}")
        press = lambda down: xtst.XTestFakeKeyEvent(display, code, down, 0)
    else:
        raise SystemExit(f"unknown: {what}")
    for down in (1, 0):
        press(down)
        x11.XFlush(display)
        time.sleep(HOLD)
    x11.XSync(display, 0)


if __name__ == "__main__":
    main(*sys.argv[1:])
