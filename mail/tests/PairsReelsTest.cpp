// Mails through real SMTP servers started on 127.0.0.1: Node's smtp-server
// (STARTTLS or implicit TLS; PLAIN, LOGIN, XOAUTH2) and aiosmtpd
// (OAUTHBEARER), both behind a certificate of a test authority.
#include "mail/smtp/ClientSmtp.h"
#include "mail/tests/PairSmtpScripte.h"
#include "mail/tests/ServeurSmtpNodeEssai.h"
#include "platform/journal/JournalSysteme.h"
#include "platform/rtl/Format.h"
#include "security/Certificat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>

using namespace Quorlin;
using namespace MailEssai;
using namespace QuorlinTest::Pairs;

namespace PairsReelsTest {

namespace {

fs::path DossierPairs() { return DossierPairsMail(); }

class PairsSmtpReels : public ::testing::Test {
protected:
  void SetUp() override {
    FAutorite = std::make_unique<TAutoriteEssai>(FDossier.Chemin());
    FAutorite->Signer("serveur", "localhost");
    FAutorite->Signer("autre", "autre.example", "subjectAltName=DNS:autre.example\nextendedKeyUsage=serverAuth\n");
    DefinirRacineMagasinsCertificats(true, U((FDossier.Chemin() / "machine").string()));
    DefinirRacineMagasinsCertificats(false, U((FDossier.Chemin() / "utilisateur").string()));
    fs::create_directories(FDossier.Chemin() / "machine" / "ROOT");
    fs::create_directories(FDossier.Chemin() / "recus");
  }
  void TearDown() override {
    FServeur.reset();
    FNode.reset();
    DefinirRacineMagasinsCertificats(true, u"");
    DefinirRacineMagasinsCertificats(false, u"");
  }
  void FaireConfiance() {
    fs::copy_file(FAutorite->Certificat(), FDossier.Chemin() / "machine" / "ROOT" / "autorite.pem",
                  fs::copy_options::overwrite_existing);
  }
  // Node's smtp-server; fails the test when Node or the package is missing.
  void DemarrerSmtpServer(bool AImplicite, const std::string& AMethodes, const std::string& ACertificat = "serveur") {
    FNode = std::make_unique<TServeurSmtpNode>();
    FNode->Demarrer(FDossier.Chemin(), AImplicite, AMethodes, ACertificat);
    FPort = FNode->Port();
  }
  void DemarrerAiosmtpd() {
    FNode.reset();
    ASSERT_TRUE(fs::exists("/usr/bin/python3")) << "python3 is missing";
    ASSERT_EQ(std::system("/usr/bin/python3 -c 'import aiosmtpd' 2>/dev/null"), 0)
        << "aiosmtpd is missing: install the Debian package python3-aiosmtpd (scripts/setup.sh)";
    FPort = PortLibre();
    const fs::path d = FDossier.Chemin();
    FServeur = std::make_unique<TProcessus>(
        std::vector<std::string>{"/usr/bin/python3", (DossierPairs() / "serveur_oauthbearer.py").string(),
                                 std::to_string(FPort), (d / "serveur.pem").string(), (d / "serveur.key").string(),
                                 (d / "recus").string(), "jean", "jeton-123"},
        d / "serveur.log");
    ASSERT_TRUE(AttendrePort(FPort)) << Lire(d / "serveur.log");
  }
  TypeConfigSmtp Config(bool AImplicite, TypeGenreAuthentificationSmtp AGenre) {
    TypeConfigSmtp c;
    c.NomServeur = u"127.0.0.1";
    c.PortTcpServeur = static_cast<uint16_t>(FPort);
    c.NomClient = u"client.essai";
    c.TLSImplicite = AImplicite;
    c.AvecAuthentification = true;
    c.GenreAuthentification = AGenre;
    c.Identifiant = TypeLoginOffusque::Create(u"jean");
    c.MotDePasse = TypeMotDePasseOffusque::Create(u"mdp-Éé9");
    c.ConfigOAuth.PointTermJeton = u"https://jeton.example/token";
    c.ConfigOAuth.PointTermAutorisation = u"https://jeton.example/auth";
    c.ConfigOAuth.Etendue = u"smtp";
    c.ConfigOAuth.IdClient = TypeLoginOffusque::Create(u"client");
    c.ConfigOAuth.AvecJetons = true;
    c.ConfigOAuth.JetonAcces = TypeMotDePasseOffusque::Create(u"jeton-123");
    c.TimeOut = 5000;
    c.Confirmes = true;
    return c;
  }
  static TypeCourriersSmtp TroisCourriers() {
    TypeCourriersSmtp c;
    for (int i = 1; i <= 3; ++i) {
      const String n = Format(u"%d", {i});
      c.push_back(Courrier(u"m" + n, u"a@x.fr", {u"b@y.fr", u"c@z.fr"},
                           u"Subject: essai " + n + u"\r\nMessage-ID: <" + n + u"@x.fr>\r\n\r\n.corps " + n +
                               u"\r\n.\r\nfin\r\n"));
    }
    return c;
  }
  std::vector<std::string> Recus() {
    if (FNode) return FNode->Courriers();
    std::vector<std::string> r;
    for (int i = 1; fs::exists(FDossier.Chemin() / "recus" / (std::to_string(i) + ".eml")); ++i)
      r.push_back(Lire(FDossier.Chemin() / "recus" / (std::to_string(i) + ".eml")));
    return r;
  }

