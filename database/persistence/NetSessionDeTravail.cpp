#include "database/persistence/NetSessionDeTravail.h"

#include "database/bases/BaseXi.h"
#include "database/commands/I_BaseTrans.h"
#include "database/persistence/NetBase.h"

namespace Quorlin {

TNetSessionDeTravail::TNetSessionDeTravail(TBaseXi* ABaseXi, TGestionnaireInvocateursMultiples* AEvenements,
                                           IControleBase* AControle, IInterface*)
    : FEvenements(AEvenements), FBaseXi(ABaseXi), FControle(AControle) {}

TNetSessionDeTravail::~TNetSessionDeTravail() {
  FEvenements = nullptr;
  FControle = nullptr;
}

bool TNetSessionDeTravail::PeutOuvrir() {
  TRef<IBaseTrans> transactions = FBaseXi ? FBaseXi->GestionnaireTransactions() : nullptr;
  return !transactions || !transactions->ModificationsInterdites();
}

void TNetSessionDeTravail::Annoncer() {
  if (FEvenements) FEvenements->GetInvocateur<TSessionDeTravailChangeEvent>()->Invocateur()(this);
}

void TNetSessionDeTravail::OuvrirSession() {
  if (FOuverte || !PeutOuvrir()) return;
  FOuverte = true;
  Annoncer();
}

void TNetSessionDeTravail::FermerSession() {
  if (!FOuverte) return;
  FOuverte = false;
  Annoncer();
}

} // namespace Quorlin
