// The system the program runs on, in the terms its peers expect: the
// distribution's name and version (from os-release), the kernel, the
// processor architecture.  Also the User-Agent text of the HTTP clients.
#pragma once

#include "common/foundation/InformationApplication.h"
#include "platform/rtl/Chaine.h"

namespace Quorlin {

struct TypeInfoOS {
  String Version;                      // "Debian GNU/Linux 12"
  String ServicePack;                  // never any here
  String ProductType;                  // the kernel: "Linux 6.1.0-18-amd64"
  String ProcesseurArchitecture;       // "PROCESSOR_ARCHITECTURE_AMD64", or the code in hexadecimal
  String InformationsComplementaires;  // restrictions of the platform, none here

  // AFichierOsRelease: "/etc/os-release" unless a test says otherwise;
  // AMachine and ANoyau: uname's machine, and system name with release
  // ('' asks uname).
  void Remplir(const String& AFichierOsRelease = u"/etc/os-release", const String& AMachine = {},
               const String& ANoyau = {});
  String EnChaine() const;
};

// Filled once per process.
TypeInfoOS InfoOS();
String InfoOSEnChaine();

// "<name>/<version> (<platform>; <country>; Windows <os>; <type>; <arch>...)"
// as peers parse it; AAvecNomMachine adds the machine's DNS name.
String ConstruireUserAgentClientsHttp(IInformationApplication* AInformation, const TypeInfoOS& AInfoOS,
                                      bool AAvecNomMachine);

} // namespace Quorlin
