// Around editing and the small services: the order of the work deferred
// by the update lock, the limit of the first visible cell, the frame round
// the cell edited in place at 96 and 144 dpi, a click on a column title by
// sort levels, the two HTML hint forms, and the small queries.
#include "ui/list/tests/GrilleEssai.h"

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "ui/base/I_Saisies.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/html/QLHTMLUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace QuorlinTest::QLSkinListeEditionTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

// An outer list that writes down what the grid asks of it.
class TListeEdition : public TListeEssai {
public:
  using TListeEssai::TListeEssai;
  std::vector<std::string> Appels;
  bool RefuserTri = false;
  int32_t ColonneTriee = 0;
  int32_t Sens = 1;

  void SurAutoriserTri(int32_t, int32_t, const String& ANom, bool& AAccept) override {
    Appels.push_back("autoriser " + U8(ANom));
    if (RefuserTri) AAccept = false;
  }
  void SetColonneMenuTri(int32_t ANumero) override { Appels.push_back("menu " + std::to_string(ANumero)); }
  int32_t ColonneCurseurTri(int32_t ANiveau) override { return ANiveau == 1 ? ColonneTriee : 0; }
  int32_t SensCurseurTri(int32_t) override { return Sens; }
  void TrierColonne(int32_t ANumero, int32_t ASens) override {
    Appels.push_back("trier " + std::to_string(ANumero) + " " + std::to_string(ASens));
  }
  void EffacerInversionsTri() override { Appels.push_back("inversions"); }
  void OuvrirMenuTri(TPoint APoint) override {
    Appels.push_back("menu tri " + std::to_string(APoint.X) + "," + std::to_string(APoint.Y));
  }
  void MasquerNotice() override { Appels.push_back("notice"); }
  void ArrangerControles() override { Appels.push_back("arranger"); }
  void HauteursLignesChangees() override { Appels.push_back("hauteurs"); }
  void LargeursColonnesChangees() override {
    TListeEssai::LargeursColonnesChangees();
    Appels.push_back("largeurs");
  }
  void TopLeftChange() override {
    TListeEssai::TopLeftChange();
    Appels.push_back("topleft");
  }
};

class QLSkinListeEdition : public TEssaiGrilleDans<TListeEdition> {
protected:
  void SetUp() override {
    TEssaiGrilleDans::SetUp();
  }
};

// Released, the lock runs the width step, then the row heights, then the
// columns (which bring the first visible cell back), once each.
TEST_F(QLSkinListeEdition, OrdreDuTravailDiffere) {
  AjouterColonnes(*FGrille, {40, 60, 60, 60, 60, 60, 60, 60, 60});
  FGrille->SetLeftCol(3);
  FListe->Appels.clear();
  FGrille->DebutMiseAJour();
  FGrille->SetRowHeights(2, 33);
  FGrille->AppliquerColonnes();
  FGrille->SetColWidths(1, 70);
  FGrille->SetRowHeights(3, 33);
  EXPECT_TRUE(FListe->Appels.empty());
  FGrille->FinMiseAJour();
  // (Applying the columns tells their widths again.)
  const auto& a = FListe->Appels;
  const auto position = [&](const char* ANom) { return std::find(a.begin(), a.end(), ANom) - a.begin(); };
  EXPECT_EQ(std::count(a.begin(), a.end(), "hauteurs"), 1);
  EXPECT_EQ(std::count(a.begin(), a.end(), "topleft"), 1);
  EXPECT_LT(position("largeurs"), position("hauteurs"));
  EXPECT_LT(position("hauteurs"), position("topleft"));
  EXPECT_EQ(FGrille->LeftCol(), FGrille->FixedCols());
  FListe->Appels.clear();
  FGrille->FinMiseAJour();
  EXPECT_TRUE(FListe->Appels.empty());
}

