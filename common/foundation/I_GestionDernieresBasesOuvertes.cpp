/*
 * Proposes a path for a base file: the most recent base when a list has one, otherwise a wildcard
 * in the documents folder. The proposal's folder is then checked on disk, and a bare wildcard
 * takes over when it is missing.
 */
#include "common/foundation/I_GestionDernieresBasesOuvertes.h"

#include "foundation/DictionnaireExtensions.h"

#include <cstdlib>

#include <sys/stat.h>

namespace Quorlin {

namespace DetailCheminParDefautBase {

bool Existe(const String& AChemin, bool ADossier) {
  struct stat st {};
  // Any stat failure counts as absence, including a folder on the way that may not be searched.
  if (::stat(U8(AChemin).c_str(), &st) != 0) return false;
  return ADossier ? S_ISDIR(st.st_mode) : true;
}

// Up to and including the last separator ('' when none).
String DossierDe(const String& AChemin) {
  const size_t barre = AChemin.find_last_of(u"/");
  return barre == String::npos ? String() : AChemin.substr(0, barre + 1);
}

String ExtensionDe(const String& AChemin) {
  const size_t point = AChemin.find_last_of(u'.');
  const size_t barre = AChemin.find_last_of(u'/');
  // A dot before the last separator belongs to a folder name: "/a.b/c" has no extension.
  if (point == String::npos || (barre != String::npos && point < barre)) return String();
  return AChemin.substr(point);
}

} // namespace DetailCheminParDefautBase

using namespace DetailCheminParDefautBase;

TRef<IGestionDernieresBasesOuvertes> GetGestionDernieresBasesOuvertes() {
  TRef<IGestionDernieresBasesOuvertes> r;
  TSingletonDictionnaireExtensions::TryGetExtension(r);
  return r;
}

String DossierDocumentsUtilisateur() {
  if (const char* xdg = std::getenv("XDG_DOCUMENTS_DIR"); xdg && *xdg) return U(xdg);
  const char* maison = std::getenv("HOME");
  return (maison && *maison ? U(maison) : String(u".")) + u"/Documents";
}

String CheminParDefautBase(const String& AExtension, const String& ASousDossier, bool AVideSiPasDeFichier,
                           IGestionDernieresBasesOuvertes* AListe) {
  TRef<IGestionDernieresBasesOuvertes> liste(AListe);
  if (!liste) liste = GetGestionDernieresBasesOuvertes();
  String r;
  bool fichierReel = true;
  if (liste && liste->NbBases() > 0) {
    r = liste->CheminBase(0);
    if (!SameText(ExtensionDe(r), AExtension) && !Existe(r, false)) {
      r = DossierDe(r) + u"*" + AExtension;
      fichierReel = false;
    }
  } else {
    String dossier = DossierDocumentsUtilisateur() + u"/";
    if (!ASousDossier.empty()) dossier += ASousDossier + u"/";
    r = dossier + u"*" + AExtension;
    fichierReel = false;
  }
  const String dossier = DossierDe(r);
  // A path without a separator has no folder to check and is kept as it is.
  if (!dossier.empty() && !Existe(dossier, true)) {
    r = u"*" + AExtension;
    fichierReel = false;
  }
  return AVideSiPasDeFichier && !fichierReel ? String() : r;
}

} // namespace Quorlin
