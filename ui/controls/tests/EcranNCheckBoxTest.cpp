// A question with check boxes as the console asks it: a confirmation whose
// content holds a bold title, a message of two lines, a bold question
// title and the question, a check box, two radio buttons (the second
// indented), a choice button and the bottom "do not ask again" box; its
// layout first, then against its reference picture
// (QUORLIN_REGENERER_REFERENCES=1 writes it).
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLMessagesNCheckBox.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/base/tests/PoliceIconesEssai.h"
#include "ui/html/QLHTMLViewer.h"

#include <gtest/gtest.h>

#include <string>

namespace QuorlinTest::EcranNCheckBoxTest {

using namespace Quorlin;

class EcranNCheckBox : public TEssaiIhm {
protected:
  TPoliceIconesEssai FPolice;
};

TEST_F(EcranNCheckBox, ConfirmationConforme) {
  ASSERT_NE(FPolice.Handle(), 0u);
  FixerDPI(96);
  auto* boite = Nouveau<TQLConfirmationNCheckBox>(nullptr, TQLBDBoutons{QLBYes, QLBNo});
  INCheckBoxable& n = *Supports<INCheckBoxable>(static_cast<TComponent*>(boite));
  n.SetTitreMessage(u"Suppression de 3 utilisateurs");
  n.SetTexteMessage(u"Leurs sessions ouvertes seront fermées.\nLeurs délégations passent à leur responsable.");
  n.SetTitreQuestion(u"Que faire de leurs documents ?");
  n.SetTexteQuestion(u"Choisissez ce qui doit être conservé :");
  n.AjouterUneCheckBox(u"Conserver les documents partagés", 0, u"partages", -1, true, nullptr);
  n.AjouterUnRadioButton(u"Les archiver", 0, u"archiver", -1, true, nullptr);
  n.AjouterUnRadioButton(u"Les transmettre au responsable", 1, u"transmettre", -1, false, nullptr);
  n.AjouterUnBouton(u"Voir la liste", u"liste", -1, nullptr);
  n.SetTexteCheckBoxBas(u"Ne plus poser la question");
  boite->Show();
  Application->ProcessMessages();

  // Numbers first: texts, then the added controls, then the bottom box,
  // stacked inside the content above the 32-px button bar.
  TFrameNCheckBox* cadre = boite->NCheckBox().Frame();
  EXPECT_GE(cadre->Width(), 450);
  EXPECT_GE(cadre->Height(), 80);
  EXPECT_EQ(cadre->Padding().Left(), 15);
  const TControl* viewer = cadre->HTMLViewer();
  const TControl* panel = cadre->PanelCheckBox();
  const TControl* bas = cadre->CheckBoxBas();
  EXPECT_EQ(viewer->Left(), 15);
  EXPECT_EQ(panel->Left(), 30);
  EXPECT_EQ(bas->Left(), 15);
  EXPECT_EQ(panel->Top(), viewer->Top() + viewer->Height() + 3 + 3);
  EXPECT_EQ(bas->Top(), panel->Top() + panel->Height() + 15);
  EXPECT_LE(bas->Top() + bas->Height() + 3, cadre->Height());
  EXPECT_EQ(boite->PanelBoutons()->Height(), 32);
  EXPECT_GE(boite->PanelBoutons()->Top(), cadre->Top() + cadre->Height());
  ASSERT_EQ(cadre->NombreControles(), 4);
  EXPECT_GT(cadre->Controle(2)->Left(), cadre->Controle(1)->Left()) << "indented";

  // The title names the program: a fixed name for the picture.
  EXPECT_EQ(boite->PanelTitre()->Caption().rfind(u"Confirmation - ", 0), 0u);
  boite->PanelTitre()->SetCaption(u"Confirmation - Console");
  auto image = Capturer(boite);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "EcranNCheckBox.png"));
  boite->Free();
}

// The question about a changed certificate, at 96 and 144 dpi: the two
// fingerprints on lines of their own, in whole groups, inside the text's
// width; the box as tall as its text at the width it ends up with.
TEST_F(EcranNCheckBox, QuestionCertificatConforme) {
  ASSERT_NE(FPolice.Handle(), 0u);
  const String presentee = u"10:C4:F6:B4:4C:31:B1:CE:C1:05:9D:71:1D:6D:08:02:42:17:63:D0:90:12:F3:85:91:50:94:3E:75:F7:9D:F0";
  const String confiance = u"09:76:5D:AA:48:62:4C:76:1F:E7:B7:B4:84:08:6B:EE:83:43:D8:E8:A7:D1:CA:36:6A:D5:2E:21:FD:31:D4:8E";
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    auto* boite = Nouveau<TQLConfirmationNCheckBox>(nullptr, TQLBDBoutons{QLBYes, QLBNo});
    boite->SetCaption(u"Confirmation - Administration Contrôleur Varnelle");
    boite->PanelTitre()->SetCaption(u"Confirmation - Administration Contrôleur Varnelle");
    boite->SetTitreMessage(u"Le certificat du serveur a changé");
    boite->SetTexteMessage(u"Le serveur « Lycée distant » (10.199.97.1) présente un autre certificat que celui auquel "
                           u"ce poste fait confiance.\r\nEmpreinte SHA-256 présentée : " + presentee +
                           u"\r\nEmpreinte SHA-256 de confiance : " + confiance +
                           u"\r\n\r\nN'y faites confiance que si l'administrateur du contrôleur vous confirme "
                           u"l'empreinte présentée. Voulez-vous faire confiance au nouveau certificat ?");
    boite->Show();
    Application->ProcessMessages();
    TFrameNCheckBox* cadre = boite->NCheckBox().Frame();
    TQLHTMLViewer* viewer = cadre->HTMLViewer();
    TRect besoin;
    viewer->MesurerDocument(besoin, viewer->Width());
    EXPECT_LE(besoin.Right, viewer->Width()) << "nothing wider than the text";
    EXPECT_EQ(viewer->Height(), besoin.Bottom);
    EXPECT_GE(cadre->Height(), viewer->Top() + viewer->Height());
    auto image = Capturer(boite);
    EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / ("EcranNCheckBoxCertificat" + std::to_string(dpi) + ".png")));
    boite->Free();
  }
}

} // namespace QuorlinTest::EcranNCheckBoxTest
