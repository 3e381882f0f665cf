/*
 * Runs a selection list inside a dialog, modal or popup, and returns what was chosen. The entry
 * points hand a content to the list, then wait in AfficherEtAttendre for a modal result, which the
 * buttons, keys, list callbacks and loss of focus supply. Sizes travel both ways: the list asks
 * for room and the form follows, while a resize of the form is passed down to the list.
 * FAutoriserRedimActif and FResizeActif cut that loop while the code itself sets sizes. Since the
 * dialog can be destroyed while it waits or validates, those paths hold a weak pointer and test it
 * before touching a member.
 */
#include "ui/listframework/QLSelec.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/Panneaux.h"
#include "platform/ihm/Screen.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/ChainesStd.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLContenuSelec.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/listframework/QLListeSelecVerrou.h"

#include <algorithm>

namespace Quorlin {

namespace {

using OptSelec = TypeOptionSelec;
using OptListeSelec = TypeOptionListeSelec;


// The right margin is 0 and the left one 4, so neighbours stand one gap apart; LargeurBoutons
// relies on this by adding left margins only.
TQLButton* BoutonSelec(TWinControl* AParent, const String& ACaption) {
  auto* b = Nouveau<TQLButton>(AParent);
  b->SetAutoSize(false);
  b->SetParent(AParent);
  b->SetCaption(ACaption);
  b->SetWidth(ValeurAuDPI(80));
  b->SetAlign(alRight);
  b->SetAlignWithMargins(true);
  b->Margins().SetBounds(ValeurAuDPI(4), ValeurAuDPI(3), 0, ValeurAuDPI(3));
  return b;
}

bool EstVerticale(TAlign A) { return A == alTop || A == alBottom; }
bool EstHorizontale(TAlign A) { return A == alLeft || A == alRight; }

} // namespace

// ---------------------------------------------------------------------------
// Creation

TQLSelec* TQLSelec::CreateSurControle(const String& ACaption, TControl* AControle) {
  TRect r;
  if (AControle) {
    // Left and Top are relative to the parent, so the parent converts them to screen coordinates.
    // A control without a parent is taken as already placed on the screen, and a null one leaves
    // the default rectangle.
    const TPoint p = AControle->Parent() ? AControle->Parent()->ClientToScreen({AControle->Left(), AControle->Top()})
                                         : TPoint{AControle->Left(), AControle->Top()};
    r = Bounds(p.X, p.Y, AControle->Width(), AControle->Height());
  }
  return CreateSurRect(ACaption, r);
}

TQLSelec* TQLSelec::CreateSurRect(const String& ACaption, const TRect& ARectProtege) {
  TComponent* proprietaire = GetFicheParentePourDialogue(nullptr);
  // With no form to own it, the dialog belongs to the application.
  if (!proprietaire) proprietaire = Application;
  return Nouveau<TQLSelec>(proprietaire, ACaption, 1, ARectProtege);
}

TQLSelec::TQLSelec(TComponent* AOwner, const String& ACaption, int32_t ASkin, const TRect& ARectProtege)
    : THerite(AOwner, ASkin), FRectProtege(ARectProtege) {
  FPanelBoutons = Nouveau<TCustomPanel>(this);
  FPanelBoutons->SetParent(this);
  FPanelBoutons->SetAlign(alBottom);
  FPanelBoutons->SetAlignWithMargins(true);
  FPanelBoutons->Margins().SetBounds(ValeurAuDPI(4), 0, ValeurAuDPI(4), ValeurAuDPI(2));
  FPanelBoutons->SetHeight(ValeurAuDPI(31));
  FPanelBoutons->SetBevelOuter(bvNone);
  FPanelBoutons->SetShowCaption(false);
  FPanelBoutons->SetStyleElements({});
  // Right-aligned: the last made stands leftmost (Annuler left of
  // Valider, the standard bar's order).
  FBoutonValider = BoutonSelec(FPanelBoutons, Res(QLSelec_RS_Valider));
  FBoutonValider->OnClick = [this](TObjet* S) { BoutonValiderClick(S); };
  FBoutonFermer = BoutonSelec(FPanelBoutons, Res(QLSelec_RS_Annuler));
  FBoutonFermer->OnClick = [this](TObjet* S) { BoutonFermerClick(S); };
  FBoutonCustom = BoutonSelec(FPanelBoutons, Res(QLSelec_RS_Nouveau));
  FBoutonCustom->OnClick = [this](TObjet* S) { BoutonCustomClick(S); };
  FBoutonAide = Nouveau<TQLFlatBoutonImage>(FPanelBoutons);
  FBoutonAide->SetParent(FPanelBoutons);
  FBoutonAide->SetAlign(alLeft);
  FBoutonAide->SetVisible(false);

  FPanelPrincipal = Nouveau<TQLSkinPanel>(this);
  FPanelPrincipal->SetParent(this);
  FPanelPrincipal->SetAlign(alClient);
  FPanelPrincipal->SetAlignWithMargins(true);
  FPanelPrincipal->Margins().SetBounds(ValeurAuDPI(4), ValeurAuDPI(4), ValeurAuDPI(4), ValeurAuDPI(2));

  FListe = TListeSelec::CreatePourSelec(this, this);
  FListe->SetParent(FPanelPrincipal);
  FListe->SetBounds(0, 0, FListe->Width(), FListe->Height());
  // The record viewer of the list has no calling list to find a record in.
  FListe->ListeChoix()->AvecVisualisation = false;
  TCustomForm::SetKeyPreview(false);
  SetCaption(ACaption);

  OnShow = [this](TObjet* S) { QLSkinFormArrondieShow(S); };
  OnActivate = [this](TObjet* S) { QLSkinFormActivate(S); };
  OnClose = [this](TObjet* S, TCloseAction& A) { QLSkinFormArrondieClose(S, A); };
  OnDeactivate = [this](TObjet* S) { QLSkinFormArrondieDeactivate(S); };
  OnHide = [this](TObjet* S) {
    // With the flag up, the deactivation handler only fills in a missing result instead of calling
    // Close on a form that is already hiding. The earlier value is put back because hiding can
    // happen inside a close that raised the flag itself.
    const bool avant = FFermetureEnCours;
    FFermetureEnCours = true;
    QLSkinFormArrondieDeactivate(S);
    FFermetureEnCours = avant;
  };
  // Must stay last: it measures the buttons and the panel margins, which have to exist by then.
  FormCreate();
}

TQLSelec::~TQLSelec() {
  // A parallel control owned elsewhere is only borrowed, so it is taken off this form before the
  // form goes and left to its owner.
  if (TControl* c = FControleParallele.Get(); c && c->Owner() != this && c->Parent() == this) c->SetParent(nullptr);
  if (FOptions.Contient(OptSelec::cSelecDetruireContenu) && FListe) {
    // The content is detached before it is deleted, so the list never holds a dead pointer.
    // Without the option the content is left to whoever supplied it.
    TContenuSelec* contenu = FListe->DetacherContenu();
    delete contenu;
  }
  if (FListe) {
    TListeSelec* l = FListe;
    // Cleared before the list is freed: the resize handlers test FListe and return early if they
    // are called during the teardown.
    FListe = nullptr;
    l->Free();
  }
}

void TQLSelec::FormCreate() {
  FBoutonFermer->SetCaption(Res(QLSelec_RS_Annuler));
  FBoutonValider->SetCaption(Res(QLSelec_RS_Valider));
  // The third button stays hidden, and out of LargeurBoutons, until SetActionCustom gives it a
  // caption.
  FBoutonCustom->SetCaption(String());
  FBoutonCustom->SetVisible(false);
  FBoutonAide->SetVisible(false);
  FPanelPrincipal->SetLeft(0);
  SetClientWidth(LargeurBoutons() + LargeurHorsListe());
  // A starting point 5 pixels past the rectangle's lower right corner, the same gap as
  // PlacementSelonRect, which settles the final place on show.
  if (FRectProtege.IsEmpty()) SetPosition(poDesigned);
  else SetPositionEcran({FRectProtege.Right + 5, FRectProtege.Bottom + 5});
}

// The base asks whether to place the dialog on its owner form: only when it
// has no rectangle to open beside.
bool TQLSelec::FicheReferenceModale() { return FRectProtege.IsEmpty(); }

// The dialog sizes its list to the work area itself: no scroll bars.
bool TQLSelec::PeutAjouterBarres() { return false; }

// ---------------------------------------------------------------------------
// Sizes

int32_t TQLSelec::LargeurBoutons() const {
  // The narrowest width at which the buttons stand side by side. At 96 dpi this is 80 + 80 + 4 =
  // 164, or 248 once the custom button shows.
  int32_t w = FBoutonFermer->Width() + FBoutonValider->Width() + FBoutonValider->Margins().Left();
  if (FBoutonCustom->Visible()) w += FBoutonCustom->Width() + FBoutonCustom->Margins().Left();
  return w;
}

// All of the client area that is not the list. At most one of FLargeurControle and
// FHauteurControle is non-zero, since a control beside the list costs width and one above or below
// costs height.
TSize TQLSelec::TailleHorsListe() const {
  TSize s;
  s.cx = FLargeurControle + FPanelPrincipal->Margins().Left() + FPanelPrincipal->Margins().Right();
  s.cy = FHauteurControle + FPanelPrincipal->Margins().Top() + FPanelPrincipal->Margins().Bottom();
  if (FPanelBoutons->Visible())
    s.cy += FPanelBoutons->Height() + FPanelBoutons->Margins().Top() + FPanelBoutons->Margins().Bottom();
  return s;
}

// Adds the window frame to the above. With Width 416, ClientWidth 400 and 8 pixels of margins, 24
// pixels of the form are not list.
int32_t TQLSelec::LargeurHorsListe() const { return Width() + TailleHorsListe().cx - ClientWidth(); }
int32_t TQLSelec::HauteurHorsListe() const { return Height() + TailleHorsListe().cy - ClientHeight(); }

// ---------------------------------------------------------------------------
// Display

TModalResult TQLSelec::Executer(TContenuSelec* AContenu, TypeOptionsSelec AOptions,
                                TypeOptionsListeSelec AOptionsListe) {
  // One instance serves one wait at a time; a second call made during the wait is turned away
  // before it can change the options or the content.
  if (FEnAttente) return mrAbort;
  // While this is false the list may still ask for a smaller height, which SurRedimensionnement
  // refuses once the dialog is ready, and Return and Escape are not handled.
  FPret = false;
  FOptions = AOptions;
  if (FOptions.Contient(OptSelec::cSelecResizeable)) SetResizeable(true);
  if (!FListe->SetContenu(AContenu, AOptionsListe)) {
    // The dialog is not shown when the content is refused; only the result is recorded.
    Fermer(mrAbort);
    return mrAbort;
  }
  FPret = true;
  return AfficherEtAttendre();
}

// Returns the index of the chosen element, or AAnnulation when the user cancels, nothing is
// selected or the dialog is gone.
int32_t TQLSelec::ExecuterEnum(TContenuSelec* AContenu, int32_t ANombre, int32_t ADefaut, int32_t AAnnulation,
                               TypeOptionsSelec AOptions, TypeOptionsListeSelec AOptionsListe, int32_t ALargeur) {
  if (FEnAttente) return AAnnulation;
  FOptions = AOptions;
  FOptions.Exclure(OptSelec::cSelecResterSurPerteFocus);
  // Self-destruction would make AfficherEtAttendre return at once with mrNone, and the selection
  // has to be read from a living list after the wait.
  FOptions.Exclure(OptSelec::cSelecAutodetruire);
  const int32_t w = std::max(FListe->GetLargeurIdeale(), ClientWidth() - TailleHorsListe().cx);
  FListe->SetContenuUnique(AContenu, ANombre, ADefaut, AOptionsListe, w);
  if (FListe->GetNombreColonnesVisibles() == 1) {
    // The column fits its longest text and the bold caption beside the icon.
    TCanvas* canvas = FListe->Grille()->GetCanvasDessin();
    int32_t c = 0;
    for (int32_t e = 0; e < ANombre; ++e)
      c = std::max(c, canvas->TextWidth(AContenu->GetTexteCellule(FListe, 0, e)));
    c += FListe->ListeChoix()->ADimension(10);
    // The grid's own canvas is used for measuring, so its font style is put back afterwards.
    const TFontStyles avant = canvas->Font()->Style();
    canvas->Font()->SetStyle(TFontStyles{fsBold});
    const int32_t t = canvas->TextWidth(Caption());
    canvas->Font()->SetStyle(avant);
    // The system's border (1 pixel) and icon (32 pixels at 96 dpi) beside the caption.
    const int32_t icone = 32 * CurrentPPI() / 96;
    const int32_t largeur = std::max({ALargeur, c, t + 2 + icone});
    // The column width is given in unscaled units: 300 pixels become 150 when one unit measures 2.
    // The floor of 1 prevents a division by zero.
    const int32_t pixel = std::max(1, FListe->ListeChoix()->ADimension(1));
    FListe->DefinirColonnes({0}, {largeur / pixel}, {});
    FListe->MettreAJourAffichage();
    SetClientWidth(largeur + FListe->GetLargeurHorsColonnes() + TailleHorsListe().cx);
  } else {
    FListe->MettreAJourAffichage();
  }
  // Makes the Valider button close the dialog with mrOk even if the list's own validation reports
  // no result.
  FResultatValider = mrOk;
  if (FOptions.Contient(OptSelec::cSelecResizeable)) SetResizeable(true);
  FPret = true;
  const TPointeurFaible<TQLSelec> moi(this);
  // The weak pointer is tested before FListe is read, as the dialog may have been destroyed during
  // the wait.
  if (AfficherEtAttendre() == mrCancel || !moi) return AAnnulation;
  const std::vector<int32_t> choisis = FListe->GetEnsembleSelectionnes().VersTableau();
  // Several selected elements reduce to the first of the set.
  return choisis.empty() ? AAnnulation : choisis.front();
}

// An empty vector means either a cancel or an empty selection; AModalResult tells the two apart.
std::vector<int32_t> TQLSelec::ExecuterSimple(TContenuSelec* AContenu, int32_t ANombre,
                                              const std::vector<int32_t>& ASelection, TModalResult& AModalResult,
                                              TypeOptionsSelec AOptions, TypeOptionsListeSelec AOptionsListe) {
  if (FEnAttente) {
    AModalResult = mrAbort;
    return {};
  }
  FOptions = AOptions;
  FOptions.Exclure(OptSelec::cSelecResterSurPerteFocus);
  FOptions.Exclure(OptSelec::cSelecAutodetruire);
  const int32_t w = std::max(FListe->GetLargeurIdeale(), ClientWidth() - TailleHorsListe().cx);
  FListe->SetContenuSimple(AContenu, ANombre, ASelection, AOptionsListe, w);
  FResultatValider = mrOk;
  if (FOptions.Contient(OptSelec::cSelecResizeable)) SetResizeable(true);
  FPret = true;
  const TPointeurFaible<TQLSelec> moi(this);
  AModalResult = AfficherEtAttendre();
  if (AModalResult == mrCancel || !moi) return {};
  return FListe->GetEnsembleSelectionnes().VersTableau();
}

std::vector<int32_t> TQLSelec::ExecuterStrings(TContenuSelec* AContenu, int32_t ANombre,
                                               const std::vector<int32_t>& ASelection, TypeOptionsSelec AOptions,
                                               TypeOptionsListeSelec AOptionsListe) {
  // The modal result is dropped here, so callers see a cancel and an empty selection alike.
  TModalResult r = mrNone;
  return ExecuterSimple(AContenu, ANombre, ASelection, r, AOptions, AOptionsListe);
}

TModalResult TQLSelec::AfficherEtAttendre() {
  if (FEnAttente) return mrAbort;
  // The dialog may go while it waits (its owner closed): nothing of it is
  // touched then, and the wait ends as aborted.
  const TPointeurFaible<TQLSelec> moi(this);
  FEnAttente = true;
  TModalResult r = mrNone;
  try {
    if (FOptions.Contient(OptSelec::cSelecModale)) {
      r = ShowModal();
    } else {
      // A result left from an earlier run would end the wait below immediately.
      SetModalResult(mrNone);
      Show();
      // A self-destroying dialog is not waited for: the caller gets mrNone at once and the form
      // frees itself on closing.
      if (moi && FOptions.Contient(OptSelec::cSelecAutodetruire)) {
        FEnAttente = false;
        return mrNone;
      }
      const bool atteint = moi && Application &&
                           Application->AttendreQue([this] { return ModalResult() != mrNone; }, this);
      // A wait that ends without a result, or without the dialog, counts as aborted.
      r = atteint && moi ? ModalResult() : mrAbort;
    }
  } catch (...) {
    // Left set, this flag would make every later run of the same dialog return as aborted.
    if (moi) FEnAttente = false;
    throw;
  }
  if (!moi) return mrAbort;
  FEnAttente = false;
  return r;
}

void TQLSelec::Fermer(TModalResult AResultat) {
  SetModalResult(AResultat);
  // A modal form ends its own loop once its result is set, and a hidden one has nothing to close;
  // only a visible popup needs Close.
  if (!FormState().Contient(fsModal) && Visible()) Close();
}

void TQLSelec::SetActionCustom(const String& ACaption, const TypeActionCustom& AAction) {
  FBoutonCustom->SetCaption(ACaption);
  FBoutonCustom->SetVisible(!ACaption.empty());
  FActionCustom = AAction;
}

// With AAppliquer false the control is attached but not measured; showing the dialog does that
// through Reajuster. A null control also resets the alignment.
void TQLSelec::SetControleParallele(TControl* AControle, TAlign AAlign, bool AAppliquer) {
  FControleParallele = AControle;
  FAlignControle = AControle ? AAlign : alNone;
  if (AControle) AControle->SetParent(this);
  if (AAppliquer && AControle) PlacerControleParallele();
}

// ---------------------------------------------------------------------------
// The form's events

void TQLSelec::QLSkinFormArrondieShow(TObjet*) {
  // Keeps the layout steps below from refitting the columns; QLSkinFormActivate lifts this later
  // for a resizable dialog. FResizeActif goes on, so the list follows the form.
  FAutoriserRedimActif = false;
  FResizeActif = true;
  MettreAJourBoutonValider();
  FPanelPrincipal->SetAlign(alClient);
  FListe->SetAlign(alNone);
  FListe->SetAlignWithMargins(true);
  const TypeOptionsListeSelec o = FListe->Options();
  // Nothing can be confirmed in these cases: the selection is not even coloured and there is
  // neither check nor edit, or the options ask for a plain close or pure editing. One button
  // remains, captioned as Close, and Return then triggers it.
  if ((o.Contient(OptListeSelec::cSelecSansColorierSelection) && !o.Contient(OptListeSelec::cSelecAvecCheck) &&
       !o.Contient(OptListeSelec::cSelecEditableDoubleClic) && !o.Contient(OptListeSelec::cSelecEditableCrayon)) ||
      FOptions.Contient(OptSelec::cSelecAvecBoutonFermer) || o.Contient(OptListeSelec::cSelecEditionPure)) {
    FBoutonValider->SetVisible(false);
    FBoutonFermer->SetCaption(Res(ChainesStd_RS_Fermer));
  }
  // Size first, then place, as the placement depends on the form's final width and height.
  Reajuster(true, false);
  AdapterAuMoniteur(FListe->Height());
  PlacerSelonRect();
  QLSkinFormConstrainedResize();
  try {
    if (FListe->Grille()->CanFocus()) FListe->Grille()->SetFocus();
  } catch (...) {
    // The focus is a comfort: the dialog shows without it.
  }
}

void TQLSelec::QLSkinFormActivate(TObjet*) {
  if (Resizeable()) FAutoriserRedimActif = true;
}

void TQLSelec::QLSkinFormArrondieClose(TObjet*, TCloseAction& AAction) {
  // Closing by any route that set no result, such as the title bar, counts as a cancel. Hiding
  // instead of freeing keeps the list readable for the caller that was waiting.
  if (ModalResult() == mrNone) SetModalResult(mrCancel);
  AAction = FOptions.Contient(OptSelec::cSelecAutodetruire) ? caFree : caHide;
}

void TQLSelec::QLSkinFormArrondieDeactivate(TObjet*) {
  if (FOptions.Contient(OptSelec::cSelecResterSurPerteFocus) || FOptions.Contient(OptSelec::cSelecModale)) return;
  // A popup: it goes when the user turns to another window.  Hidden, it
  // is closing already: only its result is missing.
  if (FFermetureEnCours || !Visible() || FormState().Contient(fsModal)) {
    if (ModalResult() == mrNone) SetModalResult(mrCancel);
    return;
  }
  // Close deactivates and hides the form, which would lead back here; the flag turns that second
  // pass into a mere check of the result.
  TDrapeauTemporaire fermeture(FFermetureEnCours, true);
  Close();
}

void TQLSelec::Resize() {
  THerite::Resize();
  // Off while SetTailleListe works, which would otherwise see the list resized between the change
  // of width and that of height.
  if (FResizeActif) QLSkinFormResize(this);
}

void TQLSelec::QLSkinFormResize(TObjet*) {
  if (!FListe) return;
  // The panel's size once aligned: the client area less all but the list.
  const TSize hors = TailleHorsListe();
  FListe->SetBounds(FListe->Left(), FListe->Top(), ClientWidth() - hors.cx, ClientHeight() - hors.cy);
}

void TQLSelec::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // Has to run before the base applies the new bounds: SelecCanResize compares them with the
  // current ones and would find no difference afterwards.
  if (FAutoriserRedimActif && (AWidth != Width() || AHeight != Height())) SelecCanResize(AWidth, AHeight);
  THerite::SetBounds(ALeft, ATop, AWidth, AHeight);
}

