// Models of assignments: sets of (user, group) pairs kept under a name apart
// from any data server, to be applied to a data server later.
#pragma once

#include "userbase/TableUTI_GroupeUtilisateurs.h"
#include "userbase/TableUTI_Utilisateur.h"

namespace Quorlin {

// A model holds nothing but its name; its pairs are the TypeModeleAffectationUtilisateur rows that
// carry its number.
struct TypeModeleServeurDonnees {
  uint32_t Ident = 0;
  String NomModeleServeurDonnees;
};
// CreerIndex refers to a field by its name in a string, so a renamed field must be changed there
// too.
QL_CHAMPS(TypeModeleServeurDonnees, Ident, NomModeleServeurDonnees)
void BornesTextes(const TBornesTextesUTI& ABornes, const TypeModeleServeurDonnees& ANouveau,
                  const TypeModeleServeurDonnees* AActuel);

// Places one user in one group within one model; the same user may have another group in another
// model.
struct TypeModeleAffectationUtilisateur {
  uint32_t Ident = 0;
  uint32_t NumeroModeleServeurDonnees = 0;
  uint32_t NumeroGroupeUtilisateurs = 0;
  uint32_t NumeroUtilisateur = 0;
  bool Synchronise = false;
};
QL_CHAMPS(TypeModeleAffectationUtilisateur, Ident, NumeroModeleServeurDonnees, NumeroGroupeUtilisateurs,
          NumeroUtilisateur, Synchronise)

class TXiModeleServeurDonnees_Base : public TXiBaseUti<TypeModeleServeurDonnees> {
  QL_CLASSE(TXiModeleServeurDonnees_Base, TXiBaseUti<TypeModeleServeurDonnees>)
protected:
  // NumeroParNom and NumerosParNom both rest on this index, the first to search and the second to
  // sort.
  TIndexType<TypeModeleServeurDonnees> FIndexNom = CreerIndex({u"NomModeleServeurDonnees"}, true);
};

class TXiModeleServeurDonnees : public TXiModeleServeurDonnees_Base {
  QL_CLASSE(TXiModeleServeurDonnees, TXiModeleServeurDonnees_Base)
public:
  // Compared as the name index compares; 0 when none.
  uint32_t NumeroParNom(const String& ANom) const {
    // The name is the one field the index compares, so the rest of the key can stay at its
    // defaults.
    TypeModeleServeurDonnees cle;
    cle.NomModeleServeurDonnees = ANom;
    return FIndexNom.ChercherNumero(cle);
  }
  // Every model, by name.
  std::vector<uint32_t> NumerosParNom() const { return FIndexNom->TrierNumeros(GetNumeros(), true); }
};

class TXiModeleAffectationUtilisateur_Base : public TXiBaseUti<TypeModeleAffectationUtilisateur> {
  QL_CLASSE(TXiModeleAffectationUtilisateur_Base, TXiBaseUti<TypeModeleAffectationUtilisateur>)
public:
  // Keeps the pointers alone; DeclarerReferencements later passes them on, so the three tables
  // must still exist at that point.
  TXiModeleAffectationUtilisateur_Base(TXiGroupeUtilisateurs* AGroupes, TXiModeleServeurDonnees* AModeles,
                                       TXiUtilisateur* AUtilisateurs)
      : FTableGroupes(AGroupes), FTableModeles(AModeles), FTableUtilisateurs(AUtilisateurs) {}
  void DeclarerReferencements() override;

protected:
  TXiGroupeUtilisateurs* FTableGroupes;
  TXiModeleServeurDonnees* FTableModeles;
  TXiUtilisateur* FTableUtilisateurs;
  // The model comes first so that a search at level 1 gathers a whole model, already in user
  // order.
  TIndexType<TypeModeleAffectationUtilisateur> FIndexModeleUtilisateur =
      CreerIndex({u"NumeroModeleServeurDonnees", u"NumeroUtilisateur"}, true);
  // Needed beside the index above, which cannot gather rows by group because the group is not one
  // of its fields.
  TIndexType<TypeModeleAffectationUtilisateur> FIndexGroupe = CreerIndex({u"NumeroGroupeUtilisateurs"}, false);
  TIndexType<TypeModeleAffectationUtilisateur> FIndexUtilisateur = CreerIndex({u"NumeroUtilisateur"}, false);
};

class TXiModeleAffectationUtilisateur : public TXiModeleAffectationUtilisateur_Base {
  QL_CLASSE(TXiModeleAffectationUtilisateur, TXiModeleAffectationUtilisateur_Base)
public:
  using TXiModeleAffectationUtilisateur_Base::TXiModeleAffectationUtilisateur_Base;

  // By user.
  std::vector<uint32_t> GetIdentsParModeleServeurDonnees(uint32_t ANumeroModele) const;
  // Distinct, ascending.
  std::vector<uint32_t> GetGroupesParModeleServeurDonnees(uint32_t ANumeroModele) const;
  // Distinct and ascending like the groups above; empty when the model has no row with that group.
  std::vector<uint32_t> GetUtilisateursParModeleEtGroupe(uint32_t ANumeroModele, uint32_t ANumeroGroupe) const;
  // Covers all models at once: a group used in three models returns the rows of all three.
  std::vector<uint32_t> GetIdentsParGroupe(uint32_t ANumeroGroupe) const;
  // Returns assignment numbers, at most one per model for the user, not model numbers.
  std::vector<uint32_t> GetIdentsParUtilisateur(uint32_t ANumeroUtilisateur) const;
};

} // namespace Quorlin
