/*
 * Draws a waiting gauge frame by frame on a timer. TQLGaugeInfinie holds the settings and the
 * timer; Demarrer creates a TAnimationJauge, and each tick has it draw the next frame into its
 * bitmap, which is then copied to the window. The counter and colour flip that carry over between
 * frames travel in a TypeImageJauge, filled before the drawing and read back after it. The
 * animation object lives from Demarrer to Arreter; without it, DessinerTampon draws a still frame
 * with the same functions. Property changes reach a running animation through
 * MettreAJourProprietes.
 */
#include "ui/base/QLGaugeInfinie.h"

#include "platform/rtl/Flux.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLDrawTypes.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Quorlin {

namespace {

constexpr TColor GrisClairNeutre = RGB(0xE2, 0xE2, 0xE2);

// The pixel height of the canvas's font.
int32_t HauteurPolice(TCanvas& ACanvas) {
  // A negative height is a character height, hence the absolute value; 0 asks for the default
  // size, which has to be measured.
  const int32_t h = ACanvas.Font()->Height();
  return h != 0 ? std::abs(h) : ACanvas.TextHeight(u"0");
}

bool EstAnimationAnneau(TProgressionAnimation A) {
  // Relies on the declaration order of the enumeration: a value added between these two counts as
  // a ring.
  return A >= TProgressionAnimation::atRotate && A <= TProgressionAnimation::atComboAbeille;
}

void EncadrerGris5(TCanvas& ACanvas, const TRect& ARect) {
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Brush()->SetColor(EchelleGris[5]);
  ACanvas.FrameRect(ARect);
}

// Angles are in degrees, clockwise from three o'clock, so -90 is the top. The canvas's brush is
// left in ACouleur.
void Secteur(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, double ADebut, double ABalayage,
             TColor ACouleur) {
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Brush()->SetColor(ACouleur);
  // An alpha of 0 means opaque here.
  FillPieGDIPlus(AGraphics, ACanvas, ARect, ADebut, ABalayage, 0, HachureUnie);
}

void Disque(TGPGraphics& AGraphics, TCanvas& ACanvas, const TRect& ARect, TColor ACouleur) {
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Brush()->SetColor(ACouleur);
  FillEllipseGDIPlus(AGraphics, ACanvas, ARect, 0, HachureUnie);
}

void DessinerTroisCarres(TCanvas& ACanvas, int32_t AWidth, int32_t AHeight, TypeImageJauge& AImage) {
  EncadrerGris5(ACanvas, Rect(0, 0, AWidth, AHeight));
  TRect r = Rect(0, 0, AWidth, AHeight);
  r.Inflate(-2, -2);
  const int32_t cote = r.Height();
  // The counter is the left edge of the first square. In a gauge 20 high the squares are 16 wide,
  // at the counter, 18 further and 36 further; with that size the counter restarts at -48.
  int32_t x = AImage.Compteur;
  for (int i = 0; i < 3; ++i) {
    ACanvas.Pen()->SetStyle(psSolid);
    ACanvas.Pen()->SetColor(clMaroon);
    ACanvas.Brush()->SetStyle(bsSolid);
    ACanvas.Brush()->SetColor(GetCouleurRouge(false));
    ACanvas.Rectangle(x, r.Top, x + cote, r.Top + cote);
    ACanvas.Brush()->SetColor(GetCouleurRouge(true));
    ACanvas.FillRect(Rect(x + 1, r.Top + 1, x + cote - 1, r.Top + 1 + ValeurAuDPI(2)));
    x += cote + 2;
  }
  AImage.Compteur += 2;
  // Past the right end the squares come back in from the left.
  if (AImage.Compteur >= AWidth) AImage.Compteur = -3 * cote;
}

} // namespace

