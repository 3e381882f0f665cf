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

#include "foundation/GenericsEnsemble.h"

#include <functional>
#include <span>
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
  // Whether the line takes part in the list at all (the record table's
  // screen filter); every line by default.
  virtual bool EstVisibleContenu(const void* AArticle) { (void)AArticle; return true; }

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
  bool PasseFiltre(const void* AContenu) override { return !FTableAff || FTableAff->EstVisibleContenu(AContenu); }
  // Emptied since the flag was last cleared: article numbers were rebuilt.
  void Vider() override;
  bool FRechargee = false;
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
public:
  using TComparateurContenus = std::function<int32_t(const T& A, const T& B)>;

  // The table's empty record.
  virtual void InitialiserContenu(T& AContenu) { this->InitialiserDonnees(&AContenu); }
  // Sort ranks written into the named field in the order of AComparateur
  // (following the parent link named ANomChampParent).
  virtual TRef<IChampTri> CreerChampTri(const String& ANomChamp, TComparateurContenus AComparateur) {
    return CreerChampTriAvecParente(ANomChamp, String(), std::move(AComparateur));
  }
  virtual TRef<IChampTri> CreerChampTriAvecParente(const String& ANomChamp, const String& ANomChampParent,
                                                   TComparateurContenus AComparateur) {
    return CreerChampTriParNoms(this, ANomChamp, ANomChampParent,
                                [c = std::move(AComparateur)](const void* a, const void* b) {
                                  return c(*static_cast<const T*>(a), *static_cast<const T*>(b));
                                });
  }
};

