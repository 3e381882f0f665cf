// The hosting console's operations of the users' administration service:
// its logins counted by the blacklisting, the certificate download key,
// its sessions announced to the console, and the gate's rows that let
// callers in without a session, or only from the hosting operator.
#include "http/tests/GestionUtilisateursEssai.h"
#include "http/tests/SiteSoapEssai.h"

#include "sessions/blacklistage/BlacklistageParLogin.h"
#include "sessions/rights/RemplisseursAdminServeur.h"
#include "sessions/rights/Droits.h"
#include "sessions/session/NotificationsSessions.h"
#include "userbase/services/HorlogeServicesUTI.h"

namespace SWGestionUtilisateursHebergementTest {

using namespace Quorlin;
using namespace QuorlinTest;

// 2026-03-10 at 10:00.
TDateTime GMaintenantHebergementEssai = 46091 + 10.0 / 24;
// The services take their clock as a pointer to a function, so a test moves time by assigning the
// variable this returns.
TDateTime MaintenantHebergementEssai() { return GMaintenantHebergementEssai; }

// What the hosting console hears of its sessions.
class TConsoleHebergementEssai : public TImplemente<TObjetInterfacable, INotifCPSessionConsoleHeb> {
  QL_CLASSE(TConsoleHebergementEssai, TObjetInterfacable)
public:
  // The text is "ouverte ", eight characters, then the identifier and the user. A test below cuts
  // the identifier out by that position, so a change of wording here breaks it.
  void CreationSessionUtilisateur(const TypeIdSession& AIdSession, uint32_t AIdUtilisateur) override {
    Recus.push_back("ouverte " + U8(AIdSession.EnChaine()) + " " + std::to_string(AIdUtilisateur));
  }
  void FermetureSessionUtilisateur(const TypeIdSession& AIdSession) override {
    Recus.push_back("fermee " + U8(AIdSession.EnChaine()));
  }
  std::vector<std::string> Recus;
};

class ConsoleHebergement : public TEssaiGestionUtilisateurs {
protected:
  // The services' clock is a global pointer, so the previous value is kept for TearDown. The two
  // objects added to the sessions serve the first connection, which opens a session before the
  // base has an administrator able to log in.
  void SetUp() override {
    TEssaiGestionUtilisateurs::SetUp();
    FHorlogeAvant = HorlogeServicesUTI;
    HorlogeServicesUTI = &MaintenantHebergementEssai;
    Sessions->AjouterInstanciateurQui(
        TRef<IInstanciateurQui>(Nouveau<TInstanciateurQuiAdminServeurPremiereConnexion>()).Get());
    Sessions->AjouterRemplisseurSession(
        TRef<IRemplisseurSessionUtilisateur>(Nouveau<TRemplisseurSessionAdminServeurPremiereConnexion>()).Get());
  }
  // A call in the session of that identifier.
  std::string AppelerDansSession(const std::string& AIdSession, const std::string& AOperation,
                                 const std::string& AParametres) {
    const std::string corps =
        "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><t:" +
        AOperation + " xmlns:t=\"" + U8(NamespaceServicesAdministration) + "\">" + AParametres + "</t:" +
        AOperation + "></e:Body></e:Envelope>";
    // With SOAP 1.2 the action travels as a parameter of the content type, and it must name the
    // same operation as the body's element.
    const std::string action = U8(PrefixeActionSoapAdministration) + "-PortGestionUtilisateurs#" + AOperation;
    const TReponseEssai r = Requete(
        "POST /GestionUtilisateurs HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml; action=\"" +
        action + "\"\r\nX-IdSessionAdministrateur: " + AIdSession + "\r\nContent-Length: " +
        std::to_string(corps.size()) + "\r\nConnection: close\r\n\r\n" + corps);
    if (r.Corps.find(":Fault>") != std::string::npos) {
      // Looks for the closing bracket after the start of the tag, because the Text element carries
      // attributes of unknown length. The fault comes back with a fixed prefix, so tests can
      // compare it whole or check just its beginning.
      const size_t texte = r.Corps.find('>', r.Corps.find("<env:Text")) + 1;
      return "faute " + TexteXmlSoap(r.Corps.substr(texte, r.Corps.find("</env:Text>", texte) - texte));
    }
    return r.Corps;
  }
  // Both objects are also held by the fixture's own members, which lets the tests read what the
  // console heard. The console is built with the fixture, whereas the blacklisting is made here
  // because it needs the journal.
  void AjouterDependances(TDictionnaireExtensions& ADependances) override {
    // Three failures within a minute suspend a login for 15 minutes.
    Blacklistage = Nouveau<TBlacklistageParLogin>(TRef<IAdminJournalEvenement>(Journal.Get()), 3, 60000, 900000);
    ADependances.AjouterExtension(IBlacklistageParLogin::IID, static_cast<IBlacklistageParLogin*>(Blacklistage.Get()));
    ADependances.AjouterExtension(INotifCPSessionConsoleHeb::IID,
                                  static_cast<INotifCPSessionConsoleHeb*>(Console.Get()));
  }
  // The base class is taken down first, while the test clock is still in place. The list of
  // address blocks is global as well; left filled, it would restrict the hosting operations in
  // later tests.
  void TearDown() override {
    TEssaiGestionUtilisateurs::TearDown();
    HorlogeServicesUTI = FHorlogeAvant;
    DefinirBlocsIpConsoleHebergement({});
  }

