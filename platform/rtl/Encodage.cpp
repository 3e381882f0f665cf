#include "platform/rtl/Encodage.h"

#include <unicode/ucnv.h>
#include <unicode/unorm2.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>

namespace Quorlin {

namespace {

// Next code point of a UTF-16 text; a lone surrogate stands for itself.
char32_t LireCodePoint(StringView ATexte, size_t& AIndex) {
  char16_t c = ATexte[AIndex++];
  if (U16_IS_LEAD(c) && AIndex < ATexte.size() && U16_IS_TRAIL(ATexte[AIndex]))
    return U16_GET_SUPPLEMENTARY(c, ATexte[AIndex++]);
  return c;
}

void AjouterCodePoint(String& ATexte, char32_t ACodePoint) {
  if (ACodePoint < 0x10000) {
    ATexte += static_cast<char16_t>(ACodePoint);
  } else {
    ATexte += static_cast<char16_t>(U16_LEAD(ACodePoint));
    ATexte += static_cast<char16_t>(U16_TRAIL(ACodePoint));
  }
}

// The base letter of a precomposed character (é -> e), 0 when it has none.
char32_t LettreDeBase(char32_t ACodePoint) {
  UErrorCode err = U_ZERO_ERROR;
  const UNormalizer2* nfd = unorm2_getNFDInstance(&err);
  if (U_FAILURE(err)) return 0;
  UChar decomposition[32];
  int32_t n = unorm2_getDecomposition(nfd, static_cast<UChar32>(ACodePoint), decomposition, 32, &err);
  if (U_FAILURE(err) || n <= 0) return 0;
  UChar32 premier;
  int32_t i = 0;
  U16_NEXT(decomposition, i, n, premier);
  return static_cast<char32_t>(premier);
}

// ---------------------------------------------------------------------------

class TEncodingUtf8 : public TEncoding {
public:
  TBytes GetPreamble() const override { return {0xEF, 0xBB, 0xBF}; }
  int32_t CodePage() const override { return 65001; }
  String EncodingName() const override { return u"Unicode (UTF-8)"; }

protected:
  void Encoder(StringView ATexte, TBytes& AOctets) const override {
    std::string s = ChaineVersUtf8(ATexte);
    AOctets.assign(s.begin(), s.end());
  }
  void Decoder(const uint8_t* AOctets, size_t ALongueur, String& ATexte) const override {
    ATexte = Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(AOctets), ALongueur));
  }
};

class TEncodingUtf16 : public TEncoding {
public:
  explicit TEncodingUtf16(bool AGrosBoutiste) : FGrosBoutiste(AGrosBoutiste) {}
  TBytes GetPreamble() const override {
    return FGrosBoutiste ? TBytes{0xFE, 0xFF} : TBytes{0xFF, 0xFE};
  }
  int32_t CodePage() const override { return FGrosBoutiste ? 1201 : 1200; }
  String EncodingName() const override {
    return FGrosBoutiste ? u"Unicode (Big-Endian)" : u"Unicode";
  }

protected:
  void Encoder(StringView ATexte, TBytes& AOctets) const override {
    AOctets.resize(ATexte.size() * 2);
    uint8_t* p = AOctets.data();
    for (char16_t c : ATexte) {
      uint8_t fort = static_cast<uint8_t>(c >> 8), faible = static_cast<uint8_t>(c);
      *p++ = FGrosBoutiste ? fort : faible;
      *p++ = FGrosBoutiste ? faible : fort;
    }
  }
  void Decoder(const uint8_t* AOctets, size_t ALongueur, String& ATexte) const override {
    ATexte.resize(ALongueur / 2);
    for (size_t i = 0; i < ALongueur / 2; ++i) {
      uint8_t a = AOctets[2 * i], b = AOctets[2 * i + 1];
      ATexte[i] = FGrosBoutiste ? char16_t((a << 8) | b) : char16_t((b << 8) | a);
    }
    if (ALongueur % 2) ATexte += u'\uFFFD';
  }

private:
  bool FGrosBoutiste;
};

