/*
 * Gives a label the font, colours and cursor of its style, and drops its automatic hint when the
 * caption is fully visible. Setting the style, the mouse crossing a link and an outside font
 * change on a link all end in AppliquerStyle, which redraws the label. The automatic hint is a
 * copy of the caption made when the text changes; HintShow empties it at display time if the text
 * fits.
 */
#include "ui/base/QLLabel.h"

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "ui/base/QLJeuxCouleurs.h"

namespace Quorlin {

TQLCustomLabel::TQLCustomLabel(TComponent* AOwner) : TCustomLabel(AOwner) {
  SetTransparent(true);
  SetParentColor(false);
  SetParentFont(false);
  // A label's hints show only when it is told so.
  SetParentShowHint(false);
  SetWidth(20);
  FLblStyle = lDefault;
  FHintAuto = true;
  SetShowAccelChar(false);
  AppliquerStyle(false);
  SetStyleElements({seBorder});
}

void TQLCustomLabel::SetLblStyle(TypeLblStyle A) {
  FLblStyle = A;
  AppliquerStyle(false);
}

void TQLCustomLabel::SetHint(const String& A) {
  TControl::SetHint(A);
  FHintAuto = false;
}

void TQLCustomLabel::AppliquerStyle(bool ASurvol) {
  // Writing the font below may raise FontChanged, which calls back here for a link style. The flag
  // stops that loop, and the guard object clears it on every way out, exceptions included.
  if (FApplicationStyleEnCours) return;
  FApplicationStyleEnCours = true;
  struct TGarde {
    bool& Drapeau;
    ~TGarde() { Drapeau = false; }
  } garde{FApplicationStyleEnCours};

  TFont* police = Font();
  const bool survolActif = ASurvol && Enabled();
  switch (FLblStyle) {
    case lDefault:
      InitialiserPolice(police, {}, 8, GetCouleurTexte(Enabled()));
      SetTransparent(true);
      break;
    case lHyperText: {
      // A link colour set by the caller stays: the skin's link colour replaces nothing but the
      // default clWindowText.
      if (police->Color() == clWindowText) police->SetColor(GetCouleurLien());
      TFontStyles style = police->Style();
      if (survolActif)
        style.Inclure(fsUnderline);
      else
        style.Exclure(fsUnderline);
      police->SetStyle(style);
      SetCursor(crCurseurClic);
      SetTransparent(true);
      break;
    }
    case lBaseConnaissance: {
      police->SetColor(GetCouleurLien());
      TFontStyles style = police->Style();
      style.Inclure(fsUnderline);
      police->SetStyle(style);
      SetCursor(crCurseurClic);
      if (survolActif) {
        SetTransparent(false);
        SetColor(GetCouleurFondNeutre());
      } else {
        SetTransparent(true);
      }
      break;
    }
    case LMainInformation:
      InitialiserPolice(police, {fsBold}, 8, GetCouleurTexte(Enabled()));
      SetTransparent(true);
      break;
    case lDark:
      InitialiserPolice(police, {}, 8, GetCouleurTexte(true));
      SetTransparent(false);
      SetColor(GetCouleurFondNeutre());
      break;
    case lWarning:
      InitialiserPolice(police, {fsBold, fsItalic}, 8, GetCouleurRouge(false));
      SetTransparent(true);
      break;
  }
  Canvas()->SetFont(*police);
  Invalidate();
}

void TQLCustomLabel::MouseEnter() {
  TCustomLabel::MouseEnter();
  if (EstLien()) AppliquerStyle(true);
}

void TQLCustomLabel::MouseLeave() {
  TCustomLabel::MouseLeave();
  if (EstLien()) AppliquerStyle(false);
}

void TQLCustomLabel::FontChanged() {
  if (EstLien() && !FApplicationStyleEnCours) {
    AppliquerStyle(false);
    return;
  }
  TCustomLabel::FontChanged();
}

void TQLCustomLabel::TextChanged() {
  TCustomLabel::TextChanged();
  // The qualified call goes round this class's own SetHint, which would turn the automatic hint
  // off at the first caption.
  if (FHintAuto && !ComponentState().Contient(csDesigning)) TControl::SetHint(Caption());
}

void TQLCustomLabel::ChangeScale(int32_t M, int32_t D) {
  TCustomLabel::ChangeScale(M, D);
  AdjustBounds();
}

void TQLCustomLabel::HintShow(THintInfo& AInfo) {
  if (FHintAuto && TControl::Hint() == Caption() && !ComponentState().Contient(csDesigning)) {
    TRect mesure = ClientRect();
    MesurerTexte(mesure, (WordWrap() ? DT_WORDBREAK : 0u) | (ShowAccelChar() ? 0u : DT_NOPREFIX));
    TBitmap ligne(1, 1);
    ligne.Canvas()->SetFont(*Font());
    const int32_t hauteurLigne = ligne.Canvas()->TextHeight(u"0");
    const bool largeurTient = mesure.Width() <= Width();
    // One line of text passes even in a label lower than that line: with a line of 15 pixels, a
    // text 15 high passes in a label 12 high, while two lines (30) do not.
    const bool hauteurTient = mesure.Height() <= Height() || mesure.Height() <= hauteurLigne;
    if (largeurTient && hauteurTient) AInfo.HintStr.clear();
  }
  if (OnHint) OnHint(AInfo);
  TCustomLabel::HintShow(AInfo);
}

TRect TQLLabel::MesurerRectangle(int32_t ALargeur, bool AForcerAlignementNone) {
  const bool autoSize = AutoSize();
  const TAlign alignement = Align();
  // Automatic sizing is off while the width is imposed, then turned on so that the label computes
  // its bounds from that width. With the other alignments ALargeur is ignored. The alignment and
  // the automatic sizing found on entry are restored after the rectangle is read.
  SetAutoSize(false);
  if (AForcerAlignementNone) SetAlign(alNone);
  const TAlign courant = Align();
  if ((courant == alNone || courant == alLeft || courant == alRight) && ALargeur != 0) SetWidth(ALargeur);
  SetAutoSize(true);
  const TRect resultat = ClientRect();
  if (AForcerAlignementNone) SetAlign(alignement);
  if (AutoSize() != autoSize) SetAutoSize(autoSize);
  return resultat;
}

} // namespace Quorlin
