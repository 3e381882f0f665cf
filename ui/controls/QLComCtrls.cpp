#include "ui/controls/QLComCtrls.h"

#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/PressePapiers.h"
#include "platform/ihm/Screen.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLDrawTypes.h"
#include "ui/base/QLInfoTypeWindow.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/UtilitairesFenetres.h"

#include <algorithm>
#include <cstdlib>

namespace Quorlin {

const String QLComCtrls_RS_ReadOnly = u"Ce champ ne peut pas être modifié";
const String QLComCtrls_RS_MaxLengthClip =
    u"Le nombre de caractères étant limité, seuls les %d premiers ont été pris en compte";

int32_t GetHauteurStandard(int32_t ADpi) { return ValeurPourDPI(20, ADpi); }
int32_t GetEpaisseurBord(TBorderStyle ABorderStyle) { return ABorderStyle != bsNone ? 2 : 0; }

namespace {

String Rogner(const String& A) {
  size_t d = 0, f = A.size();
  while (d < f && A[d] <= u' ') ++d;
  while (f > d && A[f - 1] <= u' ') --f;
  return A.substr(d, f - d);
}

// Escape, Enter and Tab leave a read-only field without a note.
bool EstToucheNavigation(char16_t AKey) { return AKey == 27 || AKey == 13 || AKey == 9; }

// The width a glyph of the icon font takes at the height of a "0" of the
// bold input font.
int32_t LargeurGlyphe(const String& AGlyphe, int32_t ADpi) {
  TFont police;
  InitialiserPoliceGras(&police, clWindowText);
  const int32_t h = std::max(1, GetTailleTexteAuDPI(&police, u"0", ADpi).cy);
  TBitmap mesure(1, 1);
  TCanvas& c = *mesure.Canvas();
  c.Font()->SetName(NomPoliceQuorFont);
  const auto marque = PreparerSuperposition(c, TypeInfoSuperposition(), TypeQuorFontState::efsNormal);
  const TRect r = DessinerCaracteresQuorFont(c, Rect(0, 0, 2 * h, h), AGlyphe, taLeftJustify, taAlignTop, marque, {},
                                             clNone, clNone, clNone, false, true);
  return r.Width();
}

} // namespace

// ---------------------------------------------------------------------------
// What the edit and the masked edit share

template <class TBase> TQLSaisieSkinnee<TBase>::TQLSaisieSkinnee(TComponent* AOwner) : TBase(AOwner) {}

template <class TBase> TQLSaisieSkinnee<TBase>::~TQLSaisieSkinnee() {
  if (FTimerActif) this->KillTimer(IdTimer);
  if (FTip) FTip->Free();
  FTip = nullptr;
}

template <class TBase> void TQLSaisieSkinnee<TBase>::AppliquerCouleurFond() {
  this->SetColor(GetCouleurFondSaisie(!this->Enabled() || this->ReadOnly()));
}

template <class TBase> void TQLSaisieSkinnee<TBase>::SetReadOnly(bool AValue) {
  TBase::SetReadOnly(AValue);
  AppliquerCouleurFond();
}

template <class TBase> void TQLSaisieSkinnee<TBase>::SetBorderStyle(TBorderStyle A) {
  if (A == FBorderStyle) return;
  FBorderStyle = A;
  this->RecalculerZoneEdition();
}

template <class TBase> void TQLSaisieSkinnee<TBase>::SetAlignment(TAlignment A) {
  if (A == FAlignment) return;
  FAlignment = A;
  this->RecalculerZoneEdition();
}

template <class TBase> void TQLSaisieSkinnee<TBase>::SetBoutonQuorFont(const String& AGlyphe, TColor ACouleur) {
  FBoutonImage.reset();
  FBoutonGlyphe = AGlyphe;
  FBoutonCouleur = ACouleur;
  if (!this->ComponentState().Contient(csLoading) && !this->ComponentState().Contient(csDestroying))
    this->RecalculerZoneEdition();
}

template <class TBase> void TQLSaisieSkinnee<TBase>::SetBoutonImage(TGraphic* AImage) {
  FBoutonGlyphe.clear();
  FBoutonImage.reset(AImage);
  if (!this->ComponentState().Contient(csDestroying)) this->RecalculerZoneEdition();
}

template <class TBase> void TQLSaisieSkinnee<TBase>::SupprimerBouton() {
  FBoutonImage.reset();
  FBoutonGlyphe.clear();
  if (!this->ComponentState().Contient(csDestroying)) this->RecalculerZoneEdition();
}

template <class TBase> bool TQLSaisieSkinnee<TBase>::AvecBouton() const {
  if (this->ComponentState().Contient(csDestroying)) return false;
  if (FBoutonImage) return !FBoutonImage->Empty();
  return !FBoutonGlyphe.empty();
}

template <class TBase> bool TQLSaisieSkinnee<TBase>::BoutonAffiche() const { return AvecBouton() && BoutonVisible(); }

template <class TBase> int32_t TQLSaisieSkinnee<TBase>::LargeurBouton() const {
  if (!AvecBouton()) return 0;
  const int32_t b = EpaisseurBord();
  if (FBoutonImage) {
    const int32_t h = GetHauteurStandard(this->CurrentPPI()) - 2 * b;
    return FBoutonImage->Width() + std::max(0, h - FBoutonImage->Height());
  }
  return LargeurGlyphe(FBoutonGlyphe, this->CurrentPPI()) + 2 * b;
}

template <class TBase> TRect TQLSaisieSkinnee<TBase>::ClientRect() const {
  const int32_t b = EpaisseurBord();
  const int32_t h = std::max(0, this->Height() - 2 * b);
  int32_t w = std::max(0, this->Width() - 2 * b);
  // The button's room, never past the client's left edge.
  w = std::max(0, w - LargeurBouton());
  return Rect(0, 0, w, h);
}

template <class TBase> TPoint TQLSaisieSkinnee<TBase>::DecalageClient() const {
  const int32_t b = EpaisseurBord();
  return {b, b};
}

template <class TBase> TRect TQLSaisieSkinnee<TBase>::ZoneEdition() const {
  TRect r = ClientRect();
  const TPoint d = DecalageClient();
  r.Offset(d.X, d.Y);
  return r;
}

template <class TBase> TRect TQLSaisieSkinnee<TBase>::GetRectBouton() const {
  const int32_t b = EpaisseurBord();
  const TRect client = ClientRect();
  if (FBoutonImage && !FBoutonImage->Empty()) {
    const int32_t d = std::max(0, (client.Height() - FBoutonImage->Height()) / 2) + b;
    return Bounds(client.Width() + d, d, FBoutonImage->Width(), FBoutonImage->Height());
  }
  if (!FBoutonGlyphe.empty()) return Rect(client.Width() + b, b, this->Width() - b, this->Height() - b);
  return {};
}

template <class TBase> TColor TQLSaisieSkinnee<TBase>::CouleurBordFocus() const { return GetCouleurSurlignage(); }

template <class TBase> void TQLSaisieSkinnee<TBase>::CreateWnd() {
  TBase::CreateWnd();
  InitialiserPoliceGras(this->Font(), clWindowText);
  this->SetHeight(GetHauteurStandard(this->CurrentPPI()));
}

template <class TBase> void TQLSaisieSkinnee<TBase>::DestroyWnd() {
  if (FTip) FTip->Free();
  FTip = nullptr;
  FEtats &= uint8_t(~EtatTip);
  TBase::DestroyWnd();
}

template <class TBase>
void TQLSaisieSkinnee<TBase>::DoSetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // The height is the standard one whatever is asked.
  TBase::DoSetBounds(ALeft, ATop, AWidth, FConstruit ? GetHauteurStandard(this->CurrentPPI()) : AHeight);
  this->RecalculerZoneEdition();
}

