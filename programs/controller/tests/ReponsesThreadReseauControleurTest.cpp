// The running controller answers the console's files and the WSDL on its
// HTTP I/O thread: the same answers as its main thread gives, headers and
// bytes, for files, conditional requests, missing files and methods it
// refuses; given while the main thread is held still, when a SOAP call
// waits for it; the bounds of what may be posted unchanged.  SOAP envelopes
// read on a worker before their step are answered as those read at it.  (That the
// journals record these answers is shown by the server's own tests: the
// site's HTTP journals are off by default.)  Many connections at once are
// shared by the site's I/O threads and answered alike.
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"

#include <gtest/gtest.h>

#include <sys/ptrace.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

using namespace Quorlin;
using namespace ControleurEssai;
using namespace SiteControleurEssai;

namespace ReponsesThreadReseauControleurTest {

// The final answer's headers (after any "100 Continue") without the one
// that moves with the clock.
std::string EntetesSansDate(const TReponseCurl& AReponse) {
  std::string r;
  std::istringstream lignes(AReponse.Entetes);
  for (std::string l; std::getline(lignes, l);) {
    if (l.rfind("HTTP/", 0) == 0) r.clear();
    if (l.rfind("Date:", 0) != 0 && l.rfind("date:", 0) != 0) r += l + "\n";
  }
  return r;
}

// The I/O threads of the listener on APort, by their names.
std::vector<pid_t> FilsES(pid_t APid, int APort) {
  std::vector<pid_t> fils;
  for (const auto& t : fs::directory_iterator("/proc/" + std::to_string(APid) + "/task")) {
    std::string nom = LireFichierBanc(t.path() / "comm");
    if (nom.rfind("E/S " + std::to_string(APort) + " #", 0) == 0) fils.push_back(std::stoi(t.path().filename().string()));
  }
  return fils;
}

// The time a thread has run, in nanoseconds.
uint64_t TempsCpuFil(pid_t APid, pid_t AFil) {
  std::istringstream s(LireFichierBanc("/proc/" + std::to_string(APid) + "/task/" + std::to_string(AFil) + "/schedstat"));
  uint64_t ns = 0;
  s >> ns;
  return ns;
}

// The controller's main thread held in a ptrace stop while the guard lives;
// its other threads run on.
class TThreadPrincipalRetenu {
public:
  explicit TThreadPrincipalRetenu(pid_t APid) : FPid(APid) {
    if (::ptrace(PTRACE_SEIZE, APid, nullptr, nullptr) != 0) return;
    FSuivi = true;
    int statut = 0;
    FRetenu = ::ptrace(PTRACE_INTERRUPT, APid, nullptr, nullptr) == 0 && ::waitpid(APid, &statut, __WALL) == APid &&
              WIFSTOPPED(statut);
  }
  ~TThreadPrincipalRetenu() {
    if (FSuivi) ::ptrace(PTRACE_DETACH, FPid, nullptr, nullptr);
  }
  TThreadPrincipalRetenu(const TThreadPrincipalRetenu&) = delete;
  TThreadPrincipalRetenu& operator=(const TThreadPrincipalRetenu&) = delete;
  bool Retenu() const { return FRetenu; }

private:
  pid_t FPid;
  bool FSuivi = false;
  bool FRetenu = false;
};

TEST(ReponsesThreadReseauControleur, FichiersEtWsdlSansLeThreadPrincipal) {
  TBancControleur banc;
  TExecution e;
  TSiteControleurEssai site;
  fs::path travail;
  ASSERT_TRUE(site.PreparerApresPremierDemarrage(banc, e, travail));
  ASSERT_TRUE(site.Demarrer(banc, e));

  const TReponseCurl index = site.Requete("index.html");
  ASSERT_EQ(index.Statut, 200) << index.Corps << e.Texte();
  std::smatch trouve;
  ASSERT_TRUE(std::regex_search(index.Corps, trouve,
                                std::regex("<script src=\"(E_0_C_[^\"]+/administrationroduruziva\\.js)\"")))
      << index.Corps;
  const std::string bundle = trouve.str(1);
  const TReponseCurl premier = site.Requete(bundle);
  ASSERT_EQ(premier.Statut, 200);
  const std::string modifie = premier.Entete("Last-Modified");
  ASSERT_FALSE(modifie.empty()) << premier.Entetes;

  // Each request, then its twin with a one-byte body, which the server
  // hands to the main thread: a GET's body changes nothing of its answer.
  struct TCas {
    const char* Nom;
    std::string Chemin;
    std::string Options;
    int Statut;
  };
  const std::vector<TCas> cas{
      {"a console file", bundle, "", 200},
      {"the same, compressed", bundle, "-H 'Accept-Encoding: gzip'", 200},
      {"its head", bundle, "-I", 200},
      {"unchanged since", bundle, "-H 'If-Modified-Since: " + modifie + "'", 304},
      {"a missing file", "E_0_C_0_L_1036/absent.js", "", 404},
      {"a path that climbs", "E_0_C_0_L_1036/%2e%2e/%2e%2e/RoduruzivaVN.xcfg", "--path-as-is", 400},
      {"a WSDL", "GestionUtilisateurs.wsdl", "", 200},
      {"a WSDL's documentation page", "GestionUtilisateurs.wsdl?documentation=true", "", 200},
      {"a method the site refuses", bundle, "-X OPTIONS", 0},
  };
  for (const TCas& c : cas) {
    const TReponseCurl direct = site.Requete(c.Chemin, c.Options);
    if (c.Options == "-I") {
      // A HEAD announces the GET's length and date, without the body.
      EXPECT_EQ(direct.Statut, c.Statut) << c.Nom;
      EXPECT_EQ(direct.Entete("Content-Length"), premier.Entete("Content-Length")) << c.Nom;
      EXPECT_EQ(direct.Entete("Last-Modified"), modifie) << c.Nom;
      continue;
    }
    if (c.Statut == 0) {
      // A refused method has no twin (a body would make it a GET): refused.
      EXPECT_GE(direct.Statut, 400) << c.Nom << "\n" << direct.Entetes;
      continue;
    }
    EXPECT_EQ(direct.Statut, c.Statut) << c.Nom << "\n" << direct.Entetes << direct.Corps;
    const TReponseCurl principal = site.Requete(c.Chemin, c.Options + " -X GET --data-binary x");
    EXPECT_EQ(principal.Statut, direct.Statut) << c.Nom;
    EXPECT_EQ(EntetesSansDate(principal), EntetesSansDate(direct)) << c.Nom;
    EXPECT_EQ(principal.Corps, direct.Corps) << c.Nom;
  }

  // A SOAP envelope that comes with its head is read at its step, on the
  // main thread; one whose body waits for "100 Continue" comes apart from
  // its head and is read on a worker before its step: the answers are the
  // same, byte for byte.
  const std::string premiereConnexion =
      TSiteControleurEssai::IdSession(site.Soap("GestionUtilisateurs", "CreerSessionPourCreationPremierSuperAdministrateur"));
  ASSERT_FALSE(premiereConnexion.empty());
  const std::string ns = U8(NamespaceServicesAdministration);
  auto enveloppe = [&](const std::string& AOperation, const std::string& AParametres) {
    return "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body><t:" +
           AOperation + " xmlns:t=\"" + ns + "\">" + AParametres + "</t:" + AOperation + "></e:Body></e:Envelope>";
  };
  struct TCasSoap {
    const char* Nom;
    std::string Service, Operation;
    std::string Corps;
    std::string Session;
    int Statut;
    std::string Retour;  // RetourSoap's start
  };
  const std::string gu = "GestionUtilisateurs";
  const std::string tronquee = enveloppe("GetInfosVersion", "").substr(0, 90);
  const std::vector<TCasSoap> appels{
      {"a call", "APropos", "GetInfosVersion", enveloppe("GetInfosVersion", ""), "", 200, ""},
      {"malformed XML", "APropos", "GetInfosVersion", tronquee, "", 500, "faute "},
      {"malformed XML, with a session", "APropos", "GetInfosVersion", tronquee, premiereConnexion, 500, "faute "},
      {"a missing parameter", gu, "CreerPremierSuperAdministrateur", enveloppe("CreerPremierSuperAdministrateur", ""),
       premiereConnexion, 500, "faute "},
      {"an unknown operation", gu, "OperationInconnue", enveloppe("OperationInconnue", ""), "", 500, "faute "},
      {"a fault of the service", gu, "CreerPremierSuperAdministrateur",
       enveloppe("CreerPremierSuperAdministrateur",
                 ParametreSoap("ANom", "Administrateur") + ParametreSoap("APrenom", "Premier") +
                     ParametreSoap("ALogin", "admin") + ParametreSoap("AMotDePasse", "court")),
       premiereConnexion, 500, "faute "},
      {"a right the caller lacks", gu, "GetListeUtilisateurs", enveloppe("GetListeUtilisateurs", ""), "", 500,
       "faute Droits insuffisants"},
  };
  for (const TCasSoap& c : appels) {
    P::Ecrire(travail / "appel.xml", c.Corps);
    std::string options = "-H 'Content-Type: application/soap+xml; action=\"" + U8(PrefixeActionSoapAdministration) +
                          "-Port" + c.Service + "#" + c.Operation + "\"' --data-binary '@" +
                          (travail / "appel.xml").string() + "'";
    if (!c.Session.empty()) options += " -H 'X-IdSessionAdministrateur: " + c.Session + "'";
    const TReponseCurl joint = site.Requete(c.Service, options + " -H 'Expect:'");
    const TReponseCurl apart = site.Requete(c.Service, options + " -H 'Expect: 100-continue'");
    EXPECT_EQ(joint.Statut, c.Statut) << c.Nom << "\n" << joint.Corps;
    EXPECT_EQ(RetourSoap(joint).rfind(c.Retour, 0), 0u) << c.Nom << "\n" << joint.Corps;
    EXPECT_EQ(apart.Statut, joint.Statut) << c.Nom;
    EXPECT_EQ(EntetesSansDate(apart), EntetesSansDate(joint)) << c.Nom;
    EXPECT_EQ(apart.Corps, joint.Corps) << c.Nom;
  }

  // The main thread held still: the files and the WSDL are still answered,
  // a SOAP call is not until it runs again.
  {
    TThreadPrincipalRetenu retenu(e.Pid);
    ASSERT_TRUE(retenu.Retenu()) << std::strerror(errno);
    const TReponseCurl fichier = site.Requete(bundle, "--max-time 10");
    EXPECT_EQ(fichier.Statut, 200) << fichier.Corps;
    EXPECT_EQ(fichier.Corps, premier.Corps);
    const TReponseCurl wsdl = site.Requete("GestionUtilisateurs.wsdl", "--max-time 10");
    EXPECT_EQ(wsdl.Statut, 200) << wsdl.Corps;
    const TReponseCurl appel = site.Soap("GestionUtilisateurs", "GetConnexionExterneAutorisee", "", "", "--max-time 2");
    EXPECT_LE(appel.Statut, 0) << "a service call was answered without the main thread";
  }
  const TReponseCurl appel = site.Soap("GestionUtilisateurs", "GetConnexionExterneAutorisee");
  EXPECT_GT(appel.Statut, 0) << appel.Corps;

  // A body above the bound is refused before it is read, as always.
  const fs::path gros = travail / "gros.xml";
  P::Ecrire(gros, std::string(11 * 1024 * 1024, 'x'));
  const TReponseCurl trop = site.Requete("GestionUtilisateurs", "-H 'Content-Type: application/soap+xml' "
                                                                "--data-binary '@" + gros.string() + "'");
  EXPECT_EQ(trop.Statut, 413) << trop.Entetes;
  fs::remove(gros);

  // Many connections at once: the site's I/O threads share them, and each
  // is answered byte for byte as the first request was.
  const std::vector<pid_t> filsES = FilsES(e.Pid, site.Port());
  ASSERT_GE(filsES.size(), 2u) << "the site's listener has a single I/O thread";
  std::vector<uint64_t> avant;
  for (pid_t f : filsES) avant.push_back(TempsCpuFil(e.Pid, f));
  const fs::path rafale = travail / "rafale";
  fs::create_directories(rafale);
  constexpr int NbConnexions = 24;
  const std::string curl = P::ProgrammeRequis("curl", "curl");
  std::string commande;
  for (int i = 0; i < NbConnexions; ++i)
    commande += curl + " -sS --max-time 30 --cacert '" + site.Autorite().string() + "' -o '" +
                (rafale / std::to_string(i)).string() + "' '" + site.Url(bundle) + "' & ";
  ASSERT_EQ(std::system((commande + "wait").c_str()), 0);
  for (int i = 0; i < NbConnexions; ++i)
    EXPECT_EQ(LireFichierBanc(rafale / std::to_string(i)), premier.Corps) << "connection " << i;
  size_t actifs = 0;
  for (size_t i = 0; i < filsES.size(); ++i) actifs += TempsCpuFil(e.Pid, filsES[i]) > avant[i];
  EXPECT_GE(actifs, 2u) << "the connections were all served by one I/O thread";

  EXPECT_TRUE(ArreterControleurProprement(e));
}

} // namespace ReponsesThreadReseauControleurTest
