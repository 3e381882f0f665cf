// The display tables of the selection lists: a display object (TTableAff_)
// decides which rows of its record table are visible, which can be
// deployed and how total rows look, and the record table
// (TXiTableAffListeSelec_) routes its own questions to it.  The typed
// TTableAff<T> owns a TXiTableAffListeSelec<T> over the line record T and
// answers by default as the record table would.
//
// TXiTableAffListeSelec_'s "Standard" operations are the record table's own
// answers: the display object's defaults call them, which ends the loop.
#pragma once

#include "database/tables/IndexComparaison.h"
#include "ui/list/Type_ListeSelec.h"
#include "ui/listframework/XiTableAffListe.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TXiTableAffListeSelec_;

class TTableAff_ : public TObjet {
  QL_CLASSE(TTableAff_, TObjet)
public:
  TInfoChamp* FChampDeploiement = nullptr;  // Boolean
  TInfoChamp* FChampRef = nullptr;
  TInfoChamp* FChampParent = nullptr;  // Cardinal
  TInfoChamp* FChampVisible = nullptr;  // Boolean
  TXiTableAffListeSelec_* FXi = nullptr;  // not owned here

  virtual bool EstVisible(uint32_t ANumero) = 0;
  virtual int32_t Comparer(const void* A, const void* B) = 0;
  // Whether the row is shown only under a deployed, shown parent.
  virtual bool SuitSonParent(const void* AArticle) = 0;
  virtual bool EstDeployable(uint32_t ANumero, const void* AArticle) = 0;
  // After the article was deployed or folded.
  virtual void ApresDeploiement(uint32_t ANumero, const void* AArticle, bool AValeur) = 0;
  // False, AInfoCumul empty, for an article that is no total row or does
  // not exist.
  virtual bool GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfoCumul) = 0;
  virtual void CalculerInfoCumul(TypeInfoCumul& AInfoCumul, uint32_t ANumero, const void* AArticle) = 0;
  virtual bool EstSelectionnable(const void* AArticle) = 0;
  // The articles whose reference equals the one AArticle holds.
  virtual std::vector<uint32_t> ChercherParIndexRef(const void* AArticle) = 0;
  // Every deployable article deployed, in a table that is not empty.
  virtual bool ToutEstDeploye();
  virtual bool ToutDeployer(bool AValeur);

  // A name resolves to nil when empty, unknown to the record, or of another
  // type than its role's; the reference is not read with ASansRef.
  void DeclarerChamps(const String& ANomDeploiement, const String& ANomRef, bool ASansRef, const String& ANomParent,
                      const String& ANomVisible, TXiTableAffListeSelec_* AXi);
  // A reference field of another type than Cardinal reads 0 and is not
  // written.
  void SetRef(void* AArticle, uint32_t ARef) const;
  uint32_t GetRef(const void* AArticle) const;
  uint32_t GetRefParent(const void* AArticle) const;
  bool EstDeploye(const void* AArticle) const;
  std::vector<uint32_t> GetListeFils(uint32_t ANumeroPere, bool AFilsDirects);
  uint32_t GetNumeroParent(uint32_t ANumeroArticle);
};

class TXiTableAffListeSelec_ : public TXiTableAffListe_ {
  QL_CLASSE(TXiTableAffListeSelec_, TXiTableAffListe_)
public:
  using TXiTableAffListe_::TXiTableAffListe_;
  using TXiTableAffListe_::RemplirInfoCumul;

  // From now on the display object answers; the table no longer takes a
  // row for deployable from its own total-row information.
  void AttacherTableAff(TTableAff_* ATableAff);

  bool EstVisible(uint32_t ANumero, const void* AContenu) override;
  bool SuitSonParent(const void* AContenu) override;
  bool PasseFiltre(const void*) override { return true; }
  int32_t ComparerArticles(const void* AContenu1, const void* AContenu2) override;
  bool EstDeployable(uint32_t ANumero, const void* AContenu) override;
  void DeploiementModifie(uint32_t ANumero, const void* AContenu, bool ADeploye) override;
  // The table's own answer when it has a total-row field.
  bool GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfo) override;
  void RemplirInfoCumul(TypeInfoCumul& AInfo, uint32_t ANumero, const void* AContenu) override;
  // ANumeros is emptied: the display object deploys.
  bool DeployerTout(bool ADeployer, int32_t& AOption, std::vector<uint32_t>& ANumeros) override;
  bool ToutEstDeploye() override;

  bool EstVisibleStandard(uint32_t ANumero) { return TXiTableAffListe_::EstVisible(ANumero, nullptr); }
  bool EstDeployableStandard(uint32_t ANumero, const void* AContenu) {
    return TXiTableAffListe_::EstDeployable(ANumero, AContenu);
  }
  bool ToutDeployerStandard(bool AValeur);
  bool ToutEstDeployeStandard() { return TXiTableAffListe_::ToutEstDeploye(); }

  // The total-row information of a row from its display options: folded
  // and not deployable without children.
  void RemplirInfoCumul(TypeInfoCumul& AInfo, uint32_t ANumero, const void* AArticle,
                        const TypeOptionsAffichageCumul& AOptions);

  TTableAff_* FTableAff = nullptr;  // not owned
};

template <class T> class TXiTableAffListeSelec : public TXi<T, TXiTableAffListeSelec_> {
  using TParente = TXi<T, TXiTableAffListeSelec_>;
  QL_CLASSE(TXiTableAffListeSelec, TParente)
};