// The typed display object.  It owns its record table, made and bound by
// the constructor, and keeps what a typed selection content needs of it: the
// display index (row r is its article at rank r + 1), an index on the sort
// value, an index on the reference fields, the selection filter, the sort
// columns, the articles edited since the last fill and the edition flag.
//
// Rows are display ranks from 0 (-1: not shown); articles are numbers from 1
// (0: none).  Sort values are computed lazily, column by column, when a line
// is read for given columns (CalculerValeurTri), and written back.
template <class T> class TTableAff : public TTableAff_ {
  QL_CLASSE(TTableAff, TTableAff_)
public:
  using TypeLigne = T;
  using TypeFiltre = std::function<bool(const T& ALigne)>;

  // AChampsRef: the fields that identify a line; the reference is read and
  // written only when there is exactly one (a subclass overrides SetRef and
  // GetRef otherwise).  AFiltre tells the selectable lines (none without it).
  TTableAff(const String& AChampValeurTri, const String& AChampVisible, const String& AChampParent,
            const String& AChampDeployable, const String& AChampDeploye, const std::vector<String>& AChampsRef,
            TypeFiltre AFiltre = nullptr);
  ~TTableAff() override { delete FTable; }

  TXiTableAffListeSelec<T>& Table() const { return *FTable; }
  TXiTableAffListeSelec<T>* GetXi() const { return FTable; }

  // --- what the record table asks ------------------------------------------------------------
  bool EstVisible(uint32_t ANumero) override {
    return FTable->AvecFiltreVisibilite() ? FTable->EstVisibleStandard(ANumero) : true;
  }
  // Sort column after sort column, each in its level's direction, then
  // the table's own order (column -1, in no direction).
  int32_t Comparer(const void* A, const void* B) override;
  bool SuitSonParent(const void*) override { return true; }
  bool EstDeployable(uint32_t ANumero, const void* AArticle) override {
    return EstDeployableLigne(ANumero, *static_cast<const T*>(AArticle));
  }
  void ApresDeploiement(uint32_t ANumero, const void* AArticle, bool AValeur) override {
    SurDeploiementArticle(ANumero, *static_cast<const T*>(AArticle), AValeur);
  }
  bool GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfoCumul) override;
  void CalculerInfoCumul(TypeInfoCumul& AInfoCumul, uint32_t ANumero, const void* AArticle) override;
  bool EstSelectionnable(const void* AArticle) override { return EstFiltree(*static_cast<const T*>(AArticle)); }
  std::vector<uint32_t> ChercherParIndexRef(const void* AArticle) override {
    return GetArticlesDeRef(*static_cast<const T*>(AArticle));
  }
  bool EstVisibleContenu(const void* AArticle) override { return EstVisibleLigne(*static_cast<const T*>(AArticle)); }

  // --- hooks of the screens ----------------------------------------------------------------------
  // True when a filter is set and accepts the line.
  virtual bool EstFiltree(const T& ALigne) { return FFiltre && FFiltre(ALigne); }
  // The articles whose reference fields equal those of ALigne.
  virtual std::vector<uint32_t> GetArticlesDeRef(const T& ALigne) {
    return FIndexRef ? FIndexRef->ChercherNumeros(&ALigne, 0) : std::vector<uint32_t>();
  }
  using TTableAff_::GetRef;
  using TTableAff_::SetRef;
  virtual void SetRef(T& ALigne, uint32_t ARef) { TTableAff_::SetRef(&ALigne, ARef); }
  virtual uint32_t GetRef(const T& ALigne) { return TTableAff_::GetRef(&ALigne); }
  // Whether the line takes part in the list (counted, shown).
  virtual bool EstVisibleLigne(const T& ALigne) { (void)ALigne; return true; }
  // -1: the final order between lines every sort column finds equal.
  virtual int32_t ComparerColonne(const T&, const T&, int32_t) { return 0; }
  virtual void GetTexteCellule(String& ATexte, uint32_t ANumero, const T& ALigne, int32_t AColonne) {
    (void)ANumero, (void)ALigne, (void)AColonne;
    ATexte.clear();
  }
  // Updates the line's sort value for the column; True when it changed.
  virtual bool CalculerValeurTri(T& ALigne, int32_t AColonne) { (void)ALigne, (void)AColonne; return false; }
  // How a line is shown as a total row: by default a deployable line is
  // one of level 1 among 2 that carries its children's check.
  virtual void RemplirOptionsCumul(uint32_t ANumero, const T& ALigne, TypeOptionsAffichageCumul& AOptions) {
    if (EstDeployableLigne(ANumero, ALigne)) AOptions.InitCumulLigne(EstDeploye(&ALigne), false, 1, 2);
  }
  virtual bool EstDeployableLigne(uint32_t ANumero, const T& ALigne) {
    return FTable->EstDeployableStandard(ANumero, &ALigne);
  }
  virtual void SurDeploiementArticle(uint32_t ANumero, const T& ALigne, bool ADeploye) {
    (void)ANumero, (void)ALigne, (void)ADeploye;
  }
  // The total-row information of a given line, without reading the table.
  bool RemplirInfoCumulDeLigne(TypeInfoCumul& AInfoCumul, uint32_t ANumero, const T& ALigne) {
    AInfoCumul = TypeInfoCumul{};
    return RemplirSiCumul(AInfoCumul, ANumero, ALigne);
  }
  TypeOptionsAffichageCumul OptionsCumul(uint32_t ANumero, const T& ALigne) {
    TypeOptionsAffichageCumul options;
    options.Initialiser();
    RemplirOptionsCumul(ANumero, ALigne, options);
    return options;
  }

  // --- rows and articles -------------------------------------------------------------------------
  uint32_t GetArticleDeRang(int32_t ARang) { return ARang < 0 ? 0 : FTable->NumeroDeLigne(ARang + 1); }
  int32_t GetRangDArticle(uint32_t ANumero) { return FTable->LigneDeNumero(ANumero) - 1; }
  int32_t NombreRangs() { return FTable->NbLignes(); }
  // The ranks of the articles shown, in the given order.
  std::vector<int32_t> GetRangsDArticles(std::span<const uint32_t> ANumeros);
  // The articles of the given ranks.
  TypeEnsemble<uint32_t> GetRangsDeNumeros(std::span<const int32_t> ARangs);
  // The line at a rank with the sort values of AColonnes refreshed; the
  // empty line past the last rank (LireLigneDeRang then answers False).
  void GetLigneDeRang(T& ALigne, int32_t ARang, std::span<const int32_t> AColonnes) {
    LireLigneDeRang(ALigne, ARang, AColonnes);
  }
  bool LireLigneDeRang(T& ALigne, int32_t ARang, std::span<const int32_t> AColonnes);
  // Reads an article (the empty line when it does not exist) with the sort
  // values of AColonnes refreshed and written back.
  void LireEtCalculerTri(T& ALigne, uint32_t ANumero, std::span<const int32_t> AColonnes);
  bool CalculerValeursTri(int32_t ACol1, int32_t ACol2, T& ALigne);
  // The sort columns without their -1 entries; every article's sort values
  // recomputed; with AActualiser the sort index rebuilt.
  void DefinirColonnesTri(std::span<const int32_t> AColonnes, bool AActualiser);
  // Visible rows then sort index, unless an edition runs.
  void ActualiserAffichage() {
    ActualiserFiltre();
    ActualiserTri();
  }
  void ActualiserFiltre() {
    if (!FEnEdition && FTable->AvecFiltreVisibilite()) FTable->ActualiserFiltreVisibilite();
  }
  void ActualiserTri() {
    if (!FEnEdition && FTable->AvecIndexTri()) FTable->ActualiserIndexTri();
  }
  // The articles the filter rejects (none without a filter).
  TypeEnsemble<uint32_t> GetArticlesFiltres();
  // For each existing article, all those sharing its reference fields.
  std::vector<uint32_t> GetArticlesMemeRef(std::span<const uint32_t> ANumeros);
  bool EstDeployeArticle(uint32_t ANumero) {
    const T* ligne = FTable->DonneesSiExiste(ANumero);
    return ligne && EstDeploye(ligne);
  }
  TIndexComparaison_* GetIndexParPere() { return FTable->GetIndexParPere(); }
  TIndexComparaison_* GetIndexAffichage() { return FTable->GetIndexTri(); }
  TIndexComparaison_* GetIndexValeurTri() const { return FIndexValeurTri; }
  bool AvecFiltre() const { return bool(FFiltre); }
  // Whether the record table was emptied since the flag was last cleared.
  bool GetRechargee() const { return FTable->FRechargee; }
  void SetRechargee(bool AValeur) { FTable->FRechargee = AValeur; }

  // Columns in sort order.
  std::vector<int32_t> FColonnesTri;
  // Created or modified by in-place edition since the last fill.
  TypeEnsemble<uint32_t> FEdites;
  // Handed out for ranks that show no article.
  T FLigneVide{};
  // While set, rows do not move under the editor.
  bool FEnEdition = false;

