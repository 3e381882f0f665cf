#include "common/foundation/UtilitairesHote.h"

#include "platform/processus/Processus.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <mutex>
#include <thread>

namespace Quorlin {

String EnregistrerMessageInterProcessus(const String& ACheminModule, TypeOperationInterProcessus AOperation) {
  // Paths keep their case: two folders differing only by it are two folders here.
  return Format(u"%s#%s", {ACheminModule, NomValeur(AOperation)});
}

int32_t ArreterProcessusFreres(const String& ACheminModule, int32_t ADelaiMs) {
  const std::vector<pid_t> freres = ProcessusDeLExecutable(ACheminModule);
  ArreterProcessus(freres, ADelaiMs);
  return static_cast<int32_t>(freres.size());
}

int32_t PositionOctets(const void* AMotif, int32_t ALongueurMotif, const void* ABuffer, int32_t ALongueurBuffer) {
  if (ALongueurMotif <= 0) return 0;
  if (ALongueurBuffer < ALongueurMotif) return -1;
  const auto* debut = static_cast<const uint8_t*>(ABuffer);
  const auto* fin = debut + ALongueurBuffer;
  const auto* motif = static_cast<const uint8_t*>(AMotif);
  const auto* trouve = std::search(debut, fin, motif, motif + ALongueurMotif);
  return trouve == fin ? -1 : static_cast<int32_t>(trouve - debut);
}

namespace {

std::mutex GVerrouOuvreur;
TOuvreurUrl GOuvreur;

bool Ouvrir(const String& AArgument) {
  TOuvreurUrl ouvreur;
  {
    std::lock_guard<std::mutex> verrou(GVerrouOuvreur);
    ouvreur = GOuvreur;
  }
  if (ouvreur) return ouvreur(AArgument);
  // The opener may wait for the browser: the caller does not.
  std::thread([AArgument] { ExecuterProgramme(u"xdg-open", {AArgument}); }).detach();
  return true;
}

bool SansControle(StringView ATexte) {
  return std::none_of(ATexte.begin(), ATexte.end(), [](char16_t c) { return c < u' ' || c == 0x7F; });
}

} // namespace

bool EstUrlOuvrable(StringView ATexte) {
  const String texte = Trim(ATexte);
  if (texte.empty() || !SansControle(texte)) return false;
  const size_t deuxPoints = texte.find(u':');
  if (deuxPoints == String::npos) return false;
  const String schema = LowerCase(StringView(texte).substr(0, deuxPoints));
  const StringView reste = StringView(texte).substr(deuxPoints + 1);
  if (schema == u"http" || schema == u"https") return reste.size() > 2 && StartsStr(u"//", reste);
  if (schema == u"mailto") return !reste.empty();
  return false;
}

bool OuvrirUrl(const String& ATexte) {
  if (!EstUrlOuvrable(ATexte)) return false;
  return Ouvrir(Trim(ATexte));
}

bool OuvrirCheminLocal(const String& AChemin) {
  // Absolute, so never read as an option; it must exist, so a name typed in
  // a document does not become a guess of the opener.
  if (AChemin.empty() || AChemin[0] != u'/' || !SansControle(AChemin)) return false;
  std::error_code erreur;
  if (!std::filesystem::exists(std::filesystem::path(U8(AChemin)), erreur)) return false;
  return Ouvrir(AChemin);
}

namespace {

// The first line a program writes (no shell: AArguments are its argv), ""
// when it cannot run or fails.
std::string PremiereLigneDe(const std::vector<std::string>& AArguments) {
  int tube[2];
  if (::pipe2(tube, O_CLOEXEC) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, tube[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  std::vector<char*> argv;
  for (const std::string& a : AArguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int lance = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(tube[1]);
  std::string sortie;
  if (lance == 0) {
    char tampon[512];
    for (ssize_t n; (n = ::read(tube[0], tampon, sizeof tampon)) > 0 || (n < 0 && errno == EINTR);)
      if (n > 0) sortie.append(tampon, size_t(n));
  }
  ::close(tube[0]);
  int statut = 0;
  if (lance != 0 || ::waitpid(pid, &statut, 0) != pid || !WIFEXITED(statut) || WEXITSTATUS(statut) != 0) return {};
  return sortie.substr(0, sortie.find('\n'));
}

} // namespace

bool OuvreurInstallePour(const String& ATypeMime) {
  return !PremiereLigneDe({"xdg-mime", "query", "default", ChaineVersUtf8(ATypeMime)}).empty();
}

bool OuvreurUrlDefini() {
  std::lock_guard<std::mutex> verrou(GVerrouOuvreur);
  return bool(GOuvreur);
}

TOuvreurUrl DefinirOuvreurUrl(TOuvreurUrl AOuvreur) {
  std::lock_guard<std::mutex> verrou(GVerrouOuvreur);
  TOuvreurUrl ancien = std::move(GOuvreur);
  GOuvreur = std::move(AOuvreur);
  return ancien;
}

TOuvreurUrl OuvreurProgramme(const String& AProgramme) {
  return [AProgramme](const String& AArgument) { return ExecuterProgramme(AProgramme, {AArgument}) == 0; };
}

} // namespace Quorlin
