/*
 * Carries channel events from the thread that produces them to the subscribers, on the turns of
 * the service. A proxy copies each event into an action and stacks it; Executer later unstacks the
 * actions and replays them through a delegate, which relays to the subscribers.
 * TServiceCommunication holds the activity state, the deferred requests and the blocking start and
 * stop; TServiceCommPointDAttache adds a communication thread and two stacks, one filled under
 * FSectionCritique and one emptied without it. Deactivation is announced last, after the thread is
 * joined. Two wait conditions let the callers sleep until the state has changed.
 */
#include "communication/ServiceCommunication.h"

#include "communication/ThreadCommunication.h"
#include "foundation/Temps.h"
#include "foundation/TourEmpruntable.h"
#include "foundation/FinDePortee.h"

namespace Quorlin {

namespace {

// One action per event; each replays its event with the values it copied.

class TActionTraiterActivation : public TActionAbonneCommunication {
  QL_CLASSE(TActionTraiterActivation, TActionAbonneCommunication)
public:
  void Executer(IAbonneCommunication* AAbonne) override { AAbonne->TraiterActivation(); }
};

class TActionTraiterDesactivation : public TActionAbonneCommunication {
  QL_CLASSE(TActionTraiterDesactivation, TActionAbonneCommunication)
public:
  void Executer(IAbonneCommunication* AAbonne) override { AAbonne->TraiterDesactivation(); }
};

class TActionTraiterOuvertureCanal : public TActionAbonneCommunication {
  QL_CLASSE(TActionTraiterOuvertureCanal, TActionAbonneCommunication)
public:
  // The name is copied: the caller's reference need not last until the turn that replays the
  // event.
  TActionTraiterOuvertureCanal(uint64_t ACanal, const String& ANomCanal) : FCanal(ACanal), FNomCanal(ANomCanal) {}
  void Executer(IAbonneCommunication* AAbonne) override { AAbonne->TraiterOuvertureCanal(FCanal, FNomCanal); }

private:
  uint64_t FCanal;
  String FNomCanal;
};

class TActionTraiterFermetureCanal : public TActionAbonneCommunication {
  QL_CLASSE(TActionTraiterFermetureCanal, TActionAbonneCommunication)
public:
  explicit TActionTraiterFermetureCanal(uint64_t ACanal) : FCanal(ACanal) {}
  void Executer(IAbonneCommunication* AAbonne) override { AAbonne->TraiterFermetureCanal(FCanal); }

private:
  uint64_t FCanal;
};

class TActionTraiterEnvoiDonnees : public TActionAbonneCommunication {
  QL_CLASSE(TActionTraiterEnvoiDonnees, TActionAbonneCommunication)
public:
  TActionTraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) : FCanal(ACanal), FIdEchange(AIdEchange) {}
  void Executer(IAbonneCommunication* AAbonne) override { AAbonne->TraiterEnvoiDonnees(FCanal, FIdEchange); }

private:
  uint64_t FCanal;
  int32_t FIdEchange;
};

class TActionTraiterReceptionDonnees : public TActionAbonneCommunication {
  QL_CLASSE(TActionTraiterReceptionDonnees, TActionAbonneCommunication)
public:
  TActionTraiterReceptionDonnees(uint64_t ACanal, TBytes ADonnees) : FCanal(ACanal), FDonnees(std::move(ADonnees)) {}
  // Subscribers receive the action's own buffer by reference and may take its content, as the
  // action is destroyed after this call.
  void Executer(IAbonneCommunication* AAbonne) override { AAbonne->TraiterReceptionDonnees(FCanal, FDonnees); }

private:
  uint64_t FCanal;
  TBytes FDonnees;
};

class TActionTraiterErreur : public TActionAbonneCommunication {
  QL_CLASSE(TActionTraiterErreur, TActionAbonneCommunication)
public:
  TActionTraiterErreur(uint64_t ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite)
      : FCanal(ACanal), FMessage(AMessage), FGravite(AGravite) {}
  void Executer(IAbonneCommunication* AAbonne) override { AAbonne->TraiterErreur(FCanal, FMessage, FGravite); }

private:
  uint64_t FCanal;
  String FMessage;
  TypeGraviteErreurCommunication FGravite;
};

class TActionTraiterTrace : public TActionAbonneCommunication {
  QL_CLASSE(TActionTraiterTrace, TActionAbonneCommunication)
public:
  explicit TActionTraiterTrace(const String& ATrace) : FTrace(ATrace) {}
  void Executer(IAbonneCommunication* AAbonne) override { AAbonne->TraiterTrace(FTrace); }

private:
  String FTrace;
};

class TProxyAbonneCommunication : public TImplemente<TObjetInterfacable, IAbonneCommunication> {
  QL_CLASSE(TProxyAbonneCommunication, TObjetInterfacable)
public:
  // The proxy only creates and stacks actions, so whoever raises an event never runs subscriber
  // code from here.
  explicit TProxyAbonneCommunication(IAvecPileActionsAbonneCommunication* AAvecPile) : FAvecPile(AAvecPile) {}

