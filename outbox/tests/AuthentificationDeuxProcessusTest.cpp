// The outbox's authentication through real remote calls between two
// processes: this test program is the client; it starts itself again as the
// controller's outbox (ProcessusDistant.DISABLED_Servir), logs its
// connections in, then creates and opens accounts, answers arriving through
// the callbacks.
#include "communication/tests/ProcessusCanauxEssai.h"
#include "sessions/tests/SessionsEssai.h"

#include "outbox/tests/ClientBBEEEssai.h"
#include "outbox/tests/OutboxEssai.h"

#include "communication/UtilitaireInterlocuteursDistants.h"
#include "database/persistence/ContexteSerialisationNetBase.h"
#include "database/persistence/GestionDonneesAnnexesSession.h"
#include "foundation/EntitesSgml.h"
#include "outbox/I_ServiceAuthentificationBBEE.h"
#include "security/Hachage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace Quorlin;
using namespace QuorlinTest;
using EssaiBBEE::LireJournalBBEE;
using EssaiBBEE::TMemorisationJetonEssai;
using EssaiBBEE::TRappelAjoutAdresse;
using EssaiBBEE::TRappelEssai;
using EssaiBBEE::TRappelVerificationAdresse;
using EssaiBBEE::TOutboxEssai;

namespace AuthentificationDeuxProcessusTest {

// The parent sets it in SetUp before it starts the server, which reads it in DISABLED_Servir. Both
// processes thus name the same folder, and the tests can read the store and the journal that the
// server writes there.
constexpr const char* VariableDossierEssai = "QUORLIN_DOSSIER_BBEE_ESSAI";

// What the serving process offers besides the outbox, for the test only: the
// login of the calling connection (what the sessions layer does for a
// client), and a call that, like the mailbox services, carries the token.
struct IServiceEssaiBBEE : IInterface {
  QL_INTERFACE(IServiceEssaiBBEE, IInterface, "{6A1F0C3E-5B2D-4E7A-9C81-2F3E4D5A6B70}")
  // The session opened for the calling connection.
  virtual TGUID Connecter(uint32_t AIdentUtilisateur, TBytes& ACleCanal) = 0;
  // Counts the tokens of the whole outbox, not those of the caller: with one token from a first
  // connection and three from a second, either connection reads 4.
  virtual int32_t NombreJetons() = 0;
  // The account the call's token opens: its address and mail key.
  virtual void UtiliserJeton(String& AAdresse, TBytes& ACleMail) = 0;
};

} // namespace AuthentificationDeuxProcessusTest

namespace Quorlin {
using AuthentificationDeuxProcessusTest::IServiceEssaiBBEE;
// QL_OUT marks the parameters that the server fills and the client reads back: the channel key,
// the address and the mail key.
QL_SERVICE_INVOCABLE(IServiceEssaiBBEE, (Connecter, AIdentUtilisateur, QL_OUT(ACleCanal)), (NombreJetons),
                     (UtiliserJeton, QL_OUT(AAdresse), QL_OUT(ACleMail)))
} // namespace Quorlin

namespace AuthentificationDeuxProcessusTest {

namespace {

// Compared whole, after the prefix "erreur: " that Utiliser adds, so a change of wording on the
// server's side fails the token test.
const String RefusNonAuthentifie = u"L'accès aux e-mails est interdit aux utilisateurs non authentifiés.";

// --- the serving process -------------------------------------------------------------------------

class TServiceEssaiBBEE : public TImplemente<TServiceInvocable, IServiceEssaiBBEE> {
  QL_CLASSE(TServiceEssaiBBEE, TServiceInvocable)
public:
  TServiceEssaiBBEE(TListeProxiesServicesInvocables* AListe, IInterlocuteur* AInterlocuteur,
                    TGestionSessionsUtilisateurs* ASessions, TOutboxEssai* AOutbox)
      : TImplemente(AListe), FInterlocuteur(AInterlocuteur), FSessions(ASessions), FOutbox(AOutbox) {}

