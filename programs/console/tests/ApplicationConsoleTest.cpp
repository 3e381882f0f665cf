// The console's application in this process: the services it registers,
// in their order, and their removal in the reverse order, seen through a
// dictionary that records what it is asked; the remote mode of the command
// line; a port that is no port.
#include "console/core/ApplicationAdminServeur.h"
#include "console/core/GroupesOngletsAffichages.h"
#include "console/core/ListeServeursADistanceAS.h"

#include "application/GestionInstancesApplication.h"
#include "application/MessageSimple.h"
#include "application/TraitementDiffere.h"
#include "common/foundation/DossierSpecial.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "communication/I_AdminJournalEvenement.h"
#include "communication/I_GestionnaireInterlocuteurs.h"
#include "console/core/DialoguesServeurAdministreConsole.h"
#include "console/core/I_VerrouillageAdministrationAuthentification.h"
#include "console/core/ListeServeursAdministresADistance.h"
#include "console/core/ModesConsole.h"
#include "console/core/ModesCourtsConsole.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/I_JournalEvenements.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/UtilitairesSysteme.h"
#include "platform/boucle/Boucle.h"
#include "mail/settings/StockageParametresInternet.h"
#include "operations/update/ClientSvcMaj.h"
#include "operations/notifications/I_GestionRapportErreur.h"
#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/sync/Attente.h"
#include "publication/servers/PersistanceInfosServeursAdministres.h"
#include "security/SessionsClientsHttp.h"
#include "serialisation/MetaInfo.h"
#include "tests/support/Support.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/base/I_GestionSkin.h"
#include "ui/html/QLHint.h"
#include "ui/base/I_SpellQuorlin.h"
#include "ui/base/I_SpellRichEditDialog.h"
#include "ui/base/I_Toast.h"
#include "ui/html/I_HTMLDebug.h"
#include "ui/base/I_MonsieurFiche.h"
#include "ui/controls/QLMessagesNCheckBox.h"
#include "ui/controls/tests/support/RepondeurBoites.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QuorlinTest::ApplicationConsoleTest {

using namespace Quorlin;

// Pairs each interface identifier with the name the tests compare. A service absent from this
// table passes through TDictionnaireEnregistreur without leaving a trace, so a newly registered
// service has to be added here before any expected order can see it. The order of the rows plays
// no part in the order checks. The same table serves at the end of the first test to ask whether a
// service is still registered.
const std::vector<std::pair<TGUID, std::string>>& NomsServices() {
  // Built once, on the first call; the returned reference stays valid for the rest of the process.
  static const std::vector<std::pair<TGUID, std::string>> noms = {
      {IPileGestionMessageSimple::IID, "IPileGestionMessageSimple"},
      {IGestionnaireInterlocuteurs::IID, "IGestionnaireInterlocuteurs"},
      {IAdminJournalEvenement::IID, "IAdminJournalEvenement"},
      {IJournalEvenements::IID, "IJournalEvenements"},
      {IGestionSkin::IID, "IGestionSkin"},
      {IGestionCacheImages::IID, "IGestionCacheImages"},
      {IGestionTraitementDiffere::IID, "IGestionTraitementDiffere"},
      {ISessionsClientsHttp::IID, "ISessionsClientsHttp"},
      {IStockageParametresInternet::IID, "IStockageParametresInternet"},
      {IListeServeursAdministresADistance::IID, "IListeServeursAdministresADistance"},
      {IMonsieurFiche::IID, "IMonsieurFiche"},
      {IClientSvcMaj::IID, "IClientSvcMaj"},
      {IClientSvcMajSecondaire::IID, "IClientSvcMajSecondaire"},
      {IDialoguesServeurAdministre::IID, "IDialoguesServeurAdministre"},
      {IGestionServeursAdministres::IID, "IGestionServeursAdministres"},
      {IGestionInstancesApplication::IID, "IGestionInstancesApplication"},
      {IVerrouillageAdministrationAuthentification::IID, "IVerrouillageAdministrationAuthentification"},
      {IGestionRapportErreur::IID, "IGestionRapportErreur"},
  };
  return noms;
}

