/*
 * Keeps this console either hosting or joined through a cycle of attempts on the deferred-work
 * queue. Heberger activates both endpoints or queues Rejoindre; a Rejoindre that raises leads to a
 * later Heberger. A lost link or endpoint, heard by the subscribers, comes back through Abandonner
 * or HebergementPerdu. A controller's call queues a task that rereads the list here, then
 * broadcasts so that the clients reread theirs. FFerme ends the cycle: once it is set,
 * GestionTraitementDiffere returns null and Programmer does nothing.
 */
#include "console/core/GestionSignalementServeursAdministrables.h"

#include "application/DeclarationsServicesControleur.h"
#include "application/TraitementDiffere.h"
#include "communication/AbonneInterlocuteurBase.h"
#include "communication/ConnecteurServiceCommunication.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "communication/InvocateurInterlocuteur.h"
#include "communication/TimeoutInterlocuteur.h"
#include "foundation/FinDePortee.h"
#include "foundation/RefJsonObject.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

#include <unistd.h>

namespace Quorlin {

namespace detail_signalement_serveurs {

// The kinds of process of the three endpoints, as both sides use them.
constexpr uint32_t KTypesClientsHote = 0x400;
constexpr int32_t KRolesHote = 0x400;
constexpr uint32_t KTypesClientsClient = 0x200;
constexpr int32_t KRolesClient = 0x800;
// The declaration service is offered to the controllers' kind of client.
constexpr uint32_t KTypesClientsDeclaration = TypeClientsAdministrationDistante;
// Same value as KTypesClientsClient, with which a joining console builds its invoker factory.
constexpr uint32_t KTypesClientsDiffusion = 0x200;
constexpr int32_t KAutorisationsSignalement = 0x100;
// The "first instance only" part decides who hosts: a console that finds the name taken fails to
// activate it and turns to Rejoindre.
constexpr uint32_t KModeServeur = 0x40080003;  // duplex, first instance only, overlapped
constexpr uint32_t KAccesClient = 0xC0000000;  // read and write

// A starting controller's call: answered at once, the rereading queued on
// the main loop.
class TServiceSignalerServeurAdministrable : public TImplemente<TServiceInvocable, IServiceSignalerServeurAdministrable> {
  QL_CLASSE(TServiceSignalerServeurAdministrable, TServiceInvocable)
public:
  TServiceSignalerServeurAdministrable(TListeProxiesServicesInvocables* AListeProxies,
                                       TGestionSignalementServeursAdministrables* ASignalement)
      : TImplemente(AListeProxies), FSignalement(ASignalement) {}
  void SignalerDemarrageServeur() override;

protected:
  void DeclarerProxies() override {
    TRef<TInfoServiceInvocableAuto> info(
        NouvelleInfoServiceInvocable<IServiceSignalerServeurAdministrable>(KAutorisationsSignalement));
    AjouterProxy(ProxyGenerique(info.Get(), KTypesClientsDeclaration, false).Get());
  }

private:
  TGestionSignalementServeursAdministrables* FSignalement;  // lives longer: it owns the endpoint
};

// Heberger declares this on the broadcast endpoint's invocation manager; DiffuserDemarrageServeur
// later fetches its invoker from that same manager.
class TImplNotifieurSignalementServeurAdministrable : public TDeclProxyNotification {
  QL_CLASSE(TImplNotifieurSignalementServeurAdministrable, TDeclProxyNotification)
public:
  using TDeclProxyNotification::TDeclProxyNotification;

protected:
  void DefinirProxies() override {
    TRef<TInfoServiceInvocableAuto> info(
        NouvelleInfoServiceInvocable<INotifieurSignalementServeurAdministrable>(KAutorisationsSignalement));
    DeclarerProxy(ProxyGenerique(info.Get(), KTypesClientsDiffusion, true).Get());
  }
};

// A host or join attempt, at idle time.  ANon-zero PasAvant holds it back.
class TTraitementDiffereGestionSignalementServeur : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereGestionSignalementServeur, TTraitementDiffere)
public:
  TTraitementDiffereGestionSignalementServeur(TGestionSignalementServeursAdministrables* ASignalement, bool AHeberger,
                                              int64_t APasAvant)
      : FSignalement(ASignalement), FHeberger(AHeberger), FPasAvant(APasAvant) {}
  // Termination is tested first, so a task that is due is still dropped at shutdown. With a
  // failure at tick 20000, FPasAvant is 25000: the task waits at 24999 and runs at 25000.
  TypeEtatTraitementDiffere GetEtat(bool ATerminaison) override {
    if (ATerminaison) return TypeEtatTraitementDiffere::etdAbandonner;
    if (FPasAvant != 0 && FSignalement->Horloge()() < FPasAvant) return TypeEtatTraitementDiffere::etdAttendre;
    return TypeEtatTraitementDiffere::etdExecuter;
  }
  bool Executer() override {
    // Must come before the attempt: Heberger queues the joining itself when it fails, and
    // Programmer would drop that request while the flag is still set.
    FSignalement->TentativeEnCours();
    // Only a failed joining is followed up here, since Heberger catches its own failures. The
    // follow-up is a new task, which is why this one returns true either way.
    try {
      if (FHeberger) FSignalement->Heberger();
      else FSignalement->Rejoindre();
    } catch (const Exception&) {
      // Neither host nor client: another attempt later.
      if (!FHeberger) FSignalement->Programmer(true, FSignalement->Horloge()() + DelaiNouvelHebergementMs);
    }
    return true;
  }

private:
  // Counted: the signalling object lives until the queue lets its tasks go.
  TRef<TGestionSignalementServeursAdministrables> FSignalement;
  bool FHeberger;
  // Earliest tick on the signalling object's own clock; 0 means no wait.
  int64_t FPasAvant;
};

