"""A real SOAP client against the administration services of a test site:
reads each WSDL, checks its actions and addresses, and calls a few
operations.  usage: zeep_services.py PORT SESSION WSDL-NAME..."""
import datetime
import sys

import requests
import zeep
from lxml import etree
from zeep.exceptions import Fault
from zeep.transports import Transport

port, session, noms = sys.argv[1], sys.argv[2], sys.argv[3:]
base = "http://127.0.0.1:%s" % port
statuts = []


def client(nom, avec_session=True):
    s = requests.Session()
    s.hooks["response"].append(lambda r, *a, **k: statuts.append(r.status_code))
    if avec_session:
        s.headers["X-IdSessionAdministrateur"] = session
    return zeep.Client("%s/%s.wsdl" % (base, nom), transport=Transport(session=s))


for nom in noms:
    c = client(nom)
    erreurs = []
    for service in c.wsdl.services.values():
        for p in service.ports.values():
            n = p.name[len("Port"):]
            if p.binding_options["address"] != "%s/%s" % (base, n):
                erreurs.append("adresse " + p.binding_options["address"])
            for op in p.binding._operations.values():
                if op.soapaction != "urn:SvcAdminRoduruziva-Port%s#%s" % (n, op.name):
                    erreurs.append("action " + op.soapaction)
    print("wsdl %s %s" % (nom, "ok" if not erreurs else " ".join(erreurs)), flush=True)

# Every operation but the server's stop, called with values zeep builds
# from the schema: none is refused as the caller's fault.
XSD = "{http://www.w3.org/2001/XMLSchema}"
SIMPLES = {"string": "x", "boolean": False, "int": 0, "unsignedInt": 0, "unsignedShort": 0, "double": 0.0,
           "dateTime": datetime.datetime(2000, 1, 1), "date": datetime.date(2000, 1, 1), "base64Binary": b""}
enumerations = {}
for t in etree.fromstring(requests.get("%s/AdminRoduruziva.wsdl" % base).content).iter(XSD + "simpleType"):
    enumerations[t.get("name")] = t.find(XSD + "restriction/" + XSD + "enumeration").get("value")


def exemple(element):
    if element.max_occurs == "unbounded":
        return []
    t = element.type
    if isinstance(t, zeep.xsd.ComplexType):
        return t(**{n: exemple(e) for n, e in t.elements})
    nom = t.qname.localname
    return enumerations[nom] if nom in enumerations else SIMPLES[nom]


appels, refus = 0, []
for nom in noms:
    if nom == "AdminRoduruziva":
        continue
    c = client(nom)
    for op in c.service._binding._operations.values():
        if op.name == "ArreterServeur":
            continue
        appels += 1
        try:
            getattr(c.service, op.name)(**{n: exemple(e) for n, e in op.input.body.type.elements})
        except Fault as f:
            if "Sender" in (f.code or "") or "Client" in (f.code or ""):
                refus.append("%s.%s: %s" % (nom, op.name, f.message))
print("appels %d refus %s" % (appels, "; ".join(refus) or "aucun"), flush=True)

v = client("APropos").service.GetInfosVersion()
print("version", v.NoVersion, v.NoSousVersion, v.NoRelease, v.NoSousRelease, flush=True)

a = client("ActivationFonctionnalite")
a.service.SetActivation("essai", True)
print("activation", a.service.GetActivation("essai"), flush=True)

u = client("UrlTelechargement", False)
print("preconfigure", u.service.GetURLInstallClientPreConfigure("GP_VN"), flush=True)
print("preconfigure-belvane", u.service.GetURLInstallClientPreConfigure("GP_BELVANE") or "", flush=True)

client("ParametresMiseAJourAutomatique").service.AffecterHeureFixeParDatetime(
    datetime.datetime(1899, 12, 30, 13, 30, 40))
print("heure ok", flush=True)

try:
    client("GestionCertificats").service.AffecteEmpreinteSha1CertificatSignature("ABC")
    print("empreinte acceptee", flush=True)
except Fault as f:
    print("empreinte faute", statuts[-1], f.message, flush=True)

p = client("GestionProfilsUtilisateurs")
p.service.FusionnerFichierProfils("autre.profils")
print("profils ok", flush=True)
try:
    p.service.FusionnerFichierProfils("../Ruvuvere.profils")
    print("profils-chemin accepte", flush=True)
except Fault as f:
    print("profils-chemin faute", statuts[-1], f.message, flush=True)

try:
    client("ActivationFonctionnalite", False).service.SetActivation("autre", True)
    print("anonyme accepte", flush=True)
except Fault as f:
    print("anonyme faute", f.message, flush=True)

s = client("ParametresSecurite")
s.service.SetBlocsIpBlackListage({"item": [{"BlocIp": "10.0.0.128/25", "Genre": "GSCS_AdresseRelais"},
                                           {"BlocIp": "10.0.0.0/25", "Genre": "GSCS_AdresseRelais"}]})
print("securite", " ".join("%s:%s" % (b.BlocIp, b.Genre)
                           for b in s.service.GetParametres().BlocsIpBlackListage.item), flush=True)
try:
    s.service.AjouterBlocIpBlackListage("192.168.0.0/33", "GSCS_AdresseRelais")
    print("bloc accepte", flush=True)
except Fault as f:
    print("bloc faute", f.message, flush=True)

m = client("ParametresMessagerie")
champs = dict(NomServeur="smtp.exemple.fr", PortTcpServeur=2525, NomExpediteur="Vie scolaire",
              AdresseExpediteur="vie@exemple.fr", AdresseReponse="rep@exemple.fr", ConserverUneCopie=False,
              AdresseDesCopies="copies@exemple.fr",
              TousEnCopieCachee=True, AvecAuthentification=True, Identifiant="jean", MotDePasse="secret-2",
              TLSImplicite=False, SansChiffrement=False, AccepterAnciennesVersionsTLS=False, TimeOut=20000)
m.service.SetParametresMessagerie(champs)
lu = m.service.GetParametresMessagerie()
print("messagerie", " ".join(k for k in champs if getattr(lu, k) != champs[k]) or "identique", flush=True)
print("FIN", flush=True)
