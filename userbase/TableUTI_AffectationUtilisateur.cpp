/*
 * Answers which rights a user has on a data server by finding the assignment and following it to
 * its group. NumeroGroupeUtilisateurs makes the central step from user and server to group number;
 * GroupeSurServeur turns that number into the group's data, and the rights checks build on it.
 * Those checks test for the initial user before searching any assignment, as that answer depends
 * on none. TRequetesUtilisateur adds queries that combine the tables.
 */
#include "userbase/TableUTI_AffectationUtilisateur.h"

namespace Quorlin {

void TXiAffectationUtilisateur_Base::DeclarerReferencements() {
  TXiBaseUti::DeclarerReferencements();
  // Fields are named as text matching QL_CHAMPS, so renaming one means changing it here and in the
  // CreerIndex calls too.
  DeclarerReferencementsSimples(u"NumeroGroupeUtilisateurs", FTableGroupes, false);
  DeclarerReferencementsSimples(u"NumeroServeurDonnees", FTableServeursDonnees, false);
  DeclarerReferencementsSimples(u"NumeroUtilisateur", FTableUtilisateurs, false);
}

// The server comes first here, but the user comes first in LireAffectation and GetAutorisation.
// Both are uint32_t, so the compiler accepts swapped arguments.
uint32_t TXiAffectationUtilisateur_Base::NumeroParServeurEtUtilisateur(uint32_t ANumeroServeurDonnees,
                                                                       uint32_t ANumeroUtilisateur) const {
  TypeAffectationUtilisateur cle;
  cle.NumeroServeurDonnees = ANumeroServeurDonnees;
  cle.NumeroUtilisateur = ANumeroUtilisateur;
  return FIndexServeurUtilisateur.ChercherNumero(cle);
}

std::vector<uint32_t> TXiAffectationUtilisateur_Base::NumerosParGroupe(uint32_t ANumeroGroupe) const {
  TypeAffectationUtilisateur cle;
  cle.NumeroGroupeUtilisateurs = ANumeroGroupe;
  return FIndexGroupe.ChercherNumeros(cle);
}

std::vector<uint32_t> TXiAffectationUtilisateur_Base::NumerosParServeurDonnees(uint32_t ANumeroServeurDonnees) const {
  TypeAffectationUtilisateur cle;
  cle.NumeroServeurDonnees = ANumeroServeurDonnees;
  // The 1 limits the comparison to the first index field, the server; the key's user, left at 0,
  // is not compared. With users 9 and 4 assigned on server 2 and user 1 on server 3, server 2
  // gives the assignment of user 4, then that of user 9.
  return FIndexServeurUtilisateur.ChercherNumeros(cle, 1);
}

std::vector<uint32_t> TXiAffectationUtilisateur_Base::NumerosParUtilisateur(uint32_t ANumeroUtilisateur) const {
  TypeAffectationUtilisateur cle;
  cle.NumeroUtilisateur = ANumeroUtilisateur;
  return FIndexUtilisateur.ChercherNumeros(cle);
}

void TXiAffectationUtilisateur::InitialiserArticle(void* AContenu) {
  TXiAffectationUtilisateur_Base::InitialiserArticle(AContenu);
  static_cast<TypeAffectationUtilisateur*>(AContenu)->Synchronise = true;
}

// Reads stored assignments only: for an initial user without one it gives 0, where
// NumeroGroupeUtilisateurs gives the administrators' group. On 0, AAffectation keeps its old
// content.
uint32_t TXiAffectationUtilisateur::LireAffectation(uint32_t ANumeroUtilisateur, uint32_t ANumeroServeurDonnees,
                                                    TypeAffectationUtilisateur& AAffectation) const {
  const uint32_t n = NumeroParServeurEtUtilisateur(ANumeroServeurDonnees, ANumeroUtilisateur);
  if (n) AAffectation = Donnees(n);
  return n;
}

uint32_t TXiAffectationUtilisateur::NumeroGroupeUtilisateurs(uint32_t ANumeroUtilisateur,
                                                             uint32_t ANumeroServeurDonnees) const {
  if (FTableUtilisateurs->EstUtilisateurInitial(ANumeroUtilisateur))
    return FTableGroupes->GetNumeroGroupeAdministrateur();
  const uint32_t n = NumeroParServeurEtUtilisateur(ANumeroServeurDonnees, ANumeroUtilisateur);
  return n ? Donnees(n).NumeroGroupeUtilisateurs : 0;
}

uint32_t TXiAffectationUtilisateur::LireGroupeUtilisateurs(uint32_t ANumeroUtilisateur,
                                                           uint32_t ANumeroServeurDonnees,
                                                           TypeGroupeUtilisateurs& AGroupe) const {
  const uint32_t n = NumeroGroupeUtilisateurs(ANumeroUtilisateur, ANumeroServeurDonnees);
  if (n) AGroupe = FTableGroupes->Get(n);
  return n;
}

const TypeGroupeUtilisateurs* TXiAffectationUtilisateur::GroupeSurServeur(uint32_t ANumeroUtilisateur,
                                                                        uint32_t ANumeroServeurDonnees) const {
  const uint32_t n = NumeroGroupeUtilisateurs(ANumeroUtilisateur, ANumeroServeurDonnees);
  // DonneesSiExiste instead of Get: a group that has disappeared gives nullptr, so the rights
  // checks treat it like a missing assignment and do not raise.
  return n ? FTableGroupes->DonneesSiExiste(n) : nullptr;
}

TypeGenreAutorisation TXiAffectationUtilisateur::GetAutorisation(uint32_t ANumeroUtilisateur,
                                                                 uint32_t ANumeroServeurDonnees) const {
  // An unknown user gets GA_Consult, and so does a user without a group on the server. That value
  // alone therefore does not prove that an assignment exists.
  if (!FTableUtilisateurs->ArticleExiste(ANumeroUtilisateur)) return TypeGenreAutorisation::GA_Consult;
  if (FTableUtilisateurs->EstUtilisateurInitial(ANumeroUtilisateur)) return TypeGenreAutorisation::GA_Admin;
  const TypeGroupeUtilisateurs* g = GroupeSurServeur(ANumeroUtilisateur, ANumeroServeurDonnees);
  return g ? g->Autorisations : TypeGenreAutorisation::GA_Consult;
}

bool TXiAffectationUtilisateur::EstAdministrateurServeur(uint32_t ANumeroUtilisateur,
                                                         uint32_t ANumeroServeurDonnees) const {
  if (FTableUtilisateurs->EstUtilisateurInitial(ANumeroUtilisateur)) return true;
  const TypeGroupeUtilisateurs* g = GroupeSurServeur(ANumeroUtilisateur, ANumeroServeurDonnees);
  return g && g->Autorisations == TypeGenreAutorisation::GA_Admin;
}

bool TXiAffectationUtilisateur::APourUnServeurAutorisationParmi(uint32_t ANumeroUtilisateur,
                                                                TypeGenresAutorisation AAutorisations) const {
  // The initial user counts as GA_Admin only: a set holding just GA_Consult gives false. No server
  // needs to exist for this answer.
  if (FTableUtilisateurs->EstUtilisateurInitial(ANumeroUtilisateur))
    return AAutorisations.Contient(TypeGenreAutorisation::GA_Admin);
  for (uint32_t serveur : FTableServeursDonnees->Numeros()) {
    const TypeGroupeUtilisateurs* g = GroupeSurServeur(ANumeroUtilisateur, serveur);
    // A server without a group is passed over, not counted as GA_Consult as GetAutorisation would
    // do.
    if (g && AAutorisations.Contient(g->Autorisations)) return true;
  }
  return false;
}

std::vector<uint32_t> TXiAffectationUtilisateur::ServeursAdministres(uint32_t ANumeroUtilisateur) const {
  if (FTableUtilisateurs->EstUtilisateurInitial(ANumeroUtilisateur)) return FTableServeursDonnees->GetNumeros();
  // Leaves with an empty list before any assignment is read.
  if (!FTableUtilisateurs->EstAdminBasePotentiel(ANumeroUtilisateur)) return {};
  // The set brings the server numbers out ascending and without repeats, whatever order the
  // assignments come in.
  TypeEnsembleNumeros serveurs;
  for (uint32_t n : NumerosParUtilisateur(ANumeroUtilisateur)) {
    const TypeAffectationUtilisateur& a = Donnees(n);
    const TypeGroupeUtilisateurs* g = FTableGroupes->DonneesSiExiste(a.NumeroGroupeUtilisateurs);
    if (g && g->Autorisations == TypeGenreAutorisation::GA_Admin) serveurs.Ajouter(a.NumeroServeurDonnees);
  }
  return NumerosDe(serveurs);
}

// Returns user numbers, not assignment numbers. The initial user appears only through a stored
// assignment, since the implied membership is not added here.
std::vector<uint32_t> TXiAffectationUtilisateur::NumerosUtilisateursParGroupeEtServeur(
    uint32_t ANumeroGroupe, uint32_t ANumeroServeurDonnees) const {
  std::vector<uint32_t> r;
  for (uint32_t n : NumerosParGroupe(ANumeroGroupe)) {
    const TypeAffectationUtilisateur& a = Donnees(n);
    if (a.NumeroServeurDonnees == ANumeroServeurDonnees) r.push_back(a.NumeroUtilisateur);
  }
  return r;
}

// --- requests ----------------------------------------------------------------------------------

bool TRequetesUtilisateur::EstSuperAdministrateurParNumero(uint32_t ANumeroUtilisateur) const {
  const TypeUtilisateur* u = FTableUtilisateurs->DonneesSiExiste(ANumeroUtilisateur);
  return u && TXiUtilisateur::EstSuperAdministrateur(*u);
}

std::vector<uint32_t> TRequetesUtilisateur::NumerosUtilisateursAffectables(uint32_t ANumeroServeurDonnees,
                                                                           uint32_t ANumeroGroupe) const {
  // Asked once before the loop, so a missing group raises even when there are no users to examine.
  const bool groupeAdmin = FTableGroupes->EstGroupeAdministrateur(ANumeroGroupe);
  TypeEnsembleNumeros candidats;
  for (uint32_t n : FTableUtilisateurs->Numeros()) {
    if (FTableUtilisateurs->EstUtilisateurInitial(n)) continue;
    const uint32_t a = FTableAffectations->NumeroParServeurEtUtilisateur(ANumeroServeurDonnees, n);
    // Being assigned elsewhere on this server rules a user out; being in the group already does
    // not. For group 5, a user in group 6 there is skipped, while one in group 5 or with no
    // assignment goes on to the next test.
    if (a && FTableAffectations->Donnees(a).NumeroGroupeUtilisateurs != ANumeroGroupe) continue;
    const TypeFonctionsUtilisateur fonctions = FTableUtilisateurs->Donnees(n).FonctionsUtilisateur;
    // The administrators' group takes only users with FU_AdminBasePotentiel; other groups take
    // anyone but those with FU_SuperAdministrateur.
    if (groupeAdmin ? !fonctions.Contient(TypeFonctionUtilisateur::FU_AdminBasePotentiel)
                    : fonctions.Contient(TypeFonctionUtilisateur::FU_SuperAdministrateur))
      continue;
    candidats.Ajouter(n);
  }
  return NumerosDe(candidats);
}

} // namespace Quorlin
