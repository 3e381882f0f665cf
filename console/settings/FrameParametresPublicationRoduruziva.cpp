/*
 * Puts the controller's wording and editing rule on the shared TCP/UDP publication page: the
 * constructor hands the titles and comments to the base, which builds the controls and calls
 * GetEtatEdition at each display. The factory at the end makes the page for the entity it holds.
 */
#include "console/settings/FrameParametresPublicationRoduruziva.h"

#include "console/core/GestionServeurAdministre.h"
#include "console/core/GestionASBaseUTI.h"

namespace Quorlin {

TFrameParametresPublicationRoduruziva::TFrameParametresPublicationRoduruziva(TComponent* AOwner,
                                                                             TGestionServeurAdministre* AEntite)
    : TFrameParametresPublicationServeurAvecUDP(AOwner, AEntite, Res(RS_TitreUDPControleur),
                                                Res(RS_CommentaireUDPControleur), Res(RS_TitreTCPControleur),
                                                Res(RS_CommentaireTCPControleur)),
      FGestionASBaseUTI(AEntite->GetObjet<TGestionASBaseUTI>()) {}

void TFrameParametresPublicationRoduruziva::GetEtatEdition(bool AActif, String& AMessage, bool& AMessageVisible,
                                                           bool& AModifiable) {
  // A null FGestionASBaseUTI still gets an answer, from the static form of RefusReglages; an empty
  // text means no refusal.
  const String refus = FGestionASBaseUTI ? FGestionASBaseUTI->RefusReglages() : TGestionASBaseUTI::RefusReglages(nullptr);
  AMessage = refus.empty() ? Res(RS_DesactiverPourModifier) : refus;
  // With no refusal, an active controller shows the "must be deactivated" text and locks the page;
  // an inactive one hides that text and unlocks it. A refusal shows and locks in both states.
  AMessageVisible = AActif || !refus.empty();
  AModifiable = refus.empty() && !AActif;
}

TControl* TInstanciateurFrameParametresPublicationRoduruziva::CreerFrame(TComponent* AOwner) {
  auto* entite = dynamic_cast<TGestionServeurAdministre*>(Entite);
  if (!entite) throw EInvalidCast(u"Invalid class typecast");
  return Nouveau<TFrameParametresPublicationRoduruziva>(AOwner, entite);
}

} // namespace Quorlin
