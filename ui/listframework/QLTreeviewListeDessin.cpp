// What the tree view draws: each node after the grid's button (check,
// icons, caption, counter), the path of the selected node in the title
// row, the caption typed in place, and the dotted lines joining the nodes,
// drawn after the cells with the tree buttons painted again over them.
#include "ui/listframework/QLTreeviewListe.h"

#include "platform/ihm/GPGraphics.h"
#include "ui/base/QLDessinMarques.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLPNGImage.h"
#include "ui/base/QLQuorFontCombinaisons.h"
#include "platform/rtl/Format.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/list/QLSkinListe.h"
#include "ui/listframework/QLTreeTabAffList.h"
#include "ui/listframework/SaisieEnPlaceListe.h"

#include <algorithm>

namespace Quorlin {

TInfoColonneTreeList::TInfoColonneTreeList(TQLTreeviewListe* ATreeview)
    : TQLInfoColonneClientGraphique(u"0", 0, String()), FTreeview(ATreeview) {
  // Captions are typed in place through the column's edit procedure.
  SetEditable(true);
}

TInfoColonneTreeList* TInfoColonneTreeList::CreateColTreeList(TQLTreeviewListe* ATreeview) {
  return Nouveau<TInfoColonneTreeList>(ATreeview);
}

bool TInfoColonneTreeList::CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul, TypeInfosCell&) {
  AInfosCumul.OptionsCumul = FTreeview->LockButtons() ? TypeOptionsCumul{} : TypeOptionsCumul{TypeOptionCumul::ocDeployable};
  AInfosCumul.GestionFlecheSansFils = TypeGestionFlecheSansFils::gfssInvisible;
  const TOrvikOptions options = FTreeview->OrvikOptions();
  if (options.Contient(TOrvikOption::AvecDragDrop)) AInfosCumul.OptionsCumul.Inclure(TypeOptionCumul::ocDraggable);
  if (options.Contient(TOrvikOption::AvecModification)) AInfosCumul.OptionsCumul.Inclure(TypeOptionCumul::ocEditable);
  bool accepte = true;
  if (FTreeview->OnNodeChanging) {
    TypeTreeNode noeud;
    if (FTreeview->Arbre().ReadNode(ANumero, noeud)) FTreeview->OnNodeChanging(FTreeview, ANumero, noeud, accepte);
  }
  if (accepte) AInfosCumul.OptionsCumul.Inclure(TypeOptionCumul::ocSelectionnable);
  return true;
}

namespace {

// Checked and checkable nodes below ANumero, depth first; each node once.
void CompterCoches(TTableAffTreeList& AArbre, uint32_t ANumero, int32_t& ACoches, int32_t& ACochables) {
  std::vector<uint32_t> pile{ANumero};
  std::vector<uint32_t> vus;
  TypeTreeNode noeud;
  while (!pile.empty()) {
    const uint32_t n = pile.back();
    pile.pop_back();
    if (std::find(vus.begin(), vus.end(), n) != vus.end() || !AArbre.ReadNode(n, noeud)) continue;
    vus.push_back(n);
    if (n != ANumero && noeud.CheckType != TypeNodeCheck::ncNone) {
      ++ACochables;
      if (noeud.Checked) ++ACoches;
    }
    for (int32_t i = noeud.NumerosFils.Nombre() - 1; i >= 0; --i) pile.push_back(noeud.NumerosFils[i]);
  }
}

} // namespace

