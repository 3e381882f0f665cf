/*
 * A month calendar drawn as an HTML table, and the date field that drops it down. ConstruireHtml
 * turns the calendar's FDate into six weeks of cells whose ids are day numbers, DessinerGrille
 * draws them, and CelluleEn reads the id under the mouse to get a date back. A new date ends in
 * MettreAJourEntete, which brings month list, year and grid in line with it. The field keeps its
 * own date and rules: OuvrirCalendrier copies them into a fresh popup, and FermerCalendrier takes
 * the date back and leaves the freeing to a later turn of the message loop.
 */
#include "ui/controls/QLCalendar.h"

#include "common/foundation/Times.h"
#include "foundation/Temps.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Screen.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDrawingZone.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLUtils.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

namespace {

THorlogeCalendrier GHorlogeCalendrier = nullptr;

constexpr TColor cCouleurSelection = TColor(0xE47501);
// A day that may not be chosen: greyed, still read on the white ground.
constexpr TColor KGrisJourInterdit = EchelleGris[6];

int32_t AnneeDe(TDateTime ADate) { return DecomposerDate(ADate).Annee; }
int32_t MoisDe(TDateTime ADate) { return DecomposerDate(ADate).Mois; }

TDateTime PremierDuMois(TDateTime ADate) {
  const TypeDateDecomposee d = DecomposerDate(ADate);
  return ComposerDate(d.Annee, d.Mois, 1);
}

// Where the engine laid a block out; empty before it did.
TRect RectBloc(const THtmlContent* AContenu) { return AContenu->Rects().empty() ? TRect{} : AContenu->Rects().front(); }

TFontStyles StylesDeDrapeaux(uint8_t ADrapeaux) {
  TFontStyles s;
  if (ADrapeaux & 1) s.Inclure(fsBold);
  if (ADrapeaux & 2) s.Inclure(fsItalic);
  if (ADrapeaux & 4) s.Inclure(fsUnderline);
  if (ADrapeaux & 8) s.Inclure(fsStrikeOut);
  return s;
}

} // namespace

void DefinirHorlogeCalendrier(THorlogeCalendrier AHorloge) { GHorlogeCalendrier = AHorloge; }

TDateTime MaintenantCalendrier() {
  return GHorlogeCalendrier ? GHorlogeCalendrier() : UtcMsVersDateTime(MaintenantUtcMs(), false);
}

// ---------------------------------------------------------------------------
// TComboCalendar

TComboCalendar::TComboCalendar(TComponent* AOwner, TQLCustomMonthCalendar* ACalendrier, TQLEditDateCalendar* AEditDate)
    : TQLComboBox(AOwner), FCalendrier(ACalendrier), FEditDate(AEditDate) {
  SetStyle(csDropDownList);
}

void TComboCalendar::KeyDown(uint16_t& AKey, TShiftState AShift) {
  // Taken even without a date edit, where they do nothing.
  if (AKey == VK_TAB || AKey == VK_RETURN || AKey == VK_ESCAPE) {
    FCalendrier->ToucheEntete(this, AKey, AShift);
    return;
  }
  TQLComboBox::KeyDown(AKey, AShift);
}

// ---------------------------------------------------------------------------
// TSpinEditCalendar

TSpinEditCalendar::TSpinEditCalendar(TComponent* AOwner, TQLCustomMonthCalendar* ACalendrier,
                                     TQLEditDateCalendar* AEditDate)
    : TQLSpinEdit(AOwner), FCalendrier(ACalendrier), FEditDate(AEditDate) {
  OnEditKeyDown = [this](TObjet*, uint16_t& AKey, TShiftState AShift) {
    // Only a calendar that drops down from a date edit takes these keys.
    if (FEditDate) FCalendrier->ToucheEntete(this, AKey, AShift);
  };
}

// ---------------------------------------------------------------------------
// TQLCustomMonthCalendar

TQLCustomMonthCalendar::TQLCustomMonthCalendar(TComponent* AOwner) : TQLCustomMonthCalendar(AOwner, nullptr) {}

TQLCustomMonthCalendar::TQLCustomMonthCalendar(TComponent* AOwner, TQLEditDateCalendar* AEditDate)
    : TGestionJoursInterdits<TQLSkinPanel>(AOwner), FEditDate(AEditDate) {
  Construire();
}

TQLCustomMonthCalendar::~TQLCustomMonthCalendar() = default;

// Children come first and the date last, written directly to FDate: the header is not filled until
// the window exists, in ApresCreationFenetre, or until a setter calls MettreAJourEntete.
void TQLCustomMonthCalendar::Construire() {
  SetColor(EchelleGris[7]);
  FDocument = std::make_unique<THtmlDocument>();
  FGrille = Nouveau<TQLDrawingZone>(this);
  FGrille->SetParent(this);
  FGrille->OnCustomDraw = [this](TQLDrawingZone*, TCanvas* ACanvas, TDrawContexts) { DessinerGrille(ACanvas); };
  FGrille->OnMouseMove = [this](TObjet*, TShiftState, int32_t X, int32_t Y) { GrilleMouseMove(X, Y); };
  FGrille->OnMouseUp = [this](TObjet*, TMouseButton, TShiftState, int32_t X, int32_t Y) { GrilleMouseUp(X, Y); };
  FListeMois = Nouveau<TComboCalendar>(this, this, FEditDate);
  FListeMois->SetParent(this);
  FListeMois->SetTabStop(true);
  FListeMois->SetTabOrder(0);
  FListeMois->OnChange = [this](TObjet*) { ChoisirMois(FListeMois->ItemIndex()); };
  FAnnee = Nouveau<TSpinEditCalendar>(this, this, FEditDate);
  FAnnee->SetParent(this);
  FAnnee->SetTabStop(true);
  FAnnee->SetTabOrder(1);
  FAnnee->SetValueType(TypeValueType::vtInteger);
  FAnnee->SetMinValue(0);
  FAnnee->OnChange = [this](TObjet*) { AnneeChoisie(); };
  // While this stays true, ApresCreationFenetre replaces the date by the current one; a caller
  // that wants its own date kept calls SetTodayDefault(false) before the window is created.
  FTodayDefault = true;
  FFirstDayOfWeek = TbsDaysOfWeek::Mon;
  FRegles.DateMin = ComposerDate(1900, 12, 31);
  FRegles.DateMax = ComposerDate(2099, 12, 28);
  FDate = MaintenantCalendrier();
}

