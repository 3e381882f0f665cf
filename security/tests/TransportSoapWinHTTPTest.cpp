#include "foundation/AttenteBloquante.h"
#include "platform/http/ClientHttp.h"
#include "platform/rtl/Flux.h"
#include "security/Certificat.h"
#include "security/TransportSoapWinHTTP.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace Quorlin;
using namespace QuorlinTest;
using namespace QuorlinTest::Pairs;

namespace {

const char* const FauteSoap11 =
    "<s:Envelope xmlns:s='http://schemas.xmlsoap.org/soap/envelope/'><s:Body><s:Fault>"
    "<faultcode>s:Server</faultcode><faultstring>refus</faultstring></s:Fault></s:Body></s:Envelope>";
const char* const FauteSoap12 =
    "<e:Envelope xmlns:e='http://www.w3.org/2003/05/soap-envelope'><e:Body><e:Fault/></e:Body></e:Envelope>";

// Canned answers by path; every request's headers and body go to a log.
const char* const ServeurSoap = R"PY(
import http.server, sys
FAUTE11 = sys.argv[3].encode()
REPONSES = {
  '/faute500': (500, 'text/xml; charset=utf-8', FAUTE11),
  '/html500': (500, 'text/html', 'Erreur interne <b>é</b>'.encode()),
  '/latin500': (500, 'text/html', b'Erreur \xe9'),
  '/pasxml404': (404, 'text/xml', b'ceci n est pas du XML'),
  '/faute200': (200, 'text/xml', FAUTE11),
  '/ok': (200, 'text/xml', b'<ok/>'),
}
class H(http.server.BaseHTTPRequestHandler):
  def do_POST(self):
    corps = self.rfile.read(int(self.headers.get('Content-Length', 0)))
    with open(sys.argv[2], 'ab') as f:
      f.write(('%s|%s|%s|' % (self.path, self.headers.get('Content-Type'), self.headers.get('SOAPAction'))).encode() + corps + b'\n')
    code, type_, reponse = REPONSES[self.path.split('?')[0]]
    self.send_response(code)
    self.send_header('Content-Type', type_)
    self.send_header('Content-Length', str(len(reponse)))
    self.end_headers()
    self.wfile.write(reponse)
  def log_message(self, *a): pass
http.server.HTTPServer(('127.0.0.1', int(sys.argv[1])), H).serve_forever()
)PY";

class TransportSoap : public ::testing::Test {
protected:
  void SetUp() override {
    FPort = PortLibre();
    Ecrire(FDossier.Chemin() / "serveur.py", ServeurSoap);
    FServeur = std::make_unique<TProcessus>(
        std::vector<std::string>{ProgrammeRequis("python3", "python3"), (FDossier.Chemin() / "serveur.py").string(),
                                 std::to_string(FPort), Journal().string(), FauteSoap11},
        FDossier.Chemin() / "serveur.log");
    ASSERT_TRUE(AttendrePort(FPort)) << Lire(FDossier.Chemin() / "serveur.log");
    TypeInfoCreationSessionClientsHttp info;
    info.UserAgent = u"Quorlin essai";
    info.InfoProxy.GenreConfig = 1;
    FSession = std::make_unique<TSessionClientsHttp>(info);
  }

  fs::path Journal() const { return FDossier.Chemin() / "requetes.log"; }

  TRef<TTransportSoapWinHTTP> Transport(const std::string& AChemin, uint32_t AOptions = 0) {
    TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();
    TRef<TTransportSoapWinHTTP> t(Nouveau<TTransportSoapWinHTTP>(
        U("http://127.0.0.1:" + std::to_string(FPort) + AChemin), FSession.get(), attente.Get(), String(), nullptr, true,
        nullptr, TypeTimeOutsSoap{5000, 5000, 5000, 5000}));
    t->SetOptions(AOptions);
    return t;
  }

  TDossierTemporaire FDossier;
  int FPort = 0;
  std::unique_ptr<TProcessus> FServeur;
  std::unique_ptr<TSessionClientsHttp> FSession;
};

} // namespace

