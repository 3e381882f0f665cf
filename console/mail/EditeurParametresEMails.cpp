#include "console/mail/EditeurParametresEMails.h"

#include "mail/settings/StockageParametresInternet.h"

namespace Quorlin {

bool TDemandeParametresInternet::EditerParametres(IStockageParametresInternet* AStockageParametresInternet,
                                                  bool AMasquerCopieSauvegardeMail, TCustomTraceur* ATraceur) {
  if (!AStockageParametresInternet) return false;
  TRef<IEditeurParametresEMails> editeur =
      Supports<IEditeurParametresEMails>(AStockageParametresInternet->GetEditeurParametresEMails());
  if (!editeur) return false;
  TypeParametresSmtp parametres;
  AStockageParametresInternet->GetParametresSmtp(parametres);
  const uint8_t options = AMasquerCopieSauvegardeMail ? oepMasquerCopieSauvegarde : 0;
  if (!editeur->Editer(parametres, AStockageParametresInternet->GetGestionnaireMethodeEnvoiEMail().Get(), options,
                       ATraceur, AStockageParametresInternet->GetComplementEditeur().Get()))
    return false;
  AStockageParametresInternet->SetParametresSmtp(parametres);
  return true;
}

} // namespace Quorlin
