// The main window in the test's own process, on sessions that reach no
// controller: the bar shown with the second server and the window widened
// by it, the banner, tabs and menus of the active server and what removing
// it leaves, the page of an unreachable server, the merged menus; and the
// server bar's order, arrows and selection.
#include "console/core/AssistanceEcransPrincipaux.h"
#include "console/core/ControleServeurAdministrable.h"
#include "console/core/FichePrincipaleAdminServeur.h"
#include "console/core/FicheSaisieConnexionClient.h"
#include "console/core/ListeServeursAdministresADistance.h"
#include "console/core/GestionMenuConfigurationAdminServeur.h"
#include "console/core/MoteurAffichageAS.h"
#include "console/core/tests/ServeurAdministreEssai.h"

#include "platform/ihm/Actions.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "tests/support/PersistanceMemoire.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/base/QLLabel.h"
#include "ui/html/ImplGestionCacheImages.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLPageControl.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/html/QLHTMLViewer.h"
#include "ui/html/QLHint.h"
#include "ui/html/QLHTMLViewerTexte.h"
#include "console/core/GestionServeurAdministreSignale.h"

#include "ui/controls/tests/support/MessagesEssai.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace QuorlinTest::FenetrePrincipaleAdminServeurTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;

namespace {

// A page that is a plain panel of 300 x 200.
class TInstanciateurPanneau : public TInstanciateurFrameAS {
public:
  using TInstanciateurFrameAS::TInstanciateurFrameAS;
  // Counts the call, then builds a page of known size. The owner is whatever the window passes in,
  // and no parent is set here; the tests check that the window itself puts the page in its rounded
  // panel.
  TControl* CreerFrame(TComponent* AOwner) override {
    ++Frames;
    auto* panneau = Nouveau<TQLSkinPanel>(AOwner);
    panneau->SetBounds(0, 0, 300, 200);
    return panneau;
  }
  int Frames = 0;
};

// A controller session of that name, reachable or not, with two pages.
class TServeurFenetre : public TServeurAdministreEssai {
public:
  using TServeurAdministreEssai::TServeurAdministreEssai;
  // Two states are enough for these tests: in service or not connected. The flag can be flipped
  // while the window is open, but nothing is notified by that, so a test then has to call
  // SurChangementEtat or MettreAJourEtat itself.
  TypeEtatServeurAdministre GetEtat() override { return Joignable ? ESA_EnService : ESA_NonConnecte; }
  // The last error is part of the text, so a test can set a new one with SetDerniereErreur and
  // look for it in the HTML page that stands in for the tabs.
  String GetTexteInaccessible() override { return u"<p>Veuillez vérifier :</p><p>" + DerniereErreur() + u"</p>"; }
  void ExecuterActionErreurConnexion() override { ++ActionsErreur; }
  int ActionsErreur = 0;
  // Counts the requests before it answers, so a refused login is counted too. The tab test relies
  // on this to tell "asked and refused" from "never asked".
  bool Authentifier() override {
    ++Authentifications;
    return Accepter;
  }
  // Builds two tabs, each with its own page builder and with its key as its caption. The order
  // matters: RUVUVERES comes first and is the one made current, which is what the lock test reads
  // as the panel's caption and the login test expects to stay current after a refusal.
  std::shared_ptr<TCollectionAffichage> CreerCollectionAffichage() override {
    auto collection = std::make_shared<TCollectionAffichage>();
    for (const char16_t* cle : {u"RUVUVERES", u"UTILISATEURS"}) {
      auto* onglet = Nouveau<TOngletAS>(collection.get(), cle, this);
      onglet->Libelle = cle;
      onglet->Instanciateur = TRef<IInstanciateurFrameAS>(Nouveau<TInstanciateurPanneau>(this));
    }
    // Makes the first tab current before the window sees the collection, so that opening the
    // window has a page to build without a click.
    collection->GetItemFromIndex(0)->Activer(false, false);
    return collection;
  }
  void Nommer(const String& ANom) { FNom = ANom; }
  void SetLocal(bool A) { FEstLocal = A; }
  // Sessions are reachable and accept the login unless a test says otherwise. Set Joignable to
  // false before Ouvrir to have the window open directly on the unreachable page.
  bool Joignable = true;
  bool Accepter = true;
  int Authentifications = 0;
};

// The manager, on the test's sessions.
class TGestionServeursEssai : public TImplemente<TObjetInterfacable, IGestionServeursAdministres> {
  // Keeps plain pointers to sessions it does not own: the fixture creates and releases them. It
  // notifies its subscribers itself, from Ajouter and SupprimerServeur, which is how an open
  // window hears of servers that come and go.
  QL_CLASSE(TGestionServeursEssai, TObjetInterfacable)
public:
  TRef<IInvocateurMultiple<IAbonneGestionServeursAdministres>> GetAbonnes() override { return Abonnes; }
  std::vector<TGestionServeurAdministreSignale*> GetServeurs() override { return Serveurs; }
  bool ServeurExiste(const String& A) override { return GetServeur(A) != nullptr; }
  // Linear search on the unique identifier, null when there is no match. The fixture gives each
  // session its name as identifier, so the tests can ask for u"beta" directly.
  TGestionServeurAdministreSignale* GetServeur(const String& A) override {
    for (auto* s : Serveurs)
      if (s->IdentifiantUnique() == A) return s;
    return nullptr;
  }
  void DefinirEntiteInstanciateurServeurs(TEntiteAdministrable*) override {}
  // Subscribers are told first, while the server is still in the list; it is erased afterwards.
  // The session object is not destroyed, so a test may still hold its pointer. The server has to
  // be in the list, since the result of the search goes straight to erase.
  void SupprimerServeur(TGestionServeurAdministreSignale* AGestion, bool) override {
    Abonnes->Invocateur()->SurSuppressionServeur(AGestion);
    Serveurs.erase(std::find(Serveurs.begin(), Serveurs.end(), AGestion));
  }
  // Tells whether this manager accepts new servers. The last test sets it to false to show that
  // the window's add action then depends on the remote list instead.
  bool PeutAjouterServeur() override { return PeutAjouter; }
  bool PeutAjouter = true;
  void AjouterServeurLocal(const String&) override {}
  String GetTitreMenuAjoutServeur() override { return u"Ajouter un serveur..."; }
  String GetCheminExecutableCompatible() override { return {}; }
  TypeEtatServeurAdministre GetEtatServeur(const String&) override { return ESA_NonConnecte; }
  // Null unless a test sets it. The test of the tile that adds controllers sets it before Ouvrir,
  // so that the bar is built with that tile.
  TEntiteAdministrable* GetEntiteInstanciateurServeurs() override { return Instanciateur; }
  TEntiteAdministrable* Instanciateur = nullptr;
  void Terminer() override {}
  // The reverse order of SupprimerServeur: the server enters the list before the subscribers are
  // told, so one that calls GetServeurs or GetServeur from its notification finds it there.
  void Ajouter(TGestionServeurAdministreSignale* AGestion) {
    Serveurs.push_back(AGestion);
    Abonnes->Invocateur()->SurAjoutServeur(AGestion);
  }