template <class TBase> void TQLSaisieSkinnee<TBase>::ChangeScale(int32_t M, int32_t D) {
  TBase::ChangeScale(M, D);
  this->SetHeight(GetHauteurStandard(this->CurrentPPI()));
  this->RecalculerZoneEdition();
}

template <class TBase> void TQLSaisieSkinnee<TBase>::PaintWindow(TCanvas& ACanvas) {
  ACanvas.Brush()->SetColor(this->Color());
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.FillRect(Rect(0, 0, this->Width(), this->Height()));
  DessinerNonClient(ACanvas);
}

template <class TBase> void TQLSaisieSkinnee<TBase>::DessinerNonClient(TCanvas& ACanvas) {
  const int32_t w = this->Width(), h = this->Height();
  const bool bord = FBorderStyle != bsNone;
  ACanvas.Brush()->SetStyle(bsClear);
  if (bord) {
    ACanvas.Pen()->SetWidth(1);
    ACanvas.Pen()->SetColor(GetCouleurBordureSaisie());
    ACanvas.Rectangle(0, 0, w, h);
  }
  if (bord && this->Focused()) {
    const int32_t e = EpaisseurBordFocus();
    ACanvas.Pen()->SetColor(CouleurBordFocus());
    ACanvas.Pen()->SetWidth(e);
    if (e == 1)
      ACanvas.Rectangle(0, 0, w, h);
    else
      ACanvas.Rectangle(1, 1, w, h);
    ACanvas.Pen()->SetWidth(1);
  }
  if (FBoutonImage || !FBoutonGlyphe.empty()) {
    const TRect r = GetRectBouton();
    ACanvas.Brush()->SetStyle(bsSolid);
    ACanvas.Brush()->SetColor(GetCouleurFondSaisie(!this->Enabled() || this->ReadOnly()));
    ACanvas.FillRect(r);
    if (BoutonAffiche()) {
      const TColor couleur = FBoutonCouleur == clNone ? GetCouleurTexte(true) : FBoutonCouleur;
      if (FBoutonImage) {
        DessinerImageAlignee(ACanvas, r, FBoutonImage.get(), taCenter, taVerticalCenter);
      } else {
        TRect g = r;
        g.Inflate(-1, -1);
        ACanvas.Font()->SetName(NomPoliceQuorFont);
        ACanvas.Font()->SetColor(couleur);
        DessinerTexteQuorFont(ACanvas, g, FBoutonGlyphe, taCenter, taVerticalCenter, couleur, clNone);
      }
    }
  }
  ACanvas.Brush()->SetStyle(bsSolid);
}

