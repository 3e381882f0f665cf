#include "application/PersistanceInfosServeurAnnexe.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/XMLUtils.h"

namespace Quorlin {

String TPersistanceInfosServeurAnnexe::GetRepertoireData(TypeGenreApplicationQuorlin AApplication) {
  const String nom = NomValeur(AApplication);
  const size_t souligne = nom.find(u'_');
  const String cle = u"REPERTOIREDATA" + UpperCase(souligne == String::npos ? String() : nom.substr(souligne));
  TRef<IListePersistanceParametresApplicatif> liste;
  if (!TSingletonDictionnaireExtensions::TryGetExtension<IListePersistanceParametresApplicatif>(liste))
    return String();
  TRef<IPersistanceParametresApplicatif> persistance = liste->Persistance(TypeNiveauDossierSpecial::NDS_Application);
  if (!persistance) return String();
  const TNoeudXml racine = persistance->GetNodeRoot();
  if (!racine) return String();
  return TXMLUtils::ValeurTexte(racine, u"INFOSSERVEURANNEXE/" + cle, u"");
}

} // namespace Quorlin
