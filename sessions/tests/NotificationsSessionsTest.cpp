// The pieces through which the controller meets the sessions: notices to a
// client being disconnected and to the hosting console reach the peer's
// subscribers with their call options, session notifications reach every
// subscriber even past a failing one, services acting for the caller's
// session find its rights, and the disconnection exception crosses processes.
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/ContexteSerialisation.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/SerialisateurParametreCallback.h"
#include "sessions/SessionUtilisateur.h"
#include "sessions/tests/SessionsEssai.h"
#include "sessions/session/NotificationsSessions.h"
#include "sessions/session/ServiceInvocableAvecSession.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace NotificationsSessionsTest {

using QuorlinTest::MessageDe;

// An empty interface: its IID is what matters, since a right is looked up on a session as an
// extension registered under that IID.
struct IDroitEssai : IInterface {
  QL_INTERFACE(IDroitEssai, IInterface, "{6C1F0B52-93A4-4D7E-8B25-0E4F7A9C3D18}")
};

namespace {

// One value used in three places that must agree: the link reports it as its client type, the
// server picks the proxies meant for the peer with it, and the link passes it on as the caller's
// type.
constexpr uint32_t TypeClientPair = 128;

// The link to one peer: each call is executed at once by the peer's manager;
// the options of each call are kept.
class TLienVersPair : public TImplemente<TObjetInterfacable, IInvocateurService> {
  QL_CLASSE(TLienVersPair, TObjetInterfacable)
public:
  // The peer's manager is held by raw pointer, so it must outlive the link; the test declares both
  // managers before the link, which is therefore released first.
  explicit TLienVersPair(TGestionnaireInvocateursMultiplesCS* APair)
      : TImplemente(true), FPair(APair), FContexte(Nouveau<TContexteSerialisation>()) {}
  uint32_t GetTypeDeClient() override { return TypeClientPair; }
  bool EstInvocateurCallback() override { return false; }
  TRef<IContexteSerialisation> GetContexteSerialisation() override { return FContexte; }
  // Stands in for a transport: the call runs in the caller's thread and has finished when this
  // returns, so a test can check the peer's subscribers at once without waiting.
  void Invoquer(TBytes& AReponse, const TGUID& AGuidService, int32_t AIndiceMethode, TBytes& AParametres,
                int32_t AAutorisations, bool) override {
    // Recorded before the peer runs, so the options of a call are kept even if its execution
    // throws.
    Options.push_back(AAutorisations);
    FPair->InvoquerService(AGuidService, AIndiceMethode, AParametres, {}, nullptr, FContexte.Get(), AAutorisations,
                           TypeClientPair);
    // The reply is emptied whatever the peer did: the notices sent through this link return
    // nothing to their caller.
    AReponse.clear();
  }
  std::vector<int32_t> Options;

private:
  TGestionnaireInvocateursMultiplesCS* FPair;
  TRef<IContexteSerialisation> FContexte;
};

// Does what sending a proxy to a peer does: it is written to a stream, then rebuilt as a separate
// object by a second formatter. The client manager thus gets a proxy that went through
// serialisation, not the server's own object.
TRef<IProxyServiceInvocable> RecevoirProxy(IProxyServiceInvocable* AProxy) {
  TBytesStream flux;
  {
    // The writer lives in its own block so that it is destroyed, and finished with the stream,
    // before anything is read back.
    std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(nullptr, &flux, false));
    f->EcrireObjet(AProxy, TFSTout::ClasseFormat());
  }
  // Writing left the position at the end of the data; without the rewind the reader would find
  // nothing.
  flux.SetPosition(0);
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(nullptr, &flux, false));
  return Supports<IProxyServiceInvocable>(f->LireInterface(TFSTout::ClasseFormat()));
}

