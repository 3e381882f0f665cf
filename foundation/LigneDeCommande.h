// The program's one reader of its own command line: parameters up to a "--"
// separator, switches written "-Nom" or "/Nom" (case counts), and the value
// that follows a switch.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Quorlin {

class TLigneDeCommande : public TClasseNonInstanciable {
public:
  // Parameters before the first "--" (parameter 0, the program, not counted).
  static int32_t ParamCount();
  // The parameter at that position (0: the program); '' past ParamCount.
  static String ParamStr(int32_t AIndice);
  // Every parameter after the program, a "--" and what follows it included.
  static std::vector<String> TousLesParametres();
  static bool IemeParametreEst(int32_t AIndice, StringView ACommutateur);
  static bool ParametrePresent(StringView ACommutateur);
  // AValeur receives the parameter after the switch ('' when it is the last);
  // true when that value is not itself an option.  False, AValeur unchanged,
  // when the switch is absent.
  static bool ValeurParam(StringView ACommutateur, String& AValeur);
  // Begins with "-", or with "/" without another "/" (an absolute path is a
  // value, not a switch).
  static bool ParametreEstUneOption(StringView ATexte);

  // "-h", "--help", "-help", "/?" or "--version" as the first word: what a
  // Linux program answers at once on its standard output, the help AAide
  // (a printf format whose %1$s is ANom) or ANom and AVersion on one line.
  // The exit status, 1 when the answer could not be written; nothing for
  // any other first word.
  static std::optional<int> RepondreQuestion(const char* AAide, const char* ANom, const std::string& AVersion);

  // Replaces the parameters read from the process (program first); an empty
  // list goes back to the process's own.  For programs handed their arguments
  // by another layer, and for tests.
  static void DefinirParametres(std::vector<String> AParametres);
};

} // namespace Quorlin
