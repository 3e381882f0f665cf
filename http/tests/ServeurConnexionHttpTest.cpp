// The server end to end on loopback: routing, redirection, errors, response
// finishing, limits on what a client may send, stop and start failures.
#include "http/tests/ServeurHttpEssai.h"

#include "foundation/UtilitairesSysteme.h"

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

using namespace QuorlinTest;

class ServeurConnexionHttp : public TEssaiServeurHttp {
protected:
  void Pages() {
    Lien(u"page.html", [](TEchangeConnexionHttp* e) { e->SetTexteReponse(u"page " + e->GetUrlRelative()); });
    Lien(u"/image.png", [](TEchangeConnexionHttp* e) {
      e->SetTypeContenu(u"image/png");
      e->SetFluxReponse(std::make_unique<TBytesStream>(TBytes(3000, 'p')));
    });
    Lien(u"/style.css", [](TEchangeConnexionHttp* e) {
      e->SetTypeContenu(u"text/css");
      e->SetTexteReponse(std::u16string(3000, u'c'));
    });
    for (auto genre : {TypeGenreRequeteHttp::GRH_Get, TypeGenreRequeteHttp::GRH_Head})
      Lien(u"/grand.html", [](TEchangeConnexionHttp* e) { e->SetTexteReponse(std::u16string(3000, u'h')); }, genre);
    Lien(u"/exception", [](TEchangeConnexionHttp*) -> void { throw EConvertError(u"détail interne"); });
    Lien(u"/entete", [](TEchangeConnexionHttp* e) {
      e->SetEnteteReponse(HttpHeaderLocation, u"/x\r\nSet-Cookie: a=b");
      e->SetTexteReponse(u"jamais");
    });
    Lien(u"/propre", [](TEchangeConnexionHttp* e) {
      e->SetAutreEntete(TypeAutreEnteteReponseHttp::ehrReferrerPolicy, u"no-referrer");
      e->SetTexteReponse(u"x");
    });
  }
};

struct CasReponse {
  const char* Requete;  // method and path
  const char* Entetes;
  int Statut;
  const char* Entete;   // a response header to check, '' for none
  const char* Valeur;   // its value; nullptr: must be absent
  const char* Corps;    // the start of the body, nullptr: not checked
};

