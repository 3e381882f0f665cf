// Scheduled tasks: work that runs on the main thread at a start date-time
// and then, with a period, again every period.  A task is checked either by
// one of the two scheduled-tasks services (main loop or idle time) or by a
// timer of its own on the main loop.  Missed runs are not made up: a task
// due several times over runs once and its next due time is the first
// multiple of its period, counted from the previous one, that lies ahead.
#pragma once

#include "common/foundation/ServiceQuorlin.h"
#include "foundation/Temps.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

class TBoucle;

struct ITachePlanifieeMin : IInterface {
  QL_INTERFACE(ITachePlanifieeMin, IInterface, "{A2E56D21-0192-4793-B357-58230ADDFFC4}")
  // Runs the task if it is due.
  virtual void VerifierExecution() = 0;
};

struct ITachePlanifiee : ITachePlanifieeMin {
  QL_INTERFACE(ITachePlanifiee, ITachePlanifieeMin, "{F1DF3CB4-DF40-464E-8101-F9A0A39EEBBA}")
  virtual TDateTime GetDateDebut() = 0;
  virtual void SetDateDebut(TDateTime AValeur) = 0;
  virtual bool GetActif() = 0;
  virtual void SetActif(bool AValeur) = 0;
  virtual bool GetExecutionImmediate() = 0;
  virtual void SetExecutionImmediate(bool AValeur) = 0;
  virtual bool GetUneSeuleFois() = 0;
  virtual void SetUneSeuleFois(bool AValeur) = 0;
  virtual TDateTime GetPeriode() = 0;
  virtual void SetPeriode(TDateTime AValeur) = 0;
  virtual void Executer() = 0;
};

struct IServiceTachesPlanifiees : IServiceQuorlin {
  QL_INTERFACE(IServiceTachesPlanifiees, IServiceQuorlin, "{B3FFF876-E5D9-4C67-AA59-A0776049C605}")
  virtual void Ajouter(ITachePlanifieeMin* ATache) = 0;
  virtual void Enlever(ITachePlanifieeMin* ATache) = 0;
};

// The local clock the tasks read; tests replace it.
using TypeHorlogeDateTime = TDateTime (*)();

class TTachePlanifiee : public TImplemente<TObjetInterfacable, ITachePlanifiee> {
  QL_CLASSE(TTachePlanifiee, TObjetInterfacable)
public:
  // AParService: checked by the scheduled-tasks service of ADeclenchement;
  // otherwise by a timer of its own on the calling thread's loop (a task
  // that outlives that loop no longer fires).  Created inactive.
  TTachePlanifiee(bool AParService, bool ALibererSurDernierRelease,
                  TypeDeclenchementServiceQuorlin ADeclenchement = TypeDeclenchementServiceQuorlin::dsiIdle);
  ~TTachePlanifiee() override;

  void VerifierExecution() override;
  TDateTime GetDateDebut() override { return FDateDebut; }
  // Also the next due time; does not re-arm the timer.
  void SetDateDebut(TDateTime AValeur) override;
  bool GetActif() override { return FActif; }
  void SetActif(bool AValeur) override;
  bool GetExecutionImmediate() override { return FExecutionImmediate; }
  void SetExecutionImmediate(bool AValeur) override;
  bool GetUneSeuleFois() override { return FUneSeuleFois; }
  void SetUneSeuleFois(bool AValeur) override;
  TDateTime GetPeriode() override { return FPeriode; }
  void SetPeriode(TDateTime AValeur) override { FPeriode = AValeur; }
  void Executer() override = 0;

  TDateTime ProchaineExecution() const { return FProchaineExecution; }
  // The timer's present interval in ms; 0 when disarmed (or service-driven).
  int64_t IntervalleTimer() const { return FIntervalleTimer; }

  static TypeHorlogeDateTime DefinirHorloge(TypeHorlogeDateTime AHorloge);
  static TDateTime Maintenant();
  // The timer's interval for a delay: the delay in ms plus 5 %, at most one
  // minute more, so that the timer fires once the task is due.
  static int64_t IntervalleArmement(TDateTime ADelai);

protected:
  // What Executer raised, as one of the system's exceptions; the schedule
  // moves on anyway.  Journalled as the main loop's work journals it.
  virtual void TraiterErreur(const Exception& E);

private:
  void Armer();
  void SurTimer();
  void DesarmerTimer();

  TypeDeclenchementServiceQuorlin FDeclenchement;
  TRef<ITachePlanifieeMin> FDelegue;
  std::function<void()> FOublierDelegue;
  TDateTime FDateDebut = 0;
  TDateTime FProchaineExecution = 0;
  bool FActif = false;
  bool FExecutionImmediate = false;
  bool FUneSeuleFois = false;
  TDateTime FPeriode = 0;
  bool FParService;
  TBoucle* FBoucle = nullptr;
  // Expired once that loop is gone with its thread: the task may outlive
  // it, and then neither fires nor touches it again.
  std::weak_ptr<const void> FTemoinBoucle;
  uint64_t FTimer = 0;
  int64_t FIntervalleTimer = 0;
};

class TServiceTachesPlanifiees : public TImplemente<TObjetInterfacable, IServiceTachesPlanifiees> {
  QL_CLASSE(TServiceTachesPlanifiees, TObjetInterfacable)
public:
  bool GetActif() override { return FActif; }
  void SetActif(bool AActif) override { FActif = AActif; }
  // A task whose work runs a nested loop causes no nested pass.
  bool EntrerInvocation() override {
    if (FNiveauInvocation != 0) return false;
    FNiveauInvocation = 1;
    return true;
  }
  void SortirInvocation() override { --FNiveauInvocation; }
  void Ajouter(ITachePlanifieeMin* ATache) override { FTaches.emplace_back(ATache); }
  void Enlever(ITachePlanifieeMin* ATache) override;
  // Checks every task of a snapshot; one failing task never stops the others.
  bool Executer() override;

private:
  std::vector<TRef<ITachePlanifieeMin>> FTaches;
  bool FActif = false;
  int32_t FNiveauInvocation = 0;
};

// The two services of the process, one per trigger kind.
class TServicesTachesPlanifiees {
public:
  TServicesTachesPlanifiees();
  ~TServicesTachesPlanifiees();
  void Ajouter(ITachePlanifieeMin* ATache, TypeDeclenchementServiceQuorlin ADeclenchement);
  void Enlever(ITachePlanifieeMin* ATache, TypeDeclenchementServiceQuorlin ADeclenchement);

private:
  TRef<IServiceTachesPlanifiees> FServices[2];
};

class TSingletonTachesPlanifiees : public TClasseFinalisable {
public:
  // Creates the services on first use.
  static void Ajouter(ITachePlanifieeMin* ATache, TypeDeclenchementServiceQuorlin ADeclenchement);
  static void Enlever(ITachePlanifieeMin* ATache, TypeDeclenchementServiceQuorlin ADeclenchement);
  static void Finaliser();
};

} // namespace Quorlin
