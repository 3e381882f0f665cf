// The tree view's structure: its list set up for one tree column over a
// tree display table, the node and selection operations, the switches, the
// side buttons, the mouse and the keys, and the drag of nodes.
#include "ui/listframework/QLTreeviewListe.h"

#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLPNGImage.h"
#include "ui/base/QLQuorFontCombinaisons.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/listframework/QLTreeTabAffList.h"
#include "ui/listvalues/QLDragControlQuorlin.h"

#include <algorithm>
#include <unordered_set>

namespace Quorlin {

// Nothing is built here: the table, the column and the event wiring come in AfterConstruction, so
// a virtual call made before then finds no usable FArbre.
TQLTreeviewListe::TQLTreeviewListe(TComponent* AOwner) : THerite(AOwner) {}

TQLTreeviewListe::~TQLTreeviewListe() {
  // The grid lets go of the table's interface before the table goes.
  if (Liste()) SetInterfaceurListe(nullptr);
  // The table is owned through this plain pointer, created in ConfigureTreeview and freed only
  // here.
  delete FArbre;
}

void TQLTreeviewListe::AfterConstruction() {
  THerite::AfterConstruction();
  // The field is written directly because SetShowLines would end in Rafraichir, which reads
  // FArbre, and the table is only created by ConfigureTreeview below.
  FShowLines = true;
  FSelectionSauvee.Vider();
  ConfigureTreeview();
  // The list applied its colour set before the tree could adjust it.
  AdapterCouleurs(*Liste());
}

// Turns the general list into a tree: no fixed rows, no options and one column. The order matters:
// the table comes first because the event handlers hang on it, and its interface is handed to the
// grid only once handlers and column are in place, since from then on the grid asks the table for
// its rows.
void TQLTreeviewListe::ConfigureTreeview() {
  TQuorlinListe& grille = *Liste();
  SetOptions({});
  SetFixedRows(0);
  SetFixedCols(0);
  SetRowCount(0);
  SetOrvikOptions({});
  SetDefaultRowHeight(grille.NiveauZoom() == 1 ? 16 : grille.Zoomer(16));
  grille.SetColor(GetCouleurFondFenetre());
  grille.SetShowHint(true);
  SetScrollBars(ssVertical);

  FGlyphes = std::make_unique<std::vector<TypeInfoChar>>();
  FImages.clear();

  FArbre = Nouveau<TTableAffTreeList>();
  // The number is noted before the handler answers, because DoDeploiement later reads
  // FNoeudDeploye to know which node its closing event is about. Without a handler, AAccept keeps
  // the value the table gave it.
  FArbre->OnExpanding = [this](TObjet*, uint32_t ANumero, const TypeTreeNode& ANode, bool& AAccept) {
    FNoeudDeploye = ANumero;
    if (OnNodeExpanding) OnNodeExpanding(this, ANumero, ANode, AAccept);
  };
  // One handler serves both collapses, so a node folded because it lost its last child reaches
  // OnNodeCollapsing just as one folded by the user does.
  auto replier = [this](TObjet*, uint32_t ANumero, const TypeTreeNode& ANode, bool& AAccept) {
    FNoeudDeploye = ANumero;
    if (OnNodeCollapsing) OnNodeCollapsing(this, ANumero, ANode, AAccept);
  };
  FArbre->OnCollapsing = replier;
  FArbre->OnChildlessCollapsing = replier;
  FArbre->OnChecked = [this](TObjet*, uint32_t ANumero, const TypeTreeNode& ANode, TypeCheckContext AContexte) {
    if (OnNodeChecked) OnNodeChecked(this, ANumero, ANode, AContexte);
  };
  FArbre->OnDeleting = [this](TObjet*, const std::vector<uint32_t>& ANumeros, bool& AAccept) {
    // Deletion is accepted by default; a handler only has to act to refuse it.
    AAccept = true;
    if (OnNodeDeleting) OnNodeDeleting(this, ANumeros, AAccept);
  };
  // Each refresh of the table ends here, which keeps the grid's row count equal to the number of
  // visible nodes.
  FArbre->OnRefresh = [this] { MettreAJourLignes(); };

  grille.SurEtapeDessin = [this](TObjet*, int32_t AEtape, bool&) { DoPaint(AEtape); };
  AppliquerTailleLignes(0);

  FColonne = TInfoColonneTreeList::CreateColTreeList(this);
  AjouterColonne(FColonne);

  SurSelection = [this](TObjet*) { DeclencherNodeChange(); };
  SurSuppression = [this](TObjet*) {
    // The deleted nodes take their rows along: the node that comes to
    // stand on the last selected row (or the last row) is selected.
    const std::vector<uint32_t> lignes = GetSelection();
    // Read before the deletion, which changes the rows. With leaves on rows 3 and 4 deleted out of
    // six, derniere is 4 and four rows remain, so the node formerly on row 6 is selected. Rows
    // count from 1, hence 0 for an empty selection.
    const int32_t derniere = lignes.empty() ? 0 : int32_t(*std::max_element(lignes.begin(), lignes.end()));
    SupprimerNoeuds(GetNumerosSelectionnes());
    const int32_t ligne = std::min(derniere, FArbre->GetRowCount());
    ChangerNoeudSelectionne(ligne > 0 ? FArbre->GetNodeAtRow(ligne) : 0);
  };
  OnKeyDown = [this](TObjet*, uint16_t& AKey, TShiftState AShift) { TraiterTouche(AKey, AShift); };
  OnBoutonPlusClick = [this](TObjet*) { CreerNoeud(); };
  OnBoutonCrayonClick = [this](TObjet*) { EditerNoeudSelectionne(); };
  SetInterfaceurListe(FArbre->GetInterfaceurListe());

  LibelleExtraction().SetVisible(false);
  LibelleSelection().SetVisible(false);
  SetAvecBouton(TypeBoutonInterne::bDeploiement, true);
  AjusterLargeurColonne();
}

// The single column takes all the width the grid does not use for anything else: 300 wide with 40
// outside the columns gives 260. The result is held at 0 when the control is narrower than that,
// and nothing is done while there is no column.
void TQLTreeviewListe::AjusterLargeurColonne() {
  if (NombreColonnes() > 0) SetColWidths(0, std::max(0, Width() - GetLargeurHorsColonnes()));
}

// Reports the topmost selected node, since the numbers come sorted by row. With no selection, or a
// node that can't be read, the handler gets number 0 and a default node, so it must test the
// number before using the node.
void TQLTreeviewListe::DeclencherNodeChange() {
  if (!OnNodeChange) return;
  const std::vector<uint32_t> numeros = GetNumerosSelectionnes();
  TypeTreeNode noeud;
  if (numeros.empty() || !FArbre->ReadNode(numeros.front(), noeud)) {
    OnNodeChange(this, 0, TypeTreeNode{});
    return;
  }
  OnNodeChange(this, numeros.front(), noeud);
}

// ---------------------------------------------------------------------------
// Nodes

uint32_t TQLTreeviewListe::AjouterNoeud(uint32_t APere, uint8_t AMode, const TypeTreeNode& ANoeud) {
  return FArbre->AddChild(APere, AMode, ANoeud);
}

// Copies the caller's content into the stored node but leaves its place in the tree alone: the
// parent's number and the children's list stay those of the table, so a stale or freshly made X
// cannot break the links. An unknown number changes nothing.
void TQLTreeviewListe::ModifierNoeud(uint32_t ANumero, const TypeTreeNode& X) {
  TypeTreeNode S;
  if (!FArbre->ReadNode(ANumero, S)) return;
  // Compared before the copy below: once S has taken X's CheckType, a change of that field could
  // no longer be seen.
  const bool cocheChangee = X.Checked != S.Checked || X.CheckType != S.CheckType;
  S.IdString = X.IdString;
  S.ClassInfo = X.ClassInfo;
  S.ExtendedInfo = X.ExtendedInfo;
  S.Data = X.Data;
  S.Tag = X.Tag;
  S.NumeroData = X.NumeroData;
  S.Numeros = X.Numeros;
  S.Caption = X.Caption;
  S.Enabled = X.Enabled;
  S.CheckType = X.CheckType;
  S.CheckCtrls = X.CheckCtrls;
  S.LeftImageIndex = X.LeftImageIndex;
  S.LeftImageIndexExpanded = X.LeftImageIndexExpanded;
  S.RightImageIndex = X.RightImageIndex;
  S.CustomIdInteger = X.CustomIdInteger;
  S.CustomSortIndex = X.CustomSortIndex;
  S.NombreLignes = X.NombreLignes;
  S.HasChildren = X.HasChildren;
  S.ActionDrop = X.ActionDrop;
  S.IndexDropIn = X.IndexDropIn;
  S.LockEnableCheck = X.LockEnableCheck;
  S.FontColor = X.FontColor;
  S.FontStyles = X.FontStyles;
  if (X.HtmlDocument != S.HtmlDocument) {
    // The stored node owns its document: the one it leaves goes.
    if (X.HtmlDocument) delete S.HtmlDocument;
    S.HtmlDocument = X.HtmlDocument;
  }
  // Checked is not among the copied fields. The node is written with its new check type and rules
  // first, then SetChecked makes the change itself, so that the radio groups and the parent and
  // child links are applied instead of a bare flag being stored.
  FArbre->WriteNode(ANumero, S);
  if (cocheChangee) FArbre->SetChecked(ANumero, X.Checked, TypeCheckContext::ccConstraints);
}

// The update bracket groups the deletion into one refresh and restores the selection by node
// number for the nodes that remain. When the bracket was opened by an outer caller, closing it is
// left to that caller.
void TQLTreeviewListe::SupprimerNoeuds(const std::vector<uint32_t>& ANumeros) {
  const bool ouverte = DebutMiseAJour();
  FArbre->DeleteNodes(ANumeros);
  if (ouverte) FinMiseAJour();
}

void TQLTreeviewListe::Vider() {
  FArbre->Clear();
  MettreAJourLignes();
}

bool TQLTreeviewListe::GetNoeud(uint32_t ANumero, TypeTreeNode& ANoeud) const {
  return FArbre->ReadNode(ANumero, ANoeud);
}

// For callers that need the node to exist; GetNoeud is the one to use when its absence is an
// ordinary case.
TypeTreeNode TQLTreeviewListe::LireNoeud(uint32_t ANumero) const {
  TypeTreeNode noeud;
  if (!FArbre->ReadNode(ANumero, noeud)) FArbre->GetArticle(ANumero, 1);  // raises the missing-article error
  return noeud;
}

// Grid rows count from 0 and include the fixed ones, while the table's rows count from 1. Without
// a path row, grid row 0 is table row 1; with it (one fixed row), grid row 1 is table row 1 and
// grid row 0 holds no node.
uint32_t TQLTreeviewListe::NoeudLigneGrille(int32_t ALigneGrille) {
  if (ALigneGrille < FixedRows()) return 0;
  return FArbre->GetNodeAtRow(ALigneGrille - FixedRows() + 1);
}

// The inverse of NoeudLigneGrille. A node hidden under a collapsed parent has no row and gives -1,
// because 0 is a valid grid row.
int32_t TQLTreeviewListe::LigneGrilleNoeud(uint32_t ANumero) {
  const int32_t ligne = FArbre->GetRowOfNode(ANumero);
  return ligne > 0 ? ligne + FixedRows() - 1 : -1;
}

// Returns 0 when the point is on a fixed row or outside the rows; a negative row from MouseCoord
// is caught by the same test. Use ANoeud only when the result is not 0.
uint32_t TQLTreeviewListe::GetNoeudA(int32_t X, int32_t Y, TypeTreeNode& ANoeud) {
  const TListCoord c = Liste()->MouseCoord(X, Y);
  if (c.Y < FixedRows()) return 0;
  const uint32_t n = NoeudLigneGrille(c.Y);
  return n != 0 && FArbre->ReadNode(n, ANoeud) ? n : 0;
}

// ALigne is a table row, from 1, whereas AbsoluteIndex counts from 0: row 5 gives 4. A false
// answer can still leave Numero or AbsoluteIndex filled, so the result must be tested rather than
// the fields.
bool TQLTreeviewListe::GetInfoNoeud(int32_t ALigne, TypeNodeInfo& AInfo) {
  AInfo = TypeNodeInfo{};
  if (ALigne < 1) return false;
  AInfo.Numero = FArbre->GetNodeAtRow(ALigne);
  AInfo.AbsoluteIndex = ALigne - 1;
  if (AInfo.Numero == 0 || !FArbre->ReadNode(AInfo.Numero, AInfo.Node)) return false;
  TypeTreeNode pere;
  // Index is the node's place among its parent's children, or -1 when the parent can't be read.
  AInfo.Index = FArbre->ReadNode(AInfo.Node.NumeroPere, pere) ? pere.NumerosFils.IndiceDe(AInfo.Numero) : -1;
  return true;
}

bool TQLTreeviewListe::GetInfoNoeudLigne(int32_t ALigneGrille, TypeNodeInfo& AInfo) {
  return GetInfoNoeud(ALigneGrille - FixedRows() + 1, AInfo);
}

uint32_t TQLTreeviewListe::GetNumeroPere(uint32_t ANumero) const { return FArbre->GetParent(ANumero); }
int32_t TQLTreeviewListe::GetNombreFils(uint32_t ANumero) const { return FArbre->GetChildCount(ANumero); }
uint32_t TQLTreeviewListe::GetNoeudSuivant(uint32_t ANumero) const { return FArbre->GetNextSibling(ANumero); }
uint32_t TQLTreeviewListe::GetNoeudPrecedent(uint32_t ANumero) const { return FArbre->GetPrevSibling(ANumero); }
// Direct children only, unsorted. The list can be [0] for a node still awaiting its children, so
// an entry is not necessarily the number of a node.
std::vector<uint32_t> TQLTreeviewListe::GetNumerosFils(uint32_t ANumero) const {
  return FArbre->GetNumerosFils(ANumero, true, false);
}
uint32_t TQLTreeviewListe::GetPremierNoeud() const { return FArbre->GetFirstNode(); }
int32_t TQLTreeviewListe::GetNombreNoeuds() const { return FArbre->GetNodeCount(); }
std::vector<uint32_t> TQLTreeviewListe::GetNumeros() const { return FArbre->GetAllNumbers(); }
// The value dates from the last renumbering; while an update is open it does not yet reflect the
// nodes just added or removed.
int32_t TQLTreeviewListe::GetNombreNiveaux() const { return FArbre->MaxLevel; }

// Reads the nodes one after the other and compares pointers, so the cost grows with the tree. The
// first match wins when several nodes share the object, and a null AData matches the first node
// that carries none.
uint32_t TQLTreeviewListe::GetNumeroDeData(const TObjet* AData) const {
  TypeTreeNode noeud;
  for (uint32_t n : FArbre->GetAllNumbers())
    if (FArbre->ReadNode(n, noeud) && noeud.Data == AData) return n;
  return 0;
}

// Strict: a node is not its own descendant. With 7 under 5 under 2, asking for 7 and 2 climbs to
// 5, then to 2, and answers true, while 2 and 2 climbs to the root and answers false. The root, 0,
// is never matched as an ancestor.
bool TQLTreeviewListe::EstDescendant(uint32_t ANumero, uint32_t AAncetre) const {
  std::unordered_set<uint32_t> vus;
  TypeTreeNode noeud;
  // The set of numbers already met ends the climb if the parent links ever form a loop.
  for (uint32_t n = ANumero; n != 0 && vus.insert(n).second && FArbre->ReadNode(n, noeud);) {
    n = noeud.NumeroPere;
    if (n != 0 && n == AAncetre) return true;
  }
  return false;
}

// A recursive expansion touches many nodes; the bracket leaves a single refresh at the end and
// keeps the selection.
void TQLTreeviewListe::DeployerNoeud(uint32_t ANumero, bool ARecursif) {
  const bool ouverte = DebutMiseAJour();
  FArbre->ExpandNode(ANumero, ARecursif);
  if (ouverte) FinMiseAJour();
}

// A node without a box or a disabled one is left as it is. The change is passed on as a user
// action, unlike the one in ModifierNoeud, so the table and the OnNodeChecked handler can tell
// them apart.
void TQLTreeviewListe::BasculerCoche(uint32_t ANumero) {
  TypeTreeNode noeud;
  if (!FArbre->ReadNode(ANumero, noeud) || noeud.CheckType == TypeNodeCheck::ncNone || !noeud.Enabled) return;
  FArbre->SetChecked(ANumero, !noeud.Checked, TypeCheckContext::ccUserAction);
  Rafraichir();
}

// Painting waits while the table is updating, since its rows may not match the nodes until
// EndUpdate refreshes them.
void TQLTreeviewListe::Rafraichir() {
  if (!FArbre->IsUpdating()) Invalidate();
}

void TQLTreeviewListe::MettreAJourLignes() {
  // The list's own bracket: the table is not told, so no refresh of its
  // own comes back here.
  const bool ouverte = THerite::DebutMiseAJour();
  MettreAJourLignesSeules();
  if (ouverte) THerite::FinMiseAJour();
}

// Opens no bracket of its own: ChangeScale and MettreAJourLignes call it inside theirs. The row
// count is set before the heights, because a height can only be given to a row that exists.
void TQLTreeviewListe::MettreAJourLignesSeules() {
  SetNombreLignes(FArbre->GetRowCount(), 0, 0);
  if (!FVariableRowHeight) return;
  TypeTreeNode noeud;
  // i counts from 0, the table's rows from 1 and the grid's from after the fixed rows. A node of 3
  // lines with a default height of 16 gets 48; one that gives 0 lines still gets one.
  for (int32_t i = 0; i < FArbre->GetRowCount(); ++i)
    if (FArbre->ReadNode(FArbre->GetNodeAtRow(i + 1), noeud))
      SetRowHeights(i + FixedRows(), DefaultRowHeight() * std::max(1, noeud.NombreLignes));
}

// Gathers what the drawing and the mouse need to place a node: the table supplies its level
// information, then the column completes it. Both must succeed. Without a sort index the method
// stops before touching AInfo.
bool TQLTreeviewListe::GetInfoCumulNoeud(uint32_t ANumero, TypeInfoCumul& AInfo) {
  TRef<IInterfaceurListe> interfaceur = GetInterfaceurListe();
  if (!interfaceur || !interfaceur->GetIndexTri()) return false;
  AInfo = TypeInfoCumul{};
  TypeInfosCell cellule;
  return interfaceur->GetInfoCumul(ANumero, AInfo) && FColonne->CompleterInfosCumul(ANumero, AInfo, cellule);
}

// ---------------------------------------------------------------------------
// Selection

std::vector<uint32_t> TQLTreeviewListe::GetNumerosSelectionnes() const {
  std::vector<uint32_t> lignes = GetSelection();
  // Sorting by row makes the result follow the tree whatever order the rows were selected in;
  // callers rely on it when they take the first number as the topmost node. Rows without a node
  // are dropped, so the result can be shorter than the selection.
  std::sort(lignes.begin(), lignes.end());
  std::vector<uint32_t> numeros;
  for (uint32_t l : lignes)
    if (const uint32_t n = FArbre->GetNodeAtRow(int32_t(l))) numeros.push_back(n);
  return numeros;
}

// "Last" means lowest on the screen, the highest selected row, and not the row selected most
// recently.
uint32_t TQLTreeviewListe::GetDernierNoeudSelectionne() const {
  const std::vector<uint32_t> lignes = GetSelection();
  if (lignes.empty()) return 0;
  return FArbre->GetNodeAtRow(int32_t(*std::max_element(lignes.begin(), lignes.end())));
}

void TQLTreeviewListe::SelectionnerNoeud(uint32_t ANumero) {
  // The parents must be open before the row is asked for, since a hidden node has none. If there
  // is still no row, the selection is left empty.
  FArbre->MakeVisible(ANumero);
  ViderSelection();
  const int32_t ligne = FArbre->GetRowOfNode(ANumero);
  if (ligne > 0) SelectionnerLigne(uint32_t(ligne));
  RendreSelectionVisible();
  Invalidate();
}

void TQLTreeviewListe::SelectionnerNoeuds(const std::vector<uint32_t>& ANumeros) {
  ViderSelection();
  for (uint32_t n : ANumeros) {
    FArbre->MakeVisible(n);
    const int32_t ligne = FArbre->GetRowOfNode(n);
    if (ligne > 0) SelectionnerLigne(uint32_t(ligne));
  }
  Rafraichir();
}

// Selects the node and raises OnNodeChange itself, with the node freshly read. When the number has
// no row, the selection stays empty and this method raises nothing.
void TQLTreeviewListe::ChangerNoeudSelectionne(uint32_t ANumero) {
  ViderSelection();
  SelectionnerNoeud(ANumero);
  const int32_t ligne = FArbre->GetRowOfNode(ANumero);
  if (ligne > 0) {
    SelectionnerLigne(uint32_t(ligne));
    if (OnNodeChange) OnNodeChange(this, ANumero, LireNoeud(ANumero));
  }
  Rafraichir();
}

bool TQLTreeviewListe::EditerNoeudSelectionne() {
  const std::vector<uint32_t> lignes = GetSelection();
  if (lignes.empty()) return false;
  const uint32_t premiere = *std::min_element(lignes.begin(), lignes.end());
  TQuorlinListe* grille = Liste();
  if (grille->CanFocus()) grille->SetFocus();
  // The topmost selected row is edited, converted from table to grid numbering: row 3 without
  // fixed rows is grid row 2.
  return grille->EditerCellule({0, int32_t(premiere) + FixedRows() - 1});
}

// Adds an empty node under the topmost selected one, or at the top level without a selection, then
// opens its caption for input. The node exists before the user has typed anything, so an abandoned
// input has to delete it again.
void TQLTreeviewListe::CreerNoeud() {
  const TypeTreeNode nouveau = DefaultTreeNode(String(), nullptr);
  const std::vector<uint32_t> selection = GetNumerosSelectionnes();
  uint32_t m;
  if (selection.empty()) {
    m = AjouterNoeud(0, cTreePremier, nouveau);
  } else {
    m = AjouterNoeud(selection.front(), cTreePremier, nouveau);
    // The parent is expanded so that the new node has a row to be edited in.
    FArbre->ExpandNode(selection.front(), false);
  }
  if (m == 0) return;
  const int32_t ligne = LigneGrilleNoeud(m);
  // The input waits in a loop of its own, during which the tree may go.
  TPointeurFaible<TQLTreeviewListe> vivant(this);
  const bool valide = ligne >= 0 && Liste()->EditerCellule({0, ligne});
  // This test must come before any use of a member, since the object itself may have been
  // destroyed during the input.
  if (!vivant) return;
  if (valide) {
    ViderSelection();
    // The row is asked for again instead of being derived from ligne, because the tree can have
    // changed while the input was open.
    SelectionnerLigne(uint32_t(FArbre->GetRowOfNode(m)));
  } else {
    SupprimerNoeuds({m});
  }
}

// ---------------------------------------------------------------------------
// Switches

bool TQLTreeviewListe::ActiverCreation() const { return GetAvecBouton(TypeBoutonInterne::bPlus); }
void TQLTreeviewListe::SetActiverCreation(bool A) { SetAvecBouton(TypeBoutonInterne::bPlus, A); }

namespace {

// Reads the whole set, changes one option and writes it back, so the other options keep their
// state.
void BasculerOption(TQLCustomSkinListe& AListe, TOrvikOption AOption, bool AValeur) {
  TOrvikOptions options = AListe.OrvikOptions();
  if (AValeur)
    options.Inclure(AOption);
  else
    options.Exclure(AOption);
  AListe.SetOrvikOptions(options);
}

} // namespace

bool TQLTreeviewListe::ActiverDragDrop() const { return OrvikOptions().Contient(TOrvikOption::AvecDragDrop); }
void TQLTreeviewListe::SetActiverDragDrop(bool A) { BasculerOption(*this, TOrvikOption::AvecDragDrop, A); }
bool TQLTreeviewListe::ActiverEdition() const { return OrvikOptions().Contient(TOrvikOption::AvecModification); }
// The pencil button and the right to modify are two separate settings that must move together;
// ActiverEdition reads only the second. SetActiverSuppression pairs the bin button with its option
// in the same way.
void TQLTreeviewListe::SetActiverEdition(bool A) {
  SetAvecBouton(TypeBoutonInterne::bCrayon, A);
  BasculerOption(*this, TOrvikOption::AvecModification, A);
}
bool TQLTreeviewListe::ActiverMultiSelection() const { return OrvikOptions().Contient(TOrvikOption::AvecMultiSelec); }
void TQLTreeviewListe::SetActiverMultiSelection(bool A) { BasculerOption(*this, TOrvikOption::AvecMultiSelec, A); }
bool TQLTreeviewListe::ActiverSuppression() const { return OrvikOptions().Contient(TOrvikOption::AvecSuppression); }
void TQLTreeviewListe::SetActiverSuppression(bool A) {
  SetAvecBouton(TypeBoutonInterne::bPoubelle, A);
  BasculerOption(*this, TOrvikOption::AvecSuppression, A);
}

// For switches that change only how nodes are painted: the rows and their heights are not
// recomputed.
void TQLTreeviewListe::ChangerAffichage(bool& AChamp, bool AValeur) {
  AChamp = AValeur;
  Rafraichir();
}

void TQLTreeviewListe::SetShowChildCount(bool A) { ChangerAffichage(FShowChildCount, A); }
void TQLTreeviewListe::SetShowCheckCount(bool A) { ChangerAffichage(FShowCheckCount, A); }
void TQLTreeviewListe::SetShowLines(bool A) { ChangerAffichage(FShowLines, A); }
void TQLTreeviewListe::SetLockButtons(bool A) {
  FLockButtons = A;
  Invalidate();
}

// The path occupies one fixed row above the nodes. Turning it on makes sure a row exists before it
// is declared fixed; turning it off releases the fixed row before dropping one from the count.
// MettreAJourLignes then sets the count from the table in both cases.
void TQLTreeviewListe::SetShowNodePath(bool A) {
  FShowNodePath = A;
  if (A) {
    SetRowCount(std::max(1, RowCount()));
    SetFixedRows(1);
    SetRowHeights(0, DefaultRowHeight());
  } else {
    SetFixedRows(0);
    SetRowCount(std::max(0, RowCount() - 1));
  }
  MettreAJourLignes();
}

void TQLTreeviewListe::SetVariableRowHeight(bool A) {
  // The heights have to be reset here, while the flag is still set: once it is off,
  // MettreAJourLignesSeules no longer touches them and tall rows would stay tall.
  if (FVariableRowHeight && !A) {
    const bool ouverte = THerite::DebutMiseAJour();
    for (int32_t r = 0; r < RowCount(); ++r) SetRowHeights(r, DefaultRowHeight());
    if (ouverte) THerite::FinMiseAJour();
  }
  FVariableRowHeight = A;
  MettreAJourLignes();
}

void TQLTreeviewListe::SetVariableIconSpacing(bool A) {
  FVariableIconSpacing = A;
  MettreAJourLignes();
}

// The grid's handler reads the stored event at each call. The hint starts as the node's caption
// and the event may replace it, so passing an empty event still leaves captions as hints. Fixed
// rows give an empty text.
void TQLTreeviewListe::SetOnNodeAccederHint(TProcNodeStringEvent A) {
  FOnNodeAccederHint = std::move(A);
  SurAccederHint = [this](TObjet*, int32_t, int32_t ALigne, const String&, int32_t&) {
    TypeTreeNode noeud;
    const uint32_t n = NoeudLigneGrille(ALigne);
    if (n == 0 || !FArbre->ReadNode(n, noeud)) return String();
    String texte = noeud.Caption;
    if (FOnNodeAccederHint) FOnNodeAccederHint(this, n, noeud, texte);
    return texte;
  };
}

// Without an event, or on a row that holds no node, no hint is forced.
void TQLTreeviewListe::SetOnNodeForcerHint(TProcAcceptNodeEvent A) {
  FOnNodeForcerHint = std::move(A);
  SurForcerHint = [this](TObjet*, int32_t ALigne, const String&) {
    TypeTreeNode noeud;
    const uint32_t n = NoeudLigneGrille(ALigne);
    bool accepte = false;
    if (n != 0 && FArbre->ReadNode(n, noeud) && FOnNodeForcerHint) FOnNodeForcerHint(this, n, noeud, accepte);
    return accepte;
  };
}

// ---------------------------------------------------------------------------
// What the tree changes of the list

void TQLTreeviewListe::DoBoutonFlecheClick(intptr_t ATag) {
  const std::vector<uint32_t> lignes = GetSelection();
  TypeNodeInfo o, d;
  if (lignes.size() == 1 && GetInfoNoeud(int32_t(lignes.front()), o)) {
    const uint32_t frere = ATag > 0 ? FArbre->GetNextSibling(o.Numero) : FArbre->GetPrevSibling(o.Numero);
    const int32_t ligneFrere = frere ? FArbre->GetRowOfNode(frere) : 0;
    if (frere != 0 && GetInfoNoeud(ligneFrere, d)) {
      bool accepte = true;
      if (OnNodeUpDown) OnNodeUpDown(this, o, d, accepte);
      if (accepte && FArbre->MoveNode(o.Numero, ATag > 0 ? 1 : -1)) {
        ViderSelection();
        // The new row is read from the table, since it is not simply the sibling's old one. A leaf
        // on row 3 moved below a sibling on row 4 with two visible children ends on row 6.
        SelectionnerLigne(uint32_t(FArbre->GetRowOfNode(o.Numero)));
      }
    }
  }
  THerite::DoBoutonFlecheClick(ATag);
}

// Both flags start false, so a handler has to enable what it allows; without one, the table
// decides for a single node.
bool TQLTreeviewListe::DoUpdateEtatBoutonsFleches(bool& ABasEnabled, bool& AHautEnabled) {
  ABasEnabled = false;
  AHautEnabled = false;
  if (OnNodeAcceptUpDown) {
    OnNodeAcceptUpDown(this, GetNumerosSelectionnes(), ABasEnabled, AHautEnabled);
  } else {
    const std::vector<uint32_t> numeros = GetNumerosSelectionnes();
    // Both counts are tested because rows without a node are missing from the numbers: two
    // selected rows could otherwise pass for one node.
    if (numeros.size() == 1 && GetSelection().size() == 1) FArbre->GetMoveStates(numeros.front(), ABasEnabled, AHautEnabled);
  }
  return true;
}

void TQLTreeviewListe::UpdateEtatBoutonsFleches() {
  THerite::UpdateEtatBoutonsFleches();
  const std::vector<uint32_t> lignes = GetSelection();
  const bool selection = !lignes.empty();
  if (GetAvecBouton(TypeBoutonInterne::bPoubelle))
    if (TQLSkinListeBoutonImage* b = GetBoutonInterne(TypeBoutonInterne::bPoubelle)) {
      bool actif = selection;
      if (selection && SurRequeteSuppression)
        actif = SurRequeteSuppression(this, {0, int32_t(*std::min_element(lignes.begin(), lignes.end()))});
      b->SetEnabled(actif);
    }
  // The table exists only from ConfigureTreeview on; if the buttons are updated before that, they
  // are treated as having no rows to expand or export.
  const bool lignesAffichees = FArbre && FArbre->GetRowCount() > 0;
  for (TypeBoutonInterne genre : {TypeBoutonInterne::bDeploiement, TypeBoutonInterne::bExport})
    if (GetAvecBouton(genre))
      if (TQLSkinListeBoutonImage* b = GetBoutonInterne(genre)) b->SetEnabled(lignesAffichees);
  if (GetAvecBouton(TypeBoutonInterne::bCrayon))
    if (TQLSkinListeBoutonImage* b = GetBoutonInterne(TypeBoutonInterne::bCrayon)) b->SetEnabled(selection);
}

void TQLTreeviewListe::DoDeploiement(bool ADeployer) {
  // The inherited call comes first: it is what makes the table ask about the node, and so what
  // sets FNoeudDeploye through the expanding and collapsing handlers.
  THerite::DoDeploiement(ADeployer);
  const TProcNodeEvent& evenement = ADeployer ? OnNodeExpanded : OnNodeCollapsed;
  if (!evenement) return;
  // The grid deploys the rows under the pointer or the selection: the node
  // is the one the table was last asked about.
  TypeTreeNode noeud;
  const uint32_t n = FNoeudDeploye;
  if (!FArbre->ReadNode(n, noeud)) noeud = TypeTreeNode{};
  evenement(this, n, noeud);
}

// The deploy buttons of a tree are flat: their faces take the plain cell's
// background.
void TQLTreeviewListe::AdapterCouleurs(TQuorlinListe& AListe) {
  std::array<TColor, 10> boutons = AListe.CouleursBoutons();
  // Only the first eight of the ten colours are replaced; the last two keep the values of the
  // list.
  std::fill(boutons.begin(), boutons.begin() + 8, AListe.CouleurFondEtat(TListOrvikDrawState()));
  AListe.SetCouleursBoutons(boutons);
}

// Notes whether the press falls on the node that is already selected, which DoMouseUp then takes
// as a request to edit. It has to be decided at the press: by the release, the press itself may
// have selected the node. Double clicks are excluded.
void TQLTreeviewListe::DoBeforeMouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  THerite::DoBeforeMouseDown(AButton, AShift, X, Y);
  FSecondClic = false;
  if (AButton != mbLeft || AShift.Contient(ssDouble)) return;
  const TListCoord c = Liste()->MouseCoord(X, Y);
  const uint32_t n = c.Y >= FixedRows() ? NoeudLigneGrille(c.Y) : 0;
  if (n != 0 && n == GetDernierNoeudSelectionne()) FSecondClic = true;
}

