#include "ui/controls/QLComboBox.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/Screen.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLComCtrls.h"

#include <algorithm>

namespace Quorlin {

TQLCustomComboBox::TQLCustomComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
  InitialiserControleSaisie(this, {seFont, seClient, seBorder});
  InitialiserPoliceGras(Font(), clWindowText);
  SetColor(GetCouleurFondSaisie(false));
  SetStyle(csDropDownList);
  SetShowHint(true);
  SetDropDownCount(30);
  FConstruit = true;
  SetHeight(GetHauteurStandard(CurrentPPI()));
}

void TQLCustomComboBox::EnabledChanged() {
  TCustomComboBox::EnabledChanged();
  SetColor(GetCouleurFondSaisie(!Enabled()));
}

void TQLCustomComboBox::CreateWnd() {
  TCustomComboBox::CreateWnd();
  InitialiserPoliceGras(Font(), clWindowText);
  SetHeight(GetHauteurStandard(CurrentPPI()));
}

void TQLCustomComboBox::DoSetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // The box keeps its fixed height.
  TCustomComboBox::DoSetBounds(ALeft, ATop, AWidth,
                               FConstruit ? ValeurPourDPI(FHauteurEdition, CurrentPPI()) : AHeight);
}

void TQLCustomComboBox::ChangeScale(int32_t M, int32_t D) {
  TCustomComboBox::ChangeScale(M, D);
  SetHeight(ValeurPourDPI(20, CurrentPPI()));
}

void TQLCustomComboBox::SetDefaultText(const String& AText) {
  FDefaultText = AText;
  if (HandleAllocated()) Invalidate();
}

bool TQLCustomComboBox::DefaultTextAffiche() const {
  return ItemIndex() == -1 && !DroppedDown() && Style() != csSimple && Style() != csDropDown &&
         !FDefaultText.empty();
}

int32_t TQLCustomComboBox::GetLargeurIdeale() {
  TCanvas c;
  c.SetFont(*Font());
  // The monitor of the form, else of the main form.
  TCustomForm* forme = FormeParente();
  if (!forme && Application) forme = Application->MainForm();
  int32_t plafond = 0;
  if (Screen) {
    const TRect moniteur =
        forme ? Screen->WorkAreaRectDe(forme->BoundsRect()) : Screen->WorkAreaRectDe(Rect(0, 0, 1, 1));
    plafond = 2 * moniteur.Width() / 3;
  }
  int32_t resultat = 0;
  if (Count() == 0) {
    resultat = c.TextWidth(Text());
  } else {
    for (int32_t i = 0; i < Count(); ++i) {
      int32_t w;
      if (OnCalcItemWidth) {
        w = OnCalcItemWidth(this, &c, i);
      } else {
        w = c.TextWidth(Items()[size_t(i)]);
        if (plafond > 0 && w > plafond) {
          resultat = plafond;
          break;
        }
      }
      resultat = std::max(resultat, w);
    }
  }
  return resultat + GetSystemMetricsForDpi(SM_CXVSCROLL, CurrentPPI()) + 10;
}

void TQLCustomComboBox::ItemsChanged() {
  TCustomComboBox::ItemsChanged();
  FLargeurARecalculer = true;
}

void TQLCustomComboBox::AdjustDropDown() {
  if (FLargeurARecalculer) {
    FLargeurARecalculer = false;
    SetDroppedWidth(std::max(Width(), GetLargeurIdeale()));
  }
  TCustomComboBox::AdjustDropDown();
}

void TQLCustomComboBox::SelectionChanged() {
  TCustomComboBox::SelectionChanged();
  Invalidate();
}

int32_t TQLCustomComboBox::SelectionnerTexte(const String& AText) {
  const int32_t i = IndexOf(AText);
  if (i >= 0) SetItemIndex(i);
  return i;
}

bool TQLCustomComboBox::FocaliserSaisieSiPossible() { return DonnerFocusSiPossible(this); }

void TQLCustomComboBox::DrawItem(int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat) {
  FRectBoiteFermee = ARect;
  FRectBoiteFermee.Left += AEtat.Contient(odComboBoxEdit) ? 1 : 2;
  if (Count() == 0) AIndex = -1;
  TCanvas* c = CanvasItem();
  // The box shows the chosen item as it does closed while its list is
  // open too: the list's lines are laid out for the list's width.
  const bool boiteFermee = AIndex == ItemIndex() && AEtat.Contient(odComboBoxEdit);
  const TQLDrawItem& evenement = boiteFermee && OnClosedBoxDrawItem ? OnClosedBoxDrawItem : OnComboBoxDrawItem;
  if (!evenement) {
    TCustomComboBox::DrawItem(AIndex, ARect, AEtat);
    return;
  }
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(AEtat.Contient(odSelected) ? clHighlight : Color());
  c->FillRect(ARect);
  evenement(this, c, AIndex, ARect.Width(), ARect.Height(), ARect, AEtat);
}

void TQLCustomComboBox::Paint() {
  TCustomComboBox::Paint();
  if (!DefaultTextAffiche()) return;
  TCanvas& c = *Canvas();
  const TRect r = RectBoite();
  InitialiserPolice(c.Font(), {fsItalic}, 8, GetCouleurTexte(false));
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(Color());
  c.FillRect(r);
  c.Brush()->SetStyle(bsClear);
  c.TextOut(r.Left, r.Top, FDefaultText);
  c.Brush()->SetStyle(bsSolid);
}

void TQLCustomComboBox::HintShow(THintInfo& AInfo) {
  if (!ComponentState().Contient(csDesigning)) {
    const String texte = DefaultTextAffiche() ? FDefaultText : Text();
    TCanvas c;
    c.SetFont(*Font());
    const int32_t largeur = c.TextWidth(texte);
    TRect boite = FRectBoiteFermee;
    if (boite.IsEmpty()) {
      // Not drawn yet: where it will be.
      boite = RectBoite();
      boite.Left += 1;
    }
    if (!texte.empty() && boite.Width() < largeur)
      AInfo.HintStr = AInfo.HintStr.empty() ? texte : texte + u"\r\n" + AInfo.HintStr;
  }
  TCustomComboBox::HintShow(AInfo);
}

} // namespace Quorlin
