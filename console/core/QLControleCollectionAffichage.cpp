/*
 * Shows a collection of displays as a strip of tabs, lays the tabs out, and opens a menu of
 * sub-displays when the mouse rests on one. A click, a menu choice or an address activates a
 * display, and PageActivee then tells the outside. The collection holds the current display; tabs
 * read it from there and keep no copy. One timer, shared by all strips, follows the hovered tab
 * through a plain pointer, so a tab must unhook itself before it goes. The tabs are listed from
 * the last display to the first, and Arranger turns that round to place them.
 */
#include "console/core/QLControleCollectionAffichage.h"

#include "common/foundation/EncodageSetOf.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/FenetresHautes.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/Screen.h"
#include "platform/rtl/Chaine.h"
#include "foundation/Temps.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

namespace {

// Floor for a text tab's width in a horizontal strip and for a tab's height in a vertical one.
// Arranger can still shrink horizontal tabs below it when room is short.
constexpr int32_t LongueurMinimaleOnglet = 40;

// Follows the interface clock when that is run by hand, else the system's tick count. Both sides
// of the FDernierArret comparison must come from here.
int64_t InstantOnglets() { return THorlogeIhm::Manuelle() ? THorlogeIhm::Maintenant() : TickCountMs(); }

// Null until the first hover. Code that only stops or unhooks the timer tests this pointer rather
// than calling Instance, which would create it.
TUTabTimer* MinuterieOnglets = nullptr;

// The hover menu: when it closes, the tab's hover ends and the menu goes
// once the loop is back.
class TMenuSurvol : public TPopupMenu {
  QL_CLASSE(TMenuSurvol, TPopupMenu)
public:
  TMenuSurvol(TGraphicTab* AOnglet) : TPopupMenu(AOnglet), FOnglet(AOnglet) {}

protected:
  // The menu cannot be deleted inside its own method, so the deletion is posted to the loop. The
  // weak pointer covers a menu already gone by then: it yields null, and deleting null does
  // nothing. Exceptions are swallowed so that none reaches the loop.
  void DoFermeture() override {
    TPointeurFaible<TComponent> menu(this);
    TPointeurFaible<TComponent> onglet(FOnglet);
    if (onglet.Get()) FOnglet->FermerMenuSurvol();
    TBoucle::DuThread().Poster([menu] {
      try {
        delete menu.Get();
      } catch (...) {
      }
    });
  }

private:
  TGraphicTab* FOnglet;
};

} // namespace

// --- TUTabTimer ----------------------------------------------------------------

std::function<TPoint()> TUTabTimer::PositionCurseur = [] { return GetCursorPos(); };
// Held in a replaceable function, like the cursor position, so Tic does not depend directly on the
// screen.
std::function<bool()> TUTabTimer::ApplicationActive = [] { return Screen && Screen->ActiveForm() != nullptr; };

// Created stopped; Demarrer is what sets it going for a tab.
TUTabTimer::TUTabTimer() : FTimer(std::make_unique<TTimer>(nullptr)) {
  FTimer->SetEnabled(false);
  FTimer->SetInterval(Intervalle);
  FTimer->OnTimer = [this](TObjet*) { Tic(); };
}

TUTabTimer& TUTabTimer::Instance() {
  if (!MinuterieOnglets) {
    MinuterieOnglets = new TUTabTimer();
    // It goes with the program's early finalisation, while the interface is up.
    InscrireClasseFinalisable(&TUTabTimer::Finaliser, TypeGenreClasseFinalisable::cfFinalisationPrecoce);
  }
  return *MinuterieOnglets;
}

// The pointer is cleared so that a tab destroyed later finds no timer, and Existe says so.
void TUTabTimer::Finaliser() {
  delete MinuterieOnglets;
  MinuterieOnglets = nullptr;
}

bool TUTabTimer::Existe() { return MinuterieOnglets != nullptr; }

void TUTabTimer::Arreter() {
  if (MinuterieOnglets) MinuterieOnglets->SetActif(false);
}

bool TUTabTimer::Actif() const { return FTimer->Enabled(); }
void TUTabTimer::SetActif(bool A) { FTimer->SetEnabled(A); }

