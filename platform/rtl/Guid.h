// TGUID: 16 bytes in the usual in-memory layout (D1 and D2, D3 little-endian
// when written as bytes), text form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
#pragma once

#include "platform/rtl/Chaine.h"

#include <array>
#include <cstddef>
#include <functional>

namespace Quorlin {

struct TGUID {
  uint32_t D1 = 0;
  uint16_t D2 = 0;
  uint16_t D3 = 0;
  std::array<uint8_t, 8> D4{};

  // Parses "{...}" at compile time too, so interface identifiers are constants.
  static constexpr TGUID De(const char* ATexte);
  // Parses the text form; false on anything else.  Braces are required.
  static bool Lire(StringView ATexte, TGUID& AGuid);
  // Raises EConvertError on a malformed text.
  static TGUID DepuisChaine(StringView ATexte);
  // Random version-4 GUID from the system's CSPRNG.
  static TGUID Nouveau();
  static constexpr TGUID Vide() { return TGUID(); }

  String EnChaine() const;
  constexpr bool EstVide() const {
    if (D1 || D2 || D3) return false;
    for (auto b : D4) if (b) return false;
    return true;
  }
  // The 16 bytes as laid out in memory on the original platform.
  std::array<uint8_t, 16> Octets() const;
  static TGUID DepuisOctets(const uint8_t* AOctets);

  friend constexpr bool operator==(const TGUID& A, const TGUID& B) {
    return A.D1 == B.D1 && A.D2 == B.D2 && A.D3 == B.D3 && A.D4 == B.D4;
  }
  friend constexpr bool operator!=(const TGUID& A, const TGUID& B) { return !(A == B); }
  // Field order (D1, D2, D3, then D4 bytes): a total order for sorted containers.
  friend constexpr bool operator<(const TGUID& A, const TGUID& B) {
    if (A.D1 != B.D1) return A.D1 < B.D1;
    if (A.D2 != B.D2) return A.D2 < B.D2;
    if (A.D3 != B.D3) return A.D3 < B.D3;
    return A.D4 < B.D4;
  }
};

namespace Detail {
constexpr uint32_t HexVal(char c) {
  return (c >= '0' && c <= '9') ? uint32_t(c - '0')
       : (c >= 'a' && c <= 'f') ? uint32_t(c - 'a' + 10)
       : (c >= 'A' && c <= 'F') ? uint32_t(c - 'A' + 10)
       : throw "bad GUID literal";
}
constexpr uint32_t HexN(const char* s, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v = v * 16 + HexVal(s[i]);
  return v;
}
} // namespace Detail

constexpr TGUID TGUID::De(const char* s) {
  // {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}
  if (s[0] != '{' || s[9] != '-' || s[14] != '-' || s[19] != '-' || s[24] != '-' || s[37] != '}')
    throw "bad GUID literal";
  TGUID g;
  g.D1 = Detail::HexN(s + 1, 8);
  g.D2 = static_cast<uint16_t>(Detail::HexN(s + 10, 4));
  g.D3 = static_cast<uint16_t>(Detail::HexN(s + 15, 4));
  g.D4[0] = static_cast<uint8_t>(Detail::HexN(s + 20, 2));
  g.D4[1] = static_cast<uint8_t>(Detail::HexN(s + 22, 2));
  for (int i = 0; i < 6; ++i) g.D4[2 + i] = static_cast<uint8_t>(Detail::HexN(s + 25 + 2 * i, 2));
  return g;
}

struct THacheurGUID {
  size_t operator()(const TGUID& g) const noexcept {
    uint64_t a = (uint64_t(g.D1) << 32) | (uint64_t(g.D2) << 16) | g.D3;
    uint64_t b = 0;
    for (auto x : g.D4) b = (b << 8) | x;
    return std::hash<uint64_t>()(a * 0x9E3779B97F4A7C15ull ^ b);
  }
};

} // namespace Quorlin

template <> struct std::hash<Quorlin::TGUID> : Quorlin::THacheurGUID {};
