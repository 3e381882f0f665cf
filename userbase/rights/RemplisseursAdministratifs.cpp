/*
 * Gives an administrative session its identity, then its rights. The instantiator accepts a
 * session by its kind and user number and builds a TQuiUTI; the filler recognises the session by
 * that identity type, waits for the user base to be loaded, and attaches each right as an
 * extension keyed by its interface's IID.
 */
#include "userbase/rights/RemplisseursAdministratifs.h"

#include "sessions/SessionUtilisateur.h"
#include "sessions/rights/RemplisseursAdminServeur.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/rights/DroitsAdministratifs.h"

namespace Quorlin {

bool TInstanciateurQuiAdministratif::EstConcernePar(TypeGenreSession AGenreSession, const TGUID&, void*,
                                                    uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) {
  return EstGenreSessionAdministrative(AGenreSession) && AGenreUtilisateur == 0 &&
         AIdentUtilisateur != IdentAdministrateurServeur && AIdentUtilisateur != IdentReserve;
}

TQui* TInstanciateurQuiAdministratif::Creer(TypeGenreSession, const TGUID&, void*, uint8_t,
                                            uint32_t AIdentUtilisateur) {
  // No test that the base is loaded is made here; that wait belongs to PeutRemplir.
  return Nouveau<TQuiUTI>(FAccesseurBase.Get(), AIdentUtilisateur);
}

bool TRemplisseurSessionAdministratifBaseUTI::EstConcerne(ISessionUtilisateur* ASession) {
  TQuiUTI* qui = nullptr;
  // The type of the identity decides; the pointer obtained is not used.
  return TQuiUTI::TryGetQuiUTI(ASession->GetQui(), qui);
}

bool TRemplisseurSessionAdministratifBaseUTI::PeutRemplir(ISessionUtilisateur*) {
  // A missing accessor or a missing base counts as not ready, just like a base still loading.
  TBaseXiUTI* base = FAccesseurBase ? FAccesseurBase->GetBaseUTI() : nullptr;
  return base && base->BaseChargee();
}

void TRemplisseurSessionAdministratifBaseUTI::Remplir(ISessionUtilisateur* ASession) {
  TQuiUTI* qui = nullptr;
  if (!TQuiUTI::TryGetQuiUTI(ASession->GetQui(), qui)) return;
  IQuiUtilisateurUTI* identite = qui;
  // The temporary TRef lives until the end of the statement, so it holds the new object throughout
  // the AjouterExtension call.
  ASession->AjouterExtension(IDroitsAdministration::IID,
                             TRef<IDroitsAdministration>(Nouveau<TDroitsAdministrationAdministratifConnecte>(
                                                             FAccesseurBase.Get(), identite))
                                 .Get());
  // Tested once, at filling time: a user promoted later gains nothing from this call.
  if (qui->EstSuperAdministrateur())
    ASession->AjouterExtension(
        IDroitAdministrationServeur::IID,
        TRef<IDroitAdministrationServeur>(Nouveau<TDroitAdministrationServeurSuperAdministrateur>()).Get());
  ASession->AjouterExtension(IDroitBEE::IID, TRef<IDroitBEE>(Nouveau<TDroitBEE>()).Get());
  ASession->AjouterExtension(IDroitGestionNotifsApplicatives::IID,
                             TRef<IDroitGestionNotifsApplicatives>(
                                 Nouveau<TDroitGestionNotifsApplicativesAdministratif>(FAccesseurBase.Get(), identite))
                                 .Get());
}

} // namespace Quorlin
