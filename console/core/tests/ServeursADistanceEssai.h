// What the tests of the remote controllers' list share: an entry of the
// stored list as its file holds it, and a relay that notes the switches
// asked of the main window.
#pragma once

#include "console/core/EntiteAdministrable.h"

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

} // namespace QuorlinTest
