// Crash safety of the single-file store: a disk layer that stops at a chosen
// write, and real processes killed while they commit.
#include "database/store/MonoFichierTransactionnel.h"

#include "AccesDisqueDefaillant.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <random>
#include <signal.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Quorlin;

namespace PanneMonoFichierTest {
using QuorlinTest::TAccesDisqueDefaillant;
using QuorlinTest::DernierAcquitte;
namespace fs = std::filesystem;

namespace {

int32_t LireValeur(TMonoFichierTransactionnel& M, const String& AChemin) {
  M.InterdireEcriture(true);
  int32_t v = -1;
  M.TryLireValeur<int32_t>(AChemin, v, false);
  M.AutoriserEcriture();
  return v;
}

void AttendreFin(TMonoFichierTransactionnel& M, const TAccesDisqueDefaillant& A) {
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (fs::exists(U8(M.NomFichierRecup())) && !A.Arrete() && std::chrono::steady_clock::now() < fin)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

// Every change to the disk of a commit and of its application, in turn, is
// the last one: the store reopens with the old or the new state, and with the
// new one whenever the commit had returned.
TEST(PanneMonoFichier, ArretAChaqueEcriture) {
  bool toutPasse = false;
  int64_t derniere = 0;
  for (int64_t limite = 1; !toutPasse && limite < 200; ++limite) {
    derniere = limite;
    SCOPED_TRACE(limite);
    QuorlinTest::TDossierTemporaire dossier;
    const String nom = dossier.CheminChaine() + u"/emails.bee";
    {
      // Old state: a value and a large neighbour whose chain the commit moves.
      TMonoFichierTransactionnel m(TypeModeMft::mftAutonome, u"", nom, 0);
      m.InterdireEcriture(true);
      m.EcrireValeur<int32_t>(u"/v", 1, false);
      m.EcrireValeur<TBytes>(u"/grand", TBytes(202 * 4096, 3), false);
      m.Commit();
      m.AutoriserEcriture();
      while (fs::exists(U8(m.NomFichierRecup()))) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    auto acces = std::make_shared<TAccesDisqueDefaillant>(limite);
    bool commitRendu = false;
    try {
      TMonoFichierTransactionnel m(TypeModeMft::mftAutonome, u"", nom, 0, acces);
      try {
        m.InterdireEcriture(true);
        m.EcrireValeur<int32_t>(u"/v", 2, false);
        m.EcrireValeur<TBytes>(u"/autre", TBytes(3 * 4096, 4), false);
        m.Commit();
        commitRendu = true;
        m.AutoriserEcriture();
      } catch (const Exception&) {
        ASSERT_TRUE(acces->Arrete());
        m.AutoriserEcriture();
      }
      AttendreFin(m, *acces);
      toutPasse = !acces->Arrete();
    } catch (const Exception&) {
      ASSERT_TRUE(acces->Arrete());
    }
    TMonoFichierTransactionnel m(TypeModeMft::mftAutonome, u"", nom, 0);
    const int32_t v = LireValeur(m, u"/v");
    if (commitRendu)
      EXPECT_EQ(v, 2);
    else
      EXPECT_TRUE(v == 1 || v == 2) << v;
    EXPECT_EQ(m.VerifierEmpreintes(), 0);
    m.InterdireEcriture(true);
    EXPECT_EQ(m.LireValeur<TBytes>(u"/grand", false), TBytes(202 * 4096, 3));
    TBytes autre;
    if (v == 2) EXPECT_EQ(m.LireValeur<TBytes>(u"/autre", false), TBytes(3 * 4096, 4));
    else EXPECT_FALSE(m.TryLireValeur<TBytes>(u"/autre", autre, false));
    m.AutoriserEcriture();
  }
  EXPECT_TRUE(toutPasse);
  // The recovery file's writing and renaming, then the application's writes.
  EXPECT_GT(derniere, 6);
}

namespace {

// A child that commits increasing values and reports each one that returned.
[[noreturn]] void EnfantQuiCommitte(const String& ANom, int AFd, bool ADeuxAvantApplication) {
  try {
    TMonoFichierTransactionnel m(TypeModeMft::mftAutonome, u"", ANom, 0);
    int32_t i = 0;
    {
      m.InterdireEcriture(true);
      m.TryLireValeur<int32_t>(u"/compteur", i, false);
      m.AutoriserEcriture();
    }
    if (ADeuxAvantApplication) {
      m.InterdireEcriture(true);
      for (int k = 0; k < 2; ++k) {
        m.EcrireValeur<int32_t>(u"/compteur", ++i, false);
        m.EcrireValeur<TBytes>(u"/k" + IntToStr(i), TBytes(5000, uint8_t(i)), false);
        m.Commit();
        if (::write(AFd, &i, 4) != 4) ::_exit(3);
      }
      ::raise(SIGKILL);
    }
    for (;;) {
      m.InterdireEcriture(true);
      m.EcrireValeur<int32_t>(u"/compteur", ++i, false);
      m.EcrireValeur<TBytes>(u"/k" + IntToStr(i % 7), TBytes(size_t(1000 + (i % 5) * 3000), uint8_t(i)), false);
      m.Commit();
      m.AutoriserEcriture();
      if (::write(AFd, &i, 4) != 4) ::_exit(3);
    }
  } catch (...) {
    ::_exit(2);
  }
}

} // namespace

TEST(PanneMonoFichier, ProcessusTueEnPleinCommit) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/emails.bee";
  std::mt19937 alea(QuorlinTest::GraineDeCetteExecution());
  int32_t acquitte = 0;
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int tour = 0; tour < 25 && std::chrono::steady_clock::now() < fin; ++tour) {
    SCOPED_TRACE(tour);
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(tube[0]);
      EnfantQuiCommitte(nom, tube[1], false);
    }
    ::close(tube[1]);
    // On a slow disk the first commits may take longer than the window: widen
    // it until one has been acknowledged.
    const int fenetre = acquitte == 0 ? std::min(60000 << std::min(tour, 6), 2000000) : 60000;
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(2000, fenetre)(alea)));
    ::kill(pid, SIGKILL);
    int etat;
    ::waitpid(pid, &etat, 0);
    ASSERT_TRUE(WIFSIGNALED(etat)) << "child failed with " << WEXITSTATUS(etat);
    const int32_t avant = acquitte;
    acquitte = DernierAcquitte(tube[0], acquitte);
    ::close(tube[0]);