// Rereads here before telling the clients. Both calls test FFerme, so a task still queued when
// Fermer runs has no effect.
class TTraitementDiffereSignalementDemarrageServeur : public TTraitementDiffere {
  QL_CLASSE(TTraitementDiffereSignalementDemarrageServeur, TTraitementDiffere)
public:
  explicit TTraitementDiffereSignalementDemarrageServeur(TGestionSignalementServeursAdministrables* ASignalement)
      : FSignalement(ASignalement) {}
  bool Executer() override {
    FSignalement->RelireServeursSignales();
    FSignalement->DiffuserDemarrageServeur();
    return true;
  }

private:
  TRef<TGestionSignalementServeursAdministrables> FSignalement;
};

void TServiceSignalerServeurAdministrable::SignalerDemarrageServeur() {
  // Once closed there is no queue and the call is dropped without an error. Ajouter gets true here
  // for the main loop, where Programmer passes false for idle time.
  if (IGestionTraitementDiffere* file = FSignalement->GestionTraitementDiffere()) {
    TRef<ITraitementDiffere> t(Nouveau<TTraitementDiffereSignalementDemarrageServeur>(FSignalement));
    file->Ajouter(t.Get(), true);
  }
}

// The watch over this console's link to the hosting console.
class TAbonneInterlocuteurRoleClient : public TAbonneInterlocuteurBase {
  QL_CLASSE(TAbonneInterlocuteurRoleClient, TAbonneInterlocuteurBase)
public:
  TAbonneInterlocuteurRoleClient(TGestionSignalementServeursAdministrables* ASignalement,
                                 TInterlocuteurServiceCommunication* AClient)
      : FSignalement(ASignalement), FClient(AClient) {}
  void SurConnexion(IInterlocuteur* AInterlocuteur) override {
    // The host's notifications reach the notifier subscribed to the
    // client's invocation manager.
    if (AInterlocuteur && AInterlocuteur->EstImage()) {
      // Remembering the peer marks the link as having come up; SurErreur and Perdu both decide on
      // it.
      FPair = AInterlocuteur;
      AInterlocuteur->ChargerProxies(FClient->GetGestionnaireInvocateursMultiplesCS());
    }
  }
  void SurDeconnexion(IInterlocuteur* AInterlocuteur) override {
    if (AInterlocuteur && AInterlocuteur->EstImage()) {
      // A failure to release the proxies must not keep Perdu from reporting the loss.
      try {
        AInterlocuteur->LibererProxies(FClient->GetGestionnaireInvocateursMultiplesCS());
      } catch (const Exception&) {
      }
    }
    Perdu();
  }
  void SurErreur(IInterlocuteur*, const String&, bool) override {
    // A connection that never came up.
    if (!FPair) Perdu();
  }
  // Called by FermerClient before it closes the link, so that a disconnection caused by our own
  // closing is not reported as a loss.
  void Detacher() { FSignalement = nullptr; }

private:
  // Told once, from the main loop: the watch goes with the link.
  void Perdu() {
    TGestionSignalementServeursAdministrables* signalement = FSignalement;
    // Cleared before anything is queued: an error followed by a disconnection reports one loss,
    // not two.
    FSignalement = nullptr;
    if (!signalement) return;
    if (IGestionTraitementDiffere* file = signalement->GestionTraitementDiffere()) {
      // The queued method holds a counted reference and a copy of the flag, because this watch may
      // be gone when it runs. Abandonner cannot be called directly from here: it closes the very
      // link that is calling this subscriber.
      TRef<TGestionSignalementServeursAdministrables> garde(signalement);
      const bool etabli = FPair != nullptr;
      file->AjouterMethode([garde, etabli] { garde->Abandonner(etabli); }, true);
    }
  }

