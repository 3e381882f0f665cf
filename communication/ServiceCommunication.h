// The communication service on the main thread: activation and deactivation
// with their waits, the fan-out of channel events to the subscribers, the
// deferred requests, and the hand-off of events and requests between the main
// thread and the communication thread.
#pragma once

#include "communication/I_ServiceCommunication.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/I_Attente.h"

#include <array>
#include <memory>
#include <atomic>
#include <mutex>

namespace Quorlin {

QL_RESSOURCE(ServiceCommunication, RS_EchecOuvertureCanal, u"Échec de l'ouverture du canal de communication.")
QL_RESSOURCE(ServiceCommunication, RS_DelaiOuvertureDepasse,
             u"Le délai maximal pour l'ouverture du canal de communication est dépassé.")

class TThreadCommunication;

// Channel events crossing from the communication thread to the main thread.
class TActionAbonneCommunication : public TObjetEmpilable {
  QL_CLASSE(TActionAbonneCommunication, TObjetEmpilable)
public:
  virtual void Executer(IAbonneCommunication* AAbonne) = 0;
};

struct IAvecPileActionsAbonneCommunication : IInterface {
  QL_INTERFACE(IAvecPileActionsAbonneCommunication, IInterface, "{3BC6D91C-C638-40FE-82B7-E5975B530B39}")
  // Takes ownership of the action.
  virtual void EmpilerAction(TObjetEmpilable* AAction) = 0;
};

// Each event becomes an action queued on AAvecPile; received bytes are taken
// (the caller's variable is cleared).
TRef<IAbonneCommunication> CreerProxyAbonneCommunication(IAvecPileActionsAbonneCommunication* AAvecPile);

class TServiceCommunication : public TImplemente<TObjetInterfacable, IServiceCommunication> {
  QL_CLASSE(TServiceCommunication, TObjetInterfacable)
public:
  TServiceCommunication(IAttente* AAttente, bool AActif, bool AReveilSurInactivite);
  ~TServiceCommunication() override;

  // IServiceQuorlin: to be invoked while active or while events wait; turning
  // it off waits until the stop has gone through.
  bool GetActif() override { return FActif || AvecTraitementsEnAttente(); }
  void SetActif(bool AActif) override;
  bool Executer() override;
  bool EntrerInvocation() override {
    ++FNbEntrees;
    return true;
  }
  void SortirInvocation() override { --FNbEntrees; }

  // IServiceCommunication
  TPileInvocationsMultiples* GetPileInvocations() override { return FPileInvocations; }
  void SetPileInvocations(TPileInvocationsMultiples* APile) override { FPileInvocations = APile; }
  TRef<IInvocateurMultiple<IAbonneCommunication>> GetAbonnes() override { return FAbonnes; }
  void SetAbonnes(IInvocateurMultiple<IAbonneCommunication>* AInvocateur) override;
  TRef<IInvocateurMultiple<IAbonneServiceAvecDemandesDifferees>> GetAbonnesDemandesDifferees() override {
    return FAbonnesDemandesDifferees;
  }
  void SetAbonnesDemandesDifferees(IInvocateurMultiple<IAbonneServiceAvecDemandesDifferees>* AInvocateur) override {
    FAbonnesDemandesDifferees = AInvocateur;
  }
  bool EstActif() override { return FActif; }
  void Activer(bool AActiver) override;
  void Demarrer() override;
  void DemanderExecutionDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) override;
  int32_t NouvelIdEchange() override;

  // Events from the communication thread, replayed on the main thread.
  void TraiterEvenementActivation();
  TRef<IAbonneCommunication> Relais();
  // The two events of every message, made on the subscribers directly when
  // the invoker allows it; the same subscribers, order and queue either way.
  void RelayerReception(uint64_t ACanal, TBytes& ADonnees);
  void RelayerEnvoi(uint64_t ACanal, int32_t AIdEchange);

protected:
  virtual void TerminerDesactivation();
  virtual void EmpilerAction(TObjetEmpilable* AAction) = 0;
  virtual void TraiterActions() = 0;
  virtual bool AvecTraitementsEnAttente();

  IAttente* Attente() const { return FAttente.Get(); }
  IAvecPileActionsAbonneCommunication* DelegueAvecPile() const { return FDelegueAvecPile.Get(); }
  IAbonneCommunication* DelegueAbonne() const { return FDelegueAbonne.Get(); }

private:
  friend class TDelegueAvecPileActionsService;
  void ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption);
  // AAppel(IAbonneCommunication*) made on the subscribers: on each directly
  // through the typed view, else once on the multicast interface.
  template <class F> void Relayer(F& AAppel);

  TRef<IAttente> FAttente;
  bool FActif;
  bool FReveilSurInactivite;
  TPileInvocationsMultiples* FPileInvocations = nullptr;
  TRef<IInvocateurMultiple<IAbonneCommunication>> FAbonnes;
  TVueInvocateurMultiple<IAbonneCommunication>* FVueAbonnes = nullptr;  // FAbonnes, when it is one
  TRef<IInvocateurMultiple<IAbonneServiceAvecDemandesDifferees>> FAbonnesDemandesDifferees;
  int32_t FIdEchange = 0;
  int32_t FNbEntrees = 0;
  std::array<bool, 2> FDemandesDifferees{};
  TRef<IAbonneCommunication> FDelegueAbonne;
  TRef<IAvecPileActionsAbonneCommunication> FDelegueAvecPile;
};

