// Feeds arbitrary text (UTF-16, two bytes a character) to the two readers of
// the host's HTTP configuration that take outside text: the parameter text
// of the elevated console ("CAW3") and SDDL.  The errors they report are
// expected; a crash, an exception of another kind, a parameter text that
// does not survive being written and read back, an accepted one whose action
// names a service not the product's, or rules whose SDDL does not read back
// as the same rules is a finding.
#include "http/hostconfig/AdminConfigHttp.h"
#include "http/hostconfig/ConfigAdminWindows.h"
#include "platform/rtl/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Quorlin;

namespace {

void VerifierConfigHote(bool ACondition) {
  if (!ACondition) std::abort();
}

void EssayerParamCaw(const String& ATexte) {
  TypeParamConfigAdminWindows p;
  try {
    p = TexteVersParamConfigAdminWindows(ATexte);
  } catch (const Exception&) {
    return;
  }
  const String texte = ParamConfigAdminWindowsVersTexte(p);
  const TypeParamConfigAdminWindows r = TexteVersParamConfigAdminWindows(texte);
  VerifierConfigHote(ParamConfigAdminWindowsVersTexte(r) == texte);
  VerifierConfigHote(r.Titre == p.Titre && r.ServiceWindows.Dependances == p.ServiceWindows.Dependances);
  try {
    VerifierParamConfigAdminWindowsEleve(r);
  } catch (const Exception&) {
    return;
  }
  // Accepted: an action on a service names one of the product's.
  using G = TypeGenreActionServiceWindows;
  const G action = r.ServiceWindows.Action;
  if (action != G::GASW_Aucune && action != G::GASW_SuppressionServicesWindowsQuorlin)
    VerifierConfigHote(EstNomServiceProduit(r.ServiceWindows.Identifiant));
}

void EssayerSddl(const String& ATexte) {
  SddlEnClair(ATexte, true);
  ReservationPermetEcoute(ATexte, 1000, {1000, 27});
  std::vector<TypeRegleSddl> regles;
  if (!ReglesDepuisSddl(ATexte, regles)) return;
  const String texte = SddlDepuisRegles(regles);
  std::vector<TypeRegleSddl> relues;
  VerifierConfigHote(ReglesDepuisSddl(texte, relues));
  VerifierConfigHote(SddlDepuisRegles(relues) == texte);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  String texte;
  for (size_t i = 0; i + 1 < ATaille; i += 2) texte.push_back(char16_t(AOctets[i] | AOctets[i + 1] << 8));
  EssayerParamCaw(texte);
  EssayerSddl(texte);
  return 0;
}
