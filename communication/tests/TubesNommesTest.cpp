#include "communication/ConnecteurServiceCommunication.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "communication/PointDAttacheTubesNommes.h"
#include "communication/ServiceCommunication.h"
#include "foundation/RefJsonObject.h"
#include "platform/communication/CheminTubeNomme.h"
#include "platform/rtl/ErreurSysteme.h"

#include "OutilsCommunication.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

using namespace Quorlin;
using namespace QuorlinTest;

namespace TubesNommesTest {

namespace {

const String KNom = u"\\\\.\\pipe\\Quorlin\\Essais\\Canaux\\Administration";

constexpr uint32_t KModeOuvertureServeur = 0x40080003;
constexpr uint32_t KAccesClient = 0xC0000000;

int ConnecterBrut(const std::string& AChemin) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, AChemin.c_str(), sizeof(a.sun_path) - 1);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

class TubesNommes : public ::testing::Test {
protected:
  TRef<IConnecteurServiceCommunication> Serveur(TAbonneEspion* AEspion, uint32_t AModeDonnees = 0) {
    TRef<IConnecteurServiceCommunication> c(
        Nouveau<TConnecteurServeurTubesNommes>(FAttente.Get(), KNom, nullptr, 17, KModeOuvertureServeur, AModeDonnees));
    c->GetAbonnesCommunication()->Abonner(AEspion, false);
    return c;
  }
  TRef<IConnecteurServiceCommunication> Client(TAbonneEspion* AEspion, uint32_t AMode = 0) {
    TRef<IConnecteurServiceCommunication> c(
        Nouveau<TConnecteurClientTubeNomme>(FAttente.Get(), KNom, nullptr, 17, KAccesClient, AMode));
    c->GetAbonnesCommunication()->Abonner(AEspion, false);
    return c;
  }
  bool Attendre(std::function<bool()> ATest, int64_t ADelai = 10000) {
    return AttendreQue(FAttente.Get(), std::move(ATest), ADelai);
  }

  TEnvironnementCanaux FEnvironnement;
  TRef<IAttente> FAttente{Nouveau<TAttenteServices>()};
};

} // namespace

TEST_F(TubesNommes, AllerRetourEnModeOctets) {
  TRef<TAbonneEspion> es(Nouveau<TAbonneEspion>()), ec(Nouveau<TAbonneEspion>());
  auto serveur = Serveur(es.Get());
  auto client = Client(ec.Get());

  // Nothing to send on yet: the bytes are dropped.
  TBytes perdu = Octets("perdu");
  client->EnvoyerDonnees(1, perdu, 3);
  EXPECT_TRUE(perdu.empty());

  serveur->Activer(true);
  EXPECT_TRUE(serveur->EstActif());
  const std::string chemin = FEnvironnement.Dossier() + "/Quorlin/Essais/Canaux/Administration";
  struct stat st;
  ASSERT_EQ(stat(chemin.c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));

  client->Activer(true);
  ASSERT_TRUE(Attendre([&] { return es->A("ouverture") && ec->A("ouverture"); }));

  // The descriptions keep the pipe's own name, as valid JSON.
  auto description = nlohmann::json::parse(U8(ec->Noms()[0]));
  EXPECT_EQ(description["type"], "namedpipe");
  EXPECT_EQ(description["role"], "client");
  EXPECT_EQ(description["name"], "\\\\.\\pipe\\Quorlin\\Essais\\Canaux\\Administration");
  EXPECT_EQ(description["id"], "CN_" + std::to_string(ec->Canaux()[0]));
  EXPECT_EQ(U8(es->Noms()[0]).rfind("{\"type\":\"namedpipe\",\"role\":\"server\",\"name\":\"\\\\\\\\.\\\\pipe", 0), 0u)
      << U8(es->Noms()[0]);

  TBytes d = Octets("bonjour");
  client->EnvoyerDonnees(ec->Canaux()[0], d, 5);
  EXPECT_TRUE(d.empty());
  ASSERT_TRUE(Attendre([&] { return es->NbRecus() == 1 && ec->A("envoi 5"); }));
  EXPECT_EQ(es->Recus()[0], Octets("bonjour"));

  // Several reads' worth, and an empty message, in order.
  TBytes gros(100000);
  for (size_t i = 0; i < gros.size(); ++i) gros[i] = static_cast<uint8_t>(i * 7);
  TBytes copie = gros, vide;
  serveur->EnvoyerDonnees(es->Canaux()[0], copie, 0);
  serveur->EnvoyerDonnees(es->Canaux()[0], vide, 0);
  ASSERT_TRUE(Attendre([&] { return ec->NbRecus() == 2; }));
  EXPECT_EQ(ec->Recus()[0], gros);
  EXPECT_TRUE(ec->Recus()[1].empty());
  EXPECT_FALSE(es->A("envoi 0"));  // no identifier, no report

  client->Activer(false);
  EXPECT_FALSE(client->EstActif());
  ASSERT_TRUE(Attendre([&] { return es->A("fermeture"); }));
  EXPECT_FALSE(es->ACommencantPar("erreur"));
  serveur->Activer(false);
  EXPECT_FALSE(serveur->EstActif());
  EXPECT_EQ(es->Evenements().back(), "desactivation");
  // The socket goes with the server.
  EXPECT_NE(stat(chemin.c_str(), &st), 0);
}

