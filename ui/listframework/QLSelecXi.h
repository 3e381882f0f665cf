// The selection-list content over the articles of a record table: a given
// list of article numbers, or every article of a comparison index in its
// order, below a few free text rows (the special lines, a "none" choice
// for instance).  The selection is kept as article numbers and special-line
// positions, so that it survives refills and new orders; the choice comes
// back the same way.  Subclasses give the texts and pictures of an article
// (GetTexteArticle and the article hooks).
//
// Elements: 0 .. s-1 are the special lines, s .. s+a-1 the articles shown.
#pragma once

#include "foundation/GenericsEnsemble.h"
#include "ui/listframework/QLContenuSelec.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TCustomXi;
class TIndexComparaison_;

class TContenuSelecXi : public TContenuSelec {
  QL_CLASSE(TContenuSelecXi, TContenuSelec)
public:
  using TFiltreArticle = std::function<bool(uint32_t ANumero)>;

  // AXi and AIndex are not owned.
  TContenuSelecXi(TCustomXi* AXi, TIndexComparaison_* AIndex, const std::vector<uint32_t>& ANumeros,
                  const std::vector<uint32_t>& ACoches);
  // The index's table.
  TContenuSelecXi(TIndexComparaison_* AIndex, const std::vector<uint32_t>& ANumeros,
                  const std::vector<uint32_t>& ACoches);
  // Every article of the index, in its order at each fill.
  TContenuSelecXi(TIndexComparaison_* AIndex, const std::vector<uint32_t>& ACoches);

  // Special lines above the articles; ACochables: they go with the articles
  // in multiple selection and under the title's check.
  void SetLignesSpeciales(const std::vector<String>& ATextes, const std::vector<int32_t>& ACoches, bool ACochables);
  // The wanted selection, applied by a refill that forgets the list's.
  void SetSelection(TListeSelec* AListe, const std::vector<uint32_t>& AArticles, const std::vector<int32_t>& ALignes);
  // A refill that keeps the selection by article: the same articles stay
  // selected wherever the new order puts them.
  void ActualiserEnConservant(TListeSelec* AListe);
  // Only an index of the same table is taken; the index's table.
  TCustomXi* SetIndex(TIndexComparaison_* AIndex);
  void SetFiltre(const TFiltreArticle& AFiltre) { FFiltre = AFiltre; }
  TCustomXi* GetXi() const { return FXi; }
  // After a validation: the chosen articles still in the table, ascending;
  // the chosen special lines.
  std::vector<uint32_t> GetArticlesSelectionnes() const;
  std::vector<int32_t> GetLignesSelectionnees() const { return FSelectionLignes.VersTableau(); }
  // The explicit choices of the last validation.
  const TypeEnsemble<uint32_t>& SelectionExpliciteArticles() const { return FSelectionExpliciteArticles; }
  const TypeEnsemble<uint32_t>& DeselectionExpliciteArticles() const { return FDeselectionExpliciteArticles; }
  const TypeEnsemble<int32_t>& SelectionExpliciteLignes() const { return FSelectionExpliciteLignes; }
  const TypeEnsemble<int32_t>& DeselectionExpliciteLignes() const { return FDeselectionExpliciteLignes; }
  int32_t NombreLignesSpeciales() const { return int32_t(FLignesSpeciales.size()); }
  bool EstArticle(int32_t AElement) const;
  // 0 for a special line.
  uint32_t GetNumeroDElement(int32_t AElement) const;
  void Repartir(const std::vector<int32_t>& AElements, TypeEnsemble<uint32_t>& AArticles,
                TypeEnsemble<int32_t>& ALignes) const;
  // Articles deleted from the table leave the given numbers.
  void SurElementsSupprimes(TListeSelec* AListe, const std::vector<int32_t>& AElements);

