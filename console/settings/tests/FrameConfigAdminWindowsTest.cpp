// The host configuration window over a mocked service manager and a host
// configuration file of the test's own: the services tab (texts and colours
// of each state, which actions a selection allows, the question naming the
// one service concerned, the selection kept over a refresh that reorders
// the list), the deferred message of an opening (only the first one), the
// prefix reserved on opening, the service action run from parameters; the
// reservations tab (the filter's colour, letter case counting; the creation
// line reserving on Enter only; a deletion), the bindings created from a
// certificate of a test authority, and the question on closing while the
// https prefix asked for has no binding.
#include "console/settings/FrameConfigAdminWindows.h"

#include "common/foundation/ServiceControlManager.h"
#include "http/hostconfig/AdminConfigHttp.h"
#include "http/hostconfig/ConfigAdminWindows.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Actions.h"
#include "platform/ihm/Onglets.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLPageControl.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "security/Certificat.h"
#include "tests/support/GestionnaireServicesEssai.h"
#include "tests/support/PairsReseauEssai.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"

#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace QuorlinTest::FrameConfigAdminWindowsTest {

using namespace Quorlin;
namespace fs = std::filesystem;

// Gives each test a mocked service manager, a host configuration file and an empty form.
// Everything the window changes on a machine, such as units or reservations, is thus written under
// the test's own folder.
class FenetreConfigHote : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FMessages = std::make_unique<TMessagesInstalles>();
    // Created before the configuration file is named, since that file is placed in the folder of
    // the mocked manager.
    FServices = std::make_unique<TGestionnaireServicesEssai>(QUORLIN_GABARIT_GESTIONNAIRE_SERVICES, "config_hote");
    DefinirFichierConfigHttpHote(U((FServices->Dossier() / "hote.json").string()));
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 760, 560);
  }
  void TearDown() override {
    // Frees the form together with the frames it owns, before the manager and the recorded
    // messages that those frames may still use.
    FForme->Free();
    // The file and the group are set by free functions and outlive the fixture. They are reset
    // here and not in the tests, so this is done even when a fatal check has ended a test early.
    DefinirFichierConfigHttpHote(u"");
    DefinirGroupeDroitsDossier(u"");
    FServices.reset();
    FMessages.reset();
    TEssaiIhm::TearDown();
  }
  // Builds the frame in the shown form, then initialises it. The form owns the frame, so a test
  // frees it only when it wants it gone before the end; a second call without that leaves both
  // frames in the form.
  TFrameConfigAdminWindows* Frame(const TypeParamConfigAdminWindows& AParam) {
    auto* frame = Nouveau<TFrameConfigAdminWindows>(FForme);
    frame->SetParent(FForme);
    frame->SetAlign(alClient);
    FForme->Show();
    // Kept apart from the frame returned, because false is a valid outcome: it is what an opening
    // with no tab to show gives.
    FResultatInitialisation = frame->Initialiser(AParam, nullptr, nullptr);
    return frame;
  }
  static TypeParamConfigAdminWindows Param(TypeAffichagesConfigAdminWindows AAffichages) {
    TypeParamConfigAdminWindows p;
    p.Titre = u"Configuration";
    p.Affichages = AAffichages;
    return p;
  }
  // Installs straight through the service manager and not through the window. The description is
  // "Service " plus the title, which the tests find again in the window. The fatal check ends this
  // helper but not the test that called it.
  void Installer(const char16_t* AIdent, const char16_t* ATitre) {
    ASSERT_TRUE(TServiceControlManager::InstallerServiceNT(AIdent, ATitre, String(u"Service ") + ATitre,
                                                           String(u"/opt/quorlin/") + AIdent, u"", u"", u"", {}, true,
                                                           false));
  }
  // Rows are counted from 1, below the titles. Setting the selection from code is followed here by
  // the two updates a user's selection leads to: the details of the service, then the state of the
  // actions.
  static void Selectionner(TFrameConfigAdminWindows* AFrame, std::initializer_list<uint32_t> ALignes) {
    TQuorlinListe* grille = AFrame->ListeServices()->Liste();
    grille->ViderSelectionLignes();
    for (uint32_t l : ALignes) grille->AjouterLigneSelection(l);
    AFrame->ListeServicesSurSelection();
    AFrame->MettreAJourActions();
  }
  // Keeps the order of the services, so a comparison checks how the list is sorted as well as what
  // it holds.
  static std::vector<String> Idents(const std::vector<TypeInfosServiceNT>& AServices) {
    std::vector<String> r;
    for (const TypeInfosServiceNT& s : AServices) r.push_back(s.Ident);
    return r;
  }
  std::vector<String> Textes() const { return FMessages->Messages->Textes(); }

  std::unique_ptr<TMessagesInstalles> FMessages;
  std::unique_ptr<TGestionnaireServicesEssai> FServices;
  TForm* FForme = nullptr;
  bool FResultatInitialisation = false;
};

constexpr TypeAffichagesConfigAdminWindows KServices{TypeAffichageConfigAdminWindows::cawServices};

