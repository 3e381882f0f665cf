/*
 * Maps each postage kind to the French label shown to the user, held as a resource string. Two
 * kinds share one label, so a label cannot be turned back into its kind.
 */
#include "ui/printing/Type_AffranchissementMailevaQuorlin.h"

#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

QL_RESSOURCE(Type_AffranchissementMailevaQuorlin, RS_EnvoiCourant, u"Envoi Courant J+3")
QL_RESSOURCE(Type_AffranchissementMailevaQuorlin, RS_EnvoiEconomique, u"Envoi Economique J+4")
QL_RESSOURCE(Type_AffranchissementMailevaQuorlin, RS_LettreVerte, u"Lettre Verte J+3")
QL_RESSOURCE(Type_AffranchissementMailevaQuorlin, RS_EcopliEconomique, u"Ecopli Economique J+4")

String LibelleAffranchissementMaileva(TypeAffranchissementMailevaQuorlin AAffranchissement) {
  switch (AAffranchissement) {
    case TypeAffranchissementMailevaQuorlin::AMQL_LETTRE_GRAND_COMPTE: return Res(RS_EnvoiCourant);
    case TypeAffranchissementMailevaQuorlin::AMQL_ECOPLI_GRAND_COMPTE: return Res(RS_EnvoiEconomique);
    case TypeAffranchissementMailevaQuorlin::AMQL_LETTRE_VERTE:
    case TypeAffranchissementMailevaQuorlin::AMQL_STD_LETTRE_PRIORITAIRE: return Res(RS_LettreVerte);
    case TypeAffranchissementMailevaQuorlin::AMQL_ECOPLI_ECONOMIQUE: return Res(RS_EcopliEconomique);
  }
  // Reached only by a number cast to the enum without a matching case, such as 5. The switch has
  // no default, which lets compilers warn about a kind left out.
  return {};
}

} // namespace Quorlin
