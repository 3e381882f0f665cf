// What a number field does with what is typed, without its window: the
// value types and their text, the keys it takes or refuses, the text
// normalised at every change, the value kept within its limits, stepping.
// The numeric edit is this engine over a line edit; the engine reaches the
// text, the caret and the tip through the few operations its host gives.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>
#include <functional>

namespace Quorlin {

QL_ENUMERATION(TypeValueType, vtInteger, vtFloat, vtHours, vtTime)
// Refused character; value, sign or integer digits out of range; too many
// decimals or minutes above 59.
QL_ENUMERATION(TypeInputError, ieBadChar, ieBadRange, ieDoublePrecision)
using TypeInputErrors = TEnsemble<TypeInputError>;
// Number of decimals, 0..15.
using TypePrecision = uint8_t;

QL_RESSOURCE(QLComCtrls, QLComCtrls_RS_IntegerCharMinus, u"Seuls les chiffres et le signe - sont autorisés")
QL_RESSOURCE(QLComCtrls, QLComCtrls_RS_IntegerChar, u"Seuls les chiffres sont autorisés")
QL_RESSOURCE(QLComCtrls, QLComCtrls_RS_NumbersAndChars, u"Seuls les chiffres et les caractères \"%s\" sont autorisés")
QL_RESSOURCE(QLComCtrls, QLComCtrls_RS_HoursValue, u"Les valeurs saisies ne doivent pas dépasser %d%s%d")
QL_RESSOURCE(QLComCtrls, QLComCtrls_RS_BadRangeValue, u"Les valeurs saisies doivent être comprises entre %s et %s")
QL_RESSOURCE(QLComCtrls, QLComCtrls_RS_TimePrecision, u"Le nombre de minutes est limité à 59")
QL_RESSOURCE(QLComCtrls, QLComCtrls_RS_ValuePrecision, u"La partie fractionnaire est limitée à %d chiffres")

class TMoteurSaisieNumerique {
public:
  // Without limits the value stays within these.
  static constexpr double cValeurExtreme = 999999999.0;

  TMoteurSaisieNumerique();
  virtual ~TMoteurSaisieNumerique() = default;
  TMoteurSaisieNumerique(const TMoteurSaisieNumerique&) = delete;
  TMoteurSaisieNumerique& operator=(const TMoteurSaisieNumerique&) = delete;

  // The value read back: within the limits; for an empty field 0 for hours
  // and times, else MinValue.
  double Value() const;
  void SetValue(double AValeur) { AppliquerValeur(AValeur); }
  // NaN while the field holds no value.
  double ValeurStockee() const { return FValeur; }
  int32_t Hours() const;
  int32_t Minutes() const;
  void SetHours(int32_t AHeures);
  void SetMinutes(int32_t AMinutes);

  TypeValueType ValueType() const { return FValueType; }
  void SetValueType(TypeValueType AType);
  double MinValue() const { return FMinValue; }
  double MaxValue() const { return FMaxValue; }
  void SetMinValue(double AValeur);
  void SetMaxValue(double AValeur);
  TypePrecision Decimal() const { return FDecimal; }
  void SetDecimal(TypePrecision ADecimales);
  bool ShowDigits() const { return FShowDigits; }
  void SetShowDigits(bool A);
  char16_t CustomSeparator() const { return FCustomSeparator; }
  // ',', '.', ';', a digit and the decimal separator are refused; 0 brings
  // back the type's own separator.
  void SetCustomSeparator(char16_t ASeparateur);

  double Increment = 1.0;
  // Kept for the forms that set it; stepping uses ten steps.
  double LargeIncrement = 10.0;
  bool SupportUpDownKeys = true;
  bool SupportUpDownWheel = true;

  // The locale's separators, read at creation.
  char16_t SeparateurDecimalSysteme;
  char16_t SeparateurHeureSysteme;

  char16_t GetSeparateur() const;
  bool EstCaractereSeparateur(char16_t ACaractere) const;
  bool AvecLimites() const { return FMinValue != 0 || FMaxValue != 0; }
  bool NegatifsAutorises() const { return !AvecLimites() || FMinValue < 0; }
  // The most digits before the separator.
  int32_t ChiffresEntiers() const { return FChiffresEntiers; }
  void CompterChiffresEntiers();

  String FormaterValeur(double AValeur) const;
  bool TryLireValeur(StringView ATexte, double& AValeur) const;
  // Stores the value within what the type and the limits allow and writes
  // its text; NaN empties the field (hours and times show their pattern).
  void AppliquerValeur(double AValeur);
  // The message of the errors, to the tip (empty hides it).
  void SignalerErreurs(TypeInputErrors AErreurs);
  String TexteErreurs(TypeInputErrors AErreurs) const;

  // The host's text changed: normalises it, reports, stores the value.
  // Nothing while the engine rewrites the text itself.
  void Changement();
  bool EnChangement() const { return FGarde; }
  // A character typed, before the line edit takes it: 0 when taken here or
  // refused; a separator becomes the field's own.
  void TraiterCaractere(char16_t& AKey);
  // A key pressed, before the line edit sees it (virtual-key codes): the
  // block caret, Home and End in hours, stepping by the arrows and pages.
  // 0 when taken here.
  void TraiterTouche(uint16_t& AKey, bool AShift, bool ACtrl, bool AAlt, bool ALectureSeule);
  // A wheel notch: whether the engine took it.
  bool TraiterMolette(int32_t ADelta);
  // The field is left: its text becomes the value's.
  void Sortie();

  double GetPas() const;
  void MonterValeur(double AValeur, double APas);
  void DescendreValeur(double AValeur, double APas) { AppliquerPas(AValeur - APas); }
  void AppliquerPas(double AValeur);

  std::function<void(TypeInputErrors AErreurs, String& ATexte)> OnInputErrorsMoteur;

protected:
  // What the host gives.  Setting a different text runs Changement, as a
  // line edit's change notification does.
  virtual String TexteSaisie() const = 0;
  virtual void FixerTexteSaisie(const String& ATexte) = 0;
  virtual bool FenetreSaisie() const = 0;
  virtual int32_t DebutSelection() const = 0;
  virtual int32_t LongueurSelection() const = 0;
  virtual void FixerSelection(int32_t ADebut, int32_t ALongueur) = 0;
  virtual void MontrerMessageSaisie(const String& ATexte) = 0;
  virtual void ValeurMontee() {}
  virtual void ValeurDescendue() {}
  // Limits, type or decimals changed: the host may resize.
  virtual void ReglesChangees() {}

private:
  void ReglesModifiees();
  void FixerTexteGarde(const String& ATexte, int32_t ACurseur, int32_t ALongueur);
  bool HeuresOuTemps() const { return FValueType == TypeValueType::vtHours || FValueType == TypeValueType::vtTime; }

  bool FGarde = false;
  double FMinValue = 0;
  double FMaxValue = 0;
  double FValeur = 0;
  TypeValueType FValueType = TypeValueType::vtInteger;
  bool FShowDigits = false;
  TypePrecision FDecimal = 2;
  int32_t FChiffresEntiers = 9;
  char16_t FCustomSeparator = 0;
};

} // namespace Quorlin
