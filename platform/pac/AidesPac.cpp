/*
 * Answers the questions a proxy script asks about host names, addresses and dates. Name and
 * address questions go through the replaceable functions of the helper object, and their results
 * are reduced to text: one IPv4 address for the plain forms, a ";" list for the Ex forms. The date
 * and time tests copy their arguments, read the clock once, let a closing "GMT" choose the time
 * used, then turn the bounds into numbers for an inclusive range test. Malformed arguments give
 * false or an empty text rather than an exception. No state is kept between calls.
 */
#include "platform/pac/AidesPac.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <thread>

namespace Quorlin {

namespace AidesPacDetail {

char Minuscule(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// Compares without regard to ASCII case. An empty ending matches every text, so a caller for whom
// that is wrong must test for it first, as DnsDomainIs does.
bool FinitPar(std::string_view ATexte, std::string_view AFin) {
  if (AFin.size() > ATexte.size()) return false;
  return std::equal(AFin.begin(), AFin.end(), ATexte.end() - static_cast<std::ptrdiff_t>(AFin.size()),
                    [](char a, char b) { return Minuscule(a) == Minuscule(b); });
}

// Equal sizes make the suffix test cover the whole text, which gives a case-insensitive equality.
bool MemeNom(std::string_view A, std::string_view B) { return A.size() == B.size() && FinitPar(A, B); }

bool LireIPv4(std::string_view ATexte, uint32_t& AAdresse) {
  in_addr a{};
  if (ATexte.size() > 15 || inet_pton(AF_INET, std::string(ATexte).c_str(), &a) != 1) return false;
  // Host order puts the first number in the high byte, the same for address, pattern and mask, so
  // that they can be combined bit by bit.
  AAdresse = ntohl(a.s_addr);
  return true;
}

std::vector<std::string> Trier(std::vector<std::string> AAdresses) {
  // Only an IPv6 text holds a colon. The partition is stable, so each family keeps the order in
  // which the system gave it; ScriptWpad connects to the first address of such a list.
  std::stable_partition(AAdresses.begin(), AAdresses.end(),
                        [](const std::string& s) { return s.find(':') == std::string::npos; });
  return AAdresses;
}

std::string Joindre(const std::vector<std::string>& AListe) {
  std::string r;
  for (const auto& s : AListe) r += (r.empty() ? "" : ";") + s;
  return r;
}

// Both tables follow the numbering of std::tm (Sunday is 0, January is 0): Indice returns a
// position that is compared directly with tm_wday or tm_mon.
const char* const JoursPac[] = {"SUN", "MON", "TUE", "WED", "THU", "FRI", "SAT"};
const char* const MoisPac[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

int Indice(const char* const* ANoms, int ANombre, const std::string& ATexte) {
  for (int i = 0; i < ANombre; ++i)
    if (MemeNom(ANoms[i], ATexte)) return i;
  return -1;
}

// Drops a last "GMT" argument and tells which time to use.
const std::tm& Heure(std::vector<TAidesPac::TypeArgument>& AArgs, const TypeInstantPac& AInstant) {
  // Must run before the arguments are counted, since it shortens the list. The result refers into
  // AInstant, so the caller has to keep that object in a local variable while it uses the time.
  if (!AArgs.empty() && !AArgs.back().Nombre && MemeNom(AArgs.back().Texte, "GMT")) {
    AArgs.pop_back();
    return AInstant.Gmt;
  }
  return AInstant.Local;
}

// Inclusive range, wrapping when the start comes after the end.
bool DansIntervalle(long AValeur, long ADebut, long AFin) {
  // With days 5 to 1 (Friday to Monday), 6 passes because it is at least 5, 0 because it is at
  // most 1, and 3 fails both tests.
  return ADebut <= AFin ? ADebut <= AValeur && AValeur <= AFin : AValeur >= ADebut || AValeur <= AFin;
}

} // namespace AidesPacDetail

using namespace AidesPacDetail;

std::vector<std::string> ResoudreNomSysteme(const std::string& AHote) {
  std::vector<std::string> adresses;
  addrinfo indications{};
  indications.ai_family = AF_UNSPEC;
  // Asking for one socket type avoids getting each address once per type; repeats that remain are
  // dropped in the loop.
  indications.ai_socktype = SOCK_STREAM;
  addrinfo* resultat = nullptr;
  if (AHote.empty() || getaddrinfo(AHote.c_str(), nullptr, &indications, &resultat) != 0) return adresses;
  for (addrinfo* p = resultat; p; p = p->ai_next) {
    char texte[INET6_ADDRSTRLEN] = {};
    const void* brut = p->ai_family == AF_INET ? static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(p->ai_addr)->sin_addr)
                                               : static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(p->ai_addr)->sin6_addr);
    // The family is tested before inet_ntop reads through the pointer, so an entry of another
    // family is skipped.
    if ((p->ai_family == AF_INET || p->ai_family == AF_INET6) && inet_ntop(p->ai_family, brut, texte, sizeof texte) &&
        std::find(adresses.begin(), adresses.end(), texte) == adresses.end())
      adresses.emplace_back(texte);
  }
  freeaddrinfo(resultat);
  return Trier(std::move(adresses));
}

// Runs the lookup on its own thread and waits at most one second for it. A late result is written
// to the shared state and dropped with it.
std::vector<std::string> ResoudreNomBorne(const std::string& AHote) {
  struct TAttenteResolution {
    std::mutex Verrou;
    std::condition_variable Fin;
    bool Finie = false;
    std::vector<std::string> Adresses;
  };
  // Shared ownership, with the thread holding its own copies of the pointer and the name: the
  // thread may outlive this call, so it must not refer to anything on this stack.
  auto attente = std::make_shared<TAttenteResolution>();
  // The lookup cannot be interrupted: left to end alone when late.
  std::thread([attente, AHote] {
    // Done before the lock is taken. The waiter needs the same lock to return from wait_for, so a
    // lock held during the lookup would defeat the one-second limit.
    auto adresses = ResoudreNomSysteme(AHote);
    std::lock_guard<std::mutex> verrou(attente->Verrou);
    attente->Adresses = std::move(adresses);
    attente->Finie = true;
    attente->Fin.notify_all();
  }).detach();
  std::unique_lock<std::mutex> verrou(attente->Verrou);
  // The flag, not the notification, decides: a lookup that ended before the wait began is seen at
  // once, and a spurious wake-up goes on waiting.
  if (!attente->Fin.wait_for(verrou, std::chrono::seconds(1), [&] { return attente->Finie; })) return {};
  return std::move(attente->Adresses);
}

std::vector<std::string> AdressesMachine() {
  std::vector<std::string> adresses;
  ifaddrs* liste = nullptr;
  if (getifaddrs(&liste) != 0) return adresses;
  for (ifaddrs* p = liste; p; p = p->ifa_next) {
    // An interface may have no address at all, so the pointer is tested before the family is read.
    if (!p->ifa_addr || (p->ifa_addr->sa_family != AF_INET && p->ifa_addr->sa_family != AF_INET6)) continue;
    char texte[INET6_ADDRSTRLEN] = {};
    if (p->ifa_addr->sa_family == AF_INET) {
      auto* a = reinterpret_cast<sockaddr_in*>(p->ifa_addr);
      if ((ntohl(a->sin_addr.s_addr) >> 24) == 127) continue;
      inet_ntop(AF_INET, &a->sin_addr, texte, sizeof texte);
    } else {
      auto* a = reinterpret_cast<sockaddr_in6*>(p->ifa_addr);
      // Link-local addresses are left out along with the loopback: they mean something only
      // together with an interface, which the text form here does not carry.
      if (IN6_IS_ADDR_LOOPBACK(&a->sin6_addr) || IN6_IS_ADDR_LINKLOCAL(&a->sin6_addr)) continue;
      inet_ntop(AF_INET6, &a->sin6_addr, texte, sizeof texte);
    }
    adresses.emplace_back(texte);
  }
  freeifaddrs(liste);
  return Trier(std::move(adresses));
}

TypeInstantPac TypeInstantPac::Maintenant() {
  TypeInstantPac instant;
  // One reading serves both forms, so Local and Gmt describe the same second.
  std::time_t t = std::time(nullptr);
  localtime_r(&t, &instant.Local);
  gmtime_r(&t, &instant.Gmt);
  return instant;
}

bool TAidesPac::IsPlainHostName(std::string_view AHote) { return AHote.find('.') == std::string_view::npos; }

bool TAidesPac::DnsDomainIs(std::string_view AHote, std::string_view ADomaine) {
  return !ADomaine.empty() && FinitPar(AHote, ADomaine);
}

bool TAidesPac::LocalHostOrDomainIs(std::string_view AHote, std::string_view AHoteDomaine) {
  if (MemeNom(AHote, AHoteDomaine)) return true;
  return IsPlainHostName(AHote) && AHoteDomaine.size() > AHote.size() && AHoteDomaine[AHote.size()] == '.' &&
         MemeNom(AHoteDomaine.substr(0, AHote.size()), AHote);
}

int TAidesPac::DnsDomainLevels(std::string_view AHote) {
  return static_cast<int>(std::count(AHote.begin(), AHote.end(), '.'));
}

// "*" any run, "?" one character; linear in practice (one backtrack point).
bool TAidesPac::ShExpMatch(std::string_view ATexte, std::string_view AMotif) {
  // etoile is the place of the last star met and reprise the place in the text where the part
  // after it was last tried. Unlike the host name tests, letters are compared with their case.
  size_t t = 0, m = 0, etoile = std::string_view::npos, reprise = 0;
  while (t < ATexte.size()) {
    if (m < AMotif.size() && (AMotif[m] == '?' || AMotif[m] == ATexte[t])) {
      ++t;
      ++m;
    } else if (m < AMotif.size() && AMotif[m] == '*') {
      etoile = m++;
      reprise = t;
    } else if (etoile != std::string_view::npos) {
      // The last star takes one character more and the pattern restarts after it. With "*.com" on
      // "a.b.com", the try at the first dot fails on "b", and a later one succeeds from the second
      // dot.
      m = etoile + 1;
      t = ++reprise;
    } else {
      return false;
    }
  }
  while (m < AMotif.size() && AMotif[m] == '*') ++m;
  return m == AMotif.size();
}

std::string TAidesPac::DnsResolve(const std::string& AHote) const {
  uint32_t ip;
  // An IPv4 address is its own answer and costs no lookup. DnsResolveEx has no such shortcut and
  // hands even an address to the resolver.
  if (LireIPv4(AHote, ip)) return AHote;
  for (const auto& a : Resolveur ? Resolveur(AHote) : std::vector<std::string>())
    if (a.find(':') == std::string::npos) return a;
  return {};
}

std::string TAidesPac::DnsResolveEx(const std::string& AHote) const {
  return Joindre(Resolveur ? Resolveur(AHote) : std::vector<std::string>());
}

std::string TAidesPac::MyIpAddress() const {
  for (const auto& a : AdressesLocales ? AdressesLocales() : std::vector<std::string>())
    if (a.find(':') == std::string::npos) return a;
  // The loopback address stands in when no IPv4 address is found, so a script gets a usable text
  // here; the Ex form gives an empty one instead.
  return "127.0.0.1";
}

std::string TAidesPac::MyIpAddressEx() const {
  return Joindre(AdressesLocales ? AdressesLocales() : std::vector<std::string>());
}

bool TAidesPac::IsInNet(const std::string& AHote, std::string_view AMotif, std::string_view AMasque) const {
  uint32_t motif, masque, adresse;
  // Pattern and mask are checked first, so a malformed one costs no lookup.
  if (!LireIPv4(AMotif, motif) || !LireIPv4(AMasque, masque)) return false;
  std::string ip = DnsResolve(AHote);
  return LireIPv4(ip, adresse) && (adresse & masque) == (motif & masque);
}

bool TAidesPac::IsInNetEx(std::string_view AAdresse, std::string_view APrefixe) {
  size_t barre = APrefixe.find('/');
  // Requires one to three characters after the slash, which also keeps the length computed below
  // from overflowing.
  if (barre == std::string_view::npos || barre + 1 >= APrefixe.size() || APrefixe.size() - barre > 4) return false;
  int longueur = 0;
  for (char c : APrefixe.substr(barre + 1)) {
    if (c < '0' || c > '9') return false;
    longueur = longueur * 10 + (c - '0');
  }
  unsigned char a[16], p[16];
  std::string adresse(AAdresse), prefixe(APrefixe.substr(0, barre));
  // The address alone chooses the family; a prefix of the other family then fails to parse and the
  // answer is false.
  int famille = adresse.find(':') == std::string::npos ? AF_INET : AF_INET6;
  int octets = famille == AF_INET ? 4 : 16;
  if (longueur > octets * 8 || inet_pton(famille, adresse.c_str(), a) != 1 ||
      inet_pton(famille, prefixe.c_str(), p) != 1)
    return false;
  for (int i = 0; i < octets && longueur > 0; ++i, longueur -= 8) {
    // For a length of 20, two bytes are compared whole, then 4 bits remain and the mask is 0xF0;
    // the loop stops there. A length of 0 compares nothing and matches every address of the
    // family.
    unsigned char masque = longueur >= 8 ? 0xFF : static_cast<unsigned char>(0xFF << (8 - longueur));
    if ((a[i] & masque) != (p[i] & masque)) return false;
  }
  return true;
}

bool TAidesPac::WeekdayRange(const std::vector<TypeArgument>& AArgs) const {
  // Works on a copy because Heure removes the closing "GMT".
  auto args = AArgs;
  TypeInstantPac instant = Horloge();
  const std::tm& heure = Heure(args, instant);
  if (args.empty() || args.size() > 2) return false;
  int debut = Indice(JoursPac, 7, args[0].Texte);
  int fin = args.size() == 2 ? Indice(JoursPac, 7, args[1].Texte) : debut;
  // Indice gives -1 for an unknown name, and a number is refused even if its text were a day name.
  if (debut < 0 || fin < 0 || args[0].Nombre || args.back().Nombre) return false;
  return DansIntervalle(heure.tm_wday, debut, fin);
}

// Each bound is a day (1-31), a month name and/or a year (over 31), in the
// order day, month, year; the fields given by the first bound are compared.
bool TAidesPac::DateRange(const std::vector<TypeArgument>& AArgs) const {
  auto args = AArgs;
  TypeInstantPac maintenant = Horloge();
  const std::tm& heure = Heure(args, maintenant);
  struct TBorne {
    int Jour = -1, Mois = -1, Annee = -1;
  };
  auto lire = [](const std::vector<TypeArgument>& AValeurs, size_t ADebut, size_t ANombre, TBorne& ABorne) {
    for (size_t i = ADebut; i < ADebut + ANombre; ++i) {
      const auto& v = AValeurs[i];
      if (v.Nombre) {
        // A day is accepted only as the first field of its bound, so a small number after a month
        // or a year makes the whole call false.
        if (v.Valeur >= 1 && v.Valeur <= 31 && ABorne.Jour < 0 && ABorne.Mois < 0 && ABorne.Annee < 0)
          ABorne.Jour = static_cast<int>(v.Valeur);
        else if (v.Valeur > 31 && v.Valeur < 10000 && ABorne.Annee < 0)
          ABorne.Annee = static_cast<int>(v.Valeur);
        else
          return false;
      } else {
        int m = Indice(MoisPac, 12, v.Texte);
        if (m < 0 || ABorne.Mois >= 0 || ABorne.Annee >= 0) return false;
        ABorne.Mois = m;
      }
    }
    return true;
  };
  TBorne debut, fin;
  size_t n = args.size();
  if (n == 1) {
    if (!lire(args, 0, 1, debut)) return false;
    fin = debut;
  } else if (n == 2 || n == 4 || n == 6) {
    if (!lire(args, 0, n / 2, debut) || !lire(args, n / 2, n / 2, fin)) return false;
    // Both bounds must give the same fields: the keys are built from those of the first bound, and
    // a field absent from the second would enter its key as -1.
    if ((debut.Jour < 0) != (fin.Jour < 0) || (debut.Mois < 0) != (fin.Mois < 0) ||
        (debut.Annee < 0) != (fin.Annee < 0))
      return false;
  } else {
    return false;
  }
  // Packs the given fields into one number that sorts by date; 12 and 32 exceed the largest month
  // index and day. 24 DEC gives 11 * 32 + 24 = 376 and 6 JAN gives 6, so that range wraps and 31
  // DEC (383) is inside.
  auto cle = [&](const TBorne& ABorne, int AJour, int AMois, int AAnnee) {
    long c = 0;
    if (ABorne.Annee >= 0) c = AAnnee;
    if (ABorne.Mois >= 0) c = c * 12 + AMois;
    if (ABorne.Jour >= 0) c = c * 32 + AJour;
    return c;
  };
  long actuel = cle(debut, heure.tm_mday, heure.tm_mon, heure.tm_year + 1900);
  long d = cle(debut, debut.Jour, debut.Mois, debut.Annee), f = cle(debut, fin.Jour, fin.Mois, fin.Annee);
  // With a year, a range never wraps.
  if (debut.Annee >= 0) return d <= actuel && actuel <= f;
  return DansIntervalle(actuel, d, f);
}

bool TAidesPac::TimeRange(const std::vector<TypeArgument>& AArgs) const {
  auto args = AArgs;
  TypeInstantPac maintenant = Horloge();
  const std::tm& heure = Heure(args, maintenant);
  // The same limit of 0 to 60 serves hours, minutes and seconds alike; one value outside it makes
  // the call false.
  for (const auto& a : args)
    if (!a.Nombre || a.Valeur < 0 || a.Valeur > 60) return false;
  auto v = [&](size_t i) { return static_cast<long>(args[i].Valeur); };
  long secondes = heure.tm_hour * 3600L + heure.tm_min * 60L + heure.tm_sec;
  switch (args.size()) {
    case 1:
      return heure.tm_hour == v(0);
    case 2:  // whole hours, the end hour excluded
      // For 9 and 17 the range is 32400 to 61199, so 17:00:00 (61200) is already outside.
      return DansIntervalle(secondes, v(0) * 3600, v(1) * 3600 - 1);
    case 4:
      // The end minute counts in full: 8, 30, 17, 0 runs from 30600 to 61259, which is 17:00:59.
      return DansIntervalle(secondes, v(0) * 3600 + v(1) * 60, v(2) * 3600 + v(3) * 60 + 59);
    case 6:
      return DansIntervalle(secondes, v(0) * 3600 + v(1) * 60 + v(2), v(3) * 3600 + v(4) * 60 + v(5));
    default:
      return false;
  }
}

} // namespace Quorlin
