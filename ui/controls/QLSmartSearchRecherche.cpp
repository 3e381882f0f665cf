/*
 * Ranks candidate texts against a typed text and marks the characters that matched. Classer
 * normalises both sides, keeps whole-text and phrase matches first with positive levels, then, if
 * too few were found and the mode allows it, adds word-by-word matches with negative levels, and
 * sorts the lot. Positions are 1-based with 0 for "not found", while masks are 0-based with one
 * entry per normalised character. The normalised candidates are cached until Candidats hands out
 * the list for change.
 */
#include "ui/controls/QLSmartSearchRecherche.h"

#include "foundation/Chaine.h"

#include <algorithm>

namespace Quorlin {

String NormaliserPourRecherche(StringView ATexte) { return SupprimerAccents(AnsiUpperCase(ATexte)); }

// Cuts the text at blanks and control characters. A quote at the start of a word groups up to the
// closing one, a doubled quote inside stands for one, and a missing closing quote runs to the end:
// "a b" c gives two words, a b and c. A quote further inside a word is an ordinary character, and
// "" gives an empty word.
std::vector<String> MotsRecherche(StringView ATexte) {
  std::vector<String> mots;
  size_t i = 0;
  const size_t n = ATexte.size();
  auto blancs = [&] {
    while (i < n && ATexte[i] <= u' ') ++i;
  };
  blancs();
  while (i < n) {
    String mot;
    if (ATexte[i] == u'"') {
      ++i;
      while (i < n) {
        if (ATexte[i] == u'"') {
          if (i + 1 < n && ATexte[i + 1] == u'"') {
            mot += u'"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        mot += ATexte[i++];
      }
    } else {
      while (i < n && ATexte[i] > u' ') mot += ATexte[i++];
    }
    mots.push_back(std::move(mot));
    blancs();
  }
  return mots;
}

bool ResultatAvant(const TResultInfo& A, const TResultInfo& B) {
  if (A.FMatchLevel != B.FMatchLevel) return A.FMatchLevel > B.FMatchLevel;
  return CompareText(A.FString, B.FString) < 0;
}

std::vector<TCandidatRecherche>& TRechercheSmartSearch::Candidats() {
  // Fetch the list again for each round of changes: a text replaced through a reference kept
  // across a search leaves the count equal, and ActualiserCache would keep the old form.
  FCandidatsNormalises.clear();
  return FCandidats;
}

void TRechercheSmartSearch::ActualiserCache() {
  if (!FCandidatsNormalises.empty() && FCandidatsNormalises.size() == FCandidats.size()) return;
  FCandidatsNormalises.clear();
  FCandidatsNormalises.reserve(FCandidats.size());
  for (const auto& c : FCandidats) FCandidatsNormalises.push_back(NormaliserPourRecherche(c.Texte));
}

namespace {

void Marquer(std::vector<int32_t>& AMasque, int32_t APosition, size_t ALongueur) {
  // From a 1-based position to 0-based indexes, clipped to the mask: position 4 and length 2 mark
  // 3 and 4.
  const size_t debut = size_t(APosition - 1);
  const size_t fin = std::min(AMasque.size(), debut + ALongueur);
  for (size_t k = debut; k < fin; ++k) AMasque[k] = 1;
}

bool Chevauche(const std::vector<int32_t>& AMasque, int32_t APosition, size_t ALongueur) {
  const size_t debut = size_t(APosition - 1);
  const size_t fin = std::min(AMasque.size(), debut + ALongueur);
  for (size_t k = debut; k < fin; ++k)
    if (AMasque[k]) return true;
  return false;
}

// The words in order, each after the previous one; a word missing there is
// looked for anywhere it does not overlap a word already placed, which
// makes the match out of order.  Answers 0 when the candidate fails.
int32_t NiveauMots(const std::vector<String>& AMots, StringView ACandidat, TypeSearchDepth AProfondeur,
                   std::vector<int32_t>& AMasque) {
  int32_t somme = 0;
  bool desordre = false;
  int32_t q = 0;
  for (size_t j = 0; j < AMots.size(); ++j) {
    const String& mot = AMots[j];
    // The search resumes one character beyond the end of the previous word, leaving room for a
    // separator: after AB at 1, it starts at 1 + 2 + 1 = 4.
    q = j == 0 ? Pos(mot, ACandidat, 1)
               : Pos(mot, ACandidat, q + int32_t(AMots[j - 1].size()) + 1);
    // Once one word is out of order, the following ones are looked for from the start too. The
    // first word has no earlier place to try, so its absence fails the candidate.
    if (q == 0 || desordre) {
      if (j == 0 || AProfondeur == sdPosDependant) return 0;
      q = Pos(mot, ACandidat, 1);
      while (q > 0 && Chevauche(AMasque, q, mot.size())) q = Pos(mot, ACandidat, q + 1);
      if (q == 0) return 0;
      desordre = true;
    }
    Marquer(AMasque, q, mot.size());
    somme += q;
  }
  // The nearer the words are to the start, the higher the level. AB EF in "AB CD EF" gives -(1 +
  // 7) = -8; CD AB in "AB CD" is out of order, with a sum of 5, and drops by a further
  // KNiveauPhrase. An empty word list gives 0, so no match.
  return desordre ? -KNiveauPhrase - somme : -somme;
}

} // namespace

void TRechercheSmartSearch::Classer(StringView ATexte, TypeSearchDepth AProfondeur, int32_t AMaxResults,
                                    TSearchResults& AResultats) {
  AResultats.clear();
  AResultats.reserve(FCandidats.size());
  ActualiserCache();
  const String texte = NormaliserPourRecherche(ATexte);
  const std::vector<String> mots = MotsRecherche(texte);
  String phrase;
  // Rejoined with single spaces and without grouping quotes, so extra blanks in the typed text do
  // not prevent a phrase match.
  for (size_t j = 0; j < mots.size(); ++j) phrase += (j ? u" " : u"") + mots[j];

  std::vector<bool> trouves(FCandidats.size(), false);
  for (size_t i = 0; i < FCandidats.size(); ++i) {
    const String& c = FCandidatsNormalises[i];
    TResultInfo r;
    r.FWordMask.assign(c.size(), 0);
    if (c == texte) {
      r.FMatchType = mtPerfect;
      r.FMatchLevel = FCandidats[i].Texte == texte ? KNiveauExact : KNiveauNormalise;
      std::fill(r.FWordMask.begin(), r.FWordMask.end(), 1);
    } else if (const int32_t p = Pos(phrase, c, 1); p > 0) {
      r.FMatchType = mtMediumPos;
      r.FMatchLevel = KNiveauPhrase - p;
      Marquer(r.FWordMask, p, phrase.size());
    }
    // A phrase so far along that its level is not positive is left to the word pass.
    if (r.FMatchLevel > 0) {
      r.FObject = FCandidats[i].Objet;
      r.FString = FCandidats[i].Texte;
      AResultats.push_back(std::move(r));
      trouves[i] = true;
    }
  }

  // This pass may exceed AMaxResults, as nothing is cut here; LignesAffichees limits the rows.
  if (int32_t(AResultats.size()) < AMaxResults && AProfondeur != sdExactContains) {
    for (size_t i = 0; i < FCandidats.size(); ++i) {
      if (trouves[i]) continue;
      const String& c = FCandidatsNormalises[i];
      std::vector<int32_t> masque(c.size(), 0);
      const int32_t niveau = NiveauMots(mots, c, AProfondeur, masque);
      if (niveau == 0) continue;
      TResultInfo r;
      r.FObject = FCandidats[i].Objet;
      r.FString = FCandidats[i].Texte;
      r.FMatchLevel = niveau;
      r.FMatchType = mtLow;
      r.FWordMask = std::move(masque);
      AResultats.push_back(std::move(r));
    }
  }
  // Equal results keep the order of the candidates.
  std::stable_sort(AResultats.begin(), AResultats.end(), ResultatAvant);
}

int32_t TRechercheSmartSearch::LignesAffichees(const TSearchResults& AResultats, int32_t AMaxResults,
                                               StringView ATexte, bool& AToutesEgales) {
  AToutesEgales = true;
  int32_t lignes = 0;
  for (const auto& r : AResultats) {
    if (lignes < AMaxResults) ++lignes;
    if (r.FString != ATexte) AToutesEgales = false;
    // Past the row limit, the loop goes on only while the texts equal ATexte, to settle
    // AToutesEgales; the count no longer grows.
    if (lignes >= AMaxResults && !AToutesEgales) break;
  }
  return lignes;
}

} // namespace Quorlin
