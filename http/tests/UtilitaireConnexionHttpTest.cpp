#include "http/server/UtilitaireConnexionHttp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

using namespace Quorlin;

namespace UtilitaireConnexionHttpTest {

namespace {

TEST(UtilitaireConnexionHttp, CheminsAbsolus) {
  struct {
    const char16_t *Chemin, *Attendu;
  } const cas[] = {
      {u"", u""},
      {u".", u""},
      {u"..", u""},
      {u"/a/./b/../c", u"/a/c"},
      {u"/../c", u"/c"},
      {u"/..", u"/"},
      {u"/.", u"/"},
      {u"/a/b/.", u"/a/b"},
      {u"/a/../../../etc/passwd", u"/etc/passwd"},  // never above the root
      {u"/a/..b/c", u"/a/..b/c"},                   // a name that only begins with ".."
      {u"/a/b/..", u"/a"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(TUtilitaireConnexionHttp::AbsolutisePath(c.Chemin), c.Attendu) << U8(c.Chemin);
}

TEST(UtilitaireConnexionHttp, DatesRfc1123) {
  // A fixed time zone with summer time, so that the conversion shows.
  const char* ancien = std::getenv("TZ");
  const std::string sauve = ancien ? ancien : "";
  ::setenv("TZ", "Europe/Paris", 1);
  ::tzset();
  // 2024-07-14 12:34:56 local (UTC+2).
  const TDateTime local = UtcMsVersDateTime(SystemTimeVersUtcMs({2024, 7, 0, 14, 10, 34, 56, 0}), false);
  const String texte = TUtilitaireConnexionHttp::RFC1123_Date(local);
  EXPECT_EQ(texte, u"Sun, 14 Jul 2024 10:34:56 GMT");
  // The texts written are kept a while: the same date under another zone
  // is another instant all the same.
  ::setenv("TZ", "UTC", 1);
  EXPECT_EQ(TUtilitaireConnexionHttp::RFC1123_Date(local), u"Sun, 14 Jul 2024 12:34:56 GMT");
  ::setenv("TZ", "Europe/Paris", 1);
  EXPECT_EQ(TUtilitaireConnexionHttp::RFC1123_Date(local), u"Sun, 14 Jul 2024 10:34:56 GMT");
  EXPECT_EQ(TUtilitaireConnexionHttp::RFC1123_Date(local + 0.9 / 86400), u"Sun, 14 Jul 2024 10:34:56 GMT");
  EXPECT_EQ(TUtilitaireConnexionHttp::RFC1123_Date(local + 1.0 / 86400), u"Sun, 14 Jul 2024 10:34:57 GMT");
  EXPECT_NEAR(TUtilitaireConnexionHttp::RFC1123_StrToDate(texte), local, 0.5 / 86400);
  // Without "GMT" the fields are taken as they stand.
  EXPECT_NEAR(TUtilitaireConnexionHttp::RFC1123_StrToDate(u"Sun, 14 Jul 2024 10:34:56"),
              UtcMsVersDateTime(SystemTimeVersUtcMs({2024, 7, 0, 14, 10, 34, 56, 0}), true), 0.5 / 86400);
  for (const char16_t* faux : {u"Sun, 00 Jul 2024 10:34:56 GMT", u"Sun, 14 Jux 2024 10:34:56 GMT",
                               u"Sun, 30 Feb 2023 10:34:56 GMT", u"court"})
    EXPECT_THROW(TUtilitaireConnexionHttp::RFC1123_StrToDate(faux), EConvertError) << U8(faux);
  if (ancien) ::setenv("TZ", sauve.c_str(), 1);
  else ::unsetenv("TZ");
  ::tzset();
}

TEST(UtilitaireConnexionHttp, FormatsDeCompressionAcceptes) {
  struct {
    const char16_t* Entete;
    std::vector<std::pair<String, double>> Formats;
  } const cas[] = {
      {u"gzip, deflate", {{u"gzip", 1}, {u"deflate", 1}, {u"identity", 0.5}}},
      {u"br;q=0.9,gzip;q=0.8", {{u"br", 0.9}, {u"gzip", 0.8}, {u"identity", 0.4}}},
      {u"gzip;q=0.5, br", {{u"br", 1}, {u"gzip", 0.5}, {u"identity", 0.25}}},
      {u"*", {{u"*", 1}}},
      {u"identity; q=0.5", {{u"identity", 1}, {u"q=0.5", 1}}},
      {u"gzip;q=0, Identity;q=0.2", {{u"Identity", 0.2}, {u"gzip", 0}}},
      {u"gzip;q=abc", {{u"gzip", 1}, {u"identity", 0.5}}},
      {u"", {{u"identity", 0.5}}},
  };
  for (const auto& c : cas) {
    const auto liste = TUtilitaireConnexionHttp::GetFormatsCompressionAcceptes(c.Entete);
    ASSERT_EQ(liste->Count(), c.Formats.size()) << U8(c.Entete);
    for (size_t i = 0; i < c.Formats.size(); ++i) {
      EXPECT_EQ((*liste)[i].Nom(), c.Formats[i].first) << U8(c.Entete);
      EXPECT_DOUBLE_EQ((*liste)[i].Poids(), c.Formats[i].second) << U8(c.Entete);
    }
  }
  EXPECT_TRUE(TUtilitaireConnexionHttp::GetFormatsCompressionAcceptes(u"GZip")->Contient(u"gzip"));
  // A hostile header gives a bounded list.
  String long_;
  for (int i = 0; i < 10000; ++i) long_ += u"x,";
  EXPECT_LE(TUtilitaireConnexionHttp::GetFormatsCompressionAcceptes(long_)->Count(),
            TUtilitaireConnexionHttp::MaxFormatsCompression + 1);
}

TEST(UtilitaireConnexionHttp, ChampDeFormulaireMultiPartie) {
  const std::string corps =
      "--XyZ\r\nContent-Disposition: form-data; name=\"autre\"\r\n\r\nrien\r\n"
      "--XyZ\r\nContent-Disposition: form-data; name=\"fichierJoint\"; filename=\"\xC3\xA9t\xC3\xA9.txt\"\r\n"
      "Content-Type: text/plain\r\n\r\nligne 1\r\nligne 2\r\n--XyZ--\r\n";
  const TBytes octets(corps.begin(), corps.end());
  String nomFichier;
  TBytes valeur;
  ASSERT_TRUE(TUtilitaireConnexionHttp::ExtraireDonneeFormulaireMultiPartie(u"FICHIER", u"XyZ", octets, nomFichier,
                                                                            valeur));
  EXPECT_EQ(nomFichier, u"été.txt");
  EXPECT_EQ(std::string(valeur.begin(), valeur.end()), "ligne 1\r\nligne 2");
  ASSERT_TRUE(
      TUtilitaireConnexionHttp::ExtraireDonneeFormulaireMultiPartie(u"autre", u"XyZ", octets, nomFichier, valeur));
  EXPECT_EQ(nomFichier, u"");
  EXPECT_EQ(std::string(valeur.begin(), valeur.end()), "rien");
  EXPECT_FALSE(
      TUtilitaireConnexionHttp::ExtraireDonneeFormulaireMultiPartie(u"absent", u"XyZ", octets, nomFichier, valeur));
  EXPECT_FALSE(TUtilitaireConnexionHttp::ExtraireDonneeFormulaireMultiPartie(u"autre", u"XyZ",
                                                                             TBytes(octets.begin(), octets.begin() + 30),
                                                                             nomFichier, valeur));
}

TEST(UtilitaireConnexionHttp, ParametresEtStatuts) {
  String v;
  EXPECT_TRUE(TUtilitaireConnexionHttp::ExtraireParametreHttp(u"a=1&B=2", u"b", v));
  EXPECT_EQ(v, u"2");
  EXPECT_FALSE(TUtilitaireConnexionHttp::ExtraireParametreHttp(u"a=1&B=2", u"c", v));
  EXPECT_TRUE(TUtilitaireConnexionHttp::ExtraireParametreHttp(u"drapeau&x=%41", u"x", v));
  EXPECT_EQ(v, u"%41");
  EXPECT_FALSE(TUtilitaireConnexionHttp::ExtraireParametreHttp(u"", u"", v));

  EXPECT_EQ(TUtilitaireConnexionHttp::DescriptionStatut(404), u"Not Found");
  EXPECT_EQ(TUtilitaireConnexionHttp::MessageStatut(407), u"Le proxy doit autoriser la requête avant de la transmettre.");
  EXPECT_EQ(TUtilitaireConnexionHttp::TitreStatut(404), u"Page introuvable");
  EXPECT_EQ(TUtilitaireConnexionHttp::MessageStatut(200), u"");
  EXPECT_EQ(TUtilitaireConnexionHttp::DescriptionStatut(418), u"");
}

} // namespace

} // namespace UtilitaireConnexionHttpTest
