#include "foundation/EtapesComparaison.h"

#include "foundation/GestionIcu.h"

namespace Quorlin {

namespace {

template <class T> int32_t Ordre(T A, T B) { return A < B ? -1 : (B < A ? 1 : 0); }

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
  AResultat = ComparerChainesUtilisateur(A, B, NORM_IGNORECASE);
  return AResultat != 0;
}

bool ComparerTexteAvecCasse(const String& A, const String& B, int32_t& AResultat) {
  AResultat = ComparerChainesUtilisateur(A, B, 0);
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
  return ComparerChainesUtilisateur(A, B, NORM_IGNORECASE | NORM_IGNORENONSPACE);
}

} // namespace Quorlin
