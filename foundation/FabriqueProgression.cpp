#include "foundation/FabriqueProgression.h"

#include "foundation/GenericsCommun.h"
#include "foundation/Temps.h"

#include <limits>

namespace Quorlin {

TRef<IFabriqueProgression> CreerFabriqueProgression(IFabriqueProgressionAsync* AFabriqueAsync) {
  return TRef<IFabriqueProgression>(Nouveau<TFabriqueProgression>(AFabriqueAsync));
}

TFabriqueProgression::TFabriqueProgression(IFabriqueProgressionAsync* AFabriqueAsync)
    : FFabriqueAsync(AFabriqueAsync) {
  if (!AFabriqueAsync) ErreurArgumentNonValide();
}

TRef<IFabriqueProgressionAsync> TFabriqueProgression::GetFabriqueAsync() { return FFabriqueAsync; }

TRef<IProgression> TFabriqueProgression::CreerProgression(TQLPatienceOptions AOptions, const String& ATitre) {
  return TRef<IProgression>(Nouveau<TProgressionFabriqueAsync>(FFabriqueAsync.Get(), AOptions, ATitre));
}

TProgressionFabriqueAsync::TProgressionFabriqueAsync(IFabriqueProgressionAsync* AFabrique,
                                                     TQLPatienceOptions AOptions, const String& ATitre,
                                                     TypeHorloge AHorloge)
    : FId(TGUID::Nouveau()), FFabrique(AFabrique), FHorloge(AHorloge ? AHorloge : &TickCountMs),
      FOptions(AOptions) {
  if (!AFabrique) ErreurArgumentNonValide();
  FFabriqueLocale = Supports<IFabriqueProgressionAsyncLocale>(AFabrique);
  // Only the showing process can tell that the user interrupted.
  if (!FFabriqueLocale) FOptions.Exclure(TQLPatienceOption::QLPOAvecInterruption);
  FFabrique->Creer(FId, FOptions, ATitre);
}

TProgressionFabriqueAsync::~TProgressionFabriqueAsync() {
  try {
    FFabrique->Liberer(FId);
  } catch (...) {
    // The display is gone or unreachable: nothing is left to release, and a
    // destructor must not throw.
  }
}

bool TProgressionFabriqueAsync::Interrompue() {
  return FDemarree && FFabriqueLocale && FFabriqueLocale->Interrompue(FId);
}

void TProgressionFabriqueAsync::Actualiser() {
  if (FFabriqueLocale) FFabriqueLocale->Actualiser(FId);
}

void TProgressionFabriqueAsync::SetTexte(const String& ATexte) { FFabrique->SetTexte(FId, ATexte); }

void TProgressionFabriqueAsync::SetTexteSecondaire(const String& ATexte) {
  FFabrique->SetTexteSecondaire(FId, ATexte);
}

int32_t TProgressionFabriqueAsync::GetPosition() { return FPosition; }

void TProgressionFabriqueAsync::SetPosition(int32_t APosition) {
  bool forcer = false;
  if (!Infinie()) {
    if (APosition > FMin) {
      forcer = APosition >= FMax;
      if (APosition > FMax) APosition = FMax;
    } else {
      forcer = true;
      APosition = FMin;
    }
  }
  FPosition = APosition;
  if (APosition == FPositionEnvoyee) return;
  const int64_t maintenant = FHorloge();
  // A skipped position goes with a later call.
  if (!forcer && maintenant < FTickProchainEnvoi) return;
  FTickProchainEnvoi = maintenant + IntervalleEnvoiPositionMs;
  FPositionEnvoyee = APosition;
  FFabrique->SetPosition(FId, APosition);
}

int32_t TProgressionFabriqueAsync::GetMin() { return Infinie() ? 0 : FMin; }

void TProgressionFabriqueAsync::SetMin(int32_t AMin) {
  if (Infinie() || AMin == FMin) return;
  FMin = AMin;
  if (FPosition < AMin) FPosition = AMin;
  FFabrique->SetMin(FId, AMin);
}

int32_t TProgressionFabriqueAsync::GetMax() {
  return Infinie() ? std::numeric_limits<int32_t>::max() : FMax;
}

void TProgressionFabriqueAsync::SetMax(int32_t AMax) {
  if (Infinie() || AMax == FMax) return;
  FMax = AMax;
  if (FPosition > AMax) FPosition = AMax;
  FFabrique->SetMax(FId, AMax);
}

void TProgressionFabriqueAsync::Avancer(int32_t APas) {
  if (FOptions.Contient(TQLPatienceOption::QLPODecroissant)) SetPosition(FPosition - APas);
  else SetPosition(FPosition + APas);
}

TQLPatienceOptions TProgressionFabriqueAsync::GetOptions() { return FOptions; }

void TProgressionFabriqueAsync::SetOptions(TQLPatienceOptions AOptions) {
  if (!FFabriqueLocale) AOptions.Exclure(TQLPatienceOption::QLPOAvecInterruption);
  if (AOptions == FOptions) return;
  FOptions = AOptions;
  FFabrique->SetOptions(FId, AOptions);
}

bool TProgressionFabriqueAsync::GetEnCours() { return FDemarree; }

TGUID TProgressionFabriqueAsync::GetIdentifiant() {
  // Without the showing process's own interface, the progress is known by
  // the GUID it registered with.
  return FFabriqueLocale ? FFabriqueLocale->GetIdentifiant(FId) : FId;
}

void TProgressionFabriqueAsync::Demarrer() {
  if (FDemarree) return;
  FDemarree = true;
  FFabrique->Demarrer(FId);
}

void TProgressionFabriqueAsync::Arreter() {
  if (!FDemarree) return;
  FDemarree = false;
  FFabrique->Arreter(FId);
}

} // namespace Quorlin
