// The HTTP client sessions every part of the controller uses: a copy of the
// configuration kept by the configuration thread, three sessions that differ
// only in the TLS versions they allow, a proxy chosen per request (discovery
// by script or WPAD when the configuration asks for it) and proxy credentials
// looked up per demand.  Changes go through the thread under its revision
// check; subscribers hear of every change of the copy.
#pragma once

#include "foundation/I_Attente.h"
#include "foundation/ObjetInterfacable.h"
#include "common/foundation/DossierSpecial.h"
#include "security/InfoOS.h"
#include "security/TestConfigClientsHttp.h"
#include "security/ThreadConfigClientsHttp.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Quorlin {

struct IAbonneChangementConfigClientsHttp : IInterface {
  QL_INTERFACE(IAbonneChangementConfigClientsHttp, IInterface, "{C740EB52-E3F2-4582-A9ED-19E341617AA7}")
  virtual void ConfigClientsHttpChangee() = 0;
};

struct IConfigClientsHttp : IInterface {
  QL_INTERFACE(IConfigClientsHttp, IInterface, "{7DC48AC8-F37E-4533-8D3D-9B9BC282A250}")
  virtual bool GetUtiliserVersionsTLSDuSysteme() = 0;
  virtual bool GetSansSupportTls1_3() = 0;
  virtual bool GetAnciennesVersionsTLS() = 0;
  virtual bool SetAnciennesVersionsTLS(bool AValeur) = 0;
  virtual TypeGenreConfigProxyClientsHttp GetGenreConfigProxy() = 0;
  virtual bool SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AValeur) = 0;
  virtual String GetProxyHttpSysteme() = 0;
  virtual String GetProxyHttpsSysteme() = 0;
  virtual std::vector<String> GetTabExceptionsProxiesSysteme() = 0;
  virtual String GetProxyHttpQuorlin() = 0;
  virtual bool SetProxyHttpQuorlin(const String& AValeur) = 0;
  virtual String GetProxyHttpsQuorlin() = 0;
  virtual bool SetProxyHttpsQuorlin(const String& AValeur) = 0;
  virtual std::vector<String> GetTabExceptionsProxiesQuorlin() = 0;
  virtual bool SetTabExceptionsProxiesQuorlin(const std::vector<String>& AValeur) = 0;
  virtual String GetUrlConfigProxies() = 0;
  virtual bool SetUrlConfigProxies(const String& AValeur) = 0;
  virtual std::vector<String> GetTabProxiesConnus() = 0;
  virtual std::vector<String> GetTabExceptionsProxiesConnues() = 0;
  virtual std::vector<String> GetTabUrlConfigProxiesConnues() = 0;
  virtual std::vector<String> GetTabUrlTest() = 0;
  virtual bool AjouterProxyConnu(const String& AProxy) = 0;
  virtual bool RenommerProxyConnu(const String& AAvant, const String& AApres) = 0;
  virtual bool ProxyConnuModifiable(const String& AProxy) = 0;
  virtual bool SupprimerTabProxiesConnus(const std::vector<String>& AProxies) = 0;
  virtual bool AjouterExceptionProxiesConnue(const String& AEntree) = 0;
  virtual bool RenommerExceptionProxiesConnue(const String& AAvant, const String& AApres) = 0;
  virtual bool ExceptionProxiesConnueModifiable(const String& AEntree) = 0;
  virtual bool SupprimerTabExceptionsProxiesConnues(const std::vector<String>& AEntrees) = 0;
  virtual bool AjouterUrlConfigProxiesConnue(const String& AUrl) = 0;
  virtual bool RenommerUrlConfigProxiesConnue(const String& AAvant, const String& AApres) = 0;
  virtual bool SupprimerTabUrlConfigProxiesConnues(const std::vector<String>& AUrls) = 0;
  virtual bool AjouterUrlTest(const String& AUrl) = 0;
  virtual bool RenommerUrlTest(const String& AAvant, const String& AApres) = 0;
  virtual bool UrlTestModifiable(const String& AUrl) = 0;
  virtual bool SupprimerTabUrlTest(const std::vector<String>& AUrls) = 0;
  virtual std::vector<String> GetTabProxiesAvecInfoAuth() = 0;
  virtual void SupprimerInfoAuthDeProxies(const std::vector<String>& AProxies) = 0;
  virtual bool CopierConfigQuorlinVersConfigSysteme() = 0;
  // One result per test URL; the calling thread blocks on AAttente.
  virtual TypeTabResultatsTestsConfigClientsHttp TesterProxy(const String& AProxy, IAttente* AAttente) = 0;
  virtual TypeTabResultatsTestsConfigClientsHttp TesterUrlConfigProxies(const String& AUrl, IAttente* AAttente) = 0;
  virtual TypeTabResultatsTestsConfigClientsHttp TesterConfig(IAttente* AAttente) = 0;
  virtual std::vector<TypePropositionModifConfigClientsHttp> RechercherAutresConfigs(IAttente* AAttente) = 0;
  virtual bool AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& AProposition) = 0;
  virtual bool VerifierChangementConfig(bool AVerifierConfigSysteme) = 0;
  virtual void Abonner(IAbonneChangementConfigClientsHttp* AAbonne) = 0;
  virtual void Desabonner(IAbonneChangementConfigClientsHttp* AAbonne) = 0;
};

