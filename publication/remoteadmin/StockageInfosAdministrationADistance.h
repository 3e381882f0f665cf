// The remote-administration settings, one section of the application
// parameters: the server's labels, the TCP listening and the allowed IP
// blocks, and the thumbprint of the certificate the TCP channel shows.
#pragma once

#include "communication/AdressesIp.h"
#include "foundation/ObjetInterfacable.h"

#include <cstdint>

namespace Quorlin {

struct IPersistanceParametresApplicatif;

inline constexpr const char16_t* NomSectionAdministrationADistance = u"PARAMETRESADMINISTRATIONADISTANCE";

class TStockageInfosAdministrationADistance : public TClasseNonInstanciable {
public:
  // Without the section nothing is touched.  Blocks that do not read are
  // dropped; AEmpreinteCertificat is empty when the section names none.
  static void Lire(IPersistanceParametresApplicatif* APersistance, String& ANom, String& ADescription, bool& ATcpActif,
                   String& AAdresseEcoute, uint16_t& APortTcp, TypeBlocsIp& ABlocsIpAutorisees,
                   String& AEmpreinteCertificat);
  // Replaces the section; the caller saves the file.  The listening is
  // written only when TCP is on.
  static void Ecrire(IPersistanceParametresApplicatif* APersistance, const String& ANom, const String& ADescription,
                     bool ATcpActif, const String& AAdresseEcoute, uint16_t APortTcp,
                     const TypeBlocsIp& ABlocsIpAutorisees, const String& AEmpreinteCertificat);
};

} // namespace Quorlin
