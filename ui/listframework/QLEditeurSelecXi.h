// In-place edition of the lines of a typed selection content: one cell of a
// shown line, a whole line column after column, a new line typed in the
// creation row, and a custom input that gives several new lines at once.
// The editor holds a copy of the line under edition and reaches its
// content only through IEditableSelecXi<T>.
//
// FNumeroArticleEnEdition: 0 idle, cNumeroNouvelleLigne while a new line is
// typed (the creation row then shows it), or the article of a whole-line
// edition; back to 0 after the end or the abort, also when storing raises.
#pragma once

#include "ui/list/Type_ListeSelec.h"
#include "ui/listframework/QLListeSelec.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TCanvas;
class TCustomXi;
struct TypeOptionsAffichageCellule;

// A new line under edition.
constexpr uint32_t cNumeroNouvelleLigne = 0xFFFFFFFFu;

// What the editor asks of its content.
template <class T> struct IEditableSelecXi {
  virtual ~IEditableSelecXi() = default;
  virtual TCustomXi* GetXi() = 0;
  // The article of a row; False when the row shows none.
  virtual bool GetNumeroDElement(int32_t AElement, uint32_t& ANumero) = 0;
  virtual void InitialiserLigneNouvelle(T& ALigne) = 0;
  virtual void AjouterLigneTable(const T& ALigne, uint32_t& ANumero) = 0;
  virtual void ModifierLigneTable(const T& ALigne, uint32_t ANumero) = 0;
  virtual void ApresEditionCellule(uint32_t ANumero, const T& ALigne, int32_t AColonne) = 0;
  virtual void GetTexteCelluleEdition(String& ATexte, uint32_t ANumero, const T& ALigne, int32_t AColonne) = 0;
  virtual void DessinerLigne(TListeSelec* AListe, uint32_t ANumero, const T& ALigne, int32_t AColonne,
                             int32_t AElement, const TypeOptionsAffichageCellule& AOptions, TCanvas* ACanvas,
                             const TRect& ARect) = 0;
  // Whether the edition may start or be accepted.
  virtual bool AutoriserEdition(TListeSelec* AListe, TypeModeEditionSelec AModeEdit, int32_t AColonne, int32_t& ARow,
                                T& ALigne) = 0;
};

// The lines a custom input gives for the creation row's cell.
template <class T> using TMethodeSaisieCustom = std::function<std::vector<T>(TListeSelec* AListe, const TRect& ARect)>;

template <class T> class TEditeurSelecXi {
public:
  TEditeurSelecXi(IEditableSelecXi<T>* AEditable, TMethodeSaisieCustom<T> ASaisieCustom)
      : FEditable(AEditable), FSaisieCustom(std::move(ASaisieCustom)) {}
  TEditeurSelecXi(const TEditeurSelecXi&) = delete;
  TEditeurSelecXi& operator=(const TEditeurSelecXi&) = delete;

  // The article edited, 0 when none.
  uint32_t OnEdit(TListeSelec* ASender, TypeModeEditionSelec AModeEdit, int32_t ACol, int32_t& ARow, T& AContenu);
  uint32_t OnNouveau(TListeSelec* ASender, TypeEtatValidation AEtat);
  uint32_t OnMultiEdit(TListeSelec* ASender, TypeEtatValidation AEtat, int32_t ARow);
  // False: the content gives the stored text.
  bool GetTexteStd(TListeSelec* ASender, int32_t ACol, int32_t ARow, String& ATexte);
  bool EstEditable(TListeSelec* ASender, int32_t ACol, int32_t ARow);
  // False: the content draws the cell.
  bool DessinerCellule(TListeSelec* ASender, int32_t ACol, int32_t ARow, const TypeOptionsAffichageCellule& AOptions,
                       TCanvas* ACanvas, const TRect& ARect);

  bool AvecSaisieCustom() const { return bool(FSaisieCustom); }
  uint32_t NumeroArticleEnEdition() const { return FNumeroArticleEnEdition; }
  const T& ContenuEdition() const { return FContenuEdition; }
  // The line being typed, for the content's input hooks.
  T& ContenuEdition() { return FContenuEdition; }

private:
  bool EstEnEdition(uint32_t ANumero) const { return ANumero != 0 && ANumero == FNumeroArticleEnEdition; }
  // Back to idle on every way out of a storing step.
  struct TFinEdition {
    uint32_t& FNumero;
    ~TFinEdition() { FNumero = 0; }
  };

  T FContenuEdition{};
  uint32_t FNumeroArticleEnEdition = 0;
  IEditableSelecXi<T>* FEditable;  // the content, which owns the editor
  TMethodeSaisieCustom<T> FSaisieCustom;
};