// The elapsed time comes first, then the percentage or the position. The percentage wins when both
// are asked for.
std::vector<String> LignesCompteursJauge(const TypeImageJauge& AImage) {
  std::vector<String> lignes;
  if (AImage.Legendes.EstVide()) return lignes;
  // No line is written until the position has passed Min, which also keeps the divisions below
  // away from zero.
  const bool avance = AImage.Max > AImage.Min && AImage.Valeur > AImage.Min;
  if (AImage.Legendes.Contient(TProgressCaption::pcElapsed) && AImage.Debut != 0 && avance) {
    // The total is estimated from the rate the position has moved at.
    const double ecoule = std::max(0.0, std::round((MaintenantProgression() - AImage.Debut) * MsParJour) / 1000.0);
    // Rule of three: 10 s for 25 steps out of 100 makes 40 s in all. Both numbers are cut to whole
    // seconds and raised by one, so the line reads "11/41 s".
    const double total = ecoule * double(AImage.Max - AImage.Min) / double(AImage.Valeur - AImage.Min);
    lignes.push_back(Format(u"%d/%d s", {int64_t(std::trunc(ecoule)) + 1, int64_t(std::trunc(total)) + 1}));
  }
  if (avance) {
    if (AImage.Legendes.Contient(TProgressCaption::pcPerCent)) {
      // Raised to at least 1: 1 step out of 1000 is 0.1 and shows as "01%".
      const double pourcent = std::max(1.0, double(AImage.Valeur - AImage.Min) * 100.0 / double(AImage.Max - AImage.Min));
      lignes.push_back(Format(u"%.2d%%", {int64_t(std::trunc(pourcent))}));
    } else if (AImage.Legendes.Contient(TProgressCaption::pcMinMax)) {
      lignes.push_back(Format(u"%d / %d", {AImage.Valeur, AImage.Max}));
    }
  }
  return lignes;
}

namespace {

void DessinerCompteurs(TCanvas& ACanvas, const TRect& ARect, const TypeImageJauge& AImage) {
  const std::vector<String> lignes = LignesCompteursJauge(AImage);
  if (lignes.empty()) return;
  // The caption of the next frame is measured with the canvas's font.
  const TFont police = *ACanvas.Font();
  ACanvas.Font()->SetStyle({fsBold});
  ACanvas.Font()->SetColor(AImage.JeuCouleur.CouleurSombre);
  ACanvas.Brush()->SetStyle(bsClear);
  if (AImage.Animation == TProgressionAnimation::atCarreQuorlin) {
    const int32_t hauteur = std::max(1, ARect.Height() / 2);
    ACanvas.Font()->SetHeight(-hauteur);
    // The text starts to the right of the cube; with no loop of pictures its width counts as 0.
    const int32_t cube = AImage.Boucle && !AImage.Boucle->empty() ? AImage.Boucle->front()->Width() : 0;
    String texte;
    // The cube has a single line of text beside it, so the captions are joined with spaces.
    for (const String& l : lignes) texte += (texte.empty() ? u"" : u" ") + l;
    const TRect boite = Rect(ARect.Left + cube + hauteur / 2, ARect.Bottom - hauteur, ARect.Right, ARect.Bottom);
    DessinerTexteDansRect(ACanvas, boite, texte, taLeftJustify, {}, {otUneLigne, otSansEllipse}, clNone);
  } else {
    const int32_t h = ARect.Height();
    const int32_t epaisseur = EpaisseurAnneau(ARect);
    // Half of what the ring and the central square leave of the height, shared between the lines.
    // For a height of 168 with a ring of 14 and a square of 84, (168 - 14 - 84) / 2 = 35, so two
    // lines get 17 each.
    const int32_t hauteur = std::max(1, ((h - epaisseur - CoteCarre(h)) / 2) / int32_t(lignes.size()));
    ACanvas.Font()->SetHeight(-hauteur);
    // A band centred in the ring, one line each.
    const int32_t marge = epaisseur + hauteur + 2;
    TRect boite = Rect(ARect.Left, ARect.Top + marge, ARect.Right, ARect.Bottom - marge);
    const int32_t n = int32_t(lignes.size());
    for (int32_t i = 0; i < n; ++i) {
      TRect ligne = boite;
      // Both edges come from the line's index, so rounding leaves no gap or overlap: a band 101
      // high splits into 0..50 and 50..101.
      ligne.Top = boite.Top + boite.Height() * i / n;
      ligne.Bottom = boite.Top + boite.Height() * (i + 1) / n;
      DessinerTexteAjuste(ACanvas, ligne, lignes[size_t(i)], taCenter, {otUneLigne, otHalo}, clWhite);
    }
  }
  ACanvas.Font()->Assign(police);
  ACanvas.Brush()->SetStyle(bsSolid);
}

} // namespace

// ---------------------------------------------------------------------------
// Geometry

int32_t EpaisseurAnneau(const TRect& ARect) { return std::max(ValeurAuDPI(4), ARect.Height() / 12); }