  // The answer has two parts that the client must both use: the key goes onto its channel before
  // any further call, and the returned id lets it create its own side of the same session.
  // TConnexionEssai does both in its constructor.
  TGUID Connecter(uint32_t AIdentUtilisateur, TBytes& ACleCanal) override {
    // The session is bound to the identity of the other end of the connection. That binding is
    // what lets tokens be tied to one connection and dropped with it.
    const TGUID image = FInterlocuteur->GetIdInterlocuteurImage();
    TRef<ISessionUtilisateur> session = FSessions->CreerSessionClientExecutable(
        4, 1, TypeVersion{2026, 1}, u"poste-client", false, TGUID(), false, TGUID::Nouveau(), TGUID::Nouveau(), image,
        FInterlocuteur, 0, 0, 0, AIdentUtilisateur, 0, 3, false, 0);
    // As the login does: the connection's calls are encrypted with a key of
    // its own from now on, which the answer gives the client.
    ACleCanal = EnvoyerCleCanalAppelant(FInterlocuteur);
    return session->GetIdSession();
  }
  int32_t NombreJetons() override { return static_cast<int32_t>(FOutbox->Jetons()->NombreJetons()); }
  // The call has no token parameter: the token comes with the call's annex data, and
  // UtilisateurConnecte works from it. With no usable token the call fails, and the client gets
  // the refusal as an exception message instead of the two results.
  void UtiliserJeton(String& AAdresse, TBytes& ACleMail) override {
    AAdresse = FOutbox->UtilisateurConnecte()->GetAdresseExpediteur().GetEnClair();
    ACleMail = FOutbox->UtilisateurConnecte()->GetCleChiffrement();
  }

protected:
  void DeclarerProxies() override {
    TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceEssaiBBEE>());
    // The login goes before any session or channel key.
    info->GetMethodeParNom(u"Connecter")->AutorisationsSpeciales = AutorisationChiffrementFixe;
    // UtiliserJeton is not given this permission: like a real mailbox call, it is made with the
    // session and the channel key that Connecter set up.
    info->GetMethodeParNom(u"NombreJetons")->AutorisationsSpeciales = AutorisationChiffrementFixe;
    AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
  }

private:
  // Borrowed pointers: the objects belong to DISABLED_Servir, whose endless loop keeps them alive
  // for as long as the process serves.
  IInterlocuteur* FInterlocuteur;
  TGestionSessionsUtilisateurs* FSessions;
  TOutboxEssai* FOutbox;
};

} // namespace

// The server's main loop in the guise of a test. The DISABLED_ prefix keeps it out of an ordinary
// run, and if disabled tests are asked for by hand, the missing variables make it skip rather than
// wait without end.
TEST(ProcessusDistant, DISABLED_Servir) {
  const char* nom = std::getenv(VariableTubeEssai);
  const char* dossier = std::getenv(VariableDossierEssai);
  if (!nom || !dossier) GTEST_SKIP();
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TServeurCanauxEssai serveur(attente.Get(), U(nom));
  TInterlocuteurServiceCommunication* interlocuteur = serveur.Interlocuteur();
  TRef<TGestionDeconnexions> deconnexions(Nouveau<TGestionDeconnexions>(nullptr));
  TRef<TGestionSessionsUtilisateurs> sessions(
      Nouveau<TGestionSessionsUtilisateurs>(nullptr, nullptr, nullptr, 120000, deconnexions.Get(), &TickCountMs));
  sessions->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<EssaiSessions::TInstanciateurEssai>()).Get());
  TOutboxEssai outbox(U(dossier), interlocuteur->GetListeProxies(), interlocuteur->CommeInterlocuteur(),
                      deconnexions.Get(), sessions.Get());
  TRef<TServiceEssaiBBEE> essai(Nouveau<TServiceEssaiBBEE>(
      interlocuteur->GetListeProxies(), interlocuteur->CommeInterlocuteur(), sessions.Get(), &outbox));
  // Two readers of annex data are joined, one for the session of a call and one for its token.
  // This comes after the outbox is built because the second one takes the outbox's
  // UtilisateurConnecte.
  interlocuteur->SetGestionDonneesAnnexes(
      ComposerGestionsDonneesAnnexes(
          {TRef<IGestionDonneesAnnexes>(Nouveau<TGestionDonneesAnnexesSession>(sessions.Get(), true)),
           TRef<IGestionDonneesAnnexes>(Nouveau<TGestionDonneesAnnexesBBEE>(outbox.UtilisateurConnecte().Get()))})
          .Get());
  // The leading line break puts the word on a line of its own after whatever the test framework
  // has printed. The flush matters because output to a pipe is held in a buffer, and this process
  // never ends normally to empty it.
  std::printf("\npret\n");
  std::fflush(stdout);
  // The condition is never true, so when one wait runs out the next begins, until TearDown kills
  // the process. Leaving the loop would destroy the local objects that the services still point
  // to.
  for (;;)
    AttendreQue(
        attente.Get(), [] { return false; }, 3600000);
}

