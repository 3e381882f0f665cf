/*
 * Gives a rich client's installer the controller's external address and port as a short text, read
 * from the settings again at each request, so a change shows in the next download.
 */
#include "http/handlers/TraitementRequeteInstallClientRiche.h"

#include "application/ParametresConnexionClientRiche.h"
#include "foundation/DictionnaireExtensions.h"
#include "http/server/EchangeServeurHttp.h"
#include "platform/rtl/Chaine.h"

namespace Quorlin {

String TTraitementRequeteInstallClientRiche::TexteParametresClientRiche() {
  TRef<IParametresConnexionClientRiche> parametres =
      TSingletonDictionnaireExtensions::GetExtension<IParametresConnexionClientRiche>(true);
  if (!parametres) return String();
  const String adresse = parametres->GetAdresseExterne();
  const uint16_t port = parametres->GetPortExterne();
  // One without the other is useless to the installer, so "Roduruziva=host:0" is never sent.
  if (adresse.empty() || port == 0) return String();
  return u"Roduruziva=" + adresse + u":" + IntToStr(port);
}

void TTraitementRequeteInstallClientRiche::TraiterRequete(TEchangeConnexionHttp* AEchange) {
  AEchange->SetTexteReponse(TexteParametresClientRiche());
  AEchange->SetTypeContenu(u"application/binary");
}

} // namespace Quorlin
