// The ruvuvere-servers page against the real controller: what the list and
// its menu do goes to the controller's services and is read back from the
// console's copy; its details panel; the message panels it uses.
#include "console/settings/EcrListeServeursRuvuvere.h"
#include "console/settings/EcrPanelOrvikMessage.h"
#include "console/settings/FrameParametresPublicationServeurDonnees.h"
#include "console/settings/FrameParametresPublicationServeurSecondaire.h"
#include "console/settings/FrameParametresServeurDonnees.h"
#include "console/core/GestionASBaseUTI.h"
#include "console/settings/tests/CompteurCommandesEssai.h"
#include "console/settings/tests/EssaiEntiteControleur.h"
#include "console/users/InstanciateurBaseUTIClient.h"
#include "console/users/affichage/TableAffVN_ServeurRuvuvere.h"

#include "common/foundation/OptionsCommunProduits.h"
#include "database/commands/LectureEcritureCommandesModifications.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/PressePapiers.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLCalendar.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLPageControl.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/html/ImplGestionCacheImages.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeWidgets.h"
#include "ui/listframework/QLContenuSelec.h"
#include "ui/listframework/QLListeSelec.h"
#include "ui/list/QLSkinListeExterne.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_ServeurDonnees.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace QuorlinTest::PageServeursRuvuveresTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using namespace QuorlinTest::EntiteControleurEssai;

// Once shown, the GUID window's text and its check: the text noted, the
// window closed.
void FermerFenetreTexte(std::function<void(TFicheTexteSansEdition*)> AVerifier) {
  TBoucle::DuThread().Poster([AVerifier] {
    for (TCustomForm* f : Screen->OrdreEmpilement())
      if (auto* fiche = dynamic_cast<TFicheTexteSansEdition*>(f); fiche && fiche->Visible()) {
        AVerifier(fiche);
        fiche->SetModalResult(mrClose);
      }
  });
}

class PageServeursRuvuveres : public TEssaiEntiteControleur {
protected:
  void TearDown() override {
    if (FMessagesEmpiles) FConsole->Pile->Depiler();
    TEssaiEntiteControleur::TearDown();
  }
  // The page on the connected entity, with the boxes' answers scripted
  // above the console's own.
  TFrameServeursRuvuveresAS* Page(TGestionServeurAdministreRoduruzivaVN* AEntite) {
    // The pictures of the list's rows.
    TSingletonDictionnaireExtensions::AjouterExtension(
        IGestionCacheImages::IID, TRef<IGestionCacheImages>(Nouveau<TGestionCacheImages>(uint8_t(0), false)).Get());
    TQLSkinForm* forme = Forme(760, 480);
    auto* page = Nouveau<TFrameServeursRuvuveresAS>(forme, AEntite);
    page->SetParent(forme);
    forme->Show();
    FConsole->Pile->Empiler(Boites.Get());
    FMessagesEmpiles = true;
    return page;
  }
  // The row (from 1) of a data server or of a publication.
  static int32_t Ligne(TFrameListeServeursRuvuvere* APage, uint32_t AServeurDonnees, uint32_t APublication) {
    TAffichageListeServeurRuvuvere* table = APage->TableAffichage();
    for (int32_t i = 1; i <= table->NbLignes(); ++i) {
      TypeAffichageServeurRuvuvere l;
      table->GetLigne(i, l);
      if (APublication ? l.NumeroServeurSecondaire == APublication
                       : l.NumeroServeurSecondaire == 0 && l.NumeroServeurDonnees == AServeurDonnees)
        return i;
    }
    return 0;
  }
  // The menu's items by caption: enabled and visible.
  static std::map<String, std::pair<bool, bool>> Menu(TFrameListeServeursRuvuvere* APage) {
    APage->ConstruireMenu(APage->MenuPlus(), false);
    std::map<String, std::pair<bool, bool>> r;
    TMenuItem* racine = APage->MenuPlus()->Items();
    for (int32_t i = 0; i < racine->Count(); ++i)
      r[racine->Items(i)->Caption()] = {racine->Items(i)->Enabled(), racine->Items(i)->Visible()};
    return r;
  }

  // The controller started, the entity logged in with its copy loaded.
  void Connecter(TGestionServeurAdministreRoduruzivaVN*& AEntite, TBaseXiUTI*& ACopie) {
    ASSERT_TRUE(FControleur.Demarrer());
    AEntite = EntiteConnectee(FControleur);
    ASSERT_TRUE(AEntite);
    ACopie = AEntite->GestionASBaseUTI()->GetBaseUTI();
    ASSERT_TRUE(ACopie);
  }