  void TraiterActivation() override { FAvecPile->EmpilerAction(Nouveau<TActionTraiterActivation>()); }
  void TraiterDesactivation() override { FAvecPile->EmpilerAction(Nouveau<TActionTraiterDesactivation>()); }
  void TraiterOuvertureCanal(uint64_t ACanal, const String& ANomCanal) override {
    FAvecPile->EmpilerAction(Nouveau<TActionTraiterOuvertureCanal>(ACanal, ANomCanal));
  }
  void TraiterFermetureCanal(uint64_t ACanal) override {
    FAvecPile->EmpilerAction(Nouveau<TActionTraiterFermetureCanal>(ACanal));
  }
  void TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) override {
    FAvecPile->EmpilerAction(Nouveau<TActionTraiterEnvoiDonnees>(ACanal, AIdEchange));
  }
  void TraiterReceptionDonnees(uint64_t ACanal, TBytes& ADonnees) override {
    // The bytes are moved, not copied, into the action. The clear leaves the caller an empty
    // buffer whatever the move left there.
    TBytes donnees = std::move(ADonnees);
    ADonnees.clear();
    FAvecPile->EmpilerAction(Nouveau<TActionTraiterReceptionDonnees>(ACanal, std::move(donnees)));
  }
  void TraiterErreur(uint64_t ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) override {
    FAvecPile->EmpilerAction(Nouveau<TActionTraiterErreur>(ACanal, AMessage, AGravite));
  }
  void TraiterTrace(const String& ATrace) override { FAvecPile->EmpilerAction(Nouveau<TActionTraiterTrace>(ATrace)); }

private:
  TRef<IAvecPileActionsAbonneCommunication> FAvecPile;
};

// Relays the replayed events: activation to the service, the end of the
// thread is the service's own business (it relays the deactivation once the
// thread is joined), every other event to the subscribers.
class TDelegueAbonneCommunication : public TImplemente<TObjetInterfacable, IAbonneCommunication> {
  QL_CLASSE(TDelegueAbonneCommunication, TObjetInterfacable)
public:
  explicit TDelegueAbonneCommunication(TServiceCommunication* AService) : FService(AService) {}

  void TraiterActivation() override { FService->TraiterEvenementActivation(); }
  // The proxy stacks this event too, but relaying it would announce the end before the join, and
  // TerminerDesactivation would then announce it again.
  void TraiterDesactivation() override {}
  void TraiterOuvertureCanal(uint64_t ACanal, const String& ANomCanal) override {
    // Without subscribers Relais gives null and the event is dropped.
    if (auto r = FService->Relais()) r->TraiterOuvertureCanal(ACanal, ANomCanal);
  }
  void TraiterFermetureCanal(uint64_t ACanal) override {
    if (auto r = FService->Relais()) r->TraiterFermetureCanal(ACanal);
  }
  void TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) override { FService->RelayerEnvoi(ACanal, AIdEchange); }
  void TraiterReceptionDonnees(uint64_t ACanal, TBytes& ADonnees) override {
    FService->RelayerReception(ACanal, ADonnees);
  }
  void TraiterErreur(uint64_t ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) override {
    if (auto r = FService->Relais()) r->TraiterErreur(ACanal, AMessage, AGravite);
  }
  void TraiterTrace(const String& ATrace) override {
    if (auto r = FService->Relais()) r->TraiterTrace(ATrace);
  }

