#include "platform/rtl/Chaine.h"
#include "platform/rtl/ValiditeUtf8.h"

#include "platform/rtl/Exception.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace Quorlin {

String Utf8VersChaine(std::string_view s) {
  // Never more UTF-16 units than bytes: written in place, cut to size once.
  String r(s.size(), u'\0');
  char16_t* q = r.data();
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* fin = p + s.size();
  while (p < fin) {
    unsigned char c = *p;
    if (c < 0x80) { *q++ = c; ++p; continue; }
    // Invalid input follows the "maximal subpart" rule: one U+FFFD for each
    // ill-formed prefix, then decoding resumes at the first byte that does not
    // continue it.
    int n;
    char32_t cp;
    unsigned char bas = 0x80, haut = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) { n = 1; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) {
      n = 2; cp = c & 0x0F;
      if (c == 0xE0) bas = 0xA0;
      if (c == 0xED) haut = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3; cp = c & 0x07;
      if (c == 0xF0) bas = 0x90;
      if (c == 0xF4) haut = 0x8F;
    } else { *q++ = 0xFFFD; ++p; continue; }
    int i = 1;
    for (; i <= n; ++i) {
      if (p + i >= fin) break;
      unsigned char d = p[i];
      if (i == 1 ? (d < bas || d > haut) : (d & 0xC0) != 0x80) break;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (i <= n) {
      *q++ = 0xFFFD;
      p += i;
      continue;
    }
    p += n + 1;
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *q++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *q++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *q++ = static_cast<char16_t>(cp);
    }
  }
  r.resize(static_cast<size_t>(q - r.data()));
  return r;
}

namespace {

// Eight UTF-16 units that are all ASCII: journal lines are mostly such runs,
// which then go through a byte each without being decoded.
inline bool BlocAscii(const char16_t* c) {
  uint64_t a, b;
  std::memcpy(&a, c, sizeof a);
  std::memcpy(&b, c + 4, sizeof b);
  return ((a | b) & 0xFF80FF80FF80FF80ull) == 0;
}

} // namespace