// Splits the row at the node's indentation. A click on the box toggles it and stops there, while a
// second click on the text opens the input. Disabled nodes react to neither.
void TQLTreeviewListe::DoMouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  THerite::DoMouseUp(AButton, AShift, X, Y);
  const TListCoord c = Liste()->MouseCoord(X, Y);
  const uint32_t n = c.Y >= FixedRows() ? NoeudLigneGrille(c.Y) : 0;
  TypeTreeNode noeud;
  TypeInfoCumul cumul;
  if (n == 0 || !FArbre->ReadNode(n, noeud) || !GetInfoCumulNoeud(n, cumul) || !noeud.Enabled) return;
  const int32_t gauche = Liste()->GetIndentationCumul(cumul);
  const bool avecCoche = noeud.CheckType != TypeNodeCheck::ncNone;
  // The box is as wide as the row is high. With an indentation of 32 and a height of 16, X from 32
  // to 48 is the box and the text starts at 49, because the box is tested first and returns.
  if (avecCoche && X >= gauche && X <= gauche + DefaultRowHeight()) {
    bool accepte = true;
    if (OnNodeChecking) OnNodeChecking(this, n, noeud, accepte);
    if (accepte) {
      BasculerCoche(n);
      Rafraichir();
    }
    return;
  }
  if (FSecondClic && X >= gauche + (avecCoche ? DefaultRowHeight() : 0)) {
    // Cleared before the input opens, so the same press cannot start a second one; no member is
    // touched after EditerCellule.
    FSecondClic = false;
    TQuorlinListe* grille = Liste();
    // Focused first: the input waits in a loop of its own, during which the
    // tree may go.
    if (grille->CanFocus()) grille->SetFocus();
    grille->EditerCellule(c);
  }
}

