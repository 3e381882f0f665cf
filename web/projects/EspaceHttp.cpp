/*
 * Answers two questions for a page of the console: which script and style URLs it must declare,
 * and which bytes answer each of them. The URL lists come from the group maps, and UrlEnGroupe
 * turns a bundle URL back into its group, so both sides must keep the same naming. Regroupement
 * joins a group's embedded files once and caches the check value with the UTF-8 bytes, which later
 * streams share. Virtual files are looked up before bundles and embedded files. The group maps are
 * read without a lock and a cached bundle is not rebuilt, so the maps must be complete before the
 * first request.
 */
#include "web/projects/EspaceHttp.h"

#include "application/ParametresServiceWebAdmin.h"
#include "foundation/MethodesMathematique.h"
#include "foundation/FichierTexte.h"
#include "web/projects/DeclarationProjetHttp.h"
#include "web/scripttools/ProtectionCRCFichierRessource.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace Quorlin {

namespace DetailEspaceHttp {

const String NomNamespaceQL = u"NamespaceQL.js";
// The added lines open with CR LF so that a script ending in a // comment without a line break
// does not swallow them.
const String LigneDebug = u"\r\nQL.estDebug=true;";
const String LigneMobile = u"\r\nQL.estMobile=true;";

// ".js" for "a\b.c.js"; '' when the last part has no point.
String ExtensionEspace(StringView AIdentifiant) {
  const size_t point = AIdentifiant.find_last_of(u'.');
  const size_t separateur = AIdentifiant.find_last_of(u"\\/");
  // A point before the last separator belongs to a folder: in "a.b\c" the point is at 1 and the
  // separator at 3, so the result is ''.
  if (point == StringView::npos || (separateur != StringView::npos && point < separateur)) return String();
  return String(AIdentifiant.substr(point));
}

// Cuts at "\" only; a name written with "/" comes back whole.
String DernierePartie(StringView ANom) {
  const size_t separateur = ANom.find_last_of(u'\\');
  return String(separateur == StringView::npos ? ANom : ANom.substr(separateur + 1));
}

std::shared_ptr<TContenuPartage> OctetsUtf8(StringView ATexte) {
  const std::string utf8 = U8(ATexte);
  return std::make_shared<TContenuPartage>(TBytes(utf8.begin(), utf8.end()));
}

} // namespace DetailEspaceHttp

using namespace DetailEspaceHttp;

// ---- TContenuPartage, TFluxOctetsPartages ---------------------------------

const TBytes& TContenuPartage::Forme(IInterface* AProducteur, const std::function<void(TBytes&)>& AProduire) {
  // The lock is held while AProduire runs, so a second request for the same form waits instead of
  // making it twice. AProduire must therefore not call Forme on the same content: the mutex is not
  // recursive.
  std::lock_guard verrou(FVerrou);
  for (const auto& [producteur, forme] : FFormes)
    if (producteur.Get() == AProducteur) return *forme;
  // Works on a copy, since streams may be reading FOctets at the same time. If AProduire raises,
  // nothing is stored and the next call tries again.
  auto forme = std::make_unique<TBytes>(FOctets);
  AProduire(*forme);
  // The vector may move its pairs when it grows, but the bytes sit behind a unique_ptr, so
  // references handed out earlier stay valid.
  return *FFormes.emplace_back(TRef<IInterface>(AProducteur), std::move(forme)).second;
}

int64_t TFluxOctetsPartages::Read(void* ABuffer, int64_t ACount) {
  // Clamped at both ends: with 10 bytes, position 8 and a count of 5, 2 bytes are read. After a
  // Seek past the end the difference is negative and becomes 0, as does a negative count.
  const int64_t n = std::max<int64_t>(0, std::min<int64_t>(ACount, GetSize() - FPosition));
  if (n > 0) std::memcpy(ABuffer, FContenu->Octets().data() + FPosition, static_cast<size_t>(n));
  FPosition += n;
  return n;
}

// The bytes belong to every stream over the same content, so one stream may not change them.
int64_t TFluxOctetsPartages::Write(const void*, int64_t) { throw EStreamError(Res(RS_RessourceLectureSeule)); }

