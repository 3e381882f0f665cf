// The controller's entity against the real controller over its local
// socket: its pages, the login that loads the copy of the user base, the
// title, and the controller put out of and into service by its action.
#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/core/tests/PlanMenuEssai.h"
#include "console/core/GestionMenuConfigurationAdminServeur.h"
#include "platform/ihm/Menus.h"
#include "console/settings/FrameBandeauRoduruzivaVN.h"
#include "console/settings/FrameAdministrationADistance.h"
#include "console/settings/FrameParametreSecuriteClientServeur.h"
#include "console/settings/PanneauControleSecuriteClientServeur.h"
#include "console/core/GestionCacheParametresSecurite.h"
#include "console/core/MoteurAffichageAS.h"
#include "platform/ihm/Form.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "console/settings/GestionASBaseUTI.h"
#include "console/settings/GestionASPublicationServeur.h"
#include "console/settings/GestionServeurAdministreRoduruzivaVN.h"

#include "console/core/GroupesOngletsAffichages.h"
#include "console/core/I_VerrouillageAdministrationAuthentification.h"
#include "operations/update/ClientSvcMaj.h"
#include "serialisation/I_GestionGlobaleEvenements.h"
#include "platform/ihm/Actions.h"
#include "platform/ihm/Boutons.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLSkinPanel.h"
#include "security/SessionsClientsHttp.h"
#include "sessions/rights/Droits.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/I_MonsieurFiche.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/TableUTI_Utilisateur.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace QuorlinTest::EntiteControleurReelTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;

class EntiteControleurReel : public TEssaiConsole {
protected:
  // An entity of the console's factory on that link, freed with the test.
  TGestionServeurAdministreRoduruzivaVN* Entite(IFabriqueConnecteursServicesCommunication* AFabrique) {
    TypeServicesConsoleRoduruzivaVN services;
    services.Attente = FConsole->Attente;
    services.GestionTraitementDiffere = TRef<IGestionTraitementDiffere>(FConsole->Traitements.Get());
    services.InformationApplication = InformationConsole();
    services.IdentiteClient = TUtilitaireInfoProtection::ConstruireInfoStd(services.InformationApplication.Get());
    TRef<TInstanciateurGestionServeurAdministreRoduruzivaVN> instanciateur(
        Nouveau<TInstanciateurGestionServeurAdministreRoduruzivaVN>(services));
    instanciateur->SetVerrouillage(static_cast<IVerrouillageAdministrationAuthentification*>(FConsole->Verrou.Get()));
    auto* entite = static_cast<TGestionServeurAdministreRoduruzivaVN*>(
        instanciateur->CreerGestionServeurAdministre(AFabrique, u"{3C1D2B4A-5E6F-4A7B-8C9D-0E1F2A3B4C5D}"));
    FEntites.emplace_back(entite);
    FConsole->Verrou->Active = entite;
    return entite;
  }
  // The entity of the controller's pipe, logged in as the first super
  // administrator it makes.
  TGestionServeurAdministreRoduruzivaVN* EntiteConnectee(TControleurEssai& AControleur) {
    FFabriques.emplace_back(Nouveau<TFabriqueConnecteursClientsTubesNommes>(AControleur.NomTube()));
    TGestionServeurAdministreRoduruzivaVN* entite = Entite(FFabriques.back().Get());
    EXPECT_TRUE(FConsole->Attendre([&] { return entite->GetEtat() >= ESA_Arrete; }, 15000)) << AControleur.Sortie();
    FConsole->Dialogues->NouveauxUtilisateurs.push_back({u"Premier", u"Admin", KLoginAdmin, KMotDePasseAdmin});
    EXPECT_TRUE(entite->Authentifier()) << AControleur.Sortie();
    return entite;
  }
  // The frame of a page of the entity, in AForme.
  template <class T> static T* PageDe(TEntiteAdministrable* AEntite, const char16_t* AIdentifiant, TForm* AForme) {
    auto* onglet = static_cast<TAffichageAS*>(AEntite->CollectionAffichage()->GetItemFromID(AIdentifiant));
    if (!onglet) return nullptr;
    auto* page = dynamic_cast<T*>(onglet->Instanciateur->CreerFrame(AForme));
    if (page) page->SetParent(AForme);
    return page;
  }
  void LibererEntites() {
    if (FConsole) FConsole->Verrou->Active = nullptr;
    FEntites.clear();
  }
  void TearDown() override {
    LibererEntites();
    TEssaiConsole::TearDown();
  }

