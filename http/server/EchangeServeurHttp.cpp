#include "http/server/EchangeServeurHttp.h"

#include "foundation/OptionsLibrairies.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/DictionnaireObjetParClasse.h"
#include "foundation/EncodageUrl.h"
#include "foundation/EntitesSgml.h"
#include "http/server/UtilitaireConnexionHttp.h"
#include "sessions/session/ImpersonnalisationUtilisateur.h"


#include <atomic>
#include <mutex>
#include <unordered_map>

namespace Quorlin {

namespace DetailEchangeServeurHttp {

const char* const NomsAutresEntetes[] = {"Proxy-Connection",
                                          "Content-Disposition",
                                          "Content-Security-Policy",
                                          "Content-Security-Policy-Report-Only",
                                          "Strict-Transport-Security",
                                          "X-XSS-Protection",
                                          "X-Content-Type-Options",
                                          "X-Frame-Options",
                                          "Cross-Origin-Opener-Policy",
                                          "Cross-Origin-Embedder-Policy",
                                          "Referrer-Policy",
                                          "Permissions-Policy",
                                          "Reporting-Endpoints"};

// Each byte one character, as the request's 8-bit text.
String OctetsVersTexte(std::string_view AOctets) {
  String r(AOctets.size(), u'\0');
  for (size_t i = 0; i < AOctets.size(); ++i) r[i] = static_cast<char16_t>(static_cast<unsigned char>(AOctets[i]));
  return r;
}

// Response headers are ASCII; anything else goes out as "?".
void AjouterAscii(StringView ATexte, std::string& ASortie) {
  const size_t debut = ASortie.size();
  ASortie.resize(debut + ATexte.size());
  for (size_t i = 0; i < ATexte.size(); ++i)
    ASortie[debut + i] = ATexte[i] < 0x80 ? static_cast<char>(ATexte[i]) : '?';
}

void EcrireAscii(StringView ATexte, std::string& ASortie) {
  ASortie.clear();
  AjouterAscii(ATexte, ASortie);
}

std::string TexteVersAscii(StringView ATexte) {
  std::string r;
  EcrireAscii(ATexte, r);
  return r;
}

bool ValeurEnteteSure(const std::string& AValeur) {
  return AValeur.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

std::atomic<int32_t> CompteurEchanges{0};

// Host names and address literals only: the Host header is the client's.
bool HoteAcceptable(std::string_view AHote) {
  if (AHote.empty() || AHote.size() > 255) return false;
  for (char c : AHote)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == ':' || c == '[' || c == ']'))
      return false;
  return true;
}

// Also reads the dotted tail of IPv4-mapped IPv6 addresses; the result is
// normalised to 4 bytes for those.
bool LireAdresseIp(StringView ATexte, TBytes& AAdresse) {
  if (!TryChaineVersAdresseIp(ATexte, AAdresse) || AAdresse.empty()) return false;
  AAdresse = NormaliserAdresseIp(AAdresse);
  return true;
}

// The URLs of the last requests decomposed: a page and its files come again
// and again under the same few URLs, and each decomposition goes through the
// URL library.  Long URLs are not kept; the whole table goes when full.
constexpr size_t LongueurMaxUrlMemorisee = 512;
constexpr size_t NbMaxUrlsMemorisees = 1024;
struct TUrlsDecomposees {
  std::mutex Verrou;
  std::unordered_map<String, TypeUrlDecomposee> Urls;
};

bool DecomposerUrlMemorisee(const String& AUrl, TypeUrlDecomposee& AUrlDecomposee) {
  // Never destroyed: a request may still be read while the process exits.
  static TUrlsDecomposees* memoire = new TUrlsDecomposees();
  if (AUrl.size() > LongueurMaxUrlMemorisee) return AUrlDecomposee.TrySetUrlComplete(AUrl);
  {
    std::lock_guard<std::mutex> verrou(memoire->Verrou);
    if (const auto i = memoire->Urls.find(AUrl); i != memoire->Urls.end()) {
      AUrlDecomposee = i->second;
      return true;
    }
  }
  // A success sets every field; a failure is not kept.
  if (!AUrlDecomposee.TrySetUrlComplete(AUrl)) return false;
  std::lock_guard<std::mutex> verrou(memoire->Verrou);
  if (memoire->Urls.size() >= NbMaxUrlsMemorisees) memoire->Urls.clear();
  memoire->Urls.emplace(AUrl, AUrlDecomposee);
  return true;
}

} // namespace DetailEchangeServeurHttp

