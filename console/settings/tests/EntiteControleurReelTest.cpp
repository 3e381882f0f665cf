// The controller's entity against the real controller over its local
// socket: its pages, the login that loads the copy of the user base, the
// title, and the controller put out of and into service by its action.
#include "communication/tests/PairIllisible.h"
#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/core/tests/PlanMenuEssai.h"
#include "console/core/GestionMenuConfigurationAdminServeur.h"
#include "platform/systemd/BusSystemd.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "console/settings/FrameBandeauRoduruzivaVN.h"
#include "console/settings/FrameAdministrationADistance.h"
#include "console/settings/FrameParametreSecuriteClientServeur.h"
#include "console/settings/JournalDesEvenements.h"
#include "console/settings/TableJournalEvenements.h"
#include "console/settings/PanneauControleSecuriteClientServeur.h"
#include "console/core/GestionCacheParametresSecurite.h"
#include "console/core/MoteurAffichageAS.h"
#include "platform/ihm/Form.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "console/core/GestionASBaseUTI.h"
#include "console/settings/GestionASParametresAffichage.h"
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

#include <cstdio>
#include <fstream>
#include <optional>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace QuorlinTest::EntiteControleurReelTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;

class EntiteControleurReel : public EntiteControleurEssai::TEssaiEntiteControleur {
protected:
  // The entity of the machine's controller, over its local socket.
  TGestionServeurAdministreRoduruzivaVN* EntiteLocale(const TControleurEssai& AControleur) {
    FExecutionLocale.emplace(AControleur.Banc.Execution());
    FFabriqueLocale = TRef<IFabriqueConnecteursServicesCommunication>(
        Nouveau<TFabriqueConnecteursClientsTubesNommes>(AControleur.NomTube()));
    return Entite(FFabriqueLocale.Get());
  }
  // The machine's controller's entity, logged in as the first super
  // administrator it makes.
  void EntiteLocaleAuthentifiee(const TControleurEssai& AControleur, TGestionServeurAdministreRoduruzivaVN*& AEntite) {
    AEntite = EntiteLocale(AControleur);
    ASSERT_TRUE(FConsole->Attendre([&] { return AEntite->GetEtat() >= ESA_Arrete; }, 15000)) << AControleur.Sortie();
    FConsole->Dialogues->NouveauxUtilisateurs.push_back({u"Premier", u"Admin", KLoginAdmin, KMotDePasseAdmin});
    ASSERT_TRUE(AEntite->Authentifier()) << AControleur.Sortie();
  }
  // The entity of the controller's pipe, logged in as the first super
  // administrator it makes, its boxes left to the test's own answerer.
  TGestionServeurAdministreRoduruzivaVN* EntiteAuthentifiee(TControleurEssai& AControleur) {
    FFabriques.emplace_back(Nouveau<TFabriqueConnecteursClientsTubesNommes>(AControleur.NomTube()));
    TGestionServeurAdministreRoduruzivaVN* entite = Entite(FFabriques.back().Get());
    EXPECT_TRUE(FConsole->Attendre([&] { return entite->GetEtat() >= ESA_Arrete; }, 15000)) << AControleur.Sortie();
    FConsole->Dialogues->NouveauxUtilisateurs.push_back({u"Premier", u"Admin", KLoginAdmin, KMotDePasseAdmin});
    EXPECT_TRUE(entite->Authentifier()) << AControleur.Sortie();
    return entite;
  }
  // The controller's publication starts a moment after its link (later on
  // a loaded machine): asked until it is on, each question a call made
  // between waits, not inside one; false after a minute.
  bool AttendreEnService(TGestionServeurAdministreRoduruzivaVN* AEntite) {
    for (int i = 0; i < 600 && AEntite->GetEtat() != ESA_EnService; ++i) {
      AEntite->GestionASPublication()->Actualiser();
      if (AEntite->GetEtat() != ESA_EnService) FConsole->Attendre([] { return false; }, 100);
    }
    return AEntite->GetEtat() == ESA_EnService;
  }
  // The frame of a page of the entity, in AForme.
  template <class T> static T* PageDe(TEntiteAdministrable* AEntite, const char16_t* AIdentifiant, TForm* AForme) {
    auto* onglet = static_cast<TAffichageAS*>(AEntite->CollectionAffichage()->GetItemFromID(AIdentifiant));
    if (!onglet) return nullptr;
    auto* page = dynamic_cast<T*>(onglet->Instanciateur->CreerFrame(AForme));
    if (page) page->SetParent(AForme);
    return page;
  }
  void TearDown() override {
    LibererEntites();
    FFabriques.clear();
    FFabriqueLocale = nullptr;
    FExecutionLocale.reset();
    TEssaiEntiteControleur::TearDown();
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

  // What the banner shows in one of the controller's states, and the name
  // of its reference picture.
  struct TVueBandeau {
    String Libelle;
    TAction* Action;
    String Bouton;
    bool Bouclier;
    std::string Image;
  };
  static void VerifierBandeau(TFrameBandeauRoduruzivaVN* ABandeau, const TVueBandeau& AVue) {
    EXPECT_EQ(ABandeau->LabelEtat()->Caption(), AVue.Libelle);
    EXPECT_EQ(ABandeau->ActionBouton(), AVue.Action) << AVue.Image;
    EXPECT_EQ(ABandeau->BtnAction()->Caption(), AVue.Bouton);
    EXPECT_EQ(ABandeau->AvecBouclier(), AVue.Bouclier) << AVue.Image;
    ABandeau->SetWidth(760);
    Application->ProcessMessages();
    std::unique_ptr<TBitmap> image = Capturer(ABandeau);
    ASSERT_TRUE(image);
    // The shield, drawn on the button before its caption, is not its face.
    const TRect r = ABandeau->RectBouclier();
    EXPECT_EQ(r.Right > r.Left, AVue.Bouclier) << AVue.Image;
    if (AVue.Bouclier) {
      TButton* bouton = ABandeau->BtnAction();
      const TColor face = image->Pixel(bouton->Left() + 2, bouton->Top() + bouton->Height() / 2);
      int32_t autres = 0;
      for (int32_t x = r.Left; x < r.Right; ++x)
        autres += image->Pixel(bouton->Left() + x, bouton->Top() + (r.Top + r.Bottom) / 2) != face;
      EXPECT_GT(autres, 0) << AVue.Image;
    }
    EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / ("Bandeau_" + AVue.Image + ".png")));
  }

