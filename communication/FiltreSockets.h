// The filter that decides, from the peer's IP address, whether a connection a
// TCP server accepted may stay open.  One filter may serve several servers:
// it answers on their communication threads while the main thread replaces
// its list.
#pragma once

#include "communication/AdressesIp.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/reseau/Reseau.h"

#include <mutex>

namespace Quorlin {

struct IFiltreSockets : IInterface {
  QL_INTERFACE(IFiltreSockets, IInterface, "{42935C79-BEF8-478A-91FA-6732E38F1C01}")
  // True when a connection from that peer address may be kept.
  virtual bool Accepter(const TypeAdresseSocket& AAdresse) = 0;
};

struct IFiltreSocketsParAdresseIp : IFiltreSockets {
  QL_INTERFACE(IFiltreSocketsParAdresseIp, IFiltreSockets, "{C3C16CAA-7C98-4840-8702-652D288B57AF}")
  // ABlocs, sorted by network address and without overlaps (as
  // FusionnerListesBlocsIp gives them), name the allowed addresses when
  // AIpAutorisees, the refused ones otherwise.
  virtual void DefinirBlocs(const TypeBlocsIp& ABlocs, bool AIpAutorisees) = 0;
};

// A new filter refuses nothing: its list of refused addresses is empty.
// Families other than IPv4 and IPv6 are always refused; an IPv6 peer that
// carries an IPv4 address is judged by that address.
class TFiltreSocketsParAdresseIp : public TImplemente<TObjetInterfacable, IFiltreSocketsParAdresseIp> {
  QL_CLASSE(TFiltreSocketsParAdresseIp, TObjetInterfacable)
public:
  TFiltreSocketsParAdresseIp() = default;

  bool Accepter(const TypeAdresseSocket& AAdresse) override;
  void DefinirBlocs(const TypeBlocsIp& ABlocs, bool AIpAutorisees) override;

private:
  std::mutex FSectionCritique;
  TypeBlocsIp FBlocs;
  bool FIpAutorisees = false;
};

} // namespace Quorlin
