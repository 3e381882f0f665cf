// The flat button in its six states and a check-box group box holding HTML
// check boxes and radio buttons, against their reference picture
// (QUORLIN_REGENERER_REFERENCES=1 writes it).
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/tests/PoliceIconesEssai.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/QLSkinData.h"
#include "ui/controls/QLCheckBoxGroupBox.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinForm.h"

#include <gtest/gtest.h>

namespace QuorlinTest::EcranBoutonsEtCasesTest {

using namespace Quorlin;

// Lays six flat buttons and a check-box group on one form, drives each button into its own state
// by calling its setters and mouse handlers directly, then compares the captured form with a
// stored picture. Two of the states are also checked by value before the capture, so a wrong state
// is reported by itself and not just as a picture difference.
class EcranBoutonsEtCases : public TEssaiIhm {
protected:
  TPoliceIconesEssai FPolice;
  TQLSkinData FSkin{nullptr};
};

TEST_F(EcranBoutonsEtCases, SixEtatsEtCases) {
  ASSERT_NE(FPolice.Handle(), 0u);
  FSkin.JeuCouleurs.Nom = u"NEUTRE";
  auto* forme = Nouveau<TQLSkinForm>(nullptr);
  forme->SetBounds(0, 0, 360, 200);
  forme->SetQLSkinData(&FSkin);

  // Normal, disabled, pressed, down, hovered, down and hovered.
  TQLFlatBoutonImage* boutons[6];
  for (int i = 0; i < 6; ++i) {
    auto* b = Nouveau<TQLFlatBoutonImage>(forme);
    b->SetParent(forme);
    b->SetImageQuorFont(C_icon_info_sign, clNone);
    b->SetTabStop(false);
    // Groups 1 to 6, one per button: buttons 3 and 5 are both down in the picture, so they must
    // not share a group.
    b->SetGroupIndex(i + 1);
    // Left edges run 10, 50, ... 210: 30 wide at a pitch of 40 leaves 10 pixels between
    // neighbours.
    b->SetBounds(10 + i * 40, 10, 30, 30);
    boutons[i] = b;
  }
  boutons[1]->SetEnabled(false);
  // No MouseUp follows, so the button is still held when the form is captured.
  boutons[2]->MouseDown(mbLeft, {}, 5, 5);
  boutons[3]->SetDown(true);
  boutons[4]->MouseEnter();
  boutons[5]->SetDown(true);
  boutons[5]->MouseEnter();
  EXPECT_EQ(boutons[2]->EtatAffiche(), FBITI_Click);
  EXPECT_EQ(boutons[5]->EtatAffiche(), FBITI_DownMouseOn);

  auto* boite = Nouveau<TQLCheckBoxGroupBox>(forme);
  boite->SetParent(forme);
  boite->SetBounds(10, 60, 330, 120);
  boite->SetCaption(u"&Notifications");
  boite->SetCBCheckedSansOnClick(true);
  auto* caseACocher = Nouveau<TQLCheckBox>(boite);
  caseACocher->SetParent(boite);
  caseACocher->SetBounds(12, 30, 17, 17);
  caseACocher->SetHTMLCaption(true);
  caseACocher->SetCaption(u"Par <b>courriel</b> et <span style=\"color: #C00000;\">toast</span>");
  caseACocher->SetCheckedSansEvenement(true);
  const String radios[] = {u"&Immédiatement", u"Une fois par jour"};
  for (int i = 0; i < 2; ++i) {
    auto* r = Nouveau<TQLRadioButton>(boite);
    r->SetParent(boite);
    // Tops are 56 and 80, so the second ends at 97, inside the box's height of 120.
    r->SetBounds(12, 56 + i * 24, 17, 17);
    r->SetGroupeIndex(1);
    r->SetCaption(radios[i]);
    if (i == 0) r->SetCheckedSansEvenement(true);
  }
  forme->Show();
  auto image = Capturer(forme);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "EcranBoutonsEtCases.png"));
  // Freed here, while FSkin, which the form was given by address, still exists.
  forme->Free();
}

} // namespace QuorlinTest::EcranBoutonsEtCasesTest
