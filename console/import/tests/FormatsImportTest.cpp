#include "console/import/tests/ImportEssai.h"

#include "console/import/ChiffrementFormatsImport.h"
#include "console/import/FormatsImport.h"
#include "console/import/tests/ChoixFichierEssai.h"
#include "foundation/SauvegardeurProprietes.h"
#include "foundation/SauvegardeurXML.h"
#include "security/Chiffreur.h"
#include "tests/support/Support.h"
#include "ui/base/I_GUISystemeFichiers.h"
#include "ui/controls/QLDialogueSystemeFichiers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace Quorlin;
using namespace Quorlin::ImportEssai;

namespace FormatsImportTest {

namespace {

TImport* CreerTable(TBaseXiAvecSession*, const TypeContexteImportExport&, const TypeMapInterfaces&) {
  return Nouveau<TImportEssai>([](TImportEssai& t) {
    t.AjouterChamp(new TChampImportString(u"Nom", true));
    t.AjouterChamp(new TChampImportString(u"Ville", false));
  });
}

class TVueEssai : public TViewImportBase {
  QL_CLASSE(TVueEssai, TViewImportBase)
public:
  using TViewImportBase::TViewImportBase;
  void DeclarerTables() override {
    DeclarerTable(u"Personnes", u"Personnes", CreerTable, {{u"Nom", u"Nom", 20}, {u"Ville", u"Ville", 20}},
                  u"personnes.txt");
  }
};

std::unique_ptr<TVueEssai> Vue() {
  std::unique_ptr<TVueEssai> vue(Nouveau<TVueEssai>(nullptr, TypeContexteImportExport{}, TypeMapInterfaces{}));
  vue->SetTableActive(0);
  return vue;
}

using TChoixEssai = QuorlinTest::TChoixFichierEssai;

struct TErreurs {
  std::vector<std::pair<String, String>> Liste;
  TAfficheurErreurFormatImport Afficheur() {
    return [this](const String& AMessage, const String& ATitre) { Liste.emplace_back(AMessage, ATitre); };
  }
};

std::string LireTout(const std::filesystem::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

void Ecrire(const std::filesystem::path& AChemin, const std::string& ATexte) {
  std::ofstream(AChemin, std::ios::binary) << ATexte;
}

// Each test keeps its key of enciphered strings in its own folder.
class FormatsImport : public ::testing::Test {
protected:
  void SetUp() override { DefinirDossierConfigurationFormatsImport(FDossier.CheminChaine() + u"/config"); }
  void TearDown() override { DefinirDossierConfigurationFormatsImport(String()); }
  String Chemin(const char* ANom) const { return FDossier.CheminChaine() + u"/" + Utf8VersChaine(ANom); }

  QuorlinTest::TDossierTemporaire FDossier;
  TErreurs FErreurs;
};

TEST_F(FormatsImport, TexteEnregistreEtRecharge) {
  TRef<TChoixEssai> choix(Nouveau<TChoixEssai>());
  TRef<TGestionFormatImportExportDesUtilisateurs> gestion(Nouveau<TGestionFormatImportExportDesUtilisateurs>(
      choix.Get(), Chemin("DefautImport.xml"), FErreurs.Afficheur()));
  EXPECT_EQ(gestion->FDossierFormats, FDossier.CheminChaine() + u"/");
  EXPECT_EQ(gestion->CheminFormat(u"Eleves"), FDossier.CheminChaine() + u"/Eleves.XML");

  auto vue = Vue();
  TViewImportSimulation source(TypeSourceImport::tsiTexteAvecSeparateur);
  source.ViewSourceTxt()->FSeparateurChamps = u';';
  source.FViewSource->FAvecEntete = true;
  source.FViewSource->FNePasImporterXPremieresLignes = 2;
  source.FViewSource->FNombreLignesASimuler = -1;
  source.FViewSource->FMasquerChampsIgnores = true;
  TImport* import = dynamic_cast<TImport*>(vue->GetTable());
  TCorrespondanceImport corresp(true);
  corresp.Associer(u"1", import->ChercherChamp(u"Nom"));
  corresp.Associer(u"2", nullptr);
  corresp.Associer(u"3", import->ChercherChamp(u"Ville"));
  vue->FViewTable->FNomFichier = u"/données/élèves.csv";

  // Saving: a name chosen, the settings collected into the screen's tree
  // (whose stale source keys go), the file written under the bare name.
  TImportExportSauvegardeFormat sauvegarde;
  TProprietes contenu;
  contenu.Ajouter(u"GENERAL.ANCIENNE", TypeValeurProp(int32_t(7)));
  contenu.Ajouter(u"AutreTable.1", TypeValeurProp(u"X"));
  choix->Reponse = Chemin("Eleves.XML");
  String nom;
  ASSERT_TRUE(gestion->ChoisirNomFormat(0, TRect{}, nom));
  EXPECT_EQ(choix->Titre, u"Enregistrer le format sous");
  EXPECT_EQ(nom, Chemin("Eleves.XML"));
  sauvegarde.CollecterLesParametresDImport(vue.get(), &source, &corresp, &contenu);
  gestion->EnregistrerFormat(u"Eleves", &contenu);
  EXPECT_TRUE(FErreurs.Liste.empty());

  const std::string octets = LireTout(FDossier.Chemin() / "Eleves.XML");
  const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  EXPECT_EQ(octets.rfind(declaration, 0), 0u) << octets;
  EXPECT_LE(octets.find("<IMPORT>"), declaration.size() + 1) << octets;
  EXPECT_EQ(octets.find("ANCIENNE"), std::string::npos);
  // A column that feeds nothing is an empty string.
  EXPECT_NE(octets.find("<String nom=\"2\"/>"), std::string::npos) << octets;
  EXPECT_NE(octets.find("AutreTable"), std::string::npos);

  // Loading it into new views gives every setting back.
  auto relue = Vue();
  TViewImportSimulation source2(TypeSourceImport::tsiTexteAvecSeparateur);
  TCorrespondanceImport corresp2(true);
  TProprietes charge;
  String choisi;
  ASSERT_TRUE(gestion->ChoisirEtChargerFormat(0, TRect{}, choisi, &charge));
  EXPECT_EQ(choix->Titre, u"Ouvrir le format");
  EXPECT_EQ(choisi, Chemin("Eleves.XML"));
  sauvegarde.InitialiserLesParametresDImport(&charge, relue.get(), &source2, &corresp2);
  EXPECT_EQ(source2.ViewSourceTxt()->FSeparateurChamps, u';');
  EXPECT_TRUE(source2.FViewSource->FAvecEntete);
  EXPECT_EQ(source2.FViewSource->FNePasImporterXPremieresLignes, 2);
  EXPECT_EQ(source2.FViewSource->FNombreLignesASimuler, -1);
  EXPECT_TRUE(source2.FViewSource->FMasquerChampsIgnores);
  EXPECT_EQ(charge.Get(u"GENERAL.TYPEFORMAT", String()), u"Texte");
  EXPECT_EQ(relue->FViewTable->FNomFichier, u"/données/élèves.csv");
  TImport* import2 = dynamic_cast<TImport*>(relue->GetTable());
  EXPECT_EQ(corresp2.GetChamp(u"1"), import2->ChercherChamp(u"Nom"));
  EXPECT_EQ(corresp2.GetChamp(u"2"), nullptr);
  EXPECT_EQ(corresp2.GetChamp(u"3"), import2->ChercherChamp(u"Ville"));

  // A format without a separator reads tab, although a new view starts with ";".
  charge.Supprimer(u"GENERAL.SEPARATEUR", false);
  TViewImportSimulation source3(TypeSourceImport::tsiTexteAvecSeparateur);
  source3.ViewSourceTxt()->FSeparateurChamps = u';';
  sauvegarde.InitialiserLesParametresDImport(&charge, nullptr, &source3, nullptr);
  EXPECT_EQ(source3.ViewSourceTxt()->FSeparateurChamps, u'\t');

  // A file chosen with its extension in small letters loads too.
  std::filesystem::rename(FDossier.Chemin() / "Eleves.XML", FDossier.Chemin() / "eleves.xml");
  choix->Reponse = Chemin("eleves.xml");
  TProprietes minuscules;
  EXPECT_TRUE(gestion->ChoisirEtChargerFormat(0, TRect{}, choisi, &minuscules));
  EXPECT_EQ(minuscules.Get(u"GENERAL.SEPARATEUR", int32_t(0)), 59);

  // Cancelled dialogs change nothing; the default format is never written.
  choix->Reponse.clear();
  EXPECT_FALSE(gestion->ChoisirEtChargerFormat(0, TRect{}, choisi, &charge));
  EXPECT_TRUE(gestion->EnregistrerFormatParDefaut(u"DefautImport", 0, nullptr, &contenu, true));
  EXPECT_FALSE(std::filesystem::exists(FDossier.Chemin() / "DefautImport.XML"));
}

TEST_F(FormatsImport, SeulsLesFichiersDeRacineImportSontDesFormats) {
  TRef<TChoixEssai> choix(Nouveau<TChoixEssai>());
  TRef<TGestionFormatImportExportDesUtilisateurs> gestion(Nouveau<TGestionFormatImportExportDesUtilisateurs>(
      choix.Get(), Chemin("x.xml"), FErreurs.Afficheur()));
  const std::string corps = "<String nom=\"A\">a</String></";
  struct Cas {
    const char* nom;
    std::string texte;
  } cas[] = {
      {"Minuscules", "<?xml version=\"1.0\"?><import>" + corps + "import>"},
      {"Casse", "<?xml version=\"1.0\"?><Import>" + corps + "Import>"},
      {"Autre", "<?xml version=\"1.0\"?><EXPORT>" + corps + "EXPORT>"},
      {"Tronque", "<?xml version=\"1.0\"?><IMPORT><String nom=\"A\">"},
      {"Vide", ""},
  };
  for (const Cas& c : cas) {
    Ecrire(FDossier.Chemin() / (std::string(c.nom) + ".XML"), c.texte);
    TProprietes arbre;
    arbre.Ajouter(u"Garde", TypeValeurProp(true));
    EXPECT_FALSE(gestion->LireFormat(Utf8VersChaine(c.nom), &arbre)) << c.nom;
    EXPECT_TRUE(arbre.Get(u"Garde", false)) << c.nom;
  }
  TProprietes arbre;
  EXPECT_FALSE(gestion->LireFormat(u"Absent", &arbre));

  Ecrire(FDossier.Chemin() / "Bon.XML", "<?xml version=\"1.0\"?><IMPORT>" + corps + "IMPORT>");
  ASSERT_TRUE(gestion->LireFormat(u"Bon", &arbre));
  EXPECT_EQ(arbre.Get(u"A", String()), u"a");
  // An unknown tag reaches the caller.
  Ecrire(FDossier.Chemin() / "Inconnu.XML", "<IMPORT><Truc nom=\"A\"/></IMPORT>");
  try {
    gestion->LireFormat(u"Inconnu", &arbre);
    ADD_FAILURE() << "no error";
  } catch (const EExceptionSauvegardeurXML& e) {
    EXPECT_EQ(e.Message(), u"Tag de type inconnu : Truc");
  }
}

TEST_F(FormatsImport, FichierEnLectureSeule) {
  TRef<TChoixEssai> choix(Nouveau<TChoixEssai>());
  const String dossierInitial = Chemin("formats/");
  TRef<TGestionFormatImportExportDesUtilisateurs> gestion(Nouveau<TGestionFormatImportExportDesUtilisateurs>(
      choix.Get(), dossierInitial + u"DefautImport.xml", FErreurs.Afficheur()));
  const std::filesystem::path fichier = FDossier.Chemin() / "Protege.XML";
  Ecrire(fichier, "<IMPORT/>");
  ASSERT_EQ(::chmod(fichier.c_str(), 0444), 0);
  choix->Reponse = Chemin("Protege.XML");
  String nom = u"Avant";
  EXPECT_FALSE(gestion->ChoisirNomFormat(0, TRect{}, nom));
  EXPECT_EQ(nom, u"Avant");
  EXPECT_EQ(gestion->FDossierFormats, dossierInitial);
  ASSERT_EQ(FErreurs.Liste.size(), 1u);
  EXPECT_EQ(FErreurs.Liste[0].first, u"Le fichier doit être accessible en écriture");
  EXPECT_EQ(FErreurs.Liste[0].second, u"Sauvegarde impossible");

  // A machine that stops answering when asked whether the file may be
  // written: the same refusal, with its answer, not raised.
  class TChoixMuet : public TChoixEssai {
    QL_CLASSE(TChoixMuet, TChoixEssai)
  public:
    bool FichierUtilisable(const String&, bool) override { throw Exception(u"Délai d'attente dépassé"); }
  };
  TRef<TChoixMuet> muet(Nouveau<TChoixMuet>());
  muet->Reponse = Chemin("Neuf.XML");
  TRef<TGestionFormatImportExportDesUtilisateurs> lointain(Nouveau<TGestionFormatImportExportDesUtilisateurs>(
      muet.Get(), dossierInitial + u"DefautImport.xml", FErreurs.Afficheur()));
  EXPECT_FALSE(lointain->ChoisirNomFormat(0, TRect{}, nom));
  ASSERT_EQ(FErreurs.Liste.size(), 2u);
  EXPECT_EQ(FErreurs.Liste[1].first, u"Le fichier doit être accessible en écriture : Délai d'attente dépassé");
  FErreurs.Liste.pop_back();

  // A failed write is shown, not raised.
  TProprietes arbre;
  arbre.Ajouter(u"A", TypeValeurProp(true));
  TRef<TGestionFormatImportExportDesUtilisateurs> ailleurs(Nouveau<TGestionFormatImportExportDesUtilisateurs>(
      choix.Get(), Chemin("Protege.XML/x.xml"), FErreurs.Afficheur()));
  EXPECT_FALSE(ailleurs->EnregistrerFormat(u"F", &arbre));
  EXPECT_EQ(FErreurs.Liste.size(), 2u);
}

// Directory connections saved by every version of the format, read, then
// written again: no clear secret in the file, the password only when remembered.
TEST_F(FormatsImport, ConnexionAnnuaireDeToutesVersions) {
  const String motDePasse = u"Mot2Passe!";
  const String login = u"cn=admin,dc=ecole";
  const TypeMotDePasseOffusque pwd = TypeMotDePasseOffusque::Create(motDePasse);
  const TypeLoginOffusque log = TypeLoginOffusque::Create(login);
  auto clair = [](const auto& AValeur) { return AValeur.ValeurOffusquee.empty() ? String() : AValeur.GetEnClair(); };
  const TBytes ancienneCle(32, 0x4B);
  DefinirCleHistoriqueFormatsImport(ancienneCle);
  auto ancien = [&](const String& ATexte) {
    const std::string u = ChaineVersUtf8(ATexte);
    return CreerChiffreurAesCbc(ancienneCle)->ChiffrerTampon(u.data(), int32_t(u.size()));
  };
  auto chaines = [](TProprietes& g, const String& AUrl, const String& ALogin, const String& APwd) {
    g.Ajouter(u"URL", TypeValeurProp(AUrl));
    g.Ajouter(u"RACINE", TypeValeurProp(u"dc=ecole"));
    g.Ajouter(u"LOGIN", TypeValeurProp(ALogin));
    g.Ajouter(u"PWD", TypeValeurProp(APwd));
  };
  struct Cas {
    const char* nom;
    int32_t version;  // 0: no "VERSION"
    bool memoriser;
    bool attendMotDePasse;
  } cas[] = {
      {"v1: login in clear, password ignored", 0, true, false},
      {"v2: hexadecimal forms", 2, true, true},
      {"v2 not remembered", 2, false, false},
      {"v3: under the former key", 3, true, true},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    TProprietes general;
    if (c.version) general.Ajouter(u"VERSION", TypeValeurProp(c.version));
    general.Ajouter(u"MEMORISERMDP", TypeValeurProp(c.memoriser));
    general.Ajouter(u"ANONYME", TypeValeurProp(false));
    if (c.version <= 1) {
      chaines(general, u"ldaps://annuaire/", login, pwd.GetHexa());
    } else if (c.version == 2) {
      chaines(general, u"ldaps://annuaire/", log.GetHexa(), pwd.GetHexa());
    } else {
      for (auto [cle, valeur] : {std::pair<const char16_t*, String>{u"URL", u"ldaps://annuaire/"},
                                 {u"RACINE", u"dc=ecole"}, {u"LOGIN", log.GetHexa()}, {u"PWD", pwd.GetHexa()}}) {
        const TBytes b = ancien(valeur);
        general.AjouterBlob(cle, b.data(), int32_t(b.size()));
      }
    }
    TViewImportSimulation vue(TypeSourceImport::tsiLDAP);
    TParametresConnexionFormatImport connexion;
    connexion.Lire(vue, &general);
    EXPECT_EQ(connexion.FURLServeur, u"ldaps://annuaire/");
    EXPECT_EQ(connexion.FRacine, u"dc=ecole");
    EXPECT_EQ(clair(connexion.FLogin), login);
    EXPECT_FALSE(connexion.FAnonyme);
    EXPECT_EQ(clair(connexion.FPwd), c.attendMotDePasse ? motDePasse : String());

    // Rewritten: version 4, every string in the user's cipher.
    connexion.Ecrire(vue, &general);
    TProprietes format;
    format.Ajouter(u"GENERAL", TypeValeurProp(new TProprietes()));
    TProprietes* g = SousArbreProprietes(&format, u"GENERAL");
    connexion.Ecrire(vue, g);
    const TBytes octets = OctetsFormatImport(&format);
    const std::string fichier(octets.begin(), octets.end());
    for (const String& secret : {motDePasse, login, pwd.GetHexa(), log.GetHexa()})
      EXPECT_EQ(fichier.find(ChaineVersUtf8(secret)), std::string::npos) << fichier;
    EXPECT_EQ(general.Get(u"VERSION", int32_t(0)), 4);
    EXPECT_EQ(general.ProprieteExiste(u"PWD"), c.attendMotDePasse);
    for (const char16_t* cle : {u"URL", u"RACINE", u"LOGIN", u"PWD"}) {
      if (!general.ProprieteExiste(cle)) continue;
      const TBytes b = general.GetBlob(cle);
      EXPECT_EQ(std::string(b.begin(), b.begin() + 3), "v2:") << ChaineVersUtf8(cle);
    }
    TParametresConnexionFormatImport relu;
    TProprietes relue;
    ASSERT_TRUE(LireOctetsFormatImport(octets, &relue));
    relu.Lire(vue, SousArbreProprietes(&relue, u"GENERAL"));
    EXPECT_EQ(relu.FURLServeur, u"ldaps://annuaire/");
    EXPECT_EQ(clair(relu.FLogin), login);
    EXPECT_EQ(clair(relu.FPwd), c.attendMotDePasse ? motDePasse : String());
  }

  // A password no longer remembered leaves the format.
  TViewImportSimulation vue(TypeSourceImport::tsiLDAP);
  TParametresConnexionFormatImport connexion;
  connexion.FMemoPwd = true;
  connexion.FPwd = pwd;
  TProprietes general;
  connexion.Ecrire(vue, &general);
  EXPECT_TRUE(general.ProprieteExiste(u"PWD"));
  connexion.FMemoPwd = false;
  connexion.Ecrire(vue, &general);
  EXPECT_FALSE(general.ProprieteExiste(u"PWD"));
  // Damaged entries read as empty.
  general.Affecter(u"LOGIN", TypeValeurProp(u"pas de l'hexa"));
  general.Affecter(u"VERSION", TypeValeurProp(int32_t(2)));
  connexion.Lire(vue, &general);
  EXPECT_TRUE(connexion.FLogin.ValeurOffusquee.empty());
}

TEST_F(FormatsImport, RequetesAnnuaireParTable) {
  TViewImportSimulation vue(TypeSourceImport::tsiLDAP);
  TProprietes contenu;
  // Older formats: classes plain before version 3, the filter before 4.
  contenu.Ajouter(u"REQUETES.OBJET_Personnes_0", TypeValeurProp(u"person"));
  contenu.Ajouter(u"REQUETES.OBJET_Personnes_1", TypeValeurProp(u"inetOrgPerson"));
  contenu.Ajouter(u"REQUETES.OBJET_Personnes_3", TypeValeurProp(u"après un trou"));
  contenu.Ajouter(u"REQUETES.FILTRE_Personnes", TypeValeurProp(u"(uid=a*)"));
  TRequetesFormatImport requetes;
  requetes.Lire(vue, &contenu, u"Personnes", 2);
  EXPECT_EQ(requetes.FObjet, (std::vector<String>{u"person", u"inetOrgPerson"}));
  EXPECT_EQ(requetes.FFiltre, u"(uid=a*)");
  requetes.Lire(vue, &contenu, u"Personnes", 3);
  EXPECT_EQ(requetes.FObjet, (std::vector<String>{u"", u""}));
  EXPECT_EQ(requetes.FFiltre, u"(uid=a*)");

  // Written enciphered; a shorter list leaves no class behind; another table's
  // entries and a table name with a dot survive.
  contenu.Ajouter(u"REQUETES.FILTRE_Autre", TypeValeurProp(u"(cn=*)"));
  requetes.FObjet = {u"person", u"inetOrgPerson"};
  requetes.Ecrire(vue, &contenu, u"Personnes");
  requetes.FObjet = {u"organizationalPerson"};
  requetes.FFiltre = u"(mail=*)";
  requetes.Ecrire(vue, &contenu, u"Personnes");
  requetes.Ecrire(vue, &contenu, u"Groupes.v2");
  const TBytes octets = OctetsFormatImport(&contenu);
  const std::string fichier(octets.begin(), octets.end());
  for (const char* clair : {"organizationalPerson", "inetOrgPerson", "(mail=*)"})
    EXPECT_EQ(fichier.find(clair), std::string::npos) << clair;
  TProprietes relu;
  ASSERT_TRUE(LireOctetsFormatImport(octets, &relu));
  TRequetesFormatImport r;
  r.Lire(vue, &relu, u"Personnes", 4);
  EXPECT_EQ(r.FObjet, (std::vector<String>{u"organizationalPerson"}));
  EXPECT_EQ(r.FFiltre, u"(mail=*)");
  r.Lire(vue, &relu, u"Groupes.v2", 4);
  EXPECT_EQ(r.FObjet, (std::vector<String>{u"organizationalPerson"}));
  EXPECT_EQ(relu.Get(u"REQUETES.FILTRE_Autre", String()), u"(cn=*)");
}

} // namespace

} // namespace FormatsImportTest
