/*
 * Supplies the identity and rights of the controller's own applicative sessions, and extends the
 * administrative filler for users' sessions. An applicative session is accepted by its kind, gets
 * a TQuiApplication and then a fixed set of rights. For a user, the inherited filler runs first
 * and the controller's rights follow.
 */
#include "userbase/rights/RemplisseursSessionsControleur.h"

#include "sessions/SessionUtilisateur.h"
#include "sessions/rights/Droits.h"
#include "userbase/QuiUTI.h"
#include "userbase/rights/DroitsAdministratifs.h"

namespace Quorlin {

namespace detail_remplisseurs_controleur {

template <class I, class T> void AjouterDroit(ISessionUtilisateur* ASession, T* ADroit) {
  ASession->AjouterExtension(I::IID, TRef<I>(ADroit).Get());
}

} // namespace detail_remplisseurs_controleur

bool TInstanciateurQuiApplication::EstConcernePar(TypeGenreSession AGenreSession, const TGUID&, void*, uint8_t,
                                                  uint32_t) {
  return AGenreSession == TypeGenreSession::gsApplicative;
}

TQui* TInstanciateurQuiApplication::Creer(TypeGenreSession, const TGUID&, void*, uint8_t, uint32_t) {
  return Nouveau<TQuiApplication>(FInformationApplication.Get());
}

bool TRemplisseurSessionApplicative::EstConcerne(ISessionUtilisateur* ASession) {
  // dynamic_cast gives null for a null identity, so a session without identity is refused in the
  // same way as a null session.
  return ASession && dynamic_cast<TQuiApplication*>(ASession->GetQui()) != nullptr;
}

void TRemplisseurSessionApplicative::Remplir(ISessionUtilisateur* ASession) {
  using detail_remplisseurs_controleur::AjouterDroit;
  // These rights are built without user or user base, so they can be attached while the base is
  // still loading, in line with PeutRemplir returning true.
  AjouterDroit<IDroitGestionServeur>(ASession, Nouveau<TDroitGestionServeurApplication>());
  AjouterDroit<IDroitGestionSecuriteUTI>(ASession, Nouveau<TDroitGestionSecuriteUTIApplication>());
  AjouterDroit<IDroitAdministrationUtilisateurs>(ASession, Nouveau<TDroitAdministrationUtilisateurs>());
  AjouterDroit<IDroitBEE>(ASession, Nouveau<TDroitBEE>());
  AjouterDroit<IDroitGestionNotifsApplicatives>(ASession, Nouveau<TDroitGestionNotifsApplicativesApplication>());
  AjouterDroit<IDroitsImportExportBaseProduit>(ASession, Nouveau<TDroitsImportExportBaseProduitApplication>());
}

void TRemplisseurSessionAdministratifBaseUTIVN::Remplir(ISessionUtilisateur* ASession) {
  using detail_remplisseurs_controleur::AjouterDroit;
  // The inherited rights go in first. That call returns nothing, so the identity is fetched again
  // below, and a session without a TQuiUTI gets nothing from either part.
  TRemplisseurSessionAdministratifBaseUTI::Remplir(ASession);
  TQuiUTI* qui = nullptr;
  if (!TQuiUTI::TryGetQuiUTI(ASession->GetQui(), qui)) return;
  IAccesseurBaseUTI* base = FAccesseurBase.Get();
  AjouterDroit<IDroitGestionServeur>(ASession, Nouveau<TDroitGestionServeurAdministratifVN>(base, qui));
  AjouterDroitsAdministratifsVN(ASession, base, qui);
}

// AQui must not be null, since it is called directly below.
void AjouterDroitsAdministratifsVN(ISessionUtilisateur* ASession, IAccesseurBaseUTI* AAccesseurBase, TQuiUTI* AQui) {
  using detail_remplisseurs_controleur::AjouterDroit;
  AjouterDroit<IDroitGestionSecuriteUTI>(ASession,
                                         Nouveau<TDroitGestionSecuriteUTIAdministratifVN>(AAccesseurBase, AQui));
  // When this is false the session has no such extension at all, rather than one that refuses.
  if (AQui->EstAdminBasePotentiel())
    AjouterDroit<IDroitAdministrationUtilisateurs>(ASession, Nouveau<TDroitAdministrationUtilisateurs>());
  AjouterDroit<IDroitsAdministrationMetier>(ASession,
                                            Nouveau<TDroitsAdministrationMetierAdministratifVN>(AAccesseurBase, AQui));
  AjouterDroit<IDroitHebergement>(ASession, Nouveau<TDroitHebergementAdministratif>(AAccesseurBase, AQui, 0));
}

} // namespace Quorlin
