/*
 * Shows the columns of a list at a scale where FLargeurZone pixels stand for FLargeurImprimee
 * millimetres. A resize of the box recomputes the zone, turns the stored millimetres into pixel
 * widths and places the separator; a column resized by the user goes the other way, from pixels to
 * stored millimetres, and the owner is told. The ruler, the hatching and the red bar of a resize
 * take their positions from the separator, so it must be placed before they are drawn. FDecalage,
 * negative once the list is scrolled, shifts the separator and the ruler along with the columns.
 */
#include "ui/listframework/QLSkinListeParametrable.h"

#include "platform/ihm/Canvas.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

namespace {

// The application cursor shown over the sample row (registered at start-up).
constexpr TCursor CurseurDoubleClicParametrable = 1;

// The run time's Round: halves go to the even neighbour.
int32_t Arrondi(double A) { return int32_t(std::nearbyint(A)); }

} // namespace

// The ruler: its painting is the box's.
class TQLSkinListeParametrable::TPanneauRegle : public TQLSkinPanel {
public:
  explicit TPanneauRegle(TQLSkinListeParametrable* AProprietaire)
      : TQLSkinPanel(AProprietaire), FProprietaire(AProprietaire) {}
  // The panel outlives the destructor body of its owner, so a paint in between must no longer
  // reach the owner.
  void Detacher() { FProprietaire = nullptr; }

protected:
  void Paint() override {
    // The panel's own painting goes first, so that the ruler is drawn on top of it.
    TQLSkinPanel::Paint();
    if (FProprietaire) FProprietaire->DessinerZoneImprimee(*Canvas());
  }

private:
  // Null once Detacher has run; Paint tests it.
  TQLSkinListeParametrable* FProprietaire;
};

