#include "platform/http/ClientHttp.h"
#include "platform/journal/JournalSysteme.h"
#include "platform/http/UrlDecomposee.h"

#include "platform/sync/Attente.h"
#include "tests/support/RessourcesTestOutils.h"
#include "platform/crypto/CertificatNatif.h"
#include "tests/support/AttenteEssai.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>


using namespace Quorlin;
using namespace Quorlin::TestRessources;
using namespace QuorlinTest;
using namespace QuorlinTest::Pairs;

namespace ClientHttpTest {

namespace {

TypeInfoCreationSessionClientsHttp InfoEssai() {
  TypeInfoCreationSessionClientsHttp info;
  info.UserAgent = u"Essai";
  return info;
}

struct TResultatEssai {
  String Statut;
  std::string Corps;
};

TResultatEssai Obtenir(TSessionClientsHttp& ASession, const String& AServeur, int APort, const String& AChemin,
                       bool AHttps = false, const String& AEntetes = {}) {
  TAttenteEssai attente;
  TClientHttp client(&ASession, AServeur, static_cast<uint16_t>(APort));
  TRequeteHttp requete(&client, &attente, u"GET", AChemin, AHttps, false, u"HTTP/1.1");
  requete.Executer(TBytes(), AEntetes, true, 0, nullptr);
  return {requete.StatutReponse(), std::string(requete.Reponse().begin(), requete.Reponse().end())};
}

// The code of the transfer failure, 0 when none.
uint32_t CodeEchec(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const EExceptionWinhttp& e) {
    return e.Code();
  }
  return 0;
}

TEST(UrlDecomposee, PartiesDeLUrl) {
  struct {
    const char16_t* Url;
    bool Https;
    String Protocole, Serveur;
    uint16_t Port;
    String Identifiant, MotDePasse, Param, Extra;
  } const cas[] = {
      {u"https://moi:secret@serveur.example:8443/a/b.zip?v=1#fin", true, u"https", u"serveur.example", 8443, u"moi",
       u"secret", u"/a/b.zip", u"?v=1#fin"},
      {u"HTTP://Serveur/Textes/", false, u"http", u"Serveur", 80, u"", u"", u"/Textes/", u""},
      {u"https://serveur", true, u"https", u"serveur", 443, u"", u"", u"/", u""},
      {u"ws://serveur/flux", false, u"ws", u"serveur", 80, u"", u"", u"/flux", u""},
  };
  for (const auto& c : cas) {
    const TypeUrlDecomposee u = TypeUrlDecomposee::Create(c.Url);
    // Rebuilt in its own scheme, the default port left out.
    String rebati = u.GetUrlComplete();
    EXPECT_EQ(TypeUrlDecomposee::Create(rebati).GetUrlComplete(), rebati) << U8(c.Url);
    EXPECT_EQ(rebati.substr(0, c.Protocole.size() + 3), c.Protocole + u"://") << U8(rebati);
    EXPECT_EQ(u.Https, c.Https) << U8(c.Url);
    EXPECT_EQ(u.Protocole, c.Protocole) << U8(c.Url);
    EXPECT_EQ(u.NomServeur, c.Serveur) << U8(c.Url);
    EXPECT_EQ(u.PortTcp, c.Port) << U8(c.Url);
    EXPECT_EQ(u.Identifiant, c.Identifiant) << U8(c.Url);
    EXPECT_EQ(u.MotDePasse, c.MotDePasse) << U8(c.Url);
    EXPECT_EQ(u.ParamUrl, c.Param) << U8(c.Url);
    EXPECT_EQ(u.ExtraInfo, c.Extra) << U8(c.Url);
  }

  TypeUrlDecomposee u;
  String rebatiVide = u"x";
  EXPECT_FALSE(u.TrySetUrlComplete(u"serveur"));
  EXPECT_EQ(u.Protocole, u"");
  try {
    TypeUrlDecomposee::Create(u"serveur");
    ADD_FAILURE() << "no exception";
  } catch (const EExceptionWinhttp& e) {
    EXPECT_EQ(e.Message(), u"Échec de la requête http\r\nL'adresse doit commencer par http:// ou https://")
        << U8(e.Message());
  }
  // What is wrong with an address, in the administrator's words.
  const struct {
    const char16_t* Url;
    const char16_t* Raison;
  } refusees[] = {
      {u"serveur", u"L'adresse doit commencer par http:// ou https://"},
      {u"http://", u"L'adresse ne nomme aucun serveur"},
      {u"http://serveur:99999/", u"Numéro de port invalide dans l'adresse"},
      {u"http://serv eur/", u"Nom de serveur invalide dans l'adresse"},
  };
  for (const auto& r : refusees) {
    try {
      TypeUrlDecomposee::Create(r.Url);
      ADD_FAILURE() << U8(r.Url);
    } catch (const EExceptionWinhttp& e) {
      // The cause alone: no call's name, no code.
      EXPECT_EQ(e.Message(), u"Échec de la requête http\r\n" + String(r.Raison)) << U8(e.Message());
    }
  }

  EXPECT_EQ(TypeUrlDecomposee::Create(u"https://moi:secret@serveur.example:8443/a/b.zip?v=1#fin").GetUrlComplete(),
            u"https://moi:secret@serveur.example:8443/a/b.zip?v=1#fin");
  EXPECT_EQ(TypeUrlDecomposee::Create(u"HTTP://Serveur:80/x").GetUrlComplete(), u"http://Serveur/x");
  EXPECT_EQ(TypeUrlDecomposee::Create(u"ws://serveur:8080/flux").GetUrlComplete(), u"ws://serveur:8080/flux");
  EXPECT_FALSE(TypeUrlDecomposee().TryGetUrlComplete(rebatiVide));
  EXPECT_EQ(TypeUrlDecomposee::Create(u"http://a:b@h/").AuthentificationBasique(), u"Authorization: Basic YTpi");
  EXPECT_EQ(TypeUrlDecomposee::Create(u"http://:b@h/").AuthentificationBasique(), u"");
}

// libcurl is mapped in this process.
bool CurlCharge() {
  std::ifstream cartes("/proc/self/maps");
  std::string ligne;
  while (std::getline(cartes, ligne))
    if (ligne.find("libcurl") != std::string::npos) return true;
  return false;
}

// A program that makes a session at start but no request loads no libcurl
// (nor its chain of libraries); the first URL taken apart, or the first
// request, loads it and works as usual.  In a fresh process of the test
// program.  Exit code: the first check that failed.
TEST(ClientHttp, BibliothequeChargeeAuPremierUsage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        if (CurlCharge()) std::exit(2);
        TSessionClientsHttp session(InfoEssai());
        TClientHttp client(&session, u"127.0.0.1", 1);
        if (CurlCharge()) std::exit(3);
        if (TypeUrlDecomposee::Create(u"http://h:81/p").PortTcp != 81) std::exit(4);
        if (!CurlCharge()) std::exit(5);
        // Nothing listens on port 1: the transfer itself runs and fails.
        if (CodeEchec([&] { Obtenir(session, u"127.0.0.1", 1, u"/"); }) != 7) std::exit(6);
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(ClientHttp, RequetesVersUnServeurLocal) {
  const fs::path dossier = DossierTemporaire("http");
  EcrireFichier(dossier / "texte.txt", "contenu du fichier");
  TypeInfoCreationSessionClientsHttp info;
  info.UserAgent = u"Essai";
  TSessionClientsHttp session(info);
  int port = 0;
  {
    TServeurHttpLocal serveur(dossier);
    ASSERT_GT(serveur.Port(), 0);
    port = serveur.Port();
    TClientHttp client(&session, u"127.0.0.1", static_cast<uint16_t>(port));

    TRequeteHttp present(&client, nullptr, u"GET", u"/texte.txt", false, true, u"HTTP/1.1");
    present.Executer(TBytes(), u"X-Essai: 1\r\n", true, 0, nullptr);
    EXPECT_EQ(present.StatutReponse(), u"200");
    EXPECT_EQ(present.VersionReponse().rfind(u"HTTP/1.", 0), 0u);
    EXPECT_EQ(std::string(present.Reponse().begin(), present.Reponse().end()), "contenu du fichier");
    EXPECT_EQ(present.GetEnteteHttpParNom(u"content-length"), u"18");
    EXPECT_NE(present.TousLesEntetesReponse().find(u"Content-Length: 18\r\n"), String::npos);

    TRequeteHttp absent(&client, nullptr, u"GET", u"/absent.md5", false, false, u"HTTP/1.1");
    absent.Executer(TBytes(), u"", true, 0, nullptr);
    EXPECT_EQ(absent.StatutReponse(), u"404");
  }
  // The server is gone: the connection is refused, said in French.
  std::vector<String> journal;
  const TypePuitsJournalSysteme ancien =
      DefinirPuitsJournalSysteme([&](const TypeEvenementSysteme& E) { journal.push_back(E.Message); });
  TClientHttp client(&session, u"127.0.0.1", static_cast<uint16_t>(port));
  TRequeteHttp refusee(&client, nullptr, u"GET", u"/texte.txt", false, false, u"HTTP/1.1");
  try {
    refusee.Executer(TBytes(), u"", true, 0, nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const EExceptionWinhttp& e) {
    EXPECT_EQ(e.Code(), 7u);  // could not connect
    // Said in words; the library's call and its code are the journal's.
    EXPECT_EQ(e.Message(), u"Échec de la requête http\r\n" + Res(RS_CurlConnexionImpossible));
  }
  // The library's own words went to the journal.
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_NE(journal[0].find(u"curl_easy_perform : Failed to connect to 127.0.0.1"), String::npos) << U8(journal[0]);
  DefinirPuitsJournalSysteme(ancien);
  EXPECT_EQ(EExceptionWinhttp(0, u"").Message(), u"Échec de la requête http");
  // A failure with nothing to say of it still gives what a technician needs.
  EXPECT_EQ(EExceptionWinhttp(13, u"WinHttpSetDefaultProxyConfiguration").Message(),
            u"Échec de la requête http (WinHttpSetDefaultProxyConfiguration - 0x0000000D)\r\n" +
                Res(RS_ErreurNonPrecisee));
  fs::remove_all(dossier);
}

// The connection a request opens is closed on exec: a program the process
// starts meanwhile (or while the session keeps it) does not hold it.
TEST(ClientHttp, LaConnexionSeFermeALExecution) {
  const int ecoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in adresse{};
  adresse.sin_family = AF_INET;
  adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t longueur = sizeof adresse;
  ASSERT_EQ(::bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  ASSERT_EQ(::listen(ecoute, 1), 0);
  ::getsockname(ecoute, reinterpret_cast<sockaddr*>(&adresse), &longueur);
  TSessionClientsHttp session(InfoEssai());
  TResultatEssai resultat;
  std::thread requete([&] { resultat = Obtenir(session, u"127.0.0.1", ntohs(adresse.sin_port), u"/x"); });
  const int connexion = ::accept4(ecoute, nullptr, nullptr, SOCK_CLOEXEC);
  ASSERT_GE(connexion, 0);
  std::string recu;
  char tampon[4096];
  for (ssize_t n; recu.find("\r\n\r\n") == std::string::npos && (n = ::recv(connexion, tampon, sizeof tampon, 0)) > 0;)
    recu.append(tampon, static_cast<size_t>(n));
  // The client's end: the descriptor of this process bound to the port the
  // server sees it from.
  sockaddr_in client{};
  longueur = sizeof client;
  ::getpeername(connexion, reinterpret_cast<sockaddr*>(&client), &longueur);
  int drapeaux = -1;
  for (const fs::directory_entry& d : fs::directory_iterator("/proc/self/fd")) {
    const int fd = std::stoi(d.path().filename().string());
    sockaddr_in local{};
    longueur = sizeof local;
    if (fd != connexion && ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &longueur) == 0 &&
        local.sin_family == AF_INET && local.sin_port == client.sin_port)
      drapeaux = ::fcntl(fd, F_GETFD);
  }
  const std::string reponse = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
  ::send(connexion, reponse.data(), reponse.size(), MSG_NOSIGNAL);
  requete.join();
  ::close(connexion);
  ::close(ecoute);
  EXPECT_EQ(resultat.Statut, u"200");
  ASSERT_GE(drapeaux, 0) << "the client's socket was not found";
  EXPECT_TRUE(drapeaux & FD_CLOEXEC);
}

} // namespace

namespace {

TEST(ListeProxies, TexteEtChoixParProtocole) {
  const TypeListeProxiesHttp deux = ListeProxiesDepuisTexte(u"http=p1:8080;https=p2:8443");
  ASSERT_EQ(deux.size(), 2u);
  EXPECT_EQ(deux[0], TypeProxyHttp(u"http", u"p1:8080"));
  EXPECT_EQ(deux[1], TypeProxyHttp(u"https", u"p2:8443"));
  EXPECT_EQ(ListeProxiesEnTexte(deux), u"http=p1:8080;https=p2:8443");
  EXPECT_EQ(ListeProxiesDepuisTexte(u"  p:3128 ;"), TypeListeProxiesHttp{TypeProxyHttp(u"", u"p:3128")});
  EXPECT_TRUE(ListeProxiesDepuisTexte(u" ; ;").empty());

  const TypeListeProxiesHttp mixte = {{u"http", u"a:1"}, {u"", u"b:2"}};
  EXPECT_EQ(ProxyPourProtocole(mixte, u"HTTP"), u"a:1");
  EXPECT_EQ(ProxyPourProtocole(mixte, u"https"), u"b:2");
  EXPECT_EQ(ProxyPourProtocole({{u"http", u"a:1"}}, u"https"), u"");

  struct {
    const char16_t *Http, *Https, *Texte;
  } const paires[] = {
      {u"", u"", u""},
      {u"a:1", u"", u"http=a:1"},
      {u"", u"b:2", u"https=b:2"},
      {u"a:1", u"b:2", u"http=a:1;https=b:2"},
      {u"a:1", u"a:1", u"a:1"},
  };
  for (const auto& p : paires)
    EXPECT_EQ(ListeProxiesEnTexte(ListeProxiesDeHttpHttps(p.Http, p.Https)), p.Texte) << U8(p.Texte);

  EXPECT_TRUE(ExceptionProxyPour(u"<local>", u"intranet"));
  EXPECT_FALSE(ExceptionProxyPour(u"<local>", u"www.example.org"));
  EXPECT_TRUE(ExceptionProxyPour(u"WWW.example.org", u"www.example.org"));
  EXPECT_FALSE(ExceptionProxyPour(u"example.org", u"www.example.org"));
}

// nginx on both loopback addresses.
class ClientHttpNginx : public ::testing::Test {
protected:
  void SetUp() override {
    EcrireFichier(FRacine.Chemin() / "texte.txt", "contenu du fichier");
    EcrireFichier(FRacine.Chemin() / "grand.bin", std::string(5000, 'g'));
    FNginx = std::make_unique<TNginxEssai>(FRacine.Chemin());
  }
  TDossier FRacine{"racine"};
  std::unique_ptr<TNginxEssai> FNginx;
};

TEST_F(ClientHttpNginx, StatutsEtCorpsSurLesDeuxAdresses) {
  TSessionClientsHttp session(InfoEssai());
  for (const char16_t* serveur : {u"127.0.0.1", u"::1"}) {
    const TResultatEssai present = Obtenir(session, serveur, FNginx->Port(), u"/texte.txt");
    EXPECT_EQ(present.Statut, u"200") << U8(serveur);
    EXPECT_EQ(present.Corps, "contenu du fichier");
    const TResultatEssai vide = Obtenir(session, serveur, FNginx->Port(), u"/vide");
    EXPECT_EQ(vide.Statut, u"204");
    EXPECT_EQ(vide.Corps, "");
    EXPECT_EQ(Obtenir(session, serveur, FNginx->Port(), u"/absent").Statut, u"404");
  }
}

TEST_F(ClientHttpNginx, CorpsEnvoyeParMorceaux) {
  TSessionClientsHttp session(InfoEssai());
  TAttenteEssai attente;
  TClientHttp client(&session, u"127.0.0.1", static_cast<uint16_t>(FNginx->Port()));
  TRequeteHttp requete(&client, &attente, u"POST", u"/envoi", false, false, u"HTTP/1.1");
  constexpr uint32_t Total = 6 * 1024 * 1024;
  const TBytes debut(1000, 'd');
  std::vector<uint32_t> demandes;
  requete.Executer(debut, u"", true, Total, [&](uint32_t AEcrits) {
    demandes.push_back(AEcrits);
    return TBytes(std::min<uint32_t>(1 << 20, Total - AEcrits), 'm');
  });
  EXPECT_EQ(requete.StatutReponse(), u"200");
  EXPECT_EQ(std::string(requete.Reponse().begin(), requete.Reponse().end()), std::to_string(Total));
  ASSERT_FALSE(demandes.empty());
  EXPECT_EQ(demandes.front(), 1000u);  // the given bytes go first
  EXPECT_EQ(demandes.size(), 6u);
}

TEST_F(ClientHttpNginx, ReponseAuDelaDeLaTailleMaximale) {
  TypeInfoCreationSessionClientsHttp info = InfoEssai();
  info.TailleMaxReponse = 4096;
  TSessionClientsHttp session(info);
  EXPECT_EQ(CodeEchec([&] { Obtenir(session, u"127.0.0.1", FNginx->Port(), u"/grand.bin"); }), 63u);
  EXPECT_EQ(Obtenir(session, u"127.0.0.1", FNginx->Port(), u"/texte.txt").Statut, u"200");
}

TEST_F(ClientHttpNginx, RedirectionsSansIdentifiantsVersUnAutreHote) {
  TSessionClientsHttp session(InfoEssai());
  const String port = IntToStr(FNginx->Port());
  const String entete = u"Authorization: Basic YTpi";
  EXPECT_EQ(Obtenir(session, u"127.0.0.1", FNginx->Port(), u"/redir?vers=/auth", false, entete).Corps, "Basic YTpi");
  const TResultatEssai ailleurs = Obtenir(session, u"127.0.0.1", FNginx->Port(),
                                          u"/redir?vers=http://localhost:" + port + u"/auth", false, entete);
  EXPECT_EQ(ailleurs.Statut, u"200");
  EXPECT_EQ(ailleurs.Corps, "");
}

TEST_F(ClientHttpNginx, ArretDeLApplicationPendantLAttente) {
  // A listener that never answers.
  int port = 0;
  const int ecoute = EcouterLocal(port);
  ASSERT_GE(ecoute, 0);

  TSessionClientsHttp session(InfoEssai());
  TAttenteEssai attente;
  TClientHttp client(&session, u"127.0.0.1", static_cast<uint16_t>(port));
  TRequeteHttp requete(&client, &attente, u"GET", u"/", false, false, u"HTTP/1.1");
  std::thread arret([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    attente.ArreterApplication();
  });
  String message;
  try {
    requete.Executer(TBytes(), u"", true, 0, nullptr);
  } catch (const EAbort& e) {
    message = e.Message();
  }
  arret.join();
  ::close(ecoute);
  EXPECT_EQ(message, u"Arrêt de l'application en cours...");
  // The session's transfer threads outlive the abandoned transfer.
  EXPECT_EQ(Obtenir(session, u"127.0.0.1", FNginx->Port(), u"/texte.txt").Corps, "contenu du fichier");
}

// Requests of one session waited for at the same time by several threads all
// progress together: this server answers none before it holds all of them.
TEST(ClientHttp, RequetesSimultaneesDUneSession) {
  constexpr int Nombre = 3;
  int port = 0;
  const int ecoute = EcouterLocal(port);
  ASSERT_GE(ecoute, 0);
  std::thread serveur([ecoute] {
    std::vector<int> clients;
    std::vector<std::string> chemins;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (static_cast<int>(clients.size()) < Nombre && std::chrono::steady_clock::now() < fin) {
      pollfd p{ecoute, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      const int c = ::accept(ecoute, nullptr, nullptr);
      if (c < 0) continue;
      std::string demande;
      char tampon[512];
      ssize_t n;
      while (demande.find("\r\n\r\n") == std::string::npos && (n = ::recv(c, tampon, sizeof tampon, 0)) > 0)
        demande.append(tampon, static_cast<size_t>(n));
      clients.push_back(c);
      const size_t debut = demande.find(' ') + 1;
      chemins.push_back(demande.substr(debut, demande.find(' ', debut) - debut));
    }
    for (size_t i = 0; i < clients.size(); ++i) {
      if (static_cast<int>(clients.size()) == Nombre) {
        const std::string reponse = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(chemins[i].size()) +
                                    "\r\nConnection: close\r\n\r\n" + chemins[i];
        (void)::send(clients[i], reponse.data(), reponse.size(), MSG_NOSIGNAL);
      }
      ::close(clients[i]);
    }
  });

  TSessionClientsHttp session(InfoEssai());
  std::vector<std::string> corps(Nombre);
  std::vector<std::thread> appelants;
  for (int i = 0; i < Nombre; ++i)
    appelants.emplace_back([&, i] {
      try {
        TAttenteEssai attente;
        TClientHttp client(&session, u"127.0.0.1", static_cast<uint16_t>(port));
        TRequeteHttp requete(&client, &attente, u"GET", u"/r" + IntToStr(i), false, false, u"HTTP/1.1");
        requete.LimiterTransfert(0, 20000, false);
        requete.Executer(TBytes(), u"", true, 0, nullptr);
        corps[i].assign(requete.Reponse().begin(), requete.Reponse().end());
      } catch (const Exception& e) {
        corps[i] = U8(e.Message());
      }
    });
  for (std::thread& t : appelants) t.join();
  serveur.join();
  ::close(ecoute);
  for (int i = 0; i < Nombre; ++i) EXPECT_EQ(corps[i], "/r" + std::to_string(i));
}

// HTTPS with a test authority, trusted only once it is in the machine's
// "ROOT" folder.
TEST(ClientHttpTls, VerificationDuServeur) {
  TDossier d("tls");
  TAutoriteEssai autorite(d.Chemin());
  // Valid for localhost and 127.0.0.1 but not for ::1.
  autorite.Signer("serveur", "localhost", "subjectAltName=DNS:localhost,IP:127.0.0.1\nextendedKeyUsage=serverAuth\n");
  EcrireFichier(d.Chemin() / "texte.txt", "secret");
  TNginxEssai nginx(d.Chemin(), d.Chemin() / "serveur.pem", d.Chemin() / "serveur.key");
  const fs::path machine = d.Chemin() / "machine";
  DefinirRacineMagasinsNatifs(true, U(machine.string()));
  TSessionClientsHttp session(InfoEssai());
  auto obtenir = [&](const char16_t* AServeur) {
    return CodeEchec([&] { Obtenir(session, AServeur, nginx.PortTls(), u"/texte.txt", true); });
  };
  EXPECT_EQ(obtenir(u"localhost"), 60u);  // unknown authority

  fs::create_directories(machine / "ROOT");
  fs::copy_file(autorite.Certificat(), machine / "ROOT" / "autorite.pem");
  EcrireFichier(machine / "ROOT" / "autorite.key", "not a certificate");
  const TResultatEssai r = Obtenir(session, u"localhost", nginx.PortTls(), u"/texte.txt", true);
  EXPECT_EQ(r.Statut, u"200");
  EXPECT_EQ(r.Corps, "secret");
  EXPECT_EQ(obtenir(u"::1"), 60u);  // not the certificate's name

  // Never down from https to http.
  const String versHttp = u"/redir?vers=http://127.0.0.1:" + IntToStr(nginx.Port()) + u"/texte.txt";
  EXPECT_EQ(CodeEchec([&] { Obtenir(session, u"localhost", nginx.PortTls(), versHttp, true); }), 1u);
  DefinirRacineMagasinsNatifs(true, u"");
}

// A session that sends every request through one proxy and answers its
// demands for credentials from a script (scheme 0: no answer), recording
// what it was asked.
struct TReponseAuth {
  uint32_t Schema;
  const char16_t *Identifiant, *MotDePasse;
};

class TSessionParProxy : public TSessionClientsHttp {
public:
  struct TDemande {
    uint32_t Schemas, Premier;
  };
  TSessionParProxy(int APort, std::vector<TReponseAuth> AReponses)
      : TSessionClientsHttp(InfoEssai()), FProxy(u"127.0.0.1:" + IntToStr(APort)), FReponses(std::move(AReponses)) {}
  bool TryGetProxyPourServeur(const String&, uint16_t, bool, IAttente*, String& AProxy) override {
    AProxy = FProxy;
    return true;
  }
  bool TryGetInfoAuthProxy(const String& AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                           TypeInfoAuthHttp& AInfoAuth) override {
    EXPECT_EQ(AProxy, FProxy);
    Demandes.push_back({ASchemas, APremierSchema});
    if (Demandes.size() > FReponses.size() || FReponses[Demandes.size() - 1].Schema == 0) return false;
    const TReponseAuth& r = FReponses[Demandes.size() - 1];
    AInfoAuth.Schema = r.Schema;
    AInfoAuth.Identifiant.ValeurOffusquee = ObfusquerTexte(r.Identifiant);
    AInfoAuth.MotDePasse.ValeurOffusquee = ObfusquerTexte(r.MotDePasse);
    return true;
  }
  std::vector<TDemande> Demandes;

private:
  String FProxy;
  std::vector<TReponseAuth> FReponses;
};

TEST_F(ClientHttpNginx, ProxyDemandantDesIdentifiants) {
  TTinyproxyEssai proxy("quorlin", "bon");
  const TReponseAuth bon{SchemaAuthBasique, u"quorlin", u"bon"}, rien{0, u"", u""};
  // NTLM credentials never answer this proxy's Basic demand.
  auto ntlm = [](const char16_t* AMotDePasse) { return TReponseAuth{SchemaAuthNtlm, u"a", AMotDePasse}; };
  struct {
    const char* Nom;
    std::vector<TReponseAuth> Reponses;
    const char16_t* Statut;
    size_t Demandes;  // asked before sending, then after each demand
  } const cas[] = {
      {"none", {}, u"407", 2},
      {"stored", {bon}, u"200", 1},
      {"given on demand", {rien, bon}, u"200", 2},
      // This proxy answers refused credentials with 401: nothing to resend.
      {"refused", {{SchemaAuthBasique, u"quorlin", u"mauvais"}}, u"401", 1},
      {"same set again", {ntlm(u"1"), ntlm(u"1")}, u"407", 2},
      {"always new", {ntlm(u"1"), ntlm(u"2"), ntlm(u"3"), ntlm(u"4"), ntlm(u"5")}, u"407", 4},
  };
  for (const auto& c : cas) {
    TSessionParProxy session(proxy.Port(), c.Reponses);
    const TResultatEssai r = Obtenir(session, u"127.0.0.1", FNginx->Port(), u"/texte.txt");
    EXPECT_EQ(r.Statut, c.Statut) << c.Nom;
    if (r.Statut == u"200") {
      EXPECT_EQ(r.Corps, "contenu du fichier") << c.Nom;
    }
    ASSERT_EQ(session.Demandes.size(), c.Demandes) << c.Nom;
    EXPECT_EQ(session.Demandes[0].Schemas, 0u) << c.Nom;
    for (size_t i = 1; i < session.Demandes.size(); ++i) {
      EXPECT_EQ(session.Demandes[i].Schemas, SchemaAuthBasique) << c.Nom;
      EXPECT_EQ(session.Demandes[i].Premier, SchemaAuthBasique) << c.Nom;
    }
  }
}

} // namespace
} // namespace ClientHttpTest