void TQLSelec::SelecCanResize(int32_t ANouvelleLargeur, int32_t ANouvelleHauteur) {
  if (!FPret || !FPanelPrincipal->Parent() || !FListe) return;
  const bool largeur = ANouvelleLargeur != Width();
  if (largeur || ANouvelleHauteur != Height()) FRedimensionne = true;
  if (ANouvelleHauteur != Height()) FListe->CalculerNbLignesAffichees();
  // The columns share what the new width leaves the list: a form of 500 with 24 pixels outside the
  // list gives them 476.
  if (!FListe->AOption(OptListeSelec::cSansAjusterLargeurAuto) && largeur)
    FListe->AjusterLargeursColonnes(ANouvelleLargeur - LargeurHorsListe(), false, 0);
}

void TQLSelec::QLSkinFormConstrainedResize() {
  if (!FListe) return;
  int32_t minL = 0, minH = 0;
  const int32_t largeurMinListe = FListe->Constraints().MinWidth();
  // A control above or below the list sets a minimum width, one beside it a minimum height. Both
  // minimums include the frame and margins, since constraints bound the whole form.
  if (FControleParallele && EstVerticale(FAlignControle)) {
    minL = std::max({FLargeurInitControle, LargeurBoutons(), largeurMinListe}) + LargeurHorsListe();
    minH = FListe->HauteurMin() + HauteurHorsListe();
  } else {
    minH = std::max(FHauteurInitControle, FListe->HauteurMin()) + HauteurHorsListe();
    minL = std::max(LargeurBoutons(), largeurMinListe) + LargeurHorsListe();
  }
  if (!Resizeable()) return;
  Constraints().SetMinWidth(minL);
  Constraints().SetMinHeight(minH);
}

