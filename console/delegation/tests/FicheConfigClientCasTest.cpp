// The dialog "Identification des utilisateurs" with the controller's frame,
// as the CAS provider makes it: every first-connection mode comes back
// unchanged from a dialog validated untouched and only the administrator's
// choice changes it, the other fields are carried through, the subject
// choice disables the attribute name, read-only disables everything.
#include "console/delegation/FicheAS_ConfigClientCas.h"
#include "console/delegation/FournisseursInformationDelegation.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"

#include <gtest/gtest.h>

namespace {

using namespace Quorlin;
using MPC = TypeModePremiereConnexion;

// Drives the dialog from outside: SetParametres fills it, Choisir plays the administrator,
// GetParametres reads the result. Both pointers stay null until Ouvrir has run, so each test calls
// it first.
class FicheConfigClientCas : public QuorlinTest::TEssaiSaisieEnPlace {
protected:
  // Returns void because the ASSERT macros leave the function with a plain return.
  void Ouvrir(bool ALectureSeule) {
    TRef<IFournisseurInformationCas> fournisseur(static_cast<IFournisseurInformationCas*>(
        Nouveau<TFournisseurInformationsCasVN>(TypeChampsFournisseurDelegation(), u"https://varnelle.exemple/cas",
                                               TypeParamAuthCas(), nullptr, nullptr)));
    // The provider's local reference ends with this function, while the tests go on using the
    // dialog.
    FFiche = fournisseur->CreerFicheConfiguration(FForme, ALectureSeule);
    ASSERT_TRUE(FFiche);
    FFrame = FindChild<TFrameASConfigClientCasVN>(FFiche);
    ASSERT_TRUE(FFrame);
    FFiche->Show();
  }
  // FFiche is still null when Ouvrir stopped early. The dialog was made with the inherited FForme,
  // so it is freed before the base class tears down.
  void TearDown() override {
    if (FFiche) FFiche->Free();
    QuorlinTest::TEssaiSaisieEnPlace::TearDown();
  }
  // Looks at direct children only and returns the first one of the type, or null.
  template <class T> static T* FindChild(TWinControl* AParent) {
    for (int32_t i = 0; i < AParent->ControlCount(); ++i)
      if (auto* t = dynamic_cast<T*>(AParent->Controls(i))) return t;
    return nullptr;
  }
  // The attribute names and the e-mail address are marks that the tests look for again in what the
  // dialog gives back.
  static TypeParamAuthCas Parametres(MPC AMode, bool AAttribut) {
    TypeParamAuthCas p;
    p.ModePremiereConnexion = AMode;
    p.UtiliserAttributLogin = AAttribut;
    p.NomsAttributs[size_t(TypeAttributUtilisateurCas::aucLogin)] = u"uid";
    p.NomsAttributs[size_t(TypeAttributUtilisateurCas::aucCategories)] = u"profils";
    p.AdresseEMail = u"admin@exemple.fr";
    return p;
  }
  // The handler is called by hand after the index is set, so that choosing the item already shown
  // also counts as a choice.
  void Choisir(int32_t AItem) {
    FFrame->ComboPremiereConnexion()->SetItemIndex(AItem);
    FFrame->ComboPremiereConnexion()->OnChange(FFrame->ComboPremiereConnexion());
  }