// Builds the ruler, the list and the separator, in that order, and hooks the list's events. The
// width test is written as a negated comparison so that NaN, which compares false with everything,
// is refused like zero and negative widths; isfinite refuses infinity.
TQLSkinListeParametrable::TQLSkinListeParametrable(TComponent* AOwner, double ALargeurImprimeeMM)
    : TQLCustomGroupBox(AOwner) {
  // A zero width would make every column 0 pixels wide.
  if (!(ALargeurImprimeeMM > 0) || !std::isfinite(ALargeurImprimeeMM))
    throw EArgumentException(Res(QLSkinListeParametrable_RS_LargeurInvalide));
  FLargeurImprimee = ALargeurImprimeeMM;
  FRapportPositionHorsZone = 0.8;

  FPanelZoneImprimee = Nouveau<TPanneauRegle>(this);
  FPanelZoneImprimee->SetName(u"FPanelZoneImprimee");
  FPanelZoneImprimee->SetParent(this);
  FPanelZoneImprimee->SetBevelOuter(bvNone);
  FPanelZoneImprimee->SetAlign(alTop);
  FPanelZoneImprimee->Margins().SetBounds(0, 0, 0, 3);
  FPanelZoneImprimee->SetAlignWithMargins(true);
  FPanelZoneImprimee->SetHeight(18);

  FListe = Nouveau<TQLSkinListe>(this);
  TQLSkinListe& l = *FListe;
  l.SetParent(this);
  l.SetAlign(alClient);
  l.SetOrvikOptions({TOrvikOption::AvecModification});
  l.SetOptions({TListOption::goFixedVertLine, TListOption::goFixedHorzLine, TListOption::goVertLine,
                TListOption::goHorzLine, TListOption::goColSizing, TListOption::goColMoving});
  l.SetScrollBars(ssHorizontal);
  l.SetNombreTris(1);
  l.SetFixedCols(0);
  l.LibelleSelection().SetVisible(false);
  l.LibelleExtraction().SetVisible(false);
  l.SetDefaultMinColWidth(1);
  l.OnColumnMoved = [this](TObjet*, int32_t ADe, int32_t AVers) { ColonneDeplacee(ADe, AVers); };
  l.OnMouseMove = [this](TObjet*, TShiftState, int32_t X, int32_t Y) { PointeurDeplace(X, Y); };
  // Sums the widths of the columns scrolled off to the left, from the new first column passed in.
  // With widths of 100 and 80 and a new first column of 2, FDecalage becomes -180, and the
  // separator follows at once.
  l.OnPreTopLeftChanged = [this](TObjet*, TListCoord, TListCoord ANouveau) {
    FDecalage = 0;
    for (int32_t i = 0; i < ANouveau.X && i < FListe->ColCount(); ++i) FDecalage -= FListe->GetColWidths(i);
    PlacerSeparateur();
  };
  l.SurTrierColonnes = [this](TObjet*, const TypeTrisChanges& ATris) { TrisChanges(ATris); };
  l.SurAccederHint = [this](TObjet*, int32_t AColonne, int32_t ALigne, const String&, int32_t&) {
    return HintCellule(AColonne, ALigne);
  };
  TQuorlinListe& g = *l.Liste();
  g.SurDessinLigneTaille = [this](TObjet*, TCanvas* ACanvas, int32_t ACol, const TRect& AMarqueur) {
    if (ACanvas) DessinerRetaillageColonne(*ACanvas, ACol, AMarqueur);
  };
  // The hatching goes onto the off-screen bitmap of the grid, at the stage after the cells, so
  // that the cells do not cover it.
  g.SurEtapeDessin = [this](TObjet*, int32_t AEtape, bool&) {
    if (AEtape == 2) HachurerHorsZone(*FListe->Liste()->BitmapHorsEcran()->Canvas());
  };
  l.SetShowHint(true);
  l.ShowHintTitre = true;
  l.AfficherZoneLibre(true, u"- " + Res(QLSkinListeParametrable_RS_InfoHaut) + u"\r\n- " +
                                Res(QLSkinListeParametrable_RS_InfoBas));
  l.SetAvecBouton(TypeBoutonInterne::bExport, false);
  l.SetColCount(0);
  // The box has no parent yet, so AjusterHauteur returns at once here; the height is set later, by
  // SetParent.
  SetNombreLignesTitre(1);

  // Created after the list whose handlers move it, which is why PlacerSeparateur tests it for
  // null.
  FPanelSeparation = Nouveau<TQLSkinPanel>(this);
  FPanelSeparation->SetName(u"FPanelSeparation");
  FPanelSeparation->SetBevelOuter(bvNone);
  FPanelSeparation->SetWidth(2);
  FPanelSeparation->SetParent(this);
  // This colour is also the one of the hatching and of the arrows around the red bar.
  FPanelSeparation->SetColor(GetCouleurBordureSaisie());

  FLibelleZone = Res(QLSkinListeParametrable_RS_ZoneImprimee);
  FUnite = Res(QLSkinListeParametrable_RS_MM);
  // No form resource is loaded here: the title is given at once.
  SetCaption(u" " + Res(QLSkinListeParametrable_RS_Titre) + u" ");
}

TQLSkinListeParametrable::~TQLSkinListeParametrable() {
  // The list and the ruler go after this body, with the children.
  TQLSkinListe& l = *FListe;
  // Each handler that captures this has to be cleared here, on the list as well as on its inner
  // grid, because both can still raise events while the children are destroyed.
  l.OnColumnMoved = nullptr;
  l.OnMouseMove = nullptr;
  l.OnPreTopLeftChanged = nullptr;
  l.SurTrierColonnes = nullptr;
  l.SurAccederHint = nullptr;
  // This one is installed by AppliquerLargeursMM, not by the constructor.
  l.SurTailleColonneChangee = nullptr;
  l.Liste()->SurDessinLigneTaille = nullptr;
  l.Liste()->SurEtapeDessin = nullptr;
  static_cast<TPanneauRegle*>(FPanelZoneImprimee)->Detacher();
}

// ---------------------------------------------------------------------------
// Properties and conversions

