#include "communication/ThreadCommunication.h"
#include "foundation/FinDePortee.h"

#include <chrono>
#include <utility>

namespace Quorlin {

namespace {

// How long a worker that left its loop waits for the loop to be taken again
// before it runs it anew (the thread that took it may have gone to sleep
// elsewhere, or be busy): what comes on its channels is taken within this.
constexpr auto DelaiTourLaisseCommunication = std::chrono::milliseconds(20);

class TDelegueAvecPileActions : public TImplemente<TObjetInterfacable, IAvecPileActionsSequenceurCommunication> {
  QL_CLASSE(TDelegueAvecPileActions, TObjetInterfacable)
public:
  explicit TDelegueAvecPileActions(TThreadCommunication* AThread) : FThread(AThread) {}
  void EmpilerAction(TObjetEmpilable* AAction) override { FThread->EmpilerAction(AAction); }

private:
  TThreadCommunication* FThread;
};

} // namespace

// Loop hand-off

int TTourCommunication::Emprunter() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  switch (FEtat) {
    case EtatTourCommunication::Laisse:
      FEtat = EtatTourCommunication::Emprunte;
      ++FGeneration;
      return FThread->FSequenceur->PortTerminaison().Descripteur();
    case EtatTourCommunication::Propre:
      if (!FDemandeLaisser) {
        FDemandeLaisser = true;
        // The worker may be asleep on the port: its commands wake it.
        FThread->FSequenceur->SignalerCommandes();
      }
      return -1;
    default:
      return -1;
  }
}

bool TTourCommunication::Dormir(int ASignal, int64_t ABorneMs) {
  try {
    const bool signal = FThread->FSequenceur->PortTerminaison().AttendreAvecSignal(ASignal, ABorneMs);
    FDejaVu = true;
    return signal;
  } catch (...) {
    // Raised where the worker takes the loop back, as a failed turn is.
    FExceptionSommeil = std::current_exception();
    return true;
  }
}

void TTourCommunication::Rendre(bool APret) {
  TSequenceurCommunication& sequenceur = *FThread->FSequenceur;
  std::exception_ptr exception = std::exchange(FExceptionSommeil, nullptr);
  const bool dejaVu = std::exchange(FDejaVu, false);
  if (APret && !exception) {
    try {
      sequenceur.ExecuterToursPrets(dejaVu);
    } catch (...) {
      exception = std::current_exception();
    }
  }
  std::lock_guard<std::mutex> verrou(FVerrou);
  // The worker takes back what nothing would signal, the end of the loop,
  // and a failed turn (which ends its loop as if it had run it).
  if (exception || sequenceur.NbParamOperations() == 0 || sequenceur.AvecTravailSansSignal()) {
    FEtat = EtatTourCommunication::Propre;
    FException = exception;
    FCondition.notify_one();
  } else {
    FEtat = EtatTourCommunication::Laisse;
  }
}

void TTourCommunication::Reprendre() {
  std::unique_lock<std::mutex> verrou(FVerrou);
  if (FEtat == EtatTourCommunication::Propre && FDemandeLaisser && !FThread->FSequenceur->AvecTravailSansSignal()) {
    FDemandeLaisser = false;
    FEtat = EtatTourCommunication::Laisse;
    verrou.unlock();
    FReveil->Reveiller();
    verrou.lock();
  }
  while (FEtat != EtatTourCommunication::Propre) {
    const uint64_t generation = FGeneration;
    if (FCondition.wait_for(verrou, DelaiTourLaisseCommunication) == std::cv_status::timeout &&
        FEtat == EtatTourCommunication::Laisse && FGeneration == generation)
      FEtat = EtatTourCommunication::Propre;
  }
  if (FException) {
    std::exception_ptr exception = std::move(FException);
    FException = nullptr;
    std::rethrow_exception(exception);
  }
}

void TTourCommunication::Terminer() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  FEtat = EtatTourCommunication::Fini;
}

void TTourCommunication::SignalerTravail() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  if (FEtat == EtatTourCommunication::Laisse) {
    FEtat = EtatTourCommunication::Propre;
    FCondition.notify_one();
  }
}

// Thread

