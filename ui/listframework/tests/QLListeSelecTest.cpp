// The selection list's structure and selection model on a shown form: how
// its options settle, how a content is bound and refilled, how the sets
// answer for check states, and how clicks, shift-clicks, the title's check
// and double clicks go through the content's hooks (journals compared with
// references).
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/I_Saisies.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/listframework/tests/ContenuSelecEnregistreur.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLListeSelecTest {

using namespace Quorlin;
using O = TypeOptionListeSelec;
using EC = TypeEtatCoche;

// Turns a set into a vector so that gtest can compare it with a plain list; the expected lists
// below are written in ascending order.
std::vector<int32_t> Elements(const TypeEnsemble<int32_t>& A) { return A.VersTableau(); }

// Fixture with a form, one list on it, and a content and a container that write to the same
// journal, so a test can check the order of calls between the two. Time is the FTick counter and
// moves only when a test adds to it.
class QLListeSelec : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 400, 400);
    // The container exists before the list because the list takes it in its constructor;
    // FContainer keeps a reference to it until TearDown.
    FContainer = TRef<IContainerListeSelec>(Nouveau<TContainerEnregistreur>(FJournal));
    FListe = Nouveau<TListeSelec>(FForme, FContainer.Get());
    FListe->SetParent(FForme);
    // The lambda reads FTick at each call, so a test moves the list's clock by adding to the
    // field. With the 500 below, two presses 100 ticks apart can make a double click and two
    // presses 900 apart cannot.
    FListe->FHorlogeTicks = [this] { return FTick; };
    FListe->FDureeDoubleClic = 500;
    // Five elements, numbered 0 to 4, unless a test changes FNombre.
    FContenu = std::make_unique<TContenuSelecEnregistreur>(FJournal, 5);
    FForme->Show();
  }
  // The form goes first and takes the list with it, while the content the list points to by raw
  // pointer is still alive. Destroying the content before the form would leave the list with a
  // dangling pointer during its own destruction.
  void TearDown() override {
    FForme->Free();
    FContenu.reset();
    FContainer = nullptr;
    TEssaiIhm::TearDown();
  }

  // Binds the fixture's content, lets the queued messages run, then empties the journal, so that a
  // test sees only the calls it causes afterwards. A test that checks the calls made by the
  // binding itself must call SetContenu directly. The journal is emptied even when the binding is
  // refused.
  bool Lier(TypeOptionsListeSelec AOptions) {
    const bool r = FListe->SetContenu(FContenu.get(), AOptions);
    Application->ProcessMessages();
    FJournal.Vider();
    return r;
  }
  // The centre of a cell (content column, element) in the grid.
  TPoint Centre(int32_t ACol, int32_t AElement) {
    // Both indices are in the content's terms and are converted here to grid positions. Column -1
    // is the check column and element -1 the row above the first element, which is how the tests
    // reach the checks and the title.
    const TRect r = FListe->Grille()->CellRect(FListe->GetColonneGrille(ACol), FListe->GetLigneGrille(AElement));
    return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  }
  // The list's own handler of a press of the left button on a cell.
  void CliquerCellule(int32_t ACol, int32_t AElement, TShiftState AShift = {}) {
    // Calls the list's handler directly, so the grid's own mouse handling does not run and no
    // release follows. AShift is a copy; ssLeft is added to whatever the caller passed.
    const TPoint p = Centre(ACol, AElement);
    AShift.Inclure(ssLeft);
    FListe->ListeChoixMouseDown(FListe->ListeChoix(), mbLeft, AShift, p.X, p.Y);
  }
  // A whole click of the left button, through the grid.
  void CliquerGrille(int32_t ACol, int32_t AElement) {
    // The point is computed once, before the press, so the release lands on the same pixel even if
    // the press makes the list lay itself out again. The messages run last, so that posted effects
    // are visible to the checks.
    const TPoint p = Centre(ACol, AElement);
    Cliquer(FListe->Grille(), p, mbLeft);
    Cliquer(FListe->Grille(), p, mbLeft, TGenreClic::Relache);
    Application->ProcessMessages();
  }

  TJournalSelec FJournal;
  TForm* FForme = nullptr;
  TRef<IContainerListeSelec> FContainer;
  TListeSelec* FListe = nullptr;
  std::unique_ptr<TContenuSelecEnregistreur> FContenu;
  uint32_t FTick = 1000;
};

// ---------------------------------------------------------------------------
// Options, binding and refresh

