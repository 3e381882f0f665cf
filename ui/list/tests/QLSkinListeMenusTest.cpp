// The outer list's context menu and model, the buttons screens add to its
// bars, the check column switch, and files dragged over it from other
// programs: the mark over the target cell and the full paths dropped; rows
// dragged within the grid, out of it and between lists.
#include "ui/list/tests/GrilleEssai.h"
#include "ui/list/tests/InterfaceurEssai.h"
#include "ui/list/tests/ListeExterneEssai.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/DepotFichiers.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/DepotEssai.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/html/I_InfoDebug.h"
#include "ui/list/MenuContextuel.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/listvalues/QLDragControlQuorlin.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace QuorlinTest::QLSkinListeMenusTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;
namespace fs = std::filesystem;

class QLSkinListeMenus : public ListeExterneEssai::TEssaiListe {
protected:
  void SetUp() override {
    TEssaiListe::SetUp();
    FListe->SetFixedCols(0);
    for (const char16_t* nom : {u"Nom", u"Ville"}) FGrille->AjouterColonne(ColonneNumeros(nom));
    FInterfaceur = Nouveau<TInterfaceurEssai>(FTable.ParRang.Index());
    FGrille->LierInterfaceur(TRef<IInterfaceurListe>(FInterfaceur.Get()));
  }
  void TearDown() override {
    FGrille->DelierInterfaceur();
    TEssaiListe::TearDown();
  }
  // The centre of a cell, in the list's client coordinates.
  TPoint Centre(int32_t ACol, int32_t ARow) {
    const TRect r = FGrille->CellRect(ACol, ARow, true);
    return {FGrille->Left() + (r.Left + r.Right) / 2, FGrille->Top() + (r.Top + r.Bottom) / 2};
  }
  TTableEssai FTable{4};
  TRef<TInterfaceurEssai> FInterfaceur;
};

// The menu is made once, opened by the grid's right click, and its model
// fills it at each opening.
TEST_F(QLSkinListeMenus, MenuContextuelDeLaListe) {
  TQLPopupMenu* menu = FListe->GetMenuPopup();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(FListe->GetMenuPopup(), menu);
  EXPECT_EQ(menu->Owner(), FListe);
  EXPECT_EQ(FGrille->PopupMenu, menu);
  TMenuContextuel* modele = FListe->GetMenuContextuel();
  EXPECT_EQ(FListe->GetMenuContextuel(), modele);
  EXPECT_EQ(modele->PopupMenu(), menu);

  auto* source = Nouveau<TMenuItem>(FForme);
  source->SetCaption(u"Imprimer");
  modele->Ajouter(source, 1);
  menu->OnInitBeforePopup(menu);
  ASSERT_EQ(menu->Items()->Count(), 1);
  EXPECT_EQ(menu->Items()->Items(0)->Caption(), u"Imprimer");
}

// The developer tools read the sort levels, the fixed bottom rows and the
// context menu as it would open (its model run first).
TEST_F(QLSkinListeMenus, DescriptionPourLesOutils) {
  FListe->SetNombreTris(1);
  FListe->SetNomColonneTri(1, u"Ville");
  FListe->SetNombreLignesFixesBas(2);
  auto* source = Nouveau<TMenuItem>(FForme);
  source->SetCaption(u"Exporter la liste");
  FListe->GetMenuContextuel()->Ajouter(source, 1);
  std::unique_ptr<TypeDicoDebug> dico = FListe->GetInfosDebug({});
  String infos, menu;
  ASSERT_TRUE(dico->TryGetValue(TypeDebugGenerique::dgInfos, infos));
  EXPECT_NE(infos.find(u"<div>2 FixedBottomRows</div>"), String::npos);
  EXPECT_NE(infos.find(u"NombreTris: 1<br>- Tri1 : Ville"), String::npos);
  ASSERT_TRUE(dico->TryGetValue(TypeDebugGenerique::dgInfosMenu, menu));
  EXPECT_NE(menu.find(u"Exporter la liste"), String::npos);
}

