#!/usr/bin/env python3
"""Serves the browser build's folder over HTTP, as a static site with the types a browser wants.

    web/serve.py FOLDER [--port 8080] [--host 0.0.0.0]
"""
import argparse
import functools
import http.server
import socket


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".webmanifest": "application/manifest+json",
        ".data": "application/octet-stream",
        ".svg": "image/svg+xml",
        ".js": "text/javascript",
    }

    def end_headers(self):
        # Each visit asks again whether a file changed (an unchanged one costs a few bytes), so a
        # new build is never hidden behind an old copy.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="0.0.0.0")
    a = parser.parse_args()
    handler = functools.partial(Handler, directory=a.folder)
    server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    port = server.server_address[1]
    print(f"Zolbar: http://localhost:{port}/", flush=True)
    if a.host == "0.0.0.0":
        # The address a phone on the same network opens (the route out names this machine's).
        try:
            s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
            s.connect(("192.0.2.1", 9))  # no packet is sent: this only picks the interface
            print(f"        http://{s.getsockname()[0]}:{port}/ (from a phone on the same network)", flush=True)
            s.close()
        except OSError:
            pass
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