  TRef<TMessagesVus> Boites{Nouveau<TMessagesVus>()};

private:
  TControleurEssai FControleur;
  bool FMessagesEmpiles = false;
};

TEST_F(PageServeursRuvuveres, CreationPublicationsRenommageEtSuppression) {
  TGestionServeurAdministreRoduruzivaVN* entite = nullptr;
  TBaseXiUTI* copie = nullptr;
  ASSERT_NO_FATAL_FAILURE(Connecter(entite, copie));
  TFrameServeursRuvuveresAS* page = Page(entite);
  const size_t serveursAuDepart = copie->ServeurDonnees()->GetNumeros().size();
  // Nothing selected: the details area says why.
  EXPECT_EQ(page->LabelSelectionVide->Caption(),
            page->TableAffichage()->NbLignes() == 0
                ? u"La création et la gestion des ruvuveres peuvent aussi se faire directement à partir du programme "
                  u"Serveur Varnelle."
                : u"Sélectionnez un élément pour le modifier");
  EXPECT_FALSE(page->Details()->Visible());
  // The bin, with nothing to delete, greyed.
  EXPECT_FALSE(page->ListeProfils->GetBoutonInterne(TypeBoutonInterne::bPoubelle)->Enabled());
  // Where no row is, the list is white, as the strip of its scroll bar.
  {
    TQuorlinListe* grille = page->ListeProfils->Liste();
    grille->Repaint();
    std::unique_ptr<TBitmap> image = Capturer(grille);
    ASSERT_GT(image->Height(), 20);
    EXPECT_EQ(image->Pixel(image->Width() / 2, image->Height() - 10), clWhite);
  }

  // A new server, re-read at once and selected alone; renamed with blanks
  // around its name: stored trimmed.
  page->CreerRuvuvere();
  ASSERT_EQ(copie->ServeurDonnees()->GetNumeros().size(), serveursAuDepart + 1);
  const std::vector<uint32_t> selection = page->ServeursDonneesSelectionnes();
  ASSERT_EQ(selection.size(), 1u);
  const uint32_t lycee = selection.front();
  ASSERT_NE(Ligne(page, lycee, 0), 0);
  EXPECT_EQ(page->Details()->NumeroServeurDonneesAffiche(), lycee);
  EXPECT_TRUE(page->Details()->Visible());
  EXPECT_TRUE(page->ListeProfils->GetBoutonInterne(TypeBoutonInterne::bPoubelle)->Enabled());
  EXPECT_TRUE(page->Renommer(Ligne(page, lycee, 0), u"  Lycée  "));
  EXPECT_EQ(copie->ServeurDonnees()->Donnees(lycee).NomSysteme, u"Lycée");
  TypeAffichageServeurRuvuvere l;
  page->TableAffichage()->GetLigne(Ligne(page, lycee, 0), l);
  EXPECT_EQ(l.Nom, u"Lycée");
  // The name is the row's hint and what a drag of it shows.
  int32_t sup = 0;
  EXPECT_EQ(page->ListeProfils->SurAccederHint(nullptr, 1, Ligne(page, lycee, 0), u"Nom", sup), u"Lycée");
  EXPECT_EQ(page->ListeProfils->OnDragTitle(nullptr, 0, Ligne(page, lycee, 0) - 1), u"Lycée");

  // The same name again sends nothing; blanks only are refused.
  TRef<TCompteurCommandes> compteur(Nouveau<TCompteurCommandes>());
  TRef<IInvocateurMultiple<IAbonneExecutionCommandesSurClient>> invocateur =
      copie->GestInvocateursCS()->GetInvocateur<IAbonneExecutionCommandesSurClient>();
  invocateur->Abonner(compteur.Get(), false);
  EXPECT_TRUE(page->Renommer(Ligne(page, lycee, 0), u" Lycée"));
  EXPECT_FALSE(page->Renommer(Ligne(page, lycee, 0), u"   "));
  EXPECT_EQ(compteur->Flux, 0);
  EXPECT_EQ(copie->ServeurDonnees()->Donnees(lycee).NomSysteme, u"Lycée");

  // Web publications: the data server's name, then numbered.
  std::vector<uint32_t> publications;
  for (int i = 0; i < 3; ++i) {
    page->AjouterPublication(TypeGenreServeurSecondaire::GSS_ServeurHttp);
    ASSERT_EQ(page->PublicationsSelectionnees().size(), 1u);
    EXPECT_TRUE(page->ServeursDonneesSelectionnes().empty());
    publications.push_back(page->PublicationsSelectionnees().front());
  }
  EXPECT_GT(compteur->Flux, 0);
  invocateur->Desabonner(compteur.Get());
  const String attendus[] = {u"Lycée - NET", u"Lycée - NET (1)", u"Lycée - NET (2)"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(copie->ServeurSecondaire()->Donnees(publications[i]).NomPublie, attendus[i]);
    EXPECT_EQ(copie->ServeurSecondaire()->Donnees(publications[i]).NumeroServeurDonnees, lycee);
    EXPECT_GT(Ligne(page, lycee, publications[i]), Ligne(page, lycee, 0));
  }
  // A publication selected: the publication frame, no users tab.
  EXPECT_EQ(page->Details()->NumeroServeurSecondaireAffiche(), publications[2]);
  EXPECT_FALSE(page->Details()->TabSheetUtilisateurs->TabVisible());

  // A data-exchange publication: no details, an empty label.
  page->Selectionner({lycee}, {});
  page->AjouterPublication(TypeGenreServeurSecondaire::GSS_ClientEchangeData);
  ASSERT_EQ(page->PublicationsSelectionnees().size(), 1u);
  EXPECT_EQ(copie->ServeurSecondaire()->Donnees(page->PublicationsSelectionnees().front()).NomPublie, u"Lycée - DATA");
  EXPECT_FALSE(page->Details()->Visible());
  EXPECT_EQ(page->LabelSelectionVide->Caption(), u"");

  // Rows selected in the list: each set keeps its own kind.
  {
    TQuorlinListe* grille = page->ListeProfils->Liste();
    grille->ViderSelectionLignes();
    grille->AjouterLigneSelection(uint32_t(Ligne(page, lycee, 0)));
    grille->AjouterLigneSelection(uint32_t(Ligne(page, lycee, publications[1])));
    page->ListeProfilsSurSelection();
    EXPECT_EQ(page->ServeursDonneesSelectionnes(), std::vector<uint32_t>{lycee});
    EXPECT_EQ(page->PublicationsSelectionnees(), std::vector<uint32_t>{publications[1]});
    EXPECT_FALSE(page->Details()->Visible());
  }

  // The menu: "Dupliquer" only for one data server alone; adding a
  // publication only for one element.
  page->Selectionner({lycee}, {});
  auto menu = Menu(page);
  EXPECT_TRUE(menu[u"Dupliquer"].first);
  EXPECT_TRUE(menu[u"Ajouter une publication Varnelle.net"].first);
  page->Selectionner({lycee}, {publications[0]});
  menu = Menu(page);
  EXPECT_FALSE(menu[u"Dupliquer"].first);
  EXPECT_FALSE(menu[u"Ajouter une publication Service Web"].first);
  EXPECT_TRUE(menu[u"Ajouter un ruvuvere"].first);
  EXPECT_EQ(page->LabelSelectionVide->Caption(), u"Sélectionnez un élément pour le modifier");
  EXPECT_FALSE(page->Details()->Visible());

  // A second server renamed to the first one's name: the duplicate said so.
  page->CreerRuvuvere();
  const uint32_t college = page->ServeursDonneesSelectionnes().front();
  ASSERT_NE(college, lycee);
  Boites->Vus.clear();
  EXPECT_FALSE(page->Renommer(Ligne(page, college, 0), u"Lycée"));
  EXPECT_EQ(Boites->Textes(), std::vector<String>{u"Cette donnée existe déjà !"});
  // Renamed in its cell, typed with blanks around it: stored trimmed.
  Boites->Vus.clear();
  const int32_t rangee = Ligne(page, college, 0) - 1;  // the grid has no fixed row
  EXPECT_TRUE(Saisir([&] { page->ListeProfils->Liste()->EditerCellule(TListCoord{0, rangee}); }, u"  Collège  "));
  EXPECT_TRUE(Boites->Vus.empty());
  EXPECT_EQ(copie->ServeurDonnees()->Donnees(college).NomSysteme, u"Collège");

  // A rename under way whose server vanishes meanwhile: the next refresh
  // abandons it, nothing is sent.
  {
    uint32_t passager = 0;
    copie->GetServiceServeurDonnees()->Creer(u"Passager", false, passager);
    page->Actualiser();
    page->Selectionner({passager}, {});
    TIdleEvent services = Application->OnIdle;
    bool supprime = false;
    Application->OnIdle = [&](TObjet* S, bool& Done) {
      if (ChampEnSaisie() && !supprime) {
        supprime = true;
        Done = false;
        copie->GetServiceServeurDonnees()->Supprimer(passager);
        page->Actualiser();
        return;
      }
      if (services) services(S, Done);
    };
    // Nothing types: only the abandon ends the input.
    Boites->Vus.clear();
    page->ListeProfils->Liste()->EditerCellule(TListCoord{0, Ligne(page, passager, 0) - 1});
    Application->OnIdle = services;
    EXPECT_TRUE(supprime);
    EXPECT_FALSE(ChampEnSaisie());
    EXPECT_TRUE(Boites->Vus.empty());
    EXPECT_EQ(Ligne(page, passager, 0), 0);
  }

  // One open server and one closed: the partial question, only the closed
  // one deleted.  The state comes as the controller's notification does.
  auto ouvrir = [&](uint32_t AServeur) {
    const std::array<uint8_t, 16> octets = TGUID::Nouveau().Octets();
    TAbonnementEtatServeursUTI::De(copie)->Abonne()->SurModificationEtatServeurDonnees(
        AServeur, TypeEtatServeur::ES_Lance, TBytes(octets.begin(), octets.end()));
  };
  ouvrir(lycee);
  page->Actualiser();
  page->Selectionner({lycee, college}, {});
  Boites->Vus.clear();
  Boites->Reponses = {KReponseOui};
  page->SupprimerRuvuveres();
  EXPECT_EQ(Boites->Textes(), std::vector<String>{u"Certains ruvuveres ne peuvent pas être supprimés. Confirmez vous "
                                                  u"la suppression des autres ruvuveres sélectionnés ?"});
  EXPECT_TRUE(copie->ServeurDonnees()->ArticleExiste(lycee));
  EXPECT_FALSE(copie->ServeurDonnees()->ArticleExiste(college));
  EXPECT_EQ(Ligne(page, college, 0), 0);
  // Only open ones: refused, nothing sent.
  page->Selectionner({lycee}, {});
  Boites->Vus.clear();
  page->SupprimerRuvuveres();
  ASSERT_EQ(Boites->Vus.size(), 1u);
  EXPECT_EQ(Boites->Vus[0].Texte, u"Il est impossible de supprimer un ruvuvere ouvert !");
  EXPECT_EQ(Boites->Vus[0].Titre, u"Suppression impossible !");
  EXPECT_TRUE(copie->ServeurDonnees()->ArticleExiste(lycee));
  // Closed publications of the open server go after the question.
  page->Selectionner({}, {publications[1]});
  Boites->Vus.clear();
  Boites->Reponses = {KReponseOui};
  page->SupprimerRuvuveres();
  EXPECT_EQ(Boites->Textes(), std::vector<String>{u"Voulez-vous vraiment supprimer le(s) ruvuvere(s) sélectionné(s) ?"});
  EXPECT_FALSE(copie->ServeurSecondaire()->ArticleExiste(publications[1]));
}