  static std::vector<String> Pages(TEntiteAdministrable* AEntite) {
    std::vector<String> pages;
    TCollectionAffichage* collection = AEntite->CollectionAffichage();
    for (int32_t i = 0; collection && i < collection->Nombre(); ++i)
      pages.push_back(collection->GetItemFromIndex(i)->Identifiant);
    return pages;
  }
  static String PageCourante(TEntiteAdministrable* AEntite) {
    TObjetAffichage* courante = AEntite->CollectionAffichage()->ObjetAffichageCourant();
    return courante ? courante->Identifiant : String();
  }
  static String Titre(TEntiteAdministrable* AEntite) { return AEntite->GetTitre(); }

private:
  struct TLibereur {
    void operator()(TGestionServeurAdministreRoduruzivaVN* A) const { A->Liberer(); }
  };
  std::vector<std::unique_ptr<TGestionServeurAdministreRoduruzivaVN, TLibereur>> FEntites;
  std::vector<TRef<IFabriqueConnecteursServicesCommunication>> FFabriques;
};

const std::vector<String> KPagesLocales = {u"RUVUVERES",          u"UTILISATEURS", u"PARAMETRESCONNEXION",
                                           u"DELEGUERAUTHENTIFICATION", u"PARAMETRESSECURITE", u"MISEAJOUR",
                                           u"JOURNALADMIN",       u"ADMINISTRATIONDISTANCE"};

TEST_F(EntiteControleurReel, UnControleurDistantNaPasLaPageDAdministrationADistance) {
  TypeAdresseSocket adresse{};
  ASSERT_TRUE(TexteVersAdresseIP(u"127.0.0.1:1", adresse));
  TRef<IFabriqueConnecteursServicesCommunication> fabrique(
      Nouveau<TFabriqueConnecteursClientsSockets>(adresse, u"127.0.0.1", nullptr));
  TGestionServeurAdministreRoduruzivaVN* entite = Entite(fabrique.Get());
  std::vector<String> attendues = KPagesLocales;
  attendues.pop_back();
  EXPECT_EQ(Pages(entite), attendues);
  EXPECT_EQ(PageCourante(entite), u"RUVUVERES");
  // Unreachable: nothing in service, nobody connected.
  EXPECT_LE(entite->GetEtat(), ESA_ServiceInstalle);
  EXPECT_EQ(Titre(entite).find(u"connecté"), String::npos);

  // Its banner: off, the button bound to the service unit's action and
  // kept 6 px from the right edge whatever the width; no copy, no password
  // change.
  std::unique_ptr<TFrameBandeauRoduruzivaVN> bandeau(Nouveau<TFrameBandeauRoduruzivaVN>(nullptr, nullptr, clWhite));
  bandeau->LierEntite(entite);
  EXPECT_EQ(bandeau->LabelEtat()->Caption(), u"Contrôleur éteint");
  EXPECT_EQ(bandeau->ActionBouton(), entite->ActionServiceWindows());
  EXPECT_EQ(bandeau->AvecBouclier(), !entite->EstAdministrateurWindows());
  for (int32_t largeur : {400, 750, 1110}) {
    bandeau->SetWidth(largeur);
    ASSERT_EQ(bandeau->PanelEtat()->Width(), largeur);
    EXPECT_EQ(bandeau->BtnAction()->Left() + bandeau->BtnAction()->Width(), largeur - 6) << largeur;
  }
  bandeau->ActionModifierMotDePasse()->Update();
  EXPECT_FALSE(bandeau->ActionModifierMotDePasse()->Enabled());
  std::vector<TypeInfosMenus> menus;
  bandeau->ConstruireMenus(menus);
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[1].MenusPeres.size(), 2u);
  EXPECT_EQ(menus[1].MenusPeres[1].Caption, u"Utilitaires");
  EXPECT_EQ(menus[1].MenusPeres[1].GroupIndex, 50);
  EXPECT_EQ(menus[1].Actions[0].Action, bandeau->ActionModifierMotDePasse());
  bandeau.reset();

  // Made by its factory beside the configuration menu, the banner puts the
  // controller's mail entries at the menu's head (this one is remote: no
  // SMTP settings of its own).
  {
    TPopupMenu* menu = Nouveau<TPopupMenu>(nullptr);
    auto* module = Nouveau<TGestionMenuConfigurationAdminServeur>(menu, entite, nullptr, nullptr);
    module->SetMenu(menu->Items());
    module->Ajuster();
    TRef<IInstanciateurFrameAdminServeur> fabriqueBandeau(Nouveau<TInstanciateurFrameBandeauRoduruzivaVN>());
    std::vector<TypeInfosMenus> menusFabrique;
    TRef<IInterface> assistance;
    std::unique_ptr<TControl> fait(fabriqueBandeau->CreerFrameBandeau(nullptr, nullptr, entite, nullptr, clWhite, u"",
                                                                     module, menusFabrique, assistance));
    menu->PreparerAffichage();
    const std::string plan = PlanMenu(menu->Items());
    EXPECT_EQ(plan.rfind("Configuration des comptes e-mails,-,Gérer les profils d'envoi d'e-mails,", 0), 0u) << plan;
    fait.reset();
    menu->Free();
  }

  // The copy closed: a lock queues nothing, a logout its closing.
  TGestionASBaseUTI* base = entite->GestionASBaseUTI();
  ASSERT_TRUE(FConsole->Attendre([&] { return !FConsole->Traitements->TraitementEnAttente(); }));
  base->SurDeLogin(true);
  EXPECT_FALSE(FConsole->Traitements->TraitementEnAttente());
  base->SurDeLogin(false);
  EXPECT_TRUE(FConsole->Traitements->TraitementEnAttente());
  // A load whose session object went runs as nothing.
  base->ProgrammerChargement(true, TGUID::Nouveau(), 1);
  LibererEntites();
  EXPECT_TRUE(FConsole->Attendre([&] { return !FConsole->Traitements->TraitementEnAttente(); }));
}

