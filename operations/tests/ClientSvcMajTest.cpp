// The update clients against a fake update service over a real local
// socket, and without any service at all.
#include "operations/tests/FauxServiceMaj.h"
#include "operations/update/ClientSvcMaj.h"
#include "operations/update/EvenementsSvcMaj.h"
#include "platform/journal/JournalSysteme.h"
#include "tests/support/PersistanceMemoire.h"

#include <gtest/gtest.h>
#include <pwd.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace ClientSvcMajTest {

// Path of the running test program. It is given to the fake's Demarrer, and its folder is the one
// named in the message that InstallingNeedsAFolderTheServiceCanWrite expects.
std::string ProgrammeCourant() {
  char chemin[4096];
  ssize_t n = readlink("/proc/self/exe", chemin, sizeof(chemin) - 1);
  // readlink writes no terminating zero, so the text is built from the length it returns; a
  // failure gives an empty string.
  return n > 0 ? std::string(chemin, static_cast<size_t>(n)) : std::string();
}

TRef<IInformationApplication> InformationEssai(const TypeVersion& AVersion = {5, 1, 2, 0}) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Contrôleur Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, AVersion,
      TypePlateforme::win64, TypePaysDistribution::FRANCE, 2));
}

// The defaults handed to each client: all three options on, hour 0, update at start-up. They are
// what an unreadable or absent stored field falls back to, and what the service first hears as
// "options=111 heure=0".
const TypeParamClientSvcMaj KParamControleur{
    {TypeOptionSvcMaj::osmMajAutomatique, TypeOptionSvcMaj::osmMajHeureFixe, TypeOptionSvcMaj::osmDerniereVersion}, 0,
    true};

// Records the stop request.
class TArretEssai : public TImplemente<TObjetInterfacable, IGestionArretApp> {
  QL_CLASSE(TArretEssai, TObjetInterfacable)
public:
  // Only counts: the test process has to outlive the request to check what followed it.
  void DemanderArret(uint32_t) override { ++Demandes; }
  int32_t Demandes = 0;
};

class TAbonneEssai : public TImplemente<TObjetInterfacable, IAbonneClientSvcMaj> {
  QL_CLASSE(TAbonneEssai, TObjetInterfacable)
public:
  void SurArretPourMaj() override { Recus.push_back(u"arret"); }
  void SurMajProgrammee(TypeProduitQuorlin, TypeGenreApplicationQuorlin, const TypeVersion&, int32_t ASecondes,
                        TypeNatureDelaiAvantMaj ANature) override {
    // The delay is noted in whole minutes, by integer division: 300 seconds give "programmee 5",
    // 90 give "programmee 1", then the name of the nature.
    Recus.push_back(u"programmee " + IntToStr(ASecondes / 60) + u" " + NomValeur(ANature));
  }
  void SurMajAnnulee() override { Recus.push_back(u"annulee"); }
  std::vector<String> Recus;
};

