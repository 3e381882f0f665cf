// What the blacklisting tests share: a tick clock they move by hand and an
// operations journal that keeps what it is given.
#pragma once

#include "sessions/blacklistage/AdressesBlacklistage.h"
#include "common/foundation/I_AdminJournalEvenement.h"

#include <vector>

namespace BlacklistageEssai {

using namespace Quorlin;

inline int64_t GTick = 0;
inline int64_t HorlogeEssai() { return GTick; }
inline constexpr int64_t Minute = 60000;

struct TypeEvenementJournal {
  std::vector<String> Categories;
  int32_t Statut;
  String Message;
};

class TJournalEvenementsEssai : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
public:
  void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage) override {
    Evenements.push_back({ACategories, AStatut, AMessage});
  }
  std::vector<String> Messages() const {
    std::vector<String> r;
    for (const auto& e : Evenements) r.push_back(e.Message);
    return r;
  }
  std::vector<TypeEvenementJournal> Evenements;
};

inline TBytes Ip(StringView ATexte) { return NormaliserAdresseIp(ChaineVersAdresseIp(ATexte)); }

} // namespace BlacklistageEssai
