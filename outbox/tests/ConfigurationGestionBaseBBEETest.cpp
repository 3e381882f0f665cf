/*
 * Checks how the upkeep settings of the outbox base (compaction, daily copy, folders) are
 * validated, turned into scheduled tasks and kept from one start to the next. Each test builds a
 * TGestionBaseEssai over a temporary folder and changes its Configuration. Two of them then have
 * it fill a task, of which they read the start date, the period or the active state, without
 * running it. The date tests create a THorlogeEssaiBBEE first, so that "now" is a chosen instant.
 * The last test builds a second configuration on the same parameters to see what was really
 * written.
 */
#include "outbox/tests/GestionBaseBBEEEssai.h"

#include <sys/stat.h>

using namespace Quorlin;
using namespace EssaiBBEE;

namespace ConfigurationGestionBaseBBEETest {

namespace fs = std::filesystem;

class TTacheEssaiBBEE : public TTachePlanifiee {
  QL_CLASSE(TTacheEssaiBBEE, TTachePlanifiee)
public:
  TTacheEssaiBBEE() : TTachePlanifiee(false, true) {}
  void Executer() override {}
};

// Dates count in days and the time is the fraction: Jour + 5.0 / 24 is 05:00 on that day.
constexpr TDateTime Jour = 45322.0;  // 2024-01-31
constexpr TDateTime Minute = 1.0 / 1440;

struct TypeCasPlanification {
  const char* Nom;
  // The period is in hours and the offset in minutes. Two zeros leave the default, a run each day
  // at 04:00.
  int32_t Periode, Decalalage;
  TDateTime Maintenant, Attendu;
};

// The first run is the first instant of the grid at or after now.
TEST(ConfigurationGestionBaseBBEE, PremiereExecutionDeLaCompactageSurLaGrille) {
  // Six hours shifted by 30 minutes give the grid 00:30, 06:30, 12:30, 18:30. At 12:30 sharp the
  // run is due at once, at 12:31 it waits until 18:30, and at 23:00 it moves to 00:30 the next
  // day.
  const TypeCasPlanification cas[] = {
      {"défaut, démarré à 05:00 : 04:00 le lendemain", 0, 0, Jour + 5.0 / 24, Jour + 1 + 4.0 / 24},
      {"défaut, démarré à 03:00 : 04:00 le jour même", 0, 0, Jour + 3.0 / 24, Jour + 4.0 / 24},
      {"6 h décalées de 30 min, à 12:30 pile", 6, 30, Jour + 12.5 / 24, Jour + 12.5 / 24},
      {"6 h décalées de 30 min, à 12:31", 6, 30, Jour + 12.5 / 24 + Minute, Jour + 18.5 / 24},
      {"6 h décalées de 30 min, à 23:00", 6, 30, Jour + 23.0 / 24, Jour + 1 + 0.5 / 24},
  };
  QuorlinTest::TDossierTemporaire dossier;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    THorlogeEssaiBBEE horloge(c.Maintenant);
    TGestionBaseEssai g(dossier.CheminChaine());
    g.Configuration->ConfigurerCompactage(c.Periode, c.Decalalage);
    TRef<TTacheEssaiBBEE> tache(Nouveau<TTacheEssaiBBEE>());
    g.Configuration->ConfigurerTacheCompactage(tache.Get());
    EXPECT_TRUE(tache->GetActif());
    // Fractions of a day are rarely exact in floating point; 1e-7 of a day is under 9
    // milliseconds.
    EXPECT_NEAR(tache->GetDateDebut(), c.Attendu, 1e-7);
    EXPECT_NEAR(tache->GetPeriode(), c.Periode ? c.Periode / 24.0 : 1.0, 1e-9);
  }
}

