// The selection list's cells as its columns paint them: the colour swatch,
// a picture whose text goes to exports only, the single general check of
// several title rows, and the picture of a check list grouped by its sort
// combo with a creation row.
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/base/QLPNGImage.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/tests/ListeFixture.h"
#include "ui/listframework/QLContenuSelec.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "ui/listframework/QLListeSelec.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLInfoColonneListeSelecTest {

using namespace Quorlin;
using O = TypeOptionListeSelec;

// Base content of these tests: one element per entry of Textes, with an optional swatch and
// picture. Tests derive from it and override only the answers they study.
class TContenuCellules : public TContenuSelec {
public:
  std::vector<String> Textes = {u"Rouge", u"Vert", u"Bleu"};
  TColor Nuance = clNone;    // element 1 of column 0 shows it as a swatch
  TQLPngImage* Image = nullptr; // element 0 of column 0 shows it, its text for exports only
  std::vector<std::pair<int32_t, int32_t>> ChecksDessinees; // element, top of the rectangle

  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  // The count follows Textes, and no element is reported as selected.
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& ANombre, bool) override {
    ANombre = int32_t(Textes.size());
    return false;
  }
  String GetTexteCellule(TListeSelec*, int32_t, int32_t AElement) override {
    // A negative element is a row with no stored element behind it, so Textes must not be indexed
    // with it.
    return AElement < 0 ? String(u"Nouveau") : Textes[size_t(AElement)];
  }
  String GetTitreColonne(TListeSelec*, int32_t ACol, TypeLigneTitre) override { return u"Couleur " + IntToStr(ACol); }
  bool GetOptionsCellule(TListeSelec*, int32_t ACol, int32_t AElement, TypeOptionsAffichageCellule& AOptions) override {
    if (ACol == 0 && AElement == 1 && Nuance != clNone) AOptions.InitCouleur(Nuance);
    return true;
  }
  TQLPngImage* GetImageCellule(TListeSelec*, int32_t ACol, int32_t AElement,
                               TypeOptionsAffichageImageCellule& AOptions) override {
    if (ACol != 0 || AElement != 0 || !Image) return nullptr;
    // The text is still asked for but goes to exports only; on screen the picture takes its place.
    AOptions.TextePourExportCSVUniquement = true;
    return Image;
  }
  bool AutoriserDessinCoche(TListeSelec* AListe, int32_t AElement, const TRect& ARect,
                            const TypeOptionsAffichageCellule& AOptions, TCanvas* ACanvas) override {
    // Records the request and then lets the base class decide, so the painting goes on as it would
    // without the recording.
    ChecksDessinees.push_back({AElement, ARect.Top});
    return TContenuSelec::AutoriserDessinCoche(AListe, AElement, ARect, AOptions, ACanvas);
  }
};

class QLInfoColonneListeSelec : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 500, 400);
    FListe = Nouveau<TListeSelec>(FForme, nullptr);
    FListe->SetParent(FForme);
    FListe->SetBounds(0, 0, 300, 200);
    FForme->Show();
  }
  void TearDown() override {
    FForme->Free();
    TEssaiIhm::TearDown();
  }
  TQuorlinListe& Grille() { return *FListe->Grille(); }
  // Paints the grid first and then hands out its off-screen bitmap, so the pixels read are those
  // of the current state. The bitmap remains the grid's own.
  TBitmap& Peindre() {
    Capturer(FListe->Grille());
    return *Grille().BitmapHorsEcran();
  }

  // The exported lines, titles first.
  std::vector<String> Export() {
    std::vector<String> r = Grille().ExporterLignes(u'\t', {}, -1, false, false);
    // Sized to the grid's row count, so a result can be indexed with a grid row, titles included,
    // even if the export returned fewer lines.
    r.resize(size_t(Grille().RowCount()));
    return r;
  }

  TForm* FForme = nullptr;
  // A member rather than a local, so it still exists while TearDown frees the form.
  TContenuCellules FContenu;
  TListeSelec* FListe = nullptr;
};

