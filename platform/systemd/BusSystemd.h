// The service manager reached over its D-Bus interface (sd-bus): reloading
// the unit files, starting and stopping units, listing them and reading a
// unit's state.  Every call answers 0 or a negative errno.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <vector>

struct sd_bus;

namespace Quorlin {

struct TypeUniteListee {
  String Nom;          // "quorlin-vn.service"
  String Description;
  String EtatCharge;   // LoadState
  String EtatActif;    // ActiveState
};

struct TypeEtatUnite {
  String EtatCharge;   // "loaded", "not-found"…
  String EtatActif;    // "active", "activating", "failed"…
  int32_t StatutSortie = 0;      // ExecMainStatus
  String TexteStatut;            // StatusText
  uint64_t DelaiDemarrageUs = 0; // TimeoutStartUSec, 0 when unknown
  uint64_t DelaiArretUs = 0;     // TimeoutStopUSec
};

class TBusSystemd {
public:
  // The system bus, or the address given to DefinirAdresseBusSystemd.
  TBusSystemd();
  ~TBusSystemd();
  TBusSystemd(const TBusSystemd&) = delete;
  TBusSystemd& operator=(const TBusSystemd&) = delete;

  int Ouverture() const { return FErreurOuverture; }
  int Recharger();
  int DemarrerUnite(const String& ANom);
  int ArreterUnite(const String& ANom);
  int ListerUnites(std::vector<TypeUniteListee>& AUnites);
  // -ENOENT when the manager knows no such unit.
  int LireEtatUnite(const String& ANom, TypeEtatUnite& AEtat);
  // The manager's message for the last failure ('' when none).
  const String& DerniereErreur() const { return FDerniereErreur; }

private:
  ::sd_bus* FBus = nullptr;
  int FErreurOuverture = 0;
  String FDerniereErreur;
};

// Address of the bus to use instead of the system one ('' returns to it).
void DefinirAdresseBusSystemd(const String& AAdresse);
// The address TBusSystemd opens: the one given above, else the system
// bus's (DBUS_SYSTEM_BUS_ADDRESS, else "unix:path=/run/dbus/system_bus_socket").
String AdresseBusSystemd();

} // namespace Quorlin
