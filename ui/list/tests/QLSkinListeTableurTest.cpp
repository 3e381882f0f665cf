// The outer list's spreadsheet mode: its options kept and given back, its
// window opened and closed with it, the row numbers and column letters and
// their clicks, drags and hover, the statistics handed at the right time,
// the highlight's stages, and the grid's statistics source; the screen of
// the mode with a selected range.
#include "ui/list/tests/ListeVillesEssai.h"

#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/list/I_GenerationStatistiquesListe.h"
#include "ui/list/I_VisualisateurTableAffXi.h"
#include "ui/list/QLSkinListeStatistiques.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeTableurTest {

using namespace Quorlin;
using namespace QuorlinTest::ListeVillesEssai;

// An engine that only counts its generations and the cells they got.
class TMoteurEnregistreur : public TImplemente<TObjetInterfacable, IMoteurStatistiquesListe> {
public:
  // Tests take this count before a gesture and compare it after, so it is never reset here.
  int32_t Generations = 0;
  std::vector<TPoint> DernieresCellules;
  void Generer(TGenStatsObject& AStats) override {
    ++Generations;
    DernieresCellules.clear();
    // The list is rebuilt at each generation, so it holds the cells of the latest one alone, in
    // the order the engine received them.
    for (const TypeInfosCell& c : AStats.FCellules) DernieresCellules.push_back(c.FCellPos);
  }
  bool CalculerFonctionsStats(const TXiStatsData&, TypeDrawCell, int32_t, int32_t, TFuncResult&) override {
    return false;
  }
};

// A statistics window that writes down what the list tells it.
class TFicheEssai : public TImplemente<TForm, IFicheStats> {
public:
  // The log belongs to whoever creates the window and is held by reference. What the window was
  // told stays readable after it is freed, and the creator has to outlive it.
  TFicheEssai(TComponent* AOwner, std::vector<std::string>& AAppels) : TImplemente(AOwner), FAppels(AAppels) {}
  void Actualiser() override { FAppels.push_back("Actualiser"); }
  void Vider() override { FAppels.push_back("Vider"); }
  void Notifier() override { FAppels.push_back("Notifier"); }
  bool AvecDonnees() override { return false; }
  TCustomForm* GetFiche() override { return this; }

private:
  std::vector<std::string>& FAppels;
};

// Stands in for the maker of statistics windows. It keeps the log shared by the windows it creates
// and a weak pointer to the latest, so a test can both read the calls and see the window die.
class TInstanciateurEssai : public TImplemente<TObjetInterfacable, IInstanciateurStatistiquesListe> {
public:
  std::vector<std::string> Appels;
  // Weak on purpose: it keeps nothing alive and turns null when the window is destroyed, which is
  // how tests check the freeing.
  TPointeurFaible<TFicheEssai> Derniere;
  TRef<IFicheStats> CreerFicheStats(TControl* AControl, const TRef<IDataSourceListe>& ASource) override {
    EXPECT_NE(ASource.Get(), nullptr);
    // The owner is the form holding the list, not the list itself, so the window can outlive a
    // list that is freed first.
    auto* f = Nouveau<TFicheEssai>(AControl->FormeParente(), Appels);
    Derniere = f;
    return TRef<IFicheStats>(f);
  }
};

