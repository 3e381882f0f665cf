// A link that lost its peer may try to get it back for a while: its
// subscribers are told when it enters that mode and why it leaves it (the
// peer came back, it gave up, or the user did), each time with what the
// attempt keeps.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/InfoType.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "serialisation/InvocateurMultiple.h"

#include <cstdint>

namespace Quorlin {

class TDictionnaireObjetParClasse;

QL_ENUMERATION(TypeRaisonSortieModeRetablissementConnexion, RSMRC_Connecte, RSMRC_ReconnexionImpossible,
               RSMRC_AbandonUtilisateur)

// What an attempt to get the link back keeps.
struct IInfosRetablissementConnexion : IInterface {
  QL_INTERFACE(IInfosRetablissementConnexion, IInterface, "{740D4C7A-3961-4E96-A3A5-6364137EB913}")
  // The attempt's objects, one per class; owned by the attempt.
  virtual TDictionnaireObjetParClasse* GetObjets() = 0;
};

struct IAbonneGestionRetablissementConnexion_ : IInterface {
  QL_INTERFACE(IAbonneGestionRetablissementConnexion_, IInterface, "{6F08245F-C64A-4945-979A-0F06F4506120}")
  // ANbMaxSecondes: how long the link keeps trying.
  virtual void SurEntreeModeRetablissementConnexion(IInfosRetablissementConnexion* AInfosRetablissementConnexion,
                                                    int32_t ANbMaxSecondes) = 0;
  virtual void SurSortieModeRetablissementConnexion(TypeRaisonSortieModeRetablissementConnexion ARaison,
                                                    IInfosRetablissementConnexion* AInfosRetablissementConnexion) = 0;
};
QL_SERVICE_INVOCABLE(IAbonneGestionRetablissementConnexion_,
  (SurEntreeModeRetablissementConnexion, AInfosRetablissementConnexion, ANbMaxSecondes),
  (SurSortieModeRetablissementConnexion, ARaison, AInfosRetablissementConnexion))

struct IAbonneGestionRetablissementConnexion : IAbonneGestionRetablissementConnexion_ {
  QL_INTERFACE(IAbonneGestionRetablissementConnexion, IAbonneGestionRetablissementConnexion_,
               "{1D73D31A-D006-42E2-BE9F-C44265289EBD}")
  // Leaves the source it subscribed to; nothing without one.
  virtual void Desabonner() = 0;
};

// A subscriber that joins its source (when it has one) as it is made; the
// two notifications are for its descendants.
class TAbonneGestionRetablissementConnexion
    : public TImplemente<TObjetInterfacable, IAbonneGestionRetablissementConnexion> {
  QL_CLASSE(TAbonneGestionRetablissementConnexion, TObjetInterfacable)
public:
  explicit TAbonneGestionRetablissementConnexion(
      IInvocateurMultiple<IAbonneGestionRetablissementConnexion_>* ASource);
  void AfterConstruction() override;

  void SurEntreeModeRetablissementConnexion(IInfosRetablissementConnexion* AInfosRetablissementConnexion,
                                            int32_t ANbMaxSecondes) override = 0;
  void SurSortieModeRetablissementConnexion(TypeRaisonSortieModeRetablissementConnexion ARaison,
                                            IInfosRetablissementConnexion* AInfosRetablissementConnexion) override = 0;
  void Desabonner() override;

private:
  TRef<IInvocateurMultiple<IAbonneGestionRetablissementConnexion_>> FSource;
};

} // namespace Quorlin
