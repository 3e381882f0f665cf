// The administration console's replacement of the controller's user base by
// a profiles file, or merge of a profiles file into it, while the
// controller is out of service.  Both need the session's
// server-administration right.
#pragma once

#include "sessions/session/ServiceInvocableAvecSession.h"
#include "userbase/GestionBaseUtilisateurs.h"

namespace Quorlin {

QL_RESSOURCE(ImplServiceASImportUtilisateurs, RS_ImportImpossibleControleurActif,
             u"Impossible d'importer les utilisateurs quand le contrôleur est actif.")

struct IServiceASImportUtilisateurs : IInterface {
  QL_INTERFACE(IServiceASImportUtilisateurs, IInterface, "{25512466-01FF-46B1-BDCF-FD4FC3CE5E14}")
  virtual void ImporterUtilisateurs(const String& ANomFichier) = 0;
  virtual void FusionnerUtilisateurs(const String& ANomFichier, bool AAvecPolitiquesSecurite) = 0;
  // The same merge, answering what the base refused: one record a line
  // with its reason, empty when nothing was.  Last, so that the calls
  // above keep their places.
  virtual String FusionnerUtilisateursAvecRefus(const String& ANomFichier, bool AAvecPolitiquesSecurite) = 0;
};
QL_SERVICE_INVOCABLE(IServiceASImportUtilisateurs, (ImporterUtilisateurs, ANomFichier),
                     (FusionnerUtilisateurs, ANomFichier, AAvecPolitiquesSecurite),
                     (FusionnerUtilisateursAvecRefus, ANomFichier, AAvecPolitiquesSecurite))

class TBaseXiUTI;

// Each user of the base whose mobile or fixed phone has no number gets an
// empty calling code on it, through the base's user service (the caller
// holds the right on the users).
void EffacerIndicatifsSansNumero(TBaseXiUTI* ABase);

// Whether the controller is in service (its publication answers it).
struct IEtatMiseEnServiceControleur : IInterface {
  QL_INTERFACE(IEtatMiseEnServiceControleur, IInterface, "{6A0C2D4E-91B7-4F3A-8C55-1E7B3D9A0F62}")
  virtual bool EstEnService() = 0;
};

class TServiceASImportUtilisateurs
    : public TImplemente<TServiceInvocableAvecSession, IServiceASImportUtilisateurs> {
  QL_CLASSE(TServiceASImportUtilisateurs, TServiceInvocableAvecSession)
public:
  TServiceASImportUtilisateurs(TListeProxiesServicesInvocables* AListeProxies,
                               IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                               IEtatMiseEnServiceControleur* AMiseEnService, IGestionNetBaseUtilisateurs* AGestionBase);

  // After the replacement a phone without a number keeps no dialling code.
  void ImporterUtilisateurs(const String& ANomFichier) override;
  void FusionnerUtilisateurs(const String& ANomFichier, bool AAvecPolitiquesSecurite) override;
  String FusionnerUtilisateursAvecRefus(const String& ANomFichier, bool AAvecPolitiquesSecurite) override;

protected:
  void DeclarerProxies() override;

private:
  // The right, then the controller out of service.
  void VerifierImportPossible();
  void EffacerIndicatifsSansNumero();

  TRef<IEtatMiseEnServiceControleur> FMiseEnService;
  TRef<IGestionNetBaseUtilisateurs> FGestionBase;
};

} // namespace Quorlin
