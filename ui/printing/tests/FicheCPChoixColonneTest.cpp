// The column chooser's window, shown modally from its factory: a column
// hidden through the transfer control comes back hidden in the result, the
// cumul box, the refused count told to the user, and its picture.
#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/tests/support/FichesEssai.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/controls/tests/support/RepondreFiche.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/tests/GrilleEssai.h"
#include "ui/list/tests/ListeExterneEssai.h"
#include "ui/listframework/QLSkinTransfert.h"
#include "ui/printing/FicheCPChoixColonne.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace FicheCPChoixColonneTest {

// The long label is derived from the key, so Col(u"a", u"A", true) carries "Libellé a", the text
// the drag checks expect. A column cannot be totalled unless the last argument says so.
TypeDescriptifColonne Col(const String& ANom, const String& ACourt, bool AVisible, bool ACumulable = false) {
  TypeDescriptifColonne d = TypeDescriptifColonne::Create(ANom, ACourt, u"Libellé " + ANom, u"", AVisible, false,
                                                          false, 0, 0);
  d.Cumulable = ACumulable;
  return d;
}

// Runs AAction on the shown chooser, then closes it with AReponse.
void Repondre(std::function<void(TFicheCPChoixColonne*)> AAction, TModalResult AReponse) {
  // Must be called before the window opens: ShowModal, or the list's own command, blocks until the
  // chooser closes, so the action and the closing answer have to be in place by then.
  RepondreFiche<TFicheCPChoixColonne>(std::move(AAction), AReponse);
}
// The displayed list's row of that key selected, then "<<".
void Cacher(TFicheCPChoixColonne* AF, const String& ACle) {
  // ACle must be one of the displayed keys. For an absent key the search ends at the list's size,
  // and the row asked for below lies past the last one.
  TQLSkinTransfert& t = *AF->Transfert();
  const auto affichees = AF->Modele().ClesAffichees();
  const auto p = std::find(affichees.begin(), affichees.end(), ACle) - affichees.begin();
  // Any earlier selection is dropped first, so that the button moves this one column and no other.
  t.SkinListeDestination->ViderSelection();
  // Keys count from 0 but the list's rows from 1: with a, b and d displayed, "b" is found at 1 and
  // row 2 is selected.
  t.SkinListeDestination->SelectionnerLigne(uint32_t(p + 1));
  // The button's state is recomputed here, so the check below reads the state that goes with the
  // selection just made.
  t.CalculerEtatBoutons();
  // A fatal assertion leaves this helper only. The calling test goes on, with the column still
  // displayed and the click not made.
  ASSERT_TRUE(t.BoutonRetirer()->Enabled()) << U8(ACle);
  t.BoutonRetirer()->Click();
}

// Creates a chooser through its factory for each test and keeps it by its interface in Fiche,
// while the tests reach its controls through the class pointer that Creer returns. The owner form
// outlives that reference and is freed by hand in TearDown.
class FicheCPChoixColonne : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Proprietaire = Nouveau<TForm>(nullptr);
    Instanciateur = TRef<IInstanciateurFicheChoixColonne>(Nouveau<TInstanciateurFicheCPColonne>());
  }
  void TearDown() override {
    // Cleared while the windows still exist, so that no idle handler can run on a freed one.
    Application->OnIdle = nullptr;
    // Components are not counted: the reference goes before its form.
    Fiche = nullptr;
    Proprietaire->Free();
    // The dictionary is global to the process. Emptying it keeps the message extension registered
    // by one test from answering in the next.
    TSingletonDictionnaireExtensions::Finaliser();
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
    TEssaiIhm::TearDown();
  }
  // The defaults ask for one cumul out of at most three. The returned pointer owns nothing: it is
  // good only while the chooser lives, and is null if the factory made another class.
  TFicheCPChoixColonne* Creer(std::vector<TypeDescriptifColonne> ADescriptifs, int32_t ANbCumuls = 1,
                              int32_t AMax = 3) {
    Fiche = Instanciateur->CreerFiche(Proprietaire);
    Fiche->Initialiser(ADescriptifs, 8, u"Personnalisation de la liste", false, ANbCumuls, AMax, 1);
    return dynamic_cast<TFicheCPChoixColonne*>(Fiche.Get());
  }
  TForm* Proprietaire = nullptr;
  TRef<IInstanciateurFicheChoixColonne> Instanciateur;
  TRef<IFicheCPChoixColonne> Fiche;
};

