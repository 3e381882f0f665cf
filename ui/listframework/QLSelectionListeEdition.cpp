/*
 * Holds the edition rules of the selection list as free functions that keep no state. Texts,
 * filters, editions and refreshes come in as callbacks, so the functions touch no control
 * directly, and what they find goes back as an index, a column number or a changed set.
 */
#include "ui/listframework/QLSelectionListeEdition.h"

#include "foundation/EtapesComparaison.h"

#include <algorithm>

namespace Quorlin {

int32_t RechercherTexteSelec(const String& ATexte, bool ATriee, int32_t ADepart, int32_t ANombre,
                             const std::function<String(int32_t)>& ATexteElement,
                             const std::function<bool(int32_t)>& AFiltre) {
  int32_t dernier = -1;
  for (int32_t e = std::max(0, ADepart); e < ANombre; ++e) {
    if (AFiltre && !AFiltre(e)) continue;
    // Serves the sorted search: past the last text it answers the last accepted element, so
    // looking up z among a, b, c gives 2.
    dernier = e;
    const String t = ATexteElement(e);
    int32_t r = 0;
    if (ATriee) {
      ComparerTexteSansCasse(t, ATexte, r);
      if (r >= 0) return e;
    } else {
      // Cut to the length of ATexte, so an empty ATexte matches the first accepted element.
      ComparerTexteSansCasse(t.substr(0, ATexte.size()), ATexte, r);
      if (r == 0) return e;
    }
  }
  return ATriee ? dernier : -1;
}

void EchangerDansEnsemble(TypeEnsemble<int32_t>& AEnsemble, int32_t AOrigine, int32_t ADestination) {
  const bool o = AEnsemble.Contient(AOrigine), d = AEnsemble.Contient(ADestination);
  if (o == d) return;
  AEnsemble.Retirer(o ? AOrigine : ADestination);
  AEnsemble.Ajouter(o ? ADestination : AOrigine);
}

void EnchainerEditionsCrayon(std::span<const int32_t> AElements, bool AListeACocher,
                             const std::function<bool(int32_t&)>& AEditer, const std::function<bool()>& AContinuer,
                             const std::function<void()>& AActualiser) {
  if (AElements.empty()) return;
  const bool suivreElement = AElements.size() == 1 || AListeACocher;
  size_t i = 0;
  int32_t e = AElements[0];
  for (;;) {
    const int32_t avant = e;
    if (!AEditer(e)) return;
    if (AContinuer && !AContinuer()) return;
    if (AActualiser) AActualiser();
    if (suivreElement) {
      if (e == avant) return;
    } else {
      // The next element comes from AElements, whatever AEditer left in e.
      if (++i >= AElements.size()) return;
      e = AElements[i];
    }
  }
}

int32_t ColonneSuivanteCreation(std::span<const int32_t> ASaisieEnchainee, int32_t AColonne, bool AIterer) {
  const auto it = std::find(ASaisieEnchainee.begin(), ASaisieEnchainee.end(), AColonne);
  // An empty sequence ends here too, so front() below has an element to give.
  if (it == ASaisieEnchainee.end()) return -1;
  // For the sequence 2, 5, 3, column 5 gives 3; column 3 gives 2 with AIterer and -1 without.
  if (it + 1 != ASaisieEnchainee.end()) return *(it + 1);
  return AIterer ? ASaisieEnchainee.front() : -1;
}

} // namespace Quorlin
