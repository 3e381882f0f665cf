// Feeds arbitrary server bytes to the SMTP client's dialogue: reply lines,
// multi-line replies, capabilities and every step that reads them, with
// authentication and two mails to send.  The first byte cuts the rest into
// reads of 1 to 256 bytes.  Refusals reach the callback; a crash, a leak or
// an unbounded buffer is a finding.
#include "mail/smtp/ClientSmtp.h"
#include "mail/tests/PairSmtpScripte.h"

#include <cstddef>
#include <cstdint>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  if (ASize < 1) return 0;
  TypeConfigSmtp config;
  config.NomServeur = u"127.0.0.1";
  config.PortTcpServeur = 25;
  config.NomClient = u"fuzz";
  config.SansChiffrement = true;
  config.AvecAuthentification = (AData[0] & 1) != 0;
  config.Identifiant = TypeLoginOffusque::Create(u"jean");
  config.MotDePasse = TypeMotDePasseOffusque::Create(u"mdp");
  config.Confirmes = true;
  TypeDestinatairesEMail d;
  d[0].push_back({u"", u"b@x.fr"});
  d[1].push_back({u"", u"c@exemple-é.fr"});
  const TypeCourrierSmtp courrier =
      TypeCourrierSmtp::Create(u"m", {u"", u"a@x.fr"}, d, u"o", false, u".a\r\nb\n.\r\n", u"");
  TRef<MailEssai::TCallBackEssai> callback(Nouveau<MailEssai::TCallBackEssai>(TypeCourriersSmtp{courrier, courrier}));
  callback->FGarderTraces = false;
  TClientSmtp client(config, callback.Get(), (AData[0] & 2) != 0);
  const size_t morceau = 1 + (AData[0] >> 2) * 4;
  for (size_t i = 1; i < ASize; i += morceau) client.TraiterReceptionDonnees(AData + i, std::min(morceau, ASize - i));
  return 0;
}
