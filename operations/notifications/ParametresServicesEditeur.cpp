/*
 * Copies the three service settings out of one XML section of the application's parameters, as
 * trimmed text.
 */
#include "operations/notifications/ParametresServicesEditeur.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/XMLUtils.h"

namespace Quorlin {

TypeParametresServicesEditeur LireParametresServicesEditeur(IPersistanceParametresApplicatif* AParametres) {
  TypeParametresServicesEditeur r;
  TNoeudXml section;
  bool modele = false;
  int32_t version = 0;
  // A null store or an absent section is no error: the caller gets three empty strings.
  if (!AParametres || !AParametres->AtteindreNoeud(NomSectionServicesEditeur, section, modele, version)) return r;
  // Trimming makes a value of blanks count as empty, which is what the senders test before
  // sending.
  r.NumeroClient = Trim(TXMLUtils::ValeurTexte(section, u"NUMEROCLIENT", u""));
  r.AdresseRapportErreur = Trim(TXMLUtils::ValeurTexte(section, u"ADRESSERAPPORTERREUR", u""));
  r.AdresseActivationNotification = Trim(TXMLUtils::ValeurTexte(section, u"ADRESSEACTIVATIONNOTIFICATION", u""));
  return r;
}

} // namespace Quorlin
