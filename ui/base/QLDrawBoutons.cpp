/*
 * Draws, measures and handles clicks for the widgets built from a pictogram, a caption or a value.
 * Setters store glyphs, pictures and sizes; the width and height methods scale them, and the
 * painting methods pass rectangles, colours and states to shared drawing helpers. Painting also
 * leaves results behind, namely the rectangles where text and pictograms landed. In the button
 * row, painting first lays out the button rectangles, and the mouse, cursor and hint methods then
 * look up positions in them. Measurements rest on the current character size, so most of them
 * prepare the font first.
 */
#include "ui/base/QLDrawBoutons.h"

#include "common/foundation/DateFormat.h"
#include "platform/regional/FormatsLocaux.h"
#include "platform/rtl/Flux.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLGestionPngImage.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

// Reads TailleCar as it stands, so a caller whose font may have changed runs AppliquerPolice
// first. With no scaling and a character 15 pixels high the result is 2 * 2 + 15 = 19.
uint32_t HauteurUneLigne(TDrawControl& AWidget) {
  return uint32_t(2 * ValeurSelonPolice(AWidget.AppliquerZoom(2)) + AWidget.TailleCar.cy);
}

// ---------------------------------------------------------------------------
// Pictogram

void TDrawPictoClass::SetTaille(int32_t AHauteur, int32_t ALargeur) {
  // The widget and its pictogram get the same size: SetTaille(16, 0) gives 16 by 16 for both. A
  // different pictogram size has to be set afterwards with SetTaillePicto, because this method
  // overwrites it.
  Height = uint32_t(AHauteur);
  Width = uint32_t(ALargeur != 0 ? ALargeur : AHauteur);
  LargeurPicto = int32_t(Width);
  HauteurPicto = AHauteur;
  Redessiner();
}

// Changes the pictogram alone; Width and Height of the widget stay, and no repaint is asked for.
void TDrawPictoClass::SetTaillePicto(TSize ATaille) {
  LargeurPicto = ATaille.cx;
  HauteurPicto = ATaille.cy;
}

// The glyph is created with clNone, that is without a colour of its own, which lets the painting
// code apply the widget's font colour.
void TDrawPictoClass::SetGlyphe(TypeCodeChar ACode, int32_t AHauteur, int32_t ALargeur) {
  Glyphe = TypeInfoChar::CreateBasic(ACode, clNone, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal);
  SetTaille(AHauteur, ALargeur);
}

void TDrawPictoClass::SetInfoChar(const TypeInfoChar& AGlyphe, int32_t AHauteur, int32_t ALargeur) {
  Glyphe = AGlyphe;
  SetTaille(AHauteur, ALargeur);
}

// The second glyph replaces the first while a button is pressed or down. If it is not initialized,
// TDrawButton::Dessiner keeps the first one in those states too.
void TDrawPictoClass::SetInfoChars(const TypeInfoChar& AGlyphe, const TypeInfoChar& AGlypheActif,
                                   int32_t AHauteur, int32_t ALargeur) {
  Glyphe = AGlyphe;
  GlypheActif = AGlypheActif;
  SetTaille(AHauteur, ALargeur);
}

void TDrawPictoClass::ChargerImage(const String& ANomRessource) {
  Image = std::make_unique<TQLPngImage>();
  // Both glyphs go, because TDrawButton::GetHeight follows the pictogram height as soon as one of
  // them is initialized.
  Glyphe = TypeInfoChar::Empty();
  GlypheActif = TypeInfoChar::Empty();
  try {
    Image->LoadFromResourceNameNoDPI(ANomRessource);
  } catch (const EResNotFound&) {
    TGestionPngImage::GenericPngLoadFromRessError(Image.get(), 16);
  }
  int32_t largeur = Image->Width();
  // LargeurPicto is the width of one state, not of the strip: a strip 96 pixels wide gives 16.
  // ImageSixEtats must therefore be set before the picture is loaded.
  if (ImageSixEtats) largeur /= 6;
  LargeurPicto = ValeurSelonPolice(largeur);
  HauteurPicto = ValeurSelonPolice(Image->Height());
  // Called last, once the new picture and its sizes are in place, so that an override can rely on
  // them.
  ImageChangee();
}

