// The tree display table: its rows in tree order, deployment and children
// not loaded yet, the check rules, moves and drops, deletion of subtrees,
// and what the grid is told.
#include "ui/listframework/QLTreeTabAffList.h"

#include "ui/html/QLDrawHTML.h"
#include "ui/listframework/tests/GrilleEnregistreuse.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace QuorlinTest::QLTreeTabAffListTest {

using namespace Quorlin;

// Deleted, not freed: a grid may hold the tree's interface until the tree
// tells it that it goes.
struct TSupprimeurArbre {
  void operator()(TTableAffTreeList* AArbre) const { delete AArbre; }
};

class Arbre : public ::testing::Test {
protected:
  // Under the parent, last; the node as the screen sets it up.
  uint32_t Ajouter(uint32_t AParent, const char16_t* ACaption,
                   const std::function<void(TypeTreeNode&)>& APreparer = nullptr) {
    TypeTreeNode noeud = DefaultTreeNode(ACaption, nullptr);
    if (APreparer) APreparer(noeud);
    const uint32_t n = arbre->AddChild(AParent, cTreeDernier, noeud);
    noms[n] = ACaption;
    return n;
  }
  TypeTreeNode Noeud(uint32_t ANumero) {
    TypeTreeNode noeud;
    EXPECT_TRUE(arbre->ReadNode(ANumero, noeud));
    return noeud;
  }
  void Changer(uint32_t ANumero, const std::function<void(TypeTreeNode&)>& AChangement) {
    TypeTreeNode noeud = Noeud(ANumero);
    AChangement(noeud);
    arbre->WriteNode(ANumero, noeud);
  }
  // The rows shown, in order.
  String Lignes() {
    String texte;
    for (int32_t i = 1; i <= arbre->GetRowCount(); ++i)
      texte += (i > 1 ? u"," : u"") + noms[arbre->GetNodeAtRow(i)];
    return texte;
  }
  // The shape held by the children lists: "A(A1,A2),B".
  String Forme(uint32_t ANumero = 0) {
    String texte;
    for (uint32_t f = arbre->GetFirstChild(ANumero); f != 0; f = arbre->GetNextSibling(f)) {
      if (!texte.empty()) texte += u",";
      texte += noms[f];
      if (arbre->GetFirstChild(f)) texte += u"(" + Forme(f) + u")";
    }
    return texte;
  }
  // The checked nodes, by caption in number order.
  String Coches() {
    String texte;
    for (uint32_t n : arbre->GetAllNumbers())
      if (Noeud(n).Checked) texte += (texte.empty() ? u"" : u",") + noms[n];
    return texte;
  }
  bool Deployer(uint32_t ANumero, bool ADeployer) {
    int32_t option = 0;
    std::vector<uint32_t> numeros;
    return arbre->DeployerArticle(ANumero, ADeployer, option, numeros);
  }

  std::unique_ptr<TTableAffTreeList, TSupprimeurArbre> arbre{Nouveau<TTableAffTreeList>()};
  std::map<uint32_t, String> noms;
};

TEST(NoeudArbre, ValeursParDefaut) {
  TObjet donnee;
  const TypeTreeNode noeud = DefaultTreeNode(u"Légende", &donnee);
  EXPECT_EQ(noeud.Caption, u"Légende");
  EXPECT_EQ(noeud.Data, &donnee);
  EXPECT_TRUE(noeud.ActionDrop.Contient(TypeElementActionDrop::adMovePos));
  EXPECT_FALSE(noeud.ActionDrop.Contient(TypeElementActionDrop::adDropIn));
  EXPECT_EQ(noeud.GroupIndex, -1);
  EXPECT_EQ(noeud.CustomSortIndex, -1);
  EXPECT_EQ(noeud.NombreLignes, 1);
  EXPECT_TRUE(noeud.Enabled);
  EXPECT_FALSE(noeud.Checked);
  EXPECT_EQ(noeud.IndexDropIn, TypeIndexDropIn::idiAppendLast);
  EXPECT_EQ(noeud.CheckType, TypeNodeCheck::ncNone);
  EXPECT_TRUE(noeud.NumerosFils.EstVide());

  const TypeTreeNode html = DefaultHtmlTreeNode(u"<b>gras</b>", &donnee);
  EXPECT_EQ(html.Caption, u"");
  EXPECT_EQ(html.Data, &donnee);
  ASSERT_NE(html.HtmlDocument, nullptr);
  EXPECT_EQ(html.HtmlDocument->HTMLString(), u"<b>gras</b>");
  EXPECT_EQ(html.GroupIndex, -1);
  delete html.HtmlDocument;
}

