// The session manager: creation, the current session of each thread,
// closing (deferred for the current one), freezing, thawing by token,
// purging after the delay, impersonation sections and the counts.
#include "SessionsEssai.h"

#include "communication/UtilitairesIpHlpApi.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/boucle/Boucle.h"
#include "serialisation/InvocateurMultiple.h"
#include "sessions/I_InformationsSessionClientExecutable.h"
#include "sessions/I_InformationsSessionClientHttp.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

using namespace Quorlin;
using namespace EssaiSessions;

namespace GestionSessionsTest {
using QuorlinTest::MessageDe;

namespace {

// In milliseconds, so two minutes. A session frozen for 119999 is kept by the purge and one frozen
// for 120000 is removed.
constexpr int64_t Delai = 120000;

// Hands the manager an invoker that the tests can reach too: a call made through
// Notifieur->Invocateur->Invocateur() arrives at the manager as a broadcast event would.
class TNotifieurImpactEssai : public TImplemente<TObjetInterfacable, INotifieurEventImpactantSession> {
  QL_CLASSE(TNotifieurImpactEssai, TObjetInterfacable)
public:
  TRef<IInvocateurMultiple<INotifImpactSessionsUtilisateur>> GetInvocateurMultiple() override { return Invocateur; }
  TRef<IInvocateurMultiple<INotifImpactSessionsUtilisateur>> Invocateur =
      TInvocateurMultiple::Creer<INotifImpactSessionsUtilisateur>(
          TypeGestionExceptionInvocationMultiple::geiPoursuivre);
};

// Gives each test a manager driven by a clock that moves when the test says so, with its
// notifications recorded as lines of text. The defaults of its helpers keep sessions distinct, so
// a test names just the identifiers it wants two of them to share.
class TGestionSessions : public ::testing::Test {
protected:
  void SetUp() override {
    // The clock is static and outlives a test, so it is set again before each one.
    THorlogeSessions::Maintenant = 1000000;
    Gestion = Creer(Delai);
  }
  // The current session belongs to the thread, and the tests run one after the other on the same
  // one. An empty identifier with level -1 means no session.
  void TearDown() override { Gestion->RestaurerContexte(TypeContexteRestaurationSession{TGUID(), -1}); }

  // Builds a manager ready to create sessions. Without an instantiator it would refuse them, so a
  // null argument is replaced by the ordinary test one.
  TRef<TGestionSessionsUtilisateurs> Creer(int64_t ADelai, TRef<IInstanciateurQui> AInstanciateur = nullptr) {
    TRef<TGestionSessionsUtilisateurs> gestion(Nouveau<TGestionSessionsUtilisateurs>(
        nullptr, nullptr, Notifieur.Get(), ADelai, nullptr, &THorlogeSessions::Lire));
    if (!AInstanciateur) AInstanciateur = TRef<IInstanciateurQui>(Nouveau<TInstanciateurEssai>());
    gestion->AjouterInstanciateurQui(AInstanciateur.Get());
    gestion->AjouterRemplisseurSession(Remplisseur.Get());
    gestion->DefinirNotifications(Notifications.Get());
    return gestion;
  }
  // Default arguments are evaluated at each call, so two calls that leave them out get different
  // session and peer identifiers. The token has no default because it decides the result: with the
  // token of a frozen session and the same user, that session comes back and AIdSession is not
  // used for a new one.
  TRef<ISessionUtilisateur> Client(const TGUID& AJeton, uint32_t AIdent = 12, bool ACourante = false,
                                   const TGUID& AIdSession = TGUID::Nouveau(), bool ALocale = false,
                                   const TGUID& AInterlocuteur = TGUID::Nouveau(), uint8_t AGenreClient = 1) {
    return Gestion->CreerSessionClientExecutable(4, AGenreClient, TypeVersion{2026, 1}, u"poste", false, TGUID(),
                                                 ALocale, AIdSession, AJeton, AInterlocuteur, nullptr, 0, 0, 0, AIdent,
                                                 0, 3, ACourante, 0);
  }
  // Reads the session of the calling thread, so its answer in a test thread differs from that in
  // the main one.
  TRef<ISessionUtilisateur> Courante() { return Gestion->GetAccesseurSessionCourante()->GetSessionCourante(); }
  // The outer reference is taken before the inner temporary lets go of its own, so the object
  // survives the conversion.
  static TRef<IInterface> Marqueur() { return TRef<IInterface>(TRef<IDroitMarqueur>(Nouveau<TDroitMarqueur>()).Get()); }

