// What the grid does around editing and a few services others lean on:
// the limit of its first visible cell, a column's edit procedure applied
// to a cell (a split cell part by part), the rectangles a cell is edited
// in and the frame round the cell edited in place, a click on a column title, the two HTML forms of its hints, and
// small queries and drawings.
#include "ui/list/QLSkinListe.h"

#include "platform/ihm/Canvas.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/html/QLHTMLUtils.h"

#include <algorithm>
#include <functional>

namespace Quorlin {

void TQuorlinListe::LimiterTopLeft(const TListOrvikDrawInfo& AInfo) {
  const TListCoord max = CalculerTopLeftMax({FColCount - 1, FRowCount - 1}, AInfo);
  TListCoord t = FTopLeft;
  if (max.X < t.X && max.X >= FFixedCols) t.X = max.X;
  if (max.Y < t.Y && max.Y >= FFixedRows) t.Y = max.Y;
  DeplacerTopLeft(t.X, t.Y);
}

// ---------------------------------------------------------------------------
// Edit procedures

void TQuorlinListe::AppliquerEdition(TAbstractInfoColonne* AColonne, int32_t ACol, int32_t ARow,
                                     TypeToucheDeValidation& AToucheFinale, bool& AContinuer, uint8_t AModeDecoupe,
                                     TPoint APoint, std::vector<int32_t>& AIdentifiants) {
  if (!AColonne) return;
  IListeExterne& e = Externe();
  // The column's procedure may open windows of its own: the list's menu
  // must not pop up over them.
  e.DetacherMenuContextuel();
  struct TFin {
    TQuorlinListe& Grille;
    IListeExterne& Externe;
    ~TFin() {
      Externe.RattacherMenuContextuel();
      Grille.Invalidate();
    }
  } fin{*this, e};

  bool traitee = false;
  uint32_t numero = 0;
  if (NumeroDeLigne(ARow, numero)) {
    TypeInfosCell infos;
    infos.DefaultsProps(RectCelluleEditee, {ACol, ARow});
    TListOrvikDrawState etat;
    AColonne->GetInfosCell(numero, etat, infos);
    // A column that builds its description afresh drops the place.
    infos.DefaultsProps(RectCelluleEditee, {ACol, ARow});
    if (infos.FDrawCell == TypeDrawCell::dwSplittedCell) {
      // Every part, nested parts before the part holding them.
      std::vector<TypeInfosCell*> parties;
      std::function<void(TypeInfosCell&)> lister = [&](TypeInfosCell& ACellule) {
        DisposerSousCellules(ACellule);
        for (TypeInfosCell& p : ACellule.FSplittedCells) {
          if (p.FDrawCell == TypeDrawCell::dwSplittedCell) lister(p);
          parties.push_back(&p);
        }
      };
      lister(infos);
      for (TypeInfosCell* p : parties) {
        const int32_t id = p->CustomIdEditionSplitted;
        if (AModeDecoupe == 1) {
          if (!p->FCellRect.Contains(APoint)) continue;
          AIdentifiants.push_back(id);
        } else if (AModeDecoupe == 2) {
          if (std::find(AIdentifiants.begin(), AIdentifiants.end(), id) == AIdentifiants.end()) continue;
        }
        RectCelluleEditee = p->FCellRect;
        SuivreCelluleEditee();
        if (id >= 0 && AColonne->AppliquerProcedureEditionInfosCell(uint32_t(id), *p, AToucheFinale, AContinuer))
          traitee = true;
      }
    } else {
      traitee = AColonne->AppliquerProcedureEditionInfosCell(numero, infos, AToucheFinale, AContinuer);
    }
  }
  if (!traitee) AColonne->AppliquerProcedureEdition(ACol, ARow, AToucheFinale, AContinuer);
}

// ---------------------------------------------------------------------------
// Edit rectangles

TRect TQuorlinListe::RectEditionCellule(int32_t ACol, int32_t ARow, int32_t AMarge) {
  TRect r;
  int32_t premiere = ACol;
  TypeFusionCellule bloc;
  if (BlocFusionne({ACol, ARow}, bloc, true)) {
    premiere = bloc.PremiereColonne;
    r = BoxRect(premiere, ARow, bloc.DerniereColonne, ARow);
  } else {
    r = CellRect(ACol, ARow);
  }
  TypeInfoCumul cumul;
  TypeInfosCell infos;
  if (GetInfoCumulCellule(premiere, ARow, cumul, infos)) {
    TAbstractInfoColonne* colonne = Colonnes[ACol];
    if ((colonne && colonne->ColonneDansRetraitCumul(cumul.NumeroArticle, ACol, cumul)) ||
        cumul.CustomLastLevelOrRepetitionIndent > 0) {
      r = RectTexteCumul(colonne, r, cumul);
      if (!infos.Initialized()) r.Left -= Marge4();
    } else if (!(AvecColonneCoche && ACol == 0)) {
      // The text starts after the row's indentation and buttons.
      const int32_t x = FinIndentationCumul(cumul);
      if (cumul.DessinCumul == TypeDessinCumul::dcLigne || cumul.DessinCumul == TypeDessinCumul::dcTitre) {
        r.Left = x;
        r.Right = StructPaint.FDrawInfo.ListWidth;
      } else if (x >= r.Left && x <= r.Right) {
        r.Left = x;
      }
    }
  }
  return RectUneLigne(r, AMarge);
}

TRect TQuorlinListe::RectTexteEdition(const TRect& ARect) {
  const TListCoord c = MouseCoord(ARect.Left + ARect.Width() / 2, ARect.Top + ARect.Height() / 2);
  if (c.X == -1 || c.Y == -1) return ARect;
  CadreEditionSurTexte = true;
  return RectEditionCellule(c.X, c.Y, Marge4());
}

// ---------------------------------------------------------------------------
// The edit frame

void TQuorlinListe::DessinerCadreEdition() {
  if (!EditionEnCours || CelluleEdition.X < 0 || CelluleEdition.Y < 0) return;
  const int32_t n = ValeurAuDPI(2);
  TRect r = RectCelluleEditee;
  r.Inflate(n, n);
  // A title row or the first data row: the frame does not climb over the
  // line above.
  if (CelluleEdition.Y <= FFixedRows) r.Top = RectCelluleEditee.Top;
  r.Left = std::max(r.Left, 0);
  r.Right = std::min(r.Right, Width());
  // Nor over the check column.
  if (AvecColonneCoche && CelluleEdition.X > 0) r.Left = std::max(r.Left, LargeurColonneCoche());
  TCanvas* c = GetCanvasDessin();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(CouleurAccentTitre());
  for (int32_t i = 0; i < n; ++i) {
    c->FrameRect(r);
    r.Inflate(-1, -1);
  }
}

// ---------------------------------------------------------------------------
// Title click

void TQuorlinListe::ClicTitre(const String& ANom, int32_t X, int32_t Y) {
  IListeExterne& e = Externe();
  bool accepte = true;
  e.SurAutoriserTri(X, Y, ANom, accepte);
  if (!accepte) return;
  const int32_t numero = GetNumeroColonneNommee(ANom);
  e.SetColonneMenuTri(numero);
  switch (e.NombreTris()) {
    case 1: {
      const int32_t triee = e.ColonneCurseurTri(1);
      if (numero == triee) {
        // Without a table behind the grid there is nothing to sort again.
        if (FInterfaceurListe) e.TrierColonne(numero, e.SensCurseurTri(1) == 1 ? -1 : 1);
      } else {
        e.TrierColonne(numero, 1);
      }
      break;
    }
    case 2:
      e.EffacerInversionsTri();
      e.OuvrirMenuTri(ClientToScreen({X, Y}));
      break;
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Hints

namespace {

String AttributHint(const std::array<TColor, 3>& ACouleurs, TFontStyles AStyle, int32_t ATaille) {
  return Format(u"style=\"%s font-size: %dpt;\" overrideftsize",
                {StyleFonteHtml(AStyle) + StyleCouleursHtml(ACouleurs), ATaille});
}

} // namespace

String TQuorlinListe::MettreEnFormeHintHtml(const String& ATexte, const std::array<TColor, 3>& ACouleurs,
                                            TFontStyles AStyle) {
  const String texte = Trim(ATexte);
  if (texte.empty()) return {};
  const String attribut = AttributHint(ACouleurs, AStyle, GetCanvasDessin()->Font()->Size());
  if (EstTexteHtml(texte)) {
    int32_t largeur = 0;
    const String html = DecoderTexteHtml(texte, 0, largeur);
    return MarquerTexteHtml(Format(u"<div %s>%s</div>", {attribut, html}), largeur);
  }
  // A plain text is the data's: never markup.
  return MarquerTexteHtml(Format(u"<div %s>%s</div>", {attribut, EncoderTexteMultiligneHtml(texte)}), 0);
}

String TQuorlinListe::FormeHintCellule(const String& ATexte, const std::array<TColor, 3>& ACouleurs,
                                       TFontStyles AStyle, int32_t ALargeur) {
  const String texte = Trim(ATexte);
  if (texte.empty()) return {};
  const String attribut = AttributHint(ACouleurs, AStyle, GetCanvasDessin()->Font()->Size());
  return MarquerTexteHtml(Format(u"<div %s>%s</div>", {attribut, texte}), ALargeur);
}

// ---------------------------------------------------------------------------
// Small queries and services

bool TQuorlinListe::EstCelluleEnEdition(int32_t ACol, int32_t ARow) {
  if (!EditionEnCours || ARow != CelluleEdition.Y) return false;
  TypeFusionCellule bloc;
  return (BlocFusionne({ACol, ARow}, bloc, true) ? bloc.PremiereColonne : ACol) == CelluleEdition.X;
}

bool TQuorlinListe::ColonneDansVue(const TListOrvikDrawInfo& AInfo, int32_t ACol) const {
  if (ACol >= FFixedCols && ACol < FTopLeft.X) return false;
  return ACol <= AInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle);
}

void TQuorlinListe::TracerLigneSeparation(int32_t X1, int32_t Y, int32_t X2) {
  TCanvas* c = GetCanvasDessin();
  c->Brush()->SetStyle(bsSolid);
  c->Brush()->SetColor(FJeuCouleurs.CouleurMoyen);
  c->FillRect(Rect(X1, Y, X2, Y + ValeurAuDPI(1)));
}

void TQuorlinListe::MasquerNotice() {
  Externe().MasquerNotice();
  if (FEnDestruction || ComponentState().Contient(csDestroying)) return;
  EffacerSurvol();
  DonnerFocusSiPossible(this);
}

void TQuorlinListe::DemanderDisposition() { Externe().ArrangerControles(); }

} // namespace Quorlin