// The publication name typed while the console refreshes the page behind
// it, as it does every few seconds from its controller, the window resized
// before the input or while it goes on: the input keeps the focus and every
// letter typed.
TEST_F(PageServeursRuvuveres, LeNomDePublicationTapeSurvitAuRafraichissement) {
  TGestionServeurAdministreRoduruzivaVN* entite = nullptr;
  TBaseXiUTI* copie = nullptr;
  ASSERT_NO_FATAL_FAILURE(Connecter(entite, copie));
  TFrameServeursRuvuveresAS* page = Page(entite);
  page->CreerRuvuvere();
  ASSERT_EQ(page->ServeursDonneesSelectionnes().size(), 1u);
  const uint32_t serveur = page->ServeursDonneesSelectionnes().front();
  TQLPanelEdit* champ = page->Details()->FrameServeurDonnees->EditNomPublication;
  TCustomForm* forme = FForme;
  int32_t largeur = forme->Width();
  const auto elargir = [&] { forme->SetBounds(forme->Left(), forme->Top(), largeur += 60, forme->Height()); };
  const struct {
    const char* Cas;
    bool AvantLaSaisie;
    const char16_t* Nom;
  } cas[] = {{"resized before the input", true, u"Lycee Hugo"}, {"resized while typing", false, u"Lycee Zola"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    if (c.AvantLaSaisie) elargir();
    const String nom = c.Nom;
    const auto taper = [](const String& ATexte) {
      ASSERT_TRUE(ChampEnSaisie());
      EXPECT_TRUE(ChampEnSaisie()->Focused());
      TaperTexte(ChampEnSaisie(), ATexte);
    };
    TScriptSaisieEnPlace script({
        [&] {
          ChampEnSaisie()->SetText(String());
          taper(nom.substr(0, 2));
        },
        [&] {
          if (!c.AvantLaSaisie) elargir();
        },
        [&] { page->Actualiser(); },
        [&] { taper(nom.substr(2)); },
        [&] { TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r"); },
    });
    champ->Click();
    EXPECT_EQ(script.EtapesJouees(), 5u);
    EXPECT_FALSE(script.Bloque());
    EXPECT_EQ(copie->ServeurDonnees()->Donnees(serveur).NomPublie, nom);
  }
}

TEST_F(PageServeursRuvuveres, DuplicationEtEcranDeReference) {
  TGestionServeurAdministreRoduruzivaVN* entite = nullptr;
  TBaseXiUTI* copie = nullptr;
  ASSERT_NO_FATAL_FAILURE(Connecter(entite, copie));
  TRef<IServiceServeurDonnees> service = copie->GetServiceServeurDonnees();
  uint32_t lycee = 0, secondaire = 0;
  service->Creer(u"Lycée", false, lycee);
  copie->GetServiceServeurSecondaire()->Creer(lycee, TypeGenreServeurSecondaire::GSS_ServeurHttp, u"Lycée - NET",
                                             u"vn", secondaire);
  TFrameServeursRuvuveresAS* page = Page(entite);
  ASSERT_NE(Ligne(page, lycee, secondaire), 0);

  // Refused, then accepted with its users: the copy selected alone.
  Boites->Reponses = {KReponseNon};
  page->Selectionner({lycee}, {});
  const size_t avant = copie->ServeurDonnees()->GetNumeros().size();
  page->DupliquerRuvuvere();
  EXPECT_EQ(copie->ServeurDonnees()->GetNumeros().size(), avant);
  Boites->Reponses = {KReponseOui};
  page->DupliquerRuvuvere();
  ASSERT_EQ(copie->ServeurDonnees()->GetNumeros().size(), avant + 1);
  ASSERT_EQ(page->ServeursDonneesSelectionnes().size(), 1u);
  EXPECT_NE(page->ServeursDonneesSelectionnes().front(), lycee);
  EXPECT_EQ(Boites->Vus.back().Genre, KGenreMessageQuestion);

  // The page with the data server's details: the golden screen.
  page->Selectionner({lycee}, {});
  ASSERT_TRUE(page->Details()->Visible());
  EXPECT_TRUE(page->Details()->TabSheetUtilisateurs->TabVisible());
  EXPECT_TRUE(page->Details()->FrameServeurDonnees->Visible());
  // Its users tab lists the server's assignments: the duplicating
  // administrator's profile line at least.
  ASSERT_TRUE(page->Details()->ListeUtilisateurs->Contenu());
  EXPECT_GT(page->Details()->ListeUtilisateurs->Contenu()->GetNombreElements(page->Details()->ListeUtilisateurs), 0);
  {
    auto image = Capturer(FForme);
    EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "PageServeursRuvuveres.png"));
  }

  // The GUID window shows the server's GUID and copies exactly that.
  FermerFenetreTexte([](TFicheTexteSansEdition* AFiche) {
    EXPECT_EQ(AFiche->EditTexte->Text(), TextePressePapiers());
    EXPECT_EQ(AFiche->Caption(), u"GUID");
  });
  FixerTextePressePapiers(u"avant");
  page->VoirGUIDSelection();
  EXPECT_EQ(TextePressePapiers(), copie->ServeurDonnees()->Donnees(lycee).GUID);
}

