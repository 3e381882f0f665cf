#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "ui/base/QLFrame.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLBoiteDeDialogue.h"
#include "ui/controls/QLMessages.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/RepondeurBoites.h"

#include <gtest/gtest.h>

#include <cwctype>
#include <map>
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
  std::vector<TControl*> FContenus;
};

// The bar holds its buttons 6 px apart and from the right edge whatever the
// DPI, each centred in a bar 32 px high at 96 dpi (48 at 144, as its
// buttons grow): the affirmative answer rightmost,
// the refusals left of it, a side command leftmost; the tab order goes from
// left to right.
TEST_F(QLBoiteDeDialogue, BarreDeBoutonsDeDroiteAGauche) {
  for (int32_t dpi : {96, 144}) {
    FixerDPI(dpi);
    auto* b = Boite({QLBYes, QLBNo, QLBCancel, QLBInfo});
    TQLSkinPanel* barre = b->PanelBoutons();
    ASSERT_TRUE(barre->Visible());
    const int32_t hauteur = ValeurPourDPI(32, dpi);
    EXPECT_EQ(barre->Height(), hauteur) << dpi;
    EXPECT_EQ(barre->Margins().Top(), ValeurPourDPI(4, dpi)) << dpi;
    int32_t droite = barre->Width() - 6;
    int32_t ordre = 1 << 30;
    for (TQLBDBouton k : {QLBYes, QLBNo, QLBCancel, QLBInfo}) {
      TQLButton* bouton = b->Bouton(k);
      ASSERT_NE(bouton, nullptr) << int(k);
      EXPECT_EQ(bouton->Left() + bouton->Width(), droite) << dpi << " " << int(k);
      EXPECT_EQ(bouton->Top(), (hauteur - bouton->Height()) / 2) << dpi << " " << int(k);
      EXPECT_LT(bouton->TabOrder(), ordre) << int(k);
      ordre = bouton->TabOrder();
      droite = bouton->Left() - 6;
    }
    for (TQLBDBouton k : {QLBAucun, QLBYesToAll, QLBNoToAll, QLBOK, QLBFermer}) EXPECT_EQ(b->Bouton(k), nullptr);
    b->Free();
  }
}

// Whichever standard buttons a box shows together, each has a keyboard
// letter ("&") and no two the same.
TEST_F(QLBoiteDeDialogue, ToucheDAccesPropreAChaqueBouton) {
  std::vector<TQLBDBouton> tous;
  for (int32_t k = QLBYes; k < QLBInfo; ++k) tous.push_back(static_cast<TQLBDBouton>(k));
  TQLBDBoutons boutons;
  for (TQLBDBouton k : tous) boutons.Inclure(k);
  auto* b = Boite(boutons);
  std::map<char16_t, String> vues;
  for (TQLBDBouton k : tous) {
    TQLButton* bouton = b->Bouton(k);
    const String caption = bouton ? bouton->Caption() : String();
    const size_t marque = caption.find(u'&');
    if (marque == String::npos || marque + 1 >= caption.size()) {
      ADD_FAILURE() << int(k) << " \"" << ChaineVersUtf8(caption) << "\" has no keyboard letter";
      continue;
    }
    const char16_t lettre = char16_t(std::towlower(wint_t(caption[marque + 1])));
    const auto [vue, neuve] = vues.emplace(lettre, caption);
    EXPECT_TRUE(neuve) << ChaineVersUtf8(vue->second) << " / " << ChaineVersUtf8(caption);
  }
  b->Free();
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
  // A 1-px border, the content's margins (5, 10 above), the bar and its
  // margin.
  EXPECT_EQ(b->ClientWidth(), 2 + 300 + 5 + 5);
  EXPECT_EQ(b->ClientHeight(), 2 + 120 + 10 + 5 + 32 + 4);
  EXPECT_EQ(contenu->Left(), 1 + 5);
  EXPECT_EQ(contenu->Top(), 1 + 10);
  b->SetTailleContenu(400, 50);
  EXPECT_EQ(contenu->Width(), 400);
  EXPECT_EQ(b->ClientWidth(), 2 + 400 + 10);
  EXPECT_EQ(b->ClientHeight(), 2 + 50 + 15 + 36);
  b->Free();
  // The content is the caller's: it survives the box.
  EXPECT_EQ(contenu->Parent(), nullptr);
}

