// Tests of an HTTP client configuration: one GET per test URL through a
// throw-away session set as the configuration says, each answer classified;
// a proxy that wants credentials not stored is reported so that the caller
// may ask for them and test again.  Each test runs on a worker thread; the
// configuration thread collects the results.
#pragma once

#include "security/ThreadConfigClientsHttp.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace Quorlin {

QL_ENUMERATION(TypeEtatTestConfigClientsHttp, etcErreurComm, etcAuthProxyNecessaire, etcErreurServeur, etcSucces)

QL_RESSOURCE(TestConfigClientsHttp, RS_CodeHttp_SS, u"Code HTTP %0:s (%1:s)")

struct TypeResultatTestConfigClientsHttp {
  String UrlTest;
  TypeEtatTestConfigClientsHttp Etat = TypeEtatTestConfigClientsHttp::etcErreurComm;
  String InfoCompl;
  String Proxy;  // '' for a direct connection
  String TracesAutoProxy;
};
using TypeTabResultatsTestsConfigClientsHttp = std::vector<TypeResultatTestConfigClientsHttp>;

struct TypeDemandeAuthProxy {
  String Proxy;
  uint32_t SchemaRetenu = 0;
};
using TypeTabDemandesAuthProxy = std::vector<TypeDemandeAuthProxy>;

// Appends the demands whose proxy AListe does not hold yet (case ignored).
void FusionnerDemandesAuthProxy(TypeTabDemandesAuthProxy& AListe, const TypeTabDemandesAuthProxy& AAjout);

// Finds the proxies of a URL for a script address ('' for WPAD): "host:port"
// entries separated by ";", '' for a direct connection; false when the
// discovery failed.  ATraces: what it did, lines ended by CR LF.  Runs on a
// worker thread.
using TDecouvreurProxy = std::function<bool(const String& AUrlConfig, const String& AUrl, int64_t ARevision,
                                            String& AProxies, String& ATraces)>;

// A discovery run for the configuration thread: its worker asks the
// discoverer, and what it found joins the known proxies.
class TTraitementAutoProxy : public TTraitementConfigClientsHttp {
  QL_CLASSE(TTraitementAutoProxy, TTraitementConfigClientsHttp)
public:
  TTraitementAutoProxy(IReveilThread* AReveil, TThreadConfigClientsHttp* AThread, TDecouvreurProxy ADecouvreur,
                       const String& AUrlConfig, const String& AUrl, int64_t ARevision);
  ~TTraitementAutoProxy() override;
  void Traiter(TypeConfigClientsHttp& AConfig) override;
  // The first proxy found ('' for none or a failure).
  String PremierProxy();
  // Once finished: false when the discovery failed; else its proxies.
  bool Resultat(String& AProxies);
  String Traces();

private:
  std::mutex FVerrou;
  bool FTermine = false;
  bool FSucces = false;
  String FProxies;
  String FTraces;
  std::thread FTravailleur;
};

// The machine's discovery (scripts fetched with AUserAgent, WPAD by DNS),
// one per sessions object.
TDecouvreurProxy CreerDecouvreurProxyMachine(const String& AUserAgent);

// Runs a discovery as a treatment of the configuration thread, blocking on
// AAttente (a blocking wait of its own when null): the proxies found join
// the known ones.  The first proxy found, '' for none or a failure;
// ATraces, when given, receives the discovery's traces.
String DecouvrirProxyParThreadConfig(TThreadConfigClientsHttp* AThread, const TDecouvreurProxy& ADecouvreur,
                                     const String& AUrlConfig, const String& AUrl, int64_t ARevision,
                                     IAttente* AAttente, String* ATraces = nullptr);

// The test of one URL.
class TTraitementTestElemConfigClientsHttp : public TTraitementConfigClientsHttp {
  QL_CLASSE(TTraitementTestElemConfigClientsHttp, TTraitementConfigClientsHttp)
public:
  TTraitementTestElemConfigClientsHttp(IReveilThread* AReveil, TThreadConfigClientsHttp* AThread,
                                       const TypeConfigClientsHttp& AConfig, const String& AUrlTest,
                                       TDecouvreurProxy ADecouvreur);
  ~TTraitementTestElemConfigClientsHttp() override;
  void Traiter(TypeConfigClientsHttp& AConfig) override;
  void Interrompre() override;
  const String& UrlTest() const { return FUrlTest; }
  TypeResultatTestConfigClientsHttp Resultat();
  TypeTabDemandesAuthProxy TabDemandesAuthProxy();

private:
  class TSessionTest;
  void Tester(TThreadConfigClientsHttp* AThread, TypeConfigClientsHttp AConfig, TDecouvreurProxy ADecouvreur);

  String FUrlTest;
  std::mutex FVerrou;
  bool FTermine = false;
  TypeResultatTestConfigClientsHttp FResultat;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;
  TRequeteHttp* FRequete = nullptr;  // while it runs, under FVerrou
  bool FInterrompu = false;
  std::thread FTravailleur;
};

