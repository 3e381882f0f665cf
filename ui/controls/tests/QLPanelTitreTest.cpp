#include "foundation/DictionnaireExtensions.h"
#include "foundation/ObjetInterfacable.h"
#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Panneaux.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/FenetreBulle.h"
#include "ui/base/I_MonsieurFiche.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFont.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/QLQuorFontImage.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/controls/tests/support/FichesEssai.h"
#include "ui/base/tests/PoliceIconesEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLPanelTitreTest {

using namespace Quorlin;

class QLPanelTitre : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FixerDPI(96);
    FForme = Nouveau<TQLSkinForm>(nullptr);
    FForme->SetBounds(0, 0, 600, 300);
    FTitre = Nouveau<TQLPanelTitre>(FForme);
    FTitre->SetParent(FForme);
    FTitre->SetBounds(0, 0, 400, 26);
  }
  void TearDown() override {
    FForme->Free();
    TEssaiIhm::TearDown();
  }
  // A control of the given width, 20 high, handed to a zone.
  TControl* Ajouter(int32_t AZone, int32_t ALargeur, int32_t AEspace, bool AVisible = true) {
    auto* c = Nouveau<TCustomPanel>(FForme);
    c->SetBounds(0, 0, ALargeur, 20);
    c->SetVisible(AVisible);
    EXPECT_GE(FTitre->AjouterControle(c, AZone, AEspace), 0);
    return c;
  }
  TControl* Separateur(int32_t AZone) {
    FTitre->AjouterSeparateur(AZone);
    return FTitre->Zone(AZone).back()->FCtrl;
  }
  static int32_t Droite(const TControl* A) { return A->Left() + A->Width(); }

  TPoliceIconesEssai FPolice;  // as the console registers it at start-up
  TQLSkinForm* FForme = nullptr;
  TQLPanelTitre* FTitre = nullptr;
};

// Zone 0 after the caption, zone 1 from the right end leftwards, zone 2
// sharing what is left; hidden centre controls still take their two gaps.
TEST_F(QLPanelTitre, TroisZones) {
  TControl* a = Ajouter(0, 50, 5);
  TControl* b = Ajouter(1, 60, 5);
  TControl* b2 = Ajouter(1, 40, 5);
  TControl* c = Ajouter(2, 30, 8);
  Ajouter(2, 30, 8, false);
  FTitre->Realigner();
  EXPECT_EQ(a->BoundsRect(), Bounds(5, 3, 50, 20));
  EXPECT_EQ(b->BoundsRect(), Bounds(335, 3, 60, 20));  // the first of zone 1 at the right end
  EXPECT_EQ(b2->BoundsRect(), Bounds(290, 3, 40, 20));
  // (290 - 55 - 2 * 8 - 2 * 8) for the one visible control.
  EXPECT_EQ(c->BoundsRect(), Bounds(63, 3, 203, 20));
  EXPECT_TRUE(FTitre->RectCaption().IsEmpty());
  // Tab order from left to right: zone 0, zone 2, zone 1 from its last entry.
  EXPECT_EQ(static_cast<TWinControl*>(a)->TabOrder(), 0);
  EXPECT_EQ(static_cast<TWinControl*>(c)->TabOrder(), 1);
  EXPECT_EQ(static_cast<TWinControl*>(b2)->TabOrder(), 2);
  EXPECT_EQ(static_cast<TWinControl*>(b)->TabOrder(), 3);
}

// Zones needing more than the width shrink by one ratio and the caption goes.
TEST_F(QLPanelTitre, ZonesTropLarges) {
  FTitre->SetCaption(u"Utilisateurs");
  TControl* a = Ajouter(0, 50, 5);
  TControl* b = Ajouter(1, 60, 5);
  FTitre->SetBounds(0, 0, 60, 26);  // 60 for 120 wanted: a ratio of one half
  FTitre->Realigner();
  EXPECT_TRUE(FTitre->RectCaption().IsEmpty());
  EXPECT_EQ(a->BoundsRect(), Bounds(5, 3, 25, 20));
  EXPECT_EQ(b->BoundsRect(), Bounds(30, 3, 30, 20));

  // A flat image button keeps its width while the others shrink.
  auto* bouton = Nouveau<TQLFlatBoutonImage>(FForme);
  bouton->SetBounds(0, 0, 20, 20);
  const int32_t largeurBouton = bouton->Width();
  ASSERT_GE(FTitre->AjouterControle(bouton, 0, 5), 0);
  FTitre->Realigner();
  EXPECT_EQ(bouton->Width(), largeurBouton);
  EXPECT_LT(a->Width(), 25);

  // Widened again, the controls take back the widths they were given.
  FTitre->SetBounds(0, 0, 400, 26);
  FTitre->Realigner();
  EXPECT_EQ(a->Width(), 50);
  EXPECT_EQ(b->Width(), 60);
  EXPECT_EQ(FTitre->RectCaption().Left, 5);
  EXPECT_GT(FTitre->RectCaption().Width(), 0);
  EXPECT_EQ(a->Left(), FTitre->RectCaption().Right + 5);  // zone 0 follows the caption
}

