/*
 * Fits the delegation page to the controller: the base frame gets one login mode, an empty second
 * set and two texts, and asks back through EstPublie and GetLibelleModeDeLogin. A separate factory
 * keeps the entity and the three services until CreerFrame builds the page from them.
 */
#include "console/settings/FrameDelegationAuthentificationRoduruziva.h"

#include "console/core/GestionServeurAdministre.h"
#include "console/settings/GestionASPublicationServeur.h"
#include "foundation/I_Attente.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/I_MonsieurFiche.h"

namespace Quorlin {

TFrameDelegationAuthentificationRoduruziva::TFrameDelegationAuthentificationRoduruziva(
    TComponent* AOwner, TGestionServeurAdministre* AEntite, IAttente* AAttente, IMonsieurFiche* AMonsieurFiche,
    IGestionCacheImages* ACacheImages)
    : TFrameASDelegationAuthentification(
          AOwner, AEntite, AAttente, AMonsieurFiche, ACacheImages, {TypeModeDeLogin::ML_ModeAdministratif}, {},
          Res(FDAVN_RS_EnteteDelegationsVN), Res(FDAVN_RS_ExplicationDelegationsVN)) {
  SetName(u"FrameDelegationAuthentificationRoduruziva");
}

// Read by the base's construction already: found at the first question.
bool TFrameDelegationAuthentificationRoduruziva::EstPublie() {
  // A lookup that finds nothing leaves the pointer null, so the next question tries again; once
  // found, the pointer is reused. With no entity, or no publication object, the answer is false.
  if (!FPublication && Entite()) FPublication = Entite()->GetObjet<TGestionASPublicationRoduruzivaVN>();
  return FPublication && FPublication->Actif();
}

// The mode is ignored because the constructor hands the base a single one, so one label fits.
String TFrameDelegationAuthentificationRoduruziva::GetLibelleModeDeLogin(TypeModeDeLogin) {
  return Res(FDAVN_RS_ModeAdministratif);
}

TInstanciateurFrameASDelegationAuthentificationRoduruziva::TInstanciateurFrameASDelegationAuthentificationRoduruziva(
    TGestionServeurAdministre* AEntite, IAttente* AAttente, IMonsieurFiche* AMonsieurFiche,
    IGestionCacheImages* ACacheImages)
    : TInstanciateurFrameAS(AEntite),
      FServeur(AEntite),
      FAttente(AAttente),
      FMonsieurFiche(AMonsieurFiche),
      FCacheImages(ACacheImages) {}

TControl* TInstanciateurFrameASDelegationAuthentificationRoduruziva::CreerFrame(TComponent* AOwner) {
  auto* frame = Nouveau<TFrameDelegationAuthentificationRoduruziva>(AOwner, FServeur, FAttente.Get(),
                                                                    FMonsieurFiche.Get(), FCacheImages.Get());
  frame->SetAlign(alClient);
  return frame;
}

} // namespace Quorlin
