// Watch over the calls of a link that wait for their answer: when the watch
// ends, every waiting call is interrupted and its caller receives an
// exception answer instead of waiting for ever.  The check runs as an
// idle-time service, which the callers' waits keep running.
#pragma once

#include "serialisation/I_Interlocuteur.h"
#include "common/foundation/ServiceQuorlin.h"

#include <vector>

namespace Quorlin {

QL_RESSOURCE(GestionAttenteMaxInterlocuteur, RS_InterruptionEnCours, u"Interruption en cours.")

// One waiting call.
struct IInfoEchangeInterlocuteur : IInterface {
  QL_INTERFACE(IInfoEchangeInterlocuteur, IInterface, "{B587C50D-9D46-4CF5-85AA-19390BD7B5AA}")
  virtual TRef<IInterlocuteur> GetInterlocuteur() = 0;
  virtual int32_t GetIdRequete() = 0;
  virtual void Interrompre(const String& AMessage) = 0;
};

class TInfoEchangeInterlocuteur : public TImplemente<TObjetInterfacable, IInfoEchangeInterlocuteur> {
  QL_CLASSE(TInfoEchangeInterlocuteur, TObjetInterfacable)
public:
  TInfoEchangeInterlocuteur(IInterlocuteur* AInterlocuteur, const TGUID& AIdSource, const TGUID& AIdCible,
                            int32_t AIdRequete, int32_t AAutorisations)
      : TImplemente(true), FInterlocuteur(AInterlocuteur), FIdSource(AIdSource), FIdCible(AIdCible),
        FIdRequete(AIdRequete), FAutorisations(AAutorisations) {}

  TRef<IInterlocuteur> GetInterlocuteur() override { return FInterlocuteur; }
  int32_t GetIdRequete() override { return FIdRequete; }
  void Interrompre(const String& AMessage) override;

private:
  TRef<IInterlocuteur> FInterlocuteur;
  TGUID FIdSource;
  TGUID FIdCible;
  int32_t FIdRequete;
  int32_t FAutorisations;
};

class TGestionAttenteMaxInterlocuteur;

// The idle-time turn of a manager.
class TServiceAttenteMaxInterlocuteur : public TServiceQuorlinNonReentrant {
  QL_CLASSE(TServiceAttenteMaxInterlocuteur, TServiceQuorlinNonReentrant)
public:
  explicit TServiceAttenteMaxInterlocuteur(TGestionAttenteMaxInterlocuteur* AGestion)
      : TServiceQuorlinNonReentrant(true), FGestion(AGestion) {}
  bool Executer() override;
  void Detacher() { FGestion = nullptr; }

private:
  TGestionAttenteMaxInterlocuteur* FGestion;  // the manager owns this service
};

class TGestionAttenteMaxInterlocuteur : public TImplemente<TObjetInterfacable, IGestionAttenteMaxInterlocuteur> {
  QL_CLASSE(TGestionAttenteMaxInterlocuteur, TObjetInterfacable)
public:
  // Registers its idle-time service, which runs only while calls wait.
  TGestionAttenteMaxInterlocuteur();
  ~TGestionAttenteMaxInterlocuteur() override;

  // Raises "Interruption en cours." while an interruption is under way.
  void Debut(IInterlocuteur* AInterlocuteur, const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdRequete,
             int32_t AAutorisations) override;
  void Fin(IInterlocuteur* AInterlocuteur, int32_t AIdRequete) override;
  // Interrupts every waiting call once; new calls are refused until the
  // list is empty again.
  void Interrompre(const String& AMessage);

  virtual void Demarrer();
  virtual void Arreter();
  // The periodic check.
  virtual void Verifier() = 0;

  bool InterruptionEnCours() const { return FInterruptionEnCours; }
  size_t NombreEchanges() const { return FEchanges.size(); }

private:
  std::vector<TRef<IInfoEchangeInterlocuteur>> FEchanges;
  TRef<TServiceAttenteMaxInterlocuteur> FService;
  bool FInterruptionEnCours = false;
};

} // namespace Quorlin
