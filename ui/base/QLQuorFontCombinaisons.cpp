#include "ui/base/QLQuorFontCombinaisons.h"

#include <cstring>

namespace Quorlin {

TypeFullFrameSuperpositionInfoChar TypeFullFrameSuperpositionInfoChar::Empty() {
  TypeFullFrameSuperpositionInfoChar r;
  r.QuorFontColor = TypeQuorFontColor::fcNone;
  r.Ratio = TypeQuorFontRatio::rNormal;
  r.Detoure = true;
  return r;
}

TypeFullFrameSuperpositionInfoChar TypeFullFrameSuperpositionInfoChar::CreateFFBasic(TypeCodeChar ACode,
                                                                                     TypeQuorFontRatio ARatio,
                                                                                     TypeQuorFontColor ACouleur) {
  TypeFullFrameSuperpositionInfoChar r = Empty();
  r.FFFCodeChar = ACode;
  r.Ratio = ARatio;
  r.QuorFontColor = ACouleur;
  return r;
}

String TypeFullFrameSuperpositionInfoChar::FullFrameCharsString() const {
  return FFFQuorString.empty() ? String(1, FFFCodeChar) : FFFQuorString;
}

TypeInfoChar TypeInfoChar::CreateBasic(TypeCodeChar ACode, TColor ACouleur, TypeQuorFontState AEtat,
                                       TypeQuorFontRatio ARatio) {
  TypeInfoChar r;
  r.FCodeChar = ACode;
  r.FontColor = ACouleur;
  r.PictoState = AEtat;
  r.FRatio = ARatio;
  r.BkgColor = clNone;
  return r;
}

TypeInfoChar TypeInfoChar::CreateBaseString(const String& AChaine, TColor ACouleur, TypeQuorFontState AEtat) {
  TypeInfoChar r = CreateBasic(0, ACouleur, AEtat, TypeQuorFontRatio::rNormal);
  if (!(AChaine.size() == 1 && AChaine[0] == u'\0')) r.FQuorString = AChaine;
  return r;
}

TypeInfoChar TypeInfoChar::CreateFull(TypeCodeChar ACode, TypeQuorFontSuperposition ASuperposition,
                                      TVerticalAlignment AVAlign, TypeQuorFontColor ACouleur,
                                      TypeQuorFontState AEtat) {
  TypeInfoChar r = CreateBasic(ACode, clNone, AEtat, TypeQuorFontRatio::rNormal);
  r.InfoSuperposition.Superposition = ASuperposition;
  r.InfoSuperposition.SuperposVAlign = AVAlign;
  r.InfoSuperposition.SuperposClr = ACouleur;
  return r;
}

TypeInfoChar TypeInfoChar::CreateFullSupText(TypeCodeChar ACode, const String& ATexte, TVerticalAlignment AVAlign,
                                             TypeQuorFontColor ACouleur, TypeQuorFontState AEtat) {
  TypeInfoChar r = CreateBasic(ACode, clNone, AEtat, TypeQuorFontRatio::rNormal);
  r.InfoSuperposition.SuperposText = ATexte;
  r.InfoSuperposition.SuperposVAlign = AVAlign;
  r.InfoSuperposition.SuperposClr = ACouleur;
  return r;
}

TypeInfoChar TypeInfoChar::Empty() {
  return CreateBasic(0, clNone, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal);
}

String TypeInfoChar::CharsString() const { return FQuorString.empty() ? String(1, FCodeChar) : FQuorString; }

bool operator==(const TypeInfoChar& A, const TypeInfoChar& B) {
  const TypeInfoSuperposition &a = A.InfoSuperposition, &b = B.InfoSuperposition;
  return A.FCodeChar == B.FCodeChar && a.Superposition == b.Superposition && a.SuperposVAlign == b.SuperposVAlign &&
         a.SuperposText == b.SuperposText && a.SuperposClr == b.SuperposClr &&
         a.SuperposHorsCadre == b.SuperposHorsCadre && A.FQuorString == B.FQuorString &&
         A.FontColor == B.FontColor && A.PictoState == B.PictoState;
}

bool TComparateurInfoCharPourRendu::Equals(const TypeInfoChar& A, const TypeInfoChar& B) {
  const TypeInfoSuperposition &a = A.InfoSuperposition, &b = B.InfoSuperposition;
  if (!(A.FCodeChar == B.FCodeChar && A.FQuorString == B.FQuorString && A.FRatio == B.FRatio &&
        A.FontColor == B.FontColor && A.BkgColor == B.BkgColor && A.DetourageColor == B.DetourageColor &&
        A.PictoState == B.PictoState && A.DetourageForce == B.DetourageForce &&
        A.AvecRondBlancDessous == B.AvecRondBlancDessous && a.Superposition == b.Superposition &&
        a.SuperposText == b.SuperposText))
    return false;
  if (A.AvecSuperposition() && !(a.SuperposVAlign == b.SuperposVAlign && a.SuperposClr == b.SuperposClr &&
                                 a.SuperposHorsCadre == b.SuperposHorsCadre))
    return false;
  if (A.FullFrameSuperpositionInfo.size() != B.FullFrameSuperpositionInfo.size()) return false;
  for (size_t i = 0; i < A.FullFrameSuperpositionInfo.size(); ++i) {
    const auto &x = A.FullFrameSuperpositionInfo[i], &y = B.FullFrameSuperpositionInfo[i];
    if (!(x.FFFCodeChar == y.FFFCodeChar && x.FFFQuorString == y.FFFQuorString &&
          x.QuorFontColor == y.QuorFontColor && x.Ratio == y.Ratio && x.Detoure == y.Detoure))
      return false;
  }
  return true;
}

namespace {

// Fields fed one after the other, each seeded with the previous result;
// integers as their little-endian bytes, strings as UTF-16LE code units.
class THachageChaine {
public:
  void Octets(const uint8_t* A, size_t N) { FValeur = HachageBobJenkins(A, N, FValeur); }
  template <class T> void Entier(T AValeur) {
    uint8_t octets[sizeof(T)];
    auto v = static_cast<std::make_unsigned_t<T>>(AValeur);
    for (size_t i = 0; i < sizeof(T); ++i) octets[i] = uint8_t(v >> (8 * i));
    Octets(octets, sizeof(T));
  }
  template <class E> void Enum(E AValeur) { Entier(static_cast<uint8_t>(AValeur)); }
  void Booleen(bool A) { Entier(uint8_t(A ? 1 : 0)); }
  void Chaine(const String& A) {
    std::vector<uint8_t> octets;
    octets.reserve(A.size() * 2);
    for (char16_t c : A) {
      octets.push_back(uint8_t(c));
      octets.push_back(uint8_t(c >> 8));
    }
    Octets(octets.data(), octets.size());
  }
  uint32_t Valeur() const { return FValeur; }

private:
  uint32_t FValeur = 0;
};

} // namespace

int32_t TComparateurInfoCharPourRendu::GetHashCode(const TypeInfoChar& A) {
  THachageChaine h;
  h.Entier(uint16_t(A.FCodeChar));
  h.Chaine(A.FQuorString);
  h.Enum(A.FRatio);
  h.Entier(int32_t(A.FontColor));
  h.Entier(int32_t(A.BkgColor));
  h.Entier(int32_t(A.DetourageColor));
  h.Enum(A.PictoState);
  h.Booleen(A.DetourageForce);
  h.Booleen(A.AvecRondBlancDessous);
  h.Enum(A.InfoSuperposition.Superposition);
  h.Chaine(A.InfoSuperposition.SuperposText);
  if (A.AvecSuperposition()) {
    h.Enum(A.InfoSuperposition.SuperposVAlign);
    h.Enum(A.InfoSuperposition.SuperposClr);
    h.Enum(A.InfoSuperposition.SuperposHorsCadre);
  }
  h.Entier(int32_t(A.FullFrameSuperpositionInfo.size()));
  for (const auto& f : A.FullFrameSuperpositionInfo) {
    h.Entier(uint16_t(f.FFFCodeChar));
    h.Chaine(f.FFFQuorString);
    h.Enum(f.QuorFontColor);
    h.Enum(f.Ratio);
    h.Booleen(f.Detoure);
  }
  return int32_t(h.Valeur());
}

TComparateurInfoCharPourRendu& TComparateurInfoCharPourRendu::Partage() {
  static TComparateurInfoCharPourRendu comparateur;
  return comparateur;
}

namespace {

constexpr uint32_t Rot(uint32_t X, int K) { return (X << K) | (X >> (32 - K)); }

void Melanger(uint32_t& a, uint32_t& b, uint32_t& c) {
  a -= c; a ^= Rot(c, 4); c += b;
  b -= a; b ^= Rot(a, 6); a += c;
  c -= b; c ^= Rot(b, 8); b += a;
  a -= c; a ^= Rot(c, 16); c += b;
  b -= a; b ^= Rot(a, 19); a += c;
  c -= b; c ^= Rot(b, 4); b += a;
}

void Finir(uint32_t& a, uint32_t& b, uint32_t& c) {
  c ^= b; c -= Rot(b, 14);
  a ^= c; a -= Rot(c, 11);
  b ^= a; b -= Rot(a, 25);
  c ^= b; c -= Rot(b, 16);
  a ^= c; a -= Rot(c, 4);
  b ^= a; b -= Rot(a, 14);
  c ^= b; c -= Rot(b, 24);
}

uint32_t Mot(const uint8_t* k, size_t n) {
  uint32_t v = 0;
  for (size_t i = 0; i < n && i < 4; ++i) v |= uint32_t(k[i]) << (8 * i);
  return v;
}

} // namespace

uint32_t HachageBobJenkins(const void* ADonnees, size_t ATaille, uint32_t AGraine) {
  const uint8_t* k = static_cast<const uint8_t*>(ADonnees);
  uint32_t a, b, c;
  a = b = c = 0xDEADBEEFu + uint32_t(ATaille) + AGraine;
  size_t reste = ATaille;
  while (reste > 12) {
    a += Mot(k, 4);
    b += Mot(k + 4, 4);
    c += Mot(k + 8, 4);
    Melanger(a, b, c);
    reste -= 12;
    k += 12;
  }
  if (reste == 0) return c;
  a += Mot(k, reste);
  if (reste > 4) b += Mot(k + 4, reste - 4);
  if (reste > 8) c += Mot(k + 8, reste - 8);
  Finir(a, b, c);
  return c;
}

} // namespace Quorlin
