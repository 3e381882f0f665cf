// Sessions of controllers for the tests of the manager and of the links:
// the signalled session without pages, and the factory that makes them as
// the console's own does.
#pragma once

#include "communication/UtilitaireInfoProtection.h"
#include "console/core/GestionOptionsDynamiques.h"
#include "console/core/GestionServeurAdministreSignale.h"
#include "http/hostconfig/ConfigAdminWindows.h"

#include <vector>

namespace QuorlinTest::SessionsEssai {

using namespace Quorlin;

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