TEST_F(FicheCPChoixColonne, UneColonneCacheeDansLaFicheRevientCacheeDansLeResultat) {
  TFicheCPChoixColonne* f = Creer({Col(u"a", u"A", true, true), Col(u"b", u"B", true), Col(u"c", u"C", false),
                                   Col(u"d", u"D", true)});
  ASSERT_NE(nullptr, f);
  EXPECT_EQ(u"Personnalisation de la liste", f->Caption());
  EXPECT_TRUE(f->GB_DefinitionCumul->Visible());
  // The choices run from 1 to the maximum of 3 given to Initialiser, so index 0 stands for one
  // cumul and index 1 for two.
  EXPECT_EQ((std::vector<String>{u"1", u"2", u"3"}), f->CBNombresCumuls->Items());
  EXPECT_EQ(0, f->CBNombresCumuls->ItemIndex());
  std::unique_ptr<TBitmap> image;
  Repondre(
      [&](TFicheCPChoixColonne* F) {
        // Taken before the column is hidden: the reference picture shows the chooser as it opens,
        // with a, b and d displayed.
        image = Capturer(F);
        Cacher(F, u"b");
      },
      mrOk);
  // 1 is the value of mrOk, the answer given to Repondre above.
  ASSERT_EQ(1, Fiche->ShowModal());
  // A dragged row shows its long label.
  EXPECT_EQ(u"Libellé a", f->TexteGlisse(1, 0));
  EXPECT_EQ(u"Libellé c", f->TexteGlisse(0, 1));
  TypeResultatChoixColonnes resultat;
  EXPECT_EQ(2, Fiche->GetResultat(resultat));
  // The result keeps every column in its starting order, the hidden ones marked false: c was
  // hidden from the start, b by the action.
  EXPECT_EQ((TypeResultatChoixColonnes{{u"a", true}, {u"b", false}, {u"c", false}, {u"d", true}}), resultat);
  EXPECT_EQ(1, Fiche->GetNombreCumuls());
  // The transfer control shows what the model holds.
  EXPECT_EQ((std::vector<uint32_t>{f->Modele().Element(u"a"), f->Modele().Element(u"d")}),
            f->Transfert()->GetElementsDestination().VersTableau());
  // The image stays null if the action never ran, and the comparison below dereferences it.
  ASSERT_TRUE(image);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "ChoixColonne.png"));
  Fiche->RetirerDecorateur();
}

// Only column a can be totalled here, so asking for two cumuls must be refused: the count stays at
// 1 and the combo goes back to index 0.
TEST_F(FicheCPChoixColonne, UnNombreDeCumulsRefuseEstDitEtLeComboRevient) {
  TRef<TMessagesVus> messages(Nouveau<TMessagesVus>());
  TRef<IPileGestionMessageSimple> pile(Nouveau<TPileGestionMessageSimple>(messages.Get()));
  // Registered before the change is made, so that the refusal lands in messages->Vus, where its
  // text and title can be read.
  TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, pile.Get());
  TFicheCPChoixColonne* f = Creer({Col(u"a", u"A", true, true), Col(u"b", u"B", true)});
  f->CBNombresCumuls->SetItemIndex(1);
  // The handler is called directly after the index is set. Exactly one message is expected below,
  // so a refusal told twice would fail as well.
  f->CBNombresCumulsChange(f->CBNombresCumuls);
  EXPECT_EQ(0, f->CBNombresCumuls->ItemIndex());
  EXPECT_EQ(1, f->GetNombreCumuls());
  ASSERT_EQ(1u, messages->Vus.size());
  EXPECT_EQ(u"Seules les colonnes marquées de (Σ) peuvent être cumulables", messages->Vus[0].Texte);
  EXPECT_EQ(u"Modification impossible", messages->Vus[0].Titre);
  Fiche->RetirerDecorateur();
}