TThreadCommunication::TThreadCommunication(IReveilThread* AReveilThreadService,
                                           IPointDAttacheCanauxCommunication* APointDAttache,
                                           IAbonneCommunication* AAbonneCommunication,
                                           bool AEncapsulerMessagesEnModeFlux)
    : TQLThread(AReveilThreadService, false),
      FSequenceur(std::make_unique<TSequenceurCommunication>(APointDAttache, AAbonneCommunication,
                                                             AEncapsulerMessagesEnModeFlux)),
      FTour(Nouveau<TTourCommunication>(this, AReveilThreadService)), FAbonneCommunication(AAbonneCommunication) {
  FSequenceur->FParamCommandes = new TParamCommandeTraiterActions(this);
  FProxySequenceur =
      std::make_unique<TProxySequenceurCommunication>(Nouveau<TDelegueAvecPileActions>(this));
}

TThreadCommunication::~TThreadCommunication() {
  if (Started()) WaitFor();
  // A wait that still holds the loop's hand-off never reaches this thread.
  FTour->Terminer();
  if (FAbonneCommunication) {
    {
      std::lock_guard<std::mutex> verrou(FSectionCritique);
      FPileInterne.TransfererDepuis(FPileExterne);
    }
    TObjetEmpilable* action;
    while (FPileInterne.TryDepiler(action)) {
      std::unique_ptr<TObjetEmpilable> libere(action);
      try {
        static_cast<TActionSequenceurCommunication*>(action)->Annuler(FAbonneCommunication.Get());
      } catch (const std::exception&) {
        // The rest is cancelled all the same.
      }
    }
  }
  FProxySequenceur.reset();
  FSequenceur->DetruireParamCommandes();
  FSequenceur.reset();
}

void TThreadCommunication::SignalerFinThread() {
  FFiniSignale.store(true, std::memory_order_release);
  TQLThread::SignalerFinThread();
}

void TThreadCommunication::Execute() {
  try {
    FSequenceur->Initialiser();
    while (FSequenceur->NbParamOperations() > 0) {
      FTour->Reprendre();
      if (FSequenceur->NbParamOperations() == 0) break;
      FSequenceur->ExecuterTour(FSequenceur->AttenteTour());
    }
  } catch (...) {
    FTour->Terminer();
    FSequenceur->Finaliser();
    throw;
  }
  FTour->Terminer();
  FSequenceur->Finaliser();
}

void TThreadCommunication::EmpilerAction(TObjetEmpilable* AAction) {
  bool etaitVide;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    etaitVide = FPileExterne.EstVide();
    FPileExterne.Empiler(AAction);
    ++FNbActionsEnCours;
  }
  if (etaitVide) FSequenceur->SignalerCommandes();
  FTour->SignalerTravail();
}

bool TThreadCommunication::EnvoyerDonnees(uint64_t ACanal, TBytes ADonnees, int32_t AIdEchange) {
  bool immediat;
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    immediat = FNbActionsEnCours == 0;
  }
  // A request queued before, a send among them, goes first.
  if (!immediat) {
    EmpilerAction(Nouveau<TActionDemanderEnvoiDonnees>(ACanal, std::move(ADonnees), AIdEchange));
    return false;
  }
  TBytes trame = FSequenceur->Trame(std::move(ADonnees));
  const uint32_t faits =
      FSequenceur->PortTerminaison().EcrireImmediat(ACanal, trame.data(), static_cast<uint32_t>(trame.size()));
  if (faits == trame.size()) return true;
  trame.erase(trame.begin(), trame.begin() + faits);
  EmpilerAction(Nouveau<TActionDemanderEnvoiDonnees>(ACanal, std::move(trame), AIdEchange, true));
  return false;
}

bool TThreadCommunication::TraiterActions() {
  {
    std::lock_guard<std::mutex> verrou(FSectionCritique);
    FPileInterne.TransfererDepuis(FPileExterne);
  }
  TObjetEmpilable* action;
  while (FPileInterne.TryDepiler(action)) {
    TFinDePortee fin([this] {
      std::lock_guard<std::mutex> verrou(FSectionCritique);
      --FNbActionsEnCours;
    });
    std::unique_ptr<TObjetEmpilable> libere(action);
    static_cast<TActionSequenceurCommunication*>(action)->Executer(FSequenceur.get());
  }
  return true;
}

} // namespace Quorlin