// One client with its settings in memory, in a private runtime folder.
class TClientSvcMajEssai : public ::testing::Test {
protected:
  // Prepares the settings but no client: each test calls Creer, or Servir, which calls Creer once
  // the fake is running.
  void SetUp() override {
    Attente = TRef<IAttente>(Nouveau<TAttenteServices>());
    Persistance = TRef<TPersistanceMemoire>(Nouveau<TPersistanceMemoire>());
    Arret = TRef<TArretEssai>(Nouveau<TArretEssai>());
  }
  // The client is stopped while everything it uses is still there, then released before the
  // low-level client it was built on.
  void TearDown() override {
    if (Client) Client->Arreter();
    Client = nullptr;
    BasNiveau = nullptr;
  }
  // AUid: the account allowed besides root (-1: the test's own).
  void Creer(int64_t AUid = -1, const TypeVersion& AVersion = {5, 1, 2, 0},
             THorlogeMajProgrammee AHorloge = THorlogeMajProgrammee::Systeme()) {
    // The account goes into the settings before the client is built from them. Building opens no
    // connection; that waits for Demarrer.
    TNoeudXml e = Persistance->GetNodeRoot().Document().CreerElement(NomElementServiceMiseAJour);
    e.AffecterAttribut(AttributUtilisateurServiceMiseAJour, IntToStr(AUid < 0 ? int64_t(geteuid()) : AUid));
    Persistance->GetNodeRoot().AjouterFils(e);
    BasNiveau = TRef<TClientBasNiveauSvcMajNonGraphique>(Nouveau<TClientBasNiveauSvcMajNonGraphique>(
        InformationEssai(AVersion).Get(), Attente.Get(), Persistance.Get(), nullptr, KParamControleur, nullptr, Arret.Get(),
        AHorloge));
    Client = TRef<TClientSvcMajNonGraphiquePrincipal>(Nouveau<TClientSvcMajNonGraphiquePrincipal>(BasNiveau.Get()));
  }
  // Starts the fake with its script and connects to it.  AUidFaux: the
  // account the fake runs as when the tests run as root (root itself is
  // always the service's).
  void Servir(TypeScriptFauxServiceMaj AScript, int64_t AUid = -1, int64_t AUidFaux = -1,
              THorlogeMajProgrammee AHorloge = THorlogeMajProgrammee::Systeme()) {
    // Only root may give the folder away and run the fake under another account. In an ordinary
    // run AUidFaux is ignored and the fake keeps the test's own account.
    if (AUidFaux >= 0 && geteuid() == 0) {
      // The fake makes its socket folder in the runtime folder.
      ASSERT_EQ(::chown(Environnement.Dossier().c_str(), static_cast<uid_t>(AUidFaux), static_cast<gid_t>(AUidFaux)), 0);
      AScript["uid"] = std::to_string(AUidFaux);
    }
    // The fake is up before the client starts, so that the first connection attempt finds it.
    Faux = std::make_unique<TProcessusFauxServiceMaj>(Environnement.Dossier(), AScript);
    ASSERT_TRUE(Faux->Demarrer(ProgrammeCourant())) << "the fake update service did not start";
    Creer(AUid, {5, 1, 2, 0}, AHorloge);
    Client->Demarrer();
  }
  std::string Dernier() const {
    auto a = Faux->Appels();
    return a.empty() ? std::string() : a.back();
  }

  // Members are destroyed in reverse order: the fake goes first and the environment, whose folder
  // it works in, last.
  TEnvironnementCanaux Environnement;
  TRef<IAttente> Attente;
  TRef<TPersistanceMemoire> Persistance;
  TRef<TArretEssai> Arret;
  TRef<TClientBasNiveauSvcMajNonGraphique> BasNiveau;
  TRef<TClientSvcMajNonGraphiquePrincipal> Client;
  std::unique_ptr<TProcessusFauxServiceMaj> Faux;
};

// Not a check but the body of the fake service. The DISABLED_ prefix makes gtest skip it in an
// ordinary run, where it would serve instead of testing; it runs only when disabled tests are
// asked for.
TEST(FauxServiceMaj, DISABLED_Servir) { ServirFauxServiceMaj(); }

TEST_F(TClientSvcMajEssai, WithoutAServiceTheProgramGoesOnWithoutUpdates) {
  const int64_t debut = TickCountMs();
  Creer();
  EXPECT_LT(TickCountMs() - debut, 500);
  // Nothing was opened by the construction.
  EXPECT_FALSE(std::filesystem::exists(Environnement.Dossier() + "/Quorlin"));
  const int64_t avant = TickCountMs();
  Client->Demarrer();
  EXPECT_LE(TickCountMs() - avant, 3000 + 500);
  EXPECT_FALSE(Client->EstConnecte());
  const String attendu = u"La connexion avec le service de mise à jour n'est pas établie.";
  // Every call that needs the service must fail with the same message when there is no link. A
  // call added to the client belongs in this list if it needs the service too.
  const std::vector<std::function<void()>> gardees{
      [&] { TypeVersion v; BasNiveau->ChercherDerniereVersionEx(false, v); },
      [&] { BasNiveau->VersionDisponible({5, 2}); },
      [&] { BasNiveau->TelechargerVersion({5, 2}); },
      [&] { BasNiveau->NombreAutresClientsDeMemeExecutable(); },
      [&] { BasNiveau->InstallerVersion({5, 2}); },
      [&] { BasNiveau->ServiceTelechargementAccessible(); },
      [&] { BasNiveau->DroitDEcrireDans(u"/opt"); },
      [&] { BasNiveau->GetJournal({}, 0); },
      [&] { BasNiveau->InstallerVersionAEchoue({5, 2}, 5); },
      [&] { BasNiveau->LaVersionEstInstallee({5, 2}); },
      [&] { BasNiveau->InstallerVersionMajeure({6}); },
      [&] { Client->GetDocumentEvenements({}, 0); },
  };
  for (const auto& appel : gardees) {
    try {
      appel();
      ADD_FAILURE() << "no failure";
    } catch (const EAbort& e) {
      // Only EAbort is caught here: an exception of an unrelated type leaves the loop and fails
      // the test.
      EXPECT_EQ(e.Message(), attendu);
    }
  }
  // At start-up: nothing to install, notices switched on, the program goes on.
  EXPECT_FALSE(Client->MettreAJourVersDerniereVersion(true));
  EXPECT_TRUE(BasNiveau->GetMajProgrammeeActive());
  EXPECT_THROW(Client->MettreAJourVersDerniereVersion(false), EAbort);
  // Starting twice neither waits nor adds a second reconnection.
  const int64_t encore = TickCountMs();
  Client->Demarrer();
  EXPECT_LT(TickCountMs() - encore, 100);
}

