# A small CAS server over https on 127.0.0.1 for the tests: it validates
# service tickets with serviceValidate and proxyValidate (CAS 2.0 answers)
# and samlValidate (SOAP 1.1 carrying a SAML 1.1 response), and serves a few
# plain pages for the HTTP client's own tests.
#   serveur_cas.py PORT CERTIFICATE KEY TICKETS LOG [http]
# With "http" last, it speaks plain http (for the checks of what never
# travels in clear).
# TICKETS is a JSON file, read again on each request:
#   {"silencieux": false,
#    "tickets": {"ST-1": {"utilisateur": "jdupont", "attributs": {"nom": ["Dupont"]}},
#                "ST-2": {"code": "INVALID_TICKET", "motif": "Ticket inconnu"},
#                "ST-3": {"saml": "sans-response"}}}
# An unknown ticket is refused with the code INVALID_TICKET.  When
# "silencieux" is true the server reads requests and never answers.
# Every request is appended to LOG as JSON, one a line: method, raw path,
# headers and body.
# Other paths: /statut/NNN answers that status with a short body;
# /entetes answers 200 with the request's headers as its body.
import datetime
import http.server
import json
import ssl
import sys
import time
import urllib.parse
import uuid
from xml.sax.saxutils import escape

port, certificat, cle, fichier_tickets, journal = (int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4],
                                                   sys.argv[5])

NS_CAS = 'http://www.yale.edu/tp/cas'
NS_ATTRIBUTS = 'http://www.ja-sig.org/products/cas/'


def configuration():
    try:
        with open(fichier_tickets) as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def reponse_cas2(ticket, conf):
    t = conf.get('tickets', {}).get(ticket)
    if t is None:
        t = {'code': 'INVALID_TICKET', 'motif': 'Ticket %s inconnu' % ticket}
    if 'utilisateur' in t:
        attributs = ''.join('<cas:%s>%s</cas:%s>' % (n, escape(v), n)
                            for n, vs in t.get('attributs', {}).items() for v in vs)
        corps = ('<cas:authenticationSuccess><cas:user>%s</cas:user>%s</cas:authenticationSuccess>'
                 % (escape(t['utilisateur']), '<cas:attributes>%s</cas:attributes>' % attributs if attributs else ''))
    else:
        corps = '<cas:authenticationFailure code="%s">%s</cas:authenticationFailure>' % (
            escape(t.get('code', 'INVALID_TICKET')), escape(t.get('motif', '')))
    return ("<cas:serviceResponse xmlns:cas='%s'>%s</cas:serviceResponse>" % (NS_CAS, corps)).encode()


def reponse_saml(artefact, conf):
    t = conf.get('tickets', {}).get(artefact)
    maintenant = datetime.datetime.now(datetime.timezone.utc).strftime('%Y-%m-%dT%H:%M:%S.%f')[:-3] + 'Z'
    plus_tard = (datetime.datetime.now(datetime.timezone.utc) + datetime.timedelta(minutes=5)).strftime(
        '%Y-%m-%dT%H:%M:%S.%f')[:-3] + 'Z'
    if t is not None and t.get('saml') == 'sans-response':
        return ('<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/">'
                '<SOAP-ENV:Header/><SOAP-ENV:Body><Rien/></SOAP-ENV:Body></SOAP-ENV:Envelope>').encode()
    if t is None or 'utilisateur' not in t:
        statut = '<samlp:Status><samlp:StatusCode Value="samlp:Responder"/></samlp:Status>'
        assertion = ''
    else:
        statut = '<samlp:Status><samlp:StatusCode Value="samlp:Success"/></samlp:Status>'
        sujet = ('<saml:Subject><saml:NameIdentifier>%s</saml:NameIdentifier><saml:SubjectConfirmation>'
                 '<saml:ConfirmationMethod>urn:oasis:names:tc:SAML:1.0:cm:artifact</saml:ConfirmationMethod>'
                 '</saml:SubjectConfirmation></saml:Subject>' % escape(t['utilisateur']))
        attributs = ''.join(
            '<saml:Attribute AttributeName="%s" AttributeNamespace="%s">%s</saml:Attribute>'
            % (escape(n), NS_ATTRIBUTS, ''.join('<saml:AttributeValue>%s</saml:AttributeValue>' % escape(v)
                                                for v in vs))
            for n, vs in t.get('attributs', {}).items())
        assertion = (
            '<saml:Assertion xmlns:saml="urn:oasis:names:tc:SAML:1.0:assertion" AssertionID="_%s" '
            'IssueInstant="%s" Issuer="localhost" MajorVersion="1" MinorVersion="1">'
            '<saml:Conditions NotBefore="%s" NotOnOrAfter="%s"/>'
            '<saml:AttributeStatement>%s%s</saml:AttributeStatement>'
            '<saml:AuthenticationStatement AuthenticationInstant="%s" '
            'AuthenticationMethod="urn:oasis:names:tc:SAML:1.0:am:password">%s</saml:AuthenticationStatement>'
            '</saml:Assertion>' % (uuid.uuid4().hex, maintenant, maintenant, plus_tard, sujet, attributs,
                                   maintenant, sujet))
    return ('<SOAP-ENV:Envelope xmlns:SOAP-ENV="http://schemas.xmlsoap.org/soap/envelope/"><SOAP-ENV:Header/>'
            '<SOAP-ENV:Body><samlp:Response xmlns:samlp="urn:oasis:names:tc:SAML:1.0:protocol" '
            'IssueInstant="%s" MajorVersion="1" MinorVersion="1" Recipient="service" ResponseID="_%s">%s%s'
            '</samlp:Response></SOAP-ENV:Body></SOAP-ENV:Envelope>'
            % (maintenant, uuid.uuid4().hex, statut, assertion)).encode()