// Runs the list of cities with a recording engine and a recording window maker, so a test can tell
// a selection that was counted (Generations grows) from one merely announced to the window.
class QLSkinListeTableur : public TEssaiVilles {
protected:
  void SetUp() override {
    TEssaiVilles::SetUp();
    // The list reaches the engine and the maker through the two interface variables; the typed
    // references are kept beside them so tests can read the counters and logs.
    FMoteur = Nouveau<TMoteurEnregistreur>();
    MoteurStatistiquesListe = TRef<IMoteurStatistiquesListe>(FMoteur.Get());
    FInstanciateur = Nouveau<TInstanciateurEssai>();
    InstanciateurStatistiquesListe = TRef<IInstanciateurStatistiquesListe>(FInstanciateur.Get());
  }
  void TearDown() override {
    // The window is closed while the list and the log it writes to still exist. Its freeing waits
    // for pending messages, so these are run before the engine and the maker are let go.
    if (FListe) FListe->FermerFenetreStatistiques();
    Application->ProcessMessages();
    MoteurStatistiquesListe = nullptr;
    InstanciateurStatistiquesListe = nullptr;
    // A test that frees the list itself leaves FListe null; the cities' own teardown is then
    // skipped and the one of the underlying fixture runs directly.
    if (FListe)
      TEssaiVilles::TearDown();
    else
      ListeExterneEssai::TEssaiListe::TearDown();
  }
  // A point of the list in the row numbers (ARow) or the letters (ACol).
  TPoint PointNumero(int32_t ARow) {
    // CellRect answers in the grid's coordinates, so the grid's Top is added to get a point of the
    // list. Halfway across the grid's Left falls in the strip of numbers, which is there only
    // while the mode is on.
    const TRect r = FGrille->CellRect(0, ARow);
    return {FGrille->Left() / 2, FGrille->Top() + (r.Top + r.Bottom) / 2};
  }
  TPoint PointLettre(int32_t ACol) {
    // Any row would give the column's horizontal extent; the height comes from the strip above the
    // grid, half of its Top.
    const TRect r = FGrille->CellRect(ACol, 0);
    return {FGrille->Left() + (r.Left + r.Right) / 2, FGrille->Top() / 2};
  }
  std::vector<TListCoord> CellulesLigne(int32_t ARow) {
    std::vector<TListCoord> c;
    // Left to right, the order in which the selection lists the cells of a row; the comparison
    // depends on it.
    for (int32_t col = 0; col < FGrille->ColCount(); ++col) c.push_back({col, ARow});
    return c;
  }
  TRef<TMoteurEnregistreur> FMoteur;
  TRef<TInstanciateurEssai> FInstanciateur;
};

TEST_F(QLSkinListeTableur, LeModeRendExactementLesOptionsEtSuitSaFenetre) {
  // The starting options contradict the mode: selection is forbidden and neither range nor cell
  // selection is set. The mode thus has to both add and remove options, and leaving it has to undo
  // both.
  const TListOptions options{TListOption::goFixedVertLine, TListOption::goVertLine, TListOption::goColSizing};
  const TOrvikOptions orvik{TOrvikOption::SansSelection, TOrvikOption::AvecDragDrop};
  FListe->SetOptions(options);
  FListe->SetOrvikOptions(orvik);

  FListe->OuvrirModeTableur();
  ASSERT_TRUE(FListe->ModeTableur);
  EXPECT_EQ(FListe->Options(), (TListOptions{TListOption::goFixedVertLine, TListOption::goVertLine,
                                             TListOption::goColSizing, TListOption::goRangeSelect,
                                             TListOption::goCellSelect}));
  // SansSelection is dropped while the mode lasts, the two selection options come in, and
  // AvecDragDrop, which the mode has no quarrel with, stays.
  EXPECT_EQ(FListe->OrvikOptions(), (TOrvikOptions{TOrvikOption::AvecDragDrop, TOrvikOption::AvecMultiSelec,
                                                   TOrvikOption::AvecSelectionFixedCol}));
  // The window: owned by the list's form, shown right of the list.
  TFicheEssai* fiche = FInstanciateur->Derniere.Get();
  ASSERT_NE(fiche, nullptr);
  EXPECT_EQ(fiche->Owner(), FForme);
  EXPECT_TRUE(fiche->Visible());
  EXPECT_NE(FListe->SourceStatistiques(), nullptr);
  // The row numbers and letters push the grid right and down.
  EXPECT_GT(FGrille->Left(), 1);
  // 1 is the grid's place without the strips, to which Left returns once the mode is left.
  EXPECT_GT(FGrille->Top(), 1);

  // Not left while the window is open.
  FListe->QuitterModeTableur();
  EXPECT_TRUE(FListe->ModeTableur);

  // Closing the window leaves the mode and frees the window later.
  fiche->Close();
  // The mode ends within Close itself, before any message is run; the window still exists at this
  // point.
  EXPECT_FALSE(FListe->ModeTableur);
  EXPECT_EQ(FListe->SourceStatistiques(), nullptr);
  EXPECT_EQ(FListe->Options(), options);
  EXPECT_EQ(FListe->OrvikOptions(), orvik);
  EXPECT_EQ(FGrille->Left(), 1);
  Application->ProcessMessages();
  EXPECT_FALSE(FInstanciateur->Derniere);
}

