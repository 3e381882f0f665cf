/*
 * Checks how folder paths are built from product, version, country, level, instance, overrides and
 * execution context, inside a temporary tree. The fixture points the environment at its own folder
 * and resets the machine hive before each test, so every test can write its expected paths from a
 * known root. Environment, command line and hive are process-wide, so a test sets them before the
 * call that depends on them and TearDown puts them back. Most checks compare strings, then look at
 * the disk to see whether the folder was made. The last two tests cover the one-per-level
 * persistence list and paths computed for a program on another machine.
 */
#include "common/foundation/DossierSpecial.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "tests/support/PersistanceMemoire.h"
#include "common/foundation/RucheParametres.h"

#include "foundation/LigneDeCommande.h"
#include "foundation/Path.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

using namespace Quorlin;

namespace DossierSpecialTest {
using QuorlinTest::ClasseEtMessageDe;

namespace {

using G = TypeGenreApplicationQuorlin;
using N = TypeNiveauDossierSpecial;

// The product code doubles as the application name, so PQL_VN gives the VARNELLE folder seen in
// the expected paths. The final 0 is the environment source: nothing but the command line is
// consulted for it.
TRef<IInformationApplication> Information(TypeProduitQuorlin AProduit, const TypeVersion& AVersion,
                                          TypePaysDistribution APays = TypePaysDistribution::FRANCE) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      CodeProduit(AProduit), AProduit, G::GAQ_Roduruziva, AVersion, TypePlateforme::win64, APays, 0));
}

// Keys are either a CSIDL name or a program's folder. The result of AjouterSurcharge is ignored
// here, so a key given twice would silently keep its first value.
TRef<ISurchargeRepertoiresWindows> Surcharges(std::initializer_list<std::pair<String, String>> APaires) {
  TRef<ISurchargeRepertoiresWindows> s(Nouveau<TSurchargeRepertoireWindows>());
  for (const auto& [cle, valeur] : APaires) s->AjouterSurcharge(cle, valeur);
  return s;
}

// Resolves the running executable through /proc, so it works on Linux only, and gives its folder
// without a trailing slash. It serves as an override key meant for this very program.
String DossierDuProgramme() {
  return U(std::filesystem::read_symlink("/proc/self/exe").parent_path().string());
}

// Isolates each test from the real machine. A test that changes another environment variable must
// add it to KVariables, or the new value stays for the tests that follow.
class DossierSpecial : public ::testing::Test {
protected:
  // The old values are saved before any is overwritten. An unset variable is kept as nullopt,
  // distinct from one set to an empty text, because TearDown must treat the two differently.
  void SetUp() override {
    for (const char* nom : KVariables) {
      const char* v = std::getenv(nom);
      FVariables.emplace_back(nom, v ? std::optional<std::string>(v) : std::nullopt);
    }
    // Everything asked with edsTemporaire now falls under Base().
    setenv("TMPDIR", FDossier.Chemin().c_str(), 1);
    // The common data folder of a service is expected here, as DossierDonneesCommunesProcessus
    // confirms further down.
    setenv("STATE_DIRECTORY", (FDossier.Chemin() / "etat").c_str(), 1);
    DefinirRucheParametres(TypeRucheParametres::rpMachine, nullptr);
  }
  // Variables that did not exist are removed rather than set to an empty text. Clearing the
  // command line matters too: a leftover "-instance" would add a folder to the paths of the next
  // test.
  void TearDown() override {
    for (const auto& [nom, valeur] : FVariables) {
      if (valeur) setenv(nom, valeur->c_str(), 1);
      else unsetenv(nom);
    }
    DefinirRucheParametres(TypeRucheParametres::rpMachine, nullptr);
    TLigneDeCommande::DefinirParametres({});
  }
  String Base() const { return FDossier.CheminChaine(); }

  static constexpr const char* KVariables[] = {"TMPDIR", "STATE_DIRECTORY", "RUNTIME_DIRECTORY",
                                                "XDG_RUNTIME_DIR"};
  // Built before SetUp and destroyed after TearDown, so the variables stop pointing at this folder
  // while it still exists.
  QuorlinTest::TDossierTemporaire FDossier;
  std::vector<std::pair<const char*, std::optional<std::string>>> FVariables;
};

} // namespace