// The first visible cell never lies past the one that shows the last cell
// at the bottom right, nor before the first scrolled one.
TEST_F(QLSkinListeEdition, LimiteDuPremierVisible) {
  FGrille->SetRowCount(100);
  TListOrvikDrawInfo info;
  struct TCas {
    int32_t Haut, Gauche, HautAttendu, GaucheAttendue;
  };
  // A title row of 30, rows of 20: twelve rows show under it.  Five
  // columns of 64 fit.
  const TCas cas[] = {{99, 3, 88, 1}, {50, 1, 50, 1}, {88, 1, 88, 1}, {1, 1, 1, 1}};
  for (const TCas& c : cas) {
    FGrille->DeplacerTopLeft(c.Gauche, c.Haut);
    FGrille->CalculerDrawInfo(info);
    FGrille->LimiterTopLeft(info);
    EXPECT_EQ(FGrille->TopRow(), c.HautAttendu) << c.Haut;
    EXPECT_EQ(FGrille->LeftCol(), c.GaucheAttendue) << c.Haut;
  }
}

// The frame is drawn round the edited cell, 2 pixels thick at 96 dpi and
// 3 at 144, in the title accent colour; over a title row or the first
// data row it does not climb above the cell.
TEST_F(QLSkinListeEdition, CadreEdition) {
  struct TCas {
    int32_t Dpi, Ligne, Epaisseur;
    bool Haut;
  };
  const TCas cas[] = {{96, 3, 2, true}, {144, 3, 3, true}, {96, 1, 2, false}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Dpi << " " << c.Ligne);
    FixerDPI(c.Dpi);
    TBitmap bitmap(200, 120);
    bitmap.Canvas()->Brush()->SetColor(clWhite);
    bitmap.Canvas()->FillRect(Rect(0, 0, 200, 120));
    FGrille->CanvasPeinture = bitmap.Canvas();
    FGrille->RectCelluleEditee = Rect(40, 40, 100, 60);
    FGrille->CelluleEdition = {1, c.Ligne};
    // Nothing while no edit is in progress.
    FGrille->EditionEnCours = false;
    FGrille->DessinerCadreEdition();
    EXPECT_EQ(bitmap.Pixel(70, 39), clWhite);
    FGrille->EditionEnCours = true;
    FGrille->DessinerCadreEdition();
    FGrille->CanvasPeinture = nullptr;
    const TColor accent = FGrille->CouleurAccentTitre();
    const int32_t e = c.Epaisseur;
    for (int32_t i = 1; i <= e; ++i) {
      EXPECT_EQ(bitmap.Pixel(40 - i, 50), accent) << i;
      EXPECT_EQ(bitmap.Pixel(99 + i, 50), accent) << i;
      EXPECT_EQ(bitmap.Pixel(70, 59 + i), accent) << i;
      EXPECT_EQ(bitmap.Pixel(70, 40 - i), c.Haut ? accent : clWhite) << i;
    }
    EXPECT_EQ(bitmap.Pixel(40 - e - 1, 50), clWhite);
    EXPECT_EQ(bitmap.Pixel(70, 60 + e), clWhite);
    EXPECT_EQ(bitmap.Pixel(70, 50), clWhite);
    if (!c.Haut) {
      EXPECT_EQ(bitmap.Pixel(70, 40), accent);
    }
  }
}

