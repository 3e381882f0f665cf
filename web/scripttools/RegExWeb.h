// Regular expressions of the web console's source model (PCRE2 over UTF-16):
// line breaks are CR, LF or CR LF, and every match is bounded in work so that
// no source text can hang the scan.
#pragma once

#include "platform/rtl/Chaine.h"

#include <memory>
#include <vector>

namespace Quorlin {

struct TDonneesRegExWeb;

class TRegExWeb {
public:
  // Raises EArgumentException when the pattern does not compile.
  TRegExWeb(StringView AMotif, bool ASansCasse, bool ARefuserVide);
  ~TRegExWeb();
  TRegExWeb(const TRegExWeb&) = delete;
  TRegExWeb& operator=(const TRegExWeb&) = delete;

  // The match found from ADepart (only at ADepart with AAncre): group 0 then
  // each group, as offsets into ATexte (a group that took no part is empty).
  // False when there is none, or when the match would take too much work.
  bool Chercher(StringView ATexte, size_t ADepart, bool AAncre,
                std::vector<std::pair<size_t, size_t>>& AGroupes) const;
  // Every match, left to right, with its groups' texts.
  std::vector<std::vector<String>> Toutes(StringView ATexte) const;

private:
  std::unique_ptr<TDonneesRegExWeb> FDonnees;
  bool FRefuserVide;
};

} // namespace Quorlin