// ---------------------------------------------------------------------------
// Buttons

bool TQLSelec::IsShortCut(uint16_t AKey, TShiftState AShift) {
  // Only bare keys count; with Shift, Ctrl or Alt, or during a cell edit, the key takes the base
  // class's route.
  const bool seule = !AShift.Contient(ssShift) && !AShift.Contient(ssCtrl) && !AShift.Contient(ssAlt);
  if (seule && !FEditionEnCours && FPret && Visible()) {
    if (AKey == VK_RETURN) {
      if (FBoutonValider->Visible()) {
        if (FBoutonValider->Enabled()) BoutonValiderClick(FBoutonValider);
      } else if (FBoutonFermer->Enabled()) {
        BoutonFermerClick(FBoutonFermer);
      }
      // Return is consumed even when the button is disabled, so it triggers nothing else.
      return true;
    }
    if (AKey == VK_ESCAPE && FBoutonFermer->Enabled()) {
      // Closes directly rather than through BoutonFermerClick, which may validate the list when
      // there is no Valider button.
      Fermer(mrCancel);
      return true;
    }
  }
  return THerite::IsShortCut(AKey, AShift);
}

bool TQLSelec::AvecBoutonValider() const { return FBoutonValider->Visible(); }

void TQLSelec::MettreAJourBoutonValider() { FBoutonValider->SetEnabled(FListe->EstValidable()); }