// The account the fake takes when the tests run as root, since root would be accepted whatever the
// settings say.
constexpr int64_t KUidNobody = 65534;

TEST_F(TClientSvcMajEssai, TheServiceIsToldAboutTheProgramAndServesItsCalls) {
  // The account named in the settings is the service's (root's test runs
  // the fake as nobody).
  Servir({{"derniere", "5.1.2.57"},
          {"annonce", "5.1.2.57"},
          {"journal", "<J><E metainfo=\"TEVENEMENTDEMARRAGE\"/></J>"}},
         geteuid() == 0 ? KUidNobody : -1, KUidNobody);
  ASSERT_TRUE(Client->EstConnecte());
  // The version the service announced becomes the one to go to.
  EXPECT_TRUE(AttendreQue(Attente.Get(), [&] { return BasNiveau->GetMeilleureVersion() == TypeVersion{5, 1, 2, 57}; }));
  // rfind starting at position 0 can match only at the very start, so a result of 0 means that the
  // entry begins with this text; what follows the process number is left free.
  EXPECT_EQ(Faux->Appels().at(0).rfind("GetInfoMaj VARNELLE_win64 roduruziva FR options=111 heure=0 pid=" +
                                           std::to_string(getpid()),
                                       0),
            0u)
      << Faux->Appels().at(0);
  EXPECT_EQ(BasNiveau->InfoMaj().NomCommercial.empty(), false);
  EXPECT_EQ(BasNiveau->NombreAutresClientsDeMemeExecutable(), 2);
  // A change of the proxies reaches the service.
  BasNiveau->ValiderParametresWinhttp();
  // This answered call comes after ValiderParametresWinhttp on the same link, so the earlier one
  // has arrived by then. The fake does not record this one, which is why the last entry is still
  // the other.
  EXPECT_TRUE(BasNiveau->ServiceTelechargementAccessible());
  EXPECT_EQ(Faux->Appels().back(), "ValiderParametresWinhttp");

  TDocumentXml journal = Client->GetDocumentEvenements({u"A", u"B"}, 1);
  EXPECT_EQ(Dernier(), "GetJournal 2 1");
  ASSERT_EQ(ElementsEvenementsSvcMaj(journal).size(), 1u);
  EXPECT_EQ(LireEvenementSvcMaj(ElementsEvenementsSvcMaj(journal)[0])->GetTexteJournal(),
            u"Démarrage de Mise à jour automatique.");
  EXPECT_THROW(Client->GetDocumentExtraction({}), Exception);

  // The target of a requested version.
  EXPECT_EQ(Client->ChoisirVersionCible({5, 1, 2, 40}, true), (TypeVersion{5, 1, 2, 57}));
  EXPECT_EQ(Dernier(), "ChercherDerniereVersionEx forcer=0");
  EXPECT_EQ(BasNiveau->GetMeilleureVersion(), (TypeVersion{5, 1, 2, 57}));
  const size_t appels = Faux->Appels().size();
  EXPECT_EQ(Client->ChoisirVersionCible({5, 1, 2, 200}, false), (TypeVersion{5, 1, 2, 200}));
  EXPECT_EQ(Faux->Appels().size(), appels);

  EXPECT_EQ(BasNiveau->LaVersionEstInstallee({6, 0}), u"installee");
  EXPECT_EQ(Dernier(), "LaVersionEstInstallee 3 VARNELLE_win64 roduruziva FR 6.0");
}

