// A controller's update page over the controller's update configuration
// service (a recording stand-in behind the entity): what each form shows,
// each check box and the hour sending the settings at once, once, the
// cache answering afterwards, the journal read through the service, and a
// controller without the service.
#include "console/support/FrameConfigMajAS.h"

#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/settings/JournalDesEvenements.h"
#include "operations/tests/FauxServiceMaj.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLCheckBoxGroupBox.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/RepondreFiche.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

using namespace Quorlin;
using namespace QuorlinTest;
using namespace QuorlinTest::ServeurAdministreEssai;

namespace FrameConfigMajTest {

// The controller's service: its state, and every call it receives.
class TServiceConfigMajEssai : public TImplemente<TObjetInterfacable, IServiceASConfigMaj> {
  QL_CLASSE(TServiceConfigMajEssai, TObjetInterfacable)
public:
  void GetInformations(TypeParamClientSvcMaj& AParam, bool& AConnecte, TypeVersion& AMeilleure) override {
    ++Informations;
    AParam = Param;
    AConnecte = Connecte;
    AMeilleure = Meilleure;
  }
  void SetParam(const TypeParamClientSvcMaj& AParam) override { Envois.push_back(AParam); }
  void SetMeilleureVersion(const TypeVersion& AVersion) override { Meilleure = AVersion; }
  void ChercherDerniereVersionEx(bool, TypeVersion& AVersion) override { AVersion = Meilleure; }
  bool VersionDisponible(const TypeVersion&) override { return false; }
  void TelechargerVersion(const TypeVersion&) override {}
  int32_t NombreAutresClientsDeMemeExecutable() override { return 0; }
  void InstallerVersion(const TypeVersion&) override {}
  bool ServiceTelechargementAccessible() override { return true; }
  bool DroitDEcrireDans(const String&) override { return true; }
  String GetJournal(const std::vector<String>& ACategories, int32_t AIndice) override {
    Journaux.push_back({ACategories, AIndice});
    return {};
  }
  bool ArretPossiblePourDemandeMaj(String&) override { return true; }
  void Demarrer() override { ++Demarrages; }
  void AttendreConnexionServiceMaj() override {}
  bool MajProgrammee(TypeProduitQuorlin&, TypeGenreApplicationQuorlin&, TypeVersion&, int32_t&,
                     TypeNatureDelaiAvantMaj&) override {
    return false;
  }

  TypeParamClientSvcMaj Param;
  bool Connecte = true;
  TypeVersion Meilleure{5, 1, 2, 0};
  int Informations = 0;
  int Demarrages = 0;
  std::vector<TypeParamClientSvcMaj> Envois;
  std::vector<std::pair<std::vector<String>, int32_t>> Journaux;
};

// A controller without a link: the service given, or none.
class TControleurSansLienEssai : public TGestionServeurAdministre {
  QL_CLASSE(TControleurSansLienEssai, TGestionServeurAdministre)
public:
  using TGestionServeurAdministre::TGestionServeurAdministre;
  std::shared_ptr<TCollectionAffichage> CreerCollectionAffichage() override { return nullptr; }
  uint8_t GetNatureEntite() override { return NatureEntiteServeurLocal; }
  bool Authentifier() override { return true; }
  std::unique_ptr<TGestionOptionsDynamiques> CreerGestionOptionsDynamiques() override { return nullptr; }
  void ApresConstruction() override {}
  void ActionServeurUpdate() override {}
  void ActionServeurExecute() override {}
  TypeEtatServeurAdministre GetEtat() override { return ESA_EnService; }
  bool ServiceRecense(const TGUID& AGuid) override { return Service && AGuid == IServiceASConfigMaj::IID; }
  bool TryGetServiceDeGuid(const TGUID& AGuid, TRef<IInterface>& AService) override {
    AService = nullptr;
    if (ServiceRecense(AGuid)) AService = TRef<IInterface>(static_cast<IServiceASConfigMaj*>(Service.Get()));
    return bool(AService);
  }
  TRef<IInterlocuteur> GetInterlocuteurPourRoles(int32_t) override { return nullptr; }
  // On this machine (a local socket) or on another one.
  void SetLocal(bool ALocal) { FEstLocal = ALocal; }
  void SetInformation(IInformationApplication* AInformation) { FInformationApplication = TRef<IInformationApplication>(AInformation); }