private:
  std::optional<TDossierExecutionEssai> FExecutionLocale;
  TRef<IFabriqueConnecteursServicesCommunication> FFabriqueLocale;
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
  // Its lists' display settings kept with it, read only when a page asks.
  auto* affichage = entite->GetObjet<TGestionASParametresAffichage>();
  ASSERT_NE(affichage, nullptr);
  EXPECT_FALSE(affichage->Charge());
  // Unreachable: nothing in service, nobody connected.
  EXPECT_LE(entite->GetEtat(), ESA_ServiceInstalle);
  EXPECT_EQ(Titre(entite).find(u"connecté"), String::npos);

  // Its banner: unreachable (not off: only the link is known to be down),
  // the button bound to the service unit's action and kept 6 px from the
  // right edge whatever the width; no copy, no password change.
  // A remote controller has no unit here: the button is hidden.
  std::unique_ptr<TFrameBandeauRoduruzivaVN> bandeau(Nouveau<TFrameBandeauRoduruzivaVN>(nullptr, nullptr, clWhite));
  bandeau->LierEntite(entite);
  EXPECT_EQ(bandeau->LabelEtat()->Caption(), u"Contrôleur injoignable");
  EXPECT_EQ(bandeau->ActionBouton(), entite->ActionServiceWindows());
  EXPECT_FALSE(bandeau->BtnAction()->Visible());
  for (int32_t largeur : {400, 750, 1110}) {
    bandeau->SetWidth(largeur);
    ASSERT_EQ(bandeau->PanelEtat()->Width(), largeur);
    EXPECT_EQ(bandeau->BtnAction()->Left() + bandeau->BtnAction()->Width(), largeur - 6) << largeur;
  }
  bandeau->ActionModifierMotDePasse()->Update();
  EXPECT_FALSE(bandeau->ActionModifierMotDePasse()->Enabled());
  // Its menu entries: the path of each (caption, break, group) and its
  // actions with their options.
  std::vector<TypeInfosMenus> menus;
  bandeau->ConstruireMenus(menus);
  auto plan = [](const std::vector<TypeInfosMenus>& AMenus) {
    std::vector<std::string> lignes;
    for (const TypeInfosMenus& m : AMenus) {
      std::string ligne;
      for (const TypeInfosMenuPere& p : m.MenusPeres)
        ligne += "(" + U8(p.Caption) + "," + (p.Break ? "true" : "false") + "," + std::to_string(p.GroupIndex) + ")";
      for (const TypeAction& a : m.Actions) ligne += " " + U8(a.Action->Caption()) + ":" + std::to_string(a.Options);
      lignes.push_back(ligne);
    }
    return lignes;
  };
  entite->ActionArreterApplication()->Update();
  entite->ActionServiceWindows()->Update();
  const std::vector<std::string> attendus = {
      "(Fichier,false,0) " + U8(entite->ActionArreterApplication()->Caption()) + ":" + std::to_string(OFM_Break) +
          " " + U8(entite->ActionServiceWindows()->Caption()) + ":" + std::to_string(OFM_Elevation),
      "(Fichier,false,0)(Utilitaires,true,50) Modifier le mot de passe...:0"};
  EXPECT_EQ(plan(menus), attendus);
  ASSERT_EQ(menus.size(), 2u);
  EXPECT_EQ(menus[0].Actions[0].Action, entite->ActionArreterApplication());
  EXPECT_EQ(menus[0].Actions[1].Action, entite->ActionServiceWindows());
  EXPECT_EQ(menus[1].Actions[0].Action, bandeau->ActionModifierMotDePasse());
  EXPECT_EQ(entite->ActionArreterApplication()->Caption().rfind(u"Arrêter l'application ", 0), 0u)
      << U8(entite->ActionArreterApplication()->Caption());
  bandeau.reset();

  // Made by its factory beside the configuration menu, the banner puts the
  // controller's mail entries at the menu's head (this one is remote: no
  // SMTP settings of its own).
  {
    TPopupMenu* menu = Nouveau<TPopupMenu>(nullptr);
    auto* module = Nouveau<TGestionMenuConfigurationAdminServeur>(menu, entite, nullptr, nullptr);
    module->SetMenu(menu->Items());
    module->Ajuster();
    // Its "about" runs the factory's hook on the banner's controller; a
    // factory without one leaves it doing nothing.
    TRef<TInstanciateurFrameBandeauRoduruzivaVN> instanciateur(Nouveau<TInstanciateurFrameBandeauRoduruzivaVN>());
    std::vector<TGestionServeurAdministreRoduruzivaVN*> apropos;
    instanciateur->OnAPropos = [&](TGestionServeurAdministreRoduruzivaVN* A) { apropos.push_back(A); };
    TRef<IInstanciateurFrameAdminServeur> fabriqueBandeau(instanciateur.Get());
    std::vector<TypeInfosMenus> menusFabrique;
    TRef<IInterface> assistance;
    std::unique_ptr<TControl> fait(fabriqueBandeau->CreerFrameBandeau(nullptr, nullptr, entite, nullptr, clWhite, u"",
                                                                     module, menusFabrique, assistance));
    menu->PreparerAffichage();
    const std::string plan = PlanMenu(menu->Items());
    EXPECT_EQ(plan.rfind("Configuration des comptes e-mails,-,Gérer les profils d'envoi d'e-mails,", 0), 0u) << plan;
    module->Action_APropos->Execute();
    EXPECT_EQ(apropos, std::vector<TGestionServeurAdministreRoduruzivaVN*>{entite});
    instanciateur->OnAPropos = nullptr;
    std::vector<TypeInfosMenus> autresMenus;
    std::unique_ptr<TControl> sansAPropos(fabriqueBandeau->CreerFrameBandeau(
        nullptr, nullptr, entite, nullptr, clWhite, u"", module, autresMenus, assistance));
    module->Action_APropos->Execute();
    EXPECT_EQ(apropos.size(), 1u);
    sansAPropos.reset();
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

// The banner's button at the screen's dots per inch: at 144 dpi it is half
// as high again as at 96, room for its larger caption above and below.
TEST_F(EntiteControleurReel, LeBoutonDuBandeauSuitLesPointsParPouce) {
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    std::unique_ptr<TFrameBandeauRoduruzivaVN> bandeau(Nouveau<TFrameBandeauRoduruzivaVN>(nullptr, nullptr, clWhite));
    TButton* bouton = bandeau->BtnAction();
    EXPECT_EQ(bouton->Height(), 28 * dpi / 96);
    EXPECT_EQ(bouton->Width(), 300 * dpi / 96);
    EXPECT_EQ(bouton->Top(), 8 * dpi / 96);
  }
  FixerDPI(96);
}

