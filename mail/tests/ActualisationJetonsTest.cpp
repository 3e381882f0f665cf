// The refresh of the SMTP account's OAuth2 tokens against a real token
// endpoint (oidc-provider over https with the test authority) and an https
// stub for the answers a real server will not give on demand.
#include "application/tests/DossierFixeEssai.h"
#include "communication/tests/OutilsCommunication.h"
#include "mail/settings/ActualisationJetonsOAuthSmtp.h"
#include "mail/settings/SecretsMessagerie.h"
#include "mail/tests/FournisseurOidcEssai.h"
#include "security/Certificat.h"
#include "security/SessionsClientsHttp.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Quorlin;
using namespace QuorlinTest::Pairs;

namespace ActualisationJetonsTest {

namespace {

fs::path DossierPairs() { return fs::path(QUORLIN_SOURCES) / "tests" / "peers"; }

constexpr int64_t KMinute = 60000;
// Added to the real clock so that a test can jump ahead by minutes without waiting. It is global
// to the file, hence the reset at the start of SetUp.
std::atomic<int64_t> DecalageHorloge{0};
int64_t Horloge() { return TickCountMs() + DecalageHorloge.load(); }

// Wires the real settings storage to the real refresh service, with two things replaced: the
// clock, and a request function that counts before calling the true one. A test stores a
// configuration, asks the storage to refresh, lets the service work, then reads the configuration
// back.
class ActualisationJetons : public ::testing::Test {
protected:
  void SetUp() override {
    DecalageHorloge = 0;
    DefinirDossierCleSecretsMessagerie(U(FDossier.Chemin().string()));
    FAutorite = std::make_unique<TAutoriteEssai>(FDossier.Chemin());
    FAutorite->Signer("serveur", "127.0.0.1");
    fs::create_directories(FDossier.Chemin() / "machine" / "ROOT");
    // The test authority is placed in the machine's root store, which is then redirected to this
    // folder. Without it the local servers' certificates would have no recognised issuer.
    fs::copy_file(FAutorite->Certificat(), FDossier.Chemin() / "machine" / "ROOT" / "ca.pem");
    DefinirRacineMagasinsCertificats(true, U((FDossier.Chemin() / "machine").string()));
    fs::create_directories(FDossier.Chemin() / "http");
    FSessions = TRef<ISessionsClientsHttp>(
        Nouveau<TSessionsClientsHttp>(U((FDossier.Chemin() / "http").string()), u"Essai"));
    FService = TRef<TServiceQuorlinActualisationJetonsOAuthSmtp>(Nouveau<TServiceQuorlinActualisationJetonsOAuthSmtp>(
        [this](ISessionsClientsHttp* ASessions, const String& AUrl, const TBytes& ACorps) {
          // Counted before the call, so a request that fails or is refused counts as well.
          ++FRequetes;
          return ExecuterRequeteJetonsHttp(ASessions, AUrl, ACorps);
        },
        &Horloge));
    FInformation = TRef<IInformationApplication>(Nouveau<TInformationApplication>(
        u"Contrôleur Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
        TypeVersion{5, 1}, TypePlateforme::win64, TypePaysDistribution::FRANCE, 2));
    FAttente = TRef<IAttente>(Nouveau<QuorlinTest::TAttenteServices>());
    // The storage receives the service created above; its ActualiserJetons is what the tests call,
    // and the service writes renewed tokens back into it.
    FStockage = TRef<TStockageParametresInternet>(Nouveau<TStockageParametresInternet>(
        gspFichierParametres, ospJamaisEnvoiSurServeur, FInformation.Get(),
        TRef<IDossierSpecial>(Nouveau<EssaiDossiers::TDossierFixeEssai>(U(FDossier.Chemin().string()) + u"/")).Get(),
        FSessions.Get(), FAttente.Get(), nullptr, nullptr, FService.Get()));
    TypeComptesExpediteur comptes;
    TypeInfoExpediteurSmtp info;
    info.NomEtAdresse = {u"Scolarité", u"scolarite@exemple.fr"};
    comptes.AjouterInfoExpediteur(info);
    FStockage->SetComptesExpediteur(comptes);
  }
  // The storage goes first, as it was given the service and the sessions. The certificate root and
  // the key folder are process-wide settings, so they are reset instead of being left on this
  // test's folder.
  void TearDown() override {
    FStockage = nullptr;
    FService = nullptr;
    FSessions = nullptr;
    FServeur.reset();
    FFournisseur.reset();
    DefinirRacineMagasinsCertificats(true, u"");
    DefinirDossierCleSecretsMessagerie(String());
  }