TEST_F(QLListeSelec, LesOptionsSeReglentSelonLesActionsDeLigne) {
  // Each row gives the options asked for and three settled results. Checks alone drop the
  // multi-selection that was asked for and stop colouring the selection; adding the pencil brings
  // row selection back, and multi-selection with it. The arrows also bring row selection, but
  // multi-selection stays off there because it was not asked for.
  struct TCas {
    const char* Nom;
    TypeOptionsListeSelec Donnees;
    bool Multi, SansColorier, SelectionLignes;
  };
  const TCas cas[] = {
      {"liste simple", {O::cSelecAvecMultiSelection}, true, false, false},
      {"cases seules", {O::cSelecAvecCheck, O::cSelecAvecMultiSelection}, false, true, false},
      {"cases et crayon", {O::cSelecAvecCheck, O::cSelecAvecMultiSelection, O::cSelecEditableCrayon}, true, false, true},
      {"cases et flèches", {O::cSelecAvecCheck, O::cSelecAvecBoutonsFleches}, false, false, true},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // No content is bound in this test: the options settle in SetOptions itself.
    FListe->SetOptions(c.Donnees);
    EXPECT_EQ(FListe->AOption(O::cSelecAvecMultiSelection), c.Multi);
    EXPECT_EQ(FListe->AOption(O::cSelecSansColorierSelection), c.SansColorier);
    EXPECT_EQ(FListe->AvecSelectionLignes(), c.SelectionLignes);
  }
}

TEST_F(QLListeSelec, LaLigneDeCreationEstLElementMoinsUn) {
  ASSERT_TRUE(Lier({O::cSelecAvecLigneNouveau}));
  // The creation row takes the one fixed row of the grid, which pushes element 0 down to grid row
  // 1.
  EXPECT_EQ(FListe->ListeChoix()->FixedRows(), 1);
  EXPECT_TRUE(FListe->EstLigneCreation(-1));
  EXPECT_FALSE(FListe->EstLigneTitre(-1));
  EXPECT_EQ(FListe->GetLigneGrille(0), 1);

  ASSERT_TRUE(Lier({}));
  EXPECT_EQ(FListe->ListeChoix()->FixedRows(), 0);
  EXPECT_FALSE(FListe->EstLigneCreation(-1));
  // Without a creation row, element -1 counts as the title even though the grid has no fixed row
  // to show it.
  EXPECT_TRUE(FListe->EstLigneTitre(-1));
}

TEST_F(QLListeSelec, LaRechercheSurLaColonneDeTriDemandeUneColonneDeTri) {
  ASSERT_TRUE(Lier({O::cSelecParseurSurColonneDeTri}));
  // The option was asked for but no sort column is set, so the list drops it while binding.
  EXPECT_FALSE(FListe->AOption(O::cSelecParseurSurColonneDeTri));

  // The hook sets the sort column during the binding, early enough for the list to keep the option
  // this time.
  FContenu->FSurInitialiser = [](TListeSelec* L) { L->FColonneTri1 = 0; };
  // Bound without Lier, which would empty the journal and lose the two sort calls checked below.
  FListe->SetContenu(FContenu.get(), {O::cSelecParseurSurColonneDeTri});
  EXPECT_TRUE(FListe->AOption(O::cSelecParseurSurColonneDeTri));
  // The sort applied again by the list itself, then by the laid-out list.
  EXPECT_EQ(FJournal.Appels(u"Trier"), (std::vector<String>{u"Trier(nil, 0, -1)", u"Trier(liste, 0, -1)"}));
}

TEST_F(QLListeSelec, UnContenuQuiNeRemplitPasLaisseLaListeTelleQuelle) {
  // First case: the very first fill is refused, so there is no earlier state to fall back on and
  // the list stays empty and not laid out.
  FContenu->FRemplirRefuse = true;
  EXPECT_FALSE(FListe->SetContenu(FContenu.get(), {}));
  EXPECT_FALSE(FListe->MiseEnPlaceFaite());
  EXPECT_EQ(FListe->NombreElements(), 0);
  EXPECT_TRUE(FJournal.Appels(u"SurListePrete").empty());

  FContenu->FRemplirRefuse = false;
  FContenu->FARemplirSelectionnes = {1};
  ASSERT_TRUE(Lier({O::cSelecAvecMultiSelection}));
  // Second case: a refill is refused after a good binding. The new count of 2 and the requested
  // selection of 3 must both be ignored, leaving 5 elements and element 1 chosen.
  FContenu->FRemplirRefuse = true;
  FContenu->FNombre = 2;
  EXPECT_FALSE(FListe->ActualiserAvecSelection(true, {3}, {}));
  EXPECT_EQ(FListe->NombreElements(), 5);
  EXPECT_EQ(Elements(FListe->GetEnsembleSelectionnes()), (std::vector<int32_t>{1}));
}