TEST_F(FicheCPChoixColonne, SansCumulPossibleLaDefinitionDesCumulsEstCachee) {
  // One cumul is asked for and column a could take it, but the maximum of 0 wins: the group is
  // hidden and the count reads 0.
  TFicheCPChoixColonne* f = Creer({Col(u"a", u"A", true, true)}, 1, 0);
  EXPECT_FALSE(f->GB_DefinitionCumul->Visible());
  EXPECT_EQ(0, f->GetNombreCumuls());
  // The widths button shows only with the caller's action.
  EXPECT_FALSE(f->BtnLargeursParDefaut->Visible());
  int clics = 0;
  f->AfficherBoutonLargeursParDefaut([&] { ++clics; });
  EXPECT_TRUE(f->BtnLargeursParDefaut->Visible());
  f->BtnLargeursParDefaut->Click();
  EXPECT_EQ(1, clics);
  // The foot's buttons as in every dialog: "Annuler | Valider", the
  // affirmative rightmost.
  EXPECT_LT(f->BtnAnnuler->Left(), f->BtnFermer->Left());
  EXPECT_LT(f->BtnAnnuler->TabOrder(), f->BtnFermer->TabOrder());
  EXPECT_EQ(f->BtnFermer->Caption(), u"Valider");
  Fiche->RetirerDecorateur();
}

// The help button shows the sheet of the chooser's context: the order
// cannot change when every column is fixed.
TEST_F(FicheCPChoixColonne, LAideMontreLaFicheDeSonContexte) {
  // Stays alive for the whole test: it records the sheets shown in Affichees, and Absentes names
  // those to be treated as not installed.
  TInscriptionFiches inscription;
  TFicheCPChoixColonne* f = Creer({Col(u"a", u"A", true, true), Col(u"b", u"B", true)});
  f->BtnFicheAide->Click();
  TypeDescriptifColonne fixe = Col(u"c", u"C", true);
  fixe.Fixe = true;
  // The same window is initialised a second time, now with a fixed column alone, which moves its
  // help context to the sheet without ordering. The pointer f remains valid.
  Fiche->Initialiser({fixe}, 8, u"Fixes", false, 0, 0, 1);
  f->BtnFicheAide->Click();
  EXPECT_EQ((std::vector<String>{u"MFichePersonnaliserLaListe", u"MFichePersoListeSaufOrdre"}),
            inscription.Fiches->Affichees);
  EXPECT_TRUE(f->BtnFicheAide->Enabled());
  EXPECT_EQ(f->BtnFicheAide->Hint(), u"Fiche MFichePersoListeSaufOrdre");
  // The context's sheet missing: the button greyed, its hint saying why.
  inscription.Fiches->Absentes = {u"MFichePersonnaliserLaListe"};
  // Initialised again with movable columns, so that the context returns to the first sheet, the
  // one just declared absent.
  Fiche->Initialiser({Col(u"a", u"A", true, true), Col(u"b", u"B", true)}, 8, u"Colonnes", false, 1, 3, 1);
  EXPECT_FALSE(f->BtnFicheAide->Enabled());
  EXPECT_EQ(f->BtnFicheAide->Hint(), u"Aucune aide n'est installée pour cet écran.");
  Fiche->RetirerDecorateur();
}

// A bottom panel that wants the displayed columns after each change.
class TDecorateurEssai : public TImplemente<TObjetInterfacable, IDecorateurChoixColonne> {
  QL_CLASSE(TDecorateurEssai, TObjetInterfacable)
public:
  TQLSkinPanel* Panneau = nullptr;
  // One entry per notification: the displayed keys in order, then the number of cumuls.
  std::vector<std::pair<std::vector<String>, int32_t>> Changements;
  TControl* GetControle() override { return Panneau; }
  bool AvecNotification() override { return true; }
  void SurChangement(const std::vector<String>& ANoms, int32_t ANombreCumuls) override {
    Changements.emplace_back(ANoms, ANombreCumuls);
  }
};