// One object subscribes to two notification interfaces and writes to a single list, so the test
// checks the order of calls across both interfaces as well as their arguments.
class TClientEssai : public TImplemente<TObjetInterfacable, INotifCSDeconnexion, INotifCPSessionConsoleHeb> {
  QL_CLASSE(TClientEssai, TObjetInterfacable)
public:
  void SurDeconnexionImminente(TypeModeDeconnexionApplicatif aMode) override {
    // The mode is noted by its number, so the expected texts depend on the enumeration's values: a
    // renumbering shows up as a failure here, which matters for a value that travels between
    // processes.
    Recus.push_back(u"imminente " + IntToStr(int32_t(aMode)));
  }
  void SurNotificationBlacklistage(TypeModeDeconnexionApplicatif aMode, int64_t ADelai) override {
    Recus.push_back(u"blacklistage " + IntToStr(int32_t(aMode)) + u" " + IntToStr(ADelai));
  }
  void CreationSessionUtilisateur(const TypeIdSession& AIdSession, uint32_t AIdUtilisateur) override {
    // Widened to 64 bits before formatting: an identifier such as 4000000000 exceeds the signed
    // 32-bit maximum, 2147483647, and must not come out negative.
    Recus.push_back(u"création " + AIdSession.EnChaine() + u" " + IntToStr(int64_t(AIdUtilisateur)));
  }
  void FermetureSessionUtilisateur(const TypeIdSession& AIdSession) override {
    Recus.push_back(u"fermeture " + AIdSession.EnChaine());
  }
  std::vector<String> Recus;
};

// Records what it is told and, when built with true, throws after each record. The same class thus
// plays both the failing subscriber and the healthy one, and their lists can be compared directly.
class TAbonneSessions : public TImplemente<TObjetInterfacable, INotifSession> {
  QL_CLASSE(TAbonneSessions, TObjetInterfacable)
public:
  explicit TAbonneSessions(bool AEchoue = false) : FEchoue(AEchoue) {}
  void NouvelleSession(ISessionUtilisateur* S) override { Noter(u"nouvelle", S); }
  void ChangementSessionCourante(ISessionUtilisateur* S, int32_t ANiveau) override {
    Noter(u"courante " + IntToStr(ANiveau), S);
  }
  void FermetureSession(ISessionUtilisateur* S) override { Noter(u"fermeture", S); }
  void SuppressionSession(ISessionUtilisateur* S) override { Noter(u"suppression", S); }
  std::vector<String> Recus;

private:
  // The note is taken before the throw, so the list of a failing subscriber still proves that the
  // call reached it. A null session, which means that no session is current any more, is written
  // "nil".
  void Noter(const String& AQuoi, ISessionUtilisateur* S) {
    Recus.push_back(AQuoi + u" " + (S ? S->GetIdSession().EnChaine() : String(u"nil")));
    if (FEchoue) throw EInvalidOperation(u"abonné en panne");
  }
  bool FEchoue;
};

// Builds a real session directly, without a session manager, so the caller chooses its identifier
// and attaches extensions itself. It starts without any extension added.
TRef<TSessionUtilisateur> NouvelleSession(const TGUID& AId) {
  return TRef<TSessionUtilisateur>(Nouveau<TSessionUtilisateur>(
      TypeGenreSession::gsClientHttp, AId, TGUID(), Nouveau<TQuiAdminServeur>(IdentAdministrateurServeur),
      TypeInfosQuiSession::Create(0, 0, 0, IdentAdministrateurServeur, 0)));
}

// Stands for the source of the current session. The field is public and starts null, so a test
// goes from "no session" to "session present" by assigning it, with the service already built.
class TAccesseurEssai : public TImplemente<TObjetInterfacable, IAccesseurLectureSessionCourante> {
  QL_CLASSE(TAccesseurEssai, TObjetInterfacable)
public:
  TRef<ISessionUtilisateur> GetSessionCourante() override { return Courante; }
  TRef<ISessionUtilisateur> Courante;
};

// Has no behaviour: the tests tell two rights apart by comparing references, not by calling them.
class TDroitEssai : public TImplemente<TObjetInterfacable, IDroitEssai> {
  QL_CLASSE(TDroitEssai, TObjetInterfacable)
};

class TServiceEssai : public TServiceInvocableAvecSession {
  QL_CLASSE(TServiceEssai, TServiceInvocableAvecSession)
public:
  using TServiceInvocableAvecSession::TServiceInvocableAvecSession;

protected:
  // Declares no proxy, because the tests call the service object directly rather than through a
  // manager.
  void DeclarerProxies() override {}
};

