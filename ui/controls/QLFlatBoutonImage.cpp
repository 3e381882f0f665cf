/*
 * Draws and drives a flat button showing a glyph, a PNG picture or three dots, with an optional
 * caption, a group of mutually exclusive buttons, auto-repeat and a drop-down menu. Mouse,
 * keyboard, timer and property calls change bits in FEtats; MAJEtat turns those bits into the
 * single state FEtatAffiche and invalidates, and Paint draws from it. Geometry is shared:
 * AjusterTaille sizes the control with the same margins and glyph sizes that ZoneImage uses to
 * place the image, and ZoneImage serves both painting and the hit test of the image. Group members
 * talk to each other through their common parent.
 */
#include "ui/controls/QLFlatBoutonImage.h"

#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLGestionPngImage.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLPNGImage.h"

#include <algorithm>

namespace Quorlin {

namespace {

constexpr TypeCodeChar GlypheDesigner = 0xF059;
constexpr TypeCodeChar GlypheMenu = 0xF107;
constexpr TCursor CurseurBouton = 25;
constexpr TColor CouleurFocus = 0xE47501;

// The two states left out, normal and disabled, are the ones drawn without an outline on rounded
// faces and, under FCouleurEtat, in white.
bool EtatActif(EnumFBITypeImage S) {
  return S == FBITI_Click || S == FBITI_Down || S == FBITI_MouseOn || S == FBITI_DownMouseOn;
}

} // namespace

TQLFlatBoutonImage::TQLFlatBoutonImage(TComponent* AOwner) : THerite(AOwner) {
  // One slot for each state of a six-picture strip; ImageEtat indexes this vector with the state's
  // value.
  FImagesEtats.resize(6);
  // The inherited sizing is switched off because FAutosize and AjusterTaille do that work here.
  TControl::SetAutoSize(false);
  SetTabStop(true);
  SetCursor(CurseurBouton);
  if (ComponentState().Contient(csDesigning))
    FGlyphe =
        TypeInfoChar::CreateBasic(GlypheDesigner, clNone, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal);
  SetParentDoubleBuffered(false);
  SetDoubleBuffered(false);
  TFont police;
  police.SetName(u"Arial");
  police.SetSize(8);
  SetFont(police);
  SetBounds(Left(), Top(), 20, 20);
}

TQLFlatBoutonImage::~TQLFlatBoutonImage() {
  LibererImagesEtats();
}

void TQLFlatBoutonImage::Notification(TComponent* AComposant, TOperation AOperation) {
  THerite::Notification(AComposant, AOperation);
  // Pairs with the FreeNotification call in SetPopupMenu: without it FPopupMenu would still point
  // to a menu destroyed before the button.
  if (AOperation == opRemove && AComposant == FPopupMenu) FPopupMenu = nullptr;
}

void TQLFlatBoutonImage::Destroying() {
  // The callback runs before the inherited teardown, so its receiver still gets a button it can
  // query.
  if (FOnDestruction) FOnDestruction(this);
  ArreterRepetition();
  THerite::Destroying();
}

// --- States ------------------------------------------------------------------

void TQLFlatBoutonImage::InclureEtat(uint8_t AFlag) {
  // AFlag is a bit number, not a mask: flag 3 sets the value 8. The byte leaves room for flags 0
  // to 7.
  FEtats = uint8_t(FEtats | (1u << AFlag));
  EtatChange();
}

void TQLFlatBoutonImage::ExclureEtat(uint8_t AFlag) {
  FEtats = uint8_t(FEtats & ~(1u << AFlag));
  EtatChange();
}

// The order of the tests is the priority: disabled hides everything, then a press in progress,
// then hovering, then rest. Change the flags first and call this afterwards, since the state is
// derived from them. A button both hovered and held down in its group gives FBITI_DownMouseOn.
void TQLFlatBoutonImage::MAJEtat() {
  if (!Enabled())
    FEtatAffiche = FBITI_Disabled;
  else if (AEtat(Enfonce))
    FEtatAffiche = FBITI_Click;
  else if (AEtat(Survole))
    FEtatAffiche = GetDown() ? FBITI_DownMouseOn : FBITI_MouseOn;
  else
    FEtatAffiche = GetDown() ? FBITI_Down : FBITI_Normal;
  Invalidate();
}

void TQLFlatBoutonImage::InformerGroupe() {
  // Index 0 means no group, and without a parent there are no siblings to reach.
  if (FGroupIndex == 0 || Parent() == nullptr) return;
  TWinControl* parent = Parent();
  // The loop also reaches this button and those of other groups; BoutonPresse filters them out.
  for (int32_t i = 0; i < parent->ControlCount(); ++i)
    if (auto* bouton = dynamic_cast<TQLFlatBoutonImage*>(parent->Controls(i)))
      bouton->BoutonPresse(FGroupIndex, this);
}

void TQLFlatBoutonImage::BoutonPresse(int32_t AGroupIndex, TQLFlatBoutonImage* ASender) {
  if (ComponentState().Contient(csDesigning) || AGroupIndex != FGroupIndex || ASender == this) return;
  // A sibling goes up only when the sender is down; a sender that has just gone up releases
  // nobody. The flag is changed directly, not through Click, so the message is not sent round the
  // group again.
  if (ASender->GetDown() && GetDown()) {
    ExclureEtat(Bas);
    MAJEtat();
  }
  // Copied on each message, so that the whole group follows the same rule whichever button is
  // clicked next.
  FAllowAllUp = ASender->FAllowAllUp;
}

void TQLFlatBoutonImage::SetDown(bool AValue) {
  // A button outside a group cannot stay down, so a request for down becomes a request for up.
  if (FGroupIndex == 0) AValue = false;
  if (AValue) {
    if (GetDown()) return;
    InclureEtat(Bas);
    MAJEtat();
    InformerGroupe();
  } else if (GetDown()) {
    // Going up from code neither consults FAllowAllUp nor tells the group, so it can leave a group
    // with no button down.
    ExclureEtat(Bas);
    MAJEtat();
  }
}

void TQLFlatBoutonImage::SetDownSilencieux(bool AValue) {
  TNotifyEvent clic = std::move(OnClick);
  // A moved-from handler is not guaranteed to be empty, so it is cleared explicitly before the
  // state changes.
  OnClick = nullptr;
  SetDown(AValue);
  OnClick = std::move(clic);
}

void TQLFlatBoutonImage::DebutTraitement() {
  // While FOccupe is set, Paint shows the down state, HintShow empties the hint and a mouse press
  // marks its click to be ignored. Neither Enabled nor the group flag Bas is touched.
  FOccupe = true;
  Invalidate();
}

void TQLFlatBoutonImage::FinTraitement() {
  FOccupe = false;
  Invalidate();
}

// --- Properties ----------------------------------------------------------------

void TQLFlatBoutonImage::SetCaptionLayout(TypeFlatTextLayout A) {
  FCaptionLayout = A;
  Invalidate();
}

void TQLFlatBoutonImage::SetCaptionLineCount(int32_t A) {
  FCaptionLineCount = A;
  Invalidate();
}

void TQLFlatBoutonImage::SetButtonStates(TypeButtonStates A) {
  FButtonStates = A;
  Invalidate();
}

void TQLFlatBoutonImage::SetAutosize(bool A) {
  FAutosize = A;
  // Switching the option off keeps the size reached so far.
  if (A) AjusterTaille();
}

void TQLFlatBoutonImage::SetFaceColor(TColor A) {
  // Both values are compared because the control's own colour may have been changed apart from
  // FFaceColor; the two are brought back together here.
  if (FFaceColor == A && Color() == A) return;
  FFaceColor = A;
  SetColor(A);
  Invalidate();
}

void TQLFlatBoutonImage::SetAllowAllUp(bool A) {
  if (FAllowAllUp == A) return;
  FAllowAllUp = A;
  // This is how the setting reaches the siblings: BoutonPresse copies it from the sender.
  InformerGroupe();
}

void TQLFlatBoutonImage::SetDrawButtonFace(bool A) {
  FDrawButtonFace = A;
  Invalidate();
}

void TQLFlatBoutonImage::SetFaceStyle(TypeFaceStyle A) {
  FFaceStyle = A;
  Invalidate();
}

void TQLFlatBoutonImage::SetAutoRepeat(bool A) {
  FAutoRepeat = A;
  // Switching off also cancels a repetition under way; switching on takes effect at the next left
  // press, which starts the timer.
  if (!A) ArreterRepetition();
}

void TQLFlatBoutonImage::SetQuorFontRatio(TypeQuorFontRatio A) {
  FQuorFontRatio = A;
  Invalidate();
}

void TQLFlatBoutonImage::SetCouleurEtat(bool A) {
  FCouleurEtat = A;
  Invalidate();
}

// --- Images ------------------------------------------------------------------

void TQLFlatBoutonImage::SetImageQuorFontPaire(TypeCodeChar AGlyphe, TypeCodeChar AGlypheBas, TColor ACouleur,
                                               TColor ACouleurBas) {
  FGlyphe = TypeInfoChar::CreateBasic(AGlyphe, ACouleur, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal);
  FGlypheBas =
      TypeInfoChar::CreateBasic(AGlypheBas, ACouleurBas, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal);
  // Set before AjusterTaille, which measures a picture or a glyph according to this type.
  FTypeImage = ImageGlyphe;
  AjusterTaille();
  Invalidate();
}

void TQLFlatBoutonImage::SetImageQuorFont(TypeCodeChar AGlyphe, TColor ACouleur) {
  SetImageQuorFontPaire(AGlyphe, 0, ACouleur, clNone);
}

namespace {
bool MemesGlyphes(const TypeInfoChar& A, const TypeInfoChar& B) {
  // Colour, ratio and state count as well as the code, since a change in one of them can change
  // the drawing.
  return A.FCodeChar == B.FCodeChar && A.FQuorString == B.FQuorString && A.FontColor == B.FontColor &&
         A.FRatio == B.FRatio && A.PictoState == B.PictoState;
}
} // namespace

void TQLFlatBoutonImage::SetGlyphes(const TypeInfoChar& AGlyphe, const TypeInfoChar& AGlypheBas) {
  FTypeImage = ImageGlyphe;
  // Must be worked out before the fields are overwritten. It compares the glyph of the current
  // position, down or up, so that setting the same pair again asks for no repaint here.
  const bool changement = GetDown() ? !MemesGlyphes(AGlypheBas, FGlypheBas) : !MemesGlyphes(AGlyphe, FGlyphe);
  FGlyphe = AGlyphe;
  FGlypheBas = AGlypheBas;
  if (changement) Invalidate();
  AjusterTaille();
}

void TQLFlatBoutonImage::SetGlyphe(const TypeInfoChar& AGlyphe) {
  SetGlyphes(AGlyphe, TypeInfoChar::Reset());
}

void TQLFlatBoutonImage::SetImagePng(const String& ANom) {
  FGlyphe = TypeInfoChar::Reset();
  FGlypheBas = TypeInfoChar::Reset();
  FTypeImage = ImagePng;
  // The type is set before this return, so giving the last name again after a glyph goes back to
  // the picture already loaded without reading the resource.
  if (ANom == FNomRessourcePng) return;
  FNomRessourcePng = ANom;
  FImagePng = std::make_unique<TQLPngImage>();
  try {
    FImagePng->LoadFromResourceNameNoDPI(ANom);
  } catch (const Exception&) {
    // A resource that fails to load is replaced by a generic picture in the same object, so
    // FImagePng is still set for the measuring that follows.
    TGestionPngImage::GenericPngLoadFromRessError(FImagePng.get(), 20);
  }
  AjusterTaille();
  SetImagePngObjet(FImagePng.get(), false);
}

// With ACloner the button takes its own copy. Without it the pointer is not stored: that form is
// for the picture already held in FImagePng, as SetImagePng uses it. A null image only empties the
// cached states and keeps FImagePng.
void TQLFlatBoutonImage::SetImagePngObjet(TQLPngImage* AImage, bool ACloner) {
  // The cached states were cut from the former picture and must go before any is rebuilt.
  LibererImagesEtats();
  if (AImage != nullptr) {
    if (ACloner) {
      FImagePng = AImage->CloneNoDPI();
      AjusterTaille();
    }
    ImageEtat(FBITI_Normal);
  }
  MAJEtat();
}

// Creates a generic picture on first use, so callers can measure and draw without testing for
// null. The button keeps ownership.
TQLPngImage* TQLFlatBoutonImage::GetImagePng() {
  if (!FImagePng) {
    FImagePng = std::make_unique<TQLPngImage>();
    TGestionPngImage::GenericPngLoadFromRessError(FImagePng.get(), 20);
  }
  return FImagePng.get();
}

// With a caption the face shows the text alone; without one it shows three dots.
void TQLFlatBoutonImage::SetSansImage() {
  FDrawButtonFace = true;
  FFaceStyle = fsRect;
  FTypeImage = ImagePoints;
  AjusterTaille();
  Invalidate();
}

void TQLFlatBoutonImage::SetPopupMenu(TPopupMenu* AMenu) {
  if (FPopupMenu != AMenu) {
    // The old menu is released and the new one registered before the pointer changes, so that
    // Notification hears of the menu in use and no longer of the former one.
    if (FPopupMenu) FPopupMenu->RemoveFreeNotification(this);
    if (AMenu) AMenu->FreeNotification(this);
  }
  FPopupMenu = AMenu;
  // A glyph already chosen is kept. Otherwise SetGlyphe supplies one, which also makes this a
  // glyph button.
  if (!FGlyphe.Initialized())
    SetGlyphe(TypeInfoChar::CreateBasic(GlypheMenu, clNone, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal));
}

// Returns the picture for a state, building its cached copy on demand. The result belongs to the
// button and may be freed by LibererImagesEtats, so it is used at once and not kept.
TQLPngImage* TQLFlatBoutonImage::ImageEtat(EnumFBITypeImage AEtat) {
  TQLPngImage* bande = GetImagePng();
  // A strip of six states side by side, or one picture for all of them
  // (cut in six, it would show a sixth of itself).
  const bool sixEtats = FButtonStates == TypeButtonStates::bs6Etats && bande->Width() >= 6 * bande->Height();
  // A strip 120 wide and 20 high passes the test (120 >= 6 * 20) and holds six states; one of 100
  // by 20 is taken as a single picture.
  const int32_t nombre = sixEtats ? 6 : 1;
  // The state's enum value is its position in the strip, so the order of the enum and that of the
  // pictures must agree. A single picture uses slot 0 for all states.
  const int32_t indice = nombre == 1 ? 0 : int32_t(AEtat);
  try {
    TGestionPngImage::AddOrUpdateState(FImagesEtats, bande, indice, nombre);
  } catch (const Exception&) {
    // When the state cannot be prepared the uncut picture is shown instead of nothing.
    return bande;
  }
  TQLPngImage* image = FImagesEtats[size_t(indice)].get();
  return image != nullptr ? image : bande;
}

void TQLFlatBoutonImage::LibererImagesEtats() {
  // The slots are emptied one by one and the vector keeps its length, so ImageEtat can fill them
  // again.
  for (auto& image : FImagesEtats) {
    try {
      image.reset();
    } catch (...) {
      // A picture that fails to free itself is left behind.
    }
  }
}

// --- Geometry ------------------------------------------------------------------

bool TQLFlatBoutonImage::ACaption() const {
  // A caption equal to the component's name counts as none.
  return !Caption().empty() && Caption() != Name();
}

bool TQLFlatBoutonImage::TexteSeul() const { return FTypeImage == ImagePoints && ACaption(); }

bool TQLFlatBoutonImage::AutosizeApplicable() const {
  // No resizing while properties are being read: size, caption and font may be only partly set.
  if (!FAutosize || ComponentState().Contient(csReading) || ComponentState().Contient(csLoading)) return false;
  if (!ACaption()) return true;
  // With a caption, the width is computed for one line of text beside the image; several lines, or
  // a caption below, keep the size given from outside.
  return FCaptionLineCount == 1 && (FCaptionLayout == TypeFlatTextLayout::ftlRight ||
                                    FCaptionLayout == TypeFlatTextLayout::ftlLeft ||
                                    FCaptionLayout == TypeFlatTextLayout::ftlCenter);
}

// Refreshes FTailleTexte and FTailleGlyphe from the current font, and must run before either is
// read. With a text height of 16 the glyph side is 32 for rGrand, 24 for rMoyen, 16 for rNormal
// and 12 for rPetit (12.8 cut down). A PNG ignores the ratio.
void TQLFlatBoutonImage::CalculerTailleGlyphe() {
  Canvas()->SetFont(*Font());
  FTailleTexte = Canvas()->TextExtent(u"0");
  int32_t cote = FTailleTexte.cy;
  if (FTypeImage != ImagePng) {
    switch (FQuorFontRatio) {
    case TypeQuorFontRatio::rGrand: cote = 2 * FTailleTexte.cy; break;
    case TypeQuorFontRatio::rNormal: cote = FTailleTexte.cy; break;
    case TypeQuorFontRatio::rMoyen: cote = int32_t(1.5 * FTailleTexte.cy); break;
    case TypeQuorFontRatio::rPetit: cote = int32_t(0.8 * FTailleTexte.cy); break;
    }
  }
  FTailleGlyphe = TSize{cote, cote};
}

// Also refreshes the text and glyph sizes when the caption stands beside a glyph. The margin is
// then a tenth of the text height, cut down: 1 for a height of 16, 0 below 10.
int32_t TQLFlatBoutonImage::GetMargeImage() {
  if (FTypeImage == ImagePng || (ACaption() && FCaptionLayout == TypeFlatTextLayout::ftlBottom))
    return ValeurPourDPI(3, CurrentPPI());
  if (ACaption()) {
    CalculerTailleGlyphe();
    return int32_t(0.1 * FTailleTexte.cy);
  }
  return 1;
}

void TQLFlatBoutonImage::GetMargesHorizontales(int32_t AMarge, int32_t& AGauche, int32_t& ADroite) const {
  AGauche = AMarge;
  ADroite = AMarge;
  if (FFaceStyle != fsRounded) return;
  // Rounded ends eat into the corners, so the image's side is pushed in by a quarter of the
  // height: a face 40 high with the caption on the right gets 10 on the left and AMarge on the
  // right. Layouts with no image side get 10 on both.
  const int32_t cote = Height() / 4;
  switch (FCaptionLayout) {
  case TypeFlatTextLayout::ftlRight: AGauche = cote; break;
  case TypeFlatTextLayout::ftlLeft: ADroite = cote; break;
  default:
    AGauche = cote;
    ADroite = cote;
  }
}

TRect TQLFlatBoutonImage::ZoneBouton() const {
  TRect zone = Rect(0, 0, Width(), Height());
  // An alignment can stretch a button meant to be square. Its face then stays a square at the top
  // left: a 60 by 20 control draws on 20 by 20.
  if (FTypeImage != ImagePng && AutosizeApplicable() && FDrawButtonFace && !ACaption() && Width() != Height()) {
    const int32_t cote = std::min(Width(), Height());
    zone = Rect(0, 0, cote, cote);
  }
  return zone;
}

void TQLFlatBoutonImage::AjusterLargeurAuTexte() {
  if (!TexteSeul()) return;
  Canvas()->SetFont(*Font());
  // Adds the same scaled margin on both sides of the text; the height is left alone.
  SetWidth(Canvas()->TextWidth(Caption()) + 2 * ValeurPourDPI(6, CurrentPPI()));
}

void TQLFlatBoutonImage::AjusterTaille() {
  // A hidden button is not measured; SetVisible calls this again when it appears. With alClient
  // the parent decides the size.
  if (!Visible() || Align() == alClient || !AutosizeApplicable()) return;
  int32_t w, h;
  if (FTypeImage == ImagePng) {
    TQLPngImage* image = ImageEtat(FEtatAffiche);
    w = image->Width();
    h = image->Height();
  } else {
    w = h = ValeurPourDPI(20, CurrentPPI());
    // Room for two squares, because ZoneImage gives a glyph beside a caption a zone twice its
    // side.
    if (ACaption()) w *= 2;
  }
  if (ACaption()) {
    const int32_t m = GetMargeImage();
    int32_t g, d;
    GetMargesHorizontales(m, g, d);
    Canvas()->SetFont(*Font());
    const TSize texte = Canvas()->TextExtent(Caption());
    // At a scale where 20 stays 20, a glyph with a caption 50 wide, margins of 1 and a rectangular
    // face gives 40 + 1 + 1 + 50 + 1 = 93.
    w = w + g + m + texte.cx + d;
    if (FTypeImage == ImagePng) h = std::max(2 * m + texte.cy, h + 2 * m);
  } else if (FDrawButtonFace) {
    w = h;
  }
  // An aligned button has one dimension imposed by its parent, so only the other is set; setting
  // both would fight the alignment.
  switch (Align()) {
  case alTop:
  case alBottom:
    if (Height() != h) SetHeight(h);
    break;
  case alLeft:
  case alRight:
    if (Width() != w) SetWidth(w);
    break;
  default:
    SetBounds(Left(), Top(), w, h);
  }
}

void TQLFlatBoutonImage::DessinerGlyphe(TCanvas& ACanvas, const TRect& AZone, const TypeInfoChar& AGlyphe,
                                        TColor ACouleur) {
  DessinerInfoChar(ACanvas, AZone, AGlyphe, taCenter, taVerticalCenter, ACouleur);
}

// Gives the image's rectangle in client coordinates. MouseMove tests the pointer against it and
// Paint draws in it, so a change here moves both the picture and its clickable area. It leaves the
// button's font selected on the canvas.
TRect TQLFlatBoutonImage::ZoneImage() {
  if (ACaption()) {
    Canvas()->SetFont(*Font());
    CalculerTailleGlyphe();
    const int32_t t = FTailleTexte.cy * FCaptionLineCount;
    const int32_t m = GetMargeImage();
    if (FCaptionLayout == TypeFlatTextLayout::ftlBottom) {
      if (FTypeImage == ImagePng) {
        TQLPngImage* image = ImageEtat(FEtatAffiche);
        const int32_t pw = image->Width(), ph = image->Height();
        const int32_t gauche = (Width() - pw) / 2;
        const int32_t haut = (Height() - ph - t - m) / 2;
        // The right edge comes to gauche + pw: in a width of 100, a picture 32 wide goes from 34
        // to 66.
        return Rect(gauche, haut, Width() - (Width() - pw - gauche), haut + ph);
      }
      // The height left after three margins: above the image, between image and caption, and below
      // the caption.
      const int32_t c = Height() - 3 * m;
      int32_t g, haut;
      if (c / 2 < t) {
        // Too little room for two equal parts: the caption keeps its height and the glyph takes
        // the rest. With a height of 30, m = 3 and t = 16, c is 21 and the glyph gets 5. The
        // result can be zero or negative on a very low face; Paint tests for that and shows the
        // caption alone.
        g = c - t;
        haut = m;
      } else {
        g = int32_t(1.2 * t) > c - t ? int32_t(1.2 * t) : t;
        haut = std::max(m, (c - g - t) / 2);
      }
      return Rect(m, haut, Width() - m, haut + g);
    }
    int32_t g, d;
    GetMargesHorizontales(m, g, d);
    TRect r;
    int32_t s = 0;
    if (FTypeImage == ImagePng) {
      TQLPngImage* image = ImageEtat(FEtatAffiche);
      const int32_t haut = (Height() - image->Height()) / 2;
      r = Rect(g, haut, g + image->Width() + d, haut + image->Height());
    } else {
      // The glyph's side is capped so that it fits between the margins. With a glyph of 16, a
      // height of 20 and margins of 1, the zone runs from 1 to 34 across and from 2 to 18 down.
      s = std::min(FTailleGlyphe.cx, Height() - 2 * m);
      const int32_t haut = (Height() - s) / 2;
      r = Rect(g, haut, g + 2 * s + d, haut + s);
    }
    if (FCaptionLayout == TypeFlatTextLayout::ftlLeft) {
      // Mirrors the zone to the other edge: in a width of 100, a zone from 1 to 34 moves by 65 and
      // ends at 99, as far from the right as it was from the left.
      r.Offset(Width() - r.Left - r.Right, 0);
    } else if (FCaptionLayout == TypeFlatTextLayout::ftlCenter) {
      // Image and caption are centred together as one block, but no further left than the margin,
      // so a long caption pushes towards the right.
      const int32_t largeurTexte = Canvas()->TextWidth(Caption());
      const int32_t gauche =
          std::max(r.Left, (Width() - (FTypeImage == ImagePng ? 0 : s / 2) - r.Width() - largeurTexte) / 2);
      r = Bounds(gauche, r.Top, r.Width(), r.Height());
    }
    return r;
  }
  TRect r = ZoneBouton();
  if (FTypeImage == ImagePng) return r;
  CalculerTailleGlyphe();
  int32_t retrait;
  // Without a caption the layout still chooses the inset. Outside ftlBottom the glyph is centred
  // by its size: 16 in a zone 20 high gives 2. A glyph larger than the zone makes the inset
  // negative and spreads past it.
  if (FCaptionLayout != TypeFlatTextLayout::ftlBottom)
    retrait = (r.Height() - FTailleGlyphe.cx) / 2;
  else if (!FDrawButtonFace && FQuorFontRatio == TypeQuorFontRatio::rNormal)
    retrait = GetMargeImage();
  else if (FTypeImage == ImagePoints)
    retrait = ValeurPourDPI(2, CurrentPPI());
  else {
    // Indexed by the value of FQuorFontRatio: the order must follow the enum, and a new ratio
    // needs an entry here.
    static constexpr int32_t Retraits[] = {1, 3, 4, 5};
    retrait = ValeurPourDPI(Retraits[size_t(FQuorFontRatio)], CurrentPPI());
  }
  r.Inflate(-retrait, -retrait);
  return r;
}

// --- Input ---------------------------------------------------------------------

void TQLFlatBoutonImage::Click() {
  // Without a group the button does not stay down. In a group a click presses a raised button, and
  // raises a pressed one only when FAllowAllUp permits it.
  if (FGroupIndex == 0)
    ExclureEtat(Bas);
  else if (!GetDown())
    InclureEtat(Bas);
  else if (FAllowAllUp)
    ExclureEtat(Bas);
  // State and siblings are settled before the inherited Click, so code run by the click sees the
  // group in its new position.
  MAJEtat();
  InformerGroupe();
  // Set by a press made during a command. It is tested here rather than FOccupe because the
  // command may have finished between press and release. It serves for one click.
  if (FClicIgnore) {
    FClicIgnore = false;
    return;
  }
  THerite::Click();
  // The image is a target within the button: its event and the menu come in addition to the
  // ordinary click. A click from the keyboard also passes here, with the flag left by the last
  // mouse movement.
  if (AEtat(SurImage)) {
    if (OnImageClick) OnImageClick(this);
    if (FPopupMenu) {
      // Set before Popup so that the menu's handlers can tell which button opened it.
      FPopupMenu->SetPopupComponent(this);
      const TPoint p = GetPointMenu();
      FPopupMenu->Popup(p.X, p.Y);
    }
  }
}

void TQLFlatBoutonImage::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  if (FOccupe) FClicIgnore = true;
  if (AButton == mbLeft && !ComponentState().Contient(csDesigning) && CanFocus() && !Focused()) SetFocus();
  // A PNG button already down keeps its down picture during the press; the other kinds show the
  // pressed state again.
  if (AButton == mbLeft && Enabled() && (!GetDown() || FTypeImage != ImagePng)) {
    InclureEtat(Enfonce);
    ExclureEtat(Survole);
    MAJEtat();
  }
  THerite::MouseDown(AButton, AShift, X, Y);
  // Read by Minuterie to know whether the press is still going on.
  if (AButton == mbLeft || AButton == mbRight) FBoutonTenu = true;
  if (AButton == mbLeft) {
    // A new press starts the waiting period again from zero.
    FCompteurRepetition = 0;
    DemarrerRepetition();
  }
}