// Walks through the levels, from company down to versioned application, then the options, the
// sub-folder and the instance. The two objects differ by version and country only.
TEST_F(DossierSpecial, CheminsParNiveauEtOptions) {
  TLigneDeCommande::DefinirParametres({u"prog"});
  TRef<IDossierSpecial> vn(Nouveau<TDossierSpecial>(
      Information(TypeProduitQuorlin::PQL_VN, {2024, 512, 3, 7}, TypePaysDistribution::BELGIQUE).Get(),
      nullptr, nullptr));
  TRef<IDossierSpecial> ancien(Nouveau<TDossierSpecial>(
      Information(TypeProduitQuorlin::PQL_VN, {9}).Get(), nullptr, nullptr));
  const String b = Base();
  // The dossier pointer is borrowed: vn and ancien hold the references and must outlive the table.
  struct Cas {
    IDossierSpecial* dossier;
    const char16_t* application;
    N niveau;
    TypeOptionsCheminDossier options;
    const char16_t* sousDossier;
    String attendu;
  };
  // Each level adds a folder to the one above, and the country comes after the version. The minor
  // number 512 shows as 2 in "VERSION 2024-2", and the old number 9 gets its year, 2011, in
  // brackets. With the absolute sub-folder even the country asked by ocdPays disappears.
  const Cas cas[] = {
      {vn.Get(), u"RODURUZIVA", N::NDS_Societe, 0, u"", b + u"/Quorlin/"},
      {vn.Get(), u"RODURUZIVA", N::NDS_Produit, 0, u"", b + u"/Quorlin/VARNELLE/"},
      {vn.Get(), u"X", N::NDS_Application, 0, u"Journaux", b + u"/Quorlin/VARNELLE/X/Journaux/"},
      {vn.Get(), u"X", N::NDS_ApplicationCommun, 0, u"", b + u"/Quorlin/VARNELLE/X/TOUTES VERSIONS/"},
      {vn.Get(), u"RODURUZIVA", N::NDS_AppliVersionnee, ocdPays, u"",
       b + u"/Quorlin/VARNELLE/RODURUZIVA/VERSION 2024-2/BE/"},
      {ancien.Get(), u"RODURUZIVA", N::NDS_AppliVersionnee, 0, u"",
       b + u"/Quorlin/VARNELLE/RODURUZIVA/VERSION 9-0 (2011)/"},
      // An absolute sub-folder replaces the path.
      {vn.Get(), u"X", N::NDS_Societe, ocdPays, u"/ailleurs", u"/ailleurs/"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.attendu));
    EXPECT_EQ(c.dossier->CheminDossierApplication(c.application, edsTemporaire, c.niveau, c.options,
                                                  c.sousDossier),
              c.attendu);
  }
  // Without an application argument the folder name comes from the object's own application, here
  // RODURUZIVA.
  EXPECT_EQ(vn->CheminDossier(edsTemporaire, N::NDS_Application, 0, u""), b + u"/Quorlin/VARNELLE/RODURUZIVA/");
  // Must stay ahead of the ocdCreer call below, which makes this folder. It proves that all the
  // paths asked so far were only computed.
  EXPECT_FALSE(std::filesystem::exists(FDossier.Chemin() / "Quorlin"));
  EXPECT_EQ(vn->CheminDossier(edsTemporaire, N::NDS_Produit, ocdCreer, u"Sous"), b + u"/Quorlin/VARNELLE/Sous/");
  EXPECT_TRUE(std::filesystem::is_directory(FDossier.Chemin() / "Quorlin/VARNELLE/Sous"));

  // The instance given on the command line comes last, after any sub-folder;
  // it must name one folder.
  TLigneDeCommande::DefinirParametres({u"prog", u"-instance", u"test2"});
  // The same object answers differently after the command line changes, so the instance is taken
  // at the time of the call and not fixed at construction.
  EXPECT_EQ(vn->CheminDossier(edsTemporaire, N::NDS_Societe, 0, u"Sous"), b + u"/Quorlin/Sous/test2/");
  TLigneDeCommande::DefinirParametres({u"prog", u"-instance", u"../../etc"});
  // A name that would climb out of the tree raises an exception instead of being cleaned up and
  // used.
  EXPECT_EQ(ClasseEtMessageDe([&] { vn->CheminDossier(edsTemporaire, N::NDS_Societe, 0, u""); }),
            u"EArgumentException: Nom de dossier invalide : ../../etc");
}

