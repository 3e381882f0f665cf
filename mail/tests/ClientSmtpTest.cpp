/*
 * Drives TClientSmtp against a scripted server on the loopback interface and checks both ends of
 * the dialogue. The scripted pair comes first because its port goes into the configuration, then
 * the callback that holds the mails and records the outcome, then the client, whose EnvoyerTout
 * runs the session. Afterwards the bytes the server got are compared with the script, and the
 * callback's errors, failed mails, sent mails and traces with the expected lists. Clear-text
 * dialogues come first, and the fixture near the end adds a test certificate authority for
 * STARTTLS. Two tests never call EnvoyerTout: one feeds capability lines straight to the parser,
 * the other expects the constructor to refuse its settings.
 */
#include "mail/smtp/ClientSmtp.h"

#include "mail/tests/PairSmtpScripte.h"
#include "security/Certificat.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace MailEssai;

namespace ClientSmtpTest {

namespace {

// Base settings that the tests then adjust. Encryption is off here, so a STARTTLS test has to set
// SansChiffrement back to false itself.
TypeConfigSmtp ConfigEnClair(uint16_t APort, bool AAvecAuthentification = false) {
  TypeConfigSmtp c;
  c.NomServeur = u"127.0.0.1";
  c.PortTcpServeur = APort;
  c.NomClient = u"client";
  c.SansChiffrement = true;
  c.TimeOut = 3000;
  // Needed by a client that is to send: with false, its constructor throws, as
  // ConfigurationIncompleteRefusee checks.
  c.Confirmes = true;
  // GenreAuthentification is not touched, so these credentials go with the default kind of
  // TypeConfigSmtp.
  if (AAvecAuthentification) {
    c.AvecAuthentification = true;
    c.Identifiant = TypeLoginOffusque::Create(u"jean");
    c.MotDePasse = TypeMotDePasseOffusque::Create(u"secret-Zz9");
  }
  return c;
}

// Prefix of a mail's failure text when the server refused a command; the reply follows with all
// its lines and line ends.
const String EchecEchange = u"Échec de l'échange avec le serveur de messagerie. Message du serveur :\r\n";

} // namespace

// Exact bytes of dialogues against a scripted server in clear text.
TEST(ClientSmtp, DialoguesScriptes) {
  // Each script step pairs the text awaited from the client with the reply to it; the first awaits
  // nothing because an SMTP server speaks first. Recu is everything the client sent, joined.
  // Erreurs holds errors of the whole session, Echecs one "mail:reason" per failed mail. When the
  // session itself fails, the reason stays empty, as in "m1:", since the cause is already in
  // Erreurs.
  struct Cas {
    const char* Nom;
    bool AvecAuthentification;
    bool SansChiffrement;
    TypeCourriersSmtp Courriers;
    std::vector<TypeEtapeScript> Script;
    std::string Recu;
    std::vector<String> Erreurs, Echecs, Envoyes;
  } cas[] = {
      {"salutation d'un proxy puis du serveur",
       false,
       true,
       {},
       {{"", "220 proxy ready\r\n220 mx ESMTP\r\n"}, {"EHLO client\r\n", "250 mx\r\n"}, {"QUIT\r\n", "221 bye\r\n"}},
       "EHLO client\r\nQUIT\r\n",
       {},
       {},
       {}},
      {"seule une méthode OAuth proposée pour un mot de passe",
       true,
       true,
       {Courrier(u"m1", u"a@x.fr", {u"b@x.fr"}, u"x\r\n")},
       {{"", "220 mx ESMTP\r\n"}, {"EHLO client\r\n", "250-mx\r\n250-AUTH XOAUTH2\r\n250 OK\r\n"}},
       "EHLO client\r\n",
       {u"Le serveur SMTP ne supporte pas la méthode d'authentification choisie."},
       {u"m1:"},
       {}},
      {"PIPELINING : enveloppe en une écriture, contenu protégé par des points",
       true,
       true,
       {Courrier(u"m1", u"a@x.fr", {u"d@x.fr", u"b@x.fr", u"c@x.fr", u"b@x.fr"}, u".x\r\n.\r\nfin\r\n")},
       {{"", "220 mx ESMTP\r\n"},
        {"EHLO client\r\n", "250-mx\r\n250-PIPELINING\r\n250 AUTH=LOGIN PLAIN\r\n"},
        {"AUTH PLAIN AGplYW4Ac2VjcmV0LVp6OQ==\r\n", "235 ok\r\n"},
        {"MAIL FROM: <a@x.fr>\r\nRCPT TO: <b@x.fr>\r\nRCPT TO: <c@x.fr>\r\nRCPT TO: <d@x.fr>\r\n",
         "250 ok\r\n250 ok\r\n250 ok\r\n250 ok\r\n"},
        {"DATA\r\n", "354 go\r\n"},
        {"..x\r\n..\r\nfin\r\n.\r\n", "250 queued\r\n"},
        {"QUIT\r\n", "221 bye\r\n"}},
       "EHLO client\r\nAUTH PLAIN AGplYW4Ac2VjcmV0LVp6OQ==\r\nMAIL FROM: <a@x.fr>\r\nRCPT TO: <b@x.fr>\r\n"
       "RCPT TO: <c@x.fr>\r\nRCPT TO: <d@x.fr>\r\nDATA\r\n..x\r\n..\r\nfin\r\n.\r\nQUIT\r\n",
       {},
       {},
       {u"m1"}},
      {"refus de DATA sur deux lignes, puis RSET pour le courrier suivant",
       false,
       true,
       {Courrier(u"m1", u"a@x.fr", {u"b@x.fr"}, u"un\r\n"), Courrier(u"m2", u"a@x.fr", {u"c@x.fr"}, u"deux\r\n")},
       {{"", "220 mx\r\n"},
        {"HELO client\r\n", "250 mx\r\n"},
        {"MAIL FROM: <a@x.fr>\r\n", "250 ok\r\n"},
        {"RCPT TO: <b@x.fr>\r\n", "250 ok\r\n"},
        {"DATA\r\n", "554-First line\r\n554 Second line\r\n"},
        {"RSET\r\n", "250 ok\r\n"},
        {"MAIL FROM: <a@x.fr>\r\n", "250 ok\r\n"},
        {"RCPT TO: <c@x.fr>\r\n", "250 ok\r\n"},
        {"DATA\r\n", "354 go\r\n"},
        {"deux\r\n.\r\n", "250 ok\r\n"},
        {"QUIT\r\n", "221 bye\r\n"}},
       "HELO client\r\nMAIL FROM: <a@x.fr>\r\nRCPT TO: <b@x.fr>\r\nDATA\r\nRSET\r\nMAIL FROM: <a@x.fr>\r\n"
       "RCPT TO: <c@x.fr>\r\nDATA\r\ndeux\r\n.\r\nQUIT\r\n",
       {},
       {u"m1:" + EchecEchange + u"554-First line\r\n554 Second line\r\n"},
       {u"m2"}},
      {"aucune méthode annoncée, en clair : pas de PLAIN par défaut",
       true,
       true,
       {Courrier(u"m1", u"a@x.fr", {u"b@x.fr"}, u"x\r\n")},
       {{"", "220 mx ESMTP\r\n"}, {"EHLO client\r\n", "250 mx\r\n"}},
       "EHLO client\r\n",
       {u"Le serveur SMTP ne supporte pas la méthode d'authentification choisie."},
       {u"m1:"},
       {}},
      {"silence après EHLO",
       false,
       true,
       {Courrier(u"m1", u"a@x.fr", {u"b@x.fr"}, u"x\r\n")},
       {{"", "220 mx ESMTP\r\n"}, {"EHLO client\r\n", ""}},
       "EHLO client\r\n",
       {u"Délai d'attente dépassé, le serveur SMTP n'a pas répondu."},
       {u"m1:"},
       {}},
      {"STARTTLS attendu mais pas proposé : ni AUTH ni courrier",
       true,
       false,
       {Courrier(u"m1", u"a@x.fr", {u"b@x.fr"}, u"x\r\n")},
       {{"", "220 mx ESMTP\r\n"}, {"EHLO client\r\n", "250-mx\r\n250 AUTH PLAIN\r\n"}, {"QUIT\r\n", "221 bye\r\n"}},
       "EHLO client\r\nQUIT\r\n",
       {u"Le serveur SMTP ne propose pas STARTTLS : envoi refusé sans chiffrement."},
       {u"m1:"},
       {}},
      {"adresses impossibles : seul ce courrier échoue",
       false,
       true,
       {Courrier(u"m1", u"a@x.fr", {u"b@x.fr>\r\nRCPT TO:<z@y.fr"}, u"x\r\n"),
        Courrier(u"m2", u"a@x.fr", {u"jérôme@x.fr"}, u"x\r\n"),
        Courrier(u"m3", u"a@x.fr", {u"b@exemple-é.fr"}, u"x\r\n")},
       {{"", "220 mx ESMTP\r\n"},
        {"EHLO client\r\n", "250 mx\r\n"},
        {"MAIL FROM: <a@x.fr>\r\n", "250 ok\r\n"},
        {"RCPT TO: <b@xn--exemple--i1a.fr>\r\n", "250 ok\r\n"},
        {"DATA\r\n", "354 go\r\n"},
        {"x\r\n.\r\n", "250 ok\r\n"},
        {"QUIT\r\n", "221 bye\r\n"}},
       "EHLO client\r\nMAIL FROM: <a@x.fr>\r\nRCPT TO: <b@xn--exemple--i1a.fr>\r\nDATA\r\nx\r\n.\r\nQUIT\r\n",
       {},
       {u"m1:Adresse e-mail incorrecte \"b@x.fr>\r\nRCPT TO:<z@y.fr\"",
        u"m2:L'adresse e-mail « jérôme@x.fr » contient, avant « @ », des caractères accentués ou spéciaux que le "
        u"serveur de messagerie n'accepte pas (il ne propose pas l'extension SMTPUTF8) : donnez à ce destinataire "
        u"une adresse sans accent, ou passez par un serveur de messagerie qui les accepte."},
       {u"m3"}},
      {"SMTPUTF8 proposé : l'adresse et l'en-tête tels qu'écrits, le courrier déclaré SMTPUTF8",
       false,
       true,
       {Courrier(u"m1", u"a@x.fr", {u"élève@exemple.fr"}, u"TO: élève@exemple.fr\r\n\r\nx\r\n"),
        Courrier(u"m2", u"a@x.fr", {u"b@x.fr"}, u"Reply-To: rép@x.fr\r\n\r\ny\r\n")},
       {{"", "220 mx ESMTP\r\n"},
        {"EHLO client\r\n", "250-mx\r\n250 SMTPUTF8\r\n"},
        {"MAIL FROM: <a@x.fr> SMTPUTF8\r\n", "250 ok\r\n"},
        {"RCPT TO: <élève@exemple.fr>\r\n", "250 ok\r\n"},
        {"DATA\r\n", "354 go\r\n"},
        {"TO: élève@exemple.fr\r\n\r\nx\r\n.\r\n", "250 ok\r\n"},
        {"MAIL FROM: <a@x.fr> SMTPUTF8\r\n", "250 ok\r\n"},
        {"RCPT TO: <b@x.fr>\r\n", "250 ok\r\n"},
        {"DATA\r\n", "354 go\r\n"},
        {"Reply-To: rép@x.fr\r\n\r\ny\r\n.\r\n", "250 ok\r\n"},
        {"QUIT\r\n", "221 bye\r\n"}},
       "EHLO client\r\nMAIL FROM: <a@x.fr> SMTPUTF8\r\nRCPT TO: <élève@exemple.fr>\r\nDATA\r\n"
       "TO: élève@exemple.fr\r\n\r\nx\r\n.\r\nMAIL FROM: <a@x.fr> SMTPUTF8\r\nRCPT TO: <b@x.fr>\r\nDATA\r\n"
       "Reply-To: rép@x.fr\r\n\r\ny\r\n.\r\nQUIT\r\n",
       {},
       {},
       {u"m1", u"m2"}},
  };
  // Two rows are easy to misread. In the PIPELINING row the recipients d, b, c, b go out as b, c,
  // d: sorted, with the duplicate dropped. Its content ".x", ".", "fin" becomes "..x", "..",
  // "fin", because a line starting with a point gets a second one and a lone point ends the mail.
  // In the row with impossible addresses, m1 and m2 fail before any MAIL FROM, so the server sees
  // only m3, its domain converted to ASCII.
  for (Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TPairSmtpScripte pair(c.Script);
    TypeConfigSmtp config = ConfigEnClair(pair.Port(), c.AvecAuthentification);
    // Replaces the value ConfigEnClair has just set; the STARTTLS row is the one that asks for
    // encryption.
    config.SansChiffrement = c.SansChiffrement;
    // The row with a silent server waits for this delay to run out, so it is kept well under the
    // 3000 of ConfigEnClair. Every other reply has to arrive within it too.
    config.TimeOut = 400;
    TRef<TCallBackEssai> callback(Nouveau<TCallBackEssai>(c.Courriers));
    // The last argument false means a real sending; DecouverteSansAuthNiCourrier passes true for a
    // probe.
    TClientSmtp client(config, callback.Get(), false);
    client.EnvoyerTout();
    // Equality over the whole dialogue also catches a command too many. After a missing
    // authentication method or a timeout, for example, not even QUIT may follow the EHLO.
    EXPECT_EQ(pair.Recu(), c.Recu);
    EXPECT_EQ(callback->FErreurs, c.Erreurs);
    EXPECT_EQ(callback->FEchecs, c.Echecs);
    EXPECT_EQ(callback->FEnvoyes, c.Envoyes);
    // The row is recognised by the start of its name, so renaming it would silently drop this
    // check.
    if (std::string(c.Nom).starts_with("PIPELINING")) {
      // One write for the whole envelope.
      size_t ecritures = 0;
      // A trace starting with ">> " is one write by the client, so commands sent together share a
      // single entry.
      for (const String& t : callback->FTraces)
        if (t.starts_with(u">> MAIL FROM")) {
          ++ecritures;
          EXPECT_NE(t.find(u"RCPT TO: <d@x.fr>"), String::npos);
        }
      // Without this count the loop would also pass if no trace matched. The row has one mail,
      // hence one envelope.
      EXPECT_EQ(ecritures, 1u);
    }
    // Neither the password nor its Base64 ever reaches a trace.
    for (const String& t : callback->FTraces) {
      // Runs for each row, but the PIPELINING row is the one that gets as far as sending the
      // credentials.
      EXPECT_EQ(t.find(u"secret-Zz9"), String::npos);
      EXPECT_EQ(t.find(u"AGplYW4Ac2VjcmV0LVp6OQ"), String::npos);
    }
  }
}

// Checks one capability line at a time, without a dialogue. Both "AUTH=" and "AUTH " introduce the
// list and the order of methods does not matter, but a lower-case keyword gives 0, and so does
// PLAINX, which must not pass for PLAIN.
TEST(ClientSmtp, CapacitesAuth) {
  struct Cas {
    String Ligne;
    // A mask with one bit per method, combined with |; 0 means that no method was recognised.
    TypeMethodesAuthSmtp Attendu;
  } cas[] = {
      {u"AUTH=LOGIN PLAIN\r\n", BitMethodeAuth(TypeMethodeAuthSmtp::masPlain) | BitMethodeAuth(TypeMethodeAuthSmtp::masLogin)},
      {u"AUTH PLAIN LOGIN XOAUTH2\r\n", BitMethodeAuth(TypeMethodeAuthSmtp::masPlain) |
                                            BitMethodeAuth(TypeMethodeAuthSmtp::masLogin) |
                                            BitMethodeAuth(TypeMethodeAuthSmtp::masXOAuth2)},
      {u"AUTH OAUTHBEARER\r\n", BitMethodeAuth(TypeMethodeAuthSmtp::masOauthBearer)},
      {u"auth plain\r\n", 0},
      {u"AUTH PLAINX\r\n", 0},
  };
  // A bare listening socket shared by the clients of all rows. Nothing here accepts on it or
  // answers.
  int port = 0;
  const int ecoute = QuorlinTest::Pairs::EcouterLocal(port);
  for (const Cas& c : cas) {
    // A new callback and client for each row, so that methods found in one line cannot show up in
    // the result of the next.
    TRef<TCallBackEssai> callback(Nouveau<TCallBackEssai>());
    TypeConfigSmtp config = ConfigEnClair(static_cast<uint16_t>(port));
    TClientSmtp client(config, callback.Get(), true);
    client.AnalyserCapacite(c.Ligne);
    // EXPECT rather than ASSERT: a fatal failure would leave the test before the socket is closed
    // below.
    EXPECT_EQ(client.FMethodesAuthSupportees, c.Attendu) << U8(c.Ligne);
  }
  ::close(ecoute);
}

// A probe reads what the server offers and leaves: it neither authenticates nor sends the mail
// waiting in the callback.
TEST(ClientSmtp, DecouverteSansAuthNiCourrier) {
  TPairSmtpScripte pair({{"", "220 mx ESMTP\r\n"},
                         {"EHLO client\r\n", "250-mx\r\n250-AUTH LOGIN XOAUTH2\r\n250 OK\r\n"},
                         {"QUIT\r\n", "221 bye\r\n"}});
  TypeConfigSmtp config = ConfigEnClair(pair.Port());
  config.Confirmes = false;  // a probe needs no complete settings
  config.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
  TRef<TCallBackEssai> callback(Nouveau<TCallBackEssai>(TypeCourriersSmtp{Courrier(u"m1", u"a@x.fr", {u"b@x.fr"}, u"x\r\n")}));
  TClientSmtp client(config, callback.Get(), true);
  client.EnvoyerTout();
  EXPECT_EQ(pair.Recu(), "EHLO client\r\nQUIT\r\n");
  // ConfigEnClair was not asked for authentication; the client turned it on in its own
  // configuration because the server announced AUTH.
  EXPECT_TRUE(client.FConfigSmtp.AvecAuthentification);
  // The configured kind is offered (XOAUTH2): it stays.
  EXPECT_EQ(client.FConfigSmtp.GenreAuthentification, TypeGenreAuthentificationSmtp::gasOAuth);
  EXPECT_TRUE(callback->FErreurs.empty());
  // The waiting mail is reported neither as failed nor as sent, unlike in a session that breaks
  // off.
  EXPECT_TRUE(callback->FEchecs.empty() && callback->FEnvoyes.empty());
}

// A request made before the session starts must not be lost: the client reads the greeting, then
// sends QUIT in place of EHLO.
TEST(ClientSmtp, InterruptionDemandeeAvantLaReponse) {
  TPairSmtpScripte pair({{"", "220 mx ESMTP\r\n"}, {"QUIT\r\n", "221 bye\r\n"}});
  TRef<TCallBackEssai> callback(Nouveau<TCallBackEssai>(TypeCourriersSmtp{Courrier(u"m1", u"a@x.fr", {u"b@x.fr"}, u"x\r\n")}));
  TClientSmtp client(ConfigEnClair(pair.Port()), callback.Get(), false);
  // Asked from another thread, as a service being stopped would do. Joining before EnvoyerTout
  // makes sure the request is in place, which keeps the expected dialogue the same on each run.
  std::thread autre([&] { client.DemanderInterruption(u"arrêt du service"); });
  autre.join();
  client.EnvoyerTout();
  EXPECT_EQ(pair.Recu(), "QUIT\r\n");
  EXPECT_EQ(callback->FErreurs,
            std::vector<String>{u"L'envoi de courriers électroniques a été interrompu (arrêt du service)"});
  // The reason for stopping is in the session error, so the mail fails with an empty one.
  EXPECT_EQ(callback->FEchecs, std::vector<String>{u"m1:"});
}

TEST(ClientSmtp, RepliesTropLonguesFatales) {
  // Two ways to be too long: a single line of 3006 bytes, or 100 lines of 1006 bytes, 100600 in
  // all, each much shorter than the first. Both are followed by a proper last line, "250 OK", so
  // the refusal comes from the size and not from a reply left open.
  const std::string longue = "250-" + std::string(3000, 'x') + "\r\n";
  std::string beaucoup;
  for (int i = 0; i < 100; ++i) beaucoup += "250-" + std::string(1000, 'y') + "\r\n";
  for (const std::string& reponse : {longue, beaucoup}) {
    TPairSmtpScripte pair({{"", "220 mx ESMTP\r\n"}, {"EHLO client\r\n", reponse + "250 OK\r\n"}});
    TRef<TCallBackEssai> callback(Nouveau<TCallBackEssai>());
    TClientSmtp client(ConfigEnClair(pair.Port()), callback.Get(), false);
    client.EnvoyerTout();
    EXPECT_EQ(pair.Recu(), "EHLO client\r\n");  // closed without QUIT
    EXPECT_EQ(callback->FErreurs, std::vector<String>{u"La réponse du serveur SMTP est trop longue."});
  }
}

// The constructor itself refuses, before any exchange, so no scripted server is started. The probe
// above accepts the same unconfirmed settings because its last argument is true.
TEST(ClientSmtp, ConfigurationIncompleteRefusee) {
  TRef<TCallBackEssai> callback(Nouveau<TCallBackEssai>());
  TypeConfigSmtp config = ConfigEnClair(25);
  config.Confirmes = false;
  EXPECT_EQ(QuorlinTest::MessageDe([&] { TClientSmtp client(config, callback.Get(), false); }),
            u"Les paramètres d'envoi des e-mails sont incomplets.");
}

} // namespace ClientSmtpTest

