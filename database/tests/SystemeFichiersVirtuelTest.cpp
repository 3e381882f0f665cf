#include "database/store/SystemeFichiersVirtuel.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include "tests/support/Support.h"

using namespace Quorlin;

namespace SystemeFichiersVirtuelTest {
using QuorlinTest::MessageDe;

namespace {

// A storage in memory that counts its reads; every write gives a new revision.
class TSfvMemoire : public TSystemeFichiersVirtuel {
public:
  TSfvMemoire() : TSystemeFichiersVirtuel(1) {}
  TBytes LireContenuFichier(int32_t AIdent, int32_t) override {
    ++Lectures;
    auto it = Contenus.find(AIdent);
    return it == Contenus.end() ? TBytes() : it->second;
  }
  void EcrireContenuFichier(int32_t AIdent, int32_t, const TBytes& AContenu) override {
    if (AContenu.empty()) {
      Contenus.erase(AIdent);
      Revisions.erase(AIdent);
    } else {
      Contenus[AIdent] = AContenu;
      Revisions[AIdent] = ++Compteur;
    }
  }
  int32_t GetRevision(int32_t AIdent, int32_t) override {
    auto it = Revisions.find(AIdent);
    return it == Revisions.end() ? 0 : it->second;
  }
  int32_t NouvelIdent(int32_t) override {
    int32_t i = 2;
    while (Contenus.count(i)) ++i;
    return i;
  }
  std::map<int32_t, TBytes> Contenus;
  std::map<int32_t, int32_t> Revisions;
  int32_t Compteur = 0;
  int32_t Lectures = 0;
};

TypeFichierSfv Decoder(const TBytes& AOctets) {
  TEncodeurDecodeurSfv c;
  TCacheFichiersSfv cache;
  return cache.Deserialiser(c, AOctets);
}

} // namespace

TEST(SystemeFichiersVirtuel, FichierVideEtOctetsEnTrop) {
  TEncodeurDecodeurSfv c;
  TCacheFichiersSfv cache;
  const TBytes vide = cache.Serialiser(c, TypeFichierSfv());
  EXPECT_EQ(vide, TBytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  TBytes trop = vide;
  trop.push_back(0);
  EXPECT_EQ(MessageDe([&] { cache.Deserialiser(c, trop); }), u"Erreur d'encodage.");

  // Stored out of order, names come back sorted so that searches hold.
  TypeFichierSfv f;
  f.RefElements = {{u"b", 3}, {u"a", 2}};
  f.Attributs = {{u"z", {3, {1, 0, 0, 0}}}, {u"\U0001F600", {1, {}}}, {u"\uFFFD", {1, {}}}};
  const TypeFichierSfv g = Decoder(cache.Serialiser(c, f));
  ASSERT_EQ(g.RefElements.size(), 2u);
  EXPECT_EQ(g.RefElements[0].Nom, u"a");
  EXPECT_EQ(g.RefElements[0].Ident, 2);
  // Code-point order: U+FFFD before U+1F600 although its UTF-16 unit is larger.
  EXPECT_EQ(g.Attributs[0].Nom, u"z");
  EXPECT_EQ(g.Attributs[1].Nom, u"\uFFFD");
  EXPECT_EQ(g.Attributs[2].Nom, u"\U0001F600");
}

TEST(SystemeFichiersVirtuel, CreationEtSuppressionDesAncetres) {
  TSfvMemoire s;
  EXPECT_TRUE(s.EstVide());
  s.EcrireValeur<int32_t>(u"/a/b/c", 7, true);
  EXPECT_FALSE(s.EstVide());
  EXPECT_EQ(s.LireValeur<int32_t>(u"/a/b/c", false), 7);
  // /a and /a/b only hold references; the root references a.
  for (const String& chemin : {String(u"/a"), String(u"/a/b")}) {
    TypeInfoFichierSfv info;
    ASSERT_TRUE(s.TryGetInfoFichier(chemin, info, false));
    EXPECT_EQ(info.InfoValeur.Genre, 0);
    EXPECT_EQ(info.NomsElements.size(), 1u);
  }
  const TypeFichierSfv racine = Decoder(s.Contenus.at(1));
  ASSERT_EQ(racine.RefElements.size(), 1u);
  EXPECT_EQ(racine.RefElements[0].Nom, u"a");
  EXPECT_EQ(s.Contenus.size(), 4u);

  s.SupprimerFichier(u"/a/b/c");
  EXPECT_TRUE(s.EstVide());
  EXPECT_TRUE(s.Contenus.empty());
  int32_t v = 0;
  EXPECT_FALSE(s.TryLireValeur<int32_t>(u"/a/b/c", v, true));
}

TEST(SystemeFichiersVirtuel, SuppressionRecursiveEtFrereConserve) {
  TSfvMemoire s;
  s.EcrireValeur<String>(u"/a/x/1", u"un", true);
  s.EcrireValeur<String>(u"/a/x/2", u"deux", true);
  s.EcrireValeur<String>(u"/a/y", u"y", true);
  s.SupprimerFichier(u"/a/x");
  EXPECT_EQ(s.LireValeur<String>(u"/a/y", true), u"y");
  String v;
  EXPECT_FALSE(s.TryLireValeur<String>(u"/a/x/1", v, true));
  EXPECT_EQ(s.Contenus.size(), 3u);  // root, /a, /a/y
  s.SupprimerFichier(u"");
  EXPECT_TRUE(s.Contenus.empty());
}

TEST(SystemeFichiersVirtuel, ValeursTypeesEtErreurs) {
  TSfvMemoire s;
  s.EcrireValeur<String>(u"/s", u"texte", false);
  s.EcrireValeur<double>(u"/d", 2.5, false);
  s.EcrireValeur<bool>(u"/@b", true, false);
  s.EcrireValeur<TBytes>(u"/BaseRelationnelle/NetBaseSansCommandes", TBytes{1, 2, 3}, false);
  s.EcrireValeur<int32_t>(u"/BaseRelationnelle/@VersionBee", 12, false);
  EXPECT_EQ(s.LireValeur<double>(u"/d", false), 2.5);
  EXPECT_TRUE(s.LireValeur<bool>(u"/@b", false));
  EXPECT_EQ(s.LireValeur<TBytes>(u"/BaseRelationnelle/NetBaseSansCommandes", false), TBytes({1, 2, 3}));
  EXPECT_EQ(s.LireValeur<int32_t>(u"/BaseRelationnelle/@VersionBee", false), 12);

  EXPECT_EQ(MessageDe([&] { s.LireValeur<int32_t>(u"/s", false); }), u"Erreur d'encodage.");
  EXPECT_EQ(MessageDe([&] { s.LireValeur<int32_t>(u"/absent", false); }), u"Élément introuvable");
  EXPECT_EQ(MessageDe([&] { s.EcrireValeur<int32_t>(u"sansbarre", 1, false); }), u"Nom de chemin mal formé.");
  EXPECT_EQ(MessageDe([&] { s.AjouterCacheValeurs(TCacheIntegerSfv::Classe(), std::make_unique<TCacheIntegerSfv>()); }),
            u"Doublons non autorisés");
  // A file that holds only an attribute has no value of its own.
  int32_t v;
  EXPECT_FALSE(s.TryLireValeur<int32_t>(u"/BaseRelationnelle", v, false));
}

// An ident freed and given again inside one storage revision must not let a
// cached path answer with another file's content, even when a sibling such
// as "/a!b" sorts between "/a" and "/a/…".
class TSfvRevisionFixe : public TSfvMemoire {
public:
  int32_t GetRevision(int32_t AIdent, int32_t ANiveau) override {
    return TSfvMemoire::GetRevision(AIdent, ANiveau) ? 1 : 0;
  }
};

TEST(SystemeFichiersVirtuel, CacheValideParRevision) {
  TSfvMemoire s;
  s.EcrireValeur<int32_t>(u"/f/@x", 1, true);
  s.EcrireValeur<int32_t>(u"/f/@y", 2, true);
  s.Lectures = 0;
  EXPECT_EQ(s.LireValeur<int32_t>(u"/f/@y", true), 2);
  EXPECT_EQ(s.Lectures, 0);
  // Replacing y rewrites /f: x's entry goes and x is read again, even where
  // the storage gives one revision to every write of a transaction.
  {
    TSfvRevisionFixe f;
    f.EcrireValeur<int32_t>(u"/f/@x", 1, true);
    f.EcrireValeur<int32_t>(u"/f/@y", 2, true);
    f.EcrireValeur<int32_t>(u"/f/@y", 3, false);
    f.Lectures = 0;
    EXPECT_EQ(f.LireValeur<int32_t>(u"/f/@x", true), 1);
    EXPECT_GT(f.Lectures, 0);
  }

  // A write behind the caches' back changes the revision: the hit is refused.
  s.Lectures = 0;
  EXPECT_EQ(s.LireValeur<int32_t>(u"/f/@x", true), 1);
  EXPECT_EQ(s.Lectures, 0);
  TCacheIntegerSfv conv;
  TEncodeurDecodeurSfv c;
  TypeFichierSfv f = Decoder(s.Contenus.at(2));
  f.Attributs[0].Valeur = conv.Serialiser(c, 9);
  TCacheFichiersSfv cf;
  s.EcrireContenuFichier(2, 0, cf.Serialiser(c, f));
  EXPECT_EQ(s.LireValeur<int32_t>(u"/f/@x", true), 9);

  s.PurgerCaches(600000);
  s.Lectures = 0;
  EXPECT_EQ(s.LireValeur<int32_t>(u"/f/@x", true), 9);
  EXPECT_EQ(s.Lectures, 0);
  s.PurgerCaches(0);
  EXPECT_EQ(s.LireValeur<int32_t>(u"/f/@x", true), 9);
  EXPECT_GT(s.Lectures, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  s.PurgerCaches(10);
  s.Lectures = 0;
  EXPECT_EQ(s.LireValeur<int32_t>(u"/f/@x", true), 9);
  EXPECT_GT(s.Lectures, 0);
}

TEST(SystemeFichiersVirtuel, OubliDesSousCheminsMalgreUnFrere) {
  TSfvRevisionFixe s;
  s.EcrireValeur<int32_t>(u"/a!b", 1, true);
  s.EcrireValeur<int32_t>(u"/a/c/v", 2, true);
  EXPECT_EQ(s.LireValeur<int32_t>(u"/a/c/v", true), 2);
  s.SupprimerFichier(u"/a/c");
  s.EcrireValeur<int32_t>(u"/a/d/w", 3, true);
  int32_t v = 0;
  EXPECT_FALSE(s.TryLireValeur<int32_t>(u"/a/c/v", v, true));
  EXPECT_EQ(s.LireValeur<int32_t>(u"/a/d/w", true), 3);
  EXPECT_EQ(s.LireValeur<int32_t>(u"/a!b", true), 1);
}

}  // namespace SystemeFichiersVirtuelTest