TEST_F(Arbre, LignesDansLOrdreDeLArbre) {
  EXPECT_EQ(arbre->GetNomClasseTable(), u"TTableAffTreeList");
  EXPECT_TRUE(arbre->GetHierarchique());
  const uint32_t b = Ajouter(0, u"B");
  const uint32_t a = Ajouter(0, u"A", [](TypeTreeNode& n) { n.EstDeploye = true; });
  const uint32_t a1 = Ajouter(a, u"A1", [](TypeTreeNode& n) {
    n.EstDeploye = true;
    n.LeftImageIndex = {1, 2, 3};
  });
  Ajouter(a1, u"A1a");
  Ajouter(a, u"A2");
  Ajouter(b, u"B1");
  // Added order, deployed groups open.
  EXPECT_EQ(Lignes(), u"B,A,A1,A1a,A2");
  EXPECT_EQ(arbre->MaxLevel, 3);
  EXPECT_EQ(arbre->MaxLeftImages, 3);
  EXPECT_EQ(Noeud(a1).Level, 2);
  EXPECT_EQ(arbre->GetRowOfNode(a1), 3);
  EXPECT_EQ(arbre->GetDepth(a1), 3);
  EXPECT_EQ(arbre->GetDepth(b), 2);
  EXPECT_EQ(arbre->GetDepth(0), 1);
  EXPECT_EQ(arbre->GetDepth(999), 1);
  EXPECT_EQ(arbre->GetNodeCount(), 6);
  EXPECT_EQ(arbre->GetFirstNode(), b);
  EXPECT_EQ(noms[arbre->GetLastNode()], u"A2");  // the depth-first order of every node

  // Every node is a total row of its level.
  TypeInfoCumul info;
  ASSERT_TRUE(arbre->GetInfoCumul(a1, info));
  EXPECT_EQ(info.FLevel, 2);
  EXPECT_EQ(info.FLevelMax, 3);
  EXPECT_TRUE(info.FEstDeploye);
  EXPECT_EQ(info.DessinCumul, TypeDessinCumul::dcLigneCustom);
  EXPECT_FALSE(info.AvecCouleurs);
  EXPECT_FALSE(arbre->GetInfoCumul(999, info));

  EXPECT_EQ(arbre->GetIndexInParent(b), -1);  // top level
  EXPECT_EQ(arbre->GetIndexInParent(a1), 0);
  EXPECT_EQ(arbre->GetChildCount(0), 0);
  EXPECT_EQ(arbre->GetChildCount(a), 2);
  EXPECT_EQ(arbre->GetFirstChild(0), b);
  EXPECT_EQ(arbre->GetLastChild(0), a);
  EXPECT_EQ(arbre->GetPrevSibling(a), b);
  EXPECT_EQ(arbre->GetNextSibling(a), 0u);
  EXPECT_EQ(arbre->GetParent(a1), a);
  EXPECT_THROW(arbre->GetNextSibling(999), EExceptionArticleInexistant);
  EXPECT_THROW(arbre->GetNumeroPere(999), EExceptionArticleInexistant);
}

TEST_F(Arbre, MiseAJourDiffereeEtGrille) {
  int32_t rafraichissements = 0;
  arbre->OnRefresh = [&] { ++rafraichissements; };
  TRef<TGrilleEnregistreuse> grille(Nouveau<TGrilleEnregistreuse>());
  grille->Lier(TRef<IInterfaceurListe>(arbre.get()));
  EXPECT_TRUE(arbre->BeginUpdate());
  EXPECT_FALSE(arbre->BeginUpdate());
  const uint32_t a = Ajouter(0, u"A");
  Ajouter(0, u"B");
  EXPECT_TRUE(arbre->IsUpdating());
  EXPECT_EQ(rafraichissements, 0);
  EXPECT_EQ(arbre->GetRowCount(), 0);  // not computed yet
  EXPECT_TRUE(arbre->EndUpdate());
  EXPECT_FALSE(arbre->EndUpdate());
  EXPECT_EQ(rafraichissements, 1);
  EXPECT_EQ(Lignes(), u"A,B");
  EXPECT_FALSE(grille->Appels.empty());
  // The list's side is served by the table: the grid was told every write.
  EXPECT_EQ(grille->Appels.front(), (TGrilleEnregistreuse::TAppel{{a}, cModificationAjout}));
  // The tree clears its table as it goes: the grid is told, then let go.
  grille->Appels.clear();
  arbre.reset();
  EXPECT_EQ(grille->Appels, (std::vector<TGrilleEnregistreuse::TAppel>{{{}, cModificationVidage}}));
  EXPECT_EQ(grille->Destructions, 1);
}

