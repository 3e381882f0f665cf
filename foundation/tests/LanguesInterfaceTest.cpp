#include "foundation/LanguesInterface.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>

using namespace Quorlin;

namespace LanguesInterfaceTest {

namespace {

using Langues = TypeLanguesInterface;

// Sets the locale variables for one test and puts the old ones back; the lists
// of the process are emptied both ways.
class LanguesInterface : public ::testing::Test {
protected:
  void SetUp() override {
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* valeur = std::getenv(v);
      FSauves[v] = valeur ? std::optional<std::string>(valeur) : std::nullopt;
      unsetenv(v);
    }
    ForcerLanguesInterface({});
  }
  void TearDown() override {
    for (const auto& [v, valeur] : FSauves) {
      if (valeur) setenv(v.c_str(), valeur->c_str(), 1);
      else unsetenv(v.c_str());
    }
    ForcerLanguesInterface({});
    SetLanguesInterfaceThread({});
  }
  // Runs AAction on a thread of its own so that the thread's list starts empty.
  template <class F> static void SurNouveauThread(F AAction) { std::thread(AAction).join(); }

  std::map<std::string, std::optional<std::string>> FSauves;
};

TEST_F(LanguesInterface, MultiChaine) {
  const Langues langues = {0x040C, 0x000C, 0x0409};
  const String texte = LanguesEnMultiChaine(langues);
  EXPECT_EQ(texte, String(u"040C\0" u"000C\0" u"0409\0\0", 16));
  EXPECT_EQ(LanguesDepuisMultiChaine(texte, 3), langues);
  EXPECT_EQ(LanguesDepuisMultiChaine(texte, 2), (Langues{0x040C, 0x000C}));
  EXPECT_EQ(LanguesDepuisMultiChaine(texte, 10), langues);
  EXPECT_EQ(LanguesEnMultiChaine({}), u"");
  EXPECT_EQ(LanguesDepuisMultiChaine(u"", 5), Langues{});
  // Entries of primary language 0 (neutral, invariant) are dropped.
  EXPECT_EQ(LanguesDepuisMultiChaine(String(u"0400\0" u"040c\0" u"0000\0\0", 16), -1), Langues{0x040C});
  EXPECT_THROW(LanguesDepuisMultiChaine(String(u"04G0\0\0", 6), -1), EConvertError);
  EXPECT_THROW(LanguesDepuisMultiChaine(String(u"1040C\0\0", 7), -1), EConvertError);
}

TEST_F(LanguesInterface, LanguesDeLEnvironnement) {
  struct Cas { const char* language; const char* lcAll; const char* lang; Langues attendu; };
  const Cas cas[] = {
      {nullptr, nullptr, "fr_FR.UTF-8", {0x040C}},
      {"de_DE:fr", nullptr, "fr_FR.UTF-8", {0x0407, 0x000C, 0x040C}},
      {nullptr, "en_GB.UTF-8@euro", "fr_FR.UTF-8", {0x0809}},         // LC_ALL before LANG
      {"xx_YY:fr_CA", nullptr, "fr-CA", {0x0C0C}},                     // unknown and repeated dropped
      {nullptr, nullptr, "C.UTF-8", {0x0409, 0x0009}},                 // nothing: the default
      {nullptr, nullptr, nullptr, {0x0409, 0x0009}},
  };
  for (const Cas& c : cas) {
    unsetenv("LANGUAGE");
    unsetenv("LC_ALL");
    unsetenv("LANG");
    if (c.language) setenv("LANGUAGE", c.language, 1);
    if (c.lcAll) setenv("LC_ALL", c.lcAll, 1);
    if (c.lang) setenv("LANG", c.lang, 1);
    SurNouveauThread([&] { EXPECT_EQ(GetLanguesInterfacePreferees(), c.attendu) << (c.lang ? c.lang : "-"); });
  }
}

TEST_F(LanguesInterface, ThreadPuisProcessusPuisUtilisateur) {
  setenv("LANG", "de_DE.UTF-8", 1);
  ForcerLanguesInterface({0x0409});
  SurNouveauThread([] {
    EXPECT_EQ(GetLanguesInterfacePreferees(), (Langues{0x0409, 0x0407}));
    EXPECT_EQ(GetLanguesInterfaceThread(), (Langues{0x0409, 0x0009}));
    SetLanguesInterfaceThread({0x040C, 0x0409});
    EXPECT_EQ(GetLanguesInterfacePreferees(), (Langues{0x040C, 0x0409, 0x0407}));
    EXPECT_EQ(GetLanguesInterfaceThread(), (Langues{0x040C, 0x000C, 0x0409, 0x0009}));
    EXPECT_EQ(GetNomsLanguesInterfacePreferees(), (std::vector<String>{u"fr-FR", u"en-US", u"de-DE"}));
  });
  // Another thread does not see the first one's list.
  SurNouveauThread([] { EXPECT_EQ(GetLanguesInterfacePreferees(), (Langues{0x0409, 0x0407})); });
  SetLanguesInterfacePreferees({});
  SurNouveauThread([] {
    EXPECT_EQ(GetLanguesInterfacePreferees(), Langues{0x0407});
    EXPECT_EQ(GetNomsLanguesInterfacePreferees(), std::vector<String>{u"de-DE"});
  });
}

TEST_F(LanguesInterface, IdentifiantsInconnusRefuses) {
  for (uint16_t inconnu : {uint16_t(0x0400), uint16_t(0x03FF)}) {
    try {
      ForcerLanguesInterface({0x040C, inconnu});
      ADD_FAILURE() << inconnu;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message().rfind(u"Erreur interne : ", 0), 0u) << U8(e.Message());
      EXPECT_EQ(e.Message().find(u"SetProcessPreferredUILanguages"), String::npos) << U8(e.Message());
    }
    try {
      SetLanguesInterfaceThread({inconnu});
      ADD_FAILURE() << inconnu;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message().rfind(u"Erreur interne : ", 0), 0u) << U8(e.Message());
      EXPECT_EQ(e.Message().find(u"SetThreadPreferredUILanguages"), String::npos) << U8(e.Message());
    }
  }
  setenv("LANG", "fr_FR.UTF-8", 1);
  SurNouveauThread([] { EXPECT_EQ(GetLanguesInterfacePreferees(), Langues{0x040C}); });  // nothing was kept
}

} // namespace

}  // namespace LanguesInterfaceTest
