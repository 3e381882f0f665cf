// The messages-to-read service: a user's messages go to that user's own
// session, to a data or secondary server and to the controller itself, and
// to nobody else.
#include "application/tests/SessionEssai.h"
#include "common/foundation/InformationApplication.h"
#include "common/foundation/I_AdminJournalEvenement.h"
#include "operations/messages/RoduruzivaEtatApplication.h"
#include "publication/ImplServiceApp_MessagesALire.h"
#include "serialisation/ProxyServiceInvocable.h"
#include "serialisation/Resultat.h"
#include "sessions/I_InformationsSessionClientExecutable.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace ServiceMessagesALireTest {

// Stands in for what a client program tells about itself. The application kind given at
// construction is the one value that varies; the other getters return fixed neutral values, so two
// sessions of the same user differ by program kind alone.
class TInformationsClientEssai : public TImplemente<TObjetInterfacable, IInformationsSessionClientExecutable> {
public:
  explicit TInformationsClientEssai(TypeGenreApplicationQuorlin AGenre) : FGenre(AGenre) {}
  uint8_t GetGenreProduit() override { return 0; }
  uint8_t GetGenreApplication() override { return static_cast<uint8_t>(FGenre); }
  TypeVersion GetVersion() override { return {}; }
  uint8_t GetDonneeClient() override { return 0; }
  String GetNomPoste() override { return u"poste"; }
  bool GetConnexionDirecte() override { return true; }
  TGUID GetIdentifiantPasserelle() override { return {}; }
  void DefinirPasserelle(const TGUID&) override {}

private:
  TypeGenreApplicationQuorlin FGenre;
};

// A session of a user (kind, identifier) opened by a program of that kind.
class TSessionMessagesEssai : public SessionEssai::TSessionEssai {
public:
  // The user kind and identifier go in the third and fourth places of FQuiSession and the
  // remaining places stay 0. The session kind goes to the base class, because the controller's own
  // session is told apart by it.
  TSessionMessagesEssai(TypeGenreSession AGenreSession, uint8_t AGenreUtilisateur, uint32_t AIdent,
                        TypeGenreApplicationQuorlin AApplication)
      : TSessionEssai(AGenreSession, false), FQuiSession{0, 0, AGenreUtilisateur, AIdent, 0},
        FInformations(Nouveau<TInformationsClientEssai>(AApplication)) {}
  TypeInfosQuiSession GetInfosQui() override { return FQuiSession; }
  // Succeeds for every session kind, the controller's included, and leaves the GUID as the caller
  // passed it. The cast names the interface through which the object is handed over as an
  // IInterface.
  bool GetInformationsSession(TGUID&, TRef<IInterface>& AInformations) override {
    AInformations = TRef<IInterface>(static_cast<IInformationsSessionClientExecutable*>(FInformations.Get()));
    return true;
  }

private:
  TypeInfosQuiSession FQuiSession;
  TRef<TInformationsClientEssai> FInformations;
};

// Session is public so that the test can swap the current session between two calls on the same
// service. Null means that nobody is connected.
class TAccesSessionMessagesEssai : public TImplemente<TObjetInterfacable, IAccesseurLectureSessionCourante> {
public:
  TRef<ISessionUtilisateur> GetSessionCourante() override { return Session; }
  TRef<ISessionUtilisateur> Session;
};

// A mailbox that records which calls reach it, in order, as short texts such as "lire 0/7". An
// empty record therefore proves that the service stopped a call before the mailbox.
class TBoiteEssai : public TImplemente<TObjetInterfacable, IRoduruzivaEtatApplication> {
public:
  // The contexts are ignored. The list returned holds one blank result, so a caller can tell this
  // mailbox's list from an empty one.
  TRef<TListeMessagesParDestinataire> GetMessages(std::span<const String>, uint8_t AGenre, uint32_t AIdent) override {
    Appels.push_back(u"lire " + IntToStr(AGenre) + u"/" + IntToStr(int64_t(AIdent)));
    TRef<TListeMessagesParDestinataire> l(Nouveau<TListeMessagesParDestinataire>());
    l->Ajouter(TRef<IResultat>(Nouveau<TResultat>()).Get());
    return l;
  }
  void AjouterMessageSuperAdministrateurs(const String&, IResultat*) override {}
  // The call is recorded before the failure is raised, and the context "panne" is the one that
  // makes it fail.
  void AjouterMessage(const String& AContexte, uint8_t AGenre, uint32_t AIdent, IResultat*) override {
    Appels.push_back(u"ajout " + AContexte + u" " + IntToStr(AGenre) + u"/" + IntToStr(int64_t(AIdent)));
    if (AContexte == u"panne") throw Exception(u"boîte pleine");
  }
  std::vector<String> Appels;
};

class TJournalMessagesEssai : public TImplemente<TObjetInterfacable, IAdminJournalEvenement> {
public:
  void AjouterEvenement(const std::vector<String>& ACategories, int32_t AStatut, const String& AMessage) override {
    // Keeps the first category, the status and the message of an event. An event without any
    // category makes at() throw, so it can't go unnoticed.
    Lignes.push_back(ACategories.at(0) + u"|" + IntToStr(AStatut) + u"|" + AMessage);
  }
  std::vector<String> Lignes;
};

