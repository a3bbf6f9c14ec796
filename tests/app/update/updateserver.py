#!/usr/bin/python3
"""A web server for the update check's tests, on loopback only.

Usage: updateserver.py FOLDER CERT KEY

Serves FOLDER over HTTPS (CERT and KEY, PEM) and over plain HTTP, each on a free port of
127.0.0.1, and prints "<https port> <http port>" as its first line. Then prints one line per
request, "https GET /path" or "http GET /path", followed by " gzip" when the client accepts a
compressed answer. Ends when its standard input closes, so a test that dies leaves nothing
running.

Routes besides the files:
  /status/500/...      answers 500
  /redirect-plain/P    answers 302 to http://127.0.0.1:<http port>/P
  /truncated/P         announces the length of file P, sends half of it and closes
  /unannounced/P       sends file P without a length and closes
  /trickle/P           announces the length of file P and sends it one byte every 0.2 s
Files go gzip-compressed to a client that accepts that (Accept-Encoding names gzip or "*"
without q=0), as most web servers send them.
A path ending in "/" serves the file "index" of that folder.
"""

import gzip
import http.server
import os
import ssl
import sys
import threading
import time


def accepts_gzip(header):
    for item in header.split(","):
        name, _, params = item.strip().partition(";")
        if name.strip().lower() not in ("gzip", "x-gzip", "*"):
            continue
        quality = params.replace(" ", "").lower()
        try:
            if quality.startswith("q=") and float(quality[2:] or 0) == 0:
                continue
        except ValueError:
            continue
        return True
    return False


def make_handler(folder, scheme, ports):
    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def file_bytes(self, path):
            full = os.path.realpath(os.path.join(folder, path.lstrip("/")))
            if not full.startswith(os.path.realpath(folder) + os.sep) or not os.path.isfile(full):
                return None
            with open(full, "rb") as f:
                return f.read()

        def plain(self, status, body=b"", headers=()):
            self.send_response(status)
            for name, value in headers:
                self.send_header(name, value)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

        def do_GET(self):
            gzip_accepted = accepts_gzip(self.headers.get("Accept-Encoding", ""))
            print(f"{scheme} GET {self.path}" + (" gzip" if gzip_accepted else ""), flush=True)
            path = self.path.split("?", 1)[0]
            if path.endswith("/"):
                path += "index"
            if path.startswith("/status/500/"):
                self.plain(500, b"<html><body>Internal error</body></html>")
                return
            if path.startswith("/redirect-plain/"):
                target = f"http://127.0.0.1:{ports[1]}/" + path[len("/redirect-plain/"):]
                self.plain(302, headers=[("Location", target)])
                return
            for route in ("/truncated/", "/unannounced/"):
                if path.startswith(route):
                    body = self.file_bytes(path[len(route) - 1:])
                    if body is None:
                        self.plain(404)
                        return
                    self.send_response(200)
                    if route == "/truncated/":
                        self.send_header("Content-Length", str(len(body)))
                        body = body[: len(body) // 2]
                    self.send_header("Connection", "close")
                    self.end_headers()
                    self.wfile.write(body)
                    self.wfile.flush()
                    self.close_connection = True
                    return
            if path.startswith("/trickle/"):
                body = self.file_bytes(path[len("/trickle"):])
                if body is None:
                    self.plain(404)
                    return
                self.send_response(200)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.close_connection = True
                try:
                    for byte in body:
                        self.wfile.write(bytes([byte]))
                        self.wfile.flush()
                        time.sleep(0.2)
                except OSError:
                    pass  # the client gave up
                return
            body = self.file_bytes(path)
            if body is None:
                self.plain(404, b"<html><body>Not found</body></html>")
            elif gzip_accepted:
                self.plain(200, gzip.compress(body), [("Content-Encoding", "gzip")])
            else:
                self.plain(200, body)

    return Handler


def main():
    folder, cert, key = sys.argv[1:4]
    ports = [0, 0]
    secure = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(folder, "https", ports))
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    secure.socket = context.wrap_socket(secure.socket, server_side=True)
    insecure = http.server.ThreadingHTTPServer(("127.0.0.1", 0), make_handler(folder, "http", ports))
    ports[0] = secure.server_address[1]
    ports[1] = insecure.server_address[1]
    for server in (secure, insecure):
        server.daemon_threads = True
        threading.Thread(target=server.serve_forever, daemon=True).start()
    print(f"{ports[0]} {ports[1]}", flush=True)
    sys.stdin.read()
    os._exit(0)


if __name__ == "__main__":
    main()
