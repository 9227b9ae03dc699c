#!/usr/bin/env python3
"""Compiles each program's Windows resource script with the MinGW resource
compiler, reads the compiled record back as text and checks its version keys
(their order and values), its numeric versions, its language and its icon.
Beside those keys each names its program for Task Manager and Explorer, in a
FileDescription: a program by its menu name.

Usage: version-records.py BUILD/programs BUILD/programs/programs.tsv [SCRIPT NAME]...
where programs.tsv is the build's table of the programs and each SCRIPT NAME is the resource script of another program (testcheck)
and that program's name."""

import csv
import re
import struct
import subprocess
import sys
import tempfile
from pathlib import Path

WINDRES = "x86_64-w64-mingw32-windres"
INCLUDE = "/usr/share/mingw-w64/include"
KEYS = ["CompanyName", "ProductName", "FileVersion", "ProductVersion", "InternalName", "OriginalFilename"]


def decode(literal):
    return re.sub(r"\\x([0-9a-fA-F]{4})", lambda m: chr(int(m.group(1), 16)), literal)


def compiled_text(script, work):
    res = Path(work) / (script.stem + ".res")
    subprocess.run([WINDRES, "--preprocessor=cpp", "-I", INCLUDE, "-D", "RC_INVOKED", "-D", "_WIN32",
                    "-D", "_WIN64", "-i", str(script), "-O", "res", "-o", str(res)], check=True)
    return subprocess.run([WINDRES, "-i", str(res), "-O", "rc"], check=True, capture_output=True,
                          text=True).stdout


def check_icon(path):
    data = Path(path).read_bytes()
    reserved, kind, count = struct.unpack_from("<HHH", data, 0)
    width, height, colours = data[6], data[7], data[8]
    bits = struct.unpack_from("<H", data, 22 + 14)[0]
    mask = data[22 + 40 + 16 * 4 + 32 * 16:]
    problems = []
    if (reserved, kind, count) != (0, 1, 1) or (width, height, colours, bits) != (32, 32, 16, 4):
        problems.append(f"icon is not one 32 x 32 16-colour image: {width}x{height}, {colours} colours, {bits} bits")
    if len(mask) != 32 * 4 or any(mask):
        problems.append("icon is not fully opaque")
    return problems


def check(script, name, description=None):
    with tempfile.TemporaryDirectory() as work:
        text = compiled_text(script, work)
    problems = []
    values = re.findall(r'VALUE "(\w+)", L?"([^"]*)"', text)
    keys = [key for key, _ in values if key in KEYS]
    if keys != KEYS:
        problems.append(f"keys are {keys}")
    found = {key: decode(value) for key, value in values}
    expected = {"FileVersion": "1.00", "ProductVersion": "1.00", "InternalName": name,
                "OriginalFilename": name + ".exe"}
    if description is not None:
        expected["FileDescription"] = description
    for key, value in expected.items():
        if found.get(key) != value:
            problems.append(f"{key} is {found.get(key)!r}, not {value!r}")
    for key in ("CompanyName", "ProductName", "FileDescription"):
        if not found.get(key):
            problems.append(f"{key} is empty")
    for line in ("FILEVERSION 1, 0, 0, 0", "PRODUCTVERSION 1, 0, 0, 0", 'BLOCK "040904B0"',
                 'VALUE "Translation", 0x409, 1200', "RT_ICON", "RT_GROUP_ICON"):
        if line not in text:
            problems.append(f"no {line}")
    return problems


def program_names(table):
    """The target, file name and menu name of each program in the build's table of programs."""
    with open(table, encoding="utf-8", newline="") as rows:
        return {row["target"]: (row["name"], row["title"])
                for row in csv.DictReader(rows, delimiter="\t", quoting=csv.QUOTE_NONE)}


def main():
    programs_dir = Path(sys.argv[1])
    names = program_names(sys.argv[2])
    problems = [] if names else [f"{sys.argv[2]} names no program"]
    problems += check_icon(programs_dir / "chemistry-tests.ico")
    for target, (name, title) in names.items():
        problems += [f"{target}.rc: {p}" for p in check(programs_dir / f"{target}.rc", name, title)]
        print(f"checked {target}.rc")
    others = sys.argv[3:]
    for script, name in zip(others[::2], others[1::2]):
        problems += [f"{Path(script).name}: {p}" for p in check(Path(script), name)]
        print(f"checked {Path(script).name}")
    for problem in problems:
        print("FAIL:", problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
