// The administration site of the running controller, over HTTPS on the
// certificate bound to its port: the console's start page, every WSDL
// document, the rich client's connection file, the two configuration
// downloads, the profiles upload behind the users' administration right,
// and a clean stop with the site listening.
#include "programs/controller/AdministrationHttpRoduruzivaVN.h"
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

using namespace Quorlin;
using namespace ControleurEssai;
using namespace BaseControleurEssai;
using namespace SiteControleurEssai;

namespace SiteAdministrationControleurTest {

// The tab "Journaux" of the console leads to the site's journal page, which
// opens in a browser of the controller's machine: the site's journals
// listed, each one's files a link away.  An address the site does not serve,
// within its path or outside it, answers a page in French.
TEST(SiteAdministrationControleur, PageDesJournauxEtPagesIntrouvables) {
  TBancControleur banc;
  TExecution e;
  TSiteControleurEssai site;
  ASSERT_TRUE(site.DemarrerApresPremierDemarrage(banc, e));
  const TReponseCurl liste = site.Requete("log.html");
  ASSERT_EQ(liste.Statut, 200) << liste.Corps;
  EXPECT_NE(liste.Corps.find("Journaux disponibles"), std::string::npos) << liste.Corps;
  std::smatch lien;
  ASSERT_TRUE(std::regex_search(liste.Corps, lien, std::regex("<a href=" + std::string(KCheminSite) +
                                                                 "(log\\.html\\?j=[^&>]+&n=Application)>")))
      << liste.Corps;
  const TReponseCurl journal = site.Requete(lien.str(1));
  EXPECT_EQ(journal.Statut, 200) << journal.Corps;
  EXPECT_EQ(journal.Corps.rfind("<B>Application</B>", 0), 0u) << journal.Corps;

  const std::string introuvable = "<H1>Page introuvable</H1>Le serveur n'a rien trouvé à l'adresse demandée.";
  for (const TReponseCurl& r : {site.Requete("absent.html"), site.Requete("log.html?j=Absent&n=Application"),
                                site.RequeteHorsSite("/absent")}) {
    EXPECT_EQ(r.Statut, 404) << r.Corps;
    EXPECT_NE(r.Corps.find(introuvable), std::string::npos) << r.Corps;
  }
  EXPECT_TRUE(ArreterControleurProprement(e));
}

TEST(SiteAdministrationControleur, PagesServicesTelechargementsEtArretPropre) {
  TBancControleur banc;
  TExecution e;
  TSiteControleurEssai site;
  fs::path travail;
  ASSERT_TRUE(site.PreparerApresPremierDemarrage(banc, e, travail));
  // A profiles file of another base, with one user the controller lacks.
  QuorlinTest::Pairs::TDossier autre("profils");
  {
    TBaseControleurEssai base(autre.Chemin());
    base.AjouterEnseignant(u"edupont", u"Dupont");
  }
  ASSERT_TRUE(site.Demarrer(banc, e));

  // The console's start page and the files it names.
  const TReponseCurl index = site.Requete("index.html");
  ASSERT_EQ(index.Statut, 200) << index.Corps << e.Texte();
  EXPECT_NE(index.Corps.find("<title>Console d'administration du contrôleur Varnelle</title>"), std::string::npos)
      << index.Corps;
  EXPECT_NE(index.Corps.find("Main({\"gestionUpload\":true});"), std::string::npos) << index.Corps;
  // The console's default bundle, named with its space and check value.
  std::smatch bundle;
  ASSERT_TRUE(std::regex_search(index.Corps, bundle,
                                std::regex("<script src=\"(E_0_C_[^\"]+/administrationroduruziva\\.js)\"")))
      << index.Corps;
  EXPECT_EQ(site.Requete(bundle.str(1)).Statut, 200);

  // Every WSDL document, with the site's https address in its port.
  const std::vector<String> wsdl = TAdministrationHttpRoduruzivaVN::NomsWsdlSite();
  EXPECT_EQ(wsdl.size(), 22u);
  for (const String& nom : wsdl) {
    const TReponseCurl r = site.Requete(U8(nom) + ".wsdl");
    EXPECT_EQ(r.Statut, 200) << U8(nom);
    EXPECT_NE(r.Corps.find("definitions"), std::string::npos) << U8(nom);
    EXPECT_NE(r.Corps.find("https://127.0.0.1:" + std::to_string(site.Port()) + KCheminSite), std::string::npos) << U8(nom);
  }

  // The rich client's connection file.
  const TReponseCurl param = site.Requete("ParamClient.pchp");
  EXPECT_EQ(param.Statut, 200);
  EXPECT_EQ(param.Corps, "Roduruziva=vn.lycee.example:4443");
  EXPECT_EQ(param.Entete("Content-Type").rfind("application/binary", 0), 0u) << param.Entetes;

  // The configuration downloads: no WS-Federation delegation, the page
  // that says why; the SAML metadata as an attachment.
  const TReponseCurl wsFed = site.Requete("download/configurationWsFed.xml");
  EXPECT_EQ(wsFed.Statut, 200);
  EXPECT_NE(wsFed.Corps.find("<H1>Téléchargement impossible</H1>"), std::string::npos) << wsFed.Corps;
  EXPECT_EQ(wsFed.Entete("Content-Disposition"), "");
  const TReponseCurl saml = site.Requete("download/configurationSaml.xml");
  EXPECT_EQ(saml.Statut, 200) << saml.Corps;
  EXPECT_EQ(saml.Entete("Content-Disposition"), "attachment; filename=\"configurationSaml.xml\"");
  EXPECT_NE(saml.Corps.find("EntityDescriptor"), std::string::npos) << saml.Corps;

  // The upload: refused without a session and with a session that is not
  // one; merged in the session of the first super-administrator, whom the
  // hosting operator creates on a new controller.
  const std::string fichierProfils = (autre.Chemin() / "Ruvuvere.profils").string();
  const std::string multipart = "-F 'files[]=@" + fichierProfils + "'";
  EXPECT_EQ(site.Requete("uploadfichier", multipart).Statut, 403);
  EXPECT_EQ(site.Requete("uploadfichier",
                 "-H 'X-IdSessionAdministrateur: {0C3E5A7B-9D1F-4B2A-8C4E-6F8091A2B3C4}' " + multipart)
                .Statut,
            403);
  TReponseCurl reponse;
  const std::string session = site.SessionPremierSuperAdministrateur("admin", "Un-secret-1234", &reponse);
  ASSERT_FALSE(session.empty()) << reponse.Corps;
  const std::string entete = "-H 'X-IdSessionAdministrateur: " + session + "' ";
  const TReponseCurl televerse = site.Requete("uploadfichier", entete + multipart);
  EXPECT_EQ(televerse.Statut, 200);
  EXPECT_EQ(televerse.Corps, "{\"etat\":1}");
  EXPECT_EQ(televerse.Entete("Content-Type").rfind("application/json", 0), 0u) << televerse.Entetes;
  // Over 10 MiB the upload is too large, refused before it is read.
  {
    std::ofstream gros(autre.Chemin() / "gros.profils", std::ios::binary);
    gros << std::string(10485760 + 1024, 'x');
  }
  EXPECT_EQ(site.Requete("uploadfichier", entete + "-F 'files[]=@" + (autre.Chemin() / "gros.profils").string() + "'")
                .Statut,
            413);
  const TReponseCurl brut = site.Requete("uploadfichier", entete + "--data-binary 'pas un fichier'");
  EXPECT_EQ(brut.Statut, 200);
  EXPECT_EQ(brut.Corps.rfind("{\"etat\":2,\"message\":\"", 0), 0u) << brut.Corps;
  // A file with a name over the base's bound: the others merged, that one
  // left out, and the answer says why in the base's own sentence.
  QuorlinTest::Pairs::TDossier long_("profilsLongs");
  {
    TBaseControleurEssai base(long_.Chemin());
    base.AjouterEnseignant(u"bmartin", u"Martin");
    base.AjouterEnseignant(u"clong", u"Long");
    base.ForcerNom(u"clong", String(300, u'n'));
  }
  const TReponseCurl refus =
      site.Requete("uploadfichier", entete + "-F 'files[]=@" + (long_.Chemin() / "Ruvuvere.profils").string() + "'");
  EXPECT_EQ(refus.Statut, 200);
  EXPECT_EQ(refus.Corps.rfind("{\"etat\":1,\"message\":\"Utilisateur « nnnn", 0), 0u) << refus.Corps;
  EXPECT_NE(refus.Corps.find("non importé : Le champ « Nom » ne peut pas dépasser 256 caractères (le texte donné en "
                             "compte 300)."),
            std::string::npos)
      << refus.Corps;

  // A clean stop with the site listening; the site's journals are under
  // the data folder.
  ASSERT_TRUE(ArreterControleurProprement(e));
  EXPECT_TRUE(fs::exists(travail / "Journaux" / "Roduruziva" / "Console")) << e.Texte();
  {
    TBaseControleurEssai base(travail);
    EXPECT_NE(base.NumeroParLogin(u"edupont"), 0u);
    EXPECT_NE(base.NumeroParLogin(u"bmartin"), 0u);
    EXPECT_EQ(base.NumeroParLogin(u"clong"), 0u);
  }

  // Without an outside port the rich client's file is empty (the server
  // sends no content type with an empty body); the hosting
  // operator is served from its own blocks only, and an entry that is not
  // a block is reported.
  const fs::path xcfg = travail / "RoduruzivaVN.xcfg";
  std::string texte = std::regex_replace(
      LireFichierBanc(xcfg), std::regex("<PARAMETRESCONNEXIONCLIENTRICHE[^]*?</PARAMETRESCONNEXIONCLIENTRICHE>"), "");
  texte.insert(texte.rfind("</ROOT>"),
               "<PARAMETRESCONNEXIONCLIENTRICHE VERSION=\"1\"><DESIGNATION>Lycée</DESIGNATION>"
               "<ADRESSEEXTERNE>vn.lycee.example</ADRESSEEXTERNE><PORTEXTERNE>0</PORTEXTERNE>"
               "</PARAMETRESCONNEXIONCLIENTRICHE>"
               "<BLOCSIPCONSOLEHEBERGEMENT>10.0.0.0/9; 10.128.0.0/9 pas-un-bloc</BLOCSIPCONSOLEHEBERGEMENT>");
  QuorlinTest::Pairs::Ecrire(xcfg, texte);
  ASSERT_TRUE(site.Demarrer(banc, e));
  const TReponseCurl vide = site.Requete("ParamClient.pchp");
  EXPECT_EQ(vide.Statut, 200);
  EXPECT_EQ(vide.Corps, "");
  const TReponseCurl hebergeur = site.Soap("GestionUtilisateurs", "CreerSessionPourResponsableHebergement");
  EXPECT_NE(hebergeur.Corps.find("Droits insuffisants"), std::string::npos) << hebergeur.Corps;
  ASSERT_TRUE(ArreterControleurProprement(e));
  const std::string operations = LireFichierBanc(banc.Chercher("JournalOperations.xml"));
  EXPECT_NE(operations.find("\"pas-un-bloc\" n'est pas un bloc d'adresses IP valide."), std::string::npos)
      << operations;
}

} // namespace SiteAdministrationControleurTest
