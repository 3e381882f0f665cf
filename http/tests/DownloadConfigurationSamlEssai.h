// The SAML configuration download as curl fetches it from a test server on
// the loopback address, with the checks every download must pass: an
// attachment named "configurationSaml.xml" of XML type holding a document
// with its own ID and no private key.
#pragma once

#include "http/tests/ServeurHttpEssai.h"

#include <regex>
#include <string>

namespace QuorlinTest {

struct TTelechargementConfigurationSaml {
  TReponseEssai Reponse;
  // The document's ID; empty when the download failed its checks.
  std::string Id;
};

inline std::string CommandeTelechargementConfigurationSaml(int APort) {
  return Pairs::ProgrammeRequis("curl", "curl") + " -s -D - --http1.1 http://127.0.0.1:" + std::to_string(APort) +
         "/download/configurationSaml.xml";
}

// ACommande: the curl command; ARecuperer: what runs it while the server serves.
template <class TRecuperer>
TTelechargementConfigurationSaml TelechargerConfigurationSaml(TRecuperer&& ARecuperer, const std::string& ACommande) {
  TTelechargementConfigurationSaml t;
  t.Reponse = LireReponse(ARecuperer(ACommande));
  const TReponseEssai& r = t.Reponse;
  EXPECT_TRUE(r.Recue);
  EXPECT_EQ(r.Statut, 200);
  EXPECT_EQ(r.Entete("content-disposition"), "attachment; filename=\"configurationSaml.xml\"");
  EXPECT_NE(r.Entete("content-type").find("xml"), std::string::npos) << r.Entete("content-type");
  EXPECT_EQ(r.Corps.find("PRIVATE"), std::string::npos);
  std::smatch m;
  if (std::regex_search(r.Corps, m, std::regex("ID=\"(_[0-9A-Fa-f-]{36})\""))) t.Id = m[1];
  EXPECT_FALSE(t.Id.empty()) << r.Corps;
  return t;
}

} // namespace QuorlinTest
