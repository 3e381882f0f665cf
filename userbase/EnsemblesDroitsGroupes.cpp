#include "userbase/EnsemblesDroitsGroupes.h"

namespace Quorlin {

TypeBloc32 Bloc32DePlages(std::initializer_list<std::pair<int, int>> APlages) {
  TypeBloc32 bloc{};
  for (const auto& [premier, dernier] : APlages)
    for (int bit = premier; bit <= dernier; ++bit) bloc[static_cast<size_t>(bit) / 8] |= uint8_t(1u << (bit % 8));
  return bloc;
}

const TypeBloc32& PlafondModificationBloc32() {
  static const TypeBloc32 bloc = Bloc32DePlages({{1, 87}, {150, 195}});
  return bloc;
}

const TypeBloc32& DroitsInitiauxModificationBloc32() {
  static const TypeBloc32 bloc =
      Bloc32DePlages({{1, 33}, {38, 40}, {42, 65}, {67, 71}, {73, 73}, {75, 87}, {150, 153}, {155, 161}, {164, 172},
                      {175, 178}, {180, 180}, {183, 183}, {190, 192}, {194, 194}});
  return bloc;
}

const TypeBloc32& DroitsInitiauxConsultationBloc32() {
  static const TypeBloc32 bloc =
      Bloc32DePlages({{50, 55}, {62, 65}, {67, 71}, {75, 87}, {100, 104}, {185, 185}});
  return bloc;
}

const TypeBloc32& DroitsParDefautGroupeBloc32(uint8_t ASelecteur) {
  switch (ASelecteur) {
    case 0: return PlafondModificationBloc32();
    case 1: return DroitsInitiauxModificationBloc32();
    default: return DroitsInitiauxConsultationBloc32();
  }
}

} // namespace Quorlin