TEST_F(TubesNommes, ModeMessageGardeLesFrontieres) {
  TRef<TAbonneEspion> es(Nouveau<TAbonneEspion>()), ec(Nouveau<TAbonneEspion>());
  auto serveur = Serveur(es.Get(), ModeDonneesTypeMessage);
  auto client = Client(ec.Get(), ModeLectureMessage);
  serveur->Activer(true);
  client->Activer(true);
  ASSERT_TRUE(Attendre([&] { return es->A("ouverture") && ec->A("ouverture"); }));
  // Longer than one read: the rest follows in further reads and the message
  // arrives whole; the next one stays apart.
  TBytes grand(40000, 0x33), petit = Octets("fin");
  TBytes a = grand, b = petit;
  client->EnvoyerDonnees(ec->Canaux()[0], a, 0);
  client->EnvoyerDonnees(ec->Canaux()[0], b, 0);
  ASSERT_TRUE(Attendre([&] { return es->NbRecus() == 2; }));
  EXPECT_EQ(es->Recus()[0], grand);
  EXPECT_EQ(es->Recus()[1], petit);
  client->Activer(false);
  serveur->Activer(false);
}

// A stop that is not forced lets a pending write finish; when it cannot,
// the forced stop comes 3000 ms later.
TEST_F(TubesNommes, ArretForceApresTroisSecondes) {
  TRef<TAbonneEspion> es(Nouveau<TAbonneEspion>());
  auto serveur = Serveur(es.Get());
  serveur->Activer(true);
  // A peer that never reads.
  int brut = ConnecterBrut(CheminEcouteTubeNomme(KNom));
  ASSERT_GE(brut, 0);
  ASSERT_TRUE(Attendre([&] { return es->A("ouverture"); }));
  TBytes gros(8 << 20, 1);
  serveur->EnvoyerDonnees(es->Canaux()[0], gros, 3);

  const int64_t debut = TickCountMs();
  serveur->Activer(false);
  const int64_t duree = TickCountMs() - debut;
  EXPECT_GE(duree, 2900);
  EXPECT_FALSE(serveur->EstActif());
  EXPECT_TRUE(es->A("fermeture"));
  EXPECT_FALSE(es->A("envoi 3"));
  close(brut);
}