// Timed states: the tip shown, the button held.

template <class TBase> void TQLSaisieSkinnee<TBase>::CommencerEtat(uint8_t AEtat) {
  if (FEtats & AEtat) return;
  FEtats |= AEtat;
  if (!FTimerActif) {
    this->SetTimer(IdTimer, PeriodeTimerMs);
    FTimerActif = true;
  }
  FEcoule = 0;
}

template <class TBase> void TQLSaisieSkinnee<TBase>::TerminerEtat(uint8_t AEtat) {
  if (AEtat == EtatTip && (FEtats & EtatTip)) {
    FEtats &= uint8_t(~EtatTip);
    if (FTip) FTip->Free();
    FTip = nullptr;
  } else if (AEtat == EtatBouton && (FEtats & EtatBouton)) {
    FEtats &= uint8_t(~EtatBouton);
    DoButtonUp();
  }
  if (!FEtats && FTimerActif) {
    this->KillTimer(IdTimer);
    FTimerActif = false;
  }
}

template <class TBase> void TQLSaisieSkinnee<TBase>::Minuterie(uint32_t AId) {
  if (AId != IdTimer) {
    TBase::Minuterie(AId);
    return;
  }
  FEcoule += int32_t(PeriodeTimerMs);
  if (FEcoule >= DureeMaxMs) {
    TerminerEtat(EtatTip);
    TerminerEtat(EtatBouton);
    return;
  }
  const TPoint origine = this->ClientToScreen(DecalageClient());
  if (!FTip || !this->Showing()) {
    TerminerEtat(EtatTip);
  } else {
    const TPoint t = FTip->ClientOrigin();
    if (t.X - origine.X != FDecalageTip.X || t.Y - origine.Y != FDecalageTip.Y) TerminerEtat(EtatTip);
  }
  const TPoint souris = GetCursorPos();
  const int32_t dpi = this->CurrentPPI();
  if (std::abs(souris.X - FPointAppui.X) <= GetSystemMetricsForDpi(SM_CXDOUBLECLK, dpi) &&
      std::abs(souris.Y - FPointAppui.Y) <= GetSystemMetricsForDpi(SM_CYDOUBLECLK, dpi))
    return;
  TerminerEtat(EtatBouton);
}

