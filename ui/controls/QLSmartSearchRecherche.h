// Matching and ranking of the smart search edit: the candidates, their
// normalised forms and the ranked results of a search.  No window here:
// the edit and its drop-down list show what this finds.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/Classe.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

enum TMatchType : uint8_t { mtPerfect, mtMediumPos, mtLow };

// How far matching goes: the phrase only; the words in order; the words in
// any order; no filtering at all (every candidate is shown).
enum TypeSearchDepth : uint8_t { sdExactContains, sdPosDependant, sdPosIndependant, sdCustom };

// Scores: the candidate is the text itself, or equal once normalised; the
// phrase found at a position (1-based) below KNiveauPhrase; words in order
// score minus the sum of their positions, out of order KNiveauPhrase less.
constexpr int32_t KNiveauExact = 100;
constexpr int32_t KNiveauNormalise = 99;
constexpr int32_t KNiveauPhrase = 50;

constexpr int32_t KMaxResultsDefaut = 8;

struct TResultInfo {
  TObjet* FObject = nullptr;
  String FString;  // as stored among the candidates
  int32_t FMatchLevel = 0;
  TMatchType FMatchType = mtLow;
  // One entry per character of the normalised candidate: 1 where it belongs
  // to a matched word.
  std::vector<int32_t> FWordMask;
};

using TSearchResults = std::vector<TResultInfo>;

// Upper case, then accents removed; compared ordinally afterwards.
String NormaliserPourRecherche(StringView ATexte);

// The words of a search text: blanks and control characters separate them,
// double quotes group ("" inside quotes is one quote).
std::vector<String> MotsRecherche(StringView ATexte);

// Higher level first; equal levels by the stored text, ASCII case ignored.
bool ResultatAvant(const TResultInfo& A, const TResultInfo& B);

struct TCandidatRecherche {
  String Texte;
  TObjet* Objet = nullptr;
};

class TRechercheSmartSearch {
public:
  // Reading the candidates for change drops the normalised cache.
  std::vector<TCandidatRecherche>& Candidats();
  const std::vector<TCandidatRecherche>& LireCandidats() const { return FCandidats; }
  const std::vector<String>& CandidatsNormalises() const { return FCandidatsNormalises; }

  // Ranks every candidate against ATexte (already trimmed and at least the
  // minimum length) into AResultats, best first.  The second pass (loose
  // word matching) runs only while fewer than AMaxResults results exist.
  void Classer(StringView ATexte, TypeSearchDepth AProfondeur, int32_t AMaxResults, TSearchResults& AResultats);

  // How many results fill the list (at most AMaxResults), and whether every
  // one listed is the search text itself.
  static int32_t LignesAffichees(const TSearchResults& AResultats, int32_t AMaxResults, StringView ATexte,
                                 bool& AToutesEgales);

private:
  void ActualiserCache();

  std::vector<TCandidatRecherche> FCandidats;
  std::vector<String> FCandidatsNormalises;
};

} // namespace Quorlin
