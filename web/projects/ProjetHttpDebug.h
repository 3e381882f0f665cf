// The developer-mode twin of a web project: built from the console's source
// tree on disk (the XML declaration and the folders it names), its spaces
// reading every requested file again so that a change shows on the next page
// load.  It may start the TypeScript compiler the declaration names, checks
// that the images its style sheets take from the program exist, and serves
// the project's other files (fonts, images, source maps) from disk.
#pragma once

#include "web/projects/EspaceHttpDebug.h"
#include "web/projects/ProjetHttp.h"

#include <set>

namespace Quorlin {

QL_RESSOURCE(ProjetHttpDebug, RS_DebugXmlNonTrouve, u"DEBUG : le fichier xml source n'est pas trouvé ")
QL_RESSOURCE(ProjetHttpDebug, RS_DebugActualisationEspace, u"DEBUG : actualisation espace ")
QL_RESSOURCE(ProjetHttpDebug, RS_DebugXmlNonTrouveEspace, u" : le fichier xml source n'est pas trouvé ")
QL_RESSOURCE(ProjetHttpDebug, RS_ExceptionCompilationTS_SS, u"Exception compilation TS avec message : %s - projet : %s")
QL_RESSOURCE(ProjetHttpDebug, RS_DebugExceptionChargement, u"DEBUG : Exception chargement : ")
QL_RESSOURCE(ProjetHttpDebug, RS_DebugExceptionEspace, u"DEBUG : Exception espace ")
QL_RESSOURCE(ProjetHttpDebug, RS_RessourceDllNonTrouvee, u"Ressource dll ")
QL_RESSOURCE(ProjetHttpDebug, RS_NonTrouve, u" non trouvé (")

class TProjetHttpDebug : public TProjetHttp {
  QL_CLASSE(TProjetHttpDebug, TProjetHttp)
public:
  // AJournalCompilationTS: the file the TypeScript compiler's output is
  // appended to; empty, it goes where this program's output goes.
  TProjetHttpDebug(const String& AFichierSourceProjet, TFichiersVirtuelsProjetHttp AFichiersVirtuelsProjetHttp,
                   TRef<IPartieProtegeeHttp> APartieProtegeeHttp, bool AAvecFichiersProd,
                   bool AAvecControleExistenceRessourceDll, const String& AJournalCompilationTS = String());
  ~TProjetHttpDebug() override;

  // Reads the declaration and builds every space.  A declaration that
  // cannot be read leaves the project uninitialised, so the next page load
  // tries again.
  void Construire(std::vector<String>* AErreurs) override;
  void ActualiserEspace(const String& ANomEspace, std::vector<String>* AErreurs) override;
  bool ExisteRessourceDUrl(const String& AUrl, String& ACRC32) override;
  std::unique_ptr<TStream> GetRessourceDUrl(const String& AUrl) override;
  bool ProjetValide() override { return FInitialise; }

  String FFichierSourceProjet;
  TRef<IPartieProtegeeHttp> FPartieProtegeeHttp;
  bool FAvecControleExistenceRessourceDll;
  String FJournalCompilationTS;

private:
  void LancerCompilateurTS(const TDeclarationProjetHttp& ADeclaration);
  void ConstruireEspace(TDeclarationProjetHttp& ADeclaration, const TypeDescriptifEspace& ADescriptif,
                        bool AConstructionComplete, std::set<String>& AFichiersCssControles,
                        std::vector<String>* AErreurs);
  void ControlerImageDll(const String& ANom, const String& AExtension, const String& AFichierCss,
                         bool AConstructionComplete, std::vector<String>* AErreurs);
  std::unique_ptr<TStream> OuvrirRessource(const String& ACle) const;

  TDossiersSourcesDebug FDossiersSources;
};

} // namespace Quorlin