template <class TBase> void TQLSaisieSkinnee<TBase>::AfficherInfoSaisie(const String& AText) {
  if (!this->Focused()) return;
  const String texte = Rogner(AText);
  if (texte.empty()) {
    TerminerEtat(EtatTip);
    return;
  }
  TCustomForm* forme = this->FormeParente();
  if (!forme || !forme->HandleAllocated() || !forme->Visible()) return;
  const TPoint origine = this->ClientToScreen(DecalageClient());
  const TPoint position{AbscisseTip(origine), origine.Y - EpaisseurBord()};
  const TPoint coin{origine.X + this->Width(), origine.Y + this->Height()};
  if (!Screen) return;
  const TRect moniteur = Screen->WorkAreaRectDe(Bounds(coin.X, coin.Y, 1, 1));
  if (moniteur.Width() <= 0) return;
  if (!FTip) FTip = Nouveau<TInfoTipWindow>(static_cast<TControl*>(this));
  const TPoint t = FTip->DisplayHint(texte, moniteur, position);
  FDecalageTip = {t.X - origine.X, t.Y - origine.Y};
  CommencerEtat(EtatTip);
}

template <class TBase> bool TQLSaisieSkinnee<TBase>::FocaliserSaisieSiPossible() {
  return DonnerFocusSiPossible(this);
}

template <class TBase> void TQLSaisieSkinnee<TBase>::KeyDown(uint16_t& AKey, TShiftState AShift) {
  if (AKey == VK_RETURN) {
    TModalResult resultat = mrOk;
    if (OnModalResult) OnModalResult(this, resultat);
    if (resultat == mrNone) {
      AKey = 0;
      return;
    }
    if (resultat == mrOk) {
      TPointeurFaible<TControl> vivant(this);
      SortiePourValidation();
      if (!vivant) return;
    }
  }
  TBase::KeyDown(AKey, AShift);
}

template <class TBase> void TQLSaisieSkinnee<TBase>::KeyPress(char16_t& AKey) {
  const char16_t touche = AKey;
  const int32_t longueur = int32_t(this->Text().size()), selection = this->SelLength();
  TBase::KeyPress(AKey);
  String notes;
  if (this->ReadOnly()) {
    // Only a key typed alone: not Escape, Enter or Tab.
    if (touche >= 32 && !EstToucheNavigation(touche)) notes = QLComCtrls_RS_ReadOnly;
  } else if (touche == 22 && this->MaxLength() > 0) {
    const int32_t colle = int32_t(TextePressePapiers().size());
    if (longueur + colle - selection > this->MaxLength())
      notes = Format(QLComCtrls_RS_MaxLengthClip, {this->MaxLength()});
  }
  AfficherInfoSaisie(notes);
}

template <class TBase>
void TQLSaisieSkinnee<TBase>::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TBase::MouseDown(AButton, AShift, X, Y);
  if (AButton != mbLeft || !AvecBouton()) return;
  const int32_t b = EpaisseurBord();
  const TPoint ecran = this->ClientToScreen({X, Y});
  FPointAppui = {ecran.X + b, ecran.Y + b};
  if (!GetRectBouton().Contains({X, Y})) return;
  if (!this->Enabled()) return;
  TerminerEtat(EtatTip);
  DoButtonDown();
  CommencerEtat(EtatBouton);
  this->Invalidate();
}

