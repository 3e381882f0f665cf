// Feeds arbitrary text (UTF-8) to the dynamic options service as the document
// a console sends back.  Refusals are expected; a crash, an exception of
// another kind, or a document the service writes and then does not take back
// unchanged is a finding.
#include "application/OptionsDynamiques.h"
#include "application/ParametresServiceWebAdmin.h"
#include "application/tests/SessionEssai.h"
#include "common/foundation/OptionsCommunProduits.h"
#include "foundation/OptionsLibrairies.h"
#include "platform/rtl/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

using namespace Quorlin;

namespace {

void VerifierOptionsDynamiques(bool ACondition) {
  if (!ACondition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  // Each input starts from the defaults: no state carries over.
  OptionsCommunProduits = OptionsCommunProduitsParDefaut;
  OptionsCommunProduitsFichiersInternet = OptionsCommunProduitsFichiersInternetParDefaut;
  OptionsLibrairies = OptionsLibrairiesParDefaut;
  // The application's own session: every call is allowed.
  TRef<ISessionUtilisateur> session = SessionEssai::Session(TypeGenreSession::gsApplicative, false);
  TRef<IServiceASOptionsDynamiquesServeur> service(Nouveau<TServiceASOptionsDynamiquesServeur>(session.Get()));
  const String document = U(std::string(reinterpret_cast<const char*>(AOctets), ATaille));
  try {
    service->SetOptionsDynamiques(document, {}, {});
  } catch (const Exception&) {
    return 0;
  }
  // What the service gives is what it takes back.
  const String ecrit = service->GetOptionsDynamiques();
  service->SetOptionsDynamiques(ecrit, {}, {});
  VerifierOptionsDynamiques(service->GetOptionsDynamiques() == ecrit);
  return 0;
}
