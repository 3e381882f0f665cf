/*
 * Makes a process's execution context from the first source that gives an identifier: the caller,
 * the command line, then the program's path. The derived identifier depends on that path alone, so
 * processes started from one path share it.
 */
#include "common/foundation/ContexteExecution.h"

#include "foundation/LigneDeCommande.h"
#include "foundation/Path.h"
#include "platform/crypto/Crypto.h"
#include "platform/rtl/Exception.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace Quorlin {

String IdentifiantExecutableDe(StringView ACheminComplet) {
  // MD5 of the path: a stable identifier, not a secret.  The checked binding
  // is called directly because this library sits below the hashing unit.
  std::string chemin = U8(AnsiUpperCase(ACheminComplet));
  uint8_t empreinte[16];
  // An MD5 digest has 16 bytes, as many as a GUID. Changing the capitals or the UTF-8 step would
  // change the identifiers already derived.
  HacherEnUneFois(ResoudreHandleBCrypt(BCRYPT_MD5_ALG_HANDLE), chemin.data(), chemin.size(), empreinte,
                  sizeof empreinte);
  return TGUID::DepuisOctets(empreinte).EnChaine();
}

String IdentifiantExecutable() { return IdentifiantExecutableDe(TPath::FichierProgramme()); }

TRef<IContexteExecution> CreerContexteExecution(const String& ANomCommutateur,
                                                uint8_t AGenreProcessus,
                                                const std::optional<String>& AIdentifiant,
                                                bool ADeriverDeLExecutable,
                                                bool ATolererAbsence) {
  String identifiant;
  // An identifier given but empty still counts as given.
  if (AIdentifiant) {
    identifiant = *AIdentifiant;
  } else if (!TLigneDeCommande::ValeurParam(ANomCommutateur, identifiant)) {
    // Derivation goes before tolerance: with both flags set, a missing switch yields a derived
    // identifier, not nullptr.
    if (ADeriverDeLExecutable) identifiant = IdentifiantExecutable();
    else if (ATolererAbsence) return nullptr;
    else throw Exception(Res(RS_LanceSansParametresExecution));
  }
  return TRef<IContexteExecution>(Nouveau<TContexteExecution>(AGenreProcessus, identifiant));
}

} // namespace Quorlin