using namespace DetailEchangeServeurHttp;

// ---------------------------------------------------------------- base

void TEchangeServeurHttp::Terminer(bool) {}

void TEchangeServeurHttp::ApresDerniereEtape() {
  for (int32_t i = 0; i < NbEntetesTexteEnPlace; ++i) {
    FEntetesTexteEnPlace[i] = String();
    FNumerosEntetesTexte[i] = -1;
  }
  FEntetesTexte.reset();
  FEntetesLus = 0;
}

void TEchangeServeurHttp::SetStatut(uint16_t AStatut, const String& ARaison) {
  FStatut = AStatut;
  EcrireAscii(ARaison, FRaison);
}

String TEchangeServeurHttp::GetRaison() const { return OctetsVersTexte(FRaison); }

void TEchangeServeurHttp::DefinirErreurServeur(const String& AMessage) {
  SetStatut(500, u"Internal Server Error");
  const String page =
      u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n"
      u"<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
      u"\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\r\n"
      u"<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
      u"<head>\r\n"
      u"<title>Internal Server Error</title>\r\n"
      u"</head>\r\n"
      u"<body>\r\n"
      u"<p>" +
      EchapperXml(AMessage) +
      u"</p>\r\n"
      u"</body>\r\n"
      u"</html>\r\n";
  const std::string u = U8(page);
  SetCorps(TBytes(u.begin(), u.end()), u"text/html; charset=utf-8");
}

const String& TEchangeServeurHttp::GetEnteteRequete(int32_t ANumero) const {
  static const String Vide;
  static_assert(NombreEntetesRequeteConnus <= 64);
  if (ANumero < 0 || ANumero >= NombreEntetesRequeteConnus || Requete.EntetesConnus[ANumero].empty()) return Vide;
  for (int32_t i = 0; i < NbEntetesTexteEnPlace; ++i) {
    if (FNumerosEntetesTexte[i] == ANumero) return FEntetesTexteEnPlace[i];
    if (FNumerosEntetesTexte[i] < 0) {
      FEntetesTexteEnPlace[i] = OctetsVersTexte(Requete.EntetesConnus[ANumero]);
      FNumerosEntetesTexte[i] = static_cast<int8_t>(ANumero);
      return FEntetesTexteEnPlace[i];
    }
  }
  const uint64_t bit = uint64_t(1) << ANumero;
  if (!FEntetesTexte) FEntetesTexte = std::make_unique<String[]>(NombreEntetesRequeteConnus);
  if ((FEntetesLus & bit) == 0) {
    FEntetesTexte[ANumero] = OctetsVersTexte(Requete.EntetesConnus[ANumero]);
    FEntetesLus |= bit;
  }
  return FEntetesTexte[ANumero];
}

String TEchangeServeurHttp::GetEnteteInconnu(StringView ANom) const {
  // Each byte one character, compared as SameText does (ASCII letters
  // alike in either case), without making the name into text.
  auto minuscule = [](char16_t C) { return C >= u'A' && C <= u'Z' ? char16_t(C - u'A' + u'a') : C; };
  for (const auto& [nom, valeur] : Requete.EntetesInconnus) {
    if (nom.size() != ANom.size()) continue;
    bool egal = true;
    for (size_t i = 0; egal && i < nom.size(); ++i)
      egal = minuscule(static_cast<char16_t>(static_cast<unsigned char>(nom[i]))) == minuscule(ANom[i]);
    if (egal) return OctetsVersTexte(valeur);
  }
  return String();
}

