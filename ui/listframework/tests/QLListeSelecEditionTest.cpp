// A selection list on a shown form, edited through its handlers by a
// recording content: the deletion and its refusal box, the Delete key, the
// pencil over several rows, the arrows' moves, the creation row's input, the
// typed-text search, and the widths the columns are given.
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/I_Saisies.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "ui/list/I_FicheCPColonne.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/list/SerialisationColonnes.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/list/MenuContextuel.h"
#include "ui/listframework/QLContenuSelec.h"
#include "ui/listframework/QLControleParesseux.h"
#include "ui/listvalues/QLDragControlQuorlin.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/list/tests/FicheChoixColonneEssai.h"
#include "ui/listframework/tests/ContenuSelecEnregistreur.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLListeSelecEditionTest {

using namespace Quorlin;
using O = TypeOptionListeSelec;
using namespace QuorlinTest::FicheChoixColonneEssai;

// Logs every hook the edition reaches, with its arguments.
class TContenuEnregistreur : public TContenuSelec {
public:
  // The journal is held by reference, not copied, so it must outlive the content. Sharing one
  // journal with the container is what lets a test check the order between a content's hook and a
  // container's notification.
  explicit TContenuEnregistreur(TJournalSelec& AJournal) : Journal(AJournal) {}
  TJournalSelec& Journal;
  // One text per element, the index being the element's number. The size is also the count the
  // list receives, through Remplir and GetNombreElements, so a test changes the number of rows by
  // changing this vector.
  std::vector<String> Textes = {u"Alpha", u"Bravo", u"Charlie", u"Delta", u"Echo"};
  bool SuppressionAutorisee = true;
  bool SuppressionConfirmee = true;
  int32_t EditionRefusee = -1;   // EditerElement(step 0) refused for this element
  int32_t NouveauNumero = -1;    // Deplacer's answer
  // Editer answers false for this column. With -1, the columns from 0 up are not refused on this
  // ground.
  int32_t ColonneCreationRefusee = -1;

  void Noter(const String& A) { Journal.Ecrire(A); }
  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  // Gives the count alone and leaves both vectors as they came. The entry is written because a
  // refill shows that the list refreshed itself; Hooks() filters it out for the tests that don't
  // care.
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& ANombre, bool) override {
    Noter(u"Remplir");
    ANombre = int32_t(Textes.size());
    return false;
  }
  String GetTexteCellule(TListeSelec*, int32_t ACol, int32_t AElement) override {
    // The creation row is asked for with a negative element. It must be answered before the
    // conversion to size_t below, which would turn -1 into a huge index. Otherwise column 0 gives
    // the bare text and the others add their number: element 1 in column 2 gives "Bravo.2".
    if (AElement < 0) return u"Nouveau";
    return Textes[size_t(AElement)] + (ACol == 0 ? u"" : u"." + IntToStr(ACol));
  }
  bool AutoriserSuppression(TListeSelec*, const std::vector<int32_t>& AElements, String& AMessage) override {
    Noter(u"AutoriserSuppression " + TexteElements(AElements));
    // The message goes back empty even on a refusal, so the text that the refusal test finds in
    // the box doesn't come from this content.
    AMessage.clear();
    return SuppressionAutorisee;
  }
  bool ConfirmerSuppression(TListeSelec*, const std::vector<int32_t>& AElements) override {
    Noter(u"ConfirmerSuppression " + TexteElements(AElements));
    return SuppressionConfirmee;
  }
  void SupprimerElements(TListeSelec*, const std::vector<int32_t>& AElements) override {
    Noter(u"SupprimerElements " + TexteElements(AElements));
  }
  bool EditerElement(TListeSelec*, int32_t AEtape, int32_t& AElement) override {
    Noter(u"EditerElement " + IntToStr(AEtape) + u" " + IntToStr(AElement));
    // A refusal happens at step 0 alone. Later steps answer true, even for the refused element, so
    // a test that sees step 0 refused knows which call stopped the list.
    return !(AEtape == 0 && AElement == EditionRefusee);
  }
  // The creation row's inputs accepted before one is refused (-1: all).
  int32_t CreationsAcceptees = -1;
  bool Editer(TListeSelec*, TypeModeEditionSelec AMode, int32_t ACol, int32_t& AElement) override {
    Noter(u"Editer " + IntToStr(int32_t(AMode)) + u" " + IntToStr(ACol) + u" " + IntToStr(AElement));
    // The order of the tests matters: other modes and a negative counter stop the evaluation
    // before the decrement. Set to 2, the counter accepts two inputs (2, then 1) and refuses the
    // third at 0. That refusal leaves it at -1, which accepts again without limit, so a test must
    // set it anew before another sequence. The refused call is already in the journal, since it is
    // noted first.
    if (AMode == TypeModeEditionSelec::cEditSelecNouveau && CreationsAcceptees >= 0 && CreationsAcceptees-- == 0)
      return false;
    return ACol != ColonneCreationRefusee;
  }
  bool EstCelluleEnLectureSeule(TListeSelec*, int32_t, int32_t) override { return false; }
  void SurEtatValidation(TListeSelec*, TypeEtatValidation AEtat) override {
    Noter(u"SurEtatValidation " + IntToStr(int32_t(AEtat)));
  }
  void SurBoutonDeploiement(TListeSelec*, bool AEnfonce) override {
    Noter(u"SurBoutonDeploiement " + IntToStr(int32_t(AEnfonce)));
  }
  int32_t GetHauteurLigne(TListeSelec* AListe, int32_t AElement, const TypeOptionsAffichageCellule* AOptions) override {
    // Element 2 alone has a fixed height, so one list shows both a height imposed by the content
    // and the inherited one.
    return AElement == 2 ? 30 : TContenuSelec::GetHauteurLigne(AListe, AElement, AOptions);
  }
  // Every refresh ends a scroll: noted only when asked.
  bool NoterDefilements = false;
  void ApresDefilement(TListeSelec*) override {
    if (NoterDefilements) Noter(u"ApresDefilement");
  }
  void AvantChangementTri(TListeSelec*) override { Noter(u"AvantChangementTri"); }
  void ApresChangementTri(TListeSelec*) override { Noter(u"ApresChangementTri"); }
  bool SurHtmlNodeMouseUp(TListeSelec*, int32_t ACol, int32_t AElement, TShiftState,
                          const std::vector<THtmlBlock*>&, const std::vector<THtmlInLine*>&) override {
    Noter(u"SurHtmlNodeMouseUp " + IntToStr(ACol) + u" " + IntToStr(AElement));
    return true;
  }
  void SurHtmlBeforeBrowse(TListeSelec*, int32_t ACol, int32_t AElement, const String&, bool& AExecuter,
                           bool&) override {
    Noter(u"SurHtmlBeforeBrowse " + IntToStr(ACol) + u" " + IntToStr(AElement));
    // Answering false through the reference keeps the link from being followed; the test starts
    // from true to see the change.
    AExecuter = false;
  }
  // The shift by 100 makes a group's element distinct from the group's number: group 3 becomes
  // 103. A handler that forgot the conversion would log 3 and be caught.
  void GetElementCumul(int32_t ANumero, int32_t& AElement) override { AElement = ANumero + 100; }
  // Column 1 refuses to be fitted to its texts, the other columns accept; the width test asks for
  // one of both kinds.
  bool AutoriserCalculLargeur(int32_t ACol) override { return ACol != 1; }
  void SurClicBoutonCumul(TListeSelec*, int32_t AElement, int32_t ABouton, const TRect&) override {
    Noter(u"SurClicBoutonCumul " + IntToStr(AElement) + u" " + IntToStr(ABouton));
  }
  String GetHintBoutonCumul(TListeSelec*, int32_t AElement, int32_t) override { return u"Groupe " + IntToStr(AElement); }
  void SurDeploiement(TListeSelec*, int32_t ALigne, bool ADeploye) override {
    Noter(u"SurDeploiement " + IntToStr(ALigne) + u" " + IntToStr(int32_t(ADeploye)));
    // Folding shortens the content itself to two elements, so the list has a stale count until it
    // asks for the number again.
    if (!ADeploye) Textes.resize(2);
  }
  int32_t GetNombreElements(TListeSelec*) override { return int32_t(Textes.size()); }
  // Answers the number prepared by the test whatever the origin and destination, and leaves Textes
  // in its order. What is tested is how the list uses the answer, not the move itself.
  int32_t Deplacer(TListeSelec*, int32_t AOrigine, int32_t ADestination) override {
    Noter(u"Deplacer " + IntToStr(AOrigine) + u" " + IntToStr(ADestination));
    return NouveauNumero;
  }
};