// One byte per character through a table; characters outside it are written
// as their base letter when the table holds that, else "?".
class TEncodingOctet : public TEncoding {
public:
  TEncodingOctet(int32_t ACodePage, const char16_t* ANom, const std::array<char32_t, 256>& ATable)
      : FCodePage(ACodePage), FNom(ANom), FTable(ATable) {
    for (int b = 255; b >= 0; --b)
      if (FTable[b] != 0xFFFD) FInverse[FTable[b]] = static_cast<uint8_t>(b);
  }
  int32_t CodePage() const override { return FCodePage; }
  String EncodingName() const override { return FNom; }
  bool IsSingleByte() const override { return true; }

protected:
  void Encoder(StringView ATexte, TBytes& AOctets) const override {
    AOctets.clear();
    AOctets.reserve(ATexte.size());
    for (size_t i = 0; i < ATexte.size();) {
      char32_t c = LireCodePoint(ATexte, i);
      AOctets.push_back(Octet(c));
    }
  }
  void Decoder(const uint8_t* AOctets, size_t ALongueur, String& ATexte) const override {
    ATexte.clear();
    ATexte.reserve(ALongueur);
    for (size_t i = 0; i < ALongueur; ++i) AjouterCodePoint(ATexte, FTable[AOctets[i]]);
  }

private:
  uint8_t Octet(char32_t ACodePoint) const {
    if (ACodePoint < 0x80 && FTable[ACodePoint] == ACodePoint) return static_cast<uint8_t>(ACodePoint);
    auto it = FInverse.find(ACodePoint);
    if (it != FInverse.end()) return it->second;
    char32_t base = LettreDeBase(ACodePoint);
    if (base) {
      it = FInverse.find(base);
      if (it != FInverse.end()) return it->second;
    }
    return '?';
  }

  int32_t FCodePage;
  const char16_t* FNom;
  std::array<char32_t, 256> FTable;
  std::unordered_map<char32_t, uint8_t> FInverse;
};

std::array<char32_t, 256> TableAscii() {
  std::array<char32_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = i < 0x80 ? char32_t(i) : 0xFFFD;
  return t;
}

std::array<char32_t, 256> TableLatin1() {
  std::array<char32_t, 256> t{};
  for (int i = 0; i < 256; ++i) t[i] = char32_t(i);
  return t;
}

