// Display objects of the selection lists: how they make total rows of the
// lines, and how their record table routes its questions to them.
#include "ui/listframework/QLTableAff.h"

#include "ui/listframework/tests/GrilleEnregistreuse.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLTableAffTest {

using namespace Quorlin;

// The display object finds these fields by the names given as strings in its constructor, so a
// renamed field must change here, in QL_CHAMPS and there. Parent holds the article number of the
// group, not its Ref; 0 is the top level.
struct TypeFamille {
  String Nom;
  uint32_t Ref = 0;
  uint32_t Parent = 0;
  bool Deployable = false;
  bool Deploye = false;
  bool Visible = false;
  int32_t Tri = 0;
  bool Selectionnable = false;
  bool Libre = false;  // shown whatever its parent
};
QL_CHAMPS(TypeFamille, Nom, Ref, Parent, Deployable, Deploye, Visible, Tri, Selectionnable, Libre)

class TTableFamilles : public TTableAff<TypeFamille> {
public:
  // AChampDeploye can be replaced so that a test may name a field of another type. The lambda is
  // the selection filter: a total row passes it only when its own Selectionnable is set.
  explicit TTableFamilles(const String& AChampDeploye = u"Deploye")
      : TTableAff(u"Tri", u"Visible", u"Parent", u"Deployable", AChampDeploye, {u"Ref"},
                  [](const TypeFamille& ALigne) { return ALigne.Selectionnable; }) {}

  // Refs are compared, not subtracted: on uint32_t, 1 - 2 would wrap to a huge positive value.
  // Columns other than 0 and 1 find all lines equal.
  int32_t ComparerColonne(const TypeFamille& A, const TypeFamille& B, int32_t AColonne) override {
    if (AColonne == 0) return A.Nom.compare(B.Nom);
    if (AColonne == 1) return A.Ref < B.Ref ? -1 : A.Ref > B.Ref ? 1 : 0;
    return 0;
  }
  // The base fills the options first, so the hook has the last word on them.
  void RemplirOptionsCumul(uint32_t ANumero, const TypeFamille& ALigne, TypeOptionsAffichageCumul& AOptions) override {
    TTableAff::RemplirOptionsCumul(ANumero, ALigne, AOptions);
    if (Options) Options(AOptions);
  }
  // The cast is unchecked: AArticle must point to a TypeFamille.
  bool SuitSonParent(const void* AArticle) override { return !static_cast<const TypeFamille*>(AArticle)->Libre; }

  // Returns the article number, which is what AParent expects: a group has to be added before its
  // members.
  uint32_t Ajouter(const char16_t* ANom, uint32_t ARef, uint32_t AParent = 0, bool AGroupe = false,
                   bool ADeploye = false) {
    TypeFamille ligne;
    ligne.Nom = ANom;
    ligne.Ref = ARef;
    ligne.Parent = AParent;
    ligne.Deployable = AGroupe;
    ligne.Deploye = ADeploye;
    return Table().Ajouter(ligne);
  }
  // Rows count from 1 to NbLignes included. The result holds article numbers in display order,
  // without the hidden lines.
  std::vector<uint32_t> Lignes() {
    std::vector<uint32_t> lignes;
    for (int32_t i = 1; i <= Table().NbLignes(); ++i) lignes.push_back(Table().NumeroDeLigne(i));
    return lignes;
  }

  std::function<void(TypeOptionsAffichageCumul&)> Options;
};

TEST(OptionsAffichageCumul, LigneDeCumul) {
  TypeOptionsAffichageCumul options;
  // Set away from their defaults, so that the checks below show Initialiser putting them back.
  options.FEstSelectionnable = true;
  options.FBoutonsCumul = {TypeBoutonCumul::bcPlus};
  options.Initialiser();
  EXPECT_TRUE(options.FAvecCouleurs);
  EXPECT_EQ(options.FCustomColIndex, -1);
  EXPECT_FALSE(options.FEstSelectionnable);
  EXPECT_TRUE(options.FBoutonsCumul.empty());
  // Raised again: the false expected further down can then only come from InitCumulLigne.
  options.FEstSelectionnable = true;
  options.InitCumulLigne(true, true, 2, 4);
  EXPECT_TRUE(options.FEstUnCumul);
  EXPECT_EQ(options.FGenreCumul, TypeDessinCumul::dcLigneCustom);
  EXPECT_EQ(options.FNiveau, 2);
  EXPECT_EQ(options.FNiveauMax, 4);
  EXPECT_TRUE(options.FEstDeploye);
  EXPECT_TRUE(options.FPropagerCoche);
  EXPECT_TRUE(options.FEstCheckCumul);
  EXPECT_FALSE(options.FEstSelectionnable);  // only the selection filter makes it so
  options.InitCumulLigne(false, false, 1, 2);
  EXPECT_EQ(options.FGenreCumul, TypeDessinCumul::dcLigne);
}