void TQLSelec::BoutonValiderClick(TObjet*) {
  // Validating can come back through SurValidation and close the dialog, or even destroy it. A
  // result set on that way is kept, and FResultatValider fills in only when there is none.
  const TPointeurFaible<TQLSelec> moi(this);
  FListe->Valider();
  // The button's own result, once the list had its say.
  if (moi && FResultatValider != mrNone && ModalResult() == mrNone) Fermer(FResultatValider);
}

void TQLSelec::BoutonFermerClick(TObjet*) {
  const TPointeurFaible<TQLSelec> moi(this);
  // With Valider hidden, this button is the only one left to hand the user's choices to the list,
  // except in pure editing.
  if (!FListe->AOption(OptListeSelec::cSelecEditionPure) && !AvecBoutonValider()) FListe->Valider();
  if (moi) Fermer(mrCancel);
}

void TQLSelec::BoutonCustomClick(TObjet*) {
  if (!FActionCustom) return;
  // A copy is run, so the action may call SetActionCustom and replace FActionCustom without
  // destroying the function being executed.
  const TypeActionCustom action = FActionCustom;
  switch (action(FListe->ListeChoix()->ClientRect())) {
    case TypeResultatActionCustom::cActionMajGarderSelection: ActualiserApresAction(true); break;
    case TypeResultatActionCustom::cActionMajOublierSelection: ActualiserApresAction(false); break;
    case TypeResultatActionCustom::cActionNeutre: break;
  }
}

