// The host configuration window over a mocked service manager and a host
// configuration file of the test's own: the services tab (texts and colours
// of each state, which actions a selection allows, the question naming the
// one service concerned, the selection kept over a refresh that reorders
// the list), the deferred message of an opening (only the first one), the
// prefix reserved on opening, and the service action run from parameters.
#include "console/settings/FrameConfigAdminWindows.h"

#include "common/foundation/ServiceControlManager.h"
#include "http/hostconfig/AdminConfigHttp.h"
#include "http/hostconfig/ConfigAdminWindows.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Actions.h"
#include "platform/ihm/Onglets.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "tests/support/GestionnaireServicesEssai.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace QuorlinTest::FrameConfigAdminWindowsTest {

using namespace Quorlin;
namespace fs = std::filesystem;

class FenetreConfigHote : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FMessages = std::make_unique<TMessagesInstalles>();
    FServices = std::make_unique<TGestionnaireServicesEssai>(QUORLIN_GABARIT_GESTIONNAIRE_SERVICES, "config_hote");
    DefinirFichierConfigHttpHote(U((FServices->Dossier() / "hote.json").string()));
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 760, 560);
  }
  void TearDown() override {
    FForme->Free();
    DefinirFichierConfigHttpHote(u"");
    DefinirGroupeDroitsDossier(u"");
    FServices.reset();
    FMessages.reset();
    TEssaiIhm::TearDown();
  }
  TFrameConfigAdminWindows* Frame(const TypeParamConfigAdminWindows& AParam) {
    auto* frame = Nouveau<TFrameConfigAdminWindows>(FForme);
    frame->SetParent(FForme);
    frame->SetAlign(alClient);
    FForme->Show();
    FResultatInitialisation = frame->Initialiser(AParam, nullptr, nullptr);
    return frame;
  }
  static TypeParamConfigAdminWindows Param(TypeAffichagesConfigAdminWindows AAffichages) {
    TypeParamConfigAdminWindows p;
    p.Titre = u"Configuration";
    p.Affichages = AAffichages;
    return p;
  }
  void Installer(const char16_t* AIdent, const char16_t* ATitre) {
    ASSERT_TRUE(TServiceControlManager::InstallerServiceNT(AIdent, ATitre, String(u"Service ") + ATitre,
                                                           String(u"/opt/quorlin/") + AIdent, u"", u"", u"", {}, true,
                                                           false));
  }
  static void Selectionner(TFrameConfigAdminWindows* AFrame, std::initializer_list<uint32_t> ALignes) {
    TQuorlinListe* grille = AFrame->ListeServices()->Liste();
    grille->ViderSelectionLignes();
    for (uint32_t l : ALignes) grille->AjouterLigneSelection(l);
    AFrame->ListeServicesSurSelection();
    AFrame->MettreAJourActions();
  }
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

TEST(ServicesHote, EachStateHasItsTextItsColourAndItsActions) {
  struct TCas {
    uint32_t Etat;
    const char16_t* Texte;
    TColor Couleur;
    bool Demarrable, Arretable;
  };
  const TColor normale = TColor(0x123456);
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
  for (const auto& [mode, texte] : std::vector<std::pair<uint32_t, String>>{
           {0, u"Automatique"}, {2, u"Automatique"}, {3, u"Manuel"}, {4, u"Désactivé"}, {9, u""}}) {
    s.ModeDemarrage = mode;
    EXPECT_EQ(TexteCelluleService(s, TypeColService::crModeDeDemarrage), texte) << mode;
  }
}

