// The running controller and the CAS login of the rich clients: it publishes
// its CAS login service on TCP; with an active CAS delegation in its
// settings and its certificate in its machine store, a client opens the TLS
// tunnel, hands its ticket, the controller validates it with the CAS server
// and the client logs in with the block it got back.  A user found by name
// keeps the CAS identifier the controller recorded for him.
#include "login/services/ServiceLoginCAS.h"
#include "login/tests/ClientCasEssai.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/ControleurAdminTcpEssai.h"
#include "programs/controller/tests/DelegationsControleurEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"
#include "programs/controller/tests/EvenementsTcpEssai.h"
#include "security/Certificat.h"
#include "security/Chiffreur.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/ServeurCasEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <sstream>

using namespace Quorlin;
using namespace ConsoleLoginEssai;
using namespace ControleurEssai;
using namespace BaseControleurEssai;
using namespace EssaiClientCas;

namespace LoginCasControleurTest {

constexpr char KVariablePortCas[] = "QUORLIN_ESSAI_PORT_CAS";
// The data server, then the users Dupont and Martin, by their Idents.
constexpr char KVariableIdentsCas[] = "QUORLIN_ESSAI_IDENTS_CAS";
// The roles a rich client declares: among those the controller's TCP
// events journal traces (a console's are not).
constexpr int32_t KRolesClientLourd = 0x10;

// A workstation name the TCP events journal must escape.
constexpr char KPosteEtrange[] = "poste \"B12\"\\\nsalle 3";

const TGUID KIdDelegationCas = TGUID::De("{C0C0C0C0-1111-4222-8333-444444444444}");

TEST(LoginCasControleur, LeServiceCasEstPublieSurTcp) {
  TBancControleur banc;
  fs::path travail;
  ASSERT_NO_FATAL_FAILURE(LancerEnfantSurControleurAdminTcp(
      banc, travail, "LoginCasControleurEnfant.DISABLED_ServiceCas", KVariablePortCas));
}

TEST(LoginCasControleurEnfant, DISABLED_ServiceCas) {
  const char* port = std::getenv(KVariablePortCas);
  ASSERT_NE(port, nullptr) << "run by LeServiceCasEstPublieSurTcp";
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TConsoleTcpLogin console(attente.Get(), static_cast<uint16_t>(std::atoi(port)));
  ASSERT_TRUE(console.Connecter());
  TRef<IManagerServiceLogin> configurations = console.Service<IManagerServiceLogin>();
  ASSERT_TRUE(configurations);
  EXPECT_EQ(configurations->VerifierCas(), nullptr);
  EXPECT_TRUE(console.Offre(IServiceLoginCAS::IID));
  TRef<IServiceLoginCAS> cas = console.Service<IServiceLoginCAS>();
  ASSERT_TRUE(cas);
  // The calls reach the service and come back with its own refusals.
  uint32_t id = 0;
  try {
    cas->EchangeTLS(TBytes(32, 0x16), id);
    ADD_FAILURE() << "no certificate, yet the exchange went on";
  } catch (const std::exception& e) {
    EXPECT_EQ(MessageException(e), Res(RS_AucunCertificatDelegation));
  }
  TBytes bloc(8, 1);
  uint8_t genre = 0;
  uint32_t ident = 0;
  TBytes secret;
  try {
    cas->VerifierIdentifiantCAS(bloc, 1, genre, ident, secret);
    ADD_FAILURE() << "a block nobody sealed was accepted";
  } catch (const std::exception& e) {
    EXPECT_EQ(MessageException(e), Res(RS_ErreurInternePhaseLogin));
  }
}

namespace {

// The delegations' section of the settings, as the administration writes
// it: the common certificate (found in the machine store of ACertificats)
// and one active CAS delegation validating with AUrlValidation.
std::string SectionDelegationCas(const fs::path& ACertificats, const std::string& AUrlCas,
                                 const std::string& AUrlValidation) {
  EnregistrerParametresCasEssai();
  return DelegationsControleurEssai::SectionDelegations(ACertificats, [&](IGestionDelegationDAuthentification* AGestion) {
    ParametrerDelegationCas(AGestion, KIdDelegationCas, AUrlCas, AUrlValidation,
                            TypeModePremiereConnexion::mpcChercherParIdentite);
  });
}

} // namespace

TEST(LoginCasControleur, UnClientLourdSeLogueParCas) {
  ASSERT_EQ(::system("command -v jq >/dev/null"), 0) << "jq is missing: install the Debian package jq (scripts/setup.sh)";
  TBancControleur banc;
  fs::path travail;
  uint16_t port = 0;
  ASSERT_TRUE(PreparerControleurAdminTcp(banc, travail, port));
  QuorlinTest::Pairs::TServeurCasEssai cas;
  // The controller trusts the CAS server's authority, and presents to the
  // clients' tunnel a certificate of the same authority for "localhost".
  cas.AutoriteEssai().Signer("controleur", "localhost");
  fs::create_directories(banc.Certificats() / "ROOT");
  fs::create_directories(banc.Certificats() / "MY");
  fs::copy_file(cas.Autorite(), banc.Certificats() / "ROOT" / "ca.pem");
  fs::copy_file(cas.Dossier() / "controleur.pem", banc.Certificats() / "MY" / "controleur.pem");
  fs::copy_file(cas.Dossier() / "controleur.key", banc.Certificats() / "MY" / "controleur.key");
  const DelegationsControleurEssai::TIdentsDelegation idents =
      DelegationsControleurEssai::PreparerBaseDelegation(travail, TypeSrcIdentifiant::SI_Cas, u"jdupont");
  const std::string section = SectionDelegationCas(banc.Certificats(), cas.Url("/cas"), cas.Url("/cas/samlValidate"));
  ASSERT_NE(section.find("Actif=\"true\""), std::string::npos) << section;
  ASSERT_NE(section.find("EmpreinteSHA1CertificatTLS"), std::string::npos) << section;
  DelegationsControleurEssai::AjouterSectionParametres(travail, section);
  cas.Tickets(R"({"tickets": {
      "ST-D": {"utilisateur": "jdupont"},
      "ST-M": {"utilisateur": "ENT-77", "attributs": {"nom": ["Martin"], "prenom": ["Jeanne"]}},
      "ST-X": {"code": "INVALID_TICKET", "motif": ""}}})");

  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  LancerTestEnfant("LoginCasControleurEnfant.DISABLED_LoginCas",
                   std::string(KVariablePortCas) + "=" + std::to_string(port) + " " + KVariableIdentsCas + "=" +
                       DelegationsControleurEssai::IdentsEnTexte(idents) +
                       " QUORLIN_CERTIFICATS_MACHINE=" + banc.Certificats().string());
  ASSERT_TRUE(ArreterControleurProprement(e));

  // Each ticket went to the CAS server once, by samlValidate.
  const std::vector<std::string> requetes = cas.Requetes();
  ASSERT_EQ(requetes.size(), 3u);
  for (const std::string& r : requetes) EXPECT_NE(r.find("/cas/samlValidate?TARGET="), std::string::npos) << r;
  // Jeanne Martin's CAS identifier, recorded at her login, is in the base
  // the controller left.
  {
    TBaseControleurEssai base(travail);
    EXPECT_EQ(base.Gestion()->BaseXiUTI()->IdSourceIdentifiant()->NumeroUtilisateurParSourceEtIdentifiant(
                  TypeSrcIdentifiant::SI_Cas, TypeLoginOffusque::Create(u"ENT-77")),
              base.NumeroParLogin(u"martin"));
  }
  // A rich client's connections are traced, with its kind and address, on
  // the channels its logins are traced on.
  const std::string lignes = LignesEvenementsTcp(travail);
  std::set<std::string> canaux;
  std::vector<std::string> canauxLogins;
  size_t logins = 0, postesEtranges = 0;
  std::istringstream flux(lignes);
  for (std::string l; std::getline(flux, l);) {
    if (l.starts_with("rc=")) {
      EXPECT_EQ(l, "rc=0") << lignes;
      continue;
    }
    const nlohmann::json j = nlohmann::json::parse(l, nullptr, false);
    ASSERT_TRUE(j.is_object()) << l;
    const std::string evenement = j.value("Event", "");
    if (evenement == "ConnexionInterlocuteur") {
      canaux.insert(j.value("IdCanal", ""));
      if (j.value("NomPoste", "") == KPosteEtrange) ++postesEtranges;
      EXPECT_EQ(j.value("application", ""), "Client") << l;
      EXPECT_EQ(j.value("AdresseIp", ""), "127.0.0.1") << l;
    }
    if (evenement == "Initialisationlogin") canauxLogins.push_back(j.value("IdCanal", ""));
    if (evenement == "Login") ++logins;
  }
  EXPECT_EQ(canaux.size(), 4u) << lignes;
  EXPECT_EQ(canauxLogins.size(), 3u) << lignes;
  EXPECT_EQ(logins, 2u) << lignes;
  EXPECT_EQ(postesEtranges, 1u) << lignes;
  for (const std::string& canal : canauxLogins) EXPECT_TRUE(canaux.contains(canal)) << canal << "\n" << lignes;
}

