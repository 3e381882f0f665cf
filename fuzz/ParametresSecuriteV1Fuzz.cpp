// Feeds arbitrary text (UTF-8) to the reader of the first layout of the TCP
// server's security settings (the ";"-separated "TOUSPARAMETRES" text).
// Skipped entries are expected; a crash, an exception, or settings that do
// not come back unchanged through the current layout is a finding.
#include "fuzz/ParametresSecuriteFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  using namespace Quorlin;
  FuzzParametresSecurite::TMoteur lu;
  const String texte = U(std::string(reinterpret_cast<const char*>(AOctets), ATaille));
  // "version 1.0;" in front half of the time, so that the entries are read.
  const String entree = (ATaille % 2 == 0) ? u"version 1.0;" + texte : texte;
  lu.Stockage.LireParametresV1(entree);
  FuzzParametresSecurite::VerifierAllerRetour(lu);
  return 0;
}
