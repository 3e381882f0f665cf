// Consecutive wrong PINs and reset codes of each user, kept by the user base
// so that a new login does not wipe them.  From the fifth failure in a row,
// checks are refused without looking at what was typed until a delay ends:
// one minute after the fifth, doubled by each further failure, at most one
// hour.  A right PIN or code, or an administrator's reset, clears the count.
#pragma once

#include "foundation/Temps.h"
#include "platform/rtl/Classe.h"

#include <functional>
#include <mutex>
#include <unordered_map>

namespace Quorlin {

class TBaseXi;

class TEchecsCodePINUtilisateurs : public TObjet {
  QL_CLASSE(TEchecsCodePINUtilisateurs, TObjet)
public:
  static constexpr uint32_t EchecsAvantAttente = 5;
  static constexpr int64_t AttenteInitialeMs = 60 * 1000;
  static constexpr int64_t AttenteMaximaleMs = 3600 * 1000;

  explicit TEchecsCodePINUtilisateurs(TypeHorlogeTicks AHorloge = &TickCountMs);

  // The one of the base, registered there (and owned by it) on first use.
  static TEchecsCodePINUtilisateurs* DeBase(TBaseXi* ABase);

  // False while the user waits out a delay: the check must not be made.
  bool VerificationPermise(uint32_t AIdentUtilisateur);
  // Runs AVerification unless the user must wait (then false, unchecked) and
  // counts its result.
  bool Verifier(uint32_t AIdentUtilisateur, const std::function<bool()>& AVerification);
  void SignalerResultat(uint32_t AIdentUtilisateur, bool ASucces);
  // An administrator's reset.
  void Reinitialiser(uint32_t AIdentUtilisateur);
  uint32_t NombreEchecs(uint32_t AIdentUtilisateur);
  // 0 when the user may check now.
  int64_t AttenteRestanteMs(uint32_t AIdentUtilisateur);

  // The delay set by the n-th consecutive failure (0 below the fifth).
  static int64_t AttenteApresEchecs(uint32_t ANombreEchecs);

private:
  struct TypeEchecs {
    uint32_t Nombre = 0;
    int64_t TickFinAttente = 0;
  };

  TypeHorlogeTicks FHorloge;
  std::mutex FVerrou;
  std::unordered_map<uint32_t, TypeEchecs> FEchecs;
};

} // namespace Quorlin
