// The directory source's texts over any bytes: the first byte picks the
// kind of value given to the formatter (which never raises), or the filter
// checker and builder; a filter found valid is also valid once built into
// the search filter with escaped classes, and a refused one raises only the
// filter error.
#include "console/import/ValeursFiltresLDAP.h"

#include "platform/rtl/Encodage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  if (ASize < 1) return 0;
  const uint8_t mode = AData[0];
  const std::string_view octets(reinterpret_cast<const char*>(AData + 1), ASize - 1);
  if (mode < 0x80) {
    // The value's kind, then its bytes as the server would send them.
    (void)FormaterValeurLDAP(static_cast<TypeValeurLDAP>(mode % 8), octets);
    (void)TypeValeurDeSyntaxe(octets);
    return 0;
  }
  const String texte = TEncoding::UTF8()->GetString(AData + 1, ASize - 1);
  const bool valide = EstFiltreLDAPValide(texte);
  // The text as a class: escaped, it never breaks the filter around it.
  const String classe = u"(objectClass=" + EchapperValeurFiltreLDAP(texte) + u")";
  if (!EstFiltreLDAPValide(classe)) std::abort();
  try {
    const String filtre = ConstruireFiltreLDAP({texte, u"person"}, texte);
    if (!EstFiltreLDAPValide(filtre)) std::abort();
  } catch (const EErreurFiltreLDAP&) {
    // Only a user filter that is not one balanced filter is refused.
    if (valide) std::abort();
  }
  return 0;
}
