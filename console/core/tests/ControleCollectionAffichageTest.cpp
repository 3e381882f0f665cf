// The tab strip: captions that do not fit (short ones, the other tabs
// shrinking), the 40-pixel minimum, the current display chosen at binding,
// the address walk, the hover menu that opens again at once after one
// closed; and the vertical strip of the pages, which shows a tab's current
// sub-page and builds the active tab's page again on a click.
#include "console/core/MoteurAffichageAS.h"

#include "platform/ihm/Form.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"

#include <gtest/gtest.h>

namespace QuorlinTest::ControleCollectionAffichageTest {

using namespace Quorlin;

namespace {

// A horizontal strip of that width on a form, bound to a collection of
// displays of those captions.
class ControleCollection : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 900, 300);
    FControle = Nouveau<TQLControleCollectionAffichage>(FForme);
    FControle->SetParent(FForme);
    FForme->Show();
  }
  void TearDown() override {
    TUTabTimer::PositionCurseur = [] { return GetCursorPos(); };
    delete FForme;
    TEssaiIhm::TearDown();
  }
  TObjetAffichage* Ajouter(const String& AId, const String& ALibelle, const String& ACourt = String()) {
    auto* objet = Nouveau<TObjetAffichage>(&FCollection, AId);
    objet->Libelle = ALibelle;
    objet->LibelleCourt = ACourt;
    return objet;
  }
  void Lier(int32_t ALargeur) {
    FControle->SetBounds(0, 0, ALargeur, 30);
    FControle->SetCollection(&FCollection);
  }
  TForm* FForme = nullptr;
  TQLControleCollectionAffichage* FControle = nullptr;
  TCollectionAffichage FCollection;
};

} // namespace

TEST_F(ControleCollection, LibellesTropLongsCourtsEtOngletsInactifsReduits) {
  for (int i = 0; i < 4; ++i)
    Ajouter(u"P" + IntToStr(i), u"Une page au libellé vraiment très long " + IntToStr(i), u"Page " + IntToStr(i));
  ASSERT_TRUE(FCollection.GetItemFromIndex(1)->Activer(false, false));
  FControle->SetBounds(0, 0, 160, 30);
  FControle->SetCollection(&FCollection);
  EXPECT_EQ(FControle->ModeLibelle(), 1);
  TGraphicTab* actif = FControle->OngletDe(FCollection.GetItemFromIndex(1));
  ASSERT_NE(actif, nullptr);
  EXPECT_EQ(actif->Libelle(), u"Page 1");
  const int32_t largeurActif = actif->LargeurTexte(u"Page 1");
  EXPECT_EQ(actif->Width(), largeurActif);
  // The others share what the active tab leaves, in proportion.
  int32_t total = 0;
  for (TGraphicTab* onglet : FControle->Onglets()) total += onglet->Width();
  EXPECT_LE(total, 160);
  for (TGraphicTab* onglet : FControle->Onglets())
    if (onglet != actif) EXPECT_LT(onglet->Width(), largeurActif);
  // Left to right in the collection's order.
  EXPECT_LT(FControle->OngletDe(FCollection.GetItemFromIndex(0))->Left(), actif->Left());
}

TEST_F(ControleCollection, LongueurExacteNePrendPasLesLibellesComplets) {
  Ajouter(u"A", u"Premier", u"1");
  Ajouter(u"B", u"Second", u"2");
  Lier(2000);
  int32_t somme = 0;
  for (TGraphicTab* onglet : FControle->Onglets()) somme += onglet->LongueurIdeale(0);
  FControle->SetWidth(somme);
  EXPECT_EQ(FControle->ModeLibelle(), 1) << "the full captions must fit strictly";
  FControle->SetWidth(somme + 1);
  EXPECT_EQ(FControle->ModeLibelle(), 0);
}

TEST_F(ControleCollection, QuarantePixelsAuMoinsEtGlyphesCarres) {
  Ajouter(u"A", u"i");
  TObjetAffichage* glyphe = Ajouter(u"G", u"Glyphe");
  glyphe->Glyphe.FCodeChar = 0x41;
  Lier(600);
  EXPECT_EQ(FControle->OngletDe(FCollection.GetItemFromID(u"A"))->Width(), 40);
  TGraphicTab* carre = FControle->OngletDe(glyphe);
  EXPECT_EQ(carre->Width(), carre->Height());
  EXPECT_FALSE(carre->AvecMenu());
  bool gere = true;
  carre->AfficherMenu(TPoint{5, 5}, gere);
  EXPECT_FALSE(gere) << "a glyph tab has no menu";
}

