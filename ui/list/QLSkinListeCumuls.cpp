// Total rows: where a row's tree arrow, its buttons and its caption stand
// (by level for a row drawn as a line, by the columns before its own for
// a row drawn cell by cell), how they are drawn, and the deployment of one
// row, of every row or down to a level, the selection kept by record.
#include "ui/list/QLSkinListePeintureInterne.h"

#include "database/tables/IndexComparaison.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"

#include <algorithm>

namespace Quorlin {

using namespace PeintureListe;

namespace {

// Tells a row drawn as one line from a row drawn cell by cell; IndentationNiveau places the two
// differently.
bool TotalEnLigne(const TypeInfoCumul& AInfo) {
  return AInfo.DessinCumul == TypeDessinCumul::dcLigne || AInfo.DessinCumul == TypeDessinCumul::dcLigneCustom ||
         AInfo.DessinCumul == TypeDessinCumul::dcTitre;
}

// The icon-font character of each kind of total button.
constexpr TypeCodeChar KCaracteresBoutonsCumul[] = {C_icon_plus};

} // namespace

// --- Geometry --------------------------------------------------------------------------

int32_t TQuorlinListe::TailleFleche(bool ADeploye) const {
  // Two thirds of the character height, one less when deployed: 15 gives 10 and 9. Never below 1.
  return std::max(1, HauteurCaractere * 2 / 3 - (ADeploye ? 1 : 0));
}

// Gives the x where a row's arrow begins, by one of three rules: the level for a line, the columns
// before its own for cells, or an imposed column. Without AAvecMarge, both the margin and the step
// per level are left out.
int32_t TQuorlinListe::IndentationNiveau(const TypeInfoCumul& AInfo, bool AAvecMarge) {
  // A line starts after the check column, which it never covers.
  int32_t depart = (AAvecMarge ? MargeCellule() : 0);
  // Sums the columns before ALimite, each with its grid line; hidden columns add nothing, not even
  // the line. A negative limit gives 0.
  auto colonnesAvant = [&](int32_t ALimite) {
    int32_t x = 0;
    for (int32_t c = 0; c < std::min(ALimite, FColCount); ++c)
      if (GetColWidth(c) > 0) x += GetColWidth(c) + FListLineWidth;
    return x;
  };
  if (AInfo.CustomColIndex < 0) {
    if (TotalEnLigne(AInfo)) {
      depart += LargeurColonneCoche();
      // Two characters per level below the first: at level 3 with characters 7 wide, 28.
      if (AAvecMarge) depart += 2 * LargeurCaractere * std::max(AInfo.FLevel - 1, 0);
      return depart;
    }
    // A level 3 row starts after columns 0 and 1, so its arrow falls in column 2.
    return depart + colonnesAvant(AInfo.FLevel - 1);
  }
  // CustomIndentNegatif takes levels off the indentation, which stops at zero.
  if (AAvecMarge) depart += 2 * LargeurCaractere * std::max(AInfo.FLevel - AInfo.CustomIndentNegatif - 1, 0);
  return depart + colonnesAvant(AInfo.CustomColIndex);
}

// No arrow on a title or at the deepest level, which has nothing to unfold. A row that is not
// deployable still shows one unless gfssInvisible hides it.
bool TQuorlinListe::FlecheCumulDessinee(const TypeInfoCumul& AInfo) const {
  if (AInfo.DessinCumul == TypeDessinCumul::dcTitre || AInfo.FLevel >= AInfo.FLevelMax) return false;
  return AInfo.OptionsCumul.Contient(TypeOptionCumul::ocDeployable) ||
         AInfo.GestionFlecheSansFils != TypeGestionFlecheSansFils::gfssInvisible;
}

// The room of the folded arrow, the larger one, is kept even if no arrow is drawn, so captions of
// one level line up and do not move when a row unfolds.
int32_t TQuorlinListe::GetIndentationCumul(const TypeInfoCumul& AInfo) {
  const int32_t x = IndentationNiveau(AInfo, true);
  if (AInfo.DessinCumul == TypeDessinCumul::dcTitre) return x;
  return x + TailleFleche(false) + MargeCellule();
}

// Both ends count. This tests the place only: whether an arrow is drawn there is
// FlecheCumulDessinee's answer.
bool TQuorlinListe::SurFlecheCumul(const TypeInfoCumul& AInfo, int32_t X) {
  return X >= IndentationNiveau(AInfo, true) && X <= GetIndentationCumul(AInfo);
}

int32_t TQuorlinListe::TailleBouton() const { return TaillePicto(); }

int32_t TQuorlinListe::EspacementBoutons() const { return DemiMarge(); }

// From a start of 40, with buttons of 16 and a gap of 3, index 2 gives 40 + 2 * 19 = 78. A
// negative index counts as 0.
int32_t TQuorlinListe::PositionBouton(const TypeInfoCumul& AInfo, int32_t AIndice) {
  return GetIndentationCumul(AInfo) + std::max(0, AIndice) * (TailleBouton() + EspacementBoutons());
}

// Without buttons this is where the first one would have stood, so the caption follows the arrow
// directly.
int32_t TQuorlinListe::FinBoutons(const TypeInfoCumul& AInfo) {
  if (AInfo.BoutonsCumul.empty()) return GetIndentationCumul(AInfo);
  return FinBouton(AInfo, int32_t(AInfo.BoutonsCumul.size()) - 1);
}

// Uses the positions the drawing uses, so clicks and pictures agree. A point in the gap between
// two buttons gives -1, and ABouton then keeps its former value.
int32_t TQuorlinListe::BoutonCumulSousX(const TypeInfoCumul& AInfo, int32_t X, TypeBoutonCumul& ABouton) {
  for (size_t i = 0; i < AInfo.BoutonsCumul.size(); ++i) {
    const int32_t gauche = PositionBouton(AInfo, int32_t(i));
    if (X >= gauche && X <= gauche + TailleBouton()) {
      ABouton = AInfo.BoutonsCumul[i];
      return int32_t(i);
    }
  }
  return -1;
}

// --- Drawing ----------------------------------------------------------------------------

void TQuorlinListe::DessinerBoutonCumul(TCanvas& ACanvas, const TRect& ARect, const TypeInfoCumul& AInfo,
                                        TListOrvikDrawState AEtat, TypeBoutonCumul ABouton, bool ASurvole) {
  // Buttons are for the screen only: a printed or exported row leaves them out.
  if (Externe().ImpressionOuExportEnCours() || EstEnExport()) return;
  // The canvas belongs to the caller, so the style, height and colour are kept here and put back
  // after the sign is drawn.
  const TFontStyles style = ACanvas.Font()->Style();
  const int32_t taille = ACanvas.Font()->Height();
  const TColor couleur = ACanvas.Font()->Color();
  ACanvas.Font()->SetName(NomPoliceQuorFont);
  ACanvas.Font()->SetHeight(ARect.Width());
  ACanvas.Font()->SetStyle({});
  // Inactive buttons ignore both hovering and selection, so they stay grey in either case.
  const bool inactif = AInfo.BoutonsCumulInactifs;
  const bool selection = AEtat.Contient(TOrvikDrawState::gdSelected) && !inactif;
  ASurvole = ASurvole && !inactif;
  // Greyed as the bar's and the windows' greyed pictograms are.
  ACanvas.Font()->SetColor(inactif    ? GetCouleurPictogramme(false)
                           : ASurvole ? FCouleursBoutons[6]
                           : selection ? FCouleursBoutons[0]
                                       : FCouleursBoutons[2]);
  // The button's value is the index in the table: a new kind of button needs its character at the
  // same rank.
  const String texte(1, char16_t(KCaracteresBoutonsCumul[size_t(ABouton)]));
  // Measured after the icon font is set, since centring depends on that font's size.
  const TSize t = ACanvas.TextExtent(texte);
  ACanvas.Brush()->SetStyle(bsClear);
  const int32_t x = ARect.Left + (ARect.Width() - t.cx) / 2, y = ARect.Top + (ARect.Height() - t.cy) / 2;
  // Hovered or on a selected row, the sign stands out on a halo.
  if (ASurvole || selection)
    TextOutAvecHalo(ACanvas, x, y, texte, ACanvas.Font()->Color(), FCouleursBoutons[0]);
  else
    ACanvas.TextOut(x, y, texte);
  ACanvas.Font()->SetName(u"Arial");
  ACanvas.Font()->SetHeight(taille);
  ACanvas.Font()->SetStyle(style);
  ACanvas.Font()->SetColor(couleur);
}

// Draws the buttons and returns in ARect the strip they cover from the cell's left edge; without
// buttons the strip has no width.
void TQuorlinListe::RectBoutonsCumul(TRect& ARect, const TRect& ACellRect, const TypeInfoCumul& AInfo,
                                     TListOrvikDrawState AEtat) {
  ARect = Rect(ACellRect.Left, ACellRect.Top, ACellRect.Left, ACellRect.Bottom);
  if (AInfo.BoutonsCumul.empty()) return;
  const int32_t cote = TailleBouton();
  // Same start and same step as PositionBouton, on which BoutonCumulSousX relies to find the
  // button under the mouse.
  int32_t x = PositionBouton(AInfo, 0);
  TCanvas& c = *GetCanvasDessin();
  for (TypeBoutonCumul b : AInfo.BoutonsCumul) {
    DessinerBoutonCumul(c, Bounds(x, ACellRect.Top + (ACellRect.Height() - cote) / 2, cote, cote), AInfo, AEtat, b,
                        false);
    x += cote + EspacementBoutons();
  }
  // The gap added after the last button is replaced by half a margin.
  ARect.Right = x - EspacementBoutons() + DemiMarge();
}

// Draws the arrow and returns its zone in ARect. The zone is filled in even when nothing is drawn,
// as in an export, so the caption stays at the same place.
void TQuorlinListe::DessinerFlecheCumul(TRect& ARect, TCanvas& ACanvas, uint32_t ANumero, const TRect& ACellRect,
                                        const TypeInfoCumul& AInfo, TListOrvikDrawState AEtat, bool ASurvole) {
  ARect = ACellRect;
  if (AInfo.DessinCumul == TypeDessinCumul::dcTitre) {
    // A title has no arrow: its zone is empty and stands at the indentation.
    ARect.Left = ARect.Right = IndentationNiveau(AInfo, true);
    return;
  }
  // deployee turns the arrow down and active picks its colour. A row without ocDeployable keeps
  // its arrow pointing right.
  bool deployee = false, active = false;
  if (AInfo.OptionsCumul.Contient(TypeOptionCumul::ocDeployable)) {
    deployee = AInfo.FEstDeploye;
    active = AInfo.EstDeployable();
  } else {
    active = AInfo.GestionFlecheSansFils == TypeGestionFlecheSansFils::gfssACalculer;
  }
  if (FlecheCumulDessinee(AInfo) && !EstEnExport()) {
    const bool selection = AEtat.Contient(TOrvikDrawState::gdSelected);
    TColor fond, crayon;
    // Hovering wins over the active state, which wins over the idle colours.
    if (ASurvole) {
      fond = FCouleursBoutons[6];
      crayon = FCouleursBoutons[6];
    } else if (active) {
      fond = selection ? FCouleurSelection : FCouleursBoutons[2];
      crayon = fond;
    } else {
      fond = FCouleursBoutons[8];
      crayon = FCouleursBoutons[9];
    }
    int32_t taille = TailleFleche(deployee);
    int32_t x = IndentationNiveau(AInfo, true);
    // The keyboard works on this row's arrow.
    if (FocusFlecheClavier && Focused() && !selection && FRow >= FFixedRows) {
      // Compared by record number, because this method receives a record and not a row.
      uint32_t numero = 0;
      if (NumeroDeLigne(FRow, numero) && numero == ANumero && !AInfo.OptionsCumul.Contient(TypeOptionCumul::ocSelectionnable)) {
        fond = GetCouleurBleue(false);
        crayon = GetCouleurBleue(true);
        // Two to the left and four wider keeps the arrow centred: from 40 to 50 it becomes 38 to
        // 52, still around 45.
        x -= 2;
        taille += 4;
      }
    }
    ACanvas.Pen()->SetWidth(1);
    const TRect zone = Rect(x, ACellRect.Top, x + taille, ACellRect.Bottom);
    DessinerFlecheDansRect(ACanvas, zone, std::max(3, taille / 2 + 1), deployee ? FlecheBas : FlecheDroite, 2, 2,
                           crayon, fond);
  }
  // Computed again from the plain indentation, so the keyboard's enlarged arrow does not shift
  // what follows.
  ARect.Left = IndentationNiveau(AInfo, true);
  ARect.Right = GetIndentationCumul(AInfo);
}

TRect TQuorlinListe::DessinerBoutonArbre(uint32_t ANumero, const TRect& ARect, const TypeInfoCumul& ACumul,
                                         TListOrvikDrawState AEtat) {
  TRect r;
  DessinerFlecheCumul(r, *GetCanvasDessin(), ANumero, ARect, ACumul, AEtat, false);
  // Covers everything from the cell's left edge to the end of the arrow; the maximum avoids a
  // negative width.
  return Rect(ARect.Left, ARect.Top, std::max(ARect.Left, r.Right), ARect.Bottom);
}

TRect TQuorlinListe::DessinerBoutonsTotal(const TRect& ARect, const TypeInfoCumul& ACumul, TListOrvikDrawState AEtat) {
  TRect r;
  RectBoutonsCumul(r, ARect, ACumul, AEtat);
  // Stretched back to the cell's left edge only if there are buttons; otherwise the empty strip is
  // returned.
  if (!ACumul.BoutonsCumul.empty()) r.Left = ARect.Left;
  return r;
}

// Width taken by a cell's pictograms, wherever they are aligned. Three of 16 with Marge2 at 4 and
// Marge4 at 8 give 3 * 20 + 8 = 68; with none, not even the margin is counted.
int32_t TQuorlinListe::LargeurPictosCellule(const TypeInfosCell& ACell) {
  const size_t n = ACell.FLeftElementInfos.size() + ACell.FRightElementInfos.size() + ACell.FCenterElementInfos.size();
  if (n == 0) return 0;
  return int32_t(n) * (TaillePicto() + Marge2()) + Marge4();
}

// --- Deployment --------------------------------------------------------------------------

void TQuorlinListe::PreparerDeploiement(std::vector<uint32_t>& ANumerosSelection, bool& AAvecSelection,
                                        std::vector<uint32_t>& ALignes) {
  // Must run before the rows change: folding or unfolding shifts row positions, while record
  // numbers still name the same records.
  MemoriserSelection();
  ANumerosSelection.clear();
  for (const auto& [ligne, numero] : NumerosParLigne) ANumerosSelection.push_back(numero);
  AAvecSelection = false;
  ALignes = GetLignesSelectionnees();
}

// The size comes first, since the rows to select must exist, then the selection and the repaint.
// Externe is told last, so it finds the grid already up to date.
void TQuorlinListe::AppliquerDeploiement(bool AValeur, uint32_t ANumero, const std::vector<uint32_t>& ANumerosSelection,
                                         bool AAvecSelection, const std::vector<uint32_t>& ALignes) {
  TIndexComparaison_* index = FInterfaceurListe ? FInterfaceurListe->GetIndexTri() : nullptr;
  // The index counts data rows only, so the fixed rows are added.
  if (index) ModifierTaille(FColCount, index->Count() + FFixedRows, false);
  if (AAvecSelection) {
    FInterfaceurListe->SetSelectionLignes(ALignes);
    SetLignesSelectionnees(ALignes);
  } else {
    RestaurerSelection(ANumerosSelection);
  }
  Invalidate();
  Externe().Deploiement(AValeur, ANumero);
}

// Returns true only if the row really changed: a row already in the state asked for, one that
// cannot unfold, or a displayed search is refused before anything is touched.
bool TQuorlinListe::DeployerCumul(const TypeInfoCumul& AInfo, bool AValeur) {
  if (AValeur == AInfo.FEstDeploye || !AInfo.EstDeployable() || Externe().RechercheAffichee()) return false;
  if (!FInterfaceurListe) return false;
  std::vector<uint32_t> numeros, lignes, arepeindre;
  bool avecSelection = false;
  PreparerDeploiement(numeros, avecSelection, lignes);
  int32_t option = 0;
  if (!FInterfaceurListe->DeployerArticle(AInfo.NumeroArticle, AValeur, option, arepeindre)) {
    // The selection will not be restored on this path, so the record numbers kept for it are
    // dropped.
    NumerosParLigne.clear();
    return false;
  }
  AppliquerDeploiement(AValeur, AInfo.NumeroArticle, numeros, avecSelection, lignes);
  return true;
}

void TQuorlinListe::ToutDeployer(bool AValeur) {
  if (!FInterfaceurListe || !FInterfaceurListe->GetIndexTri() || Externe().RechercheAffichee()) return;
  std::vector<uint32_t> numeros, lignes, arepeindre;
  bool avecSelection = false;
  PreparerDeploiement(numeros, avecSelection, lignes);
  int32_t option = 0;
  if (!FInterfaceurListe->DeployerTout(AValeur, option, arepeindre)) {
    NumerosParLigne.clear();
    return;
  }
  // Record number 0 tells Externe that the change concerns all rows and not a single one.
  AppliquerDeploiement(AValeur, 0, numeros, avecSelection, lignes);
}

// Folds everything, then opens the rows above ANiveau in one call. The full depth goes straight to
// ToutDeployer.
bool TQuorlinListe::DeployerJusquAuNiveau(int32_t ANiveau) {
  if (ANiveau == NombreNiveaux) {
    ToutDeployer(true);
    return true;
  }
  ToutDeployer(false);
  // For level 1 or less the folding was enough, and the method ends with false.
  if (ANiveau <= 1 || !FInterfaceurListe || !FInterfaceurListe->GetIndexTri() || Externe().RechercheAffichee())
    return false;
  // The rows of each level above the one asked for, depth first.
  std::vector<uint32_t> adeployer;
  // A lambda cannot name itself, so it receives itself as ASoi to recurse. ANiveauPere is the
  // level of the rows about to be collected, and the descent stops when it reaches ANiveau.
  auto collecter = [&](auto& ASoi, uint32_t APere, int32_t ANiveauPere) -> void {
    if (ANiveauPere >= ANiveau) return;
    for (uint32_t fils : FInterfaceurListe->GetNumerosFils(APere, true, true)) {
      adeployer.push_back(fils);
      ASoi(ASoi, fils, ANiveauPere + 1);
    }
  };
  // Parent 0 gives the top rows. For ANiveau 3 they are added, then their children, and the
  // recursion stops at 3: levels 1 and 2 are opened, which shows level 3.
  for (uint32_t premier : FInterfaceurListe->GetNumerosFils(0, true, true)) {
    adeployer.push_back(premier);
    collecter(collecter, premier, 2);
  }
  std::vector<uint32_t> arepeindre;
  int32_t option = 0;
  const bool resultat = FInterfaceurListe->DeployerArticles(adeployer, true, option, arepeindre);
  if (TIndexComparaison_* index = FInterfaceurListe->GetIndexTri())
    ModifierTaille(FColCount, index->Count() + FFixedRows, false);
  // Done after the resize, because the selected rows may have moved.
  MontrerSelection();
  return resultat;
}

} // namespace Quorlin