bool TUTabTimer::MenuVisible() {
  for (const TFenetreHaute& fenetre : FenetresHautesVisibles())
    if (fenetre.Menu) return true;
  return false;
}

// Counting starts again from zero at each call, so passing from one tab to the next does not add
// up their waiting times.
void TUTabTimer::Demarrer(TGraphicTab* AOnglet) {
  FEcoule = 0;
  FOnglet = AOnglet;
  SetActif(true);
}

// Each tick looks at where the mouse is: it keeps or closes an open menu, opens one after the
// delay, or ends the hover once the mouse has left the tab.
void TUTabTimer::Tic() {
  if (!FOnglet || !ApplicationActive()) {
    SetActif(false);
    return;
  }
  // A local copy, because closing menus or ending the hover clears FOnglet.
  TGraphicTab* onglet = FOnglet;
  // The tick is skipped but the timer runs on, so the wait resumes once the button is released.
  if (!onglet->AvecMenu() || onglet->BoutonEnfonce() || onglet->ComponentState().Contient(csDestroying)) return;
  const TPoint point = PositionCurseur();
  if (MenuVisible()) {
    // A menu stays while the mouse is over its tab or over a menu.
    if (onglet->ContientPoint(point, false) || onglet->EstPointDansZoneMenu(point)) return;
    // Over one of the console's forms (not over the menu): the menu closes.
    if (Screen)
      for (int32_t i = 0; i < Screen->CustomFormCount(); ++i) {
        TCustomForm* forme = Screen->CustomForms(i);
        if (forme->Visible() && forme->BoundsRect().Contains(point)) {
          FermerMenus();
          break;
        }
      }
    return;
  }
  if (onglet->ContientPoint(point, false)) {
    bool gere = false;
    // Shortly after a menu has closed, the next tab opens its own at once, without waiting Delai
    // again. Zero means that no menu has closed yet.
    if (FDernierArret != 0 && InstantOnglets() - FDernierArret < Delai)
      onglet->AfficherMenu(onglet->ScreenToClient(point), gere);
    else if (FEcoule == Delai)
      onglet->AfficherMenu(onglet->ScreenToClient(point), gere);
    else
      FEcoule += Intervalle;
    return;
  }
  onglet->QuitterSurvol();
}

// --- TGraphicTab -----------------------------------------------------------------

TGraphicTab::TGraphicTab(TQLControleCollectionAffichage* AControle, TObjetAffichage* AObjetAffichage)
    : TGraphicControl(AControle), FObjetAffichage(AObjetAffichage), FControle(AControle),
      FAvecMenu(!AObjetAffichage->AGlyphe()) {
  // csOpaque promises that the tab paints its whole surface, which is why the background methods
  // fill all of ClientRect.
  SetControlStyle({csCaptureMouse, csClickEvents, csOpaque});
  SetParent(AControle);
  SetShowHint(false);
  SetHint(AObjetAffichage->Hint);
  TGraphicControl::SetEnabled(AObjetAffichage->Actif && AControle->Enabled());
  if (AControle->Orientation() == TOrientationGraphicTab::OGT_Horizontal)
    SetHeight(AControle->Height());
  else
    SetWidth(AControle->ClientWidth());
  Font()->SetName(u"Tahoma");
  Font()->SetSize(10);
  OnClick = [this](TObjet*) { Cliquer(); };
}

// The timer only has a plain pointer to the tab; left in place, the next tick would use a
// destroyed object.
TGraphicTab::~TGraphicTab() {
  if (MinuterieOnglets && MinuterieOnglets->Onglet() == this) {
    MinuterieOnglets->SetOnglet(nullptr);
    MinuterieOnglets->SetActif(false);
  }
}

void TGraphicTab::AfterConstruction() {
  TGraphicControl::AfterConstruction();
  // Done here and not in the constructor, where virtual calls would stop at TGraphicTab:
  // Reactivable and LongueurIdeale must reach the descendant's versions.
  FReactivable = Reactivable();
  AjusterTaille(String());
}

