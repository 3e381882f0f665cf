#include "ui/controls/QLComCtrls.h"

#include "ui/base/QLInfoTypeWindow.h"
#include "ui/base/QLJeuxCouleurs.h"

namespace Quorlin {

int32_t GetHauteurStandard(int32_t ADpi) { return ValeurPourDPI(20, ADpi); }
int32_t GetEpaisseurBord(TBorderStyle ABorderStyle) { return ABorderStyle != bsNone ? 2 : 0; }

template <class TBase> TQLSaisieSkinnee<TBase>::TQLSaisieSkinnee(TComponent* AOwner) : TBase(AOwner) {}
template <class TBase> TQLSaisieSkinnee<TBase>::~TQLSaisieSkinnee() = default;
template <class TBase> void TQLSaisieSkinnee<TBase>::SetReadOnly(bool AValue) { TBase::SetReadOnly(AValue); }
template <class TBase> void TQLSaisieSkinnee<TBase>::SetBorderStyle(TBorderStyle A) { FBorderStyle = A; }
template <class TBase> void TQLSaisieSkinnee<TBase>::SetAlignment(TAlignment A) { FAlignment = A; }
template <class TBase> void TQLSaisieSkinnee<TBase>::SetBoutonQuorFont(const String& AGlyphe, TColor ACouleur) {
  FBoutonGlyphe = AGlyphe;
  FBoutonCouleur = ACouleur;
}
template <class TBase> void TQLSaisieSkinnee<TBase>::SetBoutonImage(TGraphic* AImage) { FBoutonImage.reset(AImage); }
template <class TBase> void TQLSaisieSkinnee<TBase>::SupprimerBouton() {
  FBoutonImage.reset();
  FBoutonGlyphe.clear();
}
template <class TBase> bool TQLSaisieSkinnee<TBase>::AvecBouton() const { return false; }
template <class TBase> bool TQLSaisieSkinnee<TBase>::BoutonAffiche() const { return false; }
template <class TBase> TRect TQLSaisieSkinnee<TBase>::GetRectBouton() const { return {}; }
template <class TBase> void TQLSaisieSkinnee<TBase>::AfficherInfoSaisie(const String&) {}
template <class TBase> bool TQLSaisieSkinnee<TBase>::FocaliserSaisieSiPossible() { return false; }
template <class TBase> TRect TQLSaisieSkinnee<TBase>::ClientRect() const { return TBase::ClientRect(); }
template <class TBase> TPoint TQLSaisieSkinnee<TBase>::DecalageClient() const { return {}; }
template <class TBase> void TQLSaisieSkinnee<TBase>::KeyDown(uint16_t& AKey, TShiftState AShift) {
  TBase::KeyDown(AKey, AShift);
}
template <class TBase> void TQLSaisieSkinnee<TBase>::KeyPress(char16_t& AKey) { TBase::KeyPress(AKey); }
template <class TBase>
void TQLSaisieSkinnee<TBase>::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TBase::MouseDown(AButton, AShift, X, Y);
}
template <class TBase>
void TQLSaisieSkinnee<TBase>::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TBase::MouseUp(AButton, AShift, X, Y);
}
template <class TBase> void TQLSaisieSkinnee<TBase>::DoEnter() { TBase::DoEnter(); }
template <class TBase> void TQLSaisieSkinnee<TBase>::DoExit() { TBase::DoExit(); }
template <class TBase> void TQLSaisieSkinnee<TBase>::Minuterie(uint32_t AId) { TBase::Minuterie(AId); }
template <class TBase> void TQLSaisieSkinnee<TBase>::ChangeScale(int32_t M, int32_t D) { TBase::ChangeScale(M, D); }
template <class TBase> void TQLSaisieSkinnee<TBase>::DoButtonDown() {}
template <class TBase> void TQLSaisieSkinnee<TBase>::DoButtonUp() {}
template <class TBase> TColor TQLSaisieSkinnee<TBase>::CouleurBordFocus() const { return GetCouleurSurlignage(); }
template <class TBase> void TQLSaisieSkinnee<TBase>::CreateWnd() { TBase::CreateWnd(); }
template <class TBase> void TQLSaisieSkinnee<TBase>::DestroyWnd() { TBase::DestroyWnd(); }
template <class TBase>
void TQLSaisieSkinnee<TBase>::DoSetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  TBase::DoSetBounds(ALeft, ATop, AWidth, AHeight);
}
template <class TBase> void TQLSaisieSkinnee<TBase>::PaintWindow(TCanvas& ACanvas) { TBase::PaintWindow(ACanvas); }
template <class TBase> TRect TQLSaisieSkinnee<TBase>::ZoneEdition() const { return TBase::ZoneEdition(); }
template <class TBase> void TQLSaisieSkinnee<TBase>::AppliquerCouleurFond() {}
template <class TBase> void TQLSaisieSkinnee<TBase>::DessinerNonClient(TCanvas&) {}
template <class TBase> int32_t TQLSaisieSkinnee<TBase>::LargeurBouton() const { return 0; }
template <class TBase> void TQLSaisieSkinnee<TBase>::CommencerEtat(uint8_t) {}
template <class TBase> void TQLSaisieSkinnee<TBase>::TerminerEtat(uint8_t) {}
template <class TBase> void TQLSaisieSkinnee<TBase>::RelacherBouton() {}

