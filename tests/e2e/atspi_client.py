#!/usr/bin/python3
"""A screen reader's questions to the program over AT-SPI, for the end-to-end tests.

Run under Debian's /usr/bin/python3 (pyatspi). Each command prints its answers one per line,
tab-separated, and exits 0; 2 when the window is not found on the bus; 1 on any other error.

  tree                 the frame, then each child: name, role, x, y, width, height, states
  at X Y               the child at the screen point: its name, or "none"
  child INDEX          the frame's child at that index: its name, or "none"
  act NAME             does action 0 ("click") of the child of that name
  focus NAME           asks for the focus on the child of that name
  listen               prints "ready", then name and state of every focused-state change, until killed
  description          the frame's description: what the window tells a reader now
  told                 prints "ready", then the frame's description at each change of it, until killed

--wait SECONDS before the command: how long to look for the window on the bus (10 by default).
"""
import sys
import time

import pyatspi

TITLE = "Tallyo_47"


def find_frame(timeout=10.0):
    end = time.monotonic() + timeout
    while True:
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None:
                continue
            try:
                for child in app:
                    if child is not None and child.getRole() == pyatspi.ROLE_FRAME and child.name == TITLE:
                        return app, child
            except Exception:  # an application going away while listed
                continue
        if time.monotonic() > end:
            return None, None
        time.sleep(0.1)


def role_name(acc):
    return {pyatspi.ROLE_PUSH_BUTTON: "push button", pyatspi.ROLE_LINK: "link",
            pyatspi.ROLE_FRAME: "frame", pyatspi.ROLE_APPLICATION: "application"}.get(acc.getRole(), acc.getRoleName())


def describe(acc):
    x, y, w, h = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    states = acc.getState()
    flags = [name for name, state in (("focused", pyatspi.STATE_FOCUSED), ("focusable", pyatspi.STATE_FOCUSABLE),
                                      ("showing", pyatspi.STATE_SHOWING), ("active", pyatspi.STATE_ACTIVE))
             if states.contains(state)]
    return "\t".join([acc.name, role_name(acc), str(x), str(y), str(w), str(h), ",".join(flags)])


def child_named(frame, name):
    for child in frame:
        if child.name == name:
            return child
    raise SystemExit("no child named " + name)


def main(argv):
    wait = 10.0
    if argv[1] == "--wait":
        wait = float(argv[2])
        argv = argv[:1] + argv[3:]
    command = argv[1]
    app, frame = find_frame(wait)
    if frame is None:
        print("no frame named " + TITLE, file=sys.stderr)
        return 2
    if command == "tree":
        print("application\t" + role_name(app) + "\t" + str(app.childCount))
        print(describe(frame))
        for child in frame:
            print(describe(child))
    elif command == "at":
        found = frame.queryComponent().getAccessibleAtPoint(int(argv[2]), int(argv[3]), pyatspi.DESKTOP_COORDS)
        print(found.name if found is not None else "none")
    elif command == "child":
        found = frame.getChildAtIndex(int(argv[2]))
        print(found.name if found is not None else "none")
    elif command == "act":
        action = child_named(frame, argv[2]).queryAction()
        print(action.getName(0) + "\t" + str(action.doAction(0)))
    elif command == "focus":
        print(child_named(frame, argv[2]).queryComponent().grabFocus())
    elif command == "listen":
        def heard(event):
            print(event.source.name + "\t" + str(event.detail1), flush=True)

        pyatspi.Registry.registerEventListener(heard, "object:state-changed:focused")
        print("ready", flush=True)
        pyatspi.Registry.start()
    elif command == "description":
        print(frame.description)
    elif command == "told":
        def told(event):
            if event.source.getRole() == pyatspi.ROLE_FRAME:
                print(event.source.description, flush=True)

        pyatspi.Registry.registerEventListener(told, "object:property-change:accessible-description")
        print("ready", flush=True)
        pyatspi.Registry.start()
    else:
        raise SystemExit("unknown command " + command)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