// Mode 1 asks for the short label and falls back to the full one when there is none; mode 0 gives
// the full label.
String TGraphicTab::LibellePourMode(int32_t AMode) const {
  if (AMode == 1 && !FObjetAffichage->LibelleCourt.empty()) return FObjetAffichage->LibelleCourt;
  return FObjetAffichage->Libelle;
}

int32_t TGraphicTab::LargeurTexte(const String& ATexte) {
  TCanvas* canvas = Canvas();
  canvas->Font()->Assign(*Font());
  // A margin is added on both sides: with a margin of 6, a text of 50 gives 62, while one of 20
  // gives 32 and is raised to 40.
  const int32_t largeur = canvas->TextWidth(ATexte) + 2 * ValeurAuDPI(6);
  canvas->Font()->SetStyle({});
  return std::max(LongueurMinimaleOnglet, largeur);
}

// The length along the strip for a label mode. A glyph tab is square, so its height is the answer
// in both modes.
int32_t TGraphicTab::LongueurIdeale(int32_t AMode) {
  if (FObjetAffichage->AGlyphe()) return Height();
  return LargeurTexte(LibellePourMode(AMode));
}

void TGraphicTab::AjusterTaille(const String& ALibelle) {
  // An empty ALibelle means the label of the strip's present mode, so Arranger must set
  // FModeLibelle before it resizes the tabs.
  FLibelle = ALibelle.empty() ? LibellePourMode(FControle->ModeLibelle()) : ALibelle;
  if (FControle->Orientation() == TOrientationGraphicTab::OGT_Horizontal) {
    if (FObjetAffichage->AGlyphe())
      SetWidth(Height());
    else
      SetWidth(std::max(LongueurMinimaleOnglet, LongueurIdeale(FControle->ModeLibelle())));
  } else {
    SetHeight(std::max(LongueurMinimaleOnglet, LongueurIdeale(FControle->ModeLibelle())));
  }
}

bool TGraphicTab::EstActif() const { return FObjetAffichage->EstCourant(); }

bool TGraphicTab::ContientPoint(TPoint APoint, bool AClient) {
  const TPoint p = AClient ? APoint : ScreenToClient(APoint);
  // On the active tab only the width of the text counts, not the whole tab. Right and bottom edges
  // are outside.
  const TRect zone = EstActif() ? Rect(0, 0, LargeurTexte(FLibelle), Height()) : ClientRect();
  return p.X >= zone.Left && p.X < zone.Right && p.Y >= zone.Top && p.Y < zone.Bottom;
}

TPoint TGraphicTab::PointMenu() const { return ClientToScreen(TPoint{0, Height()}); }

void TGraphicTab::DessinerSeparateur() {
  TCollectionAffichage* collection = FControle->Collection();
  // The line is drawn on a tab's left edge, so the first tab has none.
  if (!collection || FObjetAffichage->IndexDansCollection() == 0) return;
  TObjetAffichage* courant = collection->ObjetAffichageCourant();
  // The tab just after the current one has none either, the active background already marking that
  // edge: with display 2 current, tab 3 draws no line.
  if (!courant || FObjetAffichage->IndexDansCollection() == courant->IndexDansCollection() + 1) return;
  TCanvas* canvas = Canvas();
  canvas->Pen()->SetColor(EchelleGris[5]);
  // Half the height, centred: a tab 30 high gets a line from 7 to 22.
  const int32_t h = Height() / 2;
  canvas->MoveTo(0, (Height() - h) / 2);
  canvas->LineTo(0, h + (Height() - h) / 2);
}

void TGraphicTab::DessinerFondActif() {
  Canvas()->Brush()->SetColor(FObjetAffichage->GetCouleurFondActif());
  Canvas()->FillRect(ClientRect());
}

void TGraphicTab::DessinerFondSurvol() {
  TColor couleur = EchelleGris[2];
  // In the main form's look a work group brings its own colours; other displays take the strip's.
  if (FControle->Look() == TQLControleCollectionAffichage::TypeLook::lookMainForm) {
    auto* groupe = dynamic_cast<TGroupeDeTravail*>(FObjetAffichage);
    couleur = groupe ? groupe->GetJeuxCouleurs().CouleurMoyen : FControle->JeuxCouleurs().CouleurMoyen;
  }
  Canvas()->Brush()->SetColor(couleur);
  Canvas()->FillRect(ClientRect());
}

