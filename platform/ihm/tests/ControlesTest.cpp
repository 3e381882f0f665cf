#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Control.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Interne.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

namespace QuorlinTest::ControlesTest {

using namespace Quorlin;

class Controles : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Forme = Nouveau<TForm>(nullptr);
    Forme->SetName(u"Forme");
    Forme->SetBounds(0, 0, 200, 100);
  }
  TWinControl* Panneau(TWinControl* AParent, TAlign AAlign, int32_t L, int32_t T, int32_t W, int32_t H) {
    auto* p = Nouveau<TWinControl>(Forme);
    p->SetBounds(L, T, W, H);
    p->SetAlign(AAlign);
    p->SetParent(AParent);
    return p;
  }
  TForm* Forme = nullptr;
};

TEST_F(Controles, UneFenetreFaiteAvantCelleDeSonParentYEntre) {
  // A child asked for its window while it stood alone (a control that lays
  // itself out in its constructor), then placed in a container that had
  // none yet: once the container has its window, the child is inside it.
  auto* enfant = Nouveau<TWinControl>(Forme);
  enfant->SetColor(clRed);
  enfant->SetBounds(10, 10, 20, 20);
  enfant->HandleNeeded();
  auto* conteneur = Nouveau<TWinControl>(Forme);
  conteneur->SetColor(clWhite);
  conteneur->SetBounds(50, 20, 100, 50);
  enfant->SetParent(conteneur);
  conteneur->SetParent(Forme);
  Forme->Show();
  const auto image = Capturer(Forme);
  EXPECT_EQ(image->Pixel(50 + 20, 20 + 20), clRed);
  EXPECT_EQ(image->Pixel(50 + 5, 20 + 5), clWhite);
}

TEST_F(Controles, AlignementDansLeRembourrage) {
  Forme->Padding().SetBounds(5, 5, 5, 5);
  TWinControl* haut = Panneau(Forme, alTop, 0, 0, 10, 20);
  TWinControl* bas = Panneau(Forme, alBottom, 0, 0, 10, 10);
  TWinControl* gauche = Panneau(Forme, alLeft, 0, 0, 30, 10);
  TWinControl* droite = Panneau(Forme, alRight, 0, 0, 40, 10);
  TWinControl* client = Panneau(Forme, alClient, 0, 0, 1, 1);
  EXPECT_EQ(haut->BoundsRect(), Rect(5, 5, 195, 25));
  EXPECT_EQ(bas->BoundsRect(), Rect(5, 85, 195, 95));
  EXPECT_EQ(gauche->BoundsRect(), Rect(5, 25, 35, 85));
  EXPECT_EQ(droite->BoundsRect(), Rect(155, 25, 195, 85));
  EXPECT_EQ(client->BoundsRect(), Rect(35, 25, 155, 85));
  // The container grows: the aligned children follow.
  Forme->SetWidth(300);
  EXPECT_EQ(droite->BoundsRect(), Rect(255, 25, 295, 85));
  EXPECT_EQ(client->BoundsRect(), Rect(35, 25, 255, 85));
  // A hidden child gives its place back.
  haut->Hide();
  EXPECT_EQ(gauche->Top(), 5);
  EXPECT_EQ(client->BoundsRect(), Rect(35, 5, 255, 85));
}

TEST_F(Controles, PileEnHautDansLOrdreDesPlacesEtMarges) {
  TWinControl* a = Panneau(Forme, alTop, 0, 0, 10, 20);
  TWinControl* b = Panneau(Forme, alTop, 0, 50, 10, 30);
  // Between the two as they now stand (0..20 and 20..50).
  TWinControl* c = Panneau(Forme, alTop, 0, 15, 10, 10);
  EXPECT_EQ(a->Top(), 0);
  EXPECT_EQ(c->Top(), 20);
  EXPECT_EQ(b->Top(), 30);
  // A taller first panel pushes the others down.
  a->SetHeight(40);
  EXPECT_EQ(c->Top(), 40);
  EXPECT_EQ(b->Top(), 50);
  // A panel moved above the first takes the first place.
  b->SetTop(-1);
  EXPECT_EQ(b->Top(), 0);
  EXPECT_EQ(a->Top(), 30);
  // Margins around an aligned control.
  c->SetAlignWithMargins(true);
  c->Margins().SetBounds(1, 2, 3, 4);
  EXPECT_EQ(c->BoundsRect(), Rect(1, 72, 197, 82));
  EXPECT_EQ(c->Margins().ControlHeight(), 16);
}