protected:
  // True, with the information filled, when the line is a total row.
  bool RemplirSiCumul(TypeInfoCumul& AInfoCumul, uint32_t ANumero, const T& ALigne);

  TXiTableAffListeSelec<T>* FTable;
  TIndexComparaison_* FIndexRef = nullptr;  // the table's
  TIndexComparaison_* FIndexValeurTri = nullptr;  // the table's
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
  FIndexValeurTri = TIndexComparaison_::CreerDepuisNoms(FTable, {AChampValeurTri}, false);
  FTable->FRechargee = false;
  FTable->InitialiserContenu(FLigneVide);
}

template <class T> int32_t TTableAff<T>::Comparer(const void* A, const void* B) {
  const T& a = *static_cast<const T*>(A);
  const T& b = *static_cast<const T*>(B);
  for (size_t i = 0; i < FColonnesTri.size(); ++i)
    if (const int32_t r = ComparerColonne(a, b, FColonnesTri[i]))
      return FTable->GetSensTri(static_cast<int32_t>(i + 1)) * r;
  return ComparerColonne(a, b, -1);
}

template <class T> std::vector<int32_t> TTableAff<T>::GetRangsDArticles(std::span<const uint32_t> ANumeros) {
  std::vector<int32_t> rangs;
  rangs.reserve(ANumeros.size());
  for (const uint32_t n : ANumeros)
    if (const int32_t r = GetRangDArticle(n); r >= 0) rangs.push_back(r);
  return rangs;
}

template <class T> TypeEnsemble<uint32_t> TTableAff<T>::GetRangsDeNumeros(std::span<const int32_t> ARangs) {
  TypeEnsemble<uint32_t> articles;
  for (const int32_t r : ARangs)
    if (const uint32_t n = GetArticleDeRang(r)) articles.Ajouter(n);
  return articles;
}

template <class T>
bool TTableAff<T>::LireLigneDeRang(T& ALigne, int32_t ARang, std::span<const int32_t> AColonnes) {
  const uint32_t n = GetArticleDeRang(ARang);
  if (n == 0) {
    ALigne = FLigneVide;
    return false;
  }
  LireEtCalculerTri(ALigne, n, AColonnes);
  return true;
}

template <class T>
void TTableAff<T>::LireEtCalculerTri(T& ALigne, uint32_t ANumero, std::span<const int32_t> AColonnes) {
  if (!FTable->Lire(ANumero, ALigne)) return;
  bool modifie = false;
  for (const int32_t c : AColonnes)
    if (CalculerValeurTri(ALigne, c)) modifie = true;
  if (modifie) FTable->Modifier(ANumero, ALigne);
}

template <class T> bool TTableAff<T>::CalculerValeursTri(int32_t ACol1, int32_t ACol2, T& ALigne) {
  bool modifie = false;
  if (ACol1 != -1 && CalculerValeurTri(ALigne, ACol1)) modifie = true;
  if (ACol2 != -1 && CalculerValeurTri(ALigne, ACol2)) modifie = true;
  return modifie;
}

template <class T> void TTableAff<T>::DefinirColonnesTri(std::span<const int32_t> AColonnes, bool AActualiser) {
  FColonnesTri.clear();
  for (const int32_t c : AColonnes)
    if (c != -1) FColonnesTri.push_back(c);
  if (!FColonnesTri.empty()) {
    T ligne;
    for (const uint32_t n : FTable->GetNumeros()) LireEtCalculerTri(ligne, n, FColonnesTri);
  }
  if (AActualiser && FTable->AvecIndexTri()) FTable->ActualiserIndexTri();
}

template <class T> TypeEnsemble<uint32_t> TTableAff<T>::GetArticlesFiltres() {
  TypeEnsemble<uint32_t> rejetes;
  if (!FFiltre) return rejetes;
  for (const uint32_t n : FTable->GetNumeros())
    if (!FFiltre(FTable->Donnees(n))) rejetes.Ajouter(n);
  return rejetes;
}

template <class T> std::vector<uint32_t> TTableAff<T>::GetArticlesMemeRef(std::span<const uint32_t> ANumeros) {
  TypeEnsemble<uint32_t> articles;
  for (const uint32_t n : ANumeros)
    if (const T* ligne = FTable->DonneesSiExiste(n)) {
      const std::vector<uint32_t> memes = GetArticlesDeRef(*ligne);
      articles.AjouterTableau(std::span<const uint32_t>(memes));
    }
  return articles.VersTableau();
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
