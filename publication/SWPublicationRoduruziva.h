// The controller in and out of service, and its network publication
// settings, administered over SOAP.  A change of a publication setting while
// in service takes the controller out of service, applies it and puts it
// back.
#pragma once

#include "http/handlers/ServicesAdministration.h"
#include "platform/rtl/Interface.h"

namespace Quorlin {

struct IAdminJournalEvenement;
struct IAdministrationGestionPublication;
struct IParametresConnexionClientRiche;

inline constexpr char16_t NomFauteDesactivationImpossibleClientsConnectes[] =
    u"REDesactivationImpossibleClientsConnectes";
inline constexpr char16_t NomFauteMiseEnServiceImpossibleMdpSPRNonValide[] =
    u"REMiseEnServiceImpossibleMdpSPRNonValide";

QL_RESSOURCE(SWPublicationRoduruziva, RS_ParametresPublicationAbsents, u"Paramètres de publication absents")

struct TypeInfosPublicationSoap {
  bool ActiverUdp = false;
  uint16_t PortUdp = 0;
  uint16_t PortTcp = 0;
  bool operator==(const TypeInfosPublicationSoap&) const = default;
};

class TSWPublicationRoduruziva : public TSWInvokableClass {
  QL_CLASSE(TSWPublicationRoduruziva, TSWInvokableClass)
public:
  TSWPublicationRoduruziva();
  static const TServiceSoap& Description();
  static void AffecterClassVar(TDictionnaireExtensions* ADependances);
  static void LibererClassVar();

  bool EstEnService();
  // Refused with the declared fault when clients are connected and the stop
  // is not forced.
  void ArreterMiseEnService(bool AForcerArret);
  void MettreEnService();
  void InitialiserParametres();
  TypeInfosPublicationSoap GetParametresPublication();
  void SetParametresPublication(const TypeInfosPublicationSoap& AParametres);
  // Nothing without rich-client connection settings.
  void SetInfosConnexionExterneClientLourd(const String& ADesignation, const String& AAdresseExterne,
                                           uint16_t APortExterne);

private:
  TRef<IAdminJournalEvenement> FAdminJournalEvenement;
  TRef<IAdministrationGestionPublication> FAdministrationGestionPublication;
  TRef<IParametresConnexionClientRiche> FParametresConnexionClientRiche;
};

// Adds the service to the administration services' table.
void InscrireServiceAdministrationPublication();

} // namespace Quorlin