// Keeps what it is given, for the application's own lookups, passes it on
// to the process's dictionary, for everybody else's, and notes the
// console's services as they come and go.
class TDictionnaireEnregistreur : public TDictionnaireExtensions {
public:
  // The real dictionary is borrowed, not owned, and every change is forwarded to it, so it must
  // outlive the recorder. The tests pass the process's own dictionary.
  explicit TDictionnaireEnregistreur(TDictionnaireExtensions* AReel) : FReel(AReel) {}
  void AjouterExtension(const TGUID& AGuid, IInterface* AExtension) override {
    // Noted before either dictionary is touched, so Ajouts follows the order in which the
    // application asks.
    Noter(Ajouts, AGuid);
    TDictionnaireExtensions::AjouterExtension(AGuid, AExtension);
    FReel->AjouterExtension(AGuid, AExtension);
  }
  void AjouterExtensions(const std::vector<TGUID>& AGuids, IInterface* AExtension) override {
    // One call with several identifiers gives one entry for each, in the vector's order. That is
    // how one update client shows up as IClientSvcMaj followed by IClientSvcMajSecondaire if it is
    // registered under both names at once.
    for (const TGUID& g : AGuids) Noter(Ajouts, g);
    TDictionnaireExtensions::AjouterExtensions(AGuids, AExtension);
    FReel->AjouterExtensions(AGuids, AExtension);
  }
  void SupprimerExtension(const TGUID& AGuid) override {
    Noter(Retraits, AGuid);
    TDictionnaireExtensions::SupprimerExtension(AGuid);
    FReel->SupprimerExtension(AGuid);
  }
  // A removal by object carries no identifier, so nothing is noted. A known service withdrawn this
  // way would leave Retraits shorter than Ajouts, and the comparison with the reversed list would
  // fail.
  void SupprimerExtensionsDe(IInterface* AExtension) override {
    TDictionnaireExtensions::SupprimerExtensionsDe(AExtension);
    FReel->SupprimerExtensionsDe(AExtension);
  }
  // What the application registered before it was given the recorder.
  void Reprendre(const TGUID& AGuid) { TDictionnaireExtensions::AjouterExtension(AGuid, FReel->GetNonType(AGuid, false).Get()); }
  // These lists only grow, and a service registered twice appears twice. The tests therefore build
  // a new recorder for each case instead of reusing one.
  std::vector<std::string> Ajouts, Retraits;

private:
  // Translates the identifier by a linear search through NomsServices; an identifier that is not
  // found leaves the list unchanged.
  void Noter(std::vector<std::string>& AListe, const TGUID& AGuid) {
    for (const auto& [guid, nom] : NomsServices())
      if (guid == AGuid) AListe.push_back(nom);
  }
  TDictionnaireExtensions* FReel;
};

// The console, its services registered through the recorder.
class TConsoleEnregistree : public TApplicationAdminRoduruzivaVN {
public:
  // The base constructor runs first and still works with the process's dictionary; only afterwards
  // is the recorder put in its place. It must therefore happen before Initialiser, which registers
  // the services the tests look at.
  TConsoleEnregistree(IInformationApplication* AInformation, TDictionnaireEnregistreur* AEnregistreur)
      : TApplicationAdminRoduruzivaVN(AInformation, nullptr, PortsInterditsServeursADistance) {
    // From here the application's lookups go to the recorder, whose own map is still empty. The
    // two entries made earlier are copied into that map alone: they are not registered a second
    // time in the real dictionary and do not appear in Ajouts.
    FDictionnaireExtensions = AEnregistreur;
    AEnregistreur->Reprendre(IInformationApplication::IID);
    AEnregistreur->Reprendre(ISurchargeRepertoiresWindows::IID);
  }
};

