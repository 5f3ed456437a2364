"""The web server's import script as the export tests see it, on 127.0.0.1:
every POST is kept as REQUESTS/<n>.json (path and form fields) and answered
200 "OK"; a path under /status500/ is answered 500 with a short error text.
Writes the port to READY."""
import email.parser
import email.policy
import http.server
import json
import os
import sys
import threading

requests, ready = sys.argv[1], sys.argv[2]
counter = [0]
lock = threading.Lock()


def form_fields(content_type, body):
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(
        b"Content-Type: " + content_type.encode() + b"\r\n\r\n" + body)
    fields = {}
    for part in message.iter_parts():
        name = part.get_param("name", header="content-disposition")
        fields[name] = part.get_payload(decode=True).decode("utf-8")
    return fields


class Handler(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        fields = form_fields(self.headers.get("Content-Type", ""), body)
        with lock:
            counter[0] += 1
            n = counter[0]
        tmp = os.path.join(requests, ".%06d.tmp" % n)
        with open(tmp, "w") as f:
            json.dump({"path": self.path, "fields": fields}, f)
        os.replace(tmp, os.path.join(requests, "%06d.json" % n))
        failing = self.path.startswith("/status500/")
        answer = b"Error interno del importador" if failing else b"OK"
        self.send_response(500 if failing else 200)
        self.send_header("Content-Type", "text/plain")
        self.send_header("Content-Length", str(len(answer)))
        self.end_headers()
        self.wfile.write(answer)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
with open(ready + ".tmp", "w") as f:
    f.write("%d\n" % server.server_address[1])
os.replace(ready + ".tmp", ready)
server.serve_forever()
