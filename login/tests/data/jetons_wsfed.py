#!/usr/bin/python3
# Builds, in the folder given, what the WS-Federation login tests read: the
# provider's signing key and certificate, its federation metadata, our
# encryption key, and token responses (RSTR) whose SAML 1.1 assertion is
# signed by the xmlsec1 command: for our realm, encrypted for us with a
# SecurityTokenReference, and the variants a relying party must refuse.
# Prints "ok" when everything was written.
import base64
import datetime
import os
import subprocess
import sys

try:
    from lxml import etree
    from cryptography import x509
except ImportError as e:
    sys.exit("missing Python module (%s): install python3-lxml and python3-cryptography" % e)

XMLSEC = "/usr/bin/xmlsec1"
if not os.path.exists(XMLSEC):
    sys.exit("xmlsec1 is missing: install the Debian package xmlsec1")

D = sys.argv[1]
IDP = "http://adfs.exemple/adfs/services/trust"
REALM = "urn:quorlin:controleur"
UID = "http://schemas.xmlsoap.org/ws/2005/05/identity/claims"
DS = "http://www.w3.org/2000/09/xmldsig#"
ENC = "http://www.w3.org/2001/04/xmlenc#"
WSSE = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd"


def chemin(nom):
    return os.path.join(D, nom)


def executer(*args):
    r = subprocess.run(args, capture_output=True)
    if r.returncode != 0:
        sys.exit("%s failed: %s" % (" ".join(args), r.stderr.decode(errors="replace")))
    return r.stdout


def ecrire(nom, texte):
    with open(chemin(nom), "wb") as f:
        f.write(texte if isinstance(texte, bytes) else texte.encode("utf-8"))


def cle(nom, *extensions):
    args = ["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", chemin(nom + ".key"),
            "-out", chemin(nom + ".pem"), "-days", "3", "-subj", "/CN=" + nom,
            "-addext", "keyUsage=digitalSignature,keyEncipherment"]
    for e in extensions:
        args += ["-addext", e]
    executer(*args)
    executer("openssl", "x509", "-in", chemin(nom + ".pem"), "-outform", "DER", "-out", chemin(nom + ".der"))


cle("adfs")
# Ours: the TLS certificate of the delegations for "localhost", which the
# provider also encrypts tokens for.
cle("sp", "subjectAltName=DNS:localhost,IP:127.0.0.1", "extendedKeyUsage=serverAuth")
executer("openssl", "pkcs12", "-export", "-inkey", chemin("sp.key"), "-in", chemin("sp.pem"), "-passout", "pass:x",
         "-out", chemin("sp.p12"))
der = open(chemin("adfs.der"), "rb").read()
ecrire("federationmetadata.xml",
       '<EntityDescriptor xmlns="urn:oasis:names:tc:SAML:2.0:metadata" entityID="%s">'
       '<RoleDescriptor xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
       'xmlns:fed="http://docs.oasis-open.org/wsfed/federation/200706" xsi:type="fed:SecurityTokenServiceType" '
       'protocolSupportEnumeration="http://docs.oasis-open.org/wsfed/federation/200706">'
       '<KeyDescriptor use="signing"><KeyInfo xmlns="%s"><X509Data><X509Certificate>%s</X509Certificate>'
       '</X509Data></KeyInfo></KeyDescriptor><fed:ClaimTypesOffered>'
       '<auth:ClaimType xmlns:auth="http://docs.oasis-open.org/wsfed/authorization/200706" Uri="%s/upn">'
       '<auth:DisplayName>UPN</auth:DisplayName><auth:Description>UPN</auth:Description></auth:ClaimType>'
       '</fed:ClaimTypesOffered><fed:PassiveRequestorEndpoint>'
       '<EndpointReference xmlns="http://www.w3.org/2005/08/addressing">'
       '<Address>https://adfs.exemple/adfs/ls/</Address></EndpointReference></fed:PassiveRequestorEndpoint>'
       '</RoleDescriptor></EntityDescriptor>' % (IDP, DS, base64.b64encode(der).decode(), UID))

maintenant = datetime.datetime.utcnow().replace(microsecond=0)
Z = lambda t: t.isoformat() + "Z"  # noqa: E731


