/*
 * Lists the assignments of a model, a group or a user, and derives from a model's rows its
 * distinct groups and users. The derived lists start from GetIdentsParModeleServeurDonnees and
 * pass through a set of numbers.
 */
#include "userbase/TableUTI_Modeles.h"

namespace Quorlin {

void TXiModeleAffectationUtilisateur_Base::DeclarerReferencements() {
  TXiBaseUti::DeclarerReferencements();
  // The three numbers that make up an assignment are each tied to their own table.
  DeclarerReferencementsSimples(u"NumeroGroupeUtilisateurs", FTableGroupes, false);
  DeclarerReferencementsSimples(u"NumeroModeleServeurDonnees", FTableModeles, false);
  DeclarerReferencementsSimples(u"NumeroUtilisateur", FTableUtilisateurs, false);
}

std::vector<uint32_t> TXiModeleAffectationUtilisateur::GetIdentsParModeleServeurDonnees(uint32_t ANumeroModele) const {
  TypeModeleAffectationUtilisateur cle;
  cle.NumeroModeleServeurDonnees = ANumeroModele;
  // Level 1 leaves the user, second field of the index, out of the comparison, so all rows of the
  // model match.
  return FIndexModeleUtilisateur.ChercherNumeros(cle, 1);
}

std::vector<uint32_t> TXiModeleAffectationUtilisateur::GetGroupesParModeleServeurDonnees(uint32_t ANumeroModele) const {
  // The set drops repeats: users 4 and 9 in group 2 and user 11 in group 3 give 2 and 3.
  TypeEnsembleNumeros groupes;
  for (uint32_t n : GetIdentsParModeleServeurDonnees(ANumeroModele)) groupes.Ajouter(Donnees(n).NumeroGroupeUtilisateurs);
  return NumerosDe(groupes);
}

std::vector<uint32_t> TXiModeleAffectationUtilisateur::GetUtilisateursParModeleEtGroupe(uint32_t ANumeroModele,
                                                                                        uint32_t ANumeroGroupe) const {
  // No index joins model and group, so the model's rows are read and filtered one by one.
  TypeEnsembleNumeros utilisateurs;
  for (uint32_t n : GetIdentsParModeleServeurDonnees(ANumeroModele))
    if (Donnees(n).NumeroGroupeUtilisateurs == ANumeroGroupe) utilisateurs.Ajouter(Donnees(n).NumeroUtilisateur);
  return NumerosDe(utilisateurs);
}

std::vector<uint32_t> TXiModeleAffectationUtilisateur::GetIdentsParGroupe(uint32_t ANumeroGroupe) const {
  TypeModeleAffectationUtilisateur cle;
  cle.NumeroGroupeUtilisateurs = ANumeroGroupe;
  return FIndexGroupe.ChercherNumeros(cle);
}

std::vector<uint32_t> TXiModeleAffectationUtilisateur::GetIdentsParUtilisateur(uint32_t ANumeroUtilisateur) const {
  TypeModeleAffectationUtilisateur cle;
  cle.NumeroUtilisateur = ANumeroUtilisateur;
  return FIndexUtilisateur.ChercherNumeros(cle);
}

} // namespace Quorlin
