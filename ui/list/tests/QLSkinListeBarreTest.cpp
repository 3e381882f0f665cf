// The buttons of the outer list's vertical bar: the level buttons and the
// button without totals, the command buttons made on request, the
// latching ones, and the states kept while the list's search is open.
#include "ui/base/QLQuorFontCodes.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "foundation/OptionsLibrairies.h"
#include "ui/list/tests/GrilleEssai.h"
#include "ui/list/tests/ListeExterneEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeBarreTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;
using B = TypeBoutonInterne;

// Runs the list's vertical bar through its buttons: a test sets options on the list, presses
// buttons with Click and reads the outcome from the list's level, the handlers' counters or the
// buttons' own state. Barre reaches the bar, while Bouton goes through the list and makes a button
// the first time it is asked for, so reading a button can also create it. Saving the button states
// comes before restoring them, and what happens between the two is part of what is tested.
class QLSkinListeBarre : public ListeExterneEssai::TEssaiListe {
protected:
  TQLAscenseurVListe& Barre() { return *FListe->AscenseurV(); }
  TQLSkinListeBoutonImage* Bouton(B AGenre) { return FListe->GetBoutonInterne(AGenre); }
};

// Slots count from the deepest level: with n levels, slot i holds level n - i, so of three levels
// slot 0 is level 3 and slot 2 is level 1. The tag carries the slot, not the level.
TEST_F(QLSkinListeBarre, BoutonsDeNiveauDuPlusProfondAuPremier) {
  FListe->SetNombreNiveaux(3);
  struct TAttendu {
    int32_t Emplacement;
    const char16_t* Nom;
    int32_t Niveau;
    const char16_t* Hint;
  };
  for (const TAttendu& a : {TAttendu{0, u"_3Cumul", 3, u"Réduire / Déployer le 3ème niveau"},
                            TAttendu{1, u"_2Cumul", 2, u"Réduire / Déployer le 2ème niveau"},
                            TAttendu{2, u"_1Cumul", 1, u"Réduire / Déployer le 1er niveau"}}) {
    SCOPED_TRACE(a.Emplacement);
    TQLSkinListeBoutonImage* b = Barre().BoutonNiveau(a.Emplacement);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->Name(), a.Nom);
    EXPECT_EQ(b->Tag(), a.Emplacement);
    // The glyph is a string of two parts, the arrow character and then the level as digits, so
    // slot 0 ends in "3" here.
    EXPECT_EQ(b->Glyphe().FQuorString, String(1, char16_t(C_icon_fleche_num)) + IntToStr(a.Niveau));
    EXPECT_EQ(b->Hint(), a.Hint);
    EXPECT_TRUE(b->Visible());
  }
  // Three levels fill slots 0 to 2; the next slot answers null, so a caller must test the pointer
  // before using it.
  EXPECT_EQ(Barre().BoutonNiveau(3), nullptr);

  // Each reads from the top: level 1 above level 2 above level 3.
  EXPECT_LT(Barre().BoutonNiveau(2)->Top(), Barre().BoutonNiveau(1)->Top());
  EXPECT_LT(Barre().BoutonNiveau(1)->Top(), Barre().BoutonNiveau(0)->Top());

  int32_t clics = 0;
  // The handler receives the list as sender, not the button, so the level chosen has to be read
  // from NiveauCourant.
  FListe->OnBoutonNiveauClick = [&](TObjet* Sender) {
    EXPECT_EQ(Sender, FListe);
    ++clics;
  };
  // Slot 1 of three is level 3 - 1 = 2, and slot 0 below is level 3.
  Barre().BoutonNiveau(1)->Click();
  EXPECT_EQ(FListe->NiveauCourant(), 2);
  Barre().BoutonNiveau(0)->Click();
  EXPECT_EQ(FListe->NiveauCourant(), 3);
  EXPECT_EQ(clics, 2);
  // The text exists up to level 10; beyond that the result is an empty string, not an ordinal.
  EXPECT_EQ(TexteNiveau(10), u"Réduire / Déployer le 10ème niveau");
  EXPECT_EQ(TexteNiveau(11), u"");
}

