/*
 * Fills in a list column's identity, titles and default width, and gives the neutral answers a
 * descendant falls back on. Each constructor runs this class's Initialiser first; the named ones
 * then go through InitialiserNomme, and those with titles through InitialiserTitres, before
 * storing their own kind of width. The width default is a pixel width, a number of characters or a
 * sample text, and SetNombreDefaultChar drops the other two when it receives a positive count. The
 * virtual methods that follow mostly answer false, empty or the default cursor and leave their
 * reference arguments alone.
 */
#include "ui/listvalues/TypeInfoColonne.h"

#include <algorithm>

namespace Quorlin {

// A virtual call made during construction stops at this class, and the qualified name says so
// openly: an override of Initialiser in a descendant does not run from here.
TAbstractInfoColonneBase::TAbstractInfoColonneBase() { TAbstractInfoColonneBase::Initialiser(); }

TAbstractInfoColonneBase::TAbstractInfoColonneBase(const String& ANom, int32_t ALargeur,
                                                   const String& ADefaultHintCelluleTitre) {
  TAbstractInfoColonneBase::Initialiser();
  InitialiserNomme(ANom, ADefaultHintCelluleTitre);
  Largeur = ALargeur;
  // The same number serves as the current width and as the 96 dpi default; nothing is scaled here.
  FLargeurDefautDPI96 = ALargeur;
}

TAbstractInfoColonneBase::TAbstractInfoColonneBase(const String& ANom, const String& ATitreCourt,
                                                   const String& ATitreLong, int32_t ALargeur,
                                                   const String& ADefaultHintCelluleTitre, bool AToujoursVisible,
                                                   TGraphic* AImage) {
  TAbstractInfoColonneBase::Initialiser();
  InitialiserNomme(ANom, ADefaultHintCelluleTitre);
  InitialiserTitres(ATitreCourt, ATitreLong, AToujoursVisible, AImage);
  Largeur = ALargeur;
  FLargeurDefautDPI96 = ALargeur;
}

TAbstractInfoColonneBase::TAbstractInfoColonneBase(const String& ANom, const String& ATitreCourt,
                                                   const String& ATitreLong, const String& ADefaultHintCelluleTitre,
                                                   int32_t ANombreDefaultChar, bool AToujoursVisible,
                                                   TGraphic* AImage) {
  TAbstractInfoColonneBase::Initialiser();
  InitialiserNomme(ANom, ADefaultHintCelluleTitre);
  InitialiserTitres(ATitreCourt, ATitreLong, AToujoursVisible, AImage);
  // Stored directly, not through SetNombreDefaultChar: the setter would ask the virtual
  // LargeurDefaultAuDPI, and during base construction the only possible answer is the base's 0.
  // Largeur keeps its initial 0 until something sets it after construction.
  FNombreDefaultChar = ANombreDefaultChar;
}

TAbstractInfoColonneBase::TAbstractInfoColonneBase(const String& ANom, const String& ATitreCourt,
                                                   const String& ATitreLong, const String& AChaineLargeurInitiale,
                                                   const String& ADefaultHintCelluleTitre, bool AToujoursVisible,
                                                   TGraphic* AImage) {
  TAbstractInfoColonneBase::Initialiser();
  InitialiserNomme(ANom, ADefaultHintCelluleTitre);
  InitialiserTitres(ATitreCourt, ATitreLong, AToujoursVisible, AImage);
  // With both widths at 0 the sample text is the only width given; this constructor does not
  // measure it.
  Largeur = 0;
  FLargeurDefautDPI96 = 0;
  ChaineLargeurInitialeUC = AChaineLargeurInitiale;
}

TAbstractInfoColonneBase::~TAbstractInfoColonneBase() = default;

// This is where a column becomes allowed and editable. The constructor without arguments skips it,
// so its creator has to set both flags.
void TAbstractInfoColonneBase::InitialiserNomme(const String& ANom, const String& ADefaultHintCelluleTitre) {
  Nom = ANom;
  FDefaultHintCelluleTitre = ADefaultHintCelluleTitre;
  Autorisee = true;
  FEditable = true;
  FCadran = TypeCadran::cCentral;
}

void TAbstractInfoColonneBase::InitialiserTitres(const String& ATitreCourt, const String& ATitreLong,
                                                 bool AToujoursVisible, TGraphic* AImage) {
  // One title alone serves as both.
  TitreCourt = ATitreCourt.empty() ? ATitreLong : ATitreCourt;
  // Tests the parameters, not the field just written. A short title "" with a long title "Date"
  // gives "Date" twice; two empty titles stay empty.
  TitreLong = ATitreLong.empty() ? ATitreCourt : ATitreLong;
  ToujoursVisible = AToujoursVisible;
  FImage = AImage;
}

// Resets only the character bounds, the borders and the title's look. Name, titles, widths and
// flags such as Autorisee are left as they are if it runs again later.
void TAbstractInfoColonneBase::Initialiser() {
  NombreMinChar = 3;
  NombreMaxChar = 100;
  Borders = cToutesBordures;
  DrawTitleLine = true;
  FTitrePicTxtPosition = TPicTextPosition::ptpRightPicCenterTxt;
  FQuorFontTitre = TypeInfoChar::Reset();
  FShapeInfosTitre.Reset();
  ParametresCouleursTitre = TCtrlColors::CreateMulti(clNone, clNone, clNone, 0);
  StylePolice = {};
}

void TAbstractInfoColonneBase::SetFixed(bool A) {
  FFixed = A;
  // One way only: SetFixed(false) does not bring back an earlier ToujoursVisible.
  if (A) ToujoursVisible = false;
}

void TAbstractInfoColonneBase::SetIsListBreaker(bool A) {
  FIsListBreaker = A;
  // Also one way: when the column stops being a breaker, DrawTitleLine stays false until it is set
  // again.
  if (A) DrawTitleLine = false;
}

void TAbstractInfoColonneBase::SetNombreDefaultChar(int32_t A) {
  FNombreDefaultChar = A;
  // Zero or a negative count is stored but leaves the other width defaults and the current width
  // untouched.
  if (A <= 0) return;
  FLargeurDefautDPI96 = 0;
  ChaineLargeurInitialeUC.clear();
  // Runs after the other two defaults are cleared, so an override of GetLargeurDefaultAuDPI that
  // looks at them finds only the character count. The base's version answers 0, which then becomes
  // the width.
  if (!FLargeurLuePersistance) Largeur = LargeurDefaultAuDPI();
}

bool TAbstractInfoColonneBase::GetNiveauxMinMax(int32_t APremierIndex, int32_t& AMin, int32_t& AMax) const {
  AMin = -1;
  AMax = -1;
  // The outputs are already -1 here, so a caller that ignores the result never reads unset values.
  // An index equal to the number of cells counts as no cell.
  if (!FStatInfosCell || APremierIndex < 0 || size_t(APremierIndex) >= FStatInfosCell->size()) return false;
  AMin = AMax = (*FStatInfosCell)[size_t(APremierIndex)].Level;
  for (size_t i = size_t(APremierIndex) + 1; i < FStatInfosCell->size(); ++i) {
    AMin = std::min(AMin, (*FStatInfosCell)[i].Level);
    AMax = std::max(AMax, (*FStatInfosCell)[i].Level);
  }
  // Levels 2, 0, 3, 1 read from index 1 give 0 and 3, and True. A negative level in the range
  // gives False, but the two outputs then hold the real bounds and not the -1 pair.
  return AMin >= 0;
}

bool TAbstractInfoColonneBase::ColonneDansRetraitCumul(uint32_t, int32_t, const TypeInfoCumul&) { return false; }
bool TAbstractInfoColonneBase::ColonneTitreCumul(uint32_t, int32_t, const TypeInfoCumul&) { return false; }
void TAbstractInfoColonneBase::RecupererObjets(TDictionnaireObjetsColonne&) {}
bool TAbstractInfoColonneBase::GetInfosCell(uint32_t, TListOrvikDrawState, TypeInfosCell&) { return false; }
bool TAbstractInfoColonneBase::GetFixedInfosCell(uint32_t, TypeFixedCellKind, int32_t, TListOrvikDrawState,
                                                 TypeInfosCell&) {
  return false;
}
bool TAbstractInfoColonneBase::GetFixedBottomTitleInfosCell(int32_t, TListOrvikDrawState, TypeInfosCell&) {
  return false;
}
bool TAbstractInfoColonneBase::GetTitleInfosCellAtypique(int32_t, TListOrvikDrawState, TypeInfosCell&) {
  return false;
}
void TAbstractInfoColonneBase::DessinerCellule(int32_t, int32_t, const TRect&, TListOrvikDrawState) {}
void TAbstractInfoColonneBase::DessinerCumulPersonnalise(uint32_t, TRect&, TRect&, TListOrvikDrawState,
                                                         TypeInfoCumul&) {}
// Unlike its neighbours this one answers True by default; an override that returns False changes
// the normal course.
bool TAbstractInfoColonneBase::CompleterInfosCumul(uint32_t, TypeInfoCumul&, TypeInfosCell&) { return true; }
void TAbstractInfoColonneBase::DessinerCelluleOverlay(int32_t, int32_t, TRect&, TCanvas*, bool, bool& ARefresh) {
  // The output is written even though nothing is drawn, so the caller does not act on a leftover
  // value.
  ARefresh = false;
}
void TAbstractInfoColonneBase::DessinerCelluleTitre(int32_t, int32_t, const TRect&, TListOrvikDrawState) {}
void TAbstractInfoColonneBase::DessinerCelluleCreation(int32_t, int32_t, const TRect&, TListOrvikDrawState) {}
// The key and the continue flag go back exactly as they came in.
void TAbstractInfoColonneBase::AppliquerProcedureEdition(int32_t, int32_t, TypeToucheDeValidation&, bool&) {}
bool TAbstractInfoColonneBase::AppliquerProcedureEditionInfosCell(uint32_t, TypeInfosCell&, TypeToucheDeValidation&,
                                                                  bool&) {
  return false;
}
TypeActionEdition TAbstractInfoColonneBase::GetActionEdition(uint32_t, int32_t) {
  return TypeActionEdition::aeDblClick;
}
void TAbstractInfoColonneBase::DessinerFixedBottomRow(int32_t, int32_t, TRect&, TListOrvikDrawState) {}
void TAbstractInfoColonneBase::DoubleClickFixedBottomRow(int32_t, int32_t) {}
String TAbstractInfoColonneBase::HintFixedBottomRow(int32_t) { return String(); }
TCursor TAbstractInfoColonneBase::GetFixedBottomCursor(int32_t, int32_t, int32_t, int32_t) { return crDefault; }
TCursor TAbstractInfoColonneBase::GetFixedRightCursor(int32_t, int32_t, int32_t, int32_t) { return crDefault; }

} // namespace Quorlin
