// The grid's paint and its cell pipeline on the fixture list: what a paint
// leaves out (suspended, a skipped stage), the trace of the paint
// procedures, the HTML debug buttons, a column that fails, split cells,
// empty zeros, centre elements, custom backgrounds, ticks in tall rows and
// titles too narrow for their text.
#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/list/QLSkinListeMetaCellules.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/list/tests/ListeFixture.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListePeintureTest {

using namespace Quorlin;
using namespace QuorlinTest::ListeFixture;

class QLSkinListePeinture : public TEssaiFixture {
protected:
  void TearDown() override {
    TQuorlinListe::DebugProcsPeinture = false;
    OptionsLibrairies.debug = false;
    TEssaiFixture::TearDown();
  }
  TQuorlinListe::TMetaInfosCell& Meta(TListCoord ACell) {
    TQuorlinListe::TMetaInfosCell* m = FGrille->MetaCelluleDeCellule(ACell);
    EXPECT_NE(m, nullptr);
    return m ? *m : FGrille->MetaCelluleTravail();
  }
  TColor Pixel(int32_t X, int32_t Y) { return FGrille->BitmapHorsEcran()->Pixel(X, Y); }
  // A cell description painted on the picture at a rectangle, as the
  // columns paint theirs.
  void Peindre(TypeInfosCell& ACell, const TRect& ARect, TListOrvikDrawState AEtat = {}) {
    ACell.DefaultsProps(ARect, {1, 2});
    FGrille->HintsDessines.clear();
    FGrille->DessinerInfosCell(ACell, AEtat, false);
  }
  // What the same description records on a capturing canvas.
  String Capturer(TypeInfosCell ACell, const TRect& ARect) {
    TCanvasExportCSV* c = FGrille->CreerCanvasExport(TModeExport::meCSV);
    c->PrepareNextCellExportCSV(ARect);
    ACell.DefaultsProps(ARect, {1, 2});
    FGrille->DessinerInfosCell(ACell, {}, false);
    const String texte = c->GetTexte();
    FGrille->LibererCanvasExport();
    return texte;
  }
};

TEST_F(QLSkinListePeinture, PeintureSuspendueEtEtapeSautee) {
  FGrille->DessinerGrille();
  const TBytes peinte = FGrille->BitmapHorsEcran()->EnregistrerPng();
  // Suspended: nothing is drawn, the last picture stays.
  FGrille->PeintureSuspendue = true;
  FGrille->SetTopRow(4);
  FGrille->DessinerGrille();
  EXPECT_EQ(FGrille->BitmapHorsEcran()->EnregistrerPng(), peinte);
  FGrille->PeintureSuspendue = false;
  // Stage 1 skipped: the background alone.
  std::vector<int32_t> etapes;
  FGrille->SurEtapeDessin = [&](TObjet*, int32_t AEtape, bool& AContinuer) {
    etapes.push_back(AEtape);
    AContinuer = AEtape != 1;
  };
  FGrille->DessinerGrille();
  EXPECT_EQ(etapes, (std::vector<int32_t>{1}));
  EXPECT_TRUE(BoiteEncre(*FGrille->BitmapHorsEcran(), FGrille->CouleurFond()).IsEmpty());
  EXPECT_FALSE(FGrille->PeintureEnCours);
}

// The window shows the picture the paint drew, in one copy.
TEST_F(QLSkinListePeinture, LaFenetreMontreLImage) {
  int32_t peintures = 0;
  FGrille->OnPaint = [&](TObjet*) { ++peintures; };
  FForme->Show();
  Application->ProcessMessages();
  EXPECT_GE(peintures, 1);
  const auto ecran = ::QuorlinTest::Capturer(FGrille);
  const TBitmap& image = *FGrille->BitmapHorsEcran();
  ASSERT_EQ(ecran->Width(), FGrille->ClientWidth());
  EXPECT_TRUE(ComparerImages(*ecran, image).Tolere());
  EXPECT_EQ(ComparerImages(*ecran, image).PixelsDifferents, 0);
}

