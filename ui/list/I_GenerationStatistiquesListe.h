// What ties a skinned list, its statistics engine and the statistics
// windows together.  The list's side of the engine (TGenStatsObjectListe)
// derives from TGenStatsObject and answers its questions about the list;
// the engine itself (the generation and the five functions) is installed by
// the charts library, which stands above the lists, through
// MoteurStatistiquesListe; the windows read the results through
// IDataAccess and are driven by the list through IFicheStats.
#pragma once

#include "foundation/GenericsEnsemble.h"
#include "foundation/GenericsListe.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/listvalues/TypesListeQuorlin.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Quorlin {

class TAbstractInfoColonneBase;
class TComponent;
class TControl;
class TCustomForm;

QL_RESSOURCE(I_GenerationStatistiquesListe, RS_CleAbsenteDictionnaire, u"Clé absente du dictionnaire : ")

// ---------------------------------------------------------------------------
// Values of the engine

inline constexpr size_t NombreTypesDrawCell = QlNombreValeurs(TypeDrawCell{});

QL_ENUMERATION(TFuncType, ftMin, ftMax, ftSum, ftAvg, ftCnt)
// The five results of one kind, each a cell ready to be drawn in a list.
using TFuncResult = std::array<TypeInfosCell, 5>;

// One statistics line: a numeric cell of the study.
struct TLigneData {
  int32_t FChampTri = 0;
  int32_t FColonne = 0;  // FCellPos.X of the source cell
  int32_t FLevel = 0;
  TypeDrawCell FType = TypeDrawCell::dwDefault;
  TypeInfosCell FValue;  // a copy of the source cell after ConvertToStat
};

// One group of values, for the pie charts.
struct TGroupedValues {
  String FCaption;  // the key of the group
  double FValue = 0;  // sum of the values or number of cells
  TColor FColor = 0;
  TypeDrawCell FType = TypeDrawCell::dwDefault;  // of the cell that started the group
};

// What the functions of a kind read of the lines, kept beside them, one
// array per field: a whole line holds its cell, and the scan of a range
// would wade through it; the scan by kind reads the kinds and the values
// alone.
struct TLignesDataCompactes {
  std::vector<TypeDrawCell> FTypes;
  std::vector<int32_t> FColonnes;
  std::vector<int32_t> FLevels;
  std::vector<double> FValeurs;  // GetStatDouble of the cell
  std::vector<int64_t> FCurrencies;  // ten-thousandths, for amounts
  size_t size() const { return FTypes.size(); }
};

// The statistics lines of one generation and their count per kind.  The
// lines stay in the order they were added; IndexTri orders them by kind,
// column and level.
class TXiStatsData {
public:
  std::array<int32_t, NombreTypesDrawCell> FNbLignesParType{};

  // The lines and the counters.
  void Vider();
  // The counters are the caller's.
  void Ajouter(const TLigneData& ALigne);
  int32_t NbLignes() const { return int32_t(FLignes.size()); }
  const TLigneData& Ligne(int32_t AIndex) const { return FLignes.at(size_t(AIndex)); }
  const std::vector<TLigneData>& Lignes() const { return FLignes; }
  // The same lines, in the same order, as the functions read them.
  const TLignesDataCompactes& LignesCompactes() const { return FCompactes; }
  int32_t NbParType(TypeDrawCell AType) const { return FNbLignesParType[size_t(AType)]; }
  // After the lines were added.
  void ActualiserIndexTri();
  // Indexes into Lignes: by the kind of the cell, its column, its level.
  const std::vector<int32_t>& IndexTri() const { return FIndexTri; }
  static int32_t ComparerLignes(const TLigneData& A, const TLigneData& B);

private:
  std::vector<TLigneData> FLignes;
  TLignesDataCompactes FCompactes;
  std::vector<int32_t> FIndexTri;
};

