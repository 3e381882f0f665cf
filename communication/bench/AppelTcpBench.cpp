// Round trip of a small synchronous remote call over TCP on the loopback, by
// both paths (the communication services' socket endpoints, plain and under
// TLS, and the older transport's client-server module), with both sides in
// this process, beside the round trip of one byte over a bare loopback TCP
// connection between two threads, in the same run.
#include "../tests/OutilsTcp.h"
#include "AllerRetourEssai.h"
#include "communication/ServeurSockets.h"
#include "communication/ServiceCommVclCS.h"
#include "security/CertificatAutoSigne.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <netinet/tcp.h>
#include <unistd.h>
#include <thread>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

void AppelSynchronePointsDAttacheSockets(benchmark::State& AEtat) {
  TEnvironnementCanaux environnement;
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  const TypeAdresseSocket adresse = Adresse(FamilleIPv4, u"127.0.0.1", PortLibre(FamilleIPv4));
  TServeurCanauxEssai serveur(attente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
    return TRef<IConnecteurServiceCommunication>(
        Nouveau<TConnecteurServeurSockets>(attente.Get(), nullptr, adresse, AFabrique, VersionEnveloppeProgrammes));
  });
  TClientCanauxEssai client(attente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
    return TRef<IConnecteurServiceCommunication>(
        Nouveau<TConnecteurClientSocket>(attente.Get(), adresse, AFabrique, VersionEnveloppeProgrammes));
  });
  MesurerAppels(AEtat, client, 0);
}
BENCHMARK(AppelSynchronePointsDAttacheSockets)->UseRealTime();

// The same call when both ends carry the channel under TLS (the server's
// certificate made for the run, pinned by the client).
void AppelSynchronePointsDAttacheSocketsTls(benchmark::State& AEtat) {
  TEnvironnementCanaux environnement;
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  char modele[] = "/tmp/quorlin-bench-tls-XXXXXX";
  if (!::mkdtemp(modele)) {
    AEtat.SkipWithError("mkdtemp");
    return;
  }
  const String fichier = Utf8VersChaine(modele) + u"/serveur.pem";
  TRef<ICertificat> certificat = CertificatServeurAutoSigne(fichier, u"bench");
  ::unlink(ChaineVersUtf8(fichier).c_str());
  ::rmdir(modele);
  TRef<IInfoIdentificationTLS> tlsServeur = CreerInfoIdentificationTLSServeur(certificat.Get(), false);
  TRef<IInfoIdentificationTLS> tlsClient =
      CreerInfoIdentificationTLSClientEpingle(u"127.0.0.1", EmpreinteEpinglage(certificat.Get()));
  const TypeAdresseSocket adresse = Adresse(FamilleIPv4, u"127.0.0.1", PortLibre(FamilleIPv4));
  TServeurCanauxEssai serveur(attente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
    return TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurServeurSockets>(
        attente.Get(), nullptr, adresse, AFabrique, VersionEnveloppeProgrammes, tlsServeur.Get()));
  });
  TClientCanauxEssai client(attente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
    return TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurClientSocket>(
        attente.Get(), adresse, AFabrique, VersionEnveloppeProgrammes, tlsClient.Get()));
  });
  MesurerAppels(AEtat, client, 0);
}
BENCHMARK(AppelSynchronePointsDAttacheSocketsTls)->UseRealTime();

void AppelSynchroneModuleClientServeur(benchmark::State& AEtat) {
  TEnvironnementCanaux environnement;
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  const TypeAdresseSocket adresse = Adresse(FamilleIPv4, u"127.0.0.1", PortLibre(FamilleIPv4));
  TServeurCanauxEssai serveur(attente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
    TRef<TQlServeurLicences> module(Nouveau<TQlServeurLicences>(nullptr, TypeProduitsQuorlin{}, nullptr, nullptr));
    module->SetAdresseServeur(adresse);
    return TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurVclCS>(module.Get(), attente.Get(), AFabrique));
  });
  TClientCanauxEssai client(attente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
    TRef<TQlClient> module(Nouveau<TQlClient>(nullptr, nullptr, nullptr));
    module->SetAdresseServeur(adresse);
    return TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurVclCS>(module.Get(), attente.Get(), AFabrique));
  });
  MesurerAppels(AEtat, client, 0);
}
BENCHMARK(AppelSynchroneModuleClientServeur)->UseRealTime();

void PingPongTcpBouclage(benchmark::State& AEtat) {
  const uint16_t port = PortLibre(FamilleIPv4);
  const TypeAdresseSocket adresse = Adresse(FamilleIPv4, u"127.0.0.1", port);
  int ecoute = socket(AF_INET, SOCK_STREAM, 0);
  int un = 1;
  setsockopt(ecoute, SOL_SOCKET, SO_REUSEADDR, &un, sizeof un);
  if (bind(ecoute, reinterpret_cast<const sockaddr*>(&adresse), sizeof(sockaddr_in)) != 0 || listen(ecoute, 1) != 0) {
    AEtat.SkipWithError("listen");
    return;
  }
  std::thread echo([ecoute] {
    int fd = accept(ecoute, nullptr, nullptr);
    int un = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
    char c;
    while (read(fd, &c, 1) == 1 && write(fd, &c, 1) == 1) {
    }
    close(fd);
  });
  TClientBrut client;
  client.Connecter(adresse);
  setsockopt(client.Fd, IPPROTO_TCP, TCP_NODELAY, &un, sizeof un);
  char c = 'x';
  for (auto _ : AEtat) {
    if (write(client.Fd, &c, 1) != 1 || read(client.Fd, &c, 1) != 1) AEtat.SkipWithError("ping-pong");
  }
  close(client.Fd);
  client.Fd = -1;
  echo.join();
  close(ecoute);
}
BENCHMARK(PingPongTcpBouclage)->UseRealTime();

} // namespace
