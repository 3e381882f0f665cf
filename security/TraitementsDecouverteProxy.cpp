#include "security/TraitementsDecouverteProxy.h"

#include "platform/pac/DecouverteProxy.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <netdb.h>
#include <sys/socket.h>

namespace Quorlin {

namespace DetailTraitementsDecouverteProxy {

std::vector<String> DecouperSur(StringView ATexte, StringView ASeparateurs) {
  std::vector<String> r;
  size_t debut = 0;
  while (debut <= ATexte.size()) {
    size_t fin = ATexte.find_first_of(ASeparateurs, debut);
    if (fin == StringView::npos) fin = ATexte.size();
    const String item = Trim(ATexte.substr(debut, fin - debut));
    if (!item.empty()) r.push_back(item);
    debut = fin + 1;
  }
  return r;
}

std::vector<std::string> ResoudreSysteme(const std::string& ANom) {
  std::vector<std::string> r;
  addrinfo indications{};
  indications.ai_socktype = SOCK_STREAM;
  addrinfo* resultat = nullptr;
  if (::getaddrinfo(ANom.c_str(), nullptr, &indications, &resultat) != 0) return r;
  for (addrinfo* a = resultat; a; a = a->ai_next) {
    char hote[NI_MAXHOST];
    if (::getnameinfo(a->ai_addr, a->ai_addrlen, hote, sizeof hote, nullptr, 0, NI_NUMERICHOST) == 0)
      r.emplace_back(hote);
  }
  ::freeaddrinfo(resultat);
  return r;
}

} // namespace DetailTraitementsDecouverteProxy

using namespace DetailTraitementsDecouverteProxy;

String ExtraireEntre(StringView ATexte, StringView AMarqueDebut, StringView AMarqueFin, size_t& APosition) {
  if (APosition > ATexte.size()) return String();
  const size_t debut = ATexte.find(AMarqueDebut, APosition);
  if (debut == StringView::npos) return String();
  const size_t valeur = debut + AMarqueDebut.size();
  const size_t fin = ATexte.find(AMarqueFin, valeur);
  if (fin == StringView::npos) return String();
  APosition = fin + AMarqueFin.size();
  return String(ATexte.substr(valeur, fin - valeur));
}

void AjouterParamProxyFirefox(StringView APrefs, TypeConfigClientsHttp& AConfig) {
  size_t position = 0;
  auto chaine = [&](StringView ACle) {
    return ExtraireEntre(APrefs, u"user_pref(\"" + String(ACle) + u"\", \"", u"\"", position);
  };
  auto nombre = [&](StringView ACle) {
    return Trim(ExtraireEntre(APrefs, u"user_pref(\"" + String(ACle) + u"\", ", u")", position));
  };
  AConfig.AjouterUrlConfigProxiesConnue(chaine(u"network.proxy.autoconfig_url"));
  const String http = chaine(u"network.proxy.http");
  if (!http.empty()) {
    const String port = nombre(u"network.proxy.http_port");
    if (!port.empty()) AConfig.AjouterProxyConnu(http + u":" + port);
  }
  for (const String& e : DecouperSur(chaine(u"network.proxy.no_proxies_on"), u","))
    AConfig.AjouterExceptionProxiesConnue(e);
  const String ssl = chaine(u"network.proxy.ssl");
  if (!ssl.empty()) {
    const String port = nombre(u"network.proxy.ssl_port");
    if (!port.empty()) AConfig.AjouterProxyConnu(ssl + u":" + port);
  }
}

void AjouterParamProxySysteme(const TypeInfoProxyHttp& AInfo, TypeConfigClientsHttp& AConfig) {
  for (const String& item : DecouperSur(AInfo.ServeurProxy, u" ;")) {
    const size_t egal = item.find(u'=');
    AConfig.AjouterProxyConnu(egal == String::npos ? item : item.substr(egal + 1));
  }
  for (const String& e : DecouperSur(AInfo.PasDeProxyPour, u" ;")) AConfig.AjouterExceptionProxiesConnue(e);
}

TTraitementRechercheParamProxyNavigateurs::TTraitementRechercheParamProxyNavigateurs(
    IReveilThread* AReveilThread, String ADossierProfilsFirefox, std::function<TypeInfoProxyHttp()> ALireSysteme)
    : TTraitementConfigClientsHttp(AReveilThread), FDossierProfils(std::move(ADossierProfilsFirefox)),
      FLireSysteme(std::move(ALireSysteme)) {
  if (FDossierProfils.empty()) {
    const char* maison = std::getenv("HOME");
    if (maison && *maison) FDossierProfils = Utf8VersChaine(maison) + u"/.mozilla/firefox";
  }
  if (!FLireSysteme) FLireSysteme = [] { return LireConfigProxyParDefaut(String()); };
}

void TTraitementRechercheParamProxyNavigateurs::Traiter(TypeConfigClientsHttp& AConfig) {
  // Finished whatever happens: a discovery never fails the configuration.
  try {
    const TypeInfoProxyHttp systeme = FLireSysteme();
    AjouterParamProxySysteme(systeme, AConfig);
  } catch (const std::exception&) {
  }
  try {
    namespace fs = std::filesystem;
    std::error_code erreur;
    if (!FDossierProfils.empty()) {
      for (const auto& entree : fs::directory_iterator(fs::path(ChaineVersUtf8(FDossierProfils)), erreur)) {
        std::error_code e2;
        if (!entree.is_directory(e2)) continue;
        const fs::path prefs = entree.path() / "prefs.js";
        std::ifstream f(prefs, std::ios::binary);
        if (!f) continue;
        // The file is small; more is not a profile's preferences.
        std::string texte;
        texte.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        if (!f.eof() && f.fail()) continue;
        if (texte.size() > (16u << 20)) continue;
        AjouterParamProxyFirefox(Utf8VersChaine(texte), AConfig);
      }
    }
  } catch (const std::exception&) {
  }
  Achever();
}

TThreadWpad::TThreadWpad(uint32_t ACible, TResolveurWpad AResolveur, String ADomaine, std::function<void()> ASurFin)
    : FCible(ACible), FResolveur(std::move(AResolveur)), FDomaine(std::move(ADomaine)), FSurFin(std::move(ASurFin)) {
  if (!FResolveur) FResolveur = &ResoudreSysteme;
  FThread = std::thread([this] { Execute(); });
}

TThreadWpad::~TThreadWpad() { Attendre(); }

void TThreadWpad::Attendre() {
  if (FThread.joinable()) FThread.join();
}

bool TThreadWpad::Termine() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  return FTermine;
}

