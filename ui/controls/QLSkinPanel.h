// The container of almost every screen: the skin of its nearest skinned
// parent, its caption drawn by itself, a pre-resize and one debounced
// post-resize event, its enabled state relayed to its children on request,
// toasts, debug reports, and files dropped on it from other programs.
#pragma once

#include "platform/ihm/DepotFichiers.h"
#include "platform/ihm/Panneaux.h"
#include "ui/base/QLShowCaption.h"
#include "ui/base/QLSkinnable.h"
#include "ui/base/QLTransmetteurActivation.h"
#include "ui/controls/QLToastHote.h"
#include "ui/html/I_InfoDebug.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TQLCustomSkinPanel
    : public TImplemente<TCustomPanel, ICommandesDebug, IInfoDebug, ITransmetteurActivable, ISkinnable>,
      public ICibleDepot {
  using THerite = TImplemente<TCustomPanel, ICommandesDebug, IInfoDebug, ITransmetteurActivable, ISkinnable>;
  QL_CLASSE(TQLCustomSkinPanel, TCustomPanel)
public:
  enum TDragCursor : uint8_t { dcCopy, dcLink, dcMove };
  using TFileDragAction =
      std::function<bool(TObjet* ASender, const TShiftState& AShiftState, const TPoint& AMousePos, TDragCursor& ACursor)>;
  using TFileDragOver = TFileDragAction;
  using TFileDragLeave = std::function<bool(TObjet* ASender)>;
  using TFileCustomDrag = std::function<void(TObjet* ASender, const TPoint& AMousePos, TRect& ADragRect)>;

  explicit TQLCustomSkinPanel(TComponent* AOwner);
  ~TQLCustomSkinPanel() override;

  QL_SKINNABLE_PAR_DELEGATION(FQLSkinInformations.get())
  TQLCustomSkinnable* QLSkinInformations() const { return FQLSkinInformations.get(); }

  // The caption the panel draws itself; the panel's own Name is refused
  // (the designer's default caption).
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& AValue);
  TypePCaptionFormat CaptionFormat() const { return FCaptionFormat; }
  void SetCaptionFormat(TypePCaptionFormat A);
  TRect ZoneCaption() const { return FZoneCaption; }

  bool GestionActivation = false;
  TNotifyEvent OnPreResize;
  TNotifyEvent OnPostResize;
  TNotifyEvent OnPostInitSkinData;
  TFileDragAction OnFileDragEnter;
  TFileDragAction OnFileDrop;
  TFileDragOver OnFileDragOver;
  TFileDragLeave OnFileDragLeave;
  TFileCustomDrag OnFileCustomDrag;

  // ITransmetteurActivable
  TNotifyEvent GetSurActivation() override;
  void SetSurActivation(const TNotifyEvent& AEvent) override;
  void MAJActivationDesDescandants(bool AActivation) override;
  // ICommandesDebug, IInfoDebug
  std::unique_ptr<TDbgCommandList> GetCommandesDebug() override { return CommandesDebug(); }
  std::unique_ptr<TypeDicoDebug> GetInfosDebug(TypeDebugGeneriques) override { return InfosDebug(); }

  void AfficherToast(uint8_t AGenre, const String& AMessage, bool ABasDroite);
  void AfficherToastTemporaire(uint8_t AGenre, const String& AMessage, bool ABasDroite, uint32_t ADureeMs);

  // The panel's window takes files dragged from other programs until
  // RevoquerDepot (done before its window goes).
  void InscrireDepot();
  void RevoquerDepot();
  // The full paths of the files dragged (folders and names of nothing left out).
  const std::vector<String>& FichiersDeposes() const { return FFichiersDeposes; }
  TRect ZoneDepot() const { return FZoneDepot; }
  bool DepotAccepte() const { return FDepotAccepte; }

  // ICibleDepot (points on the screen).
  int32_t DragEnter(const TDonneesGlissees& ADonnees, uint32_t AEtatTouches, TPoint APoint, int32_t& AEffet) override;
  int32_t DragOver(uint32_t AEtatTouches, TPoint APoint, int32_t& AEffet) override;
  int32_t DragLeave() override;
  int32_t Drop(const TDonneesGlissees& ADonnees, uint32_t AEtatTouches, TPoint APoint, int32_t& AEffet) override;

  void SetEnabled(bool A) override;
  void SetParent(TWinControl* AParent) override;
  void SetVisible(bool A) override;
  void Minuterie(uint32_t AId) override;
  bool PostResizeEnAttente() const { return FMinuterieResize; }

protected:
  void Destroying() override;
  virtual bool DoFileDragEnter(TShiftState AShift, TPoint APoint, TDragCursor& ACursor);
  virtual bool DoFileDrop(TShiftState AShift, TPoint APoint, TDragCursor& ACursor);
  virtual bool DoFileDragOver(TShiftState AShift, TPoint APoint, TDragCursor& ACursor);
  virtual bool DoFileDragLeave();
  virtual void InitialiserSkinData(TQLSkinData* ASkinData);
  virtual std::unique_ptr<TypeDicoDebug> InfosDebug();
  virtual std::unique_ptr<TDbgCommandList> CommandesDebug();
  virtual void InitialiserSkinSiNecessaire();
  virtual void DoPreResize();
  virtual void DoPostResize();
  virtual void ApresCreationFenetre() {}
  void CreateWnd() override;
  void PaintWindow(TCanvas& ACanvas) override;
  void Paint() override;
  void Resize() override;
  void FontChanged() override;

private:
  void LireFichiers(const TDonneesGlissees& ADonnees);
  void ArreterMinuterieResize();
  String FCaption;
  TypePCaptionFormat FCaptionFormat = TypePCaptionFormat::pcfDefault;
  TRect FZoneCaption;
  TToastHote FToast;
  std::unique_ptr<TQLCustomSkinnable> FQLSkinInformations;
  std::unique_ptr<TQLTransmetteurActivation> FTransmetteur;
  bool FFonteInitialisee = false;
  bool FMinuterieResize = false;
  bool FDepotInscrit = false;
  TRect FZoneDepot;
  bool FDepotAccepte = false;
  std::vector<String> FFichiersDeposes;
};

class TQLSkinPanel : public TQLCustomSkinPanel {
  QL_CLASSE(TQLSkinPanel, TQLCustomSkinPanel)
public:
  explicit TQLSkinPanel(TComponent* AOwner) : TQLCustomSkinPanel(AOwner) {}
};

// A notify event that runs a closure, owned by a component (and freed with
// it), for menu items and buttons made in code.
class TForwardNotifyEvent : public TComponent {
  QL_CLASSE(TForwardNotifyEvent, TComponent)
public:
  TForwardNotifyEvent(TComponent* AOwner, std::function<void(TObjet*)> AProc)
      : TComponent(AOwner), FNotification(std::move(AProc)) {}
  void Notify(TObjet* ASender) {
    if (FNotification) FNotification(ASender);
  }

private:
  std::function<void(TObjet*)> FNotification;
};

TNotifyEvent CreerForwardNotifyEvent(TComponent* AOwner, std::function<void(TObjet*)> AProc);

} // namespace Quorlin
