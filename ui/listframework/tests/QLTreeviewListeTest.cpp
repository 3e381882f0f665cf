// The tree view on a shown form: its buttons folding the rows, nodes
// dragged inside, before and after others, the dotted lines, the selection
// of hidden nodes, the caption typed in place (a new node, a second click),
// the check, deletion, the counters and the path title, and its picture.
#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/QLQuorFontCombinaisons.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"
#include "ui/list/QLSkinListe.h"
#include "ui/listframework/QLTreeTabAffList.h"
#include "ui/listframework/QLTreeviewListe.h"
#include "ui/listvalues/QLDragControlQuorlin.h"

#include <gtest/gtest.h>

#include <map>

namespace QuorlinTest::QLTreeviewListeTest {

using namespace Quorlin;

// Fixture shared by the tests here: a tree placed on a shown form, with helpers that turn node
// numbers into rows, rectangles and strings. A test can then state a shape or a row order as one
// literal. Programmatic calls go to FArbre, mouse and keys to its inner grid FGrille.
class Treeview : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 600, 500);
    FArbre = Nouveau<TQLTreeviewListe>(FForme);
    FArbre->SetParent(FForme);
    FArbre->SetBounds(0, 0, 300, 300);
    FArbre->HandleNeeded();
    // The grid belongs to the tree and is only borrowed here. Clicks, keys, cell rectangles and
    // the offscreen picture are all taken from it.
    FGrille = FArbre->Liste();
    FForme->Show();
  }
  void TearDown() override {
    // Application and the input manager outlive a test, so what a test left in them is cleared
    // first, before the base class tears the rest down. A handler kept here could run in the next
    // test.
    Application->OnIdle = nullptr;
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    TEssaiIhm::TearDown();
  }
  // Appends a node as the last child of APere, 0 being the root, and returns its number. APreparer
  // may change the node before it is inserted, so the tree receives it complete.
  uint32_t Ajouter(uint32_t APere, const String& ACaption, bool ADeploye = true,
                   const std::function<void(TypeTreeNode&)>& APreparer = nullptr) {
    TypeTreeNode n = DefaultTreeNode(ACaption, nullptr);
    n.EstDeploye = ADeploye;
    if (APreparer) APreparer(n);
    const uint32_t numero = FArbre->AjouterNoeudFin(APere, n);
    // Forme and Lignes print names from this map, not from the tree: a caption edited later keeps
    // its first name here, and a node created by other means has to be named by hand.
    FNoms[numero] = ACaption;
    return numero;
  }
  // A(B, C(D)), E.
  void Construire(bool ADeploye = true) {
    // The five numbers are overwritten at each call, so a test that rebuilds the tree must read
    // them again. With ADeploye false only A and E have a row, the other nodes being under folded
    // parents.
    a = Ajouter(0, u"A", ADeploye);
    b = Ajouter(a, u"B", ADeploye);
    c = Ajouter(a, u"C", ADeploye);
    d = Ajouter(c, u"D", ADeploye);
    e = Ajouter(0, u"E", ADeploye);
  }
  // The shape held by the children lists: "A(B,C(D)),E".
  String Forme(uint32_t ANumero = 0) {
    // Walks the children lists depth first and ignores folding, so it checks parents and sibling
    // order even for hidden nodes. From the root: A, then its children in brackets, B and C, then
    // D within C's own brackets, then E, which gives "A(B,C(D)),E".
    String texte;
    for (uint32_t f : FArbre->GetNumerosFils(ANumero)) {
      // 0 stands for the root, not for a child, and has no name to print.
      if (f == 0) continue;
      if (!texte.empty()) texte += u",";
      texte += FNoms[f];
      if (FArbre->GetNombreFils(f) > 0) texte += u"(" + Forme(f) + u")";
    }
    return texte;
  }
  // Names the rows in display order, which shows the folding that Forme ignores: "A,E" when A is
  // folded, "A,B,C,D,E" when all is open. Rows of Arbre() count from 1.
  String Lignes() {
    String texte;
    for (int32_t r = 1; r <= FArbre->Arbre().GetRowCount(); ++r)
      texte += (r > 1 ? u"," : u"") + FNoms[FArbre->Arbre().GetNodeAtRow(r)];
    return texte;
  }
  // Converts a node's row, counted from 1, into a grid row, counted from 0 with the fixed rows
  // first. The first node is at 1 + 0 - 1 = 0 without a title row, and at 1 + 1 - 1 = 1 once the
  // path title takes row 0.
  int32_t Ligne(uint32_t ANumero) { return FArbre->Arbre().GetRowOfNode(ANumero) + FArbre->FixedRows() - 1; }
  TRect Cellule(uint32_t ANumero) { return FGrille->CellRect(0, Ligne(ANumero)); }
  TypeInfoCumul Cumul(uint32_t ANumero) {
    TypeInfoCumul cumul;
    // A failed read is reported here but does not stop the test, which goes on with a default
    // value.
    EXPECT_TRUE(FArbre->GetInfoCumulNoeud(ANumero, cumul));
    return cumul;
  }
  void Clic(TPoint P, TGenreClic AGenre = TGenreClic::Appui) {
    // A press is completed by its release, so one call is a whole click. Another kind of click is
    // sent alone.
    Cliquer(FGrille, P, mbLeft, AGenre);
    if (AGenre == TGenreClic::Appui) Cliquer(FGrille, P, mbLeft, TGenreClic::Relache);
  }
  // The node's deploy button, its caption, its check square.
  TPoint Bouton(uint32_t ANumero) {
    // Two pixels inside the button's left edge, at mid-height of the row. The node must have a
    // row, as both coordinates come from its place on screen.
    return {FGrille->IndentationNiveau(Cumul(ANumero), true) + 2, Cellule(ANumero).Top + Cellule(ANumero).Height() / 2};
  }
  TPoint Legende(uint32_t ANumero, int32_t ADecalage = 20) {
    // The offset counts from the end of the node's indentation. On a node with a check, 4 lands on
    // the square and the default 20 on the caption.
    return {FGrille->GetIndentationCumul(Cumul(ANumero)) + ADecalage, Cellule(ANumero).Top + Cellule(ANumero).Height() / 2};
  }
  // A paint through the window: the lines come after the cells.
  void Peindre() { Capturer(FGrille); }
  // What the row's cell shows after a paint, read back on a capturing
  // canvas.
  String Texte(int32_t ALigne) {
    // Painting first makes the text reflect the current options and width. ALigne is a grid row,
    // so 0 is the path title when it is shown and the first node otherwise.
    Peindre();
    String texte;
    int32_t largeur = 0;
    FGrille->TexteAfficheCellule({0, ALigne}, texte, largeur);
    return texte;
  }

  TForm* FForme = nullptr;
  TQLTreeviewListe* FArbre = nullptr;
  TQuorlinListe* FGrille = nullptr;
  // Names by node number. Reading it with [] adds an empty name for an unknown number, so a
  // forgotten node appears as a gap in the printed shape.
  std::map<uint32_t, String> FNoms;
  uint32_t a = 0, b = 0, c = 0, d = 0, e = 0;
};