void TQLSelec::ActualiserApresAction(bool AConserverSelection) {
  // A list that cannot be refreshed leaves nothing to choose from, so the dialog ends as aborted.
  if (!FListe->ActualiserAvecSelection(AConserverSelection, {}, {})) Fermer(mrAbort);
}

// ---------------------------------------------------------------------------
// The container of the list

void TQLSelec::SurChangementSelection(IListeSelec*) { MettreAJourBoutonValider(); }

// Any other state leaves the dialog open.
void TQLSelec::SurValidation(IListeSelec*, TypeEtatValidation AResultat) {
  if (AResultat == TypeEtatValidation::cValidationAbort) Fermer(mrAbort);
  else if (AResultat == TypeEtatValidation::cValidationOk) Fermer(mrOk);
}

void TQLSelec::SurModification(IListeSelec*, int32_t, int32_t) {}

void TQLSelec::SurEdition(IListeSelec*, bool AEnCours) {
  // Tells IsShortCut to leave Return and Escape to the cell being edited.
  FEditionEnCours = AEnCours;
  if (AEnCours) {
    FBoutonCustom->SetEnabled(false);
    FBoutonFermer->SetEnabled(false);
    FBoutonValider->SetEnabled(false);
  } else {
    FBoutonCustom->SetEnabled(true);
    FBoutonFermer->SetEnabled(true);
    // Recomputed rather than simply enabled, as the edit may have changed whether the list can be
    // validated.
    MettreAJourBoutonValider();
  }
}