String TEchangeServeurHttp::GetEnteteRequeteParNom(StringView ANom) {
  const int32_t numero = TTablesHttp::NumeroEnteteRequete(TexteVersAscii(ANom));
  return numero >= 0 ? GetEnteteRequete(numero) : GetEnteteInconnu(ANom);
}

std::vector<TypeEnteteRequeteHttp> TEchangeServeurHttp::GetEntetesRequete() {
  std::vector<TypeEnteteRequeteHttp> entetes;
  for (int32_t i = 0; i < NombreEntetesRequeteConnus; ++i)
    if (!Requete.EntetesConnus[i].empty())
      entetes.push_back({U(TTablesHttp::NomEnteteRequete(i)), OctetsVersTexte(Requete.EntetesConnus[i])});
  for (const auto& [nom, valeur] : Requete.EntetesInconnus)
    entetes.push_back({OctetsVersTexte(nom), OctetsVersTexte(valeur)});
  return entetes;
}

String TEchangeServeurHttp::ListeEntetesConnus(StringView ASeparateur) const {
  String r;
  for (int32_t i = 0; i < NombreEntetesRequeteConnus; ++i) {
    if (Requete.EntetesConnus[i].empty()) continue;
    r += U(TTablesHttp::IdentifiantEnteteRequete(i));
    r += u" : ";
    r += OctetsVersTexte(Requete.EntetesConnus[i]);
    r += ASeparateur;
  }
  return r;
}

String TEchangeServeurHttp::ListeEntetesInconnus() const {
  String r;
  for (const auto& [nom, valeur] : Requete.EntetesInconnus)
    r += OctetsVersTexte(nom) + u" : " + OctetsVersTexte(valeur) + u"\r\n";
  return r;
}

String TEchangeServeurHttp::GetEnteteReponse(int32_t ANumero) const {
  if (ANumero < 0 || ANumero >= NombreEntetesReponseConnus) return String();
  return OctetsVersTexte(FEntetes[ANumero]);
}

void TEchangeServeurHttp::SetEnteteReponse(int32_t ANumero, StringView AValeur) {
  if (ANumero < 0 || ANumero >= NombreEntetesReponseConnus) return;
  // Written in place: a slot set again keeps its buffer.
  EcrireAscii(AValeur, FEntetes[ANumero]);
}

String TEchangeServeurHttp::GetAutreEntete(TypeAutreEnteteReponseHttp AEntete) const {
  return OctetsVersTexte(FEntetes[NombreEntetesReponseConnus + static_cast<int32_t>(AEntete)]);
}

void TEchangeServeurHttp::SetAutreEntete(TypeAutreEnteteReponseHttp AEntete, StringView AValeur) {
  EcrireAscii(AValeur, FEntetes[NombreEntetesReponseConnus + static_cast<int32_t>(AEntete)]);
}

void TEchangeServeurHttp::SetDerniereModification(TDateTime ADate) {
  SetEnteteReponse(HttpHeaderLastModified, TUtilitaireConnexionHttp::RFC1123_Date(ADate));
}

void TEchangeServeurHttp::SetExpiration(TDateTime ADate) {
  SetEnteteReponse(HttpHeaderExpires, TUtilitaireConnexionHttp::RFC1123_Date(ADate));
}

void TEchangeServeurHttp::SetCorps(TBytes ACorps, StringView ATypeContenu) {
  TCorpsHttp corps;
  corps.Garder(std::move(ACorps));
  SetCorps(std::move(corps), ATypeContenu);
}

void TEchangeServeurHttp::SetCorps(TCorpsHttp ACorps, StringView ATypeContenu) {
  FCorpsReponse = std::move(ACorps);
  SetEnteteReponse(HttpHeaderContentLength, IntToStr(static_cast<int64_t>(FCorpsReponse.Donnees().size())));
  SetEnteteReponse(HttpHeaderContentType, ATypeContenu);
}

