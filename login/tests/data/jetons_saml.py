#!/usr/bin/python3
# Builds, in the folder given, the identity-provider answers the SAML and
# WS-Federation token tests read: keys and certificates, SAML 2.0 Responses
# made by pysaml2 acting as the identity provider (signed, encrypted), a
# WS-Federation token response whose SAML 1.1 assertion is signed by the
# xmlsec1 command, and the tampered variants (signature wrapping and the
# rest) derived from them with lxml.  Prints "ok" when everything was written.
import base64
import copy
import datetime
import functools
import os
import subprocess
import sys

try:
    from lxml import etree
    import saml2.entity
    from saml2 import BINDING_HTTP_POST, sigver
    from saml2.config import IdPConfig, SPConfig
    from saml2.metadata import entity_descriptor
    from saml2.saml import NAMEID_FORMAT_PERSISTENT, NameID
    from saml2.server import Server
    from cryptography import x509
except ImportError as e:
    sys.exit("missing Python module (%s): install python3-pysaml2 and python3-lxml" % e)

XMLSEC = "/usr/bin/xmlsec1"
if not os.path.exists(XMLSEC):
    sys.exit("xmlsec1 is missing: install the Debian package xmlsec1")

D = sys.argv[1]
IDP = "https://idp.exemple/idp"
SP = "https://sp.exemple/metadata"
ACS = "https://sp.exemple/acs"
DEMANDE = "id-demande-1"
NS = {
    "p": "urn:oasis:names:tc:SAML:2.0:protocol",
    "a": "urn:oasis:names:tc:SAML:2.0:assertion",
    "s1": "urn:oasis:names:tc:SAML:1.0:assertion",
    "ds": "http://www.w3.org/2000/09/xmldsig#",
    "e": "http://www.w3.org/2001/04/xmlenc#",
    "t": "http://schemas.xmlsoap.org/ws/2005/02/trust",
    "o": "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd",
}
DS = "{%s}" % NS["ds"]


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