void TQLFlatBoutonImage::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  if (AEtat(Enfonce)) {
    ExclureEtat(Enfonce);
    MAJEtat();
  }
  FBoutonTenu = false;
  THerite::MouseUp(AButton, AShift, X, Y);
  if (AButton == mbLeft) {
    // The release can come from outside the button when the mouse was dragged away, so hovering is
    // worked out from the position.
    if (ClientRect().Contains(Point(X, Y)))
      InclureEtat(Survole);
    else
      ExclureEtat(Survole);
    MAJEtat();
    ArreterRepetition();
    FCompteurRepetition = 0;
  }
}

void TQLFlatBoutonImage::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  THerite::MouseMove(AShift, X, Y);
  const uint8_t avant = FEtats;
  if (ZoneImage().Contains(Point(X, Y)))
    InclureEtat(SurImage);
  else
    ExclureEtat(SurImage);
  // MAJEtat repaints, so it is called only when the pointer has crossed the image's edge, not at
  // each movement.
  if (OnImageClick && avant != FEtats) MAJEtat();
}

void TQLFlatBoutonImage::MouseEnter() {
  THerite::MouseEnter();
  if (ComponentState().Contient(csDesigning)) return;
  InclureEtat(Survole);
  MAJEtat();
}

void TQLFlatBoutonImage::MouseLeave() {
  THerite::MouseLeave();
  ExclureEtat(Survole);
  // No more movements arrive once the pointer is out, so the image flag has to be dropped here
  // too.
  ExclureEtat(SurImage);
  MAJEtat();
}

