# An https stub of a token endpoint for the answers a real server will not
# give on demand: python3 stub-jetons-https.py <port> <certificat> <cle>
#   /silence  closes the connection without a byte
#   /texte    200 with a JSON body under text/plain
#   /chaine   200 with "expires_in" as a numeric string
import http.server
import json
import ssl
import sys


class Gestionnaire(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_POST(self):
        longueur = int(self.headers.get('Content-Length', '0'))
        self.rfile.read(longueur)
        if self.path == '/silence':
            self.close_connection = True
            self.connection.close()
            return
        corps = {'access_token': 'jeton-stub', 'token_type': 'Bearer', 'expires_in': 3600}
        type_contenu = 'application/json'
        if self.path == '/texte':
            type_contenu = 'text/plain'
        elif self.path == '/chaine':
            corps['expires_in'] = '3600'
            type_contenu = 'Application/JSON; charset=utf-8'
        octets = json.dumps(corps).encode()
        self.send_response(200)
        self.send_header('Content-Type', type_contenu)
        self.send_header('Content-Length', str(len(octets)))
        self.end_headers()
        self.wfile.write(octets)


serveur = http.server.HTTPServer(('127.0.0.1', int(sys.argv[1])), Gestionnaire)
contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexte.load_cert_chain(sys.argv[2], sys.argv[3])
serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
print('PRET', sys.argv[1], flush=True)
serveur.serve_forever()