namespace {

// --- the calling process -------------------------------------------------------------------------


class TRappelCle : public TRappelEssai<ICallbackVerificationCleRecuperation> {
  QL_CLASSE(TRappelCle, TRappelEssai<ICallbackVerificationCleRecuperation>)
public:
  // The token is stored before Finir is called, since Finir raises the flag that lets the waiting
  // test go on and read it.
  void SurVerificationCleRecuperation(TypeJetonLoginBBEE AJeton) override {
    Jeton = AJeton;
    Finir(u"ok");
  }
};

class TRappelReponse : public TRappelEssai<ICallbackVerificationReponseSecrete> {
  QL_CLASSE(TRappelReponse, TRappelEssai<ICallbackVerificationReponseSecrete>)
public:
  // Cle is not atomic: it must be written before Finir, whose atomic flag makes it visible to the
  // thread that sees the flag in Attendre.
  void SurVerificationReponseSecrete(TypeJetonLoginBBEE AJeton, const TypeMotDePasseOffusque& ACle) override {
    Jeton = AJeton;
    Cle = ACle;
    Finir(u"ok");
  }
};

class TRappelReinitialisation : public TRappelEssai<ICallbackReinitialisationCompte> {
  QL_CLASSE(TRappelReinitialisation, TRappelEssai<ICallbackReinitialisationCompte>)
public:
  void SurReinitialisationCompte(TypeJetonLoginBBEE AJeton) override {
    Jeton = AJeton;
    Finir(u"ok");
  }
};

// Short forms for the two wrapped types the service takes: L for addresses, questions and names, M
// for recovery keys and secret answers.
TypeLoginOffusque L(const String& A) { return TypeLoginOffusque::Create(A); }
TypeMotDePasseOffusque M(const String& A) { return TypeMotDePasseOffusque::Create(A); }

// One connection of the calling process, logged in by the server.
class TConnexionEssai {
public:
  // Each step needs the one before: the server must appear, its proxies are loaded and looked up
  // by interface id, Connecter is called through one of them, the key it gives goes onto the
  // channel, and the local session takes the id it returned. The session is not yet the thread's:
  // Activer does that.
  TConnexionEssai(IAttente* AAttente, const String& ANomTube, TGestionSessionsUtilisateurs* ASessions, uint32_t AIdent)
      : FAttente(AAttente), FSessions(ASessions), Client(AAttente, ANomTube) {
    // The server's image only: other clients of the server appear too.
    Client.Interlocuteur()->ActiverConnecteur(true);
    TRef<IInterlocuteur> image;
    AttendreQue(AAttente, [&] {
      for (const TRef<IInterlocuteur>& i : Client.Interlocuteur()->GetInterlocuteursConnectes())
        if (i->EstImage() && (i->GetRoles() & RolesServeurEssai)) image = i;
      return bool(image);
    });
    EXPECT_TRUE(image);
    // The server's annex data are read with what they need here: the
    // sessions and the token memory of this side.
    TRef<TContexteSerialisation> contexte(Nouveau<TContexteSerialisation>());
    // The casts choose which interface pointer is stored under each name. Both entries are in
    // place before the proxies are loaded and the first call is made.
    contexte->DefinirInterface(NomContexteGestionSessions, static_cast<IGestionSessionsUtilisateurs*>(ASessions));
    contexte->DefinirInterface(NomContexteMemoJetonLoginBEE, static_cast<IMemorisationJetonLoginBBEE*>(Memoire.Get()));
    image->SetContexteSerialisationBase(contexte.Get());
    image->ChargerProxies(&Client.Notifications());
    Authentification =
        Supports<IServiceAuthentification>(image->GetListeProxies()->GetServiceDeGuid(IServiceAuthentification::IID));
    Essai = Supports<IServiceEssaiBBEE>(image->GetListeProxies()->GetServiceDeGuid(IServiceEssaiBBEE::IID));
    EXPECT_TRUE(Authentification && Essai);
    TBytes cle;
    IdSession = Essai->Connecter(AIdent, cle);
    // The channel to the server: the one route that leaves the process.
    TRef<IIntermediaireCommunication> canal;
    for (const auto& [id, route] : Client.Interlocuteur()->Routes())
      if (auto c = Supports<IIntermediaireCommunication>(route.Intermediaire.Get())) canal = c;
    EXPECT_TRUE(canal);
    // The server uses the new key as soon as it has answered Connecter, so the client must switch
    // to it before its next call. Connecter itself can go without, thanks to the permission set in
    // DeclarerProxies.
    if (canal) canal->DefinirCleChiffrement(cle);
    // The client's side of the session: its calls carry it.
    FSessions->CreerSessionApi(IdSession, 0, AIdent, nullptr);
  }
  // This connection's session is the calling thread's.
  void Activer() { FSessions->ActiverSession(IdSession, true); }
  // Puts the token in this connection's memory, from where it travels with the call, and turns the
  // outcome into one string: the account's address, or "erreur: " and the message. It activates
  // the session itself, so tests may alternate between connections. ACle is written even after a
  // refusal, so check the returned string first.
  String Utiliser(TypeJetonLoginBBEE AJeton, TBytes* ACle = nullptr) {
    Activer();
    Memoire->SetJeton(AJeton, L(u""));
    String adresse;
    TBytes cle;
    const String message = MessageDe([&] { Essai->UtiliserJeton(adresse, cle); });
    if (ACle) *ACle = cle;
    return message.empty() ? adresse : u"erreur: " + message;
  }

