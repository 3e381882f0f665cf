// What the SAML login tests share, in this process and through the running
// controller: the Python scripts of data/ that build test files, pysaml2
// acting as the identity provider (data/idp_saml.py) and answering the
// AuthnRequest of a login address, and the data a rich client sends inside
// the TLS tunnel of the SAML login service.
#pragma once

#include "foundation/EncodageUrl.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/Chaine.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace EssaiLogin {

using namespace Quorlin;

// Runs a script of login/tests/data that builds test files in ADossier with
// Debian's python3 (where python3-pysaml2 installs), AArguments after the
// folder.  True when it printed "ok"; ASortie gets what it printed.  The
// scripts are found from the sources (QUORLIN_SOURCES) when the test's
// target gives them, from QUORLIN_TEST_DATA otherwise.
inline bool ConstruireFichiersEssai(const char* AScript, const std::filesystem::path& ADossier, std::string& ASortie,
                                    const std::string& AArguments = "") {
  namespace fs = std::filesystem;
#ifdef QUORLIN_SOURCES
  const fs::path dossier = fs::path(QUORLIN_SOURCES) / "login" / "tests" / "data";
#else
  const char* donnees = std::getenv("QUORLIN_TEST_DATA");
  const fs::path dossier = donnees ? fs::path(donnees) : fs::path(__FILE__).parent_path() / "data";
#endif
  const fs::path script = dossier / AScript;
  const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  FILE* f = ::popen((python + " '" + script.string() + "' '" + ADossier.string() + "' " + AArguments + " 2>&1").c_str(), "r");
  char ligne[4096];
  while (f && std::fgets(ligne, sizeof ligne, f)) ASortie += ligne;
  const int statut = f ? ::pclose(f) : -1;
  return statut == 0 && ASortie.find("ok") != std::string::npos;
}

// The extensions of a certificate for "localhost" that identity providers
// also encrypt assertions for.
inline constexpr char KExtensionsCertificatSaml[] =
    "subjectAltName=DNS:localhost\nextendedKeyUsage=serverAuth\nkeyUsage=digitalSignature,keyEncipherment\n";

// The pysaml2 identity provider of the folder ADossier: its keys and its
// metadata (idp_md.xml) are made by Preparer; it answers for the service
// provider whose metadata are ADossier/sp_md.xml, and trusts for encryption
// the authority of ADossier/ca.pem.
class TFournisseurSamlEssai {
public:
  explicit TFournisseurSamlEssai(std::filesystem::path ADossier) : FDossier(std::move(ADossier)) {}

  // True when pysaml2 made the provider; ASortie: what the script printed.
  bool Preparer(std::string& ASortie) const { return ConstruireFichiersEssai("idp_saml.py", FDossier, ASortie); }

  // The SAMLRequest parameter of a login address, decoded; empty without one.
  static String RequeteDe(const String& AUrl) {
    const size_t p = AUrl.find(u"SAMLRequest=");
    return p == String::npos ? String() : DecoderUrl(AUrl.substr(p + 12));
  }

  // The form the browser posts back for the request of AUrlLogin: AMode
  // "signe" or "chiffre", AOptions those of the script.  Empty, with what
  // the script printed in ASortie, on failure.
  String Repondre(const String& AUrlLogin, const std::string& AMode, std::string& ASortie,
                  const std::string& AOptions = "") const {
    std::ofstream(FDossier / "requete.txt") << U8(RequeteDe(AUrlLogin));
    return RepondreEncore(AMode, ASortie, AOptions);
  }
  // The last request answered again.
  String RepondreEncore(const std::string& AMode, std::string& ASortie, const std::string& AOptions = "") const {
    if (!ConstruireFichiersEssai("idp_saml.py", FDossier, ASortie, AMode + " " + AOptions)) return String();
    std::ifstream f(FDossier / "reponse.txt", std::ios::binary);
    return u"RelayState=x&SAMLResponse=" + EncoderUrlFormulaire(U(std::string(std::istreambuf_iterator<char>(f), {})));
  }

  const std::filesystem::path& Dossier() const { return FDossier; }

private:
  std::filesystem::path FDossier;
};

// The binary form of the data a client sends through the SAML tunnel: the
// delegation's identifier (in-memory layout) as a byte array, then the
// Response, the signature and its algorithm as strings, each a 32-bit
// little-endian length and its UTF-8 bytes.
inline TBytes DonneesTunnelSamlEssai(const String& AReponse, const TGUID& ADelegation) {
  TBytes d;
  auto longueur = [&d](uint32_t ALongueur) {
    for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(ALongueur >> (8 * i)));
  };
  longueur(16);
  for (int i = 0; i < 4; ++i) d.push_back(static_cast<uint8_t>(ADelegation.D1 >> (8 * i)));
  for (int i = 0; i < 2; ++i) d.push_back(static_cast<uint8_t>(ADelegation.D2 >> (8 * i)));
  for (int i = 0; i < 2; ++i) d.push_back(static_cast<uint8_t>(ADelegation.D3 >> (8 * i)));
  d.insert(d.end(), ADelegation.D4.begin(), ADelegation.D4.end());
  for (const String& s : {AReponse, String(), String()}) {
    const std::string u = U8(s);
    longueur(static_cast<uint32_t>(u.size()));
    d.insert(d.end(), u.begin(), u.end());
  }
  return d;
}

} // namespace EssaiLogin