void TQLCustomMonthCalendar::SetPersonnalisationCalendrier(IPersonnalisationCalendrier* A) {
  FPersonnalisation = A;
  if (!A) return;
  A->AttacherCalendrier(this);
  A->LireOptionsCalendrier(FRatio, FEncadrerJours, FGriserJoursPasses);
}

// A bound of 0 means no bound. A date outside is moved to the nearest bound without notice;
// forbidden days inside the bounds are not tested here, the mouse handler does that before
// calling.
void TQLCustomMonthCalendar::SetDate(TDateTime ADate) {
  if (FRegles.DateMin != 0 && ADate < FRegles.DateMin) ADate = FRegles.DateMin;
  if (FRegles.DateMax != 0 && ADate > FRegles.DateMax) ADate = FRegles.DateMax;
  FDate = ADate;
  if (FPersonnalisation) {
    // Asked again at each change, because the visible range follows FDate, which must already hold
    // the new date. The range covers the cells of the neighbouring months too.
    FDatesMarquees.clear();
    const TDateTime premier = DateDeCellule(1);
    FPersonnalisation->RemplirDatesMarquees(premier, premier + NombreCellules - 1, FDatesMarquees,
                                            TypeStyleDateMarquees{0, EchelleGris[7], EchelleGris[5], 1});
  }
  MettreAJourEntete();
}

void TQLCustomMonthCalendar::SetTodayDefault(bool A) {
  FTodayDefault = A;
  if (A) SetDate(MaintenantCalendrier());
}

void TQLCustomMonthCalendar::SetFirstDayOfWeek(TbsDaysOfWeek A) {
  FFirstDayOfWeek = A;
  MettreAJourEntete();
}

void TQLCustomMonthCalendar::SetBoldDays(bool A) {
  FBoldDays = A;
  if (FGrille) FGrille->InvalidateDrawing();
}

void TQLCustomMonthCalendar::SetDateMinCalendrier(TDateTime A) {
  if (A == FRegles.DateMin) return;
  FRegles.DateMin = A;
  if (FDate < A) FDate = A;
  FAnnee->SetMinValue(A != 0 ? AnneeDe(A) : 0);
  MettreAJourEntete();
}

void TQLCustomMonthCalendar::SetDateMaxCalendrier(TDateTime A) {
  if (A == FRegles.DateMax) return;
  FRegles.DateMax = A;
  if (A != 0 && FDate > A) FDate = A;
  if (A != 0) FAnnee->SetMaxValue(AnneeDe(A));
  MettreAJourEntete();
}

void TQLCustomMonthCalendar::SetModeAffichageMoisCalendrier(TypeModeAffichageMois A) {
  if (A == FModeAffichageMois) return;
  FModeAffichageMois = A;
  // Forces RemplirMois to rewrite the texts even when the months are the same, since the two modes
  // word them differently. Without a window the layout waits for ApresCreationFenetre.
  FModeChange = true;
  if (HandleAllocated()) {
    Redimensionner();
    MettreAJourEntete();
  }
}

// Takes the two bounds in either order and cuts them to whole days. Setting them together with the
// date avoids clamping the date against one new bound and one old one.
void TQLCustomMonthCalendar::SetBornes(TDateTime AMin, TDateTime AMax, TDateTime ADate) {
  FRegles.DateMin = JourDe(std::min(AMin, AMax));
  FRegles.DateMax = JourDe(std::max(AMin, AMax));
  if (ADate < FRegles.DateMin) ADate = FRegles.DateMin;
  if (ADate > FRegles.DateMax) ADate = FRegles.DateMax;
  FDate = ADate;
  FAnnee->SetMinValue(FRegles.DateMin != 0 ? AnneeDe(FRegles.DateMin) : 0);
  if (FRegles.DateMax != 0) FAnnee->SetMaxValue(AnneeDe(FRegles.DateMax));
  MettreAJourEntete();
}

// The first step writes FDate directly and the second goes through SetDate, so bounds and display
// are handled once, on the final date: (1, 2) takes March 2024 to May 2024, then to May 2025.
void TQLCustomMonthCalendar::DecalerDate(int32_t AAnnees, int32_t AMois) {
  FDate = DecalerMois(FDate, AMois);
  SetDate(DecalerMois(FDate, AAnnees * 12));
}

// Gives the day number in the shown month for a cell counted from 1; 0 and below fall in the month
// before, numbers past the month's length in the next. b is the column of day 1, with 0 standing
// for the seventh: b = 3 makes cell 1 day -1, so cell 3 holds day 1, and b = 0 makes cell 1 day
// -5, so cell 7 holds it.
int32_t TQLCustomMonthCalendar::JourDeCellule(int32_t ACellule) const {
  // Week day of the month's first day, Sunday = 1.
  const int32_t d = DecomposerDate(PremierDuMois(FDate)).JourSemaine + 1;
  const int32_t b = (d - static_cast<int32_t>(FFirstDayOfWeek) + 7) % 7;
  const int32_t premier = b != 0 ? 2 - b : -5;
  return premier + ACellule - 1;
}

