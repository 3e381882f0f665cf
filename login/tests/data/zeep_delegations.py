"""A real SOAP client against the delegation services of a test site: reads
their WSDL documents, creates CAS sets, gives the login modes and spaces,
activates a set and rebuilds the delegations.
usage: zeep_delegations.py PORT SESSION"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "http", "tests", "data"))
from zeep_admin import Site, faute  # noqa: E402

port, session = sys.argv[1], sys.argv[2]
base = "http://127.0.0.1:%s" % port
client = Site(base, session).client


da = client("GestionDelegationsAuthentification")
cas = client("GestionCAS")
for nom, c in (("GestionDelegationsAuthentification", da), ("GestionCAS", cas)):
    for service in c.wsdl.services.values():
        for p in service.ports.values():
            actions = all(op.soapaction == "urn:SvcAdminRoduruziva-Port%s#%s" % (nom, op.name)
                          for op in p.binding._operations.values())
            print(nom, len(p.binding._operations), p.binding_options["address"] == base + "/" + nom, actions,
                  flush=True)

infos = da.service.GetInfosListeParametresDelegation()
print("protocoles", " ".join("%s:%s:%d" % (d.Protocole, d.MultiInstanceAutorise,
                                          len(d.Parametres.item if d.Parametres else []))
                             for d in infos), flush=True)

defauts = cas.service.InitialiserParametresCASPourCreation()
defauts.URLServeurCAS = "https://cas.lycee.example/cas"
a = cas.service.CreerParametresCAS(ANom="N", AParametresCAS=defauts)
b = cas.service.CreerParametresCAS(ANom="N", AParametresCAS=defauts)
lu = cas.service.GetParametresCAS(AIdParametres=a)
print("cas", len(lu.AttributsCAS.item), lu.AttributsCAS.item[0].Genre, lu.ActivationLogs, flush=True)
cas.service.SetURLServeurCAS(AIdParametres=a, AURLServeurCAS="https://cas.lycee.example/cas")
print("http", faute(lambda: cas.service.SetURLServeurCAS(AIdParametres=a, AURLServeurCAS="http://cas.example")),
      flush=True)

da.service.SetModesDeLogin(AModesDeLogin={"item": [{"Delegation": "DA_Cas",
                                                   "ModesDeLogin": {"item": ["ML_Administratif"]}}]})
da.service.SetEspaces(AEspaces={"item": [{"Delegation": "DA_Cas", "Espaces": {"item": [5, 1]}}]})
da.service.AffecterActif(AProtocole="DA_Cas", AIdParametres=a, AActif=True)
da.service.AffecterActif(AProtocole="DA_Cas", AIdParametres=b, AActif=True)
for d in da.service.GetInfosListeParametresDelegation():
    if d.Protocole == "DA_Cas":
        for p in sorted(d.Parametres.item, key=lambda p: p.Nom):
            print("set", p.Nom, p.Actif, p.ModesDeLogin, p.Espaces.item if p.Espaces else None, flush=True)
da.service.AppliquerChangementsAChaud()
print("FIN", flush=True)
