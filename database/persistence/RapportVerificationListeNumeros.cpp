#include "database/persistence/RapportVerificationListeNumeros.h"

#include "database/bases/XiClientServeur.h"
#include "database/persistence/NetXi.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/Formatter.h"

#include <algorithm>

namespace Quorlin {

namespace {
// A peer re-creates the report by class name.
const bool GDeclare = [] {
  TRapportVerificationListeNumeros::MetaInfoClasse();
  return true;
}();
} // namespace

void TRapportVerificationListeNumeros::Actualiser() {
  std::vector<uint32_t> existants;
  existants.reserve(FNumeros.size());
  for (uint32_t numero : FNumeros)
    if (FTable && FTable->ArticleExiste(numero)) existants.push_back(numero);
  std::sort(existants.begin(), existants.end());
  existants.erase(std::unique(existants.begin(), existants.end()), existants.end());
  FNumeros = std::move(existants);
}

void TRapportVerificationListeNumeros::Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TRapportVerification::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireString(FTable->GetDelegueModifications()->GetNom());
  AFormateur->EcrireInt32(static_cast<int32_t>(FNumeros.size()));
  for (uint32_t numero : FNumeros) AFormateur->EcrireCardinal(FTable->IdentParNumeroObligatoire(numero));
}

void TRapportVerificationListeNumeros::Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  TRapportVerification::Deserialiser(AFormateur, AFormat);
  const String nom = AFormateur->LireString();
  TRef<IContexteSerialisation> contexte = AFormateur->Contexte();
  TObjet* objet = nullptr;
  auto* table = contexte && contexte->TryGetObjet(nom, objet) ? dynamic_cast<TNetXi*>(objet) : nullptr;
  if (!table) throw EConvertError(Format(Res(RS_TablePersisteeInconnue_S), {nom}));
  FTable = table->Table();
  const int32_t nombre = AFormateur->LireInt32();
  if (nombre < 0) throw EConvertError(Format(Res(RS_TablePersisteeInconnue_S), {nom}));
  // Grown as the Idents arrive: a count from a peer is not trusted with
  // memory before its values are there.
  FNumeros.clear();
  for (int32_t i = 0; i < nombre; ++i) FNumeros.push_back(FTable->NumeroParIdentObligatoire(AFormateur->LireCardinal()));
}

} // namespace Quorlin
