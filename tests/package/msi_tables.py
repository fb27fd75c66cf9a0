"""A Windows Installer package's tables, read back with msitools' msiinfo, and the codes it names
as the registry spells them."""
import os
import subprocess
import tempfile


def table(msi, name):
    """The rows of table `name`, each a dict by column name; none when the table is missing."""
    # A table with a binary column (Icon, Binary) has its data written to files where msiinfo
    # runs: somewhere that goes away.
    with tempfile.TemporaryDirectory() as scratch:
        done = subprocess.run(["msiinfo", "export", os.path.abspath(msi), name], capture_output=True, cwd=scratch)
    if done.returncode != 0:
        return []
    lines = done.stdout.decode("utf-8").replace("\r\n", "\n").split("\n")
    # Column names, their types, the table's name with its keys, then one line per row.
    columns = lines[0].split("\t")
    return [dict(zip(columns, line.split("\t"))) for line in lines[3:] if line]


def properties(msi):
    return {row["Property"]: row["Value"] for row in table(msi, "Property")}


def summary(msi):
    """The summary information stream, by the names msiinfo suminfo prints."""
    done = subprocess.run(["msiinfo", "suminfo", msi], capture_output=True, text=True, check=True)
    return dict(line.split(": ", 1) for line in done.stdout.splitlines() if ": " in line)


def packed(code):
    """A product or upgrade code as Windows Installer's registry keys name it: the first three
    groups reversed, the bytes of the last two swapped in pairs, no braces or dashes."""
    groups = code.strip("{}").upper().split("-")
    swap = lambda s: "".join(s[i + 1] + s[i] for i in range(0, len(s), 2))
    return groups[0][::-1] + groups[1][::-1] + groups[2][::-1] + swap(groups[3]) + swap(groups[4])


def next_version(version):
    """The version after this one, for a test's package that must replace it: 2.1.0 -> 2.2.0."""
    major, minor, _ = version.split(".")
    return f"{major}.{int(minor) + 1}.0"
