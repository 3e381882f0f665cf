// GetInfosVersion posted by wrk (a Lua script: POST, the SOAP 1.2 envelope,
// the action in the Content-Type) to our SOAP handler through the HTTP
// server, and the same request to nginx answering it with "return 200",
// both on the loopback in the same run.  The servers and wrk run on cores of
// their own among the run's (WrkBench.h).  The counter "req/s" is what wrk
// reports.
#include "common/foundation/InformationApplication.h"
#include "foundation/DictionnaireExtensions.h"
#include "http/bench/WrkBench.h"
#include "http/handlers/ServicesAdministration.h"
#include "http/handlers/SWServicesSimples.h"
#include "http/handlers/TraitementRequeteSoap.h"
#include "http/server/EchangeServeurHttp.h"
#include "platform/rtl/Flux.h"

#include <benchmark/benchmark.h>

#include <fstream>

using namespace Quorlin;
using namespace QuorlinTest;
namespace fs = std::filesystem;

namespace {

const char* const EnveloppeBench =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\">"
    "<env:Body><tns:GetInfosVersion xmlns:tns=\"http://documentation.quorlin.example/roduruziva/serviceweb\"/>"
    "</env:Body></env:Envelope>";

struct TBancSoap {
  Pairs::TDossier Dossier{"bench-soap"};
  fs::path Script = Dossier.Chemin() / "post.lua";
  std::unique_ptr<Pairs::TNginxEssai> Nginx;

  TBancSoap() {
    std::ofstream(Script) << "wrk.method = \"POST\"\n"
                          << "wrk.body = '" << EnveloppeBench << "'\n"
                          << "wrk.headers[\"Content-Type\"] = 'application/soap+xml; charset=utf-8; "
                             "action=\"urn:SvcAdminRoduruziva-PortAPropos#GetInfosVersion\"'\n";
    fs::create_directories(Dossier.Chemin() / "www");
    Nginx = std::make_unique<Pairs::TNginxEssai>(Dossier.Chemin() / "www", fs::path(), fs::path(),
                                                 int(QuorlinBench::NombreCoeursServeurs()));
    QuorlinBench::EpinglerNginx();
  }
  static TBancSoap& Instance() {
    static TBancSoap b;
    return b;
  }
};

void SoapNginx(benchmark::State& AEtat) {
  TBancSoap& banc = TBancSoap::Instance();
  double r = 0;
  for (auto _ : AEtat)
    r = QuorlinBench::Wrk("http://127.0.0.1:" + std::to_string(banc.Nginx->Port()) + "/envoi",
                          "-s " + banc.Script.string());
  AEtat.counters["req/s"] = r;
}

void SoapNous(benchmark::State& AEtat) {
  TBancSoap& banc = TBancSoap::Instance();
  QuorlinBench::EpinglerCoeursServeurs(true);
  TRef<TInformationApplication> information(Nouveau<TInformationApplication>(
      u"Bench", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, TypeVersion{2026, 1, 3},
      TypePlateforme::win64, TypePaysDistribution::FRANCE, uint8_t(0)));
  {
    // Only APropos and UrlTelechargement are called: the other services'
    // dependencies are stand-ins that are never reached.
    TDictionnaireExtensions dependances;
    dependances.AjouterExtension(IInformationApplication::IID, static_cast<IInformationApplication*>(information.Get()));
    dependances.AjouterExtension(IAuxSWUrlTelechargement::IID,
                                 static_cast<IAuxSWUrlTelechargement*>(Nouveau<TAuxSWUrlTelechargement>()));
    for (const TInscriptionServiceSoap& i : TableServicesAdministration()) {
      try {
        i.AffecterClassVar(&dependances);
      } catch (const Exception&) {
      }
    }
    for (const TInscriptionServiceSoap& i : TableServicesAdministration())
      InvocateurServicesAdministration().Enregistrer(&i.Description());
  }
  const std::string wsdl = WsdlServiceAdministration(NomWsdlAdministration);
  TBytesStream flux(TBytes(wsdl.begin(), wsdl.end()));
  TRef<TTraitementRequeteSoap> soap(Nouveau<TTraitementRequeteSoap>(
      flux, NamespaceServicesAdministration, &InvocateurServicesAdministration(), nullptr));
  TRef<TAiguilleurHttp> aiguilleur(Nouveau<TAiguilleurHttp>());
  aiguilleur->SetTraitementParDefaut(TypeGenreRequeteHttp::GRH_Post, soap.Get());
  TRef<TAttenteServices> attente(Nouveau<TAttenteServices>());
  TGestionnaireCompresseursHttp compresseurs;
  TRef<TServeurConnexionHttp> serveur(Nouveau<TServeurConnexionHttp>(
      u"http://127.0.0.1:0/", aiguilleur.Get(), &compresseurs, nullptr, nullptr, nullptr,
      BitVerbe(TypeVerbeHttp::HttpVerbPOST), attente.Get()));
  serveur->SetActif(true);
  double r = 0;
  for (auto _ : AEtat)
    r = QuorlinBench::WrkPendantService(attente.Get(),
                                        "http://127.0.0.1:" + std::to_string(serveur->PortEcoute()) + "/APropos",
                                        "-s " + banc.Script.string());
  AEtat.counters["req/s"] = r;
  serveur->Fermer();
  serveur = nullptr;
  aiguilleur->Vider();
  LibererServicesAdministration();
  TServicesApplication::Finaliser();
  QuorlinBench::EpinglerCoeursServeurs(false);
}

// The dispatcher alone on the same envelope: read, run, write.
void InvocationSoapSeule(benchmark::State& AEtat) {
  TRef<TInformationApplication> information(Nouveau<TInformationApplication>(
      u"Bench", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, TypeVersion{2026, 1, 3},
      TypePlateforme::win64, TypePaysDistribution::FRANCE, uint8_t(0)));
  TDictionnaireExtensions dependances;
  dependances.AjouterExtension(IInformationApplication::IID, static_cast<IInformationApplication*>(information.Get()));
  TSWAPropos::AffecterClassVar(&dependances);
  TInvocateurSoap invocateur(NamespaceServicesAdministration, PrefixeActionSoapAdministration);
  invocateur.Enregistrer(&TSWAPropos::Description());
  const std::string envoi = EnveloppeBench;
  for (auto _ : AEtat) {
    TReponseSoap r = invocateur.Invoquer(u"urn:SvcAdminRoduruziva-PortAPropos#GetInfosVersion",
                                         reinterpret_cast<const uint8_t*>(envoi.data()), envoi.size());
    benchmark::DoNotOptimize(r.Corps.data());
  }
  TSWAPropos::LibererClassVar();
}

} // namespace

BENCHMARK(InvocationSoapSeule)->Unit(benchmark::kMicrosecond);
BENCHMARK(SoapNginx)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(SoapNous)->Iterations(1)->Unit(benchmark::kSecond);
