// The thread that owns the reference HTTP client configuration: it reads
// "ConfigClientsHttp.xcfg" at start, re-reads it when another process edits
// it, follows the machine's default proxy, writes the file after every change
// and runs the long treatments (discoveries, tests) other threads hand to it.
//
// Copies held elsewhere change under an optimistic revision: a setter given a
// stale copy refreshes it instead of applying its change.
#pragma once

#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/I_Attente.h"
#include "foundation/ObjetInterfacable.h"
#include "foundation/QLThread.h"
#include "security/ConfigClientsHttp.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(ThreadConfigClientsHttp, RS_NomServeurAvecBarre,
             u"Un nom de serveur ne doit pas contenir le caractère \"/\"")

// A long piece of work run for the configuration thread.
struct ITraitementConfigClientsHttp : IInterface {
  QL_INTERFACE(ITraitementConfigClientsHttp, IInterface, "{28E1B94F-5931-4E1F-8AE1-21CB2BA15FDC}")
  // On the configuration thread, under its lock: collects what the workers
  // found and may change the configuration.  Must not block.
  virtual void Traiter(TypeConfigClientsHttp& AConfig) = 0;
  virtual bool EstAcheve() = 0;
  // The thread stops and gave up waiting: cut the workers' requests short.
  virtual void Interrompre() = 0;
};

class TTraitementConfigClientsHttp : public TImplemente<TObjetInterfacable, ITraitementConfigClientsHttp> {
  QL_CLASSE(TTraitementConfigClientsHttp, TObjetInterfacable)
public:
  explicit TTraitementConfigClientsHttp(IReveilThread* AReveilThread) : FReveilThread(AReveilThread) {}
  bool EstAcheve() override { return FAcheve.load(); }
  void Interrompre() override {}

protected:
  // Marks the work done and wakes whoever waits for it.
  void Achever();

private:
  std::atomic<bool> FAcheve{false};
  TRef<IReveilThread> FReveilThread;
};

// Reads and writes the machine's default proxy (access type 1: none, 3: named).
struct TAccesProxySysteme {
  std::function<TypeInfoProxyHttp()> Lire;
  std::function<void(const TypeInfoProxyHttp&)> Ecrire;
};

class TThreadConfigClientsHttp : public TQLThread {
  QL_CLASSE(TThreadConfigClientsHttp, TQLThread)
public:
  // Monotonic milliseconds, suspended time included.
  using THorloge = std::function<int64_t()>;
  static constexpr int64_t DelaiVerificationSystemeMs = 50000;
  static constexpr int DelaiReveilMs = 10000;
  static constexpr int64_t DelaiMaxTraitementsApresArretMs = 60000;
  static const String NomFichier;

  // ADossier ends with a separator.  AProxySysteme and AHorloge empty: the
  // machine's proxy settings and CLOCK_BOOTTIME.  ASurChangement is called
  // (from the configuration thread) after every write or re-read of the file.
  TThreadConfigClientsHttp(const String& ADossier, const String& AUserAgent, TAccesProxySysteme AProxySysteme = {},
                           THorloge AHorloge = {}, std::function<void()> ASurChangement = {});
  ~TThreadConfigClientsHttp() override;

  void SignalerEvenement();
  void AjouterTraitement(ITraitementConfigClientsHttp* ATraitement);
  void DemanderArret();
  bool VerifierChangementConfig(TypeConfigClientsHttp& AConfig, bool AVerifierConfigSysteme);