TEST_F(TClientSvcMajEssai, AnotherLatestVersionFallsBackToTheRequestedThreeNumbers) {
  Servir({{"derniere", "5.1.3.1"}});
  EXPECT_EQ(Client->ChoisirVersionCible({5, 1, 2, 40}, false), (TypeVersion{5, 1, 2}));
  EXPECT_EQ(Dernier(), "ChercherDerniereVersionEx forcer=1");
}

TEST_F(TClientSvcMajEssai, AnOlderServiceCannotInstallMajorVersions) {
  Servir({{"majeure", "0"}});
  ASSERT_TRUE(Client->EstConnecte());
  // The link itself is up, so both calls have to give the message about an obsolete service and
  // not the one about a missing connection.
  for (const auto& appel : std::vector<std::function<void()>>{[&] { BasNiveau->LaVersionEstInstallee({6}); },
                                                              [&] { BasNiveau->InstallerVersionMajeure({6}); }}) {
    try {
      appel();
      ADD_FAILURE();
    } catch (const EAbort& e) {
      EXPECT_EQ(e.Message(), u"Le service de mise à jour est obsolète et ne permet pas des mises à jour majeures.");
    }
  }
}

TEST_F(TClientSvcMajEssai, APeerThatIsNotTheServicesAccountIsRefused) {
  // The allowed account must be neither root nor the fake's. As root, 4242 is allowed while the
  // fake runs as 65534; otherwise a test run by account 1000 allows 1001 while the fake runs as
  // 1000.
  Servir({}, geteuid() == 0 ? 4242 : static_cast<int64_t>(geteuid()) + 1, KUidNobody);
  EXPECT_FALSE(Client->EstConnecte());
  EXPECT_GE(BasNiveau->NombreRefusService(), 1);
  // No call was served on the refused link.
  EXPECT_FALSE(Faux->AAppele("GetInfoMaj"));
  EXPECT_THROW(BasNiveau->NombreAutresClientsDeMemeExecutable(), EAbort);
}

TEST_F(TClientSvcMajEssai, SetParamSavesAlwaysAndTellsTheServiceOnlyOfAChange) {
  Servir({});
  ASSERT_TRUE(Client->EstConnecte());
  using O = TypeOptionSvcMaj;
  struct Cas {
    TypeParamClientSvcMaj Param;
    const char* Appel;  // what the service is told, "" for nothing
  };
  // The cases run in this order, each starting from the settings the one before left; the first
  // starts from KParamControleur. What is compared is what the service would be told: without
  // automatic updates that is "000 0" whatever the hour, so going from 120 to 300 in the fourth
  // case sends nothing. MajDemarrage alone, in the second, is not sent either. In the last, the
  // hour goes out even without the fixed-hour option.
  const Cas cas[] = {
      // Only the hour changes: the effective hour changes too.
      {{{O::osmMajAutomatique, O::osmMajHeureFixe, O::osmDerniereVersion}, 120, true}, "ChangerOptionsMaj 111 120"},
      {{{O::osmMajAutomatique, O::osmMajHeureFixe, O::osmDerniereVersion}, 120, false}, ""},
      {{{O::osmMajHeureFixe}, 120, false}, "ChangerOptionsMaj 000 0"},
      // Without automatic updates, the hour is not the service's business.
      {{{O::osmMajHeureFixe}, 300, false}, ""},
      {{{O::osmMajAutomatique}, 300, true}, "ChangerOptionsMaj 100 300"},
  };
  for (const Cas& c : cas) {
    const size_t appels = Faux->Appels().size();
    const int32_t sauvegardes = Persistance->FSauvegardes;
    Client->SetParam(c.Param);
    EXPECT_EQ(Persistance->FSauvegardes, sauvegardes + 1);
    EXPECT_EQ(Client->GetParam(), c.Param);
    // A call after, so that a ChangerOptionsMaj sent has surely arrived.
    Client->ServiceTelechargementAccessible();
    const auto a = Faux->Appels();
    if (*c.Appel) {
      // Exactly one more: the fake does not record the ServiceTelechargementAccessible made just
      // before.
      ASSERT_EQ(a.size(), appels + 1);
      EXPECT_EQ(a.back(), c.Appel);
    } else {
      EXPECT_EQ(a.size(), appels);
    }
  }
  TNoeudXml e = Persistance->GetNodeRoot().SelectionnerNoeud(u"TypeParamClientSvcMajV1");
  ASSERT_TRUE(e);
  // A true boolean is stored as -1 and a false one as 0. These are the values of the last case,
  // including the hour 300.
  EXPECT_EQ(e.Attribut(u"MajAutomatique"), u"-1");
  EXPECT_EQ(e.Attribut(u"MajHeureFixe"), u"0");
  EXPECT_EQ(e.Attribut(u"HeureMaj"), u"300");
  EXPECT_EQ(e.Attribut(u"MajDemarrage"), u"-1");
}