def artefact_saml(corps):
    texte = corps.decode('utf-8', 'replace')
    debut = texte.find('AssertionArtifact>')
    if debut < 0:
        return ''
    debut += len('AssertionArtifact>')
    return texte[debut:texte.find('<', debut)].strip()


class Traitement(http.server.BaseHTTPRequestHandler):
    protocol_version = 'HTTP/1.1'

    def log_message(self, format, *args):
        pass

    def traiter(self):
        longueur = int(self.headers.get('Content-Length', '0') or '0')
        corps = self.rfile.read(longueur) if longueur > 0 else b''
        with open(journal, 'a') as f:
            f.write(json.dumps({'methode': self.command, 'chemin': self.path,
                                'entetes': [[n, v] for n, v in self.headers.items()],
                                'corps': corps.decode('utf-8', 'replace')}) + '\n')
        conf = configuration()
        if conf.get('silencieux'):
            time.sleep(3600)
            return
        url = urllib.parse.urlsplit(self.path)
        requete = urllib.parse.parse_qs(url.query)
        chemin = url.path.rstrip('/').rsplit('/', 1)[-1]
        statut, texte, type_mime, reponse = 200, None, 'text/xml; charset=UTF-8', b''
        if chemin in ('serviceValidate', 'proxyValidate') and self.command == 'GET':
            reponse = reponse_cas2(requete.get('ticket', [''])[0], conf)
        elif chemin == 'samlValidate' and self.command == 'POST':
            reponse = reponse_saml(artefact_saml(corps), conf)
        elif url.path.startswith('/statut/'):
            statut = int(url.path.split('/')[2])
            type_mime, reponse = 'text/plain', b'' if statut == 204 else b'statut'
        elif url.path == '/entetes':
            type_mime = 'text/plain'
            reponse = ''.join('%s: %s\n' % (n, v) for n, v in self.headers.items()).encode()
        else:
            statut, type_mime, reponse = 404, 'text/plain', b'introuvable'
        self.send_response(statut, texte)
        self.send_header('Content-Type', type_mime)
        self.send_header('X-Essai', 'cas')
        if statut != 204:
            self.send_header('Content-Length', str(len(reponse)))
        self.end_headers()
        if statut != 204:
            self.wfile.write(reponse)

    do_GET = traiter
    do_POST = traiter


serveur = http.server.ThreadingHTTPServer(('127.0.0.1', port), Traitement)
serveur.daemon_threads = True
contexte = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
contexte.load_cert_chain(certificat, cle)
if sys.argv[6:7] != ['http']:
    serveur.socket = contexte.wrap_socket(serveur.socket, server_side=True)
serveur.serve_forever()
