// The administered-servers manager over sessions of a test kind: the
// stored remote list's entries become sessions and follow the list's
// changes, the declared controllers of this machine of the console's
// version only, the removal asked first, the executable a local controller
// is started from (root's, under the installation), and the lock over the
// manager's entities.
#include "console/core/GestionServeursAdministres.h"

#include "application/GestionTraitementDiffere.h"
#include "application/MessageSimple.h"
#include "common/foundation/DossierSpecial.h"
#include "console/core/GestionOptionsDynamiques.h"
#include "console/core/ImplGestionMessageSimpleSkin.h"
#include "console/core/ImplVerrouillageAdmin.h"
#include "communication/tests/OutilsCommunication.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/Path.h"
#include "foundation/RefJsonObject.h"
#include "http/hostconfig/ConfigAdminWindows.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "publication/servers/PersistanceInfosServeursAdministres.h"
#include "tests/support/PersistanceMemoire.h"
#include "console/core/tests/SessionsEssai.h"
#include "tests/support/Support.h"
#include "ui/controls/QLMessagesNCheckBox.h"
#include "ui/controls/tests/support/RepondeurBoites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace QuorlinTest::GestionServeursAdministresTest {

using namespace Quorlin;
using namespace QuorlinTest::SessionsEssai;
namespace fs = std::filesystem;
using R = TRepondeurBoites;

namespace {

// Genre and version are the parameters because those are what the manager compares and derives
// names from; the rest of the identity is fixed.
TRef<IInformationApplication> Information(TypeGenreApplicationQuorlin AGenre, const TypeVersion& AVersion) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"VARNELLE", TypeProduitQuorlin::PQL_VN, AGenre, AVersion, TypePlateforme::win64, TypePaysDistribution::FRANCE,
      0));
}

// The remote list's own entity, as far as the lock is concerned.
class TEntiteListeEssai : public TEntiteAdministrable {
  QL_CLASSE(TEntiteListeEssai, TEntiteAdministrable)
public:
  using TEntiteAdministrable::TEntiteAdministrable;
  std::shared_ptr<TCollectionAffichage> CreerCollectionAffichage() override { return nullptr; }
  // Writes the inherited flag and does nothing else, so a test can unlock the entity by hand and
  // later see whether the lock has set it again.
  void SetVerrouille(bool AVerrouille) override { FVerrouille = AVerrouille; }
  uint8_t GetNatureEntite() override { return NatureEntiteListeServeursADistance; }
  bool EstAccessible() override { return true; }
  String GetTexteInaccessible() override { return {}; }
  // Succeeds without a dialog, so no answer has to be prepared for this entity.
  bool Authentifier() override { return true; }
};


// What the manager's subscribers were told, with the sessions' names.
class TAbonneEssai : public TImplemente<TObjetInterfacable, IAbonneGestionServeursAdministres> {
  QL_CLASSE(TAbonneEssai, TObjetInterfacable)
public:
  // An entry is the event's name followed by the session's identifier. Tests compare the whole
  // vector, so an unexpected or missing notice fails them as much as a wrong one.
  void SurAjoutServeur(TGestionServeurAdministreSignale* AGestion) override {
    Journal.push_back(u"ajout " + AGestion->IdentifiantUnique());
  }
  void SurSuppressionServeur(TGestionServeurAdministreSignale* AGestion) override {
    Journal.push_back(u"suppression " + AGestion->IdentifiantUnique());
  }
  // Left out of the journal, which therefore holds additions and removals alone, even when a test
  // announces a new active session.
  void SurChangementServeurActif(TEntiteAdministrable*, TEntiteAdministrable*, bool) override {}
  std::vector<String> Journal;
};

// The button pressed on a message box, whose text is kept.
R::TReponse Repondre(TQLBDBouton ABouton, String& ATexte) {
  // ATexte is captured by reference and filled when the box is answered. The caller's string must
  // outlive the responder, hence its declaration before the R object in the tests.
  return R::Avec(R::Clic(ABouton), [&ATexte](TQLCustomBoiteDeDialogue* B) {
    ATexte = Supports<INCheckBoxable>(static_cast<TComponent*>(B))->GetTexteMessage();
  });
}

TypeServeurAdministreADistance Entree(const char16_t* AHote, const char16_t* ANom) {
  TypeServeurAdministreADistance s;
  s.AdresseServeur = AHote;
  s.PortServeur = 8295;
  s.Nom = ANom;
  return s;
}

} // namespace

