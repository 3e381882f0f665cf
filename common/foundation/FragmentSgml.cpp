/*
 * Strips tags from markup text with one PCRE2 pattern held for the whole process. The static
 * holder compiles the pattern on the first call, and each call then matches with its own copy of
 * the compiled code and its own match data, so concurrent calls share nothing that matching writes
 * to.
 */
#include "common/foundation/FragmentSgml.h"

#include "platform/rtl/Exception.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <new>

namespace Quorlin {

void TOptimInitRegEx::TLiberateur::operator()(pcre2_real_code_16* ACode) const { pcre2_code_free(ACode); }

TOptimInitRegEx::TRegExCompilee TOptimInitRegEx::RegEx() {
  // A failed compile is recorded in FErreur and thrown after the block: an exception leaving
  // call_once would keep the flag unset, and each later call would compile again.
  std::call_once(FUneFois, [this] {
    int erreur = 0;
    PCRE2_SIZE position = 0;
    FCode.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(FMotif.data()), FMotif.size(), 0, &erreur,
                              &position, nullptr));
    if (!FCode) {
      PCRE2_UCHAR tampon[256] = {};
      pcre2_get_error_message(erreur, tampon, 256);
      FErreur = String(reinterpret_cast<const char16_t*>(tampon)) + u" (" + FMotif + u", " +
                IntToStr(static_cast<int64_t>(position)) + u")";
    }
  });
  if (!FCode) throw EArgumentException(FErreur);
  return TRegExCompilee(pcre2_code_copy(FCode.get()));
}

namespace {

TOptimInitRegEx& ExpressionBalise() {
  static TOptimInitRegEx expression(u"<\\/?\\w[^>]*>");
  return expression;
}

} // namespace

String SupprimerBalises(StringView ATexte, bool ACompacter) {
  TOptimInitRegEx::TRegExCompilee code = ExpressionBalise().RegEx();
  std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> donnees(
      pcre2_match_data_create_from_pattern(code.get(), nullptr), &pcre2_match_data_free);
  if (!donnees) throw std::bad_alloc();
  String r;
  r.reserve(ATexte.size());
  PCRE2_SIZE depart = 0;
  const auto sujet = reinterpret_cast<PCRE2_SPTR>(ATexte.data());
  while (depart <= ATexte.size()) {
    // Offsets count UTF-16 code units. In a text of one letter, a three-character tag and one
    // letter, ov is {1, 4}: the first letter and a space are appended and the search resumes at 4.
    // The next call finds nothing, and the last letter is added after the loop.
    const int rc = pcre2_match(code.get(), sujet, ATexte.size(), depart, PCRE2_NOTEMPTY, donnees.get(), nullptr);
    if (rc < 0) break;  // no more tags (matching errors cannot arise with this pattern)
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(donnees.get());
    r.append(ATexte.substr(depart, ov[0] - depart));
    r.push_back(u' ');
    depart = ov[1];
  }
  if (depart < ATexte.size()) r.append(ATexte.substr(depart));
  if (ACompacter) r = Trim(StringReplaceTout(r, u"  ", u" "));
  return r;
}

} // namespace Quorlin
