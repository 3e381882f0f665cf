/*
 * Holds a list's selection as a set of article numbers and translates it to rows, or to an
 * external number read from a field of each article. FIndex converts between numbers and rows,
 * with 0 meaning none in both directions. As the set stores numbers and not rows, it does not
 * depend on the order of the list, and may hold articles the index no longer has until
 * NettoyerSelection removes them.
 */
#include "ui/listframework/GestionSelectionTableAff.h"

#include "database/tables/IndexComparaison.h"
#include "database/tables/InfosChamps.h"
#include "ui/listframework/XiObj.h"

#include <algorithm>

namespace Quorlin {

std::vector<uint32_t> TGestionSelection::NumerosEnsemble() const {
  return std::vector<uint32_t>(FEnsemble->begin(), FEnsemble->end());
}

// Selected articles without a row are left out, so there may be fewer rows than NbSelectionnes
// reports.
std::vector<uint32_t> TGestionSelection::GetLignesSelectionnees() {
  std::vector<uint32_t> lignes;
  for (uint32_t n : *FEnsemble)
    if (const int32_t ligne = FIndex->RangDeNumero(n); ligne > 0) lignes.push_back(static_cast<uint32_t>(ligne));
  std::sort(lignes.begin(), lignes.end());
  lignes.erase(std::unique(lignes.begin(), lignes.end()), lignes.end());
  return lignes;
}

// Replaces the selection; a row that has no article is ignored.
void TGestionSelection::SetLignesSelectionnees(const std::vector<uint32_t>& ALignes) {
  FEnsemble->Vider();
  for (uint32_t ligne : ALignes)
    if (const uint32_t n = FIndex->NumeroDeRang(static_cast<int32_t>(ligne))) FEnsemble->Ajouter(n);
}

bool TGestionSelection::EstLigneSelectionnee(uint32_t ALigne) {
  const uint32_t n = FIndex->NumeroDeRang(static_cast<int32_t>(ALigne));
  int32_t indice = 0;
  return n != 0 && FEnsemble->Rechercher(n, indice);
}

// First in the order given by the index, not the smallest article number; 0 when there is none.
uint32_t TGestionSelection::GetPremiereLigneSelectionnee() {
  if (FEnsemble->Count() == 0) return 0;
  const std::vector<uint32_t> numeros = FIndex->TrierNumeros(NumerosEnsemble(), false);
  return numeros.empty() ? 0 : static_cast<uint32_t>(FIndex->RangDeNumero(numeros.front()));
}

int32_t TGestionSelection::NbSelectionnes() { return FEnsemble->Count(); }

void TGestionSelection::NettoyerSelection() {
  // Goes backwards because Retirer shortens the set: only positions already visited can shift.
  for (int32_t i = FEnsemble->Count(); i-- > 0;) {
    const uint32_t n = FEnsemble->GetElement(i);
    if (FIndex->RangDeNumero(n) == 0) FEnsemble->Retirer(n);
  }
}

std::vector<uint32_t> TGestionSelection::GetNumerosSelectionnes() {
  return FIndex->TrierNumeros(NumerosEnsemble(), true);
}

// A missing article gives 0, just like a field that contains 0; a caller that must tell them apart
// checks the article first.
uint32_t TGestionSelectionAvecNumeroArticleExterne::NumeroExterne(uint32_t ANumero) const {
  const void* contenu = TCustomXi::DonneesSiExiste(FTable, ANumero);
  return contenu ? static_cast<uint32_t>(LireEntier(contenu, FChamp->FOffset)) : 0;
}

// A result of 0 is ambiguous when FAvecNumeroExterneNul is set: either nothing is selected or the
// first number is zero.
uint32_t TGestionSelectionAvecNumeroArticleExterne::GetPremierNumeroExterne() {
  for (uint32_t n : FIndex->TrierNumeros(NumerosEnsemble(), true)) {
    const uint32_t externe = NumeroExterne(n);
    if (externe != 0 || FAvecNumeroExterneNul) return externe;
  }
  return 0;
}

// Several articles may share an external number: articles with 12, 12 and 5 give 5, 12.
std::vector<uint32_t> TGestionSelectionAvecNumeroArticleExterne::GetNumerosExternes() {
  std::vector<uint32_t> externes;
  for (uint32_t n : *FEnsemble) {
    // Without this test a missing article would read as 0 and be added when zeros are accepted.
    if (!FTable->ArticleExiste(n)) continue;
    const uint32_t externe = NumeroExterne(n);
    if (externe != 0 || FAvecNumeroExterneNul) externes.push_back(externe);
  }
  std::sort(externes.begin(), externes.end());
  externes.erase(std::unique(externes.begin(), externes.end()), externes.end());
  return externes;
}

// Counts distinct external numbers, not articles, and builds the whole list on each call.
int32_t TGestionSelectionAvecNumeroArticleExterne::NbNumerosExternes() {
  return static_cast<int32_t>(GetNumerosExternes().size());
}

void TGestionSelectionAvecNumeroArticleExterne::SetNumerosExternes(const std::vector<uint32_t>& ANumeros) {
  // A lone 0 leaves the selection as it is, whereas an empty list clears it.
  if (ANumeros.size() == 1 && ANumeros.front() == 0) return;
  std::vector<uint32_t> voulus(ANumeros);
  // Sorted for the binary_search below. Each article of the index that bears a wanted number is
  // selected, so one number can select several.
  std::sort(voulus.begin(), voulus.end());
  FEnsemble->Vider();
  if (voulus.empty()) return;
  for (uint32_t n : FIndex->GetNumeros())
    if (std::binary_search(voulus.begin(), voulus.end(), NumeroExterne(n))) FEnsemble->Ajouter(n);
}

std::vector<uint32_t> TGestionSelectionAvecNumeroArticleExterne::GetNumerosExternesOrdonnes() {
  std::vector<uint32_t> externes;
  for (uint32_t n : FIndex->TrierNumeros(NumerosEnsemble(), true)) {
    const uint32_t externe = NumeroExterne(n);
    // Searches the result itself instead of sorting it, to drop repeats while keeping the order of
    // first appearance.
    if (std::find(externes.begin(), externes.end(), externe) == externes.end()) externes.push_back(externe);
  }
  return externes;
}

// Returns null when the field is unknown or too narrow, so the caller must test the result. The
// table comes from the index, so both refer to the same articles.
TRef<IGestionSelectionAvecNumeroArticleExterne> CreerGestionSelectionAvecNumeroArticleExterne(
    const String& ANomChamp, TEnsembleNumerosArticles* AEnsemble, TIndexComparaison_* AIndex) {
  TCustomXi* table = AIndex->Table();
  const TInfoChamp* champ = table->GetInfosChamps().GetInfoChamp(ANomChamp);
  // The number is read as four bytes at the field's place: a narrower field
  // would be read past its end.
  if (!champ || champ->FSize < 4) return nullptr;
  return TRef<IGestionSelectionAvecNumeroArticleExterne>(
      Nouveau<TGestionSelectionAvecNumeroArticleExterne>(table, champ, AEnsemble, AIndex));
}

} // namespace Quorlin
