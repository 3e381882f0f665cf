// What the statistics windows' tests stand on: a source list of number
// cells (three columns, rows on levels the test gives) in its own form,
// its grid's statistics source, and an engine that gives the lines, the
// minimum, maximum, sum and count and writes down the calculations asked.
#pragma once

#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeStatistiques.h"
#include "ui/listframework/XiTableAffListe.h"

#include <cmath>
#include <string>
#include <vector>

namespace QuorlinTest::StatistiquesListeEssai {

using namespace Quorlin;

// Results go by position: 0 minimum, 1 maximum, 2 sum, 3 mean, 4 count. Values 2, 4 and 9 give 2,
// 9, 15, 5 and 3.
class TMoteurEssai : public TImplemente<TObjetInterfacable, IMoteurStatistiquesListe> {
public:
  // "kind:column:level" of every calculation asked, in order.
  std::vector<std::string> Calculs;
  // Rebuilds the lines from the studied cells, one per number or date cell, each carrying its
  // column, level, type and the cell itself for the calculations below.
  void Generer(TGenStatsObject& AStats) override {
    // Emptied first, so a second study does not add to the lines of the one before.
    AStats.FStatsData.Vider();
    for (const TypeInfosCell& c : AStats.FCellules) {
      // Cells of other types give no line and are not counted.
      if (c.FDrawCell != TypeDrawCell::dwNombre && c.FDrawCell != TypeDrawCell::dwDate) continue;
      TLigneData l;
      l.FColonne = c.FCellPos.X;
      l.FLevel = c.Level;
      l.FType = c.FDrawCell;
      l.FValue = c;
      AStats.FStatsData.Ajouter(l);
      ++AStats.FStatsData.FNbLignesParType[size_t(c.FDrawCell)];
    }
    // Once, after the last addition, so that the sorted view covers every line.
    AStats.FStatsData.ActualiserIndexTri();
  }
  // A column of 0 or less takes all columns and a negative level all levels: (type, 0, -1) covers
  // every line of that type, (type, 2, 1) only column 2 at level 1.
  bool CalculerFonctionsStats(const TXiStatsData& AStats, TypeDrawCell AType, int32_t AColonne, int32_t ANiveau,
                              TFuncResult& AResult) override {
    // Written before anything is filtered, so a calculation that finds no cell is in the journal
    // too.
    Calculs.push_back(std::to_string(int(AType)) + ":" + std::to_string(AColonne) + ":" + std::to_string(ANiveau));
    int32_t n = 0;
    double s = 0;
    for (const TLigneData& l : AStats.Lignes()) {
      const TypeInfosCell& c = l.FValue;
      if (c.FDrawCell != AType || (AColonne > 0 && c.FCellPos.X != AColonne) || (ANiveau >= 0 && c.Level != ANiveau))
        continue;
      const double v = c.GetStatDouble();
      // The first cell found fills both slots without reading what AResult held. The comparisons
      // are strict, so among equal values the first one met stays, and the whole cell is kept, not
      // just its number.
      if (n == 0 || v < AResult[0].GetStatDouble()) AResult[0] = c;
      if (n == 0 || v > AResult[1].GetStatDouble()) AResult[1] = c;
      s += v;
      ++n;
    }
    // Without a matching cell AResult is left as it came, and the mean below never divides by
    // zero.
    if (n == 0) return false;
    AResult[2].CreateNombre(s, 2, TypeAffichageZero::azDefaut, false);
    AResult[3].CreateNombre(s / n, 2, TypeAffichageZero::azDefaut, false);
    AResult[4].CreateNombre(n, 0, TypeAffichageZero::azDefaut, false);
    return true;
  }
};

// FValeurTri and FVisible serve the table, A, B and C the three columns; Niveau is read only by
// Etudier, which puts it in the cells.
struct TLigneSource {
  int32_t FValeurTri = 0;
  bool FVisible = true;
  double A = 0, B = 0, C = 0;
  int32_t Niveau = 0;
};
QL_CHAMPS(TLigneSource, FValeurTri, FVisible, A, B, C, Niveau)

class TTableSource : public TXiTableAffListe<TLigneSource> {
public:
  // The first name is the parent field: left empty, it makes the table flat. The last two must
  // match the names declared with QL_CHAMPS.
  TTableSource() { DeclarerChamps(String(), String(), String(), String(), u"FValeurTri", u"FVisible"); }
  // Called from the most derived destructor, while the virtual methods still reach this class;
  // from a base destructor they would no longer do so.
  ~TTableSource() override { AnnoncerDestruction(); }
};

// A column of numbers: the field A, B or C of its row's record.
class TColonneNombres : public TInfoColonne {
public:
  TColonneNombres(TTableSource& ATable, char AChamp, const String& ATitre)
      : TInfoColonne(String(1, char16_t(AChamp)), 60, String()), FTable(ATable), FChamp(AChamp) {
    Autorisee = true;
    FLargeurLuePersistance = true;
    Largeur = 60;
    TitreLong = ATitre;
  }
  // A row without a record gives no cell. Any letter other than A or B reads C.
  bool GetInfosCell(uint32_t ANumero, TListOrvikDrawState, TypeInfosCell& AInfos) override {
    const TLigneSource* l = FTable.DonneesSiExiste(ANumero);
    if (!l) return false;
    AInfos.CreateNombre(FChamp == 'A' ? l->A : FChamp == 'B' ? l->B : l->C, 0, TypeAffichageZero::azDefaut, false);
    return true;
  }
  // Only a reference: the table has to outlive the column, which decides the order of TearDown.
  TTableSource& FTable;
  char FChamp;
};

class TEssaiStatistiques : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FMoteur = Nouveau<TMoteurEssai>();
    // The engine is shared through a global; it is set before the source is created and cleared
    // again in TearDown, so that it does not leak into the next test.
    MoteurStatistiquesListe = TRef<IMoteurStatistiquesListe>(FMoteur.Get());
    FTable = Nouveau<TTableSource>();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 600, 400);
    FListe = Nouveau<TQLSkinListe>(FForme);
    FListe->SetParent(FForme);
    FListe->SetBounds(0, 0, 400, 300);
    FListe->HandleNeeded();
    FListe->SetFixedCols(0);
    FListe->AjouterColonne(Nouveau<TColonneNombres>(*FTable, 'A', u"Prix"));
    FListe->AjouterColonne(Nouveau<TColonneNombres>(*FTable, 'B', u"Poids"));
    FListe->AjouterColonne(Nouveau<TColonneNombres>(*FTable, 'C', u"Taille"));
    FListe->SetInterfaceurListe(FTable->GetInterfaceurListe());
    FSource = TRef<IDataSourceListe>(Nouveau<TGenStatsObjectListe>(FListe->Liste()));
  }
  // Goes from user to used: the source built on the list, then the form with its list, and only
  // then the table the columns refer to.
  void TearDown() override {
    FSource = nullptr;
    // A test that frees the form itself must set FForme to null, and this part is then skipped.
    if (FForme) {
      FListe->SetInterfaceurListe(nullptr);
      FForme->Free();
    }
    FTable->Liberer();
    MoteurStatistiquesListe = nullptr;
    TEssaiIhm::TearDown();
  }
  // Rows of (A, B, C) at their levels.
  void Remplir(const std::vector<TLigneSource>& ALignes) {
    for (const TLigneSource& l : ALignes) FTable->Ajouter(l);
    FTable->ActualiserIndexTri();
    // One row more than the records, for the heading: three records make four rows.
    FListe->SetRowCount(int32_t(ALignes.size()) + 1);
  }
  // The source's study: these cells of the grid, with the levels of their
  // rows' records.
  void Etudier(const std::vector<TListCoord>& ACellules) {
    TQuorlinListe& g = *FListe->Liste();
    g.CellulesSelectionnees = ACellules;
    std::vector<TypeInfosCell> cellules = g.DescriptionsCellulesSelectionnees();
    for (TypeInfosCell& c : cellules) {
      uint32_t numero = 0;
      // The level comes from the record, as the grid's description does not know it. A row that
      // stands for no article keeps the level it was described with.
      if (g.NumeroDeLigne(c.FCellPos.Y, numero)) c.Level = FTable->Donnees(numero).Niveau;
    }
    FSource->CalculerStatistiques(-1, &cellules);
  }
  TRef<TMoteurEssai> FMoteur;
  TTableSource* FTable = nullptr;
  TForm* FForme = nullptr;
  TQLSkinListe* FListe = nullptr;
  TRef<IDataSourceListe> FSource;
};

} // namespace QuorlinTest::StatistiquesListeEssai
