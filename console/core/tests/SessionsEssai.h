// Sessions of controllers for the tests of the manager and of the links:
// the signalled session without pages, and the factory that makes them as
// the console's own does.
#pragma once

#include "communication/UtilitaireInfoProtection.h"
#include "console/core/GestionOptionsDynamiques.h"
#include "console/core/GestionServeurAdministreSignale.h"
#include "http/hostconfig/ConfigAdminWindows.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace QuorlinTest::SessionsEssai {

using namespace Quorlin;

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

class TSessionEssai : public TGestionServeurAdministreSignale {
  QL_CLASSE(TSessionEssai, TGestionServeurAdministreSignale)
public:
  using TGestionServeurAdministreSignale::TGestionServeurAdministreSignale;
  std::shared_ptr<TCollectionAffichage> CreerCollectionAffichage() override { return nullptr; }
  std::unique_ptr<TGestionOptionsDynamiques> CreerGestionOptionsDynamiques() override { return nullptr; }
  void ApresConstruction() override {}
  String GetLibelleActionServiceWindows(uint8_t) override { return {}; }
  TypeParamGestionServiceWindows CreerParametresServiceWindows() override { return {}; }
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
    return Nouveau<TSessionEssai>(AFabrique, 1, AGUIDDeclaration, Verrouillage, FFile, FInformation.Get(), true,
                                  u"Icone", u"IconeGrande", TypeGenreApplicationQuorlin::GAQ_Roduruziva, FAttente.Get(),
                                  ClientSvcMaj, TUtilitaireInfoProtection::ConstruireInfoStd(FInformation.Get()).Get(),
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
