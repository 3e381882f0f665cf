// Comparison steps: each compares one key, writes the order into AResultat
// (< 0 before, 0 equal, > 0 after) and returns true when the values differ,
// so that a multi-key comparer chains steps and stops at the first key that
// differs:
//
//   int32_t r;
//   if (ComparerEntiers(a.Genre, b.Genre, r)) return r;
//   ComparerTexteSansCasse(a.Nom, b.Nom, r);
//   return r;
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <span>

namespace Quorlin {

bool ComparerEntiers(int32_t A, int32_t B, int32_t& AResultat);
// A - B itself, not brought down to -1/1.
bool ComparerOctets(uint8_t A, uint8_t B, int32_t& AResultat);
bool ComparerCardinaux(uint32_t A, uint32_t B, int32_t& AResultat);
bool ComparerEntiers64(int64_t A, int64_t B, int32_t& AResultat);
bool ComparerEntiersNatifs(intptr_t A, intptr_t B, int32_t& AResultat);
bool ComparerBooleens(bool A, bool B, int32_t& AResultat);
// 0 only for equal values: a NaN on either side gives 1 unless A < B.
bool ComparerReels(double A, double B, int32_t& AResultat);
// Locale comparisons in the user's default locale.
bool ComparerTexteSansCasse(const String& A, const String& B, int32_t& AResultat);
bool ComparerTexteAvecCasse(const String& A, const String& B, int32_t& AResultat);
// Unsigned bytes from the first; a length of 0 or less compares equal.
bool ComparerMemoire(const void* A, const void* B, int32_t ALongueur, int32_t& AResultat);
bool ComparerTableauxOctetsEtape(const TBytes& A, const TBytes& B, int32_t& AResultat);

// Shorter arrays first, whatever their bytes; equal lengths byte by byte.
int32_t ComparerTableauxOctets(const TBytes& A, const TBytes& B);
// Element by element; a prefix sorts first (1.2 < 1.2.0 < 1.10).
bool ComparerTableauxCardinaux(std::span<const uint32_t> A, std::span<const uint32_t> B,
                               int32_t& AResultat);
// Locale comparison ignoring case and accents (-1, 0, 1): the order of text
// fields in record tables.
int32_t ComparerChainesSansCasseNiAccents(const String& A, const String& B);

} // namespace Quorlin