TEST(TransportSoapEntetes, HeaderBlocksOfBothVersions) {
  EXPECT_EQ(EntetesRequeteSoap(false, String(), String()), u"Content-Type: text/xml; charset=utf-8\r\nSOAPAction:\r\n");
  EXPECT_EQ(EntetesRequeteSoap(false, u"urn:Agir", u"X-Essai: 1"),
            u"Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"urn:Agir\"\r\nX-Essai: 1");
  EXPECT_EQ(EntetesRequeteSoap(false, u"\"\"", String()), u"Content-Type: text/xml; charset=utf-8\r\nSOAPAction: \"\"\r\n");
  EXPECT_EQ(EntetesRequeteSoap(true, u"urn:Agir", String()),
            u"Content-Type: application/soap+xml; charset=utf-8;action=\"urn:Agir\"\r\n");
}

TEST(TransportSoapEntetes, FaultsAreRecognisedOnlyInTheirVersionsNamespace) {
  auto octets = [](const char* s) { return TBytes(s, s + std::strlen(s)); };
  struct TCas {
    const char* Corps;
    const char16_t* Type;
    bool Soap12;
    bool Faute;
  } cas[] = {
      {FauteSoap11, u"text/xml", false, true},
      {FauteSoap11, u"text/xml", true, false},
      {FauteSoap12, u"application/soap+xml", true, true},
      {FauteSoap11, u"text/html", false, false},
      {"pas du xml", u"text/xml", false, false},
      {"<!DOCTYPE x SYSTEM 'http://127.0.0.1:9/x.dtd'><x/>", u"text/xml", false, false},
      {"<ok/>", u"text/xml", false, false},
  };
  for (const TCas& c : cas) EXPECT_EQ(EstFauteSoap(octets(c.Corps), c.Type, c.Soap12), c.Faute) << c.Corps;
}

TEST_F(TransportSoap, Soap11SendsItsActionHeaderAndGetsTheAnswer) {
  auto t = Transport("/ok?x=1");
  t->BeforeExecute(String());
  TBytesStream reponse;
  t->Execute(u"<requête/>", reponse);
  EXPECT_EQ(std::string(reponse.Bytes().begin(), reponse.Bytes().end()), "<ok/>");
  EXPECT_EQ(Lire(Journal()), "/ok?x=1|text/xml; charset=utf-8||<requête/>\n");
}

TEST_F(TransportSoap, Soap12PutsTheActionInTheContentTypeOnly) {
  auto t = Transport("/ok", OptionTransportSoap12);
  t->BeforeExecute(u"urn:Agir");
  TBytesStream requete(TBytes{'<', 'a', '/', '>'});
  std::unique_ptr<TStream> reponse(t->Execute(requete));
  EXPECT_EQ(reponse->Size(), 5);
  EXPECT_EQ(Lire(Journal()), "/ok|application/soap+xml; charset=utf-8;action=\"urn:Agir\"|None|<a/>\n");
}

