// Where the running controller listens and where it writes, whether it is in
// service and how well its links are guarded, changed over its HTTPS site: an
// administrator who has only the console's access is refused every such
// change, the super-administrator makes them; a port the
// controller cannot open and a folder outside those it may write into are
// refused to him too, before anything is kept.
#include "common/foundation/DossiersEcriture.h"
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <netinet/in.h>
#include <regex>
#include <sys/socket.h>
#include <unistd.h>

using namespace Quorlin;
using namespace ControleurEssai;
using namespace SiteControleurEssai;

namespace ReglagesSuperAdministrateurControleurTest {

const auto P = &ParametreSoap;

// A port the publication settings read back say ("PortTcp", "PortUdp").
std::string PortPublie(const TReponseCurl& AReponse, const std::string& AElement) {
  std::smatch m;
  return std::regex_search(AReponse.Corps, m, std::regex(AElement + ">([0-9]*)<")) ? m[1].str() : "?" + AReponse.Corps;
}

std::string Publication(int APortUdp, int APortTcp) {
  return "<t:AParam><t:ActiverUdp>false</t:ActiverUdp><t:PortUdp>" + std::to_string(APortUdp) +
         "</t:PortUdp><t:PortTcp>" + std::to_string(APortTcp) + "</t:PortTcp></t:AParam>";
}

std::string AdministrationTcp(const std::string& AAdresse, int APort) {
  return "<t:AParametres><t:Active>true</t:Active><t:AdresseEcoute>" + AAdresse + "</t:AdresseEcoute><t:PortEcoute>" +
         std::to_string(APort) + "</t:PortEcoute></t:AParametres>";
}

TEST(ReglagesSuperAdministrateurControleur, OuLeControleurEcouteEtEcritEstAuSuperAdministrateur) {
  TBancControleur banc;
  TExecution e;
  TSiteControleurEssai site;
  fs::path travail;
  ASSERT_TRUE(site.PreparerApresPremierDemarrage(banc, e, travail));
  // A folder the machine's administrator opens to the controller's writes.
  const fs::path ouvert = banc.Racine() / "Sauvegardes ouvertes";
  fs::create_directories(ouvert);
  fs::permissions(ouvert, fs::perms(0700));
  const fs::path xcfg = travail / "RoduruzivaVN.xcfg";
  std::string texte = LireFichierBanc(xcfg);
  texte.insert(texte.rfind("</ROOT>"), "<" + U8(SectionDossiersEcritureAutorises) + "><" +
                                           U8(ElementDossierEcritureAutorise) + ">" + ouvert.string() + "</" +
                                           U8(ElementDossierEcritureAutorise) + "></" +
                                           U8(SectionDossiersEcritureAutorises) + ">");
  QuorlinTest::Pairs::Ecrire(xcfg, texte);
  ASSERT_TRUE(site.Demarrer(banc, e));
  const std::string super = site.SessionPremierSuperAdministrateur("admin", "Un-secret-1234");
  ASSERT_FALSE(super.empty()) << e.Texte();
  const std::string console = site.SessionAdministrateurBase(super, "admin.base", "Admin-Choisi-2024!");
  ASSERT_FALSE(console.empty()) << e.Texte();
  auto portTcp = [&](const std::string& ASession) {
    return PortPublie(site.Soap("PublicationRoduruziva", "GetParametresPublication", "", ASession), "PortTcp");
  };
  const std::string avant = portTcp(super);
  // The UDP port stays as it is: only the TCP port is tried.
  const int udp = std::stoi(PortPublie(site.Soap("PublicationRoduruziva", "GetParametresPublication", "", super), "PortUdp"));

  const uint16_t tcp = static_cast<uint16_t>(QuorlinTest::Pairs::PortLibre());
  const uint16_t administration = static_cast<uint16_t>(QuorlinTest::Pairs::PortLibre());
  const fs::path copies = travail / "Copies BEE";
  const std::string exports = (travail / "Exports" / "Journaliers").string();
  const struct {
    const char* Service;
    const char* Operation;
    std::string Parametres;
    // What the super-administrator's call answers.
    std::string Retour = "";
  } changements[] = {
      {"PublicationRoduruziva", "SetParametresPublication", Publication(udp, tcp)},
      {"PublicationRoduruziva", "InitialiserParametres", ""},
      {"ParametresAdministrationDistanceTcp", "SetParametresAdministrationDistanceTcp",
       AdministrationTcp("127.0.0.1", administration)},
      {"BaseBBEE", "SetCheminSauvegardeMonoFichier", P("AChemin", copies.string())},
      {"BaseBBEE", "LancerSauvegardeMonoFichierManuelle", ""},
      {"BaseBBEE", "SetCheminSauvegardesNetBase", P("AChemin", (travail / "Archives BEE").string())},
      {"BaseBBEE", "SetCheminSauvegardesNetBaseMillesimePrecedent", P("AChemin", (travail / "Ancienne").string())},
      {"BaseBBEE", "SetCheminSauvegardeMonoFichierMillesimePrecedent",
       P("AChemin", (travail / "Ancienne copie").string())},
      {"BaseBBEE", "SetCheminBase", P("AChemin", (travail / "Base BEE").string())},
      {"GestionStatistiques", "DefinirParametresExportLogJournaliers",
       "<t:AParametres><t:Actif>true</t:Actif><t:Heure>90</t:Heure><t:Destination>" + exports +
           "</t:Destination></t:AParametres>"},
      // Out of service and back: the controller leaves every client of the
      // institution meanwhile.
      {"PublicationRoduruziva", "ArreterMiseEnService", "<t:AContexte><t:ForcerArret>true</t:ForcerArret></t:AContexte>"},
      {"PublicationRoduruziva", "MettreEnService", ""},
      {"PublicationRoduruziva", "SetInfosConnexionExterneClientLourd",
       "<t:AParametres><t:Designation>Ailleurs</t:Designation><t:AdresseExterne>198.51.100.7</t:AdresseExterne>"
       "<t:PortExterne>443</t:PortExterne></t:AParametres>"},
      {"ParametresAdministrationDistanceTcp", "AjouterBlocAdresseIPAutorise", P("ABlocAdresseIP", "0.0.0.0/0"), "true"},
      // What lowers the protections of the controller's links.
      {"ParametresSecurite", "SetNiveauSecurite", P("ANiveauSecurite", "2")},
      {"ParametresSecurite", "SetModePasDeBlackListage", P("AValeur", "false")},
      {"ParametresSecurite", "SetBlocsIpBlackListage", "<t:ABlocsIpBlackListage/>"},
      {"ParametresSecurite", "EffacerBlackList", ""},
      {"ClientsHttp", "SetAutoriserAnciennesVersionsTLS", P("AAutoriser", "false")},
  };
  // In service: the controller's clients reach its TCP port.
  ASSERT_EQ(RetourSoap(site.Soap("PublicationRoduruziva", "MettreEnService", "", super)), "");
  // The console's administrator: refused at the gate, nothing changed,
  // nothing written; reading the settings stays his.
  for (const auto& c : changements)
    EXPECT_EQ(RetourSoap(site.Soap(c.Service, c.Operation, c.Parametres, console)), "faute Droits insuffisants")
        << c.Operation;
  EXPECT_EQ(portTcp(console), avant);
  EXPECT_EQ(RetourSoap(site.Soap("PublicationRoduruziva", "EstEnService", "", console)), "true");
  const int client = QuorlinTest::Pairs::Connecter(static_cast<uint16_t>(std::stoi(avant)));
  EXPECT_GE(client, 0) << "the controller's clients are shut out";
  if (client >= 0) ::close(client);
  EXPECT_FALSE(fs::exists(copies));
  EXPECT_FALSE(QuorlinTest::Pairs::Connecter(administration) >= 0);
  EXPECT_EQ(LireFichierBanc(xcfg).find(exports), std::string::npos);

  // The super-administrator: each one done.
  for (const auto& c : changements)
    EXPECT_EQ(RetourSoap(site.Soap(c.Service, c.Operation, c.Parametres, super)), c.Retour) << c.Operation;
  EXPECT_EQ(RetourSoap(site.Soap("PublicationRoduruziva", "EstEnService", "", super)), "true");
  EXPECT_TRUE(fs::exists(copies / "emails.bee"));
  const int connexion = QuorlinTest::Pairs::Connecter(administration);
  EXPECT_GE(connexion, 0) << "the remote administration does not listen on its new port";
  if (connexion >= 0) ::close(connexion);
  const std::string parametres = LireFichierBanc(xcfg);
  EXPECT_NE(parametres.find(exports), std::string::npos);
  // The reset comes back to the controller's default TCP port, not to 0.
  EXPECT_EQ(portTcp(super), "21200");

  // Refused to him as well, and kept as they were: ports out of range or
  // that another listener holds (the site's own), folders outside those the
  // controller may write into; the folder the machine's administrator
  // opened is accepted.
  const std::string portSite = std::to_string(site.Port());
  const fs::path dehors = banc.Racine() / "Hors des données";
  // A UDP port another program holds on IPv6 alone: the announcement, which
  // listens on both families, could not take it.
  const uint16_t udpTenu = static_cast<uint16_t>(QuorlinTest::Pairs::PortLibre());
  const int tenant = ::socket(AF_INET6, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  const int un = 1;
  ::setsockopt(tenant, IPPROTO_IPV6, IPV6_V6ONLY, &un, sizeof un);
  sockaddr_in6 v6{};
  v6.sin6_family = AF_INET6;
  v6.sin6_addr = in6addr_any;
  v6.sin6_port = htons(udpTenu);
  ASSERT_EQ(::bind(tenant, reinterpret_cast<const sockaddr*>(&v6), sizeof v6), 0) << std::strerror(errno);
  // The system's reason in the administrator's words, going on the
  // sentence.
  const std::string portPris = "adresse déjà utilisée (le port est pris par un autre programme)";
  const struct {
    const char* Service;
    const char* Operation;
    std::string Parametres;
    std::string Faute;
  } refus[] = {
      {"PublicationRoduruziva", "SetParametresPublication", Publication(udp, 0),
       "Port 0 refusé : un port d'écoute est compris entre 1 et 65535."},
      {"PublicationRoduruziva", "SetParametresPublication", Publication(udp, site.Port()),
       "Le contrôleur ne peut pas écouter sur 127.0.0.1, port " + portSite + " : " + portPris},
      {"PublicationRoduruziva", "SetParametresPublication", Publication(70000, tcp), ""},
      {"PublicationRoduruziva", "SetParametresPublication", Publication(udpTenu, 21200),
       "Le contrôleur ne peut pas écouter sur ::, port " + std::to_string(udpTenu) + " : " + portPris},
      {"ParametresAdministrationDistanceTcp", "SetParametresAdministrationDistanceTcp",
       AdministrationTcp("0.0.0.0", site.Port()), "Le contrôleur ne peut pas écouter sur 0.0.0.0, port " + portSite},
      {"ParametresAdministrationDistanceTcp", "SetParametresAdministrationDistanceTcp",
       AdministrationTcp("192.0.2.1", administration + 1), "Le contrôleur ne peut pas écouter sur 192.0.2.1"},
      // Its own port on an address that is not the machine's: refused as
      // well, its listener left as it was.
      {"ParametresAdministrationDistanceTcp", "SetParametresAdministrationDistanceTcp",
       AdministrationTcp("192.0.2.7", administration),
       "Le contrôleur ne peut pas écouter sur 192.0.2.7, port " + std::to_string(administration) +
           " : adresse non disponible sur cette machine."},
      {"BaseBBEE", "SetCheminSauvegardeMonoFichier", P("AChemin", dehors.string()), "Le dossier &quot;"},
      {"BaseBBEE", "SetCheminSauvegardesNetBase", P("AChemin", (travail / ".." / "Archives").string()),
       "Le dossier &quot;"},
      {"BaseBBEE", "SetCheminSauvegardeMonoFichierMillesimePrecedent", P("AChemin", banc.Racine().string()),
       "Le dossier &quot;"},
  };
  for (const auto& c : refus) {
    const std::string r = RetourSoap(site.Soap(c.Service, c.Operation, c.Parametres, super));
    EXPECT_EQ(r.rfind("faute " + c.Faute, 0), 0u) << c.Operation << ": " << r;
  }
  ::close(tenant);
  EXPECT_FALSE(fs::exists(dehors));
  const int administree = QuorlinTest::Pairs::Connecter(administration);
  EXPECT_GE(administree, 0) << "a refused address closed the remote administration";
  if (administree >= 0) ::close(administree);
  EXPECT_NE(LireFichierBanc(xcfg).find("<ADRESSEECOUTE>127.0.0.1</ADRESSEECOUTE><PORTTCP>" +
                                        std::to_string(administration) + "</PORTTCP>"),
            std::string::npos)
      << LireFichierBanc(xcfg);
  EXPECT_EQ(portTcp(super), "21200");
  EXPECT_EQ(RetourSoap(site.Soap("BaseBBEE", "GetCheminSauvegardeMonoFichier", "", super)), copies.string());
  EXPECT_EQ(RetourSoap(site.Soap("BaseBBEE", "SetCheminSauvegardeMonoFichier", P("AChemin", (ouvert / "jour").string()),
                                 super)),
            "");
  EXPECT_EQ(RetourSoap(site.Soap("BaseBBEE", "LancerSauvegardeMonoFichierManuelle", "", super)), "");
  EXPECT_TRUE(fs::exists(ouvert / "jour" / "emails.bee"));
  EXPECT_TRUE(ArreterControleurProprement(e));
}

} // namespace ReglagesSuperAdministrateurControleurTest