// An Image object may exist without pixels, so its size is tested as well as the pointer. Callers
// use this test before they dereference Image.
bool TDrawPictoClass::ImageChargee() const { return Image && Image->Width() > 0 && Image->Height() > 0; }

void TDrawPictoClass::LibererRessources() {
  Image.reset();
  TDrawControl::LibererRessources();
}

// ---------------------------------------------------------------------------
// Picture

void TDrawImage::Dessiner() {
  // A loaded picture takes precedence over a glyph; with neither, nothing is painted.
  TCanvas* canvas = GetCanvas();
  if (!canvas) return;
  if (ImageChargee()) {
    canvas->Draw(Position.X, Position.Y, *Image);
  } else if (Glyphe.Initialized()) {
    // An unset colour leaves the glyph its own (or the canvas's) colour.
    if (Couleurs.FFontColor != clNone) canvas->Font()->SetColor(Couleurs.FFontColor);
    DessinerInfoChar(*canvas, GetBoundsRect(), Glyphe, taCenter, taVerticalCenter, canvas->Brush()->Color());
  }
}

int32_t TDrawImage::LargeurAuto() { return AppliquerZoom(ValeurSelonPolice(LargeurPicto)); }

uint32_t TDrawImage::GetHeight() {
  if (ImageChargee()) return uint32_t(ValeurSelonPolice(AppliquerZoom(Image->Height())));
  if (Glyphe.Initialized()) return uint32_t(AppliquerZoom(int32_t(Height)));
  // With neither a picture nor a glyph the widget takes up no height.
  return 0;
}

// ---------------------------------------------------------------------------
// Button

void TDrawButton::Initialiser() {
  // The base goes first, so that the button's own defaults below have the last word.
  TDrawPictoClass::Initialiser();
  AvecBordure = true;
  // Makes ChargerImage count the width of one state picture instead of the whole strip.
  ImageSixEtats = true;
  MargeImage = 2;
  AlignementTexte = taCenter;
  AlignementPicto = taCenter;
  Glyphe = TypeInfoChar::Empty();
  GlypheActif = TypeInfoChar::Empty();
}

void TDrawButton::ImageChangee() {
  // The state pictures were cut out of the former strip.
  for (auto& image : ImagesEtats) image.reset();
}

void TDrawButton::LibererRessources() {
  // The state pictures go before the strip they were cut from, which the base releases.
  for (auto& image : ImagesEtats) image.reset();
  TDrawPictoClass::LibererRessources();
}

// In this mode Dessiner does not pass the glyph on; it gives the flag to DessinerPictoEtTexte
// instead. The glyph still counts in GetHeight, which then returns the zoomed HauteurPicto.
void TDrawButton::SetPointsSuspension(bool B) {
  AvecPointsSuspension = B;
  if (B)
    Glyphe = TypeInfoChar::CreateBasic(C_icon_ellipsis_horizontal, clNone, TypeQuorFontState::efsNormal,
                                       TypeQuorFontRatio::rNormal);
}

// Without a picture the slot of the state stays as it is, and Dessiner passes on whatever pointer
// it holds, null included. The last argument is the number of pictures in the strip.
void TDrawButton::PreparerEtat(EnumFBITypeImage AEtat) {
  if (ImageChargee()) TGestionPngImage::AddOrUpdateState(ImagesEtats, Image.get(), AEtat, 6);
}

// The margin never falls below two pixels, even when MargeImage is 0.
int32_t TDrawButton::MargeImageDPI() const { return std::max(2, ValeurAuDPI(int32_t(MargeImage))); }

// A non-empty caption switches the border on, even if the owner had switched it off. An empty
// caption leaves the flag unchanged.
void TDrawButton::SetCaption(const String& S) {
  if (!S.empty()) AvecBordure = true;
  TDrawPictoClass::SetCaption(S);
}

// Without a caption or a canvas TailleTexte falls back on the size of one character, so it does
// not keep the measure of a former caption.
void TDrawButton::MesurerTexte() {
  TCanvas* canvas = GetCanvas();
  if (Caption.empty() || !canvas)
    TailleTexte = TailleCar;
  else
    TailleTexte = canvas->TextExtent(Caption);
}