TEST_F(Treeview, LesBoutonsPlientEtDeplientLesLignes) {
  Construire(false);
  EXPECT_EQ(FArbre->FixedRows(), 0);
  // Only the two root nodes have a row while everything is folded.
  EXPECT_EQ(FArbre->RowCount(), 2);
  String vus;
  FArbre->OnNodeExpanded = [&](TObjet*, uint32_t, const TypeTreeNode& ANode) { vus += u"+" + ANode.Caption; };
  FArbre->OnNodeCollapsed = [&](TObjet*, uint32_t, const TypeTreeNode& ANode) { vus += u"-" + ANode.Caption; };
  // The steps follow on from one another, each starting from the state the last one left. C is
  // opened in the second step, hidden with A in the third, and still open in the fourth, hence 5
  // rows and not 4.
  const struct {
    const char* Clic;
    int32_t Lignes;
    const char16_t* Vues;
  } cas[] = {{"A", 4, u"A,B,C,E"}, {"C", 5, u"A,B,C,D,E"}, {"A", 2, u"A,E"}, {"A", 5, u"A,B,C,D,E"}};
  for (const auto& k : cas) {
    SCOPED_TRACE(k.Clic);
    // Drawn again before each click, since the previous one changed the rows and the button is
    // aimed at by its place on screen.
    FGrille->DessinerGrille();
    Clic(Bouton(k.Clic[0] == 'A' ? a : c));
    EXPECT_EQ(FArbre->RowCount(), k.Lignes);
    EXPECT_EQ(Lignes(), k.Vues);
  }
  // One event per click: folding A sends nothing for C, although C's row and its child disappear
  // too.
  EXPECT_EQ(vus, u"+A+C-A+A");
  // Grid row 0 shows the first node without a title row.
  TypeNodeInfo info;
  ASSERT_TRUE(FArbre->GetInfoNoeudLigne(0, info));
  EXPECT_EQ(info.Numero, a);
  EXPECT_EQ(info.AbsoluteIndex, 0);
  ASSERT_TRUE(FArbre->GetInfoNoeudLigne(3, info));
  EXPECT_EQ(info.Numero, d);
  // Index is the place among the siblings: D is on the fourth row but is the first child of C.
  EXPECT_EQ(info.Index, 0);
}

// What the grid asks while a node is dragged and when it is dropped,
// the pointer at APoint of the grid.
class TreeviewGlisser : public Treeview {
protected:
  // What one simulated drag leaves behind: the drag object, which it owns, and what the tree's
  // events reported.
  struct TGlisser {
    std::unique_ptr<TDragControlQuorlin> Drag;
    // Number of OnDragInfos calls. The tests expect 1 even for a refused drag, so the screen is
    // told about refusals too.
    int32_t Infos = 0;
    TypeDropKind Genre = TypeDropKind::dkInside;
  };
  // Plays the start and one move of a drag from ADe to AVers, without dropping. ADansLaLigne is
  // the pointer's height in the destination row, any negative value meaning its middle.
  TGlisser Glisser(uint32_t ADe, uint32_t AVers, int32_t ADansLaLigne = -1) {
    TGlisser g;
    TDragControlQuorlin* drag = new TDragControlQuorlin(FGrille, TDragAction::dlaChangerPosition);
    // DoDragCreate may put another object in place of the proposed one. The first is then deleted
    // here, and whichever was kept passes to the unique_ptr, so exactly one survives.
    TDragControlQuorlin* propose = drag;
    EXPECT_TRUE(FArbre->DoDragCreate({0, Ligne(ADe)}, propose));
    if (propose != drag) delete drag;
    g.Drag.reset(propose);
    const TRect r = Cellule(AVers);
    const int32_t y = ADansLaLigne < 0 ? (r.Top + r.Bottom) / 2 : r.Top + ADansLaLigne;
    // The drag keeps screen coordinates. The position is set before DoDragInfos because the height
    // in the row can decide between dropping inside the node and dropping after it.
    g.Drag->SetDragPos(FGrille->ClientToScreen({20, y}));
    FArbre->OnDragInfos = [&g](TObjet*, TDragControlQuorlin*, TDragState, const TypeNodeInfo&, const TypeNodeInfo&) {
      ++g.Infos;
    };
    FArbre->OnDropInfos = [&g](TObjet*, TDragControlQuorlin*, TDropTargetInfo, const TypeNodeInfo&, TypeNodeInfo&,
                               TypeDropKind& AGenre, bool&) { g.Genre = AGenre; };
    FArbre->DoDragInfos(g.Drag.get(), dsDragMove, {0, Ligne(ADe)}, {0, Ligne(AVers)});
    return g;
  }
  // Drops only what the move accepted. The tests on refusals call DoDropInfos themselves to get
  // past this check.
  void Deposer(TGlisser& G, uint32_t ADe, uint32_t AVers) {
    if (G.Drag->AcceptDrag()) FArbre->DoDropInfos(G.Drag.get(), TDropTargetInfo::dtiExchangePos, {0, Ligne(ADe)}, {0, Ligne(AVers)});
  }
  void Actions(uint32_t ANumero, TypeActionDrop AActions) {
    // The node read is a copy: nothing changes in the tree until ModifierNoeud writes it back.
    TypeTreeNode n = FArbre->LireNoeud(ANumero);
    n.ActionDrop = AActions;
    FArbre->ModifierNoeud(ANumero, n);
  }
};

