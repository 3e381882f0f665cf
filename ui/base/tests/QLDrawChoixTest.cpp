// The drawn widgets that hold a choice: on a buffer and a window canvas of
// their own (two bitmaps) with a scripted drop-down list, and in a
// double-buffered host with the real drop-down.
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLDoubleBufferedCtrl.h"
#include "ui/base/QLDrawChoix.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLListBox.h"

#include "platform/boucle/Boucle.h"

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

namespace QuorlinTest::QLDrawChoixTest {

using namespace Quorlin;

constexpr TColor KFond = RGB(0x30, 0x70, 0x30);

// A drop-down that records what the combo box asks and fires, on demand,
// what the user would.
class TListeScriptee : public TAbstractAutoCloseListBox {
public:
  TNotifyEvent OnCloseAccept, OnHide;
  TDrawItemEvent OnDrawItem;
  int32_t Index = -1;
  TFont Police;
  TCanvas CanvasListe;
  TRect Combo;
  bool Ouverte = false;
  int32_t Ouvertures = 0, Fermetures = 0;
  TPoint Pos;
  std::vector<String> Elements;
  int32_t LargeurRef = 0, HauteurRef = 0, IndexOuverture = 0;

  TNotifyEvent GetOnCloseAccept() override { return OnCloseAccept; }
  void SetOnCloseAccept(TNotifyEvent A) override { OnCloseAccept = std::move(A); }
  TNotifyEvent GetOnHide() override { return OnHide; }
  void SetOnHide(TNotifyEvent A) override { OnHide = std::move(A); }
  TDrawItemEvent GetOnDrawItem() override { return OnDrawItem; }
  void SetOnDrawItem(TDrawItemEvent A) override { OnDrawItem = std::move(A); }
  int32_t GetItemIndex() override { return Index; }
  void SetItemIndex(int32_t A) override { Index = A; }
  TFont* GetFont() override { return &Police; }
  TCanvas* GetCanvas() override { return &CanvasListe; }
  void SetDropDownCount(int32_t) override {}
  void SetBoundsRect(const TRect&) override {}
  void SetComboRect(const TRect& A) override { Combo = A; }
  bool DroppedDown() override { return Ouverte; }
  void Hide() override {
    ++Fermetures;
    Ouverte = false;
    if (OnHide) OnHide(this);
  }
  void DropDown(TPoint APos, const std::vector<String>& AItems, int32_t ARefWidth, int32_t ARefHeight,
                int32_t AItemIndex) override {
    ++Ouvertures;
    Ouverte = true;
    Pos = APos;
    Elements = AItems;
    LargeurRef = ARefWidth;
    HauteurRef = ARefHeight;
    IndexOuverture = Index = AItemIndex;
  }
  // The user accepts the item AIndex.
  void Accepter(int32_t AIndex) {
    Index = AIndex;
    Hide();
    if (OnCloseAccept) OnCloseAccept(this);
  }
};

// A canvas that records the texts written into rectangles, with their
// style, and draws nothing.
class TCanvasEspion : public TCanvas {
public:
  std::vector<std::pair<String, TFontStyles>> Textes;
  std::vector<TColor> Couleurs;
  uintptr_t Handle() const override { return 1; }
  int32_t DrawText(StringView ATexte, TRect& ARect, uint32_t AFormat) override {
    if (AFormat & DT_CALCRECT) return TCanvas::DrawText(ATexte, ARect, AFormat);
    Textes.emplace_back(String(ATexte), Font()->Style());
    Couleurs.push_back(Font()->Color());
    return TextHeight(ATexte);
  }
};

class Choix : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    for (TBitmap* b : {&Tampon, &Fenetre}) {
      b->SetSize(400, 60);
      b->Canvas()->Brush()->SetColor(KFond);
      b->Canvas()->FillRect(Rect(0, 0, 400, 60));
    }
  }
  // A widget shown and painted into the buffer at P, as a host places it.
  template <class T> T* Creer(TPoint P, uint32_t ALargeur = 0, TCanvas* ACanvas = nullptr) {
    T* w = Nouveau<T>(nullptr, ACanvas ? ACanvas : Tampon.Canvas(), ACanvas ? ACanvas : Fenetre.Canvas(), false,
                      crDefault);
    Widgets.Ajouter(w);
    w->SetVisible(true);
    w->Width = ALargeur;
    w->SetPosition(P);
    return w;
  }
  TDrawCombobox* CreerCombo(TPoint P, uint32_t ALargeur = 0) {
    auto* c = Creer<TDrawCombobox>(P, ALargeur);
    c->Items = {u"Un", u"Deux", u"Trois"};
    c->ListeDeroulante = &Liste;
    c->Redessiner();
    return c;
  }
  // A press and a release on the widget, as its host routes them.
  static void Presser(TDrawControl* AWidget) {
    const TPoint p = AWidget->GetBoundsRect().TopLeft();
    AWidget->MouseDown(TShiftState{ssLeft}, p.X + 1, p.Y + 1);
  }
  static void Cliquer(TDrawControl* AWidget) {
    Presser(AWidget);
    AWidget->Click();
  }
  static bool Proche(TColor A, TColor B, int ATolerance = 8) {
    return std::abs(GetRValue(A) - GetRValue(B)) <= ATolerance && std::abs(GetGValue(A) - GetGValue(B)) <= ATolerance &&
           std::abs(GetBValue(A) - GetBValue(B)) <= ATolerance;
  }
  // Pixels of the rectangle that differ from the background.
  static int Encre(const TBitmap& ABitmap, const TRect& R, TColor AFond = KFond) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) n += ABitmap.Pixel(x, y) != AFond;
    return n;
  }

  TBitmap Tampon, Fenetre;
  TListeScriptee Liste;
  // Freed first: the widgets paint on the bitmaps and leave the list.
  TListeDrawControls Widgets;
};