  IAttente* FAttente;
  TGestionSessionsUtilisateurs* FSessions;
  // Members are destroyed in reverse order, so the service references below are released before
  // the client they communicate through. Destroying the whole object is how a test disconnects.
  TClientCanauxEssai Client;
  // One memory for each connection: a token obtained by one is unknown to the other unless the
  // test passes it over on purpose.
  TRef<TMemorisationJetonEssai> Memoire{Nouveau<TMemorisationJetonEssai>()};
  TRef<IServiceAuthentification> Authentification;
  TRef<IServiceEssaiBBEE> Essai;
  TGUID IdSession;
};

class TAuthentificationDeuxProcessus : public ::testing::Test {
protected:
  void SetUp() override {
    // This must precede Demarrer, since the new process looks for the variable as it starts. The
    // last argument replaces the value left by the previous test, which had another folder.
    setenv(VariableDossierEssai, U8(Dossier.CheminChaine()).c_str(), 1);
    Sessions->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<EssaiSessions::TInstanciateurEssai>()).Get());
    ASSERT_TRUE(Serveur.Demarrer(CheminProgrammeCourant(), Nom));
  }
  void TearDown() override {
    // Activer leaves a session bound to the test's thread, so the context is put back here. The
    // server has no way out of its loop and has to be killed.
    Sessions->RestaurerContexte(TypeContexteRestaurationSession{TGUID(), -1});
    Serveur.Tuer();
  }
  // The new connection becomes the thread's current one. A test that holds an earlier connection
  // must call Activer on that one again before using its services directly.
  std::unique_ptr<TConnexionEssai> Connecter(uint32_t AIdent) {
    auto connexion = std::make_unique<TConnexionEssai>(Attente.Get(), Nom, Sessions.Get(), AIdent);
    connexion->Activer();
    return connexion;
  }
  // Reads the store as raw bytes while the server is still running. A file that can't be opened
  // gives an empty result, in which no secret would be found, so the caller first asserts that it
  // isn't empty.
  TBytes OctetsBase() {
    std::ifstream f(Dossier.Chemin() / "emails.bee", std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(f), {});
  }

  TDossierTemporaire Dossier;
  TEnvironnementCanaux Environnement;
  TRef<IAttente> Attente{Nouveau<TAttenteServices>()};
  // The same name serves each test of this fixture, one server after another, which is why
  // TearDown kills the server before the next one starts.
  const String Nom = u"\\\\.\\pipe\\Quorlin\\Essais\\Outbox\\Authentification";
  TProcessusServeurEssai Serveur;
  // The client's own sessions, separate from those that DISABLED_Servir creates in the other
  // process, and shared by the connections of one test.
  TRef<TGestionSessionsUtilisateurs> Sessions{Nouveau<TGestionSessionsUtilisateurs>()};
};