struct ISessionsClientsHttp : IConfigClientsHttp {
  QL_INTERFACE(ISessionsClientsHttp, IConfigClientsHttp, "{F830481E-3747-4FB2-AA63-615146DAA1E2}")
  // Owned by the sessions object.
  virtual TSessionClientsHttp* GetSessionTLSRecentes() = 0;
  virtual TSessionClientsHttp* GetSessionAnciennesVersionsTLS() = 0;
  virtual TSessionClientsHttp* GetSession() = 0;
  // Another object on the same configuration thread, with its own copy,
  // sessions and subscribers.
  virtual TRef<ISessionsClientsHttp> CreerSessionsClientsHttp() = 0;
};

class TSessionsClientsHttp;

class TSessionClientsHttpAvecGestionProxy : public TSessionClientsHttp {
  QL_CLASSE(TSessionClientsHttpAvecGestionProxy, TSessionClientsHttp)
public:
  TSessionClientsHttpAvecGestionProxy(TSessionsClientsHttp* ASessions,
                                      const TypeInfoCreationSessionClientsHttp& AInfoCreation)
      : TSessionClientsHttp(AInfoCreation), FSessions(ASessions) {}
  void CommencerUtilisation() override;
  void TerminerUtilisation() override;
  bool TryGetProxyPourServeur(const String& ANomServeur, uint16_t APortTcp, bool AHttps, IAttente* AAttente,
                              String& AProxy) override;
  bool TryGetInfoAuthProxy(const String& AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                           TypeInfoAuthHttp& AInfoAuth) override;

private:
  TSessionsClientsHttp* FSessions;  // not owned
};

class TSessionsClientsHttp : public TImplemente<TObjetInterfacable, ISessionsClientsHttp> {
  QL_CLASSE(TSessionsClientsHttp, TObjetInterfacable)
public:
  // Starts the configuration thread on ADossier and waits for it to have read
  // its file; its start-up error is raised here.  ADecouvreur empty: the
  // machine's discovery.
  TSessionsClientsHttp(const String& ADossier, const String& AUserAgent, TAccesProxySysteme AProxySysteme = {},
                       TDecouvreurProxy ADecouvreur = {});
  // The controller's: the file in the company-level "Commun" folder, the
  // User-Agent from the application and the system.
  static TRef<TSessionsClientsHttp> Creer(IInformationApplication* AInformation, IDossierSpecial* ADossierSpecial,
                                          bool AAvecNomMachine);
  // On a configuration thread already running (shared, not owned alone).
  TSessionsClientsHttp(std::shared_ptr<TThreadConfigClientsHttp> AThread, TDecouvreurProxy ADecouvreur);
  ~TSessionsClientsHttp() override;

