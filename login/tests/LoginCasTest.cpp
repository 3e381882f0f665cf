// A CAS login from end to end inside this process: the CAS login service and
// manager, the delegation manager with a CAS delegation built by the
// controller's instantiator, the CAS peer script over https, and a client
// that speaks TLS on memory buffers.  A test interlocutor stands for the
// caller's peer and channel.
#include "application/tests/DossierFixeEssai.h"
#include "login/delegation/DelegationAuthentificationCas.h"
#include "login/delegation/IdentificationDelegation.h"
#include "login/services/ServiceLoginCAS.h"
#include "login/tests/ClientCasEssai.h"
#include "login/tests/LoginEssai.h"
#include "login/tests/TunnelTLSEssai.h"
#include "security/Chiffreur.h"
#include "security/ContexteSecuriteTLS.h"
#include "login/tests/InterlocuteurLoginEssai.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/ServeurCasEssai.h"
#include "userbase/BaseXiUTI.h"

#include <chrono>
#include <optional>
#include <thread>

using namespace Quorlin;
using namespace EssaiLogin;
using namespace QuorlinTest::Pairs;
using namespace EssaiClientCas;
using RRL = TypeResultatReponseLogin;
using DA = TypeDelegationAuthentification;

namespace LoginCasTest {

namespace {

const TGUID KIdDelegation = TGUID::De("{C0C0C0C0-1111-4222-8333-444444444444}");

using TInterlocuteurCasEssai = TInterlocuteurLoginEssai;

class TAccesSessionCasEssai : public TImplemente<TObjetInterfacable, IAccesseurLectureSessionCourante> {
  QL_CLASSE(TAccesSessionCasEssai, TObjetInterfacable)
public:
  TRef<ISessionUtilisateur> GetSessionCourante() override { return nullptr; }
};

TAccesProxySysteme SansProxySystemeCas() {
  return TAccesProxySysteme{[] { return TypeInfoProxyHttp{1, {}, {}}; }, nullptr};
}

String MessageDe(const std::function<void()>& AAction) {
  try {
    AAction();
  } catch (const Exception& e) {
    return e.Message();
  }
  return String();
}

} // namespace

class LoginCas : public TEssaiLogin {
protected:
  LoginCas() {
    // The controller trusts the peer's authority; its own delegation
    // certificate comes from the same authority, for "localhost".
    fs::create_directories(Magasins.Chemin() / "ROOT");
    fs::copy_file(Serveur.Autorite(), Magasins.Chemin() / "ROOT" / "ca.pem");
    DefinirRacineMagasinsCertificats(true, U(Magasins.Chemin().string()));
    Serveur.AutoriteEssai().Signer("controleur", "localhost");
    Certificat = CertificatPkcs12Essai(Serveur.AutoriteEssai().Pkcs12("controleur"));

    SessionsHttp = Nouveau<TSessionsClientsHttp>(U((ConfigHttp.Chemin() / "").string()), u"Essai",
                                                 SansProxySystemeCas());
    EnregistrerParametresCasEssai();
    TFabriqueDelegationAuthentification::AjouterInstanciateurDelegation(
        DA::daCAS, TRef<IInstanciateurDelegationAuthentification>(Nouveau<TInstanciateurDelegationCasRoduruziva>(
                       Dossiers.Get(), GestionBase.Get(), SessionsHttp.Get()))
                       .Get());
    Delegations = Nouveau<TGestionDelegationDAuthentificationMaitre>(
        Persistance.Get(), Journal.Get(), nullptr, nullptr, nullptr);
    Delegations->SetCertificatTLS(Certificat.Get());

    // jdupont is known to the CAS server, and by that identifier here.
    Utilisateur = NouvelUtilisateurDelegue(u"jean.dupont", TypeSrcIdentifiant::SI_Cas, u"jdupont");

    Gestionnaire = Nouveau<TGestionnaireLoginServeurCAS>(
        static_cast<IInterlocuteur*>(Interlocuteur.Get()), Passerelles.Get(), GestionBase.Get(), Evenements.Get(),
        Journal.Get(), Sessions.Get(), static_cast<IGestionDelegationDAuthentification*>(Delegations.Get()),
        Scelleur.Get());
    Gestionnaire->AjouterLogueurs(LogueursCompletsDelegation(GestionBase.Get(), nullptr));
    Service = Nouveau<TServiceLoginCAS>(&Liste, Acces.Get(), static_cast<IInterlocuteur*>(Interlocuteur.Get()),
                                        Gestionnaire.Get(),
                                        static_cast<IGestionDelegationDAuthentification*>(Delegations.Get()), nullptr,
                                        Journal.Get());
  }
  ~LoginCas() override {
    TFabriqueDelegationAuthentification::Nettoyer();
    DefinirRacineMagasinsCertificats(true, u"");
  }
  // The message of a refused ticket check; its callback is held by the call.
  String MessageVerification(TBytes& ABloc, uint32_t AIdUsage) {
    TRef<TCallbackCasEssai> callback(Nouveau<TCallbackCasEssai>());
    return MessageDe([&] { Service->VerifierTicketCAS(ABloc, AIdUsage, callback.Get()); });
  }

