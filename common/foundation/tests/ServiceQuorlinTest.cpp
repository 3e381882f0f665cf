#include "common/foundation/ServiceQuorlin.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <vector>
#include <functional>
#include <string>
#include <unistd.h>

using namespace Quorlin;

namespace ServiceQuorlinTest {

namespace {

using D = TypeDeclenchementServiceQuorlin;
using P = TypePrioriteServiceQuorlin;

std::string GJournal;

class TServiceTest : public TServiceQuorlinNonReentrant {
public:
  TServiceTest(char ANom, bool AReponse = true) : FNom(ANom), FReponse(AReponse) {}
  bool Executer() override {
    GJournal += FNom;
    if (Action) Action();
    return FReponse;
  }
  std::function<void()> Action;
  char FNom;
  bool FReponse;
};

TRef<TServiceTest> Service(char ANom, bool AReponse = true) {
  return TRef<TServiceTest>(Nouveau<TServiceTest>(ANom, AReponse));
}

class ServicesApplication : public ::testing::Test {
protected:
  void SetUp() override {
    TServicesApplication::Finaliser();
    TServicesApplication::SetBouclePrincipaleActive(false);
    GJournal.clear();
  }
  void TearDown() override {
    TServicesApplication::Finaliser();
    TServicesApplication::SetBouclePrincipaleActive(false);
    TServicesApplication::DefinirGestionException(nullptr);
  }
};

} // namespace

TEST_F(ServicesApplication, OrdreDesPrioritesEtDeplacement) {
  TServicesApplication::SetBouclePrincipaleActive(true);
  auto a = Service('a'), b = Service('b'), c = Service('c'), m = Service('m');
  EXPECT_TRUE(TServicesApplication::Ajouter(a.Get(), D::dsiIdle, P::psiEnDernier, true));
  EXPECT_TRUE(TServicesApplication::Ajouter(b.Get(), D::dsiIdle, P::psiIndifferent, true));
  EXPECT_TRUE(TServicesApplication::Ajouter(c.Get(), D::dsiIdle, P::psiEnPremier, true));
  EXPECT_TRUE(TServicesApplication::Ajouter(m.Get(), D::dsiBouclePrincApp, P::psiEnPremier, true));
  EXPECT_TRUE(TServicesApplication::Invoquer(D::dsiIdle));
  EXPECT_EQ(GJournal, "cba");

  // Moving c to the end of the last idle list: in one list only.
  EXPECT_FALSE(TServicesApplication::Ajouter(c.Get(), D::dsiIdle, P::psiEnDernier, false));
  GJournal.clear();
  TServicesApplication::Invoquer(D::dsiIdle);
  EXPECT_EQ(GJournal, "bac");
  GJournal.clear();
  TServicesApplication::Invoquer(D::dsiBouclePrincApp);
  EXPECT_EQ(GJournal, "m");

  EXPECT_TRUE(TServicesApplication::Enlever(c.Get()));
  EXPECT_FALSE(TServicesApplication::Enlever(c.Get()));
  EXPECT_TRUE(c->Actif());  // leaving keeps the active flag
}

TEST_F(ServicesApplication, SansBouclePrincipaleToutEstIdle) {
  auto m = Service('m'), i = Service('i');
  TServicesApplication::Ajouter(i.Get(), D::dsiIdle, P::psiIndifferent, true);
  TServicesApplication::Ajouter(m.Get(), D::dsiBouclePrincApp, P::psiIndifferent, true);
  TServicesApplication::Invoquer(D::dsiIdle);
  EXPECT_EQ(GJournal, "im");
  GJournal.clear();
  TServicesApplication::Invoquer(D::dsiBouclePrincApp);
  EXPECT_EQ(GJournal, "im");
  // Still an idle service once a main loop runs.
  TServicesApplication::SetBouclePrincipaleActive(true);
  GJournal.clear();
  TServicesApplication::Invoquer(D::dsiBouclePrincApp);
  EXPECT_EQ(GJournal, "");
}

TEST_F(ServicesApplication, ResultatDuTour) {
  EXPECT_TRUE(TServicesApplication::Invoquer(D::dsiIdle));
  auto inactif = Service('x', false);
  TServicesApplication::Ajouter(inactif.Get(), D::dsiIdle, P::psiIndifferent, false);
  EXPECT_TRUE(TServicesApplication::Invoquer(D::dsiIdle));
  EXPECT_EQ(GJournal, "");

  auto occupe = Service('o'), fini = Service('f');
  TServicesApplication::Ajouter(occupe.Get(), D::dsiIdle, P::psiIndifferent, true);
  TServicesApplication::Ajouter(fini.Get(), D::dsiIdle, P::psiIndifferent, true);
  occupe->FReponse = false;
  EXPECT_FALSE(TServicesApplication::Invoquer(D::dsiIdle));
  occupe->FReponse = true;
  EXPECT_TRUE(TServicesApplication::Invoquer(D::dsiIdle));
  EXPECT_EQ(GJournal, "ofof");
}

TEST_F(ServicesApplication, UneExceptionNArretePasLesAutres) {
  std::vector<std::string> signalees;
  TServicesApplication::DefinirGestionException(
      [&](const Exception& e) { signalees.push_back(U8(String(e.ClassName()) + u": " + e.Message())); });
  auto a = Service('a', false), b = Service('b', true);
  a->Action = [] { throw EInvalidOperation(u"panne"); };
  TServicesApplication::Ajouter(a.Get(), D::dsiIdle, P::psiIndifferent, true);
  TServicesApplication::Ajouter(b.Get(), D::dsiIdle, P::psiIndifferent, true);
  EXPECT_TRUE(TServicesApplication::Invoquer(D::dsiIdle));  // a's answer does not count
  EXPECT_EQ(GJournal, "ab");
  // a was exited: it runs again at the next turn.  The same failure at every
  // pass is told once.
  EXPECT_TRUE(TServicesApplication::Invoquer(D::dsiIdle));
  EXPECT_EQ(GJournal, "abab");
  EXPECT_EQ(signalees, std::vector<std::string>{"EInvalidOperation: panne"});

  // Whatever a service raises, an error of the system as much as anything
  // else, is reported and ends neither the turn nor the program.
  struct Cas {
    std::function<void()> Action;
    std::string Signalee;
  };
  const Cas cas[] = {
      {[] { throw std::system_error(EMFILE, std::generic_category(), "epoll"); },
       "EOSError: epoll: Trop de fichiers ouverts par le programme"},
      {[] { throw std::bad_alloc(); }, "Exception: std::bad_alloc"},
      {[] { throw 42; }, "Exception: Exception inconnue"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Signalee);
    a->Action = c.Action;
    GJournal.clear();
    EXPECT_TRUE(TServicesApplication::Invoquer(D::dsiIdle));
    EXPECT_EQ(GJournal, "ab");
    EXPECT_EQ(signalees.back(), c.Signalee);
  }
  a->Action = nullptr;
  GJournal.clear();
  TServicesApplication::Invoquer(D::dsiIdle);
  EXPECT_EQ(GJournal, "ab");
  EXPECT_EQ(signalees.size(), 4u);
}

TEST_F(ServicesApplication, ReentreeEtInstantane) {
  auto a = Service('a'), b = Service('b'), tard = Service('t'), nouveau = Service('n');
  int profondeur = 0;
  a->Action = [&] {
    if (profondeur++ == 0) {
      // A nested loop: a is not run again, b is.
      TServicesApplication::Invoquer(D::dsiIdle);
      // Added to this list now: seen next time; added to a later list: runs now.
      TServicesApplication::Ajouter(nouveau.Get(), D::dsiIdle, P::psiEnPremier, true);
      TServicesApplication::Ajouter(tard.Get(), D::dsiIdle, P::psiEnDernier, true);
    }
  };
  TServicesApplication::Ajouter(a.Get(), D::dsiIdle, P::psiEnPremier, true);
  TServicesApplication::Ajouter(b.Get(), D::dsiIdle, P::psiEnPremier, true);
  TServicesApplication::Invoquer(D::dsiIdle);
  EXPECT_EQ(GJournal, "abbt");
  GJournal.clear();
  TServicesApplication::Invoquer(D::dsiIdle);
  EXPECT_EQ(GJournal, "abnt");
}

// A service taken out of its list during a run, its last other reference
// dropped, still runs in that run and lives until the run is over.
TEST_F(ServicesApplication, EnleveEtLibereDurantUnTour) {
  bool detruit = false;
  struct TServiceSuivi : TServiceTest {
    bool* Detruit;
    TServiceSuivi(char ANom, bool* ADetruit) : TServiceTest(ANom), Detruit(ADetruit) {}
    ~TServiceSuivi() override { *Detruit = true; }
  };
  auto a = Service('a');
  TRef<TServiceTest> b(Nouveau<TServiceSuivi>('b', &detruit));
  a->Action = [&] {
    EXPECT_TRUE(TServicesApplication::Enlever(b.Get()));
    b = nullptr;
    EXPECT_FALSE(detruit);
  };
  TServicesApplication::Ajouter(a.Get(), D::dsiIdle, P::psiIndifferent, true);
  TServicesApplication::Ajouter(b.Get(), D::dsiIdle, P::psiIndifferent, true);
  TServicesApplication::Invoquer(D::dsiIdle);
  EXPECT_EQ(GJournal, "ab");
  EXPECT_TRUE(detruit);
  a->Action = nullptr;
  GJournal.clear();
  TServicesApplication::Invoquer(D::dsiIdle);
  EXPECT_EQ(GJournal, "a");
}

TEST_F(ServicesApplication, ConditionDeLaBouclePrincipale) {
  TServicesApplication::SetBouclePrincipaleActive(true);
  auto m = Service('m', false);
  TServicesApplication::Ajouter(m.Get(), D::dsiBouclePrincApp, P::psiIndifferent, true);
  auto condition = CreerConditionAttenteBouclePrincipale();
  EXPECT_FALSE(condition->EstRemplie(false, false));
  EXPECT_EQ(GJournal, "");
  EXPECT_TRUE(condition->EstRemplie(false, true));  // m wants to run again: do not block
  m->FReponse = true;
  EXPECT_FALSE(condition->EstRemplie(true, true));
  EXPECT_EQ(GJournal, "mm");
}

TEST_F(ServicesApplication, FinaliserLibereLesServices) {
  auto* s = Nouveau<TServiceTest>('s');
  TRef<IServiceQuorlin> r(s);
  TServicesApplication::Ajouter(s, D::dsiIdle, P::psiIndifferent, true);
  EXPECT_EQ(s->CompteurReferences(), 2);
  TServicesApplication::Finaliser();
  EXPECT_EQ(s->CompteurReferences(), 1);
  // Before any list exists nothing is found and nothing is created.
  EXPECT_FALSE(TServicesApplication::Enlever(s));
}

// Stopping lasts for the life of the process: checked in a child process.
TEST(ServicesApplicationArret, ArretDefinitif) {
  EXPECT_EXIT(
      {
        TServicesApplication::Finaliser();
        TServicesApplication::Arreter(D::dsiBouclePrincApp);  // before any list exists
        bool ok = TServicesApplication::GetArretEnCours(D::dsiBouclePrincApp) &&
                  !TServicesApplication::GetArretEnCours(D::dsiIdle);
        auto s = Service('s');
        TServicesApplication::Ajouter(s.Get(), D::dsiIdle, P::psiIndifferent, true);
        // Checked on the trigger passed in, though it would have gone to idle.
        try {
          TServicesApplication::Ajouter(s.Get(), D::dsiBouclePrincApp, P::psiIndifferent, true);
          ok = false;
        } catch (const Exception& e) {
          ok = ok && e.Message() == u"Arrêt de l'application en cours...";
        }
        TServicesApplication::Arreter(D::dsiIdle);
        ok = ok && !s->Actif() && s->CompteurReferences() == 1;
        try {
          TServicesApplication::Ajouter(s.Get(), D::dsiIdle, P::psiIndifferent, true);
          ok = false;
        } catch (const Exception&) {
        }
        GJournal.clear();
        ok = ok && TServicesApplication::Invoquer(D::dsiIdle) && GJournal.empty();
        _exit(ok ? 0 : 1);  // the child leaves without the parent's exit handlers
      },
      ::testing::ExitedWithCode(0), "");
}

// A service still registered when the program ends is released by the late
// finalisation, even when the lists were first used after another unit had
// registered a finaliser.
TEST(ServicesApplicationSortie, ServiceInscritALaFinDuProgramme) {
  EXPECT_EXIT(
      {
        InscrireClasseFinalisable([] {}, TypeGenreClasseFinalisable::cfFinalisationTardive);
        auto s = Service('s');
        TServicesApplication::Ajouter(s.Get(), D::dsiIdle, P::psiIndifferent, true);
        s = nullptr;
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace ServiceQuorlinTest
