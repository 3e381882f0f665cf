/*
 * Works out column widths, list sizes, allowed column moves and sort columns from plain values,
 * without touching a list. AjusterLargeursColonnesSelec writes its results into the caller's
 * columns and ReparerColonnesTri into the caller's sort columns; the other functions only return a
 * value. No state is kept between calls, so callers pass current measures each time.
 */
#include "ui/listframework/QLSelectionListeColonnes.h"

#include <algorithm>
#include <cstdlib>

namespace Quorlin {

namespace {

int32_t ColonnesAuDPI(const TypeParametresAjustement& AParametres, int32_t AValeur) {
  return AParametres.AuDPI ? AParametres.AuDPI(AValeur) : AValeur;
}

// A × ABase / ATotal to the nearest integer, halves to even.
int32_t PartArrondie(int32_t A, int32_t ABase, int32_t ATotal) {
  // The product is made in 64 bits, as two 32-bit widths could overflow. The rounding expects
  // values that are not negative and a total above 0. For a base of 1 and a total of 8, 100 gives
  // 12.5 and stays at the even 12, while 300 gives 37.5 and goes up to 38.
  const int64_t n = int64_t(A) * ABase;
  int64_t q = n / ATotal;
  const int64_t r2 = 2 * (n % ATotal);
  if (r2 > ATotal || (r2 == ATotal && (q & 1) != 0)) ++q;
  return int32_t(q);
}

} // namespace

int32_t NormaliserLargeurDeclaree(int32_t ALargeur, int32_t AMinimum) {
  if (ALargeur > 0 && ALargeur < AMinimum) return AMinimum;
  if (ALargeur < 0 && ALargeur > -AMinimum) return -AMinimum;
  return ALargeur;
}

int32_t CalculerLargeurHorsColonnes(const TypeMesureHorsColonnes& AMesure) {
  int32_t r = AMesure.NombreColonnesVisibles * AMesure.LargeurLigne;
  // Three visible columns with 1-pixel lines give 3 + 2 = 5 without the vertical bar, and 3 + 17 +
  // 3 = 23 with a 17-pixel one. An 18-pixel check column adds 19, its own line included.
  r += AMesure.BarreVerticale ? AMesure.LargeurBarreVerticale + 3 : 2;
  if (AMesure.SansSeparateurColonne) r -= 1;
  if (AMesure.AvecColonneCheck) r += AMesure.LargeurColonneCheck + AMesure.LargeurLigne;
  return r;
}

int32_t AjusterLargeursColonnesSelec(std::span<TypeColonneAjustement> AColonnes,
                                     const TypeParametresAjustement& AParametres) {
  // Proportional and fixed sums: with manual columns the user's widths give
  // the proportions, else the declared ones.
  int32_t p = 0, f = 0, derniere = -1;
  // This first pass must finish before widths are shared out, because each share depends on the
  // full sum p and on the last proportional column. Columns declared 0 count in neither sum.
  for (size_t i = 0; i < AColonnes.size(); ++i) {
    TypeColonneAjustement& c = AColonnes[i];
    c.Exterieure = c.Courante;
    c.Ajustee = false;
    if (c.Declaree > 0) {
      p += AParametres.ColonnesManuelles ? std::abs(c.Courante) : c.Declaree;
      derniere = int32_t(i);
    } else if (c.Declaree < 0) {
      f += AParametres.ColonnesManuelles ? std::abs(c.Courante) : ColonnesAuDPI(AParametres, -c.Declaree);
    }
  }
  int32_t a = AParametres.Largeur;
  if (!AParametres.EstLargeurColonnes) a -= AParametres.LargeurHorsColonnes;
  // The minimum widths are frame widths, so the outside width comes off them even when Largeur
  // already leaves it out.
  a = std::max(a, std::max(AParametres.LargeurMin, AParametres.ContrainteLargeurMin) - AParametres.LargeurHorsColonnes);
  // If the fixed columns need more than there is, the room becomes 0, never negative.
  a = std::max(a, f) - f;
  if (p <= 0) return a;

  int32_t somme = 0, dernierAjuste = -1;
  for (int32_t i = 0; i <= derniere; ++i) {
    TypeColonneAjustement& c = AColonnes[size_t(i)];
    if (c.Declaree <= 0) continue;
    const int32_t base = AParametres.ColonnesManuelles ? std::abs(c.Courante) : c.Declaree;
    // The last proportional column takes the whole rest, so rounding loses no pixel: 100 shared by
    // three equal columns gives 33, 33 and 34. The others are capped at what remains.
    int32_t w = i == derniere ? a - somme : std::min(PartArrondie(a, base, p), a - somme);
    // With a room of 25, a minimum of 10 and declared widths 40 and 10, the first column gets 20
    // and the second would get 5, so the loop stops. The first then keeps 20 as Exterieure, but
    // its Courante becomes 25.
    if (w < AParametres.LargeurMinColonne) break;
    c.Exterieure = w;
    c.Courante = w;
    c.Ajustee = true;
    somme += w;
    dernierAjuste = i;
  }
  // An early stop leaves room: the last fitted column's stored width takes it.
  if (dernierAjuste >= 0 && somme != a) AColonnes[size_t(dernierAjuste)].Courante += a - somme;
  return a;
}

TypeDerniereColonne LargeurDerniereColonneApresRedimensionnement(int32_t ATotalPrecedent, int32_t ASommeAutres,
                                                                 int32_t ALargeurActuelle) {
  // With a former total of 300 and a current width of 60, others at 250 leave 50, which is used;
  // others at 290 leave 10, which gives 20 and a new layout. A column already at 15 that keeps its
  // 15 is raised to 20 without one.
  const int32_t reste = ATotalPrecedent - ASommeAutres;
  if (reste < std::min(LargeurMinDerniereColonneSelec, ALargeurActuelle)) return {LargeurMinDerniereColonneSelec, true};
  return {std::max(reste, LargeurMinDerniereColonneSelec), false};
}

int32_t CalculerLargeurIdealeSelec(int32_t ALargeurHorsColonnes, std::span<const int32_t> ALargeursVisibles,
                                   int32_t ABordDroitTri) {
  int32_t r = ALargeurHorsColonnes;
  // Fixed columns carry negative widths, so magnitudes are added.
  for (int32_t l : ALargeursVisibles) r += std::abs(l);
  return std::max(r, ABordDroitTri);
}

int32_t CalculerHauteurMinSelec(const TypeMesureHauteurMin& AMesure) {
  // Each row counts with its grid line: two 18-pixel rows with 1-pixel lines take 38.
  return AMesure.HauteurPanelTri + AMesure.HauteurBarreHorizontale + AMesure.HauteurHorsLignes +
         (AMesure.HauteurLigne + AMesure.LargeurLigne) * AMesure.NbLignesMin;
}

bool AutoriserDeplacementColonneSelec(int32_t AFrom, int32_t ATo, bool AAvecCheck, int32_t AGroupements,
                                      const std::function<bool(int32_t)>& APeutGrouper) {
  const int32_t premiere = AAvecCheck ? 1 : 0;
  if (AFrom < premiere || ATo < premiere) return false;
  if (AGroupements <= 0 || AFrom == ATo) return true;
  // In a check list with two grouping columns, premiere is 1 and fin is 3, so positions 1 and 2
  // group. Moving 5 to 2 needs a column that may group; moving 1 to 3 needs the column at 3 to be
  // able to.
  const int32_t fin = premiere + AGroupements; // first position after the grouping columns
  // An empty APeutGrouper means that no column may group; past the next test it is therefore known
  // to be callable.
  const bool peutGrouper = APeutGrouper && APeutGrouper(AFrom);
  if (!peutGrouper) return ATo >= fin;
  // A grouping column leaving the grouping places: the first column after
  // them slides into the last one and must be able to group.
  if (AFrom < fin && ATo >= fin) return APeutGrouper(fin);
  return true;
}

int32_t ReparerColonnesTri(int32_t& AColonneTri1, int32_t& AColonneTri2, std::span<const int32_t> ARangsColonnes,
                           const std::function<bool(int32_t)>& AEstVisible) {
  int32_t changes = 0;
  const int32_t premiere = ARangsColonnes.empty() ? -1 : ARangsColonnes[0];
  // The first sort is repaired before the second, which is compared with the result. With ranks 4,
  // 2, 7 and both sort columns hidden, they become 4 and 2, and the answer is 3. A negative column
  // is left alone, and without a replacement the sort becomes -1.
  if (AColonneTri1 >= 0 && !AEstVisible(AColonneTri1)) {
    AColonneTri1 = premiere;
    changes |= 1;
  }
  if (AColonneTri2 >= 0 && !AEstVisible(AColonneTri2)) {
    AColonneTri2 = premiere;
    if (premiere == AColonneTri1) AColonneTri2 = ARangsColonnes.size() > 1 ? ARangsColonnes[1] : -1;
    changes |= 2;
  }
  return changes;
}

bool EstColonneTriableSelec(int32_t AColonne, std::span<const int32_t> ATriNonAutorise) {
  if (AColonne < 0) return false;
  // An empty list of refusals lets every column from 0 up be sorted.
  return std::find(ATriNonAutorise.begin(), ATriNonAutorise.end(), AColonne) == ATriNonAutorise.end();
}

} // namespace Quorlin