// A title click by sort levels: one level sorts the clicked column
// ascending, or the sorted one the other way while a table is bound; two
// open the sort menu; a refusal or no level does nothing more.
TEST_F(QLSkinListeEdition, ClicTitre) {
  AjouterColonnes(*FGrille, {40, 60, 60});
  TTableEssai table(3);
  TRef<TInterfaceurEssai> interfaceur(Nouveau<TInterfaceurEssai>(table.ParRang.Index()));
  FGrille->SetBounds(10, 20, 400, 300);
  const TPoint ecran = FGrille->ClientToScreen({5, 6});
  const std::string menuTri = "menu tri " + std::to_string(ecran.X) + "," + std::to_string(ecran.Y);
  struct TCas {
    int32_t Tris;
    bool Interfaceur, Refus;
    int32_t Triee, Sens;
    std::vector<std::string> Appels;
  };
  const TCas cas[] = {
      {1, false, false, 1, 1, {"autoriser B", "menu 2", "trier 2 1"}},
      {1, false, false, 2, 1, {"autoriser B", "menu 2"}},
      {1, true, false, 2, 1, {"autoriser B", "menu 2", "trier 2 -1"}},
      {1, true, false, 2, -1, {"autoriser B", "menu 2", "trier 2 1"}},
      {2, true, false, 2, 1, {"autoriser B", "menu 2", "inversions", menuTri}},
      {0, true, false, 2, 1, {"autoriser B", "menu 2"}},
      {1, true, true, 1, 1, {"autoriser B"}},
  };
  for (size_t i = 0; i < std::size(cas); ++i) {
    const TCas& c = cas[i];
    SCOPED_TRACE(i);
    FListe->Tris = c.Tris;
    FListe->RefuserTri = c.Refus;
    FListe->ColonneTriee = c.Triee;
    FListe->Sens = c.Sens;
    if (c.Interfaceur)
      FGrille->LierInterfaceur(interfaceur);
    else
      FGrille->DelierInterfaceur();
    FListe->Appels.clear();
    FGrille->ClicTitre(u"B", 5, 6);
    EXPECT_EQ(FListe->Appels, c.Appels);
  }
  FGrille->DelierInterfaceur();
}

// Both hint forms put the trimmed text in a styled block marked as HTML;
// a plain text is escaped (a record's field never becomes markup), a
// marked one keeps its markup and its width.
TEST_F(QLSkinListeEdition, HintsHtml) {
  FGrille->GetCanvasDessin()->Font()->SetSize(9);
  const std::array<TColor, 3> couleurs{clYellow, clBlack, clNone};
  const String style = u"style=\"font-weight:bold; font-style:italic;color: Black;background-color: Yellow; "
                       u"font-size: 9pt;\" overrideftsize";
  int32_t largeur = -1;

  String h = FGrille->MettreEnFormeHintHtml(u"  <b>Dupont</b> & fils\r\nsuite ", couleurs, {fsBold, fsItalic});
  ASSERT_TRUE(EstTexteHtml(h));
  EXPECT_EQ(DecoderTexteHtml(h, 0, largeur),
            u"<div " + style + u">&lt;b&gt;Dupont&lt;/b&gt; &amp; fils<br />suite</div>");
  EXPECT_EQ(largeur, 0);

  h = FGrille->MettreEnFormeHintHtml(MarquerTexteHtml(u"<i>riche</i>", 120), couleurs, {fsBold, fsItalic});
  EXPECT_EQ(DecoderTexteHtml(h, 0, largeur), u"<div " + style + u"><i>riche</i></div>");
  EXPECT_EQ(largeur, 120);

  h = FGrille->FormeHintCellule(u" <u>cellule</u> ", couleurs, {fsBold, fsItalic}, 80);
  EXPECT_EQ(DecoderTexteHtml(h, 0, largeur), u"<div " + style + u"><u>cellule</u></div>");
  EXPECT_EQ(largeur, 80);

  EXPECT_TRUE(FGrille->MettreEnFormeHintHtml(u" \r\n ", couleurs, {}).empty());
  EXPECT_TRUE(FGrille->FormeHintCellule(u"", couleurs, {}, 10).empty());
}

