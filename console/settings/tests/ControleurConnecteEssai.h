// The console's entity of a running controller, logged in as its first
// super administrator with the copy of its base loaded: the ground of the
// tests of the pages and dialogs that change the controller's settings.
#pragma once

#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/settings/GestionASBaseUTI.h"
#include "console/settings/GestionServeurAdministreRoduruzivaVN.h"

#include "console/core/I_VerrouillageAdministrationAuthentification.h"
#include "security/SessionsClientsHttp.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace QuorlinTest::ControleurConnecteEssai {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;

class TEssaiControleurConnecte : public TEssaiConsole {
protected:
  // Started, reached and logged in; the copy open.
  ::testing::AssertionResult Connecter() {
    if (!FControleur.Demarrer()) return ::testing::AssertionFailure() << "controller not started";
    FExecution.emplace(FControleur.Banc.Execution());
    FFabrique = TRef<IFabriqueConnecteursServicesCommunication>(
        Nouveau<TFabriqueConnecteursClientsTubesNommes>(FControleur.NomTube()));
    TypeServicesConsoleRoduruzivaVN services;
    services.Attente = FConsole->Attente;
    services.GestionTraitementDiffere = TRef<IGestionTraitementDiffere>(FConsole->Traitements.Get());
    services.InformationApplication = InformationConsole();
    services.IdentiteClient = TUtilitaireInfoProtection::ConstruireInfoStd(services.InformationApplication.Get());
    TRef<TInstanciateurGestionServeurAdministreRoduruzivaVN> instanciateur(
        Nouveau<TInstanciateurGestionServeurAdministreRoduruzivaVN>(services));
    instanciateur->SetVerrouillage(static_cast<IVerrouillageAdministrationAuthentification*>(FConsole->Verrou.Get()));
    FEntite.reset(static_cast<TGestionServeurAdministreRoduruzivaVN*>(
        instanciateur->CreerGestionServeurAdministre(FFabrique.Get(), u"{5A4B3C2D-1E0F-4A9B-8C7D-6E5F4A3B2C1D}")));
    FConsole->Verrou->Active = FEntite.get();
    if (!FConsole->Attendre([&] { return FEntite->GetEtat() >= ESA_Arrete; }, 15000))
      return ::testing::AssertionFailure() << "unreachable: " << U8(FEntite->DerniereErreur()) << FControleur.Sortie();
    FConsole->Dialogues->NouveauxUtilisateurs.push_back({u"Premier", u"Admin", KLoginAdmin, KMotDePasseAdmin});
    if (!FEntite->Authentifier()) return ::testing::AssertionFailure() << "login refused" << FControleur.Sortie();
    if (!Base()->EstOuverte()) return ::testing::AssertionFailure() << "no copy";
    return ::testing::AssertionSuccess();
  }
  void TearDown() override {
    if (FConsole) FConsole->Verrou->Active = nullptr;
    FEntite.reset();
    TEssaiConsole::TearDown();
  }
  TGestionASBaseUTI* Base() const { return FEntite->GestionASBaseUTI(); }
  TBaseXiUTI* Copie() const { return Base()->GetBaseUTI(); }
  // Until the copy shows what the controller was told (its notification).
  bool AttendreCopie(const std::function<bool()>& ACondition) { return FConsole->Attendre(ACondition, 10000); }

  TControleurEssai FControleur;

private:
  struct TLibereur {
    void operator()(TGestionServeurAdministreRoduruzivaVN* A) const { A->Liberer(); }
  };
  std::optional<TDossierExecutionEssai> FExecution;
  TRef<IFabriqueConnecteursServicesCommunication> FFabrique;

protected:
  std::unique_ptr<TGestionServeurAdministreRoduruzivaVN, TLibereur> FEntite;
};

} // namespace QuorlinTest::ControleurConnecteEssai