TEST_F(QLInfoColonneListeSelec, NuanceEncadreeDeNoirADeuxPixelsDuBord) {
  FContenu.Nuance = TColor(0x0000FF);
  ASSERT_TRUE(FListe->SetContenu(&FContenu, {}));
  TBitmap& image = Peindre();
  // GetLigneGrille converts an element into a grid row; the two differ by the title rows above.
  const TRect r = Grille().CellRect(0, FListe->GetLigneGrille(1));
  // Halfway down the cell, the scan meets only the vertical sides of the frame and not its top or
  // bottom edge.
  const int32_t milieu = (r.Top + r.Bottom) / 2;
  // From the left edge: pixel 1 is still cell background, pixel 2 is the black frame and pixel 5
  // is inside the swatch.
  EXPECT_EQ(image.Pixel(r.Left + 2, milieu), clBlack);
  EXPECT_EQ(image.Pixel(r.Left + 5, milieu), TColor(0x0000FF));
  EXPECT_NE(image.Pixel(r.Left + 1, milieu), clBlack);
  EXPECT_NE(image.Pixel(r.Left + 1, milieu), TColor(0x0000FF));
}

TEST_F(QLInfoColonneListeSelec, ImageAlEcranEtTexteALExport) {
  TQLPngImage image;
  image.SetSize(12, 12);
  image.Canvas()->Brush()->SetColor(TColor(0x00FF00));
  // A solid fill in a colour the cell does not otherwise use makes the picture easy to find among
  // the painted pixels.
  image.Canvas()->FillRect({0, 0, 12, 12});
  FContenu.Image = &image;
  ASSERT_TRUE(FListe->SetContenu(&FContenu, {}));
  const int32_t ligne = FListe->GetLigneGrille(0);
  EXPECT_EQ(Export()[size_t(ligne)], u"Rouge");
  // On screen the picture shows and the text does not.
  TBitmap& ecran = Peindre();
  const TRect r = Grille().CellRect(0, ligne);
  bool vert = false;
  // Looks across the whole cell at mid-height, so the check does not depend on how the picture is
  // aligned.
  for (int32_t x = r.Left; x < r.Right && !vert; ++x) vert = ecran.Pixel(x, (r.Top + r.Bottom) / 2) == TColor(0x00FF00);
  EXPECT_TRUE(vert);
  // With no picture the export must stay the same, which shows that the flag changes the screen
  // and not the exported text.
  FContenu.Image = nullptr;
  FListe->Actualiser(true);
  EXPECT_EQ(Export()[size_t(ligne)], u"Rouge");
}

TEST_F(QLInfoColonneListeSelec, TroisLignesDeTitreUneSeuleCocheGenerale) {
  ASSERT_TRUE(FListe->SetContenu(&FContenu, {O::cSelecAvecCheck}));
  FListe->SetNombreLignesFixes(3);
  // Binding the content or changing the title rows may already have painted something; only the
  // next painting is to be counted.
  FContenu.ChecksDessinees.clear();
  Peindre();
  // There is no creation row in this list, so a negative element can only be the general check of
  // the titles.
  std::vector<std::pair<int32_t, int32_t>> titres;
  for (const auto& c : FContenu.ChecksDessinees)
    if (c.first < 0) titres.push_back(c);
  // One check for the title block, over its full height.
  ASSERT_EQ(titres.size(), 1u);
  // The rectangle starts at the top of the first title row and not at one of the rows below it.
  EXPECT_EQ(titres[0].second, 0);
}

