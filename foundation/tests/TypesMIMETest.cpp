#include "foundation/Numerotation.h"
#include "foundation/TypesMIME.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace TypesMIMETest {

TEST(TypesMIME, TableDuSysteme) {
  struct Cas { const char16_t* extension; const char16_t* mime; };
  const Cas cas[] = {
      {u".PNG", u"image/png"}, {u"png", u"image/png"}, {u".", u"application/octet-stream"},
      {u"", u"application/octet-stream"}, {u"..png", u"application/octet-stream"},
      {u"mp4", u"video/mp4"}, {u"ogg", u"application/ogg"}, {u"au", u"audio/basic"},
      {u"Json", u"application/json"}, {u"jpg", u"image/jpeg"}, {u"svg", u"image/svg+xml"},
      {u"WMLScript", u"text/vnd.wap.wmlscript"}, {u"mov", u"video/quicktime"},
      {u"avi", u"video/x-msvideo"}, {u"exe", u"application/octet-stream"},
      {u"inconnue", u"application/octet-stream"},
      // Beyond printable ASCII the collator decides: full-width letters
      // differ from the table's by width alone, controls are ignored.
      {u"\uFF30\uFF2E\uFF27", u"image/png"}, {u"c\u0001ss", u"text/css"}, {u"p\u00E9g", u"application/octet-stream"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(TTypesMIMECourants::StrMIMEPourLExtension(c.extension), c.mime) << U8(c.extension);

  // Once released by its finaliser, the shared table is rebuilt on demand.
  TTypesMIMECourants::Finaliser();
  EXPECT_EQ(TTypesMIMECourants::StrMIMEPourLExtension(u"css"), u"text/css");
}

TEST(TypesMIME, TablePropreEtPremiereCorrespondance) {
  TTypesMIME types;
  auto principal = std::make_unique<TTypeMIMEPrincipal>(u"x");
  principal->AjouterSousType(std::make_unique<TSousTypeMIME>(u"un", std::vector<String>{u"ÉTÉ"}));
  principal->AjouterSousType(std::make_unique<TSousTypeMIME>(u"deux", std::vector<String>{u"été", u"b"}));
  types.AjouterTypeMIME(std::move(principal));
  types.AjouterTypeMIME(std::make_unique<TTypeMIMEPrincipal>(u"vide"));

  TTypeMIMEPrincipal* type = nullptr;
  TSousTypeMIME* sousType = nullptr;
  ASSERT_TRUE(types.GetTypeEtSousTypeMIMEPourLExtension(u"Été", type, sousType));
  EXPECT_EQ(type->Nom(), u"x");
  EXPECT_EQ(sousType->Nom(), u"un");  // case ignored beyond ASCII, first match wins
  EXPECT_EQ(types.StrMIMEPourLExtension(u".B"), u"x/deux");
  EXPECT_FALSE(types.GetTypeEtSousTypeMIMEPourLExtension(u"c", type, sousType));
  EXPECT_EQ(type, nullptr);
  EXPECT_EQ(sousType, nullptr);
}

TEST(TypesMIME, TextesFixes) {
  EXPECT_EQ(TTypesMIME::C_ApplicationOctetStream(), u"application/octet-stream");
  EXPECT_EQ(TTypesMIME::C_ApplicationBinary(), u"application/binary");
  EXPECT_EQ(TTypesMIME::C_ImageXIcon(), u"image/ico");
  EXPECT_EQ(TTypesMIME::C_ApplicationJavascript(), u"application/x-javascript");
  EXPECT_EQ(TTypesMIME::C_TextePlain(), u"text/plain");
}

TEST(Numerotation, LettresEtChiffresRomains) {
  struct Cas { int32_t valeur; const char16_t* lettres; const char16_t* romain; };
  const Cas cas[] = {
      {0, u"", u""},         {1, u"A", u"I"},       {4, u"D", u"IV"},
      {9, u"I", u"IX"},      {14, u"N", u"XIV"},    {25, u"Y", u"XXV"},
      {26, u"Z", u"XXVI"},   {27, u"AA", u"XXVII"}, {40, u"AN", u"XL"},
      {52, u"AZ", u"LII"},   {53, u"BA", u"LIII"},  {90, u"CL", u"XC"},
      {400, u"OJ", u"CD"},   {702, u"ZZ", u"DCCII"}, {703, u"AAA", u"DCCIII"},
      {944, u"AJH", u"CMXLIV"}, {999, u"ALK", u"CMXCIX"},
      {1994, u"BXR", u"MCMXCIV"}, {3000, u"DKJ", u"MMM"},
            {65536, u"", u""},     // 16-bit values wrap
      {65537, u"A", u"I"},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(TNumerotation::IntToTypeNumerotation(c.valeur, TypeNumerotation::nABC), c.lettres) << c.valeur;
    EXPECT_EQ(TNumerotation::IntToTypeNumerotation(c.valeur, TypeNumerotation::NRoman), c.romain) << c.valeur;
  }
  // Thousands as repeated M.
  EXPECT_EQ(TNumerotation::IntToTypeNumerotation(65535, TypeNumerotation::NRoman), String(65, u'M') + u"DXXXV");
  EXPECT_EQ(TNumerotation::IntToTypeNumerotation(65535, TypeNumerotation::nABC), u"CRXO");
  EXPECT_EQ(TNumerotation::IntToTypeNumerotation(-12, TypeNumerotation::n123), u"-12");
  EXPECT_EQ(TNumerotation::IntToTypeNumerotation(0, TypeNumerotation::n123), u"0");
}

}  // namespace TypesMIMETest
