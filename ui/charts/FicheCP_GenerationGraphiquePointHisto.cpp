/*
 * Charts the values of one or two columns of a list, or of its selected cells when the columns
 * give none. A choice in a combo or a call to Actualiser sets FColonneOrd and FColonneAbs, then
 * ConstruireGraphique gathers the values and picks a cloud of dots, bars of counts or bars of
 * sums. When the chart recreates its buffer, its event comes back here to mark overlapping dots.
 * Columns are held as bare pointers, so ColonneVivante is asked before they are read.
 * FTypeValeurs, set by a build, decides how the axis and target texts write a value.
 */
#include "ui/charts/FicheCP_GenerationGraphiquePointHisto.h"

#include "foundation/FinDePortee.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/GPGraphics.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/charts/QLGraphiques.h"
#include "ui/charts/StatistiquesListe.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/listvalues/TypeInfoColonne.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

namespace {

constexpr TColor PointHistoBandeArgent = 0xC0C0C0;
constexpr TColor PointHistoBandeBlanche = 0xFFFFFF;

// Ascending by value, a NaN read as 0, equal within the run time's
// tolerance.
bool PointHistoAvant(const TypeInfosCell& A, const TypeInfosCell& B) {
  // A NaN has no place in an ordering, and std::sort needs a consistent one, hence the replacement
  // by 0.
  const auto valeur = [](const TypeInfosCell& C) {
    const double v = C.GetStatDouble();
    return std::isnan(v) ? 0.0 : v;
  };
  return ComparerReelsTolerance(valeur(A), valeur(B)) < 0;
}

// By the left, then the top of the drawn rectangle.
bool PointHistoRectAvant(const TGraphValue* A, const TGraphValue* B) {
  if (A->ValRect.Left != B->ValRect.Left) return A->ValRect.Left < B->ValRect.Left;
  return A->ValRect.Top < B->ValRect.Top;
}

bool PointHistoSeCouvrent(const TRect& A, const TRect& B) {
  // The comparisons are strict, so rectangles that merely touch do not overlap: with one ending at
  // 10 and the other starting at 10, the test is 10 < 10.
  return std::max(A.Left, B.Left) < std::min(A.Right, B.Right) &&
         std::max(A.Top, B.Top) < std::min(A.Bottom, B.Bottom);
}

TRect PointHistoUnion(const TRect& A, const TRect& B) {
  return Rect(std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right),
              std::max(A.Bottom, B.Bottom));
}

// The values of a column, loaded by the source when it has none yet.
const std::vector<TypeInfosCell>* PointHistoValeurs(IDataSourceListe& ASource, TAbstractInfoColonneBase* AColonne) {
  // The result points into the column's own storage, so a caller that needs the values for longer
  // copies them. It is null for a null column, or when the column still has no list after the
  // load.
  if (!AColonne) return nullptr;
  if (!AColonne->FStatInfosCell || AColonne->FStatInfosCell->empty()) ASource.ChargerValeursColonne(AColonne);
  return AColonne->FStatInfosCell.get();
}

void PointHistoViderValeurs(TAbstractInfoColonneBase* AColonne) {
  // The list is emptied but kept. PointHistoValeurs takes an empty list as not loaded, so the next
  // build asks the source for fresh values.
  if (AColonne && AColonne->FStatInfosCell) AColonne->FStatInfosCell->clear();
}

} // namespace

