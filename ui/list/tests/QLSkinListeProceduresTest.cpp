// The grid's text and background procedures drawn on its picture: the
// sizes they share, the text engine (blank texts, low rectangles, the
// searched words), the editable look, the titles, and what they capture
// instead of drawing on a capturing canvas.
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/list/tests/GrilleEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeProceduresTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

class QLSkinListeProcedures : public TEssaiGrille {
protected:
  void SetUp() override {
    TEssaiGrille::SetUp();
    AjouterColonnes(*FGrille, {60, 60});
    // A paint sizes the picture the procedures draw on.
    FGrille->DessinerGrille();
    Effacer();
  }
  void Effacer() {
    TCanvas& c = *FGrille->BitmapHorsEcran()->Canvas();
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clWhite);
    c.FillRect(Rect(0, 0, 400, 300));
  }
  TColor Pixel(int32_t X, int32_t Y) { return FGrille->BitmapHorsEcran()->Pixel(X, Y); }
  TRect Encre(const TRect& AZone, TColor AFond) {
    TBitmap b(AZone.Width(), AZone.Height());
    for (int32_t y = 0; y < AZone.Height(); ++y)
      for (int32_t x = 0; x < AZone.Width(); ++x)
        b.SetPixelARGB(x, y, FGrille->BitmapHorsEcran()->PixelARGB(AZone.Left + x, AZone.Top + y));
    TRect r = BoiteEncre(b, AFond);
    r.Offset(AZone.Left, AZone.Top);
    return r;
  }
};

TEST_F(QLSkinListeProcedures, TaillesAuDPIEtAuZoom) {
  // At 96 dpi and zoom 1: the 96-dpi values.
  EXPECT_EQ(FGrille->Marge4(), 4);
  EXPECT_EQ(FGrille->TaillePictoBase(), 18);
  EXPECT_EQ(FGrille->TaillePicto(), 16);
  EXPECT_EQ(FGrille->RetraitPicto(2), 2);
  EXPECT_EQ(FGrille->RetraitPicto(7), 0);
  EXPECT_EQ(FGrille->RectPicto(Rect(10, 20, 50, 60), 1), Rect(10, 21, 24, 35));
  FGrille->TailleLignes = 1;
  EXPECT_EQ(FGrille->TaillePictoBase(), 22);
  EXPECT_EQ(FGrille->RetraitPicto(0), 1);
  EXPECT_EQ(FGrille->TaillePicto(), 20);
  FGrille->TailleLignes = 2;
  EXPECT_EQ(FGrille->TaillePicto(), 20);  // never above 22 - 2
}

TEST_F(QLSkinListeProcedures, TexteBlancEtRectangleBas) {
  TRect out;
  FGrille->DessinerTexte(out, Rect(10, 10, 110, 60), u" \t ", {}, 4, taLeftJustify, taAlignTop, {}, 2);
  EXPECT_TRUE(out.IsEmpty());
  EXPECT_TRUE(Encre(Rect(0, 0, 200, 100), clWhite).IsEmpty());
  // Too low for the line and its half margins: one line, centred whatever
  // the alignment asked.
  const TRect bas = Rect(10, 10, 110, 26);
  std::vector<TRect> encres;
  for (const TVerticalAlignment v : {taAlignTop, taAlignBottom, taVerticalCenter}) {
    Effacer();
    FGrille->GetCanvasDessin()->Font()->SetColor(clBlack);
    FGrille->DessinerTexte(out, bas, u"Texte", {}, 4, taLeftJustify, v, {}, 2);
    encres.push_back(Encre(bas, clWhite));
    ASSERT_FALSE(encres.back().IsEmpty());
    EXPECT_GE(encres.back().Left, bas.Left + 4);
  }
  EXPECT_EQ(encres[0], encres[2]);
  EXPECT_EQ(encres[1], encres[2]);
  // A tall rectangle keeps the alignment asked.
  const TRect haut = Rect(10, 10, 110, 90);
  Effacer();
  FGrille->DessinerTexte(out, haut, u"Texte", {}, 4, taLeftJustify, taAlignTop, {}, 2);
  const TRect enHaut = Encre(haut, clWhite);
  Effacer();
  FGrille->DessinerTexte(out, haut, u"Texte", {}, 4, taLeftJustify, taAlignBottom, {}, 2);
  EXPECT_GT(Encre(haut, clWhite).Top, enHaut.Top + 30);
}