// Fruits grouped by family: each family's row is a group row.
// A cell's button is the grid's widget of that cell, placed at its right
// inside the cell; a picture's hint is a click zone over the picture.
TEST_F(QLInfoColonneListeSelec, BoutonDeCelluleEtZoneDeLImage) {
  struct TContenuBoutons : TContenuCellules {
    int32_t Clics = 0;
    bool GetOptionsCellule(TListeSelec*, int32_t ACol, int32_t AElement, TypeOptionsAffichageCellule& AOptions) override {
      // Only element 2 asks for a button, while the picture sits on element 0, so the two features
      // are tested on separate cells.
      if (ACol == 0 && AElement == 2)
        AOptions.AjouterBouton3Pts(u"Plus", u"Autres couleurs", [this](TObjet*) { ++Clics; },
                                   TPicTextPosition::ptpRightPicCenterTxt);
      return true;
    }
    TQLPngImage* GetImageCellule(TListeSelec*, int32_t ACol, int32_t AElement,
                                 TypeOptionsAffichageImageCellule& AOptions) override {
      if (ACol != 0 || AElement != 0 || !Image) return nullptr;
      AOptions.HAlign = taLeftJustify;
      AOptions.Hint = u"Échantillon";
      return Image;
    }
  };
  TQLPngImage image;
  image.SetSize(12, 12);
  TContenuBoutons contenu;
  contenu.Image = &image;
  ASSERT_TRUE(FListe->SetContenu(&contenu, {}));
  Peindre();
  const TRect r = Grille().CellRect(0, FListe->GetLigneGrille(2));
  // The grid finds the button by a key made of its name, the column and the grid row, for instance
  // "Plus 0 3" for column 0 and row 3.
  TDrawButton* bouton = Grille().ChercherBouton(u"Plus 0 " + IntToStr(FListe->GetLigneGrille(2)));
  ASSERT_NE(bouton, nullptr);
  EXPECT_TRUE(bouton->Visible);
  EXPECT_EQ(bouton->Hint, u"Autres couleurs");
  const TRect b = bouton->GetBoundsRect();
  // The button must keep at least 2 pixels from the right edge and lie entirely in the right half
  // of the cell.
  EXPECT_LE(b.Right, r.Right - 2);
  EXPECT_GT(b.Left, (r.Left + r.Right) / 2);
  EXPECT_GE(b.Top, r.Top);
  EXPECT_LE(b.Bottom, r.Bottom);
  // Painted again, the same widget.
  Peindre();
  // Pointer equality matters here: a new widget at each painting would pile up buttons and lose
  // the state of the one under the mouse.
  EXPECT_EQ(Grille().ChercherBouton(u"Plus 0 " + IntToStr(FListe->GetLigneGrille(2))), bouton);

  // Click zones are stored by column and grid row, and not by element.
  const auto zone = FListe->FZonesClic.find({0, FListe->GetLigneGrille(0)});
  ASSERT_NE(zone, FListe->FZonesClic.end());
  EXPECT_EQ(zone->second->Hint, u"Échantillon");
  const TRect z = zone->second->GetBoundsRect();
  const TRect c0 = Grille().CellRect(0, FListe->GetLigneGrille(0));
  // The zone is as wide as the picture, 12 pixels, and starts within 12 pixels of the cell's left
  // edge, since the picture is aligned left. A zone over the whole cell would fail here.
  EXPECT_EQ(z.Width(), 12);
  EXPECT_GE(z.Left, c0.Left);
  EXPECT_LT(z.Left, c0.Left + 12);
}

