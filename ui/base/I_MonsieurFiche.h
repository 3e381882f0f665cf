// Sheets shown in a modal dialog from a named resource of the program.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IMonsieurFiche : IInterface {
  QL_INTERFACE(IMonsieurFiche, IInterface, "{DA2A1438-2E27-402D-9781-EA0A61FE00FE}")
  // The dialog's modal result; 0 when the name is empty or anything fails.
  virtual int32_t AfficherFiche(const String& ANomRessource) = 0;
  virtual String TitreFiche(const String& ANomRessource) = 0;
  // The same two, forwarded to the first two.
  virtual int32_t AfficherFiche(const char16_t* ANomRessource) = 0;
  virtual String TitreFiche(const char16_t* ANomRessource) = 0;
};

} // namespace Quorlin
