// The typed content of a selection list: its rows are the lines (records of
// type T) of a display table TTableAff<T>, in the order of the table's
// display index, and it keeps the selection itself, as article numbers
// between fills and as references across them, so that a refill that
// rebuilds the articles (a sort, a reload) selects the same elements again.
//
// Sets of articles: the selected and the explicitly unselected ones (the
// user's choices), and in check lists the naturally checked-or-mixed and
// naturally checked ones (the lines' own states, rebuilt at each fill).  The
// effective selection is (selected ∪ naturally checked-or-mixed) less the
// unselected.  Lines that share a reference are selected together.
//
// Subclasses give the meaning of the lines through the virtual operations
// below (check state, texts, pictures, clicks, edition); the table gives
// texts, comparisons and total rows.  The content owns its table and its
// editor (TEditeurSelecXi<T>).
#pragma once

#include "ui/listframework/QLEditeurSelecXi.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/listframework/QLTableAff.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace Quorlin {

struct IInterfaceurListe;
struct TypeOptionsAffichageCellule;
struct TypeOptionsAffichageImageCellule;

// What the typed contents share whatever their line type.
namespace ContenuSelecAff {
// The list's own type-ahead search shows a subset of its rows.
bool RechercheEnCours(TListeSelec* AListe);
bool AvecCheck(TListeSelec* AListe);
// The check column is apart from the data cells.
bool ColonneCheckSeparee(TListeSelec* AListe);
// The count shown in the list's labels.
String FormaterNombre(int64_t ANombre);
// The state a list element is given for a check state: 0 unchecked, 1
// checked, 2 back to the content's own state.
int32_t EtatElement(TypeEtatCoche AEtat);
// What a click on a propagating line makes of it: unchecked, mixed and
// pseudo-mixed lines become checked, an unchecked total whose descendants are
// pseudo-mixed becomes mixed, the others unchecked.
TypeEtatCoche EtatCibleCumul(TypeEtatCoche AEtat, bool ACumulAvecCoche);
// Checked for the counters: every state but unchecked.
inline bool EstCoche(TypeEtatCoche AEtat) { return AEtat != TypeEtatCoche::cEtatDecoche; }
} // namespace ContenuSelecAff

