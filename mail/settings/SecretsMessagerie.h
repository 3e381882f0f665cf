// The secrets of the mail settings (passwords, client secrets, tokens) as
// they are stored: "v2:" and the Base64 of a random nonce, the AES-256-GCM
// cipher text of the value's protected form and its tag, the element's name
// authenticated with it.  The key is the installation's: 32 random bytes in
// a file only its owner reads, made on first use; a systemd credential of
// the same name takes its place.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Offuscation.h"
#include "security/SecretsChiffres.h"

namespace Quorlin {

QL_RESSOURCE(SecretsMessagerie, RS_SecretMessagerieIllisible_S,
             u"Une valeur protégée des paramètres d'envoi des e-mails est illisible (%s).")
QL_RESSOURCE(SecretsMessagerie, RS_CleSecretsMessagerieIllisible_S,
             u"La clé des secrets des paramètres d'envoi des e-mails est illisible : %s")

// The key file's name, also the systemd credential's (the form is
// security/SecretsChiffres.h's).
inline constexpr char16_t KNomCleSecretsMessagerie[] = u"cle-secrets-messagerie";

// The folder of the key file (the controller gives its state folder); empty
// goes back to the default: $STATE_DIRECTORY, else the user's XDG state
// folder under "quorlin".
void DefinirDossierCleSecretsMessagerie(const String& ADossier);
// The key file used now: the credential when the unit has one.
String CheminCleSecretsMessagerie();

// The stored text of a protected value under the element ANom.
String ChiffrerSecretMessagerie(StringView ANom, const TypeMotDePasseOffusque& AValeur);
// Both stored forms: "v2:", and the older hexadecimal one (scrambled only),
// which the next write replaces.  Raises on a damaged value or one sealed
// under another name or key.
TypeMotDePasseOffusque DechiffrerSecretMessagerie(StringView ANom, StringView ATexte);

} // namespace Quorlin
