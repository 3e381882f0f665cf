// The service through which the data-exchange programs logged in on the
// controller read its delegation settings and hand in their own settings
// sets: lookups by protocol and identifier, the whole list, the common
// settings, and three ways of writing (verify and adopt, add, modify).  A
// thin layer over the delegation manager, whose changes those programs hear
// of through INotifCSParametrageDelegation.  Only their sessions are served.
#pragma once

#include "login/delegation/GestionDelegationDAuthentification.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

namespace Quorlin {

QL_RESSOURCE(ServiceParametrageDelegation, RS_ConfigurationDelegationIntrouvable,
             u"Configuration de délégation d'authentification introuvable")

using TArrayParametresDelegationAuthentification = TTableauParametresDelegation;

struct IServiceParametrageDelegation : IInterface {
  QL_INTERFACE(IServiceParametrageDelegation, IInterface, "{2A3A1AB3-5772-4532-84AD-B94B475C43AF}")
  virtual TRef<IParametresDelegationAuthentification> VerifierParametresV1(
      IParametresDelegationAuthentification* AParametres) = 0;
  virtual TRef<IParametresDelegationAuthentification> VerifierParametresV2(TypeDelegationAuthentification AProtocole,
                                                                           const TGUID& AIdentifiant,
                                                                           bool& AActif) = 0;
  virtual TGUID AjouterParametres(IParametresDelegationAuthentification* AParametres) = 0;
  virtual void ModifierParametres(IParametresDelegationAuthentification* AParametres) = 0;
  virtual TRef<IParametresDelegationAuthentification> GetParametresDeProtocole(
      TypeDelegationAuthentification AProtocole, const TGUID& AIdentifiant) = 0;
  virtual TArrayParametresDelegationAuthentification RecupererTousLesParametres() = 0;
  virtual TArrayParametresDelegationAuthentification SupprimerParametres(TypeDelegationAuthentification AProtocole,
                                                                         const TGUID& AIdParametres) = 0;
  virtual TRef<IParametresCommunDelegationAuthentification> RecupererConfigurationCommune() = 0;
};

// Whether two settings sets of one protocol hold the same settings, their
// identifier, name and activation aside.
bool ParametresDelegationEgaux(IParametresDelegationAuthentification* A, IParametresDelegationAuthentification* B);
// ACible takes the settings of ASource: the identifier source, the forced
// entity identifier, modes, spaces and the protocol's own settings, through
// its setters (a new metadata address is fetched).  Its identifier, name and
// activation stay.
void AssignerParametresDelegation(IParametresDelegationAuthentification* ACible,
                                  IParametresDelegationAuthentification* ASource);

class TServiceParametrageDelegation : public TImplemente<TServiceInvocableAvecSession, IServiceParametrageDelegation> {
  QL_CLASSE(TServiceParametrageDelegation, TServiceInvocableAvecSession)
public:
  TServiceParametrageDelegation(TListeProxiesServicesInvocables* AListeProxies,
                                IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                IGestionDelegationDAuthentification* AGestionDelegation);

  // Unknown: a new set under a name made unique.  Known, different and not
  // active: it takes the given settings.  Otherwise unchanged.  The stored
  // set comes back.
  TRef<IParametresDelegationAuthentification> VerifierParametresV1(
      IParametresDelegationAuthentification* AParametres) override;
  TRef<IParametresDelegationAuthentification> VerifierParametresV2(TypeDelegationAuthentification AProtocole,
                                                                   const TGUID& AIdentifiant, bool& AActif) override;
  // A copy is stored, never the given object.
  TGUID AjouterParametres(IParametresDelegationAuthentification* AParametres) override;
  // "Configuration de délégation d'authentification introuvable" for an
  // unknown set.
  void ModifierParametres(IParametresDelegationAuthentification* AParametres) override;
  TRef<IParametresDelegationAuthentification> GetParametresDeProtocole(TypeDelegationAuthentification AProtocole,
                                                                       const TGUID& AIdentifiant) override;
  TArrayParametresDelegationAuthentification RecupererTousLesParametres() override;
  // Always empty.
  TArrayParametresDelegationAuthentification SupprimerParametres(TypeDelegationAuthentification AProtocole,
                                                                 const TGUID& AIdParametres) override;
  // The five public URL templates, daAucune's first.
  TRef<IParametresCommunDelegationAuthentification> RecupererConfigurationCommune() override;

protected:
  void DeclarerProxies() override;

private:
  // The manager, once the caller is known to be a data-exchange program.
  IGestionDelegationDAuthentification* Gestion();

  TRef<IGestionDelegationDAuthentification> FGestionDelegation;
};

} // namespace Quorlin

namespace Quorlin {
QL_SERVICE_INVOCABLE(IServiceParametrageDelegation,
  (VerifierParametresV1, AParametres),
  (VerifierParametresV2, AProtocole, AIdentifiant, QL_OUT(AActif)),
  (AjouterParametres, AParametres),
  (ModifierParametres, AParametres),
  (GetParametresDeProtocole, AProtocole, AIdentifiant),
  (RecupererTousLesParametres),
  (SupprimerParametres, AProtocole, AIdParametres),
  (RecupererConfigurationCommune))
} // namespace Quorlin
