// Feeds arbitrary text (UTF-8) to the reader of the current layout of the TCP
// server's security settings, as the section of the controller's parameters.
// Unparsable documents and skipped elements are expected; a crash, an
// exception from the reader, or settings that do not come back unchanged
// once written and read again is a finding.
#include "fuzz/ParametresSecuriteFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace Quorlin;
  TDocumentXml document;
  try {
    document = TDocumentXml::DepuisOctets(AOctets, ATaille);
  } catch (const Exception&) {
    return 0;
  }
  if (!document || !document.Racine()) return 0;
  FuzzParametresSecurite::TMoteur lu;
  lu.Stockage.LireSectionV2(document.Racine());
  FuzzParametresSecurite::VerifierAllerRetour(lu);
  return 0;
}
