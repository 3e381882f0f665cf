/*
 * Accepts a password policy only when its minimum length lies between 12 and 32 inclusive and at
 * least three options are set.
 */
#include "sessions/userbase/Type_OptionsGenerationMotDePasse.h"

namespace Quorlin {

bool TailleMinMotDePasseConforme(int32_t ATaille) {
  return ATaille >= TailleMinMotDePasseConformeMinimum && ATaille <= TailleMaxMotDePasse;
}

bool OptionsMotDePasseConformes(TypeOptionsGenerationMotDePasse AOptions) {
  int32_t n = 0;
  // Letter, digit and identifier check give n = 3, which passes.
  for (unsigned i = 0; i < QlNombreValeurs(TypeOptionGenerationMotDePasse{}); ++i) n += AOptions.Bit(i) ? 1 : 0;
  return n >= NombreOptionsMotDePasseConformeMinimum;
}

bool PolitiqueMotDePasseConforme(int32_t ATaille, TypeOptionsGenerationMotDePasse AOptions) {
  return TailleMinMotDePasseConforme(ATaille) && OptionsMotDePasseConformes(AOptions);
}

} // namespace Quorlin
