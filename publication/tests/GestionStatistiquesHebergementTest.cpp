// The daily export of the log statistics: its setting in the controller's
// settings, when its task first runs and what an export hands over.
#include "application/TachePlanifiee.h"
#include "foundation/XMLUtils.h"
#include "operations/archive/FournisseurLogStatistiques.h"
#include "publication/GestionStatistiquesHebergement.h"
#include "tests/support/PersistanceMemoire.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Quorlin;

namespace GestionStatistiquesHebergementTest {

// 2026-03-10 at 10:00, local time.
TDateTime GMaintenantStatsEssai = 46091 + 10.0 / 24;
TDateTime MaintenantStatsEssai() { return GMaintenantStatsEssai; }

class TListeEssai : public TImplemente<TObjetInterfacable, IListeFournisseurLogStatistiques> {
public:
  void Ajouter(IFournisseurLogStatistiques*) override {}
  void Supprimer(IFournisseurLogStatistiques*) override {}
  void Vider() override {}
  int32_t GetNombre() override { return 0; }
  TRef<IFournisseurLogStatistiques> GetFournisseur(int32_t) override { return nullptr; }
  void TransfererLogJourPrecedentVers(const String& ADestination, int32_t ADeltaJour) override {
    Transferts.push_back(ADestination + u"|" + IntToStr(ADeltaJour));
  }
  std::vector<String> Transferts;
};

class StatistiquesHebergement : public ::testing::Test {
protected:
  void SetUp() override {
    GMaintenantStatsEssai = 46091 + 10.0 / 24;
    FHorlogeAvant = TTachePlanifiee::DefinirHorloge(&MaintenantStatsEssai);
  }
  void TearDown() override { TTachePlanifiee::DefinirHorloge(FHorlogeAvant); }

  TRef<TGestionStatistiquesHebergement> Creer(const String& AParametres) {
    Parametres = TRef<QuorlinTest::TPersistanceMemoire>(Nouveau<QuorlinTest::TPersistanceMemoire>(AParametres));
    return TRef<TGestionStatistiquesHebergement>(
        Nouveau<TGestionStatistiquesHebergement>(Parametres.Get(), Liste.Get(), false));
  }

  TRef<QuorlinTest::TPersistanceMemoire> Parametres;
  TRef<TListeEssai> Liste{Nouveau<TListeEssai>()};
  TypeHorlogeDateTime FHorlogeAvant = nullptr;
};

TEST_F(StatistiquesHebergement, HeureLueEnMinutesEtPremiereExecution) {
  struct Cas {
    const char* Nom;
    int32_t Heure;
    TDateTime Premiere;  // from 2026-03-10 at midnight
  };
  const Cas cas[] = {
      {"01:30 est passé : demain", 90, 1 + 90.0 / 1440},
      {"23:00 : ce soir", 1380, 1380.0 / 1440},
      {"10:00 pile : demain", 600, 1 + 600.0 / 1440},
  };
  for (const Cas& c : cas) {
    TRef<TGestionStatistiquesHebergement> g =
        Creer(u"<ROOT><GESTIONSTATISTIQUESHEBERGEMENT VERSION=\"1\"><ACTIF>True</ACTIF><HEURE>" + IntToStr(c.Heure) +
              u"</HEURE><DESTINATION>/srv/stats</DESTINATION></GESTIONSTATISTIQUESHEBERGEMENT></ROOT>");
    EXPECT_TRUE(g->Actif()) << c.Nom;
    EXPECT_EQ(g->GetDestination(), u"/srv/stats") << c.Nom;
    EXPECT_TRUE(g->Tache().GetActif()) << c.Nom;
    EXPECT_NEAR(g->Tache().GetDateDebut(), 46091 + c.Premiere, 1e-9) << c.Nom;
    EXPECT_EQ(g->Tache().GetPeriode(), 1.0) << c.Nom;
  }
}

TEST_F(StatistiquesHebergement, SansSectionRienNEstProgramme) {
  TRef<TGestionStatistiquesHebergement> g = Creer(u"<ROOT/>");
  EXPECT_FALSE(g->Actif());
  EXPECT_FALSE(g->Tache().GetActif());
  g->ExporterMaintenant(0);  // no destination: nothing
  EXPECT_TRUE(Liste->Transferts.empty());
}

TEST_F(StatistiquesHebergement, ChaqueJourALHeureLaVeilleEstExportee) {
  TRef<TGestionStatistiquesHebergement> g = Creer(u"<ROOT/>");
  // Configured at 10:00 for 02:00: the first run is tomorrow at 02:00.
  g->Configurer(true, 2.0 / 24, u"/srv/stats", false);
  EXPECT_NEAR(g->Tache().GetDateDebut(), 46092 + 2.0 / 24, 1e-9);
  GMaintenantStatsEssai = 46092 + 2.0 / 24 + 1.0 / 1440;
  g->Tache().VerifierExecution();
  GMaintenantStatsEssai += 1;
  g->Tache().VerifierExecution();
  EXPECT_EQ(Liste->Transferts, (std::vector<String>{u"/srv/stats|1", u"/srv/stats|1"}));
  // Today's files at once.
  g->ExporterMaintenant(0);
  EXPECT_EQ(Liste->Transferts.back(), u"/srv/stats|0");
}

TEST_F(StatistiquesHebergement, SauvegardeArrondieALaMinuteEtSectionReecrite) {
  TRef<TGestionStatistiquesHebergement> g =
      Creer(u"<ROOT><GESTIONSTATISTIQUESHEBERGEMENT VERSION=\"1\"><ACTIF>False</ACTIF><AJOUT>x</AJOUT>"
            u"</GESTIONSTATISTIQUESHEBERGEMENT></ROOT>");
  // Every minute of the day comes back as itself (a truncation lost one on
  // 83 of them).
  for (int32_t minute = 0; minute < 1440; ++minute) {
    g->Configurer(true, minute / 1440.0, u"/srv/stats", false);
    TNoeudXml section = TXMLUtils::NoeudXPath(Parametres->GetNodeRoot(), NomSectionStatistiquesHebergement);
    ASSERT_EQ(TXMLUtils::ValeurInt(section, u"HEURE", -1), minute);
  }
  TNoeudXml section = TXMLUtils::NoeudXPath(Parametres->GetNodeRoot(), NomSectionStatistiquesHebergement);
  EXPECT_FALSE(TXMLUtils::ExisteXPath(section, u"AJOUT"));
  EXPECT_TRUE(TXMLUtils::ValeurBool(section, u"ACTIF", false));
  EXPECT_EQ(TXMLUtils::ValeurTexte(section, u"DESTINATION", u""), u"/srv/stats");
  EXPECT_EQ(TXMLUtils::ValeurAttribut(section, u"VERSION"), u"1");
}

TEST_F(StatistiquesHebergement, DestinationRelativeRefusee) {
  TRef<TGestionStatistiquesHebergement> g = Creer(u"<ROOT/>");
  EXPECT_THROW(g->Configurer(true, 0, u"stats/jour", false), Exception);
  EXPECT_FALSE(g->Actif());
  EXPECT_FALSE(TXMLUtils::ExisteXPath(Parametres->GetNodeRoot(), NomSectionStatistiquesHebergement));
}

} // namespace GestionStatistiquesHebergementTest
