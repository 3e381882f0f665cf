// The two-list transfer control on a shown form: what each transfer moves,
// selects and asks, the buttons' and arrows' states, the destination's
// moves, the drags between and inside the lists, and its picture.
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLQuorFont.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLSkinTransfert.h"
#include "ui/listvalues/QLDragControlQuorlin.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinTransfertTest {

using namespace Quorlin;

// A column that shows "Élément <n>" for the element of each row.
class TColonneElements : public TInfoColonne {
  QL_CLASSE(TColonneElements, TInfoColonne)
public:
  // The title serves as both the name and the long title. The function is kept, not its result, so
  // a cell asks for its element at the time it is drawn.
  TColonneElements(const String& ATitre, std::function<uint32_t(int32_t)> AElement)
      : TInfoColonne(ATitre, 100, String()), FElement(std::move(AElement)) {
    Autorisee = true;
    TitreLong = ATitre;
  }
  // The grid row counts the title rows, the element's index does not. With one title row, row 1
  // shows index 0; once a group adds a second title row, index 0 is on row 2.
  void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AEtat) override {
    TypeInfosCell c;
    c.CreateStd(u"Élément " + IntToStr(int64_t(FElement(ARow - ORVIKStringList->FixedRows()))));
    c.DefaultsProps(ARect, {ACol, ARow});
    ORVIKStringList->DessinerInfosCell(c, AEtat, false);
  }

private:
  std::function<uint32_t(int32_t)> FElement;
};

// A plain copy in the list's own order, so the comparisons below check the order of the elements
// as well as their presence.
std::vector<uint32_t> Elements(const TBaseListeEnsemble<uint32_t>& A) { return A.VersTableau(); }

// A 420 × 200 control on a shown form, with one column per list and elements 1 to 9 on the left.
// At the start element e is at index e − 1 and on grid row e, as row 0 holds the titles; many
// expected rows below rest on this.
class QLSkinTransfert : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 500, 300);
    FTransfert = Nouveau<TQLSkinTransfert>(FForme);
    FTransfert->SetParent(FForme);
    FTransfert->SetBounds(0, 0, 420, 200);
    // The function reads the control's list again at each call, so the cells follow the transfers
    // without the column being told.
    FTransfert->AjouterColonne(false, Nouveau<TColonneElements>(u"Disponibles", [this](int32_t I) {
      return FTransfert->GetElementsOrigine()[I];
    }));
    FTransfert->AjouterColonne(true, Nouveau<TColonneElements>(u"Choisis", [this](int32_t I) {
      return FTransfert->GetElementsDestination()[I];
    }));
    for (uint32_t e = 1; e <= 9; ++e) FTransfert->AjouterOrigine(e);
    // Elements added one by one do not change the row count by themselves; this call brings the
    // grid up to date before the form is shown.
    FTransfert->Actualiser();
    FForme->Show();
  }
  void TearDown() override {
    // The control was created with this form as its owner and is not freed apart. The form goes
    // first, before the base class undoes its own set-up.
    FForme->Free();
    TEssaiIhm::TearDown();
  }
  TQLSkinListe& Origine() { return *FTransfert->SkinListeOrigine; }
  TQLSkinListe& Destination() { return *FTransfert->SkinListeDestination; }
  // Returns grid rows, not elements, with the first element on row 1. They are sorted so that a
  // test does not depend on the order in which the rows were selected.
  static std::vector<uint32_t> Selection(TQLSkinListe& AListe) {
    std::vector<uint32_t> s = AListe.GetSelection();
    std::sort(s.begin(), s.end());
    return s;
  }
  // The rows of these elements selected in the origin list.
  void SelectionnerOrigine(std::initializer_list<uint32_t> AElements) {
    // Starts from nothing, so the selection is exactly the elements given, whatever an earlier
    // transfer left selected.
    Origine().ViderSelection();
    for (uint32_t e : AElements) {
      int32_t p = 0;
      // The element is looked up because its row changes as others leave: without 3, element 7 is
      // on row 6. A failed assertion leaves this helper, not the test that called it.
      ASSERT_TRUE(FTransfert->GetElementsOrigine().Rechercher(e, p));
      // Index plus the single title row; this would select the wrong row in a list whose columns
      // are grouped.
      Origine().SelectionnerLigne(uint32_t(p + 1));
    }
    // The rows were selected by code, so the buttons' states are worked out again here for the
    // tests that read them next.
    FTransfert->CalculerEtatBoutons();
  }
  TForm* FForme = nullptr;
  TQLSkinTransfert* FTransfert = nullptr;
};

