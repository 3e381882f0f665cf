// The console's watch over its calls to other processes: while at least one
// call waits for its answer, the console's windows are disabled and the
// hourglass shows; three seconds on, a waiting window offers to interrupt
// the waiting calls.  Handed to the inter-process client as its manager of
// waiting calls; the link's own time-out still ends a call that nobody
// interrupts.
#pragma once

#include "communication/TimeoutInterlocuteur.h"
#include "foundation/FabriqueProgression.h"
#include "foundation/Temps.h"

namespace Quorlin {

QL_RESSOURCE(PatienceInterlocuteur, PatienceInterlocuteur_RS_Interruption, u"Appel interrompu sur demande de l'utilisateur")

class TPatienceInterlocuteur : public TTimeoutInterlocuteur {
  QL_CLASSE(TPatienceInterlocuteur, TTimeoutInterlocuteur)
public:
  // How long a call waits before the window may show.
  static constexpr int64_t DelaiAffichageMs = 3000;

  // AHorloge gives the tick clock the delays are counted on (the system's
  // when nil); the time-out is the library options' one.
  explicit TPatienceInterlocuteur(bool AAvecInterruption, TypeHorlogeTicks AHorloge = nullptr);
  // ADelaiMax: the time-out in milliseconds, 0 for none.
  TPatienceInterlocuteur(bool AAvecInterruption, int32_t ADelaiMax, TypeHorlogeTicks AHorloge);
  ~TPatienceInterlocuteur() override;

  void Demarrer() override;
  void Arreter() override;
  // The idle turn while calls wait: the time-out, then the button, then
  // the window.
  void Verifier() override;

  // Asked before the window shows; a subclass may keep it hidden.
  virtual bool DoitAfficher() { return true; }

  bool AvecInterruption() const { return FAvecInterruption; }
  bool Attente() const { return bool(FProgression); }
  bool FenetreAffichee() const { return FProgression && FProgression->GetEnCours(); }
  TRef<IFabriqueProgression> Fabrique() const { return FFabrique; }
  TRef<IProgression> Progression() const { return FProgression; }

private:
  bool FAvecInterruption;
  TypeHorlogeTicks FHorloge;
  int64_t FEcheance = 0;
  bool FCurseurEmpile = false;
  TRef<IFabriqueProgression> FFabrique;
  TRef<IProgression> FProgression;
};

} // namespace Quorlin