TEST_F(PageServeursRuvuveres, DetailsRedessinesSeulementAuChangement) {
  TGestionServeurAdministreRoduruzivaVN* entite = nullptr;
  TBaseXiUTI* copie = nullptr;
  ASSERT_NO_FATAL_FAILURE(Connecter(entite, copie));
  // A secondary server numbered as a data server.
  TRef<IServiceServeurDonnees> service = copie->GetServiceServeurDonnees();
  std::vector<uint32_t> serveurs;
  uint32_t secondaire = 0;
  for (int i = 0; i < 4 && secondaire == 0; ++i) {
    uint32_t n = 0;
    service->Creer(u"Serveur " + IntToStr(i), false, n);
    serveurs.push_back(n);
    uint32_t s = 0;
    copie->GetServiceServeurSecondaire()->Creer(n, TypeGenreServeurSecondaire::GSS_ServeurServiceWeb,
                                                u"SW " + IntToStr(i), u"vnsw", s);
    if (std::find(serveurs.begin(), serveurs.end(), s) != serveurs.end()) secondaire = s;
  }
  ASSERT_NE(secondaire, 0u) << "no secondary server numbered as a data server";
  const uint32_t meme = secondaire;  // both a data server's and a secondary server's number
  TQLSkinForm* forme = Forme(560, 420);
  auto* details =
      Nouveau<TFrameParametresServeurDonnees>(forme, static_cast<IAccesseurBaseUTI*>(entite->GestionASBaseUTI()));
  details->SetParent(forme);
  forme->Show();
  details->Redimensionner(540, 400);
  struct TCas {
    const char* Nom;
    uint32_t Donnees, Secondaire;
    int Redessins;  // after the step
  };
  const uint32_t proprietaire = copie->ServeurSecondaire()->Donnees(meme).NumeroServeurDonnees;
  const TCas cas[] = {
      {"data server", meme, 0, 1},
      {"same again", meme, 0, 1},
      {"secondary of the same number", proprietaire, meme, 2},
      {"same again", proprietaire, meme, 2},
      {"data server of that number again", meme, 0, 3},
  };
  for (const TCas& c : cas) {
    details->Afficher(c.Donnees, c.Secondaire);
    EXPECT_EQ(details->NombreAffichages(), c.Redessins) << c.Nom;
    EXPECT_EQ(details->TabSheetUtilisateurs->TabVisible(), c.Secondaire == 0) << c.Nom;
    EXPECT_EQ(details->FrameServeurSecondaire->Visible(), c.Secondaire != 0) << c.Nom;
    EXPECT_EQ(details->FrameServeurDonnees->Visible(), c.Secondaire == 0) << c.Nom;
  }
  // A secondary server shown makes the publication tab active.
  details->OngletsParametres->SetActivePage(details->TabSheetUtilisateurs);
  details->Afficher(proprietaire, meme);
  EXPECT_EQ(details->OngletsParametres->ActivePage(), details->TabSheetPublication);
  // A change of state, or a resize, redraws.
  const int avant = details->NombreAffichages();
  const std::array<uint8_t, 16> octets = TGUID::Nouveau().Octets();
  TAbonnementEtatServeursUTI::De(copie)->Abonne()->SurModificationEtatServeurSecondaire(
      meme, TypeEtatServeur::ES_Lance, TBytes(octets.begin(), octets.end()));
  details->Afficher(proprietaire, meme);
  EXPECT_EQ(details->NombreAffichages(), avant + 1);
  details->Redimensionner(540, 380);
  details->Afficher(proprietaire, meme);
  EXPECT_EQ(details->NombreAffichages(), avant + 2);
  // A server gone raises; nothing redrawn.
  EXPECT_THROW(details->Afficher(0xFFFF, 0), Exception);
  EXPECT_EQ(details->NombreAffichages(), avant + 2);
}