// A searched word is marked in light blue, whatever the case and accents
// of the cell; the rest of the text keeps the background.
TEST_F(QLSkinListeProcedures, MotsCherches) {
  FGrille->MotsRecherche = {u"ETE"};
  TCanvas& c = *FGrille->GetCanvasDessin();
  c.Font()->SetColor(clBlack);
  c.Brush()->SetStyle(bsClear);
  TRect out;
  const TRect r = Rect(10, 10, 200, 30);
  FGrille->DessinerTexte(out, r, u"Un été chaud", {}, 0, taLeftJustify, taVerticalCenter, {}, 2);
  auto bleus = [&] {
    int32_t n = 0;
    for (int32_t y = r.Top; y < r.Bottom; ++y)
      for (int32_t x = r.Left; x < r.Right; ++x) n += Pixel(x, y) == TColor(0xE6D8AD);
    return n;
  };
  EXPECT_GT(bleus(), 50);
  // Before the word: the state background.
  EXPECT_EQ(Pixel(out.Left + 1, out.Top + 1), FGrille->CouleurFondEtat({}));
  // Without search, no mark.
  FGrille->MotsRecherche.clear();
  Effacer();
  FGrille->DessinerTexte(out, r, u"Un été chaud", {}, 0, taLeftJustify, taVerticalCenter, {}, 2);
  EXPECT_EQ(bleus(), 0);
}

// A fixed cell that may be edited shows the editable look: a white middle
// between two bands of 4 pixels in the fill colour.
TEST_F(QLSkinListeProcedures, AspectEditableDesCellulesFixes) {
  const TRect r = Rect(0, 0, 80, 30);
  TRect out;
  FGrille->DrawFixedCell(out, r, u"", {TOrvikDrawState::gdFixed}, taLeftJustify, {}, clNone, bsSolid);
  const TColor bande = FGrille->CouleurFondEtat({TOrvikDrawState::gdFixed, TOrvikDrawState::gdNotEditable});
  EXPECT_EQ(Pixel(40, 0), bande);
  EXPECT_EQ(Pixel(40, 3), bande);
  EXPECT_EQ(Pixel(40, 4), GetCouleurFondSaisie(false));
  EXPECT_EQ(Pixel(40, 25), GetCouleurFondSaisie(false));
  EXPECT_EQ(Pixel(40, 26), bande);
  // Not editable: the plain fixed background.
  FGrille->DrawFixedCell(out, r, u"", {TOrvikDrawState::gdFixed, TOrvikDrawState::gdNotEditable}, taLeftJustify, {},
                         clNone, bsSolid);
  EXPECT_EQ(Pixel(40, 15), bande);
  // An editable total on a dark style still writes dark text on its light
  // middle.
  Effacer();
  FGrille->DrawEditableTotalCell(out, Rect(0, 0, 120, 30), u"Somme", {}, taLeftJustify, TypeTotalStyle::tsDarkTotal, {},
                                 clNone);
  EXPECT_EQ(FGrille->GetCanvasDessin()->Font()->Color(), FGrille->CouleurTexteAdaptee({}, clNone));
  TColor fondTotal = clNone, texteTotal = clNone;
  FGrille->CouleursTotal({}, TypeTotalStyle::tsDarkTotal, fondTotal, texteTotal);
  EXPECT_EQ(Pixel(110, 1), fondTotal);
  EXPECT_EQ(Pixel(110, 15), GetCouleurFondSaisie(false));
}

TEST_F(QLSkinListeProcedures, TitresDansLeurCellule) {
  // A left-aligned title (margin -1) starts one pixel left of the
  // inner rectangle; a centred one keeps no inset.
  TRect out;
  FGrille->DrawTitleExt(out, Rect(0, 0, 120, 30), u"Titre", clNone, taLeftJustify, taVerticalCenter, false, clNone,
                        clNone, {fsBold});
  const TRect gauche = Encre(Rect(0, 0, 120, 30), FGrille->CouleurFondTitre());
  EXPECT_LE(gauche.Left, 1);
  // The short title when the long one does not fit.
  FGrille->DrawTitle(out, Rect(0, 0, 30, 30), u"Un titre bien long", u"Court", false, clNone, clNone, clNone, {});
  TCanvasExportCSV* c = FGrille->CreerCanvasExport(TModeExport::meCSV);
  c->PrepareNextCellExportCSV(Rect(0, 0, 30, 30));
  FGrille->DrawTitle(out, Rect(0, 0, 30, 30), u"Un titre bien long", u"Court", false, clNone, clNone, clNone, {});
  EXPECT_EQ(c->GetTexte(), u"Court");
  c->PrepareNextCellExportCSV(Rect(0, 0, 300, 30));
  FGrille->DrawTitle(out, Rect(0, 0, 300, 30), u"Un titre bien long", u"Court", false, clNone, clNone, clNone, {});
  EXPECT_EQ(c->GetTexte(), u"Un titre bien long");
  FGrille->LibererCanvasExport();
}

