// The checks of identity providers' metadata addresses asked by a console:
// each download is followed to its first outcome, read, deleted, and told to
// the consoles under the caller's call identifier.
#include "application/tests/DossierFixeEssai.h"
#include "login/administration/ServicesASIntegration.h"
#include "login/tests/MiseAJourFichiersEssai.h"
#include "sessions/SessionUtilisateur.h"
#include "sessions/rights/Droits.h"
#include "tests/support/InterlocuteurVide.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/Support.h"
#include "application/GestionnaireMiseAJourFichiers.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <unistd.h>

namespace ServicesASIntegrationTest {

using namespace Quorlin;
using EssaiMetadata::TGestionnaireEssai;
using QuorlinTest::MessageDe;
using SCS = TypeStatutContactServeur;
namespace fs = std::filesystem;
namespace P = QuorlinTest::Pairs;

// The consoles' side: what reaches them, one line per notification.
class TConsoleEssai : public TImplemente<TObjetInterfacable, INotifASIntegrationSaml, INotifASIntegrationWsFed> {
  QL_CLASSE(TConsoleEssai, TObjetInterfacable)
public:
  struct TNotification {
    TGUID IdAppel;
    bool Reussite = false;
    String Message;
    String UrlLogin;
    TypeTableauClaims Claims;
    SCS Statut = SCS::scs_Inconnu;
  };
  std::vector<TNotification> Recues;
  // Set: a notification fails as a console that went away would make it.
  bool Echouer = false;

