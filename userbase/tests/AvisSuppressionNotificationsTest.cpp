// The deletion notices of application notifications as the clients of the
// controller receive them: recorded with the deleting transaction's
// commands, played by a copy of the base that still holds the articles when
// it maps their numbers, and never sent for undone work.
#include "foundation/OptionsLibrairies.h"
#include "database/tests/BaseElevesEssai.h"
#include "database/tests/BaseEssai.h"
#include "userbase/NotifieursBaseUtilisateurs.h"
#include "userbase/services/HorlogeServicesUTI.h"
#include "userbase/tests/ServicesUTIEssai.h"

using namespace EssaiServicesUTI;

namespace {

using enum TypeOptionOperationTableau;

class TClientAvisSuppressionEssai : public TImplemente<TObjetInterfacable, INotifNotificationApplicative> {
  QL_CLASSE(TClientAvisSuppressionEssai, TObjetInterfacable)
public:
  explicit TClientAvisSuppressionEssai(TBaseXiUTI* ACopie) : FCopie(ACopie) {}
  void SurCreationNotificationApplicativeEnBase(uint32_t N) override { Noter("creation", N); }
  void SurMarquageLuPourCible(uint32_t N) override { Noter("lu", N); }
  // The copy has not played the deletion yet: the article is still there.
  void SurSuppressionNotification(uint32_t N) override {
    Noter(FCopie->NotificationApplicative()->ArticleExiste(N) ? "suppression" : "suppression d'un absent", N);
  }
  void SurSuppressionTableauCibles(const std::vector<uint32_t>& ANumeros) override {
    for (uint32_t n : ANumeros)
      Noter(FCopie->CibleNotificationApplicative()->ArticleExiste(n) ? "cible" : "cible absente", n);
  }
  void SurModificationTableauCibles(uint32_t, const std::vector<uint32_t>&, const std::vector<uint32_t>&) override {}
  std::vector<std::string> Recus;

private:
  void Noter(const char* AGenre, uint32_t N) { Recus.push_back(std::string(AGenre) + " " + std::to_string(N)); }
  TBaseXiUTI* FCopie;
};

TDateTime MaintenantAvisSuppressionEssai() { return 46100.25; }

// The server's base writes and broadcasts its commands; its notices go
// through the recording invoker to one connected copy, which plays every
// broadcast stream and hands the notices to its subscriber in its own
// numbers.
class AvisSuppressionNotifications : public ::testing::Test {
protected:
  void SetUp() override {
    HorlogeServicesUTI = &MaintenantAvisSuppressionEssai;
    AjouterDroitsSauf(B.SessionApplicative().Get(), {});
    Net()->DefinirRoduruziva(Ecrivain.Get(), Notifiant.Get());
    B.Ouverte.Net->SetEcritureDirecte(true);
    B.Ouverte.Interlocuteur->Connectes.emplace_back(Copie.Interlocuteur.Get());
    DeclarerNotifieursBaseUTI(B.Base(), Net(), B.Ouverte.Interlocuteur.Get());
    Copie.Interlocuteur->Gestionnaire.AjouterProxy(
        ProxyGenerique(InfoNotifNotificationApplicative(Copie.Base()).Get(), TousLesTypesDeClient, true).Get(),
        TypeAssocProxyInvocateurMultiple::apiProxyDelencheInvocateur);
    Copie.Interlocuteur->Gestionnaire.GetInvocateur<INotifNotificationApplicative>()->Abonner(
        static_cast<INotifNotificationApplicative*>(Client.Get()), false);
    U1 = NouvelUtilisateurUTI(B.Base(), u"Un", u"un");
    U2 = NouvelUtilisateurUTI(B.Base(), u"Deux", u"deux");
    Diffuser();
  }
  void TearDown() override {
    B.Ouverte.Interlocuteur->Connectes.clear();
    HorlogeServicesUTI = nullptr;
  }

  TNetBaseTrans* Net() { return dynamic_cast<TNetBaseTrans*>(B.Ouverte.Net); }
  void Diffuser() {
    auto* copie = dynamic_cast<TNetBaseTrans*>(Copie.Net);
    for (; Joues < Journal.Notifies.size(); ++Joues) copie->Commandes()->LireCommandes(Journal.Notifies[Joues], nullptr, false);
  }
  uint32_t Creer(std::vector<uint32_t> ACibles) {
    uint32_t n = 0;
    Service->Creer(TypeGenreNotificationApplicative::GNotifApp_Sondage, B.Base()->Chiffrer(u"Titre"),
                   B.Base()->Chiffrer(u"Message"), 46200, ACibles, {}, n);
    return n;
  }
  // The copy's number of a server article.
  static uint32_t NumeroCopie(TXiClientServeur_* AServeur, TXiClientServeur_* ACopie, uint32_t ANumero) {
    return ACopie->NumeroParIdentObligatoire(AServeur->IdentParNumeroObligatoire(ANumero));
  }
  TRef<ITransactionBase> Transaction() {
    TRef<ITransactionBase> t;
    B.Ouverte.Transactions()->DemarrerTransaction(t, false);
    return t;
  }

