#include "foundation/LigneDeCommande.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

namespace Quorlin {

namespace {

std::vector<String> LireLigneDeCommandeDuProcessus() {
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  std::string tout((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<String> r;
  size_t debut = 0;
  while (debut < tout.size()) {
    size_t fin = tout.find('\0', debut);
    if (fin == std::string::npos) fin = tout.size();
    r.push_back(U(std::string_view(tout).substr(debut, fin - debut)));
    debut = fin + 1;
  }
  return r;
}

struct TEtat {
  std::mutex Verrou;
  std::optional<std::vector<String>> Parametres;
  int32_t Nombre = 0;  // 0: not counted yet
};

TEtat& Etat() {
  static TEtat e;
  return e;
}

// A copy, so that readers never see a list being replaced.
std::vector<String> Parametres(int32_t& ANombre) {
  TEtat& e = Etat();
  std::lock_guard verrou(e.Verrou);
  if (!e.Parametres) e.Parametres = LireLigneDeCommandeDuProcessus();
  if (e.Nombre <= 0) {
    int32_t n = 0;
    for (size_t i = 1; i < e.Parametres->size() && (*e.Parametres)[i] != u"--"; ++i) ++n;
    e.Nombre = n;
  }
  ANombre = e.Nombre;
  return *e.Parametres;
}

} // namespace

void TLigneDeCommande::DefinirParametres(std::vector<String> AParametres) {
  TEtat& e = Etat();
  std::lock_guard verrou(e.Verrou);
  if (AParametres.empty())
    e.Parametres.reset();
  else
    e.Parametres = std::move(AParametres);
  e.Nombre = 0;
}

int32_t TLigneDeCommande::ParamCount() {
  int32_t n = 0;
  Parametres(n);
  return n;
}

String TLigneDeCommande::ParamStr(int32_t AIndice) {
  int32_t n = 0;
  std::vector<String> p = Parametres(n);
  if (AIndice < 0 || AIndice > n || size_t(AIndice) >= p.size()) return String();
  return p[size_t(AIndice)];
}

std::vector<String> TLigneDeCommande::TousLesParametres() {
  int32_t n = 0;
  std::vector<String> p = Parametres(n);
  if (!p.empty()) p.erase(p.begin());
  return p;
}

bool TLigneDeCommande::IemeParametreEst(int32_t AIndice, StringView ACommutateur) {
  const String p = ParamStr(AIndice);
  return p.size() == ACommutateur.size() + 1 && (p[0] == u'-' || p[0] == u'/') &&
         StringView(p).substr(1) == ACommutateur;
}

bool TLigneDeCommande::ParametrePresent(StringView ACommutateur) {
  const int32_t n = ParamCount();
  for (int32_t i = 0; i <= n; ++i)
    if (IemeParametreEst(i, ACommutateur)) return true;
  return false;
}

bool TLigneDeCommande::ValeurParam(StringView ACommutateur, String& AValeur) {
  const int32_t n = ParamCount();
  for (int32_t i = 0; i <= n; ++i) {
    if (!IemeParametreEst(i, ACommutateur)) continue;
    AValeur = ParamStr(i + 1);
    return !ParametreEstUneOption(AValeur);
  }
  return false;
}

bool TLigneDeCommande::ParametreEstUneOption(StringView ATexte) {
  if (ATexte.empty()) return false;
  if (ATexte[0] == u'-') return true;
  // "/var/lib/x" is a path given as a value, "/x" a switch.
  return ATexte[0] == u'/' && ATexte.find(u'/', 1) == StringView::npos;
}

std::optional<int> TLigneDeCommande::RepondreQuestion(const char* AAide, const char* ANom,
                                                    const std::string& AVersion) {
  const String mot = ParamStr(1);
  int ecrit = 0;
  if (mot == u"-h" || mot == u"--help" || mot == u"/?" || mot == u"-help")
    ecrit = std::printf(AAide, ANom);
  else if (mot == u"--version")
    ecrit = std::printf("%s %s\n", ANom, AVersion.c_str());
  else
    return std::nullopt;
  // A script that asked learns when it did not get the answer.
  return ecrit > 0 && std::fflush(stdout) == 0 ? 0 : 1;
}

} // namespace Quorlin
