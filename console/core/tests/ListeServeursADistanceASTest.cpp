// The remote controllers' entry of the server bar on a shown form: its tab
// and page with the console's texts, a new line typed on the creation row
// (its default port, a name already used), the deletion question,
// "Administrer" and the context menu following the selection, and the
// banner.
#include "console/core/ListeServeursADistanceAS.h"

#include "application/GestionTraitementDiffere.h"
#include "console/core/ContenuServeursADistance.h"
#include "console/core/GestionMenuConfigurationAdminServeur.h"
#include "console/core/GroupesOngletsAffichages.h"
#include "console/core/ListeServeursAdministresADistance.h"
#include "console/core/tests/ServeursADistanceEssai.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Actions.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/Panneaux.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "serialisation/InvocateurMultiple.h"
#include "tests/support/PersistanceMemoire.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/list/MenuContextuel.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "ui/listframework/QLListeSelec.h"

#include <gtest/gtest.h>

namespace QuorlinTest::ListeServeursADistanceASTest {

using namespace Quorlin;

// Each test builds its page through Page() over the same start: a deferred-work queue, an
// in-memory settings document with two servers, the stored list reading that document, and a shown
// form. FForme and FEntite are raw pointers that TearDown frees, the rest is held by references.
class ListeServeursADistanceAS : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FFile = TRef<TGestionTraitementDiffere>(Nouveau<TGestionTraitementDiffere>([] { return false; }));
    // beta is stored before Alpha on purpose: the page shows names in alphabetical order, so
    // stored index 0 is displayed index 1. Tests that go from a displayed line to GetServeurs()
    // rely on this difference.
    FPersistance = TRef<TPersistanceMemoire>(Nouveau<TPersistanceMemoire>(
        u"<ROOT><LISTESERVEURSADMINADISTANCE VERSION=\"1\"><ACTIVE>1</ACTIVE><SERVEURS>" +
        EntreeServeurADistance(u"beta", u"b.fr", u"8295") + EntreeServeurADistance(u"Alpha", u"a.fr", u"8295") +
        u"</SERVEURS></LISTESERVEURSADMINADISTANCE></ROOT>"));
    // The last argument gives the ports the list forbids, so a test that types a new line must use
    // another one.
    FStockee = TRef<TListeServeursAdministresADistance>(Nouveau<TListeServeursAdministresADistance>(
        FPersistance.Get(), FFile.Get(), std::vector<uint16_t>{21200, 21201}));
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 800, 500);
    FForme->Show();
  }
  void TearDown() override {
    // The form goes first, along with a page still parented to it, while the entity and the list
    // behind that page are alive. The entity can then be deleted; when no page was made the
    // pointer is null and the delete does nothing.
    FForme->Free();
    delete FEntite;
    FFile->Arreter();
    FFile = nullptr;
    TEssaiIhm::TearDown();
  }
  // The entity with the console's texts, or the standard ones; its page
  // made by its tab's instantiator.
  TFrameASListeServeursADistance* Page(bool AValeursConsole) {
    // An empty text makes the entity fall back on its standard wording about servers, which is how
    // the second case of TextesDeLaConsoleEtTextesStandard gets its labels.
    const String vide;
    // The former entity is not freed here: a test that calls Page() again deletes FEntite first,
    // after freeing the page made from it.
    FEntite = Nouveau<TEntiteAdministrableListeServeursADistance>(
        nullptr, FFile.Get(), NomEntiteListeServeursADistance, AValeursConsole ? OngletListeControleurs : vide, vide,
        vide, FStockee.Get(), PortParDefautControleurs, AValeursConsole ? TitreListeControleurs : vide,
        AValeursConsole ? CreationListeControleurs : vide);
    // The tab is borrowed from the entity's collection, so FOnglet is looked up again for each new
    // entity and must not be used after its entity is deleted.
    FOnglet = dynamic_cast<TOngletAS*>(FEntite->CollectionAffichage()->GetItemFromIndex(0));
    auto* page = dynamic_cast<TFrameASListeServeursADistance*>(FOnglet->Instanciateur->CreerFrame(FForme));
    page->SetParent(FForme);
    // Messages queued by the parenting are handled before the caller reads captions or sizes.
    Application->ProcessMessages();
    return page;
  }
  // Names as displayed, read from column 1 of each element in the list's own order and not in the
  // stored order: the two servers of SetUp give Alpha, then beta.
  std::vector<String> Noms(TFrameASListeServeursADistance* APage) {
    std::vector<String> r;
    for (int32_t e = 0; e < APage->Liste()->NombreElements(); ++e)
      r.push_back(APage->Contenu()->GetTexteCellule(APage->Liste(), 1, e));
    return r;
  }
  // The selection is set twice because two objects keep it: the inner grid by line number, hence
  // the GetLigneGrille conversion, and the list by element index. The grid is cleared first since
  // SelectionnerLigne adds to what is already selected, as {0, 1} needs.
  void Selectionner(TFrameASListeServeursADistance* APage, const std::vector<int32_t>& AElements) {
    APage->Liste()->ListeChoix()->ViderSelection();
    for (int32_t e : AElements) APage->Liste()->ListeChoix()->SelectionnerLigne(uint32_t(APage->Liste()->GetLigneGrille(e)));
    APage->Liste()->SetElementsSelectionnes(AElements);
  }
  // The captions of the context menu as it opens.
  std::vector<String> Menu(TFrameASListeServeursADistance* APage) {
    TQLPopupMenu* menu = APage->Liste()->ListeChoix()->GetMenuPopup();
    // Runs the preparation done before a popup without showing the menu. The entries depend on the
    // selection, so they are read only after this call.
    APage->Liste()->ListeChoix()->GetMenuContextuel()->InitAvantPopup(nullptr);
    std::vector<String> r;
    for (int32_t i = 0; i < menu->Items()->Count(); ++i) r.push_back(menu->Items()->Items(i)->Caption());
    return r;
  }

  // Stands in for the message boxes: Vus and Textes() keep what was shown, Reponses holds the
  // answers to give.
  TMessagesInstalles FMessages;
  TRef<TGestionTraitementDiffere> FFile;
  TRef<TPersistanceMemoire> FPersistance;
  TRef<TListeServeursAdministresADistance> FStockee;
  TForm* FForme = nullptr;
  TEntiteAdministrableListeServeursADistance* FEntite = nullptr;
  TOngletAS* FOnglet = nullptr;
};

