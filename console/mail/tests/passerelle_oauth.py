# A fake of the browser gateway and of a provider's endpoints, over https on
# 127.0.0.1, for the console's OAuth2 tests:
#   python3 passerelle_oauth.py <config.json>
# config: {port, certificat, cle, journal, reponses: {path: [answer...]}}
# where an answer is {statut, type, corps} ("{etat}" in it: the state of the
# last "/init"); each path's answers are given in
# order, the last one again once they are used up (none: 404).  Every request
# is appended to the journal as one JSON line: chemin, entetes, corps.
import http.server
import json
import ssl
import sys

config = json.load(open(sys.argv[1], encoding='utf-8'))
reponses = {chemin: list(liste) for chemin, liste in config['reponses'].items()}
# "{etat}" in an answer stands for the "paramcallback" of the last "/init".
etat = ['']


class Gestionnaire(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, *args):
        pass

    def do_POST(self):
        longueur = int(self.headers.get('Content-Length', '0'))
        corps = self.rfile.read(longueur).decode('utf-8', 'replace')
        with open(config['journal'], 'a', encoding='utf-8') as journal:
            journal.write(json.dumps({'chemin': self.path, 'corps': corps,
                                      'entetes': {k.lower(): v for k, v in self.headers.items()}}) + '\n')
        if self.path.endswith('/init'):
            etat[0] = json.loads(corps).get('paramcallback', '')
        liste = reponses.get(self.path.split('?')[0], [])
        if not liste:
            reponse = {'statut': 404, 'type': 'text/plain', 'corps': 'inconnu'}
        else:
            reponse = liste.pop(0) if len(liste) > 1 else liste[0]
        octets = reponse['corps'].replace('{etat}', etat[0]).encode('utf-8')
        self.send_response(reponse['statut'])
        self.send_header('Content-Type', reponse['type'])
        self.send_header('Content-Length', str(len(octets)))
        self.end_headers()
        self.wfile.write(octets)


serveur = http.server.ThreadingHTTPServer(('127.0.0.1', config['port']), Gestionnaire)
contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexte.load_cert_chain(config['certificat'], config['cle'])
serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
print('PRET', config['port'], flush=True)
serveur.serve_forever()
