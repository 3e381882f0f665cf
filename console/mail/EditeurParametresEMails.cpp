/*
 * Runs one edit of the mail sending parameters on a local copy: the storage supplies the current
 * values and the editor, and gets the values back when that editor returns true. A cancelled edit
 * writes nothing back.
 */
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
  // The storage's own choice of hiding the identity choice (its options' bit 1).
  uint8_t options = (AStockageParametresInternet->GetOptions() & 2) ? oepMasquerChoixIdentite : 0;
  // Added to the bit the storage may have set, not put in its place: with both, options is 1 | 2 =
  // 3.
  if (AMasquerCopieSauvegardeMail) options |= oepMasquerCopieSauvegarde;
  if (!editeur->Editer(parametres, AStockageParametresInternet->GetGestionnaireMethodeEnvoiEMail().Get(), options,
                       ATraceur, AStockageParametresInternet->GetComplementEditeur().Get()))
    return false;
  AStockageParametresInternet->SetParametresSmtp(parametres);
  return true;
}

} // namespace Quorlin
