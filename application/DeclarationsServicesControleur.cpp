/*
 * Builds a pipe name from three texts, inserted as given, and the first three numbers of a
 * version, so both ends must pass the same values.
 */
#include "application/DeclarationsServicesControleur.h"

#include "platform/rtl/Format.h"

namespace Quorlin {

String NomPipeSignalement(const String& ATexte1, const String& ATexte2, const String& ATexte3,
                          const TypeVersion& AVersion) {
  const TypeVersion v = TypeVersion::Create(AVersion, 3, true);
  return Format(u"\\\\.\\pipe\\Quorlin\\%s\\%s\\%s\\%d.%d.%d",
                {ATexte1, ATexte2, ATexte3, v.Numeros[0], v.Numeros[1], v.Numeros[2]});
}

} // namespace Quorlin
