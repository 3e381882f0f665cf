// The SOAP service of the CAS settings sets: reads, creates and changes them
// through the delegation manager, translating between the record a set
// stores and the shape the service publishes; the addresses it shows are
// computed from the set's public address, given by the CAS auxiliary.
#pragma once

#include "http/handlers/ServicesAdministration.h"
#include "login/administration/AuxSWGestionCASWsFed.h"

namespace Quorlin {

class TSWHttpGestionCAS : public TSWInvokableClass {
  QL_CLASSE(TSWHttpGestionCAS, TSWInvokableClass)
public:
  TSWHttpGestionCAS();
  static const TServiceSoap& Description();
  // The CAS auxiliary and the delegation manager, both required.
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  // An unknown identifier gives the record's defaults.
  TValeurSoap GetParametresCAS(const TGUID& AIdParametres);
  TValeurSoap InitialiserParametresCASPourCreation();
  // The new set's identifier; a name already used gets " 1", " 2"… added.
  TGUID CreerParametresCAS(const String& ANom, const TValeurSoap& AParametresCAS);
  // An unknown identifier stores nothing.
  void SetParametresCAS(const TGUID& AIdParametres, const String& ANom, const TValeurSoap& AParametresCAS);
  TValeurSoap GetModelesConfigENT(const TGUID& AIdParametres);
  void AppliquerModeleConfigENT(const TGUID& AIdParametres, uint32_t AIdModele);
  TValeurSoap GetModeleConfigCAS(const TGUID& AIdParametres, uint32_t AIdModele);
  void MAJModelesConfigENT();
  // Filtered, then https only; the stored address writes nothing.
  void SetURLServeurCAS(const TGUID& AIdParametres, const String& AURLServeurCAS);

private:
  void Charger(const TGUID& AIdParametres, TypeParamAuthCas& AParam, String& ANom);
  TValeurSoap VersSoap(const TGUID& AIdParametres, const TypeParamAuthCas& AParam);
  void DepuisSoap(const TValeurSoap& AValeur, TypeParamAuthCas& AParam);
  void Stocker(const TGUID& AIdParametres, const TypeParamAuthCas& AParam, const String& ANom);

  TRef<IAuxSWGestionCAS> FAuxSWGestionCAS;
  TRef<IGestionDelegationDAuthentification> FGestionDelegationDAuthentification;
};

} // namespace Quorlin
