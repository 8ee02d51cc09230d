#!/usr/bin/env python3
"""Serves the web page's site folder on 127.0.0.1 (make serve), compressed with gzip where the
browser asks for it: the module, the script and the page shrink to about a third; PNG pictures are
sent as they are, already compressed.

    serve-web.py FOLDER [PORT]     (PORT 8027 when not given; 0 takes any free one)
"""
import gzip
import http.server
import io
import os
import sys
from functools import partial

Compressible = {'.html', '.js', '.css', '.wasm', '.bin', '.webmanifest', '.json', '.svg'}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.wasm': 'application/wasm',
        '.webmanifest': 'application/manifest+json',
        '.js': 'text/javascript',
        '.bin': 'application/octet-stream',
    }

    def send_head(self):
        # translate_path keeps the request inside the site folder; directories and anything that
        # is not a plain file go the usual way (index.html, 404).
        path = self.translate_path(self.path)
        wants_gzip = 'gzip' in self.headers.get('Accept-Encoding', '')
        if not (wants_gzip and os.path.isfile(path) and os.path.splitext(path)[1] in Compressible):
            return super().send_head()
        try:
            with open(path, 'rb') as f:
                body = gzip.compress(f.read(), 9)
        except OSError:
            self.send_error(404, 'File not found')
            return None
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(len(body)))
        self.send_header('Vary', 'Accept-Encoding')
        self.send_header('Cache-Control', 'no-cache')
        self.end_headers()
        return io.BytesIO(body)


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit('usage: serve-web.py FOLDER [PORT]')
    folder = sys.argv[1]
    port = sys.argv[2] if len(sys.argv) == 3 else '8027'
    if not port.isdigit() or int(port) > 65535:
        sys.exit(f'serve-web.py: "{port}" is no port number (0..65535)')
    port = int(port)
    if not os.path.isfile(os.path.join(folder, 'index.html')):
        sys.exit(f'serve-web.py: no index.html in {folder} (make web builds the site)')
    handler = partial(SiteHandler, directory=folder)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        port = server.server_address[1]  # the one given out when PORT is 0
        print(f'Serving {folder} at http://127.0.0.1:{port}/ (Ctrl+C stops)', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()