template <class TBase>
void TQLSaisieSkinnee<TBase>::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TBase::MouseUp(AButton, AShift, X, Y);
  if (AButton != mbLeft || !AvecBouton()) return;
  TPointeurFaible<TControl> vivant(this);
  TerminerEtat(EtatBouton);
  if (vivant && FocusAuRelachement()) DonnerFocusSiPossible(this);
  if (vivant) this->Invalidate();
}

template <class TBase> void TQLSaisieSkinnee<TBase>::RelacherBouton() { TerminerEtat(EtatBouton); }

template <class TBase> void TQLSaisieSkinnee<TBase>::DoButtonDown() {
  if (OnButtonDown) OnButtonDown(this);
}

template <class TBase> void TQLSaisieSkinnee<TBase>::DoButtonUp() {
  FPointAppui = {};
  if (OnButtonUp) OnButtonUp(this);
}

template <class TBase> void TQLSaisieSkinnee<TBase>::DoEnter() {
  FEntree = true;
  TBase::DoEnter();
  this->Invalidate();
}

template <class TBase> void TQLSaisieSkinnee<TBase>::DoExit() {
  TerminerEtat(EtatTip);
  TerminerEtat(EtatBouton);
  FEntree = false;
  this->Invalidate();
  TBase::DoExit();
}

template class TQLSaisieSkinnee<TCustomEdit>;
template class TQLSaisieSkinnee<TCustomMaskEdit>;

// ---------------------------------------------------------------------------
// TQLCustomEdit

TQLCustomEdit::TQLCustomEdit(TComponent* AOwner) : TQLSaisieSkinnee<TCustomEdit>(AOwner) {
  InitialiserControleSaisie(this, {seBorder});
  InitialiserPoliceGras(Font(), clWindowText);
  AppliquerCouleurFond();
  FCouleurBordFocus = TColor(0xE47501);
  SetAutoSize(false);
  FConstruit = true;
}

TQLCustomEdit::~TQLCustomEdit() = default;

void TQLCustomEdit::SetTexteFiligrane(const String& AText) {
  FTexteFiligrane = AText;
  if (HandleAllocated()) Invalidate();
}

void TQLCustomEdit::SetEnabled(bool A) {
  TQLSaisieSkinnee::SetEnabled(A);
  AppliquerCouleurFond();
}

void TQLCustomEdit::AfficherCommeLibelle() {
  if (FLibelleApplique) return;
  FLibelleApplique = true;
  TStyleElements e = StyleElements();
  e.Exclure(seClient);
  SetStyleElements(e);
  SetReadOnly(true);
  SetColor(GetCouleurFond());
  SetBorderStyle(bsNone);
  SetTop(Top() + 3);
}

bool TQLCustomEdit::PeindreSurEdition(TCanvas& ACanvas) {
  if (!Text().empty() || FTexteFiligrane.empty()) return false;
  TFont* f = ACanvas.Font();
  InitialiserPolice(f, {fsItalic}, 8, GetCouleurTexte(false));
  f->SetPixelsPerInch(CurrentPPI());
  TRect r = ClientRect();
  const int32_t y = r.Top + 1;
  const int32_t droite = r.Right;
  r.Right -= 2;
  const int32_t largeur = ACanvas.TextWidth(FTexteFiligrane);
  int32_t x = r.Left + 4;
  if (Alignment() == taRightJustify) x = droite - largeur - 3;
  else if (Alignment() == taCenter) x = r.Left + r.Width() / 2 - largeur / 2;
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Brush()->SetColor(GetCouleurFondSaisie(!Enabled() || ReadOnly()));
  ACanvas.FillRect(r);
  ACanvas.Brush()->SetStyle(bsClear);
  ACanvas.TextRect(r, x, y, FTexteFiligrane);
  ACanvas.Brush()->SetStyle(bsSolid);
  return true;
}

