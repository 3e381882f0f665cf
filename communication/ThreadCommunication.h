// The one worker thread of a communication service: it owns the channel
// sequencer, runs its completion loop for the whole life of the
// communication, and runs there the requests that the main thread queues
// (send, close a channel, stop).
#pragma once

#include "communication/SequenceurCommunication.h"
#include "foundation/QLThread.h"

#include <memory>
#include <mutex>

namespace Quorlin {

class TThreadCommunication : public TQLThread {
  QL_CLASSE(TThreadCommunication, TQLThread)
public:
  // Created suspended; raises when the endpoint is already used by a sequencer.
  TThreadCommunication(IReveilThread* AReveilThreadService, IPointDAttacheCanauxCommunication* APointDAttache,
                       IAbonneCommunication* AAbonneCommunication, bool AEncapsulerMessagesEnModeFlux);
  // Waits for the body, then cancels the requests it never ran.
  ~TThreadCommunication() override;

  // Any thread; one port signal per batch.
  void EmpilerAction(TObjetEmpilable* AAction);
  // Any thread: the message goes out at once from the calling thread when
  // nothing asked before can still be waiting; the thread sends the rest, or
  // the whole when it must wait its turn.  True when it went out whole at
  // once: the thread then reports no completion for it (AIdEchange is the
  // caller's to report).
  bool EnvoyerDonnees(uint64_t ACanal, TBytes ADonnees, int32_t AIdEchange);
  // On the thread, from the commands operation.
  bool TraiterActions();

  TProxySequenceurCommunication* ProxySequenceur() const { return FProxySequenceur.get(); }

protected:
  void Execute() override;

private:
  std::unique_ptr<TSequenceurCommunication> FSequenceur;
  std::mutex FSectionCritique;
  TPileObjetsEmpilables FPileInterne;
  TPileObjetsEmpilables FPileExterne;  // guarded by FSectionCritique
  // Queued and not yet run to their end; guarded by FSectionCritique.
  size_t FNbActionsEnCours = 0;
  std::unique_ptr<TProxySequenceurCommunication> FProxySequenceur;
  TRef<IAbonneCommunication> FAbonneCommunication;
};

// The sequencer's commands operation: a posted signal runs the queued actions.
class TParamCommandeTraiterActions : public TParamOperationOverlapped {
  QL_CLASSE(TParamCommandeTraiterActions, TParamOperationOverlapped)
public:
  explicit TParamCommandeTraiterActions(TThreadCommunication* AThread) : FThread(AThread) {}
  void Terminer(int32_t, uint32_t) override { FThread->TraiterActions(); }

private:
  TThreadCommunication* FThread;
};

} // namespace Quorlin
