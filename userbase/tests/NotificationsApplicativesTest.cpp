// Application notifications: creation and marking notices leave once the
// change is kept, never for undone work; the purge keeps what expires exactly at its date; a
// target of another user is that element's failure.
#include "userbase/services/HorlogeServicesUTI.h"
#include "userbase/tests/ServicesUTIEssai.h"

using namespace EssaiServicesUTI;

namespace {

using GN = TypeGenreNotificationApplicative;
using enum TypeOptionOperationTableau;

// Writes each notice as a word and a number, in order of arrival, so that a test can compare the
// whole sequence at once. A deletion of several targets gives one entry for each target: numbers 4
// and 6 become "cible 4" and "cible 6".
class TClientNotificationsEssai : public TImplemente<TObjetInterfacable, INotifNotificationApplicative> {
  QL_CLASSE(TClientNotificationsEssai, TObjetInterfacable)
public:
  void SurCreationNotificationApplicativeEnBase(uint32_t N) override { Noter("creation", N); }
  void SurMarquageLuPourCible(uint32_t N) override { Noter("lu", N); }
  void SurSuppressionNotification(uint32_t N) override { Noter("suppression", N); }
  void SurSuppressionTableauCibles(const std::vector<uint32_t>& ANumeros) override {
    for (uint32_t n : ANumeros) Noter("cible", n);
  }
  // Leaves no trace in the list: an empty list does not prove that this notice was not sent.
  void SurModificationTableauCibles(uint32_t, const std::vector<uint32_t>&, const std::vector<uint32_t>&) override {}
  std::vector<std::string> Recus;

private:
  void Noter(const char* AGenre, uint32_t N) { Recus.push_back(std::string(AGenre) + " " + std::to_string(N)); }
};

// Marks read only for its own user.
class TDroitNotifsPropresEssai : public TImplemente<TDroit, IDroitGestionNotifsApplicatives> {
  QL_CLASSE(TDroitNotifsPropresEssai, TDroit)
public:
  explicit TDroitNotifsPropresEssai(uint32_t AUtilisateur) : Utilisateur(AUtilisateur) {}
  // The other rights are granted without condition, so that a refusal from this object can only
  // come from marking as read.
  bool PeutCreerPourCibles(const std::vector<uint32_t>&) override { return true; }
  bool PeutSupprimerNotifications(const std::vector<uint32_t>&) override { return true; }
  bool PeutPurgerNotifications() override { return true; }
  bool PeutMarquerLuPourUtilisateur(uint32_t AUtilisateur) override { return AUtilisateur == Utilisateur; }
  uint32_t Utilisateur;
};

// Day 46100 at six in the morning, the same at each call, so that dates taken from the clock can
// be compared exactly.
TDateTime MaintenantNotifsEssai() { return 46100.25; }

class NotificationsApplicatives : public ::testing::Test {
protected:
  void SetUp() override {
    // The services' clock is global, so TearDown puts it back to null; otherwise the fixed date
    // would stay in force for the tests that run afterwards.
    HorlogeServicesUTI = &MaintenantNotifsEssai;
    AjouterDroitsSauf(B.SessionApplicative().Get(), {});
    B.Base()->GestInvocateursCS()->GetInvocateur<INotifNotificationApplicative>()->Abonner(
        static_cast<INotifNotificationApplicative*>(Clients.Get()), false);
  }
  void TearDown() override { HorlogeServicesUTI = nullptr; }

  // The targets are user numbers, not numbers of target articles. The new number comes back
  // through the last argument of the service; the default expiry of 46200 lies well after the
  // fixed clock.
  uint32_t Creer(std::vector<uint32_t> ACibles, TDateTime AExpiration = 46200, GN AGenre = GN::GNotifApp_Sondage,
                 TypeTableauContexteNotifApp AContextes = {}) {
    uint32_t n = 0;
    Service->Creer(AGenre, B.Base()->Chiffrer(u"Titre"), B.Base()->Chiffrer(u"Message"), AExpiration, ACibles,
                   AContextes, n);
    return n;
  }
  // The caller ends the transaction itself, with Valider or Annuler; what the services do in
  // between then depends on that outcome.
  TRef<ITransactionBase> Transaction() {
    TRef<ITransactionBase> t;
    B.Ouverte.Transactions()->DemarrerTransaction(t, false);
    return t;
  }
  int32_t Nb(TXiClientServeur_* ATable) { return ATable->NbArticles(); }

