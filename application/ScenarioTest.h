// Lets an external test driver play a prepared scenario on a base (for
// example putting passwords into the expired state).  Only while the library
// option "debug" is on, and only for a super-administrator.
#pragma once

#include "database/persistence/ServiceBase.h"
#include "foundation/I_JournalEvenements.h"
#include "serialisation/DeclarationServiceInvocable.h"

namespace Quorlin {

QL_RESSOURCE(ScenarioTest, RS_ScenarioNonSupporte, u"Scénario non supporté")
QL_RESSOURCE(ScenarioTest, RS_ScenarioTestRefuse_S, u"Scénario de test refusé (%s)")
QL_RESSOURCE(ScenarioTest, RS_CategorieScenarioTest, u"Scénario de test")

QL_ENUMERATION(TypeGenreActionTest, gatAucune, gatCreationMatiere, gatSuppressionMatiere, gatCreationAbscence,
               gatCreationDocumentCasier, gatFonctionPageAccueil, gatSaisieNavigation, gatSaisieCompte,
               gatDepotDocument, gatGetDocument, gatMiseEnConditionMDPsExpires)

// The player a base keeps among its objects by class (registered under this
// class).
class TUtilitaireScenarioTest : public TObjet {
  QL_CLASSE(TUtilitaireScenarioTest, TObjet)
public:
  // "Scénario non supporté" for a scenario the base does not know.
  virtual void JouerScenario(TypeGenreActionTest AScenario, const TBytes& AContenu) = 0;
};

struct IServiceScenarioTest : IInterface {
  QL_INTERFACE(IServiceScenarioTest, IInterface, "{6A08E76F-65E1-4F18-B213-FD3955DFE03E}")
  virtual void JouerScenario(TypeGenreActionTest AScenario, const TBytes& AContenu) = 0;
};
QL_SERVICE_INVOCABLE(IServiceScenarioTest, (JouerScenario, AScenario, AContenu))

class TServiceScenarioTest : public TImplemente<TServiceBaseAvecSession, IServiceScenarioTest> {
  QL_CLASSE(TServiceScenarioTest, TServiceBaseAvecSession)
public:
  // AJournal (may be nil) receives every refused call.
  TServiceScenarioTest(TListeProxiesServicesInvocables* AListeProxies, TBaseXiAvecSession* ABaseXi,
                       IJournalEvenements* AJournal);

  // EExceptionDroitsInsuffisants unless the option "debug" is on and the
  // caller is a super-administrator; then the base's player's own errors.
  void JouerScenario(TypeGenreActionTest AScenario, const TBytes& AContenu) override;

protected:
  void DeclarerProxies() override;

private:
  TRef<IJournalEvenements> FJournal;
};

} // namespace Quorlin
