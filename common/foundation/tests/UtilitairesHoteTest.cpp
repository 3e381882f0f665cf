/*
 * Exercises the host-side helpers: datagram checking, version compatibility, byte search, the
 * settings registry, URL and path opening, and stopping sister processes. Most cases are tables of
 * inputs with the expected answer, walked by one loop that names the failing row. The tests that
 * need real files share a fixture owning a temporary folder, and those that would open something
 * swap in a recording opener for the life of a local object. The process test forks real children
 * and reads their fate from the wait status.
 */
#include "common/foundation/CompatibiliteApplications.h"
#include "foundation/MethodesMathematique.h"
#include "common/foundation/Registre.h"
#include "common/foundation/RucheParametres.h"
#include "common/foundation/UtilitairesHote.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quorlin;
namespace fs = std::filesystem;

namespace UtilitairesHoteTest {

namespace {

// Builds a datagram as the extractor expects it: kind byte, signature without length or
// terminator, four check bytes, then the payload. With the 7-letter signature the payload starts
// at offset 1 + 7 + 4 = 12, so an empty payload gives exactly 12 bytes. A non-zero AEcart flips
// bits of the check value and so damages it without touching the rest.
TBytes Datagramme(uint8_t AGenre, const std::string& ASignature, const std::string& AContenu, uint32_t AEcart = 0) {
  TBytes d{AGenre};
  d.insert(d.end(), ASignature.begin(), ASignature.end());
  const uint32_t controle =
      ControleDatagramme(reinterpret_cast<const uint8_t*>(AContenu.data()), AContenu.size()) ^ AEcart;
  // Low byte first: a check of 0x11223344 is sent as 44 33 22 11.
  for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(controle >> (8 * i)));
  d.insert(d.end(), AContenu.begin(), AContenu.end());
  return d;
}

TEST(Datagramme, OnlyIntactAnswersOfTheSystemGiveTheirPayload) {
  struct Cas {
    const char* Nom;
    TBytes Octets;
    std::string Contenu;
  } cas[] = {
      {"one byte of payload", Datagramme(0x50, "Quorlin", "x"), "x"},
      {"longer payload", Datagramme(0x50, "Quorlin", "<ROOT port=\"8295\"/>"), "<ROOT port=\"8295\"/>"},
      {"12 bytes", Datagramme(0x50, "Quorlin", ""), ""},
      {"other kind", Datagramme(0x51, "Quorlin", "x"), ""},
      {"other signature", Datagramme(0x50, "Quorlim", "x"), ""},
      {"damaged check", Datagramme(0x50, "Quorlin", "xyz", 0x100), ""},
      {"empty", TBytes{}, ""},
  };
  // Refusal and an empty payload look the same to the caller: both give an empty array.
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const TBytes contenu = ExtraireContenuDatagramme(c.Octets);
    EXPECT_EQ(std::string(contenu.begin(), contenu.end()), c.Contenu);
  }
  // The check value is zlib's running CRC-32 from all ones, then the mask.
  const uint8_t a = 'a';
  EXPECT_EQ(ControleDatagramme(&a, 1), TMethodesMathematique::Crc32(&a, 1, 0xFFFFFFFFu) ^ KMasqueControleDatagramme);
  // Here the payload changes after the check was computed, the reverse of the damaged check above.
  // One flipped bit in the last byte must be enough for a refusal.
  TBytes modifie = Datagramme(0x50, "Quorlin", "abc");
  modifie.back() ^= 1;
  EXPECT_TRUE(ExtraireContenuDatagramme(modifie).empty());
}

