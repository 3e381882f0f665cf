// The controller's remote administration as its services and its owner see
// it: the channels through which consoles reach the controller and the
// settings of the TCP one.
#pragma once

#include "communication/AdressesIp.h"
#include "serialisation/I_Interlocuteur.h"
#include "foundation/ObjetInterfacable.h"

#include <cstdint>

namespace Quorlin {

// Remote administration over TCP listens there unless the settings say
// otherwise.
inline constexpr uint16_t PortAdministrationADistanceParDefaut = 8295;

// Options of Demarrer.
inline constexpr uint32_t DemarrageDeclarerServeur = 1;
inline constexpr uint32_t DemarrageOuvrirCanaux = 2;
inline constexpr uint32_t DemarrageSignalerConsoles = 4;

struct TypeParametresAdministrationDistance {
  bool Activer = false;
  String AdresseEcoute;
  uint16_t PortTCP = 0;
};
QL_CHAMPS(TypeParametresAdministrationDistance, Activer, AdresseEcoute, PortTCP)

struct IGestionAdministrationADistance : IInterface {
  QL_INTERFACE(IGestionAdministrationADistance, IInterface, "{0C4B8F2E-3A61-4D8B-9B7E-5E2A7C1D9F40}")
  virtual void Demarrer(uint32_t AOptions) = 0;
  virtual void Arreter() = 0;
  virtual void MettreAJourVersionInstallation() = 0;
  // Stored and saved, then applied to the TCP channel; an activation
  // failure is raised.
  virtual void SetParametresAdministration(bool AActiver, const String& AAdresseEcoute, uint16_t APortTCP) = 0;
  virtual void AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocsIpAutorisees) = 0;
  // AMessage: the last TCP activation error, empty when none.
  virtual void GetParametresAdministration(TypeParametresAdministrationDistance& AParametres,
                                           TypeBlocsIp& ABlocsIpAutorisees, String& AMessage) = 0;
  // TCP off and the default port, saved and applied: an open channel
  // closes.
  virtual void InitialiserParametres() = 0;
  virtual void SetPortTCPParDefaut(uint16_t APort) = 0;
  virtual TRef<IInterlocuteur> GetInterlocuteur() = 0;
  virtual void Liberer() = 0;
  // The labels the administrator gives this server.
  virtual void AffecterLibelles(const String& ANom, const String& ADescriptif) = 0;
};

} // namespace Quorlin