TEST_F(ControleCollection, CourantMasqueRemplaceParLeDernierVisible) {
  TObjetAffichage* a = Ajouter(u"A", u"A");
  Ajouter(u"B", u"B");
  Ajouter(u"C", u"C")->Visible = false;
  ASSERT_TRUE(a->Activer(false, false));
  a->Visible = false;
  std::vector<TObjetAffichage*> activees;
  FControle->OnPageActivate = [&](TObjet*, TObjetAffichage* AObjet) { activees.push_back(AObjet); };
  Lier(400);
  EXPECT_EQ(FCollection.ObjetAffichageCourant(), FCollection.GetItemFromID(u"B"));
  EXPECT_EQ(FControle->Onglets().size(), 1u);
  EXPECT_EQ(activees, std::vector<TObjetAffichage*>{FCollection.GetItemFromID(u"B")});
}

// A disabled strip shows no page: none of its tabs stands out, whether it
// was disabled once bound or bound once disabled; enabled and bound again,
// it chooses one.
TEST_F(ControleCollection, BandeDesactiveeSansOngletActif) {
  for (const bool lieeAvant : {true, false}) {
    SCOPED_TRACE(lieeAvant ? "disabled once bound" : "bound once disabled");
    FControle->SetEnabled(true);
    FControle->SetCollection(nullptr);
    if (FCollection.Nombre() == 0) {
      Ajouter(u"A", u"A");
      Ajouter(u"B", u"B");
    }
    ASSERT_TRUE(FCollection.GetItemFromID(u"A")->Activer(false, false));
    std::vector<TObjetAffichage*> activees;
    FControle->OnPageActivate = [&](TObjet*, TObjetAffichage* AObjet) { activees.push_back(AObjet); };
    if (lieeAvant) {
      Lier(400);
      activees.clear();
      FControle->SetEnabled(false);
    } else {
      FControle->SetEnabled(false);
      Lier(400);
    }
    EXPECT_EQ(FCollection.ObjetAffichageCourant(), nullptr);
    EXPECT_EQ(FControle->Onglets().size(), 2u);
    for (TGraphicTab* onglet : FControle->Onglets()) EXPECT_FALSE(onglet->EstActif());
    EXPECT_TRUE(activees.empty());
    FControle->SetEnabled(true);
    FControle->SetCollection(&FCollection);
    EXPECT_NE(FCollection.ObjetAffichageCourant(), nullptr);
    EXPECT_EQ(activees.size(), 1u);
  }
}

TEST_F(ControleCollection, AdresseDuCourantSansForcerNeFaitRien) {
  TObjetAffichage* a = Ajouter(u"A", u"A");
  TObjetAffichage* b = Ajouter(u"B", u"B");
  b->SetSousCollection(Nouveau<TCollectionAffichage>(b));
  auto* b2 = Nouveau<TObjetAffichage>(b->SousCollection(), u"B2");
  ASSERT_TRUE(a->Activer(false, false));
  Lier(400);
  EXPECT_EQ(FControle->ActiverAdresse(u"a", false), nullptr);
  EXPECT_NE(FControle->ActiverAdresse(u"A", true), nullptr);
  TGraphicTab* onglet = FControle->ActiverAdresse(u"B.B2", false);
  ASSERT_NE(onglet, nullptr);
  EXPECT_EQ(onglet->ObjetAffichage(), b);
  EXPECT_TRUE(b->EstCourant());
  EXPECT_TRUE(b2->EstCourant());
  EXPECT_EQ(FControle->ActiverAdresse(u"Z", true), nullptr);
}