// A title's parameter button is the column title's own; its other buttons
// are widgets of the title cell.
TEST_F(QLInfoColonneListeSelec, BoutonsDuTitre) {
  struct TContenuTitre : TContenuCellules {
    bool GetOptionsTitre(TListeSelec*, TypeLigneTitre, int32_t ACol, TypeOptionsAffichageTitre& AOptions) override {
      // A temporary cell description is used only to build the buttons, whose set is then handed
      // to the title's options. Columns other than 0 pass on an empty set.
      auto cellule = TypeOptionsAffichageCellule::Create(nullptr, 0, true);
      if (ACol == 0) {
        cellule.AjouterBoutonParametres(u"Réglages", nullptr);
        cellule.AjouterBouton3Pts(u"Menu", u"Plus de choix", nullptr, TPicTextPosition::ptpRightPicCenterTxt);
      }
      AOptions.FBoutonsCellule = cellule.FBoutonsCellule;
      return true;
    }
  };
  TContenuTitre contenu;
  // With a single title row, the title cell is column 0, row 0, which gives the key "Menu 0 0"
  // used below.
  FListe->SetNombreLignesFixes(1);
  ASSERT_TRUE(FListe->SetContenu(&contenu, {}));
  Peindre();
  auto* colonne = FListe->GetInfoColonneGrille(0);
  // The parameter button is reached through the column object, whereas the menu button is looked
  // up in the grid like the button of an ordinary cell.
  ASSERT_NE(colonne->FBtnTitleParametre, nullptr);
  EXPECT_EQ(colonne->FBtnTitleParametre->Hint, u"Réglages");
  TDrawButton* menu = Grille().ChercherBouton(u"Menu 0 0");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->Visible);
  const TRect t = Grille().CellRect(0, 0), b = menu->GetBoundsRect();
  EXPECT_LE(b.Right, t.Right);
  EXPECT_GE(b.Top, t.Top);
  EXPECT_LE(b.Bottom, t.Bottom);
}

// With HTML documents allowed, an HTML cell draws the content's document;
// without the option, its text as HTML.
TEST_F(QLInfoColonneListeSelec, DocumentHtmlDuContenu) {
  struct TContenuHtml : TContenuCellules {
    THtmlDocument Document;
    bool GetOptionsCellule(TListeSelec*, int32_t, int32_t AElement, TypeOptionsAffichageCellule& AOptions) override {
      if (AElement == 1) AOptions.AfficherHtml(true);
      return true;
    }
    // Offered in both passes, so the list option alone decides whether the document is used.
    THtmlDocument* GetDocumentHtml(TListeSelec*, int32_t, int32_t AElement) override {
      return AElement == 1 ? &Document : nullptr;
    }
  };
  for (const bool avecDocument : {true, false}) {
    SCOPED_TRACE(avecDocument);
    TContenuHtml contenu;
    TypeOptionsListeSelec options;
    if (avecDocument) options.Inclure(O::cSelecAvecDocumentHtml);
    ASSERT_TRUE(FListe->SetContenu(&contenu, options));
    Peindre();
    // Asks the grid which drawing procedures serve this one cell, which reveals the path taken
    // without comparing pixels.
    Grille().CollecterProcsPeinture({0, FListe->GetLigneGrille(1)});
    const auto& procs = Grille().ProcsPeinture;
    // A document goes through the cached drawing and plain text through the direct one.
    const String attendue = avecDocument ? u"DrawStdHTMLCache" : u"DrawStdHTML";
    EXPECT_NE(std::find(procs.begin(), procs.end(), attendue), procs.end());
    // contenu ends with this pass of the loop, so the list must let go of it first and not keep a
    // pointer to a destroyed object.
    FListe->DetacherContenu();
  }
}

