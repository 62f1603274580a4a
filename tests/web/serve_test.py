#!/usr/bin/env python3
"""scripts/serve-web.py on a loopback port over a small folder: which copy of a file it sends for
which Accept-Encoding, with which headers, the 304 of an unchanged file, and that nothing outside
the folder (or hidden in it) is ever sent.

    python3 tests/web/serve_test.py
"""
import http.client
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "serve-web.py")


class ServeWeb(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        root = os.path.join(cls.tmp.name, "web")
        os.mkdir(root)
        files = {
            "index.html": b"<!doctype html>page",
            "housestack.wasm": b"\0asm plain",
            "housestack.wasm.br": b"brotli bytes",
            "housestack.wasm.gz": b"gzip bytes",
            "housestack.js": b"code",
            "housestack.js.gz": b"gzip code",
            ".hidden": b"secret",
        }
        for name, body in files.items():
            with open(os.path.join(root, name), "wb") as f:
                f.write(body)
        with open(os.path.join(cls.tmp.name, "outside.txt"), "wb") as f:
            f.write(b"outside")
        os.symlink(os.path.join(cls.tmp.name, "outside.txt"), os.path.join(root, "link.txt"))
        os.mkdir(os.path.join(root, "folder"))
        cls.proc = subprocess.Popen([sys.executable, SCRIPT, "--port", "0", root], stdout=subprocess.PIPE, text=True)
        first = cls.proc.stdout.readline()
        cls.port = int(first.split(":")[2].split("/")[0])

    @classmethod
    def tearDownClass(cls):
        cls.proc.terminate()
        cls.proc.wait(10)
        cls.proc.stdout.close()
        cls.tmp.cleanup()

    def get(self, path, **headers):
        c = http.client.HTTPConnection("127.0.0.1", self.port, timeout=10)
        c.request("GET", path, headers=headers)
        r = c.getresponse()
        body = r.read()
        c.close()
        return r, body

    def test_the_best_copy_the_browser_takes(self):
        cases = [
            # path, Accept-Encoding, status, Content-Encoding, body
            ("/housestack.wasm", "gzip, deflate, br", "br", b"brotli bytes"),
            ("/housestack.wasm", "gzip, deflate", "gzip", b"gzip bytes"),
            ("/housestack.wasm", "br;q=0, gzip", "gzip", b"gzip bytes"),
            ("/housestack.wasm", "", None, b"\0asm plain"),
            ("/housestack.js", "br, gzip", "gzip", b"gzip code"),
            ("/index.html", "br, gzip", None, b"<!doctype html>page"),
        ]
        for path, accept, encoding, body in cases:
            with self.subTest(path=path, accept=accept):
                r, got = self.get(path, **{"Accept-Encoding": accept})
                self.assertEqual(r.status, 200)
                self.assertEqual(r.getheader("Content-Encoding"), encoding)
                self.assertEqual(got, body)
                self.assertEqual(int(r.getheader("Content-Length")), len(body))
        r, _ = self.get("/housestack.wasm", **{"Accept-Encoding": "br"})
        self.assertEqual(r.getheader("Content-Type"), "application/wasm")
        self.assertEqual(r.getheader("Vary"), "Accept-Encoding")
        self.assertEqual(r.getheader("Cache-Control"), "no-cache")
        r, _ = self.get("/")
        self.assertEqual(r.getheader("Content-Type"), "text/html; charset=utf-8")

    def test_an_unchanged_file_is_not_sent_again(self):
        r, _ = self.get("/housestack.wasm", **{"Accept-Encoding": "br"})
        tag = r.getheader("ETag")
        again, body = self.get("/housestack.wasm", **{"Accept-Encoding": "br", "If-None-Match": tag})
        self.assertEqual((again.status, body), (304, b""))
        # The gzip copy is another representation: its tag differs, so it is sent.
        other, body = self.get("/housestack.wasm", **{"Accept-Encoding": "gzip", "If-None-Match": tag})
        self.assertEqual((other.status, body), (200, b"gzip bytes"))

    def test_nothing_outside_the_folder_or_hidden_in_it(self):
        for path in ["/../outside.txt", "/%2e%2e/outside.txt", "/link.txt", "/.hidden", "/folder",
                     "/folder/", "/missing.js", "/index.html%00.js", "//etc/passwd"]:
            with self.subTest(path=path):
                r, body = self.get(path)
                self.assertEqual(r.status, 404)
                self.assertNotIn(b"outside", body)
                self.assertNotIn(b"secret", body)


if __name__ == "__main__":
    unittest.main(verbosity=2)