// Uses the free functions on plain values, so neither a window nor a service manager is needed.
TEST(ServicesHote, EachStateHasItsTextItsColourAndItsActions) {
  struct TCas {
    uint32_t Etat;
    const char16_t* Texte;
    TColor Couleur;
    bool Demarrable, Arretable;
  };
  // An arbitrary colour, different from those the states use: getting it back for states 0 and 8
  // shows that an unknown state keeps the colour of the list.
  const TColor normale = TColor(0x123456);
  // Only the settled states allow something: 1 and 7 can be started, 4 can be stopped. The four
  // states of passage, 2, 3, 5 and 6, allow neither, and an unknown number gives an empty text and
  // no action.
  for (const TCas& c : {TCas{0, u"", normale, false, false}, TCas{1, u"Arrêté", clRed, true, false},
                        TCas{2, u"Démarrage en cours", clGreen, false, false},
                        TCas{3, u"Arrêt en cours", TColor(0x0080FF), false, false},
                        TCas{4, u"Démarré", clGreen, false, true},
                        TCas{5, u"Redémarrage en cours", TColor(0x0080FF), false, false},
                        TCas{6, u"Va être suspendu", TColor(0x0080FF), false, false},
                        TCas{7, u"Suspendu", clRed, true, false}, TCas{8, u"", normale, false, false}}) {
    TypeInfosServiceNT s;
    s.Etat = c.Etat;
    EXPECT_EQ(TexteCelluleService(s, TypeColService::crEtat), c.Texte) << c.Etat;
    EXPECT_EQ(CouleurEtatService(c.Etat, normale), c.Couleur) << c.Etat;
    // Deleting takes the same states as starting.
    EXPECT_EQ(ServiceDemarrable(c.Etat), c.Demarrable) << c.Etat;
    EXPECT_EQ(ServiceArretable(c.Etat), c.Arretable) << c.Etat;
  }
  TypeInfosServiceNT s;
  // Values 0 and 2 share the text "Automatique", and a value outside the known ones, such as 9,
  // gives an empty cell instead of an error.
  for (const auto& [mode, texte] : std::vector<std::pair<uint32_t, String>>{
           {0, u"Automatique"}, {2, u"Automatique"}, {3, u"Manuel"}, {4, u"Désactivé"}, {9, u""}}) {
    s.ModeDemarrage = mode;
    EXPECT_EQ(TexteCelluleService(s, TypeColService::crModeDeDemarrage), texte) << mode;
  }
}

// The services' tab says why its list is empty: no service manager on the
// machine, or no service of the controller under it.
TEST_F(FenetreConfigHote, AnEmptyListOfServicesSaysWhy) {
  {
    SCOPED_TRACE("no service manager");
    // Points to a socket that nothing has created, so the connection fails as it does on a machine
    // without systemd.
    DefinirAdresseBusSystemd(U("unix:path=" + (FServices->Dossier() / "aucun-bus").string()));
    TFrameConfigAdminWindows* frame = Frame(Param(KServices));
    EXPECT_TRUE(frame->Services().empty());
    // Why the menu's installation is greyed, and what is left to do: never
    // that greyed line advised.
    const String dit = frame->LabelTitreListeServices()->Caption();
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // sentence begins; the end of it is left free.
    EXPECT_EQ(dit.rfind(u"Aucun service : systemd ne répond pas sur cette machine", 0), 0u) << U8(dit);
    EXPECT_NE(dit.find(u"« Démarrer le contrôleur »"), String::npos) << U8(dit);
    EXPECT_EQ(dit.find(u"Installer le service"), String::npos) << U8(dit);
    // Freed before the manager starts, so that the second part looks at a frame which has never
    // seen the failure.
    frame->Free();
  }
  // The manager now answers and knows the unit, but nothing is installed yet: the list is still
  // empty, for the other reason.
  FServices->Demarrer("[\"quorlin-a.service\", \"Quorlin - Alpha\", 0]");
  {
    SCOPED_TRACE("none installed");
    TFrameConfigAdminWindows* frame = Frame(Param(KServices));
    EXPECT_TRUE(frame->Services().empty());
    // And how to install it, as the console's Fichier menu names it.
    EXPECT_EQ(frame->LabelTitreListeServices()->Caption(),
              u"Aucun service du contrôleur n'est installé sur cette machine : pour l'installer, choisissez « Installer "
              u"le service systemd du contrôleur » dans le menu Fichier de la console.");
    // Installed since, the list's own title comes back with the list.
    Installer(u"quorlin-a", u"Alpha");
    // The installation was made outside the window, so the list has to be asked to read the
    // services again.
    frame->ActualiserServices();
    EXPECT_EQ(Idents(frame->Services()), std::vector<String>{u"quorlin-a"});
    EXPECT_EQ(frame->LabelTitreListeServices()->Caption(), u"Liste des services systemd QUORLIN :");
  }
}

