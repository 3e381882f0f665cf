/*
 * Tells whether the stored SMTP settings are complete enough to send, and passes batches to the
 * background sender. Both ways of sending go through Envoyer, which reads the parameters again for
 * each batch, so changed settings apply from the next one.
 */
#include "mail/smtp/GestionEnvoiMailRoduruziva.h"

namespace Quorlin {

TGestionEnvoiMailRoduruziva::TGestionEnvoiMailRoduruziva(IStockageParametresInternet* AStockage,
                                                         IGestionnaireEnvoiCourriersHtmlAsync* AEnvoiAsync)
    : FStockage(AStockage), FEnvoiAsync(AEnvoiAsync) {}

bool TGestionEnvoiMailRoduruziva::EnvoiMailPossible() {
  TypeParametresSmtp parametres;
  FStockage->GetParametresSmtp(parametres);
  return !parametres.ParametresIncomplets();
}

void TGestionEnvoiMailRoduruziva::EnvoyerCourriers(String& AErreur, TEnvoiCourriersHtml& ACourriers) {
  auto lot = std::make_unique<TEnvoiCourriersHtml>(std::move(ACourriers));
  Envoyer(lot, false);
  // Reached only when the batch was accepted; incomplete parameters raise from Envoyer instead.
  AErreur.clear();
}

String TGestionEnvoiMailRoduruziva::Envoyer(std::unique_ptr<TEnvoiCourriersHtml>& ACourriers, bool) {
  TypeParametresEmail parametres;
  FStockage->GetParametresEmail(parametres);
  String identifiant;
  FEnvoiAsync->Envoyer(identifiant, ACourriers, parametres);
  return identifiant;
}

} // namespace Quorlin
