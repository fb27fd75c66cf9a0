"""A Wine prefix as the package checks use it: msiexec run as deployment tools run it, with its
whole exit code; the registry read with Wine's reg.exe; Windows paths mapped onto the prefix's
drive C. The prefix is a 64-bit one made by tests/wine/prefix-up, whose wineserver stays up."""
import os
import re
import subprocess
import tempfile

# The environment tests/wine/wine-env gives every Wine program; no display: /qn shows nothing.
ENV_OVERRIDES = {"WINEDEBUG": "-all", "WINEDLLOVERRIDES": "mscoree=;mshtml=;winemenubuilder.exe=d"}

# Runs msiexec and waits for it, then prints its exit code: Wine's own exit status reaches Linux
# as its low byte only (1603 would read 67), and msiexec's codes are larger than that.
MSIEXEC_BATCH = "@start \"\" /wait msiexec %*\r\n@echo msiexec exit code %errorlevel%\r\n"
# What cmd says when the program it was to start could not be started.
NOT_STARTED = 9009


def windows_path(host_path):
    """The path under Wine's drive Z:, which is the host's root."""
    return "Z:" + os.path.abspath(host_path).replace("/", "\\")


class Prefix:
    def __init__(self, path, wine_dir="/usr/lib/wine"):
        self.path = path
        self.wine64 = os.path.join(wine_dir, "wine64")
        self.env = dict(os.environ, WINEPREFIX=path, **ENV_OVERRIDES)
        for name in ("DISPLAY", "WAYLAND_DISPLAY"):
            self.env.pop(name, None)

    def run(self, *args, timeout=120):
        # Output through files, not pipes: the first program in a prefix starts Wine's services,
        # which inherit its output and outlive it, so a pipe would never close.
        with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
            done = subprocess.run([self.wine64, *args], env=self.env, stdin=subprocess.DEVNULL, stdout=out,
                                  stderr=err, timeout=timeout)
            out.seek(0)
            err.seek(0)
            return subprocess.CompletedProcess(done.args, done.returncode, out.read(), err.read())

    def msiexec(self, *args):
        """msiexec's exit code, as Windows' deployment tools read it. cmd's 9009 says msiexec was
        never started (Wine now and then fails to start a process on a loaded machine), which
        msiexec itself never answers: it is started once more."""
        for _ in range(2):
            with tempfile.TemporaryDirectory() as scratch:
                batch = os.path.join(scratch, "msiexec-code.cmd")
                with open(batch, "w", newline="") as f:
                    f.write(MSIEXEC_BATCH)
                done = self.run("cmd", "/c", windows_path(batch), *args, timeout=300)
            found = re.search(rb"msiexec exit code (\d+)", done.stdout)
            if not found:
                raise RuntimeError(f"msiexec {' '.join(args)} gave no exit code: {done.stdout!r} {done.stderr!r}")
            if int(found.group(1)) != NOT_STARTED:
                break
        return int(found.group(1))

    def reg_query(self, key):
        """Each key under `key` (itself included) with its values, name -> data as reg.exe shows
        it; nothing when the key is missing."""
        done = self.run("reg", "query", key, "/s")
        keys, current = {}, None
        for line in done.stdout.decode("utf-8", "replace").replace("\r", "").split("\n"):
            if line.startswith("HKEY_"):
                current = keys.setdefault(line, {})
            elif current is not None and line.startswith("    "):
                parts = line.strip().split(None, 2)
                if len(parts) >= 2 and parts[1].startswith("REG_"):
                    current[parts[0]] = parts[2] if len(parts) == 3 else ""
        return keys

    def reg_export(self, key):
        """The key and everything under it as reg.exe exports it, as text."""
        with tempfile.TemporaryDirectory() as scratch:
            out = os.path.join(scratch, "export.reg")
            done = self.run("reg", "export", key, windows_path(out), "/y")
            if done.returncode != 0:
                raise RuntimeError(f"reg export {key} failed: {done.stderr!r}")
            with open(out, "rb") as f:
                return f.read().decode("utf-16")

    def host_path(self, path):
        """Where a path on drive C: lies on the host, found case-insensitively as Windows would;
        None when it is elsewhere or missing."""
        if not re.match(r"^[cC]:\\", path):
            return None
        here = os.path.join(self.path, "drive_c")
        for part in filter(None, path[3:].split("\\")):
            names = {n.lower(): n for n in os.listdir(here)} if os.path.isdir(here) else {}
            if part.lower() not in names:
                return None
            here = os.path.join(here, names[part.lower()])
        return here

    def files(self):
        """Every file and folder in the prefix, relative to it, but the device links."""
        found = set()
        for root, dirs, names in os.walk(self.path):
            rel = os.path.relpath(root, self.path)
            if rel == ".":
                dirs[:] = [d for d in dirs if d != "dosdevices"]
            found |= {os.path.normpath(os.path.join(rel, n)) for n in dirs + names}
        return found
