// The animated gauge of the waiting windows: three squares crossing a bar,
// rings that turn or pulse, picture loops, with an optional percentage,
// value over maximum or elapsed time.  A window timer of the interface
// thread draws each frame off-screen and shows it; a stopped gauge shows a
// still frame.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "ui/base/QLProgressionTypes.h"
#include "ui/base/TypeJeuCouleur.h"

#include <memory>
#include <vector>

namespace Quorlin {

// ---------------------------------------------------------------------------
// Geometry of the frames

// The thickness of a ring drawn in ARect.
int32_t EpaisseurAnneau(const TRect& ARect);
// The side of the square a loop picture takes in a height of AHauteur.
int32_t CoteCarre(int32_t AHauteur);
// The size of the cube picture in AWidth x AHeight: twice as wide as high.
TSize TailleCube(int32_t AWidth, int32_t AHeight);
// The angle in degrees, clockwise from three o'clock, that APosition has
// reached on a dial starting at the top.
double AngleProgression(double AMin, double AMax, double APosition);

// The frames of a picture loop, owned.
using TBoucleImages = std::vector<std::unique_ptr<TBitmap>>;

// The pictures of an animation's loop: its resource name pattern and its
// number of frames (0 without a loop).
const char16_t* ModeleNomImagesBoucle(TProgressionAnimation AAnimation);
int32_t NombreImagesBoucle(TProgressionAnimation AAnimation);

// Everything one frame is drawn from; the drawing moves Compteur (the
// animation's position) and Bascule (the colour swap of the alternating
// ring) on.
struct TypeImageJauge {
  String Libelle;
  int32_t Min = 0;
  int32_t Max = 100;
  int32_t Valeur = 0;
  // 0: no start time, so no elapsed time shown.
  TDateTime Debut = 0;
  TProgressCaptions Legendes;
  TJeuxCouleurs JeuCouleur;
  TColor Fond = clNone;
  TProgressionAnimation Animation = TProgressionAnimation::at3CarresAdmin;
  const TBoucleImages* Boucle = nullptr;  // not owned; nullptr: none
  int32_t IndiceImage = 0;
  int32_t Compteur = 0;
  bool Bascule = false;
};

// The counters' lines of a frame (elapsed time, then the percentage or the
// value over the maximum); empty when there is nothing to show.
std::vector<String> LignesCompteursJauge(const TypeImageJauge& AImage);
// One frame on the whole of AWidth x AHeight of the canvas.
void DessinerImageJauge(TCanvas& ACanvas, int32_t AWidth, int32_t AHeight, TypeImageJauge& AImage);
// The ring animations and the loops, in ARect (the frame inset by 1).
void DessinerAnimationRonde(TCanvas& ACanvas, const TRect& ARect, TypeImageJauge& AImage);
// The arc that grows, turns and shrinks, ending in a hole of the background.
void DessinerVariationVitesse(TCanvas& ACanvas, const TRect& ARect, int32_t& ACompteur, const TJeuxCouleurs& AJeu,
                              TColor AFond);

// ---------------------------------------------------------------------------
// The animation of a running gauge: its frame, its loop and its counters.
// The gauge's timer asks it for the next frame.

class TAnimationJauge {
public:
  TAnimationJauge();
  ~TAnimationJauge();
  TAnimationJauge(const TAnimationJauge&) = delete;
  TAnimationJauge& operator=(const TAnimationJauge&) = delete;

  // Sizes the frame, keeps the settings and prepares the loop's pictures.
  void SyncProps(int32_t AWidth, int32_t AHeight, const TJeuxCouleurs& AJeuCouleur, uint32_t AWaitDisplay,
                 TProgressionAnimation AAnimationType, TProgressCaptions ACaptionsType, TColor ABkgGroundColor);
  // The caption: ATitle and AValue on two lines, or AValue alone.
  void SyncCaptionTitle(const String& AValue, const String& ATitle);
  void SyncPosition(int32_t AMin, int32_t AMax, int32_t APosition);
  void SetStartAtTime(TDateTime A) { FStartAtTime = A; }

  // Counts the frame, moves the loop on every few frames and draws it.
  void ImageSuivante();
  // The time before the first frame and the time between two, in ms.
  uint32_t WaitDisplay() const { return FWaitDisplay; }
  static uint32_t Periode(TProgressionAnimation AAnimation);

  const TBitmap& Image() const { return *FBmpBuffer; }
  const TBoucleImages& Boucle() const { return FBmpArray; }
  int32_t BmpIndex() const { return FBmpIndex; }
  int32_t DrawPosition() const { return FDrawPosition; }
  const String& CaptionTitle() const { return FCaptionTitle; }

private:
  void PreparerImages();

  int32_t FBmpIndex = 0;
  int32_t FValue = 0;
  int32_t FMin = 0;
  int32_t FMax = 100;
  int32_t FDrawPosition = 0;
  std::unique_ptr<TBitmap> FBmpBuffer;
  TProgressionAnimation FAnimationType = TProgressionAnimation::at3CarresAdmin;
  TProgressCaptions FCaptions;
  TDateTime FStartAtTime = 0;
  TJeuxCouleurs FJeuCouleur;
  bool FState2 = false;
  uint32_t FWaitDisplay = 0;
  TBoucleImages FBmpArray;
  TColor FBkgGroundColor = clNone;
  String FCaptionTitle;
  int32_t FNombreImages = 0;
  int32_t FCompteurImages = 0;
};

} // namespace Quorlin
