#!/usr/bin/env python3
"""Update folder server for the tests, on loopback only.

GET /files/<name>  the file <root>/<name>, or 404 when it is missing
GET /moved/<name>  302 to /files/<name>
GET /slow/<name>   as /files/<name>, after a second
GET /trickle/<name> 200 and a body that comes one byte every 0.2 s, never
                   fast enough to end; it stops by itself after two minutes
anything else      404

The chosen port is written to <port-file> once the server listens; the
number of answers trickling at the moment is kept in <port-file>.trickling.
"""
import http.server
import os
import sys
import threading
import time

TRICKLE_LIMIT = 120
trickling = 0
trickling_lock = threading.Lock()


def count_trickling(change):
    global trickling
    with trickling_lock:
        trickling += change
        tmp = Handler.port_file + ".trickling.tmp"
        with open(tmp, "w") as f:
            f.write(str(trickling))
        os.replace(tmp, Handler.port_file + ".trickling")


class Handler(http.server.BaseHTTPRequestHandler):
    root = "."
    port_file = ""

    def trickle(self):
        self.send_response(200)
        self.send_header("Content-Length", "1000")
        self.end_headers()
        count_trickling(1)
        try:
            end = time.monotonic() + TRICKLE_LIMIT
            while time.monotonic() < end:
                self.wfile.write(b"[")
                self.wfile.flush()
                time.sleep(0.2)
        except OSError:
            pass
        finally:
            count_trickling(-1)
            self.close_connection = True

    def do_GET(self):
        if self.path.startswith("/trickle/"):
            self.trickle()
            return
        if self.path.startswith("/moved/"):
            self.send_response(302)
            self.send_header("Location", "/files/" + self.path[len("/moved/"):])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if self.path.startswith("/slow/"):
            time.sleep(1)
            self.path = "/files/" + self.path[len("/slow/"):]
        if self.path.startswith("/files/"):
            name = os.path.basename(self.path[len("/files/"):])
            path = os.path.join(self.root, name)
            if name and os.path.isfile(path):
                with open(path, "rb") as f:
                    body = f.read()
                self.send_response(200)
                self.send_header("Content-Type", "application/octet-stream")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
                return
        self.send_response(404)
        self.send_header("Content-Length", "0")
        self.end_headers()

    def log_message(self, *args):
        pass


def main():
    root, port_file = sys.argv[1], sys.argv[2]
    Handler.root = root
    Handler.port_file = port_file
    # One thread per answer: a trickling answer must not hold the others.
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    tmp = port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.server_address[1]))
    os.replace(tmp, port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