// Extra buttons go where asked among those already added, else last; they
// take no tab stop; the bar lays them out with its own.
TEST_F(QLSkinListeMenus, BoutonsAjoutes) {
  TQLSkinListeBoutonImage* a = FListe->AjouterBouton(true, -1);
  TQLSkinListeBoutonImage* b = FListe->AjouterBouton(true, 0);
  TQLSkinListeBoutonImage* c = FListe->AjouterBouton(true, 9);
  TQLSkinListeBoutonImage* d = FListe->AjouterBouton(true, 2);
  TQLSkinListeBoutonImage* h = FListe->AjouterBouton(false, 0);
  EXPECT_EQ(FListe->AscenseurV()->BoutonsSupplementaires(), (std::vector<TQLSkinListeBoutonImage*>{b, a, d, c}));
  EXPECT_EQ(FListe->AscenseurH()->BoutonsSupplementaires(), std::vector<TQLSkinListeBoutonImage*>{h});
  for (TQLSkinListeBoutonImage* x : {a, b, c, d}) {
    EXPECT_EQ(x->Parent(), FListe->AscenseurV());
    EXPECT_EQ(x->Owner(), FListe);
    EXPECT_FALSE(x->TabStop());
  }
  EXPECT_EQ(h->Parent(), FListe->AscenseurH());
}

// The check column keeps a fixed column; turning it off leaves FixedCols.
TEST_F(QLSkinListeMenus, ColonneCoche) {
  ASSERT_EQ(FGrille->FixedCols(), 0);
  FListe->SetAvecColonneCoche(true);
  EXPECT_TRUE(FListe->GetAvecColonneCoche());
  EXPECT_EQ(FGrille->FixedCols(), 1);
  FListe->SetAvecColonneCoche(false);
  EXPECT_FALSE(FListe->GetAvecColonneCoche());
  EXPECT_EQ(FGrille->FixedCols(), 1);
}

class QLSkinListeFichiers : public QLSkinListeMenus {
protected:
  void SetUp() override {
    QLSkinListeMenus::SetUp();
    FDossier = fs::temp_directory_path() / ("quorlin-liste-depot-" + std::to_string(getpid()));
    fs::create_directories(FDossier / "sous-dossier");
    FFichier = FDossier / "sous-dossier" / "élèves.csv";
    std::ofstream(FFichier) << "a;b\n";
  }
  void TearDown() override {
    std::error_code e;
    fs::remove_all(FDossier, e);
    QLSkinListeMenus::TearDown();
  }
  static std::string Url(const fs::path& A) { return "file://" + A.string(); }
  // The mark left by a drag over APoint of the list.
  TRect Survoler(TPoint APoint) {
    EnvoyerGlissement(FListe, TEtapeDepot::Survol, {Url(FFichier)}, {APoint});
    return FListe->DernierRectFichier();
  }
  fs::path FDossier, FFichier;
};

// Over a data cell the cell is marked; over the creation row the whole
// visible row; over a title, or off the cells, nothing; OnFileCustomDrag
// sees the cell and may change the mark.  The drop reaches OnFileDrop with
// the full paths and takes the mark away.
TEST_F(QLSkinListeFichiers, MarqueEtDepot) {
  FListe->SetOrvikOptions({TOrvikOption::AvecCreation});
  FListe->SetFixedRows(2);  // a title row and the creation row
  FGrille->SetRowCount(6);
  FForme->Show();
  FListe->InscrireDepot();
  ASSERT_EQ(EnvoyerGlissement(FListe, TEtapeDepot::Entree, {Url(FFichier)}, {Centre(1, 3)}), DROPEFFECT_COPY);

  EXPECT_EQ(Survoler(Centre(1, 3)), FGrille->CellRect(1, 3, true));
  const TRect creation = Survoler(Centre(1, 1));
  const TRect cellule = FGrille->CellRect(1, 1, true);
  EXPECT_EQ(creation.Left, 0);
  EXPECT_EQ(creation.Top, cellule.Top);
  EXPECT_EQ(creation.Bottom, cellule.Bottom);
  EXPECT_GE(creation.Right, FGrille->CellRect(1, 1, true).Right);
  EXPECT_TRUE(Survoler(Centre(0, 0)).IsEmpty());
  EXPECT_TRUE(Survoler({FGrille->Left() + FGrille->Width() - 2, FGrille->Top() + FGrille->Height() - 2}).IsEmpty());

  std::vector<TListCoord> vues;
  FListe->OnFileCustomDrag = [&](TObjet* S, TPoint, int32_t ACol, int32_t ARow, TRect& R) {
    EXPECT_EQ(S, FListe);
    vues.push_back({ACol, ARow});
    R = Rect(1, 2, 3, 4);
  };
  EXPECT_EQ(Survoler(Centre(0, 4)), Rect(1, 2, 3, 4));
  EXPECT_EQ(vues, (std::vector<TListCoord>{{0, 4}}));

  std::vector<String> deposes;
  FListe->OnFileDrop = [&](TObjet*, const TShiftState&, const TPoint&, TQLCustomSkinPanel::TDragCursor&) {
    deposes = FListe->FichiersDeposes();
    return true;
  };
  EXPECT_EQ(EnvoyerGlissement(FListe, TEtapeDepot::Depot, {Url(FFichier)}, {Centre(0, 4)}), DROPEFFECT_COPY);
  EXPECT_EQ(deposes, std::vector<String>{Utf8VersChaine(FFichier.string())});
  EXPECT_TRUE(FListe->DernierRectFichier().IsEmpty());
  FListe->RevoquerDepot();
}

