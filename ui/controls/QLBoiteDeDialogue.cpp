/*
 * Builds a modal box around a borrowed control: the constructor takes the content as a child,
 * creates the button bar and hands the requested set to SetBoutons, which creates, places and
 * measures the buttons. ApresCreation then sizes the box through AjusterTaille, where content,
 * header, margins and bar are added up. A click or Escape stores a button in FBoutonClique and
 * closes the box, and ShowModal turns that button into the modal result. The per-button arrays are
 * indexed by the button's ordinal, slot 0 standing for no button.
 */
#include "ui/controls/QLBoiteDeDialogue.h"

#include "platform/ihm/Canvas.h"
#include "platform/ihm/Saisies.h"
#include "ui/base/QLFrame.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLForm.h"
#include "ui/controls/QLSkinPanel.h"

#include <algorithm>
#include <iterator>

namespace Quorlin {

namespace {

// The bar's height and its gap above the content, at 96 dpi: the buttons
// grow with the dots per inch, so does the bar that holds them.
constexpr int32_t KHauteurBarre = 32;
constexpr int32_t KMargeBarre = 4;
constexpr int32_t KEcartBoutons = 6;
// The width the desktop gives a minimised window, at 96 dpi.
constexpr int32_t KLargeurMinimisee = 160;

String LibelleBouton(TQLBDBouton A) {
  switch (A) {
    case QLBYes: return Res(ChainesStd_RS_Oui);
    case QLBYesToAll: return Res(ChainesStd_RS_OuiTous);
    case QLBNo: return Res(ChainesStd_RS_Non);
    case QLBNoToAll: return Res(ChainesStd_RS_NonTous);
    case QLBCancel: return Res(ChainesStd_RS_Annuler);
    case QLBOK: return Res(ChainesStd_RS_Valider);
    case QLBRetry: return Res(ChainesStd_RS_Reessayer);
    case QLBVoirDonnees: return Res(ChainesStd_RS_VoirDonnees);
    case QLBExtraireDonnees: return Res(ChainesStd_RS_ExtraireDonnees);
    case QLBFermer: return Res(ChainesStd_RS_Fermer);
    case QLBCreer: return Res(ChainesStd_RS_Creer);
    case QLBInterrompre: return Res(ChainesStd_RS_Interrompre);
    case QLBExporter: return Res(ChainesStd_RS_Exporter);
    case QLBRappErr: return Res(ChainesStd_RS_RappErr);
    case QLBSuppression: return Res(ChainesStd_RS_ConfirmerSuppression);
    default: return {};
  }
}

} // namespace

// The content's margins are scaled by its own dots per inch: 5 becomes 10 at 192 dpi. The panel,
// the enabled states and the captions have to exist before SetBoutons runs, since that method
// shows the bar and fills it from them.
TQLCustomBoiteDeDialogue::TQLCustomBoiteDeDialogue(TComponent* AOwner, TQLBDBoutons ABoutons, const String& ACaption,
                                                   TControl* AControle)
    : TQLSkinForm(AOwner, 1) {
  SetCaption(ACaption);
  // The skinned form's 1-px border round the client area (the message
  // boxes widen it).
  Padding().SetBounds(1, 1, 1, 1);
  SetKeyPreview(true);
  OnKeyDown = [this](TObjet* S, uint16_t& K, TShiftState Sh) { DialogueKeyDown(S, K, Sh); };
  FControle = AControle;
  if (FControle) {
    FControle->SetAlign(alNone);
    FControle->SetParent(this);
    FTailleContenu = {FControle->Width(), FControle->Height()};
    const int32_t marge = ValeurPourDPI(5, FControle->CurrentPPI());
    FControle->Margins().SetBounds(marge, ValeurPourDPI(10, FControle->CurrentPPI()), marge, marge);
  }
  FEpaisseurBordure = 3;
  FTailleSelonContenu = true;
  for (int32_t i = 0; i < KNombreQLBDBoutons; ++i) {
    FBoutonsActifs[i] = i != QLBAucun;
    FLibellesBoutons[i] = LibelleBouton(static_cast<TQLBDBouton>(i));
  }
  FPanelBoutons = Nouveau<TQLSkinPanel>(this);
  FPanelBoutons->Margins().SetBounds(0, ValeurPourDPI(KMargeBarre, CurrentPPI()), 0, 0);
  FPanelBoutons->SetHeight(ValeurPourDPI(KHauteurBarre, CurrentPPI()));
  FPanelBoutons->SetParent(this);
  FPanelBoutons->SetParentBackground(false);
  FPanelBoutons->SetParentColor(false);
  FPanelBoutons->SetBorderStyle(bsNone);
  FPanelBoutons->SetBevelOuter(bvNone);
  FPanelBoutons->SetBevelInner(bvNone);
  FPanelBoutons->SetAlign(alBottom);
  FPanelBoutons->SetAlignWithMargins(true);
  SetColor(GetCouleurFond());
  FPanelBoutons->SetColor(GetCouleurFond());
  CreerEntete();
  SetTitre(ACaption);
  if (!ABoutons.Vide()) SetBoutons(ABoutons);
  else FPanelBoutons->SetVisible(false);
}

TQLCustomBoiteDeDialogue::~TQLCustomBoiteDeDialogue() {
  for (auto& b : FTabBoutons) {
    delete b;
    b = nullptr;
  }
  // The content is the caller's: it leaves before the box goes.
  if (FControle && FControle->Parent() == this) FControle->SetParent(nullptr);
  FControle = nullptr;
}

// Several buttons share a result: QLBExporter and QLBFermer both give mrOk, so a caller that must
// tell them apart reads BoutonClique(). QLBCreer, QLBInterrompre, QLBInfo and QLBAucun have no
// case and give mrNone.
TModalResult TQLCustomBoiteDeDialogue::ModalResultDeBouton(TQLBDBouton ABouton) {
  switch (ABouton) {
    case QLBYes: return mrYes;
    case QLBYesToAll: return mrYesToAll;
    case QLBNo: return mrNo;
    case QLBNoToAll: return mrNoToAll;
    case QLBCancel: return mrCancel;
    case QLBOK: return mrOk;
    case QLBRetry: return mrRetry;
    case QLBVoirDonnees: return mrOk;
    case QLBExtraireDonnees: return mrOk;
    case QLBFermer: return mrOk;
    case QLBExporter: return mrOk;
    case QLBRappErr: return mrOk;
    case QLBSuppression: return mrYes;
    default: return mrNone;
  }
}

// The first refusal present wins, so {Yes, No} gives QLBNo and {OK, Cancel} gives QLBCancel. {OK}
// alone gives QLBFermer, hence mrOk, while {Yes} alone gives QLBCancel although the box has no
// such button: the answer is then mrCancel.
TQLBDBouton TQLCustomBoiteDeDialogue::ChoixEchap(TQLBDBoutons ABoutons) {
  if (ABoutons.Contient(QLBCancel)) return QLBCancel;
  if (ABoutons.Contient(QLBNoToAll)) return QLBNoToAll;
  if (ABoutons.Contient(QLBNo)) return QLBNo;
  // Escape confirms nothing: it stands for Close only where OK or Close is
  // the sole answer; elsewhere it cancels.
  if (ABoutons == TQLBDBoutons{QLBOK} || ABoutons == TQLBDBoutons{QLBFermer} || ABoutons.Vide()) return QLBFermer;
  return QLBCancel;
}

TQLCustomBoiteDeDialogue* TQLCustomBoiteDeDialogue::BoiteDeDialogueParente(TObjet* AControle) {
  auto* c = dynamic_cast<TControl*>(AControle);
  if (!c) return nullptr;
  for (TWinControl* p = c->Parent(); p; p = p->Parent())
    if (auto* b = dynamic_cast<TQLCustomBoiteDeDialogue*>(p)) return b;
  return nullptr;
}

// Replaces the whole bar. Old buttons are deleted and their slots and widths cleared first, as
// CreerBoutons fills in just the slots of the new set. Handlers, captions and enabled states live
// in arrays of their own, so they survive the change.
void TQLCustomBoiteDeDialogue::SetBoutons(TQLBDBoutons ABoutons) {
  FBoutons = {};
  FLargeursBoutons.fill(0);
  for (auto& b : FTabBoutons) {
    delete b;
    b = nullptr;
  }
  // Copying from 1 drops a QLBAucun bit, which would otherwise make the set look non-empty and
  // show a bar without buttons.
  for (int32_t i = 1; i < KNombreQLBDBoutons; ++i)
    if (ABoutons.Contient(static_cast<TQLBDBouton>(i))) FBoutons.Inclure(static_cast<TQLBDBouton>(i));
  FPanelBoutons->SetVisible(!FBoutons.Vide());
  if (FPanelBoutons->Visible()) {
    CreerBoutons();
    PlacerBoutons();
    AjusterLargeurMinimale();
  }
}

namespace {

// The buttons from left to right: the side commands first, then the
// refusals, the affirmative answer last (rightmost), as in every dialog of
// the console ("Annuler | Valider", "Non | Oui").
constexpr TQLBDBouton KOrdreBoutons[] = {QLBInfo,    QLBVoirDonnees, QLBExtraireDonnees, QLBExporter, QLBRappErr,
                                         QLBSuppression, QLBInterrompre, QLBRetry,      QLBFermer,   QLBCancel,
                                         QLBNoToAll, QLBNo,          QLBYesToAll,        QLBYes,      QLBCreer,
                                         QLBOK};
// 17 enumerators less QLBAucun make 16 places: a button added to the enumeration without a place
// in this order stops the build instead of being silently absent from the bar.
static_assert(std::size(KOrdreBoutons) == KNombreQLBDBoutons - 1);

} // namespace

void TQLCustomBoiteDeDialogue::CreerBoutons() {
  for (const TQLBDBouton k : KOrdreBoutons) {
    const int32_t i = k;
    if (!FBoutons.Contient(k)) continue;
    auto* b = Nouveau<TQLButton>(FPanelBoutons);
    b->SetParent(FPanelBoutons);
    b->SetAnchors({akTop, akRight});
    b->SetCaption(FLibellesBoutons[i]);
    b->OnClick = [this](TObjet* S) { BoutonClick(S); };
    b->SetEnabled(FBoutonsActifs[i]);
    FTabBoutons[i] = b;
    FLargeursBoutons[i] = b->Width();
  }
  int32_t ordre = 0;
  for (const TQLBDBouton k : KOrdreBoutons)
    if (FTabBoutons[k]) FTabBoutons[k]->SetTabOrder(++ordre);
}

// Lays the buttons from the right edge leftwards and skips absent ones without leaving a hole. In
// a bar 300 wide with two buttons of 80, the rightmost starts at 300 - 6 - 80 = 214 and the next
// at 214 - 6 - 80 = 128.
void TQLCustomBoiteDeDialogue::PlacerBoutons() {
  int32_t x = FPanelBoutons->Width() - KEcartBoutons;
  for (auto k = std::rbegin(KOrdreBoutons); k != std::rend(KOrdreBoutons); ++k) {
    TQLButton* b = FTabBoutons[*k];
    if (!b) continue;
    b->SetBounds(x - b->Width(), (FPanelBoutons->Height() - b->Height()) / 2, b->Width(), b->Height());
    x = b->Left() - KEcartBoutons;
  }
}

// Two buttons of 80 give 1 + 160 = 161 with a skin loaded, and 191 without one, where each button
// counts 15 more; the form's own side margins come on top.
void TQLCustomBoiteDeDialogue::AjusterLargeurMinimale() {
  if (FBoutons.Vide()) {
    Constraints().SetMinWidth(0);
    return;
  }
  const bool sansSkin = !QLSkinInformations() || !QLSkinInformations()->GetQLSkinData();
  int32_t l = 1;
  for (int32_t i = 1; i < KNombreQLBDBoutons; ++i) {
    if (!FBoutons.Contient(static_cast<TQLBDBouton>(i))) continue;
    l += FLargeursBoutons[i];
    if (sansSkin) l += 15;
  }
  Constraints().SetMinWidth(l + Margins().Left() + Margins().Right());
}

int32_t TQLCustomBoiteDeDialogue::GetHauteurBarreBoutons() const {
  if (!FPanelBoutons || !FPanelBoutons->Visible()) return 0;
  return FPanelBoutons->Height() + FPanelBoutons->Margins().Top();
}

// The flag is cleared before AjusterTaille, which would otherwise measure the children and the
// title again and override the size given here.
void TQLCustomBoiteDeDialogue::SetTailleContenu(int32_t ALargeur, int32_t AHauteur) {
  if (FControle) FControle->SetBounds(FControle->Left(), FControle->Top(), ALargeur, AHauteur);
  FTailleContenu = {ALargeur, AHauteur};
  FTailleSelonContenu = false;
  AjusterTaille(false);
}

// Settles the content's size first, then derives the client area from it. At 96 dpi, without
// header, a 450 by 80 content with margins 5, 10, 5, 5 and a 1-pixel border gives a width of 2 +
// 450 + 10 = 462 and a height of 2 + 80 + 15 + 36 = 133, the 36 being the bar and its gap.
void TQLCustomBoiteDeDialogue::AjusterTaille(bool AAvecMinimum) {
  const int32_t bord = Padding().Left();
  if (!FControle) {
    FTailleContenu = {0, 0};
    SetClientWidth(2 * bord + ValeurAuDPI(300));
    SetClientHeight(ValeurAuDPI(100) + GetHauteurEntete() + GetHauteurBarreBoutons());
    return;
  }
  FControle->SetVisible(true);
  int32_t l = FControle->Width();
  int32_t h = FControle->Height();
  if (FTailleSelonContenu) {
    // A frame or a form gives the size its children need.
    auto* conteneur = dynamic_cast<TWinControl*>(FControle);
    if (conteneur && conteneur->ControlCount() > 0 &&
        (dynamic_cast<TQLCustomFrame*>(FControle) || dynamic_cast<TQLCustomForm*>(FControle))) {
      const TSize minimum = GetTailleMinimaleContenu(conteneur, true);
      l = minimum.cx;
      h = minimum.cy;
    }
    TCanvas mesure;
    mesure.SetFont(*Font());
    const int32_t largeurTitre = mesure.TextWidth(Caption()) + ValeurPourDPI(KLargeurMinimisee, CurrentPPI());
    l = std::max(l, largeurTitre);
  }
  if (AAvecMinimum) {
    l = std::max(l, ValeurPourDPI(450, CurrentPPI()));
    h = std::max(h, ValeurPourDPI(80, CurrentPPI()));
  }
  // The content's own constraints come after the general minimum and so prevail over it: a maximum
  // height of 60 wins over the 80 asked for above.
  if (FControle->Constraints().MaxHeight() > 0) h = std::min(h, FControle->Constraints().MaxHeight());
  if (FControle->Constraints().MinWidth() > 0) l = std::max(l, FControle->Constraints().MinWidth());
  FTailleContenu = {l, h};
  const TMargins& m = FControle->Margins();
  FControle->SetBounds(bord + m.Left(), bord + m.Top() + GetHauteurEntete(), l, h);
  SetClientWidth(2 * bord + l + m.Left() + m.Right());
  SetClientHeight(2 * bord + h + m.Top() + m.Bottom() + GetHauteurEntete() + GetHauteurBarreBoutons());
  PlacerBoutons();
}

void TQLCustomBoiteDeDialogue::SetOnClickBouton(TQLBDBouton ABouton, TNotifyEvent AEvent) {
  if (ABouton == QLBAucun) return;
  FOnClickBoutons[ABouton] = std::move(AEvent);
}

void TQLCustomBoiteDeDialogue::SetBoutonActif(TQLBDBouton ABouton, bool AActif) {
  if (ABouton == QLBAucun) return;
  FBoutonsActifs[ABouton] = AActif;
  if (FTabBoutons[ABouton]) FTabBoutons[ABouton]->SetEnabled(AActif);
}

// Falls back on the bar when the box lacks that button. A failure to take the focus is swallowed,
// so that the caller goes on.
void TQLCustomBoiteDeDialogue::FocaliserBouton(TQLBDBouton ABouton) {
  try {
    TWinControl* c = FTabBoutons[ABouton];
    if (!c) c = FPanelBoutons;
    if (c && c->CanFocus()) c->SetFocus();
  } catch (...) {
  }
}

void TQLCustomBoiteDeDialogue::SetTitre(const String& ATitre) { SetCaption(ATitre); }

TModalResult TQLCustomBoiteDeDialogue::Executer(bool) { return ShowModal(); }

// The base's own result is dropped: the answer comes from FBoutonClique, which starts as QLBAucun,
// so a first showing closed by the title bar answers mrNone. The popup parent is set before the
// window shows.
TModalResult TQLCustomBoiteDeDialogue::ShowModal() {
  if (auto* f = dynamic_cast<TCustomForm*>(Owner())) SetPopupParent(f);
  TQLSkinForm::ShowModal();
  return ModalResultDeBouton(FBoutonClique);
}

// M over D is the scale: from 96 to 192, a 3-pixel border becomes 6 and a width of 80 becomes 160.
// A zero D or an unchanged scale leaves the stored measures alone.
void TQLCustomBoiteDeDialogue::ChangeScale(int32_t M, int32_t D) {
  TQLSkinForm::ChangeScale(M, D);
  if (M == D || D == 0) return;
  FEpaisseurBordure = MulDiv(FEpaisseurBordure, M, D);
  // The buttons were scaled with the box: the minimum width follows their
  // new widths, and the gaps between them stay 6 px.
  for (int32_t& l : FLargeursBoutons) l = MulDiv(l, M, D);
  if (FPanelBoutons && FPanelBoutons->Visible()) PlacerBoutons();
}

// Recomputed here because ChangeScale alters the stored widths without touching the constraint.
void TQLCustomBoiteDeDialogue::AvantAffichage() { AjusterLargeurMinimale(); }

void TQLCustomBoiteDeDialogue::ApresCreation() {
  SetPosition(poOwnerFormCenter);
  AjusterTaille(false);
}

void TQLCustomBoiteDeDialogue::FermerCommeSysteme() { Close(); }

// The answer is stored before the handler runs, so the handler can read BoutonClique(), and the
// box closes after it returns. QLBInfo runs its handler but neither changes the answer nor closes
// the box.
void TQLCustomBoiteDeDialogue::BoutonClick(TObjet* Sender) {
  for (int32_t i = 1; i < KNombreQLBDBoutons; ++i) {
    if (!FTabBoutons[i] || FTabBoutons[i] != Sender) continue;
    const auto k = static_cast<TQLBDBouton>(i);
    if (k != QLBInfo) FBoutonClique = k;
    if (FOnClickBoutons[i]) FOnClickBoutons[i](Sender);
    if (k != QLBInfo) FermerCommeSysteme();
    return;
  }
}

void TQLCustomBoiteDeDialogue::DialogueKeyDown(TObjet*, uint16_t& AKey, TShiftState) {
  if (AKey != VK_ESCAPE) return;
  // Cleared so that the focused control does not handle Escape as well; the form sees keys first
  // thanks to KeyPreview.
  AKey = 0;
  FBoutonClique = ChoixEchap(FBoutons);
  FermerCommeSysteme();
}

TQLBoiteDeDialogueGenerale::TQLBoiteDeDialogueGenerale(TComponent* AOwner, TQLBDBoutons ABoutons,
                                                       const String& ACaption, TControl* AControle)
    : TQLCustomBoiteDeDialogue(AOwner, ABoutons, ACaption, AControle) {
  SetBorderStyle(bsSingle);
}

// Draws the frame itself just where the window has none; the clear brush leaves what is painted
// inside untouched.
void TQLBoiteDeDialogueGenerale::PaintWindow(TCanvas& ACanvas) {
  TQLCustomBoiteDeDialogue::PaintWindow(ACanvas);
  if (BorderStyle() != bsNone) return;
  ACanvas.Brush()->SetStyle(bsClear);
  ACanvas.Pen()->SetColor(GetCouleurBordure());
  ACanvas.Pen()->SetWidth(1);
  const TRect r = ClientRect();
  ACanvas.Rectangle(r.Left, r.Top, r.Right, r.Bottom);
}

} // namespace Quorlin
