// The import preview over real simulations: a delimited text previewed
// against a small import (missing required fields counted, 10 lines or
// all, titles and cell looks by verdict, the field menu changing both
// mappings), the coloured cells on screen, and a directory-like source
// whose columns are chosen (two title rows, unmapped columns hidden,
// columns removed, the field-selection dialog's choices).
#include "console/import/FicheImportSelectionChamps.h"
#include "console/import/FrameImportSelectionChamps.h"
#include "console/import/ImportSourceAvecSelection.h"
#include "console/import/tests/ImportEssai.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "tests/support/ProgressionTemoin.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLMerePatience.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/tests/support/RepondreFiche.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/tests/ListeFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace QuorlinTest::FrameImportSelectionChampsTest {

using namespace Quorlin;
using namespace Quorlin::ImportEssai;
using S = TypeSolutionErreurImportation;

QL_RESSOURCE(FrameImportSelectionChampsEssai, RS_Adresse, u"Adresse")
QL_RESSOURCE(FrameImportSelectionChampsEssai, RS_AdresseAutre, u" ADRESSE ")
QL_RESSOURCE(FrameImportSelectionChampsEssai, RS_Detail, u"Détail")

TImport* CreerTable(TBaseXiAvecSession*, const TypeContexteImportExport&, const TypeMapInterfaces&) {
  return Nouveau<TImportEssai>([](TImportEssai& t) {
    t.AjouterChamp(new TChampImportString(u"A", true));
    t.AjouterChamp(new TChampImportString(u"B", true));
    t.AjouterChamp(new TChampImportInteger(u"Age", false));
    t.AjouterChamp(new TChampImportString(u"Rue", false));
    t.AjouterChamp(new TChampImportString(u"Ville", false));
    t.AjouterChamp(new TChampImportString(u"CP", false));
  });
}

// The user's side of an import window: the table's view, the simulation
// view over a text, the format's mapping, and the frame placed in a form.
class ApercuTexte : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 900, 420);
    FFrame = Nouveau<TFrameImportSelectionChamps>(FForme);
    FFrame->FabriquePatience = [this] {
      ++FPatiences;
      return TRef<IProgression>();
    };
    FFrame->PlacerDans(FForme);
    FFrame->SetSurModification([this](TObjet*) { ++FModifications; });
    FForme->Show();
  }
  void TearDown() override {
    FForme->Free();
    TEssaiIhm::TearDown();
  }
  // A new preview source over the text, then the frame refilled with reset,
  // as the window does after every change of its options.
  void Previsualiser(std::string_view ATexte) {
    FFlux = FluxDe(Utf8(ATexte));
    FVue.ViewSourceTxt()->FSeparateurChamps = u';';
    FVue.SetFichier(FFlux.get(), u"essai.csv");
    FSource.reset(FVue.InitSourceImport(true));
    FFrame->Initialiser(&FVue, &FTable, Import(), &FReference, true);
  }
  TImport* Import() { return dynamic_cast<TImport*>(FTable.FTable); }
  TChampImportExport* Champ(const String& ANom) { return Import()->ChercherChamp(ANom); }
  TMenuItem* ItemMenu(TMenuItem* AParent, const String& ACaption) {
    for (int32_t i = 0; i < AParent->Count(); ++i)
      if (AParent->Items(i)->Caption() == ACaption) return AParent->Items(i);
    return nullptr;
  }
  // The frame's choice of a field for a column through its menu.
  void Choisir(const String& AColonne, std::vector<String> AChemin) {
    FFrame->OuvrirMenuColonne(AColonne);
    TMenuItem* item = FFrame->PopupChoixColonne()->Items();
    for (const String& c : AChemin) {
      item = ItemMenu(item, c);
      ASSERT_NE(item, nullptr) << ChaineVersUtf8(c);
    }
    item->Click();
  }
  int32_t LignesDonnees() { return FFrame->AffListe()->RowCount() - FFrame->AffListe()->FixedRows(); }

  ListeFixture::TCacheImagesFixture FImages;
  TViewImportExportTable FTable{nullptr,
                                u"T",
                                u"T",
                                CreerTable,
                                {{u"A", u"Nom A", 10},
                                 {u"B", u"Nom B", 10},
                                 {u"Age", u"Âge", 3},
                                 {u"Rue", u"Rue", 10},
                                 {u"Ville", u"Ville", 10},
                                 {u"CP", u"Code postal", 5}},
                                {{u"Rue", &RS_Adresse}, {u"Ville", &RS_AdresseAutre}, {u"CP", &RS_Adresse},
                                 {u"CP", &RS_Detail}},
                                TypeContexteImportExport{},
                                TypeMapInterfaces{}};
  TViewImportSimulation FVue{TypeSourceImport::tsiTexteAvecSeparateur};
  TCorrespondanceImport FReference{true};
  std::unique_ptr<TMemoryStream> FFlux;
  std::unique_ptr<TSourceImport> FSource;
  TForm* FForme = nullptr;
  TFrameImportSelectionChamps* FFrame = nullptr;
  int32_t FModifications = 0;
  int32_t FPatiences = 0;
};

std::string Lignes(int32_t ANombre) {
  std::string r;
  for (int32_t i = 1; i <= ANombre; ++i) r += "Ana" + std::to_string(i) + ";Bob;" + std::to_string(20 + i) + "\r\n";
  return r;
}