  void SurErreurVerificationMetadata(const TGUID& AIdAppel, const String& AMessage, SCS AStatut) override {
    Recevoir({AIdAppel, false, AMessage, String(), {}, AStatut});
  }
  void SurReussiteVerificationMetadata(const TGUID& AIdAppel, const String& AUrlLogin,
                                       const TypeTableauClaims& AClaims, SCS AStatut) override {
    Recevoir({AIdAppel, true, String(), AUrlLogin, AClaims, AStatut});
  }
  void SurReussiteVerificationMetadata(const TGUID& AIdAppel, const TypeParamAuthWsFed& AParam, SCS AStatut) override {
    Recevoir({AIdAppel, true, String(), AParam.UrlLogin, AParam.Claims, AStatut});
  }

private:
  void Recevoir(TNotification ANotification) {
    Recues.push_back(std::move(ANotification));
    if (Echouer) throw Exception(u"console partie");
  }
};

// The link the consoles are reached through: its notifications' invokers.
class TInterlocuteurConsoles : public QuorlinTest::TInterlocuteurVide {
public:
  TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiplesCS() override { return &Gestionnaire; }
  TGestionnaireInvocateursMultiplesCS Gestionnaire;
};

class TAccesseurIntegration : public TImplemente<TObjetInterfacable, IAccesseurLectureSessionCourante> {
  QL_CLASSE(TAccesseurIntegration, TObjetInterfacable)
public:
  TRef<ISessionUtilisateur> GetSessionCourante() override { return Courante; }
  TRef<ISessionUtilisateur> Courante;
};

// The main thread's wait, as the download thread wakes it.
class TReveilEssai : public TImplemente<TObjetInterfacable, IReveilThread> {
  QL_CLASSE(TReveilEssai, TObjetInterfacable)
public:
  void Reveiller() override { ++Reveils; }
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  std::atomic<int> Reveils{0};
};

std::string MetadataSaml() {
  return "<md:EntityDescriptor xmlns:md=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
         "xmlns:s2=\"urn:oasis:names:tc:SAML:2.0:assertion\" entityID=\"https://idp.exemple/idp\">"
         "<md:IDPSSODescriptor protocolSupportEnumeration=\"urn:oasis:names:tc:SAML:2.0:protocol\">"
         "<md:SingleSignOnService Binding=\"urn:oasis:names:tc:SAML:2.0:bindings:HTTP-Redirect\" "
         "Location=\"https://idp.exemple/sso\"/>"
         "<s2:Attribute Name=\"urn:oid:0.9.2342.19200300.100.1.1\" FriendlyName=\"uid\"/>"
         "<s2:Attribute Name=\"urn:oid:0.9.2342.19200300.100.1.3\" FriendlyName=\"mail\"/>"
         "</md:IDPSSODescriptor></md:EntityDescriptor>";
}

std::string MetadataWsFed() {
  return "<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" entityID=\"http://adfs.exemple/trust\">"
         "<RoleDescriptor xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:fed=\"http://docs.oasis-open.org/wsfed/federation/200706\" xsi:type=\"fed:SecurityTokenServiceType\" "
         "protocolSupportEnumeration=\"http://docs.oasis-open.org/wsfed/federation/200706\">"
         "<fed:ClaimTypesOffered><auth:ClaimType xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\" "
         "Uri=\"urn:upn\"><auth:Description>UPN</auth:Description></auth:ClaimType></fed:ClaimTypesOffered>"
         "<fed:PassiveRequestorEndpoint><EndpointReference xmlns=\"http://www.w3.org/2005/08/addressing\">"
         "<Address>https://adfs.exemple/adfs/ls/</Address></EndpointReference></fed:PassiveRequestorEndpoint>"
         "</RoleDescriptor></EntityDescriptor>";
}

class ServicesASIntegration : public ::testing::Test {
protected:
  ServicesASIntegration() {
    Dossier = fs::temp_directory_path() / ("integration-as-" + U8(TGUID::Nouveau().EnChaine()));
    fs::create_directories(Dossier);
    DossierSpecial = TRef<IDossierSpecial>(Nouveau<EssaiDossiers::TDossierFixeEssai>(U(Dossier.string()) + u"/"));
    Interlocuteur = TRef<TInterlocuteurConsoles>(Nouveau<TInterlocuteurConsoles>());
    Interlocuteur->Gestionnaire.GetInvocateur<INotifASIntegrationSaml>()->Abonner(
        static_cast<INotifASIntegrationSaml*>(Console.Get()), false);
    Interlocuteur->Gestionnaire.GetInvocateur<INotifASIntegrationWsFed>()->Abonner(
        static_cast<INotifASIntegrationWsFed*>(Console.Get()), false);
    TRef<TSessionUtilisateur> s(Nouveau<TSessionUtilisateur>(
        TypeGenreSession::gsClientHttp, TGUID::Nouveau(), TGUID(), Nouveau<TQuiAdminServeur>(7u),
        TypeInfosQuiSession::Create(0, 0, 0, 7, 0)));
    s->AjouterExtension(IDroitGestionServeur::IID,
                        TRef<IDroitGestionServeur>(Nouveau<TDroitGestionServeurApplication>()).Get());
    Accesseur->Courante = TRef<ISessionUtilisateur>(s.Get());
  }
  ~ServicesASIntegration() override {
    std::error_code e;
    fs::remove_all(Dossier, e);
  }

  template <class T> TRef<T> Service() {
    return TRef<T>(Nouveau<T>(&Proxies, Accesseur.Get(), nullptr, Gestionnaire.Get(), DossierSpecial.Get(),
                              static_cast<IInterlocuteur*>(Interlocuteur.Get())));
  }
  // The manager's download of that call, as the real one lands it.
  fs::path Telecharger(const TGUID& AIdAppel, const std::string& AContenu) {
    const TGestionnaireEssai::TFichier& f = Gestionnaire->Fichiers.at(AIdAppel);
    const fs::path chemin = fs::path(U8(f.Dossier)) / U8(f.Nom);
    std::ofstream(chemin) << AContenu;
    return chemin;
  }
  size_t FichiersDuDossier() const {
    return size_t(std::distance(fs::directory_iterator(Dossier), fs::directory_iterator()));
  }

