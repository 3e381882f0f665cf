#include "ui/printing/UtilitaireGestionImprimante.h"

#include "ui/printing/ExceptionImpression.h"

#include "application/MessageSimple.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

QL_RESSOURCE(UtilitaireGestionImprimante, RS_AucuneImprimanteDisponible, u"Aucune imprimante n'est disponible")
QL_RESSOURCE(UtilitaireGestionImprimante, RS_AucuneImprimanteParDefaut, u"Aucune imprimante par défaut")
QL_RESSOURCE(UtilitaireGestionImprimante, RS_ErreurDriverImprimante, u"Erreur à la récupération du driver d'imprimante")

namespace {

// The printers the console may print to.  None is known until the printer
// target lists them: the checks then answer that there is none.
int32_t NombreImprimantes() { return 0; }

} // namespace

bool TUtilitaireGestionImprimante::GetPrinterHandle(THandle& AHandle) {
  // Without a printer there is no driver to read.
  AHandle = 0;
  return false;
}

bool TUtilitaireGestionImprimante::GetDevMode(THandle, PDeviceMode& ADevMode) {
  ADevMode = nullptr;
  AfficherMessageErreur(Res(RS_ErreurDriverImprimante) + u":\r\n" + Res(RS_AucuneImprimanteDisponible),
                        Res(RS_ImpressionImpossible));
  throw EAbort(Res(RS_ImpressionImpossible));
}

bool TUtilitaireGestionImprimante::ImprimanteParDefautExiste() { return NombreImprimantes() > 0; }

bool TUtilitaireGestionImprimante::ImprimanteDisponible() {
  String message;
  THandle handle = 0;
  if (NombreImprimantes() <= 0) message = Res(RS_AucuneImprimanteDisponible);
  else if (!ImprimanteParDefautExiste()) message = Res(RS_AucuneImprimanteParDefaut);
  else if (!GetPrinterHandle(handle)) message = Res(RS_ErreurDriverImprimante);
  if (message.empty()) return true;
  AfficherMessageErreur(message, Res(RS_ImpressionImpossible));
  return false;
}

} // namespace Quorlin
