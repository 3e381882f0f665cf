#include "foundation/AttenteBloquante.h"

#include "foundation/Temps.h"

namespace Quorlin {

EAbort CreerExceptionArretApplication() { return EAbort(Res(RS_ArretApplication)); }

void AttendreDelai(IAttente* AAttente, int64_t ADelai, int64_t ADelaiMaxAvantVerif) {
  if (ADelai == 0) return;
  TRef<IConditionFinDAttente> condition(Nouveau<TConditionAttenteDelai>(ADelai));
  AAttente->Attendre(condition.Get(), ADelaiMaxAvantVerif != 0 ? ADelaiMaxAvantVerif : ADelai);
}

TConditionAttenteDelai::TConditionAttenteDelai(int64_t ADelai) : FEcheance(TickCountMs() + ADelai) {}

bool TConditionAttenteDelai::EstRemplie(bool AArretApplication, bool) {
  if (!FRemplie) FRemplie = AArretApplication || TickCountMs() > FEcheance;
  return FRemplie;
}

void TAttenteBloquante::Reveiller() { FEvenement.Signaler(); }

void TAttenteBloquante::TraiterPendantAttente(bool& APeutBloquer, bool& ATraitementEffectue) {
  APeutBloquer = true;
  ATraitementEffectue = false;
}

void TAttenteBloquante::Dormir(int64_t ABorneMs) { FEvenement.Attendre(ABorneMs > 0 ? ABorneMs : -1); }

void TAttenteBloquante::Attendre(IConditionFinDAttente* ACondition, int64_t ADelaiMaxAvantVerif) {
  const int64_t ancienneBorne = FDelaiMaxAvantVerif;
  // An inner wait never lengthens the bound of the wait it runs in.
  if (ADelaiMaxAvantVerif != 0 && (ancienneBorne == 0 || ancienneBorne > ADelaiMaxAvantVerif))
    FDelaiMaxAvantVerif = ADelaiMaxAvantVerif;
  ++FCompteurAttentesEnCours;
  struct TRestauration {
    TAttenteBloquante* A;
    int64_t Borne;
    ~TRestauration() {
      --A->FCompteurAttentesEnCours;
      A->FDelaiMaxAvantVerif = Borne;
    }
  } restauration{this, ancienneBorne};

  for (;;) {
    if (ACondition->EstRemplie(ArretApplicationDemande(), false)) return;
    bool peutBloquer = true, traitementEffectue = false;
    TraiterPendantAttente(peutBloquer, traitementEffectue);
    if (traitementEffectue && ACondition->EstRemplie(ArretApplicationDemande(), true)) return;
    if (!peutBloquer) continue;
    int64_t borne = FDelaiMaxAvantVerif;
    if (FCompteurActivationsReveilSurInactiviteLongue > 0 && (borne == 0 || borne > DelaiReveilSurInactiviteLongue))
      borne = DelaiReveilSurInactiviteLongue;
    Dormir(borne);
  }
}

} // namespace Quorlin
