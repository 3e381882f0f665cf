// The check of an HTTP error body for a SOAP fault: a server's bytes parsed
// without network or DTD.
#include "security/TransportSoapWinHTTP.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  using namespace Quorlin;
  if (ATaille == 0) return 0;
  const TBytes corps(AData + 1, AData + ATaille);
  (void)EstFauteSoap(corps, u"text/xml", (AData[0] & 1) != 0);
  return 0;
}