void TGraphicTab::DessinerFond() {
  Canvas()->Brush()->SetColor(EchelleGris[4]);
  Canvas()->FillRect(ClientRect());
  DessinerSeparateur();
}

// Sets the canvas font that ZoneTexte, DessinerTexte and the glyph's colour then rely on, so Paint
// calls it before them.
void TGraphicTab::PreparerPolice() {
  TFont* police = Canvas()->Font();
  police->Assign(*Font());
  police->SetStyle({});
  if (!Enabled()) {
    police->SetColor(GetCouleurTexte(false));
  } else if (EstActif()) {
    police->SetStyle({fsBold});
    police->SetColor(clWhite);
  } else {
    police->SetColor(clBlack);
  }
}

TRect TGraphicTab::ZoneTexte() {
  TCanvas* canvas = Canvas();
  const int32_t hauteur = canvas->TextHeight(FLibelle);
  // Never wider than the tab, so a tab shrunk by Arranger keeps its text inside its own bounds.
  const int32_t largeur = std::min(canvas->TextWidth(FLibelle) + 2 * ValeurAuDPI(6), Width());
  const int32_t haut = (Height() - hauteur) / 2;
  return Rect(0, haut, largeur, haut + hauteur);
}

void TGraphicTab::DessinerTexte() {
  TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(bsClear);
  const TRect zone = ZoneTexte();
  DessinerTexteDansRect(*canvas, zone, FLibelle, 1, canvas->Font()->Style(), TypeOptionsTexte{otUneLigne}, clNone);
}

void TGraphicTab::Paint() {
  if (EstActif())
    DessinerFondActif();
  else if (FSurvole)
    DessinerFondSurvol();
  else
    DessinerFond();
  PreparerPolice();
  if (FObjetAffichage->AGlyphe()) {
    // Three fifths of the width, centred: a tab 30 wide gives a square of 18 placed 6 from the
    // left.
    const int32_t s = static_cast<int32_t>(3 * Width() / 5);
    const TRect carre = Bounds((Width() - s) / 2, (Height() - s) / 2, s, s);
    TypeInfoChar glyphe = FObjetAffichage->Glyphe;
    glyphe.FontColor = Canvas()->Font()->Color();
    glyphe.DetourageColor = clNone;
    DessinerInfoChar(*Canvas(), carre, glyphe, taCenter, taVerticalCenter, clNone);
  } else {
    DessinerTexte();
  }
}

void TGraphicTab::Cliquer() {
  if (!Enabled() || !FControle->Enabled()) return;
  // Clicking the active tab does nothing unless the tab's class allows activating it again.
  if (EstActif() && !FReactivable) return;
  if (!FControle->AutoriserActivation(this)) return;
  // The timer stops once the click is authorised, so a hover menu does not open over the page
  // being shown.
  TUTabTimer::Arreter();
  if (FObjetAffichage->Activer(false, true)) FControle->PageActivee(this, false);
}

void TGraphicTab::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  // While this flag is set Tic does nothing, so no menu opens during a press.
  if (AButton == mbLeft) FBoutonEnfonce = true;
  TGraphicControl::MouseDown(AButton, AShift, X, Y);
}

void TGraphicTab::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  // A release counts only after a press on this tab.
  const bool enfonce = FBoutonEnfonce;
  if (AButton == mbLeft) FBoutonEnfonce = false;
  if (AButton == mbLeft && !enfonce) return;
  TGraphicControl::MouseUp(AButton, AShift, X, Y);
}

void TGraphicTab::MouseEnter() {
  TGraphicControl::MouseEnter();
  if (!Enabled() || !FControle->Enabled()) return;
  // Set before OnPageEnter is raised, so a handler already finds the tab hovered. The active tab
  // looks the same hovered or not and is not repainted.
  FSurvole = true;
  if (FControle->OnPageEnter) FControle->OnPageEnter(FControle, FObjetAffichage);
  if (!EstActif()) Invalidate();
  TUTabTimer& minuterie = TUTabTimer::Instance();
  minuterie.Demarrer(this);
}