TEST(Compatibilite, VersionsKindsAndTolerances) {
  using C = TypeCompatibiliteApplications;
  using G = TypeGenreApplicationQuorlin;
  using P = TypeProduitQuorlin;
  // The third number, 3, is the one the tolerance rows play with. A remote 5 is 2 ahead and passes
  // with Avance 2, while 6 is 3 ahead and makes the update mandatory. A remote 1 is 2 behind and
  // passes with Retard 2, but not with Avance 2 alone.
  const TypeVersion local{2024, 256, 3, 7};
  const TypeProduitsQuorlin produits{P::PQL_VN};
  const TypeGenresApplicationQuorlin genres{G::GAQ_ServeurDonnees, G::GAQ_Roduruziva};
  struct Cas {
    TypeVersion Distante;
    P Produit;
    G Genre;
    // Numeros is how many leading numbers must agree: 2024.256.3.9 differs from the local version
    // in the fourth, which is tolerated at 3 and refused at 4. Avance and Retard widen the last
    // compared number upwards and downwards. They do not excuse a different year pair, as the rows
    // with 9 and 9 show.
    int32_t Numeros, Avance, Retard;
    C Resultat;
    // In the refused rows 1 goes with the product, 2 with the kind and 4 with the version.
    int32_t Raison;  // -1: left unchanged
  } cas[] = {
      {{2024, 256, 3, 7}, P::PQL_VN, G::GAQ_Roduruziva, 3, 0, 0, C::CA_MiseAJourInutile, -1},
      {{2024, 256, 3, 9}, P::PQL_VN, G::GAQ_Roduruziva, 3, 0, 0, C::CA_MiseAJourPossible, -1},
      {{2024, 256, 3, 2}, P::PQL_VN, G::GAQ_Roduruziva, 3, 0, 0, C::CA_VersionsCompatibles, -1},
      {{2024, 256, 3, 9}, P::PQL_VN, G::GAQ_Roduruziva, 4, 0, 0, C::CA_MiseAJourObligatoire, 4},
      {{2024, 256, 3, 2}, P::PQL_VN, G::GAQ_Roduruziva, 4, 0, 0, C::CA_VersionsIncompatibles, 4},
      {{2024, 256, 5}, P::PQL_VN, G::GAQ_Roduruziva, 3, 2, 0, C::CA_MiseAJourPossible, -1},
      {{2024, 256, 6}, P::PQL_VN, G::GAQ_Roduruziva, 3, 2, 0, C::CA_MiseAJourObligatoire, 4},
      {{2024, 256, 1}, P::PQL_VN, G::GAQ_Roduruziva, 3, 2, 0, C::CA_VersionsIncompatibles, 4},
      {{2024, 256, 1}, P::PQL_VN, G::GAQ_Roduruziva, 3, 0, 2, C::CA_VersionsCompatibles, -1},
      {{2024, 300, 1}, P::PQL_VN, G::GAQ_Roduruziva, 3, 0, 2, C::CA_MiseAJourObligatoire, 4},  // same year
      {{2025, 256, 3, 7}, P::PQL_VN, G::GAQ_Roduruziva, 3, 9, 9, C::CA_InstallationMillesimeObligatoire, 4},
      {{2024, 512, 3, 7}, P::PQL_VN, G::GAQ_Roduruziva, 3, 9, 9, C::CA_InstallationMillesimeObligatoire, 4},
      {{2024, 256, 3, 7}, P::PQL_BELVANE, G::GAQ_Roduruziva, 3, 0, 0, C::CA_ApplicationsIncompatibles, 1},
      {{2024, 256, 3, 7}, static_cast<P>(40), G::GAQ_Roduruziva, 3, 0, 0, C::CA_ApplicationsIncompatibles, 1},
      {{2024, 256, 3, 7}, P::PQL_VN, G::GAQ_Relais, 3, 0, 0, C::CA_ApplicationsIncompatibles, 2},
      {{2024, 256, 3, 7}, P::PQL_VN, G::GAQ_Client, 3, 0, 0, C::CA_ApplicationsIncompatibles, 2},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Distante.EnChaine()) + " on " + std::to_string(c.Numeros));
    // The value -1 is not among the reasons expected on refusal, so finding it again afterwards
    // proves that the call left the reason alone.
    int32_t raison = -1;
    EXPECT_EQ(CompatibiliteApplications(local, c.Distante, c.Produit, c.Genre, c.Numeros, c.Avance, c.Retard,
                                        produits, genres, raison),
              c.Resultat);
    EXPECT_EQ(raison, c.Raison);
  }
}

