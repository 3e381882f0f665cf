// Scheduled-update notices on a fake clock: the due time from the fixed
// hour (daylight-saving days included), the long and short notices, the
// cancellation, and what a client that connects meanwhile is told.
#include "communication/tests/OutilsCommunication.h"
#include "foundation/Temps.h"
#include "operations/update/ClientSvcMaj.h"
#include "operations/update/MajProgrammee.h"
#include "serialisation/GestionnaireInvocateursMultiplesCS.h"
#include "tests/support/InterlocuteurVide.h"
#include "tests/support/PersistanceMemoire.h"

#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace MajProgrammeeTest {

int64_t GUtcMs = 0;
int64_t GTick = 0;
int64_t HorlogeUtc() { return GUtcMs; }
int64_t HorlogeTick() { return GTick; }

constexpr int64_t KMinute = 60000;
constexpr int64_t KHeure = 60 * KMinute;

// A UTC instant as the clocks count it.
int64_t Utc(int AAnnee, unsigned AMois, unsigned AJour, int AHeure, int AMinute) {
  using namespace std::chrono;
  const sys_days jour{year{AAnnee} / month{AMois} / day{AJour}};
  const double joursDepuis1970 = static_cast<double>(jour.time_since_epoch().count());
  const TDateTime dt = 25569.0 + joursDepuis1970 + (AHeure * 60 + AMinute) / 1440.0;
  return DateTimeVersUtcMs(dt, true);
}

class TAbonneEssai : public TImplemente<TObjetInterfacable, IAbonneClientSvcMaj> {
  QL_CLASSE(TAbonneEssai, TObjetInterfacable)
public:
  void SurArretPourMaj() override { Recus.push_back("arret"); }
  void SurMajProgrammee(TypeProduitQuorlin, TypeGenreApplicationQuorlin, const TypeVersion& AVersion,
                        int32_t ASecondes, TypeNatureDelaiAvantMaj ANature) override {
    Recus.push_back(std::string(ANature == TypeNatureDelaiAvantMaj::ndmDelaiLong ? "long " : "court ") +
                    std::to_string(ASecondes) + " v" + std::to_string(AVersion.GetNumeroOuZero(0)));
  }
  void SurMajAnnulee() override { Recus.push_back("annulee"); }
  std::vector<std::string> Prendre() { return std::exchange(Recus, {}); }
  std::vector<std::string> Recus;
};

class TMajProgrammeeEssai : public ::testing::Test {
protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    FAncienTz = tz ? tz : "";
    FAvaitTz = tz != nullptr;
    setenv("TZ", "Europe/Paris", 1);
    TServicesApplication::Finaliser();
    Abonne = TRef<TAbonneEssai>(Nouveau<TAbonneEssai>());
    // Saturday 28 March 2026, 12:00 in Paris (winter time, UTC+1).
    GUtcMs = Utc(2026, 3, 28, 11, 0);
    GTick = 1000000;
    Notificateur = std::make_unique<TNotificateurMajProgrammee>(Abonne.Get(),
                                                                THorlogeMajProgrammee{&HorlogeUtc, &HorlogeTick});
  }
  void TearDown() override {
    Notificateur.reset();
    TServicesApplication::Finaliser();
    if (FAvaitTz) setenv("TZ", FAncienTz.c_str(), 1);
    else unsetenv("TZ");
  }
  void Avancer(int64_t AMs) {
    GUtcMs += AMs;
    GTick += AMs;
  }
  // One idle pass, as the main loop makes it.
  void Tour() { TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle); }
  int64_t Reste() const { return Notificateur->TickProchaineMaj() - GTick; }
  void Programmer(int32_t AHeureMaj, uint32_t AVersion = 6) {
    Notificateur->SetProchaineMaj(TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
                                  TypeVersion{AVersion}, AHeureMaj);
  }

  TRef<TAbonneEssai> Abonne;
  std::unique_ptr<TNotificateurMajProgrammee> Notificateur;

private:
  std::string FAncienTz;
  bool FAvaitTz = false;
};

