// The input gallery: the console's input fields side by side as the
// settings pages show them (a placeholder, a right-end button, the
// read-only label look, an input error in its tip, a password, a combo box
// with its default text, a spin edit, the phone editor and an open
// calendar), in light and dark mode, against their reference pictures
// (QUORLIN_REGENERER_REFERENCES=1 writes them).
#include "common/foundation/Times.h"
#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Bitmap.h"
#include "platform/regional/FormatsLocaux.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/tests/PoliceIconesEssai.h"
#include "ui/base/QLInfoTypeWindow.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/QLSkinData.h"
#include "ui/controls/QLCalendar.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLNumericEdit.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/controls/QLTelephones.h"

#include <gtest/gtest.h>

namespace QuorlinTest::EcranGalerieSaisiesTest {

using namespace Quorlin;

TDateTime Horloge() { return ComposerDate(2024, 3, 15) + 0.5; }

struct TCas {
  bool Sombre;
  const char* Nom;
};

class EcranGalerieSaisies : public TEssaiIhm, public ::testing::WithParamInterface<TCas> {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    ForcerLocaleFormats(u"fr_FR");
    DefinirHorlogeCalendrier(&Horloge);
  }
  void TearDown() override {
    TEssaiIhm::TearDown();
    DefinirHorlogeCalendrier(nullptr);
    ForcerLocaleFormats(u"");
    OptionsLibrairies.GestionThemesVCL.ModeSombre = false;
  }

  // A caption on the left of a row, the field at x 150.
  void Libelle(TWinControl* AParent, int32_t AY, const String& ATexte) {
    auto* l = Nouveau<TQLLabel>(AParent);
    l->SetBounds(12, AY + 2, 130, 16);
    l->SetCaption(ATexte);
    l->SetParent(AParent);
  }

  TPoliceIconesEssai FPolice;
  // A row: its caption, then the field at x 150.
  template <class T> T* Champ(TWinControl* AParent, int32_t AY, const String& ALibelle, int32_t ALargeur = 180) {
    Libelle(AParent, AY, ALibelle);
    auto* c = Nouveau<T>(AParent);
    c->SetBounds(150, AY, ALargeur, 20);
    c->SetParent(AParent);
    return c;
  }

  TQLSkinForm* Construire() {
    FSkin.JeuCouleurs.Nom = u"NEUTRE";
    auto* forme = Nouveau<TQLSkinForm>(nullptr);
    forme->SetName(u"Galerie");
    forme->SetBounds(0, 0, 640, 440);
    forme->SetQLSkinData(&FSkin);

    int32_t y = 12;
    FFiligrane = Champ<TQLEdit>(forme, y, u"Filigrane");
    FFiligrane->SetTexteFiligrane(u"Nom ou identifiant");

    FBouton = Champ<TQLEdit>(forme, y += 30, u"Bouton à droite");
    FBouton->SetText(u"Dupont");
    FBouton->SetBoutonQuorFont(String(1, C_icon_calendar), clNone);

    FLibelle = Champ<TQLEdit>(forme, y += 30, u"Lecture seule");
    FLibelle->SetText(u"Serveur principal");
    FLibelle->AfficherCommeLibelle();

    FMotDePasse = Champ<TQLEditPassword>(forme, y += 30, u"Mot de passe");
    FMotDePasse->SetText(u"secret");

    FCombo = Champ<TQLComboBox>(forme, y += 30, u"Liste");
    FCombo->SetItems({u"Lundi", u"Mardi"});
    FCombo->SetDefaultText(u"Choisir un jour");

    FErreur = Champ<TQLEdit>(forme, y += 30, u"Erreur de saisie", 120);
    FErreur->SetText(u"abc");

    FSpin = Champ<TQLSpinEdit>(forme, y += 30, u"Nombre", 80);
    FSpin->SetMinValue(0);
    FSpin->SetMaxValue(100);
    FSpin->SetValue(42);

    FDate = Champ<TQLEditDateCalendar>(forme, y += 30, u"Date", 110);
    FDate->SetDate(ComposerDate(2024, 3, 13));

    FTelephones = Nouveau<TQLTelephonesEdit>(forme);
    FTelephones->SetBounds(360, 12, 260, 140);
    FTelephones->SetParent(forme);
    FTelephones->SetGestionSMS(true);
    FTelephones->SetNumero(TypeGenreTelephone::TGTMobile, u"0612345678");
    FTelephones->SetAccepteSMS(true);
    return forme;
  }

