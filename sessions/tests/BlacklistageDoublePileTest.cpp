// The TCP server's blacklisting on a real dual-stack listener of the older
// transport: an IPv6 peer ("[::1]" in its channel description) that sends
// one unreadable frame is refused by the filter from its next connection
// on, while an IPv4 peer of the same listener still connects.
#include "communication/CommunicationTcp.h"
#include "communication/tests/OutilsCommunication.h"
#include "communication/tests/OutilsTcp.h"
#include "platform/reseau/ComposantsSockets.h"
#include "sessions/blacklistage/BlackListageServeurTCP.h"
#include "sessions/tests/BlacklistageEssai.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Quorlin;
using namespace QuorlinTest;

namespace BlacklistageDoublePileTest {

// 1: the server's first order came, 0: closed at once.
int Verdict(TClientBrut& APair) {
  // Waits up to 3000 ms for a single byte; its value does not matter, since a refused connection
  // gets none.
  TBytes octet;
  if (APair.Recevoir(octet, 1, 3000)) return 1;
  // The third result, -1, means silence on an open connection, so a slow server is not taken for a
  // refusal.
  return APair.EstFerme() ? 0 : -1;
}

TEST(BlacklistageDoublePile, UnPairIPv6EstRefuseApresUneTrameIllisible) {
  using G = TypeGenreApplicationQuorlin;
  // The clock stands still unless a test moves it, so the suspension cannot run out before the
  // last connections are tried.
  BlacklistageEssai::GTick = 20000000;
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  // The callback keeps a bare pointer to attente, which is why the wake-up is withdrawn at the
  // end, while attente still lives.
  const uint64_t reveil = TComposantsSockets::AjouterReveil([a = attente.Get()] { a->Reveiller(); });
  // The slot starts with a null filter and is handed to both the blacklisting and the server: it
  // is what links the two.
  TRef<TRefFiltreSocketsBlacklistage> emplacement = CreerReferenceIndirecte<TRef<IFiltreSockets>>(nullptr);
  TRef<TBlackListageServeurTCP> blacklistage(Nouveau<TBlackListageServeurTCP>(
      emplacement.Get(), nullptr, nullptr, nullptr, TypeGenresApplicationsQuorlin{G::GAQ_ServeurDonnees},
      TypeGenresApplicationsQuorlin{G::GAQ_Client}, nullptr, String(), u"connexions_roduruziva", nullptr,
      &BlacklistageEssai::HorlogeEssai));
  blacklistage->SetModeBlackListageMachine(false);
  TRef<IInvocateurMultiple<IAbonneCommunication>> abonnes =
      TInvocateurMultiple::Creer<IAbonneCommunication>(TypeGestionExceptionInvocationMultiple::geiAbandonner);
  blacklistage->AbonnerCommunication(abonnes.Get());
  {
    TCommunicationTcpServeur serveur(emplacement.Get());
    // Port 0 lets the system choose a free port, read back from the socket once the server is
    // active.
    serveur.SetAdresseServeur(Adresse(FamilleIPv6, u"::", 0));
    serveur.SetAbonneCommunication(abonnes->Invocateur().Get());
    serveur.SetGenreProduit(TypeProduitQuorlin::PQL_VN);
    serveur.SetGenreApplication(TypeGenreApplicationQuorlin::GAQ_Roduruziva);
    TCommunicationTcpServeur* p = &serveur;
    // This send gives an accepted client the byte that Verdict waits for.
    serveur.SurCommunicationPrete = [p](TypeIdentConnexion ALocal, TypeIdentConnexion ADirect, TypeIdentConnexion,
                                        TypeIdentConnexion) {
      p->EnvoyerIdentConnexion(ADirect, ALocal, ADirect, ALocal, ADirect);
    };
    ASSERT_TRUE(serveur.Activer());
    const uint16_t port = PortDEcoute(serveur.Socket()->SocketHandle());
    auto attendre = [&](std::function<bool()> ATest) { return AttendreQue(attente.Get(), std::move(ATest)); };
    // Adds -2 for a connection that could not be made. The blocking read runs on its own thread
    // while this one waits on attente; v is read only after the join.
    auto verdictDe = [&](const char16_t* AHote, uint16_t AFamille) {
      TClientBrut pair;
      if (!pair.Connecter(Adresse(AFamille, AHote, port))) return -2;
      int v = -1;
      std::atomic<bool> fini = false;
      std::thread lecteur([&] {
        v = Verdict(pair);
        fini = true;
      });
      attendre([&] { return fini.load(); });
      lecteur.join();
      return v;
    };

    // Shows that ::1 is accepted before the fault, so the later 0 can be put down to the frame.
    EXPECT_EQ(verdictDe(u"::1", FamilleIPv6), 1);
    {
      const size_t canaux = blacklistage->NombreCanaux();
      TClientBrut fautif;
      ASSERT_TRUE(fautif.Connecter(Adresse(FamilleIPv6, u"::1", port)));
      // The server must have registered the new channel before the bytes leave.
      ASSERT_TRUE(attendre([&] { return blacklistage->NombreCanaux() > canaux; }));
      ASSERT_TRUE(fautif.Envoyer(TBytes(16, uint8_t('X'))));
      // Sixteen bytes is the length of an IPv6 address, so an IPv4 entry cannot satisfy the test.
      auto ipv6Suspendue = [&] {
        bool r = false;
        for (const TypeIPPosteConnecte& e : blacklistage->GetListePostesConnectes())
          r |= e.IP.size() == 16 && e.EnBlackListe;
        return r;
      };
      // The suspension is set asynchronously; connecting again before it shows could still be
      // accepted.
      EXPECT_TRUE(attendre(ipv6Suspendue));
    }
    EXPECT_EQ(verdictDe(u"::1", FamilleIPv6), 0);
    EXPECT_EQ(verdictDe(u"127.0.0.1", FamilleIPv4), 1);
    serveur.Desactiver();
  }
  TComposantsSockets::RetirerReveil(reveil);
}

} // namespace BlacklistageDoublePileTest
