// The peers of the tests of proxies that ask for credentials, on the
// loopback: a page served by nginx, tinyproxy asking for Basic credentials
// ("moi" / "secret-basique") and squid for Digest ones ("moi" / "secret").
#pragma once

#include "platform/rtl/Chaine.h"
#include "tests/support/PairsReseauEssai.h"

#include <filesystem>
#include <string>
#include <vector>

namespace QuorlinTest {

struct TPairsProxiesAuth {
  struct TCas {
    const char* Nom;
    int Port;
    const char* MotDePasse;
  };
  explicit TPairsProxiesAuth(const char* ADossier)
      : Www(ADossier), Nginx(Www.Chemin()), Basique("moi", "secret-basique"), Digest(true),
        Page(u"http://127.0.0.1:" + Quorlin::IntToStr(Nginx.Port()) + u"/page.txt") {
    Pairs::Ecrire(Www.Chemin() / "page.txt", "bonjour");
  }
  std::vector<TCas> Cas() const { return {{"Basic", Basique.Port(), "secret-basique"}, {"Digest", Digest.Port(), "secret"}}; }

  Pairs::TDossier Www;
  Pairs::TNginxEssai Nginx;
  Pairs::TTinyproxyEssai Basique;
  Pairs::TSquidEssai Digest;
  const Quorlin::String Page;
};

// Every file of a folder, one after the other: what was stored.
inline std::string TexteDossier(const std::filesystem::path& ADossier) {
  std::string tout;
  for (const auto& e : std::filesystem::recursive_directory_iterator(ADossier))
    if (e.is_regular_file()) tout += Pairs::Lire(e.path());
  return tout;
}

} // namespace QuorlinTest
