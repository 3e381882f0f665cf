// The wait of a thread that may block outright (server threads).  Derived
// waits of the application layer keep running idle-time work and the thread's
// event loop while they wait.
#pragma once

#include "foundation/I_Attente.h"
#include "foundation/TourEmpruntable.h"
#include "platform/sync/Evenement.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(AttenteBloquante, RS_EchecCreationEvenement_DS,
             u"Échec de la création d'un événement de synchronisation : %1:s")

class TAttenteBloquante : public TImplemente<TObjetInterfacable, IAttente, IAttenteAvecTours> {
  QL_CLASSE(TAttenteBloquante, TObjetInterfacable)
public:
  TAttenteBloquante() = default;
  ~TAttenteBloquante() override;

  // IReveilThread
  void Reveiller() override;
  void ActiverReveilSurInactiviteLongue() override { ++FCompteurActivationsReveilSurInactiviteLongue; }
  void DesactiverReveilSurInactiviteLongue() override { --FCompteurActivationsReveilSurInactiviteLongue; }
  // IAttente
  void Attendre(IConditionFinDAttente* ACondition, int64_t ADelaiMaxAvantVerif) override;
  bool AttenteEnCours() override { return FCompteurAttentesEnCours > 0; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}
  // IAttenteAvecTours: the sleeps of this wait take the work over.
  void AjouterTour(ITourEmpruntable* ATour) override;
  void RetirerTour(ITourEmpruntable* ATour) override;

  int64_t DelaiMaxAvantVerif() const { return FDelaiMaxAvantVerif; }
  bool ReveilSurInactiviteLongueActif() const { return FCompteurActivationsReveilSurInactiviteLongue > 0; }

protected:
  // Work done once per turn of Attendre.  APeutBloquer false: ask again
  // without sleeping; ATraitementEffectue: something was done, so the
  // condition is asked again at once.
  virtual void TraiterPendantAttente(bool& APeutBloquer, bool& ATraitementEffectue);
  // One sleep of at most ABorneMs (0: unbounded) that ends early on Reveiller
  // (or once work taken over is ready, which it runs).
  virtual void Dormir(int64_t ABorneMs);
  // A sleep that holds no work taken over: on the wait's event, or where a
  // derived wait sleeps (its event loop), which then also answers
  // DescripteurReveil: the descriptor that turns readable when that loop
  // has something to do or the wait is woken (-1: the wait's own event).  A
  // sleep on work taken over watches it too, then lets the loop run its
  // ready work (ApresReveil; APret: the descriptor was readable).
  virtual void DormirSansTours(int64_t ABorneMs);
  virtual int DescripteurReveil() { return -1; }
  virtual void ApresReveil(bool /*APret*/) {}
  // True once the application stops: conditions are then told to give up.
  virtual bool ArretApplicationDemande() { return false; }

private:
  int32_t FCompteurAttentesEnCours = 0;
  int32_t FCompteurActivationsReveilSurInactiviteLongue = 0;
  int64_t FDelaiMaxAvantVerif = 0;
  TEvenementSynchro FEvenement;  // auto-reset
  std::mutex FVerrouTours;
  std::vector<TRef<ITourEmpruntable>> FTours;  // guarded by FVerrouTours
  std::atomic<bool> FAvecTours{false};
  // While the thread sleeps on taken work, Reveiller also writes this
  // eventfd (made at the first such sleep).
  std::atomic<bool> FSommeilSurTours{false};
  int FSignalSommeil = -1;
};

} // namespace Quorlin