// A dictionary by text that enumerates its keys in the order they first
// came, so that what is built from it reads the same on every run.
template <class V> class TDictionnaireOrdonne {
public:
  // Adds the key, with a default value, the first time.
  V& operator[](const String& ACle) {
    auto [it, nouveau] = FValeurs.try_emplace(ACle);
    if (nouveau) FCles.push_back(ACle);
    return it->second;
  }
  V* Chercher(const String& ACle) {
    auto it = FValeurs.find(ACle);
    return it == FValeurs.end() ? nullptr : &it->second;
  }
  const V* Chercher(const String& ACle) const {
    auto it = FValeurs.find(ACle);
    return it == FValeurs.end() ? nullptr : &it->second;
  }
  bool Contient(const String& ACle) const { return FValeurs.count(ACle) != 0; }
  // Raises the list index error for a missing key.
  const V& Valeur(const String& ACle) const;
  const std::vector<String>& Cles() const { return FCles; }
  int32_t Count() const { return int32_t(FCles.size()); }
  void Vider() {
    FCles.clear();
    FValeurs.clear();
  }

private:
  std::vector<String> FCles;
  std::unordered_map<String, V> FValeurs;
};

template <class V> const V& TDictionnaireOrdonne<V>::Valeur(const String& ACle) const {
  auto it = FValeurs.find(ACle);
  if (it == FValeurs.end()) throw EListError(Res(RS_CleAbsenteDictionnaire) + ACle);
  return it->second;
}

// Group key to the indexes, into the studied cells, of the cells of that
// group.
using TIndexParValeur = TDictionnaireOrdonne<TypeEnsemble<int32_t>>;

// ---------------------------------------------------------------------------
// Interfaces

// What a statistics window asks of the list it studies, and how the list
// hands it the cells.
struct IDataSourceListe : IInterface {
  QL_INTERFACE(IDataSourceListe, IInterface, "{24D2F7A6-5561-45EC-B997-638061354ECD}")
  // False when AColonne is not one of the list's columns; else its
  // FStatInfosCell holds the descriptions of all its rows.
  virtual bool ChargerValeursColonne(TAbstractInfoColonneBase* AColonne) = 0;
  // The displayed columns in order, and the names of the columns of the
  // first and second sort cursors (empty when none).
  virtual void GetColonnes(std::vector<TAbstractInfoColonneBase*>& AColonnes, String& ANomTri1,
                           String& ANomTri2) = 0;
  // The spreadsheet name of a cell (column X, row Y): "B3".
  virtual String GetNomCellule(TPoint APos) = 0;
  virtual TAbstractInfoColonneBase* GetColonne(int32_t AIndex) = 0;
  // The captions of the nine total levels.
  virtual std::vector<String> GetNomsNiveaux() = 0;
  // Only the caption column highlighted, the value column brought forward.
  virtual void SurlignerColonnes(TAbstractInfoColonneBase* AColonne, TAbstractInfoColonneBase* AColonneLibelle) = 0;
  // Selects those cells (FCellPos) in the list, the first one scrolled into
  // view.
  virtual void SelectionnerCellules(const std::vector<TPoint>& ACellules) = 0;
  // ANiveau: -1 every level.  ACellules nil: only the level changes; empty:
  // the results are cleared.
  virtual void CalculerStatistiques(int32_t ANiveau, const std::vector<TypeInfosCell>* ACellules) = 0;
  // Drops the cells and their index sets.
  virtual void ViderStatistiques() = 0;
};

// The engine's results, read by the windows.  The objects are the engine's
// own: callers never free them.
struct IDataAccess : IInterface {
  QL_INTERFACE(IDataAccess, IInterface, "{3A2BB027-14CC-46B1-BC3B-3711F0AA1AEE}")
  // A copy.
  virtual TypeListe<String> GetTextes() = 0;
  virtual TXiStatsData* GetStatsData() = 0;
  virtual std::vector<TGroupedValues>* GetValeursGroupees() = 0;
  virtual std::vector<TypeInfosCell>* GetCellules() = 0;
  virtual TIndexParValeur* GetIndexParValeur() = 0;
  virtual void Notifier() = 0;
};

// Every statistics window, as the list drives it.
struct IFicheStats : IInterface {
  QL_INTERFACE(IFicheStats, IInterface, "{D9B48DDB-5A05-4AEC-B21E-E0C05AB43D6F}")
  // Rebuilt from the source's current cells.
  virtual void Actualiser() = 0;
  // Back to the state without a selection.
  virtual void Vider() = 0;
  // A selection is under way.
  virtual void Notifier() = 0;
  virtual bool AvecDonnees() = 0;
  // The window itself, to be embedded or shown by the caller.
  virtual TCustomForm* GetFiche() = 0;
};