// Journal, content and container are shared by the tests through this fixture. SetUp shows an
// empty list on a form, and a test then binds the content with Installer, chooses rows with
// SelectionnerLignes and reads the log through Hooks() or FJournal. Some tests declare columns or
// labels before Installer on purpose, to see what the binding keeps.
class QLListeSelecEdition : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 500, 400);
    FContainer = TRef<IContainerListeSelec>(Nouveau<TContainerEnregistreur>(FJournal));
    FListe = Nouveau<TListeSelec>(FForme, FContainer.Get());
    FListe->SetParent(FForme);
    FListe->SetBounds(0, 0, 400, 300);
    FForme->Show();
  }
  void TearDown() override {
    FForme->Free();
    // Released after the form, so the container is still alive while the form and its list go
    // away; the list was given the bare pointer.
    FContainer = nullptr;
    TEssaiIhm::TearDown();
  }
  void Installer(TypeOptionsListeSelec AOptions) {
    // A failed ASSERT leaves this helper, not the calling test, which goes on with a list that has
    // no content bound. The failure is still reported.
    ASSERT_TRUE(FListe->SetContenu(&FContenu, AOptions));
    // The binding writes its own entries. Emptying the journal here lets a test compare exact
    // lists that start after it.
    FJournal.Vider();
  }
  // Sets the selection in two places that must agree: the outer list's rows, counted from 1, and
  // the list's own set of elements, counted from 0. For {1, 3} the rows 2 and 4 are selected, then
  // the elements 1 and 3. Callers empty the journal afterwards, so that entries due to the
  // selecting don't mix with those of the action.
  void SelectionnerLignes(std::initializer_list<int32_t> AElements) {
    FListe->ListeChoix()->ViderSelection();
    for (int32_t e : AElements) FListe->ListeChoix()->SelectionnerLigne(uint32_t(e + 1));
    FListe->SetElementsSelectionnes(std::vector<int32_t>(AElements));
  }
  // The journal without the refills.
  std::vector<String> Hooks() const {
    std::vector<String> r;
    // The comparison is on the whole entry. Tests in which a refresh is part of the result, or
    // must not happen, read FJournal.Lignes() instead, since a refill can't be seen here.
    for (const String& l : FJournal.Lignes())
      if (l != u"Remplir") r.push_back(l);
    return r;
  }

  TForm* FForme = nullptr;
  // Declared before the content that refers to it: members are built in this order and destroyed
  // in the reverse one, so the content goes first.
  TJournalSelec FJournal;
  TContenuEnregistreur FContenu{FJournal};
  TRef<IContainerListeSelec> FContainer;
  TListeSelec* FListe = nullptr;
};

TEST_F(QLListeSelecEdition, SuppressionRefuseeMontreLaBoiteDuContenu) {
  Installer({O::cSelecAvecMultiSelection, O::cSelecSupprPoubelle});
  SelectionnerLignes({1, 3});
  FJournal.Vider();
  FContenu.SuppressionAutorisee = false;
  // In place before the deletion starts, because the box is opened and answered within that call.
  TRepondeurBoites repondeur({TRepondeurBoites::Clic(QLBOK)});
  FListe->SupprimerSelection();
  ASSERT_EQ(repondeur.Vues().size(), 1u);
  EXPECT_EQ(repondeur.Vues()[0].Titre, u"Suppression impossible !");
  EXPECT_NE(repondeur.Vues()[0].Texte.find(u"La sélection ne peut pas être supprimée."), String::npos);
  // ConfirmerSuppression is absent: a refusal stops the deletion before the question is put. The
  // container is still told that the edition is over.
  EXPECT_EQ(Hooks(), (std::vector<String>{u"AutoriserSuppression [1,3]", u"Container.SurEdition(False)"}));
}

TEST_F(QLListeSelecEdition, SuppressionAccepteeSupprimeActualiseEtPrevient) {
  Installer({O::cSelecAvecMultiSelection, O::cSelecSupprPoubelle});
  SelectionnerLignes({2});
  FJournal.Vider();
  FListe->SupprimerSelection();
  // The whole journal is compared, refills included, because the refresh after the deletion is
  // part of what is checked.
  EXPECT_TRUE(JournalConforme(FJournal, "ListeSelecSuppression"));

  // Not confirmed: nothing deleted, no refresh.
  FJournal.Vider();
  FContenu.SuppressionConfirmee = false;
  FListe->SupprimerSelection();
  // Lignes() rather than Hooks(): a "Remplir" here would mean a refresh after a deletion that the
  // user declined.
  EXPECT_EQ(FJournal.Lignes(), (std::vector<String>{u"AutoriserSuppression [2]", u"ConfirmerSuppression [2]",
                                                   u"Container.SurEdition(False)"}));
}

TEST_F(QLListeSelecEdition, ToucheSupprSeulementAvecSuppressionSansInfoFantome) {
  // The same key is pressed twice under options that differ by one: first the key must not start a
  // deletion, then it must.
  for (bool sansFantome : {false, true}) {
    TypeOptionsListeSelec options{O::cSelecSupprPoubelle};
    if (sansFantome) options.Inclure(O::cSelecSupprSansInfoFantome);
    Installer(options);
    SelectionnerLignes({0});
    FJournal.Vider();
    uint16_t touche = VK_DELETE;
    FListe->ListeChoixKeyDown(FListe->ListeChoix(), touche, {});
    // Comparing with sansFantome checks both directions in one line. The test for an empty list
    // comes first since the key may reach no hook at all, and Hooks()[0] would then read past the
    // end.
    EXPECT_EQ(!Hooks().empty() && Hooks()[0] == u"AutoriserSuppression [0]", sansFantome) << sansFantome;
  }
}

TEST_F(QLListeSelecEdition, CrayonSurTroisLignesSArreteALaPremiereEditionRefusee) {
  Installer({O::cSelecAvecMultiSelection, O::cSelecEditableCrayon});
  FListe->DefinirColonnesEditables({0}, {});
  SelectionnerLignes({0, 2, 4});
  FJournal.Vider();
  // The refused element is the middle one of the three, so the journal shows one row edited before
  // the refusal and shows that element 4, after it, is not reached.
  FContenu.EditionRefusee = 2;
  FListe->BoutonCrayonClick(nullptr);
  EXPECT_TRUE(JournalConforme(FJournal, "ListeSelecCrayon"));

}