// Gives each test its own folders through environment variables, a command line it may replace
// freely, and by default one recorded controller. What the console saves on disk lasts from one
// start to the next within a test, which the tests with several starts depend on.
class ApplicationConsole : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    // The console's folders, sockets and instance slots below the test's.
    for (const char* nom : {"XDG_DATA_HOME", "STATE_DIRECTORY", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME",
                            KVariableDossierVerrous})
      Definir(nom, (Dossier.Chemin() / nom).string());
    // FAvant holds exactly the variables redirected above, and getenv already returns their new
    // values, so this creates the new folders and not the user's own.
    for (const auto& [nom, avant] : FAvant) std::filesystem::create_directories(std::getenv(nom.c_str()));
    // The mode is replaced, not added to: whatever the umask left to group and others goes, and
    // only the owner keeps access, as is expected of a runtime directory.
    std::filesystem::permissions(std::getenv("XDG_RUNTIME_DIR"), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
    // The virtual call works here because SetUp runs on the fully built fixture; from the base
    // constructor the override in the derived fixture would be ignored. It comes after the
    // redirection so that the list is written below the test's folder.
    if (ControleurInstalle()) InscrireControleur();
  }
  // The controller's machine unless told otherwise: a controller recorded
  // itself in the machine's list, as each one does when it starts.
  virtual bool ControleurInstalle() const { return true; }
  // Writes one controller into the list file whose name comes from the folders and the
  // application's kind code. A failing ASSERT only leaves this function: after SetUp, GoogleTest
  // then skips the test body, but a test that calls it directly has to check for the failure
  // itself.
  static void InscrireControleur() {
    TRef<IInformationApplication> information = CreerInformationApplicationConsole();
    TRef<IDossierSpecial> dossiers(Nouveau<TDossierSpecial>(information.Get(), nullptr, nullptr));
    TPersistanceInfosServeursAdministres liste(
        information.Get(), TPersistanceInfosServeursAdministres::NomFichier(dossiers.Get(), information->GetCodeGenre()));
    TypeInfosServeurAdministre controleur;
    controleur.NomTubeNomme = u"essai";
    controleur.IdentifiantServiceWindows = u"CTRLVN20260ServiceEssai";
    // The path of the running test program, so the entry names an executable that really exists.
    controleur.CheminCompletExe = U(std::filesystem::read_symlink("/proc/self/exe").string());
    controleur.Version = information->GetVersion();
    TypeVersion ancienne;
    liste.AjouterInfosServeur(controleur, ancienne);
    // Reads the entry back through the lookup for a controller on this machine, so a setup that
    // did not take is reported here and not as a puzzling mode in a later start.
    ASSERT_TRUE(ControleurSurCePoste(information.Get(), dossiers.Get()));
  }
  void TearDown() override {
    TLigneDeCommande::DefinirParametres({});
    // Restored from last to first, so that a variable set twice ends with its oldest value. If
    // HOME goes from "a" to "b" and then to "c", FAvant holds "a" then "b"; going backwards sets
    // "b" and finally "a". A variable that did not exist before is unset, not left empty.
    for (auto it = FAvant.rbegin(); it != FAvant.rend(); ++it)
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
    TEssaiIhm::TearDown();
  }
  void Definir(const char* ANom, const std::string& AValeur) {
    const char* avant = std::getenv(ANom);
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer be valid once the variable changes. nullopt means the variable was not set,
    // which differs from an empty value.
    FAvant.emplace_back(ANom, avant ? std::optional<std::string>(avant) : std::nullopt);
    ::setenv(ANom, AValeur.c_str(), 1);
  }
  // The dictionary of the whole process. Tests look services up here, not in the recorder, to see
  // what code outside the application would find.
  TDictionnaireExtensions* Reel() { return TSingletonDictionnaireExtensions::GetDictionnaireExtensions(false); }

  // Root of the paths set in SetUp: HOME, for instance, becomes the folder HOME below it.
  TDossierTemporaire Dossier;
  std::vector<std::pair<std::string, std::optional<std::string>>> FAvant;
};