// The overrides have empty bodies because the service is never invoked here: the test inspects how
// its methods are described, and these exist to make the class instantiable. Proxy declaration is
// left to the base class, whose result the test looks up.
class TServiceLoginEssai : public TServiceLoginQuorlinAsync {
  QL_CLASSE(TServiceLoginEssai, TServiceLoginQuorlinAsync)
public:
  using TServiceLoginQuorlinAsync::TServiceLoginQuorlinAsync;
  void CreerSessionUtilisateurHttp(uint8_t, uint32_t, TypeStatutConnexion, TypeStatutConnexion, TypeProtocoleLogin,
                                   uint32_t, const TypeIdSession&, const String&,
                                   ICallbackCreationSessionUtilisateurHttp*) override {}
  void CreerSessionUtilisateurExecutable(uint8_t, uint32_t, TypeGenreApplicationQuorlin, TypeStatutConnexion,
                                         TypeStatutConnexion, TypeProtocoleLogin, TypeModeDeLogin,
                                         const TypeIdSession&, const TGUID&) override {}
  void FermerSessionUtilisateurDId(const TypeJetonLogin&) override {}
};

// A plain class, not an interface: it is subscribed through a pointer to its member function and
// its own address, so it has to stay alive for as long as the event may be raised.
class TAbonneLoginEssai {
public:
  // Records first, then fails if asked to, so the test can tell "called and failed" from "never
  // called".
  void SurAnnulation(const TGUID& AIdSession) {
    Recus.push_back(AIdSession);
    if (Echoue) throw EInvalidOperation(u"abonné en panne");
  }
  bool Echoue = false;
  std::vector<TGUID> Recus;
};

// Writes an exception and reads it back with the same formatter, as if it had been raised in
// another process. The result is a new object owned by the caller, or null if what was read is not
// an exception. The const_cast is there because the writing method takes a non-const pointer.
std::unique_ptr<Exception> Traverser(const Exception& AException) {
  TBytesStream flux;
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  f->EcrireException(const_cast<Exception*>(&AException), TFSTout::ClasseFormat());
  flux.SetPosition(0);
  TObjet* lu = f->LireObjet(TFSTout::ClasseFormat());
  auto* e = dynamic_cast<Exception*>(lu);
  // An object of another type cannot go into the returned pointer, so it is freed here or it would
  // leak.
  if (!e) LibererObjet(lu);
  return std::unique_ptr<Exception>(e);
}

} // namespace

// Follows a notice along its whole path: the server's invoker, the link, the client's manager,
// then the subscriber. The proxies must be declared on the server before they are listed, and
// added to the client before it can subscribe.
TEST(NotificationsSessions, LesAvisAuClientEtALaConsoleAtteignentLesAbonnesDuPairAvecLeursOptions) {
  TGestionnaireInvocateursMultiplesCS serveur, client;
  TRef<TLienVersPair> lien(Nouveau<TLienVersPair>(&client));
  TDeclProxyNotification::Declarer<TImplNotifSystemeDeconnexion>(&serveur, lien.Get());
  TDeclProxyNotification::Declarer<TNotifCPSessionConsoleHeb>(&serveur, lien.Get());
  // Plays the exchange of proxies made on connection: those the server offers to this type of
  // client are serialised and registered at the peer, set to trigger its local invoker.
  for (const TRef<IProxyServiceInvocable>& p : serveur.TableauProxies(TypeClientPair))
    client.AjouterProxy(RecevoirProxy(p.Get()).Get(), TypeAssocProxyInvocateurMultiple::apiProxyDelencheInvocateur);
  TRef<TClientEssai> abonne(Nouveau<TClientEssai>());
  client.GetInvocateur<INotifCSDeconnexion>()->Abonner(abonne.Get(), false);
  client.GetInvocateur<INotifCPSessionConsoleHeb>()->Abonner(abonne.Get(), false);

  // A fixed identifier rather than a random one, so the expected texts can be written out in full.
  const TGUID id = TGUID::De("{C0FFEE00-1234-4321-ABCD-0123456789AB}");
  serveur.GetInvocateur<INotifCSDeconnexion>()->Invocateur()->SurNotificationBlacklistage(
      TypeModeDeconnexionApplicatif::MDA_AdresseIpBlacklistee, 300000);
  serveur.GetInvocateur<INotifCSDeconnexion>()->Invocateur()->SurDeconnexionImminente(
      TypeModeDeconnexionApplicatif::MDA_ServeurNonConnecteAuRoduruziva);
  serveur.GetInvocateur<INotifCPSessionConsoleHeb>()->Invocateur()->CreationSessionUtilisateur(id, 4000000000u);
  serveur.GetInvocateur<INotifCPSessionConsoleHeb>()->Invocateur()->FermetureSessionUtilisateur(id);

  // The numbers 5 and 9 are the values of the two disconnection modes, and 300000 is the delay
  // passed above. The order is that of the four calls.
  EXPECT_EQ(abonne->Recus, (std::vector<String>{u"blacklistage 5 300000", u"imminente 9",
                                                 u"création {C0FFEE00-1234-4321-ABCD-0123456789AB} 4000000000",
                                                 u"fermeture {C0FFEE00-1234-4321-ABCD-0123456789AB}"}));
  // Four notices, four calls on the link: none is merged, lost or sent twice. The indexes below
  // rely on this count, hence the ASSERT.
  ASSERT_EQ(lien->Options.size(), 4u);
  // 8448 is 8192 + 256, so both bits must be set for the blacklisting notice. The imminent
  // disconnection must carry 256 without 8192; testing by mask leaves the other bits free.
  EXPECT_EQ(lien->Options[0] & 8448, 8448);
  EXPECT_EQ(lien->Options[1] & 256, 256);
  EXPECT_EQ(lien->Options[1] & 8192, 0);
}

