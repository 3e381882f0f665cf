// The scripts and style sheets a space of the console loads, found by
// following the require() calls from the space's root scripts through the
// source index, with the rules on requires checked (missing files, names
// that need a path, folder order, resources required twice, cycles) and the
// resources collected; then those files distributed into load groups so that
// every file loads before the files that require it.
//
// A file reached again through another require keeps its one node, which
// gets a further parent: the tree is a graph that may hold cycles.  The root
// owns every node.
#pragma once

#include "web/projects/DeclarationProjetHttp.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(ArbreDependencesJS, RS_FichierNonTrouve, u"Fichier non trouvé : ")
QL_RESSOURCE(ArbreDependencesJS, RS_Doublon, u" DOUBLON! : il faut preciser le chemin")
QL_RESSOURCE(ArbreDependencesJS, RS_MauvaisNiveau, u" a un require de mauvais niveau : ")
QL_RESSOURCE(ArbreDependencesJS, RS_SourceTSNonTrouve, u" => .ts, .tsx, ou .d.ts source non trouvé")
QL_RESSOURCE(ArbreDependencesJS, RS_RessourceDupliquee, u"] ressource dupliquée : ")
QL_RESSOURCE(ArbreDependencesJS, RS_Cycles, u"Cycles > ")

// One load group.
struct TOrdreDescriptionsFichier {
  std::vector<TypeDecriptionFichier> Liste;  // in load order
  int32_t OrdreApparition = 0;               // lower loads first
  bool Defer = false;
  String NomPreDefer;
  bool EstPreDefer = false;
};

using TListeGroupesDescriptions = std::map<String, TOrdreDescriptionsFichier>;
using TListeRessourcesProjet = std::map<String, TypeDecriptionFichier>;

class TArbreDependencesJS {
public:
  struct TFilsArbre {
    TArbreDependencesJS* Arbre;
    String NomBloc;  // the group named on the edge; may be empty
  };
  using TListeFils = std::vector<TFilsArbre>;
  struct TypeDependanceGroupe {
    String NomGroupeCourant;
    std::vector<String> CheminGroupes;
  };

  TArbreDependencesJS(bool AAvecMappingTS, std::vector<String>* AErreurs, bool AAvecControlesRequire);
  ~TArbreDependencesJS();
  TArbreDependencesJS(const TArbreDependencesJS&) = delete;
  TArbreDependencesJS& operator=(const TArbreDependencesJS&) = delete;

  // Builds the graph of the named space under this root.  Rule violations
  // are messages; nothing raises for them.
  void Demarrer(TDeclarationProjetHttp& ADeclarationProjetHttp, StringView ANomEspace, bool AProd);
  // Adds the resources of the graph that ARessources lacks.
  void RemplirRessources(TListeRessourcesProjet* ARessources);
  // Distributes the graph into script and style groups (groups already
  // present are reused).
  void RemplirListeDependances(TListeGroupesDescriptions& AListeJs, TListeGroupesDescriptions& AListeCss);
  // The group names by ascending load order.
  static std::vector<String> GetGroupessTries(const TListeGroupesDescriptions& AListe);

  const TypeDecriptionFichier& Description() const { return FDescription; }
  const TListeFils& Fils() const { return FFils; }
  const TListeRessourcesProjet& Ressources() const { return FRessources; }

private:
  struct TContexteRepartition;

  TArbreDependencesJS* NouveauNoeud();
  void AjouterFils(TArbreDependencesJS* AFils, const String& ANomBloc);
  void ConstruireFils(TDescriptionFichierEtRequire* AFichier, const TypeDescriptifEspace& AEspace,
                      std::map<String, TArbreDependencesJS*>& ANoeuds);
  bool RechercherFichierRequis(const TypeRequire& ARequire, const String& AIdentifiant, bool AAvecRechercheExtension,
                               bool ASilencieux, TDescriptionFichierEtRequire*& ADescription, bool& AExtensionModifiee);
  bool AjouterSourceTS(const String& AExtension, bool ALister);
  void ControlerCycles(std::set<String>& AVisites, std::set<String>& ASignales, std::vector<String>& AChemin);
  void CollecterRessources(TListeRessourcesProjet& ACible, std::set<String>& AVisites);
  void RepartirDansGroupes(TContexteRepartition& AContexte, const String& AGroupeEntrant,
                           std::vector<String>& AChemin, const std::set<String>& ADeferes);
  void Erreur(String AMessage) {
    if (FErreurs) FErreurs->push_back(std::move(AMessage));
  }

  TypeDecriptionFichier FDescription;
  TArbreDependencesJS* FParent = nullptr;
  TListeFils FFils;
  TListeRessourcesProjet FRessources;
  TDeclarationProjetHttp* FDeclarationProjetHttp = nullptr;
  bool FProd = false;
  bool FAvecMappingTS;
  std::vector<String>* FErreurs;
  bool FAvecControlesRequire;
  // Every node of the graph, owned by the root.
  std::vector<std::unique_ptr<TArbreDependencesJS>> FNoeuds;
  TArbreDependencesJS* FRacine = this;
};

// The lower-case extension of a file name, with its point; empty when none.
String ExtensionFichierWeb(StringView ANom);
// The name without its folders.
String NomFichierWeb(StringView AChemin);

} // namespace Quorlin
