#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLCurseurs.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLStdCtrls.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuorlinTest::QLStdCtrlsTest {

using namespace Quorlin;

class TBarreSouris : public TQLScrollBar {
public:
  using TQLScrollBar::TQLScrollBar;
  void Appui(int32_t X) { MouseDown(mbLeft, {ssLeft}, X, 5); }
  void Relache(int32_t X) { MouseUp(mbLeft, {}, X, 5); }
};

class QLStdCtrls : public TEssaiIhm {
protected:
  TForm* Forme() {
    auto* f = Nouveau<TForm>(nullptr);
    f->SetBounds(0, 0, 800, 400);
    return f;
  }
  TQLButton* Bouton(TForm* AForme, int32_t ALeft, const String& ACaption = {}) {
    auto* b = Nouveau<TQLButton>(AForme);
    b->SetLeft(ALeft);
    b->SetParent(AForme);
    b->SetCaption(ACaption);
    b->AjusterTaille();
    return b;
  }
};

// The button takes the size of its caption at its form's DPI: at least 69 x
// 22 (at 96 dpi), else the caption with 15 pixels on each side; the packing
// edge stays where it was.
TEST_F(QLStdCtrls, BoutonALaTailleDeSonTexte) {
  const String large = u"Enregistrer les modifications et fermer la fenêtre";
  struct TCas {
    int32_t Dpi;
    String Texte;
    TLeftRight Alignement;
  };
  for (const TCas& cas : std::vector<TCas>{{96, u"", taRightJustify},
                                           {144, u"", taRightJustify},
                                           {96, large, taRightJustify},
                                           {144, large, taLeftJustify}}) {
    SCOPED_TRACE(cas.Dpi);
    FixerDPI(cas.Dpi);
    TForm* f = Forme();
    ASSERT_EQ(f->CurrentPPI(), cas.Dpi);
    auto* b = Nouveau<TQLButton>(f);
    b->SetBounds(400, 10, 69, 22);
    b->SetParent(f);
    b->SetGroupeAlignement(cas.Alignement);
    b->SetCaption(cas.Texte);
    b->AjusterTaille();
    const TSize texte = GetTailleTexteAuDPI(b->Font(), cas.Texte, cas.Dpi);
    const int32_t attendue =
        cas.Texte.empty() ? ValeurPourDPI(69, cas.Dpi) : texte.cx + 2 * ValeurPourDPI(15, cas.Dpi);
    EXPECT_EQ(b->Width(), attendue);
    EXPECT_EQ(b->Height(), ValeurPourDPI(22, cas.Dpi));
    EXPECT_EQ(b->TailleTexte().cx, b->Width());
    if (cas.Alignement == taRightJustify)
      EXPECT_EQ(b->Left() + b->Width(), 400 + 69);
    else
      EXPECT_EQ(b->Left(), 400);
    EXPECT_EQ(b->Top(), 10);
  }
  FixerDPI(96);
  TForm* f = Forme();
  TQLButton* b = Bouton(f, 100);
  EXPECT_EQ(b->BoundsRect(), Bounds(100, 0, 69, 22));
  // Without its own sizing the caption no longer changes the size.
  b->SetAutoSize(false);
  b->SetCaption(large);
  EXPECT_EQ(b->Width(), 69);
  b->SetAutoSize(true);
  EXPECT_GT(b->Width(), 200);
}

// Painted in the skin's colours, light and dark: the neutral face framed
// in the border colour, the caption inked on the face.
TEST_F(QLStdCtrls, BoutonDessineAuxCouleursDuSkin) {
  const bool sombreAvant = OptionsLibrairies.GestionThemesVCL.ModeSombre;
  for (bool sombre : {false, true}) {
    SCOPED_TRACE(sombre);
    OptionsLibrairies.GestionThemesVCL.ModeSombre = sombre;
    TForm* f = Forme();
    TQLButton* b = Bouton(f, 10, u"Valider");
    f->Show();
    auto image = Capturer(b);
    EXPECT_EQ(image->Pixel(0, 0), ColorToRGB(GetCouleurBordure()));
    EXPECT_EQ(image->Pixel(b->Width() - 1, b->Height() - 1), ColorToRGB(GetCouleurBordure()));
    EXPECT_EQ(image->Pixel(3, b->Height() / 2), ColorToRGB(GetCouleurFondNeutre()));
    int32_t encre = 0;
    for (int32_t x = 2; x < b->Width() - 2; ++x)
      for (int32_t y = 2; y < b->Height() - 2; ++y)
        if (image->Pixel(x, y) != ColorToRGB(GetCouleurFondNeutre())) ++encre;
    EXPECT_GT(encre, 20);
  }
  OptionsLibrairies.GestionThemesVCL.ModeSombre = sombreAvant;
}

