// The information object of a browser user's session; it never changes.
#pragma once

#include "sessions/I_InformationsSessionClientHttp.h"

namespace Quorlin {

class TInformationsSessionClientHttp : public TImplemente<TObjetInterfacable, IInformationsSessionClientHttp> {
  QL_CLASSE(TInformationsSessionClientHttp, TObjetInterfacable)
public:
  explicit TInformationsSessionClientHttp(const String& ANomEspace) : FNomEspace(ANomEspace) {}
  String GetNomEspace() override { return FNomEspace; }

private:
  String FNomEspace;
};

} // namespace Quorlin
