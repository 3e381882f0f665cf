// The controller's page "Déléguer l'authentification": its one assignment
// row, the administrative mode, read-only while the controller is
// published; and the factory the controller's entity registers it with.
#pragma once

#include "console/core/MoteurAffichageAS.h"
#include "console/delegation/FrameASDelegationAuthentification.h"

namespace Quorlin {

class TGestionASPublicationRoduruzivaVN;
class TGestionServeurAdministre;

// This heading and the explanation after it go to the base constructor, while the mode's name is
// returned by GetLibelleModeDeLogin.
QL_RESSOURCE(FrameDelegationAuthentificationRoduruziva, FDAVN_RS_EnteteDelegationsVN,
             u"Les paramètres de délégations sont partagés entre le contrôleur Varnelle et tous les Varnelle.net.")
QL_RESSOURCE(FrameDelegationAuthentificationRoduruziva, FDAVN_RS_ExplicationDelegationsVN,
             u"Cochez celle(s) à activer sur le contrôleur afin de définir la délégation de chaque mode de connexion.")
QL_RESSOURCE(FrameDelegationAuthentificationRoduruziva, FDAVN_RS_ModeAdministratif, u"Mode administratif")

class TFrameDelegationAuthentificationRoduruziva : public TFrameASDelegationAuthentification {
  QL_CLASSE(TFrameDelegationAuthentificationRoduruziva, TFrameASDelegationAuthentification)
public:
  TFrameDelegationAuthentificationRoduruziva(TComponent* AOwner, TGestionServeurAdministre* AEntite,
                                             IAttente* AAttente, IMonsieurFiche* AMonsieurFiche,
                                             IGestionCacheImages* ACacheImages);

  bool EstPublie() override;
  String GetLibelleModeDeLogin(TypeModeDeLogin) override;
  // Spaces get no name on this page: whatever the number, the text is empty.
  String GetLibelleEspace(uint8_t) override { return String(); }

private:
  // Null until EstPublie finds the object. Nothing in this class frees it.
  TGestionASPublicationRoduruzivaVN* FPublication = nullptr;  // the entity's
};

class TInstanciateurFrameASDelegationAuthentificationRoduruziva : public TInstanciateurFrameAS {
  QL_CLASSE(TInstanciateurFrameASDelegationAuthentificationRoduruziva, TInstanciateurFrameAS)
public:
  TInstanciateurFrameASDelegationAuthentificationRoduruziva(TGestionServeurAdministre* AEntite, IAttente* AAttente,
                                                           IMonsieurFiche* AMonsieurFiche,
                                                           IGestionCacheImages* ACacheImages);
  TControl* CreerFrame(TComponent* AOwner) override;

private:
  // A plain pointer that does not keep the entity alive, so the entity must still exist when
  // CreerFrame runs.
  TGestionServeurAdministre* FServeur;  // the entity
  // The three services are held through TRef between construction and CreerFrame, which passes the
  // page the bare pointers from Get().
  TRef<IAttente> FAttente;
  TRef<IMonsieurFiche> FMonsieurFiche;
  TRef<IGestionCacheImages> FCacheImages;
};

} // namespace Quorlin
