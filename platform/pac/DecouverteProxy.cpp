/*
 * Turns a URL into a proxy list by running a proxy script over it. The script comes from the given
 * address or, without one, from the WPAD names of the machine's domain, tried from the narrowest
 * to the broadest. Fetched texts are kept in a map shared by the threads under one lock, while
 * each script has its own lock for its engine. Downloads and evaluations run outside the map's
 * lock, so a slow one does not block access to the other scripts. Failures travel as exceptions up
 * to Decouvrir, which turns them into trace lines.
 */
#include "platform/pac/DecouverteProxy.h"

#include "platform/http/ClientHttp.h"
#include "platform/http/UrlDecomposee.h"
#include "platform/pac/ReponsePac.h"

#include <netdb.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace Quorlin {

// Held through shared pointers: a script dropped from the map stays alive for a discovery that is
// still using it. Charge and Texte are set before the script enters the map; Moteur is touched
// only under Verrou.
struct TDecouverteProxy::TScript {
  std::chrono::steady_clock::time_point Charge;
  std::string Texte;
  std::mutex Verrou;                  // one evaluation at a time
  std::unique_ptr<TMoteurPac> Moteur;  // built on first use, rebuilt after a bound was passed
};

namespace DecouverteProxyDetail {

String DecouverteProxyCle(const String& AUrl, int64_t ARevision) {
  // The revision comes first and holds no line break, so the first one ends it and two different
  // pairs cannot give the same key. A new revision therefore never finds a script kept for an
  // earlier one.
  return IntToStr(ARevision) + u'\n' + AUrl;
}

bool DecouverteProxyNomValide(StringView ANom) {
  // 253 characters is the longest DNS name in text form. Capitals are refused, so the caller
  // lowers the case first.
  if (ANom.empty() || ANom.size() > 253) return false;
  for (char16_t c : ANom)
    if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.')) return false;
  return ANom.front() != u'.' && ANom.find(u"..") == StringView::npos;
}

// The address as traced: credentials written in it are never shown (nor sent).
String DecouverteProxyUrlTracee(const String& AUrl) {
  TypeUrlDecomposee url;
  String tracee;
  if (!url.TrySetUrlComplete(AUrl) || (url.Identifiant.empty() && url.MotDePasse.empty())) return AUrl;
  url.Identifiant.clear();
  url.MotDePasse.clear();
  // If the address cannot be rebuilt without its credentials, an empty text is traced instead of
  // AUrl.
  return url.TryGetUrlComplete(tracee) ? tracee : String();
}

} // namespace DecouverteProxyDetail

using namespace DecouverteProxyDetail;

TDecouverteProxy::TDecouverteProxy(TypeOptionsDecouverteProxy AOptions) : FOptions(std::move(AOptions)) {}

TDecouverteProxy::~TDecouverteProxy() = default;

// For "a.b.c" the candidates are wpad.a.b.c and wpad.b.c; the loop ends at "c". An invalid or
// empty domain gives an empty list.
std::vector<String> TDecouverteProxy::CandidatsWpad(StringView ADomaine) {
  String domaine = LowerCase(Trim(ADomaine));
  while (!domaine.empty() && domaine.back() == u'.') domaine.pop_back();
  std::vector<String> candidats;
  if (!DecouverteProxyNomValide(domaine)) return candidats;
  for (;;) {
    size_t point = domaine.find(u'.');
    if (point == String::npos) break;  // a single label is never searched
    candidats.push_back(u"http://wpad." + domaine + u"/wpad.dat");
    domaine = domaine.substr(point + 1);
  }
  return candidats;
}

String TDecouverteProxy::DomaineMachineSysteme() {
  // The zeroed buffer and the size less one keep the name terminated even if the system cuts it.
  char nom[256] = {};
  if (gethostname(nom, sizeof nom - 1) == 0) {
    addrinfo indications{};
    indications.ai_flags = AI_CANONNAME;
    addrinfo* resultat = nullptr;
    if (getaddrinfo(nom, nullptr, &indications, &resultat) == 0) {
      std::string canonique = resultat->ai_canonname ? resultat->ai_canonname : "";
      freeaddrinfo(resultat);
      size_t point = canonique.find('.');
      // The domain is what follows the first dot: "poste.a.b" gives "a.b". A canonical name
      // without a dot falls through to the resolver's file.
      if (point != std::string::npos) return LowerCase(Utf8VersChaine(canonique.substr(point + 1)));
    }
  }
  // Else the resolver's own domain or first search domain.
  std::ifstream resolv("/etc/resolv.conf");
  std::string ligne;
  while (std::getline(resolv, ligne)) {
    std::istringstream mots(ligne);
    std::string cle, valeur;
    mots >> cle >> valeur;
    // The first matching line wins, and only the first word after the key is read, so a longer
    // search list counts by its first domain.
    if ((cle == "domain" || cle == "search") && !valeur.empty()) return LowerCase(Utf8VersChaine(valeur));
  }
  return {};
}