// Overrides can replace the common data folder for every program or for one program's folder, and
// the documents folder separately.
TEST_F(DossierSpecial, SurchargesDesDossiers) {
  TRef<IInformationApplication> info = Information(TypeProduitQuorlin::PQL_VN, {2024});
  struct Cas {
    TRef<ISurchargeRepertoiresWindows> surcharges;
    bool donneesParDefaut;
    String donnees, documents;
  };
  // In the first case the key equal to this program's folder wins over the general one. In the
  // second the folder belongs to another program, so the general value applies. The third touches
  // the documents alone and leaves the data folder at its default.
  const Cas cas[] = {
      {Surcharges({{u"CSIDL_COMMON_APPDATA", u"/general"}, {DossierDuProgramme(), u"/par-dossier"}}), false,
       u"/par-dossier", u""},
      {Surcharges({{u"CSIDL_COMMON_APPDATA", u"/general"}, {u"/autre/dossier", u"/par-dossier"}}), false,
       u"/general", u""},
      {Surcharges({{u"CSIDL_MYDOCUMENTS", u"/docs"}}), true, u"", u"/docs"},
  };
  // Built on an empty hive, before any case stores an override, to supply the default folders for
  // comparison.
  TRef<TDossierSpecial> sansSurcharge(Nouveau<TDossierSpecial>(info.Get(), nullptr, nullptr));
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.donnees + c.documents));
    // Overrides given to a constructor are stored in the hive. Without this reset, /general from
    // the second case could answer in the third, which expects the default.
    DefinirRucheParametres(TypeRucheParametres::rpMachine, nullptr);  // each case on a fresh machine
    TRef<TDossierSpecial> d(Nouveau<TDossierSpecial>(info.Get(), nullptr, c.surcharges.Get()));
    EXPECT_EQ(d->GetDossierDonneesCommunes(),
              c.donneesParDefaut ? sansSurcharge->GetDossierDonneesCommunes() : c.donnees);
    EXPECT_EQ(d->GetDossierDocuments(), c.documents.empty() ? sansSurcharge->GetDossierDocuments() : c.documents);
  }
  EXPECT_EQ(sansSurcharge->GetDossierDonneesCommunes().empty(), false);

  TRef<ISurchargeRepertoiresWindows> s(Nouveau<TSurchargeRepertoireWindows>());
  // The first value of a key is kept and a second one is refused with false, not an exception.
  // Keys are case-sensitive: "CLE" is not found although "cle" exists.
  EXPECT_TRUE(s->AjouterSurcharge(u"cle", u"un"));
  EXPECT_FALSE(s->AjouterSurcharge(u"cle", u"deux"));
  EXPECT_EQ(s->Valeur(u"cle"), u"un");
  EXPECT_EQ(s->Cles(), std::vector<String>{u"cle"});
  EXPECT_EQ(ClasseEtMessageDe([&] { s->Valeur(u"CLE"); }), u"EListError: Élément introuvable");
}

