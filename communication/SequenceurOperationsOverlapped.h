// Runs asynchronous operations started on one completion port from one
// thread and calls each of them back exactly once when it completes.  Each
// pending operation is an object that is its own completion key; a commands
// operation, never registered, lets other threads wake the loop.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/communication/PortTerminaison.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Quorlin {

class TParamOperationOverlapped : public TObjet {
  QL_CLASSE(TParamOperationOverlapped, TObjet)
public:
  TParamOperationOverlapped() = default;
  TParamOperationOverlapped(const TParamOperationOverlapped&) = delete;
  TParamOperationOverlapped& operator=(const TParamOperationOverlapped&) = delete;

  // Called once when the operation is over: 0 or the error, bytes moved.
  virtual void Terminer(int32_t ACode, uint32_t ANbOctets) = 0;

  // The key under which the port hands the operation back.
  void* PtrOverlapped() { return this; }

  // 0 when the start succeeded at once, else the start's result
  // (ErreurOperationEnCours is the usual one).
  int32_t FCodeDebut = 0;
  // Byte count reported when the operation is completed from its start code.
  uint32_t FNbOctetsDebut = 0;
  // Set by the owner on cancelling: the completion is then dropped.
  bool FOperationAnnulee = false;
};

class TSequenceurOperationsOverlapped : public TObjet {
  QL_CLASSE(TSequenceurOperationsOverlapped, TObjet)
public:
  TSequenceurOperationsOverlapped();
  // Frees neither the registered operations nor the commands operation.
  ~TSequenceurOperationsOverlapped() override;
  TSequenceurOperationsOverlapped(const TSequenceurOperationsOverlapped&) = delete;
  TSequenceurOperationsOverlapped& operator=(const TSequenceurOperationsOverlapped&) = delete;

  TPortTerminaison& PortTerminaison() { return *FPortTerminaison; }

  // Before the call that uses its key, so that an immediate completion finds it.
  void AjouterParamOperation(TParamOperationOverlapped* AParam);
  void EnleverParamOperation(TParamOperationOverlapped* AParam);
  size_t NbParamOperations() const { return FDicParamOperations.size(); }

  // Any thread.
  void SignalerPtrOverlapped(void* APtrOverlapped);
  void SignalerParamOperation(TParamOperationOverlapped* AParam) { SignalerPtrOverlapped(AParam->PtrOverlapped()); }
  void SignalerCommandes();

  // Longest wait of one turn in ms (0 or less: no limit); each time-out
  // completes the commands operation with ErreurDelaiDepasse.
  void SetAttenteMax(int64_t AValeur) { FAttenteMax = AValeur; }
  // The wait of one turn of Boucler.
  int64_t AttenteTour() const { return FAttenteMax > 0 ? FAttenteMax : -1; }
  // Runs until no operation is registered (the commands operation never counts).
  void Boucler();
  // One turn of the loop: waits at most AAttente ms (negative: no limit) for
  // one completion and dispatches it.
  void ExecuterTour(int64_t AAttente);
  // Dispatches the completions already there, without waiting (and without
  // the periodic tick); true when there was one.  ADejaVu: the channels were
  // just looked at (a wait on the port), not again.
  bool ExecuterToursPrets(bool ADejaVu = false);
  // Work that needs a turn even when the port's descriptor says nothing:
  // an operation to complete from its start code, a periodic tick, the
  // port's own pending work.
  bool AvecTravailSansSignal() const;
  void DetruireParamCommandes();

  const std::unordered_map<void*, TParamOperationOverlapped*>& ParamOperations() const { return FDicParamOperations; }

  // Owned; set by the owner when other threads must be able to wake the loop.
  TParamOperationOverlapped* FParamCommandes = nullptr;

protected:
  // A completion whose key is neither registered nor the commands operation.
  virtual void TraiterSignalementInattendu(void* APtrOverlapped, int32_t ACode, uint32_t ANbOctets);

private:
  TParamOperationOverlapped* OperationImmediate() const;
  // One completion (waiting at most AAttente ms, or when ADejaVu is given,
  // taking only what is there, the port looked at once), or an operation
  // completed from its start code; false when nothing came in time.
  bool Distribuer(int64_t AAttente, bool* ADejaVu = nullptr);
  void TerminerOperation(TParamOperationOverlapped* AParam, int32_t ACode, uint32_t ANbOctets);

  std::unique_ptr<TPortTerminaison> FPortTerminaison;
  int64_t FAttenteMax = 0;
  std::unordered_map<void*, TParamOperationOverlapped*> FDicParamOperations;
  // The entry of the last operation ended, kept for the next one.
  std::unordered_map<void*, TParamOperationOverlapped*>::node_type FNoeudLibre;
};

} // namespace Quorlin
