"""A real SOAP client against the outbox base's administration service of a
test site: reads its WSDL, checks its actions and address, and calls it.
usage: zeep_base_bbee.py PORT SESSION"""
import sys

import requests
import zeep
from zeep.exceptions import Fault
from zeep.transports import Transport

port, session = sys.argv[1], sys.argv[2]
base = "http://127.0.0.1:%s" % port


def client(avec_session=True):
    s = requests.Session()
    if avec_session:
        s.headers["X-IdSessionAdministrateur"] = session
    return zeep.Client("%s/BaseBBEE.wsdl" % base, transport=Transport(session=s))


c = client()
erreurs = []
for service in c.wsdl.services.values():
    for p in service.ports.values():
        if p.binding_options["address"] != base + "/BaseBBEE":
            erreurs.append("adresse " + p.binding_options["address"])
        for op in p.binding._operations.values():
            if op.soapaction != "urn:SvcAdminRoduruziva-PortBaseBBEE#" + op.name:
                erreurs.append("action " + op.soapaction)
        print("operations", len(p.binding._operations), flush=True)
print("wsdl", "ok" if not erreurs else " ".join(erreurs), flush=True)

print("chargee", c.service.LaBaseEstChargee(), flush=True)
print("etat", c.service.GetEtatPersistanceBaseBBEE(), flush=True)
c.service.ConfigurerCompactage(APeriode=6, ADecalage=30)
c.service.VerifierEmpreintesBaseBBEE()
print("empreintes ok", flush=True)
print("statistiques", "<NombreEmails>0</NombreEmails>" in c.service.GetStatistiquesBaseBBEE(), flush=True)
for appel in (lambda: c.service.SetCheminSauvegardeMonoFichier(AChemin=""),
              lambda: client(False).service.LaBaseEstChargee()):
    try:
        appel()
        print("acceptee", flush=True)
    except Fault as f:
        print("faute", f.message, flush=True)
print("FIN", flush=True)
