#include "platform/http/ClientHttp.h"
#include "platform/http/UrlDecomposee.h"

#include "foundation/tests/RessourcesTestOutils.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace Quorlin::TestRessources;

namespace ClientHttpTest {

namespace {

TEST(UrlDecomposee, PartiesDeLUrl) {
  struct {
    const char16_t* Url;
    bool Https;
    String Protocole, Serveur;
    uint16_t Port;
    String Identifiant, MotDePasse, Param, Extra;
  } const cas[] = {
      {u"https://moi:secret@serveur.example:8443/a/b.zip?v=1#fin", true, u"https", u"serveur.example", 8443, u"moi",
       u"secret", u"/a/b.zip", u"?v=1#fin"},
      {u"HTTP://Serveur/Textes/", false, u"http", u"Serveur", 80, u"", u"", u"/Textes/", u""},
      {u"https://serveur", true, u"https", u"serveur", 443, u"", u"", u"/", u""},
      {u"ws://serveur/flux", false, u"ws", u"serveur", 80, u"", u"", u"/flux", u""},
  };
  for (const auto& c : cas) {
    const TypeUrlDecomposee u = TypeUrlDecomposee::Create(c.Url);
    EXPECT_EQ(u.Https, c.Https) << U8(c.Url);
    EXPECT_EQ(u.Protocole, c.Protocole) << U8(c.Url);
    EXPECT_EQ(u.NomServeur, c.Serveur) << U8(c.Url);
    EXPECT_EQ(u.PortTcp, c.Port) << U8(c.Url);
    EXPECT_EQ(u.Identifiant, c.Identifiant) << U8(c.Url);
    EXPECT_EQ(u.MotDePasse, c.MotDePasse) << U8(c.Url);
    EXPECT_EQ(u.ParamUrl, c.Param) << U8(c.Url);
    EXPECT_EQ(u.ExtraInfo, c.Extra) << U8(c.Url);
  }

  TypeUrlDecomposee u;
  EXPECT_FALSE(u.TrySetUrlComplete(u"serveur"));
  EXPECT_EQ(u.Protocole, u"");
  try {
    TypeUrlDecomposee::Create(u"serveur");
    ADD_FAILURE() << "no exception";
  } catch (const EExceptionWinhttp& e) {
    EXPECT_EQ(e.Message().rfind(u"Échec de la requête http (WinHttpCrackUrl - 0x", 0), 0u) << U8(e.Message());
  }

  EXPECT_EQ(TypeUrlDecomposee::Create(u"http://a:b@h/").AuthentificationBasique(), u"Authorization: Basic YTpi");
  EXPECT_EQ(TypeUrlDecomposee::Create(u"http://:b@h/").AuthentificationBasique(), u"");
}

TEST(ClientHttp, RequetesVersUnServeurLocal) {
  const fs::path dossier = DossierTemporaire("http");
  EcrireFichier(dossier / "texte.txt", "contenu du fichier");
  TypeInfoCreationSessionClientsHttp info;
  info.UserAgent = u"Essai";
  TSessionClientsHttp session(info);
  int port = 0;
  {
    TServeurHttpLocal serveur(dossier);
    ASSERT_GT(serveur.Port(), 0);
    port = serveur.Port();
    TClientHttp client(&session, u"127.0.0.1", static_cast<uint16_t>(port));

    TRequeteHttp present(&client, nullptr, u"GET", u"/texte.txt", false, true, u"HTTP/1.1");
    present.Executer(TBytes(), u"X-Essai: 1\r\n", true, 0, nullptr);
    EXPECT_EQ(present.StatutReponse(), u"200");
    EXPECT_EQ(present.VersionReponse().rfind(u"HTTP/1.", 0), 0u);
    EXPECT_EQ(std::string(present.Reponse().begin(), present.Reponse().end()), "contenu du fichier");
    EXPECT_EQ(present.GetEnteteHttpParNom(u"content-length"), u"18");
    EXPECT_NE(present.TousLesEntetesReponse().find(u"Content-Length: 18\r\n"), String::npos);

    TRequeteHttp absent(&client, nullptr, u"GET", u"/absent.md5", false, false, u"HTTP/1.1");
    absent.Executer(TBytes(), u"", true, 0, nullptr);
    EXPECT_EQ(absent.StatutReponse(), u"404");
  }
  // The server is gone: the connection is refused.
  TClientHttp client(&session, u"127.0.0.1", static_cast<uint16_t>(port));
  TRequeteHttp refusee(&client, nullptr, u"GET", u"/texte.txt", false, false, u"HTTP/1.1");
  try {
    refusee.Executer(TBytes(), u"", true, 0, nullptr);
    ADD_FAILURE() << "no exception";
  } catch (const EExceptionWinhttp& e) {
    EXPECT_EQ(e.Code(), 7u);  // could not connect
    EXPECT_EQ(e.Message().rfind(u"Échec de la requête http (curl_easy_perform - 0x00000007)\r\n", 0), 0u)
        << U8(e.Message());
  }
  EXPECT_EQ(EExceptionWinhttp(0, u"").Message(), u"Échec de la requête http");
  fs::remove_all(dossier);
}

} // namespace

}  // namespace ClientHttpTest