// Two columns merged on a row show the first one's text across both, and
// an export writes it once.
TEST_F(QLInfoColonneListeSelec, CellulesFusionneesPeintesDUnTenant) {
  struct TContenuFusion : TContenuCellules {
    // The columns whose text was requested for the merged row, in order.
    std::vector<String> Demandes;
    bool GetOptionsCellule(TListeSelec*, int32_t ACol, int32_t AElement, TypeOptionsAffichageCellule& AOptions) override {
      if (AElement == 1) AOptions.ColsContenuAFusionner = {0, 1};
      (void)ACol;
      return true;
    }
    String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement) override {
      if (AElement == 1) Demandes.push_back(IntToStr(ACol));
      // The column number is added to the text, so the result tells which column supplied it:
      // u"Vert.0" comes from column 0.
      return TContenuCellules::GetTexteCellule(AListe, ACol, AElement) + u"." + IntToStr(ACol);
    }
  };
  TContenuFusion contenu;
  ASSERT_TRUE(FListe->SetContenu(&contenu, {}));
  FListe->DefinirColonnes({0, 1}, {50, 50}, {});
  // Setting up the columns may have asked for texts already; only requests made by the painting
  // count.
  contenu.Demandes.clear();
  Peindre();
  // Each of the two cells paints the run with column 0's text.
  EXPECT_FALSE(contenu.Demandes.empty());
  // Column 1 must never be asked: its cell paints its share of the text of column 0.
  for (const String& d : contenu.Demandes) EXPECT_EQ(d, u"0");
  // The tab is the separator, and nothing follows it because the second cell of the merged pair is
  // exported empty.
  EXPECT_EQ(Export()[size_t(FListe->GetLigneGrille(1))], u"Vert.0\t");
}

// Group rows ask the content about the row's element: in a check list the
// row is drawn by the columns (column 0 keeps the checks), the check column
// is editable and draws the element's check, a row spanning the whole line
// takes the cell's text.
TEST_F(QLInfoColonneListeSelec, LignesDeGroupeDecritesParLeContenu) {
  struct TContenuGroupes : TContenuCellules {
    // The test numbers its group rows from 10, so row 12 stands for element 2. The gap makes any
    // confusion between a group number and an element visible.
    void GetElementCumul(int32_t ANumero, int32_t& AElement) override { AElement = ANumero - 10; }
    bool GetOptionsCellule(TListeSelec*, int32_t, int32_t AElement, TypeOptionsAffichageCellule& AOptions) override {
      if (AElement == 2) AOptions.InitCumul(1, false);
      return true;
    }
  };
  TContenuGroupes contenu;
  ASSERT_TRUE(FListe->SetContenu(&contenu, {O::cSelecAvecCheck}));
  // With checks on, grid column 0 is the check column and has no content column, hence -1. The
  // content's column 0 is then grid column 1.
  auto* check = FListe->GetInfoColonneGrille(0);
  auto* donnees = FListe->GetInfoColonneGrille(1);
  ASSERT_EQ(check->ColContenu(), -1);

  TypeInfoCumul cumul = TypeInfoCumul::CreateLigneSeule(true, TypeDessinCumul::dcLigne);
  TypeInfosCell cellule;
  ASSERT_TRUE(check->CompleterInfosCumul(12, cumul, cellule));
  // The row came in as dcLigne and is switched to custom drawing, so that each column can paint
  // its own part.
  EXPECT_EQ(cumul.DessinCumul, TypeDessinCumul::dcLigneCustom);
  EXPECT_EQ(cumul.CustomColIndex, 1);
  EXPECT_TRUE(cumul.OptionsCumul.Contient(TypeOptionCumul::ocEditable));

  // Started afresh, because the previous call changed the description it was given.
  cumul = TypeInfoCumul::CreateLigneSeule(true, TypeDessinCumul::dcLigne);
  ASSERT_TRUE(donnees->CompleterInfosCumul(12, cumul, cellule));
  EXPECT_EQ(cumul.DessinCumul, TypeDessinCumul::dcLigneCustom);
  // No common text here: in custom drawing the columns supply their own.
  EXPECT_TRUE(cumul.Texte.empty());

  // Without checks the grid draws the row whole with the cell's text.
  TListeSelec* simple = Nouveau<TListeSelec>(FForme, nullptr);
  simple->SetParent(FForme);
  TContenuGroupes autre;
  ASSERT_TRUE(simple->SetContenu(&autre, {}));
  TypeInfoCumul ligneEntiere = TypeInfoCumul::CreateLigneSeule(true, TypeDessinCumul::dcLigne);
  ASSERT_TRUE(simple->GetInfoColonneGrille(0)->CompleterInfosCumul(12, ligneEntiere, cellule));
  EXPECT_EQ(ligneEntiere.DessinCumul, TypeDessinCumul::dcLigne);
  // Group 12 gives element 2, whose text is the third entry of Textes.
  EXPECT_EQ(ligneEntiere.Texte, u"Bleu");
  EXPECT_EQ(cellule.FTexte, u"Bleu");
  // autre is a local of this test, so its list is detached before the variable goes away.
  simple->DetacherContenu();

  // Leaves only the check drawn by the direct call below.
  contenu.ChecksDessinees.clear();
  TRect r = Grille().CellRect(0, FListe->GetLigneGrille(2)), ligne = r;
  check->DessinerCumulPersonnalise(12, r, ligne, {}, cumul);
  ASSERT_EQ(contenu.ChecksDessinees.size(), 1u);
  // The content is asked about element 2 and not about group number 12: the conversion happens
  // before the check is drawn.
  EXPECT_EQ(contenu.ChecksDessinees[0].first, 2);
}