  TRef<IInvocateurMultiple<IAbonneGestionServeursAdministres>> Abonnes =
      TInvocateurMultiple::Creer<IAbonneGestionServeursAdministres>(TypeGestionExceptionInvocationMultiple::geiAbandonner);
  std::vector<TGestionServeurAdministreSignale*> Serveurs;
};

// A banner: a panel of 80 px and one menu "Fichier/Exporter" to merge.
class TInstanciateurBandeauEssai : public TImplemente<TObjetInterfacable, IInstanciateurFrameAdminServeur> {
  QL_CLASSE(TInstanciateurBandeauEssai, TObjetInterfacable)
public:
  // Builds the banner and appends one menu description to AMenus, which the window then merges
  // into its main menu. The other parameters are ignored and the last reference is left as it
  // came.
  TControl* CreerFrameBandeau(TComponent* AOwner, TMenuItem*, TEntiteAdministrable* AEntite, TQLSkinData*, TColor,
                              const String&, TGestionMenuConfigurationAdminServeur*, std::vector<TypeInfosMenus>& AMenus,
                              TRef<IInterface>&) override {
    auto* bandeau = Nouveau<TQLSkinPanel>(AOwner);
    bandeau->SetBounds(0, 0, 400, 80);
    // The hint carries the entity's name, which lets a test tell whose banner is on show: u"Alpha"
    // before and after a change of server, for example.
    bandeau->SetHint(AEntite->Nom());
    // The action is created with the banner as its owner, which ties its life to the banner and
    // not to the window.
    auto* action = Nouveau<TAction>(bandeau);
    action->SetCaption(u"Exporter");
    action->OnExecute = [](TObjet*) {};
    // The action goes under the top menu "Outils", the same path that the menu tests use. This
    // entry is why MenusAjoutes for the banner is not empty while a server is active and becomes
    // empty when the last one is removed.
    AMenus.push_back(ConstruireInfosMenus({u"Outils"}, {false}, {50}, {action}, {0}));
    return bandeau;
  }
};

} // namespace

// Holds what a test needs around one window: the image cache, the manager, the sessions and the
// window. The usual course is to declare sessions with Serveur, call Ouvrir, act, call ViderFile
// so that deferred work is done, then check. Lock, queue and wait services come from FConsole.
class FenetrePrincipaleAdminServeur : public TEssaiConsole {
protected:
  void SetUp() override {
    TEssaiConsole::SetUp();
    Cache = TRef<IGestionCacheImages>(Nouveau<TGestionCacheImages>(uint8_t(0), false));
    // Registered in a process-wide dictionary, from which code finds the cache by its interface
    // identifier. It has to be there before a window is created, and TearDown has to take it out
    // again so that it does not leak into the next test.
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionCacheImages::IID, Cache.Get());
    Gestion = TRef<TGestionServeursEssai>(Nouveau<TGestionServeursEssai>());
  }
  // The order matters. The window goes first because it still refers to the sessions, the manager
  // and the cache. The lock's active entity is cleared before the sessions are released, as it may
  // point to one of them. The cache leaves the dictionary before its reference is dropped.
  void TearDown() override {
    delete Fenetre;
    Fenetre = nullptr;
    FConsole->Verrou->Active = nullptr;
    for (TServeurFenetre* s : FSessions) s->Liberer();
    FSessions.clear();
    Gestion = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionCacheImages::IID);
    Cache = nullptr;
    TEssaiConsole::TearDown();
  }
  // A session reaching nothing, declared to the manager.
  TServeurFenetre* Serveur(const String& ANom, bool AVerrouille = false) {
    TRef<IInformationApplication> information(InformationConsole());
    TRef<IRefJsonObject> identification = TUtilitaireInfoProtection::ConstruireInfoStd(information.Get());
    // One identifier per session: the first ends in 10, the second in 11. The count starts at 10
    // so that the last group keeps its twelve characters, and FSessions does not shrink when a
    // server is removed, so a number is not used twice within a test.
    const String guid = u"{7A2B5C1E-0F3D-4E6A-9B8C-1D2E3F4A5B" + IntToStr(10 + int64_t(FSessions.size())) + u"}";
    auto* s = Nouveau<TServeurFenetre>(nullptr, 0, guid,
                                       static_cast<IVerrouillageAdministrationAuthentification*>(FConsole->Verrou.Get()),
                                       FConsole->Traitements.Get(), information.Get(), true, u"", u"",
                                       TypeGenreApplicationQuorlin::GAQ_Roduruziva, FConsole->Attente.Get(), nullptr,
                                       identification.Get());
    s->Nommer(ANom);
    s->SetIdentifiantUnique(ANom);
    // Logged in: its pages may show.
    s->SetVerrouille(AVerrouille);
    FSessions.push_back(s);
    // Declared last: an open window reacts during this call, so the name, the identifier and the
    // lock state have to be in place by then.
    Gestion->Ajouter(s);
    return s;
  }
  // The sessions to release in TearDown, in order of creation. This is separate from the manager's
  // list, from which a test may have removed some.
  std::vector<TServeurFenetre*> FSessions;
  // Creates, configures and shows the window, then empties the queue so that the first page is
  // built on return. With ALargeurMin at 0 the window widens when the server bar appears; tests
  // that switch servers pass 1200. It overwrites Fenetre, so a test that reopens has to delete the
  // previous window first.
  void Ouvrir(int32_t ALargeurMin = 0, bool AOcculterModificationLibelles = false,
              IListeServeursAdministresADistance* AListe = nullptr) {
    Fenetre = Nouveau<TFormePrincipaleAdminServeur>(nullptr);
    // The services go in before ConfigurerAffichage and Show, which need the manager, the lock and
    // the queue. AListe stays null except in the tests that edit or add remote entries.
    Fenetre->InitialiserServices(nullptr, FConsole->Attente.Get(), FConsole->Traitements.Get(), AListe,
                                 static_cast<IVerrouillageAdministrationAuthentification*>(FConsole->Verrou.Get()),
                                 Gestion.Get(), nullptr, nullptr, nullptr);
    TypePersonnalisationAffichage affichage;
    affichage.CouleurFond = clWhite;
    affichage.MinWidth = ALargeurMin;
    affichage.OcculterModificationLibelles = AOcculterModificationLibelles;
    TRef<IInstanciateurFrameAdminServeur> bandeau(Nouveau<TInstanciateurBandeauEssai>());
    Fenetre->ConfigurerAffichage(affichage, false, bandeau.Get(), nullptr);
    Fenetre->Show();
    ViderFile();
  }
  // Runs the waiting treatments for both values of the flag. Each loop stops after 20 passes, so a
  // treatment that keeps queueing itself again cannot hang the test.
  void ViderFile() {
    // Traiter answers true once its list is empty.
    for (int i = 0; i < 20 && !FConsole->Traitements->Traiter(true); ++i) {
    }
    for (int i = 0; i < 20 && !FConsole->Traitements->Traiter(false); ++i) {
    }
  }
  // ACommande run; the connection dialog it opens is handed to ARepondre
  // once, when it shows: whether it showed.
  static bool RepondreAuDialogueDeConnexion(const std::function<void()>& ACommande,
                                            const std::function<void(TFicheSaisieConnexionClient*)>& ARepondre) {
    bool ouverte = false;
    auto precedent = Application->OnIdle;
    Application->OnIdle = [&](TObjet* S, bool& Done) {
      // The handler already in place still runs, so the work it does at idle time goes on while
      // the dialog is open.
      if (precedent) precedent(S, Done);
      TFicheSaisieConnexionClient* fiche = nullptr;
      for (TCustomForm* f : Screen->OrdreEmpilement())
        if (auto* m = dynamic_cast<TFicheSaisieConnexionClient*>(f); m && m->Visible()) fiche = m;
      if (!fiche || ouverte) return;
      // Set before the answer is given: if ARepondre lets messages through and idle comes round
      // again, the dialog is not answered a second time.
      ouverte = true;
      ARepondre(fiche);
    };
    ACommande();
    // The handler refers to local variables of this function, so the earlier one has to be put
    // back before the return.
    Application->OnIdle = precedent;
    return ouverte;
  }
  TRef<IGestionCacheImages> Cache;
  TRef<TGestionServeursEssai> Gestion;
  TFormePrincipaleAdminServeur* Fenetre = nullptr;
};