// A grid bound to the tree's own interface calls back through it when told
// that the tree goes (it unbinds through it): the tree is still whole then.
TEST_F(Arbre, LaGrilleQuiLacheLArbreLeTrouveEntier) {
  TypeTreeNode racine = arbre->GetRoot();
  racine.Caption = u"Racine dont le nom ne tient pas dans la chaîne";  // on the heap
  arbre->SetRoot(racine);
  Ajouter(0, u"A");
  TRef<TGrilleEnregistreuse> grille(Nouveau<TGrilleEnregistreuse>());
  grille->Lier(TRef<IInterfaceurListe>(arbre.get()));
  ITreeTabAffList* vue = arbre.get();
  String lue;
  arbre->SetSurDestruction([&](TObjet*) {
    lue = vue->GetRoot().Caption;
    grille->Delier();
  });
  arbre.reset();
  EXPECT_EQ(lue, racine.Caption);
  EXPECT_EQ(grille->FInterfaceur, nullptr);
}

TEST_F(Arbre, DeploiementEtEnfantsACharger) {
  const uint32_t dossier = Ajouter(0, u"D", [](TypeTreeNode& n) { n.HasChildren = true; });
  const uint32_t vide = Ajouter(0, u"V");
  // Shown as having children, which are not loaded yet.
  EXPECT_TRUE(arbre->AFils(dossier));
  EXPECT_EQ(arbre->GetNumerosFils(dossier, true, false), std::vector<uint32_t>{0});
  EXPECT_FALSE(arbre->AFils(vide));
  EXPECT_FALSE(Deployer(vide, true));

  // The handler loads nothing: no deployment.
  int32_t demandes = 0;
  bool charger = false;
  arbre->OnExpanding = [&](TObjet* ASender, uint32_t ANumero, const TypeTreeNode& ANoeud, bool& AAccepter) {
    EXPECT_EQ(ASender, arbre.get());
    EXPECT_EQ(ANumero, dossier);
    EXPECT_FALSE(ANoeud.EstDeploye);
    ++demandes;
    if (charger) Ajouter(dossier, u"F");
    AAccepter = true;
  };
  EXPECT_FALSE(Deployer(dossier, true));
  EXPECT_EQ(Lignes(), u"D,V");
  charger = true;
  EXPECT_TRUE(Deployer(dossier, true));
  EXPECT_EQ(demandes, 2);
  EXPECT_EQ(Lignes(), u"D,F,V");

  // Deploying a deployed node asks the collapse question, and succeeds.
  int32_t replis = 0;
  bool accepter = false;
  arbre->OnCollapsing = [&](TObjet*, uint32_t, const TypeTreeNode& ANoeud, bool& AAccepter) {
    EXPECT_TRUE(ANoeud.EstDeploye);
    ++replis;
    AAccepter = accepter;
  };
  EXPECT_FALSE(Deployer(dossier, false));
  EXPECT_EQ(Lignes(), u"D,F,V");
  accepter = true;
  EXPECT_TRUE(Deployer(dossier, true));
  EXPECT_EQ(replis, 2);
  arbre->CollapseNode(dossier, false);
  EXPECT_EQ(Lignes(), u"D,V");
  EXPECT_FALSE(arbre->ToutEstDeploye());
}

