// The two mail entries of the configuration menu of an administered
// controller: the e-mail sending parameters of this workstation (for a
// controller of this machine) and the configuration of the controller's
// base of sent e-mails.
#pragma once

#include "platform/ihm/Actions.h"
#include "platform/rtl/ChaineRessource.h"

#include <functional>

namespace Quorlin {

struct IGUIChoixFichier;
struct IGUIChoixRepertoire;
class TGestionMenuConfiguration;
class TGestionServeurAdministre;

QL_RESSOURCE(ActionsConfigurationMail, RS_ParametresEnvoiEMails, u"Paramètres d'envoi des e-mails")
QL_RESSOURCE(ActionsConfigurationMail, RS_ConfigurationComptesEMails, u"Configuration des comptes e-mails")
QL_RESSOURCE(ActionsConfigurationMail, RS_DroitsInsuffisantsConfigurationBEE, u"Vos droits sont insuffisants.")
QL_RESSOURCE(ActionsConfigurationMail, GestionMenuConfiguration_RS_ActionIndisponible,
             u"Cette action n'est pas réalisable pour le moment.")

class TAction_ConfigurationSMTPRoduruziva : public TAction {
  QL_CLASSE(TAction_ConfigurationSMTPRoduruziva, TAction)
public:
  TAction_ConfigurationSMTPRoduruziva(TComponent* AOwner, TGestionServeurAdministre* AServeur, IInterface* AInterface);
  bool Execute() override;
  bool Update() override;

private:
  TGestionServeurAdministre* FServeur;  // not owned
  TRef<IInterface> FInterface;
};

class TAction_ConfigurationBEE : public TAction {
  QL_CLASSE(TAction_ConfigurationBEE, TAction)
public:
  // Before an administration action: whether it may go on (the console's
  // lock may ask the administrator to unlock it).  Nil: it may.
  static std::function<bool(TGestionServeurAdministre*)> AssurerAccesAdministration;
  // The choosers for the server: local ones when it runs on this machine;
  // a remote server's need the remote file explorer (nil without it).
  static std::function<TRef<IGUIChoixRepertoire>(TGestionServeurAdministre*)> CreerChoixRepertoire;
  static std::function<TRef<IGUIChoixFichier>(TGestionServeurAdministre*)> CreerChoixFichier;
  // Shift and Ctrl held: the recovery of accounts always offered.
  static std::function<bool()> MajEtCtrlEnfoncees;

  TAction_ConfigurationBEE(TComponent* AOwner, TGestionServeurAdministre* AServeur);
  bool Execute() override;
  bool Update() override;

private:
  TGestionServeurAdministre* FServeur;  // not owned
};

// What the main window adds to the configuration menu of a controller: the
// two entries above at the head of its first sector, the SMTP one first,
// and the profiles entry's window.
void AjouterActionsMenuConfigurationMail(TGestionMenuConfiguration* AMenu, TGestionServeurAdministre* AServeur,
                                         bool AModifiable, bool AAvecAnciennesVersionsTLS);

// The menu's "Gérer les profils d'envoi d'e-mails" opens the controller's
// profiles window, shown while the controller is reachable; any failure is
// told as "not possible for now".
// AModifiable: the administrator may change the profiles.
void BrancherGestionProfilsMessagerie(TGestionMenuConfiguration* AMenu, TGestionServeurAdministre* AServeur,
                                      bool AModifiable, bool AAvecAnciennesVersionsTLS);

} // namespace Quorlin