TEST(TableAffSelection, LignesDeCumul) {
  TTableFamilles familles;
  const uint32_t groupe = familles.Ajouter(u"groupe", 1, 0, true, true);
  // This child is what sets groupe apart from seul, which is stored with the same flags.
  familles.Ajouter(u"membre", 2, groupe);
  const uint32_t seul = familles.Ajouter(u"seul", 3, 0, true, true);
  const uint32_t feuille = familles.Ajouter(u"feuille", 4);
  familles.Table().SetHierarchique(true);
  // The grid asks the record table's interfaceur: the display object
  // answers.
  TRef<IInterfaceurListe> interfaceur = familles.Table().GetInterfaceurListe();

  TypeInfoCumul info;
  ASSERT_TRUE(interfaceur->GetInfoCumul(groupe, info));
  EXPECT_TRUE(info.FEstDeploye);
  EXPECT_EQ(info.FLevel, 1);
  EXPECT_EQ(info.FLevelMax, 2);
  EXPECT_EQ(info.DessinCumul, TypeDessinCumul::dcLigne);
  EXPECT_TRUE(info.AvecCouleurs);
  EXPECT_EQ(info.CustomColIndex, -1);
  EXPECT_EQ(info.OptionsCumul, TypeOptionsCumul{TypeOptionCumul::ocDeployable});
  // Deployed without children: folded and not deployable.
  ASSERT_TRUE(interfaceur->GetInfoCumul(seul, info));
  EXPECT_FALSE(info.FEstDeploye);
  EXPECT_EQ(info.OptionsCumul, TypeOptionsCumul{});
  // Not a total row, or no article: nothing.
  info.Texte = u"avant";
  EXPECT_FALSE(interfaceur->GetInfoCumul(feuille, info));
  // The record is reset even when the answer is false, so one reused from row to row keeps no text
  // of the previous one.
  EXPECT_EQ(info.Texte, u"");
  EXPECT_FALSE(interfaceur->GetInfoCumul(999, info));

  // Selectable through the selection filter, or the options.
  TypeFamille ligne = familles.Table().Lire(groupe);
  // ligne is a copy: the change counts only once Modifier has written it back.
  ligne.Selectionnable = true;
  familles.Table().Modifier(groupe, ligne);
  ASSERT_TRUE(interfaceur->GetInfoCumul(groupe, info));
  EXPECT_TRUE(info.OptionsCumul.Contient(TypeOptionCumul::ocSelectionnable));
  familles.Options = [](TypeOptionsAffichageCumul& AOptions) {
    AOptions.FEstSelectionnable = true;
    AOptions.FBoutonsCumul = {TypeBoutonCumul::bcPlus};
    AOptions.FCustomColIndex = 2;
  };
  ASSERT_TRUE(interfaceur->GetInfoCumul(seul, info));
  // seul does not pass the selection filter, so ocSelectionnable comes from the hook alone;
  // without children it still lacks ocDeployable.
  EXPECT_EQ(info.OptionsCumul, TypeOptionsCumul{TypeOptionCumul::ocSelectionnable});
  EXPECT_EQ(info.BoutonsCumul, std::vector<TypeBoutonCumul>{TypeBoutonCumul::bcPlus});
  EXPECT_EQ(info.CustomColIndex, 2);

  // A highest level of 1: one total line, whatever its level.
  familles.Options = [](TypeOptionsAffichageCumul& AOptions) {
    AOptions.FNiveau = 3;
    AOptions.FNiveauMax = 1;
  };
  ASSERT_TRUE(interfaceur->GetInfoCumul(groupe, info));
  const TypeInfoCumul seule = TypeInfoCumul::CreateLigneSeule(true, TypeDessinCumul::dcLigne);
  // The level 3 set by the hook is dropped for the one CreateLigneSeule gives.
  EXPECT_EQ(info.FLevel, seule.FLevel);
  EXPECT_EQ(info.FLevelMax, seule.FLevelMax);
  EXPECT_TRUE(info.FEstDeploye);
}

TEST(TableAffSelection, ChampDeployeDuMauvaisType) {
  // Ref exists but is a uint32_t, not a bool: the display object keeps a null field instead of
  // using it.
  TTableFamilles familles(u"Ref");
  const uint32_t groupe = familles.Ajouter(u"groupe", 1, 0, true, true);
  familles.Ajouter(u"membre", 2, groupe);
  EXPECT_EQ(familles.FChampDeploiement, nullptr);
  // The stored Deploye is true, yet it is not read, since the object was given another field.
  EXPECT_FALSE(familles.EstDeploye(familles.Table().DonneesSiExiste(groupe)));
  familles.Table().SetHierarchique(true);
  // The record table has no deployed field either: only the group shows.
  EXPECT_EQ(familles.Lignes(), std::vector<uint32_t>{groupe});
  TypeInfoCumul info;
  ASSERT_TRUE(familles.GetInfoCumul(groupe, info));
  EXPECT_FALSE(info.FEstDeploye);
}

