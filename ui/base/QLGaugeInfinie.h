// The animated gauge of the waiting windows: three squares crossing a bar,
// rings that turn or pulse, picture loops, with an optional percentage,
// value over maximum or elapsed time.  A window timer of the interface
// thread draws each frame off-screen and shows it (only the interface
// thread may touch a window); a stopped gauge shows a still frame.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "ui/base/QLDoubleBufferedCtrl.h"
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

// ---------------------------------------------------------------------------
// The gauge.  Stopped, it shows a still frame; Demarrer starts a window
// timer at the animation's frame period, each tick drawing the next frame
// off-screen and copying it onto the window; Arreter stops the timer and
// brings the still frame back.  Hiding the gauge or destroying its window
// stops it; showing it starts it again only with StartAuto.

class TQLGaugeInfinie : public TQLDoubleBufferedCtrl {
  QL_CLASSE(TQLGaugeInfinie, TQLDoubleBufferedCtrl)
public:
  explicit TQLGaugeInfinie(TComponent* AOwner);
  ~TQLGaugeInfinie() override;

  // Start when the gauge becomes visible.
  bool StartAuto = false;

  void Demarrer();
  void Arreter();
  // The range is put in order; the position is held inside a non-empty one.
  void DefinirPosition(int32_t AMin, int32_t AMax, int32_t APosition);
  void ReinitialiserPosition();

  TProgressionAnimation AnimationType() const { return FAnimationType; }
  void SetAnimationType(TProgressionAnimation A);
  TProgressCaptions ProgressCaptions() const { return FProgressCaptions; }
  void SetProgressCaptions(TProgressCaptions A);
  int32_t Min() const { return FMin; }
  int32_t Max() const { return FMax; }
  int32_t Position() const { return FPosition; }
  const TJeuxCouleurs& JeuCouleur() const { return FJeuCouleur; }
  void SetJeuCouleur(const TJeuxCouleurs& A);
  uint32_t DelaiAffichage() const { return FDelaiAffichage; }
  void SetDelaiAffichage(uint32_t AMillisecondes) { FDelaiAffichage = AMillisecondes; }
  const String& Libelle() const { return FLibelle; }
  void SetLibelle(const String& A);
  const String& Titre() const { return FTitre; }
  void SetTitre(const String& A);
  TColor CouleurFondArret() const { return FCouleurFondArret; }
  void SetCouleurFondArret(TColor A);
  TColor CouleurFondAnimation() const { return FCouleurFondAnimation; }
  void SetCouleurFondAnimation(TColor A) { FCouleurFondAnimation = A; }

  // 96-dpi pixels: 22 for the squares, 168 for the rings and loops.
  int32_t HauteurPreferee() const;
  TColor CouleurFondCourante() const;
  bool EstAnime() const;
  // The running animation, nullptr when stopped.
  const TAnimationJauge* Animation() const { return FAnimation.get(); }
  const TMinuterieFenetre& Minuteur() const { return FMinuteur; }

  void MettreAJourProprietes();
  void Rafraichir() override;
  void DessinerTampon(int32_t AWidth, int32_t AHeight) override;
  void SetVisible(bool A) override;
  void SetParent(TWinControl* AParent) override;

protected:
  void CreateWnd() override;
  void DestroyWnd() override;

private:
  // The timer's tick: the next frame, drawn and shown on the window.
  void DessinerEtAfficher();
  void RedessinerLibelle();

  std::unique_ptr<TAnimationJauge> FAnimation;
  TProgressionAnimation FAnimationType = TProgressionAnimation::at3CarresAdmin;
  TProgressCaptions FProgressCaptions;
  int32_t FMin = 0;
  int32_t FMax = 100;
  int32_t FPosition = 0;
  TJeuxCouleurs FJeuCouleur;
  uint32_t FDelaiAffichage = 0;
  String FLibelle;
  String FTitre;
  TColor FCouleurFondArret = clNone;
  TColor FCouleurFondAnimation = clNone;
  TMinuterieFenetre FMinuteur;
};

} // namespace Quorlin
