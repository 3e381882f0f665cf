// A help-card provider for the tests: records the cards asked for, titles
// each "Fiche <name>", holds every card but those named in Absentes, and is registered in the extension dictionary for
// the lifetime of a TInscriptionFiches.
#pragma once

#include "foundation/DictionnaireExtensions.h"
#include "foundation/ObjetInterfacable.h"
#include "ui/base/I_MonsieurFiche.h"

#include <algorithm>
#include <vector>

namespace QuorlinTest {

class TFichesEssai : public Quorlin::TImplemente<Quorlin::TObjetInterfacable, Quorlin::IMonsieurFiche> {
  QL_CLASSE(TFichesEssai, Quorlin::TObjetInterfacable)
public:
  int32_t AfficherFiche(const Quorlin::String& ANom) override {
    Affichees.push_back(ANom);
    return 1;
  }
  Quorlin::String TitreFiche(const Quorlin::String& ANom) override { return u"Fiche " + ANom; }
  int32_t AfficherFiche(const char16_t* ANom) override { return AfficherFiche(Quorlin::String(ANom)); }
  Quorlin::String TitreFiche(const char16_t* ANom) override { return TitreFiche(Quorlin::String(ANom)); }
  bool FicheInstallee(const Quorlin::String& ANom) override {
    return !ANom.empty() && std::find(Absentes.begin(), Absentes.end(), ANom) == Absentes.end();
  }
  std::vector<Quorlin::String> Affichees;
  std::vector<Quorlin::String> Absentes;
};

// Registers a provider while it lives.
class TInscriptionFiches {
public:
  TInscriptionFiches() : Fiches(Quorlin::Nouveau<TFichesEssai>()) {
    Quorlin::TSingletonDictionnaireExtensions::AjouterExtension(Quorlin::IMonsieurFiche::IID,
                                                                static_cast<Quorlin::IMonsieurFiche*>(Fiches.Get()));
  }
  ~TInscriptionFiches() { Quorlin::TSingletonDictionnaireExtensions::SupprimerExtension(Quorlin::IMonsieurFiche::IID); }
  TInscriptionFiches(const TInscriptionFiches&) = delete;
  TInscriptionFiches& operator=(const TInscriptionFiches&) = delete;
  Quorlin::TRef<TFichesEssai> Fiches;
};

} // namespace QuorlinTest