TEST_F(FicheCPChoixColonne, LeDecorateurEstPlaceEtSuitLesChangements) {
  TFicheCPChoixColonne* f = Creer({Col(u"a", u"A", true, true), Col(u"b", u"B", true, true)});
  TRef<TDecorateurEssai> d(Nouveau<TDecorateurEssai>());
  d->Panneau = Nouveau<TQLSkinPanel>(Proprietaire);
  d->Panneau->SetAlign(alBottom);
  d->Panneau->SetHeight(30);
  Fiche->SetDecorateur(TRef<IDecorateurChoixColonne>(d.Get()));
  // The panel is owned by the test's form, but setting the decorator makes the chooser its parent.
  EXPECT_EQ(f, d->Panneau->Parent());
  Repondre([](TFicheCPChoixColonne* F) { Cacher(F, u"b"); }, mrOk);
  Fiche->ShowModal();
  ASSERT_FALSE(d->Changements.empty());
  // Only the last notification is compared, so earlier ones may come in any number. With b hidden,
  // a is left alone with one cumul.
  EXPECT_EQ((std::pair<std::vector<String>, int32_t>{{u"a"}, 1}), d->Changements.back());
  Fiche->RetirerDecorateur();
  EXPECT_EQ(nullptr, d->Panneau->Parent());
}

// Makes the columns "n1" .. "n<level>"; level 2 at the start.
class TUtilitaireNiveaux : public TImplemente<TObjetInterfacable, IUtilitaireAffichageColonneDynamique> {
  QL_CLASSE(TUtilitaireNiveaux, TObjetInterfacable)
public:
  // The current level, which GetColonnesEntre moves. Annuler only counts its calls and does not
  // restore it.
  int32_t Niveau = 2;
  int Commences = 0;
  int Annulations = 0;
  String GetTitreLong(const String& ANom) override { return u"Niveau " + ANom; }
  String GetTitreCourt(const String& ANom) override { return ANom; }
  TGraphic* GetImageTitre(const String&) override { return nullptr; }
  int32_t GetLargeur(const String&) override { return 50; }
  String GetChaineLargeurInitiale(const String&) override { return {}; }
  String GetHintTitre(const String&) override { return {}; }
  bool GetToujoursVisible(const String&) override { return false; }
  bool GetVisibleParDefaut(const String&) override { return true; }
  bool GetEditable(const String&) override { return false; }
  bool ConnaitColonne(const String& ANom) override { return ANom.starts_with(u"n"); }
  int32_t CreerColonne(const String&) override { return 0; }
  int32_t GetNombreMax() override { return 4; }
  int32_t GetNombre() override { return Niveau; }
  std::vector<String> GetColonnesEntre(int32_t ANombre) override {
    std::vector<String> cles;
    // Lists the keys between the old and the new level in either direction: from 2 to 4 gives n3
    // and n4, from 4 to 1 gives n2, n3 and n4, and an unchanged level gives none.
    for (int32_t n = std::min(Niveau, ANombre) + 1; n <= std::max(Niveau, ANombre); ++n)
      cles.push_back(u"n" + IntToStr(int64_t(n)));
    // Stored only after the loop, which needs the old level for its bounds.
    Niveau = ANombre;
    return cles;
  }
  void Annuler() override { ++Annulations; }
  void Commencer() override { ++Commences; }
  String GetLibelleNombre() override { return u"Niveaux :"; }
};

