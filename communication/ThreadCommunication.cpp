#include "communication/ThreadCommunication.h"

namespace Quorlin {

namespace {

class TDelegueAvecPileActions : public TImplemente<TObjetInterfacable, IAvecPileActionsSequenceurCommunication> {
  QL_CLASSE(TDelegueAvecPileActions, TObjetInterfacable)
public:
  explicit TDelegueAvecPileActions(TThreadCommunication* AThread) : FThread(AThread) {}
  void EmpilerAction(TObjetEmpilable* AAction) override { FThread->EmpilerAction(AAction); }

private:
  TThreadCommunication* FThread;
};

} // namespace

TThreadCommunication::TThreadCommunication(IReveilThread* AReveilThreadService,
                                           IPointDAttacheCanauxCommunication* APointDAttache,
                                           IAbonneCommunication* AAbonneCommunication,
                                           bool AEncapsulerMessagesEnModeFlux)
    : TQLThread(AReveilThreadService, false),
      FSequenceur(std::make_unique<TSequenceurCommunication>(APointDAttache, AAbonneCommunication,
                                                             AEncapsulerMessagesEnModeFlux)),
      FAbonneCommunication(AAbonneCommunication) {
  FSequenceur->FParamCommandes = new TParamCommandeTraiterActions(this);
  FProxySequenceur =
      std::make_unique<TProxySequenceurCommunication>(Nouveau<TDelegueAvecPileActions>(this));
}

TThreadCommunication::~TThreadCommunication() {
  if (Started()) WaitFor();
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

void TThreadCommunication::Execute() {
  try {
    FSequenceur->Initialiser();
    FSequenceur->Boucler();
  } catch (...) {
    FSequenceur->Finaliser();
    throw;
  }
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
    struct TFinAction {
      TThreadCommunication* Thread;
      ~TFinAction() {
        std::lock_guard<std::mutex> verrou(Thread->FSectionCritique);
        --Thread->FNbActionsEnCours;
      }
    } fin{this};
    std::unique_ptr<TObjetEmpilable> libere(action);
    static_cast<TActionSequenceurCommunication*>(action)->Executer(FSequenceur.get());
  }
  return true;
}

} // namespace Quorlin