  // The delegation's settings, with the validation URL and mode asked; the
  // delegation is then built as the controller builds it.
  std::vector<String> Configurer(const std::string& AUrlValidation,
                                 TypeModePremiereConnexion AMode = TypeModePremiereConnexion::mpcChercherParIdentite) {
    ParametrerDelegationCas(Delegations.Get(), KIdDelegation, Serveur.Url("/cas"), AUrlValidation, AMode);
    return Delegations->InstancierDelegations();
  }

  TBytes Initialiser() {
    return Service->InitialiserLogin(GAQ::GAQ_Client, TypeProduitQuorlin::PQL_ORVIK,
                                     TypeModeDeLogin::ML_ModeAdministratif, TypeMethodeDeLogin::ML_Standard, u"",
                                     TypeGenreBaseDemandee::GBD_Nul, u"", IdentServeur(), u"");
  }

  // A TLS context opened with the service, the client's data sent inside it.
  uint32_t EnvoyerDansTLS(const TBytes& ADonnees) {
    const uint32_t id = EnvoyerDansTunnelCas(Service.Get(), ADonnees);
    EXPECT_NE(id, 0u);
    return id;
  }
  static TBytes Donnees(const String& AValeur, const TGUID& ADelegation = KIdDelegation) {
    return DonneesClientCas(AValeur, ADelegation);
  }
  // The main thread's loop, reduced to its idle-time services.
  static bool Attendre(const TCallbackCasEssai& ACallback, int ASecondes = 20) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(ASecondes);
    while (ACallback.Reponses == 0 && std::chrono::steady_clock::now() < fin) {
      TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ACallback.Reponses > 0;
  }
  // A ticket sent through TLS and validated; the callback once answered.
  TRef<TCallbackCasEssai> ValiderTicket(const String& ATicket, uint32_t* AIdUsage = nullptr) {
    TBytes bloc = Initialiser();
    const uint32_t id = EnvoyerDansTLS(Donnees(ATicket));
    if (AIdUsage) *AIdUsage = id;
    TRef<TCallbackCasEssai> callback = Nouveau<TCallbackCasEssai>();
    Service->VerifierTicketCAS(bloc, id, callback.Get());
    EXPECT_TRUE(Attendre(*callback));
    // Exactly once, whatever happens next.
    for (int i = 0; i < 20; ++i) TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
    EXPECT_EQ(callback->Reponses, 1);
    return callback;
  }