// Runs a full start and stop for each case and compares whole lists, so a missing, extra, repeated
// or displaced service fails the test.
TEST_F(ApplicationConsole, ServicesEnregistresDansLOrdreEtRetiresALEnvers) {
  // The services expected before the place where the update client goes; those in apres follow it.
  // The split exists because the client is inserted between the two.
  const std::vector<std::string> avant = {"IPileGestionMessageSimple", "IJournalEvenements", "IGestionnaireInterlocuteurs",
                                          "IAdminJournalEvenement", "IGestionSkin", "IGestionCacheImages",
                                          "IGestionTraitementDiffere", "ISessionsClientsHttp",
                                          "IStockageParametresInternet", "IListeServeursAdministresADistance",
                                          "IMonsieurFiche"};
  const std::vector<std::string> apres = {"IDialoguesServeurAdministre", "IGestionServeursAdministres", "IGestionInstancesApplication",
                                          "IVerrouillageAdministrationAuthentification", "IGestionRapportErreur"};
  struct TCas {
    std::vector<String> Ligne;
    bool ADistance;
  };
  // Local, no update client; a remote controller of the command line, the
  // update client under both of its names.
  const TCas cas[] = {{{}, false},
                      {{u"-AdminDistance", u"-AdresseServeur", u"srv.example", u"-PortServeur", u"8450"}, true}};
  for (const TCas& c : cas) {
    // The first element stands for the program's name, as in argv; the case's arguments follow it.
    std::vector<String> ligne{u"AdminRoduruzivaVN"};
    ligne.insert(ligne.end(), c.Ligne.begin(), c.Ligne.end());
    TLigneDeCommande::DefinirParametres(ligne);
    // Gives 11 + 5 = 16 names for the local case and 11 + 2 + 5 = 18 for the remote one.
    std::vector<std::string> attendus = avant;
    if (c.ADistance) attendus.insert(attendus.end(), {"IClientSvcMaj", "IClientSvcMajSecondaire"});
    attendus.insert(attendus.end(), apres.begin(), apres.end());
    // Declared outside the block so that it outlives the console that points to it and can still
    // receive its removals.
    TDictionnaireEnregistreur enregistreur(Reel());
    {
      TConsoleEnregistree console(CreerInformationApplicationConsole().Get(), &enregistreur);
      console.Initialiser();
      EXPECT_EQ(console.ADistance(), c.ADistance);
      EXPECT_EQ(enregistreur.Ajouts, attendus);
      // The links' dialogs are the console's: the labels in their form.
      EXPECT_NE(dynamic_cast<TDialoguesServeurAdministreConsole*>(
                    Reel()->Get<IDialoguesServeurAdministre>(false).Get()),
                nullptr);
      TRef<IGestionInstancesApplication> instances = Reel()->Get<IGestionInstancesApplication>(false);
      // The last five characters of the instance name are compared. Both cases expect LOCAL: a
      // controller given on the command line makes the console remote without making its instance
      // the remote one.
      EXPECT_EQ(instances->GetNomInstance().substr(instances->GetNomInstance().size() - 5), u"LOCAL");
      // The reference is dropped so that the test does not hold the service while Finaliser takes
      // it down; the two client references end with their block for the same reason.
      instances = nullptr;
      if (c.ADistance) {
        // One object behind both names.
        TRef<IClientSvcMaj> client = Reel()->Get<IClientSvcMaj>(false);
        TRef<IClientSvcMajSecondaire> secondaire = Reel()->Get<IClientSvcMajSecondaire>(false);
        EXPECT_EQ(Supports<IClientSvcMajSecondaire>(client).Get(), secondaire.Get());
      }
      console.Finaliser();
      // The last service registered must be the first removed: IGestionRapportErreur leads
      // Retraits and IPileGestionMessageSimple closes it.
      std::vector<std::string> inverse(enregistreur.Ajouts.rbegin(), enregistreur.Ajouts.rend());
      EXPECT_EQ(enregistreur.Retraits, inverse);
    }
    // Asked of the real dictionary once the console is destroyed, so nothing carries over into the
    // next case.
    for (const auto& [guid, nom] : NomsServices()) EXPECT_FALSE(Reel()->Connait(guid)) << nom;
  }
}