// The working folder comes from the common data folder, a value set by hand or an execution
// context. Unlike a plain path request, asking for it also makes it on disk.
TEST_F(DossierSpecial, DossierDeTravail) {
  TLigneDeCommande::DefinirParametres({u"prog"});
  const String b = Base();
  auto surcharges = Surcharges({{u"CSIDL_COMMON_APPDATA", b + u"/donnees"}});
  TRef<IDossierSpecial> d(Nouveau<TDossierSpecial>(
      Information(TypeProduitQuorlin::PQL_VN, {2024, 0, 3, 7}).Get(), nullptr, surcharges.Get()));
  const String travail = b + u"/donnees/Quorlin/VARNELLE/RODURUZIVA/VERSION 2024-0/FR/";
  EXPECT_EQ(d->GetDossierTravail(), travail);
  EXPECT_TRUE(std::filesystem::is_directory(U8(travail)));
  // Missing parents are made as well. The value is then returned as it was given, without the
  // trailing slash that computed paths carry.
  EXPECT_TRUE(d->SetDossierTravail(b + u"/autre/travail"));
  EXPECT_TRUE(std::filesystem::is_directory(FDossier.Chemin() / "autre/travail"));
  EXPECT_EQ(d->GetDossierTravail(), b + u"/autre/travail");
  // A regular file stands where a parent folder would be needed, so the creation cannot succeed.
  // The setter reports this with false rather than an exception.
  std::ofstream(FDossier.Chemin() / "fichier") << "x";
  EXPECT_FALSE(d->SetDossierTravail(b + u"/fichier/dessous"));

  TRef<IDossierSpecial> outil(Nouveau<TDossierSpecial>(
      Information(TypeProduitQuorlin::PQL_OUTIL, {3}).Get(), nullptr, surcharges.Get()));
  // For this product the path stops at the application, with neither version nor country.
  EXPECT_EQ(outil->GetDossierTravail(), b + u"/donnees/Quorlin/OUTIL/RODURUZIVA/");

  // An execution context decides the working folder.
  struct Cas { uint8_t genre; const char16_t* identifiant; String attendu; };
  const String versionnee = b + u"/donnees/Quorlin/VARNELLE/RODURUZIVA/VERSION 2024-0/";
  // Kinds 0, 1 and 2 each have their own folder below the country, followed by the identifier.
  // Kind 3 falls back to the version folder: no country, and the identifier "z" is not used.
  const Cas cas[] = {
      {0, u"{ID}", versionnee + u"FR/Serveurs/{ID}/"},
      {1, u"x", versionnee + u"FR/Ruvuveres/x/"},
      {2, u"y", versionnee + u"FR/Installations/y/"},
      {3, u"z", versionnee},
  };
  for (const Cas& c : cas) {
    TRef<IContexteExecution> contexte(Nouveau<TContexteExecution>(c.genre, c.identifiant));
    TRef<IDossierSpecial> dc(Nouveau<TDossierSpecial>(
        Information(TypeProduitQuorlin::PQL_VN, {2024}).Get(), contexte.Get(), surcharges.Get()));
    EXPECT_EQ(dc->GetDossierTravail(), c.attendu);
  }
  // The context's identifier becomes a folder name, so it goes through the same check as the
  // instance.
  TRef<IContexteExecution> evasion(Nouveau<TContexteExecution>(0, u"../.."));
  EXPECT_EQ(ClasseEtMessageDe([&] { d->CheminDossierContexte(evasion.Get()); }),
            u"EArgumentException: Nom de dossier invalide : ../..");
}

TEST_F(DossierSpecial, DossiersDuServiceSousLInstanceEtLesDossiersPrives) {
  // As a service (these tests run as root or set the unit's state folder).
  const String b = Base();
  TLigneDeCommande::DefinirParametres({u"prog", u"-instance", u"test2"});
  TRef<IDossierSpecial> d(Nouveau<TDossierSpecial>(
      Information(TypeProduitQuorlin::PQL_VN, {2024, 0, 3, 7}).Get(), nullptr, nullptr));
  // With no override, the data root is the state folder set by the fixture. The instance closes
  // the path, after the country.
  EXPECT_EQ(d->GetDossierTravail(), b + u"/etat/Quorlin/VARNELLE/RODURUZIVA/VERSION 2024-0/FR/test2/");
  EXPECT_TRUE(std::filesystem::is_directory(U8(d->GetDossierTravail())));

  // The overrides live in the machine's settings: a later start reads them
  // without being given them again.
  TRef<TDossierSpecial>(Nouveau<TDossierSpecial>(
      Information(TypeProduitQuorlin::PQL_VN, {2024}).Get(), nullptr,
      Surcharges({{u"CSIDL_COMMON_APPDATA", b + u"/general"}}).Get()));
  TRef<TDossierSpecial> suivant(Nouveau<TDossierSpecial>(
      Information(TypeProduitQuorlin::PQL_VN, {2024}).Get(), nullptr, nullptr));
  EXPECT_EQ(suivant->GetDossierDonneesCommunes(), b + u"/general");

  const String programme = TPath::FichierProgramme();
  // Drops the leading slash and the extension: "/opt/a.bin" has its last dot at 6, so 5 characters
  // from position 1 give "opt/a", then "opt#a". A dot that belongs to a folder name is left alone.
  // With no dot at all rfind gives npos, which compares greater, and npos - 1 still reaches the
  // end.
  String attendu = programme.substr(1, programme.rfind(u'.') > programme.rfind(u'/')
                                           ? programme.rfind(u'.') - 1 : String::npos);
  std::replace(attendu.begin(), attendu.end(), u'/', u'#');
  // An empty argument stands for the running program. The root /general comes from the hive
  // written above, so this must follow the overrides.
  EXPECT_EQ(DossierApplicationsInterne(u""), b + u"/general/Quorlin/_Interne/Applications/" + attendu + u"/");
  EXPECT_EQ(DossierApplicationsInterne(u"/opt/quorlin/RoduruzivaVN.bin"),
            b + u"/general/Quorlin/_Interne/Applications/opt#quorlin#RoduruzivaVN/");

  // The variable is read again at each call: setting and removing it changes the answer at once,
  // down to the fixed fallback. The result has no trailing slash.
  setenv("RUNTIME_DIRECTORY", (FDossier.Chemin() / "run").c_str(), 1);
  EXPECT_EQ(DossierExecutionProcessus(), b + u"/run");
  unsetenv("RUNTIME_DIRECTORY");
  EXPECT_EQ(DossierExecutionProcessus(), u"/run/quorlin");
}