// Raises the download error for a wrong scheme, a failed request or a status other than 200.
// ScriptWpad relies on that exception type to go on to its next candidate.
std::string TDecouverteProxy::Telecharger(const String& AUrl, const String& AAdresse) const {
  TypeUrlDecomposee url;
  if (!url.TrySetUrlComplete(AUrl) || !(SameText(url.Protocole, u"http") || SameText(url.Protocole, u"https")))
    throw EExceptionWinhttp(ErreurTelechargementScriptAutoProxy, u"WinHttpGetProxyForUrl",
                            Format(Res(RS_DecouverteTelechargement_S), {Res(RS_DecouverteSchema)}));
  TypeInfoCreationSessionClientsHttp info;
  info.UserAgent = FOptions.UserAgent;
  info.InfoProxy.GenreConfig = 1;
  info.TailleMaxReponse = TailleMaxScriptPac;
  info.FichierAutoritesCertification = FOptions.FichierAutoritesCertification;
  TSessionClientsHttp session(info);
  // WPAD: the server reached at the address found, named in the Host header.
  String serveur = AAdresse.empty() ? url.NomServeur : AAdresse;
  String entetes = AAdresse.empty() ? String() : u"Host: " + url.NomServeur + u"\r\n";
  TClientHttp client(&session, serveur, url.PortTcp);
  TRequeteHttp requete(&client, nullptr, u"GET", url.ParamUrl + url.ExtraInfo, url.Https, true, u"HTTP/1.1");
  requete.LimiterTransfert(TailleMaxScriptPac, static_cast<int32_t>(FOptions.DelaiTelechargement.count()), url.Https);
  try {
    requete.Executer(TBytes(), entetes, false, 0, nullptr);
  } catch (const Exception& e) {
    throw EExceptionWinhttp(ErreurTelechargementScriptAutoProxy, u"WinHttpGetProxyForUrl",
                            Format(Res(RS_DecouverteTelechargement_S), {e.Message()}));
  }
  if (requete.StatutReponse() != u"200")
    throw EExceptionWinhttp(
        ErreurTelechargementScriptAutoProxy, u"WinHttpGetProxyForUrl",
        Format(Res(RS_DecouverteTelechargement_S),
               {Format(Res(RS_DecouverteStatut_S), {requete.StatutReponse() + u" " + requete.StrStatutReponse()})}));
  return std::string(requete.Reponse().begin(), requete.Reponse().end());
}

std::shared_ptr<TDecouverteProxy::TScript> TDecouverteProxy::Conserve(const String& ACle, int64_t ARevision) {
  std::lock_guard<std::mutex> verrou(FVerrou);
  auto maintenant = FOptions.Horloge();
  // Each lookup first removes the expired entries, whatever their address, so the map does not
  // keep scripts of old revisions for long while it is used. An age equal to DureeConservation
  // counts as expired.
  for (auto it = FScripts.begin(); it != FScripts.end();)
    it = maintenant - it->second->Charge >= FOptions.DureeConservation ? FScripts.erase(it) : std::next(it);
  auto it = FScripts.find(DecouverteProxyCle(ACle, ARevision));
  return it == FScripts.end() ? nullptr : it->second;
}

std::shared_ptr<TDecouverteProxy::TScript> TDecouverteProxy::Garder(const String& ACle, int64_t ARevision,
                                                                    std::string ATexte) {
  auto script = std::make_shared<TScript>();
  script->Charge = FOptions.Horloge();
  script->Texte = std::move(ATexte);
  std::lock_guard<std::mutex> verrou(FVerrou);
  // Replaces an entry already there. A caller that holds the earlier script goes on with it.
  FScripts[DecouverteProxyCle(ACle, ARevision)] = script;
  return script;
}

