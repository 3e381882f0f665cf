// GetInfosVersion posted by wrk (a Lua script: POST, the SOAP 1.2 envelope,
// the action in the Content-Type) to our SOAP handler through the HTTP
// server; the same request to nginx answering it with "return 200" (a
// ceiling: nginx reads no envelope), and to a minimal server of libxml2 that
// reads the request's headers, routes it by its action, reads and checks the
// envelope and writes the answer our server gives, byte for byte; all on the
// loopback in the same run.  The servers and wrk run on cores of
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

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string_view>
#include <fstream>
#include <thread>
#include <unordered_map>
#include <vector>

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

// The dispatcher with the one service the envelope calls, registered for as
// long as it lives.
struct TAProposSeul {
  TRef<TInformationApplication> Information{Nouveau<TInformationApplication>(
      u"Bench", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, TypeVersion{2026, 1, 3},
      TypePlateforme::win64, TypePaysDistribution::FRANCE, uint8_t(0))};
  TDictionnaireExtensions Dependances;
  TInvocateurSoap Invocateur{NamespaceServicesAdministration, PrefixeActionSoapAdministration};

  TAProposSeul() {
    Dependances.AjouterExtension(IInformationApplication::IID,
                                 static_cast<IInformationApplication*>(Information.Get()));
    TSWAPropos::AffecterClassVar(&Dependances);
    Invocateur.Enregistrer(&TSWAPropos::Description());
  }
  ~TAProposSeul() { TSWAPropos::LibererClassVar(); }
  TReponseSoap Invoquer(const std::string& AEnvoi) {
    return Invocateur.Invoquer(u"urn:SvcAdminRoduruziva-PortAPropos#GetInfosVersion",
                               reinterpret_cast<const uint8_t*>(AEnvoi.data()), AEnvoi.size());
  }
};

