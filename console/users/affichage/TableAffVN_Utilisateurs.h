// The rows of the user list of a controller: one row per user, or, when the
// list is grouped by the sub-families of one family, one header row
// (rubric) per sub-family with a row under it for each of its users, and a
// rubric "Sans rubrique" for the users in none.  The table is rebuilt from
// the console's copy of the user base at each refresh; values only some
// columns need are computed when a cell or a sort asks for them and then
// kept in the row.
#pragma once

#include "console/users/affichage/Type_ColonneUtilisateurs.h"
#include "ui/listframework/QLTableAff.h"
#include "userbase/TableUTI_Utilisateur.h"

#include <memory>
#include <unordered_map>

namespace Quorlin {

struct IGestionBaseUtilisateurs;
struct IGestionParamsAffListeUtilisateurs;
class TBaseXiUTI;
class TRequetesVisuFamilleBU;
class TXiIdSourceIdentifiant;

QL_RESSOURCE(TableAffVN_Utilisateurs, RS_SansRubrique, u"Sans rubrique")

QL_ENUMERATION(TypeNiveauAffUtilisateur, NA_Rubrique, NA_Utilisateur)

// The user's record of a row.  A row shows the copy's own article, read in
// place through its display table (TTableAffUtilisateur::UtilisateurDe),
// so that rows stay cheap to copy in and out of their table; a row changed
// by an edit, or made as a search key, holds a record of its own until the
// row is read again from the copy.
class TUtilisateurLigneAff {
public:
  TUtilisateurLigneAff() = default;
  TUtilisateurLigneAff(const TUtilisateurLigneAff& A)
      : FPropre(A.FPropre ? std::make_unique<TypeUtilisateur>(*A.FPropre) : nullptr) {}
  TUtilisateurLigneAff(TUtilisateurLigneAff&&) noexcept = default;
  TUtilisateurLigneAff& operator=(const TUtilisateurLigneAff& A) {
    if (this != &A) FPropre = A.FPropre ? std::make_unique<TypeUtilisateur>(*A.FPropre) : nullptr;
    return *this;
  }
  TUtilisateurLigneAff& operator=(TUtilisateurLigneAff&&) noexcept = default;

  // Nil while the row shows the copy's article.
  const TypeUtilisateur* Propre() const { return FPropre.get(); }
  // The row's own record, made from AOrigine when it had none.
  TypeUtilisateur& Modifiable(const TypeUtilisateur& AOrigine) {
    if (!FPropre) FPropre = std::make_unique<TypeUtilisateur>(AOrigine);
    return *FPropre;
  }
  // Back to the copy's article.
  void Relacher() { FPropre.reset(); }

private:
  std::unique_ptr<TypeUtilisateur> FPropre;
};

struct TypeAffUtilisateur {
  int32_t FValeurTri = 0;
  TypeNiveauAffUtilisateur FNiveauAff = TypeNiveauAffUtilisateur::NA_Rubrique;
  bool FDeployee = false;
  bool FVisible = false;
  uint32_t FChampParente = 0;     // user row: its rubric's article; 0 when not grouped
  uint32_t NumeroUtilisateur = 0; // 0 on a rubric row
  uint32_t NumeroRubrique = 0;    // the sub-family; 0: none, and every row when not grouped
  // Not a declared field: the record engine copies it with the row.
  TUtilisateurLigneAff Utilisateur;
  bool EstDesactive = false;
  int32_t OrdreFctUtilisateur = 0;  // 0 not computed, 1 super-administrator, 2 base administrator, 3 user
  String LoginUtilisateur;
  String StrMotDePasseVisu;          // empty until computed
  TypeMotDePasseOffusque MotDePasseSaisi;  // typed in place, until it is sent
  String StrNomPrenom;               // empty until computed
  bool EstSuperviseur = false;
  String IdentifiantCas;
  String IdentifiantLdap;
  String IdentifiantWsFed;
  String IdentifiantSaml;
  String StrVille;
  String StrRegion;
  String StrPays;
  String StrCumul;                   // rubric row: its label
  // Per family, the user's sub-families in it as shown; filled on demand.
  // Not a declared field: the record engine copies it with the row.
  std::unordered_map<uint32_t, String> Rubriques;

