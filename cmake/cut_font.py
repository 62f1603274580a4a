#!/usr/bin/env python3
"""Cuts the installed CJK font down to the characters the game can show.

    cut_font.py <source root> <font file> <output folder> [pyftsubset]

Every character written in the game's sources and configuration, printable ASCII, and the
punctuation and full-width forms of Chinese text: about 1,100 characters, some 170 KB instead of
the whole font's 5 MB. Writes <output folder>/chars.txt and <output folder>/housestack.ttf, and
cuts again only when the characters changed or the font is missing, so an unchanged build costs
a walk over the sources. Both builds use it: the browser build packs the result into the page,
the desktop build falls back to it when fontconfig finds no font that covers Chinese.
The cutting itself is fontTools' pyftsubset (Debian's fonttools), run as its own program so that
this script needs nothing beyond the standard library.
"""
import os
import pathlib
import subprocess
import sys

FOLDERS = ("app", "assets", "audio", "camera", "engine", "game", "persistence", "scenes", "shell", "toolkit", "util")
RANGES = ((0x2000, 0x206F), (0x3000, 0x303F), (0xFF00, 0xFFEF))


def characters(root):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars |= {chr(c) for lo, hi in RANGES for c in range(lo, hi)}
    for folder in FOLDERS:
        for f in (root / folder).rglob("*"):
            if f.suffix in (".cpp", ".h", ".json") and f.is_file():
                chars |= {c for c in f.read_text(encoding="utf-8", errors="ignore") if ord(c) > 0x7F}
    return "".join(sorted(chars)) + "\n"


def main(argv):
    if len(argv) not in (4, 5):
        sys.stderr.write(__doc__)
        return 2
    root, font, out = pathlib.Path(argv[1]), pathlib.Path(argv[2]), pathlib.Path(argv[3])
    subset = argv[4] if len(argv) == 5 else "pyftsubset"
    if not font.is_file():
        sys.stderr.write(f"cut_font: font {font} missing (Debian package fonts-wqy-microhei)\n")
        return 1
    out.mkdir(parents=True, exist_ok=True)
    chars_file, ttf = out / "chars.txt", out / "housestack.ttf"
    chars = characters(root)
    if ttf.is_file() and chars_file.is_file() and chars_file.read_text(encoding="utf-8") == chars:
        return 0
    pending = out / "chars.txt.new"
    pending.write_text(chars, encoding="utf-8")
    cut = out / "housestack.ttf.new"
    try:
        subprocess.run([subset, str(font), "--font-number=0", f"--text-file={pending}", f"--output-file={cut}",
                        "--layout-features=*", "--notdef-outline"], check=True)
    except (OSError, subprocess.CalledProcessError) as e:
        sys.stderr.write(f"cut_font: {subset} failed ({e}); it comes with the Debian package fonttools\n")
        return 1
    # The font first, the list last: a cut that stops half-way is cut again next time.
    os.replace(cut, ttf)
    os.replace(pending, chars_file)
    print(f"cut_font: {len(chars) - 1} characters, {ttf.stat().st_size} bytes in {ttf}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
