/*
 * Edits the sub-family memberships of a set of elements through check lines. CreerLignes works out
 * each line's starting state from the relations in the base; Valider later compares the states the
 * user left with those relations and sends the differences to the relation service. Both take
 * their families from FamillesTraitees. A failed call does not stop the others: its text goes into
 * FEchecs, which SaisirFamillesBU shows once the dialog is closed and freed.
 */
#include "console/users/familles/SelecFamillesBU.h"

#include "application/MessageSimple.h"
#include "platform/rtl/Format.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "ui/listframework/QLSelec.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/ServicesFamillesLieux.h"
#include "console/users/familles/ContenusFamillesBU.h"
#include "console/users/familles/FicheEditionFamillesBU.h"
#include "userbase/TableUTI_FamilleBU.h"

#include <algorithm>

namespace Quorlin {

namespace {

using C = TypeOptionCliquabiliteLigne;

bool Contient(const std::vector<uint32_t>& AValeurs, uint32_t AValeur) {
  return std::binary_search(AValeurs.begin(), AValeurs.end(), AValeur);
}

} // namespace

TContenuSelecCP_Familles::TContenuSelecCP_Familles(IGestionBaseUtilisateurs* ABaseUTI,
                                                   std::span<const uint32_t> AElements, TypeGenreFamilleBU AGenre,
                                                   uint32_t ANumeroFamille, bool AAvecFamilles)
    : FBaseUTI(ABaseUTI), FGenre(AGenre), FNumeroFamille(ANumeroFamille), FAvecFamilles(AAvecFamilles) {
  FElements.Affecter(AElements);
}

TBaseXiUTI* TContenuSelecCP_Familles::Base() const { return FBaseUTI->BaseXiUTI(); }

std::vector<uint32_t> TContenuSelecCP_Familles::FamillesTraitees() const {
  // With headers shown, a given family number does not narrow the list: it only picks the header
  // that CreerLignes unfolds. Without headers, it is the one family treated.
  if (FNumeroFamille == 0 || FAvecFamilles) return Base()->FamilleBU()->GetFamillesDeGenre(FGenre);
  return {FNumeroFamille};
}

TypeEtatCoche TContenuSelecCP_Familles::GetEtatSousFamille(uint32_t ANumeroFamille, uint32_t ANumeroSousFamille) {
  int32_t trouves = 0;
  for (uint32_t e : FElements)
    if (Base()->RelationFamilleBU()->NumeroRelation(FGenre, e, ANumeroFamille, ANumeroSousFamille) != 0) ++trouves;
  // Zero is tested first, so an empty set of elements gives unchecked, where 0 == 0 would
  // otherwise pass for checked. With three elements, two relations found give mixed and three give
  // checked.
  if (trouves == 0) return TypeEtatCoche::cEtatDecoche;
  return trouves == FElements.Nombre() ? TypeEtatCoche::cEtatCoche : TypeEtatCoche::cEtatMixte;
}

void TContenuSelecCP_Familles::CreerLignes() {
  TTableAffBalaise* table = GetTableAffBalaise();
  for (uint32_t f : FamillesTraitees()) {
    // These options apply to the header alone, which takes no part in the selection; sub-family
    // lines are added with none.
    TypeCliquabiliteLigne options{C::cNonSelectionnable, C::cCategorie};
    if (f == FNumeroFamille) options.Inclure(C::cDeployee);
    TypeIndentation niveau = 0;
    if (FAvecFamilles) {
      table->AjouterLigne(cGenreLigneFamille, f, 0, 0, options, TypeEtatCoche::cEtatDecoche,
                          TypeSelectionLigne::cSelectionInitiale);
      niveau = 1;
    }
    for (uint32_t s : Base()->SousFamilleBU()->NumerosDeFamille(f))
      table->AjouterLigne(cGenreLigneSousFamille, s, 0, niveau, {}, GetEtatSousFamille(f, s),
                          TypeSelectionLigne::cSelectionInitiale);
  }
}

void TContenuSelecCP_Familles::GetTexteChamp(String& ATexte, uint32_t, const TypeContenuLigne& ALigne, int32_t) {
  // Cleared first, so a line whose record can no longer be read shows an empty text.
  ATexte.clear();
  if (ALigne.GenreLigne == cGenreLigneFamille) {
    TypeFamilleBU famille;
    if (Base()->FamilleBU()->Lire(ALigne.NumeroRef, famille)) ATexte = famille.Nom;
  } else if (ALigne.GenreLigne == cGenreLigneSousFamille) {
    TypeSousFamilleBU sousFamille;
    if (Base()->SousFamilleBU()->Lire(ALigne.NumeroRef, sousFamille)) ATexte = sousFamille.Nom;
  }
}

String TContenuSelecCP_Familles::GetTitreColonne(TListeSelec*, int32_t, TypeLigneTitre) {
  if (FAvecFamilles) return Res(RS_Familles);
  // A family deleted meanwhile leaves the title empty.
  return Base()->RequetesVisuFamilleBU()->NomFamille(FNumeroFamille);
}

bool TContenuSelecCP_Familles::RemplirOptionsLigne(TListeSelec*, uint32_t, const TypeContenuLigne& ALigne, int32_t,
                                                   int32_t, TypeOptionsAffichageCellule& AOptions) {
  if (ALigne.GenreLigne == cGenreLigneSousFamille) AOptions.Indentation = 1;
  return true;
}

std::vector<uint32_t> TContenuSelecCP_Familles::SousFamillesDEtat(TypeEtatCoche AEtat) {
  std::vector<uint32_t> r;
  TXiTableAffListeSelec<TypeContenuLigne>& xi = FTable->Table();
  for (uint32_t numero : xi.GetNumeros()) {
    TypeContenuLigne ligne;
    if (!xi.Lire(numero, ligne) || ligne.GenreLigne != cGenreLigneSousFamille) continue;
    if (ligne.A(C::cNonSelectionnable) || ligne.A(C::cElementMasque)) continue;
    if (GetEtatSelectionLigne(ligne) == AEtat) r.push_back(ligne.NumeroRef);
  }
  // Valider looks numbers up in this result by binary search, which needs ascending order.
  std::sort(r.begin(), r.end());
  r.erase(std::unique(r.begin(), r.end()), r.end());
  return r;
}

std::vector<uint32_t> TContenuSelecCP_Familles::GetSousFamillesCochees() {
  return SousFamillesDEtat(TypeEtatCoche::cEtatCoche);
}

std::vector<uint32_t> TContenuSelecCP_Familles::GetSousFamillesMixtes() {
  return SousFamillesDEtat(TypeEtatCoche::cEtatMixte);
}

bool TContenuSelecCP_Familles::Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) {
  FEchecs.clear();
  const std::vector<uint32_t> familles = FamillesTraitees();
  // Both states are read once, before the first call, so every element gets the same choices. Take
  // sub-family 3, held by element 7 but not by 8: left mixed, nothing is sent for it; checked, 8
  // gets a relation and 7 keeps its own.
  const std::vector<uint32_t> mixtes = GetSousFamillesMixtes();
  const std::vector<uint32_t> cochees = GetSousFamillesCochees();
  TBaseXiUTI* base = Base();
  TRef<IServiceRelationFamilleBU> service;
  // The service is fetched at the first call and reused, so a validation that changes nothing
  // never asks for it. If fetching throws, that failure is recorded too and the next call tries
  // again.
  auto appeler = [&](const std::function<void(IServiceRelationFamilleBU*)>& AAppel) {
    try {
      if (!service) {
        TRef<IInterface> i = base->GetService(IServiceRelationFamilleBU::IID);
        service = TRef<IServiceRelationFamilleBU>(dynamic_cast<IServiceRelationFamilleBU*>(i.Get()));
      }
      AAppel(service.Get());
    } catch (const std::exception& E) {
      FEchecs.push_back(MessageException(E));
    }
  };
  for (uint32_t e : FElements) {
    // Only the relations the user unchecked go; checked and mixed lines keep theirs.
    std::vector<uint32_t> aSupprimer;
    for (uint32_t r : base->RelationFamilleBU()->NumerosParElement(e, FGenre)) {
      TypeRelationFamilleBU relation;
      if (!base->RelationFamilleBU()->Lire(r, relation) || !Contient(familles, relation.NumeroFamille)) continue;
      if (!Contient(mixtes, relation.NumeroSousFamille) && !Contient(cochees, relation.NumeroSousFamille))
        aSupprimer.push_back(r);
    }
    // Deleted only after the walk, so no relation disappears from under the loop that lists them.
    for (uint32_t r : aSupprimer) appeler([r](IServiceRelationFamilleBU* S) { S->Supprimer(r); });
    // Only the missing relations are created.
    for (uint32_t s : cochees) {
      // NumeroRelation needs the family as well as the sub-family, whereas Creer takes the
      // sub-family alone.
      const uint32_t famille = base->SousFamilleBU()->NumeroFamilleDe(s);
      if (base->RelationFamilleBU()->NumeroRelation(FGenre, e, famille, s) != 0) continue;
      // Capturing by reference works because appeler runs the function before it returns. The
      // number given back in cree is not used.
      appeler([&](IServiceRelationFamilleBU* S) {
        uint32_t cree = 0;
        S->Creer(FGenre, e, s, cree);
      });
    }
  }
  return true;
}