void TQLFlatBoutonImage::KeyDown(uint16_t& AKey, TShiftState AShift) {
  THerite::KeyDown(AKey, AShift);
  // 13 is Enter and 32 is Space. The key is tested after the inherited call, which receives it by
  // reference: if it comes back as 0 there is no click.
  if ((AKey == 13 || AKey == 32) && Enabled()) Click();
}

void TQLFlatBoutonImage::HintShow(THintInfo& AInfo) {
  if (FOccupe) {
    // A running command shows no hint.
    AInfo.HintStr.clear();
    return;
  }
  // The down hint is used only when the button is down and has one; otherwise the up hint serves
  // for both positions. With neither, the current Hint stays.
  if (GetDown() && !FHintBas.empty())
    SetHint(FHintBas);
  else if (!FHintHaut.empty())
    SetHint(FHintHaut);
  AInfo.HintStr = Hint();
  // Called once the text is in place, so the handler can still change it before it is shown.
  if (OnHint) OnHint(AInfo);
  THerite::HintShow(AInfo);
}

void TQLFlatBoutonImage::DemarrerRepetition() {
  // FTimerRepetition marks a timer already running, so a second call starts nothing new.
  if (!FAutoRepeat || FTimerRepetition || ComponentState().Contient(csReading) ||
      ComponentState().Contient(csDestroying) || ComponentState().Contient(csDesigning))
    return;
  SetTimer(IdTimerRepetition, PeriodeRepetitionMs);
  FTimerRepetition = true;
}