// An empty pattern counts as absent. Without the first condition std::search would return the
// beginning, and it would seem present in any non-empty store.
bool Contient(const TBytes& AOctets, const std::string& AMotif) {
  return !AMotif.empty() && std::search(AOctets.begin(), AOctets.end(), AMotif.begin(), AMotif.end()) != AOctets.end();
}
// Looks for the text in UTF-8 and in the UTF-16 form it has in memory, two bytes a unit: "rouge
// vif" has 9 units, so 18 bytes are searched for in the second form.
bool ContientTexte(const TBytes& AOctets, const String& ATexte) {
  const std::string utf16(reinterpret_cast<const char*>(ATexte.data()), ATexte.size() * 2);
  return Contient(AOctets, U8(ATexte)) || Contient(AOctets, utf16);
}

} // namespace

// An account created with an answer given with spaces and capitals; the
// answer, given otherwise, twice gives two new recovery keys that both open
// the account's one mail key; a wrong key does not; nothing secret is in the
// store's bytes.
TEST_F(TAuthentificationDeuxProcessus, CompteReponseEtClesDeRecuperation) {
  auto c = Connecter(7);
  const String adresse = u"Secretariat@Lycee-Exemple.fr", cle = TGUID::Nouveau().EnChaine();
  TRef<TRappelAjoutAdresse> ajout(Nouveau<TRappelAjoutAdresse>());
  c->Authentification->AjouterAdresseAsync(L(adresse), M(cle), L(u"Couleur préférée ?"), M(u"  Rouge VIF "), false,
                                           L(u"Jean Dupont"), ajout.Get());
  ASSERT_EQ(ajout->Attendre(Attente.Get()), u"ok");
  TBytes cleMail;
  // This first opening gives the reference: the mail key obtained here is what each later recovery
  // key has to lead to.
  EXPECT_EQ(c->Utiliser(ajout->Jeton, &cleMail), adresse);
  ASSERT_EQ(cleMail.size(), 16u);

  TRef<TRappelReponse> r1(Nouveau<TRappelReponse>()), r2(Nouveau<TRappelReponse>());
  c->Activer();
  c->Authentification->VerifierReponseSecreteAsync(L(adresse), M(u"rouge vif"), r1.Get());
  ASSERT_EQ(r1->Attendre(Attente.Get()), u"ok");
  // The address changes case as well, and the answer ends with a tab: neither may lead to another
  // account or to a refusal.
  c->Authentification->VerifierReponseSecreteAsync(L(u"SECRETARIAT@lycee-exemple.fr"), M(u"ROUGE Vif\t"), r2.Get());
  ASSERT_EQ(r2->Attendre(Attente.Get()), u"ok");
  const String k1 = r1->Cle.GetEnClair(), k2 = r2->Cle.GetEnClair();
  EXPECT_NE(k1, k2);
  EXPECT_EQ(k1.size(), 38u);
  // The key given at creation is tried along with the two new ones: a key handed out after a
  // correct answer is added to it and doesn't replace it.
  for (const String& k : {k1, k2, cle}) {
    TRef<TRappelCle> verification(Nouveau<TRappelCle>());
    c->Activer();
    c->Authentification->VerifierCleRecuperationAsync(L(adresse), M(k), verification.Get());
    ASSERT_EQ(verification->Attendre(Attente.Get()), u"ok");
    TBytes ouverte;
    EXPECT_EQ(c->Utiliser(verification->Jeton, &ouverte), adresse);
    EXPECT_EQ(ouverte, cleMail);
  }

  TRef<TRappelVerificationAdresse> mauvaise(Nouveau<TRappelVerificationAdresse>());
  c->Activer();
  c->Authentification->CreerJetonAsync(L(adresse), M(TGUID::Nouveau().EnChaine()), mauvaise.Get());
  // The callback writes "statut" for a mere status and "jeton" when a token was created, so this
  // string also shows that the wrong key obtained no token. The next case uses a key that is right
  // for another address, and the unknown address decides.
  EXPECT_EQ(mauvaise->Attendre(Attente.Get()), u"statut sa_ConnueRecuperation");
  TRef<TRappelVerificationAdresse> inconnue(Nouveau<TRappelVerificationAdresse>());
  c->Authentification->CreerJetonAsync(L(u"personne@x.fr"), M(cle), inconnue.Get());
  EXPECT_EQ(inconnue->Attendre(Attente.Get()), u"statut sa_Inconnue");

  const TBytes base = OctetsBase();
  ASSERT_FALSE(base.empty());
  // The answer is sought as it was typed and in lower case. Leaving out the outer spaces loses
  // nothing, since "Rouge VIF" would also be found inside the padded text.
  for (const String& secret : {cle, k1, k2, String(u"Rouge VIF"), String(u"rouge vif")})
    EXPECT_FALSE(ContientTexte(base, secret)) << U8(secret);
  // The mail key could be stored as text or as bytes, so it is sought in hexadecimal, with
  // capitals and without, then in its raw form.
  for (const String& hexa : {OctetsVersHexa(cleMail, true), OctetsVersHexa(cleMail, false)})
    EXPECT_FALSE(ContientTexte(base, hexa));
  EXPECT_FALSE(Contient(base, std::string(cleMail.begin(), cleMail.end())));
}