void TGraphicTab::MouseLeave() {
  TGraphicControl::MouseLeave();
  if (!Enabled()) return;
  // Going from the tab to its menu also leaves the tab; the hover is kept, and Tic or
  // FermerMenuSurvol ends it later.
  if (TUTabTimer::MenuVisible()) return;
  QuitterSurvol();
}

// Unhooks the timer before telling OnPageLeave, so a handler finds the hover already over.
void TGraphicTab::QuitterSurvol() {
  if (MinuterieOnglets) {
    MinuterieOnglets->SetActif(false);
    MinuterieOnglets->SetOnglet(nullptr);
    MinuterieOnglets->SetEcoule(0);
  }
  FSurvole = false;
  if (FControle->OnPageLeave) FControle->OnPageLeave(FControle, FObjetAffichage);
  if (!EstActif()) Invalidate();
}

void TGraphicTab::FermerMenuSurvol() {
  if (!MinuterieOnglets) return;
  // The tab may be a different one from the menu's owner. It keeps its hover when the mouse is
  // still over it.
  if (TGraphicTab* onglet = MinuterieOnglets->Onglet())
    if (!onglet->ContientPoint(TUTabTimer::PositionCurseur(), false)) onglet->QuitterSurvol();
  MinuterieOnglets->SetOnglet(nullptr);
  MinuterieOnglets->SetActif(false);
  // Recorded last; Tic compares it with the present time to open the next menu without delay.
  MinuterieOnglets->SetDernierArret(InstantOnglets());
}

// A context click opens the same menu as resting on the tab, without the delay.
void TGraphicTab::DoContextPopup(TPoint AMousePos, bool& AHandled) { AfficherMenu(AMousePos, AHandled); }

// APoint is in the tab's own coordinates and only decides whether the menu opens; the menu's place
// is PointMenu, under the tab. AHandled turns true only when there is a menu.
void TGraphicTab::AfficherMenu(TPoint APoint, bool& AHandled) {
  AHandled = false;
  if (!FAvecMenu || !ContientPoint(APoint, true)) return;
  TPopupMenu* menu = CreerMenu();
  if (!menu) return;
  AHandled = true;
  const TPoint point = PointMenu();
  menu->Popup(point.X, point.Y);
}

// Null when there is nothing visible to list. The menu belongs to the tab and deletes itself after
// closing.
TPopupMenu* TGraphicTab::CreerMenu() {
  TCollectionAffichage* sous = FObjetAffichage->SousCollection();
  if (!sous || sous->NombreVisibles() == 0) return nullptr;
  auto* menu = Nouveau<TMenuSurvol>(this);
  try {
    ConstruireMenu(menu, menu->Items(), sous);
  } catch (...) {
    delete menu;
    // Without this, the next tick would try to build the failing menu again.
    TUTabTimer::Arreter();
    return nullptr;
  }
  return menu;
}

void TGraphicTab::ConstruireMenu(TPopupMenu* AMenu, TMenuItem* AParent, TCollectionAffichage* ACollection) {
  for (int32_t i = 0; i < ACollection->Nombre(); ++i) {
    TObjetAffichage* objet = ACollection->GetItemFromIndex(i);
    if (!objet || !objet->Visible) continue;
    auto* item = Nouveau<TMenuItem>(AParent);
    item->SetCaption(objet->Libelle.empty() ? objet->Identifiant + u" Oubli de la description !" : objet->Libelle);
    TCollectionAffichage* sous = objet->SousCollection();
    if (sous && sous->NombreVisibles() > 0) {
      // A display with visible sub-displays becomes a sub-menu and gets no click of its own; only
      // the end items activate something.
      ConstruireMenu(AMenu, item, sous);
      continue;
    }
    // The tab and the display are captured as plain pointers, so both must outlive the menu.
    item->OnClick = [this, objet](TObjet*) {
      if (!FControle->AutoriserActivation(this)) return;
      // True keeps the tabs as they are: the choice changes the current display, not the list, and
      // only layout and page need to follow.
      if (objet->Activer(true, true)) FControle->Synchroniser(true);
    };
  }
}