void TEchangeServeurHttp::ViderEntetesReponse() {
  for (int32_t i = 0; i < NombreEntetesReponse; ++i)
    if (i != HttpHeaderServer) FEntetes[i].clear();
}

void TEchangeServeurHttp::RemplirReponse(TReponseHttpBrute& AReponse, bool ADeplacerEntetes) {
  for (int32_t i = 0; i < NombreEntetesReponse; ++i) {
    if (FEntetes[i].empty() || ValeurEnteteSure(FEntetes[i])) continue;
    const char* nom = i < NombreEntetesReponseConnus ? TTablesHttp::NomEnteteReponse(i)
                                                      : NomsAutresEntetes[i - NombreEntetesReponseConnus];
    const String message = Format(Res(RS_EnteteReponseInvalide_S), {U(nom)});
    ViderEntetesReponse();
    FCorpsReponse.Vider();
    DefinirErreurServeur(message);
    break;
  }
  if (FStatut == 0) SetStatut(501, u"Not Implemented");
  AReponse.Statut = FStatut;
  AReponse.Raison = FRaison;
  // Into AReponse's own strings: a connection that keeps its response
  // from one request to the next reuses their buffers.
  auto poser = [&](std::string& ADestination, int32_t I) {
    if (FEntetes[I].empty()) {
      ADestination.clear();
    } else if (!ADeplacerEntetes) {
      ADestination = FEntetes[I];
    } else {
      ADestination.swap(FEntetes[I]);
      FEntetes[I].clear();
    }
  };
  for (int32_t i = 0; i < NombreEntetesReponseConnus; ++i) poser(AReponse.EntetesConnus[i], i);
  auto& autres = AReponse.EntetesInconnus;
  size_t nbAutres = 0;
  for (int32_t i = NombreEntetesReponseConnus; i < NombreEntetesReponse; ++i) {
    if (FEntetes[i].empty()) continue;
    if (nbAutres == autres.size()) autres.emplace_back();
    autres[nbAutres].first = NomsAutresEntetes[i - NombreEntetesReponseConnus];
    poser(autres[nbAutres].second, i);
    ++nbAutres;
  }
  autres.resize(nbAutres);
  const std::span<const uint8_t> corps = FCorpsReponse.Donnees();
  AReponse.Donnees = corps.data();
  AReponse.TailleDonnees = corps.size();
  if (Requete.Verbe == TypeVerbeHttp::HttpVerbHEAD) {
    // The length of what a GET would have received, and no body.
    if (AReponse.EntetesConnus[HttpHeaderContentLength].empty())
      AReponse.EntetesConnus[HttpHeaderContentLength] = std::to_string(corps.size());
    AReponse.Donnees = nullptr;
    AReponse.TailleDonnees = 0;
  }
  if (FStatut < 200 || FStatut == 204 || FStatut == 304) {
    AReponse.EntetesConnus[HttpHeaderContentLength].clear();
    AReponse.Donnees = nullptr;
    AReponse.TailleDonnees = 0;
  }
  AReponse.Fermer = FFermer || SameText(OctetsVersTexte(AReponse.EntetesConnus[HttpHeaderConnection]), u"close");
}

// ---------------------------------------------------------------- handlers' exchange

TEchangeConnexionHttp::TEchangeConnexionHttp(const String& ACheminBase)
    : FNumero(++CompteurEchanges), FCheminBase(ACheminBase) {}

TEchangeConnexionHttp::~TEchangeConnexionHttp() = default;

void TEchangeConnexionHttp::Terminer(bool AAbandon) {
  TEchangeServeurHttp::Terminer(AAbandon);
  FObjetsParClasse.reset();
  FExtensions.reset();
}

void TEchangeConnexionHttp::DefinirErreurServeur(const String&) { RepondreStatut(500); }

void TEchangeConnexionHttp::ApresDerniereEtape() {
  TEchangeServeurHttp::ApresDerniereEtape();
  FFluxReponse.reset();
  FTexteReponse = String();
  FObjetsParClasse.reset();
  FExtensions.reset();
  ActionLue.reset();
  FUrl = TypeUrlDecomposee();
  FAdresseLocale = TypeAdresseIP();
  FAdresseDistante = TypeAdresseIP();
  FOctetsPair = TBytes();
  FSuivi.Init();
}