  // A user's record changed behind the services.
  template <class F> void Modifier(const std::string& ALogin, F AChangement) {
    // The record is read, changed in a local copy and written back whole, so nothing reaches the
    // base before ModifierArticle.
    TypeUtilisateur u = Base()->Utilisateur()->Get(Numero(ALogin));
    AChangement(u);
    Base()->Utilisateur()->ModifierArticle(Numero(ALogin), u);
  }
  // A user's record changed behind the services, as one transaction.
  template <class F> void EnTransaction(uint32_t ANumero, F AChangement) {
    // The transaction is opened before the record is read, so the reading, the change and the
    // writing belong together; they count once Valider is reached. The record is named by its
    // number and not by a login, which also suits users found through a query.
    TRef<ITransactionBase> transaction = Base()->DemarrerTransaction(false);
    TypeUtilisateur u = Base()->Utilisateur()->Get(ANumero);
    AChangement(u);
    Base()->Utilisateur()->ModifierArticle(ANumero, u);
    transaction->Valider();
  }
  void DonnerMotDePasse(const std::string& ALogin, const std::string& AMotDePasse) {
    EnTransaction(Numero(ALogin), [&](TypeUtilisateur& u) {
      u.SecretAuthentification.AffecterMotDePassePersonnalise(TypeMotDePasseOffusque::Create(U(AMotDePasse)));
    });
  }
  // A key never set and a key that decodes to nothing both count as no key; the decoding is
  // attempted just when there is something stored.
  bool SansCle(const std::string& ALogin) {
    const TypeMotDePasseOffusque& cle = Base()->Utilisateur()->Get(Numero(ALogin)).MotDePasseTelechargementCertificat;
    return cle.ValeurOffusquee.empty() || cle.GetEnClair().empty();
  }
  static std::string Hexa(const std::string& ALogin) { return U8(TypeLoginOffusque::Create(U(ALogin)).GetHexa()); }
  static std::string HexaMdp(const std::string& AMotDePasse) {
    return U8(TypeMotDePasseOffusque::Create(U(AMotDePasse)).GetHexa());
  }
  // The two parameters shared by the console's operations, each as the hexadecimal text of the
  // obscured value.
  static std::string Chiffres(const std::string& ALogin, const std::string& AMotDePasse) {
    return P("ALoginChiffre", Hexa(ALogin)) + P("AMotDePasseChiffre", HexaMdp(AMotDePasse));
  }
  // A call without the session header, from that address; AEntetes: more
  // header lines.
  std::string AppelerSansSession(const std::string& AOperation, const std::string& AParametres = "",
                                 const char* ASource = "127.0.0.1", const std::string& AEntetes = "") {
    const std::string corps =
        "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><t:" +
        AOperation + " xmlns:t=\"" + U8(NamespaceServicesAdministration) + "\">" + AParametres + "</t:" + AOperation +
        "></e:Body></e:Envelope>";
    const std::string action = U8(PrefixeActionSoapAdministration) + "-PortGestionUtilisateurs#" + AOperation;
    // The source address is the loopback address the client calls from. It lets one machine stand
    // for several callers, which the address checks and the failure counts tell apart.
    const TReponseEssai r =
        Requete("POST /GestionUtilisateurs HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml; "
                "action=\"" + action + "\"\r\n" + AEntetes + "Content-Length: " + std::to_string(corps.size()) +
                    "\r\nConnection: close\r\n\r\n" + corps,
                ASource);
    if (r.Corps.find(":Fault>") != std::string::npos) {
      const size_t texte = r.Corps.find('>', r.Corps.find("<env:Text")) + 1;
      return "faute " + TexteXmlSoap(r.Corps.substr(texte, r.Corps.find("</env:Text>", texte) - texte));
    }
    // An answer that is neither a fault nor a success is returned as its status, so a mismatch
    // shows the code instead of an unexplained body.
    return r.Statut == 200 ? r.Corps : "HTTP " + std::to_string(r.Statut);
  }
  static std::string Element(const std::string& ACorps, const std::string& ANom) {
    const size_t o = ACorps.find("<tns:" + ANom + ">");
    if (o == std::string::npos) return "?";
    // Skips the opening tag: five characters for "<tns:", one for the bracket, plus the name. For
    // "return" that is 12. A missing element gives "?", which cannot be mistaken for an empty one.
    const size_t d = o + ANom.size() + 6;
    return TexteXmlSoap(ACorps.substr(d, ACorps.find("</tns:" + ANom + ">", d) - d));
  }

