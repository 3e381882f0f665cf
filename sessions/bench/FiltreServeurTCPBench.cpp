// Connections a TCP server accepts per second on the loopback through the
// blacklisting's socket filter, its blacklist holding 1,000 entries of which
// half are blacklisted, beside the same listener without filter, in the
// same run.  Each iteration connects, waits until the server has opened the
// channel, and closes.  Compare the two rates (items per second).
#include "communication/ServeurSockets.h"
#include "communication/TimeoutInterlocuteur.h"
#include "communication/InterlocuteurServiceCommunication.h"
#include "communication/InvocateurInterlocuteur.h"
#include "communication/tests/OutilsCommunication.h"
#include "communication/UtilitairesWinsock.h"
#include "sessions/blacklistage/BlackListageServeurTCP.h"
#include "tests/support/DureesBanc.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace DetailFiltreServeurTCPBench {

// Counts the channels the server opens and ignores every other notification. The count is atomic,
// so the measuring loop may read it whichever thread reports an opening.
class TCompteurOuvertures : public TImplemente<TObjetInterfacable, IAbonneCommunication> {
public:
  void TraiterOuvertureCanal(uint64_t, const String&) override { ++Ouvertures; }
  void TraiterActivation() override {}
  void TraiterDesactivation() override {}
  void TraiterFermetureCanal(uint64_t) override {}
  void TraiterEnvoiDonnees(uint64_t, int32_t) override {}
  void TraiterReceptionDonnees(uint64_t, TBytes&) override {}
  void TraiterErreur(uint64_t, const String&, TypeGraviteErreurCommunication) override {}
  void TraiterTrace(const String&) override {}
  std::atomic<int64_t> Ouvertures{0};
};

// Binding to port 0 makes the kernel choose a free port, which getsockname then reads back. The
// socket is closed before returning so that the listener can bind the same port.
uint16_t PortLibreBench() {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t n = sizeof a;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
  ::close(s);
  return ntohs(a.sin_port);
}

// A clock that stands still: no entry ages during a run, so the blacklisted half stays blacklisted
// from the first iteration to the last.
int64_t GTickFiltre = 10000000;
int64_t HorlogeFiltre() { return GTickFiltre; }

// 1,000 peers of 10.0.0.0/16, every other one blacklisted.
TRef<TBlackListageServeurTCP> BlacklistagePeuple(TRefFiltreSocketsBlacklistage* AEmplacement) {
  using G = TypeGenreApplicationQuorlin;
  TRef<TBlackListageServeurTCP> b(Nouveau<TBlackListageServeurTCP>(
      AEmplacement, nullptr, nullptr, nullptr, TypeGenresApplicationsQuorlin{G::GAQ_ServeurDonnees},
      TypeGenresApplicationsQuorlin{G::GAQ_Client}, nullptr, String(), u"connexions_roduruziva", nullptr,
      &HorlogeFiltre));
  // Points then go to the address entries alone; the identifier passed below is empty anyway.
  b->SetModeBlackListageMachine(false);
  b->AvecMoteur([](TBlackListageClientServeur& AMoteur, TLimitationDemandeDePresence&) {
    for (int i = 0; i < 1000; ++i)
      AMoteur.EnregistrerResultatEvenement(u"EchangeDonnées", Format(u"10.0.%d.%d", {i / 250, i % 250 + 1}),
                                           String(), i % 2 == 0, u"bench");
    return 0;
  });
  return b;
}

// Runs one listener with AFiltre, or without any filter when it is null, so that both benchmarks
// differ in nothing else.
void MesurerAcceptations(benchmark::State& AEtat, IFiltreSockets* AFiltre) {
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TRef<TTimeoutInterlocuteur> timeout(Nouveau<TTimeoutInterlocuteur>());
  TRef<IFabriqueInvocateursInterlocuteurs> fabrique(
      Nouveau<TFabriqueInvocateursInterlocuteurs>(0x10, attente.Get(), timeout.Get()));
  const uint16_t port = PortLibreBench();
  TypeAdresseSocket adresse = ChaineVersAdresseSocket(FamilleIPv4, u"127.0.0.1");
  SetPortIPv4(adresse, port);
  TRef<IConnecteurServiceCommunication> connecteur(
      Nouveau<TConnecteurServeurSockets>(attente.Get(), AFiltre, adresse, fabrique.Get(), VersionEnveloppeProgrammes));
  TRef<TCompteurOuvertures> compteur(Nouveau<TCompteurOuvertures>());
  // Subscribed before the listener starts, so that no opening can go uncounted.
  connecteur->GetAbonnesCommunication()->Abonner(compteur.Get(), false);
  connecteur->Activer(true);
  sockaddr_in cible{};
  cible.sin_family = AF_INET;
  cible.sin_port = htons(port);
  cible.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  for (auto _ : AEtat) {
    // Read before connecting: the server may report the opening before connect returns, and a
    // later reading would then wait for an opening already counted.
    const int64_t avant = compteur->Ouvertures;
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // A successful connect only shows that the kernel completed the handshake; the filter and the
    // opening of the channel come after it, hence the wait on the count.
    if (::connect(s, reinterpret_cast<sockaddr*>(&cible), sizeof cible) != 0 ||
        !AttendreQue(attente.Get(), [&] { return compteur->Ouvertures > avant; }, 10000)) {
      ::close(s);
      // SkipWithError doesn't leave the loop by itself, so the break must follow.
      AEtat.SkipWithError("connection not accepted");
      break;
    }
    ::close(s);
  }
  AEtat.SetItemsProcessed(AEtat.iterations());
  // Stopped before the subscriber leaves, and before the locals it was built from are destroyed.
  connecteur->Activer(false);
  connecteur->GetAbonnesCommunication()->Desabonner(compteur.Get());
}

void AcceptationSansFiltre(benchmark::State& AEtat) { MesurerAcceptations(AEtat, nullptr); }
// Wall time, because the measuring thread spends part of each iteration waiting, which its CPU
// time would leave out.
BENCHMARK(AcceptationSansFiltre)->UseRealTime()->MinTime(QuorlinTest::DureeMinBanc(2.0));

void AcceptationParFiltreBlacklistage(benchmark::State& AEtat) {
  // Starts out null; the filter is read from it only once the blacklisting has been built around
  // it.
  TRef<TRefFiltreSocketsBlacklistage> emplacement = CreerReferenceIndirecte<TRef<IFiltreSockets>>(nullptr);
  TRef<TBlackListageServeurTCP> b = BlacklistagePeuple(emplacement.Get());
  // An undeclared event name is ignored silently, so an empty blacklist would otherwise be
  // measured without notice.
  if (b->GetListePostesConnectes().size() != 1000) {
    AEtat.SkipWithError("blacklist not filled");
    return;
  }
  MesurerAcceptations(AEtat, emplacement->Get().Get());
}
BENCHMARK(AcceptationParFiltreBlacklistage)->UseRealTime()->MinTime(QuorlinTest::DureeMinBanc(2.0));

} // namespace DetailFiltreServeurTCPBench