// ---------------------------------------------------------------------------
// Check box, radio button, switch: the click

TEST_F(Choix, UnClicBasculeOuCocheSelonLeGenreEtPrevientToujours) {
  enum TGenre { Case, Radio, Interrupteur };
  struct TCas {
    TGenre Genre;
    bool Avant, Actif, Apres;
    int Clics;
  };
  const TCas cas[] = {
      {Case, false, true, true, 1},         {Case, true, true, false, 1},
      {Radio, false, true, true, 1},        {Radio, true, true, true, 1},  // stays checked, still fires
      {Interrupteur, false, true, true, 1}, {Interrupteur, true, true, false, 1},
      {Case, false, false, false, 0},       {Radio, false, false, false, 0},
      {Interrupteur, true, false, true, 0},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Genre << " " << c.Avant << " " << c.Actif);
    TDrawControl* w = nullptr;
    std::function<bool()> coche;
    if (c.Genre == Interrupteur) {
      auto* s = Creer<TDrawToggleSwitch>({10, 10});
      s->Checked = c.Avant;
      coche = [s] { return s->Checked; };
      w = s;
    } else {
      TDrawCBRB* b = c.Genre == Case ? static_cast<TDrawCBRB*>(Creer<TDrawCheckbox>({10, 10}))
                                     : Creer<TDrawRadioButton>({10, 10});
      b->Checked = c.Avant;
      coche = [b] { return b->Checked; };
      w = b;
    }
    w->Enabled = c.Actif;
    int clics = 0;
    w->OnClick = [&](TObjet* Sender) {
      EXPECT_EQ(Sender, w);
      ++clics;
    };
    // A release that was not preceded by a press does nothing.
    w->Click();
    EXPECT_EQ(coche(), c.Avant);
    EXPECT_EQ(clics, 0);
    Cliquer(w);
    EXPECT_EQ(coche(), c.Apres);
    EXPECT_EQ(clics, c.Clics);
    EXPECT_FALSE(w->Presse);
    Widgets.Supprimer(w);
  }
}