// Runs one service against seven sessions, each trying to read and then to add a message for user
// 0/7. The cases without a session, with a failing mailbox and with no mailbox follow.
TEST(ServiceMessagesALire, SeulsLeDestinataireLesServeursEtLeControleurLisent) {
  using G = TypeGenreApplicationQuorlin;
  using S = TypeGenreSession;
  // The service is given the address of this list, so the list is declared first and destroyed
  // after the service.
  TListeProxiesServicesInvocables liste;
  TRef<TAccesSessionMessagesEssai> acces(Nouveau<TAccesSessionMessagesEssai>());
  TRef<TBoiteEssai> boite(Nouveau<TBoiteEssai>());
  TRef<TJournalMessagesEssai> journal(Nouveau<TJournalMessagesEssai>());
  TRef<TServiceMessagesALire> service(
      Nouveau<TServiceMessagesALire>(&liste, acces.Get(), boite.Get(), journal.Get()));
  // One session to try: its kind, its user (kind and identifier), the program that opened it, and
  // whether both calls should reach the mailbox.
  struct Cas {
    const char* Nom;
    S Session;
    uint8_t Genre;
    uint32_t Ident;
    G Application;
    bool Autorise;
  };
  // The messages of user 0/7.
  const Cas cas[] = {
      {"le destinataire", S::gsClientExecutable, 0, 7, G::GAQ_AdminRoduruziva, true},
      {"un autre utilisateur", S::gsClientExecutable, 0, 8, G::GAQ_AdminRoduruziva, false},
      {"même numéro, autre genre", S::gsClientExecutable, 1, 7, G::GAQ_Client, false},
      {"un serveur de données", S::gsClientExecutable, 1, 3, G::GAQ_ServeurDonnees, true},
      {"un serveur secondaire", S::gsClientExecutable, 1, 4, G::GAQ_Relais, true},
      {"un client", S::gsClientExecutable, 0, 9, G::GAQ_Client, false},
      {"le contrôleur", S::gsApplicative, 0, 0, G::GAQ_Roduruziva, true},
  };
  const std::vector<String> contextes{u"ctx"};
  for (const Cas& c : cas) {
    acces->Session = TRef<ISessionUtilisateur>(Nouveau<TSessionMessagesEssai>(c.Session, c.Genre, c.Ident, c.Application));
    // Emptied for each case, so the comparison at the end of the loop sees this case's calls only.
    boite->Appels.clear();
    // Starts null so that a refused read can be seen to leave it untouched.
    TListeMessagesParDestinataire* messages = nullptr;
    // MessageDe gives the text of the exception raised, or an empty text when the call succeeds.
    const String erreur = QuorlinTest::MessageDe([&] { service->GetMessages(0, 7, contextes, messages); });
    if (c.Autorise) {
      EXPECT_EQ(erreur, u"") << c.Nom;
      ASSERT_NE(messages, nullptr) << c.Nom;
      EXPECT_EQ(messages->GetMessages().size(), 1u) << c.Nom;
      messages->Liberer();  // the call's caller frees what it gets
    } else {
      EXPECT_EQ(erreur, u"Droits insuffisants") << c.Nom;
      EXPECT_EQ(messages, nullptr) << c.Nom;
    }
    // Adding never fails to its caller; a stranger's message is dropped.
    service->AjouterMessage(u"ctx", 0, 7, nullptr);
    // A served session leaves the read and then the add. A refused one leaves nothing, which shows
    // that the silent add was dropped by the service and not lost in the mailbox.
    EXPECT_EQ(boite->Appels, c.Autorise ? (std::vector<String>{u"lire 0/7", u"ajout ctx 0/7"}) : std::vector<String>{})
        << c.Nom;
  }
  // Three of the seven cases are refused: the other user, the same number under another kind, and
  // the client. Each makes two refused calls, a read and an add, so a total of 3 and not 6 fits
  // one line per refused case.
  EXPECT_EQ(journal->Lignes.size(), 3u);
  // No session at all: refused too.
  acces->Session = nullptr;
  TListeMessagesParDestinataire* messages = nullptr;
  EXPECT_EQ(QuorlinTest::MessageDe([&] { service->GetMessages(0, 7, contextes, messages); }), u"Droits insuffisants");
  // The mailbox's failure stays with the service.
  acces->Session = TRef<ISessionUtilisateur>(
      Nouveau<TSessionMessagesEssai>(S::gsApplicative, 0, 0, G::GAQ_Roduruziva));
  // The session is the controller's, which has the right to add, so the call does get as far as
  // the mailbox and its exception. A refused session would pass this check without testing it.
  EXPECT_NO_THROW(service->AjouterMessage(u"panne", 0, 7, nullptr));
  // Without a mailbox: no list, no failure.
  TRef<TServiceMessagesALire> sansBoite(Nouveau<TServiceMessagesALire>(&liste, acces.Get(), nullptr));
  // Both the value returned and the output argument must be null, since a caller may look at
  // either. The journal is left to its default here.
  EXPECT_EQ(sansBoite->GetMessages(0, 7, contextes, messages), nullptr);
  EXPECT_EQ(messages, nullptr);
  EXPECT_NO_THROW(sansBoite->AjouterMessage(u"ctx", 0, 7, nullptr));
}

} // namespace ServiceMessagesALireTest
