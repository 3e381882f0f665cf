// Application services: small pieces of recurring work that the main thread
// runs between two events, kept by trigger and priority.  Whatever loop the
// program runs (the main event loop, or the idle callback of a console-mode
// wait) calls TServicesApplication::Invoquer.
#pragma once

#include "foundation/I_Attente.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>
#include <functional>

namespace Quorlin {

class Exception;

// dsiBouclePrincApp: run by the main loop each time it is about to block;
// dsiIdle: run by the idle handler.
QL_ENUMERATION(TypeDeclenchementServiceQuorlin, dsiBouclePrincApp, dsiIdle)
// Within one trigger the priorities run in this order.
QL_ENUMERATION(TypePrioriteServiceQuorlin, psiEnPremier, psiIndifferent, psiEnDernier)

struct IServiceQuorlin : IInterface {
  QL_INTERFACE(IServiceQuorlin, IInterface, "{1C4FC6CA-13B2-43DA-896D-A8534D13CB79}")
  virtual bool GetActif() = 0;
  virtual void SetActif(bool AActif) = 0;
  // One pass of work; True when there is nothing more to do for now (the loop
  // may block), False to be run again as soon as possible.
  virtual bool Executer() = 0;
  // True admits a run and marks it as running; False while a run is under way.
  virtual bool EntrerInvocation() = 0;
  virtual void SortirInvocation() = 0;
};

// Registry of the services; class-level state only, main thread only (no lock:
// re-entrance comes only from nested loops on the same thread).
class TServicesApplication : public TClasseFinalisable {
public:
  // Registers (or moves) a service at the end of the list of its trigger and
  // priority.  True for a new service, False for one that was moved.  Raises
  // "Arrêt de l'application en cours..." once the trigger is stopping.
  static bool Ajouter(IServiceQuorlin* AService, TypeDeclenchementServiceQuorlin ADeclenchement,
                      TypePrioriteServiceQuorlin APriorite, bool AActiverService);
  static bool Enlever(IServiceQuorlin* AService);
  // Runs the services of a trigger; True when every service that ran answered True.
  static bool Invoquer(TypeDeclenchementServiceQuorlin ADeclenchement);
  // Stops a trigger for the life of the process: deactivates and drops its services.
  static void Arreter(TypeDeclenchementServiceQuorlin ADeclenchement);
  static bool GetArretEnCours(TypeDeclenchementServiceQuorlin ADeclenchement);

  // Set by the event-loop application while its main loop runs; without a main
  // loop every service is an idle service.
  static bool GetBouclePrincipaleActive();
  static void SetBouclePrincipaleActive(bool AActive);

  // Where the main thread's recurring work (these services, scheduled tasks,
  // the loop's timers) reports what it raised and did not catch: the
  // application's journal.  The work goes on either way; without a handler
  // the report is dropped.  The handler is called on the main thread and
  // must not raise.
  using TGestionException = std::function<void(const Exception& AException)>;
  static void DefinirGestionException(TGestionException AGestion);
  static void SignalerException(const Exception& AException);
  // Inside a catch block: the exception being handled, whatever its class.
  static void SignalerExceptionCourante();

  // Class-level finalisation: drops the lists and every reference they hold.
  static void Finaliser();
};

// Base of the services: refuses a run inside its own run.  Concrete services
// override Executer.
class TServiceQuorlinNonReentrant : public TImplemente<TObjetInterfacable, IServiceQuorlin> {
  QL_CLASSE(TServiceQuorlinNonReentrant, TObjetInterfacable)
public:
  using TImplemente::TImplemente;

  bool GetActif() override { return FActif; }
  void SetActif(bool AActif) override { FActif = AActif; }
  bool EntrerInvocation() override;
  void SortirInvocation() override { --FNiveauInvocation; }

  bool Actif() const { return FActif; }

private:
  bool FActif = false;
  int32_t FNiveauInvocation = 0;
};

// End-of-wait condition of the main loop: the loop may block only when every
// dsiBouclePrincApp service is done.
class TConditionAttenteBouclePrincipale
    : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
  QL_CLASSE(TConditionAttenteBouclePrincipale, TObjetInterfacable)
public:
  bool EstRemplie(bool AArretApplication, bool ATraitementsPermis) override;
};

TRef<IConditionFinDAttente> CreerConditionAttenteBouclePrincipale();

} // namespace Quorlin
