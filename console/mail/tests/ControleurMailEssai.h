// The real controller for the mail windows' tests: started on folders of the
// test's own, joined over its local socket, the first super administrator
// logged in when asked.
#pragma once

#include "console/core/tests/ServeurAdministreEssai.h"

#include <gtest/gtest.h>

#include <optional>

namespace QuorlinTest::ControleurMailEssai {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;

class TControleurMailEssai : public TEssaiConsole {
protected:
  void SetUp() override {
    TEssaiConsole::SetUp();
    FControleur.emplace();
    ASSERT_TRUE(FControleur->Demarrer());
    FExecution.emplace(FControleur->Banc.Execution());
    TRef<IFabriqueConnecteursServicesCommunication> fabrique(
        Nouveau<TFabriqueConnecteursClientsTubesNommes>(FControleur->NomTube()));
    FSession = FConsole->Session(fabrique.Get());
    ASSERT_TRUE(FConsole->Attendre([&] { return FSession->GetEtat() >= ESA_Arrete; }, 5000))
        << U8(FSession->DerniereErreur()) << FControleur->Sortie();
  }
  void TearDown() override {
    FExecution.reset();
    FControleur.reset();
    TEssaiConsole::TearDown();
  }
  // The first super administrator made and logged in.
  void Authentifier() {
    TRepondeurBoites repondeur;
    FConsole->Dialogues->NouveauxUtilisateurs.push_back({u"Premier", u"Admin", KLoginAdmin, KMotDePasseAdmin});
    ASSERT_TRUE(FSession->Authentifier()) << FControleur->Sortie();
  }
  template <class I> TRef<I> Service() {
    TRef<IInterlocuteur> serveur(FSession->InterlocuteurServeur());
    if (!serveur) return nullptr;
    return Supports<I>(serveur->GetListeProxies()->GetServiceDeGuid(I::IID));
  }

  std::optional<TControleurEssai> FControleur;
  std::optional<TDossierExecutionEssai> FExecution;
  TServeurAdministreEssai* FSession = nullptr;
};

} // namespace QuorlinTest::ControleurMailEssai
