// The controller's publication manager: puts the controller into service
// (delegations up, TCP listening, UDP announcement) and out of it (after
// warning the connected programs), keeps the publication settings, and
// records each outcome in the operations journal.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "login/GestionCallbackPasserellesLogin.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Interface.h"
#include "publication/ErreursActivationDesactivationServeur.h"
#include "publication/ParamSignalementUdp.h"
#include "serialisation/InvocateurMultiple.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

struct IAdminJournalEvenement;
struct IConnecteurSockets;
struct IInformationApplication;
struct IInterlocuteur;
struct IStockageParametresConnexionServeur;
class TServeurSignalementUdp;

QL_RESSOURCE(ImplAdminRoduruziva_Publication, ImplAdminRoduruziva_Publication_RS_MiseEnService,
             u"Mise en service du contrôleur")
QL_RESSOURCE(ImplAdminRoduruziva_Publication, ImplAdminRoduruziva_Publication_RS_EchecMiseEnService_S,
             u"Échec lors de la mise en service du contrôleur (%s)")
QL_RESSOURCE(ImplAdminRoduruziva_Publication, ImplAdminRoduruziva_Publication_RS_ArretMiseEnService,
             u"Arrêt de la mise en service du contrôleur")
QL_RESSOURCE(ImplAdminRoduruziva_Publication, ImplAdminRoduruziva_Publication_RS_EchecArretMiseEnService,
             u"Échec lors de l'arrêt de la mise en service du contrôleur (%s)")

// The parts of the program that take part in putting it into service.
struct IAbonneGestionPublication : IInterface {
  QL_INTERFACE(IAbonneGestionPublication, IInterface, "{5548FE7D-D679-4563-8F1A-807904B747B9}")
  virtual void SurPreMiseEnService() = 0;
  // Refuses by raising (normally an error of the activation family).
  virtual void QueryActivation(const TypeContexteActivation& AContexte) = 0;
  virtual void QueryDesactivation(const TypeContexteDesactivation& AContexte) = 0;
  virtual void SurChangementPublication(bool AEnService) = 0;
};
QL_SERVICE_INVOCABLE(IAbonneGestionPublication,
  (SurPreMiseEnService),
  (QueryActivation, AContexte),
  (QueryDesactivation, AContexte),
  (SurChangementPublication, AEnService))

// The decisions the program using the manager keeps for itself.
struct IExtensionAdministrationGestionPublication : IInterface {
  QL_INTERFACE(IExtensionAdministrationGestionPublication, IInterface, "{55920460-CA40-4783-A381-DE684C6A57CA}")
  // May raise to refuse a stop.
  virtual void VerifierArretMiseEnService() = 0;
  virtual void SurDebutMiseEnService() = 0;
  virtual void SurFinMiseEnService() = 0;
  // True when the extension imposes the listening address and port.
  virtual bool GetParametresEcouteImposes(String& AAdresse, uint16_t& APort) = 0;
};

// Someone holds the controller for their exclusive use.
struct IDetecteurUsageExclusif : IInterface {
  QL_INTERFACE(IDetecteurUsageExclusif, IInterface, "{0C7A9F52-3D1E-4B8A-9E61-5F2B7C4D8A13}")
  virtual bool UtilisateurEnUsageExclusif() = 0;
};

// Told whenever the controller goes into or out of service.
struct IEcouteurEtatPublication : IInterface {
  QL_INTERFACE(IEcouteurEtatPublication, IInterface, "{6B2D4E81-9A3C-4F57-B0E2-1C8D5A7F3E94}")
  virtual void SurEtatPublication(bool AEnService) = 0;
};

// The authentication delegations started with the service.
struct IDelegationsMiseEnService : IInterface {
  QL_INTERFACE(IDelegationsMiseEnService, IInterface, "{3A9C7E15-B2D4-4F86-9C1A-7E5B3D8F2A60}")
  // Builds the delegation of every active set of settings with login modes.
  // One that cannot be built is left out and the others are built all the
  // same: the messages of those left out.
  virtual std::vector<String> InstancierDelegations() = 0;
  virtual void RetirerDelegations(uint8_t AGenreClient) = 0;
};

struct IGestionDelegationDAuthentification;

// The controller's delegation manager as the publication manager uses it.
TRef<IDelegationsMiseEnService> DelegationsMiseEnService(IGestionDelegationDAuthentification* AGestion);

struct IAdministrationGestionPublication : IInterface {
  QL_INTERFACE(IAdministrationGestionPublication, IInterface, "{810FB86A-5195-462A-8F3E-7A0B8B74D31B}")
  virtual TRef<IInvocateurMultiple<IAbonneGestionPublication>> GetAbonnesGestionPublication() = 0;
  virtual bool EstEnService() = 0;
  virtual void ArreterMiseEnService(const TypeContexteDesactivation& AContexte) = 0;
  virtual void MettreEnService(const TypeContexteActivation& AContexte) = 0;
  virtual bool GetIndicateurPublication() = 0;
  virtual void InitialiserParametres() = 0;
  virtual void DeconnecterSession(const TGUID& AIdSession) = 0;
  virtual bool GetActiverUDP() = 0;
  virtual void SetActiverUDP(bool AActiver) = 0;
  virtual uint16_t GetPortUDP() = 0;
  virtual void SetPortUDP(uint16_t APort) = 0;
  virtual void SetAdresseGroupeMulticastIPV4(const TypeAdresseSocket& AAdresse) = 0;
  virtual TypeAdresseSocket GetAdresseGroupeMulticastIPV4() = 0;
  virtual uint16_t GetPortTCP() = 0;
  virtual void SetPortTCP(uint16_t APort) = 0;
  virtual void SetAdresseEcoute(const String& AAdresse) = 0;
  virtual String GetAdresseEcoute() = 0;
};

