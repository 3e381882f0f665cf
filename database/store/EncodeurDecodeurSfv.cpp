#include "database/store/EncodeurDecodeurSfv.h"

#include <cstring>

namespace Quorlin {

Exception CreerExceptionErreurEncodage() { return Exception(Res(EncodeurDecodeurSfv_RS_ErreurEncodage)); }

namespace {
[[noreturn]] void ErreurEncodage() { throw CreerExceptionErreurEncodage(); }

inline void Verifier(int64_t ATailleRestant, int64_t ANecessaire) {
  if (ANecessaire < 0 || ATailleRestant < ANecessaire) ErreurEncodage();
}
} // namespace

int32_t TEncodeurDecodeurSfv::GetTailleEncodageTaille(int64_t ATaille) const {
  if (ATaille < 0) ErreurEncodage();
  int32_t n = 1;
  for (uint64_t v = static_cast<uint64_t>(ATaille) >> 7; v; v >>= 7) ++n;
  return n;
}

void TEncodeurDecodeurSfv::EcrireTaille(uint8_t*& APtrTampon, int64_t& ATailleRestant, int64_t ATaille) const {
  const int32_t n = GetTailleEncodageTaille(ATaille);
  Verifier(ATailleRestant, n);
  const uint64_t v = static_cast<uint64_t>(ATaille);
  for (int32_t i = 0; i < n; ++i) {
    uint8_t groupe = static_cast<uint8_t>((v >> (7 * (n - 1 - i))) & 0x7F);
    if (i < n - 1) groupe |= 0x80;
    APtrTampon[i] = groupe;
  }
  APtrTampon += n;
  ATailleRestant -= n;
}

int64_t TEncodeurDecodeurSfv::LireTaille(const uint8_t*& APtrTampon, int64_t& ATailleRestant) const {
  uint64_t v = 0;
  for (int32_t i = 0;; ++i) {
    if (i >= 10) ErreurEncodage();
    Verifier(ATailleRestant, 1);
    const uint8_t b = *APtrTampon++;
    --ATailleRestant;
    // A tenth group would push a bit past the 63 bits of a size.
    if (v > (static_cast<uint64_t>(INT64_MAX) >> 7)) ErreurEncodage();
    v = (v << 7) | (b & 0x7F);
    if (!(b & 0x80)) break;
  }
  return static_cast<int64_t>(v);
}

int64_t TEncodeurDecodeurSfv::GetTailleEncodageBytes(int64_t ALongueur) const {
  return ALongueur + GetTailleEncodageTaille(ALongueur);
}

void TEncodeurDecodeurSfv::EcrireBytes(uint8_t*& APtrTampon, int64_t& ATailleRestant, const uint8_t* AOctets,
                                       int64_t ALongueur) const {
  EcrireTaille(APtrTampon, ATailleRestant, ALongueur);
  EcrireValeurNonTypee(APtrTampon, ATailleRestant, AOctets, ALongueur);
}

TBytes TEncodeurDecodeurSfv::LireBytes(const uint8_t*& APtrTampon, int64_t& ATailleRestant) const {
  const int64_t n = LireTaille(APtrTampon, ATailleRestant);
  Verifier(ATailleRestant, n);
  TBytes r(APtrTampon, APtrTampon + n);
  APtrTampon += n;
  ATailleRestant -= n;
  return r;
}

int64_t TEncodeurDecodeurSfv::GetTailleEncodageString(StringView AChaine) const {
  const int64_t borne = 3 * (static_cast<int64_t>(AChaine.size()) + 1);
  return borne + GetTailleEncodageTaille(borne);
}

void TEncodeurDecodeurSfv::EcrireString(uint8_t*& APtrTampon, int64_t& ATailleRestant, StringView AChaine) const {
  const std::string u = ChaineVersUtf8(AChaine);
  EcrireBytes(APtrTampon, ATailleRestant, reinterpret_cast<const uint8_t*>(u.data()),
              static_cast<int64_t>(u.size()));
}

String TEncodeurDecodeurSfv::LireString(const uint8_t*& APtrTampon, int64_t& ATailleRestant) const {
  const int64_t n = LireTaille(APtrTampon, ATailleRestant);
  Verifier(ATailleRestant, n);
  String r = Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(APtrTampon), static_cast<size_t>(n)));
  APtrTampon += n;
  ATailleRestant -= n;
  return r;
}

void TEncodeurDecodeurSfv::EcrireByte(uint8_t*& APtrTampon, int64_t& ATailleRestant, uint8_t AValeur) const {
  EcrireValeurNonTypee(APtrTampon, ATailleRestant, &AValeur, 1);
}

uint8_t TEncodeurDecodeurSfv::LireByte(const uint8_t*& APtrTampon, int64_t& ATailleRestant) const {
  uint8_t v;
  LireValeurNonTypee(APtrTampon, ATailleRestant, &v, 1);
  return v;
}

void TEncodeurDecodeurSfv::EcrireInteger(uint8_t*& APtrTampon, int64_t& ATailleRestant, int32_t AValeur) const {
  const uint32_t v = static_cast<uint32_t>(AValeur);
  const uint8_t o[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  EcrireValeurNonTypee(APtrTampon, ATailleRestant, o, 4);
}

int32_t TEncodeurDecodeurSfv::LireInteger(const uint8_t*& APtrTampon, int64_t& ATailleRestant) const {
  uint8_t o[4];
  LireValeurNonTypee(APtrTampon, ATailleRestant, o, 4);
  return static_cast<int32_t>(uint32_t(o[0]) | uint32_t(o[1]) << 8 | uint32_t(o[2]) << 16 | uint32_t(o[3]) << 24);
}

void TEncodeurDecodeurSfv::EcrireGuid(uint8_t*& APtrTampon, int64_t& ATailleRestant, const TGUID& AValeur) const {
  const auto o = AValeur.Octets();
  EcrireValeurNonTypee(APtrTampon, ATailleRestant, o.data(), 16);
}

TGUID TEncodeurDecodeurSfv::LireGuid(const uint8_t*& APtrTampon, int64_t& ATailleRestant) const {
  uint8_t o[16];
  LireValeurNonTypee(APtrTampon, ATailleRestant, o, 16);
  return TGUID::DepuisOctets(o);
}

void TEncodeurDecodeurSfv::EcrireValeurNonTypee(uint8_t*& APtrTampon, int64_t& ATailleRestant, const void* AValeur,
                                                int64_t ATaille) const {
  Verifier(ATailleRestant, ATaille);
  if (ATaille) std::memcpy(APtrTampon, AValeur, static_cast<size_t>(ATaille));
  APtrTampon += ATaille;
  ATailleRestant -= ATaille;
}

void TEncodeurDecodeurSfv::LireValeurNonTypee(const uint8_t*& APtrTampon, int64_t& ATailleRestant, void* AValeur,
                                              int64_t ATaille) const {
  Verifier(ATailleRestant, ATaille);
  if (ATaille) std::memcpy(AValeur, APtrTampon, static_cast<size_t>(ATaille));
  APtrTampon += ATaille;
  ATailleRestant -= ATaille;
}

} // namespace Quorlin
