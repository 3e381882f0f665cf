#include "security/ContexteSecuriteTLS.h"

#include "tests/support/PairsReseauEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <poll.h>

using namespace Quorlin;
using namespace QuorlinTest;
using namespace QuorlinTest::Pairs;

namespace ContexteSecuriteTLSTest {

namespace {

TBytes Octets(const std::string& ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }
std::string Texte(const TBytes& AOctets) { return std::string(AOctets.begin(), AOctets.end()); }

// A test authority trusted through the machine's "ROOT" folder, and a server
// certificate for localhost with its key.
class ContexteSecuriteTLS : public ::testing::Test {
protected:
  void SetUp() override {
    FAutorite = std::make_unique<TAutoriteEssai>(FDossier.Chemin());
    FAutorite->Signer("serveur", "localhost");
    DefinirRacineMagasinsCertificats(true, U((FDossier.Chemin() / "machine").string()));
    DefinirRacineMagasinsCertificats(false, U((FDossier.Chemin() / "utilisateur").string()));
    fs::create_directories(FDossier.Chemin() / "machine" / "ROOT");
  }
  void TearDown() override {
    DefinirRacineMagasinsCertificats(true, u"");
    DefinirRacineMagasinsCertificats(false, u"");
  }
  void FaireConfiance() {
    fs::copy_file(FAutorite->Certificat(), FDossier.Chemin() / "machine" / "ROOT" / "autorite.pem",
                  fs::copy_options::overwrite_existing);
  }
  TRef<ICertificat> CertificatAvecCle(const std::string& ANom) {
    const std::string p12 = Lire(FAutorite->Pkcs12(ANom));
    return ImporterPfx(TBytes(p12.begin(), p12.end()), TypeMotDePasseOffusque::Create(u"x"),
                       TypeOptionStockageClesPriveesPfx::oscProcessus, false)
        ->Certificats()
        .front();
  }
  // A client and a server context, handshake done.
  void Etablir(TRef<IContexteSecuriteTLS>& AClient, TRef<IContexteSecuriteTLS>& AServeur) {
    FaireConfiance();
    AServeur = CreerContexteSecuriteTLS(CreerInfoIdentificationTLSServeur(CertificatAvecCle("serveur").Get(), false).Get());
    AClient = CreerContexteSecuriteTLS(CreerInfoIdentificationTLSClient(u"localhost", false, nullptr).Get());
    AClient->Demarrer();
    AServeur->Demarrer();
    for (int i = 0; i < 10; ++i) {
      AServeur->RecevoirDonnees(AClient->LireDonneesAEnvoyer());
      AClient->RecevoirDonnees(AServeur->LireDonneesAEnvoyer());
    }
    ASSERT_EQ(AClient->Etat(), EtatTLSEtabli);
    ASSERT_EQ(AServeur->Etat(), EtatTLSEtabli);
  }