namespace ClientSmtpTest {

namespace {

// A scripted server behind a certificate of a test authority trusted through
// the machine's "ROOT" folder.
class ClientSmtpTLS : public ::testing::Test {
protected:
  // Order matters: the authority must exist before it signs, and the ROOT folder before the copy,
  // since copy_file does not create directories. Both certificate roots, machine and user, move
  // into the test's own folder, so the result does not depend on what the computer trusts.
  void SetUp() override {
    FAutorite = std::make_unique<QuorlinTest::Pairs::TAutoriteEssai>(FDossier.Chemin());
    FAutorite->Signer("serveur", "localhost");
    DefinirRacineMagasinsCertificats(true, U((FDossier.Chemin() / "machine").string()));
    DefinirRacineMagasinsCertificats(false, U((FDossier.Chemin() / "utilisateur").string()));
    std::filesystem::create_directories(FDossier.Chemin() / "machine" / "ROOT");
    std::filesystem::copy_file(FAutorite->Certificat(), FDossier.Chemin() / "machine" / "ROOT" / "autorite.pem");
  }
  // The roots outlive the fixture object, so they are set again after each test; otherwise later
  // tests would keep looking in this test's folder.
  void TearDown() override {
    DefinirRacineMagasinsCertificats(true, u"");
    DefinirRacineMagasinsCertificats(false, u"");
  }
  // Builds the server's TLS identity from the PKCS#12 file of the certificate signed in SetUp. The
  // import password has to match the one the file was written with, and the first certificate
  // found is the one used.
  TRef<IInfoIdentificationTLS> IdentificationServeur() {
    const std::string p12 = QuorlinTest::Pairs::Lire(FAutorite->Pkcs12("serveur"));
    return CreerInfoIdentificationTLSServeur(ImporterPfx(TBytes(p12.begin(), p12.end()),
                                                         TypeMotDePasseOffusque::Create(u"x"),
                                                         TypeOptionStockageClesPriveesPfx::oscProcessus, false)
                                                 ->Certificats()
                                                 .front()
                                                 .Get(),
                                             false);
  }

