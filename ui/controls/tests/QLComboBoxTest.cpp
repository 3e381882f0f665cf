// The skinned combo box: the drop-down width, the default text, the hint
// of a cut text, and the list opened, chosen in and closed by the mouse
// and the keys.
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/controls/QLComboBox.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace QuorlinTest::QLComboBoxTest {

using namespace Quorlin;

class ComboSkinne : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 400, 200);
    FCombo = Nouveau<TQLComboBox>(FForme);
    FCombo->SetParent(FForme);
    FCombo->SetBounds(10, 10, 150, 40);
    FAutre = Nouveau<TEdit>(FForme);
    FAutre->SetParent(FForme);
    FAutre->SetBounds(10, 120, 100, 20);
  }
  void Montrer() {
    FForme->Show();
    Application->ProcessMessages();
    FCombo->SetFocus();
    Application->ProcessMessages();
  }
  static int32_t Barre() { return GetSystemMetricsForDpi(SM_CXVSCROLL, 96); }
  TForm* FForme = nullptr;
  TQLComboBox* FCombo = nullptr;
  TEdit* FAutre = nullptr;
};

TEST_F(ComboSkinne, CreationEtHauteurFixe) {
  EXPECT_EQ(FCombo->Height(), 20);
  EXPECT_EQ(FCombo->Style(), csDropDownList);
  EXPECT_EQ(FCombo->DropDownCount(), 30);
  EXPECT_TRUE(FCombo->ShowHint());
  EXPECT_EQ(FCombo->ItemIndex(), -1);
  FixerDPI(144);
  FForme->ChangeScale(144, 96);
  EXPECT_EQ(FCombo->Height(), 30);
}

// Greyed, its field takes the greyed fields' colour, and its own back.
TEST_F(ComboSkinne, GriseeSonChampPrendLaCouleurDesChampsGrises) {
  Montrer();
  FCombo->AddItem(u"Toutes les adresses IPv4");
  FCombo->SetItemIndex(0);
  for (const bool actif : {false, true, false}) {
    FCombo->SetEnabled(actif);
    Application->ProcessMessages();
    EXPECT_EQ(FCombo->Color(), GetCouleurFondSaisie(!actif)) << actif;
    const auto image = Capturer(FCombo);
    EXPECT_EQ(ColorToRGB(image->Pixel(FCombo->Width() / 3, 3)), ColorToRGB(GetCouleurFondSaisie(!actif))) << actif;
  }
}

TEST_F(ComboSkinne, LargeurDeroulee) {
  const int32_t barre = Barre();
  ASSERT_GT(barre, 0);
  // One item far wider than the 1920-pixel monitor: two thirds of it.
  FCombo->AddItem(String(600, u'W'));
  EXPECT_EQ(FCombo->GetLargeurIdeale(), 1280 + barre + 10);
  // Measured by the caller: no cap.
  FCombo->OnCalcItemWidth = [](TWinControl*, TCanvas*, int32_t) { return 3000; };
  EXPECT_EQ(FCombo->GetLargeurIdeale(), 3000 + barre + 10);
  Montrer();
  FCombo->SetDroppedDown(true);
  EXPECT_EQ(FCombo->RectListe().Width(), 3000 + barre + 10);
  FCombo->SetDroppedDown(false);
}

TEST_F(ComboSkinne, LaListeSElargitAuDeroulementSuivantSeulement) {
  FCombo->OnCalcItemWidth = [this](TWinControl*, TCanvas*, int32_t AIndex) {
    return FCombo->Items()[size_t(AIndex)].size() * 10;
  };
  FCombo->SetItems({u"a", u"bb"});
  Montrer();
  // Narrower items than the box: the box's width.
  FCombo->SetDroppedDown(true);
  EXPECT_EQ(FCombo->RectListe().Width(), 150);
  FCombo->SetDroppedDown(false);
  FCombo->AddItem(String(30, u'c'));
  EXPECT_EQ(FCombo->DroppedWidth(), 150) << "not before the next drop-down";
  FCombo->SetDroppedDown(true);
  EXPECT_EQ(FCombo->RectListe().Width(), 300 + Barre() + 10);
  FCombo->SetDroppedDown(false);
}