// When the left elements already reach the right end, zone controls get no
// width; a command bar never shrinks them.
TEST_F(QLPanelTitre, SansPlace) {
  FTitre->SetNiveauTitre(TypeTitre::TT_Secondaire);  // starts 2 spacings in
  TControl* a = Ajouter(0, 50, 5);
  FTitre->SetBounds(0, 0, 8, 22);
  FTitre->Realigner();
  EXPECT_EQ(a->Width(), 0);
  EXPECT_EQ(FTitre->Zone(0)[0]->FLastWidth, 0);

  FTitre->SetNiveauTitre(TypeTitre::TT_CommandesApplication);
  a->SetWidth(50);
  FTitre->SetBounds(0, 0, 30, 22);
  FTitre->Realigner();
  EXPECT_EQ(a->Width(), 50);
}

// A separator never starts or ends a zone nor follows another; the control
// after a visible separator keeps the separator's gap.
TEST_F(QLPanelTitre, Separateurs) {
  TControl* s0 = Separateur(0);
  TControl* a = Ajouter(0, 50, 5);
  TControl* s1 = Separateur(0);
  TControl* s2 = Separateur(0);
  Ajouter(0, 40, 5, false);
  TControl* b = Ajouter(0, 30, 5);
  TControl* s3 = Separateur(0);
  FTitre->Realigner();
  EXPECT_FALSE(s0->Visible());
  EXPECT_TRUE(s1->Visible());
  EXPECT_FALSE(s2->Visible());
  EXPECT_FALSE(s3->Visible());
  EXPECT_EQ(s1->Name(), u"Sep2");
  EXPECT_EQ(s1->BoundsRect(), Bounds(Droite(a) + 8, 1, 1, 24));
  EXPECT_EQ(b->Left(), Droite(s1) + 8);
  EXPECT_EQ(FTitre->Zone(0)[2]->FLastVisible, true);
}

TEST_F(QLPanelTitre, AjoutsRefuses) {
  TControl* a = Ajouter(0, 50, 5);
  EXPECT_EQ(FTitre->AjouterControle(nullptr, 0, 5), -1);
  EXPECT_EQ(FTitre->AjouterControle(a, 1, 5), -1);
  auto* c = Nouveau<TCustomPanel>(FForme);
  EXPECT_EQ(FTitre->AjouterControle(c, 3, 5), -1);
  EXPECT_EQ(FTitre->AjouterControle(c, -1, 5), -1);
  EXPECT_EQ(FTitre->AjouterControle(c, 0, 5), 1);
  EXPECT_EQ(c->Parent(), FTitre);
}

// The caption follows the left elements; the panel's own Name is not shown;
// the width needed counts it.
TEST_F(QLPanelTitre, CaptionEtLargeurNecessaire) {
  FTitre->SetCaption(u"Utilisateurs");
  FTitre->Realigner();
  const TRect r = FTitre->RectCaption();
  EXPECT_EQ(r.Left, 5);
  EXPECT_EQ(r.Height(), 26);
  EXPECT_GT(r.Width(), 0);
  EXPECT_EQ(FTitre->GetLargeurNecessaire(true), 5 + 5 + r.Width());

  FTitre->SetName(u"Utilisateurs");
  FTitre->Realigner();
  EXPECT_TRUE(FTitre->RectCaption().IsEmpty());
  EXPECT_EQ(FTitre->GetLargeurNecessaire(true), 5);
}

