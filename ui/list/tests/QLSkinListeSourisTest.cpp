// The grid and the mouse: what counts as a click, the double click on a
// column's border, Ctrl and a kept selection for dragging, sizing, and a
// press in the check column.
#include "ui/list/tests/GrilleEssai.h"

#include "common/foundation/UtilitairesHote.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/I_Saisies.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <memory>

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeSourisTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

// An outer list that writes down the releases it hears, the sorts a title
// click asks for and the width a column's content needs.
class TListeSouris : public TListeEssai {
public:
  using TListeEssai::TListeEssai;
  int32_t Relaches = 0;
  int32_t Deplacements = 0;
  bool Naviguer = true;
  std::vector<String> Navigations;
  void DeplacementSouris(TShiftState, int32_t, int32_t) override { ++Deplacements; }
  void AvantNavigationHtml(int32_t, int32_t, THtmlInLine* ALien, bool& AContinuer) override {
    Navigations.push_back(ALien ? ALien->URL() : String());
    AContinuer = Naviguer;
  }
  std::vector<int32_t> TrisDemandes;
  int32_t Appuis = 0;
  std::vector<TDrawControl*> ControlesCliques;
  void RelacheSouris(TMouseButton, TShiftState, int32_t, int32_t) override { ++Relaches; }
  void AppuiSouris(TMouseButton, TShiftState, int32_t, int32_t) override { ++Appuis; }
  void ControleDessineClique(TDrawControl* AWidget, uint32_t, TAbstractInfoColonne*) override {
    ControlesCliques.push_back(AWidget);
  }
  int32_t ColonneCurseurTri(int32_t) override { return 0; }
  void TrierColonne(int32_t ANumero, int32_t) override { TrisDemandes.push_back(ANumero); }
  void CalcColWidth(int32_t, int32_t& AColWidth, bool& AAccept) override {
    AColWidth = 123;
    AAccept = true;
  }
};

// A column whose edit procedure writes down the cells it is run on.
class TColonneSaisie : public TColonneEssai {
public:
  using TColonneEssai::TColonneEssai;
  std::vector<TListCoord>* Editions = nullptr;
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuer) override {
    Editions->push_back({ACol, ARow});
    AToucheFinale = tvRetour;
    AContinuer = false;
  }
};