TEST_F(Choix, UnGestionnaireDeClicQuiLeveLaisseLeWidgetRelache) {
  auto* c = Creer<TDrawCheckbox>({10, 10});
  c->OnClick = [](TObjet*) { throw std::runtime_error("refus"); };
  Presser(c);
  EXPECT_THROW(c->Click(), std::runtime_error);
  EXPECT_TRUE(c->Checked);
  EXPECT_FALSE(c->Presse);
  EXPECT_EQ(c->PointPresse, Point(-1, -1));
}

// With a coordinator the radio button leaves the repainting to it; the
// coordinator here unchecks the other buttons of the group, as a list does.
TEST_F(Choix, LeCoordinateurDuGroupeDecocheLesAutresEtRepeint) {
  auto* seul = Creer<TDrawRadioButton>({10, 10});
  int dessins = 0;
  seul->OnAfterDraw = [&](TDrawControl*) { ++dessins; };
  seul->SetChecked(true);
  EXPECT_EQ(dessins, 1);

  std::vector<TDrawRadioButton*> boutons;
  std::vector<TDrawControl*> annonces;
  auto coordinateur = [&](TDrawControl* Sender) {
    annonces.push_back(Sender);
    auto* r = static_cast<TDrawRadioButton*>(Sender);
    if (!r->Checked) return;
    for (TDrawRadioButton* autre : boutons)
      if (autre != r && autre->Groupe == r->Groupe && autre->Checked) autre->SetChecked(false);
  };
  for (int i = 0; i < 4; ++i) {
    auto* r = Creer<TDrawRadioButton>({30 + 20 * i, 10});
    r->OnCocher = coordinateur;
    r->OnAfterDraw = [&](TDrawControl*) { ++dessins; };
    r->Groupe = i < 3 ? 1 : 2;
    r->Checked = i == 0 || i == 3;
    boutons.push_back(r);
  }
  dessins = 0;
  Cliquer(boutons[1]);
  EXPECT_FALSE(boutons[0]->Checked);
  EXPECT_TRUE(boutons[1]->Checked);
  EXPECT_FALSE(boutons[2]->Checked);
  EXPECT_TRUE(boutons[3]->Checked);  // another group
  EXPECT_EQ(annonces, (std::vector<TDrawControl*>{boutons[1], boutons[0]}));
  // The state set, the button leaves its painting to the coordinator.
  dessins = 0;
  boutons[1]->SetChecked(false);
  EXPECT_EQ(annonces.back(), boutons[1]);
  EXPECT_EQ(dessins, 0);
  boutons[1]->SetChecked(true);
  // Setting the group shows the state to the coordinator again.
  boutons[2]->SetGroupe(2);
  EXPECT_EQ(boutons[2]->Groupe, 2u);
  EXPECT_EQ(annonces.back(), boutons[2]);
  EXPECT_TRUE(boutons[3]->Checked);
}

// ---------------------------------------------------------------------------
// Check box painting

// The box is the square of GetHeight at the position; hovered, the mark
// goes to the window in its highlighted colour and the caption already there
// is left alone, unless the widget has a background of its own.
TEST_F(Choix, CaseSurvoleeSurLaFenetreLibelleLaisseSaufFondPropre) {
  auto* c = Creer<TDrawCheckbox>({10, 20});
  c->SetCaption(u"Option");
  const int h = int(c->GetHeight());
  EXPECT_EQ(h, 11);
  EXPECT_EQ(Tampon.Pixel(10, 20), TColor(0xB0B0B0));
  EXPECT_EQ(Tampon.Pixel(10 + h - 1, 20 + h - 1), TColor(0xB0B0B0));
  EXPECT_EQ(c->RectTexte.Left, 10 + h + c->TailleCar.cy / 3);
  EXPECT_GT(Encre(Tampon, c->RectTexte), 0);
  EXPECT_EQ(c->LargeurAuto(), 2 * h + Tampon.Canvas()->TextWidth(u"Option"));

  c->SetSurvol(true, c->TailleCar);
  EXPECT_EQ(Fenetre.Pixel(10, 20), TColor(0xE47501));
  EXPECT_EQ(Tampon.Pixel(10, 20), TColor(0xB0B0B0));
  EXPECT_EQ(Encre(Fenetre, c->RectTexte), 0);

  c->Couleurs.FBackgroundColor = clWhite;
  c->SetSurvol(true, c->TailleCar);
  EXPECT_GT(Encre(Fenetre, c->RectTexte), 0);
}

