// The user list's display table over a copy of a user base: the copy as the
// table reaches it, stored display choices that record what is stored, and
// the rows as the list shows them.  Shared by the tests and the benchmark
// (no test framework here).
#pragma once

#include "console/users/affichage/I_GestionParamsAffListeUtilisateurs.h"
#include "console/users/affichage/TableAffVN_Utilisateurs.h"
#include "database/commands/I_BaseTrans.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "ui/listframework/QLListeSelec.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/TableUTI_FamilleBU.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/tests/GestionBaseUtilisateursEssai.h"

#include <functional>
#include <string>
#include <vector>

namespace TableAffUtilisateursEssai {

using namespace Quorlin;

using TGestionCopieEssai = QuorlinTest::TGestionBaseSimpleEssai;

// The stored choices, and each store written down ("courante 3").
class TParamsAffEssai : public TImplemente<TObjetInterfacable, IGestionParamsAffListeUtilisateurs> {
  QL_CLASSE(TParamsAffEssai, TObjetInterfacable)
public:
  uint32_t GetNumeroFamilleUtiCumul() override { return Cumul; }
  void SetNumeroFamilleUtiCumul(uint32_t AFamille) override {
    Cumul = AFamille;
    Ecrits.push_back("cumul " + std::to_string(AFamille));
  }
  uint32_t GetNumeroFamilleUtiCourante() override { return Courante; }
  void SetNumeroFamilleUtiCourante(uint32_t AFamille) override {
    Courante = AFamille;
    Ecrits.push_back("courante " + std::to_string(AFamille));
  }
  bool GetFamilleAvecCumul() override { return AvecCumul; }
  void SetFamilleAvecCumul(bool AAvecCumul) override {
    AvecCumul = AAvecCumul;
    Ecrits.push_back(AAvecCumul ? "groupée" : "non groupée");
  }
  uint32_t Cumul = 0;
  uint32_t Courante = 0;
  bool AvecCumul = false;
  std::vector<std::string> Ecrits;
};

// The texts of one column, row by row as shown, a user row indented under
// its rubric.
inline std::vector<std::string> TextesAffiches(TTableAffUtilisateur& ATable, int32_t AColonne) {
  std::vector<std::string> r;
  const int32_t colonnes[] = {AColonne};
  for (int32_t rang = 0; rang < ATable.NombreRangs(); ++rang) {
    TypeAffUtilisateur ligne;
    if (!ATable.LireLigneDeRang(ligne, rang, colonnes)) continue;
    String texte;
    ATable.GetTexteCellule(texte, ATable.GetArticleDeRang(rang), ligne, AColonne);
    r.push_back((ligne.FChampParente ? "  " : "") + ChaineVersUtf8(texte));
  }
  return r;
}

// Every rubric deployed, then the list's shown order brought up to date.
inline void DeployerEtAfficher(TTableAffUtilisateur& ATable) {
  for (uint32_t n : ATable.Table().GetNumeros()) {
    TypeAffUtilisateur ligne = ATable.Table().Lire(n);
    if (ligne.EstRubrique() && !ligne.FDeployee) {
      ligne.FDeployee = true;
      ATable.Table().Modifier(n, ligne);
      ATable.RubriquesDeployees.Ajouter(ligne.NumeroRubrique);
    }
  }
  ATable.ActualiserAffichage();
}

// A list over AContenu on a new shown form, several rows selectable, the
// login, name and password cells editable by a double click; the form is
// the caller's.
inline TListeSelec* ListeSurContenu(TContenuSelec* AContenu, TForm*& AForme) {
  AForme = Nouveau<TForm>(nullptr);
  AForme->SetBounds(0, 0, 400, 400);
  TListeSelec* liste = Nouveau<TListeSelec>(AForme, nullptr);
  liste->SetParent(AForme);
  AForme->Show();
  liste->SetContenu(AContenu,
                    {TypeOptionListeSelec::cSelecEditableDoubleClic, TypeOptionListeSelec::cSelecAvecMultiSelection});
  liste->DefinirColonnesEditables({1, 2, 6}, {});
  Application->ProcessMessages();
  return liste;
}

// A family of users written into ABase with ASousFamilles sub-families
// (named by ANomSousFamille from their rank), every user of the base put in
// one of them in turn, in one transaction; the family's number.
inline uint32_t FamilleRepartissantUtilisateurs(TBaseXiUTI* ABase, const String& ANom, int32_t ASousFamilles,
                                                const std::function<String(int32_t)>& ANomSousFamille) {
  TRef<ITransactionBase> t = ABase->DemarrerTransaction(false);
  TypeFamilleBU f;
  ABase->FamilleBU()->InitialiserNouvelArticle(&f);
  f.GUID = TGUID::Nouveau();
  f.Nom = ANom;
  f.GenresFamilles = {TypeGenreFamilleBU::GFBU_Utilisateur};
  const uint32_t famille = ABase->FamilleBU()->CreerArticle(f);
  std::vector<uint32_t> sousFamilles;
  for (int32_t i = 0; i < ASousFamilles; ++i) {
    TypeSousFamilleBU s;
    ABase->SousFamilleBU()->InitialiserNouvelArticle(&s);
    s.GUID = TGUID::Nouveau();
    s.Nom = ANomSousFamille(i);
    s.NumeroFamille = famille;
    sousFamilles.push_back(ABase->SousFamilleBU()->CreerArticle(s));
  }
  size_t i = 0;
  for (uint32_t u : ABase->Utilisateur()->GetNumeros()) {
    TypeRelationFamilleBU r;
    ABase->RelationFamilleBU()->InitialiserNouvelArticle(&r);
    r.GenreElement = TypeGenreFamilleBU::GFBU_Utilisateur;
    r.NumeroElement = u;
    r.NumeroFamille = famille;
    r.NumeroSousFamille = sousFamilles[i++ % sousFamilles.size()];
    ABase->RelationFamilleBU()->CreerArticle(r);
  }
  t->Valider();
  return famille;
}

} // namespace TableAffUtilisateursEssai
