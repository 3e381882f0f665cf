// A formatter for the tests of the shared formatter code: every primitive
// write appends a token "kind:value" to a journal, every read takes the next
// token and checks its kind, so a test sees exactly which primitives ran.
#pragma once

#include "platform/rtl/Exception.h"
#include "serialisation/CustomFormateur.h"

#include <cstring>
#include <vector>

namespace QuorlinTest {

using namespace Quorlin;

class TFormateurJournal : public TCustomFormateur {
  QL_CLASSE(TFormateurJournal, TCustomFormateur)
public:
  explicit TFormateurJournal(TStream* AFlux = nullptr, bool ALibererFlux = false)
      : TCustomFormateur(nullptr, AFlux, ALibererFlux) {}

  std::vector<String> Journal;
  size_t Curseur = 0;

  void EcrireBoolean(bool A) override { Ajouter(u"B", A ? u"1" : u"0"); }
  bool LireBoolean() override { return Prendre(u"B") == u"1"; }
  void EcrireShortInt(int8_t A) override { Ajouter(u"I8", IntToStr(A)); }
  int8_t LireShortInt() override { return static_cast<int8_t>(StrToInt(Prendre(u"I8"))); }
  void EcrireSmallInt(int16_t A) override { Ajouter(u"I16", IntToStr(A)); }
  int16_t LireSmallInt() override { return static_cast<int16_t>(StrToInt(Prendre(u"I16"))); }
  void EcrireInt32(int32_t A) override { Ajouter(u"I32", IntToStr(A)); }
  int32_t LireInt32() override { return StrToInt(Prendre(u"I32")); }
  void EcrireInt64(int64_t A) override { Ajouter(u"I64", IntToStr(A)); }
  int64_t LireInt64() override { return StrToInt64(Prendre(u"I64")); }
  void EcrireByte(uint8_t A) override { Ajouter(u"U8", IntToStr(A)); }
  uint8_t LireByte() override { return static_cast<uint8_t>(StrToInt(Prendre(u"U8"))); }
  void EcrireWord(uint16_t A) override { Ajouter(u"U16", IntToStr(A)); }
  uint16_t LireWord() override { return static_cast<uint16_t>(StrToInt(Prendre(u"U16"))); }
  void EcrireUInt32(uint32_t A) override { Ajouter(u"U32", UIntToStr(A)); }
  uint32_t LireUInt32() override { return static_cast<uint32_t>(StrToInt64(Prendre(u"U32"))); }
  void EcrireUInt64(uint64_t A) override { Ajouter(u"U64", UIntToStr(A)); }
  uint64_t LireUInt64() override {
    uint64_t v = 0;
    for (char16_t c : Prendre(u"U64")) v = v * 10 + static_cast<uint64_t>(c - u'0');
    return v;
  }
  void EcrireSingle(float A) override { Ajouter(u"F32", Bits(&A, 4)); }
  float LireSingle() override { float f; DeBits(Prendre(u"F32"), &f, 4); return f; }
  void EcrireDouble(double A) override { Ajouter(u"F64", Bits(&A, 8)); }
  double LireDouble() override { double d; DeBits(Prendre(u"F64"), &d, 8); return d; }
  void EcrireDateTime(TDateTime A, bool AUTC) override { Ajouter(AUTC ? u"DTU" : u"DT", Bits(&A, 8)); }
  TDateTime LireDateTime(bool AUTC) override { double d; DeBits(Prendre(AUTC ? u"DTU" : u"DT"), &d, 8); return d; }
  void EcrireChar(char16_t A) override { Ajouter(u"C", String(1, A)); }
  char16_t LireChar() override { String s = Prendre(u"C"); return s.empty() ? 0 : s[0]; }
  void EcrireString(const String& A) override { Ajouter(u"S", A); }
  String LireString() override { return Prendre(u"S"); }
  void EcrireGUID(const TGUID& A) override { Ajouter(u"G", A.EnChaine()); }
  TGUID LireGUID() override { TGUID g; TGUID::Lire(Prendre(u"G"), g); return g; }
  void EcrireBytes(const TBytes& A) override { Ajouter(u"Y", Bits(A.data(), A.size())); }
  TBytes LireBytes() override {
    String s = Prendre(u"Y");
    TBytes b(s.size() / 2);
    DeBits(s, b.data(), b.size());
    return b;
  }
  void EcrireBloc(const void* A, uint32_t N) override { Ajouter(u"BL", Bits(A, N)); }
  void LireBloc(void* A, uint32_t N) override { DeBits(Prendre(u"BL"), A, N); }
  void EcrireDebutElement(const String& ANom) override { Ajouter(u"<", ANom); }
  void LireDebutElement(const String& ANom) override {
    if (Prendre(u"<") != ANom) throw EReadError(u"élément inattendu");
  }
  void EcrireFinElement() override { Ajouter(u">", u""); }
  void LireFinElement() override { Prendre(u">"); }

  // The journal as one text, tokens separated by spaces.
  String Texte() const {
    String r;
    for (const auto& j : Journal) r += (r.empty() ? u"" : u" ") + j;
    return r;
  }

private:
  void Ajouter(const String& AGenre, const String& AValeur) { Journal.push_back(AGenre + u":" + AValeur); }
  String Prendre(const String& AGenre) {
    if (Curseur >= Journal.size()) throw EReadError(u"fin du journal");
    const String& j = Journal[Curseur];
    const String prefixe = AGenre + u":";
    if (j.compare(0, prefixe.size(), prefixe) != 0) throw EReadError(u"jeton inattendu : " + j);
    ++Curseur;
    return j.substr(prefixe.size());
  }
  static String Bits(const void* A, size_t N) {
    String r;
    for (size_t i = 0; i < N; ++i) r += IntToHex(static_cast<const uint8_t*>(A)[i], 2);
    return r;
  }
  static void DeBits(const String& S, void* A, size_t N) {
    if (S.size() != N * 2) throw EReadError(u"taille");
    for (size_t i = 0; i < N; ++i)
      static_cast<uint8_t*>(A)[i] = static_cast<uint8_t>(StrToInt(u"$" + S.substr(2 * i, 2)));
  }
};

} // namespace QuorlinTest