class QLSkinListeGlisser : public QLSkinListeMenus {
protected:
  void SetUp() override {
    QLSkinListeMenus::SetUp();
    FListe->SetOrvikOptions({TOrvikOption::AvecDragDrop, TOrvikOption::AvecMultiSelec});
    FGrille->SetRowCount(5);
    FForme->Show();
    Application->ProcessMessages();
    FListe->SurSuppression = [this](TObjet*) { ++FSuppressions; };
    FListe->OnDropInfos = [this](TObjet* S, TDragControlQuorlin*, TDropTargetInfo AMode, TListCoord AOrigine,
                                 TListCoord ADestination) {
      EXPECT_EQ(S, FListe);
      FDepots.push_back({AMode, AOrigine, ADestination});
    };
  }
  // A drag of the grid's rows from the cell (0, ARow), as the mouse move
  // makes it.
  std::unique_ptr<TDragControlQuorlin> Commencer(int32_t ARow, TDragAction AAction) {
    auto drag = std::make_unique<TDragControlQuorlin>(FGrille, AAction);
    FGrille->RectDepot = {-1, -1, 0, ARow};
    FGrille->ContexteGlisser = drag.get();
    EXPECT_TRUE(FGrille->DebutGlisser());
    return drag;
  }
  // The pointer over a cell of the grid, its target.
  bool Survoler(TDragControlQuorlin& ADrag, int32_t ACol, int32_t ARow, TDragState AEtat = dsDragMove) {
    const TRect r = FGrille->CellRect(ACol, ARow, true);
    ADrag.SetDragTarget(FGrille);
    bool accepte = false;
    FGrille->DragOver(&ADrag, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, AEtat, accepte);
    return accepte;
  }
  struct TDepot {
    TDropTargetInfo Mode;
    TListCoord Origine, Destination;
    bool operator==(const TDepot&) const = default;
  };
  int32_t FSuppressions = 0;
  std::vector<TDepot> FDepots;
};

// Rows dragged to be deleted go only when released outside the grid; the
// end always clears the drag's state.
TEST_F(QLSkinListeGlisser, SuppressionHorsDeLaGrille) {
  FGrille->SetLignesSelectionnees({1, 2});
  // The screen's handler names the deletion while the rows move over it.
  FListe->OnDragInfos = [](TObjet*, TDragControlQuorlin* D, TDragState, TListCoord, TListCoord) {
    D->SetLookDragAction(TDragAction::dlaSuppression);
    D->SetAcceptDrag(true);
  };
  for (bool dehors : {false, true}) {
    SCOPED_TRACE(dehors ? "relâché dehors" : "relâché dedans");
    auto drag = Commencer(2, TDragAction::dlaSuppression);
    EXPECT_TRUE(Survoler(*drag, 1, 3));
    const TPoint p = dehors ? TPoint{FGrille->ClientWidth() + 10, 5} : TPoint{5, FGrille->ClientHeight() / 2};
    FGrille->DoEndDrag(nullptr, p.X, p.Y);
    EXPECT_EQ(FSuppressions, dehors ? 1 : 0);
    EXPECT_EQ(FGrille->RectDepot, Rect(-1, -1, -1, -1));
    EXPECT_EQ(FGrille->ContexteGlisser, nullptr);
  }
  EXPECT_TRUE(FDepots.empty());
  // No origin cell: no drag.
  FGrille->RectDepot = {-1, -1, -1, -1};
  EXPECT_FALSE(FGrille->DebutGlisser());
}

