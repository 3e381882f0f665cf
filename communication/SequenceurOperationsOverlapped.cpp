/*
 * Runs the completion loop of a single port. Operations wait in FDicParamOperations under their
 * own address. Distribuer takes one packet from the port, finds the operation by that key, and
 * TerminerOperation removes it, calls it back and frees it. An operation whose start code is not
 * ErreurOperationEnCours is completed from that code when the port has nothing to hand over.
 * FParamCommandes stays outside the map, so it never keeps Boucler running.
 */
#include "communication/SequenceurOperationsOverlapped.h"

namespace Quorlin {

TSequenceurOperationsOverlapped::TSequenceurOperationsOverlapped()
    : FPortTerminaison(std::make_unique<TPortTerminaison>()) {}

TSequenceurOperationsOverlapped::~TSequenceurOperationsOverlapped() = default;

void TSequenceurOperationsOverlapped::AjouterParamOperation(TParamOperationOverlapped* AParam) {
  if (!FNoeudLibre) {
    FDicParamOperations[AParam->PtrOverlapped()] = AParam;
    return;
  }
  // The node kept by EnleverParamOperation is given the new key, which spares an allocation per
  // operation.
  FNoeudLibre.key() = AParam->PtrOverlapped();
  FNoeudLibre.mapped() = AParam;
  auto r = FDicParamOperations.insert(std::move(FNoeudLibre));
  // The key was already registered: the newer pointer replaces the old one, and the unused node
  // comes back for the next call.
  if (!r.inserted) {
    r.position->second = AParam;
    FNoeudLibre = std::move(r.node);
  }
}

void TSequenceurOperationsOverlapped::EnleverParamOperation(TParamOperationOverlapped* AParam) {
  // The entry's storage serves the next operation.
  auto noeud = FDicParamOperations.extract(AParam->PtrOverlapped());
  if (noeud && !FNoeudLibre) FNoeudLibre = std::move(noeud);
}

void TSequenceurOperationsOverlapped::SignalerPtrOverlapped(void* APtrOverlapped) {
  FPortTerminaison->Signaler(APtrOverlapped);
}

void TSequenceurOperationsOverlapped::SignalerCommandes() {
  if (FParamCommandes) SignalerParamOperation(FParamCommandes);
}

void TSequenceurOperationsOverlapped::DetruireParamCommandes() {
  delete FParamCommandes;
  FParamCommandes = nullptr;
}

void TSequenceurOperationsOverlapped::TraiterSignalementInattendu(void*, int32_t, uint32_t) {}

void TSequenceurOperationsOverlapped::TerminerOperation(TParamOperationOverlapped* AParam, int32_t ACode,
                                                       uint32_t ANbOctets) {
  // Removal comes before the callback, so Terminer already sees the map without this operation and
  // may register others. The unique_ptr frees the operation even when it was cancelled or Terminer
  // throws.
  EnleverParamOperation(AParam);
  std::unique_ptr<TParamOperationOverlapped> libere(AParam);
  if (!AParam->FOperationAnnulee) AParam->Terminer(ACode, ANbOctets);
}

void TSequenceurOperationsOverlapped::Boucler() {
  while (!FDicParamOperations.empty()) ExecuterTour(FAttenteMax > 0 ? FAttenteMax : -1);
}

TParamOperationOverlapped* TSequenceurOperationsOverlapped::OperationImmediate() const {
  for (const auto& [ptr, param] : FDicParamOperations)
    if (param->FCodeDebut != ErreurOperationEnCours) return param;
  return nullptr;
}

bool TSequenceurOperationsOverlapped::Distribuer(int64_t AAttente, bool* ADejaVu) {
  // An operation that did not start will never get a packet: it is
  // completed from its start code once the port has nothing else.
  TParamOperationOverlapped* immediate = OperationImmediate();
  TPaquetCompletion paquet;
  if (ADejaVu ? FPortTerminaison->CompletionPrete(paquet, *ADejaVu)
              : FPortTerminaison->AttendreCompletion(immediate ? 0 : AAttente, paquet)) {
    // The key is only compared, not dereferenced, until it is found: a packet for an operation
    // already removed goes to TraiterSignalementInattendu.
    auto it = FDicParamOperations.find(paquet.Cle);
    if (it != FDicParamOperations.end()) {
      TerminerOperation(it->second, paquet.Code, paquet.NbOctets);
    } else if (FParamCommandes && paquet.Cle == FParamCommandes->PtrOverlapped()) {
      FParamCommandes->Terminer(paquet.Code, paquet.NbOctets);
    } else {
      TraiterSignalementInattendu(paquet.Cle, paquet.Code, paquet.NbOctets);
    }
    return true;
  }
  if (!immediate) return false;
  // Reached only with an empty port. With AAttente at 500 and an immediate operation, the port is
  // polled with 0 and the operation ends here without the 500 ms wait.
  TerminerOperation(immediate, immediate->FCodeDebut, immediate->FNbOctetsDebut);
  return true;
}

void TSequenceurOperationsOverlapped::ExecuterTour(int64_t AAttente) {
  // Periodic tick of a finite wait.
  if (!Distribuer(AAttente) && FParamCommandes) FParamCommandes->Terminer(ErreurDelaiDepasse, 0);
}

bool TSequenceurOperationsOverlapped::ExecuterToursPrets(bool ADejaVu) {
  // The channels are looked at once: what turns ready after wakes the next
  // wait on the port's descriptor at once.
  bool fait = false, dejaVu = ADejaVu;
  while (!FDicParamOperations.empty() && Distribuer(0, &dejaVu)) fait = true;
  return fait;
}

bool TSequenceurOperationsOverlapped::AvecTravailSansSignal() const {
  return FAttenteMax > 0 || OperationImmediate() || FPortTerminaison->TravailEnAttente();
}

} // namespace Quorlin
