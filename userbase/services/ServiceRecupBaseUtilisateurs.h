// How a peer that keeps its own copy of the user base (a data server, a
// secondary server, an administration console) fetches it: the whole
// in-memory base as bytes, after which the peer receives every command that
// changes the base; or the profiles file as it lies on disk.
#pragma once

#include "sessions/session/ServiceInvocableAvecSession.h"
#include "userbase/GestionBaseUtilisateurs.h"

namespace Quorlin {

struct IFabriqueInvocateursInterlocuteurs;

// Called on the peer once the base's bytes are made.
struct ICallbackFinFabricationFlux : IInterface {
  QL_INTERFACE(ICallbackFinFabricationFlux, IInterface, "{39E23D1A-CB80-4114-A944-4D86A67AE2D3}")
  virtual void SurFinTraitementServeur() = 0;
};
QL_SERVICE_INVOCABLE(ICallbackFinFabricationFlux, (SurFinTraitementServeur))

struct IServiceRecupBaseUtilisateurs : IInterface {
  QL_INTERFACE(IServiceRecupBaseUtilisateurs, IInterface, "{36EB0F29-70FF-42FF-953B-CBBAC0981170}")
  // The whole base; AIdCibleCommandesModification (the peer's image of the
  // base) then receives the commands of every later change.
  virtual TBytes RecupererBaseUtilisateurs(const TGUID& AIdCibleCommandesModification,
                                           ICallbackFinFabricationFlux* ACallbackFinFabricationFlux) = 0;
  // The open profiles file's bytes and its name without folder; empty when
  // no file is open.
  virtual TBytes RecupererFichierProfils(String& ANomFichier) = 0;
};
QL_SERVICE_INVOCABLE(IServiceRecupBaseUtilisateurs,
                     (RecupererBaseUtilisateurs, AIdCibleCommandesModification, ACallbackFinFabricationFlux),
                     (RecupererFichierProfils, ANomFichier))

class TServiceRecupBaseUtilisateurs : public TImplemente<TServiceInvocableAvecSession, IServiceRecupBaseUtilisateurs> {
  QL_CLASSE(TServiceRecupBaseUtilisateurs, TServiceInvocableAvecSession)
public:
  TServiceRecupBaseUtilisateurs(TListeProxiesServicesInvocables* AListeProxies,
                                IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                IGestionNetBaseUtilisateurs* AGestion, IFabriqueInvocateursInterlocuteurs* AFabrique);

  // Both need the rich-client session of a data server, a secondary server
  // or an administration console ("Droits insuffisants" otherwise): the
  // base holds every account's credentials.
  TBytes RecupererBaseUtilisateurs(const TGUID& AIdCibleCommandesModification,
                                   ICallbackFinFabricationFlux* ACallbackFinFabricationFlux) override;
  TBytes RecupererFichierProfils(String& ANomFichier) override;

protected:
  void DeclarerProxies() override;

private:
  TRef<IGestionNetBaseUtilisateurs> FGestion;
  TRef<IFabriqueInvocateursInterlocuteurs> FFabrique;
};

} // namespace Quorlin
