/*
 * Splits a proxy script's answer at semicolons and each piece into words, then keeps the pieces
 * that match a known form exactly. The words are views into the answer, which must outlive them;
 * the entries own their text.
 */
#include "platform/pac/ReponsePac.h"

#include <cctype>

namespace Quorlin {

namespace ReponsePacDetail {

bool EstBlanc(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::vector<std::string_view> Mots(std::string_view AEntree) {
  std::vector<std::string_view> mots;
  size_t i = 0;
  while (i < AEntree.size()) {
    while (i < AEntree.size() && EstBlanc(AEntree[i])) ++i;
    size_t debut = i;
    while (i < AEntree.size() && !EstBlanc(AEntree[i])) ++i;
    if (i > debut) mots.push_back(AEntree.substr(debut, i - debut));
  }
  return mots;
}

// Only AMot is upper-cased, so AMotCle must be given in capitals. The letters are ASCII whatever
// the locale: 'd' is 100, less 32 is 68, 'D'.
bool MemeMotCle(std::string_view AMot, std::string_view AMotCle) {
  if (AMot.size() != AMotCle.size()) return false;
  for (size_t i = 0; i < AMot.size(); ++i)
    if ((AMot[i] >= 'a' && AMot[i] <= 'z' ? AMot[i] - 32 : AMot[i]) != AMotCle[i]) return false;
  return true;
}

// A host name or IPv4 address, or an IPv6 address in brackets, then a port.
bool EstHotePort(std::string_view AValeur) {
  // The last colon is the one before the port, even in "[::1]:8080". An unbracketed IPv6 address
  // fails later, as its host part still holds colons.
  size_t deuxPoints = AValeur.rfind(':');
  if (deuxPoints == std::string_view::npos || deuxPoints == 0) return false;
  std::string_view hote = AValeur.substr(0, deuxPoints), port = AValeur.substr(deuxPoints + 1);
  // Five digits at most keep numero at 99999 or below, so it cannot overflow before the range
  // test.
  if (port.empty() || port.size() > 5) return false;
  unsigned long numero = 0;
  for (char c : port) {
    if (c < '0' || c > '9') return false;
    numero = numero * 10 + static_cast<unsigned long>(c - '0');
  }
  if (numero == 0 || numero > 65535) return false;
  if (hote.front() == '[') {
    if (hote.size() < 4 || hote.back() != ']') return false;
    for (char c : hote.substr(1, hote.size() - 2))
      if (!(std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.')) return false;
    return true;
  }
  if (hote.size() > 253 || hote.front() == '.' || hote.front() == '-') return false;
  for (char c : hote)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_')) return false;
  return true;
}

} // namespace ReponsePacDetail

std::vector<TypeEntreeReponsePac> AnalyserReponsePac(std::string_view AReponse) {
  using namespace ReponsePacDetail;
  std::vector<TypeEntreeReponsePac> entrees;
  size_t debut = 0;
  while (debut <= AReponse.size()) {
    size_t fin = AReponse.find(';', debut);
    // Without this, fin + 1 would wrap to 0 after the last entry and the loop would start over.
    if (fin == std::string_view::npos) fin = AReponse.size();
    auto mots = Mots(AReponse.substr(debut, fin - debut));
    if (mots.size() == 1 && MemeMotCle(mots[0], "DIRECT"))
      entrees.push_back({true, {}});
    else if (mots.size() == 2 && MemeMotCle(mots[0], "PROXY") && EstHotePort(mots[1]))
      entrees.push_back({false, Utf8VersChaine(mots[1])});
    debut = fin + 1;
  }
  return entrees;
}

String ListeProxiesReponsePac(const std::vector<TypeEntreeReponsePac>& AEntrees) {
  String liste;
  for (const auto& e : AEntrees) {
    if (e.Direct) continue;
    // The separator goes between proxies only: a:1, DIRECT, b:2 gives "a:1;b:2".
    if (!liste.empty()) liste += u';';
    liste += e.Proxy;
  }
  return liste;
}

} // namespace Quorlin
