#include "foundation/EtapesComparaison.h"

#include <unicode/ucol.h>
#include <unicode/uloc.h>

#include <cstring>
#include <string>

namespace Quorlin {

namespace {

template <class T> int32_t Ordre(T A, T B) { return A < B ? -1 : (B < A ? 1 : 0); }

// Collators of the user's default locale, one per strength, opened on first
// use by each thread (a collator is not meant to be shared while in use) and
// opened again when the default locale changes.
class TCollateurs {
public:
  ~TCollateurs() { Fermer(); }

  UCollator* Pour(UColAttributeValue AForce) {
    const char* locale = uloc_getDefault();
    if (FLocale != locale) {
      Fermer();
      FLocale = locale;
    }
    UCollator*& c = FCollateurs[Indice(AForce)];
    if (!c) {
      // The C locale maps to en_US_POSIX, whose collation orders every
      // capital before every small letter at the primary level; case could
      // then never be ignored.  The root order is what a user expects there.
      const char* nom = std::strncmp(locale, "en_US_POSIX", 11) == 0 ? "" : locale;
      UErrorCode statut = U_ZERO_ERROR;
      c = ucol_open(nom, &statut);
      if (U_FAILURE(statut)) {
        statut = U_ZERO_ERROR;
        c = ucol_open("", &statut);
      }
      ucol_setStrength(c, AForce);
    }
    return c;
  }

private:
  static int Indice(UColAttributeValue AForce) {
    return AForce == UCOL_PRIMARY ? 0 : AForce == UCOL_SECONDARY ? 1 : 2;
  }
  void Fermer() {
    for (UCollator*& c : FCollateurs) {
      if (c) ucol_close(c);
      c = nullptr;
    }
  }

  std::string FLocale;
  UCollator* FCollateurs[3] = {};
};

int32_t ComparerLocale(const String& A, const String& B, UColAttributeValue AForce) {
  thread_local TCollateurs collateurs;
  const UCollationResult r =
      ucol_strcoll(collateurs.Pour(AForce), A.data(), static_cast<int32_t>(A.size()), B.data(),
                   static_cast<int32_t>(B.size()));
  return r == UCOL_LESS ? -1 : r == UCOL_GREATER ? 1 : 0;
}

} // namespace

bool ComparerEntiers(int32_t A, int32_t B, int32_t& AResultat) {
  AResultat = Ordre(A, B);
  return AResultat != 0;
}

bool ComparerOctets(uint8_t A, uint8_t B, int32_t& AResultat) {
  AResultat = int32_t(A) - int32_t(B);
  return AResultat != 0;
}

bool ComparerCardinaux(uint32_t A, uint32_t B, int32_t& AResultat) {
  AResultat = Ordre(A, B);
  return AResultat != 0;
}

bool ComparerEntiers64(int64_t A, int64_t B, int32_t& AResultat) {
  AResultat = Ordre(A, B);
  return AResultat != 0;
}

bool ComparerEntiersNatifs(intptr_t A, intptr_t B, int32_t& AResultat) {
  AResultat = Ordre(A, B);
  return AResultat != 0;
}

bool ComparerBooleens(bool A, bool B, int32_t& AResultat) {
  AResultat = Ordre<uint8_t>(A, B);
  return AResultat != 0;
}

bool ComparerReels(double A, double B, int32_t& AResultat) {
  AResultat = A == B ? 0 : (A < B ? -1 : 1);
  return AResultat != 0;
}

bool ComparerTexteSansCasse(const String& A, const String& B, int32_t& AResultat) {
  AResultat = ComparerLocale(A, B, UCOL_SECONDARY);
  return AResultat != 0;
}

bool ComparerTexteAvecCasse(const String& A, const String& B, int32_t& AResultat) {
  AResultat = ComparerLocale(A, B, UCOL_TERTIARY);
  return AResultat != 0;
}

bool ComparerMemoire(const void* A, const void* B, int32_t ALongueur, int32_t& AResultat) {
  AResultat = 0;
  const auto* a = static_cast<const uint8_t*>(A);
  const auto* b = static_cast<const uint8_t*>(B);
  for (int32_t i = 0; i < ALongueur; ++i)
    if (a[i] != b[i]) {
      AResultat = a[i] < b[i] ? -1 : 1;
      break;
    }
  return AResultat != 0;
}

bool ComparerTableauxOctetsEtape(const TBytes& A, const TBytes& B, int32_t& AResultat) {
  AResultat = ComparerTableauxOctets(A, B);
  return AResultat != 0;
}

int32_t ComparerTableauxOctets(const TBytes& A, const TBytes& B) {
  if (&A == &B || (A.empty() && B.empty())) return 0;
  if (A.size() != B.size()) return static_cast<int32_t>(A.size()) - static_cast<int32_t>(B.size());
  int32_t r;
  ComparerMemoire(A.data(), B.data(), static_cast<int32_t>(A.size()), r);
  return r;
}

bool ComparerTableauxCardinaux(std::span<const uint32_t> A, std::span<const uint32_t> B,
                               int32_t& AResultat) {
  const size_t n = A.size() < B.size() ? A.size() : B.size();
  for (size_t i = 0; i < n; ++i)
    if (ComparerCardinaux(A[i], B[i], AResultat)) return true;
  return ComparerEntiers64(static_cast<int64_t>(A.size()), static_cast<int64_t>(B.size()), AResultat);
}

int32_t ComparerChainesSansCasseNiAccents(const String& A, const String& B) {
  return ComparerLocale(A, B, UCOL_PRIMARY);
}

} // namespace Quorlin