// A header row maps the columns it names to their fields, by a field's
// name or its caption, letter case, accents and punctuation aside; a
// field another column already has (by the format, or further left) is
// not taken twice, and a name of no field leaves its column to choose.
TEST_F(ApercuTexte, LEnTeteAssocieLesColonnesQuIlNomme) {
  struct TCas {
    const char* Nom;
    std::string EnTete;
    std::map<String, String> Format;     // column → field, before the header
    std::vector<const char16_t*> Champs;  // each column's field, "" none
  };
  const TCas cas[] = {
      {"noms et libellés", "nom a;B;âge;Code-Postal;Pays", {}, {u"A", u"B", u"Age", u"CP", u""}},
      {"déjà donné par le format", "A;b;ville", {{u"1", u"B"}}, {u"B", u"", u"Ville"}},
      {"deux fois le même", "Rue;RUE", {}, {u"Rue", u""}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FReference.Vider();
    for (const auto& [colonne, champ] : c.Format) FReference.Associer(colonne, Champ(champ));
    // As many cells in the rows as in the header.
    std::string ligne = "1";
    for (const char car : c.EnTete)
      if (car == ';') ligne += ";1";
    ASSERT_NO_FATAL_FAILURE(Previsualiser(c.EnTete + "\r\n" + ligne + "\r\n" + ligne + "\r\n"));
    TCorrespondanceImport* correspondance = FFrame->GetCorrespondance();
    ASSERT_NE(correspondance, nullptr);
    for (size_t i = 0; i < c.Champs.size(); ++i) {
      TChampImportExport* champ = correspondance->GetChamp(IntToStr(int64_t(i) + 1));
      EXPECT_EQ(champ ? champ->FNom : String(), c.Champs[i]) << "column " << i + 1;
      // The format hears of it, as of a choice from the menu.
      TChampImportExport* reference = FReference.GetChamp(IntToStr(int64_t(i) + 1));
      EXPECT_EQ(reference ? reference->FNom : String(), c.Champs[i]) << "column " << i + 1;
    }
  }
}

TEST_F(ApercuTexte, ChampsManquantsDixLignesPuisToutes) {
  Previsualiser(Lignes(25));
  EXPECT_EQ(FFrame->ColonnesAffichees(), (std::vector<String>{u"1", u"2", u"3"}));
  // The first line, skipped as the titles, then 10 lines.
  EXPECT_EQ(LignesDonnees(), 11);
  EXPECT_EQ(FFrame->CelluleApercu(u"1", 1).Solution, S::SEI_NonTraite);
  EXPECT_EQ(FFrame->CelluleApercu(u"1", 11).Texte, u"Ana11");
  EXPECT_EQ(FFrame->LabelMessageErreur()->Caption(), u"2 champ(s) manquant(s).");
  EXPECT_EQ(FFrame->LabelChampsObligatoires()->Caption(), u"* Au moins un de ces champs est obligatoire");
  EXPECT_TRUE(FFrame->LabelChampsObligatoires()->Visible()) << "a field here is required";
  EXPECT_EQ(FFrame->LibelleTitre(u"1", 0), u"À associer");
  EXPECT_TRUE(FFrame->PanelMessage()->Visible());
  EXPECT_EQ(FPatiences, 1);

  // The format maps column 1; a reset takes it by name.
  FReference.Associer(u"1", Champ(u"A"));
  Previsualiser(Lignes(25));
  EXPECT_EQ(FFrame->LibelleTitre(u"1", 0), u"* Nom A");
  EXPECT_EQ(FFrame->GetCorrespondance()->GetChamp(u"1"), Champ(u"A"));
  EXPECT_EQ(FFrame->LabelMessageErreur()->Caption(), u"1 champ(s) manquant(s).");

  // "Visualiser toutes les données": the option read into the view.
  TProprietes options;
  options.Affecter(u"TOUTVOIR", TypeValeurProp(true));
  FVue.LireOptions(&options);
  FVue.ViewSourceTxt()->FSeparateurChamps = u';';
  Previsualiser(Lignes(25));
  EXPECT_EQ(LignesDonnees(), 25);

  // Everything mapped: no count.
  FReference.Associer(u"2", Champ(u"B"));
  Previsualiser(Lignes(3));
  EXPECT_EQ(FFrame->LabelMessageErreur()->Caption(), u"");
  EXPECT_EQ(LignesDonnees(), 3);
  EXPECT_EQ(FFrame->CelluleApercu(u"1", 25).Texte, u"");

  FFrame->Masquer();
  EXPECT_EQ(FFrame->GetCorrespondance(), nullptr);
  EXPECT_FALSE(FFrame->PanelMessage()->Visible());
  EXPECT_EQ(FFrame->AffListe()->RowCount(), 1);
  EXPECT_EQ(FModifications, 0) << "refills are not the user's changes";
}

TEST_F(ApercuTexte, VerdictsDesCellulesEtBulles) {
  FReference.Associer(u"1", Champ(u"A"));
  FReference.Associer(u"2", Champ(u"B"));
  FReference.Associer(u"3", Champ(u"Age"));
  // The text view skips its first line by default: the title line.
  Previsualiser("a;b;c;d\r\nAna;Bob;12;x\r\n;Bob;12;x\r\nAna; Bob ;douze;x\r\n");
  struct Cas {
    const char16_t* Colonne;
    int32_t Ligne;
    S Solution;
    const char16_t* Texte;
    TFontStyles Style;
    TColor Couleur;
    const char16_t* Titre;
  };
  const TColor rouge = RGB(255, 0, 0);
  const Cas cas[] = {
      {u"1", 1, S::SEI_NonTraite, u"a", {fsItalic}, clNone, u"Cette ligne ne sera pas traitée."},
      {u"3", 2, S::SEI_OK, u"12", {}, clNone, u""},
      {u"1", 3, S::SEI_PasDeSolution, u"<vide>", {fsBold}, rouge, u"Cette ligne ne sera pas importée !"},
      {u"2", 4, S::SEI_Modification, u" Bob ", {fsItalic}, rouge, u"Ce champ sera modifié !"},
      {u"3", 4, S::SEI_ValeurDefaut, u"douze", {fsItalic}, rouge, u"Ce champ ne sera pas importé !"},
  };
  for (const Cas& c : cas) {
    const auto cellule = FFrame->CelluleApercu(c.Colonne, c.Ligne);
    SCOPED_TRACE(ChaineVersUtf8(c.Texte));
    EXPECT_EQ(cellule.Solution, c.Solution);
    EXPECT_EQ(cellule.Texte, c.Texte);
    EXPECT_EQ(cellule.Style, c.Style);
    EXPECT_EQ(cellule.Couleur, c.Couleur);
    EXPECT_EQ(cellule.Etat.Contient(TOrvikDrawState::gdNotEditable), c.Solution == S::SEI_NonTraite);
    const String hint = FFrame->HintCellule(c.Colonne, c.Ligne);
    EXPECT_EQ(hint, c.Titre[0] ? String(c.Titre) + u"\r\n" + cellule.Message : cellule.Message);
  }
  EXPECT_EQ(FFrame->HintCellule(u"1", 1), u"Cette ligne ne sera pas traitée.\r\nPremière ligne ignorée");
  EXPECT_EQ(FFrame->HintCellule(u"2", 4),
            u"Ce champ sera modifié !\r\nLes espaces présents au début ou à la fin seront supprimés.\r\n\" Bob \" "
            u"devient \"Bob\"");
  // The list asks the frame: a changed cell's hint is forced, a plain
  // cell's own text shows only when it does not fit.
  TQuorlinListe* grille = FFrame->AffListe()->Liste();
  // The cells under a point are the last paint's.
  grille->Invalidate();
  Application->ProcessMessages();
  grille->DessinerGrille();
  String texte, bulle;
  const TRect modifiee = grille->CellRect(1, FFrame->AffListe()->FixedRows() + 3);
  EXPECT_TRUE(FFrame->AffListe()->ConstruireHintCellule({1, FFrame->AffListe()->FixedRows() + 3},
                                                        {modifiee.Left + 2, modifiee.Top + 2}, texte, bulle));
  EXPECT_EQ(texte, FFrame->HintCellule(u"2", 4));
  const TRect simple = grille->CellRect(2, FFrame->AffListe()->FixedRows() + 1);
  EXPECT_FALSE(FFrame->AffListe()->ConstruireHintCellule({2, FFrame->AffListe()->FixedRows() + 1},
                                                         {simple.Left + 2, simple.Top + 2}, texte, bulle));
  // The unmapped column is shown as not editable; advice is orange.
  EXPECT_TRUE(FFrame->CelluleApercu(u"4", 2).Etat.Contient(TOrvikDrawState::gdNotEditable));
  FVue.SetInfosChamp(u"3", 1, S::SEI_Conseil, u"Âge élevé");
  EXPECT_EQ(FFrame->CelluleApercu(u"3", 2).Style, TFontStyles{fsItalic});
  EXPECT_EQ(FFrame->CelluleApercu(u"3", 2).Couleur, RGB(255, 165, 0));
  EXPECT_EQ(FFrame->HintCellule(u"3", 2), u"Attention :\r\nÂge élevé");
  EXPECT_EQ(FFrame->TitreVerdict(S::SEI_AIgnorer), u"Ce champ ne sera pas importé !");
  EXPECT_EQ(FFrame->TitreVerdict(S::SEI_ImportImpossible), u"Import impossible");
}

// The pixels of a cell's text: how many are near the colour.
int32_t PixelsDeCouleur(const TBitmap& AImage, const TRect& ARect, TColor ACouleur) {
  int32_t n = 0;
  for (int32_t y = ARect.Top; y < ARect.Bottom; ++y)
    for (int32_t x = ARect.Left; x < ARect.Right; ++x) {
      const TColor p = AImage.Pixel(x, y);
      if (std::abs(GetRValue(p) - GetRValue(ACouleur)) < 40 && std::abs(GetGValue(p) - GetGValue(ACouleur)) < 40 &&
          std::abs(GetBValue(p) - GetBValue(ACouleur)) < 40)
        ++n;
    }
  return n;
}

TEST_F(ApercuTexte, CellulesColoreesALEcran) {
  FReference.Associer(u"1", Champ(u"A"));
  FReference.Associer(u"2", Champ(u"B"));
  FReference.Associer(u"3", Champ(u"Age"));
  Previsualiser("a;b;c\r\nAna;Bob;12\r\nAna; Bob ;12\r\nAnaBis;Bob;13\r\n");
  FVue.SetInfosChamp(u"3", 3, S::SEI_Conseil, u"Âge élevé");
  TQuorlinListe* grille = FFrame->AffListe()->Liste();
  FFrame->AffListe()->Repaint();
  const std::unique_ptr<TBitmap> image = Capturer(grille);
  const int32_t titres = FFrame->AffListe()->FixedRows();
  auto cellule = [&](int32_t ACol, int32_t ALigne) {
    TRect r = grille->CellRect(ACol, titres + ALigne - 1);
    r.Left += 1;
    r.Top += 1;
    return r;
  };
  const TColor rouge = RGB(255, 0, 0), orange = RGB(255, 165, 0);
  // Line 3: " Bob " is corrected (red), line 4's age is advice (orange);
  // line 2 is plain.
  EXPECT_GT(PixelsDeCouleur(*image, cellule(1, 3), rouge), 5);
  EXPECT_EQ(PixelsDeCouleur(*image, cellule(0, 3), rouge), 0);
  EXPECT_GT(PixelsDeCouleur(*image, cellule(2, 4), orange), 5);
  EXPECT_EQ(PixelsDeCouleur(*image, cellule(2, 4), rouge), 0);
  for (int32_t col = 0; col < 3; ++col) {
    EXPECT_EQ(PixelsDeCouleur(*image, cellule(col, 2), rouge), 0) << col;
    EXPECT_EQ(PixelsDeCouleur(*image, cellule(col, 2), orange), 0) << col;
  }
}

TEST_F(ApercuTexte, MenuDesChampsEtChoix) {
  Previsualiser(Lignes(4));
  TMenuItem* racine = FFrame->PopupChoixColonne()->Items();
  // The form's two items are gone; categories nest, one submenu per name
  // whatever its case and blanks.
  std::vector<String> captions;
  for (int32_t i = 0; i < racine->Count(); ++i) captions.push_back(racine->Items(i)->Caption());
  EXPECT_EQ(captions, (std::vector<String>{u"À associer", u"-", u"Nom A", u"Nom B", u"Âge", u"Adresse"}));
  TMenuItem* adresse = ItemMenu(racine, u"Adresse");
  ASSERT_EQ(adresse->Count(), 3);
  EXPECT_EQ(adresse->Items(0)->Caption(), u"Rue");
  EXPECT_EQ(adresse->Items(1)->Caption(), u"Ville");
  EXPECT_EQ(adresse->Items(2)->Caption(), u"Détail");
  EXPECT_EQ(adresse->Items(2)->Items(0)->Caption(), u"Code postal");
  EXPECT_EQ(ItemMenu(racine, u"À associer")->Tag(), TFrameImportSelectionChamps::KTagAAssocier);

  // A required field missing is red with its star; nothing is bold yet.
  auto aspect = [&](TMenuItem* AItem) { return FFrame->AspectMenuItem(AItem); };
  EXPECT_TRUE(aspect(ItemMenu(racine, u"Nom A")).Rouge);
  EXPECT_TRUE(aspect(ItemMenu(racine, u"Nom A")).Etoile);
  EXPECT_FALSE(aspect(ItemMenu(racine, u"Âge")).Etoile);
  EXPECT_FALSE(aspect(adresse).Gras);

  Choisir(u"2", {u"Nom B"});
  EXPECT_EQ(FFrame->GetCorrespondance()->GetChamp(u"2"), Champ(u"B"));
  EXPECT_EQ(FReference.GetChamp(u"2"), Champ(u"B"));
  EXPECT_EQ(FFrame->LibelleTitre(u"2", 0), u"* Nom B");
  EXPECT_EQ(FFrame->LabelMessageErreur()->Caption(), u"1 champ(s) manquant(s).");
  EXPECT_EQ(FModifications, 1);
  racine = FFrame->PopupChoixColonne()->Items();
  EXPECT_TRUE(aspect(ItemMenu(racine, u"Nom B")).Gras);
  EXPECT_FALSE(aspect(ItemMenu(racine, u"Nom B")).Rouge);

  Choisir(u"3", {u"Adresse", u"Détail", u"Code postal"});
  EXPECT_EQ(FFrame->GetCorrespondance()->GetChamp(u"3"), Champ(u"CP"));
  EXPECT_EQ(FFrame->LibelleTitre(u"3", 0), u"Adresse - Détail - Code postal");
  EXPECT_TRUE(aspect(ItemMenu(FFrame->PopupChoixColonne()->Items(), u"Adresse")).Gras);

  // "À associer" unmaps in both mappings.
  Choisir(u"2", {u"À associer"});
  EXPECT_EQ(FFrame->GetCorrespondance()->GetChamp(u"2"), nullptr);
  EXPECT_EQ(FReference.GetChamp(u"2"), nullptr);
  EXPECT_EQ(FFrame->LibelleTitre(u"2", 0), u"À associer");
  EXPECT_EQ(FFrame->LabelMessageErreur()->Caption(), u"2 champ(s) manquant(s).");
  EXPECT_EQ(FModifications, 3);
}

TEST_F(ApercuTexte, MenuALEcran) {
  Previsualiser(Lignes(4));
  TQuorlinListe* grille = FFrame->AffListe()->Liste();
  auto ouvrir = [&](int32_t ACol) {
    const TRect titre = grille->CellRect(ACol, 0);
    Cliquer(grille, {titre.Left + 5, titre.Top + 5}, mbLeft);
    std::vector<TElementMenuMontre> elements;
    TPoint coin;
    EXPECT_TRUE(MenuMontre(elements, coin));
    EXPECT_EQ(coin, grille->ClientToScreen(TPoint{titre.Left, titre.Bottom}));
    std::vector<std::string> libelles;
    for (const auto& e : elements) libelles.push_back(e.Libelle);
    return libelles;
  };
  EXPECT_EQ(ouvrir(1), (std::vector<std::string>{"À associer", "-", "Nom A", "Nom B", "Âge", "Adresse"}));
  const TColor rouge = RGB(255, 0, 0);
  auto rouges = [&] {
    const std::unique_ptr<TBitmap> menu = CapturerMenu();
    return PixelsDeCouleur(*menu, TRect{0, 0, menu->Width(), menu->Height()}, rouge);
  };
  EXPECT_GT(rouges(), 10) << "the two required fields are missing";
  ASSERT_TRUE(ChoisirDansMenu("Nom B"));
  EXPECT_EQ(FFrame->GetCorrespondance()->GetChamp(u"2"), Champ(u"B"));
  EXPECT_EQ(FModifications, 1);
  ouvrir(0);
  ASSERT_TRUE(ChoisirDansMenu("Nom A"));
  EXPECT_EQ(FFrame->GetCorrespondance()->GetChamp(u"1"), Champ(u"A"));
  ouvrir(2);
  EXPECT_EQ(rouges(), 0) << "none missing any more";
  FermerMenu();
}

TEST_F(ApercuTexte, ClicsEtLargeursDesColonnes) {
  Previsualiser(Lignes(4));
  TQuorlinListe* grille = FFrame->AffListe()->Liste();
  // A click in a data cell makes its column current; one in the title
  // opens the field menu for that column and keeps the current column.
  TRect r = grille->CellRect(1, 2);
  FFrame->AffListeMouseDown(mbLeft, {}, r.Left + 3, r.Top + 3);
  EXPECT_EQ(FFrame->ColonneCourante(), 1);
  r = grille->CellRect(2, 0);
  FFrame->AffListeMouseDown(mbLeft, {}, r.Left + 3, r.Top + 3);
  EXPECT_EQ(FFrame->ColonnePopup(), u"3");
  EXPECT_EQ(FFrame->ColonneCourante(), 1);
  uint16_t touche = VK_RIGHT;
  FFrame->AffListeKeyDown(touche, {});
  EXPECT_EQ(FFrame->ColonneCourante(), 2);
  touche = VK_RIGHT;
  FFrame->AffListeKeyDown(touche, {});
  EXPECT_EQ(FFrame->ColonneCourante(), 2) << "the last column stays current";
  touche = VK_TAB;
  FFrame->AffListeKeyDown(touche, {ssShift});
  EXPECT_EQ(FFrame->ColonneCourante(), 1);

  // Widths: the title's text plus 50 at least, never past the list's width
  // less 100; the user's width is kept until a reset.
  const int32_t largeur = FFrame->LargeurMemorisee(u"1");
  EXPECT_GE(largeur, grille->GetCanvasDessin()->TextWidth(u"À associer") + 50);
  EXPECT_LE(largeur, FFrame->AffListe()->Width() - 100);
  EXPECT_EQ(FFrame->AffListe()->GetLargeurColonne(u"1"), largeur);
  FFrame->AffListe()->SetLargeurColonne(u"1", 222);
  FFrame->AffListe()->SurTailleColonneChangee(FFrame->AffListe(), grille->ColonneParNom(u"1")->Numero);
  Choisir(u"2", {u"Nom B"});
  EXPECT_EQ(FFrame->LargeurMemorisee(u"1"), 222);
  EXPECT_EQ(FFrame->AffListe()->GetLargeurColonne(u"1"), 222);
  Previsualiser(Lignes(4));
  EXPECT_EQ(FFrame->LargeurMemorisee(u"1"), largeur);
}

TEST_F(ApercuTexte, CategorieDupliqueeDepuisLeMenu) {
  TViewImportExportTable telephones{nullptr,
                                    u"Tel",
                                    u"Téléphones",
                                    [](TBaseXiAvecSession* b, const TypeContexteImportExport& c,
                                       const TypeMapInterfaces& i) {
                                      return static_cast<TImportExport*>(Nouveau<TImportTelephones>(b, c, i));
                                    },
                                    {{u"Tel", u"Téléphone", 1}, {u"Num", u"Numéro", 12}},
                                    {},
                                    TypeContexteImportExport{},
                                    TypeMapInterfaces{}};
  FFlux = FluxDe(Utf8("a\r\n0102\r\n"));
  FVue.ViewSourceTxt()->FSeparateurChamps = u';';
  FVue.SetFichier(FFlux.get(), u"essai.csv");
  FSource.reset(FVue.InitSourceImport(true));
  auto* import = dynamic_cast<TImport*>(telephones.FTable);
  FFrame->Initialiser(&FVue, &telephones, import, &FReference, true);
  auto sousMenu = [&](const String& ACaption) -> TMenuItem* {
    TMenuItem* racine = FFrame->PopupChoixColonne()->Items();
    for (int32_t i = 0; i < racine->Count(); ++i)
      if (racine->Items(i)->Tag() == TFrameImportSelectionChamps::KTagSousMenu &&
          racine->Items(i)->Caption() == ACaption)
        return racine->Items(i);
    return nullptr;
  };
  TMenuItem* groupe = sousMenu(u"Téléphone");
  ASSERT_NE(groupe, nullptr);
  ASSERT_EQ(groupe->Count(), 3);
  EXPECT_EQ(groupe->Items(0)->Caption(), u"Ajouter Téléphone");
  EXPECT_EQ(groupe->Items(1)->Caption(), u"-");
  EXPECT_EQ(groupe->Items(2)->Caption(), u"Numéro");
  EXPECT_FALSE(FFrame->AspectMenuItem(groupe->Items(0)).Gras) << "the entry is no field";
  groupe->Items(0)->Click();
  EXPECT_EQ(telephones.GetNombreChamps(), 3);
  TMenuItem* copie = sousMenu(u"Téléphone 2");
  ASSERT_NE(copie, nullptr);
  EXPECT_EQ(copie->Items(copie->Count() - 1)->Caption(), u"Numéro");
  // The copy's field maps like any other.
  Choisir(u"1", {u"Téléphone 2", u"Numéro"});
  ASSERT_NE(FFrame->GetCorrespondance()->GetChamp(u"1"), nullptr);
  EXPECT_EQ(FFrame->GetCorrespondance()->GetChamp(u"1")->GetPath(), u"Tel2~Num2");
}

class TImportEnPanne : public TImportEssai {
public:
  using TImportEssai::TImportEssai;
  bool ValiderCorrespondance(TCorrespondanceImport*, const TypeHandlerImportExport&) override {
    throw Exception(u"Panne du contrôle");
  }
};

TEST_F(ApercuTexte, PatienceEtSimulationLibereesSurErreur) {
  TRef<TProgressionTemoin> patience = Nouveau<TProgressionTemoin>();
  FFrame->FabriquePatience = [&] { return TRef<IProgression>(patience.Get()); };
  Previsualiser(Lignes(3));
  EXPECT_EQ(patience->Demarrages, 1);
  EXPECT_EQ(patience->Arrets, 1);

  TViewImportExportTable enPanne{nullptr,
                                 u"P",
                                 u"P",
                                 [](TBaseXiAvecSession*, const TypeContexteImportExport&, const TypeMapInterfaces&) {
                                   return static_cast<TImportExport*>(Nouveau<TImportEnPanne>([](TImportEssai& t) {
                                     t.AjouterChamp(new TChampImportString(u"A", true));
                                   }));
                                 },
                                 {{u"A", u"Nom A", 10}},
                                 {},
                                 TypeContexteImportExport{},
                                 TypeMapInterfaces{}};
  auto* import = dynamic_cast<TImport*>(enPanne.FTable);
  EXPECT_THROW(FFrame->Initialiser(&FVue, &enPanne, import, &FReference, true), Exception);
  EXPECT_EQ(patience->Arrets, 2);
  EXPECT_FALSE(import->FSimulation);
  EXPECT_EQ(FSource->FProgression, nullptr);
}

// --- Sources whose columns are chosen ----------------------------------------------------

// A directory's stand-in: entries as attribute → value, classes offering
// attributes, the chosen attributes as columns.
class TSourceAnnuaireEssai : public TSourceImportAvecSelection {
  QL_CLASSE(TSourceAnnuaireEssai, TSourceImportAvecSelection)
public:
  explicit TSourceAnnuaireEssai(std::vector<std::map<String, String>> AEntrees) : FEntrees(std::move(AEntrees)) {}
  void Debut() override { FCourant = 0; }
  bool Suivant() override { return FCourant < FEntrees.size(); }
  void ImporterTuple(TCorrespondanceImport* ACorrespondance) override {
    const auto& entree = FEntrees[FCourant++];
    for (const String& attribut : FChampsSources) {
      auto trouve = entree.find(attribut);
      String v = trouve == entree.end() ? String() : trouve->second;
      ACorrespondance->ImporterValeur(attribut, FOptions, v);
    }
  }
  void GetValeursTuple(std::vector<String>& AValeurs, char16_t& ASeparateur) override {
    ASeparateur = u';';
    AValeurs.clear();
  }
  int32_t GetPositionCourante() override { return int32_t(FCourant); }

private:
  std::vector<std::map<String, String>> FEntrees;
  size_t FCourant = 0;
};

TImport* CreerTableAnnuaire(TBaseXiAvecSession*, const TypeContexteImportExport&, const TypeMapInterfaces&) {
  return Nouveau<TImportEssai>([](TImportEssai& t) {
    t.AjouterChamp(new TChampImportString(u"Login", true));
    t.AjouterChamp(new TChampImportString(u"Nom", false));
    t.AjouterChamp(new TChampImportString(u"Mail", false));
  });
}

class ApercuAnnuaire : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FVue.FViewSource = std::make_unique<TViewImportSource>();
    FSource.AjouterSelection(u"person", u"cn");
    FSource.AjouterSelection(u"person", u"sn");
    FSource.AjouterSelection(u"person", u"mail");
    FSource.AjouterSelection(u"inetOrgPerson", u"uid");
    FSource.SetChampsSources({u"cn", u"sn", u"mail"});
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 900, 420);
    FFrame = Nouveau<TFrameImportSelectionChamps>(FForme);
    // The program's own waiting window, shown and hidden by each simulation.
    FFrame->PlacerDans(FForme);
    FFrame->ConfigurerPourSelection();
    FFrame->SetSurModification([this](TObjet*) { ++FModifications; });
    FForme->Show();
  }
  void TearDown() override {
    FForme->Free();
    TEssaiIhm::TearDown();
  }
  void Ouvrir() {
    FFrame->InitialiserAvecSource(&FVue, &FTable, &FSource, Import(), &FCorrespondance, &FReference);
  }
  TImport* Import() { return dynamic_cast<TImport*>(FTable.FTable); }

  ListeFixture::TCacheImagesFixture FImages;
  TViewImportExportTable FTable{nullptr,
                                u"U",
                                u"U",
                                CreerTableAnnuaire,
                                {{u"Login", u"Identifiant", 10}, {u"Nom", u"Nom", 10}, {u"Mail", u"Adresse mail", 10}},
                                {},
                                TypeContexteImportExport{},
                                TypeMapInterfaces{}};
  TViewImportSimulation FVue{TypeSourceImport::tsiLDAP};
  TSourceAnnuaireEssai FSource{{{{u"cn", u"Ana Lune"}, {u"sn", u"Lune"}, {u"mail", u"ana@x"}, {u"uid", u"alune"}},
                                {{u"cn", u"Bob Sol"}, {u"sn", u"Sol"}, {u"uid", u"bsol"}}}};
  TCorrespondanceImport FCorrespondance{true};
  TCorrespondanceImport FReference{true};
  TForm* FForme = nullptr;
  TFrameImportSelectionChamps* FFrame = nullptr;
  int32_t FModifications = 0;
};

