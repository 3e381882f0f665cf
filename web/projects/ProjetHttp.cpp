/*
 * Holds a web project's spaces and outside files, and builds the production project from a JSON
 * declaration embedded in the program. Construire fills the maps that later requests read: spaces
 * by name, names by number, resources with their check values, and the image names that may be
 * served. A file outside the spaces goes through GetRessourceDUrl, which tries the declared
 * resources, then the program's images. A corrupt file or a wrong position adds a line to the
 * caller's list without stopping the build.
 */
#include "web/projects/ProjetHttp.h"

#include "foundation/MethodesMathematique.h"
#include "foundation/FichierTexte.h"
#include "web/scripttools/JSONUtilitaire.h"
#include "web/scripttools/ProtectionCRCFichierRessource.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <set>

namespace Quorlin {

namespace DetailProjetHttp {

// The length test comes first because the loop reads one byte of data per signature byte: two
// bytes of data against a three-byte JPEG signature give false without reading past the end.
bool CommencePar(const uint8_t* ADonnees, size_t ATaille, std::initializer_list<uint8_t> ASignature) {
  if (ATaille < ASignature.size()) return false;
  size_t i = 0;
  for (uint8_t octet : ASignature)
    if (ADonnees[i++] != octet) return false;
  return true;
}

} // namespace DetailProjetHttp

using namespace DetailProjetHttp;

// ---- TProjetHttp -----------------------------------------------------------

TProjetHttp::TProjetHttp(TFichiersVirtuelsProjetHttp AFichiersVirtuelsProjetHttp)
    : FFichiersVirtuelsProjetHttp(std::move(AFichiersVirtuelsProjetHttp)) {}

TProjetHttp::~TProjetHttp() = default;

void TProjetHttp::ActualiserEspace(const String&, std::vector<String>*) {}

// The map is sorted by key, so the spaces come in name order, not in the declaration's. The
// pointers hold until AjouterEspace replaces the space or the project is destroyed.
std::vector<TEspaceHttp*> TProjetHttp::Espaces() const {
  std::vector<TEspaceHttp*> r;
  r.reserve(FRequiresParEspace.size());
  for (const auto& [nom, espace] : FRequiresParEspace) r.push_back(espace.get());
  return r;
}

TEspaceHttp* TProjetHttp::EspaceDeNom(StringView ANom) const {
  const auto i = FRequiresParEspace.find(LowerCase(ANom));
  return i == FRequiresParEspace.end() ? nullptr : i->second.get();
}

TEspaceHttp* TProjetHttp::EspaceDeNumero(uint32_t ANumero) const {
  const auto i = FNomParNumero.find(ANumero);
  return i == FNomParNumero.end() ? nullptr : EspaceDeNom(i->second);
}

// Takes ownership; null is ignored. The key is FNom as it stands, while EspaceDeNom searches for a
// lower-cased name, so FNom must be in lower case to be found. Replacing a space frees the old
// one, and pointers obtained earlier from Espaces or EspaceDeNom then dangle.
void TProjetHttp::AjouterEspace(std::unique_ptr<TEspaceHttp> AEspace) {
  if (!AEspace) return;
  const String nom = AEspace->FNom;
  FNomParNumero[AEspace->FNumero] = nom;
  FRequiresParEspace[nom] = std::move(AEspace);
}

bool TProjetHttp::ExisteRessourceDll(StringView ANom) const { return FListeRessourcesDll.Contient(LowerCase(ANom)); }

// The folder is removed by its length, without comparing the text, so the caller must bring a path
// that has this prefix. "FichiersRessource\logo.png" loses 18 characters, which leaves "logo.png",
// then resource "logo" and extension "png". The last dot counts: "a.b.png" is resource "a.b".
std::unique_ptr<TStream> TProjetHttp::ImageDll(StringView AChemin) const {
  const size_t longueurDossier = String(DossierFichiersRessource).size();
  if (AChemin.size() <= longueurDossier) return nullptr;
  const String nom(AChemin.substr(longueurDossier));
  if (!ExisteRessourceDll(nom)) return nullptr;
  const size_t point = nom.find_last_of(u'.');
  if (point == String::npos) return nullptr;
  const String ressource = nom.substr(0, point);
  const String extension = LowerCase(nom.substr(point + 1, 20));
  // Images are embedded as their files: the bytes must be of the type the
  // extension announces, as the response's content type will say.
  const uint8_t* donnees = nullptr;
  size_t taille = 0;
  if (extension == u"png") {
    if (!ChercherRessource(ressource, u"RCDATA", donnees, taille) ||
        !CommencePar(donnees, taille, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}))
      return nullptr;
    return std::make_unique<TResourceStream>(ressource, u"RCDATA");
  }
  if (extension == u"jpg" || extension == u"jpeg") {
    if (!ChercherRessource(ressource, u"RCDATA", donnees, taille) || !CommencePar(donnees, taille, {0xFF, 0xD8, 0xFF}))
      return nullptr;
    return std::make_unique<TResourceStream>(ressource, u"RCDATA");
  }
  if (extension == u"cur") {
    // A cursor file: reserved word 0, then type 2.
    if (!ChercherRessource(ressource, u"CURSOR", donnees, taille) || !CommencePar(donnees, taille, {0, 0, 2, 0}))
      return nullptr;
    return std::make_unique<TResourceStream>(ressource, u"CURSOR");
  }
  return nullptr;
}

