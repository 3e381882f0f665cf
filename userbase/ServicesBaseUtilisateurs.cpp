/*
 * Copies blocks of 32 bytes to and from byte strings of free length.
 */
#include "userbase/ServicesBaseUtilisateurs.h"

#include <algorithm>

namespace Quorlin {

TBytes OctetsDepuisBloc32(const TypeBloc32& ABloc) { return TBytes(ABloc.begin(), ABloc.end()); }

void CopierBloc32(const TypeBloc32& ASource, TypeBloc32& ADestination) { ADestination = ASource; }

TypeBloc32 Bloc32DepuisOctets(const TBytes& AOctets) {
  TypeBloc32 bloc{};
  // Bounded both ways: 5 bytes leave 27 zeros, 40 bytes lose the last 8.
  std::copy_n(AOctets.begin(), std::min(AOctets.size(), bloc.size()), bloc.begin());
  return bloc;
}

} // namespace Quorlin
