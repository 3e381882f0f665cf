#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/tests/PanneauSkinnable.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLSkinData.h"
#include "ui/base/QLSkinnable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace QuorlinTest::QLSkinnableTest {

using namespace Quorlin;

// Something a control owns that reacts while its owner is torn down (the
// owner is then marked as being destroyed but still sits in its parent).
class TReactionDestruction : public TComponent {
public:
  TReactionDestruction(TComponent* AOwner, std::function<void()> AReaction)
      : TComponent(AOwner), FReaction(std::move(AReaction)) {}

protected:
  void Destroying() override {
    TComponent::Destroying();
    if (FReaction) FReaction();
  }

private:
  std::function<void()> FReaction;
};

class QLSkinnable : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FRacine = Ajouter<TPanneauSkinnable>(FForme);
  }
  template <class T> T* Ajouter(TWinControl* AParent) {
    auto* c = Nouveau<T>(FForme);
    c->SetParent(AParent);
    return c;
  }

  TQLSkinData FSkinA{nullptr};
  TQLSkinData FSkinB{nullptr};
  TForm* FForme = nullptr;
  TPanneauSkinnable* FRacine = nullptr;
};

TEST_F(QLSkinnable, UneSkinNeuveEstNeutre) {
  EXPECT_EQ(FSkinA.JeuCouleurs.Nom, u"NEUTRE");
  EXPECT_EQ(FSkinA.JeuCouleurs.CouleurFoncee, JeuCouleursNeutre().CouleurFoncee);
  EXPECT_EQ(FSkinA.JeuxCouleursAnnexes[0].Nom, u"NEUTRE");
  EXPECT_EQ(FSkinA.JeuxCouleursAnnexes[1].Nom, u"NEUTRE");
  EXPECT_EQ(FSkinA.AnimationAttente, TProgressionAnimation::atComboPapillon);
}

// Lazy lookup: up through plain containers, past a skinnable parent that is
// not bound yet, to the nearest one that is.
TEST_F(QLSkinnable, LaRechercheMonteJusquAuPremierParentInitialise) {
  FRacine->SetQLSkinData(&FSkinA);
  auto* plain = Ajouter<TWinControl>(FRacine);
  auto* nonLie = Ajouter<TPanneauSkinnable>(plain);
  auto* plain2 = Ajouter<TWinControl>(nonLie);
  auto* feuille = Ajouter<TPanneauSkinnable>(plain2);
  EXPECT_FALSE(feuille->IsInitialized());
  feuille->Liaison()->InitSiNecessaire();
  EXPECT_EQ(feuille->GetQLSkinData(), &FSkinA);
  EXPECT_EQ(feuille->Recus, std::vector<TQLSkinData*>{&FSkinA});
  EXPECT_EQ(nonLie->GetQLSkinData(), nullptr);
  // Bound already: no second lookup, no second event.
  FRacine->SetQLSkinData(nullptr);
  feuille->Liaison()->InitSiNecessaire();
  EXPECT_EQ(feuille->Recus.size(), 1u);

  // Without any skinnable ancestor the control stays unbound.
  TQLSkinData* trouve = &FSkinB;
  auto* seul = Nouveau<TPanneauSkinnable>(FForme);
  seul->SetParent(Ajouter<TWinControl>(FForme));
  EXPECT_FALSE(TOutilSkinnable::ChercherSkinData(seul, trouve));
  EXPECT_EQ(trouve, nullptr);
  EXPECT_FALSE(seul->Liaison()->Init());
}

// A skin given to a container reaches skinnable controls inside plain
// containers, each of which carries it on below itself; each is told once.
TEST_F(QLSkinnable, LaSkinDescendATraversLesConteneursOrdinaires) {
  auto* plain = Ajouter<TWinControl>(FRacine);
  auto* panneau = Ajouter<TPanneauSkinnable>(plain);
  auto* plain2 = Ajouter<TWinControl>(panneau);
  auto* petit = Ajouter<TPanneauSkinnable>(plain2);
  auto* graphique = Ajouter<TGraphicControl>(plain);
  (void)graphique;
  FRacine->SetQLSkinData(&FSkinA);
  for (TPanneauSkinnable* p : {FRacine, panneau, petit}) {
    EXPECT_EQ(p->GetQLSkinData(), &FSkinA);
    EXPECT_EQ(p->Recus, std::vector<TQLSkinData*>{&FSkinA});
  }
  // The same skin again changes nothing and tells nobody.
  FRacine->SetQLSkinData(&FSkinA);
  panneau->SetQLSkinData(&FSkinA);
  EXPECT_EQ(panneau->Recus.size(), 1u);
  EXPECT_EQ(petit->Recus.size(), 1u);
  // Another skin re-binds everything below.
  FRacine->SetQLSkinData(&FSkinB);
  EXPECT_EQ(petit->Recus, (std::vector<TQLSkinData*>{&FSkinA, &FSkinB}));
}