struct IInstanciateurStatistiquesListe : IInterface {
  QL_INTERFACE(IInstanciateurStatistiquesListe, IInterface, "{372E50A6-B275-4D43-A2F3-AE7CBA8C337E}")
  // The statistics window of a list, owned by AControl's outermost form (the
  // main form when it has none).
  virtual TRef<IFicheStats> CreerFicheStats(TControl* AControl, const TRef<IDataSourceListe>& ASource) = 0;
};

// The process's statistics-window factory; empty until the console (or a
// test) sets it.
extern TRef<IInstanciateurStatistiquesListe> InstanciateurStatistiquesListe;

// The two chart views the statistics window hosts (pie charts; point and
// histogram charts), owned by AOwner; supplied by the charts library.  An
// unset one leaves its tab empty.
using TCreateurVueStats = TRef<IFicheStats> (*)(TComponent* AOwner, const TRef<IDataSourceListe>& ASource);
extern TCreateurVueStats CreateurVueCamembert;
extern TCreateurVueStats CreateurVuePointHisto;

// ---------------------------------------------------------------------------
// The engine

class TGenStatsObject;

// The computations of the engine, supplied by the charts library.
struct IMoteurStatistiquesListe : IInterface {
  QL_INTERFACE(IMoteurStatistiquesListe, IInterface, "{3B4746C6-60AA-41E4-AF77-5F71CB37AF3D}")
  // The statistics lines, the groups, their index sets and texts of
  // AStats's cells, at AStats's level.
  virtual void Generer(TGenStatsObject& AStats) = 0;
  // The five functions of a kind; AColonne <= 0 every column, ANiveau < 0
  // every level.  AResult starts as five zero numbers.
  virtual bool CalculerFonctionsStats(const TXiStatsData& AStats, TypeDrawCell AType, int32_t AColonne,
                                      int32_t ANiveau, TFuncResult& AResult) = 0;
};

// The installed engine; empty until the charts library (or a test) sets it.
extern TRef<IMoteurStatistiquesListe> MoteurStatistiquesListe;

// AResult's five cells are zero numbers first; False without an engine.
bool CalculerFonctionsStats(const TXiStatsData& AStats, TypeDrawCell AType, int32_t AColonne, int32_t ANiveau,
                            TFuncResult& AResult);

// The statistics of a study: its cells and the engine's results.  The list
// side supplies the operations that need the list.  Reference counted
// through its interfaces.
class TGenStatsObject : public TImplemente<TObjetInterfacable, IDataAccess, IDataSourceListe> {
  QL_CLASSE(TGenStatsObject, TObjetInterfacable)
public:
  TGenStatsObject() = default;
  ~TGenStatsObject() override;

  // --- IDataSourceListe: the engine's part ---------------------------------------
  void CalculerStatistiques(int32_t ANiveau, const std::vector<TypeInfosCell>* ACellules) override;
  void ViderStatistiques() override;

  // --- IDataAccess -----------------------------------------------------------------
  TypeListe<String> GetTextes() override { return FTextes; }
  TXiStatsData* GetStatsData() override { return &FStatsData; }
  std::vector<TGroupedValues>* GetValeursGroupees() override { return &FValeursGroupees; }
  std::vector<TypeInfosCell>* GetCellules() override { return &FCellules; }
  TIndexParValeur* GetIndexParValeur() override { return &FIndexParValeur; }
  void Notifier() override {}

  // --- Fields, the engine's to fill ------------------------------------------------
  std::vector<TypeInfosCell> FCellules;  // the cells under study
  TIndexParValeur FIndexParValeur;
  // The display texts of the grouped cells that are not blank, in cell
  // order.
  TypeListe<String> FTextes;
  TXiStatsData FStatsData;
  std::vector<TGroupedValues> FValeursGroupees;  // in display order
  int32_t FNiveau = 0;  // -1 every level

protected:
  // The installed engine's generation; without one every result is
  // cleared.
  virtual void Generer();
};

} // namespace Quorlin
