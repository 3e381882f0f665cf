// A request on its own thread against the CAS peer script (which also
// answers chosen statuses and echoes headers), its end treated on the main
// thread's idle-time services.
#include "security/ThreadRequeteHttp.h"

#include "security/Certificat.h"
#include "tests/support/ServeurCasEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

using namespace Quorlin;
using namespace QuorlinTest;
using namespace QuorlinTest::Pairs;

namespace ThreadRequeteHttpTest {

namespace {

TAccesProxySysteme SansProxySystemeRequete() {
  return TAccesProxySysteme{[] { return TypeInfoProxyHttp{1, {}, {}}; }, nullptr};
}

class TServiceEssai : public TServiceRequeteHttpThreadSecondaire {
public:
  void Lancer(ISessionsClientsHttp* ASessions, const String& AUrl, const std::vector<String>& AEntetes = {}) {
    LancerRequete(std::make_unique<TThreadRequeteHttp>(ASessions, AUrl, u"GET", String(), TBytes(), AEntetes, 5000,
                                                       5000, 5000, 5000));
  }
  bool Fini = false;
  TBytes Reponse;
  String TypeMime;
  TypeTabEntetesReponse Entetes;
  std::optional<String> Erreur;

protected:
  void TraiterReponse(const TBytes& AReponse, const String& ATypeMime, const TypeTabEntetesReponse& AEntetes,
                      const Exception* AErreur) override {
    Fini = true;
    Reponse = AReponse;
    TypeMime = ATypeMime;
    Entetes = AEntetes;
    if (AErreur) Erreur = AErreur->Message();
  }
};

// The main thread's loop, reduced to its idle-time services.
bool TournerJusquA(const TServiceEssai& AService) {
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!AService.Fini && std::chrono::steady_clock::now() < fin) {
    TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return AService.Fini;
}

std::string Texte(const TBytes& AOctets) { return std::string(AOctets.begin(), AOctets.end()); }

// Sessions that trust the peer's authority through the machine's "ROOT"
// folder, as the controller's do.
class ThreadRequeteHttp : public ::testing::Test {
protected:
  void SetUp() override {
    fs::create_directories(FMagasins.Chemin() / "ROOT");
    fs::copy_file(FServeur.Autorite(), FMagasins.Chemin() / "ROOT" / "ca.pem");
    DefinirRacineMagasinsCertificats(true, U(FMagasins.Chemin().string()));
    FSessions = Nouveau<TSessionsClientsHttp>(U((FConfig.Chemin() / "").string()), u"Essai",
                                              SansProxySystemeRequete());
  }
  void TearDown() override { DefinirRacineMagasinsCertificats(true, u""); }

