/*
 * Puts the mail entries of a controller's configuration menu to work. Update runs to show or grey
 * an entry, and Execute checks again before it opens a dialogue, since the state may have changed
 * in between. The static std::function members are hooks that let other code supply the unlocking,
 * the choosers and the keyboard state. The profiles entry already exists in the menu, so it only
 * receives handlers, while the other two are created and added. The actions and handlers keep
 * plain pointers to the controller, which must outlive them.
 */
#include "console/mail/ActionsConfigurationMail.h"

#include "application/MessageSimple.h"
#include "console/core/GestionASBaseUTI.h"
#include "console/core/GestionMenuConfiguration.h"
#include "console/core/GestionServeurAdministre.h"
#include "console/mail/EditeurParametresEMails.h"
#include "console/mail/FicheGestionProfilsMessagerie.h"
#include "console/mail/FrameConfigurationBEE.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/FinDePortee.h"
#include "mail/settings/StockageParametresInternet.h"
#include "outbox/ServiceASConfigBEERoduruzivaVN.h"
#include "platform/sync/Attente.h"
#include "security/SessionsClientsHttp.h"
#include "sessions/rights/Droits.h"
#include "ui/base/I_GUISystemeFichiers.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLBoiteDeDialogue.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLDialogueSystemeFichiers.h"

namespace Quorlin {

// Empty until something assigns it. Execute tests it before the call, because calling an empty
// std::function throws.
std::function<bool(TGestionServeurAdministre*)> TAction_ConfigurationBEE::AssurerAccesAdministration;
std::function<TRef<IGUIChoixRepertoire>(TGestionServeurAdministre*)> TAction_ConfigurationBEE::CreerChoixRepertoire =
    [](TGestionServeurAdministre* AServeur) -> TRef<IGUIChoixRepertoire> {
  if (!AServeur->EstLocal()) return nullptr;
  return TRef<IGUIChoixRepertoire>(Nouveau<TGUIChoixRepertoireLocal>(false));
};
std::function<TRef<IGUIChoixFichier>(TGestionServeurAdministre*)> TAction_ConfigurationBEE::CreerChoixFichier =
    [](TGestionServeurAdministre* AServeur) -> TRef<IGUIChoixFichier> {
  if (!AServeur->EstLocal()) return nullptr;
  return TRef<IGUIChoixFichier>(Nouveau<TGUIChoixFichierLocal>(TOpenOptions()));
};
std::function<bool()> TAction_ConfigurationBEE::MajEtCtrlEnfoncees;

// --- TAction_ConfigurationSMTPRoduruziva --------------------------------------------------------

TAction_ConfigurationSMTPRoduruziva::TAction_ConfigurationSMTPRoduruziva(TComponent* AOwner,
                                                                         TGestionServeurAdministre* AServeur,
                                                                         IInterface* AInterface)
    : TAction(AOwner), FServeur(AServeur), FInterface(AInterface) {
  SetCaption(Res(RS_ParametresEnvoiEMails));
}

// Two separate conditions: an unreachable controller greys the entry, a controller on another
// machine hides it.
bool TAction_ConfigurationSMTPRoduruziva::Update() {
  SetEnabled(!FServeur->EstInaccessible());
  // This workstation's parameters: only beside a controller of this machine.
  SetVisible(FServeur->EstLocal());
  TAction::Update();
  return true;
}

bool TAction_ConfigurationSMTPRoduruziva::Execute() {
  // False means that nothing was done. The unavailable case below returns true, because the user
  // has been given an answer.
  if (!Enabled()) return false;
  // Two things can be missing: the storage itself, or the editor it should provide. The second
  // test runs only once the storage was found, so the reference is set by then.
  TRef<IStockageParametresInternet> stockage;
  // A console without its settings' editor says so rather than doing nothing.
  if (!TSingletonDictionnaireExtensions::TryGetExtension(stockage) || !stockage->GetEditeurParametresEMails()) {
    AfficherMessageInformation(Res(GestionMenuConfiguration_RS_ActionIndisponible));
    return true;
  }
  TDemandeParametresInternet::EditerParametres(stockage.Get(), true, nullptr);
  return true;
}

// --- TAction_ConfigurationBEE ----------------------------------------------------------------

TAction_ConfigurationBEE::TAction_ConfigurationBEE(TComponent* AOwner, TGestionServeurAdministre* AServeur)
    : TAction(AOwner), FServeur(AServeur) {
  SetCaption(Res(RS_ConfigurationComptesEMails));
}

bool TAction_ConfigurationBEE::Update() {
  // The outbox's places are the super-administrator's: not offered to the
  // others, the hint says why.
  const String refus = TGestionASBaseUTI::RefusReglagesEntite(FServeur);
  SetEnabled(!FServeur->EstInaccessible() && refus.empty());
  SetHint(refus);
  TAction::Update();
  return true;
}

bool TAction_ConfigurationBEE::Execute() {
  if (!Enabled()) return false;
  // A refusal ends the action without a message from here and still counts as handled.
  if (AssurerAccesAdministration && !AssurerAccesAdministration(FServeur)) return true;
  TRef<IDroitAdministrationServeur> droit;
  // The call may fail, give no right object, or give one that denies administration; all three
  // lead to the same message. This comes before the service is requested and any window is built.
  if (!FServeur->TryGetDroitAdministrationServeur(droit) || !droit || !droit->PeutAdministrerServeur()) {
    AfficherMessageErreur(Res(RS_DroitsInsuffisantsConfigurationBEE));
    return true;
  }
  TRef<IServiceASConfigBEERoduruzivaVN> service = FServeur->GetService<IServiceASConfigBEERoduruzivaVN>();
  const bool toujours = MajEtCtrlEnfoncees && MajEtCtrlEnfoncees();
  // An empty hook gives the frame a null chooser, just as the default hooks do for a controller
  // that is not local.
  auto* frame = Nouveau<TFrameConfigurationBEE>(nullptr, service.Get(),
                                                CreerChoixRepertoire ? CreerChoixRepertoire(FServeur).Get() : nullptr,
                                                CreerChoixFichier ? CreerChoixFichier(FServeur).Get() : nullptr,
                                                toujours);
  TQLBoiteDeDialogueGenerale* boite = nullptr;
  // Runs on every way out, exceptions included. boite is captured by reference because it is
  // assigned only afterwards, and it is still null if building the box throws. The box goes before
  // the frame it displays.
  TFinDePortee liberer([&frame, &boite] {
    if (boite) boite->Free();
    frame->Free();
  });
  boite = Nouveau<TQLBoiteDeDialogueGenerale>(GetFicheParentePourDialogue(nullptr), TQLBDBoutons{QLBOK, QLBCancel},
                                              Res(RS_ConfigurationComptesEMails), frame);
  boite->AjusterTaille(false);
  // Only OK writes to the service; any other result leaves both locations as they were. The texts
  // are read here while the frame still exists, before the scope's end frees it.
  if (boite->Executer(true) == mrOk) {
    service->SetEmplacementArchivesBEE(frame->EditEmplacement->Text());
    service->SetEmplacementMonofichierPrecedent(frame->EditEmplacementMonoPrec->Text());
  }
  return true;
}

// --- The profiles window from the menu --------------------------------------------------------

void BrancherGestionProfilsMessagerie(TGestionMenuConfiguration* AMenu, TGestionServeurAdministre* AServeur,
                                      bool AModifiable, bool AAvecAnciennesVersionsTLS) {
  // The action belongs to the menu; only its two handlers are replaced here.
  TAction* action = AMenu->Action_GestionProfilMessagerie;
  // The menu's own update hides it while nobody provides the profiles.
  action->OnUpdate = [action, AServeur](TObjet*) {
    action->SetVisible(true);
    action->SetEnabled(!AServeur->EstInaccessible());
  };
  // The values are captured by copy, since the parameters are gone by the time the user clicks.
  // Only the pointer to the controller is shared.
  action->OnExecute = [AServeur, AModifiable, AAvecAnciennesVersionsTLS](TObjet*) {
    try {
      TRef<IServiceProfilsMessagerie> service = AServeur->GetService<IServiceProfilsMessagerie>();
      TRef<ISessionsClientsHttp> sessions;
      // The results of both lookups are ignored: HTTP sessions and the wait indicator are
      // optional, and the window is opened with whatever was found.
      TSingletonDictionnaireExtensions::TryGetExtension(sessions);
      TRef<IAttente> attente;
      TSingletonDictionnaireExtensions::TryGetExtension(attente);
      // Shown to every administrator, changed by the super-administrator.
      const bool modifiable = AModifiable && TGestionASBaseUTI::RefusReglagesEntite(AServeur).empty();
      TFicheGestionProfilsMessagerie::GererProfils(AServeur->InformationApplication(), sessions.Get(), attente.Get(),
                                                   modifiable, service.Get(), AAvecAnciennesVersionsTLS);
    } catch (const std::exception&) {
      AfficherMessageInformation(Res(GestionMenuConfiguration_RS_ActionIndisponible));
    }
  };
}

void AjouterActionsMenuConfigurationMail(TGestionMenuConfiguration* AMenu, TGestionServeurAdministre* AServeur,
                                         bool AModifiable, bool AAvecAnciennesVersionsTLS) {
  using P = TypePositionDansSecteur;
  // The menu is passed as the owner of both new actions. Since each is placed after what the
  // sector already holds, the order of these two calls is the order on screen.
  AMenu->AjouterAction(SecteurConfigurationQuorlin1, Nouveau<TAction_ConfigurationSMTPRoduruziva>(AMenu, AServeur, nullptr),
                       P::aLaSuite);
  AMenu->AjouterAction(SecteurConfigurationQuorlin1, Nouveau<TAction_ConfigurationBEE>(AMenu, AServeur), P::aLaSuite);
  BrancherGestionProfilsMessagerie(AMenu, AServeur, AModifiable, AAvecAnciennesVersionsTLS);
}

} // namespace Quorlin