// The focused button of a row is framed in the highlight colour, two
// pixels thick; the others keep their border; the frame follows the focus.
TEST_F(QLStdCtrls, BoutonFocaliseEncadreDeLaCouleurDeSurlignage) {
  TForm* f = Forme();
  TQLButton* non = Bouton(f, 10, u"&Non");
  TQLButton* oui = Bouton(f, 100, u"&Oui");
  f->Show();
  const auto cadre = [](TQLButton* B) {
    auto image = Capturer(B);
    return std::vector<TColor>{image->Pixel(0, B->Height() / 2), image->Pixel(1, B->Height() / 2),
                               image->Pixel(B->Width() / 2, B->Height() - 1)};
  };
  const TColor surlignage = ColorToRGB(GetCouleurSurlignage());
  oui->SetFocus();
  EXPECT_EQ(cadre(oui), (std::vector<TColor>{surlignage, surlignage, surlignage}));
  EXPECT_EQ(cadre(non)[0], ColorToRGB(GetCouleurBordure()));
  non->SetFocus();
  EXPECT_EQ(cadre(non)[0], surlignage);
  EXPECT_EQ(cadre(oui)[0], ColorToRGB(GetCouleurBordure()));
}

// Three buttons packed to the right, 6 pixels apart (9 at 144 dpi): a wider
// middle one pushes itself and the left one leftwards, never the right one;
// packed to the left, the mirror.
TEST_F(QLStdCtrls, GroupeDeBoutonsGardeSonBordDeRangement) {
  for (int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    const int32_t ecart = ValeurPourDPI(6, dpi);
    for (TLeftRight cote : {taRightJustify, taLeftJustify}) {
      TForm* f = Forme();
      std::vector<TQLButton*> b;
      for (int32_t i = 0; i < 3; ++i) b.push_back(Bouton(f, 200 + i * 100, u"Ok"));
      for (TQLButton* x : b) x->SetGroupeAlignement(cote);
      // Entering the group packs the buttons against the last one given.
      for (int32_t i = 0; i < 3; ++i) b[size_t(i)]->SetGroupeAlignementIndex(1);
      const TQLButton* fixe = cote == taRightJustify ? b[2] : b[0];
      const TRect avant = fixe->BoundsRect();
      b[1]->SetCaption(u"Une légende bien plus longue que les autres");
      EXPECT_EQ(fixe->BoundsRect(), avant);
      EXPECT_GT(b[1]->Width(), b[0]->Width());
      EXPECT_EQ(b[1]->Left() - (b[0]->Left() + b[0]->Width()), ecart);
      EXPECT_EQ(b[2]->Left() - (b[1]->Left() + b[1]->Width()), ecart);
    }
  }
}

// The group is the siblings with the same number, sorted by Left with equal
// Left in parent order; the packing side is shared; without a parent a
// button has no group and never moves.
TEST_F(QLStdCtrls, GroupeDeFreresDeMemeNumero) {
  TForm* f = Forme();
  TQLButton* a = Bouton(f, 300);
  TQLButton* b = Bouton(f, 100);
  TQLButton* c = Bouton(f, 100);
  TQLButton* autre = Bouton(f, 500);
  for (TQLButton* x : {a, b, c}) x->SetGroupeAlignementIndex(2);
  autre->SetGroupeAlignementIndex(3);
  std::vector<TQLButton*> liste;
  ASSERT_TRUE(a->ListerGroupe(liste, false));
  EXPECT_EQ(liste, (std::vector<TQLButton*>{a, b, c}));
  // Sorted: the packing has moved them, equal Left keeps parent order.
  b->SetLeft(50);
  c->SetLeft(50);
  ASSERT_TRUE(a->ListerGroupe(liste, true));
  EXPECT_EQ(liste, (std::vector<TQLButton*>{b, c, a}));

  a->SetGroupeAlignement(taLeftJustify);
  EXPECT_EQ(b->GroupeAlignement(), taLeftJustify);
  EXPECT_EQ(c->GroupeAlignement(), taLeftJustify);
  EXPECT_EQ(autre->GroupeAlignement(), taRightJustify);

  auto* seul = Nouveau<TQLButton>(f);
  seul->SetBounds(10, 10, 69, 22);
  seul->SetGroupeAlignementIndex(2);
  seul->SetCaption(u"Un bouton sans parent, plus large");
  EXPECT_FALSE(seul->ListerGroupe(liste, true));
  EXPECT_TRUE(liste.empty());
  EXPECT_EQ(seul->Left() + seul->Width(), 10 + 69);
}

