// "download/configurationWsFed.xml": the relying-party metadata of the rich
// client's WS-Federation delegation as an attachment, or the page that
// says why there is none, read again at each request.
#include "http/tests/ServeurHttpEssai.h"
#include "login/administration/TraitementRequeteDownloadConfigurationWsFed.h"
#include "login/delegation/DelegationAuthentificationWsFed.h"
#include "login/delegation/GestionDelegationDAuthentification.h"
#include "login/delegation/ParametresDelegation.h"
#include "login/delegation/ParametresDelegationWsFed.h"
#include "tests/support/PersistanceMemoire.h"

#include <gtest/gtest.h>

#include <cctype>

namespace DownloadConfigurationWsFedTest {

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

const TGUID KIdDelegationTelechargement = TGUID::De("{C1C1C1C1-3333-4444-8555-666666666666}");

// The manager's settings in memory; the delegation it gives is the test's.
class TDelegationsTelechargementEssai : public TCommunDelegationDAuthentification {
  QL_CLASSE(TDelegationsTelechargementEssai, TCommunDelegationDAuthentification)
public:
  TDelegationsTelechargementEssai()
      : TCommunDelegationDAuthentification(Nouveau<TPersistanceMemoire>(), nullptr, nullptr, nullptr) {}
  // Answers only when both the client kind and the protocol match the fields below. With Client
  // set to dcLeger, a request for the rich client gets null even though Delegation is set.
  TRef<IDelegationAuthentification> GetDelegation(TypeDelegationClient ATypeClient,
                                                  TypeDelegationAuthentification AProtocole) override {
    if (ATypeClient == Client && AProtocole == Protocole) return Delegation;
    return nullptr;
  }
  TypeDelegationClient Client = TypeDelegationClient::dcLourd;
  TypeDelegationAuthentification Protocole = TypeDelegationAuthentification::daWsFed;
  TRef<IDelegationAuthentification> Delegation;
};

// Builds a delegation with the two values that the metadata must show: the service URL, carried by
// a decoration of the settings, and the entity identifier, carried by the common settings.
TRef<IDelegationAuthentification> DelegationWsFedTelechargement() {
  TRef<TParametresDelegationWsFed> p(Nouveau<TParametresDelegationWsFed>(KIdDelegationTelechargement, u"ADFS", TGUID(),
                                                                         nullptr, nullptr, nullptr, nullptr));
  // A plain pointer that owns nothing; p keeps the settings alive until the delegation has been
  // built.
  auto* ip = static_cast<IParametresDelegationAuthentificationWsFed*>(p.Get());
  TRef<TDecorationParametresAvecUrlDeService> url(Nouveau<TDecorationParametresAvecUrlDeService>());
  url->SetUrlDeService(u"https://vn.lycee.example/wsfed");
  // The decoration is filed under its interface identifier, so it must be added under that same
  // interface for the URL to be found.
  ip->AjouterDecoration(IDecorationParametresAvecUrlDeService::IID,
                        static_cast<IDecorationParametresAvecUrlDeService*>(url.Get()));
  TRef<TParametresCommunDelegationAuthentification> communs(Nouveau<TParametresCommunDelegationAuthentification>());
  communs->SetEntityId(u"urn:quorlin:controleur");
  return TRef<IDelegationAuthentification>(static_cast<IDelegationAuthentificationWsFed*>(
      Nouveau<TDelegationAuthentificationWsFed>(
          ip, static_cast<IParametresCommunDelegationAuthentification*>(communs.Get()), nullptr, nullptr)));
}

class DownloadConfigurationWsFed : public TEssaiServeurHttp {
protected:
  void SetUp() override {
    TEssaiServeurHttp::SetUp();
    // The handler receives the manager and not a delegation, which is what lets the test change
    // the delegation while the server runs. The route is added before the start, so it is in place
    // for the first request.
    FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, RouteDownloadConfigurationWsFed,
                             Nouveau<TTraitementRequeteDownloadConfigurationWsFed>(Delegations.Get()));
    Demarrer();
  }
  TRef<TDelegationsTelechargementEssai> Delegations{Nouveau<TDelegationsTelechargementEssai>()};
};

} // namespace

TEST_F(DownloadConfigurationWsFed, LesMetadonneesDuClientLourdSinonLaPageQuiDitPourquoi) {
  struct Cas {
    const char* Nom;
    bool AvecDelegation;
    TypeDelegationClient Client;
    // Whether the metadata file is expected; otherwise the explanatory page is.
    bool Fichier;
  };
  // The second row has a delegation, but for the other client kind: the manager gives null for the
  // rich client and the outcome is the same page as with no delegation at all.
  const Cas cas[] = {
      {"no delegation", false, TypeDelegationClient::dcLourd, false},
      {"light client only", true, TypeDelegationClient::dcLeger, false},
      {"rich client", true, TypeDelegationClient::dcLourd, true},
  };
  for (const Cas& c : cas) {
    // The manager is asked at each request: no restart for a new delegation.
    Delegations->Delegation = c.AvecDelegation ? DelegationWsFedTelechargement() : nullptr;
    // Set again at each turn, since the manager and the server are shared by the three rows and
    // would keep the previous row's value.
    Delegations->Client = c.Client;
    const TReponseEssai r = Get("/download/configurationWsFed.xml");
    // The status is 200 for the page too, so it cannot tell a file from a refusal; the
    // content-disposition header does.
    EXPECT_EQ(r.Statut, 200) << c.Nom;
    if (c.Fichier) {
      EXPECT_EQ(r.Entete("content-disposition"), "attachment; filename=\"configurationWsFed.xml\"") << c.Nom;
      EXPECT_NE(r.Entete("content-type").find("xml"), std::string::npos) << c.Nom;
      // Makes a browser check with the server before reusing a stored copy, so that changed
      // settings are not hidden by an old file.
      EXPECT_EQ(r.Entete("cache-control"), "no-cache") << c.Nom;
      // Only the parts that depend on the settings are searched for, and the whole body is printed
      // on failure.
      EXPECT_NE(r.Corps.find("<EntityDescriptor"), std::string::npos) << r.Corps;
      EXPECT_NE(r.Corps.find("entityID=\"urn:quorlin:controleur\""), std::string::npos) << r.Corps;
      EXPECT_NE(r.Corps.find("https://vn.lycee.example/wsfed"), std::string::npos) << r.Corps;
    } else {
      // With this header a browser would save the explanation as a file instead of showing it.
      EXPECT_FALSE(r.A("content-disposition")) << c.Nom;
      std::string type = r.Entete("content-type");
      // Media types and charset names ignore case, so the header is lowered before the comparison.
      // The cast to unsigned char is needed because tolower is undefined for negative values other
      // than EOF, which a plain char can hold.
      for (char& x : type) x = static_cast<char>(std::tolower(static_cast<unsigned char>(x)));
      EXPECT_EQ(type, "text/html; charset=utf-8") << c.Nom;
      // The page is compared whole, so a change to its wording or markup must be made here as
      // well.
      EXPECT_EQ(r.Corps,
                "<HTML><HEAD><TITLE>Téléchargement impossible</TITLE></HEAD><BODY><H1>Téléchargement impossible</H1>"
                "Le téléchargement de la configuration n'est possible que si vous avez choisi cette délégation pour "
                "au moins un mode de connexion.<P></BODY></HTML>")
          << c.Nom;
    }
  }
}

} // namespace DownloadConfigurationWsFedTest
