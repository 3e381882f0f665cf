// The grid's hints: what lies under the pointer says it first (a title or
// link of an HTML cell, a widget, a pictogram or text the paint
// registered, a total row's button, a fixed bottom row); the outer list
// answers the rest with its cell and title hints.
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeMetaCellules.h"

#include "platform/ihm/FenetreBulle.h"
#include "ui/base/QLDrawControls.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLUtils.h"

namespace Quorlin {

namespace {

// The hint of a node of an HTML cell: the nearest title up its parents;
// a link carrying that title shows where it leads, styled as a link.
bool HintNoeudHtml(THtmlContent* ANoeud, String& AHint) {
  for (THtmlContent* n = ANoeud; n; n = n->Parent()) {
    const String titre = n->Title();
    if (titre.empty()) continue;
    THtmlInLine* lien = n->AsInLine();
    if (lien && lien->InLineType() == TypeHtmlInLine::hiA && !n->URL().empty()) {
      TColorsArray couleurs;
      CouleursHtml(couleurs, clNone, TColor(0xD25214), clNone);
      // The target is the data's: escaped, never markup.
      AHint = MarquerTexteHtml(SpanStyleHtml(EncoderTexteHtml(n->URL()), {fsUnderline}, couleurs), 0);
    } else {
      AHint = titre;
    }
    return true;
  }
  return false;
}

TypeCadran CadranDeZone(uint8_t AZone) {
  switch (AZone) {
    case 1:
      return TypeCadran::cRight;
    case 2:
      return TypeCadran::cBottom;
    case 3:
      return TypeCadran::cFooter;
    default:
      return TypeCadran::cCentral;
  }
}

} // namespace

void TQuorlinListe::HintShow(THintInfo& AInfo) {
  THerite::HintShow(AInfo);
  if (EtatGlisser() != 0) return;
  const TPoint p = AInfo.CursorPos;
  AInfo.HintStr.clear();
  // The first HTML document under the point answers, title or not.
  for (THtmlDocument* d : DocumentsHtml()) {
    THtmlContent* noeud = nullptr;
    if (!d->HitTest(p.X, p.Y, noeud) || !noeud) continue;
    HintNoeudHtml(noeud, AInfo.HintStr);
    break;
  }
  const TypeCadran cadran = CadranDeZone(ZoneDuPoint(p));
  if (AInfo.HintStr.empty()) {
    if (TDrawControl* w = ControleSousPoint(p.X, p.Y, uint8_t(cadran)))
      AInfo.HintStr = MettreEnFormeHintHtml(w->GetHintAt(p.X, p.Y), {clNone, clNone, clNone}, {});
  }
  if (AInfo.HintStr.empty()) HintSousPoint(AInfo.HintStr, p);
  if (AInfo.HintStr.empty()) {
    IListeExterne& e = Externe();
    TMetaInfosCell* m = MetaCelluleAuPoint(p, cadran);
    const TListCoord c = MouseCoord(p.X, p.Y);
    if (m && c.X >= 0 && c.Y >= FFixedRows && m->FInfosCumul.Initialized &&
        m->FInfosCumul.FLevel != m->FInfosCumul.FLevelMax) {
      TypeBoutonCumul bouton{};
      String hint;
      // The buttons where a click finds them; over one its owner's answer
      // stands as it is.
      TypeInfoCumul cumul;
      TypeInfosCell infos;
      if (GetInfoCumulCellule(c.X, c.Y, cumul, infos) && BoutonCumulSousX(cumul, p.X, bouton) >= 0 &&
          e.HintBoutonCumul(m->FNumeroArticle, bouton, hint)) {
        AInfo.HintStr = hint;
        return;
      }
    }
    if (m && m->FInfoCol && m->FCadran == TypeCadran::cBottom) {
      AInfo.HintStr = m->FInfoCol->HintFixedBottomRow(m->FInfosCell.FCellPos.Y);
    } else if (!(EtatGrille >= 1 && EtatGrille <= 4)) {
      e.RenseignerHint(AInfo);
    }
  }
  // The developer's trace: the paint procedures the cell went through.
  if (DebugProcsPeinture) {
    CollecterProcsPeinture(MouseCoord(p.X, p.Y));
    if (!ProcsPeinture.empty()) {
      String html;
      if (EstTexteHtml(AInfo.HintStr)) {
        int32_t largeur = 0;
        html = DecoderTexteHtml(AInfo.HintStr, 0, largeur) + u"<br/>";
      } else if (!AInfo.HintStr.empty()) {
        // A plain hint is the data's: escaped.
        html = Format(u"<p>%s</p>", {EncoderTexteHtml(AInfo.HintStr)});
      }
      html += u"<b><u>Liste des proc peinture</b></u><ol>";
      for (const String& nom : ProcsPeinture) html += Format(u"<li>%s</li>", {EncoderTexteHtml(nom)});
      html += u"</ol>";
      AInfo.HintStr = MarquerTexteHtml(html, 0);
    }
    // And where the cell comes from.
    AInfo.HintStr = InfosDebugCellule(AInfo.HintStr, p.X, p.Y);
  }
  AInfo.ReshowTimeout = AInfo.HintStr.empty() ? 0 : 400;
  // A data row's hint beside the pointer, its top level with the row's:
  // below the pointer it would lie on the next row, beside that row's
  // cells, and read as theirs.
  const TListCoord c = MouseCoord(p.X, p.Y);
  if (!AInfo.HintStr.empty() && c.X >= 0 && c.Y >= FFixedRows && cadran == TypeCadran::cCentral) {
    const TPoint ecran = ClientToScreen({p.X + ValeurPourDPI(16, CurrentPPI()), CellRect(c.X, c.Y).Top});
    AInfo.HintPos = ecran;
  }
}

} // namespace Quorlin