// The caption in the widget's style; enabled, in its own text colour or the
// one that reads on the background it was placed on; disabled, in its own
// text colour or the disabled text colour.
TEST_F(Choix, LibelleDeCaseSelonEtatEtCouleurPropre) {
  struct TCas {
    bool Actif;
    TColor Propre, Attendue;
  };
  const TCas cas[] = {
      {true, clNone, clWhite},  // on the dark background
      {false, clNone, GetCouleurTexte(false)},
      {false, clRed, clRed},
      {true, clRed, clRed},
  };
  for (const TCas& k : cas) {
    TCanvasEspion espion;
    espion.Brush()->SetColor(KFond);
    auto* c = Creer<TDrawCheckbox>({10, 10}, 0, &espion);
    c->StylePolice = {fsItalic};
    c->Couleurs.FFontColor = k.Propre;
    c->Enabled = k.Actif;
    c->SetCaption(u"Option");
    ASSERT_EQ(espion.Textes.size(), 1u);
    EXPECT_EQ(espion.Textes[0], std::make_pair(String(u"Option"), TFontStyles{fsItalic}));
    EXPECT_EQ(espion.Couleurs[0], k.Attendue) << k.Actif << " " << k.Propre;
    Widgets.Supprimer(c);
  }
}

// ---------------------------------------------------------------------------
// Combo box

TEST_F(Choix, ComboHauteurEtLargeurEnCaracteres) {
  auto* c = CreerCombo({10, 10});
  const TSize car = c->TailleCar;
  EXPECT_EQ(c->GetHeight(), uint32_t(2 * 2 + car.cy));
  EXPECT_EQ(c->LargeurAuto(), 2 * 2 + car.cy + 15 * car.cx);
  c->NbCaracteres = 1;  // never fewer than two characters
  EXPECT_EQ(c->LargeurAuto(), 2 * 2 + car.cy + 2 * car.cx);
  c->OnGetZoom = [](TDrawControl*) { return 2.0; };
  EXPECT_EQ(c->GetHeight(), uint32_t(2 * 4 + car.cy));
}

// Normal: the input border and a plain arrow button; hovered (on the
// window) or while its list is down: the highlight border and the shaded
// button.
TEST_F(Choix, ComboCadreEtBoutonSelonSurvolEtDeroulement) {
  auto* c = CreerCombo({10, 10}, 150);
  const TRect r = c->GetBoundsRect();
  const int marge = (r.Height() - c->TailleCar.cy) / 2;
  const int xBouton = r.Right - r.Height() + marge + 1;  // inside the button, left of the arrow
  const int yHaut = r.Top + marge + 1, yBas = r.Bottom - marge - 2;
  EXPECT_EQ(Tampon.Pixel(r.Left, r.Top), GetCouleurBordureSaisie());
  EXPECT_EQ(Tampon.Pixel(xBouton, yHaut), GetCouleurFondSaisie(false));
  EXPECT_GT(Encre(Tampon, c->RectTexte, GetCouleurFondSaisie(false)), 0);  // the selection, "Un"

  c->SetSurvol(true, c->TailleCar);
  EXPECT_EQ(Fenetre.Pixel(r.Left, r.Top), GetCouleurSurlignage());
  EXPECT_EQ(Fenetre.Pixel(xBouton, yHaut), EchelleGris[0]);
  EXPECT_EQ(Fenetre.Pixel(xBouton, yBas), EchelleGris[3]);
  EXPECT_EQ(Fenetre.Pixel(xBouton - 1, yBas), EchelleGris[7]);  // the button's frame
  EXPECT_EQ(Tampon.Pixel(r.Left, r.Top), GetCouleurBordureSaisie());

  c->Deroule = true;
  c->SetSurvol(false, c->TailleCar);
  EXPECT_EQ(Tampon.Pixel(r.Left, r.Top), GetCouleurSurlignage());
  EXPECT_EQ(Tampon.Pixel(xBouton, yBas), EchelleGris[3]);
  c->Deroule = false;
}