// The tests of one configuration against a list of URLs.
class TTraitementsTestsElemConfigClientsHttp {
public:
  TTraitementsTestsElemConfigClientsHttp(TThreadConfigClientsHttp* AThread, const TypeConfigClientsHttp& AConfig,
                                         TDecouvreurProxy ADecouvreur)
      : FThreadConfig(AThread), FConfig(AConfig.Dupliquer()), FDecouvreur(std::move(ADecouvreur)) {}
  // Starts the tests not started yet; true once all are finished.
  bool EffectuerTraitements(TypeConfigClientsHttp& AConfig, const std::vector<String>& ATabUrlTest);
  TypeTabResultatsTestsConfigClientsHttp GetTabResultats();
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy();
  void Interrompre();

private:
  TThreadConfigClientsHttp* FThreadConfig;
  TypeConfigClientsHttp FConfig;
  TDecouvreurProxy FDecouvreur;
  std::vector<TRef<TTraitementTestElemConfigClientsHttp>> FTraitements;
};

// The test of a whole configuration.
class TTraitementTestConfigClientsHttp : public TTraitementConfigClientsHttp {
  QL_CLASSE(TTraitementTestConfigClientsHttp, TTraitementConfigClientsHttp)
public:
  // AUrlsTest: the URLs to test for the thread's configuration.
  TTraitementTestConfigClientsHttp(IReveilThread* AReveil, TThreadConfigClientsHttp* AThread,
                                   const TypeConfigClientsHttp& AConfig, TDecouvreurProxy ADecouvreur,
                                   std::function<std::vector<String>(const TypeConfigClientsHttp&)> AUrlsTest);
  void Traiter(TypeConfigClientsHttp& AConfig) override;
  void Interrompre() override { FTests.Interrompre(); }
  TypeTabResultatsTestsConfigClientsHttp GetTabResultats();
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy();

private:
  TTraitementsTestsElemConfigClientsHttp FTests;
  std::function<std::vector<String>(const TypeConfigClientsHttp&)> FUrlsTest;
  std::mutex FVerrou;
  TypeTabResultatsTestsConfigClientsHttp FTabResultats;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;
};

// What a search found: P (the direct connection first, then the known
// proxies), U (the test URLs), S (the known scripts, then '' for WPAD), the
// state of each test [p][u] (none when missing) and the proxies each
// discovery found [s][u] (none when it failed).
struct TypeDonneesRechercheConfigClientsHttp {
  std::vector<String> Proxies;
  std::vector<String> UrlsTest;
  std::vector<String> Scripts;
  std::vector<std::vector<std::optional<TypeEtatTestConfigClientsHttp>>> Etats;
  std::vector<std::vector<std::optional<String>>> ProxiesTrouves;
};

// The configurations that would work, in this order: the system's, pairs of
// proxies with the hosts that must bypass them, scripts and WPAD.
std::vector<TypePropositionModifConfigClientsHttp>
CalculerPropositionsModifConfig(const TypeConfigClientsHttp& AConfig, const TypeDonneesRechercheConfigClientsHttp& AD);

// The search: discovery with every known script and WPAD, then a test of
// the direct connection and of every known proxy against every test URL.
class TTraitementRechercheAutresConfigClientsHttp : public TTraitementConfigClientsHttp {
  QL_CLASSE(TTraitementRechercheAutresConfigClientsHttp, TTraitementConfigClientsHttp)
public:
  TTraitementRechercheAutresConfigClientsHttp(
      IReveilThread* AReveil, TThreadConfigClientsHttp* AThread, const TypeConfigClientsHttp& AConfigInit,
      TDecouvreurProxy ADecouvreur, std::function<std::vector<String>(const TypeConfigClientsHttp&)> AUrlsTest);
  void Traiter(TypeConfigClientsHttp& AConfig) override;
  void Interrompre() override {
    for (auto& t : FTests) t->Interrompre();
  }
  std::vector<TypePropositionModifConfigClientsHttp> GetTabPropositions();
  TypeTabDemandesAuthProxy GetTabDemandesAuthProxy();

private:
  TThreadConfigClientsHttp* FThreadConfig;
  TypeConfigClientsHttp FConfigInit;
  TDecouvreurProxy FDecouvreur;
  std::function<std::vector<String>(const TypeConfigClientsHttp&)> FUrlsTest;
  std::vector<String> FScripts, FUrls, FProxies;
  std::vector<std::vector<TRef<TTraitementAutoProxy>>> FDecouvertes;  // [s][u]
  std::vector<std::unique_ptr<TTraitementsTestsElemConfigClientsHttp>> FTests;  // [p]
  std::mutex FVerrou;
  std::vector<TypePropositionModifConfigClientsHttp> FTabPropositions;
  TypeTabDemandesAuthProxy FTabDemandesAuthProxy;
};

} // namespace Quorlin
