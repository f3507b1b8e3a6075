#!/usr/bin/env python3
"""Cuts a font down to the characters the program's glyph atlas holds, for the page's data.

The atlas packs only the ranges of `kRanges` in src/platform/font.cpp; every other glyph of the
font would be downloaded and never drawn. The ranges are read from that file, so that a range
added there reaches the page's fonts too. Outlines and metrics stay as they are.

    web/subset_font.py PYFTSUBSET src/platform/font.cpp FONT.ttf OUT.ttf

fonttools' pyftsubset (its path the first argument) does the cutting, with the interpreter it was
installed for.
"""
import re
import subprocess
import sys


def atlas_characters(source):
    with open(source, encoding="utf-8") as f:
        text = f.read()
    found = re.search(r"kRanges\{(.*?)\};", text)
    if not found:
        sys.exit(f"subset_font: no kRanges in {source}")
    characters = []
    for first, count in re.findall(r"Range\{\s*(\w+)\s*,\s*(\w+)\s*\}", found.group(1)):
        first, count = int(first, 0), int(count, 0)
        characters.extend(range(first, first + count))
    if not characters:
        sys.exit(f"subset_font: kRanges in {source} names no characters")
    return characters


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__.strip().splitlines()[-1].strip())
    tool, source, font, out = sys.argv[1:]
    characters = ",".join(f"{c:04X}" for c in atlas_characters(source))
    # Kerning and the other layout features stay, for the glyphs kept.
    subprocess.run([tool, font, f"--unicodes={characters}", "--layout-features=*", "--notdef-outline",
                    f"--output-file={out}"], check=True)

if __name__ == "__main__":
    main()