// Checks which argument combinations select the single remote controller, which are ignored
// without a word and which stop the start. The ports 0 and 65536 lie just outside the accepted
// range on either side, while "-x" raises no error but leaves the console local.
TEST_F(ApplicationConsole, ControleurDeLaLigneDeCommande) {
  struct TCas {
    std::vector<String> Ligne;
    bool ADistance;
    // The exact message expected from Initialiser; empty when the start must succeed.
    std::string Erreur;
  };
  const TCas cas[] = {
      // Host and port with the stored list off: remote, one controller,
      // the instance still the local one's.
      {{u"-AdminDistance", u"-AdresseServeur", u"srv.example", u"-PortServeur", u"8450"}, true, ""},
      // A host without a port is not the single-controller mode.
      {{u"-AdminDistance", u"-AdresseServeur", u"srv.example"}, false, ""},
      {{u"-AdminDistance", u"-AdresseServeur", u"srv.example", u"-PortServeur", u"-x"}, false, ""},
      {{u"-AdminDistance", u"-AdresseServeur", u"srv.example", u"-PortServeur", u"abc"}, false,
       "abc n'est pas un numéro de port valide."},
      {{u"-AdminDistance", u"-AdresseServeur", u"srv.example", u"-PortServeur", u"65536"}, false,
       "65536 n'est pas un numéro de port valide."},
      {{u"-AdminDistance", u"-AdresseServeur", u"srv.example", u"-PortServeur", u"0"}, false,
       "0 n'est pas un numéro de port valide."},
  };
  for (const TCas& c : cas) {
    std::vector<String> ligne{u"AdminRoduruzivaVN"};
    ligne.insert(ligne.end(), c.Ligne.begin(), c.Ligne.end());
    TLigneDeCommande::DefinirParametres(ligne);
    TApplicationAdminRoduruzivaVN console(CreerInformationApplicationConsole().Get(), nullptr,
                                          PortsInterditsServeursADistance);
    std::string erreur;
    try {
      console.Initialiser();
    } catch (const Exception& e) {
      erreur = U8(e.Message());
    }
    // The last argument labels the failure, for example "65536"; the program's name guarantees
    // there is one.
    EXPECT_EQ(erreur, c.Erreur) << U8(ligne.back());
    // The state of the console is only examined after a start that went through.
    if (erreur.empty()) {
      EXPECT_EQ(console.ADistance(), c.ADistance) << U8(ligne.back());
      EXPECT_EQ(console.InfosAdministrationADistance().Active_MonoServeur, c.ADistance);
      if (c.ADistance) {
        EXPECT_EQ(console.InfosAdministrationADistance().AdresseServeur, u"srv.example");
        EXPECT_EQ(console.InfosAdministrationADistance().PortServeur, 8450);
        TRef<IGestionInstancesApplication> instances = Reel()->Get<IGestionInstancesApplication>(false);
        const String nom = instances->GetNomInstance();
        EXPECT_EQ(nom.substr(nom.size() - 5), u"LOCAL") << U8(nom);
      }
    }
    // Called after a failed start as well: Finaliser has to cope with a console that stopped
    // partway through Initialiser, and the next row starts in the same process.
    console.Finaliser();
  }
}

// A desktop where no controller ever ran: the first start is the remote
// administration's, saved (the instance is the remote one's); the choice
// made, by that start or by the mode's switch Desactiver, holds at the next
// start, a controller installed meanwhile or not.
class ApplicationConsoleSansControleur : public ApplicationConsole {
protected:
  bool ControleurInstalle() const override { return false; }
  // One complete start and stop, returning the mode the console chose. Nothing is kept in memory
  // between two calls, so a choice that holds at the next call must have been saved in the test's
  // folders.
  bool ADistanceAuLancement() {
    TApplicationAdminRoduruzivaVN console(CreerInformationApplicationConsole().Get(), nullptr,
                                          PortsInterditsServeursADistance);
    console.Initialiser();
    const bool distance = console.ADistance();
    TRef<IGestionInstancesApplication> instances = Reel()->Get<IGestionInstancesApplication>(false);
    const String nom = instances->GetNomInstance();
    // The length of the suffix follows the mode: 7 characters for DISTANT, 5 for LOCAL. Unlike the
    // mode given on the command line, the saved remote mode must also change the instance.
    EXPECT_EQ(nom.substr(nom.size() - (distance ? 7 : 5)), distance ? u"DISTANT" : u"LOCAL") << U8(nom);
    instances = nullptr;
    console.Finaliser();
    return distance;
  }
};

TEST_F(ApplicationConsoleSansControleur, PremierLancementADistanceEtChoixGarde) {
  TLigneDeCommande::DefinirParametres({u"AdminRoduruzivaVN"});
  EXPECT_TRUE(ADistanceAuLancement());
  // The helper's own ASSERT would only end the helper, so its failure is turned into the end of
  // this test.
  ASSERT_NO_FATAL_FAILURE(InscrireControleur());
  EXPECT_TRUE(ADistanceAuLancement()) << "the first start's choice kept";
  // Switched off by the mode: the console of this machine's controllers.
  TLigneDeCommande::DefinirParametres({u"AdminRoduruzivaVN", u"INSTALLATION_ADMINADISTANCE", u"-Desactiver"});
  {
    // The switch runs as an application of its own and is destroyed before the console starts
    // again; only what it saved can influence that start.
    TApplicationInstallationAdminADistance installation(CreerInformationApplicationConsole().Get());
    installation.Initialiser();
    installation.Demarrer();
    installation.Finaliser();
    EXPECT_EQ(installation.CodeSortie(), 0);
  }
  // The command line is put back to the bare program name, since it still carries the switch's
  // arguments.
  TLigneDeCommande::DefinirParametres({u"AdminRoduruzivaVN"});
  EXPECT_FALSE(ADistanceAuLancement());
}

