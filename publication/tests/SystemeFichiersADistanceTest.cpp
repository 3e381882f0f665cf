// The file system offered to the consoles, on a temporary tree: the relay's
// targets and rights, the local worker's listings, its checks of paths and
// sizes, and whole-file writes that a kill never leaves half done.
#include "communication/tests/OutilsCommunication.h"
#include "publication/servers/ServiceSystemeFichiersADistance.h"
#include "sessions/SessionUtilisateur.h"
#include "sessions/rights/Droits.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>

using namespace Quorlin;
using namespace QuorlinTest;
namespace fs = std::filesystem;

namespace SystemeFichiersADistanceTest {

namespace {

// Every answer a console could get, recorded.
class TRappelsEssai
    : public TImplemente<TObjetInterfacable, ICallbackStatutOperation, ICallbackListeRepertoiresEtFichiers,
                         ICallbackListeRepertoire, ICallbackContenuFichier, ICallbackAccesChemin,
                         ICallbackPartageMemorises> {
  QL_CLASSE(TRappelsEssai, TObjetInterfacable)
public:
  // The three endings all write Fin, as "succès" or as the error's text. A text that is not empty
  // therefore also means that the operation is over, which is what Attendre waits for.
  void SignalerSucces() override { Fin = u"succès"; }
  void SignalerEchec(const String& AErreur) override { Fin = AErreur; }
  void SignalerCodeEchec(uint32_t, const String& AErreur) override { Fin = AErreur; }
  // The overloads differ by the type of their argument, so one object can receive the data of
  // every operation and each kind of answer lands in its own field.
  void Invoke(const TFichierOuRepertoireDynArray& A) override { Entrees = A; }
  void Invoke(const std::vector<String>& A) override { Dossiers = A; }
  void Invoke(const TBytes& A) override { Contenu = A; }
  void Invoke(bool A) override { Accessible = A; }
  void Invoke(const TDisqueOuPartageDynArray& A) override { Partages = A; }

  // Names the status side of the object. Operations take a data callback and a status callback,
  // and the tests pass the same object for both.
  ICallbackStatutOperation* Statut() { return this; }

  // Empty while the operation runs. A recorder is therefore used for one operation: a second one
  // would find it already finished.
  String Fin;
  TFichierOuRepertoireDynArray Entrees;
  std::vector<String> Dossiers;
  TBytes Contenu;
  bool Accessible = false;
  TDisqueOuPartageDynArray Partages;
};

class TAccesseurSessionEssai : public TImplemente<TObjetInterfacable, IAccesseurLectureSessionCourante> {
  QL_CLASSE(TAccesseurSessionEssai, TObjetInterfacable)
public:
  TRef<ISessionUtilisateur> GetSessionCourante() override { return Courante; }
  // Null until a test sets it, which stands for a call made without a session.
  TRef<ISessionUtilisateur> Courante;
};

class SystemeFichiersADistance : public ::testing::Test {
protected:
  // Each entry is there for a rule of the listings: an upper-case extension, an extension no
  // filter asks for, a hidden file and a hidden folder, and links to a file and to a folder, whose
  // targets would be listed if they were named directly.
  void SetUp() override {
    const fs::path d = FDossier.Chemin();
    Ecrire(d / "a.txt", "aaa");
    Ecrire(d / "b.LOG", "bb");
    Ecrire(d / "c.doc", "c");
    Ecrire(d / ".cache.txt", "h");
    fs::create_directory(d / "sous");
    fs::create_directory(d / ".cache");
    fs::create_symlink(d / "a.txt", d / "lien.txt");
    fs::create_directory_symlink(d / "sous", d / "lien-dossier");
  }
  static void Ecrire(const fs::path& AChemin, const std::string& ATexte) { std::ofstream(AChemin) << ATexte; }
  // Without a name, gives the temporary folder itself.
  String Chemin(const char* ANom = nullptr) const {
    return U(ANom ? (FDossier.Chemin() / ANom).string() : FDossier.Chemin().string());
  }
  // Runs the idle-time services until the operation answered.
  void Attendre(TRappelsEssai& ARappels) {
    // The worker's operations move forward when the idle services are invoked, here on the test's
    // own thread. After 20 seconds the wait gives up with Fin still empty, and the caller's check
    // on Fin then fails.
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ARappels.Fin.empty() && std::chrono::steady_clock::now() < fin) {
      TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Folders get a leading "/" so that a folder and a file of the same name stay distinct. The
  // names are sorted because a directory's order is not fixed. The order is by byte, so
  // ".cache.txt" comes before "/.cache".
  static std::vector<std::string> Noms(const TFichierOuRepertoireDynArray& AEntrees) {
    std::vector<std::string> noms;
    for (const auto& e : AEntrees) noms.push_back((e.EstUnFichier ? "" : "/") + U8(e.Nom));
    std::sort(noms.begin(), noms.end());
    return noms;
  }

  TDossierTemporaire FDossier;
  // Declared before FWorker, whose initialiser uses it: members are built in the order of their
  // declaration.
  TRef<TPersistanceMemoire> FPersistance{Nouveau<TPersistanceMemoire>()};
  // The limit of 1024 bytes is small so that a file of 1025 bytes is enough to pass it.
  TRef<TCallbackWorkerServiceSystemeFichiersADistance> FWorker{
      Nouveau<TCallbackWorkerServiceSystemeFichiersADistance>(FPersistance.Get(), 1024)};
};

// Repeated slashes, "." parts and a final slash are removed. A ".." part is refused and not
// resolved, even where the result would stay valid, while a name that merely begins with two dots,
// such as "..base", is kept.
TEST(NormaliserCheminDistant, CheminsAbsolusSeulsSansRemontee) {
  const struct {
    const char16_t* Chemin;
    const char16_t* Normalise;  // nullptr: refused
  } cas[] = {
      {u"/", u"/"},
      {u"/srv//donnees/./base/", u"/srv/donnees/base"},
      {u"/srv/..base", u"/srv/..base"},
      {u"", nullptr},
      {u"srv/donnees", nullptr},
      {u"/srv/../etc/shadow", nullptr},
      {u"/srv/..", nullptr},
  };
  for (const auto& c : cas) {
    String n;
    EXPECT_EQ(NormaliserCheminDistant(c.Chemin, n), c.Normalise != nullptr) << U8(c.Chemin);
    if (c.Normalise) { EXPECT_EQ(n, c.Normalise); }
  }
  String n;
  // The length of 8 is given because the text holds a null character in seventh place. Read as an
  // ordinary string it would stop there and be accepted as "/srv/a".
  EXPECT_FALSE(NormaliserCheminDistant(String(u"/srv/a\0b", 8), n));
}

TEST_F(SystemeFichiersADistance, FiltresDossiersCachesEtLiens) {
  const struct {
    // Filters ignore case in both directions: ".log" finds b.LOG and ".TXT" finds a.txt. With no
    // filter no file is listed, but the folders still are. lien.txt has a wanted extension and yet
    // appears in none of the results.
    std::vector<String> Filtres;
    bool Caches;
    std::vector<std::string> Attendus;
  } cas[] = {
      {{u".txt", u".log"}, false, {"/sous", "a.txt", "b.LOG"}},
      {{}, false, {"/sous"}},
      {{u".TXT"}, true, {".cache.txt", "/.cache", "/sous", "a.txt"}},
  };
  for (const auto& c : cas) {
    TRef<TRappelsEssai> r(Nouveau<TRappelsEssai>());
    FWorker->GetRepertoiresEtFichiers(Chemin(), c.Filtres, c.Caches, r.Get(), r->Statut());
    Attendre(*r);
    EXPECT_EQ(U8(r->Fin), "succès");
    EXPECT_EQ(Noms(r->Entrees), c.Attendus);
  }
  // The list of child folders gives whole paths and not bare names. The hidden folder and the link
  // to a folder are both left out.
  TRef<TRappelsEssai> r(Nouveau<TRappelsEssai>());
  FWorker->GetRepertoiresFils(Chemin(), false, r.Get(), r->Statut());
  Attendre(*r);
  EXPECT_EQ(r->Dossiers, std::vector<String>{Chemin("sous")});
}

TEST_F(SystemeFichiersADistance, LecturesEtEcrituresRefuseesOuEchouees) {
  // One byte over the worker's limit of 1024, the smallest size that must be refused.
  const std::string trop(1025, 'x');
  Ecrire(FDossier.Chemin() / "gros.bin", trop);
  // Two of these paths lead to a.txt, which is readable by its direct path: the one through ".."
  // and the link. Their failure thus comes from the form of the path and not from the file.
  const struct {
    const char* Cas;
    String Chemin;
  } lectures[] = {
      {"absent", Chemin("absent.txt")},
      {"remontée", Chemin() + u"/sous/../a.txt"},
      {"relatif", u"a.txt"},
      {"lien", Chemin("lien.txt")},
      {"trop grand", Chemin("gros.bin")},
  };
  for (const auto& l : lectures) {
    TRef<TRappelsEssai> r(Nouveau<TRappelsEssai>());
    FWorker->RecupererContenuFichier(l.Chemin, r.Get(), r->Statut());
    Attendre(*r);
    EXPECT_NE(U8(r->Fin), "succès") << l.Cas;
    // An operation that never answered would also differ from "succès". This check makes sure that
    // a failure was really reported.
    EXPECT_FALSE(r->Fin.empty()) << l.Cas;
  }
  // The same worker then reads a.txt by its plain path, which shows that the failures above were
  // due to the paths and the size.
  TRef<TRappelsEssai> r(Nouveau<TRappelsEssai>());
  FWorker->RecupererContenuFichier(Chemin("a.txt"), r.Get(), r->Statut());
  Attendre(*r);
  EXPECT_EQ(U8(r->Fin), "succès");
  EXPECT_EQ(std::string(r->Contenu.begin(), r->Contenu.end()), "aaa");

  TRef<TRappelsEssai> e(Nouveau<TRappelsEssai>());
  // The size is checked before the call returns, so the answer is there without Attendre.
  FWorker->EnregistrerContenuFichier(Chemin("nouveau/dossier/f.txt"), TBytes(trop.begin(), trop.end()), e->Statut());
  EXPECT_EQ(U8(e->Fin), "Le fichier dépasse la taille autorisée (1024 octets).");
  // The refusal must come before any folder is created: the missing parents of the target may not
  // be left behind.
  EXPECT_FALSE(fs::exists(FDossier.Chemin() / "nouveau"));
  TRef<TRappelsEssai> e2(Nouveau<TRappelsEssai>());
  FWorker->EnregistrerContenuFichier(Chemin() + u"/../f.txt", TBytes{1}, e2->Statut());
  EXPECT_NE(U8(e2->Fin), "succès");
  TRef<TRappelsEssai> e3(Nouveau<TRappelsEssai>());
  // The same path that was refused for its size now succeeds, and the two missing folders are
  // created on the way.
  FWorker->EnregistrerContenuFichier(Chemin("nouveau/dossier/f.txt"), TBytes{'o', 'k'}, e3->Statut());
  Attendre(*e3);
  EXPECT_EQ(U8(e3->Fin), "succès");
  std::ifstream f(FDossier.Chemin() / "nouveau/dossier/f.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), "ok");
}

TEST_F(SystemeFichiersADistance, AccesDUnCheminVide) {
  TRef<TRappelsEssai> r(Nouveau<TRappelsEssai>());
  // Set to true beforehand, so the false checked below has to come from the worker's answer and
  // not from the initial value.
  r->Accessible = true;
  // An empty path is not an error: the operation succeeds and answers that the path can't be
  // reached.
  FWorker->TestAccesChemin(u"", false, false, r.Get(), r->Statut());
  Attendre(*r);
  EXPECT_EQ(U8(r->Fin), "succès");
  EXPECT_FALSE(r->Accessible);
}

TEST_F(SystemeFichiersADistance, PartagesMemorisesUneFoisChacun) {
  // The three rounds share one persistence. The first stores the share, the second stores it again
  // and the list must still hold one entry, and the third removes it, leaving none.
  for (bool memoriser : {true, true, false}) {
    TRef<TRappelsEssai> r(Nouveau<TRappelsEssai>());
    // The quotation marks in the path must come back unchanged from the stored form.
    FWorker->EditerPartage(u"//serveur/\"partage\"", memoriser, r->Statut());
    EXPECT_EQ(U8(r->Fin), "succès");
    TRef<TRappelsEssai> p(Nouveau<TRappelsEssai>());
    FWorker->GetPartageMemorises(p.Get(), p->Statut());
    ASSERT_EQ(p->Partages.size(), memoriser ? 1u : 0u);
    if (memoriser) { EXPECT_EQ(p->Partages[0].Chemin, u"//serveur/\"partage\""); }
  }
}

TEST_F(SystemeFichiersADistance, LeRelaisExigeLeDroitEtUneCibleConnue) {
  TListeProxiesServicesInvocables proxies;
  TRef<TAccesseurSessionEssai> accesseur(Nouveau<TAccesseurSessionEssai>());
  TRef<TServiceSystemeFichiersADistance> relais(
      Nouveau<TServiceSystemeFichiersADistance>(&proxies, accesseur.Get(), FPersistance.Get()));
  TRef<TRappelsEssai> r(Nouveau<TRappelsEssai>());
  // No session has been set yet. A lack of rights is raised as an exception to the caller and does
  // not go through the status callback.
  EXPECT_EQ(U8(MessageDe([&] { relais->GetPartageMemorises(u"", r.Get(), r->Statut()); })), "Droits insuffisants");
  // Builds an administrator's session whose only difference from one call to the next is the
  // rights object attached as an extension, so the outcomes below depend on the rights alone.
  auto sessionAvecDroits = [](TDroitAdministrationServeur* ADroits) {
    TRef<TSessionUtilisateur> session(Nouveau<TSessionUtilisateur>(
        TypeGenreSession::gsClientHttp, TGUID::Nouveau(), TGUID(), Nouveau<TQuiAdminServeur>(IdentAdministrateurServeur),
        TypeInfosQuiSession::Create(0, 0, 0, IdentAdministrateurServeur, 0)));
    session->AjouterExtension(IDroitAdministrationServeur::IID, TRef<IDroitAdministrationServeur>(ADroits).Get());
    return session;
  };
  // The server's administrator of a first connection may stop the
  // controller and make its first super-administrator, not reach its files.
  TRef<TSessionUtilisateur> premiere =
      sessionAvecDroits(Nouveau<TDroitAdministrationServeur>(MasqueDroitsAdministrateurPremiereConnexion));
  accesseur->Courante = premiere.Get();
  EXPECT_EQ(U8(MessageDe([&] { relais->GetPartageMemorises(u"", r.Get(), r->Statut()); })), "Droits insuffisants");
  TRef<TSessionUtilisateur> session = sessionAvecDroits(Nouveau<TDroitAdministrationServeurSuperAdministrateur>());
  accesseur->Courante = session.Get();
  // With the rights granted, the relay goes on to look for the target. An unknown one is reported
  // through the status callback, unlike a refusal, and the call itself doesn't throw.
  relais->GetPartageMemorises(u"autre", r.Get(), r->Statut());
  EXPECT_EQ(U8(r->Fin), "Cible manquante");
  TRef<TRappelsEssai> local(Nouveau<TRappelsEssai>());
  // An empty target name means the controller's own machine, which is served without any
  // registration.
  relais->GetPartageMemorises(u"", local.Get(), local->Statut());
  EXPECT_EQ(U8(local->Fin), "succès");
  // Nobody takes the controller's own machine.
  EXPECT_EQ(U8(MessageDe([&] { relais->EnregistrementCible(u"", FWorker.Get()); })), "Droits insuffisants");
}

// A write killed at any moment leaves the old file or the new one whole.  In
// memory when the machine has it: the runs then cost the copy, not the disk.
TEST_F(SystemeFichiersADistance, UnSigkillPendantLEcritureLaisseLAncienOuLeNouveau) {
  // Declared outside the block below so that the folder in memory lasts until the end of the test.
  std::optional<TDossierTemporaire> memoire;
  fs::path dossier = FDossier.Chemin();
  if (fs::is_directory("/dev/shm")) {
    const char* ancien = std::getenv("TMPDIR");
    ::setenv("TMPDIR", "/dev/shm", 1);
    // TMPDIR points to the memory file system only while this folder is created. It is then put
    // back, or removed if it was not set, so that later tests keep their usual place.
    memoire.emplace();
    if (ancien) ::setenv("TMPDIR", ancien, 1);
    else ::unsetenv("TMPDIR");
    dossier = memoire->Chemin();
  }
  const fs::path cible = dossier / "fichier.bin";
  // Both contents are 8 MiB of a single letter, with a different letter for each. A truncated file
  // or a mixture of the two therefore equals neither.
  const std::string ancien(8 * 1024 * 1024, 'A'), nouveau(8 * 1024 * 1024, 'B');
  Ecrire(cible, ancien);
  const int tours = 200;
  // Made once: the children share it, and each run's time goes to the write.
  const TBytes contenu(nouveau.begin(), nouveau.end());
  std::string lu(nouveau.size() + 1, '\0');
  std::mt19937 alea(GraineDeCetteExecution());
  for (int tour = 0; tour < tours; ++tour) {
    const pid_t pid = ::fork();
    if (pid == 0) {
      // The child builds its own worker, without persistence and with the default size limit,
      // which has to admit the 8 MiB.
      TRef<TCallbackWorkerServiceSystemeFichiersADistance> w(
          Nouveau<TCallbackWorkerServiceSystemeFichiersADistance>(nullptr));
      TRef<TRappelsEssai> r(Nouveau<TRappelsEssai>());
      w->EnregistrerContenuFichier(U(cible.string()), contenu, r->Statut());
      // Invokes the idle services without a pause, so that the random delay of the parent falls
      // within the work and not within a sleep.
      for (;;) {
        TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
        // _exit leaves at once, without running destructors or exit handlers. A normal return
        // would carry on with the test in the child and clean up folders that the parent still
        // uses.
        if (!r->Fin.empty()) ::_exit(0);
      }
    }
    // Between 0 and 39999 microseconds, so the kill falls before, during or after the write. A
    // child that has already ended stays known to the system until waitpid, so its number can't
    // have gone to another process.
    std::this_thread::sleep_for(std::chrono::microseconds(alea() % 40000));
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // Read in one block (one byte more than a whole file, to see a longer one).
    std::ifstream f(cible, std::ios::binary);
    f.read(lu.data(), static_cast<std::streamsize>(lu.size()));
    // The read asks for one byte more than a whole file, so it normally ends at the end of the
    // file; gcount gives what was really read. A missing file gives 0 bytes and fails the check.
    const std::string_view vu(lu.data(), static_cast<size_t>(f.gcount()));
    // Only the round and the size are printed, not the 8 MiB, and the first bad round ends the
    // test.
    ASSERT_TRUE(vu == ancien || vu == nouveau) << "tour " << tour << ", " << vu.size() << " octets";
  }
}

} // namespace

} // namespace SystemeFichiersADistanceTest
