// A ready-made selection content for lists shaped as a tree of mixed lines:
// categories that fold and unfold, element lines of several kinds under
// them, special lines (kind -1) on top, each line with its own options
// (TypeCliquabiliteLigne).  A subclass adds every line in CreerLignes, level
// by level (TTableAffBalaise::AjouterLigne: the parent is the last line
// added one level up).  Across rebuilds the content keeps the unfolded
// categories and the selected elements (by their identity: kind, reference
// and both complements), records the user's choices in the lines
// (Selection), counts distinct elements per kind for the list's labels and
// sorts lines by a ranked sort text.
#pragma once

#include "ui/listframework/QLContenuSelecAff.h"

#include <map>

namespace Quorlin {

QL_ENUMERATION(TypeOptionCliquabiliteLigne, cNonSelectionnable, cNonMultiSelectionnable, cCategorie,
               cCategorieNonMasquee, cDeployee, cSansEffetSurToutDeployer, cCumulableSiCheck, cEchoSelectionVersFils,
               cColonneCocheRecuperable, cElementMasque, cSelectionImposee, cSpecialeNonExclusive)
using TypeCliquabiliteLigne = TEnsemble<TypeOptionCliquabiliteLigne>;

// The user's recorded choice on a line.
QL_ENUMERATION(TypeSelectionLigne, cSelectionPlus, cSelectionMoins, cSelectionInitiale)

using TypeGenreLigne = int32_t;
using TypeIndentation = int32_t;
constexpr TypeGenreLigne cGenreLigneSpeciale = -1;

// One line, in memory only.
struct TypeContenuLigne {
  int32_t FValeurTri = 0;
  bool FEstVisible = false;
  uint32_t FChampParente = 0;  // 0: a root
  bool FEstDeploye = false;
  bool FEstDeployable = false;
  int32_t FOrdreCreation = 0;  // from 1 at each rebuild
  String FStringTri;
  bool FCumulSansEsclave = false;  // no selectable line below yet
  TypeGenreLigne GenreLigne = 0;
  uint32_t NumeroRef = 0;
  uint32_t ComplementRef = 0;
  String ChaineComplementRef;
  TypeIndentation Indentation = 0;
  TypeCliquabiliteLigne Cliquabilite;
  TypeSelectionLigne Selection = TypeSelectionLigne::cSelectionPlus;
  TypeEtatCoche CheckInitiale = TypeEtatCoche::cEtatDecoche;
  int64_t InfosLibres = 0;  // the subclass's own
  int32_t NbSousNoeudsSelectionnables = 0;

  // Same kind, reference and complements.
  bool MemeRefQue(const TypeContenuLigne& A) const {
    return GenreLigne == A.GenreLigne && NumeroRef == A.NumeroRef && ComplementRef == A.ComplementRef &&
           ChaineComplementRef == A.ChaineComplementRef;
  }
  bool A(TypeOptionCliquabiliteLigne AOption) const { return Cliquabilite.Contient(AOption); }
};
QL_CHAMPS(TypeContenuLigne, FValeurTri, FEstVisible, FChampParente, FEstDeploye, FEstDeployable, FOrdreCreation,
          FStringTri, FCumulSansEsclave, GenreLigne, NumeroRef, ComplementRef, ChaineComplementRef, Indentation,
          InfosLibres, NbSousNoeudsSelectionnables)

// A line's identity.
struct TypeInfoSelectionBalaise {
  uint32_t NumeroRef = 0;
  TypeGenreLigne GenreLigne = 0;
  uint32_t ComplementRef = 0;
  String ChaineComplementRef;
};

using TypeMethodeGetTexteChamp =
    std::function<void(String& ATexte, uint32_t ANumero, const TypeContenuLigne& ALigne, int32_t AColonne)>;
using TypeMethodeSurDeploiementArticle =
    std::function<void(uint32_t ANumero, const TypeContenuLigne& ALigne, bool ADeploye)>;
using TypeMethodeRemplirContenuRef = std::function<void(TypeContenuLigne& ALigne)>;
// The sort text of a line; ARang (0..4) is its rank among the groups.
using TypeMethodeGetString = std::function<String(const TypeContenuLigne& ALigne, uint8_t& ARang)>;
template <class T> using TComparaisonContenuLigne = std::function<int32_t(const T& A, const T& B, int32_t AColonne)>;

class TTableAffBalaise : public TTableAff<TypeContenuLigne> {
  QL_CLASSE(TTableAffBalaise, TTableAff<TypeContenuLigne>)
public:
  TTableAffBalaise(TypeMethodeGetTexteChamp AGetTexteChamp, TypeMethodeSurDeploiementArticle ASurDeploiementArticle,
                   TypeMethodeRemplirContenuRef ARemplirContenuRef);