TEST_F(FenetreConfigHote, ARunningAndAStoppedServiceSelectedAllowBothAndTheQuestionNamesTheStoppedOne) {
  // Three units are known to the manager, but quorlin-0 is installed much later in the test, where
  // its arrival changes the order of the list.
  FServices->Demarrer("[\"quorlin-a.service\", \"Quorlin - Alpha\", 0], [\"quorlin-b.service\", \"Quorlin - Beta\", 0],"
                      " [\"quorlin-0.service\", \"Quorlin - 0\", 0]",
                      true);
  Installer(u"quorlin-a", u"Alpha");
  Installer(u"quorlin-b", u"Beta");
  uint32_t etat = 0;
  int32_t code = 0;
  // Started before the window opens and without it, so "Démarré" on the first row is a state the
  // window has read and not one it has caused.
  ASSERT_TRUE(TServiceControlManager::ChangerEtatServiceNT(u"quorlin-a", KEtatServiceLance, nullptr, etat, code));

  TFrameConfigAdminWindows* frame = Frame(Param(KServices));
  ASSERT_TRUE(FResultatInitialisation);
  EXPECT_TRUE(frame->OngletServices()->TabVisible());
  EXPECT_FALSE(frame->OngletReservations()->TabVisible());
  ASSERT_EQ(Idents(frame->Services()), (std::vector<String>{u"quorlin-a", u"quorlin-b"}));
  EXPECT_EQ(frame->ListeServices()->RowCount(), 3);
  // The arguments are the column and then the row: column 0 is the title, 2 the state and 3 the
  // start mode.
  EXPECT_EQ(frame->ListeServicesSurAccederHint(0, 1), u"Quorlin - Alpha");
  EXPECT_EQ(frame->ListeServicesSurAccederHint(2, 1), u"Démarré");
  EXPECT_EQ(frame->ListeServicesSurAccederHint(2, 2), u"Arrêté");
  EXPECT_EQ(frame->ListeServicesSurAccederHint(3, 2), u"Automatique");
  // The administrator gets the actions as the list's menu.
  ASSERT_NE(frame->MenuServices(), nullptr);
  EXPECT_EQ(frame->ListeServices()->Liste()->PopupMenu, frame->MenuServices());

  Selectionner(frame, {1});
  EXPECT_EQ(frame->EditExecutable()->Text(), u"\"/opt/quorlin/quorlin-a\" -svc");
  EXPECT_TRUE(frame->EditExecutable()->Enabled());
  EXPECT_EQ(frame->LabelContenuDescription()->Caption(), u"Service Alpha");
  // A running service alone: it can be stopped, and there is nothing to start.
  EXPECT_FALSE(frame->ActionLancerService()->Enabled());
  EXPECT_TRUE(frame->ActionArreterService()->Enabled());

  // One running and one stopped service. An action is allowed as soon as one of the selected
  // services can take it, so starting and stopping are both possible here.
  Selectionner(frame, {1, 2});
  EXPECT_EQ(frame->EditExecutable()->Text(), u"2 services sélectionnés");
  EXPECT_FALSE(frame->EditExecutable()->Enabled());
  EXPECT_EQ(frame->LabelContenuDescription()->Caption(), u"");
  for (TAction* a : {frame->ActionLancerService(), frame->ActionArreterService(), frame->ActionSupprimerService()})
    EXPECT_TRUE(a->Enabled()) << U8(a->Name());
  // The captions stay singular with two services selected, because each action concerns one of
  // them: starting applies to Beta and stopping to Alpha.
  EXPECT_EQ(frame->ActionLancerService()->Caption(), u"Lancer le service");
  EXPECT_EQ(frame->ActionArreterService()->Caption(), u"Arrêter le service");

  // "No": nothing is started.
  FMessages->Messages->Reponses = {KReponseNon};
  frame->ActionLancerServiceExecute();
  EXPECT_EQ(Textes(), std::vector<String>{u"Voulez-vous vraiment démarrer le service Quorlin - Beta ?"});
  // The state is asked of the manager itself, so the refusal is checked on the service and not on
  // what the list shows.
  EXPECT_EQ(TServiceControlManager::EtatDuServiceNT(u"quorlin-b"), KEtatServiceArrete);
  FMessages->Messages->Vus.clear();
  FMessages->Messages->Reponses = {KReponseOui};
  frame->ActionLancerServiceExecute();
  // Alpha is selected too but already runs, so the question names Beta alone.
  EXPECT_EQ(Textes(), std::vector<String>{u"Voulez-vous vraiment démarrer le service Quorlin - Beta ?"});
  EXPECT_EQ(TServiceControlManager::EtatDuServiceNT(u"quorlin-b"), KEtatServiceLance);
  ASSERT_EQ(frame->Services().size(), 2u);
  EXPECT_EQ(frame->Services()[1].Etat, KEtatServiceLance);
  // The start refreshed the list and kept both selected.
  EXPECT_EQ(Idents(frame->ServicesSelectionnes()), (std::vector<String>{u"quorlin-a", u"quorlin-b"}));
  // Both services run now: none is left to start, and stopping concerns two, which turns its
  // caption into the plural.
  frame->MettreAJourActions();
  EXPECT_FALSE(frame->ActionLancerService()->Enabled());
  EXPECT_EQ(frame->ActionArreterService()->Caption(), u"Arrêter les services");

  // A service whose title sorts first moves both down a row: still selected.
  Installer(u"quorlin-0", u"0");
  frame->QLbsSkinButtonRefreshClick();
  ASSERT_EQ(Idents(frame->Services()), (std::vector<String>{u"quorlin-0", u"quorlin-a", u"quorlin-b"}));
  // The rows were 1 and 2 and are now 2 and 3: the selection follows the services and not the row
  // numbers. Had the rows been kept, the next stop would have reached quorlin-0.
  EXPECT_EQ(frame->ListeServices()->Liste()->GetLignesSelectionnees(), (std::vector<uint32_t>{2, 3}));

  // Both stopped after one question; then deleted after one question.
  FMessages->Messages->Vus.clear();
  FMessages->Messages->Reponses = {KReponseOui};
  frame->ActionArreterServiceExecute();
  // A single answer was prepared and a single question is expected for the two services; with more
  // than one concerned, no title is given.
  EXPECT_EQ(Textes(), std::vector<String>{u"Voulez-vous vraiment arrêter les services ?"});
  EXPECT_EQ(TServiceControlManager::EtatDuServiceNT(u"quorlin-a"), KEtatServiceArrete);
  EXPECT_EQ(TServiceControlManager::EtatDuServiceNT(u"quorlin-b"), KEtatServiceArrete);
  frame->MettreAJourActions();
  EXPECT_EQ(frame->ActionSupprimerService()->Caption(), u"Supprimer les services");
  FMessages->Messages->Vus.clear();
  FMessages->Messages->Reponses = {KReponseOui};
  frame->ActionSupprimerServiceExecute();
  EXPECT_EQ(Textes(), std::vector<String>{u"Voulez-vous vraiment supprimer les services ?"});
  // Deletion is checked on the unit files. The one of quorlin-0, which was not selected, must
  // still be there.
  EXPECT_FALSE(fs::exists(FServices->Dossier() / "unites/quorlin-a.service"));
  EXPECT_FALSE(fs::exists(FServices->Dossier() / "unites/quorlin-b.service"));
  EXPECT_TRUE(fs::exists(FServices->Dossier() / "unites/quorlin-0.service"));
}