TEST_F(TClientSvcMajEssai, InstallingNeedsAFolderTheServiceCanWrite) {
  Servir({{"droit", "0"}});
  try {
    BasNiveau->InstallerVersion({5, 2});
    ADD_FAILURE();
  } catch (const Exception& e) {
    // parent_path gives the folder without its final slash, while the message shows it with one.
    const String dossier = U(std::filesystem::path(ProgrammeCourant()).parent_path().string()) + u"/";
    EXPECT_EQ(e.Message(), u"Le service de mise à jour ne parvient pas à écrire dans le dossier " + dossier + u".");
  }
  // The right to write is checked before the request, so the service is not asked to install
  // anything.
  EXPECT_FALSE(Faux->AAppele("InstallerVersion"));
}

TEST_F(TClientSvcMajEssai, TheServicesErrorsReachTheCaller) {
  // The script makes the fake fail this one call; the link stays up, and the service's own text
  // must come through in the exception.
  Servir({{"erreur", "TelechargerVersion"}});
  try {
    BasNiveau->TelechargerVersion({5, 2});
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find(u"insuffisante (12 Mo restants)"), String::npos) << U8(e.Message());
  }
}

TEST_F(TClientSvcMajEssai, ANewerVersionAtStartIsInstalledAndTheServiceStopsTheProgram) {
  Servir({{"derniere", "5.2.0.0"}, {"arret", "1"}});
  ASSERT_TRUE(Client->EstConnecte());
  TRef<TAbonneEssai> abonne(Nouveau<TAbonneEssai>());
  Client->Abonner(abonne.Get());
  // False although an installation was started: the service has yet to ask for the stop, which
  // arrives later over the link.
  EXPECT_FALSE(Client->MettreAJourVersDerniereVersion(true));
  EXPECT_TRUE(Faux->AAppele("InstallerVersionAEchoue 5.2.0.0 5"));
  EXPECT_TRUE(Faux->AAppele("TelechargerVersion 5.2.0.0"));
  EXPECT_TRUE(Faux->AAppele("InstallerVersion 5.2.0.0"));
  EXPECT_TRUE(AttendreQue(Attente.Get(), [&] { return BasNiveau->GetArretPourMajDemande(); }));
  // A second wait, because the client's flag may be set before the fake has recorded the answer;
  // Dernier is read only after that.
  EXPECT_TRUE(AttendreQue(Attente.Get(), [&] { return Faux->AAppele("ArretPourMaj"); }));
  EXPECT_EQ(Dernier(), "ArretPourMaj possible=1 relancer=1");
  EXPECT_EQ(Arret->Demandes, 1);
  EXPECT_EQ(abonne->Recus, std::vector<String>{u"arret"});
  EXPECT_FALSE(Client->EstConnecte());
  // The subscriber belongs to this test, whereas the client lives on until TearDown.
  Client->Desabonner(abonne.Get());
}

TEST_F(TClientSvcMajEssai, ASilentStartWithoutMajDemarrageInstallsNothing) {
  Servir({{"derniere", "5.2.0.0"}, {"disponible", "1"}});
  TypeParamClientSvcMaj p = Client->GetParam();
  p.MajDemarrage = false;
  Client->SetParam(p);
  EXPECT_FALSE(Client->MettreAJourVersDerniereVersion(true));
  EXPECT_FALSE(Faux->AAppele("InstallerVersion"));
  EXPECT_TRUE(BasNiveau->GetMajProgrammeeActive());
  // The same version as the running one: nothing either.
  Client->SetParam(KParamControleur);
  // The target equals the running version given by InformationEssai. Unlike the silent start
  // above, this leaves the scheduled notices switched off.
  EXPECT_FALSE(Client->MettreAJourVersVersion({5, 1, 2, 0}, false, true));
  EXPECT_FALSE(BasNiveau->GetMajProgrammeeActive());
}

