/*
 * Exercises the window helpers on real forms and controls: stacking aligned children, measuring
 * minimal sizes, disabling windows during a wait, choosing a dialog's parent, giving focus,
 * scrolling a control into view and drawing a control's information. Small classes implement the
 * interfaces the helpers look for, so a form can ask to stay enabled or a container can declare
 * another layout rectangle. Expected positions and sizes are worked out from the bounds set in
 * each test.
 */
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/DesactivateurFenetres.h"
#include "ui/base/I_ClientRectAtypique.h"
#include "ui/base/I_QLForm.h"
#include "ui/base/I_RequeteFenetreDesactivable.h"
#include "ui/base/UtilitairesFenetres.h"

#include <gtest/gtest.h>

namespace QuorlinTest::UtilitairesFenetresTest {

using namespace Quorlin;

// A skinned form as the window utilities see one.
class TFormeSkin : public TImplemente<TForm, IQLForm> {
public:
  explicit TFormeSkin(TComponent* AOwner) : TImplemente(AOwner) {}
  void SetFermetureForcee(bool) override {}
  bool GetFermetureForcee() override { return false; }
  // Follows the form's actual state, so it is true only while ShowModal runs.
  bool EstModale() override { return FormState().Contient(fsModal); }
};

// The waiting window: stays enabled.
class TFormeAttente : public TImplemente<TForm, IRequeteFenetreDesactivable> {
public:
  explicit TFormeAttente(TComponent* AOwner) : TImplemente(AOwner) {}
  bool ResterActive() override { return true; }
};

class UtilitairesFenetres : public TEssaiIhm {
protected:
  // Size and alignment are set before the parent, so the parent places the child as soon as it
  // enters. W and H are therefore only a starting size for an aligned child, unless the parent's
  // alignment is disabled.
  TWinControl* Enfant(TWinControl* AParent, TAlign AAlign, int32_t W, int32_t H) {
    auto* c = Nouveau<TWinControl>(AParent);
    c->SetBounds(0, 0, W, H);
    c->SetAlign(AAlign);
    c->SetParent(AParent);
    return c;
  }
};

TEST_F(UtilitairesFenetres, OrdonnerTroisPanneauxEnHaut) {
  auto* forme = Nouveau<TForm>(nullptr);
  forme->SetBounds(0, 0, 200, 200);
  auto* parent = Nouveau<TWinControl>(forme);
  parent->SetBounds(0, 0, 150, 150);
  parent->SetParent(forme);
  parent->Padding().SetTop(5);
  TWinControl* a = Enfant(parent, alTop, 10, 20);
  TWinControl* b = Enfant(parent, alTop, 10, 30);
  TWinControl* c = Enfant(parent, alTop, 10, 40);
  // Given in the reverse order: the tops and tab order follow the array.
  EXPECT_EQ(OrdonnerControlesAlignes({c, nullptr, b, a}), 95);
  // The top padding of 5 starts the stack: c at 5, b at 5 + 40 = 45, a at 45 + 30 = 75, and the
  // returned bottom edge is 75 + 20 = 95.
  EXPECT_EQ(c->Top(), 5);
  EXPECT_EQ(b->Top(), 45);
  EXPECT_EQ(a->Top(), 75);
  EXPECT_EQ(c->TabOrder(), 0);
  // The null entry between c and b takes neither height nor a tab position, so a is number 2.
  EXPECT_EQ(a->TabOrder(), 2);
  // Same total in the other order: 5, then 5 + 20 = 25, then 25 + 30 = 55, ending at 55 + 40 = 95.
  EXPECT_EQ(OrdonnerControlesAlignes({a, b, c}), 95);
  EXPECT_EQ(a->Top(), 5);
  EXPECT_EQ(b->Top(), 25);
  EXPECT_EQ(c->Top(), 55);
  // Mixed alignments or parents change nothing.
  TWinControl* gauche = Enfant(parent, alLeft, 10, 10);
  // Zero is the answer when nothing was arranged, and also for an empty list.
  EXPECT_EQ(OrdonnerControlesAlignes({c, gauche}), 0);
  TWinControl* ailleurs = Enfant(forme, alTop, 10, 10);
  EXPECT_EQ(OrdonnerControlesAlignes({c, ailleurs}), 0);
  EXPECT_EQ(c->Top(), 55);
  EXPECT_EQ(OrdonnerControlesAlignes({}), 0);
}

TEST_F(UtilitairesFenetres, TailleMinimaleDuContenu) {
  auto* forme = Nouveau<TForm>(nullptr);
  forme->SetBounds(0, 0, 400, 400);
  auto* panneau = Nouveau<TWinControl>(forme);
  panneau->SetBounds(0, 0, 300, 300);
  panneau->SetParent(forme);
  // The children as they stand, before the panel places them.
  panneau->DisableAlign();
  TWinControl* haut = Enfant(panneau, alTop, 100, 20);
  TWinControl* gauche = Enfant(panneau, alLeft, 30, 50);
  EXPECT_EQ(haut->Width(), 100);
  EXPECT_EQ(gauche->Height(), 50);
  // Heights add up, 20 for the top child and 50 for the left one below it, while the width is the
  // larger of 100 and 30.
  EXPECT_EQ(GetTailleMinimaleContenu(panneau, false), (TSize{100, 70}));
  // Aligning now stretches the children: the top one to 300 x 20 and the left one to the remaining
  // 280 pixels of height, hence 300 x 300.
  panneau->EnableAlign();
  // Placed, the top child is as wide as the panel.
  EXPECT_EQ(GetTailleMinimaleContenu(panneau, false), (TSize{300, 300}));

  // A free child and a nested container measured with recursion.
  auto* boite = Nouveau<TWinControl>(forme);
  boite->SetBounds(0, 0, 300, 300);
  boite->SetParent(forme);
  auto* libre = Nouveau<TWinControl>(forme);
  libre->SetBounds(10, 15, 40, 25);
  libre->SetParent(boite);
  // An unaligned child counts up to its far corner: 10 + 40 wide and 15 + 25 high.
  EXPECT_EQ(GetTailleMinimaleContenu(boite, false), (TSize{50, 40}));
  boite->Padding().SetBounds(1, 2, 3, 4);
  boite->SetAlignWithMargins(true);
  boite->Margins().SetBounds(5, 5, 5, 5);
  // Padding adds 1 + 3 across and 2 + 4 down, and the margins add 5 + 5 each way, giving 64 x 56.
  EXPECT_EQ(GetTailleMinimale(boite, false), (TSize{50 + 4 + 10, 40 + 6 + 10}));
}

// A container that lays its content out in another rectangle.
class TConteneurAtypique : public TImplemente<TWinControl, IClientRectAtypique> {
public:
  explicit TConteneurAtypique(TComponent* AOwner) : TImplemente(AOwner) {}
  // The left and top offsets must match those of AdjustClientRect, or measuring and aligning would
  // start from different edges.
  TRect GetClientRectAtypique() override { return Rect(8, 16, Width(), Height()); }

protected:
  // Its aligned children go there too, as in a group box under its title.
  void AdjustClientRect(TRect& ARect) const override {
    ARect.Left += 8;
    ARect.Top += 16;
  }
};

TEST_F(UtilitairesFenetres, RectangleClientAtypique) {
  auto* forme = Nouveau<TForm>(nullptr);
  auto* c = Nouveau<TConteneurAtypique>(forme);
  c->SetBounds(0, 0, 200, 200);
  c->SetParent(forme);
  auto* libre = Nouveau<TWinControl>(forme);
  libre->SetBounds(20, 30, 40, 50);
  libre->SetParent(c);
  // The free child's far corner is at 60, 80; the rectangle's own origin of 8, 16 is taken off,
  // leaving 52 x 64.
  EXPECT_EQ(GetTailleMinimaleContenu(c, false), (TSize{60 - 8, 80 - 16}));
  // The stacking starts at its rectangle's edge.
  TWinControl* a = Enfant(c, alTop, 10, 20);
  EXPECT_EQ(OrdonnerControlesAlignes({a}), 16 + 20);
  EXPECT_EQ(a->Top(), 16);
}

TEST_F(UtilitairesFenetres, LeDesactivateurRendLaMainAuxFenetresRestantes) {
  auto* a = Nouveau<TForm>(nullptr);
  auto* b = Nouveau<TForm>(nullptr);
  auto* c = Nouveau<TForm>(nullptr);
  auto* attente = Nouveau<TFormeAttente>(nullptr);
  // The casts give the braced list a single element type, which its deduction requires.
  for (TCustomForm* f : {static_cast<TCustomForm*>(a), static_cast<TCustomForm*>(b), static_cast<TCustomForm*>(c),
                         static_cast<TCustomForm*>(attente)})
    f->Show();
  // The focus goes to b, which was not the last form shown, so getting it back at the end cannot
  // come from the order of showing.
  b->SetFocus();
  {
    // Nothing calls for re-enabling explicitly: it happens when this reference is released at the
    // end of the block.
    TRef<IDesactivateurFenetres> d = CreerDesactivateurFenetres();
    d->Desactiver();
    EXPECT_FALSE(IsWindowEnabled(a->Handle()));
    EXPECT_FALSE(IsWindowEnabled(b->Handle()));
    EXPECT_FALSE(IsWindowEnabled(c->Handle()));
    EXPECT_TRUE(IsWindowEnabled(attente->Handle()));
    // One of them closes meanwhile; the waiting window is the active one.
    c->Free();
    attente->SetFocus();
  }
  // The freed c is no longer among the windows to restore, and its disappearance must not stop a
  // and b from being enabled.
  EXPECT_TRUE(IsWindowEnabled(a->Handle()));
  EXPECT_TRUE(IsWindowEnabled(b->Handle()));
  // The form that was active is active again.
  EXPECT_EQ(Screen->ActiveCustomForm(), b);
}

TEST_F(UtilitairesFenetres, FicheParentePourUnDialogue) {
  TBoucle& boucle = TBoucle::DuThread();
  EXPECT_EQ(GetFicheParentePourDialogue(nullptr), nullptr);
  // With no form to own the dialog, the owner falls back to Application.
  EXPECT_EQ(GetProprietairePourDialogue(), Application);
  auto* principale = Nouveau<TForm>(nullptr);
  Application->SetMainForm(principale);
  principale->Show();
  EXPECT_EQ(GetFicheParentePourDialogue(nullptr), principale);
  // A waiting window above the main form: not modal, not the parent.
  auto* attente = Nouveau<TFormeAttente>(nullptr);
  attente->Show();
  EXPECT_EQ(GetFicheParentePourDialogue(nullptr), principale);

  auto* dialogue = Nouveau<TFormeSkin>(nullptr);
  auto* autre = Nouveau<TForm>(nullptr);
  TCustomForm *vue = nullptr, *sansLui = nullptr;
  TComponent* proprietaire = nullptr;
  // OnShow only posts the checks, so they run from the modal loop, once the dialog is fully modal.
  // They capture locals by reference, which holds because ShowModal returns only after they have
  // set the result.
  dialogue->OnShow = [&](TObjet*) {
    boucle.Poster([&] {
      // Another window on top, not modal, does not hide the dialog.
      autre->Show();
      vue = GetFicheParentePourDialogue(nullptr);
      // Passing the dialog itself excludes it from the search, so the answer is the form beneath,
      // never the window as its own parent.
      sansLui = GetFicheParentePourDialogue(dialogue);
      proprietaire = GetProprietairePourDialogue();
      dialogue->SetModalResult(mrOk);
    });
  };
  EXPECT_EQ(dialogue->ShowModal(), mrOk);
  EXPECT_EQ(vue, dialogue);
  EXPECT_EQ(sansLui, principale);
  EXPECT_EQ(proprietaire, dialogue);
  // Once the dialog has closed the main form is the answer again, although the other non-modal
  // window was shown later.
  EXPECT_EQ(GetFicheParentePourDialogue(nullptr), principale);
}

TEST_F(UtilitairesFenetres, FocusSiPossible) {
  EXPECT_FALSE(DonnerFocusSiPossible(nullptr));
  auto* forme = Nouveau<TForm>(nullptr);
  forme->SetBounds(0, 0, 200, 100);
  TWinControl* champ = Enfant(forme, alNone, 50, 20);
  champ->SetTabStop(true);
  forme->Show();
  forme->SetFocus();
  // Lets pending activation messages through before the focus is asked for.
  Application->ProcessMessages();
  EXPECT_TRUE(DonnerFocusSiPossible(champ));
  EXPECT_EQ(forme->ActiveControl(), champ);
  TWinControl* cache = Enfant(forme, alNone, 50, 20);
  cache->Hide();
  // A hidden or disabled control gets false instead of the focus.
  EXPECT_FALSE(DonnerFocusSiPossible(cache));
  TWinControl* inactif = Enfant(forme, alNone, 50, 20);
  inactif->SetEnabled(false);
  EXPECT_FALSE(DonnerFocusSiPossible(inactif));
}

TEST_F(UtilitairesFenetres, DefilementJusquAuControle) {
  auto* forme = Nouveau<TForm>(nullptr);
  forme->SetBounds(0, 0, 300, 300);
  auto* exterieure = Nouveau<TScrollingWinControl>(forme);
  exterieure->SetBounds(0, 0, 200, 100);
  exterieure->SetParent(forme);
  auto* interieure = Nouveau<TScrollingWinControl>(forme);
  interieure->SetBounds(0, 150, 180, 60);
  interieure->SetParent(exterieure);
  auto* cible = Nouveau<TWinControl>(forme);
  // Both levels start out of sight: the target at 200 in a box 60 high, and that box at 150 in one
  // 100 high. Scrolling only the nearest container would therefore not be enough.
  cible->SetBounds(0, 200, 20, 20);
  cible->SetParent(interieure);
  forme->Show();
  RendreVisibleParDefilement(cible);
  // In sight in the inner box, and the inner box in sight in the outer one.
  EXPECT_GE(cible->Top(), 0);
  EXPECT_LE(cible->Top() + cible->Height(), interieure->ClientHeight());
  EXPECT_GE(interieure->Top(), 0);
  EXPECT_LE(interieure->Top() + interieure->Height(), exterieure->ClientHeight());
}

TEST_F(UtilitairesFenetres, CalqueDInformationsDUnControle) {
  auto* forme = Nouveau<TForm>(nullptr);
  TWinControl* p = Enfant(forme, alNone, 300, 60);
  p->SetName(u"Panneau");
  p->SetBounds(4, 5, 300, 60);
  // The bitmap has the control's size, so pixel 0, 0 falls on the frame drawn around it.
  TBitmap b(300, 60);
  TCanvas* c = b.Canvas();
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, 300, 60));
  c->Font()->SetName(u"Arial");
  c->Font()->SetHeight(-11);
  DessinerInfosControle(*c, p, {TypeOptionInfosControle::oicNomEtClasse, TypeOptionInfosControle::oicBornes},
                        taLeftJustify, taAlignTop);
  const TColor gris = ColorToRGB(clGrayText);
  EXPECT_EQ(b.Pixel(0, 0), gris);
  // The drawing leaves its bold underlined style on the canvas font, so whoever draws next on the
  // same canvas must set its own.
  EXPECT_EQ(c->Font()->Style(), (TFontStyles{fsBold, fsUnderline}));
  // Counts the pixels that are not white in rows Y0 to Y1 - 1, leaving out two columns at each
  // side so the frame's vertical edges are not taken for text.
  auto encre = [&](int32_t Y0, int32_t Y1) {
    int n = 0;
    for (int32_t y = Y0; y < Y1; ++y)
      for (int32_t x = 2; x < 298; ++x) n += b.Pixel(x, y) != clWhite;
    return n;
  };
  EXPECT_GT(encre(2, 20), 50);
  // With the text aligned to the top, the lower half stays blank.
  EXPECT_EQ(encre(30, 58), 0);
  // A container with children: its frame only.
  Enfant(p, alNone, 5, 5);
  // The canvas is painted white again, otherwise the text of the first drawing would be counted in
  // the second.
  c->Brush()->SetColor(clWhite);
  c->FillRect(Rect(0, 0, 300, 60));
  DessinerInfosControle(*c, p, {TypeOptionInfosControle::oicNomEtClasse, TypeOptionInfosControle::oicCadreSeulementSiEnfants},
                        taLeftJustify, taAlignBottom);
  // The name is requested too, but the child just added suppresses it: no ink inside, while the
  // corner still shows the frame.
  EXPECT_EQ(encre(2, 58), 0);
  EXPECT_EQ(b.Pixel(0, 0), gris);
}

} // namespace QuorlinTest::UtilitairesFenetresTest
