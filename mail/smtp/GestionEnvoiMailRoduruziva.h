// The controller's mail facility: whether its stored SMTP settings can send,
// and batches handed to the background sender with the sending parameters
// of the moment.
#pragma once

#include "mail/settings/StockageParametresInternet.h"
#include "mail/smtp/EnvoiCourriersHtmlAsync.h"
#include "mail/smtp/I_GestionEnvoiMail.h"

namespace Quorlin {

class TGestionEnvoiMailRoduruziva : public TImplemente<TObjetInterfacable, IGestionEnvoiMail> {
  QL_CLASSE(TGestionEnvoiMailRoduruziva, TObjetInterfacable)
public:
  TGestionEnvoiMailRoduruziva(IStockageParametresInternet* AStockage,
                              IGestionnaireEnvoiCourriersHtmlAsync* AEnvoiAsync);

  bool EnvoiMailPossible() override;
  // The batch's mails move to the background sender; AErreur stays empty.
  void EnvoyerCourriers(String& AErreur, TEnvoiCourriersHtml& ACourriers) override;
  String Envoyer(std::unique_ptr<TEnvoiCourriersHtml>& ACourriers, bool APrioritaire) override;

private:
  TRef<IStockageParametresInternet> FStockage;
  TRef<IGestionnaireEnvoiCourriersHtmlAsync> FEnvoiAsync;
};

} // namespace Quorlin