void TContenuSelecCP_Familles::SurEtatValidation(TListeSelec* AListe, TypeEtatValidation AEtat) {
  TContenuSelecBalaise::SurEtatValidation(AListe, AEtat);
  // Opening at the start phase alone keeps the editor from opening again when the same validation
  // ends.
  if (AEtat != TypeEtatValidation::cValidationDebut) return;
  if (OuvrirEditeur) OuvrirEditeur();
  // Checks not validated yet are dropped with the lines.
  if (AListe) AListe->Actualiser(false);
}

bool SaisirFamillesBU(IGestionBaseUtilisateurs* ABaseUTI, std::span<const uint32_t> AElements,
                      TypeGenreFamilleBU AGenre, uint32_t ANumeroFamille, bool AAvecFamilles,
                      const std::function<void()>& AEditeur) {
  // Lives on the stack and is handed to the dialog by address, so the dialog must be freed before
  // this function returns.
  TContenuSelecCP_Familles contenu(ABaseUTI, AElements, AGenre, ANumeroFamille, AAvecFamilles);
  // An empty AEditeur falls back to the standard family editor on the same base.
  contenu.OuvrirEditeur = AEditeur ? AEditeur : [ABaseUTI] { EditerFamillesBU(ABaseUTI); };
  String titre;
  // An empty set gets the general title; a family listed alone gives its own name; otherwise the
  // genre decides.
  if (AElements.empty())
    titre = Res(RS_Familles);
  else if (ANumeroFamille != 0 && !AAvecFamilles)
    titre = ABaseUTI->BaseXiUTI()->RequetesVisuFamilleBU()->NomFamille(ANumeroFamille);
  else
    titre = Res(AGenre == TypeGenreFamilleBU::GFBU_Utilisateur ? RS_FamilleUtilisateurs
                                                                 : RS_FamilleGroupesUtilisateurs);
  TPointeurFaible<TQLSelec> dialogue(TQLSelec::CreateSurControle(titre, nullptr));
  TModalResult resultat = mrNone;
  try {
    TQLSelec* f = dialogue.Get();
    f->Liste()->DefinirColonnes({0}, {200}, {});
    f->Liste()->SetNombreLignesFixes(1);
    using OS = TypeOptionSelec;
    using OL = TypeOptionListeSelec;
    resultat = f->Executer(&contenu, {OS::cSelecModale, OS::cSelecResterSurPerteFocus, OS::cSelecResizeable},
                           {OL::cSelecAvecCheck, OL::cSelecAvecLigneNouveau, OL::cSelecSansColorierSelection,
                            OL::cSelecToujoursValidable});
  } catch (...) {
    if (TQLSelec* f = dialogue.Get()) f->Free();
    throw;
  }
  if (TQLSelec* f = dialogue.Get()) f->Free();
  if (resultat != mrOk) return false;
  // Valider returns True even after failures, so they do not change the result: this function
  // returns True as well. Two failures give a line with the count, then two lines of text.
  if (!contenu.Echecs().empty()) {
    String texte = Format(Res(RS_EchecsModification), {static_cast<int64_t>(contenu.Echecs().size())});
    for (const String& echec : contenu.Echecs()) texte += u"\r\n" + echec;
    AfficherMessageErreur(texte, Res(AffCP_FamillesBU_RS_ModificationImpossible));
  }
  return true;
}

} // namespace Quorlin
