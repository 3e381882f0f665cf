// Drawn widgets that show pictures, captions and values: a picture, a
// button with a six-state face, a read-only value field, an invisible
// clickable rectangle and a row of coloured toggle buttons.
#pragma once

#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLDrawControls.h"
#include "ui/base/QLPNGImage.h"
#include "ui/base/QLQuorFontCombinaisons.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

// The height of a one-line widget: a character with two pixels (scaled by
// the font, then zoomed) above and below.
uint32_t HauteurUneLigne(TDrawControl& AWidget);

// A widget with a pictogram: a PNG picture or icon-font glyphs.
class TDrawPictoClass : public TDrawControl {
  QL_CLASSE(TDrawPictoClass, TDrawControl)
public:
  using TDrawControl::TDrawControl;

  // The PNG holds six state pictures side by side.
  bool ImageSixEtats = false;
  std::unique_ptr<TQLPngImage> Image;
  TypeInfoChar Glyphe;
  // Used in the pressed and down states.
  TypeInfoChar GlypheActif;
  int32_t LargeurPicto = 0;
  int32_t HauteurPicto = 0;

  // ALargeur 0: square.
  void SetTaille(int32_t AHauteur, int32_t ALargeur);
  void SetTaillePicto(TSize ATaille);
  void SetGlyphe(TypeCodeChar ACode, int32_t AHauteur, int32_t ALargeur);
  void SetInfoChar(const TypeInfoChar& AGlyphe, int32_t AHauteur, int32_t ALargeur);
  void SetInfoChars(const TypeInfoChar& AGlyphe, const TypeInfoChar& AGlypheActif, int32_t AHauteur,
                    int32_t ALargeur);
  // The picture of a PNG resource, unscaled; a missing resource gives the
  // crossed error picture, other faults propagate.
  void ChargerImage(const String& ANomRessource);

protected:
  bool ImageChargee() const;
  // After ChargerImage: what was derived from the former picture goes.
  virtual void ImageChangee() {}
  void LibererRessources() override;
};

// The pictogram alone; lets the mouse through to its host.
class TDrawImage : public TDrawPictoClass {
  QL_CLASSE(TDrawImage, TDrawPictoClass)
public:
  using TDrawPictoClass::TDrawPictoClass;

  void Dessiner() override;
  int32_t LargeurAuto() override;
  uint32_t GetHeight() override;
  bool CaptureLaSouris() override { return false; }
};

// A button: six-state face, pictogram, caption, down state, ellipsis mode
// and a menu opened on click.
class TDrawButton : public TDrawPictoClass {
  QL_CLASSE(TDrawButton, TDrawPictoClass)
public:
  using TDrawPictoClass::TDrawPictoClass;

  bool Down = false;
  bool AvecBordure = false;
  // One picture per face state, cut out of Image on demand.
  std::vector<std::unique_ptr<TQLPngImage>> ImagesEtats = std::vector<std::unique_ptr<TQLPngImage>>(6);
  // The menu to open on click (not owned).
  TObjet* MenuPopup = nullptr;
  // Pixels at 96 dpi.
  uint32_t MargeImage = 0;
  TAlignment AlignementTexte = taCenter;
  TAlignment AlignementPicto = taCenter;
  bool AvecPointsSuspension = false;
  bool PictoAGauche = false;

  void SetPointsSuspension(bool B);
  void PreparerEtat(EnumFBITypeImage AEtat);
  int32_t MargeImageDPI() const;

  void MesurerTexte() override;
  void Dessiner() override;
  uint32_t GetWidth() override;
  uint32_t GetHeight() override;
  int32_t LargeurAuto() override;
  void SetCaption(const String& S) override;
  void Click() override;
  // At a point in screen coordinates; the list's button kind opens
  // MenuPopup there.
  virtual void AfficherMenu(int32_t X, int32_t Y);

protected:
  void Initialiser() override;
  void ImageChangee() override;
  void LibererRessources() override;
};