// The side of the square inscribed in a disc whose diameter is about 5/7 of the height, hence the
// cosine of 45 degrees. For 140, the disc is 140 - 40 = 100 and the side 70. At least 1, so that a
// picture of this size is never empty.
int32_t CoteCarre(int32_t AHauteur) {
  return std::max(1, int32_t(std::trunc(std::cos(std::numbers::pi / 4) * double(AHauteur - (2 * AHauteur) / 7))));
}

TSize TailleCube(int32_t AWidth, int32_t AHeight) {
  int32_t w = AWidth;
  // The cube's picture is twice as wide as it is high, so a low gauge limits its width. For 100 by
  // 20, w becomes 40, c is (40 - 8) / 2 = 16, and the picture is 32 by 16.
  if (AHeight < w / 2) w = 2 * AHeight;
  const int32_t c = (w - w / 5) / 2;
  return {2 * c, c};
}

double AngleProgression(double AMin, double AMax, double APosition) {
  // Position 50 in 0..200 gives 90 - 90 = 0, a quarter turn from the top. When the bounds are
  // equal or reversed, the position itself is taken as degrees.
  if (AMin < AMax) return (APosition - AMin) * 360.0 / (AMax - AMin) - 90.0;
  return APosition - 90.0;
}

// PreparerImages fills the pattern with an index counted from 0: 3 gives "LoaderSequencePap03".
// NombreImagesBoucle says how many names are tried, so the two functions must change together.
const char16_t* ModeleNomImagesBoucle(TProgressionAnimation AAnimation) {
  switch (AAnimation) {
    case TProgressionAnimation::atComboPapillon: return u"LoaderSequencePap%.2d";
    case TProgressionAnimation::atComboAbeille: return u"LoaderSequenceAb%.2d";
    case TProgressionAnimation::atCarreQuorlin: return u"LoaderSequenceCube%.2d";
    default: return u"";
  }
}

int32_t NombreImagesBoucle(TProgressionAnimation AAnimation) {
  switch (AAnimation) {
    case TProgressionAnimation::atComboPapillon:
    case TProgressionAnimation::atComboAbeille: return 10;
    case TProgressionAnimation::atCarreQuorlin: return 26;
    default: return 0;
  }
}

// ---------------------------------------------------------------------------
// Frames

void DessinerImageJauge(TCanvas& ACanvas, int32_t AWidth, int32_t AHeight, TypeImageJauge& AImage) {
  const TRect tout = Rect(0, 0, AWidth, AHeight);
  ACanvas.Brush()->SetStyle(bsSolid);
  // The bitmap still holds the previous frame, so everything is covered before drawing.
  ACanvas.Brush()->SetColor(AImage.Fond);
  ACanvas.FillRect(tout);
  if (AImage.Animation == TProgressionAnimation::at3CarresAdmin) {
    DessinerTroisCarres(ACanvas, AWidth, AHeight, AImage);
    return;
  }
  if (!AImage.Libelle.empty()) EncadrerGris5(ACanvas, tout);
  TRect r = tout;
  // One pixel in, so that the drawing stays off the border.
  r.Inflate(-1, -1);
  DessinerAnimationRonde(ACanvas, r, AImage);
}

void DessinerVariationVitesse(TCanvas& ACanvas, const TRect& ARect, int32_t& ACompteur, const TJeuxCouleurs& AJeu,
                              TColor AFond) {
  std::unique_ptr<TGPGraphics> gp = CreerGPGraphics(ACanvas);
  // The counter runs from 0 to 450 in three phases. Below 90 the sector grows from the top, up to
  // 360 a quarter sector turns, and after that it shrinks towards the top. At 40 it covers 40
  // degrees from -90; at 400 it starts at 220 and covers 50, ending at 270, the top again.
  const int32_t c = ACompteur;
  if (c < 90)
    Secteur(*gp, ACanvas, ARect, -90, c, AJeu.CouleurSombre);
  else if (c < 360)
    Secteur(*gp, ACanvas, ARect, c - 180, 90, AJeu.CouleurSombre);
  else
    Secteur(*gp, ACanvas, ARect, c - 180, 450 - c, AJeu.CouleurSombre);
  TRect trou = ARect;
  const int32_t retrait = EpaisseurAnneau(ARect) / 2;
  trou.Inflate(-retrait, -retrait);
  // Drawn after the sector, the disc in the background colour leaves only an arc of the ring.
  Disque(*gp, ACanvas, trou, AFond);
  // Grows at 4 degrees a frame, turns at 8, then shrinks at 4.
  ACompteur += c < 90 ? 4 : c < 360 ? 8 : 4;
  if (ACompteur > 450) ACompteur = 0;
}

