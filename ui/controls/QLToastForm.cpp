/*
 * Shows a coloured message window over a control and hides it on a click or when its timer fires.
 * Afficher records the text, pictogram and colour, shows the window and then places it;
 * PaintWindow later draws from that recorded state. A click on the window, a click on the
 * pictogram and the timer all end in Masquer. Callers hold a TReferenceToast, which forwards each
 * call while the window still exists.
 */
#include "ui/controls/QLToastForm.h"

#include "foundation/ObjetInterfacable.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/QLQuorFontImage.h"

#include <algorithm>

namespace Quorlin {

namespace {

// The table below is indexed by the numeric kind, so its order has to follow TypeGenreToast.
struct TGenreToast {
  TypeCodeChar Glyphe;
  TColor Fond;
};

// Backgrounds as TColor ($BBGGRR).
constexpr TGenreToast KGenresToast[] = {
    {C_icon_ok, RGB(0x00, 0x57, 0x34)},
    {C_icon_diffuser_information, RGB(0x00, 0x59, 0xA8)},
    {C_icon_exclamation, RGB(0x91, 0x00, 0xB4)},
    {C_icon_warning_sign, RGB(0xB5, 0x00, 0x00)},
};

// The index is capped at the last entry: with four entries, kind 7 becomes min(7, 3) = 3, so a bad
// kind cannot read past the table.
const TGenreToast& GenreToast(uint8_t AGenre) { return KGenresToast[std::min<size_t>(AGenre, std::size(KGenresToast) - 1)]; }

// The form the toast belongs to: the control's own form.
TComponent* FormeDe(TControl* AControle) {
  // Without a control the main form is used, which gives null as long as there is no Application.
  if (!AControle) return Application ? Application->MainForm() : nullptr;
  if (auto* f = dynamic_cast<TCustomForm*>(AControle)) return f;
  return AControle->FormeParente();
}

} // namespace

// Forms are not counted: the counted reference stands for the window.
class TReferenceToast : public TImplemente<TObjetInterfacable, IToast> {
public:
  explicit TReferenceToast(TQLToastForm* AForme) : FForme(AForme) {}
  // The window is freed here only if the weak pointer still finds it; its owning form may have
  // destroyed it first.
  ~TReferenceToast() override {
    if (TQLToastForm* f = FForme.Get()) f->Free();
  }
  void Afficher(uint8_t AGenre, const String& ATexte, bool ABasDroite) override {
    if (TQLToastForm* f = FForme.Get()) f->Afficher(AGenre, ATexte, ABasDroite);
  }
  void Masquer() override {
    if (TQLToastForm* f = FForme.Get()) f->Masquer();
  }
  void AfficherToastTemporaire(uint8_t AGenre, const String& ATexte, bool ABasDroite, uint32_t ADureeMs) override {
    if (TQLToastForm* f = FForme.Get()) f->AfficherToastTemporaire(AGenre, ATexte, ABasDroite, ADureeMs);
  }
  bool EstVisible() override {
    TQLToastForm* f = FForme.Get();
    return f && f->EstVisible();
  }

private:
  TPointeurFaible<TQLToastForm> FForme;
};

// Make one reference per form: the first TReferenceToast to be destroyed frees the window,
// whatever other references point at it.
TRef<IToast> TQLToastForm::Reference(TQLToastForm* AForme) {
  if (!AForme) return nullptr;
  return TRef<IToast>(Nouveau<TReferenceToast>(AForme));
}

TypeCodeChar TQLToastForm::GlyphePour(uint8_t AGenre) { return GenreToast(AGenre).Glyphe; }

TColor TQLToastForm::CouleurPour(uint8_t AGenre) { return GenreToast(AGenre).Fond; }

TQLToastForm::TQLToastForm(TControl* AControle) : TImplemente<TQLSkinForm, IToast>(FormeDe(AControle), 1) {
  // Without a control the owner form is the reference, so the toast is placed over the main form.
  TControl* reference = AControle ? AControle : dynamic_cast<TControl*>(Owner());
  FControleReference = reference;
  SetSansBordure(true);
  SetMaximiser(false);
  SetKeyPreview(true);
  SetPosition(poDesigned);
  SetClientWidth(240);
  SetClientHeight(50);
  Padding().SetBounds(8, 5, 8, 5);
  SetBordureDessinee(true);
  SetStyleElements({});

  FQuorFontImage = Nouveau<TQLQuorFontImage>(this);
  FQuorFontImage->SetParent(this);
  FQuorFontImage->SetAlignWithMargins(true);
  // The margins give the pictogram its height: 50 of client height, less 5 + 5 of padding and 8 +
  // 8 of margins, leaves 24.
  FQuorFontImage->Margins().SetBounds(0, 8, 5, 8);
  FQuorFontImage->SetBounds(0, 0, 20, 24);
  FQuorFontImage->SetAlign(alLeft);
  // The pictogram is a control of its own, so it needs its own handler to hide the toast as a
  // click on the form does.
  FQuorFontImage->OnClick = [this](TObjet*) { Masquer(); };
}

// The base form's creation gives every form a minimum size; a toast is
// smaller.
void TQLToastForm::ApresCreation() {
  TImplemente<TQLSkinForm, IToast>::ApresCreation();
  // The minimums go first, since they would hold the sizes set below at the larger value.
  Constraints().SetMinHeight(0);
  Constraints().SetMinWidth(0);
  SetClientWidth(240);
  SetClientHeight(50);
}

void TQLToastForm::Afficher(uint8_t AGenre, const String& ATexte, bool ABasDroite) {
  // The text is kept as the form's caption, which PaintWindow reads back.
  SetShowCaption(ATexte);
  FQuorFontImage->SetInfoChar(
      TypeInfoChar::CreateBasic(GlyphePour(AGenre), clWhite, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal));
  SetColor(CouleurPour(AGenre));
  FQuorFontImage->SetColor(Color());
  Show();

  // If the reference control has been destroyed, the toast's own area is used for the placing.
  TControl* reference = FControleReference.Get();
  if (!reference) reference = this;
  const TRect client = reference->ClientRect();
  const TPoint hautGauche = reference->ClientToScreen(client.TopLeft());
  const TRect r = Rect(hautGauche.X, hautGauche.Y, hautGauche.X + client.Width(), hautGauche.Y + client.Height());
  TPoint p;
  // The corner offset leaves two scroll bar thicknesses free at the window's DPI: with a right
  // edge at 1000, a width of 240 and 17-pixel bars, X is 1000 - 240 - 34 = 726.
  if (ABasDroite) {
    const int32_t dpi = CurrentPPI();
    p.X = r.Right - Width() - 2 * GetSystemMetricsForDpi(SM_CXVSCROLL, dpi);
    p.Y = r.Bottom - Height() - 2 * GetSystemMetricsForDpi(SM_CYHSCROLL, dpi);
  } else {
    p.X = (r.Left + r.Right) / 2 - Width() / 2;
    p.Y = (r.Top + r.Bottom) / 2 - Height() / 2;
  }
  PlacerAuPoint(p);
  Invalidate();
}

void TQLToastForm::Masquer() {
  // The timer stops along with the hiding, so one left running by a temporary toast cannot hide a
  // later one.
  KillTimer(TToastHote::KMinuterieToast);
  Hide();
}

// Shown, then hidden by its own timer.
void TQLToastForm::AfficherToastTemporaire(uint8_t AGenre, const String& ATexte, bool ABasDroite, uint32_t ADureeMs) {
  Afficher(AGenre, ATexte, ABasDroite);
  SetTimer(TToastHote::KMinuterieToast, ADureeMs);
}

bool TQLToastForm::EstVisible() { return Visible(); }

void TQLToastForm::Click() {
  TImplemente<TQLSkinForm, IToast>::Click();
  Masquer();
}

void TQLToastForm::Minuterie(uint32_t AId) {
  if (AId == TToastHote::KMinuterieToast) {
    Masquer();
    return;
  }
  TImplemente<TQLSkinForm, IToast>::Minuterie(AId);
}

void TQLToastForm::PaintWindow(TCanvas& ACanvas) {
  TImplemente<TQLSkinForm, IToast>::PaintWindow(ACanvas);
  InitialiserPolice(ACanvas.Font(), TFontStyles{fsBold}, 10, clWhite);
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Brush()->SetColor(Color());
  // The fill covers the whole surface, including what the inherited painting drew, so the text
  // must come after it.
  ACanvas.FillRect(Rect(0, 0, Width(), Height()));
  // The text starts after the pictogram: with its left at 8 and its width at 20, gauche is 28 and
  // the text runs from 36 to 232 in a width of 240. The left and top paddings also serve for the
  // right and bottom, so the padding must stay symmetric.
  const int32_t gauche = FQuorFontImage->Visible() ? FQuorFontImage->Left() + FQuorFontImage->Width() : 0;
  const TRect texte = Rect(gauche + Padding().Left(), Padding().Top(), Width() - Padding().Left(), Height() - Padding().Top());
  DessinerTexteAjuste(ACanvas, texte, ShowCaption(), taCenter, {}, clNone);
}

} // namespace Quorlin