TEST_F(ControleCollection, MenuDeSurvolRouvertAuTicSuivantAvantUneSecondeEtDemie) {
  auto groupe = [&](const String& AId) {
    TObjetAffichage* objet = Ajouter(AId, u"Groupe " + AId);
    objet->SetSousCollection(Nouveau<TCollectionAffichage>(objet));
    Nouveau<TObjetAffichage>(objet->SousCollection(), AId + u"1")->Libelle = u"Sous " + AId;
    return objet;
  };
  TObjetAffichage* a = groupe(u"A");
  TObjetAffichage* b = groupe(u"B");
  Ajouter(u"C", u"C")->Activer(false, false);
  Lier(600);
  TGraphicTab* ongletA = FControle->OngletDe(a);
  TGraphicTab* ongletB = FControle->OngletDe(b);
  TPoint curseur = ongletA->ClientToScreen(TPoint{5, 5});
  TUTabTimer::PositionCurseur = [&] { return curseur; };
  TUTabTimer::ApplicationActive = [] { return true; };
  std::vector<TElementMenuMontre> elements;
  TPoint coin;

  ongletA->MouseEnter();
  EXPECT_TRUE(ongletA->Survole());
  THorlogeIhm::Avancer(15 * TUTabTimer::Intervalle);
  EXPECT_FALSE(MenuMontre(elements, coin));
  THorlogeIhm::Avancer(TUTabTimer::Intervalle);
  ASSERT_TRUE(MenuMontre(elements, coin)) << "the 16th tick opens the menu";
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].Libelle, "Sous A");
  EXPECT_EQ(coin, ongletA->PointMenu());

  // Closed with the mouse moved to the next tab: its menu comes at once.
  curseur = ongletB->ClientToScreen(TPoint{5, 5});
  FermerMenu();
  EXPECT_FALSE(MenuMontre(elements, coin));
  EXPECT_FALSE(ongletA->Survole());
  THorlogeIhm::Avancer(TUTabTimer::Delai - 200);
  ongletB->MouseEnter();
  THorlogeIhm::Avancer(TUTabTimer::Intervalle);
  ASSERT_TRUE(MenuMontre(elements, coin));
  EXPECT_EQ(elements[0].Libelle, "Sous B");

  // Chosen: the sub-display and its group become current.
  ASSERT_TRUE(ChoisirDansMenu("Sous B"));
  EXPECT_TRUE(b->EstCourant());
  EXPECT_TRUE(b->SousCollection()->GetItemFromIndex(0)->EstCourant());
  TUTabTimer::ApplicationActive = [] { return Screen && Screen->ActiveForm() != nullptr; };
}

namespace {

void Clic(TWinControl* AControle, TPoint APoint) {
  Cliquer(AControle, APoint, mbLeft, TGenreClic::Appui);
  Cliquer(AControle, APoint, mbLeft, TGenreClic::Relache);
}

// A page that counts its frames.
class TInstanciateurCompte : public TInstanciateurFrameAS {
public:
  using TInstanciateurFrameAS::TInstanciateurFrameAS;
  TControl* CreerFrame(TComponent* AOwner) override {
    ++Frames;
    return Nouveau<TCustomPanel>(AOwner);
  }
  int Frames = 0;
};

} // namespace

TEST_F(ControleCollection, BandeVerticaleSousPageCouranteEtReconstructionAuClic) {
  auto* bande = Nouveau<TQLControleCollectionAffichageAS>(FForme);
  bande->SetParent(FForme);
  bande->SetBounds(0, 40, 210, 500);
  auto* a = Nouveau<TOngletAS>(&FCollection, u"A", nullptr);
  a->Libelle = u"Serveurs";
  auto* b = Nouveau<TOngletAS>(&FCollection, u"B", nullptr);
  b->Libelle = u"Utilisateurs";
  auto* b1 = Nouveau<TAffichageAS>(b->SousCollection(), u"B1", nullptr);
  ASSERT_TRUE(b1->Activer(false, false));
  ASSERT_TRUE(a->Activer(false, false));
  std::vector<TAffichageAS*> pages;
  bande->OnChangementAffichage = [&](TObjet*, TAffichageAS* AAffichage) { pages.push_back(AAffichage); };
  bande->SetCollection(&FCollection);
  EXPECT_EQ(pages, std::vector<TAffichageAS*>{a});

  // Without picture: three lines of text or 40 px, stacked from the top.
  TGraphicTab* ongletA = bande->OngletDe(a);
  TGraphicTab* ongletB = bande->OngletDe(b);
  EXPECT_EQ(ongletA->Top(), 0);
  EXPECT_EQ(ongletB->Top(), ongletA->Height());
  EXPECT_EQ(ongletA->Width(), 210);
  EXPECT_GE(ongletA->Height(), 40);

  // A tab with a current sub-page shows it; the active tab clicked again
  // asks for its page again (a non-interactive entity accepts: no entity).
  pages.clear();
  b->Entite = nullptr;
  b->OnAvantActivation = nullptr;
  b1->OnAvantActivation = nullptr;
  Clic(bande, TPoint{20, ongletB->Top() + 5});
  EXPECT_EQ(pages, std::vector<TAffichageAS*>{b1});
  Clic(bande, TPoint{20, ongletB->Top() + 5});
  EXPECT_EQ(pages.size(), 2u);
}

} // namespace QuorlinTest::ControleCollectionAffichageTest