// Creates the controls and wires their events, then leaves the rest to QLSkinFormCreate, which has
// to come last because it uses the panel, both combos and the chart. The combos and the label get
// no parent here: they are handed to the title panel there.
TFormGenerationGraphiquePointHisto::TFormGenerationGraphiquePointHisto(TComponent* AOwner,
                                                                       const TRef<IDataSourceListe>& ASource)
    : THerite(AOwner), FSource(ASource) {
  SetName(u"FormGenerationGraphiquePointHisto");
  SetCaption(Res(FicheCP_GenerationGraphiquePointHisto_RS_Caption));
  SetClientWidth(640);
  SetClientHeight(400);

  PanelTitre = Nouveau<TQLPanelTitre>(this);
  PanelTitre->SetName(u"PanelTitre");
  PanelTitre->SetCaption(Res(FicheCP_GenerationGraphiquePointHisto_RS_ColonneOrdonnees));
  PanelTitre->SetAlign(alTop);
  PanelTitre->SetParent(this);

  CBColonneOrd = Nouveau<TQLComboBox>(this);
  CBColonneOrd->SetName(u"CBColonneOrd");
  CBColonneOrd->SetWidth(160);
  CBColonneOrd->OnChange = [this](TObjet* S) { CBColonneOrdChange(S); };

  LblCaptionColAbs = Nouveau<TQLLabel>(this);
  LblCaptionColAbs->SetName(u"LblCaptionColAbs");
  LblCaptionColAbs->SetCaption(Res(FicheCP_GenerationGraphiquePointHisto_RS_ColonneAbscisses));

  CBColonneAbs = Nouveau<TQLComboBox>(this);
  CBColonneAbs->SetName(u"CBColonneAbs");
  CBColonneAbs->SetWidth(160);
  CBColonneAbs->OnChange = [this](TObjet* S) { CBColonneAbsChange(S); };

  QLGraphique = Nouveau<TQLGraphique>(this);
  QLGraphique->SetName(u"QLGraphique");
  QLGraphique->SetAlign(alClient);
  QLGraphique->GraphStrings()->SetTitle(String());
  QLGraphique->OnRecreateBuffer = [this](TObjet* S) { QLGraphiqueRecreateBuffer(S); };
  QLGraphique->OnOrdTxtEvt = [this](TQLDrawGraphique* S, double AOrd, String& ACaption) {
    QLGraphiqueOrdTxtEvt(S, AOrd, ACaption);
  };
  QLGraphique->OnTargetTextEvent = [this](TQLDrawGraphique* S, int32_t X, int32_t Y, double AAbs, double AOrd,
                                          String& ATexte) { QLGraphiqueTargetTextEvent(S, X, Y, AAbs, AOrd, ATexte); };
  QLGraphique->SetParent(this);

  QLSkinFormCreate(this);
}

TFormGenerationGraphiquePointHisto::~TFormGenerationGraphiquePointHisto() { QLSkinFormDestroy(this); }

void TFormGenerationGraphiquePointHisto::QLSkinFormCreate(TObjet*) {
  // FCellules stays null when the source does not offer IDataAccess. Actualiser then resets the
  // chart without touching the chosen columns.
  if (TRef<IDataAccess> acces = Supports<IDataAccess>(FSource)) FCellules = acces->GetCellules();
  QLGraphique->Font()->SetName(NomPoliceQuorFont);
  QLGraphique->Font()->SetSize(12);
  QLGraphique->Font()->SetStyle({});
  PanelTitre->AjouterControle(CBColonneOrd, 0, 5);
  PanelTitre->AjouterControle(LblCaptionColAbs, 0, 5);
  PanelTitre->AjouterControle(CBColonneAbs, 0, 5);

  String nomTri1, nomTri2;
  if (FSource) FSource->GetColonnes(FColonnes, nomTri1, nomTri2);
  if (FColonnes.empty()) {
    // Without columns FObjetsItems stays empty, so ColonneDeItem answers null whatever the index.
    QLGraphique->Hide();
    CBColonneOrd->SetEnabled(false);
    return;
  }
  // An item's index in either combo is read as a position in this list, by ColonneDeItem and
  // ItemDeColonne. That is why the second combo takes the items of the first unchanged; items and
  // list have to stay in the same order.
  FObjetsItems = FColonnes;
  CBColonneOrd->SetItemIndex(RemplirComboColonnesStatistiques(*CBColonneOrd, FColonnes, nomTri1));
  CBColonneAbs->SetItems(CBColonneOrd->Items());
  // Starting on item 0 means that a first choice of ordinates also brings in an abscissa column,
  // since ChoisirColonnes reads both combos.
  CBColonneAbs->SetItemIndex(0);
}

void TFormGenerationGraphiquePointHisto::QLSkinFormDestroy(TObjet*) {
  // The chart's events reach into this window: none after it goes.
  if (QLGraphique) {
    QLGraphique->OnRecreateBuffer = nullptr;
    QLGraphique->OnOrdTxtEvt = nullptr;
    QLGraphique->OnTargetTextEvent = nullptr;
  }
}