void TEchangeConnexionHttp::InitialiserConnexion() {
  auto adresse = [](const TypeAdresseSocketHttp& A) {
    TypeAdresseIP r;
    r.Adresse = U(A.Adresse);
    r.Port = IntToStr(A.Port);
    r.IPv4 = A.IPv4;
    return r;
  };
  FAdresseLocale = adresse(Requete.Locale);
  FAdresseDistante = adresse(Requete.Distante);
  const TypeAdresseSocketHttp& pair = Requete.Distante;
  if (pair.NbOctets == 4 || pair.NbOctets == 16)
    FOctetsPair.assign(pair.Octets.begin(), pair.Octets.begin() + pair.NbOctets);
  else if (!LireAdresseIp(FAdresseDistante.Adresse, FOctetsPair))
    FOctetsPair.clear();
  const std::string_view schema = Requete.Https ? "https://" : "http://";
  std::string_view cible = Requete.Cible;
  if (cible.empty() || cible[0] != '/') cible = "/";
  // Scheme, host and target, each byte one character, made at once.
  auto url = [&](std::string_view AHote) {
    String u;
    u.reserve(schema.size() + AHote.size() + cible.size());
    for (std::string_view partie : {schema, AHote, cible})
      for (char c : partie) u.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return u;
  };
  const std::string& hote = Requete.EntetesConnus[28];
  if (HoteAcceptable(hote) && DecomposerUrlMemorisee(url(hote), FUrl)) return;
  std::string local = Requete.Locale.IPv4 ? Requete.Locale.Adresse : "[" + Requete.Locale.Adresse + "]";
  local += ":" + std::to_string(Requete.Locale.Port);
  DecomposerUrlMemorisee(url(local), FUrl);
}

String TEchangeConnexionHttp::GetVersionHttp() const {
  return u"HTTP/" + IntToStr(Requete.VersionMajeure) + u"." + IntToStr(Requete.VersionMineure);
}

String TEchangeConnexionHttp::GetNomVerbe() const {
  switch (Requete.Verbe) {
    case TypeVerbeHttp::HttpVerbGET: return u"GET";
    case TypeVerbeHttp::HttpVerbHEAD: return u"HEAD";
    case TypeVerbeHttp::HttpVerbPOST: return u"POST";
    case TypeVerbeHttp::HttpVerbDELETE: return u"DELETE";
    default: return U(TTablesHttp::NomVerbe(Requete.Verbe));
  }
}

String TEchangeConnexionHttp::GetUrlRelative() const {
  const String& chemin = FUrl.ParamUrl;
  if (FCheminBase.empty()) return chemin;
  String base = FCheminBase;
  while (!base.empty() && base.back() == u'/') base.pop_back();
  if (chemin.size() < base.size() || UpperCase(StringView(chemin).substr(0, base.size())) != UpperCase(base))
    return String();
  if (chemin.size() == base.size()) return String();
  if (!base.empty() && chemin[base.size()] != u'/') return String();
  return chemin.substr(base.size());
}

int64_t TEchangeConnexionHttp::GetTailleContenu() const {
  int64_t n = 0;
  if (!TryStrToInt64(Trim(GetEnteteRequete(HttpHeaderContentLength)), n)) return 0;
  return n;
}

String TEchangeConnexionHttp::GetCorpsTexte() const {
  return U(std::string_view(reinterpret_cast<const char*>(Requete.Corps.data()), Requete.Corps.size()));
}

bool TEchangeConnexionHttp::EstMultipart() const {
  return GetEnteteRequete(HttpHeaderContentType).find(u"multipart/form-data") != String::npos;
}

String TEchangeConnexionHttp::GetBoundary() const {
  const String t = GetEnteteRequete(HttpHeaderContentType);
  const size_t p = t.find(u"boundary=");
  return p == String::npos ? String() : t.substr(p + 9);
}