TEST_F(TMajProgrammeeEssai, TheFixedHourIsLocalTimeTodayOrTomorrow) {
  struct Cas {
    int32_t Heure;  // minutes after midnight
    int64_t Reste;
  };
  const Cas cas[] = {
      {13 * 60, 1 * KHeure},            // later today
      {12 * 60, 23 * KHeure},  // now: tomorrow, 23 h away (the clocks go forward tonight)
      {9 * 60, 20 * KHeure},             // past: tomorrow 09:00 summer time
      {2 * 60 + 30, 14 * KHeure + 30 * KMinute},  // in the skipped hour: an hour later, 03:30 summer time
  };
  for (const Cas& c : cas) {
    Notificateur->AnnulerMaj();
    Programmer(c.Heure);
    EXPECT_EQ(Reste(), c.Reste) << c.Heure;
  }
  // The same hour again keeps the due time but takes the new version.
  const int64_t echeance = Notificateur->TickProchaineMaj();
  Avancer(10 * KMinute);
  Programmer(2 * 60 + 30, 7);
  EXPECT_EQ(Notificateur->TickProchaineMaj(), echeance);
  TypeProduitQuorlin p;
  TypeGenreApplicationQuorlin g;
  TypeVersion v{9};
  int32_t s = 0;
  TypeNatureDelaiAvantMaj n;
  EXPECT_FALSE(Notificateur->MajProgrammee(p, g, v, s, n));
  EXPECT_TRUE(v.Numeros.empty());
}

TEST_F(TMajProgrammeeEssai, OneLongOneShortNoticeThenTheCancellation) {
  Programmer(15 * 60);  // three hours from now
  Tour();
  EXPECT_TRUE(Abonne->Prendre().empty());
  Avancer(90 * KMinute);  // 90 minutes left
  Tour();
  Tour();
  EXPECT_EQ(Abonne->Prendre(), std::vector<std::string>{"long 5400 v6"});
  Avancer(86 * KMinute);  // 4 minutes left
  Tour();
  Tour();
  EXPECT_EQ(Abonne->Prendre(), std::vector<std::string>{"court 240 v6"});

  TypeProduitQuorlin p;
  TypeGenreApplicationQuorlin g;
  TypeVersion v;
  int32_t s = 0;
  TypeNatureDelaiAvantMaj n;
  Avancer(6 * KMinute);  // two minutes past the due time
  Tour();
  EXPECT_TRUE(Abonne->Prendre().empty());
  ASSERT_TRUE(Notificateur->MajProgrammee(p, g, v, s, n));
  EXPECT_EQ(s, -120);
  EXPECT_EQ(n, TypeNatureDelaiAvantMaj::ndmDelaiCourt);
  EXPECT_EQ(v, TypeVersion{6});
  Avancer(KMinute);  // three minutes past: over
  EXPECT_FALSE(Notificateur->MajProgrammee(p, g, v, s, n));
  Tour();
  Tour();
  EXPECT_EQ(Abonne->Prendre(), std::vector<std::string>{"annulee"});
  EXPECT_EQ(Notificateur->HeureMaj(), -1);
}

TEST_F(TMajProgrammeeEssai, MovingOrCancellingTheSchedule) {
  // Cancelled before any notice: nothing is said.
  Programmer(13 * 60);
  Notificateur->AnnulerMaj();
  Tour();
  EXPECT_TRUE(Abonne->Prendre().empty());

  // Moved far after the long notice: the clients hear it is off.
  Programmer(13 * 60);
  Tour();
  EXPECT_EQ(Abonne->Prendre(), std::vector<std::string>{"long 3600 v6"});
  Programmer(18 * 60);
  Tour();
  EXPECT_EQ(Abonne->Prendre(), std::vector<std::string>{"annulee"});

  // Moved within two hours: only the new notice.
  Programmer(13 * 60);
  Tour();
  Abonne->Prendre();
  Programmer(13 * 60 + 30);
  Tour();
  EXPECT_EQ(Abonne->Prendre(), std::vector<std::string>{"long 5400 v6"});

  // Starting with five minutes or less left: the short notice alone.
  Notificateur->AnnulerMaj();
  Tour();
  Abonne->Prendre();
  Programmer(12 * 60 + 3);
  Tour();
  Tour();
  EXPECT_EQ(Abonne->Prendre(), std::vector<std::string>{"court 180 v6"});
}

