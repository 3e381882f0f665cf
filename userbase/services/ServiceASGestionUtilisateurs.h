// The remote administration's service about users: the password rules of
// administrators (read before a password is typed) and the creation of the
// first super administrator of a fresh base.  Every creation attempt is
// written to the operations journal.
#pragma once

#include "sessions/session/ServiceInvocableAvecSession.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/ServicesBaseUtilisateurs.h"

namespace Quorlin {

struct IAdminJournalEvenement;

QL_RESSOURCE(ImplServiceASGestionUtilisateurs, RS_SuccesCreationPremierSuperAdministrateur_SS,
             u"Création du premier superadministrateur : %s %s")
QL_RESSOURCE(ImplServiceASGestionUtilisateurs, RS_EchecCreationPremierSupeAdministrateur_S,
             u"Echec lors de la création du premier superadministrateur (%s)")

class TServiceASGestionUtilisateurs
    : public TImplemente<TServiceInvocableAvecSession, IServiceASGestionUtilisateurs> {
  QL_CLASSE(TServiceASGestionUtilisateurs, TServiceInvocableAvecSession)
public:
  TServiceASGestionUtilisateurs(TListeProxiesServicesInvocables* AListeProxies,
                                IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                IGestionBaseUtilisateurs* AGestionBase, IAdminJournalEvenement* AJournal);

  // No right asked (the console reads the rules before any administrator
  // exists), but a session is.
  void RecupererOptionsGenerationMotDePasse(int32_t& ATailleMin, TypeOptionsGenerationMotDePasse& AOptions) override;
  // The user service's own checks and refusals; the outcome is journalled.
  void CreerPremierSuperAdministrateur(const String& ANom, const String& APrenom, const TypeLoginOffusque& ALogin,
                                       const TypeMotDePasseOffusque& AMotDePasse) override;

protected:
  void DeclarerProxies() override;

private:
  TBaseXiUTI* Base();
  void Journaliser(int32_t AStatut, const String& AMessage);

  TRef<IGestionBaseUtilisateurs> FGestionBase;
  TRef<IAdminJournalEvenement> FJournal;
};

} // namespace Quorlin
