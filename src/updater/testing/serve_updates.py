#!/usr/bin/env python3
"""Loopback HTTPS server standing in for the update endpoints in tests.

Serves the files under --root. Query options on any path: `slow` sends the body in small pieces
with pauses, `pace=N` sends it at N bytes a second, `trickle` at 4 bytes a second, `stall` sends
its first kilobyte and then nothing until the client goes, `nolength` sends no Content-Length,
`length=N` announces N bytes whatever the body, `status=NNN` answers that HTTP status,
`redirect=URL` answers 302 to URL. Prints "READY <port>" once it listens (port 0 picks a free
one).
"""
import argparse
import http.server
import os
import select
import ssl
import sys
import time
import urllib.parse


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."

    def log_message(self, *args):
        pass

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        if "redirect" in query:
            self.send_response(302)
            self.send_header("Location", query["redirect"][0])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if "status" in query:
            self.send_error(int(query["status"][0]))
            return
        path = os.path.realpath(os.path.join(self.root, urllib.parse.unquote(url.path).lstrip("/")))
        if not path.startswith(os.path.realpath(self.root) + os.sep) or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            body = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        if "nolength" in query:
            self.close_connection = True
        else:
            self.send_header("Content-Length", query.get("length", [str(len(body))])[0])
        self.end_headers()
        if "slow" in query:
            self.send_paced(body, 16384, 0.05)
        elif "pace" in query:
            # Eight pieces a second.
            self.send_paced(body, max(1, int(query["pace"][0]) // 8), 0.125)
        elif "trickle" in query:
            self.send_paced(body, 1, 0.25)
        elif "stall" in query:
            self.wfile.write(body[:1024])
            self.wfile.flush()
            # Silent until the client closes the connection (or for ten minutes at most).
            select.select([self.connection], [], [], 600)
        else:
            self.wfile.write(body)

    def send_paced(self, body, piece, pause):
        try:
            for at in range(0, len(body), piece):
                self.wfile.write(body[at:at + piece])
                self.wfile.flush()
                time.sleep(pause)
        except OSError:
            pass  # the client has given up


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--root", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--plain", action="store_true", help="plain HTTP, to test refusals")
    args = parser.parse_args()
    Handler.root = args.root
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    if not args.plain:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("READY", server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    sys.exit(main())
