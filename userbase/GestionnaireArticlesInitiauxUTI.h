// The articles a user base cannot work without, created through the base's
// own services so that each creation is checked, journaled and notified like
// any other change.  The product's managers derive from these.
#pragma once

#include "database/bases/BaseXi.h"
#include "userbase/BaseXiUTI.h"

namespace Quorlin {

QL_RESSOURCE(BaseUtilisateurs, RS_NomGroupeAdministration, u"Administration")

// Holds the user base the articles go into.
class TGestionnaireArticlesInitiauxUTI : public TGestionnaireArticlesInitiaux {
  QL_CLASSE(TGestionnaireArticlesInitiauxUTI, TGestionnaireArticlesInitiaux)
public:
  // ABaseXi must be a user base.
  explicit TGestionnaireArticlesInitiauxUTI(TBaseXi* ABaseXi);

  TBaseXiUTI* BaseXi() const { return FBaseXi; }

protected:
  TBaseXiUTI* FBaseXi;  // not owned
};

// Makes sure the base holds an administration group.
class TGestionnaireGroupesUtilisateursInitiaux : public TGestionnaireArticlesInitiauxUTI {
  QL_CLASSE(TGestionnaireGroupesUtilisateursInitiaux, TGestionnaireArticlesInitiauxUTI)
public:
  using TGestionnaireArticlesInitiauxUTI::TGestionnaireArticlesInitiauxUTI;

  void CreerArticles(bool ASansCreation) override;

  // The 32 bytes of the default rights of a group; selector 0 is the
  // administration group.
  virtual TBytes DroitsParDefaut(uint8_t ASelecteur) = 0;

  // The group of that authorisation (any administration group for GA_Admin)
  // or of that name; created through the group service when missing and
  // creation is allowed.  A refusal of the service leaves 0.
  uint32_t CreerGroupeInitial(bool ASansCreation, TypeGenreAutorisation AAutorisation, const String& ANom,
                              const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee,
                              const TBytes& ADroits);
};

} // namespace Quorlin
