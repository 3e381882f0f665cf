#include "platform/registre/RucheJson.h"
#include "platform/systeme/VerrouFichier.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

using namespace Quorlin;

namespace RegistreTest {

std::string LireTexteRuche(const std::filesystem::path& AFichier) {
  std::ifstream f(AFichier, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

TEST(RucheJson, NomsSansCasseValeursTypeesEtFichierAuxDroitsDemandes) {
  QuorlinTest::TDossierTemporaire dossier;
  const auto fichier = dossier.Chemin() / "quorlin" / "registre.json";
  TRucheJson ruche(U(fichier.string()), 0600);
  EXPECT_FALSE(ruche.Lire(u"SOFTWARE\\Quorlin", u"X"));
  EXPECT_TRUE(ruche.NomsValeurs(u"SOFTWARE\\Quorlin").empty());

  ruche.Ecrire(u"\\SOFTWARE\\Quorlin\\SurchargeRepertoiresWindows\\", u"CommonAppData", String(u"/srv/données"));
  ruche.Ecrire(u"software\\quorlin\\surchargerepertoireswindows", u"Nombre", int64_t(42));
  ruche.Ecrire(u"SOFTWARE\\QUORLIN\\SURCHARGEREPERTOIRESWINDOWS", u"COMMONAPPDATA", String(u"/srv/autre"));

  // Another object on the file sees what the first wrote, whatever the case.
  TRucheJson autre(U(fichier.string()));
  EXPECT_EQ(autre.Lire(u"Software\\Quorlin\\SurchargeRepertoiresWindows", u"commonappdata"),
            std::optional<TRucheJson::TValeur>(String(u"/srv/autre")));
  EXPECT_EQ(autre.Lire(u"SOFTWARE\\Quorlin\\SurchargeRepertoiresWindows", u"nombre"),
            std::optional<TRucheJson::TValeur>(int64_t(42)));
  // Names keep the spelling of their first writing.
  EXPECT_EQ(autre.NomsValeurs(u"software\\quorlin\\SurchargeRepertoiresWindows"),
            (std::vector<String>{u"CommonAppData", u"Nombre"}));
  EXPECT_TRUE(autre.Supprimer(u"SOFTWARE\\Quorlin\\SurchargeRepertoiresWindows", u"NOMBRE"));
  EXPECT_FALSE(ruche.Lire(u"SOFTWARE\\Quorlin\\SurchargeRepertoiresWindows", u"Nombre"));

  const std::string texte = LireTexteRuche(fichier);
  EXPECT_NE(texte.find("\"SOFTWARE\\\\Quorlin\\\\SurchargeRepertoiresWindows\""), std::string::npos) << texte;
  EXPECT_NE(texte.find("/srv/autre"), std::string::npos) << texte;
  struct stat etat {};
  ASSERT_EQ(::stat(fichier.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
}

TEST(RucheJson, UnFichierQuiNEstPasUneRucheNEstJamaisEcrase) {
  QuorlinTest::TDossierTemporaire dossier;
  const auto fichier = dossier.Chemin() / "registre.json";
  const std::string abime = "{\"SOFTWARE\\\\Quorlin\": {\"a\": \"b\"";
  std::ofstream(fichier) << abime;
  TRucheJson ruche(U(fichier.string()));
  EXPECT_THROW(ruche.Lire(u"SOFTWARE\\Quorlin", u"a"), ERucheIllisible);
  EXPECT_THROW(ruche.Ecrire(u"SOFTWARE\\Quorlin", u"a", String(u"c")), ERucheIllisible);
  EXPECT_EQ(LireTexteRuche(fichier), abime);
  // An empty file is an empty hive, written over at the first value.
  std::ofstream(fichier, std::ios::trunc) << "\n";
  ruche.Ecrire(u"K", u"v", int64_t(-3));
  EXPECT_EQ(ruche.Lire(u"k", u"V"), std::optional<TRucheJson::TValeur>(int64_t(-3)));
}

TEST(RucheJson, LeLecteurRefuseCeQuiNEstPasUneRuche) {
  const char* refuses[] = {
      "",                             // nothing
      "[]",                           // not an object
      "{\"K\": 3}",                   // a key that is not an object
      "{\"K\": {\"v\": 1.5}}",        // neither text nor whole number
      "{\"K\": {\"v\": [\"a\"]}}",    //
      "{\"K\": {\"v\": true}}",       //
      "{\"K\": {\"v\": \"\\ud800\"}}",  // lone surrogate
      "{\"K\": {} } trailing",        //
  };
  for (const char* texte : refuses) EXPECT_THROW(TRucheJson::Decoder(texte), ERucheIllisible) << texte;
  // Keys that differ only in case or separators are one key; the last value wins.
  const TRucheJson::TContenu contenu =
      TRucheJson::Decoder("{\"A\\\\b\": {\"v\": \"1\"}, \"\\\\a\\\\B\\\\\": {\"V\": 2, \"w\": \"x\"}}");
  ASSERT_EQ(contenu.size(), 1u);
  const TRucheJson::TCle& cle = contenu.at(u"A\\B");
  EXPECT_EQ(cle.Nom, u"A\\b");
  EXPECT_EQ(cle.Valeurs.at(u"V").Valeur, TRucheJson::TValeur(int64_t(2)));
  EXPECT_EQ(TRucheJson::Decoder(TRucheJson::Encoder(contenu)).at(u"A\\B").Valeurs.size(), 2u);
}

TEST(RucheJson, CheminsDesRuchesDeLaMachineEtDeLUtilisateur) {
  EXPECT_EQ(TRucheJson::CheminRucheMachine(), u"/etc/quorlin/registre.json");
  const char* ancien = std::getenv("XDG_CONFIG_HOME");
  const std::string garde = ancien ? ancien : "";
  ::setenv("XDG_CONFIG_HOME", "/home/u/.cfg", 1);
  EXPECT_EQ(TRucheJson::CheminRucheUtilisateur(), u"/home/u/.cfg/quorlin/registre.json");
  ::setenv("XDG_CONFIG_HOME", "relatif", 1);  // not absolute: ignored, as the XDG rules say
  const char* maison = std::getenv("HOME");
  const std::string gardeMaison = maison ? maison : "";
  ::setenv("HOME", "/home/v", 1);
  EXPECT_EQ(TRucheJson::CheminRucheUtilisateur(), u"/home/v/.config/quorlin/registre.json");
  // Without HOME, the account's folder, never a shared one.
  ::unsetenv("HOME");
  const String sansMaison = TRucheJson::CheminRucheUtilisateur();
  EXPECT_TRUE(sansMaison.empty() || sansMaison.rfind(u"/tmp", 0) != 0) << U8(sansMaison);
  if (maison) ::setenv("HOME", gardeMaison.c_str(), 1);
  if (ancien)
    ::setenv("XDG_CONFIG_HOME", garde.c_str(), 1);
  else
    ::unsetenv("XDG_CONFIG_HOME");
}

TEST(VerrouFichier, ExclutLesAutresProcessusEtLesAutresThreadsMaisPasLeSien) {
  QuorlinTest::TDossierTemporaire dossier;
  const String fichier = U((dossier.Chemin() / "config.xcfg").string());
  TVerrouFichier verrou(fichier);
  verrou.Acquerir();
  verrou.Acquerir(0);  // re-entrant on the holding thread
  // Another thread of this process waits, then gives up.
  bool refuse = false;
  std::thread([&] {
    TVerrouFichier autre(fichier);
    try {
      autre.Acquerir(50);
    } catch (const EVerrouFichier&) {
      refuse = true;
    }
  }).join();
  EXPECT_TRUE(refuse);
  // Another process too.
  auto essaiEnfant = [&] {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int fd = ::open((U8(fichier) + ".verrou").c_str(), O_RDWR);
      ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : 1);
    }
    int statut = 0;
    ::waitpid(pid, &statut, 0);
    return WIFEXITED(statut) && WEXITSTATUS(statut) == 0;
  };
  EXPECT_FALSE(essaiEnfant());
  verrou.Liberer();
  EXPECT_FALSE(essaiEnfant());  // still held once
  verrou.Liberer();
  EXPECT_TRUE(essaiEnfant());
  struct stat etat {};
  ASSERT_EQ(::stat((U8(fichier) + ".verrou").c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0002, 0u);
}

TEST(VerrouFichier, UnVerrouTenuAilleursLeveApresLeDelai) {
  QuorlinTest::TDossierTemporaire dossier;
  const String fichier = U((dossier.Chemin() / "config.xcfg").string());
  int tube[2];
  ASSERT_EQ(::pipe(tube), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int fd = ::open((U8(fichier) + ".verrou").c_str(), O_RDWR | O_CREAT, 0600);
    ::flock(fd, LOCK_EX);
    char c = 'x';
    (void)!::write(tube[1], &c, 1);
    ::pause();
    ::_exit(0);
  }
  char c;
  ASSERT_EQ(::read(tube[0], &c, 1), 1);
  TVerrouFichier verrou(fichier);
  const auto debut = std::chrono::steady_clock::now();
  EXPECT_THROW(verrou.Acquerir(200), EVerrouFichier);
  EXPECT_GE(std::chrono::steady_clock::now() - debut, std::chrono::milliseconds(200));
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  verrou.Acquerir(1000);  // the holder's death freed it
  verrou.Liberer();
  ::close(tube[0]);
  ::close(tube[1]);
}

} // namespace RegistreTest