int32_t TDrawButton::LargeurAuto() {
  if (GetCanvas()) AppliquerPolice();
  // With a pictogram of 16, a caption measuring 40 by 13 and no zoom, the width is 16 + 40 + 13 =
  // 69. Without a caption it is 16.
  int32_t largeur = AppliquerZoom(LargeurPicto);
  // The caption and a gap as wide as it is high.
  if (!Caption.empty()) largeur += TailleTexte.cx + TailleTexte.cy;
  return largeur;
}

uint32_t TDrawButton::GetWidth() {
  // A negative width is raised to 0 before the cast, which would otherwise turn it into a huge
  // unsigned number.
  const uint32_t largeur = uint32_t(std::max(0, LargeurAuto()));
  if (AjusterAuContenu) return largeur;
  // The content caps the width that was set: with content of 69, a set width of 100 gives 69 and
  // one of 50 stays 50.
  return std::min(TDrawPictoClass::GetWidth(), largeur);
}

uint32_t TDrawButton::GetHeight() {
  // A glyph decides the height through HauteurPicto. A button with a picture or only a caption is
  // one text line high.
  if (Glyphe.Initialized() || GlypheActif.Initialized()) return uint32_t(AppliquerZoom(HauteurPicto));
  return HauteurUneLigne(*this);
}

void TDrawButton::Dessiner() {
  TCanvas* canvas = GetCanvas();
  if (!canvas) return;
  // This one state selects the face, the strip picture and the glyph. A button held by Enfonce
  // counts as pressed.
  const EnumFBITypeImage etat = EtatImageDrawControl(Enabled, Presse || Enfonce, Down, Etats);
  // The state picture has to be prepared before ImagesEtats is read further down.
  if (ImageChargee()) PreparerEtat(etat);
  AppliquerPolice();
  if (RemesurerAvantDessin) MesurerTexte();
  // A size of zero falls back on the character height, then on a square. The height is filled in
  // first because the width copies it, and both values stay stored for later paints.
  if (HauteurPicto == 0) HauteurPicto = TailleCar.cy;
  if (LargeurPicto == 0) LargeurPicto = HauteurPicto;

  TRect R = GetBoundsRect();
  TypeInfoChar glyphe = TypeInfoChar::Empty();
  TColor couleur = canvas->Brush()->Color();
  DessinerFondEtat(*canvas, R, etat, AvecBordure, Caption.empty(), clNone, clNone, clNone);
  if (Glyphe.Initialized() && !AvecPointsSuspension) {
    glyphe = Glyphe;
    if (etat == FBITI_Click || etat == FBITI_Down || etat == FBITI_DownMouseOn) {
      // The choice is made on a local copy, so the stored glyphs stay unchanged from one paint to
      // the next.
      if (GlypheActif.Initialized()) glyphe = GlypheActif;
      // Read again because the face has been painted since the first reading, and the brush may
      // now hold another colour.
      couleur = canvas->Brush()->Color();
    } else {
      couleur = Couleurs.FClientColor;
    }
    // A colour carried by the glyph itself wins over the widget's font colour.
    if (glyphe.FontColor == clNone && Couleurs.FFontColor != clNone) canvas->Font()->SetColor(Couleurs.FFontColor);
    if (!CouleurSuperpositionDefinie(glyphe)) glyphe.InfoSuperposition.SuperposClr = TypeQuorFontColor::fcBaseColor;
  }
  R.Left += 1;
  R.Right -= 1;
  // The numeric value of the state is the index into the six slots. The pointer is null for a
  // button that never had a picture.
  const TQLPngImage* imageEtat = ImagesEtats[size_t(etat)].get();
  const TypeZonesPictoTexte zones = DessinerPictoEtTexte(
      *canvas, R, Caption, glyphe, imageEtat, MargeImageDPI(), TailleTexte, couleur, {otUneLigne},
      AvecPointsSuspension, AjusterAuContenu, DispositionPicto, AlignementTexte, AlignementPicto, PictoAGauche);
  RectTexte = zones.RectTexte;
  RectImage = zones.RectPicto;
}

