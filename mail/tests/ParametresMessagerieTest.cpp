// The mail settings as stored: the settings file, the user's hive, the
// profiles, and their secrets sealed under the installation's key.
#include "application/tests/DossierFixeEssai.h"
#include "foundation/Temps.h"
#include "mail/settings/GestionProfilsMessagerie.h"
#include "mail/settings/SecretsMessagerie.h"
#include "mail/settings/StockageParametresInternet.h"
#include "mail/settings/StrategiesParametresMessagerie.h"
#include "mail/settings/StrategiesParametresMessagerieRegistre.h"
#include "platform/registre/RucheJson.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <sys/stat.h>

using namespace Quorlin;

namespace ParametresMessagerieTest {

namespace {

std::string LireFichier(const std::filesystem::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TypeConfigSmtp ConfigOAuth() {
  TypeConfigSmtp c;
  c.NomServeur = u"smtp.exemple.fr";
  c.PortTcpServeur = 465;
  c.NomClient = u"poste";
  c.AvecAuthentification = true;
  c.Identifiant = TypeLoginOffusque::Create(u"jean.dupont");
  c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
  c.MotDePasse = TypeMotDePasseOffusque::Create(u"MotDePasseSecret");
  c.ConfigOAuth.IdClient = TypeLoginOffusque::Create(u"client-id");
  c.ConfigOAuth.SecretClient = TypeMotDePasseOffusque::Create(u"SecretDuClient");
  c.ConfigOAuth.PointTermAutorisation = u"https://idp/autorisation";
  c.ConfigOAuth.PointTermJeton = u"https://idp/jeton";
  c.ConfigOAuth.Etendue = u"smtp";
  c.ConfigOAuth.Pkce = true;
  c.ConfigOAuth.AvecJetons = true;
  c.ConfigOAuth.JetonAcces = TypeMotDePasseOffusque::Create(u"JetonDAccesSecret");
  c.ConfigOAuth.JetonActualisation = TypeMotDePasseOffusque::Create(u"JetonDActualisationSecret");
  c.ConfigOAuth.ExpirationJetonAcces = TickCountMs() + 3600000;
  c.TLSImplicite = true;
  c.TimeOut = 20000;
  c.CompleterValeursParDefaut();
  return c;
}

TypeInfoExpediteurSmtp Expediteur() {
  TypeInfoExpediteurSmtp i;
  i.NomEtAdresse = {u"Secrétariat \"scolarité\"", u"scolarite@exemple.fr"};
  i.AdresseReponse = u"reponse@exemple.fr";
  i.ConserverUneCopie = true;
  i.AdresseDesCopies = u"copies@exemple.fr";
  i.TousEnCopieCachee = false;
  return i;
}

class ParametresMessagerie : public ::testing::Test {
protected:
  void SetUp() override {
    DefinirDossierCleSecretsMessagerie(Dossier.CheminChaine());
    Information = TRef<IInformationApplication>(Nouveau<TInformationApplication>(
        u"Contrôleur Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
        TypeVersion{5, 1}, TypePlateforme::win64, TypePaysDistribution::FRANCE, 2));
    Dossiers = TRef<IDossierSpecial>(Nouveau<EssaiDossiers::TDossierFixeEssai>(Dossier.CheminChaine() + u"/"));
  }
  void TearDown() override { DefinirDossierCleSecretsMessagerie(String()); }

  TRef<IStrategieConfigSmtp> StrategieConfig() {
    return TRef<IStrategieConfigSmtp>(
        Nouveau<TStrategieConfigSMTPXCFG>(nullptr, Information.Get(), Dossiers.Get(), nullptr));
  }
  TRef<IStrategieComptesExpediteur> StrategieComptes() {
    return TRef<IStrategieComptesExpediteur>(
        Nouveau<TStrategieComptesExpediteurXCFG>(nullptr, Information.Get(), Dossiers.Get(), nullptr));
  }
  std::filesystem::path Fichier() const { return Dossier.Chemin() / "Config.xcfg"; }
  void EcrireFichier(const std::string& ATexte) {
    std::ofstream(Fichier(), std::ios::binary) << ATexte;
  }

  QuorlinTest::TDossierTemporaire Dossier;
  TRef<IInformationApplication> Information;
  TRef<IDossierSpecial> Dossiers;
};

} // namespace

TEST_F(ParametresMessagerie, ConfigurationRelueTelleQuEcriteSansSecretEnClair) {
  TypeConfigSmtp ecrite = ConfigOAuth();
  ecrite.SansChiffrement = true;  // wins over the implicit TLS
  StrategieConfig()->EcrireConfigSmtp(ecrite);
  TypeConfigSmtp lue;
  StrategieConfig()->LireConfigSmtp(lue);

  EXPECT_TRUE(lue.Confirmes);
  EXPECT_FALSE(lue.TLSImplicite);
  EXPECT_TRUE(lue.SansChiffrement);
  EXPECT_EQ(lue.PortTcpServeur, 465);
  EXPECT_EQ(lue.TimeOut, 20000);
  EXPECT_EQ(lue.GenreAuthentification, TypeGenreAuthentificationSmtp::gasOAuth);
  EXPECT_EQ(EnClair(lue.MotDePasse), u"MotDePasseSecret");
  EXPECT_EQ(EnClair(lue.ConfigOAuth.SecretClient), u"SecretDuClient");
  EXPECT_EQ(EnClair(lue.ConfigOAuth.JetonAcces), u"JetonDAccesSecret");
  EXPECT_EQ(EnClair(lue.ConfigOAuth.JetonActualisation), u"JetonDActualisationSecret");
  EXPECT_TRUE(lue.ConfigOAuth.AvecJetons);
  // The expiry goes through UTC text to the millisecond.
  EXPECT_NEAR(double(lue.ConfigOAuth.ExpirationJetonAcces), double(ecrite.ConfigOAuth.ExpirationJetonAcces), 2.0);

  const std::string fichier = LireFichier(Fichier());
  for (const char* secret : {"MotDePasseSecret", "SecretDuClient", "JetonDAccesSecret", "JetonDActualisationSecret"})
    EXPECT_EQ(fichier.find(secret), std::string::npos) << secret;
  for (const char* element : {"<MotDePasseChiffre>v2:", "<SecretClient>v2:", "<JetonActualisation>v2:"})
    EXPECT_NE(fichier.find(element), std::string::npos) << element;
  EXPECT_NE(fichier.find("<JetonAcces Expiration=\""), std::string::npos);
}

TEST_F(ParametresMessagerie, SansJetonsNiElementsDeJetons) {
  TypeConfigSmtp ecrite = ConfigOAuth();
  ecrite.ConfigOAuth.AvecJetons = false;
  StrategieConfig()->EcrireConfigSmtp(ecrite);
  const std::string fichier = LireFichier(Fichier());
  EXPECT_EQ(fichier.find("JetonAcces"), std::string::npos);
  EXPECT_EQ(fichier.find("JetonActualisation"), std::string::npos);
  TypeConfigSmtp lue;
  StrategieConfig()->LireConfigSmtp(lue);
  EXPECT_FALSE(lue.ConfigOAuth.AvecJetons);
}

// A file of an earlier version: one section for both readers, secrets in
// their scrambled hexadecimal form, rewritten sealed at the next write.
TEST_F(ParametresMessagerie, AncienneSectionCommuneEtValeurBrouilleeResellee) {
  const String motDePasseHexa = TypeMotDePasseOffusque::Create(u"AncienSecret").GetHexa();
  const String loginHexa = TypeLoginOffusque::Create(u"ancien").GetHexa();
  EcrireFichier("<?xml version=\"1.0\" encoding=\"UTF-8\"?><ROOT><ParametresSMTP VERSION=\"1\">"
                "<NomExpediteur>Ancien &lt;nom&gt;</NomExpediteur><AdresseExpediteur>ancien@exemple.fr</AdresseExpediteur>"
                "<NomServeur>smtp.ancien.fr</NomServeur><PortIpServeur>25</PortIpServeur>"
                "<AvecAuthentification>true</AvecAuthentification><IdentifiantChiffre>" +
                U8(loginHexa) + "</IdentifiantChiffre><MotDePasseChiffre>" + U8(motDePasseHexa) +
                "</MotDePasseChiffre><GenreAuthentification>Inconnu</GenreAuthentification>"
                "<IdClient>zz</IdClient></ParametresSMTP></ROOT>");
  TypeComptesExpediteur comptes;
  StrategieComptes()->LireComptesExpediteur(comptes);
  ASSERT_EQ(comptes.InfoExpediteurs.size(), 1u);
  EXPECT_EQ(comptes.CompteUtilise, u"ancien@exemple.fr");
  EXPECT_EQ(comptes.InfoExpediteurs[0].NomEtAdresse.Nom, u"Ancien _nom_");
  EXPECT_TRUE(comptes.InfoExpediteurs[0].Confirmes);

  TypeConfigSmtp lue;
  StrategieConfig()->LireConfigSmtp(lue);
  EXPECT_TRUE(lue.Confirmes);
  EXPECT_EQ(lue.NomServeur, u"smtp.ancien.fr");
  EXPECT_EQ(lue.PortTcpServeur, 25);
  EXPECT_EQ(EnClair(lue.Identifiant), u"ancien");
  EXPECT_EQ(EnClair(lue.MotDePasse), u"AncienSecret");
  // An unknown kind keeps the default and no OAuth element is read.
  EXPECT_EQ(lue.GenreAuthentification, TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse);
  EXPECT_TRUE(EnClair(lue.ConfigOAuth.IdClient).empty());
  // No time-out stored: the default, not an immediate failure.
  EXPECT_EQ(lue.TimeOut, 10000);

  StrategieConfig()->EcrireConfigSmtp(lue);
  const std::string fichier = LireFichier(Fichier());
  EXPECT_EQ(fichier.find(U8(motDePasseHexa)), std::string::npos);
  EXPECT_NE(fichier.find("<MotDePasseChiffre>v2:"), std::string::npos);
  TypeConfigSmtp relue;
  StrategieConfig()->LireConfigSmtp(relue);
  EXPECT_EQ(EnClair(relue.MotDePasse), u"AncienSecret");
}

TEST_F(ParametresMessagerie, SansFichierValeursParDefautNonConfirmees) {
  TypeConfigSmtp config;
  StrategieConfig()->LireConfigSmtp(config);
  EXPECT_FALSE(config.Confirmes);
  EXPECT_EQ(config.PortTcpServeur, 587);
  EXPECT_EQ(config.TimeOut, 10000);
  TypeComptesExpediteur comptes;
  StrategieComptes()->LireComptesExpediteur(comptes);
  EXPECT_TRUE(comptes.ParametresIncomplets());
}

TEST_F(ParametresMessagerie, CompteRelu) {
  TypeComptesExpediteur ecrits;
  ecrits.InfoExpediteurs = {Expediteur()};
  StrategieComptes()->EcrireComptesExpediteur(ecrits);
  TypeComptesExpediteur lus;
  StrategieComptes()->LireComptesExpediteur(lus);
  ASSERT_EQ(lus.InfoExpediteurs.size(), 1u);
  const TypeInfoExpediteurSmtp& i = lus.InfoExpediteurs[0];
  EXPECT_EQ(i.NomEtAdresse.Nom, u"Secrétariat _scolarité_");
  EXPECT_EQ(lus.CompteUtilise, u"scolarite@exemple.fr");
  EXPECT_EQ(i.AdresseReponse, u"reponse@exemple.fr");
  EXPECT_TRUE(i.ConserverUneCopie);
  EXPECT_FALSE(i.TousEnCopieCachee);
  EXPECT_TRUE(i.Confirmes);
}

TEST_F(ParametresMessagerie, EchecDEcritureSignale) {
  std::filesystem::create_directory(Fichier());  // the file cannot be replaced
  try {
    StrategieConfig()->EcrireConfigSmtp(ConfigOAuth());
    FAIL() << "pas d'erreur";
  } catch (const Exception& e) {
    EXPECT_NE(e.Message().find(u"Erreur lors de l'écriture du fichier stockant les paramètres SMTP."), String::npos)
        << U8(e.Message());
  }
}

// -- Sealed secrets --------------------------------------------------------------

TEST_F(ParametresMessagerie, SecretScelleSousSonNomEtLaCleDeLInstallation) {
  const TypeMotDePasseOffusque valeur = TypeMotDePasseOffusque::Create(u"Secret & <autre>");
  const String texte = ChiffrerSecretMessagerie(u"MotDePasseChiffre", valeur);
  ASSERT_TRUE(texte.starts_with(u"v2:"));
  EXPECT_NE(texte, ChiffrerSecretMessagerie(u"MotDePasseChiffre", valeur));  // a new nonce each time
  EXPECT_EQ(EnClair(DechiffrerSecretMessagerie(u"MotDePasseChiffre", texte)), u"Secret & <autre>");
  // Moved to another element, changed, or under another key: refused.
  EXPECT_THROW(DechiffrerSecretMessagerie(u"SecretClient", texte), Exception);
  String altere = texte;
  altere[10] = altere[10] == u'A' ? u'B' : u'A';
  EXPECT_THROW(DechiffrerSecretMessagerie(u"MotDePasseChiffre", altere), Exception);
  EXPECT_THROW(DechiffrerSecretMessagerie(u"MotDePasseChiffre", u"v2:pas du base64"), Exception);

  struct stat etat {};
  ASSERT_EQ(::stat((Dossier.Chemin() / "cle-secrets-messagerie").c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  EXPECT_EQ(etat.st_size, 32);

  QuorlinTest::TDossierTemporaire autre;
  DefinirDossierCleSecretsMessagerie(autre.CheminChaine());
  EXPECT_THROW(DechiffrerSecretMessagerie(u"MotDePasseChiffre", texte), Exception);
}

TEST_F(ParametresMessagerie, LaCleDuServiceSystemdPrevaut) {
  QuorlinTest::TDossierTemporaire credentials;
  std::ofstream(credentials.Chemin() / "cle-secrets-messagerie", std::ios::binary)
      << std::string("0123456789abcdef0123456789abcdef");
  setenv("CREDENTIALS_DIRECTORY", credentials.Chemin().c_str(), 1);
  EXPECT_EQ(CheminCleSecretsMessagerie(), credentials.CheminChaine() + u"/cle-secrets-messagerie");
  const String texte = ChiffrerSecretMessagerie(u"JetonAcces", TypeMotDePasseOffusque::Create(u"x"));
  unsetenv("CREDENTIALS_DIRECTORY");
  EXPECT_THROW(DechiffrerSecretMessagerie(u"JetonAcces", texte), Exception);
  EXPECT_FALSE(std::filesystem::exists(credentials.Chemin() / "cle-secrets-messagerie.tmp"));
}

// -- Profiles ---------------------------------------------------------------------

namespace {

class TPersistanceEnEchec : public QuorlinTest::TPersistanceMemoire {
public:
  using TPersistanceMemoire::TPersistanceMemoire;
  bool EcrireFichier() override { return !Echec && TPersistanceMemoire::EcrireFichier(); }
  bool Echec = false;
};

TypeProfilMessagerie Profil(const String& ANom) {
  TypeProfilMessagerie p;
  p.Nom = ANom;
  p.ConfigSmtp = ConfigOAuth();
  return p;
}

} // namespace

TEST_F(ParametresMessagerie, ProfilsNomsUniquesSansEgardALaCasse) {
  TRef<QuorlinTest::TPersistanceMemoire> persistance(Nouveau<QuorlinTest::TPersistanceMemoire>());
  TRef<TGestionProfilsMessagerie> profils(Nouveau<TGestionProfilsMessagerie>(persistance.Get()));
  profils->AjouterProfil(Profil(u"Relais"));
  try {
    profils->AjouterProfil(Profil(u"RELAIS"));
    FAIL() << "doublon accepté";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Un profil d'envoi d'e-mails existe déjà avec ce nom (RELAIS)");
  }
  TArrayProfilMessagerie liste = profils->RecupererListe();
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].Identifiant.size(), 38u);
  // Its own name again, under its own identifier: accepted.
  TypeProfilMessagerie renomme = liste[0];
  renomme.Nom = u"relais";
  profils->ModifierProfil(liste[0].Identifiant, renomme);
  EXPECT_EQ(profils->RecupererListe()[0].Nom, u"relais");

  // Kept with their secrets, sealed, across a reload.
  EXPECT_EQ(persistance->Texte().find(u"MotDePasseSecret"), String::npos);
  TRef<TGestionProfilsMessagerie> relus(Nouveau<TGestionProfilsMessagerie>(persistance.Get()));
  liste = relus->RecupererListe();
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(EnClair(liste[0].ConfigSmtp.MotDePasse), u"MotDePasseSecret");
  EXPECT_EQ(EnClair(liste[0].ConfigSmtp.ConfigOAuth.JetonActualisation), u"JetonDActualisationSecret");
  EXPECT_NE(persistance->Texte().find(u"PROFILSMESSAGERIE VERSION=\"3\""), String::npos);
}

TEST_F(ParametresMessagerie, ProfilAncienneVersionRelueEtReecrite) {
  TRef<QuorlinTest::TPersistanceMemoire> persistance(Nouveau<QuorlinTest::TPersistanceMemoire>(
      u"<ROOT><PROFILSMESSAGERIE VERSION=\"1\"><PROFIL><IDENTIFIANTPROFIL>{A}</IDENTIFIANTPROFIL><NOM>Ancien</NOM>"
      u"<NOMSERVEUR>smtp.ancien.fr</NOMSERVEUR><PORTIPSERVEUR>25</PORTIPSERVEUR>"
      u"<AVECAUTHENTIFICATION>true</AVECAUTHENTIFICATION><IDENTIFIANT>jean</IDENTIFIANT>"
      u"<IGNORERSTARTTLS>true</IGNORERSTARTTLS></PROFIL></PROFILSMESSAGERIE></ROOT>"));
  TRef<TGestionProfilsMessagerie> profils(Nouveau<TGestionProfilsMessagerie>(persistance.Get()));
  TArrayProfilMessagerie liste = profils->RecupererListe();
  ASSERT_EQ(liste.size(), 1u);
  const TypeConfigSmtp& c = liste[0].ConfigSmtp;
  EXPECT_EQ(c.NomServeur, u"smtp.ancien.fr");
  EXPECT_EQ(EnClair(c.Identifiant), u"jean");
  EXPECT_TRUE(EnClair(c.MotDePasse).empty());
  EXPECT_TRUE(c.SansChiffrement);
  EXPECT_EQ(c.GenreAuthentification, TypeGenreAuthentificationSmtp::gasIdentifiantMotDePasse);
  // An unknown identifier still rewrites the section, in the current form.
  profils->SupprimerProfil(u"{inconnu}");
  EXPECT_NE(persistance->Texte().find(u"VERSION=\"3\""), String::npos);
  EXPECT_NE(persistance->Texte().find(u"<NomServeur>smtp.ancien.fr</NomServeur>"), String::npos);
}

TEST_F(ParametresMessagerie, SauvegardeRateeSignaleeEtMemoireRestauree) {
  TRef<TPersistanceEnEchec> persistance(Nouveau<TPersistanceEnEchec>());
  TRef<TGestionProfilsMessagerie> profils(Nouveau<TGestionProfilsMessagerie>(persistance.Get()));
  profils->AjouterProfil(Profil(u"Premier"));
  persistance->Echec = true;
  EXPECT_THROW(profils->AjouterProfil(Profil(u"Second")), Exception);
  const String id = profils->RecupererListe().at(0).Identifiant;
  EXPECT_THROW(profils->SupprimerProfil(id), Exception);
  ASSERT_EQ(profils->RecupererListe().size(), 1u);
  EXPECT_EQ(profils->RecupererListe()[0].Nom, u"Premier");
  EXPECT_NE(persistance->Texte().find(u"<NOM>Premier</NOM>"), String::npos);
  EXPECT_EQ(persistance->Texte().find(u"<NOM>Second</NOM>"), String::npos);
}

// -- The user's hive ----------------------------------------------------------------

namespace {

class ParametresMessagerieRegistre : public ParametresMessagerie {
protected:
  String Ruche() const { return Dossier.CheminChaine() + u"/registre.json"; }
  TRef<IStrategieConfigSmtp> Config() {
    return TRef<IStrategieConfigSmtp>(Nouveau<TStrategieConfigSmtpRegistre>(Ruche()));
  }
  TRef<IStrategieComptesExpediteur> Comptes() {
    return TRef<IStrategieComptesExpediteur>(Nouveau<TStrategieComptesExpediteurRegistre>(Ruche()));
  }
  void Semer(const String& ACle, const String& ANom, const TRucheJson::TValeur& AValeur) {
    TRucheJson(Ruche(), 0600).Ecrire(ACle, ANom, AValeur);
  }
};

} // namespace

TEST_F(ParametresMessagerieRegistre, ConfigurationRelueEtJetonsPerimesEffaces) {
  TypeConfigSmtp ecrite = ConfigOAuth();
  Config()->EcrireConfigSmtp(ecrite);
  TypeConfigSmtp lue;
  Config()->LireConfigSmtp(lue);
  EXPECT_TRUE(lue.Confirmes);
  EXPECT_TRUE(lue.Equals(ecrite) || lue.ConfigOAuth.ExpirationJetonAcces != ecrite.ConfigOAuth.ExpirationJetonAcces);
  EXPECT_EQ(EnClair(lue.ConfigOAuth.JetonActualisation), u"JetonDActualisationSecret");
  for (const char* secret : {"MotDePasseSecret", "SecretDuClient", "JetonDAccesSecret", "JetonDActualisationSecret"})
    EXPECT_EQ(LireFichier(Dossier.Chemin() / "registre.json").find(secret), std::string::npos) << secret;

  ecrite.ConfigOAuth.AvecJetons = false;
  Config()->EcrireConfigSmtp(ecrite);
  TRucheJson ruche(Ruche(), 0600);
  for (const char16_t* nom : {u"ExpirationJetonAcces", u"JetonAcces", u"JetonActualisation"})
    EXPECT_FALSE(ruche.Lire(KCleParametresSmtpRegistre, nom)) << U8(nom);
}

TEST_F(ParametresMessagerieRegistre, SourcesDansLOrdre) {
  // Nothing anywhere: the defaults.
  TypeConfigSmtp config;
  Config()->LireConfigSmtp(config);
  EXPECT_FALSE(config.Confirmes);
  EXPECT_TRUE(config.NomServeur.empty());

  // The mail client's file, with its hexadecimal port.
  QuorlinTest::TDossierTemporaire magasin;
  std::filesystem::create_directories(magasin.Chemin() / "Local Folders");
  std::ofstream(magasin.Chemin() / "Local Folders" / "compte.oeaccount")
      << "<?xml version=\"1.0\"?><MessageAccount><SMTP_Server>smtp.windowsmail.fr</SMTP_Server>"
         "<SMTP_Port>00000019</SMTP_Port><SMTP_Use_Sicily>00000003</SMTP_Use_Sicily>"
         "<SMTP_User_Name>wm</SMTP_User_Name><SMTP_Display_Name>Windows Mail</SMTP_Display_Name>"
         "<SMTP_Email_Address>wm@exemple.fr</SMTP_Email_Address></MessageAccount>";
  Semer(u"\\Software\\Microsoft\\Windows Mail", u"Store Root", magasin.CheminChaine());
  Config()->LireConfigSmtp(config);
  EXPECT_EQ(config.NomServeur, u"smtp.windowsmail.fr");
  EXPECT_EQ(config.PortTcpServeur, 25);
  EXPECT_TRUE(config.AvecAuthentification);
  EXPECT_EQ(EnClair(config.Identifiant), u"wm");
  EXPECT_FALSE(config.Confirmes);
  TypeComptesExpediteur comptes;
  Comptes()->LireComptesExpediteur(comptes);
  EXPECT_EQ(comptes.CompteUtilise, u"wm@exemple.fr");

  // The account manager comes first.
  const String compte = u"\\Software\\Microsoft\\Internet Account Manager\\Accounts\\00000001";
  Semer(u"\\Software\\Microsoft\\Internet Account Manager", u"Default Mail Account", u"00000001");
  Semer(compte, u"SMTP Server", u"smtp.iam.fr");
  Semer(compte, u"SMTP Port", int64_t(2525));
  Semer(compte, u"SMTP Email Address", u"iam@exemple.fr");
  Config()->LireConfigSmtp(config);
  EXPECT_EQ(config.NomServeur, u"smtp.iam.fr");
  EXPECT_EQ(config.PortTcpServeur, 2525);
  EXPECT_FALSE(config.AvecAuthentification);
  Comptes()->LireComptesExpediteur(comptes);
  EXPECT_EQ(comptes.CompteUtilise, u"iam@exemple.fr");

  // Our own key without its port is skipped; complete, it wins, but without
  // a password it is not confirmed.
  Semer(KCleParametresSmtpRegistre, u"NomServeur", u"smtp.propre.fr");
  Config()->LireConfigSmtp(config);
  EXPECT_EQ(config.NomServeur, u"smtp.iam.fr");
  Semer(KCleParametresSmtpRegistre, u"PortIpServeur", int64_t(587));
  Semer(KCleParametresSmtpRegistre, u"AvecAuthentification", int64_t(0));
  Semer(KCleParametresSmtpRegistre, u"IdentifiantChiffre", u"");
  Config()->LireConfigSmtp(config);
  EXPECT_EQ(config.NomServeur, u"smtp.propre.fr");
  EXPECT_FALSE(config.Confirmes);
  // "OAuth" without "Pkce": the own key fails as a whole.
  Semer(KCleParametresSmtpRegistre, u"MotDePasseChiffre",
        ChiffrerSecretMessagerie(u"MotDePasseChiffre", TypeMotDePasseOffusque::Create(u"x")));
  Config()->LireConfigSmtp(config);
  EXPECT_TRUE(config.Confirmes);
  Semer(KCleParametresSmtpRegistre, u"GenreAuthentification", u"OAuth");
  Config()->LireConfigSmtp(config);
  EXPECT_EQ(config.NomServeur, u"smtp.iam.fr");
}

// -- The storage --------------------------------------------------------------------

TEST_F(ParametresMessagerie, StockageNumeroDeVersionEtOptions) {
  TRef<TStockageParametresInternet> stockage(Nouveau<TStockageParametresInternet>(
      gspFichierParametres, ospJamaisEnvoiSurServeur, Information.Get(), Dossiers.Get(), nullptr, nullptr, nullptr,
      nullptr));
  TypeConfigSmtp config = ConfigOAuth();
  stockage->SetConfigSmtp(config);
  EXPECT_EQ(stockage->GetNumeroVersionConfigSmtp(), 1);
  TypeConfigSmtp lue;
  stockage->GetConfigSmtp(lue);
  stockage->GetConfigSmtp(lue);
  EXPECT_EQ(stockage->GetNumeroVersionConfigSmtp(), 1);
  config.PortTcpServeur = 2525;
  stockage->SetConfigSmtp(config);
  stockage->GetConfigSmtp(lue);
  EXPECT_EQ(stockage->GetNumeroVersionConfigSmtp(), 2);

  TypeComptesExpediteur comptes;
  TypeInfoExpediteurSmtp info = Expediteur();
  comptes.AjouterInfoExpediteur(info);
  stockage->SetComptesExpediteur(comptes);
  TypeComptesExpediteur lus;
  stockage->GetComptesExpediteur(lus);
  EXPECT_FALSE(lus.EnvoyerSurLeServeur);
  TypeInfoExpediteurSmtp utilise;
  stockage->GetInfoExpediteurUtilise(utilise);
  EXPECT_TRUE(utilise.EnvoyerSurLeServeur);

  // Complete, but no sending chain attached.
  TypeParametresEmail parametres;
  try {
    stockage->GetParametresEmail(parametres);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Les paramètres d'envoi des e-mails sont incomplets.");
  }
  TRef<IGestionnaireMethodeEnvoiEMail> gestionnaire(Nouveau<TGestionnaireMethodeEnvoiEMail>(
      TRef<IInstanciateurConvertisseurEMail>(Nouveau<TInstanciateurConvertisseurStandard>()).Get(), nullptr));
  gestionnaire->AjouterConstructeur(TRef<IConstructeurMethodeEnvoiEMail>(Nouveau<TConstructeurMethodeSmtpSync>()).Get());
  stockage->SetGestionnaireMethodeEnvoiEMail(gestionnaire.Get());
  stockage->GetParametresEmail(parametres);
  EXPECT_FALSE(parametres.ParametresIncomplets());
  EXPECT_FALSE(parametres.ProtectionEnvoi);

  // An expired token must be refreshed first.
  config.ConfigOAuth.ExpirationJetonAcces = TickCountMs() - 1000;
  stockage->SetConfigSmtp(config);
  try {
    stockage->GetParametresEmail(parametres);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Les jetons OAuth pour l'envoi des e-mails doivent d'abord être actualisés.");
  }
}

} // namespace ParametresMessagerieTest