  TServeurCasEssai FServeur;
  TDossier FMagasins{"magasins"};
  TDossier FConfig{"config-http"};
  TRef<TSessionsClientsHttp> FSessions;
};

} // namespace

TEST_F(ThreadRequeteHttp, LeStatutDitLeSuccesEtLeTexteDuStatutDevientLErreur) {
  FServeur.Tickets(R"({"tickets": {"ST-1": {"utilisateur": "jdupont"}}})");
  struct TCas {
    const char* Chemin;
    const char* Erreur;  // nullptr: success
    const char* Corps;
  };
  for (const TCas& c : {TCas{"/statut/204", nullptr, ""}, TCas{"/statut/404", "Not Found", "statut"},
                        TCas{"/statut/500", "Internal Server Error", "statut"},
                        TCas{"/cas/serviceValidate?service=x&ticket=ST-1", nullptr, nullptr}}) {
    SCOPED_TRACE(c.Chemin);
    TRef<TServiceEssai> service = Nouveau<TServiceEssai>();
    service->Lancer(FSessions.Get(), U(FServeur.Url(c.Chemin)), {u"x-essai", u"X-Absent"});
    ASSERT_TRUE(TournerJusquA(*service));
    EXPECT_FALSE(service->GetActif());
    if (c.Erreur) {
      ASSERT_TRUE(service->Erreur.has_value());
      EXPECT_EQ(*service->Erreur, U(c.Erreur));
    } else {
      EXPECT_FALSE(service->Erreur.has_value()) << U8(service->Erreur.value_or(u""));
    }
    if (c.Corps) EXPECT_EQ(Texte(service->Reponse), c.Corps);
    else EXPECT_NE(Texte(service->Reponse).find("<cas:user>jdupont</cas:user>"), std::string::npos);
    String valeur;
    EXPECT_TRUE(TrouverEnteteReponse(service->Entetes, u"X-ESSAI", valeur));
    EXPECT_EQ(valeur, u"cas");
    EXPECT_TRUE(TrouverEnteteReponse(service->Entetes, u"x-absent", valeur));
    EXPECT_EQ(valeur, u"");
    EXPECT_FALSE(TrouverEnteteReponse(service->Entetes, u"X-Jamais-Demande", valeur));
  }
}

TEST_F(ThreadRequeteHttp, UnEchecDeTransportArriveCommeErreurSansReponse) {
  TRef<TServiceEssai> service = Nouveau<TServiceEssai>();
  service->Lancer(FSessions.Get(), U("https://localhost:" + std::to_string(PortLibre()) + "/statut/204"), {u"X-Essai"});
  ASSERT_TRUE(TournerJusquA(*service));
  ASSERT_TRUE(service->Erreur.has_value());
  EXPECT_FALSE(service->Erreur->empty());
  EXPECT_TRUE(service->Reponse.empty());
  String valeur;
  EXPECT_TRUE(TrouverEnteteReponse(service->Entetes, u"X-Essai", valeur));
  EXPECT_EQ(valeur, u"");
}

TEST_F(ThreadRequeteHttp, LIdentifiantDeLUrlVoyageEnBasicSeulementSurHttps) {
  const std::string port = std::to_string(FServeur.Port());
  TRef<TServiceEssai> service = Nouveau<TServiceEssai>();
  service->Lancer(FSessions.Get(), U("https://moi:secret@localhost:" + port + "/entetes"));
  ASSERT_TRUE(TournerJusquA(*service));
  ASSERT_FALSE(service->Erreur.has_value()) << U8(*service->Erreur);
  // base64("moi:secret")
  EXPECT_NE(Texte(service->Reponse).find("Authorization: Basic bW9pOnNlY3JldA=="), std::string::npos)
      << Texte(service->Reponse);

  TServeurCasEssai clair(false);
  TRef<TServiceEssai> enClair = Nouveau<TServiceEssai>();
  enClair->Lancer(FSessions.Get(), U("http://moi:secret@localhost:" + std::to_string(clair.Port()) + "/entetes"));
  ASSERT_TRUE(TournerJusquA(*enClair));
  ASSERT_FALSE(enClair->Erreur.has_value()) << U8(*enClair->Erreur);
  EXPECT_EQ(Texte(enClair->Reponse).find("Authorization"), std::string::npos) << Texte(enClair->Reponse);
  ASSERT_EQ(clair.Requetes().size(), 1u);
  EXPECT_EQ(clair.Requetes()[0].find("secret"), std::string::npos);
}

TEST(ServiceRequeteHttpThreadSecondaire, SeulUnStatutDeTroisChiffresCommencantPar2EstUnSucces) {
  for (const auto& [statut, succes] : std::vector<std::pair<const char16_t*, bool>>{
           {u"200", true}, {u"204", true}, {u"299", true}, {u"2", false}, {u"2000", false}, {u"", false},
           {u"301", false}, {u"404", false}, {u"20", false}})
    EXPECT_EQ(TServiceRequeteHttpThreadSecondaire::EstStatutSucces(statut), succes) << U8(statut);
}

} // namespace ThreadRequeteHttpTest