TEST_F(TreeviewGlisser, UnNoeudLacheDansUnAutreChangeDeParent) {
  Construire();
  // D must allow dropping inside, otherwise the drag would be judged as a change of position.
  Actions(d, {TypeElementActionDrop::adDropIn});
  TGlisser g = Glisser(b, d);
  ASSERT_TRUE(g.Drag->AcceptDrag());
  EXPECT_EQ(g.Drag->Title, u"B");
  EXPECT_EQ(g.Drag->LookDragAction(), TDragAction::dlaInsererDedans);
  EXPECT_EQ(g.Drag->OverlayLine, TDragControlQuorlin::TDropLinePosition::dlpInside);
  // The drag carries the dragged node's information as an extension, so a target can tell which
  // node is coming from the drag alone.
  TRef<ITreeviewDragInfo> info = g.Drag->DicoExtensions().Get<ITreeviewDragInfo>(true);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->GetInfoNoeudOrigine().Numero, b);
  Deposer(g, b, d);
  EXPECT_EQ(g.Genre, TypeDropKind::dkInside);
  // B has left A for D and D is now its parent. Its number is unchanged by the move, which lets
  // the selection and the next drag still name it b.
  EXPECT_EQ(Forme(), u"A(C(D(B))),E");
  EXPECT_EQ(FArbre->GetNumerosSelectionnes(), std::vector<uint32_t>{b});

  // Into its current parent: refused.
  TGlisser retour = Glisser(b, d);
  EXPECT_FALSE(retour.Drag->AcceptDrag());
  EXPECT_EQ(retour.Drag->Hint, u"Cette action n'est pas possible");
}

TEST_F(TreeviewGlisser, UnNoeudNeVaNiDansSesDescendantsNiSurLuiMeme) {
  Construire();
  Actions(d, {TypeElementActionDrop::adDropIn});
  // C is D's parent, so this move would close a loop. It is refused although D allows dropping
  // inside.
  TGlisser g = Glisser(c, d);
  EXPECT_FALSE(g.Drag->AcceptDrag());
  EXPECT_EQ(g.Drag->Hint, u"Cette action n'est pas possible");
  EXPECT_EQ(g.Infos, 1);
  // The drop is forced despite the refusal, to check that DoDropInfos itself leaves the tree as it
  // was and does not rely on its caller.
  FArbre->DoDropInfos(g.Drag.get(), TDropTargetInfo::dtiExchangePos, {0, Ligne(c)}, {0, Ligne(d)});
  EXPECT_EQ(Forme(), u"A(B,C(D)),E");

  // Same two checks with a node dropped on itself: refused while moving, and without effect if the
  // drop is made anyway.
  TGlisser surSoi = Glisser(b, b);
  EXPECT_FALSE(surSoi.Drag->AcceptDrag());
  EXPECT_EQ(surSoi.Infos, 1);
  FArbre->DoDropInfos(surSoi.Drag.get(), TDropTargetInfo::dtiExchangePos, {0, Ligne(b)}, {0, Ligne(b)});
  EXPECT_EQ(Forme(), u"A(B,C(D)),E");
}

TEST_F(TreeviewGlisser, DeplacerAvantOuApresSelonLeSensEtLaMoitieDeLaLigne) {
  // With position moves alone, the direction decides: B going down to E lands after it, E going up
  // to B lands before it. When the target also takes nodes inside, the half of the row decides: at
  // height 3 B becomes E's child, at 13 it lands after E.
  const struct {
    const char* Nom;
    bool LesDeux;
    char De, Vers;
    int32_t Y;  // in the destination row; -1 its middle
    TDragAction Aspect;
    TypeDropKind Genre;
    const char16_t* Forme;
  } cas[] = {
      {"vers le bas: après", false, 'B', 'E', -1, TDragAction::dlaChangerPosition, TypeDropKind::dkBottom,
       u"A(C(D)),E,B"},
      {"vers le haut: avant", false, 'E', 'B', -1, TDragAction::dlaChangerPosition, TypeDropKind::dkUp,
       u"A(E,B,C(D))"},
      {"les deux, moitié haute: dedans", true, 'B', 'E', 3, TDragAction::dlaInsererDedans, TypeDropKind::dkInside,
       u"A(C(D)),E(B)"},
      {"les deux, moitié basse: après", true, 'B', 'E', 13, TDragAction::dlaChangerPosition,
       TypeDropKind::dkBottom, u"A(C(D)),E,B"},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(k.Nom);
    FArbre->Vider();
    FNoms.clear();
    Construire();
    // Built after Construire, since emptying and refilling the tree gives new values to the five
    // numbers.
    std::map<char, uint32_t> n{{'A', a}, {'B', b}, {'C', c}, {'D', d}, {'E', e}};
    if (k.LesDeux) Actions(n[k.Vers], {TypeElementActionDrop::adDropIn, TypeElementActionDrop::adMovePos});
    TGlisser g = Glisser(n[k.De], n[k.Vers], k.Y);
    ASSERT_TRUE(g.Drag->AcceptDrag());
    EXPECT_EQ(g.Drag->LookDragAction(), k.Aspect);
    // The grid is asked to follow the pointer continuously just when both actions are possible, as
    // the answer then changes within a single row.
    EXPECT_EQ(FGrille->GlisserToujoursSuivi, k.LesDeux);
    // Put back by hand so that the next case reads what its own drag set.
    FGrille->GlisserToujoursSuivi = false;
    Deposer(g, n[k.De], n[k.Vers]);
    EXPECT_EQ(g.Genre, k.Genre);
    EXPECT_EQ(Forme(), k.Forme);
  }
}

// The grey dots of the lines, on the offscreen picture.
class TreeviewLignes : public Treeview {
protected:
  // Reads the picture of the last paint, so Peindre must come first. The three components are
  // equal, so their order in TColor does not matter.
  bool Gris(int32_t X, int32_t Y) { return FGrille->BitmapHorsEcran()->Pixel(X, Y) == TColor(0x808080); }
  // Grey dots on the column X between the two heights, every other pixel.
  int32_t PointsGris(int32_t X, int32_t Y0, int32_t Y1) {
    // Y1 is excluded. As one pixel in two is drawn, a full line gives about half the height: some
    // 4 dots over 8 pixels.
    int32_t n = 0;
    for (int32_t y = Y0; y < Y1; ++y) n += Gris(X, y);
    return n;
  }
};

