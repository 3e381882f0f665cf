/*
 * Carries a controller's run-time options through one round trip: the service's XML is loaded into
 * the wrappers, the options window edits those same wrappers, and DocumentOptions writes them out
 * again for the service. The wrappers therefore hold the working state between the steps.
 */
#include "console/core/GestionOptionsDynamiques.h"

#include "application/OptionsDynamiques.h"
#include "application/OptionsWrapper.h"
#include "console/core/DialoguesServeurAdministre.h"
#include "console/core/GestionServeurAdministre.h"
#include "platform/xml/DomXml.h"

namespace Quorlin {

TGestionOptionsDynamiques::TGestionOptionsDynamiques(TGestionServeurAdministre* AGestionServeurAdministre,
                                                     std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers)
    : FGestionServeurAdministre(AGestionServeurAdministre), FOptionsWrapper(std::move(AWrappers)) {}

// Defined here because destroying the unique_ptrs needs the complete TOptionsWrapper, which the
// header only declares.
TGestionOptionsDynamiques::~TGestionOptionsDynamiques() = default;

String TGestionOptionsDynamiques::DocumentOptions() const {
  TDocumentXml document = TDocumentXml::Nouveau();
  TNoeudXml racine = document.AjouterFils(document.CreerElement(u"root"));
  for (const auto& wrapper : FOptionsWrapper) {
    TNoeudXml noeud = racine.AjouterFils(document.CreerElement(u"optionsdyn"));
    noeud.AffecterAttribut(u"nom", wrapper->NomOptions());
    wrapper->EcrireDansNoeud(noeud);
  }
  return document.EnTexte();
}

void TGestionOptionsDynamiques::ChargerOptionsServeur() {
  TRef<IServiceASOptionsDynamiquesServeur> service = FGestionServeurAdministre->GetServiceOptionsDynamiques();
  TDocumentXml document = TDocumentXml::DepuisTexte(service->GetOptionsDynamiques());
  for (const TNoeudXml& element : document.Racine().SelectionnerNoeuds(u"*")) {
    const String nom = element.Attribut(u"nom");
    for (const auto& wrapper : FOptionsWrapper)
      if (wrapper->NomOptions() == nom) {
        // The first wrapper of that name takes the group. A wrapper the document does not name
        // keeps its present values and is still sent back.
        wrapper->LireDepuisNoeud(element);
        break;
      }
  }
  TRef<IDialoguesServeurAdministre> dialogues = DialoguesServeurAdministre();
  if (!dialogues) return;
  std::vector<TOptionsWrapper*> wrappers;
  // Borrowed pointers: ownership stays with FOptionsWrapper.
  for (const auto& wrapper : FOptionsWrapper) wrappers.push_back(wrapper.get());
  std::vector<String> aSauvegarder, aSupprimer;
  // A cancelled window sends nothing, but the wrappers keep what was loaded into them.
  if (!dialogues->EditerOptions(Res(RS_OptionsDynamiquesServeur), wrappers, aSauvegarder, aSupprimer)) return;
  service->SetOptionsDynamiques(DocumentOptions(), aSauvegarder, aSupprimer);
}

} // namespace Quorlin