  TFicheAS_ConfigClientCas* FFiche = nullptr;
  TFrameASConfigClientCasVN* FFrame = nullptr;
};

// Two items stand for four modes, so the item shown is not enough to give the mode back. With
// mpcDoubleAuth, item 1 is shown and mpcDoubleAuth is read back; choosing item 1 by hand then
// gives mpcRefuserAcces, and choosing item 0 gives mpcChercherParIdentite.
TEST_F(FicheConfigClientCas, ModePremiereConnexionGardeSaufChoix) {
  Ouvrir(false);
  EXPECT_EQ(FFiche->Caption(), u"Identification des utilisateurs");
  struct TCas {
    MPC Mode;
    int32_t Item;  // shown
  };
  const TCas cas[] = {{MPC::mpcChercherParIdentite, 0},
                      {MPC::mpcChercherParIdProduit, 1},
                      {MPC::mpcDoubleAuth, 1},
                      {MPC::mpcRefuserAcces, 1}};
  // One dialog serves all the cases, so SetParametres must also wipe out the previous choice. The
  // first case ends with item 1 chosen by hand, and the second, which shows item 1 too, must still
  // read back mpcChercherParIdProduit.
  for (const TCas& c : cas) {
    SCOPED_TRACE(int(c.Mode));
    FFiche->SetParametres(Parametres(c.Mode, true));
    EXPECT_EQ(FFrame->ComboPremiereConnexion()->ItemIndex(), c.Item);
    EXPECT_EQ(FFrame->PanelInfoAuth()->Visible(), c.Item == 0);
    EXPECT_EQ(FFrame->PanelAccesRefuse()->Visible(), c.Item == 1);
    // Read before any choice is made: this is the dialog left untouched.
    TypeParamAuthCas lu = FFiche->GetParametres();
    EXPECT_EQ(lu.ModePremiereConnexion, c.Mode);
    EXPECT_EQ(lu.AdresseEMail, u"admin@exemple.fr");
    EXPECT_EQ(lu.NomsAttributs[size_t(TypeAttributUtilisateurCas::aucCategories)], u"profils");
    EXPECT_EQ(lu.NomsAttributs[size_t(TypeAttributUtilisateurCas::aucLogin)], u"uid");
    // The administrator's choice, even of the item already shown.
    Choisir(c.Item);
    EXPECT_EQ(FFiche->GetParametres().ModePremiereConnexion,
              c.Item == 0 ? MPC::mpcChercherParIdentite : MPC::mpcRefuserAcces);
    // 1 - c.Item is the other item, so the expectations below are the reverse of those above.
    Choisir(1 - c.Item);
    EXPECT_EQ(FFrame->PanelInfoAuth()->Visible(), c.Item == 1);
    EXPECT_EQ(FFiche->GetParametres().ModePremiereConnexion,
              c.Item == 1 ? MPC::mpcChercherParIdentite : MPC::mpcRefuserAcces);
  }
  FFiche->Valider();
  EXPECT_EQ(FFiche->ModalResult(), mrOk);
}

// The same dialog goes from subject to attribute, which shows that the edit is enabled again as
// well as disabled.
TEST_F(FicheConfigClientCas, SubjectDesactiveLAttribut) {
  Ouvrir(false);
  FFiche->SetParametres(Parametres(MPC::mpcChercherParIdentite, false));
  EXPECT_TRUE(FFrame->RbSubject()->GetChecked());
  EXPECT_FALSE(FFrame->EdNomAttributLogin()->Enabled());
  // Still read back.
  TypeParamAuthCas lu = FFiche->GetParametres();
  // A disabled edit still gives its text, so the attribute name is not lost while the subject is
  // chosen.
  EXPECT_FALSE(lu.UtiliserAttributLogin);
  EXPECT_EQ(lu.NomsAttributs[size_t(TypeAttributUtilisateurCas::aucLogin)], u"uid");
  FFiche->SetParametres(Parametres(MPC::mpcChercherParIdentite, true));
  EXPECT_TRUE(FFrame->RbAttributLogin()->GetChecked());
  EXPECT_TRUE(FFrame->EdNomAttributLogin()->Enabled());
  EXPECT_TRUE(FFiche->GetParametres().UtiliserAttributLogin);
}

// The parameters are set after opening, so filling the dialog must not enable anything again. They
// use the attribute, the case in which an editable dialog enables the name edit; its disabled
// state here therefore comes from read-only.
TEST_F(FicheConfigClientCas, LectureSeule) {
  Ouvrir(true);
  FFiche->SetParametres(Parametres(MPC::mpcChercherParIdentite, true));
  EXPECT_FALSE(FFiche->BtnValider()->Enabled());
  EXPECT_TRUE(FFiche->BtnAnnuler()->Enabled());
  // The list's type is spelled out because the controls are of different classes and no common
  // type could be deduced.
  for (TControl* c : std::initializer_list<TControl*>{FFrame->RbSubject(), FFrame->RbAttributLogin(),
                                                      FFrame->EdNomAttributLogin(), FFrame->EdNomAttributNom(),
                                                      FFrame->EdNomAttributPrenom(), FFrame->ComboPremiereConnexion(),
                                                      FFrame->PanelInfoAuth(), FFrame->PanelAccesRefuse()})
    EXPECT_FALSE(c->Enabled()) << U8(c->Name());
  // Called directly, past the disabled button: validation itself must not end with mrOk in
  // read-only.
  FFiche->Valider();
  EXPECT_NE(FFiche->ModalResult(), mrOk);
}

} // namespace