  // Asks for proxy credentials: nobody to ask in a service.
  virtual bool DemanderInfoAuthProxy(const String& AProxy, TypeInfoAuthHttp& AInfoAuth);
  // Queues on the configuration thread the search of the user's browser
  // settings and the WPAD detections by DHCP and by DNS; what they find
  // joins the known lists there (never the configuration in force).
  virtual void LancerRecherchesProxy();

  bool GetUtiliserVersionsTLSDuSysteme() override { return Copie().FUtiliserVersionsTLSDuSysteme; }
  bool GetSansSupportTls1_3() override { return Copie().FSansSupportTls1_3; }
  bool GetAnciennesVersionsTLS() override { return Copie().FAnciennesVersionsTLS; }
  bool SetAnciennesVersionsTLS(bool AValeur) override;
  TypeGenreConfigProxyClientsHttp GetGenreConfigProxy() override { return Copie().FGenreConfigProxy; }
  bool SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AValeur) override;
  String GetProxyHttpSysteme() override { return Copie().FProxyHttpSysteme; }
  String GetProxyHttpsSysteme() override { return Copie().FProxyHttpsSysteme; }
  std::vector<String> GetTabExceptionsProxiesSysteme() override { return Copie().FTabExceptionsProxiesSysteme; }
  String GetProxyHttpQuorlin() override { return Copie().FProxyHttpQuorlin; }
  bool SetProxyHttpQuorlin(const String& AValeur) override;
  String GetProxyHttpsQuorlin() override { return Copie().FProxyHttpsQuorlin; }
  bool SetProxyHttpsQuorlin(const String& AValeur) override;
  std::vector<String> GetTabExceptionsProxiesQuorlin() override { return Copie().FTabExceptionsProxiesQuorlin; }
  bool SetTabExceptionsProxiesQuorlin(const std::vector<String>& AValeur) override;
  String GetUrlConfigProxies() override { return Copie().FUrlConfigProxies; }
  bool SetUrlConfigProxies(const String& AValeur) override;
  std::vector<String> GetTabProxiesConnus() override { return Copie().FTabProxiesConnus; }
  std::vector<String> GetTabExceptionsProxiesConnues() override { return Copie().FTabExceptionsProxiesConnues; }
  std::vector<String> GetTabUrlConfigProxiesConnues() override { return Copie().FTabUrlConfigProxiesConnues; }
  std::vector<String> GetTabUrlTest() override { return Copie().GetTabUrlTestPlusBuiltIn(); }
  bool AjouterProxyConnu(const String& AProxy) override;
  bool RenommerProxyConnu(const String& AAvant, const String& AApres) override;
  bool ProxyConnuModifiable(const String& AProxy) override { return Copie().ProxyConnuModifiable(AProxy); }
  bool SupprimerTabProxiesConnus(const std::vector<String>& AProxies) override;
  bool AjouterExceptionProxiesConnue(const String& AEntree) override;
  bool RenommerExceptionProxiesConnue(const String& AAvant, const String& AApres) override;
  bool ExceptionProxiesConnueModifiable(const String& AEntree) override {
    return Copie().ExceptionProxiesConnueModifiable(AEntree);
  }
  bool SupprimerTabExceptionsProxiesConnues(const std::vector<String>& AEntrees) override;
  bool AjouterUrlConfigProxiesConnue(const String& AUrl) override;
  bool RenommerUrlConfigProxiesConnue(const String& AAvant, const String& AApres) override;
  bool SupprimerTabUrlConfigProxiesConnues(const std::vector<String>& AUrls) override;
  bool AjouterUrlTest(const String& AUrl) override;
  bool RenommerUrlTest(const String& AAvant, const String& AApres) override;
  bool UrlTestModifiable(const String& AUrl) override { return Copie().UrlTestModifiable(AUrl); }
  bool SupprimerTabUrlTest(const std::vector<String>& AUrls) override;
  std::vector<String> GetTabProxiesAvecInfoAuth() override { return FThreadConfig->GetTabProxiesAvecInfoAuth(); }
  void SupprimerInfoAuthDeProxies(const std::vector<String>& AProxies) override {
    FThreadConfig->SupprimerInfoAuthDeProxies(AProxies);
  }
  bool CopierConfigQuorlinVersConfigSysteme() override;
  TypeTabResultatsTestsConfigClientsHttp TesterProxy(const String& AProxy, IAttente* AAttente) override;
  TypeTabResultatsTestsConfigClientsHttp TesterUrlConfigProxies(const String& AUrl, IAttente* AAttente) override;
  TypeTabResultatsTestsConfigClientsHttp TesterConfig(IAttente* AAttente) override;
  std::vector<TypePropositionModifConfigClientsHttp> RechercherAutresConfigs(IAttente* AAttente) override;
  bool AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& AProposition) override;
  bool VerifierChangementConfig(bool AVerifierConfigSysteme) override;
  void Abonner(IAbonneChangementConfigClientsHttp* AAbonne) override;
  void Desabonner(IAbonneChangementConfigClientsHttp* AAbonne) override;

  TSessionClientsHttp* GetSessionTLSRecentes() override;
  TSessionClientsHttp* GetSessionAnciennesVersionsTLS() override;
  TSessionClientsHttp* GetSession() override;
  TRef<ISessionsClientsHttp> CreerSessionsClientsHttp() override;

  TThreadConfigClientsHttp* ThreadConfig() const { return FThreadConfig.get(); }