// The minimal SOAP server of libxml2: one thread per server core, each with
// its connections on an epoll of its own, accepting from the one listening
// socket; HTTP/1.1 kept alive.  Each request is read as our server reads it:
// the request line and every header split into names and values, the known
// ones found by name without case, the body framed by Content-Length, the
// operation routed by the action of the Content-Type; the envelope parsed
// whole, its operation looked for under the body, and the answer written out
// anew from the document of our service's answer (parsed once, a copy per
// thread) behind the same six headers as ours (the date's text made once a
// second); anything else gets a 400 or a 500.
class TServeurSoapLibxml2 {
public:
  explicit TServeurSoapLibxml2(const std::string& AReponse) {
    // Before any thread parses.
    xmlInitParser();
    FModele = xmlReadMemory(AReponse.data(), int(AReponse.size()), nullptr, nullptr, XML_PARSE_NONET);
    FActions.emplace("urn:SvcAdminRoduruziva-PortAPropos#GetInfosVersion",
                     &TServeurSoapLibxml2::RepondreGetInfosVersion);
    FEcoute = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t taille = sizeof adresse;
    if (!FModele || FEcoute < 0 || ::bind(FEcoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 ||
        ::listen(FEcoute, 512) != 0 || ::getsockname(FEcoute, reinterpret_cast<sockaddr*>(&adresse), &taille) != 0)
      return;
    FPort = ntohs(adresse.sin_port);
    ::pipe2(FArret, O_CLOEXEC);
    // The threads inherit the servers' cores.
    QuorlinBench::EpinglerCoeursServeurs(true);
    for (size_t i = 0; i < QuorlinBench::NombreCoeursServeurs(); ++i) FFils.emplace_back([this] { Servir(); });
    QuorlinBench::EpinglerCoeursServeurs(false);
  }
  ~TServeurSoapLibxml2() {
    if (FArret[1] >= 0) {
      const char c = 0;
      (void)!::write(FArret[1], &c, 1);
    }
    for (std::thread& t : FFils) t.join();
    for (int fd : {FEcoute, FArret[0], FArret[1]})
      if (fd >= 0) ::close(fd);
    if (FModele) xmlFreeDoc(FModele);
  }
  int Port() const { return FPort; }

private:
  using TOperation = bool (*)(const xmlNode*);

  struct TRequete {
    std::string_view Methode, Cible, Version;
    std::vector<std::pair<std::string_view, std::string_view>> Entetes;
    std::string_view Entete(std::string_view ANom) const {
      for (const auto& [nom, valeur] : Entetes)
        if (nom.size() == ANom.size() && strncasecmp(nom.data(), ANom.data(), nom.size()) == 0) return valeur;
      return {};
    }
  };

  static std::string_view SansBlancs(std::string_view A) {
    while (!A.empty() && (A.front() == ' ' || A.front() == '\t')) A.remove_prefix(1);
    while (!A.empty() && (A.back() == ' ' || A.back() == '\t')) A.remove_suffix(1);
    return A;
  }
  // The request line and the headers of ATete (up to its blank line).
  static bool Analyser(std::string_view ATete, TRequete& ARequete) {
    size_t fin = ATete.find("\r\n");
    const std::string_view ligne = ATete.substr(0, fin);
    const size_t e1 = ligne.find(' '), e2 = ligne.rfind(' ');
    if (e1 == std::string_view::npos || e2 == e1) return false;
    ARequete.Methode = ligne.substr(0, e1);
    ARequete.Cible = ligne.substr(e1 + 1, e2 - e1 - 1);
    ARequete.Version = ligne.substr(e2 + 1);
    if (ARequete.Version != "HTTP/1.1" && ARequete.Version != "HTTP/1.0") return false;
    ARequete.Entetes.clear();
    for (size_t debut = fin + 2; debut < ATete.size(); debut = fin + 2) {
      fin = ATete.find("\r\n", debut);
      if (fin == std::string_view::npos) fin = ATete.size();
      const std::string_view champ = ATete.substr(debut, fin - debut);
      const size_t deux = champ.find(':');
      if (deux == 0 || deux == std::string_view::npos) return false;
      ARequete.Entetes.emplace_back(champ.substr(0, deux), SansBlancs(champ.substr(deux + 1)));
    }
    return true;
  }
  // The action parameter of a SOAP 1.2 Content-Type, quotes removed.
  static std::string_view Action(std::string_view AType) {
    for (size_t p = AType.find(';'); p != std::string_view::npos; p = AType.find(';', p + 1)) {
      std::string_view parametre = SansBlancs(AType.substr(p + 1, AType.find(';', p + 1) - p - 1));
      if (parametre.size() < 7 || strncasecmp(parametre.data(), "action=", 7) != 0) continue;
      parametre.remove_prefix(7);
      if (parametre.size() >= 2 && parametre.front() == '"' && parametre.back() == '"')
        parametre = parametre.substr(1, parametre.size() - 2);
      return parametre;
    }
    return {};
  }
  static bool Nomme(const xmlNode* ANoeud, const char* ANom) {
    return ANoeud && ANoeud->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(ANoeud->name), ANom) == 0;
  }
  static const xmlNode* PremierElement(const xmlNode* ANoeud) {
    for (const xmlNode* n = ANoeud ? ANoeud->children : nullptr; n; n = n->next)
      if (n->type == XML_ELEMENT_NODE) return n;
    return nullptr;
  }
  static bool RepondreGetInfosVersion(const xmlNode* AOperation) {
    return Nomme(AOperation, "GetInfosVersion") && AOperation->ns &&
           std::strcmp(reinterpret_cast<const char*>(AOperation->ns->href),
                       "http://documentation.quorlin.example/roduruziva/serviceweb") == 0;
  }
  // The Date header's text, made again when the second changes (each
  // thread keeps its own, as our server's loops do).
  struct TDate {
    std::time_t Seconde = -1;
    std::string Texte;
    const std::string& Maintenant() {
      if (const std::time_t t = std::time(nullptr); t != Seconde) {
        char tampon[64];
        std::tm g{};
        // The benchmark's program keeps the C locale: English names.
        std::strftime(tampon, sizeof tampon, "%a, %d %b %Y %H:%M:%S GMT", gmtime_r(&t, &g));
        Texte = tampon;
        Seconde = t;
      }
      return Texte;
    }
  };
  // The answer to one request: our service's, or an error.
  void Repondre(const TRequete& ARequete, const char* AEnveloppe, size_t ALongueur, xmlDoc* AModele,
                std::string& AEcrire) const {
    const std::string_view type = ARequete.Entete("Content-Type");
    const auto operation = FActions.find(Action(type));
    if (ARequete.Methode != "POST" || ARequete.Entete("Host").empty() || operation == FActions.end() ||
        type.size() < 20 || strncasecmp(type.data(), "application/soap+xml", 20) != 0) {
      AEcrire += "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
      return;
    }
    xmlDoc* doc = xmlReadMemory(AEnveloppe, int(ALongueur), nullptr, nullptr, XML_PARSE_NONET);
    const xmlNode* racine = doc ? xmlDocGetRootElement(doc) : nullptr;
    const xmlNode* corps = Nomme(racine, "Envelope") ? PremierElement(racine) : nullptr;
    const bool ok = Nomme(corps, "Body") && operation->second(PremierElement(corps));
    if (doc) xmlFreeDoc(doc);
    if (!ok) {
      AEcrire += "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n";
      return;
    }
    // Our bytes: the declaration without the line break libxml2 puts after
    // it, the root element without the one it puts after that.
    static constexpr std::string_view Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    xmlBuffer* tampon = xmlBufferCreate();
    xmlSaveCtxt* ecriture = xmlSaveToBuffer(tampon, "UTF-8", XML_SAVE_NO_DECL);
    xmlSaveTree(ecriture, xmlDocGetRootElement(AModele));
    xmlSaveClose(ecriture);
    const size_t n = size_t(xmlBufferLength(tampon));
    AEcrire += "HTTP/1.1 200 OK\r\nCache-Control: no-cache\r\nPragma: no-cache\r\nContent-Length: ";
    AEcrire += std::to_string(Declaration.size() + n);
    AEcrire += "\r\nContent-Type: application/soap+xml; charset=UTF-8\r\nDate: ";
    thread_local TDate date;
    AEcrire += date.Maintenant();
    AEcrire += "\r\nX-Content-Type-Options: nosniff\r\n\r\n";
    AEcrire += Declaration;
    AEcrire.append(reinterpret_cast<const char*>(xmlBufferContent(tampon)), n);
    xmlBufferFree(tampon);
  }
  // The complete requests at the head of ALu answered into AEcrire.
  void Traiter(std::string& ALu, std::string& AEcrire, xmlDoc* AModele, TRequete& ARequete) const {
    for (;;) {
      const size_t fin = ALu.find("\r\n\r\n");
      if (fin == std::string::npos) return;
      if (!Analyser(std::string_view(ALu).substr(0, fin), ARequete)) {
        AEcrire += "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n\r\n";
        ALu.clear();
        return;
      }
      const std::string_view texteLongueur = ARequete.Entete("Content-Length");
      const size_t longueur = texteLongueur.empty() ? 0 : std::strtoul(texteLongueur.data(), nullptr, 10);
      if (ALu.size() < fin + 4 + longueur) return;
      Repondre(ARequete, ALu.data() + fin + 4, longueur, AModele, AEcrire);
      ALu.erase(0, fin + 4 + longueur);
    }
  }
  void Servir() const {
    // A document of the thread's own: writing one out changes it for a
    // while.
    xmlDoc* modele = xmlCopyDoc(FModele, 1);
    const int e = ::epoll_create1(EPOLL_CLOEXEC);
    epoll_event ev{};
    ev.events = EPOLLIN | EPOLLEXCLUSIVE;
    ev.data.fd = FEcoute;
    ::epoll_ctl(e, EPOLL_CTL_ADD, FEcoute, &ev);
    ev.events = EPOLLIN;
    ev.data.fd = FArret[0];
    ::epoll_ctl(e, EPOLL_CTL_ADD, FArret[0], &ev);
    std::unordered_map<int, std::string> lus;
    TRequete requete;
    char tampon[16384];
    for (bool arret = false; !arret;) {
      epoll_event prets[64];
      const int n = ::epoll_wait(e, prets, 64, -1);
      for (int i = 0; i < n; ++i) {
        const int fd = prets[i].data.fd;
        if (fd == FArret[0]) {
          arret = true;
        } else if (fd == FEcoute) {
          for (int c; (c = ::accept4(FEcoute, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC)) >= 0;) {
            epoll_event evc{};
            evc.events = EPOLLIN;
            evc.data.fd = c;
            ::epoll_ctl(e, EPOLL_CTL_ADD, c, &evc);
            lus[c];
          }
        } else {
          std::string& lu = lus[fd];
          ssize_t r;
          while ((r = ::read(fd, tampon, sizeof tampon)) > 0) lu.append(tampon, size_t(r));
          if (r == 0 || (r < 0 && errno != EAGAIN)) {
            ::close(fd);
            lus.erase(fd);
            continue;
          }
          std::string ecrire;
          Traiter(lu, ecrire, modele, requete);
          // Answers are small: the socket's buffer takes them whole.
          for (size_t fait = 0; fait < ecrire.size();) {
            const ssize_t w = ::write(fd, ecrire.data() + fait, ecrire.size() - fait);
            if (w <= 0) break;
            fait += size_t(w);
          }
        }
      }
    }
    for (auto& [fd, lu] : lus) ::close(fd);
    ::close(e);
    xmlFreeDoc(modele);
  }