TEST_F(ListeServeursADistanceAS, TextesDeLaConsoleEtTextesStandard) {
  struct TCas {
    bool Console;
    const char16_t* Onglet;
    const char16_t* Titre;
    const char16_t* Creation;
  };
  for (const TCas& c : {TCas{true, u"Liste des contrôleurs", u"Liste des contrôleurs administrés à distance",
                             u"Administrer un nouveau contrôleur"},
                        TCas{false, u"Liste des serveurs", u"Liste des serveurs administrés à distance",
                             u"Administrer un nouveau serveur"}}) {
    SCOPED_TRACE(c.Console);
    // Null on the first pass, the console's entity on the second; its page was freed at the end of
    // the pass before.
    delete FEntite;
    TFrameASListeServeursADistance* page = Page(c.Console);
    EXPECT_EQ(FOnglet->Libelle, c.Onglet);
    EXPECT_EQ(page->PanelTitreListe()->Caption(), c.Titre);
    // The entity receives a single creation text, so the short and the long label must both show
    // it.
    EXPECT_EQ(page->Liste()->ListeChoix()->LibelleCreationCourt, c.Creation);
    EXPECT_EQ(page->Liste()->ListeChoix()->LibelleCreationLong, c.Creation);
    EXPECT_EQ(page->BtnAdministrer()->Caption(), u"Administrer");
    EXPECT_FALSE(page->Liste()->ListeChoix()->GetAvecBouton(TypeBoutonInterne::bExport)) << "no CSV export";
    EXPECT_EQ(Noms(page), (std::vector<String>{u"Alpha", u"beta"}));
    page->Free();
  }
  // The entity itself: always usable, no lock button, a title of its own.
  EXPECT_TRUE(FEntite->EstAccessible());
  // FEntite is still the entity of the last case here: the loop frees each page but leaves the
  // last entity for these checks.
  EXPECT_TRUE(FEntite->EstConnecte());
  EXPECT_FALSE(FEntite->AfficherBoutonVerrou());
  EXPECT_TRUE(FEntite->Authentifier());
  EXPECT_EQ(FEntite->GetNatureEntite(), NatureEntiteListeServeursADistance);
  EXPECT_EQ(FEntite->GetTitre(), u" - Administration à distance") << "no application registered here";
  // Without an entity to work on, the instantiator raises when asked for a frame instead of giving
  // back a null or half-built page.
  TInstanciateurFrameASListeServeursADistance autre(nullptr, 8295, u"", u"");
  EXPECT_THROW(autre.CreerFrame(FForme), EInvalidCast);
}