def assertion(ident, utilisateur="jdupont", audience=REALM, debut=-1, fin=60):
    texte = (
        '<saml:Assertion xmlns:saml="urn:oasis:names:tc:SAML:1.0:assertion" MajorVersion="1" MinorVersion="1" '
        'AssertionID="%s" Issuer="%s" IssueInstant="%s">'
        '<saml:Conditions NotBefore="%s" NotOnOrAfter="%s"><saml:AudienceRestrictionCondition>'
        '<saml:Audience>%s</saml:Audience></saml:AudienceRestrictionCondition></saml:Conditions>'
        '<saml:AttributeStatement><saml:Subject><saml:NameIdentifier>%s</saml:NameIdentifier>'
        '<saml:SubjectConfirmation><saml:ConfirmationMethod>urn:oasis:names:tc:SAML:1.0:cm:bearer'
        '</saml:ConfirmationMethod></saml:SubjectConfirmation></saml:Subject>'
        '<saml:Attribute AttributeName="upn" AttributeNamespace="%s"><saml:AttributeValue>%s</saml:AttributeValue>'
        '</saml:Attribute></saml:AttributeStatement>'
        '<ds:Signature xmlns:ds="%s"><ds:SignedInfo>'
        '<ds:CanonicalizationMethod Algorithm="http://www.w3.org/2001/10/xml-exc-c14n#"/>'
        '<ds:SignatureMethod Algorithm="http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"/>'
        '<ds:Reference URI="#%s"><ds:Transforms>'
        '<ds:Transform Algorithm="http://www.w3.org/2000/09/xmldsig#enveloped-signature"/>'
        '<ds:Transform Algorithm="http://www.w3.org/2001/10/xml-exc-c14n#"/></ds:Transforms>'
        '<ds:DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"/><ds:DigestValue/></ds:Reference>'
        '</ds:SignedInfo><ds:SignatureValue/><ds:KeyInfo><ds:X509Data><ds:X509Certificate/></ds:X509Data>'
        '</ds:KeyInfo></ds:Signature></saml:Assertion>') % (
            ident, IDP, Z(maintenant), Z(maintenant + datetime.timedelta(minutes=debut)),
            Z(maintenant + datetime.timedelta(minutes=fin)), audience, utilisateur, UID, utilisateur, DS, ident)
    ecrire("_tmpl.xml", texte)
    executer(XMLSEC, "--sign", "--id-attr:AssertionID", "urn:oasis:names:tc:SAML:1.0:assertion:Assertion",
             "--privkey-pem", chemin("adfs.key") + "," + chemin("adfs.pem"), "--output", chemin("_signe.xml"),
             chemin("_tmpl.xml"))
    return etree.tostring(etree.fromstring(open(chemin("_signe.xml"), "rb").read())).decode()


def rstr(jeton, portee=REALM):
    applique = ('<wsp:AppliesTo xmlns:wsp="http://schemas.xmlsoap.org/ws/2004/09/policy">'
                '<wsa:EndpointReference xmlns:wsa="http://www.w3.org/2005/08/addressing">'
                '<wsa:Address>%s</wsa:Address></wsa:EndpointReference></wsp:AppliesTo>' % portee) if portee else ""
    return ('<t:RequestSecurityTokenResponse xmlns:t="http://schemas.xmlsoap.org/ws/2005/02/trust"><t:Lifetime/>'
            '%s<t:RequestedSecurityToken>%s</t:RequestedSecurityToken></t:RequestSecurityTokenResponse>') % (
                applique, jeton)


def chiffrer(texte):
    c = x509.load_pem_x509_certificate(open(chemin("sp.pem"), "rb").read())
    gabarit = (
        '<e:EncryptedData xmlns:e="%s" xmlns:ds="%s" Type="%sElement"><e:EncryptionMethod Algorithm="%saes256-cbc"/>'
        '<ds:KeyInfo><e:EncryptedKey><e:EncryptionMethod Algorithm="%srsa-oaep-mgf1p"/><ds:KeyInfo>'
        '<o:SecurityTokenReference xmlns:o="%s"><ds:X509Data><ds:X509IssuerSerial>'
        '<ds:X509IssuerName>%s</ds:X509IssuerName><ds:X509SerialNumber>%s</ds:X509SerialNumber>'
        '</ds:X509IssuerSerial></ds:X509Data></o:SecurityTokenReference></ds:KeyInfo>'
        '<e:CipherData><e:CipherValue/></e:CipherData></e:EncryptedKey></ds:KeyInfo>'
        '<e:CipherData><e:CipherValue/></e:CipherData></e:EncryptedData>') % (
            ENC, DS, ENC, ENC, ENC, WSSE, c.issuer.rfc4514_string(), c.serial_number)
    ecrire("_donnees.xml", texte)
    ecrire("_gabarit.xml", gabarit)
    return executer(XMLSEC, "--encrypt", "--pubkey-cert-pem", chemin("sp.pem"), "--session-key", "aes-256",
                    "--xml-data", chemin("_donnees.xml"), "--node-xpath", "//*[local-name()='Assertion']",
                    chemin("_gabarit.xml"))


ecrire("signe.xml", rstr(assertion("_a-signe")))
ecrire("signe_bis.xml", rstr(assertion("_a-signe-bis")))
ecrire("sans_portee.xml", rstr(assertion("_a-sans-portee"), portee=None))
ecrire("chiffre.xml", chiffrer(rstr(assertion("_a-chiffre"))))
ecrire("inconnu.xml", rstr(assertion("_a-inconnu", utilisateur="personne")))
ecrire("autre_portee.xml", rstr(assertion("_a-autre-portee"), portee="urn:autre:service"))
ecrire("autre_audience.xml", rstr(assertion("_a-autre-audience", audience="urn:autre:service")))
ecrire("expire.xml", rstr(assertion("_a-expire", debut=-120, fin=-60)))
altere = rstr(assertion("_a-altere")).replace(">jdupont<", ">mallory<")
ecrire("altere.xml", altere)
for f in ("_tmpl.xml", "_signe.xml", "_donnees.xml", "_gabarit.xml"):
    os.remove(chemin(f))
print("ok")