// The message panels need no controller.
class PanelMessage : public TEssaiEntiteControleur {};

TEST_F(PanelMessage, ListeMixteEtHauteurs) {
  TQLSkinForm* forme = Forme(500, 500);
  forme->Show();
  TypeListeTexteEventCheckedPourCheckBox options;
  options[0] = {u"Premier choix", nullptr, false};
  options[1] = {u"Case deux", CocheOptionClick, true};
  options[2] = {u"Case trois", nullptr, false};
  options[3] = {u"Quatrième choix", nullptr, true};
  options[4] = {u"Cinquième choix", nullptr, true};
  auto* panel = Nouveau<TFichePanelOrvikMessage>(forme);
  panel->SetParent(forme);
  panel->CreerPanelOrvikMessageAvecRadioButtonEtCheckBox(u"Titre", u"Un texte", false, 400, 50, 400, false, true, 5,
                                                         options, {2, 3});
  // radio, check, check, radio, radio; the check boxes indented to 16.
  EXPECT_TRUE(panel->BoutonRadio(1) && !panel->CaseACocher(1));
  for (int32_t p : {2, 3}) {
    ASSERT_TRUE(panel->CaseACocher(p)) << p;
    EXPECT_FALSE(panel->BoutonRadio(p)) << p;
    EXPECT_EQ(panel->CaseACocher(p)->Left(), 16) << p;
    EXPECT_EQ(panel->CaseACocher(p)->Tag(), p);
  }
  EXPECT_EQ(panel->BoutonRadio(1)->Left(), 4);
  EXPECT_TRUE(panel->BoutonRadio(4) && panel->BoutonRadio(5));
  // Of the radio buttons asked checked, the last one only.
  EXPECT_FALSE(panel->BoutonRadio(4)->Checked());
  EXPECT_TRUE(panel->BoutonRadio(5)->Checked());
  EXPECT_TRUE(panel->CaseACocher(2)->Checked());
  EXPECT_FALSE(panel->CaseACocher(3)->Checked());
  // In order from the top, under the text.
  EXPECT_LT(panel->BoutonRadio(1)->Top(), panel->CaseACocher(2)->Top());
  EXPECT_LT(panel->CaseACocher(3)->Top(), panel->BoutonRadio(4)->Top());
  EXPECT_EQ(panel->PanelCheckBoxEtRadioBouton->Left(), 30);
  EXPECT_EQ(panel->PanelCheckBoxEtRadioBouton->Top(),
            panel->PanelTexteEtScrollBar->Top() + panel->PanelTexteEtScrollBar->Height());
  EXPECT_EQ(panel->Height(), panel->PanelTexteEtScrollBar->Height() + panel->PanelCheckBoxEtRadioBouton->Height() + 24);
  // The click handler keeps the state at the box's position.
  EtatsCasesACocher[2] = true;
  panel->CaseACocher(2)->SetChecked(false);
  EXPECT_FALSE(EtatsCasesACocher[2]);

  // No title, no text: the text area is 0 high, the panel its minimum.
  auto* vide = Nouveau<TFichePanelOrvikMessage>(forme);
  vide->SetParent(forme);
  vide->CreerPanelOrvikMessageAvecCheckBox(String(), String(), false, 300, 120, 400, false, false, 1, options);
  EXPECT_EQ(vide->PanelTexte->Height(), 0);
  EXPECT_EQ(vide->Height(), 120);

  // A text beyond the maximum scrolls; the options stay in place.
  String long_;
  for (int i = 0; i < 60; ++i) long_ += u"Une ligne de texte assez longue pour revenir à la ligne. ";
  auto* grand = Nouveau<TFichePanelOrvikMessage>(forme);
  grand->SetParent(forme);
  grand->CreerPanelOrvikMessageAvecCheckBox(u"Titre", long_, true, 300, 50, 200, false, false, 1, options);
  EXPECT_EQ(grand->Height(), 200);
  EXPECT_TRUE(grand->ScrollBarPanel->Visible());
  const int32_t optionsHaut = grand->PanelCheckBoxEtRadioBouton->Top();
  grand->ScrollBarPanel->SetPosition(40);
  EXPECT_EQ(grand->PanelTexte->Top(), -40);
  EXPECT_EQ(grand->PanelCheckBoxEtRadioBouton->Top(), optionsHaut);
}

