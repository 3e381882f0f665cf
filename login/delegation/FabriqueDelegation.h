// Where each protocol plugs its classes into the delegation machinery: per
// protocol, the instantiators of settings, of delegation objects and of
// clients, and what spaces and login modes it supports.  The delegation
// manager and the login code create objects only through it, by protocol.
#pragma once

#include "login/delegation/DelegationAuthentification.h"

namespace Quorlin {

struct IAccesseurEspacesModesDeLogin : IInterface {
  QL_INTERFACE(IAccesseurEspacesModesDeLogin, IInterface, "{8A3F61D2-4C95-4E07-B1A8-2D6E9F0C7B53}")
  virtual TypeModesDeLogin GetModesDeLogin() = 0;
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
};

// Class operations only.  Registration happens on the main thread during
// initialisation; afterwards lookups only read.
class TFabriqueDelegationAuthentification : public TClasseNonInstanciable {
public:
  // A later registration for the same protocol replaces the earlier one.
  static void AjouterInstanciateurParametres(TypeDelegationAuthentification ADelegation,
                                             IInstanciateurParametresDelegationAuthentification* ACreateur);
  static void AjouterInstanciateurDelegation(TypeDelegationAuthentification ADelegation,
                                             IInstanciateurDelegationAuthentification* ACreateur);
  static void AjouterInstanciateurClient(TypeDelegationAuthentification ADelegation,
                                         TypeDelegationClient ADelegationClient,
                                         IInstanciateurClientAuthentification* AInstanciateur);
  static void AjouterEspacesModesDeLoginSupportes(TypeDelegationAuthentification ADelegation,
                                                  IAccesseurEspacesModesDeLogin* AAccesseur);

  // Nil when the protocol has no instantiator.
  static TRef<IParametresDelegationAuthentification> InstancierParametres(TypeDelegationAuthentification ADelegation,
                                                                          const TGUID& AIdParametres,
                                                                          const String& ANom,
                                                                          const TGUID& AIdSourceIdentifiant);
  static TRef<IDelegationAuthentification> InstancierDelegation(
      TypeDelegationClient ADelegationClient, IParametresDelegationAuthentification* AParametres,
      IParametresCommunDelegationAuthentification* AParametresCommuns);
  static TRef<TClientAuthentification> InstancierClient(TypeDelegationClient ADelegationClient,
                                                        IParametresDelegationAuthentification* AParametres,
                                                        ICustomJournal* AJournal);
  static TypeOrdinauxEspaces GetEspacesSupportes(TypeDelegationAuthentification ADelegation);
  static TypeModesDeLogin GetModesDeLoginSupportes(TypeDelegationAuthentification ADelegation);

  // Reads one "Parametres" element into settings of its protocol's class,
  // with the certificate decoration when ACertificat is given and the URL
  // decoration when the element has a service URL.  Nil when the protocol
  // has no instantiator.  AEcrire is set, never cleared, when the settings
  // must be written again.  A malformed GUID raises EConvertError.
  static TRef<IParametresDelegationAuthentification> LireParametres(const TNoeudXml& ANoeudPere, int32_t AVersion,
                                                                    IGenreEspaceAdaptateur* AGenreEspaceAdaptateur,
                                                                    ICertificat* ACertificat, bool& AEcrire);

  // Empties the registries (end of the application).
  static void Nettoyer();
};

} // namespace Quorlin