// Over the grid the outer list's OnDragInfos decides with the origin and
// target cells; the target is kept within the scrolled cells; the same cell
// again asks nothing unless every move is followed; a drop inside reorders
// through OnDropInfos.
TEST_F(QLSkinListeGlisser, SurvolEtDepotDansLaGrille) {
  std::vector<std::pair<TListCoord, TListCoord>> vus;
  FListe->OnDragInfos = [&](TObjet* S, TDragControlQuorlin* D, TDragState, TListCoord AOrigine, TListCoord ACible) {
    EXPECT_EQ(S, FListe);
    vus.push_back({AOrigine, ACible});
    D->SetLookDragAction(TDragAction::dlaChangerPosition);
    D->SetAcceptDrag(ACible.Y != 4);
  };
  auto drag = Commencer(1, TDragAction::dlaChangerPosition);
  EXPECT_TRUE(Survoler(*drag, 1, 3));
  EXPECT_TRUE(Survoler(*drag, 1, 3));
  EXPECT_EQ(vus.size(), 1u);
  FGrille->GlisserToujoursSuivi = true;
  EXPECT_TRUE(Survoler(*drag, 1, 3));
  EXPECT_EQ(vus.size(), 2u);
  EXPECT_FALSE(Survoler(*drag, 0, 4));
  // Above the rows: the first scrolled row.
  EXPECT_TRUE(Survoler(*drag, 1, 0));
  EXPECT_EQ(vus.back(), (std::pair<TListCoord, TListCoord>{{0, 1}, {1, 1}}));
  EXPECT_EQ(vus.front(), (std::pair<TListCoord, TListCoord>{{0, 1}, {1, 3}}));

  EXPECT_TRUE(Survoler(*drag, 0, 2));
  FGrille->DoEndDrag(FGrille, 5, 5);
  EXPECT_EQ(FDepots, (std::vector<TDepot>{{TDropTargetInfo::dtiExchangePos, {0, 1}, {0, 2}}}));
  EXPECT_EQ(FSuppressions, 0);
}

// A list without drag and drop refuses rows of another list and asks its
// handler nothing; with it, the rows are received (OnDropInfos of the
// target) and the source learns of the drop on another control.
TEST_F(QLSkinListeGlisser, EntreDeuxListes) {
  auto* autre = Nouveau<TQLSkinListe>(FForme);
  autre->SetParent(FForme);
  autre->SetBounds(420, 0, 250, 200);
  autre->HandleNeeded();
  TQuorlinListe* grille = autre->Liste();
  grille->AjouterColonne(ColonneNumeros(u"Nom"));
  grille->SetRowCount(3);
  int32_t demandes = 0;
  std::vector<TDropTargetInfo> recus;
  autre->OnDragInfos = [&](TObjet*, TDragControlQuorlin* D, TDragState, TListCoord, TListCoord) {
    ++demandes;
    D->SetLookDragAction(TDragAction::dlaDeplacement);
    D->SetAcceptDrag(true);
  };
  autre->OnDropInfos = [&](TObjet*, TDragControlQuorlin*, TDropTargetInfo AMode, TListCoord, TListCoord) {
    recus.push_back(AMode);
  };

  auto drag = Commencer(2, TDragAction::dlaDeplacement);
  drag->SetDragTarget(grille);
  bool accepte = true;
  grille->DragOver(drag.get(), 5, 30, dsDragMove, accepte);
  EXPECT_FALSE(accepte);
  EXPECT_EQ(demandes, 0);

  autre->SetOrvikOptions({TOrvikOption::AvecDragDrop});
  grille->DragOver(drag.get(), 5, 30, dsDragMove, accepte);
  EXPECT_TRUE(accepte);
  EXPECT_EQ(demandes, 1);
  grille->DragDrop(drag.get(), 5, 30);
  FGrille->DoEndDrag(grille, 5, 30);
  EXPECT_EQ(recus, std::vector<TDropTargetInfo>{TDropTargetInfo::dtiReceiveDrop});
  ASSERT_EQ(FDepots.size(), 1u);
  EXPECT_EQ(FDepots[0].Mode, TDropTargetInfo::dtiOuterDrop);
}

