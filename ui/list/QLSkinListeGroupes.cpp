// Column groups: headers drawn in title rows above the column titles, each
// over the columns it names.  The list is kept by value (readers get copies
// and store them back by index); a group is known by its ID and its title
// row.  RectGroupe gives the rectangle a header takes when drawn from one
// of its columns' titles, or the rows a column's own title spans when no
// group of it covers them.
#include "ui/list/QLSkinListe.h"

#include "platform/ihm/Canvas.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawBoutons.h"

#include <algorithm>

namespace Quorlin {

bool TQuorlinListe::TrouverGroupeDeColonne(StringView ANom, TGroupeColonne& AGroupe, int32_t ARow) const {
  const String nom(ANom);
  for (const TGroupeColonne& g : GroupesColonnes)
    if (g.Row == ARow && g.NomsColonnes.Contient(nom)) {
      AGroupe = g;
      return true;
    }
  return false;
}

bool TQuorlinListe::TrouverGroupe(int32_t AID, TGroupeColonne& AGroupe, int32_t ARow) const {
  for (const TGroupeColonne& g : GroupesColonnes)
    if (g.ID == AID && g.Row == ARow) {
      AGroupe = g;
      return true;
    }
  return false;
}

void TQuorlinListe::EnregistrerGroupe(const TGroupeColonne& AGroupe) {
  if (AGroupe.Index >= 0 && AGroupe.Index < int32_t(GroupesColonnes.size()))
    GroupesColonnes[size_t(AGroupe.Index)] = AGroupe;
}

int32_t TQuorlinListe::AjouterColonneAuGroupe(const String& ANom, int32_t AID, int32_t ARow, const String& ATitre) {
  TGroupeColonne g;
  if (TrouverGroupe(AID, g, ARow)) {
    if (!g.NomsColonnes.Contient(ANom)) {
      g.NomsColonnes.Ajouter(ANom);
      EnregistrerGroupe(g);
      AppliquerColonnes();
    }
    return g.Index;
  }
  g.ID = AID;
  g.Row = ARow;
  g.NomsColonnes.Ajouter(ANom);
  g.Titre = ATitre;
  g.Index = int32_t(GroupesColonnes.size());
  GroupesColonnes.push_back(g);
  AppliquerColonnes();
  return g.Index;
}

void TQuorlinListe::DefinirGroupe(int32_t AID, const String& ATitre, int32_t ARow) {
  TGroupeColonne g;
  if (TrouverGroupe(AID, g, ARow)) {
    g.Titre = ATitre;
    EnregistrerGroupe(g);
    return;
  }
  g.ID = AID;
  g.Row = ARow;
  g.Titre = ATitre;
  g.Index = int32_t(GroupesColonnes.size());
  GroupesColonnes.push_back(g);
}

void TQuorlinListe::ConserverGroupesColonnes(bool AConserver) {
  if (!AConserver) GroupesColonnes.clear();
}

int32_t TQuorlinListe::RectGroupe(const String& ANom, int32_t ACol1, TRect& ARect, int32_t ARow, bool AEtendreLignes,
                                  bool ACentralSeul, TAbstractInfoColonne* AColonne) {
  if (GroupesColonnes.empty()) return 0;
  const TListOrvikDrawInfo& info = StructPaint.FDrawInfo;
  const int32_t col = std::max(0, ACol1 - 1);
  const int32_t ligneV = info.EffectiveHorzLineWidth;  // between columns
  const int32_t ligneH = info.EffectiveVertLineWidth;  // between rows
  IListeExterne& e = Externe();

  TGroupeColonne g;
  if (TrouverGroupeDeColonne(ANom, g, ARow)) {
    const bool central = !(AColonne && AColonne->Fixed());
    auto membre = [&](TAbstractInfoColonne* c) { return c && g.NomsColonnes.Contient(c->Nom); };
    const int32_t derniereCentrale = info.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle);
    const int32_t borne = col < FFixedCols ? FFixedCols - 1 : (ACentralSeul ? derniereCentrale : Colonnes.Count() - 1);
    if (central) {
      for (int32_t i = col - 1; i >= 0 && i <= borne; --i) {
        TAbstractInfoColonne* c = Colonnes[i];
        if (!membre(c) || c->IsListBreaker()) break;
        ARect.Left -= GetColWidth(i) + ligneV;
      }
      const int32_t a = col + 1;
      const int32_t bas = a < FFixedCols ? 0 : FTopLeft.X;
      const int32_t haut = a < FFixedCols ? FFixedCols : borne;
      for (int32_t i = a; bas < i && i <= haut && membre(Colonnes[i]); ++i) {
        if (Colonnes[i]->IsListBreaker()) {
          // The gap the breaker leaves at its right, twice its margin.
          ARect.Right -= 10;
          break;
        }
        ARect.Right += GetColWidth(i) + ligneV;
      }
    } else {
      // Over the adjacent fixed right columns of the group, leftwards then
      // rightwards in their screen order (the first one is the rightmost).
      const int32_t n = e.NombreColonnesFixesDroite();
      int32_t k = -1;
      for (int32_t i = 0; i < n; ++i)
        if (e.ColonneFixeDroite(i).InfoColonne == AColonne) k = i;
      if (k >= 0) {
        for (int32_t i = k + 1; i < n; ++i) {
          const TypeFixedRightCol f = e.ColonneFixeDroite(i);
          if (!f.InfoColonne) continue;
          if (!membre(f.InfoColonne) || f.InfoColonne->IsListBreaker()) break;
          ARect.Left -= f.ColWidth + ligneV;
        }
        for (int32_t i = k - 1; i >= 0; --i) {
          const TypeFixedRightCol f = e.ColonneFixeDroite(i);
          if (!f.InfoColonne) continue;
          if (!membre(f.InfoColonne)) break;
          if (f.InfoColonne->IsListBreaker()) {
            ARect.Right -= 10;
            break;
          }
          ARect.Right += f.ColWidth + ligneV;
        }
      }
    }

    AppliquerPoliceTitre();
    TCanvas* canvas = GetCanvasDessin();
    int32_t largeurTitre;
    if (GetRowHeight(ARow) > 2 * (HauteurCaractere + MargeCellule()))
      largeurTitre = MesurerTexteDansRectAuDPI(canvas->Font(), g.Titre,
                                               Rect(0, 0, std::max(0, ARect.Width() - 2 * MargeCellule()), 0),
                                               DT_WORDBREAK | DT_NOPREFIX, CurrentPPI())
                         .cx;
    else
      largeurTitre = canvas->TextWidth(g.Titre);
    for (TDrawButton* b : {g.BtnParametres, g.BtnAction, g.BtnPopup})
      if (b) largeurTitre += int32_t(b->GetWidth()) + ZoomerAuDPI(3);

    int32_t limite;
    if (central) {
      if (FFixedCols > 0 && col >= FFixedCols && ARect.Left < info.FixedBoundaryX) {
        ARect.Left = info.FixedBoundaryX;
        limite = info.FixedBoundaryX;
      } else {
        limite = FFixedCols > 0 ? ARect.Left : 0;
      }
    } else {
      limite = info.ListBoundaryX;
    }
    const int32_t x = ARect.Left + (ARect.Width() - largeurTitre) / 2;
    if (x < 0) {
      ARect.Left = limite;
    } else if (x > Width() - largeurTitre) {
      if (central) {
        // Never past the last column the view shows.
        const int32_t derniere = std::min(borne, derniereCentrale);
        ARect.Right = std::min(Width(), CellRectDansInfo(derniere, ARow, info).Right);
      } else {
        ARect.Right = std::min(Width(), std::max(info.ListBoundaryX, info.CoinFixeDroitX));
      }
    }
    g.Rect = ARect;
    EnregistrerGroupe(g);
    return g.ID;
  }

  // No group of the column at this row: its title takes the title rows no
  // group of its own covers.
  const int32_t titres = FFixedRows - (FOrvikOptions.Contient(TOrvikOption::AvecCreation) ? 1 : 0);
  int32_t plusBasse = -1;
  bool dessous = false;
  bool groupee = false;
  for (int32_t r = 0; r < titres; ++r) {
    TGroupeColonne autre;
    if (!TrouverGroupeDeColonne(ANom, autre, r)) continue;
    groupee = true;
    plusBasse = std::max(plusBasse, r);
    if (r >= ARow) dessous = true;
  }
  if ((AEtendreLignes || !groupee) && !dessous) {
    for (int32_t r = ARow - 1; r > plusBasse && r >= 0; --r) ARect.Top -= GetRowHeight(r) + ligneH;
    for (int32_t r = ARow + 1; r < titres; ++r) ARect.Bottom += GetRowHeight(r) + ligneH;
  }
  return 0;
}

} // namespace Quorlin