TEST_F(FenetreConfigHote, ARunningAndAStoppedServiceSelectedAllowBothAndTheQuestionNamesTheStoppedOne) {
  FServices->Demarrer("[\"quorlin-a.service\", \"Quorlin - Alpha\", 0], [\"quorlin-b.service\", \"Quorlin - Beta\", 0],"
                      " [\"quorlin-0.service\", \"Quorlin - 0\", 0]",
                      true);
  Installer(u"quorlin-a", u"Alpha");
  Installer(u"quorlin-b", u"Beta");
  uint32_t etat = 0;
  int32_t code = 0;
  ASSERT_TRUE(TServiceControlManager::ChangerEtatServiceNT(u"quorlin-a", KEtatServiceLance, nullptr, etat, code));

  TFrameConfigAdminWindows* frame = Frame(Param(KServices));
  ASSERT_TRUE(FResultatInitialisation);
  EXPECT_TRUE(frame->OngletServices()->TabVisible());
  EXPECT_FALSE(frame->OngletReservations()->TabVisible());
  ASSERT_EQ(Idents(frame->Services()), (std::vector<String>{u"quorlin-a", u"quorlin-b"}));
  EXPECT_EQ(frame->ListeServices()->RowCount(), 3);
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
  EXPECT_FALSE(frame->ActionLancerService()->Enabled());
  EXPECT_TRUE(frame->ActionArreterService()->Enabled());

  Selectionner(frame, {1, 2});
  EXPECT_EQ(frame->EditExecutable()->Text(), u"2 services sélectionnés");
  EXPECT_FALSE(frame->EditExecutable()->Enabled());
  EXPECT_EQ(frame->LabelContenuDescription()->Caption(), u"");
  for (TAction* a : {frame->ActionLancerService(), frame->ActionArreterService(), frame->ActionSupprimerService()})
    EXPECT_TRUE(a->Enabled()) << U8(a->Name());
  EXPECT_EQ(frame->ActionLancerService()->Caption(), u"Lancer le service");
  EXPECT_EQ(frame->ActionArreterService()->Caption(), u"Arrêter le service");

  // "No": nothing is started.
  FMessages->Messages->Reponses = {KReponseNon};
  frame->ActionLancerServiceExecute();
  EXPECT_EQ(Textes(), std::vector<String>{u"Voulez-vous vraiment démarrer le service Quorlin - Beta ?"});
  EXPECT_EQ(TServiceControlManager::EtatDuServiceNT(u"quorlin-b"), KEtatServiceArrete);
  FMessages->Messages->Vus.clear();
  FMessages->Messages->Reponses = {KReponseOui};
  frame->ActionLancerServiceExecute();
  EXPECT_EQ(Textes(), std::vector<String>{u"Voulez-vous vraiment démarrer le service Quorlin - Beta ?"});
  EXPECT_EQ(TServiceControlManager::EtatDuServiceNT(u"quorlin-b"), KEtatServiceLance);
  ASSERT_EQ(frame->Services().size(), 2u);
  EXPECT_EQ(frame->Services()[1].Etat, KEtatServiceLance);
  // The start refreshed the list and kept both selected.
  EXPECT_EQ(Idents(frame->ServicesSelectionnes()), (std::vector<String>{u"quorlin-a", u"quorlin-b"}));
  frame->MettreAJourActions();
  EXPECT_FALSE(frame->ActionLancerService()->Enabled());
  EXPECT_EQ(frame->ActionArreterService()->Caption(), u"Arrêter les services");

  // A service whose title sorts first moves both down a row: still selected.
  Installer(u"quorlin-0", u"0");
  frame->QLbsSkinButtonRefreshClick();
  ASSERT_EQ(Idents(frame->Services()), (std::vector<String>{u"quorlin-0", u"quorlin-a", u"quorlin-b"}));
  EXPECT_EQ(frame->ListeServices()->Liste()->GetLignesSelectionnees(), (std::vector<uint32_t>{2, 3}));

  // Both stopped after one question; then deleted after one question.
  FMessages->Messages->Vus.clear();
  FMessages->Messages->Reponses = {KReponseOui};
  frame->ActionArreterServiceExecute();
  EXPECT_EQ(Textes(), std::vector<String>{u"Voulez-vous vraiment arrêter les services ?"});
  EXPECT_EQ(TServiceControlManager::EtatDuServiceNT(u"quorlin-a"), KEtatServiceArrete);
  EXPECT_EQ(TServiceControlManager::EtatDuServiceNT(u"quorlin-b"), KEtatServiceArrete);
  frame->MettreAJourActions();
  EXPECT_EQ(frame->ActionSupprimerService()->Caption(), u"Supprimer les services");
  FMessages->Messages->Vus.clear();
  FMessages->Messages->Reponses = {KReponseOui};
  frame->ActionSupprimerServiceExecute();
  EXPECT_EQ(Textes(), std::vector<String>{u"Voulez-vous vraiment supprimer les services ?"});
  EXPECT_FALSE(fs::exists(FServices->Dossier() / "unites/quorlin-a.service"));
  EXPECT_FALSE(fs::exists(FServices->Dossier() / "unites/quorlin-b.service"));
  EXPECT_TRUE(fs::exists(FServices->Dossier() / "unites/quorlin-0.service"));
}

