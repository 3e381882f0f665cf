#include "security/ThreadConfigClientsHttp.h"

#include "foundation/AttenteBloquante.h"
#include "platform/rtl/ErreurSysteme.h"
#include "security/OffuscationMemoire.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace ThreadConfigClientsHttpTest {

namespace {

bool Contient(const std::vector<String>& AListe, const String& AEntree) {
  return std::find(AListe.begin(), AListe.end(), AEntree) != AListe.end();
}

std::string ContenuFichier(const std::filesystem::path& AFichier) {
  std::ifstream f(AFichier);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Polls for at most 10 s.
bool Attendre(const std::function<bool()>& ACondition) {
  for (int i = 0; i < 1000; ++i) {
    if (ACondition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ACondition();
}

// The machine's proxy as a test sets it.
struct TProxySystemeEssai {
  std::mutex Verrou;
  TypeInfoProxyHttp Valeur{1, {}, {}};
  std::vector<TypeInfoProxyHttp> Ecrits;
  TAccesProxySysteme Acces() {
    return TAccesProxySysteme{[this] {
                                std::lock_guard<std::mutex> v(Verrou);
                                return Valeur;
                              },
                              [this](const TypeInfoProxyHttp& AInfo) {
                                std::lock_guard<std::mutex> v(Verrou);
                                Ecrits.push_back(AInfo);
                                Valeur = AInfo;
                              }};
  }
};

struct TThreadEssai {
  TDossierTemporaire Dossier;
  TProxySystemeEssai ProxySysteme;
  std::atomic<int> Changements{0};
  std::unique_ptr<TThreadConfigClientsHttp> Thread;

  void Demarrer() {
    Thread = std::make_unique<TThreadConfigClientsHttp>(Dossier.CheminChaine() + u"/", u"Essai/1.0",
                                                        ProxySysteme.Acces(), nullptr, [this] { ++Changements; });
    Thread->Start();
    Thread->AttendreFinInitialisation();
  }
  std::filesystem::path Fichier() const { return Dossier.Chemin() / "ConfigClientsHttp.xcfg"; }
  TypeConfigClientsHttp Copie() {
    TypeConfigClientsHttp c;
    c.FRevision = -1;
    Thread->VerifierChangementConfig(c, false);
    return c;
  }
};

// Finished when told.
class TTraitementEssai : public TTraitementConfigClientsHttp {
public:
  using TTraitementConfigClientsHttp::TTraitementConfigClientsHttp;
  std::atomic<bool> Finir{false};
  std::atomic<int> Appels{0};
  std::atomic<bool> Interrompu{false};
  void Traiter(TypeConfigClientsHttp& AConfig) override {
    ++Appels;
    if (Finir && !EstAcheve()) {
      AConfig.AjouterProxyConnu(u"decouvert:3128");
      Achever();
    }
  }
  void Interrompre() override { Interrompu = true; }
};

} // namespace

TEST(ThreadConfigClientsHttp, UnSetterSurUneCopiePerimeeNeChangeRienEtRafraichitLaCopie) {
  TThreadEssai e;
  e.Demarrer();
  TypeConfigClientsHttp a = e.Copie();
  TypeConfigClientsHttp b = e.Copie();
  ASSERT_EQ(a.FRevision, b.FRevision);

  EXPECT_TRUE(e.Thread->AjouterProxyConnu(u"premier:8080", a));
  EXPECT_TRUE(Contient(a.FTabProxiesConnus, u"premier:8080"));
  EXPECT_TRUE(e.Thread->AjouterProxyConnu(u"second:8080", b));
  EXPECT_FALSE(Contient(b.FTabProxiesConnus, u"second:8080"));
  EXPECT_TRUE(Contient(b.FTabProxiesConnus, u"premier:8080"));
  EXPECT_EQ(b.FRevision, a.FRevision);
  // A change that changes nothing keeps the copy.
  EXPECT_FALSE(e.Thread->AjouterProxyConnu(u"PREMIER:8080", a));
  EXPECT_FALSE(Contient(e.Copie().FTabProxiesConnus, u"second:8080"));

  // The file follows, and so do those told of changes.
  EXPECT_TRUE(Attendre([&] { return ContenuFichier(e.Fichier()).find("premier:8080") != std::string::npos; }));
  EXPECT_TRUE(Attendre([&] { return e.Changements > 0; }));
  TypeConfigClientsHttp relue;
  LireFichierConfigClientsHttp(e.Thread->CheminFichier(), relue);
  EXPECT_TRUE(Contient(relue.FTabProxiesConnus, u"premier:8080"));
  struct stat s {};
  ASSERT_EQ(::stat(e.Fichier().c_str(), &s), 0);
  EXPECT_EQ(s.st_mode & 0777, 0600u);  // credentials are kept there
}

TEST(ThreadConfigClientsHttp, UnNomDeServeurAvecBarreEstRefuseSansRienChanger) {
  TThreadEssai e;
  e.Demarrer();
  TypeConfigClientsHttp c = e.Copie();
  ASSERT_TRUE(e.Thread->AjouterProxyConnu(u"p:1", c));
  ASSERT_TRUE(e.Thread->AjouterExceptionProxiesConnue(u"intra", c));
  const int32_t revision = c.FRevision;
  const std::function<void()> appels[] = {
      [&] { e.Thread->AjouterProxyConnu(u"http://p:2", c); },
      [&] { e.Thread->RenommerProxyConnu(u"p:1", u"p:1/x", c); },
      [&] { e.Thread->AjouterExceptionProxiesConnue(u"a/b", c); },
      [&] { e.Thread->RenommerExceptionProxiesConnue(u"intra", u"in/tra", c); },
  };
  for (const auto& appel : appels) EXPECT_EQ(MessageDe(appel), u"Un nom de serveur ne doit pas contenir le caractère \"/\"");
  EXPECT_EQ(e.Copie().FRevision, revision);
  EXPECT_TRUE(Contient(e.Copie().FTabProxiesConnus, u"p:1"));
}

TEST(ThreadConfigClientsHttp, RenommerEtSupprimerPortentSurLaValeurEnVigueur) {
  TThreadEssai e;
  e.Demarrer();
  TypeConfigClientsHttp c = e.Copie();
  ASSERT_TRUE(e.Thread->SetProxyHttpQuorlin(u"ancien:80", c));
  ASSERT_EQ(c.FProxyHttpQuorlin, u"ancien:80");
  ASSERT_TRUE(e.Thread->RenommerProxyConnu(u"ancien:80", u"nouveau:80", c));
  EXPECT_EQ(c.FProxyHttpQuorlin, u"");  // renaming the proxy in force clears it
  EXPECT_TRUE(Contient(c.FTabProxiesConnus, u"nouveau:80"));
  EXPECT_FALSE(Contient(c.FTabProxiesConnus, u"ancien:80"));

  ASSERT_TRUE(e.Thread->AjouterUrlTest(u"https://a.test/", c));
  ASSERT_TRUE(e.Thread->AjouterUrlTest(u"https://b.test/", c));
  ASSERT_TRUE(e.Thread->SupprimerTabUrlTest({u"https://a.test/", u"https://b.test/"}, c));
  EXPECT_FALSE(Contient(c.FTabUrlTest, u"https://a.test/"));
  EXPECT_FALSE(Contient(c.FTabUrlTest, u"https://b.test/"));

  TypePropositionModifConfigClientsHttp p;
  p.GenreConfigProxy = TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin;
  p.ProxyHttpQuorlin = u"h:1";
  p.ProxyHttpsQuorlin = u"s:2";
  ASSERT_TRUE(e.Thread->AppliquerPropositionModifConfig(p, c));
  EXPECT_EQ(c.FGenreConfigProxy, TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin);
  EXPECT_EQ(c.FProxyHttpsQuorlin, u"s:2");
}

// Checking the file takes its lock, whose file lies in the watched folder:
// an idle thread must not wake itself (and the folder's other watchers) by
// closing it, again and again.
TEST(ThreadConfigClientsHttp, AuReposLeThreadNeSeReveillePasLuiMeme) {
  TThreadEssai e;
  e.Demarrer();
  const int surveillance = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  ASSERT_GE(surveillance, 0);
  ASSERT_GE(::inotify_add_watch(surveillance, e.Dossier.Chemin().c_str(), IN_CLOSE_WRITE), 0);
  // Wakes it once, as any writer of the folder may.
  std::ofstream(e.Dossier.Chemin() / "voisin.txt") << "x";
  int fermetures = 0;
  const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  while (std::chrono::steady_clock::now() < fin) {
    pollfd attente{surveillance, POLLIN, 0};
    if (::poll(&attente, 1, 50) <= 0) continue;
    alignas(inotify_event) char tampon[4096];
    const ssize_t lus = ::read(surveillance, tampon, sizeof tampon);
    for (ssize_t p = 0; p + ssize_t(sizeof(inotify_event)) <= lus;) {
      const auto* ev = reinterpret_cast<const inotify_event*>(tampon + p);
      if (ev->len && std::string(ev->name) == "ConfigClientsHttp.xcfg.verrou") ++fermetures;
      p += ssize_t(sizeof(inotify_event)) + ssize_t(ev->len);
    }
  }
  ::close(surveillance);
  EXPECT_LE(fermetures, 2);
}

TEST(ThreadConfigClientsHttp, UnFichierModifieALaMainEstRelunEtLesNomsAvecBarreEnSontRetires) {
  TThreadEssai e;
  e.Demarrer();
  TypeConfigClientsHttp c = e.Copie();
  const int changementsAvant = e.Changements;

  // Another process replaces the file.
  TypeConfigClientsHttp autre = c;
  autre.AjouterProxyConnu(u"main:3128");
  autre.FTabProxiesConnus.push_back(u"http://mauvais:1");  // as an old version could hold it
  autre.SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin);
  // What is written holds the bad name; checked on a copy of the same
  // writing, since the thread may already have rewritten the watched file.
  EcrireFichierConfigClientsHttp(e.Thread->CheminFichier() + u".essai", autre);
  ASSERT_NE(ContenuFichier(std::filesystem::path(e.Fichier().string() + ".essai")).find("http://mauvais:1"), std::string::npos);
  EcrireFichierConfigClientsHttp(e.Thread->CheminFichier(), autre);

  ASSERT_TRUE(Attendre([&] {
    TypeConfigClientsHttp copie = c;
    e.Thread->VerifierChangementConfig(copie, false);
    return Contient(copie.FTabProxiesConnus, u"main:3128");
  }));
  ASSERT_TRUE(e.Thread->VerifierChangementConfig(c, false));
  EXPECT_EQ(c.FGenreConfigProxy, TypeGenreConfigProxyClientsHttp::gcpConfigQuorlin);
  EXPECT_FALSE(Contient(c.FTabProxiesConnus, u"http://mauvais:1"));
  // Told once the lock is let go: the new copy may be seen a moment before.
  EXPECT_TRUE(Attendre([&] { return e.Changements > changementsAvant; }));
  // Rewritten without it.
  EXPECT_TRUE(Attendre([&] { return ContenuFichier(e.Fichier()).find("mauvais") == std::string::npos; }));
  EXPECT_NE(ContenuFichier(e.Fichier()).find("main:3128"), std::string::npos);
}

TEST(ThreadConfigClientsHttp, LeProxyDeLaMachineEstSuiviEtEcritParCopie) {
  TThreadEssai e;
  e.ProxySysteme.Valeur = TypeInfoProxyHttp{3, u"http=sys:3128;https=sys:3129", u"intranet"};
  e.Demarrer();
  TypeConfigClientsHttp c = e.Copie();
  EXPECT_EQ(c.FProxyHttpSysteme, u"sys:3128");
  EXPECT_EQ(c.FProxyHttpsSysteme, u"sys:3129");

  {
    std::lock_guard<std::mutex> v(e.ProxySysteme.Verrou);
    e.ProxySysteme.Valeur = TypeInfoProxyHttp{1, {}, {}};
  }
  EXPECT_FALSE(e.Thread->VerifierChangementConfig(c, false));  // not read again unless asked
  EXPECT_TRUE(e.Thread->VerifierChangementConfig(c, true));
  EXPECT_EQ(c.FProxyHttpSysteme, u"");

  ASSERT_TRUE(e.Thread->SetProxyHttpQuorlin(u"moi:80", c));
  ASSERT_TRUE(e.Thread->SetProxyHttpsQuorlin(u"moi:443", c));
  ASSERT_TRUE(e.Thread->CopierConfigQuorlinVersConfigSysteme(c));
  ASSERT_EQ(e.ProxySysteme.Ecrits.size(), 1u);
  EXPECT_EQ(e.ProxySysteme.Ecrits[0].GenreConfig, 3u);
  EXPECT_EQ(c.FGenreConfigProxy, TypeGenreConfigProxyClientsHttp::gcpConfigSysteme);
  EXPECT_EQ(c.FProxyHttpSysteme, u"moi:80");
  EXPECT_EQ(c.FProxyHttpsSysteme, u"moi:443");
}

TEST(ThreadConfigClientsHttp, EcrireLeProxyDeLaMachineDemandeLesDroitsDAdministrateur) {
  if (::geteuid() == 0) {
    // Root may write: the hive then holds the value read back.
    TDossierTemporaire d;
    const String ruche = d.CheminChaine() + u"/registre.json";
    EcrireConfigProxyParDefaut(ruche, TypeInfoProxyHttp{3, u"p:1", u"a;b"});
    EXPECT_EQ(LireConfigProxyParDefaut(ruche), (TypeInfoProxyHttp{3, u"p:1", u"a;b"}));
    EcrireConfigProxyParDefaut(ruche, TypeInfoProxyHttp{1, {}, {}});
    EXPECT_EQ(LireConfigProxyParDefaut(ruche).GenreConfig, 1u);
    // Dropping privileges in a child shows the refusal.
    const pid_t fils = ::fork();
    if (fils == 0) {
      if (::setuid(65534) != 0) ::_exit(3);
      const String m = MessageDe([&] { EcrireConfigProxyParDefaut(ruche, TypeInfoProxyHttp{3, u"x:1", {}}); });
      // Why, in words: the system's refusal.
      ::_exit(m.find(TexteErreurSysteme(EACCES)) != String::npos ? 0 : 1);
    }
    int statut = 0;
    ::waitpid(fils, &statut, 0);
    EXPECT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0);
  } else {
    TDossierTemporaire d;
    const String m = MessageDe(
        [&] { EcrireConfigProxyParDefaut(d.CheminChaine() + u"/registre.json", TypeInfoProxyHttp{3, u"x:1", {}}); });
    EXPECT_EQ(m.rfind(u"Erreur interne : ", 0), 0u) << ChaineVersUtf8(m);
  }
}

TEST(ThreadConfigClientsHttp, SansRucheLeProxyDeLaMachineVientDeLEnvironnement) {
  struct TCas {
    const char* Http;
    const char* Https;
    const char* PasDe;
    TypeInfoProxyHttp Attendu;
  } cas[] = {
      {nullptr, nullptr, nullptr, {1, {}, {}}},
      {"http://p:3128/", nullptr, "a.local,b.local", {3, u"http=p:3128", u"a.local;b.local"}},
      {"http://u:secret@p:1", "https://q:2", nullptr, {3, u"http=p:1;https=q:2", {}}},
  };
  for (const TCas& k : cas) {
    for (const char* n : {"http_proxy", "https_proxy", "no_proxy", "HTTP_PROXY", "HTTPS_PROXY", "NO_PROXY"})
      ::unsetenv(n);
    if (k.Http) ::setenv("http_proxy", k.Http, 1);
    if (k.Https) ::setenv("https_proxy", k.Https, 1);
    if (k.PasDe) ::setenv("no_proxy", k.PasDe, 1);
    EXPECT_EQ(LireConfigProxyParDefaut(u""), k.Attendu) << (k.Http ? k.Http : "-");
  }
  for (const char* n : {"http_proxy", "https_proxy", "no_proxy"}) ::unsetenv(n);
}

TEST(ThreadConfigClientsHttp, LesTraitementsTournentSurLeThreadEtRetiennentLArret) {
  TThreadEssai e;
  e.Demarrer();
  TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();
  TRef<TTraitementEssai> traitement = Nouveau<TTraitementEssai>(attente.Get());
  e.Thread->AjouterTraitement(traitement.Get());
  ASSERT_TRUE(Attendre([&] { return traitement->Appels > 0; }));

  // A stop waits for the treatment.
  e.Thread->DemanderArret();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(e.Thread->Finished());

  traitement->Finir = true;
  std::thread fin([&] { e.Thread->SignalerEvenement(); });
  TRef<TConditionFinDAttenteTraitementConfigClientsHttp> condition =
      Nouveau<TConditionFinDAttenteTraitementConfigClientsHttp>(e.Thread.get(), traitement.Get());
  attente->Attendre(condition.Get(), 100);
  fin.join();
  EXPECT_TRUE(traitement->EstAcheve());
  e.Thread->WaitFor();
  EXPECT_FALSE(traitement->Interrompu);
  // What the treatment found reached the file before the end.
  EXPECT_NE(ContenuFichier(e.Fichier()).find("decouvert:3128"), std::string::npos);
}

TEST(ThreadConfigClientsHttp, UnThreadMortFaitEchouerLesAttentesAvecSonErreur) {
  TThreadEssai e;
  // A file in place of the folder: the thread cannot start.
  std::ofstream(e.Dossier.Chemin() / "fichier") << "x";
  e.Thread = std::make_unique<TThreadConfigClientsHttp>(e.Dossier.CheminChaine() + u"/fichier/", u"UA",
                                                       e.ProxySysteme.Acces());
  e.Thread->Start();
  EXPECT_NE(MessageDe([&] { e.Thread->AttendreFinInitialisation(); }), u"");
  TRef<TTraitementEssai> traitement = Nouveau<TTraitementEssai>(nullptr);
  TRef<TConditionFinDAttenteTraitementConfigClientsHttp> condition =
      Nouveau<TConditionFinDAttenteTraitementConfigClientsHttp>(e.Thread.get(), traitement.Get());
  e.Thread->WaitFor();
  EXPECT_NE(MessageDe([&] { condition->EstRemplie(false, false); }), u"");
}

TEST(ThreadConfigClientsHttp, LesIdentifiantsDeProxyNeChangentPasLaRevisionDesCopies) {
  TThreadEssai e;
  e.Demarrer();
  TypeInfoAuthHttp info;
  info.Schema = SchemaAuthBasique;
  info.Identifiant = TypeLoginOffusque::Create(u"moi");
  info.MotDePasse = TypeMotDePasseOffusque::Create(u"secret");
  e.Thread->SetInfoAuthProxy(u"p:3128", info);
  EXPECT_EQ(e.Thread->GetTabProxiesAvecInfoAuth(), std::vector<String>{u"p:3128"});
  uint32_t retenu = 0;
  TypeInfoAuthHttp lu;
  EXPECT_TRUE(e.Thread->TryGetInfoAuthProxy(u"p:3128", SchemaAuthBasique, SchemaAuthBasique, retenu, lu));
  EXPECT_EQ(retenu, SchemaAuthBasique);
  EXPECT_EQ(lu.MotDePasse.GetEnClair(), u"secret");
  e.Thread->SupprimerInfoAuthDeProxies({u"p:3128"});
  EXPECT_TRUE(e.Thread->GetTabProxiesAvecInfoAuth().empty());
  // Never in clear in the file.
  EXPECT_TRUE(Attendre([&] { return std::filesystem::exists(e.Fichier()); }));
  EXPECT_EQ(ContenuFichier(e.Fichier()).find("secret"), std::string::npos);
}

// A process killed while it saves leaves the old file or the new one, whole.
TEST(ThreadConfigClientsHttp, UnArretBrutalPendantLEnregistrementLaisseLAncienOuLeNouveauFichier) {
  TDossierTemporaire d;
  const String fichier = d.CheminChaine() + u"/ConfigClientsHttp.xcfg";
  TypeConfigClientsHttp ancien, nouveau;
  ancien.AppliquerValeursParDefaut(u"UA", false, false);
  nouveau = ancien;
  for (int i = 0; i < 2000; ++i) nouveau.AjouterProxyConnu(u"proxy" + IntToStr(i) + u".exemple.test:3128");
  EcrireFichierConfigClientsHttp(fichier, ancien);
  std::mt19937 alea(GraineDeCetteExecution());
  for (int essai = 0; essai < 12; ++essai) {
    const pid_t fils = ::fork();
    if (fils == 0) {
      TRef<TPersistanceParametresApplicatif> p =
          Nouveau<TPersistanceParametresApplicatif>(fichier, nullptr, u"1", TypeNiveauDossierSpecial::NDS_Societe);
      for (int n = 0;; ++n) {
        (n % 2 ? ancien : nouveau).EcrireXml(p->GetNodeRoot());
        p->EcrireFichier();
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(2000 + alea() % 30000));
    ::kill(fils, SIGKILL);
    ::waitpid(fils, nullptr, 0);
    TypeConfigClientsHttp lu;
    lu.FTabProxiesConnus.clear();
    ASSERT_NO_THROW(LireFichierConfigClientsHttp(fichier, lu));
    EXPECT_TRUE(lu.FTabProxiesConnus.size() == ancien.FTabProxiesConnus.size() ||
                lu.FTabProxiesConnus.size() == nouveau.FTabProxiesConnus.size())
        << lu.FTabProxiesConnus.size();
  }
}

} // namespace ThreadConfigClientsHttpTest

namespace ThreadConfigClientsHttpTest {

TEST(ThreadConfigClientsHttp, UnArretNAttendLesTraitementsQueSoixanteSecondes) {
  TDossierTemporaire d;
  std::atomic<int64_t> maintenant{1000};
  TProxySystemeEssai systeme;
  TThreadConfigClientsHttp thread(d.CheminChaine() + u"/", u"UA", systeme.Acces(), [&] { return maintenant.load(); });
  thread.Start();
  thread.AttendreFinInitialisation();
  TRef<TTraitementEssai> traitement = Nouveau<TTraitementEssai>(nullptr);  // never finishes by itself
  thread.AjouterTraitement(traitement.Get());
  thread.DemanderArret();
  maintenant += 59000;
  thread.SignalerEvenement();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(thread.Finished());
  EXPECT_FALSE(traitement->Interrompu);
  maintenant += 2000;
  thread.SignalerEvenement();
  thread.WaitFor();
  EXPECT_TRUE(traitement->Interrompu);
}

} // namespace ThreadConfigClientsHttpTest