// While the size follows the content, a frame gives what its children need
// and a caption wider than the content widens it to the caption and the
// width of a minimised window; a size the caller fixes holds.
TEST_F(QLBoiteDeDialogue, TailleSelonLeContenu) {
  auto* cadre = Nouveau<TQLCustomFrame>(nullptr);
  FContenus.push_back(cadre);
  cadre->SetBounds(0, 0, 100, 40);
  auto* enfant = Nouveau<TCustomPanel>(cadre);
  enfant->SetParent(cadre);
  enfant->SetBounds(20, 10, 380, 150);
  const TSize besoin = GetTailleMinimaleContenu(cadre, true);
  ASSERT_GT(besoin.cx, 100);
  ASSERT_GT(besoin.cy, 40);
  auto* b = Nouveau<TQLBoiteDeDialogueGenerale>(nullptr, TQLBDBoutons{QLBOK}, u"Q", cadre);
  EXPECT_EQ(cadre->Width(), besoin.cx);
  EXPECT_EQ(cadre->Height(), besoin.cy);
  b->SetTailleContenu(120, 50);
  EXPECT_EQ(cadre->Width(), 120);
  EXPECT_EQ(cadre->Height(), 50);
  b->AjusterTaille(false);
  EXPECT_EQ(cadre->Width(), 120) << "the children no longer size it";
  b->Free();

  const String titre = u"Un titre de fenêtre bien plus large que son contenu";
  TCustomPanel* etroit = Contenu(50, 30);
  auto* large = Nouveau<TQLBoiteDeDialogueGenerale>(nullptr, TQLBDBoutons{QLBOK}, titre, etroit);
  TCanvas mesure;
  mesure.SetFont(*large->Font());
  EXPECT_EQ(etroit->Width(), mesure.TextWidth(titre) + 160);
  EXPECT_EQ(large->ClientWidth(), 2 + etroit->Width() + 10);
  large->Free();
}

// A box owned by the main form belongs to it while shown and stands at its
// centre.
TEST_F(QLBoiteDeDialogue, CentreeSurSonProprietaire) {
  auto* proprietaire = Nouveau<TForm>(nullptr);
  proprietaire->SetBounds(300, 200, 900, 600);
  proprietaire->Show();
  TCustomForm* precedente = Application->MainForm();
  Application->SetMainForm(proprietaire);
  struct TRestaurer {
    TCustomForm* F;
    ~TRestaurer() { Application->SetMainForm(F); }
  } restaurer{precedente};
  auto* b = Nouveau<TQLBoiteDeDialogueGenerale>(proprietaire, TQLBDBoutons{QLBOK}, u"Q", Contenu());
  TRepondeurBoites repondeur({TRepondeurBoites::Avec(TRepondeurBoites::Clic(QLBOK), [&](auto* AB) {
    EXPECT_EQ(AB->PopupParent(), proprietaire);
    EXPECT_NEAR(AB->Left() + AB->Width() / 2, 300 + 450, 1);
    EXPECT_NEAR(AB->Top() + AB->Height() / 2, 200 + 300, 1);
  })});
  EXPECT_EQ(b->Executer(false), mrOk);
  EXPECT_EQ(repondeur.ReponsesJouees(), 1u);
  proprietaire->Free();
}

// The general box without a system border frames itself one pixel wide in
// the border colour; with one it leaves its edge to the system.
TEST_F(QLBoiteDeDialogue, CadreSansBordureSysteme) {
  auto* b = Boite({QLBOK});
  EXPECT_EQ(b->BorderStyle(), bsSingle);
  const TColor fond = GetCouleurFond();
  auto image = Capturer(b);
  const int32_t y = image->Height() / 2;
  EXPECT_EQ(image->Pixel(0, y), fond);
  b->SetBorderStyle(bsNone);
  image = Capturer(b);
  for (auto [x, yy] : {std::pair{0, y}, std::pair{image->Width() - 1, y}, std::pair{image->Width() / 2, 0},
                       std::pair{image->Width() / 2, image->Height() - 1}})
    EXPECT_EQ(image->Pixel(x, yy), GetCouleurBordure()) << x << "," << yy;
  EXPECT_EQ(image->Pixel(1, y), fond);
  b->Free();
}