TEST_F(Choix, ComboSansSelectionValideNAfficheRien) {
  for (int32_t index : {-1, 3}) {
    auto* c = CreerCombo({10, 10}, 150);
    c->ItemIndex = index;
    c->Redessiner();
    EXPECT_EQ(c->GetTexteSelection(), u"");
    EXPECT_EQ(Encre(Tampon, c->RectTexte, GetCouleurFondSaisie(false)), 0) << index;
    Widgets.Supprimer(c);
  }
}

// The list opens with the combo box's items, size and selection, at the
// position its owner may move; accepting an item selects it.
TEST_F(Choix, ComboOuvreLaListePartageeEtPrendLElementAccepte) {
  auto* c = CreerCombo({20, 10}, 150);
  c->ItemIndex = 1;
  std::vector<int32_t> changements;
  c->OnChange = [&](TDrawCombobox* Sender, int32_t AIndex) {
    EXPECT_EQ(Sender, c);
    changements.push_back(AIndex);
  };
  c->OnAvantDeroulement = [](TDrawCombobox*, TPoint& P) { P.Y += 100; };
  int clics = 0;
  c->OnClick = [&](TObjet*) { ++clics; };
  Cliquer(c);
  EXPECT_EQ(Liste.Ouvertures, 1);
  EXPECT_TRUE(c->Deroule);
  EXPECT_FALSE(c->Presse);
  EXPECT_EQ(Liste.Pos, Point(20, 110));
  EXPECT_EQ(Liste.Elements, c->Items);
  EXPECT_EQ(Liste.LargeurRef, 150);
  EXPECT_EQ(Liste.HauteurRef, int32_t(c->GetHeight()));
  EXPECT_EQ(Liste.IndexOuverture, 1);
  EXPECT_EQ(Liste.Combo, c->GetBoundsRect());
  EXPECT_EQ(Liste.Police.Size(), Tampon.Canvas()->Font()->Size());
  EXPECT_FALSE(Liste.OnDrawItem);  // the list draws its own items
  EXPECT_EQ(clics, 0);            // a combo box fires no click

  Liste.Accepter(2);
  EXPECT_EQ(c->ItemIndex, 2);
  EXPECT_EQ(changements, std::vector<int32_t>{2});
  EXPECT_FALSE(c->Deroule);
  EXPECT_EQ(c->GetTexteSelection(), u"Trois");
}

TEST_F(Choix, ComboDessinePropreRelayeeParLaListe) {
  auto* c = CreerCombo({20, 10}, 150);
  std::vector<std::tuple<bool, TCanvas*, int32_t, TRect>> appels;
  c->OnDrawItem = [&](TDrawCombobox* Sender, bool ADansListe, TCanvas* ACanvas, int32_t AIndex, const TRect& R) {
    EXPECT_EQ(Sender, c);
    appels.emplace_back(ADansListe, ACanvas, AIndex, R);
  };
  c->Redessiner();
  ASSERT_EQ(appels.size(), 1u);
  EXPECT_EQ(appels[0], std::make_tuple(false, Tampon.Canvas(), 0, std::get<3>(appels[0])));
  Cliquer(c);
  ASSERT_TRUE(Liste.OnDrawItem);
  Liste.OnDrawItem(&Liste, 2, Rect(0, 40, 100, 56), TOwnerDrawState{});
  EXPECT_EQ(appels.back(), std::make_tuple(true, &Liste.CanvasListe, 2, Rect(0, 40, 100, 56)));
}

