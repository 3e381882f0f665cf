// Feeds arbitrary bytes to the forum sign-in as the service's answer: the
// handler is asked to open a link or to show an error, or nothing happens;
// a crash, a leak or an escaping exception is a finding.
#include "console/support/ServiceAccesSiteClient.h"

#include <cstddef>
#include <cstdint>

using namespace Quorlin;

namespace {

class TExploitantMuet : public TImplemente<TObjetInterfacable, IExploitantReponseAccesSiteClient> {
  QL_CLASSE(TExploitantMuet, TObjetInterfacable)
public:
  void OuvrirUrl(const String& AUrl) override { FTaille += AUrl.size(); }
  void AfficherErreur(const String& ATitre, const String& AMessage) override {
    FTaille += ATitre.size() + AMessage.size();
  }
  size_t FTaille = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  TRef<TExploitantMuet> exploitant(Nouveau<TExploitantMuet>());
  TRef<TServiceDemandeAccesForum> service(Nouveau<TServiceDemandeAccesForum>(nullptr, exploitant.Get()));
  service->TraiterReponse(TBytes(AOctets, AOctets + ATaille), u"application/xml", {}, nullptr);
  return 0;
}
