// The ground of the tests of the delegations on a running controller: the
// controller's delegation service journalled on the console's side (the
// names of the calls made, the last assignments sent), the entity that
// reaches it through that journal, and the fixture logged in on it.
#pragma once

#include "console/delegation/GestionASDelegationsAuthentification.h"
#include "console/settings/tests/ControleurConnecteEssai.h"
#include "console/settings/tests/EntiteControleurEssai.h"
#include "tests/support/PairsReseauEssai.h"
#include "ui/html/ImplGestionCacheImages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace QuorlinTest::DelegationsJournaliseesEssai {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;

// The controller's service as the console reaches it, with the names of
// the calls made and the last assignments sent.
class TServiceJournalise
    : public TImplemente<TObjetInterfacable, IServiceASGestionDelegationsAuthentifications> {
  QL_CLASSE(TServiceJournalise, TObjetInterfacable)
public:
  TServiceJournalise(IServiceASGestionDelegationsAuthentifications* AReel, std::vector<std::string>& AAppels,
                     TArrayAffectationProtocole& AAffectations)
      : FReel(AReel), FAppels(AAppels), FAffectations(AAffectations) {}

  void GetInfos(TBytes& E, bool& G, TArrayDelegationAuthentification& D) override {
    FAppels.push_back("GetInfos");
    FReel->GetInfos(E, G, D);
    if (ApresGetInfos) ApresGetInfos(D);
  }
  TGUID CreerParametresCas(const String& N, const String& U, const TypeParamAuthCas& P) override {
    FAppels.push_back("CreerParametresCas");
    return FReel->CreerParametresCas(N, U, P);
  }
  void ModifierParametresCas(const TGUID& I, const String& N, const String& U, const TypeParamAuthCas& P) override {
    FAppels.push_back("ModifierParametresCas");
    FReel->ModifierParametresCas(I, N, U, P);
  }
  TGUID CreerParametresWsFed(const String& N, const String& U, const TypeParamAuthWsFed& P) override {
    FAppels.push_back("CreerParametresWsFed");
    return FReel->CreerParametresWsFed(N, U, P);
  }
  void ModifierParametresWsFed(const TGUID& I, const String& N, const String& U, const TypeParamAuthWsFed& P,
                               bool F) override {
    FAppels.push_back("ModifierParametresWsFed");
    FReel->ModifierParametresWsFed(I, N, U, P, F);
  }
  TGUID CreerParametresSaml(const String& N, const String& U, const String& M, const String& I, bool A, bool B,
                            bool C) override {
    FAppels.push_back("CreerParametresSaml");
    const TGUID id = FReel->CreerParametresSaml(N, U, M, I, A, B, C);
    // Once only.
    if (std::function<void()> apres = std::exchange(ApresCreation, nullptr)) apres();
    return id;
  }
  void ModifierParametresSaml(const TGUID& G, const String& N, const String& U, const String& M, const String& I,
                              bool A, bool B, bool C) override {
    FAppels.push_back("ModifierParametresSaml");
    FReel->ModifierParametresSaml(G, N, U, M, I, A, B, C);
  }
  void AffecterEmpreinteCertificat(const TBytes& E) override {
    FAppels.push_back("AffecterEmpreinteCertificat");
    FReel->AffecterEmpreinteCertificat(E);
  }
  void AffecterActif(TypeDelegationAuthentification P, const TGUID& I, bool A) override {
    FAppels.push_back("AffecterActif");
    FReel->AffecterActif(P, I, A);
  }
  void AffecterModesDeLoginOuEspaces(const TArrayAffectationProtocole& A) override {
    FAppels.push_back("AffecterModesDeLoginOuEspaces");
    FAffectations = A;
    FReel->AffecterModesDeLoginOuEspaces(A);
  }
  void SupprimerConfiguration(TypeDelegationAuthentification P, const TGUID& I) override {
    FAppels.push_back("SupprimerConfiguration");
    FReel->SupprimerConfiguration(P, I);
  }
  String GetFederationMetadata() override {
    FAppels.push_back("GetFederationMetadata");
    return FReel->GetFederationMetadata();
  }
  // Run on the controller's side of the call, once the set is made.
  static inline std::function<void()> ApresCreation;
  // What the console reads of the descriptions, changed so.
  static inline std::function<void(TArrayDelegationAuthentification&)> ApresGetInfos;

private:
  TRef<IServiceASGestionDelegationsAuthentifications> FReel;
  std::vector<std::string>& FAppels;
  TArrayAffectationProtocole& FAffectations;
};