TEST_F(FenetreConfigHote, AFailedStartGivesItsReasonAndAServiceActionFromTheParametersShowsItsOwnMessages) {
  // quorlin-m stops for an update (exit status 101 → 1001), quorlin-f fails.
  FServices->Demarrer("[\"quorlin-m.service\", \"Quorlin - M\", 101], [\"quorlin-f.service\", \"Quorlin - F\", 1]");
  Installer(u"quorlin-m", u"M");
  // No tab is asked for, so the opening comes down to running the service action held in the
  // parameters.
  TypeParamConfigAdminWindows p = Param({});
  p.ServiceWindows.Action = TypeGenreActionServiceWindows::GASW_Demarrage;
  p.ServiceWindows.Identifiant = u"quorlin-m";
  TFrameConfigAdminWindows* frame = Frame(p);
  // No tab: nothing to show but the action's messages.
  EXPECT_FALSE(FResultatInitialisation);
  // This exit status has an explanation of its own, in two messages, where an ordinary failure
  // such as that of quorlin-f below gets one general sentence.
  EXPECT_EQ(Textes(), (std::vector<String>{u"Le nombre maximum d'instances de cette application est atteint sur ce poste",
                                           u"Veuillez renouveler l'opération plus tard."}));

  FMessages->Messages->Vus.clear();
  TypeParamGestionServiceWindows creation;
  creation.Action = TypeGenreActionServiceWindows::GASW_Creation;
  creation.NomApplication = u"Contrôleur";
  creation.Identifiant = u"quorlin-f";
  creation.Titre = u"F";
  creation.Executable = u"/opt/quorlin/f";
  // The same creation three times with different flags: each call returns true, but the three
  // together give one message, so the flags decide whether the success is announced.
  EXPECT_TRUE(frame->ExecuterActionServiceWindows(creation, false, false));
  EXPECT_TRUE(frame->ExecuterActionServiceWindows(creation, false, true));
  EXPECT_TRUE(frame->ExecuterActionServiceWindows(creation, true, false));
  EXPECT_EQ(Textes(), std::vector<String>{u"Le service systemd Contrôleur a bien été installé. Vous pouvez le démarrer."});
  FMessages->Messages->Vus.clear();
  EXPECT_FALSE(frame->ChangerEtatService(u"quorlin-f", KEtatServiceLance));
  // quorlin-f ends with status 1, so the general message is used, with the service's title and not
  // its identifier.
  EXPECT_EQ(Textes(), std::vector<String>{u"L'opération sur le service Quorlin - F n'a pas pu être effectuée !"});
  // A service the manager does not know: false, no message.
  FMessages->Messages->Vus.clear();
  EXPECT_FALSE(frame->ChangerEtatService(u"quorlin-inconnu", KEtatServiceLance));
  EXPECT_TRUE(Textes().empty());
}

TEST_F(FenetreConfigHote, OnlyTheFirstMessageOfAnOpeningIsShownAndThePrefixIsReservedAndSelected) {
  FServices->Demarrer("");
  // Two levels that do not exist yet, so the opening has to create them before it can set the
  // rights; the directory check below relies on it.
  const fs::path dossier = FServices->Dossier() / "config" / "console";
  // A group that exists on any Linux machine, so the change of rights does not depend on how the
  // machine was set up.
  DefinirGroupeDroitsDossier(u"root");
  TypeParamConfigAdminWindows p = Param({TypeAffichageConfigAdminWindows::cawServeurHttp});
  p.DossierConfig = U(dossier.string());
  p.UrlAReserver = u"http://+:8123/essai/";
  p.FiltreReservations = u"/essai";
  TFrameConfigAdminWindows* frame = Frame(p);
  ASSERT_TRUE(FResultatInitialisation);
  EXPECT_TRUE(fs::is_directory(dossier));
  // Shown from the loop, not during the opening.
  EXPECT_TRUE(Textes().empty());
  TBoucle::DuThread().Traiter(0);
  // This opening has both set the rights on the folder and reserved a prefix, but the message of
  // the first operation is the one kept. The reservation is therefore checked in the list and not
  // by a message.
  EXPECT_EQ(Textes(), std::vector<String>{u"Les droits sur le dossier \"" + U(dossier.string()) +
                                          u"\" ont été modifiés avec succès"});
  ASSERT_EQ(frame->Reservations().size(), 1u);
  EXPECT_EQ(frame->Reservations()[0].PrefixeUrl, u"http://+:8123/essai/");
  EXPECT_EQ(frame->DroitsEnClair()[0], u"BUILTIN\\Utilisateurs peut écouter");
  EXPECT_EQ(frame->ListeReservations()->Liste()->GetLignesSelectionnees(), std::vector<uint32_t>{1});
  EXPECT_NE(frame->LabelExplicationReservations()->Caption().find(
                u"Les préfixes d'URL sur fond vert sont ceux dont le chemin commence par \"/essai\"."),
            String::npos);

  // Opened again: already reserved, said once.
  FMessages->Messages->Vus.clear();
  // Without a folder there is no message about rights to come first, so the one about the prefix
  // becomes the first and is shown.
  p.DossierConfig.clear();
  // A new frame with the same prefix: it finds the reservation that the first one wrote in the
  // host configuration file.
  Frame(p);
  TBoucle::DuThread().Traiter(0);
  EXPECT_EQ(Textes(), std::vector<String>{u"Le préfixe d'URL http://+:8123/essai/ est déjà réservé."});
}

