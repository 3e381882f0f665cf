/*
 * Lays out two labels above a read-only HTML viewer and shows the whole in a resizable modal box.
 * AfficherErreurHtml creates the frame and the box, fills the frame, has the box adjust its size,
 * runs it and then frees both.
 */
#include "console/core/FrameAfficHtml.h"

#include "foundation/FinDePortee.h"
#include "ui/base/QLLabel.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLBoiteDeDialogue.h"
#include "ui/html/QLHTMLViewer.h"

namespace Quorlin {

namespace {

// The caption given here is only a first text, replaced by SetExplication or SetMessageErreur.
TQLLabel* FrameAfficHtmlLibelle(TFrameAfficHtml* AFrame, const char16_t* ANom, const char16_t* ACaption) {
  auto* libelle = Nouveau<TQLLabel>(AFrame);
  libelle->SetName(ANom);
  libelle->SetAlign(alTop);
  libelle->SetAlignWithMargins(true);
  libelle->SetCaption(ACaption);
  libelle->SetParent(AFrame);
  return libelle;
}

} // namespace

TFrameAfficHtml::TFrameAfficHtml(TComponent* AOwner) : TQLSkinFrame(AOwner) {
  SetBounds(0, 0, 520, 274);
  FExplicationErreurComp = FrameAfficHtmlLibelle(this, u"ExplicationErreurComp", u"ExplicationErreur");
  FMessageErreurComp = FrameAfficHtmlLibelle(this, u"MessageErreurComp", u"MessageErreur");
  FHTMLViewer = Nouveau<TQLHTMLViewer>(this);
  FHTMLViewer->SetName(u"HTMLViewer");
  // These bounds end at the frame's bottom, 60 + 214 = 274, and hold until SetHtml aligns the
  // viewer.
  FHTMLViewer->SetBounds(0, 60, 520, 214);
  FHTMLViewer->VertScrollBar()->SetVisible(false);
  FHTMLViewer->CompactMode = false;
  FHTMLViewer->SetEditable(false);
  FHTMLViewer->CursorEdit = crHandPoint;
  FHTMLViewer->HTMLFontSize = true;
  FHTMLViewer->SetTabStop(true);
  FHTMLViewer->SetParent(this);
}

void TFrameAfficHtml::SetExplication(const String& AExplication) { FExplicationErreurComp->SetCaption(AExplication); }

void TFrameAfficHtml::SetMessageErreur(const String& AMessage) {
  FMessageErreurComp->SetCaption(Res(RS_ErreurDeuxPoints) + u" " + AMessage);
}

void TFrameAfficHtml::SetHtml(const String& AHtml) {
  // The viewer fills what the labels leave, as the box sizes the frame.
  FHTMLViewer->SetAlign(alClient);
  FHTMLViewer->AfficherHTML(AHtml);
}

void AfficherErreurHtml(const String& ATitre, const String& AExplication, const String& AMessage,
                        const String& AHtml) {
  // Neither owner nor parent is given, so the frame must be freed by hand below.
  auto* frame = Nouveau<TFrameAfficHtml>(nullptr);
  TQLBoiteDeDialogueGenerale* boite = nullptr;
  // Captured by reference because boite is still null here: if creating the box throws, only the
  // frame is freed. Otherwise the box goes first, since it was given the frame.
  TFinDePortee liberer([&frame, &boite] {
    if (boite) boite->Free();
    frame->Free();
  });
  boite = Nouveau<TQLBoiteDeDialogueGenerale>(GetFicheParentePourDialogue(nullptr), TQLBDBoutons{QLBFermer}, ATitre,
                                              frame);
  // The texts go in before AjusterTaille, so that the size is worked out with the real content in
  // place.
  frame->SetExplication(AExplication);
  frame->SetMessageErreur(AMessage);
  frame->SetHtml(AHtml);
  boite->SetResizeable(true);
  boite->AjusterTaille(false);
  boite->Executer(true);
}

} // namespace Quorlin
