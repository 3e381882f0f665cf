"""A real SOAP client against the administration services of a test site:
reads each WSDL, checks its actions and addresses, and calls a few
operations.  usage: zeep_services.py PORT SESSION WSDL-NAME..."""
import datetime
import sys

import requests
import zeep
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

try:
    client("ActivationFonctionnalite", False).service.SetActivation("autre", True)
    print("anonyme accepte", flush=True)
except Fault as f:
    print("anonyme faute", f.message, flush=True)
print("FIN", flush=True)