// A press while the list is down closes it, and the release that follows
// does not open it again.
TEST_F(Choix, ComboAppuiListeOuverteLaFermeSeulement) {
  auto* c = CreerCombo({20, 10}, 150);
  Cliquer(c);
  ASSERT_TRUE(Liste.Ouverte);
  Presser(c);
  EXPECT_FALSE(Liste.Ouverte);
  EXPECT_EQ(Liste.Fermetures, 1);
  EXPECT_FALSE(c->Deroule);
  EXPECT_FALSE(c->Presse);
  c->Click();
  EXPECT_FALSE(Liste.Ouverte);
  EXPECT_EQ(Liste.Ouvertures, 1);
  // The next click opens it again.
  Cliquer(c);
  EXPECT_EQ(Liste.Ouvertures, 2);
  EXPECT_TRUE(c->Deroule);
  // A combo box its host gave no list opens nothing.
  auto* seul = CreerCombo({20, 30}, 150);
  seul->ListeDeroulante = nullptr;
  Cliquer(seul);
  EXPECT_FALSE(seul->Deroule);
  EXPECT_FALSE(seul->Presse);
}

// The list is the host's and outlives the combo box: a combo box freed with
// its list down closes it, and what the list fires later reaches nothing.
TEST_F(Choix, ComboLibereListeOuverteLaFermeEtSeDetache) {
  auto* c = CreerCombo({20, 10}, 150);
  int changements = 0;
  c->OnChange = [&](TDrawCombobox*, int32_t) { ++changements; };
  Cliquer(c);
  ASSERT_TRUE(Liste.Ouverte);
  Widgets.Supprimer(c);
  EXPECT_FALSE(Liste.Ouverte);
  Liste.Accepter(1);
  Liste.Hide();
  EXPECT_EQ(changements, 0);

  // Another combo box takes the list over.
  auto* autre = CreerCombo({20, 30}, 150);
  autre->OnChange = [&](TDrawCombobox*, int32_t) { ++changements; };
  Cliquer(autre);
  Liste.Accepter(1);
  EXPECT_EQ(changements, 1);
  EXPECT_EQ(autre->ItemIndex, 1);
}

// The hint: Hint alone when the selection fits; Hint, a line break and the
// selection when it was cut (as wide as its room counts as cut); the cut
// selection alone without Hint.
TEST_F(Choix, ComboBulleSelonLaCoupeDeLaSelection) {
  auto* c = CreerCombo({10, 10});
  c->Items = {u"Un", u"Une sélection bien trop longue pour sa place"};
  // The width at which the room of the text is exactly as wide as "Un" in
  // bold.
  TCanvas& canvas = *Tampon.Canvas();
  canvas.Font()->SetStyle({fsBold});
  const int32_t largeurUn = canvas.TextWidth(u"Un");
  uint32_t juste = 0;
  for (uint32_t w = 10; w < 200 && !juste; ++w) {
    c->Width = w;
    c->Redessiner();
    if (c->RectTexte.Width() == largeurUn) juste = w;
  }
  ASSERT_NE(juste, 0u);

  struct TCas {
    String Hint;
    int32_t Index;
    uint32_t Largeur;
    String Attendu;
  };
  const String longue = c->Items[1];
  const TCas cas[] = {
      {u"Aide", 0, 150, u"Aide"},
      {u"Aide", 1, 150, u"Aide\r\n" + longue},
      {u"", 1, 150, longue},
      {u"", 0, 150, u""},
      {u"Aide", -1, 150, u"Aide"},
      {u"", 0, juste, u"Un"},
      {u"", 0, juste + 1, u""},
      {u"Aide", 0, juste, u"Aide\r\nUn"},
  };
  for (const TCas& k : cas) {
    c->Hint = k.Hint;
    c->ItemIndex = k.Index;
    c->Width = k.Largeur;
    c->Redessiner();
    EXPECT_EQ(c->GetHintAt(c->Position.X + 2, c->Position.Y + 2), k.Attendu)
        << k.Index << " " << k.Largeur << " " << std::string(k.Hint.begin(), k.Hint.end());
  }
}

// ---------------------------------------------------------------------------
// Toggle switch