// --- TQLControleCollectionAffichage ---------------------------------------------

TQLControleCollectionAffichage::TQLControleCollectionAffichage(TComponent* AOwner) : TCustomPanel(AOwner) {
  SetParentFont(false);
  SetStyleElements({});
  SetParentBackground(false);
  SetColor(GetCouleurFondNeutre());
  SetHeight(30);
  SetBevelOuter(bvNone);
  // The default kind of tab. A descendant puts its own function here in its constructor, before
  // any tab exists.
  FClasseOnglet = [](TQLControleCollectionAffichage* AControle, TObjetAffichage* AObjet) {
    return Nouveau<TGraphicTab>(AControle, AObjet);
  };
}

TQLControleCollectionAffichage::~TQLControleCollectionAffichage() { Vider(); }

TGraphicTab* TQLControleCollectionAffichage::CreerOnglet(TObjetAffichage* AObjet) { return FClasseOnglet(this, AObjet); }

void TQLControleCollectionAffichage::Vider() {
  std::vector<TGraphicTab*> onglets;
  // The list is emptied before the tabs are deleted, so code reached during a deletion does not
  // find a destroyed tab in it.
  onglets.swap(FOnglets);
  for (TGraphicTab* onglet : onglets) delete onglet;
}

// Drops the old tabs, creates one per visible display, then opens the current page. A null
// collection leaves an empty strip.
void TQLControleCollectionAffichage::SetCollection(TCollectionAffichage* ACollection) {
  FCollection = ACollection;
  TUTabTimer::Arreter();
  if (!FOnglets.empty()) Vider();
  if (!FCollection) return;
  // A disabled strip shows no page, so none of its tabs stands out: the
  // same as when a strip already bound is disabled.
  if (!Enabled()) FCollection->SetObjetAffichageCourant(nullptr);
  TObjetAffichage* courant = FCollection->ObjetAffichageCourant();
  // A missing, hidden or inactive current display is replaced by the first visible one met. The
  // loop runs backwards, so with displays 0, 1 and 2 visible that is 2.
  bool choisir = Enabled() && (!courant || !courant->Visible || !courant->Actif);
  TGraphicTab* ongletCourant = nullptr;
  for (int32_t i = FCollection->Nombre() - 1; i >= 0; --i) {
    TObjetAffichage* objet = FCollection->GetItemFromIndex(i);
    if (!objet || !objet->Visible) continue;
    TGraphicTab* onglet = CreerOnglet(objet);
    FOnglets.push_back(onglet);
    if (choisir) {
      FCollection->SetObjetAffichageCourant(objet);
      choisir = false;
    }
    if (!ongletCourant && objet->EstCourant()) ongletCourant = onglet;
  }
  // Tabs are placed before the page is announced, so a handler finds them at their final bounds.
  Arranger();
  if (ongletCourant && Enabled()) PageActivee(ongletCourant, true);
}

// Brings the tabs in line with the collection while keeping those whose display is still visible.
// With ASansReconstruction true the list is left alone, and only layout and page are brought up to
// date.
void TQLControleCollectionAffichage::Synchroniser(bool ASansReconstruction) {
  if (!FCollection) return;
  if (!ASansReconstruction) {
    // Starts with every tab; each one matched to a visible display is crossed out, and what is
    // left at the end is deleted.
    std::vector<TGraphicTab*> restants = FOnglets;
    size_t p = 0;
    for (int32_t i = FCollection->Nombre() - 1; i >= 0; --i) {
      TObjetAffichage* objet = FCollection->GetItemFromIndex(i);
      if (!objet) continue;
      TGraphicTab* onglet = OngletDe(objet);
      if (!objet->Visible) continue;
      if (onglet) {
        restants.erase(std::find(restants.begin(), restants.end(), onglet));
        FOnglets.erase(std::find(FOnglets.begin(), FOnglets.end(), onglet));
        // p is the place in the backward order. Taking the tab out and putting it back at p
        // follows displays that changed order: the last visible display ends at 0, the one before
        // it at 1.
        FOnglets.insert(FOnglets.begin() + static_cast<std::ptrdiff_t>(std::min(p, FOnglets.size())), onglet);
        onglet->TGraphicControl::SetEnabled(objet->Actif && Enabled());
      } else {
        onglet = CreerOnglet(objet);
        FOnglets.insert(FOnglets.begin() + static_cast<std::ptrdiff_t>(std::min(p, FOnglets.size())), onglet);
      }
      ++p;
    }
    for (TGraphicTab* restant : restants) {
      FOnglets.erase(std::find(FOnglets.begin(), FOnglets.end(), restant));
      delete restant;
    }
  }
  if (TObjetAffichage* courant = FCollection->ObjetAffichageCourant())
    if (TGraphicTab* onglet = OngletDe(courant)) {
      Arranger();
      PageActivee(onglet, false);
    }
  Arranger();
}

