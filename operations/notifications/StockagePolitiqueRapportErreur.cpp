/*
 * Keeps one yes-or-no setting as an attribute of an element in the settings tree: the getter
 * reloads the file before looking, the setter changes the tree in memory and then writes it out.
 */
#include "operations/notifications/StockagePolitiqueRapportErreur.h"

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/XMLUtils.h"

namespace Quorlin {

bool TStockagePolitiqueRapportErreur::GetActiveAuto() {
  if (!FParametres) return false;
  FParametres->LireFichier();
  TNoeudXml racine = FParametres->GetNodeRoot();
  if (!racine) return false;
  TNoeudXml element = TXMLUtils::NoeudXPath(racine, NomElementParamRapportErreur);
  return element && TXMLUtils::ValeurAttributBool(element, u"ActiveAuto", false);
}

void TStockagePolitiqueRapportErreur::SetActiveAuto(bool AActiveAuto) {
  TNoeudXml racine = FParametres->GetNodeRoot();
  if (!racine) return;
  TNoeudXml element = TXMLUtils::NoeudXPath(racine, NomElementParamRapportErreur);
  // The first call creates the element; later ones reuse it.
  if (!element) element = TXMLUtils::AjouterNoeudFils(racine, NomElementParamRapportErreur);
  TXMLUtils::AffecterAttribut(element, u"ActiveAuto", AActiveAuto ? u"True" : u"False");
  FParametres->EcrireFichier();
}

} // namespace Quorlin