TEST_F(ApercuAnnuaire, DeuxLignesDeTitreEtColonnesMasquees) {
  FReference.Associer(u"mail", Import()->ChercherChamp(u"Mail"));
  Ouvrir();
  for (int32_t i = 0; i < Screen->FormCount(); ++i)
    EXPECT_FALSE(dynamic_cast<TQLMerePatience*>(Screen->Forms(i)) && Screen->Forms(i)->Visible())
        << "the waiting window is hidden once the simulation is done";
  EXPECT_EQ(FFrame->AffListe()->FixedRows(), 2);
  EXPECT_EQ(FFrame->ColonnesAffichees(), (std::vector<String>{u"cn", u"sn", u"mail"}));
  EXPECT_EQ(FFrame->LibelleTitre(u"mail", 0), u"mail");
  EXPECT_EQ(FFrame->LibelleTitre(u"mail", 1), u"Adresse mail");
  EXPECT_EQ(FFrame->LibelleTitre(u"cn", 1), u"À associer");
  EXPECT_EQ(FFrame->AffListe()->RowCount(), 2 + 2);
  EXPECT_EQ(FFrame->CelluleApercu(u"mail", 2).Texte, u"<vide>");
  EXPECT_EQ(FFrame->LabelMessageErreur()->Caption(), u"1 champ(s) manquant(s).");
  // Under two title rows the list's first data line is the view's line 1.
  TQuorlinListe* grille = FFrame->AffListe()->Liste();
  grille->Invalidate();
  Application->ProcessMessages();
  grille->DessinerGrille();
  const TRect premiere = grille->CellRect(0, 2);
  String texte, bulle;
  EXPECT_TRUE(FFrame->AffListe()->ConstruireHintCellule({0, 2}, {premiere.Left + 2, premiere.Top + 2}, texte, bulle));
  EXPECT_EQ(texte, u"Import impossible\r\nLe champ obligatoire \"Identifiant\" n'est pas spécifié");
  // Either title row opens the field menu.
  for (int32_t ligne : {0, 1}) {
    const TRect r = grille->CellRect(1, ligne);
    FFrame->AffListeMouseDown(mbLeft, {}, r.Left + 3, r.Top + 3);
    EXPECT_EQ(FFrame->ColonnePopup(), u"sn") << ligne;
  }

  // "MASQUERIGNORE": unmapped columns are not shown; with nothing mapped,
  // no column at all.
  FVue.FViewSource->FMasquerChampsIgnores = true;
  Ouvrir();
  EXPECT_TRUE(FFrame->SeulementColonnesAssociees());
  EXPECT_EQ(FFrame->ColonnesAffichees(), std::vector<String>{u"mail"});
  FReference.Vider();
  Ouvrir();
  EXPECT_TRUE(FFrame->ColonnesAffichees().empty());
  EXPECT_EQ(FFrame->AffListe()->RowCount(), 2);
  EXPECT_EQ(FFrame->GetCorrespondance(), &FCorrespondance);
}

