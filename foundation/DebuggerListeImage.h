// Records which images, icon-font characters and raw texts were shown, for
// the developer's structure spy.  Records only while the library option
// EspionStructureQuorlin is on.
#pragma once

#include "foundation/GenericsEnsemble.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/InfoType.h"

#include <map>

namespace Quorlin {

QL_ENUMERATION(TDebugType, dtQuorChar, dtPng, dtTextBrut)

class TDebuggerListeImage : public TClasseNonInstanciable {
public:
  using TDebugType = ::Quorlin::TDebugType;
  using TypeDictionnaire = std::map<TDebugType, TypeEnsemble<String>>;

  static void TraceImgRessource(const String& AImgRes);
  static void TraceTexteBrut(const String& ATexte);
  static void TraceQuorFontChar(const String& AChars);

  // Forgets what was recorded.
  static void Reset();
  // What was recorded, kind by kind (a kind appears from its first entry).
  static TypeDictionnaire Contenu();
};

} // namespace Quorlin