// Total rows: each column's text from the content, the caption from the
// column left of the first total column, hints and double clicks routed.
TEST_F(QLInfoColonneListeSelec, LignesDeTotalDemandeesAuContenu) {
  struct TContenuTotaux : TContenuCellules {
    std::vector<String> Appels;
    String GetTexteTotal(TListeSelec*, int32_t ACol, int32_t ALigneTotal, TypeOptionsAffichageCellule&) override {
      // Column and total row both appear in the text, so a swapped or wrong index shows up in the
      // result.
      return u"Total " + IntToStr(ACol) + u"/" + IntToStr(ALigneTotal);
    }
    String GetHintTotal(TListeSelec*, int32_t ACol, int32_t ALigneTotal) override {
      return u"Somme " + IntToStr(ACol) + u"/" + IntToStr(ALigneTotal);
    }
    void SurDoubleClicTotal(TListeSelec*, int32_t ACol, int32_t ALigneTotal) override {
      Appels.push_back(u"SurDoubleClicTotal " + IntToStr(ACol) + u" " + IntToStr(ALigneTotal));
    }
    void DessinerOverlay(TListeSelec*, int32_t ACol, int32_t AElement, const TRect&, TCanvas*, bool, bool) override {
      Appels.push_back(u"DessinerOverlay " + IntToStr(ACol) + u" " + IntToStr(AElement));
    }
  };
  TContenuTotaux contenu;
  // Column 1 is declared a total column and one total row is reserved before the content is bound.
  FListe->FColonnes.ColonnesTotal.Ajouter(1);
  FListe->FColonnes.NombreLignesTotal = 1;
  ASSERT_TRUE(FListe->SetContenu(&contenu, {}));
  FListe->DefinirColonnes({0, 1}, {50, 50}, {});
  EXPECT_EQ(FListe->GetColonneFixeTotal(), 1);
  // The total row becomes a fixed row at the bottom of the grid.
  EXPECT_EQ(FListe->ListeChoix()->NombreLignesFixesBas(), 1);
  auto* colonne1 = FListe->GetInfoColonneGrille(1);
  TypeInfosCell titre;
  // Column 1 is the one asked, yet the caption comes back with the content's text for column 0,
  // the column to its left.
  ASSERT_TRUE(colonne1->GetFixedBottomTitleInfosCell(0, {}, titre));
  EXPECT_EQ(titre.FTexte, u"Total 0/0");
  // Unlike the caption, the hint is that of the column itself.
  EXPECT_EQ(colonne1->HintFixedBottomRow(0), u"Somme 1/0");
  colonne1->DoubleClickFixedBottomRow(1, 0);
  TRect r = Grille().CellRect(1, FListe->GetLigneGrille(2));
  bool rafraichir = false;
  // The grid row is converted back into element 2 before the content is called. The canvas can be
  // null because this content only records the call.
  colonne1->DessinerCelluleOverlay(1, FListe->GetLigneGrille(2), r, nullptr, false, rafraichir);
  EXPECT_EQ(contenu.Appels, (std::vector<String>{u"SurDoubleClicTotal 1 0", u"DessinerOverlay 1 2"}));
}

