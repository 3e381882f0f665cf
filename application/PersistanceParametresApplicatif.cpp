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
  // Held for the call: one handed over fresh and refused is freed on the way
  // out instead of being lost.
  TRef<IPersistanceParametresApplicatif> tenue(APersistance);
  if (!FPersistances.try_emplace(tenue->GetNiveau(), tenue).second)
    throw EListError(Res(RS_NiveauDejaPourvu));
}

} // namespace Quorlin
