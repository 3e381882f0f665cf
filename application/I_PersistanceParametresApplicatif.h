// An application settings file in XML, as the services that keep a section
// of it see it.  The file-backed implementation lives with the console-side
// foundation; this declaration is what the sections' owners rely on.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Interface.h"
#include "platform/xml/DomXml.h"

#include <cstdint>

namespace Quorlin {

struct IPersistanceParametresApplicatif : IInterface {
  QL_INTERFACE(IPersistanceParametresApplicatif, IInterface, "{F36B3938-110D-4247-934C-1AE75AB40228}")
  // The document element of the loaded document; nil when there is none.
  virtual TNoeudXml Racine() = 0;
  // The root's child ANom for writing: removed first when ARecreer, added
  // when missing; its "VERSION" attribute set to AVersion when not 0.
  virtual void NoeudEcriture(TNoeudXml& ANoeud, const String& ANom, int32_t AVersion, bool ARecreer) = 0;
  // True when the root has a child ANom in the application's own document
  // or, failing that, in the shared one (ADepuisSecours true).  AVersion is
  // its "VERSION" attribute, 1 when absent or not a number.
  virtual bool ChercherNoeud(const String& ANom, TNoeudXml& ANoeud, bool& ADepuisSecours,
                             int32_t& AVersion) = 0;
  // True when the file was written.
  virtual bool Sauver() = 0;
};

} // namespace Quorlin