private:
  // The service holds this delegate, so a counted reference back would keep both alive for good.
  TServiceCommunication* FService;  // uncounted
};

} // namespace

class TDelegueAvecPileActionsService : public TImplemente<TObjetInterfacable, IAvecPileActionsAbonneCommunication> {
  QL_CLASSE(TDelegueAvecPileActionsService, TObjetInterfacable)
public:
  explicit TDelegueAvecPileActionsService(TServiceCommunication* AService) : FService(AService) {}
  // Goes to the stack of the concrete service, which decides on locking and waking.
  void EmpilerAction(TObjetEmpilable* AAction) override { FService->EmpilerAction(AAction); }

private:
  TServiceCommunication* FService;  // uncounted
};

TRef<IAbonneCommunication> CreerProxyAbonneCommunication(IAvecPileActionsAbonneCommunication* AAvecPile) {
  return TRef<IAbonneCommunication>(Nouveau<TProxyAbonneCommunication>(AAvecPile));
}

// ---------------------------------------------------------------------------
// TServiceCommunication

TServiceCommunication::TServiceCommunication(IAttente* AAttente, bool AActif, bool AReveilSurInactivite)
    : FAttente(AAttente), FActif(AActif), FReveilSurInactivite(AReveilSurInactivite),
      FDelegueAbonne(Nouveau<TDelegueAbonneCommunication>(this)),
      FDelegueAvecPile(Nouveau<TDelegueAvecPileActionsService>(this)) {}

TServiceCommunication::~TServiceCommunication() = default;

TRef<IAbonneCommunication> TServiceCommunication::Relais() {
  return FAbonnes ? FAbonnes->Invocateur() : nullptr;
}

// The cast is done once here, since Relayer needs its result for each message. FVueAbonnes is null
// when the invoker is null or of another type, and Relayer then falls back on Relais.
void TServiceCommunication::SetAbonnes(IInvocateurMultiple<IAbonneCommunication>* AInvocateur) {
  FAbonnes = AInvocateur;
  FVueAbonnes = dynamic_cast<TVueInvocateurMultiple<IAbonneCommunication>*>(AInvocateur);
}

template <class F> void TServiceCommunication::Relayer(F& AAppel) {
  if (!FVueAbonnes) {
    if (auto r = Relais()) AAppel(r.Get());
    return;
  }
  // A subscriber may replace the list through SetAbonnes during the broadcast; this reference
  // keeps the list being walked alive until the end.
  TRef<IInvocateurMultiple<IAbonneCommunication>> garde(FAbonnes);
  FVueAbonnes->Multidiffuser(AAppel);
}

void TServiceCommunication::RelayerReception(uint64_t ACanal, TBytes& ADonnees) {
  // The same buffer is passed to each subscriber in turn, so what one of them takes from it is
  // gone for the next.
  auto appel = [&](IAbonneCommunication* AAbonne) { AAbonne->TraiterReceptionDonnees(ACanal, ADonnees); };
  Relayer(appel);
}

void TServiceCommunication::RelayerEnvoi(uint64_t ACanal, int32_t AIdEchange) {
  auto appel = [&](IAbonneCommunication* AAbonne) { AAbonne->TraiterEnvoiDonnees(ACanal, AIdEchange); };
  Relayer(appel);
}