// The tick clock of the reconnection, moved by the test.
int64_t GDecalageTicks = 0;
// Real ticks plus the shift: time still flows, and the test jumps a whole reconnection delay
// instead of waiting for it. The shift is only ever added to, so this clock does not go backwards.
int64_t TicksDecales() { return TickCountMs() + GDecalageTicks; }

TEST_F(TClientSvcMajEssai, AfterABreakTheLinkIsOpenedAgainEveryThirtySeconds) {
  THorlogeMajProgrammee horloge = THorlogeMajProgrammee::Systeme();
  horloge.TickMs = &TicksDecales;
  Servir({}, -1, -1, horloge);
  ASSERT_TRUE(Client->EstConnecte());
  BasNiveau->SetMeilleureVersion({5, 3});
  Faux->Tuer();
  // The client learns of the break through its link, not at the moment of the kill, hence the
  // wait.
  ASSERT_TRUE(AttendreQue(Attente.Get(), [&] { return !Client->EstConnecte(); }));
  EXPECT_THROW(BasNiveau->ServiceTelechargementAccessible(), EAbort);
  // What the program knew stays.
  EXPECT_EQ(BasNiveau->GetMeilleureVersion(), (TypeVersion{5, 3}));

  Faux = std::make_unique<TProcessusFauxServiceMaj>(Environnement.Dossier(), TypeScriptFauxServiceMaj{});
  ASSERT_TRUE(Faux->Demarrer(ProgrammeCourant()));
  // Not before the next turn.
  AttendreQue(Attente.Get(), [] { return false; }, 300);
  EXPECT_FALSE(Client->EstConnecte());
  GDecalageTicks += DelaiReconnexionSvcMajMs;
  EXPECT_TRUE(AttendreQue(Attente.Get(), [&] { return Client->EstConnecte(); }));
  EXPECT_TRUE(BasNiveau->ServiceTelechargementAccessible());
}

TEST_F(TClientSvcMajEssai, NewVersionNoticesMoveTheBestVersionOnlyForward) {
  // No service is needed: the notice is handed straight to the client, in the byte form in which
  // versions travel.
  Creer();
  using O = TypeOptionSvcMaj;
  struct Cas {
    TypeOptionsSvcMaj Options;
    TypeVersion Meilleure, Annoncee, Attendue;
  };
  // With the latest-version option, 5.3 replaces 5.2 but 5.1 does not. Without it the best version
  // stays at 5.2 even when 5.3 is announced.
  const Cas cas[] = {
      {{O::osmDerniereVersion}, {5, 2}, {5, 3}, {5, 3}},
      {{O::osmDerniereVersion}, {5, 2}, {5, 1}, {5, 2}},
      {{}, {5, 2}, {5, 3}, {5, 2}},
      {{}, {5, 2}, {5, 2}, {5, 2}},
  };
  for (const Cas& c : cas) {
    Client->SetParam({c.Options, 0, true});
    BasNiveau->SetMeilleureVersion(c.Meilleure);
    BasNiveau->NouvelleVersionDisponibleV1(c.Annoncee.EnOctets());
    EXPECT_EQ(BasNiveau->GetMeilleureVersion(), c.Attendue);
  }
}