// The small queries: a column in view, the cell edited in place, the
// displayed names; the notice and the layout asked of the outer list.
TEST_F(QLSkinListeEdition, PetitsServices) {
  AjouterColonnes(*FGrille, {40, 60, 60, 60, 60, 60, 60, 60, 60});
  FGrille->SetFixedCols(1);
  FGrille->SetLeftCol(3);
  TListOrvikDrawInfo info;
  FGrille->CalculerDrawInfo(info);
  const int32_t derniere = info.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle);
  ASSERT_EQ(derniere, 8);
  for (int32_t c = 0; c < 9; ++c) EXPECT_EQ(FGrille->ColonneDansVue(info, c), c == 0 || c >= 3) << c;
  FGrille->SetBounds(0, 0, 200, 300);
  FGrille->CalculerDrawInfo(info);
  // Columns 3 to 5 show, 5 in part.
  EXPECT_TRUE(FGrille->ColonneDansVue(info, 5));
  EXPECT_FALSE(FGrille->ColonneDansVue(info, 6));

  FGrille->CelluleEdition = {2, 3};
  EXPECT_FALSE(FGrille->EstCelluleEnEdition(2, 3));
  FGrille->EditionEnCours = true;
  EXPECT_TRUE(FGrille->EstCelluleEnEdition(2, 3));
  EXPECT_FALSE(FGrille->EstCelluleEnEdition(2, 4));
  EXPECT_FALSE(FGrille->EstCelluleEnEdition(3, 3));
  FGrille->EditionEnCours = false;

  FGrille->SetColonneVisible(u"B", false);
  EXPECT_EQ(FGrille->NomsColonnes(), (std::vector<String>{u"A", u"C", u"D", u"E", u"F", u"G", u"H", u"I"}));

  FListe->Appels.clear();
  FGrille->MasquerNotice();
  FGrille->DemanderDisposition();
  EXPECT_EQ(FListe->Appels, (std::vector<std::string>{"notice", "arranger"}));
}

} // namespace QuorlinTest::QLSkinListeEditionTest

namespace QuorlinTest::QLSkinListeEditionTest {

// A column that writes down its edit procedures and answers the cells a
// test describes; its total rows are completed when the test says so.
class TColonneEdition : public TColonneEssai {
public:
  using TColonneEssai::TColonneEssai;
  std::vector<std::string>* Appels = nullptr;
  bool Traitee = true;
  bool Erreur = false;
  bool Cumul = false;

  bool AppliquerProcedureEditionInfosCell(uint32_t ANumero, TypeInfosCell& AInfos, TypeToucheDeValidation&,
                                          bool&) override {
    if (Erreur) throw Exception(u"procédure en échec");
    Appels->push_back(std::to_string(ANumero) + ":" + std::to_string(AInfos.FCellRect.Left) + "-" +
                      std::to_string(AInfos.FCellRect.Right));
    return Traitee;
  }
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation&, bool&) override {
    Appels->push_back("procedure " + std::to_string(ACol) + "," + std::to_string(ARow));
  }
  bool CompleterInfosCumul(uint32_t, TypeInfoCumul&, TypeInfosCell&) override { return Cumul; }
};

class TListeMenu : public TListeEdition {
public:
  using TListeEdition::TListeEdition;
  void DetacherMenuContextuel() override { Appels.push_back("detacher"); }
  void RattacherMenuContextuel() override { Appels.push_back("rattacher"); }
};

class QLSkinListeEditionCellule : public TEssaiGrilleDans<TListeMenu> {
protected:
  void SetUp() override {
    TEssaiGrilleDans::SetUp();
    AjouterColonnes(*FGrille, {40});
    FColonne = Nouveau<TColonneEdition>(u"B", 100);
    FColonne->FLargeurLuePersistance = true;
    FColonne->Largeur = 100;
    FColonne->Appels = &FListe->Appels;
    FGrille->AjouterColonne(FColonne);
    FInterfaceur = Nouveau<TInterfaceurEssai>(FTable.ParRang.Index());
    FGrille->LierInterfaceur(FInterfaceur);
    FGrille->SetRowCount(4);
    FGrille->RectCelluleEditee = Rect(100, 40, 200, 60);
    FListe->Appels.clear();
  }
  void TearDown() override {
    FGrille->DelierInterfaceur();
    TEssaiIhm::TearDown();
  }
  // Parts of 60 % and 40 % side by side, identified 1 and 2; with
  // AImbriquee the second one is split again into 3 and 4.
  static TypeInfosCell Decoupee(bool AImbriquee) {
    auto partie = [](int32_t AId) {
      TypeInfosCell p;
      p.CreateStd(u"partie");
      p.CustomIdEditionSplitted = AId;
      return p;
    };
    auto decoupe = [](std::vector<TypeInfosCell> AParties) {
      TypeInfosCell c;
      c.FDrawCell = TypeDrawCell::dwSplittedCell;
      c.FSens = TypeSens::sHorizontal;
      c.FSplittedCells = std::move(AParties);
      c.FInfosSplit = {{String(), 60}, {String(), 40}};
      return c;
    };
    TypeInfosCell seconde = AImbriquee ? decoupe({partie(3), partie(4)}) : partie(2);
    if (AImbriquee) seconde.CustomIdEditionSplitted = 2;
    return decoupe({partie(1), seconde});
  }
  std::vector<std::string> Editer(int32_t ARow, uint8_t AMode, TPoint APoint, std::vector<int32_t>& AIds) {
    FListe->Appels.clear();
    TypeToucheDeValidation touche = tvRetour;
    bool continuer = false;
    FGrille->AppliquerEdition(FColonne, 1, ARow, touche, continuer, AMode, APoint, AIds);
    return FListe->Appels;
  }
  TTableEssai FTable{3};
  TRef<TInterfaceurEssai> FInterfaceur;
  TColonneEdition* FColonne = nullptr;
};

