// The declaration of a web project of the browser console, read from its XML
// source form: source folders, exclusions, spaces and their root scripts.
// Reading scans the declared folders into an index of the source files
// (keys: lower-case file names, or relative paths with "\" for names found in
// several places), whose requires are read on first use.  Also the naming of
// embedded files as program resources and the module wrapper of scripts.
//
// Paths on disk use "/" and keep their case; keys, identifiers and relative
// paths use "\" as the console's files always have.
#pragma once

#include "foundation/GenericsEnsemble.h"
#include "foundation/GenericsListe.h"
#include "foundation/ObjetInterfacable.h"
#include "web/projects/ExtraireInfosFichier.h"
#include "web/projects/FichierVirtuelProjetHttp.h"
#include "web/scripttools/GenerationPartieProtegeeHttp.h"

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(DeclarationProjetHttp, RS_ProfondeurCheminCss,
             u"Le chemin css doit avoir la même profondeur que C_RepertoireOutCSS")
QL_RESSOURCE(DeclarationProjetHttp, RS_TsconfigIntrouvable_SS, u"projet \"%s\" avec tsconfig introuvable - \"%s\" ")
QL_RESSOURCE(DeclarationProjetHttp, RS_TraductionGenerer, u"Traduction.Generer : ")
QL_RESSOURCE(DeclarationProjetHttp, RS_ErreurLectureFichier, u"Erreur lecture fichier : ")
QL_RESSOURCE(DeclarationProjetHttp, RS_ElementSansTexte_S, u"Élément sans texte dans la déclaration : %s")
QL_RESSOURCE(DeclarationProjetHttp, RS_EspaceSansNom, u"Espace sans attribut \"nom\" dans la déclaration")

// Raised by processors that work on one file only; the declaration itself
// never raises them.
QL_EXCEPTION(EAbortFichierUnique, EAbort)
QL_EXCEPTION(EAbortFichierUniqueNonTrouve, EAbortFichierUnique)
QL_EXCEPTION(EAbortFichierUniqueTraite, EAbortFichierUnique)

// A source file as placed in a dependency graph, a load group or a resource list.
struct TypeDecriptionFichier {
  String Identifiant;         // lower case, as required (with ".js" when the lookup added it)
  String CheminComplet;       // full path, lower case: the file's identity
  String CheminCompletCasse;  // full path as on disk
  String CheminRelatifCasse;  // relative to its source folder, "\" separators
  String Extension;           // lower case, with its point
  bool NoMinification = false;
  int32_t IndiceRepertoire = 0;
  TypeEnsemble<String> ListeGroupesDefer;
  TypeEnsemble<String> ListePrioritesHorsGroupe;
  bool EstInitiateurRequire = false;
  bool PrivateJS = false;
};

// One source file of the index; its requires are read at first use.
class TDescriptionFichierEtRequire {
public:
  explicit TDescriptionFichierEtRequire(std::vector<String>* AErreurs) : FErreurs(AErreurs) {}

  const std::vector<TypeRequire>& ListeRequire() { Charger(); return FListeRequire; }
  const std::vector<TypeRequire>& ListeRessources() { Charger(); return FListeRessources; }
  const TypeEnsemble<String>& ListeGroupesDefer() { Charger(); return FListeGroupesDefer; }
  bool PrivateJS() { Charger(); return FPrivateJS; }

  String CheminComplet;
  String CheminRelatifCasse;
  String CheminCompletCasse;
  bool NoMinification = false;
  int32_t IndiceRepertoire = -1;
  bool Utilise = false;

private:
  void Charger();

  std::vector<String>* FErreurs;
  std::vector<TypeRequire> FListeRequire;
  std::vector<TypeRequire> FListeRessources;
  TypeEnsemble<String> FListeGroupesDefer;
  bool FPrivateJS = false;
  bool FLoaded = false;
};

using TListeFichiersProjet = std::map<String, std::unique_ptr<TDescriptionFichierEtRequire>>;
using TFonctionRechercheIdentifiant =
    std::function<bool(const String& AIdentifiant, bool AAvecRechercheExtension,
                       TDescriptionFichierEtRequire*& ADescription, bool& AExtensionModifiee)>;

// Told about every indexed file; may replace the requires of a file.
struct ITraitementGenerationRequire : IInterface {
  QL_INTERFACE(ITraitementGenerationRequire, IInterface, "{4B22FBBF-6833-45DC-8466-E190694841DF}")
  virtual void FichierDeclare(TDescriptionFichierEtRequire* ADescription, const String& ANomFichier) = 0;
  virtual void FichierReclasse(const String& ANomFichier, const String& ANouvelleCle) = 0;
  virtual std::vector<TypeRequire> GenererRequire(const String& AIdentifiant, TDescriptionFichierEtRequire* ADescription,
                                                  const TypeListe<String>& AListeChemins,
                                                  const TListeFichiersProjet& AListeFichiers,
                                                  const TFonctionRechercheIdentifiant& ARecherche) = 0;
};

