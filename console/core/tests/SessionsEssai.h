// What the tests of the manager add to those of the links: the factory of
// sessions the manager is given, and the environment of a console's
// folders.
#pragma once

#include "communication/UtilitaireInfoProtection.h"
#include "console/core/tests/ServeurAdministreEssai.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QuorlinTest::SessionsEssai {

using namespace Quorlin;
using ServeurAdministreEssai::TServeurAdministreEssai;

// Variables of the environment set for a test and given back after it.
// The folders of a console's files: its data (STATE_DIRECTORY counts for
// root, which the tests run as), its cache and its runtime sockets.
class TEnvironnementEssai {
public:
  TEnvironnementEssai() = default;
  ~TEnvironnementEssai() {
    for (auto it = FAvant.rbegin(); it != FAvant.rend(); ++it)
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
  }
  TEnvironnementEssai(const TEnvironnementEssai&) = delete;
  TEnvironnementEssai& operator=(const TEnvironnementEssai&) = delete;
  void Definir(const char* ANom, const std::string& AValeur) {
    const char* avant = std::getenv(ANom);
    FAvant.emplace_back(ANom, avant ? std::optional<std::string>(avant) : std::nullopt);
    ::setenv(ANom, AValeur.c_str(), 1);
  }
  void DefinirDonnees(const std::string& ADossier) {
    Definir("XDG_DATA_HOME", ADossier);
    Definir("STATE_DIRECTORY", ADossier);
  }

private:
  std::vector<std::pair<std::string, std::optional<std::string>>> FAvant;
};

// Sessions of the console AInformation for controllers, on the lock and the
// clock the test sets.
class TInstanciateurEssai : public TImplemente<TObjetInterfacable, IInstanciateurGestionServeurAdministre> {
  QL_CLASSE(TInstanciateurEssai, TObjetInterfacable)
public:
  TInstanciateurEssai(IInformationApplication* AInformation, IGestionTraitementDiffere* AFile, IAttente* AAttente)
      : FInformation(AInformation), FFile(AFile), FAttente(AAttente) {}
  TGestionServeurAdministreSignale* CreerGestionServeurAdministre(IFabriqueConnecteursServicesCommunication* AFabrique,
                                                                  const String& AGUIDDeclaration) override {
    Guids.push_back(AGUIDDeclaration);
    return Nouveau<TServeurAdministreEssai>(AFabrique, 1, AGUIDDeclaration, Verrouillage, FFile, FInformation.Get(),
                                            true, u"Icone", u"IconeGrande", TypeGenreApplicationQuorlin::GAQ_Roduruziva,
                                            FAttente.Get(), ClientSvcMaj,
                                            TUtilitaireInfoProtection::ConstruireInfoStd(FInformation.Get()).Get(),
                                            Horloge);
  }
  IVerrouillageAdministrationAuthentification* Verrouillage = nullptr;
  IClientSvcMajSecondaire* ClientSvcMaj = nullptr;
  TypeHorlogeTicks Horloge = nullptr;
  std::vector<String> Guids;

private:
  TRef<IInformationApplication> FInformation;
  IGestionTraitementDiffere* FFile;
  TRef<IAttente> FAttente;
};

} // namespace QuorlinTest::SessionsEssai