void TInfoColonneTreeList::DessinerGlyphes(const TypeListe<int32_t>& AIndices, int32_t& X, const TRect& ALigne,
                                           TListOrvikDrawState AEtat) {
  TQuorlinListe& g = *ORVIKStringList;
  const int32_t m = g.Marge4(), h = ALigne.Height();
  const int32_t x0 = X;
  const std::vector<TypeInfoChar>& glyphes = FTreeview->Glyphes();
  int32_t dessines = 0;
  for (int32_t i : AIndices) {
    if (i < 0 || i >= int32_t(glyphes.size())) continue;
    ++dessines;
    TRect o;
    g.DrawQuorFontType(o, Rect(X, ALigne.Top + 1, X + h - 2, ALigne.Bottom - 1), glyphes[size_t(i)], AEtat,
                       taLeftJustify, taVerticalCenter, clNone);
    X = o.Right + m / 2;
  }
  if (!AIndices.EstVide()) X += m / 2;
  // The tree's widest run is counted when nodes are added or moved: a node
  // given more icons since never has its caption over them.
  if (!FTreeview->VariableIconSpacing())
    X = x0 + (h - 2 + m / 2) * std::max(FTreeview->Arbre().MaxLeftImages, dessines) + m / 2;
}

void TInfoColonneTreeList::DessinerImages(const TypeListe<int32_t>& AIndices, int32_t& X, const TRect& ALigne,
                                          TListOrvikDrawState AEtat) {
  TQuorlinListe& g = *ORVIKStringList;
  const int32_t m = g.Marge4(), h = ALigne.Height();
  const auto& images = FTreeview->Images();
  for (int32_t i : AIndices) {
    if (i < 0 || i >= int32_t(images.size())) continue;
    TQuorlinListe::TypeRectsImageTexte r;
    g.DrawPicCell(r, Rect(X, ALigne.Top + 1, X + h - 2, ALigne.Bottom - 1), images[size_t(i)].get(), AEtat,
                  taLeftJustify, taVerticalCenter, String(), taLeftJustify, {}, clNone, bsClear);
    X = r.RectImage.Right + m / 2;
  }
}