void DessinerAnimationRonde(TCanvas& ACanvas, const TRect& ARect, TypeImageJauge& AImage) {
  const TProgressionAnimation animation = AImage.Animation;
  const bool anneau = EstAnimationAnneau(animation);
  TRect r = ARect;
  // A ring needs a square. This one starts at the left edge; the caption branch below centres it
  // again.
  if (anneau) r.SetWidth(r.Height());
  if (!AImage.Libelle.empty()) {
    const int32_t hauteur = HauteurPolice(ACanvas);
    const int32_t zone = 3 * hauteur;
    // The caption gets three text heights at the bottom, and is left out when that would take more
    // than half. In a zone 168 high with a font of 16, it takes 48, and the ring keeps 168 - 48 -
    // 8 = 112.
    if (zone <= r.Height() / 2) {
      const TRect rectLibelle = Rect(ARect.Left, r.Bottom - zone, ARect.Right, r.Bottom);
      ACanvas.Brush()->SetStyle(bsClear);
      DessinerTexteAjuste(ACanvas, rectLibelle, AImage.Libelle, taCenter, {}, clNone);
      ACanvas.Brush()->SetStyle(bsSolid);
      r.Bottom -= zone;
      r.Top += hauteur / 2;
      if (anneau) {
        const int32_t cote = std::max(0, r.Height());
        r.Left = ARect.Left + (ARect.Width() - cote) / 2;
        r.SetWidth(cote);
      }
    }
  }
  const TBitmap* image = nullptr;
  if (AImage.Boucle && AImage.IndiceImage >= 0 && size_t(AImage.IndiceImage) < AImage.Boucle->size()) {
    image = (*AImage.Boucle)[size_t(AImage.IndiceImage)].get();
    // An index outside the loop only means no picture, but a missing or empty picture ends the
    // frame here, and the counter does not move.
    if (!image || image->Empty()) return;
  }
  const TJeuxCouleurs& jeu = AImage.JeuCouleur;
  switch (animation) {
    case TProgressionAnimation::atAlternate: {
      std::unique_ptr<TGPGraphics> gp = CreerGPGraphics(ACanvas);
      // An odd number of sectors: the colours swap at every frame.
      for (int32_t debut = -90; debut <= 330; debut += 30) {
        // From -90 to 330 there are 15 sectors for 12 places; the last three cover the first three
        // in the same colours. Fifteen flips leave Bascule reversed for the next frame.
        AImage.Bascule = !AImage.Bascule;
        Secteur(*gp, ACanvas, r, debut, 20, AImage.Bascule ? jeu.CouleurClaire : jeu.CouleurSombre);
      }
      AImage.Compteur += 2;
      if (AImage.Compteur > 360) AImage.Compteur = 0;
      break;
    }
    case TProgressionAnimation::atSpeedVariation:
      DessinerVariationVitesse(ACanvas, r, AImage.Compteur, jeu, AImage.Fond);
      break;
    case TProgressionAnimation::atComboPapillon:
    case TProgressionAnimation::atComboAbeille:
      DessinerVariationVitesse(ACanvas, r, AImage.Compteur, jeu, AImage.Fond);
      // After the ring, whose inner disc would otherwise cover the picture.
      if (image) DessinerImageAlignee(ACanvas, r, image, taCenter, taVerticalCenter);
      break;
    case TProgressionAnimation::atCarreQuorlin:
      if (image) DessinerImageAlignee(ACanvas, r, image, taLeftJustify, taVerticalCenter);
      break;
    case TProgressionAnimation::atRotate: {
      std::unique_ptr<TGPGraphics> gp = CreerGPGraphics(ACanvas);
      if (AImage.Legendes.Contient(TProgressCaption::pcPerCent)) {
        // The marks fill up with the gauge's position.
        const double a = AngleProgression(AImage.Min, AImage.Max, AImage.Valeur);
        // Both loops share this angle, so the second goes on where the first stopped. At 25 in
        // 0..100, a is 0: the three marks from -90 to -30 are dark and the nine from 0 to 240
        // grey.
        int32_t debut = -90;
        for (; debut < a; debut += 30) Secteur(*gp, ACanvas, r, debut, 20, jeu.CouleurSombre);
        for (; debut < 270; debut += 30) Secteur(*gp, ACanvas, r, debut, 20, GrisClairNeutre);
      } else {
        const double a = AngleProgression(AImage.Min, AImage.Max, AImage.Compteur);
        // Cut to a multiple of 30, so that the pair of marks jumps from place to place instead of
        // sliding. With equal bounds and a counter of 100, a is 10 and the marks stand at 0 and
        // 30.
        const int32_t b = 30 * (int32_t(std::trunc(a)) / 30);
        Secteur(*gp, ACanvas, r, b, 20, jeu.CouleurSombre);
        Secteur(*gp, ACanvas, r, b + 30, 20, jeu.CouleurSombre);
        AImage.Compteur += 2;
        if (AImage.Compteur > 360) AImage.Compteur = 0;
      }
      break;
    }
    case TProgressionAnimation::at3CarresAdmin: break;
  }
  // The sectors of these two reach the centre; a disc in the background colour hollows them into a
  // ring. For r 160 high, the disc is 160 - 2 * 32 = 96 across.
  if (animation == TProgressionAnimation::atRotate || animation == TProgressionAnimation::atAlternate) {
    TRect trou = r;
    const int32_t retrait = r.Height() / 5;
    trou.Inflate(-retrait, -retrait);
    std::unique_ptr<TGPGraphics> gp = CreerGPGraphics(ACanvas);
    Disque(*gp, ACanvas, trou, AImage.Fond);
  }
  // Last, because the disc would cover text written in the middle of the ring.
  DessinerCompteurs(ACanvas, r, AImage);
}