TEST_F(ComboSkinne, LaListeOuverteMontreSonCadreSesLignesEtSaBarre) {
  struct TCas {
    int32_t Items;
    int32_t Deroulees;
    int32_t Lignes;  // -1: as many as the screen below the box holds
    bool Barre;
  };
  const TCas cas[] = {
      {10, 30, 10, false},   // all the items, no more room than they need
      {33, 30, 30, true},    // the count asked, the others scrolled
      {129, 100, -1, true},  // cut to the screen
  };
  Montrer();
  const TColor cadre = ColorToRGB(clWindowFrame);
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Items);
    std::vector<String> items;
    for (int32_t i = 0; i < c.Items; ++i) items.push_back(u"/" + IntToStr(i));
    FCombo->SetItems(items);
    FCombo->SetItemIndex(0);
    FCombo->SetDropDownCount(c.Deroulees);
    FCombo->SetDroppedDown(true);
    ASSERT_TRUE(FCombo->DroppedDown());
    TListeComboBox* liste = FCombo->Liste();
    const TRect r = FCombo->RectListe();
    const int32_t h = liste->ItemHeight();
    ASSERT_GT(h, 0);
    EXPECT_EQ(h, FCombo->ItemHeight());
    const int32_t lignes = c.Lignes >= 0 ? c.Lignes : (1080 - r.Top - 2) / h;
    EXPECT_EQ(r.Height(), lignes * h + 2);
    EXPECT_LE(r.Bottom, 1080);
    EXPECT_EQ(liste->Height(), r.Height());
    // Every line shown whole inside the one-pixel frame.
    EXPECT_EQ(liste->ItemRect(0).Top, 1);
    EXPECT_EQ(liste->ItemRect(lignes - 1).Bottom, liste->Height() - 1);
    EXPECT_EQ(liste->BarreVerticaleVisible(), c.Barre);
    EXPECT_EQ(liste->ClientRect().Right, liste->Width() - 1 - (c.Barre ? Barre() : 0));
    auto image = Capturer(liste);
    ASSERT_TRUE(image);
    const int32_t l = image->Width(), b = image->Height();
    for (const TPoint p : {TPoint{0, b / 2}, TPoint{l - 1, b / 2}, TPoint{l / 2, 0}, TPoint{l / 2, b - 1},
                           TPoint{l - 1, 1}, TPoint{1, b - 1}})
      EXPECT_EQ(image->Pixel(p.X, p.Y), cadre) << p.X << "," << p.Y;
    // The first line, chosen, starts inside the frame.
    EXPECT_EQ(image->Pixel(1, 1), ColorToRGB(clHighlight));
    // The scroll bar, when there is one, is not the lines' white.
    if (c.Barre) EXPECT_NE(image->Pixel(l - 1 - Barre() / 2, b / 2), image->Pixel(l / 2, b / 2));
    FCombo->SetDroppedDown(false);
  }
}

TEST_F(ComboSkinne, TexteParDefautTantQueRienNEstChoisi) {
  FCombo->SetItems({u"Lundi", u"Mardi"});
  Montrer();
  FAutre->SetFocus();
  Application->ProcessMessages();
  const auto vide = Capturer(FCombo);
  FCombo->SetDefaultText(u"Choisir un jour");
  EXPECT_TRUE(FCombo->DefaultTextAffiche());
  const auto avecTexte = Capturer(FCombo);
  EXPECT_GT(ComparerImages(*vide, *avecTexte).PixelsDifferents, 20) << "the default text is drawn";
  FCombo->SetItemIndex(1);
  EXPECT_FALSE(FCombo->DefaultTextAffiche());
  EXPECT_EQ(FCombo->Text(), u"Mardi");
  FCombo->SetItemIndex(-1);
  EXPECT_TRUE(FCombo->DefaultTextAffiche());
  EXPECT_EQ(ComparerImages(*avecTexte, *Capturer(FCombo)).PixelsDifferents, 0);
}

TEST_F(ComboSkinne, UnTexteCoupeDevientLaBulle) {
  FCombo->SetWidth(60);
  FCombo->SetItems({u"Un texte bien trop long pour la boîte", u"Ok"});
  FCombo->SetItemIndex(0);
  FForme->Show();
  Capturer(FCombo);
  struct TCas {
    int32_t Index;
    String Bulle;
    String Attendu;
  };
  const TCas cas[] = {
      {0, u"", u"Un texte bien trop long pour la boîte"},
      {0, u"Le jour", u"Un texte bien trop long pour la boîte\r\nLe jour"},
      {1, u"Le jour", u"Le jour"},  // it fits: the control's own hint
  };
  for (const TCas& c : cas) {
    FCombo->SetItemIndex(c.Index);
    THintInfo info;
    info.HintStr = c.Bulle;
    FCombo->HintShow(info);
    EXPECT_EQ(info.HintStr, c.Attendu) << c.Index;
  }
}