// Day arithmetic carries over the month's ends by itself: day 0 is the eve of the 1st, and day 35
// of a 31-day month is the 4th of the next.
TDateTime TQLCustomMonthCalendar::DateDeCellule(int32_t ACellule) const {
  return PremierDuMois(FDate) + JourDeCellule(ACellule) - 1;
}

// Rebuilds the whole table from the current state and keeps nothing, so a caller compares the
// result with the loaded text to learn whether the document must be parsed again.
String TQLCustomMonthCalendar::ConstruireHtml() const {
  const TypeFormatsLocaux& locaux = FormatsLocaux();
  String html = u"<table style=\"width: 100%; text-align: center;\"><tr>";
  for (int32_t i = 0; i < 7; ++i) {
    const auto c = static_cast<TbsDaysOfWeek>((i + static_cast<int32_t>(FFirstDayOfWeek)) % 7);
    const String& nom = locaux.NomsJoursCourts[static_cast<size_t>(c)];
    // In a block as the days are, so that it takes the table's alignment:
    // centred over its column's days.
    if (FRegles.JoursInterdits.Contient(c))
      html += Format(u"<td style=\"color: %d;\"><div>%s</div></td>", {static_cast<int32_t>(KGrisJourInterdit), nom});
    else
      html += Format(u"<td style=\"color: black;\"><div>%s</div></td>", {nom});
  }
  html += u"</tr>";
  const TDateTime maintenant = MaintenantCalendrier();
  const TDateTime aujourdhui = JourDe(maintenant);
  const int32_t longueurMois = JoursDansMois(AnneeDe(FDate), MoisDe(FDate));
  for (int32_t ligne = 0; ligne < 6; ++ligne) {
    html += u"<tr>";
    for (int32_t colonne = 0; colonne < 7; ++colonne) {
      const int32_t n = ligne * 7 + colonne + 1;
      const int32_t k = JourDeCellule(n);
      const TDateTime date = DateDeCellule(n);
      const bool dansMois = k >= 1 && k <= longueurMois;
      const auto marque = FDatesMarquees.find(JourDe(date));
      const bool marquee = marque != FDatesMarquees.end();
      const bool interdite = EstDateInterdite(date);
      TColor texte = clNone, fond = clNone, bord = clNone;
      uint16_t epaisseur = 0;
      uint8_t drapeaux = 0;
      if (FGriserJoursPasses && date < maintenant)
        fond = EchelleGris[0];
      else if (FEncadrerJours)
        bord = JeuCouleursNeutre().CouleurClaire;
      if (marquee && !interdite) {
        bord = marque->second.CouleurBordure;
        epaisseur = marque->second.EpaisseurBordure;
      }
      // One case wins, in this order: chosen day, forbidden day, marked day, day of another month.
      // A chosen day that is also marked takes the selection's colours but keeps the mark's border
      // set above.
      if (JourDe(date) == JourDe(FDate) && !interdite) {
        texte = ColorToRGB(clHighlightText);
        fond = cCouleurSelection;
      } else if (interdite) {
        texte = KGrisJourInterdit;
      } else if (marquee) {
        texte = marque->second.Couleur;
        // The mark's own style is kept and italics are added outside the month: style 1 becomes 3,
        // bold and italic.
        drapeaux = marque->second.Style | (dansMois ? 0 : 2);
      } else if (!dansMois) {
        drapeaux = 2;
        texte = EchelleGris[7];
      }
      // Comes last so that today's frame replaces the colour chosen above, a mark's included.
      if (!FGriserJoursPasses && JourDe(date) == aujourdhui) bord = EchelleGris[7];
      const String jour = IntToStr(DecomposerDate(date).Jour);
      const String div = fond == clNone ? Format(u"<div style=\"margin: 1px;\">%s</div>", {jour})
                                        : Format(u"<div style=\"margin: 1px; background-color:%s;\">%s</div>",
                                                 {CouleurVersTexteHtml(fond), jour});
      TColorsArray couleurs;
      CouleursHtml(couleurs, fond, texte, bord);
      // The id is the date's whole day number, the link by which CelluleEn and RectJour pass
      // between a cell and its date. The cells of day names carry none.
      html += Format(u"<td id=\"%d\" border=\"%d\" style=\"%s %s\">%s</td>",
                     {static_cast<int32_t>(JourDe(date)), static_cast<int32_t>(epaisseur), StyleCouleursHtml(couleurs),
                      StyleFonteHtml(StylesDeDrapeaux(drapeaux)), div});
    }
    html += u"</tr>";
  }
  html += u"</table>";
  return html;
}

int32_t TQLCustomMonthCalendar::HauteurEntete() const {
  return static_cast<int32_t>(1.5 * GetHauteurStandard(CurrentPPI()));
}

