// The smart search's matcher and ranker over any candidates and query.  The
// first byte chooses the depth, the second the maximum of rows; the rest is
// UTF-16 text (two bytes a unit): the query up to the first line feed, then
// one candidate a line.  Every result must carry a mask as long as its
// normalised candidate, scores within their bounds, the ranking in order.
#include "platform/rtl/Chaine.h"
#include "ui/controls/QLSmartSearchRecherche.h"

#include <cstddef>
#include <cstdint>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  if (ATaille < 2) return 0;
  const auto profondeur = TypeSearchDepth(AData[0] % 3);  // the unfiltered depth ranks nothing
  const int32_t max = AData[1] % 20;
  String texte;
  for (size_t i = 2; i + 1 < ATaille; i += 2) texte += char16_t(AData[i] | (AData[i + 1] << 8));

  TRechercheSmartSearch recherche;
  String requete;
  bool premiere = true;
  size_t debut = 0;
  for (size_t i = 0; i <= texte.size(); ++i) {
    if (i < texte.size() && texte[i] != u'\n') continue;
    String ligne = texte.substr(debut, i - debut);
    if (premiere) requete = Trim(ligne);
    else recherche.Candidats().push_back({ligne, nullptr});
    premiere = false;
    debut = i + 1;
  }
  if (requete.empty()) return 0;

  TSearchResults resultats;
  recherche.Classer(requete, profondeur, max, resultats);
  const auto& candidats = recherche.LireCandidats();
  const auto& normalises = recherche.CandidatsNormalises();
  if (normalises.size() != candidats.size()) __builtin_trap();
  if (resultats.size() > candidats.size()) __builtin_trap();
  for (size_t k = 0; k < resultats.size(); ++k) {
    const TResultInfo& r = resultats[k];
    if (r.FMatchLevel == 0 || r.FMatchLevel > KNiveauExact) __builtin_trap();
    if ((r.FMatchType == mtPerfect) != (r.FMatchLevel >= KNiveauNormalise)) __builtin_trap();
    if (r.FMatchType == mtMediumPos && r.FMatchLevel >= KNiveauPhrase) __builtin_trap();
    if (r.FMatchType == mtLow && r.FMatchLevel > 0) __builtin_trap();
    if (k > 0 && ResultatAvant(r, resultats[k - 1])) __builtin_trap();
    for (int32_t v : r.FWordMask)
      if (v != 0 && v != 1) __builtin_trap();
    // The mask belongs to the normalised form of the result's candidate.
    bool trouve = false;
    for (size_t i = 0; i < candidats.size() && !trouve; ++i)
      trouve = candidats[i].Texte == r.FString && normalises[i].size() == r.FWordMask.size();
    if (!trouve) __builtin_trap();
  }
  bool egales = false;
  const int32_t lignes = TRechercheSmartSearch::LignesAffichees(resultats, max, requete, egales);
  if (lignes < 0 || lignes > max || size_t(lignes) > resultats.size()) __builtin_trap();
  return 0;
}