def cle(nom, genre="rsa"):
    if genre == "rsa":
        # Key encipherment: the machine store only gives such a certificate
        # to decrypt.
        executer("openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", chemin(nom + ".key"),
                 "-out", chemin(nom + ".pem"), "-days", "3", "-subj", "/CN=" + nom,
                 "-addext", "keyUsage=digitalSignature,keyEncipherment")
    else:
        executer("openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                 "-keyout", chemin(nom + ".key"), "-out", chemin(nom + ".pem"), "-days", "3", "-subj", "/CN=" + nom)
    executer("openssl", "x509", "-in", chemin(nom + ".pem"), "-outform", "DER", "-out", chemin(nom + ".der"))


for n in ("idp", "idp2", "sp"):
    cle(n)
cle("idp_ec", "ec")

# --- pysaml2 as the identity provider ------------------------------------------
sp_conf = SPConfig().load({
    "entityid": SP, "key_file": chemin("sp.key"), "cert_file": chemin("sp.pem"),
    "encryption_keypairs": [{"key_file": chemin("sp.key"), "cert_file": chemin("sp.pem")}],
    "service": {"sp": {"endpoints": {"assertion_consumer_service": [(ACS, BINDING_HTTP_POST)]}}},
})
ecrire("sp_md.xml", str(entity_descriptor(sp_conf)))


def fournisseur(nom_cle):
    return Server(config=IdPConfig().load({
        "entityid": IDP, "key_file": chemin(nom_cle + ".key"), "cert_file": chemin(nom_cle + ".pem"),
        "xmlsec_binary": XMLSEC,
        "service": {"idp": {
            "endpoints": {"single_sign_on_service": [("https://idp.exemple/sso", BINDING_HTTP_POST)]},
            "policy": {"default": {"lifetime": {"minutes": 15}, "attribute_restrictions": None,
                                   "name_form": "urn:oasis:names:tc:SAML:2.0:attrname-format:uri"}}}},
        "metadata": {"local": [chemin("sp_md.xml")]},
    }))


IDENTITE = {"uid": ["alice"], "mail": ["alice@exemple.fr", "a.martin@exemple.fr"]}


def reponse(serveur=None, aes=False, identite=None, **options):
    serveur = serveur or fournisseur("idp")
    if aes:
        # AES-256-CBC for the data in place of pysaml2's triple DES default.
        saml2.entity.pre_encryption_part = functools.partial(sigver.pre_encryption_part,
                                                             msg_enc=NS["e"][:-1] + "#aes256-cbc")
        chiffrer = serveur.sec.encrypt_assertion
        serveur.sec.encrypt_assertion = lambda st, k, tpl, key_type=None, node_xpath=None, node_id=None: \
            chiffrer(st, k, tpl, key_type="aes-256", node_xpath=node_xpath)
    options.setdefault("sign_alg", "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256")
    options.setdefault("digest_alg", "http://www.w3.org/2001/04/xmlenc#sha256")
    r = serveur.create_authn_response(identite or IDENTITE, DEMANDE, ACS, SP,
                                      name_id=NameID(format=NAMEID_FORMAT_PERSISTENT, text="alice-nid"), **options)
    saml2.entity.pre_encryption_part = sigver.pre_encryption_part
    return str(r)


base = reponse(sign_response=False, sign_assertion=True)
ecrire("r_assertion.xml", base)
ecrire("r_reponse.xml", reponse(sign_response=True, sign_assertion=False))
ecrire("r_deux.xml", reponse(sign_response=True, sign_assertion=True))
ecrire("r_chiffre.xml", reponse(sign_response=False, sign_assertion=True, encrypt_assertion=True, aes=True,
                                encrypt_cert_assertion=open(chemin("sp.pem")).read()))
ecrire("r_chiffre_reponse.xml", reponse(sign_response=True, sign_assertion=False, encrypt_assertion=True, aes=True,
                                        encrypt_cert_assertion=open(chemin("sp.pem")).read()))
ecrire("r_sha1.xml", reponse(sign_response=False, sign_assertion=True,
                             sign_alg="http://www.w3.org/2000/09/xmldsig#rsa-sha1",
                             digest_alg="http://www.w3.org/2000/09/xmldsig#sha1"))
# About 10 KiB, signed on the Response, for the benchmark.
ecrire("r_10k.xml", reponse(sign_response=True, sign_assertion=False,
                            identite={"uid": ["alice"], "mail": ["alice.%02d@exemple.fr" % i for i in range(52)]}))
ecrire("r_autre_cle.xml", reponse(fournisseur("idp2"), sign_response=False, sign_assertion=True))


# --- the xmlsec1 command: signing and encrypting by templates --------------------
def signer(texte, attribut_id, element, cle_nom, hmac=False):
    ecrire("_tmpl.xml", texte)
    args = [XMLSEC, "--sign", "--id-attr:" + attribut_id, element, "--output", chemin("_signe.xml")]
    if hmac:
        ecrire("_hmac.bin", b"secret-partage-de-test-1234567890")
        args += ["--hmackey", chemin("_hmac.bin")]
    else:
        args += ["--privkey-pem", chemin(cle_nom + ".key") + "," + chemin(cle_nom + ".pem")]
    executer(*args, chemin("_tmpl.xml"))
    return open(chemin("_signe.xml"), "rb").read()


def gabarit_signature(uri, methode="http://www.w3.org/2001/04/xmldsig-more#rsa-sha256", transformations=None):
    transformations = transformations or ['<ds:Transform Algorithm="%senveloped-signature"/>' % NS["ds"],
                                          '<ds:Transform Algorithm="http://www.w3.org/2001/10/xml-exc-c14n#"/>']
    return ('<ds:Signature xmlns:ds="%s"><ds:SignedInfo>'
            '<ds:CanonicalizationMethod Algorithm="http://www.w3.org/2001/10/xml-exc-c14n#"/>'
            '<ds:SignatureMethod Algorithm="%s"/><ds:Reference URI="%s"><ds:Transforms>%s</ds:Transforms>'
            '<ds:DigestMethod Algorithm="http://www.w3.org/2001/04/xmlenc#sha256"/><ds:DigestValue/></ds:Reference>'
            '</ds:SignedInfo><ds:SignatureValue/><ds:KeyInfo><ds:X509Data><ds:X509Certificate/></ds:X509Data>'
            '</ds:KeyInfo></ds:Signature>') % (NS["ds"], methode, uri, "".join(transformations))


def issuer_serial(nom):
    c = x509.load_pem_x509_certificate(open(chemin(nom + ".pem"), "rb").read())
    return c.issuer.rfc4514_string(), str(c.serial_number)


def gabarit_chiffrement(cle_algo, donnees_algo, reference_jeton):
    emetteur, serie = issuer_serial("sp")
    x509data = ('<ds:X509Data><ds:X509IssuerSerial><ds:X509IssuerName>%s</ds:X509IssuerName>'
                '<ds:X509SerialNumber>%s</ds:X509SerialNumber></ds:X509IssuerSerial></ds:X509Data>') % (emetteur, serie)
    if reference_jeton:
        x509data = '<o:SecurityTokenReference xmlns:o="%s">%s</o:SecurityTokenReference>' % (NS["o"], x509data)
    return ('<e:EncryptedData xmlns:e="%s" xmlns:ds="%s" Type="%sElement"><e:EncryptionMethod Algorithm="%s%s"/>'
            '<ds:KeyInfo><e:EncryptedKey><e:EncryptionMethod Algorithm="%s%s"/><ds:KeyInfo>%s</ds:KeyInfo>'
            '<e:CipherData><e:CipherValue/></e:CipherData></e:EncryptedKey></ds:KeyInfo>'
            '<e:CipherData><e:CipherValue/></e:CipherData></e:EncryptedData>') % (
                NS["e"], NS["ds"], NS["e"], NS["e"], donnees_algo, NS["e"], cle_algo, x509data)


def chiffrer(donnees, chemin_noeud, gabarit, session):
    ecrire("_donnees.xml", donnees)
    ecrire("_gabarit.xml", gabarit)
    return executer(XMLSEC, "--encrypt", "--pubkey-cert-pem", chemin("sp.pem"), "--session-key", session,
                    "--xml-data", chemin("_donnees.xml"), "--node-xpath", chemin_noeud, chemin("_gabarit.xml"))


# A SAML 2.0 Response encrypted by the xmlsec1 command: RSA PKCS#1 v1.5 for the
# key, triple DES for the assertion, the certificate named by issuer and serial.
arbre = etree.fromstring(base.encode())
assertion = arbre.find("a:Assertion", NS)
enveloppe = etree.SubElement(arbre, "{%s}EncryptedAssertion" % NS["a"])
arbre.replace(assertion, enveloppe)
enveloppe.append(assertion)
ecrire("r_chiffre_xmlsec.xml", chiffrer(etree.tostring(arbre),
                                        "/*[local-name()='Response']/*[local-name()='EncryptedAssertion']"
                                        "/*[local-name()='Assertion']",
                                        gabarit_chiffrement("rsa-1_5", "tripledes-cbc", False), "des-192"))

# --- WS-Federation: a SAML 1.1 assertion signed by the xmlsec1 command ----------
maintenant = datetime.datetime.utcnow().replace(microsecond=0)
Z = lambda t: t.isoformat() + "Z"  # noqa: E731


def assertion_saml1(id_assertion="_a1-saml1", signature=True, methode=None, transformations=None, cle_nom="idp"):
    texte = (
        '<saml:Assertion xmlns:saml="urn:oasis:names:tc:SAML:1.0:assertion" MajorVersion="1" MinorVersion="1" '
        'AssertionID="%s" Issuer="%s" IssueInstant="%s">'
        '<saml:Conditions NotBefore="%s" NotOnOrAfter="%s"><saml:AudienceRestrictionCondition>'
        '<saml:Audience>https://sp.exemple/</saml:Audience></saml:AudienceRestrictionCondition></saml:Conditions>'
        '<saml:AttributeStatement><saml:Subject><saml:NameIdentifier>bob</saml:NameIdentifier>'
        '<saml:SubjectConfirmation><saml:ConfirmationMethod>urn:oasis:names:tc:SAML:1.0:cm:bearer'
        '</saml:ConfirmationMethod></saml:SubjectConfirmation></saml:Subject>'
        '<saml:Attribute AttributeName="uid" AttributeNamespace="urn:x"><saml:AttributeValue>bob</saml:AttributeValue>'
        '</saml:Attribute>'
        '<saml:Attribute AttributeName="role" AttributeNamespace="urn:x/"><saml:AttributeValue>prof</saml:AttributeValue>'
        '<saml:AttributeValue>cpe</saml:AttributeValue><saml:AttributeValue>admin</saml:AttributeValue>'
        '</saml:Attribute>'
        '<saml:Attribute AttributeName="uid"><saml:AttributeValue>bob2</saml:AttributeValue></saml:Attribute>'
        '</saml:AttributeStatement>%s</saml:Assertion>') % (
            id_assertion, IDP, Z(maintenant), Z(maintenant - datetime.timedelta(minutes=1)),
            Z(maintenant + datetime.timedelta(minutes=60)),
            gabarit_signature("#" + id_assertion, methode or "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256",
                              transformations) if signature else "")
    if not signature:
        return texte.encode()
    signe = signer(texte, "AssertionID", "urn:oasis:names:tc:SAML:1.0:assertion:Assertion", cle_nom,
                   hmac=(methode or "").endswith("hmac-sha256"))
    return etree.tostring(etree.fromstring(signe))


def rstr(jeton):
    if isinstance(jeton, bytes):
        jeton = jeton.decode()
    return ('<t:RequestSecurityTokenResponse xmlns:t="%s"><t:Lifetime/>'
            '<wsp:AppliesTo xmlns:wsp="http://schemas.xmlsoap.org/ws/2004/09/policy">'
            '<wsa:EndpointReference xmlns:wsa="http://www.w3.org/2005/08/addressing">'
            '<wsa:Address>https://sp.exemple/</wsa:Address></wsa:EndpointReference></wsp:AppliesTo>'
            '<t:RequestedSecurityToken>%s</t:RequestedSecurityToken></t:RequestSecurityTokenResponse>') % (NS["t"], jeton)


a1 = assertion_saml1()
ecrire("wsfed.xml", rstr(a1))
ecrire("wsfed_chiffre.xml", chiffrer(rstr(a1).encode(), "//*[local-name()='Assertion']",
                                     gabarit_chiffrement("rsa-1_5", "tripledes-cbc", True), "des-192"))
ecrire("wsfed_ecdsa.xml", rstr(assertion_saml1(methode="http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha256",
                                               cle_nom="idp_ec")))


# Wrapped variants of the token: an evil assertion beside, around or inside the
# signed one.
def mechante(assertion, nouvel_id="_mechante", garder_signature=False, attribut_id="ID",
             nom_sujet="a:Subject/a:NameID"):
    m = copy.deepcopy(assertion)
    m.set(attribut_id, nouvel_id)
    m.find(nom_sujet, NS).text = "mallory"
    if not garder_signature:
        for s in m.findall("ds:Signature", NS):
            m.remove(s)
    return m


def mechante_saml1(signee, nouvel_id="_mechante", garder_signature=False):
    return mechante(signee, nouvel_id, garder_signature, "AssertionID", ".//s1:NameIdentifier")


def ecrire_rstr(nom, *jetons):
    ecrire(nom, rstr("".join(etree.tostring(j).decode() for j in jetons)))


s1 = etree.fromstring(a1)
ecrire_rstr("wsfed_xsw_avant.xml", mechante_saml1(s1), s1)           # evil first, signed one after
interne = mechante_saml1(s1)
interne.append(copy.deepcopy(s1))                                     # signed one inside the evil one
ecrire_rstr("wsfed_xsw_dedans.xml", interne)
deplacee = mechante_saml1(s1)
signature = copy.deepcopy(s1.find("ds:Signature", NS))
objet = etree.SubElement(signature, DS + "Object")
objet.append(mechante_saml1(s1, "_a1-saml1"))                         # signature moved, its ID inside Object
deplacee.append(signature)
ecrire_rstr("wsfed_xsw_signature.xml", deplacee)
meme_id = mechante_saml1(s1, "_a1-saml1")
meme_id.append(copy.deepcopy(s1.find("ds:Signature", NS)))
ecrire_rstr("wsfed_xsw_meme_id.xml", meme_id, copy.deepcopy(s1))      # same ID twice
ecrire("wsfed_non_signe.xml", rstr(assertion_saml1(signature=False)))


# --- SAML 2.0 refusals derived from the pysaml2 answers ---------------------------
def arbre_de(nom):
    return etree.fromstring(open(chemin(nom), "rb").read())


def sortie(nom, arbre_ou_texte):
    ecrire(nom, arbre_ou_texte if isinstance(arbre_ou_texte, (bytes, str)) else etree.tostring(arbre_ou_texte))


def sans_signature(element):
    c = copy.deepcopy(element)
    for s in c.findall("ds:Signature", NS):
        c.remove(s)
    return c


# XSW1: an evil Response carrying the signature, the signed Response (unsigned
# copy) inside that signature.  XSW2: the same copy before the signature.
r = arbre_de("r_reponse.xml")
for nom, dedans in (("xsw1", True), ("xsw2", False)):
    mauvaise = copy.deepcopy(r)
    mauvaise.set("ID", "_reponse-mechante")
    mauvaise.find("a:Assertion/a:Subject/a:NameID", NS).text = "mallory"
    sig = mauvaise.find("ds:Signature", NS)
    copie = sans_signature(r)
    if dedans:
        sig.append(copie)
    else:
        sig.addprevious(copie)
    sortie("r_%s.xml" % nom, mauvaise)

a = arbre_de("r_assertion.xml")
signee = a.find("a:Assertion", NS)
# XSW3: an evil assertion before the signed one.
x = copy.deepcopy(a)
x.find("a:Assertion", NS).addprevious(mechante(signee))
sortie("r_xsw3.xml", x)
# XSW4: the signed assertion inside the evil one.
x = copy.deepcopy(a)
m = mechante(signee)
m.append(copy.deepcopy(signee))
x.replace(x.find("a:Assertion", NS), m)
sortie("r_xsw4.xml", x)
# XSW5: the signature moves to the evil assertion; an unsigned copy of the
# signed one at the end of the Response.
x = copy.deepcopy(a)
m = mechante(signee, signee.get("ID"), garder_signature=True)
x.replace(x.find("a:Assertion", NS), m)
x.append(sans_signature(signee))
sortie("r_xsw5.xml", x)
# XSW6: the evil assertion carries the signature, which holds the original.
x = copy.deepcopy(a)
m = mechante(signee, garder_signature=True)
m.find("ds:Signature", NS).append(sans_signature(signee))
x.replace(x.find("a:Assertion", NS), m)
sortie("r_xsw6.xml", x)
# XSW7: the original in an Extensions element, the evil one signed in place.
x = copy.deepcopy(a)
ext = etree.Element("{%s}Extensions" % NS["p"])
ext.append(copy.deepcopy(signee))
x.find("a:Issuer", NS).addnext(ext)
x.replace(x.find("a:Assertion", NS), mechante(signee, signee.get("ID"), garder_signature=True))
sortie("r_xsw7.xml", x)
# XSW8: the original, unsigned, in an Object of the evil assertion's signature.
x = copy.deepcopy(a)
m = mechante(signee, signee.get("ID"), garder_signature=True)
obj = etree.SubElement(m.find("ds:Signature", NS), DS + "Object")
obj.append(sans_signature(signee))
x.replace(x.find("a:Assertion", NS), m)
sortie("r_xsw8.xml", x)

# A comment splitting the signed NameID (exclusive canonicalisation drops it:
# the signature still verifies).
texte = base.replace(">alice-nid<", ">alice<!-- x -->-nid<")
assert texte != base
sortie("r_commentaire.xml", texte)
# Two assertions, the second unsigned with an ID of its own.
x = copy.deepcopy(a)
x.append(mechante(signee, "_deuxieme"))
sortie("r_deux_assertions.xml", x)
# The assertion's ID given again to another element.
x = copy.deepcopy(a)
ext = etree.Element("{%s}Extensions" % NS["p"])
etree.SubElement(ext, "{urn:x}Leurre").set("ID", signee.get("ID"))
x.find("a:Issuer", NS).addnext(ext)
sortie("r_id_double.xml", x)
# Reference URIs: empty (whole document) and outside the document.
for nom, uri in (("r_uri_vide.xml", ""), ("r_uri_externe.xml", "https://evil.exemple/a.xml")):
    x = copy.deepcopy(a)
    x.find("a:Assertion/ds:Signature/ds:SignedInfo/ds:Reference", NS).set("URI", uri)
    sortie(nom, x)
# No signature at all.
x = copy.deepcopy(a)
x.replace(x.find("a:Assertion", NS), sans_signature(signee))
sortie("r_non_signe.xml", x)
# A value changed after signing.
sortie("r_digest.xml", base.replace(">alice@exemple.fr<", ">mallory@exemple.fr<"))
# A DOCTYPE before the root.
sortie("r_doctype.xml", '<!DOCTYPE r [<!ENTITY e "alice">]>' + base)

# Signatures the xmlsec1 command makes on the pysaml2 assertion: HMAC, XPath
# and XSLT transforms.
def resigner(nom, methode=None, transformations=None):
    x = copy.deepcopy(a)
    s = sans_signature(signee)
    issuer = s.find("a:Issuer", NS)
    issuer.addnext(etree.fromstring(gabarit_signature("#" + s.get("ID"),
                                                      methode or "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256",
                                                      transformations)))
    x.replace(x.find("a:Assertion", NS), s)
    sortie(nom, signer(etree.tostring(x), "ID", "urn:oasis:names:tc:SAML:2.0:assertion:Assertion", "idp",
                       hmac=(methode or "").endswith("hmac-sha256")))


resigner("r_hmac.xml", methode="http://www.w3.org/2001/04/xmldsig-more#hmac-sha256")
ENV = '<ds:Transform Algorithm="%senveloped-signature"/>' % NS["ds"]
resigner("r_xpath.xml", transformations=[
    ENV, '<ds:Transform Algorithm="http://www.w3.org/TR/1999/REC-xpath-19991116">'
         '<ds:XPath>not(ancestor-or-self::*[local-name()=\'Attribute\'])</ds:XPath></ds:Transform>'])
resigner("r_xslt.xml", transformations=[
    ENV, '<ds:Transform Algorithm="http://www.w3.org/TR/1999/REC-xslt-19991116">'
         '<xsl:stylesheet xmlns:xsl="http://www.w3.org/1999/XSL/Transform" version="1.0">'
         '<xsl:template match="/"><x/></xsl:template></xsl:stylesheet></ds:Transform>'])
resigner("r_resigne.xml")

for f in os.listdir(D):
    if f.startswith("_"):
        os.remove(chemin(f))
print("ok")
