// npm oidc-provider on 127.0.0.1 over https (tests/peers/fournisseur-oidc.mjs):
// the client "client-smtp" with the secret "secret du client" posts to
// "/token"; "/token/introspection" tells whether an access token is active.
#pragma once

#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace MailEssai {

namespace fs = std::filesystem;

class TFournisseurOidcEssai {
public:
  static constexpr const char* IdClient = "client-smtp";
  static constexpr const char* SecretClient = "secret du client";

  // ADossier holds serveur.pem and serveur.key of the test authority; the
  // access tokens live ADureeJeton seconds.  The refresh token minted for
  // the account "jean"; empty when the provider did not start (the calling
  // test has failed), also when Node or the package is missing.
  std::string Demarrer(const fs::path& ADossier, int ADureeJeton = 3600) {
    using namespace QuorlinTest::Pairs;
    const std::string node = ProgrammeRequis("node", "nodejs");
    const fs::path peers = fs::path(QUORLIN_SOURCES) / "tests" / "peers";
    EXPECT_TRUE(fs::exists(peers / "node_modules" / "oidc-provider"))
        << "oidc-provider is missing: run scripts/setup.sh (npm ci in tests/peers)";
    FDossier = ADossier;
    FPort = PortLibre();
    Ecrire(Config(), "{\"port\":" + std::to_string(FPort) + ",\"cle\":\"" + (ADossier / "serveur.key").string() +
                         "\",\"certificat\":\"" + (ADossier / "serveur.pem").string() + "\",\"client_id\":\"" +
                         IdClient + "\",\"client_secret\":\"" + SecretClient +
                         "\",\"duree_jeton\":" + std::to_string(ADureeJeton) + "}");
    FProcessus = std::make_unique<TProcessus>(
        std::vector<std::string>{node, (peers / "fournisseur-oidc.mjs").string(), Config().string()}, Journal());
    for (int i = 0; i < 300; ++i) {
      const std::string journal = Lire(Journal());
      const size_t pret = journal.find("PRET ");
      if (pret != std::string::npos && journal.find('\n', pret) != std::string::npos) {
        const std::string ligne = journal.substr(pret, journal.find('\n', pret) - pret);
        return ligne.substr(ligne.rfind(' ') + 1);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << Lire(Journal());
    return std::string();
  }
  void Arreter() { FProcessus.reset(); }

  int Port() const { return FPort; }
  std::string Url(const std::string& AChemin) const { return "https://127.0.0.1:" + std::to_string(FPort) + AChemin; }
  // The requests the token endpoint received.
  int Requetes() const {
    const std::string n = QuorlinTest::Pairs::Lire(fs::path(Config().string() + ".requetes"));
    return n.empty() ? 0 : std::stoi(n);
  }
  // What the provider printed (its refusals).
  fs::path Journal() const { return FDossier / "oidc.log"; }
  // The introspection settings of the test SMTP server, as JSON.
  std::string Introspection(const fs::path& AAutorite) const {
    return "{\"url\":\"" + Url("/token/introspection") + "\",\"client_id\":\"" + IdClient +
           "\",\"client_secret\":\"" + SecretClient + "\",\"ca\":\"" + AAutorite.string() + "\"}";
  }

private:
  fs::path Config() const { return FDossier / "oidc.json"; }

  fs::path FDossier;
  int FPort = 0;
  std::unique_ptr<QuorlinTest::Pairs::TProcessus> FProcessus;
};

} // namespace MailEssai
