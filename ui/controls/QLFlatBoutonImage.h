// The console's button: an icon-font glyph, a PNG with one picture per
// visual state, or three dots, with an optional caption around the image;
// a flat face in six states, latching down in groups, repeating its click
// while held, a second hint when down, a popup menu from its image, and the
// generic command interface its holders drive it through.
#pragma once

#include "platform/ihm/Control.h"
#include "ui/base/I_ActionCommande.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLQuorFontCombinaisons.h"

#include <vector>
#include <functional>
#include <memory>

namespace Quorlin {

class TQLPngImage;
class TPopupMenu;

// Where the caption goes relative to the image.
QL_ENUMERATION(TypeFlatTextLayout, ftlBottom, ftlRight, ftlLeft, ftlCenter)
// One PNG picture for every state, or one per state.
QL_ENUMERATION(TypeButtonStates, bs1Etat, bs6Etats)

class TQLFlatBoutonImage;
using TPrcCustomBkg = std::function<void(TQLFlatBoutonImage* ASender, TCanvas* ACanvas, EnumFBITypeImage AState)>;
using TOnHint = std::function<void(THintInfo& AMsg)>;

class TQLFlatBoutonImage : public TImplemente<TCustomControl, IActionCmd> {
  using THerite = TImplemente<TCustomControl, IActionCmd>;
  QL_CLASSE(TQLFlatBoutonImage, TCustomControl)
public:
  enum TypeFaceStyle : uint8_t { fsRect, fsRoundRect, fsRounded };

  // Flags of FEtats (bit numbers).
  static constexpr uint8_t Actif = 0;
  static constexpr uint8_t Desactive = 1;
  static constexpr uint8_t Enfonce = 2;
  static constexpr uint8_t Bas = 3;
  static constexpr uint8_t Survole = 4;
  static constexpr uint8_t SurImage = 5;

  // Kinds of image (FTypeImage).
  static constexpr uint8_t ImageGlyphe = 0;
  static constexpr uint8_t ImagePng = 1;
  static constexpr uint8_t ImagePoints = 3;

  // The repeat timer and its period.
  static constexpr uint32_t IdTimerRepetition = 1;
  static constexpr uint32_t PeriodeRepetitionMs = 150;

  explicit TQLFlatBoutonImage(TComponent* AOwner);
  ~TQLFlatBoutonImage() override;

  // Images.
  void SetImageQuorFontPaire(TypeCodeChar AGlyphe, TypeCodeChar AGlypheBas, TColor ACouleur, TColor ACouleurBas);
  void SetImageQuorFont(TypeCodeChar AGlyphe, TColor ACouleur);
  void SetGlyphes(const TypeInfoChar& AGlyphe, const TypeInfoChar& AGlypheBas);
  void SetGlyphe(const TypeInfoChar& AGlyphe);
  const TypeInfoChar& Glyphe() const { return FGlyphe; }
  const TypeInfoChar& GlypheBas() const { return FGlypheBas; }
  void SetImagePng(const String& ANom);
  void SetImagePngObjet(TQLPngImage* AImage, bool ACloner);
  // The source PNG; a picture of the missing resource when there is none.
  TQLPngImage* GetImagePng();
  void SetSansImage();
  uint8_t TypeImage() const { return FTypeImage; }

  // The menu a click on the image opens below the button.
  TPopupMenu* PopupMenu() const { return FPopupMenu; }
  void SetPopupMenu(TPopupMenu* AMenu);

  // Latched state.  Without a group the button never stays down.
  bool Down() const { return GetDown(); }
  bool GetDown() const { return AEtat(Bas); }
  void SetDown(bool AValue);
  void SetDownSilencieux(bool AValue);
  bool EstEnfonce() const { return AEtat(Enfonce); }
  bool EstSurvole() const { return AEtat(Survole); }
  bool AEtat(uint8_t AFlag) const { return (FEtats >> AFlag) & 1u; }
  EnumFBITypeImage EtatAffiche() const { return FEtatAffiche; }
  bool Occupe() const { return FOccupe; }

  // Published properties.
  TypeFlatTextLayout CaptionLayout() const { return FCaptionLayout; }
  void SetCaptionLayout(TypeFlatTextLayout A);
  int32_t CaptionLineCount() const { return FCaptionLineCount; }
  void SetCaptionLineCount(int32_t A);
  TypeButtonStates ButtonStates() const { return FButtonStates; }
  void SetButtonStates(TypeButtonStates A);
  bool Autosize() const { return FAutosize; }
  void SetAutosize(bool A);
  TColor FaceColor() const { return FFaceColor; }
  void SetFaceColor(TColor A);
  int32_t GroupIndex() const { return FGroupIndex; }
  void SetGroupIndex(int32_t A) { FGroupIndex = A; }
  bool AllowAllUp() const { return FAllowAllUp; }
  void SetAllowAllUp(bool A);
  bool DrawButtonFace() const { return FDrawButtonFace; }
  void SetDrawButtonFace(bool A);
  TypeFaceStyle FaceStyle() const { return FFaceStyle; }
  void SetFaceStyle(TypeFaceStyle A);
  bool AutoRepeat() const { return FAutoRepeat; }
  void SetAutoRepeat(bool A);
  TypeQuorFontRatio QuorFontRatio() const { return FQuorFontRatio; }
  void SetQuorFontRatio(TypeQuorFontRatio A);
  bool CouleurEtat() const { return FCouleurEtat; }
  void SetCouleurEtat(bool A);
  const String& HintBas() const { return FHintBas; }
  void SetHintBas(const String& A) { FHintBas = A; }
  const String& HintHaut() const { return FHintHaut; }
  void SetHintHaut(const String& A) { FHintHaut = A; }