TEST_F(Arbre, DeployerRecursivementEtRendreVisible) {
  const uint32_t a = Ajouter(0, u"A");
  const uint32_t b = Ajouter(a, u"B");
  const uint32_t c = Ajouter(b, u"C");
  Ajouter(c, u"D");
  EXPECT_EQ(Lignes(), u"A");
  arbre->MakeVisible(c);
  EXPECT_EQ(Lignes(), u"A,B,C");
  arbre->CollapseNode(a, true);
  EXPECT_EQ(Lignes(), u"A");
  EXPECT_FALSE(Noeud(b).EstDeploye);
  arbre->ExpandNode(a, true);
  EXPECT_EQ(Lignes(), u"A,B,C,D");
  EXPECT_TRUE(arbre->ToutEstDeploye());
}

TEST_F(Arbre, RadiosDUnGroupe) {
  auto radio = [](bool ACoche, bool ACascade = false) {
    return [=](TypeTreeNode& n) {
      n.CheckType = TypeNodeCheck::ncRadio;
      n.Checked = ACoche;
      n.EstDeploye = true;
      if (ACascade) n.CheckCtrls.Inclure(TypeChildCheckCtrl::ccDisableCascade);
    };
  };
  const uint32_t r1 = Ajouter(0, u"R1", radio(false, true));
  const uint32_t sous = Ajouter(r1, u"R1a");
  const uint32_t r2 = Ajouter(0, u"R2", radio(false));
  const uint32_t r3 = Ajouter(0, u"R3", radio(false));
  // The refreshes have checked one already.
  EXPECT_EQ(Coches(), u"R1");
  Changer(r1, [](TypeTreeNode& n) { n.Checked = false; });
  std::vector<std::pair<uint32_t, TypeCheckContext>> dits;
  arbre->OnChecked = [&](TObjet*, uint32_t ANumero, const TypeTreeNode&, TypeCheckContext AContexte) {
    dits.emplace_back(ANumero, AContexte);
  };

  // None checked: unchecking one checks the group's first.
  arbre->SetChecked(r3, false, TypeCheckContext::ccUserAction);
  EXPECT_EQ(Coches(), u"R1");
  EXPECT_EQ(dits, (std::vector<std::pair<uint32_t, TypeCheckContext>>{
                      {r3, TypeCheckContext::ccUserAction}, {r1, TypeCheckContext::ccConstraints}}));
  // Checking another unchecks the checked ones, whose subtree goes off.
  arbre->SetChecked(r1, true, TypeCheckContext::ccUserAction);
  EXPECT_TRUE(Noeud(sous).Enabled);
  arbre->SetChecked(r2, true, TypeCheckContext::ccUserAction);
  EXPECT_EQ(Coches(), u"R2");
  EXPECT_FALSE(Noeud(sous).Enabled);
  // Unchecking the only checked one checks it again.
  dits.clear();
  arbre->SetChecked(r2, false, TypeCheckContext::ccUserAction);
  EXPECT_EQ(Coches(), u"R2");
  EXPECT_EQ(dits.back(), (std::pair{r2, TypeCheckContext::ccConstraints}));
}

TEST_F(Arbre, GroupeDeCasesGardeUneCoche) {
  auto caseDuGroupe = [](bool ACoche) {
    return [=](TypeTreeNode& n) {
      n.CheckType = TypeNodeCheck::ncCheck;
      n.GroupIndex = 0;
      n.Checked = ACoche;
    };
  };
  arbre->BeginUpdate();
  const uint32_t libre = Ajouter(0, u"L", [](TypeTreeNode& n) { n.CheckType = TypeNodeCheck::ncCheck; });
  const uint32_t c1 = Ajouter(0, u"C1", caseDuGroupe(false));
  const uint32_t c2 = Ajouter(0, u"C2", caseDuGroupe(true));
  const uint32_t c3 = Ajouter(0, u"C3", caseDuGroupe(true));
  arbre->EndUpdate();
  EXPECT_EQ(Coches(), u"C2,C3");
  std::vector<std::pair<uint32_t, TypeCheckContext>> dits;
  arbre->OnChecked = [&](TObjet*, uint32_t ANumero, const TypeTreeNode&, TypeCheckContext AContexte) {
    dits.emplace_back(ANumero, AContexte);
  };
  arbre->SetChecked(c2, false, TypeCheckContext::ccUserAction);
  EXPECT_EQ(Coches(), u"C3");
  // The last checked one: the group's first comes back checked.
  dits.clear();
  arbre->SetChecked(c3, false, TypeCheckContext::ccUserAction);
  EXPECT_EQ(Coches(), u"C1");
  EXPECT_EQ(dits, (std::vector<std::pair<uint32_t, TypeCheckContext>>{
                      {c3, TypeCheckContext::ccUserAction}, {c1, TypeCheckContext::ccConstraints}}));
  // Outside any group, a box simply goes off; a locked one does not move.
  arbre->SetChecked(libre, true, TypeCheckContext::ccUserAction);
  arbre->SetChecked(libre, false, TypeCheckContext::ccUserAction);
  EXPECT_EQ(Coches(), u"C1");
  Changer(c1, [](TypeTreeNode& n) { n.LockEnableCheck = true; });
  arbre->SetChecked(c1, false, TypeCheckContext::ccUserAction);
  EXPECT_EQ(Coches(), u"C1");
}

