// The functions a proxy script may call, in plain C++ so that they are tested
// alone.  Names are resolved only through the resolver given; nothing else
// reaches outside the process.
#pragma once

#include <ctime>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorlin {

// Addresses of a host name in text form (IPv4 and IPv6), empty when unknown.
using TResolveurPac = std::function<std::vector<std::string>(const std::string& AHote)>;

// The system's resolver (getaddrinfo), IPv4 addresses first.
std::vector<std::string> ResoudreNomSysteme(const std::string& AHote);
// The same, given up (no address) after one second: a script's run must
// not outlast its bound waiting for a slow DNS server.
std::vector<std::string> ResoudreNomBorne(const std::string& AHote);
// The machine's addresses (getifaddrs), loopback excluded, IPv4 first.
std::vector<std::string> AdressesMachine();

// The clock of the date and time functions: local and universal time.
struct TypeInstantPac {
  std::tm Local{};
  std::tm Gmt{};
  static TypeInstantPac Maintenant();
};

struct TAidesPac {
  TResolveurPac Resolveur = ResoudreNomBorne;
  std::function<std::vector<std::string>()> AdressesLocales = AdressesMachine;
  std::function<TypeInstantPac()> Horloge = TypeInstantPac::Maintenant;

  static bool IsPlainHostName(std::string_view AHote);
  static bool DnsDomainIs(std::string_view AHote, std::string_view ADomaine);
  static bool LocalHostOrDomainIs(std::string_view AHote, std::string_view AHoteDomaine);
  static int DnsDomainLevels(std::string_view AHote);
  static bool ShExpMatch(std::string_view ATexte, std::string_view AMotif);
  // The first IPv4 address ('' when none); with Ex, every address joined by ";".
  std::string DnsResolve(const std::string& AHote) const;
  std::string DnsResolveEx(const std::string& AHote) const;
  bool IsResolvable(const std::string& AHote) const { return !DnsResolve(AHote).empty(); }
  bool IsResolvableEx(const std::string& AHote) const { return !DnsResolveEx(AHote).empty(); }
  std::string MyIpAddress() const;
  std::string MyIpAddressEx() const;
  // AHote: a name or an IPv4 address; the pattern and mask, dotted IPv4.
  bool IsInNet(const std::string& AHote, std::string_view AMotif, std::string_view AMasque) const;
  // AAdresse: IPv4 or IPv6; APrefixe: "address/length".
  static bool IsInNetEx(std::string_view AAdresse, std::string_view APrefixe);
  // The arguments as the script gave them: numbers or texts ("GMT" last).
  struct TypeArgument {
    bool Nombre = false;
    double Valeur = 0;
    std::string Texte;
  };
  bool WeekdayRange(const std::vector<TypeArgument>& AArgs) const;
  bool DateRange(const std::vector<TypeArgument>& AArgs) const;
  bool TimeRange(const std::vector<TypeArgument>& AArgs) const;
};

} // namespace Quorlin