// Scaled to 144 dpi as a form is: the rows, the column and the lines follow.
TEST_F(TreeviewLignes, LeChangementDEchelleSuitLaDensite) {
  Construire();
  // 144 over 96 is a factor of 1.5; the default height of 27 expected below stands for 18 before
  // scaling.
  FForme->ChangeScale(144, 96);
  EXPECT_EQ(FArbre->DefaultRowHeight(), 27);
  EXPECT_EQ(FArbre->GetColWidths(0), FArbre->Width() - FArbre->GetLargeurHorsColonnes());
  EXPECT_EQ(FGrille->GetRowHeight(Ligne(b)), 27);
  Peindre();
  const int32_t x1 = FArbre->XLigneNiveau(1), x2 = FArbre->XLigneNiveau(2);
  EXPECT_GT(x2, x1);
  // The two rows of B and C make 54 pixels, so about 27 dots. Two may be missing, which tolerates
  // the line's ends.
  EXPECT_GE(PointsGris(x1, Cellule(b).Top, Cellule(c).Bottom), Cellule(b).Height() - 2);
  EXPECT_GE(PointsGris(x2, Cellule(b).Bottom, Cellule(c).Top + 6), 3);
}

TEST_F(TreeviewLignes, LesPointillesRelientLesNoeudsMemeDefilesAuTroisiemeNiveau) {
  Construire();
  Peindre();
  // Level 1 from A down to E, level 2 from B down to C.
  int32_t x1 = FArbre->XLigneNiveau(1), x2 = FArbre->XLigneNiveau(2);
  // The level 1 line runs past B and C because E, A's next sibling, is further down.
  EXPECT_GE(PointsGris(x1, Cellule(b).Top, Cellule(c).Bottom), Cellule(b).Height() - 2);
  EXPECT_GE(PointsGris(x2, Cellule(b).Bottom, Cellule(c).Top + 4), 2);
  // Dotted: never two grey pixels one over the other.
  for (int32_t y = Cellule(b).Top; y < Cellule(c).Bottom; ++y) EXPECT_FALSE(Gris(x1, y) && Gris(x1, y + 1)) << y;
  // Nothing on level 3 (D has no children below it).
  EXPECT_EQ(PointsGris(FArbre->XLigneNiveau(3), Cellule(d).Bottom, Cellule(e).Bottom), 0);
  FArbre->SetShowLines(false);
  Peindre();
  // x1 was measured while the lines were shown, so the same column is examined again and must now
  // be empty.
  EXPECT_EQ(PointsGris(x1, Cellule(b).Top, Cellule(c).Bottom), 0);

  // Many level-3 nodes under C, a level-2 node after them: scrolled so that
  // the first row is a level-3 node, the lines of levels 1 to 3 still come
  // from the top.
  FArbre->SetShowLines(true);
  for (int i = 0; i < 40; ++i) Ajouter(c, u"c" + IntToStr(i));
  // F comes after C under A, so the level 2 line has to run down past all of C's children to reach
  // it.
  Ajouter(a, u"F");
  // D is on grid row 3, so the view starts on row 8, at c4. A, B and C are then above the visible
  // part, and their lines cannot be drawn from their own rows.
  FGrille->SetTopRow(Ligne(d) + 5);
  // TopRow counts from 0 and the tree's rows from 1, hence the + 1. The check stops the test if
  // the view does not start on a level 3 node, as the rest would prove nothing.
  ASSERT_EQ(FArbre->LireNoeud(FArbre->Arbre().GetNodeAtRow(FGrille->TopRow() + 1)).Level, 3);
  Peindre();
  // The places the last paint measured.
  x1 = FArbre->XLigneNiveau(1);
  x2 = FArbre->XLigneNiveau(2);
  const int32_t x3 = FArbre->XLigneNiveau(3);
  const int32_t haut = FGrille->CellRect(0, FGrille->TopRow()).Top;
  // Eight pixels from the top of the first visible row hold 4 dots; 3 are enough whichever pixel
  // the dotting starts on.
  EXPECT_GE(PointsGris(x1, haut, haut + 8), 3);
  EXPECT_GE(PointsGris(x2, haut, haut + 8), 3);
  EXPECT_GE(PointsGris(x3, haut, haut + 8), 3);
}

TEST_F(Treeview, SelectionnerDesNoeudsCachesDeploieLeursAncetres) {
  Construire(false);
  const uint32_t d2 = Ajouter(c, u"D2", false);
  FArbre->SetActiverMultiSelection(true);
  EXPECT_EQ(Lignes(), u"A,E");
  // D and D2 are hidden under two folded ancestors, A and C, and both must open for the rows to
  // exist.
  FArbre->SelectionnerNoeuds({d, d2, b});
  EXPECT_EQ(Lignes(), u"A,B,C,D,D2,E");
  // The numbers come back as B, D, D2 and not in the order given. The last selected node is
  // likewise D2, though B ended the list.
  EXPECT_EQ(FArbre->GetNumerosSelectionnes(), (std::vector<uint32_t>{b, d, d2}));
  EXPECT_EQ(FArbre->GetDernierNoeudSelectionne(), d2);
}