template <class T>
uint32_t TEditeurSelecXi<T>::OnEdit(TListeSelec* ASender, TypeModeEditionSelec AModeEdit, int32_t ACol, int32_t& ARow,
                                    T& AContenu) {
  if (AModeEdit == TypeModeEditionSelec::cEditSelecCellule) {
    uint32_t numero = 0;
    if (!FEditable->GetNumeroDElement(ARow, numero) || numero == 0) return 0;
    if (!FEditable->GetXi()->Lire(numero, &AContenu)) return 0;
    if (!FEditable->AutoriserEdition(ASender, AModeEdit, ACol, ARow, AContenu)) return 0;
    FEditable->ApresEditionCellule(numero, AContenu, ACol);
    return numero;
  }
  if (AModeEdit == TypeModeEditionSelec::cEditSelecNouveau && FSaisieCustom) {
    const TRect rect = ASender->RectCelluleElement(ARow, ACol);
    const std::vector<T> lignes = FSaisieCustom(ASender, rect);
    for (const T& ligne : lignes) {
      uint32_t numero = 0;
      FEditable->AjouterLigneTable(ligne, numero);
    }
    ASender->Actualiser(true);
    return 0;
  }
  if (!FEditable->AutoriserEdition(ASender, AModeEdit, ACol, ARow, FContenuEdition)) return 0;
  AContenu = FContenuEdition;
  return FNumeroArticleEnEdition;
}

template <class T> uint32_t TEditeurSelecXi<T>::OnNouveau(TListeSelec* ASender, TypeEtatValidation AEtat) {
  (void)ASender;
  switch (AEtat) {
  case TypeEtatValidation::cValidationDebut:
    FNumeroArticleEnEdition = cNumeroNouvelleLigne;
    FEditable->GetXi()->InitialiserDonnees(&FContenuEdition);
    FEditable->InitialiserLigneNouvelle(FContenuEdition);
    return 0;
  case TypeEtatValidation::cValidationAbort:
    FNumeroArticleEnEdition = 0;
    return 0;
  case TypeEtatValidation::cValidationOk: {
    TFinEdition fin{FNumeroArticleEnEdition};
    uint32_t numero = 0;
    FEditable->AjouterLigneTable(FContenuEdition, numero);
    return numero;
  }
  default:
    return 0;
  }
}

template <class T>
uint32_t TEditeurSelecXi<T>::OnMultiEdit(TListeSelec* ASender, TypeEtatValidation AEtat, int32_t ARow) {
  (void)ASender;
  switch (AEtat) {
  case TypeEtatValidation::cValidationDebut: {
    uint32_t numero = 0;
    if (!FEditable->GetNumeroDElement(ARow, numero) || numero == 0) {
      FNumeroArticleEnEdition = 0;
      return 0;
    }
    FNumeroArticleEnEdition = numero;
    return FEditable->GetXi()->Lire(numero, &FContenuEdition) ? numero : 0;
  }
  case TypeEtatValidation::cValidationAbort:
    FNumeroArticleEnEdition = 0;
    return 0;
  case TypeEtatValidation::cValidationOk: {
    TFinEdition fin{FNumeroArticleEnEdition};
    const uint32_t numero = FNumeroArticleEnEdition;
    // Nothing was started: there is no article to write.
    if (numero == 0 || numero == cNumeroNouvelleLigne) return 0;
    FEditable->ModifierLigneTable(FContenuEdition, numero);
    return numero;
  }
  default:
    return 0;
  }
}

template <class T> bool TEditeurSelecXi<T>::GetTexteStd(TListeSelec* ASender, int32_t ACol, int32_t ARow, String& ATexte) {
  ATexte.clear();
  if (ASender->EstLigneCreation(ARow)) {
    if (FNumeroArticleEnEdition == cNumeroNouvelleLigne) FEditable->GetTexteCelluleEdition(ATexte, 0, FContenuEdition, ACol);
    return true;
  }
  uint32_t numero = 0;
  if (!FEditable->GetNumeroDElement(ARow, numero) || !EstEnEdition(numero)) return false;
  FEditable->GetTexteCelluleEdition(ATexte, numero, FContenuEdition, ACol);
  return true;
}

template <class T> bool TEditeurSelecXi<T>::EstEditable(TListeSelec* ASender, int32_t ACol, int32_t ARow) {
  (void)ACol;
  if (ASender->EstLigneCreation(ARow)) return true;
  uint32_t numero = 0;
  return FEditable->GetNumeroDElement(ARow, numero) && numero != 0;
}

template <class T>
bool TEditeurSelecXi<T>::DessinerCellule(TListeSelec* ASender, int32_t ACol, int32_t ARow,
                                         const TypeOptionsAffichageCellule& AOptions, TCanvas* ACanvas,
                                         const TRect& ARect) {
  if (ASender->EstLigneCreation(ARow)) {
    if (FNumeroArticleEnEdition == cNumeroNouvelleLigne)
      FEditable->DessinerLigne(ASender, 0, FContenuEdition, ACol, ARow, AOptions, ACanvas, ARect);
    return true;
  }
  uint32_t numero = 0;
  if (!FEditable->GetNumeroDElement(ARow, numero) || !EstEnEdition(numero)) return false;
  FEditable->DessinerLigne(ASender, numero, FContenuEdition, ACol, ARow, AOptions, ACanvas, ARect);
  return true;
}

} // namespace Quorlin