void TQLFlatBoutonImage::ArreterRepetition() {
  if (!FTimerRepetition) return;
  KillTimer(IdTimerRepetition);
  FTimerRepetition = false;
}

void TQLFlatBoutonImage::Minuterie(uint32_t AId) {
  if (AId != IdTimerRepetition) {
    THerite::Minuterie(AId);
    return;
  }
  // The timer is stopped during the click and restarted after it, so a slow command does not
  // receive further ticks meanwhile.
  ArreterRepetition();
  const bool dedans = ClientRect().Contains(ScreenToClient(GetCursorPos()));
  if (FBoutonTenu && dedans) {
    // The first two ticks only count (0 to 1, 1 to 2); the third and those after it click. A short
    // press therefore gives no repeated click.
    if (FCompteurRepetition >= 2)
      Click();
    else
      ++FCompteurRepetition;
    DemarrerRepetition();
    return;
  }
  // Reached when the button was released or the pointer left it: the timer is not restarted, and
  // repetition needs a new press. A button still held keeps its pressed flag until MouseUp.
  if (!FBoutonTenu) ExclureEtat(Enfonce);
  if (dedans)
    InclureEtat(Survole);
  else
    ExclureEtat(Survole);
  MAJEtat();
}

void TQLFlatBoutonImage::FontChanged() {
  THerite::FontChanged();
  AjusterTaille();
}