// A sizing veil goes over the window only; the next paint takes it away.
TEST_F(QLSkinListePeinture, DessinTemporaireSurLaFenetreSeulement) {
  FForme->Show();
  Application->ProcessMessages();
  const TBytes image = FGrille->BitmapHorsEcran()->EnregistrerPng();
  FGrille->EtatGrille = 2;
  const TRect colonne = Meta({2, 2}).FCellRect;
  FGrille->DessinerLigneTaille(FGrille->DrawInfo(), 2, colonne.Right + 30);
  EXPECT_TRUE(FGrille->DessinTemporaireAffiche);
  EXPECT_EQ(FGrille->BitmapHorsEcran()->EnregistrerPng(), image);
  auto ecran = ::QuorlinTest::Capturer(FGrille);
  EXPECT_NE(ecran->Pixel(colonne.Right + 10, colonne.Bottom + 1),
            FGrille->BitmapHorsEcran()->Pixel(colonne.Right + 10, colonne.Bottom + 1));
  FGrille->EtatGrille = 0;
  FGrille->Invalidate();
  Application->ProcessMessages();
  ecran = ::QuorlinTest::Capturer(FGrille);
  EXPECT_EQ(ComparerImages(*ecran, *FGrille->BitmapHorsEcran()).PixelsDifferents, 0);
  EXPECT_FALSE(FGrille->DessinTemporaireAffiche);
}

TEST_F(QLSkinListePeinture, TraceDesProceduresDePeinture) {
  TQuorlinListe::DebugProcsPeinture = true;
  FGrille->DessinerGrille();
  // A text of the fixed column: only the fixed procedure is named, and its
  // overlay shows " 1 " on green.
  FGrille->CollecterProcsPeinture({0, 2});
  EXPECT_EQ(FGrille->ProcsPeinture, (std::vector<String>{u"DrawFixedCell"}));
  const TRect r = Meta({0, 3}).FCellRect;
  int32_t verts = 0;
  for (int32_t y = r.Top; y < r.Bottom; ++y)
    for (int32_t x = r.Left; x < r.Right; ++x) verts += Pixel(x, y) == GetCouleurVerte(false);
  EXPECT_GT(verts, 20);
  // A check cell draws its picture through DrawPicCell, itself through
  // DrawStdCell: the outermost name alone.
  FGrille->CollecterProcsPeinture({1, 2});
  EXPECT_EQ(FGrille->ProcsPeinture, (std::vector<String>{u"DrawStdCoche"}));
  // The split cell: each part through its own procedure.
  FGrille->CollecterProcsPeinture({6, 2});
  EXPECT_EQ(FGrille->ProcsPeinture, (std::vector<String>{u"DrawStdCell", u"DrawStdCell"}));
  EXPECT_GE(FGrille->MaxProcs, 2);
  // The switch off: nothing is recorded while painting.
  TQuorlinListe::DebugProcsPeinture = false;
  FGrille->ProcsPeinture.clear();
  FGrille->DessinerGrille();
  EXPECT_TRUE(FGrille->ProcsPeinture.empty());
}

TEST_F(QLSkinListePeinture, BoutonsDebugHtmlRefaitsAChaquePeinture) {
  auto boutons = [&] {
    std::vector<TDrawControl*> r;
    for (TDrawControl* w : FGrille->ControlesDessines(0))
      if (dynamic_cast<THtmlDebugButton*>(w) && w->Nom == u"DebugHtml" && w->GetVisible()) r.push_back(w);
    return r;
  };
  // The HTML column gives documents of its own (the debug buttons show
  // their sources).
  std::vector<std::unique_ptr<THtmlDocument>> documents;
  for (int32_t i = 0; i <= KNombreFiches; ++i) {
    documents.push_back(std::make_unique<THtmlDocument>());
    documents.back()->SetHTMLString(u"<b>Fiche " + IntToStr(i) + u"</b>");
  }
  static_cast<TColonneFixture*>(FGrille->Colonnes[3])->Cellule = [&](uint32_t ANumero, TypeInfosCell& AInfos) {
    AInfos.CreateHtmlCache(documents[ANumero].get());
    return true;
  };
  FGrille->DessinerGrille();
  EXPECT_TRUE(boutons().empty());
  EXPECT_EQ(FGrille->DocumentsHtml().size(), size_t(KNombreFiches - 1));
  OptionsLibrairies.debug = true;
  FGrille->DessinerGrille();
  // One per HTML cell shown (the total row has none), at its document.
  const auto premiers = boutons();
  ASSERT_EQ(premiers.size(), size_t(KNombreFiches - 1));
  EXPECT_EQ(premiers[0]->GetHint(), u"Voir le source HTML de la cellule");
  EXPECT_TRUE(Meta({3, 2}).FCellRect.Contains(premiers[0]->Position));
  // The next paint makes them again, as many.
  FGrille->DessinerGrille();
  EXPECT_EQ(boutons().size(), premiers.size());
  EXPECT_EQ(FGrille->ControlesDessines(0).Count(), premiers.size());
}