void TQLSkinListeParametrable::SetRapportPositionHorsZone(double A) {
  // Written as a negation so that NaN is ignored along with the values out of range.
  if (!(A > 0 && A <= 1)) return;
  FRapportPositionHorsZone = A;
  AppliquerLargeursMM();
  SignalerActualisation();
}

int32_t TQLSkinListeParametrable::NombreLignesTitre() const { return FListe->FixedRows(); }

void TQLSkinListeParametrable::SetNombreLignesTitre(int32_t A) {
  // With A = 2 the list gets three rows, two fixed ones and the sample row.
  FListe->SetRowCount(A + 1);
  FListe->SetFixedRows(A);
  AjusterHauteur();
}

int32_t TQLSkinListeParametrable::NombreTris() const { return FListe->NombreTris(); }
void TQLSkinListeParametrable::SetNombreTris(int32_t A) { FListe->SetNombreTris(A); }

// Gives 0 while the zone has no width, as before the first layout, instead of dividing by zero.
// The result is not rounded; callers round to the unit they keep.
double TQLSkinListeParametrable::PixelsVersMM(double APixels) const {
  return FLargeurZone <= 0 ? 0 : APixels * FLargeurImprimee / FLargeurZone;
}

// The inverse of PixelsVersMM, but rounded to whole pixels, so a round trip can lose a fraction.
// For 190 mm shown on 800 pixels, 25 mm gives 105.26, hence 105 pixels, and 105 pixels give back
// 24.94 mm.
int32_t TQLSkinListeParametrable::MMVersPixels(double AMM) const {
  return FLargeurImprimee <= 0 ? 0 : Arrondi(AMM * FLargeurZone / FLargeurImprimee);
}

int32_t TQLSkinListeParametrable::LargeurMMAffichee(int32_t APosition) const {
  // LargeurMM is kept in tenths of a millimetre: 254 shows as 25. A half goes to the even
  // neighbour, so 245 shows as 24. A position without a column description counts as 0.
  const TAbstractInfoColonne* c = FListe->GetInfoColonne(FListe->GetNumeroColonneAffichee(APosition));
  return c ? Arrondi(c->LargeurMM / 10.0) : 0;
}

// ---------------------------------------------------------------------------
// Layout

void TQLSkinListeParametrable::Resize() {
  TQLCustomGroupBox::Resize();
  // A resize can arrive before the constructor has created the list.
  if (FListe) CalculerZoneImprimee();
}

void TQLSkinListeParametrable::CalculerZoneImprimee() {
  // Truncated to whole pixels: a ratio of 0.5 and a box 601 pixels wide give 300.
  FLargeurZone = int32_t(std::trunc(FRapportPositionHorsZone * Width()));
  AppliquerLargeursMM();
}

void TQLSkinListeParametrable::AppliquerLargeursMM() {
  // Without columns the resize handler is not installed either; that happens on the first call
  // that finds one.
  if (!FListe || FListe->NombreColonnes() == 0) return;
  // Unhooked while the widths are set by code. Otherwise TailleColonneChangee would write the
  // rounded pixels back into the descriptions: at 190 mm on 800 pixels, a stored 254 shows as 25
  // mm, takes 105 pixels and would come back as 249, so stored widths would drift at each layout.
  FListe->SurTailleColonneChangee = nullptr;
  try {
    for (int32_t p = 1; p <= FListe->NombreColonnes(); ++p)
      FListe->SetLargeurColonneNumero(FListe->GetNumeroColonneAffichee(p), MMVersPixels(LargeurMMAffichee(p)));
  } catch (...) {
    // The handler is put back before the error goes on, or later resizes by the user would no
    // longer be recorded.
    FListe->SurTailleColonneChangee = [this](TObjet*, int32_t ANumero) { TailleColonneChangee(ANumero); };
    throw;
  }
  FListe->SurTailleColonneChangee = [this](TObjet*, int32_t ANumero) { TailleColonneChangee(ANumero); };
  // The separator depends on the new pixel widths, so it is placed after them.
  PlacerSeparateur();
}