// Fixture owning the manager and the objects it is given as raw pointers. A test wanting the
// remote mode calls CreerListe before Creer; without it Liste is null and the manager works in
// local mode from the declarations' file.
class GestionServeurs : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    File = TRef<TGestionTraitementDiffere>(Nouveau<TGestionTraitementDiffere>([] { return false; }));
    // The queue registered here is the same one the fixture hands to the manager and pumps in
    // ViderFile, so deferred work reaching it through the dictionary also runs under the test's
    // control.
    TSingletonDictionnaireExtensions::AjouterExtension(IGestionTraitementDiffere::IID,
                                                       static_cast<IGestionTraitementDiffere*>(File.Get()));
    TRef<IPileGestionMessageSimple> pile(Nouveau<TPileGestionMessageSimple>(
        TRef<IGestionMessageSimple>(Nouveau<TGestionMessageSimpleSkin>(1)).Get()));
    TSingletonDictionnaireExtensions::AjouterExtension(IPileGestionMessageSimple::IID, pile.Get());
    // Needs File, so it is made here and not with the field initialisers that build Console and
    // Attente.
    Instanciateur = TRef<TInstanciateurEssai>(Nouveau<TInstanciateurEssai>(Console.Get(), File.Get(), Attente.Get()));
    // Moves the data folder into the test's temporary folder. The declarations written by a test
    // and read by the manager then stay apart from those of the machine and of other tests.
    FEnvironnement.DefinirDonnees((FDossier.Chemin() / "donnees").string());
  }
  void TearDown() override {
    // Gestion is null when a test stops before Creer. Some tests have already ended the manager
    // themselves, so Terminer must accept a second call.
    if (Gestion) Gestion->Terminer();
    // The manager goes before the list and the queue, whose raw pointers it was given, and the
    // extensions are withdrawn before the queue they name is stopped and released.
    Gestion = nullptr;
    Liste = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IPileGestionMessageSimple::IID);
    TSingletonDictionnaireExtensions::SupprimerExtension(IGestionTraitementDiffere::IID);
    File->Arreter();
    File = nullptr;
    TEssaiIhm::TearDown();
  }
  // The returned pointer is borrowed: the fixture keeps the reference, and another call to Creer
  // replaces the manager, so the previous pointer must not be used afterwards.
  TGestionServeursAdministres* Creer(const TypeInfosAdministrationADistance& AInfos = {}) {
    TRef<IDossierSpecial> dossier(Nouveau<TDossierSpecial>(Console.Get(), nullptr, nullptr));
    // The process number in the pipe name keeps two test programs running at once from using the
    // same name. The two removal questions differ in mentioning the service, so a test can tell
    // which one the manager chose.
    Gestion = TRef<TGestionServeursAdministres>(Nouveau<TGestionServeursAdministres>(
        Instanciateur.Get(), u"\\\\.\\pipe\\Quorlin\\ESSAI-" + IntToStr(int64_t(::getpid())), 1,
        u"Ajouter un serveur", String(), u"Supprimer ce serveur ?", u"Supprimer ce serveur et son service ?", AInfos,
        Liste.Get(), File.Get(), Console.Get(), Attente.Get(), dossier.Get(), nullptr));
    // Subscribed before DefinirEntiteInstanciateurServeurs is called, otherwise the additions
    // announced during that call would be missing from the journal.
    Gestion->GetAbonnes()->Abonner(Abonne.Get(), false);
    return Gestion.Get();
  }
  // Call it before Creer, which passes on whatever Liste holds at that moment. The settings are
  // kept in memory, and Persistance stays reachable for tests that share it with the lock.
  TListeServeursAdministresADistance* CreerListe(bool AActif) {
    Persistance = TRef<TPersistanceMemoire>(Nouveau<TPersistanceMemoire>());
    Liste = TRef<TListeServeursAdministresADistance>(
        Nouveau<TListeServeursAdministresADistance>(Persistance.Get(), File.Get(), std::vector<uint16_t>{21200, 21201}));
    Liste->SetActif(AActif);
    return Liste.Get();
  }
  void ViderFile() {
    // Handling an item may queue another, hence the repeated passes. They stop at the first true
    // result, and after 20 at the latest so that work which keeps requeuing itself cannot hang the
    // test; reaching that limit is not reported as a failure.
    for (int i = 0; i < 20 && !File->Traiter(true); ++i) {
    }
  }
  // The declared controllers' file as a controller writes it.
  TPersistanceInfosServeursAdministres Declarations() {
    TRef<IDossierSpecial> dossier(Nouveau<TDossierSpecial>(Console.Get(), nullptr, nullptr));
    // The file name comes from the same console identity and the same kind of special folder as
    // the manager receives, so both sides meet on one file. Each call makes a new object over it.
    return TPersistanceInfosServeursAdministres(
        Console.Get(), TPersistanceInfosServeursAdministres::NomFichier(dossier.Get(), Console->GetCodeGenre()));
  }
  // AService goes into the pipe name, the label and the service name, and the tests look the
  // session up by it. The declarations share one executable path, which the tests create
  // beforehand.
  TypeInfosServeurAdministre Declaration(const char16_t* AService, const TypeVersion& AVersion) {
    TypeInfosServeurAdministre i;
    i.NomTubeNomme = u"\\\\.\\pipe\\Quorlin\\ESSAI\\" + String(AService);
    i.Nom = u"Contrôleur " + String(AService);
    i.IdentifiantServiceWindows = AService;
    i.CheminCompletExe = U((FDossier.Chemin() / "RoduruzivaVN").string());
    i.Version = AVersion;
    i.Plateforme = TypePlateforme::win64;
    return i;
  }
  // Keeps the manager's own order, so comparisons with a literal vector check the order as well as
  // the content.
  std::vector<String> Identifiants() {
    std::vector<String> r;
    for (TGestionServeurAdministreSignale* s : Gestion->GetServeurs()) r.push_back(s->IdentifiantUnique());
    return r;
  }

  // Declared ahead of the objects that work inside this folder, and therefore destroyed after
  // them.
  TDossierTemporaire FDossier;
  TEnvironnementEssai FEnvironnement;
  TRef<IInformationApplication> Console = Information(TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, {5, 1, 0, 4});
  TRef<IAttente> Attente{Nouveau<TAttenteServices>()};
  TRef<TGestionTraitementDiffere> File;
  TRef<TInstanciateurEssai> Instanciateur;
  TRef<TPersistanceMemoire> Persistance;
  TRef<TListeServeursAdministresADistance> Liste;
  TRef<TGestionServeursAdministres> Gestion;
  TRef<TAbonneEssai> Abonne{Nouveau<TAbonneEssai>()};
};

