"""Serves GET requests over HTTPS on loopback with a certificate of its own, until standard input closes.

It writes cert.pem and key.pem into the folder given, then the port to standard output once it listens. The first
request for /version is answered 404, later ones 200 with the text 1.0.0.7.
"""
import http.server
import os
import ssl
import subprocess
import sys
import threading

folder = sys.argv[1]
certificate, key = os.path.join(folder, "cert.pem"), os.path.join(folder, "key.pem")
subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                "-days", "1", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                "-keyout", key, "-out", certificate], check=True, capture_output=True)


class Answers(http.server.BaseHTTPRequestHandler):
    asked = 0

    def do_GET(self):
        Answers.asked += 1
        found = self.path == "/version" and Answers.asked > 1
        body = b"1.0.0.7" if found else b"not yet"
        self.send_response(200 if found else 404)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *arguments):
        pass


context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
context.load_cert_chain(certificate, key)
server = http.server.HTTPServer(("127.0.0.1", 0), Answers)
server.socket = context.wrap_socket(server.socket, server_side=True)
server.handle_error = lambda request, address: None  # A client that refuses the certificate is no news.
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