  TServeurCasEssai Serveur;
  TDossier Magasins{"magasins-cas"};
  TDossier ConfigHttp{"config-http-cas"};
  TDossier Travail{"travail-cas"};
  TRef<IDossierSpecial> Dossiers{Nouveau<EssaiDossiers::TDossierFixeEssai>(U(Travail.Chemin().string()))};
  TRef<ICertificat> Certificat;
  TRef<TSessionsClientsHttp> SessionsHttp;
  TRef<QuorlinTest::TPersistanceMemoire> Persistance{Nouveau<QuorlinTest::TPersistanceMemoire>(
      u"<ROOT><DelegationDAuthentification VERSION=\"3\"><EntityId>e</EntityId></DelegationDAuthentification></ROOT>")};
  TRef<TGestionDelegationDAuthentificationMaitre> Delegations;
  TRef<TInterlocuteurCasEssai> Interlocuteur{Nouveau<TInterlocuteurCasEssai>()};
  TRef<TAccesSessionCasEssai> Acces{Nouveau<TAccesSessionCasEssai>()};
  TRef<TGestionDonneesLogin> Scelleur{Nouveau<TGestionDonneesLogin>(u"DonneesClientLoginCAS")};
  TListeProxiesServicesInvocables Liste;
  TRef<TGestionnaireLoginServeurCAS> Gestionnaire;
  TRef<TServiceLoginCAS> Service;
  uint32_t Utilisateur = 0;
};

TEST_F(LoginCas, UnTicketValideOuvreUneSessionCAS) {
  ASSERT_TRUE(Configurer(Serveur.Url("/cas/serviceValidate")).empty());
  Serveur.Tickets(R"({"tickets": {"ST-1": {"utilisateur": "jdupont"}}})");
  uint32_t id = 0;
  TRef<TCallbackCasEssai> r = ValiderTicket(u"ST-1", &id);
  ASSERT_FALSE(r->Erreur.has_value()) << U8(*r->Erreur);
  EXPECT_EQ(r->Resultat, RRL::RRL_LoginOk);
  EXPECT_EQ(r->Genre, 0);
  EXPECT_EQ(r->Ident, Ident(Utilisateur));
  // The channel's new secret, enciphered with the key drawn from the ticket.
  ASSERT_EQ(Interlocuteur->Cles.size(), 1u);
  TBytes secret;
  ASSERT_TRUE(CreerChiffreurAesDepuisMotDePasse(u"ST-1")->TenterDechiffrer(r->Secret, secret));
  EXPECT_EQ(secret, Interlocuteur->Cles[0]);
  ASSERT_EQ(Serveur.Requetes().size(), 1u);
  EXPECT_NE(Serveur.Requetes()[0].find("/cas/serviceValidate?service="), std::string::npos);

  // The sealed block logs that user in, by CAS.
  TypeStatutConnexion statut;
  TypeJetonLogin jeton;
  EXPECT_EQ(SeLoguerParCas(Service.Get(), r->Opaque, jeton, statut), RRL::RRL_LoginOk);
  TRef<ISessionUtilisateur> session = Sessions->GetSession(jeton);
  ASSERT_TRUE(session);
  EXPECT_EQ(session->GetInfosQui().Protocole, uint8_t(TypeProtocoleLogin::PL_CAS));
  EXPECT_EQ(session->GetInfosQui().IdentUtilisateur, Ident(Utilisateur));

  // The context served once; another peer cannot use a context not its own.
  TBytes bloc = Initialiser();
  EXPECT_NE(MessageVerification(bloc, id), u"");
  const uint32_t autre = EnvoyerDansTLS(Donnees(u"ST-1"));
  TBytes blocAutre = Initialiser();
  const TGUID appelant = Interlocuteur->Appelant;
  Interlocuteur->Appelant = TGUID::Nouveau();
  TBytes blocIntrus = Initialiser();
  EXPECT_EQ(MessageVerification(blocIntrus, autre),
            u"Erreur de sécurité : tentative d'utilisation d'un contexte de sécurité créé pour un tiers.");
  Interlocuteur->Appelant = appelant;
  // Its owner's context still serves.
  TRef<TCallbackCasEssai> encore = Nouveau<TCallbackCasEssai>();
  EXPECT_EQ(MessageDe([&] { Service->VerifierTicketCAS(blocAutre, autre, encore.Get()); }), u"");
  EXPECT_TRUE(Attendre(*encore));
  EXPECT_EQ(encore->Resultat, RRL::RRL_LoginOk);
}

TEST_F(LoginCas, LIdentifiantSeulNEstCruQuApresUnTicketValideEtUneFois) {
  ASSERT_TRUE(Configurer(Serveur.Url("/cas/proxyValidate")).empty());
  Serveur.Tickets(R"({"tickets": {"ST-9": {"utilisateur": "jdupont"}}})");
  auto verifier = [&](TBytes& ABloc) {
    uint8_t genre = 0xFF;
    uint32_t ident = 0;
    TBytes secret;
    const uint32_t id = EnvoyerDansTLS(Donnees(u"jdupont"));
    const RRL r = Service->VerifierIdentifiantCAS(ABloc, id, genre, ident, secret);
    return std::make_tuple(r, ident, secret);
  };
  TBytes bloc = Initialiser();
  auto [avant, identAvant, secretAvant] = verifier(bloc);
  EXPECT_EQ(avant, RRL::RRL_LoginInconnu);
  EXPECT_EQ(identAvant, 0u);
  EXPECT_TRUE(secretAvant.empty());

  ASSERT_EQ(ValiderTicket(u"ST-9")->Resultat, RRL::RRL_LoginOk);
  bloc = Initialiser();
  auto [apres, identApres, secretApres] = verifier(bloc);
  EXPECT_EQ(apres, RRL::RRL_LoginOk);
  EXPECT_EQ(identApres, Ident(Utilisateur));
  TBytes clair;
  ASSERT_TRUE(CreerChiffreurAesDepuisMotDePasse(u"jdupont")->TenterDechiffrer(secretApres, clair));
  EXPECT_EQ(clair, Interlocuteur->Cles.back());
  // Once only; and never for another peer.
  bloc = Initialiser();
  EXPECT_EQ(std::get<0>(verifier(bloc)), RRL::RRL_LoginInconnu);
}

// Whatever refuses an identifier, the caller keeps none of the outputs an
// earlier call gave it: neither the user nor the channel's secret.  A block
// that does not open (altered, another peer's) fails with the error the rich
// client knows, without blocking its peer; a block that already names a user
// is checked afresh and comes back naming only what this check proved, so it
// logs nobody in.  The call never frees the context it read: the client may
// go on in it with a ticket.
TEST_F(LoginCas, UnIdentifiantRefuseNeLaissePasLesSortiesDUnAppelPrecedent) {
  ASSERT_TRUE(Configurer(Serveur.Url("/cas/proxyValidate")).empty());
  Serveur.Tickets(R"({"tickets": {"ST-4": {"utilisateur": "jdupont"}}})");
  ASSERT_EQ(ValiderTicket(u"ST-4")->Resultat, RRL::RRL_LoginOk);
  TBytes prouve = Initialiser();
  TSortiesVerification s;
  ASSERT_EQ(Service->VerifierIdentifiantCAS(prouve, EnvoyerDansTLS(Donnees(u"jdupont")), s.Genre, s.Ident, s.Secret),
            RRL::RRL_LoginOk);
  const TBytes ancienSecret = s.Secret;
  ASSERT_FALSE(ancienSecret.empty());

  enum class TBloc { Neuf, Altere, DUnAutrePair, NommantDejaLUtilisateur };
  const struct {
    const char* Nom;
    TBloc Bloc;
    const char16_t* Identifiant;
    std::optional<RRL> Attendu;  // none: raised
  } cas[] = {
      {"identifier already used", TBloc::Neuf, u"jdupont", RRL::RRL_LoginInconnu},
      {"identifier nobody proved", TBloc::Neuf, u"personne", RRL::RRL_LoginInconnu},
      {"altered block", TBloc::Altere, u"jdupont", std::nullopt},
      {"another peer's block", TBloc::DUnAutrePair, u"jdupont", std::nullopt},
      {"block already naming the user", TBloc::NommantDejaLUtilisateur, u"personne", RRL::RRL_LoginInconnu},
  };
  const TGUID appelant = Interlocuteur->Appelant;
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBytes bloc;
    switch (c.Bloc) {
      case TBloc::Neuf:
        bloc = Initialiser();
        break;
      case TBloc::Altere:
        bloc = Initialiser();
        bloc[bloc.size() / 2] ^= 0x01;
        break;
      case TBloc::DUnAutrePair:
        Interlocuteur->Appelant = TGUID::Nouveau();
        bloc = Initialiser();
        Interlocuteur->Appelant = appelant;
        break;
      case TBloc::NommantDejaLUtilisateur:
        bloc = prouve;
        break;
    }
    const uint32_t id = EnvoyerDansTLS(Donnees(c.Identifiant));
    const size_t contextes = Service->NombreContextes();
    const size_t blocages = Interlocuteur->Blocages.size();
    s.Remplir(Ident(Utilisateur), ancienSecret);
    if (c.Attendu) {
      EXPECT_EQ(Service->VerifierIdentifiantCAS(bloc, id, s.Genre, s.Ident, s.Secret), *c.Attendu);
      TypeJetonLogin jeton;
      TypeStatutConnexion statut;
      EXPECT_EQ(SeLoguerParCas(Service.Get(), bloc, jeton, statut), RRL::RRL_MotDePasseIncorrect);
    } else {
      EXPECT_EQ(MessageDe([&] { Service->VerifierIdentifiantCAS(bloc, id, s.Genre, s.Ident, s.Secret); }),
                u"Erreur interne pendant la phase de login");
    }
    EXPECT_TRUE(s.Vides());
    EXPECT_EQ(Interlocuteur->Blocages.size(), blocages);
    EXPECT_EQ(Service->NombreContextes(), contextes);
  }
}

