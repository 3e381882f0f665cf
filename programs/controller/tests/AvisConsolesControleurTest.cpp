// The running controller tells its administration consoles of the update
// notices: an update scheduled within the next two hours and its
// cancellation reach a console of the local socket and a console of the TCP
// channel, once each; the stop for an update, which the update service
// orders after installing, reaches the consoles of the local socket only,
// and ends the controller.
#include "operations/tests/FauxServiceMaj.h"
#include "programs/controller/ServiceASConfigMaj.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/ControleurAdminTcpEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"
#include "publication/remoteadmin/ServiceASAdministrationDistance.h"
#include "security/CertificatAutoSigne.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <ctime>
#include <mutex>

using namespace Quorlin;
using namespace ConsoleLoginEssai;
using namespace ControleurEssai;
using namespace BaseControleurEssai;
using namespace QuorlinTest;

namespace AvisConsolesControleurTest {

namespace {

constexpr char KVarPortAdmin[] = "QUORLIN_ESSAI_PORT_AVIS";
constexpr char KVarPortProgrammes[] = "QUORLIN_ESSAI_PORT_PROGRAMMES";
constexpr const char16_t* KAdministrateur = u"admin";
constexpr const char16_t* KMotDePasse = u"Un-secret-1234";
constexpr const char* KVersionOfferte = "9999.0.0.0";
constexpr int32_t KRolesTube = 0x100;
// The role by which the programs' peer is found.
constexpr int32_t KRoleProgrammes = 0x8;

// What a console is told of the updates, one line per notice.
class TAvisMajEssai : public TImplemente<TObjetInterfacable, IAbonneClientSvcMaj> {
  QL_CLASSE(TAvisMajEssai, TObjetInterfacable)
public:
  void SurArretPourMaj() override { Noter("arret"); }
  void SurMajProgrammee(TypeProduitQuorlin, TypeGenreApplicationQuorlin, const TypeVersion& AVersion,
                        int32_t ANbSecondesAvantMaj, TypeNatureDelaiAvantMaj ANatureDelai) override {
    Noter("programmee " + TexteDeVersion(AVersion) + " " +
          std::to_string(static_cast<int>(ANatureDelai)));
    Secondes = ANbSecondesAvantMaj;
  }
  void SurMajAnnulee() override { Noter("annulee"); }

  size_t Compter(const std::string& APrefixe) {
    std::lock_guard<std::mutex> v(FVerrou);
    size_t n = 0;
    for (const std::string& a : FAvis) n += a.rfind(APrefixe, 0) == 0;
    return n;
  }
  std::string Texte() {
    std::lock_guard<std::mutex> v(FVerrou);
    std::string r;
    for (const std::string& a : FAvis) r += a + "; ";
    return r;
  }
  int32_t Secondes = 0;

private:
  void Noter(std::string AAvis) {
    std::lock_guard<std::mutex> v(FVerrou);
    FAvis.push_back(std::move(AAvis));
  }
  std::mutex FVerrou;
  std::vector<std::string> FAvis;
};

// Minutes after local midnight, an hour from now.
int32_t DansUneHeure() {
  const std::time_t maintenant = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&maintenant, &local);
  return (local.tm_hour * 60 + local.tm_min + 60) % 1440;
}

} // namespace