// Space acts on the topmost selected node only. The plus key and F2 take the same paths as the
// side buttons, and only when the matching switch is on. AKey is left unchanged.
void TQLTreeviewListe::TraiterTouche(uint16_t& AKey, TShiftState) {
  switch (AKey) {
    case VK_SPACE: {
      const std::vector<uint32_t> numeros = GetNumerosSelectionnes();
      if (!numeros.empty()) BasculerCoche(numeros.front());
      break;
    }
    case VK_ADD:
      if (ActiverCreation() && OnBoutonPlusClick) OnBoutonPlusClick(this);
      break;
    case VK_F2:
      if (ActiverEdition()) EditerNoeudSelectionne();
      break;
    default: break;
  }
}

// Suspends both the list and the table. The selection is saved as node numbers, since rows shift
// during the update, and only when this call opened the table's bracket, so a nested call does not
// overwrite what the outer one saved.
bool TQLTreeviewListe::DebutMiseAJour() {
  THerite::DebutMiseAJour();
  const bool ouverte = FArbre->BeginUpdate();
  if (ouverte) {
    FSelectionSauvee.Vider();
    for (uint32_t n : GetNumerosSelectionnes()) FSelectionSauvee.Ajouter(n);
  }
  return ouverte;
}

void TQLTreeviewListe::FinMiseAJour() {
  // EndUpdate must run first, because its refresh gives the nodes their new rows. A saved node
  // that moved from row 4 to row 6 is selected on row 6, and one deleted or hidden is dropped. If
  // nothing was selected at the start, a selection made during the update is kept.
  if (FArbre->EndUpdate() && !FSelectionSauvee.EstVide()) {
    ViderSelection();
    for (uint32_t n : FSelectionSauvee)
      if (const int32_t ligne = FArbre->GetRowOfNode(n); ligne > 0) SelectionnerLigne(uint32_t(ligne));
    FSelectionSauvee.Vider();
  }
  // The list's bracket closes last, so the new row count and the restored selection both fall
  // inside it.
  THerite::FinMiseAJour();
}

