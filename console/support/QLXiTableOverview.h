// The rows of the record viewer: a copy of every record of a record table,
// one typed cell per displayed field, which the developer filters, sorts
// and groups under group rows without touching the table itself.
#pragma once

#include "ui/listframework/XiTableAffListe.h"
#include "ui/listvalues/TypesListeQuorlin.h"

#include <unordered_map>
#include <vector>

namespace Quorlin {

class TCustomXi;
class TInfoChamp;

QL_RESSOURCE(QLXiTableOverview, RS_ChampInexistant, u"#ErrField")
QL_RESSOURCE(QLXiTableOverview, RS_ColonneNumero, u"Numero")

// How a cell's value is kept and shown.
QL_ENUMERATION(TypeAffichable, sDate, sTime, sDuree, sColor, sFloat, sInt, sInt64, sUInt, sUInt64, sPointer, sString,
               sDynArray, sOther)

// One cell: its text and its typed value (the member its kind names).
struct TChampInfo {
  String Champ;
  String Vue;  // shown in italics in place of the value when not empty
  bool RefInvalide = false;
  TypeAffichable TypeAff = TypeAffichable::sOther;
  double Value = 0;  // dates, times, durations, floats
  int32_t IntValue = 0;  // sInt, sColor
  uint32_t UIntValue = 0;  // sUInt
  int64_t Int64Value = 0;  // sInt64, sPointer
  uint64_t UInt64Value = 0;  // sUInt64
};
QL_CHAMPS(TChampInfo, Champ, Vue, RefInvalide, TypeAff, Value, IntValue, UIntValue, Int64Value, UInt64Value)

// One row: a record (its cells, its number in the source) or a group row
// (its title, the column it groups by, its children's count).
struct TypeLigneTable {
  int32_t FChampTri = 0;
  bool FVisible = true;
  int32_t FGroupByColonne = -1;  // a group row's column
  uint32_t FNumeroPere = 0;
  bool FEstDeploye = false;
  bool FFiltre = false;  // filtered out
  TChampInfo FTitle;
  int32_t FCntFils = 0;
  bool FEstUnPere = false;
  uint32_t FNumeroDistant = 0;
  bool FReference = false;
  std::vector<TChampInfo> Champs;

  // "#ErrField" beyond the cells.
  String GetStrChamp(int32_t AIndex) const;
  bool GetRefInvalide(int32_t AIndex) const;
};
QL_CHAMPS(TypeLigneTable, FChampTri, FVisible, FGroupByColonne, FNumeroPere, FEstDeploye, FFiltre, FTitle, FCntFils,
          FEstUnPere, FNumeroDistant, FReference, Champs)

// The kind of a field's cells; no field (the record number) is sUInt.
TypeAffichable TypeAffichableDe(const TInfoChamp* AChamp);
// The list cell of a typed cell; False for the kinds shown as plain text.
bool FormaterCellule(const TChampInfo& AChamp, TypeInfosCell& ACellule);
// "Numero" then the displayed fields' names, with their descriptions (nil
// for "Numero").
std::vector<TInfoChamp*> ChampsAffiches(TCustomXi& ASource);

// The filter operators, as the column menu lists them.
QL_ENUMERATION(TypeOperateurFiltre, ofEgal, ofSuperieur, ofSuperieurOuEgal, ofDifferent, ofInferieurOuEgal,
               ofInferieur, ofContient, ofNeContientPas, ofContientStrict, ofNeContientPasStrict)

class TTableAffDebug : public TXiTableAffListe<TypeLigneTable> {
  QL_CLASSE(TTableAffDebug, TXiTableAffListe<TypeLigneTable>)
public:
  // AInterfaceur: the calling list's, asked for its total rows (may be nil).
  TTableAffDebug(TCustomXi* ASource, const TRef<IInterfaceurListe>& AInterfaceur);
  ~TTableAffDebug() override;

  // Empties the rows, the groups and the sort column, then copies every
  // record of ASource (ascending numbers); a failure stops the copy
  // silently, the rows made so far kept.
  void Charger(TCustomXi* ASource);
  // The columns: "Numero" then the displayed fields.
  const std::vector<TInfoChamp*>& Colonnes() const { return FColonnes; }
  TCustomXi* Source() const { return FSource; }

  // Groups the rows by the cells of a column, under the existing groups; a
  // column already grouped by is ungrouped.
  void GrouperPar(int32_t AIndex);
  bool EstGroupePar(int32_t AIndex) const;
  const std::vector<int32_t>& GroupBy() const { return FGroupBy; }
  void SetColonneTri(int32_t AIndex);
  int32_t ColonneTri() const { return FColonneTri; }
  // The distinct texts of a column over the record rows, sorted.
  std::vector<String> ValeursColonne(int32_t AIndex) const;
  // Filters out the record rows whose cell fails the condition (rows
  // already filtered out stay so).  False, nothing changed, for a value
  // that is empty or not a number of a numeric column.
  bool Filtrer(int32_t AIndex, TypeOperateurFiltre AOperateur, const String& AValeur);
  void AnnulerFiltre();
  // Sort ranks and visibility again.
  void Rafraichir();
  // False for a missing row or a group row.
  bool LireLigneDonnee(uint32_t ANumero, TypeLigneTable& ALigne) const;
  // The row of a source record; 0 when none.
  uint32_t LigneDeNumeroDistant(uint32_t ANumeroDistant) const;
  // Total-row information the calling list gives for a source record.
  bool InfoCumulSource(uint32_t ANumeroDistant, TypeInfoCumul& AInfo) const;

  bool PasseFiltreContenu(const TypeLigneTable& ALigne) override { return !ALigne.FFiltre; }
  int32_t ComparerContenus(const TypeLigneTable& A, const TypeLigneTable& B) override;
  bool GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfo) override;
  bool EstDeployableContenu(uint32_t, const TypeLigneTable& ALigne) override { return ALigne.FEstUnPere; }

  static int32_t ComparerCellules(const TChampInfo& A, const TChampInfo& B);

private:
  // Groups sibling record rows (children of APere) by their cell.
  void GrouperLignes(uint32_t APere, int32_t AIndex);

  TCustomXi* FSource;
  TRef<IInterfaceurListe> FInterfaceurSource;
  std::vector<TInfoChamp*> FColonnes;
  int32_t FColonneTri = 0;
  std::vector<int32_t> FGroupBy;
  std::unordered_map<uint32_t, uint32_t> FIndexNumeroDistant;
};

} // namespace Quorlin