TEST_F(QLSkinListeTableur, DesLignesChangeesVidentLesStatistiques) {
  FListe->OuvrirModeTableur();
  FGrille->SelectionnerCellule({0, 2});
  // The statistics source also implements IDataAccess, through which the cells it holds can be
  // read. The cast takes no reference, so the pointer is good only as long as the source lives.
  IDataAccess* acces = dynamic_cast<IDataAccess*>(FListe->SourceStatistiques());
  ASSERT_NE(acces, nullptr);
  EXPECT_EQ(acces->GetCellules()->size(), size_t(1));
  // Forgets what opening and selecting logged, so the comparison below sees the effect of the
  // change alone: one Vider and no Actualiser.
  FInstanciateur->Appels.clear();
  ASSERT_TRUE(FInterfaceur->SurModification);
  FInterfaceur->SurModification({2}, cModificationModification);
  EXPECT_EQ(FInstanciateur->Appels, (std::vector<std::string>{"Vider"}));
  EXPECT_TRUE(acces->GetCellules()->empty());
}

TEST_F(QLSkinListeTableur, LaFenetreQuiSurvitALaListeNeLaTouchePlus) {
  FListe->OuvrirModeTableur();
  // This reference keeps the source alive after the list is gone, the very case tested: it must
  // notice that its list no longer exists.
  TRef<IDataSourceListe> source = FListe->SourceStatistiques();
  ASSERT_TRUE(source);
  // Column 1 gives the letter B; the grid row is used unchanged as the number, since the title
  // occupies row 0.
  EXPECT_EQ(source->GetNomCellule({1, 3}), u"B3");
  // The list goes first (its form, and so the window, later).
  FListe->Free();
  // Tells TearDown that the list is already freed.
  FListe = nullptr;
  // Without its list the source gives neutral answers: an empty name, false, and for a selection
  // request simply a return.
  EXPECT_EQ(source->GetNomCellule({1, 3}), u"");
  EXPECT_FALSE(source->ChargerValeursColonne(nullptr));
  source->SelectionnerCellules({{1, 3}});
  Application->ProcessMessages();
  EXPECT_FALSE(FInstanciateur->Derniere);
}

TEST_F(QLSkinListeTableur, LettresDeColonnesEtLargeurDesNumeros) {
  // Letters count without a zero: 26 single letters (0 to 25), then 26 x 26 = 676 pairs (26 to
  // 701). So 26 starts again at AA and 701 is the last pair, ZZ.
  const std::pair<int32_t, const char16_t*> cas[] = {{0, u"A"}, {1, u"B"}, {25, u"Z"}, {26, u"AA"}, {27, u"AB"},
                                                     {51, u"AZ"}, {52, u"BA"}, {701, u"ZZ"}};
  for (const auto& [col, lettres] : cas) EXPECT_EQ(TQuorlinListe::LettresColonne(col), lettres) << col;

  // EntrerModeTableur is paired with QuitterModeTableur, whereas a mode opened with
  // OuvrirModeTableur ends by closing its window: quitting has no effect while that window is
  // open.
  FListe->EntrerModeTableur();
  // The strip's width is worked out when the controls are arranged, so the layout is run after
  // each new row count; the grid's Left then measures the strip.
  auto gauche = [&](int32_t ALignes) {
    FListe->SetRowCount(ALignes);
    FListe->ArrangerControles();
    return FGrille->Left();
  };
  // The strip is the same for 98 and 99 rows and widens at 100, where the count gains a third
  // digit.
  const int32_t a98 = gauche(98), a99 = gauche(99), a100 = gauche(100);
  EXPECT_EQ(a98, a99);
  EXPECT_GT(a100, a99);
  FListe->QuitterModeTableur();
}

