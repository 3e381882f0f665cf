#include "foundation/RefJsonObject.h"
#include "platform/journal/JournalSysteme.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace Quorlin;

namespace RefJsonObjectTest {

namespace {
TBytes Octets(std::string_view A) { return TBytes(A.begin(), A.end()); }
}

TEST(RefJsonObject, LectureDesOctets) {
  EXPECT_FALSE(OctetsVersRefJson(TBytes()));
  EXPECT_FALSE(TexteVersRefJson(u""));

  // Text that does not parse as one value gives an empty object, and the
  // event log says so without showing the text.
  std::vector<TypeEvenementSysteme> journal;
  auto ancien = DefinirPuitsJournalSysteme([&](const TypeEvenementSysteme& e) { journal.push_back(e); });
  const char* rates[] = {"{", "{} x", "{}{}", "pas du json", "{\"a\":}", "\"\xC3\"", " "};
  for (const char* texte : rates) {
    journal.clear();
    TRef<IRefJsonObject> r = OctetsVersRefJson(Octets(texte));
    ASSERT_TRUE(r) << texte;
    EXPECT_TRUE(r->ObjetJson()->is_object()) << texte;
    EXPECT_TRUE(r->ObjetJson()->empty()) << texte;
    ASSERT_EQ(journal.size(), 1u) << texte;
    EXPECT_EQ(journal[0].Genre, TypeGenreEvenementSysteme::gesAvertissement);
    if (std::string_view(texte).size() > 3) {
      EXPECT_EQ(journal[0].Message.find(U(texte)), String::npos);
    }
  }
  journal.clear();
  OctetsVersRefJson(Octets("{}"));
  EXPECT_TRUE(journal.empty());
  DefinirPuitsJournalSysteme(ancien);
  for (const char* texte : {"[1]", "1", "\"a\"", "null"})
    EXPECT_THROW(OctetsVersRefJson(Octets(texte)), EInvalidCast) << texte;

  TRef<IRefJsonObject> r = OctetsVersRefJson(Octets(" \n{\"b\":1,\"a\":[true,null],\"é\":\"\\u00e9\"} \t"));
  EXPECT_EQ((*r->ObjetJson())["b"], 1);
  EXPECT_EQ(RefJsonVersTexte(r), u"{\"b\":1,\"a\":[true,null],\"é\":\"é\"}");  // order kept, compact
}

TEST(RefJsonObject, AllerRetourTexteEtOctets) {
  const String description =
      u"{\"type\":\"tcp\",\"role\":\"server\",\"localaddress\":\"127.0.0.1:5000\",\"id\":\"CN_12\"}";
  TRef<IRefJsonObject> r = TexteVersRefJson(description);
  EXPECT_EQ(RefJsonVersTexte(r), description);
  const TBytes octets = RefJsonVersOctets(r);
  EXPECT_EQ(std::string(octets.begin(), octets.end()), U8(description));
  EXPECT_EQ(RefJsonVersTexte(OctetsVersRefJson(octets)), description);
  EXPECT_EQ(RefJsonVersOctets(nullptr), TBytes());
  EXPECT_EQ(RefJsonVersTexte(nullptr), u"");
}

TEST(RefJsonObject, ProprieteDeLObjet) {
  // Not freed by the reference: the object outlives it.
  TObjetJson garde = TObjetJson::object();
  {
    TRef<IRefJsonObject> r = CreerRefJsonObject(&garde, false);
    (*r->ObjetJson())["k"] = "v";
  }
  EXPECT_EQ(garde["k"], "v");

  // Created with nil: a new empty object owned by the reference whatever the flag.
  TRef<IRefJsonObject> vide = CreerRefJsonObject(nullptr, false);
  ASSERT_NE(vide->ObjetJson(), nullptr);
  EXPECT_EQ(RefJsonVersTexte(vide), u"{}");

  // Owned objects are freed with the last reference (checked under the sanitizers).
  TRef<IRefJsonObject> possede = CreerRefJsonObject(new TObjetJson({{"a", 1}}), true);
  TRef<IRefJsonObject> copie = possede;
  possede = nullptr;
  EXPECT_EQ(RefJsonVersTexte(copie), u"{\"a\":1}");
}

TEST(RefJsonObject, ImbricationExcessiveRefusee) {
  // A peer's deeply nested text must not reach the recursive writer.
  const std::string profond = "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
  TRef<IRefJsonObject> r = OctetsVersRefJson(Octets(profond));
  EXPECT_EQ(RefJsonVersTexte(r), u"{}");
  // Brackets inside strings do not count.
  const std::string dansChaine = "{\"a\":\"" + std::string(2000, '[') + "\\\"\"}";
  EXPECT_EQ(OctetsVersRefJson(Octets(dansChaine))->ObjetJson()->at("a").get<std::string>().size(), 2001u);
  const std::string raisonnable = "{\"a\":" + std::string(100, '[') + std::string(100, ']') + "}";
  EXPECT_EQ(RefJsonVersOctets(OctetsVersRefJson(Octets(raisonnable))), Octets(raisonnable));
}

}  // namespace RefJsonObjectTest
