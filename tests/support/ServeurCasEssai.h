// The CAS server of the tests (tests/peers/serveur_cas.py) on the loopback
// address, over https with a certificate of a test authority for
// "localhost", or over plain http.  Its tickets are set by writing a JSON
// file it reads on each request; every request it received is read back
// from its log.  The test's target defines QUORLIN_SOURCES.
// Header-only, without gtest.
#pragma once

#include "tests/support/PairsReseauEssai.h"

#include <memory>
#include <sstream>

namespace QuorlinTest::Pairs {

class TServeurCasEssai {
public:
  explicit TServeurCasEssai(bool AHttps = true) : FHttps(AHttps) {
    // Debian's interpreter, whose ssl module the script relies on.
    const std::string python = "/usr/bin/python3";
    if (::access(python.c_str(), X_OK) != 0)
      throw std::runtime_error("python3 is missing: install the Debian package python3 (scripts/setup.sh)");
    FAutorite.Signer("cas", "localhost");
    Tickets("{}");
    FPort = PortLibre();
    const fs::path d = FDossier.Chemin();
    std::vector<std::string> arguments{python,
                                       (fs::path(QUORLIN_SOURCES) / "tests" / "peers" / "serveur_cas.py").string(),
                                       std::to_string(FPort),
                                       (d / "cas.pem").string(),
                                       (d / "cas.key").string(),
                                       (d / "tickets.json").string(),
                                       (d / "requetes.log").string()};
    if (!AHttps) arguments.push_back("http");
    FProcessus = std::make_unique<TProcessus>(arguments, d / "sortie.log");
    if (!AttendrePort(FPort)) throw std::runtime_error("the CAS peer did not start: " + Lire(d / "sortie.log"));
  }

  // The JSON of tickets.json (see the script).
  void Tickets(const std::string& AJson) const { Ecrire(FDossier.Chemin() / "tickets.json", AJson); }
  // The server's base URL, with the path that follows it.
  std::string Url(const std::string& AChemin = "") const {
    return std::string(FHttps ? "https" : "http") + "://localhost:" + std::to_string(FPort) + AChemin;
  }
  int Port() const { return FPort; }
  // PEM of the authority that signed the server's certificate.
  fs::path Autorite() const { return FAutorite.Certificat(); }
  const TAutoriteEssai& AutoriteEssai() const { return FAutorite; }
  const fs::path& Dossier() const { return FDossier.Chemin(); }
  // One JSON object per request received, in order.
  std::vector<std::string> Requetes() const {
    std::vector<std::string> lignes;
    std::istringstream flux(Lire(FDossier.Chemin() / "requetes.log"));
    for (std::string l; std::getline(flux, l);) lignes.push_back(l);
    return lignes;
  }

private:
  TDossier FDossier{"cas"};
  TAutoriteEssai FAutorite{FDossier.Chemin()};
  bool FHttps;
  int FPort = 0;
  std::unique_ptr<TProcessus> FProcessus;
};

} // namespace QuorlinTest::Pairs
