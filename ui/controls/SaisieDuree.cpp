/*
 * Runs the in-place entry of a duration or an hour, both held as fractions of a day.
 * SaisirDureeEnPlace narrows the bounds, creates a temporary field over the zone, fills it with
 * the formatted value and lets the session run until the entry ends. The session calls back into
 * the field to validate the text and to show errors. The hour entry points go through the same
 * path with fixed bounds and the hour option.
 */
#include "ui/controls/SaisieDuree.h"

#include "common/foundation/Times.h"
#include "platform/regional/FormatsLocaux.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Quorlin {

namespace {

constexpr uint64_t KBitsDureeIndefinie = 0xFFF8000000000000ULL;
constexpr double KMinutesParJour = 1440.0;

bool Avec(TypeOptionsSaisieDuree AOptions, TypeOptionSaisieDuree AOption) { return AOptions.Contient(AOption); }

// A number of sequences with two decimals, in the user's number format.
String NombreDeSequences(double AValeur) { return AvecSeparateurDecimal(FloatToStrFixe(AValeur, 2)); }

// A sequence that rounds to zero minutes is refused as a divisor: 0.0003 day is 0.432 minute, so
// 0.
bool SequenceUtilisable(double ASequence) { return MinutesDeDuree(ASequence) != 0; }

} // namespace

double DureeIndefinie() { return std::bit_cast<double>(KBitsDureeIndefinie); }

// The bits are compared because a NaN is not equal even to itself. A NaN with other bits does not
// count as indefinite.
bool EstDureeIndefinie(double ADuree) { return std::bit_cast<uint64_t>(ADuree) == KBitsDureeIndefinie; }

// Rounds to the nearest minute: 0.0625 day x 1440 = 90. NaN and infinities give 0, and the clamp
// comes before the cast because converting an out-of-range double is undefined.
int32_t MinutesDeDuree(double ADuree) {
  if (!std::isfinite(ADuree)) return 0;
  const double minutes = std::round(ADuree * KMinutesParJour);
  return int32_t(std::clamp(minutes, double(INT32_MIN), double(INT32_MAX)));
}

// The first matching case wins: indefinite, sequences, hundredths of an hour, hour, then plain
// minutes. With sequences of 0.0625 day, a duration of 0.25 day shows as 4 with two decimals. An
// indefinite value without its option is shown as zero.
String TexteInitialDuree(double ADuree, double ASequence, TypeOptionsSaisieDuree AOptions) {
  using enum TypeOptionSaisieDuree;
  if (EstDureeIndefinie(ADuree) && Avec(AOptions, SD_AutoriserValeurIndefinie)) return String();
  if (Avec(AOptions, SD_EnSequence) && SequenceUtilisable(ASequence))
    return NombreDeSequences(std::isfinite(ADuree) ? ADuree / ASequence : 0.0);
  const int32_t minutes = MinutesDeDuree(ADuree);
  if (Avec(AOptions, SD_EnCentieme))
    return TCustomTime::HeureEnChaine(TCustomTime::MinuteToCentihour(minutes), true, true, u"");
  if (Avec(AOptions, SD_TraitementHeure)) return TCustomTime::FormatHeure(std::isfinite(ADuree) ? ADuree : 0.0);
  return TCustomTime::MinuteToString(minutes, false);
}

// Follows the order of TexteInitialDuree for sequences and hundredths, but has no case for
// indefinite values or hours: an hour's bounds are written by MinuteToString.
String TexteBorneDuree(double ABorne, double ASequence, TypeOptionsSaisieDuree AOptions) {
  using enum TypeOptionSaisieDuree;
  if (Avec(AOptions, SD_EnSequence) && SequenceUtilisable(ASequence)) return NombreDeSequences(ABorne / ASequence);
  const int32_t minutes = MinutesDeDuree(ABorne);
  if (Avec(AOptions, SD_EnCentieme))
    return TCustomTime::CentihourToString(TCustomTime::MinuteToCentihour(minutes), false);
  return TCustomTime::MinuteToString(minutes, false);
}

