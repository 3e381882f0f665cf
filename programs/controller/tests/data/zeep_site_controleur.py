"""A real SOAP client (zeep) against the running controller's administration
site, one part of the checks per run.
usage: zeep_site_controleur.py BASE CERTIFICAT SESSION PART [ARGUMENT...]
BASE: the site's address ("https://127.0.0.1:PORT/vn/administration/roduruziva");
CERTIFICAT: the site's certificate (PEM), or "-" for plain http;
SESSION: an administrator's session identifier.
Parts:
  wsdl NAME...          each WSDL read and checked, then one operation of
                        each service called in the session
  matrice               every operation called without a session, then in
                        the session: the ones let through without, the ones
                        refused within
  securite              address blocks merged and refused
  effacer               the blacklist cleared
  messagerie PORT       SMTP settings set on 127.0.0.1:PORT, read back, set
                        again without the password, tested
  courriels             a teacher created with an address and a password,
                        and his connection mail sent
  en-service            the controller put into service when it is not
  publication PORT      the settings read, the TCP port changed, the rich
                        clients' external address set
  arret                 a stop of the service that checks connected clients
  infos                 the monitoring information, a SAML set's settings,
                        the outbox base's state
Each line printed is one finding; "FIN" once the part ran to its end."""
import datetime
import os
import sys
import time

from zeep.exceptions import Fault

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "http", "tests",
                                "data"))
from zeep_admin import Site, faute  # noqa: E402

base, certificat, session, partie, arguments = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]
site = Site(base, session, True if certificat == "-" else certificat)
client = site.client
GLOBAL = "AdminRoduruziva"
# The gate's refusal: the operation never ran (a few operations refuse
# with it themselves).
REFUS = "Droits insuffisants"


def dire(*mots):
    print(*mots, flush=True)


def services():
    """The 21 services, named as their WSDL is."""
    c = client(GLOBAL)
    noms = []
    for service in c.wsdl.services.values():
        for p in service.ports.values():
            noms.append(p.name[len("Port"):])
    # The profiles service is published under another name than its port's.
    return sorted("GestionProfilsUtilisateurs" if n == "ProfilsUtilisateurs" else n for n in noms)


# One operation of each service that leaves the controller as it runs, with
# its parameters (None: the schema's values).
APPELS = {
    "APropos": ("GetInfosVersion", None),
    "ActivationFonctionnalite": ("GetActivation", {"AIdentifiantFonctionnalite": "essai"}),
    "BaseBBEE": ("GetEtatPersistanceBaseBBEE", None),
    "ClientsHttp": ("GetAutoriserAnciennesVersionsTLS", None),
    "Debogage": ("ActiverJournalInvocationServicesBEE", {"AActif": False}),
    "GestionCAS": ("InitialiserParametresCASPourCreation", None),
    "GestionCertificats": ("AffecterRechiffrementUrgenceProchainDemarrage", {"ARechiffrement": False}),
    "GestionDelegationsAuthentification": ("GetInfosListeParametresDelegation", None),
    # The test puts a copy of the base in the import folder.
    "GestionProfilsUtilisateurs": ("FusionnerFichierProfils", {"AFichierProfil": "copie.profils"}),
    "GestionSaml": ("InitialiserParametresSamlPourCreation", None),
    "GestionStatistiques": ("GetRepertoireLogs", None),
    "GestionUtilisateurs": ("GetListeUtilisateurs", None),
    "GestionWsFed": ("InitialiserParametresWsFedPourCreation", None),
    "InfosServeurs": ("GetListeServeurDonnees", None),
    "ParametresAdministrationDistanceTcp": ("AjouterBlocAdresseIPAutorise", {"ABlocAdresseIP": "127.0.0.1/32"}),
    "ParametresMessagerie": ("GetParametresMessagerie", None),
    "ParametresMiseAJourAutomatique": ("AffecterHeureFixeParDatetime",
                                       {"ADate": datetime.datetime(1899, 12, 30, 13, 30, 40)}),
    "ParametresSecurite": ("GetParametres", None),
    "PublicationRoduruziva": ("EstEnService", None),
    "SurveillanceRoduruzivaVN": ("GetInformations", None),
    "UrlTelechargement": ("GetURLInstallClient", {"AProduit": "GP_VN"}),
}


if partie == "wsdl":
    for nom in arguments:
        erreurs = site.erreurs_wsdl(client(nom))
        dire("wsdl", nom, "ok" if not erreurs else " ".join(erreurs))
    for nom in services():
        c = client(nom)
        operation, parametres = APPELS.get(nom, (None, None))
        if operation is None:
            dire("appel %s inconnu" % nom)
            continue
        op = c.service._binding._operations[operation]
        try:
            getattr(c.service, operation)(**(site.parametres(op) if parametres is None else parametres))
            dire("appel %s.%s ok" % (nom, operation))
        except Fault as f:
            dire("appel %s.%s faute %s" % (nom, operation, f.message))

elif partie == "matrice":
    anonymes, refus_admin, appels = [], [], 0
    for nom in services():
        sans, avec = client(nom, False), client(nom)
        for op in site.operations(sans):
            appels += 1
            f = site.appeler(sans, op)
            if f is None or f.message != REFUS:
                anonymes.append("%s.%s" % (nom, op.name))
            # The stop would end the controller: its refusal alone is looked at.
            if op.name == "ArreterServeur":
                continue
            f = site.appeler(avec, op)
            if f is not None and f.message == REFUS:
                refus_admin.append("%s.%s" % (nom, op.name))
    dire("operations", appels)
    dire("anonymes", " ".join(sorted(anonymes)))
    dire("refus-admin", " ".join(sorted(refus_admin)))

