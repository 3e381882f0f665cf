#include "console/users/IdentitesSessionsConsole.h"

#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "database/persistence/ContexteSerialisationNetBase.h"
#include "sessions/SessionUtilisateur.h"
#include "sessions/rights/Droits.h"
#include "sessions/rights/RemplisseursAdminServeur.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/rights/DroitsAdministratifs.h"
#include "userbase/rights/RemplisseursSessionsControleur.h"

namespace Quorlin {

namespace {

// Sessions a console opens for an administrator, flag clear.
bool EstSessionAdministrateurConsole(TypeGenreSession AGenreSession, uint8_t AGenreUtilisateur) {
  return EstGenreSessionAdministrative(AGenreSession) && AGenreUtilisateur == 0;
}

} // namespace

bool TInstanciateurQuiAdminServeurAnonyme::EstConcernePar(TypeGenreSession AGenreSession, const TGUID&, void*,
                                                          uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) {
  return EstSessionAdministrateurConsole(AGenreSession, AGenreUtilisateur) &&
         AIdentUtilisateur == IdentAdminServeurAnonyme;
}

TQui* TInstanciateurQuiAdminServeurAnonyme::Creer(TypeGenreSession, const TGUID&, void*, uint8_t,
                                                  uint32_t AIdentUtilisateur) {
  return Nouveau<TQuiAdminServeur>(AIdentUtilisateur);
}

bool TRemplisseurSessionAdminServeurAnonyme::EstConcerne(ISessionUtilisateur* ASession) {
  TQui* qui = ASession ? ASession->GetQui() : nullptr;
  return dynamic_cast<TQuiAdminServeur*>(qui) && qui->GetIdent() == IdentAdminServeurAnonyme;
}

void TRemplisseurSessionAdminServeurAnonyme::Remplir(ISessionUtilisateur* ASession) {
  ASession->AjouterExtension(
      IDroitAdministrationServeur::IID,
      TRef<IDroitAdministrationServeur>(Nouveau<TDroitAdministrationServeur>(MasqueDroitsAdminServeurAnonyme)).Get());
}

bool TInstanciateurQuiAdministratifASUTI::EstConcernePar(TypeGenreSession AGenreSession, const TGUID&, void*,
                                                         uint8_t AGenreUtilisateur, uint32_t AIdentUtilisateur) {
  return EstSessionAdministrateurConsole(AGenreSession, AGenreUtilisateur) &&
         AIdentUtilisateur != IdentAdminServeurAnonyme && AIdentUtilisateur != IdentAdministrateurServeur;
}

TQui* TInstanciateurQuiAdministratifASUTI::Creer(TypeGenreSession, const TGUID&, void*, uint8_t,
                                                 uint32_t AIdentUtilisateur) {
  return Nouveau<TQuiAdminServeurUTI>(GestionBase.Get(), AIdentUtilisateur);
}

bool TRemplisseurSessionAdministratifASUTI::EstConcerne(ISessionUtilisateur* ASession) {
  return ASession && dynamic_cast<TQuiAdminServeurUTI*>(ASession->GetQui());
}

bool TRemplisseurSessionAdministratifASUTI::PeutRemplir(ISessionUtilisateur*) {
  TBaseXiUTI* base = GestionBase ? GestionBase->GetBaseUTI() : nullptr;
  return base && base->BaseChargee();
}

void TRemplisseurSessionAdministratifASUTI::Remplir(ISessionUtilisateur* ASession) {
  auto* qui = dynamic_cast<TQuiAdminServeurUTI*>(ASession->GetQui());
  if (!qui) return;
  ASession->AjouterExtension(
      IDroitGestionServeur::IID,
      TRef<IDroitGestionServeur>(Nouveau<TDroitGestionServeurAdministratifVN>(GestionBase.Get(), qui)).Get());
  if (!GestionBase || !GestionBase->GetBaseUTI()) return;
  if (qui->EstSuperAdministrateur())
    ASession->AjouterExtension(
        IDroitAdministrationServeur::IID,
        TRef<IDroitAdministrationServeur>(Nouveau<TDroitAdministrationServeurSuperAdministrateur>()).Get());
}

void TRemplisseurSessionAdministratifASUTIVN::Remplir(ISessionUtilisateur* ASession) {
  TRemplisseurSessionAdministratifASUTI::Remplir(ASession);
  if (auto* qui = dynamic_cast<TQuiAdminServeurUTI*>(ASession->GetQui()))
    AjouterDroitsAdministratifsVN(ASession, GestionBase.Get(), qui);
}

TContexteSerialisationSessionUtilisateur::TContexteSerialisationSessionUtilisateur(
    IGestionSessionsUtilisateurs* AGestionSessions)
    : TContexteSerialisation(nullptr) {
  DefinirInterface(NomContexteGestionSessions, AGestionSessions);
}

void EnregistrerIdentitesSessionsConsole(IGestionSessionsUtilisateurs* ASessions, IAccesseurBaseUTI* ABase) {
  ASessions->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<TInstanciateurQuiAdministratifASUTI>(ABase)).Get());
  ASessions->AjouterRemplisseurSession(
      TRef<IRemplisseurSessionUtilisateur>(Nouveau<TRemplisseurSessionAdministratifASUTIVN>(ABase)).Get());
  ASessions->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<TInstanciateurQuiAdminServeurAnonyme>()).Get());
  ASessions->AjouterRemplisseurSession(
      TRef<IRemplisseurSessionUtilisateur>(Nouveau<TRemplisseurSessionAdminServeurAnonyme>()).Get());
}

} // namespace Quorlin
