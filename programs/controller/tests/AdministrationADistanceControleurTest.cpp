// Remote administration of the running controller: a console on the local
// socket reads and changes the TCP settings, a console on TCP reaches the
// same services under TLS when it pins the controller's certificate, and
// the controller stops on an administrator's request.
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"
#include "publication/remoteadmin/GestionAdministrationADistance.h"
#include "publication/remoteadmin/ServiceASAdministrationDistance.h"
#include "security/CertificatAutoSigne.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>

using namespace Quorlin;
using namespace ConsoleLoginEssai;
using namespace ControleurEssai;
using namespace BaseControleurEssai;

namespace AdministrationADistanceControleurTest {

namespace {

constexpr char KVarExecution[] = "QUORLIN_ESSAI_EXECUTION";
constexpr char KVarSocket[] = "QUORLIN_ESSAI_SOCKET";
constexpr char KVarTravail[] = "QUORLIN_ESSAI_TRAVAIL";
constexpr char KVarPort[] = "QUORLIN_ESSAI_PORT_ADMIN";
constexpr const char16_t* KAdministrateur = u"admin";
constexpr const char16_t* KMotDePasse = u"Un-secret-1234";
constexpr int32_t KRolesTube = 0x100;

std::string VariableEssai(const char* ANom) {
  const char* v = std::getenv(ANom);
  return v ? v : "";
}

std::string AffecterEssai(const char* ANom, const std::string& AValeur) {
  return std::string(ANom) + "='" + AValeur + "'";
}

// A console on the loopback's IPv6 address, under TLS with those checks of
// the server, or plain (nil).
std::unique_ptr<TPairControleurEssai> ConsoleTcp(IAttente* AAttente, uint16_t APort, IInfoIdentificationTLS* ATls) {
  TypeAdresseSocket adresse = ChaineVersAdresseSocket(FamilleIPv6, u"::1");
  SetPortIPv6(adresse, APort);
  return std::make_unique<TPairControleurEssai>(AAttente, adresse, ATls, KRolesTube);
}

// The same with the thumbprint pinned, or plain.
std::unique_ptr<TPairControleurEssai> ConsoleTcp(IAttente* AAttente, uint16_t APort, const TBytes& AEmpreinte,
                                                 bool ATls) {
  TRef<IInfoIdentificationTLS> tls = ATls ? CreerInfoIdentificationTLSClientEpingle(u"::1", AEmpreinte) : nullptr;
  return ConsoleTcp(AAttente, APort, tls.Get());
}

// False when no channel came up, whether the activation waited in vain or
// ended with the channel's error.
bool Connecte(TPairControleurEssai& AConsole, int ADelaiMs) {
  try {
    return AConsole.Connecter(ADelaiMs);
  } catch (const Exception&) {
    return false;
  }
}

} // namespace

TEST(AdministrationADistanceControleur, ReglagesTcpSousTlsDroitsEtArret) {
  TBancControleur banc;
  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  ASSERT_TRUE(ArreterControleurProprement(e));
  const fs::path travail = banc.Chercher("Ruvuvere.profils").parent_path();
  ASSERT_FALSE(travail.empty());
  {
    TBaseControleurEssai base(travail);
    base.AjouterSuperAdministrateur(KAdministrateur, true);
  }
  EcrireParametres(travail, PortLibreLogin(), "nogroup");
  ASSERT_TRUE(DemarrerControleur(banc, e));
  const uint16_t portAdministration = PortLibreLogin();
  LancerTestEnfant("AdministrationADistanceControleurEnfant.DISABLED_Reglages",
                   AffecterEssai(KVarExecution, banc.Execution().string()) + " " +
                       AffecterEssai(KVarSocket, banc.Socket().string()) + " " +
                       AffecterEssai(KVarTravail, travail.string()) + " " +
                       AffecterEssai(KVarPort, std::to_string(portAdministration)));
  // The administrator's stop request ended it cleanly.
  EXPECT_EQ(TBancControleur::AttendreFin(e, 60000), 0) << e.Texte();
  // Its standard error said where the channel stood at start (off), each
  // time it was switched on or off, and each console of another machine
  // that came, once it had spoken (the two that logged in, not the peers
  // refused), and went.
  const std::string texte = e.Texte();
  const auto lignes = [&](const std::string& ADebut) {
    int n = 0;
    std::istringstream flux(texte);
    for (std::string l; std::getline(flux, l);) n += l.rfind(ADebut, 0) == 0;
    return n;
  };
  EXPECT_EQ(lignes("Administration à distance : désactivée ("), 2) << texte;
  EXPECT_EQ(lignes("Administration à distance : à l'écoute sur [::1]:" + std::to_string(portAdministration) + " "), 2) << texte;
  EXPECT_EQ(lignes("Administration à distance : une console de ::1 s'est connectée"), 2) << texte;
  EXPECT_EQ(lignes("Administration à distance : la console de ::1 s'est déconnectée"), 2) << texte;
  // The settings survive: TCP on, on the loopback.
  const std::string xcfg = LireFichierBanc(travail / "RoduruzivaVN.xcfg");
  EXPECT_NE(xcfg.find("<TCPACTIF>true</TCPACTIF><ADRESSEECOUTE>::1</ADRESSEECOUTE>"), std::string::npos) << xcfg;
}

TEST(AdministrationADistanceControleurEnfant, DISABLED_Reglages) {
  ASSERT_FALSE(VariableEssai(KVarPort).empty()) << "run by ReglagesTcpSousTlsDroitsEtArret";
  const uint16_t port = static_cast<uint16_t>(std::stoi(VariableEssai(KVarPort)));
  TRef<IAttente> attente(Nouveau<TAttenteServices>());

  // Without a session every operation is refused, by the session's check or
  // by the service's own.
  {
    auto pair = PairSurLaSocket(attente.Get(), VariableEssai(KVarExecution), VariableEssai(KVarSocket));
    ASSERT_TRUE(pair);
    TRef<IServiceASAdministrationDistance> reglages = pair->Service<IServiceASAdministrationDistance>();
    TRef<IServiceAdministrationApplicatifServeur> application = pair->Service<IServiceAdministrationApplicatifServeur>();
    ASSERT_TRUE(reglages);
    ASSERT_TRUE(application);
    TypeParametresAdministrationDistance p;
    TypeBlocsIp blocs;
    String message;
    const std::pair<const char*, std::function<void()>> appels[] = {
        {"InitialiserParametres", [&] { reglages->InitialiserParametres(); }},
        {"GetParametresAdministration", [&] { reglages->GetParametresAdministration(p, blocs, message); }},
        {"SetParametresAdministration", [&] { reglages->SetParametresAdministration(true, u"::", port); }},
        {"AffecterBlocsIpAutorisees", [&] { reglages->AffecterBlocsIpAutorisees({}); }},
        {"AffecterLibelles", [&] { application->AffecterLibelles(u"a", u"b"); }},
        {"SetConfigRapportErreur", [&] { application->SetConfigRapportErreur(true); }},
        {"StopperApplication", [&] { application->StopperApplication(); }},
    };
    for (const auto& [nom, appel] : appels) {
      const std::string refus = U8(QuorlinTest::MessageDe(appel));
      EXPECT_TRUE(refus == "Droits insuffisants" || refus == "L'accès est interdit aux utilisateurs non authentifiés.")
          << nom << ": " << refus;
    }
  }

  auto console = PairSurLaSocket(attente.Get(), VariableEssai(KVarExecution), VariableEssai(KVarSocket));
  ASSERT_TRUE(console);
  ASSERT_FALSE(LoguerConsoleEssai(*console, KAdministrateur, KMotDePasse).EstVide());
  TRef<IServiceASAdministrationDistance> reglages = console->Service<IServiceASAdministrationDistance>();
  ASSERT_TRUE(reglages);
  TypeParametresAdministrationDistance p;
  TypeBlocsIp blocs;
  String message;
  reglages->GetParametresAdministration(p, blocs, message);
  EXPECT_FALSE(p.Activer);
  EXPECT_EQ(p.PortTCP, PortAdministrationADistanceParDefaut);
  EXPECT_TRUE(blocs.empty());

  reglages->AffecterBlocsIpAutorisees({ChaineVersBlocIp(u"::1/128")});
  reglages->SetParametresAdministration(true, u"::1", port);
  reglages->GetParametresAdministration(p, blocs, message);
  EXPECT_TRUE(p.Activer);
  EXPECT_EQ(p.AdresseEcoute, u"::1");
  EXPECT_EQ(p.PortTCP, port);
  EXPECT_EQ(message, u"");

  // The certificate the controller made for itself, which a console pins
  // at its first contact.
  const std::string pem = LireFichierBanc(fs::path(VariableEssai(KVarTravail)) / "CertificatAdministrationADistance.pem");
  ASSERT_FALSE(pem.empty());
  const TBytes empreinte = EmpreinteEpinglage(CertificatDepuisOctets(TBytes(pem.begin(), pem.end())).Get());
  {
    auto tcp = ConsoleTcp(attente.Get(), port, empreinte, true);
    ASSERT_TRUE(tcp->Connecter(20000));
    TRef<IServiceASAdministrationDistance> distant = tcp->Service<IServiceASAdministrationDistance>();
    ASSERT_TRUE(distant);
    EXPECT_FALSE(QuorlinTest::MessageDe([&] { distant->GetParametresAdministration(p, blocs, message); }).empty());
    ASSERT_FALSE(LoguerConsoleEssai(*tcp, KAdministrateur, KMotDePasse).EstVide());
    p = TypeParametresAdministrationDistance();
    distant->GetParametresAdministration(p, blocs, message);
    EXPECT_TRUE(p.Activer);
    EXPECT_EQ(p.PortTCP, port);
  }
  // A console's first contact: shown the thumbprint of the certificate, it
  // accepts it (and would pin it); one that refuses gets no channel.
  {
    TBytes vue;
    auto tcp = ConsoleTcp(attente.Get(), port, CreerInfoIdentificationTLSClientPremierContact(u"::1", [&](const TBytes& AEmpreinte) {
                            vue = AEmpreinte;
                            return true;
                          }).Get());
    ASSERT_TRUE(tcp->Connecter(20000));
    EXPECT_EQ(vue, empreinte);
    EXPECT_TRUE(tcp->Service<IServiceASAdministrationDistance>());
  }
  {
    auto tcp = ConsoleTcp(attente.Get(), port,
                          CreerInfoIdentificationTLSClientPremierContact(u"::1", [](const TBytes&) { return false; }).Get());
    EXPECT_FALSE(Connecte(*tcp, 5000));
  }
  // Plain TCP, or a thumbprint of another certificate: no channel.
  {
    auto tcp = ConsoleTcp(attente.Get(), port, empreinte, false);
    EXPECT_FALSE(Connecte(*tcp, 5000));
  }
  {
    TBytes autre = empreinte;
    autre[0] ^= 1;
    auto tcp = ConsoleTcp(attente.Get(), port, autre, true);
    EXPECT_FALSE(Connecte(*tcp, 5000));
  }
  // TLS 1.2 offers the AEAD suites only, as the HTTPS site does: no CBC.
  const struct {
    const char* Suites;
    bool Accepte;
  } suites[] = {
      {"ECDHE-RSA-AES128-SHA:ECDHE-ECDSA-AES128-SHA:ECDHE-RSA-AES256-SHA384:ECDHE-ECDSA-AES256-SHA384:AES128-SHA256",
       false},
      {"ECDHE-RSA-AES128-GCM-SHA256:ECDHE-ECDSA-AES128-GCM-SHA256", true},
  };
  for (const auto& c : suites) {
    namespace P = QuorlinTest::Pairs;
    const SiteControleurEssai::TSortie s = SiteControleurEssai::Executer(
        {P::ProgrammeRequis("timeout", "coreutils"), "30", P::ProgrammeRequis("env", "coreutils"),
         "OPENSSL_CONF=/dev/null", P::ProgrammeRequis("openssl", "openssl"), "s_client", "-connect",
         "[::1]:" + std::to_string(port), "-tls1_2", "-cipher", c.Suites},
        "/dev/null");
    const std::string session = s.Ligne("New, ");
    EXPECT_EQ(s.Statut == 0 && !session.empty() && session.find("(NONE)") == std::string::npos, c.Accepte)
        << c.Suites << "\n" << s.Texte;
  }
  // A peer outside the allowed blocks is refused.
  reglages->AffecterBlocsIpAutorisees({ChaineVersBlocIp(u"10.0.0.0/8")});
  {
    auto tcp = ConsoleTcp(attente.Get(), port, empreinte, true);
    EXPECT_FALSE(Connecte(*tcp, 5000));
  }
  reglages->AffecterBlocsIpAutorisees({ChaineVersBlocIp(u"::1/128")});
  // Off, then on again, as the administrator leaves it.
  reglages->SetParametresAdministration(false, u"::1", port);
  reglages->SetParametresAdministration(true, u"::1", port);

  TRef<IServiceAdministrationApplicatifServeur> application = console->Service<IServiceAdministrationApplicatifServeur>();
  ASSERT_TRUE(application);
  application->StopperApplication();
}

} // namespace AdministrationADistanceControleurTest
