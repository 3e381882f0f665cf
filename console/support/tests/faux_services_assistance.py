# A fake of the maker's support-contact service and of its forum sign-in
# service, over https on 127.0.0.1, for the console's support tests:
#   python3 faux_services_assistance.py <config.json>
# config: {port, certificat, cle, journal,
#          cookie: Set-Cookie sent with each 206 (optional),
#          infections: {attachment name: infection},
#          upload: [answer...] (optional: replaces the computed upload answers),
#          mail: [answer...], forum: {secret (hex), reponses: [answer...]}}
# An answer is {statut, type, corps}; each list's answers are given in order,
# the last one again once they are used up.
# Uploads ("PUT .../Upload"): a chunk whose Content-Range does not reach the
# end gets 206; the last one gets the completion JSON (the attachment's name
# and "id-" + name, or its infection).  The forum's POST is refused (403)
# unless its X-Token is the upper-case hex SHA-256 of the body followed by the
# secret.  Every request is appended to the journal as one JSON line:
# methode, chemin, entetes, taille and, for a POST, corps.
import hashlib
import http.server
import json
import re
import ssl
import sys

config = json.load(open(sys.argv[1], encoding='utf-8'))
listes = {'upload': list(config.get('upload', [])), 'mail': list(config.get('mail', [])),
          'forum': list(config.get('forum', {}).get('reponses', []))}


def suivante(nom):
    liste = listes[nom]
    if not liste:
        return None
    return liste.pop(0) if len(liste) > 1 else liste[0]


class Gestionnaire(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'
    # An answer's head and body go out as they are written, not held for
    # the client's acknowledgement.
    disable_nagle_algorithm = True

    def log_message(self, *args):
        pass

    def repondre(self, statut, type_mime, corps, entetes=()):
        donnees = corps.encode('utf-8')
        self.send_response(statut)
        self.send_header('Content-Type', type_mime)
        self.send_header('Content-Length', str(len(donnees)))
        for nom, valeur in entetes:
            self.send_header(nom, valeur)
        self.end_headers()
        self.wfile.write(donnees)

    def traiter(self):
        longueur = int(self.headers.get('Content-Length', '0'))
        corps = self.rfile.read(longueur)
        ligne = {'methode': self.command, 'chemin': self.path, 'taille': len(corps),
                 'entetes': {k.lower(): v for k, v in self.headers.items()}}
        if self.command == 'POST':
            ligne['corps'] = corps.decode('utf-8', 'replace')
        with open(config['journal'], 'a', encoding='utf-8') as journal:
            journal.write(json.dumps(ligne) + '\n')
        if self.command == 'PUT' and self.path.endswith('/Upload'):
            return self.upload()
        if self.command == 'POST' and self.path.endswith('/Mail'):
            return self.scenario('mail')
        if self.command == 'POST' and self.path.endswith('/token/'):
            secret = bytes.fromhex(config.get('forum', {}).get('secret', ''))
            attendu = hashlib.sha256(corps + secret).hexdigest().upper()
            if self.headers.get('X-Token', '') != attendu:
                return self.repondre(403, 'text/plain', 'jeton refuse')
            return self.scenario('forum')
        self.repondre(404, 'text/plain', 'inconnu')

    def scenario(self, nom):
        r = suivante(nom)
        if r is None:
            return self.repondre(404, 'text/plain', 'aucune reponse')
        self.repondre(r['statut'], r.get('type', 'application/json'), r.get('corps', ''))

    def upload(self):
        if listes['upload']:
            return self.scenario('upload')
        nom = self.headers.get('X-Upload-Content-Name', '')
        plage = re.fullmatch(r'bytes (\d+)-(\d+)/(\d+)', self.headers.get('Content-Range', ''))
        if plage and int(plage.group(2)) + 1 < int(plage.group(3)):
            entetes = [('Set-Cookie', config['cookie'])] if config.get('cookie') else []
            return self.repondre(206, 'text/plain', '', entetes)
        if nom in config.get('infections', {}):
            reponse = {'Statut': 0, 'UploadStatus': 1, 'NomInfection': config['infections'][nom]}
        else:
            reponse = {'Statut': 0, 'UploadStatus': 0, 'NomFichier': nom, 'IdentifiantFichier': 'id-' + nom}
        self.repondre(200, 'application/json', json.dumps(reponse))

    do_PUT = traiter
    do_POST = traiter


serveur = http.server.ThreadingHTTPServer(('127.0.0.1', config['port']), Gestionnaire)
contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexte.load_cert_chain(config['certificat'], config['cle'])
serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
serveur.serve_forever()
