/*
 * Reduces phone text to its digits before storing it, so that equality compares digits alone.
 */
#include "console/foundation/Type_Telephone.h"

namespace Quorlin {

namespace {
constexpr size_t NbChiffresMaxNumero = 12;
}

String ExtraireChiffres(StringView ATexte) {
  String r;
  for (char16_t c : ATexte)
    if (c >= u'0' && c <= u'9') r += c;
  return r;
}

TypeTelephone TypeTelephone::Create(StringView AInd, StringView ANum) {
  TypeTelephone t;
  t.SetIndicatif(AInd);
  t.SetNumero(ANum);
  return t;
}

void TypeTelephone::SetNumero(StringView ANumero) {
  FNumero = ExtraireChiffres(ANumero);
  // The excess leaves from the front: 15 digits lose their first 3, keeping the end.
  if (FNumero.size() > NbChiffresMaxNumero) FNumero.erase(0, FNumero.size() - NbChiffresMaxNumero);
}

} // namespace Quorlin
