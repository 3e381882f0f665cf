// The controller's initial articles: the groups "Modification" and
// "Consultation" beside the administration group of a new base, and one
// security policy for each kind of individual that logs in.
#pragma once

#include "userbase/GestionnaireArticlesInitiauxUTI.h"

namespace Quorlin {

QL_RESSOURCE(BaseUtilisateurs, RS_NomGroupeModification, u"Modification")
QL_RESSOURCE(BaseUtilisateurs, RS_NomGroupeConsultation, u"Consultation")
QL_RESSOURCE(GestionnaireArticlesInitiauxUTIVN, RS_GenreIndividuInconnu, u"%s n'est pas un TypeGenreIndividuAuthentifiable")

// The value named by the text, whatever its case; the text may also be
// "TypeGenreIndividuAuthentifiable.<name>".
TypeGenreIndividuAuthentifiable GenreIndividuAuthentifiableDeNom(const String& ANom);

class TGestionnaireGroupesUtilisateursInitiauxVN : public TGestionnaireGroupesUtilisateursInitiaux {
  QL_CLASSE(TGestionnaireGroupesUtilisateursInitiauxVN, TGestionnaireGroupesUtilisateursInitiaux)
public:
  using TGestionnaireGroupesUtilisateursInitiaux::TGestionnaireGroupesUtilisateursInitiaux;

  // Only a table that held no group when the pass began gets the two groups.
  void ApresCreation(int32_t ANbArticlesAvant) override;
  TBytes DroitsParDefaut(uint8_t ASelecteur) override;
};

class TGestionnairePolitiqueSecuriteVN : public TGestionnaireArticlesInitiauxUTI {
  QL_CLASSE(TGestionnairePolitiqueSecuriteVN, TGestionnaireArticlesInitiauxUTI)
public:
  using TGestionnaireArticlesInitiauxUTI::TGestionnaireArticlesInitiauxUTI;

  // A refusal of the policy service ends the pass; the next reading of the
  // base creates the policies still missing.
  void CreerArticles(bool ASansCreation) override;
};

} // namespace Quorlin
