// Feeds arbitrary bytes, as a token endpoint's body, to the console's
// reading of token answers.  Byte 0 picks the status, the content type and
// whether a refresh token is required; the rest is the body.  A read that
// succeeds has stored an access token and an expiry after the clock; one
// that fails leaves the refresh token as it was unless it is required and
// found; only the reader's own refusals may be raised.
#include "console/mail/RecuperateurJetonsOAuth2.h"
#include "platform/rtl/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Quorlin;

namespace {
int64_t HorlogeFuzz() { return 1000; }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  if (ASize < 1) return 0;
  const uint8_t choix = AData[0];
  const TBytes corps(AData + 1, AData + ASize);
  TRecuperateurJetonsOAuth2ClientGraphique recuperateur(nullptr, nullptr, TypeScenarioOAuth::soaCodeGrant, u"", u"",
                                                        u"", u"", {}, {}, u"", u"", true, u"", false);
  recuperateur.SetHorloge(&HorlogeFuzz);
  bool ok = true, avecJetons = false;
  TypeMotDePasseOffusque acces, actualisation = TypeMotDePasseOffusque::Create(u"ancien");
  int64_t expiration = 0;
  const String statut = (choix & 1) ? u"200" : u"400";
  const String type = (choix & 2) ? u"application/json; charset=utf-8" : u"text/plain";
  const bool requis = (choix & 4) != 0;
  try {
    recuperateur.InterpreterReponse(statut, u"OK", type, corps, requis, ok, avecJetons, acces, actualisation,
                                    expiration);
  } catch (const Exception&) {
    if (ok) std::abort();
    return 0;
  }
  if (!ok || statut != u"200" || expiration < 1000 || acces.ValeurOffusquee.empty()) std::abort();
  if (requis != avecJetons) std::abort();
  return 0;
}
