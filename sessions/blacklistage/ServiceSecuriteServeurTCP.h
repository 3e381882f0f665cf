// The console's access to the TCP server's connection security: modes,
// level, address lists and filters, the blacklist's entries and the
// saturation dates, and the clearing of the blacklist.  Every operation,
// the readers included (they list the peers' addresses), requires the
// server-administration right: that of the session the call carries, or,
// for the reads that travel without one, that of an authenticated session
// their caller opened through the serving peer.
#pragma once

#include "sessions/blacklistage/BlackListageServeurTCP.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

namespace Quorlin {

struct IGestionSessionsUtilisateurs;
struct IInterlocuteur;
struct IJournalException;

QL_RESSOURCE(ServiceSecuriteServeurTCP, RS_DeblocageIPSuspendues, u"Déblocage des IP suspendues")
QL_RESSOURCE(ServiceSecuriteServeurTCP, RS_EchecDeblocageIPSuspendues_S,
             u"Échec lors du déblocage des IP suspendues (%s)")

using TArrayIPsPosteConnecte = std::vector<TypeIPPosteConnecte>;
using TArrayDatesSaturation = std::vector<TDateTime>;

struct IServiceSecuriteServeurTCP : IInterface {
  QL_INTERFACE(IServiceSecuriteServeurTCP, IInterface, "{40F51CBA-5ED6-4DF6-8A5E-F9C779446FA2}")
  virtual bool GetModePasDeBlackListage() = 0;
  virtual bool GetModeBlackListageMachine() = 0;
  virtual TArrayIPsPosteConnecte GetListePostesConnectes() = 0;
  virtual TArrayDatesSaturation GetDatesSaturation() = 0;
  virtual int32_t GetNiveauSecurite() = 0;
  virtual void GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications, bool& AGererParInterdiction,
                             TypeParametreInterdictionApplication& AInterdictionApplication,
                             TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AConsistant) = 0;
  virtual void SetModePasDeBlackListage(bool AValeur) = 0;
  virtual void SetModeBlackListageMachine(bool AValeur) = 0;
  virtual void SetNiveauSecurite(int32_t ANiveauSecurite) = 0;
  virtual void SetOptionsSecurite(bool AFiltrageDesApplications, bool AGererParInterdiction) = 0;
  virtual void SetInterdictionApplication(const TypeParametreInterdictionApplication& AInterdictionApplication) = 0;
  virtual void SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage& ABlocsIpBlacklistage) = 0;
  virtual void EffacerBlackList() = 0;
};
QL_SERVICE_INVOCABLE(IServiceSecuriteServeurTCP,
  (GetModePasDeBlackListage),
  (GetModeBlackListageMachine),
  (GetListePostesConnectes),
  (GetDatesSaturation),
  (GetNiveauSecurite),
  (GetParametres, QL_OUT(ANiveauSecurite), QL_OUT(AFiltrageDesApplications), QL_OUT(AGererParInterdiction),
   QL_OUT(AInterdictionApplication), QL_OUT(ABlocsIpBlacklistage), QL_OUT(AConsistant)),
  (SetModePasDeBlackListage, AValeur),
  (SetModeBlackListageMachine, AValeur),
  (SetNiveauSecurite, ANiveauSecurite),
  (SetOptionsSecurite, AFiltrageDesApplications, AGererParInterdiction),
  (SetInterdictionApplication, AInterdictionApplication),
  (SetBlocsIpBlacklistage, ABlocsIpBlacklistage),
  (EffacerBlackList))

class TServiceSecuriteServeurTCP : public TImplemente<TServiceInvocableAvecSession, IServiceSecuriteServeurTCP> {
  QL_CLASSE(TServiceSecuriteServeurTCP, TServiceInvocableAvecSession)
public:
  // APair serves the calls (it names their caller) and ASessions holds the
  // sessions opened through it: without them the reads that carry no
  // session are refused.  AJournalException receives the journal failures
  // of EffacerBlackList (may be nil).
  TServiceSecuriteServeurTCP(TListeProxiesServicesInvocables* AListeProxies,
                             IAccesseurLectureSessionCourante* AAccesseurSessionCourante, IInterlocuteur* APair,
                             IGestionSessionsUtilisateurs* ASessions, IBlackListageServeurTCP* ABlackListage,
                             IAdminJournalEvenement* AJournalEvenements, IJournalException* AJournalException);

  bool GetModePasDeBlackListage() override;
  bool GetModeBlackListageMachine() override;
  TArrayIPsPosteConnecte GetListePostesConnectes() override;
  TArrayDatesSaturation GetDatesSaturation() override;
  int32_t GetNiveauSecurite() override;
  void GetParametres(int32_t& ANiveauSecurite, bool& AFiltrageDesApplications, bool& AGererParInterdiction,
                     TypeParametreInterdictionApplication& AInterdictionApplication,
                     TypeBlocsIpBlacklistage& ABlocsIpBlacklistage, bool& AConsistant) override;
  void SetModePasDeBlackListage(bool AValeur) override;
  void SetModeBlackListageMachine(bool AValeur) override;
  void SetNiveauSecurite(int32_t ANiveauSecurite) override;
  void SetOptionsSecurite(bool AFiltrageDesApplications, bool AGererParInterdiction) override;
  void SetInterdictionApplication(const TypeParametreInterdictionApplication& AInterdictionApplication) override;
  void SetBlocsIpBlacklistage(const TypeBlocsIpBlacklistage& ABlocsIpBlacklistage) override;
  void EffacerBlackList() override;

protected:
  void DeclarerProxies() override;

private:
  // "Droits insuffisants" without the server-administration right.
  void VerifierAdministrateur();
  // The same for the reads that carry no session: the thread's current
  // session is not the caller's, the caller's own sessions are looked at.
  void VerifierAdministrateurAppelant();

  TRef<IInterlocuteur> FPair;
  TRef<IGestionSessionsUtilisateurs> FSessions;
  TRef<IBlackListageServeurTCP> FBlackListage;
  TRef<IAdminJournalEvenement> FJournalEvenements;
  TRef<IJournalException> FJournalException;
};

} // namespace Quorlin