void TServiceCommunication::TraiterEvenementActivation() {
  // Set before the relay, so that a subscriber that looks at the service already finds it active.
  FActif = true;
  if (auto r = Relais()) r->TraiterActivation();
  if (FReveilSurInactivite) FAttente->ActiverReveilSurInactiviteLongue();
}

// Changes the state and blocks until the change is heard. One object plays two roles: as a
// subscriber it hears the events, as a condition it tells the wait when to end.
void TServiceCommunication::Activer(bool AActiver) {
  if (AActiver == FActif) return;
  // The waits below run other work, and what it hears may make the
  // connector let this service go: it lives until they are over.
  TRef<IServiceCommunication> garde(this);
  auto* objet = Nouveau<TConditionAttenteActivationServiceCommunication>(AActiver);
  TRef<IConditionAttenteActivationServiceCommunication> condition(objet);
  TRef<IAbonneCommunication> abonne(objet);
  TRef<IInvocateurMultiple<IAbonneCommunication>> abonnes = FAbonnes;
  // Subscribed before the start or stop is asked for, so that an event replayed early is not
  // missed.
  if (abonnes) abonnes->Abonner(abonne.Get(), false);
  // Unsubscribes on each way out, exceptions included. It works on the local abonnes, so the right
  // list is left even if FAbonnes changed during the wait.
  TFinDePortee desabonnement([a = abonnes.Get(), b = abonne.Get()] {
    if (a) a->Desabonner(b);
  });

  if (AActiver) {
    Demarrer();
    FAttente->Attendre(condition.Get(), 0);
    // The wait ends on failure as well as on success; the messages gathered meanwhile are raised
    // here.
    condition->VerifierEchec();
  } else {
    // Pending writes are let through first.
    DemanderArret(false);
    condition->DefinirDelaiMax(3000);
    FAttente->Attendre(condition.Get(), 3000);
    // Still active after the three seconds: the second request forces the closing and this time no
    // deadline is set.
    if (FActif) {
      DemanderArret(true);
      // Also rearms the condition. The first time-out left it fulfilled, and without this the
      // second wait would return at once.
      condition->DefinirDelaiMax(0);
      FAttente->Attendre(condition.Get(), 0);
    }
  }
}

void TServiceCommunication::SetActif(bool AActif) {
  TRef<IServiceCommunication> garde(this);
  Activer(AActif);
  // The deactivation can be heard while work is still pending, for instance when it comes from
  // within a turn; the caller gets control back only once that is settled.
  if (!AActif && AvecTraitementsEnAttente()) {
    TRef<IConditionFinDAttente> condition(Nouveau<TConditionAttenteArretServiceCommunication>(this));
    FAttente->Attendre(condition.Get(), 0);
  }
}

void TServiceCommunication::Demarrer() {
  if (TServicesApplication::GetArretEnCours(TypeDeclenchementServiceQuorlin::dsiIdle))
    throw Exception(Res(RS_ArretApplication));
}

void TServiceCommunication::DemanderExecutionDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) {
  // Index 0 is served before the actions of a turn and index 1 after them, as Executer shows.
  FDemandesDifferees[static_cast<size_t>(AOption)] = true;
}

int32_t TServiceCommunication::NouvelIdEchange() {
  // After INT32_MAX the numbering restarts at 1, not 0: an exchange of 0 means a send whose end is
  // not reported. Wrapping here also avoids a signed overflow.
  if (FIdEchange == INT32_MAX) FIdEchange = 0;
  return ++FIdEchange;
}

void TServiceCommunication::ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) {
  // Lowered before the call, so that a request made again during the execution survives for a
  // later pass.
  FDemandesDifferees[static_cast<size_t>(AOption)] = false;
  if (FAbonnesDemandesDifferees) FAbonnesDemandesDifferees->Invocateur()->ExecuterDemandesDifferees(AOption);
}