  TDossier FDossier{"tls"};
  std::unique_ptr<TAutoriteEssai> FAutorite;
};

TEST_F(ContexteSecuriteTLS, EchangeEnMemoireSelonLaConfianceDansLAutorite) {
  const TRef<ICertificat> certificat = CertificatAvecCle("serveur");
  const String refus = MessageDe([&] { TesterEchangeTLS(u"localhost", certificat.Get()); });
  EXPECT_EQ(refus.rfind(u"Impossible de sécuriser l'échange avec TLS : ", 0), 0u) << U8(refus);
  // Why, in French: OpenSSL's English stays in the journal.
  EXPECT_NE(refus.find(u"n'est garanti par aucune autorité de confiance de cette machine"), String::npos) << U8(refus);
  FaireConfiance();
  EXPECT_EQ(MessageDe([&] { TesterEchangeTLS(u"localhost", certificat.Get()); }), u"");
  const String autreNom = MessageDe([&] { TesterEchangeTLS(u"autre.example", certificat.Get()); });
  EXPECT_NE(autreNom.find(u"n'est pas établi pour ce nom ou cette adresse"), String::npos) << U8(autreNom);
  EXPECT_EQ(MessageDe([&] { TesterCertificatServeurPourUrl(u"https://localhost:8443/x", certificat.Get()); }), u"");
  EXPECT_EQ(MessageDe([&] { TesterCertificatServeurPourUrl(u"http://localhost/", certificat.Get()); }),
            u"L'URL doit commencer par https://");
}

// Records of a TLS stream: count of application-data records.
size_t NombreEnregistrements(const TBytes& AFlux) {
  size_t n = 0;
  for (size_t i = 0; i + 5 <= AFlux.size(); i += 5 + ((AFlux[i + 3] << 8) | AFlux[i + 4]))
    if (AFlux[i] == 23) ++n;
  return n;
}

TEST_F(ContexteSecuriteTLS, EnregistrementsDecoupesEtRegroupes) {
  TRef<IContexteSecuriteTLS> client, serveur;
  Etablir(client, serveur);
  bool obsolete = true;
  EXPECT_EQ(client->DescriptionConnexion(obsolete).rfind(u"TLS 1.3, TLS_", 0), 0u);
  EXPECT_FALSE(obsolete);

  const TBytes donnees(3 * 16384, 'x');
  client->EnvoyerDonnees(donnees);
  const TBytes flux = client->LireDonneesAEnvoyer();
  EXPECT_EQ(NombreEnregistrements(flux), 3u);
  // A record cut in two: the first part waits for the rest.
  EXPECT_FALSE(serveur->RecevoirDonnees(TBytes(flux.begin(), flux.begin() + 100)));
  EXPECT_TRUE(serveur->LireDonneesRecues().empty());
  EXPECT_TRUE(serveur->RecevoirDonnees(TBytes(flux.begin() + 100, flux.end())));
  EXPECT_EQ(serveur->LireDonneesRecues(), donnees);

  // Messages sent before the bytes are taken, and bytes received before the
  // data is read, come out whole and in order.
  TBytes suite(20000, 'y');
  suite.back() = 'z';
  client->EnvoyerDonnees(Octets("un"));
  client->EnvoyerDonnees(suite);
  const TBytes deux = client->LireDonneesAEnvoyer();
  EXPECT_EQ(NombreEnregistrements(deux), 3u);
  client->EnvoyerDonnees(Octets("trois"));
  EXPECT_TRUE(serveur->RecevoirDonnees(deux));
  EXPECT_TRUE(serveur->RecevoirDonnees(client->LireDonneesAEnvoyer()));
  EXPECT_EQ(Texte(serveur->LireDonneesRecues()), "un" + Texte(suite) + "trois");
  EXPECT_TRUE(client->LireDonneesAEnvoyer().empty());

  // An orderly close on both sides.
  client->Fermer();
  EXPECT_EQ(client->Etat(), EtatTLSFermeture);
  serveur->RecevoirDonnees(client->LireDonneesAEnvoyer());
  EXPECT_EQ(serveur->Etat(), EtatTLSFerme);
  client->RecevoirDonnees(serveur->LireDonneesAEnvoyer());
  EXPECT_EQ(client->Etat(), EtatTLSFerme);
}

TEST_F(ContexteSecuriteTLS, EtatsEtGestionnaire) {
  FaireConfiance();
  const TRef<IInfoIdentificationTLS> info = CreerInfoIdentificationTLSClient(u"localhost", false, nullptr);
  const TRef<IContexteSecuriteTLS> c = CreerContexteSecuriteTLS(info.Get());
  c->Fermer();  // nothing before the handshake
  EXPECT_EQ(c->Etat(), EtatTLSInitial);
  EXPECT_EQ(MessageDe([&] { c->EnvoyerDonnees(Octets("x")); }),
            u"L'échange ne peut pas être sécurisé avec TLS car le contexte de sécurité TLS n'est pas dans l'état "
            u"attendu (0).");
  // Garbage from the "server" aborts the context.
  c->Demarrer();
  EXPECT_FALSE(c->LireDonneesAEnvoyer().empty());
  EXPECT_NE(MessageDe([&] { c->RecevoirDonnees(Octets("HTTP/1.1 400 Bad Request\r\n\r\n")); }), u"");
  EXPECT_EQ(c->Etat(), EtatTLSAbandonne);

  TGestionnaireContextesSecuriteTLS gestionnaire(info.Get());
  const TGUID moi = TGUID::Nouveau(), autre = TGUID::Nouveau();
  uint32_t id = 0;
  const TRef<IContexteSecuriteTLS> cree = gestionnaire.GetContexte(moi, id, true);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(cree->Etat(), EtatTLSNegociation);
  EXPECT_EQ(MessageDe([&] { gestionnaire.GetContexte(autre, id, true); }),
            u"Erreur de sécurité : tentative d'utilisation d'un contexte de sécurité créé pour un tiers.");
  EXPECT_EQ(gestionnaire.GetContexte(moi, id, false).Get(), cree.Get());
  gestionnaire.LibererContextes(moi);
  EXPECT_NE(MessageDe([&] { gestionnaire.GetContexte(moi, id, false); }), u"");
}

int64_t GTickContextes = 0;
int64_t HorlogeContextes() { return GTickContextes; }

TEST_F(ContexteSecuriteTLS, UnPairGardePeuDeContextesEtUnContexteInactifEstLibere) {
  FaireConfiance();
  const TRef<IInfoIdentificationTLS> info = CreerInfoIdentificationTLSClient(u"localhost", false, nullptr);
  GTickContextes = 1000;
  TGestionnaireContextesSecuriteTLS gestionnaire(info.Get(), 2, 60000, &HorlogeContextes);
  const TGUID moi = TGUID::Nouveau(), autre = TGUID::Nouveau();
  uint32_t premier = 0, second = 0, troisieme = 0, sien = 0;
  gestionnaire.GetContexte(moi, premier, true);
  GTickContextes += 10;
  gestionnaire.GetContexte(moi, second, true);
  gestionnaire.GetContexte(autre, sien, true);
  GTickContextes += 10;
  // The first, used again, is no longer the oldest: the second makes room.
  gestionnaire.GetContexte(moi, premier, false);
  GTickContextes += 10;
  gestionnaire.GetContexte(moi, troisieme, true);
  EXPECT_EQ(gestionnaire.NombreContextes(), 3u);
  EXPECT_NE(MessageDe([&] { gestionnaire.GetContexte(moi, second, false); }), u"");
  EXPECT_EQ(MessageDe([&] { gestionnaire.GetContexte(moi, premier, false); }), u"");
  // Another owner's context is not the caller's to free.
  EXPECT_EQ(MessageDe([&] { gestionnaire.GetContexte(autre, sien, false); }), u"");
  // A minute without use frees a context; one used meanwhile stays.
  GTickContextes += 59999;
  gestionnaire.GetContexte(moi, troisieme, false);
  GTickContextes += 1;
  EXPECT_NE(MessageDe([&] { gestionnaire.GetContexte(moi, premier, false); }), u"");
  EXPECT_NE(MessageDe([&] { gestionnaire.GetContexte(autre, sien, false); }), u"");
  EXPECT_EQ(MessageDe([&] { gestionnaire.GetContexte(moi, troisieme, false); }), u"");
  EXPECT_EQ(gestionnaire.NombreContextes(), 1u);
}

// Moves bytes between a context and a socket until ATermine says so.
void Piloter(IContexteSecuriteTLS* AContexte, int ASocket, const std::function<bool()>& ATermine) {
  for (int tour = 0; tour < 500 && !ATermine(); ++tour) {
    const TBytes sortie = AContexte->LireDonneesAEnvoyer();
    if (!sortie.empty()) {
      ASSERT_EQ(::send(ASocket, sortie.data(), sortie.size(), MSG_NOSIGNAL), ssize_t(sortie.size()));
    }
    if (ATermine()) return;
    pollfd p{ASocket, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return;
    uint8_t tampon[16384];
    const ssize_t n = ::recv(ASocket, tampon, sizeof tampon, 0);
    if (n <= 0) return;
    AContexte->RecevoirDonnees(TBytes(tampon, tampon + n));
  }
}

TEST_F(ContexteSecuriteTLS, ClientFaceAOpensslSServer) {
  FaireConfiance();
  const int port = PortLibre();
  const fs::path d = FDossier.Chemin();
  TProcessus serveur({ProgrammeRequis("openssl", "openssl"), "s_server", "-accept", "127.0.0.1:" + std::to_string(port),
                      "-cert", (d / "serveur.pem").string(), "-key", (d / "serveur.key").string(), "-tls1_3", "-www"},
                     d / "s_server.log");
  ASSERT_TRUE(AttendrePort(port)) << Lire(d / "s_server.log");
  const int s = Connecter(port);
  ASSERT_GE(s, 0);
  const TRef<IContexteSecuriteTLS> client =
      CreerContexteSecuriteTLS(CreerInfoIdentificationTLSClient(u"localhost", false, nullptr).Get());
  client->Demarrer();
  Piloter(client.Get(), s, [&] { return client->Etat() == EtatTLSEtabli; });
  ASSERT_EQ(client->Etat(), EtatTLSEtabli);
  bool obsolete = true;
  EXPECT_EQ(client->DescriptionConnexion(obsolete).rfind(u"TLS 1.3", 0), 0u);
  client->EnvoyerDonnees(Octets("GET / HTTP/1.0\r\n\r\n"));
  std::string recu;
  Piloter(client.Get(), s, [&] {
    const TBytes r = client->LireDonneesRecues();
    recu += Texte(r);
    return client->Etat() != EtatTLSEtabli;
  });
  ::close(s);
  EXPECT_EQ(recu.rfind("HTTP/1.0 200 ok", 0), 0u) << recu.substr(0, 200);
  EXPECT_NE(recu.find("TLSv1.3"), std::string::npos);
}

TEST_F(ContexteSecuriteTLS, ServeurFaceAOpensslSClient) {
  int port = 0;
  const int ecoute = EcouterLocal(port);
  ASSERT_GE(ecoute, 0);
  const fs::path d = FDossier.Chemin();
  Ecrire(d / "entree.txt", "Bonjour du client\n");
  TProcessus client({ProgrammeRequis("openssl", "openssl"), "s_client", "-connect",
                     "127.0.0.1:" + std::to_string(port), "-servername", "localhost", "-CAfile",
                     FAutorite->Certificat().string(), "-verify_return_error", "-no_ign_eof"},
                    d / "s_client.log", d / "entree.txt");
  const int s = ::accept(ecoute, nullptr, nullptr);
  ::close(ecoute);
  ASSERT_GE(s, 0);
  const TRef<IContexteSecuriteTLS> serveur =
      CreerContexteSecuriteTLS(CreerInfoIdentificationTLSServeur(CertificatAvecCle("serveur").Get(), false).Get());
  serveur->Demarrer();
  std::string recu;
  Piloter(serveur.Get(), s, [&] {
    recu += Texte(serveur->LireDonneesRecues());
    return recu.find('\n') != std::string::npos || serveur->Etat() == EtatTLSFerme;
  });
  ::close(s);
  client.AttendreFin(std::chrono::seconds(5));
  EXPECT_EQ(recu, "Bonjour du client\n");
  EXPECT_NE(Lire(d / "s_client.log").find("Verify return code: 0 (ok)"), std::string::npos) << Lire(d / "s_client.log");
}

TEST_F(ContexteSecuriteTLS, CertificatsDeServeur) {
  FAutorite->Signer("client", "poste", "extendedKeyUsage=clientAuth\n");
  EXPECT_EQ(MessageDe([&] { VerifierCertificatServeurTLS(CertificatAvecCle("client").Get()); }),
            u"Le certificat ne convient pas car il n'a pas pour rôle de garantir l'identité d'un serveur distant.");
  const std::string pem = Lire(FDossier.Chemin() / "serveur.pem");
  EXPECT_EQ(MessageDe([&] { VerifierCertificatServeurTLS(CertificatDepuisOctets(Octets(pem)).Get()); }),
            u"Le certificat ne convient pas car il n'y a pas de clé privée associée.");
  EXPECT_EQ(MessageDe([&] { VerifierCertificatServeurTLS(nullptr); }), u"Le certificat est introuvable.");

  const String manquant =
      u"Le certificat ne convient pas car le certificat racine ou un certificat intermédiaire est manquant. Veuillez "
      u"retenter l'opération en exécutant l'application en tant que root.";
  EXPECT_EQ(MessageDe([&] { VerifierCertificatServeurTLS(CertificatAvecCle("serveur").Get()); }), manquant);
  FaireConfiance();
  EXPECT_EQ(MessageDe([&] { VerifierCertificatServeurTLS(CertificatAvecCle("serveur").Get()); }), u"");

  // An intermediate known only to the user: run as root it joins the
  // machine's "CA" folder.
  ASSERT_EQ(::geteuid(), 0u) << "this case needs root";
  FAutorite->Signer("inter", "Intermediaire", "basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign\n");
  TAutoriteEssai inter(FDossier.Chemin(), "inter", false);
  inter.Signer("feuille", "localhost");
  fs::create_directories(FDossier.Chemin() / "utilisateur" / "CA");
  fs::copy_file(FDossier.Chemin() / "inter.pem", FDossier.Chemin() / "utilisateur" / "CA" / "inter.pem");
  EXPECT_FALSE(fs::exists(FDossier.Chemin() / "machine" / "CA"));
  EXPECT_EQ(MessageDe([&] { VerifierCertificatServeurTLS(CertificatAvecCle("feuille").Get()); }), u"");
  EXPECT_EQ(OuvrirMagasinCertificatsSysteme(u"CA", true)->Certificats().size(), 1u);
}

} // namespace

} // namespace ContexteSecuriteTLSTest