TEST_F(QLListeSelec, ActualiserSansConserverRepartDeZero) {
  FContenu->FARemplirSelectionnes = {1};
  ASSERT_TRUE(Lier({O::cSelecAvecMultiSelection}));
  FContenu->FARemplirSelectionnes = {3};

  // Keeping the selection merges the old choice with what the content chooses during the refill: 1
  // was there, 3 is added, giving 1 and 3.
  FListe->Actualiser(true);
  EXPECT_EQ(Elements(FListe->GetEnsembleSelectionnes()), (std::vector<int32_t>{1, 3}));
  // The grid's selection counts rows from one, so elements 1 and 3 read as 2 and 4.
  EXPECT_EQ(FListe->ListeChoix()->GetSelection(), (std::vector<uint32_t>{2, 4}));

  FContenu->FARemplirSelectionnes = {0};
  // Without keeping, both 1 and 3 are forgotten and only the content's new choice, element 0,
  // remains.
  FListe->Actualiser(false);
  EXPECT_EQ(Elements(FListe->GetEnsembleSelectionnes()), (std::vector<int32_t>{0}));
  EXPECT_EQ(FListe->ListeChoix()->GetSelection(), (std::vector<uint32_t>{1}));
  EXPECT_TRUE(JournalConforme(FJournal, "ListeSelecActualiser"));
}

TEST_F(QLListeSelec, LaHauteurIdealeMontreAuMoinsDeuxLignes) {
  struct TCas {
    const char* Nom;
    TypeOptionsListeSelec Options;
    bool AvecTri;
  };
  const TCas cas[] = {
      {"simple", {}, false},
      {"ligne de création", {O::cSelecAvecLigneNouveau}, false},
      {"deux barres", {O::cSansAjusterLargeurAuto}, false},
      {"cases et tri", {O::cSelecAvecCheck}, true},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TListeSelec* liste = Nouveau<TListeSelec>(FForme, FContainer.Get());
    liste->SetParent(FForme);
    // An empty content, so that the height measured is the minimum and not the height of its rows.
    TContenuSelecEnregistreur vide(FJournal, 0);
    if (c.AvecTri) liste->DefinirTris({u"Aucun", u"Famille"}, 0);
    ASSERT_TRUE(liste->SetContenu(&vide, c.Options));
    TQLSkinListe& l = *liste->ListeChoix();
    // Two rows with their separating lines, plus what the grid needs outside its rows, plus the
    // sort panel when sorts are defined.
    const int32_t deuxLignes = 2 * (l.DefaultRowHeight() + l.ListLineWidth()) + l.GetHauteurHorsLignes() +
                               (c.AvecTri ? liste->PanelTri()->Height() : 0);
    EXPECT_GE(liste->GetHauteurIdeale(), deuxLignes);
    // The list must let go of the content before it is freed, since the content is a local that
    // ends with this turn of the loop.
    liste->DetacherContenu();
    liste->Free();
  }
}