// One turn of the service; true when nothing is left to do. A request of the second kind made by
// an action is served in the same turn, while one of the first kind waits for the next turn and
// makes this one return false.
bool TServiceCommunication::Executer() {
  if (FPileInvocations) FPileInvocations->Traiter();
  if (FDemandesDifferees[0]) ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService::oedExecuterAvantTraitements);
  TraiterActions();
  if (FDemandesDifferees[1]) ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService::oedExecuterApresTraitements);
  if (FReveilSurInactivite && FAbonnesDemandesDifferees) FAbonnesDemandesDifferees->Invocateur()->VerifierInactivite();
  return !AvecTraitementsEnAttente();
}

void TServiceCommunication::TerminerDesactivation() {
  if (FActif) {
    if (FReveilSurInactivite) FAttente->DesactiverReveilSurInactiviteLongue();
    FActif = false;
  }
  // Relayed even if the service never became active: this is how a start that failed ends the wait
  // in Activer.
  if (auto r = Relais()) r->TraiterDesactivation();
}

bool TServiceCommunication::AvecTraitementsEnAttente() { return FDemandesDifferees[0] || FDemandesDifferees[1]; }

// ---------------------------------------------------------------------------
// TServiceCommPointDAttache

TServiceCommPointDAttache::TServiceCommPointDAttache(IPointDAttacheCanauxCommunication* APointDAttache,
                                                     IAttente* AAttente, bool AEncapsulerMessagesEnModeFlux)
    : TServiceCommunication(AAttente, false, APointDAttache->AvecReveilSurInactivite()),
      FPointDAttache(APointDAttache), FEncapsulerMessagesEnModeFlux(AEncapsulerMessagesEnModeFlux),
      FReveilThread(AAttente) {}

TServiceCommPointDAttache::~TServiceCommPointDAttache() {
  // Nothing runs the turns of a service that is going away: a forced stop
  // and the end of the thread are all that is left to wait for.
  if (FThread) {
    // The wait must let go of the turn before the thread object that owns it is destroyed.
    RetirerTour(FThread.get());
    try {
      FThread->ProxySequenceur()->DemanderArret(true);
      FThread->WaitFor();
      FThread.reset();
    } catch (const std::exception&) {
    }
  }
}

void TServiceCommPointDAttache::Demarrer() {
  TServiceCommunication::Demarrer();
  // A thread that is still there, even one that is stopping, is not doubled.
  if (FThread) return;
  FThread = std::make_unique<TThreadCommunication>(FReveilThread.Get(), FPointDAttache.Get(),
                                                   CreerProxyAbonneCommunication(DelegueAvecPile()).Get(),
                                                   FEncapsulerMessagesEnModeFlux);
  FThread->Start();
  // The wait of this service's thread may run the loop while it sleeps.
  if (TRef<IAttenteAvecTours> attente = Supports<IAttenteAvecTours>(Attente()))
    attente->AjouterTour(FThread->Tour());
}

void TServiceCommPointDAttache::RetirerTour(TThreadCommunication* AThread) {
  if (TRef<IAttenteAvecTours> attente = Supports<IAttenteAvecTours>(Attente())) attente->RetirerTour(AThread->Tour());
}

void TServiceCommPointDAttache::DemanderArret(bool AForcerFermeture) {
  if (FThread) FThread->ProxySequenceur()->DemanderArret(AForcerFermeture);
}

void TServiceCommPointDAttache::EnvoyerDonnees(uint64_t ACanal, TBytes& ADonnees, int32_t AIdEchange) {
  // The buffer is taken in all cases, so the caller finds it empty even when there is no thread
  // and the data is dropped.
  TBytes donnees = std::move(ADonnees);
  ADonnees.clear();
  if (!FThread) return;
  if (AIdEchange == 0) {
    FThread->EnvoyerDonnees(ACanal, std::move(donnees), 0);
    return;
  }
  // A send that went out at once is reported from here; under the lock of
  // the events, so that it comes before anything its message brings back.
  bool etaitVide;
  {
    // Held across the send itself. The thread needs the same lock to stack an answer, so the
    // answer can only land behind the send event.
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    // False means that the send is not finished yet, or did not go out: no event is stacked from
    // here.
    if (!FThread->EnvoyerDonnees(ACanal, std::move(donnees), AIdEchange)) return;
    etaitVide = EmpilerSousVerrou(Nouveau<TActionTraiterEnvoiDonnees>(ACanal, AIdEchange));
  }
  // Woken outside the lock, so that the awakened thread does not run straight into it.
  if (etaitVide) FReveilThread->Reveiller();
}

