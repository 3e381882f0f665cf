// Assignments: a user reaches a data server only through one, which names
// the group that gives the user's rights there (at most one per server).
// The initial user answers everywhere as a member of the administrators'
// group, assigned or not.
#pragma once

#include "userbase/TableUTI_GroupeUtilisateurs.h"
#include "userbase/TableUTI_ServeurDonnees.h"
#include "userbase/TableUTI_Utilisateur.h"

namespace Quorlin {

struct TypeAffectationUtilisateur {
  uint32_t Ident = 0;
  uint32_t NumeroServeurDonnees = 0;
  uint32_t NumeroGroupeUtilisateurs = 0;
  uint32_t NumeroUtilisateur = 0;
  bool Synchronise = false;
};
QL_CHAMPS(TypeAffectationUtilisateur, Ident, NumeroServeurDonnees, NumeroGroupeUtilisateurs, NumeroUtilisateur,
          Synchronise)

class TXiAffectationUtilisateur_Base : public TXiBaseUti<TypeAffectationUtilisateur> {
  QL_CLASSE(TXiAffectationUtilisateur_Base, TXiBaseUti<TypeAffectationUtilisateur>)
public:
  TXiAffectationUtilisateur_Base(TXiGroupeUtilisateurs* AGroupes, TXiServeurDonnees* AServeursDonnees,
                                 TXiUtilisateur* AUtilisateurs)
      : FTableGroupes(AGroupes), FTableServeursDonnees(AServeursDonnees), FTableUtilisateurs(AUtilisateurs) {}

  void DeclarerReferencements() override;

  uint32_t NumeroParServeurEtUtilisateur(uint32_t ANumeroServeurDonnees, uint32_t ANumeroUtilisateur) const;
  std::vector<uint32_t> NumerosParGroupe(uint32_t ANumeroGroupe) const;
  // By user.
  std::vector<uint32_t> NumerosParServeurDonnees(uint32_t ANumeroServeurDonnees) const;
  std::vector<uint32_t> NumerosParUtilisateur(uint32_t ANumeroUtilisateur) const;

protected:
  TXiGroupeUtilisateurs* FTableGroupes;
  TXiServeurDonnees* FTableServeursDonnees;
  TXiUtilisateur* FTableUtilisateurs;
  TIndexType<TypeAffectationUtilisateur> FIndexServeurUtilisateur =
      CreerIndex({u"NumeroServeurDonnees", u"NumeroUtilisateur"}, true);
  TIndexType<TypeAffectationUtilisateur> FIndexGroupe = CreerIndex({u"NumeroGroupeUtilisateurs"}, false);
  TIndexType<TypeAffectationUtilisateur> FIndexUtilisateur = CreerIndex({u"NumeroUtilisateur"}, false);
};

class TXiAffectationUtilisateur : public TXiAffectationUtilisateur_Base {
  QL_CLASSE(TXiAffectationUtilisateur, TXiAffectationUtilisateur_Base)
public:
  using TXiAffectationUtilisateur_Base::TXiAffectationUtilisateur_Base;

  void InitialiserArticle(void* AContenu) override;

  // The assignment's number, 0 when none; the record receives it when found.
  uint32_t LireAffectation(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees,
                           TypeAffectationUtilisateur& AAffectation) const;
  // The administrators' group for the initial user; 0 when none.
  uint32_t NumeroGroupeUtilisateurs(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees) const;
  // A group that no longer exists raises EExceptionArticleInexistant.
  uint32_t LireGroupeUtilisateurs(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees,
                                  TypeGroupeUtilisateurs& AGroupe) const;
  TypeGenreAutorisation GetAutorisation(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees) const;
  bool EstAdministrateurServeur(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees) const;
  bool APourUnServeurAutorisationParmi(uint32_t ANumeroUtilisateur, TypeGenresAutorisation AAutorisations) const;
  // Ascending, without repeats.
  std::vector<uint32_t> ServeursAdministres(uint32_t ANumeroUtilisateur) const;
  std::vector<uint32_t> NumerosUtilisateursParGroupeEtServeur(uint32_t ANumeroGroupe,
                                                              uint32_t ANumeroServeurDonnees) const;

private:
  // The group's authorisation, or none when the group is missing.
  const TypeGroupeUtilisateurs* GroupeSurServeur(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees) const;
};

// Queries over users, groups and assignments for the administration
// services.
class TRequetesUtilisateur : public TRequetesXi {
  QL_CLASSE(TRequetesUtilisateur, TRequetesXi)
public:
  TRequetesUtilisateur(TXiUtilisateur* AUtilisateurs, TXiGroupeUtilisateurs* AGroupes,
                       TXiAffectationUtilisateur* AAffectations, TXiServeurDonnees* AServeursDonnees)
      : FTableUtilisateurs(AUtilisateurs), FTableGroupes(AGroupes), FTableAffectations(AAffectations),
        FTableServeursDonnees(AServeursDonnees) {}

  bool EstSuperAdministrateurParNumero(uint32_t ANumeroUtilisateur) const;
  // The users that may be put into the group on the server, ascending; a
  // missing group raises EExceptionArticleInexistant.
  std::vector<uint32_t> NumerosUtilisateursAffectables(uint32_t ANumeroServeurDonnees, uint32_t ANumeroGroupe) const;

protected:
  TXiUtilisateur* FTableUtilisateurs;
  TXiGroupeUtilisateurs* FTableGroupes;
  TXiAffectationUtilisateur* FTableAffectations;
  TXiServeurDonnees* FTableServeursDonnees;
};

} // namespace Quorlin
