// The SMTP worker and the caller's wait: the worker's callbacks queued and
// delivered in order on the waiting thread, one wake-up per batch, the
// worker's exception raised after what it posted, the application's stop,
// the test of settings; and real mails through Node's smtp-server.
#include "console/mail/EnvoiSmtpAsync.h"
#include "common/foundation/InformationApplication.h"
#include "mail/smtp/GestionnaireMethodeEnvoiEMail.h"
#include "mail/tests/PairSmtpScripte.h"
#include "mail/tests/ServeurSmtpNodeEssai.h"
#include "security/Certificat.h"
#include "tests/support/AttenteEssai.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Quorlin;
using namespace MailEssai;
using namespace QuorlinTest::Pairs;

namespace EnvoiSmtpAsyncTest {

namespace {

// Each wake-up only adds one to a counter, so a test can compare the number of wake-ups with the
// number of posts. The long-inactivity switches are left empty.
class TReveilCompte : public TImplemente<TObjetInterfacable, IReveilThread> {
  QL_CLASSE(TReveilCompte, TObjetInterfacable)
public:
  void Reveiller() override { ++FReveils; }
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  // Atomic because the posting thread increments it while the test's own thread reads it.
  std::atomic<int> FReveils{0};
};

// Records what it is told and on which thread.
class TCallBackThreads : public TCallBackEssai {
public:
  using TCallBackEssai::TCallBackEssai;
  // The thread id is noted before the base class records the trace, so FThreads gains one entry
  // per trace or error, in the order of the calls.
  void TraiterTrace(const String& ATrace) override {
    FThreads.push_back(std::this_thread::get_id());
    TCallBackEssai::TraiterTrace(ATrace);
  }
  void TraiterErreur(const String& AMessage) override {
    FThreads.push_back(std::this_thread::get_id());
    TCallBackEssai::TraiterErreur(AMessage);
  }
  std::vector<std::thread::id> FThreads;
};

// Unencrypted settings for a peer on this machine. The port is narrowed to 16 bits, so it must lie
// between 0 and 65535; the tests that need no server simply pass 1.
TypeConfigSmtp ConfigLocale(int APort) {
  TypeConfigSmtp c;
  c.NomServeur = u"127.0.0.1";
  c.PortTcpServeur = static_cast<uint16_t>(APort);
  c.NomClient = u"client.essai";
  c.SansChiffrement = true;
  c.TimeOut = 5000;
  c.Confirmes = true;
  return c;
}

// A worker that posts two traces and then fails.
class TThreadEnPanne : public TThreadClientSmtp {
public:
  using TThreadClientSmtp::TThreadClientSmtp;
  // The wait has to be in this destructor and not be left to a base one: once it has run, the
  // object is no longer a TThreadEnPanne, and a thread still about to call Execute would no longer
  // reach the override below.
  ~TThreadEnPanne() override { WaitFor(); }

protected:
  // Both posts come before the throw, so the exception has to be held back until the two traces
  // are delivered. The caller should see "un", then "deux", then the failure.
  void Execute() override {
    // The message is a heap object handed over by unique_ptr, and so survives the unwinding of
    // this function when it throws.
    PosterParam(std::unique_ptr<TParamThreadClientSmtp>(new TTrace(u"un")));
    PosterParam(std::unique_ptr<TParamThreadClientSmtp>(new TTrace(u"deux")));
    throw Exception(u"panne du travailleur");
  }
  // A message owns its text, because it is built on the worker's thread and used later on the
  // other one. InvoquerCallBack runs where the queue is emptied, which is why the callback sees
  // the waiting thread and not the worker.
  class TTrace : public TParamThreadClientSmtp {
  public:
    explicit TTrace(String A) : F(std::move(A)) {}
    void InvoquerCallBack(ICallBackClientSmtp* ACallBack) override { ACallBack->TraiterTrace(F); }
    String F;
  };
};

// Only the worker is replaced, through CreerThread. The queue, the wait and the delivery exercised
// by the test remain those of TMethodeSmtpAsync.
class TMethodeEnPanne : public TMethodeSmtpAsync {
public:
  using TMethodeSmtpAsync::TMethodeSmtpAsync;
  // Goes through Lancer and not Envoyer: Lancer lets the worker's exception out to the test,
  // whereas Envoyer hands back an IResultat.
  void LancerEssai(ICallBackClientSmtp* ACallBack) { Lancer(ACallBack); }

protected:
  std::unique_ptr<TThreadClientSmtp> CreerThread(const TypeConfigSmtp& AConfig) override {
    return std::make_unique<TThreadEnPanne>(FAttenteEssai, AConfig);
  }

public:
  // Borrowed, and read by CreerThread, so it must be set before LancerEssai. The test declares its
  // wait before the method, which makes the wait the last of the two to be destroyed.
  IAttente* FAttenteEssai = nullptr;
};

// The sending itself, reachable from a test.
class TMethodeOuverte : public TMethodeSmtpAsync {
public:
  using TMethodeSmtpAsync::TMethodeSmtpAsync;
  void LancerEssai(ICallBackClientSmtp* ACallBack) { Lancer(ACallBack); }
};

// Fails on the first mail sent.
class TCallBackQuiEchoue : public TCallBackEssai {
public:
  using TCallBackEssai::TCallBackEssai;
  // Thrown on the thread that delivers the callbacks, the waiting one, while the worker is still
  // busy with the rest of the batch.
  void TraiterCourrierEnvoye(const TypeCourrierSmtp&) override { throw Exception(u"rappel en panne"); }
};

// Counts the sending methods built.
class TConstructeurCompte : public TConstructeurMethodeSmtpAsync {
public:
  using TConstructeurMethodeSmtpAsync::TConstructeurMethodeSmtpAsync;
  // Counted before the real construction, so even an attempt that throws would show. A count of
  // zero therefore means that construction was not even tried.
  TRef<IMethodeEnvoiEMail> Construire(const TypeParametresSmtp& AParametres) override {
    ++FConstruits;
    return TConstructeurMethodeSmtpAsync::Construire(AParametres);
  }
  int FConstruits = 0;
};

TRef<IInformationApplication> Information() {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Console Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
      TypeVersion{5, 1}, TypePlateforme::win64, TypePaysDistribution::FRANCE, 2));
}

} // namespace

