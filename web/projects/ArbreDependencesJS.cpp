/*
 * Builds the require graph of one space, then shares its files out among load groups. Demarrer
 * creates a node for the root scripts it finds and lets ConstruireFils recurse, with a map from
 * full path to node that stops the descent at a file already met. Resources stay on the node that
 * asked for them until RemplirRessources merges them. RemplirListeDependances works on a graph
 * that Demarrer has built: RepartirDansGroupes writes a file to its group after its children, and
 * may move it when another group turns out to need it. Messages go to the caller's error list, if
 * one was given.
 */
#include "web/projects/ArbreDependencesJS.h"
#include "foundation/FinDePortee.h"

#include <algorithm>

namespace Quorlin {

namespace detail_arbre_dependances {

// An exclusion wins over an inclusion, and an empty Espaces means no restriction. Besides space
// names, both sets accept two words: "espaces" covers the non-mobile spaces and "mobiles" the
// mobile ones. With Espaces = {mobiles} and EspacesExclus = {stock}, a mobile space named stock
// passes the first test and is refused by the second.
bool RequisPourEspace(const TypeRequire& Q, const TypeDescriptifEspace& E, bool AProd) {
  if ((Q.PourDev && AProd) || (Q.PourProd && !AProd)) return false;
  auto concerne = [&](const TypeEnsemble<String>& AEnsemble) {
    return AEnsemble.Contient(E.Nom) || (AEnsemble.Contient(u"espaces") && !E.EspaceMobile) ||
           (AEnsemble.Contient(u"mobiles") && E.EspaceMobile);
  };
  if (!Q.Espaces.EstVide() && !concerne(Q.Espaces)) return false;
  return !concerne(Q.EspacesExclus);
}

// Gives the index of the first equal entry, or -1 when there is none; callers test the sign, so
// the result must stay signed.
int32_t IndiceGroupeDans(const std::vector<String>& AListe, const String& AValeur) {
  auto it = std::find(AListe.begin(), AListe.end(), AValeur);
  return it == AListe.end() ? -1 : static_cast<int32_t>(it - AListe.begin());
}

// Takes out the first entry with this path; a list that lacks it is left as it is.
void RetirerDeListe(std::vector<TypeDecriptionFichier>& AListe, const String& ACheminComplet) {
  auto it = std::find_if(AListe.begin(), AListe.end(),
                         [&](const TypeDecriptionFichier& d) { return d.CheminComplet == ACheminComplet; });
  if (it != AListe.end()) AListe.erase(it);
}

std::vector<String> SansValeur(const std::vector<String>& AListe, const String& AValeur) {
  std::vector<String> r;
  for (const String& s : AListe)
    if (s != AValeur) r.push_back(s);
  return r;
}

void AjouterSiAbsent(std::vector<String>& AListe, const String& AValeur) {
  if (IndiceGroupeDans(AListe, AValeur) < 0) AListe.push_back(AValeur);
}

} // namespace detail_arbre_dependances

using namespace detail_arbre_dependances;

// Searching for separators along with the point keeps a point in a folder name from passing for an
// extension: lib.v2\menu gives an empty string, while theme.css.js gives .js, its last part alone.
String ExtensionFichierWeb(StringView ANom) {
  const size_t p = ANom.find_last_of(u".\\/");
  if (p == StringView::npos || ANom[p] != u'.') return String();
  return AnsiLowerCase(ANom.substr(p));
}

String NomFichierWeb(StringView AChemin) {
  const size_t p = AChemin.find_last_of(u"\\/");
  return String(p == StringView::npos ? AChemin : AChemin.substr(p + 1));
}

struct TArbreDependencesJS::TContexteRepartition {
  TListeGroupesDescriptions& Js;
  TListeGroupesDescriptions& Css;
  // Where a file stands now, by full path: its group and the chain of groups that led there. An
  // entry here is what tells a further visit from a first one.
  std::map<String, TypeDependanceGroupe> Placements;
  // Nodes whose placement is under way: a cycle must not place them again.
  std::set<const TArbreDependencesJS*> EnCours;
};

TArbreDependencesJS::TArbreDependencesJS(bool AAvecMappingTS, std::vector<String>* AErreurs,
                                         bool AAvecControlesRequire)
    : FAvecMappingTS(AAvecMappingTS), FErreurs(AErreurs), FAvecControlesRequire(AAvecControlesRequire) {}

TArbreDependencesJS::~TArbreDependencesJS() = default;

// The new node goes into the root's list whichever node asks for it, so the plain pointers in
// FFils stay valid as long as the root lives. Copying FRacine is what makes deeper nodes register
// there too, instead of with themselves.
TArbreDependencesJS* TArbreDependencesJS::NouveauNoeud() {
  auto* n = new TArbreDependencesJS(FAvecMappingTS, FErreurs, FAvecControlesRequire);
  FRacine->FNoeuds.emplace_back(n);
  n->FRacine = FRacine;
  return n;
}

// Passes down the settings that ConstruireFils reads on the child, so it must run before the child
// is built. FParent is set here alone: a further edge to an existing node goes straight into FFils
// and leaves the first parent in place.
void TArbreDependencesJS::AjouterFils(TArbreDependencesJS* AFils, const String& ANomBloc) {
  AFils->FParent = this;
  AFils->FDeclarationProjetHttp = FDeclarationProjetHttp;
  AFils->FProd = FProd;
  AFils->FAvecControlesRequire = FAvecControlesRequire;
  FFils.push_back({AFils, ANomBloc});
}

void TArbreDependencesJS::Demarrer(TDeclarationProjetHttp& ADeclarationProjetHttp, StringView ANomEspace, bool AProd) {
  FDeclarationProjetHttp = &ADeclarationProjetHttp;
  FProd = AProd;
  FParent = nullptr;
  FFils.clear();
  const TypeDescriptifEspace espace = ADeclarationProjetHttp.GetDescriptifEspace(ANomEspace);
  if (!espace.AvecListeRequires) return;
  std::map<String, TArbreDependencesJS*> noeuds;
  for (const TypeRequireEspace& r : espace.ListeRequires) {
    TDescriptionFichierEtRequire* d = nullptr;
    bool modifiee = false;
    if (!ADeclarationProjetHttp.RechercheIdentifiant(r.NomRequire, false, d, modifiee)) continue;
    d->Utilise = true;
    TArbreDependencesJS* n = NouveauNoeud();
    n->FDescription.Identifiant = AnsiLowerCase(Trim(r.NomRequire));
    n->FDescription.CheminComplet = d->CheminComplet;
    n->FDescription.CheminCompletCasse = d->CheminCompletCasse;
    n->FDescription.CheminRelatifCasse = d->CheminRelatifCasse;
    n->FDescription.Extension = ExtensionFichierWeb(r.NomRequire);
    n->FDescription.EstInitiateurRequire = true;
    // Registered before the descent, so that a script requiring this one back finds the node
    // instead of building it again without end.
    noeuds[d->CheminComplet] = n;
    AjouterFils(n, r.NomGroupe);
    n->ConstruireFils(d, espace, noeuds);
  }
  // Outside production, the mapping option also offers the indexed .scss sources, whether or not a
  // script asks for them. CheminComplet is held in lower case, which is why a case-sensitive test
  // is enough.
  if (FAvecMappingTS && !FProd) {
    for (const auto& [cle, d] : ADeclarationProjetHttp.ListeFichiers()) {
      if (!EndsStr(u".scss", d->CheminComplet)) continue;
      const String k = AnsiLowerCase(Trim(d->CheminRelatifCasse));
      if (FRessources.count(k)) continue;
      TypeDecriptionFichier r;
      r.Identifiant = k;
      r.CheminComplet = d->CheminComplet;
      r.CheminCompletCasse = d->CheminCompletCasse;
      r.CheminRelatifCasse = d->CheminRelatifCasse;
      r.Extension = ExtensionFichierWeb(k);
      FRessources[k] = r;
    }
  }
  if (FAvecControlesRequire) {
    std::set<String> visites, signales;
    std::vector<String> chemin;
    ControlerCycles(visites, signales, chemin);
  }
}

// A require meant for the other mode returns false without a message, since its absence is normal;
// a file that cannot be found returns false with one, unless ASilencieux is set. Callers skip the
// require in both cases, and must not read ADescription then.
bool TArbreDependencesJS::RechercherFichierRequis(const TypeRequire& ARequire, const String& AIdentifiant,
                                                  bool AAvecRechercheExtension, bool ASilencieux,
                                                  TDescriptionFichierEtRequire*& ADescription,
                                                  bool& AExtensionModifiee) {
  AExtensionModifiee = false;
  if ((ARequire.PourDev && FProd) || (ARequire.PourProd && !FProd)) return false;
  // A requirer named *.css.js gets no added extension: when theme.css.js requires theme.css,
  // trying theme.css.js first would lead it back to itself.
  const bool extension = AAvecRechercheExtension && !EndsStr(u".css.js", AIdentifiant);
  if (FDeclarationProjetHttp->RechercheIdentifiant(ARequire.NomRacine, extension, ADescription, AExtensionModifiee))
    return true;
  if (!ASilencieux && FErreurs) {
    String m = Res(RS_FichierNonTrouve) + ARequire.NomRacine + u" [" + AIdentifiant + u"]";
    // A name shared by several files is no longer a key of the index, so the lookup fails although
    // the files exist; the suffix tells the user to give the path.
    if (FDeclarationProjetHttp->ListeDoublons().count(AnsiLowerCase(ARequire.NomRacine))) m += Res(RS_Doublon);
    Erreur(std::move(m));
  }
  return false;
}

// Completes this node from its indexed file, then turns its requires into edges and its resources
// into entries of FRessources. The identifier must be set beforehand, as the extension and the
// source map's name derive from it.
void TArbreDependencesJS::ConstruireFils(TDescriptionFichierEtRequire* AFichier, const TypeDescriptifEspace& AEspace,
                                         std::map<String, TArbreDependencesJS*>& ANoeuds) {
  TypeDecriptionFichier& n = FDescription;
  n.CheminComplet = AFichier->CheminComplet;
  n.CheminCompletCasse = AFichier->CheminCompletCasse;
  n.CheminRelatifCasse = AFichier->CheminRelatifCasse;
  n.IndiceRepertoire = AFichier->IndiceRepertoire;
  // Either side can forbid minification: the requirer may already have set the flag on this node,
  // and the file's own flag must not clear it.
  n.NoMinification = n.NoMinification || AFichier->NoMinification;
  n.ListeGroupesDefer.AjouterEnsemble(AFichier->ListeGroupesDefer());
  n.PrivateJS = AFichier->PrivateJS();
  n.Extension = ExtensionFichierWeb(n.Identifiant);

  std::vector<TypeRequire> liste = AFichier->ListeRequire();
  // The processor may replace the whole list, so it works on this local one before any edge is
  // made.
  if (!AFichier->NoMinification) FDeclarationProjetHttp->TraitementGenerationRequire(n.Identifiant, AFichier, liste);
  for (const TypeRequire& q : liste) {
    if (!RequisPourEspace(q, AEspace, FProd)) continue;
    TDescriptionFichierEtRequire* d = nullptr;
    bool modifiee = false;
    if (!RechercherFichierRequis(q, n.Identifiant, true, false, d, modifiee)) continue;
    const String k = AnsiLowerCase(Trim(q.GetNom(modifiee)));
    // Folders are ranked by their position in the declaration, and a script may require from its
    // own folder or a lower one. A file of folder 0 requiring a .js of folder 1 is reported; the
    // reverse is not. The edge is made all the same.
    if (FAvecControlesRequire && !q.DerogationRepertoire && AFichier->IndiceRepertoire < d->IndiceRepertoire &&
        EndsText(u".js", d->CheminComplet))
      Erreur(NomFichierWeb(AFichier->CheminComplet) + Res(RS_MauvaisNiveau) + q.NomRacine);
    const String g = AnsiLowerCase(Trim(q.NomBloc));
    auto existant = ANoeuds.find(d->CheminComplet);
    // One node per file: the new requirer just gets an edge, with its own group name. This is also
    // where the recursion ends on a cycle.
    if (existant != ANoeuds.end()) {
      FFils.push_back({existant->second, g});
      continue;
    }
    d->Utilise = true;
    TArbreDependencesJS* m = NouveauNoeud();
    m->FDescription.Identifiant = k;
    m->FDescription.CheminComplet = d->CheminComplet;
    m->FDescription.CheminCompletCasse = d->CheminCompletCasse;
    m->FDescription.CheminRelatifCasse = d->CheminRelatifCasse;
    m->FDescription.IndiceRepertoire = d->IndiceRepertoire;
    m->FDescription.Extension = ExtensionFichierWeb(k);
    m->FDescription.NoMinification = q.NoMinification || d->NoMinification;
    ANoeuds[d->CheminComplet] = m;
    AjouterFils(m, g);
    // Only scripts are followed.
    if (n.Extension == u".js") m->ConstruireFils(d, AEspace, ANoeuds);
  }

  // For a script under \out\ts\, looks up its .map and then its TypeScript source. The path is
  // stored with forward slashes, hence the conversion before the search. A script without a map is
  // passed over silently.
  if (FAvecMappingTS && EndsStr(u".js", n.Identifiant) &&
      AvecAntislash(n.CheminComplet).find(u"\\out\\ts\\") != String::npos) {
    TDescriptionFichierEtRequire* carte = nullptr;
    bool modifiee = false;
    if (FDeclarationProjetHttp->RechercheIdentifiant(n.Identifiant + u".map", false, carte, modifiee)) {
      carte->Utilise = true;
      const String cle = AnsiLowerCase(Trim(carte->CheminRelatifCasse));
      if (!FRessources.count(cle)) {
        TypeDecriptionFichier r;
        r.Identifiant = cle;
        r.CheminComplet = carte->CheminComplet;
        r.CheminCompletCasse = carte->CheminCompletCasse;
        r.CheminRelatifCasse = carte->CheminRelatifCasse;
        r.Extension = u".map";
        FRessources[cle] = r;
        // The order is a preference, and the chain stops at the first source found: .tsx, then
        // .ts. A .d.ts is enough to avoid the message but is not listed as a resource.
        if (!AjouterSourceTS(u".tsx", true) && !AjouterSourceTS(u".ts", true) && !AjouterSourceTS(u".d.ts", false))
          Erreur(n.Identifiant + Res(RS_SourceTSNonTrouve));
      }
    }
  }

  for (const TypeRequire& q : AFichier->ListeRessources()) {
    if ((q.PourDev && FProd) || (q.PourProd && !FProd)) continue;
    TDescriptionFichierEtRequire* d = nullptr;
    bool modifiee = false;
    if (!RechercherFichierRequis(q, n.Identifiant, false, false, d, modifiee)) continue;
    d->Utilise = true;
    const String cle = AnsiLowerCase(Trim(q.GetNom(modifiee)));
    // FRessources belongs to this node, so the message concerns a name repeated within one file.
    // Two files asking for the same resource are fine and are merged in CollecterRessources.
    if (FRessources.count(cle)) {
      Erreur(u"[" + n.Identifiant + Res(RS_RessourceDupliquee) + q.NomRacine);
      continue;
    }
    TypeDecriptionFichier r;
    r.Identifiant = cle;
    r.CheminComplet = d->CheminComplet;
    r.CheminCompletCasse = d->CheminCompletCasse;
    r.CheminRelatifCasse = d->CheminRelatifCasse;
    r.Extension = ExtensionFichierWeb(cle);
    FRessources[cle] = r;
  }
}

bool TArbreDependencesJS::AjouterSourceTS(const String& AExtension, bool ALister) {
  const String& id = FDescription.Identifiant;
  const String nom = id.substr(0, id.size() >= 3 ? id.size() - 3 : 0) + AExtension;
  TDescriptionFichierEtRequire* d = nullptr;
  bool modifiee = false;
  if (!FDeclarationProjetHttp->RechercheIdentifiant(nom, false, d, modifiee)) return false;
  d->Utilise = true;
  if (ALister) {
    const String cle = AnsiLowerCase(Trim(d->CheminRelatifCasse));
    if (!FRessources.count(cle)) {
      TypeDecriptionFichier r;
      r.Identifiant = cle;
      r.CheminComplet = d->CheminComplet;
      r.CheminCompletCasse = d->CheminCompletCasse;
      r.CheminRelatifCasse = d->CheminRelatifCasse;
      r.Extension = ExtensionFichierWeb(nom);
      FRessources[cle] = r;
    }
  }
  return true;
}

// Depth-first walk in which AChemin holds the files from a root script down to this one. A child
// already in that chain closes a cycle. AVisites keeps a file from being walked twice, and
// ASignales keeps it from being reported twice as the closing point.
void TArbreDependencesJS::ControlerCycles(std::set<String>& AVisites, std::set<String>& ASignales,
                                          std::vector<String>& AChemin) {
  if (!AVisites.insert(FDescription.CheminComplet).second) return;
  for (const TFilsArbre& f : FFils) {
    const String& c = f.Arbre->FDescription.CheminComplet;
    if (ASignales.count(c)) continue;
    const int32_t i = IndiceGroupeDans(AChemin, c);
    if (i >= 0) {
      String m = Res(RS_Cycles);
      // The message starts at the first occurrence, not at the root script. With the chain a, b, c
      // and c requiring b, i is 1 and the text ends in "b - c - b".
      for (size_t j = static_cast<size_t>(i); j < AChemin.size(); ++j) m += NomFichierWeb(AChemin[j]) + u" - ";
      Erreur(m + NomFichierWeb(c));
      ASignales.insert(c);
      break;
    }
    AChemin.push_back(c);
    f.Arbre->ControlerCycles(AVisites, ASignales, AChemin);
    AChemin.pop_back();
  }
}

void TArbreDependencesJS::RemplirRessources(TListeRessourcesProjet* ARessources) {
  if (!ARessources) return;
  std::set<String> visites;
  CollecterRessources(*ARessources, visites);
}

void TArbreDependencesJS::CollecterRessources(TListeRessourcesProjet& ACible, std::set<String>& AVisites) {
  if (!AVisites.insert(FDescription.CheminComplet).second) return;
  for (const TFilsArbre& f : FFils) f.Arbre->CollecterRessources(ACible, AVisites);
  // emplace leaves an existing key alone, so entries the caller already had are kept, and between
  // nodes the first one collected wins.
  for (const auto& [cle, r] : FRessources) ACible.emplace(cle, r);
}

void TArbreDependencesJS::RemplirListeDependances(TListeGroupesDescriptions& AListeJs,
                                                  TListeGroupesDescriptions& AListeCss) {
  TContexteRepartition contexte{AListeJs, AListeCss, {}, {}};
  std::vector<String> chemin;
  RepartirDansGroupes(contexte, String(), chemin, {});
}

// Places this file in the group it is reached through, or reconsiders its place if it already has
// one. AGroupeEntrant is the group asked for by the requirer, AChemin the chain of groups down to
// it, and ADeferes the groups declared deferred on the way.
void TArbreDependencesJS::RepartirDansGroupes(TContexteRepartition& X, const String& AGroupeEntrant,
                                              std::vector<String>& AChemin, const std::set<String>& ADeferes) {
  if (!X.EnCours.insert(this).second) return;
  // Clears the mark on whichever return is taken; a mark left behind would make a later visit
  // through another requirer do nothing.
  TFinDePortee fin([&X, this] { X.EnCours.erase(this); });

  const bool script = FDescription.Extension == u".js";
  // Style sheets go into the one group "default", whatever the edge says; scripts fall back on it
  // when no group was named.
  const String G = (AGroupeEntrant.empty() || !script) ? String(u"default") : AGroupeEntrant;
  std::vector<String> C = AChemin;
  AjouterSiAbsent(C, G);
  std::set<String> S = ADeferes;
  for (const String& g : FDescription.ListeGroupesDefer) S.insert(g);
  // Deferral spreads down the chain: a group counts as deferred as soon as one of the groups
  // leading to it is declared so.
  auto differe = [&](const String& AGroupe) {
    if (S.count(AGroupe)) return true;
    for (const String& c : C)
      if (S.count(c)) return true;
    return false;
  };
  // A group named on the edge wins; otherwise the child follows its requirer.
  auto groupeDuFils = [](const String& AX, const String& AB) { return AB.empty() ? AX : AB; };
  const bool avecIdentifiant = !FDescription.Identifiant.empty();

  TOrdreDescriptionsFichier* O = nullptr;
  if (avecIdentifiant) {
    TListeGroupesDescriptions& L = script ? X.Js : X.Css;
    auto it = L.find(G);
    if (it == L.end()) {
      TOrdreDescriptionsFichier g;
      g.Defer = differe(G);
      if (script) {
        // The new group comes just before the group of the file that
        // required it.
        int32_t ordre = static_cast<int32_t>(X.Js.size());
        AChemin.erase(std::remove(AChemin.begin(), AChemin.end(), G), AChemin.end());
        if (!AChemin.empty()) {
          auto xit = X.Js.find(AChemin.back());
          // A deferred group required from one that is not deferred must not be pushed in front of
          // it, so it keeps the last position. Otherwise it takes the requirer's rank and that
          // group and the later ones move up: with a = 0, b = 1, c = 2, a new d required from b
          // gets 1, b becomes 2 and c 3.
          if (xit != X.Js.end() && !(g.Defer && !xit->second.Defer)) {
            ordre = xit->second.OrdreApparition;
            for (auto& [nom, autre] : X.Js)
              if (autre.OrdreApparition >= ordre) ++autre.OrdreApparition;
          }
        }
        g.OrdreApparition = ordre;
      } else {
        g.OrdreApparition = static_cast<int32_t>(L.size());
      }
      it = L.emplace(G, std::move(g)).first;
    }
    // The pointer survives the recursion below, which may add groups: inserting into a std::map
    // does not move its elements, and no group is removed here.
    O = &it->second;
  }

  auto placement = X.Placements.find(FDescription.CheminComplet);
  if (placement == X.Placements.end()) {
    // First visit: the placement is recorded before the children are walked, and the file is
    // appended after them, which puts what it requires ahead of it in the list.
    X.Placements[FDescription.CheminComplet] = {G, C};
    for (const TFilsArbre& f : FFils) f.Arbre->RepartirDansGroupes(X, groupeDuFils(AGroupeEntrant, f.NomBloc), C, S);
    if (avecIdentifiant) O->Liste.push_back(FDescription);
    return;
  }

  // Copies, because the entry they come from is erased before they are last used.
  const String E = placement->second.NomGroupeCourant;
  const std::vector<String> H = placement->second.CheminGroupes;
  if (!script || E == G) return;
  auto ite = X.Js.find(E);
  auto itg = X.Js.find(G);
  if (ite == X.Js.end() || itg == X.Js.end()) return;
  TOrdreDescriptionsFichier& OE = ite->second;
  TOrdreDescriptionsFichier& OG = itg->second;
  // The current group loads first and is not deferred, so the file is there in time for G and can
  // stay.
  if (OE.OrdreApparition <= OG.OrdreApparition && !OE.Defer) return;
  const int32_t iG = IndiceGroupeDans(H, G);
  bool deplacer;
  // A current group that is not deferred but loads after G is too late, and a deferred one is too
  // late for a G that is not: the file moves to G in both cases.
  if (!OE.Defer)
    deplacer = true;
  else if (!differe(G))
    deplacer = true;
  else {
    const int32_t iE = IndiceGroupeDans(H, E);
    // Between two deferred groups, the file moves if G comes before E on its recorded chain. With
    // H = default, a, b and E = b, G = a gives 1 < 2 and moves; a group missing from H gives -1
    // and leads to the shared group below.
    deplacer = 0 <= iG && iG < iE;
  }

  if (deplacer) {
    RetirerDeListe(OE.Liste, FDescription.CheminComplet);
    X.Placements.erase(placement);
    std::vector<String> h = SansValeur(H, E);
    AjouterSiAbsent(h, G);
    X.Placements[FDescription.CheminComplet] = {G, h};
    // The children are walked again, since those that sat in the old group have the same problem;
    // they must be placed before this file is appended.
    for (const TFilsArbre& f : FFils) f.Arbre->RepartirDansGroupes(X, groupeDuFils(G, f.NomBloc), C, S);
    X.Js[G].Liste.push_back(FDescription);
    return;
  }

  // The file already sits in a shared group made for this purpose, so it stays there.
  if (OE.EstPreDefer) return;
  RetirerDeListe(OE.Liste, FDescription.CheminComplet);
  X.Placements.erase(placement);
  String PD = OE.NomPreDefer.empty() ? OG.NomPreDefer : OE.NomPreDefer;
  String Z;
  std::vector<String> C2;
  if (C.size() > 1) {
    if (!PD.empty()) {
      Z = C[0];
      C2 = {C[0]};
      size_t j = 0;
      while (!(j + 2 > C.size() || PD == u"predefer_" + Z)) {
        Z = C[j];
        ++j;
        C2.push_back(C[j]);
      }
    } else {
      // The shared group is named after the group before the last one in the chain: C = default,
      // a, b gives Z = a, C2 = default, a and the name predefer_a.
      Z = C[C.size() - 2];
      C2.assign(C.begin(), C.end() - 1);
    }
  }
  if (PD.empty()) PD = u"predefer_" + Z;
  if (!X.Js.count(PD)) {
    PD = u"predefer_" + Z;
    TOrdreDescriptionsFichier g;
    g.OrdreApparition = static_cast<int32_t>(X.Js.size());
    g.Defer = true;
    g.EstPreDefer = true;
    X.Js.emplace(PD, std::move(g));
  }
  // Both groups remember the shared one, so that the next file they have in common finds it by
  // name instead of starting another.
  if (OE.NomPreDefer != PD) OE.NomPreDefer = PD;
  if (OG.NomPreDefer != PD) OG.NomPreDefer = PD;
  std::vector<String> h = SansValeur(H, E);
  h.push_back(PD);
  X.Placements[FDescription.CheminComplet] = {PD, h};
  for (const TFilsArbre& f : FFils) f.Arbre->RepartirDansGroupes(X, groupeDuFils(PD, f.NomBloc), C2, S);
  X.Js[PD].Liste.push_back(FDescription);
}

std::vector<String> TArbreDependencesJS::GetGroupessTries(const TListeGroupesDescriptions& AListe) {
  std::vector<String> r;
  for (const auto& [nom, g] : AListe) r.push_back(nom);
  // The names arrive in map order and the sort is stable, so groups with equal ranks come out
  // alphabetically and the result is the same on each run.
  std::stable_sort(r.begin(), r.end(), [&](const String& A, const String& B) {
    return AListe.at(A).OrdreApparition < AListe.at(B).OrdreApparition;
  });
  return r;
}

} // namespace Quorlin