// On a capturing canvas every procedure records its text with the colours
// it would have used, answers the text's extent, and draws nothing.
TEST_F(QLSkinListeProcedures, CaptureAuLieuDuDessin) {
  const TBytes avant = FGrille->BitmapHorsEcran()->EnregistrerPng();
  TCanvasExportCSV* c = FGrille->CreerCanvasExport(TModeExport::meCalcSize);
  ASSERT_TRUE(FGrille->EstEnExport());
  EXPECT_TRUE(FGrille->EstCalculTaille());
  const TRect r = Rect(10, 40, 110, 60);
  const struct {
    const char* Nom;
    std::function<void(TRect&)> Dessin;
    TColor Texte;
  } cas[] = {
      {"DrawStdCell", [&](TRect& o) { FGrille->DrawStdCell(o, r, u"abc", {}, taLeftJustify, {}, clRed, bsSolid); }, clRed},
      {"DrawFixedCell",
       [&](TRect& o) {
         FGrille->DrawStdCell(o, r, u"abc", {TOrvikDrawState::gdFixed}, taLeftJustify, {}, clBlue, bsSolid);
       },
       clBlue},
      {"DrawStdCumul",
       [&](TRect& o) { FGrille->DrawStdCumul(o, r, u"abc", {}, 1, 3, taLeftJustify, {}, 0); },
       FGrille->CouleurTexteNiveau({}, 1, 3)},
      {"DrawTotalCell",
       [&](TRect& o) {
         FGrille->DrawTotalCell(o, r, u"abc", {}, taLeftJustify, TypeTotalStyle::tsDarkTotal, {}, clNone);
       },
       clWhite},
      {"DrawTitleExt",
       [&](TRect& o) {
         FGrille->DrawTitleExt(o, r, u"abc", clNone, taLeftJustify, taVerticalCenter, true, clRed, clNone, {});
       },
       FGrille->CouleurTexteTitre()},
  };
  for (const auto& k : cas) {
    c->PrepareNextCellExportCSV(r);
    TRect out;
    k.Dessin(out);
    ASSERT_EQ(c->Textes().size(), 1u) << k.Nom;
    EXPECT_EQ(c->Textes()[0].Texte, u"abc") << k.Nom;
    EXPECT_EQ(c->Textes()[0].Police.Color(), k.Texte) << k.Nom;
    EXPECT_EQ(out.Width(), c->TextExtent(u"abc").cx) << k.Nom;
    EXPECT_EQ(out.Top, r.Top) << k.Nom;
  }
  FGrille->LibererCanvasExport();
  EXPECT_FALSE(FGrille->EstEnExport());
  EXPECT_EQ(FGrille->BitmapHorsEcran()->EnregistrerPng(), avant);
}

TEST_F(QLSkinListeProcedures, CelluleDesactiveeEtErreur) {
  FGrille->DrawDeactivatedCell(Rect(0, 0, 40, 20));
  EXPECT_EQ(Pixel(2, 2), FGrille->CouleursEtats()[8]);
  // The dash: 8 pixels for an even width, centred.
  int32_t trait = 0;
  for (int32_t x = 0; x < 40; ++x) trait += Pixel(x, 10) == FGrille->CouleurLignes();
  EXPECT_EQ(trait, 8);
  FGrille->DessinerCelluleErreur(Rect(50, 0, 130, 24), u"message");
  EXPECT_EQ(Pixel(50, 12), GetCouleurRouge(false));
  EXPECT_EQ(Pixel(129, 12), GetCouleurRouge(false));
}

