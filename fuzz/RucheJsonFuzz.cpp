// Feeds arbitrary bytes to the reader of the settings-store hives.  A refusal
// (ERucheIllisible) is expected; a crash, a leak, an exception of another
// kind, or a hive that does not read back the same once written, is a
// finding.
#include "platform/registre/RucheJson.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  TRucheJson::TContenu contenu;
  try {
    contenu = TRucheJson::Decoder(std::string(reinterpret_cast<const char*>(AOctets), ATaille));
  } catch (const ERucheIllisible&) {
    return 0;
  }
  const std::string ecrit = TRucheJson::Encoder(contenu);
  const TRucheJson::TContenu relu = TRucheJson::Decoder(ecrit);
  if (relu.size() != contenu.size()) std::abort();
  for (const auto& [nom, cle] : contenu) {
    const auto it = relu.find(nom);
    if (it == relu.end() || it->second.Valeurs.size() != cle.Valeurs.size()) std::abort();
    for (const auto& [nomValeur, valeur] : cle.Valeurs) {
      const auto v = it->second.Valeurs.find(nomValeur);
      if (v == it->second.Valeurs.end() || !(v->second.Valeur == valeur.Valeur)) std::abort();
    }
  }
  return 0;
}
