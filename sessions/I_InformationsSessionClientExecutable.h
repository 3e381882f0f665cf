// What a session of a rich client or a server program tells of its origin.
#pragma once

#include "foundation/Version.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IInformationsSessionClientExecutable : IInterface {
  QL_INTERFACE(IInformationsSessionClientExecutable, IInterface, "{A0C68666-248B-4A29-BFD0-222A243F4864}")
  virtual uint8_t GetGenreProduit() = 0;
  virtual uint8_t GetGenreApplication() = 0;
  virtual TypeVersion GetVersion() = 0;
  virtual uint8_t GetDonneeClient() = 0;
  virtual String GetNomPoste() = 0;
  virtual bool GetConnexionDirecte() = 0;
  virtual TGUID GetIdentifiantPasserelle() = 0;
  // Now connected through that gateway.
  virtual void DefinirPasserelle(const TGUID& AIdentifiantPasserelle) = 0;
};

} // namespace Quorlin
