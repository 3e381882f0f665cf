/*
 * Runs command-line PDF tools as child processes and turns what they print into answers for the
 * tests. ExecuterOutil does the running: it captures the output through a pipe, then collects the
 * exit code. ValeurPdfInfo searches such a captured result, while ProtegeParMotDePasse chains
 * several runs and stops at the first that contradicts it. The tools read files, so documents held
 * in memory go through EcrireFichier first.
 */
#include "platform/impression/tests/support/OutilsPdfEssai.h"

#include "tests/support/PairsReseauEssai.h"

#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace QuorlinTest {

namespace {

std::string Paquet(const std::string& AOutil) { return AOutil == "qpdf" ? "qpdf" : "poppler-utils"; }

} // namespace

TSortieOutil ExecuterOutil(const std::string& AOutil, const std::vector<std::string>& AArguments) {
  const std::string programme = Pairs::ProgrammeRequis(AOutil, Paquet(AOutil));
  int tube[2];
  if (pipe(tube) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 1);
  posix_spawn_file_actions_adddup2(&actions, tube[1], 2);
  posix_spawn_file_actions_addclose(&actions, tube[0]);
  std::vector<std::string> args{programme};
  args.insert(args.end(), AArguments.begin(), AArguments.end());
  std::vector<char*> argv;
  // argv points into the strings of args, which must not change until the spawn; the null pointer
  // ends the list.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int erreur = posix_spawn(&pid, programme.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // While the parent holds the write end, read() would never report the end of the output and the
  // loop below would hang.
  close(tube[1]);
  TSortieOutil s;
  if (erreur != 0) {
    close(tube[0]);
    throw std::runtime_error(AOutil + " could not be started");
  }
  char tampon[4096];
  // The output is drained before waitpid: a child that fills the pipe blocks until someone reads,
  // so waiting first could deadlock.
  for (ssize_t n; (n = read(tube[0], tampon, sizeof tampon)) > 0;) s.Texte.append(tampon, size_t(n));
  close(tube[0]);
  int etat = 0;
  waitpid(pid, &etat, 0);
  // A tool killed by a signal has no exit code and gives -1, which callers see as a failure.
  s.Code = WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
  return s;
}

std::filesystem::path EcrireFichier(const std::filesystem::path& ADossier, const std::string& ANom,
                                    const Quorlin::TBytes& AOctets) {
  const std::filesystem::path chemin = ADossier / ANom;
  std::ofstream f(chemin, std::ios::binary);
  f.write(reinterpret_cast<const char*>(AOctets.data()), std::streamsize(AOctets.size()));
  return chemin;
}

std::string ValeurPdfInfo(const TSortieOutil& AInfo, const std::string& ACle) {
  if (AInfo.Code != 0) return {};
  const std::string debut = ACle + ":";
  size_t p = 0;
  while (p < AInfo.Texte.size()) {
    size_t fin = AInfo.Texte.find('\n', p);
    if (fin == std::string::npos) fin = AInfo.Texte.size();
    const std::string ligne = AInfo.Texte.substr(p, fin - p);
    // The key must start the line and be followed by its colon: "Pages" matches "Pages:   2" and
    // yields "2", but not "Page size:".
    if (ligne.rfind(debut, 0) == 0) {
      const size_t v = ligne.find_first_not_of(' ', debut.size());
      return v == std::string::npos ? std::string() : ligne.substr(v);
    }
    p = fin + 1;
  }
  return {};
}

::testing::AssertionResult ProtegeParMotDePasse(const std::string& AChemin, const std::string& AMotDePasse,
                                                const std::vector<std::string>& ALignesAttendues) {
  // The refusal is tested first, since a document open to everyone would also pass the password
  // check that follows.
  if (ExecuterOutil("pdfinfo", {AChemin}).Code == 0)
    return ::testing::AssertionFailure() << "opened without its password";
  const TSortieOutil info = ExecuterOutil("pdfinfo", {"-upw", AMotDePasse, AChemin});
  if (info.Code != 0) return ::testing::AssertionFailure() << "not opened with its password: " << info.Texte;
  const TSortieOutil chiffrement = ExecuterOutil("qpdf", {"--show-encryption", "--password=" + AMotDePasse, AChemin});
  if (chiffrement.Code != 0) return ::testing::AssertionFailure() << chiffrement.Texte;
  for (const std::string& ligne : ALignesAttendues)
    if (chiffrement.Texte.find(ligne) == std::string::npos)
      return ::testing::AssertionFailure() << "no \"" << ligne << "\" in:\n" << chiffrement.Texte;
  return ::testing::AssertionSuccess();
}

} // namespace QuorlinTest
