// The reading of a Firefox "prefs.js" for its proxy preferences.
#include "security/TraitementsDecouverteProxy.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  using namespace Quorlin;
  TypeConfigClientsHttp config;
  AjouterParamProxyFirefox(Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(AData), ATaille)), config);
  for (const String& p : config.FTabProxiesConnus)
    if (p.find(u':') == String::npos) __builtin_trap();
  return 0;
}
