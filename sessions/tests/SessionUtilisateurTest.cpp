// The user session and the manager of the open sessions: rights as
// extensions, an invalidated session, the session each thread works for.
#include "BaseElevesSessionEssai.h"

#include "foundation/DictionnaireExtensions.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Quorlin;
using namespace EssaiSessions;

namespace SessionUtilisateurTest {
using QuorlinTest::MessageDe;

namespace {

// Makes a new right at each call, so that two rights of the same type can be told apart by
// comparing references.
TRef<IInterface> Droit() { return TRef<IInterface>(TRef<IDroitEleves>(Nouveau<TDroitEleves>()).Get()); }

} // namespace

TEST(SessionUtilisateur, UnDroitEstUneExtensionEtLaTemporaireMasqueLaPermanente) {
  TRef<TSessionUtilisateur> session(Nouveau<TSessionUtilisateur>(
      TypeGenreSession::gsClientHttp, TGUID::Nouveau(), TGUID(), Nouveau<TQuiAdminServeur>(IdentAdministrateurServeur),
      TypeInfosQuiSession::Create(0, 2, 0, IdentAdministrateurServeur, 0)));
  EXPECT_FALSE(session->ConnaitExtension(IDroitEleves::IID));

  TRef<IInterface> permanent = Droit(), temporaire = Droit();
  // The temporary right goes in before the permanent one and is still the one found afterwards:
  // precedence comes from the dictionary, not from the order of the calls.
  session->AjouterExtensionTemporaire(IDroitEleves::IID, temporaire.Get());
  EXPECT_TRUE(session->ConnaitExtension(IDroitEleves::IID));
  session->AjouterExtension(IDroitEleves::IID, permanent.Get());
  TRef<IInterface> trouve;
  ASSERT_TRUE(session->TryGetExtension(IDroitEleves::IID, trouve));
  // The stored reference is a plain IInterface, so it is converted to the interface that was asked
  // for before the two are compared.
  EXPECT_EQ(trouve, Supports<IDroitEleves>(temporaire));
  // Taking the temporary right away uncovers the permanent one, which was kept underneath and not
  // replaced.
  session->RetirerExtensionTemporaire(IDroitEleves::IID);
  ASSERT_TRUE(session->TryGetExtension(IDroitEleves::IID, trouve));
  EXPECT_EQ(trouve, Supports<IDroitEleves>(permanent));
  EXPECT_TRUE(session->ConnaitExtension(IDroitEleves::IID));

  EXPECT_EQ(session->GetQui()->GetNom(0), u"Admin");
  EXPECT_EQ(session->GetInfosQui().Statut, StatutConnexionConsultation);

  // Invalidated: its identifier still answers, nothing else does.
  const TGUID id = session->GetIdSession();
  session->Invalider();
  EXPECT_FALSE(session->EstValide());
  EXPECT_EQ(session->GetIdSession(), id);
  for (const auto& question : std::vector<std::function<void()>>{
           [&] { session->GetQui(); }, [&] { session->ConnaitExtension(IDroitEleves::IID); },
           [&] { session->GetInfosQui(); }, [&] { session->AjouterExtension(IDroitEleves::IID, permanent.Get()); }})
    EXPECT_EQ(MessageDe(question), u"Session invalide");
}

TEST(GestionSessionsUtilisateurs, LaSessionCouranteEstCelleDuThreadEtLeContexteSeRestaure) {
  TRef<TGestionSessionsUtilisateurs> sessions(Nouveau<TGestionSessionsUtilisateurs>());
  TRef<TSessionUtilisateur> a = OuvrirSession(sessions.Get(), 1), b = OuvrirSession(sessions.Get(), 2);
  // Taken once and asked again throughout the test: the accessor looks up the current session at
  // each call, for the thread that calls.
  TRef<IAccesseurLectureSessionCourante> courante = sessions->GetAccesseurSessionCourante();

  // No session: the null identifier and -1.
  const TypeContexteRestaurationSession aucun = sessions->GetContexteRestauration();
  EXPECT_TRUE(aucun.IdSession.EstVide());
  EXPECT_EQ(aucun.NiveauImpersonnalisation, -1);

  EXPECT_EQ(sessions->ActiverSession(a->GetIdSession(), true), TRef<ISessionUtilisateur>(a.Get()));
  const TypeContexteRestaurationSession surA = sessions->GetContexteRestauration();
  EXPECT_EQ(surA.IdSession, a->GetIdSession());
  sessions->ActiverSession(b->GetIdSession(), true);
  EXPECT_EQ(courante->GetSessionCourante(), TRef<ISessionUtilisateur>(b.Get()));

  // Another thread works for no session until it chooses one.
  TRef<ISessionUtilisateur> vueDAilleurs(b.Get());
  std::thread([&] { vueDAilleurs = courante->GetSessionCourante(); }).join();
  EXPECT_EQ(vueDAilleurs, nullptr);

  sessions->RestaurerContexte(surA);
  EXPECT_EQ(courante->GetSessionCourante(), TRef<ISessionUtilisateur>(a.Get()));
  // Restoring the empty context is how a thread goes back to working for no session.
  sessions->RestaurerContexte(aucun);
  EXPECT_EQ(courante->GetSessionCourante(), nullptr);

  // Unknown sessions, the application's identifier, a closed session.
  const TGUID inconnu = TGUID::Nouveau();
  // The second argument chooses how an unknown session is reported: null with false, an error
  // naming the identifier with true.
  EXPECT_EQ(sessions->ActiverSession(inconnu, false), nullptr);
  EXPECT_EQ(MessageDe([&] { sessions->ActiverSession(inconnu, true); }),
            u"Erreur. Session utilisateur " + inconnu.EnChaine() + u" invalide");
  EXPECT_EQ(MessageDe([&] { sessions->GetSession(TGUID()); }), u"Erreur interne ! Session applicative usurpée ?");
  // Closing invalidates the session, but the test's own reference keeps the object alive, so its
  // state and its identifier can still be read.
  sessions->FermerSession(a.Get(), true);
  EXPECT_FALSE(a->EstValide());
  EXPECT_FALSE(sessions->ExisteSession(a->GetIdSession(), true));
  // Unlike ActiverSession with true, restoring a session that has gone raises no error, so a
  // caller can put its context back without first checking that the session is still open.
  sessions->RestaurerContexte(surA);  // closed since: no session is current
  EXPECT_EQ(courante->GetSessionCourante(), nullptr);

  // A session registered again under its identifier replaces the old one.
  TRef<TSessionUtilisateur> bis(Nouveau<TSessionUtilisateur>(TypeGenreSession::gsApi, b->GetIdSession(), TGUID(),
                                                             Nouveau<TQuiAdminServeur>(3), TypeInfosQuiSession()));
  sessions->EnregistrerSession(bis.Get());
  // The replaced session is invalidated, not merely forgotten, so whoever still holds it finds out
  // at the next use. Its identifier remains readable and now leads to the new session.
  EXPECT_FALSE(b->EstValide());
  EXPECT_EQ(sessions->GetSession(b->GetIdSession()), TRef<ISessionUtilisateur>(bis.Get()));
}

}  // namespace SessionUtilisateurTest
