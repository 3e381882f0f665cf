// Tools for the system's developers, present in the delivered programs: the
// handler of failed assertions (stop in an attached debugger, or ask the
// developer), the prompts it uses, and the search of a unit's source files
// in the source tree the executable was built from.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Exception.h"

#include <array>
#include <cstdint>
#include <sys/types.h>
#include <vector>

namespace Quorlin {

// Raised by the standard behaviour on a failed assertion.
QL_EXCEPTION(EAssertionFailed, Exception)

// Texts of the prompt buttons of identifiers 1 to 11 (OK, Cancel, Abort,
// Retry, Ignore, Yes, No, Close, Help, Try again, Continue); '' keeps the
// display's own text.
struct TypeNomsBoutons {
  std::array<String, 11> Nom;
};

// Flags and answers of the prompts, in the values the display layer takes.
inline constexpr uint32_t mbOuiNon = 0x04;
inline constexpr uint32_t mbOuiNonAnnuler = 0x03;
inline constexpr uint32_t mbIconeErreur = 0x10;
inline constexpr uint32_t mbIconeQuestion = 0x20;
inline constexpr int32_t idAnnuler = 2;
inline constexpr int32_t idOui = 6;
inline constexpr int32_t idNon = 7;

// What shows a task-modal prompt; installed by the program that has a
// display.  Answers a button identifier.
using TypeBoiteDeveloppeur = int32_t (*)(const String& ATitre, const String& ATexte, uint32_t AOptions,
                                         const TypeNomsBoutons* ANomsBoutons);
void DefinirBoiteDeveloppeur(TypeBoiteDeveloppeur ABoite);
bool BoiteDeveloppeurDisponible();

// Thread identifiers of this process.
std::vector<pid_t> ThreadsDuProcessus(bool AAvecThreadAppelant);

// 0 when no prompt can be shown.  Other threads are never suspended: a
// prompt must not wait for them either.
int32_t MessageBoxBoutonsNommes(const String& ACaption, const String& AText, uint32_t AFlags,
                                const TypeNomsBoutons& ABoutons);
int32_t MessageBoxThreadsSuspendus(const String& ACaption, const String& AText, uint32_t AFlags);

// 0 continue, 1 stop in the debugger, 2 ignore this check from now on.
int32_t DemanderArretDebogueur(const String& ACaption, const String& AText, const String& AConfirmation);
// Stops in the attached debugger (SIGTRAP); never call it without one.
void PointDArretDebogueur();
bool DebogueurPresent();

// The run time's behaviour for a failed assertion: raises EAssertionFailed.
using TypeGestionnaireAssertion = void (*)(const String& AMessage, const String& AFichier, int32_t ALigne,
                                           const void* AAdresse);
void InstallerGestionnaireAssertion();
void DesinstallerGestionnaireAssertion();
// Behaves as the library options say for the calling thread.
void GestionnaireAssertion(const String& AMessage, const String& AFichier, int32_t ALigne, const void* AAdresse);
// Calls the installed handler; the site's address tells one assertion from
// another.
[[gnu::noinline]] void AssertionEchouee(const String& AMessage, const char* AFichier, int32_t ALigne);

#define QL_ASSERT(ACondition, AMessage)                                                                             \
  do {                                                                                                             \
    if (!(ACondition)) ::Quorlin::AssertionEchouee((AMessage), __FILE__, __LINE__);                               \
  } while (0)

struct TSearchPathUses {
  String FilePath;
  std::vector<String> UsesInterfaces;      // project includes of the header
  std::vector<String> UsesImplementation;  // project includes of the source
  String ErrorNotFound;                    // '' on success
};

// Finds the project (the first folder above the executable whose
// CMakeLists.txt declares a project), then the unit's header (else its
// source) in it; with AAvecUses, the project files both include.
bool CheminsUnite(const String& AUnite, TSearchPathUses& AResultat, bool AAvecUses);
// The same from a given executable path.
bool CheminsUniteDepuis(const String& AExecutable, const String& AUnite, TSearchPathUses& AResultat, bool AAvecUses);

} // namespace Quorlin
