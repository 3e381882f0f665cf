// A controller's users page, made by the page table's factory against the
// real controller (its entity on the local socket, logged in as the first
// super administrator, the copy loaded): the tabs built and the one shown,
// the refreshes reaching only the shown tab's screen and none during an
// input, the message without a copy, the list's layout and grouping kept
// from one page to the next with the settings read once and written back,
// the list's import buttons opening the import windows over the
// controller's base, and the page's picture.
#include "console/users/page/Frame_UtilisateursAS.h"

#include "application/tests/DossierFixeEssai.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "console/core/GroupesOngletsAffichages.h"
#include "console/import/FrameImportSelectionChamps.h"
#include "console/import/ImportExportGenerique.h"
#include "console/import/tests/ChoixFichierEssai.h"
#include "console/core/GestionASBaseUTI.h"
#include "console/settings/GestionASParametresAffichage.h"
#include "console/settings/tests/EssaiEntiteControleur.h"
#include "console/users/affichage/TableAffVN_Utilisateurs.h"
#include "console/users/import/FicheImportAsciiUtilisateurVN.h"
#include "console/users/import/GestionImportUtilisateurs.h"
#include "console/users/import/TraitementImportProfilsAS.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/Onglets.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "tests/support/Support.h"
#include "ui/base/I_Saisies.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLPageControl.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/list/tests/ListeFixture.h"
#include "ui/listframework/QLListeSelec.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/rights/DroitsFonctionnels.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/ServicesFamillesLieux.h"
#include "userbase/TableUTI_Utilisateur.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace QuorlinTest::PageUtilisateursTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using namespace QuorlinTest::EntiteControleurEssai;