  TGestionSignalementServeursAdministrables* FSignalement;  // owns the link this watches
  TInterlocuteurServiceCommunication* FClient;
  TRef<IInterlocuteur> FPair;
};

// The watch over a hosted endpoint: one that stops by itself (another
// console took the name first) ends the hosting.
class TAbonneInterlocuteurRoleHote : public TAbonneInterlocuteurBase {
  // One instance watches both endpoints, so whichever stops first makes the report and the other
  // finds FSignalement already null.
  QL_CLASSE(TAbonneInterlocuteurRoleHote, TAbonneInterlocuteurBase)
public:
  explicit TAbonneInterlocuteurRoleHote(TGestionSignalementServeursAdministrables* ASignalement)
      : FSignalement(ASignalement) {}
  void SurDesactivationConnecteur() override {
    TGestionSignalementServeursAdministrables* signalement = FSignalement;
    FSignalement = nullptr;
    if (!signalement) return;
    if (IGestionTraitementDiffere* file = signalement->GestionTraitementDiffere()) {
      // Deferred for the same reason as in the client's watch: HebergementPerdu closes the
      // endpoint that is making this call.
      TRef<TGestionSignalementServeursAdministrables> garde(signalement);
      file->AjouterMethode([garde] { garde->HebergementPerdu(); }, true);
    }
  }
  void Detacher() { FSignalement = nullptr; }

private:
  TGestionSignalementServeursAdministrables* FSignalement;  // owns the endpoint this watches
};

} // namespace detail_signalement_serveurs

using namespace detail_signalement_serveurs;

// For prefix P and effective user id 1000 the names are P\1000\Declaration and P\1000\Diffusion,
// so consoles meet only under the same effective user. The Quorlin:: qualifier is required: inside
// the class, the getters of the same name hide the namespace's constants.
TGestionSignalementServeursAdministrables::TGestionSignalementServeursAdministrables(
    std::function<void()> ARelireServeursSignales, IGestionTraitementDiffere* AGestionTraitementDiffere,
    const String& APrefixeTube, IAttente* AAttente, IRefJsonObject* AInfoProtection, TypeHorlogeTicks AHorloge)
    : FAttente(AAttente), FInfoProtection(AInfoProtection),
      FNomTubeDeclaration(APrefixeTube + u"\\" + IntToStr(int64_t(::geteuid())) + u"\\" +
                          Quorlin::NomTubeDeclaration),
      FNomTubeDiffusion(APrefixeTube + u"\\" + IntToStr(int64_t(::geteuid())) + u"\\" + Quorlin::NomTubeDiffusion),
      FGestionTraitementDiffere(AGestionTraitementDiffere), FRelireServeursSignales(std::move(ARelireServeursSignales)),
      FHorloge(AHorloge ? AHorloge : &TickCountMs) {}