// The four texts of the journal entries.
struct TypeTextesJournalPublication {
  String MiseEnService;
  String EchecMiseEnService_S;
  String ArretMiseEnService;
  String EchecArretMiseEnService_S;
  static TypeTextesJournalPublication Controleur();
};

class TAdminServeurPublication : public TImplemente<TObjetInterfacable, IAdministrationGestionPublication> {
  QL_CLASSE(TAdminServeurPublication, TObjetInterfacable)
public:
  // Reads the stored settings over the defaults when a store is given (a
  // first run writes the defaults).  AInterlocuteur: the controller's main
  // peer, through which the connected programs are reached (may be nil).
  TAdminServeurPublication(IInformationApplication* AInformation, IInterlocuteur* AInterlocuteur,
                           IGestionSessionsUtilisateurs* AGestionSessions, IConnecteurSockets* AConnecteur,
                           uint16_t APortTCP, uint16_t APortUDP, IStockageParametresConnexionServeur* AStockage,
                           IAdminJournalEvenement* AJournal,
                           const std::vector<TRef<IAbonneGestionPublication>>& AAbonnesInitiaux,
                           IDetecteurUsageExclusif* ADetecteurUsageExclusif, IEcouteurEtatPublication* AEcouteur,
                           IDelegationsMiseEnService* ADelegations,
                           IExtensionAdministrationGestionPublication* AExtension,
                           const TypeTextesJournalPublication& ATextes);
  ~TAdminServeurPublication() override;

  TRef<IInvocateurMultiple<IAbonneGestionPublication>> GetAbonnesGestionPublication() override { return FAbonnes; }
  bool EstEnService() override;
  void ArreterMiseEnService(const TypeContexteDesactivation& AContexte) override;
  void MettreEnService(const TypeContexteActivation& AContexte) override;
  bool GetIndicateurPublication() override { return false; }
  // Back to the TCP port the controller was built with: port 0 would leave
  // it out of reach at its next start, its stored settings saying nothing
  // of why.
  void InitialiserParametres() override { SetPortTCP(FPortTCPParDefaut); }
  void DeconnecterSession(const TGUID& AIdSession) override;
  bool GetActiverUDP() override { return FParamUdp.EcouterIpV4; }
  void SetActiverUDP(bool AActiver) override;
  uint16_t GetPortUDP() override { return FParamUdp.PortUdp; }
  void SetPortUDP(uint16_t APort) override;
  // Raises, and keeps the group, for an address that is not IPv4.
  void SetAdresseGroupeMulticastIPV4(const TypeAdresseSocket& AAdresse) override;
  TypeAdresseSocket GetAdresseGroupeMulticastIPV4() override { return FParamUdp.AdresseGroupeMulticastV4; }
  uint16_t GetPortTCP() override { return FPortTCP; }
  void SetPortTCP(uint16_t APort) override;
  void SetAdresseEcoute(const String& AAdresse) override;
  String GetAdresseEcoute() override { return FAdresseEcoute; }

  // Asked before each answer of the announcements started from now on: the
  // controller's limiter of presence requests.
  void DefinirAutorisationSignalement(std::function<bool()> AAutorisation) {
    FAutorisationSignalement = std::move(AAutorisation);
  }

  // The running announcement, for the program's own checks; nil when none.
  TServeurSignalementUdp* ServeurSignalementUdp() const { return FServeurSignalementUdp.get(); }
  const TParamSignalementUdp& ParamSignalementUdp() const { return FParamUdp; }

private:
  void Sauver();
  void Ouvrir(bool& AEchec, String& ATexte);
  void Fermer(bool AAvecJournal);
  void Journaliser(int32_t AStatut, const String& ATexte);

  String FAdresseEcoute;
  uint16_t FPortTCP;
  uint16_t FPortTCPParDefaut;
  TRef<IInvocateurMultiple<IAbonneGestionPublication>> FAbonnes;
  TRef<IInformationApplication> FInformation;
  TRef<IConnecteurSockets> FConnecteur;
  TParamSignalementUdp FParamUdp;
  std::unique_ptr<TServeurSignalementUdp> FServeurSignalementUdp;
  std::function<bool()> FAutorisationSignalement;
  TRef<IStockageParametresConnexionServeur> FStockage;
  TRef<IAdminJournalEvenement> FJournal;
  TRef<IDelegationsMiseEnService> FDelegations;
  TRef<IInterlocuteur> FInterlocuteur;
  TRef<IGestionSessionsUtilisateurs> FGestionSessions;
  TRef<IDetecteurUsageExclusif> FDetecteurUsageExclusif;
  std::vector<TRef<IAbonneGestionPublication>> FAbonnesInitiaux;
  TRef<IEcouteurEtatPublication> FEcouteur;
  TRef<IExtensionAdministrationGestionPublication> FExtension;
  TypeTextesJournalPublication FTextes;
};

// An exception's message followed by " : " and the message of the one that
// caused it, down the chain.
String TexteEchecComplet(const std::exception_ptr& AException);

} // namespace Quorlin