TEST_F(QLSkinListeBarre, BoutonSansCumulSeulementAvecDesNiveaux) {
  // Without levels the request has no effect: the option still reads false and no button is made.
  // It is therefore made again below, once there are two levels.
  FListe->SetAvecBoutonSansCumul(true);
  EXPECT_FALSE(FListe->AvecBoutonSansCumul());
  EXPECT_EQ(Barre().BoutonNiveau(TQLAscenseurVListe::EmplacementSansCumul), nullptr);

  FListe->SetNombreNiveaux(2);
  FListe->SetAvecBoutonSansCumul(true);
  ASSERT_TRUE(FListe->AvecBoutonSansCumul());
  TQLSkinListeBoutonImage* b = Barre().BoutonNiveau(TQLAscenseurVListe::EmplacementSansCumul);
  EXPECT_EQ(b->Name(), u"_SansCumul");
  EXPECT_EQ(b->Glyphe().FCodeChar, u'0');
  EXPECT_EQ(b->Tag(), 9);
  // Above the level buttons.
  EXPECT_LT(b->Top(), Barre().BoutonNiveau(1)->Top());
  b->Click();
  // Level 0 stands for the view without totals; the level buttons start at 1.
  EXPECT_EQ(FListe->NiveauCourant(), 0);

  // Another level count takes it away.
  FListe->SetNombreNiveaux(3);
  EXPECT_FALSE(FListe->AvecBoutonSansCumul());
  EXPECT_EQ(Barre().BoutonNiveau(TQLAscenseurVListe::EmplacementSansCumul), nullptr);
}

// Existing and being shown are separate states. BoutonExiste has to be read before the first call
// to Bouton, since that call creates the button, hidden; later calls return the same one until
// SetAvecBouton shows it as wanted.
TEST_F(QLSkinListeBarre, BoutonDemandeMaisCache) {
  EXPECT_FALSE(Barre().BoutonExiste(B::bStat));
  TQLSkinListeBoutonImage* b = Bouton(B::bStat);
  EXPECT_TRUE(Barre().BoutonExiste(B::bStat));
  EXPECT_EQ(Bouton(B::bStat), b);
  EXPECT_FALSE(b->Visible());
  EXPECT_FALSE(FListe->GetAvecBouton(B::bStat));
  EXPECT_EQ(b->Name(), u"_bStat");
  FListe->SetAvecBouton(B::bStat, true);
  EXPECT_TRUE(FListe->GetAvecBouton(B::bStat));
}

TEST_F(QLSkinListeBarre, CommandesEtBascules) {
  int32_t stat = 0, familles = 0, deploiement = 0;
  std::vector<intptr_t> fleches;
  FListe->OnBoutonStatClick = [&](TObjet*) { ++stat; };
  FListe->OnBoutonFamillesClick = [&](TObjet*) { ++familles; };
  FListe->OnBoutonDeploiementClick = [&](TObjet*) { ++deploiement; };
  FListe->OnBoutonFlecheClick = [&](TObjet*, intptr_t ATag) { fleches.push_back(ATag); };
  for (B g : {B::bDeploiement, B::bStat, B::bCumulEnListe, B::bFlecheHaut}) FListe->SetAvecBouton(g, true);

  // Each toggle latches alone: the three stay down together.
  for (B g : {B::bDeploiement, B::bStat, B::bCumulEnListe}) Bouton(g)->Click();
  for (B g : {B::bDeploiement, B::bStat, B::bCumulEnListe}) EXPECT_TRUE(Bouton(g)->Down()) << U8(NomValeur(g));
  // A second click releases the latch and calls the handler again, hence two calls for bStat
  // against one for the others.
  Bouton(B::bStat)->Click();
  EXPECT_FALSE(Bouton(B::bStat)->Down());
  EXPECT_TRUE(Bouton(B::bDeploiement)->Down());
  EXPECT_EQ(stat, 2);
  // The click on bCumulEnListe is what reaches OnBoutonFamillesClick.
  EXPECT_EQ(familles, 1);
  EXPECT_EQ(deploiement, 1);

  EXPECT_EQ(Bouton(B::bCumulEnListe)->HintHaut(), u"Ordonner par rubrique de famille");
  EXPECT_EQ(Bouton(B::bCumulEnListe)->HintBas(), u"Présenter en liste simple");
  EXPECT_EQ(Bouton(B::bVisuTableAff)->Glyphe().FontColor, TColor(255));

  Bouton(B::bFlecheHaut)->Click();
  Bouton(B::bFlecheBas)->Click();
  // Both arrows share one handler and are told apart by the tag it receives: -1 for up, +1 for
  // down.
  EXPECT_EQ(fleches, (std::vector<intptr_t>{-1, +1}));
}