TEST_F(Arbre, CochesLieesAuxAscendants) {
  auto lie = [](TypeTreeNode& n) {
    n.CheckType = TypeNodeCheck::ncCheck;
    n.CheckCtrls.Inclure(TypeChildCheckCtrl::ccCheckedLink);
    n.EstDeploye = true;
  };
  const uint32_t racine = Ajouter(0, u"R", lie);
  const uint32_t parent = Ajouter(racine, u"P", lie);
  const uint32_t f1 = Ajouter(parent, u"F1", lie);
  const uint32_t f2 = Ajouter(parent, u"F2", lie);
  // A child checked: its linked ancestors follow, up to the top.
  arbre->SetChecked(f1, true, TypeCheckContext::ccUserAction);
  EXPECT_EQ(Coches(), u"R,P,F1");
  arbre->SetChecked(f2, true, TypeCheckContext::ccUserAction);
  arbre->SetChecked(f1, false, TypeCheckContext::ccUserAction);
  EXPECT_EQ(Coches(), u"R,P,F2");
  // The last checked child goes: so do they.
  arbre->SetChecked(f2, false, TypeCheckContext::ccUserAction);
  EXPECT_EQ(Coches(), u"");
  // A user's check carries down the linked subtree.
  arbre->SetChecked(racine, true, TypeCheckContext::ccUserAction);
  EXPECT_EQ(Coches(), u"R,P,F1,F2");
  // A handler that puts an ancestor back stops the walk above it.
  arbre->SetChecked(racine, false, TypeCheckContext::ccUserAction);
  arbre->OnChecked = [&](TObjet*, uint32_t ANumero, const TypeTreeNode& ANoeud, TypeCheckContext) {
    if (ANumero == parent && ANoeud.Checked) {
      TypeTreeNode remis = ANoeud;
      remis.Checked = false;
      arbre->WriteNode(ANumero, remis);
    }
  };
  arbre->SetChecked(f1, true, TypeCheckContext::ccUserAction);
  EXPECT_EQ(Coches(), u"F1");
}

TEST_F(Arbre, CascadeDActivation) {
  const uint32_t p = Ajouter(0, u"P", [](TypeTreeNode& n) {
    n.CheckType = TypeNodeCheck::ncCheck;
    n.CheckCtrls.Inclure(TypeChildCheckCtrl::ccDisableCascade);
  });
  // Added under an unchecked parent that cascades: disabled.
  const uint32_t f = Ajouter(p, u"F");
  const uint32_t g = Ajouter(f, u"G");
  const uint32_t verrou = Ajouter(p, u"V", [](TypeTreeNode& n) { n.LockEnableCheck = true; });
  EXPECT_FALSE(Noeud(f).Enabled);
  arbre->SetChecked(p, true, TypeCheckContext::ccUserAction);
  EXPECT_TRUE(Noeud(f).Enabled);
  EXPECT_TRUE(Noeud(g).Enabled);
  EXPECT_FALSE(Noeud(verrou).Enabled);  // the lock keeps it off
  arbre->SetNodeEnabled(verrou, true);
  EXPECT_FALSE(Noeud(verrou).LockEnableCheck);
  arbre->SetChecked(p, false, TypeCheckContext::ccUserAction);
  EXPECT_FALSE(Noeud(g).Enabled);
  EXPECT_FALSE(Noeud(verrou).Enabled);
}