namespace {

// A rich client's CAS login on the controller: the ticket through the TLS
// tunnel, its validation answered once, then the login with the block the
// controller sealed.  AIdent: the user the ticket names; 0 when the
// validation must fail.
void LoguerParCas(IAttente* AAttente, uint16_t APort, uint32_t AIdentServeur, const String& ATicket,
                  uint32_t AIdent) {
  TPairControleurEssai client(AAttente, APort, TypeGenreApplicationQuorlin::GAQ_Client, KRolesClientLourd);
  ASSERT_TRUE(client.Connecter());
  TRef<IServiceLoginCAS> cas = client.Service<IServiceLoginCAS>();
  ASSERT_TRUE(cas);
  TBytes bloc = cas->InitialiserLogin(TypeGenreApplicationQuorlin::GAQ_Client, TypeProduitQuorlin::PQL_ORVIK,
                                      TypeModeDeLogin::ML_ModeAdministratif, TypeMethodeDeLogin::ML_Standard, u"",
                                      TypeGenreBaseDemandee::GBD_Nul, u"", AIdentServeur, u"");
  // The controller's certificate is checked against the machine's authorities.
  const uint32_t usage = EnvoyerDansTunnelCas(cas.Get(), DonneesClientCas(ATicket, KIdDelegationCas));
  ASSERT_NE(usage, 0u);

  TRef<TCallbackCasEssai> callback(Nouveau<TCallbackCasEssai>());
  cas->VerifierTicketCAS(bloc, usage, callback.Get());
  ASSERT_TRUE(QuorlinTest::AttendreQue(AAttente, [&] { return callback->Reponses > 0; }, 30000));
  if (!AIdent) {
    EXPECT_EQ(callback->Erreur, u"Échec de l'authentification avec CAS.");
    return;
  }
  ASSERT_FALSE(callback->Erreur.has_value()) << U8(*callback->Erreur);
  EXPECT_EQ(callback->Resultat, TypeResultatReponseLogin::RRL_LoginOk);
  EXPECT_EQ(callback->Ident, AIdent);
  // The channel's new key, enciphered with the key drawn from the ticket.
  TBytes cle;
  ASSERT_TRUE(CreerChiffreurAesDepuisMotDePasse(ATicket)->TenterDechiffrer(callback->Secret, cle));
  client.DefinirCleCanal(cle);

  TypeStatutConnexion statut = TypeStatutConnexion::NonAutorise;
  TypeJetonLogin jeton;
  EXPECT_EQ(SeLoguerParCas(cas.Get(), callback->Opaque, jeton, statut), TypeResultatReponseLogin::RRL_LoginOk);
  EXPECT_FALSE(jeton.EstVide());
  EXPECT_EQ(statut, TypeStatutConnexion::AutoriseModif);
}

} // namespace

