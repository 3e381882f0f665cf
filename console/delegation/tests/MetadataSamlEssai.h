// pysaml2's identity provider's metadata served over https on the loopback
// by tests/peers/serveur_https_fichiers.py, its authority trusted by the
// controller of the test (in the machine folders of its bench, before it
// starts).
#pragma once

#include "login/tests/FournisseurSamlEssai.h"
#include "tests/support/PairsReseauEssai.h"

#include <string>

namespace QuorlinTest::MetadataSamlEssai {

class TPairMetadataSaml {
public:
  explicit TPairMetadataSaml(const std::string& ANom)
      : FDossier(ANom),
        FServeur(FDossier.Chemin(), std::filesystem::path(QUORLIN_SOURCES) / "tests" / "peers" /
                                        "serveur_https_fichiers.py") {}

  // Empty when ready; else what went wrong.
  std::string Preparer(const std::filesystem::path& ACertificatsMachine) {
    std::string sortie;
    if (!EssaiLogin::ConstruireFichiersEssai("metadata_saml.py", FServeur.Www(), sortie))
      return "the SAML metadata could not be built (install python3-pysaml2: scripts/setup.sh):\n" + sortie;
    if (!FServeur.Pret(sortie)) return sortie;
    std::filesystem::create_directories(ACertificatsMachine / "ROOT");
    std::filesystem::copy_file(FServeur.Autorite(), ACertificatsMachine / "ROOT" / "ca.pem",
                               std::filesystem::copy_options::overwrite_existing);
    return {};
  }
  Quorlin::String Url() const {
    return u"https://127.0.0.1:" + Quorlin::IntToStr(FServeur.Port()) + u"/idp_md.xml";
  }
  std::string Requetes() const { return FServeur.Requetes(); }

private:
  Pairs::TDossier FDossier;
  Pairs::TServeurHttpsFichiersEssai FServeur;
};

} // namespace QuorlinTest::MetadataSamlEssai
