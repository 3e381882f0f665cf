#include "foundation/GenericsCommun.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <memory>

namespace Quorlin {

namespace {

// One collator per thread: creating one is costly, and sharing one between
// threads is not something ICU promises for every version.
const icu::Collator* CollateurLocal() {
  thread_local std::unique_ptr<icu::Collator> collateur = [] {
    UErrorCode erreur = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> c(icu::Collator::createInstance(icu::Locale::getDefault(), erreur));
    if (U_FAILURE(erreur)) c.reset();
    return c;
  }();
  return collateur.get();
}

} // namespace

int32_t ComparerChainesLocale(const String& A, const String& B) {
  if (const icu::Collator* c = CollateurLocal()) {
    UErrorCode erreur = U_ZERO_ERROR;
    UCollationResult r = c->compare(A.data(), static_cast<int32_t>(A.size()),
                                    B.data(), static_cast<int32_t>(B.size()), erreur);
    if (U_SUCCESS(erreur)) return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
  }
  int r = A.compare(B);
  return r < 0 ? -1 : r > 0 ? 1 : 0;
}

void ErreurEtendue() { throw ERangeError(Res(RS_ErreurEtendue)); }
void ErreurArgumentNonValide() { throw EArgumentException(Res(RS_ArgumentNonValide)); }
void ErreurInitialisationManquante() { throw EListError(Res(RS_ErreurInitialisation)); }
void ErreurComparateurReaffecte() { throw ENotSupportedException(Res(RS_ErreurNonReaffectable)); }

} // namespace Quorlin
