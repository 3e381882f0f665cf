// The record-table picker edited in place, on a table of cities sorted by
// name below a "none" line: a new city typed column after column and
// stored by the content joins the selection, an input refused stores
// nothing, a cell edit hands the edited record to the content, a whole
// line is stored once at its end, and the special line is never editable.
#include "database/tables/IndexComparaison.h"
#include "database/tables/Xi.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/listframework/QLContenuSelecXiEditable.h"
#include "ui/listframework/QLListeSelec.h"

#include <gtest/gtest.h>

#include <deque>

namespace QuorlinTest::QLContenuSelecXiEditableTest {

using namespace Quorlin;
using OL = TypeOptionListeSelec;
using M = TypeModeEditionSelec;

struct TypeVilleEditee {
  String Nom;
  String Pays;
};
QL_CHAMPS(TypeVilleEditee, Nom, Pays)

// The inputs come from a script (an empty entry refuses); the storing
// steps write the table and are recorded.
class TContenuVillesEditables : public TContenuSelecXiEditable<TypeVilleEditee> {
public:
  using TContenuSelecXiEditable::TContenuSelecXiEditable;
  TXi<TypeVilleEditee>* Villes() const { return static_cast<TXi<TypeVilleEditee>*>(FXi); }

  std::deque<String> Saisies;
  std::vector<std::string> Appels;

protected:
  String GetTexteChamp(uint32_t, const TypeVilleEditee& AArticle, int32_t ACol) override {
    return ACol == 0 ? AArticle.Nom : ACol == 1 ? AArticle.Pays : String();
  }
  bool Saisir(TListeSelec*, TypeModeEditionSelec, int32_t ACol, int32_t, TypeVilleEditee& AContenu) override {
    if (Saisies.empty()) return false;
    const String texte = Saisies.front();
    Saisies.pop_front();
    if (texte.empty()) return false;
    (ACol == 0 ? AContenu.Nom : AContenu.Pays) = texte;
    return true;
  }
  void Creer(const TypeVilleEditee& AContenu, uint32_t& ANumero) override {
    Appels.push_back("Creer " + ChaineVersUtf8(AContenu.Nom + u"/" + AContenu.Pays));
    ANumero = Villes()->Ajouter(AContenu);
  }
  void Modifier(uint32_t ANumero, const TypeVilleEditee& AContenu, int32_t ACol) override {
    Appels.push_back("Modifier " + std::to_string(ACol) + " " + ChaineVersUtf8(AContenu.Nom));
    Villes()->Modifier(ANumero, AContenu);
  }
  void ModifierLigne(const TypeVilleEditee& AContenu, uint32_t ANumero, int32_t) override {
    Appels.push_back("ModifierLigne " + ChaineVersUtf8(AContenu.Nom + u"/" + AContenu.Pays));
    Villes()->Modifier(ANumero, AContenu);
  }
};

class QLContenuSelecXiEditable : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FLyon = FTable.Ajouter({u"Lyon", u"France"});
    FBrest = FTable.Ajouter({u"Brest", u"France"});
    FIndex = TIndexComparaison_::CreerDepuisNoms(&FTable, {u"Nom"}, false);
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 300, 300);
    FListe = Nouveau<TListeSelec>(FForme, nullptr);
    FListe->SetParent(FForme);
    FForme->Show();
    FContenu = std::make_unique<TContenuVillesEditables>(FIndex, std::vector<uint32_t>{FLyon});
    FContenu->SetLignesSpeciales({u"Aucune"}, {}, false);
    ASSERT_TRUE(FListe->SetContenu(FContenu.get(), {OL::cSelecAvecMultiSelection, OL::cSelecAvecLigneNouveau,
                                                    OL::cSelecEditableCrayon}));
    FListe->DefinirColonnes({0, 1}, {100, 100}, {});
    FListe->DefinirColonnesEditables({0, 1}, {0, 1});
  }
  void TearDown() override {
    FForme->Free();
    FContenu.reset();
    TEssaiIhm::TearDown();
  }
  std::vector<String> Noms() {
    std::vector<String> r;
    for (int32_t e = 0; e < FListe->NombreElements(); ++e) r.push_back(FContenu->GetTexteCellule(FListe, 0, e));
    return r;
  }
  std::vector<String> Selectionnes() {
    std::vector<String> r;
    for (int32_t e : FListe->GetElementsSelectionnes()) r.push_back(FContenu->GetTexteCellule(FListe, 0, e));
    return r;
  }

  TXi<TypeVilleEditee> FTable;
  TIndexComparaison_* FIndex = nullptr;
  uint32_t FLyon = 0, FBrest = 0;
  TForm* FForme = nullptr;
  TListeSelec* FListe = nullptr;
  std::unique_ptr<TContenuVillesEditables> FContenu;
};

TEST_F(QLContenuSelecXiEditable, CreationColonneApresColonneRejointLaSelection) {
  EXPECT_EQ(Noms(), (std::vector<String>{u"Aucune", u"Brest", u"Lyon"}));
  FContenu->Saisies = {u"Dijon", u"France"};
  EXPECT_TRUE(FListe->ValiderCreation(0, {}, true));
  EXPECT_TRUE(FContenu->Appels.empty());  // the record is stored after its last column only
  EXPECT_TRUE(FListe->ValiderCreation(1, {}, true));
  EXPECT_EQ(FContenu->Appels, (std::vector<std::string>{"Creer Dijon/France"}));
  EXPECT_EQ(Noms(), (std::vector<String>{u"Aucune", u"Brest", u"Dijon", u"Lyon"}));
  EXPECT_EQ(Selectionnes(), (std::vector<String>{u"Dijon", u"Lyon"}));

  // A refused input stores nothing.
  FContenu->Appels.clear();
  FContenu->Saisies = {u"Metz", u""};
  EXPECT_TRUE(FListe->ValiderCreation(0, {}, true));
  EXPECT_FALSE(FListe->ValiderCreation(1, {}, true));
  EXPECT_TRUE(FContenu->Appels.empty());
  EXPECT_EQ(FListe->NombreElements(), 4);
}

TEST_F(QLContenuSelecXiEditable, CelluleEtLigneEditeesLigneSpecialeJamais) {
  // A cell: the stored record with the typed field.
  FContenu->Saisies = {u"Quimper"};
  EXPECT_TRUE(FListe->EditerCellule(1, 0, {}, false));
  EXPECT_EQ(FContenu->Appels, (std::vector<std::string>{"Modifier 0 Quimper"}));
  EXPECT_EQ(FTable.Lire(FBrest).Pays, u"France");

  // A whole line: one storing at its end, with every typed field.
  FContenu->Appels.clear();
  FContenu->Saisies = {u"Lyon", u"Rhône"};
  int32_t element = 1;  // Lyon, now before Quimper
  EXPECT_TRUE(FListe->EditerElement(element));
  EXPECT_EQ(FContenu->Appels, (std::vector<std::string>{"ModifierLigne Lyon/Rhône"}));

  FContenu->Appels.clear();
  FContenu->Saisies = {u"Rien"};
  EXPECT_TRUE(FContenu->EstCelluleEnLectureSeule(FListe, 0, 0));
  element = 0;
  EXPECT_FALSE(FContenu->Editer(FListe, M::cEditSelecCellule, 0, element));
  EXPECT_TRUE(FContenu->Appels.empty());
}

} // namespace QuorlinTest::QLContenuSelecXiEditableTest