// Whatever pages the window shows, the page shown is under a tab that shows,
// and a click on each tab shows its page, the first one included again.
TEST_F(FenetreConfigHote, EachPageShownHasItsTabAndEachTabLeadsToItsPage) {
  FServices->Demarrer("");
  using A = TypeAffichageConfigAdminWindows;
  // The services alone, the HTTP server alone, then both, since the first page shown depends on
  // which tabs are hidden.
  for (const TypeAffichagesConfigAdminWindows affichages :
       {TypeAffichagesConfigAdminWindows{A::cawServices}, TypeAffichagesConfigAdminWindows{A::cawServeurHttp},
        TypeAffichagesConfigAdminWindows{A::cawServeurHttp, A::cawServices}}) {
    TFrameConfigAdminWindows* frame = Frame(Param(affichages));
    TPageControl* onglets = frame->Onglets();
    SCOPED_TRACE(affichages.Contient(A::cawServeurHttp) ? (affichages.Contient(A::cawServices) ? "all" : "http")
                                                         : "services");
    ASSERT_NE(onglets->ActivePage(), nullptr);
    EXPECT_TRUE(onglets->ActivePage()->TabVisible());
    // Compares two truths: the services page comes first exactly when the HTTP server's pages are
    // not asked for.
    EXPECT_EQ(onglets->ActivePage() == frame->OngletServices(), !affichages.Contient(A::cawServeurHttp));
    std::vector<TTabSheet*> visibles;
    for (int32_t i = 0; i < onglets->PageCount(); ++i)
      if (onglets->Pages(i)->TabVisible()) visibles.push_back(onglets->Pages(i));
    // The HTTP server brings two tabs, reservations and bindings, and the services bring one: 3
    // tabs for both, 2 or 1 otherwise.
    EXPECT_EQ(visibles.size(), affichages.Contient(A::cawServeurHttp) ? (affichages.Contient(A::cawServices) ? 3u : 2u) : 1u);
    // The first page is added again at the end because its first click may find it already active
    // and prove nothing; coming back from another page does.
    visibles.push_back(visibles.front());
    for (TTabSheet* page : visibles) {
      // The rectangle is asked for by the page's own index, in which hidden pages count too, and
      // not by its position among the visible ones.
      const TRect r = onglets->TabRect(page->PageIndex());
      onglets->MouseDown(mbLeft, {}, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
      EXPECT_EQ(onglets->ActivePage(), page) << U8(page->Caption());
      EXPECT_TRUE(page->Visible());
    }
    frame->Free();
  }
}

TEST_F(FenetreConfigHote, TheFilterColoursByCaseAndTheCreationLineReservesOnEnterOnly) {
  FServices->Demarrer("");
  TAdminConfigHttp admin;
  // The first two paths differ by the case of one letter and the third has another path
  // altogether, so the filter "/essai" must match only the first.
  for (const char16_t* prefixe : {u"http://+:8123/essai/x/", u"http://+:8123/Essai/y/", u"http://+:8124/autre/"})
    admin.CreerReservation(TypeReservationUrl(prefixe, u"D:(A;;GX;;;BU)"));
  TypeParamConfigAdminWindows p = Param({TypeAffichageConfigAdminWindows::cawServeurHttp});
  p.FiltreReservations = u"/essai";
  TFrameConfigAdminWindows* frame = Frame(p);
  TQuorlinListe* grille = frame->ListeReservations()->Liste();
  ASSERT_EQ(frame->Reservations().size(), 3u);
  // Finds a prefix by its text, so the test does not depend on how the list is sorted. The index
  // in the list plus the fixed title rows gives the grid row; -1 means that the prefix is absent.
  const auto ligne = [&](const String& APrefixe) {
    for (size_t i = 0; i < frame->Reservations().size(); ++i)
      if (frame->Reservations()[i].PrefixeUrl == APrefixe) return grille->FixedRows() + int32_t(i);
    return -1;
  };
  EXPECT_EQ(frame->CouleurFondReservation(ligne(u"http://+:8123/essai/x/"), false), clMoneyGreen);
  // With the second argument true, even the row that matches gets TColor(-1), the same answer as
  // for the rows the filter leaves out.
  EXPECT_EQ(frame->CouleurFondReservation(ligne(u"http://+:8123/essai/x/"), true), TColor(-1));
  EXPECT_EQ(frame->CouleurFondReservation(ligne(u"http://+:8123/Essai/y/"), false), TColor(-1));
  EXPECT_EQ(frame->CouleurFondReservation(ligne(u"http://+:8124/autre/"), false), TColor(-1));
  EXPECT_EQ(frame->ListeReservationsSurAccederInfoFantome(ligne(u"http://+:8124/autre/")), u"http://+:8124/autre/");

  // Tab leaves the creation line without reserving.
  const auto taper = [&](const String& ATexte, uint16_t ATouche) {
    TScriptSaisieEnPlace script({[&] {
      ChampEnSaisie()->SetText(ATexte);
      TaperTouche(ChampEnSaisie(), ATouche, {}, TexteTouche(ATouche));
    }});
    frame->CreerReservationEnPlace();
    EXPECT_FALSE(script.Bloque());
  };
  taper(u"http://+:8125/nouveau/", VK_TAB);
  EXPECT_EQ(frame->Reservations().size(), 3u);
  EXPECT_TRUE(Textes().empty());
  taper(u"http://+:8125/nouveau/", VK_RETURN);
  ASSERT_EQ(frame->Reservations().size(), 4u);
  EXPECT_EQ(Textes(), std::vector<String>{u"Le préfixe d'URL http://+:8125/nouveau/ est maintenant réservé"});
  // The selection counts data rows from 1 while ligne gives a grid row, hence the conversion: a
  // reservation at index 3 of the list is at FixedRows + 3 in the grid and has the number 4 in the
  // selection.
  EXPECT_EQ(grille->GetLignesSelectionnees(),
            std::vector<uint32_t>{uint32_t(ligne(u"http://+:8125/nouveau/") - grille->FixedRows() + 1)});
  // The same again: the store's refusal, as an error.
  FMessages->Messages->Vus.clear();
  taper(u"http://+:8125/nouveau/", VK_RETURN);
  ASSERT_EQ(FMessages->Messages->Vus.size(), 1u);
  EXPECT_EQ(FMessages->Messages->Vus[0].Genre, KGenreMessageErreur);

  // Deleted after the question.
  FMessages->Messages->Vus.clear();
  FMessages->Messages->Reponses = {KReponseOui};
  // Nothing has been selected since the reservation was created, so the question also shows that
  // the refused second attempt left the new row selected.
  frame->ListeReservationsSurSuppression();
  EXPECT_EQ(Textes(), (std::vector<String>{
                          u"Confirmez-vous la suppression de la réservation du préfixe d'URL http://+:8125/nouveau/ ?",
                          u"La réservation du préfixe d'URL http://+:8125/nouveau/ a été supprimée."}));
  EXPECT_EQ(frame->Reservations().size(), 3u);
  // A new object reads the host configuration again, so the deletion is checked in the store and
  // not just in the frame's list.
  EXPECT_EQ(TAdminConfigHttp().ListerReservationsUrl().size(), 3u);
}

// The bindings tab at 96 and 144 dpi: the creation's button on the labels'
// edge and inside its frame, both frames clear of the list under them, and
// the import's frame wide enough for its caption, its top line showing on
// the caption's right.
TEST_F(FenetreConfigHote, TheBindingsFramesHoldTheirButtonAndCaptionClearOfTheList) {
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    // Fixed before the form is sized and the frame is built, so that the whole layout is computed
    // at this resolution.
    FixerDPI(dpi);
    // The size follows the resolution: 760 by 560 at 96 dpi becomes 1140 by 840 at 144.
    FForme->SetBounds(0, 0, dpi * 760 / 96, dpi * 560 / 96);
    TFrameConfigAdminWindows* frame = Frame(Param({TypeAffichageConfigAdminWindows::cawServeurHttp}));
    frame->Onglets()->SetActivePage(frame->OngletLiaisons());
    // The smallest gap allowed, 4 pixels at 96 dpi and 6 at 144.
    const int32_t ecart = dpi * 4 / 96;
    TQLButton* bouton = frame->BtnCreerLiaisons();
    // The frame is reached through the button it contains, which is enough for its measurements.
    const TControl* creation = bouton->Parent();
    EXPECT_EQ(bouton->Left(), frame->CbHote()->Left());
    // The 2 added to the gap leaves room for the line drawn at the bottom of the frame, so the
    // button cannot sit on it.
    EXPECT_GE(creation->Height() - (bouton->Top() + bouton->Height()), ecart + 2) << "the button on the frame's line";
    TQLGroupBox* import = frame->GroupBoxImport();
    for (const TControl* groupe : {creation, static_cast<const TControl*>(import)}) {
      SCOPED_TRACE(ChaineVersUtf8(groupe->Name()));
      // The group's position is relative to the panel that holds it, so the panel's top is added
      // to compare it with the top of the list.
      const int32_t bas = groupe->Parent()->Top() + groupe->Top() + groupe->Height();
      EXPECT_GE(frame->ListeLiaisons()->Top() - bas, ecart) << "the frame flush on the list";
    }
    std::unique_ptr<TBitmap> image = Capturer(import);
    // The frame's left side gives its colour; its top line is the first
    // row of that colour down the left side.
    const TColor cadre = image->Pixel(0, image->Height() / 2);
    // The search goes down column 0 and must end, at the latest, at half height, where the colour
    // itself was taken.
    int32_t ligne = 0;
    while (ligne < image->Height() && image->Pixel(0, ligne) != cadre) ++ligne;
    // Looks at the last few pixels before the right edge, leaving out the last column: 7 of them
    // at 96 dpi, from width - 8 to width - 2, and 10 at 144. A caption that is too wide would
    // cover the line there.
    for (int32_t x = image->Width() - 2 - dpi * 6 / 96; x < image->Width() - 1; ++x)
      EXPECT_EQ(image->Pixel(x, ligne), cadre) << "no top line at " << x << ", the caption over it";
    frame->Free();
  }
  // The resolution is not part of the frame and would stay for the tests that follow. The checks
  // above are not fatal, so this line is reached even when one of them fails.
  FixerDPI(96);
}

