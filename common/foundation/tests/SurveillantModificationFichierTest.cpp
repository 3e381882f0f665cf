#include "common/foundation/SurveillantModificationFichier.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

using namespace Quorlin;

namespace SurveillantModificationFichierTest {

namespace {

class TTraitementCompteur : public TImplemente<TObjetInterfacable, ITraitementSurModificationFichier> {
  QL_CLASSE(TTraitementCompteur, TObjetInterfacable)
public:
  void TraiterModification(const String& AFichier) override {
    ++Modifications;
    Fichier = AFichier;
  }
  void TraiterErreurSurveillance(const String& AFichier, const Exception& E) override {
    ++Erreurs;
    Fichier = AFichier;
    Message = E.Message();
  }
  int Modifications = 0;
  int Erreurs = 0;
  String Fichier, Message;
};

// A clock that the test moves.
class TSurveillantHorloge : public TSurveillantModificationFichier {
  QL_CLASSE(TSurveillantHorloge, TSurveillantModificationFichier)
public:
  using TSurveillantModificationFichier::TSurveillantModificationFichier;
  uint64_t Maintenant = 1000;

protected:
  uint64_t TickCourant() const override { return Maintenant; }
};

bool AttendreQue(const std::function<bool()>& ACondition) {
  for (int i = 0; i < 500; ++i) {
    if (ACondition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ACondition();
}

void Ecrire(const std::filesystem::path& AFichier, const std::string& ATexte) {
  std::ofstream(AFichier, std::ios::binary) << ATexte;
}

} // namespace

TEST(SurveillantModificationFichier, UnAppelParPassagePourLeSeulFichierSurveille) {
  QuorlinTest::TDossierTemporaire dossier;
  const auto fichier = dossier.Chemin() / "config.xcfg";
  Ecrire(fichier, "<ROOT/>");
  TRef<TTraitementCompteur> traitement(Nouveau<TTraitementCompteur>());
  TRef<TSurveillantModificationFichier> surveillant(Nouveau<TSurveillantModificationFichier>(
      U(fichier.string()), traitement.Get(), KNotificationsEcritureFichier));
  ASSERT_TRUE(AttendreQue([&] { return surveillant->SurveillanceEnCours(); }));
  // Give the thread time to have its watch in place.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));

  // Two saves before the idle pass: one call.
  Ecrire(fichier, "<ROOT><A/></ROOT>");
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  Ecrire(fichier, "<ROOT><B/></ROOT>");
  ASSERT_TRUE(AttendreQue([&] { return surveillant->ModificationEnAttente(); }));
  // Let the thread see the second save too before the pass.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  surveillant->Executer();
  surveillant->Executer();
  EXPECT_EQ(traitement->Modifications, 1);
  EXPECT_EQ(traitement->Fichier, U(fichier.string()));

  // Another file of the folder: no call.
  Ecrire(dossier.Chemin() / "autre.txt", "x");
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  surveillant->Executer();
  EXPECT_EQ(traitement->Modifications, 1);

  // A rename onto the file, as an atomic save does, is a change.
  Ecrire(dossier.Chemin() / "config.tmp", "<ROOT><C/></ROOT>");
  std::filesystem::last_write_time(dossier.Chemin() / "config.tmp",
                                   std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
  std::filesystem::rename(dossier.Chemin() / "config.tmp", fichier);
  ASSERT_TRUE(AttendreQue([&] { return surveillant->ModificationEnAttente(); }));
  surveillant->Executer();
  EXPECT_EQ(traitement->Modifications, 2);

  // Silenced: the change stays unreported.
  surveillant->OublierTraitement();
  Ecrire(fichier, "<ROOT/>");
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  surveillant->Executer();
  EXPECT_EQ(traitement->Modifications, 2);
  EXPECT_EQ(traitement->Erreurs, 0);
}

TEST(SurveillantModificationFichier, UneSurveillanceEnEchecEstSignaleeUneFoisPuisRelancee) {
  QuorlinTest::TDossierTemporaire dossier;
  const auto absent = dossier.Chemin() / "plus-tard";
  const auto fichier = absent / "config.xcfg";
  TRef<TTraitementCompteur> traitement(Nouveau<TTraitementCompteur>());
  TRef<TSurveillantHorloge> surveillant(
      Nouveau<TSurveillantHorloge>(U(fichier.string()), traitement.Get(), KNotificationsEcritureFichier));
  ASSERT_TRUE(AttendreQue([&] {
    surveillant->Executer();
    return traitement->Erreurs > 0;
  }));
  EXPECT_EQ(traitement->Erreurs, 1);
  // The failure in words, without the system call's name.
  EXPECT_FALSE(traitement->Message.empty());
  EXPECT_EQ(traitement->Message.find(u"inotify_add_watch"), String::npos) << U8(traitement->Message);
  for (int i = 0; i < 3; ++i) surveillant->Executer();  // arms the restart 60 s ahead
  EXPECT_EQ(traitement->Erreurs, 1);
  EXPECT_FALSE(surveillant->SurveillanceEnCours());

  std::filesystem::create_directory(absent);
  surveillant->Maintenant += TSurveillantModificationFichier::KDelaiRelanceMs - 1;
  surveillant->Executer();
  EXPECT_FALSE(surveillant->SurveillanceEnCours());
  surveillant->Maintenant += 1;
  surveillant->Executer();
  ASSERT_TRUE(AttendreQue([&] { return surveillant->SurveillanceEnCours(); }));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  Ecrire(fichier, "<ROOT/>");
  ASSERT_TRUE(AttendreQue([&] { return surveillant->ModificationEnAttente(); }));
  surveillant->Executer();
  EXPECT_EQ(traitement->Modifications, 1);
  EXPECT_EQ(traitement->Erreurs, 1);
}

namespace {

class TThreadAttente : public TThread {
  QL_CLASSE(TThreadAttente, TThread)
public:
  std::atomic<bool> Liberer{false};
  ~TThreadAttente() override { WaitFor(); }

protected:
  void Execute() override {
    while (!Liberer) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
};

class TTraitementLong : public TServiceTraitementLongBloquantThreadSecondaire {
  QL_CLASSE(TTraitementLong, TServiceTraitementLongBloquantThreadSecondaire)
public:
  TThreadAttente* Lancer() {
    auto* t = new TThreadAttente();
    Thread.reset(t);
    t->Start();
    return t;
  }
  int Fins = 0, Apres = 0;

protected:
  void TraitementFin() override { ++Fins; }
  void ApresTraitementFin() override { ++Apres; }
};

} // namespace

TEST(TraitementLongBloquant, LaFinPasseSurLeThreadPrincipalUneFois) {
  TRef<TTraitementLong> service(Nouveau<TTraitementLong>());
  TThreadAttente* thread = service->Lancer();
  service->SurveillerFinThread();
  EXPECT_TRUE(service->GetActif());
  EXPECT_TRUE(service->Executer());
  EXPECT_EQ(service->Fins, 0);
  thread->Liberer = true;
  ASSERT_TRUE(AttendreQue([&] { return thread->Finished(); }));
  TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
  EXPECT_EQ(service->Fins, 1);
  EXPECT_EQ(service->Apres, 1);
  EXPECT_FALSE(service->GetActif());
  // No longer registered, nothing more to do.
  TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
  EXPECT_EQ(service->Fins, 1);

  // SetActif(false) waits for the thread's end.
  thread = service->Lancer();
  std::thread liberation([thread] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    thread->Liberer = true;
  });
  service->SetActif(false);
  EXPECT_FALSE(service->GetActif());
  liberation.join();
  EXPECT_EQ(service->Fins, 1);
}

}  // namespace SurveillantModificationFichierTest
