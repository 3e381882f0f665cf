#!/usr/bin/python3
# Builds, in the folder given, an identity provider's SAML 2.0 metadata as
# pysaml2 publishes them: its signing certificate, its single sign-on
# addresses (redirect and POST) and the attributes it offers.  Prints "ok"
# when everything was written.
import os
import subprocess
import sys

try:
    from saml2 import BINDING_HTTP_POST, BINDING_HTTP_REDIRECT
    from saml2.config import IdPConfig
    from saml2.metadata import entity_descriptor
    from saml2.saml import Attribute
except ImportError as e:
    sys.exit("missing Python module (%s): install python3-pysaml2" % e)

D = sys.argv[1]
IDP = "https://idp.exemple/idp"
URI = "urn:oasis:names:tc:SAML:2.0:attrname-format:uri"


def chemin(nom):
    return os.path.join(D, nom)


def executer(*args):
    r = subprocess.run(args, capture_output=True)
    if r.returncode != 0:
        sys.exit("%s failed: %s" % (" ".join(args), r.stderr.decode(errors="replace")))


executer("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", chemin("idp.key"),
         "-out", chemin("idp.pem"), "-days", "3", "-subj", "/CN=idp")
executer("openssl", "x509", "-in", chemin("idp.pem"), "-outform", "DER", "-out", chemin("idp.der"))

conf = IdPConfig().load({
    "entityid": IDP, "key_file": chemin("idp.key"), "cert_file": chemin("idp.pem"),
    "service": {"idp": {"endpoints": {"single_sign_on_service": [
        ("https://idp.exemple/sso/post", BINDING_HTTP_POST),
        ("https://idp.exemple/sso/redirect", BINDING_HTTP_REDIRECT)]}}},
})
descripteur = entity_descriptor(conf)
# The attributes the provider releases, in the order it lists them.
descripteur.idpsso_descriptor.attribute = [
    Attribute(name="urn:oid:0.9.2342.19200300.100.1.1", friendly_name="uid", name_format=URI),
    Attribute(name="urn:oid:0.9.2342.19200300.100.1.3", friendly_name="mail", name_format=URI),
    Attribute(name="urn:oid:2.16.840.1.113730.3.1.241", friendly_name="displayName", name_format=URI),
    Attribute(name="urn:oid:1.3.6.1.4.1.5923.1.1.1.7", friendly_name="Groupes", name_format=URI),
]
with open(chemin("idp_md.xml"), "w", encoding="utf-8") as f:
    f.write(str(descripteur))
print("ok")