template <class T> class TContenuSelecAff : public TContenuSelec, public IEditableSelecXi<T> {
  QL_CLASSE(TContenuSelecAff, TContenuSelec)
public:
  using TypeLigne = T;
  // Whether two lines may stay selected together.
  using TypeMethodeComparaisonContenuLignes = std::function<bool(const T& ALigne1, const T& ALigne2)>;

  explicit TContenuSelecAff(TTableAff<T>* ATable) : TContenuSelecAff(ATable, nullptr) {}
  TContenuSelecAff(TTableAff<T>* ATable, TMethodeSaisieCustom<T> ASaisieCustom);
  ~TContenuSelecAff() override;

  TTableAff<T>* GetTableAff() const { return FTable; }
  TEditeurSelecXi<T>* GetEditeur() const { return FEditeur.get(); }

  // --- for owners and subclasses -----------------------------------------------------------------
  // The distinct references of the effective selection, ascending (0 included).
  std::vector<uint32_t> GetReferencesSelectionnees();
  // The reference of the first article of the effective selection in the
  // order of the sort value; 0 when none.
  uint32_t GetPremiereRefSelectionnee();
  // Exactly these articles selected (those the filter rejects dropped).
  void SetArticlesSelectionnes(TListeSelec* AListe, std::span<const uint32_t> AArticles);
  // The line's own state overridden by the user's choices.
  TypeEtatCoche GetEtatEffectif(TListeSelec* AListe, uint32_t ANumero, const T& ALigne);
  // References the owner wants selected at the first fill.
  TypeEnsemble<uint32_t> FSelectionInitiale;
  TypeMethodeComparaisonContenuLignes FCompatibles;
  // The count of distinct references the list shows.
  String GetTexteNombreReferences() const { return ContenuSelecAff::FormaterNombre(FReferencesComptees.Nombre()); }
  String GetTexteNombreSelection();

  const TypeEnsemble<uint32_t>& Selectionnes() const { return FSelectionnes; }
  const TypeEnsemble<uint32_t>& Deselectionnes() const { return FDeselectionnes; }
  const std::vector<uint32_t>& RefsSelectionnees() const { return FRefsSelectionnees; }

  // --- virtual operations of the typed contents --------------------------------------------------
  virtual void GetHintBoutonCumulLigne(String& ATexte, TListeSelec* AListe, uint32_t ANumero, const T& ALigne,
                                       int32_t AElement, int32_t ABouton) {
    (void)ATexte, (void)AListe, (void)ANumero, (void)ALigne, (void)AElement, (void)ABouton;
  }
  virtual void GetHintLigne(String& ATexte, TListeSelec* AListe, uint32_t ANumero, const T& ALigne, int32_t AColonne,
                            int32_t AElement, bool& AForcer) {
    (void)ATexte, (void)AListe, (void)ANumero, (void)ALigne, (void)AColonne, (void)AElement, (void)AForcer;
  }
  virtual TQLPngImage* GetImageLigne(TListeSelec* AListe, uint32_t ANumero, const T& ALigne, int32_t AColonne,
                                     int32_t AElement, TypeOptionsAffichageImageCellule& AOptionsImage) {
    (void)AListe, (void)ANumero, (void)ALigne, (void)AColonne, (void)AElement, (void)AOptionsImage;
    return nullptr;
  }
  virtual void GetCaractereLigne(TypeInfoChar& AInfoChar, TListeSelec* AListe, uint32_t ANumero, const T& ALigne,
                                 int32_t AColonne, int32_t AElement, TypeOptionsAffichageImageCellule& AOptionsImage) {
    (void)AListe, (void)ANumero, (void)ALigne, (void)AColonne, (void)AElement, (void)AOptionsImage;
    AInfoChar = TypeInfoChar{};
  }
  virtual bool RemplirOptionsLigne(TListeSelec* AListe, uint32_t ANumero, const T& ALigne, int32_t AColonne,
                                   int32_t AElement, TypeOptionsAffichageCellule& AOptions) {
    (void)AListe, (void)ANumero, (void)ALigne, (void)AColonne, (void)AElement, (void)AOptions;
    return true;
  }
  // The natural check state of a plain line.
  virtual TypeEtatCoche GetEtatCocheLigne(TListeSelec* AListe, uint32_t ANumero, const T& ALigne) {
    (void)AListe, (void)ANumero, (void)ALigne;
    return TypeEtatCoche::cEtatDecoche;
  }
  virtual bool AvecCocheLigne(TListeSelec* AListe, uint32_t ANumero, const T& ALigne, const TRect& ARect,
                              int32_t AColonne) {
    (void)AListe, (void)ANumero, (void)ARect, (void)AColonne;
    return FTable->AvecFiltre() ? FTable->EstFiltree(ALigne) : true;
  }
  virtual void DessinerLigneCellule(TListeSelec* AListe, uint32_t ANumero, const T& ALigne, int32_t AColonne,
                                    int32_t AElement, const TypeOptionsAffichageCellule& AOptions, TCanvas* ACanvas,
                                    const TRect& ARect) {
    (void)AListe, (void)ANumero, (void)ALigne, (void)AColonne, (void)AElement, (void)AOptions, (void)ACanvas,
        (void)ARect;
  }
  // The line is an element whose check the selection sets override.
  virtual bool EstElementSelectionnable(const T& ALigne) { (void)ALigne; return true; }
  virtual bool EstCocheTitreModifiable() { return true; }
  // The probe line of a type-ahead text.
  virtual void CreerLigneRecherche(T& ALigne, TListeSelec* AListe, const String& ATexte, int32_t AColonne) {
    (void)AListe, (void)ATexte, (void)AColonne;
    ALigne = FTable->FLigneVide;
  }
  // AAction: 0 uncheck, 1 check, 2 reset.
  virtual bool AppliquerActionTitre(TListeSelec* AListe, int32_t AAction, std::vector<uint32_t>& AArticles);
  virtual void ApresFusionSelection(TListeSelec* AListe) { (void)AListe; }
  // True when ALigne was changed.
  virtual bool SurClicLigne(TListeSelec* AListe, uint32_t ANumero, T& ALigne, int32_t AElement, int32_t AColonne,
                            TShiftState AShift) {
    (void)AListe, (void)ANumero, (void)ALigne, (void)AElement, (void)AColonne, (void)AShift;
    return false;
  }
  virtual bool SurClicBoutonCumulLigne(TListeSelec* AListe, uint32_t ANumero, T& ALigne, int32_t AElement,
                                       int32_t ABouton, const TRect& ARect) {
    (void)AListe, (void)ANumero, (void)ALigne, (void)AElement, (void)ABouton, (void)ARect;
    return false;
  }
  virtual void ApresChangementEtat(TListeSelec* AListe) { (void)AListe; }
  virtual void RestaurerSelection();
  virtual void AppliquerSelectionInitiale(TListeSelec* AListe);
  // First step of each fill.
  virtual void ChargerLignes(TListeSelec* AListe, bool AConserverSelection) { (void)AListe, (void)AConserverSelection; }
  virtual bool EstCochable(TListeSelec* AListe, uint32_t ANumero, const T& ALigne, int32_t AColonne);
  virtual void SurModificationLigne(uint32_t ANumero, const T& ALigne) { (void)ANumero, (void)ALigne; }
  // The line takes part in the title's check box.
  virtual bool ParticipeCocheGlobale(const T& ALigne) { (void)ALigne; return true; }

  // --- IEditableSelecXi<T> -----------------------------------------------------------------------
  TCustomXi* GetXi() override { return FTable->GetXi(); }
  bool GetNumeroDElement(int32_t AElement, uint32_t& ANumero) override {
    ANumero = FTable->GetArticleDeRang(AElement);
    return ANumero != 0;
  }
  void InitialiserLigneNouvelle(T& ALigne) override { (void)ALigne; }
  void AjouterLigneTable(const T& ALigne, uint32_t& ANumero) override { ANumero = FTable->Table().Ajouter(ALigne); }
  void ModifierLigneTable(const T& ALigne, uint32_t ANumero) override { FTable->Table().Modifier(ANumero, ALigne); }
  void ApresEditionCellule(uint32_t ANumero, const T& ALigne, int32_t AColonne) override {
    (void)ANumero, (void)ALigne, (void)AColonne;
  }
  void GetTexteCelluleEdition(String& ATexte, uint32_t ANumero, const T& ALigne, int32_t AColonne) override {
    FTable->GetTexteCellule(ATexte, ANumero, ALigne, AColonne);
  }
  void DessinerLigne(TListeSelec* AListe, uint32_t ANumero, const T& ALigne, int32_t AColonne, int32_t AElement,
                     const TypeOptionsAffichageCellule& AOptions, TCanvas* ACanvas, const TRect& ARect) override {
    DessinerLigneCellule(AListe, ANumero, ALigne, AColonne, AElement, AOptions, ACanvas, ARect);
  }
  bool AutoriserEdition(TListeSelec* AListe, TypeModeEditionSelec AModeEdit, int32_t AColonne, int32_t& ARow,
                        T& ALigne) override {
    (void)AListe, (void)AModeEdit, (void)AColonne, (void)ARow, (void)ALigne;
    return false;
  }

  // --- the list's hooks -------------------------------------------------------------------------
  void GetInterfaceurListe(TRef<IInterfaceurListe>& AInterfaceur) override {
    AInterfaceur = FTable->GetXi()->GetInterfaceurListe();
  }
  void AvantChangementTri(TListeSelec* AListe) override {
    (void)AListe;
    FReselectionPendante = true;
  }
  // Every validation is accepted as it stands.
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  bool Remplir(TListeSelec* AListe, std::vector<int32_t>& ASelectionnes, std::vector<int32_t>& ADeselectionnes,
               int32_t& ANombre, bool AConserverSelection) override;
  int32_t GetNombreElements(TListeSelec*) override { return FTable->NombreRangs(); }
  bool EstLigneCumul(int32_t AElement);
  void AutoriserSelection(TListeSelec* AListe, int32_t AElement, int32_t ACol, bool& AAutorise) override;
  bool EstSelectionnable(TListeSelec* AListe, int32_t AElement, int32_t ACol) override;
  void CocherElements(TListeSelec* AListe, TypeEtatCoche AEtat, const std::vector<int32_t>& AElements) override;
  void GetElementCumul(int32_t ANumero, int32_t& AElement) override {
    AElement = FTable->GetRangDArticle(static_cast<uint32_t>(ANumero));
  }
  bool GetLigneTableAff(int32_t AElement, uint32_t& ALigne) override { return GetNumeroDElement(AElement, ALigne); }
  bool SurChangementSelection(TListeSelec* AListe, bool AAjout, bool ADirect, std::vector<int32_t>& ASelectionnes,
                              std::vector<int32_t>& ADeselectionnes) override;
  std::vector<int32_t> GetElementsAssocies(int32_t AElement) override;
  TypeEtatCoche GetEtatCoche(TListeSelec* AListe, int32_t AElement) override;
  TypeEtatCoche GetEtatCocheGenerale(TListeSelec* AListe) override;
  bool EstCocheModifiable(int32_t AElement) override;
  bool GetElementsCocheGenerale(TListeSelec* AListe, TypeEtatCoche AEtatGeneral,
                                std::vector<int32_t>& AElements) override;
  bool AutoriserDessinCoche(TListeSelec* AListe, int32_t AElement, const TRect& ARect,
                            const TypeOptionsAffichageCellule& AOptions, TCanvas* ACanvas) override;
  void SurDeselection(TListeSelec* AListe, int32_t AElement) override;
  void SurDeploiement(TListeSelec* AListe, int32_t ALigne, bool ADeploye) override;
  void SurClicCellule(TListeSelec* AListe, int32_t AElement, int32_t ACol, TShiftState AShift, TPoint APoint) override;
  void SurClicBoutonCumul(TListeSelec* AListe, int32_t AElement, int32_t ABouton, const TRect& ARect) override;
  String GetHintBoutonCumul(TListeSelec* AListe, int32_t AElement, int32_t ABouton) override;
  bool Editer(TListeSelec* AListe, TypeModeEditionSelec AMode, int32_t ACol, int32_t& AElement) override;
  // Step 0 starts a whole-line edition, 2 stops it, 3 stores it.
  bool EditerElement(TListeSelec* AListe, int32_t AEtape, int32_t& AElement) override;
  // The creation row's steps.
  void SurEtatValidation(TListeSelec* AListe, TypeEtatValidation AEtat) override;
  bool ValiderSurDoubleClic(TListeSelec* AListe) override;
  int32_t RechercherElement(TListeSelec* AListe, const String& ATexte) override;
  void Trier(TListeSelec* AListe, int32_t AColonneTri1, int32_t AColonneTri2) override;
  bool SelectionsCompatibles(TListeSelec* AListe, int32_t AElement, int32_t AReference) override;
  void DebutDessinCellule(int32_t ACol, int32_t AElement) override {
    if (FCellule.Profondeur++ > 0) return;
    FCellule.Colonne = ACol;
    FCellule.Element = AElement;
    FCellule.Lue = false;
  }
  void FinDessinCellule() override { --FCellule.Profondeur; }
  String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement) override;
  bool GetOptionsCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                         TypeOptionsAffichageCellule& AOptions) override;
  TQLPngImage* GetImageCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                               TypeOptionsAffichageImageCellule& AOptionsImage) override;
  TypeInfoChar GetInfoCharCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                                  TypeOptionsAffichageImageCellule& AOptionsImage) override;
  void ApresDessinCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                          const TypeOptionsAffichageCellule& AOptions, TCanvas* ACanvas, const TRect& ARect) override;
  bool EstCelluleEnLectureSeule(TListeSelec* AListe, int32_t ACol, int32_t AElement) override;
  String GetHintForce(TListeSelec* AListe, int32_t ACol, int32_t AElement, bool& AForcer) override;
  // The selection differs from the lines' own states.
  bool ControlerValidation(TListeSelec* AListe, const std::vector<int32_t>& ASelectionnes,
                           const std::vector<int32_t>& ADeselectionnes) override;