TEST_F(EntiteControleurReel, ConnexionCopieDeLaBaseEtMiseEnServiceParLAction) {
  TControleurEssai controleur;
  ASSERT_TRUE(controleur.Demarrer());
  TDossierExecutionEssai execution(controleur.Banc.Execution());
  TRef<IFabriqueConnecteursServicesCommunication> fabrique(
      Nouveau<TFabriqueConnecteursClientsTubesNommes>(controleur.NomTube()));
  TGestionServeurAdministreRoduruzivaVN* entite = Entite(fabrique.Get());
  EXPECT_EQ(Pages(entite), KPagesLocales);
  EXPECT_EQ(PageCourante(entite), u"RUVUVERES");
  ASSERT_TRUE(FConsole->Attendre([&] { return entite->GetEtat() >= ESA_Arrete; }, 15000))
      << U8(entite->DerniereErreur()) << controleur.Sortie();
  TGestionASBaseUTI* base = entite->GestionASBaseUTI();
  EXPECT_FALSE(base->EstOuverte());
  EXPECT_EQ(Titre(entite).find(u"connecté"), String::npos);

  // The first super administrator made at the first login: the copy is
  // downloaded after the login, and again (closed first) after the login
  // that follows the creation.
  int telechargements = 0;
  std::vector<bool> ouverteAvant;
  base->OnTelechargement = [&] {
    ++telechargements;
    ouverteAvant.push_back(base->GestionBaseUtilisateurs()->NetBaseUTI() != nullptr);
  };
  std::vector<String> messages;
  TRepondeurBoites repondeur;
  for (int i = 0; i < 4; ++i) repondeur.Ajouter(Noter(TRepondeurBoites::Fermeture(), messages));
  FConsole->Dialogues->NouveauxUtilisateurs.push_back({u"Premier", u"Admin", KLoginAdmin, KMotDePasseAdmin});
  ASSERT_TRUE(entite->Authentifier()) << (repondeur.Textes().empty() ? std::string() : U8(repondeur.Textes()[0]))
                                       << FConsole->Dialogues->TitresNouvelUtilisateur.size() << " "
                                       << FConsole->Dialogues->LoginsProposes.size() << " " << telechargements << " "
                                       << entite->Verrouille() << controleur.Sortie();
  EXPECT_EQ(telechargements, 2);
  ASSERT_TRUE(base->EstOuverte());
  EXPECT_TRUE(base->GetBaseUTI()->Utilisateur()->ExisteSuperAdministrateurActif(false));
  EXPECT_EQ(entite->GetEtat(), ESA_Arrete);
  std::unique_ptr<TFrameBandeauRoduruzivaVN> bandeau(Nouveau<TFrameBandeauRoduruzivaVN>(nullptr, nullptr, clWhite));
  bandeau->LierEntite(entite);
  EXPECT_EQ(bandeau->LabelEtat()->Caption(), u"Contrôleur arrêté");
  EXPECT_EQ(bandeau->BtnAction()->Caption(), u"Activer le contrôleur");
  bandeau->ActionModifierMotDePasse()->Update();
  EXPECT_TRUE(bandeau->ActionModifierMotDePasse()->Enabled());
  const String titre = Titre(entite);
  EXPECT_NE(titre.find(u" - "), String::npos) << U8(titre);
  EXPECT_TRUE(titre.size() > 8 && titre.substr(titre.size() - 8) == u"connecté") << U8(titre);

  // Back with its super administrator, the controller is in service from
  // its start; the usual login then loads the copy again.
  ASSERT_TRUE(controleur.Arreter());
  ASSERT_TRUE(FConsole->Attendre([&] { return entite->GetEtat() <= ESA_ServiceInstalle; }));
  ASSERT_TRUE(controleur.Demarrer());
  ASSERT_TRUE(FConsole->Attendre([&] { return entite->GetEtat() >= ESA_Arrete; }, 15000))
      << U8(entite->DerniereErreur());
  FConsole->Dialogues->Logins.push_back({KLoginAdmin, KMotDePasseAdmin});
  ASSERT_TRUE(entite->Authentifier());
  EXPECT_TRUE(base->EstOuverte());
  // Its publication starts a moment after its link: asked until it is on
  // (each question is a call, so it is asked between waits, not in one).
  for (int i = 0; i < 150; ++i) {
    entite->GestionASPublication()->Actualiser();
    if (entite->GetEtat() == ESA_EnService) break;
    FConsole->Attendre([] { return false; }, 100);
  }
  // What the controller says of its publication came back with it.
  EXPECT_NE(entite->GestionASPublication()->Parametres().PortTCP, 0);

  // In service, the action offers to deactivate; deactivated, the reverse.
  TAction* action = entite->ActionActivation();
  action->Update();
  EXPECT_EQ(action->Caption(), u"Désactiver le contrôleur");
  action->Execute();
  ASSERT_TRUE(messages.empty()) << U8(messages.front()) << controleur.Sortie();
  EXPECT_FALSE(entite->GestionASPublication()->Actif());
  EXPECT_EQ(entite->GetEtat(), ESA_Arrete);
  action->Update();
  EXPECT_EQ(action->Caption(), u"Activer le contrôleur");
  action->Execute();
  ASSERT_TRUE(messages.empty()) << U8(messages.front()) << controleur.Sortie();
  EXPECT_TRUE(entite->GestionASPublication()->Actif());
  EXPECT_EQ(entite->GetEtat(), ESA_EnService);
  bandeau->SurChangementEtat(entite);
  EXPECT_EQ(bandeau->LabelEtat()->Caption(), u"Contrôleur en service");
  EXPECT_EQ(bandeau->BtnAction()->Caption(), u"Désactiver le contrôleur");
  action->Update();
  EXPECT_EQ(action->Caption(), u"Désactiver le contrôleur");

  // A user without the right to put the controller in or out of service:
  // refused by the console, nothing sent, the controller still in service.
  TRef<ISessionUtilisateur> session = entite->GestionSessions()->GetAccesseurSessionCourante()->GetSessionCourante();
  ASSERT_TRUE(session);
  session->AjouterExtensionTemporaire(
      IDroitAdministrationServeur::IID,
      TRef<IDroitAdministrationServeur>(Nouveau<TDroitAdministrationServeur>(MasqueDroitsSuperAdministrateur & ~4))
          .Get());
  action->Execute();
  EXPECT_EQ(messages, std::vector<String>{u"Droits insuffisants"});
  session->RetirerExtensionTemporaire(IDroitAdministrationServeur::IID);
  entite->GestionASPublication()->Actualiser();
  EXPECT_TRUE(entite->GestionASPublication()->Actif());
  EXPECT_EQ(entite->GetEtat(), ESA_EnService);

  // A lock closes the copy on the main loop.
  FConsole->Verrou->AppliquerVerrouillage(true);
  EXPECT_TRUE(FConsole->Attendre([&] { return !base->EstOuverte(); }));
}

