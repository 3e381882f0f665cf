// The record-table picker whose lines are edited in place: a cell of an
// article, a whole article column after column, or a new article typed in
// the creation row.  The typed editor holds the record under edition; the
// subclass gives the input of a field (Saisir), the text of a field of a
// record (GetTexteChamp) and the storing steps (Creer, Modifier,
// ModifierLigne), which usually call a service rather than the table.
// Special lines are never edited.  A created article joins the selection
// the list had.
#pragma once

#include "database/tables/CustomXi.h"
#include "ui/listframework/QLEditeurSelecXi.h"
#include "ui/listframework/QLSelecXi.h"
#include "ui/listvalues/I_InterfaceurListe.h"

#include <memory>

namespace Quorlin {

template <class T> class TContenuSelecXiEditable : public TContenuSelecXi, public IEditableSelecXi<T> {
public:
  TContenuSelecXiEditable(TIndexComparaison_* AIndex, const std::vector<uint32_t>& ASelection)
      : TContenuSelecXi(AIndex, ASelection), FEditeur(std::make_unique<TEditeurSelecXi<T>>(this, nullptr)) {}
  ~TContenuSelecXiEditable() override { FEditeur.reset(); }

  TEditeurSelecXi<T>* Editeur() const { return FEditeur.get(); }
  using TContenuSelecXi::GetNumeroDElement;

  // --- the list's hooks ---
  bool Editer(TListeSelec* AListe, TypeModeEditionSelec AMode, int32_t ACol, int32_t& AElement) override {
    T contenu{};
    return FEditeur->OnEdit(AListe, AMode, ACol, AElement, contenu) != 0;
  }
  bool EditerElement(TListeSelec* AListe, int32_t AEtape, int32_t& AElement) override {
    const TypeEtatValidation etat = AEtape == 0   ? TypeEtatValidation::cValidationDebut
                                    : AEtape == 3 ? TypeEtatValidation::cValidationOk
                                                  : TypeEtatValidation::cValidationAbort;
    return FEditeur->OnMultiEdit(AListe, etat, AElement) != 0;
  }
  void SurEtatValidation(TListeSelec* AListe, TypeEtatValidation AEtat) override {
    const uint32_t n = FEditeur->OnNouveau(AListe, AEtat);
    if (n == 0 || !AListe || !FXi->ArticleExiste(n)) return;
    TypeEnsemble<uint32_t> articles;
    TypeEnsemble<int32_t> lignes;
    Repartir(AListe->GetElementsSelectionnes(), articles, lignes);
    articles.Ajouter(n);
    SetSelection(AListe, articles.VersTableau(), lignes.VersTableau());
  }
  String GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t AElement) override {
    String texte;
    if (AListe && FEditeur->GetTexteStd(AListe, ACol, AElement, texte)) return texte;
    return TContenuSelecXi::GetTexteCellule(AListe, ACol, AElement);
  }
  bool EstCelluleEnLectureSeule(TListeSelec* AListe, int32_t ACol, int32_t AElement) override {
    return !(AListe && FEditeur->EstEditable(AListe, ACol, AElement));
  }

protected:
  // The text of a field of a record; empty for another column.
  virtual String GetTexteChamp(uint32_t ANumero, const T& AArticle, int32_t ACol) = 0;
  // The input of one field into AContenu; False stops the edition.
  virtual bool Saisir(TListeSelec* AListe, TypeModeEditionSelec AModeEdit, int32_t ACol, int32_t ARow,
                      T& AContenu) = 0;
  virtual void Creer(const T& AContenu, uint32_t& ANumero) = 0;
  virtual void Modifier(uint32_t ANumero, const T& AContenu, int32_t ACol) = 0;
  virtual void ModifierLigne(const T& AContenu, uint32_t ANumero, int32_t ARow) = 0;
  virtual void InitialiserNouveau(T& AContenu) { (void)AContenu; }

  String GetTexteArticle(uint32_t ANumero, int32_t ACol) override {
    T article{};
    if (!FXi->Lire(ANumero, &article)) return {};
    return GetTexteChamp(ANumero, article, ACol);
  }

  // --- what the editor asks ---
  TCustomXi* GetXi() override { return FXi; }
  bool GetNumeroDElement(int32_t AElement, uint32_t& ANumero) override {
    ANumero = EstArticle(AElement) ? TContenuSelecXi::GetNumeroDElement(AElement) : 0;
    return ANumero != 0;
  }
  void InitialiserLigneNouvelle(T& ALigne) override { InitialiserNouveau(ALigne); }
  void AjouterLigneTable(const T& ALigne, uint32_t& ANumero) override { Creer(ALigne, ANumero); }
  void ModifierLigneTable(const T& ALigne, uint32_t ANumero) override { ModifierLigne(ALigne, ANumero, -1); }
  void ApresEditionCellule(uint32_t ANumero, const T& ALigne, int32_t AColonne) override {
    Modifier(ANumero, ALigne, AColonne);
  }
  void GetTexteCelluleEdition(String& ATexte, uint32_t ANumero, const T& ALigne, int32_t AColonne) override {
    ATexte = GetTexteChamp(ANumero, ALigne, AColonne);
  }
  // The cells under edition show their text as any other.
  void DessinerLigne(TListeSelec*, uint32_t, const T&, int32_t, int32_t, const TypeOptionsAffichageCellule&, TCanvas*,
                     const TRect&) override {}
  bool AutoriserEdition(TListeSelec* AListe, TypeModeEditionSelec AModeEdit, int32_t AColonne, int32_t& ARow,
                        T& ALigne) override {
    return Saisir(AListe, AModeEdit, AColonne, ARow, ALigne);
  }

private:
  std::unique_ptr<TEditeurSelecXi<T>> FEditeur;
};

} // namespace Quorlin
