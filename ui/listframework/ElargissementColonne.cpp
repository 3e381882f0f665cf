/*
 * Shares spare width among a list's displayed columns in proportion to their coefficients, with an
 * optional maximum per column. DefinirElargissement fills the table, then Elargir widens the
 * columns and returns the width handed out. Each column takes its part of what remains, so
 * rounding losses and the surplus of capped columns pass to those after it.
 */
#include "ui/listframework/ElargissementColonne.h"

#include "ui/list/QLSkinListe.h"

#include <algorithm>
#include <limits>

namespace Quorlin {

void TTableElargissementsColonnes::Clear() {
  FCount = 0;
  FColonnes.clear();
  FColonnes.shrink_to_fit();
}

void TTableElargissementsColonnes::DefinirElargissement(const String& ANomColonne, int32_t ACoefficient,
                                                        int32_t AMaximum) {
  // Also keeps the division for Priorite away from zero.
  if (ACoefficient == 0) return;
  TypeElargissementColonne r;
  r.Nom = ANomColonne;
  r.Coeff = ACoefficient;
  r.Maximum = AMaximum;
  // The space per unit of coefficient at which the column reaches its maximum: 30 / 2 = 15.
  // Columns without one sort last.
  r.Priorite = AMaximum == 0 ? std::numeric_limits<double>::infinity() : double(AMaximum) / double(ACoefficient);
  // Grows by five slots at a time, so only the first FCount elements are real entries.
  if (size_t(FCount) >= FColonnes.size()) FColonnes.resize(size_t(FCount) + 5);
  FColonnes[size_t(FCount++)] = std::move(r);
}

int32_t TTableElargissementsColonnes::Elargir(TQuorlinListe* AListe, int32_t AEspaceDisponible) {
  if (!AListe) return 0;
  TypeAccesColonnes acces;
  acces.EstAffichee = [AListe](const String& ANom) { return AListe->ColonneAffichee(ANom); };
  acces.Largeur = [AListe](const String& ANom) { return AListe->GetLargeurColonne(ANom); };
  acces.SetLargeur = [AListe](const String& ANom, int32_t ALargeur) { AListe->SetLargeurColonne(ANom, ALargeur); };
  return Elargir(acces, AEspaceDisponible);
}

int32_t TTableElargissementsColonnes::Elargir(const TypeAccesColonnes& AListe, int32_t AEspaceDisponible) {
  if (FCount == 0) return 0;
  int32_t total = 0;
  bool plafonne = false;
  for (int32_t i = 0; i < FCount; ++i) {
    const TypeElargissementColonne& r = FColonnes[size_t(i)];
    if (!AListe.EstAffichee(r.Nom)) continue;
    total += r.Coeff;
    plafonne = plafonne || r.Maximum != 0;
  }
  if (total == 0) return 0;
  if (plafonne) {
    // The order stays for later calls.
    FColonnes.resize(size_t(FCount));
    // Columns that fill up soonest go first, so their surplus can still reach the others.
    std::stable_sort(FColonnes.begin(), FColonnes.end(),
                     [](const TypeElargissementColonne& A, const TypeElargissementColonne& B) {
                       return A.Priorite < B.Priorite;
                     });
  }
  // With 100 to share, coefficients 1 and 1 and a maximum of 10 on the first: 100 * 1 / 2 = 50 is
  // cut to 10, then the second gets 90 * 1 / 1 = 90.
  int32_t reste = AEspaceDisponible;
  for (int32_t i = 0; i < FCount && total != 0; ++i) {
    const TypeElargissementColonne& r = FColonnes[size_t(i)];
    if (!AListe.EstAffichee(r.Nom)) continue;
    // 64 bits for the product, the quotient truncated toward zero.
    int32_t part = int32_t(int64_t(reste) * r.Coeff / total);
    if (r.Maximum != 0 && part > r.Maximum) part = r.Maximum;
    AListe.SetLargeur(r.Nom, AListe.Largeur(r.Nom) + part);
    total -= r.Coeff;
    reste -= part;
  }
  // Less than the space offered when maximums stop the columns from absorbing it.
  return AEspaceDisponible - reste;
}

} // namespace Quorlin