// A cell's edit procedure: the column's cell procedure, or its plain
// procedure when that one does not handle it or the row shows no record;
// the list's menu is detached meanwhile, also when the procedure raises.
TEST_F(QLSkinListeEditionCellule, ProcedureDeLaColonne) {
  FColonne->Cellule = [](uint32_t, TypeInfosCell& AInfos) {
    AInfos.CreateStd(u"valeur");
    return true;
  };
  std::vector<int32_t> ids;
  EXPECT_EQ(Editer(2, 0, {}, ids), (std::vector<std::string>{"detacher", "2:100-200", "rattacher"}));
  FColonne->Traitee = false;
  EXPECT_EQ(Editer(2, 0, {}, ids),
            (std::vector<std::string>{"detacher", "2:100-200", "procedure 1,2", "rattacher"}));
  EXPECT_EQ(Editer(0, 0, {}, ids), (std::vector<std::string>{"detacher", "procedure 1,0", "rattacher"}));
  FColonne->Erreur = true;
  FListe->Appels.clear();
  EXPECT_THROW(Editer(2, 0, {}, ids), Exception);
  EXPECT_EQ(FListe->Appels, (std::vector<std::string>{"detacher", "rattacher"}));
}

// A split cell is edited part by part (60 % of the width, then the rest
// to the right edge; nested parts before the part holding them): every
// part, the parts under the point (their identifiers kept), or the parts
// kept before.
TEST_F(QLSkinListeEditionCellule, CelluleDecoupee) {
  bool imbriquee = false;
  FColonne->Cellule = [&](uint32_t, TypeInfosCell& AInfos) {
    const TRect r = AInfos.FCellRect;
    const TPoint p = AInfos.FCellPos;
    AInfos = Decoupee(imbriquee);
    AInfos.DefaultsProps(r, p);
    return true;
  };
  using V = std::vector<std::string>;
  std::vector<int32_t> ids;
  EXPECT_EQ(Editer(2, 0, {}, ids), (V{"detacher", "1:100-160", "2:160-200", "rattacher"}));
  EXPECT_TRUE(ids.empty());
  // The editor followed the parts.
  EXPECT_EQ(FGrille->RectCelluleEditee, Rect(160, 40, 200, 60));

  FGrille->RectCelluleEditee = Rect(100, 40, 200, 60);
  EXPECT_EQ(Editer(2, 1, {170, 50}, ids), (V{"detacher", "2:160-200", "rattacher"}));
  EXPECT_EQ(ids, (std::vector<int32_t>{2}));
  FGrille->RectCelluleEditee = Rect(100, 40, 200, 60);
  ids = {1};
  EXPECT_EQ(Editer(2, 2, {170, 50}, ids), (V{"detacher", "1:100-160", "rattacher"}));

  // Not handled by any part: the plain procedure.
  FColonne->Traitee = false;
  FGrille->RectCelluleEditee = Rect(100, 40, 200, 60);
  ids.clear();
  EXPECT_EQ(Editer(2, 1, {110, 50}, ids), (V{"detacher", "1:100-160", "procedure 1,2", "rattacher"}));

  FColonne->Traitee = true;
  imbriquee = true;
  FGrille->RectCelluleEditee = Rect(100, 40, 200, 60);
  ids.clear();
  EXPECT_EQ(Editer(2, 0, {}, ids), (V{"detacher", "1:100-160", "3:160-184", "4:184-200", "2:160-200", "rattacher"}));
  FGrille->RectCelluleEditee = Rect(100, 40, 200, 60);
  EXPECT_EQ(Editer(2, 1, {190, 50}, ids), (V{"detacher", "4:184-200", "2:160-200", "rattacher"}));
  EXPECT_EQ(ids, (std::vector<int32_t>{4, 2}));
}