std::array<char32_t, 256> TableWindows1252() {
  // 0x80-0x9F differ from Latin-1; the five unassigned bytes keep their own
  // value, as the system's conversion does.
  static const char32_t haut[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
  std::array<char32_t, 256> t = TableLatin1();
  for (int i = 0; i < 32; ++i) t[0x80 + i] = haut[i];
  return t;
}

// Any other code page, through an ICU converter (one per call: ICU converters
// are not shared between threads, and opening one is cheap once its table is
// loaded).
class TEncodingIcu : public TEncoding {
public:
  TEncodingIcu(int32_t ACodePage, std::string ANomIcu, String ANom)
      : FCodePage(ACodePage), FNomIcu(std::move(ANomIcu)), FNom(std::move(ANom)) {}
  int32_t CodePage() const override { return FCodePage; }
  String EncodingName() const override { return FNom; }

  static bool Existe(const std::string& ANomIcu) {
    UErrorCode err = U_ZERO_ERROR;
    UConverter* c = ucnv_open(ANomIcu.c_str(), &err);
    if (c) ucnv_close(c);
    return U_SUCCESS(err) && c;
  }

protected:
  struct TFermeur { void operator()(UConverter* c) const { ucnv_close(c); } };
  using TConvertisseur = std::unique_ptr<UConverter, TFermeur>;

  TConvertisseur Ouvrir() const {
    UErrorCode err = U_ZERO_ERROR;
    TConvertisseur c(ucnv_open(FNomIcu.c_str(), &err));
    if (U_FAILURE(err) || !c) throw EEncodingError(Res(RS_EncodageInconnu_S), {U(FNomIcu)});
    return c;
  }

  void Encoder(StringView ATexte, TBytes& AOctets) const override {
    AOctets.clear();
    if (ATexte.empty()) return;
    TConvertisseur c = Ouvrir();
    UErrorCode err = U_ZERO_ERROR;
    ucnv_setFallback(c.get(), true);
    ucnv_setSubstChars(c.get(), "?", 1, &err);
    err = U_ZERO_ERROR;
    const UChar* source = ATexte.data();
    int32_t n = ucnv_fromUChars(c.get(), nullptr, 0, source, static_cast<int32_t>(ATexte.size()), &err);
    if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err)) return;
    AOctets.resize(static_cast<size_t>(n));
    err = U_ZERO_ERROR;
    ucnv_fromUChars(c.get(), reinterpret_cast<char*>(AOctets.data()), n, source,
                    static_cast<int32_t>(ATexte.size()), &err);
  }

  void Decoder(const uint8_t* AOctets, size_t ALongueur, String& ATexte) const override {
    ATexte.clear();
    if (ALongueur == 0) return;
    TConvertisseur c = Ouvrir();
    UErrorCode err = U_ZERO_ERROR;
    const char* source = reinterpret_cast<const char*>(AOctets);
    int32_t n = ucnv_toUChars(c.get(), nullptr, 0, source, static_cast<int32_t>(ALongueur), &err);
    if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err)) return;
    ATexte.resize(static_cast<size_t>(n));
    err = U_ZERO_ERROR;
    ucnv_toUChars(c.get(), ATexte.data(), n, source, static_cast<int32_t>(ALongueur), &err);
  }

private:
  int32_t FCodePage;
  std::string FNomIcu;
  String FNom;
};

struct TCodePageConnu {
  int32_t CodePage;
  const char* NomIcu;
};

// Code pages that mails and files name, with the ICU converter behind them.
constexpr TCodePageConnu CodePagesConnues[] = {
    {874, "windows-874"},   {932, "Shift_JIS"},     {936, "GBK"},           {949, "windows-949"},
    {950, "Big5"},          {1250, "windows-1250"}, {1251, "windows-1251"}, {1253, "windows-1253"},
    {1254, "windows-1254"}, {1255, "windows-1255"}, {1256, "windows-1256"}, {1257, "windows-1257"},
    {1258, "windows-1258"}, {20866, "KOI8-R"},      {21866, "KOI8-U"},      {28592, "ISO-8859-2"},
    {28593, "ISO-8859-3"},  {28594, "ISO-8859-4"},  {28595, "ISO-8859-5"},  {28596, "ISO-8859-6"},
    {28597, "ISO-8859-7"},  {28598, "ISO-8859-8"},  {28599, "ISO-8859-9"},  {28603, "ISO-8859-13"},
    {28605, "ISO-8859-15"}, {50220, "ISO-2022-JP"}, {51932, "EUC-JP"},      {51949, "EUC-KR"},
    {54936, "GB18030"},     {12000, "UTF-32LE"},    {12001, "UTF-32BE"},
};

TEncoding* NouvelleParCodePage(int32_t ACodePage) {
  switch (ACodePage) {
    case 65001: return new TEncodingUtf8();
    case 1200: return new TEncodingUtf16(false);
    case 1201: return new TEncodingUtf16(true);
    case 20127: return new TEncodingOctet(20127, u"US-ASCII", TableAscii());
    case 1252: return new TEncodingOctet(1252, u"windows-1252", TableWindows1252());
    case 28591: return new TEncodingOctet(28591, u"iso-8859-1", TableLatin1());
    default: break;
  }
  for (const auto& cp : CodePagesConnues)
    if (cp.CodePage == ACodePage && TEncodingIcu::Existe(cp.NomIcu))
      return new TEncodingIcu(cp.CodePage, cp.NomIcu, U(cp.NomIcu));
  return nullptr;
}

} // namespace