TEST_F(Treeview, LePlusDuPaveNumeriqueAjouteUnNoeudQueEchapRetire) {
  Construire();
  FGrille->SetFocus();
  TaperTouche(FGrille, VK_ADD, {}, u"+");
  // Without creation allowed, the key adds nothing.
  EXPECT_EQ(FArbre->GetNombreNoeuds(), 5);

  FArbre->SetActiverCreation(true);
  FArbre->SetActiverEdition(true);
  int32_t pendant = 0;
  uint32_t premier = 0;
  {
    // The script plays its steps while the caption's input is open, so it has to exist before the
    // key that opens it. The count of steps played proves that an input really appeared.
    TScriptSaisieEnPlace script({[&] {
      pendant = FArbre->GetNombreNoeuds();
      premier = FArbre->Arbre().GetNodeAtRow(1);
      TaperTouche(ChampEnSaisie(), VK_ESCAPE, {}, u"\x1b");
    }});
    TaperTouche(FGrille, VK_ADD, {}, u"+");
    EXPECT_EQ(script.EtapesJouees(), 1u);
  }
  // The node is already in the tree while its caption is being typed, on the first row as nothing
  // is selected. Escape then has to take it out again, bringing the count from 6 back to 5.
  EXPECT_EQ(pendant, 6);
  EXPECT_NE(premier, a);
  EXPECT_EQ(FArbre->GetNombreNoeuds(), 5);
  EXPECT_EQ(Forme(), u"A(B,C(D)),E");

  // Typed and validated, the new node stays, selected.
  {
    TScriptSaisieEnPlace script({[&] {
      TaperTexte(ChampEnSaisie(), u"Nouveau");
      TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
    }});
    FArbre->CreerNoeud();
  }
  EXPECT_EQ(FArbre->GetNombreNoeuds(), 6);
  const uint32_t nouveau = FArbre->Arbre().GetNodeAtRow(1);
  EXPECT_EQ(FArbre->LireNoeud(nouveau).Caption, u"Nouveau");
  // This node was not made by Ajouter, so its name is recorded here for Forme and Lignes.
  FNoms[nouveau] = u"Nouveau";
  EXPECT_EQ(FArbre->GetNumerosSelectionnes(), std::vector<uint32_t>{nouveau});

  // Under the selected node, first, the node deployed; the "+" of the main
  // keyboard is not the keypad's.
  TypeTreeNode noeud = FArbre->LireNoeud(c);
  // C is folded so that creating under it has to open it again; otherwise N would have no row in
  // the list checked below.
  noeud.EstDeploye = false;
  FArbre->Arbre().WriteNode(c, noeud);
  FArbre->ChangerNoeudSelectionne(c);
  TaperTouche(FGrille, 0xBB, {}, u"+");
  EXPECT_EQ(FArbre->GetNombreNoeuds(), 6);
  {
    TScriptSaisieEnPlace script({[&] {
      TaperTexte(ChampEnSaisie(), u"N");
      TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
    }});
    TaperTouche(FGrille, VK_ADD, {}, u"+");
  }
  // A node created under the selection becomes the first child, ahead of D.
  FNoms[FArbre->GetNumerosFils(c).front()] = u"N";
  EXPECT_EQ(Forme(), u"Nouveau,A(B,C(N,D)),E");
  EXPECT_EQ(Lignes(), u"Nouveau,A,B,C,N,D,E");
  EXPECT_EQ(FArbre->GetNumerosSelectionnes(), std::vector<uint32_t>{FArbre->GetNumerosFils(c).front()});
}

// Space toggles the check of the selected node, F2 edits its caption.
TEST_F(Treeview, EspaceCocheEtF2Edite) {
  Construire();
  TypeTreeNode noeud = FArbre->LireNoeud(b);
  // Without a check type, the node has no box for the space key to toggle.
  noeud.CheckType = TypeNodeCheck::ncCheck;
  FArbre->ModifierNoeud(b, noeud);
  std::vector<std::pair<uint32_t, TypeCheckContext>> cochees;
  FArbre->OnNodeChecked = [&](TObjet*, uint32_t ANumero, const TypeTreeNode&, TypeCheckContext AContexte) {
    cochees.emplace_back(ANumero, AContexte);
  };
  FArbre->ChangerNoeudSelectionne(b);
  FGrille->SetFocus();
  TaperTouche(FGrille, VK_SPACE, {}, u" ");
  EXPECT_TRUE(FArbre->LireNoeud(b).Checked);
  ASSERT_FALSE(cochees.empty());
  // The context tells the user's key apart from a change made by the program.
  EXPECT_EQ(cochees.back(), std::make_pair(b, TypeCheckContext::ccUserAction));

  TaperTouche(FGrille, VK_F2, {}, u"");  // editing is off
  EXPECT_EQ(FArbre->LireNoeud(b).Caption, u"B");
  FArbre->SetActiverEdition(true);
  {
    TScriptSaisieEnPlace script({[&] {
      TaperTexte(ChampEnSaisie(), u"Bé");
      TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
    }});
    TaperTouche(FGrille, VK_F2, {}, u"");
    // One step played shows that F2 opened the input this time, unlike the press made while
    // editing was off.
    EXPECT_EQ(script.EtapesJouees(), 1u);
  }
  EXPECT_EQ(FArbre->LireNoeud(b).Caption, u"Bé");
}

TEST_F(Treeview, UnSecondClicEditeLaLegendeEtUnClicSurLaCaseLaCoche) {
  Construire();
  TypeTreeNode noeud = FArbre->LireNoeud(b);
  noeud.CheckType = TypeNodeCheck::ncCheck;
  FArbre->ModifierNoeud(b, noeud);
  FArbre->SetActiverEdition(true);
  std::vector<uint32_t> edites;
  FArbre->OnNodeEdited = [&](TObjet*, uint32_t ANumero, const TypeTreeNode&) { edites.push_back(ANumero); };
  Peindre();

  Clic(Legende(b));  // selects
  // Required before going on: a click edits only a node that is already selected, so the next
  // click would otherwise merely select.
  ASSERT_EQ(FArbre->GetNumerosSelectionnes(), std::vector<uint32_t>{b});
  EXPECT_FALSE(FArbre->LireNoeud(b).Checked);
  {
    TScriptSaisieEnPlace script({[&] {
      TaperTexte(ChampEnSaisie(), u"Bis");
      TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
    }});
    Clic(Legende(b));  // the second click edits
    EXPECT_EQ(script.EtapesJouees(), 1u);
  }
  EXPECT_EQ(FArbre->LireNoeud(b).Caption, u"Bis");
  EXPECT_EQ(edites, std::vector<uint32_t>{b});

  // On the check square: toggled, no edit; refused by OnNodeChecking.
  Clic(Legende(b, 4));
  EXPECT_TRUE(FArbre->LireNoeud(b).Checked);
  FArbre->OnNodeChecking = [](TObjet*, uint32_t, const TypeTreeNode&, bool& AAccept) { AAccept = false; };
  // Accepted, this click would have cleared the check. The handler refuses, so the check stays.
  Clic(Legende(b, 4));
  EXPECT_TRUE(FArbre->LireNoeud(b).Checked);
  // B is selected throughout, yet clicks on its square do not count as a second click on the
  // caption.
  EXPECT_EQ(edites.size(), 1u);

  // The screen's refusal leaves the caption, no input opened.
  {
    // The script acts as a witness: it would close an input opened by mistake, and no step played
    // means that none was opened.
    TScriptSaisieEnPlace script({[&] { TaperTouche(ChampEnSaisie(), VK_ESCAPE, {}, u"\x1b"); }});
    FArbre->ChangerNoeudSelectionne(b);
    FArbre->OnNodeEditing = [](TObjet*, uint32_t, const TypeTreeNode&, String&, bool& AAccept) { AAccept = false; };
    EXPECT_FALSE(FArbre->EditerNoeudSelectionne());
    EXPECT_EQ(script.EtapesJouees(), 0u);
    // Removed so that the refusal below can come only from the node being disabled.
    FArbre->OnNodeEditing = nullptr;
  }

  // A disabled node is never edited.
  noeud = FArbre->LireNoeud(c);
  noeud.Enabled = false;
  FArbre->ModifierNoeud(c, noeud);
  FArbre->ChangerNoeudSelectionne(c);
  // A disabled node can still be selected; it is the edit that is refused.
  EXPECT_FALSE(FArbre->EditerNoeudSelectionne());
  EXPECT_EQ(FArbre->LireNoeud(c).Caption, u"C");
}