// ---------------------------------------------------------------------------
// TAnimationJauge

TAnimationJauge::TAnimationJauge() : FBmpBuffer(std::make_unique<TBitmap>()) {
  FBmpBuffer->SetPixelFormat(pf32bit);
}

TAnimationJauge::~TAnimationJauge() = default;

// The timer interval between two frames. atAlternate swaps its colours at every frame, so it has
// the longest.
uint32_t TAnimationJauge::Periode(TProgressionAnimation AAnimation) {
  switch (AAnimation) {
    case TProgressionAnimation::at3CarresAdmin:
    case TProgressionAnimation::atRotate: return 20;
    case TProgressionAnimation::atAlternate: return 200;
    default: return 10;
  }
}

void TAnimationJauge::SyncProps(int32_t AWidth, int32_t AHeight, const TJeuxCouleurs& AJeuCouleur,
                                uint32_t AWaitDisplay, TProgressionAnimation AAnimationType,
                                TProgressCaptions ACaptionsType, TColor ABkgGroundColor) {
  // A negative size becomes an empty buffer.
  FBmpBuffer->SetSize(std::max(0, AWidth), std::max(0, AHeight));
  FJeuCouleur = AJeuCouleur;
  FAnimationType = AAnimationType;
  FWaitDisplay = AWaitDisplay;
  FCaptions = ACaptionsType;
  FBkgGroundColor = ABkgGroundColor;
  // Must stay last: the pictures depend on the buffer's size, the animation type and the
  // background just stored.
  PreparerImages();
}

void TAnimationJauge::SyncCaptionTitle(const String& AValue, const String& ATitle) {
  // The title goes on its own line above the caption. Only the text is kept here; the pictures
  // take account of it at the next SyncProps.
  FCaptionTitle = ATitle.empty() ? AValue : ATitle + u"\r\n" + AValue;
}

void TAnimationJauge::SyncPosition(int32_t AMin, int32_t AMax, int32_t APosition) {
  FMin = AMin;
  FMax = AMax;
  FValue = APosition;
}

