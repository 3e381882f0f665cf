// A published site: where it listens, its start and stop, HTTPS with the
// certificate bound to its port, and its persisted section.
#include "http/hostconfig/AdminConfigHttp.h"
#include "http/journals/TraitementRequeteConsultationJournalHttp.h"
#include "http/server/GestionServeurHttp.h"
#include "http/tests/ServeurHttpEssai.h"
#include "operations/journals/JournalCommun.h"
#include "security/Certificat.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

#include <fstream>
#include <iterator>

namespace {

using namespace QuorlinTest;
namespace fs = std::filesystem;

// A site with one page under its path; every reported failure is kept.
class TSiteEssai : public TGestionServeurHttp {
  QL_CLASSE(TSiteEssai, TGestionServeurHttp)
public:
  using TGestionServeurHttp::TGestionServeurHttp;
  void SignalerErreur(const String& ATitre, const String& AMessage) override {
    Erreurs.push_back(U8(ATitre) + " | " + U8(AMessage));
  }
  std::vector<std::string> Erreurs;
  String Reponse = u"bonjour";
  String ErreursProjets;

protected:
  String MessageErreursChargementProjets() override { return ErreursProjets; }
  void InitialiserJournaux(const String&) override {
    if (GetTraitementJournaux())
      GetTraitementJournaux()->AjouterJournauxServeur(u"SiteEssai", FJournaux.Get(), nullptr, nullptr, nullptr, nullptr);
  }
  void DeclarerTraitements() override {
    FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, u"erreur.html",
                             Nouveau<TTraitementEssai>([](TEchangeConnexionHttp*) { throw Exception(u"boum"); }));
    FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, u"page.html",
                             Nouveau<TTraitementEssai>([this](TEchangeConnexionHttp* e) { e->SetTexteReponse(Reponse); }));
  }
};

// The application journal's lines, in memory.
class TJournalApplicationEssai : public TJournalEssai {
  QL_CLASSE(TJournalApplicationEssai, TJournalEssai)
public:
  String GetNom() override { return u"Application"; }
};