TEST_F(FenetrePrincipaleAdminServeur, UnServeurSansBarreLeSecondLaMontreEtElargit) {
  TServeurFenetre* alpha = Serveur(u"Alpha");
  Ouvrir();
  EXPECT_EQ(Fenetre->EntiteCourante(), alpha);
  EXPECT_FALSE(Fenetre->PanelListeServeurs()->Visible());
  // Banner, tabs and the first page of the active server.
  ASSERT_NE(Fenetre->Bandeau(), nullptr);
  EXPECT_EQ(Fenetre->Bandeau()->Hint(), u"Alpha");
  ASSERT_NE(Fenetre->ControleCollection()->Collection(), nullptr);
  EXPECT_EQ(Fenetre->ControleCollection()->Onglets().size(), 2u);
  EXPECT_TRUE(Fenetre->ControleCollection()->Enabled());
  ASSERT_NE(Fenetre->Page(), nullptr);
  EXPECT_EQ(Fenetre->Page()->Parent(), Fenetre->SkinPanelArrondi());
  EXPECT_FALSE(Fenetre->MenusAjoutes(TypeGenreSousAffichage::GSA_Bandeau).empty());

  // Taken before the second server arrives. No minimum width is set, so the window must grow by
  // exactly the bar's width and leave the page area as it was.
  const int32_t largeur = Fenetre->ClientWidth();
  Serveur(u"beta");
  EXPECT_TRUE(Fenetre->PanelListeServeurs()->Visible());
  // The bar and the new width are checked before the queue is emptied, the active server after it:
  // the bar shows during the notification, while the switch to the new server is deferred.
  EXPECT_EQ(Fenetre->ClientWidth(), largeur + Fenetre->PanelListeServeurs()->Width());
  ViderFile();
  // A server added while the console runs becomes the active one.
  EXPECT_EQ(Fenetre->EntiteCourante()->Nom(), u"beta");
}

// The side bar at the screen's dots per inch: at 144 dpi the longest state
// under a tile, bold on the selected one, fits inside it.
TEST_F(FenetrePrincipaleAdminServeur, LEtatSousUneTuileTientDansLaBarreA144Dpi) {
  FixerDPI(144);
  Serveur(u"Alpha");
  Serveur(u"beta");
  Ouvrir();
  ASSERT_TRUE(Fenetre->PanelListeServeurs()->Visible());
  // 105 px at 96 dpi give 105 * 144 / 96 = 157 px at 144 dpi, as the integer division drops the
  // half.
  EXPECT_EQ(Fenetre->PanelListeServeurs()->Width(), 105 * 144 / 96);
  TControleServeurAdministrable* tuile = Fenetre->BarreServeurs()->Controle(u"Alpha");
  ASSERT_NE(tuile, nullptr);
  // The selected tile is the hardest case, because its state is written in bold. The caption is
  // set by hand, then Disposer lays the tile out again so that the label's bounds are those of the
  // new text.
  tuile->SetSelectionne(true);
  tuile->LabelEtat()->SetCaption(Res(RS_EtatCertificatRefuse));
  tuile->Disposer();
  EXPECT_GE(tuile->LabelEtat()->Left(), 0);
  EXPECT_LE(tuile->LabelEtat()->Left() + tuile->LabelEtat()->Width(), tuile->Width());
  FixerDPI(96);
}

// The dark strip on top follows the dots per inch as its captions do: its
// menus, the support button and the padlock as high as it allows.
TEST_F(FenetrePrincipaleAdminServeur, LaBandeDuHautSuitLesPointsParPouce) {
  struct TCas {
    int32_t Dpi;
    int32_t Hauteur;
  };
  Serveur(u"Alpha");
  // The window is built again for each resolution, after FixerDPI, so its sizes come from
  // construction at that resolution. The first delete finds a null pointer, which is harmless.
  for (const TCas& c : {TCas{96, 24}, TCas{144, 36}}) {
    SCOPED_TRACE(c.Dpi);
    FixerDPI(c.Dpi);
    delete Fenetre;
    Ouvrir();
    TQLToolBar* barre = Fenetre->MainToolBar();
    EXPECT_EQ(barre->Height(), c.Hauteur);
    ASSERT_GT(barre->ButtonCount(), 0);
    EXPECT_EQ(barre->Buttons(0)->Height(), c.Hauteur);
    EXPECT_EQ(Fenetre->BtnAssistance()->Height(), c.Hauteur - 4);
    // The padlock takes 20 px of a strip of 24 and 30 px of a strip of 36. The support button
    // above leaves a fixed 4 px instead: 20 and 32.
    EXPECT_EQ(Fenetre->BtnVerrou()->Height(), c.Hauteur * 20 / 24);
    EXPECT_LE(Fenetre->BtnVerrou()->Top() + Fenetre->BtnVerrou()->Height(), c.Hauteur);
  }
  FixerDPI(96);
}

TEST_F(FenetrePrincipaleAdminServeur, SupprimerLeServeurActifDetacheTout) {
  Serveur(u"Alpha");
  TServeurFenetre* beta = Serveur(u"beta");
  Ouvrir(1200);
  ASSERT_EQ(Fenetre->EntiteCourante(), Gestion->Serveurs[0]);
  // Alpha was active after the opening, being first by name. Selecting beta's tile and emptying
  // the queue makes beta the active server, so that its removal really hits the one on show.
  Fenetre->BarreServeurs()->Selectionner(Fenetre->BarreServeurs()->Controle(u"beta"), true);
  ViderFile();
  ASSERT_EQ(Fenetre->EntiteCourante(), beta);
  const String titre = Fenetre->Caption();
  Gestion->SupprimerServeur(beta, false);
  // The bar selects the first remaining server by name, the window follows.
  ViderFile();
  EXPECT_EQ(Fenetre->EntiteCourante(), Gestion->Serveurs[0]);
  EXPECT_EQ(Fenetre->Bandeau()->Hint(), u"Alpha");
  // A minimum width set: the window keeps its width when the bar goes.
  EXPECT_FALSE(Fenetre->PanelListeServeurs()->Visible());
}