TEST_F(GestionServeurs, ListeADistanceSuivieEntreeParEntree) {
  TListeServeursAdministresADistance* liste = CreerListe(true);
  const String a = liste->AjouterServeur(Entree(u"127.0.0.1", u"Alpha"));
  const String b = liste->AjouterServeur(Entree(u"nom-qui-n-existe-pas.invalid", u"Beta"));
  TGestionServeursAdministres* g = Creer();
  EXPECT_FALSE(g->ModeLocal());
  EXPECT_EQ(g->GestionSignalement(), nullptr) << "no declaration socket in remote mode";
  EXPECT_FALSE(g->PeutAjouterServeur());
  // The two entries stored before the manager existed become sessions during this call, in the
  // list's order. The subscriber was added after construction and still hears of both.
  g->DefinirEntiteInstanciateurServeurs(Nouveau<TEntiteListeEssai>(nullptr, File.Get(), u"", u""));
  EXPECT_EQ(Identifiants(), (std::vector<String>{a, b}));
  EXPECT_EQ(Abonne->Journal, (std::vector<String>{u"ajout " + a, u"ajout " + b}));
  EXPECT_EQ(g->GetServeur(a)->Nom(), u"Alpha");
  EXPECT_EQ(g->GetServeur(a)->AdresseServeur(), u"127.0.0.1");
  EXPECT_FALSE(g->GetServeur(a)->EstLocal());
  // A host that does not resolve still has its session, unreachable, the
  // resolution's error kept for the unreachable page.
  EXPECT_EQ(g->GetEtatServeur(b), ESA_NonConnecte);
  EXPECT_NE(g->GetServeur(b)->DerniereErreur().find(u"nom-qui-n-existe-pas.invalid"), String::npos);
  // An unknown identifier gets the same state as an unreachable server, not an error. A caller
  // needing the difference has to ask ServeurExiste.
  EXPECT_EQ(g->GetEtatServeur(u"{inconnu}"), ESA_NonConnecte);

  // An addition comes from the main loop; a change of labels at once.
  Abonne->Journal.clear();
  const String c = liste->AjouterServeur(Entree(u"127.0.0.1", u"Gamma"));
  EXPECT_FALSE(g->ServeurExiste(c));
  ViderFile();
  EXPECT_TRUE(g->ServeurExiste(c));
  // Editing this copy has no effect on the list until ModifierServeur hands it back. Starting from
  // the stored entry keeps its address and port while the name alone changes.
  TypeServeurAdministreADistance change = liste->GetServeur(a);
  change.Nom = u"Alpha bis";
  liste->ModifierServeur(a, change);
  EXPECT_EQ(g->GetServeur(a)->Nom(), u"Alpha bis");

  // The removal is asked first; No keeps it.
  {
    String question;
    R repondeur({Repondre(QLBNo, question)});
    g->SupprimerServeur(g->GetServeur(b), true);
    ASSERT_EQ(repondeur.Vues().size(), 1u);
    // In remote mode the manager asks its own question about the remote administration, not either
    // of the two removal texts given in Creer.
    EXPECT_EQ(question, u"Confirmez-vous la suppression de l'administration à distance de ce serveur ?");
  }
  EXPECT_TRUE(g->ServeurExiste(b));
  {
    R repondeur({R::Clic(QLBYes)});
    g->SupprimerServeur(g->GetServeur(b), true);
  }
  // Checked without ViderFile: a removal made through the manager is complete on return, unlike an
  // addition to the list.
  EXPECT_FALSE(g->ServeurExiste(b));
  // Without the question, the list's removal takes the session away.
  g->SupprimerServeur(g->GetServeur(c), false);
  EXPECT_EQ(Identifiants(), (std::vector<String>{a}));
  // Removing a session through the manager also removes its stored entry: of a, b and c, only a is
  // left on both sides.
  EXPECT_EQ(liste->GetServeurs().size(), 1u);
  // Since the journal was cleared, neither the change of label nor the refused removal of b has
  // left an entry.
  EXPECT_EQ(Abonne->Journal, (std::vector<String>{u"ajout " + c, u"suppression " + b, u"suppression " + c}));

  // A removal asked from a tile runs from the main loop; one whose session
  // went meanwhile does nothing.
  const String d = liste->AjouterServeur(Entree(u"127.0.0.1", u"Delta"));
  ViderFile();
  // Both items are made while their sessions exist. The entry of a is then removed before the
  // queue runs, so tardif is the late one and retrait the ordinary one.
  TRef<ITraitementDiffere> retrait(Nouveau<TTraitementDiffereSupprimerServeur>(g, g->GetServeur(d), false));
  TRef<ITraitementDiffere> tardif(Nouveau<TTraitementDiffereSupprimerServeur>(g, g->GetServeur(a), false));
  File->Ajouter(retrait.Get(), true);
  File->Ajouter(tardif.Get(), true);
  liste->SupprimerServeur(a);
  // retrait is still waiting in the queue, so d must survive until ViderFile. Both sides are empty
  // after that: a went with its entry, d through retrait.
  EXPECT_TRUE(g->ServeurExiste(d));
  ViderFile();
  EXPECT_TRUE(g->GetServeurs().empty());
  EXPECT_TRUE(liste->GetServeurs().empty());

  // The list outlives the manager's work here. If Terminer left the manager following it, the
  // Epsilon entry added below would create a session in a stopped manager.
  g->Terminer();
  EXPECT_TRUE(g->GetServeurs().empty());
  EXPECT_EQ(g->GetEntiteInstanciateurServeurs(), nullptr);
  // The list's news no longer reach it.
  liste->AjouterServeur(Entree(u"127.0.0.1", u"Epsilon"));
  ViderFile();
  EXPECT_TRUE(g->GetServeurs().empty());
}

