#include "security/SessionsClientsHttp.h"

#include "foundation/AttenteBloquante.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Quorlin;
using namespace QuorlinTest;
using namespace QuorlinTest::Pairs;

namespace TestConfigClientsHttpTest {

namespace {

// squid asking for Digest credentials (user "moi", password "secret").
class TSquidDigestEssai {
public:
  TSquidDigestEssai() : FDossier("squid") {
    const std::string squid = ProgrammeRequis("squid", "squid");
    const std::string aide = "/usr/lib/squid/digest_file_auth";
    if (::access(aide.c_str(), X_OK) != 0) throw std::runtime_error(aide + " is missing: install the Debian package squid");
    FPort = PortLibre();
    const fs::path d = FDossier.Chemin();
    fs::permissions(d, fs::perms::all);
    Ecrire(d / "passwd", "moi:secret\n");
    Ecrire(d / "squid.conf",
           "http_port 127.0.0.1:" + std::to_string(FPort) + "\npid_filename none\ncache_log " + (d / "cache.log").string() +
               "\naccess_log stdio:" + (d / "access.log").string() + "\ncache deny all\ncoredump_dir " + d.string() +
               "\nshutdown_lifetime 0 seconds\nauth_param digest program " + aide + " " + (d / "passwd").string() +
               "\nauth_param digest realm essai\nacl auth proxy_auth REQUIRED\nhttp_access allow auth\n"
               "http_access deny all\n");
    fs::permissions(d / "passwd", fs::perms::all);
    FProcessus = std::make_unique<TProcessus>(
        std::vector<std::string>{squid, "-N", "-f", (d / "squid.conf").string()}, d / "sortie.log");
    if (!AttendrePort(FPort, std::chrono::seconds(20)))
      throw std::runtime_error("squid did not start: " + Lire(d / "sortie.log") + Lire(d / "cache.log"));
  }
  int Port() const { return FPort; }

private:
  TDossier FDossier;
  int FPort = 0;
  std::unique_ptr<TProcessus> FProcessus;
};

// A proxy that only knows NTLM: every request gets a 407 asking for it.
class TProxyNtlmEssai {
public:
  TProxyNtlmEssai() {
    FEcoute = EcouterLocal(FPort);
    FThread = std::thread([this] {
      while (!FArret) {
        const int c = ::accept(FEcoute, nullptr, nullptr);
        if (c < 0) break;
        char tampon[4096];
        (void)::recv(c, tampon, sizeof tampon, 0);
        const std::string r =
            "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: NTLM\r\nContent-Length: 0\r\n"
            "Connection: close\r\n\r\n";
        (void)::send(c, r.data(), r.size(), MSG_NOSIGNAL);
        ::close(c);
      }
    });
  }
  ~TProxyNtlmEssai() {
    FArret = true;
    ::shutdown(FEcoute, SHUT_RDWR);
    ::close(FEcoute);
    FThread.join();
  }
  int Port() const { return FPort; }

private:
  int FEcoute = -1;
  int FPort = 0;
  std::atomic<bool> FArret{false};
  std::thread FThread;
};

// Tests its own URLs only, and counts the demands for credentials it refuses.
class TSessionsEssai : public TSessionsClientsHttp {
public:
  TSessionsEssai(const String& ADossier, std::vector<String> AUrls)
      : TSessionsClientsHttp(ADossier, u"Essai", TAccesProxySysteme{[] { return TypeInfoProxyHttp{1, {}, {}}; }, nullptr}),
        FUrls(std::move(AUrls)) {}
  std::atomic<int> Demandes{0};
  bool DemanderInfoAuthProxy(const String&, TypeInfoAuthHttp&) override {
    ++Demandes;
    return false;
  }

protected:
  std::vector<String> UrlsTest(const TypeConfigClientsHttp&) override { return FUrls; }

private:
  std::vector<String> FUrls;
};

String Local(int APort) { return u"127.0.0.1:" + IntToStr(APort); }

} // namespace

TEST(TestConfigClientsHttp, ChaqueReponseEstClasseeSelonLeProxyQuiLaPortee) {
  TDossier www("tests-www");
  Ecrire(www.Chemin() / "page.txt", "bonjour");
  TNginxEssai nginx(www.Chemin());
  TTinyproxyEssai libre;
  TTinyproxyEssai basique("moi", "secret");
  TSquidDigestEssai digest;
  TProxyNtlmEssai ntlm;
  const String page = u"http://127.0.0.1:" + IntToStr(nginx.Port()) + u"/page.txt";
  const String absente = u"http://127.0.0.1:" + IntToStr(nginx.Port()) + u"/absente";

  struct TCas {
    const char* Nom;
    String Proxy;  // '' tests the configuration in force (direct)
    String Url;
    TypeEtatTestConfigClientsHttp Etat;
    int Demandes;
  } const cas[] = {
      {"direct", u"", page, TypeEtatTestConfigClientsHttp::etcSucces, 0},
      {"404 par un proxy", Local(libre.Port()), absente, TypeEtatTestConfigClientsHttp::etcErreurServeur, 0},
      {"Basic", Local(basique.Port()), page, TypeEtatTestConfigClientsHttp::etcAuthProxyNecessaire, 1},
      {"Digest", Local(digest.Port()), page, TypeEtatTestConfigClientsHttp::etcAuthProxyNecessaire, 1},
      {"NTLM seul", Local(ntlm.Port()), page, TypeEtatTestConfigClientsHttp::etcErreurComm, 0},
  };
  for (const TCas& c : cas) {
    TDossierTemporaire d;
    TRef<TSessionsEssai> s = Nouveau<TSessionsEssai>(d.CheminChaine() + u"/", std::vector<String>{c.Url});
    TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();
    const TypeTabResultatsTestsConfigClientsHttp r =
        c.Proxy.empty() ? s->TesterConfig(attente.Get()) : s->TesterProxy(c.Proxy, attente.Get());
    ASSERT_EQ(r.size(), 1u) << c.Nom;
    EXPECT_EQ(r[0].UrlTest, c.Url) << c.Nom;
    EXPECT_EQ(r[0].Etat, c.Etat) << c.Nom << " " << ChaineVersUtf8(r[0].InfoCompl);
    EXPECT_EQ(r[0].Proxy, c.Proxy) << c.Nom;
    EXPECT_EQ(s->Demandes, c.Demandes) << c.Nom;
  }
}

TEST(TestConfigClientsHttp, DesIdentifiantsDonnesFontRecommencerLeTest) {
  TDossier www("tests-www");
  Ecrire(www.Chemin() / "page.txt", "bonjour");
  TNginxEssai nginx(www.Chemin());
  TTinyproxyEssai basique("moi", "secret");
  class TSessionsQuiRepondent : public TSessionsEssai {
  public:
    using TSessionsEssai::TSessionsEssai;
    bool DemanderInfoAuthProxy(const String&, TypeInfoAuthHttp& AInfo) override {
      ++Demandes;
      AInfo.Identifiant = TypeLoginOffusque::Create(u"moi");
      AInfo.MotDePasse = TypeMotDePasseOffusque::Create(u"secret");
      return true;
    }
  };
  TDossierTemporaire d;
  TRef<TSessionsQuiRepondent> s = Nouveau<TSessionsQuiRepondent>(
      d.CheminChaine() + u"/", std::vector<String>{u"http://127.0.0.1:" + IntToStr(nginx.Port()) + u"/page.txt"});
  TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();
  const auto r = s->TesterProxy(Local(basique.Port()), attente.Get());
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].Etat, TypeEtatTestConfigClientsHttp::etcSucces) << ChaineVersUtf8(r[0].InfoCompl);
  EXPECT_EQ(r[0].InfoCompl, u"Code HTTP 200 (OK)");
  EXPECT_EQ(s->Demandes, 1);
  EXPECT_EQ(s->GetTabProxiesAvecInfoAuth(), std::vector<String>{Local(basique.Port())});
}

} // namespace TestConfigClientsHttpTest