TEST_F(Treeview, SupprimerSelectionneLeNoeudVenuSurLaDerniereLigneChoisie) {
  Construire();
  FArbre->SetActiverSuppression(true);
  std::vector<uint32_t> changes;
  FArbre->OnNodeChange = [&](TObjet*, uint32_t ANumero, const TypeTreeNode&) { changes.push_back(ANumero); };
  FArbre->ChangerNoeudSelectionne(b);
  // Drops the change caused by the selection itself, so that what is recorded next comes from the
  // deletion.
  changes.clear();
  FArbre->SurSuppression(FArbre);
  EXPECT_EQ(Forme(), u"A(C(D)),E");
  // B was on the second row. C moves up to it and takes the selection, with its OnNodeChange
  // event.
  EXPECT_EQ(FArbre->GetNumerosSelectionnes(), std::vector<uint32_t>{c});
  ASSERT_FALSE(changes.empty());
  EXPECT_EQ(changes.back(), c);

  // The last rows gone: the new last row.
  FArbre->SetActiverMultiSelection(true);
  FArbre->SelectionnerNoeuds({d, e});
  FArbre->SurSuppression(FArbre);
  EXPECT_EQ(Forme(), u"A(C)");
  // Rows 3 and 4 have gone and only two remain, so the selection falls back on the last one, C.
  EXPECT_EQ(FArbre->GetNumerosSelectionnes(), std::vector<uint32_t>{c});
}

TEST_F(Treeview, CompteursDesCochesEtCheminDuNoeudChoisi) {
  Construire();
  for (uint32_t n : {b, c, d}) {
    TypeTreeNode noeud = FArbre->LireNoeud(n);
    noeud.CheckType = TypeNodeCheck::ncCheck;
    noeud.Checked = n == d;
    FArbre->ModifierNoeud(n, noeud);
  }
  FArbre->SetShowCheckCount(true);
  // The check counter covers all descendants: B, C and D have a check and D alone is ticked, hence
  // 1 of 3. The child counter below stops at direct children, B and C, hence 2.
  EXPECT_NE(Texte(Ligne(a)).find(u"(1/3)"), String::npos) << ChaineVersUtf8(Texte(Ligne(a)));
  // B has nothing below it, so it shows no counter at all, not even a zero.
  EXPECT_EQ(Texte(Ligne(b)).find(u"("), String::npos) << ChaineVersUtf8(Texte(Ligne(b)));
  FArbre->SetShowCheckCount(false);
  FArbre->SetShowChildCount(true);
  EXPECT_NE(Texte(Ligne(a)).find(u"(2)"), String::npos) << ChaineVersUtf8(Texte(Ligne(a)));

  // The screen's own counter, right-aligned.
  FArbre->OnNodeCountInfos = [](TObjet*, uint32_t, const TypeTreeNode& ANode) {
    TypeInfosCell d;
    if (!ANode.NumerosFils.EstVide()) d.CreateStd(u"[" + IntToStr(ANode.NumerosFils.Nombre()) + u"]", taRightJustify);
    return d;
  };
  EXPECT_NE(Texte(Ligne(c)).find(u"[1]"), String::npos) << ChaineVersUtf8(Texte(Ligne(c)));
  // The screen's counter replaces the standard one and is not added to it.
  EXPECT_EQ(Texte(Ligne(c)).find(u"(1)"), String::npos);
  FArbre->OnNodeCountInfos = nullptr;

  const String parent = u"Un parent au nom bien trop long";  // 31 characters
  ASSERT_EQ(parent.size(), 31u);
  const uint32_t p = Ajouter(0, parent);
  // Only the first line of a caption enters the path, which has to fit on one title row.
  const uint32_t f = Ajouter(p, u"Fils\nseconde ligne");
  FArbre->SetShowNodePath(true);
  // The path takes a fixed row at the top, so nodes move down by one grid row. Ligne allows for
  // it.
  EXPECT_EQ(FArbre->FixedRows(), 1);
  FArbre->ChangerNoeudSelectionne(f);
  EXPECT_EQ(FArbre->Colonne()->CheminNoeud(f, false), parent + u"\\Fils");
  // With true the long name is shortened to "Un parent..." while "Fils" stays whole; with false
  // the names are kept in full.
  EXPECT_EQ(FArbre->Colonne()->CheminNoeud(f, true), u"Un parent...\\Fils");
  // The column takes the new width once the resizing is over.
  FArbre->SetBounds(0, 0, 150, 300);
  THorlogeIhm::Avancer(5);
  EXPECT_EQ(FArbre->GetColWidths(0), 150 - FArbre->GetLargeurHorsColonnes());
  // The title chooses by itself: the shortened path when the full one does not fit in 150 pixels,
  // the full one again at 400.
  EXPECT_EQ(Trim(Texte(0)), u"\\Un parent...\\Fils");
  FArbre->SetBounds(0, 0, 400, 300);
  THorlogeIhm::Avancer(5);
  EXPECT_EQ(Trim(Texte(0)), u"\\" + parent + u"\\Fils");

  // A node shown by its document: its plain text in the path.
  TypeTreeNode html = DefaultHtmlTreeNode(u"<b>Gras</b> et maigre", nullptr);
  const uint32_t h = FArbre->AjouterNoeudFin(f, html);
  EXPECT_EQ(FArbre->Colonne()->CheminNoeud(h, false), parent + u"\\Fils\\Gras et maigre");
}