// The security page built by the entity's page table, on the controller:
// a level set on the page is the controller's, a bit the page has no box
// for stays set through the page's changes, and the only block of a list
// deleted leaves the controller's list empty.
TEST_F(EntiteControleurReel, PageSecuriteSurLeControleur) {
  TControleurEssai controleur;
  ASSERT_TRUE(controleur.Demarrer());
  TDossierExecutionEssai execution(controleur.Banc.Execution());
  TRepondeurBoites repondeur;
  TGestionServeurAdministreRoduruzivaVN* entite = EntiteConnectee(controleur);
  ASSERT_FALSE(entite->Verrouille());

  TRef<IServiceSecuriteServeurTCP> service;
  ASSERT_TRUE(entite->GetObjet<TGestionCacheParametresSecurite>()->ObtenirServiceSecurite(service));
  TypeBlocsIpBlacklistage blocs;
  blocs[size_t(TypeParametreSecuriteClientServeur::ParametreSecurite_AdressePrivilegiee)] = {
      ChaineVersBlocIp(u"192.168.10.0/24")};
  service->SetBlocsIpBlacklistage(blocs);
  service->SetInterdictionApplication(TypeParametreInterdictionApplication{2});

  std::unique_ptr<TForm> forme(Nouveau<TForm>(nullptr));
  forme->SetBounds(0, 0, 1000, 700);
  auto* page = PageDe<TFicheParametreSecuriteClientServeur>(entite, u"PARAMETRESSECURITE", forme.get());
  ASSERT_NE(page, nullptr);
  forme->Show();
  EXPECT_EQ(page->ListeAdressesPrivilegieesClient()->RowCount(), 3);
  EXPECT_TRUE(page->PanelServeur()->Visible());

  page->TrackBarNiveauSecurite()->SetPosition(4);
  EXPECT_TRUE(repondeur.Textes().empty()) << U8(repondeur.Textes().front());
  EXPECT_EQ(service->GetNiveauSecurite(), 4);
  EXPECT_EQ(page->LabelTitreTexteNiveauSecurite()->Caption(), u"Niveau élevé");
  page->RadioButtonControlerParDefaut()->Click();

  int32_t niveau = 0;
  bool filtrage = false, parInterdiction = false, consistant = false;
  TypeParametreInterdictionApplication interdiction;
  service->GetParametres(niveau, filtrage, parInterdiction, interdiction, blocs, consistant);
  EXPECT_TRUE(parInterdiction);
  EXPECT_EQ(interdiction.FValeur & 2, 2u) << "the bit without a box is the controller's";

  TQLSkinListe* privilegiees = page->ListeAdressesPrivilegieesClient();
  privilegiees->Liste()->AjouterLigneSelection(1);
  page->SupprimerSelectionListe(privilegiees);
  EXPECT_EQ(privilegiees->RowCount(), 2);
  service->GetParametres(niveau, filtrage, parInterdiction, interdiction, blocs, consistant);
  EXPECT_TRUE(blocs[size_t(TypeParametreSecuriteClientServeur::ParametreSecurite_AdressePrivilegiee)].empty());
  EXPECT_EQ(interdiction.FValeur & 2, 2u);
  EXPECT_TRUE(repondeur.Textes().empty());

  // The remote administration page of this machine's controller shows its
  // settings as the entity's copy read them.
  auto* gestion = entite->GetObjet<TGestionASAdministrationADistance>();
  ASSERT_NE(gestion, nullptr);
  gestion->Actualiser();
  auto* distance = PageDe<TFrameAdministrationADistance>(entite, u"ADMINISTRATIONDISTANCE", forme.get());
  ASSERT_NE(distance, nullptr);
  EXPECT_NE(gestion->Parametres.PortTCP, 0);
  EXPECT_EQ(distance->PanelEditPort()->Caption(), IntToStr(gestion->Parametres.PortTCP));
  EXPECT_EQ(distance->Edition().NombreBlocsIp, int32_t(gestion->BlocsIpAutorises.size()));
  forme.reset();
}

