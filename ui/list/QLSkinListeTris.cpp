// Sorting on up to two levels.  The list never reorders rows itself: it
// records the new sort, tells the table behind the grid the directions and
// asks the screen (SurTrierColonnes) to reorder; then it puts back, record
// by record, what the reordering moved: the selection, the rows its search
// hides, the rows' own heights.  With two levels a title click opens the
// sort menu, whose entries give the clicked column to one level.
#include "ui/list/QLSkinListeExterne.h"

#include "database/tables/IndexComparaison.h"
#include "platform/ihm/Actions.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/list/QLSkinListe.h"

#include <algorithm>
#include <map>

namespace Quorlin {

// ConstruireMenuTri puts the level number in place of %d. The third text, without a direction,
// serves grids that have no interfaceur.
QL_RESSOURCE(QLSkinListeTris, QLSkinListeTris_RS_TriCroissant, u"Tri %d croissant")
QL_RESSOURCE(QLSkinListeTris, QLSkinListeTris_RS_TriDecroissant, u"Tri %d décroissant")
QL_RESSOURCE(QLSkinListeTris, QLSkinListeTris_RS_Tri, u"Tri %d")

// ---------------------------------------------------------------------------
// A sort level

void TCurseurTri::Init(int32_t AIdxTri, TQLCustomSkinListe* AListe) {
  FNumeroTri = AIdxTri;
  FQLSkinListe = AListe;
}

// Two levels may not hold the same column. The fixed right columns are tried first and accepted by
// their number alone, without the visibility test the others must pass.
bool TCurseurTri::PeutPorter(int32_t AColonne, int32_t AAutre) const {
  if (AColonne == AAutre) return false;
  TQLCustomSkinListe& l = *FQLSkinListe;
  for (int32_t i = 0; i < l.NombreColonnesFixesDroite(); ++i) {
    const TAbstractInfoColonne* c = l.ColonneFixeDroite(i).InfoColonne;
    if (c && c->Numero == AColonne) return true;
  }
  return l.Liste()->EstColonneVisible(AColonne);
}

// Takes the asked column if it can carry the sort, otherwise the nearest replacement in display
// order, first towards the left and then towards the right. With columns shown as 4, 2, 7, 5 and 7
// refused, it tries 2, 4 and then 5. If none will do, the level keeps its column.
void TCurseurTri::SetNumeroColonne(int32_t AValeur) {
  if (!FQLSkinListe) return;
  TQLCustomSkinListe& l = *FQLSkinListe;
  TQuorlinListe& g = *l.Liste();
  int32_t autre = 0;
  if (l.NombreTris() == 2)
    if (const TCurseurTri* c = l.CurseurTri(FNumeroTri == 1 ? 2 : 1)) autre = c->FNumeroColonne;
  if (AValeur <= 0 || AValeur > g.NombreColonnes()) return;

  int32_t prise = 0;
  if (PeutPorter(AValeur, autre)) {
    prise = AValeur;
  } else {
    auto accepte = [&](int32_t AColonne) {
      if (AColonne <= 0 || !PeutPorter(AColonne, autre)) return false;
      bool oui = true;
      // Only replacements are put to the screen for permission; a column that was asked for and
      // can carry the sort is taken without this call.
      if (l.SurAutoriserTri) l.SurAutoriserTri(&l, 0, 0, g.GetNomColonne(AColonne), oui);
      return oui;
    };
    const int32_t p = g.GetPositionOrdonnee(AValeur);
    for (int32_t i = p; i >= 1 && !prise; --i)
      if (accepte(g.GetNumeroColonneOrdonnee(i))) prise = g.GetNumeroColonneOrdonnee(i);
    for (int32_t i = p + 1; i <= g.NombreColonnes() && !prise; ++i)
      if (accepte(g.GetNumeroColonneOrdonnee(i))) prise = g.GetNumeroColonneOrdonnee(i);
  }
  // A new column starts in ascending order. Setting the column a level already holds does nothing,
  // so no needless reordering is asked of the screen.
  if (prise && prise != FNumeroColonne) l.TrierColonne(*this, prise, 1);
}

String TCurseurTri::NomColonne() const { return FQLSkinListe ? FQLSkinListe->GetNomColonne(FNumeroColonne) : String(); }

void TCurseurTri::SetNomColonne(const String& ANom) {
  if (FQLSkinListe) SetNumeroColonne(FQLSkinListe->Liste()->GetNumeroColonneNommee(ANom));
}

// ---------------------------------------------------------------------------
// The list's sort members

String TQLCustomSkinListe::GetNomColonne(int32_t ANumero) const {
  return ANumero > 0 ? FListe->GetNomColonne(ANumero) : String();
}

// Only looks up, and may return null for a level not yet created; GetCurseurTri creates it on
// demand.
TCurseurTri* TQLCustomSkinListe::CurseurTri(int32_t ANiveau) const {
  return ANiveau == 1 || ANiveau == 2 ? FCurseursTri[ANiveau - 1].get() : nullptr;
}

TCurseurTri* TQLCustomSkinListe::GetCurseurTri(int32_t ANiveau) {
  if (ANiveau != 1 && ANiveau != 2) return nullptr;
  std::unique_ptr<TCurseurTri>& c = FCurseursTri[ANiveau - 1];
  if (!c) {
    c = std::make_unique<TCurseurTri>();
    c->Init(ANiveau, this);
  }
  return c.get();
}

void TQLCustomSkinListe::SetNombreTris(int32_t A) {
  // Counts outside 0 to 2 are brought back into range: 7 becomes 2, -1 becomes 0. Lowering the
  // count does not destroy the levels, so a level keeps its column if the count is raised again.
  A = std::clamp(A, 0, 2);
  if (A != FNombreTris) {
    FNombreTris = A;
    for (int32_t i = 1; i <= A; ++i) GetCurseurTri(i);
  }
  ConstruireMenuTri();
}

void TQLCustomSkinListe::SetColonneTri(int32_t ANiveau) {
  if (ANiveau != 1 && ANiveau != 2) return;
  GetCurseurTri(ANiveau);
  ConstruireMenuTri();
}

String TQLCustomSkinListe::GetNomColonneTri(int32_t ANiveau) const {
  const TCurseurTri* c = CurseurTri(ANiveau);
  return c ? c->NomColonne() : String();
}

void TQLCustomSkinListe::SetNomColonneTri(int32_t ANiveau, const String& ANom) {
  if (TCurseurTri* c = GetCurseurTri(ANiveau)) c->SetNomColonne(ANom);
}

// Gives each level in use its own column again. This changes nothing while that column can still
// carry the sort, but moves the level to a neighbour once it cannot, for example after the column
// was hidden.
void TQLCustomSkinListe::ActualiserCurseursTri() {
  for (int32_t i = 1; i <= FNombreTris; ++i)
    if (TCurseurTri* c = CurseurTri(i)) c->SetNumeroColonne(c->FNumeroColonne);
}

// ---------------------------------------------------------------------------
// Applying a sort

void TQLCustomSkinListe::TrierColonne(TCurseurTri& ACurseur, int32_t ANumero, int32_t ASens) {
  // The choice is recorded even when sorting is off; only the reordering is skipped then.
  ACurseur.FNumeroColonne = ANumero;
  // Any negative value means descending; 0 counts as ascending.
  ACurseur.FSensTri = ASens < 0 ? -1 : 1;
  if (FNombreTris == 0) return;
  TQuorlinListe& g = *FListe;
  // What was collected of the columns in the old order.
  g.InfosCellsColonne.clear();
  for (int32_t i = 0; i < g.ColonnesOrdreCreation.Count(); ++i)
    if (TAbstractInfoColonne* c = g.ColonnesOrdreCreation[i]; c && c->FStatInfosCell) c->FStatInfosCell->clear();

  const TRef<IInterfaceurListe> interfaceur = g.InterfaceurListe();
  TIndexComparaison_* index = interfaceur ? interfaceur->GetIndexTri() : nullptr;
  const int32_t fixes = g.FixedRows();
  // What the reordering moves, by record.
  std::vector<uint32_t> selectionParArticles;
  TypeEnsemble<uint32_t> selectionAvant;
  std::vector<uint32_t> masques;
  std::map<uint32_t, int32_t> hauteurs;
  bool avecHauteurs = false;
  if (interfaceur) {
    if (index) {
      // Row numbers lose their meaning once the table is reordered, so the selection is kept as
      // record numbers, which do not. This has to happen before SurTrierColonnes is called.
      g.MemoriserSelection();
      for (const auto& [ligne, numero] : g.NumerosParLigne) selectionParArticles.push_back(numero);
      if (!g.Options().Contient(TListOption::goCellSelect)) g.NumerosParLigne.clear();
      selectionAvant = g.LignesSelectionnees;
    }
    // Only this level's direction is replaced; the other level's is read from the table and handed
    // back unchanged.
    TypeSensDeTri sens = interfaceur->GetSensDeTri();
    (ACurseur.FNumeroTri == 1 ? sens.Niveau1 : sens.Niveau2) = ACurseur.FSensTri;
    interfaceur->SetSensDeTri(sens);
    if (index) {
      // Ranks start at 1 at the first row under the fixed ones: with 2 fixed rows, grid row 5 has
      // rank 5 - 2 + 1 = 4. A record number of 0 is skipped.
      if (RechercheEnCours())
        for (int32_t r : FLignesMasquees)
          if (r >= fixes)
            if (const uint32_t n = index->NumeroDeRang(r - fixes + 1)) masques.push_back(n);
      // Heights are saved only if rows have some of their own and the index matches the grid row
      // for row; otherwise a height would be tied to the wrong record.
      if (!g.RowHeights().empty() && index->Count() == g.RowCount() - fixes) {
        avecHauteurs = true;
        for (int32_t r = fixes; r < g.RowCount(); ++r)
          if (const uint32_t n = index->NumeroDeRang(r - fixes + 1)) hauteurs[n] = g.GetRowHeightBrute(r);
      }
    }
  }

  if (SurTrierColonnes) {
    TypeTrisChanges niveaux;
    // A swap made from the sort menu changes both levels, so the screen is told of both; otherwise
    // it hears only of the level that was set.
    const bool inversion = FNombreTris == 2 && ((FCurseursTri[0] && FCurseursTri[0]->InversionPopup) ||
                                                (FCurseursTri[1] && FCurseursTri[1]->InversionPopup));
    if (inversion) {
      niveaux.Ajouter(1);
      niveaux.Ajouter(2);
    } else {
      niveaux.Ajouter(ACurseur.FNumeroTri);
    }
    SurTrierColonnes(this, niveaux);
  }

  if (interfaceur && index) {
    // The handler may have chosen the selection itself.
    if (std::ranges::equal(g.LignesSelectionnees, selectionAvant)) g.RestaurerSelection(selectionParArticles);
    if (RechercheEnCours()) {
      // Turns records back into rows, the reverse of the step above: rank 4 under 2 fixed rows is
      // row 5. Records that no longer have a rank are dropped.
      TypeEnsemble<int32_t> lignes;
      for (uint32_t n : masques)
        if (const int32_t rang = index->RangDeNumero(n); rang > 0) lignes.Ajouter(rang + fixes - 1);
      DefinirRecherche(true, lignes);
    }
    // The count is checked again because the handler may have changed the number of rows. The
    // update bracket groups the many height changes.
    if (avecHauteurs && index->Count() == g.RowCount() - fixes) {
      DebutMiseAJour();
      for (int32_t r = fixes; r < g.RowCount(); ++r) {
        const auto it = hauteurs.find(index->NumeroDeRang(r - fixes + 1));
        if (it != hauteurs.end()) g.SetRowHeights(r, it->second);
      }
      FinMiseAJour();
    } else if (!avecHauteurs) {
      ArrangerControles();
    }
  } else {
    // Without an index no record could be followed through the sort, so the search is run afresh
    // on the new order.
    RelancerRecherche();
  }
  if (g.Options().Contient(TListOption::goCellSelect))
    g.MontrerCellulesSelectionnees();
  else
    g.MontrerSelection();
  Invalidate();
}

// ---------------------------------------------------------------------------
// The sort menu

namespace {

// The entries' arrows: level 1 black, level 2 white, outlined in black.
void DessinerImageFlecheTri(TBitmap& ABitmap, int32_t ACote, bool ADescendant, int32_t ANiveau) {
  ABitmap.SetSize(ACote, ACote);
  TCanvas& c = *ABitmap.Canvas();
  c.Brush()->SetColor(clMenu);
  c.FillRect(Rect(0, 0, ACote, ACote));
  // The arrow takes two thirds of the side, rounded down: 10 for an image of 15, placed at 2
  // across and 5 down.
  const int32_t fleche = ACote * 2 / 3;
  DessinerFleche(c, (ACote - fleche) / 2, fleche / 2, fleche, ADescendant ? FlecheBas : FlecheHaut, clBlack,
                 ANiveau == 1 ? clBlack : TColor(0xFFFFFF));
}

} // namespace

void TQLCustomSkinListe::ConstruireMenuTri() {
  // With one level or none there is no choice to offer, so no menu is built.
  if (FNombreTris <= 1) return;
  if (!FMenuTri) FMenuTri = Nouveau<TQLPopupMenu>(this);
  // The menu object is reused and its entries are rebuilt. Freeing an entry takes it out of its
  // parent, which is what ends the loop.
  TMenuItem* racine = FMenuTri->Items();
  while (racine->Count() > 0) racine->Items(0)->Free();
  auto* images = racine->SubMenuImages();
  if (!images) {
    images = Nouveau<TImageList>(FMenuTri);
    racine->SetSubMenuImages(images);
  }
  // Emptied together with the entries, so that the indexes given out below belong to the new
  // images.
  images->Clear();
  const int32_t cote = GetSystemMetricsForDpi(SM_CYMENUCHECK, CurrentPPI());
  auto ajouter = [&](const String& ACaption, int32_t ANiveau, bool ADescendant) {
    auto* e = Nouveau<TMenuItem>(racine);
    e->SetCaption(Format(ACaption, {ANiveau}));
    // The tag carries both level and direction: -2 is level 2 descending. TriMenuClick reads it
    // back by absolute value and sign, which works because levels start at 1.
    e->SetTag(ADescendant ? -ANiveau : ANiveau);
    TBitmap image;
    DessinerImageFlecheTri(image, cote, ADescendant, ANiveau);
    e->SetImageIndex(images->Add(image));
    e->OnClick = [this](TObjet* Sender) { TriMenuClick(Sender); };
  };
  // Without an interfaceur there is no table to give a direction to, so each level gets a single
  // entry, whose positive tag reads as ascending.
  const bool avecInterfaceur = bool(FListe->InterfaceurListe());
  for (int32_t niveau = 1; niveau <= 2; ++niveau) {
    if (avecInterfaceur) {
      ajouter(Res(QLSkinListeTris_RS_TriCroissant), niveau, false);
      ajouter(Res(QLSkinListeTris_RS_TriDecroissant), niveau, true);
    } else {
      ajouter(Res(QLSkinListeTris_RS_Tri), niveau, false);
    }
  }
}

void TQLCustomSkinListe::TriMenuClick(TObjet* Sender) {
  const auto* entree = dynamic_cast<TComponent*>(Sender);
  if (!entree) return;
  const int32_t niveau = std::abs(entree->Tag());
  const int32_t sens = entree->Tag() < 0 ? -1 : 1;
  // The column the menu was opened for; it has to be set before the menu is shown.
  const int32_t m = ColonneMenuTri;
  TCurseurTri* c1 = GetCurseurTri(1);
  TCurseurTri* c2 = GetCurseurTri(2);
  TCurseurTri& c = niveau == 1 ? *c1 : *c2;
  TCurseurTri& autre = niveau == 1 ? *c2 : *c1;
  // Giving a level the other level's column swaps them.
  bool echange = false;
  if (autre.FNumeroColonne == m) {
    // With level 1 on column 3 and level 2 on column 5, giving 5 to level 1 puts level 2 on 3. The
    // field is written directly: SetNumeroColonne would refuse column 3, which level 1 still
    // holds, and would start a sort of its own.
    autre.FNumeroColonne = c.FNumeroColonne;
    autre.InversionPopup = true;
    echange = true;
  }
  // Choosing the column and direction already in force sorts nothing.
  if (echange || c.FNumeroColonne != m || c.FSensTri != sens) TrierColonne(c, m, sens);
}

void TQLCustomSkinListe::OuvrirMenuTri(TPoint APoint) {
  // The menu exists only once ConstruireMenuTri has run with two levels; before that a call does
  // nothing.
  if (FMenuTri) FMenuTri->Popup(APoint.X, APoint.Y);
}

} // namespace Quorlin
