// The program's HTML sheets shown by resource name (help cards, the
// explanations behind links): registered under IMonsieurFiche.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "ui/base/I_MonsieurFiche.h"

namespace Quorlin {

class TMonsieurFiche : public TImplemente<TObjetInterfacable, IMonsieurFiche> {
  QL_CLASSE(TMonsieurFiche, TObjetInterfacable)
public:
  // The pressed button's answer; 0 for an empty name, a sheet that builds no
  // window, and any failure.  A sheet the program does not hold is told in
  // a box (no help installed), then 0.
  int32_t AfficherFiche(const String& ANomRessource) override;
  // The sheet's title; a missing resource raises.
  String TitreFiche(const String& ANomRessource) override;
  int32_t AfficherFiche(const char16_t* ANomRessource) override { return AfficherFiche(String(ANomRessource)); }
  String TitreFiche(const char16_t* ANomRessource) override { return TitreFiche(String(ANomRessource)); }
  bool FicheInstallee(const String& ANomRessource) override;
};

} // namespace Quorlin