String TEchangeConnexionHttp::GetParametre(StringView ANom) const {
  String valeur;
  const TypeVerbeHttp v = Requete.Verbe;
  if (v == TypeVerbeHttp::HttpVerbPOST || v == TypeVerbeHttp::HttpVerbPUT) {
    if (EstMultipart()) {
      String nomFichier;
      TBytes donnees;
      if (GetFichierPoste(ANom, nomFichier, donnees))
        valeur = U(std::string_view(reinterpret_cast<const char*>(donnees.data()), donnees.size()));
    } else if (TUtilitaireConnexionHttp::ExtraireParametreHttp(GetCorpsTexte(), ANom, valeur)) {
      valeur = DecoderUrl(valeur);
    }
  }
  if (valeur.empty() && !FUrl.ExtraInfo.empty()) {
    String url = FUrl.ExtraInfo;
    valeur = ExtraireParametreUrl(ANom, url, true);
  }
  return valeur;
}

bool TEchangeConnexionHttp::GetFichierPoste(StringView ANomChamp, String& ANomFichier, TBytes& AContenu) const {
  ANomFichier.clear();
  AContenu.clear();
  if (Requete.Verbe != TypeVerbeHttp::HttpVerbPOST || !EstMultipart()) return false;
  return TUtilitaireConnexionHttp::ExtraireDonneeFormulaireMultiPartie(ANomChamp, GetBoundary(), Requete.Corps,
                                                                       ANomFichier, AContenu);
}

void TEchangeConnexionHttp::EcrireTypeContenu() {
  std::string& entete = FEntetes[HttpHeaderContentType];
  EcrireAscii(FTypeContenu, entete);
  if (FTypeContenu.empty() || FCharset.empty()) return;
  entete += "; charset=";
  AjouterAscii(FCharset, entete);
}

void TEchangeConnexionHttp::SetTypeContenu(StringView AType) {
  FTypeContenu.assign(AType);
  EcrireTypeContenu();
}

void TEchangeConnexionHttp::SetCharset(StringView ACharset) {
  FCharset.assign(ACharset);
  EcrireTypeContenu();
}

void TEchangeConnexionHttp::SetTypeEtCharset(StringView AType, StringView ACharset) {
  FTypeContenu.assign(AType);
  FCharset.assign(ACharset);
  EcrireTypeContenu();
}

std::unique_ptr<TListeFormatsCompressionHttp> TEchangeConnexionHttp::GetFormatsCompressionAcceptes() const {
  return TUtilitaireConnexionHttp::GetFormatsCompressionAcceptes(GetEnteteRequete(HttpHeaderAcceptEncoding));
}

TBytes TEchangeConnexionHttp::AdresseClient() const {
  const TBytes& pair = FOctetsPair;
  if (pair.empty()) return ChaineVersAdresseIp(FAdresseDistante.Adresse);
  if (!FProxiesDeConfiance || FProxiesDeConfiance->empty() || !EstDansBlocs(*FProxiesDeConfiance, pair))
    return pair;
  // Proxies append the address they saw: walk back over our own proxies.
  const String xff = GetXForwardedFor();
  TBytes client = pair;
  size_t fin = xff.size();
  while (fin > 0) {
    const size_t debut = xff.rfind(u',', fin - 1);
    const size_t d = debut == String::npos ? 0 : debut + 1;
    String element = Trim(StringView(xff).substr(d, fin - d));
    if (element.size() > 2 && element.front() == u'[' && element.back() == u']')
      element = element.substr(1, element.size() - 2);
    if (!LireAdresseIp(element, client)) return TBytes();
    if (!EstDansBlocs(*FProxiesDeConfiance, client)) return client;
    if (debut == String::npos) break;
    fin = debut;
  }
  return client;
}

bool TEchangeConnexionHttp::PairEstProxyDeConfiance() const {
  return FProxiesDeConfiance && !FProxiesDeConfiance->empty() && !FOctetsPair.empty() &&
         EstDansBlocs(*FProxiesDeConfiance, FOctetsPair);
}

