// How many notified command streams the console's copy played: each change
// the controller made and told.
#pragma once

#include "database/commands/LectureEcritureCommandesModifications.h"
#include "foundation/ObjetInterfacable.h"

namespace QuorlinTest {

class TCompteurCommandes
    : public Quorlin::TImplemente<Quorlin::TObjetInterfacable, Quorlin::IAbonneExecutionCommandesSurClient> {
  QL_CLASSE(TCompteurCommandes, Quorlin::TObjetInterfacable)
public:
  void SurAvantExecutionCommandes(bool) override {}
  void SurApresExecutionCommandes(bool) override { ++Flux; }
  int Flux = 0;
};

} // namespace QuorlinTest