std::string ChaineVersUtf8(StringView s) {
  // The exact length first, then the bytes written in place.
  const char16_t* p = s.data();
  const char16_t* const fin = p + s.size();
  size_t longueur = 0;
  for (const char16_t* c = p; c < fin; ++c) {
    if (fin - c >= 8 && BlocAscii(c)) {
      longueur += 8;
      c += 7;
    } else if (*c < 0x80) ++longueur;
    else if (*c < 0x800) longueur += 2;
    else if (*c >= 0xD800 && *c <= 0xDBFF && c + 1 < fin && c[1] >= 0xDC00 && c[1] <= 0xDFFF) {
      longueur += 4;
      ++c;
    } else longueur += 3;  // a lone surrogate becomes U+FFFD
  }
  std::string r(longueur, '\0');
  char* q = r.data();
  while (p < fin) {
    if (fin - p >= 8 && BlocAscii(p)) {
      for (int i = 0; i < 8; ++i) q[i] = static_cast<char>(p[i]);
      p += 8;
      q += 8;
      continue;
    }
    char32_t cp = *p++;
    if (cp < 0x80) {
      *q++ = static_cast<char>(cp);
      continue;
    }
    if (cp >= 0xD800 && cp <= 0xDBFF && p < fin && *p >= 0xDC00 && *p <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (*p++ - 0xDC00);
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    if (cp < 0x800) {
      *q++ = static_cast<char>(0xC0 | (cp >> 6));
      *q++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      *q++ = static_cast<char>(0xE0 | (cp >> 12));
      *q++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *q++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      *q++ = static_cast<char>(0xF0 | (cp >> 18));
      *q++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      *q++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      *q++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return r;
}

String IntToStr(int64_t v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return String(buf, res.ptr);
}

String UIntToStr(uint64_t v) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, v);
  return String(buf, res.ptr);
}

String IntToHex(uint64_t v, int largeur) {
  static const char16_t chiffres[] = u"0123456789ABCDEF";
  String r;
  do { r.push_back(chiffres[v & 15]); v >>= 4; } while (v);
  while (static_cast<int>(r.size()) < largeur) r.push_back(u'0');
  std::reverse(r.begin(), r.end());
  return r;
}

// The run time accepts surrounding blanks, a sign, decimal digits, or a
// hexadecimal number written "$FF" / "0xFF".
bool TryStrToInt64(StringView t, int64_t& v) {
  size_t i = 0, n = t.size();
  while (i < n && t[i] == u' ') ++i;
  while (n > i && t[n - 1] == u' ') --n;
  bool neg = false;
  if (i < n && (t[i] == u'-' || t[i] == u'+')) { neg = t[i] == u'-'; ++i; }
  if (i >= n) return false;
  unsigned base = 10;
  if (t[i] == u'$') { base = 16; ++i; }
  else if (n - i > 2 && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) { base = 16; i += 2; }
  if (i >= n) return false;
  uint64_t acc = 0;
  const uint64_t limite = neg ? uint64_t(INT64_MAX) + 1 : (base == 16 ? UINT64_MAX : uint64_t(INT64_MAX));
  for (; i < n; ++i) {
    char16_t c = t[i];
    unsigned d;
    if (c >= u'0' && c <= u'9') d = c - u'0';
    else if (base == 16 && c >= u'a' && c <= u'f') d = c - u'a' + 10;
    else if (base == 16 && c >= u'A' && c <= u'F') d = c - u'A' + 10;
    else return false;
    if (acc > (limite - d) / base) return false;
    acc = acc * base + d;
  }
  v = neg ? static_cast<int64_t>(0 - acc) : static_cast<int64_t>(acc);
  return true;
}

bool TryStrToInt(StringView t, int32_t& v) {
  int64_t w;
  if (!TryStrToInt64(t, w)) return false;
  // Hexadecimal texts wrap like the run time's 32-bit Val.
  bool hex = t.find(u'$') != StringView::npos || t.find(u'x') != StringView::npos || t.find(u'X') != StringView::npos;
  if (hex && w >= 0 && w <= int64_t(UINT32_MAX)) { v = static_cast<int32_t>(static_cast<uint32_t>(w)); return true; }
  if (w < INT32_MIN || w > INT32_MAX) return false;
  v = static_cast<int32_t>(w);
  return true;
}

namespace {
[[noreturn]] void ErreurEntier(StringView t) {
  throw EConvertError(Format(u"'%s' is not a valid integer value", {t}));
}
} // namespace

int32_t StrToInt(StringView t) {
  int32_t v;
  if (!TryStrToInt(t, v)) ErreurEntier(t);
  return v;
}

int64_t StrToInt64(StringView t) {
  int64_t v;
  if (!TryStrToInt64(t, v)) ErreurEntier(t);
  return v;
}

int32_t StrToIntDef(StringView t, int32_t d) {
  int32_t v;
  return TryStrToInt(t, v) ? v : d;
}

bool LireChiffres(StringView ATexte, size_t APosition, size_t ANombre, int32_t& AValeur) {
  if (APosition + ANombre > ATexte.size()) return false;
  AValeur = 0;
  for (size_t i = APosition; i < APosition + ANombre; ++i) {
    if (ATexte[i] < u'0' || ATexte[i] > u'9') return false;
    AValeur = AValeur * 10 + (ATexte[i] - u'0');
  }
  return true;
}

String UpperCase(StringView t) {
  String r(t);
  for (auto& c : r) if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return r;
}

String LowerCase(StringView t) {
  String r(t);
  for (auto& c : r) if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + 32);
  return r;
}

String AnsiUpperCase(StringView t) {
  String r(t);
  for (auto& c : r) c = static_cast<char16_t>(u_toupper(c));
  return r;
}

String AnsiLowerCase(StringView t) {
  String r(t);
  for (auto& c : r) c = static_cast<char16_t>(u_tolower(c));
  return r;
}

namespace {
inline char16_t MinAscii(char16_t c) { return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c; }
} // namespace