TEST_F(Controles, Contraintes) {
  TWinControl* client = Panneau(Forme, alClient, 0, 0, 1, 1);
  client->Constraints().SetMaxWidth(50);
  client->Constraints().SetMinHeight(150);
  EXPECT_EQ(client->Width(), 50);
  EXPECT_EQ(client->Height(), 150);
  TWinControl* libre = Panneau(Forme, alNone, 0, 0, 10, 10);
  libre->Constraints().SetMinWidth(20);
  libre->SetWidth(5);
  EXPECT_EQ(libre->Width(), 20);
}

TEST_F(Controles, AncresAuRedimensionnementDuParent) {
  struct TCas {
    TAnchors Ancres;
    TRect Attendu;
  };
  // Parent 200 x 100 grows to 250 x 130; the child starts at (10, 10, 30, 30).
  const TCas cas[] = {
      {{akLeft, akTop}, Rect(10, 10, 30, 30)},
      {{akRight, akBottom}, Rect(60, 40, 80, 60)},
      {{akLeft, akTop, akRight, akBottom}, Rect(10, 10, 80, 60)},
      {{akTop}, Rect(15, 10, 35, 30)},  // neither side: stays at the same proportion
  };
  for (const TCas& c : cas) {
    Forme->SetBounds(0, 0, 200, 100);
    TWinControl* p = Panneau(Forme, alNone, 10, 10, 20, 20);
    p->SetAnchors(c.Ancres);
    Forme->SetBounds(0, 0, 250, 130);
    EXPECT_EQ(p->BoundsRect(), c.Attendu);
    p->Free();
  }
}

TEST_F(Controles, TailleAutomatiqueSelonLesEnfants) {
  TWinControl* conteneur = Panneau(Forme, alNone, 0, 0, 100, 100);
  conteneur->Padding().SetRight(5);
  Panneau(conteneur, alNone, 10, 10, 30, 20);
  conteneur->SetAutoSize(true);
  EXPECT_EQ(conteneur->Width(), 45);
  EXPECT_EQ(conteneur->Height(), 30);
}

TEST_F(Controles, PoliceEtCouleurDuParent) {
  Forme->Font()->SetName(u"Arial");
  Forme->Font()->SetHeight(-15);
  TWinControl* p = Panneau(Forme, alNone, 0, 0, 10, 10);
  EXPECT_EQ(p->Font()->Name(), u"Arial");
  Forme->Font()->SetHeight(-20);
  EXPECT_EQ(p->Font()->Height(), -20);
  p->Font()->SetHeight(-9);
  EXPECT_FALSE(p->ParentFont());
  Forme->Font()->SetHeight(-30);
  EXPECT_EQ(p->Font()->Height(), -9);
}

// A graphic control painted red, that counts what the mouse does to it.
class TCarreRouge : public TGraphicControl {
public:
  using TGraphicControl::TGraphicControl;
  void Paint() override {
    Canvas()->Brush()->SetColor(clRed);
    Canvas()->FillRect(ClientRect());
  }
  void MouseDown(TMouseButton B, TShiftState S, int32_t X, int32_t Y) override {
    Appui = Point(X, Y);
    TGraphicControl::MouseDown(B, S, X, Y);
  }
  TPoint Appui{-1, -1};
};