void TQLSelec::SurRedimensionnement(IListeSelec*, int32_t ALargeur, int32_t AHauteur) {
  if (!FListe) return;
  // The buttons set the floor: a request for 120 becomes 164 when they need that much, and a
  // control of 200 above the list raises it to 200.
  int32_t w = FOptions.Contient(OptSelec::cSelecSansAdapterLargeur) ? FListe->Width() : std::max(ALargeur, LargeurBoutons());
  if (FControleParallele && EstVerticale(FAlignControle) && FLargeurInitControle > ALargeur) w = FLargeurInitControle;
  // Read before the list is resized: it is the height under which the fit to the work area will
  // not push the list.
  const int32_t h0 = FListe->Height();
  // A shown dialog never shrinks its list on the list's request; the fit to
  // the work area does.
  const bool garder = FOptions.Contient(OptSelec::cSelecSansAdapterHauteur) || (FPret && AHauteur < h0 && !FReductionDemandee);
  const int32_t h = garder ? h0 : AHauteur;
  FListe->SetBounds(FListe->Left(), FListe->Top(), w, h);
  if (Visible()) SetTailleListe(h0, w, h);
  // Kept for Reajuster, which sizes the form to the last width granted.
  FLargeurListe = w;
  // An empty list gives way to the panel's caption, when it has one.
  FListe->SetVisible(FListe->NombreElements() > 0 || FPanelPrincipal->Caption().empty());
}

