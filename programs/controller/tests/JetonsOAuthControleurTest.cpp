// The running controller's SMTP account signs in with OAuth2: its access
// token expired while the controller was stopped.  At start the controller
// renews it from a real provider (oidc-provider over https), then mails a
// user's security notification with XOAUTH2; the SMTP server accepts only a
// token the provider says is active.  Running, it renews the token again
// before it expires.  The new tokens are kept sealed: no token and no client
// secret reaches a file of the controller in clear.
// The console runs in a process of its own.
#include "foundation/EntitesSgml.h"
#include "mail/settings/SecretsMessagerie.h"
#include "mail/settings/StockageParametresInternet.h"
#include "mail/tests/FournisseurOidcEssai.h"
#include "mail/tests/ServeurSmtpNodeEssai.h"
#include "programs/controller/Controleur.h"
#include "programs/controller/ServicesMessagerieControleur.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/ControleurAdminTcpEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"
#include "security/Hachage.h"
#include "sessions/securing/I_ServiceSecurisationCompteBU.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace ConsoleLoginEssai;
using namespace ControleurEssai;
using namespace BaseControleurEssai;

namespace JetonsOAuthControleurTest {

namespace {

constexpr const char16_t* KAdministrateur = u"admin";
constexpr const char16_t* KMotDePasse = u"Un-secret-1234";
constexpr const char16_t* KJetonPerime = u"jeton-perime-0123456789";
// The provider's access tokens live five minutes and a half; the running
// controller, told to check them every 5 s rather than every minute, finds
// one in its last five minutes about half a minute after it got it.
constexpr int KDureeJetonSecondes = 330;
constexpr const char* KPeriodeJetonsSecondes = "5";

// The mail settings of the controller's shared folder "Commun", read and
// written as the controller does, under the key of its working folder.
class TReglagesMessagerieEssai {
public:
  TReglagesMessagerieEssai(const fs::path& ACommun, const fs::path& ATravail) {
    DefinirDossierCleSecretsMessagerie(U(ATravail.string()));
    TRef<IInformationApplication> information = InformationControleurEssai();
    TRef<IDossierSpecial> dossier(Nouveau<EssaiDossiers::TDossierFixeEssai>(U(ACommun.string()) + u"/"));
    FStockage = TRef<TStockageParametresInternet>(Nouveau<TStockageParametresInternet>(
        gspFichierParametres, ospJamaisEnvoiSurServeur, information.Get(), dossier.Get(), nullptr, nullptr, nullptr,
        nullptr, nullptr));
  }
  ~TReglagesMessagerieEssai() {
    FStockage = nullptr;
    DefinirDossierCleSecretsMessagerie(String());
  }
  TStockageParametresInternet* operator->() const { return FStockage.Get(); }
  TypeConfigSmtp Config() const {
    TypeConfigSmtp c;
    FStockage->GetConfigSmtp(c);
    return c;
  }

private:
  TRef<TStockageParametresInternet> FStockage;
};

// The SMTP server of the test over STARTTLS, the account "jean" signing in
// with an access token that expired a minute ago.
TypeConfigSmtp ConfigOAuthPerimee(int APortSmtp, const MailEssai::TFournisseurOidcEssai& AFournisseur,
                                  const std::string& AJetonActualisation) {
  TypeConfigSmtp c;
  c.NomServeur = u"127.0.0.1";
  c.PortTcpServeur = static_cast<uint16_t>(APortSmtp);
  c.AvecAuthentification = true;
  c.Identifiant = TypeLoginOffusque::Create(u"jean");
  c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
  c.ConfigOAuth.IdClient = TypeLoginOffusque::Create(U(MailEssai::TFournisseurOidcEssai::IdClient));
  c.ConfigOAuth.SecretClient = TypeMotDePasseOffusque::Create(U(MailEssai::TFournisseurOidcEssai::SecretClient));
  c.ConfigOAuth.PointTermAutorisation = U(AFournisseur.Url("/auth"));
  c.ConfigOAuth.PointTermJeton = U(AFournisseur.Url("/token"));
  c.ConfigOAuth.Etendue = u"openid offline_access";
  c.ConfigOAuth.AvecJetons = true;
  c.ConfigOAuth.JetonAcces = TypeMotDePasseOffusque::Create(KJetonPerime);
  c.ConfigOAuth.JetonActualisation = TypeMotDePasseOffusque::Create(U(AJetonActualisation));
  c.ConfigOAuth.ExpirationJetonAcces = TickCountMs() - 60000;
  c.Confirmes = true;
  return c;
}

template <typename F>
bool Attendre(F AEstFait, int64_t ADelaiMs = 60000) {
  for (int64_t i = 0; i < ADelaiMs / 50; ++i) {
    if (AEstFait()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return AEstFait();
}

} // namespace

TEST(JetonsOAuthControleur, JetonRenouveleAuDemarrageEtAvantSonExpirationCourrierEnXOAuth2) {
  TBancControleur banc;
  QuorlinTest::Pairs::TDossier pairs("oauth-controleur");
  QuorlinTest::Pairs::TAutoriteEssai autorite(pairs.Chemin());
  autorite.Signer("serveur", "127.0.0.1");
  fs::create_directories(banc.Certificats() / "ROOT");
  fs::copy_file(autorite.Certificat(), banc.Certificats() / "ROOT" / "ca.pem");
  MailEssai::TFournisseurOidcEssai fournisseur;
  const std::string jetonInitial = fournisseur.Demarrer(pairs.Chemin(), KDureeJetonSecondes);
  ASSERT_FALSE(jetonInitial.empty());
  MailEssai::TServeurSmtpNode smtp;
  smtp.Demarrer(pairs.Chemin(), false, "\"XOAUTH2\"", "serveur", "", fournisseur.Introspection(autorite.Certificat()));

  // On a free port: this test runs beside the other controllers' tests,
  // which put theirs in service on the default one.
  fs::path travail;
  uint16_t port = 0;
  ASSERT_TRUE(PreparerControleurAdminTcp(banc, travail, port));
  TBaseControleurEssai(travail).AffecterEMail(KAdministrateur, u"jean@exemple.fr");
  const fs::path commun = banc.Etat() / *travail.lexically_relative(banc.Etat()).begin() / "Commun";
  {
    TReglagesMessagerieEssai reglages(commun, travail);
    TypeComptesExpediteur comptes;
    TypeInfoExpediteurSmtp info;
    info.NomEtAdresse = {u"Scolarité", u"scolarite@exemple.fr"};
    comptes.AjouterInfoExpediteur(info);
    reglages->SetComptesExpediteur(comptes);
    reglages->SetConfigSmtp(ConfigOAuthPerimee(smtp.Port(), fournisseur, jetonInitial));
  }

  // At start the token is renewed, once, and the rotated refresh token kept.
  ::setenv(VariablePeriodeJetonsMessagerie, KPeriodeJetonsSecondes, 1);
  TExecution e;
  const testing::AssertionResult demarre = DemarrerControleur(banc, e);
  ::unsetenv(VariablePeriodeJetonsMessagerie);
  ASSERT_TRUE(demarre);
  TypeConfigSmtp renouvelee;
  auto jetonAccesDevenu = [&](const String& AAncien) {
    TReglagesMessagerieEssai reglages(commun, travail);
    renouvelee = reglages.Config();
    return EnClair(renouvelee.ConfigOAuth.JetonAcces) != AAncien;
  };
  EXPECT_TRUE(Attendre([&] { return jetonAccesDevenu(KJetonPerime); })) << LireFichierBanc(fournisseur.Journal());
  const String jetonAcces = EnClair(renouvelee.ConfigOAuth.JetonAcces);
  const String jetonActualisation = EnClair(renouvelee.ConfigOAuth.JetonActualisation);
  ASSERT_FALSE(jetonAcces.empty());
  EXPECT_NE(jetonAcces, KJetonPerime);
  EXPECT_FALSE(jetonActualisation.empty());
  EXPECT_NE(jetonActualisation, U(jetonInitial));
  EXPECT_GT(renouvelee.ConfigOAuth.ExpirationJetonAcces, TickCountMs() + 300000);
  EXPECT_EQ(fournisseur.Requetes(), 1);

  // A console's user gets his security notification by mail.
  LancerTestEnfant("JetonsOAuthControleurEnfant.DISABLED_NotificationDeSecurite", VariablesSocketEnfant(banc));
  EXPECT_TRUE(Attendre([&] { return !smtp.Enveloppes().empty(); })) << LireFichierBanc(fournisseur.Journal());
  const std::vector<std::string> enveloppes = smtp.Enveloppes();
  ASSERT_EQ(enveloppes.size(), 1u);
  EXPECT_NE(enveloppes[0].find("\"a\":[\"jean@exemple.fr\"]"), std::string::npos) << enveloppes[0];
  // Signed in with the renewed token, which the provider found active.
  const std::string clair = U8(jetonAcces);
  const std::string empreinte = U8(OctetsVersHexa(HacherSHA256(TBytes(clair.begin(), clair.end())), false));
  EXPECT_NE(enveloppes[0].find("\"empreinteJeton\":\"" + empreinte + "\""), std::string::npos) << enveloppes[0];
  EXPECT_EQ(fournisseur.Requetes(), 1);

  // While it runs, the token is renewed before it expires.
  EXPECT_TRUE(Attendre([&] { return jetonAccesDevenu(jetonAcces); }, 100000)) << LireFichierBanc(fournisseur.Journal());
  ASSERT_TRUE(ArreterControleurProprement(e));
  EXPECT_EQ(fournisseur.Requetes(), 2);
  const String jetonAccesSuivant = EnClair(renouvelee.ConfigOAuth.JetonAcces);
  const String jetonActualisationSuivant = EnClair(renouvelee.ConfigOAuth.JetonActualisation);
  EXPECT_NE(jetonActualisationSuivant, jetonActualisation);

  // Sealed in the settings; in clear nowhere in the controller's files
  // (settings, journals, traces).
  const std::string reglages = LireFichierBanc(commun / "Config.xcfg");
  for (const char* element : {"<JetonAcces", "<JetonActualisation", "<SecretClient"}) {
    const size_t debut = reglages.find(element);
    ASSERT_NE(debut, std::string::npos) << element << reglages;
    EXPECT_EQ(reglages.compare(reglages.find('>', debut) + 1, 3, "v2:"), 0) << element << reglages;
  }
  const std::vector<std::string> secrets{U8(jetonAcces),        U8(jetonActualisation),
                                         U8(jetonAccesSuivant), U8(jetonActualisationSuivant),
                                         jetonInitial,          MailEssai::TFournisseurOidcEssai::SecretClient};
  int fichiers = 0;
  for (const fs::directory_entry& f : fs::recursive_directory_iterator(banc.Racine())) {
    if (!f.is_regular_file()) continue;
    ++fichiers;
    const std::string contenu = LireFichierBanc(f.path());
    for (const std::string& secret : secrets) EXPECT_EQ(contenu.find(secret), std::string::npos) << f.path();
  }
  EXPECT_GT(fichiers, 10);
}

// Logs in as the administrator, whose security notification is mailed.
TEST(JetonsOAuthControleurEnfant, DISABLED_NotificationDeSecurite) {
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  auto console =
      PairSurLaSocket(attente.Get(), VariableEnfant(KVarExecutionEnfant), VariableEnfant(KVarSocketEnfant));
  ASSERT_TRUE(console);
  ASSERT_FALSE(LoguerConsoleEssai(*console, KAdministrateur, KMotDePasse).EstVide());
  EXPECT_TRUE(console->Service<IServiceCapaciteEnvoiMailServeur>()->GetPermetEnvoi());
  console->Service<IServiceSecurisationCompteBU>()->CreerNotificationApplicative(
      u"Nouvelle connexion", u"Une connexion à votre compte a eu lieu depuis un nouvel appareil.", false);
}

} // namespace JetonsOAuthControleurTest