TEST_F(ApercuAnnuaire, SuppressionDeColonnes) {
  Ouvrir();
  FFrame->SetColonneCourante(2);
  uint16_t touche = VK_DELETE;
  FFrame->AffListeKeyDown(touche, {});
  EXPECT_EQ(FSource.GetChampsSources(), (std::vector<String>{u"cn", u"sn"}));
  EXPECT_EQ(FFrame->ColonnesAffichees(), (std::vector<String>{u"cn", u"sn"}));
  EXPECT_EQ(FFrame->ColonneCourante(), 1) << "limited to the last remaining column";
  EXPECT_EQ(FCorrespondance.GetNombre(), 2);
  EXPECT_EQ(FModifications, 1);
  FFrame->SupprimerColonne();
  FFrame->SupprimerColonne();
  EXPECT_TRUE(FSource.GetChampsSources().empty());
  EXPECT_EQ(FFrame->ColonneCourante(), -1);
  // No column left: no line either, the list still shows its empty mapping.
  EXPECT_EQ(FFrame->AffListe()->RowCount(), 2);
  EXPECT_TRUE(FFrame->AffListe()->Visible());
  ASSERT_NE(FFrame->GetCorrespondance(), nullptr);
  EXPECT_EQ(FFrame->GetCorrespondance()->GetNombre(), 0);
  FFrame->SupprimerColonne();
  EXPECT_EQ(FModifications, 3) << "nothing left to remove";
}