void TServiceCommPointDAttache::FermerCanal(uint64_t ACanal, const String& ARaison,
                                           TypeGraviteErreurCommunication AGravite) {
  if (FThread) FThread->ProxySequenceur()->DemanderFermetureCanal(ACanal, ARaison, AGravite);
}

// The caller holds FSectionCritique. The result tells whether the stack was empty: only then is a
// wake needed, since an earlier action already asked for one.
bool TServiceCommPointDAttache::EmpilerSousVerrou(TObjetEmpilable* AAction) {
  const bool etaitVide = FPileExterne.EstVide();
  FPileExterne.Empiler(AAction);
  // Written after the push and paired with the acquire load in TraiterActions, so a reader that
  // sees false also finds an action to transfer.
  FAucuneActionDepuisTransfert.store(false, std::memory_order_release);
  return etaitVide;
}

void TServiceCommPointDAttache::EmpilerAction(TObjetEmpilable* AAction) {
  bool etaitVide;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    etaitVide = EmpilerSousVerrou(AAction);
  }
  if (etaitVide) FReveilThread->Reveiller();
}

void TServiceCommPointDAttache::TraiterActions() {
  // Nothing came since the last transfer: no lock to take.  An action being
  // pushed now wakes the next turn.
  if (!FAucuneActionDepuisTransfert.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    // The whole content moves in one go under the lock; the actions then run without it, so they
    // may send data or stack events themselves.
    FPileInterne.TransfererDepuis(FPileExterne);
    FAucuneActionDepuisTransfert.store(true, std::memory_order_release);
  }
  TObjetEmpilable* action;
  // The remaining actions stay in FPileInterne if one of them raises, and the next turn resumes
  // with them.
  while (FPileInterne.TryDepiler(action)) {
    std::unique_ptr<TObjetEmpilable> libere(action);
    static_cast<TActionAbonneCommunication*>(action)->Executer(DelegueAbonne());
  }
  // The thread may have stacked its last events after the transfer above and then finished. The
  // flag is therefore read again under the lock: if something came, the deactivation waits for the
  // turn that delivers it.
  if (FThread && FThread->FiniSignale()) {
    bool aucuneAction;
    {
      std::lock_guard<std::mutex> verrou(FSectionCritique);
      aucuneAction = FAucuneActionDepuisTransfert;
    }
    if (aucuneAction) TerminerDesactivation();
  }
}

bool TServiceCommPointDAttache::AvecTraitementsEnAttente() {
  if (TServiceCommunication::AvecTraitementsEnAttente() || !FPileInterne.EstVide()) return true;
  // A finished thread still has to be joined.
  if (FThread && FThread->FiniSignale()) return true;
  // False in the flag means that actions wait in FPileExterne, which can be known without taking
  // the lock.
  return !FAucuneActionDepuisTransfert.load(std::memory_order_acquire);
}

