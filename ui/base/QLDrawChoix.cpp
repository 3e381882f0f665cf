/*
 * Paints the check box, radio button, combo box and toggle switch, and carries out their clicks. A
 * click changes something only if the widget is enabled and a press was recorded, and it ends with
 * a release at the point of that press. The two-state kinds share one click routine and describe
 * their mark to the drawing helpers through one small state record. The combo box borrows a list
 * box from its host and lends it handlers that fall silent once the combo box has let go. Painting
 * stores text rectangles, which the hint methods of the combo box and switch use to tell whether a
 * text was cut.
 */
#include "ui/base/QLDrawChoix.h"

#include "ui/base/QLDessinMarques.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>

namespace Quorlin {

namespace {

TypeEtatDessinCase EtatMarque(bool ACoche, bool AActif, bool ASurvol) {
  TypeEtatDessinCase e;
  e.Coche = ACoche;
  e.Actif = AActif;
  e.Survol = ASurvol;
  return e;
}

// The click of the kinds that change their state: done when enabled and
// pressed, then released and repainted whatever the handlers do.
template <class FChangement> void CliquerEtRelacher(TDrawControl& AWidget, FChangement AChangement) {
  // Copied before the handlers run, since they may change the press point. The widget itself is
  // used again after them, so they must leave it alive.
  const TPoint p = AWidget.PointPresse;
  try {
    if (AWidget.Enabled && AWidget.Presse) {
      // The state changes before OnClick, so the handler reads the new value.
      AChangement();
      if (AWidget.OnClick) AWidget.OnClick(&AWidget);
    }
  } catch (...) {
    AWidget.MouseUp(TShiftState{ssLeft}, p.X, p.Y);
    AWidget.Redessiner();
    throw;
  }
  AWidget.MouseUp(TShiftState{ssLeft}, p.X, p.Y);
  AWidget.Redessiner();
}

} // namespace

// ---------------------------------------------------------------------------
// Check box and radio button

void TDrawCBRB::MesurerTexte() {
  TCanvas* c = GetCanvas();
  if (!c) return;
  // The same style as in Dessiner, so that the measured width fits the painted caption.
  c->Font()->SetStyle(StylePolice);
  TailleTexte = c->TextExtent(Caption);
}

int32_t TDrawCBRB::LargeurAuto() {
  AppliquerPolice();
  const int32_t h = int32_t(GetHeight());
  // The mark is a square of side h, and a caption adds its own width plus another h as a gap. With
  // h at 11 and a caption of 50 the width is 72.
  return Caption.empty() ? h : 2 * h + TailleTexte.cx;
}

void TDrawCBRB::Dessiner() {
  TCanvas* c = GetCanvas();
  if (!c) return;
  const int32_t h = int32_t(GetHeight());
  const bool survol = Etats.Contient(edSurvol);
  // The mark is repainted in each case, even when the caption below is left as it is.
  DessinerCoche(Bounds(Position.X, Position.Y, h, h), EtatMarque(Checked, Enabled, survol));
  if (Caption.empty()) return;
  AppliquerPolice();
  TRect r = GetBoundsRect();
  // The caption starts a third of a character height after the mark: with h at 11 and a character
  // of 12, 15 pixels from the left.
  r.Left += h + TailleCar.cy / 3;
  // Hovered without a background of its own, the caption already on the
  // window stays: anti-aliased text drawn over itself would thicken.
  if (!survol || Couleurs.FBackgroundColor != 0) {
    if (!Enabled) c->Font()->SetColor(Couleurs.FFontColor != clNone ? Couleurs.FFontColor : GetCouleurTexte(false));
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetStyle(StylePolice);
    DessinerTexteAjuste(*c, r, Caption, taLeftJustify, {otUneLigne}, clNone);
  }
  RectTexte = r;
}

// Stores the state without a repaint. A click repaints through CliquerEtRelacher, and the radio
// button's override sees to its own repaint.
void TDrawCBRB::SetChecked(bool B) { Checked = B; }

uint32_t TDrawCheckbox::GetHeight() { return uint32_t(ValeurSelonPolice(AppliquerZoom(11))); }

void TDrawCheckbox::Click() {
  CliquerEtRelacher(*this, [this] { SetChecked(!Checked); });
}

void TDrawCheckbox::DessinerCoche(const TRect& R, const TypeEtatDessinCase& AEtat) {
  TCanvas* c = GetCanvas();
  auto g = CreerGPGraphics(*c);
  DessinerCaseACocher(*g, *c, R, AEtat);
}

uint32_t TDrawRadioButton::GetHeight() { return uint32_t(ValeurSelonPolice(AppliquerZoom(13))); }

void TDrawRadioButton::Click() {
  // A click never unchecks a radio button. Clicking one that is already checked still informs the
  // coordinator and OnClick.
  CliquerEtRelacher(*this, [this] { SetChecked(true); });
}

void TDrawRadioButton::DessinerCoche(const TRect& R, const TypeEtatDessinCase& AEtat) {
  TCanvas* c = GetCanvas();
  auto g = CreerGPGraphics(*c);
  DessinerBoutonRadio(*g, *c, R, AEtat);
}

void TDrawRadioButton::SetChecked(bool B) {
  TDrawCBRB::SetChecked(B);
  // The coordinator repaints the whole group.
  if (OnCocher)
    OnCocher(this);
  else
    Redessiner();
}

void TDrawRadioButton::SetGroupe(uint32_t G) {
  Groupe = G;
  // Setting the present state again changes nothing in the button, but it lets the coordinator act
  // on it with the new group already stored.
  SetChecked(Checked);
}

// ---------------------------------------------------------------------------
// Combo box

TDrawCombobox::~TDrawCombobox() { LacherListe(); }

void TDrawCombobox::Initialiser() {
  Items.clear();
  NbCaracteres = 15;
}

void TDrawCombobox::LibererRessources() {
  LacherListe();
  Items.clear();
}

void TDrawCombobox::LacherListe() {
  // A second call does nothing, so the destructor may follow LibererRessources.
  if (!FVie) return;
  // The list's handlers hold this token weakly. It goes before Hide is called, so that a handler
  // run by the hiding returns at once instead of touching a combo box that is being released.
  FVie.reset();
  // The list is shared, so it is hidden only if this combo box is the one that has it open.
  if (Deroule && ListeDeroulante) {
    Deroule = false;
    ListeDeroulante->Hide();
  }
}

void TDrawCombobox::MesurerTexte() {
  if (TCanvas* c = GetCanvas()) c->Font()->SetStyle({fsBold});
}

uint32_t TDrawCombobox::GetHeight() {
  AppliquerPolice();
  return HauteurUneLigne(*this);
}

int32_t TDrawCombobox::LargeurAuto() {
  // The arrow takes a square as wide as the field is high, and the text at least two characters. A
  // height of 19 and 15 characters of 7 pixels give 19 + 105 = 124.
  return int32_t(GetHeight()) + TailleCar.cx * int32_t(std::max<uint32_t>(2, NbCaracteres));
}

String TDrawCombobox::GetTexteSelection() const {
  // An index outside the list, such as -1 for no selection, gives an empty text.
  if (ItemIndex < 0 || size_t(ItemIndex) >= Items.size()) return String();
  return Items[size_t(ItemIndex)];
}

void TDrawCombobox::MouseDown(TShiftState Shift, int32_t X, int32_t Y) {
  TDrawControl::MouseDown(Shift, X, Y);
  // A press while the list is down closes it, and the release opens nothing.
  if (Deroule) {
    if (ListeDeroulante) ListeDeroulante->Hide();
    // Cleared after the base method has run, because Click opens the list whenever it finds Presse
    // set.
    Presse = false;
  }
}

void TDrawCombobox::Click() {
  const TPoint p = PointPresse;
  if (Enabled && Presse) OuvrirListe();
  MouseUp(TShiftState{ssLeft}, p.X, p.Y);
}

void TDrawCombobox::OuvrirListe() {
  TAbstractAutoCloseListBox* liste = ListeDeroulante;
  // Without the token the handlers below would be silent from the start, so a released combo box
  // no longer opens the list.
  if (!liste || !FVie) return;
  AppliquerPolice();
  Deroule = true;
  // One list serves every combo box of the host: its handlers are ours until
  // another combo box opens it.
  const std::weak_ptr<char> vie = FVie;
  liste->SetOnCloseAccept([this, vie](TObjet*) {
    // This test comes before any use of the captured pointer, since the combo box may be gone by
    // then.
    if (vie.expired()) return;
    Deroule = false;
    // The new index is stored before OnChange, so the handler finds the combo box already up to
    // date.
    ItemIndex = ListeDeroulante->GetItemIndex();
    if (OnChange) OnChange(this, ItemIndex);
    Redessiner();
  });
  liste->SetOnHide([this, vie](TObjet*) {
    if (vie.expired()) return;
    Deroule = false;
    Presse = false;
    SetSurvol(false, TailleCar);
  });
  liste->SetComboRect(GetBoundsRect());
  if (OnDrawItem)
    liste->SetOnDrawItem([this, vie](TObjet*, int32_t AIndex, const TRect& ARect, TOwnerDrawState) {
      if (vie.expired() || !OnDrawItem) return;
      OnDrawItem(this, true, ListeDeroulante->GetCanvas(), AIndex, ARect);
    });
  else
    liste->SetOnDrawItem(nullptr);
  if (TCanvas* c = GetCanvas()) liste->GetFont()->SetSize(c->Font()->Size());
  TPoint p = GetPosition();
  // The owner may move the list.
  if (OnAvantDeroulement) OnAvantDeroulement(this, p);
  // Comes last: handlers, font and position have to be ready when the list appears.
  liste->DropDown(p, Items, int32_t(GetWidth()), int32_t(GetHeight()), ItemIndex);
}

void TDrawCombobox::Dessiner() {
  TCanvas* c = GetCanvas();
  if (!c) return;
  const TRect r = GetBoundsRect();
  MesurerTexte();
  // The field stays highlighted while its list is open, even if the mouse is elsewhere.
  const bool actif = Etats.Contient(edSurvol) || Deroule;
  c->Pen()->SetWidth(1);
  c->Brush()->SetColor(GetCouleurFondSaisie(false));
  c->Pen()->SetColor(actif ? GetCouleurSurlignage() : GetCouleurBordureSaisie());
  c->Rectangle(r);
  c->Brush()->SetStyle(bsClear);
  // The space above and below one line of text, used on all four sides: a height of 19 and a
  // character of 13 give 3.
  const int32_t marge = (r.Height() - TailleCar.cy) / 2;
  TRect r2 = r;
  r2.Inflate(-marge, -marge);
  RectTexte = r2;
  if (ItemIndex >= 0 && size_t(ItemIndex) < Items.size()) {
    c->Font()->SetColor(GetCouleurTexte(Enabled));
    // The second argument tells the handler where it draws: false here for the field, true for a
    // row of the list.
    if (!OnDrawItem)
      DessinerTexteDansRect(*c, r2, GetTexteSelection(), taLeftJustify, {fsBold}, {otUneLigne, otSansEllipse},
                            clNone);
    else
      OnDrawItem(this, false, c, ItemIndex, r2);
  }
  // The arrow button: a square at the right end.
  r2.Left += r.Width() - r.Height();
  // In a field of 120 by 19 with a margin of 3, r2 now spans 104 to 117, a square of 13.
  if (actif) {
    TRect haut = r2;
    haut.Bottom = haut.Top + r2.Height() / 2;
    c->Brush()->SetColor(EchelleGris[0]);
    c->FillRect(haut);
    c->Brush()->SetColor(EchelleGris[3]);
    c->FillRect(Rect(r2.Left, haut.Bottom, r2.Right, r2.Bottom));
    c->Brush()->SetColor(EchelleGris[7]);
    c->FrameRect(r2);
  } else {
    c->Brush()->SetColor(GetCouleurFondSaisie(false));
    c->FillRect(r2);
  }
  const int32_t s = r.Height() / 3;
  const int32_t epaisseur = c->Pen()->Width();
  // The arrow is a third of the field's height and centred in the square, less the pen width: in
  // the example above, 104 + (13 - 6) / 2 - 1 = 106.
  const int32_t x = r2.Left + (r2.Width() - s) / 2 - epaisseur;
  // The text area ends where the arrow begins; GetHintAt measures the selection against this
  // width.
  RectTexte.Right = x;
  DessinerFleche(*c, x, r2.Top + (r2.Height() - s) / 2 + epaisseur, s, FlecheBas, EchelleGris[8], EchelleGris[8]);
}

String TDrawCombobox::GetHintAt(int32_t, int32_t) {
  // Sets the bold font the selection is painted in, which TextWidth needs for a fair comparison.
  MesurerTexte();
  String texte = GetTexteSelection();
  TCanvas* c = GetCanvas();
  // The selection is offered only when it was cut where it was painted.
  if (!c || c->TextWidth(texte) < RectTexte.Width()) texte.clear();
  if (Hint.empty()) return texte;
  if (texte.empty()) return Hint;
  return Hint + u"\r\n" + texte;
}

// ---------------------------------------------------------------------------
// Toggle switch

uint32_t TDrawToggleSwitch::GetHeight() { return uint32_t(ValeurSelonPolice(AppliquerZoom(14))); }

void TDrawToggleSwitch::MesurerTexte() {
  TCanvas* c = GetCanvas();
  if (!c) return;
  // Kept and put back at the end, so that measuring leaves the canvas font style as it was.
  const TFontStyles style = c->Font()->Style();
  c->Font()->SetStyle({});
  TailleGaucheNormal = c->TextExtent(TexteGauche);
  TailleDroiteNormal = c->TextExtent(TexteDroite);
  // Each label is measured in both styles, because bold moves from one label to the other when the
  // switch changes.
  c->Font()->SetStyle({fsBold});
  TailleGaucheGras = c->TextExtent(TexteGauche);
  TailleDroiteGras = c->TextExtent(TexteDroite);
  c->Font()->SetStyle(style);
}

int32_t TDrawToggleSwitch::LargeurAuto() {
  AppliquerPolice();
  const int32_t h = int32_t(GetHeight());
  // The switch itself is twice as wide as high. With h at 14, the left label alone and a bold
  // width of 24, the off state needs 28 + 24 + 7 = 59.
  int32_t w = 2 * h;
  // The label of the active side is bold: the left one when off, the right
  // one when on.
  if (!TexteGauche.empty()) w += (Checked ? TailleGaucheNormal.cx : TailleGaucheGras.cx) + h / 2;
  if (!TexteDroite.empty()) w += (Checked ? TailleDroiteGras.cx : TailleDroiteNormal.cx) + h / 2;
  return w;
}

void TDrawToggleSwitch::Dessiner() {
  TCanvas* c = GetCanvas();
  if (!c) return;
  const int32_t h = int32_t(GetHeight());
  const int32_t w = int32_t(GetWidth());
  const int32_t droite = Position.X + w;
  // Hovered without a background of its own, the labels already on the
  // window stay as they are.
  const bool libelles = !Etats.Contient(edSurvol) || Couleurs.FBackgroundColor != 0;
  TRect r = Bounds(Position.X, Position.Y, h, h);
  if (TexteGauche.empty()) {
    if (libelles) RectTexteGauche = Rect(r.Left, r.Top, r.Left, r.Bottom);
  } else {
    int32_t place = w;
    if (!TexteDroite.empty()) {
      // The left label starts further right by the difference between its bold and normal widths.
      // With 24 and 20 it starts at 4. Checked plays no part here, so the switch stays in place
      // when it changes.
      r.Offset(TailleGaucheGras.cx - TailleGaucheNormal.cx, 0);
      place = droite - r.Left;
    }
    const int32_t lw = TexteDroite.empty() ? TailleGaucheNormal.cx : TailleGaucheGras.cx;
    if (libelles) {
      AppliquerPolice();
      c->Brush()->SetStyle(bsClear);
      // A label wider than the space left is cut at the right edge of the widget.
      RectTexteGauche = Rect(r.Left, r.Top, r.Left + std::min(place, lw), r.Bottom);
      if (!Checked) c->Font()->SetStyle({fsBold});
      DessinerTexteDansRect(*c, RectTexteGauche, TexteGauche, taLeftJustify, c->Font()->Style(),
                            {otUneLigne, otSansEllipse}, clNone);
    }
    // Done even when the label was not repainted, so that the switch lands on the same spot while
    // hovered.
    r.Offset(lw + h / 3, 0);
  }
  r.SetWidth(2 * h);
  // Too narrow for the switch: the cut label alone.
  if (r.Right > droite) return;
  {
    // The inner block ends the GDI+ object before the canvas is used again for the right label.
    auto g = CreerGPGraphics(*c);
    DessinerInterrupteur(*g, *c, r, EtatMarque(Checked, Enabled, Etats.Contient(edSurvol)), AppliquerZoom(1));
  }
  // Hovering repaints the switch but keeps the labels and their stored rectangles.
  if (!libelles) return;
  if (TexteDroite.empty()) {
    RectTexteDroite = Rect(r.Right, r.Top, r.Right, r.Bottom);
    return;
  }
  RectTexteDroite = Rect(r.Right + h / 3, r.Top, droite, r.Bottom);
  // The right label gets what remains after the switch, which may be nothing.
  if (RectTexteDroite.Width() <= 0) return;
  // The font is prepared with or without a left label, so that the right
  // label is drawn in the style its width was counted in.
  AppliquerPolice();
  if (Checked) c->Font()->SetStyle({fsBold});
  c->Font()->SetColor(Couleurs.FFontColor != clNone ? Couleurs.FFontColor : GetCouleurTexte(Enabled));
  c->Brush()->SetStyle(bsClear);
  DessinerTexteDansRect(*c, RectTexteDroite, TexteDroite, taLeftJustify, c->Font()->Style(),
                        {otUneLigne, otSansEllipse}, clNone);
}

void TDrawToggleSwitch::Click() {
  CliquerEtRelacher(*this, [this] { SetChecked(!Checked); });
}

void TDrawToggleSwitch::SetChecked(bool B) {
  Checked = B;
  Redessiner();
}

String TDrawToggleSwitch::GetHintAt(int32_t X, int32_t Y) {
  // A hint set by the owner comes first; the labels are looked at only without one.
  if (!Hint.empty()) return Hint;
  TCanvas* c = GetCanvas();
  if (!c) return String();
  // A label is offered when it was cut where it was painted.
  const TPoint p{X, Y};
  if (RectTexteGauche.Contains(p) && c->TextWidth(TexteGauche) >= RectTexteGauche.Width()) return TexteGauche;
  if (RectTexteDroite.Contains(p) && c->TextWidth(TexteDroite) >= RectTexteDroite.Width()) return TexteDroite;
  return String();
}

} // namespace Quorlin