elif partie == "securite":
    s = client("ParametresSecurite")
    s.service.SetBlocsIpBlackListage({"item": [{"BlocIp": "10.0.0.128/25", "Genre": "GSCS_AdresseRelais"},
                                               {"BlocIp": "10.0.0.0/25", "Genre": "GSCS_AdresseRelais"}]})
    blocs = s.service.GetParametres().BlocsIpBlackListage
    dire("blocs", " ".join("%s:%s" % (b.BlocIp, b.Genre) for b in (blocs.item if blocs else [])))
    dire("bloc-33", faute(lambda: s.service.AjouterBlocIpBlackListage("192.168.0.0/33", "GSCS_AdresseRelais")))

elif partie == "effacer":
    dire("effacer", faute(lambda: client("ParametresSecurite").service.EffacerBlackList()))

elif partie == "messagerie":
    m = client("ParametresMessagerie")
    champs = dict(NomServeur="127.0.0.1", PortTcpServeur=int(arguments[0]), NomExpediteur="Vie scolaire",
                  AdresseExpediteur="vie@lycee.example", AdresseReponse="rep@lycee.example", ConserverUneCopie=True,
                  AdresseDesCopies="copies@lycee.example", TousEnCopieCachee=False, AvecAuthentification=True,
                  Identifiant="jean", MotDePasse="mdp-Éé9", TLSImplicite=False, SansChiffrement=False,
                  AccepterAnciennesVersionsTLS=False, TimeOut=20000)

    def differences():
        lu = m.service.GetParametresMessagerie()
        # An empty text comes back as no value.
        return " ".join(k for k in champs if (getattr(lu, k) or type(champs[k])()) != champs[k]) or "aucune"

    m.service.SetParametresMessagerie(champs)
    dire("lu", differences(), "motdepasse=%r" % (m.service.GetParametresMessagerie().MotDePasse or ""))
    champs["MotDePasse"] = ""
    champs["TimeOut"] = 25000
    m.service.SetParametresMessagerie(champs)
    dire("relu", differences())
    # The server asks for the login: the test passes only with the password
    # kept.
    t = m.service.Tester()
    dire("tester", t.Succes)
    dire("trace", "vide" if not t.Trace else "%d lignes" % len(t.Trace.splitlines()))
    if not t.Succes:
        dire("trace-texte", (t.Trace or "").replace("\n", " | "))

elif partie == "courriels":
    u = client("GestionUtilisateurs")
    m = client("ParametresMessagerie")
    # A teacher whose password the administrator gives: the one a connection
    # mail carries.
    ident = u.service.CreerUtilisateur("p.durand", "Durand", "Paul", {"item": ["FU_Enseignant"]})
    u.service.ModifierEmail(ident, "durand@lycee.example")
    u.service.ModifierMotDePasse(ident, "Vx7-Kw9q-Lm3z")
    envoi = u.service.EnvoyerMailUtilisateurs({"item": [ident]}, True)
    resultat = None
    for _ in range(600):
        resultat = m.service.RecupererResultatEnvoiEmail(envoi)
        # zeep reads a nil result as an object without values.
        if resultat is not None and resultat.AuMoinsUnEchec is not None:
            break
        time.sleep(0.1)
    if resultat is None or resultat.AuMoinsUnEchec is None:
        dire("resultat aucun")
    else:
        dire("resultat echec=%s" % resultat.AuMoinsUnEchec,
             " | ".join((resultat.Rapport or "").splitlines() + (resultat.DetailsEchec or "").splitlines()))

elif partie == "en-service":
    p = client("PublicationRoduruziva")
    if not p.service.EstEnService():
        p.service.MettreEnService()
    dire("en-service", p.service.EstEnService())

elif partie == "publication":
    p = client("PublicationRoduruziva")
    avant = p.service.GetParametresPublication()
    dire("en-service", p.service.EstEnService())
    p.service.SetParametresPublication({"ActiverUdp": avant.ActiverUdp, "PortUdp": avant.PortUdp,
                                        "PortTcp": int(arguments[0])})
    apres = p.service.GetParametresPublication()
    dire("parametres", apres.ActiverUdp == avant.ActiverUdp, apres.PortUdp == avant.PortUdp, apres.PortTcp)
    dire("en-service", p.service.EstEnService())
    p.service.SetInfosConnexionExterneClientLourd({"Designation": "Lycée Varnelle", "AdresseExterne": "ent.lycee.example",
                                                   "PortExterne": 4430})
    dire("client-lourd ok")

elif partie == "arret":
    p = client("PublicationRoduruziva")
    try:
        p.service.ArreterMiseEnService({"ForcerArret": False})
        dire("arret accepte")
    except Fault as f:
        detail = f.detail[0].tag.split("}")[-1] if f.detail is not None and len(f.detail) else ""
        dire("arret faute", detail, " | ".join(f.message.splitlines()))
    dire("en-service", p.service.EstEnService())

elif partie == "infos":
    informations = client("SurveillanceRoduruzivaVN").service.GetInformations()
    dire("informations", " ".join(e for e in ("<VERSION", "<TAILLEPROCESSUS") if e in (informations or "")))
    saml = client("GestionSaml")
    defauts = saml.service.InitialiserParametresSamlPourCreation()
    defauts.UrlMetadataServeur = "https://idp.lycee.example/metadata"
    ident = saml.service.CreerParametresSaml(ANom="Fédération", AParametres=defauts)
    lu = saml.service.GetParametresSaml(AIdParametres=ident)
    dire("saml", lu.UrlMetadataServeur)
    bbee = client("BaseBBEE")
    dire("bbee chargee=%s" % bbee.service.LaBaseEstChargee(), "etat=%s" % bbee.service.GetEtatPersistanceBaseBBEE())

else:
    sys.exit("unknown part " + partie)

dire("FIN")
