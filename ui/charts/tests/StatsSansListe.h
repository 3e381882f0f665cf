// The statistics engine without a list, for the engine's tests and its
// benchmark: the engine installed, the list's side answering nothing.
#pragma once

#include "ui/charts/StatistiquesListe.h"

#include <vector>

namespace QuorlinTest {

// The engine alone: the list's side answers nothing.
class TStatsSansListe : public Quorlin::TGenStatsObject {
  QL_CLASSE(TStatsSansListe, Quorlin::TGenStatsObject)
public:
  TStatsSansListe() { Quorlin::InstallerStatistiquesListe(); }
  bool ChargerValeursColonne(Quorlin::TAbstractInfoColonneBase*) override { return false; }
  void GetColonnes(std::vector<Quorlin::TAbstractInfoColonneBase*>&, Quorlin::String&, Quorlin::String&) override {}
  Quorlin::String GetNomCellule(Quorlin::TPoint) override { return Quorlin::String(); }
  Quorlin::TAbstractInfoColonneBase* GetColonne(int32_t) override { return nullptr; }
  std::vector<Quorlin::String> GetNomsNiveaux() override { return {}; }
  void SurlignerColonnes(Quorlin::TAbstractInfoColonneBase*, Quorlin::TAbstractInfoColonneBase*) override {}
  void SelectionnerCellules(const std::vector<Quorlin::TPoint>&) override {}
};

} // namespace QuorlinTest
