// The articles a user base cannot work without, created through the base's
// own services so that each creation is checked, journaled and notified like
// any other change.  The product's managers derive from these.
#pragma once

#include "database/bases/BaseXi.h"
#include "userbase/BaseXiUTI.h"

namespace Quorlin {

QL_RESSOURCE(BaseUtilisateurs, RS_NomGroupeAdministration, u"Administration")
QL_RESSOURCE(BaseUtilisateurs, RS_UtilisateurSuperviseur, u"Superviseur")

// The system name of the one data server of a base used with a single one.
inline constexpr char16_t NomSystemeServeurMonoServeur[] = u"MonoServeur";
// The login of the base's initial user.
inline constexpr char16_t LoginUtilisateurInitial[] = u"SPR";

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

// Finds, and creates when missing, a data server by its system name.
class TGestionnaireServeursDonneesInitiaux : public TGestionnaireArticlesInitiauxUTI {
  QL_CLASSE(TGestionnaireServeursDonneesInitiaux, TGestionnaireArticlesInitiauxUTI)
public:
  using TGestionnaireArticlesInitiauxUTI::TGestionnaireArticlesInitiauxUTI;

  // The data server of that system name; created through the data-server
  // service when missing and creation is allowed.  A refusal leaves 0.
  uint32_t CreerServeurDonneesInitial(bool ASansCreation, const String& ANomSysteme);
};

// The one data server "MonoServeur" of a base used with a single data
// server, recorded as the table's protected server (0 when there is none).
class TGestionnaireServeursDonneesInitiauxMonoServeur : public TGestionnaireServeursDonneesInitiaux {
  QL_CLASSE(TGestionnaireServeursDonneesInitiauxMonoServeur, TGestionnaireServeursDonneesInitiaux)
public:
  using TGestionnaireServeursDonneesInitiaux::TGestionnaireServeursDonneesInitiaux;

  void CreerArticles(bool ASansCreation) override;
};

// The supervisor "SPR", found by its historical mark and recorded (and
// protected) as the users table's initial user, 0 when there is none.
class TGestionnaireUtilisateursInitiaux : public TGestionnaireArticlesInitiauxUTI {
  QL_CLASSE(TGestionnaireUtilisateursInitiaux, TGestionnaireArticlesInitiauxUTI)
public:
  // AActif False: the manager leaves the users table alone.
  TGestionnaireUtilisateursInitiaux(TBaseXi* ABaseXi, bool AActif)
      : TGestionnaireArticlesInitiauxUTI(ABaseXi), FActif(AActif) {}

  void CreerArticles(bool ASansCreation) override;
  // The functions the supervisor is created with.
  virtual TypeFonctionsUtilisateur FonctionsUtilisateurInitial();

  // The first user, in article order, holding AFonctionCherchee; created
  // through the user service when missing and creation is allowed.  A
  // refusal leaves 0.
  uint32_t CreerUtilisateurInitial(bool ASansCreation, const String& ACivilite, const String& ANom,
                                   const String& APrenom, const TypeLoginOffusque& ALogin,
                                   TypeFonctionUtilisateur AFonctionCherchee, TypeFonctionsUtilisateur AFonctions);

private:
  bool FActif;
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
  // The group created for that origin; for OCGU_Utilisateur, the group of
  // CreerGroupeInitial.  Found, its rights are rewritten when
  // AMettreAJourDroits asks it in creating mode; missing in creating mode,
  // a group of that name takes the origin, else one is created.  A refusal
  // leaves 0.
  uint32_t CreerGroupeInitialParOrigine(bool ASansCreation, TypeGenreAutorisation AAutorisation,
                                        TypeOrigineCreationGroupeUtilisateur AOrigine, const String& ANom,
                                        const TypeConnexionAutoriseeGenreClientMetier& AConnexionAutorisee,
                                        const TBytes& ADroits, bool AMettreAJourDroits);
};

} // namespace Quorlin
