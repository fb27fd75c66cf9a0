#!/usr/bin/python3
"""A stand-in for at-spi2-core's bus launcher that answers badly, for the end-to-end tests.

Run under Debian's /usr/bin/python3 (gi). It owns org.a11y.Bus on the session bus, prints
"owned", and answers org.a11y.Bus.GetAddress as MODE says, printing "asked" first:

  number      with a number where an address should be
  nonsense    with a string that is no D-Bus address
  vanish      not at all: it exits the moment it is asked
"""
import sys

from gi.repository import Gio, GLib

# The method as the stand-in declares it: Gio sends only answers of the declared type.
INTERFACE = """<node><interface name="org.a11y.Bus">
  <method name="GetAddress"><arg type="%s" direction="out"/></method>
</interface></node>"""


def main(mode):
    loop = GLib.MainLoop()

    def called(connection, sender, path, interface, method, params, invocation):
        print("asked", flush=True)
        if mode == "vanish":
            sys.stdout.flush()
            GLib.idle_add(lambda: sys.exit(0) or False)
            loop.quit()
        elif mode == "number":
            invocation.return_value(GLib.Variant("(i)", (47,)))
        else:
            invocation.return_value(GLib.Variant("(s)", ("no address at all",)))

    def acquired(connection, name):
        print("owned", flush=True)

    def bus_acquired(connection, name):
        info = Gio.DBusNodeInfo.new_for_xml(INTERFACE % ("i" if mode == "number" else "s")).interfaces[0]
        connection.register_object("/org/a11y/bus", info, called, None, None)

    Gio.bus_own_name(Gio.BusType.SESSION, "org.a11y.Bus", Gio.BusNameOwnerFlags.NONE, bus_acquired, acquired,
                     lambda *a: loop.quit())
    loop.run()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