// The daily copy takes -1 (none) to 1439; anything else changes nothing.
TEST(ConfigurationGestionBaseBBEE, BornesDeLaCopieQuotidienneEtDeLaPeriode) {
  QuorlinTest::TDossierTemporaire dossier;
  THorlogeEssaiBBEE horloge(Jour + 12.0 / 24);
  TGestionBaseEssai g(dossier.CheminChaine());
  TRef<TTacheEssaiBBEE> tache(Nouveau<TTacheEssaiBBEE>());
  g.Configuration->ConfigurerTacheSauvegarde(tache.Get());
  EXPECT_FALSE(tache->GetActif());

  g.Configuration->ConfigurerSauvegardeMonoFichier(1439);
  g.Configuration->ConfigurerTacheSauvegarde(tache.Get());
  EXPECT_TRUE(tache->GetActif());
  // 1439 minutes after midnight is 23:59, still ahead of the clock's 12:00, so the first copy
  // falls on the same day.
  EXPECT_NEAR(tache->GetDateDebut(), Jour + 1439 * Minute, 1e-7);
  // The two values just outside the range; the setting of 1439 must survive both refusals.
  for (int32_t refuse : {1440, -2}) {
    try {
      g.Configuration->ConfigurerSauvegardeMonoFichier(refuse);
      ADD_FAILURE() << refuse << " accepté";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Argument hors limites");
    }
    EXPECT_EQ(g.Configuration->GetDecalageSauvegardeMonoFichier(), 1439);
  }
  // Unlike the copy's offset, the period has no -1 to switch it off.
  EXPECT_THROW(g.Configuration->ConfigurerCompactage(-1, 0), Exception);
  EXPECT_EQ(g.Configuration->Periode(), 0);

  g.Configuration->ConfigurerSauvegardeMonoFichier(-1);
  // Changing the setting doesn't touch a task already filled: it must be configured again to
  // become inactive.
  g.Configuration->ConfigurerTacheSauvegarde(tache.Get());
  EXPECT_FALSE(tache->GetActif());
}

// The node is written whole at each change and read back by the next
// start; an empty path leaves its element out; the overrides come first.
TEST(ConfigurationGestionBaseBBEE, ReglagesRelusEtSurchargesDesDossiers) {
  QuorlinTest::TDossierTemporaire dossier;
  const String racine = dossier.CheminChaine();
  TGestionBaseEssai g(racine);
  g.Configuration->ConfigurerCompactage(6, 30);
  g.Configuration->ConfigurerSauvegardeMonoFichier(120);
  g.Configuration->SetCheminSauvegardesNetBase(racine + u"/Archives");
  g.Configuration->SetCheminMonofichierPrecedent(racine + u"/Ancien");
  // One save for each of the four setters called above.
  EXPECT_EQ(g.Parametres->FSauvegardes, 4);

  TRef<TConfigurationGestionBaseBBEE> relue(
      Nouveau<TConfigurationGestionBaseBBEE>(g.Repertoires.Get(), g.Dossiers.Get(), g.Parametres.Get()));
  EXPECT_EQ(relue->Periode(), 6);
  EXPECT_EQ(relue->Decalalage(), 30);
  EXPECT_EQ(relue->GetDecalageSauvegardeMonoFichier(), 120);
  EXPECT_EQ(relue->GetCheminSauvegardesNetBase(), racine + u"/Archives");
  EXPECT_EQ(relue->GetCheminSauvegardeMonoFichierMillesimePrecedent(), racine + u"/Ancien");
  EXPECT_EQ(relue->GetCheminBase(), racine + u"/BaseEmailsEnvoyes");

  // The override wins over the setting; folders made here are private.
  g.Repertoires->DefinirRepertoire(CodeRepertoireSauvegardeBEE, CategorieRepertoiresBEE, racine + u"/a/b", true);
  EXPECT_EQ(relue->GetCheminSauvegardesNetBase(), racine + u"/a/b");
  for (const char* d : {"/a", "/a/b", "/BaseEmailsEnvoyes"}) {
    struct stat s {};
    ASSERT_EQ(::stat((U8(racine) + d).c_str(), &s), 0) << d;
    // The mask keeps the permission bits only. The intermediate folder /a is checked too, as it
    // was created along with /a/b.
    EXPECT_EQ(s.st_mode & 0777, 0700u) << d;
  }
  EXPECT_EQ(relue->GetCheminSauvegardeMonoFichier(), u"");

  relue->SetCheminSauvegardesNetBase(String());
  relue->ConfigurerSauvegardeMonoFichier(-1);
  const String texte = g.Parametres->Texte();
  EXPECT_EQ(texte.find(u"<CheminSauvegarde>"), String::npos) << U8(texte);
  EXPECT_EQ(texte.find(u"TacheSauvegarde"), String::npos) << U8(texte);
  // Removing the two other settings rewrites the node, and the compaction values that relue had
  // read back must come through unchanged.
  EXPECT_NE(texte.find(u"<TacheCompactage Periode=\"6\" Decalalage=\"30\"/>"), String::npos) << U8(texte);
}

} // namespace ConfigurationGestionBaseBBEETest