  fs::path Dossier;
  TRef<IDossierSpecial> DossierSpecial;
  TRef<TGestionnaireEssai> Gestionnaire{Nouveau<TGestionnaireEssai>()};
  TRef<TInterlocuteurConsoles> Interlocuteur;
  TRef<TConsoleEssai> Console{Nouveau<TConsoleEssai>()};
  TRef<TAccesseurIntegration> Accesseur{Nouveau<TAccesseurIntegration>()};
  TListeProxiesServicesInvocables Proxies;
};

TEST_F(ServicesASIntegration, LaReussiteDonneLesRevendicationsEtLeFichierDisparait) {
  const struct {
    const char* Cas;
    bool Saml;
    std::string Contenu;
    const char16_t* UrlLogin;
    std::vector<String> Claims;
  } cas_[] = {
      {"SAML", true, MetadataSaml(), u"https://idp.exemple/sso",
       {u"urn:oid:0.9.2342.19200300.100.1.3", u"urn:oid:0.9.2342.19200300.100.1.1"}},
      {"WS-Federation", false, MetadataWsFed(), u"https://adfs.exemple/adfs/ls/", {u"urn:upn"}},
  };
  for (const auto& c : cas_) {
    Console->Recues.clear();
    TRef<TServiceASIntegrationMetadata> service =
        c.Saml ? TRef<TServiceASIntegrationMetadata>(Service<TServiceASIntegrationSaml>().Get())
               : TRef<TServiceASIntegrationMetadata>(Service<TServiceASIntegrationWsFed>().Get());
    const TGUID appel = TGUID::Nouveau();
    if (c.Saml)
      Supports<IServiceASIntegrationSaml>(TRef<IInterface>(service->CommeInterface()))
          ->VerifierUrlMetadata(appel, TGUID(), u"", u"https://idp.exemple/md");
    else
      Supports<IServiceASIntegrationWsFed>(TRef<IInterface>(service->CommeInterface()))
          ->VerifierUrlMetadata(appel, TGUID(), u"", u"https://adfs.exemple/fm");
    ASSERT_EQ(Gestionnaire->Fichiers.count(appel), 1u) << c.Cas;
    const TGestionnaireEssai::TFichier f = Gestionnaire->Fichiers.at(appel);
    EXPECT_EQ(f.Nom.size(), 32u) << c.Cas;
    EXPECT_EQ(f.Nom.find_first_of(u"{}-"), String::npos) << c.Cas;
    EXPECT_EQ(f.Dossier, DossierSpecial->GetDossierTravail()) << c.Cas;
    EXPECT_EQ(f.Pool.size(), 1u) << c.Cas;
    EXPECT_EQ(Console->Recues.size(), 0u) << c.Cas << ": the outcome comes later";

    Gestionnaire->Livrer(appel, Telecharger(appel, c.Contenu), true);
    ASSERT_EQ(Console->Recues.size(), 1u) << c.Cas;
    const TConsoleEssai::TNotification& n = Console->Recues[0];
    EXPECT_EQ(n.IdAppel, appel) << c.Cas;
    EXPECT_TRUE(n.Reussite) << c.Cas;
    EXPECT_EQ(n.Statut, SCS::scs_Contacte) << c.Cas;
    EXPECT_EQ(n.UrlLogin, c.UrlLogin) << c.Cas;
    std::vector<String> uris;
    for (const TypeClaim& claim : n.Claims) uris.push_back(claim.Uri);
    EXPECT_EQ(uris, c.Claims) << c.Cas;
    // Nothing left behind: no file, no subscription, no registration.
    EXPECT_EQ(FichiersDuDossier(), 0u) << c.Cas;
    EXPECT_EQ(service->NombreVerifications(), 0u) << c.Cas;
    EXPECT_TRUE(Gestionnaire->Abonnes.empty()) << c.Cas;
    EXPECT_EQ(Gestionnaire->Fichiers.count(appel), 0u) << c.Cas;
    // A later notification of that identifier reaches nobody.
    Gestionnaire->Livrer(appel, fs::path(), false);
    EXPECT_EQ(Console->Recues.size(), 1u) << c.Cas;
  }
}

TEST_F(ServicesASIntegration, LEchecDonneScsErreurEtSupprimeLaCopiePartielle) {
  TRef<TServiceASIntegrationSaml> service = Service<TServiceASIntegrationSaml>();
  const TGUID appel = TGUID::Nouveau();
  service->VerifierUrlMetadata(appel, TGUID(), u"", u"https://idp.exemple/md");
  Gestionnaire->Fichiers.at(appel).Chemin = U(Telecharger(appel, "<md:Entity").string());
  for (INotifMiseAJourFichier* a : std::set<INotifMiseAJourFichier*>(Gestionnaire->Abonnes))
    a->SurErreur(appel, u"Erreur de téléchargement url : https://idp.exemple/md (refus)");
  ASSERT_EQ(Console->Recues.size(), 1u);
  EXPECT_FALSE(Console->Recues[0].Reussite);
  EXPECT_EQ(Console->Recues[0].Statut, SCS::scs_Erreur);
  EXPECT_EQ(Console->Recues[0].Message, u"Erreur de téléchargement url : https://idp.exemple/md (refus)");
  EXPECT_EQ(FichiersDuDossier(), 0u);
  EXPECT_TRUE(Gestionnaire->Abonnes.empty());
}

TEST_F(ServicesASIntegration, DeuxVerificationsCoteACoteEtUneConsoleQuiEchoue) {
  TRef<TServiceASIntegrationWsFed> service = Service<TServiceASIntegrationWsFed>();
  const TGUID premier = TGUID::Nouveau(), second = TGUID::Nouveau();
  service->VerifierUrlMetadata(premier, TGUID(), u"", u"https://a.exemple/fm");
  service->VerifierUrlMetadata(second, TGUID(), u"", u"https://b.exemple/fm");
  EXPECT_EQ(service->NombreVerifications(), 2u);
  Gestionnaire->Livrer(second, Telecharger(second, MetadataWsFed()), true);
  ASSERT_EQ(Console->Recues.size(), 1u);
  EXPECT_EQ(Console->Recues[0].IdAppel, second);
  EXPECT_EQ(service->NombreVerifications(), 1u);
  // Telling the consoles fails: the file goes all the same, and the
  // manager's round of notifications is not cut short.
  Console->Echouer = true;
  EXPECT_EQ(QuorlinTest::MessageDe([&] { Gestionnaire->Livrer(premier, Telecharger(premier, MetadataWsFed()), true); }),
            u"");
  EXPECT_EQ(Console->Recues.size(), 2u);
  EXPECT_EQ(FichiersDuDossier(), 0u);
  EXPECT_EQ(service->NombreVerifications(), 0u);
}

TEST_F(ServicesASIntegration, AdresseEnClairEtSessionSansDroitRefusees) {
  TRef<TServiceASIntegrationSaml> saml = Service<TServiceASIntegrationSaml>();
  TRef<TServiceASIntegrationWsFed> wsFed = Service<TServiceASIntegrationWsFed>();
  for (const char16_t* url : {u"http://idp.exemple/md", u"", u"ftp://idp.exemple/md", u"idp.exemple/md"}) {
    EXPECT_EQ(MessageDe([&] { saml->VerifierUrlMetadata(TGUID::Nouveau(), TGUID(), u"", url); }),
              u"L'URL doit commencer par https://")
        << U8(url);
    EXPECT_EQ(MessageDe([&] { wsFed->VerifierUrlMetadata(TGUID::Nouveau(), TGUID(), u"", url); }),
              u"L'URL doit commencer par https://")
        << U8(url);
  }
  Accesseur->Courante = nullptr;
  const std::pair<const char*, std::function<void()>> appels[] = {
      {"SAML", [&] { saml->VerifierUrlMetadata(TGUID::Nouveau(), TGUID(), u"", u"https://idp.exemple/md"); }},
      {"WS-Federation", [&] { wsFed->VerifierUrlMetadata(TGUID::Nouveau(), TGUID(), u"", u"https://a/fm"); }},
      {"GetFederationMetadata", [&] { wsFed->GetFederationMetadata(TGUID(), u""); }},
  };
  for (const auto& [nom, appel] : appels) EXPECT_EQ(MessageDe(appel), u"Droits insuffisants") << nom;
  EXPECT_TRUE(Gestionnaire->Fichiers.empty());
  EXPECT_TRUE(Gestionnaire->Abonnes.empty());
}

// Through the real file-update manager, from an https peer of the loopback
// whose authority the controller trusts.
TEST_F(ServicesASIntegration, LaVerificationVientDUnPairHttps) {
  P::TDossier pair("integration-as-pair");
  P::TServeurHttpsFichiersEssai serveur(pair.Chemin(),
                                        fs::path(QUORLIN_SOURCES) / "tests" / "peers" / "serveur_https_fichiers.py");
  std::ofstream(serveur.Www() / "md.xml") << MetadataSaml();
  std::string sortie;
  ASSERT_TRUE(serveur.Pret(sortie)) << sortie;
  const int port = serveur.Port();
  TypeInfoCreationSessionClientsHttp info;
  info.UserAgent = u"Essai";
  info.FichierAutoritesCertification = U(serveur.Autorite().string());
  TSessionClientsHttp session(info);
  TRef<TReveilEssai> reveil(Nouveau<TReveilEssai>());
  TRef<TGestionnaireMiseAJourFichiers> gestionnaire(
      Nouveau<TGestionnaireMiseAJourFichiers>(&session, nullptr, TBytes(32, 1), TBytes(16, 2),
                                              U((pair.Chemin() / "telechargements").string()), reveil.Get()));
  {
    TRef<TServiceASIntegrationSaml> service(Nouveau<TServiceASIntegrationSaml>(
        &Proxies, Accesseur.Get(), nullptr, gestionnaire.Get(), DossierSpecial.Get(),
        static_cast<IInterlocuteur*>(Interlocuteur.Get())));
    auto attendre = [&](size_t ANombre) {
      for (int i = 0; i < 2000 && Console->Recues.size() < ANombre; ++i) {
        gestionnaire->ServiceTelechargement()->Executer();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    };
    const std::string adresse = "https://localhost:" + std::to_string(port);
    const TGUID trouve = TGUID::Nouveau(), absent = TGUID::Nouveau();
    service->VerifierUrlMetadata(trouve, TGUID(), u"IdP", U(adresse + "/md.xml"));
    attendre(1);
    ASSERT_EQ(Console->Recues.size(), 1u);
    EXPECT_EQ(Console->Recues[0].IdAppel, trouve);
    EXPECT_TRUE(Console->Recues[0].Reussite);
    EXPECT_EQ(Console->Recues[0].Statut, SCS::scs_Contacte);
    EXPECT_EQ(Console->Recues[0].UrlLogin, u"https://idp.exemple/sso");
    EXPECT_EQ(Console->Recues[0].Claims.size(), 2u);
    EXPECT_EQ(FichiersDuDossier(), 0u);
    // A document the peer does not have.
    service->VerifierUrlMetadata(absent, TGUID(), u"IdP", U(adresse + "/absent.xml"));
    attendre(2);
    ASSERT_EQ(Console->Recues.size(), 2u);
    EXPECT_EQ(Console->Recues[1].IdAppel, absent);
    EXPECT_EQ(Console->Recues[1].Statut, SCS::scs_Erreur);
    EXPECT_FALSE(Console->Recues[1].Message.empty());
    EXPECT_EQ(FichiersDuDossier(), 0u);
    EXPECT_EQ(service->NombreVerifications(), 0u);
    // The main thread was woken as each download ended.
    EXPECT_GE(reveil->Reveils.load(), 2);
  }
  EXPECT_EQ(serveur.Requetes(), "/md.xml\n/absent.xml\n");
  gestionnaire = nullptr;
}

} // namespace ServicesASIntegrationTest