void TServiceCommPointDAttache::TerminerDesactivation() {
  // FThread is emptied first, so that calls made by the subscribers below find no thread and
  // cannot join it a second time.
  if (std::unique_ptr<TThreadCommunication> thread = std::move(FThread)) {
    RetirerTour(thread.get());
    thread->WaitFor();
    // Read after the join, when the thread can no longer change it. It is rethrown only to reach
    // its message, then reported with CANAL_INVALIDE as an error of no particular channel.
    std::exception_ptr exception = thread->GetExceptionNonGeree(true, false);
    try {
      if (exception) std::rethrow_exception(exception);
    } catch (const std::exception& e) {
      if (auto r = Relais())
        r->TraiterErreur(CANAL_INVALIDE, MessageException(e), TypeGraviteErreurCommunication::gecPonctuelle);
    }
    try {
      thread.reset();
    } catch (const std::exception& e) {
      if (auto r = Relais())
        r->TraiterErreur(CANAL_INVALIDE, MessageException(e), TypeGraviteErreurCommunication::gecPonctuelle);
    }
  }
  // Comes last, so that the subscribers hear the errors of the thread before the deactivation.
  TServiceCommunication::TerminerDesactivation();
}

TRef<IServiceCommunication> CreerServiceCommPointDAttache(IPointDAttacheCanauxCommunication* APointDAttache,
                                                          IAttente* AAttente, bool AEncapsulerMessagesEnModeFlux) {
  return TRef<IServiceCommunication>(
      Nouveau<TServiceCommPointDAttache>(APointDAttache, AAttente, AEncapsulerMessagesEnModeFlux));
}

// ---------------------------------------------------------------------------
// Wait conditions

void TConditionAttenteActivationServiceCommunication::AjouterEchec(const String& AMessage) {
  // Messages accumulate one per line: "A" then "B" gives "A", a line break, "B".
  if (!FMessage.empty()) FMessage += u"\r\n";
  FMessage += AMessage;
  FEchec = true;
}

bool TConditionAttenteActivationServiceCommunication::EstRemplie(bool AArretApplication, bool) {
  // Once fulfilled, the condition stays so until DefinirDelaiMax rearms it; neither the clock nor
  // the application's stop is looked at again.
  if (!FRemplie) {
    if (AArretApplication) {
      // The application's stop is a failure only for a start; for a stop it merely ends the wait.
      if (FAttenteActivation) AjouterEchec(Res(RS_ArretApplication));
      // Ends the wait without any event, since the turns that would bring one may not run any
      // more.
      FRemplie = true;
    } else if (TickCountMs() > FEcheance) {
      AjouterEchec(Res(RS_DelaiOuvertureDepasse));
      FRemplie = true;
    }
  }
  return FRemplie;
}

void TConditionAttenteActivationServiceCommunication::DefinirDelaiMax(int64_t ADelai) {
  FRemplie = false;
  // A delay of 0 means no deadline. With 3000 asked at tick 1000 the deadline is 4000, and the
  // test being strict, the time-out falls from tick 4001.
  FEcheance = ADelai == 0 ? INT64_MAX : TickCountMs() + ADelai;
}

void TConditionAttenteActivationServiceCommunication::VerifierEchec() {
  if (FEchec) throw Exception(FMessage);
}

void TConditionAttenteActivationServiceCommunication::TraiterActivation() {
  // A wait for the stop ignores a late activation and goes on.
  if (FAttenteActivation) FRemplie = true;
}

void TConditionAttenteActivationServiceCommunication::TraiterDesactivation() {
  // A deactivation during a start means that it failed. The general message is added only when no
  // error has given a more precise one.
  if (FAttenteActivation && !FEchec) AjouterEchec(Res(RS_EchecOuvertureCanal));
  FRemplie = true;
}

void TConditionAttenteActivationServiceCommunication::TraiterErreur(uint64_t, const String& AMessage,
                                                                    TypeGraviteErreurCommunication) {
  // Gathers the message without ending the wait, which goes on until an activation, a deactivation
  // or the deadline. VerifierEchec then raises even if the activation came after the error.
  if (FAttenteActivation) AjouterEchec(AMessage);
}

bool TConditionAttenteArretServiceCommunication::EstRemplie(bool AArretApplication, bool) {
  // The result is kept once true, so a later change of the service does not reopen the wait.
  if (!FRemplie) FRemplie = AArretApplication || !FService->GetActif() || FService->EstActif();
  return FRemplie;
}

} // namespace Quorlin
