// The widgets contents place in cells: made by the grid for its lists of
// the inner cells, the fixed right cells and the fixed bottom cells, bound
// to the grid's state (no input while it paints or exports), placed in a
// cell's rectangle, found and removed; radio buttons exclude each other
// across the three lists.
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeWidgets.h"

#include "ui/base/QLDrawControls.h"
#include "ui/base/QLDrawZoneRects.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLListBox.h"
#include "ui/base/QLQuorFontCodes.h"

namespace Quorlin {

namespace {

// The cursor of every widget of the grid: the click cursor.
constexpr TCursor KCurseurControle = crCurseurClic;

// Makes and removes the grid's widgets. Each creation method passes through the Creer template,
// which builds the widget, names it and hands it to the grid, then sets what its own kind needs.
// Removals end in Retirer, so that the grid's hover pointer and overlay set do not keep a freed
// widget. The grid is held by a weak pointer: once it is gone, creations return null and removals
// do nothing.
class TGestionControlesGrille : public TImplemente<TObjetInterfacable, IDrawControlManager> {
public:
  explicit TGestionControlesGrille(TQuorlinListe& AGrille) : FGrille(&AGrille) {}

  TDrawButton* CreerBoutonImage(const String& ANom, const String& ANomRessource, const String& AHint, TClic AOnClick,
                                TypeDrawCtrlKind ARegion) override {
    // The handler is moved into Creer, which leaves AOnClick spent; the image is loaded only if a
    // widget was made.
    TCellButton* b = Creer<TCellButton>(ANom, AHint, std::move(AOnClick), ARegion);
    if (b) b->ChargerImage(ANomRessource);
    return b;
  }
  TDrawGroupButtons* CreerBoutonsGroupes(const String& ANom, TClicBoutonGroupe AOnClick,
                                         TypeDrawCtrlKind ARegion) override {
    // OnClick gets no handler here: a click is reported through OnClicBouton, set below, whose own
    // type can tell which button of the group was hit.
    TCellGroupedButton* b = Creer<TCellGroupedButton>(ANom, String(), nullptr, ARegion);
    if (!b) return nullptr;
    b->OnClicBouton = std::move(AOnClick);
    b->SetHeight(uint32_t(FGrille->TaillePictoInterieur(0)));
    return b;
  }
  TDrawZoneRects* CreerZonesRectangles(TClicZone AOnClick, TypeDrawCtrlKind ARegion) override {
    TDrawZoneRects* z = Creer<TDrawZoneRects>(String(), String(), nullptr, ARegion);
    if (!z) return nullptr;
    z->OnZoneClic = std::move(AOnClick);
    z->SetHeight(uint32_t(FGrille->TaillePictoInterieur(0)));
    return z;
  }
  TDrawCombobox* CreerListeDeroulante(const String& ANom, const String& AHint, TChangementListe AOnChange,
                                      TypeDrawCtrlKind ARegion) override {
    TCellComboBox* c = Creer<TCellComboBox>(ANom, AHint, nullptr, ARegion);
    if (!c) return nullptr;
    c->OnChange = std::move(AOnChange);
    // Combos do not own their drop-down list: they all point to the single one that ListePartagee
    // keeps in the grid.
    c->ListeDeroulante = ListePartagee();
    return c;
  }
  TDrawButton* CreerBoutonMenu(const String& ANom, const String& AHint, TClic AOnClick,
                               TypeDrawCtrlKind ARegion) override {
    TCellButton* b = Creer<TCellButton>(ANom, AHint, std::move(AOnClick), ARegion);
    if (!b) return nullptr;
    b->SetPointsSuspension(true);
    // One side serves as both width and height, so the glyph's box is square.
    const int32_t cote = FGrille->TaillePictoInterieur(int32_t(TypeQuorFontRatio::rNormal));
    b->SetGlyphe(C_icon_ellipsis_horizontal, cote, cote);
    return b;
  }
  TDrawButton* CreerBoutonGlyphe(const String& ANom, TypeCodeChar ACode, const String& AHint, TClic AOnClick,
                                 int32_t AWidth, int32_t AHeight, TypeDrawCtrlKind ARegion) override {
    return CreerBoutonInfosChar(ANom, Basique(ACode), TypeInfoChar(), AHint, std::move(AOnClick), AWidth, AHeight,
                                ARegion);
  }
  TDrawButton* CreerBoutonDeuxGlyphes(const String& ANom, TypeCodeChar ACode, TypeCodeChar ACodeActif,
                                      const String& AHint, TClic AOnClick, int32_t AWidth, int32_t AHeight,
                                      TypeDrawCtrlKind ARegion) override {
    return CreerBoutonInfosChar(ANom, Basique(ACode), Basique(ACodeActif), AHint, std::move(AOnClick), AWidth,
                                AHeight, ARegion);
  }
  // The common path of the glyph buttons: CreerBoutonGlyphe, CreerBoutonDeuxGlyphes and
  // CreerBoutonInfoChar only build the TypeInfoChar values and end here. A default TypeInfoChar as
  // AInfoCharActif stands for a button without a second glyph.
  TDrawButton* CreerBoutonInfosChar(const String& ANom, const TypeInfoChar& AInfoChar,
                                    const TypeInfoChar& AInfoCharActif, const String& AHint, TClic AOnClick,
                                    int32_t AWidth, int32_t AHeight, TypeDrawCtrlKind ARegion) override {
    TCellButton* b = Creer<TCellButton>(ANom, AHint, std::move(AOnClick), ARegion);
    if (!b) return nullptr;
    // No size: the square of the glyph's own size class.
    const int32_t cote = FGrille->TaillePictoInterieur(int32_t(AInfoChar.FRatio));
    // Height comes before width in this call, the reverse of this method's own parameters. Each
    // falls back on its own: with AWidth 0, AHeight 20 and a side of 16, the glyph gets a height
    // of 20 and a width of 16.
    b->SetInfoChars(AInfoChar, AInfoCharActif, AHeight > 0 ? AHeight : cote, AWidth > 0 ? AWidth : cote);
    return b;
  }
  TDrawButton* CreerBoutonInfoChar(const String& ANom, const TypeInfoChar& AInfoChar, const String& AHint,
                                   TClic AOnClick, int32_t AWidth, int32_t AHeight, TypeDrawCtrlKind ARegion) override {
    return CreerBoutonInfosChar(ANom, AInfoChar, TypeInfoChar(), AHint, std::move(AOnClick), AWidth, AHeight,
                                ARegion);
  }
  TDrawCheckbox* CreerCaseACocher(const String& ANom, const String& ACaption, const String& AHint, TClic AOnClick,
                                  TypeDrawCtrlKind ARegion) override {
    TCellCheckbox* c = Creer<TCellCheckbox>(ANom, AHint, std::move(AOnClick), ARegion);
    if (c) c->SetCaption(ACaption);
    return c;
  }
  TDrawRadioButton* CreerBoutonRadio(const String& ANom, const String& ACaption, const String& AHint,
                                     uint32_t AGroupe, TClic AOnClick, TypeDrawCtrlKind ARegion) override {
    TCellRadioButton* r = Creer<TCellRadioButton>(ANom, AHint, std::move(AOnClick), ARegion);
    if (!r) return nullptr;
    r->SetCaption(ACaption);
    r->Groupe = AGroupe;
    // The callback lives in the widget and holds the grid weakly, so ticking a button once the
    // grid is gone does nothing.
    TPointeurFaible<TQuorlinListe> grille(FGrille.Get());
    r->OnCocher = [grille](TDrawControl* ABouton) {
      // The cast is unchecked: it relies on OnCocher passing the radio button it was set on.
      if (grille) grille->CocherGroupeRadio(static_cast<TDrawRadioButton*>(ABouton));
    };
    return r;
  }
  TDrawToggleSwitch* CreerInterrupteur(const String& ANom, const String& ATexteActif, const String& ATexteInactif,
                                       const String& AHint, TClic AOnClick, TypeDrawCtrlKind ARegion) override {
    TCellToggleSwitch* t = Creer<TCellToggleSwitch>(ANom, AHint, std::move(AOnClick), ARegion);
    if (!t) return nullptr;
    // The active text goes on the left and the inactive one on the right; swapping them would
    // reverse what the switch says.
    t->TexteGauche = ATexteActif;
    t->TexteDroite = ATexteInactif;
    return t;
  }
  TDrawImage* CreerImage(const String& ANom, const String& ANomRessource, const String& AHint,
                         TypeDrawCtrlKind ARegion) override {
    TCellImage* i = Creer<TCellImage>(ANom, AHint, nullptr, ARegion);
    if (!i) return nullptr;
    i->ChargerImage(ANomRessource);
    // Zero as second size means that no width is imposed, as in CreerImageGraphique when AWidth is
    // not positive.
    i->SetTaille(FGrille->TaillePictoInterieur(1), 0);
    return i;
  }
  TDrawImage* CreerImageGraphique(const String& ANom, const TBitmap* AImage, const String& AHint, int32_t AWidth,
                                  TypeDrawCtrlKind ARegion) override {
    TCellImage* i = Creer<TCellImage>(ANom, AHint, nullptr, ARegion);
    if (!i) return nullptr;
    // A null bitmap is accepted: the widget is still made and sized, only its Image is left alone.
    if (AImage) {
      i->Image = std::make_unique<TQLPngImage>();
      i->Image->AssignGraphique(*AImage);
    }
    i->SetTaille(FGrille->TaillePictoInterieur(1), AWidth > 0 ? AWidth : 0);
    return i;
  }
  TTransparentZoneClick* CreerZoneClic(const String& ANom, const String& AHint, TClic AOnClick,
                                       TypeDrawCtrlKind ARegion) override {
    return Creer<TCellZoneClick>(ANom, AHint, std::move(AOnClick), ARegion);
  }
  TDrawEdit* CreerZoneSaisie(const String& ANom, const String& AHint, TClic AOnChange,
                             TypeDrawCtrlKind ARegion) override {
    TDrawEdit* e = Creer<TDrawEdit>(ANom, AHint, std::move(AOnChange), ARegion);
    if (e) e->SetHeight(uint32_t(FGrille->TaillePictoInterieur(0)));
    return e;
  }

