// What the journal consultation pages know of one HTTP server: its journals
// and the pages it has besides them.
#pragma once

#include "http/journals/ListeJournauxHttp.h"
#include "http/server/AiguilleurHttp.h"

#include <vector>

namespace Quorlin {

struct TypeJournauxServeur {
  // The server in the pages' addresses ("j"), compared without regard to case.
  String Id;
  TRef<IListeJournauxHttp> ListeJournaux;
  // Nil when the server has no such page.
  TRef<ITraitementRequeteHttp> TraitementConnexionEnCours;
  TRef<ITraitementRequeteHttp> TraitementBlackListEnCours;
  TRef<ITraitementRequeteHttp> TraitementTest;
  TRef<ITraitementRequeteHttp> TraitementDiagnosticCAS;

  // The pages present, in that order.
  std::vector<TRef<ITraitementRequeteHttp>> GetTraitements() const {
    std::vector<TRef<ITraitementRequeteHttp>> r;
    for (const auto* t : {&TraitementConnexionEnCours, &TraitementBlackListEnCours, &TraitementTest,
                          &TraitementDiagnosticCAS})
      if (*t) r.push_back(*t);
    return r;
  }
  void LibererTraitements() {
    TraitementConnexionEnCours = nullptr;
    TraitementBlackListEnCours = nullptr;
    TraitementTest = nullptr;
    TraitementDiagnosticCAS = nullptr;
  }
};

} // namespace Quorlin
