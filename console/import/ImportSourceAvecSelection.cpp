/*
 * Holds the offered pairs and builds a mapping from the picked columns, no field attached.
 */
#include "console/import/ImportSourceAvecSelection.h"

namespace Quorlin {

void TSourceImportAvecSelection::ReinitialiserChamps() {
  FChampsSources.clear();
  FSelection.clear();
}

void TSourceImportAvecSelection::AjouterSelection(const String& ATable, const String& AChamps) {
  FSelection.push_back({ATable, AChamps});
}

// A mapping passed in is emptied and reused, so associations it held are lost.
void TSourceImportAvecSelection::InitialiserCorrespondance(TCorrespondanceImport*& ACorrespondance) {
  if (ACorrespondance) ACorrespondance->Vider();
  else ACorrespondance = Nouveau<TCorrespondanceImport>(true);
  for (const String& colonne : FChampsSources) ACorrespondance->Associer(colonne, nullptr);
}

} // namespace Quorlin