TEST_F(ListeServeursADistanceAS, LigneNouvelleTapeeNomHotePortEtNomDejaUtilise) {
  TFrameASListeServeursADistance* page = Page(true);
  TListeSelec* liste = page->Liste();
  // Name, host and port one cell after the other; the description is not
  // part of the sequence.
  auto taper = [&](std::vector<String> ATextes) {
    // The callback gets the column just typed and whether the entry goes on to another cell.
    // Element -1 is the creation row: after the name, its port cell already reads 8295 although
    // the port has not been typed. After columns 0 and 1 the sequence must continue.
    return TaperLigneNouvelle(liste, ATextes, [&](int32_t c, bool continuer) {
      if (c == 0) EXPECT_EQ(page->Contenu()->GetTexteCellule(liste, 3, -1), u"8295") << "the new line's port";
      if (c < 2) EXPECT_TRUE(continuer) << c;
    });
  };
  taper({u"delta", u"127.0.0.1", u"8295"});
  liste->Actualiser(true);
  EXPECT_EQ(Noms(page), (std::vector<String>{u"Alpha", u"beta", u"delta"}));
  // Checked with ASSERT because the next lines index entry 2, where the new server was appended.
  ASSERT_EQ(FStockee->GetServeurs().size(), 3u);
  EXPECT_EQ(FStockee->GetServeurs()[2].AdresseServeur, u"127.0.0.1");
  EXPECT_EQ(FStockee->GetServeurs()[2].PortServeur, 8295);
  // With no message so far, the single one counted below can come only from the duplicate name.
  EXPECT_TRUE(FMessages.Messages->Vus.empty());

  // Another "ALPHA": told, nothing stored.
  taper({u"ALPHA", u"c.fr", u"9000"});
  // Host and port differ from those of Alpha, and the name differs in letter case only: the name
  // alone, compared without case, is enough to refuse the line.
  EXPECT_EQ(FStockee->GetServeurs().size(), 3u);
  ASSERT_EQ(FMessages.Messages->Vus.size(), 1u);
  EXPECT_EQ(FMessages.Messages->Vus[0].Texte, u"Ce nom est déjà utilisé dans la liste !");
  EXPECT_EQ(FMessages.Messages->Vus[0].Titre, u"Création impossible !");
}

