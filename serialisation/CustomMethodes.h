// Class-level helpers, one class per value type, that reset, write and read a
// value of that type and declare the type's meta-information.
#pragma once

#include "foundation/Temps.h"
#include "foundation/ObjetInterfacable.h"
#include "serialisation/FormatSerialisation.h"
#include "serialisation/MetaInfo.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

struct IFormatter;

class TCustomMethodes : public TClasseNonInstanciable {};

#define QL_METHODES_TYPEES_(NomClasse, T)                                                             \
  class NomClasse : public TCustomMethodes {                                                          \
  public:                                                                                             \
    using TypeValeur = T;                                                                             \
    static void Vider(T& AValeur, bool ALiberer);                                                     \
    static void Serialiser(const T& AValeur, IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat); \
    static T Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat);             \
    static TRef<IMetaInfo> DeclarerMetaInfo();                                                        \
  };

QL_METHODES_TYPEES_(TMethodesBooleen, bool)
// Written as a 32-bit integer, read back keeping the low 8 bits.
QL_METHODES_TYPEES_(TMethodesByte, uint8_t)
QL_METHODES_TYPEES_(TMethodesBytes, TBytes)
QL_METHODES_TYPEES_(TMethodesCardinal, uint32_t)
// Local time (the UTC flag is false both ways).
QL_METHODES_TYPEES_(TMethodesDateTime, TDateTime)
QL_METHODES_TYPEES_(TMethodesDouble, double)
QL_METHODES_TYPEES_(TMethodesInt64, int64_t)
QL_METHODES_TYPEES_(TMethodesInteger, int32_t)
QL_METHODES_TYPEES_(TMethodesIntegerDynArray, std::vector<int32_t>)

class TMethodesString : public TCustomMethodes {
public:
  using TypeValeur = String;
  static void Vider(String& AValeur, bool ALiberer);
  static void Serialiser(const String& AValeur, IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat);
  static String Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat);
  static TRef<IMetaInfo> DeclarerMetaInfo();
  static bool EstValeurNulle(const String& AValeur) { return AValeur.empty(); }
  // Ignoring case under the user's locale: -1, 0 or 1; negated when AMode = 1.
  static int32_t Comparer(const String& AValeur1, const String& AValeur2, int32_t AMode, IInterface* AParam);
};

#undef QL_METHODES_TYPEES_

} // namespace Quorlin
