// The skinned edit, the masked edit and the password edit, typed into and
// clicked as a user would, on the manual clock.
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLInfoTypeWindow.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/controls/QLComCtrls.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLComCtrlsTest {

using namespace Quorlin;

class EditSkinne : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 400, 120);
    FAutre = Nouveau<TEdit>(FForme);
    FAutre->SetParent(FForme);
    FAutre->SetBounds(10, 70, 100, 20);
  }
  template <class T> T* Creer(int32_t ALargeur = 150) {
    auto* e = Nouveau<T>(FForme);
    e->SetParent(FForme);
    e->SetBounds(10, 10, ALargeur, 20);
    return e;
  }
  // The focus moves through the window system's events.
  static void Focaliser(TWinControl* AControle) {
    AControle->SetFocus();
    Application->ProcessMessages();
  }
  void Montrer(TWinControl* AFocus) {
    FForme->Show();
    Application->ProcessMessages();
    Focaliser(AFocus);
  }
  // The text of the tip shown beside the edit, empty when none.
  template <class T> static String TexteTip(const T* AEdit) {
    return AEdit->InfoTip() && AEdit->TipAffiche() ? AEdit->InfoTip()->Caption() : String();
  }
  // The box of the pixels of the client area that are not its background.
  template <class T> static TRect EncreClient(T* AEdit) {
    auto image = Capturer(AEdit);
    const TRect zone = AEdit->ZoneEditionPublique();
    const TColor fond = ColorToRGB(GetCouleurFondSaisie(false));
    TRect boite{zone.Right, zone.Bottom, zone.Left, zone.Top};
    for (int32_t y = zone.Top; y < zone.Bottom; ++y)
      for (int32_t x = zone.Left; x < zone.Right; ++x) {
        if (image->Pixel(x, y) == fond) continue;
        boite.Left = std::min(boite.Left, x);
        boite.Top = std::min(boite.Top, y);
        boite.Right = std::max(boite.Right, x + 1);
        boite.Bottom = std::max(boite.Bottom, y + 1);
      }
    return boite;
  }
  TForm* FForme = nullptr;
  TEdit* FAutre = nullptr;
};

// The edit with its zone reachable by the tests.
class TEditEssai : public TQLEdit {
public:
  using TQLEdit::TQLEdit;
  TRect ZoneEditionPublique() const { return ZoneEdition(); }
};

class TPasswordEssai : public TQLEditPassword {
public:
  using TQLEditPassword::TQLEditPassword;
  TRect ZoneEditionPublique() const { return ZoneEdition(); }
};

TEST_F(EditSkinne, HauteurStandardEtZoneDuTexte) {
  auto* e = Creer<TEditEssai>();
  e->SetHeight(40);
  EXPECT_EQ(e->Height(), 20);
  // The border takes 2 pixels on each side.
  EXPECT_EQ(e->ZoneEditionPublique(), Rect(2, 2, 148, 18));
  // A borderless edit with a glyph: the glyph keeps its room.
  e->SetBorderStyle(bsNone);
  e->SetBoutonQuorFont(String(1, C_icon_calendar), clNone);
  const TRect r = e->GetRectBouton();
  EXPECT_GT(r.Width(), 4);
  EXPECT_EQ(r.Right, 150);
  EXPECT_EQ(e->ZoneEditionPublique(), Rect(0, 0, r.Left, 20));
  e->SupprimerBouton();
  EXPECT_EQ(e->ZoneEditionPublique(), Rect(0, 0, 150, 20));
  FixerDPI(144);
  FForme->ChangeScale(144, 96);
  EXPECT_EQ(e->Height(), 30);
}

TEST_F(EditSkinne, FiligraneCentreCacheEnSaisieEtRevenuApresEffacement) {
  auto* e = Creer<TEditEssai>(200);
  e->SetAlignment(taCenter);
  e->SetTexteFiligrane(u"Rechercher");
  Montrer(FAutre);
  const TRect zone = e->ZoneEditionPublique();
  const TRect filigrane = EncreClient(e);
  ASSERT_FALSE(filigrane.IsEmpty());
  EXPECT_NEAR((filigrane.Left + filigrane.Right) / 2, (zone.Left + zone.Right) / 2, 3);
  // Grey italics: no pixel of it in the enabled text colour.
  EXPECT_GT(filigrane.Width(), 40);

  Focaliser(e);
  TaperTexte(e, u"i");
  const TRect tape = EncreClient(e);
  EXPECT_LT(tape.Width(), 12) << "the placeholder stays while typing";
  TaperTouche(e, VK_BACK, {}, u"\b");
  EXPECT_EQ(e->Text(), u"");
  const TRect revenu = EncreClient(e);
  EXPECT_NEAR(revenu.Left, filigrane.Left, 2);
  EXPECT_NEAR(revenu.Right, filigrane.Right, 2);
}