// ---------------------------------------------------------------------------
// Layout and the work area

void TQLSelec::Reajuster(bool ARemplacerControle, bool AGarderHauteur) {
  // The height before any change becomes the lower limit passed to the fit.
  const int32_t h0 = FListe->Height();
  if (ARemplacerControle) PlacerControleParallele();
  const int32_t w = FOptions.Contient(OptSelec::cSelecSansAdapterLargeur) ? FListe->Width() : FLargeurListe;
  const int32_t h = AGarderHauteur || FOptions.Contient(OptSelec::cSelecSansAdapterHauteur) ? FListe->Height()
                                                                                       : FListe->GetHauteurIdeale();
  SetTailleListe(h0, w, h);
}

void TQLSelec::PlacerControleParallele() {
  int32_t minimum = FListe->HauteurMin();
  // Zeroed first, so that a control since removed or destroyed takes no room.
  FLargeurControle = 0;
  FHauteurControle = 0;
  if (TControl* c = FControleParallele.Get()) {
    // The control's own size is read before it is aligned, because alignment may stretch it.
    FLargeurInitControle = c->Width();
    FHauteurInitControle = c->Height();
    c->SetAlign(FAlignControle);
    c->SetAlignWithMargins(true);
    if (EstVerticale(FAlignControle)) {
      FHauteurControle = c->Height() + c->Margins().Top() + c->Margins().Bottom();
    } else if (EstHorizontale(FAlignControle)) {
      FLargeurControle = c->Width() + c->Margins().Left() + c->Margins().Right();
      // Beside the list, the control's height becomes the list's minimum, so that the control is
      // not cut off.
      minimum = c->Height();
    }
  }
  FListe->SetHauteurMin(minimum);
}

void TQLSelec::SetTailleListe(int32_t AHauteurMin, int32_t ALargeur, int32_t AHauteur) {
  if (!FListe) return;
  {
    // The size comes from the list here, so it must not return to it as a column fit or a resize.
    // The block ends before AdapterAuMoniteur, which gives up at once while FAutoriserRedimActif
    // is false.
    TDrapeauTemporaire redim(FAutoriserRedimActif, false);
    TDrapeauTemporaire resize(FResizeActif, false);
    const TSize hors = TailleHorsListe();
    SetClientWidth(ALargeur + hors.cx);
    SetClientHeight(AHauteur + hors.cy);
  }
  AdapterAuMoniteur(AHauteurMin);
}

