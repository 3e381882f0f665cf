// The login tokens of the outbox die with the connection of the session
// they were given to, although the outbox's services live on a peer of their
// own: the program's session was opened on the process's main peer, under
// the identifier of its image of that one, and the connection is watched
// there.
#include "communication/tests/LiaisonEssai.h"
#include "sessions/tests/SessionsEssai.h"

#include "outbox/tests/ClientBBEEEssai.h"
#include "outbox/tests/OutboxEssai.h"

#include "outbox/I_ServiceAuthentificationBBEE.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace JetonsConnexionBBEETest {

TEST(JetonsConnexionBBEE, LeDepartDuProgrammeEmporteLesJetonsDonnesASaSession) {
  TDossierTemporaire dossier;
  TRef<TAttenteEssai> attente(Nouveau<TAttenteEssai>());
  // The controller's main peer, the outbox's peer linked to it, and a
  // program on a channel of its own.
  TProcessusEssai serveur(0xA000A8, attente.Get());
  TRef<TInterlocuteur> boite(
      Nouveau<TInterlocuteur>(0x100000, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr));
  RelierInterlocuteurs(serveur.Principal->CommeInterlocuteur(), boite->CommeInterlocuteur());
  TProcessusEssai programme(0x10, attente.Get());
  TLiaisonEssai liaison(programme.Principal.Get(), serveur.Principal.Get());
  attente->Liaisons.push_back(&liaison);
  liaison.Ouvrir();
  TGUID login;
  for (const TRef<IInterlocuteur>& image : programme.Images())
    if (image->GetIdInterlocuteurOrig() == serveur->GetIdentifiant()) login = image->GetIdentifiant();
  ASSERT_FALSE(login.EstVide());

  // The outbox's tokens have a watch of their own, as in the controller.
  TRef<TGestionDeconnexions> deconnexions(Nouveau<TGestionDeconnexions>(nullptr));
  TRef<TGestionDeconnexions> deconnexionsSessions(Nouveau<TGestionDeconnexions>(nullptr));
  TRef<TGestionSessionsUtilisateurs> sessions(Nouveau<TGestionSessionsUtilisateurs>(
      nullptr, nullptr, nullptr, 120000, deconnexionsSessions.Get(), &TickCountMs));
  sessions->AjouterInstanciateurQui(TRef<IInstanciateurQui>(Nouveau<EssaiSessions::TInstanciateurEssai>()).Get());
  {
    EssaiBBEE::TOutboxEssai outbox(dossier.CheminChaine(), boite->GetListeProxies(), boite->CommeInterlocuteur(),
                                   deconnexions.Get(), sessions.Get());
    // The program's session, as its login on the main peer opened it.
    TRef<ISessionUtilisateur> session = sessions->CreerSessionClientExecutable(
        4, 1, TypeVersion{2026, 1}, u"poste-client", false, TGUID(), false, TGUID::Nouveau(), TGUID::Nouveau(), login,
        serveur.Principal->CommeInterlocuteur(), 0, 0, 0, 7, 0, 3, true, 0);
    sessions->ActiverSession(session->GetIdSession(), true);
    TRef<IServiceAuthentification> authentification = Supports<IServiceAuthentification>(
        boite->GetListeProxies()->GetServiceDeGuid(IServiceAuthentification::IID));
    ASSERT_TRUE(authentification);
    TRef<EssaiBBEE::TRappelAjoutAdresse> ajout(Nouveau<EssaiBBEE::TRappelAjoutAdresse>());
    authentification->AjouterAdresseAsync(TypeLoginOffusque::Create(u"vie-scolaire@lycee.example"),
                                          TypeMotDePasseOffusque::Create(u"Cle-2026"),
                                          TypeLoginOffusque::Create(u"Ville ?"), TypeMotDePasseOffusque::Create(u"Brest"),
                                          false, TypeLoginOffusque::Create(u"CPE"), ajout.Get());
    ASSERT_EQ(U8(ajout->Attendre(attente.Get())), "ok");
    EXPECT_EQ(outbox.Jetons()->NombreJetons(), 1u);

    liaison.Fermer();
    EXPECT_EQ(outbox.Jetons()->NombreJetons(), 0u);
    sessions->RestaurerContexte(TypeContexteRestaurationSession{TGUID(), -1});
  }
  deconnexions->Liberer();
  deconnexionsSessions->Liberer();
  boite->Fermer();
}

} // namespace JetonsConnexionBBEETest
