// The start page of the browser administration console: the web project's
// styles and scripts, and the call of its entry point with the page's
// options.
#pragma once

#include "http/server/AiguilleurHttp.h"

namespace Quorlin {

// What the page takes of the site's web projects: the declarations of a
// space's styles and scripts (an inline one carrying ANonce, the page's
// script nonce), and the script reporting a project's loading errors (""
// when none).
class ISourcePageConsoleHttp {
public:
  virtual ~ISourcePageConsoleHttp() = default;
  virtual String ConstruireHtmlCss(const String& ANomEspace) = 0;
  virtual String ConstruireHtmlJs(const String& ANomEspace, const String& ANonce) = 0;
  virtual String ConstruireScriptJSErreursProjet(const String& ANomProjet) = 0;
};

class TTraitementRequeteAdministrationADistance : public TTraitementRequeteHttp {
  QL_CLASSE(TTraitementRequeteAdministrationADistance, TTraitementRequeteHttp)
public:
  // AConteneur (not owned) must outlive the handler.
  TTraitementRequeteAdministrationADistance(const String& ATitre, const String& ANomEspace, const String& ANomProjet,
                                            ISourcePageConsoleHttp* AConteneur, bool AGestionUpload,
                                            bool ADesactiverDelegations);

  // The options object given to the console's entry point, as JSON fit to
  // stand inside a script element: "<" written "\u003c".
  virtual std::string OptionsJSON(const String& AProfil, bool AAvecProfil);
  // ANonce: the nonce of the page's own scripts, "" for none.
  String ConstruirePage(const String& AProfil, bool AAvecProfil, const String& ANonce = String());
  // The policy the page's response carries: its own files only, its
  // scripts those of the site and the nonce's, never inside a frame.
  static String PolitiqueSecuriteContenu(const String& ANonce);

protected:
  void TraiterRequete(TEchangeConnexionHttp* AEchange) override;

private:
  String FTitre;
  String FNomEspace;
  String FNomProjet;
  ISourcePageConsoleHttp* FConteneur;
  bool FGestionUpload;
  bool FDesactiverDelegations;
};

} // namespace Quorlin