int64_t TFluxOctetsPartages::Seek(int64_t AOffset, TSeekOrigin AOrigine) {
  const int64_t base =
      AOrigine == TSeekOrigin::soBeginning ? 0 : AOrigine == TSeekOrigin::soCurrent ? FPosition : GetSize();
  // Only a position before the start is refused. One past the end is accepted, and Read then
  // returns 0.
  if (base + AOffset < 0) throw EStreamError(Res(RS_ErreurLectureFlux));
  FPosition = base + AOffset;
  return FPosition;
}

void TFluxOctetsPartages::SetSize(int64_t) { throw EStreamError(Res(RS_RessourceLectureSeule)); }

std::unique_ptr<TStream> FluxTexteUtf8(StringView ATexte) {
  return std::make_unique<TFluxOctetsPartages>(OctetsUtf8(ATexte));
}

// ---- TEspaceHttp -----------------------------------------------------------

TEspaceHttp::TEspaceHttp(const String& ANom, uint32_t ANumero, bool AEspaceMobile,
                         TFichiersVirtuelsProjetHttp AFichiersVirtuelsProjetHttp)
    : FNom(LowerCase(ANom)),
      FNumero(ANumero),
      FEspaceMobile(AEspaceMobile),
      FFichiersVirtuelsProjetHttp(std::move(AFichiersVirtuelsProjetHttp)) {
  const TypeOptionsCommunProduitsFichiersInternet& options = OptionsCommunProduitsFichiersInternet;
  FAvecRegroupementJS = options.ActiverRegroupementJS;
  FAvecRegroupementCss = options.ActiverRegroupementCss;
  // The cast limits the assignment to the inherited settings; the field this structure adds is set
  // on its own just after.
  static_cast<TypeOptionsFichiersInternetOffuscateur&>(FParametresOffuscation) = options.Offuscateur;
  FParametresOffuscation.SupprimerRequireRessource = false;
}

TEspaceHttp::~TEspaceHttp() = default;

String TEspaceHttp::NormaliserNomGroupe(StringView ANom) {
  // Trimming comes before the empty test, so a name made of spaces also becomes "default", and "
  // Grille " becomes "grille". The group maps are searched with this form, so their keys must be
  // written the same way.
  String nom = Trim(ANom);
  if (nom.empty()) nom = u"default";
  return LowerCase(nom);
}

String TEspaceHttp::FormeUrl(StringView ANom) { return LowerCase(StringReplaceTout(ANom, u"\\", u"/")); }

String TEspaceHttp::NomModule(StringView ANomFichier) {
  // The search ignores case but the cut is made in the original text, so "lib\Grille.JS" gives
  // "Grille" with its capital kept.
  const size_t js = LowerCase(ANomFichier).find(u".js");
  return DernierePartie(js == String::npos ? ANomFichier : ANomFichier.substr(0, js));
}

std::unique_ptr<TStream> TEspaceHttp::RessourceWeb(StringView ANomFichier) {
  const String nom = TDeclarationProjetHttp::GetNomRC(ANomFichier, u"Web");
  const uint8_t* donnees = nullptr;
  size_t taille = 0;
  // Only probes for the resource: the pointer and size are not used further, and an unknown name
  // ends here with nullptr before a stream is constructed.
  if (!ChercherRessource(nom, u"RCDATA", donnees, taille)) return nullptr;
  return std::make_unique<TResourceStream>(nom, u"RCDATA");
}

String TEspaceHttp::LireTexte(TStream* AStream, StringView AIdentifiant) const {
  String texte;
  if (AStream) LireTexteFlux(*AStream, texte, TEncoding::UTF8());
  // The namespace script may sit in a folder of the sources.
  if (SameText(DernierePartie(AIdentifiant), NomNamespaceQL)) {
    // These lines assign to properties of QL, so they go after the script's own text and not
    // before it.
    if (FEstDebug) texte += LigneDebug;
    if (FEspaceMobile) texte += LigneMobile;
  }
  return texte;
}

