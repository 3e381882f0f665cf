// Feeds arbitrary text (UTF-16, two bytes a character) to the reader of the
// hosted-installation settings.  The errors it reports are expected; a crash,
// an exception of another kind, or settings that do not survive being written
// and read back is a finding.
#include "application/ParamInstallationHebergee.h"
#include "platform/rtl/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Quorlin;

namespace {

void Verifier(bool ACondition) {
  if (!ACondition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  String texte;
  for (size_t i = 0; i + 1 < ATaille; i += 2) texte.push_back(char16_t(AOctets[i] | AOctets[i + 1] << 8));
  TypeParamInstallationHebergee p;
  try {
    p = TexteVersParamInstallationHebergee(texte);
  } catch (const Exception&) {
    return 0;
  }
  const TypeParamInstallationHebergee r = TexteVersParamInstallationHebergee(ParamInstallationHebergeeVersTexte(p));
  Verifier(r.ConfigInstallationServiceNT.Action == p.ConfigInstallationServiceNT.Action);
  Verifier(r.ConfigInstallationServiceNT.GUID == p.ConfigInstallationServiceNT.GUID);
  Verifier(r.ConfigInstallationServiceNT.Libelle == p.ConfigInstallationServiceNT.Libelle);
  Verifier(r.ConfigInstallationServiceNT.NomCompte == p.ConfigInstallationServiceNT.NomCompte);
  Verifier(r.ConfigInstallationServiceNT.MotDePasse.empty());
  Verifier(r.ConfigAdministrationDistance.EstSecurise == p.ConfigAdministrationDistance.EstSecurise);
  Verifier(r.ConfigAdministrationDistance.PortEcoute == p.ConfigAdministrationDistance.PortEcoute);
  Verifier(r.ConfigAdministrationDistance.RacineUrl == p.ConfigAdministrationDistance.RacineUrl);
  Verifier(r.ConfigDivers.SurchargeProgramData == p.ConfigDivers.SurchargeProgramData);
  return 0;
}
