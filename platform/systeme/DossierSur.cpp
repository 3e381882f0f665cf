#include "platform/systeme/DossierSur.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

std::string CauseDossierNonSur(const std::string& AChemin) {
  struct stat st;
  // Not followed: a link planted in place of the folder is refused itself.
  if (::lstat(AChemin.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISLNK(st.st_mode)) return "symbolic link";
  if (!S_ISDIR(st.st_mode)) return "not a folder";
  if (st.st_uid != ::geteuid() && st.st_uid != 0) return "owned by uid " + std::to_string(st.st_uid);
  if ((st.st_mode & 022) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return std::string("writable by group or others (mode ") + mode + ")";
  }
  return std::string();
}

} // namespace Quorlin
