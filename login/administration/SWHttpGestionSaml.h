// The SOAP service of the SAML settings sets: reads, creates and changes
// them through the delegation manager, checks an identity provider's
// metadata address, and gives the controller's own metadata and its address.
#pragma once

#include "http/handlers/ServicesAdministration.h"
#include "login/administration/AuxSWGestionSaml.h"
#include "sessions/delegation/VerificateurMetadata.h"

namespace Quorlin {

QL_RESSOURCE(SWHttpGestionSaml, RS_MauvaisIdentifiantParametre, u"Mauvais Identifiant de paramètre!")
QL_RESSOURCE(SWHttpGestionSaml, RS_StatutContactServeurIndefini, u"Le statut contact serveur n'est pas défini.")

class TSWHttpGestionSaml : public TSWInvokableClass {
  QL_CLASSE(TSWHttpGestionSaml, TSWInvokableClass)
public:
  TSWHttpGestionSaml();
  static const TServiceSoap& Description();
  // The delegation manager, the SAML auxiliary and the metadata checker,
  // each required.
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  // An unknown identifier raises "Mauvais Identifiant de paramètre!".
  TValeurSoap GetParametresSaml(const TGUID& AIdParametres);
  TValeurSoap InitialiserParametresSamlPourCreation();
  TGUID CreerParametresSaml(const String& ANom, const TValeurSoap& AParametres);
  void SetParametresSaml(const TGUID& AIdParametres, const String& ANom, const TValeurSoap& AParametres);
  // The public address with "FederationMetadata/2007-06/FederationMetadata.xml"
  // added to its path; empty without a public address.
  String GetUrlFederationMetataClientSaml(const TGUID& AIdParametres);
  TypeStatutContactServeur GetServeurSamlContacte(const TGUID& AIdParametres);
  // Scs_EnCours while the download runs, then Scs_Contacte with the claims
  // and the login address read, or Scs_Erreur.  https only.
  TValeurSoap VerifierAdresseMetadataSaml(const String& AAdresseMetadata);
  String GetFederationMetadataSaml();

private:
  TRef<IParametresDelegationAuthentificationSaml> Parametres(const TGUID& AIdParametres);

  TRef<IGestionDelegationDAuthentification> FGestionDelegation;
  TRef<IAuxSWGestionSaml> FAuxSWGestionSaml;
  TRef<IVerificateurMetadata> FVerificateurMetadata;
};

} // namespace Quorlin
