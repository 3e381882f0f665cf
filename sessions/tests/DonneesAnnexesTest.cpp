// The annex data of the calls on a base: the caller's session carried and
// made current for the call, the base's transaction around the call, the
// refusals of the exclusive use and of the consultation.
#include "BaseElevesSessionEssai.h"
#include "SessionsEssai.h"

#include "database/persistence/GestionDonneesAnnexesNetBase.h"
#include "database/persistence/GestionDonneesAnnexesSession.h"
#include "foundation/DictionnaireExtensions.h"
#include "sessions/session/TraceurSessionsUtilisateurs.h"
#include "platform/rtl/Encodage.h"
#include "serialisation/BinaryFormatter.h"
#include "tests/support/InterlocuteurVide.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <map>

using namespace Quorlin;
using namespace EssaiSessions;

namespace DonneesAnnexesTest {
using EssaiEleves::TBaseElevesOuverte;
using QuorlinTest::MessageDe;

namespace {

using TFormateurBinaire = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

const String RefusNonAuthentifie = u"L'accès est interdit aux utilisateurs non authentifiés.";

class TModeExclusifEssai : public TImplemente<TObjetInterfacable, IConsultationEtatModeExclusif> {
  QL_CLASSE(TModeExclusifEssai, TObjetInterfacable)
public:
  bool ModeExclusifConcerneAppel(IFormatter*, int32_t) override { return Concerne; }
  bool GetModeExclusifClient() override { return DuClient; }
  bool Concerne = false;
  bool DuClient = false;
};

class TJournalEssai : public TImplemente<TObjetInterfacable, IJournalInvocationsServices> {
  QL_CLASSE(TJournalEssai, TObjetInterfacable)
public:
  void JournaliserInvocation(const String&, const String&) override {}
  void JournaliserException(const std::exception&, const TGUID&, int32_t, int32_t) override {}
  void JournaliserInformation(const String& ATexte) override { Lignes.push_back(ATexte); }
  std::vector<String> Lignes;
};

class TDonneesAnnexesTest : public ::testing::Test {
protected:
  TDonneesAnnexesTest()
      : Sessions(Nouveau<TGestionSessionsUtilisateurs>()), Serveur(Nouveau<TInstanciateurElevesSession>(Sessions.Get())),
        Copie(Nouveau<TInstanciateurElevesSession>(Sessions.Get())) {}
  void SetUp() override {
    Ecrivain = TRef<EssaiEleves::TEcrivainEssai>(Nouveau<EssaiEleves::TEcrivainEssai>(&Journal));
    Notifiant = TRef<EssaiEleves::TNotifiantEssai>(Nouveau<EssaiEleves::TNotifiantEssai>(&Journal));
    Serveur.NouvelleEnMemoire(Ecrivain.Get(), Notifiant.Get());
    Copie.Base->NouvelleBase(true, nullptr, false);
  }
  void TearDown() override { Sessions->RestaurerContexte(TypeContexteRestaurationSession{TGUID(), -1}); }

  // The annex as the clients read it from the server.
  TRef<IGestionDonneesAnnexes> CopieDe(IGestionDonneesAnnexes* AAnnexe) {
    return EssaiEleves::Traverser<IGestionDonneesAnnexes>(AAnnexe, Serveur.Base, Copie.Base);
  }
  static TBytes Preparer(IGestionDonneesAnnexes* AAnnexe, int32_t AOptions) {
    TBytesStream flux;
    TFormateurBinaire f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    AAnnexe->EcrireDonneesAnnexes(f.get(), AOptions);
    return flux.Bytes();
  }
  static TRef<ITransactionBackendServices> Recevoir(IGestionDonneesAnnexes* AAnnexe, const TBytes& ADonnees,
                                                    int32_t AOptions) {
    TBytesStream flux(ADonnees);
    TFormateurBinaire f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
    TRef<ITransactionBackendServices> t = AAnnexe->LireDonneesAnnexes(f.get(), AOptions);
    EXPECT_EQ(flux.Position(), flux.Size());
    return t;
  }
  TRef<ISessionUtilisateur> Courante() { return Sessions->GetAccesseurSessionCourante()->GetSessionCourante(); }
  // The call received with ADonnees runs in ASession when admitted, and is
  // refused otherwise; either way the thread has AApres again afterwards.
  void VerifierAdmission(IGestionDonneesAnnexes* AAnnexe, const TBytes& ADonnees, TSessionUtilisateur* ASession,
                         bool AAdmis, TSessionUtilisateur* AApres) {
    TRef<ITransactionBackendServices> t = Recevoir(AAnnexe, ADonnees, 0);
    ASSERT_TRUE(t);
    if (AAdmis) {
      EXPECT_NO_THROW(t->Debuter(nullptr));
      EXPECT_EQ(Courante(), TRef<ISessionUtilisateur>(ASession));
      t->Terminer(true);
    } else {
      EXPECT_EQ(MessageDe([&] { t->Debuter(nullptr); }), RefusNonAuthentifie);
      t->Terminer(false);
    }
    EXPECT_EQ(Courante(), TRef<ISessionUtilisateur>(AApres));
  }

