// A status callback the caller keeps: it hands it to an asynchronous call,
// then waits on it until the status arrives, the delay runs out, the user
// interrupts or the application stops.
#pragma once

#include "foundation/I_Attente.h"
#include "serialisation/CallbackStatutOperation.h"
#include "serialisation/GestionnaireReponsesServicesInvocables.h"

#include <mutex>

namespace Quorlin {

struct IProgression;

QL_RESSOURCE(CallbackAvecAttente, RS_InterrompuParUtilisateur, u"Interrompu par l'utilisateur")
QL_RESSOURCE(CallbackAvecAttente, RS_DelaiAttenteDepasse, u"Délai d'attente dépassé")

struct ICallbackStatutOperationResult : ICallbackStatutOperation {
  QL_INTERFACE(ICallbackStatutOperationResult, ICallbackStatutOperation, "{12E140B1-F832-48E4-B7B7-680E1874052A}")
  virtual bool EstUnSucces() = 0;
  virtual bool EstUnEchec() = 0;
  virtual bool EstFait() = 0;
  virtual String Erreur() = 0;
  virtual uint32_t CodeErreur() = 0;
  // Raises an Exception carrying the error text when the outcome is a failure.
  virtual void Attendre(IAttente* AAttente, IProgression* AProgression, int32_t ATimeOutMsec) = 0;
};

// Codes set by the callback itself.
constexpr uint32_t CodeEchecSignale = 1;
constexpr uint32_t CodeEchecServiceAsynchrone = 2;
constexpr uint32_t CodeEchecArretApplication = 3;
constexpr uint32_t CodeEchecInterruption = 4;
constexpr uint32_t CodeEchecDelaiDepasse = 5;

// The status may come from any thread: the outcome is kept under a lock and
// the waiting thread is woken once it is stored.
class TCallbackAvecAttente
    : public TImplemente<TObjetInterfacable, IConditionFinDAttente, ICallbackStatutOperationResult,
                         ICallbackServiceAsynchrone> {
  QL_CLASSE(TCallbackAvecAttente, TObjetInterfacable)
public:
  TCallbackAvecAttente() = default;

  // ICallbackStatutOperation
  void SignalerSucces() override;
  void SignalerEchec(const String& AErreur) override;
  void SignalerCodeEchec(uint32_t ACode, const String& AErreur) override;
  // ICallbackStatutOperationResult
  bool EstUnSucces() override;
  bool EstUnEchec() override;
  bool EstFait() override;
  String Erreur() override;
  uint32_t CodeErreur() override;
  void Attendre(IAttente* AAttente, IProgression* AProgression, int32_t ATimeOutMsec) override;
  // ICallbackServiceAsynchrone: the link ended; counts only before any status.
  void SignalerFin(bool AAnnule, const String& AMessage) override;
  // IConditionFinDAttente
  bool EstRemplie(bool AArretApplication, bool AApresTraitement) override;

private:
  void FixerEchec(uint32_t ACode, const String& AErreur, bool ASeulementSiNonFait);
  void ReveillerAttente();

  int64_t FEcheance = 0;
  int64_t FMomentAffichage = 0;
  TRef<IProgression> FProgression;
  bool FSucces = false;
  bool FEchec = false;
  bool FFait = false;
  uint32_t FCodeErreur = 0;
  String FErreur;

  std::mutex FVerrou;
  IAttente* FAttente = nullptr;  // set during a wait only, under FVerrou
  bool FProgressionAffichee = false;
};

TRef<ICallbackStatutOperationResult> CreerCallbackAvecAttente();

} // namespace Quorlin
