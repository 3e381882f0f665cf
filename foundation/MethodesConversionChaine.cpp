#include "foundation/MethodesConversionChaine.h"

#include <utility>

namespace Quorlin {

String TMethodesConversionChaine::DecodeTexte(String& ATexteADecoder, StringView ASeparateur) {
  if (ASeparateur.empty()) return ATexteADecoder;
  const size_t position = ATexteADecoder.find(ASeparateur);
  if (position == String::npos) return std::exchange(ATexteADecoder, String());
  String resultat = ATexteADecoder.substr(0, position);
  ATexteADecoder.erase(0, position + ASeparateur.size());
  return resultat;
}

} // namespace Quorlin