TGraphicTab* TQLControleCollectionAffichage::OngletDe(const TObjetAffichage* AObjet) const {
  for (TGraphicTab* onglet : FOnglets)
    if (onglet->ObjetAffichage() == AObjet) return onglet;
  return nullptr;
}

TGraphicTab* TQLControleCollectionAffichage::OngletDeID(const String& AIdentifiant) const {
  // Both sides are put in upper case, so identifiers match whatever their case.
  const String cle = AnsiUpperCase(AIdentifiant);
  for (TGraphicTab* onglet : FOnglets)
    if (AnsiUpperCase(onglet->ObjetAffichage()->Identifiant) == cle) return onglet;
  return nullptr;
}

// Returns null when no tab matches the address, or when its tab is already current and AForcer is
// false. A tab returned does not prove success: it also comes back when the activation was
// refused.
TGraphicTab* TQLControleCollectionAffichage::ActiverAdresse(const String& AAdresse, bool AForcer) {
  if (!FCollection) return nullptr;
  const std::vector<String> parties = TFabriqueurAdresseCollection::SplitAdresse(AAdresse);
  if (parties.empty()) return nullptr;
  TGraphicTab* onglet = OngletDeID(parties[0]);
  if (!onglet) return nullptr;
  TObjetAffichage* courantCollection = FCollection->ObjetAffichageCourant();
  if (courantCollection && courantCollection == onglet->ObjetAffichage() && !AForcer) return nullptr;
  TObjetAffichage* d = onglet->ObjetAffichage();
  TObjetAffichage* c = courantCollection;
  // Two walks go down together: d follows the address, c the displays now current. Comparing them
  // at the end tells whether the target differs from what is shown.
  for (size_t i = 1; i < parties.size() && d; ++i) {
    // A level missing below stops the walk where it is.
    TCollectionAffichage* sousC = c ? c->SousCollection() : nullptr;
    c = sousC ? sousC->ObjetAffichageCourant() : nullptr;
    TCollectionAffichage* sousD = d->SousCollection();
    if (!sousD) break;
    TObjetAffichage* suivant = sousD->GetItemFromID(parties[i]);
    // An identifier not found at this level falls back to that level's current display, and the
    // walk goes on from there.
    d = suivant ? suivant : sousD->ObjetAffichageCourant();
  }
  const bool active = d ? d->Activer(d != c, true) : onglet->ObjetAffichage()->Activer(true, true);
  if (!active) return onglet;
  Arranger();
  PageActivee(onglet, true);
  return onglet;
}

bool TQLControleCollectionAffichage::AutoriserActivation(TGraphicTab* AOnglet) {
  if (!OnQueryPageActivate) return true;
  // Once a handler is set, the activation is refused unless the handler says yes; without a
  // handler it is allowed.
  bool activer = false;
  OnQueryPageActivate(this, AOnglet->ObjetAffichage(), activer);
  return activer;
}

// Raises the event for the outside; descendants extend it and must call it to keep that event.
void TQLControleCollectionAffichage::PageActivee(TGraphicTab* AOnglet, bool) {
  Invalidate();
  if (OnPageActivate) OnPageActivate(this, AOnglet->ObjetAffichage());
}

void TQLControleCollectionAffichage::SetLook(TypeLook A) {
  FLook = A;
  Arranger();
  Invalidate();
}