void TInfoColonneTreeList::DessinerCumulPersonnalise(uint32_t ANumero, TRect& ACellRect, TRect& ALineRect,
                                                     TListOrvikDrawState AState, TypeInfoCumul&) {
  TypeTreeNode n;
  if (!ORVIKStringList || !FTreeview->Arbre().ReadNode(ANumero, n)) return;
  TQuorlinListe& g = *ORVIKStringList;
  TCanvas& canvas = *g.GetCanvasDessin();
  // The node starts where the grid's button left off.
  TRect r = Rect(std::max(ACellRect.Left, ALineRect.Left), ALineRect.Top, ALineRect.Right, ALineRect.Bottom);
  const int32_t m = g.Marge4();
  const bool actif = n.Enabled && !n.LockEnableCheck;
  int32_t x = r.Left;

  if (n.CheckType != TypeNodeCheck::ncNone || n.AlignAsCheckType != TypeNodeCheck::ncNone) {
    const int32_t taille = FTreeview->TailleCoche();
    TRect c = RectAligne(taille, taille, Rect(x, r.Top, r.Right, r.Bottom), taLeftJustify, taVerticalCenter);
    c.Inflate(-(m / 2), -(m / 2));
    if (n.CheckType == TypeNodeCheck::ncToggle) c.Right = c.Left + 2 * c.Width();
    if (n.CheckType != TypeNodeCheck::ncNone && !g.EstEnExport()) {
      TypeEtatDessinCase etat;
      etat.Coche = n.Checked;
      etat.Actif = actif;
      if (auto gp = CreerGPGraphics(canvas)) {
        switch (n.CheckType) {
          case TypeNodeCheck::ncRadio:
            etat.Rond = true;
            DessinerBoutonRadio(*gp, canvas, c, etat);
            break;
          case TypeNodeCheck::ncToggle: DessinerInterrupteur(*gp, canvas, c, etat, 1); break;
          default: DessinerCaseACocher(*gp, canvas, c, etat); break;
        }
      }
    }
    x = c.Right + m;
  }

  const TypeListe<int32_t>& gauche =
      !n.LeftImageIndexExpanded.EstVide() && n.EstDeploye ? n.LeftImageIndexExpanded : n.LeftImageIndex;
  DessinerGlyphes(gauche, x, ALineRect, AState);
  DessinerImages(gauche, x, ALineRect, AState);

  TRect o;
  // The glyphs left their font on the canvas.
  g.AppliquerPoliceDessin();
  if (n.HtmlDocument) {
    n.HtmlDocument->SetOverrideFontColor(n.FontColor);
    n.HtmlDocument->SetVCLEnabled(actif);
    TRect t = Rect(x - m, r.Top - (n.NombreLignes > 1 ? m : 0), r.Right, r.Bottom);
    g.DrawStdHTMLCache(o, t, n.HtmlDocument, AState, nullptr, true);
  } else {
    const TColor couleur = n.FontColor != 0 ? n.FontColor : GetCouleurTexte(actif);
    g.DrawStdCell(o, Rect(x, r.Top, r.Right, r.Bottom), n.Caption, AState, taLeftJustify, n.FontStyles, couleur,
                  bsClear, taVerticalCenter, 0);
  }
  x = std::max(x, o.Right) + m;

  DessinerGlyphes(n.RightImageIndex, x, ALineRect, AState);
  DessinerImages(n.RightImageIndex, x, ALineRect, AState);

  g.AppliquerPoliceDessin();
  const TColor grise = GetCouleurGrisee(AState.Contient(TOrvikDrawState::gdSelected));
  if (FTreeview->ShowCheckCount()) {
    if (n.NumerosFils.EstVide()) return;
    int32_t coches = 0, cochables = 0;
    CompterCoches(FTreeview->Arbre(), ANumero, coches, cochables);
    g.DrawStdCell(o, Rect(x, r.Top, r.Right, r.Bottom), Format(u"(%d/%d)", {coches, cochables}), AState,
                  taLeftJustify, {fsBold, fsItalic}, grise, bsClear, taVerticalCenter, 0);
  } else if (FTreeview->ShowChildCount()) {
    TypeInfosCell d;
    if (FTreeview->OnNodeCountInfos) {
      d = FTreeview->OnNodeCountInfos(FTreeview, ANumero, n);
    } else if (!n.NumerosFils.EstVide()) {
      d.CreateStd(Format(u"(%d)", {n.NumerosFils.Nombre()}));
      d.SetFontStyle({fsBold, fsItalic});
    }
    if (!d.Initialized()) return;
    if (d.FFontColor == clNone) d.FFontColor = grise;
    if (d.FTxtHAlign == taRightJustify) {
      canvas.Font()->SetStyle(d.FFontStyle);
      x = ALineRect.Right - canvas.TextWidth(d.FTexte) - 3 * m;
    }
    d.DefaultsProps(Rect(x, r.Top, r.Right, r.Bottom), ACellRect.TopLeft());
    g.DessinerInfosCell(d, AState, false);
  }
}

String TInfoColonneTreeList::CheminNoeud(uint32_t ANumero, bool AAbreger) const {
  String chemin;
  TypeTreeNode noeud;
  std::vector<uint32_t> vus;
  for (uint32_t n = ANumero; n != 0 && std::find(vus.begin(), vus.end(), n) == vus.end() &&
                             FTreeview->Arbre().ReadNode(n, noeud);
       n = noeud.NumeroPere) {
    vus.push_back(n);
    String texte = noeud.HtmlDocument ? noeud.HtmlDocument->ToPlainText(false, true) : noeud.Caption;
    const size_t fin = texte.find_first_of(u"\r\n");
    if (fin != String::npos) texte.resize(fin);
    texte = Trim(texte);
    if (AAbreger && n != ANumero && texte.size() > 12) texte = texte.substr(0, 9) + u"...";
    chemin = chemin.empty() ? texte : texte + u"\\" + chemin;
  }
  return chemin;
}

void TInfoColonneTreeList::DessinerCelluleTitre(int32_t, int32_t, const TRect& ARect, TListOrvikDrawState) {
  const std::vector<uint32_t> selection = FTreeview->GetNumerosSelectionnes();
  if (!ORVIKStringList || selection.empty()) return;
  String chemin = CheminNoeud(selection.front(), false);
  if (chemin.empty()) return;
  TQuorlinListe& g = *ORVIKStringList;
  if (g.GetCanvasDessin()->TextWidth(chemin) > ARect.Width()) chemin = CheminNoeud(selection.front(), true);
  TRect o;
  g.DrawTitleExt(o, ARect, u" \\" + chemin, clNone, taLeftJustify, taVerticalCenter, false, clNone, clNone, {});
}