int32_t CompareText(StringView a, StringView b) {
  size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char16_t x = MinAscii(a[i]), y = MinAscii(b[i]);
    if (x != y) return int32_t(x) - int32_t(y);
  }
  return static_cast<int32_t>(a.size()) - static_cast<int32_t>(b.size());
}

bool SameText(StringView a, StringView b) { return a.size() == b.size() && CompareText(a, b) == 0; }

int32_t CompareStr(StringView a, StringView b) {
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

String Trim(StringView t) {
  size_t i = 0, n = t.size();
  while (i < n && t[i] <= u' ') ++i;
  while (n > i && t[n - 1] <= u' ') --n;
  return String(t.substr(i, n - i));
}

String TrimLeft(StringView t) {
  size_t i = 0;
  while (i < t.size() && t[i] <= u' ') ++i;
  return String(t.substr(i));
}

String TrimRight(StringView t) {
  size_t n = t.size();
  while (n > 0 && t[n - 1] <= u' ') --n;
  return String(t.substr(0, n));
}

int32_t Pos(StringView sub, StringView t, int32_t depart) {
  if (depart < 1 || sub.empty()) return 0;
  size_t p = t.find(sub, static_cast<size_t>(depart - 1));
  return p == StringView::npos ? 0 : static_cast<int32_t>(p + 1);
}

bool StartsText(StringView p, StringView t) { return t.size() >= p.size() && SameText(t.substr(0, p.size()), p); }
bool EndsText(StringView s, StringView t) { return t.size() >= s.size() && SameText(t.substr(t.size() - s.size()), s); }
bool StartsStr(StringView p, StringView t) { return t.substr(0, p.size()) == p; }
bool EndsStr(StringView s, StringView t) { return t.size() >= s.size() && t.substr(t.size() - s.size()) == s; }

String StringReplaceTout(StringView t, StringView ancien, StringView nouveau, bool ignorerCasse) {
  if (ancien.empty()) return String(t);
  String r;
  String tc = ignorerCasse ? UpperCase(t) : String();
  String ac = ignorerCasse ? UpperCase(ancien) : String();
  StringView recherche = ignorerCasse ? StringView(tc) : t;
  StringView motif = ignorerCasse ? StringView(ac) : ancien;
  size_t i = 0;
  for (;;) {
    size_t p = recherche.find(motif, i);
    if (p == StringView::npos) break;
    r.append(t.substr(i, p - i));
    r.append(nouveau);
    i = p + ancien.size();
  }
  r.append(t.substr(i));
  return r;
}

String StringOfChar(char16_t c, int32_t n) { return n > 0 ? String(static_cast<size_t>(n), c) : String(); }

String Copy(StringView t, int32_t index, int32_t nombre) {
  if (index < 1) index = 1;
  if (nombre <= 0 || index > static_cast<int32_t>(t.size())) return String();
  return String(t.substr(static_cast<size_t>(index - 1), static_cast<size_t>(nombre)));
}

bool EstUtf8Valide(std::string_view b) {
  size_t i = 0;
  while (i < b.size()) {
    const uint8_t c = static_cast<uint8_t>(b[i]);
    int suite;
    uint32_t v;
    if (c < 0x80) { ++i; continue; }
    if ((c & 0xE0) == 0xC0) { suite = 1; v = c & 0x1F; }
    else if ((c & 0xF0) == 0xE0) { suite = 2; v = c & 0x0F; }
    else if ((c & 0xF8) == 0xF0) { suite = 3; v = c & 0x07; }
    else return false;
    if (i + static_cast<size_t>(suite) >= b.size()) return false;
    for (int k = 1; k <= suite; ++k) {
      if ((static_cast<uint8_t>(b[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) return false;
      v = (v << 6) | (static_cast<uint8_t>(b[i + static_cast<size_t>(k)]) & 0x3F);
    }
    static constexpr uint32_t Minimum[4] = {0, 0x80, 0x800, 0x10000};
    if (v < Minimum[suite] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return false;
    i += static_cast<size_t>(suite) + 1;
  }
  return true;
}

} // namespace Quorlin