TEST_F(ComboSkinne, ChoixALaSourisEtAuClavier) {
  FCombo->SetItems({u"Lundi", u"Mardi", u"Mercredi"});
  int changements = 0;
  FCombo->OnChange = [&](TObjet*) { ++changements; };
  Montrer();
  // A press on the box opens the list; the hooks see it as "ComboLBox".
  int ouvertures = 0, fermetures = 0;
  FCombo->OnDropDown = [&](TObjet*) { ++ouvertures; };
  FCombo->OnCloseUp = [&](TObjet*) { ++fermetures; };
  Cliquer(FCombo, {20, 10}, mbLeft);
  ASSERT_TRUE(FCombo->DroppedDown());
  TListeComboBox* liste = FCombo->Liste();
  String classe;
  const HHOOK crochet = SetWindowsHookSouris([&](uint32_t AMessage, const TMouseHookStruct& AInfo) {
    if (AMessage == WM_LBUTTONDOWN) classe = AInfo.NomClasse;
    return false;
  });
  const TRect r1 = liste->ItemRect(1);
  Cliquer(liste, {r1.Left + 5, r1.Top + 2}, mbLeft, TGenreClic::Appui);
  Cliquer(liste, {r1.Left + 5, r1.Top + 2}, mbLeft, TGenreClic::Relache);
  UnhookWindowsHookEx(crochet);
  EXPECT_EQ(classe, u"ComboLBox");
  EXPECT_FALSE(FCombo->DroppedDown());
  EXPECT_EQ(FCombo->ItemIndex(), 1);
  EXPECT_EQ(changements, 1);
  EXPECT_EQ(ouvertures, 1);
  EXPECT_EQ(fermetures, 1);

  // Escape closes without choosing; Down then Enter chooses.
  TaperTouche(FCombo, VK_DOWN, {ssAlt}, u"");
  ASSERT_TRUE(FCombo->DroppedDown());
  TaperTouche(FCombo, VK_DOWN, {}, u"");
  TaperTouche(FCombo, VK_ESCAPE, {}, u"\x1b");
  EXPECT_FALSE(FCombo->DroppedDown());
  EXPECT_EQ(FCombo->ItemIndex(), 1);
  TaperTouche(FCombo, VK_DOWN, {ssAlt}, u"");
  TaperTouche(FCombo, VK_DOWN, {}, u"");
  TaperTouche(FCombo, VK_RETURN, {}, u"\r");
  EXPECT_EQ(FCombo->ItemIndex(), 2);
  EXPECT_EQ(changements, 2);
  // A letter picks the next item starting with it.
  TaperCaractere(FCombo, u'l');
  EXPECT_EQ(FCombo->Text(), u"Lundi");

  // A press elsewhere closes the list.
  FCombo->SetDroppedDown(true);
  Cliquer(FAutre, {5, 5}, mbLeft);
  EXPECT_FALSE(FCombo->DroppedDown());
  EXPECT_EQ(FCombo->SelectionnerTexte(u"Mardi"), 1);
  EXPECT_EQ(FCombo->SelectionnerTexte(u"Dimanche"), -1);
  EXPECT_EQ(FCombo->ItemIndex(), 1);
}

TEST_F(ComboSkinne, DessinsDuProprietaire) {
  FCombo->SetItems({u"a", u"b"});
  FCombo->SetItemIndex(0);
  std::vector<std::pair<int32_t, bool>> dessins;
  FCombo->OnComboBoxDrawItem = [&](TWinControl*, TCanvas*, int32_t AIndex, int32_t, int32_t, const TRect&,
                                   TOwnerDrawState AEtat) {
    dessins.push_back({AIndex, AEtat.Contient(odComboBoxEdit)});
  };
  FForme->Show();
  Capturer(FCombo);
  // Without a closed-box event, the list's event draws the closed box.
  ASSERT_FALSE(dessins.empty());
  EXPECT_EQ(dessins.back(), std::make_pair(0, true));
  int fermes = 0;
  FCombo->OnClosedBoxDrawItem = [&](TWinControl*, TCanvas*, int32_t, int32_t, int32_t, const TRect&,
                                    TOwnerDrawState) { ++fermes; };
  dessins.clear();
  Capturer(FCombo);
  EXPECT_EQ(fermes, 1);
  EXPECT_TRUE(dessins.empty());
  EXPECT_EQ(FCombo->RectBoiteFermee().Left, 3) << "the box's left edge moved by 1";
  // Its list open, the box still shows the chosen item as it does closed.
  FCombo->SetDroppedDown(true);
  ASSERT_TRUE(FCombo->DroppedDown());
  fermes = 0;
  dessins.clear();
  Capturer(FCombo);
  FCombo->SetDroppedDown(false);
  EXPECT_EQ(fermes, 1);
  EXPECT_EQ(std::count(dessins.begin(), dessins.end(), std::make_pair(0, true)), 0);
}

} // namespace QuorlinTest::QLComboBoxTest