// A CAS identifier nobody has yet: the user is found by his name and first
// name, and the controller records the identifier for him itself (a login
// holds none of the rights the user base's service asks), so that next time
// the identifier alone finds him.  Another identifier under his name does not
// take him over.
TEST_F(LoginCas, LIdentifiantDUnUtilisateurTrouveParSonIdentiteEstEnregistre) {
  ASSERT_TRUE(Configurer(Serveur.Url("/cas/samlValidate")).empty());
  const uint32_t martin = NouvelUtilisateur(u"jmartin");
  TypeUtilisateur u = Base->Utilisateur()->Get(martin);
  u.Nom = u"Martin";
  u.Prenom = u"Jeanne";
  Base->Utilisateur()->ModifierArticle(martin, u);
  Affecter(martin, GA::GA_Modif);
  Serveur.Tickets(R"({"tickets": {
      "ST-M": {"utilisateur": "ENT-77", "attributs": {"nom": ["Martin"], "prenom": ["Jeanne"]}},
      "ST-N": {"utilisateur": "ENT-77"},
      "ST-A": {"utilisateur": "ENT-88", "attributs": {"nom": ["Martin"], "prenom": ["Jeanne"]}}}})");
  auto titulaire = [&](const char16_t* AIdentifiant) {
    return Base->IdSourceIdentifiant()->NumeroUtilisateurParSourceEtIdentifiant(
        TypeSrcIdentifiant::SI_Cas, TypeLoginOffusque::Create(AIdentifiant));
  };
  ASSERT_EQ(titulaire(u"ENT-77"), 0u);

  TRef<TCallbackCasEssai> r = ValiderTicket(u"ST-M");
  ASSERT_FALSE(r->Erreur.has_value()) << U8(*r->Erreur);
  EXPECT_EQ(r->Resultat, RRL::RRL_LoginOk);
  EXPECT_EQ(r->Ident, Ident(martin));
  EXPECT_EQ(titulaire(u"ENT-77"), martin);

  r = ValiderTicket(u"ST-N");
  EXPECT_EQ(r->Resultat, RRL::RRL_LoginOk);
  EXPECT_EQ(r->Ident, Ident(martin));

  r = ValiderTicket(u"ST-A");
  EXPECT_EQ(r->Erreur, u"Échec de l'authentification avec CAS.");
  EXPECT_EQ(titulaire(u"ENT-88"), 0u);
  EXPECT_EQ(titulaire(u"ENT-77"), martin);
}