TEST_F(QLSkinListeTableur, ClicsSurLesNumerosEtLesLettres) {
  FListe->OuvrirModeTableur();
  Application->ProcessMessages();
  int32_t appuis = 0, deplacements = 0;
  FListe->OnMouseDown = [&](TObjet*, TMouseButton, TShiftState, int32_t, int32_t) { ++appuis; };
  FListe->OnMouseMove = [&](TObjet*, TShiftState, int32_t, int32_t) { ++deplacements; };
  // Ctrl on a row number twice: its row in, then out.
  Cliquer(FListe, PointNumero(2), mbLeft, TGenreClic::Appui, {ssCtrl});
  Cliquer(FListe, PointNumero(2), mbLeft, TGenreClic::Relache, {ssCtrl});
  // The row comes in as a whole, one cell per column: {0, 2} and {1, 2}.
  EXPECT_EQ(FGrille->CellulesSelectionnees, CellulesLigne(2));
  EXPECT_EQ(FListe->AncreEnTete(), (TListCoord{0, 2}));
  Cliquer(FListe, PointNumero(2), mbLeft, TGenreClic::Appui, {ssCtrl});
  Cliquer(FListe, PointNumero(2), mbLeft, TGenreClic::Relache, {ssCtrl});
  EXPECT_TRUE(FGrille->CellulesSelectionnees.empty());
  // Each press told once; a move over the headers is theirs.
  EXPECT_EQ(appuis, 2);
  Deplacer(FListe, PointNumero(3));
  EXPECT_EQ(deplacements, 0);

  // Shift on a letter with no column selected: that column alone.
  Cliquer(FListe, PointLettre(1), mbLeft, TGenreClic::Appui, {ssShift});
  Cliquer(FListe, PointLettre(1), mbLeft, TGenreClic::Relache, {ssShift});
  EXPECT_TRUE(FGrille->Colonnes[1]->Selected);
  EXPECT_FALSE(FGrille->Colonnes[0]->Selected);
  // One cell per city: the title row is not part of a column's selection, which is why the first
  // cell counted below is in row 1.
  EXPECT_EQ(FGrille->CellulesSelectionnees.size(), size_t(KNombreVilles));
  // Each click handed its cells to the statistics.
  EXPECT_EQ(FMoteur->DernieresCellules.size(), size_t(KNombreVilles));
  EXPECT_EQ(FMoteur->DernieresCellules.front(), (TPoint{1, 1}));
  EXPECT_EQ(FInstanciateur->Appels.back(), "Actualiser");

  // The corner: everything.
  Cliquer(FListe, {2, 2}, mbLeft);
  Cliquer(FListe, {2, 2}, mbLeft, TGenreClic::Relache);
  // The two columns of every city, again without the titles.
  EXPECT_EQ(FGrille->CellulesSelectionnees.size(), size_t(2 * KNombreVilles));
}

TEST_F(QLSkinListeTableur, UnGlisserDesNumerosCompteUneFoisAuRelachement) {
  FListe->OuvrirModeTableur();
  Application->ProcessMessages();
  Cliquer(FListe, PointNumero(1), mbLeft);
  // The press without a release may count by itself, so the reference is taken after it and covers
  // the drag alone.
  const int32_t apresAppui = FMoteur->Generations;
  FInstanciateur->Appels.clear();
  // ssLeft marks the button as still held; without it these moves would be plain hovering.
  for (int32_t r = 2; r <= 4; ++r) Deplacer(FListe, PointNumero(r), {ssLeft});
  // Every crossed row reset the window, none counted.
  EXPECT_EQ(FMoteur->Generations, apresAppui);
  EXPECT_EQ(FInstanciateur->Appels.back(), "Notifier");
  // Rows 1 to 4 over two columns, so 8 cells: the selection follows the drag at once, only the
  // counting waits.
  EXPECT_EQ(FGrille->CellulesSelectionnees.size(), size_t(2 * 4));
  Cliquer(FListe, PointNumero(4), mbLeft, TGenreClic::Relache);
  EXPECT_EQ(FMoteur->Generations, apresAppui + 1);
  EXPECT_EQ(FMoteur->DernieresCellules.size(), size_t(8));
  EXPECT_EQ(FInstanciateur->Appels.back(), "Actualiser");
  // 0 is the state with no selection under way; the release has to restore it.
  EXPECT_EQ(FGrille->EtatGrille, 0);
}

