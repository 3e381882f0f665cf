// The record-table picker on a table of cities sorted by name: special lines
// above the articles, the selection kept by article across filters,
// deletions, new orders and a descending order, and the selection dialog
// over it (its picture is tests/data/references/EcranSelecXi.png).
#include "database/tables/IndexComparaison.h"
#include "database/tables/InfosChamps.h"
#include "database/tables/Xi.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/list/tests/ListeFixture.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/listframework/QLSelec.h"
#include "ui/listframework/QLSelecXi.h"
#include "ui/listvalues/I_InterfaceurListe.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSelecXiTest {

using namespace Quorlin;
using OL = TypeOptionListeSelec;
using EC = TypeEtatCoche;

struct TypeVille {
  String Nom;
};
QL_CHAMPS(TypeVille, Nom)

class TTableVilles : public TXi<TypeVille> {
public:
  uint32_t Ajouter(const String& ANom) {
    TypeVille v;
    v.Nom = ANom;
    return TXi::Ajouter(v);
  }
};

class TContenuVilles : public TContenuSelecXi {
public:
  using TContenuSelecXi::TContenuSelecXi;
  TTableVilles* Villes() const { return static_cast<TTableVilles*>(FXi); }

  // The test's check pictures come in one size.
  bool AvecGrandeCoche(int32_t) override { return true; }

protected:
  String GetTexteArticle(uint32_t ANumero, int32_t) override { return Villes()->Lire(ANumero).Nom; }
};

class QLSelecXi : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    for (const char16_t* nom : {u"Nantes", u"Lyon", u"Brest", u"Paris", u"Dijon"}) FNumeros.push_back(FTable.Ajouter(nom));
    FIndex = TIndexComparaison_::CreerDepuisNoms(&FTable, {u"Nom"}, false);
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 300, 300);
    FListe = Nouveau<TListeSelec>(FForme, nullptr);
    FListe->SetParent(FForme);
    FForme->Show();
  }
  void TearDown() override {
    FForme->Free();
    TEssaiIhm::TearDown();
  }
  // The cities shown, in element order.
  std::vector<String> Textes(TContenuSelecXi& AContenu) {
    std::vector<String> r;
    for (int32_t e = 0; e < FListe->NombreElements(); ++e) r.push_back(AContenu.GetTexteCellule(FListe, 0, e));
    return r;
  }
  std::vector<String> Selectionnes(TContenuSelecXi& AContenu) {
    std::vector<String> r;
    for (int32_t e : FListe->GetElementsSelectionnes()) r.push_back(AContenu.GetTexteCellule(FListe, 0, e));
    return r;
  }
  uint32_t Ville(const String& ANom) {
    for (uint32_t n : FNumeros)
      if (FTable.ArticleExiste(n) && FTable.Lire(n).Nom == ANom) return n;
    return 0;
  }

  TTableVilles FTable;
  TIndexComparaison_* FIndex = nullptr;
  std::vector<uint32_t> FNumeros;
  TForm* FForme = nullptr;
  TListeSelec* FListe = nullptr;
};

TEST_F(QLSelecXi, LignesSpecialesEtCochesInitiales) {
  TContenuVilles contenu(FIndex, {Ville(u"Lyon")});
  contenu.SetLignesSpeciales({u"Aucune", u"Toutes"}, {1}, false);
  ASSERT_TRUE(FListe->SetContenu(&contenu, {OL::cSelecAvecCheck}));
  EXPECT_EQ(Textes(contenu),
            (std::vector<String>{u"Aucune", u"Toutes", u"Brest", u"Dijon", u"Lyon", u"Nantes", u"Paris"}));
  EXPECT_EQ(FListe->GetEtatCoche(0), EC::cEtatDecoche);
  EXPECT_EQ(FListe->GetEtatCoche(1), EC::cEtatCoche);
  EXPECT_EQ(FListe->GetEtatCoche(4), EC::cEtatCoche);
  EXPECT_EQ(Selectionnes(contenu), (std::vector<String>{u"Toutes", u"Lyon"}));
  // The validation hands back articles and lines.
  EXPECT_EQ(FListe->Valider(), TypeEtatValidation::cValidationOk);
  EXPECT_EQ(contenu.GetArticlesSelectionnes(), (std::vector<uint32_t>{Ville(u"Lyon")}));
  EXPECT_EQ(contenu.GetLignesSelectionnees(), (std::vector<int32_t>{1}));
  // Special lines and articles do not stay selected together.
  EXPECT_FALSE(contenu.SelectionsCompatibles(FListe, 1, 4));
  EXPECT_TRUE(contenu.SelectionsCompatibles(FListe, 3, 4));
}