void TQLTreeviewListe::DoPostResize() {
  THerite::DoPostResize();
  // The inherited bracket is enough: a new width changes no node, so the table need not refresh
  // and the selection need not be saved.
  const bool ouverte = THerite::DebutMiseAJour();
  AjusterLargeurColonne();
  if (ouverte) THerite::FinMiseAJour();
}

void TQLTreeviewListe::ChangeScale(int32_t M, int32_t D) {
  THerite::ChangeScale(M, D);
  // Scaling can happen before the table is built; there are then no rows to adjust.
  if (!FArbre) return;
  const bool ouverte = THerite::DebutMiseAJour();
  AjusterLargeurColonne();
  // Multi-line rows are multiples of the default height, so they are computed again after the
  // inherited call has scaled.
  MettreAJourLignesSeules();
  if (ouverte) THerite::FinMiseAJour();
}

// ---------------------------------------------------------------------------
// Dragging nodes

bool TQLTreeviewListe::DoDragCreate(TListCoord AOrigin, TDragControlQuorlin*& ADrag) {
  TypeNodeInfo o;
  if (!GetInfoNoeudLigne(AOrigin.Y, o)) return false;
  // The grid frees the drag object it offered when another one is given.
  auto* drag = new TDragControlQuorlin(Liste(), TDragAction::dlaChangerPosition);
  TRef<ITreeviewDragInfo> info = Nouveau<TTreeViewDragInfo>(o);
  drag->DicoExtensions().AjouterExtension(ITreeviewDragInfo::IID, info.Get());
  drag->Title = o.Node.Caption;
  ADrag = drag;
  return OnDragCreate ? OnDragCreate(this, o, drag) : true;
}

