// The choosers' modal selection dialog, freed afterwards.
#pragma once

#include "ui/listframework/QLSelec.h"

#include <functional>
#include <vector>

namespace Quorlin {

// A dialog titled ATitre over AContenu, its list set up by APreparer, run
// with those options; freed once closed, also when running it raises.
// AChoisis, when given, receives the elements selected when it closed.
TModalResult ExecuterSelecModale(const String& ATitre, TContenuSelec* AContenu, TypeOptionsSelec AOptions,
                                 TypeOptionsListeSelec AOptionsListe,
                                 const std::function<void(TListeSelec*)>& APreparer,
                                 std::vector<int32_t>* AChoisis = nullptr);

} // namespace Quorlin