// The title image sits at the left, a square of the panel's height, and the
// caption follows it; over a cut caption the hint is the whole title.
TEST_F(QLPanelTitre, ImageEtTitreCoupe) {
  FTitre->SetImageTitre(TypeInfoChar{});
  FTitre->SetCaption(u"Groupes <A> et utilisateurs de l'établissement");
  FTitre->SetBounds(0, 0, 120, 26);
  FTitre->Realigner();
  EXPECT_EQ(FTitre->ImageTitre()->BoundsRect(), Bounds(5, 0, 26, 26));
  const TRect r = FTitre->RectCaption();
  EXPECT_EQ(r.Left, 36);
  EXPECT_EQ(r.Right, 120);

  THintInfo info;
  info.CursorPos = TPoint{40, 10};
  FTitre->HintShow(info);
  EXPECT_NE(info.HintStr.find(u"font-weight: bold"), String::npos);
  EXPECT_NE(info.HintStr.find(u"&lt;A&gt;"), String::npos);

  THintInfo ailleurs;
  ailleurs.CursorPos = TPoint{10, 10};  // over the image
  FTitre->HintShow(ailleurs);
  EXPECT_EQ(ailleurs.HintStr.find(u"font-weight"), String::npos);
}

// The style fixes the height; only a command bar takes another one.
TEST_F(QLPanelTitre, HauteurParStyle) {
  const struct {
    TypeTitre Style;
    int32_t Hauteur;
  } cas[] = {{TypeTitre::TT_Principal, 26},       {TypeTitre::TT_Secondaire, 22},
             {TypeTitre::TT_SecondaireSkin, 22},  {TypeTitre::TT_PiedDePage, 22},
             {TypeTitre::TT_CommandesApplication, 50}};
  for (const auto& c : cas) {
    FTitre->SetNiveauTitre(c.Style);
    FTitre->SetBounds(0, 0, 400, 50);
    EXPECT_EQ(FTitre->Height(), c.Hauteur) << int(c.Style);
  }
  FTitre->SetNiveauTitre(TypeTitre::TT_PiedDePage);
  EXPECT_FALSE(FTitre->StylePoliceCaption().Contient(fsBold));
  EXPECT_EQ(FTitre->Color(), EchelleGris[3]);
}

// A scale change to 144 dpi scales the height and the spacing; buttons keep
// one spacing apart.
TEST_F(QLPanelTitre, A144Dpi) {
  FixerDPI(144);
  auto* forme = Nouveau<TQLSkinForm>(nullptr);
  forme->SetBounds(0, 0, 600, 300);
  auto* titre = Nouveau<TQLPanelTitre>(forme);
  titre->SetParent(forme);
  titre->SetBounds(0, 0, 400, 10);
  titre->SetBoutonQuitter(true);
  titre->SetBoutonAide(true);
  EXPECT_EQ(titre->Espacement(), 5);  // until a scale change
  titre->ChangeScale(144, 96);
  titre->SetBounds(0, 0, 400, 10);
  titre->Realigner();
  EXPECT_EQ(titre->Height(), 39);
  EXPECT_EQ(titre->Espacement(), 7);
  EXPECT_EQ(Droite(titre->GetBouton(9)), 400 - 7);
  EXPECT_EQ(Droite(titre->GetBouton(5)), titre->GetBouton(9)->Left() - 7);
  forme->Free();
}

// Panel colours and caption weight of each style, light and dark.
TEST_F(QLPanelTitre, CouleursParStyle) {
  const bool avant = OptionsLibrairies.GestionThemesVCL.ModeSombre;
  const struct {
    TypeTitre Style;
    bool Sombre;
    TColor Couleur;
    bool Gras;
  } cas[] = {
      {TypeTitre::TT_Principal, false, TColor(0xDCDBD9), true},
      {TypeTitre::TT_Principal, true, TColor(0x4B4B4B), true},
      {TypeTitre::TT_Secondaire, false, TColor(0xF8F8F8), true},
      {TypeTitre::TT_Secondaire, true, clBlack, true},
      {TypeTitre::TT_SecondaireSkin, false, TColor(0x00D7FF), true},  // no skin data
      {TypeTitre::TT_PiedDePage, false, TColor(0xE2E2E2), false},
      {TypeTitre::TT_PiedDePage, true, clGray, false},
      {TypeTitre::TT_CommandesApplication, true, clBlack, true},
  };
  for (const auto& c : cas) {
    OptionsLibrairies.GestionThemesVCL.ModeSombre = c.Sombre;
    FTitre->SetNiveauTitre(c.Style);
    EXPECT_EQ(FTitre->Color(), c.Couleur) << int(c.Style) << c.Sombre;
    EXPECT_EQ(FTitre->StylePoliceCaption().Contient(fsBold), c.Gras) << int(c.Style);
    EXPECT_EQ(FTitre->CouleurPoliceCaption(), GetCouleurTexte(true));
  }
  OptionsLibrairies.GestionThemesVCL.ModeSombre = avant;
}

