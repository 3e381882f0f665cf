// The legal notices: the rows a mask keeps, the links, the size.
#include "console/support/FicheMentionsLegales.h"

#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLLabel.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quorlin;

namespace {

class MentionsLegales : public QuorlinTest::TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FFiche.reset(Nouveau<TFicheMentionsLegales>(nullptr));
    // Records the addresses instead of opening them, so a click in a test starts no browser and
    // the order of the clicks can be compared.
    FFiche->Ouvrir = [this](const String& A) { FOuverts.push_back(A); };
  }
  void TearDown() override {
    // The form goes before the base class takes down the environment it was created in.
    FFiche.reset();
    TEssaiIhm::TearDown();
  }
  std::vector<String> Noms() const {
    std::vector<String> r;
    for (const TypeCredit& c : FFiche->Credits()) r.push_back(c.StrLabel);
    return r;
  }
  std::unique_ptr<TFicheMentionsLegales> FFiche;
  std::vector<String> FOuverts;
};

TEST_F(MentionsLegales, LeMasqueChoisitLesLignes) {
  const std::vector<TypeLigneCredits>& table = LignesCredits();
  ASSERT_EQ(table.size(), 30u);
  // Masks are sets of bits and a row is kept when it shares one with the mask asked for: a row of
  // 6 appears for 2 and for 4 but not for 1, and 7 brings all thirty.
  const uint8_t masques[30] = {2, 2, 6, 3, 7, 4, 4, 4, 4, 1, 6, 6, 6, 6, 6, 4, 4, 4, 4, 7, 6, 7, 1, 3, 3, 3, 3, 2, 4, 7};
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_EQ(table[i].Masque, masques[i]) << i;
    EXPECT_FALSE(table[i].AdresseComposant.empty()) << i;
  }
  for (uint8_t masque : {uint8_t(1), uint8_t(2), uint8_t(4), uint8_t(7)}) {
    SCOPED_TRACE(int(masque));
    // A new form for each mask starts with no rows. It lacks the Ouvrir hook set in SetUp, which
    // does not matter here since nothing is clicked.
    FFiche.reset(Nouveau<TFicheMentionsLegales>(nullptr));
    FFiche->Remplir(masque, u"Produit");
    std::vector<String> attendus;
    for (size_t i = 0; i < 30; ++i)
      if (masques[i] & masque) attendus.push_back(table[i].Composant);
    EXPECT_EQ(Noms(), attendus);
  }
  // Mask 1: the rows of masks 3, 7 and 1 only.
  FFiche.reset(Nouveau<TFicheMentionsLegales>(nullptr));
  FFiche->Remplir(1, u"Produit");
  // Two rows of mask 1, five of mask 3 and four of mask 7.
  EXPECT_EQ(FFiche->Credits().size(), 11u);
}

TEST_F(MentionsLegales, LiensEtTaille) {
  // Rows passed in replace the built-in table. The third has mask 0, which shares no bit with 7,
  // so two rows remain.
  FFiche->Remplir(7, u"Produit",
                  {{u"Avec liens", u"https://exemple.org", u"(MIT)", u"https://exemple.org/mit", 1},
                   {u"Composant au nom bien plus long que les autres", u"https://long.org", u"(sans adresse)", u"", 2},
                   {u"Hors masque", u"https://x.org", u"(MIT)", u"https://x.org/l", 0}});
  ASSERT_EQ(FFiche->Credits().size(), 2u);
  const TypeCredit& lien = FFiche->Credits()[0];
  const TypeCredit& sansLien = FFiche->Credits()[1];
  EXPECT_EQ(lien.FLabel->Cursor(), crHandPoint);
  // Either sign of a link is accepted, underline or blue. Without an address, the licence text
  // must have neither, nor the hand cursor.
  EXPECT_TRUE(lien.FLabelInfo->Font()->Style().Contient(fsUnderline) ||
              lien.FLabelInfo->Font()->Color() == clBlue);
  EXPECT_NE(sansLien.FLabelInfo->Cursor(), crHandPoint);
  EXPECT_EQ(sansLien.FLabelInfo->Font()->Color(), clBlack);
  EXPECT_FALSE(sansLien.FLabelInfo->Font()->Style().Contient(fsUnderline));
  lien.FLabel->Click();
  lien.FLabelInfo->Click();
  sansLien.FLabelInfo->Click();
  sansLien.FLabel->Click();
  // Four clicks give three addresses: the licence without one opens nothing, while the component's
  // name beside it still opens its own.
  EXPECT_EQ(FOuverts, (std::vector<String>{u"https://exemple.org", u"https://exemple.org/mit", u"https://long.org"}));

  // The longest line decides the width; the explanation names the product.
  FFiche->Disposer();
  EXPECT_EQ(FFiche->LabelExplication()->Caption(), u"Dans Produit, QUORLIN utilise les composants suivants :");
  // The rows' extent counts their left margin once more.
  const int32_t lignes = sansLien.FLabelInfo->Left() + sansLien.FLabelInfo->Width() + 4 + lien.FLabel->Left();
  const int32_t explication = FFiche->LabelExplication()->Left() + FFiche->LabelExplication()->Width() + 4;
  EXPECT_EQ(FFiche->ClientWidth(), std::max(lignes, explication) + 20);
  EXPECT_EQ(sansLien.FLabel->Top(), lien.FLabel->Top() + lien.FLabel->Height() + 4);
  EXPECT_EQ(lien.FLabelInfo->Left(), lien.FLabel->Left() + lien.FLabel->Width() + 4);
}

TEST_F(MentionsLegales, UnSeulComposant) {
  // With a single row kept, the sentence changes to the singular.
  FFiche->Remplir(1, u"VN", {{u"Seul", u"https://s.org", u"(MIT)", u"https://s.org/l", 1}});
  FFiche->Disposer();
  EXPECT_EQ(FFiche->LabelExplication()->Caption(), u"Dans VN, QUORLIN utilise le composant suivant :");
}

} // namespace