// Tokens: none, or one from another connection, opens nothing; a
// disconnection ends the three tokens of its connection.
TEST_F(TAuthentificationDeuxProcessus, JetonsLiesALaConnexion) {
  auto premiere = Connecter(7);
  const String adresse = u"direction@lycee-exemple.fr", cle = TGUID::Nouveau().EnChaine();
  TRef<TRappelAjoutAdresse> ajout(Nouveau<TRappelAjoutAdresse>());
  premiere->Authentification->AjouterAdresseAsync(L(adresse), M(cle), L(u"Ville ?"), M(u"Lyon"), true, L(u"Chef"),
                                                  ajout.Get());
  ASSERT_EQ(ajout->Attendre(Attente.Get()), u"ok");
  // 0 stands for no token; it is also what the memory holds before the first SetJeton. The next
  // line succeeds on the same session, so the token alone makes the difference.
  EXPECT_EQ(premiere->Utiliser(0), u"erreur: " + RefusNonAuthentifie);
  EXPECT_EQ(premiere->Utiliser(ajout->Jeton), adresse);

  auto seconde = Connecter(8);
  // The same token has just worked for the first connection: it is refused here because of who
  // presents it.
  EXPECT_EQ(seconde->Utiliser(ajout->Jeton), u"erreur: " + RefusNonAuthentifie);
  std::vector<TypeJetonLoginBBEE> jetons;
  for (int i = 0; i < 3; ++i) {
    // A callback serves for one operation: its flag is never lowered, so a second Attendre on the
    // same object would return the old outcome at once.
    TRef<TRappelCle> verification(Nouveau<TRappelCle>());
    seconde->Activer();
    seconde->Authentification->VerifierCleRecuperationAsync(L(adresse), M(cle), verification.Get());
    ASSERT_EQ(verification->Attendre(Attente.Get()), u"ok");
    jetons.push_back(verification->Jeton);
  }
  EXPECT_EQ(seconde->Utiliser(jetons[2]), adresse);
  premiere->Activer();
  EXPECT_EQ(premiere->Essai->NombreJetons(), 4);

  seconde.reset();
  // The server notices the disconnection in its own time, so the count is asked for again until it
  // falls from 4 to 1, the token of the connection that remains.
  EXPECT_TRUE(AttendreQue(Attente.Get(), [&] {
    premiere->Activer();
    return premiere->Essai->NombreJetons() == 1;
  }));
  EXPECT_EQ(premiere->Utiliser(ajout->Jeton), adresse);
}

