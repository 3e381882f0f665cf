// The message service of the tests: records every simple message shown
// (its text, its details, its kind) and answers the next scripted answer,
// OK when none is left.
#pragma once

#include "application/MessageSimple.h"
#include "foundation/DictionnaireExtensions.h"

#include <deque>
#include <vector>

namespace QuorlinTest {

class TMessagesVus : public Quorlin::TImplemente<Quorlin::TObjetInterfacable, Quorlin::IGestionMessageSimple> {
  QL_CLASSE(TMessagesVus, Quorlin::TObjetInterfacable)
public:
  struct TVu {
    Quorlin::String Texte;
    Quorlin::String Titre;
    uint8_t Genre = 0;
  };
  std::vector<TVu> Vus;
  std::deque<int32_t> Reponses;
  int32_t AfficherMessage(bool, const Quorlin::String& AMessage, const Quorlin::String& ADetails, uint8_t AGenre,
                          uint16_t, void*, bool, bool, uint8_t, uint8_t) override {
    Vus.push_back({AMessage, ADetails, AGenre});
    if (Reponses.empty()) return Quorlin::KReponseOk;
    const int32_t r = Reponses.front();
    Reponses.pop_front();
    return r;
  }
  int32_t AfficherMessageAvecDelai(const Quorlin::String&, const Quorlin::String&, int32_t, uint8_t, uint16_t, bool,
                                   uint8_t, uint8_t) override {
    return Quorlin::KReponseOk;
  }
  uint8_t GetNiveauGestion() override { return 1; }
  std::vector<Quorlin::String> Textes() const {
    std::vector<Quorlin::String> r;
    for (const TVu& v : Vus) r.push_back(v.Texte);
    return r;
  }
};

// The service above registered for a test's life; the extension dictionary
// is emptied afterwards.
class TMessagesInstalles {
public:
  TMessagesInstalles()
      : Messages(Quorlin::Nouveau<TMessagesVus>()),
        FPile(Quorlin::Nouveau<Quorlin::TPileGestionMessageSimple>(Messages.Get())) {
    Quorlin::TSingletonDictionnaireExtensions::AjouterExtension(Quorlin::IPileGestionMessageSimple::IID, FPile.Get());
  }
  ~TMessagesInstalles() {
    Quorlin::TSingletonDictionnaireExtensions::Finaliser();
    Quorlin::TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  }
  TMessagesInstalles(const TMessagesInstalles&) = delete;
  TMessagesInstalles& operator=(const TMessagesInstalles&) = delete;

  Quorlin::TRef<TMessagesVus> Messages;

private:
  Quorlin::TRef<Quorlin::IPileGestionMessageSimple> FPile;
};

} // namespace QuorlinTest