// A framed read-only value: text, number, number and unit, time of day,
// duration or date, with an optional glyph at its right.
class TDrawEdit : public TDrawControl {
  QL_CLASSE(TDrawEdit, TDrawControl)
public:
  using TDrawControl::TDrawControl;

  // The text, or the unit of kind 3.
  String Texte;
  TAlignment Alignement = taLeftJustify;
  // Pixels at 96 dpi.
  uint32_t Bordure = 0;
  // Width in characters.
  uint32_t NbCaracteres = 0;
  // 0 text, 1 number, 2 integer, 3 number and unit, 4 time of day,
  // 5 duration, 6 date.
  uint8_t Genre = 0;
  double Valeur = 0;
  TypeInfoChar Glyphe;
  int32_t NbDecimales = 0;

  String FormaterNombre(double V) const;
  // What the field shows for its kind and value.
  String TexteAffiche() const;
  int32_t BordureDPI() const;
  int32_t BordureDPI1() const;

  TCursor GetCursor() override;
  void Dessiner() override;
  int32_t LargeurAuto() override;
  uint32_t GetHeight() override;

protected:
  void Initialiser() override;
};

// An invisible rectangle that takes clicks, hints and cursor.
class TTransparentZoneClick : public TDrawControl {
  QL_CLASSE(TTransparentZoneClick, TDrawControl)
public:
  using TDrawControl::TDrawControl;

  void PlacerZone(int32_t X, int32_t Y, int32_t W, int32_t H);
  void PlacerZoneRect(const TRect& R);

  void Dessiner() override {}
  int32_t LargeurAuto() override { return 0; }
  void Redessiner() override {}
};

// A row of coloured toggle buttons: at most one checked (mode 0), exactly
// one (mode 1) or any number (mode 2).
class TDrawGroupButtons : public TDrawControl {
  QL_CLASSE(TDrawGroupButtons, TDrawControl)
public:
  using TDrawControl::TDrawControl;

  enum TGroupButtonColor : uint8_t {
    clrRed,
    clrLightRed,
    clrOrange,
    clrLightOrange,
    clrGreen,
    clrLightGreen,
    clrBlue,
    clrLightBlue,
    clrGray
  };

  struct TGroupButton {
    TRect FRect;
    TRect FDrawTextRect;
    TRect FDrawPicRect;
    TGroupButtonColor FActiveClr = clrRed;
    String FCaption;
    String FHint;
    TAlignment FTextAlign = taLeftJustify;
    TAlignment FPicHAlign = taLeftJustify;
    bool FEnabled = false;
    bool FChecked = false;
    uint32_t FNumero = 0;
    int32_t FTag = 0;
    TObjet* FData = nullptr;  // not owned
    int32_t FCompteurMulti = 0;
    TypeInfoChar FInfoChar;
    bool FPictoLeftPos = false;
  };

  using TEvenementClicBouton = std::function<void(TDrawGroupButtons* Sender, int32_t AIndice, bool& AAccepter)>;

  // Filled by the owner.
  std::vector<TGroupButton> Boutons;
  int32_t IndiceSurvol = -1;
  uint8_t ModeSelection = 0;
  TEvenementClicBouton OnClicBouton;

  static TColor CouleurDe(TGroupButtonColor ACouleur);
  TColor CouleurBouton(int32_t I) const;
  bool GetChecked(int32_t I) const;
  String GetCaptionBouton(int32_t I) const;
  int32_t Count() const { return int32_t(Boutons.size()); }
  void SetChecked(int32_t I, bool B);
  int32_t IndiceEn(int32_t X, int32_t Y) const;
  void CalculerRects();

  void Effacer() override;
  void Dessiner() override;
  int32_t LargeurAuto() override;
  uint32_t GetHeight() override;
  void MouseDown(TShiftState Shift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState Shift, int32_t X, int32_t Y) override;
  String GetHintAt(int32_t X, int32_t Y) override;
  TCursor GetCursorAt(int32_t X, int32_t Y, TCursor ADefault) override;

private:
  int32_t Ecart() const;
  bool BoutonValide(int32_t I) const { return I >= 0 && I < Count(); }
};

} // namespace Quorlin
