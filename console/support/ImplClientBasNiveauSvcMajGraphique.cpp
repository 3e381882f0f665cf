#include "console/support/ImplClientBasNiveauSvcMajGraphique.h"

#include "communication/TimeoutInterlocuteur.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "ui/base/I_Saisies.h"
#include "ui/controls/PatienceInterlocuteur.h"
#include "ui/controls/QLMessagesAvecDelai.h"
#include "ui/controls/QLMessagesNCheckBox.h"

namespace Quorlin {

TClientBasNiveauSvcMajGraphique::TClientBasNiveauSvcMajGraphique(
    IInformationApplication* AInformationApplication, IAttente* AAttente,
    IPersistanceParametresApplicatif* APersistanceParametres, IConfigClientsHttp* AConfigClientsHttp,
    const TypeParamClientSvcMaj& AParamDefaut, IParametresServicesNT* AParametresServiceNT,
    IGestionArretApp* AGestionArret, THorlogeMajProgrammee AHorloge)
    : TClientBasNiveauSvcMaj(AInformationApplication, AAttente, APersistanceParametres, AConfigClientsHttp, AParamDefaut,
                             TRef<TPatienceInterlocuteur>(Nouveau<TPatienceInterlocuteur>(true)).Get(),
                             AParametresServiceNT, AGestionArret, AHorloge) {}

bool TClientBasNiveauSvcMajGraphique::ArretPossible(bool ADemandeDuService, String& ARaisonRefus) {
  if (TSingletonGestionSaisies::EstEnSaisie()) {
    ARaisonRefus = Res(ImplClientBasNiveauSvcMajGraphique_RS_EnSaisie);
    return false;
  }
  if (ADemandeDuService) {
    TComponent* proprietaire = Application ? static_cast<TComponent*>(Application->MainForm()) : nullptr;
    auto* boite = Nouveau<TQLConfirmationNCheckBoxAvecDelai>(proprietaire, TQLBDBoutons{QLBOK, QLBCancel});
    TQLBDBouton bouton = QLBAucun;
    try {
      if (TRef<INCheckBoxable> texte = Supports<INCheckBoxable>(static_cast<TComponent*>(boite)))
        texte->SetTexteMessage(Res(ImplClientBasNiveauSvcMajGraphique_RS_ArretPourMaj));
      boite->SetDelai(DelaiBoiteArretPourMajMs);
      boite->Executer(true);
      bouton = boite->BoutonClique();
    } catch (...) {
      boite->Free();
      throw;
    }
    boite->Free();
    if (bouton == QLBCancel) {
      ARaisonRefus = Res(ImplClientBasNiveauSvcMajGraphique_RS_AnnulationUtilisateur);
      return false;
    }
  }
  return TClientBasNiveauSvcMaj::ArretPossible(ADemandeDuService, ARaisonRefus);
}

} // namespace Quorlin
