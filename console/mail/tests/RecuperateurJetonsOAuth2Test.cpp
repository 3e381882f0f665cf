// The token retriever and its authorisation window against a fake of the
// browser gateway and of a provider's endpoints (https, test authority,
// every request journalled), the window's timer on the manual clock: the
// code grant with PKCE S256, a foreign state, the user's cancel, the device
// grant's pending, slow_down and expiry, the refresh, and what the traces
// keep of the secrets.  The token obtained then sends a mail with XOAUTH2
// through Node's smtp-server, and the window's QR code reads back with
// zbarimg.
#include "console/mail/EnvoiSmtpAsync.h"
#include "console/mail/FicheLancementAuthNavigateur.h"
#include "console/mail/RecuperateurJetonsOAuth2.h"
#include "common/foundation/InformationApplication.h"
#include "common/foundation/UtilitairesHote.h"
#include "foundation/CustomTraceur.h"
#include "mail/smtp/GestionnaireMethodeEnvoiEMail.h"
#include "mail/tests/FournisseurOidcEssai.h"
#include "mail/tests/ServeurSmtpNodeEssai.h"
#include "platform/crypto/Crypto.h"
#include "platform/http/ClientHttp.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/Capture.h"
#include "platform/ihm/PressePapiers.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "security/Certificat.h"
#include "tests/support/AttenteEssai.h"
#include "tests/support/PairsReseauEssai.h"
#include "ui/base/AttenteIhm.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/tests/support/RepondreFiche.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <sstream>

using namespace Quorlin;
using namespace QuorlinTest::Pairs;

namespace RecuperateurJetonsOAuth2Test {

namespace {

// What a program printed on its standard output.
std::string SortieDe(const std::string& ACommande) {
  // A command that cannot be started gives the empty string, like one that prints nothing, and the
  // exit status is dropped. Callers must therefore compare with the text they expect.
  std::string sortie;
  if (FILE* f = ::popen(ACommande.c_str(), "r")) {
    char tampon[512];
    // Appending by the count just read keeps zero bytes and adds nothing from the buffer's stale
    // tail on the last, shorter chunk.
    for (size_t n; (n = std::fread(tampon, 1, sizeof(tampon), f)) > 0;) sortie.append(tampon, n);
    ::pclose(f);
  }
  return sortie;
}

// The retriever's time stands still at this value, so expiries can be compared exactly: an
// expires_in of 3600 seconds must give 1000000 + 3600000 = 4600000.
constexpr int64_t KHorloge = 1000000;
// Given to SetHorloge and separate from THorlogeIhm, which drives the window's timer: moving the
// latter by several polls leaves the computed expiries unchanged.
int64_t Horloge() { return KHorloge; }

// Keeps every line and the manual clock's time of each poll.
class TTraceurEssai : public TCustomTraceur {
public:
  TTraceurEssai() : TCustomTraceur(u"") {}
  using TCustomTraceur::TracerChaine;
  // Lines stay in memory and are not passed on to the base class. The tests search FLignes for
  // secrets and read FPolls for the rhythm of the polls.
  String TracerChaine(const String& AChaine) override {
    FLignes.push_back(AChaine);
    // A poll is recognised by this exact trace line. Should the window word it otherwise, FPolls
    // stays empty and the tests that count polls fail.
    if (AChaine == u"[TFicheLancementAuthNavigateur.tmPullTimer]") FPolls.push_back(THorlogeIhm::Maintenant());
    return AChaine;
  }
  std::vector<String> FLignes;
  std::vector<int64_t> FPolls;
};

// Packs one answer as the JSON text that DemarrerFaux pastes into the configuration. The dump
// escapes the body, so a JSON body travels as a string: Reponse(428, "text/plain", "") gives
// {"corps":"","statut":428,"type":"text/plain"}.
std::string Reponse(int AStatut, const std::string& AType, const std::string& ACorps) {
  return nlohmann::json({{"statut", AStatut}, {"type", AType}, {"corps", ACorps}}).dump();
}
// Must stay above the two constants that follow: namespace variables of one source file are
// initialised in order, and both read this one. The charset parameter also makes the retriever
// cope with more than the bare media type.
const std::string KJson = "application/json; charset=utf-8";
const std::string KEnAttente = Reponse(400, KJson, R"({"error":"authorization_pending"})");
const std::string KJetons =
    Reponse(200, KJson, R"({"access_token":"jeton-123","token_type":"Bearer","expires_in":3600,"refresh_token":"rt-1"})");

// Each test starts the fake with its list of answers, builds a retriever whose addresses point at
// it, arranges for the clock to move while the window is open, then checks the result fields and
// the journal. Those fields are passed by reference to the retriever's calls.
class RecuperateurJetons : public QuorlinTest::TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FAutorite = std::make_unique<TAutoriteEssai>(FDossier.Chemin());
    FAutorite->Signer("serveur", "127.0.0.1");
    TypeInfoCreationSessionClientsHttp info;
    info.UserAgent = u"Essai";
    // The session is told of the test authority here; without it the fake's certificate would have
    // no known issuer.
    info.FichierAutoritesCertification = U(FAutorite->Certificat().string());
    FSession = std::make_unique<TSessionClientsHttp>(info);
    FAttente = TRef<IAttente>(Nouveau<TAttenteIhm>());
  }
  void TearDown() override {
    // Handlers set by the tests capture the fixture or local variables, so none may remain
    // installed once the test is over.
    Application->OnIdle = nullptr;
    FFaux.reset();
    FSession.reset();
    TEssaiIhm::TearDown();
  }
  // AReponses: path -> the answers, in order, as JSON texts.
  void DemarrerFaux(const std::vector<std::pair<std::string, std::vector<std::string>>>& AReponses) {
    // The port is chosen here rather than by the fake because Url() needs it as well. Any address
    // must therefore be built after this call; before it FPort is still 0.
    FPort = PortLibre();
    // Assembled by hand because the answers are already JSON texts: the pair "/token" with A and B
    // becomes {"/token":[A,B]}. Going through a JSON string would quote them a second time.
    std::string reponses = "{";
    for (const auto& [chemin, liste] : AReponses) {
      // A length above 1 means that an entry already follows the opening brace, so a comma is due.
      if (reponses.size() > 1) reponses += ",";
      reponses += "\"" + chemin + "\":[";
      for (size_t i = 0; i < liste.size(); ++i) reponses += (i ? "," : "") + liste[i];
      reponses += "]";
    }
    reponses += "}";
    const fs::path d = FDossier.Chemin();
    // The paths are pasted in as they are, so they must hold no quote and no backslash.
    Ecrire(d / "faux.json", "{\"port\":" + std::to_string(FPort) + ",\"certificat\":\"" + (d / "serveur.pem").string() +
                                "\",\"cle\":\"" + (d / "serveur.key").string() + "\",\"autorite\":\"" +
                                FAutorite->Certificat().string() + "\",\"journal\":\"" +
                                Journal().string() + "\",\"reponses\":" + reponses + "}");
    FFaux = std::make_unique<TProcessus>(
        std::vector<std::string>{"/usr/bin/python3", (fs::path(QUORLIN_SOURCES) / "console" / "mail" / "tests" /
                                                      "passerelle_oauth.py").string(),
                                 (d / "faux.json").string()},
        d / "faux.log");
    // Requests may only start once the port answers. ASSERT_TRUE returns from the enclosing
    // function, which is why this helper returns void; the fake's log becomes the failure message.
    ASSERT_TRUE(AttendrePort(FPort)) << Lire(d / "faux.log");
  }
  fs::path Journal() const { return FDossier.Chemin() / "requetes.jsonl"; }
  // Reads the whole journal again at each call and keeps the requests to exactly this path, in the
  // order of the file. The result is a snapshot: call again after new traffic.
  std::vector<nlohmann::json> Requetes(const std::string& AChemin) const {
    std::vector<nlohmann::json> r;
    std::istringstream lignes(Lire(Journal()));
    for (std::string l; std::getline(lignes, l);)
      if (!l.empty()) {
        nlohmann::json j = nlohmann::json::parse(l);
        if (j["chemin"] == AChemin) r.push_back(j);
      }
    return r;
  }
  String Url(const std::string& AChemin) const { return U("https://127.0.0.1:" + std::to_string(FPort) + AChemin); }
  // Builds a retriever with usable defaults, so that a test names only what it varies. The
  // scenario is the code grant even for the device grant's tests, which call
  // DemanderJetonsDeviceGrant directly.
  std::unique_ptr<TRecuperateurJetonsOAuth2ClientGraphique> Recuperateur(
      const String& AAutorisation = {}, const String& ASecret = u"secret du client", const String& AEtendue = u"smtp",
      const String& AHint = u"jean@exemple.fr", bool ABasic = false) {
    auto r = std::make_unique<TRecuperateurJetonsOAuth2ClientGraphique>(
        FAttente.Get(), FSession.get(), TypeScenarioOAuth::soaCodeGrant, Url("/passerelle"),
        AAutorisation.empty() ? Url("/autorisation") : AAutorisation, Url("/device"), Url("/token"),
        TypeLoginOffusque::Create(u"client-smtp"), TypeMotDePasseOffusque::Create(ASecret), AEtendue, AHint, false,
        u"<p>Connectez-vous.</p>", ABasic);
    r->SetHorloge(&Horloge);
    // The real window is the default launcher. Tests that need no window, or want to observe the
    // request, replace it after this call.
    r->SetLanceurAutorisation(&LancerFicheAutorisation);
    return r;
  }
  // While the window shows, the manual clock moves by ASauts.
  void AvancerPendantLaFiche(std::vector<int64_t> ASauts) {
    // The retriever's call blocks while the window is modal, so the clock has to be moved from
    // inside the message loop. This must be set before that call; idle passes do nothing until the
    // window is visible.
    Application->OnIdle = [this, ASauts](TObjet*, bool& ADone) {
      for (int32_t i = 0; i < Screen->FormCount(); ++i)
        if (auto* f = dynamic_cast<TFicheLancementAuthNavigateur*>(Screen->Forms(i)); f && f->Visible()) {
          const auto sauts = ASauts;
          // Taken off before the clock moves: a poll runs idle passes while it waits, and these
          // would otherwise start the jumps again from within the first one.
          Application->OnIdle = nullptr;
          FFiche = f;
          for (int64_t s : sauts)
            if (f->ModalResult() == mrNone) THorlogeIhm::Avancer(s);
          ADone = false;
          return;
        }
    };
  }

