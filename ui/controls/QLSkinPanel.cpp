/*
 * Runs a panel that draws its own caption, waits for resizing to settle before reporting it, and
 * accepts files dragged from other programs. Skin data is sought when a parent is set, and again
 * at the latest when the background is painted. Resizes and toasts share the Minuterie entry
 * point, which tells them apart by timer id. A drag refreshes the file list on entry and on drop,
 * while the moves in between update a marked zone that Paint draws over the caption.
 */
#include "ui/controls/QLSkinPanel.h"

#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <filesystem>
#include <system_error>

namespace Quorlin {

namespace {

constexpr uint32_t KMinuterieResizePanneau = 1;

// Turns the MK_ bit mask of a drag into a shift-state set, testing the bits independently so that
// they combine: MK_SHIFT with MK_LBUTTON gives ssShift and ssLeft.
TShiftState EtatDepuisTouches(uint32_t AEtat) {
  TShiftState s;
  if (AEtat & MK_SHIFT) s.Inclure(ssShift);
  if (AEtat & MK_CONTROL) s.Inclure(ssCtrl);
  if (AEtat & MK_ALT) s.Inclure(ssAlt);
  if (AEtat & MK_LBUTTON) s.Inclure(ssLeft);
  if (AEtat & MK_RBUTTON) s.Inclure(ssRight);
  if (AEtat & MK_MBUTTON) s.Inclure(ssMiddle);
  return s;
}

int32_t EffetDuCurseur(TQLCustomSkinPanel::TDragCursor ACurseur) {
  switch (ACurseur) {
    case TQLCustomSkinPanel::dcLink: return DROPEFFECT_LINK;
    case TQLCustomSkinPanel::dcMove: return DROPEFFECT_MOVE;
    default: return DROPEFFECT_COPY;
  }
}

} // namespace

TQLCustomSkinPanel::TQLCustomSkinPanel(TComponent* AOwner) : THerite(AOwner) {
  FTransmetteur = std::make_unique<TQLTransmetteurActivation>(this);
  FQLSkinInformations = std::make_unique<TQLCustomSkinnable>(this);
  // The closure goes through the virtual InitialiserSkinData, so a derived panel can add its own
  // work when the skin data is initialised.
  FQLSkinInformations->SetOnInitialiseSkinData([this](TQLSkinData* A) { InitialiserSkinData(A); });
  InitialiserStyleControle(this, {seFont, seClient, seBorder});
  InitialiserPoliceStandard(Font());
  SetColor(EstModeSombre() ? clBlack : TColor(0xF8F8F8));
  SetBevelOuter(bvNone);
  SetBevelInner(bvNone);
  SetBevelWidth(1);
  SetBorderStyle(bsNone);
  SetBorderWidth(0);
  SetParentFont(false);
  SetShowCaption(false);
  SetParentColor(true);
  FCaption.clear();
  FFonteInitialisee = false;
  FZoneCaption = {};
  // Must stay after the font setup: FontChanged switches the format to pcfCustomized, and a font
  // change during construction would otherwise leave the panel with that format.
  FCaptionFormat = TypePCaptionFormat::pcfDefault;
}

TQLCustomSkinPanel::~TQLCustomSkinPanel() {
  FToast.Liberer();
  FQLSkinInformations.reset();
  FTransmetteur.reset();
}

void TQLCustomSkinPanel::Destroying() {
  RevoquerDepot();
  THerite::Destroying();
}

void TQLCustomSkinPanel::SetCaption(const String& AValue) {
  // The inherited caption is kept empty, since the text to draw lives in FCaption. A value equal
  // to the panel's non-empty Name then leaves the previous FCaption in place, and an unchanged
  // value costs no repaint.
  TControl::SetCaption(u"");
  if (!Name().empty() && AValue == Name()) return;
  if (AValue == FCaption) return;
  FCaption = AValue;
  Invalidate();
}

void TQLCustomSkinPanel::SetCaptionFormat(TypePCaptionFormat A) {
  FCaptionFormat = A;
  Invalidate();
}

void TQLCustomSkinPanel::FontChanged() {
  // A font set on the panel takes precedence over the caption format, until SetCaptionFormat is
  // called again.
  FCaptionFormat = TypePCaptionFormat::pcfCustomized;
  THerite::FontChanged();
}

// ---------------------------------------------------------------------------
// Skin, window, painting

void TQLCustomSkinPanel::InitialiserSkinData(TQLSkinData* ASkinData) {
  if (OnPostInitSkinData) OnPostInitSkinData(ASkinData);
}

void TQLCustomSkinPanel::InitialiserSkinSiNecessaire() {
  if (FQLSkinInformations && !FQLSkinInformations->IsInitialized()) FQLSkinInformations->Init();
}

void TQLCustomSkinPanel::SetParent(TWinControl* AParent) {
  THerite::SetParent(AParent);
  // With a component state flag set, such as csLoading, the skin is not sought here; PaintWindow
  // makes up for it later.
  if (ComponentState().EstVide() && FQLSkinInformations) FQLSkinInformations->InitSiNecessaire();
}

void TQLCustomSkinPanel::CreateWnd() {
  THerite::CreateWnd();
  // The canvas font and ApresCreationFenetre are meant for the first window; if the window is
  // recreated, this flag keeps them from running again.
  if (FFonteInitialisee) return;
  FFonteInitialisee = true;
  Canvas()->SetFont(*Font());
  ApresCreationFenetre();
}

void TQLCustomSkinPanel::PaintWindow(TCanvas& ACanvas) {
  // The background's erasing: the skin is found by then at the latest.
  InitialiserSkinSiNecessaire();
  THerite::PaintWindow(ACanvas);
}

void TQLCustomSkinPanel::Paint() {
  THerite::Paint();
  TCanvas& c = *Canvas();
  if (ShowCaption()) {
    DessinerShowCaptionDansRect(c, Color(), ClientRect(), FCaption, Alignment(), VerticalAlignment(), FCaptionFormat,
                                FZoneCaption);
  } else {
    // Without a drawn caption the zone is emptied, so ZoneCaption does not keep the rectangle of
    // an earlier painting.
    FZoneCaption = {};
  }
  // The drop mark goes over the caption, and OnPaint comes last so that its drawing lies on top of
  // both.
  if (!FZoneDepot.IsEmpty()) MarquerZoneDepot(c, FZoneDepot, FDepotAccepte);
  if (OnPaint) OnPaint(this);
}

void TQLCustomSkinPanel::SetEnabled(bool A) {
  THerite::SetEnabled(A);
  // The children follow the panel's enabled state when GestionActivation is set; otherwise they
  // keep theirs. MAJActivationDesDescandants relays a state whatever that flag says.
  if (GestionActivation && FTransmetteur) FTransmetteur->MAJActivationDesDescandants(A);
}

TNotifyEvent TQLCustomSkinPanel::GetSurActivation() {
  return FTransmetteur ? FTransmetteur->GetSurActivationB() : TNotifyEvent();
}

void TQLCustomSkinPanel::SetSurActivation(const TNotifyEvent& AEvent) {
  if (FTransmetteur) FTransmetteur->SetSurActivationB(AEvent);
}

void TQLCustomSkinPanel::MAJActivationDesDescandants(bool AActivation) {
  if (FTransmetteur) FTransmetteur->MAJActivationDesDescandants(AActivation);
}

// ---------------------------------------------------------------------------
// Resizing and toasts

void TQLCustomSkinPanel::DoPreResize() {
  if (OnPreResize) OnPreResize(this);
}

void TQLCustomSkinPanel::DoPostResize() {
  if (OnPostResize) OnPostResize(this);
  if (ShowCaption()) Invalidate();
}

void TQLCustomSkinPanel::ArreterMinuterieResize() {
  if (!FMinuterieResize) return;
  KillTimer(KMinuterieResizePanneau);
  FMinuterieResize = false;
}

void TQLCustomSkinPanel::Resize() {
  // While loading or being destroyed, the panel raises neither resize event and starts no timer.
  if (ComponentState().Contient(csLoading) || ComponentState().Contient(csDestroying)) {
    THerite::Resize();
    return;
  }
  DoPreResize();
  THerite::Resize();
  // Restarting the 1 ms timer at each resize merges a burst into one event: three resizes before
  // it fires give three OnPreResize calls but a single OnPostResize.
  ArreterMinuterieResize();
  SetTimer(KMinuterieResizePanneau, 1);
  FMinuterieResize = true;
}

void TQLCustomSkinPanel::SetVisible(bool A) {
  // Read before the inherited call, which changes Visible. A panel being shown with a post-resize
  // still pending runs it at once instead of waiting for the timer.
  const bool devient = A && !Visible();
  THerite::SetVisible(A);
  if (devient && FMinuterieResize) {
    ArreterMinuterieResize();
    DoPostResize();
  }
}

void TQLCustomSkinPanel::Minuterie(uint32_t AId) {
  if (AId == KMinuterieResizePanneau) {
    // Stopped before the event runs: if a handler resizes the panel again, the timer that Resize
    // then starts must survive.
    ArreterMinuterieResize();
    DoPostResize();
  } else if (AId == TToastHote::KMinuterieToast) {
    FToast.FinTemporaire(this);
  } else {
    THerite::Minuterie(AId);
  }
}

void TQLCustomSkinPanel::AfficherToast(uint8_t AGenre, const String& AMessage, bool ABasDroite) {
  FToast.Afficher(this, AGenre, AMessage, ABasDroite);
}

void TQLCustomSkinPanel::AfficherToastTemporaire(uint8_t AGenre, const String& AMessage, bool ABasDroite,
                                                 uint32_t ADureeMs) {
  FToast.AfficherTemporaire(this, AGenre, AMessage, ABasDroite, ADureeMs);
}

// ---------------------------------------------------------------------------
// Debug reports

std::unique_ptr<TypeDicoDebug> TQLCustomSkinPanel::InfosDebug() {
  auto dico = std::make_unique<TypeDicoDebug>();
  if (!FQLSkinInformations) {
    dico->Ajouter(TypeDebugGenerique::dgErreur, ErreurDebugEnHtml(u"QLSkinInformations NIL"));
  } else if (TQLSkinData* s = FQLSkinInformations->GetQLSkinData()) {
    dico->Ajouter(TypeDebugGenerique::dgInfos, u"<div>JeuCouleur: " + s->JeuCouleurs.Nom + u"</div>");
  } else {
    dico->Ajouter(TypeDebugGenerique::dgErreur, ErreurDebugEnHtml(u"QLSkinInformations.QLSkinData NIL"));
  }
  if (ShowCaption()) dico->Ajouter(TypeDebugGenerique::dgInfos, u"LabelRect: " + RectEnTexte(FZoneCaption));
  return dico;
}

std::unique_ptr<TDbgCommandList> TQLCustomSkinPanel::CommandesDebug() {
  auto liste = std::make_unique<TDbgCommandList>();
  // The commands hold a weak pointer, so one run after the panel is gone does nothing.
  TPointeurFaible<TQLCustomSkinPanel> moi(this);
  liste->Ajouter(
      u"ShowCaption := True",
      [moi](const TDbgCommand&) {
        if (TQLCustomSkinPanel* p = moi.Get()) p->SetShowCaption(true);
      },
      0, nullptr);
  liste->Ajouter(
      u"ShowCaption := False",
      [moi](const TDbgCommand&) {
        if (TQLCustomSkinPanel* p = moi.Get()) p->SetShowCaption(false);
      },
      1, nullptr);
  return liste;
}

// ---------------------------------------------------------------------------
// Files dropped from other programs

void TQLCustomSkinPanel::InscrireDepot() {
  RegisterDragDrop(this, this);
  FDepotInscrit = true;
}

void TQLCustomSkinPanel::RevoquerDepot() {
  // The flag makes a second call harmless, so Destroying can call this whether or not the panel
  // was registered or already revoked.
  if (!FDepotInscrit) return;
  RevokeDragDrop(this);
  FDepotInscrit = false;
}

void TQLCustomSkinPanel::LireFichiers(const TDonneesGlissees& ADonnees) {
  FFichiersDeposes.clear();
  for (const String& chemin : ADonnees.Chemins) {
    // Full paths, however long; folders and names of nothing are left out.
    std::error_code err;
    // The error_code overload makes a path that cannot be examined count as not a file, instead of
    // throwing in the middle of a drag.
    if (std::filesystem::is_regular_file(std::filesystem::path(ChaineVersUtf8(chemin)), err))
      FFichiersDeposes.push_back(chemin);
  }
}

bool TQLCustomSkinPanel::DoFileDragEnter(TShiftState AShift, TPoint APoint, TDragCursor& ACursor) {
  ACursor = dcCopy;
  // Without a handler the files are accepted as a copy. A handler may change the cursor, which
  // starts as dcCopy, and its result decides acceptance; the drop and drag-over methods follow the
  // same rule.
  return OnFileDragEnter ? OnFileDragEnter(this, AShift, APoint, ACursor) : true;
}

bool TQLCustomSkinPanel::DoFileDrop(TShiftState AShift, TPoint APoint, TDragCursor& ACursor) {
  ACursor = dcCopy;
  return OnFileDrop ? OnFileDrop(this, AShift, APoint, ACursor) : true;
}

bool TQLCustomSkinPanel::DoFileDragOver(TShiftState AShift, TPoint APoint, TDragCursor& ACursor) {
  ACursor = dcCopy;
  return OnFileDragOver ? OnFileDragOver(this, AShift, APoint, ACursor) : true;
}

bool TQLCustomSkinPanel::DoFileDragLeave() { return OnFileDragLeave ? OnFileDragLeave(this) : true; }

int32_t TQLCustomSkinPanel::DragEnter(const TDonneesGlissees& ADonnees, uint32_t AEtatTouches, TPoint APoint,
                                      int32_t& AEffet) {
  // Read before the handler is called, so that OnFileDragEnter can consult FichiersDeposes.
  LireFichiers(ADonnees);
  if (FFichiersDeposes.empty()) {
    FDepotAccepte = false;
    AEffet = DROPEFFECT_COPY;
    return S_FALSE;
  }
  TDragCursor curseur = dcCopy;
  const bool accepte = DoFileDragEnter(EtatDepuisTouches(AEtatTouches), ScreenToClient(APoint), curseur);
  FDepotAccepte = accepte;
  AEffet = EffetDuCurseur(curseur);
  return accepte ? S_OK : S_FALSE;
}

int32_t TQLCustomSkinPanel::DragOver(uint32_t AEtatTouches, TPoint APoint, int32_t& AEffet) {
  const TPoint p = ScreenToClient(APoint);
  TDragCursor curseur = dcCopy;
  const bool accepte = DoFileDragOver(EtatDepuisTouches(AEtatTouches), p, curseur);
  // The zone starts as the whole panel, (0, 0, 300, 200) for one of 300 by 200, and
  // OnFileCustomDrag may replace it with a smaller target around the pointer.
  TRect zone = Rect(0, 0, Width(), Height());
  if (OnFileCustomDrag) OnFileCustomDrag(this, p, zone);
  // Drag-over calls keep coming during a drag, so the panel is repainted just when the zone or the
  // acceptance changes.
  if (zone != FZoneDepot || accepte != FDepotAccepte) {
    FZoneDepot = zone;
    FDepotAccepte = accepte;
    Repaint();
  }
  FDepotAccepte = accepte;
  AEffet = EffetDuCurseur(curseur);
  return accepte ? S_OK : S_FALSE;
}

int32_t TQLCustomSkinPanel::DragLeave() {
  const bool r = DoFileDragLeave();
  if (!FZoneDepot.IsEmpty()) FZoneDepot = {};
  FDepotAccepte = false;
  // Repainted after the zone is emptied, which removes the mark from the screen.
  Repaint();
  return r ? S_OK : S_FALSE;
}

int32_t TQLCustomSkinPanel::Drop(const TDonneesGlissees& ADonnees, uint32_t AEtatTouches, TPoint APoint,
                                 int32_t& AEffet) {
  // The list is rebuilt from the dropped data itself, so OnFileDrop sees the files of this drop
  // and not those remembered from the entry.
  LireFichiers(ADonnees);
  if (FFichiersDeposes.empty()) {
    AEffet = DROPEFFECT_COPY;
    return S_FALSE;
  }
  TDragCursor curseur = dcCopy;
  const bool accepte = DoFileDrop(EtatDepuisTouches(AEtatTouches), ScreenToClient(APoint), curseur);
  AEffet = EffetDuCurseur(curseur);
  return accepte ? S_OK : S_FALSE;
}

// ---------------------------------------------------------------------------

TNotifyEvent CreerForwardNotifyEvent(TComponent* AOwner, std::function<void(TObjet*)> AProc) {
  // AOwner owns the relay, while the returned event holds it weakly: once the owner has freed it,
  // calling the event does nothing.
  auto* relais = Nouveau<TForwardNotifyEvent>(AOwner, std::move(AProc));
  TPointeurFaible<TForwardNotifyEvent> faible(relais);
  return [faible](TObjet* ASender) {
    if (TForwardNotifyEvent* r = faible.Get()) r->Notify(ASender);
  };
}

} // namespace Quorlin