TEST_F(ListeServeursADistanceAS, AdministrerEtMenuSuivantLaSelection) {
  TFrameASListeServeursADistance* page = Page(true);
  TRef<TRelaisBascules> relais(Nouveau<TRelaisBascules>());
  // The relay notes the identifiers sent with the entity's action requests, so the click below can
  // be checked without opening a session.
  FEntite->AbonnesDemandeAction()->Abonner(relais.Get(), false);

  // Two lines: "Administrer" off, no menu entry.
  Selectionner(page, {0, 1});
  // Administering applies to one server at a time, so a double selection disables the button and
  // empties the menu.
  EXPECT_FALSE(page->BtnAdministrer()->Enabled());
  EXPECT_TRUE(Menu(page).empty());

  Selectionner(page, {1});
  EXPECT_TRUE(page->BtnAdministrer()->Enabled());
  EXPECT_EQ(Menu(page), (std::vector<String>{u"Administrer", u"Supprimer l'administration à distance"}));
  // The click goes from the page to the entity's subscribers, carrying the identifier of the
  // selected server and not its line number.
  page->BtnAdministrer()->Click();
  const String beta = FStockee->GetServeurs()[0].Identifiant;  // stored first, shown second
  EXPECT_EQ(relais->Bascules, std::vector<String>{beta});

  // The menu's deletion asks; No changes nothing, Yes deletes.
  TQLPopupMenu* menu = page->Liste()->ListeChoix()->GetMenuPopup();
  // The answer is queued before the click because the question is asked and answered while Click()
  // runs.
  FMessages.Messages->Reponses = {KReponseNon};
  menu->Items()->Items(1)->Click();
  EXPECT_EQ(FMessages.Messages->Textes(),
            std::vector<String>{u"Confirmez-vous la suppression de l'administration à distance de ce serveur ?"});
  EXPECT_EQ(FStockee->GetServeurs().size(), 2u);
  EXPECT_EQ(Noms(page), (std::vector<String>{u"Alpha", u"beta"}));
  Selectionner(page, {1});
  // Called for its effect alone: the entries are prepared again for the new selection, so that
  // Items(1) is the deletion entry.
  Menu(page);
  FMessages.Messages->Reponses = {KReponseOui};
  menu->Items()->Items(1)->Click();
  EXPECT_EQ(Noms(page), (std::vector<String>{u"Alpha"}));
  EXPECT_EQ(FStockee->GetServeurs().size(), 1u);
}

TEST_F(ListeServeursADistanceAS, RedimensionnementGardeSixPixelsEnHauteur) {
  TFrameASListeServeursADistance* page = Page(true);
  // The form starts 500 pixels high, so both passes shrink it and the list must give height back
  // each time.
  for (int32_t hauteur : {450, 300}) {
    FForme->SetBounds(0, 0, 700, hauteur);
    Application->ProcessMessages();
    // The minimum height is what remains of the panel under the list's top, less 6 pixels: a panel
    // of 400 with the list at 30 would give 364.
    EXPECT_EQ(page->Liste()->HauteurMin(), page->PanelPrincipal()->Height() - page->Liste()->Top() - 6) << hauteur;
  }
}

// "Administrer" takes its 85 pixels at the screen's dots per inch, and its
// whole caption fits inside it with room on both sides.
TEST_F(ListeServeursADistanceAS, LeBoutonAdministrerSuitLesPointsParPouce) {
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    // Set before the page is made, so that the button is created and sized at this resolution.
    FixerDPI(dpi);
    delete FEntite;
    TFrameASListeServeursADistance* page = Page(true);
    TQLButton* bouton = page->BtnAdministrer();
    // The measuring rectangle is far wider than the caption, so the width obtained is that of the
    // whole text on one line.
    const TSize texte = MesurerTexteDansRectAuDPI(bouton->Font(), bouton->Caption(), Rect(0, 0, 10000, 100),
                                                  DT_HIDEPREFIX | DT_SINGLELINE, dpi);
    // Integer arithmetic: 85 at 96 dpi, and 85 * 144 / 96 = 127 at 144 dpi. The margins of the
    // next check are 20 and 30 pixels in total.
    EXPECT_GE(bouton->Width(), 85 * dpi / 96);
    EXPECT_GE(bouton->Width(), texte.cx + 2 * (10 * dpi / 96)) << "its caption whole";
    page->Free();
  }
  // Put back so that 144 does not stay in force for what runs next. The checks above are EXPECTs,
  // so a failed one still lets this line run.
  FixerDPI(96);
}

