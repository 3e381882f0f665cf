// The work session of a persisted base: open while the base holds changes
// that no whole write has saved yet.  Every change of state is announced
// once to the base's event subscribers.
#pragma once

#include "database/persistence/I_InfosNetBase.h"
#include "foundation/ObjetInterfacable.h"
#include "serialisation/InvocateurMultiple.h"

namespace Quorlin {

class TBaseXi;
struct IControleBase;

QL_EVENEMENT(TSessionDeTravailChangeEvent, ISessionDeTravail*)

class TNetSessionDeTravail : public TImplemente<TObjetInterfacable, ISessionDeTravail> {
  QL_CLASSE(TNetSessionDeTravail, TObjetInterfacable)
public:
  // The controller is not kept.
  TNetSessionDeTravail(TBaseXi* ABaseXi, TGestionnaireInvocateursMultiples* AEvenements, IControleBase* AControle,
                       IInterface* AControleur);
  ~TNetSessionDeTravail() override;

  void FermerSession() override;
  // Nothing while modifications of the base are forbidden.
  void OuvrirSession() override;
  bool EstOuverte() override { return FOuverte; }

  virtual bool PeutOuvrir();

private:
  void Annoncer();

  TGestionnaireInvocateursMultiples* FEvenements;  // the base's
  bool FOuverte = false;
  TBaseXi* FBaseXi;  // not owned
  TRef<IControleBase> FControle;
};

} // namespace Quorlin