TEST_F(EntiteControleurReel, ConnexionCopieDeLaBaseEtMiseEnServiceParLAction) {
  TControleurEssai controleur;
  ASSERT_TRUE(controleur.Demarrer());
  TGestionServeurAdministreRoduruzivaVN* entite = EntiteLocale(controleur);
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
  // Stopped or in service, the button is the activation's, never shielded.
  entite->SetEstAdministrateurWindows(false);
  std::unique_ptr<TFrameBandeauRoduruzivaVN> bandeau(Nouveau<TFrameBandeauRoduruzivaVN>(nullptr, nullptr, clWhite));
  bandeau->LierEntite(entite);
  VerifierBandeau(bandeau.get(),
                  {u"Contrôleur hors service", entite->ActionActivation(), u"Activer le contrôleur", false, "arrete"});
  bandeau->ActionModifierMotDePasse()->Update();
  EXPECT_TRUE(bandeau->ActionModifierMotDePasse()->Enabled());
  // Authenticated already, the change opens on the copy at once.
  std::vector<TGestionASBaseUTI*> changements;
  bandeau->OnModifierMotDePasse = [&](TGestionASBaseUTI* A) { changements.push_back(A); };
  bandeau->ActionModifierMotDePasse()->Execute();
  EXPECT_EQ(changements, std::vector<TGestionASBaseUTI*>{base});
  const String titre = Titre(entite);
  EXPECT_NE(titre.find(u" - "), String::npos) << U8(titre);
  EXPECT_TRUE(titre.size() > 8 && titre.substr(titre.size() - 8) == u"connecté") << U8(titre);

  // Back with its super administrator, the controller is in service from
  // its start (on a TCP port of its own: other tests' controllers may run
  // beside it, and only one of them gets the default port); the usual login
  // then loads the copy again.
  ASSERT_TRUE(controleur.Arreter());
  ASSERT_TRUE(FConsole->Attendre([&] { return entite->GetEtat() <= ESA_ServiceInstalle; }));
  controleur.EcrireParametres(0, {}, "nogroup");
  // Off, the button is the unit's, shielded for an unelevated console only;
  // with no service manager to take the unit (none answers here), greyed,
  // its reason in its hint.
  DefinirAdresseBusSystemd(u"unix:path=/nonexistent/quorlin-essai-bus");
  entite->ActionServiceWindows()->Update();
  EXPECT_FALSE(entite->ActionServiceWindows()->Enabled());
  EXPECT_EQ(entite->ActionServiceWindows()->Hint().rfind(
                u"Le service du contrôleur ne peut pas être installé : systemd ne répond pas sur cette machine (", 0),
            0u)
      << U8(entite->ActionServiceWindows()->Hint());
  VerifierBandeau(bandeau.get(), {u"Contrôleur éteint", entite->ActionServiceWindows(),
                                  entite->ActionServiceWindows()->Caption(), true, "eteint"});
  DefinirAdresseBusSystemd(u"");
  EXPECT_FALSE(entite->ActionServiceWindows()->Caption().empty());
  EXPECT_TRUE(bandeau->BtnAction()->Visible());
  entite->SetEstAdministrateurWindows(true);
  bandeau->SurSignalement(entite);
  EXPECT_FALSE(bandeau->AvecBouclier());
  EXPECT_EQ(bandeau->RectBouclier(), TRect{});
  ASSERT_TRUE(controleur.Demarrer());
  ASSERT_TRUE(FConsole->Attendre([&] { return entite->GetEtat() >= ESA_Arrete; }, 15000))
      << U8(entite->DerniereErreur());
  // Linked again, the console is locked: it cannot know the publication and
  // the button offers the login, which unlocks it.
  ASSERT_TRUE(entite->Verrouille());
  bandeau->Actualiser();
  VerifierBandeau(bandeau.get(),
                  {u"Console verrouillée", bandeau->ActionConnexion(), u"Se connecter...", false, "verrouille"});
  FConsole->Dialogues->Logins.push_back({KLoginAdmin, KMotDePasseAdmin});
  bandeau->BtnAction()->Click();
  EXPECT_FALSE(entite->Verrouille());
  EXPECT_TRUE(base->EstOuverte());
  ASSERT_TRUE(AttendreEnService(entite)) << controleur.Sortie();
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
  VerifierBandeau(bandeau.get(), {u"Contrôleur en service", entite->ActionActivation(), u"Désactiver le contrôleur",
                                  false, "en_service"});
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

  // A lock closes the copy on the main loop, once the windows opened over
  // the pages are closed: one of them may be reading it (an import under
  // way whose link was lost).
  TBaseXiUTI* copie = base->GetBaseUTI();
  std::unique_ptr<TCustomForm> fenetre(Nouveau<TCustomForm>(nullptr));
  fenetre->Show();
  FConsole->Verrou->AppliquerVerrouillage(true);
  EXPECT_FALSE(FConsole->Attendre([&] { return !base->EstOuverte(); }, 1500));
  EXPECT_EQ(base->GetBaseUTI(), copie);
  fenetre->Hide();
  EXPECT_TRUE(FConsole->Attendre([&] { return !base->EstOuverte(); }));
}