// Where a cell's value is edited: the cell itself, a merged block, the
// text part of a total row drawn as a line; narrowed to one line by the
// margin.  RectTexteEdition takes the cell at the centre of a rectangle.
TEST_F(QLSkinListeEditionCellule, RectanglesEdition) {
  FGrille->MesurerCaractere();
  const TRect cellule = FGrille->CellRect(1, 2);
  EXPECT_EQ(FGrille->RectEditionCellule(1, 2, 0), cellule);
  EXPECT_EQ(FGrille->RectEditionCellule(1, 2, 4), FGrille->RectUneLigne(cellule, 4));

  // Column 0 spans column 1 on row 2.
  auto* premiere = static_cast<TColonneEssai*>(FGrille->Colonnes[0]);
  premiere->Cellule = [](uint32_t ANumero, TypeInfosCell& AInfos) {
    AInfos.CreateStd(u"fusion");
    if (ANumero == 2) AInfos.ColSpan = 2;
    return true;
  };
  FGrille->AvecCellulesFusionnees = true;
  EXPECT_EQ(FGrille->RectEditionCellule(1, 2, 0), FGrille->BoxRect(0, 2, 1, 2));
  EXPECT_EQ(FGrille->RectEditionCellule(1, 3, 0), FGrille->CellRect(1, 3));
  // The block is edited as its first cell.
  FGrille->EditionEnCours = true;
  FGrille->CelluleEdition = {0, 2};
  EXPECT_TRUE(FGrille->EstCelluleEnEdition(1, 2));
  FGrille->CelluleEdition = {0, 3};
  EXPECT_FALSE(FGrille->EstCelluleEnEdition(1, 3));
  FGrille->EditionEnCours = false;
  FGrille->AvecCellulesFusionnees = false;

  // A group row drawn as a line: its text runs from the end of its
  // indentation to the list's width.
  FInterfaceur->Cumul = [](uint32_t ANumero, TypeInfoCumul& ACumul) {
    if (ANumero != 2) return false;
    ACumul = TypeInfoCumul::CreateLevel(true, 1, 3, TypeDessinCumul::dcLigne);
    return true;
  };
  FColonne->Cumul = true;
  FGrille->CalculerDisposition();
  TypeInfoCumul cumul = TypeInfoCumul::CreateLevel(true, 1, 3, TypeDessinCumul::dcLigne);
  const TRect ligne = FGrille->RectEditionCellule(1, 2, 0);
  EXPECT_EQ(ligne.Left, FGrille->FinIndentationCumul(cumul));
  EXPECT_EQ(ligne.Right, FGrille->StructPaint.FDrawInfo.ListWidth);
  EXPECT_EQ(ligne.Top, cellule.Top);

  FGrille->CadreEditionSurTexte = false;
  const TRect dehors = Rect(390, 280, 398, 290);
  EXPECT_EQ(FGrille->RectTexteEdition(dehors), dehors);
  EXPECT_FALSE(FGrille->CadreEditionSurTexte);
  FInterfaceur->Cumul = nullptr;
  EXPECT_EQ(FGrille->RectTexteEdition(cellule), FGrille->RectEditionCellule(1, 2, FGrille->Marge4()));
  EXPECT_TRUE(FGrille->CadreEditionSurTexte);
}

} // namespace QuorlinTest::QLSkinListeEditionTest