// The controller's entity whose delegation service goes through the
// journal above.
class TEntiteJournalisee : public TGestionServeurAdministreRoduruzivaVN {
  QL_CLASSE(TEntiteJournalisee, TGestionServeurAdministreRoduruzivaVN)
public:
  using TGestionServeurAdministreRoduruzivaVN::TGestionServeurAdministreRoduruzivaVN;
  bool TryGetServiceDeGuid(const TGUID& AGuid, TRef<IInterface>& AService) override {
    if (!TGestionServeurAdministreRoduruzivaVN::TryGetServiceDeGuid(AGuid, AService)) return false;
    if (AGuid == IServiceASGestionDelegationsAuthentifications::IID) {
      TRef<IServiceASGestionDelegationsAuthentifications> reel =
          Supports<IServiceASGestionDelegationsAuthentifications>(AService);
      AService = TRef<IInterface>(static_cast<IServiceASGestionDelegationsAuthentifications*>(
          Nouveau<TServiceJournalise>(reel.Get(), Appels, Affectations)));
    }
    return true;
  }
  // The controller's own, past the journal.
  TRef<IServiceASGestionDelegationsAuthentifications> ServiceReel() {
    TRef<IInterface> service;
    TGestionServeurAdministreRoduruzivaVN::TryGetServiceDeGuid(IServiceASGestionDelegationsAuthentifications::IID,
                                                               service);
    return Supports<IServiceASGestionDelegationsAuthentifications>(service);
  }
  std::vector<std::string> Appels;
  TArrayAffectationProtocole Affectations;
};

class TEssaiDelegationsJournalisees : public QuorlinTest::ControleurConnecteEssai::TEssaiControleurConnecte {
protected:
  using DA = TypeDelegationAuthentification;
  // Only the commands re-read the delegations.
  ::testing::AssertionResult Connecter() {
    if (::testing::AssertionResult r = TEssaiControleurConnecte::Connecter(); !r) return r;
    FEntite->ActiverActualisation(false);
    FGestion = FEntite->GetObjet<TGestionASDelegationsAuthentification>();
    if (!FGestion) return ::testing::AssertionFailure() << "no delegation management in the entity";
    return ::testing::AssertionSuccess();
  }
  TGestionServeurAdministreRoduruzivaVN* CreerEntite(IFabriqueConnecteursServicesCommunication* AFabrique) override {
    TypeServicesConsoleRoduruzivaVN services;
    services.Attente = FConsole->Attente;
    services.GestionTraitementDiffere = TRef<IGestionTraitementDiffere>(FConsole->Traitements.Get());
    services.InformationApplication = InformationConsole();
    services.IdentiteClient = TUtilitaireInfoProtection::ConstruireInfoStd(services.InformationApplication.Get());
    // The program's pictures, as the pages draw them.
    services.CacheImages = TRef<IGestionCacheImages>(Nouveau<TGestionCacheImages>(uint8_t(0), false));
    FJournalisee = Nouveau<TEntiteJournalisee>(
        AFabrique, u"{5B7E2C1A-8D3F-4E6B-9A0C-2F1E3D4C5B6A}",
        static_cast<IVerrouillageAdministrationAuthentification*>(FConsole->Verrou.Get()), services);
    FConsole->Verrou->Active = FJournalisee;
    return FJournalisee;
  }
  // The calls the command made.
  std::vector<std::string> Appels(const std::function<void()>& ACommande) {
    FJournalisee->Appels.clear();
    ACommande();
    return FJournalisee->Appels;
  }
  const TypeGestionParametreDelegationAuth* Entree(const TGUID& AId) const {
    for (const TypeGestionParametreDelegationAuth& e : FGestion->Parametres())
      if (e.IdParametres == AId) return &e;
    return nullptr;
  }

  TEntiteJournalisee* FJournalisee = nullptr;  // FEntite
  TGestionASDelegationsAuthentification* FGestion = nullptr;
};

using VA = std::vector<std::string>;

// A certificate for localhost, with its key, in the machine's personal
// store under the controller's certificate folder (the console reads the
// same folders), the test authority trusted; the default folders back at
// the end.
class TMagasinMachineEssai {
public:
  TMagasinMachineEssai(const std::filesystem::path& ACertificats, const std::string& ANom)
      : FPki(ANom), FAutorite(FPki.Chemin()) {
    namespace fs = std::filesystem;
    FAutorite.Signer("serveur", "localhost");
    fs::create_directories(ACertificats / "MY");
    fs::copy_file(FPki.Chemin() / "serveur.pem", ACertificats / "MY" / "serveur.pem");
    fs::copy_file(FPki.Chemin() / "serveur.key", ACertificats / "MY" / "serveur.key");
    fs::create_directories(ACertificats / "ROOT");
    fs::copy_file(FAutorite.Certificat(), ACertificats / "ROOT" / "ca.pem");
    DefinirRacineMagasinsCertificats(true, U(ACertificats.string()));
  }
  ~TMagasinMachineEssai() { DefinirRacineMagasinsCertificats(true, u""); }
  TMagasinMachineEssai(const TMagasinMachineEssai&) = delete;
  TMagasinMachineEssai& operator=(const TMagasinMachineEssai&) = delete;
  // The certificate's PEM text.
  std::string Pem() const { return QuorlinTest::Pairs::Lire(FPki.Chemin() / "serveur.pem"); }

private:
  QuorlinTest::Pairs::TDossier FPki;
  QuorlinTest::Pairs::TAutoriteEssai FAutorite;
};

} // namespace QuorlinTest::DelegationsJournaliseesEssai