// Under the update lock the table waits; the selection follows its nodes
// to their new rows.
TEST_F(Treeview, LaSelectionSuitSesNoeudsAuTraversDUneMiseAJour) {
  Construire();
  FArbre->SetActiverMultiSelection(true);
  FArbre->SelectionnerNoeuds({c, e});
  ASSERT_TRUE(FArbre->DebutMiseAJour());
  // True goes to the call that opens the update, false to one made while it is already open. The
  // single FinMiseAJour below ends it in spite of the two calls.
  EXPECT_FALSE(FArbre->DebutMiseAJour());
  const uint32_t z = FArbre->AjouterNoeud(0, cTreePremier, DefaultTreeNode(u"Z", nullptr));
  FNoms[z] = u"Z";
  Ajouter(a, u"A0");
  FArbre->FinMiseAJour();
  // Z on top and A0 before E shift the rows: C goes from the third to the fourth, E from the fifth
  // to the seventh. A selection kept by row would now designate other nodes.
  EXPECT_EQ(Lignes(), u"Z,A,B,C,D,A0,E");
  EXPECT_EQ(FArbre->GetNumerosSelectionnes(), (std::vector<uint32_t>{c, e}));
}

// The arrows exchange the selected node with its sibling; the screen may
// refuse, and the arrows' states follow the node's place.
TEST_F(Treeview, LesFlechesEchangentUnNoeudAvecSonFrere) {
  Construire();
  FArbre->ChangerNoeudSelectionne(c);
  // Both start at the opposite of the expected value, so the checks show that the call really
  // wrote them. C is the last child of A: nothing below, B above.
  bool bas = true, haut = false;
  EXPECT_TRUE(FArbre->DoUpdateEtatBoutonsFleches(bas, haut));
  EXPECT_FALSE(bas);
  EXPECT_TRUE(haut);
  std::vector<std::pair<uint32_t, uint32_t>> demandes;
  bool accepte = false;
  FArbre->OnNodeUpDown = [&](TObjet*, const TypeNodeInfo& O, const TypeNodeInfo& D, bool& AAccept) {
    demandes.emplace_back(O.Numero, D.Numero);
    AAccept = accepte;
  };
  // -1 moves up and 1 moves down. This first request is refused by the handler, so the shape must
  // not change.
  FArbre->DoBoutonFlecheClick(-1);
  EXPECT_EQ(Forme(), u"A(B,C(D)),E");
  accepte = true;
  FArbre->DoBoutonFlecheClick(-1);
  EXPECT_EQ(Forme(), u"A(C(D),B),E");
  EXPECT_EQ(FArbre->GetNumerosSelectionnes(), std::vector<uint32_t>{c});
  // The handler received the moved node first, then the sibling it exchanges with, both times, as
  // the refusal left everything in place.
  EXPECT_EQ(demandes, (std::vector<std::pair<uint32_t, uint32_t>>{{c, b}, {c, b}}));
  // The last sibling has none below.
  FArbre->ChangerNoeudSelectionne(e);
  FArbre->DoBoutonFlecheClick(1);
  // Still two requests: with no sibling to exchange with, the screen is not even asked.
  EXPECT_EQ(demandes.size(), 2u);
  EXPECT_EQ(Forme(), u"A(C(D),B),E");
}

TEST_F(Treeview, LesBoutonsDeDeploiementSontPlatsDansLesDeuxModes) {
  const TJeuxCouleurs jeu = JeuCouleursNeutre();
  for (const bool sombre : {false, true}) {
    OptionsLibrairies.GestionThemesVCL.ModeSombre = sombre;
    FArbre->AppliquerJeuCouleurs(jeu);
    const std::array<TColor, 10>& boutons = FGrille->CouleursBoutons();
    const TColor fond = sombre ? clBlack : clWhite;
    // The first eight colours all equal the background, black in dark mode and white otherwise, so
    // no relief can show on the button.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(boutons[i], fond) << "sombre " << sombre << ", couleur " << i;
  }
  // The option is global to the process and would change the colours of later tests. The checks
  // above do not stop the test when they fail, so this line is reached.
  OptionsLibrairies.GestionThemesVCL.ModeSombre = false;
}

TEST_F(Treeview, LecturesEtHauteursDesLignes) {
  Construire();
  // Two ways to read an unknown number: LireNoeud throws, GetNoeud returns false.
  EXPECT_ANY_THROW(FArbre->LireNoeud(999));
  TypeTreeNode noeud;
  EXPECT_FALSE(FArbre->GetNoeud(999, noeud));
  EXPECT_TRUE(FArbre->EstDescendant(d, a));
  EXPECT_FALSE(FArbre->EstDescendant(a, d));
  // A node is not its own descendant.
  EXPECT_FALSE(FArbre->EstDescendant(d, d));
  // A loop of parents ends the walk.
  TypeTreeNode noeudC = FArbre->LireNoeud(c);
  noeud = FArbre->LireNoeud(d);
  // C and D become each other's parent. Looking for E from D would go round without end, so the
  // walk has to notice it and answer false; C is still found on the way.
  noeudC.NumeroPere = d;
  // Written straight into the table, which records the parent without moving the node in the
  // children lists. This is how an inconsistent tree can be built here.
  FArbre->Arbre().WriteNode(c, noeudC);
  EXPECT_FALSE(FArbre->EstDescendant(d, e));
  EXPECT_TRUE(FArbre->EstDescendant(d, c));
  noeudC.NumeroPere = a;
  FArbre->Arbre().WriteNode(c, noeudC);
  // A parent that is no node counts as the root.
  noeud = FArbre->LireNoeud(d);
  noeud.NumeroPere = 999;
  FArbre->Arbre().WriteNode(d, noeud);
  EXPECT_FALSE(FArbre->EstDescendant(d, a));

  FGrille->DessinerGrille();
  const TPoint surC = Legende(c);
  EXPECT_EQ(FArbre->GetNoeudA(surC.X, surC.Y, noeud), c);
  EXPECT_EQ(noeud.Caption, u"C");
  FArbre->SetShowNodePath(true);
  FGrille->DessinerGrille();
  // With the path shown, height 2 falls in the title row, which belongs to no node: the answer is
  // 0.
  EXPECT_EQ(FArbre->GetNoeudA(surC.X, 2, noeud), 0u);
  FArbre->SetShowNodePath(false);

  TObjet donnee;
  TypeTreeNode avecDonnee = DefaultTreeNode(u"X", &donnee);
  const uint32_t x = FArbre->AjouterNoeudFin(b, avecDonnee);
  // The node is found by the address of its attached object.
  EXPECT_EQ(FArbre->GetNumeroDeData(&donnee), x);

  // Rows of two lines, then back to the default height.
  noeud = FArbre->LireNoeud(b);
  noeud.NombreLignes = 2;
  FArbre->ModifierNoeud(b, noeud);
  FArbre->SetVariableRowHeight(true);
  // NombreLignes takes effect only with variable row heights: B gets two default heights, A keeps
  // one, and turning the option off brings B back to one.
  EXPECT_EQ(FArbre->GetRowHeights(Ligne(b)), 2 * FArbre->DefaultRowHeight());
  EXPECT_EQ(FArbre->GetRowHeights(Ligne(a)), FArbre->DefaultRowHeight());
  FArbre->SetVariableRowHeight(false);
  EXPECT_EQ(FArbre->GetRowHeights(Ligne(b)), FArbre->DefaultRowHeight());

  // The hint of a row is its node's caption, which the screen may change.
  FArbre->SetOnNodeAccederHint([](TObjet*, uint32_t, const TypeTreeNode&, String& ATexte) { ATexte += u" !"; });
  int32_t largeur = 0;
  // The handler receives the caption and may alter it in place: "C" becomes "C !".
  EXPECT_EQ(FArbre->SurAccederHint(FArbre, 0, Ligne(c), u"0", largeur), u"C !");
  FArbre->SetOnNodeForcerHint([this](TObjet*, uint32_t ANumero, const TypeTreeNode&, bool& AAccept) {
    AAccept = ANumero == e;
  });
  EXPECT_TRUE(FArbre->SurForcerHint(FArbre, Ligne(e), u"0"));
  EXPECT_FALSE(FArbre->SurForcerHint(FArbre, Ligne(c), u"0"));
}

