#include "serialisation/CustomMethodes.h"

#include "foundation/EtapesComparaison.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

#define QL_METHODES_SIMPLES_(NomClasse, T, Vide, Ecrire, Lire, Guid, Nom, ...)                        \
  void NomClasse::Vider(T& AValeur, bool) { AValeur = Vide; }                                          \
  void NomClasse::Serialiser(const T& AValeur, IFormatter* AFormateur, TypeClasseFormatSerialisation) { \
    AFormateur->Ecrire;                                                                                \
  }                                                                                                    \
  T NomClasse::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation) {                  \
    return Lire;                                                                           \
  }                                                                                                    \
  TRef<IMetaInfo> NomClasse::DeclarerMetaInfo() {                                                      \
    return TSingletonMetaInfo::GetMetaInfo(TGUID::De(Guid), Nom, {__VA_ARGS__});                       \
  }

QL_METHODES_SIMPLES_(TMethodesBooleen, bool, false, EcrireBoolean(AValeur), AFormateur->LireBoolean(),
                     "{D5381AE6-CC50-4DE4-A078-91796D74706F}", u"BOOLEAN")
QL_METHODES_SIMPLES_(TMethodesByte, uint8_t, 0, EcrireInteger(AValeur),
                     static_cast<uint8_t>(AFormateur->LireInteger() & 0xFF),
                     "{40AAC242-CA51-4E20-A92A-2B46AC8CCF5E}", u"INTEGER", u"LONGINT")
QL_METHODES_SIMPLES_(TMethodesBytes, TBytes, TBytes(), EcrireBytes(AValeur), AFormateur->LireBytes(),
                     "{CF6E2D22-3BF4-4CC6-8AF9-BBE5E0682370}", u"TBYTES", u"TBYTEDYNARRAY")
QL_METHODES_SIMPLES_(TMethodesCardinal, uint32_t, 0, EcrireCardinal(AValeur), AFormateur->LireCardinal(),
                     "{D4B4E294-DF27-413D-9616-D75D69765B60}", u"CARDINAL", u"LONGWORD", u"LONGCARD",
                     u"UINT32")
QL_METHODES_SIMPLES_(TMethodesDateTime, TDateTime, 0, EcrireDateTime(AValeur, false), AFormateur->LireDateTime(false),
                     "{C975B4F3-007D-4FC7-BC86-0EF14028FD5D}", u"TDateTime")
QL_METHODES_SIMPLES_(TMethodesDouble, double, 0, EcrireDouble(AValeur), AFormateur->LireDouble(),
                     "{D7216D02-09B3-4B38-9C83-F7435A77B025}", u"DOUBLE", u"REAL")
QL_METHODES_SIMPLES_(TMethodesInt64, int64_t, 0, EcrireInt64(AValeur), AFormateur->LireInt64(),
                     "{D15B85B0-D6DE-4430-BC7C-300B6B69116C}", u"INT64")
QL_METHODES_SIMPLES_(TMethodesInteger, int32_t, 0, EcrireInteger(AValeur), AFormateur->LireInteger(),
                     "{E1964C5D-A1DE-4C43-B074-B4E5071FCDA2}", u"INTEGER", u"LONGINT")
QL_METHODES_SIMPLES_(TMethodesIntegerDynArray, std::vector<int32_t>, std::vector<int32_t>(),
                     EcrireTableauEntiers(AValeur), AFormateur->LireTableauEntiers(),
                     "{E60715E5-D9CB-49C8-804A-4D3EEBEE38BE}", u"TINTEGERDYNARRAY")
QL_METHODES_SIMPLES_(TMethodesString, String, String(), EcrireString(AValeur), AFormateur->LireString(),
                     "{D1A6AC12-502B-45F7-ACB9-66CBE41680B7}", u"STRING")

#undef QL_METHODES_SIMPLES_

int32_t TMethodesString::Comparer(const String& AValeur1, const String& AValeur2, int32_t AMode, IInterface*) {
  int32_t r = 0;
  ComparerTexteSansCasse(AValeur1, AValeur2, r);
  r = r < 0 ? -1 : r > 0 ? 1 : 0;
  return AMode == 1 ? -r : r;
}

} // namespace Quorlin
