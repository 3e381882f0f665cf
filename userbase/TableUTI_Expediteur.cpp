/*
 * Finds sender accounts by address, and sender information by account, user or server, by filling
 * a key record and searching an index with it. It also declares which tables the sender
 * information refers to and sets the starting values of a new record. A user is identified by
 * number and genre together, because the number alone does not say which table it belongs to.
 */
#include "userbase/TableUTI_Expediteur.h"

namespace Quorlin {

uint32_t TXiCompteExpediteur_Base::NumeroParAdresse(const TypeChaineChiffree& AAdresse) const {
  TypeCompteExpediteur cle;
  cle.Adresse = AAdresse;
  return FIndexAdresse.ChercherNumero(cle);
}

void TXiInformationsExpediteur_Base::DeclarerReferencements() {
  TXiBaseUti::DeclarerReferencements();
  DeclarerReferencementsSimples(u"NumeroCompteExpediteur", FTableComptes, false);
  DeclarerReferencementsSimples(u"NumeroServeurDonnees", FTableServeurs, false);
  // The table that NumeroUtilisateur points into depends on GenreUtilisateur, so this reference is
  // declared by genre, unlike the two above.
  DeclarerReferencementsParGenre(InfoType<TypeGenreUtilisateur>(), false, u"NumeroUtilisateur", u"GenreUtilisateur",
                                 true);
}

uint32_t TXiInformationsExpediteur_Base::NumeroInformations(uint32_t ANumeroCompteExpediteur,
                                                            uint32_t ANumeroUtilisateur,
                                                            TypeGenreUtilisateur AGenreUtilisateur,
                                                            uint32_t ANumeroServeurDonnees) const {
  TypeInformationsExpediteur cle;
  cle.NumeroCompteExpediteur = ANumeroCompteExpediteur;
  cle.NumeroUtilisateur = ANumeroUtilisateur;
  cle.GenreUtilisateur = AGenreUtilisateur;
  cle.NumeroServeurDonnees = ANumeroServeurDonnees;
  return FIndexComplet.ChercherNumero(cle);
}

std::vector<uint32_t> TXiInformationsExpediteur_Base::NumerosParCompte(uint32_t ANumeroCompteExpediteur) const {
  TypeInformationsExpediteur cle;
  cle.NumeroCompteExpediteur = ANumeroCompteExpediteur;
  // Compares the account only. The key still holds user 0 and GU_BaseUti by default, which must
  // not narrow the search.
  return FIndexCompteUtilisateur.ChercherNumeros(cle, 1);
}

std::vector<uint32_t> TXiInformationsExpediteur_Base::NumerosParServeurDonnees(uint32_t ANumeroServeurDonnees) const {
  TypeInformationsExpediteur cle;
  cle.NumeroServeurDonnees = ANumeroServeurDonnees;
  return FIndexServeur.ChercherNumeros(cle);
}

std::vector<uint32_t> TXiInformationsExpediteur_Base::NumerosParUtilisateur(
    uint32_t ANumeroUtilisateur, TypeGenreUtilisateur AGenreUtilisateur) const {
  TypeInformationsExpediteur cle;
  cle.NumeroUtilisateur = ANumeroUtilisateur;
  cle.GenreUtilisateur = AGenreUtilisateur;
  return FIndexUtilisateur.ChercherNumeros(cle);
}

void TXiInformationsExpediteur::InitialiserArticle(void* AContenu) {
  TXiInformationsExpediteur_Base::InitialiserArticle(AContenu);
  auto* info = static_cast<TypeInformationsExpediteur*>(AContenu);
  // Set after the base call. A plainly constructed record has false in both fields; only one
  // passed through here starts with true.
  info->TousEnCopieCachee = true;
  info->EnvoyerSurLeServeur = true;
}

} // namespace Quorlin
