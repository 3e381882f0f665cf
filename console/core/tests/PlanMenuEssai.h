// A menu as the tests compare it: "a,-,b{c,d}", the visible items by
// caption, a sub-menu's own in braces.
#pragma once

#include "platform/ihm/Menus.h"
#include "platform/rtl/Chaine.h"

#include <string>

namespace QuorlinTest {

inline std::string PlanMenu(const Quorlin::TMenuItem* AMenu) {
  std::string r;
  for (int32_t i = 0; i < AMenu->Count(); ++i) {
    const Quorlin::TMenuItem* item = AMenu->Items(i);
    if (!item->Visible()) continue;
    if (!r.empty()) r += ",";
    r += Quorlin::ChaineVersUtf8(item->Caption());
    if (item->Count() > 0) r += "{" + PlanMenu(item) + "}";
  }
  return r;
}

} // namespace QuorlinTest