TEST(PositionOctets, FirstOccurrenceOrMinusOne) {
  const std::string reponse = "{\"error\":\"authorization_pending\"}";
  const std::string motif = "authorization_pending";
  // The opening {"error":" takes 10 bytes, so the pattern starts at index 10. Lengths are passed
  // explicitly, pattern first, and no terminator is relied on.
  EXPECT_EQ(PositionOctets(motif.data(), 21, reponse.data(), static_cast<int32_t>(reponse.size())), 10);
  EXPECT_EQ(PositionOctets("ab", 2, "xxab", 4), 2);
  EXPECT_EQ(PositionOctets("ab", 2, "xxa", 3), -1);
  // A pattern longer than the text must give -1 rather than a read past the end.
  EXPECT_EQ(PositionOctets("abc", 3, "ab", 2), -1);
  // An empty pattern is found at the very start.
  EXPECT_EQ(PositionOctets("", 0, "ab", 2), 0);
}

TEST(Registre, MissingKeysAndValuesAreReportedByTheFlag) {
  DefinirRucheParametres(TypeRucheParametres::rpUtilisateur, nullptr);
  TRegistre registre;
  registre.EcrireUserClef(u"SOFTWARE\\Quorlin\\Essai", u"Langue", u"fr");
  EXPECT_FALSE(registre.fWasError);
  // Path and name are looked up without regard to case.
  EXPECT_EQ(registre.LireUserClef(u"software\\quorlin\\essai", u"LANGUE"), u"fr");
  EXPECT_FALSE(registre.fWasError);

  // A missing value reads as an empty string, so the flag is what tells it from a value stored
  // empty.
  EXPECT_EQ(registre.LireUserClef(u"SOFTWARE\\Quorlin\\Essai", u"v"), u"");
  EXPECT_TRUE(registre.fWasError);
  // The message quotes the path and name as the caller wrote them.
  EXPECT_EQ(registre.fErrorMessage, u"Key \"v\" not found in path \"SOFTWARE\\Quorlin\\Essai\"");

  // A missing key has its own message, distinct from that of a missing value in an existing key.
  EXPECT_EQ(registre.LireUserClef(u"SOFTWARE\\Absent", u"v"), u"");
  EXPECT_EQ(registre.fErrorMessage, u"OpenKey failed for path \"SOFTWARE\\Absent\"");
  // The machine's hive is another one.
  EXPECT_EQ(registre.LireClef(u"SOFTWARE\\Quorlin\\Essai", u"Langue"), u"");
  EXPECT_TRUE(registre.fWasError);

  // Over-long names are refused, not cut.
  const String long_(TRegistre::TailleMaxNom + 1, u'a');
  registre.EcrireUserClef(u"SOFTWARE\\Quorlin\\Essai", long_, u"x");
  EXPECT_TRUE(registre.fWasError);
  // The length limit holds for the key path as well as for the value name.
  registre.LireUserClef(long_, u"Langue");
  EXPECT_TRUE(registre.fWasError);
  // So are values too large to be read back.
  registre.EcrireUserClef(u"SOFTWARE\\Quorlin\\Essai", u"Gros", String(TRegistre::TailleMaxValeur, u'x'));
  registre.LireUserClef(u"SOFTWARE\\Quorlin\\Essai", u"Gros");
  EXPECT_TRUE(registre.fWasError);
  DefinirRucheParametres(TypeRucheParametres::rpUtilisateur, nullptr);
}

// Gives each test a folder of its own, created before the body and removed with all its contents
// afterwards, even when an assertion has failed.
class DossierEssai : public ::testing::Test {
protected:
  void SetUp() override {
    // The process number keeps test programs running at the same time out of each other's folder.
    FDossier = fs::temp_directory_path() / ("hote_" + std::to_string(getpid()));
    fs::create_directories(FDossier);
  }
  void TearDown() override { fs::remove_all(FDossier); }
  fs::path FDossier;
};

// Records what would reach the desktop's opener; restores the former opener.
class OuvreurEnregistreur {
public:
  // Installing an opener returns the former one, which is kept for the destructor. The lambda
  // holds this object's address, so the object must stay where it is for as long as its opener is
  // installed. Answering true makes the caller see a successful opening.
  OuvreurEnregistreur() {
    FAncien = DefinirOuvreurUrl([this](const String& AArgument) {
      FRecus.push_back(AArgument);
      return true;
    });
  }
  ~OuvreurEnregistreur() { DefinirOuvreurUrl(FAncien); }
  std::vector<String> FRecus;

private:
  TOuvreurUrl FAncien;
};

