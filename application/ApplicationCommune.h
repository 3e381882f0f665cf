// The base shared by the controller and the administration console: start-up
// checks, then the interlocutor registry and the journals.
#pragma once

#include "application/ApplicationBoucle.h"
#include "common/foundation/I_AdminJournalEvenement.h"

namespace Quorlin {

QL_RESSOURCE(ApplicationCommune, RS_XmlIntrouvable_D,
             u"La bibliothèque XML (libxml2) est introuvable ou trop ancienne.\r\n"
             u"Veuillez mettre à jour la bibliothèque libxml2 du système.\r\nCode = %d")
QL_RESSOURCE(ApplicationCommune, RS_XmlEnteteManquant, u"Entête XML manquant")
QL_RESSOURCE(ApplicationCommune, RS_XmlSelection, u"Erreur IDOMNodeSelect")
QL_RESSOURCE(ApplicationCommune, RS_IcuNonChargee,
             u"La bibliothèque ICU (International Components for Unicode) n'est pas chargée.")
QL_RESSOURCE(ApplicationCommune, RS_InstallationIncorrecteCommune, u"Installation incorrecte.")

// Stands in for the administration journal until it exists: events go to the
// system journal, their categories in front ("[HIST] …").
class TAdminJournalEvenementSysteme : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
  QL_CLASSE(TAdminJournalEvenementSysteme, TObjetInterfacable)
public:
  void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage) override;
};

// Builds a small namespaced document, saves it and reads it back by XPath;
// raises the message of the failing step (with its code) on failure.
void VerifierParseurXml();

class TApplicationCommuneQuorlin : public TApplicationQuorlinVcl {
  QL_CLASSE(TApplicationCommuneQuorlin, TApplicationQuorlinVcl)
public:
  using TApplicationQuorlinVcl::TApplicationQuorlinVcl;

  // Fails with the check's own message: XML parser, ICU for versions after
  // 2025, an installation whose distribution country could not be read.
  void Initialiser() override;
  void Finaliser() override;
  virtual String NomApplication() { return {}; }
};

} // namespace Quorlin