  // Each returns true when AConfig was replaced by the reference.
  bool SetAnciennesVersionsTLS(bool AValeur, TypeConfigClientsHttp& AConfig);
  bool SetGenreConfigProxy(TypeGenreConfigProxyClientsHttp AValeur, TypeConfigClientsHttp& AConfig);
  bool SetProxyHttpQuorlin(const String& AValeur, TypeConfigClientsHttp& AConfig);
  bool SetProxyHttpsQuorlin(const String& AValeur, TypeConfigClientsHttp& AConfig);
  bool SetTabExceptionsProxiesQuorlin(const std::vector<String>& AValeur, TypeConfigClientsHttp& AConfig);
  bool SetUrlConfigProxies(const String& AValeur, TypeConfigClientsHttp& AConfig);
  bool AjouterProxyConnu(const String& AProxy, TypeConfigClientsHttp& AConfig);
  bool RenommerProxyConnu(const String& AAvant, const String& AApres, TypeConfigClientsHttp& AConfig);
  bool SupprimerTabProxiesConnus(const std::vector<String>& AProxies, TypeConfigClientsHttp& AConfig);
  bool AjouterExceptionProxiesConnue(const String& AEntree, TypeConfigClientsHttp& AConfig);
  bool RenommerExceptionProxiesConnue(const String& AAvant, const String& AApres, TypeConfigClientsHttp& AConfig);
  bool SupprimerTabExceptionsProxiesConnues(const std::vector<String>& AEntrees, TypeConfigClientsHttp& AConfig);
  bool AjouterUrlConfigProxiesConnue(const String& AUrl, TypeConfigClientsHttp& AConfig);
  bool RenommerUrlConfigProxiesConnue(const String& AAvant, const String& AApres, TypeConfigClientsHttp& AConfig);
  bool SupprimerTabUrlConfigProxiesConnues(const std::vector<String>& AUrls, TypeConfigClientsHttp& AConfig);
  bool AjouterUrlTest(const String& AUrl, TypeConfigClientsHttp& AConfig);
  bool RenommerUrlTest(const String& AAvant, const String& AApres, TypeConfigClientsHttp& AConfig);
  bool SupprimerTabUrlTest(const std::vector<String>& AUrls, TypeConfigClientsHttp& AConfig);
  // Writes the program's proxies as the machine's default (root only).
  bool CopierConfigQuorlinVersConfigSysteme(TypeConfigClientsHttp& AConfig);
  bool AppliquerPropositionModifConfig(const TypePropositionModifConfigClientsHttp& AProposition,
                                       TypeConfigClientsHttp& AConfig);

  // Credentials, outside the revision check.
  bool TryGetInfoAuthProxy(const String& AProxy, uint32_t ASchemas, uint32_t APremierSchema,
                           uint32_t& ASchemaRetenu, TypeInfoAuthHttp& AInfoAuth);
  void SetInfoAuthProxy(const String& AProxy, const TypeInfoAuthHttp& AInfoAuth);
  std::vector<String> GetTabProxiesAvecInfoAuth();
  void SupprimerInfoAuthDeProxies(const std::vector<String>& AProxies);

  // The file's path.
  const String& CheminFichier() const { return FCheminFichier; }

protected:
  void Execute() override;

private:
  class TModifExterne;
  friend class TModifExterne;

  template <class TModif>
  bool Modifier(TypeConfigClientsHttp& AConfig, TModif&& AModif);
  bool SynchroniserCopie(TypeConfigClientsHttp& AConfig);
  void RelireProxySysteme();
  void SupprimerNomsAvecBarre();
  void RelireApresModifExterne(IPersistanceParametresApplicatif* APersistance);
  // True when stopping may end the loop.
  bool ExecuterTraitements(IPersistanceParametresApplicatifPartages* APersistance);

  String FDossier;
  String FCheminFichier;
  TAccesProxySysteme FProxySysteme;
  THorloge FHorloge;
  std::function<void()> FSurChangement;

  std::mutex FSectionCritique;
  TypeConfigClientsHttp FConfig;
  int32_t FRevisionDerniereEcriture = 0;
  std::vector<TRef<ITraitementConfigClientsHttp>> FTraitementsEnCours;
  TypeInfoProxyHttp FInfoProxyParDefautSysteme;
  bool FProxySystemeLu = false;
  std::atomic<bool> FArretDemande{false};
  int64_t FEcheanceArret = 0;
  int FEvenement = -1;  // eventfd
};

// Holds once the treatment is done; raises the configuration thread's error
// (or "Aucun message") when that thread ended before finishing it.
class TConditionFinDAttenteTraitementConfigClientsHttp
    : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
  QL_CLASSE(TConditionFinDAttenteTraitementConfigClientsHttp, TObjetInterfacable)
public:
  TConditionFinDAttenteTraitementConfigClientsHttp(TThreadConfigClientsHttp* AThread,
                                                   ITraitementConfigClientsHttp* ATraitement)
      : FThread(AThread), FTraitement(ATraitement) {}
  bool EstRemplie(bool AArretApplication, bool AApresTraitement) override;

private:
  TThreadConfigClientsHttp* FThread;  // not owned
  TRef<ITraitementConfigClientsHttp> FTraitement;
};

// The machine's default proxy: the "ProxyParDefaut" key of the machine hive,
// else this process's http_proxy, https_proxy and no_proxy.
TypeInfoProxyHttp LireConfigProxyParDefaut(const String& ACheminRuche);
// Root only; raises EExceptionWinhttp naming
// "WinHttpSetDefaultProxyConfiguration" otherwise.
void EcrireConfigProxyParDefaut(const String& ACheminRuche, const TypeInfoProxyHttp& AInfoProxy);
TAccesProxySysteme AccesProxySystemeMachine();

} // namespace Quorlin
