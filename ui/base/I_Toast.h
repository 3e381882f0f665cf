// Toasts: a small window over a form that confirms an action or warns
// without interrupting.  The console installs one instantiator at start-up;
// forms and panels ask it for their toast the first time they show one, and
// show none while it is not set.
#pragma once

#include "platform/ihm/Control.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IToast : IInterface {
  QL_INTERFACE(IToast, IInterface, "{48474FE7-0E85-4003-8F28-5EBBF1D7C980}")
  // AGenre: the kind of toast (success, information, remark, alert).
  virtual void Afficher(uint8_t AGenre, const String& ATexte, bool ABasDroite) = 0;
  virtual void Masquer() = 0;
  virtual void AfficherToastTemporaire(uint8_t AGenre, const String& ATexte, bool ABasDroite, uint32_t ADureeMs) = 0;
  virtual bool EstVisible() = 0;
};

struct IInstanciateurToast : IInterface {
  QL_INTERFACE(IInstanciateurToast, IInterface, "{8B4B3C52-4EA9-4C27-8B73-18A72FA3AE57}")
  // The toast of a new window over the control; nil for a nil control.
  virtual TRef<IToast> CreerToast(TControl* AControle) = 0;
};

// The process's instantiator; empty until the console sets it.
extern TRef<IInstanciateurToast> InstanciateurToast;

} // namespace Quorlin