TEST_F(QLSkinListeTableur, LeCoinTeinteToutesLesDonneesUneLettreSaColonne) {
  FListe->EntrerModeTableur();
  // All pending painting is done before the reference picture, so that a pixel that differs later
  // can only come from the highlight.
  FForme->Repaint();
  Application->ProcessMessages();
  auto avant = Capturer(FGrille);
  auto point = [&](int32_t ACol, int32_t ARow) {
    const TRect r = FGrille->CellRect(ACol, ARow);
    // Three pixels from the right edge the background shows beside the text, so a single pixel is
    // enough to tell a tinted cell.
    return TPoint{r.Right - 3, (r.Top + r.Bottom) / 2};
  };
  auto teinte = [&](const TBitmap& AImage, int32_t ACol, int32_t ARow) {
    const TPoint p = point(ACol, ARow);
    return AImage.Pixel(p.X, p.Y) != avant->Pixel(p.X, p.Y);
  };
  Deplacer(FListe, {2, 2});
  // The corner is reported as {-2, -2}, which no real cell can be; a letter is reported as its
  // column with row 0.
  EXPECT_EQ(FListe->EnTeteSurvole(), (TListCoord{-2, -2}));
  auto coin = Capturer(FGrille);
  EXPECT_TRUE(teinte(*coin, 0, 1));
  // With the title in row 0, row KNombreVilles is the last city, so the first and last cells of
  // the data are both checked.
  EXPECT_TRUE(teinte(*coin, 1, KNombreVilles));
  EXPECT_FALSE(teinte(*coin, 0, 0));

  Deplacer(FListe, PointLettre(1));
  EXPECT_EQ(FListe->EnTeteSurvole(), (TListCoord{1, 0}));
  auto lettre = Capturer(FGrille);
  EXPECT_TRUE(teinte(*lettre, 1, 3));
  // Column 0 was tinted from the corner just before: moving to a letter has to erase the old
  // highlight as well as draw the new one.
  EXPECT_FALSE(teinte(*lettre, 0, 3));
  FListe->QuitterModeTableur();
}

TEST_F(QLSkinListeTableur, ToucheRelacheeFinitLaSelectionAuClavier) {
  FListe->EntrerModeTableur();
  FGrille->SelectionnerCellule({0, 1});
  const int32_t avant = FMoteur->Generations;
  // Shift and the arrows extend the block; the release counts it.
  FGrille->EtatGrille = 5;
  // The state of a keyboard selection, 5, was set by hand above, so only the release is played. It
  // counts once and puts the state back to 0, which is why the second release finds nothing to
  // count.
  uint16_t touche = VK_DOWN;
  FGrille->KeyUp(touche, {ssShift});
  EXPECT_EQ(FMoteur->Generations, avant + 1);
  EXPECT_EQ(FGrille->EtatGrille, 0);
  // Without a selection under way a release counts nothing.
  FGrille->KeyUp(touche, {});
  EXPECT_EQ(FMoteur->Generations, avant + 1);
  FListe->QuitterModeTableur();
}

TEST_F(QLSkinListeTableur, LeSurlignageDemandeSonRectangleParEtape) {
  std::vector<TypeSelectRectDrawing> etapes;
  bool vider = false;
  // The rectangle is passed by reference: the handler can shrink it, and emptying it cancels the
  // highlight. vider is captured by reference too, so one handler serves both halves of the test.
  FListe->OnSelectCustomRect = [&](TQLCustomSkinListe*, int32_t, int32_t, TypeCellSelectKind,
                                   TypeSelectRectDrawing AEtape, TRect& ARect) {
    etapes.push_back(AEtape);
    if (vider) ARect = TRect();
  };
  const TRect r = FGrille->CellRect(0, 2);
  FGrille->SuivreSurvol({}, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, 0);
  ASSERT_FALSE(etapes.empty());
  EXPECT_EQ(etapes.front(), TypeSelectRectDrawing::srdCellOverlay);
  // Bit 4 of EtatSurvol says the row highlight is drawn; it is tested as a bit because other kinds
  // of hover can be set beside it.
  EXPECT_TRUE(FGrille->EtatSurvol & 4);
  vider = true;
  FGrille->MasquerSurvol();
  // The hover is hidden and forgotten before the next move, so that bit 4 cannot be a leftover of
  // the first highlight.
  FGrille->ReinitialiserSurvol();
  FGrille->SuivreSurvol({}, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2 + 20, 0);
  EXPECT_FALSE(FGrille->EtatSurvol & 4);
}

