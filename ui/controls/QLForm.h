// The base of every window of the console: where it opens (beside the
// mouse, centred on the window it belongs to, or at a requested point),
// kept inside the work area of its monitor (with scroll bars when it is
// larger), closed by Escape, one OnPostResize after a burst of resizes, a
// caption drawn in its client area and a thin border when it has none of
// the system's.
#pragma once

#include "platform/ihm/Form.h"
#include "platform/ihm/Panneaux.h"
#include "ui/base/I_QLForm.h"
#include "ui/base/QLShowCaption.h"
#include "ui/controls/QLToastHote.h"

namespace Quorlin {

class TQLCustomForm : public TImplemente<TCustomForm, IQLForm> {
  QL_CLASSE(TQLCustomForm, TCustomForm)
public:
  explicit TQLCustomForm(TComponent* AOwner);
  ~TQLCustomForm() override;
  void AfterConstruction() override;

  // IQLForm
  void SetFermetureForcee(bool AForcee) override { FFermetureForcee = AForcee; }
  bool GetFermetureForcee() override { return FFermetureForcee; }
  bool EstModale() override;

  // The form this one was created for (its owner when a form); it belongs
  // to that form's monitor.
  TCustomForm* PopupParent() const { return FPopupParent.Get(); }
  void SetPopupParent(TCustomForm* A) { FPopupParent = A; }
  // The window dialogs were attached to when the form was shown.
  TCustomForm* FicheReference() const { return FFicheReference.Get(); }

  // poDesigned for the default placements, poScreenCenter for the
  // desktop's centre; a value past poOwnerFormCenter is ignored.
  void SetPosition(TPosition A) override;
  // The top-left corner on the screen; at once when the form was shown,
  // else at its first showing.
  void SetPositionEcran(TPoint APoint);
  void CentrerSur(TCustomForm* AForme);
  void CentrerSurParent() { CentrerSur(PopupParent()); }
  // The left button starts the window manager's move of the form.
  void DeplacerParSouris(TMouseButton AButton);
  bool BordureDessinee() const { return FBordureDessinee; }
  void SetBordureDessinee(bool AValeur);

  // The form was laid out in pixels at 96 dpi: once its controls are made,
  // their places and sizes, margins, paddings and size limits, and the
  // form's client area, scale to the form's dpi (fonts follow the dpi by
  // themselves).  Once only; nothing at 96 dpi.
  void EchelonnerDepuis96Dpi();

  // A toast over the form (none without the process's instantiator); the
  // temporary one hides after ADureeMs.
  void AfficherToast(uint8_t AGenre, const String& AMessage, bool ABasDroite);
  void AfficherToastTemporaire(uint8_t AGenre, const String& AMessage, bool ABasDroite, uint32_t ADureeMs);
  // Hides the toast shown, temporary or not.
  void MasquerToast();

  // Shown and hidden at once (the system's window animations are not
  // played here).
  void AfficherAnime(uint32_t AFlags);
  void MasquerAnime(uint32_t AFlags);
  void AfficherEnFondu() { AfficherAnime(0); }
  void MasquerEnFondu() { MasquerAnime(0); }

  // The form's fit into its monitor's work area: 1 moved horizontally, 2
  // vertically, 4 width reduced, 8 height reduced.
  virtual uint8_t AjusterAuMoniteur();
  // Asks for a fit once the current event is handled.
  virtual void DemanderAjustement();
  virtual bool FicheReferenceModale();

  bool Resizeable() const { return FResizeable; }
  void SetResizeable(bool A);
  bool SansBordure() const { return FSansBordure; }
  void SetSansBordure(bool A);
  bool Maximiser() const { return FMaximiser; }
  void SetMaximiser(bool A);

  const String& ShowCaption() const { return FShowCaption; }
  void SetShowCaption(const String& A);
  TypePCaptionFormat ShowCaptionFormat() const { return FShowCaptionFormat; }
  void SetShowCaptionFormat(TypePCaptionFormat A);
  TAlignment ShowCaptionHAlign() const { return FShowCaptionHAlign; }
  void SetShowCaptionHAlign(TAlignment A);
  TVerticalAlignment ShowCaptionVAlign() const { return FShowCaptionVAlign; }
  void SetShowCaptionVAlign(TVerticalAlignment A);
  TRect ZoneCaption() const { return FZoneCaption; }

  TNotifyEvent OnPostResize;
  bool PostResizeEnAttente() const { return FMinuterieResize; }
  bool DefilementMolette() const { return FDefilementMolette; }

  void SetParent(TWinControl* AParent) override;
  void SetVisible(bool A) override;
  bool CloseQuery() override;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void Minuterie(uint32_t AId) override;
  void ChangeScale(int32_t M, int32_t D) override;
  bool DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) override;
  bool DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) override;

protected:
  virtual void DoPostResize();
  virtual void InitialiserProprietes();
  virtual void AvantAffichage() {}
  virtual void ApresCreation() {}
  virtual void PositionnerALAffichage();
  virtual void AvantBarresDefilement();
  virtual bool PeutAjouterBarres();
  void DoShow() override;
  void VisibleChanging() override;
  void Resize() override;
  void AlignControls(TControl* AControle, TRect& ARect) override;
  void PaintWindow(TCanvas& ACanvas) override;
  // The form's private messages, posted to itself through the loop.
  static constexpr uint32_t KMessageAjusterALAffichage = 0x3400;
  static constexpr uint32_t KMessageAjustement = 0x3401;
  void PosterMessage(uint32_t AMessage);
  virtual void MessagePrive(uint32_t AMessage);

  // Nothing for (0, 0); else at that point, kept inside the work area.
  void PlacerAuPoint(TPoint APoint);
  // At the point asked for (SetPositionEcran, CentrerSur) now, before the
  // window maps, for a window no window manager would place by its owner.
  void PlacerAuPointDemande() {
    if (FPositionDemandee) PlacerAuPoint(FPointDemande);
  }

private:
  void PlacerDansZoneTravail(int32_t X, int32_t Y);
  TRect ZoneTravailReference() const;
  void RetirerBarreHorizontale();
  void RetirerBarreVerticale();
  void MAJBarresDefilement();
  void ArreterMinuterieResize();
  void DoCreate();

  bool FMinuterieResize = false;
  bool FDefilementMolette = false;
  bool FResizeable = false;
  bool FSansBordure = false;
  bool FMaximiser = false;
  bool FDejaAffiche = false;
  bool FBordureDessinee = false;
  TPosition FPositionALAffichage = poDesigned;
  TPointeurFaible<TCustomForm> FFicheReference;
  TPointeurFaible<TCustomForm> FPopupParent;
  TPoint FPointDemande;
  bool FPositionDemandee = false;
  bool FFermetureForcee = false;
  TypePCaptionFormat FShowCaptionFormat = TypePCaptionFormat::pcfDefault;
  TAlignment FShowCaptionHAlign = taCenter;
  TVerticalAlignment FShowCaptionVAlign = taVerticalCenter;
  String FShowCaption;
  TRect FZoneCaption;
  TToastHote FToast;
  bool FCreee = false;
  bool FEchelonnee = false;
};

} // namespace Quorlin
