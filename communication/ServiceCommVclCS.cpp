/*
 * Presents a client-server module as a communication service. The module's events pass through a
 * proxy that stacks them in FPile, and TraiterActions replays them to the subscribers on the
 * service's own turn. Starting and stopping act on the module directly; the service then aligns
 * its own activity with the module's state at the end of each turn.
 */
#include "communication/ServiceCommVclCS.h"

#include "communication/InterlocuteurServiceCommunication.h"
#include "serialisation/GestionnaireReponsesServicesInvocables.h"
#include "platform/reseau/ComposantsSockets.h"
#include "serialisation/InfoServiceInvocable.h"

namespace Quorlin {

TServiceCommVclCS::TServiceCommVclCS(ICommuniquantReseau* AModule, IAttente* AAttente)
    : TServiceCommunication(AAttente, AModule->GetActif(), true), FModule(AModule),
      // The sockets' events come on the main thread's idle-time turns: a
      // socket that gets ready wakes the wait that runs them.
      FReveilSockets(TComposantsSockets::AjouterReveil([AAttente] { AAttente->Reveiller(); })) {
  FModule->SetAbonne(CreerProxyAbonneCommunication(DelegueAvecPile()).Get());
}

TServiceCommVclCS::~TServiceCommVclCS() {
  // Nothing runs this service's turns any more: the module stops at once.
  try {
    FModule->SetActif(false);
  } catch (const std::exception&) {
  }
  FModule->SetAbonne(nullptr);
  // The registered callback uses the wait object, so it is withdrawn before the service's members
  // go.
  TComposantsSockets::RetirerReveil(FReveilSockets);
}

void TServiceCommVclCS::Demarrer() {
  // The base raises when the application is stopping, and the module is then left untouched.
  TServiceCommunication::Demarrer();
  FModule->SetActif(true);
  // A client that could not even start connecting tells nothing: the wait
  // for the activation would never end.
  if (!FModule->GetActif()) throw Exception(Res(RS_EchecOuvertureCanal));
}

// The forced and the gentle stop are the same here: the module is simply switched off, and the
// next turn notices it.
void TServiceCommVclCS::DemanderArret(bool) { FModule->SetActif(false); }

void TServiceCommVclCS::EnvoyerDonnees(uint64_t ACanal, TBytes& ADonnees, int32_t AIdEchange) {
  FModule->EnvoyerDonnees(ACanal, ADonnees, AIdEchange);
}

void TServiceCommVclCS::FermerCanal(uint64_t ACanal, const String& ARaison, TypeGraviteErreurCommunication AGravite) {
  FModule->FermerCanal(ACanal, ARaison, AGravite);
}

void TServiceCommVclCS::TraiterActions() {
  TObjetEmpilable* action;
  while (FPile.TryDepiler(action)) {
    // Owns the action during its execution, so it is freed even when a subscriber raises.
    std::unique_ptr<TObjetEmpilable> libere(action);
    static_cast<TActionAbonneCommunication*>(action)->Executer(DelegueAbonne());
  }
  // Compared only once the stack is drained: events already received, such as channel closings,
  // reach the subscribers before the deactivation does.
  const bool moduleActif = FModule->GetActif();
  if (moduleActif && !EstActif()) TraiterEvenementActivation();
  else if (!moduleActif && EstActif()) TerminerDesactivation();
}

TRef<IServiceCommunication> CreerServiceCommVclCS(ICommuniquantReseau* AModule, IAttente* AAttente) {
  return TRef<IServiceCommunication>(Nouveau<TServiceCommVclCS>(AModule, AAttente));
}

TConnecteurVclCS::TConnecteurVclCS(ICommuniquantReseau* AModule, IAttente* AAttente,
                                   IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs)
    : TImplemente(AFabriqueInvocateurs, VersionEnveloppeProgrammes), FModule(AModule) {
  DefinirService(CreerServiceCommVclCS(AModule, AAttente).Get());
}

namespace {

// Turns a missing interface into an exception, so the two callers below can use the result without
// testing it.
template <class I> TRef<I> InterfaceDuModule(ICommuniquantReseau* AModule) {
  TRef<I> r = Supports<I>(AModule);
  if (!r) throw EIntfCastError(Res(RS_InfoService_InterfaceNonSupportee));
  return r;
}

} // namespace

bool TConnecteurVclCS::VerifierDonneesNonLues() {
  return InterfaceDuModule<IAvecPatchDonneesRecuesNonLues>(FModule.Get())->VerifierDonneesNonLues();
}

void TConnecteurVclCS::GererIdentSurReconnexion() {
  InterfaceDuModule<IGestionIdentSurReconnexion>(FModule.Get())->GererIdentSurReconnexion();
}

} // namespace Quorlin
