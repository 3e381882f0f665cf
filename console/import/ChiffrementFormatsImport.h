// The cipher of the strings that saved import formats keep enciphered (the
// connection settings of a source).  What it writes: "v2:", a random nonce,
// then the AES-256-GCM cipher text and its tag, under the user's own key (32
// random bytes in a file only the user reads, made on first use under the
// user's XDG configuration folder).  What it reads: that form, and the older
// AES-CBC form under the program's former key, which the next save replaces.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IChiffreur;

QL_RESSOURCE(ChiffrementFormatsImport, RS_CleFormatsImportIllisible_S,
             u"La clé des formats d'import est illisible : %s")

inline constexpr char KPrefixeChiffrementFormatsImport[] = "v2:";

TRef<IChiffreur> CreerChiffreurFormatsImport();

// The key file: $XDG_CONFIG_HOME (else ~/.config) + "/quorlin/import/cle-formats".
// A folder given here replaces the configuration folder (tests); empty goes
// back to it.
void DefinirDossierConfigurationFormatsImport(const String& ADossier);
String CheminCleFormatsImport();

// The former key of saved formats, read only (a setting; the default is the
// program's).
void DefinirCleHistoriqueFormatsImport(const TBytes& ACle);

} // namespace Quorlin