TEST_F(PanelMessage, ComboAGaucheOuSousSonLibelle) {
  TQLSkinForm* forme = Forme(500, 500);
  forme->Show();
  TypeListeTexteEventCheckedPourCheckBox options;
  options[0] = {u"Une case", nullptr, true};
  int changements = 0;
  struct TCas {
    const char* Nom;
    int32_t Largeur;
    String Libelle;
    bool Dessous;
  };
  const TCas cas[] = {
      {"room beside", 420, u"Version :", false},
      {"label too wide for the items beside it", 260,
       u"Choisissez la version dont les utilisateurs seront récupérés :", true},
  };
  for (const TCas& c : cas) {
    auto* panel = Nouveau<TFichePanelOrvikMessage>(forme);
    panel->SetParent(forme);
    panel->CreerPanelOrvikMessageAvecCheckBoxEtComboBox(u"Titre", u"Un texte", c.Largeur, 50, 400, true, true, false,
                                                        false, 1, options, {u"2024", u"2023", u"2022"}, 1, c.Libelle,
                                                        [&](TObjet*) { ++changements; });
    ASSERT_TRUE(panel->ComboBox) << c.Nom;
    const TRect libelle = panel->LabelComboBox->BoundsRect();
    const TRect combo = panel->ComboBox->BoundsRect();
    EXPECT_EQ(panel->LabelComboBox->Left(), 18) << c.Nom;
    if (c.Dessous) {
      EXPECT_EQ(combo.Left, 0) << c.Nom;
      EXPECT_EQ(combo.Top, libelle.Bottom + 4) << c.Nom;
    } else {
      EXPECT_EQ(combo.Top, 4) << c.Nom;
      EXPECT_EQ(combo.Left, libelle.Right + 4) << c.Nom;
    }
    // The combo inside its panel, above the text, above the options.
    EXPECT_LE(combo.Bottom, panel->PanelComboBox->Height()) << c.Nom;
    EXPECT_EQ(panel->PanelTexteEtScrollBar->Top(), panel->PanelComboBox->Height()) << c.Nom;
    EXPECT_EQ(panel->PanelCheckBoxEtRadioBouton->Top(),
              panel->PanelTexteEtScrollBar->Top() + panel->PanelTexteEtScrollBar->Height())
        << c.Nom;
    EXPECT_EQ(panel->ComboBox->ItemIndex(), 1) << c.Nom;
  }
  EXPECT_EQ(changements, 0);
}

