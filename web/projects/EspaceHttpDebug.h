// The space of a developer-mode project: the same page as a production space,
// served from the console's source files on disk, read again at every
// request so that a change shows on the next page load.  Groups may be
// served file by file or as one bundle each, minified or not, as the dynamic
// options said when the space was built.
//
// A file is only ever opened through the groups the build filled (never from
// a path made of the URL), and only when it lies, links resolved, inside one
// of the declared source folders.
#pragma once

#include "web/projects/DeclarationProjetHttp.h"
#include "web/projects/EspaceHttp.h"

#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <vector>

namespace Quorlin {

// The declared source folders as the system resolves them (links followed),
// each ending with "/".
using TDossiersSourcesDebug = std::shared_ptr<const std::vector<std::string>>;

TDossiersSourcesDebug ResoudreDossiersSources(const TypeListe<String>& AChemins);

// "2\sub\a.js" gives "sub\a.js": the number of its source folder that a
// developer-mode script URL may carry in front.  Other paths are kept.
String SansNumeroRepertoireUrl(const String& AChemin);

// A read-only stream over the file, others may write it meanwhile; nullptr
// when it does not exist or when what opened lies outside ADossiers.  Other
// failures to open raise.
std::unique_ptr<TStream> OuvrirFichierSourceDebug(const String& ACheminCasse, const TDossiersSourcesDebug& ADossiers);

// One script or style group of a debug space.
class TRegroupementFichiersHttp {
public:
  TRegroupementFichiersHttp(const String& ANom, bool AEstJS) : FEstJS(AEstJS), FNom(ANom) {}

  bool FEstJS;
  String FNom;
  // By lookup key: for a script its relative path in lower case with "\"
  // turned into "_", for a style its lower-case identifier.
  std::map<String, TypeDecriptionFichier> FFichiers;
  // Load order, generated files excluded.
  std::vector<TypeDecriptionFichier> FListeOrdonnee;
  // Lower-case identifiers of the group's generated files, in order.
  TypeListe<String> FIdentifiantsVirtuels;
  bool Defer = false;
  String NomPreDefer;
  bool EstPreDefer = false;
};

class TEspaceHttpDebug : public TEspaceHttp {
  QL_CLASSE(TEspaceHttpDebug, TEspaceHttp)
public:
  TEspaceHttpDebug(const String& ANom, uint32_t ANumero, bool AEspaceMobile,
                   TFichiersVirtuelsProjetHttp AFichiersVirtuelsProjetHttp);
  ~TEspaceHttpDebug() override;

  // The group of that (normalised) name, created empty when missing; safe
  // while other requests read the space.
  TRegroupementFichiersHttp* GetGroupeDeNom(const String& ANom, bool AEstJS);
  bool ExisteGroupeDeNom(const String& ANom, bool AEstJS) override;
  using TEspaceHttp::ExisteFichierDIdentifiant;
  bool ExisteFichierDIdentifiant(const String& AIdentifiant, String& ACRC32) override;
  std::unique_ptr<TStream> GetStreamDUrl(const String& AUrl) override;
  void RemplirListeUrlsJS(std::vector<TypeUrlFichier>* AListe, const String& ANomGroupe,
                          const String& ALangue) override;
  void RemplirListeUrlsCss(std::vector<TypeUrlFichier>* AListe, const String& ANomGroupe) override;

  std::map<String, std::unique_ptr<TRegroupementFichiersHttp>> FGroupesJS;
  std::map<String, std::unique_ptr<TRegroupementFichiersHttp>> FGroupesCss;
  // The project's resources; not owned.
  const std::map<String, TypeDecriptionFichier>* FRessources = nullptr;
  int32_t FNombreChemins = 0;
  TDossiersSourcesDebug FDossiersSources;

private:
  // Requests read the groups together; a group asked for and missing is
  // added under the exclusive lock.
  mutable std::shared_mutex FVerrouGroupes;
  // The description found for a lower-case path ("\" separators) and the
  // path that matched it.
  bool TrouverFichier(const String& AChemin, bool AEstJS, TypeDecriptionFichier& AFichier, String& ACheminTrouve) const;
  // A source file's text as served: minified when the options asked for it,
  // a private script wrapped as a module.  False when the file is gone.
  bool LireFichier(const TypeDecriptionFichier& AFichier, String& ATexte) const;
  std::unique_ptr<TStream> FichierSeul(const String& AChemin, bool AEstJS) const;
  std::unique_ptr<TStream> Regroupement(const String& AUrl, const String& AExtension, bool AEstJS);
  // The URL's path without the style bundles' folder in front.
  String SansCheminCss(const String& AChemin) const;
  TypeUrlFichier UrlFichierJS(const TypeDecriptionFichier& AFichier) const;
};

} // namespace Quorlin