  // --- Hooks of the content ---
  void GetInterfaceurListe(TRef<IInterfaceurListe>& AInterfaceur) override;
  bool GetLigneTableAff(int32_t AElement, uint32_t& ALigne) override;
  bool Valider(TListeSelec* AListe, const std::vector<int32_t>& ASelectionnes,
               const std::vector<int32_t>& ADeselectionnes) override;
  bool Remplir(TListeSelec* AListe, std::vector<int32_t>& ASelectionnes, std::vector<int32_t>& ADeselectionnes,
               int32_t& ANombre, bool AConserverSelection) override;
  TypeEtatCoche GetEtatCoche(TListeSelec* AListe, int32_t AElement) override;
  TypeEtatCoche GetEtatCocheGenerale(TListeSelec* AListe) override;
  bool GetElementsCocheGenerale(TListeSelec* AListe, TypeEtatCoche AEtatGeneral,
                                std::vector<int32_t>& AElements) override;
  int32_t Deplacer(TListeSelec* AListe, int32_t AOrigine, int32_t ADestination) override;
  bool SelectionsCompatibles(TListeSelec* AListe, int32_t AElement, int32_t AReference) override;
  String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement) override;
  bool GetOptionsCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                         TypeOptionsAffichageCellule& AOptions) override;
  TQLPngImage* GetImageCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                               TypeOptionsAffichageImageCellule& AOptionsImage) override;
  TypeInfoChar GetInfoCharCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                                  TypeOptionsAffichageImageCellule& AOptionsImage) override;
  void ApresDessinCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                          const TypeOptionsAffichageCellule& AOptions, TCanvas* ACanvas, const TRect& ARect) override;

protected:
  // The article numbers to show, in order.
  virtual std::vector<uint32_t> GetNumerosArticles();
  virtual String GetTexteArticle(uint32_t ANumero, int32_t ACol) = 0;
  virtual bool GetOptionsAffichageArticle(TListeSelec* AListe, uint32_t ANumero, int32_t ACol,
                                          TypeOptionsAffichageCellule& AOptions);
  virtual TQLPngImage* GetImageArticle(TListeSelec* AListe, uint32_t ANumero, int32_t ACol,
                                       TypeOptionsAffichageImageCellule& AOptionsImage);
  virtual TypeInfoChar GetInfoCharArticle(TListeSelec* AListe, uint32_t ANumero, int32_t ACol,
                                          TypeOptionsAffichageImageCellule& AOptionsImage);
  virtual void SurDessinArticle(TListeSelec* AListe, int32_t ACol, int32_t AElement,
                                const TypeOptionsAffichageCellule& AOptions, TCanvas* ACanvas, const TRect& ARect,
                                uint32_t ANumero);
  virtual void DeplacerArticle(TListeSelec* AListe, uint32_t ANumero, int32_t AOrigine, int32_t ADestination);

  TCustomXi* FXi = nullptr;
  TIndexComparaison_* FIndex = nullptr;
  TRef<IInterfaceurListe> FInterfaceur;
  std::vector<uint32_t> FNumeros;
  std::vector<uint32_t> FNumerosAffiches;
  std::vector<String> FLignesSpeciales;
  bool FOrdreIndex = false;
  TypeEnsemble<uint32_t> FCochesArticles;
  TypeEnsemble<uint32_t> FSelectionArticles;
  TypeEnsemble<uint32_t> FSelectionExpliciteArticles, FDeselectionExpliciteArticles;
  TypeEnsemble<int32_t> FCochesLignes;
  TypeEnsemble<int32_t> FSelectionLignes;
  TypeEnsemble<int32_t> FSelectionExpliciteLignes, FDeselectionExpliciteLignes;
  // Wanted at the next first fill beside the selection: what the user had
  // unchecked of the initial checks.
  TypeEnsemble<uint32_t> FDeselectionArticlesVoulue;
  TypeEnsemble<int32_t> FDeselectionLignesVoulue;
  TFiltreArticle FFiltre;
  bool FLignesCochablesEnsemble = false;
};

} // namespace Quorlin
