#!/usr/bin/python3
# pysaml2 as the identity provider of the SAML login tests.
#   idp_saml.py DIR            keys and certificate of the provider, and its
#                              metadata (idp_md.xml); prints "ok".
#   idp_saml.py DIR MODE ...   answers the AuthnRequest of DIR/requete.txt
#                              (the SAMLRequest value, HTTP-Redirect encoding)
#                              for the service provider of DIR/sp_md.xml
#                              (our metadata), and writes the Response in
#                              Base64 to DIR/reponse.txt; prints "ok".
# MODE: "signe" (the assertion signed), "chiffre" (the assertion encrypted
# for the certificate our metadata publish, issued by the authority of
# DIR/ca.pem, the Response signed); then any
# of "demande=ID" (another InResponseTo), "audience=URI" (for another
# service provider, known to the provider), "destinataire=URL" (posted to
# another address).
import base64
import functools
import os
import subprocess
import sys
import textwrap

try:
    import saml2.entity
    from saml2 import BINDING_HTTP_POST, BINDING_HTTP_REDIRECT, sigver
    from saml2.config import IdPConfig, SPConfig
    from saml2.metadata import entity_descriptor
    from saml2.saml import NAMEID_FORMAT_PERSISTENT, NameID
    from saml2.server import Server
except ImportError as e:
    sys.exit("missing Python module (%s): install python3-pysaml2" % e)

XMLSEC = "/usr/bin/xmlsec1"
if not os.path.exists(XMLSEC):
    sys.exit("xmlsec1 is missing: install the Debian package xmlsec1")

D = sys.argv[1]
IDP = "https://idp.exemple/idp"
SSO = "https://idp.exemple/sso?origine=essai"
AUTRE_SP = "https://autre.exemple/sp"
ENC = "http://www.w3.org/2001/04/xmlenc#"


def chemin(nom):
    return os.path.join(D, nom)


def fournisseur():
    metadata = [chemin("sp_md.xml")] if os.path.exists(chemin("sp_md.xml")) else []
    if os.path.exists(chemin("autre_sp_md.xml")):
        metadata.append(chemin("autre_sp_md.xml"))
    return Server(config=IdPConfig().load({
        "entityid": IDP, "key_file": chemin("idp.key"), "cert_file": chemin("idp.pem"),
        "xmlsec_binary": XMLSEC,
        "service": {"idp": {
            "endpoints": {"single_sign_on_service": [(SSO, BINDING_HTTP_REDIRECT)]},
            "policy": {"default": {"lifetime": {"minutes": 15}, "attribute_restrictions": None,
                                   "name_form": "urn:oasis:names:tc:SAML:2.0:attrname-format:uri"}}}},
        "metadata": {"local": metadata},
    }))


if len(sys.argv) == 2:
    r = subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", chemin("idp.key"),
                        "-out", chemin("idp.pem"), "-days", "3", "-subj", "/CN=idp"], capture_output=True)
    if r.returncode != 0:
        sys.exit("openssl failed: " + r.stderr.decode(errors="replace"))
    with open(chemin("idp_md.xml"), "w") as f:
        f.write(str(entity_descriptor(fournisseur().config)))
    # Another service provider the provider knows, to answer for.
    autre = SPConfig().load({"entityid": AUTRE_SP, "service": {"sp": {"endpoints": {
        "assertion_consumer_service": [("https://autre.exemple/acs", BINDING_HTTP_POST)]}}}})
    with open(chemin("autre_sp_md.xml"), "w") as f:
        f.write(str(entity_descriptor(autre)))
    print("ok")
    sys.exit(0)

mode = sys.argv[2]
options = dict(a.split("=", 1) for a in sys.argv[3:])
serveur = fournisseur()
requete = serveur.parse_authn_request(open(chemin("requete.txt")).read().strip(), BINDING_HTTP_REDIRECT)
message = requete.message
sp = options.get("audience", message.issuer.text)
arguments = {
    "sign_alg": "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256",
    "digest_alg": "http://www.w3.org/2001/04/xmlenc#sha256",
}
if mode == "chiffre":
    # AES-256-CBC for the data in place of pysaml2's triple DES default.
    saml2.entity.pre_encryption_part = functools.partial(sigver.pre_encryption_part, msg_enc=ENC + "aes256-cbc")
    chiffrer = serveur.sec.encrypt_assertion
    serveur.sec.encrypt_assertion = lambda st, k, tpl, key_type=None, node_xpath=None, node_id=None: \
        chiffrer(st, k, tpl, key_type="aes-256", node_xpath=node_xpath)
    # The certificate our metadata publish for encryption.
    certificats = serveur.metadata.certs(message.issuer.text, "spsso", "encryption")
    if not certificats:
        sys.exit("our metadata publish no encryption certificate")
    corps = "".join(certificats[0].split())
    pem = "-----BEGIN CERTIFICATE-----\n%s\n-----END CERTIFICATE-----\n" % "\n".join(textwrap.wrap(corps, 64))
    arguments.update(sign_response=True, sign_assertion=False, encrypt_assertion=True, encrypt_cert_assertion=pem)
    # Our certificate comes from the test authority (DIR/ca.pem), which
    # xmlsec1 is told to trust.
    executer = sigver.CryptoBackendXmlSec1._run_xmlsec
    sigver.CryptoBackendXmlSec1._run_xmlsec = lambda soi, com, extra: executer(
        soi, com[:2] + ["--trusted-pem", chemin("ca.pem")] + com[2:] if "--encrypt" in com else com, extra)
else:
    arguments.update(sign_response=False, sign_assertion=True)
reponse = serveur.create_authn_response(
    {"uid": ["alice"], "mail": ["alice@exemple.fr"]}, options.get("demande", message.id),
    options.get("destinataire", message.assertion_consumer_service_url), sp,
    name_id=NameID(format=NAMEID_FORMAT_PERSISTENT, text="alice-nid"), **arguments)
with open(chemin("reponse.txt"), "w") as f:
    f.write(base64.b64encode(str(reponse).encode()).decode())
print("ok")