// A level holds one persistence at most. Looking up a level that has none gives an empty
// reference, not that of a neighbouring level, and a refused duplicate leaves the first entry in
// place.
TEST_F(DossierSpecial, UneSeulePersistanceParNiveau) {
  using QuorlinTest::TPersistanceMemoire;
  TRef<IListePersistanceParametresApplicatif> liste(Nouveau<TListePersistanceParametresApplicatif>());
  TRef<IPersistanceParametresApplicatif> application(
      Nouveau<TPersistanceMemoire>(u"<ROOT/>", u"<ROOT/>", N::NDS_Application));
  liste->Ajouter(application.Get());
  EXPECT_EQ(liste->Persistance(N::NDS_Application).Get(), application.Get());
  EXPECT_FALSE(liste->Persistance(N::NDS_AppliVersionnee));
  EXPECT_EQ(ClasseEtMessageDe([&] {
              liste->Ajouter(Nouveau<TPersistanceMemoire>(u"<ROOT/>", u"<ROOT/>", N::NDS_Application));
            }),
            u"EListError: Doublons non autorisés");
  EXPECT_EQ(liste->Persistance(N::NDS_Application).Get(), application.Get());
}

// Another machine's program, as it reported its folders: the paths are
// built on its root and its instance, whatever this process runs as, and
// nothing is made here.
TEST_F(DossierSpecial, DossiersDUnAutreProgrammeSurSesRacines) {
  TLigneDeCommande::DefinirParametres({u"prog", u"-instance", u"ici"});
  TRef<TDossierSpecial> distant(Nouveau<TDossierSpecial>(Information(TypeProduitQuorlin::PQL_VN, {2024}).Get(),
                                                         nullptr, nullptr));
  // Shows that this process has a root and an instance of its own, "etat" and "ici". Neither may
  // appear in the remote paths below.
  EXPECT_EQ(DossierDonneesCommunesProcessus(), U((FDossier.Chemin() / "etat").string()));
  EXPECT_EQ(InstanceProcessus(), u"ici");
  const String racine = U((FDossier.Chemin() / "machine").string());
  struct Cas {
    String instance;
    N niveau;
    TypeOptionsCheminDossier options;
    String attendu;
  };
  // An empty remote instance means no instance folder at all, not a return to the local "ici".
  // ocdCreer is passed on purpose, since it must have no effect on a remote root.
  for (const Cas& c : {Cas{u"", N::NDS_Application, ocdCreer, racine + u"/Quorlin/VARNELLE/RODURUZIVA/"},
                       Cas{u"b", N::NDS_AppliVersionnee, ocdPays | ocdCreer,
                           racine + u"/Quorlin/VARNELLE/RODURUZIVA/VERSION 2024-0/FR/b/"}}) {
    // Can be called again on the same object: the second case replaces the empty instance with
    // "b".
    distant->DefinirDossiersDistants(racine, c.instance);
    EXPECT_EQ(distant->CheminDossier(edsDonneesCommunes, c.niveau, c.options, u""), c.attendu);
  }
  EXPECT_FALSE(std::filesystem::exists(FDossier.Chemin() / "machine"));
  EXPECT_EQ(ClasseEtMessageDe([&] { distant->DefinirDossiersDistants(racine, u".."); }),
            u"EArgumentException: Nom de dossier invalide : ..");
  TLigneDeCommande::DefinirParametres({u"prog"});
}

}  // namespace DossierSpecialTest
