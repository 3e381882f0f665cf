// The running controller's HTTPS site as a client or a proxy in front of it
// sees it: how it reads the length of a request (a request that cannot be
// framed without doubt is refused and the connection closed, so that
// nothing is left to be read as a next request), HEAD, bodies over the
// limits, unknown methods, and the TLS 1.2 cipher suites it offers.
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace ControleurEssai;
using namespace SiteControleurEssai;

namespace ProtocoleHttpsControleurTest {

namespace {

// The status codes of the responses in a raw answer, in order.
std::vector<int> Statuts(const std::string& ABrut) {
  std::vector<int> r;
  for (size_t p = ABrut.find("HTTP/1.1 "); p != std::string::npos; p = ABrut.find("HTTP/1.1 ", p + 1))
    if (p == 0 || ABrut[p - 1] == '\n') r.push_back(std::atoi(ABrut.c_str() + p + 9));
  return r;
}

std::string Chemin(const std::string& APage) { return KCheminSite + APage; }

} // namespace

TEST(ProtocoleHttpsControleur, CadrageDesRequetes) {
  TBancControleur banc;
  TExecution e;
  TSiteControleurEssai site;
  ASSERT_TRUE(site.DemarrerApresPremierDemarrage(banc, e));

  // A POST to the SOAP service, then a page: the page is only ever served
  // when the POST's body was read as the client meant it.
  const std::string post = "POST " + Chemin("GestionUtilisateurs") + " HTTP/1.1\r\nHost: localhost\r\n";
  const std::string suivante = "GET " + Chemin("index.html") + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n";
  const struct {
    const char* Nom;
    std::string Entetes;
    std::string Corps;
    std::vector<int> Attendus;
  } cas[] = {
      // Only "chunked", last and alone, frames a body.
      {"chunked", "Transfer-Encoding: chunked\r\n", "3\r\nabc\r\n0\r\n\r\n", {500, 200}},
      {"unknown coding beside a length", "Transfer-Encoding: gzip\r\nContent-Length: 5\r\n", "abcde", {400}},
      {"length before an unknown coding", "Content-Length: 5\r\nTransfer-Encoding: gzip\r\n", "abcde", {400}},
      {"chunked not last", "Transfer-Encoding: chunked, identity\r\n", "3\r\nabc\r\n0\r\n\r\n", {400}},
      {"identity alone", "Transfer-Encoding: identity\r\n", "", {400}},
      {"another coding before chunked", "Transfer-Encoding: gzip, chunked\r\n", "3\r\nabc\r\n0\r\n\r\n", {400}},
      {"chunked twice", "Transfer-Encoding: chunked, chunked\r\n", "3\r\nabc\r\n0\r\n\r\n", {400}},
      {"chunked beside a length", "Transfer-Encoding: chunked\r\nContent-Length: 5\r\n", "abcde", {400}},
      // Chunks that break their own framing.
      {"chunk size unreadable", "Transfer-Encoding: chunked\r\n", "zz\r\nabc\r\n0\r\n\r\n", {400}},
      {"chunk longer than its size", "Transfer-Encoding: chunked\r\n", "3\r\nabcdef\r\n0\r\n\r\n", {400}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    const std::string brut = site.Brut(post + c.Entetes + "\r\n" + c.Corps + suivante);
    EXPECT_EQ(Statuts(brut), c.Attendus) << brut;
  }

  // HEAD answers what GET answers, without the body.
  const TReponseCurl get = site.Requete("index.html");
  ASSERT_EQ(get.Statut, 200) << e.Texte();
  const std::string head =
      site.Brut("HEAD " + Chemin("index.html") + " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
  EXPECT_EQ(Statuts(head), std::vector<int>{200}) << head;
  EXPECT_NE(head.find("\r\nContent-Length: " + std::to_string(get.Corps.size()) + "\r\n"), std::string::npos) << head;
  EXPECT_EQ(head.find('<', head.find("\r\n\r\n")), std::string::npos) << head;
  const TReponseCurl headWsdl = site.Requete("GestionUtilisateurs.wsdl", "-I");
  EXPECT_EQ(headWsdl.Statut, 200) << headWsdl.Entetes;
  EXPECT_EQ(site.Requete("absente.html", "-I").Statut, 404);

  // A method the site does not serve, with its standard reason phrase.
  const std::string options = site.Brut("OPTIONS " + Chemin("index.html") +
                                        " HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
  EXPECT_NE(options.find("\nHTTP/1.1 501 Not Implemented\r\n"), std::string::npos) << options;

  // A body larger than the service takes is too large, 413, whether its
  // length shows while reading chunks or is announced (refused before it
  // is read); the connection is closed, the answer read whole, even by a
  // client that sends the body without waiting for the server's word.
  const std::string gros = std::string(10485761, 'x');
  char taille[32];
  std::snprintf(taille, sizeof taille, "%zx", gros.size());
  const std::string refus = site.Brut(post + "Transfer-Encoding: chunked\r\n\r\n" + taille + "\r\n" + gros);
  EXPECT_EQ(Statuts(refus), std::vector<int>{413}) << refus.substr(0, 500);
  for (int i = 0; i < 3; ++i) {
    const TReponseCurl annonce = site.Soap("GestionUtilisateurs", "GetListeUtilisateurs", std::string(20 << 20, ' '), "",
                                           "-H 'Expect:'");
    EXPECT_EQ(annonce.Statut, 413) << annonce.Corps.substr(0, 300);
  }
  const std::string annonce =
      site.Brut(post + "Content-Length: " + std::to_string(gros.size()) + "\r\n\r\n" + gros + gros);
  EXPECT_EQ(Statuts(annonce), std::vector<int>{413}) << annonce.substr(0, 500);
  // An operation open to anyone takes a body its arguments fit in, no
  // more; the others take what the service takes.
  const struct {
    const char* Operation;
    size_t Taille;
    int Statut;
  } tailles[] = {
      {"NecessiteCreationPremierSuperAdministrateur", 60000, 200},
      {"NecessiteCreationPremierSuperAdministrateur", 70000, 413},
      {"GetConnexionExterneAutorisee", 70000, 413},
      {"OperationQuiNExistePas", 70000, 413},
      {"GetListeUtilisateurs", 1 << 20, 500},
  };
  for (const auto& t : tailles) {
    const TReponseCurl r = site.Soap("GestionUtilisateurs", t.Operation, std::string(t.Taille, ' '));
    EXPECT_EQ(r.Statut, t.Statut) << t.Operation << " " << t.Taille << " " << r.Corps.substr(0, 300);
  }
  ASSERT_TRUE(ArreterControleurProprement(e));
}

// TLS 1.2 only with an ephemeral key exchange and an AEAD cipher; TLS 1.3
// as the library offers it.  The site's certificate has an RSA key, the
// one that static RSA key exchange needs.
TEST(ProtocoleHttpsControleur, SuitesChiffrementTls) {
  TBancControleur banc;
  TExecution e;
  TSiteControleurEssai site("rsa:2048");
  ASSERT_TRUE(site.DemarrerApresPremierDemarrage(banc, e));
  const struct {
    std::vector<std::string> Options;
    const char* Negocie;  // "(NONE)": refused
  } cas[] = {
      {{"-tls1_2", "-cipher", "AES128-SHA"}, "(NONE)"},
      {{"-tls1_2", "-cipher", "AES256-GCM-SHA384"}, "(NONE)"},
      {{"-tls1_2", "-cipher", "ECDHE-RSA-AES128-SHA"}, "(NONE)"},
      {{"-tls1_2", "-cipher", "ECDHE-RSA-AES256-SHA384"}, "(NONE)"},
      {{"-tls1_2", "-cipher", "DHE-RSA-AES128-GCM-SHA256"}, "(NONE)"},
      {{"-tls1_2", "-cipher", "ECDHE-RSA-AES128-GCM-SHA256"}, "ECDHE-RSA-AES128-GCM-SHA256"},
      {{"-tls1_2", "-cipher", "ECDHE-RSA-AES256-GCM-SHA384"}, "ECDHE-RSA-AES256-GCM-SHA384"},
      {{"-tls1_2", "-cipher", "ECDHE-RSA-CHACHA20-POLY1305"}, "ECDHE-RSA-CHACHA20-POLY1305"},
      {{"-tls1_3", "-ciphersuites", "TLS_AES_128_GCM_SHA256"}, "TLS_AES_128_GCM_SHA256"},
      {{"-tls1_3", "-ciphersuites", "TLS_CHACHA20_POLY1305_SHA256"}, "TLS_CHACHA20_POLY1305_SHA256"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Options[2]);
    const TSortie s = site.SClient(c.Options);
    const std::string ligne = s.Ligne("New, ");
    if (std::string(c.Negocie) == "(NONE)") {
      // Refused: no session.  Where the machine's library lacks the suite
      // altogether (some builds strip every DHE suite), the client stops
      // before the handshake: the site, on the same library, cannot take it.
      EXPECT_NE(s.Statut, 0) << s.Texte;
      EXPECT_TRUE(ligne.empty() || ligne.find("Cipher is (NONE)") != std::string::npos) << s.Texte;
    } else {
      EXPECT_EQ(s.Statut, 0) << s.Texte;
      EXPECT_NE(ligne.find(std::string("Cipher is ") + c.Negocie), std::string::npos) << s.Texte;
    }
  }
  ASSERT_TRUE(ArreterControleurProprement(e));
}

} // namespace ProtocoleHttpsControleurTest