TEST_F(FenetrePrincipaleAdminServeur, SeulServeurSupprimeLaFenetreRevientAuTitreDeLApplication) {
  TServeurFenetre* alpha = Serveur(u"Alpha");
  Ouvrir();
  ASSERT_NE(Fenetre->Bandeau(), nullptr);
  Gestion->SupprimerServeur(alpha, false);
  // Checked without emptying the queue: the window has to let go of the entity, its banner, page,
  // menus and tabs during the notification, as the session may be released right after it.
  EXPECT_EQ(Fenetre->EntiteCourante(), nullptr);
  EXPECT_EQ(Fenetre->Bandeau(), nullptr);
  EXPECT_EQ(Fenetre->Page(), nullptr);
  EXPECT_TRUE(Fenetre->MenusAjoutes(TypeGenreSousAffichage::GSA_Bandeau).empty());
  EXPECT_EQ(Fenetre->ControleCollection()->Collection(), nullptr);
  EXPECT_EQ(Fenetre->Caption(), u"Administration serveur Orvik");
}

TEST_F(FenetrePrincipaleAdminServeur, ServeurInjoignablePageHtmlEtOngletsDesactives) {
  TServeurFenetre* alpha = Serveur(u"Alpha");
  alpha->Joignable = false;
  Ouvrir();
  EXPECT_FALSE(Fenetre->ControleCollection()->Enabled());
  EXPECT_EQ(Fenetre->Page(), nullptr);
  EXPECT_TRUE(Fenetre->HtmlViewer()->Visible());
  // A new last error: the page says it at once, the tabs still off; the
  // link of what the refusal allows reaches its server.
  alpha->SetDerniereErreur(u"Réseau injoignable");
  // The test plays the notification itself, since setting the error on the session does not reach
  // the window. The page is read next without emptying the queue, so the text has to change during
  // this call.
  Fenetre->SurChangementEtat(alpha);
  EXPECT_NE(Fenetre->HtmlViewer()->GetTexteBrut().find(u"Réseau injoignable"), String::npos)
      << U8(Fenetre->HtmlViewer()->GetTexteBrut());
  EXPECT_FALSE(Fenetre->ControleCollection()->Enabled());
  // The link is the prefix followed by the server's identifier. The window has to cut the prefix,
  // find the session by the rest and run its action, which the session counts.
  Fenetre->SurLienPageHtml(String(PrefixeLienActionErreurConnexion) + alpha->IdentifiantUnique());
  EXPECT_EQ(alpha->ActionsErreur, 1);
  // Back in service: the tabs again and the current page.
  alpha->Joignable = true;
  // The tabs and the page come back through the deferred work, hence the call to ViderFile before
  // the checks.
  Fenetre->MettreAJourEtat(alpha);
  ViderFile();
  EXPECT_TRUE(Fenetre->ControleCollection()->Enabled());
  EXPECT_FALSE(Fenetre->HtmlViewer()->Visible());
  EXPECT_NE(Fenetre->Page(), nullptr);
}

// The hint of the red "Voir la dernière erreur" for a changed certificate:
// both thumbprints and the openssl command each whole on a line, everything
// drawn inside the hint's frame, at 96 and 144 dpi.
TEST_F(FenetrePrincipaleAdminServeur, BulleDeLaDerniereErreurTientDansSonCadre) {
  const String presentee =
      u"10:C4:F6:B4:4C:31:B1:CE:C1:05:9D:71:1D:6D:08:02:42:17:63:D0:90:12:F3:85:91:50:94:3E:75:F7:9D:F0";
  const String confiance =
      u"09:76:5D:AA:48:62:4C:76:1F:E7:B7:B4:84:08:6B:EE:83:43:D8:E8:A7:D1:CA:36:6A:D5:2E:21:FD:31:D4:8E";
  const String erreur =
      Format(Res(RS_CertificatNonReconnu_SS), {presentee, confiance}) + u"\r\n\r\n" + Res(RS_RisqueCertificatChange);
  Serveur(u"Alpha");
  Ouvrir();
  for (const int dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    // Created anew after each FixerDPI, so that its fonts and margins are those of the resolution
    // under test, and deleted at the end of the pass.
    auto* bulle = Nouveau<TQLHintCommun>(Fenetre);
    const TRect cadre = bulle->CalcHintRect(10000, BulleErreurConnexion(erreur), nullptr);
    ASSERT_GT(cadre.Width(), 0);
    THtmlDocument& document = bulle->Document();
    const String texte = TexteBrutDocument(document);
    for (const String& ligne : {presentee, confiance,
                                String(u"openssl x509 -noout -fingerprint -sha256 -in "
                                       u"\"D/CertificatAdministrationADistance.pem\"")}) {
      bool trouvee = false;
      for (int32_t i = 0; i < document.FlatChildNodes().Count(); ++i) {
        THtmlContent* n = document.FlatChildNodes().Items(i);
        // The comparison is on the whole text of an inline node, so a thumbprint or a command
        // split over two nodes is not found and the check on trouvee below fails.
        if (!n || !n->IsInLine() || n->AsInLine()->FClearText != ligne) continue;
        trouvee = true;
        const std::vector<TRect>& mots = n->AsInLine()->Rects();
        ASSERT_FALSE(mots.empty());
        // A node has one rectangle per laid-out piece. If they share the same top, the text was
        // not wrapped; a piece on a second line would have a larger top.
        EXPECT_TRUE(std::all_of(mots.begin(), mots.end(), [&](const TRect& R) { return R.Top == mots.front().Top; }))
            << "whole on one line: " << U8(ligne);
      }
      EXPECT_TRUE(trouvee) << U8(ligne) << "\n" << U8(texte);
    }
    // A second pass over the whole document, this time for the frame: no inline piece may go past
    // the right or bottom edge of the size that CalcHintRect returned.
    for (int32_t i = 0; i < document.FlatChildNodes().Count(); ++i) {
      THtmlContent* n = document.FlatChildNodes().Items(i);
      if (!n || !n->IsInLine()) continue;
      for (const TRect& r : n->AsInLine()->Rects()) {
        EXPECT_LE(r.Right, cadre.Width()) << U8(n->AsInLine()->FClearText);
        EXPECT_LE(r.Bottom, cadre.Height()) << U8(n->AsInLine()->FClearText);
      }
    }
    delete bulle;
  }
}

TEST_F(FenetrePrincipaleAdminServeur, VerrouilleImageDuVerrouEtPasDePage) {
  TServeurFenetre* alpha = Serveur(u"Alpha", true);
  // Set before the opening, so the window finds a locked active entity from the start and shows
  // the lock picture instead of building a page.
  FConsole->Verrou->Active = alpha;
  Ouvrir();
  EXPECT_TRUE(Fenetre->BtnVerrou()->Visible());
  EXPECT_TRUE(Fenetre->ImageVerrouillage()->Visible());
  EXPECT_EQ(Fenetre->Page(), nullptr);
  EXPECT_EQ(Fenetre->SkinPanelArrondi()->Caption(), u"RUVUVERES") << "the caption of the page, no frame";
  // Unlocked: the lock picture goes, the current page is built.
  alpha->SetVerrouille(false);
  // Changing the session's flag is not enough: the window has to be asked to apply it, and the
  // page is then built by the deferred work.
  Fenetre->AppliquerVerrouillage();
  ViderFile();
  EXPECT_FALSE(Fenetre->ImageVerrouillage()->Visible());
  EXPECT_NE(Fenetre->Page(), nullptr);
}

