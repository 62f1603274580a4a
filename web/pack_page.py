#!/usr/bin/env python3
"""Puts the page together after the game is linked (cmake/Web.cmake runs it):

    pack_page.py <page folder> <web sources> <icon folder>

- the icons: the PAM pictures web/paint_icons.cpp painted, as PNGs;
- index.html with the size of each file the page waits for (its loading bar counts their bytes);
- manifest.webmanifest;
- sw.js with this build's name (a digest of every file of the page) and its list of files, so a
  new build replaces the old one in the players' browsers;
- beside each large file (the code, the data, the page itself) a Brotli copy (NAME.br) and a
  gzip copy (NAME.gz), which scripts/serve-web.py sends to a browser that takes them. A copy is
  written again only when its file is newer.
Prints what a player downloads: each file as it is, with gzip and with Brotli.
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys
import zlib

WAITED_FOR = ["housestack.js", "housestack.wasm", "housestack.data"]
COMPRESSED = WAITED_FOR + ["index.html"]


def read_pam(path):
    with open(path, "rb") as f:
        blob = f.read()
    end = blob.index(b"ENDHDR\n") + len(b"ENDHDR\n")
    head = dict(line.split(" ", 1) for line in blob[:end].decode().splitlines()[1:-1])
    w, h = int(head["WIDTH"]), int(head["HEIGHT"])
    if head.get("DEPTH") != "4" or head.get("MAXVAL") != "255":
        raise ValueError("%s: not an 8-bit RGBA picture" % path)
    return w, h, blob[end:end + w * h * 4]


def write_png(path, w, h, rgba):
    def chunk(kind, body):
        return (len(body).to_bytes(4, "big") + kind + body +
                (zlib.crc32(kind + body) & 0xFFFFFFFF).to_bytes(4, "big"))
    rows = b"".join(b"\0" + rgba[y * w * 4:(y + 1) * w * 4] for y in range(h))
    png = (b"\x89PNG\r\n\x1a\n" +
           chunk(b"IHDR", w.to_bytes(4, "big") + h.to_bytes(4, "big") + bytes([8, 6, 0, 0, 0])) +
           chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))
    write_if_changed(path, png)


def write_if_changed(path, data):
    if isinstance(data, str):
        data = data.encode()
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def newer(src, dst):
    return not os.path.exists(dst) or os.path.getmtime(dst) < os.path.getmtime(src)


def compress(path):
    if newer(path, path + ".gz"):
        with open(path, "rb") as f:
            data = f.read()
        # No name or time inside, so the same file always gives the same copy.
        write_if_changed(path + ".gz", gzip.compress(data, 9, mtime=0))
    if newer(path, path + ".br"):
        brotli = shutil.which("brotli")
        if not brotli:
            raise SystemExit("pack_page: the brotli program is missing (Debian package brotli)")
        subprocess.run([brotli, "-q", "11", "-f", "-o", path + ".br", path], check=True)


def main():
    if len(sys.argv) != 4:
        raise SystemExit("usage: pack_page.py <page folder> <web sources> <icon folder>")
    out, src, icons = sys.argv[1:]
    for name in WAITED_FOR:
        if not os.path.isfile(os.path.join(out, name)):
            raise SystemExit("pack_page: %s is missing in %s" % (name, out))

    pictures = []
    for name in sorted(os.listdir(icons)):
        if name.endswith(".pam"):
            w, h, rgba = read_pam(os.path.join(icons, name))
            png = name[:-4] + ".png"
            write_png(os.path.join(out, png), w, h, rgba)
            pictures.append(png)
    for needed in ("icon-32.png", "icon-180.png", "icon-192.png", "icon-512.png"):
        if needed not in pictures:
            raise SystemExit("pack_page: %s was not painted into %s" % (needed, icons))

    sizes = {name: os.path.getsize(os.path.join(out, name)) for name in WAITED_FOR}
    with open(os.path.join(src, "index.html"), encoding="utf-8") as f:
        page = f.read()
    marker = "/*@PAGE_FILES@*/"
    start = page.index(marker)
    stop = page.index("};", start) + 1
    page = page[:start] + json.dumps(sizes) + page[stop:]
    write_if_changed(os.path.join(out, "index.html"), page)
    shutil.copyfile(os.path.join(src, "manifest.webmanifest"), os.path.join(out, "manifest.webmanifest"))

    files = ["index.html", "manifest.webmanifest"] + WAITED_FOR + pictures
    digest = hashlib.sha256()
    for name in files:
        digest.update(name.encode() + b"\0")
        with open(os.path.join(out, name), "rb") as f:
            digest.update(f.read())
    build = digest.hexdigest()[:16]
    with open(os.path.join(src, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    worker = worker.replace("'@BUILD@'", json.dumps(build)).replace("...@FILES@", ", ".join(json.dumps(n) for n in files))
    write_if_changed(os.path.join(out, "sw.js"), worker)

    for name in COMPRESSED:
        compress(os.path.join(out, name))

    print("pack_page: build %s; what a player downloads (bytes):" % build)
    print("  %-26s %10s %10s %10s" % ("file", "as is", "gzip", "brotli"))
    totals = [0, 0, 0]
    for name in files + ["sw.js"]:
        path = os.path.join(out, name)
        plain = os.path.getsize(path)
        gz = os.path.getsize(path + ".gz") if os.path.exists(path + ".gz") else plain
        br = os.path.getsize(path + ".br") if os.path.exists(path + ".br") else plain
        for i, v in enumerate((plain, gz, br)):
            totals[i] += v
        print("  %-26s %10d %10d %10d" % (name, plain, gz, br))
    print("  %-26s %10d %10d %10d" % ("in all", *totals))


if __name__ == "__main__":
    main()
