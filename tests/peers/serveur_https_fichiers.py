# Serves the files of a folder over https on 127.0.0.1 and writes the path of
# every request to a log, one a line, in the order they came.
#   serveur_https_fichiers.py PORT FOLDER CERTIFICATE KEY LOG
import http.server
import ssl
import sys

port, racine, certificat, cle, journal = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5]


class Traitement(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *a, **k):
        super().__init__(*a, directory=racine, **k)

    def log_request(self, code='-', size='-'):
        with open(journal, 'a') as f:
            f.write(self.path + '\n')

    def log_message(self, format, *args):
        pass


serveur = http.server.ThreadingHTTPServer(('127.0.0.1', port), Traitement)
contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexte.load_cert_chain(certificat, cle)
serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
serveur.serve_forever()