TEST(OuvreurUrl, OnlyWebAndMailSchemesReachTheOpener) {
  // Blanks around the text are trimmed, but those inside are kept, as is the case of the scheme.
  // The refused rows cover other schemes, a missing scheme, a scheme with nothing behind it,
  // option-like text and an inner line break.
  struct Cas {
    const char16_t* Texte;
    const char16_t* Attendu; // nullptr: refused
  } cas[] = {
      {u"https://exemple.org", u"https://exemple.org"},
      {u"  HTTP://exemple.org/a b;rm -rf x \t", u"HTTP://exemple.org/a b;rm -rf x"},
      {u"mailto:a@exemple.org?subject=x", u"mailto:a@exemple.org?subject=x"},
      {u"file:///x.html", nullptr},
      {u"javascript:alert(1)", nullptr},
      {u"<quorlinhtml!>[0]https://exemple.org", nullptr},
      {u"-e x", nullptr},
      {u"--help", nullptr},
      {u"exemple.org", nullptr},
      {u"https:exemple.org", nullptr},
      {u"https://", nullptr},
      {u"mailto:", nullptr},
      {u"data:text/html,<b>x</b>", nullptr},
      {u"https://exemple.org/\na", nullptr},
      {u" \t ", nullptr},
  };
  for (const Cas& c : cas) {
    // A new recorder for each row starts with an empty list and puts the former opener back before
    // the next row.
    OuvreurEnregistreur ouvreur;
    const bool ouvert = OuvrirUrl(c.Texte);
    EXPECT_EQ(ouvert, c.Attendu != nullptr) << U8(c.Texte);
    // Comparing the whole list also checks the number of calls: one when accepted, none when
    // refused.
    EXPECT_EQ(ouvreur.FRecus, c.Attendu ? std::vector<String>{c.Attendu} : std::vector<String>{}) << U8(c.Texte);
    EXPECT_EQ(EstUrlOuvrable(c.Texte), ouvert) << U8(c.Texte);
  }
}

TEST_F(DossierEssai, LocalPathsOpenOnlyWhenAbsoluteAndPresent) {
  // The leading dash would look like an option if the bare name were passed on. In the absolute
  // path it comes after a slash.
  const fs::path fichier = FDossier / "-rapport.html";
  std::ofstream(fichier) << "x";
  OuvreurEnregistreur ouvreur;
  EXPECT_TRUE(OuvrirCheminLocal(U(fichier.string())));
  EXPECT_TRUE(OuvrirCheminLocal(U(FDossier.string())));
  EXPECT_FALSE(OuvrirCheminLocal(u"-rapport.html"));
  EXPECT_FALSE(OuvrirCheminLocal(U((FDossier / "absent.html").string())));
  EXPECT_FALSE(OuvrirCheminLocal(u""));
  // A path is not a URL: the web opener refuses it.
  EXPECT_FALSE(OuvrirUrl(U(fichier.string())));
  // The refused calls left no trace: the two accepted paths are there alone, in call order.
  EXPECT_EQ(ouvreur.FRecus, (std::vector<String>{U(fichier.string()), U(FDossier.string())}));
}

TEST_F(DossierEssai, AProgramOpenerGetsTheArgumentAloneWithoutAShell) {
  const fs::path programme = FDossier / "ouvreur";
  const fs::path journal = FDossier / "journal";
  // The script logs its argument count and first argument, then exits with 0 for an https address
  // and 4 for anything else. The temporary stream closes at the end of the statement, so the
  // script is complete on disk before it is run.
  std::ofstream(programme) << "#!/bin/sh\necho \"$#:$1\" >> '" << journal.string()
                           << "'\ncase \"$1\" in https://*) exit 0;; *) exit 4;; esac\n";
  fs::permissions(programme, fs::perms::owner_all);
  const TOuvreurUrl ouvreur = OuvreurProgramme(U(programme.string()));
  EXPECT_TRUE(ouvreur(u"https://exemple.org/a b;rm -rf x $(id)"));
  // The exit status 4 must come back as false, so the opener has to wait for the program to end.
  EXPECT_FALSE(ouvreur(u"mailto:a@b"));
  std::stringstream lu;
  lu << std::ifstream(journal).rdbuf();
  // The leading "1:" proves that the text arrived as one argument in spite of its blanks. The
  // semicolon and $(id) are still literal, which a shell would have interpreted.
  EXPECT_EQ(lu.str(), "1:https://exemple.org/a b;rm -rf x $(id)\n1:mailto:a@b\n");
}

