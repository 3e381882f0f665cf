// A tick value (milliseconds of this machine's tick counter) sent so that it
// keeps its meaning on a peer whose counter differs: either as the time left
// from now, or as an absolute UTC time.
#pragma once

#include "serialisation/SerialisateurParametre.h"

namespace Quorlin {

QL_ENUMERATION(TypeGenreConversionTickCountRel, gctTickCountAbsolu, gctRelatifAMaintenant)

class TSerialisateurParametreTickCountRel : public TSerialisateurParametreRaw {
  QL_OBJET_SERIALISABLE(TSerialisateurParametreTickCountRel, TSerialisateurParametreRaw)
public:
  explicit TSerialisateurParametreTickCountRel(bool ALiberationAuto = true);
  // APrecision: the read tick is rounded to a multiple of it (0: no rounding).
  TSerialisateurParametreTickCountRel(TypeGenreConversionTickCountRel AGenre, int64_t APrecision);

  TypeGenreConversionTickCountRel Genre = TypeGenreConversionTickCountRel::gctRelatifAMaintenant;
  int64_t Precision = 0;

  // The value on the wire for a tick, and back.
  int64_t TickVersValeurEnvoyee(int64_t ATick) const;
  int64_t ValeurRecueVersTick(int64_t AValeur) const;

  void SerialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                           TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;
  void DeserialiserConteneur(TConteneurParametre* AConteneur, IFormatter* AFormateur,
                             TypeClasseFormatSerialisation AFormat, bool ASurPlace) override;

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void SerialiserPourTrace(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
};

} // namespace Quorlin