// A column that raises while drawing a cell shows the error look there;
// the cells after it are painted.
TEST_F(QLSkinListePeinture, ColonneEnErreur) {
  auto* c = static_cast<TColonneFixture*>(FGrille->Colonnes[5]);
  c->Cellule = [](uint32_t ANumero, TypeInfosCell& AInfos) {
    if (ANumero == 5) return false;
    AInfos.CreateStd(u"ok");
    return true;
  };
  c->Dessin = [](int32_t, int32_t, const TRect&) { throw Exception(u"panne"); };
  FGrille->DessinerGrille();
  const TRect r = Meta({5, 6}).FCellRect;
  EXPECT_EQ(Pixel(r.Left, r.Top + r.Height() / 2), GetCouleurRouge(false));
  EXPECT_EQ(Pixel(r.Right - 1, r.Top + r.Height() / 2), GetCouleurRouge(false));
  // The next cell of the row and the next row are drawn.
  const TRect suivante = Meta({6, 6}).FCellRect;
  EXPECT_FALSE(BoiteEncre(*FGrille->BitmapHorsEcran(), Pixel(suivante.Left + 1, suivante.Bottom - 2)).IsEmpty());
  EXPECT_EQ(Pixel(Meta({5, 7}).FCellRect.Left + 1, Meta({5, 7}).FCellRect.Top + 1), FGrille->FCouleurSelection);
}

// A merged cell takes the width of the columns it covers, and the cells
// it covers lead to it.
TEST_F(QLSkinListePeinture, CellulesFusionnees) {
  FGrille->DessinerGrille();
  const int32_t ligne = FGrille->FixedRows() + int32_t(KFicheFusion) - 1;
  const TRect quatre = Meta({4, ligne - 1}).FCellRect, cinq = Meta({5, ligne - 1}).FCellRect;
  TQuorlinListe::TMetaInfosCell& fusion = Meta({4, ligne});
  EXPECT_EQ(fusion.FCellRect.Left, quatre.Left);
  EXPECT_EQ(fusion.FCellRect.Right, cinq.Right);
  EXPECT_EQ(fusion.FRightCol, 5);
  TListCoord cellule{5, ligne};
  TRect r;
  ASSERT_TRUE(FGrille->CelluleFusionnee(cellule, r));
  EXPECT_EQ(cellule.X, 4);
  EXPECT_EQ(r, fusion.FCellRect);
  EXPECT_EQ(FGrille->MetaCelluleDeCellule({5, ligne}), &fusion);
  // Elsewhere each cell is its own.
  cellule = {5, ligne - 1};
  EXPECT_FALSE(FGrille->CelluleFusionnee(cellule, r));
  TypeFusionCellule bloc;
  EXPECT_TRUE(FGrille->BlocFusionne({5, ligne}, bloc, true));
  EXPECT_EQ(bloc.PremiereColonne, 4);
  EXPECT_EQ(bloc.DerniereColonne, 5);
}

TEST_F(QLSkinListePeinture, DecoupageDesCellules) {
  const struct {
    int32_t Largeur;
    std::vector<TypeInfoSplit> Parts;
    int32_t Nombre;
    std::vector<int32_t> Bords;  // right edge of each part, from 0
  } cas[] = {
      {101, {{String(), 60}, {String(), 40}}, 2, {61, 101}},  // Round(60.6), then the edge
      {99, {{String(), 60}, {String(), 40}}, 2, {59, 99}},
      {100, {{String(), 30}, {String(), 30}}, 2, {30, 60}},  // below 100 %: no stretch
      {100, {}, 3, {33, 66, 100}},                            // no sizes: equal parts
  };
  for (const auto& c : cas) {
    TypeInfosCell cell;
    cell.FDrawCell = TypeDrawCell::dwSplittedCell;
    cell.FSens = TypeSens::sHorizontal;
    cell.FSplittedCells.resize(size_t(c.Nombre));
    cell.FInfosSplit = c.Parts;
    FGrille->DecouperCellule(Rect(0, 0, c.Largeur, 20), cell);
    std::vector<int32_t> bords;
    for (const TypeInfosCell& p : cell.FSplittedCells) bords.push_back(p.FCellRect.Right);
    EXPECT_EQ(bords, c.Bords) << c.Largeur;
    EXPECT_EQ(cell.FSplittedCells[0].FCellRect.Left, 0);
  }
  // A part with a caption takes the caption's width and the margins; the
  // vertical sense splits the height.
  TypeInfosCell cell;
  cell.FDrawCell = TypeDrawCell::dwSplittedCell;
  cell.FSens = TypeSens::sVertical;
  cell.FSplittedCells.resize(2);
  cell.FInfosSplit = {{String(), 50}, {String(), 50}};
  FGrille->DecouperCellule(Rect(10, 10, 50, 51), cell);
  EXPECT_EQ(cell.FSplittedCells[0].FCellRect, Rect(10, 10, 50, 30));
  EXPECT_EQ(cell.FSplittedCells[1].FCellRect, Rect(10, 30, 50, 51));
}

