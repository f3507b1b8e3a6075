#!/usr/bin/env python3
"""Serves the page of the browser build.

Files go out compressed (gzip) to a browser that accepts it, as a web server would send them, with
the module's type set to application/wasm. The service worker and the page are revalidated on
every visit so that a new version is seen at once; everything else may be cached.

    web/serve.py --root build-web/site [--address 127.0.0.1] [--port 8080]
"""
import argparse
import functools
import gzip
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8", ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm", ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json", ".json": "application/json",
    ".png": "image/png", ".svg": "image/svg+xml", ".css": "text/css; charset=utf-8",
}
ALWAYS_REVALIDATE = {"index.html", "sw.js", "manifest.webmanifest", ""}


class Handler(http.server.SimpleHTTPRequestHandler):
    compressed = {}  # (path, mtime) -> gzip bytes

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "not found")
            return
        with open(path, "rb") as f:
            body = f.read()
        name = os.path.basename(path)
        ext = os.path.splitext(name)[1]
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Cache-Control", "no-cache" if name in ALWAYS_REVALIDATE else "max-age=3600")
        if "gzip" in self.headers.get("Accept-Encoding", "") and ext != ".png":
            key = (path, os.path.getmtime(path))
            if key not in self.compressed:
                self.compressed[key] = gzip.compress(body, 9)
            body = self.compressed[key]
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)


def main():
    parser = argparse.ArgumentParser(description="Serve the browser build of Survexa.")
    parser.add_argument("--root", default="build-web/site", help="the page's folder")
    parser.add_argument("--address", default="127.0.0.1",
                        help="the address to listen on (a phone on the same network needs this machine's address)")
    parser.add_argument("--port", type=int, default=8080, help="the port (0: any free port)")
    parser.add_argument("--verbose", action="store_true", help="log every request")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.root, "index.html")):
        sys.exit(f"serve: no page in {args.root}; build it with ./dev web")
    handler = functools.partial(Handler, directory=args.root)
    server = http.server.ThreadingHTTPServer((args.address, args.port), handler)
    server.verbose = args.verbose
    host, port = server.server_address[:2]
    print(f"serving Survexa at http://{host}:{port}/ (Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