// The width outside the columns on a laid-out frame: the lines between the
// two columns, the frame's 2 pixels or the vertical bar and 3 (the bar
// shows for its buttons too: without the search button and the scroll bars
// it goes), one less without separators, the "Check" column and its line.
TEST_F(QLListeSelec, LaLargeurHorsColonnesSelonLesOptions) {
  struct TCas {
    const char* Nom;
    TypeOptionsListeSelec Options;
  };
  const TCas cas[] = {
      {"barre verticale", {}},
      {"sans barres", {O::cSelecSansScrollBars, O::cSelecSansBoutonRecherche}},
      {"sans séparateur", {O::cSelecSansSeparateurColonne, O::cSelecSansScrollBars, O::cSelecSansBoutonRecherche}},
      {"cases", {O::cSelecAvecCheck}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TListeSelec* liste = Nouveau<TListeSelec>(FForme, FContainer.Get());
    liste->SetParent(FForme);
    liste->SetHauteurMax(150);
    TContenuSelecEnregistreur contenu(FJournal, 3);
    ASSERT_TRUE(liste->SetContenu(&contenu, c.Options));
    // The widths are given as negative numbers, yet they count for 40 + 60 = 100 in the ideal
    // width checked below, scaled by ADimension.
    liste->DefinirColonnes({0, 1}, {-40, -60}, {});
    Application->ProcessMessages();
    TQLSkinListe& l = *liste->ListeChoix();
    const bool barre = l.GetBarreVerticaleVisible();
    EXPECT_EQ(barre, !c.Options.Contient(O::cSelecSansScrollBars));
    // With lines one pixel wide, the case without bars gives 2 + 2 = 4, and 3 once the separators
    // are removed as well.
    int32_t attendue = 2 * l.ListLineWidth() + (barre ? GetSystemMetricsForDpi(SM_CXVSCROLL, l.CurrentPPI()) + 3 : 2);
    if (c.Options.Contient(O::cSelecSansSeparateurColonne)) attendue -= 1;
    if (c.Options.Contient(O::cSelecAvecCheck)) attendue += l.GetLargeurColonne(u"Check") + l.ListLineWidth();
    EXPECT_EQ(liste->GetLargeurHorsColonnes(), attendue);
    EXPECT_EQ(liste->GetLargeurIdeale(), attendue + l.ADimension(100));
    liste->DetacherContenu();
    liste->Free();
  }
}

TEST_F(QLListeSelec, SansContainerUneListeQuiRemplitSonParentGardeSaTaille) {
  TListeSelec* liste = Nouveau<TListeSelec>(FForme, nullptr);
  liste->SetParent(FForme);
  liste->SetAlign(alClient);
  ASSERT_TRUE(liste->SetContenu(FContenu.get(), {}));
  const TRect avant = liste->BoundsRect();
  // Going from 5 to 40 elements would change the ideal height; aligned to its parent's client
  // area, the list must keep the bounds its parent gave it.
  FContenu->FNombre = 40;
  liste->Actualiser(true);
  EXPECT_EQ(liste->BoundsRect(), avant);

  // Elsewhere it takes its ideal size.
  liste->SetAlign(alNone);
  liste->Actualiser(true);
  EXPECT_EQ(liste->Height(), liste->GetHauteurIdeale());
  EXPECT_EQ(liste->Width(), liste->GetLargeurIdeale());
  liste->DetacherContenu();
  liste->Free();
}

TEST_F(QLListeSelec, LaLargeurIdealeVaJusquAuBordDuComboDeTri) {
  ASSERT_TRUE(Lier({}));
  FListe->DefinirColonnes({0, 1}, {-40, -60}, {});
  const int32_t colonnes = FListe->GetLargeurHorsColonnes() + FListe->ListeChoix()->ADimension(100);
  EXPECT_EQ(FListe->GetLargeurIdeale(), colonnes);
  FListe->DefinirTris({u"Aucun", u"Famille"}, 0);
  // The combo starts where the columns end and is 80 wide, so its right edge lies beyond them and
  // decides the ideal width.
  FListe->ComboBoxTri()->SetBounds(colonnes, 0, 80, 21);
  EXPECT_EQ(FListe->GetLargeurIdeale(), colonnes + 80);
}

TEST_F(QLListeSelec, EstValidableSelonLesOptions) {
  struct TCas {
    const char* Nom;
    TypeOptionsListeSelec Options;
    std::vector<int32_t> Selection;
    bool Attendu;
  };
  // Being read-only wins over always being validable, even with a choice made, and so does
  // refusing an empty selection when nothing is chosen.
  const TCas cas[] = {
      {"rien de choisi", {}, {}, false},
      {"un choix", {}, {1}, true},
      {"toujours validable", {O::cSelecToujoursValidable}, {}, true},
      {"lecture seule", {O::cSelecToujoursValidable, O::cSelecLectureSeule}, {1}, false},
      {"sélection vide refusée", {O::cSelecToujoursValidable, O::cSelecSelectionVideNonValidable}, {}, false},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FContenu->FARemplirSelectionnes = c.Selection;
    ASSERT_TRUE(Lier(c.Options));
    // Filling again without keeping the selection leaves only this case's choice, so the order of
    // the cases does not matter.
    FListe->Actualiser(false);
    EXPECT_EQ(FListe->EstValidable(), c.Attendu);
  }
}

TEST_F(QLListeSelec, LaValidationEstDiteAuContainerMemeSurException) {
  // Raises in the middle of the validation; the container must still hear of it before the
  // exception reaches the caller.
  struct TContenuQuiEchoue : TContenuSelecEnregistreur {
    using TContenuSelecEnregistreur::TContenuSelecEnregistreur;
    bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override {
      throw Exception(u"refus");
    }
  };
  TContenuQuiEchoue contenu(FJournal);
  ASSERT_TRUE(FListe->SetContenu(&contenu, {}));
  FJournal.Vider();
  EXPECT_THROW(FListe->Valider(), Exception);
  EXPECT_EQ(FJournal.Lignes(), (std::vector<String>{u"Container.SurValidation(0)"}));

  // A content that refuses and then fills again: the user goes on.
  FContenu->FValiderAccepte = false;
  ASSERT_TRUE(Lier({}));
  EXPECT_EQ(FListe->Valider(), TypeEtatValidation::cValidationDebut);
  // Here the content refuses the validation and also the refill that follows, so there is nothing
  // left to go on with and the result is an abort.
  FContenu->FRemplirRefuse = true;
  EXPECT_EQ(FListe->Valider(), TypeEtatValidation::cValidationAbort);

  // A container that raises in turn: its error reaches the caller.
  struct TContainerQuiEchoue : TContainerEnregistreur {
    using TContainerEnregistreur::TContainerEnregistreur;
    void SurValidation(IListeSelec*, TypeEtatValidation) override { throw Exception(u"container"); }
  };
  TRef<IContainerListeSelec> container(Nouveau<TContainerQuiEchoue>(FJournal));
  TListeSelec* liste = Nouveau<TListeSelec>(FForme, container.Get());
  liste->SetParent(FForme);
  ASSERT_TRUE(liste->SetContenu(&contenu, {}));
  EXPECT_THROW(liste->Valider(), Exception);
  // The content is a local of this test while the list lives until the form is freed in TearDown,
  // so the two must be separated here.
  liste->DetacherContenu();
}

TEST_F(QLListeSelec, UneExceptionPendantLaMiseEnPlaceRendLesVerrous) {
  struct TContenuQuiEchoue : TContenuSelecEnregistreur {
    using TContenuSelecEnregistreur::TContenuSelecEnregistreur;
    // The list asks for check states while it sets itself up with the check option, so this raises
    // inside SetContenu, where the grid's updates are locked.
    EC GetEtatCoche(TListeSelec*, int32_t) override { throw Exception(u"état"); }
  };
  struct TContainerQuiEchoue : TContainerEnregistreur {
    using TContainerEnregistreur::TContainerEnregistreur;
    // Raises from the other side: the container is told of a new size while the list is adjusting
    // itself, so both the adjustment flag and the update lock have to be undone.
    void SurRedimensionnement(IListeSelec*, int32_t, int32_t) override { throw Exception(u"taille"); }
  };
  TContenuQuiEchoue contenu(FJournal);
  EXPECT_THROW(FListe->SetContenu(&contenu, {O::cSelecAvecCheck}), Exception);
  EXPECT_FALSE(FListe->ListeChoix()->VerrouMiseAJour());

  TRef<IContainerListeSelec> container(Nouveau<TContainerQuiEchoue>(FJournal));
  TListeSelec* liste = Nouveau<TListeSelec>(FForme, container.Get());
  liste->SetParent(FForme);
  EXPECT_THROW(liste->SetContenu(FContenu.get(), {}), Exception);
  EXPECT_FALSE(liste->AjustementEnCours());
  EXPECT_FALSE(liste->ListeChoix()->VerrouMiseAJour());
}

TEST_F(QLListeSelec, LaSelectionDesLignesPasseParLeContenu) {
  FContenu->FNonSelectionnables = {3};
  ASSERT_TRUE(Lier({O::cSelecAvecMultiSelection}));
  CliquerGrille(0, 2);
  EXPECT_EQ(Elements(FListe->GetEnsembleSelectionnes()), (std::vector<int32_t>{2}));
  // A press and a release together must notify the container once, not twice.
  EXPECT_EQ(FJournal.Appels(u"Container.SurChangementSelection").size(), 1u);

  // A row the content does not let be selected stays as it was.
  CliquerGrille(0, 3);
  EXPECT_EQ(Elements(FListe->GetEnsembleSelectionnes()), (std::vector<int32_t>{2}));
  // The grid's own selection must agree with the list's: row 3, counted from one, is still element
  // 2.
  EXPECT_EQ(FListe->ListeChoix()->GetSelection(), (std::vector<uint32_t>{3}));
}

TEST_F(QLListeSelec, UnDoubleClicSurUneLigneChoisieValide) {
  ASSERT_TRUE(Lier({}));
  CliquerGrille(0, 1);
  // The double-click handler receives no coordinates, so the cursor position is fixed over the
  // cell, in screen coordinates, for the length of the call.
  FixerPositionCurseur(FListe->Grille()->ClientToScreen(Centre(0, 1)));
  FJournal.Vider();
  FListe->ListeChoixDblClick(FListe->ListeChoix());
  LibererPositionCurseur();
  // The first list holds the chosen elements and the second the deselected ones.
  EXPECT_EQ(FJournal.Appels(u"Valider("), (std::vector<String>{u"Valider([1], [])"}));
  EXPECT_EQ(FJournal.Appels(u"Container.SurValidation").size(), 1u);
}

TEST_F(QLListeSelec, UnContenuFixeGardeSesElements) {
  TContenuSelecSimple simple;
  FListe->SetContenuSimple(&simple, 4, {1, 2}, {}, 120);
  // Multi-selection reads as on although the call names no option.
  EXPECT_TRUE(FListe->AOption(O::cSelecAvecMultiSelection));
  EXPECT_FALSE(FListe->AOption(O::cSelecSansColorierSelection));
  EXPECT_EQ(FListe->NombreElements(), 4);
  EXPECT_EQ(FListe->GetNombreColonnesVisibles(), 1);
  // A fixed content cannot be filled again, so the call is refused and the selection it carries,
  // element 3, is ignored.
  EXPECT_FALSE(FListe->ActualiserAvecSelection(true, {3}, {}));
  EXPECT_EQ(FListe->GetElementsSelectionnes(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(FListe->Valider(), TypeEtatValidation::cValidationOk);

  TContenuSelecSimple unique;
  // A content with a single choice overrides the options: checks and multi-selection are both
  // asked for here and both come out off.
  FListe->SetContenuUnique(&unique, 3, 2, {O::cSelecAvecCheck, O::cSelecAvecMultiSelection}, 0);
  EXPECT_FALSE(FListe->AvecCheck());
  EXPECT_FALSE(FListe->AOption(O::cSelecAvecMultiSelection));
  EXPECT_EQ(FListe->GetElementsSelectionnes(), (std::vector<int32_t>{2}));
  // Detaching hands back the pointer that was bound and leaves the list without a content; it also
  // ends the list's use of this local before it goes out of scope.
  EXPECT_EQ(FListe->DetacherContenu(), &unique);
  EXPECT_EQ(FListe->Contenu(), nullptr);
}

TEST_F(QLListeSelec, LesCasesEtLesLignesChoisiesCoexistent) {
  // With checks and the pencil together the list holds two separate choices: the selected rows,
  // read by GetElementsAction, and the checks, read by GetElementsSelectionnes.
  ASSERT_TRUE(Lier({O::cSelecAvecCheck, O::cSelecEditableCrayon, O::cSelecAvecMultiSelection}));
  CliquerGrille(0, 3);
  // The row is what the pencil acts on; the checks did not move.
  EXPECT_EQ(FListe->GetElementsAction(), (std::vector<int32_t>{3}));
  EXPECT_TRUE(FListe->SelectionVide());
  EXPECT_FALSE(FJournal.Appels(u"Container.SurChangementSelection").empty());

  CliquerCellule(-1, 1);
  EXPECT_EQ(FListe->GetElementsSelectionnes(), (std::vector<int32_t>{1}));
  EXPECT_EQ(FListe->GetElementsAction(), (std::vector<int32_t>{3}));
}

TEST_F(QLListeSelec, LesCellulesChoisiesSontDitesEnColonnesDuContenu) {
  struct TContenuCellules : TContenuSelecEnregistreur {
    using TContenuSelecEnregistreur::TContenuSelecEnregistreur;
    void GetGenreSelectionCellule(TListeSelec*, int32_t, int32_t, TypeCellSelectKind& AGenre) override {
      AGenre = TypeCellSelectKind::ctkCell;
    }
  };
  TContenuCellules contenu(FJournal);
  // Content column 7 is shown first and column 4 second, so a column's number differs from its
  // place on screen and a mix-up of the two would show in the result.
  contenu.FSurInitialiser = [](TListeSelec* L) { L->DefinirColonnes({7, 4}, {-60, -60}, {}); };
  ASSERT_TRUE(FListe->SetContenu(&contenu, {O::cSelecSelectionCellule}));
  CliquerGrille(4, 2);
  EXPECT_EQ(FListe->GetCellulesSelectionnees(), (std::vector<TypeCoordListeSelec>{TypeCoordListeSelec::Create(4, 2)}));
  // A chosen cell does not make its element a selected one.
  EXPECT_TRUE(FListe->GetEnsembleSelectionnes().EstVide());
  FListe->DetacherContenu();
}

TEST_F(QLListeSelec, AvantToutClicLesElementsSelectionnablesLeSontSurLaDerniereColonne) {
  // With 7 then 4 on screen, the last column is 4, and that is the column the content is asked
  // about before any click has set another.
  FContenu->FSurInitialiser = [](TListeSelec* L) { L->DefinirColonnes({7, 4}, {-60, -60}, {}); };
  FContenu->FNombre = 2;
  FContenu->FNonSelectionnables = {0};
  ASSERT_TRUE(Lier({O::cSelecAvecMultiSelection}));
  EXPECT_EQ(FListe->GetElementsSelectionnables(), (std::vector<int32_t>{1}));
  // Each of the two elements is asked about once and in order, including the one refused.
  EXPECT_EQ(FJournal.Lignes(), (std::vector<String>{u"EstSelectionnable(0, 4)", u"EstSelectionnable(1, 4)"}));
}

TEST_F(QLListeSelec, UnClicDroitVaAuGestionnaireDeLEcranSeul) {
  ASSERT_TRUE(Lier({O::cSelecAvecCheck}));
  std::vector<std::pair<int32_t, int32_t>> clics;
  FListe->FSurClicDroit = [&](TListeSelec*, int32_t AElement, int32_t ACol, TPoint) {
    clics.emplace_back(AElement, ACol);
  };
  // The handler is passed mbLeft here, with ssRight in the shift state; that state is enough to
  // send the press to FSurClicDroit, with element 2 and column 0, and to neither the content nor
  // the container.
  CliquerCellule(0, 2, {ssRight});
  EXPECT_EQ(clics, (std::vector<std::pair<int32_t, int32_t>>{{2, 0}}));
  EXPECT_TRUE(FJournal.Lignes().empty());
  EXPECT_TRUE(FListe->SelectionVide());
}

// ---------------------------------------------------------------------------
// Checks

TEST_F(QLListeSelec, UnElementCocheParSonContenuSuitLesDeuxEnsembles) {
  // The content itself reports element 1 as checked, so its state comes from there and the two
  // sets record only departures from it.
  FContenu->FEtats = {{1, EC::cEtatCoche}};
  ASSERT_TRUE(Lier({O::cSelecAvecCheck}));
  EXPECT_EQ(FListe->GetElementsSelectionnes(), (std::vector<int32_t>{1}));

  // Unchecking cannot change the content's answer, so the element is put in the deselected set.
  CliquerCellule(-1, 1);
  EXPECT_TRUE(FListe->GetElementsSelectionnes().empty());
  EXPECT_EQ(Elements(FListe->GetEnsembleDeselectionnes()), (std::vector<int32_t>{1}));

  // Well past the 500 of the double-click time, so the next press counts as a new single click.
  FTick += 2000;
  CliquerCellule(-1, 1);
  EXPECT_EQ(FListe->GetElementsSelectionnes(), (std::vector<int32_t>{1}));
  EXPECT_TRUE(FListe->GetEnsembleDeselectionnes().EstVide());
  // Checking again only removes the element from the deselected set; adding it to the selected one
  // would be redundant, as the content already reports it checked.
  EXPECT_TRUE(FListe->GetEnsembleSelectionnes().EstVide());
  EXPECT_TRUE(JournalConforme(FJournal, "ListeSelecCocheContenu"));
}

// The grid's check column hands its clicks to the list: one click, one toggle.
TEST_F(QLListeSelec, UnClicDansLaColonneCheckDeLaGrilleBasculeUneFois) {
  ASSERT_TRUE(Lier({O::cSelecAvecCheck}));
  EXPECT_TRUE(FListe->ListeChoix()->GetAvecColonneCoche());
  // If the grid and the list each handled this click, element 2 would be toggled twice and end up
  // unchecked.
  CliquerGrille(-1, 2);
  EXPECT_EQ(FListe->GetElementsSelectionnes(), (std::vector<int32_t>{2}));
  FTick += 2000;
  CliquerGrille(-1, 2);
  EXPECT_TRUE(FListe->GetElementsSelectionnes().empty());
}

// An input opened over the frame takes the grid's place and font size.
TEST_F(QLListeSelec, UneSaisieOuverteSurLeCadreSeRegleSurLaGrille) {
  ASSERT_TRUE(Lier({}));
  const TRect r = Rect(10, 20, 90, 38);
  EXPECT_EQ(ObtenirRectangleSaisie(FListe, r), r);
  // The 99 is the size the caller passes in; the grid's font size is returned in its place.
  EXPECT_EQ(ObtenirTaillePoliceSaisie(FListe, 99), FListe->Grille()->Font()->Size());
}

TEST_F(QLListeSelec, UnElementPseudoCocheCompteSansBasculer) {
  FContenu->FEtats = {{2, EC::cEtatPseudoCoche}};
  ASSERT_TRUE(Lier({O::cSelecAvecCheck}));
  EXPECT_TRUE(FListe->AUneSelection());
  // A pseudo-checked element counts as a selection and in the label, but is not listed among the
  // chosen elements.
  EXPECT_TRUE(FListe->GetElementsSelectionnes().empty());
  EXPECT_EQ(FListe->GetLibelleSelectionAvecCheck(), u"1");

  CliquerCellule(-1, 2);
  EXPECT_TRUE(FListe->SelectionVide());
  EXPECT_EQ(FListe->GetEtatCoche(2), EC::cEtatPseudoCoche);

  // The counter of a check list counts it too, in the highlight colour.
  TInfosLibelle& compteur = FListe->ListeChoix()->LibelleSelection();
  FListe->ListeChoix()->AfficherInfos();
  EXPECT_EQ(compteur.Caption(), u"1");
  EXPECT_EQ(compteur.CustomColor(), TColor(0xE47401));

  // Grey once nothing shows a check.
  FContenu->FEtats.clear();
  FListe->ListeChoix()->AfficherInfos();
  EXPECT_EQ(compteur.Caption(), u"0");
  EXPECT_EQ(compteur.CustomColor(), clGray);
}

TEST_F(QLListeSelec, LaPlageAuShiftSelonLEtatDeLAncre) {
  struct TCas {
    const char* Nom;
    EC Ancre;
    const char16_t* Attendu;
  };
  // A shift-click on element 3 covers the range from 1 to 3. An anchor already checked needs
  // nothing, so only 2 and 3 are passed on; a mixed anchor is not fully checked, so it joins them.
  // Either way 1, 2 and 3 end up checked.
  const TCas cas[] = {
      {"ancre cochée", EC::cEtatCoche, u"CocherElements(1, [2,3])"},
      {"ancre mixte", EC::cEtatMixte, u"CocherElements(1, [1,2,3])"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FContenu->FEtats = {{1, c.Ancre}};
    ASSERT_TRUE(Lier({O::cSelecAvecCheck}));
    // A refused click still sets the anchor, leaving its state alone.
    FContenu->FRefuses = {1};
    CliquerCellule(-1, 1);
    FContenu->FRefuses.clear();
    // Drops the calls made by the click that set the anchor, leaving only those of the
    // shift-click.
    FJournal.Vider();
    CliquerCellule(-1, 3, {ssShift});
    EXPECT_EQ(FJournal.Appels(u"CocherElements"), (std::vector<String>{c.Attendu}));
    EXPECT_EQ(FListe->GetElementsSelectionnes(), (std::vector<int32_t>{1, 2, 3}));
    // The anchor keeps its own state unless the range included it.
    EXPECT_EQ(FListe->GetEnsembleSelectionnes().Contient(1), c.Ancre == EC::cEtatMixte);
  }
}

TEST_F(QLListeSelec, UnShiftClicSurLeTitreNeFaitQueLeSignaler) {
  FListe->FColonnes.NombreLignesTitre = 1;
  ASSERT_TRUE(Lier({O::cSelecAvecCheck}));
  // Sets an anchor on element 0, so that the shift-click on the title would have a range to check
  // if it were treated as one.
  CliquerCellule(-1, 0);
  FJournal.Vider();
  CliquerCellule(-1, -1, {ssShift});
  EXPECT_EQ(FJournal.Lignes(), (std::vector<String>{u"SurClicTitre(-1, -1)"}));
  EXPECT_TRUE(FJournal.Appels(u"CocherElements").empty());
}

TEST_F(QLListeSelec, LaCocheGeneraleCocheCeQueLeContenuPermet) {
  FListe->FColonnes.NombreLignesTitre = 1;
  FContenu->FNonSelectionnables = {2};
  FContenu->FRefuses = {3};
  ASSERT_TRUE(Lier({O::cSelecAvecCheck}));
  CliquerCellule(-1, -1);
  // Of the five elements, 2 is not selectable and 3 refuses its check, which leaves 0, 1 and 4.
  EXPECT_EQ(FListe->GetElementsSelectionnes(), (std::vector<int32_t>{0, 1, 4}));
  EXPECT_TRUE(JournalConforme(FJournal, "ListeSelecCocheGenerale"));
}

TEST_F(QLListeSelec, LesVetosNeChangentRienEnSilence) {
  // Two different vetoes: element 1 may not be selected, while element 2 has its check refused.
  FContenu->FNonSelectionnables = {1};
  FContenu->FRefuses = {2};
  ASSERT_TRUE(Lier({O::cSelecAvecCheck}));
  TRepondeurBoites repondeur;
  CliquerCellule(-1, 1);
  CliquerCellule(-1, 2);
  // Lets any posted notification or message box arrive before checking that there was none.
  Application->ProcessMessages();
  EXPECT_TRUE(FListe->SelectionVide());
  EXPECT_TRUE(FJournal.Appels(u"SurChangementSelection").empty());
  EXPECT_TRUE(FJournal.Appels(u"Container.").empty());
  EXPECT_TRUE(repondeur.Vues().empty());
}

TEST_F(QLListeSelec, UnDoubleClicDansUneListeNeuveSelectionneEtValide) {
  ASSERT_TRUE(Lier({O::cSelecAvecCheck}));
  CliquerCellule(0, 2);
  // 100 ticks after the first press is within the double-click time. The element must stay chosen
  // after both presses, not be toggled back, before it is validated.
  FTick += 100;
  CliquerCellule(0, 2, {ssDouble});
  EXPECT_EQ(FListe->GetElementsSelectionnes(), (std::vector<int32_t>{2}));
  EXPECT_EQ(FJournal.Appels(u"Container.SurValidation"),
            (std::vector<String>{u"Container.SurValidation(" + IntToStr(int32_t(TypeEtatValidation::cValidationOk)) +
                                 u")"}));
  EXPECT_TRUE(JournalConforme(FJournal, "ListeSelecDoubleClic"));

  // Too late for a double click: no validation.
  FJournal.Vider();
  FListe->SetElementsSelectionnes({});
  CliquerCellule(0, 3);
  // The press still carries ssDouble, but 900 ticks exceed the 500 allowed; the list goes by its
  // own clock.
  FTick += 900;
  CliquerCellule(0, 3, {ssDouble});
  EXPECT_TRUE(FJournal.Appels(u"Valider(").empty());
}

// The texts of the labels under the list come from the content: once the
// content is detached (and then destroyed), painting the list asks it
// nothing more, whichever content is bound next.
TEST_F(QLListeSelec, UnContenuDetacheNEstPlusInterrogeParLesLibelles) {
  int32_t appels = 0;
  FContenu->FLibelleExtraction = [&] {
    ++appels;
    return String(u"extraction");
  };
  // Both labels share one counter, since the copied function refers to the same local.
  FContenu->FLibelleSelection = FContenu->FLibelleExtraction;
  ASSERT_TRUE(Lier({O::cSelecAvecCheck}));
  FListe->Grille()->DessinerGrille();
  // Without this check, the zero expected after detaching would prove nothing if the labels were
  // never painted at all.
  ASSERT_GT(appels, 0) << "the labels read the content while it is bound";
  EXPECT_EQ(FListe->DetacherContenu(), FContenu.get());
  appels = 0;
  FListe->Grille()->DessinerGrille();
  // Changing the columns and running the messages makes the list lay itself out again, a second
  // occasion on which it could ask the old content for its texts.
  FListe->DefinirColonnes({0}, {80}, {});
  Application->ProcessMessages();
  EXPECT_EQ(appels, 0);
}

} // namespace QuorlinTest::QLListeSelecTest
