// A project container over folders of files: one folder per space and one
// for the projects' own resources.  Stands for the site's web projects where
// they are not built (tests, benchmarks, a development tree); the check value
// of a file is the MD5 of its content, in upper-case hexadecimal.
#pragma once

#include "http/console/I_ConteneurProjetsHttp.h"

#include <map>
#include <unordered_map>

namespace Quorlin {

class TConteneurDossiersHttp : public IConteneurProjetsHttp {
public:
  // ADossierRessources: the projects' own resources ('' for none).
  explicit TConteneurDossiersHttp(const String& ADossierRessources);

  // Lists the folder's files now; files added later need Actualiser.
  void AjouterEspace(uint32_t ANumeroEspace, const String& ADossier);
  void Actualiser();

  using IConteneurProjetsHttp::ExisteFichierDUrl;
  bool ExisteFichierDUrl(uint32_t ANumeroEspace, const String& AUrl, String& ACRC32) override;
  std::unique_ptr<TStream> GetStreamDUrl(uint32_t ANumeroEspace, const String& AUrl) override;
  std::unique_ptr<TStream> GetStreamDUrl(const String& AUrl) override;

  // "a\B/c.js" → "a/b/c.js"; '' for a path that could leave the folder
  // (".." or "." segment, drive or stream colon, NUL).
  static String CleChemin(StringView AUrl);

private:
  struct TDossierIndexe {
    String Dossier;
    std::unordered_map<String, String> Fichiers;  // key → full path
  };
  struct TEmpreinte {
    int64_t Taille = -1;
    int64_t DateNs = 0;
    String Md5;
  };
  static void Indexer(TDossierIndexe& ADossier);
  static String Chercher(const TDossierIndexe& ADossier, const String& ACle);
  static std::unique_ptr<TStream> Ouvrir(const String& AChemin);
  String CheminDansEspace(uint32_t ANumeroEspace, const String& AUrl) const;
  String Md5Fichier(const String& AChemin);

  TDossierIndexe FRessources;
  std::map<uint32_t, TDossierIndexe> FEspaces;
  std::unordered_map<String, TEmpreinte> FEmpreintes;
};

} // namespace Quorlin
