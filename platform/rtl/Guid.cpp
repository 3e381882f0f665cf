#include "platform/rtl/Guid.h"

#include "platform/rtl/Exception.h"

#include <sys/random.h>

#include <cerrno>

namespace Quorlin {

namespace {
int ValHex(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  return -1;
}
bool LireHex(StringView t, size_t debut, int n, uint32_t& v) {
  v = 0;
  for (int i = 0; i < n; ++i) {
    int d = ValHex(t[debut + i]);
    if (d < 0) return false;
    v = v * 16 + static_cast<uint32_t>(d);
  }
  return true;
}
} // namespace

bool TGUID::Lire(StringView t, TGUID& g) {
  if (t.size() != 38 || t[0] != u'{' || t[9] != u'-' || t[14] != u'-' || t[19] != u'-' || t[24] != u'-' ||
      t[37] != u'}')
    return false;
  TGUID r;
  uint32_t v;
  if (!LireHex(t, 1, 8, r.D1)) return false;
  if (!LireHex(t, 10, 4, v)) return false;
  r.D2 = static_cast<uint16_t>(v);
  if (!LireHex(t, 15, 4, v)) return false;
  r.D3 = static_cast<uint16_t>(v);
  for (int i = 0; i < 2; ++i) {
    if (!LireHex(t, 20 + 2 * i, 2, v)) return false;
    r.D4[i] = static_cast<uint8_t>(v);
  }
  for (int i = 0; i < 6; ++i) {
    if (!LireHex(t, 25 + 2 * i, 2, v)) return false;
    r.D4[2 + i] = static_cast<uint8_t>(v);
  }
  g = r;
  return true;
}

TGUID TGUID::DepuisChaine(StringView t) {
  TGUID g;
  if (!Lire(t, g)) throw EConvertError(u"'" + String(t) + u"' is not a valid GUID value");
  return g;
}

TGUID TGUID::Nouveau() {
  uint8_t b[16];
  size_t lu = 0;
  while (lu < sizeof b) {
    ssize_t r = getrandom(b + lu, sizeof b - lu, 0);
    if (r < 0) {
      if (errno == EINTR) continue;
      throw EOSError(u"getrandom failed");
    }
    lu += static_cast<size_t>(r);
  }
  TGUID g = DepuisOctets(b);
  g.D3 = static_cast<uint16_t>((g.D3 & 0x0FFF) | 0x4000);
  g.D4[0] = static_cast<uint8_t>((g.D4[0] & 0x3F) | 0x80);
  return g;
}

String TGUID::EnChaine() const {
  static constexpr char16_t chiffres[] = u"0123456789ABCDEF";
  char16_t t[38];
  size_t p = 0;
  auto hex = [&](uint32_t v, size_t n) {
    for (size_t i = n; i-- > 0; v >>= 4) t[p + i] = chiffres[v & 15];
    p += n;
  };
  t[p++] = u'{';
  hex(D1, 8);
  t[p++] = u'-';
  hex(D2, 4);
  t[p++] = u'-';
  hex(D3, 4);
  t[p++] = u'-';
  hex(D4[0], 2);
  hex(D4[1], 2);
  t[p++] = u'-';
  for (int i = 2; i < 8; ++i) hex(D4[i], 2);
  t[p++] = u'}';
  return String(t, p);
}

std::array<uint8_t, 16> TGUID::Octets() const {
  std::array<uint8_t, 16> o{};
  o[0] = static_cast<uint8_t>(D1);
  o[1] = static_cast<uint8_t>(D1 >> 8);
  o[2] = static_cast<uint8_t>(D1 >> 16);
  o[3] = static_cast<uint8_t>(D1 >> 24);
  o[4] = static_cast<uint8_t>(D2);
  o[5] = static_cast<uint8_t>(D2 >> 8);
  o[6] = static_cast<uint8_t>(D3);
  o[7] = static_cast<uint8_t>(D3 >> 8);
  for (int i = 0; i < 8; ++i) o[8 + i] = D4[i];
  return o;
}

TGUID TGUID::DepuisOctets(const uint8_t* o) {
  TGUID g;
  g.D1 = uint32_t(o[0]) | uint32_t(o[1]) << 8 | uint32_t(o[2]) << 16 | uint32_t(o[3]) << 24;
  g.D2 = static_cast<uint16_t>(o[4] | o[5] << 8);
  g.D3 = static_cast<uint16_t>(o[6] | o[7] << 8);
  for (int i = 0; i < 8; ++i) g.D4[i] = o[8 + i];
  return g;
}

} // namespace Quorlin