// The console's own choice of the first entry of its server bar.
class TConsoleListeADistance : public TApplicationAdminRoduruzivaVN {
public:
  using TApplicationAdminRoduruzivaVN::TApplicationAdminRoduruzivaVN;
  using TApplicationAdminRoduruzivaVN::PersonnaliserInstanciateurServeurs;
};

TEST_F(ApplicationConsole, ListeDesControleursADistanceEnTeteQuandElleEstActive) {
  // Remote administration without a host or port, so the console works from its stored list and
  // not from a single controller.
  TLigneDeCommande::DefinirParametres({u"AdminRoduruzivaVN", u"-AdminDistance"});
  TConsoleListeADistance console(CreerInformationApplicationConsole().Get(), nullptr, PortsInterditsServeursADistance);
  console.Initialiser();
  // The second argument decides: with false no entity is supplied, with true the list of remote
  // controllers is.
  EXPECT_EQ(console.PersonnaliserInstanciateurServeurs(nullptr, false, nullptr).EntiteInstanciateurServeurs, nullptr);
  const TypePersonnalisationInstanciateurServeurs p = console.PersonnaliserInstanciateurServeurs(nullptr, true, nullptr);
  auto* entite = dynamic_cast<TEntiteAdministrableListeServeursADistance*>(p.EntiteInstanciateurServeurs);
  ASSERT_NE(entite, nullptr);
  EXPECT_EQ(entite->Nom(), u"Gestion des contrôleurs distants");
  EXPECT_NE(entite->Liste(), nullptr) << "the console's stored list";
  auto* onglet = dynamic_cast<TOngletAS*>(entite->CollectionAffichage()->GetItemFromIndex(0));
  ASSERT_NE(onglet, nullptr);
  EXPECT_EQ(onglet->Libelle, u"Liste des contrôleurs");
  EXPECT_TRUE(p.InstanciateurFrameBandeau);
  // The entity belongs to the caller, who deletes it here, before Finaliser takes the console
  // down.
  delete entite;
  console.Finaliser();
}

// The windows the lower layers open through their slots, the spell checker
// and the hints that stay: given for the run, taken back at its end.
TEST_F(ApplicationConsole, FenetresDesCouchesBassesEtCorrecteurPourLaDuree) {
  TLigneDeCommande::DefinirParametres({u"AdminRoduruzivaVN"});
  TApplicationAdminRoduruzivaVN console(CreerInformationApplicationConsole().Get(), nullptr,
                                        PortsInterditsServeursADistance);
  console.Initialiser();
  TRef<IQuorlinSpellChecker> correcteur;
  EXPECT_TRUE(TSpellQuorlin::TryGet(correcteur));
  EXPECT_TRUE(InstanciateurMemoDebugger);
  EXPECT_TRUE(InstanciateurDialogueCorrection);
  EXPECT_TRUE(InstanciateurToast);
  // 2147483647 is 2^31 - 1, the largest signed 32-bit value, which in practice keeps a hint from
  // hiding by itself.
  EXPECT_EQ(TGestionBulles::HintHidePause(), 2147483647u);
  // The hints in the console's own window.
  ASSERT_TRUE(TGestionBulles::OnShowHint);
  String texte = u"aide";
  bool montrer = true;
  THintInfo info;
  // The slot is called directly, with no control under the mouse; what matters is the window
  // factory it leaves in info.
  TGestionBulles::OnShowHint(texte, montrer, info);
  ASSERT_TRUE(info.HintWindowClass);
  // Created without an owner, so the test has to free the window itself.
  THintWindow* fenetre = info.HintWindowClass(nullptr);
  EXPECT_NE(dynamic_cast<TQLHintCommun*>(fenetre), nullptr);
  fenetre->Free();
  // Released before Finaliser, so that the test does not keep the spell checker alive while the
  // console withdraws it.
  correcteur = nullptr;
  console.Finaliser();
  // These slots live outside the console object, so they have to be emptied explicitly or they
  // would still be filled after it is gone.
  EXPECT_FALSE(TGestionBulles::OnShowHint);
  EXPECT_FALSE(TSpellQuorlin::TryGet(correcteur));
  EXPECT_FALSE(InstanciateurMemoDebugger);
  EXPECT_FALSE(InstanciateurDialogueCorrection);
  EXPECT_FALSE(InstanciateurToast);
}

