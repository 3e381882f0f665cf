#include "database/persistence/SerialisateursArticle.h"

#include "database/persistence/NetXi.h"
#include "serialisation/Formatter.h"

namespace Quorlin {

TArticleNetXiSerialise::TArticleNetXiSerialise(TNetXi* ATable, uint32_t ANumero)
    : FTable(ATable), FEnregistrement(ATable->CreerEnregistrementTravail()) {
  if (ANumero != 0) FTable->ChargerEnregistrement(ANumero, FIdent, FEnregistrement);
}

TArticleNetXiSerialise::~TArticleNetXiSerialise() {
  if (FTable) FTable->LibererEnregistrement(FEnregistrement);
}

void TArticleNetXiSerialise::EcrireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  AFormateur->EcrireUInt32(FIdent);
  FTable->EcrireDonneesArticle(AFormateur, AFormat, FEnregistrement);
}

void TArticleNetXiSerialise::LireContenu(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) {
  FIdent = AFormateur->LireUInt32();
  FTable->LireDonneesArticle(AFormateur, AFormat, FEnregistrement);
}

namespace {
const bool GDeclare = (TArticleNetXiSerialise::MetaInfoClasse(), true);
} // namespace

} // namespace Quorlin