TEST(EnvoiSmtpAsync, TroisTracesPosteesPendantLAttenteUnSeulReveilEtDansLOrdre) {
  TRef<TReveilCompte> reveil(Nouveau<TReveilCompte>());
  TThreadClientSmtp thread(reveil.Get(), ConfigLocale(1));
  TRef<TCallBackThreads> callback(Nouveau<TCallBackThreads>());
  // The worker's side, while the caller is busy elsewhere.
  std::thread travailleur([&] {
    for (const char16_t* t : {u"a", u"b", u"c"}) {
      struct TTrace : TParamThreadClientSmtp {
        explicit TTrace(String A) : F(std::move(A)) {}
        void InvoquerCallBack(ICallBackClientSmtp* C) override { C->TraiterTrace(F); }
        String F;
      };
      // No condition is attached yet, so nothing takes messages out between two posts and the
      // queue only grows.
      thread.PosterParam(std::make_unique<TTrace>(t));
    }
  });
  // Joining first makes sure that all three posts are done before the counter is read. "a" finds
  // the queue empty and wakes the caller, giving 1; "b" and "c" find it already filled and leave
  // the counter at 1.
  travailleur.join();
  EXPECT_EQ(reveil->FReveils.load(), 1);
  TRef<TConditionAttenteThreadClientSmtp> condition(Nouveau<TConditionAttenteThreadClientSmtp>(&thread, callback.Get()));
  // Asking whether the condition is met is also what delivers: the three callbacks run inside this
  // call, on this thread. The answer is still false, since having messages to deliver does not
  // mean that the worker has finished.
  EXPECT_FALSE(condition->EstRemplie(false, false));
  EXPECT_EQ(callback->FTraces, (std::vector<String>{u"a", u"b", u"c"}));
  for (std::thread::id id : callback->FThreads) EXPECT_EQ(id, std::this_thread::get_id());
  // Emptied, the queue wakes again at its next post.
  struct TTrace : TParamThreadClientSmtp {
    void InvoquerCallBack(ICallBackClientSmtp* C) override { C->TraiterTrace(u"d"); }
  };
  thread.PosterParam(std::make_unique<TTrace>());
  EXPECT_EQ(reveil->FReveils.load(), 2);
}

