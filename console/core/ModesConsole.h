// Which application the console's program runs, from its command line:
// the host configuration, the update launcher, the certificate import, the
// remote-administration installer, the closing of the other copies, or the
// console itself.  The objects are made by a factory, so that the choice
// can be seen apart from what each mode does.
#pragma once

#include "common/foundation/InformationApplication.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TApplicationQuorlin;

// The controllers' ports no remote controller may be reached on.
inline const std::vector<uint16_t> PortsInterditsServeursADistance = {21200, 21201};

class TFabriqueModesConsole {
public:
  virtual ~TFabriqueModesConsole() = default;
  virtual TApplicationQuorlin* CreerConfigAdminWindows(IInformationApplication* AInformation,
                                                       const String& AParametres) = 0;
  virtual TApplicationQuorlin* CreerMiseAJour(IInformationApplication* AInformation,
                                              TypeGenreApplicationQuorlin ACompatible) = 0;
  virtual TApplicationQuorlin* CreerImportCertificat(IInformationApplication* AInformation) = 0;
  virtual TApplicationQuorlin* CreerInstallationAdminADistance(IInformationApplication* AInformation) = 0;
  // Built without the console's identity.
  virtual TApplicationQuorlin* CreerFermetureApplicationsSoeurs() = 0;
  virtual TApplicationQuorlin* CreerConsole(IInformationApplication* AInformation,
                                            const std::vector<uint16_t>& APortsInterdits) = 0;
};

// The console's identity: the controller's administration console.
TRef<IInformationApplication> CreerInformationApplicationConsole();

// The application of the command line (TLigneDeCommande's): the first word
// compared whole and case-sensitively, the switch maj before every word but
// the host configuration's.
TApplicationQuorlin* CreerApplication(TFabriqueModesConsole& AFabrique);

} // namespace Quorlin