// A thread asleep with no deadline on the one loop it took is woken by a
// wake-up from another thread (an answer or a callback handed over from
// elsewhere), sleep after sleep.  Were one lost, only data on the channel
// would end that sleep: the other thread sends a byte after a while so that
// the test fails instead of hanging.
TEST_F(TubesNommes, ReveilDuThreadEndormiSurSaSeuleBoucle) {
  TRef<TAbonneEspion> es(Nouveau<TAbonneEspion>());
  auto serveur = Serveur(es.Get());
  serveur->Activer(true);
  const int brut = ConnecterBrut(CheminEcouteTubeNomme(KNom));
  ASSERT_GE(brut, 0);
  ASSERT_TRUE(Attendre([&] { return es->A("ouverture"); }));

  for (int tour = 0; tour < 4; ++tour) {
    std::atomic<bool> reveille{false}, fini{false}, secours{false};
    std::thread autre([&] {
      // Long enough for the wait to have taken the loop and fallen asleep.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      reveille = true;
      FAttente->Reveiller();
      for (int i = 0; i < 60 && !fini; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
      if (!fini) {
        secours = true;
        [[maybe_unused]] ssize_t n = write(brut, "x", 1);
      }
    });
    TRef<IConditionFinDAttente> condition(Nouveau<TConditionFonction>([&] { return reveille.load(); }, 60000));
    FAttente->Attendre(condition.Get(), 0);
    fini = true;
    autre.join();
    EXPECT_FALSE(secours) << "sleep " << tour;
  }
  EXPECT_FALSE(es->A("reception 1"));
  close(brut);
  ASSERT_TRUE(Attendre([&] { return es->A("fermeture"); }));
  serveur->Activer(false);
  EXPECT_FALSE(es->ACommencantPar("erreur"));
}

namespace {

// Counts the wake-ups its thread is given.
class TAttenteComptee : public TAttenteServices {
  QL_CLASSE(TAttenteComptee, TAttenteServices)
public:
  void Reveiller() override {
    ++FNbReveils;
    TAttenteServices::Reveiller();
  }
  int NbReveils() const { return FNbReveils.load(); }

private:
  std::atomic<int> FNbReveils{0};
};

} // namespace

// The waits of the test thread sleep on both channels' loops and run their
// turns; when the thread sleeps elsewhere instead, the communication threads
// run their loops again: what arrives meanwhile is read and the thread is
// woken for it, and every message, small or beyond what the socket takes at
// once, arrives whole and in order whichever thread read it.
TEST_F(TubesNommes, CanalLuQueLeThreadAttendeOuNon) {
  TRef<TAttenteComptee> attente(Nouveau<TAttenteComptee>());
  TRef<TAbonneEspion> es(Nouveau<TAbonneEspion>()), ec(Nouveau<TAbonneEspion>());
  TRef<IConnecteurServiceCommunication> serveur(
      Nouveau<TConnecteurServeurTubesNommes>(attente.Get(), KNom, nullptr, 17, KModeOuvertureServeur, 0));
  serveur->GetAbonnesCommunication()->Abonner(es.Get(), false);
  TRef<IConnecteurServiceCommunication> client(
      Nouveau<TConnecteurClientTubeNomme>(attente.Get(), KNom, nullptr, 17, KAccesClient, 0));
  client->GetAbonnesCommunication()->Abonner(ec.Get(), false);
  auto attendre = [&](std::function<bool()> ATest) { return AttendreQue(attente.Get(), std::move(ATest)); };
  serveur->Activer(true);
  client->Activer(true);
  ASSERT_TRUE(attendre([&] { return es->A("ouverture") && ec->A("ouverture"); }));

  auto message = [](size_t i) {
    TBytes m(i % 7 == 3 ? 300000 + i : 10 + i);
    for (size_t k = 0; k < m.size(); ++k) m[k] = static_cast<uint8_t>(i + k * 13);
    return m;
  };
  constexpr size_t N = 40;
  for (size_t i = 0; i < N; ++i) {
    TBytes m = message(i), retour = message(N - i);
    const int avant = attente->NbReveils();
    serveur->EnvoyerDonnees(es->Canaux()[0], m, 0);
    client->EnvoyerDonnees(ec->Canaux()[0], retour, 0);
    if (i % 4 == 1) {
      // Asleep outside the wait, long past the delay after which a loop left
      // to the thread goes back to its own.
      std::this_thread::sleep_for(std::chrono::milliseconds(150));
      EXPECT_GT(attente->NbReveils(), avant) << "message " << i;
    }
    ASSERT_TRUE(attendre([&] { return ec->NbRecus() == i + 1 && es->NbRecus() == i + 1; })) << "message " << i;
  }
  const std::vector<TBytes> recusClient = ec->Recus(), recusServeur = es->Recus();
  for (size_t i = 0; i < N; ++i) {
    EXPECT_EQ(recusClient[i], message(i)) << i;
    EXPECT_EQ(recusServeur[i], message(N - i)) << i;
  }
  client->Activer(false);
  ASSERT_TRUE(attendre([&] { return es->A("fermeture"); }));
  serveur->Activer(false);
  EXPECT_FALSE(es->ACommencantPar("erreur"));
  EXPECT_FALSE(ec->ACommencantPar("erreur"));
  EXPECT_EQ(es->Evenements().back(), "desactivation");
}

TEST_F(TubesNommes, FichierAbandonneRemplace) {
  // A socket file left by a process that is gone.
  const std::string chemin = CheminEcouteTubeNomme(KNom);
  ASSERT_EQ(CreerDossiersSocket(chemin, FEnvironnement.Dossier(), 0700), 0);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::strncpy(a.sun_path, chemin.c_str(), sizeof(a.sun_path) - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
  close(fd);

  TRef<TAbonneEspion> es(Nouveau<TAbonneEspion>()), ec(Nouveau<TAbonneEspion>());
  auto serveur = Serveur(es.Get());
  auto client = Client(ec.Get());
  serveur->Activer(true);
  client->Activer(true);
  ASSERT_TRUE(Attendre([&] { return es->A("ouverture") && ec->A("ouverture"); }));
  EXPECT_FALSE(es->ACommencantPar("erreur"));
  client->Activer(false);
  serveur->Activer(false);
}

// A name that a live process owns is refused, and the owner keeps it.
TEST_F(TubesNommes, PremiereInstance) {
  TRef<TAbonneEspion> e1(Nouveau<TAbonneEspion>()), e2(Nouveau<TAbonneEspion>()), ec(Nouveau<TAbonneEspion>());
  auto premier = Serveur(e1.Get());
  premier->Activer(true);
  auto second = Serveur(e2.Get());
  try {
    second->Activer(true);
  } catch (const Exception&) {
    // Whether the failure reaches the activation depends on when the events come.
  }
  ASSERT_TRUE(Attendre([&] { return e2->A("desactivation"); }));
  EXPECT_FALSE(second->EstActif());
  EXPECT_TRUE(e2->ACommencantPar("erreur 0 Connexion impossible : " + U8(TexteErreurSysteme(EADDRINUSE))));

  auto client = Client(ec.Get());
  client->Activer(true);
  ASSERT_TRUE(Attendre([&] { return e1->A("ouverture") && ec->A("ouverture"); }));
  client->Activer(false);
  premier->Activer(false);
}

namespace {

// Runs its action once, on the first channel closed: what the owner of a
// link does when it closes the link again from within its close.
class TAbonneSurFermeture : public TAbonneEspion {
  QL_CLASSE(TAbonneSurFermeture, TAbonneEspion)
public:
  void TraiterFermetureCanal(uint64_t ACanal) override {
    TAbonneEspion::TraiterFermetureCanal(ACanal);
    if (Action) std::exchange(Action, nullptr)();
  }
  std::function<void()> Action;
};

} // namespace

// The stop of a service waits for its channels to close, and what is heard
// meanwhile may make its connector let it go, or let the last reference to
// the interlocutor over it go: the stop still ends on live objects, stopped.
TEST_F(TubesNommes, LacheParSonProprietairePendantSonArret) {
  for (const bool interlocuteur : {false, true}) {
    SCOPED_TRACE(interlocuteur ? "interlocutor let go" : "service let go");
    TRef<TAbonneSurFermeture> es(Nouveau<TAbonneSurFermeture>());
    auto serveur = Serveur(es.Get());
    TRef<TInterlocuteurServiceCommunication> i;
    if (interlocuteur)
      i = Nouveau<TInterlocuteurServiceCommunication>(
          0x100, serveur.Get(), nullptr, true, nullptr, TypeClasseFormatSerialisation());
    serveur->Activer(true);
    const int brut = ConnecterBrut(CheminEcouteTubeNomme(KNom));
    ASSERT_GE(brut, 0);
    ASSERT_TRUE(Attendre([&] { return es->A("ouverture"); }));
    bool lache = false;
    es->Action = [&] {
      lache = true;
      if (interlocuteur) i = nullptr;
      else serveur->LibererService();
    };
    if (interlocuteur) i.Get()->Fermer();
    else serveur->Activer(false);
    EXPECT_TRUE(lache) << "no channel closed during the stop";
    EXPECT_FALSE(serveur->EstActif());
    close(brut);
  }
}

TEST_F(TubesNommes, ClientSansServeur) {
  TRef<TAbonneEspion> ec(Nouveau<TAbonneEspion>());
  auto client = Client(ec.Get());
  try {
    client->Activer(true);
  } catch (const Exception& e) {
    EXPECT_EQ(U8(e.Message()).rfind("Connexion impossible : " + U8(TexteErreurSysteme(ENOENT)), 0), 0u) << U8(e.Message());
  }
  ASSERT_TRUE(Attendre([&] { return ec->A("desactivation"); }));
  EXPECT_FALSE(client->EstActif());
  EXPECT_TRUE(ec->ACommencantPar("erreur 0 Connexion impossible : " + U8(TexteErreurSysteme(ENOENT))));
  EXPECT_FALSE(ec->A("ouverture"));
}

TEST_F(TubesNommes, SansNomPasDeService) {
  TRef<TAbonneEspion> es(Nouveau<TAbonneEspion>());
  TRef<IConnecteurServiceCommunication> c(
      Nouveau<TConnecteurServeurTubesNommes>(FAttente.Get(), String(), nullptr, 17, KModeOuvertureServeur, 0));
  c->Activer(true);
  EXPECT_FALSE(c->EstActif());
  TBytes d = Octets("x");
  c->EnvoyerDonnees(1, d, 1);
  c->FermerCanal(1, u"raison", TypeGraviteErreurCommunication::gecPonctuelle);
  EXPECT_TRUE(es->Evenements().empty());
}

// Another local user reaches the socket (its mode lets everyone connect) but
// is dropped without any event.
TEST_F(TubesNommes, AutreUtilisateurRefuse) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  ASSERT_EQ(chmod(FEnvironnement.Dossier().c_str(), 0755), 0);
  TRef<TAbonneEspion> es(Nouveau<TAbonneEspion>());
  auto serveur = Serveur(es.Get());
  serveur->Activer(true);
  const std::string chemin = CheminEcouteTubeNomme(KNom);

  pid_t pid = fork();
  if (pid == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(3);
    int fd = ConnecterBrut(chemin);
    if (fd < 0) _exit(2);
    pollfd p{fd, POLLIN, 0};
    char c;
    // Closed by the server: end of stream.
    _exit(poll(&p, 1, 5000) == 1 && recv(fd, &c, 1, 0) == 0 ? 0 : 1);
  }
  int statut = 0;
  while (waitpid(pid, &statut, WNOHANG) == 0) Attendre([] { return false; }, 20);
  ASSERT_TRUE(WIFEXITED(statut));
  EXPECT_EQ(WEXITSTATUS(statut), 0);
  EXPECT_FALSE(es->A("ouverture"));
  serveur->Activer(false);
}

// A folder on the socket's path that another user owns, or that others may
// write into, or a link in place of one: the endpoint refuses to start and
// says which folder and why.  Put right, it starts.
TEST_F(TubesNommes, DossierDesSocketsNonSur) {
  const std::string dossier = FEnvironnement.Dossier() + "/Quorlin";
  const std::string ailleurs = FEnvironnement.Dossier() + "/ailleurs";
  const struct {
    const char* Nom;
    std::function<void()> Preparer;
    std::string Cause;
  } cas[] = {
      {"another user's folder",
       [&] {
         ASSERT_EQ(mkdir(dossier.c_str(), 0700), 0);
         ASSERT_EQ(chmod(dossier.c_str(), 0755), 0);
         ASSERT_EQ(chown(dossier.c_str(), 12345, 12345), 0) << "needs root to give a folder away";
       },
       "il appartient à l'utilisateur n° 12345"},
      {"folder open to everybody",
       [&] {
         ASSERT_EQ(mkdir(dossier.c_str(), 0700), 0);
         ASSERT_EQ(chmod(dossier.c_str(), 0777), 0);
       },
       "son groupe ou les autres peuvent y écrire (mode 0777)"},
      {"link to a folder",
       [&] {
         ASSERT_EQ(mkdir(ailleurs.c_str(), 0700), 0);
         ASSERT_EQ(symlink(ailleurs.c_str(), dossier.c_str()), 0);
       },
       "c'est un lien symbolique"},
  };
  TRef<TAbonneEspion> es(Nouveau<TAbonneEspion>());
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    c.Preparer();
    try {
      Serveur(es.Get());
      ADD_FAILURE() << "accepted";
    } catch (const Exception& e) {
      EXPECT_EQ(U8(e.Message()), "Communication locale impossible : le dossier des sockets n'est pas sûr (" + dossier +
                                     " : " + c.Cause + ")");
    }
    std::filesystem::remove_all(dossier);
    std::filesystem::remove_all(ailleurs);
  }

  TRef<TAbonneEspion> ec(Nouveau<TAbonneEspion>());
  auto serveur = Serveur(es.Get());
  auto client = Client(ec.Get());
  serveur->Activer(true);
  client->Activer(true);
  EXPECT_TRUE(Attendre([&] { return es->A("ouverture") && ec->A("ouverture"); }));
  struct stat st;
  ASSERT_EQ(lstat(dossier.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 022, 0u);
  client->Activer(false);
  serveur->Activer(false);
}

}  // namespace TubesNommesTest
