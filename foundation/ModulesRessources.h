// The run time's modules and their resources.  The program is the one module
// of the process; its resources are the files embedded at build time.  A
// resource library (the translated texts) is a zip archive loaded as data:
// each resource is an entry named "<NAME>.<language identifier>" (for
// instance "CHAINES.1036"), and the entry "VERSION" holds its version as text
// ("5.2.1.0").  Stored and deflated entries are read; anything else in the
// archive (encryption, zip64) makes it unreadable.
#pragma once

#include "foundation/Version.h"
#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

using THandleModule = uintptr_t;

// The program's own module handle.
THandleModule HInstanceProgramme();

struct TypeModuleProcessus {
  THandleModule Instance = 0;
  // Module its resources are read from: 0 until one is attached.
  THandleModule RessourceHandle = 0;
  String NomFichier;  // full path of the module's file
};

// A copy of the module list, in list order.
std::vector<TypeModuleProcessus> ListeModules();
void DefinirRessourceHandleModule(THandleModule AInstance, THandleModule ARessourceHandle);
// The module whose resources stand for AInstance's; the first lookup goes
// through ModuleDeRessourcesPour and, when that gives none, the module
// answers for itself.
THandleModule TrouverModuleRessources(THandleModule AInstance);

// 0 when the file cannot be read as a resource library.
THandleModule ChargerBibliothequeRessources(StringView AFichier);
// False for a handle that is not a loaded library.
bool LibererBibliothequeRessources(THandleModule AModule);

// The bytes of the resource ANom (RCDATA) in that language (the program's
// module ignores the language).  False when absent or unreadable.
bool LireRessourceModule(THandleModule AModule, StringView ANom, uint16_t ALangue, TBytes& AOctets);
// The languages in which the module holds ANom, in increasing order.  False
// (errno EBADF) when AModule is not a loaded library nor the program.
bool LanguesRessourceModule(THandleModule AModule, StringView ANom, std::vector<uint16_t>& ALangues);
// The library's version without trailing zeros; empty when the file or its
// version entry is missing or unreadable.
TypeVersion VersionBibliothequeRessources(StringView AFichier);
// Every entry of the library read through to the end of its data within the
// limits of the options, its size and CRC checked: empty when each one is,
// otherwise why not (the archive, or the first entry at fault).
String CauseBibliothequeRessourcesIllisible(StringView AFichier);

} // namespace Quorlin