std::shared_ptr<TDecouverteProxy::TScript> TDecouverteProxy::Script(const String& AUrlConfig, int64_t ARevision) {
  if (auto script = Conserve(AUrlConfig, ARevision)) return script;
  // No lock is held during the download, so two threads that miss together may both fetch the
  // script. A failed download raises before Garder runs: failures are not kept, and the next call
  // tries again.
  return Garder(AUrlConfig, ARevision, Telecharger(AUrlConfig, {}));
}

std::shared_ptr<TDecouverteProxy::TScript> TDecouverteProxy::ScriptWpad(int64_t ARevision) {
  String domaine = FOptions.DomaineMachine.empty() ? DomaineMachineSysteme() : FOptions.DomaineMachine;
  for (const String& candidat : CandidatsWpad(domaine)) {
    if (auto script = Conserve(candidat, ARevision)) return script;
    TypeUrlDecomposee url = TypeUrlDecomposee::Create(candidat);
    auto adresses = FOptions.Aides.Resolveur ? FOptions.Aides.Resolveur(U8(url.NomServeur)) : std::vector<std::string>();
    // A name that does not resolve is passed over without a request.
    if (adresses.empty()) continue;
    String adresse = Utf8VersChaine(adresses.front());
    // An IPv6 address needs brackets where a host name is expected.
    if (adresse.find(u':') != String::npos) adresse = u"[" + adresse + u"]";
    // The port changes only the address fetched; the script is kept under the candidate's own
    // text, the one Conserve looks up above.
    url.PortTcp = FOptions.PortWpad;
    try {
      return Garder(candidat, ARevision, Telecharger(url.GetUrlComplete(), adresse));
    } catch (const EExceptionWinhttp&) {
      // The next, broader, name may serve one.
    }
  }
  throw EExceptionWinhttp(ErreurDetectionAutoProxy, u"WinHttpGetProxyForUrl",
                          Format(Res(RS_DecouverteWpadAbsent_S), {domaine}));
}

// Reports a failure through Succes and Traces, with Proxies left empty, so the caller tests Succes
// to tell it from a direct connection, whose list is empty too.
TypeResultatDecouverteProxy TDecouverteProxy::Decouvrir(const String& AUrlConfig, const String& AUrl,
                                                        int64_t ARevision) {
  TypeResultatDecouverteProxy resultat;
  auto tracer = [&](const String& ALigne) { resultat.Traces += ALigne + u"\r\n"; };
  tracer(AUrlConfig.empty() ? Res(RS_DecouverteAutomatique)
                            : Format(Res(RS_DecouverteAvecScript_S), {DecouverteProxyUrlTracee(AUrlConfig)}));
  tracer(Format(Res(RS_DecouverteAdresse_S), {DecouverteProxyUrlTracee(AUrl)}));
  try {
    auto script = AUrlConfig.empty() ? ScriptWpad(ARevision) : Script(AUrlConfig, ARevision);
    TypeUrlDecomposee url = TypeUrlDecomposee::Create(AUrl);
    std::string reponse;
    {
      // The script is already found and the map's lock released; this one makes discoveries that
      // share a script take turns, while other scripts run in parallel.
      std::lock_guard<std::mutex> verrou(script->Verrou);
      try {
        // The engine is stored only once it is fully built: if its construction raises, the
        // pointer stays empty and the next discovery tries again.
        if (!script->Moteur) script->Moteur = std::make_unique<TMoteurPac>(script->Texte, FOptions.Aides, FOptions.Limites);
        reponse = script->Moteur->TrouverProxy(U8(AUrl), U8(url.NomServeur));
      } catch (const EExceptionPac& e) {
        throw EExceptionWinhttp(ErreurScriptAutoProxyInvalide, u"WinHttpGetProxyForUrl", e.Message());
      }
    }
    auto entrees = AnalyserReponsePac(reponse);
    if (entrees.empty())
      throw EExceptionWinhttp(ErreurServiceAutoProxy, u"WinHttpGetProxyForUrl",
                              Format(Res(RS_DecouverteReponse_S), {Utf8VersChaine(reponse.substr(0, 200))}));
    resultat.Proxies = ListeProxiesReponsePac(entrees);
    tracer(Format(Res(RS_DecouverteProxies_S), {resultat.Proxies}));
    // Set last, so an exception raised in any step above leaves it false.
    resultat.Succes = true;
  } catch (const Exception& e) {
    tracer(e.Message());
  } catch (const std::exception& e) {
    tracer(Utf8VersChaine(e.what()));
  }
  return resultat;
}

} // namespace Quorlin