  // Declared before FAutorite, so it is destroyed after it: the authority never outlives the
  // folder it was created in.
  QuorlinTest::Pairs::TDossier FDossier{"smtp-tls"};
  std::unique_ptr<QuorlinTest::Pairs::TAutoriteEssai> FAutorite;
};

} // namespace

// What the server says before encryption must not count afterwards. The first EHLO offers
// PIPELINING and PLAIN, the second only LOGIN, so the client has to authenticate with LOGIN. The
// extra true in the STARTTLS step makes the server switch to TLS once it has replied.
TEST_F(ClientSmtpTLS, CapacitesAnnonceesEnClairOubliees) {
  TPairSmtpScripte pair({{"", "220 mx ESMTP\r\n"},
                         {"EHLO client\r\n", "250-mx\r\n250-PIPELINING\r\n250-AUTH PLAIN LOGIN\r\n250 STARTTLS\r\n"},
                         {"STARTTLS\r\n", "220 go\r\n", true},
                         {"EHLO client\r\n", "250-mx\r\n250 AUTH LOGIN\r\n"},
                         {"AUTH LOGIN\r\n", "334 VXNlcm5hbWU6\r\n"},
                         {"amVhbg==\r\n", "334 UGFzc3dvcmQ6\r\n"},
                         {"c2VjcmV0LVp6OQ==\r\n", "235 ok\r\n"},
                         {"QUIT\r\n", "221 bye\r\n"}},
                        IdentificationServeur().Get());
  TypeConfigSmtp config = ConfigEnClair(pair.Port(), true);
  config.SansChiffrement = false;
  TRef<TCallBackEssai> callback(Nouveau<TCallBackEssai>());
  TClientSmtp client(config, callback.Get(), false);
  client.EnvoyerTout();
  // The record runs on across the switch to TLS, with the later commands in decrypted form.
  EXPECT_EQ(pair.Recu(), "EHLO client\r\nSTARTTLS\r\nEHLO client\r\nAUTH LOGIN\r\namVhbg==\r\nc2VjcmV0LVp6OQ==\r\nQUIT\r\n");
  EXPECT_EQ(callback->FErreurs, std::vector<String>{});
  // PIPELINING was only said in clear: one line per write.
  std::vector<String> envois;
  // Keeps the client's writes only, in order, leaving out the other trace entries.
  for (const String& t : callback->FTraces)
    if (t.starts_with(u">> ")) envois.push_back(t);
  // The two answers that carry the login and the password appear masked, with just their line end
  // visible.
  EXPECT_EQ(envois, (std::vector<String>{u">> EHLO client<cr><lf>", u">> STARTTLS<cr><lf>", u">> EHLO client<cr><lf>",
                                         u">> AUTH LOGIN<cr><lf>", u">> <masqué><cr><lf>", u">> <masqué><cr><lf>",
                                         u">> QUIT<cr><lf>"}));
}

// Under TLS a server that announces no AUTH line still gets AUTH PLAIN. The table above has the
// opposite case: the same silence in clear text ends in an error, without any credentials sent.
TEST_F(ClientSmtpTLS, PlainParDefautSousTLS) {
  TPairSmtpScripte pair({{"", "220 mx ESMTP\r\n"},
                         {"EHLO client\r\n", "250-mx\r\n250 STARTTLS\r\n"},
                         {"STARTTLS\r\n", "220 go\r\n", true},
                         {"EHLO client\r\n", "250 mx\r\n"},
                         {"AUTH PLAIN AGplYW4Ac2VjcmV0LVp6OQ==\r\n", "235 ok\r\n"},
                         {"QUIT\r\n", "221 bye\r\n"}},
                        IdentificationServeur().Get());
  TypeConfigSmtp config = ConfigEnClair(pair.Port(), true);
  config.SansChiffrement = false;
  TRef<TCallBackEssai> callback(Nouveau<TCallBackEssai>());
  TClientSmtp client(config, callback.Get(), false);
  client.EnvoyerTout();
  EXPECT_EQ(pair.Recu(), "EHLO client\r\nSTARTTLS\r\nEHLO client\r\nAUTH PLAIN AGplYW4Ac2VjcmV0LVp6OQ==\r\nQUIT\r\n");
  EXPECT_EQ(callback->FErreurs, std::vector<String>{});
}

// The server adds a line right behind its "220 go", before any handshake, and the client must
// break off. If it went on, the clear bytes left in its buffer could be read as part of the
// encrypted session, here as an offer of PIPELINING. The step has no true because the handshake is
// never reached.
TEST_F(ClientSmtpTLS, OctetsEnClairApresStartTlsFatals) {
  TPairSmtpScripte pair({{"", "220 mx ESMTP\r\n"},
                         {"EHLO client\r\n", "250-mx\r\n250 STARTTLS\r\n"},
                         {"STARTTLS\r\n", "220 go\r\n250-PIPELINING\r\n"}},
                        IdentificationServeur().Get());
  TypeConfigSmtp config = ConfigEnClair(pair.Port(), true);
  config.SansChiffrement = false;
  TRef<TCallBackEssai> callback(Nouveau<TCallBackEssai>(TypeCourriersSmtp{Courrier(u"m1", u"a@x.fr", {u"b@x.fr"}, u"x\r\n")}));
  TClientSmtp client(config, callback.Get(), false);
  client.EnvoyerTout();
  // Nothing follows STARTTLS, not even QUIT.
  EXPECT_EQ(pair.Recu(), "EHLO client\r\nSTARTTLS\r\n");
  EXPECT_EQ(callback->FErreurs, std::vector<String>{u"Le serveur SMTP a envoyé des données non chiffrées après STARTTLS."});
  EXPECT_EQ(callback->FEchecs, std::vector<String>{u"m1:"});
}

} // namespace ClientSmtpTest
