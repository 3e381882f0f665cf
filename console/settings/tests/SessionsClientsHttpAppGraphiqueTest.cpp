// The console's HTTP sessions testing a proxy that asks for credentials,
// tinyproxy with Basic and squid with Digest on loopback: the login window
// typed gives a success and the credentials are kept, never as typed, the
// proxy's name alone in the list; the window cancelled keeps nothing and
// the test ends without credentials.
#include "console/settings/SessionsClientsHttpAppGraphique.h"

#include "console/settings/DialoguesIdentification.h"
#include "console/settings/FicheConfigClientsHttp.h"
#include "console/settings/TesterAccesInternet.h"
#include "console/settings/tests/PairsProxiesEssai.h"
#include "foundation/FinDePortee.h"
#include "security/Certificat.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "ui/html/QLHTMLViewer.h"
#include "foundation/AttenteBloquante.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "tests/support/PairsReseauEssai.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/tests/support/RepondreFiche.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace QuorlinTest::SessionsClientsHttpAppGraphiqueTest {

using namespace Quorlin;
using namespace QuorlinTest::Pairs;
namespace fs = std::filesystem;

// Tests its own addresses only.
class TSessionsEssai : public TSessionsClientsHttpAppGraphique {
public:
  TSessionsEssai(const String& ADossier, String AUrl) : TSessionsEssai(ADossier, std::vector<String>{std::move(AUrl)}) {}
  TSessionsEssai(const String& ADossier, std::vector<String> AUrls)
      : TSessionsClientsHttpAppGraphique(ADossier, u"Essai",
                                         TAccesProxySysteme{[] { return TypeInfoProxyHttp{1, {}, {}}; }, nullptr}),
        FUrls(std::move(AUrls)) {}

  // The search the configuration window asks for finds nothing here.
  std::vector<TypePropositionModifConfigClientsHttp> RechercherAutresConfigs(IAttente*) override {
    ++Recherches;
    return {};
  }
  int Recherches = 0;

protected:
  std::vector<String> UrlsTest(const TypeConfigClientsHttp&) override { return FUrls; }

private:
  std::vector<String> FUrls;
};

using SessionsConsole = TEssaiIhm;

TEST_F(SessionsConsole, AProxyAskingForCredentialsSucceedsOnceTypedAndKeepsNothingWhenCancelled) {
  TPairsProxiesAuth pairs("tests-www");
  const String& page = pairs.Page;
  for (const TPairsProxiesAuth::TCas& c : pairs.Cas()) {
    SCOPED_TRACE(c.Nom);
    const String proxy = u"127.0.0.1:" + IntToStr(c.Port);
    TDossierTemporaire d;
    TRef<TSessionsEssai> s = Nouveau<TSessionsEssai>(d.CheminChaine() + u"/", page);
    TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();

    // Cancelled: the test goes on without credentials, nothing is kept.
    String explication;
    RepondreFiche<TDlgVerificationMDP>([&](TDlgVerificationMDP* D) { explication = D->LabelExplication()->Caption(); },
                                       mrCancel);
    auto r = s->TesterProxy(proxy, attente.Get());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Etat, TypeEtatTestConfigClientsHttp::etcAuthProxyNecessaire) << U8(r[0].InfoCompl);
    EXPECT_EQ(explication, u"Veuillez vous authentifier auprès du serveur proxy " + proxy);
    EXPECT_TRUE(s->GetTabProxiesAvecInfoAuth().empty());

    // Typed: a success; the credentials kept for that proxy, obfuscated.
    RepondreFiche<TDlgVerificationMDP>(
        [&](TDlgVerificationMDP* D) {
          D->PUserName()->SetText(u"moi");
          D->EditMotDePasse()->SetText(U(c.MotDePasse));
        },
        mrOk);
    r = s->TesterProxy(proxy, attente.Get());
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].Etat, TypeEtatTestConfigClientsHttp::etcSucces) << U8(r[0].InfoCompl);
    EXPECT_EQ(s->GetTabProxiesAvecInfoAuth(), std::vector<String>{proxy});
    // Neither the login nor the password is written as typed.
    const std::string stocke = TexteDossier(d.Chemin());
    EXPECT_EQ(stocke.find(c.MotDePasse), std::string::npos);
    EXPECT_EQ(stocke.find(">moi<"), std::string::npos);
  }
}

// The internet check: an https address answered by a server error is
// enough; http alone is not, and the problem box opens; its link asks for
// the configuration dialog, which these sessions do not offer: an error.
TEST_F(SessionsConsole, InternetIsReachedWhenAnHttpsServerAnswersEvenWithAnError) {
  TDossier www("internet-tls");
  Ecrire(www.Chemin() / "page.txt", "bonjour");
  TNginxTlsEssai nginx(www.Chemin());
  DefinirRacineMagasinsCertificats(true, Utf8VersChaine(nginx.Machine().string()));
  TFinDePortee retablir([] { DefinirRacineMagasinsCertificats(true, u""); });
  TMessagesInstalles messages;
  const String http = u"http://127.0.0.1:" + IntToStr(nginx.Port()) + u"/page.txt";
  const String httpsAbsente = u"https://localhost:" + IntToStr(nginx.PortTls()) + u"/absente";
  const String httpsFerme = u"https://localhost:" + IntToStr(PortLibre()) + u"/page.txt";
  TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();

  TDossierTemporaire d1;
  TRef<TSessionsEssai> erreurServeur =
      Nouveau<TSessionsEssai>(d1.CheminChaine() + u"/", std::vector<String>{httpsFerme, httpsAbsente});
  {
    TRepondeurBoites repondeur;
    EXPECT_TRUE(TesterAccesInternet(erreurServeur.Get(), attente.Get()));
    EXPECT_TRUE(repondeur.Vues().empty());
  }

  TDossierTemporaire d2;
  TRef<TSessionsEssai> httpSeul = Nouveau<TSessionsEssai>(d2.CheminChaine() + u"/", std::vector<String>{http, httpsFerme});
  {
    // Closed by its own button: false, nothing opened.
    TRepondeurBoites repondeur({TRepondeurBoites::Fermeture()});
    EXPECT_FALSE(TesterAccesInternet(httpSeul.Get(), attente.Get()));
    ASSERT_EQ(repondeur.Vues().size(), 1u);
    EXPECT_TRUE(messages.Messages->Vus.empty());
  }
  {
    // The link: the configuration window opens, searches, and is closed;
    // the second test still fails.
    bool fenetre = false;
    RepondreFiche<TFicheConfigClientsHttp>([&](TFicheConfigClientsHttp* F) { fenetre = F->Config() == httpSeul.Get(); },
                                           mrCancel);
    TRepondeurBoites repondeur({TRepondeurBoites::Avec(TRepondeurBoites::Fermeture(), [](TQLCustomBoiteDeDialogue* B) {
      auto* viewer = dynamic_cast<TQLCustomHTMLViewer*>(B->Controle());
      ASSERT_NE(viewer, nullptr);
      bool suivre = true;
      viewer->OnBeforeBrowse(viewer, nullptr, suivre);
      EXPECT_FALSE(suivre);
    })});
    EXPECT_FALSE(TesterAccesInternet(httpSeul.Get(), attente.Get()));
    Application->OnIdle = nullptr;
    EXPECT_TRUE(fenetre);
    EXPECT_LE(httpSeul->Recherches, 1);
    EXPECT_TRUE(messages.Messages->Vus.empty());
  }
  EXPECT_FALSE(AccesHttpsReussi({}));
  EXPECT_FALSE(TestsAvecEchec({}));
}

} // namespace QuorlinTest::SessionsClientsHttpAppGraphiqueTest
