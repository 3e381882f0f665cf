/*
 * Builds the picture that follows the pointer during a drag: a title box and, under it, a hint box
 * with its glyph. GetDragCursor notices a change of target, saves or restores the title and width,
 * resets the rest, has the picture rebuilt and then notifies. RecreateImgDrag takes the hint and
 * glyph that were not set explicitly from NumeroApparence, which sums up action, acceptance and
 * place in one number. It then measures both boxes, paints them on a bitmap and puts that in the
 * drag image list.
 */
#include "ui/listvalues/QLDragControlQuorlin.h"

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawQuorFont.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLUtils.h"

#include <algorithm>

namespace Quorlin {

namespace {

constexpr TColor cCouleurCadreIndication = 0x00767679;

// A box of the drag picture: its text (HTML when marked), its glyph.
struct TBoiteDrag {
  String Texte;
  TypeInfoChar Glyphe;
  TFontStyles Style;
  // Outer size, padding included, filled by mesurer. The bitmap's size and the box rectangles are
  // computed from it, so measuring comes before any drawing; an empty text leaves 0 by 0.
  TSize Taille;
};

} // namespace

TDragControlQuorlin::TDragControlQuorlin(TControl* AControl, TDragAction ADefaultAction)
    : TDragControlObjectEx(AControl), FDefaultAction(ADefaultAction) {
  FDicoExtensions = std::make_unique<TDictionnaireExtensions>();
  FHtmlDoc = std::make_unique<THtmlDocument>();
  // Freed with the drag, whatever becomes of its control.
  FOpaqueDragImgList = std::make_unique<TDragImageList>(nullptr);
  SetAlwaysShowDragImages(true);
  // The drag starts over its own control, so GetDragCursor sees no change until the pointer leaves
  // it, and that first change calls Backup.
  FTarget = AControl;
  FIcone = TypeInfoChar::Reset();
}

TDragControlQuorlin::~TDragControlQuorlin() {
  // The picture list and the document go before the dictionary is emptied; the dictionary object
  // itself is freed with the members afterwards.
  FOpaqueDragImgList.reset();
  FHtmlDoc.reset();
  FDicoExtensions->Vider();
}

// The three places exclude each other. The null test comes first so that a missing target counts
// as nowhere, even if the control is null too.
bool TDragControlQuorlin::OnOrigin() const { return DragTarget() && DragTarget() == Control(); }
bool TDragControlQuorlin::NoWhere() const { return !DragTarget(); }
bool TDragControlQuorlin::SomeWhereElse() const { return !OnOrigin() && !NoWhere(); }

// Called when the drag leaves its own control. FBkp is not cleared afterwards, so the title and
// width saved the first time remain the ones Restore brings back, however often the pointer
// returns and leaves.
void TDragControlQuorlin::Backup() {
  if (!FBkp) {
    FBkpTitle = Title;
    FBkpDefaultWidth = DefaultWidth;
    FBkp = true;
  }
  ReinitialiserApparence();
}

// Undoes what a foreign target did to the title and width once the drag leaves it. Without an
// earlier Backup, only the appearance is reset.
void TDragControlQuorlin::Restore() {
  if (FBkp) {
    Title = FBkpTitle;
    DefaultWidth = FBkpDefaultWidth;
  }
  ReinitialiserApparence();
}

void TDragControlQuorlin::ReinitialiserApparence() {
  FDragAction = FDefaultAction;
  Hint.clear();
  FCustomImg = false;
  // Each new target starts as refusing: the "impossible" appearances hold until the drag is
  // accepted.
  FAcceptDrag = false;
  FIcone = TypeInfoChar::Reset();
}

// HintApparence and GlypheApparence both switch on this number, so a new case has to be added to
// them as well. From 2 on, even numbers mean accepted and odd ones refused. A change of position
// gives 6 or 7 on the control of origin and 4 or 5 elsewhere: refused over another control, it
// gives 5. Deletion is 1 whether accepted or not, and 0 means no text and no glyph.
uint8_t TDragControlQuorlin::NumeroApparence() const {
  if (FDragAction == TDragAction::dlaAucun || NoWhere()) return 0;
  switch (FDragAction) {
  case TDragAction::dlaSuppression:
    return 1;
  case TDragAction::dlaDeplacement:
    return FAcceptDrag ? 2 : 3;
  case TDragAction::dlaChangerPosition:
    if (OnOrigin()) return FAcceptDrag ? 6 : 7;
    return FAcceptDrag ? 4 : 5;
  case TDragAction::dlaInsererDedans:
    return FAcceptDrag ? 8 : 9;
  case TDragAction::dlaExtraire:
    return FAcceptDrag ? 10 : 11;
  case TDragAction::dlaAucun:
    break;
  }
  return 0;
}

String TDragControlQuorlin::HintApparence() const {
  switch (NumeroApparence()) {
  case 1: return Res(QLDragControlQuorlin_RS_Suppression);
  case 2: return Res(QLDragControlQuorlin_RS_Deplacement);
  case 3: return Res(QLDragControlQuorlin_RS_DeplacementImpossible);
  case 4: return Res(QLDragControlQuorlin_RS_InsererAuRang);
  case 5: return Res(QLDragControlQuorlin_RS_InsererAuRangImpossible);
  case 6:
    // On the control of origin the wording follows the drop line; dlpInside has no text, so no
    // hint box is drawn for it unless Hint is set.
    switch (OverlayLine) {
    case TDropLinePosition::dlpNone: return Res(QLDragControlQuorlin_RS_IntervertirRang);
    case TDropLinePosition::dlpBottom: return Res(QLDragControlQuorlin_RS_RangDessous);
    case TDropLinePosition::dlpTop: return Res(QLDragControlQuorlin_RS_RangDessus);
    case TDropLinePosition::dlpInside: break;
    }
    return String();
  case 7: return Res(QLDragControlQuorlin_RS_IntervertirRangImpossible);
  case 8: return Res(QLDragControlQuorlin_RS_InsererDedans);
  case 9: return Res(QLDragControlQuorlin_RS_InsererDedansImpossible);
  case 10: return Res(QLDragControlQuorlin_RS_Extraire);
  case 11: return Res(QLDragControlQuorlin_RS_ExtraireImpossible);
  default: return String();
  }
}

TypeInfoChar TDragControlQuorlin::GlypheApparence() const {
  auto glyphe = [](TypeCodeChar ACode, TColor ACouleur) {
    return TypeInfoChar::CreateBasic(ACode, ACouleur, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal);
  };
  switch (NumeroApparence()) {
  case 1: return glyphe(C_icon_remove, GetCouleurRouge(false));
  case 2: return glyphe(C_icon_exchange, clNone);
  case 4: return glyphe(C_icon_fleche_droite, clNone);
  case 6: return glyphe(C_icon_random, clNone);
  case 8: return glyphe(C_icon_signin, GetCouleurVerte(false));
  case 10: return glyphe(C_icon_signout, GetCouleurOrange(false));
  case 3:
  case 5:
  case 7:
  case 11: return glyphe(C_icon_sens_interdit, GetCouleurRouge(false));
  default: return TypeInfoChar::Reset();
  }
}

TCursor TDragControlQuorlin::GetDragCursor(bool, int32_t, int32_t) {
  TControl* cible = DragTarget();
  if (cible != FTarget) {
    // This tests the target being left, so it has to run before FTarget takes the new one.
    if (FTarget && FTarget == Control())
      Backup();
    else
      Restore();
    FTarget = cible;
    // Rebuilt after the reset, so the picture shows the new target's default appearance. The
    // handler is told last, and what it changes in the title or hint shows at the next rebuild.
    RecreateImgDrag(cible, dsDragLeave);
    if (OnNotifyTargetChange) OnNotifyTargetChange(this);
  }
  // The pointer's shape does not change with the target; the picture carries that information.
  return crDefault;
}

void TDragControlQuorlin::RecreateImgDrag(TObjet* ASender, TDragState) {
  if (Title.empty()) return;
  // GetDragCursor compares the next target with this value; a sender that is null or not a control
  // makes it null.
  FTarget = dynamic_cast<TControl*>(ASender);
  const String indication = Hint.empty() ? HintApparence() : Hint;
  const int32_t largeur = ValeurAuDPI(DefaultWidth);
  const int32_t marge = ValeurAuDPI(5);
  const int32_t curseur = GetSystemMetricsForDpi(SM_CXCURSOR, GetDPICourant()) / 2;
  const int32_t decalage = indication.empty() ? 0 : marge;
  // A glyph set with FCustomImg is left alone; otherwise it is derived again at each rebuild, as
  // action or acceptance may have changed.
  if (!indication.empty() && !FCustomImg) FIcone = GlypheApparence();

  TBitmap image;
  image.SetPixelFormat(pf24bit);
  TCanvas& c = *image.Canvas();
  InitialiserPolice(c.Font(), {}, GetTaillePolice(GetNiveauTaillePolice(), TypeFontName::fontDefault), clWindowText);

  // Both boxes share the one FHtmlDoc, so the text is loaded again before each measure and each
  // drawing; otherwise the title would be drawn with the hint's content, measured last. False
  // means plain text, and ATexte is left untouched.
  auto preparerHtml = [&](const TBoiteDrag& ABoite, String& ATexte) {
    if (!EstTexteHtml(ABoite.Texte)) return false;
    int32_t parametre = 0;
    ATexte = DecoderTexteHtml(ABoite.Texte, 0, parametre);
    FHtmlDoc->SetHTMLString(ATexte);
    FHtmlDoc->SetDocMargin(0);
    FHtmlDoc->SetDefaultFont(u"Arial", FontSize, ABoite.Style);
    FHtmlDoc->SetLineSpacing(TypeLineSpacing::lsTiny);
    return true;
  };
  auto mesurer = [&](TBoiteDrag& ABoite) {
    ABoite.Taille = {0, 0};
    if (ABoite.Texte.empty()) return;
    String html;
    TRect r;
    if (preparerHtml(ABoite, html)) {
      TypeDrawErrors erreurs;
      // The height of 65535 leaves the text free to wrap within the width; only its size is
      // computed.
      r = FHtmlDoc->Draw(&c, Rect(0, 0, largeur, 65535), {TypeDrawOption::doCalcSize}, erreurs);
    } else {
      r = MesurerTexteEnXY(c, 0, 0, largeur, ABoite.Texte, taLeftJustify, ABoite.Style, {});
    }
    ABoite.Taille = {r.Width(), r.Height()};
    // Room for a square glyph before the text.
    if (ABoite.Glyphe.Initialized()) ABoite.Taille.cx += r.Height() + marge;
    // With a margin of 5, a text of 100 by 16 gives a box of 110 by 26, or 131 by 26 with a glyph
    // (100 + 16 + 5 + 10).
    ABoite.Taille.cx += 2 * marge;
    ABoite.Taille.cy += 2 * marge;
  };
  TBoiteDrag titre{Title, TypeInfoChar::Reset(), {fsBold}, {}};
  TBoiteDrag boiteIndication{indication, FIcone, {}, {}};
  mesurer(titre);
  mesurer(boiteIndication);

  // The hint box overlaps the bottom of the title by one margin: two boxes 26 high with a margin
  // of 5 need 47, not 52. rectIndication below uses the same shift.
  const int32_t hautIndication = indication.empty() ? titre.Taille.cy : titre.Taille.cy - marge;
  image.SetSize(std::max(curseur + titre.Taille.cx, curseur + boiteIndication.Taille.cx),
                hautIndication + boiteIndication.Taille.cy);
  // Fuchsia is the mask colour given to AddMasked, so what the boxes do not cover becomes
  // transparent. They are filled with white before any text, so that smoothed letter edges do not
  // blend with the mask colour.
  c.Brush()->SetColor(clFuchsia);
  c.FillRect(Rect(0, 0, image.Width(), image.Height()));

  auto dessinerContenu = [&](const TBoiteDrag& ABoite, TRect AZone) {
    AZone.Inflate(-marge, -marge);
    c.Brush()->SetStyle(bsClear);
    if (ABoite.Glyphe.Initialized()) {
      const int32_t cote = c.TextHeight(u"0");
      // Beside a text higher than two lines the glyph stays level with the first line, else it is
      // centred: with a line of 16, a text of 40 puts it at the top and one of 30 in the middle.
      const TRect carre = AZone.Height() > 2 * cote
                              ? Rect(AZone.Left, AZone.Top, AZone.Left + cote, AZone.Top + cote)
                              : RectAligne(cote, cote, Rect(AZone.Left, AZone.Top, AZone.Left + cote, AZone.Bottom),
                                           taLeftJustify, taVerticalCenter);
      DessinerInfoChar(c, carre, ABoite.Glyphe, taCenter, taVerticalCenter, clWhite);
      AZone.Left += cote + marge;
    }
    String html;
    if (preparerHtml(ABoite, html)) {
      TypeDrawErrors erreurs;
      FHtmlDoc->Draw(&c, AZone, {TypeDrawOption::doDoNotEraseBkg}, erreurs);
    } else {
      DessinerTexteDansRect(c, AZone, ABoite.Texte, taLeftJustify, ABoite.Style, {}, clNone);
    }
  };

  // The title, framed, with a shadow along its bottom and right.
  const TRect rectTitre = Rect(0, 0, curseur + titre.Taille.cx, titre.Taille.cy);
  // dessinerContenu leaves the brush clear, so the solid style is set again before each box is
  // filled.
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(clWhite);
  c.FillRect(rectTitre);
  c.Brush()->SetColor(clSilver);
  // The frame stops one pixel short at the right and bottom to leave room for the shadow: in a box
  // 126 wide it ends at column 124 and the shadow takes column 125.
  c.FrameRect(Rect(rectTitre.Left, rectTitre.Top, rectTitre.Right - 1, rectTitre.Bottom - 1));
  c.Pen()->SetColor(AssombrirCouleur(clSilver, 50));
  c.MoveTo(rectTitre.Left + 1, rectTitre.Bottom - 1);
  c.LineTo(rectTitre.Right - 1, rectTitre.Bottom - 1);
  c.LineTo(rectTitre.Right - 1, rectTitre.Top);
  dessinerContenu(titre, Rect(rectTitre.Left + curseur, rectTitre.Top, rectTitre.Right, rectTitre.Bottom));

  // The hint under it, raised over the title's padding.
  if (!indication.empty()) {
    const TRect rectIndication = Rect(curseur, titre.Taille.cy - decalage, curseur + boiteIndication.Taille.cx,
                                      titre.Taille.cy - decalage + boiteIndication.Taille.cy);
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clWhite);
    c.FillRect(rectIndication);
    c.Brush()->SetColor(cCouleurCadreIndication);
    c.FrameRect(rectIndication);
    dessinerContenu(boiteIndication, rectIndication);
  }

  // The list is emptied and given the bitmap's size before the picture is added, because its
  // images all share one size and this one varies with the texts.
  FOpaqueDragImgList->Clear();
  FOpaqueDragImgList->SetSize(image.Width(), image.Height());
  FOpaqueDragImgList->AddMasked(image, clFuchsia);
  // The negative hot spot sets the picture one margin to the right of and below the pointer, which
  // stays visible.
  FOpaqueDragImgList->SetDragImage(0, -marge, -marge);
}

// Gives a drag picture that shows nothing: its single white pixel is masked by white. AOwner frees
// the list; with a null owner, that falls to the caller.
TDragImageList* CreerListeImagesDragVide(TComponent* AOwner) {
  auto* liste = new TDragImageList(AOwner);
  liste->SetSize(1, 1);
  TBitmap blanc(1, 1);
  blanc.Canvas()->SetPixel(0, 0, clWhite);
  liste->AddMasked(blanc, clWhite);
  liste->SetDragImage(0, 0, -1);
  return liste;
}

} // namespace Quorlin
