// The console's administration lock, as the entities, the login and the main
// window reach it: each administered entity has its own locked flag, the
// lock decides when they are set, watches the user's inactivity and tells
// its subscribers after every change.
#pragma once

#include "platform/rtl/Interface.h"
#include "serialisation/InvocateurMultiple.h"

#include <cstdint>

namespace Quorlin {

using TDateTime = double;
class TQLFlatBoutonImage;

// Told after every change of lock state, with the state applied.
QL_EVENEMENT(TEvenementNotificationChangementVerrouillageIU, bool)

struct IVerrouillageAdministrationAuthentification : IInterface {
  QL_INTERFACE(IVerrouillageAdministrationAuthentification, IInterface, "{93865882-AA0F-4021-8D62-758556098E53}")
  // The active entity is locked.
  virtual bool EstVerrouille() = 0;
  virtual void Verrouiller(bool AVerrou) = 0;
  virtual void VerrouillerTout() = 0;
  virtual void AppliquerVerrouillage(bool AVerrou) = 0;
  // Seconds.
  virtual int32_t GetDelaiVerrouillage() = 0;
  virtual void SetDelaiVerrouillage(int32_t ADelai) = 0;
  virtual void ActiverSurveillance(bool AActiver) = 0;
  virtual TDateTime GetHeureVerrouillage() = 0;
  virtual void AssocierBouton(TQLFlatBoutonImage* ABouton) = 0;
  virtual void ActualiserBouton(TQLFlatBoutonImage* ABouton) = 0;
  virtual TRef<IInvocateurMultiple<TEvenementNotificationChangementVerrouillageIU>> GetAbonnesChangement() = 0;
};

} // namespace Quorlin