TEST_F(QLSelecXi, FiltreEtArticlesSupprimes) {
  TContenuVilles contenu(FIndex, {});
  contenu.SetSelection(nullptr, {Ville(u"Lyon"), Ville(u"Paris")}, {});
  const uint32_t lyon = Ville(u"Lyon");
  contenu.SetFiltre([lyon](uint32_t N) { return N != lyon; });
  ASSERT_TRUE(FListe->SetContenu(&contenu, {OL::cSelecAvecMultiSelection}));
  EXPECT_EQ(Textes(contenu), (std::vector<String>{u"Brest", u"Dijon", u"Nantes", u"Paris"}));
  EXPECT_EQ(Selectionnes(contenu), (std::vector<String>{u"Paris"}));

  contenu.SetFiltre(nullptr);
  contenu.SetSelection(FListe, {Ville(u"Lyon"), Ville(u"Brest")}, {});
  EXPECT_EQ(Selectionnes(contenu), (std::vector<String>{u"Brest", u"Lyon"}));
  FListe->Valider();
  // A chosen article deleted since is no longer handed back.
  FTable.SupprimerArticle(Ville(u"Brest"));
  EXPECT_EQ(contenu.GetArticlesSelectionnes(), (std::vector<uint32_t>{lyon}));

  // Given numbers without an index: their order, less the deleted ones.
  TContenuVilles donnes(&FTable, nullptr, FNumeros, {});
  ASSERT_TRUE(FListe->SetContenu(&donnes, {}));
  EXPECT_EQ(Textes(donnes), (std::vector<String>{u"Nantes", u"Lyon", u"Paris", u"Dijon"}));
}

TEST_F(QLSelecXi, NouvelOrdreEtOrdreDescendant) {
  TContenuVilles contenu(FIndex, {});
  contenu.SetLignesSpeciales({u"Aucune"}, {}, false);
  contenu.SetSelection(nullptr, {Ville(u"Lyon"), Ville(u"Dijon")}, {});
  ASSERT_TRUE(FListe->SetContenu(&contenu, {OL::cSelecAvecMultiSelection}));
  EXPECT_EQ(Selectionnes(contenu), (std::vector<String>{u"Dijon", u"Lyon"}));

  // Brest becomes Zurich: the others move up a row, the selection follows.
  const uint32_t brest = Ville(u"Brest");
  FTable.Modifier(brest, TypeVille{u"Zurich"});
  contenu.ActualiserEnConservant(FListe);
  EXPECT_EQ(Textes(contenu), (std::vector<String>{u"Aucune", u"Dijon", u"Lyon", u"Nantes", u"Paris", u"Zurich"}));
  EXPECT_EQ(Selectionnes(contenu), (std::vector<String>{u"Dijon", u"Lyon"}));

  // Descending: the articles reversed, the special line still first.
  TRef<IInterfaceurListe> interfaceur;
  contenu.GetInterfaceurListe(interfaceur);
  interfaceur->SetSensDeTri({-1, 1});
  contenu.ActualiserEnConservant(FListe);
  EXPECT_EQ(Textes(contenu), (std::vector<String>{u"Aucune", u"Zurich", u"Paris", u"Nantes", u"Lyon", u"Dijon"}));
  EXPECT_EQ(Selectionnes(contenu), (std::vector<String>{u"Lyon", u"Dijon"}));
}

TEST_F(QLSelecXi, CocheDuTitreSansLesLignesSpeciales) {
  TContenuVilles contenu(FIndex, {});
  contenu.SetLignesSpeciales({u"Aucune"}, {}, false);
  ASSERT_TRUE(FListe->SetContenu(&contenu, {OL::cSelecAvecCheck}));
  std::vector<int32_t> elements;
  contenu.GetElementsCocheGenerale(FListe, EC::cEtatDecoche, elements);
  EXPECT_EQ(std::count(elements.begin(), elements.end(), 0), 0);
  EXPECT_EQ(elements.size(), size_t(5));
}

TEST_F(QLSelecXi, EcranDuDialogue) {
  Screen->FixerEcran(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040));
  ListeFixture::TCacheImagesFixture images;
  TContenuVilles contenu(FIndex, {Ville(u"Lyon"), Ville(u"Paris")});
  contenu.SetLignesSpeciales({u"Toutes les villes"}, {}, false);
  TQLSelec* f = Nouveau<TQLSelec>(nullptr, u"Villes", 1, Rect(100, 100, 150, 120));
  f->Liste()->DefinirColonnes({0}, {160}, {});
  std::unique_ptr<TBitmap> image;
  Application->OnIdle = [&](TObjet*, bool& ADone) {
    if (!f->Visible()) return;
    Application->OnIdle = nullptr;
    Application->ProcessMessages();
    image = Capturer(f);
    f->Fermer(mrCancel);
    ADone = false;
  };
  EXPECT_EQ(f->Executer(&contenu, {TypeOptionSelec::cSelecModale}, {OL::cSelecAvecCheck}), mrCancel);
  ASSERT_TRUE(image);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "EcranSelecXi.png"));
  f->Free();
}

} // namespace QuorlinTest::QLSelecXiTest