// Dragging the thumb begins at the first track and ends at the position;
// a held arrow begins once and ends 250 ms after its last repeat when no end
// of scroll comes; every message still reaches OnScroll.
TEST_F(QLStdCtrls, BarreSignaleDebutEtFinDeDefilement) {
  TForm* f = Forme();
  auto* barre = Nouveau<TQLScrollBar>(f);
  barre->SetParent(f);
  EXPECT_EQ(barre->Width(), 60);
  EXPECT_EQ(barre->Height(), 20);
  std::vector<String> journal;
  barre->OnBeginScroll = [&](TObjet*) { journal.push_back(u"debut"); };
  barre->OnEndScroll = [&](TObjet*) { journal.push_back(u"fin"); };
  int32_t messages = 0;
  barre->OnScroll = [&](TObjet*, TScrollCode, int32_t&) { ++messages; };

  barre->Defiler(scTrack, 10);
  barre->Defiler(scTrack, 20);
  barre->Defiler(scTrack, 30);
  EXPECT_TRUE(barre->DefilementEnCours());
  barre->Defiler(scPosition, 30);
  barre->Defiler(scEndScroll, 30);
  EXPECT_EQ(journal, (std::vector<String>{u"debut", u"fin"}));
  EXPECT_EQ(messages, 5);
  EXPECT_EQ(barre->Position(), 30);

  journal.clear();
  for (int32_t i = 0; i < 4; ++i) {
    barre->Defiler(scLineDown, 0);
    THorlogeIhm::Avancer(200);
  }
  EXPECT_EQ(journal, (std::vector<String>{u"debut"}));
  EXPECT_TRUE(barre->MinuterieEnCours());
  THorlogeIhm::Avancer(50);
  EXPECT_EQ(journal, (std::vector<String>{u"debut", u"fin"}));
  EXPECT_FALSE(barre->MinuterieEnCours());
  EXPECT_FALSE(barre->DefilementEnCours());
  EXPECT_EQ(barre->Position(), 34);
  // An end of scroll that does come ends it at once, the timer stopped.
  journal.clear();
  barre->Defiler(scPageUp, 0);
  barre->Defiler(scPageUp, 0);
  barre->Defiler(scEndScroll, 0);
  EXPECT_EQ(journal, (std::vector<String>{u"debut", u"fin"}));
  THorlogeIhm::Avancer(1000);
  EXPECT_EQ(journal.size(), 2u);
}

// Holding an arrow with the mouse: one beginning for the whole repeat, one
// end at the release, however long the hold.
TEST_F(QLStdCtrls, BarreFlecheMaintenueUnSeulDefilement) {
  TForm* f = Forme();
  auto* barre = Nouveau<TBarreSouris>(f);
  barre->SetParent(f);
  barre->SetBounds(0, 0, 200, 20);
  int32_t debuts = 0;
  int32_t fins = 0;
  barre->OnBeginScroll = [&](TObjet*) { ++debuts; };
  barre->OnEndScroll = [&](TObjet*) { ++fins; };
  barre->Appui(195);
  for (int32_t i = 0; i < 20; ++i) THorlogeIhm::Avancer(100);
  EXPECT_GT(barre->Position(), 20);
  EXPECT_EQ(debuts, 1);
  EXPECT_EQ(fins, 0);
  barre->Relache(195);
  EXPECT_EQ(debuts, 1);
  EXPECT_EQ(fins, 1);
  THorlogeIhm::Avancer(1000);
  EXPECT_EQ(fins, 1);
}