  // Declared first because the initialisers of the services and of the three users below call it;
  // members are built in the order of declaration and destroyed in the reverse order.
  TBaseUTIServie B;
  TRef<IServiceNotificationApplicative> Service = B.Service<IServiceNotificationApplicative>();
  TRef<IServiceNotificationApplicativeAsync> Async = B.Service<IServiceNotificationApplicativeAsync>();
  TRef<TClientNotificationsEssai> Clients{Nouveau<TClientNotificationsEssai>()};
  uint32_t U1 = NouvelUtilisateurUTI(B.Base(), u"Un", u"un");
  uint32_t U2 = NouvelUtilisateurUTI(B.Base(), u"Deux", u"deux");
  uint32_t U3 = NouvelUtilisateurUTI(B.Base(), u"Trois", u"trois");
};

TEST_F(NotificationsApplicatives, UneCreationUnAvisApresLeCommitAucunApresUnEchec) {
  // Three targets and a context give a single notice, for the notification itself.
  const uint32_t n = Creer({U1, U2, U3}, 46200, GN::GNotifApp_Sondage,
                           {{TypeGenreContexteNotifApp::GContexteNotif_Utilisateur, U2, TBytes{1, 2, 3}}});
  EXPECT_EQ(Clients->Recus, (std::vector<std::string>{"creation " + std::to_string(n)}));
  EXPECT_EQ(Nb(B.Base()->CibleNotificationApplicative()), 3);
  for (uint32_t c : B.Base()->CibleNotificationApplicative()->NumerosCibles(n))
    EXPECT_FALSE(B.Base()->CibleNotificationApplicative()->Get(c).Lu);
  const auto contextes = B.Base()->ContexteNotificationApplicative()->NumerosContextes(n);
  ASSERT_EQ(contextes.size(), 1u);
  const TypeContexteNotificationApplicative contexte = B.Base()->ContexteNotificationApplicative()->Get(contextes[0]);
  EXPECT_EQ(contexte.NumeroContexte, U2);
  EXPECT_EQ(contexte.Info, (TBytes{1, 2, 3}));  // kept
  // Exact equality of two dates holds only because the clock is fixed.
  EXPECT_EQ(B.Base()->NotificationApplicative()->Get(n).DateCreation, MaintenantNotifsEssai());

  // Inside a caller's transaction the notice waits for its commit, and an
  // undone creation is never announced.
  Clients->Recus.clear();
  TRef<ITransactionBase> externe = Transaction();
  const uint32_t n2 = Creer({U1});
  EXPECT_TRUE(Clients->Recus.empty());
  externe->Valider();
  EXPECT_EQ(Clients->Recus, (std::vector<std::string>{"creation " + std::to_string(n2)}));
  Clients->Recus.clear();
  // The first transaction is already validated, so the same variable can take a new one.
  externe = Transaction();
  Creer({U1});
  externe->Annuler();
  EXPECT_TRUE(Clients->Recus.empty());

  // A target that names no user: nothing created, nothing announced.
  const TBytes avant = B.Image();
  // U1 exists and 999 names no user, so one good target is not enough: the image taken before the
  // call must come back unchanged, without a notification left alone or a target for U1.
  EXPECT_NE(MessageDe([&] { Creer({U1, 999}); }), u"");
  EXPECT_EQ(B.Image(), avant);
  EXPECT_TRUE(Clients->Recus.empty());
}

// The deletion notice is sent inside the deleting transaction, before the
// articles go (what the consoles receive of it, and that an undone deletion
// reaches none, is shown by the recorded notices' test).
TEST_F(NotificationsApplicatives, UneSuppressionDefaiteNeLaisseRien) {
  const uint32_t n = Creer({U1, U2}, 46200, GN::GNotifApp_Sondage,
                           {{TypeGenreContexteNotifApp::GContexteNotif_Utilisateur, U1, {}}});
  Clients->Recus.clear();
  const TBytes avant = B.Image();
  TRef<ITransactionBase> externe = Transaction();
  // An empty result means that there is no error to report: the deletion succeeds within its own
  // scope, and it is the outer transaction that undoes it next.
  EXPECT_FALSE(Service->SupprimerTableau({n}, OOT_AnnulerSiErreur));
  externe->Annuler();
  EXPECT_EQ(B.Image(), avant);
  // The notice of the undone deletion may already have reached this direct subscriber; without
  // this the comparison below could see two entries.
  Clients->Recus.clear();

  // Kept: one notice, the targets and contexts gone in the same transaction.
  EXPECT_FALSE(Service->SupprimerTableau({n}, OOT_AnnulerSiErreur));
  EXPECT_EQ(Clients->Recus, (std::vector<std::string>{"suppression " + std::to_string(n)}));
  // The fixture starts without notifications, so zero in the three tables means that nothing of
  // this one was left behind.
  EXPECT_EQ(Nb(B.Base()->NotificationApplicative()), 0);
  EXPECT_EQ(Nb(B.Base()->CibleNotificationApplicative()), 0);
  EXPECT_EQ(Nb(B.Base()->ContexteNotificationApplicative()), 0);
}

TEST_F(NotificationsApplicatives, LaPurgeGardeCelleQuiExpireALaDateMeme) {
  // Expires half a day before the limit of 46200 given to the purge, so it is the only one to go.
  // The next one expires at 46200 exactly, which is not before the limit.
  const uint32_t avant = Creer({U1}, 46199.5);
  const uint32_t pile = Creer({U1}, 46200);
  // Expired long before the limit, and even before the fixed clock, but of another kind: it shows
  // that the purge filters on the kind as well as on the date.
  const uint32_t autreGenre = Creer({U1}, 46000, GN::GNotifApp_ModifCours);
  EXPECT_FALSE(Service->SupprimerNotifsDeGenreAvantDate(GN::GNotifApp_Sondage, 46200));
  TXiNotificationApplicative* t = B.Base()->NotificationApplicative();
  EXPECT_FALSE(t->ArticleExiste(avant));
  EXPECT_TRUE(t->ArticleExiste(pile));
  EXPECT_TRUE(t->ArticleExiste(autreGenre));
  // Nothing of the genre before the date: nil, nothing deleted.
  const TBytes image = B.Image();
  // The survey that remains expires at 46200, after this limit; the one expired at 46000 is of the
  // other kind. Nothing matches.
  EXPECT_FALSE(Service->SupprimerNotifsDeGenreAvantDate(GN::GNotifApp_Sondage, 46100));
  EXPECT_EQ(B.Image(), image);
}

TEST_F(NotificationsApplicatives, MarquerLuRefuseLaCibleDUnAutreCommeEchecDeLElement) {
  const uint32_t n = Creer({U1, U2});
  TXiCibleNotificationApplicative* cibles = B.Base()->CibleNotificationApplicative();
  uint32_t mienne = 0, autre = 0;
  // The conditional yields one of the two variables itself, not its value, and the assignment goes
  // to it: the target of U1 goes to the first, that of U2 to the second.
  for (uint32_t c : cibles->NumerosCibles(n)) (cibles->Get(c).NumeroUtilisateur == U1 ? mienne : autre) = c;
  TRef<ISessionUtilisateur> s = B.SessionUtilisateur(U1);
  // The right added to the session of U1 accepts only U1, so the target of U2 is the one refused.
  s->AjouterExtension(IDroitGestionNotifsApplicatives::IID,
                      static_cast<IDroitGestionNotifsApplicatives*>(Nouveau<TDroitNotifsPropresEssai>(U1)));
  Clients->Recus.clear();
  // With the option to continue, the refusal does not come out as an exception and the marking of
  // the other target is kept, with its notice.
  Async->MarquerLuTableauCible({mienne, autre}, true, OOT_ContinuerSiErreur);
  EXPECT_TRUE(cibles->Get(mienne).Lu);
  EXPECT_FALSE(cibles->Get(autre).Lu);
  EXPECT_EQ(Clients->Recus, (std::vector<std::string>{"lu " + std::to_string(mienne)}));
  // All or nothing: the refused target undoes the marking of the first.
  Clients->Recus.clear();
  // The accepted target comes first, so it has already been processed when the second is refused.
  // It was read before the call and is read after it, which shows that the change to unread was
  // undone.
  EXPECT_EQ(MessageDe([&] { Async->MarquerLuTableauCible({mienne, autre}, false, OOT_AnnulerSiErreur); }),
            u"Droits insuffisants");
  EXPECT_TRUE(cibles->Get(mienne).Lu);
  EXPECT_TRUE(Clients->Recus.empty());
}

TEST_F(NotificationsApplicatives, SupprimerUneCibleLAnnonceApresLeCommit) {
  const uint32_t n = Creer({U1, U2});
  const uint32_t cible = B.Base()->CibleNotificationApplicative()->NumerosCibles(n)[0];
  Clients->Recus.clear();
  // Takes the number of the target article, not that of the user. Of the two targets one remains,
  // and the notice arrives in its form for several targets, with a single number.
  Async->SupprimerCible(cible);
  EXPECT_EQ(Clients->Recus, (std::vector<std::string>{"cible " + std::to_string(cible)}));
  EXPECT_EQ(Nb(B.Base()->CibleNotificationApplicative()), 1);
}

} // namespace