// A service over an endpoint, with its own communication thread.
class TServiceCommPointDAttache : public TServiceCommunication {
  QL_CLASSE(TServiceCommPointDAttache, TServiceCommunication)
public:
  TServiceCommPointDAttache(IPointDAttacheCanauxCommunication* APointDAttache, IAttente* AAttente,
                            bool AEncapsulerMessagesEnModeFlux);
  // Stops the communication first.
  ~TServiceCommPointDAttache() override;

  void Demarrer() override;
  void DemanderArret(bool AForcerFermeture) override;
  void EnvoyerDonnees(uint64_t ACanal, TBytes& ADonnees, int32_t AIdEchange) override;
  void FermerCanal(uint64_t ACanal, const String& ARaison, TypeGraviteErreurCommunication AGravite) override;

protected:
  void TerminerDesactivation() override;
  void EmpilerAction(TObjetEmpilable* AAction) override;
  void TraiterActions() override;
  bool AvecTraitementsEnAttente() override;

private:
  void RetirerTour(TThreadCommunication* AThread);
  // Under FSectionCritique; true when the stack was empty (a wake-up is due).
  bool EmpilerSousVerrou(TObjetEmpilable* AAction);

  TRef<IPointDAttacheCanauxCommunication> FPointDAttache;
  bool FEncapsulerMessagesEnModeFlux;
  std::unique_ptr<TThreadCommunication> FThread;
  TRef<IReveilThread> FReveilThread;
  TPileObjetsEmpilables FPileInterne;
  TPileObjetsEmpilables FPileExterne;  // guarded by FSectionCritique
  std::mutex FSectionCritique;
  // Written under FSectionCritique; read without it to learn that nothing
  // came since the last transfer (the outer stack is then empty).
  std::atomic<bool> FAucuneActionDepuisTransfert{true};
};

// Every connector passes true for AEncapsulerMessagesEnModeFlux.
TRef<IServiceCommunication> CreerServiceCommPointDAttache(IPointDAttacheCanauxCommunication* APointDAttache,
                                                          IAttente* AAttente, bool AEncapsulerMessagesEnModeFlux);

struct IConditionAttenteActivationServiceCommunication : IConditionFinDAttente {
  QL_INTERFACE(IConditionAttenteActivationServiceCommunication, IConditionFinDAttente,
               "{D6E3DE97-9B5B-4B1F-8672-F158402F2C09}")
  // 0: no deadline.
  virtual void DefinirDelaiMax(int64_t ADelai) = 0;
  // Raises with the collected failure texts, one per line.
  virtual void VerifierEchec() = 0;
};

// Waits for the outcome of an activation (or of a deactivation) from the
// channel events.
class TConditionAttenteActivationServiceCommunication
    : public TImplemente<TObjetInterfacable, IConditionAttenteActivationServiceCommunication, IAbonneCommunication> {
  QL_CLASSE(TConditionAttenteActivationServiceCommunication, TObjetInterfacable)
public:
  explicit TConditionAttenteActivationServiceCommunication(bool AAttenteActivation)
      : FAttenteActivation(AAttenteActivation) {}

  bool EstRemplie(bool AArretApplication, bool AApresTraitement) override;
  void DefinirDelaiMax(int64_t ADelai) override;
  void VerifierEchec() override;

  void TraiterActivation() override;
  void TraiterDesactivation() override;
  void TraiterOuvertureCanal(uint64_t, const String&) override {}
  void TraiterFermetureCanal(uint64_t) override {}
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  void TraiterReceptionDonnees(uint64_t, TBytes&) override {}
  void TraiterErreur(uint64_t ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) override;
  void TraiterTrace(const String&) override {}

private:
  void AjouterEchec(const String& AMessage);

  bool FRemplie = false;
  bool FAttenteActivation;
  int64_t FEcheance = INT64_MAX;
  bool FEchec = false;
  String FMessage;
};

// Met once the service has no pending work, or is active again.
class TConditionAttenteArretServiceCommunication : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
  QL_CLASSE(TConditionAttenteArretServiceCommunication, TObjetInterfacable)
public:
  explicit TConditionAttenteArretServiceCommunication(IServiceCommunication* AService) : FService(AService) {}
  bool EstRemplie(bool AArretApplication, bool AApresTraitement) override;

private:
  IServiceCommunication* FService;  // uncounted: the wait runs inside the service's own call
  bool FRemplie = false;
};

} // namespace Quorlin