  TRef<TGestionSessionsUtilisateurs> Sessions;
  EssaiEleves::TJournalDiffusion Journal;
  TRef<EssaiEleves::TEcrivainEssai> Ecrivain;
  TRef<EssaiEleves::TNotifiantEssai> Notifiant;
  TBaseElevesOuverte Serveur, Copie;
};

} // namespace

TEST_F(TDonneesAnnexesTest, LaSessionDeLAppelantEstCelleDeLAppelPuisLaPrecedenteRevient) {
  TRef<TSessionUtilisateur> appelant = OuvrirSession(Sessions.Get(), 1), autre = OuvrirSession(Sessions.Get(), 2);
  TRef<IGestionDonneesAnnexes> serveur(Nouveau<TGestionDonneesAnnexesSession>(Sessions.Get(), true));
  TRef<IGestionDonneesAnnexes> client = CopieDe(serveur.Get());
  ASSERT_TRUE(client);

  // Without a session the calling side refuses.
  EXPECT_EQ(MessageDe([&] { Preparer(client.Get(), 0); }), RefusNonAuthentifie);
  Sessions->ActiverSession(appelant->GetIdSession(), true);
  const TBytes donnees = Preparer(client.Get(), 0);
  EXPECT_EQ(donnees.size(), 16u);

  // The called side runs the call with it, then gives its thread back.
  Sessions->ActiverSession(autre->GetIdSession(), true);
  TRef<ITransactionBackendServices> t = Recevoir(serveur.Get(), donnees, 0);
  ASSERT_TRUE(t);
  TRef<TJournalEssai> journal(Nouveau<TJournalEssai>());
  t->Debuter(journal.Get());
  EXPECT_EQ(Courante(), TRef<ISessionUtilisateur>(appelant.Get()));
  EXPECT_EQ(journal->Lignes,
            std::vector<String>{u"Invocation de service pour la session " + EmpreinteTrace(appelant->GetIdSession())});
  t->Terminer(false);
  EXPECT_EQ(Courante(), TRef<ISessionUtilisateur>(autre.Get()));

  // The null identifier is refused on the called side too; a closed session
  // by the manager.
  EXPECT_EQ(MessageDe([&] { Recevoir(serveur.Get(), TBytes(16, 0), 0); }), RefusNonAuthentifie);
  Sessions->FermerSession(appelant.Get(), true);
  EXPECT_EQ(MessageDe([&] { Recevoir(serveur.Get(), donnees, 0)->Debuter(nullptr); }),
            u"Erreur. Session utilisateur " + appelant->GetIdSession().EnChaine() + u" invalide");
  EXPECT_EQ(Courante(), TRef<ISessionUtilisateur>(autre.Get()));

  // These calls carry no session.
  for (int32_t option : {0x10, 0x100, 0x800000}) {
    EXPECT_TRUE(Preparer(client.Get(), option).empty());
    EXPECT_EQ(Recevoir(serveur.Get(), TBytes(), option), nullptr);
  }
}

TEST_F(TDonneesAnnexesTest, UneSessionPasEncoreAuthentifieeEstRefuseeSaufOptionOuCopieDuClient) {
  TRef<TSessionUtilisateur> appelant = OuvrirSession(Sessions.Get(), 1), autre = OuvrirSession(Sessions.Get(), 2);
  TRef<TSecurisationEssai> securisation(Nouveau<TSecurisationEssai>());
  appelant->AjouterExtension(IGestionSecurisationCompteServeur::IID,
                             static_cast<IGestionSecurisationCompteServeur*>(securisation.Get()));
  TRef<IGestionDonneesAnnexes> serveur(Nouveau<TGestionDonneesAnnexesSession>(Sessions.Get(), true));
  Sessions->ActiverSession(appelant->GetIdSession(), true);
  const TBytes donnees = Preparer(serveur.Get(), 0);
  Sessions->ActiverSession(autre->GetIdSession(), true);

  EXPECT_EQ(MessageDe([&] { Recevoir(serveur.Get(), donnees, 0)->Debuter(nullptr); }), RefusNonAuthentifie);
  EXPECT_EQ(Courante(), TRef<ISessionUtilisateur>(autre.Get()));
  // Allowed by the call's options, by a copy read from a stream, and once
  // the account securing is over.
  TRef<IGestionDonneesAnnexes> copie = CopieDe(serveur.Get());
  for (auto [annexe, options] : std::vector<std::pair<IGestionDonneesAnnexes*, int32_t>>{
           {serveur.Get(), 0x20000}, {copie.Get(), 0}}) {
    TRef<ITransactionBackendServices> t = Recevoir(annexe, donnees, options);
    EXPECT_NO_THROW(t->Debuter(nullptr));
    EXPECT_EQ(Courante(), TRef<ISessionUtilisateur>(appelant.Get()));
    t->Terminer(true);
  }
  securisation->Terminee = true;
  EXPECT_NO_THROW(Recevoir(serveur.Get(), donnees, 0)->Debuter(nullptr));
}

namespace {
// A peer whose current caller the test sets.
class TPairAppelantEssai : public QuorlinTest::TInterlocuteurVide {
  QL_CLASSE(TPairAppelantEssai, QuorlinTest::TInterlocuteurVide)
public:
  TGUID GetIdInterlocuteurImage() override { return Appelant; }
  TGUID Appelant;
};
} // namespace

// Bound to its peer, the annex lets a caller run only in a session opened
// for that caller: another peer's session identifier, a session opened for
// nobody, or a call with no caller are refused, and the thread keeps its
// own session.
TEST_F(TDonneesAnnexesTest, LieeAuPairLAnnexeNeDonneQueLesSessionsDeLAppelant) {
  const TGUID pairA = TGUID::Nouveau(), pairB = TGUID::Nouveau();
  TRef<TSessionUtilisateur> deA = OuvrirSession(Sessions.Get(), 1), deB = OuvrirSession(Sessions.Get(), 2),
                            deNul = OuvrirSession(Sessions.Get(), 3), autre = OuvrirSession(Sessions.Get(), 4);
  deA->SetIdInterlocuteur(pairA);
  deB->SetIdInterlocuteur(pairB);
  TRef<TPairAppelantEssai> pair(Nouveau<TPairAppelantEssai>());
  TRef<IGestionDonneesAnnexes> serveur(Nouveau<TGestionDonneesAnnexesSession>(Sessions.Get(), false, pair.Get()));
  auto donneesDe = [&](TSessionUtilisateur* ASession) {
    Sessions->ActiverSession(ASession->GetIdSession(), true);
    TBytes d = Preparer(serveur.Get(), 0);
    Sessions->ActiverSession(autre->GetIdSession(), true);
    return d;
  };
  struct Cas {
    const char* Nom;
    TGUID Appelant;
    TSessionUtilisateur* Session;
    bool Admis;
  } cas[] = {
      {"sa session", pairA, deA.Get(), true},
      {"la session d'un autre pair", pairA, deB.Get(), false},
      {"une session sans pair", pairA, deNul.Get(), false},
      {"l'autre pair, sa session", pairB, deB.Get(), true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    const TBytes donnees = donneesDe(c.Session);
    pair->Appelant = c.Appelant;
    VerifierAdmission(serveur.Get(), donnees, c.Session, c.Admis, autre.Get());
  }
  // Outside a call the peer names no caller: nothing runs.
  const TBytes donnees = donneesDe(deA.Get());
  pair->Appelant = TGUID();
  EXPECT_EQ(MessageDe([&] { Recevoir(serveur.Get(), donnees, 0); }), RefusNonAuthentifie);
  // What the peers read of the annex carries no binding.
  TRef<IGestionDonneesAnnexes> copie = CopieDe(serveur.Get());
  pair->Appelant = pairB;
  TRef<ITransactionBackendServices> t = Recevoir(copie.Get(), donnees, 0);
  EXPECT_NO_THROW(t->Debuter(nullptr));
  t->Terminer(true);
}

namespace {
// A peer that also tells which channel each identifier is reached through.
class TPairConnexionsEssai : public TImplemente<TPairAppelantEssai, IConnexionsInterlocuteur> {
  QL_CLASSE(TPairConnexionsEssai, TPairAppelantEssai)
public:
  TRef<IIntermediaire> GetCanalVers(const TGUID& AId) override {
    auto it = Canaux.find(AId);
    return it == Canaux.end() ? nullptr : it->second;
  }
  TRef<IInterlocuteur> GetCibleVers(const TGUID&) override { return nullptr; }
  std::map<TGUID, TRef<IIntermediaire>> Canaux;
};
} // namespace

// Bound to the connection of its caller, the annex lets a program use the
// session it opened through another peer of the process, under another
// identifier on the same channel; no other connection may.
TEST_F(TDonneesAnnexesTest, LieeALaConnexionLAnnexeDonneLaSessionOuverteParLeMemeCanal) {
  // The program logged in under "login" and calls this peer as "appel"; the
  // other program's identifiers go through another channel.
  const TGUID login = TGUID::Nouveau(), appel = TGUID::Nouveau(), autreLogin = TGUID::Nouveau(),
              autreAppel = TGUID::Nouveau(), local = TGUID::Nouveau();
  TRef<TPairConnexionsEssai> pair(Nouveau<TPairConnexionsEssai>());
  TRef<TPairAppelantEssai> canal(Nouveau<TPairAppelantEssai>()), autreCanal(Nouveau<TPairAppelantEssai>());
  pair->Canaux = {{login, canal.Get()}, {appel, canal.Get()}, {autreLogin, autreCanal.Get()},
                  {autreAppel, autreCanal.Get()}};
  TRef<TSessionUtilisateur> session = OuvrirSession(Sessions.Get(), 1), autre = OuvrirSession(Sessions.Get(), 2),
                            deLocal = OuvrirSession(Sessions.Get(), 3), courante = OuvrirSession(Sessions.Get(), 4);
  session->SetIdInterlocuteur(login);
  autre->SetIdInterlocuteur(autreLogin);
  deLocal->SetIdInterlocuteur(local);
  TRef<IGestionDonneesAnnexes> parConnexion(
      Nouveau<TGestionDonneesAnnexesSession>(Sessions.Get(), false, pair.Get(), true));
  TRef<IGestionDonneesAnnexes> parAppelant(Nouveau<TGestionDonneesAnnexesSession>(Sessions.Get(), false, pair.Get()));
  struct Cas {
    const char* Nom;
    IGestionDonneesAnnexes* Annexe;
    TGUID Appelant;
    TSessionUtilisateur* Session;
    bool Admis;
  } cas[] = {
      {"its session, its channel", parConnexion.Get(), appel, session.Get(), true},
      {"its session, where it logged in", parConnexion.Get(), login, session.Get(), true},
      {"another program's session", parConnexion.Get(), appel, autre.Get(), false},
      {"its session from another channel", parConnexion.Get(), autreAppel, session.Get(), false},
      {"two parties of no channel", parConnexion.Get(), TGUID::Nouveau(), deLocal.Get(), false},
      {"bound to the caller only", parAppelant.Get(), appel, session.Get(), false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Sessions->ActiverSession(c.Session->GetIdSession(), true);
    const TBytes donnees = Preparer(c.Annexe, 0);
    Sessions->ActiverSession(courante->GetIdSession(), true);
    pair->Appelant = c.Appelant;
    VerifierAdmission(c.Annexe, donnees, c.Session, c.Admis, courante.Get());
  }
}

TEST_F(TDonneesAnnexesTest, LAppelTourneDansUneTransactionDeLaBaseValideeSeulementSiElleLePeut) {
  TRef<IGestionDonneesAnnexes> serveur(Nouveau<TGestionDonneesAnnexesNetBase>(Serveur.Base, nullptr));
  TRef<IGestionDonneesAnnexes> client = CopieDe(serveur.Get());
  ASSERT_TRUE(client);
  EXPECT_EQ(Preparer(client.Get(), 0), (TBytes{0}));  // the copy may be modified

  struct Cas {
    const char* Nom;
    bool LectureSeule;
    bool Succes;
    size_t Eleves;
  } cas[] = {
      {"réussi", false, true, 1},
      {"échoué", false, false, 0},
      {"lecture seule réussi", true, true, 0},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    Serveur.Eleves()->Vider();
    Journal.Evenements.clear();
    TRef<ITransactionBackendServices> t = Recevoir(serveur.Get(), TBytes{uint8_t(c.LectureSeule)}, 0);
    ASSERT_TRUE(t);
    t->Debuter(nullptr);
    ASSERT_NE(Serveur.Net()->GetTransactionCourante(), nullptr);
    if (!c.LectureSeule) Serveur.Ajouter(u"Alice", u"6A", 12);
    t->Terminer(c.Succes);
    EXPECT_EQ(Serveur.Net()->GetTransactionCourante(), nullptr);
    EXPECT_EQ(size_t(Serveur.Eleves()->NbArticles()), c.Eleves);
    EXPECT_EQ(Journal.Evenements.size(), c.Eleves ? 2u : 0u);
  }

  // A read-only caller: its copy forbids modifications.
  TRef<ITransactionBase> simulation = Copie.BaseXi->DemarrerTransaction(true);
  EXPECT_EQ(Preparer(client.Get(), 0), (TBytes{1}));
  simulation->Annuler();

  // Option 16 drops the whole annex, option 0x100000 the transaction.
  for (int32_t option : {0x10, 0x100000}) {
    EXPECT_TRUE(Preparer(client.Get(), option).empty());
    EXPECT_EQ(Recevoir(serveur.Get(), TBytes(), option), nullptr);
  }
}

TEST_F(TDonneesAnnexesTest, UsageExclusifEtConsultationRefusentSelonLesOptions) {
  TRef<TModeExclusifEssai> exclusif(Nouveau<TModeExclusifEssai>());
  Serveur.BaseXi->Extensions()->AjouterExtension(IConsultationEtatModeExclusif::IID,
                                                  static_cast<IConsultationEtatModeExclusif*>(exclusif.Get()));
  TRef<IGestionDonneesAnnexes> serveur(
      Nouveau<TGestionDonneesAnnexesNetBase>(Serveur.Base, Sessions->GetAccesseurSessionCourante().Get()));
  TRef<TSessionUtilisateur> consultation = OuvrirSession(Sessions.Get(), 1, StatutConnexionConsultation);
  TRef<TSessionUtilisateur> modification = OuvrirSession(Sessions.Get(), 2, 0);

  const String clientExclusif = u"Opération interdite en mode usage exclusif.";
  const String serveurExclusif = u"Opération interdite lorsque le serveur est en mode usage exclusif.";
  const String enConsultation = u"Opération interdite en mode consultation.";
  struct Cas {
    bool Concerne, DuClient, Consultation;
    int32_t Options;
    String Refus;
  } cas[] = {
      {false, false, false, 0, u""},
      {true, false, false, 0, serveurExclusif},
      {true, false, false, 0x80, u""},
      {true, true, false, 0, clientExclusif},
      {true, true, false, 0x200, u""},
      {true, true, false, 0x100, u""},  // no check at all
      {false, false, true, 0, enConsultation},
      {false, false, true, 0x10000, u""},
      {true, false, true, 0x10, u""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(testing::Message() << c.Concerne << c.DuClient << c.Consultation << " " << c.Options);
    exclusif->Concerne = c.Concerne;
    exclusif->DuClient = c.DuClient;
    Sessions->ActiverSession((c.Consultation ? consultation : modification)->GetIdSession(), true);
    EXPECT_EQ(MessageDe([&] { Preparer(serveur.Get(), c.Options); }), c.Refus);
  }

  // The called side refuses an exclusive use unless one of its two options,
  // and checks the consultation again as the call begins.
  exclusif->Concerne = true;
  EXPECT_EQ(MessageDe([&] { Recevoir(serveur.Get(), TBytes{0}, 0); }), serveurExclusif);
  EXPECT_NE(Recevoir(serveur.Get(), TBytes{0}, 0x200), nullptr);
  exclusif->Concerne = false;
  TRef<ITransactionBackendServices> t = Recevoir(serveur.Get(), TBytes{0}, 0);
  Sessions->ActiverSession(consultation->GetIdSession(), true);
  EXPECT_EQ(MessageDe([&] { t->Debuter(nullptr); }), enConsultation);
  EXPECT_EQ(Serveur.Net()->GetTransactionCourante(), nullptr);

  // The clients' copy watches the exclusive use too, with its own base's
  // service.
  TRef<IGestionDonneesAnnexes> client = CopieDe(serveur.Get());
  EXPECT_EQ(static_cast<TGestionDonneesAnnexesNetBase*>(client.Get())->BaseXi(), Copie.BaseXi);
}

}  // namespace DonneesAnnexesTest
