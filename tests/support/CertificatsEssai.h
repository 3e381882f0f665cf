// Fixture of the tests that need real encryption certificates: RSA
// certificates made by the openssl command in a temporary folder (PKCS#12,
// password "x"), with the process's certificate stores moved into it.
// Header-only: only suites that link the security library include it.
#pragma once

#include "security/Certificat.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

namespace QuorlinTest {

class TEssaiCertificatsChiffrement : public ::testing::Test {
protected:
  // False when the openssl command cannot make them (the test then skips).
  bool CreerCertificats(std::initializer_list<const char*> ANoms) {
    const std::string d = FDossier.Chemin().string();
    std::string script = "cd '" + d + "' && (";
    for (const char* nom : ANoms)
      script += std::string(" openssl req -x509 -newkey rsa:2048 -nodes -keyout ") + nom + ".key -out " + nom +
                ".pem -days 2 -subj '/CN=" + nom + "' -addext 'keyUsage=keyEncipherment' && openssl pkcs12 -export " +
                "-inkey " + nom + ".key -in " + nom + ".pem -passout pass:x -out " + nom + ".p12 &&";
    script += " true ) >/dev/null 2>&1";
    if (std::system(script.c_str()) != 0) return false;
    Quorlin::DefinirRacineMagasinsCertificats(false, Quorlin::U(d + "/utilisateur"));
    Quorlin::DefinirRacineMagasinsCertificats(true, Quorlin::U(d + "/machine"));
    return true;
  }
  void TearDown() override {
    Quorlin::DefinirRacineMagasinsCertificats(false, u"");
    Quorlin::DefinirRacineMagasinsCertificats(true, u"");
  }
  // With its private key.
  Quorlin::TRef<Quorlin::ICertificat> Certificat(const char* ANom) {
    std::ifstream f(FDossier.Chemin() / (std::string(ANom) + ".p12"), std::ios::binary);
    const Quorlin::TBytes conteneur{std::istreambuf_iterator<char>(f), {}};
    return Quorlin::ImporterPfx(conteneur, Quorlin::TypeMotDePasseOffusque::Create(u"x"),
                                Quorlin::TypeOptionStockageClesPriveesPfx::oscProcessus, false)
        ->Certificats()
        .front();
  }
  // Into the "MY" store of a scope, private key included.
  Quorlin::TRef<Quorlin::ICertificat> Installer(const char* ANom, bool AMachine) {
    Quorlin::TRef<Quorlin::ICertificat> c = Certificat(ANom);
    Quorlin::OuvrirMagasinCertificatsSysteme(u"MY", AMachine)->Ajouter(c.Get(), u"");
    return c;
  }

  TDossierTemporaire FDossier;
};

} // namespace QuorlinTest
