// A verification report naming articles of one table, attached by name to
// the options of a run.  Between processes the articles travel by Ident and
// the table by the name of its persisted table.
#pragma once

#include "serialisation/CustomVerifiable.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TXiClientServeur_;

QL_RESSOURCE(RapportVerificationListeNumeros, RS_TablePersisteeInconnue_S, u"Aucune table persistée de nom %s")

class TRapportVerificationListeNumeros : public TRapportVerification {
  QL_OBJET_SERIALISABLE(TRapportVerificationListeNumeros, TRapportVerification)
public:
  using TRapportVerification::TRapportVerification;

  // Keeps, ascending and once each, the numbers whose article still exists.
  void Actualiser() override;
  // The name of the table's persisted table, then the Idents of the articles.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // The table is found by name in the formatter's serialisation context.
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  std::vector<uint32_t> FNumeros;
  TXiClientServeur_* FTable = nullptr;  // not owned
};

} // namespace Quorlin
