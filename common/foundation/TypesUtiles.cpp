/*
 * Builds, copies and joins arrays held by value, each result being a new object owned by the
 * caller.
 */
#include "common/foundation/TypesUtiles.h"

namespace Quorlin {

std::vector<uint32_t> TDynArray::VersTableauCardinaux(std::initializer_list<uint32_t> AValeurs) {
  return std::vector<uint32_t>(AValeurs);
}

std::vector<String> TDynArray::VersTableauChaines(std::initializer_list<String> AValeurs) {
  return std::vector<String>(AValeurs);
}

std::vector<String> TDynArray::CopierTableauChaines(const std::vector<String>& ATableau) {
  return ATableau;
}

String TDynArray::JoindreNonVides(const std::vector<String>& AChaines, StringView ASeparateur) {
  String r;
  for (const String& s : AChaines) {
    if (s.empty()) continue;
    // Empty strings being skipped, r is empty only before the first one kept: "a", "", "b" with
    // "-" give "a-b".
    if (!r.empty()) r += ASeparateur;
    r += s;
  }
  return r;
}

} // namespace Quorlin