// Turning it on makes the right label bold and the left one normal; the
// automatic width changes by the difference of the extents.
TEST_F(Choix, InterrupteurActiveGrasADroiteEtLargeurAjustee) {
  TCanvasEspion espion;
  auto* s = Creer<TDrawToggleSwitch>({10, 10}, 0, &espion);
  s->TexteGauche = u"Désactivé";
  s->TexteDroite = u"Activé";
  s->MesurerTexte();
  TFont police;
  InitialiserPoliceStandard(&police);
  TBitmap mesure;
  mesure.Canvas()->SetFont(police);
  const int32_t gN = mesure.Canvas()->TextWidth(u"Désactivé"), dN = mesure.Canvas()->TextWidth(u"Activé");
  police.SetStyle({fsBold});
  mesure.Canvas()->SetFont(police);
  const int32_t gG = mesure.Canvas()->TextWidth(u"Désactivé"), dG = mesure.Canvas()->TextWidth(u"Activé");
  ASSERT_GT(gG, gN);
  ASSERT_GT(dG, dN);

  const int32_t eteint = s->LargeurAuto();
  s->SetChecked(true);
  const int32_t allume = s->LargeurAuto();
  EXPECT_EQ(allume - eteint, (gN - gG) + (dG - dN));
  const int h = int(s->GetHeight());
  EXPECT_EQ(h, 14);
  EXPECT_EQ(eteint, 2 * h + gG + h / 2 + dN + h / 2);

  for (bool allumer : {false, true}) {
    espion.Textes.clear();
    s->SetChecked(allumer);
    const auto& textes = espion.Textes;
    ASSERT_EQ(textes.size(), 2u);
    EXPECT_EQ(textes[0].first, u"Désactivé");
    EXPECT_EQ(textes[0].second.Contient(fsBold), !allumer);
    EXPECT_EQ(textes[1].first, u"Activé");
    EXPECT_EQ(textes[1].second.Contient(fsBold), allumer);
  }

  // A right label alone is drawn in the style its width counts: bold when on.
  s->TexteGauche.clear();
  s->MesurerTexte();
  for (bool allumer : {false, true}) {
    espion.Textes.clear();
    s->SetChecked(allumer);
    ASSERT_EQ(espion.Textes.size(), 1u);
    EXPECT_EQ(espion.Textes[0].second.Contient(fsBold), allumer);
    EXPECT_EQ(s->LargeurAuto(), 2 * h + (allumer ? dG : dN) + h / 2);
  }
}

// Too narrow for its left label and the switch: the label is cut (and
// offered as hint) and no switch is drawn.
TEST_F(Choix, InterrupteurTropEtroitLibelleCoupeSansInterrupteur) {
  auto* s = Creer<TDrawToggleSwitch>({10, 10});
  s->TexteGauche = u"Un libellé assez long";
  s->MesurerTexte();
  const int h = int(s->GetHeight());
  const int32_t libelle = s->TailleGaucheNormal.cx;

  s->Width = uint32_t(libelle + h / 3 + 2 * h);  // just enough
  s->Redessiner();
  const TRect interrupteur = Bounds(10 + libelle + h / 3, 10, 2 * h, h);
  EXPECT_GT(Encre(Tampon, interrupteur), 0);
  EXPECT_EQ(s->RectTexteGauche, Bounds(10, 10, libelle, h));
  EXPECT_EQ(s->GetHintAt(12, 12), u"Un libellé assez long");  // as wide as its room

  s->Width = uint32_t(libelle - 10);
  Tampon.Canvas()->Brush()->SetColor(KFond);
  Tampon.Canvas()->FillRect(Rect(0, 0, 400, 60));
  s->Redessiner();
  EXPECT_EQ(s->RectTexteGauche, Bounds(10, 10, libelle - 10, h));
  EXPECT_EQ(Encre(Tampon, Rect(10 + libelle - 10, 0, 400, 60)), 0);
  EXPECT_GT(Encre(Tampon, s->RectTexteGauche), 0);
  EXPECT_EQ(s->GetHintAt(12, 12), u"Un libellé assez long");
  EXPECT_EQ(s->GetHintAt(12, 40), u"");
  s->Hint = u"Aide";
  EXPECT_EQ(s->GetHintAt(12, 12), u"Aide");
}

// ---------------------------------------------------------------------------
// In a double-buffered host with its real drop-down list