// With the mouse: rows pressed on and carried onto the vertical bar reach
// the list's OnDragOver and OnDragDrop with the list itself as source, in
// the list's coordinates; the source hears the end of its drag.
TEST_F(QLSkinListeGlisser, DeposeSurLaBarreALaSouris) {
  std::vector<TObjet*> sources;
  TPoint survol;
  FListe->OnDragOver = [&](TObjet* S, TObjet* ASource, int32_t X, int32_t Y, TDragState, bool& AAccept) {
    EXPECT_EQ(S, FListe);
    sources.push_back(ASource);
    survol = {X, Y};
    AAccept = true;
  };
  std::vector<TObjet*> deposes, finis;
  FListe->OnDragDrop = [&](TObjet* S, TObjet* ASource, int32_t, int32_t) {
    EXPECT_EQ(S, FListe);
    deposes.push_back(ASource);
  };
  FListe->OnEndDrag = [&](TObjet*, TObjet* ACible, int32_t, int32_t) { finis.push_back(ACible); };

  const TRect r = FGrille->CellRect(0, 2, true);
  const TPoint depart{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  TQLAscenseurVListe* barre = FListe->AscenseurV();
  ASSERT_TRUE(barre->Visible());
  const TPoint surBarre = FGrille->ScreenToClient(barre->ClientToScreen({barre->Width() / 2, barre->Height() / 2}));
  Cliquer(FGrille, depart, mbLeft);
  Deplacer(FGrille, {depart.X + 20, depart.Y + 20}, {ssLeft});
  ASSERT_NE(FGrille->ContexteGlisser, nullptr);
  Deplacer(FGrille, surBarre, {ssLeft});
  Cliquer(FGrille, surBarre, mbLeft, TGenreClic::Relache);

  ASSERT_FALSE(sources.empty());
  EXPECT_EQ(sources.back(), FListe);
  EXPECT_EQ(survol, FListe->ScreenToClient(barre->ClientToScreen({barre->Width() / 2, barre->Height() / 2})));
  EXPECT_EQ(deposes, std::vector<TObjet*>{FListe});
  EXPECT_EQ(finis, std::vector<TObjet*>{FListe});
  EXPECT_EQ(FGrille->ContexteGlisser, nullptr);
  EXPECT_EQ(FSuppressions, 0);
}

// The list on screen while a column is resized and while rows are dragged
// onto another row: the temporary drawings are on the window, never in the
// picture the paint made.
TEST_F(QLSkinListeGlisser, EcransPendantRedimensionEtGlisser) {
  FListe->AppliquerJeuCouleurs(JeuCouleursNeutre());
  FGrille->SetLignesSelectionnees({1});
  FGrille->Invalidate();
  Application->ProcessMessages();
  const TRect colonne = FGrille->CellRect(0, 1, true);
  FGrille->EtatGrille = 2;
  FGrille->DessinerLigneTaille(FGrille->DrawInfo(), 0, colonne.Right + 30);
  FGrille->EtatGrille = 0;
  auto ecran = ::QuorlinTest::Capturer(FGrille);
  EXPECT_NE(ecran->Pixel(colonne.Right + 10, colonne.Bottom + 1),
            FGrille->BitmapHorsEcran()->Pixel(colonne.Right + 10, colonne.Bottom + 1));
  EXPECT_TRUE(ConformeAReference(*ecran, DossierReferences() / "EcranListeGlisser_redimension.png"));
  FGrille->EffacerMarqueDepot();

  FListe->OnDragInfos = [](TObjet*, TDragControlQuorlin* D, TDragState, TListCoord, TListCoord) {
    D->SetLookDragAction(TDragAction::dlaChangerPosition);
    D->SetAcceptDrag(true);
    D->OverlayLine = TDragControlQuorlin::TDropLinePosition::dlpBottom;
  };
  auto drag = Commencer(1, TDragAction::dlaChangerPosition);
  EXPECT_TRUE(Survoler(*drag, 1, 3));
  ecran = ::QuorlinTest::Capturer(FGrille);
  // The target row is tinted green over its whole width, the picture is not.
  const TRect cible = FGrille->CellRect(1, 3, true);
  const TPoint sonde{FGrille->CellRect(0, 3, true).Left + 2, cible.Top + 2};
  const TColor vu = ecran->Pixel(sonde.X, sonde.Y), dessous = FGrille->BitmapHorsEcran()->Pixel(sonde.X, sonde.Y);
  EXPECT_NE(vu, dessous);
  EXPECT_GT(GetGValue(vu), GetRValue(vu));
  EXPECT_TRUE(ConformeAReference(*ecran, DossierReferences() / "EcranListeGlisser_glisser.png"));
  FGrille->DoEndDrag(FGrille, 5, 5);
  ecran = ::QuorlinTest::Capturer(FGrille);
  EXPECT_EQ(ComparerImages(*ecran, *FGrille->BitmapHorsEcran()).PixelsDifferents, 0);
}

// Escape during a drag of the mouse: the list under the pointer hears the
// drag leave while it is being cancelled, the source its end with no
// target; the marks go and nothing is dropped, nor deleted even outside the
// grid; the release that follows is no drop.
TEST_F(QLSkinListeGlisser, EchapAnnuleLeGlisser) {
  FGrille->SetLignesSelectionnees({2});
  for (const TDragAction action : {TDragAction::dlaChangerPosition, TDragAction::dlaSuppression}) {
    SCOPED_TRACE(int(action));
    std::vector<std::pair<TDragState, bool>> survols;
    FListe->OnDragOver = [&](TObjet*, TObjet*, int32_t, int32_t, TDragState AEtat, bool& AAccept) {
      survols.push_back({AEtat, FGrille->ContexteGlisser && FGrille->ContexteGlisser->Cancelling()});
      AAccept = true;
    };
    int32_t infos = 0;
    FListe->OnDragInfos = [&](TObjet*, TDragControlQuorlin* D, TDragState, TListCoord, TListCoord) {
      ++infos;
      D->SetLookDragAction(action);
      D->SetAcceptDrag(true);
    };
    std::vector<TObjet*> finis;
    FListe->OnEndDrag = [&](TObjet*, TObjet* ACible, int32_t, int32_t) { finis.push_back(ACible); };
    int32_t deposes = 0;
    FListe->OnDragDrop = [&](TObjet*, TObjet*, int32_t, int32_t) { ++deposes; };

    const TRect r = FGrille->CellRect(0, 2, true);
    const TPoint depart{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
    const TRect r3 = FGrille->CellRect(1, 3, true);
    // Deletion is given up outside the grid, over the vertical bar.
    TQLAscenseurVListe* barre = FListe->AscenseurV();
    const TPoint fin = action == TDragAction::dlaSuppression
                           ? FGrille->ScreenToClient(barre->ClientToScreen({barre->Width() / 2, barre->Height() / 2}))
                           : TPoint{(r3.Left + r3.Right) / 2, (r3.Top + r3.Bottom) / 2};
    Cliquer(FGrille, depart, mbLeft);
    Deplacer(FGrille, {depart.X, depart.Y + 12}, {ssLeft});
    Deplacer(FGrille, fin, {ssLeft});
    ASSERT_NE(FGrille->ContexteGlisser, nullptr);
    const int32_t infosAvant = infos;
    TaperTouche(FGrille, VK_ESCAPE, {}, u"\x1b");
    EXPECT_EQ(FGrille->ContexteGlisser, nullptr);
    ASSERT_FALSE(survols.empty());
    EXPECT_EQ(survols.back(), (std::pair<TDragState, bool>{dsDragLeave, true}));
    // The grid asks its handler nothing more about a drag given up.
    EXPECT_EQ(infos, infosAvant);
    EXPECT_EQ(finis, std::vector<TObjet*>{nullptr});
    EXPECT_EQ(FGrille->RectDepot, Rect(-1, -1, -1, -1));
    auto ecran = ::QuorlinTest::Capturer(FGrille);
    EXPECT_EQ(ComparerImages(*ecran, *FGrille->BitmapHorsEcran()).PixelsDifferents, 0);
    Cliquer(FGrille, fin, mbLeft, TGenreClic::Relache);
    EXPECT_EQ(finis.size(), 1u);
    EXPECT_EQ(deposes, 0);
    EXPECT_TRUE(FDepots.empty());
    EXPECT_EQ(FSuppressions, 0);
  }
  // Without a drag there is nothing to give up: Escape is the grid's own
  // key.
  EXPECT_FALSE(FGrille->AnnulerGlisser());
}

// While a drag goes on, timer 3 scrolls the grid every 250 ms towards the
// edge the pointer stays beyond; over the cells, or once the drag ended, it
// does not.
TEST_F(QLSkinListeGlisser, DefilementPendantLeGlisser) {
  FGrille->SetRowCount(40);
  Application->ProcessMessages();
  const int32_t haut = FGrille->TopRow();
  const TListOrvikDrawInfo& info = FGrille->DrawInfo();
  const TPoint dessous = FGrille->ClientToScreen({10, info.ListBoundaryY + 2});
  const TPoint dedans = FGrille->ClientToScreen({10, (info.FixedBoundaryY + info.ListBoundaryY) / 2});
  auto drag = Commencer(2, TDragAction::dlaChangerPosition);
  FixerPositionCurseur(dessous);
  THorlogeIhm::Avancer(249);
  EXPECT_EQ(FGrille->TopRow(), haut);
  THorlogeIhm::Avancer(1);
  EXPECT_EQ(FGrille->TopRow(), haut + 1);
  THorlogeIhm::Avancer(250);
  EXPECT_EQ(FGrille->TopRow(), haut + 2);
  FixerPositionCurseur(dedans);
  THorlogeIhm::Avancer(500);
  EXPECT_EQ(FGrille->TopRow(), haut + 2);
  FGrille->DoEndDrag(nullptr, 10, 10);
  FixerPositionCurseur(dessous);
  THorlogeIhm::Avancer(500);
  EXPECT_EQ(FGrille->TopRow(), haut + 2);
  LibererPositionCurseur();
}

// A drag whose first move already leaves the grid: the grid tells its
// handler at once that the drag left it (no target cell), then the control
// under the pointer hears the drag enter.
TEST_F(QLSkinListeGlisser, CommenceHorsDeLaGrille) {
  std::vector<std::pair<TDragState, TListCoord>> infos;
  FListe->OnDragInfos = [&](TObjet*, TDragControlQuorlin* D, TDragState AEtat, TListCoord, TListCoord ACible) {
    infos.push_back({AEtat, ACible});
    D->SetAcceptDrag(true);
  };
  std::vector<TDragState> survols;
  FListe->OnDragOver = [&](TObjet*, TObjet*, int32_t, int32_t, TDragState AEtat, bool& AAccept) {
    survols.push_back(AEtat);
    AAccept = true;
  };
  const TRect r = FGrille->CellRect(0, 2, true);
  const TPoint depart{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  TQLAscenseurVListe* barre = FListe->AscenseurV();
  const TPoint surBarre = FGrille->ScreenToClient(barre->ClientToScreen({barre->Width() / 2, barre->Height() / 2}));
  Cliquer(FGrille, depart, mbLeft);
  Deplacer(FGrille, surBarre, {ssLeft});
  ASSERT_NE(FGrille->ContexteGlisser, nullptr);
  ASSERT_FALSE(infos.empty());
  EXPECT_EQ(infos.front(), (std::pair<TDragState, TListCoord>{dsDragLeave, {-1, -1}}));
  EXPECT_FALSE(FGrille->GlisserInterne);
  EXPECT_EQ(survols, std::vector<TDragState>{dsDragEnter});
  Cliquer(FGrille, surBarre, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(FGrille->ContexteGlisser, nullptr);
}

} // namespace QuorlinTest::QLSkinListeMenusTest