TEST_F(DossierEssai, SisterProcessesAreAskedToStopThenKilled) {
  // The message name carries the full path of the executable, so two installations in different
  // folders do not answer each other's requests.
  EXPECT_NE(EnregistrerMessageInterProcessus(u"/opt/a/RoduruzivaVN", TypeOperationInterProcessus::OIP_ArretDemande),
            EnregistrerMessageInterProcessus(u"/opt/b/RoduruzivaVN", TypeOperationInterProcessus::OIP_ArretDemande));
  EXPECT_EQ(EnregistrerMessageInterProcessus(u"/opt/a/RoduruzivaVN", TypeOperationInterProcessus::OIP_ArretDemande),
            u"/opt/a/RoduruzivaVN#OIP_ArretDemande");

  const fs::path frere = FDossier / "frere";
  // A private copy gives the children an executable path of their own. Running /bin/sleep directly
  // would match any other sleep on the machine.
  fs::copy_file("/bin/sleep", frere);
  auto lancer = [&](bool AIgnorerTerm) {
    const pid_t pid = fork();
    if (pid == 0) {
      // An ignored signal stays ignored across exec, which is how plain sleep is made deaf to
      // SIGTERM.
      if (AIgnorerTerm) signal(SIGTERM, SIG_IGN);
      execl(frere.c_str(), "frere", "60", static_cast<char*>(nullptr));
      // Reached when exec fails. _exit leaves the forked copy without running the exit handlers or
      // flushing the buffers inherited from the test program.
      _exit(127);
    }
    return pid;
  };
  const pid_t docile = lancer(false), tetu = lancer(true);
  // Another executable is left alone.
  const fs::path autre = FDossier / "autre";
  fs::copy_file("/bin/sleep", autre);
  const pid_t etranger = fork();
  if (etranger == 0) {
    execl(autre.c_str(), "autre", "60", static_cast<char*>(nullptr));
    _exit(127);
  }
  // Wait until both run the copied executable.
  for (int i = 0; i < 500; ++i) {
    // The overloads with an error code return an empty path instead of throwing when the link
    // cannot be read. Until exec the link still names the test program, so stopping too early
    // would miss the children. Once it has changed, the ignored SIGTERM is in place too. The wait
    // is bounded at 500 × 10 ms, about 5 seconds.
    std::error_code e1, e2;
    if (fs::read_symlink("/proc/" + std::to_string(docile) + "/exe", e1) == frere &&
        fs::read_symlink("/proc/" + std::to_string(tetu) + "/exe", e2) == frere)
      break;
    usleep(10000);
  }
  // Both copies count, whether they obeyed or had to be killed.
  EXPECT_EQ(ArreterProcessusFreres(U(frere.string()), 300), 2);
  int statut = 0;
  // The assertion stops the test here on failure, since statut would say nothing about this child.
  ASSERT_EQ(waitpid(docile, &statut, 0), docile);
  EXPECT_TRUE(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGTERM);
  ASSERT_EQ(waitpid(tetu, &statut, 0), tetu);
  EXPECT_TRUE(WIFSIGNALED(statut) && WTERMSIG(statut) == SIGKILL);
  // With WNOHANG, 0 means that the child exists and has not ended: the other executable was
  // spared.
  EXPECT_EQ(waitpid(etranger, &statut, WNOHANG), 0);
  // Ends and reaps the spared child, which would otherwise sleep on for up to a minute.
  kill(etranger, SIGKILL);
  waitpid(etranger, &statut, 0);
}

} // namespace

} // namespace UtilitairesHoteTest