protected:
  // The URLs the tests use: the built-in one, then the configuration's.
  virtual std::vector<String> UrlsTest(const TypeConfigClientsHttp& AConfig) {
    return AConfig.GetTabUrlTestPlusBuiltIn();
  }

private:
  TypeTabResultatsTestsConfigClientsHttp Tester(const TypeConfigClientsHttp& AConfig, IAttente* AAttente);
  // Hands the treatment to the thread and blocks until it is finished.
  void AttendreTraitement(TTraitementConfigClientsHttp* ATraitement, IAttente* AAttente);
  // Asks for the credentials of each demand in turn, up to the first
  // refusal; true when some were stored.
  bool DemanderInfoAuthProxies(const TypeTabDemandesAuthProxy& ADemandes);
  TypeConfigClientsHttp ConfigDeTest();
  friend class TSessionClientsHttpAvecGestionProxy;

  TypeConfigClientsHttp Copie();
  // Runs a setter of the thread on the copy, refreshing when it was replaced.
  template <class TAppel>
  bool Modifier(TAppel&& AAppel);
  void Rafraichir();
  TSessionClientsHttp* Session(std::unique_ptr<TSessionClientsHttpAvecGestionProxy>& ASession, int AGenreTLS);
  bool TryGetProxyPourServeur(const String& ANomServeur, uint16_t APortTcp, bool AHttps, IAttente* AAttente,
                              String& AProxy);
  bool TryGetInfoAuthProxy(const String& AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                           TypeInfoAuthHttp& AInfoAuth);

  std::shared_ptr<TThreadConfigClientsHttp> FThreadConfig;
  TDecouvreurProxy FDecouvreur;
  std::recursive_mutex FVerrou;  // the copy, the sessions, the subscribers
  TypeConfigClientsHttp FConfig;
  std::atomic<int32_t> FCompteurUtilisations{0};
  std::vector<TRef<IAbonneChangementConfigClientsHttp>> FAbonnes;
  std::unique_ptr<TSessionClientsHttpAvecGestionProxy> FSessionTLSRecentes;
  std::unique_ptr<TSessionClientsHttpAvecGestionProxy> FSessionAnciennesVersionsTLS;
  std::unique_ptr<TSessionClientsHttpAvecGestionProxy> FSessionCourante;
};

} // namespace Quorlin
