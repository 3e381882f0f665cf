#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/controls/QLCheckBoxGroupBox.h"
#include "ui/controls/QLSkinForm.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLCheckBoxGroupBoxTest {

using namespace Quorlin;

class QLCheckBoxGroupBox : public TEssaiIhm {};

// The title is the check box's; a longer one widens the gap of blanks the
// frame line leaves; the silent setter changes the box without OnClick.
TEST_F(QLCheckBoxGroupBox, TitreEtSetterSilencieux) {
  auto* forme = Nouveau<TQLSkinForm>(nullptr);
  forme->SetBounds(0, 0, 400, 300);
  auto* boite = Nouveau<TQLCheckBoxGroupBox>(forme);
  boite->SetParent(forme);
  boite->SetBounds(10, 10, 300, 200);
  boite->SetCaption(u"Court");
  const size_t avant = boite->TControl::Caption().size();
  EXPECT_EQ(boite->Caption(), u"Court");
  EXPECT_EQ(boite->TControl::Caption(), String(avant, u' '));
  boite->SetCaption(u"Un titre nettement plus long");
  EXPECT_GT(boite->TControl::Caption().size(), avant);

  int clics = 0;
  boite->OnCBClick() = [&](TObjet*) { ++clics; };
  boite->SetCBCheckedSansOnClick(true);
  EXPECT_TRUE(boite->CBChecked());
  EXPECT_EQ(clics, 0);
  boite->SetCBChecked(false);
  EXPECT_EQ(clics, 1);
  boite->SetTag(7);
  EXPECT_EQ(boite->CheckBox()->Tag(), 7);
  forme->Free();
}

} // namespace QuorlinTest::QLCheckBoxGroupBoxTest