  TRef<TServiceConfigMajEssai> Service;
};

using O = TypeOptionSvcMaj;

class PageMiseAJour : public TEssaiConsole {
protected:
  void SetUp() override {
    TEssaiConsole::SetUp();
    FixerDPI(96);
    TFrameConfigMaj::EtatServiceMaj = [] { return KEtatServiceLance; };
    Service = TRef<TServiceConfigMajEssai>(Nouveau<TServiceConfigMajEssai>());
    Controleur.reset(Nouveau<TControleurSansLienEssai>(
        static_cast<IVerrouillageAdministrationAuthentification*>(FConsole->Verrou.Get()), FConsole->Traitements.Get(),
        InformationConsole().Get(), false, u"", u"", TypeGenreApplicationQuorlin::GAQ_Roduruziva,
        FConsole->Attente.Get()));
    Controleur->SetInformation(TRef<IInformationApplication>(Nouveau<TInformationApplication>(
        u"Contrôleur Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
        TypeVersion{5, 1, 2, 0}, TypePlateforme::win64, TypePaysDistribution::FRANCE, 2)).Get());
    Controleur->Service = Service;
  }
  void TearDown() override {
    FFiche.reset();
    Controleur.reset();
    TFrameConfigMaj::MajEtCtrlSeulesEnfoncees = nullptr;
    TFrameConfigMaj::EtatServiceMaj = nullptr;
    TEssaiConsole::TearDown();
  }
  // The page in a shown window, in its full form or not.
  TFrameConfigMajAS* Ouvrir(const TypeParamClientSvcMaj& AParam, bool AComplete = false) {
    Service->Param = AParam;
    TFrameConfigMaj::MajEtCtrlSeulesEnfoncees = [AComplete] { return AComplete; };
    FFiche.reset(Nouveau<TQLSkinForm>(nullptr));
    FFiche->SetClientWidth(480);
    FFiche->SetClientHeight(260);
    TRef<TInstanciateurConfigMajAS> instanciateur(Nouveau<TInstanciateurConfigMajAS>(Controleur.get()));
    auto* page = dynamic_cast<TFrameConfigMajAS*>(instanciateur->CreerFrame(FFiche.get()));
    page->SetParent(FFiche.get());
    FFiche->Show();
    return page;
  }