// The controller's interlocutor as the broadcaster uses it: its subscribers,
// its notification manager and the target of the next notification.
class TInterlocuteurDiffusionEssai : public TInterlocuteurVide {
  QL_CLASSE(TInterlocuteurDiffusionEssai, TInterlocuteurVide)
public:
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiplesCS() override { return Gestionnaire.get(); }
  TRef<IInvocateurMultiple<IAbonneInterlocuteur>> GetAbonnes() override { return Abonnes; }
  void SetIdImageNotifiee(const TGUID& AId) override { Cibles.push_back(AId); }
  // Its proxies refer back to it: the test frees them (a real interlocutor
  // does when it is closed).
  std::unique_ptr<TGestionnaireInvocateursMultiplesCS> Gestionnaire =
      std::make_unique<TGestionnaireInvocateursMultiplesCS>();
  TRef<IInvocateurMultiple<IAbonneInterlocuteur>> Abonnes =
      TInvocateurMultiple::Creer<IAbonneInterlocuteur>(TypeGestionExceptionInvocationMultiple::geiPoursuivre);
  std::vector<TGUID> Cibles;
};

TEST_F(TMajProgrammeeEssai, TheBroadcasterTellsEveryClientAndANewcomerAtOnce) {
  TEnvironnementCanaux environnement;
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TRef<TPersistanceMemoire> persistance(Nouveau<TPersistanceMemoire>());
  using O = TypeOptionSvcMaj;
  TRef<IInformationApplication> information(Nouveau<TInformationApplication>(
      u"Contrôleur Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
      TypeVersion{5, 1}, TypePlateforme::win64, TypePaysDistribution::FRANCE, 2));
  TRef<TClientBasNiveauSvcMajNonGraphique> basNiveau(Nouveau<TClientBasNiveauSvcMajNonGraphique>(
      information.Get(), attente.Get(), persistance.Get(), nullptr,
      TypeParamClientSvcMaj{{O::osmMajAutomatique, O::osmMajHeureFixe, O::osmDerniereVersion}, 13 * 60 + 30, false},
      nullptr, nullptr, THorlogeMajProgrammee{&HorlogeUtc, &HorlogeTick}));
  TRef<TClientSvcMajNonGraphiquePrincipal> client(Nouveau<TClientSvcMajNonGraphiquePrincipal>(basNiveau.Get()));
  TRef<TInterlocuteurDiffusionEssai> interlocuteur(Nouveau<TInterlocuteurDiffusionEssai>());
  auto diffuseur = std::make_unique<TDiffuseurMajProgrammee>(static_cast<TClientSvcMaj*>(client.Get()),
                                                             interlocuteur.Get());
  // What the connected clients receive.
  TRef<TAbonneEssai> clients(Nouveau<TAbonneEssai>());
  interlocuteur->Gestionnaire->GetInvocateur<IAbonneClientSvcMaj>()->Abonner(clients.Get(), false);

  // Nothing scheduled yet: a newcomer is told nothing.
  const TGUID premier = TGUID::Nouveau();
  interlocuteur->Abonnes->Invocateur()->SurAjoutIdentifiantImage(premier);
  EXPECT_TRUE(clients->Prendre().empty());
  EXPECT_EQ(std::count(interlocuteur->Cibles.begin(), interlocuteur->Cibles.end(), premier), 0);

  // The service has the version: the update is due at 13:30, 90 minutes away.
  basNiveau->NouvelleVersionDisponibleV1(TypeVersion{6}.EnOctets());
  basNiveau->SetMajProgrammeeActive(true);
  Tour();
  EXPECT_EQ(clients->Prendre(), std::vector<std::string>{"long 5400 v6"});
  Avancer(30 * KMinute);
  const TGUID second = TGUID::Nouveau();
  interlocuteur->Abonnes->Invocateur()->SurAjoutIdentifiantImage(second);
  EXPECT_EQ(clients->Prendre(), std::vector<std::string>{"long 3600 v6"});
  // Addressed to the newcomer alone (the layer clears the target after).
  EXPECT_EQ(std::count(interlocuteur->Cibles.begin(), interlocuteur->Cibles.end(), second), 1);

  // The program refuses nothing; the service's stop reaches every client.
  bool relancer = false;
  basNiveau->ArretPourMaj(relancer);
  EXPECT_TRUE(relancer);
  EXPECT_EQ(clients->Prendre(), std::vector<std::string>{"arret"});

  diffuseur.reset();
  basNiveau->SetMajProgrammeeActive(false);
  Tour();
  EXPECT_TRUE(clients->Prendre().empty());
  client->Arreter();
  interlocuteur->Gestionnaire.reset();
}

} // namespace MajProgrammeeTest