  // A top-level window of the screen drawn over the form's picture at its
  // place.
  static void Superposer(TBitmap& AImage, TWinControl* AFenetre) {
    auto capture = Capturer(AFenetre);
    AImage.Canvas()->Draw(AFenetre->Left(), AFenetre->Top(), *capture);
  }

  TQLSkinData FSkin{nullptr};
  TQLEdit* FFiligrane = nullptr;
  TQLEdit* FBouton = nullptr;
  TQLEdit* FLibelle = nullptr;
  TQLEditPassword* FMotDePasse = nullptr;
  TQLComboBox* FCombo = nullptr;
  TQLEdit* FErreur = nullptr;
  TQLSpinEdit* FSpin = nullptr;
  TQLTelephonesEdit* FTelephones = nullptr;
  TQLEditDateCalendar* FDate = nullptr;
};

TEST_P(EcranGalerieSaisies, ImageConforme) {
  const TCas cas = GetParam();
  ASSERT_NE(FPolice.Handle(), 0u);
  OptionsLibrairies.GestionThemesVCL.ModeSombre = cas.Sombre;
  FixerDPI(96);
  TQLSkinForm* forme = Construire();
  forme->Show();
  forme->SetBounds(0, 0, forme->Width(), forme->Height());
  FTelephones->DisposerSiNecessaire();
  Application->ProcessMessages();
  FErreur->SetFocus();
  Application->ProcessMessages();
  FErreur->AfficherInfoSaisie(u"La valeur doit être un nombre entre 0 et 100");

  // Numbers first: the standard height, the look of each field.
  for (TQLEdit* e : {FFiligrane, FBouton, FLibelle, FErreur}) EXPECT_EQ(e->Height(), 20);
  EXPECT_EQ(FLibelle->Top(), 12 + 60 + 3);
  EXPECT_EQ(FLibelle->BorderStyle(), bsNone);
  EXPECT_TRUE(FBouton->BoutonAffiche());
  EXPECT_FALSE(FMotDePasse->BoutonAffiche()) << "the eye only in the focused field";
  EXPECT_TRUE(FCombo->DefaultTextAffiche());
  ASSERT_TRUE(FErreur->TipAffiche());
  EXPECT_GE(FErreur->InfoTip()->Left(), FErreur->Left() + FErreur->Width());

  EXPECT_EQ(FSpin->Value(), 42);
  EXPECT_EQ(FTelephones->GetNumero(TypeGenreTelephone::TGTMobile), u"0612345678");

  auto image = Capturer(forme);
  Superposer(*image, FErreur->InfoTip());
  // The date's calendar dropped down below its field.
  FDate->OuvrirCalendrier();
  Application->ProcessMessages();
  ASSERT_TRUE(FDate->CalendrierOuvert());
  EXPECT_GT(FDate->Calendrier()->Top(), FDate->Top());
  Superposer(*image, FDate->Calendrier());
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / (std::string("EcranGalerieSaisies_") + cas.Nom + ".png")));
}

INSTANTIATE_TEST_SUITE_P(, EcranGalerieSaisies,
                         ::testing::Values(TCas{false, "clair"}, TCas{true, "sombre"}),
                         [](const ::testing::TestParamInfo<TCas>& AInfo) { return std::string(AInfo.param.Nom); });

} // namespace QuorlinTest::EcranGalerieSaisiesTest