// Queued tasks hold counted references, so this cannot run while one of them remains. An owner
// that wants the activity to stop at once has to call Fermer itself.
TGestionSignalementServeursAdministrables::~TGestionSignalementServeursAdministrables() { Fermer(); }

void TGestionSignalementServeursAdministrables::AfterConstruction() {
  TImplemente::AfterConstruction();
  // Queued after construction because the task takes a counted reference to this object.
  Programmer(true, 0);
}

IGestionTraitementDiffere* TGestionSignalementServeursAdministrables::GestionTraitementDiffere() const {
  return FFerme ? nullptr : FGestionTraitementDiffere.Get();
}

void TGestionSignalementServeursAdministrables::Programmer(bool AHeberger, int64_t APasAvant) {
  // One attempt at a time: a failure may be heard twice (raised, and told
  // by the link's watch).
  if (FFerme || !FGestionTraitementDiffere || FTentativeProgrammee) return;
  // The first request wins, with its kind and its delay: while a hosting waits out its 5000 ms, a
  // request to join at once is dropped.
  FTentativeProgrammee = true;
  TRef<ITraitementDiffere> t(Nouveau<TTraitementDiffereGestionSignalementServeur>(this, AHeberger, APasAvant));
  FGestionTraitementDiffere->Ajouter(t.Get(), false);
}

// Derived from the endpoints held, with no separate state to keep in step. Heberger stores the
// broadcast endpoint before activating it, so Hote can be returned while that activation is still
// running; FHebergementEnCours covers that interval.
TGestionSignalementServeursAdministrables::TypeEtat TGestionSignalementServeursAdministrables::Etat() const {
  if (FInterlocuteurDeclaration && FInterlocuteurDiffusion) return TypeEtat::Hote;
  if (FInterlocuteurClient) return TypeEtat::Client;
  return TypeEtat::Attente;
}

// A client only rereads. It passes nothing on, as the broadcast needs the hosted endpoint.
void TGestionSignalementServeursAdministrables::SignalerDemarrageServeur() { RelireServeursSignales(); }

void TGestionSignalementServeursAdministrables::RelireServeursSignales() {
  if (!FFerme && FRelireServeursSignales) FRelireServeursSignales();
}

// The endpoint is returned inactive so that Heberger can attach its service, proxies and
// subscriber before anyone can connect.
TRef<TInterlocuteurServiceCommunication> TGestionSignalementServeursAdministrables::ExtremiteHebergee(
    const String& ANom, IFabriqueInvocateursInterlocuteurs* AFabrique) {
  TRef<IConnecteurServiceCommunication> connecteur(Nouveau<TConnecteurServeurTubesNommes>(
      FAttente.Get(), ANom, AFabrique, OptionConnecteurServeurAdministre, KModeServeur, 0));
  return TRef<TInterlocuteurServiceCommunication>(Nouveau<TInterlocuteurServiceCommunication>(
      KRolesHote, connecteur.Get(), FInfoProtection.Get(), true, nullptr, nullptr));
}

TRef<IFabriqueInvocateursInterlocuteurs> TGestionSignalementServeursAdministrables::NouvelleFabriqueInvocateurs(
    uint32_t ATypesClients) {
  TRef<TTimeoutInterlocuteur> timeout(Nouveau<TTimeoutInterlocuteur>());
  // Each attempt replaces the watch kept by the one before. Heberger calls this once, so its two
  // endpoints share one factory and one time-out watch.
  FTimeout = TRef<IInterface>(static_cast<IGestionAttenteMaxInterlocuteur*>(timeout.Get()));
  return TRef<IFabriqueInvocateursInterlocuteurs>(
      Nouveau<TFabriqueInvocateursInterlocuteurs>(ATypesClients, FAttente.Get(), timeout.Get()));
}

