#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLBoiteDeDialogue.h"
#include "ui/controls/QLMessages.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/RepondeurBoites.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuorlinTest::QLBoiteDeDialogueTest {

using namespace Quorlin;

class QLBoiteDeDialogue : public TEssaiIhm {
protected:
  void TearDown() override {
    for (auto* c : FContenus) delete c;
    TEssaiIhm::TearDown();
  }
  // The caller's content: a panel of that size, not owned by the box.
  TCustomPanel* Contenu(int32_t W = 200, int32_t H = 120) {
    auto* p = Nouveau<TCustomPanel>(nullptr);
    p->SetBounds(0, 0, W, H);
    FContenus.push_back(p);
    return p;
  }
  TQLBoiteDeDialogueGenerale* Boite(TQLBDBoutons ABoutons) {
    return Nouveau<TQLBoiteDeDialogueGenerale>(nullptr, ABoutons, u"Question", Contenu());
  }
  std::vector<TCustomPanel*> FContenus;
};

// The bar holds its buttons right to left in descending ordinal, 6 px apart
// and from the right edge whatever the DPI, each centred in a bar 32 px
// high; the tab order follows the ordinals.
TEST_F(QLBoiteDeDialogue, BarreDeBoutonsDeDroiteAGauche) {
  for (int32_t dpi : {96, 144}) {
    FixerDPI(dpi);
    auto* b = Boite({QLBYes, QLBNo, QLBCancel, QLBInfo});
    TQLSkinPanel* barre = b->PanelBoutons();
    ASSERT_TRUE(barre->Visible());
    EXPECT_EQ(barre->Height(), 32) << dpi;
    int32_t droite = barre->Width() - 6;
    int32_t ordre = 1 << 30;
    for (TQLBDBouton k : {QLBInfo, QLBCancel, QLBNo, QLBYes}) {
      TQLButton* bouton = b->Bouton(k);
      ASSERT_NE(bouton, nullptr) << int(k);
      EXPECT_EQ(bouton->Left() + bouton->Width(), droite) << dpi << " " << int(k);
      EXPECT_EQ(bouton->Top(), (32 - bouton->Height()) / 2) << dpi << " " << int(k);
      EXPECT_LT(bouton->TabOrder(), ordre) << int(k);
      ordre = bouton->TabOrder();
      droite = bouton->Left() - 6;
    }
    for (TQLBDBouton k : {QLBAucun, QLBYesToAll, QLBNoToAll, QLBOK, QLBFermer}) EXPECT_EQ(b->Bouton(k), nullptr);
    b->Free();
  }
}

// No button, or "none" alone: the bar is hidden, takes no height, and the
// box asks no minimum width of its buttons once it is about to show.
TEST_F(QLBoiteDeDialogue, BarreCacheeSansBouton) {
  for (TQLBDBoutons vide : {TQLBDBoutons{}, TQLBDBoutons{QLBAucun}}) {
    auto* b = Boite({QLBOK, QLBCancel});
    const int32_t hauteurAvec = b->ClientHeight();
    EXPECT_GT(b->Constraints().MinWidth(), 0);
    b->SetBoutons(vide);
    EXPECT_FALSE(b->PanelBoutons()->Visible());
    EXPECT_EQ(b->GetHauteurBarreBoutons(), 0);
    b->AjusterTaille(false);
    EXPECT_EQ(b->ClientHeight(), hauteurAvec - 36);
    TRepondeurBoites repondeur({TRepondeurBoites::Avec(TRepondeurBoites::Fermeture(), [](auto* AB) {
      EXPECT_EQ(AB->Constraints().MinWidth(), 0);
    })});
    EXPECT_EQ(b->Executer(false), mrNone);
    EXPECT_EQ(repondeur.ReponsesJouees(), 1u);
    b->Free();
  }
}

// What a box answers when closed by Escape or by its title bar: Escape never
// confirms an action.
TEST_F(QLBoiteDeDialogue, EchapEtFermeture) {
  struct TCas {
    TQLBDBoutons Boutons;
    bool Echap;
    TModalResult Attendu;
    const char* Nom;
  };
  const TCas cas[] = {
      {{QLBOK}, true, mrOk, "OK seul"},
      {{QLBFermer}, true, mrOk, "Fermer seul"},
      {{QLBOK, QLBCancel}, true, mrCancel, "OK + Annuler"},
      {{QLBYes, QLBNo}, true, mrNo, "Oui + Non"},
      {{QLBSuppression, QLBOK}, true, mrCancel, "Suppression + OK"},
      {{QLBYes, QLBNo, QLBCancel}, true, mrCancel, "Oui + Non + Annuler"},
      {{QLBYes, QLBNoToAll, QLBNo}, true, mrNoToAll, "Oui + Non pour tous + Non"},
      {{QLBYes, QLBNo}, false, mrNone, "barre de titre"},
      {{QLBOK}, false, mrNone, "barre de titre, OK seul"},
  };
  for (const TCas& c : cas) {
    auto* b = Boite(c.Boutons);
    TRepondeurBoites repondeur({c.Echap ? TRepondeurBoites::Echap() : TRepondeurBoites::Fermeture()});
    EXPECT_EQ(b->Executer(false), c.Attendu) << c.Nom;
    EXPECT_EQ(repondeur.Vues().size(), 1u) << c.Nom;
    b->Free();
  }
}

