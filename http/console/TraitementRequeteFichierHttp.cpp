#include "http/console/TraitementRequeteFichierHttp.h"

#include "application/ParametresServiceWebAdmin.h"
#include "foundation/EntitesSgml.h"
#include "http/server/UtilitaireConnexionHttp.h"
#include "http/server/CompresseurHttp.h"
#include "http/server/EchangeServeurHttp.h"
#include "http/server/FichiersMemorisesHttp.h"
#include "security/Hachage.h"

#include <sys/stat.h>

#include <algorithm>

namespace Quorlin {

namespace DetailTraitementRequeteFichierHttp {

// The system's UTC milliseconds count from 1601.
constexpr int64_t SecondesProgramme1601A1970 = int64_t(134774) * 86400;
constexpr int32_t LongueurMaxExtensionPubliee = 20;
constexpr int32_t JoursCacheLong = 365;
constexpr int32_t JoursCacheImages = 30;

constexpr const char16_t* ExtensionsCacheLong[] = {u".js", u".css", u".woff", u".woff2", u".ttf", u".eot"};
constexpr const char16_t* ExtensionsImages[] = {u".png", u".jpg", u".jpeg", u".svg", u".gif"};

template <size_t N> bool ExtensionDans(const char16_t* const (&AListe)[N], const String& AExtension) {
  return std::any_of(std::begin(AListe), std::end(AListe), [&](const char16_t* e) { return SameText(e, AExtension); });
}

// The last segment's extension, dot included; '' when it has none.
String ExtensionDuChemin(StringView AChemin) {
  const size_t separateur = AChemin.find_last_of(u"\\/");
  const StringView nom = separateur == StringView::npos ? AChemin : AChemin.substr(separateur + 1);
  const size_t point = nom.rfind(u'.');
  return point == StringView::npos ? String() : String(nom.substr(point));
}

TDateTime DateProgrammeSecondesEntieres() {
  struct stat etat {};
  if (::stat("/proc/self/exe", &etat) != 0) return 0;
  return UtcMsVersDateTime((static_cast<int64_t>(etat.st_mtim.tv_sec) + SecondesProgramme1601A1970) * 1000, false);
}

// Whether one of the tags of an If-None-Match list ("*", "\"A\", W/\"B\"")
// is ATag; tags compare without regard to case.
bool EntityTagDansListe(StringView AListe, const String& ATag) {
  size_t debut = 0;
  while (debut <= AListe.size()) {
    size_t fin = AListe.find(u',', debut);
    if (fin == StringView::npos) fin = AListe.size();
    String t = Trim(AListe.substr(debut, fin - debut));
    if (t == u"*") return true;
    if (StartsStr(u"W/", t)) t.erase(0, 2);
    if (t.size() >= 2 && t.front() == u'"' && t.back() == u'"') t = t.substr(1, t.size() - 2);
    if (!t.empty() && SameText(t, ATag)) return true;
    debut = fin + 1;
  }
  return false;
}

bool LireNumeroEspace(StringView ATexte, uint32_t& ANumero) {
  if (ATexte.empty() || ATexte.size() > 10) return false;
  uint64_t n = 0;
  for (char16_t c : ATexte) {
    if (c < u'0' || c > u'9') return false;
    n = n * 10 + static_cast<uint64_t>(c - u'0');
  }
  if (n > UINT32_MAX) return false;
  ANumero = static_cast<uint32_t>(n);
  return true;
}

} // namespace DetailTraitementRequeteFichierHttp

using namespace DetailTraitementRequeteFichierHttp;

struct TTraitementRequeteFichiersDll::TFichierEnCache {
  std::shared_ptr<TContenuPartage> Contenu;
  String EntityTag;
};

TTraitementRequeteFichierHttp::TTraitementRequeteFichierHttp() : FDateProgramme(DateProgrammeSecondesEntieres()) {}

bool TTraitementRequeteFichierHttp::LectureRessourceActive() {
  return OptionsCommunProduitsFichiersInternet.ActiverLectureRessource;
}

String TTraitementRequeteFichierHttp::DecomposerUrl(const String& AUrl, uint32_t& ANumeroEspace, String& ACode) {
  const String parDefaut = StringReplaceTout(AUrl, u"/", u"\\");
  ANumeroEspace = 0;
  ACode = u"0";
  String segment, reste;
  if (const size_t premier = parDefaut.find(u'\\'); premier != String::npos) {
    const size_t second = parDefaut.find(u'\\', premier + 1);
    if (second == String::npos) {
      segment = parDefaut.substr(premier + 1);
    } else {
      segment = parDefaut.substr(premier + 1, second - premier - 1);
      reste = parDefaut.substr(second + 1);
    }
  }
  if (!StartsStr(u"E_", segment))
    return !parDefaut.empty() && parDefaut[0] == u'\\' ? parDefaut.substr(1) : parDefaut;
  if (const size_t l = segment.find(u"_L_"); l != String::npos) segment.resize(l);
  if (const size_t c = segment.find(u"_C_"); c != String::npos) {
    ACode = segment.substr(c + 3);
    segment.resize(c);
  }
  uint32_t numero = 0;
  if (!LireNumeroEspace(StringView(segment).substr(2), numero)) return parDefaut;
  ANumeroEspace = numero;
  return reste;
}

bool TTraitementRequeteFichierHttp::EstCheminDemandeSur(const String& AChemin) {
  if (AChemin.find(u'\0') != String::npos) return false;
  // One leading separator is the URL's own; a second makes it absolute.
  if (AChemin.size() >= 2 && (AChemin[1] == u'/' || AChemin[1] == u'\\')) return false;
  size_t debut = 0;
  while (debut <= AChemin.size()) {
    size_t fin = AChemin.find_first_of(u"\\/", debut);
    if (fin == String::npos) fin = AChemin.size();
    const StringView segment = StringView(AChemin).substr(debut, fin - debut);
    if (segment == u"..") return false;
    if (segment.size() >= 2 && segment[1] == u':' && (segment[0] | 0x20) >= u'a' && (segment[0] | 0x20) <= u'z') return false;
    debut = fin + 1;
  }
  return true;
}

bool TTraitementRequeteFichierHttp::EstAEnvoyer(TEchangeConnexionHttp* AEchange, const String& AEntityTag) {
  if (!LectureRessourceActive()) return true;
  const String siAucun = Trim(AEchange->GetEnteteRequete(EnteteRequeteIfNoneMatch));
  // A client that names tags is answered by them alone: If-Modified-Since
  // only counts without If-None-Match.
  if (!AEntityTag.empty() && !siAucun.empty()) return !EntityTagDansListe(siAucun, AEntityTag);
  return EstModifieDepuis(AEchange, FDateProgramme);
}

void TTraitementRequeteFichierHttp::CacheDuree(TEchangeConnexionHttp* AEchange, int32_t AJours) {
  AEchange->SetEnteteReponse(HttpHeaderCacheControl, u"max-age=" + IntToStr(int64_t(AJours) * 86400));
  AEchange->SetExpiration(FDateProgramme + AJours);
}

void TTraitementRequeteFichierHttp::AppliquerCache(TEchangeConnexionHttp* AEchange, const String& ANomFichier) {
  if (LectureRessourceActive() && ExtensionDans(ExtensionsCacheLong, ExtensionDuChemin(ANomFichier)))
    CacheDuree(AEchange, JoursCacheLong);
  else
    AEchange->SansCache();
}

void TTraitementRequeteFichierHttp::AppliquerCacheFichierPublie(TEchangeConnexionHttp* AEchange,
                                                                const String& AChemin, const String& AEntityTag) {
  if (!LectureRessourceActive()) {
    AEchange->SansCache();
  } else if (ExtensionDans(ExtensionsImages, ExtensionDuChemin(AChemin))) {
    CacheDuree(AEchange, JoursCacheImages);
    if (!AEntityTag.empty()) AEchange->SetEnteteReponse(EnteteReponseETag, u"\"" + AEntityTag + u"\"");
  } else {
    CacheDuree(AEchange, JoursCacheLong);
  }
}

TTraitementRequeteFichierHttpPublie::TTraitementRequeteFichierHttpPublie(IConteneurProjetsHttp* AConteneur)
    : FConteneur(AConteneur) {}

bool TTraitementRequeteFichierHttpPublie::VerifierAcces(TEchangeConnexionHttp* AEchange) {
  if (!TTraitementRequeteFichierHttp::VerifierAcces(AEchange)) return false;
  const String demande = CheminDemande(AEchange);
  uint32_t espace = 0;
  String code;
  const String chemin = DecomposerUrl(demande, espace, code);
  if (FConteneur && EstCheminDemandeSur(demande) && FConteneur->ExisteFichierDUrl(espace, chemin)) return true;
  AEchange->Introuvable();
  return false;
}

void TTraitementRequeteFichierHttpPublie::TraiterRequete(TEchangeConnexionHttp* AEchange) {
  AEchange->SetCharset(String());
  const String demande = CheminDemande(AEchange);
  uint32_t espace = 0;
  String code;
  const String chemin = DecomposerUrl(demande, espace, code);
  AEchange->GetSuivi()->NomAppel = chemin;
  String entityTag;
  if (!FConteneur || !EstCheminDemandeSur(demande) || !FConteneur->ExisteFichierDUrl(espace, chemin, entityTag)) {
    AEchange->Introuvable();
    return;
  }
  if (!EstAEnvoyer(AEchange, entityTag)) {
    AEchange->NonModifie();
    return;
  }
  std::unique_ptr<TStream> flux = FConteneur->GetStreamDUrl(espace, chemin);
  if (!flux) {
    AEchange->Introuvable();
    return;
  }
  AEchange->SetFluxReponse(std::move(flux));
  String extension = ExtensionDuChemin(demande);
  if (!extension.empty()) extension = extension.substr(1, LongueurMaxExtensionPubliee);
  AppliquerTypeContenu(AEchange, TypeMIMEPourExtension(extension));
  AEchange->SetDerniereModification(FDateProgramme);
  AEchange->SetExpiration(FDateProgramme + JoursCacheLong);
  AppliquerCacheFichierPublie(AEchange, chemin, entityTag);
  if (LowerCase(ExtensionDuChemin(chemin)) == u".js") AEchange->SetCharset(u"UTF-8");
  AEchange->SetEnteteReponse(EnteteReponseVary, u"Accept-Encoding");
}

TFiltreRequeteFichiersDll::TFiltreRequeteFichiersDll(TypeGenreRequeteHttp AGenre)
    : TFiltreTraitementRequeteHttp(AGenre), FPattern(LowerCase(u"/FichiersRessource/")) {}

bool TFiltreRequeteFichiersDll::EstConcernePar(TEchangeConnexionHttp*, const String& AUrl) const {
  return StartsStr(FPattern, LowerCase(AUrl));
}

TTraitementRequeteFichiersDll::TTraitementRequeteFichiersDll(IConteneurProjetsHttp* AConteneur)
    : FConteneur(AConteneur) {}

TTraitementRequeteFichiersDll::~TTraitementRequeteFichiersDll() = default;

std::shared_ptr<TTraitementRequeteFichiersDll::TFichierEnCache> TTraitementRequeteFichiersDll::FichierEnCache(
    const String& AChemin) {
  // The container ignores case: so does the key, and the cache holds at
  // most one entry per file it has.
  const String cle = u"img-#" + LowerCase(AChemin) + u"-#0";
  {
    std::lock_guard verrou(FVerrouCache);
    if (const auto i = FCache.find(cle); i != FCache.end()) return i->second;
  }
  std::unique_ptr<TStream> flux = FConteneur->GetStreamDUrl(AChemin);
  if (!flux) return nullptr;
  TBytes octets(static_cast<size_t>(flux->GetSize()));
  flux->SetPosition(0);
  flux->ReadBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  auto fichier = std::make_shared<TFichierEnCache>();
  fichier->EntityTag = OctetsVersHexa(HacherMD5(octets), true);
  fichier->Contenu = std::make_shared<TContenuPartage>(std::move(octets));
  // Two threads that read it at once keep the first.
  std::lock_guard verrou(FVerrouCache);
  return FCache.emplace(cle, fichier).first->second;
}

void TTraitementRequeteFichiersDll::TraiterRequete(TEchangeConnexionHttp* AEchange) {
  if (!FConteneur) {
    AEchange->Introuvable();
    return;
  }
  AEchange->SetCharset(String());
  try {
    const String demande = CheminDemande(AEchange);
    if (!EstCheminDemandeSur(demande)) {
      AEchange->Introuvable();
      return;
    }
    String chemin = StringReplaceTout(TUtilitaireConnexionHttp::AbsolutisePath(demande), u"/", u"\\");
    if (!chemin.empty() && chemin[0] == u'\\') chemin.erase(0, 1);
    const std::shared_ptr<TFichierEnCache> fichier = FichierEnCache(chemin);
    if (!fichier) {
      AEchange->Introuvable();
      return;
    }
    if (!EstAEnvoyer(AEchange, fichier->EntityTag)) {
      AEchange->SetFluxReponse(nullptr);
      AEchange->NonModifie();
      return;
    }
    AEchange->SetFluxReponse(std::make_unique<TFluxContenuPartageHttp>(fichier->Contenu));
    AppliquerTypeContenu(AEchange, LowerCase(TypeMIMEPourExtension(ExtensionDuChemin(chemin))));
    AEchange->SetEnteteReponse(EnteteReponseETag, u"\"" + fichier->EntityTag + u"\"");
    AEchange->SetDerniereModification(FDateProgramme);
    if (LectureRessourceActive())
      AEchange->SetEnteteReponse(HttpHeaderCacheControl, u"max-age=" + IntToStr(int64_t(JoursCacheImages) * 86400));
    else
      AEchange->SansCache();
    AEchange->SetExpiration(FDateProgramme + JoursCacheImages);
    AEchange->SetEnteteReponse(EnteteReponseVary, u"Accept-Encoding");
  } catch (const std::exception&) {
    // A resource that cannot be served is absent, never a server error.
    AEchange->SetFluxReponse(nullptr);
    AEchange->Introuvable();
  }
}

} // namespace Quorlin