  // Each side numbers its articles apart: the notices must be mapped.
  Essai::TOptionTemporaire<TypeOptionDecalage> Decalage{OptionsLibrairies.xi.decalagenumeros,
                                                        TypeOptionDecalage::cDecalageFixe};
  EssaiEleves::TJournalDiffusion Journal;
  TRef<EssaiEleves::TEcrivainEssai> Ecrivain{Nouveau<EssaiEleves::TEcrivainEssai>(&Journal)};
  TRef<EssaiEleves::TNotifiantEssai> Notifiant{Nouveau<EssaiEleves::TNotifiantEssai>(&Journal)};
  TBaseUTIOuverte Copie{nullptr, nullptr, OptionsBaseUTIControleur, true};
  TRef<TClientAvisSuppressionEssai> Client{Nouveau<TClientAvisSuppressionEssai>(Copie.Base())};
  TBaseUTIServie B{true};
  TRef<IServiceNotificationApplicative> Service = B.Service<IServiceNotificationApplicative>();
  TRef<IServiceNotificationApplicativeAsync> Async = B.Service<IServiceNotificationApplicativeAsync>();
  size_t Joues = 0;
  uint32_t U1 = 0, U2 = 0;
};

TEST_F(AvisSuppressionNotifications, LaSuppressionEstAnnonceeAvantDEtreJoueeEtJamaisQuandElleEstDefaite) {
  const uint32_t n = Creer({U1, U2});
  Diffuser();
  TXiNotificationApplicative* serveur = B.Base()->NotificationApplicative();
  TXiNotificationApplicative* copie = Copie.Base()->NotificationApplicative();
  const uint32_t chezLaCopie = NumeroCopie(serveur, copie, n);
  ASSERT_NE(chezLaCopie, n);
  EXPECT_EQ(Client->Recus, (std::vector<std::string>{"creation " + std::to_string(chezLaCopie)}));

  // Undone inside the caller's transaction: nothing leaves.
  Client->Recus.clear();
  const size_t diffuses = Journal.Notifies.size();
  TRef<ITransactionBase> externe = Transaction();
  EXPECT_FALSE(Service->SupprimerTableau({n}, OOT_AnnulerSiErreur));
  externe->Annuler();
  Diffuser();
  EXPECT_EQ(Journal.Notifies.size(), diffuses);
  EXPECT_TRUE(Client->Recus.empty());
  EXPECT_TRUE(copie->ArticleExiste(chezLaCopie));

  // Kept: one notice in the copy's number, played while the copy still held
  // the notification; then the notification, its targets and contexts go.
  EXPECT_FALSE(Service->SupprimerTableau({n}, OOT_AnnulerSiErreur));
  EXPECT_EQ(Journal.Notifies.size(), diffuses + 1);
  Diffuser();
  EXPECT_EQ(Client->Recus, (std::vector<std::string>{"suppression " + std::to_string(chezLaCopie)}));
  EXPECT_FALSE(copie->ArticleExiste(chezLaCopie));
  EXPECT_EQ(Copie.Base()->CibleNotificationApplicative()->NbArticles(), 0);
}

TEST_F(AvisSuppressionNotifications, LaSuppressionDeCiblesEstAnnonceeDansLesNumerosDeLaCopie) {
  const uint32_t n = Creer({U1, U2});
  const std::vector<uint32_t> cibles = B.Base()->CibleNotificationApplicative()->NumerosCibles(n);
  ASSERT_EQ(cibles.size(), 2u);
  Diffuser();
  const uint32_t chezLaCopie =
      NumeroCopie(B.Base()->CibleNotificationApplicative(), Copie.Base()->CibleNotificationApplicative(), cibles[0]);
  Client->Recus.clear();

  // Undone with the caller's transaction: not announced.
  TRef<ITransactionBase> externe = Transaction();
  Async->SupprimerCible(cibles[0]);
  externe->Annuler();
  Diffuser();
  EXPECT_TRUE(Client->Recus.empty());

  Async->SupprimerCible(cibles[0]);
  Diffuser();
  EXPECT_EQ(Client->Recus, (std::vector<std::string>{"cible " + std::to_string(chezLaCopie)}));
  EXPECT_EQ(Copie.Base()->CibleNotificationApplicative()->NbArticles(), 1);
}

} // namespace
