// The console's end of the link with the local update service: the
// service's request to stop the console for an installation is put to the
// user in a box that consents by itself after 20 s; the waiting window
// shows while a call to the service is pending.
#pragma once

#include "operations/update/ClientBasNiveauSvcMaj.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

QL_RESSOURCE(ImplClientBasNiveauSvcMajGraphique, ImplClientBasNiveauSvcMajGraphique_RS_EnSaisie,
             u"Une saisie est en cours.")
QL_RESSOURCE(ImplClientBasNiveauSvcMajGraphique, ImplClientBasNiveauSvcMajGraphique_RS_ArretPourMaj,
             u"Le service de mise à jour demande l'arrêt de l'application pour installer une version plus récente. "
             u"Cliquez sur \"Annuler\" si vous souhaitez annuler cette installation.")
QL_RESSOURCE(ImplClientBasNiveauSvcMajGraphique, ImplClientBasNiveauSvcMajGraphique_RS_AnnulationUtilisateur,
             u"L'installation a été annulée par l'utilisateur.")

// How long the stop box waits for an answer before it consents.
inline constexpr uint32_t DelaiBoiteArretPourMajMs = 20000;

class TClientBasNiveauSvcMajGraphique : public TClientBasNiveauSvcMaj {
  QL_CLASSE(TClientBasNiveauSvcMajGraphique, TClientBasNiveauSvcMaj)
public:
  // The base's arguments; its calls wait behind the console's waiting
  // window.
  TClientBasNiveauSvcMajGraphique(IInformationApplication* AInformationApplication, IAttente* AAttente,
                                  IPersistanceParametresApplicatif* APersistanceParametres,
                                  IConfigClientsHttp* AConfigClientsHttp, const TypeParamClientSvcMaj& AParamDefaut,
                                  IParametresServicesNT* AParametresServiceNT, IGestionArretApp* AGestionArret,
                                  THorlogeMajProgrammee AHorloge = THorlogeMajProgrammee::Systeme());

protected:
  // Refused while an input is going on (nothing shown); asked by the
  // service, the user's box: Annuler refuses, OK or the delay consents.
  bool ArretPossible(bool ADemandeDuService, String& ARaisonRefus) override;
};

} // namespace Quorlin
