// The client's side of a delegation login service's TLS tunnel, on memory
// buffers: the handshake through the service's EchangeTLS, then the data.
#pragma once

#include "security/ContexteSecuriteTLS.h"

#include <gtest/gtest.h>

#include <functional>

namespace EssaiLogin {

// The delegation's identifier as the client writes it first in the tunnel:
// the GUID's bytes in memory order.
inline Quorlin::TBytes OctetsGuidTunnel(const Quorlin::TGUID& AId) {
  Quorlin::TBytes b;
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(AId.D1 >> (8 * i)));
  for (int i = 0; i < 2; ++i) b.push_back(static_cast<uint8_t>(AId.D2 >> (8 * i)));
  for (int i = 0; i < 2; ++i) b.push_back(static_cast<uint8_t>(AId.D3 >> (8 * i)));
  b.insert(b.end(), AId.D4.begin(), AId.D4.end());
  return b;
}

// A context opened for "localhost" through AEchange (the service's
// EchangeTLS), ADonnees sent inside it; its usage identifier.
inline uint32_t EnvoyerDansTunnelTLS(const std::function<Quorlin::TBytes(const Quorlin::TBytes&, uint32_t&)>& AEchange,
                                     const Quorlin::TBytes& ADonnees) {
  using namespace Quorlin;
  TRef<IInfoIdentificationTLS> info = CreerInfoIdentificationTLSClient(u"localhost", false, nullptr);
  TRef<IContexteSecuriteTLS> client = CreerContexteSecuriteTLS(info.Get());
  client->Demarrer();
  uint32_t id = 0;
  for (int tour = 0; tour < 10 && client->Etat() != EtatTLSEtabli; ++tour)
    client->RecevoirDonnees(AEchange(client->LireDonneesAEnvoyer(), id));
  EXPECT_EQ(client->Etat(), EtatTLSEtabli);
  client->EnvoyerDonnees(ADonnees);
  const TBytes reste = AEchange(client->LireDonneesAEnvoyer(), id);
  if (!reste.empty()) client->RecevoirDonnees(reste);
  return id;
}

} // namespace EssaiLogin
