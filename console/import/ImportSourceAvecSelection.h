// A source whose columns are chosen rather than fixed by the data: it lists
// every (table, field) pair it can offer, and the columns of an import are
// the fields picked from that list.
#pragma once

#include "console/import/ImportExportGenerique.h"

namespace Quorlin {

struct TypeChampSelection {
  String Table;
  String Champs;
};
using TTableChampSelection = std::vector<TypeChampSelection>;

class TSourceImportAvecSelection : public TSourceImport {
  QL_CLASSE(TSourceImportAvecSelection, TSourceImport)
public:
  TSourceImportAvecSelection() = default;

  // Before a new discovery.
  void ReinitialiserChamps();
  void AjouterSelection(const String& ATable, const String& AChamps);

  virtual const std::vector<String>& GetChampsSources() { return FChampsSources; }
  virtual void SetChampsSources(const std::vector<String>& AChamps) { FChampsSources = AChamps; }
  // The picked columns, unmapped, in order (a new tolerant mapping when
  // none is given).
  void InitialiserCorrespondance(TCorrespondanceImport*& ACorrespondance) override;

  TTableChampSelection FSelection;
};

} // namespace Quorlin