// --- The field-selection dialog -------------------------------------------------------------

TEST_F(ApercuAnnuaire, DialogueCochesDesGroupes) {
  FReference.Associer(u"mail", Import()->ChercherChamp(u"Mail"));
  std::unique_ptr<TFicheImportSelectionChamps> fiche(Nouveau<TFicheImportSelectionChamps>(FForme));
  fiche->Initialiser(TypeSourceImport::tsiLDAP, &FSource, &FReference);
  std::vector<std::string> vues;
  for (const TypeChampAffiche& e : fiche->Champs())
    vues.push_back((e.EstGroupe ? "[" : "") + ChaineVersUtf8(e.Nom) + (e.EstGroupe ? "]" : "") +
                   (e.Selectionne ? "+" : "-") + (e.EstImporte ? "" : "~"));
  EXPECT_EQ(vues, (std::vector<std::string>{"[person]+", "cn+~", "sn+~", "mail+", "[inetOrgPerson]-", "uid-~"}));
  EXPECT_FALSE(fiche->ToutCoche());
  EXPECT_FALSE(fiche->RienCoche());
  EXPECT_EQ(fiche->ImageCoche(0), u"CocheGriseAvecCadre");
  EXPECT_EQ(fiche->ImageCoche(1), u"CocheVerteAvecCadre");
  EXPECT_EQ(fiche->ImageCoche(5), u"CocheVideAvecCadre");

  // Ticking the second group ticks its field: everything is ticked.
  fiche->BasculerEntree(4);
  EXPECT_TRUE(fiche->Champs()[5].Selectionne);
  EXPECT_TRUE(fiche->ToutCoche());
  EXPECT_EQ(fiche->ImageCoche(0), u"CocheVerteAvecCadre");
  // Unticking one field of a full group: the header and the title go grey,
  // ticking it again restores both.
  fiche->BasculerEntree(2);
  EXPECT_FALSE(fiche->Champs()[0].Selectionne);
  EXPECT_EQ(fiche->ImageCoche(1), u"CocheGriseAvecCadre");
  EXPECT_EQ(fiche->ImageCoche(0), u"CocheGriseAvecCadre");
  fiche->BasculerEntree(2);
  EXPECT_TRUE(fiche->Champs()[0].Selectionne);
  EXPECT_EQ(fiche->ImageCoche(0), u"CocheVerteAvecCadre");
  // The title's box unticks all, then ticks all.
  fiche->BasculerTout();
  EXPECT_TRUE(fiche->RienCoche());
  EXPECT_EQ(fiche->ImageCoche(0), u"CocheVideAvecCadre");
  EXPECT_TRUE(fiche->ChampsCoches().empty());
  fiche->BasculerTout();
  EXPECT_EQ(fiche->ChampsCoches(), (std::vector<String>{u"cn", u"sn", u"mail", u"uid"}));

  // A database source has no groups; another kind offers nothing.
  fiche->Initialiser(TypeSourceImport::tsiSQL, &FSource, nullptr);
  ASSERT_EQ(fiche->Champs().size(), 4u);
  EXPECT_TRUE(fiche->Champs()[0].Groupe.empty());
  EXPECT_TRUE(fiche->Champs()[0].EstImporte);
  fiche->Initialiser(TypeSourceImport::tsiTexteAvecSeparateur, &FSource, nullptr);
  EXPECT_TRUE(fiche->Champs().empty());
}