// Measures the table's natural size, then sizes the calendar round it. The 1-pixel bitmap just
// lends a canvas to measure with. A table of 280 by 200 with a ratio of 1, a margin of 5 and a
// header of 36 gives 290 by 241: the header takes the place of the top margin.
void TQLCustomMonthCalendar::Redimensionner() {
  const String html = ConstruireHtml();
  if (html != FDocument->HTMLString()) FDocument->SetHTMLString(html);
  TBitmap mesure;
  mesure.SetSize(1, 1);
  TCanvas& canvas = *mesure.Canvas();
  canvas.Font()->Assign(*Font());
  FDocument->SetDefaultFont(Font()->Name(), Font()->Size(), {});
  const int32_t largeurJour = canvas.TextWidth(FormatsLocaux().NomsJoursLongs[0]);
  TypeDrawErrors erreurs;
  TypeDrawOptions options;
  options.Inclure(TypeDrawOption::doCalcSize);
  const TRect r = FDocument->Draw(&canvas, Rect(0, 0, 7 * largeurJour, 65535), options, erreurs);
  const int32_t entete = HauteurEntete();
  const int32_t marge = MargeCadre();
  SetBounds(Left(), Top(), static_cast<int32_t>(r.Width() * FRatio) + 2 * marge, r.Height() + entete + marge);
  PlacerEntete();
}

// With both bounds set in that mode the list's texts already carry the year, so the year box would
// repeat it.
bool TQLCustomMonthCalendar::AnneeVisible() const {
  return !(FModeAffichageMois == TypeModeAffichageMois::MAM_TousEntreMinEtMax && FRegles.DateMin != 0 &&
           FRegles.DateMax != 0);
}

// Shares the header between list and year by proportions of the grid's width. For 300, the list
// takes 180, the year 90, and the side margin is (300 - 180 - 90 - 7) / 2 = 11, which leaves 8
// between the two. Without the year box the list takes 0.8 of the width and is centred.
void TQLCustomMonthCalendar::PlacerEntete() {
  const int32_t entete = HauteurEntete();
  const int32_t cadre = MargeCadre();
  FGrille->SetBounds(cadre, entete, std::max(0, ClientWidth() - 2 * cadre),
                     std::max(0, ClientHeight() - entete - cadre));
  const int32_t w = FGrille->Width();
  const int32_t h = GetHauteurStandard(CurrentPPI());
  const int32_t y = (entete - h) / 2;
  FAnnee->SetVisible(AnneeVisible());
  if (AnneeVisible()) {
    const int32_t largeurListe = static_cast<int32_t>(0.6 * w);
    const int32_t largeurAnnee = static_cast<int32_t>(0.3 * w);
    const int32_t marge = (w - largeurListe - largeurAnnee - static_cast<int32_t>(0.1 * w) / 4) / 2;
    FListeMois->SetBounds(cadre + marge, (entete - FListeMois->Height()) / 2, largeurListe, FListeMois->Height());
    FAnnee->SetBounds(cadre + w - marge - largeurAnnee, y, largeurAnnee, h);
  } else {
    const int32_t largeurListe = static_cast<int32_t>(0.8 * w);
    FListeMois->SetBounds(cadre + (w - largeurListe) / 2, (entete - FListeMois->Height()) / 2, largeurListe,
                          FListeMois->Height());
  }
}

void TQLCustomMonthCalendar::Resize() {
  TGestionJoursInterdits<TQLSkinPanel>::Resize();
  if (FGrille) PlacerEntete();
}

void TQLCustomMonthCalendar::ChangeScale(int32_t M, int32_t D) {
  TGestionJoursInterdits<TQLSkinPanel>::ChangeScale(M, D);
  if (FFenetreCreee) Redimensionner();
}

// Fills FMois with the first day of each offered month, in step with the list's texts, so that a
// list index finds its month: with a minimum in March 2024, index 0 of that year is March. Returns
// whether the months changed, not whether the texts were rewritten.
bool TQLCustomMonthCalendar::RemplirMois() {
  const TypeFormatsLocaux& locaux = FormatsLocaux();
  std::vector<TDateTime> mois;
  std::vector<String> textes;
  if (FModeAffichageMois == TypeModeAffichageMois::MAM_TousEntreMinEtMax && FRegles.DateMin != 0 &&
      FRegles.DateMax != 0) {
    // Starting at the 1st includes partly covered months: 15 November 2023 to 10 February 2024
    // gives November, December, January and February.
    for (TDateTime m = PremierDuMois(FRegles.DateMin); m <= FRegles.DateMax; m = DecalerMois(m, 1)) {
      mois.push_back(m);
      textes.push_back(locaux.NomsMoisLongs[size_t(MoisDe(m) - 1)] + u" " + IntToStr(AnneeDe(m)));
    }
  } else {
    const int32_t annee = AnneeDe(FDate);
    const int32_t premier = FRegles.DateMin != 0 && AnneeDe(FRegles.DateMin) == annee ? MoisDe(FRegles.DateMin) : 1;
    const int32_t dernier = FRegles.DateMax != 0 && AnneeDe(FRegles.DateMax) == annee ? MoisDe(FRegles.DateMax) : 12;
    for (int32_t m = premier; m <= dernier; ++m) {
      mois.push_back(ComposerDate(annee, m, 1));
      textes.push_back(locaux.NomsMoisLongs[size_t(m - 1)]);
    }
  }
  const bool change = mois != FMois;
  FMois = std::move(mois);
  if (change || FModeChange) {
    FListeMois->SetItems(textes);
    FModeChange = false;
  }
  return change;
}

