// What the tests of the running controller's delegations share: the
// delegations' section of the settings as the administration writes it, made
// in process, and that section added to a controller's settings file.
#pragma once

#include "login/delegation/GestionDelegationDAuthentification.h"
#include "programs/controller/tests/BancControleur.h"
#include "security/Certificat.h"
#include "tests/support/PersistanceMemoire.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace DelegationsControleurEssai {

using namespace Quorlin;
namespace fs = std::filesystem;

// The section "DelegationDAuthentification" a manager writes with the one
// certificate of the machine store of ACertificats as the common one, after
// AParametrer has set its delegations (the factory registrations are the
// caller's; the factory is emptied afterwards).  Empty when none was written.
inline std::string SectionDelegations(const fs::path& ACertificats,
                                      const std::function<void(IGestionDelegationDAuthentification*)>& AParametrer) {
  DefinirRacineMagasinsCertificats(true, U(ACertificats.string()));
  TRef<QuorlinTest::TPersistanceMemoire> persistance(Nouveau<QuorlinTest::TPersistanceMemoire>());
  String texte;
  {
    TRef<TGestionDelegationDAuthentificationMaitre> gestion(
        Nouveau<TGestionDelegationDAuthentificationMaitre>(persistance.Get(), nullptr, nullptr, nullptr, nullptr));
    const std::vector<TRef<ICertificat>> certificats = OuvrirMagasinCertificatsSysteme(u"MY", true)->Certificats();
    if (certificats.size() == 1) gestion->SetCertificatTLS(certificats.front().Get());
    AParametrer(gestion.Get());
    texte = persistance->Texte();
  }
  TFabriqueDelegationAuthentification::Nettoyer();
  DefinirRacineMagasinsCertificats(true, u"");
  const std::string xml = U8(texte);
  const size_t debut = xml.find("<DelegationDAuthentification");
  const std::string fin = "</DelegationDAuthentification>";
  const size_t f = xml.find(fin);
  if (debut == std::string::npos || f == std::string::npos) return {};
  return xml.substr(debut, f + fin.size() - debut);
}

// The settings' file with that section added.
inline void AjouterSectionParametres(const fs::path& ATravail, const std::string& ASection) {
  std::string parametres = ControleurEssai::LireFichierBanc(ATravail / "RoduruzivaVN.xcfg");
  const size_t fin = parametres.rfind("</ROOT>");
  if (fin != std::string::npos) parametres.insert(fin, ASection);
  std::ofstream(ATravail / "RoduruzivaVN.xcfg", std::ios::trunc) << parametres;
}

} // namespace DelegationsControleurEssai