TEST(LoginCasControleurEnfant, DISABLED_LoginCas) {
  const char* port = std::getenv(KVariablePortCas);
  const char* idents = std::getenv(KVariableIdentsCas);
  DelegationsControleurEssai::TIdentsDelegation lus;
  ASSERT_TRUE(port && DelegationsControleurEssai::LireIdents(idents, lus)) << "run by UnClientLourdSeLogueParCas";
  const uint32_t serveur = lus.Serveur, dupont = lus.Dupont, martin = lus.Martin;
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  const uint16_t p = static_cast<uint16_t>(std::atoi(port));
  // The clients are offered the delegation.
  {
    TPairControleurEssai client(attente.Get(), p, TypeGenreApplicationQuorlin::GAQ_Client, KRolesClientLourd,
                                U(std::string(KPosteEtrange)));
    ASSERT_TRUE(client.Connecter());
    TConfigurationGestionnaireLogin* configuration = client.Service<IManagerServiceLogin>()->VerifierCas();
    EXPECT_NE(configuration, nullptr);
    if (configuration) configuration->Liberer();
  }
  {
    SCOPED_TRACE("known by his CAS identifier");
    LoguerParCas(attente.Get(), p, serveur, u"ST-D", dupont);
  }
  {
    SCOPED_TRACE("found by her name, her identifier recorded");
    LoguerParCas(attente.Get(), p, serveur, u"ST-M", martin);
  }
  {
    SCOPED_TRACE("refused by the CAS server");
    LoguerParCas(attente.Get(), p, serveur, u"ST-X", 0);
  }
}

} // namespace LoginCasControleurTest