TEST_F(ApercuAnnuaire, DialogueTailleEtPlace) {
  std::unique_ptr<TFicheImportSelectionChamps> fiche(Nouveau<TFicheImportSelectionChamps>(FForme));
  fiche->Initialiser(TypeSourceImport::tsiLDAP, &FSource, nullptr);
  // Asked for near the screen's bottom right corner: kept inside it.
  fiche->FRectDemande = {1900, 1070, 1910, 1090};
  fiche->FormShow();
  TQLSkinListe* liste = fiche->ListeSelection();
  EXPECT_EQ(liste->RowCount(), 7);
  EXPECT_EQ(liste->GetLargeurColonne(u"c1_Liste"), 17);
  EXPECT_GE(liste->GetLargeurColonne(u"c2_Liste"), fiche->LargeurMax());
  EXPECT_EQ(fiche->ClientWidth(), liste->GetLargeurIdeale());
  EXPECT_EQ(fiche->Left() + fiche->Width(), 1920);
  EXPECT_EQ(fiche->Top() + fiche->Height(), 1080);
  EXPECT_EQ(fiche->ButtonOK()->Caption(), u"Valider");
  EXPECT_EQ(fiche->ButtonAnnuler()->Caption(), u"Annuler");
  // Asked for in the open: placed there.
  fiche->FRectDemande = {300, 200, 310, 220};
  fiche->FormShow();
  EXPECT_EQ(fiche->Left(), 300);
  EXPECT_EQ(fiche->Top(), 200);
}

