/*
 * Serves files by URL out of folders listed ahead of time, so a request looks up a map of keys and
 * never builds a disk path from the URL. CleChemin makes the key both when Indexer lists a folder
 * and when a URL is looked up, which is why the two sides must keep sharing it. A numbered space
 * is searched first, then the common resources. Check values are computed on demand and kept by
 * full path until Actualiser.
 */
#include "http/console/ConteneurDossiersHttp.h"

#include "foundation/EntitesSgml.h"
#include "security/Hachage.h"

#include <sys/stat.h>

#include <filesystem>

namespace Quorlin {

namespace fs = std::filesystem;

TConteneurDossiersHttp::TConteneurDossiersHttp(const String& ADossierRessources) {
  FRessources.Dossier = ADossierRessources;
  Indexer(FRessources);
}

void TConteneurDossiersHttp::AjouterEspace(uint32_t ANumeroEspace, const String& ADossier) {
  // A number already present gets the new folder, and its old list is dropped by Indexer.
  TDossierIndexe& d = FEspaces[ANumeroEspace];
  d.Dossier = ADossier;
  Indexer(d);
}

void TConteneurDossiersHttp::Actualiser() {
  Indexer(FRessources);
  for (auto& [numero, d] : FEspaces) Indexer(d);
  // Forces every check value to be computed again, even for files whose size and date are
  // unchanged, and drops entries of files no longer listed.
  FEmpreintes.clear();
}

String TConteneurDossiersHttp::CleChemin(StringView AUrl) {
  String r;
  size_t debut = 0;
  // An empty segment adds nothing, so "/js//App.js" gives "js/app.js", and "" or "/" gives ''.
  while (debut <= AUrl.size()) {
    size_t fin = AUrl.find_first_of(u"\\/", debut);
    if (fin == StringView::npos) fin = AUrl.size();
    const StringView segment = AUrl.substr(debut, fin - debut);
    if (!segment.empty()) {
      // The explicit length 2 keeps the NUL in the searched set; without it the literal would end
      // at the colon.
      if (segment == u"." || segment == u".." || segment.find_first_of(StringView(u":\0", 2)) != StringView::npos)
        return String();
      if (!r.empty()) r += u'/';
      r += LowerCase(segment);
    }
    debut = fin + 1;
  }
  return r;
}

void TConteneurDossiersHttp::Indexer(TDossierIndexe& ADossier) {
  ADossier.Fichiers.clear();
  if (ADossier.Dossier.empty()) return;
  const fs::path racine(U8(ADossier.Dossier));
  std::error_code erreur;
  // A missing or unreadable folder sets erreur, so the list stays empty and nothing is thrown.
  for (fs::recursive_directory_iterator i(racine, erreur), fin; !erreur && i != fin; i.increment(erreur)) {
    if (!i->is_regular_file(erreur)) continue;
    const String relatif = U(i->path().lexically_relative(racine).generic_string());
    const String cle = CleChemin(relatif);
    // When two names differ only by case, emplace keeps the first one met.
    if (!cle.empty()) ADossier.Fichiers.emplace(cle, U(i->path().string()));
  }
}

String TConteneurDossiersHttp::Chercher(const TDossierIndexe& ADossier, const String& ACle) {
  if (ACle.empty()) return String();
  const auto i = ADossier.Fichiers.find(ACle);
  return i == ADossier.Fichiers.end() ? String() : i->second;
}

String TConteneurDossiersHttp::Md5Fichier(const String& AChemin) {
  struct stat etat {};
  if (::stat(U8(AChemin).c_str(), &etat) != 0) return String();
  // Computed again only when the file changed.
  TEmpreinte& e = FEmpreintes[AChemin];
  const int64_t dateNs = static_cast<int64_t>(etat.st_mtim.tv_sec) * 1000000000 + etat.st_mtim.tv_nsec;
  // A new entry has Taille -1, which no file size equals, so it is computed the first time.
  if (e.Taille != static_cast<int64_t>(etat.st_size) || e.DateNs != dateNs || e.Md5.empty()) {
    std::unique_ptr<TStream> flux = Ouvrir(AChemin);
    if (!flux) return String();
    e.Md5 = OctetsVersHexa(HacherFluxMD5(*flux), true);
    e.Taille = static_cast<int64_t>(etat.st_size);
    e.DateNs = dateNs;
  }
  return e.Md5;
}

String TConteneurDossiersHttp::CheminDansEspace(uint32_t ANumeroEspace, const String& AUrl) const {
  const String cle = CleChemin(AUrl);
  String chemin;
  if (const auto e = FEspaces.find(ANumeroEspace); e != FEspaces.end()) chemin = Chercher(e->second, cle);
  return chemin.empty() ? Chercher(FRessources, cle) : chemin;
}

std::unique_ptr<TStream> TConteneurDossiersHttp::Ouvrir(const String& AChemin) {
  if (AChemin.empty()) return nullptr;
  try {
    return std::make_unique<TFileStream>(AChemin, fmOpenRead | fmShareDenyNone);
  } catch (const EStreamError&) {
    return nullptr;  // removed since it was listed
  }
}

bool TConteneurDossiersHttp::ExisteFichierDUrl(uint32_t ANumeroEspace, const String& AUrl, String& ACRC32) {
  ACRC32.clear();
  const String chemin = CheminDansEspace(ANumeroEspace, AUrl);
  if (chemin.empty()) return false;
  // A file listed but since removed gives '' here, and so counts as absent.
  ACRC32 = Md5Fichier(chemin);
  return !ACRC32.empty();
}

std::unique_ptr<TStream> TConteneurDossiersHttp::GetStreamDUrl(uint32_t ANumeroEspace, const String& AUrl) {
  return Ouvrir(CheminDansEspace(ANumeroEspace, AUrl));
}

std::unique_ptr<TStream> TConteneurDossiersHttp::GetStreamDUrl(const String& AUrl) {
  const String cle = CleChemin(AUrl);
  String chemin;
  // Without a space number, spaces are tried in ascending order and the first match wins.
  for (auto i = FEspaces.begin(); chemin.empty() && i != FEspaces.end(); ++i) chemin = Chercher(i->second, cle);
  return Ouvrir(chemin.empty() ? Chercher(FRessources, cle) : chemin);
}

} // namespace Quorlin