// A controller that goes while the console waits on it (a login's call to
// it runs a nested wait) keeps its session until the loop is back at its
// top: what waits on it returns to a live object.
TEST_F(GestionServeurs, SessionRetireePendantUneAttenteLibereeApresElle) {
  TListeServeursAdministresADistance* liste = CreerListe(true);
  const String a = liste->AjouterServeur(Entree(u"127.0.0.1", u"Alpha"));
  TGestionServeursAdministres* g = Creer();
  g->DefinirEntiteInstanciateurServeurs(Nouveau<TEntiteListeEssai>(nullptr, File.Get(), u"", u""));
  ASSERT_TRUE(g->ServeurExiste(a));
  // The counter is static and may already have counted sessions from earlier tests, so only
  // differences from this value mean anything.
  const int32_t avant = TServeurAdministreEssai::Detruits;
  // Stays at -1 if the lambda never reaches its end; the 0 expected later thus proves both that
  // the removal ran and that nothing was destroyed during it.
  int32_t pendant = -1;
  bool dedans = false;
  EXPECT_TRUE(Application->AttendreQue([&] {
    // The first look comes before the wait runs.
    if (!dedans) {
      dedans = true;
      // Wakes the wait so that it evaluates the condition again; the removal belongs to that
      // second look, made from inside the nested loop.
      Application->Reveiller();
      return false;
    }
    EXPECT_EQ(Application->ProfondeurAttente(), 1);
    liste->SupprimerServeur(a);
    // Even running the queue here must not destroy the session. It leaves the manager's list at
    // once, while its object is held back as long as the wait is in progress.
    ViderFile();
    EXPECT_FALSE(g->ServeurExiste(a));
    pendant = TServeurAdministreEssai::Detruits - avant;
    return true;
  }));
  EXPECT_EQ(pendant, 0);
  ViderFile();
  // The same ViderFile call that freed nothing inside the wait now frees the session, since the
  // loop is back at its top.
  EXPECT_EQ(TServeurAdministreEssai::Detruits - avant, 1);
  // Out of any wait, a removal frees at once.
  const String b = liste->AjouterServeur(Entree(u"127.0.0.1", u"Beta"));
  ViderFile();
  ASSERT_TRUE(g->ServeurExiste(b));
  liste->SupprimerServeur(b);
  ViderFile();
  // Two in total since the start of the test: a, freed after the wait, and b, freed without delay.
  EXPECT_EQ(TServeurAdministreEssai::Detruits - avant, 2);
}