TEST_F(QLSkinListeBarre, EtatsGardesPendantLaRecherche) {
  for (B g : {B::bRecherche, B::bCrayon, B::bPoubelle, B::bDeploiement, B::bStat, B::bImport, B::bFlecheHaut})
    FListe->SetAvecBouton(g, true);
  FListe->SetNombreNiveaux(2);
  Bouton(B::bDeploiement)->Click();
  // These two are disabled before the save, so that restoring must give back each button's own
  // state; enabling everything would fail on bFlecheBas at the end.
  Bouton(B::bPoubelle)->SetEnabled(false);
  Bouton(B::bFlecheBas)->SetEnabled(false);

  Barre().SauverEtatBoutons();
  for (B g : {B::bRecherche, B::bDeploiement, B::bStat, B::bFlecheHaut, B::bFlecheBas})
    EXPECT_FALSE(Bouton(g)->Enabled()) << U8(NomValeur(g));
  EXPECT_FALSE(Barre().BoutonNiveau(0)->Enabled());
  // The pencil, the bin, export and import act as before.
  EXPECT_TRUE(Bouton(B::bCrayon)->Enabled());
  // Disabled since before the save, not by it: the bin keeps the state it had.
  EXPECT_FALSE(Bouton(B::bPoubelle)->Enabled());
  EXPECT_TRUE(Bouton(B::bExport)->Enabled());
  EXPECT_TRUE(Bouton(B::bImport)->Enabled());
  // A click on the toggle meanwhile is undone by the restoring.
  Bouton(B::bDeploiement)->SetDownSilencieux(false);

  Barre().RestaurerEtatBoutons();
  EXPECT_FALSE(Barre().EtatBoutonsSauve());
  for (B g : {B::bRecherche, B::bDeploiement, B::bStat, B::bFlecheHaut}) EXPECT_TRUE(Bouton(g)->Enabled());
  EXPECT_FALSE(Bouton(B::bFlecheBas)->Enabled());
  // The latch was down when saved and raised in between, so it is restored along with the enabled
  // state.
  EXPECT_TRUE(Bouton(B::bDeploiement)->Down());
  EXPECT_TRUE(Barre().BoutonNiveau(0)->Enabled());
}

// The level buttons rebuilt while their states are kept: only the
// buttons that still exist get theirs back.
TEST_F(QLSkinListeBarre, NiveauxReconstruitsPendantLaRecherche) {
  FListe->SetNombreNiveaux(2);
  Barre().SauverEtatBoutons();
  FListe->SetNombreNiveaux(3);
  // Slot 0 was level 2 at the save and is level 3 now: a new button, which starts enabled even
  // though states are being kept.
  EXPECT_TRUE(Barre().BoutonNiveau(0)->Enabled());
  // Disabled by hand as a marker: if the restore matched buttons by slot, the old button's enabled
  // state would land on this one and the last check would fail.
  Barre().BoutonNiveau(0)->SetEnabled(false);
  Barre().RestaurerEtatBoutons();
  EXPECT_FALSE(Barre().BoutonNiveau(0)->Enabled());
}

// The developer's viewer button comes with a table behind the list, when
// the structure spy is on.
TEST_F(QLSkinListeBarre, BoutonDuVisualiseurAvecLEspion) {
  TTableEssai table(3);
  TRef<TInterfaceurEssai> interfaceur(Nouveau<TInterfaceurEssai>(table.ParRang.Index()));
  FListe->SetInterfaceurListe(TRef<IInterfaceurListe>(interfaceur.Get()));
  EXPECT_FALSE(FListe->GetAvecBouton(B::bVisuTableAff));
  FListe->SetInterfaceurListe(nullptr);
  // The option is read when the interfaceur is set, so the list is detached and given it again
  // after the switch. Turning the global option off straight away keeps it from reaching other
  // tests, and the button stays.
  OptionsLibrairies.EspionStructureQuorlin = true;
  FListe->SetInterfaceurListe(TRef<IInterfaceurListe>(interfaceur.Get()));
  OptionsLibrairies.EspionStructureQuorlin = false;
  EXPECT_TRUE(FListe->GetAvecBouton(B::bVisuTableAff));
  // The list outlives this test's locals, so it is detached before the interfaceur and the table
  // go.
  FListe->SetInterfaceurListe(nullptr);
}

} // namespace QuorlinTest::QLSkinListeBarreTest