// An empty zero shows nothing and gives no hint; any other zero display,
// or a value, gives its text and its hint.
TEST_F(QLSkinListePeinture, ZeroVideSansTexteNiBulle) {
  const struct {
    TypeAffichageZero Zero;
    double Valeur;
    bool Texte;
  } cas[] = {{TypeAffichageZero::azVide, 0, false},
             {TypeAffichageZero::azTiret, 0, true},
             {TypeAffichageZero::azDefaut, 0, true},
             {TypeAffichageZero::azVide, 5, true}};
  FGrille->DessinerGrille();
  for (const auto& c : cas) {
    TypeInfosCell cell;
    cell.CreateNombre(c.Valeur, 0, c.Zero, false);
    cell.FHint = u"bulle";
    EXPECT_EQ(!Capturer(cell, Rect(0, 0, 80, 20)).empty(), c.Texte) << int(c.Zero) << " " << c.Valeur;
    Peindre(cell, Rect(0, 0, 80, 20));
    EXPECT_EQ(FGrille->HintsDessines.size(), c.Texte ? 1u : 0u) << int(c.Zero) << " " << c.Valeur;
  }
}

TEST_F(QLSkinListePeinture, ElementCentralSansTexteNiBulle) {
  FGrille->DessinerGrille();
  TypeInfosCell cell;
  cell.CreateStd(u"texte", taLeftJustify, u"bulle");
  EXPECT_EQ(Capturer(cell, Rect(0, 0, 120, 22)), u"texte");
  cell.AddElementsToCell({TElementInfo::CreateQuorFont(TypeInfoChar::CreateBasic(C_icon_star, clBlack,
                                                                                 TypeQuorFontState::efsNormal,
                                                                                 TypeQuorFontRatio::rGrand),
                                                       taVerticalCenter)},
                         taCenter);
  EXPECT_EQ(Capturer(cell, Rect(0, 0, 120, 22)), u"");
  Peindre(cell, Rect(0, 0, 120, 22));
  EXPECT_TRUE(FGrille->HintsDessines.empty());
}

// A custom background of 0 (black) counts as none: the state colour shows.
TEST_F(QLSkinListePeinture, FondPersonnaliseNoirCommeAucun) {
  FGrille->DessinerGrille();
  const TListOrvikDrawState alterne{TOrvikDrawState::gdAlternate1};
  for (const auto& [fond, attendu] : std::vector<std::pair<TColor, TColor>>{
           {TColor(0), FGrille->CouleurFondEtat(alterne)}, {clRed, clRed}, {TColor(0x102030), TColor(0x102030)}}) {
    TypeInfosCell cell;
    cell.CreateStd(u"x");
    cell.SetCustomBkgColor(fond);
    Peindre(cell, Rect(0, 0, 60, 20), alterne);
    EXPECT_EQ(Pixel(50, 10), attendu) << fond;
  }
}

// A detail row of a total drawn cell by cell: the columns left of its
// level repeat the group in the shaded look and can no longer be picked
// once painted; the others show the row's own cells.
TEST_F(QLSkinListePeinture, RepetitionsDUneLigneDeDetail) {
  FInterfaceur->Cumul = [](uint32_t ANumero, TypeInfoCumul& ACumul) {
    if (ANumero != 2) return false;
    ACumul = TypeInfoCumul::CreateLevel(true, 3, 3, TypeDessinCumul::dcCellule);
    ACumul.CustomColIndex = -1;
    ACumul.Texte = u"Rep";
    ACumul.OptionsCumul = {TypeOptionCumul::ocSelectionnable};
    return true;
  };
  FGrille->DessinerGrille();
  const int32_t ligne = FGrille->FixedRows() + 1;
  for (const int32_t col : {0, 1}) {
    TQuorlinListe::TMetaInfosCell& m = Meta({col, ligne});
    EXPECT_EQ(m.FInfosCumul.FCelluleCumul, TypeCelluleCumul::ccRepetition) << col;
    EXPECT_FALSE(m.FInfosCumul.OptionsCumul.Contient(TypeOptionCumul::ocSelectionnable)) << col;
    EXPECT_EQ(Pixel(m.FCellRect.Left + 1, m.FCellRect.Bottom - 2), FGrille->CouleurFondRepetition()) << col;
  }
  // Column 2 and after: the row's own cells.
  TCanvasExportCSV* c = FGrille->CreerCanvasExport(TModeExport::meCSV);
  c->PrepareNextCellExportCSV(Meta({4, ligne}).FCellRect);
  FGrille->DessinerMetaCellule(FGrille->DrawInfo(), Meta({4, ligne}));
  EXPECT_EQ(c->GetTexte(), u"E2");
  c->PrepareNextCellExportCSV(Meta({1, ligne}).FCellRect);
  FGrille->DessinerMetaCellule(FGrille->DrawInfo(), Meta({1, ligne}));
  EXPECT_EQ(c->GetTexte(), u"Rep");
  FGrille->LibererCanvasExport();
}