// A grid whose only fixed row is the creation row shows no titles and no
// title line; with a title row they come back.
TEST_F(QLSkinListeProcedures, LigneDeCreationSeuleSansTitres) {
  for (int32_t c = 0; c < 2; ++c) FGrille->Colonnes[c]->TitreLong = u"Titre" + IntToStr(c);
  FGrille->SetFixedCols(1);
  auto titresCaptures = [&] {
    TCanvasExportCSV* capture = FGrille->CreerCanvasExport(TModeExport::meCSV);
    FGrille->DessinerGrille();
    int32_t n = 0;
    for (const auto& t : capture->Textes()) n += t.Texte.starts_with(u"Titre");
    FGrille->LibererCanvasExport();
    return n;
  };
  auto ligneDeTitre = [&] {
    FGrille->DessinerGrille();
    const int32_t y = FGrille->LimiteTitres(FGrille->DrawInfo());
    return y >= 0 && Pixel(20, y) == FGrille->CouleurRepere();
  };
  EXPECT_EQ(titresCaptures(), 2);
  EXPECT_TRUE(ligneDeTitre());
  FGrille->SetOrvikOptions({TOrvikOption::AvecCreation});
  ASSERT_EQ(FGrille->FixedRows(), 1);
  EXPECT_EQ(titresCaptures(), 0);
  EXPECT_FALSE(ligneDeTitre());
  FGrille->SetFixedRows(2);
  EXPECT_EQ(titresCaptures(), 2);
  EXPECT_TRUE(ligneDeTitre());
}

// The width a cell's content needs: its text, its pictures, their spacing
// and one margin; nothing for an empty cell.
TEST_F(QLSkinListeProcedures, LargeurDuContenu) {
  TCanvas& c = *FGrille->GetCanvasDessin();
  TypeInfosCell vide;
  EXPECT_EQ(FGrille->LargeurContenuCellule(vide), 0);
  TypeInfosCell texte;
  texte.CreateStd(u"Bonjour");
  c.Font()->SetStyle({});
  const int32_t t = c.TextWidth(u"Bonjour");
  EXPECT_EQ(FGrille->LargeurContenuCellule(texte), t + FGrille->Marge2() + FGrille->MargeCellule());
  TypeInfosCell avecGlyphe = texte;
  const TypeInfoChar g = TypeInfoChar::CreateBasic(0xF005, clBlack, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rGrand);
  avecGlyphe.AddElementsToCell({TElementInfo::CreateQuorFont(g, taVerticalCenter)}, taLeftJustify);
  EXPECT_EQ(FGrille->LargeurContenuCellule(avecGlyphe),
            t + FGrille->TaillePictoInterieur(int32_t(g.FRatio)) + 2 * FGrille->Marge2() + FGrille->MargeCellule());
}

// The height a text or an HTML fragment needs in a width: never below the
// default row height, more when it wraps.
TEST_F(QLSkinListeProcedures, HauteursMesurees) {
  const int32_t ligne = FGrille->DefaultRowHeight();
  EXPECT_EQ(FGrille->HauteurTexte(200, u"court", {}), ligne);
  const String long_ = u"un texte assez long pour tenir sur plusieurs lignes dans une colonne étroite";
  EXPECT_GT(FGrille->HauteurTexte(80, long_, {}), 2 * FGrille->HauteurTexte(2000, long_, {}) - ligne);
  int32_t h = 0;
  EXPECT_TRUE(FGrille->MesurerHtml(200, u"<b>court</b>", h));
  EXPECT_EQ(h, ligne);
  EXPECT_GT(FGrille->HauteurHtml(80, u"<p>" + long_ + u"</p>"), ligne);
}

// The frame round a cell, its row and its column: rings of the marking
// colour and white, outwards from the cell.
TEST_F(QLSkinListeProcedures, EncadrementDUneZone) {
  TCanvas& c = *FGrille->GetCanvasDessin();
  const TRect cellule = Rect(100, 100, 160, 120);
  FGrille->EncadrerZone(c, cellule);
  const TColor marque = GetCouleurSurlignage();
  const int32_t y = 110;
  // From the cell's left edge outwards: R (cell + 1) white, R + 1 and R + 2
  // marked, R + 3 white.
  EXPECT_EQ(Pixel(cellule.Left - 1, y), clWhite);
  EXPECT_EQ(Pixel(cellule.Left - 2, y), marque);
  EXPECT_EQ(Pixel(cellule.Left - 3, y), marque);
  EXPECT_EQ(Pixel(cellule.Left - 4, y), clWhite);
  // The column strip runs up to the top of the picture.
  EXPECT_EQ(Pixel(cellule.Left - 1, 0), marque);
  EXPECT_EQ(Pixel(cellule.Left - 1, 50), marque);
}

} // namespace QuorlinTest::QLSkinListeProceduresTest