  // oidc-provider; fails the test when Node or the package is missing.
  String DemarrerFournisseur() {
    FFournisseur = std::make_unique<MailEssai::TFournisseurOidcEssai>();
    const std::string jeton = FFournisseur->Demarrer(FDossier.Chemin());
    // The port is known only once the provider has started; Url depends on it.
    FPort = FFournisseur->Port();
    return U(jeton);
  }
  // The port is chosen here and passed to the stub on its command line. Waiting for it to answer
  // keeps the first request from arriving before the stub listens. A failed ASSERT leaves only
  // this helper, not the test that called it.
  void DemarrerStub() {
    FPort = PortLibre();
    const fs::path d = FDossier.Chemin();
    FServeur = std::make_unique<TProcessus>(
        std::vector<std::string>{"/usr/bin/python3", (DossierPairs() / "stub-jetons-https.py").string(),
                                 std::to_string(FPort), (d / "serveur.pem").string(), (d / "serveur.key").string()},
        d / "stub.log");
    ASSERT_TRUE(AttendrePort(FPort)) << Lire(d / "stub.log");
  }
  // Meaningful only after one of the two servers has been started, since FPort is 0 until then.
  String Url(const char* AChemin) const { return U("https://127.0.0.1:" + std::to_string(FPort) + AChemin); }

