// The new passwords of users that the controller just drew, read from the
// console's copy of its base and shown to the administrator, who hands them
// over: copied, mailed to each user, or printed as one letter per user.
#pragma once

#include <cstdint>
#include <vector>

namespace Quorlin {

class TBaseXiUTI;
struct IInformationApplication;

// A user gone meanwhile, or whose password is no longer an initial one (he
// changed it already), is left out; nothing is shown without any left.
void RemettreMotsDePasseUtilisateurs(TBaseXiUTI* ABase, IInformationApplication* AInformation,
                                     const std::vector<uint32_t>& AUtilisateurs);

} // namespace Quorlin
