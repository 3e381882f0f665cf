#include "communication/CallbackAvecAttente.h"

#include "foundation/FabriqueProgression.h"
#include "foundation/Temps.h"
#include "foundation/FinDePortee.h"

namespace Quorlin {

namespace {
constexpr int64_t DelaiAvantAffichageProgression = 2000;
// Nothing wakes the wait when the deadline or the moment to show the
// progression comes, so it must look again on its own.
constexpr int64_t DelaiMaxEntreVerifications = 100;
}

void TCallbackAvecAttente::ReveillerAttente() {
  // Called under FVerrou: Attendre clears FAttente under it before returning.
  if (FAttente) FAttente->Reveiller();
}

void TCallbackAvecAttente::SignalerSucces() {
  std::lock_guard<std::mutex> Verrou(FVerrou);
  FSucces = true;
  FEchec = false;
  FErreur.clear();
  FFait = true;
  ReveillerAttente();
}

void TCallbackAvecAttente::SignalerEchec(const String& AErreur) { SignalerCodeEchec(CodeEchecSignale, AErreur); }

void TCallbackAvecAttente::SignalerCodeEchec(uint32_t ACode, const String& AErreur) {
  FixerEchec(ACode, AErreur, false);
}

void TCallbackAvecAttente::SignalerFin(bool, const String& AMessage) {
  FixerEchec(CodeEchecServiceAsynchrone, AMessage, true);
}

void TCallbackAvecAttente::FixerEchec(uint32_t ACode, const String& AErreur, bool ASeulementSiNonFait) {
  std::lock_guard<std::mutex> Verrou(FVerrou);
  if (ASeulementSiNonFait && FFait) return;
  FSucces = false;
  FEchec = true;
  FErreur = AErreur;
  FCodeErreur = ACode;
  FFait = true;
  ReveillerAttente();
}

bool TCallbackAvecAttente::EstUnSucces() {
  std::lock_guard<std::mutex> Verrou(FVerrou);
  return FSucces;
}

bool TCallbackAvecAttente::EstUnEchec() {
  std::lock_guard<std::mutex> Verrou(FVerrou);
  return FEchec;
}

bool TCallbackAvecAttente::EstFait() {
  std::lock_guard<std::mutex> Verrou(FVerrou);
  return FFait;
}

String TCallbackAvecAttente::Erreur() {
  std::lock_guard<std::mutex> Verrou(FVerrou);
  return FErreur;
}

uint32_t TCallbackAvecAttente::CodeErreur() {
  std::lock_guard<std::mutex> Verrou(FVerrou);
  return FCodeErreur;
}

bool TCallbackAvecAttente::EstRemplie(bool AArretApplication, bool) {
  if (EstFait()) return true;
  // The progression is only touched by the waiting thread, outside the lock.
  if (AArretApplication) {
    FixerEchec(CodeEchecArretApplication, Res(RS_ArretApplication), true);
  } else if (FProgression && FProgression->Interrompue()) {
    FProgression->Actualiser();
    FixerEchec(CodeEchecInterruption, Res(RS_InterrompuParUtilisateur), true);
  } else {
    const int64_t Maintenant = TickCountMs();
    if (Maintenant >= FEcheance) {
      FixerEchec(CodeEchecDelaiDepasse, Res(RS_DelaiAttenteDepasse), true);
    } else if (FProgression && !FProgressionAffichee && Maintenant >= FMomentAffichage) {
      FProgressionAffichee = true;
      FProgression->Demarrer();
    }
  }
  return EstFait();
}

void TCallbackAvecAttente::Attendre(IAttente* AAttente, IProgression* AProgression, int32_t ATimeOutMsec) {
  const int64_t Maintenant = TickCountMs();
  FEcheance = Maintenant + ATimeOutMsec;
  FMomentAffichage = Maintenant + DelaiAvantAffichageProgression;
  FProgression = AProgression;
  FProgressionAffichee = false;
  {
    std::lock_guard<std::mutex> Verrou(FVerrou);
    FAttente = AAttente;
  }
  TFinDePortee Fin([this] {
    {
      std::lock_guard<std::mutex> Verrou(FVerrou);
      FAttente = nullptr;
    }
    if (FProgression) {
      TRef<IProgression> Progression = std::move(FProgression);
      FProgression = nullptr;
      Progression->Arreter();
    }
  });
  AAttente->Attendre(this, DelaiMaxEntreVerifications);
  std::lock_guard<std::mutex> Verrou(FVerrou);
  if (FEchec) throw Exception(FErreur);
}

TRef<ICallbackStatutOperationResult> CreerCallbackAvecAttente() {
  return TRef<ICallbackStatutOperationResult>(Nouveau<TCallbackAvecAttente>());
}

} // namespace Quorlin