// The hint set here tells the user why the drop is refused; DoDragInfos clears it on each pass
// over a pair of nodes, so it does not linger on the next target.
void TQLTreeviewListe::RefuserDepot(TDragControlQuorlin& ADrag) {
  ADrag.SetLookDragAction(TDragAction::dlaChangerPosition);
  ADrag.SetAcceptDrag(false);
  ADrag.Hint = Res(QLTreeviewListe_RS_ParentError);
}

// The mark shows where the node will land: dragged down from row 2 to row 5 it goes after the
// target, so the line is at the bottom; dragged up, it goes before, at the top.
void TQLTreeviewListe::PlacerAutour(TDragControlQuorlin& ADrag, int32_t ALigneOrigine, int32_t ALigneDestination) {
  ADrag.SetLookDragAction(TDragAction::dlaChangerPosition);
  ADrag.OverlayLine = ALigneOrigine < ALigneDestination ? TDragControlQuorlin::TDropLinePosition::dlpBottom
                                                        : TDragControlQuorlin::TDropLinePosition::dlpTop;
}

// Decides, as the pointer moves, whether the node may be dropped and how. The look set here is
// more than display: DoDropInfos reads it back to choose between dropping inside and placing
// beside.
void TQLTreeviewListe::DoDragInfos(TDragControlQuorlin* ADrag, TDragState AState, TListCoord AOrigin,
                                   TListCoord ADestination) {
  if (!ADrag) return;
  TypeNodeInfo o, d;
  const bool lueO = GetInfoNoeudLigne(AOrigin.Y, o);
  const bool lueD = GetInfoNoeudLigne(ADestination.Y, d);
  using TAction = TypeElementActionDrop;
  const TypeActionDrop lesDeux{TAction::adDropIn, TAction::adMovePos};
  if (lueO && lueD) {
    const int32_t ro = AOrigin.Y, rd = ADestination.Y;
    ADrag->SetAcceptDrag(rd != ro);
    ADrag->Hint.clear();
    auto dedans = [&] {
      // A node dropped into its present parent would stay where it is, so that is refused.
      ADrag->SetAcceptDrag(d.Numero != o.Node.NumeroPere);
      if (ADrag->AcceptDrag()) {
        ADrag->SetLookDragAction(TDragAction::dlaInsererDedans);
        ADrag->OverlayLine = TDragControlQuorlin::TDropLinePosition::dlpInside;
      } else {
        RefuserDepot(*ADrag);
      }
    };
    // A node can't go under one of its own descendants; refusing it here shows the user what
    // MoveNodeTo would refuse anyway.
    if (ADrag->AcceptDrag() && EstDescendant(d.Numero, o.Numero)) {
      RefuserDepot(*ADrag);
    } else if (ADrag->AcceptDrag()) {
      const TypeActionDrop actions = d.Node.ActionDrop;
      // When the target allows both actions, the half of the cell under the pointer decides. For a
      // cell from 40 to 56 the middle is 48: dragging down, 52 places the node after the target
      // and 44 puts it inside; dragging up, 44 places it before and 52 inside.
      if (actions == lesDeux) {
        Liste()->GlisserToujoursSuivi = true;
        const TRect cellule = Liste()->CellRect(ADestination.X, rd);
        ADrag->OverlayRect = cellule;
        const int32_t ym = (cellule.Top + cellule.Bottom) / 2;
        const int32_t yp = Liste()->ScreenToClient(ADrag->DragPos()).Y;
        if ((ro < rd && yp > ym) || (rd <= ro && yp < ym))
          PlacerAutour(*ADrag, ro, rd);
        else
          dedans();
      } else if (actions.Contient(TAction::adDropIn)) {
        dedans();
      } else if (actions.Contient(TAction::adMovePos)) {
        PlacerAutour(*ADrag, ro, rd);
      } else {
        RefuserDepot(*ADrag);
      }
    }
    // The handler comes last, so it can overrule the look, the hint and the acceptance chosen
    // above.
    if (OnDragInfos) OnDragInfos(Liste(), ADrag, AState, o, d);
    return;
  }
  // A drag of the tree's own that is not over a node gets no decision here; what follows concerns
  // drags from another control.
  if (ADrag->Control() == Liste()) return;
  if (lueD && d.Node.ActionDrop == lesDeux) Liste()->GlisserToujoursSuivi = true;
  if (OnDragInfos) OnDragInfos(Liste(), ADrag, AState, o, d);
}