TEST_F(FenetreConfigHote, AFailedStartGivesItsReasonAndAServiceActionFromTheParametersShowsItsOwnMessages) {
  // quorlin-m stops for an update (exit status 101 → 1001), quorlin-f fails.
  FServices->Demarrer("[\"quorlin-m.service\", \"Quorlin - M\", 101], [\"quorlin-f.service\", \"Quorlin - F\", 1]");
  Installer(u"quorlin-m", u"M");
  TypeParamConfigAdminWindows p = Param({});
  p.ServiceWindows.Action = TypeGenreActionServiceWindows::GASW_Demarrage;
  p.ServiceWindows.Identifiant = u"quorlin-m";
  TFrameConfigAdminWindows* frame = Frame(p);
  // No tab: nothing to show but the action's messages.
  EXPECT_FALSE(FResultatInitialisation);
  EXPECT_EQ(Textes(), (std::vector<String>{u"Le nombre maximum d'instances de cette application est atteint sur ce poste",
                                           u"Veuillez renouveler l'opération plus tard."}));

  FMessages->Messages->Vus.clear();
  TypeParamGestionServiceWindows creation;
  creation.Action = TypeGenreActionServiceWindows::GASW_Creation;
  creation.NomApplication = u"Contrôleur";
  creation.Identifiant = u"quorlin-f";
  creation.Titre = u"F";
  creation.Executable = u"/opt/quorlin/f";
  EXPECT_TRUE(frame->ExecuterActionServiceWindows(creation, false, false));
  EXPECT_TRUE(frame->ExecuterActionServiceWindows(creation, false, true));
  EXPECT_TRUE(frame->ExecuterActionServiceWindows(creation, true, false));
  EXPECT_EQ(Textes(), std::vector<String>{u"Le service Windows Contrôleur a bien été installé. Vous pouvez le démarrer."});
  FMessages->Messages->Vus.clear();
  EXPECT_FALSE(frame->ChangerEtatService(u"quorlin-f", KEtatServiceLance));
  EXPECT_EQ(Textes(), std::vector<String>{u"L'opération sur le service Quorlin - F n'a pas pu être effectuée !"});
  // A service the manager does not know: false, no message.
  FMessages->Messages->Vus.clear();
  EXPECT_FALSE(frame->ChangerEtatService(u"quorlin-inconnu", KEtatServiceLance));
  EXPECT_TRUE(Textes().empty());
}

TEST_F(FenetreConfigHote, OnlyTheFirstMessageOfAnOpeningIsShownAndThePrefixIsReservedAndSelected) {
  FServices->Demarrer("");
  const fs::path dossier = FServices->Dossier() / "config" / "console";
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
  p.DossierConfig.clear();
  Frame(p);
  TBoucle::DuThread().Traiter(0);
  EXPECT_EQ(Textes(), std::vector<String>{u"Le préfixe d'URL http://+:8123/essai/ est déjà réservé."});
}

} // namespace QuorlinTest::FrameConfigAdminWindowsTest
