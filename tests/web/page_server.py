#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The built page on loopback, served as a keeper's server serves it: the right
types, the precompressed copy to clients that take gzip, and a security policy
that allows the wasm and nothing inline. For the browser's tests and benchmark.

Usage: page_server.py DIR  (prints "serving http://127.0.0.1:PORT/", then serves)"""
import http.server
import os
import sys
import threading

TYPES = {".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
         ".css": "text/css; charset=utf-8", ".wasm": "application/wasm"}
POLICY = ("default-src 'none'; script-src 'self' 'wasm-unsafe-eval'; worker-src 'self'; "
          "style-src 'self'; img-src 'self' data: blob:; connect-src 'self'; "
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
            gzip = "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(path + ".gz")
            with open(path + ".gz" if gzip else path, "rb") as f:
                body = f.read()
            self.send_response(200)
            self.send_header("Content-Type", TYPES[ext])
            self.send_header("Content-Length", str(len(body)))
            self.send_header("Content-Security-Policy", POLICY)
            self.send_header("X-Content-Type-Options", "nosniff")
            self.send_header("Cache-Control", "no-cache")
            if gzip:
                self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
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
