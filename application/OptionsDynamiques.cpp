/*
 * Serves the option groups of the running process as one XML document and applies the document
 * sent back. Both calls check the caller's rights first, then work through the owned wrappers,
 * matched to the document's groups by name. Reading refreshes a wrapper from the live variables;
 * writing goes the other way and may also touch the group's options file.
 */
#include "application/OptionsDynamiques.h"

#include "application/ParametresServiceWebAdmin.h"
#include "platform/rtl/Exception.h"
#include "platform/xml/DomXml.h"

#include <algorithm>

namespace Quorlin {

namespace DetailOptionsDynamiques {
bool ContientGroupe(const std::vector<String>& AGroupes, const String& ANom) {
  return std::find(AGroupes.begin(), AGroupes.end(), ANom) != AGroupes.end();
}
} // namespace DetailOptionsDynamiques

TServiceASOptionsDynamiquesServeur::TServiceASOptionsDynamiquesServeur(
    ISessionUtilisateur* ASession, std::vector<std::unique_ptr<TOptionsWrapper>> AWrappers)
    : FSession(ASession), FWrappers(std::move(AWrappers)) {
  if (FWrappers.empty()) {
    FWrappers.push_back(std::make_unique<TOptionsWrapperCommunProduits>());
    FWrappers.push_back(std::make_unique<TOptionsWrapperCommunProduitsFichiersInternet>());
    FWrappers.push_back(std::make_unique<TOptionsWrapperLibrairies>());
  }
}

TServiceASOptionsDynamiquesServeur::~TServiceASOptionsDynamiquesServeur() = default;

// A nil or invalid session, or a user who is not a super-administrator, falls through to the
// refusal at the end.
void TServiceASOptionsDynamiquesServeur::VerifierDroits() {
  if (FSession && FSession->EstValide()) {
    if (FSession->GetGenreSession() == TypeGenreSession::gsApplicative) return;
    TQui* qui = FSession->GetQui();
    if (qui && qui->EstSuperAdministrateur()) return;
  }
  LeverDroitsInsuffisants();
}

String TServiceASOptionsDynamiquesServeur::GetOptionsDynamiques() {
  VerifierDroits();
  TDocumentXml document = TDocumentXml::Nouveau();
  TNoeudXml racine = document.AjouterFils(document.CreerElement(u"root"));
  for (const auto& wrapper : FWrappers) {
    TNoeudXml groupe = racine.AjouterFils(document.CreerElement(u"optionsdyn"));
    groupe.AffecterAttribut(u"nom", wrapper->NomOptions());
    // Takes the live values again before writing; otherwise the document would show the wrapper's
    // last snapshot.
    wrapper->ReinitialiserOptions();
    wrapper->EcrireDansNoeud(groupe);
  }
  return document.EnTexte();
}

void TServiceASOptionsDynamiquesServeur::SetOptionsDynamiques(const String& ADocument,
                                                              const std::vector<String>& AGroupesASauver,
                                                              const std::vector<String>& AGroupesAReinitialiser) {
  using DetailOptionsDynamiques::ContientGroupe;
  VerifierDroits();
  // Measured in UTF-8 bytes, not in characters; exactly 1,048,576 bytes still pass.
  if (U8(ADocument).size() > KTailleMaxDocumentOptionsDynamiques)
    throw Exception(Res(RS_DocumentOptionsTropVolumineux));
  TDocumentXml document = TDocumentXml::DepuisTexte(ADocument);
  for (TNoeudXml groupe = document.Racine().PremierFils(); groupe; groupe = groupe.Suivant()) {
    if (groupe.Genre() != TypeNoeudXml::nxElement) continue;
    const String nom = groupe.Attribut(u"nom");
    const auto wrapper = std::find_if(FWrappers.begin(), FWrappers.end(),
                                      [&](const auto& w) { return w->NomOptions() == nom; });
    // A group unknown to this process is skipped and the rest still apply.
    if (wrapper == FWrappers.end()) continue;
    (*wrapper)->LireDepuisNoeud(groupe);
    (*wrapper)->AppliquerOptions();
    // Saving wins when a group is in both lists. Resetting deletes the file alone: the values just
    // applied stay in force.
    if (ContientGroupe(AGroupesASauver, nom))
      (*wrapper)->SauverXml();
    else if (ContientGroupe(AGroupesAReinitialiser, nom))
      (*wrapper)->SupprimerFichierOptions();
  }
}

} // namespace Quorlin
