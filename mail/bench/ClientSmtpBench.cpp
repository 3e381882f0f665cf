// 1,000 mails of 10 KB through the SMTP client to Node's smtp-server over
// STARTTLS (PLAIN), beside a bare client in the same run: the same
// transactions, encoded beforehand, on one TLS connection, each waiting for
// the replies the protocol makes every client wait for (the envelope and
// DATA pipelined, as the server allows, then the text once DATA is accepted,
// then its acceptance).  Both count mails per second.
#include "mail/smtp/ClientSmtp.h"
#include "mail/tests/PairSmtpScripte.h"
#include "platform/crypto/Crypto.h"
#include "security/Certificat.h"
#include "security/ContexteSecuriteTLS.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/DureesBanc.h"

#include <benchmark/benchmark.h>
#include <poll.h>
#include <sys/socket.h>

using namespace Quorlin;
using namespace QuorlinTest::Pairs;

namespace {

// Each iteration sends this many mails, and the rate counters multiply it by the iteration count.
constexpr int NombreCourriers = 1000;
// A lower bound, in characters: Donnees stops at the first whole line that reaches it.
constexpr size_t TailleCourrier = 10 * 1024;

// One server for the whole run, behind a certificate of a test authority.
struct TServeurBanc {
  // Members are destroyed in reverse order, so the server's process object goes before the
  // directory that holds its key, configuration and log.
  TDossier Dossier{"bench-smtp"};
  std::unique_ptr<TAutoriteEssai> Autorite;
  std::unique_ptr<TProcessus> Serveur;
  int Port = 0;
  TServeurBanc() {
    Autorite = std::make_unique<TAutoriteEssai>(Dossier.Chemin());
    Autorite->Signer("serveur", "localhost");
    fs::create_directories(Dossier.Chemin() / "machine" / "ROOT");
    fs::create_directories(Dossier.Chemin() / "recus");
    // The authority's certificate has to be under ROOT, and the store root moved to this tree,
    // before a client opens TLS and looks for the issuer of the server's certificate.
    fs::copy_file(Autorite->Certificat(), Dossier.Chemin() / "machine" / "ROOT" / "ca.pem");
    DefinirRacineMagasinsCertificats(true, U((Dossier.Chemin() / "machine").string()));
    const fs::path pairs = fs::path(QUORLIN_SOURCES) / "tests" / "peers";
    if (!fs::exists(pairs / "node_modules" / "smtp-server"))
      throw std::runtime_error("smtp-server is missing: run scripts/setup.sh");
    Port = PortLibre();
    const fs::path d = Dossier.Chemin();
    // The login and password here must match those both benchmarks send, and "implicite" is false
    // because both start in clear and go through STARTTLS.
    Ecrire(d / "config.json", "{\"port\":" + std::to_string(Port) + ",\"implicite\":false,\"cle\":\"" +
                                  (d / "serveur.key").string() + "\",\"certificat\":\"" + (d / "serveur.pem").string() +
                                  "\",\"methodes\":[\"PLAIN\"],\"identifiant\":\"jean\",\"motDePasse\":\"mdp\","
                                  "\"jeton\":\"\",\"dossier\":\"" + (d / "recus").string() + "\"}");
    Serveur = std::make_unique<TProcessus>(
        std::vector<std::string>{ProgrammeRequis("node", "nodejs"), (pairs / "serveur-smtp.js").string(),
                                 (d / "config.json").string()},
        d / "serveur.log");
    // Without this wait the first connection could come before the server listens. On failure its
    // log goes into the exception, the only trace left of the cause.
    if (!AttendrePort(Port)) throw std::runtime_error("smtp-server did not start: " + Lire(d / "serveur.log"));
  }
};

// Built by the first benchmark that asks and shared by the next. If the constructor throws, the
// static stays uninitialised and the next call tries again.
TServeurBanc& Serveur() {
  static TServeurBanc s;
  return s;
}

// Mail 0 has 19 characters of header and blank line, then 128 lines of 80, so 10,259 in all. No
// line begins with a dot and the text ends with a line break, which lets ClientSmtpNu append the
// final dot without any escaping.
String Donnees(int ANumero) {
  String d = u"Subject: banc " + Utf8VersChaine(std::to_string(ANumero)) + u"\r\n\r\n";
  const String ligne = String(78, u'x') + u"\r\n";
  while (d.size() < TailleCourrier) d += ligne;
  return d;
}

TypeCourriersSmtp CourriersBanc() {
  TypeCourriersSmtp c;
  for (int i = 0; i < NombreCourriers; ++i) c.push_back(MailEssai::Courrier(u"m", u"a@x.fr", {u"b@y.fr"}, Donnees(i)));
  return c;
}

void ClientSmtp(benchmark::State& AEtat) {
  TServeurBanc& serveur = Serveur();
  TypeConfigSmtp config;
  config.NomServeur = u"127.0.0.1";
  config.PortTcpServeur = static_cast<uint16_t>(serveur.Port);
  config.NomClient = u"banc";
  config.AvecAuthentification = true;
  config.Identifiant = TypeLoginOffusque::Create(u"jean");
  config.MotDePasse = TypeMotDePasseOffusque::Create(u"mdp");
  config.Confirmes = true;
  for (auto _ : AEtat) {
    // Building the 1,000 mails is kept out of the measure. The connection, the login and the
    // destruction of the client and callback at the end of the body are counted.
    AEtat.PauseTiming();
    TRef<MailEssai::TCallBackEssai> callback(Nouveau<MailEssai::TCallBackEssai>(CourriersBanc()));
    callback->FGarderTraces = false;
    AEtat.ResumeTiming();
    TClientSmtp client(config, callback.Get(), false);
    client.EnvoyerTout();
    if (callback->FEnvoyes.size() != NombreCourriers) AEtat.SkipWithError("some mails were not sent");
  }
  // kIsRate divides the total by the elapsed time, wall-clock here because of UseRealTime: 3
  // iterations in 6 s give 3000 / 6 = 500 mails per second.
  AEtat.counters["courriers/s"] = benchmark::Counter(double(NombreCourriers) * double(AEtat.iterations()),
                                                     benchmark::Counter::kIsRate);
}

// A bare client on the same TLS context: commands and replies by hand.
class TClientBrut {
public:
  explicit TClientBrut(int APort) : FSocket(Connecter(APort)) {}
  ~TClientBrut() { ::close(FSocket); }
  // Sends in clear until DemarrerTLS has set FContexte. After that the text goes through the
  // context and only the bytes it gives back reach the socket.
  void Ecrire(const std::string& ATexte) {
    TBytes b(ATexte.begin(), ATexte.end());
    if (FContexte) {
      FContexte->EnvoyerDonnees(b);
      b = FContexte->LireDonneesAEnvoyer();
    }
    Transmettre(b);
  }
  // Reads until AFin has been seen ANombre times at the start of a line.
  void AttendreLignes(const std::string& AFin, int ANombre) {
    // Lines that don't match are dropped. Callers pass the code with its space, since "250 " marks
    // the last line of a reply while "250-" announces another one.
    int vus = 0;
    for (;;) {
      size_t p;
      while ((p = FClair.find("\r\n")) != std::string::npos) {
        if (FClair.compare(0, AFin.size(), AFin) == 0) ++vus;
        FClair.erase(0, p + 2);
        // What follows the matched line stays in FClair for the next wait.
        if (vus == ANombre) return;
      }
      LireUnPeu(-1);
    }
  }
  void DemarrerTLS() {
    // The reply to STARTTLS must have been consumed before this. From here on LireUnPeu hands what
    // it receives to the context and sends back the handshake's answers itself, so the loop below
    // only has to read.
    FContexte = CreerContexteSecuriteTLS(CreerInfoIdentificationTLSClient(u"127.0.0.1", false, nullptr).Get());
    FContexte->Demarrer();
    Transmettre(FContexte->LireDonneesAEnvoyer());
    while (FContexte->Etat() < EtatTLSEtabli) LireUnPeu(-1);
  }
private:
  void Transmettre(const TBytes& AOctets) {
    size_t e = 0;
    while (e < AOctets.size()) {
      // send may take only part of the buffer, hence the loop. MSG_NOSIGNAL turns a closed
      // connection into an error instead of a signal that would end the process.
      const ssize_t n = ::send(FSocket, AOctets.data() + e, AOctets.size() - e, MSG_NOSIGNAL);
      if (n <= 0) throw std::runtime_error("send");
      e += static_cast<size_t>(n);
    }
  }
  void LireUnPeu(int AAttente) {
    pollfd p{FSocket, POLLIN, 0};
    // Nothing is read when poll fails or times out. The callers loop, so they simply ask again.
    if (::poll(&p, 1, AAttente) <= 0) return;
    uint8_t t[65536];
    const ssize_t n = ::recv(FSocket, t, sizeof t, 0);
    // Zero means the peer closed, which would otherwise keep AttendreLignes waiting for ever.
    if (n <= 0) throw std::runtime_error("connection closed");
    if (!FContexte) {
      FClair.append(reinterpret_cast<char*>(t), static_cast<size_t>(n));
      return;
    }
    FContexte->RecevoirDonnees(TBytes(t, t + n));
    // The context may owe the server bytes after any input, above all during the handshake. With
    // nothing to send, Transmettre does nothing.
    Transmettre(FContexte->LireDonneesAEnvoyer());
    const TBytes c = FContexte->LireDonneesRecues();
    FClair.append(c.begin(), c.end());
  }