TEST_F(FicheCPChoixColonne, LesNiveauxDUnUtilitaireAjoutentEtRetirentSesColonnes) {
  TRef<TUtilitaireNiveaux> u(Nouveau<TUtilitaireNiveaux>());
  Fiche = Instanciateur->CreerFicheDynamique(Proprietaire, {TRef<IUtilitaireAffichageColonneDynamique>(u.Get())});
  auto* f = dynamic_cast<TFicheCPChoixColonneDynamique*>(Fiche.Get());
  ASSERT_NE(nullptr, f);
  // The provider is started once by the factory, before Initialiser is called.
  EXPECT_EQ(1, u->Commences);
  Fiche->Initialiser({Col(u"a", u"A", true), Col(u"n1", u"n1", true), Col(u"n2", u"n2", false)}, 8, u"Liste",
                     true, 0, 0, 0);
  ASSERT_NE(nullptr, f->SelecteurNiveau(0));
  EXPECT_EQ(2, f->SelecteurNiveau(0)->ItemIndex());
  // Levels 0 to 4 give five entries, so the index in the selector is the level itself.
  EXPECT_EQ(5, f->SelecteurNiveau(0)->Count());

  f->ChangerNiveau(0, 4);
  // Going from 2 to 4 adds n3 and n4 as displayed columns. n2 was hidden at the start and stays
  // hidden.
  EXPECT_EQ((std::vector<String>{u"a", u"n1", u"n3", u"n4"}), Fiche->GetNomsColonnesAffichees());
  EXPECT_EQ((std::vector<uint32_t>{f->Modele().Element(u"a"), f->Modele().Element(u"n1"),
                                   f->Modele().Element(u"n3"), f->Modele().Element(u"n4")}),
            f->Transfert()->GetElementsDestination().VersTableau());
  f->ChangerNiveau(0, 1);
  EXPECT_EQ((std::vector<String>{u"a", u"n1"}), Fiche->GetNomsColonnesAffichees());
  TypeResultatChoixColonnes resultat;
  Fiche->GetResultat(resultat);
  // The columns above level 1 are gone from the result altogether, not listed as false, and n2 is
  // removed although it was hidden.
  EXPECT_EQ((TypeResultatChoixColonnes{{u"a", true}, {u"n1", true}}), resultat);
  EXPECT_TRUE(f->Transfert()->GetElementsOrigine().VersTableau().empty());

  // Cancelled: every provider goes back to its level.
  f->BtnAnnuler->Click();
  EXPECT_EQ(1, u->Annulations);
  Fiche->RetirerDecorateur();
}

// A list's own customisation command, with the console's factory.
class ToucheDeLaListe : public QuorlinTest::ListeExterneEssai::TEssaiListe {
protected:
  void SetUp() override {
    TEssaiListe::SetUp();
    FGrille->SetFixedCols(0);
    for (const char16_t* nom : {u"Ville", u"Code", u"Pays"}) FListe->AjouterColonne(QuorlinTest::GrilleEssai::ColonneNumeros(nom));
    FListe->AppliquerColonnes();
    // Gives the list the factory its command uses to create the chooser. TearDown drops it before
    // the list itself is taken down.
    InstanciateurFicheChoixColonne = TRef<IInstanciateurFicheChoixColonne>(Nouveau<TInstanciateurFicheCPColonne>());
  }
  void TearDown() override {
    Application->OnIdle = nullptr;
    InstanciateurFicheChoixColonne = nullptr;
    TEssaiListe::TearDown();
  }
};

TEST_F(ToucheDeLaListe, LaListeAppliqueLeChoixValideEtRienQuandIlEstAnnule) {
  ASSERT_EQ((std::vector<String>{u"Ville", u"Code", u"Pays"}), FGrille->NomsColonnesVisibles());
  // The column is really hidden inside the chooser before the cancel, so an unchanged grid proves
  // that the choice was discarded.
  Repondre([](TFicheCPChoixColonne* F) { Cacher(F, u"Code"); }, mrCancel);
  FListe->ChoisirColonnesParDefaut();
  // Pending messages are run before the grid is read, so a change applied late would still be
  // seen.
  Application->ProcessMessages();
  EXPECT_EQ((std::vector<String>{u"Ville", u"Code", u"Pays"}), FGrille->NomsColonnesVisibles());

  String titre;
  Repondre(
      [&](TFicheCPChoixColonne* F) {
        // Copied while the chooser is shown, since it no longer exists once the command has
        // finished.
        titre = F->Caption();
        Cacher(F, u"Code");
      },
      mrOk);
  FListe->ChoisirColonnesParDefaut();
  Application->ProcessMessages();
  EXPECT_EQ(u"Personnalisation de la liste", titre);
  EXPECT_EQ((std::vector<String>{u"Ville", u"Pays"}), FGrille->NomsColonnesVisibles());
  // Each chooser is freed once its caller is done with it.
  int restantes = 0;
  // Looks through the open forms for a chooser left by either run, the cancelled one or the
  // validated one.
  for (int32_t i = 0; i < Screen->FormCount(); ++i)
    if (dynamic_cast<TFicheCPChoixColonne*>(Screen->Forms(i))) ++restantes;
  EXPECT_EQ(0, restantes);
}

} // namespace FicheCPChoixColonneTest
