// The console's single-line inputs: the skinned edit, the skinned masked
// edit and the password edit.  All three keep the standard height and the
// bold input font, take their background from the colour set (normal,
// disabled, read-only), draw a focus border in the highlight colour, may
// show a button at the right end of the field (an icon-font glyph or a
// picture) with press and release events, and show input notes in a tip
// beside the field for at most 5 seconds.  The edit also draws an italic
// placeholder while empty and can turn into a read-only label look.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Panneaux.h"
#include "platform/ihm/Saisies.h"
#include "platform/rtl/ChaineRessource.h"

#include <functional>
#include <memory>

namespace Quorlin {

class TInfoTipWindow;

QL_RESSOURCE(QLComCtrls, QLComCtrls_RS_ReadOnly, u"Ce champ ne peut pas être modifié")
QL_RESSOURCE(QLComCtrls, QLComCtrls_RS_MaxLengthClip,
             u"Le nombre de caractères étant limité, seuls les %d premiers ont été pris en compte")

using TModalResultProc = std::function<void(TObjet* ASender, TModalResult& AModalResult)>;
using TValidateEditEvent = std::function<void(TObjet* Sender, bool& Handled)>;

// The height of every single-line input at a DPI (20 at 96 dpi).
int32_t GetHauteurStandard(int32_t ADpi);
// 2 with a border, 0 without.
int32_t GetEpaisseurBord(TBorderStyle ABorderStyle);

// What the edit and the masked edit share: the right-end button, the tip
// and the timer of the two timed states, the focus border, the colours and
// the Enter key.  Not used on its own.
template <class TBase> class TQLSaisieSkinnee : public TBase {
public:
  // The timer of the timed states and its period.
  static constexpr uint32_t IdTimer = 1;
  static constexpr uint32_t PeriodeTimerMs = 100;
  // How long a tip or a press is followed at most.
  static constexpr int32_t DureeMaxMs = 5000;

  explicit TQLSaisieSkinnee(TComponent* AOwner);
  ~TQLSaisieSkinnee() override;

  void SetReadOnly(bool AValue);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle A);
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment A);

  // The right-end button: a glyph of the icon font (clNone: the enabled
  // text colour), or a picture (owned), or none.
  void SetBoutonQuorFont(const String& AGlyphe, TColor ACouleur);
  void SetBoutonImage(TGraphic* AImage);
  void SupprimerBouton();
  const String& BoutonGlyphe() const { return FBoutonGlyphe; }
  TColor BoutonCouleur() const { return FBoutonCouleur; }
  const TGraphic* BoutonImage() const { return FBoutonImage.get(); }
  // The button exists (a picture, or a glyph) / is shown (and visible).
  bool AvecBouton() const;
  bool BoutonAffiche() const;
  // Window coordinates of the button; empty without one.
  TRect GetRectBouton() const;
  bool BoutonEnfonce() const { return FEtats & EtatBouton; }

  // Shows the text in the tip beside the field (only while it has the
  // focus); an empty text after trimming hides the tip.
  virtual void AfficherInfoSaisie(const String& AText);
  // The tip shown now, nullptr when none.
  TInfoTipWindow* InfoTip() const { return FTip; }
  bool TipAffiche() const { return FEtats & EtatTip; }
  // Gives the focus to the field when it can take it; whether it has it.
  bool FocaliserSaisieSiPossible();

  // The client area: the window without its border and button.
  TRect ClientRect() const override;
  // Where the client area stands in the window.
  TPoint DecalageClient() const;
  int32_t EpaisseurBord() const { return GetEpaisseurBord(FBorderStyle); }

  TModalResultProc OnModalResult;
  TNotifyEvent OnButtonDown;
  TNotifyEvent OnButtonUp;

  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void DoEnter() override;
  void DoExit() override;
  void Minuterie(uint32_t AId) override;
  void ChangeScale(int32_t M, int32_t D) override;

