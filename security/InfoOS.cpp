#include "security/InfoOS.h"

#include "foundation/Version.h"
#include "platform/rtl/Format.h"

#include <fstream>
#include <mutex>

#include <netdb.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace Quorlin {

namespace detail_info_os {

// A value of os-release: quotes and backslash escapes removed.
std::string InfoOsValeur(const std::string& ALigne) {
  std::string v = ALigne.substr(ALigne.find('=') + 1);
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  std::string r;
  for (size_t i = 0; i < v.size(); ++i) {
    if (v[i] == '\\' && i + 1 < v.size()) ++i;
    r += v[i];
  }
  return r;
}

String InfoOsArchitecture(const String& AMachine) {
  if (AMachine == u"x86_64" || AMachine == u"amd64") return u"PROCESSOR_ARCHITECTURE_AMD64";
  if (AMachine == u"i386" || AMachine == u"i486" || AMachine == u"i586" || AMachine == u"i686")
    return u"PROCESSOR_ARCHITECTURE_INTEL";
  if (AMachine == u"ia64") return u"PROCESSOR_ARCHITECTURE_IA64";
  // The other architectures by the codes their peers know.
  if (AMachine == u"aarch64" || AMachine == u"arm64") return IntToHex(12, 8);
  if (AMachine.substr(0, 3) == u"arm") return IntToHex(5, 8);
  return IntToHex(0xFFFF, 8);
}

// host name, then "." and the domain when there is one.
String InfoOsNomDnsMachine() {
  char nom[256] = {};
  if (::gethostname(nom, sizeof nom - 1) != 0) return String();
  std::string complet = nom;
  addrinfo indices{};
  indices.ai_flags = AI_CANONNAME;
  addrinfo* r = nullptr;
  if (complet.find('.') == std::string::npos && ::getaddrinfo(nom, nullptr, &indices, &r) == 0 && r) {
    if (r->ai_canonname && std::string(r->ai_canonname).find('.') != std::string::npos) complet = r->ai_canonname;
    ::freeaddrinfo(r);
  }
  return Utf8VersChaine(complet);
}

} // namespace detail_info_os

using namespace detail_info_os;

void TypeInfoOS::Remplir(const String& AFichierOsRelease, const String& AMachine, const String& ANoyau) {
  std::string nom, version;
  std::ifstream f(ChaineVersUtf8(AFichierOsRelease));
  for (std::string ligne; std::getline(f, ligne);) {
    if (ligne.rfind("NAME=", 0) == 0) nom = InfoOsValeur(ligne);
    else if (ligne.rfind("VERSION_ID=", 0) == 0) version = InfoOsValeur(ligne);
  }
  Version = Trim(Utf8VersChaine(nom + (version.empty() ? "" : " " + version)));
  ServicePack.clear();
  utsname u{};
  const bool avecUname = ::uname(&u) == 0;
  ProductType = !ANoyau.empty() ? ANoyau
                : avecUname     ? Utf8VersChaine(std::string(u.sysname) + " " + u.release)
                                : String();
  ProcesseurArchitecture = InfoOsArchitecture(!AMachine.empty() ? AMachine
                                              : avecUname         ? Utf8VersChaine(u.machine)
                                                                  : String());
  InformationsComplementaires.clear();
}

String TypeInfoOS::EnChaine() const {
  String r = u"Version=" + Version + u";ServicePack=" + ServicePack + u";Type=" + ProductType +
             u";ArchitectureProcesseur=" + ProcesseurArchitecture;
  if (!InformationsComplementaires.empty()) r += u";RestrictionsApiWindows=" + InformationsComplementaires;
  return r;
}

TypeInfoOS InfoOS() {
  static std::once_flag une;
  static TypeInfoOS cache;
  std::call_once(une, [] { cache.Remplir(); });
  return cache;
}

String InfoOSEnChaine() { return InfoOS().EnChaine(); }

String ConstruireUserAgentClientsHttp(IInformationApplication* AInformation, const TypeInfoOS& AInfoOS,
                                      bool AAvecNomMachine) {
  static const char16_t* const Plateformes[] = {u"32bit", u"64bit", u"64bit"};
  const auto plateforme = static_cast<size_t>(AInformation->GetPlateforme());
  return Format(u"%0:s%1:s/%2:s (%3:s; %4:s; Windows %5:s%6:s; %7:s; %8:s%9:s%10:s)",
                {AInformation->GetNom(), String(), AInformation->GetVersion().EnChaine(u"."),
                 String(plateforme < 3 ? Plateformes[plateforme] : u"64bit"),
                 CodePays(AInformation->GetPaysDistribution()), AInfoOS.Version,
                 AInfoOS.ServicePack.empty() ? String() : u" " + AInfoOS.ServicePack, AInfoOS.ProductType,
                 AInfoOS.ProcesseurArchitecture,
                 AInfoOS.InformationsComplementaires.empty() ? String() : u"; " + AInfoOS.InformationsComplementaires,
                 AAvecNomMachine ? u"; " + InfoOsNomDnsMachine() : String()});
}

} // namespace Quorlin
