#include "platform/rtl/InfoType.h"

#include <iterator>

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

String TInfoType::NomGenre() const {
  static const char16_t* const noms[] = {
      u"tkUnknown", u"tkInteger", u"tkChar",    u"tkEnumeration", u"tkFloat",     u"tkString",
      u"tkSet",     u"tkClass",   u"tkMethod",  u"tkWChar",       u"tkLString",   u"tkWString",
      u"tkVariant", u"tkArray",   u"tkRecord",  u"tkInterface",   u"tkInt64",     u"tkDynArray",
      u"tkUString", u"tkClassRef", u"tkPointer", u"tkProcedure",  u"tkMRecord"};
  auto i = static_cast<size_t>(Genre);
  return i < std::size(noms) ? String(noms[i]) : String(u"tkUnknown");
}

int64_t TInfoType::BaseImageEnsemble() const {
  if (Genre != TypeGenreType::tkSet || !Element) return 0;
  int64_t m = Element->Min;
  return m >= 0 ? m - m % 8 : -(((-m) + 7) / 8) * 8;
}

size_t TInfoType::TailleImageEnsemble() const {
  if (Genre != TypeGenreType::tkSet || !Element) return 0;
  int64_t n = (Element->Max - BaseImageEnsemble()) / 8 + 1;
  return n < 1 ? 1 : n > 32 ? 32 : static_cast<size_t>(n);
}

void CompleterTaillesReference(TInfoType& AInfo) {
  auto arrondir = [](size_t t, size_t a) { return a ? (t + a - 1) / a * a : t; };
  switch (AInfo.Genre) {
    case TypeGenreType::tkUString:
    case TypeGenreType::tkLString:
    case TypeGenreType::tkWString:
    case TypeGenreType::tkString:
    case TypeGenreType::tkInterface:
    case TypeGenreType::tkClass:
    case TypeGenreType::tkClassRef:
    case TypeGenreType::tkDynArray:
    case TypeGenreType::tkPointer:
    case TypeGenreType::tkProcedure:
      AInfo.TailleReference = 8;
      AInfo.AlignementReference = 8;
      return;
    case TypeGenreType::tkSet: {
      size_t n = AInfo.TailleImageEnsemble();
      if (n < 8) n = n <= 1 ? 1 : n <= 2 ? 2 : n <= 4 ? 4 : 8;
      AInfo.TailleReference = n;
      AInfo.AlignementReference = n <= 8 ? n : 1;
      return;
    }
    case TypeGenreType::tkArray:
      if (AInfo.Element) {
        AInfo.TailleReference = AInfo.Element->TailleReference * AInfo.NombreElements;
        AInfo.AlignementReference = AInfo.Element->AlignementReference;
        return;
      }
      break;
    case TypeGenreType::tkRecord:
    case TypeGenreType::tkMRecord:
      if (!AInfo.Champs.empty()) {
        size_t taille = 0, alignement = 1;
        for (const auto& c : AInfo.Champs) {
          size_t a = c.Type->AlignementReference ? c.Type->AlignementReference : 1;
          if (a > 8) a = 8;
          taille = arrondir(taille, a) + c.Type->TailleReference;
          if (a > alignement) alignement = a;
        }
        AInfo.TailleReference = arrondir(taille, alignement);
        AInfo.AlignementReference = alignement;
        return;
      }
      break;
    default:
      break;
  }
  // Plain values keep their own size; alignment is the size up to 8.
  AInfo.TailleReference = AInfo.Taille;
  size_t a = 1;
  while (a < 8 && a * 2 <= AInfo.Taille && AInfo.Taille % (a * 2) == 0) a *= 2;
  AInfo.AlignementReference = a;
}

namespace Detail {
void NommerTypeChamp(TInfoType& ARecord, const char16_t* AChamp, const char16_t* ANomType) {
  for (TChampType& c : ARecord.Champs)
    if (c.Nom == AChamp) c.NomType = ANomType;
}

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
