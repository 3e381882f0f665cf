// A list grid reduced to what it says to the table behind it: it binds
// itself to an interfaceur as a grid does, records every modification call
// and the selections it is given, and lets go when told the table goes.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "ui/listvalues/I_InterfaceurListe.h"

#include <cstdint>
#include <vector>

namespace QuorlinTest {

using namespace Quorlin;

class TGrilleEnregistreuse : public TImplemente<TObjetInterfacable, ISelectionManagerListe> {
public:
  struct TAppel {
    std::vector<uint32_t> Numeros;
    uint8_t Genre;
    friend bool operator==(const TAppel&, const TAppel&) = default;
  };

  void Lier(const TRef<IInterfaceurListe>& AInterfaceur) {
    FInterfaceur = AInterfaceur;
    FInterfaceur->SetSurModification(
        [this](const std::vector<uint32_t>& n, uint8_t genre) { Appels.push_back({n, genre}); });
    FInterfaceur->SetSurDestruction([this](TObjet*) {
      ++Destructions;
      Delier();
    });
    FInterfaceur->SetSelectionManager(this);
  }
  void Delier() {
    if (!FInterfaceur) return;
    // The interfaceur may hold the last reference to this grid.
    TRef<TGrilleEnregistreuse> garde(this);
    FInterfaceur->SetSurModification(nullptr);
    FInterfaceur->SetSurDestruction(nullptr);
    FInterfaceur->SetSelectionManager(nullptr);
    FInterfaceur = nullptr;
  }

  void SetSelection(const std::vector<uint32_t>& ALignes) override {
    Selection = ALignes;
    SelectionsRecues.push_back(ALignes);
  }
  std::vector<uint32_t> GetSelection() override { return Selection; }

  std::vector<TAppel> Appels;
  std::vector<uint32_t> Selection;
  std::vector<std::vector<uint32_t>> SelectionsRecues;
  int32_t Destructions = 0;
  TRef<IInterfaceurListe> FInterfaceur;
};

} // namespace QuorlinTest
