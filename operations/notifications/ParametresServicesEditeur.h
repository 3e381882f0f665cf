// What the controller needs to reach the maker's web services: the
// establishment's customer number and the two endpoints.  None has a built-in
// value: while an endpoint is empty nothing is sent to it.
#pragma once

#include "foundation/ObjetInterfacable.h"

namespace Quorlin {

struct IPersistanceParametresApplicatif;

inline constexpr const char16_t* NomSectionServicesEditeur = u"SERVICESEDITEUR";

struct TypeParametresServicesEditeur {
  String NumeroClient;                   // "NUMEROCLIENT"
  String AdresseRapportErreur;           // "ADRESSERAPPORTERREUR"
  String AdresseActivationNotification;  // "ADRESSEACTIVATIONNOTIFICATION"
};

// Read from the section each time (a hand edit takes effect at the next
// request); empty values without the section.
TypeParametresServicesEditeur LireParametresServicesEditeur(IPersistanceParametresApplicatif* AParametres);

} // namespace Quorlin
