#include "sessions/blacklistage/ServiceSecuriteServeurTCP.h"

#include "foundation/I_JournalException.h"
#include "communication/UtilitairesWinsock.h"
#include "platform/rtl/Exception.h"
#include "sessions/GestionSessionsUtilisateurs.h"
#include "sessions/SessionUtilisateur.h"
#include "sessions/rights/Droits.h"
#include "sessions/tests/BlacklistageEssai.h"
#include "sessions/tests/SessionsEssai.h"
#include "tests/support/InterlocuteurVide.h"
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

// The serving peer; the test sets the caller of the call it runs.
class TPairServantEssai : public QuorlinTest::TInterlocuteurVide {
  QL_CLASSE(TPairServantEssai, QuorlinTest::TInterlocuteurVide)
public:
  TGUID GetIdInterlocuteurImage() override { return Appelant; }
  TGUID Appelant;
};

void AjouterDroitAdministration(ISessionUtilisateur* ASession) {
  ASession->AjouterExtension(IDroitAdministrationServeur::IID,
                             TRef<IDroitAdministrationServeur>(Nouveau<TDroitAdministrationServeur>(0)).Get());
}

struct TBanc {
  TBanc(IAdminJournalEvenement* AJournal) {
    Blacklistage = TRef<TBlackListageServeurTCP>(Nouveau<TBlackListageServeurTCP>(
        nullptr, nullptr, nullptr, nullptr, TypeGenresApplicationsQuorlin{G::GAQ_ServeurDonnees},
        TypeGenresApplicationsQuorlin{G::GAQ_Client}, nullptr, String(), u"connexions_roduruziva", nullptr,
        &HorlogeEssai));
    Accesseur = TRef<TAccesseurSessionEssai>(Nouveau<TAccesseurSessionEssai>());
    Exceptions = TRef<TJournalExceptionEssai>(Nouveau<TJournalExceptionEssai>());
    Sessions = TRef<TGestionSessionsUtilisateurs>(Nouveau<TGestionSessionsUtilisateurs>());
    Pair = TRef<TPairServantEssai>(Nouveau<TPairServantEssai>());
    Service = TRef<TServiceSecuriteServeurTCP>(Nouveau<TServiceSecuriteServeurTCP>(
        &Proxies, Accesseur.Get(), Pair.Get(), Sessions.Get(), Blacklistage.Get(), AJournal, Exceptions.Get()));
    Session = TRef<TSessionUtilisateur>(Nouveau<TSessionUtilisateur>(
        TypeGenreSession::gsClientHttp, TGUID::Nouveau(), TGUID(), Nouveau<TQuiAdminServeur>(IdentAdministrateurServeur),
        TypeInfosQuiSession::Create(0, 0, 0, IdentAdministrateurServeur, 0)));
    Accesseur->Courante = Session.Get();
  }
  void Autoriser() { AjouterDroitAdministration(Session.Get()); }
  // A session registered as opened through the peer by AIdInterlocuteur.
  TRef<TSessionUtilisateur> OuvrirSession(TypeGenreSession AGenre, const TGUID& AIdInterlocuteur) {
    TRef<TSessionUtilisateur> session(
        Nouveau<TSessionUtilisateur>(AGenre, TGUID::Nouveau(), AIdInterlocuteur,
                                     Nouveau<TQuiAdminServeur>(IdentAdministrateurServeur),
                                     TypeInfosQuiSession::Create(0, 0, 0, IdentAdministrateurServeur, 0)));
    Sessions->EnregistrerSession(session.Get());
    return session;
  }
  TListeProxiesServicesInvocables Proxies;
  TRef<TBlackListageServeurTCP> Blacklistage;
  TRef<TAccesseurSessionEssai> Accesseur;
  TRef<TJournalExceptionEssai> Exceptions;
  TRef<TGestionSessionsUtilisateurs> Sessions;
  TRef<TPairServantEssai> Pair;
  TRef<TServiceSecuriteServeurTCP> Service;
  TRef<TSessionUtilisateur> Session;
};

// The reads that travel without their session.
std::vector<std::function<void()>> LecturesSansSession(IServiceSecuriteServeurTCP* s) {
  return {
      [s] { s->GetListePostesConnectes(); },
      [s] { s->GetDatesSaturation(); },
      [s] { s->GetNiveauSecurite(); },
      [s] {
        int32_t niveau;
        bool a, b, c;
        TypeParametreInterdictionApplication interdiction;
        TypeBlocsIpBlacklistage blocs;
        s->GetParametres(niveau, a, b, interdiction, blocs, c);
      },
  };
}

const String RefusDroits = u"EExceptionDroitsInsuffisants: Droits insuffisants";