// The controller's application stopped from the console's menu: asked
// first, the question naming the application and the controller and saying
// that its users are cut off; "no" leaves it running and linked, "yes"
// stops it.
TEST_F(EntiteControleurReel, LArretDeLApplicationEstDemandeAvantDEtreFait) {
  TControleurEssai controleur;
  ASSERT_TRUE(controleur.Demarrer());
  TGestionServeurAdministreRoduruzivaVN* entite = nullptr;
  ASSERT_NO_FATAL_FAILURE(EntiteLocaleAuthentifiee(controleur, entite));
  TAction* action = entite->ActionArreterApplication();
  action->Update();
  ASSERT_TRUE(action->Visible());
  ASSERT_TRUE(action->Enabled());
  std::vector<String> questions;
  TRepondeurBoites repondeur;
  repondeur.Ajouter(Noter(TRepondeurBoites::Clic(QLBNo), questions));
  action->Execute();
  ASSERT_EQ(questions.size(), 1u);
  // The program as the screens name it, not its code name.
  const String application = entite->InformationApplicationServeur()->GetTitreApplication();
  ASSERT_FALSE(application.empty());
  EXPECT_EQ(application.find(entite->InformationApplicationServeur()->GetNom()), String::npos) << U8(application);
  // Stopped (not in service), nobody is connected to it: no users are said
  // to be cut off.
  ASSERT_EQ(entite->GetEtat(), ESA_Arrete);
  EXPECT_EQ(questions[0], u"Voulez-vous vraiment arrêter l'application " + application + u" ?");
  FConsole->Attendre([] { return false; }, 500);
  EXPECT_GE(entite->GetEtat(), ESA_Arrete) << "still running and linked";
  EXPECT_EQ(controleur.Sortie().find("Arrêt"), std::string::npos) << controleur.Sortie();

  repondeur.Ajouter(Noter(TRepondeurBoites::Clic(QLBYes), questions));
  action->Execute();
  EXPECT_EQ(questions.size(), 2u);
  EXPECT_TRUE(FConsole->Attendre([&] { return entite->GetEtat() <= ESA_ServiceInstalle; }, 30000))
      << controleur.Sortie();
  // It stopped on its own, cleanly.
  EXPECT_TRUE(controleur.Arreter());
}