void TQLFlatBoutonImage::TextChanged() {
  if (AutosizeApplicable())
    AjusterTaille();
  else
    Invalidate();
}

void TQLFlatBoutonImage::EnabledChanged() {
  // The whole byte is rewritten, so pressed, hovered and group-down bits are dropped along with
  // the former enabled bit.
  FEtats = Enabled() ? uint8_t(1u << Actif) : uint8_t(1u << Desactive);
  EtatChange();
  MAJEtat();
}

void TQLFlatBoutonImage::ChangeScale(int32_t M, int32_t D) {
  THerite::ChangeScale(M, D);
  // The cached pictures belong to the former scale, so they are rebuilt before AjusterTaille
  // measures them.
  LibererImagesEtats();
  if (FTypeImage == ImagePng) ImageEtat(FEtatAffiche);
  AjusterTaille();
}

// --- Command interface -------------------------------------------------------------

void TQLFlatBoutonImage::SetEnabled(bool AActif) { TWinControl::SetEnabled(AActif); }
void TQLFlatBoutonImage::SetVisible(bool AVisible) {
  // Read before the inherited call, which changes it; the size is adjusted after it, because
  // AjusterTaille does nothing on a hidden button.
  const bool devientVisible = AVisible && !Visible();
  TWinControl::SetVisible(AVisible);
  if (devientVisible) AjusterTaille();
}
void TQLFlatBoutonImage::SetOnClick(TNotifyEvent AEvenement) { OnClick = std::move(AEvenement); }
void TQLFlatBoutonImage::SetHint(const String& AConseil) { TControl::SetHint(AConseil); }
void TQLFlatBoutonImage::SetShowHint(bool AAfficher) { TControl::SetShowHint(AAfficher); }
void TQLFlatBoutonImage::SetOnBeforeDestroy(TNotifyEvent AEvenement) { FOnDestruction = std::move(AEvenement); }
// For a command, pressed means busy: the group state is not involved, and Relacher must follow to
// end it.
void TQLFlatBoutonImage::Enfoncer() { DebutTraitement(); }
void TQLFlatBoutonImage::Relacher() { FinTraitement(); }