  // Declared first and so destroyed last, after the members that work with files in this folder.
  TDossier FDossier{"jetons-console"};
  std::unique_ptr<TAutoriteEssai> FAutorite;
  std::unique_ptr<TProcessus> FFaux;
  std::unique_ptr<TSessionClientsHttp> FSession;
  TRef<IAttente> FAttente;
  int FPort = 0;
  TFicheLancementAuthNavigateur* FFiche = nullptr;
  bool FOk = false, FAvecJetons = false;
  // The starting value "rt-0" lets a test tell a refresh token that was kept from one that was
  // replaced.
  TypeMotDePasseOffusque FAcces, FActualisation = TypeMotDePasseOffusque::Create(u"rt-0");
  int64_t FExpiration = 0;
};

} // namespace

TEST_F(RecuperateurJetons, CodeGrantParLaPasserelleAvecPkceS256PuisUnCourrierXOAuth2) {
  DemarrerFaux({{"/passerelle/init", {Reponse(200, "text/plain", "G-123")}},
                {"/passerelle/pull", {Reponse(428, "text/plain", ""), Reponse(428, "text/plain", ""),
                                      Reponse(200, "text/plain", "{etat}&code=code-abc")}},
                {"/token", {KJetons}}});
  TTraceurEssai traceur;
  auto recuperateur = Recuperateur();
  // One jump for each prepared pull: two answers of 428 keep the window waiting, the third closes
  // it with the code.
  AvancerPendantLaFiche({5000, 5000, 5000});
  recuperateur->DemanderJetonsCodeGrant(nullptr, &traceur, FOk, FAvecJetons, FAcces, FActualisation, FExpiration);
  ASSERT_TRUE(FOk);
  EXPECT_TRUE(FAvecJetons);
  EXPECT_EQ(FAcces.GetEnClair(), u"jeton-123");
  EXPECT_EQ(FActualisation.GetEnClair(), u"rt-1");
  // 3600 seconds from KJetons, in milliseconds, on top of the fixed clock: 4600000.
  EXPECT_EQ(FExpiration, KHorloge + 3600000);
  ASSERT_EQ(traceur.FPolls.size(), 3u);
  // Only the distance is checked, so the clock's starting value does not matter: two intervals of
  // 5000 lie between the first poll and the third.
  EXPECT_EQ(traceur.FPolls[2] - traceur.FPolls[0], 10000);

  const auto init = Requetes("/passerelle/init");
  ASSERT_EQ(init.size(), 1u);
  const nlohmann::json corpsInit = nlohmann::json::parse(init[0]["corps"].get<std::string>());
  const std::string autorisation = corpsInit["urlredirect"];
  const std::string etat = corpsInit["paramcallback"];
  // Six characters for "state=" and 43 for the value, the length 32 bytes take in base64url
  // without padding.
  ASSERT_EQ(etat.size(), 6u + 43u);
  // rfind with position 0 can only match at the start, so a result of 0 means "begins with". The
  // same idiom serves throughout the file.
  EXPECT_EQ(autorisation.rfind(U8(Url("/autorisation")) + "?response_type=code&client_id=client-smtp&redirect_uri=", 0),
            0u);
  EXPECT_NE(autorisation.find("&" + etat + "&code_challenge_method=S256&code_challenge="), std::string::npos);
  // This address goes through the user's browser, so the client's secret must stay out of it; it
  // appears only in the request to "/token".
  EXPECT_EQ(autorisation.find("client_secret"), std::string::npos);
  EXPECT_EQ(corpsInit["control"].get<std::string>().size(), 64u);
  EXPECT_EQ(Requetes("/passerelle/pull").size(), 3u);
  // The body is compared as text. The JSON library writes its keys in alphabetical order and
  // without spaces, so "code" must come before "control". The control value has to be the one
  // announced to "/init".
  EXPECT_EQ(Requetes("/passerelle/pull")[0]["corps"], nlohmann::json({{"code", "G-123"}, {"control", corpsInit["control"]}}).dump());

  const auto jeton = Requetes("/token");
  ASSERT_EQ(jeton.size(), 1u);
  const std::string corps = jeton[0]["corps"];
  // The body is form encoded, which turns the spaces of "secret du client" into plus signs.
  EXPECT_EQ(corps.rfind("grant_type=authorization_code&client_id=client-smtp&client_secret=secret+du+client&redirect_uri=", 0), 0u);
  EXPECT_NE(corps.find("&code=code-abc&code_verifier="), std::string::npos);
  // 14 is the length of "code_verifier=". The rest of the body is taken, so the size check below
  // also fails if another parameter follows the verifier.
  const std::string verificateur = corps.substr(corps.find("code_verifier=") + 14);
  ASSERT_EQ(verificateur.size(), 43u);
  // Ties the two requests together: the challenge recomputed from the verifier sent to "/token"
  // must be the one that went out earlier in the authorisation address.
  EXPECT_NE(autorisation.find("code_challenge=" + U8(DefiPkceS256(U(verificateur)))), std::string::npos);

  // Neither the traces nor the test's folders (the fake's journal aside)
  // hold a token, the secret or the code.
  for (const String& l : traceur.FLignes)
    for (const char16_t* secret : {u"jeton-123", u"rt-1", u"secret du client", u"code-abc"})
      EXPECT_EQ(l.find(secret), String::npos) << U8(l);

  // The token opens an SMTP session with XOAUTH2.
  MailEssai::TServeurSmtpNode smtp;
  // The mail client looks for its authorities in the certificate stores, not in the HTTP session,
  // so the test authority is placed in a "ROOT" store under a folder of the test's own.
  fs::create_directories(FDossier.Chemin() / "machine" / "ROOT");
  fs::copy_file(FAutorite->Certificat(), FDossier.Chemin() / "machine" / "ROOT" / "autorite.pem");
  DefinirRacineMagasinsCertificats(true, U((FDossier.Chemin() / "machine").string()));
  // A second certificate is needed because the SMTP connection uses the name localhost, while the
  // fake's certificate names 127.0.0.1.
  FAutorite->Signer("smtp", "localhost");
  // The server is given the same token that the code grant obtained above, which links the two
  // halves of the test.
  smtp.Demarrer(FDossier.Chemin(), false, "\"XOAUTH2\"", "smtp", "jeton-123");
  TRef<IGestionnaireMethodeEnvoiEMail> gestionnaire(Nouveau<TGestionnaireMethodeEnvoiEMail>(
      TRef<IInstanciateurConvertisseurEMail>(Nouveau<TInstanciateurConvertisseurStandard>()).Get(), nullptr));
  gestionnaire->AjouterConstructeur(
      TRef<IConstructeurMethodeEnvoiEMail>(Nouveau<TConstructeurMethodeSmtpAsync>(FAttente.Get())).Get());
  TTestParametresSMTP test(TRef<IInformationApplication>(Nouveau<TInformationApplication>(
                               u"Console", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
                               TypeVersion{5, 1}, TypePlateforme::win64, TypePaysDistribution::FRANCE, 2))
                               .Get());
  test.GestionnaireMethodeEnvoiEMail = gestionnaire;
  TypeParametresSmtp& p = test.ParametresSmtp;
  p.ComptesExpediteur.EnvoyerSurLeServeur = false;
  TypeInfoExpediteurSmtp info;
  info.NomEtAdresse = {u"Jean", u"jean@exemple.fr"};
  p.ComptesExpediteur.AjouterInfoExpediteur(info);
  p.ConfigSmtp.NomServeur = u"localhost";
  p.ConfigSmtp.PortTcpServeur = uint16_t(smtp.Port());
  p.ConfigSmtp.NomClient = u"poste.essai";
  p.ConfigSmtp.AvecAuthentification = true;
  p.ConfigSmtp.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
  p.ConfigSmtp.Identifiant = TypeLoginOffusque::Create(u"jean");
  p.ConfigSmtp.ConfigOAuth.PointTermJeton = Url("/token");
  p.ConfigSmtp.ConfigOAuth.PointTermAutorisation = Url("/autorisation");
  p.ConfigSmtp.ConfigOAuth.Etendue = u"smtp";
  p.ConfigSmtp.ConfigOAuth.IdClient = TypeLoginOffusque::Create(u"client-smtp");
  p.ConfigSmtp.ConfigOAuth.AvecJetons = FAvecJetons;
  p.ConfigSmtp.ConfigOAuth.JetonAcces = FAcces;
  p.ConfigSmtp.ConfigOAuth.JetonActualisation = FActualisation;
  // FExpiration was computed on the fixed clock and means nothing against the real tick count, so
  // an expiry one hour ahead is set instead.
  p.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces = TickCountMs() + 3600000;
  p.ConfigSmtp.TimeOut = 5000;
  const fs::path fichierTraces = FDossier.Chemin() / "TestParametresSmtp.log";
  TRef<IResultat> resultat;
  {
    // Scoped to this block so that the trace object is gone before its file is read.
    TCustomTraceur traces(U(fichierTraces.string()));
    test.Traceur = &traces;
    resultat = test.Tester(nullptr);
    // The test object outlives the tracer and must not keep a pointer to it.
    test.Traceur = nullptr;
  }
  // The store's root was set through a free function and would outlast this test. It is put back
  // before the next ASSERT, which could leave the function early.
  DefinirRacineMagasinsCertificats(true, u"");
  // The SMTP trace holds neither the token nor the AUTH argument, and only
  // its owner reads it.
  const std::string traces = Lire(fichierTraces);
  // Without this check an empty trace would pass the searches for secrets that follow.
  EXPECT_FALSE(traces.empty());
  const std::string xoauth2 = "user=jean\x01auth=Bearer jeton-123\x01\x01";
  for (const std::string& secret :
       {std::string("jeton-123"), EncoderBase64(reinterpret_cast<const uint8_t*>(xoauth2.data()), xoauth2.size())})
    EXPECT_EQ(traces.find(secret), std::string::npos) << traces;
  // Masking with perms::all leaves the nine ordinary permission bits, which must equal 0600
  // exactly: nothing for the group or for others.
  EXPECT_EQ(fs::status(fichierTraces).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(resultat);
  EXPECT_FALSE(resultat->EstErreur()) << U8(resultat->GetMessage());
  EXPECT_EQ(smtp.Courriers().size(), 1u);
  smtp.Arreter();
}

TEST_F(RecuperateurJetons, CodeGrantAupresDOidcProviderDerriereLaPasserelle) {
  // The gateway's third "/pull" follows the authorisation address as a
  // browser would, the provider's interaction needing no one.
  DemarrerFaux({{"/passerelle/init", {Reponse(200, "text/plain", "G-7")}},
                {"/passerelle/pull", {Reponse(428, "text/plain", ""), Reponse(428, "text/plain", ""),
                                      R"({"navigateur":true})"}}});
  const std::string node = ProgrammeRequis("node", "nodejs");
  const fs::path oidc = fs::path(QUORLIN_SOURCES) / "tests" / "peers" / "node_modules" / "oidc-provider";
  ASSERT_TRUE(fs::exists(oidc)) << "oidc-provider is missing: run scripts/setup.sh (npm ci in tests/peers)";
  const int port = PortLibre();
  const fs::path d = FDossier.Chemin();
  // The redirect address registered with the provider must match the one the retriever sends, here
  // the gateway's address followed by "/callback"; a provider refuses any other.
  Ecrire(d / "oidc-passerelle.json",
         "{\"port\":" + std::to_string(port) + ",\"cle\":\"" + (d / "serveur.key").string() + "\",\"certificat\":\"" +
             (d / "serveur.pem").string() + "\",\"oidc\":\"" + (oidc / "lib" / "index.js").string() +
             "\",\"client_id\":\"client-smtp\",\"client_secret\":\"secret du client\",\"redirect_uri\":\"" +
             U8(Url("/passerelle/callback")) + "\"}");
  // The provider listens on its own port but reuses the fake's certificate, since both are reached
  // at 127.0.0.1.
  TProcessus fournisseur({node, (fs::path(QUORLIN_SOURCES) / "console" / "mail" / "tests" / "fournisseur-oidc-passerelle.mjs").string(),
                          (d / "oidc-passerelle.json").string()},
                         d / "oidc-passerelle.log");
  ASSERT_TRUE(AttendrePort(port)) << Lire(d / "oidc-passerelle.log");
  const String base = U("https://127.0.0.1:" + std::to_string(port));
  // Built without Recuperateur() because the authorisation and token addresses belong to the
  // provider here, while the gateway is still the fake.
  TRecuperateurJetonsOAuth2ClientGraphique r(
      FAttente.Get(), FSession.get(), TypeScenarioOAuth::soaCodeGrant, Url("/passerelle"), base + u"/auth", u"",
      base + u"/token", TypeLoginOffusque::Create(u"client-smtp"), TypeMotDePasseOffusque::Create(u"secret du client"),
      u"openid offline_access", u"jean", false, u"", false);
  r.SetLanceurAutorisation(&LancerFicheAutorisation);
  r.SetHorloge(&Horloge);
  AvancerPendantLaFiche({5000, 5000, 5000});
  r.DemanderJetonsCodeGrant(nullptr, nullptr, FOk, FAvecJetons, FAcces, FActualisation, FExpiration);
  EXPECT_TRUE(FOk) << Lire(d / "oidc-passerelle.log");
  EXPECT_TRUE(FAvecJetons);
  EXPECT_FALSE(EnClair(FAcces).empty());
  // The provider makes up its own tokens, so their values are unknown: the test can only ask that
  // they are not empty and that "rt-0" has been replaced.
  EXPECT_NE(EnClair(FActualisation), u"rt-0");
  EXPECT_FALSE(EnClair(FActualisation).empty());
  EXPECT_EQ(Requetes("/passerelle/pull").size(), 3u);
}

TEST_F(RecuperateurJetons, UnEtatEtrangerEstRefuseSansDemandeDeJeton) {
  DemarrerFaux({{"/passerelle/init", {Reponse(200, "text/plain", "G-1")}},
                {"/passerelle/pull", {Reponse(200, "text/plain", "state=autre&code=code-abc")}},
                {"/token", {KJetons}}});
  auto recuperateur = Recuperateur();
  AvancerPendantLaFiche({5000});
  try {
    recuperateur->DemanderJetonsCodeGrant(nullptr, nullptr, FOk, FAvecJetons, FAcces, FActualisation, FExpiration);
    ADD_FAILURE() << "accepted";
  } catch (const Exception& e) {
    // The answer does contain code=code-abc. With a state other than the one sent, that code is
    // not accepted, hence a message saying that it is missing.
    EXPECT_EQ(e.Message(), u"Réponse incorrecte du serveur, le code d'autorisation n'est pas spécifié.");
  }
  EXPECT_FALSE(FOk);
  // A good answer was ready at "/token", so only the journal can show that nobody asked for it.
  EXPECT_TRUE(Requetes("/token").empty());
}

TEST_F(RecuperateurJetons, AnnulerLaFicheEnvoieUnSeulCancelEtAucuneDemandeDeJeton) {
  DemarrerFaux({{"/passerelle/init", {Reponse(200, "text/plain", "G-1")}},
                {"/passerelle/pull", {Reponse(428, "text/plain", "")}},
                {"/passerelle/cancel", {Reponse(200, "text/plain", "")}},
                {"/token", {KJetons}}});
  auto recuperateur = Recuperateur();
  // One jump of 5000 causes the single pull, answered 428, before the window is cancelled. The
  // cancel thus falls on a request that is still pending at the gateway.
  QuorlinTest::RepondreFiche<TFicheLancementAuthNavigateur>(
      [](TFicheLancementAuthNavigateur*) { THorlogeIhm::Avancer(5000); }, mrCancel);
  recuperateur->DemanderJetonsCodeGrant(nullptr, nullptr, FOk, FAvecJetons, FAcces, FActualisation, FExpiration);
  EXPECT_FALSE(FOk);
  // A cancel is no error: the call returns without an exception and leaves the old refresh token
  // in place.
  EXPECT_EQ(FActualisation.GetEnClair(), u"rt-0");
  EXPECT_EQ(Requetes("/passerelle/pull").size(), 1u);
  ASSERT_EQ(Requetes("/passerelle/cancel").size(), 1u);
  // The cancel must carry the same code and control as the pull, as they name the request to give
  // up.
  EXPECT_EQ(Requetes("/passerelle/cancel")[0]["corps"], Requetes("/passerelle/pull")[0]["corps"]);
  EXPECT_TRUE(Requetes("/token").empty());
}

TEST_F(RecuperateurJetons, UnTopPendantUnPollNEnvoieRienEtAnnulerLInterrompt) {
  DemarrerFaux({{"/passerelle/init", {Reponse(200, "text/plain", "G-1")}},
                {"/passerelle/pull", {R"({"statut":428,"type":"text/plain","corps":"","retenir":"/nulle-part"})"}},
                {"/passerelle/cancel", {Reponse(200, "text/plain", "")}}});
  auto recuperateur = Recuperateur();
  // 0: window not seen yet; 1: first poll started; 2: extra tick and cancel done. The handler is
  // re-entered while the poll waits, so each stage runs once only.
  int etape = 0;
  size_t pollsPendantLAttente = 0;
  Application->OnIdle = [&](TObjet*, bool& ADone) {
    ADone = false;
    for (int32_t i = 0; i < Screen->FormCount(); ++i)
      if (auto* f = dynamic_cast<TFicheLancementAuthNavigateur*>(Screen->Forms(i)); f && f->Visible()) {
        if (etape == 0) {
          // Set before the clock moves: Avancer returns only when the poll is over, and the idle
          // passes nested in its wait must already see stage 1.
          etape = 1;
          THorlogeIhm::Avancer(5000);  // the poll waits here, its wait running these idle passes
        } else if (etape == 1 && Requetes("/passerelle/pull").size() == 1) {
          etape = 2;
          f->TmPullTimer();  // a tick while the poll waits
          // Counted before the cancel, so that what the extra tick did is measured on its own.
          pollsPendantLAttente = Requetes("/passerelle/pull").size();
          f->BtnAnnuler()->Click();
        }
        return;
      }
  };
  recuperateur->DemanderJetonsCodeGrant(nullptr, nullptr, FOk, FAvecJetons, FAcces, FActualisation, FExpiration);
  // The handler refers to this function's local variables and must go before they do.
  Application->OnIdle = nullptr;
  EXPECT_EQ(etape, 2);
  EXPECT_EQ(pollsPendantLAttente, 1u);
  EXPECT_FALSE(FOk);
  EXPECT_EQ(Requetes("/passerelle/cancel").size(), 1u);
}

TEST_F(RecuperateurJetons, DeviceGrantEnAttenteRalentiPuisExpire) {
  DemarrerFaux({{"/device", {Reponse(200, "application/json",
                                     R"({"device_code":"dc-secret","user_code":"WDJB-MJHT","verification_uri":"https://exemple.fr/device","expires_in":30})")}},
                {"/token", {KEnAttente, KEnAttente, Reponse(400, KJson, R"({"error":"slow_down"})"), KEnAttente}}});
  TTraceurEssai traceur;
  auto recuperateur = Recuperateur();
  // Eight jumps make 40 seconds, more than the 30 that expires_in allows, so the window ends by
  // expiry and not for lack of time.
  AvancerPendantLaFiche({5000, 5000, 5000, 5000, 5000, 5000, 5000, 5000});
  try {
    recuperateur->DemanderJetonsDeviceGrant(nullptr, &traceur, FOk, FAvecJetons, FAcces, FActualisation, FExpiration);
    ADD_FAILURE() << "accepted";
  } catch (const Exception& e) {
    // On expiry the last answer received is reported, here the fourth one, still
    // "authorization_pending".
    EXPECT_EQ(e.Message(), u"Rejet de la demande de jeton (code 400, Bad Request). Message du serveur :\r\n"
                           u"{\"error\":\"authorization_pending\"}");
  }
  // "interval" absent: every 5 s; slow_down: 5 s more; none at or past 30 s.
  ASSERT_FALSE(traceur.FPolls.empty());
  // The first poll comes one interval after the window opens, so its time less 5000 gives the
  // opening, from which the others are counted.
  const int64_t creation = traceur.FPolls[0] - 5000;
  for (int64_t& t : traceur.FPolls) t -= creation;
  // The third poll, at 15000, is told to slow down. The interval grows from 5000 to 10000, the
  // next poll falls at 25000, and the one after would be due at 35000, past the limit of 30000.
  EXPECT_EQ(traceur.FPolls, (std::vector<int64_t>{5000, 10000, 15000, 25000}));
  const auto device = Requetes("/device");
  ASSERT_EQ(device.size(), 1u);
  // The client's secret is absent here and appears only in the polls; the "@" of the hint goes out
  // unescaped.
  EXPECT_EQ(device[0]["corps"], "client_id=client-smtp&scope=smtp&login_hint=jean@exemple.fr");
  const auto polls = Requetes("/token");
  ASSERT_EQ(polls.size(), 4u);
  EXPECT_EQ(polls[0]["corps"], "client_id=client-smtp&client_secret=secret+du+client&device_code=dc-secret&grant_type="
                               "urn:ietf:params:oauth:grant-type:device_code");
  // The device code is what the polls present to obtain the tokens, so it is kept out of the
  // traces like a secret.
  for (const String& l : traceur.FLignes) EXPECT_EQ(l.find(u"dc-secret"), String::npos) << U8(l);
  EXPECT_FALSE(FOk);
}

TEST_F(RecuperateurJetons, DeviceGrantAvecVerificationUrlSeuleEtIntervalleDonne) {
  DemarrerFaux({{"/device", {Reponse(200, "application/json",
                                     R"({"device_code":"dc","user_code":"U-1","verification_url":"https://exemple.fr/d","expires_in":600,"interval":7})")}},
                {"/token", {KEnAttente, KJetons}}});
  TTraceurEssai traceur;
  auto recuperateur = Recuperateur();
  AvancerPendantLaFiche({7000, 7000});
  TypeDemandeAutorisation vue;
  // Wraps the real launcher: the request is copied for the checks below, then the window runs as
  // usual.
  recuperateur->SetLanceurAutorisation([&vue](TComponent* AOwner, IAttente* AAttente,
                                              const TypeDemandeAutorisation& ADemande, TypeReponsePoll& AReponse) {
    vue = ADemande;
    return LancerFicheAutorisation(AOwner, AAttente, ADemande, AReponse);
  });
  recuperateur->DemanderJetonsDeviceGrant(nullptr, &traceur, FOk, FAvecJetons, FAcces, FActualisation, FExpiration);
  EXPECT_TRUE(FOk);
  EXPECT_EQ(FAcces.GetEnClair(), u"jeton-123");
  // The answer has only "verification_url", without the "verification_uri" used in the previous
  // test; the address must be picked up all the same.
  EXPECT_EQ(vue.Url, u"https://exemple.fr/d");
  EXPECT_EQ(vue.Code, u"U-1");
  // The provider's 7 seconds become 7000 milliseconds, in place of the 5000 used when "interval"
  // is absent.
  EXPECT_EQ(vue.Intervalle, 7000u);
  ASSERT_EQ(traceur.FPolls.size(), 2u);
  EXPECT_EQ(traceur.FPolls[1] - traceur.FPolls[0], 7000);
}

TEST_F(RecuperateurJetons, ActualisationSansJetonDActualisationGardeLAncien) {
  DemarrerFaux({{"/token", {Reponse(200, KJson, R"({"access_token":"a2","expires_in":60})"),
                            Reponse(200, KJson, R"({"access_token":"a3","expires_in":60,"refresh_token":"rt-9"})")}}});
  auto recuperateur = Recuperateur();
  recuperateur->ActualiserJetons(FOk, FAvecJetons, FAcces, FActualisation, FExpiration);
  EXPECT_TRUE(FOk);
  EXPECT_FALSE(FAvecJetons);
  EXPECT_EQ(FAcces.GetEnClair(), u"a2");
  // The first answer has no "refresh_token". The one sent remains valid for the next refresh, so
  // it must not be wiped.
  EXPECT_EQ(FActualisation.GetEnClair(), u"rt-0");
  EXPECT_EQ(FExpiration, KHorloge + 60000);
  EXPECT_EQ(Requetes("/token")[0]["corps"],
            "grant_type=refresh_token&client_id=client-smtp&client_secret=secret+du+client&refresh_token=rt-0");
  // The second answer does bring a token, and that one replaces "rt-0".
  recuperateur->ActualiserJetons(FOk, FAvecJetons, FAcces, FActualisation, FExpiration);
  EXPECT_EQ(FActualisation.GetEnClair(), u"rt-9");
}

TEST_F(RecuperateurJetons, ActualisationAupresDOidcProvider) {
  MailEssai::TFournisseurOidcEssai fournisseur;
  const String initial = U(fournisseur.Demarrer(FDossier.Chemin()));
  ASSERT_FALSE(initial.empty());
  // The gateway, authorisation and device addresses are left empty, since a refresh uses the token
  // address alone.
  TRecuperateurJetonsOAuth2ClientGraphique r(
      FAttente.Get(), FSession.get(), TypeScenarioOAuth::soaCodeGrant, u"", u"", u"",
      U(fournisseur.Url("/token")), TypeLoginOffusque::Create(U(MailEssai::TFournisseurOidcEssai::IdClient)),
      TypeMotDePasseOffusque::Create(U(MailEssai::TFournisseurOidcEssai::SecretClient)), u"openid offline_access",
      u"", false, u"", false);
  r.SetHorloge(&Horloge);
  FActualisation = TypeMotDePasseOffusque::Create(initial);
  r.ActualiserJetons(FOk, FAvecJetons, FAcces, FActualisation, FExpiration);
  EXPECT_TRUE(FOk);
  EXPECT_FALSE(FAcces.GetEnClair().empty());
  EXPECT_EQ(FExpiration, KHorloge + 3600000);
  // The provider turns its refresh tokens over: the new one replaces the old.
  EXPECT_NE(FActualisation.GetEnClair(), initial);
  // A single request: the refresh succeeded without a retry.
  EXPECT_EQ(fournisseur.Requetes(), 1);
  fournisseur.Arreter();
}

TEST_F(RecuperateurJetons, AdresseDAutorisationSelonLesParametres) {
  // The one answer listed for "/passerelle/init" serves all five cases below.
  DemarrerFaux({{"/passerelle/init", {Reponse(200, "text/plain", "G-1")}},
                {"/passerelle/cancel", {Reponse(200, "text/plain", "")}}});
  // Debut is what must follow the bare authorisation address; Absent is a text that must occur
  // nowhere in the result.
  struct TCas {
    String Autorisation, Secret, Etendue, Hint;
    bool Basic;
    std::string Debut, Absent;
  };
  const String base = Url("/autorisation");
  const TCas cas[] = {
      {base, u"s", u"smtp", u"jean", false, "?response_type=code&client_id=", "client_secret"},
      {base + u"?tenant=1", u"s", u"smtp", u"jean", false, "?tenant=1&response_type=code&client_id=", "client_secret"},
      {base, u"", u"smtp", u"jean", false, "?response_type=code", "client_secret"},
      {base, u"s", u"", u"jean", false, "?response_type=code", "scope="},
      {base, u"s", u"smtp", u"", false, "?response_type=code", "login_hint="},
  };
  // The journal grows from case to case, so the nth case expects n requests and reads the last one
  // as its own.
  size_t vus = 0;
  for (const TCas& c : cas) {
    auto r = Recuperateur(c.Autorisation, c.Secret, c.Etendue, c.Hint, c.Basic);
    // Returning false stands for a user who gives up: the address has been sent to "/init" by
    // then, and no window is needed to look at it.
    r->SetLanceurAutorisation([](TComponent*, IAttente*, const TypeDemandeAutorisation&, TypeReponsePoll&) { return false; });
    r->DemanderJetonsCodeGrant(nullptr, nullptr, FOk, FAvecJetons, FAcces, FActualisation, FExpiration);
    const auto init = Requetes("/passerelle/init");
    ASSERT_EQ(init.size(), ++vus);
    const std::string url = nlohmann::json::parse(init.back()["corps"].get<std::string>())["urlredirect"];
    SCOPED_TRACE(url);
    // Cutting to the length of base removes "?tenant=1", which Debut already contains. In that
    // case the address has a query of its own, so the parameters must be joined with "&" and not
    // with a second "?".
    EXPECT_EQ(url.rfind(U8(c.Autorisation.substr(0, base.size())) + c.Debut, 0), 0u);
    EXPECT_EQ(url.find(c.Absent), std::string::npos);
    // "=&" would betray a parameter sent with an empty value; an empty setting must drop its
    // parameter altogether.
    EXPECT_EQ(url.find("=&"), std::string::npos);
  }
}

TEST_F(RecuperateurJetons, AuthentificationBasicDuClientEncodeeAvantBase64) {
  DemarrerFaux({{"/passerelle/init", {Reponse(200, "text/plain", "G-1")}},
                {"/passerelle/pull", {Reponse(200, "text/plain", "code=c-1&{etat}")}},
                {"/token", {KJetons}}});
  auto recuperateur = Recuperateur({}, u"s:é", u"smtp", u"jean", true);
  // The window's last poll, made at once.
  recuperateur->SetLanceurAutorisation(
      [](TComponent*, IAttente* AAttente, const TypeDemandeAutorisation& ADemande, TypeReponsePoll& AReponse) {
        // Sends the request just as the window would, from the parts prepared by the retriever,
        // but without a timer.
        TRequeteHttp requete(ADemande.ClientHttp, AAttente, u"POST", ADemande.Chemin, ADemande.Https, false,
                             u"HTTP/1.1");
        requete.Executer(ADemande.Corps, ADemande.Entetes, false, 0, {});
        // Returning true with the answer filled in tells the retriever that the wait is over; it
        // then reads the code from this answer.
        AReponse = {requete.StatutReponse(), requete.StrStatutReponse(), requete.TypeMimeReponse(), requete.Reponse()};
        return true;
      });
  recuperateur->DemanderJetonsCodeGrant(nullptr, nullptr, FOk, FAvecJetons, FAcces, FActualisation, FExpiration);
  EXPECT_TRUE(FOk);
  const auto jeton = Requetes("/token");
  ASSERT_EQ(jeton.size(), 1u);
  // The colon separates identifier and secret in Basic authentication, so the one inside the
  // secret must become %3A first. The "é" is encoded from its two UTF-8 bytes, C3 and A9.
  const std::string identifiants = "client-smtp:s%3A%C3%A9";
  EXPECT_EQ(jeton[0]["entetes"]["authorization"],
            "Basic " + EncoderBase64(reinterpret_cast<const uint8_t*>(identifiants.data()), identifiants.size()));
  const std::string corps = jeton[0]["corps"];
  EXPECT_EQ(corps.rfind("grant_type=authorization_code&redirect_uri=", 0), 0u);
  // With the credentials in the header, neither client_id nor client_secret may be repeated in the
  // body.
  EXPECT_EQ(corps.find("client_"), std::string::npos);
  EXPECT_NE(corps.find("&code=c-1&code_verifier="), std::string::npos);
}

TEST(InterpreterReponseJetons, TypeMediaEtMembresAbsents) {
  // No session and no wait object are needed, because InterpreterReponse is called directly on
  // ready-made answers and nothing is sent.
  TRecuperateurJetonsOAuth2ClientGraphique r(nullptr, nullptr, TypeScenarioOAuth::soaCodeGrant, u"", u"", u"", u"",
                                             {}, {}, u"", u"", true, u"", false);
  r.SetHorloge(&Horloge);
  bool ok = false, avec = false;
  TypeMotDePasseOffusque acces, actualisation;
  int64_t expiration = 0;
  const std::string corps = R"({"access_token":"a","expires_in":10})";
  const TBytes octets(corps.begin(), corps.end());
  // The flag after the bytes says whether a refresh token is required. With false, its absence is
  // accepted; the last case below passes the same body with true and is refused.
  r.InterpreterReponse(u"200", u"OK", u"application/json; charset=utf-8", octets, false, ok, avec, acces,
                       actualisation, expiration);
  EXPECT_TRUE(ok);
  EXPECT_EQ(expiration, KHorloge + 10000);
  struct TCas {
    const char16_t* Type;
    std::string Corps;
    const char16_t* Message;
  };
  // The first case has a perfectly good body, so the media type alone must cause the refusal. A
  // body that is not JSON is reported like one without "access_token", with the text received
  // quoted.
  const TCas cas[] = {
      {u"text/plain", corps, u"Le serveur a répondu avec le type média text/plain et non application/json."},
      {u"application/json", R"({"expires_in":10})",
       u"La réponse du serveur ne contient pas le paramètre \"access_token\" :\r\n{\"expires_in\":10}"},
      {u"application/json", "pas du json",
       u"La réponse du serveur ne contient pas le paramètre \"access_token\" :\r\npas du json"},
      {u"application/json", corps, u"La réponse du serveur ne contient pas le paramètre \"refresh_token\" :\r\n"
                                   u"{\"access_token\":\"a\",\"expires_in\":10}"},
  };
  for (const TCas& c : cas) {
    try {
      r.InterpreterReponse(u"200", u"OK", c.Type, TBytes(c.Corps.begin(), c.Corps.end()), true, ok, avec, acces,
                           actualisation, expiration);
      ADD_FAILURE() << c.Corps;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
    // ok was left true by the successful call above, so the first case shows that a refusal resets
    // it instead of leaving the old value.
    EXPECT_FALSE(ok);
  }
}

TEST_F(RecuperateurJetons, LeQRCodeDeLaFicheSeLitAvecZbarimg) {
  ASSERT_TRUE(fs::exists("/usr/bin/zbarimg")) << "zbarimg is missing: install zbar-tools (scripts/setup.sh)";
  TypeDemandeAutorisation demande;
  demande.Code = u"WDJB-MJHT";
  // The address holds "=" and "&" so that the comparison at the end shows the QR code carries it
  // unaltered.
  demande.Url = u"https://passerelle.exemple.fr/?code=G-123&langue=fr";
  demande.Intervalle = 5000;
  // The window needs a client, but the test never moves the clock, so no poll falls due and
  // nothing has to listen on this port.
  TClientHttp client(FSession.get(), u"127.0.0.1", 1);
  demande.ClientHttp = &client;
  auto* fiche = Nouveau<TFicheLancementAuthNavigateur>(nullptr, FAttente.Get(), demande);
  fiche->Show();
  std::unique_ptr<TBitmap> capture = CapturerControle(fiche);
  TImageCodeQR* image = fiche->ImgFlashCode();
  // The capture covers the whole window, so the image's corner is needed in the window's own
  // coordinates; passing through the screen's works however deeply the image is nested.
  const TPoint origine = fiche->ScreenToClient(image->ClientToScreen(TPoint{0, 0}));
  TBitmap qr(image->Width(), image->Height());
  // Shifts the capture so that the QR code lands at the top left and the small bitmap cuts off the
  // rest: an image at (40, 120) means drawing at (-40, -120).
  qr.Canvas()->Draw(-origine.X, -origine.Y, *capture);
  const fs::path fichier = FDossier.Chemin() / "qr.png";
  ASSERT_TRUE(qr.SaveToFile(U(fichier.string())));
  fiche->Free();
  // With --raw the program prints the decoded text without the symbol's type in front, and -q
  // silences its summary, so the output is the address and a newline.
  const std::string sortie = SortieDe("/usr/bin/zbarimg --raw -q '" + fichier.string() + "'");
  EXPECT_EQ(sortie, "https://passerelle.exemple.fr/?code=G-123&langue=fr\n");
}

TEST_F(RecuperateurJetons, LeNavigateurQuiNeSeLancePasAfficheLErreurEtLaFicheGrandit) {
  std::vector<String> ouverts;
  // The replaced opener notes each address and returns false, as when no browser can be started.
  // The previous one is kept so that it can be put back at the end.
  TOuvreurUrl ancien = DefinirOuvreurUrl([&](const String& A) {
    ouverts.push_back(A);
    return false;
  });
  TypeDemandeAutorisation demande;
  demande.Url = u"https://passerelle.exemple.fr/?code=G-1";
  demande.Code = u"G-1";
  TClientHttp client(FSession.get(), u"127.0.0.1", 1);
  demande.ClientHttp = &client;
  auto* fiche = Nouveau<TFicheLancementAuthNavigateur>(nullptr, FAttente.Get(), demande);
  fiche->Show();
  // Measured before the click, because showing the error label has to enlarge the window.
  const int32_t hauteur = fiche->ClientHeight();
  EXPECT_FALSE(fiche->LabelErreur()->Visible());
  fiche->BtnNavigateurClick();
  EXPECT_EQ(ouverts, (std::vector<String>{demande.Url}));
  EXPECT_TRUE(fiche->LabelErreur()->Visible());
  EXPECT_EQ(fiche->LabelErreur()->Caption(), u"Impossible de lancer votre navigateur par défaut");
  EXPECT_GT(fiche->ClientHeight(), hauteur);
  // The failure must not close the window: the user can still copy the address and open it by
  // hand.
  EXPECT_EQ(fiche->ModalResult(), mrNone);
  // The address and the code stay at hand.
  fiche->BtnCopierUrlClick();
  EXPECT_EQ(TextePressePapiers(), demande.Url);
  fiche->BtnCopierCodeClick();
  EXPECT_EQ(TextePressePapiers(), u"G-1");
  // An address that is no web page is never handed to the opener.
  fiche->Free();
  demande.Url = u"file:///etc/passwd";
  fiche = Nouveau<TFicheLancementAuthNavigateur>(nullptr, FAttente.Get(), demande);
  fiche->BtnNavigateurClick();
  // Still the one address from the first window: the file address was stopped before the opener,
  // and the user sees the error label instead.
  EXPECT_EQ(ouverts.size(), 1u);
  EXPECT_TRUE(fiche->LabelErreur()->Visible());
  fiche->Free();
  // The replacement refers to the local list, so it must not stay installed after this function.
  DefinirOuvreurUrl(ancien);
}

} // namespace RecuperateurJetonsOAuth2Test