void TDrawButton::Click() {
  // A click counts only if the button is enabled and a press was recorded; otherwise not even the
  // release below is run.
  if (!Enabled || !Presse) return;
  // Copied now, because a handler may change PointPresse before the release uses it.
  const TPoint p = PointPresse;
  // Released and repainted whatever the handler or the menu does.
  try {
    if (OnClick) OnClick(this);
    // Tested after OnClick, so a handler can still set or clear the menu for this very click.
    if (MenuPopup) {
      const TPoint menu = PointSousControle();
      AfficherMenu(menu.X, menu.Y);
    }
  } catch (...) {
    // The release runs here for a failing handler and below for a normal end, so exactly once per
    // click, and the exception then goes on to the caller.
    MouseUp(TShiftState{ssLeft}, p.X, p.Y);
    throw;
  }
  MouseUp(TShiftState{ssLeft}, p.X, p.Y);
}

void TDrawButton::AfficherMenu(int32_t, int32_t) {}

// ---------------------------------------------------------------------------
// Value field

void TDrawEdit::Initialiser() {
  TDrawControl::Initialiser();
  Bordure = 2;
  Genre = 0;
  Texte.clear();
  Alignement = taLeftJustify;
}

// Space at the left and right, at least two pixels. BordureDPI1 serves the top and bottom, where
// one pixel is enough.
int32_t TDrawEdit::BordureDPI() const { return std::max(2, ValeurAuDPI(int32_t(Bordure))); }

int32_t TDrawEdit::BordureDPI1() const { return std::max(1, ValeurAuDPI(int32_t(Bordure))); }

String TDrawEdit::FormaterNombre(double V) const {
  // Truncates towards zero and does not round: 2.7 gives 2 and -2.7 gives -2.
  if (Genre == 2) return IntToStr(int64_t(std::trunc(V)));
  // The inner Format builds the pattern and the outer one applies it: with NbDecimales at 2 the
  // pattern is "%.2f", and 3.14159 becomes 3.14.
  return AvecSeparateurDecimal(Format(Format(u"%%.%df", {NbDecimales}), {V}));
}

String TDrawEdit::TexteAffiche() const {
  switch (Genre) {
  case 1:
  case 2:
    return FormaterNombre(Valeur);
  case 3:
    return FormaterNombre(Valeur) + u" " + Texte;
  case 4:
    return HeureEnTexte(Valeur, 0);
  case 5:
    return FormaterDureeHeures(Valeur, 0);
  case 6: {
    // Zero and negative values stand for no date and show an empty field.
    if (Valeur <= 0) return String();
    String format, masque, vide;
    // The call fills three strings, of which only the display format is needed here.
    GetFormatsSaisieDate(format, masque, vide);
    return FormaterDateSelon(format, Valeur, FormatsLocaux());
  }
  default:
    return Texte;
  }
}

TCursor TDrawEdit::GetCursor() { return Enabled ? crIBeam : crDefault; }

uint32_t TDrawEdit::GetHeight() {
  AppliquerPolice();
  return uint32_t(2 * BordureDPI1() + TailleCar.cy);
}

int32_t TDrawEdit::LargeurAuto() {
  AppliquerPolice();
  // Ten characters of 7 pixels and a border of 2 give 10 * 7 + 4 = 74. Fewer than two characters
  // count as two.
  int32_t largeur = std::max<int32_t>(int32_t(NbCaracteres), 2) * TailleCar.cx + 2 * BordureDPI();
  // Adds a square as high as the inside of the field, plus half a side border as a gap. With a
  // character height of 13 and borders of 2 that is 17 + 1 - 4 = 14.
  if (Glyphe.Initialized()) largeur += int32_t(GetHeight()) + BordureDPI() / 2 - 2 * BordureDPI1();
  return largeur;
}

void TDrawEdit::Dessiner() {
  TCanvas* canvas = GetCanvas();
  if (!canvas) return;
  TRect R = GetBoundsRect();
  canvas->Pen()->SetColor(Etats.Contient(edSurvol) ? GetCouleurSurlignage() : GetCouleurBordureSaisie());
  canvas->Brush()->SetColor(GetCouleurFondSaisie(false));
  canvas->Rectangle(R);
  R.Left += BordureDPI();
  R.Right -= BordureDPI();
  R.Top += BordureDPI1();
  R.Bottom -= BordureDPI1();
  const String texte = TexteAffiche();
  // Cleared after the frame is filled, so that the text is drawn over that background without a
  // box of its own.
  canvas->Brush()->SetStyle(bsClear);
  canvas->Font()->SetColor(GetCouleurTexte(Enabled));
  if (Glyphe.Initialized()) {
    TRect rectGlyphe = R;
    rectGlyphe.Top += BordureDPI1() - 1;
    rectGlyphe.Bottom -= 1;
    const TRect dessine = DessinerInfoChar(*canvas, rectGlyphe, Glyphe, taRightJustify, taVerticalCenter, clNone);
    // The glyph is drawn before the text because its painted left edge decides where the text has
    // to end.
    R.Right = dessine.Left - BordureDPI() / 2;
  }
  canvas->Font()->SetStyle({fsBold});
  DessinerTexteAjuste(*canvas, R, texte, Alignement, {otUneLigne, otSansEllipse}, clNone);
}