void TQLSkinListeParametrable::PlacerSeparateur() {
  if (FLargeurImprimee <= 0 || FLargeurZone <= 0 || !FPanelSeparation) return;
  // t adds up the pixels of the columns that end before the zone does, grid lines included, and s
  // their millimetres. The rest of the printed width is converted from there, so the separator
  // keeps in step with the grid lines. With 200 mm on 800 pixels, lines of 1 pixel and three
  // columns of 300 pixels (75 mm), the loop stops at t = 602 and s = 150; the remaining 50 mm give
  // 200, and the separator stands at 802.
  int32_t s = 0, t = 0;
  for (int32_t i = 0; i < FListe->ColCount(); ++i) {
    const int32_t w = FListe->GetColWidths(i);
    if (t + w >= FLargeurZone) break;
    s += LargeurMMAffichee(i + 1);
    t += w + FListe->ListLineWidth();
  }
  const TRect regle = FPanelZoneImprimee->BoundsRect();
  // Placed in the coordinates of the box, and tall enough to cross both the ruler and the list.
  FPanelSeparation->SetBounds(regle.Left + FDecalage + t + MMVersPixels(FLargeurImprimee - s), regle.Top,
                              FPanelSeparation->Width(), regle.Height() + FListe->Liste()->Height());
  // The ruler and the list are its siblings and would otherwise be able to cover it.
  FPanelSeparation->BringToFront();
  // The right arrow of the ruler is drawn from the separator's position, so the ruler is repainted
  // after each move.
  FPanelZoneImprimee->Invalidate();
}

void TQLSkinListeParametrable::AjusterHauteur() {
  // The height is left alone without a parent and during destruction.
  if (!Parent() || ComponentState().Contient(csDestroying) || !FPanelZoneImprimee) return;
  // Three row heights are added to what the list and the ruler need.
  TQLCustomGroupBox::AjusterHauteur(FListe->GetHauteurIdeale() + FPanelZoneImprimee->Height() +
                                    3 * FListe->DefaultRowHeight());
  BringToFront();
}

void TQLSkinListeParametrable::SetParent(TWinControl* AParent) {
  TQLCustomGroupBox::SetParent(AParent);
  if (!AParent) return;
  // The order matters: AjusterHauteur needs the parent set above, and SurDefinirColonne must have
  // supplied the columns before their widths are applied. The event is raised again for each later
  // non-null parent, so its handler must bear being called more than once.
  AjusterHauteur();
  if (SurDefinirColonne) SurDefinirColonne(this);
  AppliquerLargeursMM();
}

void TQLSkinListeParametrable::SignalerActualisation() {
  // The event takes precedence: the manager is told only when no event is set. The move and sort
  // notifications below follow the same rule, each with its own event.
  if (ActualiserPointeurInfosColonne)
    ActualiserPointeurInfosColonne(this);
  else if (GestionnaireColonnes)
    GestionnaireColonnes->ActualiserColonnes();
}

// ---------------------------------------------------------------------------
// What the list tells

void TQLSkinListeParametrable::TailleColonneChangee(int32_t ANumero) {
  TAbstractInfoColonne* c = FListe->GetInfoColonne(ANumero);
  if (!c) return;
  // Multiplied by 10 before rounding, so that the stored width keeps its tenths of a millimetre:
  // at 190 mm on 800 pixels, a column of 105 pixels is stored as 249.
  c->LargeurMM = Arrondi(PixelsVersMM(c->Largeur * 10.0));
  SignalerActualisation();
}

void TQLSkinListeParametrable::ColonneDeplacee(int32_t ADe, int32_t AVers) {
  // The refresh comes before the move itself is told, so a manager used without events gets
  // ActualiserColonnes and then ColonneDeplacee.
  SignalerActualisation();
  if (SurColonneDeplacee)
    SurColonneDeplacee(this, ADe, AVers);
  else if (GestionnaireColonnes)
    GestionnaireColonnes->ColonneDeplacee();
}

void TQLSkinListeParametrable::TrisChanges(const TypeEnsemble<int32_t>& ATris) {
  if (SurTrierColonnes)
    SurTrierColonnes(this, ATris);
  else if (GestionnaireColonnes)
    GestionnaireColonnes->TrisChanges(ATris);
}