TEST_F(ServeurConnexionHttp, ReponsesSelonRequete) {
  Pages();
  Demarrer(u"http://127.0.0.1:0/vn/", u"/vn");
  const CasReponse cas[] = {
      {"GET /vn/PAGE.HTML", "", 200, "content-type", "text/html; charset=UTF-8", "page /PAGE.HTML"},
      // Never a Location built from what the client says its host is.
      {"GET /vn", "Host: evil.example\r\n", 301, "location", "/vn/", nullptr},
      {"GET /vn/inconnu", "", 404, "content-type", "text/html; charset=utf-8", "<HTML><HEAD><TITLE>"},
      // Outside the base: not found, never sent round to itself with a "/".
      {"GET /vnx/page.html", "", 404, "location", nullptr, "<HTML>"},
      {"GET /favicon.ico", "", 404, "location", nullptr, "<HTML>"},
      {"GET /favicon.ico/", "", 404, "location", nullptr, "<HTML>"},
      {"GET /VN", "", 301, "location", "/VN/", nullptr},
      {"GET /vn/exception", "", 404, "content-type", "text/html; charset=utf-8", "<HTML>"},
      {"GET /vn/image.png", "Accept-Encoding: gzip, deflate\r\n", 200, "content-encoding", nullptr, "ppp"},
      {"GET /vn/style.css", "Accept-Encoding: gzip, deflate\r\n", 200, "content-encoding", "gzip", nullptr},
      {"GET /vn/style.css", "", 200, "strict-transport-security", nullptr, "ccc"},
      {"GET /vn/grand.html", "Accept-Encoding: gzip;q=0, deflate\r\n", 200, "content-encoding", "deflate", nullptr},
      {"GET /vn/grand.html", "Accept-Encoding: identity;q=0\r\n", 406, "content-encoding", nullptr, nullptr},
      {"GET /vn/grand.html", "", 200, "referrer-policy", "strict-origin-when-cross-origin", "hhh"},
      {"GET /vn/propre", "", 200, "referrer-policy", "no-referrer", "x"},
      {"GET /vn/entete", "", 404, "set-cookie", nullptr, "<HTML>"},
      {"GET /vn/entete", "", 404, "location", nullptr, nullptr},
      {"GET /vn/../etc/passwd", "", 400, "", "", nullptr},
      {"GET /vn/a/%2e%2e/page.html", "", 400, "", "", nullptr},
      {"GET /vn/a%5c..%5cpage.html", "", 400, "", "", nullptr},
      {"GET /vn/page%00.html", "", 400, "", "", nullptr},
      {"HEAD /vn/grand.html", "Accept-Encoding: gzip\r\n", 200, "content-type", nullptr, ""},
      {"OPTIONS /vn/page.html", "", 501, "", "", "501 Unimplemented"},
  };
  for (const CasReponse& c : cas) {
    SCOPED_TRACE(std::string(c.Requete) + " " + c.Entetes);
    const std::string requete = c.Requete;
    const TReponseEssai r =
        Requete(requete + " HTTP/1.1\r\n" + (std::string(c.Entetes).find("Host:") == std::string::npos
                                                  ? "Host: 127.0.0.1\r\n"
                                                  : "") +
                c.Entetes + "Connection: close\r\n\r\n");
    ASSERT_TRUE(r.Recue);
    EXPECT_EQ(r.Statut, c.Statut);
    if (*c.Entete && c.Valeur) {
      EXPECT_EQ(r.Entete(c.Entete), c.Valeur);
    } else if (*c.Entete) {
      EXPECT_FALSE(r.A(c.Entete));
    }
    if (c.Corps) {
      EXPECT_EQ(r.Corps.substr(0, std::strlen(c.Corps)), c.Corps);
    }
  }
  // The detail of a failure never reaches the client, only the journal.
  ASSERT_EQ(FJournalExceptions->Lignes.size(), 1u);
  const auto ligne = nlohmann::json::parse(FJournalExceptions->Lignes[0]);
  EXPECT_EQ(ligne["message"], "TraiterEntetesRequete");
  EXPECT_EQ(ligne["classException"], "EConvertError");
  EXPECT_EQ(ligne["messageException"], "détail interne");
}

TEST_F(ServeurConnexionHttp, RedirectionVersUrlPubliqueConfiguree) {
  Pages();
  Demarrer(u"http://127.0.0.1:0/vn/", u"/vn",
           [](TServeurConnexionHttp* s) { s->SetUrlPublique(u"https://edt.example:8443/"); });
  const TReponseEssai r = Get("/vn", "X-Forwarded-Host: evil.example\r\n");
  EXPECT_EQ(r.Statut, 301);
  EXPECT_EQ(r.Entete("location"), "https://edt.example:8443/vn/");
}

// A site with a home page: the listener's root, the bare base and the base
// with its "/" lead to it by addresses relative to the request, whatever
// host the client names; any other path keeps its answer.
TEST_F(ServeurConnexionHttp, AccueilParAdressesRelatives) {
  Pages();
  Demarrer(u"http://127.0.0.1:0/vn/admin/", u"/vn/admin",
           [](TServeurConnexionHttp* s) { s->SetPageAccueil(u"page.html"); });
  const struct {
    const char* Chemin;
    int Statut;
    const char* Location;  // nullptr: none
  } cas[] = {
      {"/", 301, "vn/admin/page.html"},
      {"/vn/admin", 301, "admin/page.html"},
      {"/VN/Admin", 301, "admin/page.html"},
      {"/vn/admin/", 301, "page.html"},
      {"/vn/admin/page.html", 200, nullptr},
      {"/vn", 404, nullptr},
      {"/vn/", 404, nullptr},
      {"/favicon.ico", 404, nullptr},
      {"/vn/admin/inconnu", 404, nullptr},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Chemin);
    const TReponseEssai r = Get(c.Chemin, "X-Forwarded-Host: evil.example\r\n");
    ASSERT_TRUE(r.Recue);
    EXPECT_EQ(r.Statut, c.Statut);
    if (c.Location) EXPECT_EQ(r.Entete("location"), c.Location);
    else EXPECT_FALSE(r.A("location"));
  }
  // Followed from each, the relative address reaches the page.
  for (const char* chemin : {"/", "/vn/admin", "/vn/admin/"}) {
    SCOPED_TRACE(chemin);
    const std::string location = Get(chemin).Entete("location");
    const std::string base = std::string(chemin).substr(0, std::string(chemin).rfind('/') + 1);
    EXPECT_EQ(Get(base + location).Statut, 200) << base + location;
  }
}

