#include "application/TachePlanifiee.h"

#include "platform/boucle/Boucle.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using namespace Quorlin;

namespace TachePlanifieeTest {

constexpr TDateTime KHeure = 1.0 / 24;
constexpr TDateTime KSeconde = 1.0 / 86400;
// 2026-03-02 00:00, a plain day.
constexpr TDateTime KJour = 46083.0;

TDateTime GMaintenant = KJour;
TDateTime HorlogeEssai() { return GMaintenant; }

class TTacheEssai : public TTachePlanifiee {
  QL_CLASSE(TTacheEssai, TTachePlanifiee)
public:
  using TTachePlanifiee::TTachePlanifiee;
  void Executer() override {
    Executions.push_back(GMaintenant);
    if (Travail) Travail();
    if (Leve) throw Exception(u"panne");
  }
  void TraiterErreur(const Exception& E) override {
    Erreurs.push_back(E.Message());
    TTachePlanifiee::TraiterErreur(E);
  }

  std::vector<TDateTime> Executions;
  std::vector<String> Erreurs;
  std::function<void()> Travail;
  bool Leve = false;
};

class TachePlanifiee : public ::testing::Test {
protected:
  void SetUp() override {
    GMaintenant = KJour;
    FAncienne = TTachePlanifiee::DefinirHorloge(&HorlogeEssai);
  }
  void TearDown() override {
    TServicesApplication::DefinirGestionException(nullptr);
    TTachePlanifiee::DefinirHorloge(FAncienne);
    TSingletonTachesPlanifiees::Finaliser();
    TServicesApplication::Finaliser();
  }
  static TRef<TTacheEssai> Tache(bool AParService) {
    return TRef<TTacheEssai>(Nouveau<TTacheEssai>(AParService, true, TypeDeclenchementServiceQuorlin::dsiIdle));
  }
  static void Passe() { TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle); }

private:
  TypeHorlogeDateTime FAncienne = nullptr;
};

TEST_F(TachePlanifiee, LesExecutionsManqueesNeSontPasRattrapees) {
  auto t = Tache(true);
  t->SetDateDebut(KJour + 10 * KHeure);
  t->SetPeriode(KHeure);
  t->SetActif(true);
  for (TDateTime m : {9.5, 10.5, 10.98}) {
    GMaintenant = KJour + m * KHeure;
    Passe();
  }
  ASSERT_EQ(t->Executions.size(), 1u) << "once at 10:30, for 10:00";
  EXPECT_NEAR(t->ProchaineExecution(), KJour + 11 * KHeure, 1e-9);

  // Busy from 10:59 to 13:30: 11:00, 12:00 and 13:00 are missed.
  GMaintenant = KJour + 13.5 * KHeure;
  Passe();
  Passe();
  ASSERT_EQ(t->Executions.size(), 2u);
  EXPECT_NEAR(t->ProchaineExecution(), KJour + 14 * KHeure, 1e-9);
}

TEST_F(TachePlanifiee, UneTacheEstDueUnPeuApresSonEcheance) {
  // The due time must be passed by more than 1e-6 day (about 86 ms).
  struct TCas {
    TDateTime Retard;
    bool Executee;
  } cas[] = {{0, false}, {-KSeconde, false}, {0.9e-6, false}, {1.2e-6, true}, {KHeure, true}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Retard);
    auto t = Tache(true);
    t->SetDateDebut(KJour + 10 * KHeure);
    t->SetPeriode(KHeure);
    t->SetActif(true);
    GMaintenant = KJour + 10 * KHeure + c.Retard;
    Passe();
    EXPECT_EQ(t->Executions.size(), c.Executee ? 1u : 0u);
  }
}

TEST_F(TachePlanifiee, TacheUniqueEtExecutionImmediate) {
  auto unique = Tache(true);
  unique->SetDateDebut(KJour + 10 * KHeure);
  unique->SetUneSeuleFois(true);
  EXPECT_TRUE(unique->GetActif());
  GMaintenant = KJour + 11 * KHeure;
  Passe();
  Passe();
  EXPECT_EQ(unique->Executions.size(), 1u);
  EXPECT_FALSE(unique->GetActif());
  EXPECT_EQ(unique->ProchaineExecution(), KJour + 10 * KHeure) << "not advanced";

  // Runs at the first pass after the call, once.
  auto immediate = Tache(true);
  immediate->SetPeriode(KHeure);
  immediate->SetExecutionImmediate(true);
  EXPECT_EQ(immediate->GetPeriode(), 0);
  Passe();
  EXPECT_TRUE(immediate->Executions.empty());
  GMaintenant += 0.2 * KSeconde;
  Passe();
  Passe();
  EXPECT_EQ(immediate->Executions.size(), 1u);

  // Without a start, an active service-driven task is due at once.
  auto sansDebut = Tache(true);
  sansDebut->SetActif(true);
  Passe();
  EXPECT_EQ(sansDebut->Executions.size(), 1u);
}

TEST_F(TachePlanifiee, UneTacheEnErreurAvanceEtNArretePasLesAutres) {
  auto enPanne = Tache(true);
  auto saine = Tache(true);
  for (auto* t : {enPanne.Get(), saine.Get()}) {
    t->SetDateDebut(KJour + 10 * KHeure);
    t->SetPeriode(KHeure);
    t->SetActif(true);
  }
  enPanne->Leve = true;
  GMaintenant = KJour + 10.5 * KHeure;
  Passe();
  EXPECT_EQ(enPanne->Erreurs, (std::vector<String>{u"panne"}));
  EXPECT_NEAR(enPanne->ProchaineExecution(), KJour + 11 * KHeure, 1e-9);
  EXPECT_EQ(saine->Executions.size(), 1u);
}