class PageUtilisateurs : public TEssaiEntiteControleur {
protected:
  void SetUp() override {
    TEssaiEntiteControleur::SetUp();
    Screen->FixerEcran(Rect(0, 0, 1920, 1080), Rect(0, 0, 1920, 1040));
    // The console's settings file, where the entity keeps its lists' layout.
    FPersistance = TRef<IPersistanceParametresApplicatif>(
        Nouveau<TPersistanceParametresApplicatif>(U(Fichier().string()), nullptr, u"1"));
    TRef<IListePersistanceParametresApplicatif> liste(Nouveau<TListePersistanceParametresApplicatif>());
    liste->Ajouter(FPersistance.Get());
    TSingletonDictionnaireExtensions::AjouterExtension(IListePersistanceParametresApplicatif::IID, liste.Get());
    TGestionServeurAdministreRoduruzivaVN::InstanciateurPageUtilisateurs = [](TGestionServeurAdministreRoduruzivaVN* E) {
      return CreerInstanciateurPageUtilisateurs(E);
    };
  }
  void TearDown() override {
    TEssaiEntiteControleur::TearDown();
    TGestionServeurAdministreRoduruzivaVN::InstanciateurPageUtilisateurs = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IListePersistanceParametresApplicatif::IID);
    TSingletonGestionSaisies::SetFonctionTestEnSaisie(nullptr);
    DefinirFabriqueTraitementImportProfils(nullptr);
  }
  std::filesystem::path Fichier() const { return FDossier.Chemin() / "console.xcfg"; }
  std::string Texte() const {
    std::ifstream f(Fichier(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
  }
  // The page as the page engine makes it when it becomes current, on the
  // test's shown form (made at the first page).
  TFrameASUtilisateursRuvuvere* Page(TGestionServeurAdministreRoduruzivaVN* AEntite,
                                     IInstanciateurFrameAS* AInstanciateur = nullptr) {
    if (!FForme) Forme(1000, 600);
    if (!AInstanciateur) {
      auto* onglet = dynamic_cast<TAffichageAS*>(AEntite->CollectionAffichage()->GetItemFromID(u"UTILISATEURS"));
      if (!onglet) return nullptr;
      AInstanciateur = onglet->Instanciateur.Get();
    }
    auto* page = dynamic_cast<TFrameASUtilisateursRuvuvere*>(AInstanciateur->CreerFrame(FForme));
    if (!page) return nullptr;
    page->SetParent(FForme);
    FForme->Show();
    Application->ProcessMessages();
    return page;
  }
  template <class I> TRef<I> Service() { return FEntite->GetService<I>(); }
  uint32_t Creer(const std::function<void(uint32_t&)>& AAppel) {
    uint32_t n = 0;
    try {
      AAppel(n);
    } catch (const Exception& E) {
      ADD_FAILURE() << U8(E.Message());
    }
    return n;
  }
  uint32_t Utilisateur(const String& ALogin) {
    return Creer([&](uint32_t& n) {
      Service<IServiceUtilisateur>()->Creer(u"", ALogin, u"", TypeLoginOffusque::Create(ALogin),
                                            {TypeFonctionUtilisateur::FU_UtilisateurBase}, n);
    });
  }
  // Whether the list shows the user.
  static bool Montre(TFrameASUtilisateursRuvuvere* APage, uint32_t AUtilisateur) {
    return !APage->FicheListe->Contenu()->Table()->LignesUtilisateur(AUtilisateur).empty();
  }
  static std::string Onglets(TFicheVNUtilisateurs* APage) {
    std::string r;
    for (TTabSheet* t : {APage->TabSheetListe, APage->TabSheetProfils, APage->TabSheetAffectations,
                         APage->TabSheetUtilisateursBase})
      r += t->TabVisible() ? 'x' : '.';
    return r;
  }
  // A click on a tab, as the user chooses it.
  static void Cliquer(TTabSheet* AOnglet) {
    TPageControl* onglets = AOnglet->PageControl();
    const TRect r = onglets->TabRect(AOnglet->PageIndex());
    ASSERT_FALSE(r.IsEmpty());
    onglets->MouseDown(mbLeft, {}, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
  }
  TGestionServeurAdministreRoduruzivaVN* Connecter() {
    if (!FControleur.Demarrer()) return nullptr;
    FEntite = EntiteConnectee(FControleur);
    return FEntite && FEntite->GestionASBaseUTI()->EstOuverte() ? FEntite : nullptr;
  }

  ListeFixture::TCacheImagesFixture FImages;
  TDossierTemporaire FDossier;
  TRef<IPersistanceParametresApplicatif> FPersistance;
  TControleurEssai FControleur;
  TGestionServeurAdministreRoduruzivaVN* FEntite = nullptr;
};

// The controller's page: the list, profiles and assignments tabs (the
// fourth captioned, never shown), the list's tab active with the copy's
// users in it; the entity's refreshes reach the shown tab's screen only,
// and none while an input is going on.
TEST_F(PageUtilisateurs, TroisOngletsLaListeActiveEtSeuleRafraichie) {
  ASSERT_TRUE(Connecter());
  const uint32_t avant = Utilisateur(u"avant");
  TFrameASUtilisateursRuvuvere* page = Page(FEntite);
  ASSERT_TRUE(page);
  EXPECT_EQ(Onglets(page), "xxx.");
  EXPECT_EQ(page->PageControlUtilisateurs->ActivePage(), page->TabSheetListe);
  EXPECT_TRUE(page->PageControlUtilisateurs->Visible());
  EXPECT_EQ(page->LblMessage->Caption(), u"");
  EXPECT_EQ(page->TabSheetListe->Caption(), u"Liste des utilisateurs");
  EXPECT_EQ(page->TabSheetProfils->Caption(), u"Profils d'utilisation");
  EXPECT_EQ(page->TabSheetAffectations->Caption(), u"Affectation dans les profils");
  EXPECT_EQ(page->TabSheetUtilisateursBase->Caption(), u"Utilisateurs utilisés dans la base");
  ASSERT_TRUE(page->FicheListe && page->FicheProfils && page->FicheAffectations);
  EXPECT_FALSE(page->FicheUtilisateursBase);
  EXPECT_EQ(page->FicheListe->Parent(), page->TabSheetListe);
  // The list's title buttons have their windows: the families editor and
  // the password rules.
  EXPECT_TRUE(page->FicheListe->Contenu()->OuvrirEditeurFamilles);
  EXPECT_TRUE(page->FicheListe->Contenu()->OuvrirParametresSecuriteMotDePasse);
  EXPECT_TRUE(Montre(page, avant));
  // The list offers the three imports, and no recovery without one given.
  EXPECT_TRUE(page->FicheListe->BtnImportAscii->Visible());
  EXPECT_TRUE(page->FicheListe->BtnImporter->Visible());
  EXPECT_FALSE(page->FicheListe->PanelRecupererUtilisateurs->Visible());

  // The entity's refresh reaches the list.
  const uint32_t apres = Utilisateur(u"apres");
  EXPECT_FALSE(Montre(page, apres));
  FEntite->ProgrammerActualisation(false);
  EXPECT_TRUE(FConsole->Attendre([&] { return Montre(page, apres); }, 10000));
  // Another tab chosen: its screen refreshed, the list left as it was
  // until its tab comes back.
  const uint32_t cache = Utilisateur(u"cache");
  Cliquer(page->TabSheetProfils);
  EXPECT_EQ(page->PageControlUtilisateurs->ActivePage(), page->TabSheetProfils);
  page->Actualiser();
  EXPECT_FALSE(Montre(page, cache));
  Cliquer(page->TabSheetListe);
  EXPECT_TRUE(Montre(page, cache));
  // During an input nothing is refreshed; afterwards the next refresh does.
  const uint32_t saisie = Utilisateur(u"saisie");
  TSingletonGestionSaisies::SetFonctionTestEnSaisie([] { return true; });
  page->Actualiser();
  Cliquer(page->TabSheetAffectations);
  Cliquer(page->TabSheetListe);
  EXPECT_FALSE(Montre(page, saisie));
  TSingletonGestionSaisies::SetFonctionTestEnSaisie(nullptr);
  page->Actualiser();
  EXPECT_TRUE(Montre(page, saisie));
}

// With the program's recovery of a previous version, the page table's
// factory gives it to the list: its panel shown with the releases offered.
TEST_F(PageUtilisateurs, LaRecuperationDuProgrammeDansLaListe) {
  DefinirFabriqueTraitementImportProfils([](TGestionServeurAdministreSignale* E) {
    return std::unique_ptr<TTraitementImportProfilsGUI>(Nouveau<TTraitementImportProfilsAS>(E));
  });
  ASSERT_TRUE(Connecter());
  TFrameASUtilisateursRuvuvere* page = Page(FEntite);
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->FicheListe->PanelRecupererUtilisateurs->Visible());
  EXPECT_EQ(page->FicheListe->CBVersions->Items().size(), 4u);
}

// The profiles tab alone: shown and active, no other screen built.
TEST_F(PageUtilisateurs, ProfilsSeuls) {
  ASSERT_TRUE(Connecter());
  TGestionASBaseUTI* base = FEntite->GestionASBaseUTI();
  TRef<IInstanciateurFrameAS> instanciateur(Nouveau<TInstanciateurFrameVNUtilisateurs>(
      FEntite, base->GestionBaseUtilisateurs(), base->GestionDroitsFonctionnels(), KOngletProfilsUtilisation,
      nullptr, nullptr));
  TFrameASUtilisateursRuvuvere* page = Page(FEntite, instanciateur.Get());
  ASSERT_TRUE(page);
  EXPECT_EQ(Onglets(page), ".x..");
  EXPECT_EQ(page->PageControlUtilisateurs->ActivePage(), page->TabSheetProfils);
  EXPECT_TRUE(page->FicheProfils);
  EXPECT_FALSE(page->FicheListe);
  EXPECT_FALSE(page->FicheAffectations);
}

// Without the controller's users in the console: the message only, the
// screens built all the same over the missing copy.
TEST_F(PageUtilisateurs, SansCopieLeMessageSeul) {
  TDossierTemporaire vide;
  TRef<IFabriqueConnecteursServicesCommunication> fabrique(
      Nouveau<TFabriqueConnecteursClientsTubesNommes>(U((vide.Chemin() / "absent.sock").string())));
  TGestionServeurAdministreRoduruzivaVN* entite = Entite(fabrique.Get());
  ASSERT_FALSE(entite->GestionASBaseUTI()->EstOuverte());
  TFrameASUtilisateursRuvuvere* page = Page(entite);
  ASSERT_TRUE(page);
  EXPECT_FALSE(page->PageControlUtilisateurs->Visible());
  EXPECT_EQ(page->LblMessage->Caption(), u"Vous devez être connecté au contrôleur pour accéder à ces informations.");
  EXPECT_TRUE(page->LblMessage->Visible());
  EXPECT_TRUE(page->FicheListe && page->FicheProfils && page->FicheAffectations);
  page->Actualiser();
  EXPECT_EQ(page->FicheListe->Liste()->NombreElements(), 0);
}

// Leaving the page and coming back: the new list takes up the grouping,
// its family and the column order left by the previous one.  The settings
// are read once (the file emptied meanwhile changes nothing) and written
// back each time a page goes.
TEST_F(PageUtilisateurs, RetourSurLaPageRegroupementEtColonnesGardes) {
  ASSERT_TRUE(Connecter());
  const uint32_t famille = Creer([&](uint32_t& n) {
    Service<IServiceFamilleBU>()->Creer(u"Classes", {TypeGenreFamilleBU::GFBU_Utilisateur}, n);
  });
  Creer([&](uint32_t& n) { Service<IServiceSousFamilleBU>()->Creer(u"6e A", famille, n); });
  TGestionASParametresAffichage* parametres = FEntite->GetObjet<TGestionASParametresAffichage>();
  ASSERT_TRUE(parametres);
  EXPECT_FALSE(parametres->Charge());
  const auto ordre = [](TFrameASUtilisateursRuvuvere* APage) {
    const TypeListe<int32_t>& v = APage->FicheListe->Liste()->GetRangsColonnesVisibles();
    return std::vector<int32_t>(v.begin(), v.begin() + std::min(4, v.Nombre()));
  };

  TFrameASUtilisateursRuvuvere* page = Page(FEntite);
  ASSERT_TRUE(page);
  EXPECT_TRUE(parametres->Charge());
  ASSERT_EQ(ordre(page), (std::vector<int32_t>{0, 1, 2, 3}));
  page->FicheListe->BasculerRubriques(true);
  ASSERT_TRUE(page->FicheListe->AvecRubriques());
  TListeSelec* liste = page->FicheListe->Liste();
  liste->ListeChoix()->DeplacerColonneNommee(liste->GetNomInterneColonne(3), 1);
  liste->SurColonneDeplacee(nullptr, 3, 0);
  ASSERT_EQ(ordre(page), (std::vector<int32_t>{3, 0, 1, 2}));
  // Another page takes its place.
  page->Free();
  const std::string ecrit = Texte();
  EXPECT_NE(ecrit.find("ParamsAffListeUtilisateurs"), std::string::npos) << ecrit;
  EXPECT_NE(ecrit.find("<FamilleAvecCumul>-1</FamilleAvecCumul>"), std::string::npos) << ecrit;
  FPersistance->ReInitialiserDocument(false);
  ASSERT_EQ(Texte().find("ParamsAffListeUtilisateurs"), std::string::npos);

  page = Page(FEntite);
  ASSERT_TRUE(page);
  EXPECT_TRUE(page->FicheListe->AvecRubriques());
  EXPECT_EQ(page->FicheListe->Contenu()->Table()->FamilleRubriques, famille);
  EXPECT_EQ(ordre(page), (std::vector<int32_t>{3, 0, 1, 2}));
  page->Free();
  EXPECT_NE(Texte().find("<FamilleAvecCumul>-1</FamilleAvecCumul>"), std::string::npos);
}

// The controller's import manager with its dialogs answered by the test:
// each window it would show is noted, a text window imported at once.
class TGestionImportEssai : public TGestionImportUtilisateursAdminRoduruziva {
  QL_CLASSE(TGestionImportEssai, TGestionImportUtilisateursAdminRoduruziva)
public:
  using TGestionImportUtilisateursAdminRoduruziva::TGestionImportUtilisateursAdminRoduruziva;
  TRef<IGUIChoixFichier> CreerChoixFichier() override { return TRef<IGUIChoixFichier>(Formats.Get()); }
  TRef<IGUIChoixFichier> CreerChoixFichierSource() override { return TRef<IGUIChoixFichier>(Sources.Get()); }
  void ExecuterFiche(TCustomForm* AFiche) override {
    auto* texte = dynamic_cast<TFicheImportAsciiUtilisateurVN*>(AFiche);
    Montrees.push_back(texte ? (texte->DepuisPressePapiers ? "presse-papiers" : "fichier") : "annuaire");
    if (!texte || texte->DepuisPressePapiers) return;
    texte->DossierSpecial = TRef<IDossierSpecial>(Nouveau<EssaiDossiers::TDossierFixeEssai>(Dossier));
    texte->Selection->FabriquePatience = [] { return TRef<IProgression>(); };
    texte->Show();
    auto* table = dynamic_cast<TImport*>(texte->VueBase->GetTable());
    const String champs[] = {u"Login", u"Nom", u"Prenom"};
    for (int64_t i = 0; i < 3; ++i) texte->Correspondance->Associer(IntToStr(i + 1), table->ChercherChamp(champs[i]));
    texte->ReconstruireApercu(true);
    texte->BtnImporterClick();
  }
  TRef<TChoixFichierEssai> Formats{Nouveau<TChoixFichierEssai>()};
  TRef<TChoixFichierEssai> Sources{Nouveau<TChoixFichierEssai>()};
  String Dossier;
  std::vector<std::string> Montrees;
};

// The list's buttons open the import windows over the controller's base: a
// text file imported into the controller shows in the list at once, then
// the directory window, then Ctrl+V's clipboard window.
TEST_F(PageUtilisateurs, LesBoutonsDImportOuvrentLesFenetresSurLeControleur) {
  ASSERT_TRUE(Connecter());
  std::ofstream(FDossier.Chemin() / "utilisateurs.csv", std::ios::binary)
      << "login;nom;prénom\r\nalice;Martin;Alice\r\n";
  TGestionASBaseUTI* base = FEntite->GestionASBaseUTI();
  TRef<TGestionImportEssai> import(Nouveau<TGestionImportEssai>(FEntite, base->GestionBaseUtilisateurs(),
                                                                base->GestionDroitsFonctionnels(), nullptr));
  import->Sources->Reponse = FDossier.CheminChaine() + u"/utilisateurs.csv";
  import->Dossier = FDossier.CheminChaine();
  import->FLecteurPressePapiers = [] { return String(u"login\r\nbruno\r\n"); };
  TRef<IInstanciateurFrameAS> instanciateur(Nouveau<TInstanciateurFrameVNUtilisateurs>(
      FEntite, base->GestionBaseUtilisateurs(), base->GestionDroitsFonctionnels(), KOngletsControleur,
      nullptr, import.Get()));
  TFrameASUtilisateursRuvuvere* page = Page(FEntite, instanciateur.Get());
  ASSERT_TRUE(page);

  page->FicheListe->BtnImportAscii->Click();
  ASSERT_EQ(import->Montrees, std::vector<std::string>{"fichier"});
  EXPECT_EQ(import->Sources->Titres.size(), 1u);
  const uint32_t alice = base->GetBaseUTI()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(u"alice"));
  ASSERT_NE(alice, 0u) << FControleur.Sortie();
  EXPECT_TRUE(Montre(page, alice));

  page->FicheListe->BtnImporter->Click();
  page->FicheListe->ActionImportClipBoardExecute();
  EXPECT_EQ(import->Montrees, (std::vector<std::string>{"fichier", "annuaire", "presse-papiers"}));
}

// The page with its list's tab shown over a few users.
TEST_F(PageUtilisateurs, Ecran) {
  ASSERT_TRUE(Connecter());
  for (const char16_t* login : {u"alice", u"bruno", u"chloe"}) Utilisateur(login);
  TFrameASUtilisateursRuvuvere* page = Page(FEntite);
  ASSERT_TRUE(page);
  std::unique_ptr<TBitmap> image = Capturer(FForme);
  ASSERT_TRUE(image);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "PageUtilisateurs.png"));
}

} // namespace QuorlinTest::PageUtilisateursTest
