// SOAP calls of the running controller answered each on its own: a call
// whose body takes long to read does not hold up a login made meanwhile
// by another client.
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"

#include <gtest/gtest.h>

#include <openssl/ssl.h>

#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <thread>

using namespace Quorlin;
using namespace ControleurEssai;
using namespace SiteControleurEssai;

namespace AppelsSoapControleurTest {

// What the server side of a loopback connection has received and not read
// yet, from the kernel's tables (the server may listen on IPv6 too); -1
// when the connection is not there.
long NonLusParLeServeur(int APortServeur, int APortClient) {
  for (const char* fichier : {"/proc/net/tcp", "/proc/net/tcp6"}) {
    const char* adresse = fichier[13] == '6' ? "0000000000000000FFFF00000100007F" : "0100007F";
    char local[48], distant[48];
    std::snprintf(local, sizeof local, "%s:%04X ", adresse, APortServeur);
    std::snprintf(distant, sizeof distant, "%s:%04X ", adresse, APortClient);
    std::ifstream table(fichier);
    for (std::string ligne; std::getline(table, ligne);) {
      const size_t l = ligne.find(local), d = ligne.find(distant);
      // The server's side: its own address first.
      if (l == std::string::npos || d == std::string::npos || l > d) continue;
      // " st tx_queue:rx_queue" follows the remote address.
      const size_t files = ligne.find(':', d + std::strlen(distant));
      return std::stol(ligne.substr(files + 1, 8), nullptr, 16);
    }
  }
  return -1;
}

TEST(AppelsSoapControleur, UnCorpsLongALireNeRetardePasUneConnexion) {
  TBancControleur banc;
  TExecution e;
  TSiteControleurEssai site;
  ASSERT_TRUE(site.DemarrerApresPremierDemarrage(banc, e));
  TReponseCurl creation;
  const std::string session = site.SessionPremierSuperAdministrateur("admin", "Un-secret-1234", &creation);
  ASSERT_FALSE(session.empty()) << creation.Corps << e.Texte();

  // A call of the administrator whose body holds millions of elements the
  // operation does not read: reading it takes a while.
  std::string corps = "<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"><e:Body>"
                      "<t:GetAutoriserAnciennesVersionsTLS xmlns:t=\"" +
                      U8(NamespaceServicesAdministration) + "\">";
  const std::string fin = "</t:GetAutoriserAnciennesVersionsTLS></e:Body></e:Envelope>";
  while (corps.size() + fin.size() < 10000000) corps += "<x/>";
  corps += fin;
  const std::string tete = std::string("POST ") + KCheminSite +
                           "ClientsHttp HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/soap+xml; action=\"" +
                           U8(PrefixeActionSoapAdministration) +
                           "-PortClientsHttp#GetAutoriserAnciennesVersionsTLS\"\r\nX-IdSessionAdministrateur: " + session +
                           "\r\nContent-Length: " + std::to_string(corps.size()) + "\r\nConnection: close\r\n\r\n";

  SSL_CTX* contexte = SSL_CTX_new(TLS_client_method());
  SSL_CTX_set_verify(contexte, SSL_VERIFY_NONE, nullptr);
  SSL* tls = SSL_new(contexte);
  const int s = P::Connecter(site.Port());
  ASSERT_GE(s, 0);
  timeval delai{120, 0};
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
  SSL_set_fd(tls, s);
  ASSERT_EQ(SSL_connect(tls), 1);
  sockaddr_in moi{};
  socklen_t longueur = sizeof moi;
  ::getsockname(s, reinterpret_cast<sockaddr*>(&moi), &longueur);
  auto ecrire = [&](const std::string& AOctets) {
    for (size_t envoye = 0; envoye < AOctets.size();) {
      const int n = SSL_write(tls, AOctets.data() + envoye, static_cast<int>(AOctets.size() - envoye));
      if (n <= 0) return false;
      envoye += static_cast<size_t>(n);
    }
    return true;
  };
  // All but its end, until the server has read every byte sent: the body
  // is then whole at the moment its last bytes leave.
  const size_t reste = 64;
  ASSERT_TRUE(ecrire(tete + corps.substr(0, corps.size() - reste)));
  for (int i = 0; i < 600; ++i) {
    int enAttente = 0;
    ::ioctl(s, SIOCOUTQ, &enAttente);
    if (enAttente == 0 && NonLusParLeServeur(site.Port(), ntohs(moi.sin_port)) == 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(NonLusParLeServeur(site.Port(), ntohs(moi.sin_port)), 0);

  std::atomic<int64_t> reponseLongue{0};
  std::string longue;
  std::thread lecteur([&] {
    char tampon[16384];
    for (int n; (n = SSL_read(tls, tampon, sizeof tampon)) > 0;) {
      if (longue.empty()) reponseLongue = std::chrono::steady_clock::now().time_since_epoch().count();
      longue.append(tampon, static_cast<size_t>(n));
    }
  });
  ASSERT_TRUE(ecrire(corps.substr(corps.size() - reste)));
  // Another client logs in while that body is read.
  const TReponseCurl connexion =
      site.Soap("GestionUtilisateurs", "GetConnexionExterneAutorisee",
                "<t:ALogin>admin</t:ALogin><t:AMotDePasse>Un-secret-1234</t:AMotDePasse>");
  const int64_t reponseConnexion = std::chrono::steady_clock::now().time_since_epoch().count();
  lecteur.join();
  SSL_free(tls);
  SSL_CTX_free(contexte);
  ::close(s);

  EXPECT_EQ(connexion.Statut, 200) << connexion.Corps;
  EXPECT_NE(connexion.Corps.find("Administrateur Premier"), std::string::npos) << connexion.Corps;
  EXPECT_EQ(longue.rfind("HTTP/1.1 200 ", 0), 0u) << longue.substr(0, 500);
  EXPECT_NE(longue.find(":return>"), std::string::npos) << longue.substr(0, 500);
  ASSERT_NE(reponseLongue.load(), 0);
  EXPECT_LT(reponseConnexion, reponseLongue.load()) << "the login waited for the long call";
  EXPECT_TRUE(ArreterControleurProprement(e));
}

} // namespace AppelsSoapControleurTest
