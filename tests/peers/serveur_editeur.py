# Stands for the maker's two web services over https on 127.0.0.1: every POST
# body is kept as FOLDER/NNN.xml (with its path in FOLDER/NNN.path), and the
# path chooses the answer.
#   serveur_editeur.py PORT FOLDER CERTIFICATE KEY
import http.server
import os
import ssl
import sys
import threading
import time

port, dossier, certificat, cle = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
compteur = [0]
verrou = threading.Lock()
XML = 'application/xml; charset=utf-8'
REPONSES = {
    '/actif': (200, XML, b'<?xml version="1.0" encoding="UTF-8"?><R><ACTIVATION>true</ACTIVATION></R>'),
    '/inactif': (200, XML, b'<R><ACTIVATION>false</ACTIVATION><MESSAGE></MESSAGE></R>'),
    '/vide': (200, XML, b'<R/>'),
    '/message': (200, XML, b'<R><MESSAGE>Client inconnu</MESSAGE></R>'),
    '/textxml': (200, 'text/xml', b'<R><ACTIVATION>true</ACTIVATION></R>'),
    '/rapport': (200, 'text/plain', b'ok'),
}


class Traitement(http.server.BaseHTTPRequestHandler):
    def do_POST(self):
        corps = self.rfile.read(int(self.headers.get('Content-Length', '0')))
        with verrou:
            compteur[0] += 1
            n = compteur[0]
        base = os.path.join(dossier, '%03d' % n)
        with open(base + '.xml.tmp', 'wb') as f:
            f.write(corps)
        with open(base + '.path', 'w') as f:
            f.write(self.path + '\n' + self.headers.get('Content-Type', '') + '\n')
        os.rename(base + '.xml.tmp', base + '.xml')
        chemin = self.path
        if chemin == '/lent':
            time.sleep(1.5)
            chemin = '/actif'
        if chemin not in REPONSES:
            self.send_error(404, 'Not Found')
            return
        statut, type_, contenu = REPONSES[chemin]
        self.send_response(statut)
        self.send_header('Content-Type', type_)
        self.send_header('Content-Length', str(len(contenu)))
        self.end_headers()
        self.wfile.write(contenu)

    def log_message(self, format, *args):
        pass


serveur = http.server.ThreadingHTTPServer(('127.0.0.1', port), Traitement)
contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexte.load_cert_chain(certificat, cle)
serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
serveur.serve_forever()