// A secondary title underlines itself and carries a small black square at
// its left.
TEST_F(QLPanelTitre, DessinSecondaire) {
  FTitre->SetNiveauTitre(TypeTitre::TT_Secondaire);
  FTitre->SetBounds(0, 0, 200, 22);
  FForme->Show();
  auto image = Capturer(FTitre);
  EXPECT_EQ(image->Pixel(1, 21), FTitre->Color());
  EXPECT_EQ(image->Pixel(2, 21), GetCouleurBordure());
  EXPECT_EQ(image->Pixel(199, 21), GetCouleurBordure());
  EXPECT_EQ(image->Pixel(5, 9), clBlack);
  EXPECT_EQ(image->Pixel(7, 11), clBlack);
  EXPECT_EQ(image->Pixel(8, 9), FTitre->Color());
  EXPECT_EQ(image->Pixel(5, 12), FTitre->Color());
}

// Buttons sit from number 9 at the right end leftwards, one spacing apart,
// and come before the zones.
TEST_F(QLPanelTitre, BoutonsStandard) {
  FTitre->SetBoutonQuitter(true);
  FTitre->OnAideClick = [](TObjet*) {};
  FTitre->SetBoutonAide(true);
  TControl* a = Ajouter(1, 50, 5);
  FTitre->Realigner();
  TQLBoutonTitre* quitter = FTitre->GetBouton(9);
  TQLBoutonTitre* aide = FTitre->GetBouton(5);
  ASSERT_TRUE(quitter && aide);
  EXPECT_EQ(Droite(quitter), 395);
  EXPECT_EQ(Droite(aide), quitter->Left() - 5);
  EXPECT_EQ(Droite(a), aide->Left() - 5);
  EXPECT_EQ(aide->Hint(), u"Aide");
  EXPECT_EQ(aide->GroupIndex(), 0);
  EXPECT_EQ(FTitre->GetBouton(0), nullptr);
  EXPECT_EQ(FTitre->GetBouton(10), nullptr);
  // A title button of the panel is not a zone control.
  EXPECT_EQ(FTitre->AjouterControle(aide, 0, 5), -1);

  int quits = 0;
  FTitre->OnQuitterClick = [&](TObjet* s) { quits += s == quitter; };
  quitter->Click();
  EXPECT_EQ(quits, 1);
  FTitre->SetBoutonQuitter(false);
  EXPECT_FALSE(FTitre->BoutonQuitter());
  FTitre->Realigner();
  EXPECT_EQ(Droite(aide), 395);
}

// The course toggle starts down when the course is hidden; each click flips both.
TEST_F(QLPanelTitre, BasculeCours) {
  FTitre->SetAfficherCoursSelection(false);
  FTitre->SetBoutonBasculeCours(true);
  TQLBoutonTitre* b = FTitre->GetBouton(1);
  EXPECT_TRUE(b->Down());
  EXPECT_EQ(b->GroupIndex(), 1);
  int clics = 0;
  FTitre->OnBasculeCoursClick = [&](TObjet*) { ++clics; };
  b->Click();
  EXPECT_TRUE(FTitre->AfficherCoursSelection());
  EXPECT_FALSE(b->Down());
  b->Click();
  EXPECT_FALSE(FTitre->AfficherCoursSelection());
  EXPECT_TRUE(b->Down());
  EXPECT_EQ(clics, 2);
}

// With a card provider, the help identifier turns help on with the card's
// title as hint, and the click shows the card instead of the event.
TEST_F(QLPanelTitre, FicheAide) {
  int aides = 0;
  FTitre->OnAideClick = [&](TObjet*) { ++aides; };
  FTitre->SetIdentifiantAide(u"Utilisateurs");
  EXPECT_FALSE(FTitre->BoutonAide());  // no provider: nothing else changes

  TInscriptionFiches inscription;
  TFichesEssai* fiches = inscription.Fiches.Get();
  FTitre->SetIdentifiantAide(u"Utilisateurs");
  ASSERT_TRUE(FTitre->BoutonAide());
  EXPECT_EQ(FTitre->GetBouton(5)->Hint(), u"Fiche Utilisateurs");
  FTitre->GetBouton(5)->Click();
  EXPECT_EQ(fiches->Affichees, std::vector<String>{u"Utilisateurs"});
  EXPECT_EQ(aides, 0);

  FTitre->SetIdentifiantAide(u"");
  EXPECT_TRUE(FTitre->BoutonAide());  // not removed
  FTitre->GetBouton(5)->Click();
  EXPECT_EQ(aides, 1);
}