TEST_F(QLSkinListeTableur, LaSourceRepondDeLaGrille) {
  FListe->EntrerModeTableur();
  TRef<IDataSourceListe> source = FListe->SourceStatistiques();
  ASSERT_TRUE(source);
  EXPECT_EQ(source->GetNomCellule({0, 1}), u"A1");
  std::vector<TAbstractInfoColonneBase*> colonnes;
  String tri1 = u"x", tri2 = u"x";
  source->GetColonnes(colonnes, tri1, tri2);
  ASSERT_EQ(colonnes.size(), size_t(2));
  EXPECT_EQ(colonnes[1]->Nom, u"Code");
  // The source hands out the grid's own column objects, so pointers can be compared, and flags set
  // through the source show on them.
  EXPECT_EQ(source->GetColonne(1), colonnes[1]);
  // The grid has two columns, 0 and 1; an index past the end throws instead of returning null.
  EXPECT_THROW(source->GetColonne(2), EListError);
  const std::vector<String> niveaux = source->GetNomsNiveaux();
  ASSERT_EQ(niveaux.size(), size_t(9));
  EXPECT_EQ(niveaux.front(), u"Niveau 1");
  EXPECT_EQ(niveaux.back(), u"Niveau 9");

  // A whole column, once: its cells and their kind.
  ASSERT_TRUE(source->ChargerValeursColonne(colonnes[0]));
  // The values are indexed by grid row, with an entry for the title at 0, hence one more than the
  // cities; entry 2 is the cell of row 2.
  ASSERT_EQ(colonnes[0]->FStatInfosCell->size(), size_t(KNombreVilles + 1));
  EXPECT_EQ((*colonnes[0]->FStatInfosCell)[2].ToString(TypeInfoCellExport::iceStat), u"Lyon");
  EXPECT_EQ(colonnes[0]->FStatTypeCell, TypeDrawCell::dwTexte);
  // A column that does not belong to this grid is refused, even though it is a valid object.
  TColonneEssai etrangere(u"Autre", 10);
  EXPECT_FALSE(source->ChargerValeursColonne(&etrangere));

  // Cells shown from a figure become the selection, the statistics stay.
  const int32_t avant = FMoteur->Generations;
  source->SelectionnerCellules({{1, 4}, {0, 5}});
  // The cells keep the order in which they were given; they are not sorted by row or column.
  EXPECT_EQ(FGrille->CellulesSelectionnees, (std::vector<TListCoord>{{1, 4}, {0, 5}}));
  // The selection comes from a figure of the statistics; counting it would replace the very data
  // the figure shows.
  EXPECT_EQ(FMoteur->Generations, avant);
  // The caption column highlighted, the value column selected alone.
  source->SurlignerColonnes(colonnes[1], colonnes[0]);
  // The first argument is the value column and the second the caption column, so column 1 is
  // selected and column 0 highlighted.
  EXPECT_TRUE(colonnes[0]->Highlighted);
  EXPECT_FALSE(colonnes[1]->Highlighted);
  EXPECT_TRUE(colonnes[1]->Selected);
  EXPECT_EQ(FMoteur->Generations, avant);
  FListe->QuitterModeTableur();
}