TEST_F(QLListeSelecEdition, FlecheSansDeplacementActualiseEtSignaleUnDeplacement) {
  Installer({O::cSelecAvecBoutonsFleches});
  SelectionnerLignes({2});
  const auto avant = FListe->GetEnsembleSelectionnes();
  FJournal.Vider();
  // With -1 the content says that nothing moved. The list still refills itself and still signals
  // the container, as the next expectation shows, and the selection stays on element 2.
  FContenu.NouveauNumero = -1;
  FListe->BoutonFlecheClick(nullptr, 1);
  EXPECT_EQ(FJournal.Lignes(),
            (std::vector<String>{u"Deplacer 2 3", u"Remplir", u"Container.SurChangementSelection",
                                 u"Container.SurModification(3, -2147483648)"}));
  EXPECT_EQ(FListe->GetEnsembleSelectionnes().VersTableau(), avant.VersTableau());
  // Moved: the memberships follow the element.
  FContenu.NouveauNumero = 1;
  FListe->BoutonFlecheClick(nullptr, 0);
  // The selection takes the number that the content answered, here 1, rather than a position
  // worked out from the direction.
  EXPECT_EQ(FListe->GetEnsembleSelectionnes().VersTableau(), (std::vector<int32_t>{1}));
}

TEST_F(QLListeSelecEdition, DeposeSurUneAutreLigneDeplaceEtTitreParDefaut) {
  Installer({O::cSelecAvecBoutonsFleches, O::cSelecDropAvecInfoFantome});
  SelectionnerLignes({0});
  FJournal.Vider();
  FContenu.NouveauNumero = 3;
  // The number of fixed rows is also the grid row of element 0, as no creation row is asked for.
  // The drop below therefore goes from element 0 to element 3.
  const int32_t haut = FListe->ListeChoix()->FixedRows();
  FListe->ListeChoixOnDropInfos(nullptr, nullptr, TDropTargetInfo::dtiExchangePos, {0, haut}, {0, haut + 3});
  EXPECT_EQ(Hooks().front(), u"Deplacer 0 3");
  // The element follows the content's answer. Here it equals the destination, so the selection
  // ends where the row was dropped.
  EXPECT_EQ(FListe->GetEnsembleSelectionnes().VersTableau(), (std::vector<int32_t>{3}));
  EXPECT_EQ(Hooks().back(), u"Container.SurModification(3, -2147483648)");
  // Outside the rows: after the last element.
  EXPECT_EQ(FListe->GetCoordContenu({-1, -1}), (TListCoord{0, 5}));
  EXPECT_EQ(FListe->ListeChoixDragTitle(nullptr, 0, haut), u"Sélection");
}

TEST_F(QLListeSelecEdition, BoutonsDeLaBarreEtFinDeDefilement) {
  Installer({});
  intptr_t option = -1;
  FListe->SetBoutonCle([&](TListeSelec*, TObjet*, intptr_t A) { option = A; }, u"Colonnes", 7);
  // The handler is called directly in place of a click. The 7 given with the callback must come
  // back to it unchanged.
  FListe->ListeChoix()->OnBoutonCleClick(nullptr);
  EXPECT_EQ(option, 7);
  // Shown down without a click; set as deployed as a click would.
  FListe->SetBoutonDeploiement(true, true, u"Tout déployer");
  EXPECT_TRUE(Hooks().empty());
  FListe->SetDeploye(false);
  EXPECT_EQ(Hooks(), (std::vector<String>{u"SurBoutonDeploiement 0"}));
  FJournal.Vider();
  // Switched on only now, so that the entries of the earlier refreshes don't hide the two checked
  // below.
  FContenu.NoterDefilements = true;
  FListe->DebutDefilement(50);
  // Called by hand to end the scroll at once, instead of waiting for the delay given to
  // DebutDefilement.
  FListe->OnTimeoutScroll(nullptr);
  EXPECT_EQ(Hooks(), (std::vector<String>{u"ApresDefilement", u"ApresDefilement"}));
}

TEST_F(QLListeSelecEdition, BoutonDesFamillesEncadreParLeChangementDeTri) {
  Installer({});
  std::vector<bool> etats;
  // The button starts down and disabled. Being set down is treated as a click, so the callback
  // must be in place in this same call to hear it.
  FListe->SetBoutonFamilles(true, false, [&](TListeSelec*, bool AEnfonce) { etats.push_back(AEnfonce); });
  auto* b = FListe->ListeChoix()->GetBoutonInterne(TypeBoutonInterne::bCumulEnListe);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(b->Enabled());
  // Set down as a click would: the screen's action between the content's two steps.
  EXPECT_EQ(etats, (std::vector<bool>{true}));
  EXPECT_EQ(Hooks(), (std::vector<String>{u"AvantChangementTri", u"ApresChangementTri"}));
  FListe->SetBoutonFamillesActif(true);
  EXPECT_TRUE(b->Enabled());
  EXPECT_TRUE(b->Down());
  // The state is changed without a notification and the handler is then called by hand, so the
  // callback hears false once. The final list {true, false} also shows that enabling the button a
  // few lines above called nothing.
  b->SetDownSilencieux(false);
  FListe->ListeChoix()->OnBoutonFamillesClick(b);
  EXPECT_EQ(etats, (std::vector<bool>{true, false}));
}

TEST_F(QLListeSelecEdition, MenuContextuelDeLEcranSurLesElementsDeLAction) {
  Installer({O::cSelecAvecMultiSelection});
  SelectionnerLignes({1, 3});
  TQLPopupMenu* recu = nullptr;
  std::vector<int32_t> elements;
  FListe->SetMenuContextuel([&](TQLPopupMenu* AMenu, TListeSelec* AListe, const std::vector<int32_t>& AElements) {
    EXPECT_EQ(AListe, FListe);
    recu = AMenu;
    elements = AElements;
  });
  // Prepares the menu as an opening would, without showing it; the screen's callback runs here and
  // receives the selected elements, not the grid's rows.
  FListe->ListeChoix()->GetMenuContextuel()->InitAvantPopup(nullptr);
  EXPECT_EQ(recu, FListe->ListeChoix()->GetMenuPopup());
  EXPECT_EQ(elements, (std::vector<int32_t>{1, 3}));
}

TEST_F(QLListeSelecEdition, LibellesDeCreationGardesParLaLiaisonEtAppliquesEnPlace) {
  // Set before the content: the binding gives them to the outer list
  // instead of the standard text.
  FListe->SetLibellesCreation(u"Court", u"Long");
  Installer({O::cSelecAvecLigneNouveau});
  EXPECT_EQ(FListe->ListeChoix()->LibelleCreationCourt, u"Court");
  EXPECT_EQ(FListe->ListeChoix()->LibelleCreationLong, u"Long");
  // A refresh of the display must not put the standard text back over the screen's own.
  FListe->MettreAJourAffichage();
  EXPECT_EQ(FListe->ListeChoix()->LibelleCreationLong, u"Long");
  // Set once bound: at once; empty gives the standard text back.
  FListe->SetLibellesCreation(u"", u"Autre");
  // The two labels are handled separately: the short one, empty, goes back to the standard text
  // while the long one takes its new value.
  EXPECT_EQ(FListe->ListeChoix()->LibelleCreationCourt, Res(QLListeSelec_RS_Nouveau));
  EXPECT_EQ(FListe->ListeChoix()->LibelleCreationLong, u"Autre");
}