  TRef<TBlacklistageParLogin> Blacklistage;
  TRef<TConsoleHebergementEssai> Console{Nouveau<TConsoleHebergementEssai>()};
  TypeHorlogeServicesUTI FHorlogeAvant = nullptr;
};

const std::string NonIdentifie = "faute Les données renseignées n'ont pas permis de vous identifier.\r\nVeuillez recommencer.";
// The failure that reaches the limit announces the duration; attempts made during the suspension
// get the other message, without it.
const std::string Suspendu15 =
    "faute Suite à de trop nombreux échecs d'authentification, votre compte est suspendu pour 15 minutes.";
const std::string Suspendu = "faute Votre compte est temporairement suspendu suite à de nombreux échecs d'authentification.";

TEST_F(ConsoleHebergement, TroisEchecsSuspendentLeCompteQuinzeMinutes) {
  DonnerMotDePasse("s.martin", "Bonjour-2026");
  DonnerMotDePasse("admin.chef", "Chef-2026!");
  auto connexion = [&](const std::string& ALogin, const std::string& AMotDePasse) {
    return AppelerSansSession("GetConnexionExterneAutorisee", P("ALogin", ALogin) + P("AMotDePasse", AMotDePasse));
  };
  struct Cas {
    std::string Login, MotDePasse, Attendu;
  };
  // An unknown login counts as a wrong password; the right password of a
  // suspended login does not let it in.
  const Cas cas[] = {
      {"s.martin", "faux", NonIdentifie},        {"s.martin", "faux", NonIdentifie},
      {"s.martin", "faux", Suspendu15},          {"s.martin", "Bonjour-2026", Suspendu},
      {"inconnu", "x", NonIdentifie},            {"inconnu", "x", NonIdentifie},
      {"inconnu", "x", Suspendu15},
  };
  // The rows share one count per login and have to run in this order: the third failure suspends,
  // and the fourth row then shows the right password refused.
  for (const Cas& c : cas) EXPECT_EQ(connexion(c.Login, c.MotDePasse), c.Attendu) << c.Login << " " << c.MotDePasse;

  const std::string chef = connexion("admin.chef", "Chef-2026!");
  EXPECT_EQ(Element(chef, "EstGroupeAdmin"), "true") << chef;
  EXPECT_EQ(Element(chef, "EstSPR"), "true");
  EXPECT_EQ(Element(chef, "NomUtilisateur"), "Arnaud Claire");
  EXPECT_EQ(Element(chef, "IdentUtilisateur"), IdentTexte("admin.chef"));
  // A deactivated account's right password is a success that lets nobody in.
  EnTransaction(Numero("admin.chef"), [](TypeUtilisateur& u) { TXiUtilisateur::SetConnexionInterdite(u, true); });
  EXPECT_EQ(connexion("admin.chef", "Chef-2026!"), "faute Votre compte a été désactivé.");
}

// A stranger's wrong passwords suspend the login from his address only,
// whether he calls directly or through the site's trusted proxy.
TEST_F(ConsoleHebergement, LesEchecsComptentContreLAdresseDuClient) {
  DonnerMotDePasse("s.martin", "Bonjour-2026");
  // The trusted proxies are a setting of the server, so it is stopped and started again with them.
  // Port 0 lets the system choose a free one. The password given before remains, since the user
  // base is not rebuilt.
  Arreter();
  Demarrer(u"http://127.0.0.1:0/", u"",
           [](TServeurConnexionHttp* s) { s->SetProxiesDeConfiance({ChaineVersBlocIp(u"127.0.0.5/32")}); });
  const auto connexion = [&](const std::string& AMotDePasse, const char* ASource, const std::string& AClient) {
    const std::string r =
        AppelerSansSession("GetConnexionExterneAutorisee", P("ALogin", "s.martin") + P("AMotDePasse", AMotDePasse),
                           ASource, AClient.empty() ? "" : "X-Forwarded-For: " + AClient + "\r\n");
    // Three outcomes: a fault is returned as it is, the expected user becomes "ok", and anything
    // else comes back as the raw body so that the failure message shows it.
    return r.rfind("faute", 0) == 0 ? r : Element(r, "IdentUtilisateur") == IdentTexte("s.martin") ? "ok" : r;
  };
  // The rows build on each other. Three failures suspend the login for the first peer, while
  // another peer still gets in. A peer that is not the proxy cannot escape by naming another
  // client. Through the proxy, one client is suspended without touching a second client, nor the
  // proxy's own address when no client is named.
  struct Cas {
    const char* Source;
    std::string Client, MotDePasse, Attendu;
  };
  // Through the proxy the client it names counts; elsewhere the peer, which
  // names itself whatever it says.
  const Cas cas[] = {
      {"127.0.0.2", "", "faux", NonIdentifie},
      {"127.0.0.2", "", "faux", NonIdentifie},
      {"127.0.0.2", "", "faux", Suspendu15},
      {"127.0.0.3", "", "Bonjour-2026", "ok"},
      {"127.0.0.2", "", "Bonjour-2026", Suspendu},
      {"127.0.0.2", "192.0.2.10", "Bonjour-2026", Suspendu},
      {"127.0.0.5", "192.0.2.10", "faux", NonIdentifie},
      {"127.0.0.5", "192.0.2.10", "faux", NonIdentifie},
      {"127.0.0.5", "192.0.2.10", "faux", Suspendu15},
      {"127.0.0.5", "192.0.2.11", "Bonjour-2026", "ok"},
      {"127.0.0.5", "", "Bonjour-2026", "ok"},
      {"127.0.0.5", "192.0.2.10", "Bonjour-2026", Suspendu},
      {"127.0.0.3", "", "Bonjour-2026", "ok"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(connexion(c.MotDePasse, c.Source, c.Client), c.Attendu) << c.Source << " " << c.Client << " " << c.MotDePasse;
}

TEST_F(ConsoleHebergement, LaCleDeTelechargementServeUneFoisDansLesQuinzeMinutes) {
  DonnerMotDePasse("r.dupont", "Dupont-2026!");
  const std::string dupont = Chiffres("r.dupont", "Dupont-2026!");
  // The password is right here, so the refusal comes from the missing right to the console, which
  // the next step grants.
  EXPECT_EQ(AppelerSansSession("DemandeGenerationMotDePasseTelechargementCertificat", dupont),
            "faute Vous ne possédez pas le droit d'accès à la console d'hébergement.");
  Modifier("r.dupont", [](TypeUtilisateur& u) { u.AutorisationAccesConsoleHebergement = true; });
  const std::string demande = AppelerSansSession("DemandeGenerationMotDePasseTelechargementCertificat", dupont);
  EXPECT_EQ(Element(demande, "ForcerPersonnalisationMdP"), "false") << demande;
  // The key is read from the base, as the answer is not where this test looks for it. Its date
  // must equal the test clock, since the age checks below count from it.
  const TypeUtilisateur u = Base()->Utilisateur()->Get(Numero("r.dupont"));
  const std::string cle = U8(u.MotDePasseTelechargementCertificat.GetEnClair());
  ASSERT_FALSE(cle.empty());
  EXPECT_DOUBLE_EQ(u.DateGenerationMotDePasseTelechargementCertificat, GMaintenantHebergementEssai);

  auto verifier = [&](const std::string& ACle, const std::string& ANouveau = "") {
    return AppelerSansSession("VerifierAutorisationTelechargementCertificatAdministrateur",
                              dupont + P("AMotDePasseTelechargementCertificatChiffre", HexaMdp(ACle)) +
                                  P("ANouveauMotDePasseChiffre", ANouveau.empty() ? "" : HexaMdp(ANouveau)));
  };
  const TDateTime genere = GMaintenantHebergementEssai;
  // Dates count in days, so a minute is 1/1440. At 16 minutes even the right key is too old. At
  // exactly 15 the wrong key is called incorrect and not obsolete, so the limit itself still lies
  // within the allowed time.
  GMaintenantHebergementEssai = genere + 16.0 / 1440;
  EXPECT_EQ(verifier(cle), "faute Clé d'autorisation obsolète");
  GMaintenantHebergementEssai = genere + 15.0 / 1440;
  EXPECT_EQ(verifier("ABCDEFGH"), "faute Clé d'autorisation incorrecte");
  // The right key still works after the two refusals, so a failed check does not use it up. Giving
  // a new password along with the key changes the password in the same call.
  const std::string accepte = verifier(cle, "Nouveau-Mdp-2026!");
  EXPECT_EQ(accepte.rfind("faute", 0), std::string::npos) << accepte;
  // The key served, the password is the new one, and the session opened for
  // the change is closed.
  EXPECT_TRUE(SansCle("r.dupont"));
  EXPECT_TRUE(Base()->Utilisateur()->Get(Numero("r.dupont")).SecretAuthentification.VerifierMotDePasse(
      TypeMotDePasseOffusque::Create(u"Nouveau-Mdp-2026!")));
  ASSERT_EQ(Console->Recus.size(), 1u);
  EXPECT_EQ(Console->Recus[0].rfind("ouverte ", 0), 0u);
  // The identifier is taken from the recorded text: 8 characters of prefix, then 38 of identifier.
  // The console heard of the opening alone, and the session can no longer be found.
  EXPECT_EQ(Sessions->GetSession(TGUID::De(Console->Recus[0].substr(8, 38).c_str())), nullptr);
  // The old password is no longer valid, so the new one is needed to get as far as the key. Both
  // the key already used and an empty key are tried: once the stored key is erased, an empty one
  // must not pass for equal to it.
  const std::string nouveau = Chiffres("r.dupont", "Nouveau-Mdp-2026!");
  for (const std::string& c : {cle, std::string()})
    EXPECT_EQ(AppelerSansSession("VerifierAutorisationTelechargementCertificatAdministrateur",
                                 nouveau + P("AMotDePasseTelechargementCertificatChiffre", c.empty() ? "" : HexaMdp(c)) +
                                     P("ANouveauMotDePasseChiffre", "")),
              "faute Clé d'autorisation incorrecte")
        << c;

  // The last wrong key counted against the login (each right password before
  // it cleared the count): two wrong passwords now suspend it.
  EXPECT_EQ(AppelerSansSession("VerifierAccesUrlConsoleHebergement", Chiffres("r.dupont", "faux")), NonIdentifie);
  EXPECT_EQ(AppelerSansSession("VerifierAccesUrlConsoleHebergement", Chiffres("r.dupont", "faux")), Suspendu15);
  EXPECT_EQ(AppelerSansSession("VerifierAccesUrlConsoleHebergement", nouveau), Suspendu);
}

TEST_F(ConsoleHebergement, LaConnexionDeLAdministrateurEffaceLaCle) {
  DonnerMotDePasse("l.petit", "Petit-2026!");
  // A key is placed directly in the record, without a request for one, so that its removal can be
  // seen.
  Modifier("l.petit", [](TypeUtilisateur& u) {
    u.MotDePasseTelechargementCertificat = TypeMotDePasseOffusque::Create(u"CLE12345");
  });
  EXPECT_EQ(AppelerSansSession("GetConnexionAdministrateurServeurAutorisee", Chiffres("l.petit", "Petit-2026!")),
            "faute Vous ne possédez pas le droit d'accès à la console d'hébergement.");
  // The key is erased even though the login was refused for want of the right: the correct
  // password was enough.
  EXPECT_TRUE(SansCle("l.petit"));
  Modifier("l.petit", [](TypeUtilisateur& u) { u.AutorisationAccesConsoleHebergement = true; });
  EXPECT_EQ(AppelerSansSession("GetConnexionAdministrateurServeurAutorisee", Chiffres("l.petit", "Petit-2026!")),
            "faute Vous n'êtes administrateur d'aucun ruvuvere");
}

// Sessions opened for the console are announced to it, and closed.
TEST_F(ConsoleHebergement, SessionsOuvertesEtFermeesAnnonceesALaConsole) {
  DonnerMotDePasse("s.martin", "Bonjour-2026");
  const std::string r = AppelerSansSession("VerifierAccesUrlConsoleHebergementEtCreerSessionPourAdministrateur",
                                           Chiffres("s.martin", "Bonjour-2026"));
  // This refusal must not open a session either. The exact list compared at the end would show an
  // extra entry otherwise.
  EXPECT_EQ(r, "faute Vous ne possédez pas le droit d'accès à la console d'hébergement.");
  Modifier("s.martin", [](TypeUtilisateur& u) { u.AutorisationAccesConsoleHebergement = true; });
  const std::string ouverte = AppelerSansSession("VerifierAccesUrlConsoleHebergementEtCreerSessionPourAdministrateur",
                                                 Chiffres("s.martin", "Bonjour-2026"));
  const std::string id = Element(ouverte, "IdSession");
  // An identifier is 36 characters plus its two braces; the size is checked before the text is
  // converted.
  ASSERT_EQ(id.size(), 38u) << ouverte;
  EXPECT_EQ(Element(ouverte, "IdentUtilisateur"), IdentTexte("s.martin"));
  TRef<ISessionUtilisateur> session = Sessions->GetSession(TGUID::De(id.c_str()));
  ASSERT_TRUE(session);
  EXPECT_EQ(session->GetInfosQui().IdentUtilisateur, Ident("s.martin"));

  // Closing needs a caller with a session, so this goes through the fixture's own session and not
  // through the anonymous call used to open one. An empty answer means success without a result.
  EXPECT_EQ(Appeler("FermerSessionConsoleHebergement", P("AIdSession", id)), "");
  EXPECT_EQ(Sessions->GetSession(TGUID::De(id.c_str())), nullptr);
  EXPECT_EQ(Console->Recus, (std::vector<std::string>{"ouverte " + id + " " + IdentTexte("s.martin"), "fermee " + id}));
  EXPECT_EQ(Appeler("FermerSessionConsoleHebergement", P("AIdSession", "pas-un-guid")).rfind("faute ", 0), 0u);
}

// The allow-list answers without a session; the hosting operator's own
// operations only from the loopback or its blocks, and the first
// super-administrator's only while the base has no active one.
TEST_F(ConsoleHebergement, LesRangsDeLaPorte) {
  // The base's own super-administrators may not log in: a first one is due.
  for (uint32_t n : Base()->Utilisateur()->NumerosSuperAdministrateursActifs())
    EnTransaction(n, [](TypeUtilisateur& u) { TXiUtilisateur::SetConnexionInterdite(u, true); });
  EXPECT_EQ(Element(AppelerSansSession("NecessiteCreationPremierSuperAdministrateur"), "return"), "true");
  // The answer about identification shows that the call passed the gate and reached the service.
  // The next two operations are stopped earlier, with the message about insufficient rights.
  EXPECT_EQ(AppelerSansSession("VerifierAccesUrlConsoleHebergement", Chiffres("personne", "x")), NonIdentifie);
  EXPECT_EQ(AppelerSansSession("GetIdentUtilisateurFromIdentifiantBaseHebergement", P("AIdentifiant", "H1")),
            "faute Droits insuffisants");
  EXPECT_EQ(AppelerSansSession("FermerSessionConsoleHebergement", P("AIdSession", U8(TGUID::Nouveau().EnChaine()))),
            "faute Droits insuffisants");

  const std::string premiere = AppelerSansSession("CreerSessionPourCreationPremierSuperAdministrateur");
  EXPECT_EQ(Element(premiere, "IdentUtilisateur"), "4294967295") << premiere;
  // The base has no initial user to open a session for.
  EXPECT_EQ(AppelerSansSession("CreerSessionPourResponsableHebergement"),
            "faute Appel CreerSessionPourResponsableHebergement alors que NecessiteCreationPremierSuperAdministrateur "
            "retourne TRUE");

  TypeBlocIp bloc;
  ASSERT_TRUE(TryChaineVersBlocIp(u"127.0.0.1/32", bloc));
  // A block of length 32 covers a single address. Once blocks are set, coming from the loopback is
  // not enough: the caller, whose address ends in 2, lies outside and is refused.
  DefinirBlocsIpConsoleHebergement({bloc});
  for (const char* operation : {"CreerSessionPourCreationPremierSuperAdministrateur",
                                "CreerSessionPourResponsableHebergement"})
    EXPECT_EQ(AppelerSansSession(operation, "", "127.0.0.2"), "faute Droits insuffisants") << operation;
  ASSERT_TRUE(TryChaineVersBlocIp(u"127.0.0.0/30", bloc));
  // A length of 30 covers four addresses, those ending in 0 to 3, so the same caller is now
  // admitted.
  DefinirBlocsIpConsoleHebergement({bloc});
  EXPECT_EQ(Element(AppelerSansSession("CreerSessionPourCreationPremierSuperAdministrateur", "", "127.0.0.2"),
                    "IdentUtilisateur"),
            "4294967295");

  // The first super-administrator, made in the first connection's session.
  const std::string idPremiere = Element(premiere, "IdSession");
  // What the site's processing context does with the request's header.
  Sessions->ActiverSession(TGUID::De(idPremiere.c_str()), true);
  const std::string cree = AppelerDansSession(
      idPremiere, "CreerPremierSuperAdministrateur",
      P("ANom", "Premier") + P("APrenom", "Chef") + P("ALogin", "premier.chef") + P("AMotDePasse", "Premier-Chef-26!"));
  // A result of zero means that no user has that login. The base works with record numbers while
  // the service answers with identifiers, hence the conversion two lines further down.
  const uint32_t premier = Base()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(u"premier.chef"));
  ASSERT_NE(premier, 0u) << cree;
  EXPECT_EQ(Element(cree, "IdentUtilisateur"), std::to_string(Base()->Utilisateur()->IdentParNumero(premier)));
  // One active super-administrator is enough to turn the answer, and the gate then refuses to open
  // another first session.
  EXPECT_EQ(Element(AppelerSansSession("NecessiteCreationPremierSuperAdministrateur"), "return"), "false");
  EXPECT_EQ(AppelerSansSession("CreerSessionPourCreationPremierSuperAdministrateur"), "faute Droits insuffisants");
  // Still no initial user: the refusal now says that the first call answers
  // false, and what a super-administrator does instead.
  EXPECT_EQ(AppelerSansSession("CreerSessionPourResponsableHebergement"),
            "faute Appel CreerSessionPourResponsableHebergement alors que la base n'a plus d'utilisateur initial "
            "(NecessiteCreationPremierSuperAdministrateur retourne FALSE) : un super-administrateur ouvre sa "
            "session avec VerifierAccesUrlConsoleHebergementEtCreerSessionPourAdministrateur");
  // Locks the new account out again, so that what follows rests on the other administrator alone.
  EnTransaction(premier, [](TypeUtilisateur& u) { TXiUtilisateur::SetConnexionInterdite(u, true); });

  // Once a super-administrator can log in, no first one is made.
  EnTransaction(Numero("admin.chef"), [](TypeUtilisateur& u) {
    TXiUtilisateur::SetConnexionInterdite(u, false);
    // The account gets both what it lacks: permission to log in, and a known password.
    u.SecretAuthentification.AffecterMotDePassePersonnalise(TypeMotDePasseOffusque::Create(u"Chef-2026!"));
  });
  EXPECT_EQ(Element(AppelerSansSession("NecessiteCreationPremierSuperAdministrateur"), "return"), "false");
  EXPECT_EQ(AppelerSansSession("CreerSessionPourCreationPremierSuperAdministrateur"), "faute Droits insuffisants");
  EXPECT_EQ(AppelerSansSession("CreerPremierSuperAdministrateur",
                               P("ANom", "Nouveau") + P("APrenom", "Chef") + P("ALogin", "nouveau.chef") +
                                   P("AMotDePasse", "Nouveau-Chef-2026!")),
            "faute Droits insuffisants");
  // The refusal is checked in the base too: no user was written before the call was turned away.
  EXPECT_EQ(Base()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(u"nouveau.chef")), 0u);
}

} // namespace SWGestionUtilisateursHebergementTest