String MessageErreurBornesDuree(double AMinimum, double AMaximum, double ASequence,
                                TypeOptionsSaisieDuree AOptions) {
  const TChaineRessource& modele = Avec(AOptions, TypeOptionSaisieDuree::SD_TraitementHeure)
                                       ? SaisieDuree_RS_HeureErreurMinMax_SS
                                       : SaisieDuree_RS_DureeErreurMinMax_SS;
  return Format(Res(modele),
                {TexteBorneDuree(AMinimum, ASequence, AOptions), TexteBorneDuree(AMaximum, ASequence, AOptions)});
}

// ---------------------------------------------------------------------------
// The field

TChampsSaisieDuree::TChampsSaisieDuree(TQLPanelEdit* AOwner, const TRect& AZone, double AMinimum,
                                       double AMaximum, double ASequence, TypeOptionsSaisieDuree AOptions)
    : TChampSaisieEnPlace(AOwner), FMaximum(AMaximum), FMinimum(AMinimum), FSequence(ASequence), FOptions(AOptions) {
  using enum TypeOptionSaisieDuree;
  FEstHeure = Avec(AOptions, SD_TraitementHeure);
  // Either option lets an empty text through; SaisirDureeEnPlace then decides which value it
  // stands for.
  FVideAutorise = Avec(AOptions, SD_AutoriserValeurVide) || Avec(AOptions, SD_AutoriserValeurIndefinie);
  SetBorderStyle(bsNone);
  SetAlignment(FEstHeure ? taLeftJustify : taRightJustify);
  SetBounds(AZone.Left, AZone.Top, AZone.Right - AZone.Left, AZone.Bottom - AZone.Top);
  SetTabStop(false);
}

// Returns 0 when the text is accepted, otherwise a code for AfficherErreur. An accepted empty text
// leaves ADuree untouched.
int32_t TChampsSaisieDuree::Valider(double& ADuree) {
  const String texte = Text();
  if (texte.empty() && FVideAutorise) return 0;
  return int32_t(TSaisieHoraire::ValiderSaisie(texte, FOptions, FMinimum, FMaximum, FSequence, ADuree));
}

// Code 1 reports a bad format and code 2 a value out of bounds; other codes show nothing.
void TChampsSaisieDuree::AfficherErreur(int32_t ACode) {
  if (ACode == 1)
    AfficherAvertissementSaisie(Res(SaisieDuree_RS_FormatInvalide), String());
  else if (ACode == 2)
    AfficherAvertissementSaisie(MessageErreurBornesDuree(FMinimum, FMaximum, FSequence, FOptions), String());
}

bool TChampsSaisieDuree::ToucheVoulue(uint16_t AKey) const {
  return AKey == VK_TAB || AKey == VK_RETURN || AKey == VK_ESCAPE;
}

void TChampsSaisieDuree::KeyDown(uint16_t& AKey, TShiftState AShift) {
  // TraiterTouche sees the key first, and the edit gets it only when it was not handled.
  if (!TraiterTouche(AKey, AShift, &FiltreRetourTabulation, false)) TQLCustomEdit::KeyDown(AKey, AShift);
}

void TChampsSaisieDuree::KeyPress(char16_t& AKey) {
  using enum TypeOptionSaisieDuree;
  // Characters are filtered only when both options are set. Pasting gets past this filter, so
  // Valider still has to judge the whole text.
  if (Avec(FOptions, SD_EnCentieme) && Avec(FOptions, SD_EnSequence)) {
    constexpr char16_t ctrlC = 0x03, ctrlV = 0x16, ctrlX = 0x18;
    const bool passe = AKey == 0 || AKey == ctrlC || AKey == ctrlV || AKey == ctrlX;
    const bool chiffre = AKey >= u'0' && AKey <= u'9';
    if (!passe && !chiffre && AKey != VK_BACK && AKey != u'.' && AKey != u',' &&
        AKey != FormatsLocaux().SeparateurDecimal && AKey != u'-' && AKey != u'+')
      AKey = 0;
  }
  TQLCustomEdit::KeyPress(AKey);
}