TRef<IFichierVirtuelProjetHttp> TEspaceHttp::FichierVirtuel(StringView AIdentifiant) const {
  return TrouverFichierVirtuel(FFichiersVirtuelsProjetHttp, AIdentifiant);
}

String TEspaceHttp::CRC32FichierVirtuel(StringView AIdentifiant) const {
  const TRef<IFichierVirtuelProjetHttp> fichier = FichierVirtuel(AIdentifiant);
  // The check value is asked for with the same number, name and file list as the content in
  // ContenuVirtuel, so that both describe the same text.
  return fichier ? fichier->GetCRC32(FNumero, FNom, FListeFichiersJS) : String();
}

void TEspaceHttp::AjouterUrlsVirtuelles(std::vector<TypeUrlFichier>* AListe,
                                        const std::vector<String>& AIdentifiants) const {
  // A file the project does not generate would only answer "not found".
  for (const String& identifiant : AIdentifiants)
    if (const TRef<IFichierVirtuelProjetHttp> fichier = FichierVirtuel(identifiant))
      AListe->push_back({FormeUrl(identifiant), fichier->GetCRC32(FNumero, FNom, FListeFichiersJS), String(), false});
}

std::unique_ptr<TStream> TEspaceHttp::ContenuVirtuel(StringView AIdentifiant, bool AEstJS) const {
  const TRef<IFichierVirtuelProjetHttp> fichier = FichierVirtuel(AIdentifiant);
  if (!fichier) return nullptr;
  String contenu = fichier->GetContenu(FNumero, FNom, FListeFichiersJS);
  // Only scripts get the placeholder and the module wrapper; an empty style file stays an empty
  // stream.
  if (AEstJS)
    contenu = contenu.empty() ? String(u"// empty")
                              : TDeclarationProjetHttp::ConstruireChaineFichier(contenu, AIdentifiant, false);
  return FluxTexteUtf8(contenu);
}

// ---- TEspaceHttpProd -------------------------------------------------------

TEspaceHttpProd::TEspaceHttpProd(const String& ANom, uint32_t ANumero, bool AEspaceMobile, bool AAvecRegroupements,
                                 TFichiersVirtuelsProjetHttp AFichiersVirtuelsProjetHttp)
    : TEspaceHttp(ANom, ANumero, AEspaceMobile, std::move(AFichiersVirtuelsProjetHttp)),
      FAvecRegroupements(AAvecRegroupements) {}

TEspaceHttpProd::~TEspaceHttpProd() = default;

bool TEspaceHttpProd::ExisteGroupeDeNom(const String& ANom, bool AEstJS) {
  const String groupe = NormaliserNomGroupe(ANom);
  // Looks at embedded files only. A group with an empty file list exists, while one known only to
  // the virtual maps does not.
  return AEstJS ? FContenusJS.count(groupe) > 0 : FContenusCss.count(groupe) > 0;
}

String TEspaceHttpProd::CRC32Regroupement(StringView ATexte) {
  return TProtectionCRCFichierRessource::CalculerCRC32Protege(TMethodesMathematique::Crc32_Old(ATexte));
}

void TEspaceHttpProd::AjouterContenuFichier(const String& AIdentifiant, bool AEstJS, String& ARegroupement) const {
  std::unique_ptr<TStream> flux = RessourceWeb(AIdentifiant);
  // Leaves before the separators are added, so an absent file leaves no trace in the bundle or its
  // check value.
  if (!flux || flux->Size() == 0) return;
  ARegroupement += LireTexte(flux.get(), AIdentifiant);
  // Closes a last statement left without its semicolon, so that the next file's first token is not
  // read as its continuation.
  if (AEstJS) ARegroupement += u';';
  ARegroupement += u"\r\n";
}

String TEspaceHttpProd::TexteRegroupement(const String& ANomGroupe, bool AEstJS) const {
  const auto& contenus = AEstJS ? FContenusJS : FContenusCss;
  // Files are joined in the order of the group's list, which is thus the order scripts run and
  // styles apply. An unknown group gives ''.
  String texte;
  if (const auto i = contenus.find(NormaliserNomGroupe(ANomGroupe)); i != contenus.end())
    for (const String& fichier : i->second) AjouterContenuFichier(fichier, AEstJS, texte);
  return texte;
}