// Adds what bindings need: a certificate signed by a test authority, stored in a machine store of
// the test's own, and a chooser that returns it without a dialog.
class LiaisonsHote : public FenetreConfigHote {
protected:
  void SetUp() override {
    FenetreConfigHote::SetUp();
    const fs::path pki = FServices->Dossier() / "pki";
    fs::create_directories(pki);
    Pairs::TAutoriteEssai autorite(pki);
    // The second name is the one the window shows in its certificate column.
    autorite.Signer("serveur", "serveur lie");
    std::ifstream f(autorite.Pkcs12("serveur"), std::ios::binary);
    const TBytes conteneur{std::istreambuf_iterator<char>(f), {}};
    // Stops here if the container could not be read; the test body is then skipped, while TearDown
    // still runs.
    ASSERT_FALSE(conteneur.empty());
    // Both roots, the user's and the machine's, are moved under the test folder before any store
    // is opened, so the certificates of the real machine are neither read nor changed.
    DefinirRacineMagasinsCertificats(false, U((FServices->Dossier() / "utilisateur").string()));
    DefinirRacineMagasinsCertificats(true, U((FServices->Dossier() / "machine").string()));
    FCertificat = ImporterPfx(conteneur, TypeMotDePasseOffusque::Create(u"x"),
                              TypeOptionStockageClesPriveesPfx::oscProcessus, false)
                      ->Certificats()
                      .front();
    // The certificate goes into the machine's personal store, the same MY that the window names
    // when it asks for a choice.
    OuvrirMagasinCertificatsSysteme(u"MY", true)->Ajouter(FCertificat.Get(), u"");
    // The machine trusts the authority.
    fs::create_directories(FServices->Dossier() / "machine" / "ROOT");
    fs::copy_file(autorite.Certificat(), FServices->Dossier() / "machine" / "ROOT" / "autorite.pem");
    TypeDialoguesConfigHote dialogues;
    // Counts the requests, so a test can show that an input error is found before a certificate is
    // asked for.
    dialogues.Choisir = [this](const String& AMagasin) {
      ++FChoix;
      EXPECT_EQ(AMagasin, u"MY");
      return FCertificat;
    };
    DefinirDialoguesConfigHote(dialogues);
  }
  void TearDown() override {
    // The chooser captures this fixture, so it is removed first. The certificate is then released
    // before the base class drops the folder it was stored in.
    DefinirDialoguesConfigHote({});
    DefinirRacineMagasinsCertificats(false, u"");
    DefinirRacineMagasinsCertificats(true, u"");
    FCertificat = nullptr;
    FenetreConfigHote::TearDown();
  }
  TRef<ICertificat> FCertificat;
  int FChoix = 0;
};

