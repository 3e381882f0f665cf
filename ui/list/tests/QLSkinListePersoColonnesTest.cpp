/*
 * Checks that a list's column layout (order, visibility, widths, sorts, number of grouping
 * columns) can be saved, read back and edited through a chooser. The first fixture builds a
 * four-column list, and a second one on request, with the same setup, so a layout saved from one
 * can be loaded into the other and compared. The chooser fixture adds a fake dialog and a journal
 * shared with the list's action handler, which shows the order of events. Teardown detaches the
 * interfaceurs and the chooser factory before the base fixture takes the lists down.
 */
#include "ui/list/I_FicheCPColonne.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/list/SerialisationColonnes.h"
#include "ui/list/tests/FicheChoixColonneEssai.h"
#include "ui/list/tests/ListeVillesEssai.h"

#include "foundation/SauvegardeurProprietes.h"
#include "platform/rtl/Flux.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;
using namespace QuorlinTest::ListeVillesEssai;
using namespace QuorlinTest::FicheChoixColonneEssai;

namespace QLSkinListePersoColonnesTest {

namespace {

// A list of four columns over the six towns, bound to its own interfaceur.
struct TListePerso {
  TQLSkinListe* Liste = nullptr;
  TRef<TInterfaceurVilles> Interfaceur;
  TQuorlinListe& Grille() const { return *Liste->Liste(); }
  // The displayed names in order.
  std::vector<String> Affichees() const { return Grille().NomsColonnesVisibles(); }
  // Walks the display positions from 1 and turns each into a column number, so hidden columns are
  // listed too, unlike in Affichees.
  std::vector<String> Ordonnees() const {
    std::vector<String> r;
    for (int32_t p = 1; p <= Grille().NombreColonnes(); ++p)
      r.push_back(Grille().GetNomColonne(Grille().GetNumeroColonneOrdonnee(p)));
    return r;
  }
  // Asks by name in a fixed order, so two lists whose columns stand in different orders still give
  // comparable vectors.
  std::vector<int32_t> Largeurs() const {
    std::vector<int32_t> r;
    for (const char16_t* nom : {u"Ville", u"Code", u"Region", u"Pays"}) r.push_back(Liste->GetLargeurColonne(nom));
    return r;
  }
};

class TEssaiPerso : public QuorlinTest::ListeExterneEssai::TEssaiListe {
protected:
  void SetUp() override {
    TEssaiListe::SetUp();
    FPremiere = Preparer(FListe);
  }
  // The second list stays null in tests that never call NouvelleListe, hence the check. The
  // factory is cleared here for TEssaiChoix as well, which has no teardown of its own.
  void TearDown() override {
    for (TListePerso* l : {&FPremiere, &FSeconde})
      if (l->Liste) l->Liste->SetInterfaceurListe(nullptr);
    InstanciateurFicheChoixColonne = nullptr;
    TEssaiListe::TearDown();
  }
  // Both lists go through this one setup, so whatever differs from it after a load was brought by
  // the record.
  TListePerso Preparer(TQLSkinListe* AListe) {
    TListePerso r;
    r.Liste = AListe;
    TQuorlinListe& g = *AListe->Liste();
    g.SetFixedCols(0);
    // Needed for the width checks: without this option a save records no width and a load ignores
    // those it finds.
    g.SetOptions(g.Options() + TListOptions{TListOption::goColSizing});
    const std::pair<const char16_t*, int32_t> colonnes[] = {{u"Ville", 80}, {u"Code", 60}, {u"Region", 70}, {u"Pays", 50}};
    for (const auto& [nom, largeur] : colonnes) {
      auto* c = Nouveau<TColonneEssai>(nom, largeur);
      c->FLargeurLuePersistance = true;
      c->Largeur = largeur;
      c->TitreLong = String(u"Long ") + nom;
      AListe->AjouterColonne(c);
    }
    AListe->AppliquerColonnes();
    // Each list gets its own interfaceur over the shared table, so sort directions set on one can
    // reach the other only through a saved record.
    r.Interfaceur = Nouveau<TInterfaceurVilles>(FTable.ParRang.Index());
    AListe->SetInterfaceurListe(TRef<IInterfaceurListe>(r.Interfaceur.Get()));
    // One row more than the towns, for the title row.
    AListe->SetRowCount(KNombreVilles + 1);
    return r;
  }
  TListePerso NouvelleListe() {
    auto* l = Nouveau<TQLSkinListe>(FForme);
    l->SetParent(FForme);
    l->SetBounds(0, 310, 400, 180);
    l->HandleNeeded();
    // Kept in the fixture so that TearDown can detach it. A second call in the same test would
    // overwrite it and leave the earlier list attached.
    FSeconde = Preparer(l);
    return FSeconde;
  }
  // The layout through the bytes the customisation store keeps.
  static TPUSerialisationColonnesPossede Relire(TPUSerialisationColonnes& AItem) {
    TBytesStream f;
    AItem.EcrirePU(f);
    // Writing leaves the stream at its end; reading has to start again from the first byte.
    f.Seek(0, TSeekOrigin::soBeginning);
    TPUSerialisationColonnesPossede r(Nouveau<TPUSerialisationColonnes>(AItem.GetNom()));
    r->LirePU(f);
    return r;
  }