const TEspaceHttpProd::TRegroupement& TEspaceHttpProd::Regroupement(const String& ANomGroupe, bool AEstJS) {
  // Scripts and styles have separate caches because the same group name, "default" for one, can
  // exist in both. ANomGroupe must already be normalised: it is used as the key unchanged.
  auto& cache = AEstJS ? FRegroupementsJS : FRegroupementsCss;
  {
    // Requests for bundles already built share this lock and do not block one another. The
    // reference returned outlives the lock because inserting into a std::map does not move its
    // entries.
    std::shared_lock lecture(FVerrouRegroupements);
    if (const auto i = cache.find(ANomGroupe); i != cache.end()) return i->second;
  }
  // Built once, under the lock, so that concurrent first requests share it.
  std::unique_lock ecriture(FVerrouRegroupements);
  // Looked up again because another thread may have built the bundle between the release of the
  // shared lock and the taking of this one.
  if (const auto i = cache.find(ANomGroupe); i != cache.end()) return i->second;
  // The check value and the bytes come from this one text, so the value published in a page
  // matches the content served.
  const String texte = TexteRegroupement(ANomGroupe, AEstJS);
  return cache.emplace(ANomGroupe, TRegroupement{CRC32Regroupement(texte), OctetsUtf8(texte)}).first->second;
}

String TEspaceHttpProd::GetCRC32_JS(const String& ANomGroupe) {
  return Regroupement(NormaliserNomGroupe(ANomGroupe), true).CRC32;
}

void TEspaceHttpProd::RemplirListeUrlsJS(std::vector<TypeUrlFichier>* AListe, const String& ANomGroupe,
                                         const String&) {
  if (!AListe) return;
  const String groupe = NormaliserNomGroupe(ANomGroupe);
  // A pre-defer group is loaded only through the deferred group naming it.
  if (FListeGroupesPreDefer.Contient(groupe) || !ExisteGroupeDeNom(groupe, true)) return;
  // The order of the list is the order of loading: the attached pre-defer group, then the virtual
  // files, then the group itself. Both branches below keep it.
  std::vector<String> virtuels;
  if (const auto i = FContenusJSVirtuel.find(groupe); i != FContenusJSVirtuel.end()) virtuels = i->second;
  String preDefer;
  if (const auto i = FAttachementGroupeEtPreDefer.find(groupe); i != FAttachementGroupeEtPreDefer.end())
    preDefer = i->second;
  if (FAvecRegroupements) {
    const String crc = GetCRC32_JS(groupe);
    if (!preDefer.empty())
      AListe->push_back({FormeUrl(FNom + u"_" + preDefer) + u".js", GetCRC32_JS(preDefer), String(), false});
    AjouterUrlsVirtuelles(AListe, virtuels);
    // For a space "admin", the default group gives "admin.js" and the group "grille" gives
    // "admin_grille.js", the two forms UrlEnGroupe recognises.
    const String nom = (!ANomGroupe.empty() && groupe != u"default") ? FNom + u"_" + groupe : FNom;
    AListe->push_back({FormeUrl(nom) + u".js", crc, String(), false});
    return;
  }
  const auto fichiers = FContenusJS.find(groupe);
  if (fichiers == FContenusJS.end()) return;
  if (!preDefer.empty())
    if (const auto p = FContenusJS.find(preDefer); p != FContenusJS.end())
      for (const String& f : p->second) AListe->push_back({FormeUrl(f), String(), String(), false});
  AjouterUrlsVirtuelles(AListe, virtuels);
  for (const String& f : fichiers->second) AListe->push_back({FormeUrl(f), String(), String(), false});
}