namespace SWGestionUtilisateursHebergementTest {

// The hosting base names its customer by an identifier: the user of that
// name, case and accents aside, takes it with the functions, and the
// previous super-administrator gives his up.
TEST_F(ConsoleHebergement, SynchronisationAvecLaBaseDHebergement) {
  const std::string fonctions =
      "<t:AFonctions><t:item>FU_SuperAdministrateur</t:item><t:item>FU_AdministrateurReseau</t:item></t:AFonctions>";
  // The login and the first password are the same in each call. They belong to a user who would
  // have to be created, and the cases below match an existing user instead.
  auto synchroniser = [&](const std::string& AIdentifiant, const std::string& ANom, const std::string& APrenom,
                          const std::string& AFonctions) {
    return Appeler("SynchroniserUtilisateurBaseHebergement",
                   P("AIdentifiant", AIdentifiant) + P("ANom", ANom) + P("APrenom", APrenom) +
                       P("ALogin", "nouveau.login") + P("AMotDePasseInitial", "Initial-2026!") + AFonctions);
  };
  EXPECT_EQ(synchroniser("H-1", "DUPONT", "Remi", fonctions),
            "faute Cette Base Utilisateurs n'est pas une base mono profil");
  {
    TRef<ITransactionBase> transaction = Base()->DemarrerTransaction(false);
    TypeServeurDonnees s;
    Base()->ServeurDonnees()->InitialiserNouvelArticle(&s);
    s.GUID = u"{MONO-1}";
    s.NomSysteme = u"Mairie";
    const uint32_t n = Base()->ServeurDonnees()->CreerArticle(s);
    transaction->Valider();
    // Naming a protected server is what makes this a base with a single profile, which the first
    // call lacked. The server's record is committed before its number is used.
    Base()->ServeurDonnees()->DefinirServeurProtege(n);
  }
  // Both functions are required: the list with just the first one is refused, and the message
  // names the missing one.
  EXPECT_EQ(synchroniser("H-1", "DUPONT", "Remi",
                         "<t:AFonctions><t:item>FU_SuperAdministrateur</t:item></t:AFonctions>"),
            "faute Il manque la fonction FU_AdministrateurReseau");

  // The search below wants a super-administrator who has a password, so one is given first.
  DonnerMotDePasse("admin.chef", "Chef-2026!");
  const uint32_t precedent = Base()->Utilisateur()->PremierSuperAdministrateurAvecMotDePasse();
  ASSERT_NE(precedent, 0u);
  const int32_t avant = Base()->Utilisateur()->NbArticles();
  EXPECT_EQ(synchroniser("H-1", "DUPONT", "Remi", fonctions), IdentTexte("r.dupont"));
  // An unchanged count shows that the existing user was matched, in spite of the capitals and the
  // missing accent, and that no second one was made.
  EXPECT_EQ(Base()->Utilisateur()->NbArticles(), avant);
  EXPECT_TRUE(Base()->Utilisateur()->GetFonctionsUtilisateur(Numero("r.dupont")).Contient(
      TypeFonctionUtilisateur::FU_SuperAdministrateur));
  EXPECT_FALSE(Base()->Utilisateur()->GetFonctionsUtilisateur(precedent).Contient(
      TypeFonctionUtilisateur::FU_SuperAdministrateur));
  // The previous holder loses the function and not his record.
  EXPECT_TRUE(Base()->Utilisateur()->ArticleExiste(precedent));
  EXPECT_EQ(Appeler("GetIdentUtilisateurFromIdentifiantBaseHebergement", P("AIdentifiant", "H-1")),
            IdentTexte("r.dupont"));
  // The previous super-administrator, who asked, is one no more: his next
  // change is refused; the new one goes on.
  EXPECT_EQ(synchroniser("H-2", "Martin", "Paul", fonctions), "faute Droits insuffisants");
  // From here the calls are made as the new super-administrator, the one who holds the function
  // now.
  OuvrirSession(u"r.dupont");
  // Synchronising again under an identifier already attached is refused and not treated as an
  // update, even for the same user.
  EXPECT_EQ(synchroniser("H-1", "Dupont", "Rémi", fonctions),
            "faute Un utilisateur avec l'identifiant H-1 existe déjà !. Vous devez utiliser les fonctions élémentaires "
            "de modifications");

  EXPECT_EQ(Appeler("SupprimerIdentifiantHebergementDUtilisateur", P("AIdentUtilisateur", IdentTexte("r.dupont"))), "");
  // With the identifier removed the search answers 0 and not a fault, whereas removing it from an
  // unknown user is an error.
  EXPECT_EQ(Appeler("GetIdentUtilisateurFromIdentifiantBaseHebergement", P("AIdentifiant", "H-1")), "0");
  EXPECT_EQ(Appeler("SupprimerIdentifiantHebergementDUtilisateur", P("AIdentUtilisateur", "999999")),
            "faute Utilisateur inexistant");
}

} // namespace SWGestionUtilisateursHebergementTest