// The broadcast swallows a subscriber's exception and carries on, so the code that changes a
// session is never interrupted by a listener.
TEST(NotificationsSessions, UnAbonneEnEchecNEmpechePasLesAutresDApprendreLeChangement) {
  TRef<TNotifieurChangementSession> notifieur(Nouveau<TNotifieurChangementSession>());
  TRef<TAbonneSessions> panne(Nouveau<TAbonneSessions>(true)), suivant(Nouveau<TAbonneSessions>());
  // The failing subscriber goes first on purpose: were it second, the healthy one would already
  // have been served and the test would prove nothing.
  notifieur->GetInvocateurMultiple()->Abonner(panne.Get(), false);
  notifieur->GetInvocateurMultiple()->Abonner(suivant.Get(), false);
  TRef<TSessionUtilisateur> session = NouvelleSession(TGUID::De("{00000000-0000-0000-0000-00000000000A}"));

  TRef<INotifSession> diffusion = notifieur->GetInvocateurMultiple()->Invocateur();
  EXPECT_NO_THROW(diffusion->NouvelleSession(session.Get()));
  EXPECT_NO_THROW(diffusion->ChangementSessionCourante(session.Get(), -1));
  EXPECT_NO_THROW(diffusion->ChangementSessionCourante(nullptr, 0));
  const std::vector<String> attendus{u"nouvelle {00000000-0000-0000-0000-00000000000A}",
                                     u"courante -1 {00000000-0000-0000-0000-00000000000A}", u"courante 0 nil"};
  // The failing subscriber also has all three entries: it stays subscribed after its first
  // failure.
  EXPECT_EQ(panne->Recus, attendus);
  EXPECT_EQ(suivant->Recus, attendus);
}