// Eighteen records, a fixed column and two more, sizable; the
// double-click distance is 4 pixels.
class QLSkinListeSouris : public TEssaiGrilleDans<TListeSouris> {
protected:
  void SetUp() override {
    TEssaiGrilleDans::SetUp();
    FixerDoubleClic(4, 500);
    FGrille->SetBounds(0, 0, 300, 160);
    AjouterColonnes(*FGrille, {40, 60, 60});
    FGrille->SetFixedCols(1);
    FGrille->SetRowCount(19);
    FGrille->SetOptions(FGrille->Options() + TListOptions{TListOption::goColSizing});
    FInterfaceur = Nouveau<TInterfaceurEssai>(FTable.ParRang.Index());
    FGrille->LierInterfaceur(TRef<IInterfaceurListe>(FInterfaceur.Get()));
    FGrille->CalculerDisposition();
  }
  void TearDown() override {
    LibererDoubleClic();
    TEssaiGrilleDans::TearDown();
  }
  TPoint Centre(int32_t ACol, int32_t ARow) {
    const TRect r = FGrille->CellRect(ACol, ARow);
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  void Clic(TPoint APoint, TShiftState AEtat = {}) {
    Cliquer(FGrille, APoint, mbLeft, TGenreClic::Appui, AEtat);
    Cliquer(FGrille, APoint, mbLeft, TGenreClic::Relache, AEtat);
  }
  TTableEssai FTable{18};
  TRef<TInterfaceurEssai> FInterfaceur;
};

// A release within the double-click distance of its press is a click (a
// title click sorts); beyond it, it is not.
TEST_F(QLSkinListeSouris, ClicDansLaDistanceDuDoubleClic) {
  FListe->Tris = 1;
  struct TCas {
    int32_t Dx, Dy;
    bool Clic;
  };
  for (const TCas& c : {TCas{0, 0, true}, TCas{3, 3, true}, TCas{-3, 2, true}, TCas{4, 0, false}, TCas{0, -4, false}}) {
    SCOPED_TRACE(testing::Message() << c.Dx << "," << c.Dy);
    FListe->TrisDemandes.clear();
    const TPoint p = Centre(1, 0);
    Cliquer(FGrille, p, mbLeft, TGenreClic::Appui);
    Deplacer(FGrille, {p.X + c.Dx, p.Y + c.Dy}, {ssLeft});
    Cliquer(FGrille, {p.X + c.Dx, p.Y + c.Dy}, mbLeft, TGenreClic::Relache);
    EXPECT_EQ(FListe->TrisDemandes, c.Clic ? std::vector<int32_t>{FGrille->GetNumeroColonneNommee(u"B")}
                                           : std::vector<int32_t>{});
  }
}

// A double click on a column's right border fits the column to its content
// once the press is over, and its release fires no OnMouseUp.
TEST_F(QLSkinListeSouris, DoubleClicSurLaBordure) {
  const TRect r = FGrille->CellRect(1, 0);
  const TPoint bord{r.Right, (r.Top + r.Bottom) / 2};
  uint8_t etat = 0;
  int32_t indice = 0, position = 0;
  FGrille->DetecterBordTaille(bord.X, bord.Y, etat, indice, position);
  ASSERT_EQ(etat, 2);
  ASSERT_EQ(indice, 1);
  Clic(Centre(2, 3));
  EXPECT_EQ(FListe->Relaches, 1);
  Cliquer(FGrille, bord, mbLeft, TGenreClic::Appui);
  Cliquer(FGrille, bord, mbLeft, TGenreClic::Relache);
  Cliquer(FGrille, bord, mbLeft, TGenreClic::Double);
  Cliquer(FGrille, bord, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(FListe->Relaches, 1);
  EXPECT_EQ(FGrille->GetColWidth(1), 60);
  // What the content asks for (the owner's 123 and the cell margins).
  const int32_t ajustee = FGrille->CalculerLargeurColonne(1, false);
  ASSERT_GT(ajustee, 123);
  TBoucle::DuThread().Traiter(0);
  EXPECT_EQ(FGrille->GetColWidth(1), ajustee);
  EXPECT_EQ(FGrille->EtatGrille, 0);
  EXPECT_FALSE(FGrille->IgnorerMouseUp);
}

// A sizing that ends at one pixel or less changes nothing; one that ends
// further gives the column the width up to the pointer.
TEST_F(QLSkinListeSouris, Redimensionnement) {
  struct TCas {
    int32_t Fin;  // pointer at the release, from the column's left edge
    int32_t Largeur;
  };
  for (const TCas& c : {TCas{1, 60}, TCas{0, 60}, TCas{-5, 60}, TCas{30, 30}, TCas{85, 85}}) {
    SCOPED_TRACE(c.Fin);
    FGrille->SetColWidths(1, 60);
    FGrille->CalculerDisposition();
    const TRect r = FGrille->CellRect(1, 0);
    const int32_t y = (r.Top + r.Bottom) / 2;
    Cliquer(FGrille, {r.Right, y}, mbLeft, TGenreClic::Appui);
    Deplacer(FGrille, {r.Left + c.Fin, y}, {ssLeft});
    Cliquer(FGrille, {r.Left + c.Fin, y}, mbLeft, TGenreClic::Relache);
    EXPECT_EQ(FGrille->GetColWidth(1), c.Largeur);
    EXPECT_EQ(FGrille->EtatGrille, 0);
  }
}

// Ctrl on a selected row takes it out, even without multiple selection;
// on another row without it, that row alone is selected.
TEST_F(QLSkinListeSouris, CtrlClic) {
  FGrille->SelectionnerLigne({1, 3});
  Clic(Centre(1, 3), {ssCtrl});
  EXPECT_TRUE(FGrille->GetLignesSelectionnees().empty());
  Clic(Centre(1, 5), {ssCtrl});
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{5}));
  FGrille->SetOrvikOptions({TOrvikOption::AvecMultiSelec});
  Clic(Centre(1, 2), {ssCtrl});
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{2, 5}));
  // Shift goes from the row Ctrl added.
  Clic(Centre(1, 4), {ssShift});
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{2, 3, 4}));
}

// With rows kept for dragging, a press on one of them keeps them all; the
// release without a drag leaves that row alone.
TEST_F(QLSkinListeSouris, SelectionGardeePourGlisser) {
  FGrille->SetOrvikOptions({TOrvikOption::AvecMultiSelec, TOrvikOption::AvecDragMulti});
  FGrille->SetSelection(std::vector<int32_t>{3, 4, 5});
  Cliquer(FGrille, Centre(1, 4), mbLeft, TGenreClic::Appui);
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{3, 4, 5}));
  Cliquer(FGrille, Centre(1, 4), mbLeft, TGenreClic::Relache);
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{4}));
  // Without the option, the press selects the row at once.
  FGrille->SetOrvikOptions({TOrvikOption::AvecMultiSelec});
  FGrille->SetSelection(std::vector<int32_t>{3, 4, 5});
  Cliquer(FGrille, Centre(1, 4), mbLeft, TGenreClic::Appui);
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{4}));
  Cliquer(FGrille, Centre(1, 4), mbLeft, TGenreClic::Relache);
}

