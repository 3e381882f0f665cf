// The information object of the session of a rich client or a server
// program; it changes only when the client moves to a gateway.
#pragma once

#include "sessions/I_InformationsSessionClientExecutable.h"

namespace Quorlin {

// Carries what is known of a rich client's session, from the product kind to the gateway
// identifier, to whoever reads the session's information object. The getters return copies, so no
// caller holds a reference into it. DefinirPasserelle is the one method that writes after
// construction. Nothing here takes a lock, so callers must keep that write from running beside a
// read.
class TInformationsSessionClientExecutable
    : public TImplemente<TObjetInterfacable, IInformationsSessionClientExecutable> {
  QL_CLASSE(TInformationsSessionClientExecutable, TObjetInterfacable)
public:
  TInformationsSessionClientExecutable(uint8_t AGenreProduit, uint8_t AGenreApplication, const TypeVersion& AVersion,
                                       uint8_t ADonneeClient, const String& ANomPoste, bool AConnexionDirecte,
                                       const TGUID& AIdentifiantPasserelle)
      : FGenreProduit(AGenreProduit),
        FGenreApplication(AGenreApplication),
        FVersion(AVersion),
        FDonneeClient(ADonneeClient),
        FNomPoste(ANomPoste),
        FConnexionDirecte(AConnexionDirecte),
        FIdentifiantPasserelle(AIdentifiantPasserelle) {}
  uint8_t GetGenreProduit() override { return FGenreProduit; }
  uint8_t GetGenreApplication() override { return FGenreApplication; }
  TypeVersion GetVersion() override { return FVersion; }
  uint8_t GetDonneeClient() override { return FDonneeClient; }
  String GetNomPoste() override { return FNomPoste; }
  bool GetConnexionDirecte() override { return FConnexionDirecte; }
  TGUID GetIdentifiantPasserelle() override { return FIdentifiantPasserelle; }
  // The flag and the identifier are written together, as they describe the same move; the other
  // five fields keep the constructor's values.
  void DefinirPasserelle(const TGUID& AIdentifiantPasserelle) override {
    FConnexionDirecte = true;
    FIdentifiantPasserelle = AIdentifiantPasserelle;
  }

private:
  uint8_t FGenreProduit;
  uint8_t FGenreApplication;
  TypeVersion FVersion;
  uint8_t FDonneeClient;
  String FNomPoste;
  bool FConnexionDirecte;
  TGUID FIdentifiantPasserelle;
};

} // namespace Quorlin
