// What the tests of the remote controllers' list share: an entry of the
// stored list as its file holds it, a relay that notes the switches asked
// of the main window, and a new line typed on a list's creation row.
#pragma once

#include "console/core/EntiteAdministrable.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "ui/listframework/QLListeSelec.h"

#include <functional>
#include <vector>

namespace QuorlinTest {

inline Quorlin::String EntreeServeurADistance(const char16_t* ANom, const char16_t* AHote, const char16_t* APort) {
  return u"<SERVEUR><NOMDOMAINE>" + Quorlin::String(AHote) + u"</NOMDOMAINE><PORTTCP>" + APort + u"</PORTTCP><NOM>" +
         ANom + u"</NOM><DESCRIPTION/><FAMILLEADRESSERETENUE>0</FAMILLEADRESSERETENUE><ADRESSERETENUE/></SERVEUR>";
}

class TRelaisBascules
    : public Quorlin::TImplemente<Quorlin::TObjetInterfacable, Quorlin::IAbonneDemandeActionSurEntiteAdministrable> {
  QL_CLASSE(TRelaisBascules, Quorlin::TObjetInterfacable)
public:
  void BasculerVers(const Quorlin::String& AIdentifiant) override { Bascules.push_back(AIdentifiant); }
  void Actualiser(const Quorlin::String&) override {}
  std::vector<Quorlin::String> Bascules;
};

// The texts typed in the creation row's cells one after the other, each
// ended by Enter, as long as the row goes on; AApresCellule sees each cell's
// outcome.  True when the last cell asked to go on.
inline bool TaperLigneNouvelle(Quorlin::TListeSelec* AListe, const std::vector<Quorlin::String>& ATextes,
                               const std::function<void(int32_t AColonne, bool AContinuer)>& AApresCellule = {}) {
  using namespace Quorlin;
  const int32_t ligne = AListe->GetLigneGrille(-1);
  std::vector<std::function<void()>> etapes;
  for (const String& t : ATextes)
    etapes.push_back([t] {
      ChampEnSaisie()->SetText(t);
      TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
    });
  TScriptSaisieEnPlace script(etapes);
  TypeToucheDeValidation touche = tvRetour;
  bool continuer = true;
  for (int32_t c = 0; c < int32_t(ATextes.size()) && continuer; ++c) {
    AListe->GetInfoColonneGrille(c)->AppliquerProcedureEdition(c, ligne, touche, continuer);
    if (AApresCellule) AApresCellule(c, continuer);
  }
  return continuer;
}

} // namespace QuorlinTest
