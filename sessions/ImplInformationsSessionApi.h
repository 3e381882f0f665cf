// The information object of an API client's session; it never changes.
#pragma once

#include "sessions/I_InformationsSessionApi.h"

namespace Quorlin {

class TInformationsSessionApi : public TImplemente<TObjetInterfacable, IInformationsSessionApi> {
  QL_CLASSE(TInformationsSessionApi, TObjetInterfacable)
public:
  explicit TInformationsSessionApi(uint8_t AGenreProduit) : FGenreProduit(AGenreProduit) {}
  uint8_t GetGenreProduit() override { return FGenreProduit; }

private:
  uint8_t FGenreProduit;
};

} // namespace Quorlin