  TDossier FDossier{"smtp"};
  std::unique_ptr<TAutoriteEssai> FAutorite;
  std::unique_ptr<TProcessus> FServeur;
  std::unique_ptr<TServeurSmtpNode> FNode;
  int FPort = 0;
};

} // namespace

TEST_F(PairsSmtpReels, TroisCourriersParMethodeEtModeTLS) {
  struct Cas {
    const char* Nom;
    bool Implicite;
    const char* Methodes;
    TypeGenreAuthentificationSmtp Genre;
    bool Aiosmtpd;
    const char* Commande;
  } cas[] = {
      {"STARTTLS, PLAIN", false, "\"PLAIN\",\"LOGIN\"", TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse, false,
       ">> AUTH PLAIN <masqué>"},
      {"TLS implicite, LOGIN", true, "\"LOGIN\"", TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse, false,
       ">> AUTH LOGIN"},
      {"STARTTLS, XOAUTH2", false, "\"XOAUTH2\"", TypeGenreAuthentificationSmtp::gasOAuth, false,
       ">> AUTH XOAUTH2 <masqué>"},
      {"STARTTLS, OAUTHBEARER", false, "", TypeGenreAuthentificationSmtp::gasOAuth, true,
       ">> AUTH OAUTHBEARER <masqué>"},
  };
  FaireConfiance();
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    for (const fs::directory_entry& e : fs::directory_iterator(FDossier.Chemin() / "recus")) fs::remove(e.path());
    if (c.Aiosmtpd) DemarrerAiosmtpd();
    else DemarrerSmtpServer(c.Implicite, c.Methodes);
    const TypeCourriersSmtp courriers = TroisCourriers();
    TRef<TCallBackEssai> callback(Nouveau<TCallBackEssai>(courriers));
    TClientSmtp client(Config(c.Implicite, c.Genre), callback.Get(), false);
    client.EnvoyerTout();
    EXPECT_EQ(callback->FErreurs, std::vector<String>{});
    EXPECT_EQ(callback->FEnvoyes, (std::vector<String>{u"m1", u"m2", u"m3"}));
    const std::vector<std::string> recus = Recus();
    ASSERT_EQ(recus.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(recus[i], U8(courriers[i].Donnees));
    bool commandeVue = false;
    for (const String& t : callback->FTraces) {
      commandeVue = commandeVue || t.starts_with(U(c.Commande));
      // No secret, and no Base64 of one, in any trace.
      for (const char16_t* secret : {u"mdp-", u"jeton-123", u"amVhbg", u"bWRw", u"AGplYW4A"})
        EXPECT_EQ(t.find(secret), String::npos) << U8(t);
    }
    EXPECT_TRUE(commandeVue);
    FServeur.reset();
  }
}

// The refusal says why in French; OpenSSL's own words go to the journal only.
TEST_F(PairsSmtpReels, CertificatRefuseRienNEstEnvoye) {
  struct Cas {
    const char* Nom;
    bool Confiance;
    const char* Certificat;
    const char16_t* Raison;
  } cas[] = {{"autorité inconnue", false, "serveur",
              u"le certificat du correspondant n'est garanti par aucune autorité de confiance de cette machine"},
             {"certificat d'un autre nom", true, "autre",
              u"le certificat du correspondant n'est pas établi pour ce nom ou cette adresse"}};
  std::mutex verrou;
  std::vector<String> journal;
  const TypePuitsJournalSysteme puits = DefinirPuitsJournalSysteme([&](const TypeEvenementSysteme& AEvenement) {
    std::lock_guard<std::mutex> v(verrou);
    journal.push_back(AEvenement.Message);
  });
  const std::shared_ptr<void> retablir(nullptr, [&](void*) { DefinirPuitsJournalSysteme(puits); });
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    if (c.Confiance) FaireConfiance();
    for (bool implicite : {false, true}) {
      DemarrerSmtpServer(implicite, "\"PLAIN\"", c.Certificat);
      TRef<TCallBackEssai> callback(Nouveau<TCallBackEssai>(TroisCourriers()));
      TClientSmtp client(Config(implicite, TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse), callback.Get(),
                         false);
      client.EnvoyerTout();
      EXPECT_EQ(callback->FErreurs.size(), 1u);
      for (const String& e : callback->FErreurs) {
        EXPECT_NE(e.find(c.Raison), String::npos) << U8(e);
        EXPECT_EQ(e.find(u"verify failed"), String::npos) << U8(e);
      }
      {
        std::lock_guard<std::mutex> v(verrou);
        EXPECT_TRUE(std::any_of(journal.begin(), journal.end(), [&](const String& ALigne) {
          return ALigne.starts_with(c.Raison) && ALigne.find(u"certificate verify failed") != String::npos;
        })) << (journal.empty() ? std::string() : U8(journal.back()));
        journal.clear();
      }
      EXPECT_EQ(callback->FEchecs, (std::vector<String>{u"m1:", u"m2:", u"m3:"}));
      EXPECT_TRUE(callback->FEnvoyes.empty());
      EXPECT_TRUE(Recus().empty());
      for (const String& t : callback->FTraces) EXPECT_FALSE(t.starts_with(u">> AUTH")) << U8(t);
      FServeur.reset();
    }
  }
}

} // namespace PairsReelsTest
