#include "web/scripttools/ProtectionCRCFichierRessource.h"

#include "foundation/EntitesSgml.h"
#include "security/Hachage.h"

namespace Quorlin {

namespace detail_protection_crc {

// Must be the same wherever a check value is computed or recognised.
constexpr const char16_t* KTexteFixeProtectionCRC = u"5b0e9d3a-71c4-4f2e-9a86-d3c1e07f4b92";

} // namespace detail_protection_crc

String TProtectionCRCFichierRessource::CalculerCRC32Protege(uint32_t ACRC32) {
  const String texte = Utf8VersChaine(std::to_string(ACRC32)) + detail_protection_crc::KTexteFixeProtectionCRC;
  return OctetsVersHexa(HacherTexteSHA256(texte), true);
}

} // namespace Quorlin