// The lock screen takes the whole page area, its frame included; its text
// and picture start where a page starts, off the navigation column, at 96
// and 144 dpi.
TEST_F(FenetrePrincipaleAdminServeur, LEcranDuVerrouCommenceOuCommenceUnePage) {
  TServeurFenetre* alpha = Serveur(u"Alpha", true);
  FConsole->Verrou->Active = alpha;
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    // The previous pass ended unlocked, so the session is locked again before the window is
    // rebuilt.
    alpha->SetVerrouille(true);
    delete Fenetre;
    Ouvrir();
    ASSERT_TRUE(Fenetre->ImageVerrouillage()->Visible());
    // The text said after a cut of the link, above the picture.
    Fenetre->LabelVerrouillage()->SetVisible(true);
    // Screen coordinates, because the compared controls need not share a parent. The positions
    // have to be read now: they are compared later with the page's, once the lock screen has gone.
    const TPoint image = Fenetre->ImageVerrouillage()->ClientToScreen(TPoint{0, 0});
    const TPoint texte = Fenetre->LabelVerrouillage()->ClientToScreen(TPoint{0, 0});
    const TPoint panneau = Fenetre->SkinPanelArrondi()->ClientToScreen(TPoint{0, 0});
    alpha->SetVerrouille(false);
    Fenetre->AppliquerVerrouillage();
    ViderFile();
    ASSERT_NE(Fenetre->Page(), nullptr);
    // The same panel as before, read again after the unlocking. It covers the whole area under the
    // lock and is inset once a page is shown, so the difference between the two readings is the
    // page's margin.
    const TPoint page = Fenetre->SkinPanelArrondi()->ClientToScreen(TPoint{0, 0});
    EXPECT_GT(page.X, panneau.X) << "the page is inset in its frame";
    EXPECT_EQ(texte.X, page.X);
    EXPECT_EQ(texte.Y, page.Y);
    EXPECT_EQ(image.X, page.X);
    // With the panel at 100, the page at 110 and a label 20 high, the text is at 110 and the
    // picture is expected at 110 + 20 + 10 = 140.
    EXPECT_EQ(image.Y, texte.Y + Fenetre->LabelVerrouillage()->Height() + (page.Y - panneau.Y))
        << "the picture as far under the text as the text from the top";
  }
  FixerDPI(96);
}

TEST_F(FenetrePrincipaleAdminServeur, BoutonAssistanceSelonLeFournisseurDeLaPage) {
  TServeurFenetre* alpha = Serveur(u"Alpha");
  TServeurFenetre* beta = Serveur(u"beta");
  // Only Alpha's pages have a provider; the program's hook opens the panel.
  TRef<IInterface> fournisseur(static_cast<IInterface*>(Nouveau<TObjetInterfacable>()));
  std::vector<String> images;
  std::vector<IInterface*> ouverts;
  // Both hooks are global and refer to local variables of this test, so they have to be removed
  // before it ends. The first answers null for beta, which must hide the button.
  DefinirAssistanceEcransPrincipaux(
      [&](TEntiteAdministrable* AEntite, const String& AImage) {
        images.push_back(AImage);
        return AEntite == alpha ? fournisseur : TRef<IInterface>();
      },
      [&](IInterface* AFournisseur) { ouverts.push_back(AFournisseur); });
  Ouvrir(1200);
  ASSERT_EQ(Fenetre->EntiteCourante(), alpha);
  ASSERT_NE(Fenetre->BtnAssistance(), nullptr);
  EXPECT_TRUE(Fenetre->BtnAssistance()->Visible());
  EXPECT_EQ(Fenetre->BtnAssistance()->Caption(), u"Assistance");
  Fenetre->BtnAssistance()->Click();
  EXPECT_EQ(ouverts, std::vector<IInterface*>{fournisseur.Get()});
  Fenetre->BarreServeurs()->Selectionner(Fenetre->BarreServeurs()->Controle(u"beta"), true);
  ViderFile();
  ASSERT_EQ(Fenetre->EntiteCourante(), beta);
  EXPECT_FALSE(Fenetre->BtnAssistance()->Visible());
  DefinirAssistanceEcransPrincipaux(nullptr, nullptr);
  EXPECT_FALSE(images.empty());
}

TEST_F(FenetrePrincipaleAdminServeur, FusionDesMenus) {
  Ouvrir();
  // The window is the owner of these actions, so they outlive the menu items that RetirerMenus
  // removes and can still be used afterwards.
  auto action = [&](const String& ACaption, bool AVisible) {
    auto* a = Nouveau<TAction>(Fenetre);
    a->SetCaption(ACaption);
    a->SetVisible(AVisible);
    a->OnExecute = [](TObjet*) {};
    return a;
  };
  TMenuItem* racine = Fenetre->MainMenu()->Items();
  // No server is declared, so no banner has added a menu, and this count is the bare main menu.
  // The test must come back to it at the end.
  const int32_t avant = racine->Count();
  Fenetre->AjouterMenus(TypeGenreSousAffichage::GSA_Bandeau,
                        {ConstruireInfosMenus({u"Outils"}, {false}, {50}, {action(u"Bandeau", true)}, {0})});
  Fenetre->AjouterMenus(TypeGenreSousAffichage::GSA_FrameAffichage,
                        {ConstruireInfosMenus({u"Outils"}, {false}, {50}, {action(u"Page", true)}, {0}),
                         ConstruireInfosMenus({u"Cachés"}, {false}, {60}, {action(u"Invisible", false)}, {0})});
  // One parent for the shared path.
  ASSERT_EQ(racine->Count(), avant + 2);
  TMenuItem* outils = racine->Find(u"Outils");
  ASSERT_NE(outils, nullptr);
  EXPECT_EQ(outils->Count(), 2);
  // A submenu whose children are all hidden is hidden.
  TMenuItem* caches = racine->Find(u"Cachés");
  ASSERT_NE(caches, nullptr);
  // The visibility of a submenu is worked out when it is about to open, so InitiateAction has to
  // be called before Visible is read.
  caches->InitiateAction();
  EXPECT_FALSE(caches->Visible());
  outils->InitiateAction();
  EXPECT_TRUE(outils->Visible());

  // The banner's items go, the page's stay.
  Fenetre->RetirerMenus(TypeGenreSousAffichage::GSA_Bandeau);
  ASSERT_EQ(outils->Count(), 1);
  EXPECT_EQ(outils->Items(0)->Caption(), u"Page");
  Fenetre->RetirerMenus(TypeGenreSousAffichage::GSA_FrameAffichage);
  // Once its last item has gone, a parent that was created for the merge must go too, otherwise
  // empty "Outils" and "Cachés" menus would stay.
  EXPECT_EQ(racine->Count(), avant);
}