// Uses the real manager with a simulated clock, so the purge delay passes without waiting. The
// expected list covers a session's whole life, from creation to deletion.
TEST(NotificationsSessions, LesEvenementsDuGestionnaireAtteignentLesAbonnes) {
  using EssaiSessions::THorlogeSessions;
  THorlogeSessions::Maintenant = 1000000;
  TRef<TNotifieurChangementSession> notifieur(Nouveau<TNotifieurChangementSession>());
  TRef<TNotifieurEventImpactantSession> impact(Nouveau<TNotifieurEventImpactantSession>());
  TRef<TGestionSessionsUtilisateurs> gestion(Nouveau<TGestionSessionsUtilisateurs>(
      nullptr, nullptr, impact.Get(), 120000, nullptr, &THorlogeSessions::Lire));
  gestion->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<EssaiSessions::TInstanciateurEssai>()).Get());
  // The notifier is attached and the subscriber in place before any session exists; otherwise the
  // creation would be missing from the list.
  gestion->DefinirNotifications(notifieur.Get());
  TRef<TAbonneSessions> abonne(Nouveau<TAbonneSessions>());
  notifieur->GetInvocateurMultiple()->Abonner(abonne.Get(), false);

  const TGUID id = TGUID::De("{00000000-0000-0000-0000-0000000000B1}");
  const TGUID interlocuteur = TGUID::Nouveau();
  // Creating the session gives the first two entries, "nouvelle" then "courante 0": the new
  // session also becomes the current one.
  TRef<ISessionUtilisateur> session = gestion->CreerSessionClientExecutable(
      4, 1, TypeVersion{2026, 1}, u"poste", false, TGUID(), false, id, TGUID::Nouveau(), interlocuteur, nullptr, 0, 0,
      0, 12, 0, 3, true, 0);
  // The client goes: its session is frozen, then purged past the delay.
  gestion->ChangerSessionCourante(nullptr, 0);
  gestion->FermerSessionsInterlocuteur(interlocuteur, nullptr, {}, false);
  // One millisecond more than the 120000 given to the manager, so the frozen session is past its
  // keeping time whether or not the limit itself counts.
  THorlogeSessions::Maintenant += 120001;
  gestion->PurgerSessionsGelees(true);
  const String s = u" {00000000-0000-0000-0000-0000000000B1}";
  EXPECT_EQ(abonne->Recus, (std::vector<String>{u"nouvelle" + s, u"courante 0" + s, u"courante 0 nil", u"fermeture" + s,
                                                 u"suppression" + s}));
  // The loading of a base reaches the manager through the impact notifier.
  EXPECT_NO_THROW(impact->GetInvocateurMultiple()->Invocateur()->SurEvenementImpactantSessions(
      TypeEventImpactantSession::EIS_ChargementBase));
  gestion->Finaliser();
}

// The opposite rule to that of session notifications: here the exception goes back to whoever
// raised the event, and later subscribers are not called.
TEST(NotificationsSessions, UnAbonneEnEchecArreteLEvenementDeLogin) {
  TRef<TGestionEvenementsLogin> evenements(Nouveau<TGestionEvenementsLogin>());
  TAbonneLoginEssai premier, second;
  premier.Echoue = true;
  auto invocateur = evenements->GetInvocateurs()->GetInvocateur<TEvenementAnnulationLoginServeur>();
  invocateur->Abonner(TEvenementAnnulationLoginServeur::De<&TAbonneLoginEssai::SurAnnulation>(&premier), false);
  invocateur->Abonner(TEvenementAnnulationLoginServeur::De<&TAbonneLoginEssai::SurAnnulation>(&second), false);
  const TGUID id = TGUID::Nouveau();
  // A login that a subscriber could not see is refused rather than let through.
  EXPECT_THROW(invocateur->Invocateur()(id), EInvalidOperation);
  // The first subscriber was called once, with the right identifier, before it failed; the second,
  // subscribed after it, heard nothing.
  EXPECT_EQ(premier.Recus, std::vector<TGUID>{id});
  EXPECT_TRUE(second.Recus.empty());
}

// Checks the description of the service, not a call: the callback parameter must be given the
// callback serialiser, otherwise the gateway's callback object could not be called from the
// service's side.
TEST(NotificationsSessions, LeServiceDeLoginAsynchroneRappelleLaPasserelleParUnCallback) {
  TListeProxiesServicesInvocables proxies;
  TRef<TServiceLoginEssai> service(Nouveau<TServiceLoginEssai>(&proxies, nullptr));
  TRef<IProxyServiceInvocable> proxy = proxies.GetProxy(IServiceLoginQuorlinAsync::IID);
  ASSERT_TRUE(proxy);
  TRef<IAvecInfoServiceInvocable> avecInfo = Supports<IAvecInfoServiceInvocable>(proxy);
  ASSERT_TRUE(avecInfo);
  TInfoMethodeServiceInvocable* methode = avecInfo->GetInfoService()->GetMethodeParNom(u"CreerSessionUtilisateurHttp");
  ASSERT_NE(methode, nullptr);
  // The parameter is searched for by name, so renaming it in the service's declaration leaves this
  // pointer null and stops the test at the ASSERT below.
  TInfoParametreServiceInvocable* callback = nullptr;
  for (int32_t i = 0; i < methode->NombreParametres(); ++i)
    if (methode->InfoParametre(i)->Nom == u"ACallback") callback = methode->InfoParametre(i);
  ASSERT_NE(callback, nullptr);
  EXPECT_NE(dynamic_cast<TSerialisateurParametreCallback*>(callback->Serialisateur()), nullptr);
}