// A press in the check column starts the check's input instead of selecting
// the row.
TEST_F(QLSkinListeSouris, ColonneCocheLanceLaSaisie) {
  std::vector<TListCoord> editions;
  auto* coche = Nouveau<TColonneSaisie>(u"Coche", 20);
  coche->FLargeurLuePersistance = true;
  coche->Largeur = 20;
  coche->Editions = &editions;
  FGrille->ViderColonnes();
  FGrille->AjouterColonne(coche);
  AjouterColonnes(*FGrille, {60, 60});
  FGrille->SetFixedCols(1);
  FGrille->AvecColonneCoche = true;
  FGrille->SetOrvikOptions({TOrvikOption::AvecModification});
  FGrille->CalculerDisposition();
  Clic(Centre(0, 4));
  EXPECT_EQ(editions, (std::vector<TListCoord>{{0, 4}}));
  EXPECT_TRUE(FGrille->GetLignesSelectionnees().empty());
  EXPECT_FALSE(FGrille->EditionEnCours);
  // A press beside it selects.
  Clic(Centre(1, 4));
  EXPECT_EQ(editions.size(), 1u);
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{4}));
}

// Mail and link cells open their text through the desktop's opener (web
// and mail links only); an empty one opens nothing.  A link of an HTML cell
// shows the hand, the outer list hears no move over it, and a click opens
// it unless the outer list says no.
TEST_F(QLSkinListeSouris, Liens) {
  std::vector<String> ouverts;
  const TOuvreurUrl ancien = DefinirOuvreurUrl([&](const String& AUrl) {
    ouverts.push_back(AUrl);
    return true;
  });
  auto document = std::make_unique<THtmlDocument>();
  document->SetHTMLString(u"<a href=\"https://exemple.fr/salle\">Salle B</a>");
  int32_t procedures = 0;
  auto* colonne = static_cast<TColonneEssai*>(FGrille->Colonnes[1]);
  colonne->Cellule = [&](uint32_t ANumero, TypeInfosCell& AInfos) {
    switch (ANumero) {
      case 1:
        AInfos.CreateStd(u"direction@exemple.fr");
        AInfos.FDrawCell = TypeDrawCell::dwMail;
        break;
      case 2:
        AInfos.CreateStd(u"");
        AInfos.FDrawCell = TypeDrawCell::dwMail;
        break;
      case 3:
        AInfos.CreateStd(u"Planning");
        AInfos.FDrawCell = TypeDrawCell::dwLink;
        AInfos.FLinkProc = [&] { ++procedures; };
        break;
      case 4:
        AInfos.CreateStd(u"javascript:alert(1)");
        AInfos.FDrawCell = TypeDrawCell::dwLink;
        break;
      // (A document keeps the place it was last drawn at: one row has it.)
      case 5: AInfos.CreateHtmlCache(document.get()); break;
      default: AInfos.CreateStd(u"x"); break;
    }
    return true;
  };
  FGrille->DessinerGrille();
  for (int32_t ligne : {1, 2, 3, 4}) Clic(Centre(1, ligne));
  EXPECT_EQ(ouverts, (std::vector<String>{u"mailto:direction@exemple.fr"}));
  EXPECT_EQ(procedures, 1);

  ASSERT_FALSE(FGrille->DocumentsHtml().empty());
  const TRect cellule = FGrille->CellRect(1, 5);
  const TPoint lien{cellule.Left + FGrille->MargeCellule() + 3, (cellule.Top + cellule.Bottom) / 2};
  ouverts.clear();
  FListe->Deplacements = 0;
  Deplacer(FGrille, lien);
  EXPECT_EQ(FGrille->Cursor(), crHandPoint);
  EXPECT_NE(FGrille->LienSurvole, nullptr);
  EXPECT_EQ(FListe->Deplacements, 0);
  FListe->Naviguer = false;
  Clic(lien);
  EXPECT_TRUE(ouverts.empty());
  FListe->Naviguer = true;
  Clic(lien);
  EXPECT_EQ(ouverts, (std::vector<String>{u"https://exemple.fr/salle"}));
  EXPECT_EQ(FListe->Navigations.size(), 2u);
  // Off the link, the move reaches the outer list again.
  Deplacer(FGrille, {cellule.Right - 3, lien.Y});
  EXPECT_EQ(FGrille->LienSurvole, nullptr);
  EXPECT_EQ(FListe->Deplacements, 1);
  DefinirOuvreurUrl(ancien);
}

