// The proxy script's answer reader, and the script engine under its bounds:
// the first byte chooses; the rest is the answer or the script.
#include "platform/pac/MoteurPac.h"
#include "platform/pac/ReponsePac.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  using namespace Quorlin;
  if (ATaille == 0) return 0;
  std::string texte(reinterpret_cast<const char*>(AData) + 1, ATaille - 1);
  if (AData[0] & 1) {
    auto entrees = AnalyserReponsePac(texte);
    for (const auto& e : entrees)
      if (!e.Direct && e.Proxy.find(u':') == String::npos) __builtin_trap();
    (void)ListeProxiesReponsePac(entrees);
    return 0;
  }
  TAidesPac aides;
  aides.Resolveur = [](const std::string&) { return std::vector<std::string>{"10.0.0.1"}; };
  aides.AdressesLocales = [] { return std::vector<std::string>{"10.0.0.2"}; };
  TypeLimitesPac limites;
  limites.Duree = std::chrono::milliseconds(50);
  limites.Memoire = 4u << 20;
  try {
    TMoteurPac moteur(texte, aides, limites);
    (void)AnalyserReponsePac(moteur.TrouverProxy("http://www.exemple.test/a?b", "www.exemple.test"));
    (void)moteur.TrouverProxy("https://autre.test/", "autre.test");
  } catch (const EExceptionPac&) {
  }
  return 0;
}