// Answers null for -1, for an index past the end and for a column that is no longer alive, so
// callers need one null test. The sign is tested before the cast to size_t, which would turn -1
// into a huge index.
TAbstractInfoColonneBase* TFormGenerationGraphiquePointHisto::ColonneDeItem(int32_t AIndex) const {
  TAbstractInfoColonneBase* c =
      AIndex >= 0 && size_t(AIndex) < FObjetsItems.size() ? FObjetsItems[size_t(AIndex)] : nullptr;
  return ColonneVivante(c) ? c : nullptr;
}

bool TFormGenerationGraphiquePointHisto::ColonneVivante(const TAbstractInfoColonneBase* AColonne) const {
  return ColonneStatistiquesVivante(FSource.Get(), AColonne);
}

int32_t TFormGenerationGraphiquePointHisto::ItemDeColonne(const TAbstractInfoColonneBase* AColonne) const {
  if (!AColonne) return -1;
  // Compares addresses without reading the column. The -1 it gives for null or an unknown column
  // is also the combo's "nothing selected".
  const auto it = std::find(FObjetsItems.begin(), FObjetsItems.end(), AColonne);
  return it == FObjetsItems.end() ? -1 : int32_t(it - FObjetsItems.begin());
}

// Builds a temporary cell of the type in FTypeValeurs and exports it as text, so that axis and
// target texts follow the formats of the list's cells. A type without a case of its own is written
// as a plain number.
String TFormGenerationGraphiquePointHisto::TexteValeur(double AValeur) const {
  TypeInfosCell c;
  const TypeAffichageZero zero = TypeAffichageZero::azDefaut;
  switch (FTypeValeurs) {
  case TypeDrawCell::dwCurrency:
    c.CreateMonetaire(Currency::DeReel(AValeur), 0, u"€", false);
    break;
  case TypeDrawCell::dwDate:
    c.CreateDate(AValeur, {TypeOptionDateTimeFormat::dfAnnee4Digits}, 0);
    break;
  case TypeDrawCell::dwTime:
    c.CreateTime(AValeur);
    break;
  case TypeDrawCell::dwDuree:
    c.CreateDuree(AValeur, nullptr, zero);
    break;
  case TypeDrawCell::dwNote:
  case TypeDrawCell::dwNoteBareme:
    c.CreateNote(nullptr, AValeur, true, false, true, false);
    break;
  case TypeDrawCell::dwBareme:
    c.CreateBareme(nullptr, AValeur, true);
    break;
  case TypeDrawCell::dwBonus:
    c.CreateBonus(nullptr, AValeur);
    break;
  default:
    c.CreateNombre(AValeur, 0, zero, false);
    break;
  }
  return c.ToString(TypeInfoCellExport::iceStat);
}

bool TFormGenerationGraphiquePointHisto::EstValeurNumerique(const TypeInfosCell& ACellule) {
  // A date at 0 or below counts as no date and stays out of the charts. Other types are judged by
  // their type alone, whatever the value.
  if (ACellule.FDrawCell == TypeDrawCell::dwDate) return ACellule.GetStatDouble() > 0;
  return EstGenreStatistique(ACellule.FDrawCell);
}

void TFormGenerationGraphiquePointHisto::QLGraphiqueOrdTxtEvt(TQLDrawGraphique*, double AOrd, String& ACaption) {
  ACaption = TexteValeur(AOrd);
}

void TFormGenerationGraphiquePointHisto::QLGraphiqueTargetTextEvent(TQLDrawGraphique*, int32_t, int32_t, double AAbs,
                                                                    double AOrd, String& ATargetStr) {
  std::vector<TQLDrawGraphique::TAbscisse>& abscisses = QLGraphique->Abscisses();
  // The position along the axis is fractional and its whole part is the index: with five
  // abscissas, 2.7 reads the text of index 2 and 5.2 is past the end.
  const double e = std::trunc(AAbs);
  // Outside the abscissas (left of the first, past the last) only the value.
  const String abscisse = e >= 0 && e < double(abscisses.size()) ? abscisses[size_t(e)].AbsText : String();
  ATargetStr = abscisse + u" - " + TexteValeur(AOrd);
}