// ---- TProjetHttpProd -------------------------------------------------------

TProjetHttpProd::TProjetHttpProd(const String& ANomInstance, bool AAvecRegroupements,
                                 TFichiersVirtuelsProjetHttp AFichiersVirtuelsProjetHttp)
    : TProjetHttp(std::move(AFichiersVirtuelsProjetHttp)),
      FNomInstance(ANomInstance),
      FAvecRegroupements(AAvecRegroupements) {}

TProjetHttpProd::~TProjetHttpProd() = default;

// The flag is raised as soon as the JSON is parsed, so a second call does nothing even if the
// first stopped halfway. A declaration that was absent or could not be parsed is tried again.
void TProjetHttpProd::Construire(std::vector<String>* AErreurs) {
  if (FEstProjetValide) return;
  // A bad declaration leaves what was built; its problems are the lines.
  try {
    ConstruireDeclaration(AErreurs);
  } catch (const std::exception&) {
  }
}

void TProjetHttpProd::ConstruireDeclaration(std::vector<String>* AErreurs) {
  const auto erreur = [AErreurs](String ALigne) {
    if (AErreurs) AErreurs->push_back(std::move(ALigne));
  };
  const String nomDeclaration = u"declarationProjets_" + FNomInstance + u".json";
  std::unique_ptr<TStream> flux = TEspaceHttp::RessourceWeb(nomDeclaration);
  if (!flux) {
    erreur(Format(Res(RS_ProdFichierSourceNonTrouve_S), {nomDeclaration}));
    return;
  }
  String texte;
  LireTexteFlux(*flux, texte, TEncoding::UTF8());
  const std::unique_ptr<TObjetJson> declaration = TJSONUtilitaire::Parse(texte);
  if (!declaration) return;
  FEstProjetValide = true;
  TObjetJson* racine = declaration.get();

  String chemin;
  TJSONUtilitaire::GetStringNative(racine, u"cheminCssRegroupement", chemin);
  if (AErreurs)
    for (const String& e :
         TJSONUtilitaire::GetTableauListeString(TJSONUtilitaire::GetTableau(racine, u"listeErreursPrecompilation")))
      erreur(Res(RS_ErreurPreCompilation) + e);

  // Groups refer to files by their position in this list, so a missing file still takes its place;
  // otherwise the positions after it would shift. The set keeps the positions that have no
  // embedded file.
  std::vector<String> noms;
  std::set<size_t> absents;
  for (TObjetJson* requis : TJSONUtilitaire::GetItemsObject(TJSONUtilitaire::GetTableau(racine, u"requires"))) {
    String nom;
    TJSONUtilitaire::GetStringNative(requis, u"n", nom);
    std::unique_ptr<TStream> fichier = TEspaceHttp::RessourceWeb(nom);
    if (!fichier) {
      absents.insert(noms.size());
    } else if (AErreurs) {
      uint32_t attendu = 0;
      TJSONUtilitaire::GetCardinal(requis, u"c", attendu);
      // Relies on RessourceWeb giving a TResourceStream, whose memory is read directly. The
      // checksum is worked out only when there is a list to report to; a mismatch adds a line and
      // the file stays in use.
      auto* ressource = static_cast<TResourceStream*>(fichier.get());
      if (TMethodesMathematique::Crc32(ressource->Memory(), static_cast<size_t>(ressource->Size()), 0xFFFFFFFFu) !=
          attendu)
        erreur(Res(RS_FichierCorrompu) + nom);
    }
    noms.push_back(nom);
  }

  for (TObjetJson* r : TJSONUtilitaire::GetItemsObject(TJSONUtilitaire::GetTableau(racine, u"ressources"))) {
    String nom;
    uint32_t crc = 0;
    TJSONUtilitaire::GetStringNative(r, u"n", nom);
    TJSONUtilitaire::GetCardinal(r, u"c", crc);
    FRessourcesExistantes[nom] = TProtectionCRCFichierRessource::CalculerCRC32Protege(crc);
  }
  for (const String& nom : TJSONUtilitaire::GetTableauListeString(TJSONUtilitaire::GetTableau(racine, u"ressourceDll")))
    FListeRessourcesDll.Ajouter(nom);

  // The group's files in order, from their positions in "requires"; a
  // position out of range is reported with AMessage.
  const auto fichiersDuGroupe = [&](TObjetJson* AGroupe, const String& AEspace, const TChaineRessource& AMessage,
                                    const std::function<void(size_t)>& APourChaque) {
    // With three names, positions 0 to 2 are passed on, while -1 or 3 adds a line and is skipped.
    // The value returned is the group's generated files, which are given by identifier and not by
    // position.
    for (int32_t i : TJSONUtilitaire::GetTableauListeInteger(TJSONUtilitaire::GetTableau(AGroupe, u"require"))) {
      if (i < 0 || static_cast<size_t>(i) >= noms.size())
        erreur(Format(Res(AMessage), {AEspace, i}));
      else
        APourChaque(static_cast<size_t>(i));
    }
    return TJSONUtilitaire::GetTableauListeString(TJSONUtilitaire::GetTableau(AGroupe, u"requireV")).VersTableau();
  };

  for (TObjetJson* e : TJSONUtilitaire::GetItemsObject(TJSONUtilitaire::GetTableau(racine, u"espaces"))) {
    String nomEspace;
    uint32_t numero = 0;
    bool mobile = false;
    TJSONUtilitaire::GetStringNative(e, u"nom", nomEspace);
    TJSONUtilitaire::GetCardinal(e, u"numero", numero);
    TJSONUtilitaire::GetBoolean(e, u"espaceMobile", mobile);
    auto nouveau = std::make_unique<TEspaceHttpProd>(nomEspace, numero, mobile, FAvecRegroupements,
                                                    FFichiersVirtuelsProjetHttp);
    // The raw pointer survives the move: ownership passes to the project's map but the object
    // stays where it is, and is filled in after being added.
    TEspaceHttpProd* espace = nouveau.get();
    espace->FCheminCssRegroupement = chemin;
    AjouterEspace(std::move(nouveau));

    for (TObjetJson* g : TJSONUtilitaire::GetItemsObject(TJSONUtilitaire::GetTableau(e, u"groupesJS"))) {
      String nom;
      TJSONUtilitaire::GetStringNative(g, u"nom", nom);
      const String groupe = LowerCase(nom);
      // A deferred group is either a pre-defer group itself or attached to one by name; both names
      // are lower-cased so that they match.
      if (TJSONUtilitaire::GetBoolean(g, u"defer")) {
        espace->FListeGroupesDeferJs.push_back(groupe);
        if (TJSONUtilitaire::GetBoolean(g, u"estPreDefer")) {
          espace->FListeGroupesPreDefer.Ajouter(groupe);
        } else {
          String preDefer;
          TJSONUtilitaire::GetStringNative(g, u"nomPreDefer", preDefer);
          espace->FAttachementGroupeEtPreDefer[groupe] = LowerCase(preDefer);
        }
      } else {
        espace->FListeGroupesJS.push_back(groupe);
      }
      std::vector<String> fichiers;
      // A missing file is still a module of the space, but not in its bundle.
      const auto fichierJS = [&](size_t i) {
        espace->FListeFichiersJS.Ajouter(TEspaceHttp::NomModule(noms[i]));
        if (!absents.count(i)) fichiers.push_back(noms[i]);
      };
      // This call fills the local file list through fichierJS, so it must come before the move on
      // the next line.
      espace->FContenusJSVirtuel[groupe] = fichiersDuGroupe(g, nomEspace, RS_FichierJsOrdreNonTrouve_SD, fichierJS);
      espace->FContenusJS[groupe] = std::move(fichiers);
    }

    for (TObjetJson* g : TJSONUtilitaire::GetItemsObject(TJSONUtilitaire::GetTableau(e, u"groupesCSS"))) {
      String nom;
      TJSONUtilitaire::GetStringNative(g, u"nom", nom);
      const String groupe = LowerCase(nom);
      espace->FListeGroupesCss.push_back(groupe);
      std::vector<String> fichiers;
      espace->FContenusCssVirtuel[groupe] = fichiersDuGroupe(
          g, nomEspace, RS_FichierCssOrdreNonTrouve_SD, [&](size_t i) { fichiers.push_back(noms[i]); });
      espace->FContenusCss[groupe] = std::move(fichiers);
    }
    // Runs after the loop, once the file lists of the space's CSS groups are in place.
    for (const String& groupe : espace->FListeGroupesCss)
      espace->FContenusCss_CRC32[groupe] =
          TEspaceHttpProd::CRC32Regroupement(espace->TexteRegroupement(groupe, false));
  }
}

// The URL is trimmed and lower-cased before the search, so a declared name must be in lower case
// to be found. ACRC32 is emptied first and stays empty when nothing matches.
bool TProjetHttpProd::ExisteRessourceDUrl(const String& AUrl, String& ACRC32) {
  ACRC32.clear();
  const auto i = FRessourcesExistantes.find(LowerCase(Trim(AUrl)));
  if (i == FRessourcesExistantes.end()) return false;
  ACRC32 = i->second;
  return true;
}

// The program's images are looked for apart, by their folder, since ExisteRessourceDUrl knows the
// declared resources and not the image list.
std::unique_ptr<TStream> TProjetHttpProd::GetRessourceDUrl(const String& AUrl) {
  String crc;
  if (ExisteRessourceDUrl(AUrl, crc)) return TEspaceHttp::RessourceWeb(LowerCase(Trim(AUrl)));
  const String url = LowerCase(Trim(AUrl));
  if (StartsStr(LowerCase(DossierFichiersRessource), url)) return ImageDll(url);
  return nullptr;
}

} // namespace Quorlin