// A glyph drawn from the cache keeps the background it is drawn on: one
// glyph on two backgrounds shows each.
TEST_F(QLSkinListePeinture, GlyphesEnCacheSelonLeFond) {
  FGrille->DessinerGrille();
  FGrille->CacheGlyphes.clear();
  const TypeInfoChar g =
      TypeInfoChar::CreateBasic(C_icon_star, TColor(0x00A5FF), TypeQuorFontState::efsNormal, TypeQuorFontRatio::rGrand);
  for (int32_t passe = 0; passe < 2; ++passe) {
    for (const auto& [fond, y] : std::vector<std::pair<TColor, int32_t>>{{clWhite, 60}, {TColor(0xC0C0C0), 100}}) {
      // The cell's background first, as the pipeline paints it.
      TCanvas& c = *FGrille->GetCanvasDessin();
      c.Brush()->SetStyle(bsSolid);
      c.Brush()->SetColor(fond);
      c.FillRect(Rect(10, y, 40, y + 30));
      TRect out;
      FGrille->DrawQuorFontType(out, Rect(10, y, 40, y + 30), g, {}, taLeftJustify, taAlignTop, fond);
      EXPECT_EQ(Pixel(out.Left, out.Top), fond) << passe;
      EXPECT_EQ(Pixel(out.Right - 1, out.Bottom - 1), fond) << passe;
    }
  }
  EXPECT_EQ(FGrille->CacheGlyphes.size(), 2u);
}

// The tick of a tall row sits in the top band of the pictogram's height.
TEST_F(QLSkinListePeinture, CocheEnHautDesLignesHautes) {
  FGrille->DessinerGrille();
  for (const int32_t hauteur : {20, 40, 60}) {
    const TRect r = FGrille->DrawStdCoche(Rect(10, 100, 54, 100 + hauteur), TypeCocheSelec::csCocheVerteAvecCadre, false);
    EXPECT_GE(r.Top, 100) << hauteur;
    EXPECT_LE(r.Bottom, 100 + std::min(hauteur, FGrille->TaillePicto())) << hauteur;
    EXPECT_EQ(r.Width(), 14) << hauteur;
  }
  EXPECT_EQ(TQuorlinListe::NomImageCoche(TypeCocheSelec::csCocheVideInactiveAvecCadre, false), u"cocheInactiveAvecCadre");
  EXPECT_EQ(TQuorlinListe::NomImageCoche(TypeCocheSelec::csCocheVideInactiveAvecCadre, true),
            u"CocheInactiveAvecCadrePetit");
  EXPECT_EQ(FGrille->ImageCoche(TypeCocheSelec::csPasDeCoche, false), nullptr);
}

// A title that cannot keep twice the line height beside its picture shows
// the picture alone, centred; a wide one shows both.
TEST_F(QLSkinListePeinture, TitreTropEtroitPourSonTexte) {
  FGrille->DessinerGrille();
  const TGraphic* image = FGrille->ImageCoche(TypeCocheSelec::csCocheVerteAvecCadre, false);
  ASSERT_NE(image, nullptr);
  TQuorlinListe::TypeRectsImageTexte r;
  FGrille->DrawPicTitle(r, Rect(0, 0, 40, 30), image, TPicTextPosition::ptpLeftPicCenterTxt, u"Un long titre", u"");
  EXPECT_TRUE(r.RectTexte.IsEmpty());
  EXPECT_LE(std::abs((r.RectImage.Left + r.RectImage.Right) / 2 - 20), 1) << r.RectImage.Left;
  FGrille->DrawPicTitle(r, Rect(0, 0, 200, 30), image, TPicTextPosition::ptpLeftPicCenterTxt, u"Un long titre", u"");
  EXPECT_FALSE(r.RectTexte.IsEmpty());
  EXPECT_LT(r.RectImage.Right, r.RectTexte.Left);
}

} // namespace QuorlinTest::QLSkinListePeintureTest