void TQLCustomEdit::KeyUp(uint16_t& AKey, TShiftState AShift) {
  TQLSaisieSkinnee::KeyUp(AKey, AShift);
  if (Text().empty() && !FTexteFiligrane.empty()) Invalidate();
}

void TQLCustomEdit::DoExit() {
  TQLSaisieSkinnee::DoExit();
  if (OnFocusLost) OnFocusLost(this);
}

void TQLCustomEdit::SortiePourValidation() {
  if (OnExit) OnExit(this);
}

int32_t TQLCustomEdit::AbscisseTip(TPoint AOrigineClient) {
  const int32_t barre = GetSystemMetricsForDpi(SM_CXVSCROLL, CurrentPPI());
  if (BorderStyle() != bsNone) return AOrigineClient.X + Width() + barre;
  const TSize t = GetTailleTexteAuDPI(Font(), Text(), CurrentPPI());
  return AOrigineClient.X + std::min(Width() + barre, t.cx + t.cy);
}

// ---------------------------------------------------------------------------
// TQLCustomMaskEdit

TQLCustomMaskEdit::TQLCustomMaskEdit(TComponent* AOwner) : TQLSaisieSkinnee<TCustomMaskEdit>(AOwner) {
  InitialiserControleSaisie(this, {seClient, seBorder});
  InitialiserPoliceGras(Font(), clWindowText);
  AppliquerCouleurFond();
  SetAutoSize(false);
  FConstruit = true;
}

TQLCustomMaskEdit::~TQLCustomMaskEdit() = default;

void TQLCustomMaskEdit::ValidateEdit() {
  if (!OnValidateEdit) {
    TQLSaisieSkinnee::ValidateEdit();
    return;
  }
  bool traite = false;
  OnValidateEdit(this, traite);
  if (traite) return;
  MessageBeep(MB_OK);
  throw EDBEditError(u"Valeur d'entrée incorrecte. Utilisez la touche Échap pour abandonner les modifications");
}

void TQLCustomMaskEdit::SortiePourValidation() { DoExit(); }

int32_t TQLCustomMaskEdit::AbscisseTip(TPoint AOrigineClient) {
  if (BorderStyle() != bsNone) return AOrigineClient.X + Width() + 20;
  return AOrigineClient.X + GetTailleTexteAuDPI(Font(), Text(), CurrentPPI()).cx + 2;
}

// ---------------------------------------------------------------------------
// TQLEditPassword

TQLEditPassword::TQLEditPassword(TComponent* AOwner) : TQLEdit(AOwner) {
  FCaractereMasque = u'*';
  SetPasswordChar(u'*');
  SetModeBouton(ModeRevelation);
}

void TQLEditPassword::SetModeBouton(uint8_t AMode) {
  FModeBouton = AMode;
  SetBoutonQuorFont(String(1, AMode == ModeEffacement ? C_icon_remove : C_icon_eye_open), clNone);
}

void TQLEditPassword::SetCaractereMasque(char16_t ACaractere) {
  if (ACaractere == FCaractereMasque) return;
  FCaractereMasque = ACaractere;
  SetPasswordChar(FCaractereMasque ? FCaractereMasque : u'*');
}

bool TQLEditPassword::BoutonVisible() const { return !Text().empty() && Entree(); }

void TQLEditPassword::DoButtonDown() {
  TQLEdit::DoButtonDown();
  if (FModeBouton != ModeRevelation || !BoutonAffiche()) return;
  FCaractereMasque = PasswordChar();
  SetPasswordChar(0);
  SetSelStart(int32_t(Text().size()));
}

void TQLEditPassword::DoButtonUp() {
  TQLEdit::DoButtonUp();
  if (!BoutonAffiche()) return;
  if (FModeBouton == ModeRevelation) {
    SetPasswordChar(FCaractereMasque ? FCaractereMasque : u'*');
    SetSelStart(int32_t(Text().size()));
  } else {
    SetText(String());
  }
}

void TQLEditPassword::Change() {
  TQLEdit::Change();
  if (Focused()) Invalidate();
}

} // namespace Quorlin