// A skinnable child being torn down is not bound, but the skinnable
// controls below it are.
TEST_F(QLSkinnable, UnEnfantEnDestructionEstSauteMaisSesEnfantsSontAtteints) {
  auto* partant = Ajouter<TPanneauSkinnable>(FRacine);
  auto* dessous = Ajouter<TPanneauSkinnable>(partant);
  auto* voisin = Ajouter<TPanneauSkinnable>(FRacine);
  TQLSkinData* skinPartant = &FSkinB;
  TQLSkinData* skinDessous = nullptr;
  bool vu = false;
  // Owned by the leaving panel: reacts while the panel is marked as being
  // destroyed and still in its parent.  What it sees goes with the panel.
  new TReactionDestruction(partant, [&] {
    EXPECT_TRUE(partant->ComponentState().Contient(csDestroying));
    EXPECT_EQ(partant->Parent(), FRacine);
    FRacine->SetQLSkinData(&FSkinA);
    skinPartant = partant->GetQLSkinData();
    skinDessous = dessous->GetQLSkinData();
    vu = true;
  });
  partant->Free();
  ASSERT_TRUE(vu);
  EXPECT_EQ(skinPartant, nullptr);
  EXPECT_EQ(skinDessous, &FSkinA);
  EXPECT_EQ(voisin->GetQLSkinData(), &FSkinA);
}

TEST_F(QLSkinnable, RemiseAZeroSeuleOuAvecLesDescendants) {
  auto* plain = Ajouter<TWinControl>(FRacine);
  auto* panneau = Ajouter<TPanneauSkinnable>(plain);
  FRacine->SetQLSkinData(&FSkinA);
  // Alone: only its own binding goes, silently; the children keep theirs.
  FRacine->ResetSkinData(false);
  EXPECT_EQ(FRacine->GetQLSkinData(), nullptr);
  EXPECT_FALSE(FRacine->IsInitialized());
  EXPECT_EQ(panneau->GetQLSkinData(), &FSkinA);
  EXPECT_EQ(FRacine->Recus.size(), 1u);
  // Bound again, then with the descendants: everything unbound, and no
  // event announces a nil skin.
  FRacine->SetQLSkinData(&FSkinB);
  FRacine->ResetSkinData(true);
  EXPECT_EQ(FRacine->GetQLSkinData(), nullptr);
  EXPECT_EQ(panneau->GetQLSkinData(), nullptr);
  EXPECT_EQ(panneau->Recus, (std::vector<TQLSkinData*>{&FSkinA, &FSkinB}));
}

// In the designer every binding counts as initialised: no lookup there.
TEST_F(QLSkinnable, EnConceptionAucuneRecherche) {
  FRacine->SetQLSkinData(&FSkinA);
  auto* panneau = Ajouter<TPanneauSkinnable>(FRacine);
  panneau->ResetSkinData(false);
  panneau->SetDesigning(true);
  EXPECT_TRUE(panneau->IsInitialized());
  panneau->Liaison()->InitSiNecessaire();
  EXPECT_EQ(panneau->GetQLSkinData(), nullptr);
  // A designed parent answers for itself: the search stops there, empty.
  FRacine->SetDesigning(true);
  FRacine->ResetSkinData(false);
  auto* enfant = Ajouter<TPanneauSkinnable>(FRacine);
  TQLSkinData* trouve = &FSkinB;
  EXPECT_TRUE(TOutilSkinnable::ChercherSkinData(enfant, trouve));
  EXPECT_EQ(trouve, nullptr);
  // A control whose binding is gone answers False instead of failing.
  EXPECT_FALSE(TQLCustomSkinnable::EstInitialise(nullptr));
}

} // namespace QuorlinTest::QLSkinnableTest
