/*
 * Converts the parameters of a hosted installation to one line of text and back. Both directions
 * share a positional layout of eleven fields separated by semicolons, with backslash as the escape
 * character, so a change to the order or count must be made in both functions and in
 * KNombreChamps. Reading throws on a malformed field instead of substituting a default.
 */
#include "application/ParamInstallationHebergee.h"

#include "foundation/Chaine.h"
#include "platform/rtl/Exception.h"

#include <vector>

namespace Quorlin {

namespace DetailParamInstallationHebergee {

constexpr size_t KNombreChamps = 11;

// Numbers are tried first, so the "-1" written for true is accepted, as is any other nonzero
// integer.
bool LireBooleen(const String& ATexte) {
  int32_t valeur = 0;
  if (TryStrToInt(ATexte, valeur)) return valeur != 0;
  if (SameText(ATexte, u"True")) return true;
  if (SameText(ATexte, u"False")) return false;
  throw EConvertError(u"'" + ATexte + u"' is not a valid boolean value");
}

// The range is checked before narrowing, since 65536 would otherwise wrap to port 0.
uint16_t LirePort(const String& ATexte) {
  const int32_t valeur = StrToInt(ATexte);
  if (valeur < 0 || valeur > 0xFFFF) throw EConvertError(u"'" + ATexte + u"' is not a valid port");
  return static_cast<uint16_t>(valeur);
}

// Inverts NomValeur by trying each action; the match is exact, and an unknown name throws.
TypeGenreActionInstallationHebergee LireAction(const String& ANom) {
  using G = TypeGenreActionInstallationHebergee;
  for (G g : {G::GAIH_Aucune, G::GAIH_Installation, G::GAIH_Desinstallation})
    if (NomValeur(g) == ANom) return g;
  throw Exception(Res(RS_ParametreIncorrect));
}

} // namespace DetailParamInstallationHebergee

String ParamInstallationHebergeeVersTexte(const TypeParamInstallationHebergee& AParam) {
  const auto& service = AParam.ConfigInstallationServiceNT;
  const auto& admin = AParam.ConfigAdministrationDistance;
  // A password never goes into the text: a non-empty one is refused, and field 5 is written empty
  // to keep later positions fixed.
  if (!service.MotDePasse.empty()) throw Exception(Res(RS_ParametreIncorrect));
  return SerialiserTableauChaines({KSignatureParamInstallationHebergee, NomValeur(service.Action), service.GUID,
                                   service.Libelle, service.NomCompte, String(), admin.EstSecurise ? u"-1" : u"0",
                                   String(), UIntToStr(admin.PortEcoute), admin.RacineUrl,
                                   AParam.ConfigDivers.SurchargeProgramData},
                                  u';', u'\\');
}

TypeParamInstallationHebergee TexteVersParamInstallationHebergee(StringView ATexte) {
  using namespace DetailParamInstallationHebergee;
  const std::vector<String> champs = DeserialiserTableauChaines(ATexte, u';', u'\\');
  // The count is tested first, which makes every index from 0 to 10 below valid.
  if (champs.size() != KNombreChamps || champs[0] != KSignatureParamInstallationHebergee)
    throw Exception(Res(RS_ParametreIncorrect));
  TypeParamInstallationHebergee p;
  p.ConfigInstallationServiceNT.Action = LireAction(champs[1]);
  p.ConfigInstallationServiceNT.GUID = champs[2];
  p.ConfigInstallationServiceNT.Libelle = champs[3];
  p.ConfigInstallationServiceNT.NomCompte = champs[4];
  if (!champs[5].empty()) throw Exception(Res(RS_ParametreIncorrect));
  p.ConfigAdministrationDistance.EstSecurise = LireBooleen(champs[6]);
  p.ConfigAdministrationDistance.PortEcoute = LirePort(champs[8]);
  p.ConfigAdministrationDistance.RacineUrl = champs[9];
  p.ConfigDivers.SurchargeProgramData = champs[10];
  return p;
}

} // namespace Quorlin