// Puts the chart in its empty state, with a title that asks for an ordinate column. That title
// remains whenever ConstruireGraphique ends without drawing, as when the two columns have
// different numbers of values.
void TFormGenerationGraphiquePointHisto::ReinitialiserGraphique() {
  QLGraphique->Series()->Clear();
  QLGraphique->GraphStrings()->SetOrdString(String());
  QLGraphique->GraphStrings()->SetAbsString(String());
  QLGraphique->GraphStrings()->SetTitle(Res(FicheCP_GenerationGraphiquePointHisto_RS_ChoisirOrdonnee));
  QLGraphique->GraphAxisOptions()->SetAbsLabelOnAbsLine(false);
}

// Counts series, not values: a cloud whose cells were all skipped still has its series and answers
// true.
bool TFormGenerationGraphiquePointHisto::AvecDonnees() { return QLGraphique->Series()->Count() > 0; }

// Takes the choice from the columns selected in the list, in item order: the first becomes the
// ordinates, the second the abscissas, and later ones are ignored. With items 1, 3 and 4 selected,
// 1 is charted against 3. With none selected, both combos go to -1 and the build falls back on the
// selected cells.
void TFormGenerationGraphiquePointHisto::Actualiser() {
  ReinitialiserGraphique();
  if (FCellules) {
    FColonneOrd = FColonneAbs = nullptr;
    for (int32_t i = 0; i < int32_t(FObjetsItems.size()); ++i) {
      TAbstractInfoColonneBase* colonne = ColonneDeItem(i);
      if (!colonne || !colonne->Selected) continue;
      if (!FColonneOrd) {
        FColonneOrd = colonne;
      } else {
        FColonneAbs = colonne;
        break;
      }
    }
    CBColonneOrd->SetItemIndex(ItemDeColonne(FColonneOrd));
    CBColonneAbs->SetItemIndex(ItemDeColonne(FColonneAbs));
    SurlignerColonnesChoisies();
    ConstruireGraphique();
  }
  CBColonneAbs->SetEnabled(CBColonneOrd->ItemIndex() >= 0);
}

// Empties the chart and the loaded values but keeps the columns that are still alive, so a later
// build can load them again.
void TFormGenerationGraphiquePointHisto::Vider() {
  ReinitialiserGraphique();
  // Both pointers are checked first because PointHistoViderValeurs reads the columns.
  if (!ColonneVivante(FColonneOrd)) FColonneOrd = nullptr;
  if (!ColonneVivante(FColonneAbs)) FColonneAbs = nullptr;
  if (FSource) FSource->ViderStatistiques();
  PointHistoViderValeurs(FColonneOrd);
  PointHistoViderValeurs(FColonneAbs);
}

void TFormGenerationGraphiquePointHisto::SurlignerColonnesChoisies() {
  if (!ColonneVivante(FColonneOrd)) FColonneOrd = nullptr;
  if (!ColonneVivante(FColonneAbs)) FColonneAbs = nullptr;
  // With no abscissa column the ordinate column is passed twice, so both arguments name the same
  // column.
  if (FSource) FSource->SurlignerColonnes(FColonneOrd, FColonneAbs ? FColonneAbs : FColonneOrd);
}

void TFormGenerationGraphiquePointHisto::ChoisirColonnes() {
  // From now on the chart follows the columns, not the selected cells.
  if (FCellules) FCellules->clear();
  if (CBColonneOrd->ItemIndex() < 0) {
    FColonneOrd = nullptr;
    if (FSource) FSource->SurlignerColonnes(nullptr, nullptr);
    return;
  }
  FColonneOrd = ColonneDeItem(CBColonneOrd->ItemIndex());
  // When the abscissa combo has nothing selected, FColonneAbs keeps its former value.
  if (FColonneOrd && CBColonneAbs->ItemIndex() >= 0) FColonneAbs = ColonneDeItem(CBColonneAbs->ItemIndex());
  SurlignerColonnesChoisies();
}

void TFormGenerationGraphiquePointHisto::CBColonneOrdChange(TObjet*) {
  if (CBColonneOrd->ItemIndex() < 0) {
    Vider();
    return;
  }
  // The abscissa combo is usable only with an ordinate chosen, the rule Actualiser applies too.
  CBColonneAbs->SetEnabled(true);
  ChoisirColonnes();
  ConstruireGraphique();
}