TEST_F(LiaisonsHote, HostAndBothDefaultsGiveThreeBindingsAndAnEmptyHostNone) {
  FServices->Demarrer("");
  TFrameConfigAdminWindows* frame = Frame(Param({TypeAffichageConfigAdminWindows::cawServeurHttp}));
  ASSERT_TRUE(frame->CbDefautIpV4()->Enabled());
  // The three bindings expected below include the one for IPv6, so the test stops here on a
  // machine where it is not active.
  ASSERT_TRUE(frame->CbDefautIpV6()->Enabled()) << "IPv6 is not active on this machine";
  const int port = Pairs::PortLibre();
  frame->EdPortTcp()->SetText(IntToStr(port));
  // The two default boxes are not touched and count as ticked, so the host makes the third binding
  // and the caption becomes plural.
  frame->CbHote()->SetChecked(true);
  frame->SurChangementTypesLiaisons();
  EXPECT_EQ(frame->BtnCreerLiaisons()->Caption(), u"Créer les liaisons...");

  // A host binding without a host: the error, no certificate asked.
  frame->EdHote()->SetText(u"  ");
  frame->BtnCreerLiaisonsClick();
  EXPECT_EQ(Textes(), std::vector<String>{
                          u"Vous devez spécifier l'hôte pour lequel vous souhaitez créer une liaison avec un certificat."});
  EXPECT_EQ(FChoix, 0);
  EXPECT_TRUE(frame->Liaisons().empty());

  FMessages->Messages->Vus.clear();
  // The spaces and the capitals are there on purpose: the binding must be stored as "localhost".
  frame->EdHote()->SetText(u" LocalHost ");
  frame->BtnCreerLiaisonsClick();
  EXPECT_EQ(Textes(), std::vector<String>{u"Liaisons créées avec succès"});
  ASSERT_EQ(frame->Liaisons().size(), 3u);
  EXPECT_EQ(frame->Liaisons()[0].Hote, u"localhost");
  EXPECT_EQ(frame->TexteCelluleLiaison(1, TypeColLiaison::crHote), u"localhost");
  EXPECT_EQ(frame->TexteCelluleLiaison(1, TypeColLiaison::crPortTcp), IntToStr(port));
  EXPECT_EQ(frame->TexteCelluleLiaison(1, TypeColLiaison::crCertificat), u"serveur lie");
  EXPECT_EQ(frame->ListeLiaisonsSurAccederInfoFantome(1), u"localhost:" + IntToStr(port) + u" \u2194 serveur lie");
  std::vector<String> hotes;
  // Read through a new object, to see what was stored. The default bindings have no host name of
  // their own and are listed under a text that names the protocol.
  for (const TypeLiaisonCertificat& l : TAdminConfigHttp().ListerLiaisonsCertificats()) hotes.push_back(l.StrHote);
  EXPECT_EQ(hotes, (std::vector<String>{u"localhost", u"Hôte par défaut pour IPv4", u"Hôte par défaut pour IPv6"}));

  // A host the certificate cannot serve: the error, no binding at all.
  FMessages->Messages->Vus.clear();
  // Another port, so the refusal can come from the host alone and not from the bindings that
  // already exist on the first port.
  frame->EdPortTcp()->SetText(IntToStr(port + 1));
  frame->EdHote()->SetText(u"ailleurs.exemple");
  frame->BtnCreerLiaisonsClick();
  EXPECT_EQ(Textes(),
            std::vector<String>{u"Ce certificat ne peut pas être utilisé pour identifier l'hôte ailleurs.exemple."});
  // Both default boxes are still ticked and would have been accepted, yet nothing was added: the
  // certificate is checked against the host before the first binding is created.
  EXPECT_EQ(frame->Liaisons().size(), 3u);

  // One box left: the singular.
  for (TQLCheckBox* c : {frame->CbHote(), frame->CbDefautIpV6()}) c->SetChecked(false);
  frame->SurChangementTypesLiaisons();
  EXPECT_EQ(frame->BtnCreerLiaisons()->Caption(), u"Créer la liaison...");
  EXPECT_FALSE(frame->EdHote()->Enabled());
}

