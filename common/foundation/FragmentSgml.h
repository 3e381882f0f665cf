// Tags of SGML and HTML fragments.
#pragma once

#include "platform/rtl/Chaine.h"

#include <memory>
#include <mutex>

struct pcre2_real_code_16;

namespace Quorlin {

// One regular expression (PCRE2, UTF-16 code units), compiled on first use and
// kept for the life of its holder.
class TOptimInitRegEx {
public:
  struct TLiberateur { void operator()(pcre2_real_code_16* ACode) const; };
  using TRegExCompilee = std::unique_ptr<pcre2_real_code_16, TLiberateur>;

  explicit TOptimInitRegEx(String AMotif) : FMotif(std::move(AMotif)) {}
  TOptimInitRegEx(const TOptimInitRegEx&) = delete;
  TOptimInitRegEx& operator=(const TOptimInitRegEx&) = delete;

  // A copy of the compiled expression, the caller's own.  Compiled once, under
  // a once-flag so that threads may share the holder from the start.  A pattern
  // that does not compile raises EArgumentException.
  TRegExCompilee RegEx();

private:
  String FMotif;
  std::once_flag FUneFois;
  TRegExCompilee FCode;
  String FErreur;
};

// Every tag ("<\/?\w[^>]*>") replaced by one space; with ACompacter, double
// spaces then become single ones and the result is trimmed.
String SupprimerBalises(StringView ATexte, bool ACompacter);

} // namespace Quorlin