TEST_F(GestionServeurs, ServeursDeclaresDeLaVersionDeLaConsole) {
  {
    TPersistanceInfosServeursAdministres d = Declarations();
    std::ofstream(FDossier.Chemin() / "RoduruzivaVN") << "#!";
    TypeVersion ancienne;
    // The version argument has to be a variable for the call; the test does not read it back.
    d.AjouterInfosServeur(Declaration(u"roduruziva-a", {5, 1, 0, 4}), ancienne);
    d.AjouterInfosServeur(Declaration(u"roduruziva-b", {5, 1, 0, 3}), ancienne);
  }
  // No CreerListe before it, so the manager gets a null list and goes into local mode.
  TGestionServeursAdministres* g = Creer();
  EXPECT_TRUE(g->ModeLocal());
  ASSERT_NE(g->GestionSignalement(), nullptr);
  g->DefinirEntiteInstanciateurServeurs(nullptr);
  EXPECT_EQ(Identifiants(), (std::vector<String>{u"roduruziva-a"}));
  EXPECT_TRUE(Abonne->Journal.empty()) << "the first reading is not told";
  TGestionServeurAdministreSignale* a = g->GetServeur(u"roduruziva-a");
  EXPECT_TRUE(a->EstLocal());
  EXPECT_EQ(a->IdentifiantServiceWindows(), u"roduruziva-a");
  EXPECT_EQ(a->Nom(), u"Contrôleur roduruziva-a");
  EXPECT_EQ(a->InformationApplication()->GetVersion(), (TypeVersion{5, 1, 0, 4}));
  EXPECT_FALSE(g->PeutAjouterServeur()) << "at most one, and one is known";

  // b upgraded to the console's version, a to another one.
  {
    TPersistanceInfosServeursAdministres d = Declarations();
    TypeVersion ancienne;
    d.AjouterInfosServeur(Declaration(u"roduruziva-b", {5, 1, 0, 4}), ancienne);
    d.AjouterInfosServeur(Declaration(u"roduruziva-a", {5, 1, 0, 5}), ancienne);
  }
  // Rereads the file and applies the difference with the known sessions; unlike the first reading,
  // this one is told to subscribers.
  g->ChargerServeursSignales(false);
  EXPECT_EQ(Identifiants(), (std::vector<String>{u"roduruziva-b"}));
  // Told in the file's order.
  std::vector<String> dit = Abonne->Journal;
  // Sorting makes the check independent of the order of the two notices, \"ajout\" coming before
  // \"suppression\" alphabetically.
  std::sort(dit.begin(), dit.end());
  EXPECT_EQ(dit, (std::vector<String>{u"ajout roduruziva-b", u"suppression roduruziva-a"}));
}