// A pressed button answers its result and runs its handler first; the
// information button runs its handler and leaves the box open.
TEST_F(QLBoiteDeDialogue, BoutonsPressesEtInformation) {
  struct TCas {
    TQLBDBouton Bouton;
    TModalResult Attendu;
  };
  const TCas cas[] = {{QLBSuppression, mrYes}, {QLBCreer, mrNone}, {QLBInterrompre, mrNone},
                      {QLBRetry, mrRetry}, {QLBYesToAll, mrYesToAll}, {QLBExporter, mrOk}};
  for (const TCas& c : cas) {
    auto* b = Boite({c.Bouton, QLBCancel, QLBInfo});
    int infos = 0, appuis = 0;
    b->SetOnClickBouton(QLBInfo, [&](TObjet*) { ++infos; });
    b->SetOnClickBouton(c.Bouton, [&](TObjet*) {
      ++appuis;
      EXPECT_TRUE(b->Visible());
    });
    TRepondeurBoites repondeur({TRepondeurBoites::Clic(QLBInfo), TRepondeurBoites::Avec(TRepondeurBoites::Clic(c.Bouton), [&](auto* AB) {
                                  EXPECT_EQ(infos, 1);
                                  EXPECT_EQ(AB->BoutonClique(), QLBAucun);
                                })});
    EXPECT_EQ(b->Executer(false), c.Attendu) << int(c.Bouton);
    EXPECT_EQ(appuis, 1);
    EXPECT_EQ(b->BoutonClique(), c.Bouton);
    b->Free();
  }
}

// The box sizes itself round its content and bar; a fixed content size holds.
TEST_F(QLBoiteDeDialogue, TailleAutourDuContenu) {
  TCustomPanel* contenu = Contenu(300, 120);
  auto* b = Nouveau<TQLBoiteDeDialogueGenerale>(nullptr, TQLBDBoutons{QLBOK}, u"Q", contenu);
  EXPECT_EQ(contenu->Parent(), b);
  EXPECT_EQ(b->ClientWidth(), 300 + 5 + 5);
  EXPECT_EQ(b->ClientHeight(), 120 + 10 + 5 + 32 + 4);
  b->SetTailleContenu(400, 50);
  EXPECT_EQ(contenu->Width(), 400);
  EXPECT_EQ(b->ClientWidth(), 400 + 10);
  EXPECT_EQ(b->ClientHeight(), 50 + 15 + 36);
  b->Free();
  // The content is the caller's: it survives the box.
  EXPECT_EQ(contenu->Parent(), nullptr);
}

// Moved to a screen of another DPI, a box keeps its bar in order: the
// border follows the scale, the buttons stay 6 px apart from the right
// edge, the content keeps its place between header and bar, and the minimum
// width once shown holds the scaled buttons.
TEST_F(QLBoiteDeDialogue, ChangementDeDPI) {
  struct TCas {
    int32_t De, Vers;
    bool Message;
  };
  const TCas cas[] = {{96, 144, false}, {96, 120, false}, {144, 96, false}, {96, 144, true}, {120, 96, true}};
  for (const TCas& c : cas) {
    const std::string nom = std::to_string(c.De) + " -> " + std::to_string(c.Vers) + (c.Message ? " message" : "");
    FixerDPI(c.De);
    TCustomPanel* contenu = Contenu(300, 120);
    const TQLBDBoutons boutons{QLBYes, QLBNo, QLBCancel};
    TQLCustomBoiteDeDialogue* b = c.Message
                                      ? static_cast<TQLCustomBoiteDeDialogue*>(Nouveau<TQLConfirmation>(nullptr, boutons, contenu))
                                      : Nouveau<TQLBoiteDeDialogueGenerale>(nullptr, boutons, u"Question", contenu);
    const int32_t epaisseur = b->EpaisseurBordure();
    FixerDPI(c.Vers);
    b->ChangeScale(c.Vers, c.De);
    EXPECT_EQ(b->EpaisseurBordure(), MulDiv(epaisseur, c.Vers, c.De)) << nom;
    if (c.Message) EXPECT_EQ(b->Padding().Left(), b->EpaisseurBordure()) << nom;

    TQLSkinPanel* barre = b->PanelBoutons();
    int32_t droite = barre->Width() - 6, largeurs = 0;
    for (TQLBDBouton k : {QLBCancel, QLBNo, QLBYes}) {
      TQLButton* bouton = b->Bouton(k);
      EXPECT_EQ(bouton->Left() + bouton->Width(), droite) << nom << " " << int(k);
      EXPECT_EQ(bouton->Top(), (barre->Height() - bouton->Height()) / 2) << nom << " " << int(k);
      droite = bouton->Left() - 6;
      largeurs += bouton->Width();
    }
    b->AjusterTaille(false);
    const TMargins& m = contenu->Margins();
    EXPECT_EQ(barre->Top() - barre->Margins().Top(), contenu->Top() + contenu->Height() + m.Bottom()) << nom;
    EXPECT_EQ(b->ClientWidth(), contenu->Left() + contenu->Width() + m.Right() + b->Padding().Right()) << nom;

    TRepondeurBoites repondeur({TRepondeurBoites::Avec(TRepondeurBoites::Clic(QLBNo), [&](auto* AB) {
      EXPECT_GT(AB->Constraints().MinWidth(), largeurs) << nom;
    })});
    EXPECT_EQ(b->Executer(false), mrNo) << nom;
    b->Free();
  }
}

} // namespace QuorlinTest::QLBoiteDeDialogueTest
