// The information object of the session of the controller itself or of one
// of its application services; it never changes.
#pragma once

#include "sessions/I_InformationsSessionApplicative.h"

namespace Quorlin {

class TInformationsSessionApplicative : public TImplemente<TObjetInterfacable, IInformationsSessionApplicative> {
  QL_CLASSE(TInformationsSessionApplicative, TObjetInterfacable)
public:
  TInformationsSessionApplicative(uint8_t AGenreProduit, uint8_t AGenreApplication, const TypeVersion& AVersion)
      : FGenreProduit(AGenreProduit), FGenreApplication(AGenreApplication), FVersion(AVersion) {}
  uint8_t GetGenreProduit() override { return FGenreProduit; }
  uint8_t GetGenreApplication() override { return FGenreApplication; }
  TypeVersion GetVersion() override { return FVersion; }

private:
  uint8_t FGenreProduit;
  uint8_t FGenreApplication;
  TypeVersion FVersion;
};

} // namespace Quorlin