void TFormGenerationGraphiquePointHisto::CBColonneAbsChange(TObjet*) {
  if (CBColonneAbs->ItemIndex() < 0) {
    FColonneAbs = nullptr;
  } else {
    FColonneAbs = ColonneDeItem(CBColonneAbs->ItemIndex());
    // Loads at each choice, even if the column already has values, whereas PointHistoValeurs loads
    // only an empty one. The build below then uses what was just loaded.
    if (FColonneAbs && FSource) FSource->ChargerValeursColonne(FColonneAbs);
    SurlignerColonnesChoisies();
  }
  // Also runs when the abscissa was removed: the chart goes back to the one-column form.
  ConstruireGraphique();
}

void TFormGenerationGraphiquePointHisto::ConstruireGraphique() {
  // A build calls into the source and the chart; a request that comes back from there while it
  // runs is dropped rather than nested.
  if (FConstructionEnCours) return;
  ReinitialiserGraphique();
  if (!ColonneVivante(FColonneOrd)) FColonneOrd = nullptr;
  if (!ColonneVivante(FColonneAbs)) FColonneAbs = nullptr;
  FConstructionEnCours = true;
  // Lowers the flag on whichever path leaves the method; left up, it would block later builds.
  TFinDePortee liberer([this] { FConstructionEnCours = false; });
  FTypeValeurs = TypeDrawCell::dwDefault;
  // Copies of the values, so the drawing below does not depend on the columns' own lists.
  std::vector<TypeInfosCell> ordonnees, abscisses;
  String captionOrd = Res(FicheCP_GenerationGraphiquePointHisto_RS_SelectionPersonnalisee);
  String captionAbs;
  if (FSource) {
    // A null ordinate column gives a null list here, so the block reads FColonneOrd only when
    // there is one. Without values, the caption for a personal selection stays.
    if (const std::vector<TypeInfosCell>* valeurs = PointHistoValeurs(*FSource, FColonneOrd);
        valeurs && !valeurs->empty()) {
      ordonnees = *valeurs;
      captionOrd = FColonneOrd->TitreLong;
      FTypeValeurs = FColonneOrd->FStatTypeCell;
    }
    if (FColonneAbs) {
      const std::vector<TypeInfosCell>* valeurs = PointHistoValeurs(*FSource, FColonneAbs);
      captionAbs = FColonneAbs->TitreLong;
      if (valeurs && !valeurs->empty()) abscisses = *valeurs;
    }
  }
  if (ordonnees.empty() && abscisses.empty()) {
    if (!FCellules || FCellules->empty()) {
      // Lowered before Vider, which calls into the source: a build asked for from there would
      // otherwise be dropped.
      FConstructionEnCours = false;
      Vider();
      return;
    }
    // Only the column of the first selected cell is charted.
    const TypeInfosCell& premiere = FCellules->front();
    for (const TypeInfosCell& c : *FCellules)
      if (c.FCellPos.X == premiere.FCellPos.X) ordonnees.push_back(c);
    // The axis takes its format from the first cell, as no column supplies a type here.
    FTypeValeurs = premiere.FDrawCell;
  }

  QLGraphique->Series()->Clear();
  QLGraphique->BeginUpdate();
  // Pairs with BeginUpdate on the way out. Being declared after liberer, it is destroyed before
  // it, so EndUpdate runs while the flag is still up and cannot start another build.
  TFinDePortee finMiseAJour([this] { QLGraphique->EndUpdate(); });
  // Undoes the fixed bounds that a bar chart of counts left behind in an earlier build.
  QLGraphique->GraphAxisOptions()->SetAutoOrds(true);
  // Two columns are paired row by row, so their sizes have to match: 40 ordinates against 39
  // abscissas draw nothing. Abscissas without ordinates draw nothing either.
  if (!ordonnees.empty() && abscisses.empty())
    ConstruireUneColonne(ordonnees, captionOrd);
  else if (!ordonnees.empty() && abscisses.size() == ordonnees.size())
    ConstruireDeuxColonnes(ordonnees, abscisses, captionOrd, captionAbs);

  // Done after the chart is built, because ConstruireUneColonne replaces the abscissas and would
  // lose these colours. The first band is silver, the next white, and so on.
  bool argent = true;
  for (TQLDrawGraphique::TAbscisse& a : QLGraphique->Abscisses()) {
    a.AbsLblBrushColor = argent ? PointHistoBandeArgent : PointHistoBandeBlanche;
    argent = !argent;
  }
}