// The typed display object.  It owns its record table, made and bound by
// the constructor.
template <class T> class TTableAff : public TTableAff_ {
  QL_CLASSE(TTableAff, TTableAff_)
public:
  using TypeFiltre = std::function<bool(const T& ALigne)>;

  // AChampsRef: the fields that identify a line; the reference is read and
  // written only when there is exactly one.  AFiltre tells the selectable
  // lines (none without it).
  TTableAff(const String& AChampValeurTri, const String& AChampVisible, const String& AChampParent,
            const String& AChampDeployable, const String& AChampDeploye, const std::vector<String>& AChampsRef,
            TypeFiltre AFiltre = nullptr);
  ~TTableAff() override { delete FTable; }

  TXiTableAffListeSelec<T>& Table() const { return *FTable; }

  bool EstVisible(uint32_t ANumero) override {
    return FTable->AvecFiltreVisibilite() ? FTable->EstVisibleStandard(ANumero) : true;
  }
  // Sort column after sort column, each in its level's direction, then
  // the table's own order.
  int32_t Comparer(const void* A, const void* B) override;
  bool SuitSonParent(const void*) override { return true; }
  bool EstDeployable(uint32_t ANumero, const void* AArticle) override {
    return FTable->EstDeployableStandard(ANumero, AArticle);
  }
  void ApresDeploiement(uint32_t, const void*, bool) override {}
  bool GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfoCumul) override;
  void CalculerInfoCumul(TypeInfoCumul& AInfoCumul, uint32_t ANumero, const void* AArticle) override;
  bool EstSelectionnable(const void* AArticle) override {
    return FFiltre && FFiltre(*static_cast<const T*>(AArticle));
  }
  std::vector<uint32_t> ChercherParIndexRef(const void* AArticle) override {
    return FIndexRef ? FIndexRef->ChercherNumeros(AArticle, 0) : std::vector<uint32_t>();
  }

  // How a line is shown as a total row: by default a deployable line is
  // one of level 1 among 2 that carries its children's check.
  virtual void RemplirOptionsCumul(uint32_t ANumero, const T& ALigne, TypeOptionsAffichageCumul& AOptions) {
    if (FTable->EstDeployable(ANumero, &ALigne)) AOptions.InitCumulLigne(EstDeploye(&ALigne), false, 1, 2);
  }
  // -1: the final order between lines every sort column finds equal.
  virtual int32_t ComparerColonne(const T&, const T&, int32_t) { return 0; }

  // Columns in sort order.
  std::vector<int32_t> FColonnesTri;

protected:
  // True, with the information filled, when the line is a total row.
  bool RemplirSiCumul(TypeInfoCumul& AInfoCumul, uint32_t ANumero, const T& ALigne);

  TXiTableAffListeSelec<T>* FTable;
  TIndexComparaison_* FIndexRef = nullptr;  // the table's
  TypeFiltre FFiltre;
};

template <class T>
TTableAff<T>::TTableAff(const String& AChampValeurTri, const String& AChampVisible, const String& AChampParent,
                        const String& AChampDeployable, const String& AChampDeploye,
                        const std::vector<String>& AChampsRef, TypeFiltre AFiltre)
    : FTable(Nouveau<TXiTableAffListeSelec<T>>()), FFiltre(std::move(AFiltre)) {
  FTable->AttacherTableAff(this);
  if (!AChampsRef.empty()) FIndexRef = TIndexComparaison_::CreerDepuisNoms(FTable, AChampsRef, false);
  DeclarerChamps(AChampDeploye, AChampsRef.size() == 1 ? AChampsRef.front() : String(), AChampsRef.size() != 1,
                 AChampParent, AChampVisible, FTable);
  FTable->DeclarerChamps(AChampParent, String(), AChampDeployable, AChampDeploye, AChampValeurTri, AChampVisible);
}

template <class T> int32_t TTableAff<T>::Comparer(const void* A, const void* B) {
  const T& a = *static_cast<const T*>(A);
  const T& b = *static_cast<const T*>(B);
  for (size_t i = 0; i < FColonnesTri.size(); ++i)
    if (const int32_t r = ComparerColonne(a, b, FColonnesTri[i]))
      return FTable->GetSensTri(static_cast<int32_t>(i + 1)) * r;
  return ComparerColonne(a, b, -1);
}

template <class T> bool TTableAff<T>::GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfoCumul) {
  AInfoCumul = TypeInfoCumul{};
  const T* ligne = FTable->DonneesSiExiste(ANumero);
  return ligne && RemplirSiCumul(AInfoCumul, ANumero, *ligne);
}

template <class T>
void TTableAff<T>::CalculerInfoCumul(TypeInfoCumul& AInfoCumul, uint32_t ANumero, const void* AArticle) {
  AInfoCumul = TypeInfoCumul{};
  RemplirSiCumul(AInfoCumul, ANumero, *static_cast<const T*>(AArticle));
}

template <class T> bool TTableAff<T>::RemplirSiCumul(TypeInfoCumul& AInfoCumul, uint32_t ANumero, const T& ALigne) {
  TypeOptionsAffichageCumul options;
  options.Initialiser();
  RemplirOptionsCumul(ANumero, ALigne, options);
  if (options.FEstUnCumul) FTable->RemplirInfoCumul(AInfoCumul, ANumero, &ALigne, options);
  return options.FEstUnCumul;
}

} // namespace Quorlin