TEST_F(Arbre, DeplacementsEntreFreres) {
  const uint32_t a = Ajouter(0, u"A");
  const uint32_t b = Ajouter(0, u"B");
  const uint32_t c = Ajouter(0, u"C");
  bool bas = false, haut = false;
  arbre->GetMoveStates(a, bas, haut);
  EXPECT_TRUE(bas);
  EXPECT_FALSE(haut);
  EXPECT_TRUE(arbre->MoveNode(a, +1));
  EXPECT_EQ(Lignes(), u"B,A,C");
  EXPECT_FALSE(arbre->MoveNode(c, +1));
  EXPECT_TRUE(arbre->MoveNode(c, -1));
  EXPECT_EQ(Lignes(), u"B,C,A");
  arbre->GetMoveStates(a, bas, haut);
  EXPECT_FALSE(bas);
  EXPECT_TRUE(haut);

  // Placed before or after a reference, or by the sort key.
  TypeTreeNode x = DefaultTreeNode(u"X", nullptr);
  noms[arbre->InsertNode(c, cTreeAvant, x)] = u"X";
  TypeTreeNode y = DefaultTreeNode(u"Y", nullptr);
  noms[arbre->InsertNode(c, cTreeApres, y)] = u"Y";
  EXPECT_EQ(Lignes(), u"B,X,C,Y,A");
  EXPECT_EQ(arbre->InsertNode(999, cTreeApres, y), 0u);
  int32_t cle = 0;
  for (uint32_t n : {a, b, c}) Changer(n, [&](TypeTreeNode& noeud) { noeud.CustomSortIndex = ++cle; });
  arbre->CustomSortNode(0, true);
  EXPECT_EQ(Lignes(), u"X,Y,A,B,C");
}

TEST_F(Arbre, GlisserDeposer) {
  const uint32_t a = Ajouter(0, u"A", [](TypeTreeNode& n) { n.EstDeploye = true; });
  const uint32_t a1 = Ajouter(a, u"A1", [](TypeTreeNode& n) { n.EstDeploye = true; });
  const uint32_t a1x = Ajouter(a1, u"A1x");
  Ajouter(a1, u"A1y");
  const uint32_t a2 = Ajouter(a, u"A2");
  const uint32_t b = Ajouter(0, u"B");
  const uint32_t c = Ajouter(0, u"C");
  EXPECT_EQ(Forme(), u"A(A1(A1x,A1y),A2),B,C");

  // Before a sibling that comes after it: it lands after that sibling;
  // after one that comes before it: before that one.
  EXPECT_TRUE(arbre->MoveNodeTo(b, c, TypeDropKind::dkUp));
  EXPECT_EQ(Forme(), u"A(A1(A1x,A1y),A2),C,B");
  EXPECT_TRUE(arbre->MoveNodeTo(b, a, TypeDropKind::dkBottom));
  EXPECT_EQ(Forme(), u"B,A(A1(A1x,A1y),A2),C");
  // To another parent: with its subtree in its order, at its new level.
  EXPECT_TRUE(arbre->MoveNodeTo(a1, c, TypeDropKind::dkUp));
  EXPECT_EQ(Forme(), u"B,A(A2),A1(A1x,A1y),C");
  EXPECT_EQ(Noeud(a1x).Level, 2);
  EXPECT_EQ(Noeud(a1).NumeroPere, 0u);
  // Inside: last, or first when the target asks, and the target opens.
  EXPECT_TRUE(arbre->MoveNodeTo(a1, b, TypeDropKind::dkInside));
  EXPECT_EQ(Forme(), u"B(A1(A1x,A1y)),A(A2),C");
  EXPECT_TRUE(Noeud(b).EstDeploye);
  EXPECT_EQ(Noeud(a1x).Level, 3);
  EXPECT_EQ(Lignes(), u"B,A1,A1x,A1y,A,A2,C");
  Changer(b, [](TypeTreeNode& n) { n.IndexDropIn = TypeIndexDropIn::idiInsertFirst; });
  EXPECT_TRUE(arbre->MoveNodeTo(c, b, TypeDropKind::dkInside));
  EXPECT_EQ(Forme(), u"B(C,A1(A1x,A1y)),A(A2)");

  // Into its own subtree: refused, nothing moved.
  for (auto [cible, genre] : {std::pair{a1x, TypeDropKind::dkInside}, std::pair{a1, TypeDropKind::dkInside},
                              std::pair{a1x, TypeDropKind::dkUp}}) {
    EXPECT_FALSE(arbre->MoveNodeTo(a1, cible, genre));
    EXPECT_EQ(Forme(), u"B(C,A1(A1x,A1y)),A(A2)");
  }
  EXPECT_FALSE(arbre->MoveNodeTo(a1, 999, TypeDropKind::dkInside));
  // A parent left without children collapses unless the handler refuses.
  bool accepter = false;
  arbre->OnChildlessCollapsing = [&](TObjet*, uint32_t ANumero, const TypeTreeNode&, bool& AAccepter) {
    EXPECT_EQ(ANumero, a);
    AAccepter = accepter;
  };
  EXPECT_TRUE(arbre->MoveNodeTo(a2, c, TypeDropKind::dkBottom));
  EXPECT_TRUE(Noeud(a).EstDeploye);
  accepter = true;
  EXPECT_TRUE(arbre->MoveNodeTo(a2, a, TypeDropKind::dkInside));
  EXPECT_TRUE(arbre->MoveNodeTo(a2, c, TypeDropKind::dkUp));
  EXPECT_FALSE(Noeud(a).EstDeploye);
}

