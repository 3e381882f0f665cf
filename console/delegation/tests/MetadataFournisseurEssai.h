// An identity provider's metadata served over https on the loopback by
// tests/peers/serveur_https_fichiers.py, its authority trusted by the
// controller of the test (in the machine folders of its bench, before it
// starts): pysaml2's SAML metadata, or a file of tests/data.
#pragma once

#include "login/tests/FournisseurSamlEssai.h"
#include "tests/support/PairsReseauEssai.h"

#include <string>

namespace QuorlinTest::MetadataFournisseurEssai {

class TPairMetadataFournisseur {
public:
  explicit TPairMetadataFournisseur(const std::string& ANom)
      : FDossier(ANom),
        FServeur(FDossier.Chemin(), std::filesystem::path(QUORLIN_SOURCES) / "tests" / "peers" /
                                        "serveur_https_fichiers.py") {}

  // pysaml2's (idp_md.xml).  Empty when ready; else what went wrong.
  std::string Preparer(const std::filesystem::path& ACertificatsMachine) {
    std::string sortie;
    if (!EssaiLogin::ConstruireFichiersEssai("metadata_saml.py", FServeur.Www(), sortie))
      return "the SAML metadata could not be built (install python3-pysaml2: scripts/setup.sh):\n" + sortie;
    return Servir(ACertificatsMachine);
  }
  // The file AFichier of console/delegation/tests/data, under its name.
  std::string PreparerFichier(const std::filesystem::path& ACertificatsMachine, const std::string& AFichier) {
    std::filesystem::copy_file(std::filesystem::path(QUORLIN_SOURCES) / "console" / "delegation" / "tests" / "data" /
                                   AFichier,
                               FServeur.Www() / AFichier, std::filesystem::copy_options::overwrite_existing);
    return Servir(ACertificatsMachine);
  }
  Quorlin::String Url(const std::string& AFichier = "idp_md.xml") const {
    return u"https://127.0.0.1:" + Quorlin::IntToStr(FServeur.Port()) + u"/" + Quorlin::U(AFichier);
  }
  std::string Requetes() const { return FServeur.Requetes(); }

private:
  std::string Servir(const std::filesystem::path& ACertificatsMachine) {
    std::string sortie;
    if (!FServeur.Pret(sortie)) return sortie;
    std::filesystem::create_directories(ACertificatsMachine / "ROOT");
    std::filesystem::copy_file(FServeur.Autorite(), ACertificatsMachine / "ROOT" / "ca.pem",
                               std::filesystem::copy_options::overwrite_existing);
    return {};
  }
  Pairs::TDossier FDossier;
  Pairs::TServeurHttpsFichiersEssai FServeur;
};

} // namespace QuorlinTest::MetadataFournisseurEssai
