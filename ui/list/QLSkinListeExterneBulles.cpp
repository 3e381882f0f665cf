// The list's answer to its grid's hint request: over a title the resize
// advice or the title's hint; over a data cell the screen's hint, or the
// cell's own text when it does not fit.
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeMetaCellules.h"

#include "platform/ihm/FenetreBulle.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/html/QLHTMLUtils.h"

namespace Quorlin {

QL_RESSOURCE(QLSkinListeExterne, QLSkinListe_RS_HintRedimension,
             u"Double-cliquer pour redimensionner automatiquement la colonne")

TRef<IDrawControlManager> TQLCustomSkinListe::GestionControles() {
  return FListe ? FListe->GestionControles() : TRef<IDrawControlManager>();
}

void TQLCustomSkinListe::RenseignerHint(THintInfo& AInfo) {
  AInfo.HintStr.clear();
  if (!FListe) return;
  const TListCoord c = FListe->MouseCoord(AInfo.CursorPos.X, AInfo.CursorPos.Y);
  if (c.X == -1 || c.Y == -1) return;
  String texte, hint;
  if (ConstruireHintCellule(c, AInfo.CursorPos, texte, hint)) AInfo.HintStr = hint;
}

bool TQLCustomSkinListe::ConstruireHintCellule(TListCoord ACellule, TPoint APoint, String& ATexte, String& AHint) {
  ATexte.clear();
  AHint.clear();
  TQuorlinListe& g = *FListe;
  const int32_t fixes = g.FixedRows();
  const int32_t ligne = ACellule.Y - fixes + 1;
  g.AppliquerPoliceDessin();
  const bool creation = g.OrvikOptions().Contient(TOrvikOption::AvecCreation);
  const bool titre = fixes > 0 && ACellule.Y < (creation ? fixes - 1 : fixes);
  const std::array<TColor, 3> sansCouleur{clNone, clNone, clNone};
  if (titre) {
    if (g.Options().Contient(TListOption::goColSizing) && g.Cursor() == crHSplit) {
      AHint = g.MettreEnFormeHintHtml(Res(QLSkinListe_RS_HintRedimension), sansCouleur, {});
      return true;
    }
    if (!ShowHintTitre) return true;
    if (OnHintTitre) {
      const String h = OnHintTitre(this, ACellule.X, ACellule.Y);
      if (!h.empty()) AHint = g.MettreEnFormeHintHtml(h, sansCouleur, {});
    } else if (ACellule.X >= 0 && ACellule.X < g.Colonnes.Count() && g.Colonnes[ACellule.X]) {
      AHint = g.MettreEnFormeHintHtml(g.Colonnes[ACellule.X]->HintCelluleTitre(), sansCouleur, {});
    }
    return true;
  }
  if (ligne <= 0) return true;
  const String nom = ACellule.X < g.Colonnes.Count() && g.Colonnes[ACellule.X] ? g.Colonnes[ACellule.X]->Nom
                                                                             : g.GetNomColonneAffichee(ACellule.X + 1);
  TQuorlinListe::TMetaInfosCell* m = g.MetaCelluleAuPoint(APoint, TypeCadran::cCentral);
  if (!m) return true;
  TRect rect = m->FCellRect;
  rect.Right = std::min(rect.Right, g.DrawInfo().ListWidth);
  int32_t disponible = rect.Width() - g.Marge4();
  int32_t extra = 0;
  bool total = false;
  String h;
  if (SurAccederHint) h = SurAccederHint(this, ACellule.X + 1, ligne, nom, extra);
  const TRef<IInterfaceurListe>& interfaceur = g.InterfaceurListe();
  if (h.empty() && interfaceur && interfaceur->GetIndexTri()) {
    if (m->FInfosCumul.Initialized && m->FInfosCumul.FLevel != m->FInfosCumul.FLevelMax) {
      h = m->FInfosCell.Initialized() ? m->FInfosCell.ToHint() : m->FInfosCumul.Texte;
      const int32_t x0 = g.GetIndentationCumul(m->FInfosCumul);
      const TypeDessinCumul dessin = m->FInfosCumul.DessinCumul;
      if (dessin == TypeDessinCumul::dcLigne || dessin == TypeDessinCumul::dcTitre)
        disponible = g.DrawInfo().ListWidth - x0 - g.Marge4();
      else if (x0 >= rect.Left && x0 <= rect.Right)
        disponible = rect.Right - x0 - g.Marge4();
      total = true;
    } else if (m->FResultatGetInfosCell) {
      h = m->FInfosCell.ToHint();
      const TypeDrawCell dessin = m->FInfosCell.FDrawCell;
      if (!h.empty() && (dessin == TypeDrawCell::dwMail || dessin == TypeDrawCell::dwLink)) {
        TColorsArray couleurs;
        CouleursHtml(couleurs, clNone, m->FInfosCell.FFontColor, clNone);
        ATexte = h;
        AHint = MarquerTexteHtml(SpanStyleHtml(EncoderTexteHtml(h), m->FInfosCell.FFontStyle, couleurs), 0);
        return true;
      }
      extra = g.LargeurPictosCellule(m->FInfosCell);
    }
  }
  bool force = SurForcerHint ? SurForcerHint(this, ligne, nom) : false;
  if (h.empty()) {
    int32_t largeur = 0;
    g.TexteAfficheCellule(ACellule, h, largeur);
    force = force || disponible < largeur;
  }
  if (Trim(h).empty()) return true;
  ATexte = h;
  const TFontStyles gras = total ? TFontStyles{fsBold} : TFontStyles{};
  if (EstTexteHtml(h)) {
    int32_t k = 0;
    const String html = DecoderTexteHtml(h, 0, k);
    if (!force) {
      int32_t hauteur = 0;
      if (k > 0 && disponible < k)
        force = true;
      else if (g.MesurerHtml(disponible, html, hauteur))
        force = rect.Height() < hauteur;
      else
        force = true;
    }
    if (force) AHint = g.FormeHintCellule(html, sansCouleur, gras, k);
    return force;
  }
  if (!force) {
    TCanvas& canvas = *g.GetCanvasDessin();
    const TRect mesure = MesurerTexteEnXY(canvas, 0, 0, disponible, h, 0, {}, {otSansEllipse});
    const int32_t uneLigne = std::max(1, canvas.TextHeight(u"0"));
    if (disponible < mesure.Width() + extra)
      force = true;
    else if (mesure.Height() > uneLigne)
      force = rect.Height() < g.HauteurAvecMarges(mesure.Height());
  }
  // The cell's text is the data's: escaped, never markup.
  if (force) AHint = g.FormeHintCellule(EncoderTexteMultiligneHtml(h), sansCouleur, gras, 0);
  return force;
}

} // namespace Quorlin
