/*
 * Seals and opens the mail secrets through one vault shared by the whole process. The element name
 * goes into both operations, so a text must be read under the name it was written with.
 */
#include "mail/settings/SecretsMessagerie.h"

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

namespace Quorlin {

namespace {

TCoffreSecrets& Coffre() {
  static TCoffreSecrets coffre(KNomCleSecretsMessagerie, RS_CleSecretsMessagerieIllisible_S);
  return coffre;
}

} // namespace

void DefinirDossierCleSecretsMessagerie(const String& ADossier) { Coffre().DefinirDossier(ADossier); }

String CheminCleSecretsMessagerie() { return Coffre().CheminCle(); }

String ChiffrerSecretMessagerie(StringView ANom, const TypeMotDePasseOffusque& AValeur) {
  return Coffre().Chiffrer(ANom, AValeur.GetHexa());
}

TypeMotDePasseOffusque DechiffrerSecretMessagerie(StringView ANom, StringView ATexte) {
  String hexa;
  // A false result means the text is not in the sealed form: it is then taken as the older
  // hexadecimal one.
  if (!Coffre().Dechiffrer(ANom, ATexte, hexa, Format(Res(RS_SecretMessagerieIllisible_S), {String(ANom)})))
    return TypeMotDePasseOffusque::CreateHexa(ATexte);
  return TypeMotDePasseOffusque::CreateHexa(hexa);
}

} // namespace Quorlin