// ---------------------------------------------------------------------------
// Transparent zone

void TTransparentZoneClick::PlacerZone(int32_t X, int32_t Y, int32_t W, int32_t H) {
  // Placing a zone also shows it, so a hidden zone comes back with its new rectangle.
  SetVisible(true);
  Width = uint32_t(W);
  Height = uint32_t(H);
  SetPosition(Point(X, Y));
}

void TTransparentZoneClick::PlacerZoneRect(const TRect& R) { PlacerZone(R.Left, R.Top, R.Width(), R.Height()); }

// ---------------------------------------------------------------------------
// Group of buttons

TColor TDrawGroupButtons::CouleurDe(TGroupButtonColor ACouleur) {
  switch (ACouleur) {
  case clrRed: return RGB(0xE4, 0x1D, 0x36);
  case clrLightRed: return RGB(0xF1, 0x6D, 0x71);
  case clrOrange: return RGB(0xE6, 0xA4, 0x46);
  case clrLightOrange: return RGB(0xF2, 0xD0, 0xA2);
  case clrGreen: return RGB(0x1E, 0x77, 0x51);
  case clrLightGreen: return RGB(0xC3, 0xDD, 0xCC);
  case clrBlue: return RGB(0x66, 0x99, 0xFF);
  case clrLightBlue: return RGB(0xB7, 0xCE, 0xFD);
  case clrGray: return RGB(0xBD, 0xBD, 0xBD);
  }
  // Reached for a value outside the enumeration, which gets the same grey as clrGray.
  return RGB(0xBD, 0xBD, 0xBD);
}

TColor TDrawGroupButtons::CouleurBouton(int32_t I) const { return CouleurDe(Boutons[size_t(I)].FActiveClr); }

bool TDrawGroupButtons::GetChecked(int32_t I) const { return BoutonValide(I) && Boutons[size_t(I)].FChecked; }

String TDrawGroupButtons::GetCaptionBouton(int32_t I) const {
  return BoutonValide(I) ? Boutons[size_t(I)].FCaption : String();
}

void TDrawGroupButtons::SetChecked(int32_t I, bool B) {
  // An invalid index or an unchanged state ends here, without a repaint.
  if (!BoutonValide(I) || Boutons[size_t(I)].FChecked == B) return;
  if (ModeSelection != 2) {
    for (TGroupButton& bouton : Boutons) bouton.FChecked = false;
    // In mode 1, unchecking the checked button checks it again, so that one choice remains.
    if (ModeSelection == 1) B = true;
  }
  Boutons[size_t(I)].FChecked = B;
  Redessiner();
}

// Uses the rectangles of the last CalculerRects. A point in a gap belongs to no button and gives
// -1.
int32_t TDrawGroupButtons::IndiceEn(int32_t X, int32_t Y) const {
  for (size_t i = 0; i < Boutons.size(); ++i)
    if (Boutons[i].FRect.Contains(Point(X, Y))) return int32_t(i);
  return -1;
}

// Half the space between two buttons: neighbours stand 2 * Ecart() apart.
int32_t TDrawGroupButtons::Ecart() const { return ValeurAuDPI(2); }

void TDrawGroupButtons::CalculerRects() {
  const int32_t E = Ecart();
  TRect R = GetBoundsRect();
  if (AjusterAuContenu) R.SetWidth(std::min(LargeurAuto(), R.Width()));
  const int32_t N = Count();
  // An empty row stops here, before the division by N and the call to back().
  if (N < 1) return;
  // With a width of 201, three buttons and E at 2, the gaps take 8 and each button gets 193 / 3 =
  // 64. They span 0 to 64, 68 to 132 and 136 to 200.
  const int32_t largeur = (R.Width() - (2 * N - 2) * E) / N;
  int32_t x = R.Left;
  for (int32_t i = 0; i < N; ++i) {
    TRect& r = Boutons[size_t(i)].FRect;
    r = Rect(x, R.Top, x + largeur, R.Bottom);
    x = r.Right + 2 * E;
  }
  // The last button takes the remainder of the division, so the row ends exactly at its right
  // edge: 201 in the example above.
  Boutons.back().FRect.Right = R.Right;
}