void TQLControleCollectionAffichage::SetAlignement(TAlignment A) {
  FAlignement = A;
  Arranger();
}

void TQLControleCollectionAffichage::Resize() {
  TCustomPanel::Resize();
  Arranger();
  Invalidate();
}

void TQLControleCollectionAffichage::ChangeScale(int32_t M, int32_t D) {
  TCustomPanel::ChangeScale(M, D);
  Font()->SetPixelsPerInch(CurrentPPI());
}

void TQLControleCollectionAffichage::SetEnabled(bool A) {
  TCustomPanel::SetEnabled(A);
  // A tab is enabled only when both the strip and its display are, so enabling the strip does not
  // wake an inactive display.
  for (TGraphicTab* onglet : FOnglets) onglet->TGraphicControl::SetEnabled(A && onglet->ObjetAffichage()->Actif);
  if (!A) {
    // A disabled strip has no current display. Enabling it again chooses none here: that is left
    // to SetCollection or to an activation.
    if (FCollection) FCollection->SetObjetAffichageCourant(nullptr);
    TUTabTimer::Arreter();
  }
  Arranger();
}

void TQLControleCollectionAffichage::Paint() {
  Canvas()->Brush()->SetColor(GetCouleurFond());
  Canvas()->FillRect(ClientRect());
}

void TQLControleCollectionAffichage::Arranger() {
  if (FOnglets.empty()) return;
  const bool horizontal = FOrientation == TOrientationGraphicTab::OGT_Horizontal;
  const int32_t disponible = horizontal ? Width() : Height();
  // Short labels are the answer when neither mode fits; full labels are tried first and kept if
  // their sum is strictly less than the room available.
  int32_t mode = 1;
  for (int32_t m = 0; m <= 1; ++m) {
    int32_t somme = 0;
    for (TGraphicTab* onglet : FOnglets) somme += onglet->LongueurIdeale(m);
    if (somme < disponible) {
      mode = m;
      break;
    }
  }
  const bool modeChange = mode != FModeLibelle;
  // Set before the tabs are resized, since AjusterTaille reads its label and length from this
  // mode.
  FModeLibelle = mode;
  // From the first display to the last: the tabs' list runs the other way.
  std::vector<TGraphicTab*> ordre(FOnglets.rbegin(), FOnglets.rend());
  if (horizontal) {
    int32_t total = 0;
    int32_t actif = 0;
    for (TGraphicTab* onglet : ordre) {
      onglet->AjusterTaille(String());
      total += onglet->Width();
      if (onglet->EstActif()) actif = onglet->Width();
    }
    if (total > Width()) {
      // The active tab keeps its width and the others share the rest. In a strip of 300 with tabs
      // totalling 400, 100 of it active, r = 200 / 300 and a tab of 100 becomes 66.
      const double r = total - actif <= 0 ? 1.0 : static_cast<double>(Width() - actif) / (total - actif);
      for (TGraphicTab* onglet : ordre)
        if (!onglet->EstActif()) onglet->SetWidth(static_cast<int32_t>(std::trunc(onglet->Width() * r)));
    }
    if (FAlignement == taRightJustify) {
      // Right aligned, the tabs are placed from the last display leftwards, which keeps the
      // reading order unchanged.
      int32_t x = Width();
      for (auto it = ordre.rbegin(); it != ordre.rend(); ++it) {
        x -= (*it)->Width();
        (*it)->SetBounds(x, (*it)->Top(), (*it)->Width(), Height());
      }
    } else {
      int32_t x = 0;
      for (TGraphicTab* onglet : ordre) {
        onglet->SetBounds(x, onglet->Top(), onglet->Width(), Height());
        x += onglet->Width();
      }
    }
  } else {
    // Vertical tabs are stacked at their own height and are not shrunk when they exceed the strip.
    int32_t y = 0;
    for (TGraphicTab* onglet : ordre) {
      onglet->SetTop(y);
      onglet->AjusterTaille(String());
      y += onglet->Height();
    }
  }
  // Raised once the tabs have their new labels and places, and only when the mode really changed.
  if (modeChange) ModeLibelleChange();
}

} // namespace Quorlin
