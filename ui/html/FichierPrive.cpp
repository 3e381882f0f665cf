#include "ui/html/FichierPrive.h"

#include "platform/rtl/Flux.h"
#include "platform/rtl/Format.h"
#include "ui/base/DocumentConsole.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Quorlin {

namespace {

// The user's own folder for files the console hands to other programs:
// under the runtime folder (else the cache), created 0700, refused when it
// is a link, not ours, or open to others.
bool DossierPrive(std::string& ADossier) {
  const char* Base = std::getenv("XDG_RUNTIME_DIR");
  std::string Racine;
  if (Base != nullptr && *Base == '/') {
    Racine = Base;
  } else if ((Base = std::getenv("XDG_CACHE_HOME")) != nullptr && *Base == '/') {
    Racine = Base;
  } else if ((Base = std::getenv("HOME")) != nullptr && *Base == '/') {
    Racine = std::string(Base) + "/.cache";
    ::mkdir(Racine.c_str(), 0700);
  } else {
    return false;
  }
  ADossier = Racine + "/quorlin-html";
  if (::mkdir(ADossier.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat Etat;
  return ::lstat(ADossier.c_str(), &Etat) == 0 && S_ISDIR(Etat.st_mode) && Etat.st_uid == ::geteuid() &&
         (Etat.st_mode & 077) == 0;
}

} // namespace

bool CreerFichierPrive(const String& ANom, String& AChemin) {
  std::string Dossier;
  if (!DossierPrive(Dossier)) return false;
  String Nom = ANom;
  for (char16_t& C : Nom)
    if (C == u'/') C = u'_';
  const size_t Point = Nom.rfind(u'.');
  for (int32_t Essai = 1; Essai < 1000; ++Essai) {
    String Candidat = Nom;
    if (Essai > 1) Candidat.insert(Point == String::npos ? Candidat.size() : Point, Format(u" (%d)", {Essai}));
    AChemin = U(Dossier) + u"/" + Candidat;
    try {
      TFileStream F(AChemin, fmCreate | fmExclusive, KDroitsDocumentConsole);
      return true;
    } catch (const Exception&) {
      if (errno != EEXIST) return false;
    }
  }
  return false;
}


} // namespace Quorlin