  // The two pointers the grid keeps to single widgets are cleared first, because the widgets they
  // may point to are freed in the loop.
  void SupprimerTousLesControles() override {
    if (!FGrille) return;
    FGrille->ControleSurvole = nullptr;
    FGrille->BoutonDebugHtml = nullptr;
    for (int32_t i = 0; i < 3; ++i) {
      // Retirer must really shorten the list, otherwise this loop would not end. Taking the last
      // element means that nothing has to shift.
      TListeDrawControls& l = FGrille->ControlesDessines(i);
      while (l.Count() > 0) Retirer(l[l.Count() - 1]);
    }
  }
  // Returns the position the widget had in its own list, without telling which list: the third
  // widget of the second list gives 2. Gives -1 for null, for a widget found in none of the lists,
  // or when the grid is gone.
  int32_t SupprimerControle(TDrawControl* AControle) override {
    if (!FGrille || !AControle) return -1;
    for (int32_t i = 0; i < 3; ++i) {
      TListeDrawControls& l = FGrille->ControlesDessines(i);
      for (size_t k = 0; k < l.Count(); ++k)
        if (l[k] == AControle) {
          // The search stops right after the removal: the widget is freed and the list being
          // walked has changed.
          Retirer(AControle);
          return int32_t(k);
        }
    }
    return -1;
  }
  // Descendants of AClasse go too, since the test is InheritsFrom and not equality.
  void SupprimerControlesDeClasse(const TClasse& AClasse) override {
    if (!FGrille) return;
    for (int32_t i = 0; i < 3; ++i) {
      TListeDrawControls& l = FGrille->ControlesDessines(i);
      // Walked from the end, so a removal shifts only elements already tested. With three widgets
      // k takes 2, 1, 0; the test before the decrement keeps the unsigned index from wrapping
      // below zero.
      for (size_t k = l.Count(); k-- > 0;)
        if (l[k]->ClasseDe().InheritsFrom(AClasse)) Retirer(l[k]);
    }
  }

private:
  // clNone means that the glyph imposes no colour of its own.
  static TypeInfoChar Basique(TypeCodeChar ACode) {
    return TypeInfoChar::CreateBasic(ACode, clNone, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal);
  }
  // Builds a widget of class T for a region and registers it with the grid. The returned pointer
  // is a loan: the list that receives the widget frees it, so callers must not delete it nor keep
  // it past SupprimerControle.
  template <class T> T* Creer(const String& ANom, const String& AHint, TClic AOnClick, TypeDrawCtrlKind ARegion) {
    if (!FGrille) return nullptr;
    TCanvas* canvas = nullptr;
    TCanvas* direct = nullptr;
    bool superpose = false;
    FGrille->CanvasControle(ARegion, canvas, direct, superpose);
    T* w = Nouveau<T>(FGrille.Get(), canvas, direct, false, KCurseurControle);
    w->Nom = ANom;
    w->SetHint(AHint);
    // OnClick is assigned only when a handler was given, so that it does not become a wrapper
    // around an empty function that would fail when called.
    if (AOnClick) w->OnClick = [clic = std::move(AOnClick)](TObjet* ASender) { clic(ASender); };
    // The region gives both the list the widget joins and whether it is recorded as an overlay;
    // from here on the grid owns it.
    FGrille->AjouterControle(w, TQuorlinListe::IndiceListeControles(ARegion), superpose);
    return w;
  }
  // The hover pointer and the overlay entry go before RetirerWidget, because after it AControle
  // points to freed memory. FGrille is not tested here: the callers have done so.
  void Retirer(TDrawControl* AControle) {
    if (FGrille->ControleSurvole == AControle) FGrille->ControleSurvole = nullptr;
    FGrille->ControlesSuperposes.erase(AControle);
    // Its list frees it.
    FGrille->RetirerWidget(AControle);
  }
  // Made when the first combo asks for it, then owned by the grid through the unique_ptr; later
  // combos get the same list. FGrille must be alive, which Creer has just checked for the caller.
  TAbstractAutoCloseListBox* ListePartagee() {
    if (!FGrille->LienListeDeroulante())
      FGrille->SetLienListeDeroulante(
          std::unique_ptr<TAbstractAutoCloseListBox>(TAutoCloseListBoxAbstractLinker::CreateControl(FGrille.Get())));
    return FGrille->LienListeDeroulante();
  }
  TPointeurFaible<TQuorlinListe> FGrille;
};

} // namespace

// Made on first use, then the same one is returned. The grid holds the manager strongly and the
// manager holds the grid weakly, so the two do not keep each other alive.
TRef<IDrawControlManager> TQuorlinListe::GestionControles() {
  if (!FGestionControles) FGestionControles = TRef<IDrawControlManager>(Nouveau<TGestionControlesGrille>(*this));
  return FGestionControles;
}

// The two canvases are the same for every kind of region: AGenre only decides the overlay flag,
// true for the two overlay kinds.
void TQuorlinListe::CanvasControle(TypeDrawCtrlKind AGenre, TCanvas*& ACanvas, TCanvas*& ACanvasDirect,
                                   bool& AOverlay) {
  ACanvas = BitmapHorsEcran()->Canvas();
  ACanvasDirect = GetCanvasControle();
  AOverlay = AGenre == TypeDrawCtrlKind::dckInnerCellsOverlay || AGenre == TypeDrawCtrlKind::dckFixedCellsOverlay;
}

// The answer depends on the grid alone, not on the widget asked about: a running request, a paint
// or an export blocks them all together.
bool TQuorlinListe::ControleActif(const TDrawControl*) const {
  return !RequeteEnCours && !PeintureEnCours && !CanvasExport;
}

// Registers the widget, then ties it to the grid by callbacks that hold the grid weakly and answer
// false, or do nothing, once it is gone.
void TQuorlinListe::AjouterControle(TDrawControl* AWidget, int32_t AListe, bool AOverlay) {
  if (!AWidget) return;
  EnregistrerWidget(AWidget, AListe);
  if (AOverlay) ControlesSuperposes.insert(AWidget);
  // Only widgets that also derive from TEtatControleGrille can ask whether they are active; for
  // the others the cast gives null and no callback is set.
  if (auto* etat = dynamic_cast<TEtatControleGrille*>(AWidget)) {
    TPointeurFaible<TQuorlinListe> grille(this);
    etat->OnEstActif = [grille](TDrawControl* W) { return grille && grille->ControleActif(W); };
  }
  TPointeurFaible<TQuorlinListe> grille(this);
  // Nothing drawn while an export fills the cells' descriptions.
  AWidget->OnCanDraw = [grille](TDrawControl*) { return grille && !grille->PeintureSuspendue && !grille->CanvasExport; };
  AWidget->OnSetFont = [grille](TDrawControl* W) {
    if (!grille || !W->Canvas) return;
    TQuorlinListe& g = *grille.Get();
    // The drawing font is set first, the title font may then replace it, and the result is copied
    // to the widget's canvas below.
    g.AppliquerPoliceDessin();
    // A widget that takes the title look, lying in the titles, has their
    // font and colour.
    const bool titre = W->Owner == &g && dynamic_cast<IAccepterLookTitre*>(W) &&
                       W->Position.Y < g.LimiteTitres(g.StructPaint.FDrawInfo);
    if (titre) g.AppliquerPoliceTitre();
    W->Canvas->Font()->Assign(*g.GetCanvasDessin()->Font());
    // Set after Assign, so that the copied font cannot bring back another colour.
    W->Canvas->Font()->SetColor(titre ? g.CouleurTexteTitre() : GetCouleurTexte(true));
  };
}

// Sizes and places the widget in a cell and returns the rectangle it takes. With Marge4 at 8,
// AAvecMarge set, a cell from 0 to 100 and a preferred width of 60, the width is min(84, 60) = 60,
// and x is 8 on the left, 20 in the centre or 32 on the right.
TRect TQuorlinListe::PlacerControle(TDrawControl* AWidget, const TRect& ARect, TAlignment AHorizontal,
                                    bool AAvecMarge, TVerticalAlignment AVertical, bool ASansMarge) {
  const int32_t marge4 = Marge4();
  // ASansMarge wins over AAvecMarge, which wins over the widget's own half margin.
  const int32_t e = ASansMarge ? 0 : AAvecMarge ? marge4 : AWidget->GetAvecMarge() ? marge4 / 2 : 0;
  int32_t f = ARect.Width() - 2 * e;
  // A cell narrower than its two margins gives the widget its whole width instead; an inverted
  // rectangle gives 0, which keeps the unsigned cast below from wrapping.
  if (f < 0) f = std::max(0, ARect.Width());
  const int32_t minimum = TaillePictoInterieur(3);
  if (int32_t(AWidget->Width) < minimum) AWidget->SetWidth(uint32_t(minimum));
  if (int32_t(AWidget->Height) < minimum) AWidget->SetHeight(uint32_t(minimum));
  // The cell has the last word over the minimum set above: in a cell narrower than that minimum,
  // the widget ends up narrower too.
  f = std::min(f, AWidget->LargeurPreferee());
  AWidget->SetWidth(uint32_t(f));
  const int32_t x = AHorizontal == taRightJustify ? ARect.Right - f - e
                    : AHorizontal == taCenter      ? ARect.Left + (ARect.Width() - f) / 2
                                                   : ARect.Left + e;
  // The vertical margin follows the widget's own setting only; AAvecMarge and ASansMarge act on
  // the horizontal one.
  const int32_t m = AWidget->GetAvecMarge() ? marge4 / 2 : 0;
  // The height is capped by the grid's inner pictogram size, not by the cell's height.
  const int32_t hauteur = std::min(int32_t(AWidget->GetHeight()), TaillePictoInterieur(0));
  AWidget->SetHeight(uint32_t(hauteur));
  // For a cell from 20 to 50, a height of 16 and a margin of 4, y is 24 at the top, 27 in the
  // centre and 30 at the bottom. Centring ignores the margin.
  const int32_t y = AVertical == taAlignBottom      ? ARect.Bottom - hauteur - m
                    : AVertical == taVerticalCenter ? ARect.Top + (ARect.Height() - hauteur) / 2
                                                    : ARect.Top + m;
  AWidget->SetVisible(true);
  AWidget->SetPosition({x, y});
  return Rect(x, y, x + f, y + hauteur);
}

// Lists are searched in index order and the first match wins, so of two widgets with the same name
// and a fitting class, the later one is not reached. Returns null when nothing matches.
TDrawControl* TQuorlinListe::ChercherControle(const String& ANom, const TClasse& AClasse) const {
  for (int32_t i = 0; i < 3; ++i)
    for (TDrawControl* w : ControlesDessines(i))
      if (w->ClasseDe().InheritsFrom(AClasse) && w->Nom == ANom) return w;
  return nullptr;
}

TDrawButton* TQuorlinListe::ChercherBouton(const String& ANom) const {
  // The unchecked cast holds because the search only returns widgets whose class descends from
  // TDrawButton; null passes through.
  return static_cast<TDrawButton*>(ChercherControle(ANom, TDrawButton::Classe()));
}

// Unticks the other buttons with the same Groupe, wherever they lie: groups are told apart by that
// number alone. A button that has just been unticked leaves the others as they are.
void TQuorlinListe::CocherGroupeRadio(TDrawRadioButton* ABouton) {
  if (!ABouton) return;
  if (ABouton->Checked)
    for (int32_t i = 0; i < 3; ++i)
      for (TDrawControl* w : ControlesDessines(i)) {
        auto* r = dynamic_cast<TDrawRadioButton*>(w);
        // TDrawCBRB's own setter: the coordinator is not asked again.
        if (r && r != ABouton && r->Groupe == ABouton->Groupe && r->Checked) r->TDrawCBRB::SetChecked(false);
      }
  // The whole grid is repainted, since the buttons changed may lie in other cells than the one
  // clicked.
  Invalidate();
}

} // namespace Quorlin