// A lazy control that notes what the list asks of it.
class TControleEssai : public TControleParesseuxBase {
public:
  TControleEssai(std::vector<String>& AJournal, const String& ANom) : Journal(AJournal), Nom(ANom) {}
  std::vector<String>& Journal;
  String Nom;
  // A control that isn't ready is kept by the list and tried again later; the test changes this
  // flag between two tries.
  bool Pret = true;
  void Initialiser(TQuorlinListe*, uintptr_t AParametre, bool AEnDefilement) override {
    Journal.push_back(Nom + u".Initialiser " + IntToStr(int32_t(AParametre)) + u" " + IntToStr(int32_t(AEnDefilement)));
  }
  void SetEnDefilement(bool A) override { Journal.push_back(Nom + u".SetEnDefilement " + IntToStr(int32_t(A))); }
  void Dessiner() override { Journal.push_back(Nom + u".Dessiner"); }
  bool EstPret() override { return Pret; }
  // Does nothing because the controls are local variables of the test; deleting them here would
  // free memory that isn't on the heap.
  void Liberer() override {}
};

TEST_F(QLListeSelecEdition, ControlesParesseuxDessinesQuandLeDefilementSArrete) {
  Installer({});
  std::vector<String> journal;
  // Both controls write to one vector under their own names, which fixes the order of calls
  // between them and not just within one.
  TControleEssai a(journal, u"A"), b(journal, u"B");
  b.Pret = false;
  // The scroll has to be under way before the controls arrive: that is why Initialiser receives 1
  // as its last argument, and why they wait instead of being drawn.
  FListe->DebutDefilement(500);
  FListe->RecevoirControleParesseux(&a, 7);
  FListe->RecevoirControleParesseux(&b, 8);
  FListe->SignalerEtatDefilement(&a);
  // The end of the scroll draws the ready one; the other waits.
  FListe->ListeChoix()->OnEndScroll(nullptr);
  EXPECT_FALSE(FListe->DefilementEnCours());
  EXPECT_EQ(journal, (std::vector<String>{u"A.Initialiser 7 1", u"B.Initialiser 8 1", u"A.SetEnDefilement 1",
                                          u"A.Dessiner"}));
  // The drawn control has left the waiting ones, and the other is still there. Reading the list's
  // field directly shows that it is kept and not just left undrawn.
  ASSERT_EQ(FListe->FControlesParesseux.size(), 1u);
  EXPECT_EQ(FListe->FControlesParesseux[0], &b);
  b.Pret = true;
  // A change of row heights is the second occasion on which the waiting controls are tried. B, now
  // ready, is drawn and leaves nothing waiting.
  FListe->ListeChoix()->OnRowHeightsChanged(nullptr);
  EXPECT_EQ(journal.back(), u"B.Dessiner");
  EXPECT_TRUE(FListe->FControlesParesseux.empty());
}