TEST_F(ListeServeursADistanceAS, BandeauSansMenuEtAProposDeLaConsole) {
  // Only the entity is wanted here, as the banner needs one; its page is freed at once.
  Page(true)->Free();
  int apropos = 0;
  auto* menu = Nouveau<TPopupMenu>(nullptr);
  auto* configuration = Nouveau<TGestionMenuConfigurationAdminServeur>(menu, FEntite, nullptr, nullptr);
  for (const char16_t* caption : {BandeauListeControleurs, u""}) {
    TRef<IInstanciateurFrameAdminServeur> instanciateur(
        Nouveau<TInstanciateurFrameBandeauListeServeursADistance>([&apropos] { ++apropos; }, caption));
    // One menu is put in beforehand, so that finding the vector empty afterwards shows the call
    // cleared it.
    std::vector<TypeInfosMenus> menus(1);
    TRef<IInterface> assistance;
    auto* bandeau = dynamic_cast<TFrameBandeauListeServeursADistance*>(instanciateur->CreerFrameBandeau(
        FForme, nullptr, FEntite, nullptr, clWhite, u"", configuration, menus, assistance));
    ASSERT_NE(bandeau, nullptr);
    // An empty caption starts with the null character, so *caption is false and the standard
    // wording is expected.
    EXPECT_EQ(bandeau->LabelGestion()->Caption(), *caption ? u"Gestion des contrôleurs administrés à distance"
                                                           : u"Gestion des serveurs administrés à distance");
    EXPECT_EQ(bandeau->LabelGestion()->Font()->Size(), 18);
    EXPECT_TRUE(bandeau->LabelGestion()->Font()->Style().Contient(fsBold));
    EXPECT_EQ(bandeau->Entite, FEntite);
    EXPECT_TRUE(menus.empty()) << "no menu of its own";
    bandeau->Free();
    // No entity of that kind: refused.
    EXPECT_THROW(instanciateur->CreerFrameBandeau(FForme, nullptr, nullptr, nullptr, clWhite, u"", nullptr, menus,
                                                  assistance),
                 EInvalidCast);
  }
  // Both banners are freed by now, yet the action still calls the callback. It runs once although
  // two banners were made with this configuration: the second handler replaced the first.
  configuration->Action_APropos->Execute();
  EXPECT_EQ(apropos, 1);
  menu->Free();
}

// The screen as the main window shows it: the banner over the page.
TEST_F(ListeServeursADistanceAS, EcranDeLaListeAvecSonBandeau) {
  auto* panneau = Nouveau<TCustomPanel>(FForme);
  // A fixed size, since the capture is compared with a stored image.
  panneau->SetBounds(0, 0, 760, 420);
  panneau->SetParent(FForme);
  TFrameASListeServeursADistance* page = Page(true);
  TRef<IInstanciateurFrameAdminServeur> instanciateur(
      Nouveau<TInstanciateurFrameBandeauListeServeursADistance>(nullptr, BandeauListeControleurs));
  std::vector<TypeInfosMenus> menus;
  TRef<IInterface> assistance;
  TControl* bandeau = instanciateur->CreerFrameBandeau(panneau, nullptr, FEntite, nullptr, clWhite, u"", nullptr,
                                                       menus, assistance);
  bandeau->SetAlign(alTop);
  bandeau->SetParent(panneau);
  // Page() had parented it to the form; it moves under the banner's panel so that one capture
  // holds both.
  page->SetParent(panneau);
  // The alignment and the new parents take effect before the capture is made.
  Application->ProcessMessages();
  std::unique_ptr<TBitmap> image = Capturer(panneau);
  ASSERT_TRUE(image);
  // A wanted change of text, font or layout in the banner or the page needs the reference image
  // renewed with it.
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "ListeServeursADistance_bandeau.png"));
}

} // namespace QuorlinTest::ListeServeursADistanceASTest