TRect TQLFlatBoutonImage::GetRectEcran() {
  const TPoint origine = ClientToScreen(Point(0, 0));
  return Bounds(origine.X, origine.Y, Width(), Height());
}

TPoint TQLFlatBoutonImage::GetPointMenu() {
  return ClientToScreen(Point(0, Height()));
}

// --- Painting ------------------------------------------------------------------

bool TQLFlatBoutonImage::AfficherFocus() {
  // No focus outline during a press, nor on a rounded face, whose shape the outline's straight
  // sides would not follow.
  return !AEtat(Enfonce) && TabStop() && !(FDrawButtonFace && FFaceStyle != fsRect);
}

bool TQLFlatBoutonImage::DessinerFondPersonnalise(EnumFBITypeImage AState) {
  if (!OnCustomBkg) return false;
  OnCustomBkg(this, Canvas(), AState);
  return true;
}

// Paints in layers, each over the last: background, image, caption, focus, then the OnPaint
// handler. The variable couleur, settled with the image, is used again for the caption.
void TQLFlatBoutonImage::Paint() {
  TCanvas& c = *Canvas();
  c.SetFont(*Font());
  CalculerTailleGlyphe();
  TRect z = ZoneBouton();
  const EnumFBITypeImage s = FOccupe ? FBITI_Down : FEtatAffiche;
  const bool actif = EtatActif(s);
  const bool legende = ACaption();
  // Without a face of its own, a button at rest stands on the dark window
  // colour in dark mode: the pale grey of the face table would leave its
  // white glyph unseen.
  const TColor fondSansFace = EstModeSombre() && FFaceColor == clNone ? GetCouleurFond() : FFaceColor;
  // 1. Background.
  if (DessinerFondPersonnalise(s) || !FDrawButtonFace) {
    // The custom background handler is the first operand of the test, so it is called even when
    // the button draws no face.
    if (FTypeImage != ImagePng) {
      DessinerFondEtat(c, z, s, false, !legende, FDrawButtonFace ? clNone : fondSansFace, clNone, clNone);
    } else if (FFaceColor != clNone) {
      c.Brush()->SetColor(FFaceColor);
      c.FillRect(z);
    }
  } else if (FFaceStyle == fsRect) {
    DessinerFondEtat(c, z, s, true, !legende, FFaceColor, clNone, clNone);
  } else if (Parent() != nullptr) {
    // The control is a rectangle, so the parent's colour is laid first to fill the corners outside
    // the rounded shape.
    c.Brush()->SetColor(Parent()->Color());
    c.FillRect(ClientRect());
    c.Brush()->SetColor(Enabled() ? FFaceColor : AugmenterLuminance(FFaceColor, 80));
    if (!actif) {
      c.Pen()->SetStyle(psClear);
    } else {
      // The outline must stand out from the face: lighter than a face dark enough for white text,
      // darker than a pale one.
      const bool texteBlanc = RapportContraste(clWhite, FFaceColor) >= 4.5;
      c.Pen()->SetColor(texteBlanc ? AugmenterLuminance(FFaceColor, 80) : AssombrirCouleur(FFaceColor, 80));
      c.Pen()->SetWidth(1);
      // Keeps the outline inside the control.
      z.Inflate(-1, -1);
    }
    if (FFaceStyle == fsRoundRect) {
      const int32_t coin = ValeurPourDPI(10, CurrentPPI());
      c.RoundRect(z, coin, coin);
    } else {
      // Corners as wide as the face is high make half circles at both ends.
      c.RoundRect(z, z.Height(), z.Height());
    }
    // A clear pen left on the canvas would make later outlines invisible.
    c.Pen()->SetStyle(psSolid);
  }
  // 2. Image.
  const TRect r = ZoneImage();
  TColor couleur = c.Font()->Color();
  if (FTypeImage == ImagePng) {
    EnumFBITypeImage etatImage = s;
    // With an image event or a menu, the picture reacts on its own: it shows the active state only
    // while the pointer is over it, not over the rest of the button.
    if ((OnImageClick || FPopupMenu != nullptr) && !AEtat(SurImage)) etatImage = FBITI_Normal;
    TQLPngImage* image = ImageEtat(etatImage);
    int32_t x = r.Left, y = r.Top + (r.Height() - image->Height()) / 2;
    if (FCaptionLayout == TypeFlatTextLayout::ftlBottom)
      x = r.Left + (r.Width() - image->Width()) / 2;
    else if (FCaptionLayout == TypeFlatTextLayout::ftlLeft)
      x = r.Right - image->Width();
    c.Draw(x, y, *image);
  } else {
    if (FCouleurEtat)
      couleur = actif ? FFaceColor : clWhite;
    else if (FTypeImage == ImageGlyphe)
      couleur = FGlyphe.FontColor;
    if (FFaceStyle == fsRect)
      DessinerFondEtat(c, z, s, FDrawButtonFace, !legende, FDrawButtonFace ? FFaceColor : fondSansFace, couleur,
                       FGlypheBas.Initialized() ? FGlypheBas.FontColor : clNone);
    if (Enabled() && AEtat(SurImage) && FGlypheBas.Initialized() &&
        (FDrawButtonFace || legende || FPopupMenu != nullptr))
      couleur = FGlypheBas.FontColor;
    // A glyph with no colour of its own, at rest on a dark colour of the
    // button's (the main window's dark bar): white, or the pictogram's grey
    // would leave it unseen.
    if (FTypeImage == ImageGlyphe && FGlyphe.FontColor == clNone && !FDrawButtonFace && Enabled() &&
        s == FBITI_Normal && fondSansFace != clNone && RapportContraste(clWhite, fondSansFace) >= 4.5)
      c.Font()->SetColor(clWhite);
    if (FTypeImage == ImagePoints && legende) {
      // A text-only face: its caption, no dots.
    } else if (FTypeImage == ImagePoints) {
      const int32_t d = ValeurPourDPI(4, CurrentPPI());
      const int32_t ecart = d / 3;
      // With d = 4 the gap is 1 and the three dots take 14; in a zone 20 wide they start 3 from
      // the left and advance by 5.
      const int32_t total = 3 * d + 2 * ecart;
      int32_t x = r.Left + (r.Width() - total) / 2;
      const int32_t y = r.Top + (r.Height() - d) / 2;
      c.Brush()->SetColor(couleur);
      c.Pen()->SetColor(couleur);
      for (int i = 0; i < 3; ++i, x += d + ecart) c.Ellipse(x, y, x + d, y + d);
    } else {
      // A copy, so that the state set for this painting does not alter the stored glyph, which
      // SetGlyphes compares.
      TypeInfoChar glyphe = FGlypheBas.Initialized() && GetDown() ? FGlypheBas : FGlyphe;
      glyphe.PictoState = !Enabled() ? TypeQuorFontState::efsDisabled
                          : (s == FBITI_Click || s == FBITI_Down || s == FBITI_DownMouseOn)
                              ? TypeQuorFontState::efsDown
                              : TypeQuorFontState::efsNormal;
      // No room left for it above its caption: the caption alone.
      if (glyphe.Initialized() && r.Height() > 0) DessinerGlyphe(c, r, glyphe, couleur);
    }
  }
  // 3. Caption.
  if (legende) {
    // The font is set again because the glyph step may have turned the canvas font white.
    c.SetFont(*Font());
    c.Font()->SetColor(Enabled() ? couleur : clGrayText);
    c.Brush()->SetStyle(bsClear);
    const int32_t t = FCaptionLineCount * c.TextHeight(u"0");
    const int32_t m = GetMargeImage();
    int32_t g, d;
    GetMargesHorizontales(m, g, d);
    TRect zt;
    uint32_t format = DT_WORDBREAK;
    if (FTypeImage == ImagePoints) {
      // A text-only face: its caption in the middle, on one line.
      zt = ClientRect();
      format = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    } else switch (FCaptionLayout) {
    case TypeFlatTextLayout::ftlRight:
      zt = Rect(r.Right, (Height() - t) / 2, Width() - d, (Height() - t) / 2 + t);
      format |= DT_LEFT;
      break;
    case TypeFlatTextLayout::ftlLeft:
      zt = Rect(g, (Height() - t) / 2, r.Left, (Height() - t) / 2 + t);
      format |= DT_RIGHT;
      break;
    case TypeFlatTextLayout::ftlCenter:
      zt = Rect(r.Right, (Height() - t) / 2, Width(), Height());
      format |= DT_LEFT;
      break;
    case TypeFlatTextLayout::ftlBottom:
      // A face too low for the image above its caption shows the caption
      // alone, in its middle.
      zt = Rect(g, r.Height() > 0 ? r.Bottom + m : m, Width() - d - g, Height() - m);
      format |= DT_CENTER;
      break;
    }
    if (FTypeImage != ImagePoints && (FCaptionLayout != TypeFlatTextLayout::ftlBottom || r.Height() <= 0)) {
      // The lines the caption takes, not the room kept for it, are
      // centred on the face: a one-line caption in a room of two sat in
      // its upper half.
      TRect mesure = Rect(zt.Left, 0, zt.Right, 0);
      // DT_CALCRECT draws nothing: it extends the rectangle to the height the wrapped text needs
      // at this width.
      c.DrawText(Caption(), mesure, format | DT_CALCRECT);
      const int32_t place = FCaptionLayout == TypeFlatTextLayout::ftlBottom ? zt.Height() : t;
      // std::clamp requires the lower bound not to exceed the upper, hence the max with 1 when no
      // room is left. A single line of 16 in a room of 32, on a face 40 high, is placed from 12 to
      // 28.
      const int32_t lignes = std::clamp(mesure.Height(), 1, std::max(1, place));
      const int32_t haut = FCaptionLayout == TypeFlatTextLayout::ftlBottom ? zt.Top + (zt.Height() - lignes) / 2
                                                                          : (Height() - lignes) / 2;
      zt = Rect(zt.Left, haut, zt.Right, haut + lignes);
    }
    c.TextRect(zt, Caption(), format);
  }
  // 4. Focus.
  if (!ComponentState().Contient(csDesigning) && AfficherFocus() && Focused()) {
    const TRect& q = z;
    // Eight corners, cutting each angle of the rectangle; the ninth point repeats the first
    // because Polyline does not close the figure.
    const TPoint points[] = {Point(q.Left + 2, q.Top),        Point(q.Right - 3, q.Top),
                             Point(q.Right - 1, q.Top + 2),   Point(q.Right - 1, q.Bottom - 3),
                             Point(q.Right - 3, q.Bottom - 1), Point(q.Left + 2, q.Bottom - 1),
                             Point(q.Left, q.Bottom - 3),     Point(q.Left, q.Top + 2),
                             Point(q.Left + 2, q.Top)};
    c.Pen()->SetColor(CouleurFocus);
    c.Pen()->SetWidth(1);
    c.Polyline(points);
  }
  // 5.
  if (OnPaint) OnPaint(this);
}

} // namespace Quorlin