void TQLCustomMonthCalendar::MettreAJourEntete() {
  if (!FAnnee) return;
  // The handler is taken off while the year is written; otherwise the change would run
  // AnneeChoisie and could shift the date in the middle of this update.
  const TNotifyEvent surChange = std::move(FAnnee->OnChange);
  FAnnee->OnChange = nullptr;
  FAnnee->SetMinValue(FRegles.DateMin != 0 ? AnneeDe(FRegles.DateMin) : 0);
  FAnnee->SetMaxValue(FRegles.DateMax != 0 ? AnneeDe(FRegles.DateMax) : 9999);
  FAnnee->SetValue(AnneeDe(FDate));
  FAnnee->OnChange = surChange;
  const bool change = RemplirMois();
  const TDateTime premier = PremierDuMois(FDate);
  const auto it = std::find(FMois.begin(), FMois.end(), premier);
  // A month missing from the list falls back on the first one, and an empty list on no selection.
  FIndexMois = it != FMois.end() ? int32_t(it - FMois.begin()) : (FMois.empty() ? -1 : 0);
  FListeMois->SetItemIndex(FIndexMois);
  // Moves FDate into the selected month when its own was not listed. The shift comes back here
  // through SetDate; once the month is found the shift is zero and nothing more is called.
  if (change) MoisChoisi();
  if (FGrille) FGrille->InvalidateDrawing();
}

const std::vector<String>& TQLCustomMonthCalendar::TextesMois() const { return FListeMois->Items(); }

void TQLCustomMonthCalendar::ChoisirMois(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= int32_t(FMois.size())) return;
  FIndexMois = AIndex;
  MoisChoisi();
}

// Shifts the date instead of taking the month's first day, so the day is carried along. From 10
// January 2024 to November 2023: dm = 10 gives 10 November 2024, then da = -1 gives 10 November
// 2023.
void TQLCustomMonthCalendar::MoisChoisi() {
  if (FIndexMois < 0 || FIndexMois >= int32_t(FMois.size())) return;
  const TDateTime choisi = FMois[size_t(FIndexMois)];
  const int32_t dm = MoisDe(choisi) - MoisDe(FDate);
  const int32_t da = AnneeDe(choisi) - AnneeDe(FDate);
  if (dm != 0 || da != 0) {
    FDate = DecalerMois(FDate, dm);
    DecalerDate(da, 0);
  }
  if (FGrille) FGrille->InvalidateDrawing();
}

void TQLCustomMonthCalendar::AnneeChoisie() {
  const double valeur = FAnnee->Value();
  // Ignores a value still being typed, such as 20 on the way to 2024.
  if (valeur < 1761 || valeur > 9999) return;
  const int32_t annee = static_cast<int32_t>(std::lround(valeur));
  if (annee != AnneeDe(FDate)) {
    DecalerDate(annee - AnneeDe(FDate), 0);
    Invalidate();
  }
}

// Needs a document that is ready. A day name has no numeric id, so pointing at one gives false, as
// does a point outside the cells. The date comes back without a time of day.
bool TQLCustomMonthCalendar::CelluleEn(int32_t X, int32_t Y, TDateTime& ADate, TRect& ARect) {
  THtmlBlock* bloc = nullptr;
  if (!FDocument->DocumentReady() || !FDocument->HitTestBlock(X, Y, {TypeHtmlBlock::hbTd}, bloc) || !bloc) return false;
  int32_t id = 0;
  if (!TryStrToInt(bloc->FId, id)) return false;
  ADate = id;
  ARect = RectBloc(bloc);
  return true;
}

TRect TQLCustomMonthCalendar::RectJour(TDateTime ADate) {
  const String id = IntToStr(static_cast<int64_t>(JourDe(ADate)));
  for (THtmlContent* c : FDocument->FlatChildNodes())
    if (THtmlDocument::TestBlockType(c, {TypeHtmlBlock::hbTd}) && c->FId == id) return RectBloc(c);
  return {};
}

void TQLCustomMonthCalendar::GrilleMouseMove(int32_t X, int32_t Y) {
  TDateTime date = 0;
  TRect r;
  const TRect avant = FCelluleSurvolee;
  // The frame is dropped over a forbidden day, and the grid is redrawn just when the frame
  // changes, not at each mouse move.
  FCelluleSurvolee = CelluleEn(X, Y, date, r) && !EstDateInterdite(date) ? r : TRect{};
  if (!(avant == FCelluleSurvolee)) FGrille->InvalidateDrawing();
}

void TQLCustomMonthCalendar::GrilleMouseUp(int32_t X, int32_t Y) {
  TDateTime date = 0;
  TRect r;
  if (!CelluleEn(X, Y, date, r) || EstDateInterdite(date)) return;
  // The date is set before the event, as the popup's handler reads it to fill the field.
  SetDate(date);
  if (OnNumberClick) OnNumberClick(this);
}

// Parses the text again just when it changed. Draw comes before the line and the hover frame,
// which are painted over the cells it lays out.
void TQLCustomMonthCalendar::DessinerGrille(TCanvas* ACanvas) {
  const String html = ConstruireHtml();
  if (html != FDocument->HTMLString()) FDocument->SetHTMLString(html);
  FDocument->SetColorBack(GetCouleurArrierePlan());
  FDocument->SetDefaultFont(Font()->Name(), Font()->Size(), {});
  const TRect zone = Rect(0, 0, FGrille->Width(), FGrille->Height());
  ACanvas->Brush()->SetColor(GetCouleurArrierePlan());
  ACanvas->FillRect(zone);
  TypeDrawErrors erreurs;
  FDocument->Draw(ACanvas, zone, {}, erreurs);
  // The line under the day names: at the bottom of the first row's cells.
  for (THtmlContent* c : FDocument->FlatChildNodes())
    if (THtmlDocument::TestBlockType(c, {TypeHtmlBlock::hbTd}) && !RectBloc(c).IsEmpty()) {
      const int32_t y = RectBloc(c).Bottom;
      ACanvas->MoveTo(0, y);
      ACanvas->LineTo(FGrille->Width(), y);
      break;
    }
  if (!FCelluleSurvolee.IsEmpty()) {
    ACanvas->Pen()->SetColor(cCouleurSelection);
    ACanvas->Brush()->SetStyle(bsClear);
    ACanvas->Rectangle(FCelluleSurvolee);
  }
}

