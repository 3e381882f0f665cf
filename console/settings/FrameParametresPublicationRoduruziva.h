// The controller's publication page ("PARAMETRESCONNEXION"): editable by a
// super administrator while the controller is out of service.
#pragma once

#include "console/core/MoteurAffichageAS.h"
#include "console/settings/FrameParametresPublicationServeurAvecUDP.h"

namespace Quorlin {

class TGestionASBaseUTI;

// These texts are resolved with Res in the constructor and passed to the base as plain strings, so
// the base page knows nothing of the controller's wording.
QL_RESSOURCE(FrameParametresPublicationRoduruziva, RS_TitreUDPControleur,
             u"Connexion par recherche automatique du contrôleur")
QL_RESSOURCE(FrameParametresPublicationRoduruziva, RS_CommentaireUDPControleur,
             u"À saisir dans les paramètres de connexion des serveurs et des clients pour une recherche automatique "
             u"des serveurs accessibles.")
QL_RESSOURCE(FrameParametresPublicationRoduruziva, RS_TitreTCPControleur, u"Accès direct au contrôleur")
QL_RESSOURCE(FrameParametresPublicationRoduruziva, RS_CommentaireTCPControleur,
             u"À saisir dans les paramètres de connexion des serveurs et des clients pour une connexion directe au "
             u"contrôleur.")
QL_RESSOURCE(FrameParametresPublicationRoduruziva, RS_DesactiverPourModifier,
             u"Pour toute modification, le contrôleur doit être désactivé.")

class TFrameParametresPublicationRoduruziva : public TFrameParametresPublicationServeurAvecUDP {
  QL_CLASSE(TFrameParametresPublicationRoduruziva, TFrameParametresPublicationServeurAvecUDP)
public:
  TFrameParametresPublicationRoduruziva(TComponent* AOwner, TGestionServeurAdministre* AEntite);

protected:
  // Reached from the base's Actualiser, first run in AfterConstruction: a virtual call made from
  // the base constructor would not arrive at this override. The outputs must all be set here,
  // since the base shows them as they come back.
  void GetEtatEdition(bool AActif, String& AMessage, bool& AMessageVisible, bool& AModifiable) override;

private:
  // Tested for null before use in GetEtatEdition.
  TGestionASBaseUTI* FGestionASBaseUTI;  // the entity's
};

// The page's factory in the controller's page table.
class TInstanciateurFrameParametresPublicationRoduruziva : public TInstanciateurFrameAS {
  QL_CLASSE(TInstanciateurFrameParametresPublicationRoduruziva, TInstanciateurFrameAS)
public:
  using TInstanciateurFrameAS::TInstanciateurFrameAS;
  // Raises EInvalidCast when the Entite held by the factory is not a TGestionServeurAdministre, as
  // the page's constructor needs that type. AOwner becomes the owner of the new page.
  TControl* CreerFrame(TComponent* AOwner) override;
};

} // namespace Quorlin
