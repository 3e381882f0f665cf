// A phone number as the user screens and the user base keep it: the country
// calling code and the national number, both as digits only.
#pragma once

#include "platform/rtl/Chaine.h"

namespace Quorlin {

enum class TypeGenreTelephone { TGTFixe, TGTMobile, TGTBureau, TGTFax };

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
  // A number whose digits read as a non-zero integer; the code is not looked at.
  bool EstRenseigne() const;
  // Pairs of digits from the right, one space apart: "06 12 34 56 78".
  String NumeroFormate() const;
  // "(+ 33)".
  String IndicatifFormate() const;
  // The edit mask of the phone panels.
  static const String& MasqueNumeroTelephone();
  bool operator==(const TypeTelephone&) const = default;
};

// The form text-message gateways take: "+33612345678".
String NumeroTelephoneFormatePourSMS(const String& AIndicatif, const String& ANumero);
// Puts the calling code an overseas French mobile prefix requires, then the
// default code when the phone has none.  AMessage tells the user what changed
// (empty when nothing did).
TypeTelephone CorrigerIndicatifPortable(const TypeTelephone& ATelephone, const String& AIndicatifParDefaut,
                                        String& AMessage);
// The second half of CorrigerIndicatifPortable alone.
TypeTelephone CompleterIndicatif(const TypeTelephone& ATelephone, const String& AIndicatifParDefaut,
                                 String& AMessage);

} // namespace Quorlin