void TGestionSignalementServeursAdministrables::Heberger() {
  // An attempt that finds the console already hosting or joined does nothing and is not counted.
  if (FFerme || Etat() != TypeEtat::Attente) return;
  ++FTentatives;
  // The activations below wait, and the watch's news may run meanwhile: a
  // failure here is this attempt's own.
  FHebergementEnCours = true;
  // Declared outside the try, so the flag is still set while the catch block closes the endpoints,
  // and is reset on every way out.
  TFinDePortee fin([this] { FHebergementEnCours = false; });
  try {
    TRef<IFabriqueInvocateursInterlocuteurs> fabrique = NouvelleFabriqueInvocateurs(KTypesClientsHote);

    // The declaration name is claimed first: a console that loses it stops before creating the
    // broadcast endpoint.
    FInterlocuteurDeclaration = ExtremiteHebergee(FNomTubeDeclaration, fabrique.Get());
    IConnecteurServiceCommunication* declaration = FInterlocuteurDeclaration->Connecteur();
    FServiceDeclaration = TRef<IInterface>(static_cast<IServiceSignalerServeurAdministrable*>(
        Nouveau<TServiceSignalerServeurAdministrable>(FInterlocuteurDeclaration->GetListeProxies(), this)));
    FAbonneHote = TRef<IAbonneInterlocuteur>(Nouveau<TAbonneInterlocuteurRoleHote>(this));
    // Subscribed before the activation, otherwise a refusal arriving just after it would go
    // unheard.
    FInterlocuteurDeclaration->GetAbonnes()->Abonner(FAbonneHote.Get(), false);
    declaration->Activer(true);
    // The name may be refused after the activation returned: the watch
    // then ends the hosting.
    if (!declaration->EstActif()) throw Exception(u"");

    FInterlocuteurDiffusion = ExtremiteHebergee(FNomTubeDiffusion, fabrique.Get());
    IConnecteurServiceCommunication* diffusion = FInterlocuteurDiffusion->Connecteur();
    TDeclProxyNotification::Declarer<TImplNotifieurSignalementServeurAdministrable>(
        FInterlocuteurDiffusion->GetGestionnaireInvocateursMultiplesCS(),
        CreerInvocateurNotificationInterlocuteur(FInterlocuteurDiffusion->CommeInterlocuteur(), KTypesClientsDiffusion)
            .Get());
    FInterlocuteurDiffusion->GetAbonnes()->Abonner(FAbonneHote.Get(), false);
    diffusion->Activer(true);
    // Joins the failures raised by Activer in the catch below. Failing at this point gives up the
    // declaration name too, since a host needs both endpoints.
    if (!diffusion->EstActif()) throw Exception(u"");
  } catch (const Exception&) {
    // Another console hosts: this one becomes its client.
    FermerHebergement();
    // Queued after the closing, which brings Etat back to Attente; Rejoindre returns without
    // trying in any other state.
    Programmer(false, 0);
  }
}

// Only the broadcast endpoint is joined. The watch and the notifier are subscribed before the
// activation, so the connection finds both in place.
void TGestionSignalementServeursAdministrables::Rejoindre() {
  if (FFerme || Etat() != TypeEtat::Attente) return;
  ++FTentatives;
  try {
    TRef<IFabriqueInvocateursInterlocuteurs> fabrique = NouvelleFabriqueInvocateurs(KTypesClientsClient);
    TRef<IConnecteurServiceCommunication> connecteur(Nouveau<TConnecteurClientTubeNomme>(
        FAttente.Get(), FNomTubeDiffusion, fabrique.Get(), OptionConnecteurServeurAdministre, KAccesClient, 0));
    FInterlocuteurClient = TRef<TInterlocuteurServiceCommunication>(Nouveau<TInterlocuteurServiceCommunication>(
        KRolesClient, connecteur.Get(), FInfoProtection.Get(), false, nullptr, nullptr));
    FAbonneClient = TRef<IAbonneInterlocuteur>(
        Nouveau<TAbonneInterlocuteurRoleClient>(this, FInterlocuteurClient.Get()));
    FInterlocuteurClient->GetAbonnes()->Abonner(FAbonneClient.Get(), false);
    FInterlocuteurClient->GetGestionnaireInvocateursMultiplesCS()
        ->GetInvocateur<INotifieurSignalementServeurAdministrable>()
        ->Abonner(this, false);
    connecteur->Activer(true);
  } catch (...) {
    // The half-built link goes whatever was raised, so that the next Heberger finds Etat at
    // Attente. The exception then goes on to the task, which queues that hosting.
    FermerClient();
    throw;
  }
}