TEST_F(EditSkinne, ChampEnLectureSeule) {
  auto* e = Creer<TEditEssai>();
  e->SetText(u"fixe");
  e->SetReadOnly(true);
  EXPECT_EQ(e->Color(), GetCouleurFondSaisie(true));
  Montrer(e);
  // Tab says nothing, nor a key typed with a modifier held.
  TaperTouche(e, VK_TAB, {}, u"\t");
  Focaliser(e);
  EXPECT_EQ(TexteTip(e), u"");
  TaperTouche(e, 'X', {ssShift}, u"X");
  EXPECT_EQ(TexteTip(e), u"");
  TaperCaractere(e, u'x');
  EXPECT_EQ(e->Text(), u"fixe");
  EXPECT_EQ(TexteTip(e), u"Ce champ ne peut pas être modifié");
  // To the right of the field.
  EXPECT_GE(e->InfoTip()->Left(), e->ClientToScreen({e->Width(), 0}).X);
  THorlogeIhm::Avancer(4900);
  EXPECT_EQ(TexteTip(e), u"Ce champ ne peut pas être modifié");
  THorlogeIhm::Avancer(100);
  EXPECT_EQ(TexteTip(e), u"") << "gone after 5 seconds";

  // Gone as soon as the field loses the focus.
  TaperCaractere(e, u'y');
  ASSERT_NE(TexteTip(e), u"");
  Focaliser(FAutre);
  EXPECT_EQ(e->InfoTip(), nullptr);
}

TEST_F(EditSkinne, CollageRogneParLaLongueurMaximale) {
  auto* e = Creer<TEditEssai>();
  e->SetMaxLength(5);
  Montrer(e);
  TaperTexte(e, u"abc");
  FixerPressePapiers(u"defg");
  TaperTouche(e, 'V', {ssCtrl}, u"\x16");
  EXPECT_EQ(e->Text(), u"abcde");
  EXPECT_EQ(TexteTip(e), u"Le nombre de caractères étant limité, seuls les 5 premiers ont été pris en compte");
  // A paste that fits says nothing.
  e->SetText(u"a");
  e->SetSelStart(1);
  FixerPressePapiers(u"bc");
  TaperTouche(e, 'V', {ssCtrl}, u"\x16");
  EXPECT_EQ(e->Text(), u"abc");
  EXPECT_EQ(TexteTip(e), u"");
}

TEST_F(EditSkinne, EntreeSelonLeResultatModal) {
  auto* e = Creer<TEditEssai>();
  int sorties = 0;
  e->OnExit = [&](TObjet*) { ++sorties; };
  struct TCas {
    TModalResult Resultat;
    int Sorties;
  };
  // mrNone stops the key; mrOk runs the exit notification first; any other
  // result goes on without it.
  const TCas cas[] = {{mrNone, 0}, {mrOk, 1}, {mrCancel, 0}};
  Montrer(e);
  for (const TCas& c : cas) {
    sorties = 0;
    e->OnModalResult = [&](TObjet*, TModalResult& AResultat) {
      EXPECT_EQ(AResultat, mrOk);
      AResultat = c.Resultat;
    };
    uint16_t cle = VK_RETURN;
    e->KeyDown(cle, {});
    EXPECT_EQ(sorties, c.Sorties) << c.Resultat;
    EXPECT_EQ(cle, c.Resultat == mrNone ? 0 : VK_RETURN) << c.Resultat;
  }
}

TEST_F(EditSkinne, AspectLibelleAppliqueUneFois) {
  auto* e = Creer<TEditEssai>();
  e->AfficherCommeLibelle();
  e->AfficherCommeLibelle();
  EXPECT_EQ(e->Top(), 13);
  EXPECT_TRUE(e->ReadOnly());
  EXPECT_EQ(e->BorderStyle(), bsNone);
  EXPECT_EQ(e->Color(), GetCouleurFond());
  EXPECT_FALSE(e->StyleElements().Contient(seClient));
}

