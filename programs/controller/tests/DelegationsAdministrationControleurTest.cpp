// The running controller's delegation services for its consoles and its
// data-exchange programs: a console logged in as administrator reads and
// changes the delegations and has a metadata address checked, the outcome
// coming back as a notification with nothing left in the data folder; a
// console without the right to manage the server is refused everything; the
// data-exchange programs' settings service is offered on the programs' port.
#include "login/administration/ServiceASGestionDelegationsAuthentifications.h"
#include "login/administration/ServiceParametrageDelegation.h"
#include "login/administration/ServicesASIntegration.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/ControleurAdminTcpEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Quorlin;
using namespace ConsoleLoginEssai;
using namespace ControleurEssai;
using namespace BaseControleurEssai;

namespace DelegationsAdministrationControleurTest {

namespace {

// Starts a real controller, then has it exercised from a second test run as a child, which
// receives the paths and the port through environment variables. The child logs a console in on
// the controller's socket, changes the CAS settings, asks for a metadata check and waits for its
// notification. It then repeats calls from a console that never logged in, and last connects on
// the TCP port as a data-exchange program. Once the child is done, the parent stops the controller
// and looks in the settings file for what the console created.
constexpr char KVarExecution[] = "QUORLIN_ESSAI_EXECUTION";
constexpr char KVarSocket[] = "QUORLIN_ESSAI_SOCKET";
constexpr char KVarTravail[] = "QUORLIN_ESSAI_TRAVAIL";
constexpr char KVarPort[] = "QUORLIN_ESSAI_PORT";
constexpr const char16_t* KAdministrateur = u"admin";
constexpr const char16_t* KMotDePasse = u"Un-secret-1234";

// An unset variable gives an empty string, since a std::string must not be built from the null
// that getenv then returns. The child test relies on this to notice that it was started without
// its parent.
std::string VariableEssai(const char* ANom) {
  const char* v = std::getenv(ANom);
  return v ? v : "";
}

// What the console is told of the checks it asked.
class TNotificationsConsoleEssai
    : public TImplemente<TObjetInterfacable, INotifASIntegrationSaml, INotifASIntegrationWsFed> {
  QL_CLASSE(TNotificationsConsoleEssai, TObjetInterfacable)
public:
  // One notification as received. Message is filled on failure only, so a success is told by
  // Reussite and leaves the text empty.
  struct TRecue {
    TGUID IdAppel;
    bool Reussite = false;
    String Message;
    TypeStatutContactServeur Statut = TypeStatutContactServeur::scs_Inconnu;
  };
  // In order of arrival, for both interfaces. The test waits for it to stop being empty, then
  // requires exactly one entry.
  std::vector<TRecue> Recues;
  void SurErreurVerificationMetadata(const TGUID& AIdAppel, const String& AMessage,
                                     TypeStatutContactServeur AStatut) override {
    Recues.push_back({AIdAppel, false, AMessage, AStatut});
  }
  void SurReussiteVerificationMetadata(const TGUID& AIdAppel, const String&, const TypeTableauClaims&,
                                       TypeStatutContactServeur AStatut) override {
    Recues.push_back({AIdAppel, true, String(), AStatut});
  }
  // The WS-Federation overload differs from the SAML one by its third parameter only; both record
  // the same way and drop the metadata read.
  void SurReussiteVerificationMetadata(const TGUID& AIdAppel, const TypeParamAuthWsFed&,
                                       TypeStatutContactServeur AStatut) override {
    Recues.push_back({AIdAppel, true, String(), AStatut});
  }
};

// The files of the data folder named as a check's download would be.
size_t FichiersVerification(const fs::path& ADossier) {
  size_t n = 0;
  for (const auto& f : fs::directory_iterator(ADossier)) {
    const std::string nom = f.path().filename().string();
    // Counts names of exactly 32 uppercase hexadecimal digits, with no extension, dash or brace.
    // "RoduruzivaVN.xcfg", with 17 characters, is passed over, as is a name with a lowercase
    // digit.
    if (nom.size() == 32 && nom.find_first_not_of("0123456789ABCDEF") == std::string::npos) ++n;
  }
  return n;
}

} // namespace

TEST(DelegationsAdministrationControleur, ServicesDesConsolesEtDesProgrammesEchangeData) {
  TBancControleur banc;
  fs::path travail;
  uint16_t port = 0;
  ASSERT_TRUE(PreparerControleurAdminTcp(banc, travail, port));
  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  // The DISABLED_ prefix keeps the child out of an ordinary run, where it would have no controller
  // to talk to. The paths are quoted so that a space in one does not split the assignment; the
  // port is a plain number.
  LancerTestEnfant("DelegationsAdministrationControleurEnfant.DISABLED_Console",
                   std::string(KVarExecution) + "='" + banc.Execution().string() + "' " + KVarSocket + "='" +
                       banc.Socket().string() + "' " + KVarTravail + "='" + travail.string() + "' " + KVarPort + "=" +
                       std::to_string(port));
  EXPECT_TRUE(ArreterControleurProprement(e));
  // What the console changed was written to the settings at once.
  const std::string parametres = LireFichierBanc(travail / "RoduruzivaVN.xcfg");
  EXPECT_NE(parametres.find("https://cas.exemple/cas"), std::string::npos);
}

TEST(DelegationsAdministrationControleurEnfant, DISABLED_Console) {
  // Started by hand without the variables, the test stops here and names the test that must launch
  // it.
  ASSERT_FALSE(VariableEssai(KVarSocket).empty()) << "run by ServicesDesConsolesEtDesProgrammesEchangeData";
  const fs::path execution = VariableEssai(KVarExecution);
  const fs::path socket = VariableEssai(KVarSocket);
  const fs::path travail = VariableEssai(KVarTravail);
  TRef<IAttente> attente(Nouveau<TAttenteServices>());

  auto console = PairSurLaSocket(attente.Get(), execution, socket);
  ASSERT_TRUE(console);
  ASSERT_FALSE(LoguerConsoleEssai(*console, KAdministrateur, KMotDePasse).EstVide());
  TRef<TNotificationsConsoleEssai> notifications(Nouveau<TNotificationsConsoleEssai>());
  // The subscription comes before any check is asked, so that no outcome can arrive unheard. The
  // cast picks one of the two notification interfaces the object implements; the same pointer is
  // needed to unsubscribe.
  console->Notifications.GetInvocateur<INotifASIntegrationSaml>()->Abonner(
      static_cast<INotifASIntegrationSaml*>(notifications.Get()), false);
  TRef<IServiceASGestionDelegationsAuthentifications> gestion =
      console->Service<IServiceASGestionDelegationsAuthentifications>();
  ASSERT_TRUE(gestion);

  // The four protocols of a controller without delegation.
  TBytes empreinte;
  bool gere = true;
  TArrayDelegationAuthentification delegations;
  gestion->GetInfos(empreinte, gere, delegations);
  ASSERT_EQ(delegations.size(), 4u);
  // The order matters to the rest of the test, which takes index 0 as CAS and index 2 as
  // EduConnect.
  const TypeDelegationAuthentification ordre[] = {TypeDelegationAuthentification::daCAS,
                                                  TypeDelegationAuthentification::daWsFed,
                                                  TypeDelegationAuthentification::daEduConnect,
                                                  TypeDelegationAuthentification::daSAML};
  for (size_t i = 0; i < 4; ++i) {
    ASSERT_TRUE(delegations[i]) << i;
    EXPECT_EQ(delegations[i]->GetProtocole(), ordre[i]) << i;
    EXPECT_TRUE(delegations[i]->GetParametres().empty()) << i;
  }
  EXPECT_FALSE(delegations[2]->GetAvecUrlPubliqueModele());
  EXPECT_TRUE(Supports<IDelegationCASAS>(delegations[0]));

  // Two CAS sets of one name; the second is renamed.
  TypeParamAuthCas cas;
  cas.UrlServeurCas = u"https://cas.exemple/cas";
  // The identifier is kept for the refused change below, which must aim at a set that exists.
  const TGUID premier = gestion->CreerParametresCas(u"N", u"", cas);
  cas.UrlServeurCas = u"https://autre.exemple/cas";
  gestion->CreerParametresCas(u"N", u"", cas);
  gestion->GetInfos(empreinte, gere, delegations);
  // The same array is passed again: still 4 entries, not 8, shows that GetInfos replaces its
  // content instead of adding to it.
  ASSERT_EQ(delegations.size(), 4u);
  ASSERT_EQ(delegations[0]->GetParametres().size(), 2u);
  std::vector<String> noms;
  for (const auto& p : delegations[0]->GetParametres()) noms.push_back(p->GetNom());
  // Sorted because the test assumes no order between the two sets. For the same reason the address
  // of the first one is only checked for not being empty.
  std::sort(noms.begin(), noms.end());
  EXPECT_EQ(noms, (std::vector<String>{u"N", u"N 1"}));
  TRef<IParametresASDelegationCAS> resume = Supports<IParametresASDelegationCAS>(delegations[0]->GetParametres()[0]);
  ASSERT_TRUE(resume);
  EXPECT_FALSE(resume->GetParamAuthCas().UrlServeurCas.empty());
  cas.UrlServeurCas = u"http://cas.exemple";
  EXPECT_EQ(QuorlinTest::MessageDe([&] { gestion->ModifierParametresCas(premier, u"N", u"", cas); }),
            u"L'URL doit commencer par https://");

  // A check whose download fails: told under its call identifier, the
  // data folder left clean.
  TRef<IServiceASIntegrationSaml> saml = console->Service<IServiceASIntegrationSaml>();
  ASSERT_TRUE(saml);
  // A plain http address is refused within the call itself. The single notification required
  // further down also shows that this refusal sent none.
  EXPECT_EQ(QuorlinTest::MessageDe([&] { saml->VerifierUrlMetadata(TGUID::Nouveau(), TGUID(), u"", u"http://x/md"); }),
            u"L'URL doit commencer par https://");
  const TGUID appel = TGUID::Nouveau();
  // The address passes the https rule, so the check really starts, and it then fails on the local
  // machine, where nothing is expected to listen on port 1.
  saml->VerifierUrlMetadata(appel, TGUID(), u"", u"https://127.0.0.1:1/metadata.xml");
  // Waits at most 60000 ms; if nothing came, the size check that follows ends the test before the
  // first entry is read.
  AttendreQue(attente.Get(), [&] { return !notifications->Recues.empty(); }, 60000);
  ASSERT_EQ(notifications->Recues.size(), 1u);
  EXPECT_EQ(notifications->Recues[0].IdAppel, appel);
  EXPECT_FALSE(notifications->Recues[0].Reussite);
  EXPECT_EQ(notifications->Recues[0].Statut, TypeStatutContactServeur::scs_Erreur);
  EXPECT_FALSE(notifications->Recues[0].Message.empty());
  // Counted only after the outcome has arrived, as a download still under way could have its file
  // there.
  EXPECT_EQ(FichiersVerification(travail), 0u);
  console->Notifications.GetInvocateur<INotifASIntegrationSaml>()->Desabonner(
      static_cast<INotifASIntegrationSaml*>(notifications.Get()));

  // A console not logged in holds no right: every operation is refused.
  {
    // This second connection skips the login. The services declared below hide the outer ones of
    // the same name, so the calls go through this console and not the administrator's.
    auto adjoint = PairSurLaSocket(attente.Get(), execution, socket);
    ASSERT_TRUE(adjoint);
    TRef<IServiceASGestionDelegationsAuthentifications> gestion =
        adjoint->Service<IServiceASGestionDelegationsAuthentifications>();
    TRef<IServiceASIntegrationSaml> saml = adjoint->Service<IServiceASIntegrationSaml>();
    TRef<IServiceASIntegrationWsFed> wsFed = adjoint->Service<IServiceASIntegrationWsFed>();
    // The services themselves are obtained without a login; the refusal is expected from each
    // call.
    ASSERT_TRUE(gestion);
    ASSERT_TRUE(saml);
    ASSERT_TRUE(wsFed);
    TBytes empreinte;
    bool gere = false;
    TArrayDelegationAuthentification delegations;
    // The arguments are well formed, such as https addresses, so that the message compared is the
    // one about access and not one about a bad value.
    const std::pair<const char*, std::function<void()>> appels[] = {
        {"GetInfos", [&] { gestion->GetInfos(empreinte, gere, delegations); }},
        {"CreerParametresCas", [&] { gestion->CreerParametresCas(u"X", u"", TypeParamAuthCas()); }},
        {"SupprimerConfiguration",
         [&] { gestion->SupprimerConfiguration(TypeDelegationAuthentification::daCAS, TGUID::Nouveau()); }},
        {"GetFederationMetadata", [&] { gestion->GetFederationMetadata(); }},
        {"VerifierUrlMetadata SAML",
         [&] { saml->VerifierUrlMetadata(TGUID::Nouveau(), TGUID(), u"", u"https://127.0.0.1:1/md"); }},
        {"VerifierUrlMetadata WS-Federation",
         [&] { wsFed->VerifierUrlMetadata(TGUID::Nouveau(), TGUID(), u"", u"https://127.0.0.1:1/md"); }},
        {"GetFederationMetadata WS-Federation", [&] { wsFed->GetFederationMetadata(TGUID(), u""); }},
    };
    for (const auto& [nom, appel] : appels)
      EXPECT_EQ(QuorlinTest::MessageDe(appel), u"L'accès est interdit aux utilisateurs non authentifiés.") << nom;
  }

  // The data-exchange programs find their service on the programs' port.
  TPairControleurEssai programme(attente.Get(), static_cast<uint16_t>(std::stoi(VariableEssai(KVarPort))),
                                 TypeGenreApplicationQuorlin::GAQ_ClientEchangeData);
  ASSERT_TRUE(programme.Connecter());
  // Only the presence of the interface is checked; the service is not called.
  EXPECT_TRUE(programme.Offre(IServiceParametrageDelegation::IID));
}

} // namespace DelegationsAdministrationControleurTest
