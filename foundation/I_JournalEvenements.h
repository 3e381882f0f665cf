// The program's entries in the system's event log, and the priority texts
// that callers pass to it.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

QL_RESSOURCE(JournalEvenements, RS_PrioriteInfo, u"Informations")
QL_RESSOURCE(JournalEvenements, RS_PrioriteWarning, u"Avertissement")
QL_RESSOURCE(JournalEvenements, RS_PrioriteSuccesSecurite, u"SuccesSecurite")
QL_RESSOURCE(JournalEvenements, RS_PrioriteEchecSecurite, u"EchecSecurite")
QL_RESSOURCE(JournalEvenements, RS_PrioriteErreur, u"Anomalie")

struct IJournalEvenements : IInterface {
  QL_INTERFACE(IJournalEvenements, IInterface, "{BE4C30A3-9420-45EA-9283-8518D5A630CE}")
  // APriorite is one of the priority texts above (in the current language);
  // any other text is written as an error.
  virtual void Ecrire(const String& ACategorie, const String& APriorite, const String& AMessage,
                      const String& ADetails) = 0;
  // Opens a viewer of the journal; false when there is none to open.
  virtual bool OuvrirObservateur() = 0;
};

} // namespace Quorlin