// The classes the controllers' answers carry are known by name once the
// console has started.
TEST_F(ApplicationConsole, ClassesDesReponsesDesControleursConnues) {
  TLigneDeCommande::DefinirParametres({u"AdminRoduruzivaVN"});
  TApplicationAdminRoduruzivaVN console(CreerInformationApplicationConsole().Get(), nullptr,
                                        PortsInterditsServeursADistance);
  console.Initialiser();
  // The lookup goes by text, so renaming one of these classes breaks it even though everything
  // still compiles. EXPECT lets a single run report every missing name.
  for (const char16_t* nom :
       {u"TGestionDonneesAnnexesComposee", u"TGestionDonneesAnnexesPreferencesLinguistiques",
        u"TGestionDonneesAnnexesSession", u"TParametresDelegationWsFed", u"TParametresDelegationSaml",
        u"TParametresDelegationEduConnect", u"TParametresDelegationCas", u"EExceptionDeconnexionClient",
        u"TDelegationCASAS", u"TParametresASDelegationCAS", u"TDelegationEduConnectAS",
        u"TParametresASDelegationEduConnect", u"TDelegationWsFedAS", u"TParametresASDelegationWsFed",
        u"TDelegationSamlAS", u"TParametresASDelegationSaml", u"TChiffreurAESSerialisable", u"TSerialisateurArticle",
        u"TSerialisateurNumeroArticle", u"TSerialisateurNumeroEtGenreArticle", u"TGestionDonneesAnnexesNetBase"})
    EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(nom)) << U8(nom);
  console.Finaliser();
}

// The certificate import, run without the console's services: the wizard
// asked for the machine's personal store under its title; a wizard that
// fails is told and fails the run, and so does a missing one.
class TImportEnregistre : public TApplicationImportCertificat {
public:
  TImportEnregistre(IInformationApplication* AInformation, TDictionnaireEnregistreur* AEnregistreur)
      : TApplicationImportCertificat(AInformation) {
    // Same exchange as in TConsoleEnregistree: the recorder replaces the dictionary after the base
    // constructor, then receives the two entries already made.
    FDictionnaireExtensions = AEnregistreur;
    AEnregistreur->Reprendre(IInformationApplication::IID);
    AEnregistreur->Reprendre(ISurchargeRepertoiresWindows::IID);
  }
};

TEST_F(ApplicationConsole, ImportDeCertificatsSansLesServicesDeLaConsole) {
  // Fails instead of skipping, so a run without the needed rights cannot pass for a successful
  // one.
  if (!EstMembreAdministrateurs()) GTEST_FAIL() << "this test must run as an administrator: others import nothing";
  // Assistant says whether a wizard is installed, Echec whether it throws, Code is the exit code,
  // and Boites holds a text to be found in each message box, in order. A missing wizard gives code
  // 1 with no box; one that throws gives code 1 and one box.
  struct TCas {
    bool Assistant;
    bool Echec;
    int32_t Code;
    std::vector<String> Boites;
  };
  const TCas cas[] = {{true, false, 0, {}}, {true, true, 1, {u"Magasin introuvable"}}, {false, false, 1, {}}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(std::to_string(c.Assistant) + std::to_string(c.Echec));
    std::vector<std::string> appels;
    if (c.Assistant)
      DefinirAssistantImportCertificat([&](const String& ATitre, const String& AMagasin, bool AMachine) {
        // Noted before the throw, so the failing wizard's call is recorded too. The flag prints as
        // 1 when the machine's store is requested, and MY is the Windows name of the personal
        // store.
        appels.push_back(U8(ATitre) + " " + U8(AMagasin) + " " + std::to_string(AMachine));
        if (c.Echec) throw Exception(u"Magasin introuvable");
        return true;
      });
    else DefinirAssistantImportCertificat(nullptr);
    TDictionnaireEnregistreur enregistreur(Reel());
    std::vector<String> boites;
    {
      TImportEnregistre import(CreerInformationApplicationConsole().Get(), &enregistreur);
      // Each box's message noted, then OK.
      TRepondeurBoites repondeur({TRepondeurBoites::Avec(TRepondeurBoites::Clic(QLBOK), [&](TQLCustomBoiteDeDialogue* B) {
        // Boxes with a check box give their message through INCheckBoxable; for the others the
        // text is read from the control.
        TRef<INCheckBoxable> n = Supports<INCheckBoxable>(static_cast<TComponent*>(B));
        boites.push_back(n ? n->GetTexteMessage() : TRepondeurBoites::TexteDe(B->Controle()));
      })});
      import.Initialiser();
      import.Demarrer();
      // Demarrer must already have asked the loop to stop. The request is then withdrawn, so that
      // Finaliser runs with no quit pending.
      EXPECT_TRUE(import.Boucle().QuitterDemande()) << "it ends without a window";
      import.Boucle().AnnulerQuitter();
      import.Finaliser();
      EXPECT_EQ(import.CodeSortie(), c.Code);
    }
    // The installed wizard captures appels and c by reference, so it must be removed before they
    // go out of scope.
    DefinirAssistantImportCertificat(nullptr);
    EXPECT_EQ(appels, c.Assistant ? std::vector<std::string>{"Import de certificats MY 1"} : std::vector<std::string>{});
    // ASSERT, because the loop below indexes both lists by the same position. Only a part of each
    // message is compared, so other text may surround it.
    ASSERT_EQ(boites.size(), c.Boites.size());
    for (size_t i = 0; i < boites.size(); ++i) EXPECT_NE(boites[i].find(c.Boites[i]), String::npos) << U8(boites[i]);
    // Exactly four services, in an order of their own, and the same in all three cases: a failed
    // import neither adds any nor prevents their removal.
    EXPECT_EQ(enregistreur.Ajouts,
              (std::vector<std::string>{"IJournalEvenements", "IGestionSkin", "IPileGestionMessageSimple",
                                        "IGestionCacheImages"}));
    EXPECT_EQ(enregistreur.Retraits,
              (std::vector<std::string>{"IGestionCacheImages", "IPileGestionMessageSimple", "IGestionSkin",
                                        "IJournalEvenements"}));
  }
}