    TMonoFichierTransactionnel m(TypeModeMft::mftAutonome, u"", nom, 0);
    // A child killed before its first commit (a loaded machine) leaves no
    // counter yet: that is the counter at 0.
    const int32_t v = acquitte == 0 ? std::max(LireValeur(m, u"/compteur"), 0) : LireValeur(m, u"/compteur");
    EXPECT_TRUE(v == acquitte || v == acquitte + 1) << v << " acknowledged " << acquitte << " before " << avant;
    EXPECT_EQ(m.VerifierEmpreintes(), 0);
    acquitte = std::max(acquitte, v);
  }
  EXPECT_GT(acquitte, 0);
}

TEST(PanneMonoFichier, DeuxCommitsPuisMort) {
  QuorlinTest::TDossierTemporaire dossier;
  const String nom = dossier.CheminChaine() + u"/emails.bee";
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(tube[0]);
    EnfantQuiCommitte(nom, tube[1], true);
  }
  ::close(tube[1]);
  int etat;
  ::waitpid(pid, &etat, 0);
  ASSERT_TRUE(WIFSIGNALED(etat));
  EXPECT_EQ(DernierAcquitte(tube[0], 0), 2);
  ::close(tube[0]);
  TMonoFichierTransactionnel m(TypeModeMft::mftAutonome, u"", nom, 0);
  EXPECT_EQ(LireValeur(m, u"/compteur"), 2);
  m.InterdireEcriture(true);
  EXPECT_EQ(m.LireValeur<TBytes>(u"/k1", false), TBytes(5000, 1));
  EXPECT_EQ(m.LireValeur<TBytes>(u"/k2", false), TBytes(5000, 2));
  m.AutoriserEcriture();
}

}  // namespace PanneMonoFichierTest
