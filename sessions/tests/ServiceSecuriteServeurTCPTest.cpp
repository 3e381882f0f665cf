#include "sessions/blacklistage/ServiceSecuriteServeurTCP.h"

#include "foundation/I_JournalException.h"
#include "communication/UtilitairesWinsock.h"
#include "platform/rtl/Exception.h"
#include "sessions/SessionUtilisateur.h"
#include "sessions/rights/Droits.h"
#include "sessions/tests/BlacklistageEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Quorlin;
using namespace BlacklistageEssai;
using QuorlinTest::ClasseEtMessageDe;

namespace ServiceSecuriteServeurTCPTest {

using G = TypeGenreApplicationQuorlin;

class TAccesseurSessionEssai : public TImplemente<TObjetInterfacable, IAccesseurLectureSessionCourante> {
public:
  TRef<ISessionUtilisateur> GetSessionCourante() override { return Courante; }
  TRef<ISessionUtilisateur> Courante;
};

class TJournalEnPanne : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
public:
  void AjouterEvenement(const std::vector<String>&, int32_t, const String&) override {
    throw EInOutError(u"disque plein");
  }
};

class TJournalExceptionEssai : public TImplemente<TObjetInterfacable, IJournalException> {
public:
  void JournaliserException(const std::exception& AException, const String& AContexte) override {
    Entrees.push_back(AContexte + u" : " + MessageException(AException));
  }
  void JournaliserMessage(const String&, const String&) override {}
  std::vector<String> Entrees;
};

struct TBanc {
  TBanc(IAdminJournalEvenement* AJournal) {
    Blacklistage = TRef<TBlackListageServeurTCP>(Nouveau<TBlackListageServeurTCP>(
        nullptr, nullptr, nullptr, nullptr, TypeGenresApplicationsQuorlin{G::GAQ_ServeurDonnees},
        TypeGenresApplicationsQuorlin{G::GAQ_Client}, nullptr, String(), u"connexions_roduruziva", nullptr,
        &HorlogeEssai));
    Accesseur = TRef<TAccesseurSessionEssai>(Nouveau<TAccesseurSessionEssai>());
    Exceptions = TRef<TJournalExceptionEssai>(Nouveau<TJournalExceptionEssai>());
    Service = TRef<TServiceSecuriteServeurTCP>(Nouveau<TServiceSecuriteServeurTCP>(
        &Proxies, Accesseur.Get(), Blacklistage.Get(), AJournal, Exceptions.Get()));
    Session = TRef<TSessionUtilisateur>(Nouveau<TSessionUtilisateur>(
        TypeGenreSession::gsClientHttp, TGUID::Nouveau(), TGUID(), Nouveau<TQuiAdminServeur>(IdentAdministrateurServeur),
        TypeInfosQuiSession::Create(0, 0, 0, IdentAdministrateurServeur, 0)));
    Accesseur->Courante = Session.Get();
  }
  void Autoriser() {
    Session->AjouterExtension(IDroitAdministrationServeur::IID,
                              TRef<IDroitAdministrationServeur>(Nouveau<TDroitAdministrationServeur>(0)).Get());
  }
  TListeProxiesServicesInvocables Proxies;
  TRef<TBlackListageServeurTCP> Blacklistage;
  TRef<TAccesseurSessionEssai> Accesseur;
  TRef<TJournalExceptionEssai> Exceptions;
  TRef<TServiceSecuriteServeurTCP> Service;
  TRef<TSessionUtilisateur> Session;
};