  xmlDoc* FModele = nullptr;
  struct THachage {
    using is_transparent = void;
    size_t operator()(std::string_view A) const { return std::hash<std::string_view>()(A); }
  };
  std::unordered_map<std::string, TOperation, THachage, std::equal_to<>> FActions;
  int FEcoute = -1;
  int FPort = 0;
  int FArret[2] = {-1, -1};
  std::vector<std::thread> FFils;
};

void SoapLibxml2(benchmark::State& AEtat) {
  TBancSoap& banc = TBancSoap::Instance();
  TServeurSoapLibxml2 serveur(TAProposSeul().Invoquer(EnveloppeBench).Corps);
  if (!serveur.Port()) {
    AEtat.SkipWithError("the libxml2 server did not start");
    return;
  }
  double r = 0;
  for (auto _ : AEtat)
    r = QuorlinBench::Wrk("http://127.0.0.1:" + std::to_string(serveur.Port()) + "/APropos",
                          "-s " + banc.Script.string());
  AEtat.counters["req/s"] = r;
}

// The dispatcher alone on the same envelope: read, run, write.
void InvocationSoapSeule(benchmark::State& AEtat) {
  TAProposSeul apropos;
  const std::string envoi = EnveloppeBench;
  for (auto _ : AEtat) {
    TReponseSoap r = apropos.Invoquer(envoi);
    benchmark::DoNotOptimize(r.Corps.data());
  }
}

} // namespace

BENCHMARK(InvocationSoapSeule)->Unit(benchmark::kMicrosecond);
BENCHMARK(SoapNginx)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(SoapLibxml2)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(SoapNous)->Iterations(1)->Unit(benchmark::kSecond);
