// The single-file store shared between processes: an owner (server) and
// readers (clients) in real child processes, some of them killed.
#include "database/store/MonoFichierTransactionnel.h"

#include "tests/support/Support.h"
#include "platform/rtl/ErreurSysteme.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Quorlin;

namespace PartageMonoFichierTest {
using QuorlinTest::MessageDe;
namespace fs = std::filesystem;
using Horloge = std::chrono::steady_clock;

namespace {

void Ecrire(TMonoFichierTransactionnel& M, int32_t AValeur, const TBytes& AGrand = {}) {
  M.InterdireEcriture(true);
  M.EcrireValeur<int32_t>(u"/v", AValeur, false);
  if (!AGrand.empty()) M.EcrireValeur<TBytes>(u"/grand", AGrand, false);
  M.Commit();
  M.AutoriserEcriture();
}

int32_t Lire(TMonoFichierTransactionnel& M) {
  M.InterdireEcriture(true);
  int32_t v = -1;
  M.TryLireValeur<int32_t>(u"/v", v, true);
  M.AutoriserEcriture();
  return v;
}

// Until the owner has applied the pending delta.
bool AttendreApplication(TMonoFichierTransactionnel& M, int ASecondes = 15) {
  const auto fin = Horloge::now() + std::chrono::seconds(ASecondes);
  while (!M.DeltasPersistes())
    if (Horloge::now() > fin) return false;
    else std::this_thread::sleep_for(std::chrono::milliseconds(2));
  return true;
}

// A child process running AAction; its result is the exit code (2: an exception).
pid_t Enfant(const std::function<int()>& AAction) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  int code = 2;
  try {
    code = AAction();
  } catch (const Exception& e) {
    std::fprintf(stderr, "child %d: %s\n", static_cast<int>(::getpid()), U8(e.Message()).c_str());
  } catch (...) {
  }
  ::_exit(code);
}

// The child's exit code; -1 when it had to be killed after the limit, 128 +
// the signal when it was killed.
int AttendreEnfant(pid_t APid, int ASecondes) {
  const auto fin = Horloge::now() + std::chrono::seconds(ASecondes);
  int etat = 0;
  while (::waitpid(APid, &etat, WNOHANG) == 0) {
    if (Horloge::now() > fin) {
      ::kill(APid, SIGKILL);
      ::waitpid(APid, &etat, 0);
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
}

void Tuer(pid_t APid) {
  ::kill(APid, SIGKILL);
  ::waitpid(APid, nullptr, 0);
}

// One value from a child through a pipe, or -1 when the child closed it.
int32_t LireTube(int AFd) {
  int32_t v;
  return ::read(AFd, &v, 4) == 4 ? v : -1;
}

void EcrireTube(int AFd, int32_t AValeur) {
  if (::write(AFd, &AValeur, 4) != 4) ::_exit(3);
}

[[noreturn]] void AttendreLaMort() {
  for (;;) ::pause();
}

TBytes Grand() {
  TBytes b(210 * 4096);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 13 + 1);
  return b;
}

class PartageMonoFichier : public ::testing::Test {
protected:
  void SetUp() override {
    static std::atomic<int> compteur{0};
    FPrefixe = u"QuorlinTest/" + IntToStr(static_cast<int32_t>(::getpid())) + u"-" + IntToStr(++compteur);
    ASSERT_EQ(::pipe(FTube), 0);
  }
  void TearDown() override {
    ::close(FTube[0]);
    ::close(FTube[1]);
    std::error_code ec;
    const fs::path dossier = U8(DossierPartageMft(FPrefixe));
    fs::remove_all(dossier, ec);
    fs::remove(dossier.parent_path(), ec);  // when no other run uses it
  }
  String Nom() const { return FDossier.CheminChaine() + u"/emails.bee"; }

  QuorlinTest::TDossierTemporaire FDossier;
  String FPrefixe;
  int FTube[2] = {-1, -1};
};

} // namespace

TEST_F(PartageMonoFichier, LeClientVoitLesCommitsDuServeur) {
  TMonoFichierTransactionnel serveur(TypeModeMft::mftServeur, FPrefixe, Nom(), 0);
  Ecrire(serveur, 1);
  ASSERT_TRUE(AttendreApplication(serveur));

  const int fd = FTube[1];
  const pid_t pid = Enfant([&] {
    TMonoFichierTransactionnel client(TypeModeMft::mftClient, FPrefixe, u"", 0);
    // No writer in a client: every thread reads the persisted state.
    if (client.GetNiveauIsolation() != 1) return 3;
    if (MessageDe([&] { client.Commit(); }) != u"Opération interdite depuis ce thread.") return 4;
    int32_t dernier = 0;
    const auto fin = Horloge::now() + std::chrono::seconds(15);
    while (Horloge::now() < fin) {
      client.InterdireEcriture(true);
      int32_t v = -1;
      TBytes grand;
      client.TryLireValeur<int32_t>(u"/v", v, true);
      client.TryLireValeur<TBytes>(u"/grand", grand, true);
      const int32_t differences = client.VerifierEmpreintes();
      client.AutoriserEcriture();
      if (differences != 0) return 5;
      if (v != dernier) EcrireTube(fd, dernier = v);
      if (v == 3) return grand == Grand() ? 0 : 6;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return 7;
  });
  ASSERT_GT(pid, 0);
  EXPECT_EQ(LireTube(FTube[0]), 1);
  // The second commit grows the header to two blocks: the client loads the
  // new one.
  Ecrire(serveur, 2, Grand());
  ASSERT_TRUE(AttendreApplication(serveur));
  Ecrire(serveur, 3);
  ASSERT_TRUE(AttendreApplication(serveur));
  EXPECT_EQ(AttendreEnfant(pid, 20), 0);
  ::close(FTube[1]);
  FTube[1] = -1;
  std::vector<int32_t> vus;
  for (int32_t v; (v = LireTube(FTube[0])) != -1;) vus.push_back(v);
  ASSERT_FALSE(vus.empty());
  EXPECT_EQ(vus.back(), 3);
  EXPECT_TRUE(std::is_sorted(vus.begin(), vus.end()));
}

// A reader process checks the blocks again in each bracket that opens the
// data file: what it found sound before may have been damaged since.
TEST_F(PartageMonoFichier, LeClientVerifieLesBlocsAChaqueOuverture) {
  TMonoFichierTransactionnel serveur(TypeModeMft::mftServeur, FPrefixe, Nom(), 0);
  Ecrire(serveur, 1, Grand());
  ASSERT_TRUE(AttendreApplication(serveur));

  const fs::path fichier = U8(Nom()), signal = U8(Nom() + u".abime");
  const int fd = FTube[1];
  const pid_t pid = Enfant([&] {
    TMonoFichierTransactionnel client(TypeModeMft::mftClient, FPrefixe, u"", 0);
    auto lire = [&] {
      client.InterdireEcriture(true);
      TBytes grand;
      const String erreur = MessageDe([&] { client.TryLireValeur<TBytes>(u"/grand", grand, false); });
      client.AutoriserEcriture();
      return erreur.empty() ? (grand == Grand() ? String(u"intact") : String(u"différent")) : erreur;
    };
    if (lire() != u"intact") return 3;
    EcrireTube(fd, 1);
    const auto fin = Horloge::now() + std::chrono::seconds(15);
    while (!fs::exists(signal))
      if (Horloge::now() > fin) return 4;
      else std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return lire() == u"Le fichier est altéré." ? 0 : 5;
  });
  ASSERT_GT(pid, 0);
  ASSERT_EQ(LireTube(FTube[0]), 1);
  {
    // Every block after the header's, in place.
    std::fstream f(fichier, std::ios::binary | std::ios::in | std::ios::out);
    const int64_t taille = static_cast<int64_t>(fs::file_size(fichier));
    for (int64_t p = 2 * 4096; p < taille; p += 4096) {
      f.seekp(p + 100);
      f.put('\x5A');
    }
  }
  std::fstream(signal, std::ios::out).put('1');
  EXPECT_EQ(AttendreEnfant(pid, 20), 0);
}

TEST_F(PartageMonoFichier, UnLecteurTueDansSaParentheseNeBloquePasLEcrivain) {
  TMonoFichierTransactionnel serveur(TypeModeMft::mftServeur, FPrefixe, Nom(), 0);
  Ecrire(serveur, 1);
  ASSERT_TRUE(AttendreApplication(serveur));

  const int fd = FTube[1];
  const pid_t pid = Enfant([&]() -> int {
    TMonoFichierTransactionnel client(TypeModeMft::mftClient, FPrefixe, u"", 0);
    client.InterdireEcriture(true);
    int32_t v = -1;
    client.TryLireValeur<int32_t>(u"/v", v, false);
    EcrireTube(fd, v);
    AttendreLaMort();
  });
  ASSERT_GT(pid, 0);
  ASSERT_EQ(LireTube(FTube[0]), 1);
  EXPECT_TRUE(serveur.EcritureInterdite());
  EXPECT_EQ(serveur.GetEtatPersistance(), 1);

  // Killed and not yet reaped: a zombie holds no bracket either.
  ::kill(pid, SIGKILL);
  Ecrire(serveur, 2);
  EXPECT_TRUE(AttendreApplication(serveur, 10));
  EXPECT_FALSE(serveur.EcritureInterdite());
  ::waitpid(pid, nullptr, 0);
  int32_t ailleurs = -1;
  std::thread([&] { ailleurs = Lire(serveur); }).join();
  EXPECT_EQ(ailleurs, 2);
}

TEST_F(PartageMonoFichier, UnProprietaireTueLaisseLaPlaceEtLesLecteursEntrent) {
  const int fd = FTube[1];
  // A first owner, killed once its commit is in the data file.
  const pid_t a = Enfant([&]() -> int {
    TMonoFichierTransactionnel serveur(TypeModeMft::mftServeur, FPrefixe, Nom(), 0);
    Ecrire(serveur, 1);
    if (!AttendreApplication(serveur)) return 3;
    EcrireTube(fd, 1);
    AttendreLaMort();
  });
  ASSERT_GT(a, 0);
  ASSERT_EQ(LireTube(FTube[0]), 1);
  TMonoFichierTransactionnel client(TypeModeMft::mftClient, FPrefixe, u"", 0);
  ASSERT_TRUE(client.InterdireEcriture(true));
  EXPECT_EQ(client.LireValeur<int32_t>(u"/v", false), 1);
  Tuer(a);

  // A second owner forbids reading and waits for the client's bracket; it is
  // killed there, leaving reading forbidden behind it.
  const pid_t b = Enfant([&]() -> int {
    TMonoFichierTransactionnel serveur(TypeModeMft::mftServeur, FPrefixe, Nom(), 0);
    AttendreLaMort();
  });
  ASSERT_GT(b, 0);
  bool interdite = false;
  for (const auto fin = Horloge::now() + std::chrono::seconds(10); !interdite && Horloge::now() < fin;) {
    if (client.InterdireEcriture(false)) {
      client.AutoriserEcriture();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } else {
      interdite = true;
    }
  }
  ASSERT_TRUE(interdite);
  Tuer(b);
  client.AutoriserEcriture();

  // The reader finds the owner gone at its next look and gets in.
  const auto debut = Horloge::now();
  ASSERT_TRUE(client.InterdireEcriture(true));
  EXPECT_LT(Horloge::now() - debut, std::chrono::seconds(10));
  EXPECT_EQ(client.LireValeur<int32_t>(u"/v", false), 1);
  client.AutoriserEcriture();
  EXPECT_EQ(client.GetEtatPersistance(), -3);

  // A third owner starts on the same prefix and file, and the client sees
  // its commit.
  const pid_t c = Enfant([&] {
    TMonoFichierTransactionnel serveur(TypeModeMft::mftServeur, FPrefixe, Nom(), 0);
    if (Lire(serveur) != 1) return 3;
    Ecrire(serveur, 2);
    return AttendreApplication(serveur) ? 0 : 4;
  });
  ASSERT_GT(c, 0);
  EXPECT_EQ(AttendreEnfant(c, 20), 0);
  EXPECT_EQ(Lire(client), 2);
}

// Owners killed at random moments while they commit: readers never hang and
// never take a torn state for a good one (an owner killed while it writes
// may leave reads failing until the next owner mends the file), and the
// next owner starts with every acknowledged commit.
TEST_F(PartageMonoFichier, ProprietairesTuesEnPleinTravail) {
  int32_t acquitte = 0;
  std::mt19937 alea(QuorlinTest::GraineDeCetteExecution());
  const auto fin = Horloge::now() + std::chrono::seconds(15);
  for (int tour = 0; tour < 8 && Horloge::now() < fin; ++tour) {
    SCOPED_TRACE(tour);
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t proprietaire = Enfant([&]() -> int {
      ::close(tube[0]);
      TMonoFichierTransactionnel serveur(TypeModeMft::mftServeur, FPrefixe, Nom(), 0);
      int32_t i = Lire(serveur);
      if (i < 0) i = 0;
      for (;;) {
        ++i;
        Ecrire(serveur, i, TBytes(size_t(1000 + (i % 4) * 5000), uint8_t(i)));
        EcrireTube(tube[1], i);
      }
    });
    ASSERT_GT(proprietaire, 0);
    ::close(tube[1]);
    // The owner runs and has committed once.
    acquitte = std::max(acquitte, LireTube(tube[0]));
    ASSERT_GT(acquitte, 0);
    // A reader process reads all along, through the owner's death.
    const pid_t lecteur = Enfant([&] {
      TMonoFichierTransactionnel client(TypeModeMft::mftClient, FPrefixe, u"", 0);
      const auto fin = Horloge::now() + std::chrono::milliseconds(400);
      int32_t precedent = -1;
      while (Horloge::now() < fin) {
        try {
          client.InterdireEcriture(true);
        } catch (const Exception&) {
          // The owner may have died with its file in error: later owners mend it.
          std::this_thread::sleep_for(std::chrono::milliseconds(5));
          continue;
        }
        int32_t v = -1;
        TBytes grand;
        try {
          client.TryLireValeur<int32_t>(u"/v", v, true);
          client.TryLireValeur<TBytes>(u"/grand", grand, true);
        } catch (const Exception&) {
          client.AutoriserEcriture();
          continue;
        }
        client.AutoriserEcriture();
        if (v < precedent) return 4;
        if (v > 0 && grand != TBytes(size_t(1000 + (v % 4) * 5000), uint8_t(v))) return 5;
        precedent = v;
      }
      return 0;
    });
    ASSERT_GT(lecteur, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(30, 180)(alea)));
    Tuer(proprietaire);
    int32_t lu;
    while (::read(tube[0], &lu, 4) == 4) acquitte = std::max(acquitte, lu);
    ::close(tube[0]);
    EXPECT_EQ(AttendreEnfant(lecteur, 15), 0);
  }
  TMonoFichierTransactionnel serveur(TypeModeMft::mftServeur, FPrefixe, Nom(), 0);
  const int32_t v = Lire(serveur);
  EXPECT_TRUE(v == acquitte || v == acquitte + 1) << v << " acknowledged " << acquitte;
  EXPECT_GT(acquitte, 0);
  serveur.InterdireEcriture(true);
  EXPECT_EQ(serveur.VerifierEmpreintes(), 0);
  serveur.AutoriserEcriture();
}

TEST_F(PartageMonoFichier, RefusDuPartage) {
  TMonoFichierTransactionnel serveur(TypeModeMft::mftServeur, FPrefixe, Nom(), 0);
  const struct {
    TypeModeMft Mode;
    String Prefixe, Nom, Message;
  } cas[] = {
      {TypeModeMft::mftServeur, FPrefixe, Nom() + u"2",
       u"Un autre serveur utilise les mêmes informations de partage de fichier."},
      {TypeModeMft::mftServeur, FPrefixe + u"-autre", Nom(),
       u"Le fichier " + Nom() + u" est déjà utilisé par un autre processus."},
      {TypeModeMft::mftAutonome, u"", Nom(), u"Le fichier " + Nom() + u" est déjà utilisé par un autre processus."},
      {TypeModeMft::mftClient, FPrefixe + u"-absent", u"", u"Erreur interne : " + TexteErreurSysteme(ENOENT)},
      {TypeModeMft::mftServeur, u"a/../b", Nom() + u"3", u"Préfixe de partage invalide : a/../b"},
      {TypeModeMft::mftClient, u"//", u"", u"Préfixe de partage invalide : //"},
  };
  for (const auto& c : cas) {
    const String m = MessageDe([&] { TMonoFichierTransactionnel autre(c.Mode, c.Prefixe, c.Nom, 0); });
    EXPECT_EQ(m.substr(0, c.Message.size()), c.Message) << U8(c.Prefixe);
  }
  std::error_code ec;
  fs::remove_all(U8(DossierPartageMft(FPrefixe + u"-autre")), ec);
  // The owner runs on untroubled.
  Ecrire(serveur, 5);
  EXPECT_TRUE(AttendreApplication(serveur));
  EXPECT_EQ(serveur.GetEtatPersistance(), 0);
}

TEST_F(PartageMonoFichier, CentVingtHuitThreadsAuPlus) {
  TMonoFichierTransactionnel serveur(TypeModeMft::mftServeur, FPrefixe, Nom(), 0);
  TMonoFichierTransactionnel client(TypeModeMft::mftClient, FPrefixe, u"", 0);
  std::atomic<int> ouverts{0};
  std::atomic<bool> fin{false};
  std::vector<std::thread> threads;
  // Brackets of both instances share the table.
  for (int i = 0; i < 128; ++i)
    threads.emplace_back([&, i] {
      (i % 2 ? client : serveur).InterdireEcriture(true);
      ++ouverts;
      while (!fin) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      (i % 2 ? client : serveur).AutoriserEcriture();
    });
  while (ouverts < 128) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  String erreur;
  std::thread([&] { erreur = MessageDe([&] { client.InterdireEcriture(true); }); }).join();
  EXPECT_EQ(erreur, u"La mémoire allouée pour les informations de partage de fichier est insuffisante.");
  // The refused one left nothing behind: once the others close, the owner writes.
  fin = true;
  for (auto& t : threads) t.join();
  EXPECT_FALSE(serveur.EcritureInterdite());
  Ecrire(serveur, 9);
  EXPECT_TRUE(AttendreApplication(serveur));
  EXPECT_EQ(Lire(client), 9);
}

TEST_F(PartageMonoFichier, UnProcessusMortAvecLeVerrouNeLeGardePas) {
  TMonoFichierTransactionnel serveur(TypeModeMft::mftServeur, FPrefixe, Nom(), 0);
  Ecrire(serveur, 4);
  ASSERT_TRUE(AttendreApplication(serveur));
  const pid_t mort = Enfant([&] {
    TRef<IInfoPartageMft> info = CreerInfoPartageClientMft(FPrefixe);
    auto verrou = info->CreerAccesInfoPartage();
    verrou->lock();
    // Dies holding the lock, halfway through a change of the table.
    info->SetInterdictionsEcriture({{ThreadCourantMft().IdThread, 1, static_cast<int32_t>(::getpid()), 0}});
    ::_exit(0);
    return 0;
  });
  ASSERT_GT(mort, 0);
  ASSERT_EQ(AttendreEnfant(mort, 10), 0);
  // Another process takes the lock over (in a child, so that a lock kept
  // for good fails the test instead of hanging it).
  const pid_t lecteur = Enfant([&] {
    TMonoFichierTransactionnel client(TypeModeMft::mftClient, FPrefixe, u"", 0);
    return Lire(client) == 4 ? 0 : 3;
  });
  ASSERT_GT(lecteur, 0);
  ASSERT_EQ(AttendreEnfant(lecteur, 10), 0);
  // The dead holder's entry does not keep the owner from writing.
  Ecrire(serveur, 5);
  EXPECT_TRUE(AttendreApplication(serveur, 10));
  EXPECT_FALSE(serveur.EcritureInterdite());
}

}  // namespace PartageMonoFichierTest