// A data server logged in over TCP, played by the controller's own tests
// (their child that connects as one and stays until told): the controller
// refuses to leave service, the console asks once per stop; "no" keeps it
// in service, "yes" stops it without the check of clients.
TEST_F(EntiteControleurReel, LArretAvecUnServeurDeDonneesConnecteEstDemande) {
  const std::string pair = QUORLIN_PAIR_SERVEUR_DONNEES;
  ASSERT_TRUE(fs::exists(pair)) << "no data-server peer to run: " << pair;
  TControleurEssai controleur;
  ASSERT_TRUE(controleur.Demarrer());
  TGestionServeurAdministreRoduruzivaVN* entite = nullptr;
  ASSERT_NO_FATAL_FAILURE(EntiteLocaleAuthentifiee(controleur, entite));
  // Its programs' port written while it is stopped.
  ASSERT_TRUE(controleur.Arreter());
  ASSERT_TRUE(FConsole->Attendre([&] { return entite->GetEtat() <= ESA_ServiceInstalle; }));
  const int port = controleur.EcrireParametres(0, {}, "nogroup");
  ASSERT_TRUE(controleur.Demarrer());
  ASSERT_TRUE(FConsole->Attendre([&] { return entite->GetEtat() >= ESA_Arrete; }, 15000));
  FConsole->Dialogues->Logins.push_back({KLoginAdmin, KMotDePasseAdmin});
  ASSERT_TRUE(entite->Authentifier());
  ASSERT_TRUE(AttendreEnService(entite)) << controleur.Sortie();

  const fs::path rendezVous = controleur.Banc.Racine() / "rendez-vous";
  fs::create_directories(rendezVous);
  const std::string commande = "QUORLIN_ESSAI_RENDEZVOUS='" + rendezVous.string() +
                               "' QUORLIN_ESSAI_PORT_TCP=" + std::to_string(port) + " '" + pair +
                               "' --gtest_filter=SiteAdministrationPairsEnfant.DISABLED_ServeurDeDonneesConnecte"
                               " --gtest_also_run_disabled_tests 2>&1";
  FILE* enfant = ::popen(commande.c_str(), "r");
  ASSERT_NE(enfant, nullptr);
  const bool connecte = ControleurEssai::AttendreTexteFichier(rendezVous / "connecte", "oui", 60000);
  std::vector<String> questions;
  TRepondeurBoites repondeur;
  TAction* action = entite->ActionActivation();
  if (connecte) {
    repondeur.Ajouter(Noter(TRepondeurBoites::Clic(QLBNo), questions));
    action->Execute();
  }
  const bool resteEnService = entite->GetEtat() == ESA_EnService;
  if (connecte) {
    repondeur.Ajouter(Noter(TRepondeurBoites::Clic(QLBYes), questions));
    action->Execute();
  }
  // The stop may have cut the peer: its own verdict is not this test's.
  std::ofstream(rendezVous / "fin") << "oui";
  std::string sortie;
  char tampon[4096];
  for (size_t n; (n = std::fread(tampon, 1, sizeof tampon, enfant)) > 0;) sortie.append(tampon, n);
  ::pclose(enfant);
  ASSERT_TRUE(connecte) << sortie;
  // The controller's own refusal, re-created from its reply with its text.
  const String question = u"Un Serveur Varnelle est connecté.\r\nConfirmez-vous l'arrêt du contrôleur ?";
  EXPECT_EQ(questions, (std::vector<String>{question, question}));
  EXPECT_TRUE(resteEnService);
  EXPECT_FALSE(entite->GestionASPublication()->Actif());
  EXPECT_EQ(entite->GetEtat(), ESA_Arrete);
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
  TGestionServeurAdministreRoduruzivaVN* entite = EntiteAuthentifiee(controleur);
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

using QuorlinTest::PairIllisibleDepuis127002;

// The connections tab of the security page on the controller in service: a
// peer of 127.0.0.2 that the server dropped is listed, suspended.
TEST_F(EntiteControleurReel, PanneauDesConnexionsSurLeControleur) {
  TControleurEssai controleur;
  ASSERT_TRUE(controleur.Demarrer());
  TDossierExecutionEssai execution(controleur.Banc.Execution());
  TRepondeurBoites repondeur;
  TGestionServeurAdministreRoduruzivaVN* entite = EntiteAuthentifiee(controleur);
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
  ASSERT_TRUE(AttendreEnService(entite)) << controleur.Sortie();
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

  // The journal tab reads the controller's security journal, where the
  // suspension of the address was written.
  TFrameJournalDesEvenements* journal = page->FrameJournal();
  ASSERT_NE(journal, nullptr);
  EXPECT_EQ(journal->Parent(), page->PanelJournalEvenements());
  TTableAffEvenement* table = journal->Table();
  bool adresseJournalisee = false;
  for (int i = 0; i < 100 && !adresseJournalisee; ++i) {
    journal->Rafraichir();
    for (int32_t l = 1; l <= table->NbLignes(); ++l) {
      const TypeAffEvenement& e = table->Lire(table->NumeroDeLigne(l));
      EXPECT_EQ(e.Categorie, table->Lire(table->NumeroDeLigne(1)).Categorie) << "one category only";
      adresseJournalisee = adresseJournalisee || e.Msg.find(u"127.0.0.2") != String::npos;
    }
    if (!adresseJournalisee) FConsole->Attendre([] { return false; }, 100);
  }
  EXPECT_TRUE(adresseJournalisee) << table->NbLignes() << controleur.Sortie();
  EXPECT_EQ(table->CategoriesConnues().size(), 1u) << "the security journal alone";
  EXPECT_TRUE(repondeur.Textes().empty());
  forme.reset();
}

} // namespace QuorlinTest::EntiteControleurReelTest