// ---------------------------------------------------------------------------
// Entry points

bool SaisirDureeEnPlace(TQLPanelEdit* AZone, const TRect& ARect, double AMinimum, double AMaximum,
                        double ASequence, TypeToucheDeValidation& ATouche, double& ADuree,
                        TypeOptionsSaisieDuree AOptions) {
  // Set before the refusal test, so a refused call returns no key and leaves ADuree as it was.
  ATouche = tvAucune;
  if (!AZone || TSessionSaisieEnPlace::OuvertureRefusee(AZone)) return false;
  // The caller's bounds can only narrow the general limits, never widen them.
  const double maximum = std::min(AMaximum, KDureeMaxSaisie);
  const double minimum = std::max(AMinimum, KDureeMinSaisie);
  TSessionSaisieEnPlace session(AZone);
  // The pointer is weak because the field may be destroyed while the session runs; it is tested
  // again afterwards.
  TPointeurFaible<TChampsSaisieDuree> champ = Nouveau<TChampsSaisieDuree>(AZone, ARect, minimum, maximum,
                                                                          ASequence, AOptions);
  session.Adopter(champ.Get());
  bool accepte = false;
  {
    TInscriptionSaisie inscription(champ.Get());
    champ->SetParent(AZone);
    champ->SetMaxLength(12);
    const String texteInitial = TexteInitialDuree(ADuree, ASequence, AOptions);
    champ->SetText(texteInitial);
    TSessionSaisieEnPlace::Placer(AZone, champ.Get(), ARect, true);
    TChampsSaisieDuree* duree = champ.Get();
    // The validation callback writes straight into ADuree, so the caller's variable can change
    // before the entry is over.
    const TEtatSaisie etat = session.Executer(
        duree, texteInitial, [duree, &ADuree] { return duree->Valider(ADuree); },
        [duree](int32_t ACode) { duree->AfficherErreur(ACode); });
    // Stays true if the field is gone, so the result below is then reset as for an empty text.
    bool vide = true;
    if (TChampsSaisieDuree* c = champ.Get()) {
      c->SetVisible(false);
      ATouche = c->ToucheValidation();
      vide = c->EstVide();
    }
    accepte = etat != esAnnulation && etat != esError;
    // A cancelled, failed or empty entry replaces ADuree with the indefinite value or 0, not with
    // the initial one. A caller that wants its old value back after false must keep a copy.
    if (!accepte || vide)
      ADuree = Avec(AOptions, TypeOptionSaisieDuree::SD_AutoriserValeurIndefinie) ? DureeIndefinie() : 0.0;
  }
  return accepte;
}

bool SaisirHeureEnPlace(TQLPanelEdit* AZone, const TRect& ARect, TypeToucheDeValidation& ATouche,
                        double& AHeure, String& ATexte) {
  // The bounds 0.0 and 1.0 span one whole day, and the zero sequence rules out counting in
  // sequences.
  const bool resultat = SaisirDureeEnPlace(AZone, ARect, 0.0, 1.0, 0.0, ATouche, AHeure,
                                           TypeOptionsSaisieDuree{TypeOptionSaisieDuree::SD_TraitementHeure});
  // The text is made even when the entry fails: a cancelled one gives the text of hour 0, a
  // refused one that of the unchanged AHeure.
  ATexte = TCustomTime::FormatHeure(AHeure);
  return resultat;
}

bool SaisirHeureSurFacade(TQLPanelEdit* AZone, TypeToucheDeValidation& ATouche, double& AHeure, String& ATexte) {
  // Both outputs are reset first, so a null zone returns an empty text and no key, with AHeure
  // unchanged.
  ATexte.clear();
  ATouche = tvAucune;
  if (!AZone) return false;
  return SaisirHeureEnPlace(AZone, AZone->GetRectangleEdition(2), ATouche, AHeure, ATexte);
}

} // namespace Quorlin