void TQLSkinListeParametrable::PointeurDeplace(int32_t X, int32_t Y) {
  const TListCoord c = FListe->Liste()->MouseCoord(X, Y);
  // The title rows keep the default cursor; the rows below them get the application's.
  FListe->SetCursor(c.Y >= FListe->FixedRows() ? CurseurDoubleClicParametrable : crDefault);
}

String TQLSkinListeParametrable::HintCellule(int32_t AColonne, int32_t ALigne) const {
  if (ALigne <= 0) return String();
  return Format(u"%s %s", {IntToStr(LargeurMMAffichee(AColonne)), FUnite});
}

// ---------------------------------------------------------------------------
// Drawings

void TQLSkinListeParametrable::DessinerZoneImprimee(TCanvas& ACanvas) {
  InitialiserPolice(ACanvas.Font(), {fsBold}, 10, GetCouleurBordureSaisie());
  const TColor couleur = ACanvas.Font()->Color();
  ACanvas.Pen()->SetColor(couleur);
  const String libelle = FLibelleZone + u" " + IntToStr(Arrondi(FLargeurImprimee)) + u" " + FUnite;
  const int32_t h = FPanelZoneImprimee->Height();
  // The arrow size comes out odd in both cases, which gives the arrow a middle row: a height of 18
  // gives 15, and so does 17.
  const int32_t a = h % 2 ? h - 2 : h - 3;
  const int32_t largeurFleche = DessinerFleche(ACanvas, FDecalage, 1, a, FlecheGauche, couleur, couleur).Width();
  // The separator's position in ruler coordinates. It already includes FDecalage, so both ends of
  // the ruler scroll together.
  const int32_t x = FPanelSeparation->Left() - FPanelZoneImprimee->Left();
  DessinerFleche(ACanvas, x - 2 * largeurFleche, 1, a, FlecheDroite, couleur, couleur);
  const int32_t epaisseur = ValeurAuDPI(2);
  ACanvas.Pen()->SetWidth(epaisseur);
  const int32_t y = (h - epaisseur) / 2 + 1;
  // The line starts and stops one thickness inside the arrows' ends.
  ACanvas.MoveTo(FDecalage + epaisseur, y);
  ACanvas.LineTo(x - 2 * largeurFleche - epaisseur, y);
  // The pen goes back to 1 pixel so that later drawing on this canvas does not inherit the thick
  // line.
  ACanvas.Pen()->SetWidth(1);
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Brush()->SetColor(FPanelZoneImprimee->Color());
  // The label comes after the line so that the line does not run over it.
  DessinerTexteAjuste(ACanvas, Rect(FDecalage, 0, x - 2 * largeurFleche, h), Format(u" %s ", {libelle}), taCenter,
                      {}, clNone);
}

void TQLSkinListeParametrable::HachurerHorsZone(TCanvas& ACanvas) {
  const TListOrvikDrawInfo& info = FListe->Liste()->DrawInfo();
  // The separator belongs to the box, so the list's left edge is taken off to get grid
  // coordinates. The rectangle runs up to the boundary of what the grid has drawn.
  const TRect r = Rect(FPanelSeparation->Left() - FListe->Left(), -1, info.ListBoundaryX, info.ListBoundaryY);
  // Nothing to hatch when the columns end at or before the separator.
  if (r.Width() <= 0) return;
  ACanvas.Brush()->SetColor(FPanelSeparation->Color());
  ACanvas.Brush()->SetStyle(bsBDiagonal);
  ACanvas.FillRect(r);
  // The grid uses the same canvas, so the brush is left solid.
  ACanvas.Brush()->SetStyle(bsSolid);
}