  // The new article; its parent is the last line added at AIndentation - 1.
  uint32_t AjouterLigne(TypeGenreLigne AGenreLigne, uint32_t ANumeroRef, uint32_t AComplementRef,
                        TypeIndentation AIndentation, TypeCliquabiliteLigne ACliquabilite,
                        TypeEtatCoche ACheckInitiale, TypeSelectionLigne ASelection);
  uint32_t AjouterLigneTriee(TypeGenreLigne AGenreLigne, uint32_t ANumeroRef, uint32_t AComplementRef,
                             TypeIndentation AIndentation, TypeCliquabiliteLigne ACliquabilite,
                             const String& ATexteTri, TypeEtatCoche ACheckInitiale, TypeSelectionLigne ASelection);
  // Before a rebuild adds the lines again.
  void Recommencer();

  bool EstVisibleLigne(const TypeContenuLigne& ALigne) override {
    return !ALigne.A(TypeOptionCliquabiliteLigne::cElementMasque);
  }
  // The probe of a reference: a line of the default kind.
  void SetRef(TypeContenuLigne& ALigne, uint32_t ARef) override;
  uint32_t GetRef(const TypeContenuLigne& ALigne) override { return ALigne.NumeroRef; }
  void GetTexteCellule(String& ATexte, uint32_t ANumero, const TypeContenuLigne& ALigne, int32_t AColonne) override;
  void SurDeploiementArticle(uint32_t ANumero, const TypeContenuLigne& ALigne, bool ADeploye) override;
  void RemplirOptionsCumul(uint32_t ANumero, const TypeContenuLigne& ALigne,
                           TypeOptionsAffichageCumul& AOptions) override;
  int32_t ComparerColonne(const TypeContenuLigne& A, const TypeContenuLigne& B, int32_t AColonne) override;
  bool ToutEstDeploye() override;
  bool ToutDeployer(bool AValeur) override;

  TComparaisonContenuLigne<TypeContenuLigne> FComparaison;
  TypeMethodeGetString FGetStringTri;
  TypeGenreLigne FGenreParDefaut = 0;
  int32_t FCompteurCreation = 0;
  std::map<TypeIndentation, uint32_t> FDernierParNiveau;

private:
  TypeMethodeGetTexteChamp FGetTexteChamp;
  TypeMethodeSurDeploiementArticle FSurDeploiementArticle;
  TypeMethodeRemplirContenuRef FRemplirContenuRef;
};

class TContenuSelecBalaise : public TContenuSelecAff<TypeContenuLigne> {
  QL_CLASSE(TContenuSelecBalaise, TContenuSelecAff<TypeContenuLigne>)
public:
  TContenuSelecBalaise();

