/*
 * Writes attachment contents to a stream, with exceptions turned into false so that callers have
 * only a result to test.
 */
#include "console/support/PiecesJointesAssistance.h"

#include "platform/ihm/PressePapiers.h"
#include "platform/xml/DomXml.h"

namespace Quorlin {

bool TPieceJointeJournalEvenement::EcrireDansFlux(TStream& AFlux) {
  try {
    if (!FSource) return false;
    TDocumentXml document = FSource->GetDocumentEvenements({}, 0);
    if (!document) return false;
    document.Enregistrer(AFlux);
    return true;
  } catch (...) {
    return false;
  }
}

TPieceJointeCaptureEcran::TPieceJointeCaptureEcran() {
  try {
    // Taken once, here: later clipboard changes do not alter the attachment, and a failure leaves
    // it unavailable.
    FImagePng = ImagePngPressePapiers();
  } catch (...) {
    FImagePng.clear();
  }
}

bool TPieceJointeCaptureEcran::EcrireDansFlux(TStream& AFlux) {
  try {
    if (FImagePng.empty()) return false;
    AFlux.WriteBuffer(FImagePng);
    return true;
  } catch (...) {
    return false;
  }
}

} // namespace Quorlin