// A data folder its user cannot write into ends the start with "Droits
// insuffisants", and the console widens nothing.  Run by another user than
// root (root writes everywhere): the case runs in a process of its own that
// drops to nobody.
TEST_F(ApplicationConsole, DossierDonneesNonInscriptible) {
  if (::geteuid() != 0) GTEST_FAIL() << "this test must run as root: it drops to another user";
  // In this style the child process runs the test binary again and comes back to this test from
  // its start, SetUp included, so it prepares folders of its own and the parent remains root.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TLigneDeCommande::DefinirParametres({u"AdminRoduruzivaVN"});
  // The folders are created and handed over while still root, and the group is changed before the
  // user, since setuid gives up the right to do either. Exit code 4 means a change of owner
  // failed, 3 that dropping to the other user failed, 1 a wrong message or mode, 0 success. Octal
  // 555 is read and execute for everyone, without write.
  EXPECT_EXIT(
      {
        namespace fs = std::filesystem;
        TRef<IInformationApplication> information = CreerInformationApplicationConsole();
        // The company's folder of the common data, a service's or a person's.
        const char* donnees = std::getenv("STATE_DIRECTORY") ? "STATE_DIRECTORY" : "XDG_DATA_HOME";
        const fs::path societe = fs::path(std::getenv(donnees)) / "Quorlin";
        fs::create_directories(societe);
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(Dossier.Chemin()))
          if (::lchown(e.path().c_str(), 65534, 65534) != 0) ::_exit(4);
        if (::chown(Dossier.Chemin().c_str(), 65534, 65534) != 0) ::_exit(4);
        fs::permissions(societe, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                     fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::replace);
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        std::string erreur;
        {
          TApplicationAdminRoduruzivaVN console(information.Get(), nullptr, PortsInterditsServeursADistance);
          try {
            // The process now owns the folder and could therefore give itself the write permission
            // back; that is why the mode is read again after the failed start, besides checking
            // the message.
            console.Initialiser();
          } catch (const Exception& e) {
            erreur = U8(e.Message());
          }
          console.Finaliser();
        }
        const fs::perms droits = fs::status(societe).permissions() & fs::perms::mask;
        std::fprintf(stderr, "erreur \"%s\" droits %o\n", erreur.c_str(), static_cast<unsigned>(droits));
        ::_exit(erreur == "Droits insuffisants" && droits == (fs::perms::owner_read | fs::perms::owner_exec |
                                                               fs::perms::group_read | fs::perms::group_exec |
                                                               fs::perms::others_read | fs::perms::others_exec)
                    ? 0
                    : 1);
      },
      ::testing::ExitedWithCode(0), "erreur \"Droits insuffisants\" droits 555");
}

} // namespace QuorlinTest::ApplicationConsoleTest