TEST_F(ApercuAnnuaire, DialogueDepuisLeBoutonCle) {
  Ouvrir();
  // Cancelled: the source's fields and the preview stay.
  RepondreFiche<TFicheImportSelectionChamps>([](TFicheImportSelectionChamps* f) { f->BasculerEntree(5); },
                                             mrCancel);
  FFrame->ButtonChoixColonnesClick();
  EXPECT_EQ(FSource.GetChampsSources(), (std::vector<String>{u"cn", u"sn", u"mail"}));
  EXPECT_EQ(FModifications, 0);

  // Validated: the ticked fields in display order become the columns.
  RepondreFiche<TFicheImportSelectionChamps>(
      [](TFicheImportSelectionChamps* f) {
        EXPECT_EQ(f->Caption(), u"Sélection des champs à importer");
        EXPECT_EQ(f->ListeSelection()->RowCount(), 7);
        f->BasculerEntree(2);
        f->BasculerEntree(5);
        f->ButtonOKClick();
      },
      mrOk);
  FFrame->ButtonChoixColonnesClick();
  EXPECT_EQ(FSource.GetChampsSources(), (std::vector<String>{u"cn", u"mail", u"uid"}));
  EXPECT_EQ(FFrame->ColonnesAffichees(), (std::vector<String>{u"cn", u"mail", u"uid"}));
  EXPECT_EQ(FFrame->CelluleApercu(u"uid", 2).Texte, u"bsol");
  EXPECT_EQ(FModifications, 1);
}

} // namespace QuorlinTest::FrameImportSelectionChampsTest