// Tab swaps the focus between list and year, Enter closes the popup with the date, Escape without
// it. Closing defers the freeing, so the control that sent the key still exists when this returns.
// The key is cleared in the end, with or without a field.
void TQLCustomMonthCalendar::ToucheEntete(TWinControl* ASource, uint16_t& AKey, TShiftState) {
  if (AKey != VK_TAB && AKey != VK_RETURN && AKey != VK_ESCAPE) return;
  if (FEditDate) {
    if (AKey == VK_TAB) {
      if (ASource == FListeMois)
        FAnnee->FocaliserSaisieSiPossible();
      else
        FListeMois->FocaliserSaisieSiPossible();
    } else {
      FEditDate->FermerCalendrier(AKey == VK_RETURN);
    }
  }
  AKey = 0;
}

void TQLCustomMonthCalendar::ApresCreationFenetre() {
  FFenetreCreee = true;
  Redimensionner();
  if (FTodayDefault) SetDate(MaintenantCalendrier());
  // With no date set so far the list is still empty: it is filled here, and MettreAJourEntete then
  // selects the month without shifting the date.
  if (FMois.empty() && RemplirMois()) MettreAJourEntete();
}

// ---------------------------------------------------------------------------
// TQLPopupMonthCalendar

TQLPopupMonthCalendar::TQLPopupMonthCalendar(TQLEditDateCalendar* AEditDate) : TQLMonthCalendar(AEditDate, AEditDate) {
  SetTabStop(true);
}

// A 1-pixel frame plus 4 at 96 dpi: 5 there, 7 at 144 dpi, where the margin grows and the frame
// does not.
int32_t TQLPopupMonthCalendar::MargeCadre() const { return 1 + MulDiv(4, CurrentPPI(), 96); }

void TQLPopupMonthCalendar::Paint() {
  TQLMonthCalendar::Paint();
  TCanvas& canvas = *Canvas();
  const TRect client = ClientRect();
  // The margin round the grid of the grid's colour, under the header.
  canvas.Brush()->SetColor(GetCouleurArrierePlan());
  canvas.FillRect(Rect(client.Left, HauteurEntete(), client.Right, client.Bottom));
  canvas.Brush()->SetColor(GetCouleurBordure());
  canvas.FrameRect(client);
}

// A key that the base leaves unused closes the popup without taking the date; it is cleared first
// so that nothing else acts on it.
void TQLPopupMonthCalendar::KeyDown(uint16_t& AKey, TShiftState AShift) {
  TQLMonthCalendar::KeyDown(AKey, AShift);
  if (AKey != 0 && EditDate()) {
    AKey = 0;
    EditDate()->FermerCalendrier(false);
  }
}


// ---------------------------------------------------------------------------
// TQLEditDateCalendar

TQLEditDateCalendar::TQLEditDateCalendar(TComponent* AOwner)
    : TGestionJoursInterdits<TQLCustomMaskEdit>(AOwner) {
  SetBoutonQuorFont(String(1, char16_t(0xF073)), clNone);
  // The formats come first: the mask and the text that SetDate writes are both made from them.
  FFormats = TypeFormatsSaisieDate::De(FormatsLocaux());
  SetEditMask(FFormats.Masque);
  FPremierJour = TbsDaysOfWeek::Mon;
  FRegles.DateMin = 0;
  SetDate(MaintenantCalendrier());
  FRegles.DateMax = ComposerDate(2100, 12, 31);
  FRegles.DatesInterdites.clear();
  OnValidateEdit = [this](TObjet*, bool& AHandled) { ValiderDate(AHandled); };
}

TQLEditDateCalendar::~TQLEditDateCalendar() {
  FOuvert = false;
  LibererCalendrier();
}

// Writes the text without reading it back: FMiseAJour makes TexteModifie return. The former value
// is restored rather than false, so a call made inside a larger update does not end that update's
// guard.
void TQLEditDateCalendar::EcrireTexte(const String& ATexte) {
  const bool avant = FMiseAJour;
  FMiseAJour = true;
  SetText(ATexte);
  FMiseAJour = avant;
}

// The OnDateChanging handler may put a date in place of the 0, and that date is then written.
// FDerniereDate keeps its value.
void TQLEditDateCalendar::ViderDate() {
  TDateTime nouvelle = 0;
  FMiseAJour = true;
  if (OnDateChanging) OnDateChanging(this, FDate, nouvelle);
  EcrireTexte(nouvelle != 0 ? EcrireDateSaisie(nouvelle, FFormats.FormatAffichage, FormatsLocaux())
                            : TexteMasqueVide());
  FDate = nouvelle;
  FMiseAJour = false;
  if (OnDateChange) OnDateChange(this);
}

String TQLEditDateCalendar::TexteMasqueVide() const {
  const String vide = Masque().TexteVide();
  return vide.empty() ? FFormats.TexteVide : vide;
}

// Zero empties the field and raises the events; another date is adjusted by the rules and written
// without an event, so TexteModifie raises its own around the call.
void TQLEditDateCalendar::SetDate(TDateTime ADate) {
  if (ADate == 0) {
    ViderDate();
    return;
  }
  int32_t code = cDateAcceptee;
  const TDateTime ajustee = FRegles.Ajuster(ADate, FDate, code);
  if (code != cDateAcceptee) ADate = ajustee;
  FDate = ADate;
  FDerniereDate = ADate;
  if (ADate != 0) EcrireTexte(EcrireDateSaisie(ADate, FFormats.FormatAffichage, FormatsLocaux()));
}

