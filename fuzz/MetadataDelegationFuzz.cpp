// Feeds arbitrary bytes, as a downloaded metadata file, to the readers of
// identity providers' metadata: SAML 2.0 (login address, attributes,
// signing certificates) and WS-Federation (passive endpoint, claim types,
// signing certificates).  The readers never raise: a crash, a read past the
// input, a leak or any exception is a finding.
#include "login/delegation/ParametresDelegationSaml.h"
#include "login/delegation/ParametresDelegationWsFed.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

using namespace Quorlin;

namespace {

// One file per process, rewritten for every input.
const std::string& FichierFuzz() {
  static const std::string chemin = [] {
    char modele[] = "/tmp/quorlin-fuzz-metadata-XXXXXX";
    const int f = ::mkstemp(modele);
    if (f < 0) std::abort();
    ::close(f);
    return std::string(modele);
  }();
  return chemin;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const std::string& chemin = FichierFuzz();
  FILE* f = std::fopen(chemin.c_str(), "wb");
  if (!f) std::abort();
  if (ATaille && std::fwrite(AOctets, 1, ATaille, f) != ATaille) std::abort();
  std::fclose(f);
  const String nom = U(chemin);
  TInterpreteurMetadataSaml::Interpreter(nom, u"https://idp.exemple/md");
  TInterpreteurMetadataWsFed::Interpreter(nom, u"https://adfs.exemple/fm");
  return 0;
}