void TAnimationJauge::PreparerImages() {
  // The loop is rebuilt at every call while FBmpIndex stays as it was; ImageSuivante wraps it, and
  // DessinerAnimationRonde checks it before use.
  FBmpArray.clear();
  TCanvas& canvas = *FBmpBuffer->Canvas();
  InitialiserPoliceStandard(canvas.Font());
  canvas.Font()->SetSize(12);
  const int32_t f = std::abs(canvas.Font()->Height());
  const int32_t largeur = FBmpBuffer->Width();
  const int32_t hauteur = FBmpBuffer->Height();
  TSize taille;
  if (FAnimationType == TProgressionAnimation::atCarreQuorlin) {
    taille = TailleCube(largeur, hauteur);
  } else {
    int32_t disponible = hauteur;
    if (!FCaptionTitle.empty()) {
      // At most a sixth of the height, since three text heights are reserved for the caption and
      // it is dropped beyond half.
      canvas.Font()->SetHeight(-std::min(f, std::max(1, hauteur / 6)));
      const int32_t zone = 3 * canvas.TextHeight(u"0");
      // The same limit as in DessinerAnimationRonde, so that the pictures are sized for the ring
      // that will really be drawn.
      if (zone <= hauteur / 2) disponible -= zone;
    }
    const int32_t cote = CoteCarre(disponible);
    taille = {cote, cote};
  }
  FNombreImages = NombreImagesBoucle(FAnimationType);
  const String modele = ModeleNomImagesBoucle(FAnimationType);
  // This value serves when the list has no scheme of the name looked for below.
  TColor mandarine = RGB(0xFF, 0xCA, 0x80);
  for (const TJeuxCouleurs& j : ListeJeuxCouleurs())
    if (j.Nom == Res(QLJeuxCouleurs_RS_Mandarine)) mandarine = j.CouleurMoyen;
  for (int32_t i = 0; i < FNombreImages; ++i) {
    auto image = std::make_unique<TBitmap>(taille.cx, taille.cy);
    // The background goes under the picture, whichever of the two branches below draws it.
    image->Canvas()->Brush()->SetColor(FBkgGroundColor);
    image->Canvas()->FillRect(Rect(0, 0, taille.cx, taille.cy));
    const uint8_t* octets = nullptr;
    size_t nombre = 0;
    TBitmap source;
    // Finding the resource is not enough: one that does not load as a bitmap takes the other
    // branch as well.
    if (ChercherRessource(Format(modele, {i}), u"RCDATA", octets, nombre) && source.ChargerDepuisOctets(octets, nombre)) {
      RedimensionnerBicubique(source, taille.cx, taille.cy);
      image->Canvas()->Draw(0, 0, source);
    } else {
      // The program holds no frame pictures: the butterfly stands for them.
      DessinerInfoChar(*image->Canvas(), Rect(0, 0, taille.cx, taille.cy),
                       TypeInfoChar::CreateBasic(C_icon_papillon_notif, mandarine, TypeQuorFontState::efsNormal,
                                                 TypeQuorFontRatio::rGrand),
                       taCenter, taVerticalCenter, FBkgGroundColor);
    }
    FBmpArray.push_back(std::move(image));
  }
}

void TAnimationJauge::ImageSuivante() {
  ++FCompteurImages;
  // Pictures change more slowly than frames: at every second frame for the cube, at every fifth
  // for the others.
  const int32_t pas = FAnimationType == TProgressionAnimation::atCarreQuorlin ? 2 : 5;
  if (FCompteurImages % pas == 0) {
    ++FBmpIndex;
    if (FBmpIndex >= int32_t(FBmpArray.size())) FBmpIndex = 0;
  }
  TypeImageJauge image;
  image.Libelle = FCaptionTitle;
  image.Min = FMin;
  image.Max = FMax;
  image.Valeur = FValue;
  image.Debut = FStartAtTime;
  image.Legendes = FCaptions;
  image.JeuCouleur = FJeuCouleur;
  image.Fond = FBkgGroundColor;
  image.Animation = FAnimationType;
  // Lent for this call only; the array stays with the animation.
  image.Boucle = &FBmpArray;
  image.IndiceImage = FBmpIndex;
  image.Compteur = FDrawPosition;
  image.Bascule = FState2;
  DessinerImageJauge(*FBmpBuffer->Canvas(), FBmpBuffer->Width(), FBmpBuffer->Height(), image);
  // The drawing has moved these two on. Unless they are kept, every frame would start from the
  // same state and the ring would stand still.
  FDrawPosition = image.Compteur;
  FState2 = image.Bascule;
}

} // namespace Quorlin

