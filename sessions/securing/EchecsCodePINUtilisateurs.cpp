/*
 * Counts each user's consecutive failures in memory and turns the count into a waiting time.
 * Verifier ties the steps together: it asks whether the user still waits, runs the check, then
 * records its result. The map is shared between threads and is read and written under FVerrou.
 */
#include "sessions/securing/EchecsCodePINUtilisateurs.h"

#include "database/bases/BaseXi.h"
#include "foundation/DictionnaireObjetParClasse.h"

#include <algorithm>

namespace Quorlin {

TEchecsCodePINUtilisateurs::TEchecsCodePINUtilisateurs(TypeHorlogeTicks AHorloge)
    : FHorloge(AHorloge ? AHorloge : &TickCountMs) {}

TEchecsCodePINUtilisateurs* TEchecsCodePINUtilisateurs::DeBase(TBaseXi* ABase) {
  // Two first uses on two threads must not both register one.
  static std::mutex verrouCreation;
  std::lock_guard verrou(verrouCreation);
  TEchecsCodePINUtilisateurs* echecs = nullptr;
  if (ABase->Objets()->TryGet(echecs) && echecs) return echecs;
  echecs = Nouveau<TEchecsCodePINUtilisateurs>();
  ABase->EnregistrerObjet(Classe(), echecs, true);
  return echecs;
}

int64_t TEchecsCodePINUtilisateurs::AttenteApresEchecs(uint32_t ANombreEchecs) {
  if (ANombreEchecs < EchecsAvantAttente) return 0;
  int64_t attente = AttenteInitialeMs;
  // Failure 7 gives 60000 doubled twice, 240000 ms. Failure 11 reaches 3840000 and is cut to
  // 3600000. Stopping at the ceiling also keeps a huge count from overflowing.
  for (uint32_t n = EchecsAvantAttente; n < ANombreEchecs && attente < AttenteMaximaleMs; ++n) attente *= 2;
  return std::min(attente, AttenteMaximaleMs);
}

bool TEchecsCodePINUtilisateurs::VerificationPermise(uint32_t AIdentUtilisateur) {
  return AttenteRestanteMs(AIdentUtilisateur) == 0;
}

int64_t TEchecsCodePINUtilisateurs::AttenteRestanteMs(uint32_t AIdentUtilisateur) {
  std::lock_guard verrou(FVerrou);
  auto it = FEchecs.find(AIdentUtilisateur);
  if (it == FEchecs.end()) return 0;
  // Below five failures TickFinAttente is still 0, so nothing remains to wait.
  const int64_t reste = it->second.TickFinAttente - FHorloge();
  return reste > 0 ? reste : 0;
}

bool TEchecsCodePINUtilisateurs::Verifier(uint32_t AIdentUtilisateur, const std::function<bool()>& AVerification) {
  if (!VerificationPermise(AIdentUtilisateur)) return false;
  // Runs without the lock, so a slow check does not block other users. If it raises, nothing is
  // counted.
  const bool succes = AVerification();
  SignalerResultat(AIdentUtilisateur, succes);
  return succes;
}

void TEchecsCodePINUtilisateurs::SignalerResultat(uint32_t AIdentUtilisateur, bool ASucces) {
  std::lock_guard verrou(FVerrou);
  if (ASucces) {
    FEchecs.erase(AIdentUtilisateur);
    return;
  }
  TypeEchecs& echecs = FEchecs[AIdentUtilisateur];
  ++echecs.Nombre;
  const int64_t attente = AttenteApresEchecs(echecs.Nombre);
  // The count outlives the delay: after the fifth failure's minute, one more failure is the sixth
  // and costs two minutes.
  if (attente > 0) echecs.TickFinAttente = FHorloge() + attente;
}

void TEchecsCodePINUtilisateurs::Reinitialiser(uint32_t AIdentUtilisateur) {
  std::lock_guard verrou(FVerrou);
  FEchecs.erase(AIdentUtilisateur);
}

uint32_t TEchecsCodePINUtilisateurs::NombreEchecs(uint32_t AIdentUtilisateur) {
  std::lock_guard verrou(FVerrou);
  auto it = FEchecs.find(AIdentUtilisateur);
  return it == FEchecs.end() ? 0 : it->second.Nombre;
}

} // namespace Quorlin