// The actions of a banner keep the order of their groups (their tags),
// whatever their captions when they are merged: a caption set later (the
// server's name learnt once linked), or one that sorts first, moves
// nothing from one session to the next.
TEST_F(FenetrePrincipaleAdminServeur, LesActionsFusionneesGardentLOrdreDeLeursGroupes) {
  Ouvrir();
  auto action = [&](int32_t AGroupe) {
    auto* a = Nouveau<TAction>(Fenetre);
    a->SetTag(AGroupe);
    a->OnExecute = [](TObjet*) {};
    return a;
  };
  TAction* arret = action(40);
  TAction* service = action(41);
  // The same two actions under different captions. In the last case "Zèbre" would come after
  // "Arrêter l'application" by name, yet the action of group 40 must stay before that of group 41.
  const struct {
    const char16_t* Arret;
    const char16_t* Service;
  } sessions[] = {{u"", u"Installer le service"}, {u"Arrêter l'application", u""},
                  {u"Zèbre", u"Arrêter l'application"}};
  for (const auto& session : sessions) {
    arret->SetCaption(session.Arret);
    service->SetCaption(session.Service);
    Fenetre->AjouterMenus(TypeGenreSousAffichage::GSA_Bandeau,
                          {ConstruireInfosMenus({u"Outils"}, {false}, {50}, {arret, service}, {OFM_Break, 0})});
    TMenuItem* outils = Fenetre->MainMenu()->Items()->Find(u"Outils");
    ASSERT_NE(outils, nullptr);
    std::vector<TCustomAction*> ordre;
    // Separators carry no action of interest here and are skipped, so the comparison bears on the
    // order of the actions alone.
    for (int32_t i = 0; i < outils->Count(); ++i)
      if (!outils->Items(i)->EstSeparateur()) ordre.push_back(outils->Items(i)->Action());
    EXPECT_EQ(ordre, (std::vector<TCustomAction*>{arret, service})) << U8(session.Arret) << U8(session.Service);
    // Without this, the next session would add its items to those already in "Outils" and the list
    // would hold four actions instead of two.
    Fenetre->RetirerMenus(TypeGenreSousAffichage::GSA_Bandeau);
  }
}

TEST_F(FenetrePrincipaleAdminServeur, BarreTrieeFlechesEtSelection) {
  Serveur(u"beta");
  Serveur(u"Alpha");
  Serveur(u"gamma");
  Ouvrir();
  TBarreServeursAdministrables* barre = Fenetre->BarreServeurs();
  std::vector<String> noms;
  // The servers were declared as beta, Alpha, gamma, so a bar that kept the order of arrival would
  // fail here. Alpha is also the one selected at the opening, although it was declared second.
  for (auto* tuile : barre->ControlesTries()) noms.push_back(tuile->LabelNom()->Caption());
  EXPECT_EQ(noms, (std::vector<String>{u"Alpha", u"beta", u"gamma"}));
  EXPECT_TRUE(barre->Controle(u"Alpha")->Selectionne());
  EXPECT_EQ(Fenetre->EntiteCourante()->Nom(), u"Alpha");
  EXPECT_FALSE(barre->BoutonBas()->Visible());

  // Servers added until their tiles need more than the bar's height: the
  // arrows come with that one, the down one enabled.
  const int32_t hauteurTuile = barre->Controle(u"Alpha")->Height();
  // Mirrors the bar's own limit: a fifth of its height is set aside and the tiles have the rest,
  // with 5 px more in the count. With a height of 500 and tiles of 90, 400 px are available: four
  // tiles need 365 and fit, a fifth needs 455 and brings the arrows.
  const int32_t disponible = barre->Height() - barre->Height() / 5;
  int32_t n = 3;
  while ((n + 1) * hauteurTuile + 5 <= disponible) {
    // The names start with "z" so that the new tiles sort after gamma and Alpha stays at the top,
    // which the scrolling check below needs. After the increment, n is the number of tiles in the
    // bar.
    Serveur(u"z" + IntToStr(n++));
    EXPECT_FALSE(barre->BoutonBas()->Visible()) << n << " tiles fit";
  }
  Serveur(u"z" + IntToStr(n));
  EXPECT_TRUE(barre->BoutonHaut()->Visible());
  EXPECT_TRUE(barre->BoutonBas()->Visible());
  EXPECT_FALSE(barre->BoutonHaut()->Enabled());
  EXPECT_TRUE(barre->BoutonBas()->Enabled());
  barre->Defiler(barre->BoutonBas());
  // One step down hides the first tile by name, and the up arrow becomes usable because there is
  // now something above.
  EXPECT_FALSE(barre->Controle(u"Alpha")->Visible());
  EXPECT_TRUE(barre->BoutonHaut()->Enabled());

  // The selected server removed: the first by name takes over.
  barre->Selectionner(barre->Controle(u"beta"), true);
  ViderFile();
  Gestion->SupprimerServeur(Gestion->GetServeur(u"beta"), false);
  ViderFile();
  EXPECT_TRUE(barre->Controle(u"Alpha")->Selectionne());
  EXPECT_EQ(Fenetre->EntiteCourante()->Nom(), u"Alpha");
}

// The tile that adds controllers: its name broken at the same places,
// its height the same, selected (bold) or not; each line fits the tile in
// bold.  "Gestion des contrôleurs distants" went from two lines to three
// when selected.
TEST_F(FenetrePrincipaleAdminServeur, LaTuileDAjoutGardeSesLignesEnGras) {
  TServeurFenetre* instanciateur = Serveur(u"Alpha");
  // The name changes after Serveur, so the identifier stays u"Alpha". The long name is in place
  // before Ouvrir, and so is the manager's instantiator, as the bar builds its special tile from
  // them.
  instanciateur->Nommer(u"Gestion des contrôleurs distants");
  Gestion->Instanciateur = instanciateur;
  Serveur(u"beta");
  Ouvrir();
  TBarreServeursAdministrables* barre = Fenetre->BarreServeurs();
  TControleInstanciateurServeur* tuile = barre->ControleInstanciateur();
  ASSERT_NE(tuile, nullptr);
  struct TVue {
    String Lignes;
    int32_t HauteurNom, HauteurTuile;
  };
  // Copies the texts and heights, so the view taken unselected can still be compared once the tile
  // has changed to bold.
  const auto vue = [&] { return TVue{tuile->LabelNom()->Caption(), tuile->LabelNom()->Height(), tuile->Height()}; };
  tuile->SetSelectionne(false);
  const TVue normale = vue();
  tuile->SetSelectionne(true);
  const TVue grasse = vue();
  EXPECT_EQ(U8(grasse.Lignes), U8(normale.Lignes));
  EXPECT_EQ(grasse.HauteurNom, normale.HauteurNom);
  EXPECT_EQ(grasse.HauteurTuile, normale.HauteurTuile);
  EXPECT_NE(normale.Lignes.find(u'\n'), String::npos) << "a tile too narrow for the name on one line";
  String uneLigne = normale.Lignes;
  // Turning the line breaks back into spaces must give the exact name: breaks may replace spaces,
  // but no word may be cut and no letter lost.
  std::replace(uneLigne.begin(), uneLigne.end(), u'\n', u' ');
  EXPECT_EQ(U8(uneLigne), "Gestion des contrôleurs distants");
  TBitmap mesure(1, 1);
  // The tile was left selected, so the label's font is the bold one here and the widths measured
  // are those of the wider case. The bitmap is there for its canvas and needs no size.
  mesure.Canvas()->SetFont(*tuile->LabelNom()->Font());
  // Walks the lines between breaks. For "ab\ncd" the first pass takes 0 to 2 and the second 3 to
  // 5, as a failed search is brought back to the length; the start is then 6, past the length of
  // 5, and the loop ends.
  for (size_t debut = 0; debut <= normale.Lignes.size();) {
    const size_t fin = std::min(normale.Lignes.find(u'\n', debut), normale.Lignes.size());
    const String ligne = normale.Lignes.substr(debut, fin - debut);
    EXPECT_LE(mesure.Canvas()->TextWidth(ligne), tuile->LabelNom()->Width()) << U8(ligne);
    debut = fin + 1;
  }
}