  // The user's record and identifiers again from the copy (the row's own
  // record given up); the level, the rubric and the computed texts are
  // left.  Raises the table's missing article error for a user that is gone.
  void MAJUtilisateur(TXiUtilisateur* AUtilisateurs, TXiIdSourceIdentifiant* AIdSources);
  // This row becomes the rubric of a sub-family (0: none).
  void InitLigneCumul(TRequetesVisuFamilleBU* ARequetes, const TypeEnsemble<uint32_t>& ADeployees,
                      uint32_t ANumeroRubrique);
  bool EstRubrique() const { return FNiveauAff == TypeNiveauAffUtilisateur::NA_Rubrique; }
};
QL_CHAMPS(TypeAffUtilisateur, FValeurTri, FNiveauAff, FDeployee, FVisible, FChampParente, NumeroUtilisateur,
          NumeroRubrique, EstDesactive, OrdreFctUtilisateur, LoginUtilisateur, StrMotDePasseVisu,
          MotDePasseSaisi, StrNomPrenom, EstSuperviseur, IdentifiantCas, IdentifiantLdap, IdentifiantWsFed,
          IdentifiantSaml, StrVille, StrRegion, StrPays, StrCumul)

// The order of the list's texts: French, case and accents aside, the
// digits read as numbers ("eleve2" before "eleve10"); texts alike so then
// ordered by their accents, case still aside.  An empty text first.
// Negative, 0, positive.
int32_t ComparerTextesListeUtilisateurs(StringView A, StringView B);

// The sub-families of one family a user is in, ascending.
std::vector<uint32_t> SousFamillesUtilisateur(TBaseXiUTI* ABase, uint32_t ANumeroUtilisateur, uint32_t AFamille);

class TTableAffUtilisateur : public TTableAff<TypeAffUtilisateur> {
  QL_CLASSE(TTableAffUtilisateur, TTableAff<TypeAffUtilisateur>)
public:
  // AParams may be nil: nothing is stored.  AColonneTri: the first sort
  // column.
  TTableAffUtilisateur(IGestionBaseUtilisateurs* AGestionBase, IGestionParamsAffListeUtilisateurs* AParams,
                       int32_t AColonneTri);
  ~TTableAffUtilisateur() override;

  // --- what the list framework asks ----------------------------------------------------------
  // Under a rubric: shown when the rubric is deployed and shown.
  bool EstVisible(uint32_t ANumero) override;
  void SetRef(TypeAffUtilisateur& ALigne, uint32_t ANumeroUtilisateur) override;
  uint32_t GetRef(const TypeAffUtilisateur& ALigne) override { return ALigne.NumeroUtilisateur; }
  int32_t ComparerColonne(const TypeAffUtilisateur& A, const TypeAffUtilisateur& B, int32_t AColonne) override;
  void GetTexteCellule(String& ATexte, uint32_t ANumero, const TypeAffUtilisateur& ALigne,
                       int32_t AColonne) override;
  // Computes what the column shows; True when the row changed.  A rubric
  // row gets its label with its count, which is not kept.
  bool CalculerValeurTri(TypeAffUtilisateur& ALigne, int32_t AColonne) override;
  bool EstDeployableLigne(uint32_t, const TypeAffUtilisateur& ALigne) override { return ALigne.EstRubrique(); }
  void SurDeploiementArticle(uint32_t ANumero, const TypeAffUtilisateur& ALigne, bool ADeploye) override;

  // --- the rows -------------------------------------------------------------------------------
  // The rows again from the copy; emptied first when the grouping changes.
  void Reconstruire(bool AAvecRubriques, uint32_t AFamilleRubriques, uint32_t AFamilleCourante);
  // The family choices kept in step with the families table and the
  // stored settings.
  void ActualiserFamilles();
  // The row of the user under that rubric, made or refreshed; its article.
  uint32_t AjouterUtilisateur(uint32_t ANumeroUtilisateur, uint32_t ANumeroRubrique);
  // The row, then its rubric when it has no row left.
  void SupprimerLigne(uint32_t ANumero);
  // 0 when none.
  uint32_t NumeroLigneRubrique(uint32_t ANumeroRubrique);
  std::vector<uint32_t> LignesUtilisateur(uint32_t ANumeroUtilisateur);
  // The family a column shows: the current one for 16, the mapped one for
  // a family column, else 0.
  uint32_t FamilleDeColonne(int32_t AColonne) const;

  TBaseXiUTI* Base() const;
  // The record the row shows: its own, else the copy's article of its user
  // (an empty record when there is none).  Valid until the copy changes.
  const TypeUtilisateur& UtilisateurDe(const TypeAffUtilisateur& ALigne) const;
  // The row's own record, made from what it showed: what an edit changes.
  TypeUtilisateur& UtilisateurModifiable(TypeAffUtilisateur& ALigne) const {
    return ALigne.Utilisateur.Modifiable(UtilisateurDe(ALigne));
  }
  IGestionBaseUtilisateurs* GestionBase() const { return FGestionBase.Get(); }
  IGestionParamsAffListeUtilisateurs* ParamsAffListe() const { return FParamsAffListe.Get(); }

  uint32_t FamilleRubriques = 0;
  uint32_t FamilleCourante = 0;
  // Column number (25 and up) to family number, set by the list screen.
  std::unordered_map<int32_t, uint32_t> FamillesColonnes;
  bool AvecRubriques = false;
  TypeEnsemble<uint32_t> RubriquesDeployees;

private:
  struct TLectureReconstruction;
  // AjouterUtilisateur with what a rebuild read once for every user; the
  // row is not looked for when the table held none of the user's.
  uint32_t EcrireUtilisateur(uint32_t ANumeroUtilisateur, uint32_t ANumeroRubrique,
                             TLectureReconstruction* ALecture, bool AChercher);
  String LibelleRubrique(uint32_t ANumeroRubrique) const;
  int32_t ComparerUtilisateurs(const TypeAffUtilisateur& A, const TypeAffUtilisateur& B, int32_t AColonne);

  TRef<IGestionBaseUtilisateurs> FGestionBase;
  TRef<IGestionParamsAffListeUtilisateurs> FParamsAffListe;
  TIndexComparaison_* FIndexRubriques = nullptr;  // the record table's
};

} // namespace Quorlin