// Painted in the skin's colours, light and dark: the window background on
// the track, the neutral arrows framed like the thumb in the border colour.
TEST_F(QLStdCtrls, BarreDessineeAuxCouleursDuSkin) {
  const bool sombreAvant = OptionsLibrairies.GestionThemesVCL.ModeSombre;
  for (bool sombre : {false, true}) {
    SCOPED_TRACE(sombre);
    OptionsLibrairies.GestionThemesVCL.ModeSombre = sombre;
    TForm* f = Forme();
    auto* barre = Nouveau<TQLScrollBar>(f);
    barre->SetParent(f);
    barre->SetBounds(0, 0, 200, 20);
    barre->SetPageSize(10);
    f->Show();
    auto image = Capturer(barre);
    EXPECT_EQ(image->Pixel(10, 10), ColorToRGB(GetCouleurFondNeutre()));
    EXPECT_EQ(image->Pixel(0, 0), ColorToRGB(GetCouleurBordure()));
    EXPECT_EQ(image->Pixel(25, 10), ColorToRGB(GetCouleurBordure()));
    EXPECT_EQ(image->Pixel(150, 10), ColorToRGB(GetCouleurFondFenetre()));
  }
  OptionsLibrairies.GestionThemesVCL.ModeSombre = sombreAvant;
}

// A change refused beforehand leaves OnChange silent; a position set without
// events reaches neither OnChange nor OnScroll, which are kept for later.
TEST_F(QLStdCtrls, BarreChangementsRefusesEtSansEvenement) {
  TForm* f = Forme();
  auto* barre = Nouveau<TQLScrollBar>(f);
  barre->SetParent(f);
  int32_t changements = 0;
  int32_t defilements = 0;
  bool accepter = false;
  barre->OnChange = [&](TObjet*) { ++changements; };
  barre->OnScroll = [&](TObjet*, TScrollCode, int32_t&) { ++defilements; };
  barre->OnBeforeChange = [&](TObjet*, bool& AAccept) { AAccept = accepter; };
  barre->SetPosition(10);
  EXPECT_EQ(changements, 0);
  accepter = true;
  barre->SetPosition(20);
  EXPECT_EQ(changements, 1);

  barre->SetPositionSansEvenement(40);
  EXPECT_EQ(barre->Position(), 40);
  EXPECT_EQ(changements, 1);
  EXPECT_EQ(defilements, 0);
  barre->Defiler(scLineDown, 0);
  EXPECT_EQ(changements, 2);
  EXPECT_EQ(defilements, 1);

  // A handler that raises while the position is set: the events are put
  // back all the same.
  barre->OnBeforeChange = [](TObjet*, bool&) { throw EInvalidOperation(u"refus"); };
  EXPECT_THROW(barre->SetPositionSansEvenement(60), EInvalidOperation);
  barre->OnBeforeChange = nullptr;
  barre->Defiler(scLineDown, 0);
  EXPECT_EQ(changements, 3);
  EXPECT_EQ(defilements, 2);
}

// The page is applied only where the new maximum allows it: otherwise it
// stays, or falls to 0 when the old page itself exceeded the new maximum;
// the platform's own setter refuses what this one steps around.
TEST_F(QLStdCtrls, BarreParametresSansEnfreindreLaPage) {
  struct TCas {
    int32_t PageAvant;
    int32_t Max;
    int32_t Page;
    int32_t PageAttendue;
  };
  TForm* f = Forme();
  for (const TCas& cas : std::vector<TCas>{
           {10, 50, 20, 20},   // allowed
           {10, 50, 60, 10},   // larger than the new maximum: kept
           {40, 30, 60, 0},    // the old page exceeded the new maximum too
           {40, 30, 25, 25},   // shrinking range and page together
       }) {
    SCOPED_TRACE(cas.Page);
    auto* barre = Nouveau<TQLScrollBar>(f);
    barre->SetParent(f);
    barre->SetParams(0, 0, 100);
    barre->SetPageSize(cas.PageAvant);
    barre->SetParametres(0, cas.Max, 5, cas.Page);
    EXPECT_EQ(barre->Max(), cas.Max);
    EXPECT_EQ(barre->Position(), 5);
    EXPECT_EQ(barre->PageSize(), cas.PageAttendue);
  }
  auto* barre = Nouveau<TQLScrollBar>(f);
  barre->SetPageSize(40);
  EXPECT_THROW(barre->SetParams(0, 0, 30), EInvalidOperation);
  EXPECT_THROW(barre->SetPageSize(200), EInvalidOperation);
}