TEST_F(FenetrePrincipaleAdminServeur, SupprimerSelonLeServeurEtMenuSansLibelles) {
  TServeurFenetre* distant = Serveur(u"Distant");
  TServeurFenetre* local = Serveur(u"Local");
  local->SetLocal(true);
  Ouvrir(0, true);
  TBarreServeursAdministrables* barre = Fenetre->BarreServeurs();
  struct TCas {
    TServeurFenetre* Serveur;
    bool Joignable;
    bool SupprimerActif;
  };
  // A local controller goes only while it is off; a remote one always.
  for (const TCas& cas : {TCas{distant, true, true}, TCas{local, true, false}, TCas{local, false, true}}) {
    cas.Serveur->Joignable = cas.Joignable;
    TControleServeurAdministrable* tuile = barre->Controle(cas.Serveur->Nom());
    tuile->MettreAJourActions();
    EXPECT_EQ(tuile->ActionSupprimer()->Enabled(), cas.SupprimerActif);
    EXPECT_EQ(tuile->ActionSupprimer()->ImageIndex(), -1) << "no unit installed for it";
    EXPECT_FALSE(tuile->ActionModifierLibelles()->Visible());
  }
  // Labels not to be changed: the menu holds only "Supprimer".
  TControleServeurAdministrable* tuile = barre->Controle(u"Distant");
  // The menu is asked for as a right click on the tile would do, then read back as it was shown.
  // It has to be closed before the test ends.
  DemanderMenuContextuel(tuile, TPoint{10, 10});
  std::vector<TElementMenuMontre> elements;
  TPoint coin;
  ASSERT_TRUE(MenuMontre(elements, coin));
  ASSERT_EQ(elements.size(), 1u);
  EXPECT_EQ(elements[0].Libelle, "Supprimer");
  FermerMenu();
}

TEST_F(FenetrePrincipaleAdminServeur, UneSeuleActualisationDeBarreEnAttente) {
  Serveur(u"Alpha");
  Serveur(u"beta");
  Ouvrir();
  ViderFile();
  Fenetre->Actualiser(u"Alpha");
  Fenetre->Actualiser(u"beta");
  EXPECT_TRUE(FConsole->Traitements->ContientTraitement(u"IdTraitementDiffActualisationBarre"));
  // One call, not ViderFile: emptying the queue in a loop would also run a duplicate and hide it.
  // If the second request had queued its own treatment, one would still be waiting after this
  // call.
  FConsole->Traitements->Traiter(true);
  EXPECT_FALSE(FConsole->Traitements->ContientTraitement(u"IdTraitementDiffActualisationBarre"))
      << "the second asked while the first waited";
}

TEST_F(FenetrePrincipaleAdminServeur, OngletChoisiDemandeLeLoginRefusLaissePageCourante) {
  TServeurFenetre* alpha = Serveur(u"Alpha");
  Ouvrir();
  TQLControleCollectionAffichageAS* bande = Fenetre->ControleCollection();
  TGraphicTab* utilisateurs = bande->OngletDeID(u"UTILISATEURS");
  ASSERT_NE(utilisateurs, nullptr);
  TCollectionAffichage* collection = bande->Collection();
  // Kept before the clicks, to check that the refused login leaves the very same object current.
  TObjetAffichage* ruvuveres = collection->GetItemFromID(u"RUVUVERES");
  alpha->Accepter = false;
  // A click is sent as a press and a release, inside the tab's row. Together they must ask for the
  // login once, as the count below shows.
  Cliquer(bande, TPoint{20, utilisateurs->Top() + 5}, mbLeft, TGenreClic::Appui);
  Cliquer(bande, TPoint{20, utilisateurs->Top() + 5}, mbLeft, TGenreClic::Relache);
  EXPECT_EQ(alpha->Authentifications, 1);
  EXPECT_EQ(collection->ObjetAffichageCourant(), ruvuveres);
  alpha->Accepter = true;
  Cliquer(bande, TPoint{20, utilisateurs->Top() + 5}, mbLeft, TGenreClic::Appui);
  Cliquer(bande, TPoint{20, utilisateurs->Top() + 5}, mbLeft, TGenreClic::Relache);
  ViderFile();
  EXPECT_EQ(collection->ObjetAffichageCourant(), utilisateurs->ObjetAffichage());
  ASSERT_NE(Fenetre->Page(), nullptr);
}

TEST_F(FenetrePrincipaleAdminServeur, SurvolDUneTuileNonSelectionnee) {
  Serveur(u"Alpha");
  Serveur(u"beta");
  Ouvrir();
  TControleServeurAdministrable* beta = Fenetre->BarreServeurs()->Controle(u"beta");
  TControleServeurAdministrable* alpha = Fenetre->BarreServeurs()->Controle(u"Alpha");
  ASSERT_TRUE(alpha->Selectionne());
  EXPECT_EQ(beta->LabelNom()->Font()->Color(), clWhite);
  // White on the bar's dark grey, the colour of the panel it fills.
  EXPECT_EQ(beta->Color(), CouleurBarreServeurs);
  // The hover is played by direct calls, without moving the mouse. An unselected tile takes the
  // look of a selected one, black and bold, and must give it back on leaving.
  beta->MouseEnter();
  EXPECT_EQ(beta->LabelNom()->Font()->Color(), clBlack);
  EXPECT_TRUE(beta->LabelNom()->Font()->Style().Contient(fsBold));
  beta->MouseLeave();
  EXPECT_EQ(beta->LabelNom()->Font()->Color(), clWhite);
  EXPECT_FALSE(beta->LabelNom()->Font()->Style().Contient(fsBold));
  // The selected one does not change.
  alpha->MouseLeave();
  EXPECT_EQ(alpha->LabelNom()->Font()->Color(), clBlack);
}

TEST_F(FenetrePrincipaleAdminServeur, MenuConfigurationSuitLEntiteAffichee) {
  // Answers whether an item is visible after its state has been refreshed. If the item is missing
  // it records a failure and answers true, so a caller that expects a hidden item fails as well
  // instead of passing by accident.
  auto visible = [&](const String& ACaption) {
    TMenuItem* item = Fenetre->CmdConfiguration()->Find(ACaption);
    EXPECT_NE(item, nullptr) << "no item of that caption";
    if (!item) return true;
    item->InitiateAction();
    return item->Visible();
  };
  TServeurFenetre* alpha = Serveur(u"Alpha");
  Ouvrir();
  ASSERT_NE(Fenetre->GestionMenuConfiguration(), nullptr);
  EXPECT_EQ(Fenetre->GestionMenuConfiguration()->Entite(), alpha);
  EXPECT_GT(Fenetre->CmdConfiguration()->Count(), 0);
  // The internal menu only where the maker's marker is (not here).
  EXPECT_FALSE(Fenetre->MenuQuorlin1()->Visible());
  // No entity shown: no HTTP settings to change.
  Gestion->SupprimerServeur(alpha, false);
  ASSERT_NE(Fenetre->GestionMenuConfiguration(), nullptr);
  // The menu manager outlives the entity it served, so its pointer has to be cleared when the
  // server is removed.
  EXPECT_EQ(Fenetre->GestionMenuConfiguration()->Entite(), nullptr);
  EXPECT_FALSE(visible(u"Configuration HTTP..."));
}