TEST(AvisConsolesControleur, MajProgrammeeAnnuleeEtArretPourMaj) {
  TBancControleur banc;
  fs::path travail;
  uint16_t port = 0;
  ASSERT_TRUE(PreparerControleurAdminTcp(banc, travail, port));
  // The update service runs as this user; the update at start and at a
  // fixed hour are off, the latest version followed.
  {
    std::string xcfg = LireFichierBanc(travail / "RoduruzivaVN.xcfg");
    const size_t fin = xcfg.rfind("</ROOT>");
    ASSERT_NE(fin, std::string::npos) << xcfg;
    xcfg.insert(fin, "<ServiceMiseAJour Utilisateur=\"" + std::to_string(::geteuid()) +
                         "\"/><TypeParamClientSvcMajV1 MajAutomatique=\"-1\" MajHeureFixe=\"0\" "
                         "MajDerniereVersion=\"-1\" HeureMaj=\"0\" MajDemarrage=\"0\"/>");
    std::ofstream(travail / "RoduruzivaVN.xcfg", std::ios::trunc) << xcfg;
  }
  // The fake update service offers a later version and orders the stop
  // once it has installed it.
  fs::create_directories(banc.Execution());
  fs::permissions(banc.Execution(), fs::perms::owner_all);
  const char* ancien = std::getenv("XDG_RUNTIME_DIR");
  const std::string sauve = ancien ? ancien : "";
  ::setenv("XDG_RUNTIME_DIR", banc.Execution().c_str(), 1);
  TProcessusFauxServiceMaj faux(banc.Racine().string(),
                                {{"derniere", KVersionOfferte}, {"annonce", KVersionOfferte}, {"arret", "1"}});
  const bool pret = faux.Demarrer(fs::read_symlink("/proc/self/exe").string());
  if (ancien) ::setenv("XDG_RUNTIME_DIR", sauve.c_str(), 1);
  else ::unsetenv("XDG_RUNTIME_DIR");
  ASSERT_TRUE(pret) << "the fake update service did not start";

  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  LancerTestEnfant("AvisConsolesControleurEnfant.DISABLED_Avis",
                   VariablesSocketEnfant(banc) + " " + KVarPortAdmin + "=" + std::to_string(PortLibreLogin()) + " " +
                       KVarPortProgrammes + "=" + std::to_string(port));
  // The stop for the update ended the controller.
  EXPECT_NE(TBancControleur::AttendreFin(e, 60000), -1) << e.Texte();
  std::string appels;
  for (const std::string& a : faux.Appels()) appels += a + "\n";
  EXPECT_NE(appels.find("InstallerVersion 9999.0.0.0"), std::string::npos) << appels;
  EXPECT_NE(appels.find("ArretPourMaj possible=1"), std::string::npos) << appels;
}

