"""A real SOAP client against the users' administration service of a test
site: reads its WSDL, lists and reads users, creates one, and reads the
faults of a refused password and of a too weak policy.
usage: zeep_gestion_utilisateurs.py PORT SESSION"""
import sys

import requests
import zeep
from zeep.exceptions import Fault
from zeep.transports import Transport

port, session = sys.argv[1], sys.argv[2]
s = requests.Session()
s.headers["X-IdSessionAdministrateur"] = session
c = zeep.Client("http://127.0.0.1:%s/GestionUtilisateurs.wsdl" % port, transport=Transport(session=s))
print("operations", len(c.service._binding._operations), flush=True)

idents = c.service.GetListeUtilisateurs()
print("utilisateurs", len(idents), flush=True)
infos = c.service.GetInfosUtilisateurs({"item": idents[:3]})
print("infos", " ".join(i.Nom for i in infos), flush=True)
moi = [i for i in c.service.GetInfosUtilisateurs({"item": idents}) if i.EstUtilisateurConnecte]
print("connecte", " ".join(i.IDConnexion for i in moi), flush=True)

ident = c.service.CreerUtilisateur("z.zeep", "Zeep", "Client", {"item": ["FU_Directeur", "FU_Enseignant"]})
print("fonctions", " ".join(c.service.GetFonctionsUtilisateur(ident)), flush=True)

c.service.SetOptionSaisieMotDePasse("GIAU_Administratif", {"TailleMinMotDePasse": 12, "Options": 31})
o = c.service.GetOptionSaisieMotDePasse()
print("politique", o.TailleMinMotDePasse, o.Options, flush=True)
try:
    c.service.ModifierMotDePasse(ident, "Z.ZEEP")
    print("mot de passe accepte", flush=True)
except Fault as f:
    d = f.detail[0] if f.detail is not None and len(f.detail) else None
    nom = d.tag.split("}")[-1] if d is not None else ""
    criteres = int(d[0].text) if d is not None and len(d) else -1
    print("faute", nom, "identifiant" if criteres & 16 else "?", flush=True)
try:
    c.service.SetOptionSaisieMotDePasse("GIAU_Administratif", {"TailleMinMotDePasse": 11, "Options": 7})
    print("politique acceptee", flush=True)
except Fault as f:
    print("faute", f.message, flush=True)
print("FIN", flush=True)