void Cliquer(QWidget* AWidget, int X, int Y) {
  const QPointF p(X, Y);
  QMouseEvent appui(QEvent::MouseButtonPress, p, AWidget->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(AWidget, &appui);
  QMouseEvent relache(QEvent::MouseButtonRelease, p, AWidget->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(AWidget, &relache);
}

TEST_F(Controles, LeParentPeintEtGuideLaSourisDesControlesGraphiques) {
  Forme->SetColor(clWhite);
  auto* carre = Nouveau<TCarreRouge>(Forme);
  carre->SetBounds(20, 10, 30, 20);
  carre->SetParent(Forme);
  int clics = 0;
  int clicsForme = 0;
  carre->OnClick = [&](TObjet*) { ++clics; };
  Forme->OnClick = [&](TObjet*) { ++clicsForme; };
  Forme->Show();
  std::unique_ptr<TBitmap> image = Capturer(Forme);
  ASSERT_EQ(image->Width(), 200);
  EXPECT_EQ(image->Pixel(20, 10), clRed);
  EXPECT_EQ(image->Pixel(49, 29), clRed);
  EXPECT_EQ(image->Pixel(50, 30), clWhite);
  EXPECT_EQ(image->Pixel(19, 10), clWhite);

  Cliquer(WidgetDe(Forme), 25, 15);
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(clicsForme, 0);
  EXPECT_EQ(carre->Appui, Point(5, 5));
  Cliquer(WidgetDe(Forme), 100, 50);
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(clicsForme, 1);
  // A hidden or disabled graphic control lets the mouse through.
  carre->SetEnabled(false);
  Cliquer(WidgetDe(Forme), 25, 15);
  EXPECT_EQ(clics, 1);
  EXPECT_EQ(clicsForme, 2);
}

TEST_F(Controles, UnWidgetParControleFenetreEtPoigneesDeFenetre) {
  TWinControl* p = Panneau(Forme, alNone, 5, 6, 20, 10);
  EXPECT_FALSE(p->HandleAllocated());
  const HWND h = p->Handle();
  EXPECT_TRUE(Forme->HandleAllocated());
  EXPECT_TRUE(IsWindow(h));
  EXPECT_EQ(FindControl(h), p);
  QWidget* w = WidgetDe(p);
  EXPECT_EQ(w->parentWidget(), WidgetDe(Forme));
  EXPECT_FALSE(w->isWindow());
  EXPECT_TRUE(WidgetDe(Forme)->isWindow());
  EXPECT_EQ(w->geometry(), QRect(5, 6, 20, 10));
  EXPECT_TRUE(IsWindowEnabled(h));
  EXPECT_FALSE(EnableWindow(h, false));
  EXPECT_FALSE(IsWindowEnabled(h));
  // The property stays: only the window is disabled.
  EXPECT_TRUE(p->Enabled());
  EXPECT_TRUE(EnableWindow(h, true));
  p->Free();
  EXPECT_FALSE(IsWindow(h));
}

TEST_F(Controles, DefilementPourRendreVisible) {
  auto* boite = Nouveau<TScrollingWinControl>(Forme);
  boite->SetBounds(0, 0, 100, 80);
  boite->SetParent(Forme);
  auto* loin = Nouveau<TWinControl>(Forme);
  loin->SetBounds(10, 300, 20, 20);
  loin->SetParent(boite);
  boite->ScrollInView(loin);
  EXPECT_EQ(loin->Top(), 60);
  EXPECT_EQ(boite->Defilement(), Point(0, 240));
  // Back to one above the view.
  auto* haut = Nouveau<TWinControl>(Forme);
  haut->SetBounds(0, 0, 10, 10);
  haut->SetParent(boite);
  haut->SetTop(-200);
  boite->ScrollInView(haut);
  EXPECT_EQ(haut->Top(), 0);
  EXPECT_EQ(loin->Top(), 260);
}

class TBoiteDefilante : public TScrollingWinControl {
public:
  using TScrollingWinControl::TScrollingWinControl;
  std::vector<int32_t> Positions;  // at every move made through a bar

protected:
  void BarreDefilee(TControlScrollBar* ABarre) override { Positions.push_back(ABarre->Position()); }
};

// The left button on the vertical bar: the track pages towards the pointer,
// the thumb follows the pointer until released; each move is told.
TEST_F(Controles, LaBarreDeDefilementSuitLePointeur) {
  auto* boite = Nouveau<TBoiteDefilante>(Forme);
  boite->SetBounds(0, 0, 100, 80);
  boite->SetParent(Forme);
  TControlScrollBar* barre = boite->VertScrollBar();
  barre->SetRange(400);
  barre->SetVisible(true);
  ASSERT_EQ(boite->ClientWidth(), 83);
  struct TCas {
    const char* Geste;
    TMouseButton Bouton;
    int32_t Y;
    int32_t Position;
  };
  // The thumb is 17 pixels high, at 80 * position / 400 from the top.
  const TCas cas[] = {
      {"appui", mbLeft, 60, 80},      // below the thumb: a page down
      {"relache", mbLeft, 60, 80},
      {"appui", mbLeft, 5, 0},        // above it: a page up
      {"relache", mbLeft, 5, 0},
      {"appui", mbRight, 60, 0},      // another button: nothing
      {"relache", mbRight, 60, 0},
      {"appui", mbLeft, 5, 0},        // on the thumb, 5 pixels into it
      {"deplace", mbLeft, 45, 200},   // its top at 40 of 80
      {"deplace", mbLeft, 500, 320},  // no further than the last page
      {"relache", mbLeft, 500, 320},
      {"deplace", mbLeft, 10, 320},   // released: the thumb stays
  };
  for (const TCas& c : cas) {
    const std::string geste = c.Geste;
    if (geste == "appui") boite->MouseDown(c.Bouton, {}, 90, c.Y);
    else if (geste == "relache") boite->MouseUp(c.Bouton, {}, 90, c.Y);
    else boite->MouseMove({ssLeft}, 90, c.Y);
    EXPECT_EQ(barre->Position(), c.Position) << geste << " " << c.Y;
  }
  EXPECT_EQ(boite->Positions, (std::vector<int32_t>{80, 0, 200, 320}));
  // Inside the client area the bar has nothing to do.
  boite->MouseDown(mbLeft, {}, 40, 40);
  boite->MouseUp(mbLeft, {}, 40, 40);
  EXPECT_EQ(barre->Position(), 320);
}

// Records the context-menu requests it gets, and handles them or not.
template <class TBase>
class TDemandeMenu : public TBase {
public:
  using TBase::TBase;
  bool Traite = false;
  std::vector<std::pair<std::string, TPoint>>* Journal = nullptr;
  void DoContextPopup(TPoint AMousePos, bool& AHandled) override {
    Journal->push_back({U8(this->Name()), AMousePos});
    AHandled = Traite;
  }
};

// The context-menu request goes to the control under the pointer, in its own
// coordinates, then, while unhandled, to the control holding it and up the
// windowed parents; the menu key asks at the pointer.
TEST_F(Controles, LaDemandeDeMenuRemonteJusquAuControleQuiLaTraite) {
  std::vector<std::pair<std::string, TPoint>> journal;
  auto* panneau = Nouveau<TDemandeMenu<TWinControl>>(Forme);
  panneau->SetName(u"panneau");
  panneau->SetBounds(20, 10, 100, 60);
  panneau->SetParent(Forme);
  auto* zone = Nouveau<TDemandeMenu<TGraphicControl>>(Forme);
  zone->SetName(u"zone");
  zone->SetBounds(5, 5, 40, 30);
  zone->SetParent(panneau);
  auto* interieur = Nouveau<TDemandeMenu<TWinControl>>(Forme);
  interieur->SetName(u"interieur");
  interieur->SetBounds(60, 5, 30, 30);
  interieur->SetParent(panneau);
  for (auto* c : std::initializer_list<TDemandeMenu<TWinControl>*>{panneau, interieur}) c->Journal = &journal;
  zone->Journal = &journal;
  Forme->Show();
  QWidget* wPanneau = WidgetDe(panneau);
  auto demander = [&](QWidget* AWidget, QPoint APoint, QContextMenuEvent::Reason ARaison) {
    journal.clear();
    QContextMenuEvent e(ARaison, APoint, AWidget->mapToGlobal(APoint));
    QApplication::sendEvent(AWidget, &e);
    return e.isAccepted();
  };
  using J = std::vector<std::pair<std::string, TPoint>>;

  EXPECT_FALSE(demander(wPanneau, {15, 12}, QContextMenuEvent::Mouse)) << "nobody handled it";
  EXPECT_EQ(journal, (J{{"zone", {10, 7}}, {"panneau", {15, 12}}}));
  zone->Traite = true;
  EXPECT_TRUE(demander(wPanneau, {15, 12}, QContextMenuEvent::Mouse));
  EXPECT_EQ(journal, (J{{"zone", {10, 7}}}));

  // Unhandled by a windowed child, the request reaches its parent.
  panneau->Traite = true;
  EXPECT_TRUE(demander(WidgetDe(interieur), {4, 6}, QContextMenuEvent::Mouse));
  EXPECT_EQ(journal, (J{{"interieur", {4, 6}}, {"panneau", {64, 11}}}));

  // From the keyboard: where the pointer is, not where the window system
  // says.
  const QPoint pointeur = wPanneau->mapToGlobal(QPoint(70, 40));
  FixerPositionCurseur({pointeur.x(), pointeur.y()});
  EXPECT_TRUE(demander(wPanneau, {0, 0}, QContextMenuEvent::Keyboard));
  EXPECT_EQ(journal, (J{{"panneau", {70, 40}}}));
}

TEST_F(Controles, ArbreEnTexteAQuatreVingtSeizePoints) {
  Forme->SetCaption(u"Titre");
  TWinControl* p = Panneau(Forme, alTop, 0, 0, 10, 30);
  p->SetName(u"Bandeau");
  auto* g = Nouveau<TGraphicControl>(Forme);
  g->SetBounds(3, 4, 5, 6);
  g->SetParent(p);
  EXPECT_EQ(ArbreControles(Forme),
            u"TForm Forme (0, 0, 200, 100) \"Titre\"\n"
            u"  TWinControl Bandeau (0, 0, 200, 30)\n"
            u"    TGraphicControl (3, 4, 5, 6)\n");
  // At 144 dpi the same text for a form one and a half times larger.
  FixerDPI(144);
  Forme->ChangeScale(3, 2);
  EXPECT_EQ(ArbreControles(Forme),
            u"TForm Forme (0, 0, 200, 100) \"Titre\"\n"
            u"  TWinControl Bandeau (0, 0, 200, 30)\n"
            u"    TGraphicControl (3, 4, 5, 6)\n");
  EXPECT_EQ(g->Left(), 5);  // 4.5 rounds away from zero
  EXPECT_EQ(p->Height(), 45);
}

TEST_F(Controles, LibererUnParentLibereSesEnfants) {
  TWinControl* p = Panneau(Forme, alNone, 0, 0, 10, 10);
  auto* orphelin = Nouveau<TWinControl>(nullptr);
  orphelin->SetParent(p);
  TPointeurFaible<TWinControl> suivi(orphelin);
  p->HandleNeeded();
  p->Free();
  EXPECT_FALSE(suivi);
  EXPECT_EQ(Forme->ControlCount(), 0);
}

// A component told of another's destruction hears of it once, before the
// other is gone, whichever of the two goes first; cancelled, it hears nothing.
TEST_F(Controles, NotificationsDeDestruction) {
  struct TSuiveur : TComponent {
    using TComponent::TComponent;
    std::vector<TComponent*> Retires;
    std::vector<String> Noms;
    void Notification(TComponent* A, TOperation O) override {
      if (O != opRemove) return;
      Retires.push_back(A);
      Noms.push_back(A->Name());
    }
  };
  auto* suiveur = new TSuiveur(nullptr);
  TWinControl* a = Panneau(Forme, alNone, 0, 0, 10, 10);
  a->SetName(u"a");
  TWinControl* b = Panneau(Forme, alNone, 0, 0, 10, 10);
  a->FreeNotification(suiveur);
  a->FreeNotification(suiveur);
  b->FreeNotification(suiveur);
  b->RemoveFreeNotification(suiveur);
  a->Free();
  b->Free();
  EXPECT_EQ(suiveur->Retires, std::vector<TComponent*>{a});
  EXPECT_EQ(suiveur->Noms, std::vector<String>{u"a"}) << "told while still whole";

  // The follower goes first: the other's destruction tells nobody.
  TWinControl* c = Panneau(Forme, alNone, 0, 0, 10, 10);
  c->FreeNotification(suiveur);
  suiveur->Free();
  c->Free();
}

// The numeric pad's keys (Qt's keypad flag) have codes of their own; the
// same Qt keys from the main keyboard keep theirs.
TEST_F(Controles, ToucheDuPaveNumerique) {
  struct TCas {
    int Cle;
    bool Pave;
    uint16_t Vk;
  };
  for (const TCas& c : {TCas{Qt::Key_0, true, VK_NUMPAD0}, TCas{Qt::Key_7, true, uint16_t(VK_NUMPAD0 + 7)},
                        TCas{Qt::Key_Plus, true, VK_ADD}, TCas{Qt::Key_Minus, true, VK_SUBTRACT},
                        TCas{Qt::Key_Asterisk, true, VK_MULTIPLY}, TCas{Qt::Key_Slash, true, VK_DIVIDE},
                        TCas{Qt::Key_Period, true, VK_DECIMAL}, TCas{Qt::Key_7, false, u'7'},
                        TCas{Qt::Key_Plus, false, 0}, TCas{Qt::Key_Enter, true, VK_RETURN}})
    EXPECT_EQ(ToucheVirtuelle(c.Cle, c.Pave ? int(Qt::KeypadModifier) : 0), c.Vk) << c.Cle;
}

} // namespace QuorlinTest::ControlesTest