// Whatever the work raises, an error of the system too (out of descriptors),
// fails that run only: it is journalled and the task runs again when due.
TEST_F(TachePlanifiee, UneErreurDuSystemeEstJournaliseeEtLaTacheContinue) {
  std::vector<String> journal;
  TServicesApplication::DefinirGestionException(
      [&](const Exception& e) { journal.push_back(String(e.ClassName()) + u": " + e.Message()); });
  auto t = Tache(true);
  t->SetDateDebut(KJour + 10 * KHeure);
  t->SetPeriode(KHeure);
  t->SetActif(true);
  t->Travail = [] { throw std::system_error(EMFILE, std::generic_category(), "epoll"); };
  GMaintenant = KJour + 10.5 * KHeure;
  Passe();
  const String message = u"epoll: Trop de fichiers ouverts par le programme";
  EXPECT_EQ(t->Erreurs, std::vector<String>{message});
  EXPECT_EQ(journal, std::vector<String>{u"EOSError: " + message});
  EXPECT_NEAR(t->ProchaineExecution(), KJour + 11 * KHeure, 1e-9);
  t->Travail = nullptr;
  GMaintenant = KJour + 11.5 * KHeure;
  Passe();
  EXPECT_EQ(t->Executions.size(), 2u);
  EXPECT_EQ(t->Erreurs.size(), 1u);
}

TEST_F(TachePlanifiee, LaTacheLibereeQuitteLeService) {
  int executions = 0;
  {
    auto t = Tache(true);
    t->SetActif(true);
    Passe();
    executions = static_cast<int>(t->Executions.size());
  }
  EXPECT_EQ(executions, 1);
  Passe();  // would touch a freed task if the service still held it
}

TEST_F(TachePlanifiee, UneTacheLibereeParUneAutrePendantLaPasseNEstPasAppelee) {
  auto premiere = Tache(true);
  auto seconde = Tache(true);
  premiere->SetActif(true);
  seconde->SetActif(true);
  // The first task's work drops the last reference to the second, which the
  // pass's snapshot still lists.
  premiere->Travail = [&seconde] { seconde = nullptr; };
  Passe();
  EXPECT_EQ(premiere->Executions.size(), 1u);
  EXPECT_FALSE(seconde);
}

TEST_F(TachePlanifiee, IntervalleDArmement) {
  struct TCas {
    TDateTime Delai;
    int64_t Intervalle;
  } cas[] = {{10 * KSeconde, 10500}, {2 * KHeure, 7200000 + 60000}, {KSeconde, 1050}, {0.5 / 86400000, 1}};
  for (const auto& c : cas) EXPECT_EQ(TTachePlanifiee::IntervalleArmement(c.Delai), c.Intervalle) << c.Delai;

  // A timer-driven task sleeps until its next multiple of the period.
  auto periodique = Tache(false);
  periodique->SetDateDebut(KJour + 10 * KHeure);
  periodique->SetPeriode(KHeure);
  GMaintenant = KJour + 10 * KHeure + 3590 * KSeconde;
  periodique->SetActif(true);
  EXPECT_EQ(periodique->IntervalleTimer(), 10500);
  periodique->SetActif(false);
  EXPECT_EQ(periodique->IntervalleTimer(), 0);

  // Without a start the timer stays disarmed; an immediate run polls each second.
  auto immediate = Tache(false);
  immediate->SetActif(true);
  EXPECT_EQ(immediate->IntervalleTimer(), 0);
  immediate->SetExecutionImmediate(true);
  EXPECT_EQ(immediate->IntervalleTimer(), 1050);
}

TEST_F(TachePlanifiee, LeTimerDeLaBoucleExecuteLaTache) {
  TTachePlanifiee::DefinirHorloge(nullptr);
  auto t = Tache(false);
  t->SetExecutionImmediate(true);
  TBoucle& boucle = TBoucle::DuThread();
  const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (t->Executions.empty() && std::chrono::steady_clock::now() < limite) boucle.Traiter(200);
  EXPECT_EQ(t->Executions.size(), 1u);
  EXPECT_FALSE(t->GetActif());
  EXPECT_EQ(t->IntervalleTimer(), 0);
}

// A timer-driven task made on a thread that ends before it (a fixture built
// on a worker thread, say): the thread's loop went with its timers, and the
// task neither fires nor touches that loop again, nor closes what took the
// numbers of the loop's descriptors.
TEST_F(TachePlanifiee, UneTacheSurvitALaBoucleDeSonThread) {
  TRef<TTacheEssai> t;
  std::thread([&t] {
    t = Tache(false);
    t->SetDateDebut(KJour + 10 * KHeure);
    t->SetPeriode(KHeure);
    t->SetActif(true);
  }).join();
  ASSERT_GT(t->IntervalleTimer(), 0);
  int descripteurs[3];
  for (int& d : descripteurs) {
    d = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(d, 0);
  }
  t->SetActif(false);
  t->SetActif(true);
  EXPECT_EQ(t->IntervalleTimer(), 0) << "armed on a loop that is gone";
  t = nullptr;
  for (int d : descripteurs) {
    EXPECT_NE(::fcntl(d, F_GETFD), -1) << "descriptor " << d << " closed by the task";
    ::close(d);
  }
}

} // namespace TachePlanifieeTest
