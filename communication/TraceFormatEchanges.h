// The trace of the exchanges of the older TCP transport: the controller's
// "FormatEchangesRoduruziva.traces", with dated lines, two levels and
// control lines.
#pragma once

#include "foundation/TraceSimple.h"
#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TypeGenreTraceDebogageTCP, GT_Serveur, GT_Client)

class TTraceFormatEchanges : public TTraceSimple {
  QL_CLASSE(TTraceFormatEchanges, TTraceSimple)
public:
  TTraceFormatEchanges(const String& aNomTrace, const String& aNomFichier)
      : TTraceSimple(aNomTrace, aNomFichier, true, 2, true) {}
};

} // namespace Quorlin