TEST_F(QLSkinListeTableur, EcranDuModeAvecUnePlage) {
  // Without the icon font, as the grid's own screens are taken: loading it
  // would change theirs.
  FListe->EntrerModeTableur();
  // Two opposite corners: columns 0 to 1 by rows 2 to 4, six cells.
  FGrille->SelectionnerBloc({0, 2}, {1, 4});
  FForme->Repaint();
  Application->ProcessMessages();
  auto image = Capturer(FListe);
  // The picture is of the list, not of the grid alone, so the numbers and letters around the grid
  // are compared too.
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "EcranListeTableur_plage.png"));
  FListe->QuitterModeTableur();
}

// The record viewer of the bar's button: a form that writes down the
// records it is shown.
class TVisuEssai : public TImplemente<TForm, IFicheVisuTableAff> {
public:
  TVisuEssai(TComponent* AOwner, std::vector<uint32_t>& AArticles) : TImplemente(AOwner), FArticles(AArticles) {}
  TCustomForm* GetFiche() override { return this; }
  void SelectionnerArticle(uint32_t ANumero) override { FArticles.push_back(ANumero); }

private:
  std::vector<uint32_t>& FArticles;
};

// Makes the test's viewer and keeps what the list handed over: the position asked for and the
// handler through which a viewer talks back to the list.
class TInstanciateurVisuEssai : public TImplemente<TObjetInterfacable, IInstanciateurVisuTableAff> {
public:
  std::vector<uint32_t> Articles;
  TPoint Position;
  TRef<IHandlerEventFicheVisuTableAff> Handler;
  void CreerFiche(TRef<IFicheVisuTableAff>& AFiche, TQLCustomSkinListe* AListe, TPoint APosition,
                  const TRef<IInterface>&, const TRef<IHandlerEventFicheVisuTableAff>& AHandler, TQLSkinData*,
                  bool) override {
    Position = APosition;
    Handler = AHandler;
    // Owned by the list's form like the statistics window; the records it is shown are logged
    // here, where they can be read after it closes.
    AFiche = TRef<IFicheVisuTableAff>(Nouveau<TVisuEssai>(AListe->FormeParente(), Articles));
  }
};

TEST_F(QLSkinListeTableur, LeVisualisateurSuitLaSelection) {
  // This reference keeps the maker readable to the end of the test, whatever becomes of the shared
  // variable.
  TRef<TInstanciateurVisuEssai> fabrique(Nouveau<TInstanciateurVisuEssai>());
  InstanciateurVisuTableAff = TRef<IInstanciateurVisuTableAff>(fabrique.Get());
  FListe->BasculerFenetreVisualisation();
  // Only the height is fixed: the viewer opens level with the top of the list.
  EXPECT_EQ(fabrique->Position.Y, FListe->ClientToScreen({0, 0}).Y);
  auto cliquer = [&](int32_t ARow) {
    const TRect r = FGrille->CellRect(0, ARow);
    const TPoint p{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    Cliquer(FGrille, p, mbLeft);
    Cliquer(FGrille, p, mbLeft, TGenreClic::Relache);
  };
  // LigneDe turns a record number into its grid row; the viewer must be told the record, 3, and
  // not the row clicked.
  cliquer(LigneDe(3));
  ASSERT_FALSE(fabrique->Articles.empty());
  EXPECT_EQ(fabrique->Articles.back(), 3u);
  // The viewer asks for a record's row.
  ASSERT_TRUE(fabrique->Handler);
  EXPECT_TRUE(fabrique->Handler->SelectionnerDansListe(5));
  // Selected rows are numbered from 1 at the first data row: under one fixed row, grid row 4 gives
  // 4 - 1 + 1 = 4.
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{uint32_t(LigneDe(5) - FGrille->FixedRows() + 1)}));
  // Closed, it hears nothing more.
  FListe->FermerFenetreVisualisation();
  // The count is taken after closing, so anything logged by the closing itself is left out of the
  // comparison.
  const size_t vus = fabrique->Articles.size();
  cliquer(LigneDe(1));
  EXPECT_EQ(fabrique->Articles.size(), vus);
  // TearDown does not clear this variable, so the test does it.
  InstanciateurVisuTableAff = nullptr;
}

} // namespace QuorlinTest::QLSkinListeTableurTest
