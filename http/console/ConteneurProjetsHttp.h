// The site's web projects as the HTTP server reaches them: every project in
// a production variant (built from the program's embedded files) and, in
// developer mode, a debug variant (built from the sources on disk) beside it.
// Answers whether a URL names a file and with which check value, hands out
// its content, writes a space's style and script declarations into the
// console's page, and reports the projects' build errors.
//
// Requests are served on several threads: lookups share the container, the
// refresh on reload and the addition of a project take it alone.
#pragma once

#include "http/console/I_ConteneurProjetsHttp.h"
#include "http/handlers/TraitementRequeteAdministrationADistance.h"
#include "web/projects/ProjetHttp.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(ConteneurProjetsHttp, RS_ErreurProjetDebug, u"Erreur Projet DEBUG")
QL_RESSOURCE(ConteneurProjetsHttp, RS_EspaceErreurs_S, u"Espace %s:")

// How the container shows a message: a title and a text.
using TCallbackMessage = std::function<void(const String& ATitre, const String& AMessage)>;

// The key of a debug project: its identifier followed by this.
inline constexpr const char16_t* SuffixeProjetDebug = u"-dev";

class TConteneurProjetsHttp : public IConteneurProjetsHttp, public ISourcePageConsoleHttp {
public:
  TConteneurProjetsHttp();
  ~TConteneurProjetsHttp() override;
  TConteneurProjetsHttp(const TConteneurProjetsHttp&) = delete;
  TConteneurProjetsHttp& operator=(const TConteneurProjetsHttp&) = delete;

  void SetCallbackMessage(TCallbackMessage ACallback) { FCallbackMessage = std::move(ACallback); }

  // Takes the project under its key (the identifier, "-dev" added for a
  // debug project), freeing one already there, and builds it when it is a
  // production project or AAvecConstructionProjetDebug says so.  Errors of
  // the build wait for MessageErreursChargement.
  void AjouterProjet(const String& AIdentifiantProjet, std::unique_ptr<TProjetHttp> AProjet,
                     bool AAvecConstructionProjetDebug);

  // URLs are paths below the space's prefix, with "\" separators.
  using IConteneurProjetsHttp::ExisteFichierDUrl;
  bool ExisteFichierDUrl(uint32_t ANumeroEspace, const String& AUrl, String& ACRC32) override;
  std::unique_ptr<TStream> GetStreamDUrl(uint32_t ANumeroEspace, const String& AUrl) override;
  std::unique_ptr<TStream> GetStreamDUrl(const String& ANomEspace, const String& AUrl);
  // Every space of every project, then the projects' own files.
  std::unique_ptr<TStream> GetStreamDUrl(const String& AUrl) override;

  String NomEspaceDeNumero(uint32_t ANumeroEspace);
  uint32_t NumeroEspaceDeNom(const String& ANomEspace);
  // Valid until the next refresh or addition; not owned by the caller.
  TEspaceHttp* GetEspace(const String& ANomEspace);
  std::vector<String> GetListeGroupesJS(const String& ANomEspace, bool AInclureGroupesDefer);

  String ConstruireHtmlCss(const String& ANomEspace) override;
  // The page's form: deferred groups handed to the loader script.
  String ConstruireHtmlJs(const String& ANomEspace, const String& ANonce) override {
    return ConstruireHtmlJs(ANomEspace, true, u"", ANonce);
  }
  String ConstruireHtmlJs(const String& ANomEspace) { return ConstruireHtmlJs(ANomEspace, String()); }
  String ConstruireHtmlJs(const String& ANomEspace, bool AAvecJSDeferSepares, const String& ALangue,
                          const String& ASCPNonce);
  // The build errors as a failing assertion, once, in developer mode only;
  // '' otherwise.
  String ConstruireScriptJSErreursProjet();
  String ConstruireScriptJSErreursProjet(const String&) override { return ConstruireScriptJSErreursProjet(); }

  // Before the page is written in developer mode: follows the dynamic
  // options (production or debug projects, rebuild of the debug space).
  static void GererActualisationProjetSelonOptionsDyn(TConteneurProjetsHttp* AConteneurProjetsHttp,
                                                      const String& AIdentifiantProjet, const String& ANomEspace);

  // Every waiting error, each followed by CR LF.
  String MessageErreursChargement(bool AViderMessages);
  // Empties the caches of the projects' generated files.
  void ArreterServeur();

  bool EnProduction();
  // Whether the project stored under that key is served now.
  bool ProjetActif(const String& ACle);

private:
  static String CleProjet(const String& AIdentifiantProjet, const TProjetHttp& AProjet);
  static String JoindreErreurs(const std::vector<String>& AErreurs);
  void AjouterErreurs(const std::vector<String>& AErreurs, const String& AEntete = String());
  void SetEnProduction(bool AValeur);
  void ActualiserProjet(const String& AIdentifiantProjet, const String& ANomEspace, bool AAvecFichiersProd);
  // The first active project with that space, and the space; nil when none.
  TEspaceHttp* EspaceDeNumero(uint32_t ANumeroEspace) const;
  TEspaceHttp* EspaceDeNom(const String& ANomEspace) const;
  std::unique_ptr<TStream> GetStreamDUrlNonVerrouille(const String& ANomEspace, const String& AUrl) const;

  std::shared_mutex FVerrou;
  std::map<String, std::unique_ptr<TProjetHttp>> FProjets;
  std::mutex FVerrouErreurs;
  std::vector<String> FErreursChargement;
  TCallbackMessage FCallbackMessage;
  bool FEnProduction = true;
};

} // namespace Quorlin