struct TypeRequireEspace {
  String NomGroupe;
  String NomRequire;
};

struct TypeDescriptifEspace {
  String Nom;
  uint32_t Numero = 0;
  std::vector<TypeRequireEspace> ListeRequires;
  // False for the empty record of a space the declaration lacks.
  bool AvecListeRequires = false;
  bool EspaceMobile = false;
};

class TDeclarationProjetHttp {
public:
  // AErreurs receives every message (dropped when nil).  A relative source
  // folder is taken from the folder of the XML file.
  TDeclarationProjetHttp(const String& AFichierXml, std::vector<String>* AErreurs,
                         TRef<IPartieProtegeeHttp> APartieProtegeeHttp = nullptr,
                         TRef<ITraitementGenerationRequire> ATraitementGenerationRequire = nullptr,
                         TRef<ITraitementGenerationTraduction> ATraitementGenerationTraduction = nullptr);
  ~TDeclarationProjetHttp();
  TDeclarationProjetHttp(const TDeclarationProjetHttp&) = delete;
  TDeclarationProjetHttp& operator=(const TDeclarationProjetHttp&) = delete;

  // False when the file is missing or is not XML.  Problems met while
  // reading are messages; a malformed space or an element without text
  // raises.
  bool Start();

  TypeDescriptifEspace GetDescriptifEspace(StringView ANom) const;
  String GetNomDeNumero(uint32_t ANumeroEspace) const;
  // The name of an embedded file as a program resource.
  static String GetNomRC(StringView ANomFichier, StringView ANomInstance);
  // The script registered as a module of the console's browser side.
  static String ConstruireChaineFichier(StringView AContenu, StringView AIdentifiant, bool APourProd);

  bool RechercheIdentifiant(const String& AIdentifiant, bool AAvecRechercheExtension,
                            TDescriptionFichierEtRequire*& ADescription, bool& AExtensionModifiee);
  void TraitementGenerationRequire(const String& AIdentifiant, TDescriptionFichierEtRequire* ADescription,
                                   std::vector<TypeRequire>& AListeRequire);

  const String& Identifiant() const { return FIdentifiant; }
  const String& FichierXml() const { return FFichierXml; }
  const String& CheminCss() const { return FCheminCss; }
  const String& CompilateurTS() const { return FCompilateurTSXml; }
  const TypeListe<String>& TSConfigs() const { return FTSConfigsXml; }
  const TypeListe<String>& ListeChemins() const { return FListeChemins; }
  const std::vector<TypeDescriptifEspace>& Espaces() const { return FListeEspaces; }
  const TListeFichiersProjet& ListeFichiers() const { return FListeFichiers; }
  const std::set<String>& ListeDoublons() const { return FListeDoublons; }
  const TypeEnsemble<String>& IdentifiantsVirtuels() const { return FIdentifiantsVirtuels; }
  std::vector<String>* Erreurs() const { return FErreurs; }

private:
  void ParcourirRepertoire(const String& ARepertoire, int32_t ANumero);
  void IndexerFichier(const String& ARepertoire, const String& ANom, int32_t ANumero);
  bool EstFichierExclu(const String& AComplet, const String& AMin) const;
  void Erreur(String AMessage) const {
    if (FErreurs) FErreurs->push_back(std::move(AMessage));
  }

  String FIdentifiant;
  String FFichierXml;
  TypeListe<String> FListeChemins;
  TypeListe<String> FListeExclusionsRep;
  TypeListe<String> FListeExclusionsFichiers;
  TypeListe<String> FListeNoMinificationRep;
  // Ordinal sets: paths must compare exactly.
  std::set<String> FListeDejaTraites;
  String FCheminCss;
  String FCompilateurTSXml;
  TypeListe<String> FTSConfigsXml;
  std::vector<TypeDescriptifEspace> FListeEspaces;
  TListeFichiersProjet FListeFichiers;
  std::map<String, String> FListeAvecCheminVersIdentifiant;
  TypeEnsemble<String> FIdentifiantsVirtuels;
  std::set<String> FListeDoublons;
  std::vector<String>* FErreurs;
  TRef<IPartieProtegeeHttp> FPartieProtegeeHttp;
  TRef<ITraitementGenerationRequire> FTraitementGenerationRequire;
  TRef<ITraitementGenerationTraduction> FTraitementGenerationTraduction;
};

using TypeFonctionControleRessourceDll = std::function<void(const String& ANom, const String& AExtension)>;

class TOutilsRechercheProjetHttp {
public:
  // Names with extension of the images a text takes from the program's
  // resources ("FichiersRessource/<name>.png" or ".cur" before a double
  // quote), URL-decoded and lower case.
  static TypeEnsemble<String> RechercheRessourcesDll(StringView AChaine, const TypeFonctionControleRessourceDll& AControle);
};

// "/" turned into "\"; for keys and tests such as "\out\ts\".
String AvecAntislash(StringView AChemin);

} // namespace Quorlin