void TInfoColonneTreeList::AppliquerProcedureEdition(int32_t, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                                     bool& AContinuerEdition) {
  AContinuerEdition = false;
  const TypeToucheDeValidation touche = AToucheFinale;
  AToucheFinale = tvAucune;
  if (!ORVIKStringList) return;
  TTableAffTreeList& arbre = FTreeview->Arbre();
  const uint32_t numero = arbre.GetNodeAtRow(ARow - FTreeview->FixedRows() + 1);
  TypeTreeNode n;
  if (numero == 0 || !arbre.ReadNode(numero, n) || !n.Enabled || n.LockEnableCheck) return;
  String texte = n.Caption;
  bool accepte = true;
  if (FTreeview->OnNodeEditing) FTreeview->OnNodeEditing(FTreeview, numero, n, texte, accepte);
  if (!accepte) return;
  TypeToucheDeValidation fin = touche;
  TPointeurFaible<TQLTreeviewListe> vivant(FTreeview);
  if (!SaisirTexteEnPlaceListe(ORVIKStringList, 255, true, false, nullptr, fin, texte)) return;
  // The list may have gone during the input's wait.
  if (!vivant) return;
  AToucheFinale = fin;
  if (!arbre.ReadNode(numero, n)) return;
  n.Caption = texte;
  arbre.WriteNode(numero, n);
  ORVIKStringList->Invalidate();
  if (FTreeview->OnNodeEdited) FTreeview->OnNodeEdited(FTreeview, numero, n);
}

// ---------------------------------------------------------------------------
// The lines

namespace {

struct TLevelLine {
  int32_t Debut = 0;  // grid row
  int32_t Niveau = 0;
  uint32_t Noeud = 0;  // whose children it joins
};

} // namespace

int32_t TQLTreeviewListe::XLigneNiveau(int32_t ANiveau) {
  TQuorlinListe& g = *Liste();
  const TypeInfoCumul info = TypeInfoCumul::CreateLevel(false, ANiveau, ANiveau + 1, TypeDessinCumul::dcLigneCustom);
  return g.IndentationNiveau(info, true) + (g.TailleFleche(false) - 1) / 2;
}

void TQLTreeviewListe::DessinerLigneVerticale(TCanvas& ACanvas, int32_t ANiveau, int32_t A, int32_t B, int32_t T,
                                              int32_t V) {
  if (B < A) return;
  TQuorlinListe& g = *Liste();
  const int32_t fixes = FixedRows();
  const bool derniere = V >= RowCount() - 1;
  auto haut = [&](int32_t ALigne) { return g.CellRect(0, ALigne).Top; };
  auto milieu = [&](int32_t ALigne) {
    const TRect c = g.CellRect(0, ALigne);
    return c.Top + c.Height() / 2;
  };
  const int32_t a = std::clamp(A, T, V + 1), b = std::clamp(B, T, V + 1);
  int32_t y0 = a == fixes ? milieu(a) : haut(a);
  int32_t y1;
  if (b <= V || derniere) y1 = b < RowCount() ? milieu(b) : g.DrawInfo().ListHeight;
  else y1 = g.DrawInfo().ListHeight;
  if (a > fixes && (y1 - y0) % 2 != 0) --y0;
  const int32_t x = XLigneNiveau(ANiveau);
  const TColor couleur = ACanvas.Pen()->Color();
  for (int32_t y = y0; y <= y1; y += 2) ACanvas.SetPixel(x, y, couleur);
}