// Two questions are asked in turn: SurRequetePassage for an element, then SurRequeteTransfert for
// the whole, with the number selected and the number that may pass. Here 3, 7 and 9 are selected
// and 7 is refused, which gives (3, 2).
TEST_F(QLSkinTransfert, UnElementRefuseResteSelectionneAGauche) {
  std::vector<std::pair<uint32_t, uint32_t>> transferts;
  std::vector<uint32_t> passes;
  int changes = 0;
  FTransfert->SurRequetePassage = [](TObjet*, uint32_t E, TypeRequete) { return E != 7; };
  FTransfert->SurRequeteTransfert = [&](TObjet*, uint32_t D, uint32_t A) {
    transferts.emplace_back(D, A);
    return true;
  };
  // Receives the elements that really went across, so 7 must be missing from it.
  FTransfert->SurPassageVersDestination = [&](TObjet*, const std::vector<uint32_t>& E) { passes = E; };
  FTransfert->OnListeChange = [&](TObjet*) { ++changes; };
  SelectionnerOrigine({3, 7, 9});
  EXPECT_TRUE(FTransfert->BoutonAjouter()->Enabled());
  FTransfert->BoutonAjouter()->Click();
  EXPECT_EQ(transferts, (std::vector<std::pair<uint32_t, uint32_t>>{{3, 2}}));
  EXPECT_EQ(passes, (std::vector<uint32_t>{3, 9}));
  EXPECT_EQ(Elements(FTransfert->GetElementsOrigine()), (std::vector<uint32_t>{1, 2, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Elements(FTransfert->GetElementsDestination()), (std::vector<uint32_t>{3, 9}));
  // Seven elements stay on the left; 3 has gone from above 7, which moves from row 7 to row 6 and
  // keeps its selection.
  EXPECT_EQ(Selection(Origine()), (std::vector<uint32_t>{6})) << "element 7's row";
  EXPECT_EQ(Selection(Destination()), (std::vector<uint32_t>{1, 2}));
  // The title row and the seven elements left.
  EXPECT_EQ(Origine().RowCount(), 8);
  EXPECT_EQ(Destination().RowCount(), 3);
  EXPECT_EQ(changes, 1);
  // Only 7 is left selected, and it may not pass.
  EXPECT_FALSE(FTransfert->BoutonAjouter()->Enabled());

  // Refused as a whole: nothing moves, the change is told all the same.
  FTransfert->SurRequeteTransfert = [&](TObjet*, uint32_t D, uint32_t A) {
    transferts.emplace_back(D, A);
    return false;
  };
  // Emptied so that the check after the second transfer proves the event was not raised again. The
  // list of requests is kept, and its last entry is read instead.
  passes.clear();
  // The first transfer left rows 1 and 2 selected here; without this, the empty selection expected
  // below would prove nothing.
  Destination().ViderSelection();
  SelectionnerOrigine({1, 2});
  FTransfert->TransfererSelectionVersDestination();
  EXPECT_EQ(transferts.back(), (std::pair<uint32_t, uint32_t>{2, 2}));
  EXPECT_TRUE(passes.empty());
  EXPECT_EQ(Elements(FTransfert->GetElementsOrigine()), (std::vector<uint32_t>{1, 2, 4, 5, 6, 7, 8}));
  EXPECT_EQ(Elements(FTransfert->GetElementsDestination()), (std::vector<uint32_t>{3, 9}));
  EXPECT_TRUE(Selection(Destination()).empty());
  EXPECT_EQ(changes, 2);
}

// Odd elements may pass, even ones may not. The filter stays in place for the first return, where
// 3 and 7 pass it, and is removed before the last one.
TEST_F(QLSkinTransfert, LesTransfertsDeToutEtLeRetourDeLaSelection) {
  FTransfert->ToutSelectionnerSurToutTransferer = true;
  FTransfert->SurRequetePassage = [](TObjet*, uint32_t E, TypeRequete) { return E % 2 == 1; };
  std::vector<TypeRequete> requetes;
  FTransfert->SurRequeteTransfert = [&](TObjet*, uint32_t D, uint32_t A) {
    EXPECT_EQ(D, 9u);
    EXPECT_EQ(A, 5u);
    return true;
  };
  FTransfert->BoutonTous()->Click();
  EXPECT_EQ(Elements(FTransfert->GetElementsDestination()), (std::vector<uint32_t>{1, 3, 5, 7, 9}));
  // 2, 4, 6 and 8 are left and fill rows 1 to 4.
  EXPECT_EQ(Selection(Origine()), (std::vector<uint32_t>{1, 2, 3, 4})) << "the refused rows";
  // Back: the destination's rows 2 and 4 (elements 3 and 7).
  FTransfert->SurRequeteTransfert = nullptr;
  Destination().ViderSelection();
  Destination().SelectionnerLigne(2);
  Destination().SelectionnerLigne(4);
  FTransfert->TransfererSelectionVersOrigine();
  EXPECT_EQ(Elements(FTransfert->GetElementsDestination()), (std::vector<uint32_t>{1, 5, 9}));
  // Returned elements go back to their place in the order, not to the end: 3 between 2 and 4, 7
  // between 6 and 8.
  EXPECT_EQ(Elements(FTransfert->GetElementsOrigine()), (std::vector<uint32_t>{2, 3, 4, 6, 7, 8}));
  // Rows 2 and 5 are elements 3 and 7. The refused rows selected by the previous transfer are no
  // longer selected.
  EXPECT_EQ(Selection(Origine()), (std::vector<uint32_t>{2, 5}));
  EXPECT_TRUE(Selection(Destination()).empty());
  // "< Aucun": everything that may pass comes back, each selected.
  FTransfert->SurRequetePassage = nullptr;
  FTransfert->BoutonAucun()->Click();
  EXPECT_TRUE(FTransfert->GetElementsDestination().EstVide());
  // The left list is 1 to 9 again, so the rows of 1, 5 and 9 bear the same numbers as the
  // elements.
  EXPECT_EQ(Selection(Origine()), (std::vector<uint32_t>{1, 5, 9}));
  EXPECT_FALSE(FTransfert->BoutonAucun()->Enabled());
  EXPECT_FALSE(FTransfert->BoutonRetirer()->Enabled());
}

// The block is checked twice, on the button and on the method behind it, since a direct call does
// not go through the button's state.
TEST_F(QLSkinTransfert, AucunEstBloqueQuandLaRechercheDeLaDestinationEstOuverte) {
  FTransfert->BoutonTous()->Click();
  ASSERT_EQ(FTransfert->GetElementsDestination().Nombre(), 9);
  Destination().OuvrirRecherche();
  ASSERT_TRUE(Destination().RechercheEnCours());
  FTransfert->CalculerEtatBoutons();
  EXPECT_FALSE(FTransfert->BoutonAucun()->Enabled());
  // Called directly while the search is open: it must leave the nine elements in place and the
  // search open.
  FTransfert->TransfererToutVersOrigine();
  EXPECT_EQ(FTransfert->GetElementsDestination().Nombre(), 9);
  EXPECT_TRUE(Destination().RechercheEnCours());
  Destination().FermerRecherche(false);
  // Closing the search is followed by a new calculation of the states, which gives the button
  // back.
  FTransfert->CalculerEtatBoutons();
  EXPECT_TRUE(FTransfert->BoutonAucun()->Enabled());
}

// The control does not move elements itself: it tells the handler which element goes to the place
// of which, and the handler changes the list. The selection then follows the moved rows.
TEST_F(QLSkinTransfert, LesFlechesDeplacentLaSelectionEntiereOuRien) {
  std::vector<std::pair<uint32_t, uint32_t>> mouvements;
  FTransfert->SetOnMoveItem([&](TObjet*, uint32_t A, uint32_t B) {
    mouvements.emplace_back(A, B);
    // The handler moves the element, as the chooser does.
    const TypeListe<uint32_t> d = FTransfert->GetElementsDestination();
    // Both positions are read from the copy taken before the move. Finding them by value works
    // because the elements here are all different.
    FTransfert->DeplacerElementDestination(d.IndiceDe(A), d.IndiceDe(B));
  });
  EXPECT_TRUE(Destination().GetAvecBouton(TypeBoutonInterne::bFlecheHaut));
  // Row n holds element 10 × n, which makes the moves below easy to read.
  for (uint32_t e : {10u, 20u, 30u, 40u}) FTransfert->AjouterDestination(e);
  FTransfert->Actualiser();
  auto selectionner = [&](std::initializer_list<uint32_t> ALignes) {
    Destination().ViderSelection();
    for (uint32_t l : ALignes) Destination().SelectionnerLigne(l);
  };
  auto etats = [&] {
    // Both start false, so a true can come from the event alone. The event takes down before up,
    // while the pair returned gives up first.
    bool bas = false, haut = false;
    Destination().SurUpdateEtatBoutonsFleches(&Destination(), bas, haut);
    return std::pair{haut, bas};
  };
  // Rows 1 and 3: up is refused as a whole.
  selectionner({1, 3});
  // Row 1 has nothing above it, which blocks up for row 3 too; row 3 of 4 still has a row below,
  // so down is allowed.
  EXPECT_EQ(etats(), (std::pair{false, true}));
  FTransfert->DeplacerSelection(-1);
  EXPECT_TRUE(mouvements.empty());
  EXPECT_EQ(Elements(FTransfert->GetElementsDestination()), (std::vector<uint32_t>{10, 20, 30, 40}));
  // Down: the lower row first.
  Destination().OnBoutonFlecheClick(&Destination(), +1);
  // 30 passes 40, giving 10, 20, 40, 30, then 10 passes 20. Taking the lower row first keeps two
  // adjacent selected rows from passing each other.
  EXPECT_EQ(mouvements, (std::vector<std::pair<uint32_t, uint32_t>>{{30, 40}, {10, 20}}));
  EXPECT_EQ(Elements(FTransfert->GetElementsDestination()), (std::vector<uint32_t>{20, 10, 40, 30}));
  EXPECT_EQ(Selection(Destination()), (std::vector<uint32_t>{2, 4}));
  // The selection is now on rows 2 and 4: row 4 is the last, so down is blocked, and row 1 is free
  // for a move up.
  EXPECT_EQ(etats(), (std::pair{true, false}));
  // The owner has the last word on an enabled arrow.
  FTransfert->SurAutoriserBoutonHaut = [](TObjet*) { return false; };
  // Up was possible and the owner refuses it; down was already impossible.
  EXPECT_EQ(etats(), (std::pair{false, false}));
  // Without a handler the arrows go, and only the selection would move.
  FTransfert->SetOnMoveItem(nullptr);
  EXPECT_FALSE(Destination().GetAvecBouton(TypeBoutonInterne::bFlecheHaut));
}

TEST_F(QLSkinTransfert, AjoutsRetraitsEtBulles) {
  EXPECT_FALSE(FTransfert->AjouterElement(4, false, true)) << "already on the left";
  // AjouterElement answers false for an element already there, so 12 goes in once.
  // AjouterDestination makes no such check, hence the two copies of 12 below.
  EXPECT_TRUE(FTransfert->AjouterElement(12, true, true));
  EXPECT_FALSE(FTransfert->AjouterElement(12, true, true));
  FTransfert->AjouterDestination(12);
  EXPECT_EQ(Elements(FTransfert->GetElementsDestination()), (std::vector<uint32_t>{12, 12}));
  EXPECT_EQ(Destination().RowCount(), 2) << "the second copy waits for Actualiser";
  // Removing a selected element moves the rows selected below it up.
  SelectionnerOrigine({2, 5, 8});
  FTransfert->RetirerElement(5);
  EXPECT_EQ(Elements(FTransfert->GetElementsOrigine()), (std::vector<uint32_t>{1, 2, 3, 4, 6, 7, 8, 9}));
  // Row 5 went with its element, row 8 became row 7, and row 2, above the removal, did not change.
  EXPECT_EQ(Selection(Origine()), (std::vector<uint32_t>{2, 7}));
  // Its own row unselected, the rows below move up all the same; an element
  // on neither side changes nothing.
  SelectionnerOrigine({1, 7, 8});
  FTransfert->RetirerElement(6);
  // Without 5, elements 7 and 8 were on rows 6 and 7; removing 6 from row 5 brings them to rows 5
  // and 6.
  EXPECT_EQ(Selection(Origine()), (std::vector<uint32_t>{1, 5, 6})) << "elements 7 and 8 keep theirs";
  FTransfert->RetirerElement(50);
  EXPECT_EQ(Selection(Origine()), (std::vector<uint32_t>{1, 5, 6})) << "elements 7 and 8 keep theirs";
  EXPECT_EQ(Elements(FTransfert->GetElementsOrigine()), (std::vector<uint32_t>{1, 2, 3, 4, 7, 8, 9}));
  FTransfert->AjouterHint(3, u"premier");
  // A second hint for the same element does not replace the first.
  FTransfert->AjouterHint(3, u"second");
  int32_t sup = 0;
  // The event is given a grid row, while hints are kept by element; here row 3 does hold element
  // 3.
  EXPECT_EQ(Origine().SurAccederHint(&Origine(), 1, 3, u"Disponibles", sup), u"premier");
  EXPECT_EQ(Origine().SurAccederHint(&Origine(), 1, 4, u"Disponibles", sup), u"");
  EXPECT_TRUE(Origine().SurForcerHint(&Origine(), 1, u"Disponibles"));
  FTransfert->ViderHints();
  EXPECT_EQ(Origine().SurAccederHint(&Origine(), 1, 3, u"Disponibles", sup), u"");
  // The destination holds two elements, at indexes 0 and 1. A target of 2 is just past the end and
  // raises an exception rather than being brought back into range.
  EXPECT_THROW(FTransfert->DeplacerElementDestination(0, 2), Exception);
}

// The lists' mouse and selection events are called by hand, in the order press, selection,
// release, because the effect of a selection event depends on the press that came before it.
TEST_F(QLSkinTransfert, UnDoubleClicTransfereEtLaSelectionDUneListeVideLAutre) {
  SelectionnerOrigine({2, 3});
  // The transfer is made on the press of the double click, without waiting for the release.
  Origine().OnMouseDown(&Origine(), mbLeft, {ssLeft, ssDouble}, 5, 30);
  EXPECT_EQ(Elements(FTransfert->GetElementsDestination()), (std::vector<uint32_t>{2, 3}));
  // The selection the double click changes does not clear the other list.
  Origine().SurSelection(&Origine());
  EXPECT_EQ(Selection(Destination()), (std::vector<uint32_t>{1, 2}));
  // The release ends the double click and leaves nothing selected on the left.
  Origine().OnMouseUp(&Origine(), mbLeft, {}, 5, 30);
  EXPECT_TRUE(Selection(Origine()).empty());
  // A plain press: a new selection on the right clears the left one.
  Destination().OnMouseDown(&Destination(), mbLeft, {ssLeft}, 5, 30);
  // Gives the left list a selection that the event from the right list must clear.
  SelectionnerOrigine({1});
  int selections = 0;
  FTransfert->SurSelectionDestination = [&](TObjet*) { ++selections; };
  Destination().SurSelection(&Destination());
  EXPECT_TRUE(Selection(Origine()).empty());
  EXPECT_EQ(selections, 1);
  // Rows 2 and 3's elements are still selected on the right, so the double click sends both back
  // and the left list is whole again.
  Destination().OnMouseDown(&Destination(), mbLeft, {ssLeft, ssDouble}, 5, 30);
  EXPECT_EQ(Elements(FTransfert->GetElementsOrigine()), (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(QLSkinTransfert, ColonnesGroupeesTriEtVidage) {
  // A second column on the right: both go under one group titled by the
  // first long title; the left list, with one column, gets none.
  auto* seconde = Nouveau<TColonneElements>(u"", [this](int32_t I) { return FTransfert->GetElementsDestination()[I]; });
  // The column was built with an empty title, and so an empty name. The group lists its columns by
  // name, so this one needs its own; its long title stays empty, which leaves "Choisis" for the
  // group.
  seconde->Nom = u"Seconde";
  FTransfert->AjouterColonne(true, seconde);
  FTransfert->AjouterColonne(true, FForme);  // not a column: ignored
  ASSERT_EQ(Destination().NombreColonnes(), 2);
  FTransfert->GrouperColonnes();
  const auto& groupes = Destination().Liste()->GroupesColonnes;
  ASSERT_EQ(groupes.size(), 1u);
  EXPECT_EQ(groupes[0].ID, 1);
  EXPECT_EQ(groupes[0].Titre, u"Choisis");
  EXPECT_EQ(groupes[0].NomsColonnes.Nombre(), 2);
  EXPECT_TRUE(Origine().Liste()->GroupesColonnes.empty());
  FTransfert->Actualiser();
  // The two columns together fill the room the list leaves to columns.
  EXPECT_EQ(Destination().GetColWidths(0) + Destination().GetColWidths(1),
            Destination().Width() - Destination().GetLargeurHorsColonnes());
  // The drag title of a row is asked with the element's index (the group
  // adds a title row).
  ASSERT_EQ(Destination().FixedRows(), 2);
  FTransfert->SurInfoDragDestination = [&](TObjet* S, int32_t, int32_t I) {
    EXPECT_EQ(S, &Destination());
    return u"rang " + IntToStr(I);
  };
  // Grid row 3 less the two title rows gives index 1. The list is still empty, so this checks the
  // index alone.
  EXPECT_EQ(Destination().OnDragTitle(&Destination(), 0, 3), u"rang 1");
  for (uint32_t e : {30u, 10u, 20u}) FTransfert->AjouterDestination(e);
  // Without a comparison function the order is ascending.
  FTransfert->TrierDestination(nullptr);
  EXPECT_EQ(Elements(FTransfert->GetElementsDestination()), (std::vector<uint32_t>{10, 20, 30}));
  // Negative when A is the larger, so the order is descending. The conversions come before the
  // subtraction, as 10 − 30 in unsigned numbers would wrap to a huge value.
  FTransfert->TrierDestination([](const uint32_t& A, const uint32_t& B) { return int32_t(B) - int32_t(A); });
  EXPECT_EQ(Elements(FTransfert->GetElementsDestination()), (std::vector<uint32_t>{30, 20, 10}));
  FTransfert->Vider();
  EXPECT_TRUE(FTransfert->GetElementsOrigine().EstVide());
  EXPECT_TRUE(FTransfert->GetElementsDestination().EstVide());
  // Vider removes the columns as well as the elements.
  EXPECT_EQ(Origine().NombreColonnes() + Destination().NombreColonnes(), 0);
}

TEST_F(QLSkinTransfert, LesGlissersEntreEtDansLesListes) {
  FTransfert->BoutonTous()->Click();
  // These three are put on the left while the right keeps them too, so both lists have rows for
  // the drags.
  for (uint32_t e = 1; e <= 3; ++e) FTransfert->AjouterElement(e, false, false);
  FTransfert->RetirerElement(4);
  FTransfert->Actualiser();
  // The destination holds 5..9 (and 1..3 wait on the left).
  ASSERT_EQ(Elements(FTransfert->GetElementsDestination()), (std::vector<uint32_t>{1, 2, 3, 5, 6, 7, 8, 9}));
  // De and Vers are grid cells, column then row, with the title row counted. VersDestination picks
  // the list that receives the drag, and Source the one it starts from.
  struct TCas {
    const char* Nom;
    bool VersDestination;
    TQuorlinListe* Source;
    TListCoord De, Vers;
    TDragAction Look;
    bool Accepte;
    String Hint;
    TDragControlQuorlin::TDropLinePosition Ligne;
  };
  using L = TDragControlQuorlin::TDropLinePosition;
  // Works on indexes, not grid rows: the element on row 1 may not move, and nothing may be dropped
  // on row 5.
  FTransfert->OnAcceptMove = [](TObjet*, int32_t O, int32_t T) { return O != 0 && T != 4; };
  Destination().ViderSelection();
  // Row 3 is element 3, at index 2, which the rule above lets move.
  Destination().SelectionnerLigne(3);
  FTransfert->CalculerEtatBoutons();
  // Inside the destination the line goes on the side the row would move to: above the target for 3
  // to 2, below it for 3 to 4. Row 9 is past the eight elements, so there is no action at all.
  const TCas cas[] = {
      {"destination vers origine", false, Destination().Liste(), {0, 3}, {0, 2}, TDragAction::dlaDeplacement, true,
       Res(QLSkinTransfert_RS_RetirerSelection), L::dlpNone},
      {"origine sur elle-même", false, Origine().Liste(), {0, 3}, {0, 2}, TDragAction::dlaAucun, false, u"",
       L::dlpNone},
      {"origine sans sélection", true, Origine().Liste(), {0, 1}, {0, 2}, TDragAction::dlaDeplacement, false,
       Res(QLSkinTransfert_RS_ImpossibleAjouterSelection), L::dlpNone},
      {"vers le haut", true, Destination().Liste(), {0, 3}, {0, 2}, TDragAction::dlaChangerPosition, true, u"",
       L::dlpTop},
      {"vers le bas", true, Destination().Liste(), {0, 3}, {0, 4}, TDragAction::dlaChangerPosition, true, u"",
       L::dlpBottom},
      {"ligne fixe", true, Destination().Liste(), {0, 1}, {0, 2}, TDragAction::dlaChangerPosition, false,
       Res(QLSkinTransfert_RS_LigneFixe), L::dlpNone},
      {"rang refusé", true, Destination().Liste(), {0, 3}, {0, 5}, TDragAction::dlaChangerPosition, false,
       Res(QLSkinTransfert_RS_DepotMonoRefuse), L::dlpNone},
      {"hors des lignes", true, Destination().Liste(), {0, 3}, {0, 9}, TDragAction::dlaAucun, false, u"",
       L::dlpNone},
  };
  for (const TCas& c : cas) {
    // A new drag for each case, so no hint or line is carried over from the one before. It starts
    // as a change of position, which the target's handler must replace where another look is
    // expected.
    TDragControlQuorlin drag(c.Source, TDragAction::dlaChangerPosition);
    TQLSkinListe& cible = c.VersDestination ? Destination() : Origine();
    cible.OnDragInfos(&cible, &drag, dsDragMove, c.De, c.Vers);
    EXPECT_EQ(drag.LookDragAction(), c.Look) << c.Nom;
    EXPECT_EQ(drag.AcceptDrag(), c.Accepte) << c.Nom;
    EXPECT_EQ(drag.Hint, c.Hint) << c.Nom;
    EXPECT_EQ(drag.OverlayLine, c.Ligne) << c.Nom;
  }
  // A drop inside the destination moves the selection by the rows between.
  TDragControlQuorlin drag(Destination().Liste(), TDragAction::dlaChangerPosition);
  FTransfert->SetOnMoveItem([&](TObjet*, uint32_t A, uint32_t B) {
    const TypeListe<uint32_t> d = FTransfert->GetElementsDestination();
    FTransfert->DeplacerElementDestination(d.IndiceDe(A), d.IndiceDe(B));
  });
  Destination().OnDropInfos(&Destination(), &drag, TDropTargetInfo::dtiExchangePos, {0, 3}, {0, 1});
  // From row 3 to row 1 the shift is −2: element 3 comes first, and 1 and 2 each slide down one
  // row. Exchanging the two ends would have given 3, 2, 1.
  EXPECT_EQ(Elements(FTransfert->GetElementsDestination()), (std::vector<uint32_t>{3, 1, 2, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Selection(Destination()), (std::vector<uint32_t>{1}));
  // Received by the origin: the destination's selection goes back.
  Origine().OnDropInfos(&Origine(), &drag, TDropTargetInfo::dtiReceiveDrop, {0, 1}, {0, 2});
  // Element 3, still selected after the previous drop, is the one that leaves.
  EXPECT_EQ(Elements(FTransfert->GetElementsDestination()), (std::vector<uint32_t>{1, 2, 5, 6, 7, 8, 9}));
}

// The layout is checked by numbers first, then the whole control by a picture, which depends on
// the exact state built below.
TEST_F(QLSkinTransfert, DispositionEtImage) {
  ASSERT_NE(ChargerPoliceQuorFont(), 0u);
  const int32_t a = FTransfert->PanneauBoutons()->Width();
  for (TQLButton* b : {FTransfert->BoutonAjouter(), FTransfert->BoutonRetirer(), FTransfert->BoutonTous(),
                       FTransfert->BoutonAucun()})
    EXPECT_EQ(b->Width(), a);
  // The division rounds down, and the right list runs to the edge, so it takes an odd pixel: with
  // 81 for the buttons, the left list gets 169 and the right one 170.
  const int32_t w = (420 - a) / 2;
  EXPECT_EQ(Origine().BoundsRect(), (TRect{0, 0, w, 200}));
  EXPECT_EQ(FTransfert->PanneauBoutons()->Left(), w);
  EXPECT_EQ(Destination().BoundsRect(), (TRect{w + a, 0, 420, 200}));
  // Two pixels separate these buttons.
  EXPECT_EQ(FTransfert->BoutonAucun()->Top() - FTransfert->BoutonTous()->Top(),
            FTransfert->BoutonTous()->Height() + 2);
  // The columns fill each list.
  EXPECT_EQ(Origine().GetColWidths(0), Origine().Width() - Origine().GetLargeurHorsColonnes());
  FTransfert->AjouterHint(2, u"deux");
  SelectionnerOrigine({2, 4});
  FTransfert->TransfererSelectionVersDestination();
  // The user then picks 5 on the left, which clears the right.
  SelectionnerOrigine({5});
  // Selecting by code is followed by the list's event, called by hand, which is what clears the
  // other side.
  Origine().SurSelection(&Origine());
  EXPECT_TRUE(Selection(Destination()).empty());
  FForme->Repaint();
  // Pending messages are handled before the capture, so the picture shows the final selection.
  Application->ProcessMessages();
  auto image = Capturer(FTransfert);
  // The picture holds 2 and 4 on the right with nothing selected, and 5 selected on row 3 of the
  // left list. A change to the fixture's sizes, titles or elements also changes what is compared
  // here.
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "QLSkinTransfert.png"));
}

} // namespace QuorlinTest::QLSkinTransfertTest
