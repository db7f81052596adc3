#!/usr/bin/env python3
"""A small web server for the HTTP tests, on 127.0.0.1 and a free port.

Prints the port on the first line of stdout, then serves until stdin closes
(the test that started it ends). Each path answers in one fixed way; /log
returns the agent and cache headers of every earlier request, one per line.
The slow and endless answers stop by themselves after SLOW_LIMIT seconds, so
no client can keep the fixture busy past the test.
"""
import http.server
import sys
import threading
import time

SLOW_LIMIT = 120

LOOKUP_ADDRESS = b"203.0.113.7"
requests = []
lock = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def send_body(self, status, body, headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def stream(self, chunk, pause):
        """Sends chunk() every pause seconds until the client goes or SLOW_LIMIT passes."""
        self.close_connection = True
        end = time.monotonic() + SLOW_LIMIT
        try:
            while time.monotonic() < end:
                self.wfile.write(chunk())
                self.wfile.flush()
                if pause:
                    time.sleep(pause)
        except OSError:
            pass

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        if path != "/log":
            with lock:
                requests.append("%s|%s|%s|%s" % (
                    path, self.headers.get("User-Agent", ""),
                    self.headers.get("Cache-Control", ""), self.headers.get("Pragma", "")))
        if path in ("/ok", "/RAVITOP10/getIP.php"):
            self.send_body(200, LOOKUP_ADDRESS)
        elif path == "/found":
            self.send_body(302, b"moved", [("Location", "/RAVITOP10/getIP.php")])
        elif path == "/found-missing":
            self.send_body(302, b"moved", [("Location", "/missing")])
        elif path == "/missing":
            self.send_body(404, b"not here")
        elif path == "/error":
            self.send_body(500, b"broken")
        elif path == "/empty":
            self.send_body(200, b"")
        elif path == "/quote":
            self.send_body(200, b"10.0.0.1' OR '1'='1 \n")
        elif path == "/exact4k":
            self.send_body(200, b"7" * 4096)
        elif path == "/large":
            self.send_body(200, b"8" * 4097)
        elif path == "/truncated":
            # Promises more than it sends, then hangs up.
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.wfile.write(b"partial")
            self.wfile.flush()
            self.close_connection = True
        elif path == "/trickle":
            # A body that comes one byte at a time, never fast enough to end.
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            self.stream(lambda: b"t", 0.2)
        elif path == "/slow-status":
            # The status line comes, the end of the headers never does.
            self.wfile.write(b"HTTP/1.0 200 OK\r\n")
            self.stream(lambda: b"X-Wait: 1\r\n", 0.2)
        elif path == "/endless":
            # No length given, and the body never ends.
            self.send_response(200)
            self.end_headers()
            self.stream(lambda: b"e" * 65536, 0)
        elif path == "/huge":
            # Says at once that it is far larger than any cap.
            self.send_response(200)
            self.send_header("Content-Length", str(300 * 1024 * 1024))
            self.end_headers()
            self.stream(lambda: b"h" * 65536, 0)
        elif path == "/log":
            with lock:
                body = "\n".join(requests).encode()
            self.send_body(200, body)
        else:
            self.send_body(404, b"")


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