protected:
  bool Lire(uint32_t ANumero, T& ALigne) const { return FTable->Table().Lire(ANumero, ALigne); }
  TypeOptionsAffichageCumul Options(uint32_t ANumero, const T& ALigne) { return FTable->OptionsCumul(ANumero, ALigne); }
  bool EstCumulAvecCoche(uint32_t ANumero, const T& ALigne) {
    const TypeOptionsAffichageCumul o = Options(ANumero, ALigne);
    return o.FEstUnCumul && o.FEstCheckCumul;
  }
  bool AFils(uint32_t ANumero) { return !FTable->GetListeFils(ANumero, true).empty(); }
  // A parent with children that carries its check down to them.
  bool EstParentPropageant(uint32_t ANumero, const T& ALigne) {
    return Options(ANumero, ALigne).FPropagerCoche && AFils(ANumero);
  }
  bool Existe(uint32_t ANumero) const { return ANumero != 0 && FTable->Table().ArticleExiste(ANumero); }
  TypeEtatCoche GetEtatNaturel(TListeSelec* AListe, const T& ALigne, uint32_t ANumero, bool AEtatsLignes);
  TypeEtatCoche GetEtatLigne(TListeSelec* AListe, uint32_t ANumero, const T& ALigne);
  TypeEtatCoche GetEtatCumul(TListeSelec* AListe, uint32_t ANumeroPere, bool AEtatsLignes);
  // The descendants a check concerns: those a running search shows under a
  // deployed article, all of them when it shows none.
  std::vector<uint32_t> DescendantsConcernes(TListeSelec* AListe, uint32_t ANumeroPere);
  bool CocherDescendants(TListeSelec* AListe, uint32_t ANumeroPere, TypeEtatCoche AEtat, int32_t AMode);
  void SetEtatArticle(TListeSelec* AListe, uint32_t ANumero, TypeEtatCoche AEtat, int32_t AMode);
  void AppliquerExclusivite(TListeSelec* AListe, uint32_t ANumero, TypeEtatCoche AEtat);
  std::vector<uint32_t> ArticlesMemeRef(uint32_t ANumero) {
    std::vector<uint32_t> memes = FTable->GetArticlesMemeRef(std::span<const uint32_t>(&ANumero, 1));
    if (std::find(memes.begin(), memes.end(), ANumero) == memes.end()) memes.push_back(ANumero);
    return memes;
  }
  void FusionnerSelection(bool AModeCheck, bool AAjout, bool ADirect, TypeEnsemble<uint32_t>& AEnsemble,
                          const TypeEnsemble<uint32_t>& ANouveau);
  std::vector<uint32_t> ReferencesDArticles(const TypeEnsemble<uint32_t>& AArticles);
  TypeEnsemble<uint32_t> ArticlesDeReferences(std::span<const uint32_t> ARefs);
  void MemoriserReferences() {
    FRefsSelectionnees = ReferencesDArticles(FSelectionnes);
    FRefsDeselectionnees = ReferencesDArticles(FDeselectionnes);
  }
  std::vector<int32_t> Rangs(const TypeEnsemble<uint32_t>& AArticles) {
    return FTable->GetRangsDArticles(std::span<const uint32_t>(AArticles.begin(), AArticles.end()));
  }
  std::vector<uint32_t> GetArticlesCocheTitre(TListeSelec* AListe);
  // The line of a row read with the sort value of the column refreshed.
  bool LireLigneColonne(T& ALigne, int32_t AElement, int32_t ACol) {
    const int32_t colonnes[] = {ACol};
    return FTable->LireLigneDeRang(ALigne, AElement, std::span<const int32_t>(colonnes, ACol == -1 ? 0 : 1));
  }
  // The same line, read once for the cell being painted (its hooks ask for
  // it in turn), else into ALigne; null when the row has none.
  const T* LigneColonne(T& ALigne, int32_t AElement, int32_t ACol) {
    if (FCellule.Profondeur > 0 && AElement == FCellule.Element && ACol == FCellule.Colonne) {
      if (!FCellule.Lue) {
        FCellule.Existe = LireLigneColonne(FCellule.Ligne, AElement, ACol);
        FCellule.Lue = true;
      }
      return FCellule.Existe ? &FCellule.Ligne : nullptr;
    }
    return LireLigneColonne(ALigne, AElement, ACol) ? &ALigne : nullptr;
  }
  // The sort values of the list's two sort columns, written back when changed.
  void RafraichirTri(TListeSelec* AListe, uint32_t ANumero);
  // After an edition stored an article.
  void ApresStockage(TListeSelec* AListe, uint32_t ANumero, bool ASelectionner, int32_t AElement, int32_t ACol);

  TTableAff<T>* FTable;
  TypeEnsemble<uint32_t> FSelectionnes;
  TypeEnsemble<uint32_t> FDeselectionnes;
  TypeEnsemble<uint32_t> FCochesOuMixtesNaturels;
  TypeEnsemble<uint32_t> FCochesNaturels;
  std::vector<uint32_t> FRefsSelectionnees;
  std::vector<uint32_t> FRefsDeselectionnees;
  TypeEnsemble<uint32_t> FReferencesComptees;
  bool FComptage = true;
  std::unique_ptr<TEditeurSelecXi<T>> FEditeur;
  bool FReselectionPendante = false;
  struct {
    int32_t Profondeur = 0;
    int32_t Colonne = -1;
    int32_t Element = -1;
    bool Lue = false;
    bool Existe = false;
    T Ligne;
  } FCellule;
};

} // namespace Quorlin

#include "ui/listframework/QLContenuSelecAff.inl"