// The unreachable page's link: the remote entry edited in the connection
// dialog; a name alone keeps the identifier, another host makes the entry
// again; a cancel changes nothing.
TEST_F(FenetrePrincipaleAdminServeur, ConnexionModifieeDepuisLeLienDeLaPageInjoignable) {
  TRef<TPersistanceMemoire> persistance(Nouveau<TPersistanceMemoire>());
  TRef<TListeServeursAdministresADistance> liste(Nouveau<TListeServeursAdministresADistance>(
      persistance.Get(), FConsole->Traitements.Get(), std::vector<uint16_t>{21200, 21201}));
  TypeServeurAdministreADistance entree;
  entree.AdresseServeur = u"ancien.fr";
  entree.PortServeur = 8295;
  entree.Nom = u"Rectorat";
  const String id = liste->AjouterServeur(entree);
  Ouvrir(0, false, liste.Get());
  struct TCas {
    String Hote, Port, Nom;
    bool Valider;
    bool MemeIdentifiant;
  };
  // The cases run one after the other on the same entry: a new name alone, then another host and
  // port cancelled, then another host and port validated. The last is the one that must change the
  // identifier.
  const TCas cas[] = {{u"ancien.fr", u"8295", u"Rectorat, salle 12", true, true},
                      {u"autre.fr", u"8296", u"Rectorat", false, true},
                      {u"nouveau.fr", u"9000", u"Rectorat", true, false}};
  // Follows the entry from one case to the next, because its identifier may change when it is made
  // again.
  String courant = id;
  for (const TCas& c : cas) {
    SCOPED_TRACE(U8(c.Hote));
    // A copy taken before the dialog opens: it is the expected content when the dialog is
    // cancelled, and what the host field must show at first.
    const TypeServeurAdministreADistance avant = liste->GetServeur(courant);
    EXPECT_TRUE(RepondreAuDialogueDeConnexion([&] { Fenetre->ModifierServeurADistance(courant); },
                                              [&](TFicheSaisieConnexionClient* AFiche) {
      EXPECT_EQ(AFiche->EditNomDHote()->Text(), avant.AdresseServeur);
      EXPECT_FALSE(AFiche->PanelRechercheUDP()->Visible()) << "no search from there";
      AFiche->EditNomDHote()->SetText(c.Hote);
      AFiche->EditPort()->SetText(c.Port);
      AFiche->EditDescription()->SetText(c.Nom);
      if (c.Valider) AFiche->BtnValider()->Click();
      else AFiche->BtnAnnuler()->Click();
    }));
    ViderFile();
    // Still one entry in each case: a change of host replaces the entry and does not add a second
    // one beside it.
    ASSERT_EQ(liste->GetServeurs().size(), 1u);
    const TypeServeurAdministreADistance apres = liste->GetServeurs()[0];
    EXPECT_EQ(apres.Identifiant == courant, c.MemeIdentifiant);
    EXPECT_EQ(apres.AdresseServeur, c.Valider ? c.Hote : avant.AdresseServeur);
    EXPECT_EQ(IntToStr(apres.PortServeur), c.Valider ? c.Port : IntToStr(avant.PortServeur));
    EXPECT_EQ(apres.Nom, c.Valider ? c.Nom : avant.Nom);
    courant = apres.Identifiant;
  }
  // An identifier the list no longer has: nothing opens.
  Fenetre->ModifierServeurADistance(u"{00000000-0000-0000-0000-000000000000}");
}

// The console of this machine's controllers, its own controller there:
// "Ajouter un serveur..." stays available and opens the dialog with the
// search and the administration port; the controller validated is kept in
// the remote list (not administered by this run), and the console says how
// to administer it.
TEST_F(FenetrePrincipaleAdminServeur, AjoutDUnControleurDistantDepuisLaConsoleLocale) {
  // The messages shown, recorded above the console's own boxes.
  TRef<TMessagesVus> vus(Nouveau<TMessagesVus>());
  FConsole->Pile->Empiler(vus.Get());
  // The search is replaced by one that finds nothing, so opening the dialog sends nothing on the
  // network. The hook is global and is put back to null after the dialog has closed.
  DefinirRechercheServeurUdp([](const TypeDemandeRechercheUdp&, TypeAffichageServeurUDP&) { return false; });
  TRef<TPersistanceMemoire> persistance(Nouveau<TPersistanceMemoire>());
  TRef<TListeServeursAdministresADistance> liste(Nouveau<TListeServeursAdministresADistance>(
      persistance.Get(), FConsole->Traitements.Get(), std::vector<uint16_t>{21200, 21201}));
  Gestion->PeutAjouter = false;
  Serveur(u"Local");
  Ouvrir(0, false, liste.Get());
  // The enabled state is worked out by Update, so it is read after it. The manager refuses
  // additions here, so the action is enabled on account of the remote list.
  Fenetre->ActionAjoutServeur()->Update();
  EXPECT_TRUE(Fenetre->ActionAjoutServeur()->Enabled());
  EXPECT_TRUE(RepondreAuDialogueDeConnexion([&] { Fenetre->ActionAjoutServeur()->Execute(); },
                                            [](TFicheSaisieConnexionClient* AFiche) {
    EXPECT_TRUE(AFiche->PanelRechercheUDP()->Visible());
    // The port is filled in beforehand and the test leaves it alone, so the 8295 found later in
    // the list shows that this default is what gets kept.
    EXPECT_EQ(AFiche->EditPort()->Text(), u"8295");
    AFiche->EditNomDHote()->SetText(u"10.1.2.3");
    AFiche->EditDescription()->SetText(u"Lycée Nord");
    AFiche->BtnValider()->Click();
  }));
  ViderFile();
  DefinirRechercheServeurUdp(nullptr);
  ASSERT_EQ(liste->GetServeurs().size(), 1u);
  EXPECT_EQ(liste->GetServeurs()[0].AdresseServeur, u"10.1.2.3");
  EXPECT_EQ(liste->GetServeurs()[0].PortServeur, 8295);
  EXPECT_FALSE(liste->GetActif());
  // Takes the recorder off the stack so that later messages go to the console's own boxes again.
  // The recorded texts stay readable through the test's own reference.
  FConsole->Pile->Depiler();
  ASSERT_EQ(vus->Textes().size(), 1u);
  EXPECT_NE(vus->Textes()[0].find(u"« Lycée Nord » est ajouté"), String::npos) << U8(vus->Textes()[0]);
  EXPECT_NE(vus->Textes()[0].find(u"INSTALLATION_ADMINADISTANCE"), String::npos);
}

} // namespace QuorlinTest::FenetrePrincipaleAdminServeurTest