class TContenuFamilles : public TContenuSelec {
public:
  // Each pair holds a name and whether it is a family. A family comes before its fruits, since it
  // serves as their group row.
  std::vector<std::pair<String, bool>> Lignes = {{u"Agrumes", true},  {u"Citron", false}, {u"Orange", false},
                                                 {u"Baies", true},    {u"Cassis", false}, {u"Myrtille", false}};
  // The chosen entry of the sort combo: 1 groups by family, 0 shows the families as ordinary rows.
  int32_t Regroupement = 1;

  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  bool Remplir(TListeSelec*, std::vector<int32_t>& ASelectionnes, std::vector<int32_t>&, int32_t& ANombre,
               bool) override {
    ANombre = int32_t(Lignes.size());
    // Citron and Cassis, one selected fruit in each family.
    ASelectionnes = {1, 4};
    return false;
  }
  String GetTexteCellule(TListeSelec*, int32_t ACol, int32_t AElement) override {
    // The creation row has no element: it shows a prompt in the first column and nothing in the
    // second.
    if (AElement < 0) return ACol == 0 ? u"Nouveau fruit" : u"";
    const auto& [nom, famille] = Lignes[size_t(AElement)];
    if (ACol == 0) return nom;
    // Elements 1 and 4 leave remainder 1 and are u"Jaune"; 2 and 5 are u"Rouge". Families have no
    // colour text.
    return famille ? String() : (AElement % 3 == 1 ? u"Jaune" : u"Rouge");
  }
  String GetTitreColonne(TListeSelec*, int32_t ACol, TypeLigneTitre) override {
    return ACol == 0 ? u"Fruit" : u"Couleur";
  }
  bool GetOptionsCellule(TListeSelec*, int32_t, int32_t AElement, TypeOptionsAffichageCellule& AOptions) override {
    // The sign of AElement is tested first, because the creation row's negative index must not
    // reach Lignes.
    if (AElement >= 0 && Lignes[size_t(AElement)].second && Regroupement > 0) AOptions.InitCumul(1, false);
    return true;
  }
  // Fruits and the creation row carry a check; family rows do not.
  bool AvecCoche(int32_t AElement) override { return AElement < 0 || !Lignes[size_t(AElement)].second; }
  // The test's check pictures come in one size.
  bool AvecGrandeCoche(int32_t) override { return true; }
};

TEST_F(QLInfoColonneListeSelec, EcranListeACocherRegroupeeAvecLigneDeCreation) {
  // Declared before the list is filled and painted, so the fixture's pictures are in place for the
  // whole test.
  ListeFixture::TCacheImagesFixture images;
  TContenuFamilles contenu;
  // Entry 1 is selected at the start and matches the initial value of Regroupement, so the combo
  // and the rows agree in the first painting.
  FListe->DefinirTris({u"Aucun", u"Famille"}, 1);
  // The callback writes into contenu by reference, so a change of sort reaches GetOptionsCellule
  // the next time the cells are described.
  FListe->FActionTri = [&](TListeSelec*, int32_t AEntree) { contenu.Regroupement = AEntree; };
  ASSERT_TRUE(FListe->SetContenu(&contenu, {O::cSelecAvecCheck, O::cSelecAvecLigneNouveau}));
  FListe->DefinirColonnes({0, 1}, {60, 40}, {});
  FListe->MettreAJourAffichage();
  // The whole list control is captured rather than its grid alone, so the sort combo is part of
  // the compared image.
  auto image = Capturer(FListe);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "EcranListeSelec.png"));
}

} // namespace QuorlinTest::QLInfoColonneListeSelecTest