namespace Quorlin {

// ---------------------------------------------------------------------------
// TQLGaugeInfinie

TQLGaugeInfinie::TQLGaugeInfinie(TComponent* AOwner)
    : TQLDoubleBufferedCtrl(AOwner), FMinuteur([this] { DessinerEtAfficher(); }) {
  FJeuCouleur = JeuCouleursNeutre();
  FCouleurFondArret = GetCouleurFond();
  FCouleurFondAnimation = GetCouleurFond();
  SetBounds(Left(), Top(), 100, 20);
  SetParentColor(true);
}

// The timer's callback holds this, so it is stopped before the members are destroyed.
TQLGaugeInfinie::~TQLGaugeInfinie() { Arreter(); }

bool TQLGaugeInfinie::EstAnime() const {
  // Also true during the display delay, before any frame has been drawn.
  return !ComponentState().Contient(csDesigning) && HandleAllocated() && FAnimation != nullptr;
}

TColor TQLGaugeInfinie::CouleurFondCourante() const { return ParentColor() ? Color() : FCouleurFondAnimation; }

int32_t TQLGaugeInfinie::HauteurPreferee() const {
  return FAnimationType == TProgressionAnimation::at3CarresAdmin ? 22 : 168;
}

void TQLGaugeInfinie::Demarrer() {
  if (ComponentState().Contient(csDesigning)) return;
  if (!ParentColor() && FDelaiAffichage == 0) SetColor(CouleurFondCourante());
  // Without a window nothing starts; CreateWnd tries again for a gauge with StartAuto. A second
  // call leaves a running animation alone.
  if (!HandleAllocated() || FAnimation) return;
  FAnimation = std::make_unique<TAnimationJauge>();
  // After the creation, since DefinirPosition passes the position on only to an existing
  // animation.
  ReinitialiserPosition();
  // Before SyncProps, which needs the caption to know how much room the pictures have.
  FAnimation->SyncCaptionTitle(FLibelle, FTitre);
  FAnimation->SyncProps(Width(), Height(), FJeuCouleur, FDelaiAffichage, FAnimationType, FProgressCaptions,
                        CouleurFondCourante());
  FAnimation->SetStartAtTime(MaintenantProgression());
  if (FDelaiAffichage > 0) {
    // The first tick comes only after the whole delay, so a gauge stopped before then never shows
    // a frame.
    FMinuteur.Demarrer(FDelaiAffichage);
  } else {
    FMinuteur.Demarrer(TAnimationJauge::Periode(FAnimationType));
    // The first frame is drawn now instead of one interval later.
    DessinerEtAfficher();
  }
}

void TQLGaugeInfinie::Arreter() {
  if (ComponentState().Contient(csDesigning)) return;
  if (!ParentColor()) SetColor(FCouleurFondArret);
  // The timer stops before the animation it draws from is released.
  FMinuteur.Arreter();
  FAnimation.reset();
  // The still frame comes back.
  if (HandleAllocated() && Visible() && !ComponentState().Contient(csDestroying)) Invalidate();
}

void TQLGaugeInfinie::DessinerEtAfficher() {
  // A tick without an animation has nothing to draw.
  if (!FAnimation) return;
  const uint32_t periode = TAnimationJauge::Periode(FAnimationType);
  // The display delay is waited once, before the first frame.
  if (FMinuteur.Intervalle() != periode) FMinuteur.Demarrer(periode);
  // A failure stops the timer; otherwise it could come back at every tick.
  try {
    FAnimation->ImageSuivante();
    // Straight to the window, without waiting for a paint message.
    if (HandleAllocated()) CanvasFenetre()->Draw(0, 0, FAnimation->Image());
  } catch (const std::exception&) {
    // The gauge keeps its last frame until it is stopped.
    FMinuteur.Arreter();
  }
}

void TQLGaugeInfinie::DefinirPosition(int32_t AMin, int32_t AMax, int32_t APosition) {
  // Reversed bounds are put in order: (100, 0, 120) becomes 0..100 with the position at 100. With
  // equal bounds the position is kept as given.
  FMin = std::min(AMin, AMax);
  FMax = std::max(AMin, AMax);
  FPosition = FMin < FMax ? std::clamp(APosition, FMin, FMax) : APosition;
  if (FAnimation) FAnimation->SyncPosition(FMin, FMax, FPosition);
}

// The 0 is brought within the bounds: a gauge of 10..50 restarts at 10.
void TQLGaugeInfinie::ReinitialiserPosition() { DefinirPosition(FMin, FMax, 0); }

void TQLGaugeInfinie::SetAnimationType(TProgressionAnimation A) {
  // An unchanged type is worth testing for, because the update below rebuilds every picture.
  if (A == FAnimationType) return;
  FAnimationType = A;
  MettreAJourProprietes();
}

void TQLGaugeInfinie::SetProgressCaptions(TProgressCaptions A) {
  if (A == FProgressCaptions) return;
  FProgressCaptions = A;
  MettreAJourProprietes();
}

void TQLGaugeInfinie::SetJeuCouleur(const TJeuxCouleurs& A) {
  FJeuCouleur = A;
  MettreAJourProprietes();
  // A running gauge shows the new colours at its next frame; only the still one has to be
  // repainted.
  if (!EstAnime()) Invalidate();
}

void TQLGaugeInfinie::SetLibelle(const String& A) {
  FLibelle = A;
  RedessinerLibelle();
}

void TQLGaugeInfinie::SetTitre(const String& A) {
  FTitre = A;
  RedessinerLibelle();
}

void TQLGaugeInfinie::RedessinerLibelle() {
  if (EstAnime()) {
    FAnimation->SyncCaptionTitle(FLibelle, FTitre);
    // The caption's zone changes the size of the loop's pictures.
    MettreAJourProprietes();
  } else {
    Invalidate();
  }
}

void TQLGaugeInfinie::SetCouleurFondArret(TColor A) {
  FCouleurFondArret = A;
  if (!EstAnime()) Invalidate();
}

void TQLGaugeInfinie::MettreAJourProprietes() {
  if (!EstAnime()) return;
  // The delay passed is 0, since the animation is already under way. The caption is not passed
  // here, so RedessinerLibelle hands it over first.
  FAnimation->SyncProps(Width(), Height(), FJeuCouleur, 0, FAnimationType, FProgressCaptions, CouleurFondCourante());
  // No display delay any more; a new animation may run at another pace.
  if (FMinuteur.Active()) FMinuteur.Demarrer(TAnimationJauge::Periode(FAnimationType));
}

void TQLGaugeInfinie::Rafraichir() {
  TQLDoubleBufferedCtrl::Rafraichir();
  MettreAJourProprietes();
}

void TQLGaugeInfinie::DessinerTampon(int32_t AWidth, int32_t AHeight) {
  TCanvas& canvas = *GetCanvas();
  if (EstAnime()) {
    // The window shows the frames; a repaint meanwhile keeps the last one.
    canvas.Draw(0, 0, FAnimation->Image());
    return;
  }
  TypeImageJauge image;
  image.Libelle = FTitre.empty() ? FLibelle : FTitre + u"\r\n" + FLibelle;
  image.Min = FMin;
  image.Max = FMax;
  // The designer shows a sample position; at run time the still gauge stands at 0.
  image.Valeur = ComponentState().Contient(csDesigning) ? 90 : 0;
  image.Compteur = image.Valeur;
  image.Legendes = FProgressCaptions;
  image.JeuCouleur = FJeuCouleur;
  image.Fond = FCouleurFondArret;
  image.Animation = FAnimationType;
  // The counter moved on by this call belongs to a local copy and is dropped, so repaints do not
  // make the still gauge advance.
  DessinerImageJauge(canvas, AWidth, AHeight, image);
}

void TQLGaugeInfinie::SetVisible(bool A) {
  // Compared before the base call, which changes Visible. Showing a gauge already shown must not
  // start it again.
  const bool change = A != Visible();
  TQLDoubleBufferedCtrl::SetVisible(A);
  if (!change || ComponentState().Contient(csDesigning)) return;
  if (!A)
    Arreter();
  else if (StartAuto && !EstAnime())
    Demarrer();
}

void TQLGaugeInfinie::SetParent(TWinControl* AParent) {
  TQLDoubleBufferedCtrl::SetParent(AParent);
  if (ParentColor()) {
    // DessinerTampon uses FCouleurFondArret without looking at ParentColor, so the inherited
    // colour is copied into it.
    FCouleurFondArret = Color();
    FCouleurFondAnimation = Color();
  }
}

void TQLGaugeInfinie::CreateWnd() {
  // The base call comes first, because Demarrer does nothing without a window handle.
  TQLDoubleBufferedCtrl::CreateWnd();
  // A gauge set to start by itself starts when its window comes.
  if (StartAuto && Visible() && !EstAnime() && !ComponentState().Contient(csDesigning)) Demarrer();
}

void TQLGaugeInfinie::DestroyWnd() {
  // Stopped while the window still exists, so that no tick draws on one that is gone. If the
  // window is created again, CreateWnd restarts a visible gauge that has StartAuto.
  Arreter();
  TQLDoubleBufferedCtrl::DestroyWnd();
}

} // namespace Quorlin
