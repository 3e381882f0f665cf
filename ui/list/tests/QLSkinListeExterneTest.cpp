// The outer list: what a new list is, its properties written through to
// the grid, the buttons and levels of its vertical bar, where its pieces
// go for a set of sizes and contents, its update lock, and what the panel
// paints itself.
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/list/tests/ListeExterneEssai.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace QuorlinTest::QLSkinListeExterneTest {

using namespace Quorlin;
using B = TypeBoutonInterne;

class QLSkinListeExterne : public ListeExterneEssai::TEssaiListe {};

TEST_F(QLSkinListeExterne, NouvelleListe) {
  struct TCas {
    int32_t Dpi, HauteurLigne, Barre;
  };
  for (const TCas c : {TCas{96, 22, 19}, TCas{144, 33, 28}}) {
    SCOPED_TRACE(c.Dpi);
    FixerDPI(c.Dpi);
    TQLSkinListe* l = Nouveau<TQLSkinListe>(nullptr);
    EXPECT_EQ(l->ColCount(), 5);
    EXPECT_EQ(l->RowCount(), 5);
    EXPECT_EQ(l->FixedCols(), 1);
    EXPECT_EQ(l->FixedRows(), 1);
    EXPECT_EQ(l->DefaultColWidth(), 64);
    EXPECT_EQ(l->DefaultMinColWidth(), 5);
    EXPECT_EQ(l->DefaultRowHeight(), c.HauteurLigne);
    EXPECT_EQ(l->ListLineWidth(), 1);
    EXPECT_EQ(l->OrvikOptions(), TOrvikOptions{TOrvikOption::AvecMultiSelec});
    EXPECT_EQ(l->ScrollBars(), ssBoth);
    EXPECT_TRUE(l->Editable());
    EXPECT_EQ(l->HintCursor(), 2);
    EXPECT_EQ(l->DragCursor(), crDrag);
    EXPECT_EQ(l->NombreNiveaux(), 0);
    EXPECT_EQ(l->NiveauCourant(), 0);
    EXPECT_EQ(l->LargeurBarreVerticale, c.Barre);
    EXPECT_EQ(l->HauteurBarreHorizontale, c.Barre);
    for (B g : {B::bRecherche, B::bCle, B::bCrayon, B::bPlus, B::bPoubelle, B::bDeploiement, B::bStat,
                B::bCumulEnListe, B::bImport, B::bFlecheHaut})
      EXPECT_FALSE(l->GetAvecBouton(g)) << ChaineVersUtf8(NomValeur(g));
    EXPECT_TRUE(l->GetAvecBouton(B::bExport));
    EXPECT_FALSE(l->AvecBoutonSansCumul());
    EXPECT_TRUE(l->GetBarreVerticaleVisible());
    EXPECT_TRUE(l->GetBarreHorizontaleVisible());
    // The grid's size at its creation: five columns of 64, and rows whose
    // height the list sets only after it.
    EXPECT_EQ(l->Width(), 320);
    EXPECT_EQ(l->Height(), 0);
    EXPECT_EQ(l->NombreDispositions(), 0u);
    l->Free();
  }
}

// Where the pieces of a new list go once it has a window.
TEST_F(QLSkinListeExterne, ArbreDesControles) {
  EXPECT_EQ(ChaineVersUtf8(ArbreControles(FListe)),
            "TQLSkinListe (0, 0, 400, 300)\n"
            "  TQuorlinListe Liste (1, 1, 325, 280)\n"
            "  TQLAscenseurVListe AscenseurV (326, 0, 19, 282)\n"
            "    TQLScrollBar ScrollV (1, 19, 17, 262)\n"
            "    TQLSkinListeBoutonImage _bExport (1, 1, 17, 17)\n"
            "  TQLAscenseurHListe AscenseurH (0, 281, 326, 19)\n"
            "    TQLScrollBar ScrollH (103, 1, 222, 17)\n"
            "    TQLLabel Extraction (18, 1, 17, 17)\n"
            "    TQLLabel Selection (1, 1, 17, 17)\n"
            "    TQLFlatBoutonImage ZoomPlus (86, 1, 17, 17)\n"
            "    TQLFlatBoutonImage ZoomMoins (67, 1, 17, 17)\n");
}

TEST_F(QLSkinListeExterne, ProprietesDeLaGrille) {
  // No selection at all: no multiple selection either.
  FListe->SetOrvikOptions({TOrvikOption::AvecMultiSelec, TOrvikOption::SansSelection});
  EXPECT_EQ(FListe->OrvikOptions(), TOrvikOptions{TOrvikOption::SansSelection});
  // A creation row needs a title row.
  FListe->SetFixedRows(0);
  FListe->SetOrvikOptions({TOrvikOption::AvecCreation});
  EXPECT_EQ(FListe->FixedRows(), 1);
  FListe->SetRowCount(0);
  EXPECT_EQ(FListe->RowCount(), 1);
  FListe->SetFixedCols(7);
  EXPECT_EQ(FListe->ColCount(), 7);
  FListe->SetNombreTris(5);
  EXPECT_EQ(FListe->NombreTris(), 2);
  FListe->SetNombreTris(-1);
  EXPECT_EQ(FListe->NombreTris(), 0);
  // The list's own cursor, drag cursor and states are the grid's.
  FListe->SetCursor(crDrag);
  EXPECT_EQ(FGrille->Cursor(), crDrag);
  FListe->SetEnabled(false);
  EXPECT_FALSE(FGrille->Enabled());
  EXPECT_FALSE(FListe->GetEnabled());
  EXPECT_TRUE(FListe->Enabled());
}

// The levels: slots 0.. hold the highest level first, the button without
// totals is refused without levels and goes with every change of their
// count; the current level stays within them.
TEST_F(QLSkinListeExterne, Niveaux) {
  FListe->SetAvecBoutonSansCumul(true);
  EXPECT_FALSE(FListe->AvecBoutonSansCumul());

  FListe->SetNombreNiveaux(3);
  TQLAscenseurVListe* v = FListe->AscenseurV();
  for (int32_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    ASSERT_NE(v->BoutonNiveau(k), nullptr);
    EXPECT_EQ(ChaineVersUtf8(v->BoutonNiveau(k)->Name()), "_" + std::to_string(3 - k) + "Cumul");
    EXPECT_EQ(v->BoutonNiveau(k)->Tag(), k);
    EXPECT_TRUE(v->BoutonNiveau(k)->Visible());
  }
  EXPECT_EQ(v->BoutonNiveau(3), nullptr);
  EXPECT_EQ(FListe->NiveauCourant(), 1);
  FListe->SetNiveauCourant(0);
  EXPECT_EQ(FListe->NiveauCourant(), 1);
  FListe->SetNiveauCourant(4);
  EXPECT_EQ(FListe->NiveauCourant(), 1);
  FListe->SetNiveauCourant(3);
  EXPECT_EQ(FListe->NiveauCourant(), 3);

  FListe->SetAvecBoutonSansCumul(true);
  ASSERT_TRUE(FListe->AvecBoutonSansCumul());
  EXPECT_EQ(ChaineVersUtf8(v->BoutonNiveau(9)->Name()), "_SansCumul");
  EXPECT_EQ(v->BoutonNiveau(9)->Glyphe().FCodeChar, u'0');
  FListe->SetNiveauCourant(0);
  EXPECT_EQ(FListe->NiveauCourant(), 0);

  FListe->SetNombreNiveaux(10);
  EXPECT_EQ(FListe->NombreNiveaux(), 3);
  EXPECT_TRUE(FListe->AvecBoutonSansCumul());
  // Another count takes the button without totals away.
  FListe->SetNombreNiveaux(2);
  EXPECT_FALSE(FListe->AvecBoutonSansCumul());
  EXPECT_EQ(FListe->NiveauCourant(), 1);
  // No level left: the current level is 0 (it used to stay at 1, above
  // the count, since 0 was refused without the button).
  FListe->SetNombreNiveaux(0);
  EXPECT_FALSE(FListe->AvecBoutonSansCumul());
  EXPECT_EQ(FListe->NiveauCourant(), 0);
  EXPECT_EQ(v->BoutonNiveau(0), nullptr);
}

// The command buttons: made hidden on request, shown by their property,
// stacked as squares one pixel apart in their fixed order above the
// scroll bar.
TEST_F(QLSkinListeExterne, BoutonsDeLaBarreVerticale) {
  TQLAscenseurVListe* v = FListe->AscenseurV();
  // Asked for, never shown: it exists and reads False.
  TQLSkinListeBoutonImage* cle = FListe->GetBoutonInterne(B::bCle);
  EXPECT_TRUE(v->BoutonExiste(B::bCle));
  EXPECT_FALSE(cle->Visible());
  EXPECT_FALSE(FListe->GetAvecBouton(B::bCle));
  EXPECT_EQ(FListe->GetBoutonInterne(B::bCle), cle);

  FListe->SetAvecBouton(B::bFlecheHaut, true);
  EXPECT_TRUE(FListe->GetBoutonInterne(B::bFlecheHaut)->Visible());
  EXPECT_TRUE(FListe->GetBoutonInterne(B::bFlecheBas)->Visible());
  EXPECT_EQ(FListe->GetBoutonInterne(B::bFlecheHaut)->Tag(), -1);
  EXPECT_EQ(FListe->GetBoutonInterne(B::bFlecheBas)->Tag(), 1);
  FListe->GetBoutonInterne(B::bFlecheBas)->SetVisible(false);
  EXPECT_TRUE(FListe->GetAvecBouton(B::bFlecheHaut));
  FListe->GetBoutonInterne(B::bFlecheBas)->SetVisible(true);

  FListe->SetAvecBouton(B::bRecherche, true);
  FListe->SetAvecBouton(B::bStat, true);
  FListe->SetNombreNiveaux(2);
  // The latching buttons are each alone in their group.
  EXPECT_EQ(FListe->GetBoutonInterne(B::bStat)->GroupIndex(), 7);
  EXPECT_TRUE(FListe->GetBoutonInterne(B::bStat)->AllowAllUp());

  std::vector<std::string> ordre;
  int32_t y = 1;
  std::vector<TControl*> empiles;
  for (int32_t i = 0; i < v->ControlCount(); ++i)
    if (v->Controls(i)->Visible() && v->Controls(i) != v->ScrollBar()) empiles.push_back(v->Controls(i));
  std::sort(empiles.begin(), empiles.end(), [](TControl* a, TControl* b) { return a->Top() < b->Top(); });
  for (TControl* c : empiles) {
    ordre.push_back(ChaineVersUtf8(c->Name()));
    EXPECT_EQ(c->BoundsRect(), Rect(1, y, 18, y + 17)) << ordre.back();
    y += 18;
  }
  EXPECT_EQ(ordre, (std::vector<std::string>{"_bRecherche", "_bStat", "_1Cumul", "_2Cumul", "_bExport", "_bFlecheHaut",
                                             "_bFlecheBas"}));
  EXPECT_EQ(v->CurseurDisposition(), y);
  EXPECT_EQ(v->ScrollBar()->BoundsRect(), Rect(1, y, 18, v->Height() - 1));
}

// ScrollBars is read from what the bars show: a horizontal bar whose
// counters show stays, its scroll bar hidden; a bar with nothing to show
// goes and the grid takes its room.
TEST_F(QLSkinListeExterne, BarresDeDefilement) {
  FListe->SetScrollBars(ssVertical);
  EXPECT_EQ(FListe->ScrollBars(), ssVertical);
  EXPECT_TRUE(FListe->GetBarreHorizontaleVisible());
  FListe->LibelleExtraction().SetVisible(false);
  EXPECT_TRUE(FListe->GetBarreHorizontaleVisible());
  FListe->LibelleSelection().SetVisible(false);
  EXPECT_FALSE(FListe->GetBarreHorizontaleVisible());
  EXPECT_EQ(FGrille->Height(), 300 - 2);

  FListe->SetScrollBars(ssNone);
  EXPECT_EQ(FListe->ScrollBars(), ssNone);
  // The export button keeps the vertical bar.
  EXPECT_TRUE(FListe->GetBarreVerticaleVisible());
  FListe->SetAvecBouton(B::bExport, false);
  EXPECT_FALSE(FListe->GetBarreVerticaleVisible());
  EXPECT_EQ(FGrille->BoundsRect(), Rect(1, 1, 399, 299));

  FListe->SetScrollBars(ssBoth);
  FListe->LibelleSelection().SetVisible(true);
  EXPECT_EQ(FListe->ScrollBars(), ssBoth);
  EXPECT_TRUE(FListe->GetBarreVerticaleVisible());
  EXPECT_TRUE(FListe->GetBarreHorizontaleVisible());
}

// The vertical bar stands right after the columns while they fit, at the
// right edge when they do not; without it the grid has the width.
TEST_F(QLSkinListeExterne, PlaceDeLaBarreVerticale) {
  struct TCas {
    const char* Nom;
    int32_t Colonnes;
    TRect Grille, BarreV, BarreH;
  };
  const TCas cas[] = {
      {"colonnes qui tiennent", 5, Rect(1, 1, 326, 281), Rect(326, 0, 345, 282), Rect(0, 281, 326, 300)},
      {"colonnes qui debordent", 8, Rect(1, 1, 381, 281), Rect(381, 0, 400, 282), Rect(0, 281, 381, 300)},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FListe->SetColCount(c.Colonnes);
    FListe->ArrangerControles();
    EXPECT_EQ(FGrille->BoundsRect(), c.Grille);
    EXPECT_EQ(FListe->AscenseurV()->BoundsRect(), c.BarreV);
    EXPECT_EQ(FListe->AscenseurH()->BoundsRect(), c.BarreH);
    EXPECT_EQ(FListe->AscenseurH()->ScrollBar()->Enabled(), c.Colonnes == 8);
  }
  // A fixed right column keeps the bar after the columns even when they
  // do not fit.
  FListe->AjouterColonneFixeDroite(nullptr).SetColWidth(40);
  FListe->ArrangerControles();
  EXPECT_EQ(FListe->AscenseurV()->Left(), FGrille->Left() + FGrille->Width());
}

// Scrolled to the right with room to spare, the grid keeps the hidden left
// columns that fit, so that scrolling back does not move anything.
TEST_F(QLSkinListeExterne, ColonnesCacheesAGauche) {
  FListe->SetColCount(8);
  FListe->ArrangerControles();
  std::vector<int32_t> largeurs;
  for (int32_t gauche : {6, 5, 4}) {
    FGrille->SetLeftCol(gauche);
    FListe->ArrangerControles();
    largeurs.push_back(FGrille->Width());
  }
  // Columns 4 and 5 beside the last two, lines included.
  EXPECT_EQ(largeurs, (std::vector<int32_t>{325, 325, 325}));
}

// Changes under the lock are laid out once, at its end, and painted once.
TEST_F(QLSkinListeExterne, VerrouDeMiseAJour) {
  int32_t peintures = 0;
  FListe->OnPaint = [&](TObjet*) { ++peintures; };
  FForme->Show();
  Application->ProcessMessages();
  peintures = 0;
  const uint32_t avant = FListe->NombreDispositions();

  ASSERT_TRUE(FListe->DebutMiseAJour());
  EXPECT_FALSE(FListe->DebutMiseAJour());
  EXPECT_TRUE(FGrille->MiseAJourBloquee());
  FListe->SetFixedCols(2);
  FListe->SetNombreLignesFixesBas(1);
  FListe->SetScrollBars(ssVertical);
  FListe->AfficherZoneLibre(true, u"Une ligne");
  FListe->SetColonneFixeTotal(1);
  FListe->ArrangerControles();
  EXPECT_EQ(FListe->NombreDispositions(), avant);
  EXPECT_EQ(FListe->MisesAJourDifferees(), TQLCustomSkinListe::ddArranger | TQLCustomSkinListe::ddBarres);
  FListe->FinMiseAJour();
  EXPECT_FALSE(FGrille->MiseAJourBloquee());
  EXPECT_EQ(FListe->NombreDispositions(), avant + 1);
  EXPECT_EQ(FListe->MisesAJourDifferees(), 0);
  EXPECT_GT(FListe->HauteurZoneLibre, 0);
  Application->ProcessMessages();
  EXPECT_EQ(peintures, 1);

  // The grid's own brackets inside the list's keep the list's lock.
  ASSERT_TRUE(FListe->DebutMiseAJour());
  FListe->Externe().DebutMiseAJour();
  FListe->Externe().FinMiseAJour();
  EXPECT_TRUE(FListe->VerrouMiseAJour());
  FListe->FinMiseAJour();
  EXPECT_FALSE(FListe->VerrouMiseAJour());
}

// With fixed bottom rows the grid ends under its last row, the horizontal
// bar right under it, and the gap between the bars takes the vertical
// bar's colour.
TEST_F(QLSkinListeExterne, LignesFixesDuBas) {
  FListe->SetNombreLignesFixesBas(1);
  // A 30-pixel title row, four rows of 22 and the bottom row of 22, lines
  // of 1.
  EXPECT_EQ(FGrille->BoundsRect(), Rect(1, 1, 326, 146));
  EXPECT_EQ(FListe->AscenseurH()->Top(), 146);
  EXPECT_EQ(FListe->AscenseurV()->Height(), 125);

  FForme->Show();
  Application->ProcessMessages();
  auto image = Capturer(FListe);
  const TRect v = FListe->AscenseurV()->BoundsRect();
  EXPECT_EQ(image->Pixel(v.Left + 9, 135), FListe->AscenseurV()->Color());
  // The frame, in the grid's line colour.
  EXPECT_EQ(image->Pixel(0, 60), FGrille->CouleurLignes());
  EXPECT_EQ(image->Pixel(200, 0), FGrille->CouleurLignes());
}

// What the grid tells the list reaches the screen after the list's own
// follow-up: the bars already moved, the layout already done.
TEST_F(QLSkinListeExterne, EvenementsDeLaGrille) {
  FListe->SetRowCount(40);
  std::vector<std::string> vus;
  FListe->OnPreTopLeftChanged = [&](TObjet* S, TListCoord A, TListCoord N) {
    EXPECT_EQ(S, FListe);
    vus.push_back("avant " + std::to_string(A.Y) + ">" + std::to_string(N.Y));
  };
  FListe->OnTopLeftChanged = [&](TObjet*) {
    vus.push_back("apres " + std::to_string(FListe->AscenseurV()->ScrollBar()->Position()));
  };
  FGrille->SetTopRow(3);
  EXPECT_EQ(vus, (std::vector<std::string>{"avant 1>3", "apres 46"}));

  int32_t maxi = 0;
  FListe->OnRowCountChanged = [&](TObjet*) { maxi = FListe->AscenseurV()->ScrollBar()->Max(); };
  FListe->CalculerLargeursNaturelles();
  FListe->SetRowCount(60);
  EXPECT_EQ(maxi, 59 * 23 - 1);
  EXPECT_TRUE(FListe->LargeursInitiales().empty());

  FListe->SetNombreLignesFixesBas(1);
  int32_t bas = 0;
  FListe->OnRowHeightsChanged = [&](TObjet*) { bas = FListe->GetHauteurLigneFixeBas(0); };
  FListe->SetDefaultRowHeight(25);
  EXPECT_EQ(bas, 25);

  uint32_t dispositions = 0;
  std::pair<int32_t, int32_t> deplacement;
  const uint32_t avant = FListe->NombreDispositions();
  FListe->OnColumnMoved = [&](TObjet*, int32_t De, int32_t Vers) {
    dispositions = FListe->NombreDispositions();
    deplacement = {De, Vers};
  };
  FGrille->ColonneDeplacee(1, 3);
  EXPECT_EQ(deplacement, std::make_pair(1, 3));
  EXPECT_EQ(dispositions, avant + 1);

  // OnCalcColWidth comes from the grid; the others from the list.
  TObjet* emetteur = nullptr;
  FListe->OnCalcColWidth = [&](TObjet* S, int32_t, int32_t&, bool&) { emetteur = S; };
  FGrille->CalculerLargeurColonne(1, false);
  EXPECT_EQ(emetteur, FGrille);

  // Painted cells go through OnDrawCell, and the data rows' walk through
  // the save and restore events.
  int32_t cellules = 0, sauvegardes = 0, restaurations = 0;
  FListe->OnDrawCell = [&](TObjet* S, int32_t, int32_t, TRect&, TListOrvikDrawState) {
    EXPECT_EQ(S, FListe);
    ++cellules;
  };
  FListe->SurSauverPointeurs = [&](TObjet*) { ++sauvegardes; };
  FListe->SurRestaurerPointeurs = [&](TObjet*) { ++restaurations; };
  FForme->Show();
  Application->ProcessMessages();
  EXPECT_GT(cellules, 5);
  EXPECT_GE(sauvegardes, 1);
  EXPECT_EQ(sauvegardes, restaurations);
}

// The requests' answers without a handler, and what a handler changes.
TEST_F(QLSkinListeExterne, Requetes) {
  const TListCoord c{1, 1};
  IListeExterne& e = FListe->Externe();
  EXPECT_TRUE(e.SurRequeteSelection(c));
  EXPECT_FALSE(e.SurCreation());
  EXPECT_TRUE(FListe->RequeteModification(c));
  EXPECT_TRUE(FListe->RequeteDeplacement(c));
  EXPECT_TRUE(FListe->RequeteSuppression(c));
  EXPECT_TRUE(FListe->RequeteCreation(c));
  EXPECT_EQ(e.SelectKind(c), TypeCellSelectKind::ctkRow);
  FListe->SetOptions(FListe->Options() + TListOptions{TListOption::goCellSelect});
  EXPECT_EQ(e.SelectKind(c), TypeCellSelectKind::ctkCell);
  EXPECT_EQ(FListe->LigneParseur(u"ab"), -1);
  TypeIndexation genre = TypeIndexation::idxAjouter;
  String texte = u"reste";
  FListe->IndexationLigne(1, 1, genre, texte);
  EXPECT_TRUE(texte.empty());

  FListe->SurRequeteSelection = [](TObjet*, TListCoord C) { return C.Y != 2; };
  FListe->SurRequeteCreation = [](TObjet*, TListCoord) { return true; };
  FListe->SurCreation = [](TObjet*) { return true; };
  FListe->SurParseur = [](TObjet*, const String&) { return 4; };
  FListe->OnSelectKind = [](TQLCustomSkinListe*, int32_t ACol, int32_t, TypeCellSelectKind& AGenre) {
    if (ACol == 0) AGenre = TypeCellSelectKind::ctkNoSelection;
  };
  EXPECT_FALSE(e.SurRequeteSelection({1, 2}));
  EXPECT_TRUE(e.SurCreation());
  EXPECT_EQ(FListe->LigneParseur(u"ab"), 4 + 1 - 1);
  EXPECT_EQ(e.SelectKind({0, 1}), TypeCellSelectKind::ctkNoSelection);
  // While the search shows, nothing is created.
  FListe->DefinirRecherche(true, {});
  EXPECT_FALSE(FListe->RequeteCreation(c));

  // Columns move only with goColMoving, never over the check column.
  EXPECT_FALSE(FListe->AutoriserDeplacementColonne(2, 3));
  FListe->SetOptions(FListe->Options() + TListOptions{TListOption::goColMoving});
  EXPECT_TRUE(FListe->AutoriserDeplacementColonne(2, 3));
  FGrille->AvecColonneCoche = true;
  int32_t demandes = 0;
  FListe->SurAutoriserDeplacementColonne = [&](TObjet*, int32_t, int32_t) {
    ++demandes;
    return false;
  };
  EXPECT_FALSE(FListe->AutoriserDeplacementColonne(2, 0));
  EXPECT_EQ(demandes, 0);
  EXPECT_FALSE(FListe->AutoriserDeplacementColonne(2, 3));
  EXPECT_EQ(demandes, 1);
}

} // namespace QuorlinTest::QLSkinListeExterneTest
