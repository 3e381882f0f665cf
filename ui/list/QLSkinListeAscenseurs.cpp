// The bars of the outer list: their children laid out, their scroll bars'
// ranges from the grid's extents, and a scroll bar's action turned into
// the grid's first shown column or row, item by item, rows hidden by the
// search taking no room.
#include "ui/list/QLSkinListeAscenseurs.h"

#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <algorithm>

namespace Quorlin {

// ---------------------------------------------------------------------------
// The common base

TQLAscenseurListe::TQLAscenseurListe(TComponent* AOwner, TQLCustomSkinListe& AListe, TScrollBarKind AKind)
    : THerite(AOwner), FListe(&AListe), FGrille(AListe.Liste()) {
  // The bar is created with this panel as owner, and the destructor frees only the extra buttons,
  // not the scroll bar.
  FScrollBar = Nouveau<TQLScrollBar>(this);
  FScrollBar->SetParent(this);
  FScrollBar->SetKind(AKind);
  // Nothing scrolls under a cell being edited.
  FScrollBar->OnBeforeChange = [this](TObjet*, bool& AAccepte) { AAccepte = !FGrille->EditionEnCours; };
  // The handler gets the position by reference: TraiterDefilement replaces the raw thumb value
  // with the one that matches the item it put first.
  FScrollBar->OnScroll = [this](TObjet*, TScrollCode ACode, int32_t& APosition) { TraiterDefilement(ACode, APosition); };
  FScrollBar->OnBeginScroll = [this](TObjet*) {
    if (FListe->OnBeginScroll) FListe->OnBeginScroll(this);
  };
  // While scrolling, APosition is worked out from the step asked for. At the end the thumb is set
  // again from the grid's real first item, before the list's own handler runs and may read it.
  FScrollBar->OnEndScroll = [this](TObjet*) {
    SynchroniserPosition();
    if (FListe->OnEndScroll) FListe->OnEndScroll(this);
  };
  SetColor(GetCouleurFondNeutre());
}

TQLAscenseurListe::~TQLAscenseurListe() {
  // The bar owns the buttons handed to AjouterBoutonSupplementaire, so a caller must not free them
  // after adding them.
  for (TQLSkinListeBoutonImage* b : FBoutonsSupplementaires) b->Free();
  FBoutonsSupplementaires.clear();
}

// A null button is ignored. Only the parent and the rank are set here: the button gets its bounds
// at the next Disposer, which walks the vector in order. With two buttons present, APosition 0 to
// 2 inserts, while -1 or 3 appends.
void TQLAscenseurListe::AjouterBoutonSupplementaire(TQLSkinListeBoutonImage* ABouton, int32_t APosition) {
  if (!ABouton) return;
  ABouton->SetParent(this);
  if (APosition >= 0 && size_t(APosition) <= FBoutonsSupplementaires.size())
    FBoutonsSupplementaires.insert(FBoutonsSupplementaires.begin() + APosition, ABouton);
  else
    FBoutonsSupplementaires.push_back(ABouton);
}

void TQLAscenseurListe::CreateWnd() {
  THerite::CreateWnd();
  // The layout comes after the inherited call because the horizontal bar's Disposer returns at
  // once while there is no window handle; a layout asked for earlier has placed nothing there.
  Disposer();
}

void TQLAscenseurListe::Paint() {
  THerite::Paint();
  TCanvas& c = *Canvas();
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(GetCouleurBordure());
  // The whole panel is filled with the border colour. The children are laid out one pixel from the
  // edges and from each other, so what shows between them looks like thin lines.
  c.FillRect(ClientRect());
}

void TQLAscenseurListe::DoPostResize() {
  THerite::DoPostResize();
  Disposer();
}

void TQLAscenseurListe::MettreAJourDefilement(const TListOrvikDrawInfo& AInfo) { FGrille->LimiterTopLeft(AInfo); }

// When everything fits, the bar is only disabled and its range, page and position are left as they
// were. With ATotal 500 and APage 200 it is enabled with the range 0 to 500 and a page of 200.
void TQLAscenseurListe::DefinirPlage(int32_t ATotal, int32_t APage) {
  const bool actif = ATotal > APage;
  FScrollBar->SetEnabled(actif);
  if (actif) FScrollBar->SetParametres(0, ATotal, FScrollBar->Position(), APage);
}

// Positions are counted in pixels from the first scrolled item, so APosition 0 means APremier is
// on top. Each branch first sets APosition and then moves the grid through AfficherPremier. An
// item of size 0 counts for nothing, not even its line, which is how hidden rows take no room.
void TQLAscenseurListe::Defiler(TScrollCode ACode, int32_t& APosition, int32_t ANombre, int32_t APremier,
                                int32_t AHaut, int32_t ALigne, int32_t ALimite) {
  auto pas = [&](int32_t i) {
    const int32_t s = TailleElement(i);
    return s > 0 ? s + ALigne : 0;
  };
  // Sums are made on 64 bits because many tall rows can pass the 32-bit range; they are clamped,
  // not wrapped, before they become positions.
  auto borne = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  const int32_t fixe = borne(SommePas(0, APremier, ALigne));
  const int32_t decalage = borne(SommePas(APremier, AHaut, ALigne));
  // What is left for scrolled items once the fixed ones are taken off; decalage is the length
  // already scrolled out before AHaut.
  const int32_t place = ALimite - fixe;

  auto haut = [&] {
    APosition = 0;
    AfficherPremier(APremier);
  };
  // The last items flush with the far edge; nothing moves when all fit.
  auto fin = [&] {
    // The total leaves out the line after the last item, whereas steps include it, hence the added
    // ALigne.
    APosition = FScrollBar->Max() - FScrollBar->PageSize() + ALigne;
    int32_t reste = place;
    for (int32_t i = ANombre - 1; i >= APremier; --i) {
      // Walks back from the last item until one no longer fits; the item after it becomes the
      // first shown. With a place of 100 and steps of 30, reste goes 70, 40, 10, -20, so the last
      // three items are shown.
      reste -= pas(i);
      if (reste < 0) {
        AfficherPremier(i + 1);
        return;
      }
    }
  };

  switch (ACode) {
    case scLineUp: {
      if (AHaut <= APremier) return haut();
      // Hidden items are skipped so that one click always moves by something visible. With
      // decalage 90 and a previous item of 29 plus a line of 1, the position becomes 60.
      for (int32_t i = AHaut - 1; i >= APremier; --i) {
        const int32_t s = TailleElement(i);
        if (s > 0) {
          APosition = decalage - s - ALigne;
          AfficherPremier(i);
          return;
        }
      }
      return haut();
    }
    case scLineDown: {
      if (AHaut >= ANombre) return;
      // AHaut itself may be hidden; t is the first item really seen at the top, and it is the one
      // the click scrolls out.
      int32_t t = AHaut;
      while (t < ANombre && TailleElement(t) <= 0) ++t;
      int32_t somme = fixe;
      for (int32_t i = t; i < ANombre; ++i) {
        somme += pas(i);
        // The grid moves by one item only if something still lies past the visible limit. If the
        // loop ends without passing it, the rest already fits and the list is set to its end.
        if (somme > ALimite) {
          APosition = decalage + TailleElement(t) + ALigne;
          AfficherPremier(t + 1);
          return;
        }
      }
      return fin();
    }
    case scPageUp: {
      // When no more than one page lies above, the page up goes straight to the top instead of
      // measuring items.
      if (decalage <= place) return haut();
      int32_t somme = 0;
      for (int32_t i = AHaut - 1; i >= APremier; --i) {
        somme += pas(i);
        if (somme > place) {
          // Item i is the one that did not fit, so its step is taken back out of the sum. With
          // place 100, steps of 30 and decalage 300, the sum stops at 120 and the position becomes
          // 300 - 90 = 210, three items higher.
          APosition = decalage - (somme - TailleElement(i) - ALigne);
          if (APosition <= 0) return haut();
          AfficherPremier(i + 1);
          return;
        }
      }
      return haut();
    }
    case scPageDown: {
      int32_t somme = 0;
      for (int32_t i = AHaut; i < ANombre; ++i) {
        somme += pas(i);
        if (somme > place) {
          if (decalage + somme >= TailleTotale() - ALimite) return fin();
          APosition = decalage + somme;
          // The first item that does not fit whole goes to the top. If that is APremier itself,
          // taller than the room, the max still moves on by one item.
          AfficherPremier(std::max(APremier + 1, i));
          return;
        }
      }
      return fin();
    }
    case scPosition:
    case scTrack: {
      // The raw thumb value is kept aside, because the branches below overwrite APosition with the
      // position they settle on.
      const int32_t pouce = APosition;
      // The first item whose steps from APremier pass the thumb: the sums
      // grow with the index, so it is found by halving.
      int32_t gauche = APremier, droite = ANombre;
      while (gauche < droite) {
        const int32_t milieu = gauche + (droite - gauche) / 2;
        // Items before gauche end at or before the thumb, and droite is either ANombre or an item
        // that passes it. With steps of 30 and the thumb at 65, the sums 30, 60, 90 give the third
        // item. A hidden item adds nothing to the sum, so it is never the first to pass the thumb.
        if (SommePas(APremier, milieu + 1, ALigne) > pouce)
          droite = milieu;
        else
          gauche = milieu + 1;
      }
      const int32_t i = gauche;
      // A thumb beyond all items does nothing.
      if (i >= ANombre) return;
      if (pouce >= FScrollBar->Max() - FScrollBar->PageSize() + 1) return fin();
      if (i == APremier) return haut();
      int32_t besoin = 0;
      // Item i can only go on top if the items from it onward overfill the room; otherwise empty
      // space would show after the last one, so the list goes to its end instead. The loop stops
      // as soon as the answer is known.
      for (int32_t j = i; j < ANombre && besoin <= place; ++j) besoin += pas(j);
      if (besoin > place) {
        // The thumb snaps to the start of the item: 65 with steps of 30 becomes 60.
        APosition = borne(SommePas(APremier, i, ALigne));
        AfficherPremier(i);
        return;
      }
      return fin();
    }
    case scTop: return haut();
    case scBottom: return fin();
    default: return;
  }
}

// Walks the items one by one, so its cost grows with the range. The vertical bar overrides it,
// since the thumb search in Defiler calls it once per halving.
int64_t TQLAscenseurListe::SommePas(int32_t ADebut, int32_t AFin, int32_t ALigne) {
  int64_t somme = 0;
  for (int32_t i = ADebut; i < AFin; ++i) {
    const int32_t s = TailleElement(i);
    if (s > 0) somme += s + ALigne;
  }
  return somme;
}

// ---------------------------------------------------------------------------
// The horizontal bar

TQLAscenseurHListe::TQLAscenseurHListe(TComponent* AOwner, TQLCustomSkinListe& AListe)
    : TQLAscenseurListe(AOwner, AListe, sbHorizontal) {
  SetName(u"AscenseurH");
  SetCaption(u"");
  FScrollBar->SetName(u"ScrollH");
  auto creerLabel = [this](const String& ANom) {
    auto* l = Nouveau<TQLLabel>(this);
    l->SetName(ANom);
    l->SetCaption(u"");
    l->SetParent(this);
    l->SetAutoSize(false);
    l->SetAlignment(taCenter);
    l->SetLayout(tlCenter);
    l->SetWidth(Height());
    l->SetTransparent(false);
    return l;
  };
  FLabelExtraction = creerLabel(u"Extraction");
  FLabelSelection = creerLabel(u"Selection");
  FZoomPlus = CreerBoutonZoom(u"ZoomPlus", C_icon_zoom_in, +1);
  FZoomMoins = CreerBoutonZoom(u"ZoomMoins", C_icon_zoom_out, -1);
  FLabelExtraction->SetColor(GetCouleurFond());
  FLabelExtraction->Font()->SetColor(clBlack);
  FLabelSelection->SetColor(clGray);
  FLabelSelection->Font()->SetColor(clWhite);
  // Disposer and Paint use the labels and zoom buttons without a null test, so these are all
  // created before the height is set.
  SetHeight(AListe.HauteurBarreHorizontale);
}

TQLAscenseurHListe::~TQLAscenseurHListe() = default;

TQLFlatBoutonImage* TQLAscenseurHListe::CreerBoutonZoom(const String& ANom, TypeCodeChar AGlyphe, int32_t ADelta) {
  auto* b = Nouveau<TQLFlatBoutonImage>(this);
  b->SetName(ANom);
  b->SetImageQuorFont(AGlyphe, clNone);
  b->SetAutosize(false);
  b->SetDrawButtonFace(false);
  b->SetTabStop(false);
  b->TControl::SetHint(MarquerTexteHtml(Res(QLSkinListeAscenseurs_RS_HintZoom), 0));
  b->TControl::SetShowHint(true);
  b->SetParent(this);
  // The step is captured by value, so both zoom buttons share this code and differ only by +1 or
  // -1.
  b->OnClick = [this, ADelta](TObjet*) { FGrille->ChangerZoom(ADelta); };
  return b;
}

void TQLAscenseurHListe::Disposer() {
  if (!HandleAllocated()) return;
  const int32_t h = Height();
  int32_t x = 1;
  for (TQLLabel* l : {FLabelSelection, FLabelExtraction}) {
    if (!l->Visible()) continue;
    // A counter is as wide as its text plus 10 pixels, but never narrower than it is high, so a
    // single digit still gets a square box.
    const int32_t largeur = std::max(GetTailleTexteAuDPI(l->Font(), l->Caption(), CurrentPPI()).cx + 10, l->Height());
    l->SetBounds(x, 1, largeur, h - 2);
    x += largeur;
  }
  // What must stay right of the labels: the extra buttons and the scroll
  // bar's arrows and thumb.
  int32_t s = 0;
  for (TQLSkinListeBoutonImage* b : FBoutonsSupplementaires) s += b->Width() + 1;
  // The scroll bar's reserve is counted in bar heights: four when it has a thumb to show, three
  // when disabled. With h = 20 and two extra buttons 18 wide, s is 38 + 80 = 118.
  if (FScrollBar->Visible()) s += h * (FScrollBar->Enabled() ? 4 : 3);
  // If the counters are too wide, what follows is pulled back over their end rather than pushed
  // out of the bar. With a width of 200 and x at 101, only 99 pixels remain for 118, so x becomes
  // 82.
  if (Width() - x < s) x = Width() - s;
  for (TQLSkinListeBoutonImage* b : FBoutonsSupplementaires) {
    b->SetBounds(x, 1, h - 2, h - 2);
    x += b->Width() + 1;
  }
  // Paint starts its gap here, so this must be stored before x moves on to the scroll part.
  FFinLibelles = x;
  int32_t largeur;
  if (FScrollBar->Visible()) {
    x = std::max(x, DebutScrollBar);
    // One pixel is kept free at the right when the vertical bar stands directly after the columns.
    largeur = Width() - x - (BarreVerticaleCollee ? 1 : 0);
  } else {
    largeur = Width() - x;
  }
  // The zoom buttons give way before the scroll bar does.
  const int32_t cote = h - 2;
  const int32_t zoom = 1 + cote + 2 + cote;
  // With h = 20, cote is 18 and zoom is 39, so both buttons are shown only if largeur is at least
  // s + 39. They are shown or hidden together, and the scroll bar then starts after them.
  if (FGrille->ZoomPossible() && zoom <= largeur - s) {
    FZoomMoins->SetBounds(x + 1, 1, cote, cote);
    FZoomPlus->SetBounds(x + 1 + cote + 2, 1, cote, cote);
    FZoomMoins->SetVisible(true);
    FZoomPlus->SetVisible(true);
    x += zoom;
    largeur -= zoom;
  } else {
    FZoomMoins->SetVisible(false);
    FZoomPlus->SetVisible(false);
  }
  if (FScrollBar->Visible()) FScrollBar->SetBounds(x, 1, largeur, h - 2);
}

void TQLAscenseurHListe::Paint() {
  TQLAscenseurListe::Paint();
  // The gap between the counters and what follows them.
  int32_t suite = FScrollBar->Visible() ? FScrollBar->Left() : Width();
  if (FZoomMoins->Visible()) suite = std::min(suite, FZoomMoins->Left());
  // The base Paint has filled everything with the border colour. The gap is repainted in the
  // background colour from 1 to Height() - 1, which leaves a border line above and below it.
  if (suite > FFinLibelles) {
    TCanvas& c = *Canvas();
    c.Brush()->SetColor(GetCouleurFond());
    c.FillRect(Rect(FFinLibelles, 1, suite, Height() - 1));
  }
}

int32_t TQLAscenseurHListe::TailleElement(int32_t AIndice) {
  if (AIndice < 0 || AIndice >= FGrille->ColCount()) return 0;
  return FGrille->GetColWidth(AIndice);
}

int32_t TQLAscenseurHListe::TailleTotale() { return CalculerTailleTotale(FGrille->DrawInfo().EffectiveHorzLineWidth); }

void TQLAscenseurHListe::AfficherPremier(int32_t AIndice) {
  // Defiler can pass an index equal to the column count, when it asks for the item after the last;
  // this test drops it, along with the fixed columns.
  if (AIndice >= FGrille->FixedCols() && AIndice < FGrille->ColCount()) FGrille->SetLeftCol(AIndice);
}

void TQLAscenseurHListe::TraiterDefilement(TScrollCode ACode, int32_t& APosition) {
  const TListOrvikDrawInfo& info = FGrille->DrawInfo();
  // info refers to the grid's own kept measures, but Defiler receives plain copies, so moving the
  // grid cannot change them halfway through.
  Defiler(ACode, APosition, FGrille->ColCount(), FGrille->FixedCols(), FGrille->LeftCol(), info.EffectiveHorzLineWidth,
          info.ListBoundaryX);
}

int32_t TQLAscenseurHListe::CalculerTailleTotale(int32_t ALigne) {
  const int32_t n = FGrille->ColCount();
  if (FGrille->FixedCols() >= n) return 0;
  int32_t total = 0;
  // The line after the last column is left out: widths 50, 60 and 70 with a line of 1 make 182.
  for (int32_t c = FGrille->FixedCols(); c < n; ++c) total += FGrille->GetColWidth(c) + (c < n - 1 ? ALigne : 0);
  return total;
}

int32_t TQLAscenseurHListe::CalculerTaillePage(const TListOrvikDrawInfo& AInfo) {
  TQLAscenseurVListe* v = FListe->AscenseurV();
  // The page is measured from the outer list's width, then everything that does not scroll is
  // taken off. With a width of 600, a visible vertical bar of 20 and a fixed boundary at 100, 600
  // - 21 - 100 leaves 479.
  int32_t page = FListe->Width() - (v && v->Visible() ? v->Width() + 1 : 2);
  if (FListe->NombreColonnesFixesDroite() > 0) page -= AInfo.FSumFixedRight;
  if (FListe->ModeTableur) page -= FGrille->Left();
  return std::max(0, page - AInfo.FixedBoundaryX);
}

void TQLAscenseurHListe::MettreAJourDefilement(const TListOrvikDrawInfo& AInfo) {
  // The inherited call first brings the grid back within its limits; the range is computed after
  // that.
  TQLAscenseurListe::MettreAJourDefilement(AInfo);
  const int32_t total = std::max(1, CalculerTailleTotale(AInfo.EffectiveHorzLineWidth));
  // The page is cut down to the total, so content that fits gives two equal values and
  // DefinirPlage disables the bar: a total of 300 on a page of 479 becomes 300 and 300. The lower
  // limit of 1 keeps both values above zero.
  DefinirPlage(total, std::max(1, std::min(total, CalculerTaillePage(AInfo))));
}

// The reverse of TraiterDefilement: the thumb is placed from the grid's first shown column.
// Nothing is done with fewer than two columns or when all of them are fixed.
void TQLAscenseurHListe::SynchroniserPosition() {
  const int32_t n = FGrille->ColCount();
  if (n <= 1 || FGrille->FixedCols() >= n) return;
  const int32_t ligne = FGrille->DrawInfo().EffectiveHorzLineWidth;
  int32_t position = 0;
  for (int32_t c = FGrille->FixedCols(); c < FGrille->LeftCol(); ++c) position += FGrille->GetColWidth(c) + ligne;
  FScrollBar->SetPositionSansEvenement(std::clamp(position, FScrollBar->Min(), FScrollBar->Max()));
}

void TQLAscenseurHListe::MettreAJourVisibilite() {
  // Under the list's lock nothing is computed; the list only notes that its bars are due for an
  // update.
  if (FListe->VerrouMiseAJour()) {
    FListe->DiffererMiseAJour(TQLCustomSkinListe::ddBarres);
    return;
  }
  const bool zoom = FGrille->ZoomPossible();
  // This only says that zooming is possible; the Disposer below hides both buttons again if there
  // is no room for them.
  FZoomPlus->SetVisible(zoom);
  FZoomMoins->SetVisible(zoom);
  // The zoom buttons do not count: alone, they do not keep the bar shown.
  const bool visible = FScrollBar->Visible() || FLabelExtraction->Visible() || FLabelSelection->Visible();
  Disposer();
  // The list is rearranged only when the bar really appears or disappears; other changes stay
  // inside the bar.
  if (visible != Visible()) {
    SetVisible(visible);
    FListe->ArrangerControles();
  }
}

// ---------------------------------------------------------------------------
// The vertical bar

TQLAscenseurVListe::TQLAscenseurVListe(TComponent* AOwner, TQLCustomSkinListe& AListe)
    : TQLAscenseurListe(AOwner, AListe, sbVertical) {
  SetName(u"AscenseurV");
  SetCaption(u"");
  SetWidth(AListe.LargeurBarreVerticale);
  FScrollBar->SetName(u"ScrollV");
}

TQLAscenseurVListe::~TQLAscenseurVListe() = default;

// The button is owned by the outer list object but shown in this bar. It comes out hidden, so the
// caller must show it and have the bar laid out. A non-empty AChaineGlyphe replaces AGlyphe, which
// lets a glyph be followed by digits.
TQLSkinListeBoutonImage* TQLAscenseurVListe::CreerBouton(const String& ANom, TypeCodeChar AGlyphe,
                                                         TypeCodeChar AGlypheBas, bool ARendreFocus,
                                                         const String& AChaineGlyphe) {
  TQLSkinListeBoutonImage* b = TQLSkinListeBoutonImage::CreateBouton(FListe->Externe(), ARendreFocus);
  const TypeInfoChar haut =
      AChaineGlyphe.empty()
          ? TypeInfoChar::CreateBasic(AGlyphe, clNone, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal)
          : TypeInfoChar::CreateBaseString(AChaineGlyphe, clNone, TypeQuorFontState::efsNormal);
  b->SetGlyphes(haut,
                TypeInfoChar::CreateBasic(AGlypheBas, clNone, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal));
  b->SetName(u"_" + ANom);
  b->SetParent(this);
  b->TControl::SetShowHint(true);
  b->SetTabStop(false);
  b->SetVisible(false);
  b->SetDrawButtonFace(false);
  return b;
}

TQLSkinListeBoutonImage* TQLAscenseurVListe::GetBoutonInterne(TypeBoutonInterne AGenre) {
  // A reference to the slot, so that the assignment below fills it. Later calls return the same
  // button and do not set its handlers again.
  TQLSkinListeBoutonImage*& b = FBoutons[size_t(AGenre)];
  if (b) return b;
  // Glyph, and the glyph shown down for the latching ones.
  struct TGlyphes {
    TypeCodeChar Haut, Bas;
  };
  // Indexed by the enumeration's value: the entries must stay in the order of TypeBoutonInterne,
  // and a value added there needs its entry at the same rank here.
  static constexpr TGlyphes glyphes[] = {
      {C_icon_search, 0},        {C_icon_wrench, 0},           {C_icon_pencil, 0},
      {C_icon_plus, 0},          {C_icon_trash, 0},            {C_icon_fleche_num, C_icon_fleche_num_bas},
      {C_icon_bug, 0},           {C_icon_percent, 0},          {C_icon_cumul_liste, C_icon_list},
      {C_icon_copier_liste, 0},  {C_icon_coller_liste, 0},     {C_icon_chevron_up, 0},
      {C_icon_chevron_down, 0}};
  const TGlyphes g = glyphes[size_t(AGenre)];
  b = CreerBouton(NomValeur(AGenre), g.Haut, g.Bas, AGenre != TypeBoutonInterne::bRecherche, String());
  TQLCustomSkinListe* l = FListe;
  // The list's event is looked up at each click, not now, so a handler set or changed after the
  // button was made is still used. It receives the list as sender, not the button.
  auto evenement = [l](TNotifyEvent TQLCustomSkinListe::*AEvenement) {
    return [l, AEvenement](TObjet*) {
      if (l->*AEvenement) (l->*AEvenement)(l);
    };
  };
  switch (AGenre) {
    case TypeBoutonInterne::bRecherche:
      b->SetHint(Res(QLSkinListeAscenseurs_RS_HintRechercher));
      b->SetOnClick([l](TObjet*) { l->OuvrirRecherche(); });
      break;
    case TypeBoutonInterne::bCle:
      b->SetHint(Res(QLSkinListeAscenseurs_RS_HintBoutonClef));
      // Without a handler: the column chooser.
      b->SetOnClick([l](TObjet*) {
        if (l->OnBoutonCleClick)
          l->OnBoutonCleClick(l);
        else
          l->ChoisirColonnesParDefaut();
      });
      break;
    case TypeBoutonInterne::bCrayon: b->SetOnClick(evenement(&TQLCustomSkinListe::OnBoutonCrayonClick)); break;
    case TypeBoutonInterne::bPlus: b->SetOnClick(evenement(&TQLCustomSkinListe::OnBoutonPlusClick)); break;
    case TypeBoutonInterne::bPoubelle:
      b->SetOnClick([l](TObjet*) {
        // Without a handler, the grid deletes its selection itself.
        if (l->OnBoutonPoubelleClick)
          l->OnBoutonPoubelleClick(l);
        else
          l->Liste()->SupprimerSelection();
      });
      break;
    case TypeBoutonInterne::bDeploiement:
      b->SetQuorFontRatio(TypeQuorFontRatio::rMoyen);
      b->SetHint(Res(QLSkinListeAscenseurs_RS_HintBoutonDeploiement));
      b->SetOnClick([l, b](TObjet*) {
        // Down() is read at the click, when the latch has already changed: pressed and released
        // give the two opposite calls. The list's handler runs after the grid has been updated.
        l->Liste()->ToutDeployer(b->Down());
        if (l->OnBoutonDeploiementClick) l->OnBoutonDeploiementClick(l);
      });
      break;
    case TypeBoutonInterne::bVisuTableAff:
      // Replaces the glyph given at creation with a coloured one and passes the existing down
      // glyph back unchanged.
      b->SetGlyphes(TypeInfoChar::CreateBasic(C_icon_bug, TColor(255), TypeQuorFontState::efsNormal,
                                              TypeQuorFontRatio::rNormal),
                    b->GlypheBas());
      b->SetHint(Res(QLSkinListeAscenseurs_RS_HintVisuTableAff));
      b->SetOnClick([l](TObjet*) { l->BasculerFenetreVisualisation(); });
      break;
    case TypeBoutonInterne::bStat: b->SetOnClick(evenement(&TQLCustomSkinListe::OnBoutonStatClick)); break;
    case TypeBoutonInterne::bCumulEnListe:
      b->SetHintHaut(Res(QLSkinListeAscenseurs_RS_HintBoutonFamillesUp));
      b->SetHintBas(Res(QLSkinListeAscenseurs_RS_HintBoutonFamillesDown));
      b->SetOnClick(evenement(&TQLCustomSkinListe::OnBoutonFamillesClick));
      break;
    // The slot is already filled at this point, so a request for the export button made from
    // within this call gets this button and does not create a second one.
    case TypeBoutonInterne::bExport: l->ReconstruireMenuExport(); break;
    case TypeBoutonInterne::bImport:
      b->SetHint(Res(QLSkinListeAscenseurs_RS_HintCollerListe));
      b->SetOnClick(evenement(&TQLCustomSkinListe::OnBoutonImportClick));
      break;
    case TypeBoutonInterne::bFlecheHaut:
    case TypeBoutonInterne::bFlecheBas: {
      const bool haut = AGenre == TypeBoutonInterne::bFlecheHaut;
      // The tag carries the direction, -1 for up and +1 for down, and the click handler passes it
      // on.
      b->SetTag(haut ? -1 : +1);
      b->SetHint(Res(haut ? QLSkinListeAscenseurs_RS_HintFlecheHaut : QLSkinListeAscenseurs_RS_HintFlecheBas));
      b->SetOnClick([l, b](TObjet*) { l->DoBoutonFlecheClick(b->Tag()); });
      break;
    }
  }
  switch (AGenre) {
    case TypeBoutonInterne::bDeploiement:
    case TypeBoutonInterne::bStat:
    case TypeBoutonInterne::bCumulEnListe:
      // Each alone in its group: a click latches it, the next releases it.
      b->SetAllowAllUp(true);
      // The enumeration's value serves as group number; since the three values differ, pressing
      // one of these buttons does not release another.
      b->SetGroupIndex(int32_t(AGenre));
      break;
    default: break;
  }
  return b;
}

bool TQLAscenseurVListe::BoutonExiste(TypeBoutonInterne AGenre) const { return FBoutons[size_t(AGenre)] != nullptr; }

TQLSkinListeBoutonImage* TQLAscenseurVListe::BoutonNiveau(int32_t AEmplacement) const {
  // Null stands for both a slot out of range and a slot with no button, so callers have one case
  // to test.
  if (AEmplacement < 0 || AEmplacement >= NombreEmplacementsNiveaux) return nullptr;
  return FBoutonsNiveaux[size_t(AEmplacement)];
}

void TQLAscenseurVListe::LibererBoutonsNiveaux() {
  for (TQLSkinListeBoutonImage*& b : FBoutonsNiveaux) {
    if (!b) continue;
    // A search open meanwhile has nothing left to give back to it.
    if (FEtatsSauves)
      std::erase_if(*FEtatsSauves, [b](const TBackupBouton& ASauve) { return ASauve.Bouton == b; });
    b->Free();
    b = nullptr;
  }
}

void TQLAscenseurVListe::ReconstruireBoutonsNiveaux() {
  LibererBoutonsNiveaux();
  // At most nine levels get a button, because slot 9 is kept for the one without totals.
  const int32_t n = std::clamp(FListe->NombreNiveaux(), 0, NombreEmplacementsNiveaux - 1);
  // The highest level in the first slot: the layout walks the slots from
  // the last, so that the levels read 1, 2, ... from the top.
  for (int32_t k = 0; k < n; ++k) {
    // With three levels, slots 0, 1, 2 hold levels 3, 2, 1. Disposer walks down from slot 9, so
    // the button without totals comes first, then 1, 2, 3.
    const int32_t niveau = n - k;
    const String chiffres = IntToStr(niveau);
    TQLSkinListeBoutonImage* b =
        CreerBouton(IntToStr(niveau) + u"Cumul", 0, 0, true, String(1, char16_t(C_icon_fleche_num)) + chiffres);
    // The tag is the slot, not the level.
    b->SetTag(k);
    b->SetOnClick([this](TObjet* Sender) { BoutonNiveauClick(Sender); });
    b->SetHint(TexteNiveau(niveau));
    b->SetVisible(true);
    FBoutonsNiveaux[size_t(k)] = b;
  }
}

void TQLAscenseurVListe::SetAvecBoutonSansCumul(bool AValeur) {
  // Without levels a request to show the button is ignored, but a request to hide it still goes
  // through.
  if (FListe->NombreNiveaux() < 1 && AValeur) return;
  TQLSkinListeBoutonImage*& b = FBoutonsNiveaux[EmplacementSansCumul];
  if (b) {
    // Once made, the button is only hidden and shown again; it is freed with the level buttons.
    b->SetVisible(AValeur);
  } else if (AValeur) {
    b = CreerBouton(u"SansCumul", u'0', 0, true, String());
    b->SetTag(EmplacementSansCumul);
    b->SetOnClick([this](TObjet* Sender) { BoutonNiveauClick(Sender); });
    b->SetVisible(true);
  }
  MettreAJourVisibilite();
}

bool TQLAscenseurVListe::AvecBoutonSansCumul() const {
  const TQLSkinListeBoutonImage* b = FBoutonsNiveaux[EmplacementSansCumul];
  return b && b->Visible();
}

void TQLAscenseurVListe::Disposer() {
  int32_t y = 1;
  const int32_t cote = Width() - 2;
  int32_t ordre = 0;
  auto placer = [&](TWinControl* AControle) {
    // A missing or hidden button takes neither room nor a tab rank, so the visible ones close up.
    // With a width of 20 each is 18 square, at y = 1, 20, 39 and so on.
    if (!AControle || !AControle->Visible()) return;
    AControle->SetBounds(1, y, cote, cote);
    AControle->SetTabOrder(ordre++);
    y += cote + 1;
  };
  using B = TypeBoutonInterne;
  for (B g : {B::bRecherche, B::bCle, B::bCrayon, B::bPlus, B::bPoubelle, B::bDeploiement, B::bStat, B::bCumulEnListe})
    placer(FBoutons[size_t(g)]);
  for (int32_t k = NombreEmplacementsNiveaux - 1; k >= 0; --k) placer(FBoutonsNiveaux[size_t(k)]);
  for (TQLSkinListeBoutonImage* b : FBoutonsSupplementaires) placer(b);
  for (B g : {B::bExport, B::bImport, B::bFlecheHaut, B::bFlecheBas, B::bVisuTableAff}) placer(FBoutons[size_t(g)]);
  FCurseur = y;
  if (FScrollBar->Visible()) {
    // The scroll bar takes the height left under the last button, less one pixel for the border,
    // and comes last in the tab order.
    FScrollBar->SetBounds(1, y, cote, Height() - y - 1);
    FScrollBar->SetTabOrder(ordre);
  }
}

int32_t TQLAscenseurVListe::TailleElement(int32_t AIndice) {
  if (AIndice < 0 || AIndice >= FGrille->RowCount()) return 0;
  return FGrille->GetRowHeight(AIndice);
}

int32_t TQLAscenseurVListe::TailleTotale() { return CalculerTailleTotale(FGrille->DrawInfo().EffectiveVertLineWidth); }

void TQLAscenseurVListe::AfficherPremier(int32_t AIndice) {
  if (AIndice >= FGrille->FixedRows() && AIndice < FGrille->RowCount()) FGrille->SetTopRow(AIndice);
}

void TQLAscenseurVListe::TraiterDefilement(TScrollCode ACode, int32_t& APosition) {
  TListOrvikDrawInfo info;
  // The measures are computed afresh into a local, whereas the horizontal bar reads the ones the
  // grid keeps.
  FGrille->CalculerDrawInfo(info);
  Defiler(ACode, APosition, FGrille->RowCount(), FGrille->FixedRows(), FGrille->TopRow(), info.EffectiveVertLineWidth,
          info.ListBoundaryY);
}

int64_t TQLAscenseurVListe::SommePas(int32_t ADebut, int32_t AFin, int32_t ALigne) {
  // The range is first cut to the existing rows. With two title rows, a range of 0 to 10 has rows
  // 0 and 1 added here and the others by the grid. The base version is named explicitly, since a
  // plain call would come back to this override.
  ADebut = std::max(ADebut, 0);
  AFin = std::min(AFin, FGrille->RowCount());
  const int32_t fixes = std::min(AFin, FGrille->FixedRows());
  // The title rows, few, one by one; the scrolled ones from the grid.
  int64_t somme = ADebut < fixes ? TQLAscenseurListe::SommePas(ADebut, fixes, ALigne) : 0;
  return somme + FGrille->HauteurLignesDefilees(ADebut, AFin, ALigne);
}

int32_t TQLAscenseurVListe::CalculerTailleTotale(int32_t ALigne) {
  int64_t total = SommePas(FGrille->FixedRows(), FGrille->RowCount(), ALigne);
  // No line after the last row.
  if (total > 0) total -= ALigne;
  return int32_t(std::min<int64_t>(total, INT32_MAX));
}

int32_t TQLAscenseurVListe::CalculerTaillePage(const TListOrvikDrawInfo& AInfo) {
  // Title rows at the top and fixed rows at the bottom do not scroll, so both are taken off; a
  // list too low for them gives 0, not a negative page.
  return std::max(0, AInfo.ListHeight - AInfo.FixedBoundaryY - AInfo.FSumFixedBottom);
}

void TQLAscenseurVListe::MettreAJourDefilement(const TListOrvikDrawInfo& AInfo) {
  TQLAscenseurListe::MettreAJourDefilement(AInfo);
  const int32_t total = std::max(1, CalculerTailleTotale(AInfo.EffectiveVertLineWidth));
  DefinirPlage(total, std::max(1, std::min(total, CalculerTaillePage(AInfo))));
}

void TQLAscenseurVListe::SynchroniserPosition() {
  const int32_t ligne = FGrille->DrawInfo().EffectiveVertLineWidth;
  const int64_t position = SommePas(FGrille->FixedRows(), FGrille->TopRow(), ligne);
  // The clamp is done on 64 bits, before the narrowing, so that a very long list ends at Max and
  // does not wrap to a negative position.
  FScrollBar->SetPositionSansEvenement(int32_t(std::clamp<int64_t>(position, FScrollBar->Min(), FScrollBar->Max())));
}

void TQLAscenseurVListe::MettreAJourVisibilite() {
  if (FListe->VerrouMiseAJour()) {
    FListe->DiffererMiseAJour(TQLCustomSkinListe::ddBarres);
    return;
  }
  bool visible = false;
  // Any visible child keeps this bar shown, be it a single button or a scroll bar that is merely
  // disabled.
  for (int32_t i = 0; i < ControlCount() && !visible; ++i) visible = Controls(i)->Visible();
  Disposer();
  if (visible != Visible()) {
    SetVisible(visible);
    FListe->ArrangerControles();
  }
}

} // namespace Quorlin
