// In-place input of a duration or a time of day over a facade zone, on the
// loop of the in-place text input.  Durations are days (1.0 = 24 hours;
// minutes = value × 1440, rounded); the undefined duration is a quiet NaN
// recognised by its bits.
#pragma once

#include "common/foundation/SaisieHoraire.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLChampsSaisie.h"

namespace Quorlin {

QL_RESSOURCE(SaisieDuree, SaisieDuree_RS_FormatInvalide, u"La valeur saisie n'a pas le format attendu")
QL_RESSOURCE(SaisieDuree, SaisieDuree_RS_DureeErreurMinMax_SS, u"La durée doit être comprise entre %s et %s.")
QL_RESSOURCE(SaisieDuree, SaisieDuree_RS_HeureErreurMinMax_SS, u"L'heure doit être comprise entre %s et %s")

// Bounds beyond these (days) are brought back to them.
inline constexpr double KDureeMaxSaisie = 20000.0;
inline constexpr double KDureeMinSaisie = -20000.0;

double DureeIndefinie();
bool EstDureeIndefinie(double ADuree);
// Minutes of a duration, rounded.
int32_t MinutesDeDuree(double ADuree);
// The text a duration opens with.
String TexteInitialDuree(double ADuree, double ASequence, TypeOptionsSaisieDuree AOptions);
// A bound as the range message writes it.
String TexteBorneDuree(double ABorne, double ASequence, TypeOptionsSaisieDuree AOptions);
// The range message (hour or duration) with both bounds.
String MessageErreurBornesDuree(double AMinimum, double AMaximum, double ASequence,
                                TypeOptionsSaisieDuree AOptions);

class TChampsSaisieDuree : public TChampSaisieEnPlace<TQLCustomEdit> {
  QL_CLASSE(TChampsSaisieDuree, TQLCustomEdit)
public:
  TChampsSaisieDuree(TQLPanelEdit* AOwner, const TRect& AZone, double AMinimum, double AMaximum,
                     double ASequence, TypeOptionsSaisieDuree AOptions);

  bool EstHeure() const { return FEstHeure; }
  bool VideAutorise() const { return FVideAutorise; }
  double Minimum() const { return FMinimum; }
  double Maximum() const { return FMaximum; }
  // 0 valid (an empty text when empty texts are allowed), 1 wrong format,
  // 2 out of range; ADuree receives what was read.
  int32_t Valider(double& ADuree);
  void AfficherErreur(int32_t ACode);

  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;

protected:
  bool ToucheVoulue(uint16_t AKey) const override;

private:
  bool FEstHeure = false;
  bool FVideAutorise = false;
  double FMaximum = 0;
  double FMinimum = 0;
  double FSequence = 0;
  TypeOptionsSaisieDuree FOptions;
};

// A duration typed over ARect of AZone, minimum ≤ duration < maximum.  True
// when accepted; ADuree is only meaningful then.
bool SaisirDureeEnPlace(TQLPanelEdit* AZone, const TRect& ARect, double AMinimum, double AMaximum,
                        double ASequence, TypeToucheDeValidation& ATouche, double& ADuree,
                        TypeOptionsSaisieDuree AOptions);
// A time of day (0 ≤ time < 1); AHeure receives the loop's value in every
// case, ATexte its text.
bool SaisirHeureEnPlace(TQLPanelEdit* AZone, const TRect& ARect, TypeToucheDeValidation& ATouche,
                        double& AHeure, String& ATexte);
bool SaisirHeureSurFacade(TQLPanelEdit* AZone, TypeToucheDeValidation& ATouche, double& AHeure, String& ATexte);

} // namespace Quorlin
