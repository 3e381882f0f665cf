/*
 * Lists the models by name, each with its groups and their users beneath, and lets one be chosen
 * or several be deleted. Groups and users are there to be read only: ModelesDesElements keeps
 * model rows alone, and both the deletion and the choice go through it. ChoisirModeleUtilisateur
 * runs the content in the shared modal dialog, then turns the selected elements into a model
 * number.
 */
#include "console/users/affectations/SupContenuModelesUtilisateur.h"

#include "console/users/affectations/SelecModale.h"

#include "application/MessageSimple.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "ui/listframework/QLListeSelec.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_Modeles.h"

#include <algorithm>

namespace Quorlin {

namespace {

using C = TypeOptionCliquabiliteLigne;

} // namespace

TContenuSelecModeleUtilisateur::TContenuSelecModeleUtilisateur(IGestionBaseUtilisateurs* ABase) : FBase(ABase) {}

TBaseXiUTI* TContenuSelecModeleUtilisateur::Base() const { return FBase ? FBase->BaseXiUTI() : nullptr; }

void TContenuSelecModeleUtilisateur::CreerLignes() {
  TTableAffBalaise* table = GetTableAffBalaise();
  // Only model lines are chosen.
  table->FGenreParDefaut = cGenreLigneModele;
  TBaseXiUTI* base = Base();
  if (!base) return;
  TXiModeleAffectationUtilisateur* paires = base->ModeleAffectationUtilisateur();
  TXiGroupeUtilisateurs* groupes = base->GroupeUtilisateurs();
  for (uint32_t modele : base->ModeleServeurDonnees()->NumerosParNom()) {
    table->AjouterLigne(cGenreLigneModele, modele, 0, 0, {C::cCategorie}, TypeEtatCoche::cEtatDecoche,
                        TypeSelectionLigne::cSelectionInitiale);
    // The model's groups by name; numbers the table lacks dropped.
    const std::vector<uint32_t> utilises = paires->GetGroupesParModeleServeurDonnees(modele);
    // Walking the whole group table is what gives the order by name, and the search only tells
    // whether the model uses the group. binary_search needs utilises in ascending order of number.
    // With utilises {2, 5} and groups that come by name as 5, 3, 2, the rows added are 5, then 2.
    for (uint32_t groupe : groupes->NumerosParNom()) {
      if (!std::binary_search(utilises.begin(), utilises.end(), groupe)) continue;
      // The number before the options is the level: 0 for a model, 1 for a group, 2 for a user.
      // Rows nest by following their parent, so the order of these calls matters.
      table->AjouterLigne(cGenreLigneGroupeModele, groupe, 0, 1, {C::cNonSelectionnable, C::cCategorie, C::cDeployee},
                          TypeEtatCoche::cEtatDecoche, TypeSelectionLigne::cSelectionInitiale);
      for (uint32_t utilisateur :
           base->Utilisateur()->TrierParNom(paires->GetUtilisateursParModeleEtGroupe(modele, groupe)))
        table->AjouterLigne(cGenreLigneUtilisateurModele, utilisateur, 0, 2, {C::cNonSelectionnable},
                            TypeEtatCoche::cEtatDecoche, TypeSelectionLigne::cSelectionInitiale);
    }
  }
}

void TContenuSelecModeleUtilisateur::GetTexteChamp(String& ATexte, uint32_t, const TypeContenuLigne& ALigne, int32_t) {
  // Cleared first, so a missing base, an unknown kind of row or a record that cannot be read shows
  // an empty text.
  ATexte.clear();
  TBaseXiUTI* base = Base();
  if (!base) return;
  switch (ALigne.GenreLigne) {
    case cGenreLigneModele: {
      TypeModeleServeurDonnees modele;
      if (base->ModeleServeurDonnees()->Lire(ALigne.NumeroRef, modele)) ATexte = modele.NomModeleServeurDonnees;
      break;
    }
    case cGenreLigneGroupeModele: {
      TypeGroupeUtilisateurs groupe;
      if (base->GroupeUtilisateurs()->Lire(ALigne.NumeroRef, groupe)) ATexte = groupe.Nom;
      break;
    }
    case cGenreLigneUtilisateurModele:
      if (base->Utilisateur()->ArticleExiste(ALigne.NumeroRef))
        ATexte = base->Utilisateur()->GetLibelleUtilisateur(ALigne.NumeroRef, 5);
      break;
    default: break;
  }
}

String TContenuSelecModeleUtilisateur::GetTitreColonne(TListeSelec*, int32_t, TypeLigneTitre) {
  return Res(SupModeles_RS_Modeles);
}

bool TContenuSelecModeleUtilisateur::RemplirOptionsLigne(TListeSelec*, uint32_t, const TypeContenuLigne& ALigne,
                                                         int32_t, int32_t, TypeOptionsAffichageCellule& AOptions) {
  if (ALigne.GenreLigne == cGenreLigneGroupeModele) {
    AOptions.Indentation = 1;
    AOptions.InfosCumul.AvecCouleurs = false;
  } else if (ALigne.GenreLigne == cGenreLigneUtilisateurModele) {
    AOptions.Indentation = 2;
  }
  return true;
}

std::vector<uint32_t> TContenuSelecModeleUtilisateur::ModelesDesElements(const std::vector<int32_t>& AElements) {
  std::vector<uint32_t> r;
  for (int32_t e : AElements) {
    TypeContenuLigne ligne;
    // Lines that cannot be read, rows of groups and users, and the number 0 are left out, so
    // callers get only usable model numbers.
    if (LireLigneDeRang(e, ligne) && ligne.GenreLigne == cGenreLigneModele && ligne.NumeroRef != 0)
      r.push_back(ligne.NumeroRef);
  }
  // unique removes only neighbours that are equal, so the sort must come first: {7, 3, 7} becomes
  // {3, 7, 7}, then {3, 7}.
  std::sort(r.begin(), r.end());
  r.erase(std::unique(r.begin(), r.end()), r.end());
  return r;
}

// The numbers come back sorted, so with several models selected the smallest is taken: 7 and 3
// give 3. 0 means that no model was among the elements.
uint32_t TContenuSelecModeleUtilisateur::ModeleDesElements(const std::vector<int32_t>& AElements) {
  const std::vector<uint32_t> modeles = ModelesDesElements(AElements);
  return modeles.empty() ? 0 : modeles.front();
}

// False covers an empty choice, a missing base, a No and a failure; only the failure shows a
// message.
bool TContenuSelecModeleUtilisateur::SupprimerModeles(TListeSelec*, const std::vector<int32_t>& AElements) {
  const std::vector<uint32_t> modeles = ModelesDesElements(AElements);
  TBaseXiUTI* base = Base();
  if (modeles.empty() || !base) return false;
  if (PoserQuestionNonParDefaut(Res(SupModeles_RS_ConfirmerSuppressionModele)) != KReponseOui) return false;
  try {
    TRef<IInterface> i = base->GetService(IServiceModeleServeurDonnees::IID);
    auto* service = dynamic_cast<IServiceModeleServeurDonnees*>(i.Get());
    if (!service) throw std::runtime_error("IServiceModeleServeurDonnees");
    // Models are deleted one by one and the first exception ends the loop, so false does not prove
    // that nothing was deleted.
    for (uint32_t modele : modeles) service->Supprimer(modele);
  } catch (const std::exception&) {
    AfficherMessageErreur(Res(QLContenuSelec_RS_SuppressionImpossibleTitre),
                          Res(SupModeles_RS_ErreurSuppressionModele));
    return false;
  }
  return true;
}

bool TContenuSelecModeleUtilisateur::ConfirmerSuppression(TListeSelec* AListe, const std::vector<int32_t>& AElements) {
  return SupprimerModeles(AListe, AElements);
}

bool ChoisirModeleUtilisateur(uint32_t& AModele, IGestionBaseUtilisateurs* ABase) {
  // The dialog works on the address of this local content, which must therefore outlive it;
  // ExecuterSelecModale frees the form before it returns.
  TContenuSelecModeleUtilisateur contenu(ABase);
  std::vector<int32_t> choisis;
  using OS = TypeOptionSelec;
  using OL = TypeOptionListeSelec;
  const TModalResult resultat = ExecuterSelecModale(
      Res(SupModeles_RS_SelectionnezModele), &contenu, {OS::cSelecModale, OS::cSelecResizeable},
      {OL::cSelecSupprPoubelle}, [](TListeSelec* AListe) { AListe->DefinirColonnes({0}, {300}, {}); }, &choisis);
  // AModele is written only after mrOk, so the caller's value survives a cancel.
  if (resultat != mrOk) return false;
  // The elements are ranks in this content's rows, so they are translated while it still exists.
  // An OK with no model selected gives 0 and still returns true.
  AModele = contenu.ModeleDesElements(choisis);
  return true;
}

} // namespace Quorlin