TEST(AvisConsolesControleurEnfant, DISABLED_Avis) {
  ASSERT_FALSE(VariableEnfant(KVarPortAdmin).empty()) << "run by MajProgrammeeAnnuleeEtArretPourMaj";
  const uint16_t port = static_cast<uint16_t>(std::stoi(VariableEnfant(KVarPortAdmin)));
  TRef<IAttente> attente(Nouveau<TAttenteServices>());

  auto tube = PairSurLaSocket(attente.Get(), VariableEnfant(KVarExecutionEnfant), VariableEnfant(KVarSocketEnfant));
  ASSERT_TRUE(tube);
  ASSERT_FALSE(LoguerConsoleEssai(*tube, KAdministrateur, KMotDePasse).EstVide());
  // The programs' network peer and the local socket's are not linked: a
  // program on the controller's TCP port reaches no administration service
  // (those go through the local socket or the TLS channel and its allowed
  // blocks), and a console of the local socket is led to no other peer.
  {
    TPairControleurEssai programme(attente.Get(), static_cast<uint16_t>(std::stoi(VariableEnfant(KVarPortProgrammes))));
    ASSERT_TRUE(programme.Connecter(20000));
    EXPECT_FALSE(programme.Offre(IServiceASAdministrationDistance::IID));
    EXPECT_FALSE(programme.AutreInterlocuteur(KRolesTube, 2000));
    EXPECT_FALSE(tube->AutreInterlocuteur(KRoleProgrammes, 2000));
  }
  // The TCP channel, on the loopback only.
  TRef<IServiceASAdministrationDistance> reglages = tube->Service<IServiceASAdministrationDistance>();
  ASSERT_TRUE(reglages);
  reglages->AffecterBlocsIpAutorisees({ChaineVersBlocIp(u"::1/128")});
  reglages->SetParametresAdministration(true, u"::1", port);

  TypeAdresseSocket adresse = ChaineVersAdresseSocket(FamilleIPv6, u"::1");
  SetPortIPv6(adresse, port);
  TRef<IInfoIdentificationTLS> premierContact =
      CreerInfoIdentificationTLSClientPremierContact(u"::1", [](const TBytes&) { return true; });
  TPairControleurEssai tcp(attente.Get(), adresse, premierContact.Get(), KRolesTube);
  ASSERT_TRUE(tcp.Connecter(20000));
  ASSERT_FALSE(LoguerConsoleEssai(tcp, KAdministrateur, KMotDePasse).EstVide());

  TRef<TAvisMajEssai> avisTube(Nouveau<TAvisMajEssai>()), avisTcp(Nouveau<TAvisMajEssai>());
  tube->Notifications.GetInvocateur<IAbonneClientSvcMaj>()->Abonner(avisTube.Get(), false);
  tcp.Notifications.GetInvocateur<IAbonneClientSvcMaj>()->Abonner(avisTcp.Get(), false);
  auto tousDeux = [&](const std::string& AAvis) { return avisTube->Compter(AAvis) > 0 && avisTcp->Compter(AAvis) > 0; };
  // Time for a second copy of a notice to arrive, if one were sent.
  auto laisserArriver = [&] { AttendreQue(attente.Get(), [] { return false; }, 2000); };

  // The update client has met the service and knows of the later version.
  TRef<IServiceASConfigMaj> maj = tube->Service<IServiceASConfigMaj>();
  ASSERT_TRUE(maj);
  TypeParamClientSvcMaj param;
  bool connecte = false;
  TypeVersion meilleure;
  EXPECT_TRUE(AttendreQue(attente.Get(), [&] {
    maj->GetInformations(param, connecte, meilleure);
    return connecte && TexteDeVersion(meilleure) == KVersionOfferte;
  }, 30000));
  // Nothing is scheduled yet (its announcement follows the service's
  // readiness at once, and no fixed hour is set).
  laisserArriver();
  EXPECT_EQ(avisTube->Texte(), "");

  // An update at a fixed hour, an hour from now: both consoles are told,
  // with the long notice, once.
  param.OptionsMaj.Inclure(TypeOptionSvcMaj::osmMajAutomatique);
  param.OptionsMaj.Inclure(TypeOptionSvcMaj::osmMajHeureFixe);
  param.HeureMaj = DansUneHeure();
  maj->SetParam(param);
  const std::string programmee =
      "programmee 9999.0.0.0 " + std::to_string(static_cast<int>(TypeNatureDelaiAvantMaj::ndmDelaiLong));
  EXPECT_TRUE(AttendreQue(attente.Get(), [&] { return tousDeux(programmee); }, 20000))
      << avisTube->Texte() << " / " << avisTcp->Texte();
  laisserArriver();
  EXPECT_EQ(avisTube->Compter("programmee"), 1u) << avisTube->Texte();
  EXPECT_EQ(avisTcp->Compter("programmee"), 1u) << avisTcp->Texte();
  EXPECT_GT(avisTube->Secondes, 3000);
  EXPECT_LE(avisTube->Secondes, 3600);

  // No fixed hour any more: the schedule is cancelled, once for each.
  param.OptionsMaj.Exclure(TypeOptionSvcMaj::osmMajHeureFixe);
  maj->SetParam(param);
  EXPECT_TRUE(AttendreQue(attente.Get(), [&] { return tousDeux("annulee"); }, 20000))
      << avisTube->Texte() << " / " << avisTcp->Texte();
  laisserArriver();
  EXPECT_EQ(avisTube->Compter("annulee"), 1u) << avisTube->Texte();
  EXPECT_EQ(avisTcp->Compter("annulee"), 1u) << avisTcp->Texte();

  // The version installed, the service orders the stop: the console of the
  // local socket is told, the TCP one is not.
  maj->InstallerVersion(VersionDeTexte(KVersionOfferte));
  EXPECT_TRUE(AttendreQue(attente.Get(), [&] { return avisTube->Compter("arret") > 0; }, 30000))
      << avisTube->Texte();
  laisserArriver();
  EXPECT_EQ(avisTube->Compter("arret"), 1u) << avisTube->Texte();
  EXPECT_EQ(avisTcp->Compter("arret"), 0u) << avisTcp->Texte();
  tube->Notifications.GetInvocateur<IAbonneClientSvcMaj>()->Desabonner(avisTube.Get());
  tcp.Notifications.GetInvocateur<IAbonneClientSvcMaj>()->Desabonner(avisTcp.Get());
}

} // namespace AvisConsolesControleurTest
