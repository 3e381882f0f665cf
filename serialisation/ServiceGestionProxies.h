// The services that make a link usable once its channel is open: a process
// hands its proxies, its annex-data manager and its notification proxies to
// the peer, which then asks it to check the application's constraints.
#pragma once

#include "serialisation/DeclarationServiceInvocable.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "serialisation/ProxyServiceInvocable.h"

namespace Quorlin {

struct IGestionDonneesAnnexes;
struct IInterlocuteur;

using TypeTableauProxies = TTableauProxies;

struct IServiceGestionProxies : IInterface {
  QL_INTERFACE(IServiceGestionProxies, IInterface, "{0EC02013-FAA4-4916-BCD2-556B43D6F34E}")
  virtual void RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                                TRef<IGestionDonneesAnnexes>& AGestion, TypeTableauProxies& ATableauProxiesNotif) = 0;
};
QL_SERVICE_INVOCABLE(IServiceGestionProxies,
  (RecupererProxies, ATypeDeClient, QL_OUT(ATableauProxies), QL_OUT(AGestion), QL_OUT(ATableauProxiesNotif)))

struct IServiceVerificationContraintesApplicatives : IInterface {
  QL_INTERFACE(IServiceVerificationContraintesApplicatives, IInterface, "{2B4A0BFE-B59B-4C21-BDD7-CF45DED5021E}")
  virtual void VerifierContraintesApplicatives() = 0;
};
QL_SERVICE_INVOCABLE(IServiceVerificationContraintesApplicatives, (VerifierContraintesApplicatives))

struct IAvecGestionDonneesAnnexes : IInterface {
  QL_INTERFACE(IAvecGestionDonneesAnnexes, IInterface, "{0E7EF08D-1473-495A-B618-CFEE88611C80}")
  virtual TRef<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() = 0;
};

// Its calls carry no annex data: the caller does not have the manager yet.
inline constexpr int32_t AutorisationsServiceGestionProxies = 0x8100;

class TServiceGestionProxies : public TImplemente<TServiceInvocable, IServiceGestionProxies> {
  QL_CLASSE(TServiceGestionProxies, TServiceInvocable)
public:
  // AGestInvocateursCS may be nil (no notification proxies to offer).
  TServiceGestionProxies(TListeProxiesServicesInvocables* AListeProxies,
                         TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS, IAvecGestionDonneesAnnexes* ALien,
                         TypeClasseFormatSerialisation AFormat);

  void RecupererProxies(uint32_t ATypeDeClient, TypeTableauProxies& ATableauProxies,
                        TRef<IGestionDonneesAnnexes>& AGestion, TypeTableauProxies& ATableauProxiesNotif) override;

protected:
  void DeclarerProxies() override;

private:
  TGestionnaireInvocateursMultiplesCS* FGestInvocateursCS;  // not owned
  IAvecGestionDonneesAnnexes* FLien;  // the link owns this service
  TypeClasseFormatSerialisation FFormat;
};

class TServiceVerificationContraintesApplicatives
    : public TImplemente<TServiceInvocable, IServiceVerificationContraintesApplicatives> {
  QL_CLASSE(TServiceVerificationContraintesApplicatives, TServiceInvocable)
public:
  TServiceVerificationContraintesApplicatives(TListeProxiesServicesInvocables* AListeProxies, IInterlocuteur* ALien);

  // Raises what the link's own check raises.
  void VerifierContraintesApplicatives() override;

protected:
  void DeclarerProxies() override;

private:
  IInterlocuteur* FLien;  // the link owns this service
};

// Fetching side, once a link is active: the peer's service proxies go to
// AListeProxies with AInvocateur, its notification proxies to
// AGestInvocateursCS (when given), then the peer checks the application's
// constraints when it offers that service.  Any exception reaches the caller.
void RecupererProxiesDistants(TListeProxiesServicesInvocables* AListeProxies, IInvocateurService* AInvocateur,
                              TGestionnaireInvocateursMultiplesCS* AGestInvocateursCS,
                              TypeClasseFormatSerialisation AFormat, TRef<IGestionDonneesAnnexes>& AGestion);

} // namespace Quorlin