void TQLEditDateCalendar::SetTodayDefault(bool A) {
  FTodayDefault = A;
  if (A) SetDate(MaintenantCalendrier());
}

// A minimum past the maximum drags the maximum along: with a maximum of 31 December 2023, setting
// 1 March 2024 puts both on that day. A filled date below the new bound is moved to it; an empty
// one stays empty.
void TQLEditDateCalendar::SetDateMin(TDateTime ADate) {
  FRegles.DateMin = JourDe(ADate);
  if (FRegles.DateMax != 0 && FRegles.DateMax < FRegles.DateMin) FRegles.DateMax = FRegles.DateMin;
  if (FDate != 0 && FDate < FRegles.DateMin) {
    FDate = FRegles.DateMin;
    FDerniereDate = FDate;
    EcrireTexte(EcrireDateSaisie(FDate, FFormats.FormatAffichage, FormatsLocaux()));
  }
}

void TQLEditDateCalendar::SetDateMax(TDateTime ADate) {
  FRegles.DateMax = JourDe(ADate);
  if (FRegles.DateMin > FRegles.DateMax) FRegles.DateMin = FRegles.DateMax;
  if (FDate > FRegles.DateMax) {
    FDate = FRegles.DateMax;
    FDerniereDate = FDate;
    EcrireTexte(EcrireDateSaisie(FDate, FFormats.FormatAffichage, FormatsLocaux()));
  }
}

// Valid means readable and accepted as it stands: a date that the rules would have to adjust is
// refused, and the adjusted date is discarded.
bool TQLEditDateCalendar::EstTexteDateValide(const String& ATexte) const {
  TDateTime d = 0;
  if (!LireDateSaisie(ATexte, FFormats.FormatAffichage, FormatsLocaux(), d)) return false;
  int32_t code = cDateAcceptee;
  FRegles.Ajuster(d, FDate, code);
  return code == cDateAcceptee;
}

void TQLEditDateCalendar::Change() {
  TGestionJoursInterdits<TQLCustomMaskEdit>::Change();
  TexteModifie();
}

void TQLEditDateCalendar::TexteModifie() {
  if (FMiseAJour) return;
  const TypeLectureDate lecture = LireSaisieDateChamp(Text(), TexteMasqueVide(), FFormats, FRegles, FDate,
                                                      FDerniereDate, FormatsLocaux());
  switch (lecture.Lecture) {
  case TypeLectureSaisieDate::lsdDate: {
    AfficherInfoSaisie(u"");
    TDateTime nouvelle = lecture.Date;
    if (OnDateChanging) OnDateChanging(this, FDate, nouvelle);
    // Held until after OnDateChange, so that text written by SetDate or by a handler is not read
    // as a new entry.
    FMiseAJour = true;
    FDate = nouvelle;
    if (nouvelle != 0)
      SetDate(nouvelle);
    else
      EcrireTexte(TexteMasqueVide());
    if (OnDateChange) OnDateChange(this);
    FMiseAJour = false;
    break;
  }
  case TypeLectureSaisieDate::lsdEnCours:
    AfficherInfoSaisie(u"");
    break;
  case TypeLectureSaisieDate::lsdVide:
    ViderDate();
    break;
  // FDate keeps its last accepted value while the message shows; ValiderDate restores the text
  // from it.
  case TypeLectureSaisieDate::lsdRefusee:
    AfficherInfoSaisie(lecture.Message);
    break;
  }
}

// Puts the text back in line with FDate when it cannot be read or accepted, so a half-typed date
// does not remain.
void TQLEditDateCalendar::ValiderDate(bool& AHandled) {
  if (!EstTexteDateValide(Text())) {
    if (FDate != 0)
      EcrireTexte(EcrireDateSaisie(FDate, FFormats.FormatAffichage, FormatsLocaux()));
    else
      ViderDate();
  }
  AHandled = true;
}

void TQLEditDateCalendar::CreateWnd() {
  TGestionJoursInterdits<TQLCustomMaskEdit>::CreateWnd();
  SetBounds(Left(), Top(), Width(), GetHauteurStandard(CurrentPPI()));
}

void TQLEditDateCalendar::DoSetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t) {
  // The height is always the standard one.
  TGestionJoursInterdits<TQLCustomMaskEdit>::DoSetBounds(ALeft, ATop, AWidth,
                                                                  GetHauteurStandard(CurrentPPI()));
}

// With the popup open, a key typed in the field closes it without the date and goes no further, so
// it does not edit the text.
void TQLEditDateCalendar::KeyDown(uint16_t& AKey, TShiftState AShift) {
  if (FOuvert && AKey != 0) {
    if (OnCancel) OnCancel(this);
    FermerCalendrier(false);
    AKey = 0;
    return;
  }
  TGestionJoursInterdits<TQLCustomMaskEdit>::KeyDown(AKey, AShift);
}

void TQLEditDateCalendar::DoButtonDown() {
  TGestionJoursInterdits<TQLCustomMaskEdit>::DoButtonDown();
  if (!FOuvert) OuvrirCalendrier();
}