void TEspaceHttpProd::RemplirListeUrlsCss(std::vector<TypeUrlFichier>* AListe, const String& ANomGroupe) {
  if (!AListe) return;
  const String groupe = NormaliserNomGroupe(ANomGroupe);
  if (!ExisteGroupeDeNom(groupe, false)) return;
  if (const auto i = FContenusCssVirtuel.find(groupe); i != FContenusCssVirtuel.end())
    AjouterUrlsVirtuelles(AListe, i->second);
  // Unlike scripts, styles take the check value stored by the build and not the one Regroupement
  // computes. Without an entry, only the virtual files are listed, with or without bundles.
  const auto crc = FContenusCss_CRC32.find(groupe);
  if (crc == FContenusCss_CRC32.end()) return;
  if (FAvecRegroupements) {
    // The style bundle's URL does not name its group.
    AListe->push_back({FormeUrl(FCheminCssRegroupement + FNom) + u".css", crc->second, String(), false});
    return;
  }
  if (const auto i = FContenusCss.find(groupe); i != FContenusCss.end())
    for (const String& f : i->second) AListe->push_back({FormeUrl(f), String(), String(), false});
}

// With bundles: the group a bundle URL names ("<space>" is "default",
// "<space>_<group>" is that group); false for any other URL.
bool TEspaceHttpProd::UrlEnGroupe(const String& AUrl, bool AEstCss, String& AGroupe) const {
  const String extension = ExtensionEspace(AUrl);
  String base = AUrl.substr(0, AUrl.size() - extension.size());
  // The folder is removed first so that the space name starts the text: with the folder "css\",
  // "css\admin.css" is reduced to "admin", the default group.
  if (AEstCss && !FCheminCssRegroupement.empty() && StartsText(FCheminCssRegroupement, base))
    base = base.substr(FCheminCssRegroupement.size());
  if (SameText(base, FNom)) {
    AGroupe = u"default";
    return true;
  }
  const String prefixe = FNom + u"_";
  if (!StartsText(prefixe, base)) return false;
  // For the space "admin", "admin_grille.js" gives "grille", and "admin_.js" gives "default"
  // through the normalisation. The group may not exist; callers have to check.
  AGroupe = NormaliserNomGroupe(base.substr(prefixe.size()));
  return true;
}

bool TEspaceHttpProd::ExisteFichierDIdentifiant(const String& AIdentifiant, String& ACRC32) {
  // The page's URL carries the check value: none is given here.
  ACRC32.clear();
  // The lists are compared exactly further down, so their entries must be lower case to be found.
  const String identifiant = LowerCase(AIdentifiant);
  const String extension = ExtensionEspace(identifiant);
  const bool js = extension == u".js";
  const bool css = extension == u".css";
  if (!js && !css) return false;
  if (FichierVirtuel(identifiant)) return true;
  if (FAvecRegroupements) {
    String groupe;
    // The default group is accepted even when it has no files; its bundle is then an empty text.
    return UrlEnGroupe(identifiant, css, groupe) && (groupe == u"default" || ExisteGroupeDeNom(groupe, js));
  }
  // Without bundles every file is its own URL.
  for (const auto& [groupe, fichiers] : js ? FContenusJS : FContenusCss)
    if (std::find(fichiers.begin(), fichiers.end(), identifiant) != fichiers.end()) return true;
  return false;
}

std::unique_ptr<TStream> TEspaceHttpProd::GetStreamDUrl(const String& AUrl) {
  const String extension = ExtensionEspace(AUrl);
  const bool js = extension == u".js";
  const bool css = extension == u".css";
  if ((js || css) && FichierVirtuel(AUrl)) return ContenuVirtuel(AUrl, js);
  if (FAvecRegroupements) {
    String groupe;
    if (!(js || css) || !UrlEnGroupe(AUrl, css, groupe) || !ExisteFichierDIdentifiant(AUrl)) return nullptr;
    // Each response gets its own stream, and so its own position, over the cached bytes. The
    // shared pointer keeps them alive while they are being sent.
    return std::make_unique<TFluxOctetsPartages>(Regroupement(groupe, js).Contenu);
  }
  std::unique_ptr<TStream> flux = RessourceWeb(AUrl);
  // Other files, such as images, leave as raw bytes; decoding them as UTF-8 text would damage
  // them.
  if (!flux || !(js || css)) return flux;
  // Scripts and styles go through LireTexte as they do in a bundle, so the namespace script
  // receives its added lines in both modes.
  return FluxTexteUtf8(LireTexte(flux.get(), AUrl));
}

} // namespace Quorlin