TEST_F(ServeurConnexionHttp, HeadAnnonceLaLongueurSansCorps) {
  Pages();
  Demarrer();
  const TReponseEssai get = Get("/grand.html", "Accept-Encoding: gzip\r\n");
  const TReponseEssai head =
      Requete("HEAD /grand.html HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(head.Statut, 200);
  EXPECT_EQ(head.Entete("content-length"), std::to_string(get.Corps.size()));
  EXPECT_TRUE(head.Corps.empty());
  EXPECT_FALSE(head.A("x-content-type-options"));
}

TEST_F(ServeurConnexionHttp, TailleDesEntetes) {
  Pages();
  Demarrer();
  EXPECT_EQ(Get("/page.html", "X-Remplissage: " + std::string(20000, 'a') + "\r\n").Statut, 200);
  EXPECT_EQ(Get("/page.html", "X-Remplissage: " + std::string(70000, 'a') + "\r\n").Statut, 431);
}

TEST_F(ServeurConnexionHttp, CorpsPostesBornes) {
  std::vector<size_t> recus;
  Lien(u"/depot", [&](TEchangeConnexionHttp* e) {
    recus.push_back(e->GetCorps().size());
    e->SetTexteReponse(u"ok");
  }, TypeGenreRequeteHttp::GRH_Post);
  Demarrer();
  const std::string curl = Pairs::ProgrammeRequis("curl", "curl");
  Pairs::TDossier dossier("depot");
  const auto fichier = [&](const char* ANom, size_t ATaille) {
    const std::string chemin = (dossier.Chemin() / ANom).string();
    std::ofstream(chemin, std::ios::binary) << std::string(ATaille, 'z');
    return chemin;
  };
  const std::string url = "http://127.0.0.1:" + std::to_string(FPort) + "/depot";
  // curl says how much it uploaded: a refused body is never read, nor sent.
  const std::string format = " -s -o /dev/null -w '%{http_code} %{size_upload}' ";
  EXPECT_EQ(Commande(curl + format + "-H 'Expect: 100-continue' --data-binary @" + fichier("juste", 10485760) + " " + url),
            "200 10485760");
  EXPECT_EQ(Commande(curl + format + "-H 'Expect: 100-continue' --data-binary @" + fichier("trop", 10485761) + " " + url),
            "413 0");
  EXPECT_EQ(recus, std::vector<size_t>{10485760});
  // Sent at once, without waiting for the server's word: the answer still
  // reaches the client whole, never a reset of the connection under it.
  const std::string gros = fichier("gros", 30 * 1048576);
  for (int i = 0; i < 5; ++i) {
    const std::string r = Commande(curl + format + "-H 'Expect:' --data-binary @" + gros + " " + url + "; echo \" rc=$?\"");
    EXPECT_EQ(r.substr(0, 4), "413 ") << r;
    EXPECT_NE(r.find(" rc=0"), std::string::npos) << r;
  }
  // Announced as chunks, the size shows only while reading: too large.
  EXPECT_EQ(Commande(curl + format + "-H 'Transfer-Encoding: chunked' --data-binary @" + fichier("morceaux", 10485761 + 40000) +
                     " " + url).substr(0, 3),
            "413");
  EXPECT_EQ(recus.size(), 1u);
  std::vector<std::string> refus;
  for (const auto& e : FJournalHttp->Evenements)
    if (e.rfind("GEH_Reponse 403", 0) == 0 || e.rfind("GEH_Reponse 413", 0) == 0) refus.push_back(e);
  ASSERT_EQ(refus.size(), 7u);
  EXPECT_EQ(refus[0], "GEH_Reponse 413 content-length header trop grand : 10485761");
  EXPECT_EQ(refus.back().rfind("GEH_Reponse 413 ", 0), 0u) << refus.back();
}

// A body of declared length arrives whole and in order, whether it is
// shorter than a read chunk, exactly one, or spans several.
TEST_F(ServeurConnexionHttp, CorpsDeLongueurAnnonceeRecuEnEntier) {
  std::vector<std::string> recus;
  Lien(u"/depot", [&](TEchangeConnexionHttp* e) {
    recus.emplace_back(e->GetCorps().begin(), e->GetCorps().end());
    e->SetTexteReponse(u"ok");
  }, TypeGenreRequeteHttp::GRH_Post);
  Demarrer();
  for (size_t taille : {size_t(1), size_t(280), size_t(16384), size_t(16385), size_t(40001)}) {
    std::string corps(taille, '\0');
    for (size_t i = 0; i < taille; ++i) corps[i] = static_cast<char>('a' + (i * 7 + i / 251) % 26);
    const TReponseEssai r = Requete("POST /depot HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
                                    std::to_string(taille) + "\r\nConnection: close\r\n\r\n" + corps);
    EXPECT_EQ(r.Statut, 200) << taille;
    ASSERT_FALSE(recus.empty()) << taille;
    EXPECT_TRUE(recus.back() == corps) << taille << " reçus " << recus.back().size();
  }
}

// Requests written at once on one connection, each small body with its
// head: answered in order, each body whole and apart from the next request,
// and a body the server answers without using still leaves the connection
// to the next request.
// Each request's URL is its own, however many came before with the same or
// another host and path.
TEST_F(ServeurConnexionHttp, UrlDeChaqueRequete) {
  Lien(u"/url", [](TEchangeConnexionHttp* e) {
    const TypeUrlDecomposee& u = e->GetUrl();
    e->SetTexteReponse(u.Protocole + u"|" + u.NomServeur + u"|" + IntToStr(u.PortTcp) + u"|" + u.ParamUrl + u"|" +
                       u.ExtraInfo);
  });
  Demarrer();
  const std::string local = "http|127.0.0.1|" + std::to_string(FPort) + "|/url|";
  const struct {
    const char* Cible;
    const char* Hote;
    std::string Attendu;
  } cas[] = {
      {"/url", "exemple.fr", "http|exemple.fr|80|/url|"},
      {"/url", "autre.fr:8080", "http|autre.fr|8080|/url|"},
      {"/url?a=1", "exemple.fr", "http|exemple.fr|80|/url|?a=1"},
      {"/url", "exemple.fr", "http|exemple.fr|80|/url|"},
      // A host the URL cannot hold: the listener's own address.
      {"/url", "exemple.fr:99999", local},
      {"/url", "exemple.fr:99999", local},
      {"/url?a=2", "mauvais hote", local + "?a=2"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(std::string(c.Cible) + " " + c.Hote);
    const TReponseEssai r = Requete("GET " + std::string(c.Cible) + " HTTP/1.1\r\nHost: " + c.Hote +
                                    "\r\nConnection: close\r\n\r\n");
    EXPECT_EQ(r.Corps, c.Attendu);
  }
}

TEST_F(ServeurConnexionHttp, RequetesEnchaineesSurUneConnexion) {
  std::vector<std::string> recus;
  Lien(u"/depot", [&](TEchangeConnexionHttp* e) {
    recus.emplace_back(e->GetCorps().begin(), e->GetCorps().end());
    e->SetTexteReponse(u"ok");
  }, TypeGenreRequeteHttp::GRH_Post);
  Lien(u"/page.html", [](TEchangeConnexionHttp* e) { e->SetTexteReponse(u"page"); });
  Demarrer();
  const std::vector<std::string> corps = {"a", "", "POST /depot HTTP/1.1\r\n\r\n", std::string(16384, 'q')};
  std::string envoi;
  for (const std::string& c : corps)
    envoi += "POST /depot HTTP/1.1\r\nHost: h\r\nContent-Length: " + std::to_string(c.size()) + "\r\n\r\n" + c;
  envoi += "POST /absent HTTP/1.1\r\nHost: h\r\nContent-Length: 3\r\n\r\nxyz";
  envoi += "GET /page.html HTTP/1.1\r\nHost: h\r\nConnection: close\r\n\r\n";
  std::string brut;
  PendantService([&] { brut = EchangeBrut(FPort, envoi); });
  std::vector<int> statuts;
  for (size_t p = brut.find("HTTP/1.1 "); p != std::string::npos; p = brut.find("HTTP/1.1 ", p + 1))
    statuts.push_back(std::stoi(brut.substr(p + 9, 3)));
  EXPECT_EQ(statuts, (std::vector<int>{200, 200, 200, 200, 404, 200})) << brut;
  EXPECT_TRUE(recus == corps) << recus.size();
  EXPECT_NE(brut.rfind("page"), std::string::npos);
}

TEST_F(ServeurConnexionHttp, XForwardedForCruSeulementDUnProxyDeConfiance) {
  auto* page = Nouveau<TTraitementEssai>([](TEchangeConnexionHttp* e) { e->SetTexteReponse(u"locale"); });
  page->SetBlocsIpAutorises({ChaineVersBlocIp(u"127.0.0.1/32")});
  FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, u"/locale", page);
  Demarrer();
  const std::string requete =
      "GET /locale HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: 127.0.0.1\r\nConnection: close\r\n\r\n";
  EXPECT_EQ(Requete(requete, "127.0.0.2").Statut, 404);
  Arreter();
  Demarrer(u"http://127.0.0.1:0/", u"",
           [](TServeurConnexionHttp* s) { s->SetProxiesDeConfiance({ChaineVersBlocIp(u"127.0.0.2/32")}); });
  EXPECT_EQ(Requete(requete, "127.0.0.2").Statut, 200);
  // The right-most address that is not ours decides: a client cannot slip
  // an address in front.
  EXPECT_EQ(Requete("GET /locale HTTP/1.1\r\nHost: x\r\nX-Forwarded-For: 127.0.0.1, 127.0.0.3\r\n"
                    "Connection: close\r\n\r\n",
                    "127.0.0.2")
                .Statut,
            404);
}

TEST_F(ServeurConnexionHttp, ClientsLentsNeRetardentPasLesAutres) {
  Pages();
  Demarrer(u"http://127.0.0.1:0/", u"", [](TServeurConnexionHttp* s) {
    s->Config().DelaiEntetesMs = 1500;
    s->Config().MaxConnexionsParClient = 1024;
  });
  std::vector<int> lents;
  for (int i = 0; i < 200; ++i) {
    const int s = Pairs::Connecter(FPort);
    ASSERT_GE(s, 0);
    ::send(s, "GET /page.html HTTP/1.1\r\nHost: x\r\n", 35, MSG_NOSIGNAL);
    lents.push_back(s);
  }
  const int64_t debut = TickCountMs();
  EXPECT_EQ(Get("/page.html").Statut, 200);
  EXPECT_LT(TickCountMs() - debut, 1000);
  // Past the header delay every slow client is cut.
  int coupes = 0;
  PendantService([&] {
    for (int s : lents) {
      timeval delai{5, 0};
      ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
      char c;
      if (::recv(s, &c, 1, 0) == 0) ++coupes;
      ::close(s);
    }
  });
  EXPECT_EQ(coupes, 200);
}

// A handler that reads its bodies before their step, on the server's
// worker, and waits there until the test lets it go on.
class TTraitementPrepareEssai : public TTraitementRequeteHttp {
  QL_CLASSE(TTraitementPrepareEssai, TTraitementRequeteHttp)
public:
  class TPreparation : public TPreparationCorpsHttp {
  public:
    explicit TPreparation(TTraitementPrepareEssai* ATraitement) : FTraitement(ATraitement) {}
    void Preparer(const TRequeteHttpBrute& ARequete) override {
      {
        std::unique_lock<std::mutex> verrou(FTraitement->FVerrou);
        ++FTraitement->EnCours;
        FTraitement->FCondition.notify_all();
        FTraitement->FCondition.wait(verrou, [this] { return FTraitement->Liberer; });
      }
      Octets = ARequete.Corps.size();
      Thread = std::this_thread::get_id();
    }
    size_t Octets = 0;
    std::thread::id Thread;

  private:
    TTraitementPrepareEssai* FTraitement;
  };

  std::unique_ptr<TPreparationCorpsHttp> PreparerCorps(TEchangeConnexionHttp*) override {
    return std::make_unique<TPreparation>(this);
  }
  // Until ANombre preparations wait; false after 20 s.
  bool AttendreEnCours(int ANombre) {
    std::unique_lock<std::mutex> verrou(FVerrou);
    return FCondition.wait_for(verrou, std::chrono::seconds(20), [&] { return EnCours >= ANombre; });
  }
  void Lacher() {
    std::lock_guard<std::mutex> verrou(FVerrou);
    Liberer = true;
    FCondition.notify_all();
  }

  int EnCours = 0;
  bool Liberer = false;

protected:
  void TraiterRequete(TEchangeConnexionHttp* AEchange) override {
    auto* p = dynamic_cast<TPreparation*>(AEchange->PreparationCorps.get());
    const bool ailleurs = p && p->Thread != std::thread::id() && p->Thread != std::this_thread::get_id();
    AEchange->SetTexteReponse(p ? u"préparé " + IntToStr(static_cast<int64_t>(p->Octets)) +
                                      (ailleurs ? u" ailleurs" : u" ici")
                                : u"lu " + IntToStr(static_cast<int64_t>(AEchange->GetCorps().size())));
  }

private:
  std::mutex FVerrou;
  std::condition_variable FCondition;
};

// A body that arrives apart from its head is prepared on a worker before its
// step: while that takes its time, the main thread serves the others; a
// small body that came with its head is processed at once; a stop waits for
// the preparations under way and ends cleanly.
TEST_F(ServeurConnexionHttp, LaPreparationDUnCorpsNeRetardePasLesAutres) {
  Pages();
  TRef<TTraitementPrepareEssai> prepare(Nouveau<TTraitementPrepareEssai>());
  FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Post, u"/prepare", prepare.Get());
  Demarrer();
  const std::string gros(300000, 'g');
  auto poster = [&](const std::string& ACorps) {
    return EchangeBrut(FPort, "POST /prepare HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                                  std::to_string(ACorps.size()) + "\r\nConnection: close\r\n\r\n" + ACorps);
  };
  std::string lent, page;
  PendantService([&] {
    std::thread client([&] { lent = poster(gros); });
    // The large body waits on the worker: a page is served meanwhile.
    if (prepare->AttendreEnCours(1))
      page = EchangeBrut(FPort, "GET /page.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    EXPECT_TRUE(lent.empty());
    prepare->Lacher();
    client.join();
  });
  EXPECT_EQ(LireReponse(page).Statut, 200) << page;
  EXPECT_EQ(LireReponse(lent).Corps, "préparé 300000 ailleurs") << lent;
  EXPECT_EQ(Requete("POST /prepare HTTP/1.1\r\nHost: x\r\nContent-Length: 5\r\nConnection: close\r\n\r\npetit").Corps,
            "lu 5");

  // Stopped while a preparation waits and another may wait for a worker:
  // both requests end, the stop too.
  prepare->Liberer = false;
  prepare->EnCours = 0;
  std::vector<std::thread> clients;
  for (int i = 0; i < 2; ++i) clients.emplace_back([&] { poster(gros); });
  PendantService([&] { EXPECT_TRUE(prepare->AttendreEnCours(1)); });
  std::thread lacher([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    prepare->Lacher();
  });
  FServeur->SetActif(false);
  EXPECT_FALSE(FServeur->GetActif());
  lacher.join();
  for (auto& t : clients) t.join();
}

// A kept-alive connection left idle, and a client that stops reading a large
// answer, are both cut after their delays instead of holding the connection.
TEST_F(ServeurConnexionHttp, ConnexionsInactivesEtEnvoisBloquesCoupes) {
  Pages();
  constexpr size_t KTailleGrosse = 32 * 1024 * 1024;
  Lien(u"/gros.png", [](TEchangeConnexionHttp* e) {
    e->SetTypeContenu(u"image/png");
    e->SetFluxReponse(std::make_unique<TBytesStream>(TBytes(KTailleGrosse, 'g')));
  });
  Demarrer(u"http://127.0.0.1:0/", u"", [](TServeurConnexionHttp* s) {
    s->Config().DelaiInactiviteMs = 300;
    s->Config().DelaiEnvoiMs = 300;
  });
  // Reads until the server closes (true) or 5 s pass without a byte (false).
  auto lireJusquALaFermeture = [](int ASocket, size_t& ARecus) {
    timeval delai{5, 0};
    ::setsockopt(ASocket, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
    std::vector<char> tampon(64 * 1024);
    for (;;) {
      const ssize_t n = ::recv(ASocket, tampon.data(), tampon.size(), 0);
      if (n > 0) {
        ARecus += static_cast<size_t>(n);
        continue;
      }
      return n == 0 || errno == ECONNRESET;
    }
  };
  bool inactiveFermee = false, bloqueeFermee = false;
  size_t recusInactive = 0, recusBloquee = 0;
  PendantService([&] {
    const int s = Pairs::Connecter(FPort);
    const std::string requete = "GET /page.html HTTP/1.1\r\nHost: x\r\n\r\n";
    ::send(s, requete.data(), requete.size(), MSG_NOSIGNAL);
    inactiveFermee = lireJusquALaFermeture(s, recusInactive);
    ::close(s);
  });
  EXPECT_TRUE(inactiveFermee);
  EXPECT_GT(recusInactive, 0u);
  PendantService([&] {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    const int petit = 4096;
    ::setsockopt(s, SOL_SOCKET, SO_RCVBUF, &petit, sizeof petit);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(FPort));
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return;
    const std::string requete = "GET /gros.png HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    ::send(s, requete.data(), requete.size(), MSG_NOSIGNAL);
    // The answer must have started before the client stops reading: on a
    // loaded machine the server may take longer than the pause to begin.
    timeval premier{30, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &premier, sizeof premier);
    char debut[1024];
    const ssize_t n = ::recv(s, debut, sizeof debut, 0);
    if (n > 0) recusBloquee += static_cast<size_t>(n);
    std::this_thread::sleep_for(std::chrono::milliseconds(2000));
    bloqueeFermee = lireJusquALaFermeture(s, recusBloquee);
    ::close(s);
  });
  EXPECT_TRUE(bloqueeFermee);
  EXPECT_LT(recusBloquee, KTailleGrosse);
}

TEST_F(ServeurConnexionHttp, ConnexionsParClientBornees) {
  Pages();
  Demarrer(u"http://127.0.0.1:0/", u"", [](TServeurConnexionHttp* s) { s->Config().MaxConnexionsParClient = 3; });
  std::vector<int> ouvertes;
  for (int i = 0; i < 3; ++i) ouvertes.push_back(Pairs::Connecter(FPort));
  // Wait until the server has counted them.
  EXPECT_TRUE(Get("/page.html").Recue == false);
  for (int s : ouvertes) ::close(s);
  TReponseEssai r;
  for (int essai = 0; essai < 50 && !r.Recue; ++essai) r = Get("/page.html");
  EXPECT_EQ(r.Statut, 200);
}

TEST_F(ServeurConnexionHttp, ArretAvecRequetesEnAttente) {
  Pages();
  Demarrer();
  // Requests queue while this thread does not process them.
  std::vector<std::thread> clients;
  std::atomic<int> finis{0};
  for (int i = 0; i < 10; ++i)
    clients.emplace_back([&] {
      EchangeBrut(FPort, "GET /page.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
      ++finis;
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  FServeur->SetActif(false);
  EXPECT_FALSE(FServeur->GetActif());
  EXPECT_EQ(FAbonne->Evenements.back(), "arret");
  for (auto& t : clients) t.join();
  EXPECT_EQ(finis.load(), 10);
  // And it starts again.
  FServeur->SetActif(true);
  FPort = FServeur->PortEcoute();
  EXPECT_EQ(Get("/page.html").Statut, 200);
}

TEST_F(ServeurConnexionHttp, PortOccupe) {
  int port = 0;
  const int occupe = Pairs::EcouterLocal(port);
  ASSERT_GE(occupe, 0);
  const String prefixe = u"http://127.0.0.1:" + IntToStr(port) + u"/";
  try {
    Demarrer(prefixe);
    FAIL() << "started on a busy port";
  } catch (const Exception& e) {
    const std::string m = U8(e.Message());
    // The system's reason in the administrator's words.
    EXPECT_NE(m.find("Erreur du serveur HTTP : Adresse déjà utilisée (le port est pris par un "
                     "autre programme)."),
              std::string::npos)
        << m;
    EXPECT_NE(m.find("Les raisons possibles sont :\r\n- Le préfixe d'URL " + U8(prefixe) + " n'est pas réservé"),
              std::string::npos)
        << m;
    EXPECT_NE(m.find("\r\n- Une autre application écoute actuellement sur la même adresse"), std::string::npos);
  }
  ::close(occupe);
  EXPECT_FALSE(FServeur->GetActif());
}

} // namespace

namespace {

TEST_F(ServeurConnexionHttp, ClientPartiPendantLeCorps) {
  bool traite = false;
  Lien(u"/depot", [&](TEchangeConnexionHttp* e) {
    traite = true;
    e->SetTexteReponse(u"ok");
  }, TypeGenreRequeteHttp::GRH_Post);
  Demarrer();
  const std::string debut = "POST /depot HTTP/1.1\r\nHost: x\r\nContent-Length: 1000\r\n\r\n0123456789";
  PendantService([&] {
    const int s = Pairs::Connecter(FPort);
    ::send(s, debut.data(), debut.size(), MSG_NOSIGNAL);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::close(s);
  });
  EXPECT_TRUE(AttendreQue(FAttente.Get(), [&] {
    for (const auto& t : FAbonne->Traces)
      if (t == "Requête abandonnée car la connexion est fermée") return true;
    return false;
  }, 5000));
  EXPECT_FALSE(traite);
  // The server goes on with the next request.
  EXPECT_EQ(Get("/depot").Statut, 404);
}

} // namespace

namespace {

// A handler that says it needs nothing of the main thread.
class TTraitementSansEtatEssai : public TTraitementEssai {
  QL_CLASSE(TTraitementSansEtatEssai, TTraitementEssai)
public:
  using TTraitementEssai::TTraitementEssai;
  bool SansEtatPartage(TEchangeConnexionHttp*) override { return true; }
};

TEST_F(ServeurConnexionHttp, ReponsesSansLeThreadPrincipalJournalisees) {
  FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, u"/libre.css",
                           Nouveau<TTraitementSansEtatEssai>([](TEchangeConnexionHttp* e) {
                             e->SetTypeContenu(u"text/css");
                             e->SetTexteReponse(std::u16string(3000, u'c'));
                           }));
  Lien(u"/lie.html", [](TEchangeConnexionHttp* e) { e->SetTexteReponse(u"principal"); });
  Demarrer();
  // This thread processes nothing meanwhile: only the I/O thread can answer.
  const std::string requete = "GET /libre.css HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\nConnection: close\r\n\r\n";
  const TReponseEssai libre = LireReponse(EchangeBrut(FPort, requete, nullptr, 10));
  EXPECT_EQ(libre.Statut, 200);
  EXPECT_EQ(libre.Entete("content-encoding"), "gzip");
  EXPECT_EQ(libre.Entete("x-content-type-options"), "nosniff");
  EXPECT_EQ(FJournalHttp->Evenements, (std::vector<std::string>{"GEH_EnteteRequete", "GEH_Reponse 200 "}));
  // A handler bound to the main thread waits for it.
  FJournalHttp->Evenements.clear();
  EXPECT_EQ(EchangeBrut(FPort, "GET /lie.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", nullptr, 1), "");
  EXPECT_TRUE(FJournalHttp->Evenements.empty());
  // The same answer either way: a GET with a body goes to the main thread.
  const TReponseEssai principal = Requete("GET /libre.css HTTP/1.1\r\nHost: x\r\nAccept-Encoding: gzip\r\n"
                                          "Content-Length: 1\r\nConnection: close\r\n\r\nx");
  EXPECT_EQ(principal.Statut, 200);
  auto sansDate = [](TReponseEssai R) {
    R.Entetes.erase("date");
    return R.Entetes;
  };
  EXPECT_EQ(sansDate(principal), sansDate(libre));
  EXPECT_EQ(principal.Corps, libre.Corps);
}

class TJournalEnPanne : public TJournalMemoireEssai<IJournalHttp> {
  QL_CLASSE(TJournalEnPanne, TObjetInterfacable)
public:
  bool EstInteresse(TEvenementHttp*) override { return true; }
  void Traiter(TEvenementHttp*) override { throw Exception(u"disque plein"); }
};

TEST_F(ServeurConnexionHttp, JournalEnPanneSansEffetSurLaRequete) {
  FJournaux.Vider();
  FJournaux.AjouterJournal(Nouveau<TJournalEnPanne>());
  FJournaux.AjouterJournal(FJournalHttp.Get());
  Pages();
  Demarrer();
  EXPECT_EQ(Get("/page.html").Statut, 200);
  // The journals after the failing one still record.
  EXPECT_EQ(FJournalHttp->Evenements, (std::vector<std::string>{"GEH_EnteteRequete", "GEH_Reponse 200 "}));
  // Starting a running server, or stopping a stopped one, changes nothing.
  FServeur->SetActif(true);
  EXPECT_EQ(Get("/page.html").Statut, 200);
  FServeur->SetActif(false);
  FServeur->SetActif(false);
  EXPECT_FALSE(FServeur->GetActif());
}

} // namespace
