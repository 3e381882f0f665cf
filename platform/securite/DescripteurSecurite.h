// Access rules written as SDDL text, given their local meaning: which local
// users (by uid) may read, write or execute an object such as the socket of a
// named pipe, and the file mode that goes with it.
//
// Only what a local object can honour is kept from the text: the DACL's allow
// and deny entries, their generic or file rights (read, write, execute) and
// who they name.  Owner, group and SACL parts are checked for syntax and
// otherwise ignored.  Accounts map as follows:
//   everyone, authenticated, interactive and local users -> every uid;
//   administrators, local system and the service accounts -> uid 0;
//   owner rights, creator owner -> the uid that owns the object;
//   network logons, anonymous and other accounts -> no local uid.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

// Rights bits, in the order of a file mode's triplet.
constexpr uint32_t DROIT_EXECUTER = 1;
constexpr uint32_t DROIT_ECRIRE = 2;
constexpr uint32_t DROIT_LIRE = 4;
constexpr uint32_t DROITS_TOUS = DROIT_LIRE | DROIT_ECRIRE | DROIT_EXECUTER;

// Who an entry names, in local terms.
enum class TypeAyantDroit : uint8_t {
  adTousLesUtilisateurs,
  adAdministrateurs,
  adProprietaire,
  adAucunUtilisateurLocal
};

struct TEntreeDroits {
  bool Refus = false;
  uint32_t Droits = 0;  // DROIT_… bits
  TypeAyantDroit AyantDroit = TypeAyantDroit::adAucunUtilisateurLocal;
  // The entry as written: its access mask and its account (alias or SID).
  uint32_t Masque = 0;
  String Compte;
};

struct TDescripteurSecurite {
  // No DACL, or "NO_ACCESS_CONTROL": everybody has every right.
  bool SansControleAcces = true;
  // False when the text has no "D:" part at all.
  bool DaclPresente = false;
  std::vector<TEntreeDroits> Entrees;  // in evaluation order
};

// Reads an SDDL text.  False, with errno set to EINVAL, when the text is not
// valid SDDL or uses an entry kind that has no local meaning (object ACEs).
bool ConvertirSddl(StringView ASddl, TDescripteurSecurite& ADescripteur);

// The rights that the entries grant to AUid, AUidProprietaire owning the
// object; entries are read in order and the first one to decide a bit wins.
uint32_t DroitsAccordes(const TDescripteurSecurite& ADescripteur, uint32_t AUid,
                        uint32_t AUidProprietaire);
bool AccesAutorise(const TDescripteurSecurite& ADescripteur, uint32_t AUid,
                   uint32_t AUidProprietaire, uint32_t ADroitsDemandes);

// File mode (permission bits only) of an object owned by AUidProprietaire:
// owner triplet from the owner's rights, group and others from the rights of
// an ordinary local user.  The uid check stays needed for what the mode
// cannot express (a denied root, a user-specific rule).
uint32_t ModeFichier(const TDescripteurSecurite& ADescripteur, uint32_t AUidProprietaire);

} // namespace Quorlin
