/*
 * Reads a PDF from memory, sets its producer and author when they are given, and writes it back as
 * a new byte vector, encrypted on request. One QPDF object carries the document from reading
 * through editing to writing, and the result is copied out of the writer's buffer before both
 * objects go away.
 */
#include "platform/impression/ProtectionQpdf.h"

// qpdf's own smart pointers are std::shared_ptr throughout.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <memory>

namespace Quorlin::Qpdf {

std::vector<uint8_t> Reecrire(const char* ADocument, size_t ATaille, const std::string& AProducteur,
                              const std::string& AAuteur, const TDroits& ADroits) {
  QPDF pdf;
  pdf.setSuppressWarnings(true);
  // qpdf reads from the caller's bytes without copying them, so ADocument must stay valid until
  // write() has finished.
  pdf.processMemoryFile("document", ADocument, ATaille);
  QPDFObjectHandle bandeau = pdf.getTrailer();
  QPDFObjectHandle info = bandeau.getKey("/Info");
  // Without an /Info dictionary, the replaceKey calls below would have nothing to fill.
  if (!info.isDictionary()) {
    info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    bandeau.replaceKey("/Info", info);
  }
  if (!AProducteur.empty()) info.replaceKey("/Producer", QPDFObjectHandle::newUnicodeString(AProducteur));
  if (!AAuteur.empty()) info.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(AAuteur));

  QPDFWriter ecrivain(pdf);
  ecrivain.setOutputMemory();
  // The writer's streams are compressed already: copied as they are.
  ecrivain.setStreamDataMode(qpdf_s_preserve);
  ecrivain.setDecodeLevel(qpdf_dl_none);
  // Formulaires goes in twice, once for annotations and once for form filling; the final true
  // encrypts the metadata too.
  if (ADroits.Chiffrer)
    ecrivain.setR6EncryptionParameters(ADroits.MotDePasseUtilisateur.c_str(), ADroits.MotDePasseProprietaire.c_str(),
                                       ADroits.Accessibilite, ADroits.Extraction, ADroits.Assemblage,
                                       ADroits.Formulaires, ADroits.Formulaires, ADroits.Modification,
                                       ADroits.Impression ? qpdf_r3p_full : qpdf_r3p_none, true);
  ecrivain.write();
  const std::shared_ptr<Buffer> sortie = ecrivain.getBufferSharedPointer();
  return std::vector<uint8_t>(sortie->getBuffer(), sortie->getBuffer() + sortie->getSize());
}

} // namespace Quorlin::Qpdf