TEST(ParametresClientSvcMaj, StoredBooleansAndUnreadableFields) {
  TEnvironnementCanaux environnement;
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  std::vector<String> avertissements;
  // The sink is global to the process and this one writes into a local vector, so the former sink
  // is put back at the end of the test.
  const TypePuitsJournalSysteme ancien = DefinirPuitsJournalSysteme([&](const TypeEvenementSysteme& AEvenement) {
    if (AEvenement.Genre == TypeGenreEvenementSysteme::gesAvertissement) avertissements.push_back(AEvenement.Message);
  });
  struct Cas {
    const char16_t* Element;
    TypeParamClientSvcMaj Attendu;
    bool Reecrit;
  };
  using O = TypeOptionSvcMaj;
  // Readable booleans are numbers, where anything but 0 is true (-1, 2), and true or false in
  // either case. In the third element "peut-être" falls back to the default, true, and "midi" to
  // hour 0, while the readable zeros beside them are kept.
  const Cas cas[] = {
      {u"<TypeParamClientSvcMajV1 MajAutomatique=\"-1\" MajHeureFixe=\"0\" MajDerniereVersion=\"-1\" HeureMaj=\"90\" "
       u"MajDemarrage=\"0\"/>",
       {{O::osmMajAutomatique, O::osmDerniereVersion}, 90, false}, false},
      {u"<TypeParamClientSvcMajV1 MajAutomatique=\"True\" MajHeureFixe=\"false\" MajDerniereVersion=\"2\" "
       u"HeureMaj=\"5\" MajDemarrage=\"TRUE\"/>",
       {{O::osmMajAutomatique, O::osmDerniereVersion}, 5, true}, false},
      // Each unreadable field keeps its default.
      {u"<TypeParamClientSvcMajV1 MajAutomatique=\"peut-être\" MajHeureFixe=\"0\" MajDerniereVersion=\"0\" "
       u"HeureMaj=\"midi\" MajDemarrage=\"0\"/>",
       {{O::osmMajAutomatique}, 0, false}, true},
      {u"<TypeParamClientSvcMajV1/>", KParamControleur, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Element));
    TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>(String(u"<ROOT>") + c.Element + u"</ROOT>"));
    TRef<TClientBasNiveauSvcMajNonGraphique> client(Nouveau<TClientBasNiveauSvcMajNonGraphique>(
        InformationEssai().Get(), attente.Get(), p.Get(), nullptr, KParamControleur, nullptr, nullptr));
    EXPECT_EQ(client->GetParam(), c.Attendu);
    EXPECT_EQ(p->FSauvegardes, c.Reecrit ? 1 : 0);
    // One warning for the element, not one per field: the third case has two unreadable fields and
    // still expects a single warning and a single save.
    EXPECT_EQ(avertissements.size(), c.Reecrit ? 1u : 0u);
    avertissements.clear();
    if (c.Reecrit) {
      TNoeudXml e = p->GetNodeRoot().SelectionnerNoeud(u"TypeParamClientSvcMajV1");
      // The repaired values are written back in the usual form, so "midi" becomes "0" and
      // "peut-être" becomes "-1".
      EXPECT_EQ(e.Attribut(u"HeureMaj"), IntToStr(c.Attendu.HeureMaj));
      EXPECT_EQ(e.Attribut(u"MajAutomatique"), c.Attendu.OptionsMaj.Contient(O::osmMajAutomatique) ? u"-1" : u"0");
    }
    client->Arreter();
  }
  // Absent: the defaults are written at once.
  TRef<TPersistanceMemoire> p(Nouveau<TPersistanceMemoire>());
  TRef<TClientBasNiveauSvcMajNonGraphique> client(Nouveau<TClientBasNiveauSvcMajNonGraphique>(
      InformationEssai().Get(), attente.Get(), p.Get(), nullptr, KParamControleur, nullptr, nullptr));
  // An absent element is an ordinary first start: the defaults are stored but, unlike an
  // unreadable field, give no warning.
  EXPECT_EQ(p->GetNodeRoot().SelectionnerNoeud(u"TypeParamClientSvcMajV1").Attribut(u"MajDerniereVersion"), u"-1");
  EXPECT_TRUE(avertissements.empty());
  client->Arreter();
  DefinirPuitsJournalSysteme(ancien);
}

TEST(TypeVersionV1, VersionsTravelAsBytes) {
  struct Cas {
    TypeVersion Version;
    TBytes Octets;
  };
  const Cas cas[] = {
      {{}, {}},
      {{5, 1, 2, 200}, {5, 1, 2, 200}},
      {{5, 1, 256}, {255, 0, 0, 0, 5, 0, 0, 0, 1, 0, 0, 1, 0}},
      {{2026, 1}, {255, 0, 0, 0x07, 0xEA, 0, 0, 0, 1}},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(c.Version.EnOctets(), c.Octets);
    EXPECT_EQ(TypeVersion::DepuisOctets(c.Octets), c.Version);
  }
  try {
    // After the leading 255 come three bytes, one short of a whole number, so the reading is
    // refused.
    TypeVersion::DepuisOctets({255, 0, 0, 1});
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Numéros de version invalides.");
  }
}

} // namespace ClientSvcMajTest