  int FSocket;
  TRef<IContexteSecuriteTLS> FContexte;
  // Received text, already decrypted, that AttendreLignes has not consumed yet.
  std::string FClair;
};

void ClientSmtpNu(benchmark::State& AEtat) {
  TServeurBanc& serveur = Serveur();
  const std::string enveloppe = "MAIL FROM: <a@x.fr>\r\nRCPT TO: <b@y.fr>\r\nDATA\r\n";
  std::vector<std::string> textes;
  for (int i = 0; i < NombreCourriers; ++i) textes.push_back(U8(Donnees(i)) + ".\r\n");
  // PLAIN is an empty authorisation identity, NUL, the login, NUL, the password: 9 bytes here. The
  // NULs are built apart because a literal turned into a string stops at the first one.
  const std::string plain = std::string(1, '\0') + "jean" + std::string(1, '\0') + "mdp";
  const std::string auth = "AUTH PLAIN " + EncoderBase64(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()) + "\r\n";
  for (auto _ : AEtat) {
    TClientBrut c(serveur.Port);
    c.AttendreLignes("220 ", 1);
    c.Ecrire("EHLO banc\r\n");
    c.AttendreLignes("250 ", 1);
    c.Ecrire("STARTTLS\r\n");
    c.AttendreLignes("220 ", 1);
    c.DemarrerTLS();
    // What the server announced before TLS no longer counts, so the client must introduce itself
    // again.
    c.Ecrire("EHLO banc\r\n");
    c.AttendreLignes("250 ", 1);
    c.Ecrire(auth);
    c.AttendreLignes("235 ", 1);
    for (const std::string& texte : textes) {
      c.Ecrire(enveloppe);
      // The sender's and the recipient's 250 come before it.
      c.AttendreLignes("354 ", 1);
      // The wait for 354 has already dropped the two 250 replies of the envelope, so the next 250
      // can only be the acceptance of this text.
      c.Ecrire(texte);
      c.AttendreLignes("250 ", 1);
    }
    c.Ecrire("QUIT\r\n");
  }
  AEtat.counters["courriers/s"] = benchmark::Counter(double(NombreCourriers) * double(AEtat.iterations()),
                                                     benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(ClientSmtpNu)->Unit(benchmark::kMillisecond)->Iterations(QuorlinTest::IterationsBanc(3))->UseRealTime();
BENCHMARK(ClientSmtp)->Unit(benchmark::kMillisecond)->Iterations(QuorlinTest::IterationsBanc(3))->UseRealTime();
