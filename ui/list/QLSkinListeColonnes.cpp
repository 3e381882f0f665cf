// The column descriptions of the grid, their tables, and how the grid keeps
// them: numbers, visibility and authorisation, display order and moves,
// widths both ways between the descriptions and the grid, and the
// application of a saved layout.
#include "ui/list/QLSkinListeColonnes.h"

#include "platform/ihm/Canvas.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <algorithm>
#include <map>

namespace Quorlin {

namespace {

// Keeps the grid's columns as descriptions shared by three tables: ColonnesOrdreCreation gives
// each its number, ColonnesOrdonnees holds the order with hidden columns included, and Colonnes
// holds the displayed ones in grid order. Showing, hiding, moving and removing a column edit these
// tables first, then AppliquerColonnes pushes the count and the widths to the grid;
// SynchroniserLargeursColonnes brings widths back the other way. The descriptions measure text and
// create title buttons through their grid pointer, so AjouterColonne comes before those uses and
// Detacher before a column is freed. A saved layout is replayed through the same operations.
bool CumulDessineParCellules(const TypeInfoCumul& AInfos) {
  return AInfos.DessinCumul == TypeDessinCumul::dcCellule || AInfos.DessinCumul == TypeDessinCumul::dcCustom;
}

} // namespace

// ---------------------------------------------------------------------------
// TAbstractInfoColonne

TAbstractInfoColonne::TAbstractInfoColonne() { FStatInfosCell = std::make_unique<std::vector<TypeInfosCell>>(); }

TAbstractInfoColonne::TAbstractInfoColonne(const String& ANom, int32_t ALargeur, const String& ADefaultHintCelluleTitre)
    : TAbstractInfoColonneBase(ANom, ALargeur, ADefaultHintCelluleTitre) {
  FStatInfosCell = std::make_unique<std::vector<TypeInfosCell>>();
}

TAbstractInfoColonne::TAbstractInfoColonne(const String& ANom, const String& ATitreCourt, const String& ATitreLong,
                                           int32_t ALargeur, const String& ADefaultHintCelluleTitre,
                                           bool AToujoursVisible, TGraphic* AImage)
    : TAbstractInfoColonneBase(ANom, ATitreCourt, ATitreLong, ALargeur, ADefaultHintCelluleTitre, AToujoursVisible,
                               AImage) {
  FStatInfosCell = std::make_unique<std::vector<TypeInfosCell>>();
}

TAbstractInfoColonne::TAbstractInfoColonne(const String& ANom, const String& ATitreCourt, const String& ATitreLong,
                                           const String& ADefaultHintCelluleTitre, int32_t ANombreDefaultChar,
                                           bool AToujoursVisible, TGraphic* AImage)
    : TAbstractInfoColonneBase(ANom, ATitreCourt, ATitreLong, ADefaultHintCelluleTitre, ANombreDefaultChar,
                               AToujoursVisible, AImage) {
  FStatInfosCell = std::make_unique<std::vector<TypeInfosCell>>();
}

TAbstractInfoColonne::TAbstractInfoColonne(const String& ANom, const String& ATitreCourt, const String& ATitreLong,
                                           const String& AChaineLargeurInitiale,
                                           const String& ADefaultHintCelluleTitre, bool AToujoursVisible,
                                           TGraphic* AImage)
    : TAbstractInfoColonneBase(ANom, ATitreCourt, ATitreLong, AChaineLargeurInitiale, ADefaultHintCelluleTitre,
                               AToujoursVisible, AImage) {
  FStatInfosCell = std::make_unique<std::vector<TypeInfosCell>>();
}

TAbstractInfoColonne::~TAbstractInfoColonne() = default;

TInfoColonne* TInfoColonne::CreateNom(const String& ANom, int32_t ALargeur, const String& ADefaultHintCelluleTitre) {
  return Nouveau<TInfoColonne>(ANom, ALargeur, ADefaultHintCelluleTitre);
}

// Without a grid in ORVIKStringList the declaration is dropped, not kept for later. AjouterColonne
// sets that pointer, so a button is declared after the column has been added. The same holds for
// the two other title buttons.
void TAbstractInfoColonne::DeclarerBtnTitreAction(const TypeInfoChar& AInfo, const String& AHint, TClicTitre AOnClick,
                                                  const String& ATexte) {
  if (ORVIKStringList)
    ORVIKStringList->CreerBoutonTitreAction(FBtnTitleAction, AInfo, AHint, std::move(AOnClick), ATexte);
}

void TAbstractInfoColonne::DeclarerBtnTitreParametre(const String& AHint, TClicTitre AOnClick) {
  if (ORVIKStringList) ORVIKStringList->CreerBoutonTitreParametre(FBtnTitleParametre, AHint, std::move(AOnClick));
}

void TAbstractInfoColonne::DeclarerBtnTitrePopup(TQLPopupMenu* APopupMenu, const String& AHint, TClicTitre AOnClick) {
  if (ORVIKStringList)
    ORVIKStringList->CreerBoutonTitrePopup(FBtnTitlePopupMenu, APopupMenu, AHint,
                                           std::move(AOnClick));
}

// Runs before the column is freed, while the grid can still be reached: the fields are plain
// pointers, and the grid has to let go of the buttons first. Each field is nulled even without a
// grid, so a second call finds nothing left to remove.
void TAbstractInfoColonne::Detacher() {
  FStatInfosCell.reset();
  for (TDrawButton** b : {&FBtnTitlePopupMenu, &FBtnTitleParametre, &FBtnTitleAction}) {
    if (*b && ORVIKStringList) ORVIKStringList->RetirerWidget(*b);
    *b = nullptr;
  }
}

// Returns false with a width of 0 when there is no type string or no canvas, so a caller can tell
// "not measured" from an empty text.
bool TAbstractInfoColonne::LargeurChaineTypeCol(int32_t& ALargeur) {
  ALargeur = 0;
  TCanvas* c = GetCanvas();
  if (!ChaineTypeCol.Initialized() || !c) return false;
  // The canvas belongs to the grid and its font is shared with other users; the style is put back
  // after measuring so that this column's style does not leak into them.
  const TFontStyles style = c->Font()->Style();
  c->Font()->SetStyle(ChaineTypeCol.FFontStyle);
  ALargeur = c->TextWidth(ChaineTypeCol.ToString(TypeInfoCellExport::iceDefault));
  c->Font()->SetStyle(style);
  return true;
}

TCanvas* TAbstractInfoColonne::GetCanvas() { return ORVIKStringList ? ORVIKStringList->GetCanvasDessin() : nullptr; }

// Clearing Autorisee is what keeps a fixed column out: BasculerAffichageColonne then refuses to
// show it and ReconstruireColonnesAffichees leaves it out. Passing false does not give the
// authorisation back.
void TAbstractInfoColonne::SetFixed(bool A) {
  TAbstractInfoColonneBase::SetFixed(A);
  if (!A) return;
  if (ORVIKStringList) ORVIKStringList->SetColonneVisibleParNumero(Numero, false);
  Autorisee = false;
}

// Needs a canvas and does not test for one: GetLargeurDefaultAuDPI returns earlier when there is
// none. The margin, 4 scaled to ADpi, is counted on both sides of the text.
int32_t TAbstractInfoColonne::TexteLargeurAuDPI(StringView ATexte, int32_t ADpi) {
  return GetTailleTexteAuDPI(GetCanvas()->Font(), ATexte, ADpi).cx + 2 * ValeurPourDPI(4, ADpi);
}

// Picks the width from the first source available: the type string in its own style, else the
// initial width string, else a number of default characters, else the stored 96 DPI width scaled.
// The last one also serves while the column has no canvas.
int32_t TAbstractInfoColonne::GetLargeurDefaultAuDPI() {
  TCanvas* c = GetCanvas();
  const int32_t dpi = ORVIKStringList ? ORVIKStringList->CurrentPPI() : GetDPICourant();
  if (!c) return ValeurPourDPI(FLargeurDefautDPI96, dpi);
  // The normal font is applied before the style is read, so the style restored at the end is the
  // one this call leaves, not that of whatever was drawn before.
  ORVIKStringList->AppliquerPoliceNormale();
  const TFontStyles style = c->Font()->Style();
  int32_t largeur;
  if (ChaineTypeCol.Initialized()) {
    c->Font()->SetStyle(ChaineTypeCol.FFontStyle);
    largeur = TexteLargeurAuDPI(ChaineTypeCol.ToString(TypeInfoCellExport::iceDefault), dpi);
  } else if (ChaineLargeurInitialeUC.empty()) {
    // Leaving here needs no restoring, since the style has not been changed on this path. With a
    // count of 5, the text measured below is "00000".
    if (FNombreDefaultChar <= 0) return ValeurPourDPI(FLargeurDefautDPI96, dpi);
    largeur = TexteLargeurAuDPI(String(size_t(FNombreDefaultChar), u'0'), dpi);
  } else {
    // Both texts are measured in bold and the wider wins, so a short initial string does not cut
    // the title.
    c->Font()->SetStyle({fsBold});
    largeur = std::max(TexteLargeurAuDPI(TitreCourt, dpi), TexteLargeurAuDPI(ChaineLargeurInitialeUC, dpi));
  }
  c->Font()->SetStyle(style);
  return largeur;
}

bool TAbstractInfoColonne::AvecColonneCoche() const { return ORVIKStringList && ORVIKStringList->AvecColonneCoche; }

// With a tick column, position 0 holds the ticks and takes no part in the title or the indent of a
// total, even one drawn cell by cell.
bool TAbstractInfoColonne::TotalParCellule(int32_t ACol, const TypeInfoCumul& AInfosCumul) const {
  return CumulDessineParCellules(AInfosCumul) && !(ACol == 0 && AvecColonneCoche());
}

// Only levels strictly between 0 and FLevelMax have a title column here. With FLevel 2, FLevelMax
// 4 and CustomColIndex -1, position 1 answers true; the tick column adds position 2, and that
// second test does not look at CustomColIndex.
bool TAbstractInfoColonne::ColonneTitreCumul(uint32_t, int32_t APosition, const TypeInfoCumul& AInfosCumul) {
  if (!TotalParCellule(APosition, AInfosCumul)) return false;
  const bool niveauIntermediaire = AInfosCumul.FLevel > 0 && AInfosCumul.FLevel < AInfosCumul.FLevelMax;
  if (AInfosCumul.CustomColIndex == -1 && niveauIntermediaire && APosition + 1 == AInfosCumul.FLevel) return true;
  return AvecColonneCoche() && niveauIntermediaire && APosition == AInfosCumul.FLevel;
}

// Tells whether a position lies in the indent before the total's title. With FLevel 3,
// CustomColIndex -1 and no tick column, positions 0 and 1 do; with a tick column it is 1 and 2, as
// 0 is ruled out first. A CustomColIndex of 4 takes in the positions below 4.
bool TAbstractInfoColonne::ColonneDansRetraitCumul(uint32_t, int32_t APosition, const TypeInfoCumul& AInfosCumul) {
  if (!TotalParCellule(APosition, AInfosCumul)) return false;
  const int32_t niveau = AInfosCumul.FLevel;
  if (AInfosCumul.CustomColIndex == -1 && niveau > 1 && APosition < niveau - 1) return true;
  if (AvecColonneCoche() && niveau > 1 && APosition <= niveau - 1) return true;
  return AInfosCumul.CustomColIndex > 0 && APosition < AInfosCumul.CustomColIndex;
}

// ---------------------------------------------------------------------------
// Tables

TTableInfoColonne::~TTableInfoColonne() { Clear(); }

// Null for an index out of range, which lets Extract, Delete, Remove and ParRang pass on a -1
// without testing it themselves.
TAbstractInfoColonne* TTableInfoColonne::Element(int32_t AIndice) const {
  return AIndice >= 0 && AIndice < Count() ? FElements[size_t(AIndice)] : nullptr;
}

int32_t TTableInfoColonne::IndexOf(const TAbstractInfoColonne* AColonne) const {
  const auto it = std::find(FElements.begin(), FElements.end(), AColonne);
  return it == FElements.end() ? -1 : int32_t(it - FElements.begin());
}

// An index out of range is brought back to the nearest end: -1 inserts first, and one past the
// count appends.
void TTableInfoColonne::Insert(int32_t AIndice, TAbstractInfoColonne* AColonne) {
  FElements.insert(FElements.begin() + std::clamp(AIndice, 0, Count()), AColonne);
}

// The entry leaves the table before the column is destroyed, and a table that does not own its
// columns only forgets it.
void TTableInfoColonne::Delete(int32_t AIndice) {
  if (TAbstractInfoColonne* c = Extract(AIndice))
    if (FProprietaire) delete c;
}

void TTableInfoColonne::Remove(TAbstractInfoColonne* AColonne) { Delete(IndexOf(AColonne)); }

// Hands the column over without destroying it, even from an owning table: the caller becomes
// responsible for it or puts it back, as DeplacerColonne does.
TAbstractInfoColonne* TTableInfoColonne::Extract(int32_t AIndice) {
  TAbstractInfoColonne* c = Element(AIndice);
  if (c) FElements.erase(FElements.begin() + AIndice);
  return c;
}

// The list is swapped out first, so the table is already empty while the columns are destroyed and
// code reached from a destructor finds no freed pointer in it.
void TTableInfoColonne::Clear() {
  std::vector<TAbstractInfoColonne*> elements;
  elements.swap(FElements);
  if (FProprietaire)
    for (TAbstractInfoColonne* c : elements) delete c;
}

// With duplicate names the first one in table order wins, so the answer may differ between tables
// that are ordered differently.
TAbstractInfoColonne* TTableInfoColonne::ParNom(StringView ANom) const {
  for (TAbstractInfoColonne* c : FElements)
    if (c->Nom == ANom) return c;
  return nullptr;
}

// Ranks count from 1; rank 0 becomes index -1 and gives null.
TAbstractInfoColonne* TTableInfoColonne::ParRang(int32_t ARang) const { return Element(ARang - 1); }

TAbstractInfoColonne* TTableInfoColonne::ParNumero(int32_t ANumero) const {
  for (TAbstractInfoColonne* c : FElements)
    if (c->Numero == ANumero) return c;
  return nullptr;
}

// ---------------------------------------------------------------------------
// The grid's columns: queries

TAbstractInfoColonne* TQuorlinListe::GetInfoColonne(int32_t ANumero) const {
  return ColonnesOrdreCreation.ParNumero(ANumero);
}
// An "Indice" counts from 0, while the "Position" taken by GetInfoColonneAffichee and its
// neighbours counts from 1.
TAbstractInfoColonne* TQuorlinListe::GetColonneAffichee(int32_t AIndice) const { return Colonnes[AIndice]; }
TAbstractInfoColonne* TQuorlinListe::GetColonneOrdonnee(int32_t AIndice) const { return ColonnesOrdonnees[AIndice]; }
TAbstractInfoColonne* TQuorlinListe::GetInfoColonneAffichee(int32_t APosition) const {
  return Colonnes.ParRang(APosition);
}
TAbstractInfoColonne* TQuorlinListe::GetColonneAfficheeNommee(StringView ANom) const { return Colonnes.ParNom(ANom); }
TAbstractInfoColonne* TQuorlinListe::GetColonneOrdonneeNommee(StringView ANom) const {
  return ColonnesOrdonnees.ParNom(ANom);
}

int32_t TQuorlinListe::GetNumeroColonneAffichee(int32_t APosition) const {
  const TAbstractInfoColonne* c = Colonnes.ParRang(APosition);
  return c ? c->Numero : -1;
}

int32_t TQuorlinListe::GetNumeroColonneOrdonnee(int32_t APosition) const {
  const TAbstractInfoColonne* c = ColonnesOrdonnees.ParRang(APosition);
  return c ? c->Numero : -1;
}

int32_t TQuorlinListe::GetNumeroColonneNommee(StringView ANom) const {
  const TAbstractInfoColonne* c = ColonnesOrdreCreation.ParNom(ANom);
  return c ? c->Numero : -1;
}

// The position is counted in the full order, hidden columns included, so it may be larger than the
// one on screen.
int32_t TQuorlinListe::GetPositionColonne(StringView ANom) const {
  const TAbstractInfoColonne* c = ColonnesOrdonnees.ParNom(ANom);
  return c ? ColonnesOrdonnees.IndexOf(c) + 1 : -1;
}

// Three kinds of answer: a position from 1 when displayed, 0 when the column exists but is hidden
// (IndexOf gives -1, plus 1), and -1 when the number is unknown. The type-ahead subtracts 1 and
// drops negative results, which covers both failures.
int32_t TQuorlinListe::GetPositionAffichee(int32_t ANumero) const {
  const TAbstractInfoColonne* c = GetInfoColonne(ANumero);
  return c ? Colonnes.IndexOf(c) + 1 : -1;
}

int32_t TQuorlinListe::GetPositionOrdonnee(int32_t ANumero) const {
  const TAbstractInfoColonne* c = GetInfoColonne(ANumero);
  return c ? ColonnesOrdonnees.IndexOf(c) + 1 : -1;
}

String TQuorlinListe::GetNomColonne(int32_t ANumero) const {
  const TAbstractInfoColonne* c = GetInfoColonne(ANumero);
  return c ? c->Nom : String();
}

String TQuorlinListe::GetNomColonneAffichee(int32_t APosition) const {
  const TAbstractInfoColonne* c = Colonnes.ParRang(APosition);
  return c ? c->Nom : String();
}

bool TQuorlinListe::EstColonneVisible(int32_t ANumero) const {
  const TAbstractInfoColonne* c = GetInfoColonne(ANumero);
  return c && Colonnes.Contient(c);
}

bool TQuorlinListe::EstColonneVisibleNommee(StringView ANom) const { return Colonnes.ParNom(ANom) != nullptr; }

// The description's width answers for hidden columns too. An unknown number falls back on the grid
// column at ANumero - 1.
int32_t TQuorlinListe::GetLargeurColonneNumero(int32_t ANumero) const {
  const TAbstractInfoColonne* c = GetInfoColonne(ANumero);
  return c ? c->Largeur : GetColWidth(ANumero - 1);
}

int32_t TQuorlinListe::GetLargeurColonne(StringView ANom) const {
  const TAbstractInfoColonne* c = ColonnesOrdreCreation.ParNom(ANom);
  return c ? c->Largeur : GetColWidth(0);
}

std::vector<String> TQuorlinListe::NomsColonnesVisibles() const {
  std::vector<String> noms;
  for (const TAbstractInfoColonne* c : Colonnes) noms.push_back(c->Nom);
  return noms;
}

// Gives 0 when the tick column is out of view: with no fixed column, a LeftCol other than 0 means
// that column 0 has scrolled away. Otherwise the grid line is counted with the column.
int32_t TQuorlinListe::LargeurColonneCoche() {
  if (ColCount() == 0 || !AvecColonneCoche || (FixedCols() == 0 && LeftCol() != 0)) return 0;
  return GetColWidth(0) + ListLineWidth();
}

// Default cells and empty texts do not vote. Four empty texts, two images and one filled text give
// dwImage; when no cell is left to count, the answer is dwDefault.
TypeDrawCell TQuorlinListe::TypeCelluleMajoritaire(const std::vector<TypeInfosCell>& ACellules) {
  std::map<TypeDrawCell, int32_t> nombres;
  for (const TypeInfosCell& c : ACellules) {
    if (c.FDrawCell == TypeDrawCell::dwDefault) continue;
    if (c.FDrawCell == TypeDrawCell::dwTexte && c.FTexte.empty()) continue;
    ++nombres[c.FDrawCell];
  }
  TypeDrawCell r = TypeDrawCell::dwDefault;
  int32_t meilleur = 0;
  // The map runs by ordinal: the lowest wins a tie.
  for (const auto& [genre, nombre] : nombres)
    if (nombre > meilleur) {
      meilleur = nombre;
      r = genre;
    }
  return r;
}

// ---------------------------------------------------------------------------
// The grid's columns: changes

int32_t TQuorlinListe::AjouterColonne(TAbstractInfoColonne* AColonne) {
  ColonnesOrdreCreation.Add(AColonne);
  // The number is the count after the addition, so numbers start at 1 and 0 can mean "not added
  // yet", which AppliquerDispositionColonnes relies on.
  AColonne->Numero = ColonnesOrdreCreation.Count();
  // The grid pointer is set before the default width is asked for, because measuring needs the
  // grid's canvas and DPI. A width already read from storage is kept.
  AColonne->ORVIKStringList = this;
  if (!AColonne->FLargeurLuePersistance) AColonne->Largeur = AColonne->LargeurDefaultAuDPI();
  ColonnesOrdonnees.Add(AColonne);
  Colonnes.Add(AColonne);
  ColonnesEnEdition.push_back(AColonne->Numero);
  AppliquerColonnes();
  return ColonnesOrdreCreation.Count();
}

bool TQuorlinListe::SupprimerColonne(int32_t ANumero) {
  TAbstractInfoColonne* c = GetInfoColonne(ANumero);
  if (!c) return false;
  // Groups know their columns by name, so this is done while the description is still alive.
  for (TGroupeColonne& g : GroupesColonnes) g.NomsColonnes.Retirer(c->Nom);
  c->Detacher();
  ColonnesOrdonnees.Remove(c);
  Colonnes.Remove(c);
  // Last of the three removals: this table holds the column for its lifetime, so the other two
  // must have dropped their pointer before it goes.
  ColonnesOrdreCreation.Remove(c);
  // Numbers stay equal to the index plus 1. Removing number 2 of 4 turns 3 and 4 into 2 and 3, so
  // a number kept from before the call may now mean another column.
  for (int32_t i = 0; i < ColonnesOrdreCreation.Count(); ++i) ColonnesOrdreCreation[i]->Numero = i + 1;
  // The grid's widths follow the columns left, not only their count: a
  // column after the one removed keeps its own width.
  AppliquerColonnes();
  return true;
}

void TQuorlinListe::ViderColonnes() {
  // The two tables that only refer to the columns are emptied before the creation table frees
  // them, and Detacher runs in between, while the descriptions still exist.
  ColonnesOrdonnees.Clear();
  Colonnes.Clear();
  for (TAbstractInfoColonne* c : ColonnesOrdreCreation) c->Detacher();
  ColonnesOrdreCreation.Clear();
  // The numbers of the input order were the columns just freed: the new
  // columns bring theirs.
  ColonnesEnEdition.clear();
  // During destruction the work stops once the columns are released; the grid itself is no longer
  // resized or initialised.
  if (FEnDestruction) return;
  SetColCount(0);
  Initialiser();
  GroupesColonnes.clear();
}

// Puts the displayed columns back in the full order. With an order of A B C D and D, B displayed,
// the result is B, D. The result is gathered in a local list because Colonnes is itself the
// membership test and may be cleared only afterwards; that also requires Colonnes not to own its
// columns.
void TQuorlinListe::ReconstruireColonnesAffichees() {
  std::vector<TAbstractInfoColonne*> affichees;
  for (TAbstractInfoColonne* c : ColonnesOrdonnees) {
    // As many columns found as are displayed: the rest of the order can only be hidden ones.
    if (int32_t(affichees.size()) == Colonnes.Count()) break;
    if (Colonnes.Contient(c)) affichees.push_back(c);
  }
  Colonnes.Clear();
  for (TAbstractInfoColonne* c : affichees)
    if (c->Autorisee) Colonnes.Add(c);
}

// Hiding shifts the displayed positions, so the sort cursors are applied again once the grid has
// its new columns.
void TQuorlinListe::SetColonneVisibleNumero(int32_t ANumero, bool AVisible) {
  BasculerAffichageColonne(GetInfoColonne(ANumero), AVisible);
  if (!AVisible) Externe().ReappliquerCurseursTri();
}

void TQuorlinListe::SetColonneVisible(const String& ANom, bool AVisible) {
  BasculerAffichageColonne(ColonnesOrdreCreation.ParNom(ANom), AVisible);
  if (!AVisible) Externe().ReappliquerCurseursTri();
}

// Does nothing for an unknown column or one already in the wanted state. Showing requires
// Autorisee, and hiding is refused for a ToujoursVisible column.
void TQuorlinListe::BasculerAffichageColonne(TAbstractInfoColonne* AColonne, bool AVisible) {
  if (!AColonne || Colonnes.Contient(AColonne) == AVisible) return;
  if (AVisible) {
    if (!AColonne->Autorisee) return;
    // Added at the end just to become a member; the rebuild that follows moves it to its place in
    // the full order.
    Colonnes.Add(AColonne);
    ReconstruireColonnesAffichees();
  } else {
    if (AColonne->ToujoursVisible) return;
    Colonnes.Remove(AColonne);
  }
  AppliquerColonnes();
}

// APosition counts from 1 in the full order, hidden columns included, and a value past the end
// means last. It is the rank after the move: in A B C D, sending A to 3 leaves B C D, then
// inserting at index 2 gives B C A D.
void TQuorlinListe::DeplacerColonne(int32_t ANumero, int32_t APosition) {
  TAbstractInfoColonne* c = GetInfoColonne(ANumero);
  if (APosition <= 0 || !c) return;
  const int32_t cible = std::min(APosition - 1, ColonnesOrdonnees.Count() - 1);
  const int32_t actuelle = ColonnesOrdonnees.IndexOf(c);
  if (actuelle < 0 || actuelle == cible) return;
  ColonnesOrdonnees.Extract(actuelle);
  ColonnesOrdonnees.Insert(cible, c);
  ReconstruireColonnesAffichees();
  AppliquerColonnes();
}

void TQuorlinListe::DeplacerColonneNommee(const String& ANom, int32_t APosition) {
  const int32_t numero = GetNumeroColonneNommee(ANom);
  if (numero > 0) DeplacerColonne(numero, APosition);
}

// Replaces both orders at once. Lists of different lengths change nothing and unknown numbers are
// skipped; a column not listed leaves both tables but keeps its number in ColonnesOrdreCreation.
// The grid is given its count here, not its widths.
void TQuorlinListe::DefinirOrdreColonnes(const std::vector<int32_t>& ANumeros, const std::vector<bool>& AVisibles) {
  if (ANumeros.size() != AVisibles.size()) return;
  ColonnesOrdonnees.Clear();
  Colonnes.Clear();
  for (size_t i = 0; i < ANumeros.size(); ++i) {
    TAbstractInfoColonne* c = GetInfoColonne(ANumeros[i]);
    if (!c) continue;
    ColonnesOrdonnees.Add(c);
    if (AVisibles[i]) Colonnes.Add(c);
  }
  SetColCount(Colonnes.Count());
}

void TQuorlinListe::AppliquerColonnes() {
  // The lock is taken and released here only if no caller holds it, so an outer update is not
  // ended early, even when an exception passes through.
  const bool dejaBloquee = MiseAJourBloquee();
  if (!dejaBloquee) DebutMiseAJour();
  try {
    SetColCount(Colonnes.Count());
    for (int32_t i = 0; i < Colonnes.Count() && i < ColCount(); ++i) {
      // The inner try covers a single column, so one refused width does not stop those after it.
      try {
        SetColWidths(i, Colonnes[i]->Largeur);
      } catch (const Exception&) {
        // A width the grid refuses is skipped.
      }
    }
  } catch (...) {
    if (!dejaBloquee) FinMiseAJour();
    throw;
  }
  if (dejaBloquee) {
    // Done again when the lock is released.
    FChangementsDifferes |= cDiffereColonnes;
    return;
  }
  FinMiseAJour();

  if (!GroupesColonnesAffiches || GroupesColonnes.empty()) return;
  // Stays at -1 when no group has a displayed column, so that hidden groups take up no title row.
  int32_t rangMax = -1;
  for (const TGroupeColonne& g : GroupesColonnes) {
    bool listeAffichee = false;
    for (const TAbstractInfoColonne* c : Colonnes)
      if (g.NomsColonnes.Contient(c->Nom)) {
        listeAffichee = true;
        break;
      }
    if (listeAffichee) rangMax = std::max(rangMax, g.Row);
  }
  // Rows 0 to rangMax serve the groups, one more follows them, and the creation row, when the
  // option is on, comes last, where EstLigneCreation expects it. Groups on rows 0 and 1 give 1 + 2
  // = 3 fixed rows, or 4 with creation; no displayed group gives 1 or 2.
  const int32_t fixes = rangMax + 2 + (OrvikOptions().Contient(TOrvikOption::AvecCreation) ? 1 : 0);
  if (fixes == FixedRows()) return;
  // The data rows stay as many.
  const int32_t donnees = RowCount() - FixedRows();
  // The order keeps the fixed rows within the row count at each step. With one data row, going
  // from 1 to 3 fixed rows first raises the count from 2 to 4; going back lowers the fixed rows
  // before the count.
  if (fixes > FixedRows()) {
    SetRowCount(donnees + fixes);
    SetFixedRows(fixes);
  } else {
    SetFixedRows(fixes);
    SetRowCount(donnees + fixes);
  }
}

void TQuorlinListe::SetLargeurColonneNumero(int32_t ANumero, int32_t ALargeur) {
  TAbstractInfoColonne* c = GetInfoColonne(ANumero);
  if (!c) return;
  // The description is updated even for a hidden column, so the width is there when
  // AppliquerColonnes next displays it.
  c->Largeur = ALargeur;
  const int32_t i = Colonnes.IndexOf(c);
  if (i >= 0 && i < ColCount()) SetColWidths(i, ALargeur);
}

void TQuorlinListe::SetLargeurColonne(const String& ANom, int32_t ALargeur) {
  if (const TAbstractInfoColonne* c = ColonnesOrdreCreation.ParNom(ANom)) SetLargeurColonneNumero(c->Numero, ALargeur);
}

// Copies the grid's widths into the descriptions. Skipped under the lock, when the grid may still
// hold widths that AppliquerColonnes has yet to replace. The owner hears of each column that
// differs, then once for the whole pass.
void TQuorlinListe::SynchroniserLargeursColonnes() {
  if (MiseAJourBloquee()) return;
  IListeExterne& e = Externe();
  for (int32_t i = 0; i < Colonnes.Count() && i < ColCount(); ++i) {
    TAbstractInfoColonne* c = Colonnes[i];
    const int32_t l = GetColWidth(i);
    if (c->Largeur != l) {
      c->Largeur = l;
      e.TailleColonneChangee(c->Numero);
    }
  }
  e.LargeursColonnesChangees();
}

void TQuorlinListe::AppliquerLargeursParDefaut() {
  const bool dejaBloquee = MiseAJourBloquee();
  DebutMiseAJour();
  try {
    for (int32_t i = 0; i < Colonnes.Count() && i < ColCount(); ++i)
      SetColWidths(i, Colonnes[i]->LargeurDefaultAuDPI());
  } catch (...) {
    if (!dejaBloquee) FinMiseAJour();
    throw;
  }
  if (!dejaBloquee) FinMiseAJour();
}

// Overwrites the slot of that rank, counted from 1, without exchanging anything: in 1, 2, 3,
// putting 3 at position 1 gives 3, 2, 3 until the caller sets the other ranks. A rank outside the
// list is ignored.
void TQuorlinListe::SetSequenceSaisie(int32_t ANumero, int32_t APosition) {
  if (APosition >= 1 && int32_t(ColonnesEnEdition.size()) >= APosition)
    ColonnesEnEdition[size_t(APosition) - 1] = ANumero;
}

// ADe and AVers are displayed indices from 0, and the move has to be carried into the full order
// across hidden columns. With A h B C, where h is hidden, moving A onto B takes B's rank 2:
// removing A leaves h B C, and inserting at 2 gives h B A C, displayed as B A C.
void TQuorlinListe::ColonneDeplacee(int32_t ADe, int32_t AVers) {
  const int32_t n = Colonnes.Count();
  if (ADe >= 0 && ADe < n && AVers >= 0 && AVers < n) {
    TAbstractInfoColonne* deplacee = Colonnes[ADe];
    // Read before Colonnes is touched: after the move, index AVers would hold the moved column
    // itself.
    const int32_t rangCible = ColonnesOrdonnees.IndexOf(Colonnes[AVers]);
    Colonnes.Extract(ADe);
    Colonnes.Insert(AVers, deplacee);
    ColonnesOrdonnees.Remove(deplacee);
    ColonnesOrdonnees.Insert(rangCible, deplacee);
  }
  Invalidate();
  Externe().ColonneDeplacee(ADe, AVers);
}

void TQuorlinListe::LigneDeplacee(int32_t ADe, int32_t AVers) {
  Invalidate();
  Externe().LigneDeplacee(ADe, AVers);
}

// ---------------------------------------------------------------------------
// Saved layouts

std::vector<String> TQuorlinListe::FusionnerOrdre(const std::vector<String>& ANomsAffiches,
                                                  const std::vector<String>& ANomsStockes) {
  // The displayed order is kept and the stored names missing from it are slipped in after the last
  // stored name met. Displayed A C with stored A B C D gives A B C D; displayed C A with stored A
  // B C gives C A B, as C lies behind the cursor and does not pull it back.
  std::vector<String> r = ANomsAffiches;
  int32_t curseur = -1;
  for (const String& nom : ANomsStockes) {
    const auto it = std::find(r.begin(), r.end(), nom);
    if (it == r.end()) {
      r.insert(r.begin() + (curseur + 1), nom);
      ++curseur;
    } else if (int32_t(it - r.begin()) > curseur) {
      curseur = int32_t(it - r.begin());
    }
  }
  return r;
}

void TQuorlinListe::AppliquerDispositionColonnes(const std::vector<std::pair<String, bool>>& AColonnes) {
  std::vector<std::pair<String, bool>> colonnes = AColonnes;
  if (FixedCols() > 0) {
    // The fixed columns need as many displayed columns to fill them. With two fixed and one
    // visible in the layout, the first hidden entry is turned visible in the local copy; the
    // caller's layout is not changed.
    int32_t visibles = int32_t(std::count_if(colonnes.begin(), colonnes.end(), [](const auto& p) { return p.second; }));
    for (auto& p : colonnes) {
      if (visibles >= FixedCols()) break;
      if (!p.second) {
        p.second = true;
        ++visibles;
      }
    }
  }
  IListeExterne& e = Externe();
  bool visibiliteChangee = false;
  e.DebutMiseAJour();
  try {
    for (size_t i = 0; i < colonnes.size(); ++i) {
      const auto& [nom, visible] = colonnes[i];
      const int32_t position = int32_t(i) + 1;
      // Compared before SetColonneVisible runs, as afterwards the two states would already agree
      // and the change would go unnoticed.
      if (!visibiliteChangee && EstColonneVisibleNommee(nom) != visible) visibiliteChangee = true;
      SetColonneVisible(nom, visible);
      if (TAbstractInfoColonne* c = ColonnesOrdreCreation.ParNom(nom)) {
        const int32_t ancienne = GetPositionColonne(nom);
        // Entries are handled from left to right, so a column brought to this position comes from
        // further along and the ones already placed keep their rank. The owner is told in indices
        // from 0, hence the minus 1.
        if (ancienne != position) {
          DeplacerColonne(c->Numero, position);
          e.ColonneDeplacee(ancienne - 1, int32_t(i));
        }
      } else if (FabriqueColonnes) {
        TAbstractInfoColonne* c = FabriqueColonnes(nom);
        if (!c) continue;
        // The factory may return a column it has already added itself; only one without a number
        // is added here, which avoids a second entry in the tables.
        if (c->Numero == 0) AjouterColonne(c);
        SetColonneVisibleNumero(c->Numero, visible);
        DeplacerColonne(c->Numero, position);
      }
    }
  } catch (...) {
    e.FinMiseAJour();
    throw;
  }
  e.FinMiseAJour();
  // The callback runs once, after the update has ended, with the final list of visible names. A
  // layout that only reorders columns does not trigger it.
  if (visibiliteChangee && FInterfaceurListe)
    if (TSurColonnesModifiees rappel = FInterfaceurListe->GetSurColonnesModifiees()) rappel(NomsColonnesVisibles());
}

// ---------------------------------------------------------------------------
// Title buttons

void TQuorlinListe::CreerBoutonTitreAction(TDrawButton*& AChamp, const TypeInfoChar& AInfo, const String& AHint,
                                           TNotifyEvent AOnClick, const String& ATexte) {
  // Made once; a later declaration only changes the hint.
  if (!AChamp) {
    // AChamp refers to the column's own field, so the button made here is the one Detacher later
    // removes.
    AChamp = GestionControles()->CreerBoutonInfoChar(ATexte, AInfo, AHint, std::move(AOnClick), 0, 0,
                                                     TypeDrawCtrlKind::dckInnerCells);
    AChamp->SetCaption(ATexte);
  }
  AChamp->SetHint(AHint);
  // The size is taken again at each declaration, so an existing button follows the current glyph
  // size.
  const int32_t cote = TaillePictoInterieur(2);
  AChamp->SetTaille(cote, cote);
}

void TQuorlinListe::CreerBoutonTitreParametre(TDrawButton*& AChamp, const String& AHint, TNotifyEvent AOnClick) {
  if (!AChamp)
    AChamp = GestionControles()->CreerBoutonGlyphe(String(), C_icon_cog, AHint, std::move(AOnClick), 0, 0,
                                                   TypeDrawCtrlKind::dckInnerCells);
  // Set on each call, which also replaces the raw, possibly empty hint given at creation with the
  // default text.
  AChamp->SetHint(AHint.empty() ? Res(QLSkinListe_RS_ParametresHint) : AHint);
  const int32_t cote = TaillePictoInterieur(2);
  AChamp->SetTaille(cote, cote);
}

void TQuorlinListe::CreerBoutonTitrePopup(TDrawButton*& AChamp, TObjet* APopupMenu, const String& AHint,
                                          TNotifyEvent AOnClick) {
  if (!AChamp)
    AChamp = GestionControles()->CreerBoutonGlyphe(String(), C_icon_fleche_num_bas, AHint, std::move(AOnClick), 0,
                                                   0, TypeDrawCtrlKind::dckInnerCells);
  // Assigned outside the creation test, so a later declaration can change the menu, whereas the
  // click handler stays the first one given.
  AChamp->MenuPopup = APopupMenu;
  AChamp->SetHint(AHint.empty() ? Res(QLSkinListe_RS_PopupHint) : AHint);
  const int32_t cote = TaillePictoInterieur(2);
  AChamp->SetTaille(cote, cote);
}

} // namespace Quorlin