void TQLTreeviewListe::DoPaint(int32_t AEtape) {
  TQuorlinListe& g = *Liste();
  if (AEtape != 2 || !FShowLines || !FArbre || FArbre->GetRowCount() == 0 || FArbre->GetFirstChild(0) == 0 ||
      g.EstEnExport())
    return;
  TCanvas& c = *g.GetCanvasDessin();
  const TColor stylo = c.Pen()->Color();
  c.Pen()->SetColor(TColor(0x808080));
  const int32_t fixes = FixedRows();
  const int32_t T = std::max(g.TopRow(), fixes);
  const int32_t V = std::max(T, g.DrawInfo().GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vPartielle));
  const int32_t B = g.TailleFleche(false) - 1;

  std::vector<TLevelLine> ouvertes;
  int32_t niveauPrecedent = 0;
  bool premier = true;
  TypeTreeNode noeud;
  for (int32_t r = T; r < RowCount(); ++r) {
    if (g.GetRowHeight(r) == 0) continue;
    const uint32_t n = NoeudLigneGrille(r);
    if (n == 0 || !FArbre->ReadNode(n, noeud)) continue;
    const int32_t l = noeud.Level;
    if (premier) {
      premier = false;
      for (int32_t niveau = 2; niveau <= l; ++niveau) ouvertes.push_back({fixes, niveau, 0});
      // From the deepest up: the parent, the grandparent...
      uint32_t p = noeud.NumeroPere;
      TypeTreeNode ancetre;
      for (auto it = ouvertes.rbegin(); it != ouvertes.rend(); ++it) {
        it->Noeud = p;
        p = FArbre->ReadNode(p, ancetre) ? ancetre.NumeroPere : 0;
      }
    } else if (l < niveauPrecedent) {
      int32_t e = r;
      while (!ouvertes.empty() && ouvertes.back().Niveau > l) {
        DessinerLigneVerticale(c, ouvertes.back().Niveau, ouvertes.back().Debut, e - 1, T, V);
        e = ouvertes.back().Debut;
        ouvertes.pop_back();
      }
    } else if (l > niveauPrecedent) {
      ouvertes.push_back({r, l, noeud.NumeroPere});
    }
    niveauPrecedent = l;
    if (r <= V + 1) {
      const TRect cellule = g.CellRect(0, r);
      const int32_t y = cellule.Top + cellule.Height() / 2;
      const int32_t x0 = XLigneNiveau(l);
      for (int32_t x = x0 + 2; x < x0 + B; x += 2) c.SetPixel(x, y, c.Pen()->Color());
    }
    if (r > V + 1 && ouvertes.empty()) break;
  }
  for (auto it = ouvertes.rbegin(); it != ouvertes.rend(); ++it) {
    const uint32_t dernier = FArbre->GetLastChild(it->Noeud);
    const int32_t ligne = dernier ? LigneGrilleNoeud(dernier) : -1;
    DessinerLigneVerticale(c, it->Niveau, it->Debut, ligne, T, V);
  }
  const uint32_t dernierRacine = FArbre->GetLastChild(0);
  int32_t fin;
  if (dernierRacine && FArbre->GetChildCount(dernierRacine) > 0) fin = LigneGrilleNoeud(dernierRacine);
  else fin = V < RowCount() - 1 ? V + 1 : V;
  DessinerLigneVerticale(c, 1, T, fin, T, V);

  // The buttons over the lines.
  for (int32_t r = T; r <= std::min(V + 1, RowCount() - 1); ++r) {
    if (g.GetRowHeight(r) == 0) continue;
    const uint32_t n = NoeudLigneGrille(r);
    TypeInfoCumul cumul;
    if (n == 0 || !FArbre->ReadNode(n, noeud) || noeud.NumerosFils.EstVide() || !GetInfoCumulNoeud(n, cumul)) continue;
    const TRect cellule = g.CellRect(0, r);
    TListOrvikDrawState etat;
    if (g.LigneSelectionnee(uint32_t(r - fixes + 1))) etat.Inclure(TOrvikDrawState::gdSelected);
    g.DessinerBoutonArbre(n, Rect(0, cellule.Top, g.ClientWidth(), cellule.Bottom), cumul, etat);
  }
  c.Pen()->SetColor(stylo);
}

} // namespace Quorlin