// A peer from 127.0.0.2 that sends the controller's TCP server bytes that
// are no frame; true once the server closed on it.
bool PairIllisibleDepuis127002(uint16_t APort) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in source{};
  source.sin_family = AF_INET;
  ::inet_pton(AF_INET, "127.0.0.2", &source.sin_addr);
  sockaddr_in cible{};
  cible.sin_family = AF_INET;
  cible.sin_port = htons(APort);
  cible.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ferme = false;
  if (::bind(s, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0 &&
      ::connect(s, reinterpret_cast<sockaddr*>(&cible), sizeof cible) == 0 &&
      ::send(s, "XXXXXXXXXXXXXXXX", 16, MSG_NOSIGNAL) == 16) {
    pollfd p{s, POLLIN, 0};
    char octet;
    while (::poll(&p, 1, 5000) > 0)
      if (::recv(s, &octet, 1, 0) <= 0) {
        ferme = true;
        break;
      }
  }
  ::close(s);
  return ferme;
}

// The connections tab of the security page on the controller in service: a
// peer of 127.0.0.2 that the server dropped is listed, suspended.
TEST_F(EntiteControleurReel, PanneauDesConnexionsSurLeControleur) {
  TControleurEssai controleur;
  ASSERT_TRUE(controleur.Demarrer());
  TDossierExecutionEssai execution(controleur.Banc.Execution());
  TRepondeurBoites repondeur;
  TGestionServeurAdministreRoduruzivaVN* entite = EntiteConnectee(controleur);
  ASSERT_FALSE(entite->Verrouille());
  // With its super administrator the controller starts in service, on a
  // TCP port of its own (other tests' controllers may run beside it).
  ASSERT_TRUE(controleur.Arreter());
  ASSERT_TRUE(FConsole->Attendre([&] { return entite->GetEtat() <= ESA_ServiceInstalle; }));
  const auto port = uint16_t(controleur.EcrireParametres(0, {}, "nogroup"));
  ASSERT_TRUE(controleur.Demarrer());
  ASSERT_TRUE(FConsole->Attendre([&] { return entite->GetEtat() >= ESA_Arrete; }, 15000));
  FConsole->Dialogues->Logins.push_back({KLoginAdmin, KMotDePasseAdmin});
  ASSERT_TRUE(entite->Authentifier());
  for (int i = 0; i < 150 && entite->GetEtat() != ESA_EnService; ++i) {
    entite->GestionASPublication()->Actualiser();
    FConsole->Attendre([] { return false; }, 100);
  }
  ASSERT_EQ(entite->GestionASPublication()->Parametres().PortTCP, port);

  std::unique_ptr<TForm> forme(Nouveau<TForm>(nullptr));
  forme->SetBounds(0, 0, 1000, 700);
  auto* page = PageDe<TFicheParametreSecuriteClientServeur>(entite, u"PARAMETRESSECURITE", forme.get());
  ASSERT_NE(page, nullptr);
  forme->Show();
  // At the highest level an unreadable frame suspends its address.
  page->TrackBarNiveauSecurite()->SetPosition(4);
  ASSERT_TRUE(PairIllisibleDepuis127002(port));
  TFrameCP_PanneauControleSecuriteClientServeur* panneau = page->PanneauControle();
  const TBytes adresse = ChaineVersAdresseIp(u"127.0.0.2");
  int32_t ligne = 0;
  // The server records the drop on its own thread; each unreadable frame
  // adds to the address's points until it is suspended.
  for (int i = 0; i < 100 && !ligne; ++i) {
    if (i % 3 == 2) PairIllisibleDepuis127002(port);
    entite->GetObjet<TGestionCacheParametresSecurite>()->Actualiser();
    page->AfficherConnexions();
    for (size_t j = 0; j < panneau->Postes().size(); ++j)
      if (panneau->Postes()[j].IP == adresse && panneau->Postes()[j].EnBlackListe) ligne = int32_t(j + 1);
    if (!ligne) FConsole->Attendre([] { return false; }, 100);
  }
  ASSERT_NE(ligne, 0) << panneau->Postes().size() << " "
                      << (panneau->Postes().empty() ? std::string() : U8(panneau->Cellule(1, 1).Texte)) << " "
                      << (panneau->Postes().empty() ? 0u : panneau->Postes()[0].PointBlackList);
  EXPECT_EQ(panneau->Cellule(1, ligne).Texte.rfind(u"127.0.0.2", 0), 0u);
  EXPECT_EQ(panneau->Cellule(2, ligne).Texte, u"S");
  EXPECT_FALSE(panneau->Cellule(3, ligne).Texte.empty()) << "suspended once at least";
  EXPECT_FALSE(panneau->Cellule(0, ligne).Texte.empty()) << "a controller of this machine: its times are shown";
  EXPECT_EQ(panneau->LabelDerniereConnexion()->Caption(), u"Dernières connexions TCP (10 dernières minutes)");
  EXPECT_TRUE(repondeur.Textes().empty());
  forme.reset();
}

} // namespace QuorlinTest::EntiteControleurReelTest