TEST(EnvoiSmtpAsync, LExceptionDuTravailleurSuitSesRappels) {
  QuorlinTest::TAttenteEssai attente;
  TypeParametresSmtp parametres;
  parametres.ConfigSmtp = ConfigLocale(1);
  TRef<TMethodeEnPanne> methode(Nouveau<TMethodeEnPanne>(parametres, &attente));
  methode->FAttenteEssai = &attente;
  TRef<TCallBackThreads> callback(Nouveau<TCallBackThreads>());
  try {
    methode->LancerEssai(callback.Get());
    // A non-fatal failure, so that the checks after the catch still run and show which traces had
    // arrived.
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"panne du travailleur");
  }
  // Checked outside the try because the traces must be there although the call ended in an
  // exception. Raising it before emptying the queue would leave this list short.
  EXPECT_EQ(callback->FTraces, (std::vector<String>{u"un", u"deux"}));
  // This loop would pass on an empty list; the comparison above, which requires two traces, is
  // what gives it something to check.
  for (std::thread::id id : callback->FThreads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(EnvoiSmtpAsync, ArretDeLApplicationInterromptUneFois) {
  // The server greets, then answers EHLO only after the stop was asked.
  TPairSmtpScripte pair({{"", "220 essai\r\n"}, {"EHLO client.essai\r\n", "250 essai\r\n"}});
  QuorlinTest::TAttenteEssai attente;
  // The stop is requested before the sending begins, so the outcome does not hang on how fast the
  // two sides run.
  attente.ArreterApplication();
  TypeParametresSmtp parametres;
  parametres.ConfigSmtp = ConfigLocale(pair.Port());
  TRef<TMethodeSmtpAsync> methode(Nouveau<TMethodeSmtpAsync>(parametres, &attente));
  // Envoyer reports the interruption in its result and does not throw, hence no try here.
  TRef<IResultat> resultat = methode->Envoyer(
      TypeCourriersSmtp{Courrier(u"m1", u"a@x.fr", {u"b@y.fr"}, u"Subject: s\r\n\r\nc\r\n")}, nullptr, false);
  const String message = resultat->GetMessage();
  int interruptions = 0;
  // The message is counted over all the results and not just looked for in the top one: 0 would
  // mean that the stop went unreported, 2 that it was reported twice.
  for (const TRef<IResultat>& r : resultat->TousLesResultats())
    if (r->GetMessage().find(u"Arrêt de l'application en cours...") != String::npos) ++interruptions;
  EXPECT_EQ(interruptions, 1) << U8(message);
}

TEST(EnvoiSmtpAsync, TestDeParametresIncompletsRienNEstEnvoye) {
  QuorlinTest::TAttenteEssai attente;
  TRef<TConstructeurCompte> constructeur(Nouveau<TConstructeurCompte>(&attente));
  TRef<IGestionnaireMethodeEnvoiEMail> gestionnaire(Nouveau<TGestionnaireMethodeEnvoiEMail>(
      TRef<IInstanciateurConvertisseurEMail>(Nouveau<TInstanciateurConvertisseurStandard>()).Get(), nullptr));
  gestionnaire->AjouterConstructeur(constructeur.Get());
  TTestParametresSMTP test(Information().Get());
  test.GestionnaireMethodeEnvoiEMail = gestionnaire;
  // Sending is kept on the client's side and an account is given, which leaves the missing server
  // name as the gap this test is about.
  test.ParametresSmtp.ComptesExpediteur.EnvoyerSurLeServeur = false;
  test.ParametresSmtp.ComptesExpediteur.CompteUtilise = u"scolarite@exemple.fr";
  test.ParametresSmtp.ConfigSmtp.NomServeur = u"";  // no server
  TRef<IResultat> resultat = test.Tester(nullptr);
  // Fatal, because the next lines dereference the result.
  ASSERT_TRUE(resultat);
  EXPECT_TRUE(resultat->EstErreur());
  EXPECT_EQ(resultat->GetMessage(), u"Les paramètres d'envoi des e-mails sont incomplets.");
  // The refusal comes before any sending method is built, so no connection can have been
  // attempted.
  EXPECT_EQ(constructeur->FConstruits, 0);
}

// Runs a real server under a certificate signed by an authority made for the test. The steps of
// SetUp depend on each other: the authority signs, its own certificate is placed in the store
// folder, the store is pointed there, and only then is the server started.
class EnvoiSmtpAsyncReel : public ::testing::Test {
protected:
  void SetUp() override {
    FAutorite = std::make_unique<TAutoriteEssai>(FDossier.Chemin());
    FAutorite->Signer("serveur", "localhost");
    fs::create_directories(FDossier.Chemin() / "machine" / "ROOT");
    fs::copy_file(FAutorite->Certificat(), FDossier.Chemin() / "machine" / "ROOT" / "autorite.pem");
    // This setting belongs to the process and not to the fixture, so TearDown has to set it again.
    // Without it the client would look for authorities elsewhere than in the folder just filled.
    DefinirRacineMagasinsCertificats(true, U((FDossier.Chemin() / "machine").string()));
    FNode.Demarrer(FDossier.Chemin(), false, "\"PLAIN\"");
  }
  void TearDown() override {
    // The server is stopped while its folder still exists: FDossier is only destroyed after
    // TearDown, with the fixture.
    FNode.Arreter();
    DefinirRacineMagasinsCertificats(true, u"");
  }
  TypeParametresSmtp Parametres() { return FNode.ParametresSmtp(); }

  // Declared first and so destroyed last, after the authority and the server that work in its
  // folder.
  TDossier FDossier{"smtp-async"};
  std::unique_ptr<TAutoriteEssai> FAutorite;
  TServeurSmtpNode FNode;
};

TEST_F(EnvoiSmtpAsyncReel, LeTestDeParametresEnvoieUnCourrierAuCompteLuiMeme) {
  QuorlinTest::TAttenteEssai attente;
  TRef<IGestionnaireMethodeEnvoiEMail> gestionnaire(Nouveau<TGestionnaireMethodeEnvoiEMail>(
      TRef<IInstanciateurConvertisseurEMail>(Nouveau<TInstanciateurConvertisseurStandard>()).Get(), nullptr));
  gestionnaire->AjouterConstructeur(TRef<IConstructeurMethodeEnvoiEMail>(Nouveau<TConstructeurMethodeSmtpAsync>(&attente)).Get());
  TTestParametresSMTP test(Information().Get());
  test.GestionnaireMethodeEnvoiEMail = gestionnaire;
  test.ParametresSmtp = Parametres();
  TRef<IResultat> resultat = test.Tester(nullptr);
  ASSERT_TRUE(resultat);
  EXPECT_FALSE(resultat->EstErreur()) << U8(resultat->GetMessage());
  const std::vector<std::string> recus = FNode.Courriers();
  // Fatal, since the lines below index the first mail.
  ASSERT_EQ(recus.size(), 1u);
  EXPECT_NE(recus[0].find("Test d'envoi d'e-mail (poste.essai, "), std::string::npos) << recus[0];
  // The envelope is checked apart from the text because SMTP routes a mail by the envelope
  // addresses, not by the headers.
  EXPECT_NE(FNode.Enveloppes()[0].find("scolarite@exemple.fr"), std::string::npos);
}

TEST_F(EnvoiSmtpAsyncReel, SansCourrierAuDepartLeTravailleurFinitSansRienEnvoyer) {
  QuorlinTest::TAttenteEssai attente;
  TypeParametresSmtp parametres = Parametres();
  parametres.ConfigSmtp.Confirmes = true;
  TRef<TMethodeOuverte> methode(Nouveau<TMethodeOuverte>(parametres, &attente));
  TRef<TCallBackEssai> callback(Nouveau<TCallBackEssai>());
  // Returning at all is part of the check: a worker that went on waiting for a first mail would
  // keep this call from ending.
  methode->LancerEssai(callback.Get());
  EXPECT_TRUE(callback->FEnvoyes.empty());
  EXPECT_TRUE(callback->FErreurs.empty()) << U8(callback->FErreurs.empty() ? String() : callback->FErreurs[0]);
  EXPECT_TRUE(FNode.Courriers().empty());
}

TEST_F(EnvoiSmtpAsyncReel, UnRappelQuiEchoueArreteLeDialogue) {
  QuorlinTest::TAttenteEssai attente;
  TypeParametresSmtp parametres = Parametres();
  parametres.ConfigSmtp.Confirmes = true;
  TRef<TMethodeOuverte> methode(Nouveau<TMethodeOuverte>(parametres, &attente));
  TypeCourriersSmtp courriers;
  // The batch is long so that plenty remains to be sent when the first callback fails.
  for (int i = 0; i < 50; ++i)
    courriers.push_back(Courrier(u"m", u"scolarite@exemple.fr", {u"b@y.fr"}, u"Subject: s\r\n\r\nc\r\n"));
  TRef<TCallBackQuiEchoue> callback(Nouveau<TCallBackQuiEchoue>(courriers));
  callback->FGarderTraces = false;
  try {
    methode->LancerEssai(callback.Get());
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"rappel en panne");
  }
  // The worker was told to stop: the rest of the batch was not sent unseen.
  EXPECT_LT(FNode.Courriers().size(), 50u);
}

} // namespace EnvoiSmtpAsyncTest
