// Feeds arbitrary bytes to the support-contact client as the answers of the
// service: an upload chunk's answer (with and without the 206 that carries
// a cookie) and the request's answer.  Each gives a result line, a cookie
// or an exception of the system; a crash, a leak or an escaping foreign
// exception is a finding.
#include "console/support/MailAssistance.h"
#include "platform/rtl/Exception.h"

#include <cstddef>
#include <cstdint>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const TBytes corps(AOctets, AOctets + ATaille);
  TGestionContactAssistance client(nullptr, nullptr, u"https://127.0.0.1/assistance/v1/");
  client.NouveauResultat();
  auto piece = TPieceJointeAssistance::CreerPieceJointeAvecFlux(u"a.bin", std::make_unique<TMemoryStream>());
  const String texte = U(std::string(AOctets, AOctets + ATaille));
  for (const char16_t* statut : {u"200", u"206", u"500"}) {
    client.TraiterReponseBloc(*piece, {statut, texte, corps});
    try {
      TGestionContactAssistance::TraiterReponseMail({statut, String(), corps});
    } catch (const Exception&) {
    }
  }
  (void)piece->JSONValue();
  return 0;
}
