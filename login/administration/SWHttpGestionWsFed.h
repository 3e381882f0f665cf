// The SOAP service of the WS-Federation settings sets: reads, creates and
// changes them through the delegation manager, checks an identity
// provider's metadata address, gives the metadata address and document the
// controller publishes for a set, and forces a set's entity identifier.
#pragma once

#include "http/handlers/ServicesAdministration.h"
#include "login/administration/AuxSWGestionCASWsFed.h"
#include "sessions/delegation/VerificateurMetadata.h"

namespace Quorlin {

QL_RESSOURCE(SWHttpGestionWsFed, RS_AttributWsFedInconnu_S, u"L'attribut :%0:s est inconnu")
QL_RESSOURCE(SWHttpGestionWsFed, RS_ProfilUtilisateurInconnu_S, u"Le profil utilisateur :%0:s est inconnu")

class TSWHttpGestionWsFed : public TSWInvokableClass {
  QL_CLASSE(TSWHttpGestionWsFed, TSWInvokableClass)
public:
  TSWHttpGestionWsFed();
  static const TServiceSoap& Description();
  // The delegation manager, the WS-Federation auxiliary and the metadata
  // checker, each required.
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  // An unknown identifier gives a cleared record with the template's addresses.
  TValeurSoap GetParametresWsFed(const TGUID& AIdParametres);
  TValeurSoap InitialiserParametresWsFedPourCreation();
  TGUID CreerParametresWsFed(const String& ANom, const TValeurSoap& AParametres);
  // An unknown identifier raises "Mauvais Identifiant de paramètre!".
  void SetParametresWsFed(const TGUID& AIdParametres, const String& ANom, const TValeurSoap& AParametres);
  String GetUrlFederationMetataClient(const TGUID& AIdParametres);
  TypeStatutContactServeur GetServeurWsFedContacte(const TGUID& AIdParametres);
  // https only.
  TValeurSoap VerifierAdresseMetadata(const TGUID& AIdParametres, const String& AAdresseMetadata);
  // Empty without a delegation object in service for the set.
  String GetFederationMetadata(const TGUID& AIdParametres);
  void SetEntityIdForce(const TGUID& AIdParametres, const String& AEntityIdForce);

private:
  TRef<IParametresDelegationAuthentificationWsFed> Parametres(const TGUID& AIdParametres, bool AExiste);
  void Charger(const TGUID& AIdParametres, TypeParamAuthWsFed& AParam, bool& AEntityIdForce);
  TValeurSoap VersSoap(const TGUID& AIdParametres, const TypeParamAuthWsFed& AParam, bool AEntityIdForce);
  void DepuisSoap(const TValeurSoap& AValeur, TypeParamAuthWsFed& AParam);

  TRef<IGestionDelegationDAuthentification> FGestionDelegation;
  TRef<IAuxSWGestionWsFed> FAuxSWGestionWsFed;
  TRef<IVerificateurMetadata> FVerificateurMetadata;
};

} // namespace Quorlin
