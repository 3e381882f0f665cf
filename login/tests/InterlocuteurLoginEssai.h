// The caller's peer of the login service tests: its identifier, a route
// ending with a TCP channel's description, the blockings asked and the
// channel secrets installed.
#pragma once

#include "tests/support/InterlocuteurVide.h"

#include <nlohmann/json.hpp>

namespace EssaiLogin {

class TInterlocuteurLoginEssai : public QuorlinTest::TInterlocuteurVide {
  QL_CLASSE(TInterlocuteurLoginEssai, QuorlinTest::TInterlocuteurVide)
public:
  using String = Quorlin::String;
  TGUID GetIdInterlocuteurImage() override { return Appelant; }
  std::vector<Quorlin::TypeInfoEtapeItineraire> GetInfoItineraire(const TGUID&) override {
    std::vector<Quorlin::TypeInfoEtapeItineraire> etapes(2);
    for (auto& e : etapes)
      e.InfoProtection_ = TRef<Quorlin::IRefJsonObject>(Quorlin::Nouveau<Quorlin::TRefJsonObject>(nullptr, true));
    *etapes[1].InfoProtection_->ObjetJson() = {{"type", "tcp"}, {"remoteaddress", Adresse}};
    return etapes;
  }
  void Bloquer(const TGUID& AIdSource, int32_t ADuree, const String& ARaison) override {
    Blocages.push_back({AIdSource, ADuree, ARaison});
  }
  void EnvoyerCleIntermediaire(const TGUID&, const TGUID&, const TGUID&, const TBytes& ACle) override {
    Cles.push_back(ACle);
  }
  struct TBlocage {
    TGUID Id;
    int32_t Duree;
    String Raison;
  };
  TGUID Appelant = TGUID::Nouveau();
  std::string Adresse = "192.0.2.10:50000";
  std::vector<TBlocage> Blocages;
  std::vector<TBytes> Cles;
};

} // namespace EssaiLogin
