// A domain of cycles: a set of cycle numbers 1 to 62 held as the bits of one
// 64-bit value, ordered, written and shown through its own declarations.
#pragma once

#include "serialisation/AttributsRTTI.h"

#include <cstdint>

namespace Quorlin {

using TypeNumeroCycle = uint8_t;  // 1..62
inline constexpr TypeNumeroCycle NumeroCycleMin = 1;
inline constexpr TypeNumeroCycle NumeroCycleMax = 62;

struct TypeDomaine {
  // Cycle n is bit n; bits 0 and 63 stay clear.  The original layout also
  // showed these bytes as a set of cycles: Contient/Inclure are that view.
  uint64_t Valeur = 0;

  bool Contient(TypeNumeroCycle ACycle) const;
  // Cycles outside 1..62 are ignored.
  void Inclure(TypeNumeroCycle ACycle);
  void Exclure(TypeNumeroCycle ACycle);

  static int32_t Comparer(const TypeDomaine& A, const TypeDomaine& B);
  // Runs of cycles: [1..3,5], [] when empty.
  String ToString() const;
};

class TComparerDomaine : public TComparerDecl {
  QL_COMPARER_DECL(TComparerDomaine, TComparerDecl)
public:
  static TRef<IComparateurNonType> GetComparateur();
  static int32_t ComparerDomaines(const void* A, const void* B);
};

class TSerializerDomaine : public TSerializerDecl {
  QL_SERIALIZER_DECL(TSerializerDomaine, TSerializerDecl)
public:
  static TSerialiseur GetSerialiseur();
  static void SerialiserDomaine(TypeModeSerialisation AMode, void* AContenu, IFormatter* AFormateur);
};

class TStringReprDomaine : public TStringReprDecl {
  QL_STRINGREPR_DECL(TStringReprDomaine, TStringReprDecl)
public:
  static String ToStringRepr(const void* AContenu);
};

QL_CHAMPS(TypeDomaine, Valeur)
QL_DEFAULT_COMPARER(TypeDomaine, TComparerDomaine)
QL_DEFAULT_SERIALIZER(TypeDomaine, TSerializerDomaine)
QL_DEFAULT_STRINGREPR(TypeDomaine, TStringReprDomaine)

} // namespace Quorlin
