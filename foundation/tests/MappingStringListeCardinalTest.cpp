/*
 * Exercises a map from strings to lists of unsigned integers, with and without its optional
 * inverse index. Two helpers copy the map's content into plain vectors, once in key order and once
 * in the order of Values(), and the tests compare these snapshots after additions, clearing and
 * copying.
 */
#include "foundation/MappingStringListeCardinal.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace MappingStringListeCardinalTest {

namespace {

using TypeVue = std::vector<std::pair<String, std::vector<uint32_t>>>;

// The lists are copied out, so a snapshot keeps its content when the map changes later; the copy
// tests depend on that.
TypeVue Vue(const TMappingStringListeCardinal& M) {
  TypeVue r;
  for (int32_t i = 0; i < M.Count(); ++i) r.emplace_back(M.KeyOfIndex(i), M.ValueOfIndex(i).VersTableau());
  return r;
}

std::vector<std::vector<uint32_t>> VueValeurs(const TMappingStringListeCardinal& M) {
  std::vector<std::vector<uint32_t>> r;
  for (const auto& l : M.Values()) r.push_back(l.VersTableau());
  return r;
}

} // namespace

TEST(MappingStringListeCardinal, AjoutsParClef) {
  // The inverse index must not change what is seen by key, so both forms go through the same
  // steps.
  for (bool inverse : {false, true}) {
    auto m = TMappingStringListeCardinal::Create(inverse);
    m.AddTo(u"a", 5);
    m.AddTo(u"b", 1);
    // Adding the same number again keeps both entries: the list for "a" is {5, 5}, not a set.
    m.AddTo(u"a", 5);
    EXPECT_EQ(Vue(m), (TypeVue{{u"a", {5, 5}}, {u"b", {1}}}));
    EXPECT_TRUE(m.HasKey(u"a"));
    EXPECT_FALSE(m.HasKey(u"A"));
    EXPECT_THROW(m.KeyOfIndex(2), ERangeError);

    m.Clear();
    EXPECT_FALSE(m.HasKey(u"a"));
    EXPECT_FALSE(m.HasKey(u"b"));
    EXPECT_EQ(m.Count(), 0);
    m.AddTo(u"c", 3);
    EXPECT_EQ(m.NbAssocs(), 1);  // slot 0 again
    EXPECT_EQ(Vue(m), (TypeVue{{u"c", {3}}}));
  }
}

TEST(MappingStringListeCardinal, IndexInverseRangeParListe) {
  TMappingStringListeCardinal m(true);
  m.AddTo(u"x", 9);
  m.AddTo(u"y", 2);
  m.AddTo(u"y", 1);
  m.AddTo(u"z", 4);
  m.AddTo(u"w", 4);
  // Shorter lists first, then by elements; equal lists by key.
  EXPECT_EQ(VueValeurs(m), (std::vector<std::vector<uint32_t>>{{4}, {4}, {9}, {2, 1}}));
  // Each addition has to move the key within the inverse index: x goes from {9} to {9, 0, 0}, and
  // its three elements now place it after {2, 1}.
  m.AddTo(u"x", 0);
  m.AddTo(u"x", 0);
  EXPECT_EQ(VueValeurs(m), (std::vector<std::vector<uint32_t>>{{4}, {4}, {2, 1}, {9, 0, 0}}));
  EXPECT_EQ(Vue(m), (TypeVue{{u"w", {4}}, {u"x", {9, 0, 0}}, {u"y", {2, 1}}, {u"z", {4}}}));
}

TEST(MappingStringListeCardinal, CopiesIndependantes) {
  for (bool inverse : {false, true}) {
    TMappingStringListeCardinal original(inverse);
    original.AddTo(u"a", 1);
    original.AddTo(u"b", 2);
    const TypeVue avant = Vue(original);
    const auto valeursAvant = VueValeurs(original);

    TMappingStringListeCardinal copie = original;
    copie.AddTo(u"a", 3);   // existing key
    copie.AddTo(u"0", 4);   // new key, placed first
    EXPECT_EQ(Vue(original), avant);
    EXPECT_EQ(VueValeurs(original), valeursAvant);
    EXPECT_EQ(Vue(copie), (TypeVue{{u"0", {4}}, {u"a", {1, 3}}, {u"b", {2}}}));

    TMappingStringListeCardinal autre = original;
    // The opposite direction: the source changes, is cleared and is filled again, and neither
    // earlier copy may notice.
    original.AddTo(u"b", 5);
    original.Clear();
    original.AddTo(u"c", 6);
    EXPECT_EQ(Vue(autre), avant);
    EXPECT_EQ(VueValeurs(autre), valeursAvant);
    EXPECT_EQ(Vue(copie), (TypeVue{{u"0", {4}}, {u"a", {1, 3}}, {u"b", {2}}}));
  }
}

}  // namespace MappingStringListeCardinalTest
