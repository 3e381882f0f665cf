// The base subscriber to a link's re-establishment: it joins its source as
// it is made, hears both notifications through the source's broadcast, and
// leaves it when told; without a source it joins nothing.
#include "common/foundation/I_NotifsRetablissementConnexion.h"

#include <gtest/gtest.h>

#include <string>

namespace QuorlinTest::NotifsRetablissementConnexionTest {

using namespace Quorlin;

namespace {

class TAbonneEssai : public TAbonneGestionRetablissementConnexion {
  QL_CLASSE(TAbonneEssai, TAbonneGestionRetablissementConnexion)
public:
  using TAbonneGestionRetablissementConnexion::TAbonneGestionRetablissementConnexion;
  void SurEntreeModeRetablissementConnexion(IInfosRetablissementConnexion*, int32_t ANbMaxSecondes) override {
    Journal += "entree " + std::to_string(ANbMaxSecondes) + ";";
  }
  void SurSortieModeRetablissementConnexion(TypeRaisonSortieModeRetablissementConnexion ARaison,
                                            IInfosRetablissementConnexion*) override {
    Journal += "sortie " + std::to_string(static_cast<int>(ARaison)) + ";";
  }
  std::string Journal;
};

} // namespace

TEST(AbonneRetablissementConnexion, AbonneASaSourceJusquADesabonner) {
  auto source = TInvocateurMultiple::Creer<IAbonneGestionRetablissementConnexion_>(
      TypeGestionExceptionInvocationMultiple::geiAbandonner);
  TRef<TAbonneEssai> abonne(Nouveau<TAbonneEssai>(source.Get()));
  EXPECT_EQ(source->NbAbonnes(), 1);
  source->Invocateur()->SurEntreeModeRetablissementConnexion(nullptr, 30);
  source->Invocateur()->SurSortieModeRetablissementConnexion(
      TypeRaisonSortieModeRetablissementConnexion::RSMRC_ReconnexionImpossible, nullptr);
  EXPECT_EQ(abonne->Journal, "entree 30;sortie 1;");
  abonne->Desabonner();
  EXPECT_EQ(source->NbAbonnes(), 0);
  source->Invocateur()->SurEntreeModeRetablissementConnexion(nullptr, 5);
  EXPECT_EQ(abonne->Journal, "entree 30;sortie 1;");
  abonne->Desabonner();
  EXPECT_EQ(source->NbAbonnes(), 0);

  // No source: nowhere to join, nothing to leave.
  TRef<TAbonneEssai> seul(Nouveau<TAbonneEssai>(nullptr));
  seul->Desabonner();
  EXPECT_EQ(seul->Journal, "");
}

} // namespace QuorlinTest::NotifsRetablissementConnexionTest
