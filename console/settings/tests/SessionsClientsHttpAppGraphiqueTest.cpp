// The console's HTTP sessions testing a proxy that asks for credentials,
// tinyproxy with Basic and squid with Digest on loopback: the login window
// typed gives a success and the credentials are kept, never as typed, the
// proxy's name alone in the list; the window cancelled keeps nothing and
// the test ends without credentials.
#include "console/settings/SessionsClientsHttpAppGraphique.h"

#include "console/settings/DialoguesIdentification.h"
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

// Tests its own address only.
class TSessionsEssai : public TSessionsClientsHttpAppGraphique {
public:
  TSessionsEssai(const String& ADossier, String AUrl)
      : TSessionsClientsHttpAppGraphique(ADossier, u"Essai",
                                         TAccesProxySysteme{[] { return TypeInfoProxyHttp{1, {}, {}}; }, nullptr}),
        FUrl(std::move(AUrl)) {}

protected:
  std::vector<String> UrlsTest(const TypeConfigClientsHttp&) override { return {FUrl}; }

private:
  String FUrl;
};

std::string TexteDossier(const fs::path& ADossier) {
  std::string tout;
  for (const auto& e : fs::recursive_directory_iterator(ADossier))
    if (e.is_regular_file()) tout += Lire(e.path());
  return tout;
}

using SessionsConsole = TEssaiIhm;

TEST_F(SessionsConsole, AProxyAskingForCredentialsSucceedsOnceTypedAndKeepsNothingWhenCancelled) {
  TDossier www("tests-www");
  Ecrire(www.Chemin() / "page.txt", "bonjour");
  TNginxEssai nginx(www.Chemin());
  TTinyproxyEssai basique("moi", "secret-basique");
  TSquidEssai digest(true);
  const String page = u"http://127.0.0.1:" + IntToStr(nginx.Port()) + u"/page.txt";
  struct TCas {
    const char* Nom;
    int Port;
    const char* MotDePasse;
  } const cas[] = {{"Basic", basique.Port(), "secret-basique"}, {"Digest", digest.Port(), "secret"}};
  for (const TCas& c : cas) {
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

} // namespace QuorlinTest::SessionsClientsHttpAppGraphiqueTest