protected:
  static constexpr uint8_t EtatTip = 1;
  static constexpr uint8_t EtatBouton = 2;

  virtual void DoButtonDown();
  virtual void DoButtonUp();
  virtual bool BoutonVisible() const { return true; }
  // The focus border colour (the highlight colour).
  virtual TColor CouleurBordFocus() const;
  // Whether the field was entered (between enter and exit).
  bool Entree() const { return FEntree; }

  void CreateWnd() override;
  void DestroyWnd() override;
  void DoSetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void PaintWindow(TCanvas& ACanvas) override;
  TRect ZoneEdition() const override;
  TAlignment AlignementTexte() const override { return FAlignment; }
  void AppliquerCouleurFond();
  // Border, focus border and button, on the window.
  void DessinerNonClient(TCanvas& ACanvas);
  // The width the button takes from the client area.
  int32_t LargeurBouton() const;
  void CommencerEtat(uint8_t AEtat);
  void TerminerEtat(uint8_t AEtat);
  void RelacherBouton();
  // The enter key's modal result was left as mrOk: the exit notification
  // runs before the key goes on.
  virtual void SortiePourValidation() = 0;
  // x of the tip for a window of that width.
  virtual int32_t AbscisseTip(TPoint AOrigineClient) = 0;
  // Whether a release of the button gives the focus to the field.
  virtual bool FocusAuRelachement() const = 0;
  // The pen width of the focus border.
  virtual int32_t EpaisseurBordFocus() const = 0;

  uint64_t FDernierDoubleClic = 0;
  int32_t FEcoule = 0;
  TPoint FDecalageTip;
  TPoint FPointAppui;
  uint8_t FEtats = 0;
  TInfoTipWindow* FTip = nullptr;  // owned
  bool FEntree = false;
  std::unique_ptr<TGraphic> FBoutonImage;
  String FBoutonGlyphe;
  TColor FBoutonCouleur = clNone;
  TBorderStyle FBorderStyle = bsSingle;
  TAlignment FAlignment = taLeftJustify;
  bool FTimerActif = false;
  // The modifier keys held at the last key down.
  TShiftState FEtatTouches;
  // While the constructor runs: no frame to recompute yet.
  bool FConstruit = false;
};

class TQLCustomEdit : public TQLSaisieSkinnee<TCustomEdit> {
  QL_CLASSE(TQLCustomEdit, TCustomEdit)
public:
  explicit TQLCustomEdit(TComponent* AOwner);
  ~TQLCustomEdit() override;

  // The italic grey text shown while the field is empty.
  const String& TexteFiligrane() const { return FTexteFiligrane; }
  void SetTexteFiligrane(const String& AText);
  // Turns the field into a read-only label once.
  void AfficherCommeLibelle();
  bool LibelleApplique() const { return FLibelleApplique; }
  TColor FocusBorderColor() const { return FCouleurBordFocus; }
  void SetFocusBorderColor(TColor A) { FCouleurBordFocus = A; }

  TNotifyEvent OnFocusLost;

  void KeyUp(uint16_t& AKey, TShiftState AShift) override;
  void DoExit() override;
  void SetEnabled(bool A) override;

protected:
  bool PeindreSurEdition(TCanvas& ACanvas) override;
  TColor CouleurBordFocus() const override { return FCouleurBordFocus; }
  void SortiePourValidation() override;
  int32_t AbscisseTip(TPoint AOrigineClient) override;
  bool FocusAuRelachement() const override { return true; }
  int32_t EpaisseurBordFocus() const override { return 1; }

private:
  String FTexteFiligrane;
  bool FLibelleApplique = false;
  TColor FCouleurBordFocus = TColor(0xE47501);
};

class TQLEdit : public TQLCustomEdit {
  QL_CLASSE(TQLEdit, TQLCustomEdit)
public:
  explicit TQLEdit(TComponent* AOwner) : TQLCustomEdit(AOwner) {}
};

class TQLCustomMaskEdit : public TQLSaisieSkinnee<TCustomMaskEdit> {
  QL_CLASSE(TQLCustomMaskEdit, TCustomMaskEdit)
public:
  explicit TQLCustomMaskEdit(TComponent* AOwner);
  ~TQLCustomMaskEdit() override;

  // Takes validation over when assigned: left unhandled, the mask's error
  // is raised at once.
  TValidateEditEvent OnValidateEdit;
  void ValidateEdit() override;

protected:
  void SortiePourValidation() override;
  int32_t AbscisseTip(TPoint AOrigineClient) override;
  bool FocusAuRelachement() const override { return false; }
  int32_t EpaisseurBordFocus() const override { return 2; }
};

class TQLEditMask : public TQLCustomMaskEdit {
  QL_CLASSE(TQLEditMask, TQLCustomMaskEdit)
public:
  explicit TQLEditMask(TComponent* AOwner) : TQLCustomMaskEdit(AOwner) {}
};

// The password field: the characters masked, a button at the right end
// while the focused field holds text: the eye shows the password while it
// is held down (mode 0), the cross empties the field (mode 1).
class TQLEditPassword : public TQLEdit {
  QL_CLASSE(TQLEditPassword, TQLEdit)
public:
  static constexpr uint8_t ModeRevelation = 0;
  static constexpr uint8_t ModeEffacement = 1;

  explicit TQLEditPassword(TComponent* AOwner);
  void SetModeBouton(uint8_t AMode);
  uint8_t ModeBouton() const { return FModeBouton; }
  void SetCaractereMasque(char16_t ACaractere);
  char16_t CaractereMasque() const { return FCaractereMasque; }
  bool TexteSecret() const override { return true; }

protected:
  bool BoutonVisible() const override;
  void DoButtonDown() override;
  void DoButtonUp() override;
  void Change() override;

private:
  char16_t FCaractereMasque = u'*';
  uint8_t FModeBouton = ModeRevelation;
};

} // namespace Quorlin
