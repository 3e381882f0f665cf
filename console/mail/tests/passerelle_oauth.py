# A fake of the browser gateway and of a provider's endpoints, over https on
# 127.0.0.1, for the console's OAuth2 tests:
#   python3 passerelle_oauth.py <config.json>
# config: {port, certificat, cle, autorite, journal, reponses: {path: [answer...]}}
# where an answer is {statut, type, corps} ("{etat}" in it: the state of the
# last "/init"); each path's answers are given in
# order, the last one again once they are used up (none: 404).  Every request
# is appended to the journal as one JSON line: chemin, entetes, corps.
import http.cookiejar
import http.server
import json
import os
import ssl
import sys
import time
import urllib.error
import urllib.parse
import urllib.request

config = json.load(open(sys.argv[1], encoding='utf-8'))
reponses = {chemin: list(liste) for chemin, liste in config['reponses'].items()}
# "{etat}" in an answer stands for the "paramcallback" of the last "/init";
# an answer {"navigateur": true} is made by following, as a browser would,
# the last "/init"'s "urlredirect" up to the gateway's "/callback", whose
# query is the answer's body.
etat = ['']
redirection = ['']


class SansRedirection(urllib.request.HTTPRedirectHandler):
    def redirect_request(self, *args, **kwargs):
        return None


def naviguer(url):
    contexte = ssl.create_default_context(cafile=config['autorite'])
    ouvreur = urllib.request.build_opener(urllib.request.HTTPSHandler(context=contexte),
                                          urllib.request.HTTPCookieProcessor(http.cookiejar.CookieJar()),
                                          SansRedirection())
    for _ in range(10):
        try:
            ouvreur.open(url)
            return 'erreur=pas de redirection'
        except urllib.error.HTTPError as e:
            if e.code not in (301, 302, 303, 307):
                return 'erreur=' + str(e.code) + ' ' + e.read().decode('utf-8', 'replace')
            url = urllib.parse.urljoin(url, e.headers['Location'])
        if '/callback' in urllib.parse.urlsplit(url).path:
            return urllib.parse.urlsplit(url).query
    return 'erreur=trop de redirections'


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
            redirection[0] = json.loads(corps).get('urlredirect', '')
        liste = reponses.get(self.path.split('?')[0], [])
        if not liste:
            reponse = {'statut': 404, 'type': 'text/plain', 'corps': 'inconnu'}
        else:
            reponse = liste.pop(0) if len(liste) > 1 else liste[0]
        # {"retenir": path}: the answer waits until that file exists (10 s at most).
        if reponse.get('retenir'):
            for _ in range(500):
                if os.path.exists(reponse['retenir']):
                    break
                time.sleep(0.02)
        if reponse.get('navigateur'):
            reponse = {'statut': 200, 'type': 'text/plain', 'corps': naviguer(redirection[0])}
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