TQLSkinListeParametrable::TypeMarqueRetaillage TQLSkinListeParametrable::MarqueRetaillage(
    int32_t ACol, const TRect& AMarqueur) const {
  TypeMarqueRetaillage m;
  // The marker is as wide as the column would become, so its width gives the new millimetres.
  m.LargeurMM = Arrondi(PixelsVersMM(AMarqueur.Width()));
  // Without a scale there is no place for the bar; m keeps Trace false and the caller writes the
  // text alone.
  if (FLargeurImprimee <= 0 || FLargeurZone <= 0) return m;
  const int32_t separateur = FPanelSeparation->Left() - FListe->Left();
  // b adds up the pixels of the other columns and n the millimetres, starting from the new width
  // of the resized one.
  int32_t b = 0, n = m.LargeurMM;
  for (int32_t i = 0; i < FListe->ColCount(); ++i) {
    // The column being resized still has its old width in the list; the marker's width stands in
    // for it in both sums.
    if (i == ACol) continue;
    b += FListe->GetColWidths(i);
    n += LargeurMMAffichee(i + 1);
    // Grid lines count as long as the sum has not reached the separator.
    if (b < separateur) b += FListe->ListLineWidth();
  }
  m.Trace = true;
  // Compared in whole millimetres, as the user reads them: for a printed width of 190, other
  // columns of 120 and 40 and a new width of 30 are exact. The bar then goes onto the separator
  // itself, because the pixel sum could miss it by a few pixels through rounding.
  m.Exacte = Arrondi(FLargeurImprimee) == n;
  m.X = m.Exacte ? separateur : b + AMarqueur.Width();
  return m;
}

void TQLSkinListeParametrable::DessinerRetaillageColonne(TCanvas& ACanvas, int32_t ACol, const TRect& AMarqueur) {
  const TypeMarqueRetaillage m = MarqueRetaillage(ACol, AMarqueur);
  const int32_t hauteurLigne = FListe->DefaultRowHeight();
  // The arrow size, which also pushes the text away from the bar; it stays 0 when no arrow is
  // drawn.
  int32_t o = 0;
  if (m.Trace) {
    const TColor rouge = GetCouleurRouge(false);
    ACanvas.Pen()->SetColor(rouge);
    ACanvas.Brush()->SetStyle(bsSolid);
    ACanvas.Brush()->SetColor(rouge);
    ACanvas.Rectangle(m.X - 2, AMarqueur.Top, m.X + 2, AMarqueur.Bottom);
    if (m.Exacte) {
      o = hauteurLigne / 2;
      const TColor c = FPanelSeparation->Color();
      // Centres the arrows in the last row of the marker: with a bottom of 100, rows of 20 and an
      // arrow 10 high, y is 85.
      const int32_t y = AMarqueur.Bottom - hauteurLigne + (hauteurLigne - TailleFleche(o, FlecheDroite).cy) / 2;
      DessinerFleche(ACanvas, m.X - 4 - (o + 1) / 2, y, o, FlecheDroite, c, c);
      DessinerFleche(ACanvas, m.X + 4, y, o, FlecheGauche, c, c);
    }
  }
  const String texte = Format(u"%d %s", {m.LargeurMM, FUnite});
  ACanvas.Font()->SetStyle({fsBold});
  ACanvas.Font()->SetSize(12);
  ACanvas.Font()->SetColor(FListe->Liste()->CouleurAccentTitre());
  ACanvas.Brush()->SetStyle(bsClear);
  const int32_t largeur = ACanvas.TextWidth(texte);
  // The text stands to the right of the marker, past the arrow, but is pulled back so that it ends
  // within the list. For a marker ending at 300 with o = 10, it starts at 314; in a list 340 wide,
  // a text of 40 starts at 300 instead.
  const int32_t gauche = std::min(AMarqueur.Right + o + 4, FListe->Liste()->Width() - largeur);
  TRect r = Rect(gauche, AMarqueur.Bottom - int32_t(std::trunc(1.1 * hauteurLigne)), gauche + largeur,
                 AMarqueur.Bottom);
  ACanvas.TextRect(r, texte, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  // Undoes the clear style set above, which kept the text from painting a background.
  ACanvas.Brush()->SetStyle(bsSolid);
}

} // namespace Quorlin