void TThreadWpad::Execute() {
  String url;
  try {
    if (FCible & CibleWpadDns) {
      const String domaine = FDomaine.empty() ? TDecouverteProxy::DomaineMachineSysteme() : FDomaine;
      for (const String& candidat : TDecouverteProxy::CandidatsWpad(domaine)) {
        const size_t debut = candidat.find(u"://") + 3;
        const String hote = candidat.substr(debut, candidat.find(u'/', debut) - debut);
        if (!FResolveur(ChaineVersUtf8(hote)).empty()) {
          url = candidat;
          break;
        }
      }
    }
  } catch (const std::exception&) {
    url.clear();
  }
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    FUrl = url;
    FTermine = true;
  }
  if (FSurFin) {
    try {
      FSurFin();
    } catch (const std::exception&) {
    }
  }
}

TTraitementWpad::TTraitementWpad(IReveilThread* AReveilThread, TThreadConfigClientsHttp* AThreadConfig,
                                 uint32_t ACible, TResolveurWpad AResolveur, String ADomaine)
    : TTraitementConfigClientsHttp(AReveilThread) {
  FThread = std::make_unique<TThreadWpad>(ACible, std::move(AResolveur), std::move(ADomaine), [AThreadConfig] {
    if (AThreadConfig) AThreadConfig->SignalerEvenement();
  });
}

TTraitementWpad::~TTraitementWpad() { FThread.reset(); }

void TTraitementWpad::Traiter(TypeConfigClientsHttp& AConfig) {
  if (EstAcheve() || !FThread->Termine()) return;
  if (!FThread->Url().empty()) AConfig.AjouterUrlConfigProxiesConnue(FThread->Url());
  Achever();
}

} // namespace Quorlin