  // Declared before the lists so that it is destroyed after them: their interfaceurs are built on
  // its index.
  TTableEssai FTable{KNombreVilles};
  TListePerso FPremiere;
  TListePerso FSeconde;
};

// Each setting is moved away from what Preparer gives, so a part lost on the way shows up as a
// difference in the new list.
TEST_F(TEssaiPerso, DispositionRetrouveeDansUneNouvelleListe) {
  TQLSkinListe& l = *FPremiere.Liste;
  l.DeplacerColonneNommee(u"Pays", 1);
  l.SetColonneVisible(u"Code", false);
  l.SetLargeurColonne(u"Region", 123);
  l.SetNombreTris(2);
  l.SetNomColonneTri(1, u"Region");
  l.SetNomColonneTri(2, u"Ville");
  FPremiere.Interfaceur->Sens = {-1, 1};
  l.NombreCumuls = 2;
  // Code is hidden by now but still holds its place between Ville and Region. Stops the test early
  // if the starting order is not the one meant to be saved.
  ASSERT_EQ(FPremiere.Ordonnees(), (std::vector<String>{u"Pays", u"Ville", u"Code", u"Region"}));

  TPUSerialisationColonnesPossede item(Nouveau<TPUSerialisationColonnes>(u"Villes"));
  l.SauverColonnes(*item->Persistance(), 0xFF);
  TPUSerialisationColonnesPossede lu = Relire(*item);

  TListePerso n = NouvelleListe();
  EXPECT_TRUE(n.Liste->ChargerColonnes(*lu->Persistance(), 0xFF));
  EXPECT_EQ(n.Ordonnees(), FPremiere.Ordonnees());
  EXPECT_EQ(n.Affichees(), FPremiere.Affichees());
  EXPECT_EQ(n.Largeurs(), FPremiere.Largeurs());
  EXPECT_EQ(n.Liste->NombreTris(), 2);
  EXPECT_EQ(n.Liste->GetNomColonneTri(1), u"Region");
  EXPECT_EQ(n.Liste->GetNomColonneTri(2), u"Ville");
  EXPECT_EQ(n.Liste->CurseurTri(1)->SensTri(), -1);
  // The new interfaceur was never given these directions by the test, so they come from the
  // record.
  EXPECT_EQ(n.Interfaceur->Sens, (TypeSensDeTri{-1, 1}));
  EXPECT_EQ(n.Liste->NombreCumuls, 2);
}

TEST_F(TEssaiPerso, CeQueLaDispositionNeDitPasResteTel) {
  TQLSkinListe& l = *FPremiere.Liste;
  const std::vector<String> ordre = FPremiere.Ordonnees();
  const std::vector<int32_t> largeurs = FPremiere.Largeurs();

  // A record that knows none of the columns: nothing moves, False.
  TRef<TImplPersistanceColonnes> etrangere(Nouveau<TImplPersistanceColonnes>());
  etrangere->SetRang(u"Autre", 1);
  EXPECT_FALSE(l.ChargerColonnes(*etrangere, TQLCustomSkinListe::cpcRangs));
  EXPECT_EQ(FPremiere.Ordonnees(), ordre);

  // Widths are neither saved nor read without goColSizing.
  TQuorlinListe& g = FPremiere.Grille();
  g.SetOptions(g.Options() - TListOptions{TListOption::goColSizing});
  TRef<TImplPersistanceColonnes> p(Nouveau<TImplPersistanceColonnes>());
  l.SauverColonnes(*p, 0xFF);
  int32_t largeur = 0;
  // The mask asked for widths, yet none was written: the grid option wins over the flags.
  EXPECT_FALSE(p->GetTailleEnPX(u"Ville", largeur, 96));
  p->SetDPIMemorise(96);
  // Put in by hand so that the reading side is tested too: a width is there to be found, and Ville
  // must still keep its 80.
  p->SetTailleEnPX(u"Ville", 300);
  // Equal ranks by column number; only level 2 recorded: level 1 takes the
  // first displayed column.
  p->SetRang(u"Pays", 1);
  p->SetRang(u"Region", 1);
  p->SetTri(u"Code", true, 2, false, 1);
  l.SetNombreTris(2);
  EXPECT_TRUE(l.ChargerColonnes(*p, 0xFF & ~TQLCustomSkinListe::cpcNiveaux));
  EXPECT_EQ(FPremiere.Largeurs(), largeurs);
  // The save gave Ville 1, Code 2, Region 3, Pays 4. With Region and Pays overwritten to 1, three
  // columns tie and fall in column order, Ville, Region, Pays, and Code follows with 2.
  EXPECT_EQ(FPremiere.Ordonnees(), (std::vector<String>{u"Ville", u"Region", u"Pays", u"Code"}));
  EXPECT_EQ(l.GetNomColonneTri(1), u"Ville");
  EXPECT_EQ(l.GetNomColonneTri(2), u"Code");
  // Found without the levels' flag: no levels.
  EXPECT_EQ(l.NombreNiveaux(), 0);
  EXPECT_EQ(l.NiveauCourant(), 0);

  // A sort level recorded for a hidden column shows it.
  l.SetColonneVisible(u"Pays", false);
  TRef<TImplPersistanceColonnes> tri(Nouveau<TImplPersistanceColonnes>());
  tri->SetTri(u"Pays", true, 1, true, -1);
  // Only the sorts are asked for, so Pays is shown by its sort level and not by any visibility
  // read from the record.
  EXPECT_TRUE(l.ChargerColonnes(*tri, TQLCustomSkinListe::cpcTris));
  EXPECT_TRUE(l.EstColonneVisibleNommee(u"Pays"));
  EXPECT_EQ(l.GetNomColonneTri(1), u"Pays");
  EXPECT_EQ(l.CurseurTri(1)->SensTri(), -1);
}

// A layout that records a column hidden and sorted on: loaded whole into a
// new list, the sort level shows the column, and the order and visibility
// that follow do not hide it again.
TEST_F(TEssaiPerso, ColonneCacheeMontreeParSonTri) {
  TQLSkinListe& l = *FPremiere.Liste;
  l.SetColonneVisible(u"Region", false);
  TRef<TImplPersistanceColonnes> p(Nouveau<TImplPersistanceColonnes>());
  l.SauverColonnes(*p, 0xFF);
  // Starts at true so that the false checked below can only come from the record.
  bool visible = true;
  ASSERT_TRUE(p->GetVisible(u"Region", visible));
  ASSERT_FALSE(visible);
  p->SetTri(u"Region", true, 1, true, 1);
  TListePerso seconde = NouvelleListe();
  seconde.Liste->SetNombreTris(1);
  EXPECT_TRUE(seconde.Liste->ChargerColonnes(*p, 0xFF));
  EXPECT_TRUE(seconde.Liste->EstColonneVisibleNommee(u"Region"));
  // Region comes back in third place, the rank it was saved with while hidden.
  EXPECT_EQ(seconde.Affichees(), (std::vector<String>{u"Ville", u"Code", u"Region", u"Pays"}));
  EXPECT_EQ(seconde.Liste->GetNomColonneTri(1), u"Region");
  // Without a sort level it stays hidden.
  TRef<TImplPersistanceColonnes> sansTri(Nouveau<TImplPersistanceColonnes>());
  l.SetNombreTris(0);
  l.SauverColonnes(*sansTri, 0xFF);
  // The second list shows Region at this point, so its disappearance is the work of this load. The
  // sorts are left out of the mask to keep them from showing it again.
  EXPECT_TRUE(seconde.Liste->ChargerColonnes(*sansTri, 0xFF & ~TQLCustomSkinListe::cpcTris));
  EXPECT_FALSE(seconde.Liste->EstColonneVisibleNommee(u"Region"));
}

// Neutral answers throughout: what the test needs is that a utility is present, not what it says.
class TUtilitaireEssai : public TImplemente<TObjetInterfacable, IUtilitaireAffichageColonneMinimal> {
public:
  String GetTitreLong(const String&) override { return {}; }
  String GetTitreCourt(const String&) override { return {}; }
  TGraphic* GetImageTitre(const String&) override { return nullptr; }
  int32_t GetLargeur(const String&) override { return 0; }
  String GetChaineLargeurInitiale(const String&) override { return {}; }
  String GetHintTitre(const String&) override { return {}; }
  bool GetToujoursVisible(const String&) override { return false; }
  bool GetVisibleParDefaut(const String&) override { return true; }
  bool GetEditable(const String&) override { return false; }
};

// With a column-display utility the screen keeps the order: no ranks saved.
TEST_F(TEssaiPerso, UtilitaireAffichageSansRangs) {
  FPremiere.Grille().UtilitaireAffichageColonne = TRef<IUtilitaireAffichageColonneMinimal>(Nouveau<TUtilitaireEssai>());
  TRef<TImplPersistanceColonnes> p(Nouveau<TImplPersistanceColonnes>());
  FPremiere.Liste->SauverColonnes(*p, TQLCustomSkinListe::cpcRangs | TQLCustomSkinListe::cpcVisibilite);
  int32_t rang = 0;
  EXPECT_FALSE(p->GetRang(u"Ville", rang));
  bool visible = false;
  // Visibility was recorded by the same call, which proves the save ran and left out the ranks
  // alone.
  EXPECT_TRUE(p->GetVisible(u"Ville", visible));
  FPremiere.Grille().UtilitaireAffichageColonne = nullptr;
}

// A persistence that raises leaves the list unlocked.
TEST_F(TEssaiPerso, ChargementInterrompuRendLeVerrou) {
  TRef<TImplPersistanceColonnes> p(Nouveau<TImplPersistanceColonnes>());
  // A text where a number is expected, so that reading the rank of Code raises in the middle of
  // the load.
  p->Proprietes().Affecter(u"Colonne_Code.Rang", TypeValeurProp(u"deux"));
  EXPECT_THROW(FPremiere.Liste->ChargerColonnes(*p, TQLCustomSkinListe::cpcRangs), EExceptionPropriete);
  // Opening an update succeeds only if the failed load gave its lock back. FinMiseAJour then
  // closes the one opened here.
  EXPECT_TRUE(FPremiere.Liste->DebutMiseAJour());
  FPremiere.Liste->FinMiseAJour();
}

// ---------------------------------------------------------------------------
// The chooser

class TEssaiChoix : public TEssaiPerso {
protected:
  // The base setup comes first because the handler is attached to the list it prepares. The test
  // keeps its own reference to the dialog, to fill in its answer beforehand and read what it
  // received afterwards.
  void SetUp() override {
    TEssaiPerso::SetUp();
    FFiche = Nouveau<TFicheEssai>();
    // The dialog and the handler below write to the same journal, so its order is the order in
    // which they were called.
    FFiche->Journal = &FJournal;
    auto* i = Nouveau<TInstanciateurEssai>();
    i->Fiche = FFiche;
    InstanciateurFicheChoixColonne = TRef<IInstanciateurFicheChoixColonne>(i);
    FPremiere.Liste->OnActionPersoColonne = [this](TObjet* Sender, TActionPersoColonne A) {
      EXPECT_EQ(Sender, FPremiere.Liste);
      FJournal.push_back(NomValeur(A));
      // True tells the list that the screen has dealt with the action itself; the default widths
      // test relies on it.
      return FParDefautTraite;
    };
  }
  // Code is the one column offered for grouping, with at most 3 grouping columns. The count goes
  // in with the current number and comes out changed only if the dialog is confirmed.
  bool Ouvrir(int32_t& ANombreCumuls) {
    return FPremiere.Liste->OuvrirChoixColonnes({}, {}, {}, {u"Code"}, ANombreCumuls, 3, nullptr, false);
  }
  TRef<TFicheEssai> FFiche;
  std::vector<String> FJournal;
  bool FParDefautTraite = false;
};

TEST_F(TEssaiChoix, AnnulerNeChangeRien) {
  const std::vector<String> ordre = FPremiere.Ordonnees();
  const std::vector<String> affichees = FPremiere.Affichees();
  // An answer unlike the current layout, so that a cancelled dialog whose result was applied
  // anyway would be noticed.
  FFiche->Resultat = {{u"Pays", true}, {u"Ville", false}, {u"Code", true}, {u"Region", true}};
  int32_t cumuls = 1;
  EXPECT_FALSE(Ouvrir(cumuls));
  EXPECT_EQ(cumuls, 1);
  EXPECT_EQ(FPremiere.Ordonnees(), ordre);
  EXPECT_EQ(FPremiere.Affichees(), affichees);
  // No pcApresModale after a cancel, but the decorator is removed all the same.
  EXPECT_EQ(FJournal, (std::vector<String>{u"pcAvantModale", u"ShowModal", u"RetirerDecorateur"}));
  EXPECT_EQ(FFiche->Titre, u"Personnalisation de la liste");

  // Confirmed: the chooser's order and visibility, its number of grouping
  // columns, and the notice after.
  FJournal.clear();
  FFiche->Reponse = 1;
  FFiche->NombreCumulsChoisi = 2;
  EXPECT_TRUE(Ouvrir(cumuls));
  EXPECT_EQ(cumuls, 2);
  // The answer set before the cancel is used again: Pays, Ville hidden, Code, Region leaves these
  // three.
  EXPECT_EQ(FPremiere.Affichees(), (std::vector<String>{u"Pays", u"Code", u"Region"}));
  EXPECT_EQ(FJournal, (std::vector<String>{u"pcAvantModale", u"ShowModal", u"pcApresModale", u"RetirerDecorateur"}));
}

// Region has a group at title levels 0 and 1, Code at level 1 only. The path is built from level 0
// down, so Code gets no prefix and "Seul en bas" never appears.
TEST_F(TEssaiChoix, DescriptifsOffertsAuChoix) {
  TQuorlinListe& g = FPremiere.Grille();
  g.SetFixedRows(3);
  g.AjouterColonneAuGroupe(u"Region", 1, 0, u"G1");
  g.AjouterColonneAuGroupe(u"Region", 2, 1, u"G2");
  g.AjouterColonneAuGroupe(u"Code", 3, 1, u"Seul en bas");
  FPremiere.Liste->SetColonneVisible(u"Pays", false);
  int32_t cumuls = 0;
  Ouvrir(cumuls);
  ASSERT_EQ(FFiche->Descriptifs.size(), 4u);
  std::map<String, TypeDescriptifColonne> parNom;
  // Indexed by name so that the checks don't depend on the order in which the descriptors are
  // handed over.
  for (const TypeDescriptifColonne& d : FFiche->Descriptifs) parNom[d.Nom] = d;
  EXPECT_EQ(parNom[u"Region"].LibelleLong, u"G1 > G2 > Long Region");
  // A group path stops at the first title level the column has no group at.
  EXPECT_EQ(parNom[u"Code"].LibelleLong, u"Long Code");
  EXPECT_TRUE(parNom[u"Code"].Cumulable);
  EXPECT_FALSE(parNom[u"Pays"].Visible);
  // Ranks given to the chooser count from 0, so the fourth column has 3, whereas saved ranks count
  // from 1. Being hidden does not change it.
  EXPECT_EQ(parNom[u"Pays"].Rang, 3);
  EXPECT_EQ(FFiche->NombreCumulMax, 3);
}

TEST_F(TEssaiChoix, BoutonCleEtLargeursParDefaut) {
  TQLSkinListe& l = *FPremiere.Liste;
  FPremiere.Grille().SetFixedCols(1);
  l.SetAvecBouton(TypeBoutonInterne::bCle, true);
  l.GetBoutonInterne(TypeBoutonInterne::bCle)->Click();
  // The same three entries as a cancelled opening: the button goes through the same path as
  // OuvrirChoixColonnes.
  ASSERT_EQ(FJournal.size(), 3u);
  // Opened from the button, the chooser offers no grouping columns.
  EXPECT_EQ(FFiche->NombreCumulMax, 0);
  ASSERT_TRUE(FFiche->BoutonDefaut);
  // The first displayed column is fixed in the chooser.
  for (const TypeDescriptifColonne& d : FFiche->Descriptifs) EXPECT_EQ(d.Fixe, d.Nom == u"Ville");

  // The screen's handler takes the default widths over, or leaves them to
  // the grid.
  l.SetLargeurColonne(u"Code", 200);
  FParDefautTraite = true;
  FFiche->ActionDefaut();
  EXPECT_EQ(l.GetLargeurColonne(u"Code"), 200);
  FParDefautTraite = false;
  FFiche->ActionDefaut();
  EXPECT_NE(l.GetLargeurColonne(u"Code"), 200);
  EXPECT_EQ(FJournal.back(), u"pcParDefaut");

  // Without a chooser factory the button does nothing.
  InstanciateurFicheChoixColonne = nullptr;
  // Emptied first, so that any entry found afterwards would come from the click that follows.
  FJournal.clear();
  l.GetBoutonInterne(TypeBoutonInterne::bCle)->Click();
  EXPECT_TRUE(FJournal.empty());
}

} // namespace

} // namespace QLSkinListePersoColonnesTest