TEST_F(GestionServeurs, SuppressionLocaleDemandeeEtDefinitivePourLaSession) {
  {
    std::ofstream(FDossier.Chemin() / "RoduruzivaVN") << "#!";
    TPersistanceInfosServeursAdministres d = Declarations();
    TypeVersion ancienne;
    d.AjouterInfosServeur(Declaration(u"roduruziva-a", {5, 1, 0, 4}), ancienne);
  }
  TGestionServeursAdministres* g = Creer();
  g->DefinirEntiteInstanciateurServeurs(nullptr);
  {
    String question;
    R repondeur({Repondre(QLBNo, question)});
    g->SupprimerServeur(g->GetServeur(u"roduruziva-a"), true);
    // No service of that name on this machine.
    EXPECT_EQ(question, u"Supprimer ce serveur ?");
  }
  EXPECT_TRUE(g->ServeurExiste(u"roduruziva-a"));
  g->SupprimerServeur(g->GetServeur(u"roduruziva-a"), false);
  EXPECT_FALSE(g->ServeurExiste(u"roduruziva-a"));
  // A single entry: the first reading announced no addition and the refused removal announced
  // nothing.
  EXPECT_EQ(Abonne->Journal, (std::vector<String>{u"suppression roduruziva-a"}));
  // The controllers' file is theirs: the entry stays there, and the next
  // reading does not bring the session back.
  EXPECT_EQ(Declarations().GetInfosServeursAdministres().InfosServeursSignales.size(), 1u);
  // The declaration is still in the file with a matching version, so a plain comparison would
  // recreate the session. The manager has to remember the removal for as long as it lives.
  g->ChargerServeursSignales(false);
  EXPECT_FALSE(g->ServeurExiste(u"roduruziva-a"));
}