TEST_F(LoginCas, LesEchecsRepondentAuClientUneFois) {
  ASSERT_TRUE(Configurer(Serveur.Url("/cas/serviceValidate")).empty());
  Serveur.Tickets(R"({"tickets": {"ST-R": {"code": "INVALID_TICKET", "motif": ""}}})");
  // Refused by the CAS server: traced on the delegation's journal, the
  // client told it failed.
  TRef<TCallbackCasEssai> refus = ValiderTicket(u"ST-R");
  EXPECT_EQ(refus->Erreur, u"Échec de l'authentification avec CAS.");
  // A ticket cannot add query keys to the validation.
  ValiderTicket(u"ST-1&service=x");
  EXPECT_NE(Serveur.Requetes().back().find("&ticket=ST-1%26service%3Dx"), std::string::npos)
      << Serveur.Requetes().back();
  // A delegation that does not exist.
  {
    TBytes bloc = Initialiser();
    const uint32_t id = EnvoyerDansTLS(Donnees(u"ST-1", TGUID::Nouveau()));
    TRef<TCallbackCasEssai> c = Nouveau<TCallbackCasEssai>();
    Service->VerifierTicketCAS(bloc, id, c.Get());
    EXPECT_EQ(c->Reponses, 1);
    EXPECT_EQ(c->Erreur, u"Échec de l'authentification avec CAS.");
  }
  // Data too short to name a delegation.
  {
    TBytes bloc = Initialiser();
    const uint32_t id = EnvoyerDansTLS(TBytes(10, 1));
    EXPECT_EQ(MessageVerification(bloc, id),
              u"Données de connexion incomplètes.");
  }
  // A server that never answers: the client hears of it after the time-out.
  Serveur.Tickets(R"({"silencieux": true})");
  const auto debut = std::chrono::steady_clock::now();
  TRef<TCallbackCasEssai> silence = ValiderTicket(u"ST-S");
  const auto duree = std::chrono::steady_clock::now() - debut;
  EXPECT_TRUE(silence->Erreur.has_value());
  EXPECT_GE(duree, std::chrono::seconds(9));
  EXPECT_LE(duree, std::chrono::seconds(19));
}

