/*
 * Lets an administrator check the users of one group on one data server, and turns the checks into
 * assignments. The candidates are worked out first, from the assignments and the users' functions,
 * then given to the list content with the present members as its initial selection. On validation
 * the checked users are compared with the assignments as they stand at that moment, and only the
 * differences go to the assignment service. The connected user, when given, keeps his check
 * throughout.
 */
#include "console/users/affectations/SupContenuUtilisateurs.h"

#include "console/users/affectations/SelecModale.h"

#include "application/MessageSimple.h"
#include "database/tables/IndexComparaison.h"
#include "ui/listframework/QLListeSelec.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/services/ServiceAffectations.h"

#include <algorithm>

namespace Quorlin {

namespace {

// The order of AChamps matters: the fields are looked up and handed to the index search in that
// order, so Nom then Prenom is not the same request as Prenom then Nom.
TIndexComparaison_* IndexUtilisateurs(TBaseXiUTI* ABase, std::initializer_list<const char16_t*> AChamps) {
  TCustomXi* table = ABase->Utilisateur();
  std::vector<TInfoChamp*> champs;
  for (const char16_t* c : AChamps) champs.push_back(table->GetInfosChamps().GetInfoChamp(c));
  return table->ChercherIndex(champs);
}

TIndexComparaison_* IndexLogin(TBaseXiUTI* ABase) {
  return IndexUtilisateurs(ABase, {u"SecretAuthentification.EmpreinteEmpreinteLogin"});
}

// The members of the group on the server among the candidates.
std::vector<uint32_t> Membres(TBaseXiUTI* ABase, const std::vector<uint32_t>& ACandidats, uint32_t AServeur,
                              uint32_t AGroupe) {
  // Keeps the candidates' order, and gives the selection the list opens with.
  std::vector<uint32_t> r;
  for (uint32_t u : ACandidats)
    if (ABase->AffectationUtilisateur()->NumeroGroupeUtilisateurs(u, AServeur) == AGroupe) r.push_back(u);
  return r;
}

} // namespace

// The base class receives the names' index, the candidates and, among them, the present members.
// All three are computed from ABase before FBase is set, so ABase and its base must be there;
// ChoisirUtilisateursAAffecter checks both beforehand.
TContenuSelecUtilisateurs::TContenuSelecUtilisateurs(IGestionBaseUtilisateurs* ABase,
                                                     const std::vector<uint32_t>& ACandidats,
                                                     uint32_t ANumeroServeurDonnees, uint32_t ANumeroGroupe,
                                                     uint32_t AConnecte)
    : TContenuSelecXi(IndexUtilisateurs(ABase->BaseXiUTI(), {u"Nom", u"Prenom"}), ACandidats,
                      Membres(ABase->BaseXiUTI(), ACandidats, ANumeroServeurDonnees, ANumeroGroupe)),
      FBase(ABase), FNumeroServeurDonnees(ANumeroServeurDonnees), FNumeroGroupe(ANumeroGroupe),
      FConnecte(AConnecte) {}

TBaseXiUTI* TContenuSelecUtilisateurs::Base() const { return FBase ? FBase->BaseXiUTI() : nullptr; }

// Goes through the users in ascending number and drops those who may not sit in the group: the
// initial user, those placed in another group of this server, those whose record cannot be read
// and those whose functions do not suit the group. Without a base the result is empty.
std::vector<uint32_t> TContenuSelecUtilisateurs::Candidats(TBaseXiUTI* ABase, uint32_t ANumeroServeurDonnees,
                                                           uint32_t ANumeroGroupe) {
  std::vector<uint32_t> r;
  if (!ABase) return r;
  TXiUtilisateur* utilisateurs = ABase->Utilisateur();
  const bool administration = ABase->GroupeUtilisateurs()->EstGroupeAdministrateur(ANumeroGroupe);
  std::vector<uint32_t> numeros = utilisateurs->GetNumeros();
  std::sort(numeros.begin(), numeros.end());
  for (uint32_t u : numeros) {
    if (utilisateurs->EstUtilisateurInitial(u)) continue;
    const uint32_t groupe = ABase->AffectationUtilisateur()->NumeroGroupeUtilisateurs(u, ANumeroServeurDonnees);
    // Group 0 means no assignment on this server. When group 4 is asked for, users in 0 or 4 go on
    // and a user in 7 is dropped, so validating never moves someone out of another group through
    // this list.
    if (groupe != 0 && groupe != ANumeroGroupe) continue;
    TypeUtilisateur utilisateur;
    if (!utilisateurs->Lire(u, utilisateur)) continue;
    // An administrators' group takes only potential base administrators; any other group takes
    // everyone but super administrators.
    if (administration ? !utilisateurs->EstAdminBasePotentiel(u) : TXiUtilisateur::EstSuperAdministrateur(utilisateur))
      continue;
    r.push_back(u);
  }
  return r;
}

bool TContenuSelecUtilisateurs::EstElementSelectionne(uint32_t ANumeroUtilisateur) const {
  TBaseXiUTI* base = Base();
  return base && base->AffectationUtilisateur()->NumeroParServeurEtUtilisateur(FNumeroServeurDonnees,
                                                                              ANumeroUtilisateur) != 0;
}

// The element lists are only passed on to the base class, whose result is returned whatever the
// service does. The changes come from the checked articles: in group 4 with candidates 2, 5 and 8,
// where 2 and 5 are members and 5 and 8 are checked, 8 is added and 2 taken out.
bool TContenuSelecUtilisateurs::Valider(TListeSelec* AListe, const std::vector<int32_t>& ASelectionnes,
                                        const std::vector<int32_t>& ADeselectionnes) {
  const bool r = TContenuSelecXi::Valider(AListe, ASelectionnes, ADeselectionnes);
  TBaseXiUTI* base = Base();
  if (!base) return r;
  std::vector<uint32_t> coches = GetArticlesSelectionnes();
  // Counted as checked even if the selection lacks him, so the connected user can never end up
  // among the removals.
  if (FConnecte != 0 && std::find(coches.begin(), coches.end(), FConnecte) == coches.end()) coches.push_back(FConnecte);
  // The binary search below needs this order, and the additions take their ascending order from
  // it.
  std::sort(coches.begin(), coches.end());
  std::vector<uint32_t> ajouts, retraits;
  for (uint32_t u : coches)
    if (base->AffectationUtilisateur()->NumeroGroupeUtilisateurs(u, FNumeroServeurDonnees) != FNumeroGroupe)
      ajouts.push_back(u);
  // Only users who still sit in this group are taken out; an unchecked candidate without an
  // assignment asks for nothing.
  for (uint32_t u : FNumeros)
    if (!std::binary_search(coches.begin(), coches.end(), u) &&
        base->AffectationUtilisateur()->NumeroGroupeUtilisateurs(u, FNumeroServeurDonnees) == FNumeroGroupe)
      retraits.push_back(u);
  std::sort(retraits.begin(), retraits.end());
  // The reference keeps the service alive while the plain pointer drawn from it is used. Without
  // the service nothing is written.
  TRef<IInterface> i = base->GetServiceAffectationUtilisateur();
  auto* service = dynamic_cast<IServiceAffectationUtilisateur*>(i.Get());
  if (!service) return r;
  if (!ajouts.empty()) service->AffecterTableauUtilisateursAuGroupe(FNumeroServeurDonnees, ajouts, FNumeroGroupe);
  if (!retraits.empty()) service->RetirerTableauUtilisateursDuGroupe(FNumeroServeurDonnees, retraits, FNumeroGroupe);
  return r;
}

// Column 1 sorts by name, any other by login. The flag is set before the base class sorts, because
// GetNumerosArticles reads it to choose between the index order and its own.
void TContenuSelecUtilisateurs::Trier(TListeSelec* AListe, int32_t AColonneTri1, int32_t AColonneTri2) {
  FTriParLogin = AColonneTri1 != 1;
  if (TBaseXiUTI* base = Base())
    SetIndex(AColonneTri1 == 1 ? IndexUtilisateurs(base, {u"Nom", u"Prenom"}) : IndexLogin(base));
  TContenuSelecXi::Trier(AListe, AColonneTri1, AColonneTri2);
}

// When sorting by login, the inherited numbers are paired with their upper-cased clear logins,
// sorted, and written back in place. Logins bob and Alice compare as BOB and ALICE, so Alice comes
// first.
std::vector<uint32_t> TContenuSelecUtilisateurs::GetNumerosArticles() {
  std::vector<uint32_t> numeros = TContenuSelecXi::GetNumerosArticles();
  TBaseXiUTI* base = Base();
  if (!FTriParLogin || !base) return numeros;
  std::vector<std::pair<String, uint32_t>> logins;
  for (uint32_t n : numeros) logins.emplace_back(AnsiUpperCase(base->Utilisateur()->GetLogin(n).GetEnClair()), n);
  // Stable, so that logins differing only by case keep the order in which the base class gave
  // them.
  std::stable_sort(logins.begin(), logins.end(),
                   [](const auto& A, const auto& B) { return CompareStr(A.first, B.first) < 0; });
  for (size_t i = 0; i < logins.size(); ++i) numeros[i] = logins[i].second;
  return numeros;
}

String TContenuSelecUtilisateurs::GetTitreColonne(TListeSelec*, int32_t ACol, TypeLigneTitre) {
  if (ACol == 0) return Res(SupUtilisateurs_RS_IdConnexion);
  if (ACol == 1) return Res(SupUtilisateurs_RS_Nom);
  return String();
}

// With FConnecte at 0 no check is locked. The element must be an article line before its number is
// compared.
bool TContenuSelecUtilisateurs::CocheBloquee(int32_t AElement) {
  return FConnecte != 0 && EstArticle(AElement) && GetNumeroDElement(AElement) == FConnecte;
}

// The reason for the lock takes the place of the inherited hint, on whichever column of the locked
// line the pointer is.
String TContenuSelecUtilisateurs::GetHintForce(TListeSelec* AListe, int32_t ACol, int32_t AElement, bool& AForcer) {
  if (CocheBloquee(AElement)) {
    AForcer = true;
    return Res(SupUtilisateurs_RS_PasSeDesaffecter);
  }
  return TContenuSelecXi::GetHintForce(AListe, ACol, AElement, AForcer);
}

String TContenuSelecUtilisateurs::GetTexteArticle(uint32_t ANumero, int32_t ACol) {
  TBaseXiUTI* base = Base();
  if (!base || !base->Utilisateur()->ArticleExiste(ANumero)) return String();
  if (ACol == 0) return base->Utilisateur()->GetLogin(ANumero).GetEnClair();
  if (ACol == 1) return base->Utilisateur()->GetLibelleUtilisateur(ANumero, 5);
  return String();
}

// The base is checked before anything else since the content's constructor uses ABase without
// testing it. With no candidate, the message depends on whether the group is an administrators'
// one. The content lives on this function's stack and is lent by address to the modal run.
bool ChoisirUtilisateursAAffecter(IGestionBaseUtilisateurs* ABase, uint32_t ANumeroServeurDonnees,
                                  uint32_t ANumeroGroupe, uint32_t AConnecte) {
  TBaseXiUTI* base = ABase ? ABase->BaseXiUTI() : nullptr;
  if (!base) return false;
  const std::vector<uint32_t> candidats =
      TContenuSelecUtilisateurs::Candidats(base, ANumeroServeurDonnees, ANumeroGroupe);
  if (candidats.empty()) {
    AfficherMessageErreur(Res(base->GroupeUtilisateurs()->EstGroupeAdministrateur(ANumeroGroupe)
                                  ? SupUtilisateurs_RS_PasAdministrateurDisponible
                                  : SupUtilisateurs_RS_PasUtilisateurDisponible),
                          Res(SupUtilisateurs_RS_AffectationImpossible));
    return false;
  }
  TContenuSelecUtilisateurs contenu(ABase, candidats, ANumeroServeurDonnees, ANumeroGroupe, AConnecte);
  using OS = TypeOptionSelec;
  using OL = TypeOptionListeSelec;
  // The sort column set here must stay 1, the one Trier sorts by name. The changes themselves are
  // made in Valider; here only the modal result is read.
  const TModalResult resultat = ExecuterSelecModale(
      Res(SupUtilisateurs_RS_Utilisateurs), &contenu,
      {OS::cSelecModale, OS::cSelecResterSurPerteFocus, OS::cSelecResizeable},
      {OL::cSelecAvecMultiSelection, OL::cSelecAvecCheck, OL::cSelecToujoursValidable}, [](TListeSelec* AListe) {
        AListe->DefinirColonnes({0, 1}, {100, 150}, {});
        // By name, as the lists of users read.
        AListe->FColonneTri1 = 1;
      });
  return resultat == mrOk;
}

} // namespace Quorlin
