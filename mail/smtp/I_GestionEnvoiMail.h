// The server's mail sending as its own features see it: whether sending is
// configured, and a batch of HTML mails handed over for sending.
#pragma once

#include "platform/rtl/Interface.h"
#include "platform/rtl/Chaine.h"

#include <memory>

namespace Quorlin {

class TEnvoiCourriersHtml;

struct IGestionEnvoiMail : IInterface {
  QL_INTERFACE(IGestionEnvoiMail, IInterface, "{0C9F0DC0-70CD-4B72-91F3-A4A855098FED}")
  // True when the SMTP sending parameters are set.
  virtual bool EnvoiMailPossible() = 0;
  // Takes the sending parameters from the stored settings and hands the
  // batch to the asynchronous sender.  EAbort when SMTP is not set; other
  // failures raise.  AErreur: a text for the caller that wants one.
  virtual void EnvoyerCourriers(String& AErreur, TEnvoiCourriersHtml& ACourriers) = 0;
  // Takes the batch over (ACourriers is emptied) and answers the identifier
  // under which the asynchronous sender keeps its result.  Raises like
  // EnvoyerCourriers.
  virtual String Envoyer(std::unique_ptr<TEnvoiCourriersHtml>& ACourriers, bool APrioritaire) = 0;
};

} // namespace Quorlin
