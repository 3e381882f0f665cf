// The SOAP service of the delegations of authentication as a whole: the
// certificate shown to identity providers, each protocol's public address
// template, the protocols with their settings sets, the login modes and
// spaces given per protocol, activation and removal of a set, and the
// rebuilding of the delegation objects from the current settings.  It keeps
// nothing: every operation goes to the delegation manager or its auxiliary.
#pragma once

#include "http/handlers/ServicesAdministration.h"
#include "login/delegation/GestionDelegationDAuthentification.h"
#include "sessions/delegation/AuxSWGestionDelegationsAuthentification.h"

namespace Quorlin {

QL_RESSOURCE(SWGestionDelegationsAuthentification, RS_DelegationInconnue_D, u"Délégation %0:d inconnue")
QL_RESSOURCE(SWGestionDelegationsAuthentification, RS_ModeDeLoginInconnu_D, u"Mode de login %0:d inconnu")

// The login modes and the spaces given to every set of one protocol.
struct TAffectationDelegationSvcW {
  TypeDelegationAuthentification Delegation = TypeDelegationAuthentification::daAucune;
  TypeModesDeLogin ModesDeLogin;
  TypeOrdinauxEspaces Espaces;
};

class TSWGestionDelegationsAuthentification : public TSWInvokableClass {
  QL_CLASSE(TSWGestionDelegationsAuthentification, TSWInvokableClass)
public:
  TSWGestionDelegationsAuthentification();
  static const TServiceSoap& Description();
  // The delegation manager and its auxiliary, both required.
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  // Hexadecimal text; the current thumbprint changes nothing.
  void SetEmpreinteSHA1(const String& AEmpreinteSHA1);
  void SetUrlPubliqueModele(TypeDelegationAuthentification AProtocole, const String& AUrlPublique);
  TValeurSoap GetInfosListeParametresDelegation();
  // Four items, CAS, WS-Federation, EduConnect and SAML, each with the
  // modes (the spaces) of the last set of its protocol.
  TValeurSoap GetModesDeLogin();
  TValeurSoap GetEspaces();
  // Each protocol named gets the modes (the spaces) and no space (no mode).
  void AffecterEspacesModes(const std::vector<TAffectationDelegationSvcW>& AAffectations);
  void AffecterActif(TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres, bool AActif);
  void SupprimerParametres(TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres);
  bool GetGereEntityIdForce();
  void AppliquerChangementsAChaud();

private:
  TValeurSoap Affectations(bool AModes);

  TRef<IGestionDelegationDAuthentification> FGestionDelegation;
  TRef<IAuxSWGestionDelegationsAuthentification> FAuxSWGestionDA;
};

// Adds the delegation services to the administration services' table; the
// program that serves them calls this before registering the services, and
// so does the tool that writes their WSDL documents.
void InscrireServicesAdministrationDelegations();

} // namespace Quorlin
