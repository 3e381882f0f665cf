# SMTP server for the tests that speaks AUTH OAUTHBEARER, on 127.0.0.1 with
# STARTTLS required.  Run with Debian's python3 (python3-aiosmtpd):
#   serveur_oauthbearer.py <port> <certificate> <key> <folder> <login> <token>
# Each accepted mail is written to <folder>/<n>.eml.
import asyncio
import base64
import os
import ssl
import sys
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult

port, certificat, cle, dossier, identifiant, jeton = sys.argv[1:7]


class Gestionnaire:
    def __init__(self):
        self.numero = 0

    async def auth_OAUTHBEARER(self, server, args):
        # args: the mechanism, then the initial response.
        if len(args) < 2:
            return AuthResult(success=False, handled=False)
        try:
            texte = base64.b64decode(args[1], validate=True).decode('utf-8')
        except Exception:
            return AuthResult(success=False, handled=False)
        champs = texte.split('\x01')
        entete = champs[0]
        attendu = {'host=127.0.0.1', 'port=' + port, 'auth=Bearer ' + jeton}
        ok = entete == 'n,a=' + identifiant + ',' and attendu.issubset(set(champs[1:])) and texte.endswith('\x01\x01')
        return AuthResult(success=ok, handled=False, auth_data=identifiant if ok else None)

    async def handle_DATA(self, server, session, envelope):
        self.numero += 1
        with open(os.path.join(dossier, '%d.eml' % self.numero), 'wb') as f:
            f.write(envelope.original_content)
        return '250 OK'


contexte = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
contexte.load_cert_chain(certificat, cle)
controleur = Controller(Gestionnaire(), hostname='127.0.0.1', port=int(port), tls_context=contexte,
                        require_starttls=True, auth_require_tls=True, auth_exclude_mechanism=['LOGIN', 'PLAIN'],
                        authenticator=lambda *a: AuthResult(success=False))
controleur.start()
print('PRET', port, flush=True)
try:
    while True:
        time.sleep(3600)
finally:
    controleur.stop()