// A sheet the program does not hold, or neither a sheet nor a handler:
// the button shows, greyed, its hint saying why; made again, it stays so;
// the title's help event is back when no sheet is asked for.
TEST_F(QLPanelTitre, FicheAideAbsente) {
  FTitre->SetBoutonAide(true);
  EXPECT_FALSE(FTitre->GetBouton(5)->Enabled()) << "a help button with nothing to show";
  EXPECT_EQ(FTitre->GetBouton(5)->Hint(), u"Aucune aide n'est installée pour cet écran.");
  FTitre->SetBoutonAide(false);
  TInscriptionFiches inscription;
  TFichesEssai* fiches = inscription.Fiches.Get();
  fiches->Absentes = {u"Absente"};
  const String raison = u"Aucune aide n'est installée pour cet écran.";
  FTitre->SetIdentifiantAide(u"Absente");
  ASSERT_TRUE(FTitre->BoutonAide());
  EXPECT_FALSE(FTitre->GetBouton(5)->Enabled());
  EXPECT_EQ(FTitre->GetBouton(5)->Hint(), raison);
  EXPECT_TRUE(FTitre->GetBouton(5)->ShowHint());
  FTitre->SetBoutonAide(false);
  FTitre->SetBoutonAide(true);
  EXPECT_FALSE(FTitre->GetBouton(5)->Enabled());
  EXPECT_EQ(FTitre->GetBouton(5)->Hint(), raison);

  FTitre->SetIdentifiantAide(u"Utilisateurs");
  EXPECT_TRUE(FTitre->GetBouton(5)->Enabled());
  EXPECT_EQ(FTitre->GetBouton(5)->Hint(), u"Fiche Utilisateurs");
  FTitre->GetBouton(5)->Click();
  EXPECT_EQ(fiches->Affichees, std::vector<String>{u"Utilisateurs"});

  int aides = 0;
  FTitre->OnAideClick = [&](TObjet*) { ++aides; };
  FTitre->SetIdentifiantAide(u"Absente");
  FTitre->SetIdentifiantAide(u"");
  EXPECT_TRUE(FTitre->GetBouton(5)->Enabled());
  EXPECT_EQ(FTitre->GetBouton(5)->Hint(), u"Aide");
  FTitre->GetBouton(5)->Click();
  EXPECT_EQ(aides, 1);
}

// The expand control is shown below its title, aligned to the top; a
// second title of the same parent cannot take it.
TEST_F(QLPanelTitre, VoletDeploye) {
  FTitre->SetAlign(alTop);  // as screens place it
  auto* volet = Nouveau<TCustomPanel>(FForme);
  volet->SetParent(FForme);
  volet->SetAlign(alBottom);
  volet->SetVisible(false);
  int deploiements = 0, replis = 0;
  FTitre->OnExpand = [&](TObjet*) { ++deploiements; };
  FTitre->OnCollapse = [&](TObjet*) { ++replis; };
  FTitre->SetExpandControl(volet);
  ASSERT_NE(FTitre->BoutonExpand(), nullptr);
  EXPECT_TRUE(FTitre->Expanded());
  EXPECT_TRUE(volet->Visible());
  EXPECT_EQ(volet->Align(), alTop);
  EXPECT_EQ(volet->Top(), FTitre->Top() + FTitre->Height());
  EXPECT_EQ(deploiements, 1);

  auto* autre = Nouveau<TQLPanelTitre>(FForme);
  autre->SetParent(FForme);
  autre->SetExpandControl(volet);
  EXPECT_EQ(autre->ExpandControl(), nullptr);

  FTitre->SetExpanded(false);
  EXPECT_FALSE(volet->Visible());
  EXPECT_EQ(replis, 1);

  // Another parent is ignored.
  auto* ailleurs = Nouveau<TCustomPanel>(FForme);
  ailleurs->SetParent(FTitre);
  autre->SetExpandControl(ailleurs);
  EXPECT_EQ(autre->ExpandControl(), nullptr);

  // The expand button leads the title; zone 0 follows it.
  TControl* a = Ajouter(0, 50, 5);
  FTitre->Realigner();
  TQLFlatBoutonImage* b = FTitre->BoutonExpand();
  EXPECT_EQ(b->Left(), 5);
  EXPECT_EQ(b->Width(), b->Height());
  EXPECT_EQ(a->Left(), Droite(b) + 5 + 5);

  FTitre->SetExpandControl(nullptr);
  EXPECT_EQ(FTitre->BoutonExpand(), nullptr);
}