TEST(TableAffSelection, VisibiliteTriEtDeploiementParLObjet) {
  TTableFamilles familles;
  const uint32_t b = familles.Ajouter(u"b", 20, 0, true, false);
  const uint32_t b1 = familles.Ajouter(u"b1", 21, b);
  const uint32_t a = familles.Ajouter(u"a", 10, 0, true, true);
  // a2 goes in before a1, so that the order by name differs from the order by number.
  const uint32_t a2 = familles.Ajouter(u"a2", 12, a);
  const uint32_t a1 = familles.Ajouter(u"a1", 11, a);
  familles.FColonnesTri = {0};
  familles.Table().SetHierarchique(true);
  EXPECT_EQ(familles.Lignes(), (std::vector<uint32_t>{a, a1, a2, b}));
  // The sort columns take their levels' directions.
  familles.Table().GetInterfaceurListe()->SetSensDeTri({-1, 1});
  familles.Table().ActualiserIndexTri();
  EXPECT_EQ(familles.Lignes(), (std::vector<uint32_t>{b, a, a2, a1}));
  familles.FColonnesTri = {};
  familles.Table().ActualiserIndexTri();  // all equal: by number
  // The same list as above for another reason: b was added before a, and a2 before a1.
  EXPECT_EQ(familles.Lignes(), (std::vector<uint32_t>{b, a, a2, a1}));

  // A line that does not follow its parent shows under a folded one.
  TypeFamille ligne = familles.Table().Lire(b1);
  ligne.Libre = true;
  familles.Table().Modifier(b1, ligne);
  familles.Table().ActualiserFiltreVisibilite();
  // b is still folded; b1 gets a row only because SuitSonParent now answers false for it.
  EXPECT_EQ(familles.Table().LigneDeNumero(b1) > 0, true);

  // Deploying everything goes through the display object.
  TRef<IInterfaceurListe> interfaceur = familles.Table().GetInterfaceurListe();
  EXPECT_FALSE(interfaceur->ToutEstDeploye());
  int32_t option = 0;
  // The 7 is there to show that DeployerTout empties the list it is handed.
  std::vector<uint32_t> numeros{7};
  EXPECT_TRUE(interfaceur->DeployerTout(true, option, numeros));
  EXPECT_TRUE(numeros.empty());
  EXPECT_TRUE(interfaceur->ToutEstDeploye());
  // Deployment is written into the record itself, not just kept by the view.
  EXPECT_TRUE(familles.Table().Lire(b).Deploye);
}

TEST(TableAffSelection, ReferencesEtParente) {
  TTableFamilles familles;
  const uint32_t a = familles.Ajouter(u"a", 10, 0, true, true);
  const uint32_t a1 = familles.Ajouter(u"a1", 11, a);
  const uint32_t a1bis = familles.Ajouter(u"a1 bis", 11, a);
  const uint32_t a11 = familles.Ajouter(u"a11", 12, a1);
  TypeFamille cle;
  cle.Ref = 11;
  // The key is a loose record with only Ref filled in; both lines sharing 11 come back.
  EXPECT_EQ(familles.ChercherParIndexRef(&cle), (std::vector<uint32_t>{a1, a1bis}));
  familles.SetRef(&cle, 42);
  EXPECT_EQ(familles.GetRef(&cle), 42u);
  // The parent's article number, not its Ref of 11.
  EXPECT_EQ(familles.GetRefParent(familles.Table().DonneesSiExiste(a11)), a1);
  EXPECT_EQ(familles.GetListeFils(a, true), (std::vector<uint32_t>{a1, a1bis}));
  // With false, all descendants come depth first: a11 follows its parent a1 and precedes a1bis,
  // though it was added last.
  EXPECT_EQ(familles.GetListeFils(a, false), (std::vector<uint32_t>{a1, a11, a1bis}));
  EXPECT_EQ(familles.GetNumeroParent(a11), a1);
  EXPECT_EQ(familles.GetNumeroParent(a), 0u);
  EXPECT_TRUE(familles.Table().FGereParObjetAttache);
  // Constructing the display object is enough to tie its table to it; the test makes no call for
  // that.
  EXPECT_EQ(familles.Table().FTableAff, &familles);
}

} // namespace QuorlinTest::QLTableAffTest