// ---------------------------------------------------------------------------

TBytes TEncoding::GetBytes(StringView ATexte) const {
  TBytes octets;
  Encoder(ATexte, octets);
  return octets;
}

String TEncoding::GetString(const uint8_t* AOctets, size_t ALongueur) const {
  String texte;
  if (ALongueur) Decoder(AOctets, ALongueur, texte);
  return texte;
}

TEncoding* TEncoding::UTF8() { static TEncodingUtf8 e; return &e; }
TEncoding* TEncoding::Unicode() { static TEncodingUtf16 e(false); return &e; }
TEncoding* TEncoding::BigEndianUnicode() { static TEncodingUtf16 e(true); return &e; }
TEncoding* TEncoding::ASCII() { static TEncodingOctet e(20127, u"US-ASCII", TableAscii()); return &e; }
TEncoding* TEncoding::ANSI() { static TEncodingOctet e(1252, u"windows-1252", TableWindows1252()); return &e; }

bool TEncoding::IsStandardEncoding(const TEncoding* AEncodage) {
  return AEncodage && (AEncodage == UTF8() || AEncodage == Unicode() || AEncodage == BigEndianUnicode() ||
                       AEncodage == ASCII() || AEncodage == ANSI());
}

TEncoding* TEncoding::GetEncoding(int32_t ACodePage) {
  if (TEncoding* e = NouvelleParCodePage(ACodePage)) return e;
  throw EEncodingError(Res(RS_EncodageInconnu_S), {IntToStr(ACodePage)});
}

TEncoding* TEncoding::GetEncoding(StringView ANom) {
  struct TAlias { const char16_t* Nom; int32_t CodePage; };
  static const TAlias alias[] = {
      {u"utf-8", 65001},       {u"utf8", 65001},         {u"utf-16", 1200},   {u"utf-16le", 1200},
      {u"unicode", 1200},      {u"utf-16be", 1201},      {u"unicodefffe", 1201}, {u"us-ascii", 20127},
      {u"ascii", 20127},       {u"windows-1252", 1252},  {u"cp1252", 1252},   {u"iso-8859-1", 28591},
      {u"latin1", 28591},      {u"iso8859-1", 28591},
  };
  for (const auto& a : alias)
    if (SameText(ANom, a.Nom)) return GetEncoding(a.CodePage);
  std::string nomIcu = U8(ANom);
  for (const auto& cp : CodePagesConnues)
    if (SameText(ANom, U(cp.NomIcu))) return GetEncoding(cp.CodePage);
  if (!nomIcu.empty() && TEncodingIcu::Existe(nomIcu)) return new TEncodingIcu(0, nomIcu, String(ANom));
  throw EEncodingError(Res(RS_EncodageInconnu_S), {ANom});
}

void TEncoding::FreeEncoding(TEncoding* AEncodage) {
  if (AEncodage && !IsStandardEncoding(AEncodage)) delete AEncodage;
}

int32_t TEncoding::GetBufferEncoding(const uint8_t* AOctets, size_t ALongueur, TEncoding*& AEncodage,
                                     TEncoding* ADefaut) {
  auto commencePar = [&](const TBytes& AMarque) {
    return !AMarque.empty() && ALongueur >= AMarque.size() &&
           std::memcmp(AOctets, AMarque.data(), AMarque.size()) == 0;
  };
  if (!AEncodage) {
    for (TEncoding* e : {UTF8(), Unicode(), BigEndianUnicode()}) {
      TBytes marque = e->GetPreamble();
      if (commencePar(marque)) {
        AEncodage = e;
        return static_cast<int32_t>(marque.size());
      }
    }
    AEncodage = ADefaut;
    return 0;
  }
  TBytes marque = AEncodage->GetPreamble();
  return commencePar(marque) ? static_cast<int32_t>(marque.size()) : 0;
}

} // namespace Quorlin