  // Builds a complete OAuth configuration whose access token expires AValidite milliseconds from
  // now. A negative value gives a token already expired: -KMinute puts the expiry one minute in
  // the past. The access token is a fixed marker, so a test can tell whether it was replaced.
  TypeConfigSmtp Config(const String& AUrl, const String& AJetonActualisation, int64_t AValidite) {
    TypeConfigSmtp c;
    c.NomServeur = u"smtp.exemple.fr";
    c.AvecAuthentification = true;
    c.Identifiant = TypeLoginOffusque::Create(u"jean");
    c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
    c.ConfigOAuth.IdClient = TypeLoginOffusque::Create(u"client-smtp");
    c.ConfigOAuth.SecretClient = TypeMotDePasseOffusque::Create(u"secret du client");
    c.ConfigOAuth.PointTermAutorisation = u"https://127.0.0.1/autorisation";
    c.ConfigOAuth.PointTermJeton = AUrl;
    c.ConfigOAuth.Etendue = u"openid offline_access";
    c.ConfigOAuth.AvecJetons = true;
    c.ConfigOAuth.JetonAcces = TypeMotDePasseOffusque::Create(u"ancien-jeton");
    c.ConfigOAuth.JetonActualisation = TypeMotDePasseOffusque::Create(AJetonActualisation);
    // Uses the shifted clock, the same one the service was given, so both agree on what has
    // expired.
    c.ConfigOAuth.ExpirationJetonAcces = Horloge() + AValidite;
    c.Confirmes = true;
    return c;
  }
  // Reads from the storage, so it shows what the service wrote there and not what the test
  // supplied.
  TypeConfigSmtp ConfigStockee() {
    TypeConfigSmtp c;
    FStockage->GetConfigSmtp(c);
    return c;
  }
  // The idle services run until no request is under way.
  void FinirRequete() {
    // The service's work advances when the idle services are invoked, here on the test's own
    // thread. 2000 rounds of 5 ms allow at least ten seconds before the assertion below fails.
    for (int i = 0; i < 2000 && FService->GetActif(); ++i) {
      TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(FService->GetActif());
  }

  // Declared first, so destroyed last: the members below use files in this folder.
  TDossier FDossier{"jetons-oauth"};
  std::unique_ptr<TAutoriteEssai> FAutorite;
  std::unique_ptr<TProcessus> FServeur;
  std::unique_ptr<MailEssai::TFournisseurOidcEssai> FFournisseur;
  int FPort = 0;
  std::atomic<int> FRequetes{0};
  TRef<ISessionsClientsHttp> FSessions;
  TRef<TServiceQuorlinActualisationJetonsOAuthSmtp> FService;
  TRef<IInformationApplication> FInformation;
  TRef<IAttente> FAttente;
  TRef<TStockageParametresInternet> FStockage;
};

} // namespace

// One scenario in successive steps on the same provider. Their order matters: the refused step
// needs a refresh token that the earlier renewal has already consumed, and FRequetes accumulates
// from one step to the next.
TEST_F(ActualisationJetons, AvecUnVraiPointDeTerminaison) {
  const String jetonInitial = DemarrerFournisseur();
  ASSERT_FALSE(jetonInitial.empty());

  // Six minutes left: valid, nothing sent.
  FStockage->SetConfigSmtp(Config(Url("/token"), jetonInitial, 6 * KMinute));
  // Together with the next step, this places the start of renewal somewhere between four and six
  // minutes before expiry.
  EXPECT_EQ(FStockage->ActualiserJetons(false), sajJetonValide);
  EXPECT_FALSE(FService->GetActif());
  EXPECT_EQ(FRequetes, 0);

  // Four minutes: a request starts, the current token is still used.
  FStockage->SetConfigSmtp(Config(Url("/token"), jetonInitial, 4 * KMinute));
  EXPECT_EQ(FStockage->ActualiserJetons(false), sajJetonValide);
  EXPECT_TRUE(FService->GetActif());
  EXPECT_EQ(FStockage->ActualiserJetons(false), sajJetonValide);  // the same request still runs
  FinirRequete();
  EXPECT_EQ(FRequetes, 1);
  const TypeConfigSmtp renouvelee = ConfigStockee();
  EXPECT_NE(EnClair(renouvelee.ConfigOAuth.JetonAcces), u"ancien-jeton");
  EXPECT_FALSE(EnClair(renouvelee.ConfigOAuth.JetonAcces).empty());
  // The provider rotates its refresh tokens: the new one is kept.
  const String jetonTourne = EnClair(renouvelee.ConfigOAuth.JetonActualisation);
  EXPECT_NE(jetonTourne, jetonInitial);
  EXPECT_FALSE(jetonTourne.empty());
  // 3500000 ms is a little over 58 minutes, far beyond the four minutes of the old token, so the
  // expiry must come from the provider's answer.
  EXPECT_GT(renouvelee.ConfigOAuth.ExpirationJetonAcces, Horloge() + 3500000);
  EXPECT_EQ(FStockage->ActualiserJetons(false), sajJetonValide);
  EXPECT_EQ(FRequetes, 1);

  // Settings brought back to the consumed token: refused, never sent again.
  FStockage->SetConfigSmtp(Config(Url("/token"), jetonInitial, -KMinute));
  // The token has expired, so unlike the four-minute case there is nothing usable meanwhile and
  // the status says the refresh is under way.
  EXPECT_EQ(FStockage->ActualiserJetons(false), sajActualisationEnCours);
  FinirRequete();
  EXPECT_EQ(FRequetes, 2);
  // A refusal leaves the stored tokens as they were.
  EXPECT_EQ(EnClair(ConfigStockee().ConfigOAuth.JetonAcces), u"ancien-jeton");
  // An hour is well past the pause that follows a silent server, which shows that a refusal is not
  // lifted by time.
  DecalageHorloge = 60 * KMinute;
  EXPECT_EQ(FStockage->ActualiserJetons(false), sajActualisationImpossible);
  EXPECT_FALSE(FService->GetActif());
  EXPECT_EQ(FRequetes, 2);
  // The largest value means that no later time is planned for another attempt.
  EXPECT_EQ(FService->PasAvant(), std::numeric_limits<int64_t>::max());
  // Changed settings make a new request possible.
  FStockage->SetConfigSmtp(Config(Url("/token"), u"un autre jeton", -KMinute));
  EXPECT_EQ(FStockage->ActualiserJetons(false), sajActualisationEnCours);
  FinirRequete();
  EXPECT_EQ(FRequetes, 3);
  // Nothing of the exchange reaches the provider's log but its refusal.
  EXPECT_EQ(Lire(FDossier.Chemin() / "oidc.log").find("secret du client"), std::string::npos);
}

TEST_F(ActualisationJetons, AttendreLaFinPasseParLaBoucle) {
  const String jeton = DemarrerFournisseur();
  FStockage->SetConfigSmtp(Config(Url("/token"), jeton, -KMinute));
  // With true the call returns only once the refresh is over, so FinirRequete is not needed.
  EXPECT_EQ(FStockage->ActualiserJetons(true), sajJetonValide);
  EXPECT_EQ(FStockage->GetStatutActualisationJetons(), sajJetonValide);
  EXPECT_EQ(FRequetes, 1);
}

TEST_F(ActualisationJetons, ReponsesDuStub) {
  DemarrerStub();
  struct Cas {
    const char* Chemin;
    bool Acceptee;
  } cas[] = {{"/chaine", true}, {"/texte", false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Chemin);
    // Each case stores a different endpoint, so the outcome of the previous one does not prevent
    // its request.
    FStockage->SetConfigSmtp(Config(Url(c.Chemin), u"jeton", -KMinute));
    EXPECT_EQ(FStockage->ActualiserJetons(false), sajActualisationEnCours);
    FinirRequete();
    EXPECT_EQ(EnClair(ConfigStockee().ConfigOAuth.JetonAcces), c.Acceptee ? u"jeton-stub" : u"ancien-jeton");
  }
}

// Unlike a refusal, silence allows another attempt after a pause. The offsets replace one another
// and do not add up: 9 minutes is still too early, 11 is late enough.
TEST_F(ActualisationJetons, SilenceRienPendantDixMinutes) {
  DemarrerStub();
  FStockage->SetConfigSmtp(Config(Url("/silence"), u"jeton", -KMinute));
  EXPECT_EQ(FStockage->ActualiserJetons(false), sajActualisationEnCours);
  FinirRequete();
  EXPECT_EQ(FRequetes, 1);
  DecalageHorloge = 9 * KMinute;
  EXPECT_EQ(FStockage->ActualiserJetons(false), sajActualisationImpossible);
  EXPECT_EQ(FRequetes, 1);
  DecalageHorloge = 11 * KMinute;
  EXPECT_EQ(FStockage->ActualiserJetons(false), sajActualisationEnCours);
  FinirRequete();
  EXPECT_EQ(FRequetes, 2);
}

TEST_F(ActualisationJetons, ReglagesChangesPendantLaRequete) {
  DemarrerStub();
  FStockage->SetConfigSmtp(Config(Url("/chaine"), u"jeton", -KMinute));
  EXPECT_EQ(FStockage->ActualiserJetons(false), sajActualisationEnCours);
  // Changed before the answer is handled: it is ignored, and the new
  // settings get their own request, which this stub refuses.
  FStockage->SetConfigSmtp(Config(Url("/texte"), u"jeton", -KMinute));
  FinirRequete();
  FinirRequete();
  EXPECT_EQ(FRequetes, 2);
  // Had the first answer been applied, the token would be the one /chaine gives, as in
  // ReponsesDuStub.
  EXPECT_EQ(EnClair(ConfigStockee().ConfigOAuth.JetonAcces), u"ancien-jeton");
  EXPECT_EQ(ConfigStockee().ConfigOAuth.PointTermJeton, Url("/texte"));
}

// Two reasons for not sending are checked apart. The first address is plain http. The second is
// https, so only the stop requested just before can explain that it is not tried.
TEST_F(ActualisationJetons, SansHttpsAucuneRequete) {
  FStockage->SetConfigSmtp(Config(u"http://127.0.0.1:1/token", u"jeton", -KMinute));
  EXPECT_EQ(FStockage->ActualiserJetons(false), sajActualisationImpossible);
  EXPECT_EQ(FRequetes, 0);
  FService->DemanderArret();
  FStockage->SetConfigSmtp(Config(u"https://127.0.0.1:1/token", u"jeton", -KMinute));
  EXPECT_EQ(FStockage->ActualiserJetons(false), sajActualisationImpossible);
  EXPECT_EQ(FRequetes, 0);
}

} // namespace ActualisationJetonsTest