  // These three are declared before Gestion, so they are destroyed after the manager that was
  // given their raw pointers.
  TRef<TNotifieurImpactEssai> Notifieur{Nouveau<TNotifieurImpactEssai>()};
  TRef<TNotificationsEssai> Notifications{Nouveau<TNotificationsEssai>()};
  TRef<TRemplisseurEssai> Remplisseur{Nouveau<TRemplisseurEssai>(u"droit", true, true, nullptr)};
  TRef<TGestionSessionsUtilisateurs> Gestion;
};

} // namespace

TEST_F(TGestionSessions, SansInstanciateurConcerneRienNEstEnregistre) {
  const TGUID id = TGUID::Nouveau();
  // IdentReserve is the account the test instantiator declines. The failure has to come before any
  // registration, as neither the active nor the frozen sessions know the identifier afterwards and
  // nothing was announced.
  EXPECT_EQ(MessageDe([&] { Client(TGUID::Nouveau(), IdentReserve, false, id); }),
            u"Aucun Qui trouvé pour cette session !");
  EXPECT_FALSE(Gestion->ExisteSession(id, true));
  EXPECT_EQ(Gestion->NbSessionsActives(), 0u);
  EXPECT_TRUE(Notifications->Lire().empty());

  // A manager with no instantiator at all fails with the same message, even for the application's
  // own session.
  TRef<TGestionSessionsUtilisateurs> vide(Nouveau<TGestionSessionsUtilisateurs>());
  EXPECT_EQ(MessageDe([&] { vide->CreerSessionApplicative(); }), u"Aucun Qui trouvé pour cette session !");
}

TEST_F(TGestionSessions, LIdentifiantNulDeLApplicationEstRefuseAQuiLeNomme) {
  Gestion->CreerSessionApplicative();
  ASSERT_TRUE(Gestion->SessionApplicative());
  EXPECT_EQ(Courante(), Gestion->SessionApplicative());
  const String usurpee = u"Erreur interne ! Session applicative usurpée ?";
  // The application's session has the empty identifier. Calls that could receive it from outside
  // must refuse it, so the table pairs each with its name, which is printed when its message
  // differs.
  const std::vector<std::pair<const char*, std::function<void()>>> appels{
      {"GetSession", [&] { Gestion->GetSession(TGUID()); }},
      {"ActiverSession", [&] { Gestion->ActiverSession(TGUID(), false); }},
      {"PartagerJetonSession", [&] { Gestion->PartagerJetonSession(TGUID(), TGUID::Nouveau(), nullptr, TGUID()); }},
      {"EntrerSectionImpersonnalisationEnTantQueClientLocale",
       [&] {
         TypeContexteImpersonnalisation contexte;
         Gestion->EntrerSectionImpersonnalisationEnTantQueClientLocale(contexte, false);
       }},
  };
  for (const auto& [nom, appel] : appels) EXPECT_EQ(MessageDe(appel), usurpee) << nom;
  // Restoring a saved context still finds it.
  Gestion->RestaurerContexte(TypeContexteRestaurationSession{TGUID(), 0});
  // The level tells two contexts with the same empty identifier apart: 0 restores the
  // application's session, -1 restores none.
  EXPECT_EQ(Courante(), Gestion->SessionApplicative());
  // A context saved with no session gives none back, not the application's.
  Gestion->RestaurerContexte(TypeContexteRestaurationSession{TGUID(), -1});
  EXPECT_EQ(Courante(), nullptr);
}

TEST_F(TGestionSessions, FermerLaSessionCouranteAttendLeProchainChangement) {
  Gestion->CreerSessionApplicative();
  TRef<ISessionUtilisateur> client = Client(TGUID::Nouveau(), 12, true);
  ASSERT_EQ(Courante(), client);
  Notifications->Vider();

  // Fermer holds the way of closing under test. Both must leave the current session in place until
  // the thread changes to another.
  struct TCas {
    const char* Nom;
    std::function<void(ISessionUtilisateur*)> Fermer;
  };
  for (const TCas& cas : {TCas{"FermerSession", [&](ISessionUtilisateur* S) { Gestion->FermerSession(S, false); }},
                          TCas{"FermerSessionClient", [&](ISessionUtilisateur* S) {
                                 Gestion->FermerSessionClient(S->GetIdSession(), nullptr);
                               }}}) {
    SCOPED_TRACE(cas.Nom);
    // Each round starts by making the session current again, because a close is put off for a
    // current session alone. In the second round it has just been thawed.
    Gestion->ActiverSession(client->GetIdSession(), true);
    Notifications->Vider();
    cas.Fermer(client.Get());
    EXPECT_TRUE(client->EstValide());
    // The second argument tells whether frozen sessions count: with false, the answer is about the
    // active ones.
    EXPECT_TRUE(Gestion->ExisteSession(client->GetIdSession(), false));
    EXPECT_FALSE(Notifications->Contient(TNotificationsEssai::Ligne(u"FermetureSession", client.Get())));
    // Made current again, it simply stays waiting.
    Gestion->ChangerSessionCourante(client.Get(), -1);
    EXPECT_TRUE(client->EstValide());
    // A real change of session carries out the waiting close. Until this line the session is valid
    // and registered.
    Gestion->BasculerSurLaSessionApplicative();
    EXPECT_FALSE(client->EstValide());
    EXPECT_FALSE(Gestion->ExisteSession(client->GetIdSession(), false));
    // The close is the second line announced since the list was emptied at the start of the round.
    EXPECT_EQ(Notifications->Lire().at(1), TNotificationsEssai::Ligne(u"FermetureSession", client.Get()));
    // Whatever was asked, a deferred close freezes.
    EXPECT_TRUE(Gestion->ExisteSession(client->GetIdSession(), true));
    // Brings the session back for the next round. The account in the last argument, 12, has to be
    // that of the session, and the test stops below if nothing comes back.
    client = Gestion->DegelerSession(client->GetJetonReconnexion(), TGUID::Nouveau(), nullptr,
                                     client->GetJetonReconnexion(), TypeInfosQuiSession::Create(0, 0, 0, 12, 0));
    ASSERT_TRUE(client);
  }

  // FermerSessionCourante goes back to the application's own at once.
  Gestion->ActiverSession(client->GetIdSession(), true);
  Gestion->FermerSessionCourante();
  EXPECT_EQ(Courante(), Gestion->SessionApplicative());
  EXPECT_FALSE(client->EstValide());
  // The earlier closes were thawed again, so this one alone is left frozen.
  EXPECT_EQ(Gestion->NbSessionsGelees(), 1u);
  // On the application's own session it does nothing.
  Gestion->FermerSessionCourante();
  EXPECT_EQ(Courante(), Gestion->SessionApplicative());
}

// The sessions of one account ended for good, of the kinds asked: the
// frozen one does not come back with its token, the other accounts' and the
// other kinds' stay, and naming an ended one says what ended it.
TEST_F(TGestionSessions, LesSessionsTermineesDUnCompteDisentPourquoi) {
  Gestion->CreerSessionApplicative();
  TRef<ISessionUtilisateur> gelee = Client(TGUID::Nouveau(), 12);
  // Freezes this one by making it current and then closing the current session, before the account
  // is ended.
  Gestion->ActiverSession(gelee->GetIdSession(), true);
  Gestion->FermerSessionCourante();
  ASSERT_EQ(Gestion->NbSessionsGelees(), 1u);
  TRef<ISessionUtilisateur> lourde = Client(TGUID::Nouveau(), 12);
  TRef<ISessionUtilisateur> autre = Client(TGUID::Nouveau(), 13);
  // Same account 12 but another kind, so it must survive a call limited to executable clients.
  TRef<ISessionUtilisateur> http =
      Gestion->CreerSessionClientHttp(TGUID::Nouveau(), TGUID(), nullptr, 0, 0, 0, 12, 0, false, u"espace");
  const String raison = u"votre compte a été désactivé";
  // The kinds are a mask with one bit for the value of each. Here a single bit is set, which is
  // why the HTTP session of the same account stays.
  Gestion->TerminerSessionsUtilisateur(12, uint8_t(1u << static_cast<int>(TypeGenreSession::gsClientExecutable)),
                                       raison);
  EXPECT_FALSE(Gestion->ExisteSession(lourde->GetIdSession(), true));
  EXPECT_EQ(Gestion->NbSessionsGelees(), 0u);
  // The token finds nothing any more. The thaw answers with null and does not throw, which lets a
  // caller go on to create a session.
  EXPECT_EQ(Gestion->DegelerSession(gelee->GetJetonReconnexion(), TGUID::Nouveau(), nullptr,
                                    gelee->GetJetonReconnexion(), TypeInfosQuiSession::Create(0, 0, 0, 12, 0)),
            nullptr);
  EXPECT_TRUE(Gestion->ExisteSession(autre->GetIdSession(), false));
  EXPECT_TRUE(Gestion->ExisteSession(http->GetIdSession(), false));
  for (const TRef<ISessionUtilisateur>& terminee : {lourde, gelee}) {
    // The reason is still known once the session is gone, for the frozen one as well as the active
    // one.
    EXPECT_EQ(Gestion->RaisonFinSession(terminee->GetIdSession()), raison);
    EXPECT_EQ(MessageDe([&] { Gestion->ActiverSession(terminee->GetIdSession(), true); }),
              u"Votre session a pris fin : votre compte a été désactivé. Connectez-vous de nouveau.");
  }
  // One this run never closed is merely unknown.
  const TGUID inconnue = TGUID::Nouveau();
  EXPECT_EQ(MessageDe([&] { Gestion->ActiverSession(inconnue, true); }),
            u"Erreur. Session utilisateur " + inconnue.EnChaine() + u" invalide");
}

TEST_F(TGestionSessions, LeNiveauMoinsUnGardeLesExtensionsTemporairesLeNiveauZeroLesVide) {
  TRef<ISessionUtilisateur> a = Client(TGUID::Nouveau()), b = Client(TGUID::Nouveau());
  struct TCas {
    int32_t Niveau;
    bool Gardees;
  };
  // The level decides what happens to the session being left: -1 keeps its temporary extensions,
  // while 0 and 3 empty them.
  for (const TCas& cas : {TCas{-1, true}, TCas{0, false}, TCas{3, false}}) {
    SCOPED_TRACE(cas.Niveau);
    Gestion->ChangerSessionCourante(a.Get(), -1);
    // Stored under the same identifier as the permanent right given by the filler, so finding it
    // through ConnaitExtension proves nothing about the temporary one. That is why the temporary
    // list is inspected directly below.
    a->AjouterExtensionTemporaire(IDroitMarqueur::IID, Marqueur().Get());
    Notifications->Vider();
    Gestion->ChangerSessionCourante(b.Get(), cas.Niveau);
    EXPECT_EQ(a->ConnaitExtension(IDroitMarqueur::IID), true); // the permanent one is there
    EXPECT_EQ(!a->ExtensionsTemporaires()->EstVide(), cas.Gardees);
    // One line and no more is expected, naming the level and the session that becomes current.
    EXPECT_EQ(Notifications->Lire(), std::vector<String>{TNotificationsEssai::Ligne(
                                         u"ChangementSessionCourante " + Format(u"%d", {cas.Niveau}), b.Get())});
    // The round at level -1 leaves the extension in place; emptied here, it cannot be counted in
    // the next round.
    a->ViderExtensionsTemporaires();
  }
}

TEST_F(TGestionSessions, UnDelaiNulOublieToutDeSuite) {
  Gestion = Creer(0);
  // With a delay of 0 nothing is ever frozen, so there is no task to purge.
  EXPECT_EQ(Gestion->TachePurge(), nullptr);
  TRef<ISessionUtilisateur> client = Client(TGUID::Nouveau());
  Gestion->FermerSession(client.Get(), false);
  EXPECT_FALSE(client->EstValide());
  EXPECT_EQ(Gestion->NbSessionsGelees(), 0u);
  EXPECT_FALSE(Gestion->ExisteSession(client->GetIdSession(), true));
  // The token is no longer known right after the close, since the session went straight from
  // active to forgotten.
  EXPECT_EQ(Gestion->DegelerSession(client->GetJetonReconnexion(), TGUID(), nullptr, client->GetJetonReconnexion(),
                                    TypeInfosQuiSession::Create(0, 0, 0, 12, 0)),
            nullptr);
}

TEST_F(TGestionSessions, LaTacheDePurgePasseToutesLesTrenteSecondesApresQuatreMinutes) {
  TTachePlanifiee* tache = Gestion->TachePurge();
  ASSERT_NE(tache, nullptr);
  EXPECT_TRUE(tache->GetActif());
  // The period is in days: thirty seconds are 30 / 86400, and the product gives the seconds back.
  EXPECT_NEAR(tache->GetPeriode() * 86400, 30, 1e-6);
  // A day has 1440 minutes. The tolerance of 0.01 minute, 0.6 second, covers the time between
  // SetUp and this line.
  EXPECT_NEAR((tache->GetDateDebut() - TTachePlanifiee::Maintenant()) * 1440, 4, 0.01);
  Gestion->Finaliser();
  // Finaliser gives up the task, so the pointer held above must not be used after it.
  EXPECT_EQ(Gestion->TachePurge(), nullptr);
}

TEST_F(TGestionSessions, UnClientQuiRevientAvecSonJetonRetrouveSaSessionPuisLaPurgeLaSupprime) {
  const TGUID jeton = TGUID::Nouveau(), interlocuteur = TGUID::Nouveau();
  // The peer is named because the disconnection below closes sessions by peer.
  TRef<ISessionUtilisateur> session = Client(jeton, 12, false, TGUID::Nouveau(), false, interlocuteur);
  EXPECT_EQ(session->GetJetonReconnexion(), jeton);
  session->AjouterExtension(TGUID::Nouveau(), Marqueur().Get());

  // The client's image went away.
  EXPECT_EQ(Gestion->FermerSessionsInterlocuteur(interlocuteur, nullptr, {}, false),
            std::vector<TGUID>{session->GetIdSession()});
  EXPECT_FALSE(session->EstValide());
  EXPECT_EQ(Gestion->NbSessionsGelees(), 1u);
  EXPECT_TRUE(Gestion->ExisteSession(session->GetIdSession(), true));
  EXPECT_FALSE(Gestion->ExisteSession(session->GetIdSession(), false));
  // Found by its obfuscated token, still frozen; a block that is no
  // obfuscated token finds nothing.
  const std::string texteJeton = U8(jeton.EnChaine());
  EXPECT_EQ(Gestion->GetSessionGeleeParJeton(ObfusquerOctets(TBytes(texteJeton.begin(), texteJeton.end()))), session);
  EXPECT_EQ(Gestion->GetSessionGeleeParJeton(TBytes{1, 2, 3}), nullptr);
  EXPECT_FALSE(session->EstValide());

  // Back within the delay: the same object, valid, with its information.
  THorlogeSessions::Maintenant += Delai - 1;
  Gestion->PurgerSessionsGelees(true);
  const TGUID nouvelInterlocuteur = TGUID::Nouveau();
  // Creating with a known token goes through the thaw: the new session identifier is dropped, the
  // object is the old one, and the peer is replaced by the new one.
  TRef<ISessionUtilisateur> retrouvee = Client(jeton, 12, false, TGUID::Nouveau(), false, nouvelInterlocuteur);
  EXPECT_EQ(retrouvee, session);
  EXPECT_TRUE(session->EstValide());
  EXPECT_EQ(session->GetIdInterlocuteur(), nouvelInterlocuteur);
  TGUID guid;
  TRef<IInterface> informations;
  ASSERT_TRUE(session->GetInformationsSession(guid, informations));
  EXPECT_EQ(Supports<IInformationsSessionClientExecutable>(informations)->GetNomPoste(), u"poste");
  EXPECT_TRUE(session->ConnaitExtension(IDroitMarqueur::IID));
  EXPECT_EQ(Gestion->NbSessionsGelees(), 0u);

  // Frozen again and left past the delay: the purge removes it.
  Gestion->FermerSessionsInterlocuteur(nouvelInterlocuteur, nullptr, {}, false);
  Notifications->Vider();
  THorlogeSessions::Maintenant += Delai - 1;
  Gestion->PurgerSessionsGelees(true);
  EXPECT_EQ(Gestion->NbSessionsGelees(), 1u);
  // Reaches 120000 exactly: a session is purged when the delay is reached, without having to
  // exceed it.
  THorlogeSessions::Maintenant += 1;
  // Runs the task's own work directly, so the test does not depend on a timer.
  Gestion->TachePurge()->Executer();
  EXPECT_EQ(Gestion->NbSessionsGelees(), 0u);
  EXPECT_EQ(Notifications->Lire(),
            std::vector<String>{TNotificationsEssai::Ligne(u"SuppressionSession", session.Get())});
  // The purge forgot the token as well, so it now leads to a new object.
  TRef<ISessionUtilisateur> nouvelle = Client(jeton);
  EXPECT_NE(nouvelle, session);
  EXPECT_FALSE(session->EstValide());
}

TEST_F(TGestionSessions, UnJetonNeDonneJamaisLaSessionDUnAutreUtilisateur) {
  const TGUID jeton = TGUID::Nouveau(), interlocuteur = TGUID::Nouveau();
  TRef<ISessionUtilisateur> session = Client(jeton, 12, false, TGUID::Nouveau(), false, interlocuteur);
  Gestion->FermerSessionsInterlocuteur(interlocuteur, nullptr, {}, false);
  Notifications->Vider();

  // The token is right but the account is 13 instead of 12. The frozen session is not handed over,
  // and it is removed as well, so its owner cannot come back to it either.
  TRef<ISessionUtilisateur> autre = Client(jeton, 13);
  EXPECT_NE(autre, session);
  EXPECT_EQ(autre->GetQui()->GetIdent(), 13u);
  EXPECT_FALSE(session->EstValide());
  EXPECT_EQ(Gestion->NbSessionsGelees(), 0u);
  // The removal is announced before the new session, so a listener is not told of two sessions for
  // one token.
  EXPECT_EQ(Notifications->Lire().front(), TNotificationsEssai::Ligne(u"SuppressionSession", session.Get()));
  EXPECT_EQ(Notifications->Lire().at(1), TNotificationsEssai::Ligne(u"NouvelleSession", autre.Get()));
}

TEST_F(TGestionSessions, UnIdentifiantDejaActifFermeDefinitivementLAncienne) {
  const TGUID id = TGUID::Nouveau();
  TRef<ISessionUtilisateur> ancienne = Client(TGUID::Nouveau(), 12, false, id);
  // Same identifier, different token. The older session is closed for good and not frozen,
  // otherwise its return would clash with the new one.
  TRef<ISessionUtilisateur> nouvelle = Client(TGUID::Nouveau(), 12, false, id);
  EXPECT_FALSE(ancienne->EstValide());
  EXPECT_EQ(Gestion->GetSession(id), nouvelle);
  EXPECT_EQ(Gestion->NbSessionsActives(), 1u);
  EXPECT_EQ(Gestion->NbSessionsGelees(), 0u);
  // A new session under a frozen one's token drops it without a word.
  const TGUID jeton = TGUID::Nouveau();
  TRef<ISessionUtilisateur> gelee = Client(jeton);
  Gestion->FermerSession(gelee.Get(), false);
  ASSERT_EQ(Gestion->NbSessionsGelees(), 1u);
  Notifications->Vider();
  Gestion->CreerSessionClientHttp(TGUID::Nouveau(), TGUID(), nullptr, 0, 0, 0, 12, 0, false, u"espace");
  // Built by hand and registered directly, which skips the thaw that creation by token would try
  // first.
  TRef<TSessionUtilisateur> session(Nouveau<TSessionUtilisateur>(
      TypeGenreSession::gsApi, TGUID::Nouveau(), jeton, std::vector<TRef<IInterface>>{}, TGUID(),
      Nouveau<TQuiAdminServeur>(1), TypeInfosQuiSession(), std::vector<TRef<IRemplisseurSessionUtilisateur>>{}, 0));
  Gestion->EnregistrerSession(session.Get());
  EXPECT_EQ(Gestion->NbSessionsGelees(), 0u);
  // The frozen session was dropped by the registration, and no removal is announced for it.
  for (const String& ligne : Notifications->Lire()) EXPECT_EQ(ligne.find(u"SuppressionSession"), String::npos);
}

TEST_F(TGestionSessions, LesSectionsDImpersonnalisationRendentLaSessionEtLeNiveau) {
  Gestion->CreerSessionApplicative();
  TRef<ISessionUtilisateur> applicative = Gestion->SessionApplicative();
  TRef<ISessionUtilisateur> client = Client(TGUID::Nouveau(), 12, true);
  // The sections are entered through the broadcaster, as other components would, and the manager
  // answers by filling the context passed to it.
  TRef<INotifImpactSessionsUtilisateur> diffuseur = Notifieur->Invocateur->Invocateur();

  TypeContexteImpersonnalisation app;
  diffuseur->EntrerSectionImpersonnalisationEnTantQueApp(app);
  // The level is what the exit needs to undo the entry. The first entry gets 0 and the one nested
  // inside it 1.
  EXPECT_EQ(app.NiveauImpersonnalisation, 0);
  EXPECT_EQ(Courante(), applicative);
  // Nested: the application within itself.
  TypeContexteImpersonnalisation imbrique;
  diffuseur->EntrerSectionImpersonnalisationEnTantQueApp(imbrique);
  EXPECT_EQ(imbrique.NiveauImpersonnalisation, 1);
  // Leaving the inner section keeps the application current. The client comes back when the outer
  // context, at level 0, is left.
  diffuseur->SortirSectionImpersonnalisation(imbrique);
  EXPECT_EQ(Courante(), applicative);
  diffuseur->SortirSectionImpersonnalisation(app);
  EXPECT_EQ(Courante(), client);
  EXPECT_EQ(applicative->NiveauImpersonnalisation(), 0);

  // No local client and tolerated: nothing entered, nothing left.
  TypeContexteImpersonnalisation locale;
  diffuseur->EntrerSectionImpersonnalisationEnTantQueClientLocale(locale, true);
  // The largest 32-bit value marks a section that was not entered. Leaving with it changes
  // nothing, so callers can pair entry and exit without testing.
  EXPECT_EQ(locale.NiveauImpersonnalisation, 2147483647);
  diffuseur->SortirSectionImpersonnalisation(locale);
  EXPECT_EQ(Courante(), client);

  // The local client's own session.
  TRef<ISessionUtilisateur> poste = Client(TGUID::Nouveau(), 12, false, TGUID::Nouveau(), true);
  diffuseur->EntrerSectionImpersonnalisationEnTantQueClientLocale(locale, false);
  EXPECT_EQ(locale.NiveauImpersonnalisation, 0);
  EXPECT_EQ(Courante(), poste);
  TypeContexteImpersonnalisation dejaLa;
  diffuseur->EntrerSectionImpersonnalisationEnTantQueClientLocale(dejaLa, false);
  // The local client is current already, so nothing is entered. Without the mark, leaving this
  // inner section would end the outer one too early.
  EXPECT_EQ(dejaLa.NiveauImpersonnalisation, 2147483647);
  diffuseur->SortirSectionImpersonnalisation(dejaLa);
  EXPECT_EQ(Courante(), poste);
  diffuseur->SortirSectionImpersonnalisation(locale);
  EXPECT_EQ(Courante(), client);

  // A thread that had no session has none again after the section.
  Gestion->ChangerSessionCourante(nullptr, 0);
  diffuseur->EntrerSectionImpersonnalisationEnTantQueApp(app);
  EXPECT_EQ(Courante(), applicative);
  diffuseur->SortirSectionImpersonnalisation(app);
  EXPECT_EQ(Courante(), nullptr);

  // The context of a remote call.
  Gestion->ChangerSessionCourante(applicative.Get(), -1);
  // Pushed by hand to give the application's session a level of 1, which the saved context must
  // then carry along with the empty identifier.
  applicative->EmpilerSessionImpersonnalisee(client.Get());
  const TypeContexteRestaurationSession contexte = Gestion->GetContexteRestauration();
  EXPECT_TRUE(contexte.IdSession.EstVide());
  EXPECT_EQ(contexte.NiveauImpersonnalisation, 1);
  applicative->DepilerSessionImpersonnalisee();
}

TEST_F(TGestionSessions, SansSessionApplicativeLaBasculeEstRefusee) {
  const String message = u"Erreur. Session applicative invalide";
  // Both ways to the application's session fail with the same message when none was created, and
  // neither leaves the thread half switched to it.
  EXPECT_EQ(MessageDe([&] { Gestion->BasculerSurLaSessionApplicative(); }), message);
  TypeContexteImpersonnalisation contexte;
  EXPECT_EQ(MessageDe([&] { Gestion->EntrerSectionImpersonnalisationEnTantQueApp(contexte); }), message);
}

TEST_F(TGestionSessions, LeDecompteIgnoreLeClientLocalEtLesSessionsSansInterlocuteur) {
  Client(TGUID::Nouveau(), 12, false, TGUID::Nouveau(), false, TGUID::Nouveau(), 1); // GAQ_Client
  Client(TGUID::Nouveau(), 12, false, TGUID::Nouveau(), false, TGUID::Nouveau(), 1);
  Client(TGUID::Nouveau(), 12, false, TGUID::Nouveau(), false, TGUID::Nouveau(), 2);  // GAQ_ServeurDonnees
  Client(TGUID::Nouveau(), 12, false, TGUID::Nouveau(), false, TGUID::Nouveau(), 16); // GAQ_ClientEchangeData
  Client(TGUID::Nouveau(), 12, false, TGUID::Nouveau(), false, TGUID::Nouveau(), 5);  // not counted
  Client(TGUID::Nouveau(), 12, false, TGUID::Nouveau(), true, TGUID::Nouveau(), 1);   // the local client
  Client(TGUID::Nouveau(), 12, false, TGUID::Nouveau(), false, TGUID(), 1);           // no peer
  Gestion->CreerSessionClientHttp(TGUID::Nouveau(), TGUID::Nouveau(), nullptr, 0, 0, 0, 12, 0, false, u"espace");
  // Eight sessions were created and four count: two of kind 1, one of kind 2 and one of kind 16.
  // The others are kind 5, the local client, the one with no peer and the HTTP session.
  const TypeDecompteSessions decompte = Gestion->GetDecompteSessions();
  EXPECT_EQ(decompte.NbClientsLourd, 2);
  EXPECT_EQ(decompte.NbServeurs, 1);
  EXPECT_EQ(decompte.NbClientsEchangeData, 1);
  EXPECT_EQ(decompte.NbRelais + decompte.NbServeursHttp + decompte.NbServicesWeb, 0);
}

TEST_F(TGestionSessions, LePosteDuServeurDevientLocalhost) {
  const String nomLocal = NomCompletPosteLocal();
  for (const auto& [nom, attendu] :
       std::vector<std::pair<String, String>>{{nomLocal, u"localhost"}, {u"autre-poste", u"autre-poste"}}) {
    // Created directly because the Client helper fixes the name of the workstation, which has to
    // vary here.
    TRef<ISessionUtilisateur> session =
        Gestion->CreerSessionClientExecutable(4, 1, TypeVersion{1}, nom, false, TGUID(), false, TGUID::Nouveau(),
                                              TGUID::Nouveau(), TGUID(), nullptr, 0, 0, 0, 12, 0, 0, false, 0);
    TGUID guid;
    TRef<IInterface> informations;
    ASSERT_TRUE(session->GetInformationsSession(guid, informations));
    EXPECT_EQ(Supports<IInformationsSessionClientExecutable>(informations)->GetNomPoste(), attendu);
  }
}

// A base loaded again (replaced by a profile file, say) is a new object:
// what each session kept of the old one is dropped before the fillers run.
TEST_F(TGestionSessions, LeChargementDeLaBaseReprendLesRemplissagesEnAttente) {
  // Counts how often its cache is emptied, to show that the event reaches extensions added by hand
  // to a session that was already filled.
  class TExtensionCache : public TImplemente<TObjetInterfacable, IExtensionSessionAvecCache> {
    QL_CLASSE(TExtensionCache, TObjetInterfacable)
  public:
    void ViderCache() override { ++Vidages; }
    int Vidages = 0;
  };
  TRef<ISessionUtilisateur> remplie = Client(TGUID::Nouveau());
  TRef<TExtensionCache> cache(Nouveau<TExtensionCache>());
  remplie->AjouterExtension(TGUID::Nouveau(), TRef<IExtensionSessionAvecCache>(cache.Get()).Get());
  // The filler is not ready, so the next session is created without its right and remains waiting
  // for it.
  Remplisseur->Pret = false;
  TRef<ISessionUtilisateur> session = Client(TGUID::Nouveau());
  EXPECT_FALSE(session->ConnaitExtension(IDroitMarqueur::IID));
  Remplisseur->Pret = true;
  // Announces that the base was loaded. The waiting session gets its right, and the cache of the
  // earlier one is emptied exactly once.
  Notifieur->Invocateur->Invocateur()->SurEvenementImpactantSessions(TypeEventImpactantSession::EIS_ChargementBase);
  EXPECT_TRUE(session->ConnaitExtension(IDroitMarqueur::IID));
  EXPECT_EQ(cache->Vidages, 1);
}

TEST_F(TGestionSessions, LesSessionsHttpEtApiSeFermentPourDeBon) {
  TRef<ISessionUtilisateur> http =
      Gestion->CreerSessionClientHttp(TGUID::Nouveau(), TGUID(), nullptr, 0, 0, 0, 12, 0, false, u"espace");
  TRef<ISessionUtilisateur> api = Gestion->CreerSessionApi(TGUID::Nouveau(), 0, 12, Marqueur().Get());
  // Extensions given at creation are kept apart and can be read again from the session.
  EXPECT_EQ(api->GetExtensionsCreation().size(), 1u);
  // Creating an HTTP or API session does not make it current on the thread.
  EXPECT_EQ(Courante(), nullptr);
  TGUID guid;
  TRef<IInterface> informations;
  ASSERT_TRUE(http->GetInformationsSession(guid, informations));
  EXPECT_EQ(Supports<IInformationsSessionClientHttp>(informations)->GetNomEspace(), u"espace");
  // The API closer leaves client sessions alone, and the other way round.
  Gestion->FermerSessionApi(http->GetIdSession());
  // Both identifiers exist, but each closer checks the kind and ignores a session that is not its
  // own, without an error.
  Gestion->FermerSessionClient(api->GetIdSession(), nullptr);
  EXPECT_TRUE(http->EstValide());
  EXPECT_TRUE(api->EstValide());
  Gestion->FermerSessionApi(api->GetIdSession());
  Gestion->FermerSessionsClientsHttp();
  EXPECT_FALSE(http->EstValide());
  EXPECT_FALSE(api->EstValide());
  // These kinds do not freeze: closed sessions leave both lists.
  EXPECT_EQ(Gestion->NbSessionsGelees(), 0u);
  EXPECT_EQ(Gestion->NbSessionsActives(), 0u);
}

TEST_F(TGestionSessions, FinaliserFermeToutEtNeLaisseAucuneSessionGelee) {
  Gestion->CreerSessionApplicative();
  TRef<ISessionUtilisateur> applicative = Gestion->SessionApplicative();
  TRef<ISessionUtilisateur> client = Client(TGUID::Nouveau()), gelee = Client(TGUID::Nouveau());
  // Leaves one session frozen, so that Finaliser has an application session, an active client and
  // a frozen one to deal with.
  Gestion->FermerSession(gelee.Get(), false);
  Gestion->Finaliser();
  EXPECT_EQ(Courante(), nullptr);
  EXPECT_FALSE(applicative->EstValide());
  EXPECT_FALSE(client->EstValide());
  EXPECT_EQ(Gestion->NbSessionsActives(), 0u);
  EXPECT_EQ(Gestion->NbSessionsGelees(), 0u);
  EXPECT_TRUE(Notifications->Contient(TNotificationsEssai::Ligne(u"SuppressionSession", applicative.Get())));
  // The instantiators go with the rest, so a finalised manager fails as one that never had any.
  EXPECT_EQ(MessageDe([&] { Client(TGUID::Nouveau()); }), u"Aucun Qui trouvé pour cette session !");
}

TEST_F(TGestionSessions, PartagerLeJetonDeplaceLaSessionVersLeNouvelInterlocuteur) {
  const TGUID premier = TGUID::Nouveau(), second = TGUID::Nouveau();
  TRef<ISessionUtilisateur> session = Client(TGUID::Nouveau(), 12, false, TGUID::Nouveau(), false, premier);
  // The first argument must be the peer that holds the session now. With an unknown one the call
  // does nothing and reports nothing.
  Gestion->PartagerJetonSession(TGUID::Nouveau(), second, nullptr, session->GetIdSession());
  EXPECT_EQ(session->GetIdInterlocuteur(), premier);
  Gestion->PartagerJetonSession(premier, second, nullptr, session->GetIdSession());
  EXPECT_EQ(session->GetIdInterlocuteur(), second);
}

TEST_F(TGestionSessions, ChaqueThreadASaSessionCouranteEtSesFermeturesEnAttente) {
  Gestion->CreerSessionApplicative();
  constexpr int NbThreads = 8;
  std::vector<TRef<ISessionUtilisateur>> sessions;
  // Accounts 100 to 107, one per thread. The sessions are made before the threads start, so the
  // vector is just read while they run.
  for (int i = 0; i < NbThreads; ++i) sessions.push_back(Client(TGUID::Nouveau(), 100 + i));
  std::vector<std::thread> threads;
  std::atomic<int> erreurs{0};
  for (int i = 0; i < NbThreads; ++i)
    threads.emplace_back([&, i] {
      for (int tour = 0; tour < 200; ++tour) {
        // The thread has no session yet, so the saved context says none and restoring it must give
        // exactly that back.
        const TypeContexteRestaurationSession avant = Gestion->GetContexteRestauration();
        TRef<ISessionUtilisateur> s = Gestion->ActiverSession(sessions[i]->GetIdSession(), true);
        // Errors are counted in an atomic and checked after the joins, which keeps the loop free
        // of assertions.
        if (Courante() != sessions[i] || !s->ConnaitExtension(IDroitMarqueur::IID)) ++erreurs;
        Gestion->RestaurerContexte(avant);
        // Sessions come and go meanwhile.
        TRef<ISessionUtilisateur> passage = Client(TGUID::Nouveau(), 200 + i);
        // The flag is true on even rounds and then the session is not kept. Odd rounds freeze it,
        // 100 times out of 200.
        Gestion->FermerSession(passage.Get(), tour % 2 == 0);
      }
      if (Courante() != nullptr) ++erreurs;
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(erreurs, 0);
  // The eight sessions of the threads plus the application's own, so 9; the passing ones are gone
  // from the active list.
  EXPECT_EQ(Gestion->NbSessionsActives(), static_cast<size_t>(NbThreads) + 1);
  EXPECT_EQ(Gestion->GetSessions(0x0F).size(), static_cast<size_t>(NbThreads) + 1);
  // Eight threads with 100 frozen sessions each, so 800. The clock does not move, so none can have
  // expired.
  EXPECT_EQ(Gestion->NbSessionsGelees(), static_cast<size_t>(NbThreads) * 100);
}

} // namespace GestionSessionsTest

namespace GestionSessionsTest {

// Threads that end leave their session behind: the next ones (which the
// system often gives the same thread identifier) start with none.
TEST(GestionSessionCourante, UnThreadQuiCommenceNHeritePasDeLaSessionDUnThreadTermine) {
  TRef<IGestionSessionCourante> courante = CreerGestionSessionCourante();
  TRef<TSessionUtilisateur> session(Nouveau<TSessionUtilisateur>(TypeGenreSession::gsClientHttp, TGUID::Nouveau(),
                                                                 TGUID(), Nouveau<TQuiAdminServeur>(1),
                                                                 TypeInfosQuiSession()));
  // Repeated so that a later thread is likely to receive the identifier of one that ended. Each
  // round checks first and then leaves a session behind for the next.
  for (int i = 0; i < 20; ++i) {
    // Starts as non-null, so that a null value afterwards can only come from the thread's own
    // reading.
    TRef<ISessionUtilisateur> vue(session.Get());
    std::thread([&] { vue = courante->GetSessionCourante(); }).join();
    EXPECT_EQ(vue, nullptr);
    std::thread([&] { courante->SetSessionCourante(session.Get()); }).join();
  }
  EXPECT_EQ(courante->GetSessionCourante(), nullptr);
  // Two holders on one thread keep their own.
  TRef<IGestionSessionCourante> autre = CreerGestionSessionCourante();
  // The current session is kept per thread and per holder: setting it in one leaves the other
  // empty on this same thread.
  courante->SetSessionCourante(session.Get());
  EXPECT_EQ(autre->GetSessionCourante(), nullptr);
  EXPECT_EQ(courante->GetSessionCourante(), TRef<ISessionUtilisateur>(session.Get()));
  // Cleared because the main thread goes on after the test and would keep the session.
  courante->SetSessionCourante(nullptr);
}

} // namespace GestionSessionsTest

namespace GestionSessionsTest {

// A client back with its token before its first connection was seen to
// drop: two sessions share the token; the second freeze purges the first
// instead of failing the disconnection.
TEST_F(TGestionSessions, DeuxSessionsDUnMemeJetonGeleesLaPlusAncienneEstPurgee) {
  const TGUID jeton = TGUID::Nouveau(), premier = TGUID::Nouveau(), second = TGUID::Nouveau();
  TRef<ISessionUtilisateur> ancienne = Client(jeton, 12, false, TGUID::Nouveau(), false, premier);
  // The first session is still active, so there is nothing to thaw and the token is given to a
  // second one.
  TRef<ISessionUtilisateur> nouvelle = Client(jeton, 12, false, TGUID::Nouveau(), false, second);
  ASSERT_NE(ancienne, nouvelle);
  Gestion->FermerSessionsInterlocuteur(premier, nullptr, {}, false);
  Notifications->Vider();
  // An empty message means that nothing was thrown. The older session is frozen under the same
  // token already, and must give way.
  EXPECT_EQ(MessageDe([&] { Gestion->FermerSessionsInterlocuteur(second, nullptr, {}, false); }), u"");
  EXPECT_EQ(Gestion->NbSessionsGelees(), 1u);
  EXPECT_TRUE(Notifications->Contient(TNotificationsEssai::Ligne(u"SuppressionSession", ancienne.Get())));
  // The token leads to the newer session, the one the client was using last.
  EXPECT_EQ(Client(jeton), nouvelle);
}

// A thaw that would give two active sessions one identifier is refused and
// leaves the frozen session where it was.
TEST_F(TGestionSessions, UnDegelEnDoublonEstRefuseSansPerdreLaSessionGelee) {
  const TGUID id = TGUID::Nouveau(), jeton = TGUID::Nouveau();
  TRef<ISessionUtilisateur> gelee = Client(jeton, 12, false, id);
  Gestion->FermerSession(gelee.Get(), false);
  // Takes the identifier of the frozen session but an empty token; with the same token,
  // registering it would drop the frozen one and there would be no clash.
  TRef<TSessionUtilisateur> intruse(Nouveau<TSessionUtilisateur>(TypeGenreSession::gsClientExecutable, id, TGUID(),
                                                                 Nouveau<TQuiAdminServeur>(12),
                                                                 TypeInfosQuiSession()));
  Gestion->EnregistrerSession(intruse.Get());
  EXPECT_EQ(MessageDe([&] {
              Gestion->DegelerSession(jeton, TGUID(), nullptr, jeton, TypeInfosQuiSession::Create(0, 0, 0, 12, 0));
            }),
            u"Doublons non autorisés");
  // The refusal happens before the frozen session is given up, so it is still counted once and
  // still invalid.
  EXPECT_EQ(Gestion->NbSessionsGelees(), 1u);
  EXPECT_FALSE(gelee->EstValide());
}

} // namespace GestionSessionsTest

namespace GestionSessionsTest {

namespace {
// The clock of the tasks is replaced by a plain function, which cannot capture anything, so the
// date it returns lives here.
TDateTime GDateEssai = 0;
TDateTime DateEssai() { return GDateEssai; }
} // namespace

// The purge runs from the timer of the creating thread's loop and purges
// what froze long enough.
TEST_F(TGestionSessions, LaPurgePasseParLaMinuterieDeLaBoucle) {
  GDateEssai = TTachePlanifiee::Maintenant();
  // The replacement applies beyond this test, so the previous clock is kept and put back before
  // the final checks.
  const TypeHorlogeDateTime ancienne = TTachePlanifiee::DefinirHorloge(&DateEssai);
  // Made after the clock is replaced, so that the start date of its purge task is computed from
  // the test's date.
  Gestion = Creer(Delai);
  TRef<ISessionUtilisateur> session = Client(TGUID::Nouveau());
  Gestion->FermerSession(session.Get(), false);
  // The sessions have their own clock, separate from that of the tasks. This makes the session old
  // enough; the lines below make the task due.
  THorlogeSessions::Maintenant += Delai;
  // Just before its second period: armed again, its timer is due at once.
  TTachePlanifiee* tache = Gestion->TachePurge();
  // Stops 1e-9 day, under a tenth of a millisecond, before the period ends, so that the timer
  // armed next has almost no time to wait.
  GDateEssai = tache->GetDateDebut() + tache->GetPeriode() - 1e-9;
  tache->SetActif(true);
  // Bounds the wait to ten seconds, so a purge that does not come fails the test and does not hang
  // it.
  const int64_t limite = TickCountMs() + 10000;
  while (Gestion->NbSessionsGelees() != 0 && TickCountMs() < limite) TBoucle::DuThread().Traiter(100);
  TTachePlanifiee::DefinirHorloge(ancienne);
  EXPECT_EQ(Gestion->NbSessionsGelees(), 0u);
  EXPECT_TRUE(Notifications->Contient(TNotificationsEssai::Ligne(u"SuppressionSession", session.Get())));
}

} // namespace GestionSessionsTest

namespace GestionSessionsTest {

namespace {

// The sessions alive, through their identities, which go with them.
class TQuiCompte : public TQuiAdminServeur {
  QL_CLASSE(TQuiCompte, TQuiAdminServeur)
public:
  explicit TQuiCompte(uint32_t AIdent) : TQuiAdminServeur(AIdent) { ++Vivantes; }
  ~TQuiCompte() override { --Vivantes; }
  // Atomic because identities are created and released on several threads. It is shared by the
  // tests and set back to 0 in SetUp.
  static inline std::atomic<int> Vivantes{0};
};

// Accepts whatever session is asked for, so that the sessions of a manager built with it are
// counted in Vivantes.
class TInstanciateurCompte : public TImplemente<TObjetInterfacable, IInstanciateurQui> {
  QL_CLASSE(TInstanciateurCompte, TObjetInterfacable)
public:
  bool EstConcernePar(TypeGenreSession, const TGUID&, void*, uint8_t, uint32_t) override { return true; }
  TQui* Creer(TypeGenreSession, const TGUID&, void*, uint8_t, uint32_t AIdent) override {
    return Nouveau<TQuiCompte>(AIdent);
  }
};

// When released, tells whether a line was announced by then.
class TTemoinAnnonce : public TImplemente<TObjetInterfacable, IDroitMarqueur> {
  QL_CLASSE(TTemoinAnnonce, TObjetInterfacable)
public:
  // Keeps raw pointers: the notifications and the integer must both outlive the object, as its
  // destructor uses them.
  TTemoinAnnonce(TNotificationsEssai* ANotifications, String ALigne, int* AVue)
      : FNotifications(ANotifications), FLigne(std::move(ALigne)), FVue(AVue) {}
  // Records the order of two events. It writes 1 if the line had been announced when the object
  // was released and 0 if not, so a value left at -1 means it was not released.
  ~TTemoinAnnonce() override { *FVue = FNotifications->Contient(FLigne) ? 1 : 0; }

private:
  TNotificationsEssai* FNotifications;
  String FLigne;
  int* FVue;
};

class TSessionsEntreThreads : public TGestionSessions {
protected:
  void SetUp() override {
    TGestionSessions::SetUp();
    TQuiCompte::Vivantes = 0;
  }
  // Replaces the manager made by SetUp, whose identities are not counted.
  void Compter(int64_t ADelai) { Gestion = Creer(ADelai, TRef<IInstanciateurQui>(Nouveau<TInstanciateurCompte>())); }
  // A client session of which the test keeps nothing but the identifier.
  TGUID NouveauClient(const TGUID& AId = TGUID::Nouveau()) { return Client(TGUID::Nouveau(), 12, false, AId)->GetIdSession(); }
};

} // namespace

// A call's session closed by another thread meanwhile: the call goes on
// with it, told it is no longer valid, and the session goes when the call
// gives the thread its previous context back.
TEST_F(TSessionsEntreThreads, UneSessionFermeeAilleursVitJusquAuRetourDeLAppel) {
  // No delay, so a closed session is not kept frozen. A frozen one would hold its identity and
  // hide what the test measures.
  Compter(0);
  const TGUID id = NouveauClient();
  std::promise<void> activee, fermee;
  String message;
  // Written by the thread and read after join, as is the message. The two promises fix the order:
  // activated, closed elsewhere, then used.
  int vivantesAvantRetour = -1;
  std::thread appel([&] {
    const TypeContexteRestaurationSession avant = Gestion->GetContexteRestauration();
    // A raw pointer on purpose: the test holds no reference, so the thread's current session is
    // what keeps the object alive.
    ISessionUtilisateur* session = Gestion->ActiverSession(id, true);
    activee.set_value();
    fermee.get_future().wait();
    message = MessageDe([&] { session->ConnaitExtension(IDroitMarqueur::IID); });
    vivantesAvantRetour = TQuiCompte::Vivantes;
    Gestion->RestaurerContexte(avant);
  });
  activee.get_future().wait();
  // The session is current on the other thread and not on this one, so the close happens at once
  // and is not put off.
  Gestion->FermerSessionClient(id, nullptr);
  EXPECT_FALSE(Gestion->ExisteSession(id, true));
  // Unregistered but not destroyed, as the call still has it for current.
  EXPECT_EQ(TQuiCompte::Vivantes, 1);
  fermee.set_value();
  appel.join();
  EXPECT_EQ(message, u"Session invalide");
  EXPECT_EQ(vivantesAvantRetour, 1);
  // Giving the previous context back released the last reference, and the identity went with the
  // session.
  EXPECT_EQ(TQuiCompte::Vivantes, 0);
}

// The close asked during a call of the call's own session happens when the
// context is given back at level 0, and the session it leaves still lives
// until the change is through: its temporary extensions are let go after
// the change is announced, not with the session at the close.
TEST_F(TSessionsEntreThreads, UneFermetureDemandeePendantLAppelAttendLeRetourDuContexte) {
  Compter(0);
  Gestion->CreerSessionApplicative();
  const TGUID id = NouveauClient();
  const TypeContexteRestaurationSession avant = Gestion->GetContexteRestauration();
  ASSERT_EQ(avant.NiveauImpersonnalisation, 0);
  ISessionUtilisateur* session = Gestion->ActiverSession(id, true);
  int annonceeAvant = -1;
  // The witness can be released in two ways, by the emptying of the temporary extensions or by the
  // end of the session. It notes whether the change of session had been announced by then.
  session->AjouterExtensionTemporaire(
      IDroitMarqueur::IID,
      TRef<IDroitMarqueur>(Nouveau<TTemoinAnnonce>(
                               Notifications.Get(),
                               TNotificationsEssai::Ligne(u"ChangementSessionCourante 0", Gestion->SessionApplicative().Get()),
                               &annonceeAvant))
          .Get());
  Gestion->FermerSession(session, true);
  // Built now, while the session exists, because the pointer must not be followed once the context
  // is restored.
  const String fermeture = TNotificationsEssai::Ligne(u"FermetureSession", session);
  // The application's identity and the client's: the close is waiting and nothing has been
  // released.
  EXPECT_EQ(TQuiCompte::Vivantes, 2);
  Notifications->Vider();
  // Carries out the waiting close, since it goes back to the application at level 0. Nothing else
  // holds the session afterwards.
  Gestion->RestaurerContexte(avant);
  EXPECT_EQ(Courante(), Gestion->SessionApplicative());
  EXPECT_TRUE(Notifications->Contient(fermeture));
  EXPECT_FALSE(Gestion->ExisteSession(id, true));
  // A 0 here would mean that the session, with its extensions, was released before the change was
  // complete.
  EXPECT_EQ(annonceeAvant, 1);
  EXPECT_EQ(TQuiCompte::Vivantes, 1);
}

// Calls on eight threads while another closes, freezes, purges and makes
// sessions again, and the table of the active ones grows and shrinks: every
// call finds a valid session with its right, or none, or one that says it
// was closed; nothing is lost and nothing outlives the manager.
TEST_F(TSessionsEntreThreads, DesSessionsSeFermentEtRevienentPendantQueLesAppelsTournent) {
  Compter(Delai);
  constexpr int NbSessions = 32, NbAppelants = 8, NbTours = 1500;
  std::vector<TGUID> ids;
  for (int i = 0; i < NbSessions; ++i) ids.push_back(NouveauClient());
  std::atomic<int> appelants{NbAppelants}, trouvees{0}, fermeesEnCours{0}, erreurs{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < NbAppelants; ++t)
    threads.emplace_back([&, t] {
      for (int tour = 0; tour < NbTours; ++tour) {
        // Spreads the threads over the 32 identifiers: thread 1 starts at 7, and thread 5 at 35 %
        // 32 = 3. Each then moves on by one, so the threads meet the closer at different places.
        const TGUID& id = ids[(t * 7 + tour) % NbSessions];
        try {
          const TypeContexteRestaurationSession avant = Gestion->GetContexteRestauration();
          // With false, an identifier that is absent at that moment gives null and not an
          // exception, which is a normal result here.
          if (ISessionUtilisateur* session = Gestion->ActiverSession(id, false)) {
            try {
              if (session->ConnaitExtension(IDroitMarqueur::IID)) ++trouvees;
              else ++erreurs;
            } catch (const Exception& e) {
              // The session was closed between its activation and its use. This message alone is
              // expected; another one counts as an error.
              if (e.Message() == u"Session invalide") ++fermeesEnCours;
              else ++erreurs;
            }
          }
          Gestion->RestaurerContexte(avant);
          if (tour % 16 == 0)
            if (TRef<ISessionUtilisateur> vue = Gestion->GetSession(id))
              if (vue->GetIdSession() != id) ++erreurs;
        } catch (...) {
          ++erreurs;
        }
      }
      // Tells the closing thread that one caller is done; its loop ends when the count reaches 0.
      --appelants;
    });
  std::thread fermeur([&] {
    for (int tour = 0; appelants > 0; ++tour) {
      const TGUID& id = ids[tour % NbSessions];
      // Alternates the two ways of closing, so that sessions leave by both while the callers look
      // them up.
      if (tour % 2 == 0) Gestion->FermerSessionClient(id, nullptr);
      else if (TRef<ISessionUtilisateur> session = Gestion->GetSession(id)) Gestion->FermerSession(session.Get(), false);
      // Puts the identifier back with a new token, so each round ends with the 32 sessions
      // registered whatever the close did.
      NouveauClient(id);
      if (tour % 50 == 0) Gestion->PurgerSessionsGelees(false);
      if (tour % 200 == 0) {
        // Enough to grow the table, then gone again.
        std::vector<TGUID> passage;
        for (int i = 0; i < 300; ++i) passage.push_back(NouveauClient());
        for (const TGUID& p : passage) Gestion->FermerSessionClient(p, nullptr);
      }
    }
  });
  // The callers are joined first, because their end is what lets the closing thread stop.
  for (std::thread& t : threads) t.join();
  fermeur.join();
  EXPECT_EQ(erreurs, 0);
  EXPECT_GT(trouvees, 0);
  // The 300 passing sessions were closed in the round that made them, which leaves the 32
  // identifiers.
  EXPECT_EQ(Gestion->NbSessionsActives(), static_cast<size_t>(NbSessions));
  for (const TGUID& id : ids) EXPECT_TRUE(Gestion->ExisteSession(id, false));
  Gestion->Finaliser();
  // The assignment releases the finalised manager. The new one uses the ordinary instantiator,
  // whose identities are not counted, so a value other than 0 below would be a session that
  // outlived its manager.
  Gestion = Creer(Delai);
  EXPECT_EQ(TQuiCompte::Vivantes, 0);
}

} // namespace GestionSessionsTest