  TTableAffBalaise* GetTableAffBalaise() const { return static_cast<TTableAffBalaise*>(FTable); }
  // The line of a rank; the empty line for a negative rank.
  bool LireLigneDeRang(int32_t ARang, TypeContenuLigne& ALigne);
  // The shown, selectable lines whose recorded state is AEtat.
  std::vector<uint32_t> GetArticlesDEtat(bool AEtat);
  void GetReferencesDEtat(TypeEnsemble<uint32_t>& ARefs, TypeGenreLigne AGenre, bool AEtat);
  // 0 non-selectable or unchecked by the user, 1 checked by him, else the
  // line's own state.
  static TypeEtatCoche GetEtatSelectionLigne(const TypeContenuLigne& ALigne);
  String GetLibelleExtraction();
  String GetLibelleSelection();

  // --- the subclass's part -----------------------------------------------------------------------
  virtual void CreerLignes() = 0;
  virtual void GetTexteChamp(String& ATexte, uint32_t ANumero, const TypeContenuLigne& ALigne, int32_t AColonne) {
    (void)ANumero, (void)ALigne, (void)AColonne;
    ATexte.clear();
  }
  virtual void SurDeploiementLigne(uint32_t ANumero, const TypeContenuLigne& ALigne, bool ADeploye) {
    (void)ANumero, (void)ALigne, (void)ADeploye;
  }
  virtual void RemplirContenuRef(TypeContenuLigne& ALigne) {
    ALigne.ComplementRef = 0;
    ALigne.ChaineComplementRef.clear();
  }
  virtual void AvantCreationLignes(TListeSelec* AListe, bool AConserverSelection) {
    (void)AListe, (void)AConserverSelection;
  }

  // --- overrides ---------------------------------------------------------------------------------
  void ChargerLignes(TListeSelec* AListe, bool AConserverSelection) override;
  void RestaurerSelection() override;
  void AppliquerSelectionInitiale(TListeSelec*) override {}
  TypeEtatCoche GetEtatCocheLigne(TListeSelec* AListe, uint32_t ANumero, const TypeContenuLigne& ALigne) override;
  bool SurChangementSelection(TListeSelec* AListe, bool AAjout, bool ADirect, std::vector<int32_t>& ASelectionnes,
                              std::vector<int32_t>& ADeselectionnes) override;
  bool EstElementSelectionnable(const TypeContenuLigne& ALigne) override;
  bool ParticipeCocheGlobale(const TypeContenuLigne& ALigne) override;
  bool EstCochable(TListeSelec* AListe, uint32_t ANumero, const TypeContenuLigne& ALigne, int32_t AColonne) override;
  bool AvecCoche(int32_t AElement) override;
  bool CocheBloquee(int32_t AElement) override;
  bool EstCelluleEnLectureSeule(TListeSelec* AListe, int32_t ACol, int32_t AElement) override;
  void AjouterLigneTable(const TypeContenuLigne& ALigne, uint32_t& ANumero) override {
    (void)ALigne;
    ANumero = 1;
  }
  void SurEtatValidation(TListeSelec* AListe, TypeEtatValidation AEtat) override;
  void SurDeploiement(TListeSelec* AListe, int32_t ALigne, bool ADeploye) override;
  void SurListePrete(TListeSelec* AListe) override;
  void ApresChangementTri(TListeSelec* AListe) override;
  void Trier(TListeSelec* AListe, int32_t AColonneTri1, int32_t AColonneTri2) override;
  void SurBoutonDeploiement(TListeSelec* AListe, bool AEnfonce) override;
  bool EstElementRecherchable(TListeSelec* AListe, int32_t AElement) override;
  void SurElementTrouve(TListeSelec* AListe, int32_t AElement) override;

protected:
  bool FReconstructionDemandee = true;
  bool FConserverSurReconstruction = false;
  std::vector<TypeInfoSelectionBalaise> FLignesSelectionnees;
  std::vector<TypeInfoSelectionBalaise> FLignesDeselectionnees;

private:
  std::vector<uint32_t> ArticlesDIdentites(const std::vector<TypeInfoSelectionBalaise>& AIdentites);
  String CompterReferences(bool ASelectionSeulement);
};

} // namespace Quorlin
