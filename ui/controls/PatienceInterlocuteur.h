// The console's watch over its calls to other processes: while at least one
// call waits for its answer, the console's windows are disabled and the
// hourglass shows; three seconds on, a waiting window offers to interrupt
// the waiting calls.  Handed to the inter-process client as its manager of
// waiting calls.
#pragma once

#include "communication/GestionAttenteMaxInterlocuteur.h"
#include "foundation/FabriqueProgression.h"
#include "foundation/Temps.h"

namespace Quorlin {

QL_RESSOURCE(PatienceInterlocuteur, PatienceInterlocuteur_RS_Interruption, u"Appel interrompu sur demande de l'utilisateur")

class TPatienceInterlocuteur : public TGestionAttenteMaxInterlocuteur {
  QL_CLASSE(TPatienceInterlocuteur, TGestionAttenteMaxInterlocuteur)
public:
  // How long a call waits before the window may show.
  static constexpr int64_t DelaiAffichageMs = 3000;

  // AHorloge gives the tick clock the delay is counted on (the system's
  // when nil).
  explicit TPatienceInterlocuteur(bool AAvecInterruption, TypeHorlogeTicks AHorloge = nullptr);
  ~TPatienceInterlocuteur() override;

  void Demarrer() override;
  void Arreter() override;
  // The idle turn while calls wait.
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
