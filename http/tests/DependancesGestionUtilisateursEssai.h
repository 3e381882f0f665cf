// What the users' administration service needs, for the tests of other
// services that register every administration service: no user base, a
// journal and a mail sending that keep what they get.
#pragma once

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/DictionnaireExtensions.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/tests/BlacklistageEssai.h"
#include "sessions/tests/EnvoiMailEssai.h"
#include "userbase/GestionBaseUtilisateurs.h"

namespace QuorlinTest {

using namespace Quorlin;

// ANetBase, when given, stands for the user-base manager's file side (merges
// of profiles files) in place of the manager without a base.
inline void AjouterDependancesGestionUtilisateursSansBase(TDictionnaireExtensions& ADependances,
                                                          IInformationApplication* AInformation,
                                                          IGestionNetBaseUtilisateurs* ANetBase = nullptr) {
  TRef<TGestionBaseUtilisateurs> gestion(
      Nouveau<TGestionBaseUtilisateurs>(AInformation, nullptr, nullptr, nullptr, nullptr, u"", false));
  ADependances.AjouterExtension(IGestionBaseUtilisateurs::IID, static_cast<IGestionBaseUtilisateurs*>(gestion.Get()));
  ADependances.AjouterExtension(IGestionNetBaseUtilisateurs::IID,
                                ANetBase ? ANetBase : static_cast<IGestionNetBaseUtilisateurs*>(gestion.Get()));
  ADependances.AjouterExtension(IAdminJournalEvenement::IID,
                                static_cast<IAdminJournalEvenement*>(Nouveau<BlacklistageEssai::TJournalEvenementsEssai>()));
  ADependances.AjouterExtension(IGestionEnvoiMail::IID, static_cast<IGestionEnvoiMail*>(Nouveau<TEnvoiMailEssai>()));
  ADependances.AjouterExtension(
      IGestionSessionsUtilisateurs::IID,
      static_cast<IGestionSessionsUtilisateurs*>(Nouveau<TGestionSessionsUtilisateurs>(AInformation, nullptr, nullptr, 0, nullptr)));
  ADependances.AjouterExtension(IListePersistanceParametresApplicatif::IID,
                                static_cast<IListePersistanceParametresApplicatif*>(
                                    Nouveau<TListePersistanceParametresApplicatif>()));
  if (!ADependances.Connait(IInformationApplication::IID))
    ADependances.AjouterExtension(IInformationApplication::IID, AInformation);
}

} // namespace QuorlinTest
