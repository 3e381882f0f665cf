// Helpers of the cryptography tests: hexadecimal, fixtures and the openssl
// command line used as an independent reference.
#pragma once

#include "platform/rtl/Chaine.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace QuorlinTest {

inline std::string Hexa(const Quorlin::TBytes& AOctets) {
  static const char* chiffres = "0123456789abcdef";
  std::string r;
  for (uint8_t o : AOctets) {
    r += chiffres[o >> 4];
    r += chiffres[o & 15];
  }
  return r;
}

inline Quorlin::TBytes Octets(const std::string& AHexa) {
  Quorlin::TBytes r;
  for (size_t i = 0; i + 1 < AHexa.size(); i += 2) r.push_back(uint8_t(std::stoi(AHexa.substr(i, 2), nullptr, 16)));
  return r;
}

inline Quorlin::TBytes OctetsTexte(const std::string& ATexte) { return Quorlin::TBytes(ATexte.begin(), ATexte.end()); }

inline std::filesystem::path Donnee(const char* ANom) {
  const char* dossier = std::getenv("QUORLIN_TEST_DATA");
  return (dossier ? std::filesystem::path(dossier) : std::filesystem::path(__FILE__).parent_path() / "data") / ANom;
}

inline Quorlin::TBytes LireFichier(const std::filesystem::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return Quorlin::TBytes(std::istreambuf_iterator<char>(f), {});
}

inline bool OpensslPresent() { return std::system("openssl version >/dev/null 2>&1") == 0; }

// Standard output of `openssl <AArguments>` (arguments are the tests' own
// constants); false when the command fails.
inline bool Openssl(const std::string& AArguments, Quorlin::TBytes& ASortie) {
  std::string commande = "openssl " + AArguments + " 2>/dev/null";
  FILE* f = popen(commande.c_str(), "r");
  if (!f) return false;
  ASortie.clear();
  uint8_t tampon[4096];
  size_t n;
  while ((n = fread(tampon, 1, sizeof tampon, f)) > 0) ASortie.insert(ASortie.end(), tampon, tampon + n);
  return pclose(f) == 0;
}

#define QL_EXIGER_OPENSSL() \
  if (!::QuorlinTest::OpensslPresent()) GTEST_SKIP() << "openssl command not found"

} // namespace QuorlinTest
