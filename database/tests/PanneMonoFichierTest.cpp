// Crash safety of the single-file store: a disk layer that stops at a chosen
// write, and real processes killed while they commit.
#include "database/store/MonoFichierTransactionnel.h"

#include "AccesDisqueDefaillant.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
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

template <class TAcces>
void AttendreFin(TMonoFichierTransactionnel& M, const TAcces& A) {
  const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!M.DeltasPersistes() && !A.Arrete() && std::chrono::steady_clock::now() < fin)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Old state: a value and a large neighbour whose chain a commit moves.
void PreparerAncienEtat(const String& ANom) {
  TMonoFichierTransactionnel m(TypeModeMft::mftAutonome, u"", ANom, 0);
  m.InterdireEcriture(true);
  m.EcrireValeur<int32_t>(u"/v", 1, false);
  m.EcrireValeur<TBytes>(u"/grand", TBytes(202 * 4096, 3), false);
  m.Commit();
  m.AutoriserEcriture();
  while (!m.DeltasPersistes()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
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
    PreparerAncienEtat(nom);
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
  // The journal's record, then the application's writes.
  EXPECT_GT(derniere, 6);
}

namespace {

// Stops the machine at the N-th change to the disk, as a power cut does: a
// file keeps what its last flush made durable and, of what was written since,
// whole 4096-byte pages taken at random (all, none or some), with either its
// old or its new size.  Names are taken as durable at once.
class TAccesDisqueCoupure : public TAccesDisqueMft {
public:
  explicit TAccesDisqueCoupure(int64_t ALimite) : FLimite(ALimite) {}
  bool Arrete() const { return FArrete; }

  std::unique_ptr<TFichierDisqueMft> Ouvrir(const String& ANom, TypeOuvertureDisqueMft AMode) override {
    std::lock_guard<std::mutex> v(FVerrou);
    Verifier();
    const std::string nom = U8(ANom);
    if (AMode == TypeOuvertureDisqueMft::odCreation) {
      Compter();
      FDurables[nom] = TBytes();
    } else if (!FDurables.count(nom)) {
      FDurables[nom] = Contenu(nom);
    }
    return std::make_unique<TFichier>(this, nom, FSysteme->Ouvrir(ANom, AMode));
  }
  bool Existe(const String& ANom) override {
    std::lock_guard<std::mutex> v(FVerrou);
    Verifier();
    return FSysteme->Existe(ANom);
  }
  void Renommer(const String& A, const String& B) override {
    std::lock_guard<std::mutex> v(FVerrou);
    Compter();
    FSysteme->Renommer(A, B);
    Deplacer(U8(A), U8(B), true);
  }
  void Lier(const String& A, const String& B) override {
    std::lock_guard<std::mutex> v(FVerrou);
    Compter();
    FSysteme->Lier(A, B);
    Deplacer(U8(A), U8(B), false);
  }
  bool Supprimer(const String& ANom) override {
    std::lock_guard<std::mutex> v(FVerrou);
    Compter();
    FDurables.erase(U8(ANom));
    return FSysteme->Supprimer(ANom);
  }
  void ViderDossier(const String& ADossier) override {
    std::lock_guard<std::mutex> v(FVerrou);
    Verifier();
    FSysteme->ViderDossier(ADossier);
  }

  // Once the writers are gone: every file as the power cut leaves it.
  void Couper(std::mt19937& AAlea) {
    std::lock_guard<std::mutex> v(FVerrou);
    for (const auto& [nom, durable] : FDurables) {
      if (!fs::exists(nom)) continue;
      const TBytes actuel = Contenu(nom);
      const int mode = std::uniform_int_distribution<int>(0, 2)(AAlea);
      const size_t taille = std::uniform_int_distribution<int>(0, 1)(AAlea) ? actuel.size() : durable.size();
      TBytes reste(taille, 0);
      for (size_t p = 0; p < taille; p += 4096) {
        const bool nouvelle = mode == 1 || (mode == 2 && std::uniform_int_distribution<int>(0, 1)(AAlea));
        const TBytes& source = nouvelle || p >= durable.size() ? actuel : durable;
        if (p < source.size()) std::memcpy(&reste[p], &source[p], std::min({taille, p + 4096, source.size()}) - p);
      }
      std::ofstream(nom, std::ios::binary | std::ios::trunc)
          .write(reinterpret_cast<const char*>(reste.data()), static_cast<std::streamsize>(reste.size()));
    }
  }

private:
  class TFichier : public TFichierDisqueMft {
  public:
    TFichier(TAccesDisqueCoupure* AAcces, std::string ANom, std::unique_ptr<TFichierDisqueMft> AFichier)
        : FAcces(AAcces), FNom(std::move(ANom)), FFichier(std::move(AFichier)) {}
    void LireA(int64_t P, void* T, int64_t N) override {
      std::lock_guard<std::mutex> v(FAcces->FVerrou);
      FAcces->Verifier();
      FFichier->LireA(P, T, N);
    }
    void EcrireA(int64_t P, const void* T, int64_t N) override {
      std::lock_guard<std::mutex> v(FAcces->FVerrou);
      FAcces->Compter();
      FFichier->EcrireA(P, T, N);
    }
    int64_t Taille() override {
      std::lock_guard<std::mutex> v(FAcces->FVerrou);
      FAcces->Verifier();
      return FFichier->Taille();
    }
    void Redimensionner(int64_t N) override {
      std::lock_guard<std::mutex> v(FAcces->FVerrou);
      FAcces->Compter();
      FFichier->Redimensionner(N);
    }
    void Vider() override {
      std::lock_guard<std::mutex> v(FAcces->FVerrou);
      FAcces->Verifier();
      FFichier->Vider();
      FAcces->FDurables[FNom] = Contenu(FNom);
    }

  private:
    TAccesDisqueCoupure* FAcces;
    std::string FNom;
    std::unique_ptr<TFichierDisqueMft> FFichier;
  };

  static TBytes Contenu(const std::string& ANom) {
    std::ifstream f(ANom, std::ios::binary);
    std::error_code e;
    TBytes octets(static_cast<size_t>(fs::file_size(ANom, e)));
    if (e) return {};
    f.read(reinterpret_cast<char*>(octets.data()), static_cast<std::streamsize>(octets.size()));
    return octets;
  }
  void Deplacer(const std::string& A, const std::string& B, bool ARetirer) {
    auto it = FDurables.find(A);
    if (it == FDurables.end()) return;
    FDurables[B] = it->second;
    if (ARetirer) FDurables.erase(A);
  }
  // The change that reaches the limit does not happen.
  void Verifier() {
    if (FArrete) throw EInOutError(u"coupure simulée");
  }
  void Compter() {
    Verifier();
    if (++FEcritures == FLimite) {
      FArrete = true;
      throw EInOutError(u"coupure simulée");
    }
  }

  std::shared_ptr<TAccesDisqueMft> FSysteme = AccesDisqueMftSysteme();
  int64_t FLimite;
  int64_t FEcritures = 0;
  std::atomic<bool> FArrete{false};
  std::mutex FVerrou;
  std::map<std::string, TBytes> FDurables;
};

// What a commit of value i leaves: the counter and one of three large values.
void EcrireTour(TMonoFichierTransactionnel& M, int32_t i) {
  M.EcrireValeur<int32_t>(u"/v", i, false);
  M.EcrireValeur<TBytes>(u"/k" + IntToStr(i % 3), TBytes(size_t(600000 + i * 1000), uint8_t(i)), false);
}

} // namespace

// The power is cut at every change to the disk in turn, over commits that
// each wait for their application (so that the data file holds applied,
// unflushed deltas) and run the journal past its end: the store reopens
// sound, with every commit that returned and whole values.
TEST(PanneMonoFichier, CoupureDeCourantAChaqueEcriture) {
  // About 610 KB a commit: the seventh goes past the journal's end.
  constexpr int32_t NbCommits = 9;
  std::mt19937 alea(QuorlinTest::GraineDeCetteExecution());
  bool toutPasse = false;
  for (int64_t limite = 1; !toutPasse && limite < 400; ++limite) {
    SCOPED_TRACE(limite);
    QuorlinTest::TDossierTemporaire dossier;
    const String nom = dossier.CheminChaine() + u"/emails.bee";
    PreparerAncienEtat(nom);
    auto acces = std::make_shared<TAccesDisqueCoupure>(limite);
    int32_t acquitte = 1;
    try {
      TMonoFichierTransactionnel m(TypeModeMft::mftAutonome, u"", nom, 0, acces);
      for (int32_t i = 2; i <= NbCommits && !acces->Arrete(); ++i) {
        m.InterdireEcriture(true);
        try {
          EcrireTour(m, i);
          m.Commit();
          acquitte = i;
        } catch (const Exception&) {
          ASSERT_TRUE(acces->Arrete());
        }
        m.AutoriserEcriture();
        AttendreFin(m, *acces);
      }
      toutPasse = !acces->Arrete();
    } catch (const Exception&) {
      ASSERT_TRUE(acces->Arrete());
    }
    acces->Couper(alea);

    TMonoFichierTransactionnel m(TypeModeMft::mftAutonome, u"", nom, 0);
    const int32_t v = LireValeur(m, u"/v");
    EXPECT_TRUE(v == acquitte || (v == acquitte + 1 && !toutPasse)) << v << " acknowledged " << acquitte;
    EXPECT_EQ(m.VerifierEmpreintes(), 0);
    m.InterdireEcriture(true);
    EXPECT_EQ(m.LireValeur<TBytes>(u"/grand", false), TBytes(202 * 4096, 3));
    for (int32_t i = std::max(2, v - 2); i <= v; ++i)
      EXPECT_EQ(m.LireValeur<TBytes>(u"/k" + IntToStr(i % 3), false), TBytes(size_t(600000 + i * 1000), uint8_t(i))) << i;
    m.AutoriserEcriture();
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_TRUE(toutPasse);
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
