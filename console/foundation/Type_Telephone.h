// A phone number as the user screens and the user base keep it: the country
// calling code and the national number, both as digits only.
#pragma once

#include "platform/rtl/Chaine.h"

namespace Quorlin {

// Its characters "0" to "9", in order.
String ExtraireChiffres(StringView ATexte);

struct TypeTelephone {
  String FIndicatif;  // digits, without "+" or "00"
  String FNumero;     // at most 12 digits

  static TypeTelephone Create(StringView AInd, StringView ANum);
  void SetIndicatif(StringView AIndicatif) { FIndicatif = ExtraireChiffres(AIndicatif); }
  // Only the last 12 digits are kept.
  void SetNumero(StringView ANumero);
  const String& GetIndicatif() const { return FIndicatif; }
  const String& GetNumero() const { return FNumero; }
  bool operator==(const TypeTelephone&) const = default;
};

} // namespace Quorlin
