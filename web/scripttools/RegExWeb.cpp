/*
 * Compiles a pattern once with PCRE2 and runs it over UTF-16 text. The constructor builds the
 * compiled code and a match context holding the work limit; both are freed with the object.
 * Chercher runs one match with them, using a result block of its own, and Toutes calls it
 * repeatedly, moving the start forward until nothing more is found.
 */
#include "web/scripttools/RegExWeb.h"

#include "platform/rtl/Exception.h"

// Has to come before pcre2.h: it maps the unsuffixed names to the 16-bit library, which the casts
// from char16_t data rely on.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

namespace Quorlin {

namespace detail_regex_web {

// Enough for any sensible source line; a pathological one gives no match.
constexpr uint32_t LimiteCorrespondance = 5'000'000;

} // namespace detail_regex_web

struct TDonneesRegExWeb {
  pcre2_code* Code = nullptr;
  pcre2_match_context* Contexte = nullptr;
  ~TDonneesRegExWeb() {
    if (Contexte) pcre2_match_context_free(Contexte);
    if (Code) pcre2_code_free(Code);
  }
};

TRegExWeb::TRegExWeb(StringView AMotif, bool ASansCasse, bool ARefuserVide)
    : FDonnees(std::make_unique<TDonneesRegExWeb>()), FRefuserVide(ARefuserVide) {
  pcre2_compile_context* compilation = pcre2_compile_context_create(nullptr);
  pcre2_set_newline(compilation, PCRE2_NEWLINE_ANYCRLF);
  int erreur = 0;
  PCRE2_SIZE position = 0;
  // PCRE2_MATCH_INVALID_UTF lets text with an unpaired surrogate be searched; otherwise
  // pcre2_match would return an error, which Chercher would report as no match.
  FDonnees->Code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(AMotif.data()), AMotif.size(),
                                 PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | (ASansCasse ? PCRE2_CASELESS : 0), &erreur,
                                 &position, compilation);
  pcre2_compile_context_free(compilation);
  if (!FDonnees->Code) {
    PCRE2_UCHAR tampon[256] = {};
    pcre2_get_error_message(erreur, tampon, 256);
    throw EArgumentException(String(reinterpret_cast<const char16_t*>(tampon)) + u" (" + String(AMotif) + u")");
  }
  FDonnees->Contexte = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(FDonnees->Contexte, detail_regex_web::LimiteCorrespondance);
}

TRegExWeb::~TRegExWeb() = default;

bool TRegExWeb::Chercher(StringView ATexte, size_t ADepart, bool AAncre,
                         std::vector<std::pair<size_t, size_t>>& AGroupes) const {
  AGroupes.clear();
  if (ADepart > ATexte.size()) return false;
  std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> donnees(
      pcre2_match_data_create_from_pattern(FDonnees->Code, nullptr), &pcre2_match_data_free);
  if (!donnees) throw std::bad_alloc();
  const uint32_t options = (AAncre ? PCRE2_ANCHORED : 0) | (FRefuserVide ? PCRE2_NOTEMPTY : 0);
  const int rc = pcre2_match(FDonnees->Code, reinterpret_cast<PCRE2_SPTR>(ATexte.data()), ATexte.size(), ADepart,
                             options, donnees.get(), FDonnees->Contexte);
  // Negative codes cover both no match and the limit being reached.
  if (rc <= 0) return false;
  const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(donnees.get());
  const uint32_t n = pcre2_get_ovector_count(donnees.get());
  for (uint32_t i = 0; i < n; ++i) {
    if (ov[2 * i] == PCRE2_UNSET)
      AGroupes.emplace_back(0, 0);
    else
      AGroupes.emplace_back(ov[2 * i], ov[2 * i + 1] - ov[2 * i]);
  }
  return true;
}

std::vector<std::vector<String>> TRegExWeb::Toutes(StringView ATexte) const {
  std::vector<std::vector<String>> r;
  std::vector<std::pair<size_t, size_t>> groupes;
  size_t depart = 0;
  while (depart <= ATexte.size() && Chercher(ATexte, depart, false, groupes)) {
    std::vector<String> textes;
    for (const auto& g : groupes) textes.emplace_back(ATexte.substr(g.first, g.second));
    r.push_back(std::move(textes));
    const size_t fin = groupes[0].first + groupes[0].second;
    // An empty match at depart would be found again forever, so the start then moves one unit.
    // With a* on "baa", when empty matches are allowed: empty at 0, "aa" from 1 to 3, empty at 3,
    // then depart is 4 and the loop ends.
    depart = fin > depart ? fin : depart + 1;
  }
  return r;
}

} // namespace Quorlin