class THoteChoix : public TQLDoubleBufferedCtrl {
public:
  explicit THoteChoix(TComponent* AOwner) : TQLDoubleBufferedCtrl(AOwner) {}
  TDrawCombobox* Combo = nullptr;
  TAutoCloseListBoxAbstractLinker* Liste = nullptr;
  void Preparer() {
    Liste = TAutoCloseListBoxAbstractLinker::CreateControl(this);
    Combo = Nouveau<TDrawCombobox>(this, GetCanvas(), CanvasFenetre(), false, crDefault);
    Combo->Items = {u"Lundi", u"Mardi", u"Mercredi"};
    Combo->ListeDeroulante = Liste;
    Widgets.Ajouter(Combo);
  }
  ~THoteChoix() override {
    Widgets.Vider();
    delete Liste;
  }

protected:
  void DessinerTampon(int32_t, int32_t) override {
    Combo->SetVisible(true);
    Combo->SetBounds(20, 30, 160, int32_t(Combo->GetHeight()));
  }
};

class ChoixDansUnHote : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Forme = Nouveau<TForm>(nullptr);
    Forme->SetBounds(100, 100, 400, 300);
    Hote = Nouveau<THoteChoix>(Forme);
    Hote->SetParent(Forme);
    Hote->SetBounds(0, 0, 300, 200);
    Hote->Preparer();
    Forme->Show();
    Capturer(Hote);  // the first paint places the combo box
  }
  static void Pomper() {
    Application->ProcessMessages();
    TBoucle::DuThread().Traiter(0);
  }
  // The mouse pressed and released at a point of the host, the pointer there.
  void CliquerHote(TPoint P) {
    FixerPositionCurseur(Hote->ClientToScreen(P));
    QuorlinTest::Cliquer(Hote, P, mbLeft);
    QuorlinTest::Cliquer(Hote, P, mbLeft, TGenreClic::Relache);
    Pomper();
  }
  TForm* Forme = nullptr;
  THoteChoix* Hote = nullptr;
};

TEST_F(ChoixDansUnHote, LaListeSOuvreSousLeComboSeFermeParUnAppuiEtAccepteParEntree) {
  TDrawCombobox* c = Hote->Combo;
  TAutoCloseListBox* liste = Hote->Liste->ListBox();
  ASSERT_EQ(c->GetBoundsRect(), Rect(20, 30, 180, 30 + int32_t(c->GetHeight())));
  std::vector<int32_t> changements;
  c->OnChange = [&](TDrawCombobox*, int32_t AIndex) { changements.push_back(AIndex); };

  CliquerHote({40, 35});
  ASSERT_TRUE(Hote->Liste->DroppedDown());
  EXPECT_TRUE(c->Deroule);
  EXPECT_EQ(liste->RectCombo(), c->GetBoundsRect());
  const TPoint coin = Hote->ClientToScreen({20, 30});
  EXPECT_EQ(liste->RectListe().Left, coin.X);
  EXPECT_EQ(liste->RectListe().Top, coin.Y + int32_t(c->GetHeight()) + 1);
  EXPECT_EQ(liste->Items(), c->Items);

  // A press on the combo box while its list is down closes the list only.
  CliquerHote({40, 35});
  EXPECT_FALSE(Hote->Liste->DroppedDown());
  EXPECT_FALSE(c->Deroule);
  Pomper();
  EXPECT_FALSE(Hote->Liste->DroppedDown());

  // Opened again, Enter accepts the item selected in the list.
  CliquerHote({40, 35});
  ASSERT_TRUE(Hote->Liste->DroppedDown());
  liste->SetItemIndex(2);
  TaperTouche(liste, VK_RETURN, {}, u"\r");
  Pomper();
  EXPECT_FALSE(Hote->Liste->DroppedDown());
  EXPECT_EQ(changements, std::vector<int32_t>{2});
  EXPECT_EQ(c->ItemIndex, 2);
  EXPECT_FALSE(c->Deroule);
  EXPECT_EQ(c->GetTexteSelection(), u"Mercredi");
}

} // namespace QuorlinTest::QLDrawChoixTest
