// Feeds arbitrary bytes to the reader of a token endpoint's answer, with the
// status and the content type taken from the first bytes: byte 0 picks the
// status, byte 1 the length of a content type cut from what follows.  The
// reader must never raise; a crash or a leak is a finding.
#include "mail/settings/ParametresMail.h"

#include <cstddef>
#include <cstdint>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  if (ASize < 2) return 0;
  static const char16_t* const Statuts[] = {u"200", u"400", u"", u"2000", u"200 "};
  const String statut = Statuts[AData[0] % 5];
  size_t longueurType = AData[1] % 48;
  if (longueurType > ASize - 2) longueurType = ASize - 2;
  String type;
  for (size_t i = 0; i < longueurType; ++i) type += char16_t(AData[2 + i]);
  if (AData[0] & 0x80) type = u"application/json" + type;
  const TBytes reponse(AData + 2 + longueurType, AData + ASize);
  TypeConfigOAuthSmtp config;
  config.JetonActualisation = TypeMotDePasseOffusque::Create(u"ancien");
  if (LireReponseJetonsOAuth(reponse, statut, type, config)) {
    // What was accepted reads back.
    (void)EnClair(config.JetonAcces);
    (void)EnClair(config.JetonActualisation);
  }
  return 0;
}
