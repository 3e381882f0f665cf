// An interfaceur over a record table in the order of one of its indexes,
// without totals or tree, that records the selection it is told.  Without
// a test framework: the benchmarks bind their lists with it too.
#pragma once

#include "database/tables/IndexComparaison.h"
#include "foundation/ObjetInterfacable.h"
#include "ui/listvalues/I_InterfaceurListe.h"

#include <functional>
#include <string>
#include <vector>

namespace QuorlinTest::GrilleEssai {

using namespace Quorlin;

// Stands in for a list's data side with canned replies and public fields that a test sets or
// reads. The index given at construction is the current order until SetIndexTri replaces it.
// Handlers and managers are only stored and handed back; nothing here calls them. Selection calls
// become text in Appels, in call order, and no set of selected rows is kept. The tree replies
// agree on a flat list: no children, parent 0, all deployed; a derived class that changes one
// should check the others.
class TInterfaceurEssai : public TImplemente<TObjetInterfacable, IInterfaceurListe> {
public:
  explicit TInterfaceurEssai(TIndexComparaison_* AIndex) : FIndex(AIndex) {}

  // The total-row information of a record; none by default.
  std::function<bool(uint32_t, TypeInfoCumul&)> Cumul;
  bool SelectionParReferences = false;
  // Every selection call, as text ("S:1,2", "+3", "-3").
  std::vector<std::string> Appels;
  TSurModificationListe SurModification;
  TSurDestructionListe SurDestruction;
  TSurColonnesModifiees SurColonnesModifiees;
  TRef<IDrawControlManager> Controles;
  TRef<ISelectionManagerListe> Selection;

  // The setter drops its argument, so a direction written is not read back; TInterfaceurVilles
  // overrides both to keep it.
  TypeSensDeTri GetSensDeTri() override { return {}; }
  void SetSensDeTri(TypeSensDeTri) override {}
  // The test on Cumul comes first because calling an empty std::function throws.
  bool GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfoCumul) override {
    return Cumul && Cumul(ANumero, AInfoCumul);
  }
  // False comes back with both output arguments untouched, so they keep what the caller put there.
  bool DeployerArticle(uint32_t, bool, int32_t&, std::vector<uint32_t>&) override { return false; }
  bool DeployerArticles(const std::vector<uint32_t>&, bool, int32_t&, std::vector<uint32_t>&) override { return false; }
  bool DeployerTout(bool, int32_t&, std::vector<uint32_t>&) override { return false; }
  bool ToutEstDeploye() override { return true; }
  std::vector<uint32_t> GetNumerosFils(uint32_t, bool, bool) override { return {}; }
  uint32_t GetNumeroPere(uint32_t) override { return 0; }
  bool AFils(uint32_t) override { return false; }
  // True even for 0 or a number past the last record; a cell callback that indexes an array must
  // check its own range.
  bool ArticleExiste(uint32_t) override { return true; }
  TIndexComparaison_* GetIndexTri() override { return FIndex; }
  void SetIndexTri(TIndexComparaison_* AIndex) override { FIndex = AIndex; }
  bool GetHierarchique() override { return false; }
  void SetHierarchique(bool) override {}
  TSurModificationListe GetSurModification() override { return SurModification; }
  void SetSurModification(TSurModificationListe A) override { SurModification = std::move(A); }
  TSurDestructionListe GetSurDestruction() override { return SurDestruction; }
  void SetSurDestruction(TSurDestructionListe A) override { SurDestruction = std::move(A); }
  TSurColonnesModifiees GetSurColonnesModifiees() override { return SurColonnesModifiees; }
  void SetSurColonnesModifiees(TSurColonnesModifiees A) override { SurColonnesModifiees = std::move(A); }
  TRef<IDrawControlManager> GetDrawControlManager() override { return Controles; }
  void SetDrawControlManager(const TRef<IDrawControlManager>& A) override { Controles = A; }
  // {1, 6} is recorded as "S:1,6", and an empty selection as "S:", which still differs from no
  // call at all.
  void SetSelectionLignes(const std::vector<uint32_t>& ALignes) override {
    std::string t = "S:";
    for (size_t i = 0; i < ALignes.size(); ++i) t += (i ? "," : "") + std::to_string(ALignes[i]);
    Appels.push_back(t);
  }
  void AjouterLigneSelection(uint32_t ALigne) override { Appels.push_back("+" + std::to_string(ALigne)); }
  void RetirerLigneSelection(uint32_t ALigne) override { Appels.push_back("-" + std::to_string(ALigne)); }
  // Leaves no entry in Appels.
  void RestaurerSelection() override {}
  TRef<ISelectionManagerListe> GetSelectionManager() override { return Selection; }
  void SetSelectionManager(const TRef<ISelectionManagerListe>& A) override { Selection = A; }
  bool AvecSelectionParReferences() override { return SelectionParReferences; }
  String GetNomClasseTable() override { return u"TTableEssai"; }

private:
  // Not owned: the table holding the index must outlive its use here, hence FTable declared before
  // FInterfaceur in the fixtures.
  TIndexComparaison_* FIndex;
};

} // namespace QuorlinTest::GrilleEssai
