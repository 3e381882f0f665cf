// Bulk data from a client to a server through two TLS contexts in memory
// (64 KiB per iteration, after the handshake), beside the same through a bare
// pair of OpenSSL connections over memory buffers, in the same run.
#include "security/ContexteSecuriteTLS.h"
#include "tests/support/PairsReseauEssai.h"

#include <benchmark/benchmark.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>

using namespace Quorlin;
using namespace QuorlinTest::Pairs;

namespace {

constexpr size_t TailleBloc = 64 * 1024;

struct TCertificatsBanc {
  TDossier Dossier{"bench-tls"};
  std::unique_ptr<TAutoriteEssai> Autorite;
  TCertificatsBanc() {
    Autorite = std::make_unique<TAutoriteEssai>(Dossier.Chemin());
    Autorite->Signer("serveur", "localhost");
    Autorite->Pkcs12("serveur");
    std::filesystem::create_directories(Dossier.Chemin() / "machine" / "ROOT");
    std::filesystem::copy_file(Autorite->Certificat(), Dossier.Chemin() / "machine" / "ROOT" / "ca.pem");
    DefinirRacineMagasinsCertificats(true, U((Dossier.Chemin() / "machine").string()));
  }
};

TCertificatsBanc& Certificats() {
  static TCertificatsBanc c;
  return c;
}

void FluxParContextes(benchmark::State& AEtat) {
  const std::string p12 = Lire(Certificats().Dossier.Chemin() / "serveur.p12");
  const TRef<ICertificat> certificat = ImporterPfx(TBytes(p12.begin(), p12.end()), TypeMotDePasseOffusque::Create(u"x"),
                                                   TypeOptionStockageClesPriveesPfx::oscProcessus, false)
                                           ->Certificats()
                                           .front();
  const TRef<IContexteSecuriteTLS> serveur =
      CreerContexteSecuriteTLS(CreerInfoIdentificationTLSServeur(certificat.Get(), false).Get());
  const TRef<IContexteSecuriteTLS> client =
      CreerContexteSecuriteTLS(CreerInfoIdentificationTLSClient(u"localhost", false, nullptr).Get());
  client->Demarrer();
  serveur->Demarrer();
  for (int i = 0; i < 10; ++i) {
    serveur->RecevoirDonnees(client->LireDonneesAEnvoyer());
    client->RecevoirDonnees(serveur->LireDonneesAEnvoyer());
  }
  const TBytes bloc(TailleBloc, 'b');
  for (auto _ : AEtat) {
    client->EnvoyerDonnees(bloc);
    serveur->RecevoirDonnees(client->LireDonneesAEnvoyer());
    if (serveur->LireDonneesRecues().size() != TailleBloc) AEtat.SkipWithError("lost data");
  }
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations() * TailleBloc));
}
BENCHMARK(FluxParContextes)->UseRealTime();

void FluxParOpensslNu(benchmark::State& AEtat) {
  const std::filesystem::path d = Certificats().Dossier.Chemin();
  SSL_CTX* cs = SSL_CTX_new(TLS_server_method());
  SSL_CTX* cc = SSL_CTX_new(TLS_client_method());
  SSL_CTX_use_certificate_file(cs, (d / "serveur.pem").c_str(), SSL_FILETYPE_PEM);
  SSL_CTX_use_PrivateKey_file(cs, (d / "serveur.key").c_str(), SSL_FILETYPE_PEM);
  SSL_CTX_load_verify_locations(cc, (d / "ca.pem").c_str(), nullptr);
  SSL_CTX_set_verify(cc, SSL_VERIFY_PEER, nullptr);
  SSL* s = SSL_new(cs);
  SSL* c = SSL_new(cc);
  BIO* versServeur = BIO_new(BIO_s_mem());
  BIO* versClient = BIO_new(BIO_s_mem());
  BIO_set_mem_eof_return(versServeur, -1);
  BIO_set_mem_eof_return(versClient, -1);
  BIO_up_ref(versServeur);
  BIO_up_ref(versClient);
  SSL_set_bio(s, versServeur, versClient);
  SSL_set_bio(c, versClient, versServeur);
  SSL_set_accept_state(s);
  SSL_set_connect_state(c);
  SSL_set1_host(c, "localhost");
  for (int i = 0; i < 10; ++i) {
    SSL_do_handshake(c);
    SSL_do_handshake(s);
  }
  std::vector<uint8_t> bloc(TailleBloc, 'b'), recu(TailleBloc);
  for (auto _ : AEtat) {
    for (size_t debut = 0; debut < TailleBloc; debut += 16384) SSL_write(c, bloc.data() + debut, 16384);
    size_t total = 0;
    for (int n; (n = SSL_read(s, recu.data(), static_cast<int>(recu.size()))) > 0;) total += static_cast<size_t>(n);
    if (total != TailleBloc) AEtat.SkipWithError("lost data");
  }
  AEtat.SetBytesProcessed(static_cast<int64_t>(AEtat.iterations() * TailleBloc));
  SSL_free(c);
  SSL_free(s);
  SSL_CTX_free(cc);
  SSL_CTX_free(cs);
  ERR_clear_error();
}
BENCHMARK(FluxParOpensslNu)->UseRealTime();

} // namespace
