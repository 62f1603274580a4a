#!/usr/bin/env python3
"""Serves the browser build (build-web/web) the way a player's download should come: the
pre-compressed copy the build wrote beside each large file (NAME.br, NAME.gz) when the browser
accepts that encoding, with the file's own Content-Type, Content-Encoding and Vary; revalidation
by ETag (a 304 when nothing changed), so a new build is fetched and an old one is not sent twice.

    python3 scripts/serve-web.py [--bind ADDR] [--port N] [folder]

Defaults: 127.0.0.1 (this machine only; --bind 0.0.0.0 shows the page to the network), port
8000, build-web/web. Port 0 picks a free one. Prints "serving http://ADDR:PORT/" once it listens,
then one line per request: method, path, status, encoding and bytes sent (what the browser test
counts). Only files inside the folder are served: no listing, no dot files, nothing through a link
that leads out of it. Ends on Ctrl-C or SIGTERM.
"""
import argparse
import email.utils
import http.server
import os
import signal
import socketserver
import sys
import threading
import urllib.parse

LOG_LOCK = threading.Lock()

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json; charset=utf-8",
    ".json": "application/json; charset=utf-8",
    ".png": "image/png",
    ".txt": "text/plain; charset=utf-8",
}
# The encodings a pre-compressed copy may stand in, best first.
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The encodings an Accept-Encoding header allows (q=0 refuses one)."""
    names = set()
    for part in (header or "").split(","):
        bits = [b.strip() for b in part.split(";")]
        if not bits[0]:
            continue
        q = 1.0
        for b in bits[1:]:
            if b.startswith("q="):
                try:
                    q = float(b[2:])
                except ValueError:
                    q = 0.0
        if q > 0:
            names.add(bits[0].lower())
    return names


class Handler(http.server.BaseHTTPRequestHandler):
    root = ""
    server_version = "housestack-serve"
    sys_version = ""
    protocol_version = "HTTP/1.1"

    def log_message(self, fmt, *args):  # the lines below say what matters
        pass

    def resolve(self):
        """The file a request names, or None. Refuses what lies outside the root."""
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        if "\0" in path:
            return None
        name = path.lstrip("/") or "index.html"
        parts = name.split("/")
        if any(p in ("", ".", "..") or p.startswith(".") for p in parts):
            return None
        full = os.path.realpath(os.path.join(self.root, *parts))
        if not full.startswith(self.root + os.sep) or not os.path.isfile(full):
            return None
        return full

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def answer(self, send_body):
        full = self.resolve()
        if full is None:
            self.plain(404, "not found\n", send_body)
            return
        ext = os.path.splitext(full)[1]
        encoding, body_path = None, full
        allowed = accepted(self.headers.get("Accept-Encoding"))
        has_copies = False
        for name, suffix in ENCODINGS:
            if os.path.isfile(full + suffix):
                has_copies = True
                if encoding is None and name in allowed:
                    encoding, body_path = name, full + suffix
        st = os.stat(body_path)
        etag = '"%x-%x%s"' % (st.st_size, int(st.st_mtime_ns // 1000), "-" + encoding if encoding else "")
        headers = {
            "Content-Type": TYPES.get(ext, "application/octet-stream"),
            # Every file keeps its name from build to build: the browser asks again each time,
            # and an unchanged file costs a 304. The service worker keeps the page for offline.
            "Cache-Control": "no-cache",
            "ETag": etag,
            "Last-Modified": email.utils.formatdate(st.st_mtime, usegmt=True),
            "X-Content-Type-Options": "nosniff",
        }
        if has_copies:
            headers["Vary"] = "Accept-Encoding"
        if encoding:
            headers["Content-Encoding"] = encoding
        if etag in [t.strip() for t in self.headers.get("If-None-Match", "").split(",")]:
            self.send_response(304)
            for k, v in headers.items():
                if k not in ("Content-Type", "Content-Encoding"):
                    self.send_header(k, v)
            self.send_header("Content-Length", "0")
            self.end_headers()
            self.note(304, encoding, 0)
            return
        self.send_response(200)
        for k, v in headers.items():
            self.send_header(k, v)
        self.send_header("Content-Length", str(st.st_size))
        self.end_headers()
        sent = 0
        if send_body:
            with open(body_path, "rb") as f:
                while True:
                    chunk = f.read(1 << 16)
                    if not chunk:
                        break
                    self.wfile.write(chunk)
                    sent += len(chunk)
        self.note(200, encoding, sent)

    def plain(self, status, text, send_body):
        body = text.encode()
        self.send_response(status)
        self.send_header("Content-Type", "text/plain; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if send_body:
            self.wfile.write(body)
        self.note(status, None, len(body) if send_body else 0)

    def note(self, status, encoding, sent):
        line = "%s %s %d %s %d\n" % (self.command, urllib.parse.urlsplit(self.path).path, status,
                                     encoding or "identity", sent)
        # Whole lines: requests are answered on several threads at once.
        with LOG_LOCK:
            sys.stdout.write(line)
            sys.stdout.flush()


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Serve the browser build with its compressed copies.")
    ap.add_argument("folder", nargs="?", default=os.path.join(here, "..", "build-web", "web"))
    ap.add_argument("--bind", default="127.0.0.1", help="address to listen on (default 127.0.0.1)")
    ap.add_argument("--port", type=int, default=8000, help="port (default 8000; 0 picks a free one)")
    a = ap.parse_args()
    root = os.path.realpath(a.folder)
    if not os.path.isfile(os.path.join(root, "index.html")):
        print("serve-web: no index.html in %s (make web builds the page)" % root, file=sys.stderr)
        return 2
    Handler.root = root
    try:
        server = Server((a.bind, a.port), Handler)
    except OSError as e:
        print("serve-web: cannot listen on %s:%d: %s" % (a.bind, a.port, e.strerror), file=sys.stderr)
        return 2
    def stop(*_):
        raise KeyboardInterrupt
    signal.signal(signal.SIGTERM, stop)
    host, port = server.server_address[:2]
    print("serving http://%s:%d/ from %s" % (host, port, root), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
