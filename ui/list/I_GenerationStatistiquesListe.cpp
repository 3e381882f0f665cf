/*
 * Holds the process-wide hooks through which a statistics engine, window factory and chart views
 * are plugged in, and the study object that feeds the engine. CalculerStatistiques stores the
 * level and cells, then Generer passes the whole object to the engine, which fills its public
 * result fields.
 */
#include "ui/list/I_GenerationStatistiquesListe.h"

#include <algorithm>

namespace Quorlin {

TRef<IInstanciateurStatistiquesListe> InstanciateurStatistiquesListe;
TRef<IMoteurStatistiquesListe> MoteurStatistiquesListe;
TCreateurVueStats CreateurVueCamembert = nullptr;
TCreateurVueStats CreateurVuePointHisto = nullptr;

// ---------------------------------------------------------------------------
// TXiStatsData

void TXiStatsData::Vider() {
  FNbLignesParType.fill(0);
  FLignes.clear();
  FCompactes = TLignesDataCompactes();
  FIndexTri.clear();
}

// One push per array on each call, so index i names the same line in all of them. FIndexTri is not
// extended here: run ActualiserIndexTri again afterwards.
void TXiStatsData::Ajouter(const TLigneData& ALigne) {
  FLignes.push_back(ALigne);
  FCompactes.FTypes.push_back(ALigne.FType);
  FCompactes.FColonnes.push_back(ALigne.FColonne);
  FCompactes.FLevels.push_back(ALigne.FLevel);
  FCompactes.FValeurs.push_back(ALigne.FValue.GetStatDouble());
  FCompactes.FCurrencies.push_back(ALigne.FValue.FCurrency.Valeur);
}

// Column 2 level 5 sorts before column 3 level 1 within a kind. All three keys come from the
// copied cell, not from the line's own fields.
int32_t TXiStatsData::ComparerLignes(const TLigneData& A, const TLigneData& B) {
  auto comparer = [](int32_t X, int32_t Y) { return X < Y ? -1 : (X > Y ? 1 : 0); };
  if (int32_t c = comparer(int32_t(A.FValue.FDrawCell), int32_t(B.FValue.FDrawCell))) return c;
  if (int32_t c = comparer(A.FValue.FCellPos.X, B.FValue.FCellPos.X)) return c;
  return comparer(A.FValue.Level, B.FValue.Level);
}

void TXiStatsData::ActualiserIndexTri() {
  FIndexTri.resize(FLignes.size());
  for (size_t i = 0; i < FIndexTri.size(); ++i) FIndexTri[i] = int32_t(i);
  // Stable, so lines with equal keys keep the order they were added in.
  std::stable_sort(FIndexTri.begin(), FIndexTri.end(),
                   [this](int32_t A, int32_t B) { return ComparerLignes(FLignes[size_t(A)], FLignes[size_t(B)]) < 0; });
}

// ---------------------------------------------------------------------------
// The engine

bool CalculerFonctionsStats(const TXiStatsData& AStats, TypeDrawCell AType, int32_t AColonne, int32_t ANiveau,
                            TFuncResult& AResult) {
  // Done before the engine test, so that without an engine the caller still reads zeros.
  for (TypeInfosCell& cellule : AResult) cellule.CreateNombre(0, 0, TypeAffichageZero::azDefaut, false);
  if (!MoteurStatistiquesListe) return false;
  return MoteurStatistiquesListe->CalculerFonctionsStats(AStats, AType, AColonne, ANiveau, AResult);
}

TGenStatsObject::~TGenStatsObject() = default;

void TGenStatsObject::CalculerStatistiques(int32_t ANiveau, const std::vector<TypeInfosCell>* ACellules) {
  FNiveau = ANiveau;
  if (!ACellules) return;
  // The caller may hand our own cells back.
  if (ACellules != &FCellules) FCellules = *ACellules;
  Generer();
}

void TGenStatsObject::ViderStatistiques() {
  FIndexParValeur.Vider();
  FCellules.clear();
}

void TGenStatsObject::Generer() {
  if (MoteurStatistiquesListe) {
    MoteurStatistiquesListe->Generer(*this);
    return;
  }
  // Only results are cleared: FCellules and FNiveau keep the study.
  FIndexParValeur.Vider();
  FValeursGroupees.clear();
  FTextes.Vider();
  FStatsData.Vider();
}

} // namespace Quorlin