// Goes through the states in order on one service: no session, a session without the right, a
// permanent right, a temporary one over it, then an invalidated session. Each step starts from
// what the previous one left.
TEST(ServiceInvocableAvecSession, LesDroitsSontLesExtensionsDeLaSessionCourante) {
  TListeProxiesServicesInvocables proxies;
  TRef<TAccesseurEssai> accesseur(Nouveau<TAccesseurEssai>());
  TRef<TServiceEssai> service(Nouveau<TServiceEssai>(&proxies, accesseur.Get()));

  // No current session: no right.
  TRef<IInterface> extension;
  // Two ways to ask: the Try form answers false when the right is missing, the other throws, with
  // a message meant for the user.
  EXPECT_FALSE(service->TryGetExtensionSession(IDroitEssai::IID, extension));
  EXPECT_EQ(MessageDe([&] { service->GetExtensionSession(IDroitEssai::IID); }), u"Droits insuffisants");
  EXPECT_THROW(service->GetExtensionSession<IDroitEssai>(), EExceptionDroitsInsuffisants);

  TRef<TSessionUtilisateur> session = NouvelleSession(TGUID::Nouveau());
  accesseur->Courante = session.Get();
  // A session alone is not enough: without the extension the refusal is the same as without a
  // session.
  EXPECT_THROW(service->GetExtensionSession(IDroitEssai::IID), EExceptionDroitsInsuffisants);
  TRef<IDroitEssai> permanent(Nouveau<TDroitEssai>()), temporaire(Nouveau<TDroitEssai>());
  session->AjouterExtension(IDroitEssai::IID, permanent.Get());
  EXPECT_EQ(service->GetExtensionSession<IDroitEssai>(), permanent);
  // The extension a service adds for one operation is the one seen meanwhile.
  session->AjouterExtensionTemporaire(IDroitEssai::IID, temporaire.Get());
  EXPECT_EQ(service->GetExtensionSession<IDroitEssai>(), temporaire);
  // The temporary extension hid the permanent one without replacing it, so removing it brings the
  // permanent one back.
  session->RetirerExtensionTemporaire(IDroitEssai::IID);
  EXPECT_EQ(service->GetExtensionSession<IDroitEssai>(), permanent);

  EXPECT_NO_THROW(TServiceInvocableAvecSession::VerifierDroit(true));
  EXPECT_EQ(MessageDe([] { TServiceInvocableAvecSession::VerifierDroit(false); }), u"Droits insuffisants");
  // An invalidated session grants nothing, and says why.
  session->Invalider();
  // The permanent right is still attached at this point, so the refusal comes from the
  // invalidation itself, and the message differs from that of a missing right.
  EXPECT_EQ(MessageDe([&] { service->GetExtensionSession(IDroitEssai::IID); }), u"Session invalide");
}

// The receiver must get the exact class back, not just an exception with the same text, since the
// mode and the title exist only on that class.
TEST(ExceptionDeconnexionClient, TraverseAvecSonModeSonTitreEtSonMessage) {
  const EExceptionDeconnexionClient envoyee(TypeModeDeconnexionApplicatif::MDA_DeconnexionParAdministrateurAvantRedemarrage,
                                           u"Arrêt du serveur", u"Le serveur redémarre : reconnectez-vous plus tard.");
  std::unique_ptr<Exception> recue = Traverser(envoyee);
  // Borrowed from the owning pointer, which must stay in scope while the fields are read.
  auto* e = dynamic_cast<EExceptionDeconnexionClient*>(recue.get());
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->ModeDeconnexion(), TypeModeDeconnexionApplicatif::MDA_DeconnexionParAdministrateurAvantRedemarrage);
  EXPECT_EQ(e->Titre(), u"Arrêt du serveur");
  EXPECT_EQ(e->Message(), u"Le serveur redémarre : reconnectez-vous plus tard.");

  // The missing right crosses as itself too.
  std::unique_ptr<Exception> droits = Traverser(EExceptionDroitsInsuffisants(u"Droits insuffisants"));
  ASSERT_NE(dynamic_cast<EExceptionDroitsInsuffisants*>(droits.get()), nullptr);
  EXPECT_EQ(droits->Message(), u"Droits insuffisants");
}

} // namespace NotificationsSessionsTest
