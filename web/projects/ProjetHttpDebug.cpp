/*
 * Builds a web project from its declaration and source files on disk, for development. Construire
 * reads the declaration, may run the TypeScript compiler, then builds the spaces; ActualiserEspace
 * reads the declaration again and rebuilds one space. Both go through ConstruireEspace, which
 * replaces the space, fills its groups from a dependency tree, and completes the project's
 * resource map and image list. Requests are then answered from these two. FDossiersSources must be
 * resolved before that, because it is used each time a source is opened.
 */
#include "web/projects/ProjetHttpDebug.h"

#include "application/LancerProcessusExterne.h"
#include "application/ParametresServiceWebAdmin.h"
#include "foundation/EncodageUrl.h"
#include "foundation/FichierTexte.h"
#include "web/projects/ArbreDependencesJS.h"

#include <filesystem>

namespace Quorlin {

namespace DetailProjetHttpDebug {

namespace fs = std::filesystem;

// A plain ".map" is not enough: "site.js.map" matches, "site.css.map" does not.
bool EstFichierMappingTS(StringView ACle) {
  for (StringView fin : {StringView(u".js.map"), StringView(u".ts"), StringView(u".tsx"), StringView(u".scss")})
    if (EndsText(fin, ACle)) return true;
  return false;
}

} // namespace DetailProjetHttpDebug

using namespace DetailProjetHttpDebug;

TProjetHttpDebug::TProjetHttpDebug(const String& AFichierSourceProjet,
                                   TFichiersVirtuelsProjetHttp AFichiersVirtuelsProjetHttp,
                                   TRef<IPartieProtegeeHttp> APartieProtegeeHttp, bool AAvecFichiersProd,
                                   bool AAvecControleExistenceRessourceDll, const String& AJournalCompilationTS)
    : TProjetHttp(std::move(AFichiersVirtuelsProjetHttp)),
      FFichierSourceProjet(AFichierSourceProjet),
      FPartieProtegeeHttp(std::move(APartieProtegeeHttp)),
      FAvecControleExistenceRessourceDll(AAvecControleExistenceRessourceDll),
      FJournalCompilationTS(AJournalCompilationTS) {
  FEstProjetProd = false;
  FAvecFichiersProd = AAvecFichiersProd;
  FInitialise = false;
}

TProjetHttpDebug::~TProjetHttpDebug() = default;

void TProjetHttpDebug::LancerCompilateurTS(const TDeclarationProjetHttp& ADeclaration) {
  // Backslashes are turned first, so that the search for "/" sees both forms. With the declaration
  // at "/srv/web/projet.xml", "..\outils\tsc" becomes "/srv/outils/tsc", while "tsc" stays as it
  // is.
  String programme = StringReplaceTout(ADeclaration.CompilateurTS(), u"\\", u"/");
  // A relative path is the declaration's, as its folders are; a bare name is
  // looked for on the PATH.
  if (programme.find(u'/') != String::npos && programme[0] != u'/')
    programme = U((fs::path(U8(FFichierSourceProjet)).parent_path() / U8(programme)).lexically_normal().string());
  // "-b" is the compiler's build mode, which takes the configurations as separate parameters.
  // Quotes around a path are stripped because each path is already a parameter of its own; the
  // length test leaves a lone quote alone.
  std::vector<String> parametres{u"-b"};
  for (const String& configuration : ADeclaration.TSConfigs()) {
    String chemin = configuration;
    if (chemin.size() >= 2 && chemin.front() == u'"' && chemin.back() == u'"') chemin = chemin.substr(1, chemin.size() - 2);
    parametres.push_back(chemin);
  }
  LancerProcessusExterne(programme, parametres, FJournalCompilationTS);
}

void TProjetHttpDebug::Construire(std::vector<String>* AErreurs) {
  auto erreur = [&](String ALigne) {
    if (AErreurs) AErreurs->push_back(std::move(ALigne));
  };
  const TypeOptionsCommunProduitsFichiersInternet& options = OptionsCommunProduitsFichiersInternet;
  try {
    TRef<IPartieProtegeeHttp> partieProtegee;
    TRef<ITraitementGenerationTraduction> traduction;
    // Without this option both references stay null and the declaration receives neither. The
    // search ends at the first file that has the translations' identifier and also implements the
    // generation interface.
    if (options.GenererCodeProtege) {
      partieProtegee = FPartieProtegeeHttp;
      for (const TRef<IFichierVirtuelProjetHttp>& fichier : FFichiersVirtuelsProjetHttp)
        if (fichier && SameText(fichier->GetIdentifiant(), IdentifiantFichierTraductions) &&
            Supports<ITraitementGenerationTraduction>(fichier, traduction))
          break;
    }
    TDeclarationProjetHttp declaration(FFichierSourceProjet, AErreurs, partieProtegee, nullptr, traduction);
    if (!declaration.Start()) {
      erreur(Res(RS_DebugXmlNonTrouve) + FFichierSourceProjet);
      return;
    }
    if (options.CompilationTSDemarrage && !declaration.CompilateurTS().empty() &&
        declaration.TSConfigs().Nombre() > 0) {
      // A try block of its own: an exception from the compiler's launch adds a line, and the
      // spaces are still built.
      try {
        LancerCompilateurTS(declaration);
      } catch (const std::exception& e) {
        erreur(Format(Res(RS_ExceptionCompilationTS_SS), {MessageException(e), FFichierSourceProjet}));
      }
    }
    // Raised once the declaration is read and before the spaces are built, so an exception in a
    // space does not lower it again.
    FInitialise = true;
    FDossiersSources = ResoudreDossiersSources(declaration.ListeChemins());
    // One set for the whole build: a stylesheet shared by several spaces is searched for images
    // once.
    std::set<String> fichiersCssControles;
    for (const TypeDescriptifEspace& espace : declaration.Espaces())
      ConstruireEspace(declaration, espace, true, fichiersCssControles, AErreurs);
  } catch (const EAbortFichierUniqueTraite&) {
    // Passed on to the caller, while the not-found exception after it ends the build quietly;
    // neither adds a line. Handlers are tried in order, so both must stay ahead of the
    // std::exception one, which would catch them first if they derive from it.
    throw;
  } catch (const EAbortFichierUniqueNonTrouve&) {
  } catch (const std::exception& e) {
    erreur(Res(RS_DebugExceptionChargement) + MessageException(e));
  }
}

// Changes in the declaration are taken up, but it is read here with neither protected part nor
// translation generator, and the compiler is not run. The set of checked stylesheets starts empty,
// so the space's images are searched again.
void TProjetHttpDebug::ActualiserEspace(const String& ANomEspace, std::vector<String>* AErreurs) {
  auto erreur = [&](String ALigne) {
    if (AErreurs) AErreurs->push_back(std::move(ALigne));
  };
  try {
    TDeclarationProjetHttp declaration(FFichierSourceProjet, AErreurs);
    if (!declaration.Start()) {
      erreur(Res(RS_DebugActualisationEspace) + ANomEspace + Res(RS_DebugXmlNonTrouveEspace) + FFichierSourceProjet);
      return;
    }
    FDossiersSources = ResoudreDossiersSources(declaration.ListeChemins());
    std::set<String> fichiersCssControles;
    ConstruireEspace(declaration, declaration.GetDescriptifEspace(ANomEspace), false, fichiersCssControles, AErreurs);
  } catch (const std::exception& e) {
    erreur(Res(RS_DebugExceptionEspace) + ANomEspace + u" : " + MessageException(e));
  }
}

void TProjetHttpDebug::ConstruireEspace(TDeclarationProjetHttp& ADeclaration, const TypeDescriptifEspace& ADescriptif,
                                        bool AConstructionComplete, std::set<String>& AFichiersCssControles,
                                        std::vector<String>* AErreurs) {
  // A descriptor may carry a number without a name; the name then comes from the declaration.
  // Lower case is what EspaceDeNom searches for.
  const String nom =
      ADescriptif.Nom.empty() ? AnsiLowerCase(ADeclaration.GetNomDeNumero(ADescriptif.Numero)) : AnsiLowerCase(ADescriptif.Nom);
  auto nouvel = std::make_unique<TEspaceHttpDebug>(nom, ADescriptif.Numero, ADescriptif.EspaceMobile,
                                                   FFichiersVirtuelsProjetHttp);
  // Added before it is filled: an earlier space of the same name is freed at this point, and an
  // exception further on leaves the new one registered with what it had received.
  TEspaceHttpDebug* espace = nouvel.get();
  AjouterEspace(std::move(nouvel));
  espace->FCheminCssRegroupement = ADeclaration.CheminCss();
  espace->FRessources = &FRessources;
  espace->FNombreChemins = ADeclaration.ListeChemins().Nombre();
  espace->FDossiersSources = FDossiersSources;

  TArbreDependencesJS arbre(true, AErreurs, true);
  arbre.Demarrer(ADeclaration, nom, FAvecFichiersProd);
  arbre.RemplirRessources(&FRessources);
  TListeGroupesDescriptions groupesJS, groupesCss;
  arbre.RemplirListeDependances(groupesJS, groupesCss);

  for (const String& nomGroupe : TArbreDependencesJS::GetGroupessTries(groupesJS)) {
    const TOrdreDescriptionsFichier& ordre = groupesJS.at(nomGroupe);
    (ordre.Defer ? espace->FListeGroupesDeferJs : espace->FListeGroupesJS).push_back(nomGroupe);
    TRegroupementFichiersHttp* groupe = espace->GetGroupeDeNom(nomGroupe, true);
    groupe->Defer = ordre.Defer;
    groupe->NomPreDefer = ordre.NomPreDefer;
    groupe->EstPreDefer = ordre.EstPreDefer;
    for (const TypeDecriptionFichier& fichier : ordre.Liste) {
      // Keyed by relative path with backslashes as underscores: "Scripts\Main.js" gives
      // "scripts_main.js". The CSS files further down are keyed by identifier instead.
      groupe->FFichiers[StringReplaceTout(AnsiLowerCase(fichier.CheminRelatifCasse), u"\\", u"_")] = fichier;
      const String identifiant = AnsiLowerCase(fichier.Identifiant);
      if (ADeclaration.IdentifiantsVirtuels().Contient(identifiant))
        groupe->FIdentifiantsVirtuels.Ajouter(identifiant);
      else
        groupe->FListeOrdonnee.push_back(fichier);
      espace->FListeFichiersJS.Ajouter(TEspaceHttp::NomModule(identifiant));
    }
  }

  for (const String& nomGroupe : TArbreDependencesJS::GetGroupessTries(groupesCss)) {
    espace->FListeGroupesCss.push_back(nomGroupe);
    TRegroupementFichiersHttp* groupe = espace->GetGroupeDeNom(nomGroupe, false);
    for (const TypeDecriptionFichier& fichier : groupesCss.at(nomGroupe).Liste) {
      groupe->FFichiers[AnsiLowerCase(fichier.Identifiant)] = fichier;
      groupe->FListeOrdonnee.push_back(fichier);
      // The file has already joined the group. The insertion fails when another group or space
      // brought the same path, and then just the image search is skipped.
      if (!AFichiersCssControles.insert(fichier.CheminComplet).second) continue;
      const std::unique_ptr<TStream> flux = OuvrirFichierSourceDebug(fichier.CheminCompletCasse, FDossiersSources);
      if (!flux) continue;
      String texte;
      LireTexteFlux(*flux, texte, TEncoding::UTF8());
      const String nomFichier = NomFichierWeb(fichier.CheminCompletCasse);
      const TypeEnsemble<String> images = TOutilsRechercheProjetHttp::RechercheRessourcesDll(
          texte, [&](const String& ANom, const String& AExtension) {
            ControlerImageDll(ANom, AExtension, nomFichier, AConstructionComplete, AErreurs);
          });
      for (const String& image : images) FListeRessourcesDll.Ajouter(image);
    }
  }
}

void TProjetHttpDebug::ControlerImageDll(const String& ANom, const String& AExtension, const String& AFichierCss,
                                         bool AConstructionComplete, std::vector<String>* AErreurs) {
  if (!FAvecControleExistenceRessourceDll) return;
  const String nom = DecoderUrl(ANom);
  // On a complete build, a name already listed is not checked a second time, so its absence is not
  // reported again for another stylesheet. A refresh checks it anew. The name is URL-decoded
  // first: "mon%20image" is looked for as "mon image".
  if (AConstructionComplete && ExisteRessourceDll(nom + u"." + AExtension)) return;
  if (AExtension != u"png" && AExtension != u"cur") return;
  // The name is listed whatever the answer (the search lists every name it
  // finds), so the project's own image lookup can tell whether it serves it.
  FListeRessourcesDll.Ajouter(AnsiLowerCase(nom + u"." + AExtension));
  const bool trouvee = ImageDll(DossierFichiersRessource + nom + u"." + AExtension) != nullptr;
  if (!trouvee && AErreurs)
    AErreurs->push_back(Res(RS_RessourceDllNonTrouvee) + ANom + u"." + AExtension + Res(RS_NonTrouve) + AFichierCss + u")");
}

std::unique_ptr<TStream> TProjetHttpDebug::OuvrirRessource(const String& ACle) const {
  const auto it = FRessources.find(ACle);
  if (it == FRessources.end()) return nullptr;
  return OuvrirFichierSourceDebug(it->second.CheminCompletCasse, FDossiersSources);
}

// A debug project gives no check value: ACRC32 comes back empty even when the file exists. Slashes
// become backslashes as in the keys of FRessources, so "Libs/Outil.js" is searched as
// "libs\outil.js".
bool TProjetHttpDebug::ExisteRessourceDUrl(const String& AUrl, String& ACRC32) {
  ACRC32.clear();
  const String cle = AnsiLowerCase(Trim(StringReplaceTout(AUrl, u"/", u"\\")));
  if (FRessources.count(cle)) return true;
  const TypeOptionsCommunProduitsFichiersInternet& options = OptionsCommunProduitsFichiersInternet;
  if (options.AvecNumeroRepertoireUrlJS && EndsText(u".js", cle) && FRessources.count(SansNumeroRepertoireUrl(cle)))
    return true;
  // Source maps name the sources the browser's debugger then asks for.
  return options.DebugMappingTS && EstFichierMappingTS(cle);
}

std::unique_ptr<TStream> TProjetHttpDebug::GetRessourceDUrl(const String& AUrl) {
  const String cle = AnsiLowerCase(Trim(StringReplaceTout(AUrl, u"/", u"\\")));
  if (FRessources.count(cle)) return OuvrirRessource(cle);
  if (StartsStr(AnsiLowerCase(DossierFichiersRessource), cle)) return ImageDll(cle);
  const TypeOptionsCommunProduitsFichiersInternet& options = OptionsCommunProduitsFichiersInternet;
  // Tried after the exact key, so a listed path is served as it stands. The ".ts" and similar
  // endings need both options here, and a key still unknown after the conversion gives nullptr.
  if (options.AvecNumeroRepertoireUrlJS && (EndsText(u".js", cle) || (options.DebugMappingTS && EstFichierMappingTS(cle))))
    return OuvrirRessource(SansNumeroRepertoireUrl(cle));
  return nullptr;
}

} // namespace Quorlin