TEST_F(GestionServeurs, ExecutableCompatibleDeRootSousLInstallation) {
  const fs::path installation = FDossier.Chemin() / "installation";
  const fs::path autre = FDossier.Chemin() / "ailleurs";
  for (const fs::path& p : {installation / "a", installation / "b", installation / "ecrivable", autre})
    fs::create_directories(p);
  // The folder alone is opened to the group; the executable put in it gets the ordinary mode. This
  // separates the check on the folder from the check on the file.
  fs::permissions(installation / "ecrivable", fs::perms::group_write, fs::perm_options::add);
  auto exe = [](const fs::path& AChemin) {
    std::ofstream(AChemin) << "#!";
    // Replaces the mode with 0744 whatever the umask was, so the file itself gives no write access
    // to group or others.
    fs::permissions(AChemin, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    return U(AChemin.string());
  };
  const String a = exe(installation / "a" / "RoduruzivaVN");
  const String b = exe(installation / "b" / "RoduruzivaVN");
  const String ecrivable = exe(installation / "ecrivable" / "RoduruzivaVN");
  const String dehors = exe(autre / "RoduruzivaVN");
  const String fichierEcrivable = exe(installation / "a" / "Ecrivable");
  // Must follow the call to exe, which sets the whole mode and would erase this bit. The folder a
  // stays as it was, so the file's own mode is what rules it out.
  fs::permissions(installation / "a" / "Ecrivable", fs::perms::others_write, fs::perm_options::add);

  struct Cas {
    const char* Quoi;
    std::vector<String> Executables;
    String Attendu;
  };
  // The first row shows that a refused candidate is skipped and the search goes on to b. The
  // fourth lists b before a, so the answer follows the recorded order and not the alphabetical
  // one.
  const Cas cas[] = {
      {"a folder the group may write into", {ecrivable, b}, b},
      {"a file others may write", {fichierEcrivable}, u""},
      {"outside the installation", {dehors}, u""},
      {"the same common folder: the first", {b, a}, b},
      {"none", {}, u""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Quoi);
    std::error_code erreur;
    // Clears the executables recorded by the previous row, which would otherwise remain
    // candidates. This form reports an error through its argument instead of throwing.
    fs::remove_all(FDossier.Chemin() / "donnees", erreur);
    {
      TPersistanceInfosServeursAdministres d = Declarations();
      for (const String& e : c.Executables) d.MettreAJourVersionInstallation(e, {5, 1, 0, 4});
      // Added to every row in an otherwise acceptable folder, but at 5.1.0.3. Even the row named
      // \"none\" thus has a record, which must be passed over because of its version.
      d.MettreAJourVersionInstallation(exe(installation / "a" / "AutreVersion"), {5, 1, 0, 3});
    }
    TGestionServeursAdministres* g = Creer();
    g->SetDossierInstallation(U(installation.string()));
    EXPECT_EQ(g->GetCheminExecutableCompatible(), c.Attendu);
    // Ends this row's manager before the next Creer replaces it; the last row's manager is ended
    // once more in TearDown.
    Gestion->Terminer();
  }
  EXPECT_EQ(CauseExecutableNonSur(U8(a), U8(U(installation.string()))), "");
  EXPECT_NE(CauseExecutableNonSur(U8(a) + "/../../ailleurs/RoduruzivaVN", U8(U(installation.string()))), "");
}

TEST_F(GestionServeurs, InactiviteVerrouilleChaqueEntiteYComprisLaListe) {
  TListeServeursAdministresADistance* liste = CreerListe(true);
  liste->AjouterServeur(Entree(u"127.0.0.1", u"Alpha"));
  liste->AjouterServeur(Entree(u"127.0.0.1", u"Beta"));
  TGestionServeursAdministres* g = Creer();
  TRef<TVerrouillageAdminAS> verrou(Nouveau<TVerrouillageAdminAS>(g, Persistance.Get(), nullptr));
  // Set before the entity is given to the manager, because that next call is the one that makes
  // the sessions.
  Instanciateur->Verrouillage = verrou.Get();
  g->DefinirEntiteInstanciateurServeurs(Nouveau<TEntiteListeEssai>(verrou.Get(), File.Get(), u"", u""));
  TEntiteAdministrable* listeEntite = g->GetEntiteInstanciateurServeurs();
  // Everything starts unlocked, so a locked state seen further down can only come from the lock's
  // own action.
  for (TGestionServeurAdministreSignale* s : g->GetServeurs()) s->SetVerrouille(false);
  listeEntite->SetVerrouille(false);

  // The one on screen alone by the button.
  g->GetAbonnes()->Invocateur()->SurChangementServeurActif(nullptr, g->GetServeurs()[0], false);
  verrou->Verrouiller(true);
  EXPECT_TRUE(g->GetServeurs()[0]->Verrouille());
  EXPECT_FALSE(g->GetServeurs()[1]->Verrouille());
  EXPECT_FALSE(verrou->ToutEstVerrouille());

  // The inactivity: every session and the list's entity.
  verrou->ActiverSurveillance(true);
  // Moves the test clock forward by the whole delay, so nothing really waits. The widening to 64
  // bits comes before the multiplication, which keeps the product from overflowing a narrower
  // type.
  THorlogeIhm::Avancer(int64_t(verrou->GetDelaiVerrouillage()) * 1000);
  ViderFile();
  for (TGestionServeurAdministreSignale* s : g->GetServeurs()) EXPECT_TRUE(s->Verrouille());
  EXPECT_TRUE(listeEntite->Verrouille());
  EXPECT_TRUE(verrou->ToutEstVerrouille());
  // Once everything is locked there is nothing left to watch for, and this turns inactive without
  // the test calling ActiverSurveillance again.
  EXPECT_FALSE(verrou->RoduruzivaActivite()->EstActif());

  // A session that goes is no longer the active one.
  TGestionServeurAdministreSignale* premier = g->GetServeurs()[0];
  // The identifier is read before the removal starts. The session may be destroyed by it, so
  // premier is not used again.
  liste->SupprimerServeur(premier->IdentifiantUnique());
  // The lock must drop its pointer when the active session goes, or it would keep one to a
  // destroyed object. With no active entity EstVerrouille is false, although the remaining session
  // is still locked.
  EXPECT_EQ(verrou->EntiteActive(), nullptr);
  EXPECT_FALSE(verrou->EstVerrouille());
  // The lock is local to this test and disappears before TearDown, so the manager is ended while
  // the lock given to its entities still exists.
  g->Terminer();
}

} // namespace QuorlinTest::GestionServeursAdministresTest
