// Feeds arbitrary bytes, as a downloaded metadata file, to the readers of
// identity providers' metadata: SAML 2.0 (login address, attributes,
// signing certificates) and WS-Federation (passive endpoint, claim types,
// signing certificates).  The readers never raise: a crash, a read past the
// input, a leak or any exception is a finding.
#include "fuzz/DossierFuzz.h"
#include "login/delegation/ParametresDelegationSaml.h"
#include "login/delegation/ParametresDelegationWsFed.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>


using namespace Quorlin;

namespace {

// One file per process, rewritten for every input, in a folder removed at
// the end of the run.
const std::string& FichierFuzz() {
  static const TDossierFuzz dossier("quorlin-fuzz-metadata");
  static const std::string chemin = [] {
    std::filesystem::create_directories(dossier.Chemin);
    return (dossier.Chemin / "metadata.xml").string();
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