void TQLTreeviewListe::DoDropInfos(TDragControlQuorlin* ADrag, TDropTargetInfo ATarget, TListCoord AOrigin,
                                   TListCoord ADestination) {
  if (!ADrag) return;
  TypeNodeInfo o, d;
  const bool lueO = GetInfoNoeudLigne(AOrigin.Y, o);
  const bool lueD = GetInfoNoeudLigne(ADestination.Y, d);
  if (ATarget == TDropTargetInfo::dtiExchangePos) {
    const int32_t ro = AOrigin.Y, rd = ADestination.Y;
    // Nothing to do unless both rows hold nodes and they differ.
    if (rd < 0 || rd == ro || !lueO || !lueD) return;
    // The kind follows the look left by DoDragInfos, then the direction: dragged from row 5 to row
    // 2 without the inside look, the node goes above the target; from 2 to 5, below it.
    TypeDropKind genre = ADrag->LookDragAction() == TDragAction::dlaInsererDedans ? TypeDropKind::dkInside
                         : rd < ro                                               ? TypeDropKind::dkUp
                                                                                 : TypeDropKind::dkBottom;
    bool accepte = true;
    if (OnDropInfos) OnDropInfos(Liste(), ADrag, ATarget, o, d, genre, accepte);
    // The table still refuses a move into the node's own subtree, whatever the handler accepted;
    // the selection is then left as it was.
    if (accepte && FArbre->MoveNodeTo(o.Numero, d.Numero, genre)) {
      ViderSelection();
      // The node is found again by its number. Dropped inside a collapsed node it has no row, and
      // the selection stays empty.
      if (const int32_t ligne = FArbre->GetRowOfNode(o.Numero); ligne > 0) SelectionnerLigne(uint32_t(ligne));
      Rafraichir();
    }
    return;
  }
  if (ADrag->Control() == Liste()) return;
  // From another control: what the handler leaves is not used.
  TypeDropKind genre = TypeDropKind::dkInside;
  bool accepte = true;
  if (OnDropInfos) OnDropInfos(Liste(), ADrag, ATarget, o, d, genre, accepte);
}

} // namespace Quorlin