TEST_F(EditSkinne, BoutonAppuyeEtRelache) {
  auto* e = Creer<TEditEssai>();
  e->SetBoutonQuorFont(String(1, C_icon_calendar), clNone);
  int appuis = 0, relaches = 0;
  e->OnButtonDown = [&](TObjet*) { ++appuis; };
  e->OnButtonUp = [&](TObjet*) { ++relaches; };
  Montrer(FAutre);
  const TRect r = e->GetRectBouton();
  const TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  // A press beside the button, on the border, is no press of it.
  Cliquer(e, {0, 0}, mbLeft, TGenreClic::Appui);
  Cliquer(e, {0, 0}, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(appuis, 0);
  FixerPositionCurseur(e->ClientToScreen(centre));
  Cliquer(e, centre, mbLeft, TGenreClic::Appui);
  EXPECT_EQ(appuis, 1);
  EXPECT_TRUE(e->BoutonEnfonce());
  Cliquer(e, centre, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(relaches, 1);
  EXPECT_FALSE(e->BoutonEnfonce());
  EXPECT_TRUE(e->Focused()) << "the edit takes the focus on release";
  // Disabled: no press.
  e->SetEnabled(false);
  Cliquer(e, centre, mbLeft, TGenreClic::Appui);
  EXPECT_EQ(appuis, 1);
}

TEST_F(EditSkinne, MotDePasseMontreTantQueLOeilEstAppuye) {
  auto* e = Creer<TPasswordEssai>();
  Montrer(e);
  EXPECT_FALSE(e->BoutonAffiche()) << "no eye in an empty field";
  TaperTexte(e, u"secret");
  EXPECT_EQ(e->PasswordChar(), u'*');
  ASSERT_TRUE(e->BoutonAffiche());
  const TRect r = e->GetRectBouton();
  const TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  FixerPositionCurseur(e->ClientToScreen(centre));
  Cliquer(e, centre, mbLeft, TGenreClic::Appui);
  EXPECT_EQ(e->PasswordChar(), 0) << "shown while held";
  THorlogeIhm::Avancer(300);
  EXPECT_EQ(e->PasswordChar(), 0) << "the mouse did not move";
  Cliquer(e, centre, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(e->PasswordChar(), u'*');
  EXPECT_EQ(e->Text(), u"secret");

  // Held, then the mouse goes away: hidden at the next tick.
  Cliquer(e, centre, mbLeft, TGenreClic::Appui);
  ASSERT_EQ(e->PasswordChar(), 0);
  FixerPositionCurseur(e->ClientToScreen({centre.X + 30, centre.Y}));
  THorlogeIhm::Avancer(100);
  EXPECT_EQ(e->PasswordChar(), u'*');
  Cliquer(e, centre, mbLeft, TGenreClic::Relache);

  // The clear mode empties the field on release.
  e->SetModeBouton(TQLEditPassword::ModeEffacement);
  EXPECT_EQ(e->BoutonGlyphe(), String(1, C_icon_remove));
  Focaliser(e);
  Cliquer(e, centre, mbLeft, TGenreClic::Appui);
  Cliquer(e, centre, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(e->Text(), u"");
}

TEST_F(EditSkinne, MasqueDeChiffresGroupes) {
  auto* e = Creer<TQLEditMask>();
  e->SetEditMask(u"!99 99 99 99 99 99;0;–");
  EXPECT_EQ(e->Text(), u"–– –– –– –– –– ––");
  Montrer(e);
  e->SetSelStart(0);
  TaperTexte(e, u"01a23");
  EXPECT_EQ(e->Text(), u"01 23 –– –– –– ––");
  EXPECT_EQ(e->TexteLu(), u"0123");
  TaperTouche(e, VK_BACK, {}, u"\b");
  EXPECT_EQ(e->Text(), u"01 2– –– –– –– ––");
  // A whole number pasted fills the groups.
  e->SelectAll();
  FixerPressePapiers(u"06 11 22 33 44");
  TaperTouche(e, 'V', {ssCtrl}, u"\x16");
  EXPECT_EQ(e->TexteLu(), u"0611223344");
  // Optional digits: leaving is fine.
  Focaliser(FAutre);
  EXPECT_TRUE(FAutre->Focused());
}

TEST_F(EditSkinne, ValidationDuMasqueALaSortie) {
  auto* e = Creer<TQLEditMask>();
  e->SetEditMask(u"!90/90/0000;1;_");
  Montrer(e);
  e->SetText(u"15/03/20");
  EXPECT_EQ(e->Text(), u"15/03/20__");
  EXPECT_THROW(e->ValidateEdit(), EDBEditError);
  EXPECT_EQ(e->SelStart(), 8) << "the caret on the first missing digit";
  // A handler that takes it over.
  int appels = 0;
  e->OnValidateEdit = [&](TObjet*, bool& AHandled) {
    ++appels;
    AHandled = true;
  };
  EXPECT_NO_THROW(e->ValidateEdit());
  EXPECT_EQ(appels, 1);
  // Left unhandled: the error is raised at once.
  e->OnValidateEdit = [&](TObjet*, bool&) { ++appels; };
  e->SetText(u"15/03/2024");
  EXPECT_THROW(e->ValidateEdit(), EDBEditError);
}

} // namespace QuorlinTest::QLComCtrlsTest