// Controls destroyed elsewhere leave the panel: a zone control, the expand
// control (its button goes with it) and a standard button.
TEST_F(QLPanelTitre, ControlesDetruits) {
  TControl* a = Ajouter(0, 50, 5);
  TControl* b = Ajouter(0, 40, 5);
  Separateur(1);
  a->Free();
  ASSERT_EQ(FTitre->Zone(0).size(), 1u);
  EXPECT_EQ(FTitre->Zone(0)[0]->FCtrl, b);
  FTitre->Realigner();
  EXPECT_EQ(b->Left(), 5);
  EXPECT_EQ(FTitre->GetLargeurNecessaire(true), 5 + 40 + 5);
  FTitre->Zone(1)[0]->FCtrl->Free();
  EXPECT_TRUE(FTitre->Zone(1).empty());

  auto* volet = Nouveau<TCustomPanel>(FForme);
  volet->SetParent(FForme);
  FTitre->SetExpandControl(volet);
  ASSERT_NE(FTitre->BoutonExpand(), nullptr);
  volet->Free();
  EXPECT_EQ(FTitre->ExpandControl(), nullptr);
  EXPECT_EQ(FTitre->BoutonExpand(), nullptr);
  EXPECT_FALSE(FTitre->Expanded());
  FTitre->Realigner();
  EXPECT_EQ(b->Left(), 5) << "no expand button leads the title any more";

  // A new control is taken again by the panel the old one left.
  auto* autreVolet = Nouveau<TCustomPanel>(FForme);
  autreVolet->SetParent(FForme);
  FTitre->SetExpandControl(autreVolet);
  EXPECT_EQ(FTitre->ExpandControl(), autreVolet);

  FTitre->SetBoutonQuitter(true);
  FTitre->GetBouton(9)->Free();
  EXPECT_FALSE(FTitre->BoutonQuitter());
  FTitre->Realigner();

  // The panel goes first: the controls it followed outlive it.
  auto* c = Nouveau<TCustomPanel>(FForme);
  c->SetParent(FForme);
  auto* titre2 = Nouveau<TQLPanelTitre>(FForme);
  titre2->SetParent(FForme);
  titre2->SetExpandControl(c);
  ASSERT_EQ(titre2->ExpandControl(), c);
  titre2->Free();
  c->Free();
}

// The title at full width, shrunk (no caption, controls narrowed) and
// overfull (the buttons reach the left elements).
TEST_F(QLPanelTitre, EcranTroisLargeurs) {
  FTitre->SetCaption(u"Utilisateurs de l'établissement");
  FTitre->SetImageTitre(TypeInfoChar::CreateBasic(C_icon_photo, clNone, TypeQuorFontState::efsNormal,
                                                  TypeQuorFontRatio::rNormal));
  auto zone = [&](int32_t AZone, int32_t ALargeur, TColor ACouleur) {
    auto* c = Nouveau<TCustomPanel>(FForme);
    c->SetBounds(0, 0, ALargeur, 18);
    c->SetParentBackground(false);
    EXPECT_GE(FTitre->AjouterControle(c, AZone, 5), 0);
    c->SetColor(ACouleur);
    c->SetParentColor(false);
  };
  zone(0, 80, TColor(0xC08040));
  FTitre->AjouterSeparateur(0);
  zone(0, 60, TColor(0x40A040));
  zone(1, 70, TColor(0x4040C0));
  zone(2, 40, TColor(0x808080));
  FTitre->OnAideClick = [](TObjet*) {};  // a help button that works
  FTitre->SetBoutonAide(true);
  FTitre->SetBoutonConfiguration(true);
  FTitre->SetBoutonQuitter(true);
  const struct {
    const char* Nom;
    int32_t Largeur;
  } cas[] = {{"pleine", 600}, {"reduite", 260}, {"debordee", 90}};
  for (const auto& c : cas) {
    FTitre->SetBounds(0, 0, c.Largeur, 26);
    FTitre->Realigner();
    auto image = Capturer(FTitre);
    // Every paint fills the panel, under the title image too.
    EXPECT_EQ(image->Pixel(c.Largeur - 2, 1), FTitre->Color()) << c.Nom;
    EXPECT_EQ(image->Pixel(6, 1), FTitre->Color()) << c.Nom;
    EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / (std::string("PanelTitre_") + c.Nom + ".png")))
        << c.Nom;
  }
}

} // namespace QuorlinTest::QLPanelTitreTest