// The panel edit keeps the input height whatever it is given; its edit
// rectangle is one line of its font, centred, 3 pixels in from each side;
// painted, a frame in the input border colour around the input background,
// its text greyed when it is disabled.
TEST_F(QLStdCtrls, PanneauSaisieHauteurRectangleEtDessin) {
  for (int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    TForm* f = Forme();
    auto* p = Nouveau<TQLPanelEdit>(f);
    p->SetParent(f);
    for (int32_t h : {5, 20, 64}) {
      p->SetBounds(10, 10, 120, h);
      EXPECT_EQ(p->Height(), ValeurPourDPI(20, dpi));
    }
    p->SetHeight(100);
    EXPECT_EQ(p->Height(), ValeurPourDPI(20, dpi));
    EXPECT_EQ(p->Width(), 120);

    TBitmap mesure(1, 1);
    mesure.Canvas()->SetFont(*p->Font());
    const int32_t h = mesure.Canvas()->TextHeight(u"0");
    const int32_t haut = (p->ClientHeight() - h) / 2;
    EXPECT_EQ(p->GetRectangleEdition(0), Rect(3, haut, 117, haut + h));
    EXPECT_EQ(p->GetRectangleEdition(2), p->GetRectangleEdition(0));
    EXPECT_TRUE(p->Font()->Style().Contient(fsBold));
  }
  FixerDPI(96);
  TForm* f = Forme();
  auto* p = Nouveau<TQLPanelEdit>(f);
  p->SetBounds(0, 0, 80, 20);
  p->SetParent(f);
  f->Show();
  p->SetCaption(u"8295");
  for (bool actif : {true, false}) {
    SCOPED_TRACE(actif);
    p->SetEnabled(actif);
    auto image = Capturer(p);
    EXPECT_EQ(image->Pixel(0, 0), ColorToRGB(GetCouleurBordureSaisie()));
    EXPECT_EQ(image->Pixel(79, 19), ColorToRGB(GetCouleurBordureSaisie()));
    EXPECT_EQ(image->Pixel(40, 1), ColorToRGB(GetCouleurFondSaisie(!actif)));
    // Its text in the text's colour, greyed as other fields' when disabled
    // (the darkest of its pixels: the strokes' cores).
    TColor plusSombre = clWhite;
    const auto somme = [](TColor C) { return (C & 0xFF) + ((C >> 8) & 0xFF) + ((C >> 16) & 0xFF); };
    for (int32_t y = 2; y < 18; ++y)
      for (int32_t x = 2; x < 78; ++x)
        if (somme(image->Pixel(x, y)) < somme(plusSombre)) plusSombre = image->Pixel(x, y);
    EXPECT_EQ(plusSombre, ColorToRGB(actif ? clWindowText : clGrayText));
  }
}

// The table's numbers and names; the program holds none of the pictures,
// so every number stays on the default cursor and nothing is reported.
TEST_F(QLStdCtrls, CurseursDeLApplication) {
  struct TCas {
    TCursor Numero;
    const char16_t* Nom;
  };
  for (const TCas& cas : std::vector<TCas>{{0, u""},
                                           {1, u"CurseurDoubleClic"},
                                           {25, u"CurseurClic"},
                                           {30, u"CurseurCtrl+Clic"},
                                           {42, u"CurseurSuppression"},
                                           {43, u""}})
    EXPECT_EQ(String(NomRessourceCurseurQL(cas.Numero)), String(cas.Nom));
  EXPECT_EQ(ChargerCurseursQL(), 0);
  for (TCursor n : {crPremierCurseurQL, TCursor(25), crDernierCurseurQL})
    EXPECT_EQ(Screen->Cursors(n), Screen->Cursors(crDefault));
}

} // namespace QuorlinTest::QLStdCtrlsTest