// The link is closed before the request, because Heberger does nothing while FInterlocuteurClient
// is set. After Fermer, Programmer ignores the request.
void TGestionSignalementServeursAdministrables::Abandonner(bool AEtabli) {
  FermerClient();
  // The host went: another console takes over at once.  A link that never
  // came up followed a hosting that failed: the next attempt waits.
  Programmer(true, AEtabli ? 0 : FHorloge() + DelaiNouvelHebergementMs);
}

void TGestionSignalementServeursAdministrables::DiffuserDemarrageServeur() {
  // Also reached when this console no longer hosts by the time the queued task runs; there is then
  // nobody to tell.
  if (FFerme || !FInterlocuteurDiffusion) return;
  try {
    FInterlocuteurDiffusion->GetGestionnaireInvocateursMultiplesCS()
        ->GetInvocateur<INotifieurSignalementServeurAdministrable>()
        ->Invocateur()
        ->SignalerDemarrageServeur();
  } catch (const Exception&) {
    // A client that went meanwhile reads the list when it hosts.
  }
}

void TGestionSignalementServeursAdministrables::HebergementPerdu() {
  // During Heberger the loss is left to its own EstActif tests. The state is tested again because
  // this runs from the queue, possibly after the endpoints were closed.
  if (FFerme || FHebergementEnCours || Etat() != TypeEtat::Hote) return;
  FermerHebergement();
  Programmer(false, 0);
}

void TGestionSignalementServeursAdministrables::FermerHebergement() {
  // Detached first: closing an endpoint deactivates its connector, which would otherwise be taken
  // for a lost hosting.
  if (FAbonneHote) static_cast<TAbonneInterlocuteurRoleHote*>(FAbonneHote.Get())->Detacher();
  // Either endpoint may be null when Heberger failed halfway. A close that raises does not prevent
  // the other endpoint from being closed.
  for (TRef<TInterlocuteurServiceCommunication>* i : {&FInterlocuteurDeclaration, &FInterlocuteurDiffusion}) {
    if (!*i) continue;
    if (FAbonneHote) (*i)->GetAbonnes()->Desabonner(FAbonneHote.Get());
    try {
      (*i)->Fermer();
    } catch (const Exception&) {
    }
    *i = nullptr;
  }
  FAbonneHote = nullptr;
  // Released after the endpoint whose proxy list it was built on.
  FServiceDeclaration = nullptr;
}

// Stops the notifications, then silences the watch, then closes the link. Each step that may raise
// is caught separately so that the later ones still run.
void TGestionSignalementServeursAdministrables::FermerClient() {
  if (!FInterlocuteurClient) return;
  try {
    FInterlocuteurClient->GetGestionnaireInvocateursMultiplesCS()
        ->GetInvocateur<INotifieurSignalementServeurAdministrable>()
        ->Desabonner(this);
  } catch (const Exception&) {
  }
  if (FAbonneClient) {
    // The cast holds because only Rejoindre fills FAbonneClient, with this type.
    static_cast<TAbonneInterlocuteurRoleClient*>(FAbonneClient.Get())->Detacher();
    FInterlocuteurClient->GetAbonnes()->Desabonner(FAbonneClient.Get());
  }
  FAbonneClient = nullptr;
  try {
    FInterlocuteurClient->Fermer();
  } catch (const Exception&) {
  }
  FInterlocuteurClient = nullptr;
}

void TGestionSignalementServeursAdministrables::Fermer() {
  // Set before the closings so that nothing they trigger can queue a new attempt. A second call,
  // such as the destructor's, finds the endpoints already null.
  FFerme = true;
  FermerHebergement();
  FermerClient();
  FRelireServeursSignales = nullptr;
}

} // namespace Quorlin
