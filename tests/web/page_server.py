#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The built page on loopback, served as a keeper's server serves it: the right
types, the precompressed copy (Brotli or gzip) to clients that take it, hashed
names kept for a year, the rest asked again and answered 304 while unchanged,
and a security policy that allows the wasm and nothing inline. For the
browser's tests and benchmark.

Usage: page_server.py DIR  (prints "serving http://127.0.0.1:PORT/", then serves)"""
import hashlib
import http.server
import os
import re
import sys
import threading

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".css": "text/css; charset=utf-8", ".wasm": "application/wasm", ".svg": "image/svg+xml",
         ".png": "image/png", ".webmanifest": "application/manifest+json"}
HASHED = re.compile(r"\.[0-9a-f]{8,}\.")
POLICY = ("default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self'; "
          "style-src 'self'; img-src 'self' data: blob:; connect-src 'self'; manifest-src 'self'; "
          "base-uri 'none'; form-action 'none'; frame-ancestors 'none'")


def handler_for(root):
    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            name = self.path.split("?", 1)[0].lstrip("/") or "quillorn.html"
            ext = os.path.splitext(name)[1]
            path = os.path.join(root, name)
            if "/" in name or ext not in TYPES or not os.path.isfile(path):
                self.send_error(404)
                return
            accept = self.headers.get("Accept-Encoding", "")
            coding = next((c for c, ext in (("br", ".br"), ("gzip", ".gz"))
                           if c in accept and os.path.isfile(path + ext)), None)
            with open(path + {"br": ".br", "gzip": ".gz", None: ""}[coding], "rb") as f:
                body = f.read()
            tag = '"%s"' % hashlib.sha256(body).hexdigest()[:20]
            fresh = tag in self.headers.get("If-None-Match", "")
            self.send_response(304 if fresh else 200)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", "public, max-age=31536000, immutable"
                             if HASHED.search(name) else "no-cache")
            self.send_header("Vary", "Accept-Encoding")
            if fresh:
                self.end_headers()
                return
            self.send_header("Content-Type", TYPES[ext])
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Content-Security-Policy", POLICY)
            self.send_header("X-Content-Type-Options", "nosniff")
            if coding:
                self.send_header("Content-Encoding", coding)
            self.end_headers()
            self.wfile.write(body)

        def log_message(self, *args):
            pass
    return Handler


def start(root):
    """Serves root on a free loopback port in a thread; returns (server, url)."""
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler_for(os.path.abspath(root)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


if __name__ == "__main__":
    srv, address = start(sys.argv[1])
    print("serving " + address, flush=True)
    try:
        threading.Event().wait()
    except KeyboardInterrupt:
        srv.shutdown()