TEST_F(LoginCas, ConfigurationsRefusees) {
  struct TCas {
    std::string Url;
    const char16_t* Debut;
  };
  for (const TCas& c : {TCas{"http://localhost:1/cas/serviceValidate", u"L'URL doit commencer par https://"},
                        TCas{Serveur.Url("/cas/validate"), u"Échec de l'authentification avec CAS.(erreur 13h)\r\n"}}) {
    SCOPED_TRACE(c.Url);
    const std::vector<String> echecs = Configurer(c.Url);
    ASSERT_EQ(echecs.size(), 1u);
    EXPECT_NE(echecs[0].find(c.Debut), String::npos) << U8(echecs[0]);
    EXPECT_FALSE(Delegations->GetDelegationParId(TypeDelegationClient::dcLourd, KIdDelegation));
  }
  // No institution code on the controller: the ticket is not sent.
  ASSERT_TRUE(Configurer(Serveur.Url("/cas/serviceValidate"), TypeModePremiereConnexion::mpcChercherParIdProduit)
                  .empty());
  TBytes bloc = Initialiser();
  const uint32_t id = EnvoyerDansTLS(Donnees(u"ST-1"));
  EXPECT_EQ(MessageVerification(bloc, id),
            u"Problème de configuration.(erreur 31)\r\nLe numéro UAI de l'établissement doit être renseigné dans la "
            u"configuration de l'intégration CAS.");
  EXPECT_TRUE(Serveur.Requetes().empty());
}

TEST_F(LoginCas, UneMethodeDemandeeParSonNomEstLueParSonLecteur) {
  ASSERT_TRUE(Configurer(Serveur.Url("/cas/serviceValidate")).empty());
  Serveur.Tickets(R"({"tickets": {"ST-P": {"utilisateur": "jdupont"}}})");
  TRef<IDelegationAuthentificationCas> d = Supports<IDelegationAuthentificationCas>(
      Delegations->GetDelegationParId(TypeDelegationClient::dcLourd, KIdDelegation).Get());
  ASSERT_TRUE(d);
  for (const char* methode : {"proxyValidate", "samlValidate"}) {
    SCOPED_TRACE(methode);
    TRef<TCallbackCasEssai> callback = Nouveau<TCallbackCasEssai>();
    TIdentifiantCasAsync appel;
    appel.IdInterlocuteurLogin = Interlocuteur->Appelant;
    appel.DonneesClientLogin.IdSource = Interlocuteur->Appelant;
    appel.DonneesClientLogin.GenreClient = GAQ::GAQ_Client;
    appel.IdentifiantDelegation = KIdDelegation;
    appel.Callback = TRef<ICallbackLoginCas>(callback.Get());
    String chemin = u"/page?methode=" + U(methode);
    TypeJournalisationEchecCASCP echec;
    d->ValiderTicket(chemin, u"ST-P", Gestionnaire->Notifications(), appel, echec);
    EXPECT_EQ(chemin, u"/page");
    EXPECT_EQ(echec.MethodeValidationTicketCAS, U(methode));
    ASSERT_TRUE(Attendre(*callback));
    const std::string requete = Serveur.Requetes().back();
    EXPECT_NE(requete.find(std::string("/cas/") + methode + "?"), std::string::npos) << requete;
    EXPECT_EQ(requete.find("methode="), std::string::npos) << requete;
    EXPECT_EQ(callback->Resultat, RRL::RRL_LoginOk) << U8(callback->Erreur.value_or(u""));
  }
}

} // namespace LoginCasTest
