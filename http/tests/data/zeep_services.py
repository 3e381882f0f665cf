"""A real SOAP client against the administration services of a test site:
reads each WSDL, checks its actions and addresses, and calls a few
operations.  usage: zeep_services.py PORT SESSION WSDL-NAME..."""
import datetime
import sys

from zeep.exceptions import Fault

from zeep_admin import Site, refus_de_l_appelant

port, session, noms = sys.argv[1], sys.argv[2], sys.argv[3:]
site = Site("http://127.0.0.1:%s" % port, session)
statuts = site.statuts
client = site.client

for nom in noms:
    erreurs = site.erreurs_wsdl(client(nom))
    print("wsdl %s %s" % (nom, "ok" if not erreurs else " ".join(erreurs)), flush=True)

# Every operation but the server's stop, called with values zeep builds
# from the schema: none is refused as the caller's fault.
appels, refus = 0, []
for nom in noms:
    if nom == "AdminRoduruziva":
        continue
    c = client(nom)
    for op in site.operations(c):
        if op.name == "ArreterServeur":
            continue
        appels += 1
        f = site.appeler(c, op)
        if refus_de_l_appelant(f):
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