void TQLEditDateCalendar::OuvrirCalendrier() {
  if (FOuvert) return;
  // A popup closed a moment ago may still wait for its posted freeing; it goes now, which also
  // clears the flag that the posted call checks.
  LibererCalendrier();
  FOuvert = true;
  FCalendrier = Nouveau<TQLPopupMonthCalendar>(this);
  FCalendrier->OnNumberClick = [this](TObjet*) { FermerCalendrier(true); };
  FCalendrier->SetBornes(FRegles.DateMin, FRegles.DateMax, FDerniereDate);
  FCalendrier->SetJoursInterdits(FRegles.JoursInterdits);
  FCalendrier->SetDatesInterdites(FRegles.DatesInterdites);
  FCalendrier->SetModeAffichageMoisCalendrier(FModeAffichageMois);
  FCalendrier->SetFirstDayOfWeek(FPremierJour);
  FCalendrier->Font()->SetSize(Font()->Size());
  // Must precede HandleNeeded: the creation of the window sets the current date while this flag is
  // true.
  FCalendrier->SetTodayDefault(FTodayDefault);
  if (!FTodayDefault) {
    TDateTime d = FDate;
    int32_t code = cDateAcceptee;
    // Ajuster serves here as a test; its corrected date is not used, and a refused date gives way
    // to today's, brought within the bounds.
    if (d != 0) FRegles.Ajuster(d, d, code);
    if (d == 0 || code != cDateAcceptee) {
      d = MaintenantCalendrier();
      if (FRegles.DateMin != 0 && d < FRegles.DateMin) d = FRegles.DateMin;
      if (FRegles.DateMax != 0 && d > FRegles.DateMax) d = FRegles.DateMax;
    }
    FCalendrier->SetDate(d);
  }
  FCalendrier->SetVisible(false);
  // Its own window above the others, while the field stays its parent: the
  // focus moves within the field's form.
  FCalendrier->SetParent(this);
  RendreSurgissante(FCalendrier, this);
  FCalendrier->HandleNeeded();
  // The size must be final before the position is worked out from it below.
  FCalendrier->Redimensionner();
  // Below the field, or above it when it would pass the bottom of the work
  // area; right-aligned with it when it would pass the right.
  // From the field's outer corner: its client area starts inside its border.
  const int32_t bord = EpaisseurBord();
  const TPoint origine = ClientToScreen(DecalageClient());
  int32_t x = origine.X - bord;
  int32_t y = origine.Y - bord;
  const TRect travail = Screen->WorkAreaRectDe(Rect(x, y, x + 1, y + 1));
  const int32_t largeur = FCalendrier->Width();
  const int32_t hauteur = FCalendrier->Height();
  // With a work area ending at 1920, a field at 1800 that is 100 wide and a popup of 290, x
  // becomes 1800 + 100 - 290 = 1610.
  if (travail.Right < x + largeur) x = x + Width() - largeur;
  if (y + Height() + hauteur > travail.Bottom)
    y = y - hauteur;
  else
    y = y + Height();
  MontrerAuPremierPlan(FCalendrier, Rect(x, y, x + largeur, y + hauteur));
  FCalendrier->SetVisible(true);
  FCalendrier->Grille()->InvalidateDrawing();
  if (FCalendrier->CanFocus()) FCalendrier->SetFocus();
  // Another application activated, or a press anywhere but on the
  // drop-down: it loses the activation and closes without the date.
  TPointeurFaible<TQLEditDateCalendar> moi(this);
  // The callbacks hold a weak pointer because the field can be destroyed while one is still to
  // come.
  SurveillerArrierePlan(FCalendrier, [moi] {
    if (TQLEditDateCalendar* e = moi.Get()) e->FermerCalendrier(false);
  });
  FCrochet = SetWindowsHookSouris([moi](uint32_t AMessage, const TMouseHookStruct& AInfo) {
    const bool appui = AMessage == WM_LBUTTONDOWN || AMessage == WM_RBUTTONDOWN || AMessage == WM_MBUTTONDOWN ||
                       AMessage == WM_NCLBUTTONDOWN;
    TQLEditDateCalendar* e = moi.Get();
    if (appui && e && e->FCalendrier && !e->FCalendrier->BoundsRect().Contains(AInfo.pt)) e->FermerCalendrier(false);
    return false;
  });
  if (EstTexteDateValide(Text())) {
    TDateTime d = 0;
    LireDateSaisie(Text(), FFormats.FormatAffichage, FormatsLocaux(), d);
    FDerniereDate = d;
  }
}

// FOuvert goes false first: hiding the popup can take away its activation and lead back here, and
// the second call then returns at once. OnCloseUp runs before the chosen date is taken.
void TQLEditDateCalendar::FermerCalendrier(bool AValider) {
  if (!FOuvert || !FCalendrier) return;
  FOuvert = false;
  RetirerCrochet();
  FCalendrier->SetVisible(false);
  if (OnCloseUp) OnCloseUp(this);
  if (AValider) SetDate(FCalendrier->Date());
  // Freed once the events that led here are over.
  FLiberationDemandee = true;
  TPointeurFaible<TQLEditDateCalendar> moi(this);
  // Callers include the popup's own key and click handlers, so deleting it here would pull it from
  // under them. The flag and FOuvert are checked when the posted call runs, in case the field was
  // reopened in between.
  TBoucle::DuThread().Poster([moi] {
    if (TQLEditDateCalendar* e = moi.Get()) {
      if (e->FLiberationDemandee && !e->FOuvert) e->LibererCalendrier();
    }
  });
  FocaliserSaisieSiPossible();
}

// Zeroing the handle lets FermerCalendrier and LibererCalendrier both call this for the same
// popup.
void TQLEditDateCalendar::RetirerCrochet() {
  if (FCrochet) UnhookWindowsHookEx(FCrochet);
  FCrochet = 0;
}

// The member is nulled before Free, so a callback raised during the destruction finds no popup.
void TQLEditDateCalendar::LibererCalendrier() {
  RetirerCrochet();
  FLiberationDemandee = false;
  if (FCalendrier) {
    TQLPopupMonthCalendar* c = FCalendrier;
    FCalendrier = nullptr;
    c->Free();
  }
}

} // namespace Quorlin