// The dialog box holding a control, however deep; not the box itself, and
// none for what is not a control.
TEST_F(QLBoiteDeDialogue, BoiteParente) {
  TCustomPanel* contenu = Contenu();
  auto* saisie = Nouveau<TCustomPanel>(contenu);
  saisie->SetParent(contenu);
  auto* b = Boite({QLBOK});
  EXPECT_EQ(TQLCustomBoiteDeDialogue::BoiteDeDialogueParente(saisie), nullptr);
  auto* b2 = Nouveau<TQLBoiteDeDialogueGenerale>(nullptr, TQLBDBoutons{QLBOK}, u"Q", contenu);
  EXPECT_EQ(TQLCustomBoiteDeDialogue::BoiteDeDialogueParente(saisie), b2);
  EXPECT_EQ(TQLCustomBoiteDeDialogue::BoiteDeDialogueParente(b2->Bouton(QLBOK)), b2);
  EXPECT_EQ(TQLCustomBoiteDeDialogue::BoiteDeDialogueParente(b2), nullptr);
  EXPECT_EQ(TQLCustomBoiteDeDialogue::BoiteDeDialogueParente(Nouveau<TComponent>(b2)), nullptr);
  b->Free();
  b2->Free();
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
    for (TQLBDBouton k : {QLBYes, QLBNo, QLBCancel}) {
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

// Whatever the DPI the box was made at or moved to, every button of the bar
// stands inside the bar and the box's client area with room to spare, for a
// general box and a message box alike (at 144 dpi the buttons are 33 px high
// and once overran a bar kept at 32 px, and the box's bottom edge with it).
TEST_F(QLBoiteDeDialogue, BoutonsDansLaBarreAToutDPI) {
  struct TCas {
    int32_t De, Vers;
    bool Message;
  };
  const TCas cas[] = {{96, 96, false},  {144, 144, false}, {120, 120, false}, {144, 144, true},
                      {96, 144, false}, {144, 96, false},  {144, 96, true}};
  for (const TCas& c : cas) {
    const std::string nom = std::to_string(c.De) + " -> " + std::to_string(c.Vers) + (c.Message ? " message" : "");
    FixerDPI(c.De);
    const TQLBDBoutons boutons{QLBOK, QLBCancel, QLBInfo};
    TQLCustomBoiteDeDialogue* b =
        c.Message ? static_cast<TQLCustomBoiteDeDialogue*>(Nouveau<TQLConfirmation>(nullptr, boutons, Contenu()))
                  : Nouveau<TQLBoiteDeDialogueGenerale>(nullptr, boutons, u"Question", Contenu());
    if (c.Vers != c.De) {
      FixerDPI(c.Vers);
      b->ChangeScale(c.Vers, c.De);
      b->AjusterTaille(false);
    }
    const int32_t marge = 2;
    TQLSkinPanel* barre = b->PanelBoutons();
    for (TQLBDBouton k : {QLBOK, QLBCancel}) {
      TQLButton* bouton = b->Bouton(k);
      ASSERT_NE(bouton, nullptr) << nom;
      EXPECT_GE(bouton->Height(), ValeurPourDPI(22, c.Vers)) << nom << " the buttons grow with the DPI";
      EXPECT_GE(bouton->Top(), marge) << nom << " " << int(k);
      EXPECT_LE(bouton->Top() + bouton->Height() + marge, barre->Height()) << nom << " " << int(k);
      EXPECT_GE(bouton->Left(), marge) << nom << " " << int(k);
      EXPECT_LE(bouton->Left() + bouton->Width() + marge, barre->Width()) << nom << " " << int(k);
      // In the box's client area, clear of its border.
      const int32_t bas = barre->Top() + bouton->Top() + bouton->Height();
      EXPECT_LE(bas + marge, b->ClientHeight() - b->Padding().Bottom()) << nom << " " << int(k);
    }
    b->Free();
  }
}

} // namespace QuorlinTest::QLBoiteDeDialogueTest