void TFormGenerationGraphiquePointHisto::ConstruireUneColonne(const std::vector<TypeInfosCell>& AOrdonnees,
                                                              const String& ACaptionOrd) {
  // Numbers and dates become a cloud of dots; other types become bars that count equal texts.
  QLGraphique->SetHighlightEnabled(false);
  QLGraphique->GraphAxisOptions()->SetAbsLabelOnAbsLine(true);
  QLGraphique->GraphBarSizes()->SetMinMaxSize(QLGraphique->EchelleDPI(20), QLGraphique->EchelleDPI(100));
  // About the square root of the number of cells, at least 1: 10 cells give 3 series. Cells
  // skipped later are counted too.
  const int32_t n = std::max<int32_t>(1, int32_t(std::trunc(std::pow(double(AOrdonnees.size()), 0.5))));
  if (EstGenreStatistique(FTypeValeurs) || FTypeValeurs == TypeDrawCell::dwDate) {
    std::vector<TypeInfosCell> tries = AOrdonnees;
    std::sort(tries.begin(), tries.end(), PointHistoAvant);
    for (int32_t i = 1; i <= n; ++i) QLGraphique->AddSerie(IntToStr(i), clRed, skDots)->SerShowAverage = false;
    int32_t k = 0;
    for (const TypeInfosCell& c : tries) {
      // Skipped before k moves on, so an unusable cell leaves no hole in the distribution.
      if (!EstValeurNumerique(c)) continue;
      // Deals the sorted values to the series in turn. With n = 3 and ten values, ranks 1 to 3
      // share the first abscissa, 4 to 6 the second, and rank 10 is alone on the fourth.
      if (k == n) k = 0;
      TGraphValue* v = (*QLGraphique->Series())[k]->AddValue(String(), c.GetStatDouble());
      v->ValHint = c.ToString(TypeInfoCellExport::iceCsv);
      ++k;
    }
    std::vector<TQLDrawGraphique::TAbscisse>& abscisses = QLGraphique->Abscisses();
    // The label is the highest rank the abscissa can hold: with n = 3 they read 3, 6, 9, 12. This
    // has to follow the loop above, since it walks the abscissas the values created.
    for (size_t i = 0; i < abscisses.size(); ++i)
      abscisses[i] = TQLDrawGraphique::TAbscisse::Default(IntToStr(int64_t(i + 1) * n));
    QLGraphique->GraphStrings()->SetTitle(
        Format(Res(FicheCP_GenerationGraphiquePointHisto_RS_NuagePoints), {ACaptionOrd}));
    return;
  }
  // A new key starts at 0, so the texts A, B, A give A = 2 and B = 1. Empty texts are left out.
  TDictionnaireOrdonne<int32_t> comptes;
  for (const TypeInfosCell& c : AOrdonnees)
    if (const String t = c.ToString(TypeInfoCellExport::iceStat); !t.empty()) ++comptes[t];
  TSerie* serie = QLGraphique->AddSerie(String(), clRed, skBars);
  for (const String& t : comptes.Cles()) serie->AddValue(t, comptes.Valeur(t));
  for (TQLDrawGraphique::TAbscisse& a : QLGraphique->Abscisses()) a = TQLDrawGraphique::TAbscisse::Default(String());
  TGraphAxisOptions* axes = QLGraphique->GraphAxisOptions();
  axes->SetAbsLabelOnAbsLine(false);
  // The automatic bounds computed once from the new values, then kept.
  axes->SetAutoOrds(false);
  axes->SetAutoOrds(true);
  axes->SetAutoOrds(false);
  // Set once the automatic bounds are off, so that the bars are measured from zero and their
  // heights compare as the counts do.
  axes->SetMinOrd(0);
  QLGraphique->GraphStrings()->SetTitle(
      Format(Res(FicheCP_GenerationGraphiquePointHisto_RS_Repartition), {ACaptionOrd}));
}