bool TEchangeConnexionHttp::EstAdresseAutorisee(const TypeBlocsIp& ABlocs) const {
  const TBytes client = AdresseClient();
  return !client.empty() && EstDansBlocs(ABlocs, client);
}

void TEchangeConnexionHttp::Rediriger(const String& AUrl) {
  RepondreStatut(301);
  SetEnteteReponse(HttpHeaderLocation, AUrl);
}

void TEchangeConnexionHttp::RepondreStatut(uint16_t AStatut) {
  FFluxReponse.reset();
  FTexteReponse.clear();
  FCorpsReponse.Vider();
  SetEnteteReponse(HttpHeaderContentLength, u"");
  if (AStatut == 500 && !OptionsLibrairies.debug) AStatut = 404;
  SetStatut(AStatut, TUtilitaireConnexionHttp::DescriptionStatut(AStatut));
  const String message = TUtilitaireConnexionHttp::MessageStatut(AStatut);
  if (!message.empty()) {
    const String description = TUtilitaireConnexionHttp::DescriptionStatut(AStatut);
    const String page = Format(u"<HTML><HEAD><TITLE>%0:s</TITLE></HEAD><BODY><H1>%0:s</H1>%1:s<P></BODY></HTML>",
                               {description, message});
    FTypeContenu = u"text/html";
    FCharset = u"utf-8";
    const std::string u = U8(page);
    SetCorps(TBytes(u.begin(), u.end()), u"text/html; charset=utf-8");
  } else {
    FTypeContenu.clear();
    FCharset.clear();
    SetEnteteReponse(HttpHeaderContentType, u"");
  }
}

void TEchangeConnexionHttp::SansCache() {
  SetEnteteReponse(HttpHeaderPragma, u"no-cache");
  SetEnteteReponse(HttpHeaderCacheControl, u"no-cache");
}

void TEchangeConnexionHttp::CachePrive() {
  SetEnteteReponse(HttpHeaderPragma, u"");
  SetEnteteReponse(HttpHeaderCacheControl, u"private, no-transform");
}

void TEchangeConnexionHttp::CachePriveDuree(TDateTime ADuree) {
  CachePrive();
  const int64_t secondes = static_cast<int64_t>(ADuree * 86400.0);
  SetEnteteReponse(HttpHeaderCacheControl, GetEnteteReponse(HttpHeaderCacheControl) + u", max-age=" +
                                               IntToStr(secondes));
}

TDictionnaireObjetParClasse* TEchangeConnexionHttp::ObjetsParClasse() {
  if (!FObjetsParClasse) FObjetsParClasse = std::make_unique<TDictionnaireObjetParClasse>();
  return FObjetsParClasse.get();
}

TDictionnaireExtensions* TEchangeConnexionHttp::Extensions() {
  if (!FExtensions) FExtensions = std::make_unique<TDictionnaireExtensions>();
  return FExtensions.get();
}

// ---------------------------------------------------------------- session of a request

TContexteImpersonnalisationHttp::TContexteImpersonnalisationHttp(IImpersonnalisationUtilisateur* AImpersonnalisation)
    : FImpersonnalisation(AImpersonnalisation) {}

TContexteImpersonnalisationHttp::~TContexteImpersonnalisationHttp() = default;

TRef<IInterface> TContexteImpersonnalisationHttp::Impersonnaliser(TEchangeConnexionHttp* AEchange) {
  TRef<TInfosUtilisateurConnecte> infos = FImpersonnalisation->Impersonnaliser(AEchange);
  return infos ? TRef<IInterface>(infos->CommeInterface()) : nullptr;
}

void TContexteImpersonnalisationHttp::Fermer(IInterface* AObjet) {
  TRef<TInfosUtilisateurConnecte> infos(dynamic_cast<TInfosUtilisateurConnecte*>(AObjet));
  FImpersonnalisation->Restaurer(infos);
}

} // namespace Quorlin