class GestionServeurHttp : public TEssaiServeurHttp {
protected:
  void SetUp() override {
    TEssaiServeurHttp::SetUp();
    fs::create_directories(FDossier.Chemin() / "config");
    // No binding unless a test makes one.
    DefinirFichierConfigHttpHote(U((FDossier.Chemin() / "config" / "registre.json").string()));
    FPersistance = Nouveau<TPersistanceMemoire>();
    FJournauxSite = CreerListeJournauxHttp(nullptr, u"SiteEssai");
    FJournalApplication = Nouveau<TJournalApplicationEssai>();
    FJournauxSite->AjouterJournal(FJournalApplication.Get(), u"");
  }
  void TearDown() override {
    if (FSite) FSite->Arreter(true);
    FSite = nullptr;
    DefinirFichierConfigHttpHote(u"");
    DefinirRacineMagasinsCertificats(false, u"");
    DefinirRacineMagasinsCertificats(true, u"");
    TEssaiServeurHttp::TearDown();
  }
  void CreerSite(bool AHttps, const String& AAdresse, uint16_t APort, const String& AChemin) {
    FPublication = Nouveau<TParametresPublicationServeurHttpSimple>(AHttps, APort, AAdresse, AChemin);
    FSite = NouveauSite(u"SiteEssai", FPublication.Get(), FJournauxSite.Get());
  }
  TRef<TSiteEssai> NouveauSite(const String& ANom, IParametresPublicationServeurHttp* APublication,
                               IListeJournauxHttp* AJournaux, uint8_t AMode = ModeJournauxAdministration) {
    const uint32_t verbes = BitVerbe(TypeVerbeHttp::HttpVerbGET) | BitVerbe(TypeVerbeHttp::HttpVerbHEAD);
    return Nouveau<TSiteEssai>(ANom, verbes, FPersistance.Get(), FDossier.CheminChaine(), nullptr, APublication,
                               AJournaux, AMode, FAttente.Get());
  }
  // Status and body of a GET on the port.
  std::pair<int, std::string> Page(int APort, const std::string& AChemin) {
    std::string brut;
    PendantService([&] {
      brut = EchangeBrut(APort, "GET " + AChemin + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    });
    const TReponseEssai r = LireReponse(brut);
    return {r.Recue ? r.Statut : 0, r.Corps};
  }

  TDossierTemporaire FDossier;
  TRef<TPersistanceMemoire> FPersistance;
  TRef<IListeJournauxHttp> FJournauxSite;
  TRef<TJournalApplicationEssai> FJournalApplication;
  TRef<TParametresPublicationServeurHttpSimple> FPublication;
  TRef<TSiteEssai> FSite;
};

TEST(PrefixeUrlPublication, FormesDuPrefixe) {
  struct Cas {
    bool Https;
    const char16_t* Adresse;
    uint16_t Port;
    const char16_t* Chemin;
    const char16_t* Attendu;
  };
  const Cas cas[] = {
      {true, u"0.0.0.0", 443, u"/vn/administration/roduruziva", u"https://+:443/vn/administration/roduruziva/"},
      {true, u"0.0.0.0", 443, u"", u"https://+:443/"},
      {false, u"", 8080, u"vn/admin", u"http://+:8080/vn/admin/"},
      {false, u"127.0.0.1", 80, u"/a/b/", u"http://127.0.0.1:80/a/b/"},
      {false, u"::1", 8081, u"/a", u"http://[::1]:8081/a/"},
      {true, u"edt.exemple.fr", 8443, u"/", u"https://edt.exemple.fr:8443/"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TGestionServeurHttp::PrefixeUrl(c.Https, c.Adresse, c.Port, c.Chemin), c.Attendu) << U8(c.Attendu);
}

TEST_F(GestionServeurHttp, HttpsSansLiaisonPublicationImpossible) {
  CreerSite(true, u"0.0.0.0", 443, u"/vn/administration/roduruziva");
  FSite->Demarrer();
  EXPECT_FALSE(FSite->EstActif());
  ASSERT_EQ(FSite->Erreurs.size(), 1u);
  EXPECT_EQ(FSite->Erreurs[0],
            "Publication impossible | Aucune liaison avec un certificat n'a été définie pour le port 443.");
  ASSERT_FALSE(FJournalApplication->Lignes.empty());
  EXPECT_EQ(FJournalApplication->Lignes.back(),
            "Erreur Démarrage serveurhttp SiteEssai Aucune liaison avec un certificat n'a été définie pour le port "
            "443.");
}

// Given a self-signed certificate to fall back on, the same site starts
// over TLS with it, made once in its file, and says so in its journal; the
// next start shows the same certificate.
TEST_F(GestionServeurHttp, HttpsSansLiaisonSurLeCertificatAutoSigne) {
  const int port = Pairs::PortLibre();
  CreerSite(true, u"127.0.0.1", static_cast<uint16_t>(port), u"vn/essai");
  const fs::path fichier = FDossier.Chemin() / "autosigne.pem";
  FSite->SetCertificatAutoSigne(U(fichier.string()), u"essai.example");
  std::string empreinte;
  for (int tour = 0; tour < 2; ++tour) {
    SCOPED_TRACE(tour);
    FSite->Demarrer();
    ASSERT_TRUE(FSite->EstActif()) << (FSite->Erreurs.empty() ? "" : FSite->Erreurs[0]);
    EXPECT_TRUE(FSite->UtiliseCertificatAutoSigne());
    EXPECT_TRUE(FSite->Erreurs.empty());
    EXPECT_NE(std::find(FJournalApplication->Lignes.begin(), FJournalApplication->Lignes.end(),
                        "Aucun certificat n'est lié au port " + std::to_string(port) +
                            " : le site utilise le certificat auto-signé du contrôleur (" + fichier.string() + ")"),
              FJournalApplication->Lignes.end());
    // What a client sees, trusting that file alone.
    EXPECT_EQ(Commande(Pairs::ProgrammeRequis("curl", "curl") + " -sS --max-time 20 --cacert '" + fichier.string() +
                       "' -o /dev/null -w '%{http_code}' https://127.0.0.1:" + std::to_string(port) +
                       "/vn/essai/page.html"),
              "200");
    const std::string texte = Pairs::Lire(fichier);
    if (tour == 0) empreinte = texte;
    EXPECT_EQ(texte, empreinte);
    EXPECT_EQ(fs::status(fichier).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    FSite->Arreter(false);
  }
}

// Served under its path only; a second start starts nothing; a stop and a
// start on another port move the site.
TEST_F(GestionServeurHttp, DemarrageArretEtChangementDePort) {
  const int port1 = Pairs::PortLibre();
  CreerSite(false, u"127.0.0.1", static_cast<uint16_t>(port1), u"vn/essai");
  FSite->Demarrer();
  ASSERT_TRUE(FSite->EstActif()) << (FSite->Erreurs.empty() ? "" : FSite->Erreurs[0]);
  EXPECT_EQ(FSite->GetServeur()->GetUrl(), u"http://127.0.0.1:" + IntToStr(port1) + u"/vn/essai/");
  EXPECT_EQ(Page(port1, "/vn/essai/page.html"), std::make_pair(200, std::string("bonjour")));
  EXPECT_NE(Page(port1, "/page.html").first, 200);
  EXPECT_NE(Page(port1, "/vn/essaipage.html").first, 200);
  const auto journaux = Page(port1, "/vn/essai/log.html");
  EXPECT_EQ(journaux.first, 200);
  EXPECT_NE(journaux.second.find("<B>Application</B>"), std::string::npos) << journaux.second;

  TServeurHttp* serveur = FSite->GetAbonnesServeur();
  FSite->Demarrer();
  EXPECT_TRUE(FSite->EstActif());
  EXPECT_EQ(FSite->GetAbonnesServeur(), serveur);
  EXPECT_TRUE(FSite->Erreurs.empty());
  EXPECT_EQ(std::count(FJournalApplication->Lignes.begin(), FJournalApplication->Lignes.end(),
                       "Démarrage serveur http SiteEssai"),
            1);

  const int port2 = Pairs::PortLibre();
  FSite->Arreter(false);
  EXPECT_FALSE(FSite->EstActif());
  EXPECT_EQ(FJournalApplication->Lignes.back(), "Arrêt serveur http SiteEssai");
  EXPECT_EQ(Pairs::Connecter(port1), -1);
  FPublication->SetPort(static_cast<uint16_t>(port2));
  FSite->Demarrer();
  ASSERT_TRUE(FSite->EstActif());
  EXPECT_EQ(Page(port2, "/vn/essai/page.html"), std::make_pair(200, std::string("bonjour")));
  EXPECT_EQ(Pairs::Connecter(port1), -1);
  EXPECT_TRUE(FSite->Erreurs.empty());
}

// A site whose journals lack them writes its own application journal, and
// the exceptions of its handlers go to its JSON journal "Exceptions".
TEST_F(GestionServeurHttp, JournauxApplicationEtExceptions) {
  const String dossierSite = FDossier.CheminChaine() + u"/SiteEssai";
  TRef<IListeJournauxHttp> journaux = CreerListeJournauxHttp(nullptr, u"SiteEssai");
  journaux->AjouterJournal(TUtilitaireGestionServeurHttp::InstancierJournalException(dossierSite).Get(), u"");
  const int port = Pairs::PortLibre();
  FSite = NouveauSite(
      u"SiteEssai", Nouveau<TParametresPublicationServeurHttpSimple>(false, static_cast<uint16_t>(port), u"", u""),
      journaux.Get());
  FSite->Demarrer();
  ASSERT_TRUE(FSite->EstActif());
  EXPECT_EQ(Page(port, "/erreur.html").first, 404);
  FSite->Arreter(false);
  auto contenu = [](const fs::path& ADossier) {
    std::string r;
    if (fs::is_directory(ADossier))
      for (const auto& f : fs::directory_iterator(ADossier)) r += Pairs::Lire(f.path());
    return r;
  };
  const std::string application = contenu(FDossier.Chemin() / "SiteEssai" / "Application");
  EXPECT_NE(application.find("Démarrage serveur http SiteEssai\r\n"), std::string::npos) << application;
  EXPECT_NE(application.find("Arrêt serveur http SiteEssai\r\n"), std::string::npos) << application;
  const std::string exceptions = contenu(FDossier.Chemin() / "SiteEssai" / "Exceptions");
  EXPECT_NE(exceptions.find("\"message\":\"TraiterEntetesRequete\",\"classException\":\"Exception\","
                            "\"messageException\":\"boum\"}"),
            std::string::npos)
      << exceptions;
}

// Two sites on one port share its listener; a request goes to the site of
// the longest base path that starts it, and the port outlives its first
// owner.
TEST_F(GestionServeurHttp, SitesPartageantUnPort) {
  const int port = Pairs::PortLibre();
  CreerSite(false, u"127.0.0.1", static_cast<uint16_t>(port), u"/vn");
  TRef<TSiteEssai> admin = NouveauSite(
      u"Admin", Nouveau<TParametresPublicationServeurHttpSimple>(false, static_cast<uint16_t>(port), u"127.0.0.1",
                                                                 u"/vn/admin"),
      CreerListeJournauxHttp(nullptr, u"Admin").Get());
  admin->Reponse = u"admin";
  FSite->Demarrer();
  admin->Demarrer();
  ASSERT_TRUE(admin->EstActif()) << (admin->Erreurs.empty() ? "" : admin->Erreurs[0]);
  EXPECT_EQ(admin->GetServeur()->GetHote(), FSite->GetServeur());
  struct Cas {
    const char* Chemin;
    int Statut;
    const char* Corps;
  };
  const Cas cas[] = {
      {"/vn/admin/page.html", 200, "admin"},
      {"/VN/Admin/page.html", 200, "admin"},
      {"/vn/page.html", 200, "bonjour"},
      {"/vn/administration/page.html", 404, ""},
  };
  for (const Cas& c : cas) {
    const auto r = Page(port, c.Chemin);
    EXPECT_EQ(r.first, c.Statut) << c.Chemin;
    if (c.Statut == 200) {
      EXPECT_EQ(r.second, c.Corps) << c.Chemin;
    }
  }

  FSite->Arreter(false);
  EXPECT_TRUE(admin->EstActif());
  EXPECT_EQ(admin->GetServeur()->GetHote(), nullptr);
  EXPECT_EQ(Page(port, "/vn/admin/page.html"), std::make_pair(200, std::string("admin")));
  EXPECT_NE(Page(port, "/vn/page.html").second, "bonjour");
  FSite->Demarrer();
  EXPECT_EQ(FSite->GetServeur()->GetHote(), admin->GetServeur());
  EXPECT_EQ(Page(port, "/vn/page.html"), std::make_pair(200, std::string("bonjour")));
  admin->Arreter(true);
  EXPECT_EQ(FSite->GetServeur()->GetHote(), nullptr);
  EXPECT_EQ(Page(port, "/vn/page.html"), std::make_pair(200, std::string("bonjour")));
  EXPECT_TRUE(admin->Erreurs.empty());
  EXPECT_TRUE(FSite->Erreurs.empty());
}

// Web projects that did not load are reported at each start, which goes on.
TEST_F(GestionServeurHttp, ErreursDeProjetsSignaleesAChaqueDemarrage) {
  const int port = Pairs::PortLibre();
  CreerSite(false, u"127.0.0.1", static_cast<uint16_t>(port), u"");
  FSite->ErreursProjets = u"Projet Console : fichier déclaratif illisible";
  for (int i = 1; i <= 2; ++i) {
    FSite->Demarrer();
    EXPECT_TRUE(FSite->EstActif());
    ASSERT_EQ(FSite->Erreurs.size(), size_t(i));
    EXPECT_EQ(FSite->Erreurs.back(), "Publication impossible | Projet Console : fichier déclaratif illisible");
    FSite->Arreter(false);
  }
}

// Another listener on the port: the start fails with the system's reason
// and the site stays stopped.
TEST_F(GestionServeurHttp, PortOccupe) {
  int port = 0;
  const int occupant = Pairs::EcouterLocal(port);
  ASSERT_GE(occupant, 0);
  CreerSite(false, u"127.0.0.1", static_cast<uint16_t>(port), u"");
  FSite->Demarrer();
  ::close(occupant);
  EXPECT_FALSE(FSite->EstActif());
  ASSERT_EQ(FSite->Erreurs.size(), 1u);
  EXPECT_EQ(FSite->Erreurs[0].rfind("Publication impossible | ", 0), 0u);
  EXPECT_NE(FSite->Erreurs[0].find("Une autre application écoute"), std::string::npos) << FSite->Erreurs[0];
}

// HTTPS with the certificate bound to the port in the machine's store, as a
// client trusting only the test authority sees it.
TEST_F(GestionServeurHttp, HttpsAvecLeCertificatLie) {
  Pairs::TDossier pki("pki");
  Pairs::TAutoriteEssai autorite(pki.Chemin());
  autorite.Signer("serveur", "serveur lie");
  const fs::path p12 = autorite.Pkcs12("serveur");
  std::ifstream f(p12, std::ios::binary);
  const TBytes conteneur{std::istreambuf_iterator<char>(f), {}};
  ASSERT_FALSE(conteneur.empty());
  DefinirRacineMagasinsCertificats(false, U((FDossier.Chemin() / "utilisateur").string()));
  DefinirRacineMagasinsCertificats(true, U((FDossier.Chemin() / "machine").string()));
  TRef<ICertificat> certificat =
      ImporterPfx(conteneur, TypeMotDePasseOffusque::Create(u"x"), TypeOptionStockageClesPriveesPfx::oscProcessus,
                  false)
          ->Certificats()
          .front();
  OuvrirMagasinCertificatsSysteme(u"MY", true)->Ajouter(certificat.Get(), u"");
  const int port = Pairs::PortLibre();
  TypeLiaisonCertificat liaison;
  ASSERT_TRUE(TypeLiaisonCertificat::LireCle(u"0.0.0.0:" + IntToStr(port), liaison));
  liaison.EmpreinteCertificat = certificat->Empreinte(BCRYPT_SHA1_ALG_HANDLE);
  TAdminConfigHttp().CreerLiaisonCertificat(liaison);

  CreerSite(true, u"127.0.0.1", static_cast<uint16_t>(port), u"/vn/admin");
  // Until the machine trusts its authority, the binding is refused.
  FSite->Demarrer();
  EXPECT_FALSE(FSite->EstActif());
  ASSERT_EQ(FSite->Erreurs.size(), 1u);
  EXPECT_EQ(FSite->Erreurs[0], "Publication impossible | La liaison pour Hôte par défaut pour IPv4:" +
                                   std::to_string(port) +
                                   " est invalide : Le certificat ne convient pas car le certificat racine ou un "
                                   "certificat intermédiaire est manquant. Veuillez retenter l'opération en exécutant "
                                   "l'application en tant que root.");
  FSite->Erreurs.clear();
  // The machine trusts the authority, as a bound certificate's chain must end there.
  fs::create_directories(FDossier.Chemin() / "machine" / "ROOT");
  fs::copy_file(autorite.Certificat(), FDossier.Chemin() / "machine" / "ROOT" / "autorite.pem");
  FSite->Demarrer();
  ASSERT_TRUE(FSite->EstActif()) << (FSite->Erreurs.empty() ? "" : FSite->Erreurs[0]);
  const std::string python = Pairs::ProgrammeRequis("python3", "python3");
  const std::string script =
      "import ssl, socket\n"
      "c = ssl.create_default_context(cafile='" + autorite.Certificat().string() + "')\n"
      "s = c.wrap_socket(socket.create_connection(('127.0.0.1', " + std::to_string(port) +
      ")), server_hostname='localhost')\n"
      "s.sendall(b'GET /vn/admin/page.html HTTP/1.1\\r\\nHost: localhost\\r\\nConnection: close\\r\\n\\r\\n')\n"
      "r = b''\n"
      "while True:\n"
      "    b = s.recv(65536)\n"
      "    if not b: break\n"
      "    r += b\n"
      "print(dict(x[0] for x in s.getpeercert()['subject'])['commonName'])\n"
      "print(r.split(b'\\r\\n')[0].decode(), r.split(b'\\r\\n\\r\\n', 1)[1].decode())\n";
  Pairs::Ecrire(pki.Chemin() / "client.py", script);
  EXPECT_EQ(Commande(python + " '" + (pki.Chemin() / "client.py").string() + "'"),
            "serveur lie\nHTTP/1.1 200 OK bonjour\n");
}

TEST_F(GestionServeurHttp, SectionCopieeDesParametresPartagesAvecLesValeursParDefaut) {
  FPersistance = Nouveau<TPersistanceMemoire>(
      u"<ROOT/>", u"<ROOT><GESTIONSERVEURHTTP_SITEESSAI VERSION=\"1\"><OPTIONS><AUTORISERLOGADISTANCE>1"
                  u"</AUTORISERLOGADISTANCE></OPTIONS><LOGODEPARTEMENT><URLIMAGE>i.png</URLIMAGE><URLLIEN>l</URLLIEN>"
                  u"</LOGODEPARTEMENT><COLLECTIVITE><GENRECOLLECTIVITE>5</GENRECOLLECTIVITE></COLLECTIVITE>"
                  u"</GESTIONSERVEURHTTP_SITEESSAI></ROOT>");
  CreerSite(false, u"127.0.0.1", 0, u"");
  EXPECT_FALSE(FSite->GetAutoriserLogADistance());
  EXPECT_EQ(FSite->GetUrlImageLogo(), u"");
  EXPECT_EQ(FSite->GetGenreCollectivite(), 0u);
  EXPECT_EQ(FPersistance->FSauvegardes, 1);
  EXPECT_EQ(FPersistance->Texte(),
            u"<ROOT><GESTIONSERVEURHTTP_SITEESSAI VERSION=\"1\"><OPTIONS><AUTORISERLOGADISTANCE>0"
            u"</AUTORISERLOGADISTANCE></OPTIONS><LOGODEPARTEMENT><URLIMAGE/><URLLIEN/></LOGODEPARTEMENT>"
            u"<COLLECTIVITE><GENRECOLLECTIVITE>0</GENRECOLLECTIVITE></COLLECTIVITE>"
            u"</GESTIONSERVEURHTTP_SITEESSAI></ROOT>");
}

// The site's own section is read only in its known version; an unreadable
// switch reads as off; every change is saved at once.
TEST_F(GestionServeurHttp, SectionPropreLueEtEnregistree) {
  struct Cas {
    const char16_t* Version;
    const char16_t* Autoriser;
    bool Autorise;
    const char16_t* Image;
    uint32_t Genre;
  };
  const Cas cas[] = {
      {u"1", u"1", true, u"i.png", 5},
      {u"1", u"oui", false, u"i.png", 5},
      {u"2", u"1", false, u"", 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Version) + " " + U8(c.Autoriser));
    FPersistance = Nouveau<TPersistanceMemoire>(
        u"<ROOT><GESTIONSERVEURHTTP_SITEESSAI VERSION=\"" + String(c.Version) +
        u"\"><OPTIONS><AUTORISERLOGADISTANCE>" + c.Autoriser +
        u"</AUTORISERLOGADISTANCE></OPTIONS><LOGODEPARTEMENT><URLIMAGE>i.png</URLIMAGE></LOGODEPARTEMENT>"
        u"<COLLECTIVITE><GENRECOLLECTIVITE>5</GENRECOLLECTIVITE></COLLECTIVITE></GESTIONSERVEURHTTP_SITEESSAI></ROOT>");
    CreerSite(false, u"127.0.0.1", 0, u"");
    EXPECT_EQ(FSite->GetAutoriserLogADistance(), c.Autorise);
    EXPECT_EQ(FSite->GetUrlImageLogo(), c.Image);
    EXPECT_EQ(FSite->GetGenreCollectivite(), c.Genre);
    EXPECT_EQ(FPersistance->FSauvegardes, 0);
    FSite = nullptr;
  }
  FPersistance = Nouveau<TPersistanceMemoire>();
  CreerSite(false, u"127.0.0.1", 0, u"");
  FSite->SetLogoDepartement(u"logo.png", u"https://exemple.fr/");
  FSite->SetGenreCollectivite(3);
  FSite->SetAutoriserLogADistance(true);
  FSite->SetAutoriserLogADistance(true);
  EXPECT_EQ(FPersistance->FSauvegardes, 3);
  EXPECT_EQ(FPersistance->Texte(),
            u"<ROOT><GESTIONSERVEURHTTP_SITEESSAI VERSION=\"1\"><OPTIONS><AUTORISERLOGADISTANCE>1"
            u"</AUTORISERLOGADISTANCE></OPTIONS><LOGODEPARTEMENT><URLIMAGE>logo.png</URLIMAGE>"
            u"<URLLIEN>https://exemple.fr/</URLLIEN></LOGODEPARTEMENT><COLLECTIVITE><GENRECOLLECTIVITE>3"
            u"</GENRECOLLECTIVITE></COLLECTIVITE></GESTIONSERVEURHTTP_SITEESSAI></ROOT>");
  FSite = nullptr;
  CreerSite(false, u"127.0.0.1", 0, u"");
  EXPECT_TRUE(FSite->GetAutoriserLogADistance());
  EXPECT_EQ(FSite->GetUrlLienLogo(), u"https://exemple.fr/");
  EXPECT_EQ(FSite->GetGenreCollectivite(), 3u);
}

// The journal pages reach the loopback blocks only, and the configured
// public blocks only while remote consultation is on; the blocks are kept.
TEST_F(GestionServeurHttp, AdressesAutoriseesDesJournaux) {
  CreerSite(false, u"127.0.0.1", 0, u"");
  auto texte = [&] {
    std::string r;
    for (const TypeBlocIp& b : FSite->AdressesAutoriseesJournaux()) r += U8(BlocIpVersChaine(b)) + " ";
    return r;
  };
  EXPECT_EQ(texte(), "127.0.0.0/8 ::1/128 ");
  FSite->SetAutoriserLogADistance(true);
  EXPECT_EQ(texte(), "127.0.0.0/8 ::1/128 ");
  FSite->SetBlocsLogADistance({ChaineVersBlocIp(u"203.0.113.0/24"), ChaineVersBlocIp(u"198.51.100.0/23")});
  EXPECT_EQ(texte(), "127.0.0.0/8 198.51.100.0/23 203.0.113.0/24 ::1/128 ");
  FSite->SetAutoriserLogADistance(false);
  EXPECT_EQ(texte(), "127.0.0.0/8 ::1/128 ");
  FSite->SetAutoriserLogADistance(true);
  FSite = nullptr;
  CreerSite(false, u"127.0.0.1", 0, u"");
  EXPECT_EQ(texte(), "127.0.0.0/8 198.51.100.0/23 203.0.113.0/24 ::1/128 ");
}

// Each mode of journal consultation: whether the page exists and whether the
// stored remote switch counts.
TEST_F(GestionServeurHttp, ModesDeConsultationDesJournaux) {
  FPersistance = Nouveau<TPersistanceMemoire>(
      u"<ROOT><GESTIONSERVEURHTTP_SITEESSAI VERSION=\"1\"><OPTIONS><AUTORISERLOGADISTANCE>1</AUTORISERLOGADISTANCE>"
      u"</OPTIONS><BLOCSLOGADISTANCE><BLOC>203.0.113.0/24</BLOC><BLOC>pas un bloc</BLOC></BLOCSLOGADISTANCE>"
      u"</GESTIONSERVEURHTTP_SITEESSAI></ROOT>");
  struct Cas {
    uint8_t Mode;
    int StatutPage;
    bool Distance;
  };
  const Cas cas[] = {
      {ModeJournauxAdministration, 200, true},
      {ModeJournauxSansConsultation, 404, false},
      {ModeJournauxConsultation, 200, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(int(c.Mode));
    const int port = Pairs::PortLibre();
    FSite = NouveauSite(
        u"SiteEssai", Nouveau<TParametresPublicationServeurHttpSimple>(false, static_cast<uint16_t>(port), u"", u""),
        FJournauxSite.Get(), c.Mode);
    EXPECT_EQ(FSite->GetTraitementJournaux() != nullptr, c.StatutPage == 200);
    EXPECT_EQ(FSite->GetAutoriserLogADistance(), c.Distance);
    EXPECT_EQ(FSite->GetBlocsLogADistance().size(), 1u);
    FSite->Demarrer();
    ASSERT_TRUE(FSite->EstActif());
    FPort = port;
    EXPECT_EQ(Requete("GET /log.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "127.0.0.2").Statut,
              c.StatutPage);
    FSite->Arreter(true);
    FSite = nullptr;
  }
}

} // namespace
