// The texts of two of the controller's console pages that the shared blocks
// do not carry: the security of the connections (level of control,
// addresses, filtering of applications, recent connections) and the SMTP
// settings with which the controller sends mail.
#pragma once

#include "web/translations/TraductionsHttp.h"

namespace Quorlin {

class TBlocTraductionHttp_ParametresSecurite : public TBlocTraductionHttp {
  QL_CLASSE(TBlocTraductionHttp_ParametresSecurite, TBlocTraductionHttp)
public:
  void ConstruireTraductions() override;
};

class TBlocTraductionHttp_ParametresMessagerie : public TBlocTraductionHttp {
  QL_CLASSE(TBlocTraductionHttp_ParametresMessagerie, TBlocTraductionHttp)
public:
  void ConstruireTraductions() override;
};

} // namespace Quorlin
