// The ground of the tests over the copy of the running controller's base:
// the controller started (on a base a test may write first, while it is
// stopped), the console logged in as its first super administrator, the
// copy loaded, and the calls the tests make to the controller's services.
#pragma once

#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/users/tests/CopieControleurReelEssai.h"
#include "console/users/tests/TableAffUtilisateursEssai.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/ServicesFamillesLieux.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace QuorlinTest {

class TEssaiCopieControleurReel : public ServeurAdministreEssai::TEssaiConsole {
protected:
  void TearDown() override {
    FGestion = nullptr;
    FCopie.reset();
    TEssaiConsole::TearDown();
  }
  // ARemplir, when given, writes the controller's base before the start
  // the console logs in to.
  void Demarrer(const std::function<void(BaseControleurEssai::TBaseControleurEssai&)>& ARemplir = nullptr) {
    ASSERT_TRUE(FControleur.Demarrer());
    if (ARemplir) {
      ASSERT_TRUE(FControleur.Arreter());
      {
        BaseControleurEssai::TBaseControleurEssai base(FControleur.Travail());
        ARemplir(base);
      }
      ASSERT_TRUE(FControleur.Demarrer());
    }
    FCopie.emplace(*FConsole, FControleur);
    ASSERT_EQ(FCopie->Connecter(), "");
    ASSERT_EQ(FCopie->Ouvrir(FCopie->ClientCles().Get()), "");
    FGestion = Quorlin::TRef<TableAffUtilisateursEssai::TGestionCopieEssai>(
        Quorlin::Nouveau<TableAffUtilisateursEssai::TGestionCopieEssai>(FCopie->CopieXi));
  }
  template <class I> Quorlin::TRef<I> Service() { return FCopie->Service<I>(); }
  // Each call made by the controller; 0 when refused.
  template <class F> uint32_t Appeler(F AAppel) {
    uint32_t numero = 0;
    try {
      AAppel(numero);
    } catch (const Quorlin::Exception& E) {
      ADD_FAILURE() << Quorlin::U8(E.Message()) << FControleur.Sortie();
    }
    return numero;
  }
  uint32_t Utilisateur(const Quorlin::String& ALogin) {
    using namespace Quorlin;
    return Appeler([&](uint32_t& n) {
      Service<IServiceUtilisateur>()->Creer(u"", ALogin, u"", TypeLoginOffusque::Create(ALogin),
                                            {TypeFonctionUtilisateur::FU_UtilisateurBase}, n);
    });
  }
  uint32_t Mettre(uint32_t AUtilisateur, uint32_t ASousFamille) {
    using namespace Quorlin;
    return Appeler([&](uint32_t& n) {
      Service<IServiceRelationFamilleBU>()->Creer(TypeGenreFamilleBU::GFBU_Utilisateur, AUtilisateur, ASousFamille, n);
    });
  }

  ServeurAdministreEssai::TControleurEssai FControleur;
  std::optional<CopieControleurReelEssai::TCopieControleurReel> FCopie;
  Quorlin::TRef<TableAffUtilisateursEssai::TGestionCopieEssai> FGestion;
};

} // namespace QuorlinTest