void TFormGenerationGraphiquePointHisto::ConstruireDeuxColonnes(const std::vector<TypeInfosCell>& AOrdonnees,
                                                                const std::vector<TypeInfosCell>& AAbscisses,
                                                                const String& ACaptionOrd, const String& ACaptionAbs) {
  // Needs lists of equal size, since one index reads both. It first tries sums, and counts pairs
  // of texts only if no row has two usable values.
  QLGraphique->SetHighlightEnabled(true);
  // Adds up the ordinates that share an abscissa text: rows (10, 5), (10, 7) and (12, 3), abscissa
  // first, give 12 for 10 and 3 for 12. A row with an unusable value on either side is left out.
  TDictionnaireOrdonne<double> sommes;
  for (size_t i = 0; i < AOrdonnees.size(); ++i)
    if (EstValeurNumerique(AOrdonnees[i]) && EstValeurNumerique(AAbscisses[i]))
      sommes[AAbscisses[i].ToString(TypeInfoCellExport::iceStat)] += AOrdonnees[i].GetStatDouble();
  // One usable pair is enough to choose sums over counts.
  if (sommes.Count() > 0) {
    auto* serie = new TSerie(std::make_shared<TValueComparer>(), true);
    serie->SerColor = clRed;
    serie->SerKind = skBars;
    serie->SerShowAverage = true;
    QLGraphique->AddSerie(serie);
    for (const String& cle : sommes.Cles()) serie->AddValue(cle, sommes.Valeur(cle));
    // Sorting waits until the sums have all been added.
    serie->Sort();
    QLGraphique->GraphStrings()->SetTitle(
        Format(Res(FicheCP_GenerationGraphiquePointHisto_RS_RepartitionValeursPar), {ACaptionOrd, ACaptionAbs}));
    return;
  }
  // Counts per abscissa text, then per ordinate text: rows (A, x), (A, x), (A, y) and (B, x) give
  // series A with "A - x" = 2 and "A - y" = 1, and series B with "B - x" = 1.
  TDictionnaireOrdonne<TDictionnaireOrdonne<int32_t>> comptes;
  for (size_t i = 0; i < AOrdonnees.size(); ++i) {
    const String a = AAbscisses[i].ToString(TypeInfoCellExport::iceStat);
    const String o = AOrdonnees[i].ToString(TypeInfoCellExport::iceStat);
    if (!a.empty() && !o.empty()) ++comptes[a][o];
  }
  for (const String& a : comptes.Cles()) {
    auto* serie = new TSerie();
    // The count is read before this series is added, so the first takes colour 0; past the end of
    // the palette the colours start again.
    serie->SerColor = cPaletteStatistiques[size_t(QLGraphique->Series()->Count()) % cPaletteStatistiques.size()];
    serie->SerKind = skBars;
    serie->SerName = a;
    const TDictionnaireOrdonne<int32_t>& interieur = comptes.Valeur(a);
    for (const String& o : interieur.Cles()) serie->AddValue(a + u" - " + o, interieur.Valeur(o));
    QLGraphique->AddSerie(serie);
  }
  QLGraphique->GraphStrings()->SetTitle(
      Format(Res(FicheCP_GenerationGraphiquePointHisto_RS_RepartitionPar), {ACaptionOrd, ACaptionAbs}));
}

