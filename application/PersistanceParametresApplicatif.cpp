#include "application/I_PersistanceParametresApplicatif.h"

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"

namespace Quorlin {

QL_RESSOURCE(PersistanceParametresApplicatif, RS_NiveauDejaPourvu, u"Doublons non autorisés")

TRef<IPersistanceParametresApplicatif> TListePersistanceParametresApplicatif::Persistance(
    TypeNiveauDossierSpecial ANiveau) {
  auto it = FPersistances.find(ANiveau);
  return it == FPersistances.end() ? TRef<IPersistanceParametresApplicatif>() : it->second;
}

void TListePersistanceParametresApplicatif::Ajouter(IPersistanceParametresApplicatif* APersistance) {
  if (!APersistance) throw EArgumentException(u"APersistance");
  if (!FPersistances.try_emplace(APersistance->GetNiveau(), APersistance).second)
    throw EListError(Res(RS_NiveauDejaPourvu));
}

} // namespace Quorlin
