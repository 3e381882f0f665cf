/*
 * Checks paths before the process relies on them, and works out where the installation and the
 * machine's settings lie. Containment is decided by comparing path elements: on the text alone in
 * CheminSousRacine, then again on the resolved path in DossierSousRacine. The ownership checks use
 * lstat, so a link is judged as itself and not as its target. Functions that return a cause give
 * an empty string for success, so callers must test for emptiness.
 */
#include "platform/systeme/DossierSur.h"

#include "platform/rtl/ErreurSysteme.h"

#include <cerrno>
#include <filesystem>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

std::string CauseDossierNonSur(const std::string& AChemin) {
  struct stat st;
  // Not followed: a link planted in place of the folder is refused itself.
  if (::lstat(AChemin.c_str(), &st) != 0) return U8(TexteErreurSysteme(errno));
  if (S_ISLNK(st.st_mode)) return "c'est un lien symbolique";
  if (!S_ISDIR(st.st_mode)) return "ce n'est pas un dossier";
  if (st.st_uid != ::geteuid() && st.st_uid != 0) return "il appartient à l'utilisateur n° " + std::to_string(st.st_uid);
  // The sticky bit earns no exception: a folder of mode 1777 is refused, and the message shows all
  // four digits.
  if ((st.st_mode & 022) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return std::string("son groupe ou les autres peuvent y écrire (mode ") + mode + ")";
  }
  return std::string();
}

namespace {

// The path with no trailing separator ("/" stays).
std::filesystem::path CheminNormal(std::string_view AChemin) {
  std::filesystem::path p = std::filesystem::path(std::string(AChemin)).lexically_normal();
  // lexically_normal keeps a final slash as an empty last element, which would never match a real
  // one: "/run/x/" becomes "/run/x".
  if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
  return p;
}

// Whole elements are compared, not characters, so "/run/ab" is not below "/run/a". A path equal to
// the root passes.
bool ElementsSousRacine(const std::filesystem::path& AChemin, const std::filesystem::path& ARacine) {
  auto c = AChemin.begin();
  for (auto r = ARacine.begin(); r != ARacine.end(); ++r, ++c)
    if (c == AChemin.end() || *c != *r) return false;
  return true;
}

} // namespace

bool CheminSousRacine(std::string_view AChemin, std::string_view ARacine) {
  if (AChemin.empty() || ARacine.empty() || AChemin.front() != '/' || ARacine.front() != '/') return false;
  if (AChemin.find('\0') != std::string_view::npos || ARacine.find('\0') != std::string_view::npos) return false;
  return ElementsSousRacine(CheminNormal(AChemin), CheminNormal(ARacine));
}

bool DossierSousRacine(const std::string& AChemin, const std::string& ARacine) {
  namespace fs = std::filesystem;
  if (!CheminSousRacine(AChemin, ARacine)) return false;
  // Tested on the path as given, because normalizing removes these parts: in "/a/link/../b" the
  // system follows the link before going up, while the text gives "/a/b".
  for (const fs::path& element : fs::path(AChemin))
    if (element == "." || element == "..") return false;
  std::error_code erreur;
  // The root must exist, and its own links are resolved too, so that both sides are compared in
  // real form.
  const fs::path racine = fs::canonical(CheminNormal(ARacine), erreur);
  if (erreur) return false;
  // The nearest folder of the path that exists, its links followed.
  fs::path existant = CheminNormal(AChemin);
  // symlink_status does not follow the last link, so a dangling link counts as existing and stops
  // the climb; canonical then fails on it and the answer is false. Skipping it as missing would
  // hide where it leads.
  while (!fs::exists(fs::symlink_status(existant, erreur)) && existant.has_parent_path() &&
         existant != existant.root_path())
    existant = existant.parent_path();
  const fs::path reel = fs::canonical(existant, erreur);
  return !erreur && ElementsSousRacine(reel, racine);
}

namespace {

// The folder part of a path, without its last separator.
std::string DossierDe(const std::string& AChemin) {
  const size_t barre = AChemin.rfind('/');
  // "/x" gives "/", and a name without a slash gives an empty string.
  return barre == std::string::npos ? std::string() : barre == 0 ? std::string("/") : AChemin.substr(0, barre);
}

} // namespace

std::string DossierInstallationDe(const std::string& AProgramme) {
  const std::string dossier = DossierDe(AProgramme);
  const size_t parent = dossier.rfind('/');
  // A program directly in "/" or one folder below it, such as "/bin/x", has "/" as its
  // installation folder.
  return parent == std::string::npos || parent == 0 ? std::string("/") : dossier.substr(0, parent);
}

std::string CauseExecutableNonSur(const std::string& AExecutable, const std::string& AInstallation) {
  if (AInstallation.empty() || AInstallation[0] != '/') return "no installation folder";
  std::string installation = AInstallation;
  while (installation.size() > 1 && installation.back() == '/') installation.pop_back();
  // The prefix must end at a separator: "/opt/ab/x" is not under "/opt/a", though its text starts
  // the same way.
  if (AExecutable.compare(0, installation.size(), installation) != 0 ||
      (installation != "/" && AExecutable.size() > installation.size() && AExecutable[installation.size()] != '/'))
    return AExecutable + " is not under " + installation;
  // The climb below cuts the text at each slash, which gives the true parent folder only without
  // such parts.
  if (AExecutable.find("/../") != std::string::npos || AExecutable.find("/./") != std::string::npos)
    return AExecutable + " is not a plain path";
  // The file, then each folder up to the installation's.
  for (std::string chemin = AExecutable;; chemin = DossierDe(chemin)) {
    struct stat etat {};
    if (::lstat(chemin.c_str(), &etat) != 0) return chemin + " cannot be read";
    const bool fichier = chemin == AExecutable;
    // Since lstat does not follow links, one at any level of the climb fails here as neither file
    // nor folder.
    if (fichier ? !S_ISREG(etat.st_mode) : !S_ISDIR(etat.st_mode))
      return chemin + (fichier ? " is not a regular file" : " is not a folder");
    if (etat.st_uid != 0) return chemin + " is not owned by root";
    if (etat.st_mode & (S_IWGRP | S_IWOTH)) return chemin + " may be written by others than root";
    // Tested after the checks, so the installation folder is itself examined before the climb
    // ends. For "/opt/a/bin/x" under "/opt/a", it looks at the file, "/opt/a/bin", then "/opt/a".
    if (chemin.size() <= installation.size()) break;
  }
  return {};
}

std::string CheminReglagesMachine(const std::string& ARelatif, const std::string& AEtc) {
  const std::string chemin = AEtc + "/quorlin/" + ARelatif;
  const std::string ancien = AEtc + "/Quorlin/" + ARelatif;
  struct stat etat {};
  // When neither exists the new path is returned, so a file created from this answer goes to the
  // new place.
  if (::lstat(chemin.c_str(), &etat) != 0 && ::lstat(ancien.c_str(), &etat) == 0) return ancien;
  return chemin;
}

} // namespace Quorlin
