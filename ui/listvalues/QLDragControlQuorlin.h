// The drag object of list rows: what is dragged (extensions by GUID), the
// action the drop would do, whether the control under the pointer takes
// it, and its own picture beside the pointer: a title box and below it a
// hint box with a glyph ("Insérer au rang", "Déposer dedans"...), drawn
// with the lists' fonts.  The targets' drag-over handlers set its look;
// the cursor stays the default one, the picture telling what will happen.
#pragma once

#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/DragObject.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"
#include "ui/base/QLQuorFontCombinaisons.h"

#include <cstdint>
#include <memory>

namespace Quorlin {

class THtmlDocument;

QL_RESSOURCE(QLDragControlQuorlin, QLDragControlQuorlin_RS_Suppression, u"Supprimer la sélection")
QL_RESSOURCE(QLDragControlQuorlin, QLDragControlQuorlin_RS_Deplacement, u"Déplacement")
QL_RESSOURCE(QLDragControlQuorlin, QLDragControlQuorlin_RS_DeplacementImpossible,
             u"Ce déplacement ne peut pas être effectué")
QL_RESSOURCE(QLDragControlQuorlin, QLDragControlQuorlin_RS_InsererAuRang, u"Insérer au rang")
QL_RESSOURCE(QLDragControlQuorlin, QLDragControlQuorlin_RS_InsererAuRangImpossible,
             u"L'insertion à ce rang n'est pas possible")
QL_RESSOURCE(QLDragControlQuorlin, QLDragControlQuorlin_RS_IntervertirRang, u"Changer de rang")
QL_RESSOURCE(QLDragControlQuorlin, QLDragControlQuorlin_RS_RangDessous, u"Déplacer en-dessous")
QL_RESSOURCE(QLDragControlQuorlin, QLDragControlQuorlin_RS_RangDessus, u"Déplacer au-dessus")
QL_RESSOURCE(QLDragControlQuorlin, QLDragControlQuorlin_RS_IntervertirRangImpossible, u"Ce rang est réservé")
QL_RESSOURCE(QLDragControlQuorlin, QLDragControlQuorlin_RS_InsererDedans, u"Déposer dedans")
QL_RESSOURCE(QLDragControlQuorlin, QLDragControlQuorlin_RS_InsererDedansImpossible, u"Impossible d'ajouter ici")
QL_RESSOURCE(QLDragControlQuorlin, QLDragControlQuorlin_RS_Extraire, u"Retirer")
QL_RESSOURCE(QLDragControlQuorlin, QLDragControlQuorlin_RS_ExtraireImpossible, u"Impossible de retirer")

// What the drop would do: delete, reorder, move, drop inside, take out,
// nothing.
QL_ENUMERATION(TDragAction, dlaSuppression, dlaChangerPosition, dlaDeplacement, dlaInsererDedans, dlaExtraire,
               dlaAucun)

class TDragControlQuorlin : public TDragControlObjectEx {
  QL_CLASSE(TDragControlQuorlin, TDragControlObjectEx)
public:
  // Where the drop line is drawn about the row under the pointer.
  enum class TDropLinePosition : uint8_t { dlpNone, dlpBottom, dlpTop, dlpInside };

  // The drag of AControl's rows (AControl may be nil), with the action its
  // source proposes.
  TDragControlQuorlin(TControl* AControl, TDragAction ADefaultAction);
  ~TDragControlQuorlin() override;

  // --- What the targets set ----------------------------------------------------
  TypeInfoChar FIcone;      // the hint box's glyph
  bool FCustomImg = false;  // FIcone is the caller's: no automatic glyph
  // The hint box's text; empty: the look's own.
  String Hint;
  // The title box's text; empty: no picture at all.
  String Title;
  TRect OverlayRect;  // what the target highlights
  TDropLinePosition OverlayLine = TDropLinePosition::dlpNone;
  int32_t DefaultWidth = 240;  // wrapping width of the texts, at 96 dpi
  int32_t FontSize = 0;        // of the HTML texts
  // Fired when the drag reaches another control.
  TNotifyEvent OnNotifyTargetChange;

  bool AcceptDrag() const { return FAcceptDrag; }
  void SetAcceptDrag(bool A) { FAcceptDrag = A; }
  // The action whose look is shown.
  TDragAction LookDragAction() const { return FDragAction; }
  void SetLookDragAction(TDragAction A) { FDragAction = A; }
  TDragAction DefaultAction() const { return FDefaultAction; }
  TDictionnaireExtensions& DicoExtensions() { return *FDicoExtensions; }

  // On the control the drag started from; over no control; elsewhere.
  bool OnOrigin() const;
  bool NoWhere() const;
  bool SomeWhereElse() const;
  void HintParDefaut() { Hint.clear(); }
  // Leaving the origin: the title and width are kept once per drag, and
  // put back on coming home; the look is reset either way.
  void Backup();
  void Restore();
  void ReinitialiserApparence();
  // The picture again, for the control ASender; nothing without a title.
  void RecreateImgDrag(TObjet* ASender, TDragState AState);
  // The look: 0 for no action or no target, then one per action, accepted
  // or refused, over the origin or elsewhere (1 to 11).
  uint8_t NumeroApparence() const;
  // The look's own hint and glyph (none for some looks).
  String HintApparence() const;
  TypeInfoChar GlypheApparence() const;

  // Follows a change of the control under the pointer; always the default
  // cursor.
  TCursor GetDragCursor(bool AAccepted, int32_t X, int32_t Y) override;
  TDragImageList* GetDragImages() override { return FOpaqueDragImgList.get(); }

private:
  TControl* FTarget = nullptr;  // the control the picture was last made for
  std::unique_ptr<THtmlDocument> FHtmlDoc;
  std::unique_ptr<TDragImageList> FOpaqueDragImgList;
  TDragAction FDefaultAction;
  TDragAction FDragAction = TDragAction::dlaAucun;
  bool FAcceptDrag = false;
  bool FBkp = false;
  int32_t FBkpDefaultWidth = 0;
  String FBkpTitle;
  std::unique_ptr<TDictionnaireExtensions> FDicoExtensions;
};

// A drag image list of one fully transparent 1 x 1 picture, for lists that
// show no picture of their own.
TDragImageList* CreerListeImagesDragVide(TComponent* AOwner);

} // namespace Quorlin