TEST_F(PanelMessage, BoutonsRadioAvecDateSousEux) {
  TQLSkinForm* forme = Forme(500, 500);
  forme->Show();
  // Days from the date-time epoch.
  const TDateTime jour = 46091, debut = 46023, fin = 46387;
  std::vector<TypeTexteEventCheckedDateAssociePourCheckBox> options(3);
  options[0] = {u"Tout", nullptr, false, false};
  options[1] = {u"Depuis le", nullptr, true, true, jour, debut, fin, nullptr};
  options[2] = {u"Rien", nullptr, false, false};
  auto* panel = Nouveau<TFichePanelOrvikMessage>(forme);
  panel->SetParent(forme);
  panel->CreerPanelOrvikMessageAvecCheckBoxEtComboDateAssocie(u"Titre", u"Un texte", 400, 50, 400, true, false, 3,
                                                             options);
  EXPECT_FALSE(panel->EditDate(1));
  ASSERT_TRUE(panel->EditDate(2));
  EXPECT_FALSE(panel->EditDate(3));
  EXPECT_EQ(panel->EditDate(2)->Left(), 26);
  EXPECT_EQ(panel->EditDate(2)->Top(), panel->BoutonRadio(2)->Top() + panel->BoutonRadio(2)->Height());
  EXPECT_EQ(panel->EditDate(2)->Date(), jour);
  EXPECT_EQ(panel->BoutonRadio(3)->Top(), panel->EditDate(2)->Top() + panel->EditDate(2)->Height() + 4);
  EXPECT_TRUE(panel->BoutonRadio(2)->Checked());
  // Options at the bottom: against the panel's bottom edge.
  auto* bas = Nouveau<TFichePanelOrvikMessage>(forme);
  bas->SetParent(forme);
  bas->CreerPanelOrvikMessageAvecCheckBoxEtComboDateAssocie(u"Titre", u"Un texte", 400, 300, 400, true, true, 3,
                                                           options);
  EXPECT_EQ(bas->Height(), 300);
  EXPECT_EQ(bas->PanelCheckBoxEtRadioBouton->Top() + bas->PanelCheckBoxEtRadioBouton->Height(), 300);
  EXPECT_EQ(bas->PanelCheckBoxEtRadioBouton->Left(), 5);
}

TEST_F(PanelMessage, GUIDEnArgumentDeLigneDeCommandeCopieCeQuiEstAffiche) {
  const bool debug = OptionsCommunProduits.debug;
  OptionsCommunProduits.debug = true;
  String affiche;
  FermerFenetreTexte([&affiche](TFicheTexteSansEdition* AFiche) {
    affiche = AFiche->EditTexte->Text();
    EXPECT_EQ(AFiche->BtnAnnuler->Caption(), u"Fermer");
  });
  VoirGUID(nullptr, 0, 0, u"{0A1B2C3D-0000-4000-8000-000000000001}");
  OptionsCommunProduits.debug = debug;
  EXPECT_EQ(affiche, u"-Serveur \"{0A1B2C3D-0000-4000-8000-000000000001}\"");
  EXPECT_EQ(TextePressePapiers(), affiche);
}

} // namespace QuorlinTest::PageServeursRuvuveresTest