// Picks the monitor by the parent's form, then the protected rectangle, then the owner form, and
// last the dialog's own bounds. The rectangle counts only until PlacerSelonRect empties it.
TRect TQLSelec::ZoneTravail() const {
  if (!Screen) return TRect();
  if (TWinControl* p = Parent()) {
    if (TCustomForm* f = p->FormeParente()) return Screen->WorkAreaRectDe(f->BoundsRect());
  }
  if (!FRectProtege.IsEmpty()) return Screen->WorkAreaRectDe(FRectProtege);
  if (TCustomForm* f = GetFicheParentePourDialogue(const_cast<TQLSelec*>(this)))
    return Screen->WorkAreaRectDe(f->BoundsRect());
  return Screen->WorkAreaRectDe(BoundsRect());
}

bool TQLSelec::AdapterAuMoniteur(int32_t AHauteurMin) {
  if (!Visible() || !FPanelPrincipal->Parent() || !FListe || !FAutoriserRedimActif) return false;
  bool resultat = false;
  {
    // Shrinking the list comes back through SurRedimensionnement and SetTailleListe; with the flag
    // down that inner call returns immediately instead of recursing.
    TDrapeauTemporaire redim(FAutoriserRedimActif, false);
    const TRect w = ZoneTravail();
    int32_t depassement = Top() + Height() - w.Bottom;
    // On the first pass FAjustementFait is still false, so the dialog is moved but its list is not
    // shrunk.
    if (depassement > 0 && FAjustementFait) {
      // The list gives up what passes the work area, down to its minimum;
      // only what is left moves the dialog up.
      const int32_t a = std::max(AHauteurMin, FListe->Height() - depassement);
      if (a < FListe->Height()) {
        TDrapeauTemporaire reduction(FReductionDemandee, true);
        FListe->MettreAJourAffichageHauteur(a);
        // Measured again, because the list may have given up less than was asked.
        depassement = Top() + Height() - w.Bottom;
      }
    }
    resultat = depassement <= 0;
    if (!resultat) {
      // A 1 by 1 rectangle chosen so that the placement, 5 pixels past its corner, keeps Left and
      // raises Top by the overshoot. With Left 300, Top 500 and 60 too many, its corner is at
      // (295, 435) and the dialog lands at (300, 440).
      if (FRectProtege.IsEmpty()) FRectProtege = Bounds(Left() - 6, Top() - depassement - 6, 1, 1);
      PlacerSelonRect();
      // The placement may have cut the form's height, and the list then takes what remains.
      const int32_t h = Height() - HauteurHorsListe();
      if (h != FListe->Height()) FListe->SetHeight(h);
    }
  }
  FAjustementFait = true;
  return resultat;
}

TRect TQLSelec::PlacementSelonRect(const TRect& R, const TRect& W, int32_t ALargeur, int32_t AHauteur) {
  int32_t x = R.Right + 5;
  int32_t y = R.Bottom + 5;
  const int32_t dx = x + ALargeur - W.Right;
  const int32_t dy = y + AHauteur - W.Bottom;
  // Passing one edge only slides the dialog back along that axis; passing both would cover the
  // rectangle, so it moves to the opposite side. In a work area of 1000 by 800, a 300 by 200
  // dialog beside (700, 600)-(800, 650) passes by 105 and 55, and goes to (395, 600).
  if (dx > 0 && dy <= 0) {
    x -= dx;
  } else if (dx <= 0 && dy > 0) {
    y -= dy;
  } else if (dx > 0 && dy > 0) {
    if (AHauteur < ALargeur) {
      // Wider than high: beside the rectangle, on its left.
      x = std::max(W.Left, R.Left - ALargeur - 5);
      y -= dy;
    } else {
      y = std::max(W.Top, R.Top - AHauteur - 5);
      x -= dx;
    }
  }
  int32_t h = AHauteur;
  // Too tall for the area, the dialog starts at its top and loses the excess: y of -30 and a
  // height of 500 become 0 and 470. It keeps at least 20 pixels.
  if (y < W.Top) {
    h = std::max(20, AHauteur - (W.Top - y));
    y = W.Top;
  }
  return Bounds(x, y, ALargeur, h);
}

void TQLSelec::PlacerSelonRect() {
  if (FRectProtege.IsEmpty()) return;
  {
    TDrapeauTemporaire redim(FAutoriserRedimActif, false);
    // ZoneTravail still needs the rectangle to find the monitor, so it is emptied only after this.
    SetBoundsRect(PlacementSelonRect(FRectProtege, ZoneTravail(), Width(), Height()));
  }
  FPlaceSelonRect = true;
  // The rectangle serves once: later calls return at the top, unless AdapterAuMoniteur makes a new
  // one. FPlaceSelonRect stays set and keeps the base class from moving the dialog.
  FRectProtege = TRect();
}

void TQLSelec::PositionnerALAffichage() {
  // Placed beside its rectangle already.
  if (FPlaceSelonRect) return;
  THerite::PositionnerALAffichage();
}

} // namespace Quorlin