TEST_F(TransportSoap, HttpErrorsWithoutAFaultRaiseWithTheirStatus) {
  struct TCas {
    const char* Chemin;
    int32_t Code;  // 0: the answer is handed on
    const char16_t* Message;
  } cas[] = {
      {"/faute500", 0, nullptr},
      {"/faute200", 0, nullptr},
      {"/html500", 500, u"Erreur interne <b>é</b>"},
      {"/latin500", 500, u"Erreur é"},
      {"/pasxml404", 404, u"ceci n est pas du XML"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Chemin);
    auto t = Transport(c.Chemin);
    TBytesStream reponse(TBytes{'x'});
    TBytesStream requete(TBytes{'<', 'a', '/', '>'});
    if (c.Code == 0) {
      t->Execute(requete, reponse);
      EXPECT_EQ(std::string(reponse.Bytes().begin(), reponse.Bytes().end()), FauteSoap11);
      continue;
    }
    try {
      t->Execute(requete, reponse);
      ADD_FAILURE() << "no exception";
    } catch (const EExceptionSoapWinhttp& e) {
      EXPECT_EQ(e.CodeHttp(), c.Code);
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

namespace {

// Answers a POST with the common name of the certificate the client
// presented; the handshake fails without one the authority signed.
const char* const ServeurSoapCertificatClient = R"PY(
import http.server, ssl, sys
class H(http.server.BaseHTTPRequestHandler):
  protocol_version = 'HTTP/1.1'
  def do_POST(self):
    self.rfile.read(int(self.headers.get('Content-Length', 0)))
    sujet = dict(x[0] for x in self.connection.getpeercert()['subject'])['commonName'].encode()
    self.send_response(200)
    self.send_header('Content-Type', 'text/plain')
    self.send_header('Content-Length', str(len(sujet)))
    self.end_headers()
    self.wfile.write(sujet)
  def log_message(self, *a): pass
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(sys.argv[2], sys.argv[3])
ctx.load_verify_locations(sys.argv[4])
ctx.verify_mode = ssl.CERT_REQUIRED
s = http.server.ThreadingHTTPServer(('127.0.0.1', int(sys.argv[1])), H)
s.socket = ctx.wrap_socket(s.socket, server_side=True)
s.serve_forever()
)PY";

TBytes LireOctetsEssai(const fs::path& AFichier) {
  const std::string s = Lire(AFichier);
  return TBytes(s.begin(), s.end());
}

} // namespace

TEST(TransportSoapCertificatClient, TheCertificateIsPresentedToAServerThatRequiresOne) {
  TDossier dossier("soapcert");
  TAutoriteEssai autorite(dossier.Chemin());
  autorite.Signer("serveur", "localhost");
  autorite.Signer("client", "Client SOAP", "extendedKeyUsage=clientAuth\n");
  TAutoriteEssai autre(dossier.Chemin(), "autre");
  autre.Signer("intrus", "Intrus", "extendedKeyUsage=clientAuth\n");
  const int port = PortLibre();
  Ecrire(dossier.Chemin() / "serveur.py", ServeurSoapCertificatClient);
  TProcessus serveur({ProgrammeRequis("python3", "python3"), (dossier.Chemin() / "serveur.py").string(),
                      std::to_string(port), (dossier.Chemin() / "serveur.pem").string(),
                      (dossier.Chemin() / "serveur.key").string(), autorite.Certificat().string()},
                     dossier.Chemin() / "serveur.log");
  ASSERT_TRUE(AttendrePort(port)) << Lire(dossier.Chemin() / "serveur.log");

  TypeInfoCreationSessionClientsHttp info;
  info.InfoProxy.GenreConfig = 1;
  info.FichierAutoritesCertification = U(autorite.Certificat().string());
  TSessionClientsHttp session(info);
  auto importer = [](const fs::path& AConteneur) {
    return ImporterPfx(LireOctetsEssai(AConteneur), TypeMotDePasseOffusque::Create(u"x"),
                       TypeOptionStockageClesPriveesPfx::oscProcessus, false)
        ->Certificats()
        .front();
  };
  auto envoyer = [&](ICertificat* ACertificat) {
    TRef<TAttenteBloquante> attente = Nouveau<TAttenteBloquante>();
    TRef<TTransportSoapWinHTTP> t(Nouveau<TTransportSoapWinHTTP>(
        U("https://127.0.0.1:" + std::to_string(port) + "/"), &session, attente.Get(), String(), ACertificat, true,
        nullptr, TypeTimeOutsSoap{5000, 5000, 5000, 5000}));
    const TBytes r = t->EnvoyerRequeteSoap(TBytes{'<', 'a', '/', '>'});
    return std::string(r.begin(), r.end());
  };

  // The connection and TLS session the certificate opened are kept alive:
  // a request without it must not ride on them.
  EXPECT_EQ(envoyer(importer(autorite.Pkcs12("client")).Get()), "Client SOAP");
  EXPECT_THROW(envoyer(nullptr), EExceptionWinhttp);
  EXPECT_THROW(envoyer(importer(autre.Pkcs12("intrus")).Get()), EExceptionWinhttp);
  // Without its private key a certificate cannot be presented: said, not skipped.
  TRef<ICertificat> sansCle = CertificatDepuisOctets(LireOctetsEssai(dossier.Chemin() / "client.pem"));
  try {
    envoyer(sansCle.Get());
    ADD_FAILURE() << "no exception";
  } catch (const EExceptionWinhttp& e) {
    EXPECT_NE(e.Message().find(u"pas de clé privée"), String::npos) << U8(e.Message());
  }
  EXPECT_EQ(envoyer(importer(dossier.Chemin() / "client.p12").Get()), "Client SOAP");
}