  TNotifyEvent OnImageClick;
  TOnHint OnHint;
  TPrcCustomBkg OnCustomBkg;

  // Geometry.
  TRect ZoneBouton() const;
  TRect ZoneImage();
  bool ACaption() const;
  // A face without image that has a caption: the caption alone shows.
  bool TexteSeul() const;
  bool AutosizeApplicable() const;
  void AjusterTaille();
  // A text-only face as wide as its caption on one line, with its margins.
  void AjusterLargeurAuTexte();

  // A command that owns the button runs: it looks down, swallows its next
  // click and shows no hint.
  void DebutTraitement();
  void FinTraitement();

  // IActionCmd
  void SetEnabled(bool AActif) override;
  void SetVisible(bool AVisible) override;
  void SetOnClick(TNotifyEvent AEvenement) override;
  void SetHint(const String& AConseil) override;
  void SetShowHint(bool AAfficher) override;
  void SetOnBeforeDestroy(TNotifyEvent AEvenement) override;
  void Enfoncer() override;
  void Relacher() override;
  TRect GetRectEcran() override;
  TPoint GetPointMenu() override;

  // Input.
  void Click() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void HintShow(THintInfo& AInfo) override;
  void Minuterie(uint32_t AId) override;
  void ChangeScale(int32_t M, int32_t D) override;

  // Another button of the parent was pressed (the group broadcast).
  void BoutonPresse(int32_t AGroupIndex, TQLFlatBoutonImage* ASender);

protected:
  void Notification(TComponent* AComposant, TOperation AOperation) override;
  void Destroying() override;
  void Paint() override;
  void FontChanged() override;
  void TextChanged() override;
  void EnabledChanged() override;

  virtual bool EffacerFond() { return true; }
  virtual bool AfficherFocus();
  virtual int32_t GetMargeImage();
  virtual bool DessinerFondPersonnalise(EnumFBITypeImage AState);
  virtual void EtatChange() {}
  // Draws the glyph of the current state in its zone.
  virtual void DessinerGlyphe(TCanvas& ACanvas, const TRect& AZone, const TypeInfoChar& AGlyphe, TColor ACouleur);

  void InclureEtat(uint8_t AFlag);
  void ExclureEtat(uint8_t AFlag);
  void MAJEtat();
  void InformerGroupe();
  void CalculerTailleGlyphe();
  void GetMargesHorizontales(int32_t AMarge, int32_t& AGauche, int32_t& ADroite) const;
  // The picture of a state built from the source PNG (the normal one for a
  // one-state button).
  TQLPngImage* ImageEtat(EnumFBITypeImage AEtat);
  void LibererImagesEtats();
  void DemarrerRepetition();
  void ArreterRepetition();

  bool FTimerRepetition = false;
  int32_t FCompteurRepetition = 0;
  int32_t FCaptionLineCount = 2;
  bool FAutoRepeat = false;
  bool FAutosize = true;
  TypeFlatTextLayout FCaptionLayout = TypeFlatTextLayout::ftlBottom;
  TypeButtonStates FButtonStates = TypeButtonStates::bs6Etats;
  bool FOccupe = false;
  bool FClicIgnore = false;
  std::unique_ptr<TQLPngImage> FImagePng;
  // One picture per state, made when first shown (six slots from creation).
  std::vector<std::unique_ptr<TQLPngImage>> FImagesEtats;
  EnumFBITypeImage FEtatAffiche = FBITI_Normal;
  int32_t FGroupIndex = 0;
  bool FAllowAllUp = false;
  TypeFaceStyle FFaceStyle = fsRect;
  TColor FFaceColor = clNone;
  bool FCouleurEtat = false;
  TypeQuorFontRatio FQuorFontRatio = TypeQuorFontRatio::rNormal;
  String FHintBas;
  String FHintHaut;
  String FNomRessourcePng;
  TypeInfoChar FGlyphe;
  TypeInfoChar FGlypheBas;
  uint8_t FEtats = 1u << Actif;
  uint8_t FTypeImage = ImagePng;
  TSize FTailleTexte{};
  TSize FTailleGlyphe{};
  bool FDrawButtonFace = true;
  TNotifyEvent FOnDestruction;
  TPopupMenu* FPopupMenu = nullptr;
  // Mouse buttons held over the button (the repeat goes on while one is).
  bool FBoutonTenu = false;
};

} // namespace Quorlin