// Where a caption's ink starts on its row: the first dark pixel right of
// the deploy button (the glyphs are orange, the text black).
class TreeviewAlignement : public TreeviewLignes {
protected:
  // Scans column by column from the left, over the whole height of the row, and returns the x of
  // the first dark pixel, or -1 if there is none. It reads the last paint, so Peindre must have
  // run.
  int32_t DebutLegende(uint32_t ANumero) {
    const TRect r = Cellule(ANumero);
    const TBitmap& image = *FGrille->BitmapHorsEcran();
    for (int32_t x = FGrille->GetIndentationCumul(Cumul(ANumero)); x < r.Right; ++x)
      for (int32_t y = r.Top; y < r.Bottom; ++y) {
        const TColor p = image.Pixel(x, y);
        // Dark means all three components under 0x50. The orange glyph has one at 0xFF and the
        // lines' grey is at 0x80, so neither is taken for text.
        if ((p & 0xFF) < 0x50 && ((p >> 8) & 0xFF) < 0x50 && ((p >> 16) & 0xFF) < 0x50) return x;
      }
    return -1;
  }
};

TEST_F(TreeviewAlignement, LesLegendesSAlignentSurLesIconesEtLesCoches) {
  FArbre->Glyphes().push_back(
      TypeInfoChar::CreateBasic(C_icon_star, TColor(0x00A5FF), TypeQuorFontState::efsNormal, TypeQuorFontRatio::rGrand));
  const uint32_t sans = Ajouter(0, u"H");
  // Two images, both the first glyph of the list, so that the space to keep is wider than a single
  // icon.
  const uint32_t avec = Ajouter(0, u"H", true, [](TypeTreeNode& N) { N.LeftImageIndex.AjouterTableau({0, 0}); });
  EXPECT_EQ(FArbre->Arbre().MaxLeftImages, 2);
  Peindre();
  EXPECT_GT(DebutLegende(sans), FGrille->GetIndentationCumul(Cumul(sans)) + 10);
  // Space is kept for the largest number of images in the tree, 2 here, even on a node with none.
  // Both captions therefore start at the same x.
  EXPECT_EQ(DebutLegende(sans), DebutLegende(avec));
  FArbre->SetVariableIconSpacing(true);
  Peindre();
  // With variable spacing the node without images gets no reserved space, so its caption starts
  // more than 10 pixels further left.
  EXPECT_LT(DebutLegende(sans) + 10, DebutLegende(avec));

  // A node that only keeps the place of a check lines up with a checked one.
  FArbre->SetVariableIconSpacing(false);
  const uint32_t coche = Ajouter(0, u"H", true, [](TypeTreeNode& N) { N.CheckType = TypeNodeCheck::ncCheck; });
  const uint32_t place = Ajouter(0, u"H", true, [](TypeTreeNode& N) { N.AlignAsCheckType = TypeNodeCheck::ncCheck; });
  Peindre();
  const int32_t x = DebutLegende(place);
  EXPECT_GT(x, DebutLegende(sans));
  // The box is dark too: the checked node's caption is found past it.
  const TRect r = Cellule(coche);
  // Looks for ink on the checked row in the very column where the other caption starts. Both
  // captions are the same letter, whose left stroke must fall on the same x.
  bool encre = false;
  for (int32_t y = r.Top; y < r.Bottom; ++y) {
    const TColor p = FGrille->BitmapHorsEcran()->Pixel(x, y);
    encre = encre || ((p & 0xFF) < 0x50 && ((p >> 8) & 0xFF) < 0x50);
  }
  EXPECT_TRUE(encre);
}

TEST_F(Treeview, Reference) {
  Construire();
  FArbre->Glyphes().push_back(
      TypeInfoChar::CreateBasic(C_icon_star, TColor(0x00A5FF), TypeQuorFontState::efsNormal, TypeQuorFontRatio::rGrand));
  for (uint32_t n : {b, c, d}) {
    TypeTreeNode noeud = FArbre->LireNoeud(n);
    // Mixes the states in one picture: B an empty box, C a selected radio button, D a ticked box,
    // each with an icon, plus the counter on the parents.
    noeud.CheckType = n == c ? TypeNodeCheck::ncRadio : TypeNodeCheck::ncCheck;
    noeud.Checked = n != b;
    noeud.LeftImageIndex.Ajouter(0);
    FArbre->ModifierNoeud(n, noeud);
  }
  FArbre->SetShowCheckCount(true);
  FArbre->ChangerNoeudSelectionne(c);
  Peindre();
  // Compared with a stored picture, so an intended change in the drawing also means renewing that
  // reference.
  EXPECT_TRUE(ConformeAReference(*FGrille->BitmapHorsEcran(), DossierReferences() / "EcranTreeview.png"));
}

} // namespace QuorlinTest::QLTreeviewListeTest