TEST_F(Arbre, SuppressionDeSousArbres) {
  static int32_t documentsDetruits = 0;
  struct TDocumentTemoin : THtmlDocument {
    ~TDocumentTemoin() override { ++documentsDetruits; }
  };
  auto avecDocument = [](TypeTreeNode& n) {
    n.HtmlDocument = new TDocumentTemoin();
    n.EstDeploye = true;
  };
  const uint32_t a = Ajouter(0, u"A", avecDocument);
  const uint32_t a1 = Ajouter(a, u"A1", avecDocument);
  const uint32_t a1x = Ajouter(a1, u"A1x", avecDocument);
  const uint32_t b = Ajouter(0, u"B", avecDocument);
  const uint32_t b1 = Ajouter(b, u"B1");
  std::vector<uint32_t> annonces;
  bool accepter = false;
  arbre->OnDeleting = [&](TObjet*, const std::vector<uint32_t>& ANumeros, bool& AAccepter) {
    annonces = ANumeros;
    AAccepter = accepter;
  };
  // Refused: nothing changes.
  arbre->DeleteNodes({a1, a1x});
  EXPECT_EQ(annonces, (std::vector<uint32_t>{a1, a1x}));
  EXPECT_EQ(Forme(), u"A(A1(A1x)),B(B1)");
  EXPECT_EQ(documentsDetruits, 0);
  // A node and one of its descendants: each deleted once, with its
  // document; the parent left without children collapses.
  accepter = true;
  arbre->DeleteNodes({a1x, a1});
  EXPECT_EQ(Forme(), u"A,B(B1)");
  EXPECT_EQ(documentsDetruits, 2);
  EXPECT_FALSE(Noeud(a).EstDeploye);
  EXPECT_EQ(Lignes(), u"A,B,B1");
  // A missing number is passed over.
  arbre->DeleteNodes({999, b1});
  EXPECT_EQ(Forme(), u"A,B");
  // Clearing frees the rest.
  arbre->Clear();
  EXPECT_EQ(documentsDetruits, 4);
  EXPECT_EQ(arbre->GetNodeCount(), 0);
  EXPECT_EQ(arbre->GetFirstChild(0), 0u);
  (void)b;
}

TEST_F(Arbre, ContraintesAuRafraichissement) {
  // Written all checked outside the rules: the next full refresh puts the
  // group back to one.
  auto radio = [](TypeTreeNode& n) {
    n.CheckType = TypeNodeCheck::ncRadio;
    n.Checked = true;
  };
  arbre->BeginUpdate();
  Ajouter(0, u"R1", radio);
  Ajouter(0, u"R2", radio);
  Ajouter(0, u"R3", radio);
  EXPECT_EQ(Coches(), u"R1,R2,R3");
  arbre->EndUpdate();
  EXPECT_EQ(Coches(), u"R1");
}

} // namespace QuorlinTest::QLTreeTabAffListTest
