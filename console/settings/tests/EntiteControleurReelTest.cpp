// The controller's entity against the real controller over its local
// socket: its pages, the login that loads the copy of the user base, the
// title, and the controller put out of and into service by its action.
#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/core/tests/PlanMenuEssai.h"
#include "console/core/GestionMenuConfigurationAdminServeur.h"
#include "platform/ihm/Menus.h"
#include "console/settings/FrameBandeauRoduruzivaVN.h"
#include "console/settings/GestionASBaseUTI.h"
#include "console/settings/GestionASPublicationServeur.h"
#include "console/settings/GestionServeurAdministreRoduruzivaVN.h"
#include "console/settings/tests/EssaiEntiteControleur.h"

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

namespace QuorlinTest::EntiteControleurReelTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;

class EntiteControleurReel : public EntiteControleurEssai::TEssaiEntiteControleur {
protected:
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

} // namespace QuorlinTest::EntiteControleurReelTest