TEST_F(LiaisonsHote, ClosingWithAnHttpsPrefixWithoutBindingAsksAndNoKeepsTheBindingsTabOpen) {
  FServices->Demarrer("");
  const int port = Pairs::PortLibre();
  TypeParamConfigAdminWindows p = Param({TypeAffichageConfigAdminWindows::cawServeurHttp});
  p.UrlAReserver = u"https://+:" + IntToStr(port) + u"/essai/";
  TFrameConfigAdminWindows* frame = Frame(p);
  // Lets the message about the reservation made at opening come out, so that it can be cleared and
  // is not taken for the question on closing.
  TBoucle::DuThread().Traiter(0);
  FMessages->Messages->Vus.clear();
  // A value other than the prefix's port, to show that the refusal to close puts the right one
  // back in the field.
  frame->EdPortTcp()->SetText(u"1");
  FMessages->Messages->Reponses = {KReponseNon};
  bool peutFermer = true;
  frame->AutoriserFermeture(nullptr, peutFermer);
  EXPECT_FALSE(peutFermer);
  ASSERT_EQ(Textes().size(), 1u);
  EXPECT_EQ(Textes()[0], u"Aucune liaison avec un certificat n'a été définie pour le port " + IntToStr(port) +
                             u".\r\nSouhaitez-vous malgré tout fermer cette fenêtre ?");
  // After "Non" the window is ready for the missing step: the bindings tab is in front and the
  // port of the prefix is filled in.
  EXPECT_EQ(frame->EdPortTcp()->Text(), IntToStr(port));
  EXPECT_EQ(frame->Onglets()->ActivePage(), frame->OngletLiaisons());
  // Yes closes.
  FMessages->Messages->Reponses = {KReponseOui};
  // Set to true again because the previous call left false and the handler receives the variable
  // by reference; the caller supplies the starting value.
  peutFermer = true;
  frame->AutoriserFermeture(nullptr, peutFermer);
  EXPECT_TRUE(peutFermer);

  // Bound: no question.
  frame->EdPortTcp()->SetText(IntToStr(port));
  // With the host and IPv6 unticked, a single binding is created, the IPv4 default. It is enough
  // for the port to count as bound.
  frame->CbHote()->SetChecked(false);
  frame->CbDefautIpV6()->SetChecked(false);
  frame->BtnCreerLiaisonsClick();
  FMessages->Messages->Vus.clear();
  frame->AutoriserFermeture(nullptr, peutFermer);
  EXPECT_TRUE(peutFermer);
  EXPECT_TRUE(Textes().empty());
}

TEST_F(LiaisonsHote, EachTabOfTheWindowMatchesItsPicture) {
  FServices->Demarrer("[\"quorlin-a.service\", \"Quorlin - Alpha\", 0], [\"quorlin-b.service\", \"Quorlin - Beta\", 0]");
  // One service running and one stopped, so the picture of the services tab shows two different
  // states.
  Installer(u"quorlin-a", u"Alpha");
  Installer(u"quorlin-b", u"Beta");
  uint32_t etat = 0;
  int32_t code = 0;
  ASSERT_TRUE(TServiceControlManager::ChangerEtatServiceNT(u"quorlin-a", KEtatServiceLance, nullptr, etat, code));
  TAdminConfigHttp admin;
  // Of the two prefixes, the first matches the filter "/essai" and the second does not, so the
  // picture holds a coloured row and a plain one.
  admin.CreerReservation(TypeReservationUrl(u"http://+:8123/essai/", u"D:(A;;GX;;;BU)"));
  admin.CreerReservation(TypeReservationUrl(u"https://+:8443/autre/", u"D:(A;;GX;;;BU)(A;;GX;;;S-1-22-1-0)"));
  TypeLiaisonCertificat liaison;
  // Fills the address and the port of the binding from its key. The thumbprint is added
  // afterwards, since the key says nothing about the certificate.
  ASSERT_TRUE(TypeLiaisonCertificat::LireCle(u"0.0.0.0:8443", liaison));
  liaison.EmpreinteCertificat = FCertificat->Empreinte(BCRYPT_SHA1_ALG_HANDLE);
  admin.CreerLiaisonCertificat(liaison);
  TypeParamConfigAdminWindows p = Param({TypeAffichageConfigAdminWindows::cawServeurHttp,
                                         TypeAffichageConfigAdminWindows::cawServices});
  p.FiltreReservations = u"/essai";
  TFrameConfigAdminWindows* frame = Frame(p);
  // The messages of the opening are dealt with before the pictures, so that none of them comes up
  // between two captures.
  TBoucle::DuThread().Traiter(0);
  // Fatal checks: with a list not filled as expected, the picture comparisons would fail without
  // saying why.
  ASSERT_EQ(frame->Services().size(), 2u);
  ASSERT_EQ(frame->Liaisons().size(), 1u);
  Selectionner(frame, {2});
  // The bindings name the machine's certificate folder by its path, and
  // what it holds in words (the files the store reads there); the test's
  // own folder changes with each run, the picture shows the machine's.
  const String racine = RacineMagasinsCertificats(true);
  EXPECT_NE(frame->LabelExplicationLiaisons()->Caption().find(
                u"le magasin des certificats personnels de cette machine, le dossier " + racine + u"/MY, "),
            String::npos)
      << U8(frame->LabelExplicationLiaisons()->Caption());
  EXPECT_NE(frame->LabelExplicationLiaisons()->Caption().find(u"sa clé privée à côté, dans un fichier de même nom en .key"),
            String::npos)
      << U8(frame->LabelExplicationLiaisons()->Caption());
  // Done after the two checks on the real text, since the caption no longer holds the test's
  // folder from here on.
  frame->LabelExplicationLiaisons()->SetCaption(
      StringReplaceTout(frame->LabelExplicationLiaisons()->Caption(), racine, u"/etc/quorlin/Certificats"));
  for (const auto& [onglet, nom] : std::vector<std::pair<TTabSheet*, std::string>>{
           {frame->OngletReservations(), "ConfigHote_Reservations.png"},
           {frame->OngletLiaisons(), "ConfigHote_Liaisons.png"},
           {frame->OngletServices(), "ConfigHote_Services.png"}}) {
    // The same window is used for the three pictures: changing the active page is the only
    // difference between them, and the whole form is captured, tabs included.
    frame->Onglets()->SetActivePage(onglet);
    std::unique_ptr<TBitmap> image = Capturer(FForme);
    EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / nom)) << nom;
  }
}

} // namespace QuorlinTest::FrameConfigAdminWindowsTest
