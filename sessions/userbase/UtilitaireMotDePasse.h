// Checking a password against a policy's rules and generating one that
// satisfies them.  Generated passwords draw every character from the
// system's cryptographic generator.
#pragma once

#include "foundation/CustomCodage.h"
#include "security/OffuscationMemoire.h"
#include "sessions/userbase/Type_OptionsGenerationMotDePasse.h"

#include <span>
#include <vector>

namespace Quorlin {

struct TypeParametresSaisieMotsDePasse {
  int32_t TailleMin = 0;
  TypeOptionsGenerationMotDePasse CaracteresObligatoires;
};

class TUtilitaireMotDePasse : public TClasseNonInstanciable {
public:
  // True when the password is long enough, holds every class the options
  // ask for, is none of AChainesInterdites (case aside) and is not refused as
  // identical to the login (the caller compares and passes the result).
  // Never raises; the outputs tell which rule failed.
  static bool VerifContrainte(int32_t ATailleMinMotDePasse,
                              TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse, const String& AMotDePasse,
                              std::span<const String> AChainesInterdites, bool AInterdireMDPIdentique,
                              bool AMotDePasseIdentique, TypesPwdChar& AErrTypesManquants, bool& AErrTropCourt,
                              bool& AErrRepetitions, bool& AErrChaines);
  static bool VerifContrainte(int32_t ATailleMinMotDePasse,
                              TypeOptionsGenerationMotDePasse AOptionsGenerationMotDePasse, const String& AMotDePasse,
                              std::span<const String> AChainesInterdites, bool AInterdireMDPIdentique,
                              bool AMotDePasseIdentique);
  // TailleMin characters, none repeated, none easily confused, with every
  // class the options ask for.  EArgumentOutOfRangeException when the length
  // cannot be met.
  static TypeMotDePasseOffusque GenererMotDePasseAleatoire(
      const TypeParametresSaisieMotsDePasse& AParametresMotsDePasse);
  // The minimum lengths an administrator may choose.
  static std::vector<int32_t> TaillesPossiblesMinMotDePasse();
};

} // namespace Quorlin