TEST_F(QLListeSelecEdition, SurvolEtSortieParLesFiltresDeLEcran) {
  Installer({});
  std::vector<String> vus;
  FListe->FFiltreSurvolCellule = [&](TListeSelec*, int32_t ACol, int32_t AElement, bool AHors, TCursor& ACurseur) {
    vus.push_back(IntToStr(ACol) + u" " + IntToStr(AElement) + u" " + IntToStr(int32_t(AHors)));
    // The cursor is set in both cases, so the checks on the grid's cursor prove that the filter's
    // answer is applied when entering a cell and when leaving the rows.
    ACurseur = AHors ? crDefault : crHandPoint;
  };
  bool quittee = false;
  FListe->FFiltreQuitteListe = [&](TObjet*, TListeSelec*) { quittee = true; };
  TQuorlinListe* g = FListe->Grille();
  const TRect r = g->CellRect(0, FListe->GetLigneGrille(2));
  Deplacer(g, {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  EXPECT_EQ(g->Cursor(), crHandPoint);
  // Two pixels above the bottom edge lies under the last row, since five rows don't fill the list.
  // The filter then gets -1 for both the column and the element, with the outside flag set.
  Deplacer(g, {(r.Left + r.Right) / 2, g->ClientHeight() - 2});
  EXPECT_EQ(vus, (std::vector<String>{u"0 2 0", u"-1 -1 1"}));
  EXPECT_EQ(g->Cursor(), crDefault);
  FListe->ListeChoix()->OnMouseLeave(nullptr);
  EXPECT_TRUE(quittee);
}

TEST_F(QLListeSelecEdition, ClicsEtLiensHtmlVontAuContenu) {
  Installer({O::cSelecAvecDocumentHtml});
  TQLSkinListe& l = *FListe->ListeChoix();
  ASSERT_TRUE(l.OnHtmlNodeMouseUp);
  ASSERT_TRUE(l.OnHtmlBeforeBrowse);
  l.OnHtmlNodeMouseUp(&l, 0, FListe->GetLigneGrille(3), nullptr, {}, {});
  THtmlInLine lien;
  // Starts true so that the content's refusal, passed on through the list, is visible as a change.
  bool executer = true;
  l.OnHtmlBeforeBrowse(&l, 0, FListe->GetLigneGrille(1), &lien, executer);
  EXPECT_FALSE(executer);
  // Beyond the shown columns nothing is asked.
  l.OnHtmlNodeMouseUp(&l, 5, FListe->GetLigneGrille(3), nullptr, {}, {});
  EXPECT_EQ(Hooks(), (std::vector<String>{u"SurHtmlNodeMouseUp 0 3", u"SurHtmlBeforeBrowse 0 1"}));
}

TEST_F(QLListeSelecEdition, LigneDInsertionSousLaCibleEnDescendantAuDessusEnMontant) {
  Installer({O::cSelecDropAvecInfoFantome, O::cSelecAvecBoutonsFleches});
  using L = TDragControlQuorlin::TDropLinePosition;
  struct TCas {
    int32_t Origine, Destination;
    L Ligne;
  };
  // The line shows where the row will land. Going down from 1 to 3, the row ends after the target,
  // so the line is under it; going up from 3 to 1, it ends before the target, so the line is
  // above.
  for (const TCas& c : {TCas{1, 3, L::dlpBottom}, TCas{3, 1, L::dlpTop}}) {
    TDragControlQuorlin drag(nullptr, TDragAction::dlaChangerPosition);
    FListe->ListeChoixDragInfos(nullptr, &drag, TDragState::dsDragMove, {0, FListe->GetLigneGrille(c.Origine)},
                                {0, FListe->GetLigneGrille(c.Destination)});
    EXPECT_EQ(drag.OverlayLine, c.Ligne);
    EXPECT_EQ(drag.LookDragAction(), TDragAction::dlaChangerPosition);
  }
}

TEST_F(QLListeSelecEdition, BoutonsDesLignesDeGroupeEtDeploiementParLeContenu) {
  Installer({});
  TQLSkinListe& l = *FListe->ListeChoix();
  // Group 3 goes through GetElementCumul, so the content hears element 103. The hint for group 4
  // takes the same path and names 104.
  l.OnBoutonCumulClick(&l, 3, TypeBoutonCumul::bcPlus, {});
  EXPECT_EQ(l.OnBoutonCumulHint(4, TypeBoutonCumul::bcPlus), u"Groupe 104");
  // Element 1 is chosen because it survives the folding, which keeps elements 0 and 1; the list
  // can then be asked to put the current row back.
  FListe->Grille()->SetCourante(0, FListe->GetLigneGrille(1));
  l.SurDeploiement(&l, false);
  // The outer list's notice names no row, and the content hears -1 for it.
  EXPECT_EQ(Hooks(), (std::vector<String>{u"SurClicBoutonCumul 103 0", u"SurDeploiement -1 0"}));
  // The content's new count, the current row back.
  EXPECT_EQ(FListe->NombreElements(), 2);
  EXPECT_EQ(FListe->Grille()->Row(), FListe->GetLigneGrille(1));
}

TEST_F(QLListeSelecEdition, BulleDUneCelluleSeulementQuandSonTexteNeTientPas) {
  Installer({});
  // The column is made narrow enough to cut the long text of element 1 while "Alpha" still fits.
  FListe->DefinirColonnes({0}, {-40}, {});
  FContenu.Textes[1] = u"Un texte bien trop long pour sa colonne étroite";
  int32_t sup = 0;
  EXPECT_EQ(FListe->ListeChoixSurAccederHint(nullptr, 1, 1, {}, sup), u"");
  // The outer list counts columns and rows from 1, the content from 0: column 1 and row 2 are
  // content column 0 and element 1. Its outer column 0 therefore becomes -1, which has no text to
  // show.
  EXPECT_EQ(FListe->ListeChoixSurAccederHint(nullptr, 1, 2, {}, sup), FContenu.Textes[1]);
  EXPECT_EQ(FListe->ListeChoixSurAccederHint(nullptr, 0, 1, {}, sup), u""); // the column -1 gives none
}

TEST_F(QLListeSelecEdition, LigneDeCreationRepartALaPremiereColonneAvecIteration) {
  // Gathers both passes, since FJournal is emptied at the start of each one; a single comparison
  // at the end then covers the two ways of working.
  TJournalSelec journal;
  for (bool iterer : {false, true}) {
    TypeOptionsListeSelec options{O::cSelecAvecLigneNouveau, O::cSelecEditableDoubleClic};
    if (iterer) options.Inclure(O::cSelecItererCreation);
    FListe->SetContenu(&FContenu, options);
    FListe->DefinirColonnes({0, 1}, {50, 50}, {});
    FListe->DefinirColonnesEditables({0, 1}, {0, 1});
    FJournal.Vider();
    // The creation row is the grid's first row; columns 0 and 1 are the grid's 0 and 1.
    const int32_t ligne = FListe->GetLigneGrille(-1);
    auto* derniere = FListe->GetInfoColonneGrille(1);
    ASSERT_NE(derniere, nullptr);
    TypeToucheDeValidation touche = tvRetour;
    bool continuer = false;
    // Validating the first of the two creation columns always has a next one, so the input goes on
    // with or without iteration.
    FListe->GetInfoColonneGrille(0)->AppliquerProcedureEdition(0, ligne, touche, continuer);
    EXPECT_TRUE(continuer);
    derniere->AppliquerProcedureEdition(1, ligne, touche, continuer);
    // After the last column the input goes on only with iteration, which leads back to the first
    // column; without it the creation ends here.
    EXPECT_EQ(continuer, iterer) << iterer;
    // Each step opens the edition for the container; the content hears
    // the states: start, waiting after the first column, done after the last.
    journal.Ecrire(iterer ? u"-- avec itération" : u"-- sans itération");
    for (const String& l : Hooks()) journal.Ecrire(l);
    journal.Ecrire(u"");
  }
  EXPECT_TRUE(JournalConforme(journal, "ListeSelecCreation"));
}

// The creation row as the user starts it: a press on it, through the grid.
// The input walks the list's creation sequence, whose first column is not
// the grid's first, with the row's cell open; with iteration it starts again
// at the sequence's first column, until the content refuses.  The same once
// the columns were declared again after the set-up (a screen does so when
// its columns change).
TEST_F(QLListeSelecEdition, UnClicSurLaLigneDeCreationSaisitLaSequenceDeLaListe) {
  FListe->DefinirColonnes({0, 1, 2}, {50, 50, 50}, {});
  // The creation sequence leaves out column 0, which is shown. The click below falls on that
  // column, so the input must start at the sequence's first column and not at the clicked one.
  FListe->DefinirColonnesEditables({0, 1, 2}, {1, 2});
  Installer({O::cSelecAvecLigneNouveau, O::cSelecEditableDoubleClic, O::cSelecItererCreation});
  // Mode, column and element, -1 being the creation row. Two inputs are accepted, and the third
  // entry is the return to column 1 that the content refuses; it appears because Editer notes the
  // call before answering.
  const std::vector<String> attendues{u"Editer 2 1 -1", u"Editer 2 2 -1", u"Editer 2 1 -1"};
  for (int declaration = 0; declaration < 2; ++declaration) {
    SCOPED_TRACE(declaration);
    if (declaration == 1) FListe->DefinirColonnes({0, 1, 2}, {50, 50, 50}, {});
    FJournal.Vider();
    // Set again on both passes, as the refusal that ends a pass leaves the counter at -1, which
    // would accept without end.
    FContenu.CreationsAcceptees = 2;
    TQuorlinListe* grille = FListe->Grille();
    // Measured after the columns were declared, because declaring them again may move the cell.
    const TRect cellule = grille->CellRect(0, FListe->GetLigneGrille(-1));
    const TPoint centre{(cellule.Left + cellule.Right) / 2, (cellule.Top + cellule.Bottom) / 2};
    Cliquer(grille, centre, mbLeft);
    Cliquer(grille, centre, mbLeft, TGenreClic::Relache);
    std::vector<String> editions;
    // The prefix also matches the entries of EditerElement, so the equality below demands as well
    // that this hook isn't called.
    for (const String& l : Hooks())
      if (l.starts_with(u"Editer")) editions.push_back(l);
    EXPECT_EQ(editions, attendues);
    // The refusal must close the cell's edition too, not just stop the sequence.
    EXPECT_FALSE(grille->EditionEnCours);
  }
}

TEST_F(QLListeSelecEdition, TexteTapeVaAuPremierElementPasAvantLui) {
  Installer({});
  // The numbers are outer rows, counted from 1. Case is ignored. "ca" matches no text and goes to
  // Charlie, the first that comes after it; "zulu" is beyond the last text and stays on the last
  // row; an empty text finds nothing and gives -1.
  const struct { const char16_t* Texte; int32_t Ligne; } cas[] = {
      {u"b", 2}, {u"BRAVO", 2}, {u"ca", 3}, {u"zulu", 5}, {u"", -1}};
  for (const auto& c : cas) EXPECT_EQ(FListe->ListeChoixSurParseur(nullptr, c.Texte), c.Ligne) << c.Ligne;
}

TEST_F(QLListeSelecEdition, LargeursDeclareesEtLargeurIdeale) {
  Installer({});
  FListe->DefinirColonnes({0, 1, 2}, {5, -3, 0}, {});
  // A declared width smaller than 10 is raised to 10 in size and keeps its sign: 5 becomes 10 and
  // -3 becomes -10. Zero is left as it is.
  EXPECT_EQ(FListe->FColonnes.LargeursInitialesColonnes[0], 10);
  EXPECT_EQ(FListe->FColonnes.LargeursInitialesColonnes[1], -10);
  EXPECT_EQ(FListe->FColonnes.LargeursInitialesColonnes[2], 0);
  int32_t somme = 0;
  for (int32_t c : {0, 1, 2}) somme += FListe->ListeChoix()->GetLargeurColonne(FListe->GetNomInterneColonne(c));
  EXPECT_EQ(FListe->GetLargeurIdeale(), FListe->GetLargeurHorsColonnes() + somme);
}

// The user widens the first column through the grid until the last one
// would keep less than 20 pixels: the last keeps 20 and the list is laid
// out again; a smaller widening leaves the last the rest.
TEST_F(QLListeSelecEdition, RedimensionnementParLaGrilleLaisseVingtPixelsALaDerniere) {
  Installer({O::cSelecAvecColonnesManuelles});
  FListe->SetNombreLignesFixes(1);  // columns are sized by their titles
  FListe->DefinirColonnes({0, 1}, {60, 40}, {});
  FListe->MettreAJourAffichage();
  TQLSkinListe& l = *FListe->ListeChoix();
  TQuorlinListe* g = FListe->Grille();
  const String nom0 = FListe->GetNomInterneColonne(0), nom1 = FListe->GetNomInterneColonne(1);
  // The widths are measured rather than taken from the declared 60 and 40, so the test doesn't
  // depend on how the list shares out its room. Their sum must stay the same through both drags.
  const int32_t total = l.GetLargeurColonne(nom0) + l.GetLargeurColonne(nom1);
  int32_t changements = 0;
  FListe->FSurChangementColonnes = [&](TListeSelec*) { ++changements; };
  auto tirerBord = [&](int32_t ADecalage) {
    // The first drag moves the border, so the layout is computed again before the title cell's
    // right edge is read; an old position would miss the border.
    g->CalculerDisposition();
    const TRect r = g->CellRect(0, 0);
    const int32_t y = (r.Top + r.Bottom) / 2;
    Cliquer(g, {r.Right, y}, mbLeft, TGenreClic::Appui);
    // The button has to be held during the move, between the press and the release, or the grid
    // would see a plain hover instead of a resize.
    Deplacer(g, {r.Right + ADecalage, y}, {ssLeft});
    Cliquer(g, {r.Right + ADecalage, y}, mbLeft, TGenreClic::Relache);
  };
  const int32_t avant0 = l.GetLargeurColonne(nom0);
  tirerBord(30);
  EXPECT_EQ(l.GetLargeurColonne(nom0), avant0 + 30);
  EXPECT_EQ(l.GetLargeurColonne(nom1), total - avant0 - 30);
  EXPECT_EQ(FListe->FColonnes.LargeursColonnes[1], total - avant0 - 30);

  // Dragging by the whole sum would leave the last column less than nothing. It keeps 20 and the
  // first gets total - 20, not its width plus the full drag.
  tirerBord(total);
  EXPECT_EQ(l.GetLargeurColonne(nom1), 20);
  EXPECT_EQ(FListe->FColonnes.LargeursColonnes[1], 20);
  // The widened column gave back what the last one keeps.
  EXPECT_EQ(l.GetLargeurColonne(nom0), total - 20);
  // One notice per drag, the limited one included.
  EXPECT_EQ(changements, 2);
}

// The outer list's default widths: with manual columns the list puts its
// declared widths back itself; without them the outer list acts.  Fitting
// a column to its texts is the content's say.
TEST_F(QLListeSelecEdition, LargeursParDefautEtAjustementAuxTextes) {
  Installer({O::cSelecAvecColonnesManuelles, O::cSansAjusterLargeurAuto});
  FListe->DefinirColonnes({0, 1}, {-40, -60}, {});
  TQLSkinListe& l = *FListe->ListeChoix();
  const String nom1 = FListe->GetNomInterneColonne(1);
  // Both the outer list's width and the one recorded by the list are moved away from the default
  // first, so that putting back just one of them would fail.
  l.SetLargeurColonne(nom1, 90);
  FListe->FColonnes.LargeursColonnes[1] = -90;
  // True means that the list has done the work itself. The other action checked below answers
  // false and is left to the outer list.
  EXPECT_TRUE(l.OnActionPersoColonne(&l, TActionPersoColonne::pcParDefaut));
  EXPECT_EQ(l.GetLargeurColonne(nom1), l.ADimension(60));
  // The recorded width keeps the negative sign of the declaration and takes the scaled size, while
  // the outer list holds the same size as a positive number.
  EXPECT_EQ(FListe->FColonnes.LargeursColonnes[1], -l.ADimension(60));
  EXPECT_FALSE(l.OnActionPersoColonne(&l, TActionPersoColonne::pcAvantModale));

  bool accepte = true;
  int32_t largeur = 0;
  l.OnCalcColWidth(&l, FListe->GetColonneGrille(1), largeur, accepte);
  EXPECT_FALSE(accepte);
  // The flag is false from the previous call, so finding it true shows that the handler writes the
  // content's answer both ways and doesn't merely clear it.
  l.OnCalcColWidth(&l, FListe->GetColonneGrille(0), largeur, accepte);
  EXPECT_TRUE(accepte);
}

TEST_F(QLListeSelecEdition, ColonneCheckPremiereJamaisTrieeNiDeplacee) {
  Installer({O::cSelecAvecCheck, O::cSelecAvecColonnesManuelles});
  FListe->DefinirColonnes({0, 1, 2}, {50, 50, 50}, {});
  auto* premiere = FListe->GetInfoColonneGrille(0);
  ASSERT_NE(premiere, nullptr);
  EXPECT_EQ(premiere->Nom, u"Check");
  // The check column takes the grid's first place and has no content column, hence -1. The
  // content's columns move by one: grid column 1 shows content column 0.
  EXPECT_EQ(premiere->ColContenu(), -1);
  EXPECT_EQ(FListe->GetInfoColonneGrille(1)->ColContenu(), 0);
  bool autorise = true;
  FListe->ListeChoixSurAutoriserTri(nullptr, 0, 0, u"Check", autorise);
  EXPECT_FALSE(autorise);
  // Preset to the opposite of the expected answer, as before the first call, so that a handler
  // leaving the flag untouched would fail.
  autorise = false;
  FListe->ListeChoixSurAutoriserTri(nullptr, 0, 0, FListe->GetNomInterneColonne(1), autorise);
  EXPECT_TRUE(autorise);
  FListe->FColonnes.ColonnesTriNonAutorise.Ajouter(1);
  FListe->ListeChoixSurAutoriserTri(nullptr, 0, 0, FListe->GetNomInterneColonne(1), autorise);
  EXPECT_FALSE(autorise);
  // The check column can't leave position 0, and no other column can take it. A move from 3 to 1
  // is accepted because it stays among the content's columns.
  EXPECT_FALSE(FListe->ListeChoixSurAutoriserDeplacementColonne(nullptr, 0, 2));
  EXPECT_FALSE(FListe->ListeChoixSurAutoriserDeplacementColonne(nullptr, 2, 0));
  EXPECT_TRUE(FListe->ListeChoixSurAutoriserDeplacementColonne(nullptr, 3, 1));
}

TEST_F(QLListeSelecEdition, GroupementRetientLesColonnesQuiNeGroupentPas) {
  Installer({O::cSelecAvecColonnesManuelles});
  FListe->DefinirColonnes({0, 1, 2}, {50, 50, 50}, {});
  FListe->FCumuls.ColonnesCumulables.Ajouter(0);
  FListe->FCumuls.ColonnesCumulables.Ajouter(1);
  // With one grouping level, the column at the first position is the one that groups. Column 2
  // isn't among those allowed to, so it can't be moved there.
  FListe->ListeChoix()->SetNombreCumuls(1);
  EXPECT_FALSE(FListe->ListeChoixSurAutoriserDeplacementColonne(nullptr, 2, 0));
  EXPECT_TRUE(FListe->ListeChoixSurAutoriserDeplacementColonne(nullptr, 1, 0));
  EXPECT_TRUE(FListe->ListeChoixSurAutoriserDeplacementColonne(nullptr, 0, 1)); // column 1 slides in and groups
}

TEST_F(QLListeSelecEdition, ColonneDeplaceeParLUtilisateurSuitDansLesRangs) {
  Installer({O::cSelecAvecColonnesManuelles});
  FListe->DefinirColonnes({0, 1, 2}, {50, 50, 50}, {});
  // The outer list counts its columns from 1, so position 1 is the content's first place; the
  // handler called next speaks of the same move as 2 to 0 in the grid. The list must follow in its
  // ranks, which become 2, 0, 1.
  FListe->ListeChoix()->DeplacerColonneNommee(FListe->GetNomInterneColonne(2), 1);
  FListe->SurColonneDeplacee(nullptr, 2, 0);
  std::vector<int32_t> rangs;
  for (int32_t i = 0; i < FListe->GetNombreColonnesVisibles(); ++i) rangs.push_back(FListe->GetRangsColonnesVisibles()[i]);
  EXPECT_EQ(rangs, (std::vector<int32_t>{2, 0, 1}));
  EXPECT_EQ(FListe->GetColonneContenu(0), 2);
  EXPECT_EQ(FListe->GetInfoColonneGrille(0)->ColContenu(), 2);
}

TEST_F(QLListeSelecEdition, HauteursDesLignesDonneesParLeContenu) {
  Installer({});
  TQLSkinListe& l = *FListe->ListeChoix();
  EXPECT_EQ(l.GetRowHeights(FListe->GetLigneGrille(2)), 30);
  EXPECT_EQ(l.GetRowHeights(FListe->GetLigneGrille(1)), l.DefaultRowHeight());
}

// Heights fitted to the texts: a long text makes its row taller, and
// shorter again once the text is short; a cell merged over two rows shares
// its height with the row below.
TEST_F(QLListeSelecEdition, HauteursAjusteesAuxTextesEtAuxCellulesFusionnees) {
  // A content whose cells can span two rows. It also undoes the fixed height of 30 that its base
  // gives to element 2, so that the heights come from the texts alone.
  struct TContenuLong : TContenuEnregistreur {
    using TContenuEnregistreur::TContenuEnregistreur;
    int32_t Fusion = -1;  // element whose cell spans it and the next
    bool GetOptionsCellule(TListeSelec*, int32_t, int32_t AElement, TypeOptionsAffichageCellule& AOptions) override {
      if (AElement == Fusion) AOptions.RowsViewAFusionner = {Fusion, Fusion + 1};
      return true;
    }
    String GetTexteCellule(TListeSelec*, int32_t, int32_t AElement) override {
      return AElement >= 0 ? Textes[size_t(AElement)] : String();
    }
    int32_t GetHauteurLigne(TListeSelec* AListe, int32_t AElement, const TypeOptionsAffichageCellule* AOptions) override {
      return TContenuSelec::GetHauteurLigne(AListe, AElement, AOptions);
    }
  };
  TContenuLong contenu(FJournal);
  String longue;
  // Some 240 characters, far more than one line of the list can hold; the row must then exceed
  // twice the normal height.
  for (int32_t i = 0; i < 60; ++i) longue += u"mot ";
  contenu.Textes[1] = longue;
  ASSERT_TRUE(FListe->SetContenu(&contenu, {O::cSelecAdapterHauteurLignes}));
  TQLSkinListe& l = *FListe->ListeChoix();
  const int32_t normale = l.DefaultRowHeight();
  const int32_t haute = l.GetRowHeights(FListe->GetLigneGrille(1));
  EXPECT_GT(haute, 2 * normale);
  EXPECT_EQ(l.GetRowHeights(FListe->GetLigneGrille(0)), normale);

  contenu.Textes[1] = u"court";
  // Fits element 1 alone; the height must be able to shrink back and not just grow.
  FListe->AdapterHauteurLigne(1, false, true);
  EXPECT_EQ(l.GetRowHeights(FListe->GetLigneGrille(1)), normale);

  // Element 3 spans itself and 4: the row below keeps its height and gives
  // it to the merge; the covered row is not fitted on its own.
  contenu.Textes[3] = longue;
  FListe->MettreAJourHauteursLignes();
  // The height that element 3 needs alone is the measure for the merged case below.
  const int32_t seule = l.GetRowHeights(FListe->GetLigneGrille(3));
  contenu.Fusion = 3;
  FListe->MettreAJourHauteursLignes();
  const int32_t h3 = l.GetRowHeights(FListe->GetLigneGrille(3)), h4 = l.GetRowHeights(FListe->GetLigneGrille(4));
  EXPECT_EQ(h4, normale);
  // The merged cell also gains the line between the two rows. If the text needs 100 alone, with a
  // normal row of 20 and a line of 1, row 3 is given 79 and the sum is 100 again.
  EXPECT_EQ(h3 + h4 + l.ListLineWidth(), seule);
}

TEST_F(QLListeSelecEdition, DispositionSauveeRetrouveeParLaListeSuivante) {
  // One store shared by both lists: the first writes its layout there and the second finds it at
  // its binding.
  TRef<IPersistanceColonnes> persistance(Nouveau<TImplPersistanceColonnes>());
  // The key button lets the user move the columns, and the layout keep their order.
  FListe->SetPersistanceColonnes(persistance, true, u"Colonnes", 0);
  Installer({O::cSelecAvecColonnesManuelles});
  // The names are declared identically in both lists; the move just below designates its column by
  // such a name.
  FListe->DefinirColonnes({0, 1, 2}, {50, 50, 50}, {}, {u"A", u"B", u"C"});
  FListe->ListeChoix()->DeplacerColonneNommee(u"C", 1);
  FListe->SurColonneDeplacee(nullptr, 2, 0);

  TListeSelec* suivante = Nouveau<TListeSelec>(FForme, nullptr);
  suivante->SetParent(FForme);
  suivante->SetPersistanceColonnes(persistance, true, u"Colonnes", 0);
  // Declared before the layout, as a content's Initialiser does.
  suivante->DefinirColonnes({0, 1, 2}, {50, 50, 50}, {}, {u"A", u"B", u"C"});
  TContenuEnregistreur contenu(FJournal);
  // The content is bound last, after the store and the columns are known, and the order C, A, B
  // comes back without any move made on this second list.
  ASSERT_TRUE(suivante->SetContenu(&contenu, {O::cSelecAvecColonnesManuelles}));
  std::vector<int32_t> rangs;
  for (int32_t i = 0; i < suivante->GetNombreColonnesVisibles(); ++i) rangs.push_back(suivante->GetRangsColonnesVisibles()[i]);
  EXPECT_EQ(rangs, (std::vector<int32_t>{2, 0, 1}));
}

TEST_F(QLListeSelecEdition, TriSurUneColonneRetireeVaALaPremiereDeclaree) {
  Installer({});
  FListe->DefinirColonnes({3, 4, 5}, {50, 50, 50}, {});
  FListe->SetColonnesTri(5, -1);
  // Column 5, which carries the sort, is withdrawn. The sort goes to column 3, the first one
  // declared, and not to a column 0 that doesn't exist here; the list's field and the outer list's
  // sort name must agree on it.
  FListe->DefinirColonnes({3, 4, 5}, {50, 50, 50}, {5});
  EXPECT_EQ(FListe->FColonneTri1, 3);
  EXPECT_EQ(FListe->ListeChoix()->GetNomColonneTri(1), FListe->GetNomInterneColonne(3));
}

// ---------------------------------------------------------------------------
// The column chooser behind the key button

class TContenuTitre : public TContenuEnregistreur {
public:
  using TContenuEnregistreur::TContenuEnregistreur;
  String GetTitreColonne(TListeSelec*, int32_t ACol, TypeLigneTitre) override { return u"Titre " + IntToStr(ACol); }
  bool GetOptionsTitre(TListeSelec*, TypeLigneTitre, int32_t ACol, TypeOptionsAffichageTitre& AOptions) override {
    // A title meant for the chooser: it takes precedence there over GetTitreColonne, as the entry
    // for column 2 shows, while the other columns keep "Titre" and their number.
    if (ACol == 2) AOptions.FTitreColBtnCle = u"Troisième au choix";
    return true;
  }
  void Trier(TListeSelec*, int32_t A1, int32_t A2) override {
    Noter(u"Trier " + IntToStr(A1) + u" " + IntToStr(A2));
  }
};

class QLListeSelecChoixColonnes : public QLListeSelecEdition {
protected:
  void SetUp() override {
    QLListeSelecEdition::SetUp();
    // The test keeps its own reference to the chooser, so that it can prepare the answer and read
    // what was offered after the list has used it.
    FChoix = Nouveau<TFicheEssai>();
    auto* i = Nouveau<TInstanciateurEssai>();
    i->Fiche = FChoix;
    InstanciateurFicheChoixColonne = TRef<IInstanciateurFicheChoixColonne>(i);
  }
  void TearDown() override {
    // The instantiator is shared beyond this fixture; left in place, it would hand the test's
    // chooser to later tests. It is dropped before the base frees the form.
    InstanciateurFicheChoixColonne = nullptr;
    FChoix = nullptr;
    QLListeSelecEdition::TearDown();
  }
  std::vector<int32_t> Visibles() const {
    std::vector<int32_t> r;
    for (int32_t i = 0; i < FListe->GetNombreColonnesVisibles(); ++i) r.push_back(FListe->GetRangsColonnesVisibles()[i]);
    return r;
  }
  void CliquerCle() { FListe->ListeChoix()->GetBoutonInterne(TypeBoutonInterne::bCle)->Click(); }
  TRef<TFicheEssai> FChoix;
  TContenuTitre FContenuTitre{FJournal};
};

TEST_F(QLListeSelecChoixColonnes, LeBoutonCleOuvreLeChoixQuiReordonneMasqueEtRetire) {
  // No store is given, so the layout lives in this list alone; the key button is still asked for.
  FListe->SetPersistanceColonnes(nullptr, true, u"Colonnes", 0);
  ASSERT_TRUE(FListe->SetContenu(&FContenuTitre, {O::cSelecAvecColonnesManuelles}));
  FListe->DefinirColonnes({0, 1, 2, 3}, {50, 50, 50, 50}, {}, {u"A", u"B", u"C", u"D"});
  // The sort is put on B, the column that will be hidden, so that the confirmed choice has to move
  // it.
  FListe->SetColonnesTri(1, -1);
  FJournal.Vider();

  // Cancelled: what the chooser was offered, and nothing changed.
  CliquerCle();
  EXPECT_EQ(FChoix->Titre, u"Personnalisation de la liste");
  ASSERT_EQ(FChoix->Descriptifs.size(), 4u);
  EXPECT_EQ(FChoix->Descriptifs[0].Nom, u"A");
  EXPECT_EQ(FChoix->Descriptifs[0].LibelleLong, u"Titre 0");
  EXPECT_EQ(FChoix->Descriptifs[2].LibelleLong, u"Troisième au choix");
  EXPECT_TRUE(FChoix->Descriptifs[3].Visible);
  EXPECT_FALSE(FChoix->Descriptifs[3].Fixe);
  EXPECT_EQ(FChoix->Descriptifs[3].Rang, 3);
  EXPECT_EQ(Visibles(), (std::vector<int32_t>{0, 1, 2, 3}));

  // Confirmed: C first, A next, B hidden (the sort leaves it for the first
  // shown column and the content hears it), D no longer named: gone.
  FChoix->Reponse = 1;
  // The order of the result gives the order of the columns, and the flag tells whether a column is
  // shown. D is left out altogether, which differs from hiding: B keeps its column, D loses its
  // own and its internal name.
  FChoix->Resultat = {{u"C", true}, {u"A", true}, {u"B", false}};
  EXPECT_TRUE(FListe->ChoisirColonnes());
  EXPECT_EQ(Visibles(), (std::vector<int32_t>{2, 0}));
  EXPECT_EQ(FListe->GetColonneContenu(0), 2);
  EXPECT_EQ(FListe->GetColonneContenu(1), 0);
  EXPECT_FALSE(FListe->ListeChoix()->EstColonneVisibleNommee(u"B"));
  EXPECT_LT(FListe->ListeChoix()->GetNumeroColonneNommee(u"D"), 0);
  EXPECT_EQ(FListe->FColonnes.NomInterneColonnes.count(3), 0u);
  EXPECT_EQ(FListe->FColonneTri1, 2);
  EXPECT_EQ(FListe->ListeChoix()->GetNomColonneTri(1), u"C");
  // The content sorts once, by column 2, which is now the first shown.
  EXPECT_EQ(FJournal.Appels(u"Trier"), (std::vector<String>{u"Trier 2 -1"}));
}

// A saved layout with another number of levels than the grouping gives:
// the list's comes back, and the current level within it.
TEST_F(QLListeSelecEdition, ChargementGardeLesNiveauxDuRegroupement) {
  TRef<IPersistanceColonnes> persistance(Nouveau<TImplPersistanceColonnes>());
  FListe->SetPersistanceColonnes(persistance, false, {}, 0);
  FListe->FCumuls.ColonnesCumulables.Ajouter(0);
  FListe->FNombreNiveaux = 3;
  TQLSkinListe& l = *FListe->ListeChoix();
  // Five levels with the fourth current disagree on purpose with the three of the grouping.
  // Loading the layout during the binding must bring back three levels and lower the current one
  // from 4 to 3.
  l.SetNombreNiveaux(5);
  l.SetNiveauCourant(4);
  Installer({});
  EXPECT_EQ(l.NombreNiveaux(), 3);
  EXPECT_EQ(l.NiveauCourant(), 3);
}

} // namespace QuorlinTest::QLListeSelecEditionTest