// Five wrong answers within the quarter of an hour: the sixth proof, even the
// right answer, is refused with the same message, and the refusal is on
// record with the caller.
TEST_F(TAuthentificationDeuxProcessus, SixiemeReponseRefusee) {
  auto c = Connecter(9);
  const String adresse = u"vie-scolaire@lycee-exemple.fr", cle = TGUID::Nouveau().EnChaine();
  TRef<TRappelAjoutAdresse> ajout(Nouveau<TRappelAjoutAdresse>());
  c->Authentification->AjouterAdresseAsync(L(adresse), M(cle), L(u"Animal ?"), M(u"Chat"), false, L(u"CPE"),
                                           ajout.Get());
  ASSERT_EQ(ajout->Attendre(Attente.Get()), u"ok");
  const String incorrecte = u"erreur: La réponse secrète est incorrecte";
  for (int i = 0; i < 5; ++i) {
    TRef<TRappelReponse> r(Nouveau<TRappelReponse>());
    c->Activer();
    c->Authentification->VerifierReponseSecreteAsync(L(adresse), M(u"chien"), r.Get());
    EXPECT_EQ(r->Attendre(Attente.Get()), incorrecte);
  }
  TRef<TRappelReponse> sixieme(Nouveau<TRappelReponse>());
  c->Activer();
  // "chat" is the right answer, as capitals don't count, so only the five failures before it can
  // explain the refusal.
  c->Authentification->VerifierReponseSecreteAsync(L(adresse), M(u"chat"), sixieme.Get());
  EXPECT_EQ(sixieme->Attendre(Attente.Get()), incorrecte);
  TRef<TRappelCle> parCle(Nouveau<TRappelCle>());
  // The key is right too: failed answers also block proof by recovery key, as both count against
  // the same account.
  c->Authentification->VerifierCleRecuperationAsync(L(adresse), M(cle), parCle.Get());
  EXPECT_EQ(parCle->Attendre(Attente.Get()), u"erreur: La clé de récupération ne correspond pas à cette adresse.");

  // Another account is not concerned.
  TRef<TRappelAjoutAdresse> autre(Nouveau<TRappelAjoutAdresse>());
  // Same caller, same connection and same key as before: if this account opens, the block depends
  // on the address and on none of those.
  c->Authentification->AjouterAdresseAsync(L(u"cdi@lycee-exemple.fr"), M(cle), L(u"Livre ?"), M(u"Zola"), false,
                                           L(u"Doc"), autre.Get());
  ASSERT_EQ(autre->Attendre(Attente.Get()), u"ok");
  TRef<TRappelReponse> juste(Nouveau<TRappelReponse>());
  c->Authentification->VerifierReponseSecreteAsync(L(u"cdi@lycee-exemple.fr"), M(u"zola"), juste.Get());
  EXPECT_EQ(juste->Attendre(Attente.Get()), u"ok");

  // A reset is on record with its caller, whoever asks.
  TRef<TRappelReinitialisation> reinitialisation(Nouveau<TRappelReinitialisation>());
  c->Authentification->ReinitialiserCompteAsync(L(u"cdi@lycee-exemple.fr"), M(TGUID::Nouveau().EnChaine()),
                                                L(u"Auteur ?"), M(u"Hugo"), L(u"Doc"), reinitialisation.Get());
  ASSERT_EQ(reinitialisation->Attendre(Attente.Get()), u"ok");
  EXPECT_EQ(c->Utiliser(reinitialisation->Jeton), u"cdi@lycee-exemple.fr");

  // The session by its fingerprint: its id would open it.
  const String journal = LireJournalBBEE(Dossier.Chemin());
  // The fingerprint is computed here from the id that Connecter returned, and must equal the one
  // the server wrote, so it has to depend on the id alone.
  const String session = u"#" + EmpreinteIdentifiant(c->IdSession);
  EXPECT_EQ(journal.find(c->IdSession.EnChaine()), String::npos) << U8(journal);
  // The user number is the 9 given to Connecter. The pattern stops just after it, so what follows
  // on the journal's line is left free.
  EXPECT_NE(journal.find(u"Réinitialisation du compte cdi@lycee-exemple.fr demandée (session " + session +
                         u", utilisateur 9"),
            String::npos)
      << U8(journal);
  EXPECT_NE(journal.find(u"Preuve refusée pour vie-scolaire@lycee-exemple.fr : trop d'échecs récents (session " +
                         session + u", utilisateur 9"),
            String::npos)
      << U8(journal);
}

} // namespace AuthentificationDeuxProcessusTest