void TDrawGroupButtons::Effacer() {
  TCanvas* canvas = GetCanvas();
  if (!canvas) return;
  canvas->Brush()->SetColor(Couleurs.FClientColor == clNone ? GetCouleurFond() : Couleurs.FClientColor);
  // Dessiner relies on this call for the rectangles it paints in. Only the buttons are filled; the
  // gaps between them are left alone.
  CalculerRects();
  for (const TGroupButton& bouton : Boutons) canvas->FillRect(bouton.FRect);
}

int32_t TDrawGroupButtons::LargeurAuto() {
  const int32_t E = Ecart();
  AppliquerPolice();
  TCanvas* canvas = GetCanvas();
  if (!canvas) return 0;
  canvas->Font()->SetStyle({fsBold});
  const int32_t hauteur = int32_t(GetHeight());
  // GetHeight has run AppliquerPolice again, so bold is set once more before the captions are
  // measured. Checked buttons are painted bold and need that width.
  canvas->Font()->SetStyle({fsBold});
  int32_t D = 0;
  for (const TGroupButton& bouton : Boutons) {
    // The caption gets 40 percent of extra room: 50 pixels count as 70.
    int32_t largeur = int32_t(1.4 * canvas->TextWidth(bouton.FCaption));
    if (bouton.FInfoChar.Initialized())
      largeur += MesurerInfoChar(*canvas, Rect(0, 0, hauteur, hauteur), bouton.FInfoChar).Width() + 2 * E;
    D = std::max(D, largeur);
  }
  const int32_t N = Count();
  // All buttons are as wide as the widest one. Three buttons of 70 with E at 2 give 210 + 8 = 218,
  // with the same gaps as in CalculerRects.
  return D * N + (2 * N - 2) * E;
}

uint32_t TDrawGroupButtons::GetHeight() {
  AppliquerPolice();
  return HauteurUneLigne(*this);
}

void TDrawGroupButtons::Dessiner() {
  TCanvas* canvas = GetCanvas();
  if (!canvas) return;
  const int32_t E = Ecart();
  AppliquerPolice();
  // Once the mouse has left the widget, no button may stay highlighted.
  if (!Etats.Contient(edSurvol)) IndiceSurvol = -1;
  Effacer();
  const TFontStyles styleBase = canvas->Font()->Style();
  for (int32_t i = 0; i < Count(); ++i) {
    TGroupButton& bouton = Boutons[size_t(i)];
    canvas->Pen()->SetWidth(1);
    canvas->Font()->SetStyle(bouton.FInfoChar.Initialized() ? TFontStyles{fsBold} : styleBase);
    const TSize tailleCaption = canvas->TextExtent(bouton.FCaption);
    TRect r = bouton.FRect;
    r.Left += canvas->Pen()->Width() - 1;
    r.Top += canvas->Pen()->Width() - 1;
    TypeEtatsDrawControl sansSurvol = Etats;
    // The hover flag belongs to the whole row. It is removed here and given back below to the one
    // enabled button under the mouse.
    sansSurvol.Exclure(edSurvol);
    if (bouton.FChecked) {
      const TColor couleur =
          bouton.FCompteurMulti > 0 ? EclaircirCouleur(CouleurBouton(i)) : CouleurBouton(i);
      canvas->Brush()->SetColor(couleur);
      canvas->Font()->SetStyle({fsBold});
      DessinerFondEtat(*canvas, r, EtatImageDrawControl(bouton.FEnabled, Presse, false, sansSurvol), true, false,
                       couleur, GetCouleurTexteContrastee(couleur), clNone);
    } else {
      TypeEtatsDrawControl etats = sansSurvol;
      if (i == IndiceSurvol && bouton.FEnabled && Enabled) etats.Inclure(edSurvol);
      DessinerFondEtat(*canvas, r, EtatImageDrawControl(bouton.FEnabled, Presse, false, etats), true, false, clNone,
                       clNone, clNone);
    }
    // The face colour is read before the brush is cleared, because the pictogram and caption are
    // drawn with it as their surface colour.
    const TColor surface = canvas->Brush()->Color();
    canvas->Brush()->SetStyle(bsClear);
    r.Left += E / 2;
    r.Right -= E / 2;
    if (bouton.FCompteurMulti > 0) {
      // The counter is drawn first at the right, and the pictogram and caption share what remains
      // to its left.
      const TRect compteur = DessinerTexteAjuste(*canvas, r, Format(u" x%d", {bouton.FCompteurMulti}),
                                                 taRightJustify, {otUneLigne}, clNone);
      r.Right = compteur.Left;
    }
    const TypeZonesPictoTexte zones = DessinerPictoEtTexte(
        *canvas, r, bouton.FCaption, bouton.FInfoChar, nullptr, E, tailleCaption, surface, {otUneLigne}, false,
        AjusterAuContenu, DispositionPicto, bouton.FTextAlign, bouton.FPicHAlign, bouton.FPictoLeftPos);
    // GetHintAt compares the caption with this rectangle to find out whether it was cut.
    bouton.FDrawTextRect = zones.RectTexte;
    bouton.FDrawPicRect = zones.RectPicto;
  }
}

