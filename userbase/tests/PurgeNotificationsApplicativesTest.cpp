// The daily purge of application notifications: due at its creation, then
// every day; every kind purged of what expired more than a day ago, what
// expired less than a day ago kept.
#include "foundation/DictionnaireObjetParClasse.h"
#include "userbase/TacheNettoyageNotificationApplicative.h"
#include "userbase/tests/ServicesUTIEssai.h"

using namespace EssaiServicesUTI;

namespace {

TDateTime GMaintenantPurgeEssai = 46100.5;
TDateTime MaintenantPurgeEssai() { return GMaintenantPurgeEssai; }

class PurgeNotificationsApplicatives : public ::testing::Test {
protected:
  void SetUp() override {
    GMaintenantPurgeEssai = 46100.5;
    FHorlogeAvant = TTachePlanifiee::DefinirHorloge(&MaintenantPurgeEssai);
    AjouterDroitsSauf(B.SessionApplicative().Get(), {});
  }
  void TearDown() override { TTachePlanifiee::DefinirHorloge(FHorlogeAvant); }

  uint32_t Creer(TypeGenreNotificationApplicative AGenre, TDateTime AExpiration) {
    TypeNotificationApplicativeCP n;
    B.Base()->NotificationApplicative()->InitialiserNouvelArticle(&n);
    n.GenreNotifApp = AGenre;
    n.Titre = B.Base()->Chiffrer(u"Titre");
    n.DateCreation = AExpiration - 7;
    n.DateExpiration = AExpiration;
    return B.Base()->NotificationApplicative()->CreerArticle(n);
  }

  TBaseUTIServie B;
  TypeHorlogeDateTime FHorlogeAvant = nullptr;
};

TEST_F(PurgeNotificationsApplicatives, ChaqueGenrePerdCeQuiAExpireIlYAPlusDUnJour) {
  struct Cas {
    TypeGenreNotificationApplicative Genre;
    uint32_t Il25Heures = 0;
    uint32_t Il23Heures = 0;
  };
  std::vector<Cas> cas;
  const size_t nbGenres = QlNombreValeurs(TypeGenreNotificationApplicative{});
  ASSERT_EQ(nbGenres, 34u);
  for (size_t g = 0; g < nbGenres; ++g) {
    const auto genre = static_cast<TypeGenreNotificationApplicative>(g);
    cas.push_back({genre, Creer(genre, GMaintenantPurgeEssai - 25.0 / 24), Creer(genre, GMaintenantPurgeEssai - 23.0 / 24)});
  }

  auto* tache = Nouveau<TTachePurgeNotificationsApplicatives>(B.Base());
  EXPECT_EQ(B.Base()->Objets()->Get<TTachePurgeNotificationsApplicatives>(), tache);
  EXPECT_TRUE(tache->GetActif());
  EXPECT_EQ(tache->GetPeriode(), 1.0);
  EXPECT_EQ(tache->GetDateDebut(), GMaintenantPurgeEssai);
  EXPECT_GT(tache->IntervalleTimer(), 0);  // its own timer on this thread's loop
  // Due at its start: a second later the first run purges.
  tache->VerifierExecution();
  EXPECT_EQ(B.Base()->NotificationApplicative()->NbArticles(), int32_t(2 * nbGenres));
  GMaintenantPurgeEssai += 1.0 / 86400;
  tache->VerifierExecution();
  TXiNotificationApplicative* t = B.Base()->NotificationApplicative();
  for (const Cas& c : cas) {
    SCOPED_TRACE(NomValeur(c.Genre) == u"" ? "?" : U8(NomValeur(c.Genre)));
    EXPECT_FALSE(t->ArticleExiste(c.Il25Heures));
    EXPECT_TRUE(t->ArticleExiste(c.Il23Heures));
  }
  // The next run is a day after the start.
  EXPECT_DOUBLE_EQ(tache->ProchaineExecution(), 46101.5);
  GMaintenantPurgeEssai = 46101.0;
  tache->VerifierExecution();
  EXPECT_EQ(t->NbArticles(), int32_t(nbGenres));
  GMaintenantPurgeEssai = 46101.5 + 1.0 / 86400;
  tache->VerifierExecution();  // the others are now 25 hours old
  EXPECT_EQ(t->NbArticles(), 0);
}

TEST_F(PurgeNotificationsApplicatives, SansDroitDePurgeLeTourSArreteSansRienSupprimer) {
  const uint32_t n = Creer(TypeGenreNotificationApplicative::GNotifApp_ModifCours, GMaintenantPurgeEssai - 2);
  B.SessionSansUtilisateur();  // no right at all
  auto* tache = Nouveau<TTachePurgeNotificationsApplicatives>(B.Base());
  GMaintenantPurgeEssai += 1.0 / 86400;
  tache->VerifierExecution();  // the refusal stays inside the task
  EXPECT_TRUE(B.Base()->NotificationApplicative()->ArticleExiste(n));
  EXPECT_DOUBLE_EQ(tache->ProchaineExecution(), 46101.5);
}

} // namespace