  TRef<TServiceConfigMajEssai> Service;
  std::unique_ptr<TControleurSansLienEssai> Controleur;
  std::unique_ptr<TQLSkinForm> FFiche;
};

// What each form shows.
TEST_F(PageMiseAJour, LesControlesDeChaqueForme) {
  struct TCas {
    const char* Nom;
    TypeParamClientSvcMaj Param;
    bool Complete;
    bool Groupe, HeureFixe, DesQuePossible, Demarrage;
    const char16_t* LibelleDemarrage;
    const char16_t* Heure;
  };
  const TCas cas[] = {
      {"simple, dès que possible", {{O::osmMajAutomatique}, 0, false}, false, false, false, true, false,
       u"Mettre à jour à chaque connexion", u"00h00"},
      {"simple, heure fixe", {{O::osmMajHeureFixe}, 390, false}, false, false, true, false, false,
       u"Mettre à jour à chaque connexion", u"06h30"},
      {"simple, heure fixe et dernière version", {{O::osmMajHeureFixe, O::osmDerniereVersion}, 0, true}, false, false,
       true, false, true, u"Mettre à jour à chaque démarrage de Contrôleur Varnelle", u"00h00"},
      {"complète", {{O::osmMajAutomatique, O::osmMajHeureFixe}, 1380, true}, true, true, false, false, true,
       u"Mettre à jour à chaque connexion", u"23h00"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TFrameConfigMajAS* p = Ouvrir(c.Param, c.Complete);
    EXPECT_EQ(p->gbMajAutomatique->Visible(), c.Groupe);
    EXPECT_EQ(p->PanelMajHeureFixe->Visible(), c.HeureFixe);
    EXPECT_EQ(p->cbMajDesQuePossible->Visible(), c.DesQuePossible);
    EXPECT_EQ(p->cbMajDemarrage->Visible(), c.Demarrage);
    EXPECT_EQ(p->cbMajDemarrage->Caption(), c.LibelleDemarrage);
    EXPECT_EQ(p->edHeureMaj->Caption(), c.Heure);
    EXPECT_EQ(p->LireParametres(), c.Param);
    // The hour's edit beside its control.
    TControl* hote = c.Complete ? static_cast<TControl*>(p->rbMajHeureFixe) : p->cbMajHeureFixe;
    EXPECT_EQ(p->edHeureMaj->Parent(), hote->Parent());
    EXPECT_EQ(p->edHeureMaj->Left(), hote->Left() + hote->Width() + 5);
    // Connected and the download reachable: said in the full form only.
    EXPECT_EQ(p->LabelConnecte->Visible(), c.Complete);
    EXPECT_FALSE(p->hlAction->Visible());
    EXPECT_EQ(Service->Demarrages, 0);
  }
}

// While the update service cannot be reached (not connected, or stopped),
// the page says so and shows none of the settings it could not apply (no
// box ticked, no hour as if editable); reached again, they show and may
// be changed.  This machine's service manager is asked only for a
// controller on this machine: one elsewhere is described by what it says
// of its own service, whatever the state of this machine's.
TEST_F(PageMiseAJour, SansLeServiceLesReglagesNeSeChangentPas) {
  const char16_t* const KNonConnecte = u"Contrôleur Varnelle ne parvient pas à accéder au service de mise à jour.";
  const char16_t* const KCause =
      u"Aucun service de mise à jour n'est installé avec ce contrôleur : il n'y a donc rien à rechercher ici. Le "
      u"contrôleur est mis à jour par la personne qui l'a installé, comme l'explique le fichier README.md du dossier "
      u"d'où il a été installé.";
  struct TCas {
    const char* Nom;
    bool Local;
    bool Connecte;
    uint32_t Etat;  // this machine's update service
    const char16_t* Message;
    bool Modifiables;
  };
  const TCas cas[] = {
      {"non connecté", true, false, KEtatServiceLance, KNonConnecte, false},
      {"service arrêté", true, true, KEtatServiceArrete, u"Le service de mise à jour est arrêté.", false},
      {"connecté", true, true, KEtatServiceLance, u"", true},
      {"distant non connecté, service d'ici arrêté", false, false, KEtatServiceArrete, KNonConnecte, false},
      {"distant non connecté, service d'ici muet", false, false, KEtatServiceLance, KNonConnecte, false},
      {"distant connecté, service d'ici arrêté", false, true, KEtatServiceArrete, u"", true},
  };
  for (const bool complete : {false, true})
    for (const TCas& c : cas) {
      SCOPED_TRACE(std::string(c.Nom) + (complete ? ", forme complète" : ""));
      Controleur->SetLocal(c.Local);
      Service->Connecte = c.Connecte;
      TFrameConfigMaj::EtatServiceMaj = [etat = c.Etat] { return etat; };
      TFrameConfigMajAS* p = Ouvrir({{O::osmMajAutomatique, O::osmMajHeureFixe}, 0, true}, complete);
      if (c.Message[0]) EXPECT_EQ(p->LabelConnecte->Caption(), c.Message);
      // Not connected, the cause under the red sentence, in the text's colour.
      EXPECT_EQ(p->LabelCause->Visible(), !c.Connecte);
      EXPECT_EQ(p->LabelCause->Caption(), c.Connecte ? u"" : KCause);
      EXPECT_EQ(p->LabelCause->Font()->Color(), clWindowText);
      // Starting a service is offered for this machine's only, and a
      // command to type never.
      EXPECT_EQ(p->hlAction->Visible(), c.Local && c.Etat == KEtatServiceArrete);
      EXPECT_EQ(p->LabelCause->Caption().find(u"systemctl"), String::npos);
      // Greyed for want of the service, the buttons say so in their hint.
      if (!c.Connecte)
        for (TControl* b : std::initializer_list<TControl*>{p->btnRechercherMaj, p->btnJournal}) {
          EXPECT_FALSE(b->Enabled()) << U8(b->Name());
          EXPECT_TRUE(b->ShowHint()) << U8(b->Name());
          EXPECT_NE(b->Hint().find(u"dont Contrôleur Varnelle ne dispose pas : la raison est donnée sur la page."), String::npos)
              << U8(b->Hint());
        }
      EXPECT_EQ(p->LabelConnecte->Visible(), !c.Modifiables || complete);
      // (A vector: the arrays of two initialiser lists under a conditional
      // end with the loop's first line.)
      const std::vector<TControl*> reglages =
          complete ? std::vector<TControl*>{p->gbMajAutomatique, p->cbMajDemarrage}
                   : std::vector<TControl*>{p->PanelMajHeureFixe};
      for (TControl* r : reglages) EXPECT_EQ(r->Visible(), c.Modifiables) << U8(r->Name());
      for (TControl* r : std::initializer_list<TControl*>{p->gbMajAutomatique, p->rbMajHeureFixe, p->rbMajDesQuePossible,
                                                          p->cbMajHeureFixe, p->cbMajDesQuePossible, p->cbMajDemarrage,
                                                          p->edHeureMaj})
        EXPECT_EQ(r->Enabled(), c.Modifiables) << U8(r->Name());
      // What they hold is what the service holds.
      EXPECT_EQ(p->LireParametres(), (TypeParamClientSvcMaj{{O::osmMajAutomatique, O::osmMajHeureFixe}, 0, true}));
      // A click where a box stands changes nothing while it is hidden.
      TWinControl* visible = complete ? static_cast<TWinControl*>(p->cbMajDemarrage) : p->cbMajHeureFixe;
      for (const TGenreClic g : {TGenreClic::Appui, TGenreClic::Relache})
        Cliquer(visible, {visible->Width() / 2, visible->Height() / 2}, mbLeft, g);
      EXPECT_EQ(Service->Envois.size(), c.Modifiables ? 1u : 0u);
      Service->Envois.clear();
    }
}

// Each change is sent once, at once; the page's next read is its cache.
TEST_F(PageMiseAJour, ChaqueCaseEnvoieLesParametresUneFois) {
  struct TCas {
    const char* Nom;
    TypeParamClientSvcMaj Depart;
    bool Complete;
    std::function<void(TFrameConfigMajAS*)> Geste;
    TypeParamClientSvcMaj Attendu;
  };
  const TCas cas[] = {
      {"dès que possible décochée", {{O::osmMajAutomatique}, 0, false}, false,
       [](TFrameConfigMajAS* P) { P->cbMajDesQuePossible->SetChecked(false); }, {{}, 0, false}},
      {"heure fixe cochée", {{O::osmMajHeureFixe}, 390, false}, false,
       [](TFrameConfigMajAS* P) { P->cbMajHeureFixe->SetChecked(true); }, {{O::osmMajAutomatique, O::osmMajHeureFixe}, 390, false}},
      {"à chaque démarrage", {{O::osmMajHeureFixe, O::osmDerniereVersion}, 0, false}, false,
       [](TFrameConfigMajAS* P) { P->cbMajDemarrage->SetChecked(true); },
       {{O::osmMajHeureFixe, O::osmDerniereVersion}, 0, true}},
      {"groupe décoché", {{O::osmMajAutomatique}, 60, false}, true,
       [](TFrameConfigMajAS* P) { P->gbMajAutomatique->SetCBChecked(false); }, {{}, 60, false}},
      {"heure fixe choisie", {{O::osmMajAutomatique}, 60, false}, true,
       [](TFrameConfigMajAS* P) { P->rbMajHeureFixe->SetChecked(true); }, {{O::osmMajAutomatique, O::osmMajHeureFixe}, 60, false}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Service->Envois.clear();
    TFrameConfigMajAS* p = Ouvrir(c.Depart, c.Complete);
    const int lectures = Service->Informations;
    c.Geste(p);
    ASSERT_EQ(Service->Envois.size(), 1u);
    EXPECT_EQ(Service->Envois[0], c.Attendu);
    EXPECT_EQ(p->GetParam(), c.Attendu);
    EXPECT_EQ(Service->Informations, lectures);
  }
}

// The hour in the full form: enabled with the fixed hour only; 06:30 is
// stored as 390, sent once.
TEST_F(PageMiseAJour, LHeureChoisieEnMinutes) {
  TFrameConfigMajAS* p = Ouvrir({{O::osmMajAutomatique}, 0, false}, true);
  EXPECT_FALSE(p->edHeureMaj->Enabled());
  p->rbMajHeureFixe->SetChecked(true);
  EXPECT_TRUE(p->edHeureMaj->Enabled());
  Service->Envois.clear();
  TScriptSaisieEnPlace script({[] {
    ChampEnSaisie()->SelectAll();
    TaperTexte(ChampEnSaisie(), u"06h30");
    TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
  }});
  p->edHeureMajClick();
  EXPECT_FALSE(script.Bloque());
  EXPECT_EQ(p->HeureMaj(), 390);
  EXPECT_EQ(p->edHeureMaj->Caption(), u"06h30");
  ASSERT_EQ(Service->Envois.size(), 1u);
  EXPECT_EQ(Service->Envois[0], (TypeParamClientSvcMaj{{O::osmMajAutomatique, O::osmMajHeureFixe}, 390, false}));
}

// The journal button reads the history of the controller's update journal
// through its service, in the journal window; all of it with Shift+Ctrl.
TEST_F(PageMiseAJour, LeJournalLuParLeService) {
  TFrameConfigMajAS* p = Ouvrir({{O::osmMajAutomatique}, 0, false});
  RepondreFiche<TFicheModaleJournalEvenements>(nullptr, mrOk);
  p->btnJournal->Click();
  ASSERT_FALSE(Service->Journaux.empty());
  EXPECT_EQ(Service->Journaux[0].first, std::vector<String>{u"HIST"});
  EXPECT_EQ(Service->Journaux[0].second, 0);
  Service->Journaux.clear();
  TFrameConfigMaj::MajEtCtrlSeulesEnfoncees = [] { return true; };
  RepondreFiche<TFicheModaleJournalEvenements>(nullptr, mrOk);
  p->btnJournal->Click();
  ASSERT_FALSE(Service->Journaux.empty());
  EXPECT_TRUE(Service->Journaux[0].first.empty());
}

TEST_F(PageMiseAJour, UnControleurSansLeServiceRefuseLaPage) {
  Controleur->Service = nullptr;
  TRef<TInstanciateurConfigMajAS> instanciateur(Nouveau<TInstanciateurConfigMajAS>(Controleur.get()));
  std::unique_ptr<TQLSkinForm> fiche(Nouveau<TQLSkinForm>(nullptr));
  try {
    instanciateur->CreerFrame(fiche.get());
    ADD_FAILURE() << "a page without the service";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Service non recensé " + IServiceASConfigMaj::IID.EnChaine());
  }
  EXPECT_EQ(fiche->ComponentCount(), 0);
}

// The page on the real controller, itself linked to the update service's
// stand-in: a check box reaches the controller's update client (the
// service hears of the new options) and the controller keeps them.
TEST_F(PageMiseAJour, SurLeControleurReelJusquAuServiceDeMiseAJour) {
  namespace fs = std::filesystem;
  TControleurEssai controleur;
  ASSERT_TRUE(controleur.PremierSuperAdministrateur(*FConsole));
  // Its own TCP port, and the stand-in's account as the update service's.
  controleur.EcrireParametres(0, {}, "nogroup");
  {
    const fs::path fichier = controleur.Travail() / "RoduruzivaVN.xcfg";
    std::stringstream lu;
    lu << std::ifstream(fichier).rdbuf();
    std::string texte = lu.str();
    texte.insert(texte.rfind("</ROOT>"), "<ServiceMiseAJour Utilisateur=\"" + std::to_string(::geteuid()) + "\"/>");
    std::ofstream(fichier, std::ios::trunc) << texte;
  }
  TDossierExecutionEssai execution(controleur.Banc.Execution());
  fs::create_directories(controleur.Banc.Execution());
  fs::permissions(controleur.Banc.Execution(), fs::perms::owner_all);
  TProcessusFauxServiceMaj faux(controleur.Banc.Racine().string(), {{"derniere", "5.1.2.0"}, {"journal", ""}});
  ASSERT_TRUE(faux.Demarrer(fs::read_symlink("/proc/self/exe").string())) << "the fake update service did not start";
  const auto attendreAppel = [&faux](const std::string& APrefixe) {
    for (int i = 0; i < 600 && !faux.AAppele(APrefixe); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return faux.AAppele(APrefixe);
  };
  ASSERT_TRUE(controleur.Demarrer());
  ASSERT_TRUE(attendreAppel("GetInfoMaj")) << controleur.Sortie();
  TRef<IFabriqueConnecteursServicesCommunication> tube(
      Nouveau<TFabriqueConnecteursClientsTubesNommes>(controleur.NomTube()));
  TServeurAdministreEssai* session = FConsole->Session(tube.Get());
  ASSERT_TRUE(FConsole->Attendre([&] { return session->GetEtat() >= ESA_Arrete; }, 15000))
      << U8(session->DerniereErreur());
  FConsole->Dialogues->Logins.push_back({KLoginAdmin, KMotDePasseAdmin});
  ASSERT_TRUE(session->Authentifier()) << controleur.Sortie();
  {
    TFrameConfigMaj::MajEtCtrlSeulesEnfoncees = [] { return false; };
    std::unique_ptr<TQLSkinForm> fiche(Nouveau<TQLSkinForm>(nullptr));
    TRef<TInstanciateurConfigMajAS> instanciateur(Nouveau<TInstanciateurConfigMajAS>(session));
    auto* page = dynamic_cast<TFrameConfigMajAS*>(instanciateur->CreerFrame(fiche.get()));
    page->SetParent(fiche.get());
    fiche->Show();
    // The controller's own settings: automatic, fixed hour, latest version.
    EXPECT_TRUE(page->EstConnecte());
    ASSERT_TRUE(page->PanelMajHeureFixe->Visible());
    ASSERT_TRUE(page->cbMajHeureFixe->GetChecked());
    // Automatic updates off: the service is told of no options.
    page->cbMajHeureFixe->SetChecked(false);
    std::string appels;
    EXPECT_TRUE(attendreAppel("ChangerOptionsMaj 000 0")) << (appels = [&] {
      std::string r;
      for (const std::string& a : faux.Appels()) r += a + "\n";
      return r;
    }());
    TypeParamClientSvcMaj lu;
    bool connecte = false;
    TypeVersion meilleure;
    session->GetService<IServiceASConfigMaj>()->GetInformations(lu, connecte, meilleure);
    EXPECT_EQ(lu, page->GetParam());
    EXPECT_FALSE(lu.OptionsMaj.Contient(O::osmMajAutomatique));
  }
  FConsole->Liberer(session);
  EXPECT_TRUE(controleur.Arreter());
}

// Without the service, the greyed buttons start on the margin of the
// sentences above them, at 96 dpi as at 144, the second one right after
// the first.
TEST_F(PageMiseAJour, LesBoutonsSurLaMargeDesTextes) {
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    Service->Connecte = false;
    TFrameConfigMajAS* p = Ouvrir({{O::osmMajAutomatique, O::osmMajHeureFixe}, 0, true}, false);
    const int32_t marge = p->LabelCause->ClientOrigin().X;
    EXPECT_EQ(p->LabelConnecte->ClientOrigin().X, marge);
    EXPECT_EQ(p->btnRechercherMaj->ClientOrigin().X, marge);
    EXPECT_EQ(p->btnJournal->Left(), p->btnRechercherMaj->Left() + p->btnRechercherMaj->Width() + dpi * 6 / 96);
    FFiche.reset();
  }
  FixerDPI(96);
}

} // namespace FrameConfigMajTest
