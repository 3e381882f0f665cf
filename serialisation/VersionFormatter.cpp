// The formatter form of a version, beside the formatters: the version type
// itself sits below them.
#include "foundation/Version.h"
#include "serialisation/Formatter.h"

#include <vector>

namespace Quorlin {

void TypeVersion::Serialiser(IFormatter* AFormateur) const {
  AFormateur->EcrireInteger(static_cast<int32_t>(Numeros.size()));
  for (uint32_t n : Numeros) AFormateur->EcrireCardinal(n);
}

void TypeVersion::Deserialiser(IFormatter* AFormateur) {
  const int32_t n = AFormateur->LireInteger();
  std::vector<uint32_t> numeros;
  // A count read from a damaged stream must not reserve gigabytes up front.
  for (int32_t i = 0; i < n; ++i) numeros.push_back(AFormateur->LireCardinal());
  Numeros = std::move(numeros);
}

} // namespace Quorlin
