#include "console/users/messages/ReinitialisationCodePIN.h"

#include "application/MessageSimple.h"
#include "console/core/ConfirmerSuppressionAppareils.h"
#include "console/users/messages/FrameEchangeMessage.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/QuiUTI.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"
#include "userbase/TableUTI_Utilisateur.h"

namespace Quorlin {

bool ReInitialiserCodePINUtilisateur(TBaseXiUTI* ABase, IInformationApplication* AInformation,
                                     uint32_t ANumeroUtilisateur) {
  if (!ABase) return false;
  if (const String raison = RaisonReinitialisationCodePINImpossible(ABase, ANumeroUtilisateur); !raison.empty()) {
    AfficherMessageErreur(raison);
    return false;
  }
  TypeUtilisateur utilisateur;
  if (!ABase->Utilisateur()->Lire(ANumeroUtilisateur, utilisateur)) return false;
  bool supprimerAppareils = true;
  if (!ConfirmerSuppressionAppareils(Res(RS_ConfirmezGenerationPIN), supprimerAppareils)) return false;
  try {
    TRef<IServiceGestionDoubleAuthentification> service =
        Supports<IServiceGestionDoubleAuthentification>(ABase->GetService(IServiceGestionDoubleAuthentification::IID));
    if (!service) throw Exception(u"Service de double authentification absent");
    const TypeMotDePasseOffusque code = service->ReInitialiserCodePIN(ANumeroUtilisateur, supprimerAppareils);
    TFrameEchangeMessage::AfficherCodePIN(code.GetEnClair(), DestinataireUtilisateur(ABase, utilisateur), AInformation);
    return true;
  } catch (const std::exception& e) {
    AfficherMessageErreur(MessageException(e));
    return false;
  }
}

} // namespace Quorlin