// With range selection, dragging over the rows selects them from the
// pressed one; a title dragged over another moves its column there.
TEST_F(QLSkinListeSouris, GlisserSelectionEtDeplacerColonne) {
  FGrille->SetOrvikOptions({TOrvikOption::AvecMultiSelec});
  FGrille->SetOptions(FGrille->Options() + TListOptions{TListOption::goRangeSelect, TListOption::goColMoving});
  Cliquer(FGrille, Centre(1, 2), mbLeft, TGenreClic::Appui);
  Deplacer(FGrille, Centre(1, 3), {ssLeft});
  Deplacer(FGrille, Centre(2, 4), {ssLeft});
  EXPECT_EQ(FGrille->EtatGrille, 5);
  Cliquer(FGrille, Centre(2, 4), mbLeft, TGenreClic::Relache);
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{2, 3, 4}));
  EXPECT_EQ(FGrille->EtatGrille, 0);

  Cliquer(FGrille, Centre(1, 0), mbLeft, TGenreClic::Appui);
  EXPECT_EQ(FGrille->EtatGrille, 4);
  Deplacer(FGrille, Centre(2, 0), {ssLeft});
  EXPECT_TRUE(FGrille->DeplacementEnCours);
  Cliquer(FGrille, Centre(2, 0), mbLeft, TGenreClic::Relache);
  EXPECT_EQ(FListe->ColonnesDeplacees, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
  EXPECT_EQ(FGrille->Colonnes[2]->Nom, u"B");
  EXPECT_EQ(FGrille->Colonnes[1]->Nom, u"C");
  // The current column went with it.
  EXPECT_EQ(FGrille->Col(), 2);
  // A move that comes back to where it started moves nothing.
  Cliquer(FGrille, Centre(1, 0), mbLeft, TGenreClic::Appui);
  Deplacer(FGrille, Centre(2, 0), {ssLeft});
  Deplacer(FGrille, Centre(1, 0), {ssLeft});
  Cliquer(FGrille, Centre(1, 0), mbLeft, TGenreClic::Relache);
  EXPECT_EQ(FListe->ColonnesDeplacees.size(), 1u);
}

// A widget drawn in a cell takes the press and the click; the grid selects
// nothing and the outer list hears the widget's click, not the press.
TEST_F(QLSkinListeSouris, ControleDessine) {
  const TRect r = FGrille->CellRect(2, 3);
  auto* coche = Nouveau<TCellCheckbox>(FGrille, FGrille->Canvas(), FGrille->Canvas(), false, crDefault);
  FGrille->EnregistrerWidget(coche, 0);
  coche->SetBounds(r.Left + 2, r.Top + 2, 14, 14);
  coche->SetVisible(true);
  Clic({r.Left + 6, r.Top + 6});
  EXPECT_TRUE(coche->Checked);
  EXPECT_EQ(FListe->ControlesCliques, std::vector<TDrawControl*>{coche});
  EXPECT_TRUE(FGrille->GetLignesSelectionnees().empty());
  EXPECT_EQ(FListe->Appuis, 0);
  EXPECT_EQ(FListe->Relaches, 0);
  // Pressed on it and released away: no click.
  Cliquer(FGrille, {r.Left + 6, r.Top + 6}, mbLeft, TGenreClic::Appui);
  Deplacer(FGrille, {r.Right - 2, r.Bottom - 2}, {ssLeft});
  Cliquer(FGrille, {r.Right - 2, r.Bottom - 2}, mbLeft, TGenreClic::Relache);
  EXPECT_TRUE(coche->Checked);
  EXPECT_EQ(FListe->ControlesCliques.size(), 1u);
  EXPECT_EQ(FGrille->BoutonDebugHtml, nullptr);
  FGrille->RetirerWidget(coche);
}

// Over a column's border the cursor says it may be sized.
TEST_F(QLSkinListeSouris, CurseurDeRedimensionnement) {
  const TRect r = FGrille->CellRect(1, 0);
  Deplacer(FGrille, {r.Right, (r.Top + r.Bottom) / 2});
  EXPECT_EQ(FGrille->Cursor(), crHSplit);
  EXPECT_EQ(FGrille->EtatCurseur, 2);
  Deplacer(FGrille, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  EXPECT_EQ(FGrille->Cursor(), FGrille->NormalCursor);
  EXPECT_EQ(FGrille->EtatCurseur, 0);
}

} // namespace QuorlinTest::QLSkinListeSourisTest
