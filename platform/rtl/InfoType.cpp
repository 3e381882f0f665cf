#include "platform/rtl/InfoType.h"

namespace Quorlin {

const TChampType* TInfoType::ChercherChamp(StringView ANom) const {
  for (const auto& c : Champs)
    if (SameText(c.Nom, ANom)) return &c;
  return nullptr;
}

bool TInfoType::EstOrdinal() const {
  switch (Genre) {
    case TypeGenreType::tkInteger:
    case TypeGenreType::tkChar:
    case TypeGenreType::tkWChar:
    case TypeGenreType::tkEnumeration:
    case TypeGenreType::tkInt64:
      return true;
    default:
      return false;
  }
}

String TInfoType::NomValeur(int64_t AValeur) const {
  if (AValeur < 0 || AValeur >= static_cast<int64_t>(NomsValeurs.size())) return String();
  return NomsValeurs[static_cast<size_t>(AValeur)];
}

int64_t TInfoType::ValeurDuNom(StringView ANom) const {
  for (size_t i = 0; i < NomsValeurs.size(); ++i)
    if (SameText(NomsValeurs[i], ANom)) return static_cast<int64_t>(i);
  return -1;
}

namespace Detail {
std::vector<String> DecouperNoms(const char* AListe) {
  std::vector<String> r;
  String courant;
  for (const char* p = AListe;; ++p) {
    if (*p == ',' || *p == 0) {
      r.push_back(Trim(courant));
      courant.clear();
      if (!*p) break;
    } else {
      courant.push_back(static_cast<char16_t>(static_cast<unsigned char>(*p)));
    }
  }
  return r;
}
} // namespace Detail

} // namespace Quorlin
