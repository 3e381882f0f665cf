/*
 * Recognises the server's administrator at a first connection and equips his session in two steps.
 * The instantiator matches the session kind, user kind 0 and the reserved identifier, then makes a
 * TQuiAdminServeur. The filler later finds the session by that identity's class and identifier,
 * and attaches the server-administration right.
 */
#include "sessions/rights/RemplisseursAdminServeur.h"

#include "sessions/SessionUtilisateur.h"
#include "sessions/rights/Droits.h"

namespace Quorlin {

bool EstGenreSessionAdministrative(TypeGenreSession AGenreSession) {
  return AGenreSession == TypeGenreSession::gsClientExecutable || AGenreSession == TypeGenreSession::gsClientHttp;
}

bool TInstanciateurQuiAdminServeurPremiereConnexion::EstConcernePar(TypeGenreSession AGenreSession, const TGUID&,
                                                                     void*, uint8_t AGenreUtilisateur,
                                                                     uint32_t AIdentUtilisateur) {
  return EstGenreSessionAdministrative(AGenreSession) && AGenreUtilisateur == 0 &&
         AIdentUtilisateur == IdentAdministrateurServeur;
}

TQui* TInstanciateurQuiAdminServeurPremiereConnexion::Creer(TypeGenreSession, const TGUID&, void*, uint8_t,
                                                            uint32_t AIdentUtilisateur) {
  return Nouveau<TQuiAdminServeur>(AIdentUtilisateur);
}

// A session without an identity, or with one of another class, makes the cast yield nil and is
// left alone; the session itself must not be nil.
bool TRemplisseurSessionAdminServeurPremiereConnexion::EstConcerne(ISessionUtilisateur* ASession) {
  auto* qui = dynamic_cast<TQuiAdminServeur*>(ASession->GetQui());
  return qui && qui->GetIdent() == IdentAdministrateurServeur;
}

void TRemplisseurSessionAdminServeurPremiereConnexion::Remplir(ISessionUtilisateur* ASession) {
  // The temporary TRef keeps the new right alive until AjouterExtension returns.
  ASession->AjouterExtension(IDroitAdministrationServeur::IID,
                             TRef<IDroitAdministrationServeur>(Nouveau<TDroitAdministrationServeur>(
                                                                   MasqueDroitsAdministrateurPremiereConnexion))
                                 .Get());
}

} // namespace Quorlin
