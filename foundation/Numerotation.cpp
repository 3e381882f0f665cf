#include "foundation/Numerotation.h"

namespace Quorlin {

namespace {

String EnLettres(uint16_t AValeur) {
  String r;
  uint32_t v = AValeur;
  while (v != 0) {
    const uint32_t reste = v % 26;
    if (reste > 0) {
      r.insert(r.begin(), static_cast<char16_t>(u'A' + reste - 1));
      v -= reste;
    } else {
      r.insert(r.begin(), u'Z');
      v -= 26;
    }
    v /= 26;
  }
  return r;
}

// One decimal digit with its letters for one, five and ten.
String ChiffreRomain(uint32_t AChiffre, char16_t AUn, char16_t ACinq, char16_t ADix) {
  switch (AChiffre) {
  case 1: case 2: case 3: return String(AChiffre, AUn);
  case 4: return String{AUn, ACinq};
  case 5: return String(1, ACinq);
  case 6: case 7: case 8: return ACinq + String(AChiffre - 5, AUn);
  case 9: return String{AUn, ADix};
  default: return String();
  }
}

String EnChiffresRomains(uint16_t AValeur) {
  // Thousands as repeated "M": the hundreds digit then stays below ten.
  return String(AValeur / 1000, u'M') + ChiffreRomain(AValeur % 1000 / 100, u'C', u'D', u'M') +
         ChiffreRomain(AValeur % 100 / 10, u'X', u'L', u'C') + ChiffreRomain(AValeur % 10, u'I', u'V', u'X');
}

} // namespace

String TNumerotation::IntToTypeNumerotation(int32_t AValue, TypeNumerotation AFormat) {
  switch (AFormat) {
  case TypeNumerotation::n123: return IntToStr(AValue);
  case TypeNumerotation::nABC: return EnLettres(static_cast<uint16_t>(AValue));
  case TypeNumerotation::NRoman: return EnChiffresRomains(static_cast<uint16_t>(AValue));
  }
  return String();
}

} // namespace Quorlin
