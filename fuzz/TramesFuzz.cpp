// Feeds arbitrary bytes to the frame readers of a peer's byte stream: the
// older TCP transport's frames (version 5, compressed or not, and the newer
// framing's header) with the parsing its server applies to what a stranger
// sends first, and the communication services' own framing.  The first byte
// cuts the rest into reads of 1 to 256 bytes, as a socket would deliver
// them.  A refused stream is the readers' normal answer; a crash, a leak or
// an overlong allocation is a finding.
#include "communication/BufferDynamique.h"
#include "communication/CommunicationTcp.h"
#include "communication/EnvoiHost.h"
#include "communication/SequenceurCommunication.h"

#include <cstddef>
#include <cstdint>

using namespace Quorlin;

namespace {

class TLecteurTrames : public TCommunicationTcpClient {
  QL_CLASSE(TLecteurTrames, TCommunicationTcpClient)
public:
  void Lire(TBufferDynamique& ABuffer) {
    TMessageTcp message;
    try {
      for (int n = 0; n < 64; ++n) {
        const TypeExtraction extraction = ExtrairePaquet(ABuffer, 1, message);
        if (extraction == TypeExtraction::exAucune) break;
        if (extraction != TypeExtraction::exMessage) continue;
        if (message.Ordre == CM_ENVOYER_HOST) {
          TEnvoiHostClient hote;
          (void)hote.Deserialiser(message.Parametre);
        } else if (message.Ordre == CM_DEMANDER_IDENT_CONNEXION) {
          TypeParametresDemandeIdentConnexionAvecCanal demande;
          (void)LireDemandeIdentConnexion(message.Parametre, demande);
        }
      }
    } catch (const Exception&) {
      // A refused frame: the connection would be closed.
    }
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  if (ATaille == 0) return 0;
  const size_t tranche = size_t(AData[0]) + 1;
  ++AData;
  --ATaille;

  static TLecteurTrames* lecteur = new TLecteurTrames();
  auto* buffer = new TBufferDynamique(0);
  for (size_t p = 0; p < ATaille; p += tranche) {
    const size_t n = std::min(tranche, ATaille - p);
    buffer->Put(AData + p, static_cast<int32_t>(n));
    lecteur->Lire(*buffer);
  }
  buffer->ReleaseRef();

  TBytes flux;
  for (size_t p = 0; p < ATaille; p += tranche) {
    flux.insert(flux.end(), AData + p, AData + std::min(ATaille, p + tranche));
    int32_t taille = 0;
    bool incorrect = false;
    TBytes message;
    while (ExtraireMessage(flux, taille, message, incorrect, 1 << 20)) {
    }
    if (incorrect) break;
  }
  return 0;
}