void TDrawGroupButtons::MouseDown(TShiftState, int32_t X, int32_t Y) {
  // No press is recorded: the faces never show a pressed state and the
  // base click stays silent; the owner hears of it through OnClicBouton.
  if (!Enabled) return;
  const int32_t I = IndiceEn(X, Y);
  if (I < 0 || !Boutons[size_t(I)].FEnabled) return;
  // The state of the whole row is kept, since SetChecked may clear other buttons than the one
  // clicked.
  std::vector<bool> avant;
  avant.reserve(Boutons.size());
  for (const TGroupButton& bouton : Boutons) avant.push_back(bouton.FChecked);
  if (ModeSelection == 1)
    SetChecked(I, true);
  else
    SetChecked(I, !Boutons[size_t(I)].FChecked);
  bool accepter = true;
  // The handler runs after the change and so sees the new state. Setting accepter to false brings
  // back the states saved above.
  if (OnClicBouton) OnClicBouton(this, I, accepter);
  if (!accepter)
    for (size_t i = 0; i < Boutons.size(); ++i) Boutons[i].FChecked = avant[i];
}

void TDrawGroupButtons::MouseMove(TShiftState Shift, int32_t X, int32_t Y) {
  TDrawControl::MouseMove(Shift, X, Y);
  const int32_t I = IndiceEn(X, Y);
  // Moving within one button does nothing more. Passing into a gap counts as a change too, with -1
  // as the index.
  if (I != IndiceSurvol) {
    IndiceSurvol = I;
    SetSurvol(true, TailleCar);
  }
}

TCursor TDrawGroupButtons::GetCursorAt(int32_t X, int32_t Y, TCursor ADefault) {
  const int32_t I = IndiceEn(X, Y);
  if (Enabled && I >= 0 && Boutons[size_t(I)].FEnabled) return Cursor;
  return ADefault;
}

String TDrawGroupButtons::GetHintAt(int32_t X, int32_t Y) {
  const int32_t I = IndiceEn(X, Y);
  if (!Enabled || I < 0 || !Boutons[size_t(I)].FEnabled) return String();
  const TGroupButton& bouton = Boutons[size_t(I)];
  const String T = bouton.FCompteurMulti >= 1 ? Format(u"%s x%d", {bouton.FCaption, bouton.FCompteurMulti})
                                              : bouton.FCaption;
  // A hint written by the owner wins; the caption is offered only in its absence.
  if (!bouton.FHint.empty()) return bouton.FHint;
  TCanvas* canvas = GetCanvas();
  if (!canvas) return String();
  AppliquerPolice();
  // Measured in bold for a checked button, as it was painted, or the comparison with the painted
  // rectangle would be off.
  if (bouton.FChecked) canvas->Font()->SetStyle({fsBold});
  return canvas->TextWidth(T) >= bouton.FDrawTextRect.Width() ? T : String();
}

} // namespace Quorlin
