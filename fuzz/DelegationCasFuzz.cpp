// Feeds arbitrary text to the checks of the CAS addresses an administrator
// types and to the reading of WS-Federation group values.  Findings: a
// crash, an accepted address that is not https nor a default path, an
// accepted text that a second check changes, group values that are not
// trimmed, unique and sorted, or that do not read back to themselves.
#include "console/delegation/VerificationUrlsCas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Quorlin;

namespace {

void VerifierAdresse(TypeVerificationUrlCas (*AVerifier)(const String&), const String& ATexte,
                     const char16_t* ADefaut) {
  const TypeVerificationUrlCas v = AVerifier(ATexte);
  if (!v.Acceptee) {
    if (v.Message.empty() || v.Detail.empty()) std::abort();
    return;
  }
  if (!v.Texte.empty() && !StartsText(u"https:", v.Texte) && !(ADefaut && SameText(v.Texte, ADefaut))) std::abort();
  const TypeVerificationUrlCas encore = AVerifier(v.Texte);
  if (!encore.Acceptee || encore.Texte != v.Texte) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  String texte;
  for (size_t i = 0; i + 1 < ATaille; i += 2) texte += char16_t(AOctets[i] | (AOctets[i + 1] << 8));

  VerifierAdresse(VerifierUrlServeurCas, texte, nullptr);
  VerifierAdresse(VerifierUrlLoginCas, texte, KUrlLoginCasParDefaut);
  VerifierAdresse(VerifierUrlValidationCas, texte, KUrlValidationCasParDefaut);

  const std::vector<String> valeurs = ValeursSeparees(texte);
  for (const String& v : valeurs)
    if (v.empty() || v != Trim(v) || v.find(u';') != String::npos) std::abort();
  if (!std::is_sorted(valeurs.begin(), valeurs.end()) ||
      std::adjacent_find(valeurs.begin(), valeurs.end()) != valeurs.end())
    std::abort();
  if (ValeursSeparees(ValeursGroupesEnTexte(valeurs)) != valeurs) std::abort();
  return 0;
}