TEST(ServiceSecuriteServeurTCP, ChaqueOperationExigeLeDroitDAdministrationDuServeur) {
  TRef<TJournalEvenementsEssai> journal(Nouveau<TJournalEvenementsEssai>());
  TBanc banc(journal.Get());
  IServiceSecuriteServeurTCP* s = banc.Service.Get();
  int32_t niveau;
  bool a, b, c;
  TypeParametreInterdictionApplication interdiction;
  TypeBlocsIpBlacklistage blocs;
  const std::vector<std::function<void()>> operations{
      [&] { s->GetModePasDeBlackListage(); },
      [&] { s->GetModeBlackListageMachine(); },
      [&] { s->GetListePostesConnectes(); },
      [&] { s->GetDatesSaturation(); },
      [&] { s->GetNiveauSecurite(); },
      [&] { s->GetParametres(niveau, a, b, interdiction, blocs, c); },
      [&] { s->SetModePasDeBlackListage(true); },
      [&] { s->SetModeBlackListageMachine(false); },
      [&] { s->SetNiveauSecurite(1); },
      [&] { s->SetOptionsSecurite(true, false); },
      [&] { s->SetInterdictionApplication(TypeParametreInterdictionApplication{8}); },
      [&] { s->SetBlocsIpBlacklistage(TypeBlocsIpBlacklistage{}); },
      [&] { s->EffacerBlackList(); },
  };
  for (size_t i = 0; i < operations.size(); ++i)
    EXPECT_EQ(ClasseEtMessageDe(operations[i]), u"EExceptionDroitsInsuffisants: Droits insuffisants") << i;
  EXPECT_EQ(banc.Blacklistage->GetNiveauSecurite(), 3);
  EXPECT_FALSE(banc.Blacklistage->GetModePasDeBlackListage());
  EXPECT_TRUE(journal->Evenements.empty());

  banc.Autoriser();
  for (size_t i = 0; i < operations.size(); ++i) EXPECT_NO_THROW(operations[i]()) << i;
  EXPECT_EQ(banc.Blacklistage->GetNiveauSecurite(), 1);
  EXPECT_TRUE(banc.Blacklistage->GetModePasDeBlackListage());
  EXPECT_EQ(ClasseEtMessageDe([&] { s->SetNiveauSecurite(9); }), u"Exception: Niveau de sécurité invalide (9)");
}

TEST(ServiceSecuriteServeurTCP, EffacerBlackListJournaliseLeDeblocageEtTaitUnJournalEnPanne) {
  TRef<TJournalEvenementsEssai> journal(Nouveau<TJournalEvenementsEssai>());
  TBanc banc(journal.Get());
  banc.Autoriser();
  banc.Blacklistage->SetModeBlackListageMachine(false);
  const String canal = u"{\"type\":\"tcp\",\"remoteaddress\":\"10.9.9.9:4000\"}";
  banc.Blacklistage->SurOuvertureCanal(canal);
  banc.Blacklistage->SurErreurCanal(canal, u"x", TypeGraviteErreurCommunication::gecIncompatibilite);
  TypeAdresseSocket pair = ChaineVersAdresseSocket(FamilleIPv4, u"10.9.9.9");
  ASSERT_FALSE(banc.Blacklistage->AccepterSocket(pair));
  ASSERT_EQ(banc.Service->GetListePostesConnectes().size(), 1u);

  journal->Evenements.clear();
  banc.Service->EffacerBlackList();
  EXPECT_TRUE(banc.Blacklistage->AccepterSocket(pair));
  EXPECT_TRUE(banc.Service->GetListePostesConnectes().empty());
  ASSERT_EQ(journal->Evenements.size(), 1u);
  EXPECT_EQ(journal->Evenements[0].Message, u"Déblocage des IP suspendues");
  EXPECT_EQ(journal->Evenements[0].Categories, (std::vector<String>{u"HIST", u"SECURITE"}));
  EXPECT_EQ(journal->Evenements[0].Statut, 0);

  TRef<TJournalEnPanne> panne(Nouveau<TJournalEnPanne>());
  TBanc bancEnPanne(panne.Get());
  bancEnPanne.Autoriser();
  EXPECT_NO_THROW(bancEnPanne.Service->EffacerBlackList());
  EXPECT_EQ(bancEnPanne.Exceptions->Entrees,
            std::vector<String>{u"IServiceSecuriteServeurTCP.EffacerBlackList : disque plein"});
}

} // namespace ServiceSecuriteServeurTCPTest