template class TQLSaisieSkinnee<TCustomEdit>;
template class TQLSaisieSkinnee<TCustomMaskEdit>;

TQLCustomEdit::TQLCustomEdit(TComponent* AOwner) : TQLSaisieSkinnee<TCustomEdit>(AOwner) {}
TQLCustomEdit::~TQLCustomEdit() = default;
void TQLCustomEdit::SetTexteFiligrane(const String& AText) { FTexteFiligrane = AText; }
void TQLCustomEdit::AfficherCommeLibelle() { FLibelleApplique = true; }
void TQLCustomEdit::KeyUp(uint16_t& AKey, TShiftState AShift) { TQLSaisieSkinnee::KeyUp(AKey, AShift); }
void TQLCustomEdit::DoExit() { TQLSaisieSkinnee::DoExit(); }
void TQLCustomEdit::SetEnabled(bool A) { TQLSaisieSkinnee::SetEnabled(A); }
bool TQLCustomEdit::PeindreSurEdition(TCanvas&) { return false; }
void TQLCustomEdit::SortiePourValidation() {}
int32_t TQLCustomEdit::AbscisseTip(TPoint AOrigineClient) { return AOrigineClient.X; }

TQLCustomMaskEdit::TQLCustomMaskEdit(TComponent* AOwner) : TQLSaisieSkinnee<TCustomMaskEdit>(AOwner) {}
TQLCustomMaskEdit::~TQLCustomMaskEdit() = default;
void TQLCustomMaskEdit::ValidateEdit() { TQLSaisieSkinnee::ValidateEdit(); }
void TQLCustomMaskEdit::SortiePourValidation() {}
int32_t TQLCustomMaskEdit::AbscisseTip(TPoint AOrigineClient) { return AOrigineClient.X; }

TQLEditPassword::TQLEditPassword(TComponent* AOwner) : TQLEdit(AOwner) {}
void TQLEditPassword::SetModeBouton(uint8_t AMode) { FModeBouton = AMode; }
void TQLEditPassword::SetCaractereMasque(char16_t ACaractere) { FCaractereMasque = ACaractere; }
bool TQLEditPassword::BoutonVisible() const { return true; }
void TQLEditPassword::DoButtonDown() { TQLEdit::DoButtonDown(); }
void TQLEditPassword::DoButtonUp() { TQLEdit::DoButtonUp(); }
void TQLEditPassword::Change() { TQLEdit::Change(); }

} // namespace Quorlin
