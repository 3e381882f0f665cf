// The console's periodic refresh: at idle time, once a period at most, every
// registered object is asked to refresh itself, the priority list first.
// An administered entity and the main window each own one.
#pragma once

#include "common/foundation/ServiceQuorlin.h"
#include "foundation/Temps.h"
#include "ui/base/I_Actualisable.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TServiceQuorlinActualisation : public TImplemente<TObjetInterfacable, IServiceQuorlin> {
  QL_CLASSE(TServiceQuorlinActualisation, TObjetInterfacable)
public:
  // Registered inactive with the idle services once made.  AHorloge: the
  // tick clock the period is measured on (the system's by default).
  explicit TServiceQuorlinActualisation(int32_t APeriodeSecondes, TypeHorlogeTicks AHorloge = nullptr);
  ~TServiceQuorlinActualisation() override;

  // Once per list; an object may be in both lists.
  void AjouterActualisable(IActualisable* AActualisable, bool APrioritaire);
  void RetirerActualisable(IActualisable* AActualisable, bool APrioritaire);
  // One pass now (the forced refresh of an entity goes through Entrer and
  // Sortir around it, as the idle runner does).
  void Actualiser(bool AAvecPrioritaires);
  // A pass of some refresh service is under way (the calls it waits for
  // were asked by nobody).
  static bool PassageEnCours();
  // Empties both lists, stops and withdraws the service: nothing is
  // registered or refreshed afterwards.
  void Arreter();
  // How owners end the service: Arreter, then freed once no reference is left.
  void ArreterEtLiberer();

  // IServiceQuorlin
  bool GetActif() override { return FActif; }
  // Switching it on (or off) makes the next run a pass at once.
  void SetActif(bool AActif) override;
  // A pass when the period has run out since the last one began.
  bool Executer() override;
  bool EntrerInvocation() override;
  void SortirInvocation() override { --FCompteurEntrees; }

  int64_t Periode() const { return FPeriode; }
  int64_t ProchaineExecution() const { return FProchaineExecution; }

protected:
  void AfterConstruction() override;

private:
  void ActualiserListe(const std::vector<TRef<IActualisable>>& AListe);

  bool FActif = false;
  int32_t FCompteurEntrees = 0;
  int64_t FPeriode;
  // 0: the next run is due at once.
  int64_t FProchaineExecution = 0;
  std::vector<TRef<IActualisable>> FPrioritaires;
  std::vector<TRef<IActualisable>> FNormaux;
  bool FArrete = false;
  TypeHorlogeTicks FHorloge;
};

} // namespace Quorlin