// Draws over the finished buffer a disc with a number wherever dots overlap. One series of another
// kind than dots ends it with nothing drawn.
void TFormGenerationGraphiquePointHisto::QLGraphiqueRecreateBuffer(TObjet*) {
  TSeries* series = QLGraphique->Series();
  std::vector<TQLDrawGraphique::TAbscisse>& abscisses = QLGraphique->Abscisses();
  // An empty list of abscissas has to stop here: the clamp below would get an upper bound of -1,
  // under its lower bound of 0.
  if (abscisses.empty() || series->Count() == 0 || !QLGraphique->Tampon()) return;
  std::vector<const TGraphValue*> valeurs;
  for (int32_t s = 0; s < series->Count(); ++s) {
    const TSerie* serie = (*series)[s];
    if (serie->SerKind != skDots) return;
    for (int32_t i = 0; i < serie->Count(); ++i) valeurs.push_back((*serie)[i]);
  }
  if (valeurs.empty()) return;
  TCanvas& canvas = *QLGraphique->Tampon()->Canvas();
  const int32_t largeurTexte = canvas.TextWidth(IntToStr(series->Count())) + 4;
  const size_t premiere = size_t(std::clamp<int32_t>(QLGraphique->FirstAbs(), 0, int32_t(abscisses.size()) - 1));
  // Half the width of one abscissa, the limit for the discs: a domain from 100 to 160 gives 30.
  // The first one shown stands for the others.
  const int32_t demiLargeur = (abscisses[premiere].AbsDomain.X2 - abscisses[premiere].AbsDomain.X1) / 2;
  // Brings dots with the same left edge together, from top to bottom, so that a single pass
  // comparing neighbours can group them.
  std::sort(valeurs.begin(), valeurs.end(), PointHistoRectAvant);
  TRect r = valeurs.front()->ValRect;
  int32_t m = 1;
  for (size_t i = 1; i < valeurs.size(); ++i) {
    const TRect& v = valeurs[i]->ValRect;
    // Compared with the union of the group so far, not just the last dot. With equal sides, dots
    // spanning 10 to 16, 14 to 20 and 40 to 46 in height give a group of two from 10 to 20, then a
    // lone dot.
    if (PointHistoSeCouvrent(r, v)) {
      r = PointHistoUnion(r, v);
      ++m;
      continue;
    }
    // A lone dot gets no marker.
    if (m > 1) DessinerMarqueurSuperposition(m, r, largeurTexte, demiLargeur);
    m = 1;
    r = v;
  }
  // The loop draws a group when the next one begins, so the last group is left to this line.
  if (m > 1) DessinerMarqueurSuperposition(m, r, largeurTexte, demiLargeur);
}

void TFormGenerationGraphiquePointHisto::DessinerMarqueurSuperposition(int32_t ANombre, const TRect& ARect,
                                                                       int32_t ALargeurTexte, int32_t ADemiLargeur) {
  TCanvas& canvas = *QLGraphique->Tampon()->Canvas();
  TSeries* series = QLGraphique->Series();
  const int32_t d = QLGraphique->GraphDrawOptions()->DotSize();
  // The disc grows with the number of dots but keeps within its share of the half width. Three
  // dots of size 6 among 5 series give min(18, 3 * 20 / 5) = 12 with a half width of 20. The
  // division relies on the caller having left when there is no series.
  const int32_t rayon = std::min(ANombre * d, int32_t(std::trunc(double(ANombre) * ADemiLargeur / series->Count())));
  const TPoint centre{(ARect.Left + ARect.Right) / 2, (ARect.Top + ARect.Bottom) / 2};
  // An empty rectangle at the centre, inflated by the radius, gives a square of side 2 * rayon.
  TRect disque = Rect(centre.X, centre.Y, centre.X, centre.Y);
  disque.Inflate(rayon, rayon);
  canvas.Brush()->SetColor(series->Last()->SerColor);
  canvas.Brush()->SetStyle(bsSolid);
  // No pen while the disc is filled, so it gets no outline; the solid pen comes back after it.
  canvas.Pen()->SetStyle(psClear);
  {
    // The inner block ends the GDI+ object before the canvas is used again for the text.
    TGPGraphics graphics(canvas);
    FillEllipseGDIPlus(graphics, canvas, disque, 0, HachureUnie);
  }
  canvas.Pen()->SetStyle(psSolid);
  canvas.Brush()->SetStyle(bsClear);
  // Leaves room for the number when the disc is narrower than it: a text width of 20 and a radius
  // of 6 give 10.
  const int32_t t = std::max(ALargeurTexte / 2, rayon);
  TRect texte = Rect(centre.X, centre.Y, centre.X, centre.Y);
  texte.Inflate(t, t);
  // Raises the text by a quarter of that half side: 3 pixels for t = 12.
  texte.Offset(0, -(t / 4));
  DessinerTexteAjuste(canvas, texte, IntToStr(ANombre), 2, {otHalo}, clNone);
}

TRef<IFicheStats> CreerVuePointHisto(TComponent* AOwner, const TRef<IDataSourceListe>& ASource) {
  // The caller gets the window through its IFicheStats interface.
  return TRef<IFicheStats>(Nouveau<TFormGenerationGraphiquePointHisto>(AOwner, ASource));
}

} // namespace Quorlin