// The calls that carry their session are checked in it; the reads that
// carry none are not granted by the thread's current session, which is not
// their caller's.
TEST(ServiceSecuriteServeurTCP, ChaqueOperationExigeLeDroitDAdministrationDuServeur) {
  TRef<TJournalEvenementsEssai> journal(Nouveau<TJournalEvenementsEssai>());
  TBanc banc(journal.Get());
  IServiceSecuriteServeurTCP* s = banc.Service.Get();
  const std::vector<std::function<void()>> operations{
      [&] { s->GetModePasDeBlackListage(); },
      [&] { s->GetModeBlackListageMachine(); },
      [&] { s->SetModePasDeBlackListage(true); },
      [&] { s->SetModeBlackListageMachine(false); },
      [&] { s->SetNiveauSecurite(1); },
      [&] { s->SetOptionsSecurite(true, false); },
      [&] { s->SetInterdictionApplication(TypeParametreInterdictionApplication{8}); },
      [&] { s->SetBlocsIpBlacklistage(TypeBlocsIpBlacklistage{}); },
      [&] { s->EffacerBlackList(); },
  };
  const std::vector<std::function<void()>> lectures = LecturesSansSession(s);
  for (size_t i = 0; i < operations.size(); ++i) EXPECT_EQ(ClasseEtMessageDe(operations[i]), RefusDroits) << i;
  EXPECT_EQ(banc.Blacklistage->GetNiveauSecurite(), 3);
  EXPECT_FALSE(banc.Blacklistage->GetModePasDeBlackListage());
  EXPECT_TRUE(journal->Evenements.empty());

  banc.Autoriser();
  for (size_t i = 0; i < operations.size(); ++i) EXPECT_NO_THROW(operations[i]()) << i;
  EXPECT_EQ(banc.Blacklistage->GetNiveauSecurite(), 1);
  EXPECT_TRUE(banc.Blacklistage->GetModePasDeBlackListage());
  EXPECT_EQ(ClasseEtMessageDe([&] { s->SetNiveauSecurite(9); }), u"Exception: Niveau de sécurité invalide (9)");
  for (size_t i = 0; i < lectures.size(); ++i) EXPECT_EQ(ClasseEtMessageDe(lectures[i]), RefusDroits) << i;
}

// A read that carries no session is granted by an open, fully
// authenticated session with the right that its caller opened through the
// serving peer, and by nothing else.
TEST(ServiceSecuriteServeurTCP, LesLecturesSansSessionExigentUneSessionAdministrateurDeLAppelant) {
  TRef<TJournalEvenementsEssai> journal(Nouveau<TJournalEvenementsEssai>());
  TBanc banc(journal.Get());
  banc.Autoriser();  // the thread's current session grants nothing here
  const std::vector<std::function<void()>> lectures = LecturesSansSession(banc.Service.Get());
  const TGUID console = TGUID::Nouveau(), autrePair = TGUID::Nouveau();
  TRef<TSessionUtilisateur> sansDroit = banc.OuvrirSession(TypeGenreSession::gsClientExecutable, console);
  TRef<TSessionUtilisateur> deLAutre = banc.OuvrirSession(TypeGenreSession::gsClientExecutable, autrePair);
  AjouterDroitAdministration(deLAutre.Get());
  TRef<TSessionUtilisateur> sansPair = banc.OuvrirSession(TypeGenreSession::gsClientExecutable, TGUID());
  AjouterDroitAdministration(sansPair.Get());
  auto verifier = [&](const char* ACas, const TGUID& AAppelant, bool AAdmis) {
    SCOPED_TRACE(ACas);
    banc.Pair->Appelant = AAppelant;
    for (size_t i = 0; i < lectures.size(); ++i) {
      if (AAdmis) EXPECT_NO_THROW(lectures[i]()) << i;
      else EXPECT_EQ(ClasseEtMessageDe(lectures[i]), RefusDroits) << i;
    }
  };
  verifier("hors d'un appel", TGUID(), false);
  verifier("la console, sa session sans le droit", console, false);
  verifier("un appelant sans session", TGUID::Nouveau(), false);

  // The console's administrator logs in: its reads pass, not those of a
  // caller without a session.
  TRef<TSessionUtilisateur> admin = banc.OuvrirSession(TypeGenreSession::gsClientExecutable, console);
  AjouterDroitAdministration(admin.Get());
  TRef<EssaiSessions::TSecurisationEssai> securisation(Nouveau<EssaiSessions::TSecurisationEssai>());
  admin->AjouterExtension(IGestionSecurisationCompteServeur::IID,
                          static_cast<IGestionSecurisationCompteServeur*>(securisation.Get()));
  verifier("la console, l'authentification inachevée", console, false);
  securisation->Terminee = true;
  verifier("la console, administrateur authentifié", console, true);
  verifier("l'autre pair, sa session d'administrateur", autrePair, true);
  verifier("un appelant sans session, après", TGUID::Nouveau(), false);

  // Closed, the session grants nothing more.
  banc.Sessions->FermerSession(admin.Get(), true);
  verifier("la console, sa session fermée", console, false);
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
  ASSERT_EQ(banc.Blacklistage->GetListePostesConnectes().size(), 1u);

  journal->Evenements.clear();
  banc.Service->EffacerBlackList();
  EXPECT_TRUE(banc.Blacklistage->AccepterSocket(pair));
  EXPECT_TRUE(banc.Blacklistage->GetListePostesConnectes().empty());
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
