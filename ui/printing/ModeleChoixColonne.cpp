/*
 * Holds the state behind a column chooser and decides which changes to it are allowed. Construire
 * fills it; FOrdre then ranks all the columns, while FAffichees and FCachees split their element
 * numbers into displayed and hidden. FAffichees keeps the relative order of FOrdre, so a change to
 * one must be matched in the other. The cumul levels are derived data: RecalculerCumuls rebuilds
 * them from the order, the displayed columns and the wanted count. Deplacer checks its own move,
 * but Passer does not call PassageAutorise, so its caller must ask first. DescriptifsResultat
 * turns the final state back into ranked descriptors.
 */
#include "ui/printing/ModeleChoixColonne.h"

#include "foundation/EtapesComparaison.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"

#include <algorithm>

namespace Quorlin {

namespace {

// Such a column can neither be moved nor give up its row: DeplacementAutorise tests it on the
// moved row and on the row of arrival.
bool Immobile(const TypeDescriptifColonne& AD) { return AD.Fixe || AD.FixedRight; }

} // namespace

// ---------------------------------------------------------------------------
// Filling

void TModeleChoixColonne::Vider() {
  FCles.clear();
  FOrdre.clear();
  FClesCumulees.clear();
  FDescriptifs.clear();
  FElements.clear();
  FAffichees.clear();
  FCachees.clear();
  FToutesFixes = false;
}

void TModeleChoixColonne::Construire(const std::vector<TypeDescriptifColonne>& ADescriptifs, int32_t ABorneCombo,
                                     bool AAvecZeroCumul, int32_t ANbCumuls, int32_t ANbCumulsMax) {
  Vider();
  FAvecZeroCumul = AAvecZeroCumul;
  FNbCumuls = ANbCumuls;
  FNbCumulsMax = ANbCumulsMax;
  FBorneCombo = ABorneCombo >= 1 && ABorneCombo <= 8 ? ABorneCombo : 8;
  // With no levels allowed the count is forced to 0; otherwise a count of 0 becomes 1 when the
  // list does not accept zero levels.
  if (FNbCumulsMax == 0)
    FNbCumuls = 0;
  else if (FNbCumuls == 0 && !FAvecZeroCumul)
    FNbCumuls = 1;

  // emplace leaves an existing entry alone and reports it through second, which is how a repeated
  // key is caught, whether it comes from a column or a super-column.
  auto ajouter = [this](const String& ACle, const TypeDescriptifColonne& AD) {
    if (!FDescriptifs.emplace(ACle, AD).second)
      throw EListError(Res(RS_ChoixColonneCleEnDoublon));
  };
  int32_t fixes = 0;
  // A super-column is kept under the key it was first given ("Surcol_n"
  // when made here), whatever its sub-columns make of its name.
  std::map<int32_t, String> clesSurcolonnes;
  for (const TypeDescriptifColonne& d : ADescriptifs) {
    if (d.Nom.empty()) continue;
    // Sub-columns do not enter the model under their own key: the super-column stands for them, at
    // the place of its first sub-column in the order.
    if (AvecSurcolonnes && d.IndexSurcolonne > 0) {
      auto s = Surcolonnes.find(d.IndexSurcolonne);
      if (s == Surcolonnes.end()) {
        TypeDescriptifColonne surcol = TypeDescriptifColonne::CreateSurcol(d.LibelleCourt, d);
        surcol.EstAutogen = true;
        FOrdre.push_back(surcol.Nom);
        clesSurcolonnes[d.IndexSurcolonne] = surcol.Nom;
        Surcolonnes[d.IndexSurcolonne] = std::move(surcol);
      } else if (s->second.EstAutogen) {
        s->second.AjouterSouscolonne(d);
      } else {
        // A super-column that was not made here is used as it stands: the sub-column is not added
        // to it, and its key enters the order once.
        const String cle = s->second.Nom;
        if (std::find(FOrdre.begin(), FOrdre.end(), cle) == FOrdre.end()) FOrdre.push_back(cle);
        clesSurcolonnes[d.IndexSurcolonne] = cle;
      }
      continue;
    }
    FOrdre.push_back(d.Nom);
    ajouter(d.Nom, d);
    if (d.Fixe) ++fixes;
  }
  // Done only after the loop because FDescriptifs stores a copy: sub-columns added to Surcolonnes
  // later would be absent from it.
  for (const auto& [index, cle] : clesSurcolonnes) {
    const TypeDescriptifColonne& s = Surcolonnes.at(index);
    ajouter(cle, s);
    if (s.Fixe) ++fixes;
  }
  // Counts Fixe alone, not FixedRight. A model without columns gives 0 == 0 and so counts as
  // entirely fixed.
  FToutesFixes = fixes == int32_t(FDescriptifs.size());

  for (const auto& [cle, d] : FDescriptifs) FCles.push_back(cle);
  // The comparison reads the labels through D, so every descriptor must be registered before this
  // sort.
  std::sort(FCles.begin(), FCles.end(), [this](const String& A, const String& B) {
    int32_t r = 0;
    ComparerTexteSansCasse(D(A).LibelleLong, D(B).LibelleLong, r);
    return r < 0;
  });
  // Numbers start at 1, which leaves 0 free as the answer of Element for an unknown key.
  for (size_t i = 0; i < FCles.size(); ++i) FElements[FCles[i]] = uint32_t(i + 1);

  for (const String& cle : FOrdre) {
    const TypeDescriptifColonne& d = D(cle);
    // A FixedRight column is displayed even when its descriptor says it is not visible.
    if (d.Visible || d.FixedRight)
      FAffichees.push_back(Element(cle));
    else
      FCachees.insert(Element(cle));
  }
  RecalculerCumuls();
  Changer();
  SetNombreCumuls(FNbCumuls);
}

// ---------------------------------------------------------------------------
// State

uint32_t TModeleChoixColonne::Element(const String& ACle) const {
  auto e = FElements.find(ACle);
  return e == FElements.end() ? 0 : e->second;
}

String TModeleChoixColonne::Cle(uint32_t AElement) const {
  return AElement >= 1 && AElement <= FCles.size() ? FCles[AElement - 1] : String();
}

// A removed column keeps its key in FCles but loses its descriptor, so its old number gives
// nullptr unless AjouterColonnes has brought the key back.
const TypeDescriptifColonne* TModeleChoixColonne::Descriptif(uint32_t AElement) const {
  auto d = FDescriptifs.find(Cle(AElement));
  return d == FDescriptifs.end() ? nullptr : &d->second;
}

bool TModeleChoixColonne::EstAffiche(const String& ACle) const {
  const uint32_t e = Element(ACle);
  return e && std::find(FAffichees.begin(), FAffichees.end(), e) != FAffichees.end();
}

bool TModeleChoixColonne::EstCumul(const String& ACle) const {
  return std::find(FClesCumulees.begin(), FClesCumulees.end(), ACle) != FClesCumulees.end();
}

int32_t TModeleChoixColonne::NiveauCumul(const String& ACle) const {
  auto c = std::find(FClesCumulees.begin(), FClesCumulees.end(), ACle);
  return c == FClesCumulees.end() ? 0 : int32_t(c - FClesCumulees.begin()) + 1;
}

String TModeleChoixColonne::CleLigne(int32_t ACote, int32_t ALigne) const {
  if (ALigne < 1) return {};
  if (ACote == 1) return ALigne <= int32_t(FAffichees.size()) ? Cle(FAffichees[size_t(ALigne - 1)]) : String();
  if (ALigne > int32_t(FCachees.size())) return {};
  // The set iterates by ascending element number, which is label order for the columns of
  // Construire; those added later come after them.
  return Cle(*std::next(FCachees.begin(), ALigne - 1));
}

void TModeleChoixColonne::Changer() {
  if (OnChange) OnChange();
}

// ---------------------------------------------------------------------------
// Cumul levels

std::vector<int32_t> TModeleChoixColonne::EntreesCombo() const {
  std::vector<int32_t> entrees;
  // The tightest bound wins: a combo bound of 8 and a maximum of 3 give 0, 1, 2, 3 when zero is
  // accepted and 1, 2, 3 otherwise.
  const int32_t haut = std::min({FBorneCombo, 8, FNbCumulsMax});
  for (int32_t n = FAvecZeroCumul ? 0 : 1; n <= haut; ++n) entrees.push_back(n);
  return entrees;
}

int32_t TModeleChoixColonne::IndexCombo() const {
  // Without a zero entry the rows start at count 1, so a count of 2 is at index 1; with it, the
  // index equals the count.
  return !FAvecZeroCumul && FNbCumuls > 0 ? FNbCumuls - 1 : FNbCumuls;
}

bool TModeleChoixColonne::NombreCumulsPossible(int32_t ANombre) const {
  // Also protects the indexing of the loop below, which reads the first ANombre displayed columns.
  if (int32_t(FAffichees.size()) < ANombre) return false;
  if (CumulsParMarque) {
    // Counted in display order, stopping at the count: an empty list
    // allows none, not even 0.
    int32_t cumulables = 0;
    for (uint32_t e : FAffichees) {
      if (Descriptif(e)->Cumulable) ++cumulables;
      if (cumulables >= ANombre) return true;
    }
    return false;
  }
  // Here levels go by position, so the first ANombre displayed columns must all be cumulable. A
  // count of 0 passes, even with an empty list.
  for (int32_t i = 0; i < ANombre; ++i)
    if (!Descriptif(FAffichees[size_t(i)])->Cumulable) return false;
  return true;
}

bool TModeleChoixColonne::SetNombreCumuls(int32_t ANombre) {
  if (!NombreCumulsPossible(ANombre)) return false;
  FNbCumuls = ANombre;
  RecalculerCumuls();
  return true;
}

// Reads the displayed state through EstAffiche, so the lists must be up to date before the call.
void TModeleChoixColonne::RecalculerCumuls() {
  FClesCumulees.clear();
  const auto complet = [this] { return int32_t(FClesCumulees.size()) >= FNbCumuls; };
  if (CumulsParMarque) {
    // Marked columns are served first, then the remaining cumulable ones. With A cumulable, B
    // marked and two levels, the result is B then A, so level order can differ from column order.
    // FNbCumuls is left alone in this mode, even when too few columns qualify.
    for (const String& cle : FOrdre) {
      if (complet()) break;
      if (EstAffiche(cle) && D(cle).Cumulee) FClesCumulees.push_back(cle);
    }
    for (const String& cle : FOrdre) {
      if (complet()) break;
      if (EstAffiche(cle) && D(cle).Cumulable && !EstCumul(cle)) FClesCumulees.push_back(cle);
    }
    return;
  }
  for (const String& cle : FOrdre) {
    if (complet()) break;
    if (!EstAffiche(cle)) continue;
    if (!D(cle).Cumulable) {
      // A displayed column that is not cumulable ends the run of levels and lowers the count for
      // good: with A and B cumulable, C not, and 3 levels wanted, A and B remain and FNbCumuls
      // becomes 2.
      FNbCumuls = int32_t(FClesCumulees.size());
      break;
    }
    FClesCumulees.push_back(cle);
  }
}

// ---------------------------------------------------------------------------
// Moves

bool TModeleChoixColonne::DeplacementAutorise(int32_t ADe, int32_t AVers,
                                              const std::vector<int32_t>& ALignesSelectionnees) const {
  if (CumulsParMarque) return true;
  // The dragged row only sets the shift; each selected row is then checked as if moved by the same
  // distance.
  const int32_t d = AVers - ADe;
  const int32_t n = int32_t(FAffichees.size());
  auto a = [this](int32_t ALigne) -> const String { return Cle(FAffichees[size_t(ALigne - 1)]); };
  for (int32_t r : ALignesSelectionnees) {
    // The range tests must come before any call of a(), which indexes FAffichees without a check.
    if (r < 1 || r > n || Immobile(D(a(r)))) return false;
    if (r + d < 1 || r + d > n) return false;
    if (d != 0 && Immobile(D(a(r + d)))) return false;
    // When zero levels are not accepted, a column that cannot be cumulated may not land on a row
    // that holds a level.
    if (!FAvecZeroCumul && !D(a(r)).Cumulable && EstCumul(a(r + d))) return false;
    // A level leaving the top block lets the next column rise into it, so that column must be
    // cumulable. With A and B as levels, taking A to row 3 gives B, C, A: C becomes the second
    // level.
    if (FNbCumuls > 0 && AVers > FNbCumuls && EstCumul(a(r)) &&
        (FNbCumuls + 1 > n || !D(a(FNbCumuls + 1)).Cumulable))
      return false;
  }
  return true;
}

bool TModeleChoixColonne::BoutonHautAutorise(const std::vector<int32_t>& ALignesSelectionnees) const {
  // An empty selection must stop here: min_element would return end(), which cannot be
  // dereferenced.
  if (ALignesSelectionnees.empty()) return false;
  const int32_t p = *std::min_element(ALignesSelectionnees.begin(), ALignesSelectionnees.end());
  return DeplacementAutorise(p, p - 1, ALignesSelectionnees);
}

bool TModeleChoixColonne::BoutonBasAutorise(const std::vector<int32_t>& ALignesSelectionnees) const {
  if (ALignesSelectionnees.empty()) return false;
  const int32_t p = *std::min_element(ALignesSelectionnees.begin(), ALignesSelectionnees.end());
  return DeplacementAutorise(p, p + 1, ALignesSelectionnees);
}

bool TModeleChoixColonne::Deplacer(uint32_t AElement, uint32_t AElementCible) {
  if (FToutesFixes) return false;
  auto de = std::find(FAffichees.begin(), FAffichees.end(), AElement);
  auto vers = std::find(FAffichees.begin(), FAffichees.end(), AElementCible);
  if (de == FAffichees.end() || vers == FAffichees.end()) return false;
  // Both rows are computed before the erase, which invalidates the iterators and shifts the rows
  // behind it.
  const int32_t p = int32_t(de - FAffichees.begin()) + 1, q = int32_t(vers - FAffichees.begin()) + 1;
  if (!DeplacementAutorise(p, q, {p})) return false;
  FAffichees.erase(de);
  // After the erase, inserting at q - 1 puts the element on row q in both directions: in A B C D,
  // A taken to C gives B C A D, and D taken to B gives A D B C.
  FAffichees.insert(FAffichees.begin() + (q - 1), AElement);
  const String cle = Cle(AElement);
  const auto o = std::find(FOrdre.begin(), FOrdre.end(), cle);
  // The same rule applied to FOrdre, with the target index taken before the erase. Hidden columns
  // in between do not disturb it, so the displayed columns keep the same relative order in both
  // lists.
  const int32_t cible = int32_t(std::find(FOrdre.begin(), FOrdre.end(), Cle(AElementCible)) - FOrdre.begin());
  FOrdre.erase(o);
  FOrdre.insert(FOrdre.begin() + cible, cle);
  Changer();
  if (D(Cle(FAffichees[size_t(q - 1)])).Cumulable) RecalculerCumuls();
  return true;
}

// ---------------------------------------------------------------------------
// Passages

bool TModeleChoixColonne::PassageAutorise(uint32_t AElement, int32_t ASens, const std::set<String>& ASelection) const {
  const String c = Cle(AElement);
  if (c.empty()) return false;
  if (D(c).ToujoursVisible || D(c).FixedRight) return false;
  // A column that holds no level, hidden ones included, can pass without affecting the others.
  if (FNbCumuls <= 0 || !EstCumul(c)) return true;
  // Hiding a cumul level: the displayed cumulable columns after it, not
  // hidden with it, must take the levels over.
  const auto debut = std::find(FOrdre.begin(), FOrdre.end(), c) + 1;
  // r counts the levels to fill, starting with the one leaving; a counts the displayed cumulable
  // columns that stay. With levels A and B followed by a cumulable C, hiding A alone gives r = 2
  // and a = 1 at B, then a = 2 at C, where the scan stops.
  int32_t r = 1, a = 0;
  const String* dernier = nullptr;
  for (auto x = debut; x != FOrdre.end(); ++x) {
    dernier = &*x;
    const bool affiche = EstAffiche(*x), cumul = EstCumul(*x), dansP = ASelection.count(*x) > 0;
    const bool cumulable = D(*x).Cumulable;
    if (affiche && cumul) ++r;
    if (affiche && cumulable && !dansP) ++a;
    if (affiche && !cumulable) break;
    if (affiche && !cumul && !dansP && r <= a) break;
  }
  // Either nothing follows the column, or the scan ended on a column that cannot hold a level.
  if (!dernier || !D(*dernier).Cumulable) return false;
  // Stopping before the last key on a cumulable column can only come from the r <= a exit, so
  // enough replacements were found.
  if (*dernier != FOrdre.back()) return true;
  const bool tout = ASens == SensToutAffiche || ASens == SensToutCache;
  return EstAffiche(*dernier) && !EstCumul(*dernier) && (tout || ASelection.count(*dernier) == 0);
}

void TModeleChoixColonne::Passer(const std::vector<uint32_t>& AElements, bool AVersAffichees) {
  for (uint32_t e : AElements) {
    const String cle = Cle(e);
    if (cle.empty()) continue;
    if (AVersAffichees) {
      FCachees.erase(e);
      // An element already displayed is not added twice, so a repeated request does no harm to the
      // list.
      if (std::find(FAffichees.begin(), FAffichees.end(), e) == FAffichees.end()) FAffichees.push_back(e);
    } else {
      std::erase(FAffichees, e);
      FCachees.insert(e);
    }
    // at() throws for a key without descriptor, so elements of removed columns must not be passed
    // in.
    FDescriptifs.at(cle).Visible = AVersAffichees;
  }
  if (AVersAffichees) {
    // A column shown again takes its place in the column order.
    std::map<String, size_t> rangs;
    for (size_t i = 0; i < FOrdre.size(); ++i) rangs[FOrdre[i]] = i;
    // With the order A B C and A C displayed, showing B first gives A C B, then A B C. Hiding
    // needs no sort, since an erase keeps the order of the rest.
    std::stable_sort(FAffichees.begin(), FAffichees.end(),
                     [&](uint32_t A, uint32_t B) { return rangs[Cle(A)] < rangs[Cle(B)]; });
  }
  // The levels are rebuilt before OnChange, so the callback reads lists and levels that agree.
  RecalculerCumuls();
  Changer();
}

// ---------------------------------------------------------------------------
// Columns of a dynamic provider

void TModeleChoixColonne::AjouterColonnes(const std::vector<TypeDescriptifColonne>& ADescriptifs) {
  for (const TypeDescriptifColonne& d : ADescriptifs) {
    if (d.Nom.empty() || FDescriptifs.count(d.Nom)) continue;
    FCles.push_back(d.Nom);
    // The new number is the size of FCles after the append. Numbers already given out stay valid
    // because no key is inserted before them.
    const uint32_t e = uint32_t(FCles.size());
    FElements[d.Nom] = e;
    FOrdre.push_back(d.Nom);
    FDescriptifs.emplace(d.Nom, d);
    if (d.Visible)
      FAffichees.push_back(e);
    else
      FCachees.insert(e);
  }
  RecalculerCumuls();
  Changer();
}

// FCles keeps the removed keys on purpose of numbering: Cle finds a key by position, and erasing
// one would shift all later elements. ACles must not be the vector returned by Ordre() or
// ClesCumulees(), since the loop erases from both.
void TModeleChoixColonne::RetirerColonnes(const std::vector<String>& ACles) {
  for (const String& cle : ACles) {
    const uint32_t e = Element(cle);
    if (!e || !FDescriptifs.count(cle)) continue;
    std::erase(FAffichees, e);
    FCachees.erase(e);
    std::erase(FOrdre, cle);
    std::erase(FClesCumulees, cle);
    FDescriptifs.erase(cle);
    FElements.erase(cle);
  }
  RecalculerCumuls();
  Changer();
}

// ---------------------------------------------------------------------------
// Results

int32_t TModeleChoixColonne::GetEtatColonnes(TypeResultatChoixColonnes& AResultat) const {
  AResultat.clear();
  int32_t affichees = 0;
  for (const String& cle : FOrdre) {
    const bool affiche = EstAffiche(cle);
    AResultat.emplace_back(cle, affiche);
    if (affiche) ++affichees;
  }
  return affichees;
}

std::vector<String> TModeleChoixColonne::ClesAffichees() const {
  std::vector<String> cles;
  for (uint32_t e : FAffichees) cles.push_back(Cle(e));
  return cles;
}

std::vector<TypeDescriptifColonne> TModeleChoixColonne::DescriptifsResultat() const {
  std::vector<TypeDescriptifColonne> resultat;
  // Extra ranks taken so far by expanded super-columns. For A, a super-column of two, then B, the
  // ranks are 1, then 2 and 3, then 4.
  int32_t decalage = 0;
  for (size_t k = 0; k < FOrdre.size(); ++k) {
    const String& cle = FOrdre[k];
    const TypeDescriptifColonne& d = D(cle);
    const bool affiche = EstAffiche(cle), cumul = EstCumul(cle);
    if (AvecSurcolonnes && d.IndexSurcolonne > 0 && !d.Souscolonnes.empty()) {
      int32_t ajoutees = 0;
      bool premierCumulable = true;
      // Iterates over copies, so the rank and flags set for the result do not alter the
      // descriptors of the model.
      for (TypeDescriptifColonne s : d.Souscolonnes) {
        s.Rang = int32_t(k) + decalage + ajoutees + 1;
        s.Visible = affiche;
        // A super-column holds a single level, so only its first cumulable sub-column is marked
        // with it.
        s.Cumulee = cumul && s.Cumulable && premierCumulable;
        if (s.Cumulable) premierCumulable = false;
        resultat.push_back(std::move(s));
        ++ajoutees;
      }
      // The first sub-column uses the rank of the super-column itself; only the others shift what
      // follows.
      if (ajoutees > 1) decalage += ajoutees - 1;
      continue;
    }
    TypeDescriptifColonne r = d;
    r.Rang = int32_t(k) + decalage + 1;
    r.Visible = affiche;
    r.Cumulee = cumul;
    resultat.push_back(std::move(r));
  }
  return resultat;
}

} // namespace Quorlin
