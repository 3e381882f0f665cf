// The user import: the format options, the password column's rules and the
// columns offered, then delimited texts imported into the running
// controller's base through the console's copy (its services called over
// the link, the notified changes in the copy before each call returns).
#include "console/import/ImportUtilisateurs.h"

#include "console/import/ImportExportTxt.h"
#include "console/import/tests/ImportEssai.h"
#include "console/users/tests/EssaiCopieControleurReel.h"
#include "foundation/SauvegardeurProprietes.h"
#include "platform/rtl/Flux.h"
#include "tests/support/Support.h"
#include "userbase/TableUTI_FamilleBU.h"
#include "userbase/TableUTI_IdSourceIdentifiant.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"
#include "userbase/rights/DroitsFonctionnels.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace QuorlinTest::ImportUtilisateursTest {

using namespace Quorlin;
using namespace Quorlin::ImportEssai;
using namespace QuorlinTest::ServeurAdministreEssai;

// --- Without a base ----------------------------------------------------------

// The text (";" between cells, a first line of titles) imported with its
// columns mapped to those fields, in order; the report.  ATolerant false: a
// value out of its field's limits is refused, as the users' text import
// window refuses it, not cut.
String ImporterTexte(TImportUtilisateurs& AImport, const std::string& ATexte, const std::vector<String>& AChamps,
                     bool ASimulation, Collecteur* ARapports, bool ATolerant = true) {
  auto flux = FluxDe(Utf8(ATexte));
  TOptionsFormatImportVN options;
  TSourceImportTxt source(flux.get(), u';', 1, &options, nullptr);
  TCorrespondanceImport* c = ATolerant ? nullptr : Nouveau<TCorrespondanceImport>(false);
  source.InitialiserCorrespondance(c);
  std::unique_ptr<TCorrespondanceImport> corresp(c);
  for (size_t i = 0; i < AChamps.size(); ++i) {
    TChampImportExport* champ = AImport.ChercherChamp(AChamps[i]);
    EXPECT_NE(champ, nullptr) << U8(AChamps[i]);
    corresp->Associer(IntToStr(int64_t(i) + 1), champ);
  }
  AImport.FSimulation = ASimulation;
  AImport.Importer(&source, corresp.get(), ARapports ? ARapports->Handler() : TypeHandlerImportExport());
  return AImport.GenererRapport();
}

TEST(OptionsFormatImportVN, RelueCommeEcriteEtDureeEnDecimal) {
  TOptionsFormatImportVN ecrites;
  ecrites.FFormatCible = 2;
  ecrites.SetFormatDuree(0);
  ecrites.FModeDeploiementListe = 3;
  ecrites.FSeparateurListe = u'|';
  ecrites.FModeCreationImport = 1;
  ecrites.FFermerApresAction = true;
  ecrites.FDetruireAffectationEtudiant = true;
  ecrites.FAccepteDoublon = false;
  ecrites.FPremiereLigneSpeciale = true;
  ecrites.FGarderOptionSiPromoInchangee = false;
  TProprietes arbre;
  arbre.Ajouter(u"FORMATCIBLE", TypeValeurProp(int32_t(1)));  // overwritten
  ecrites.EcrireOptions(&arbre);
  EXPECT_EQ(arbre.NbProprietes(), 10);
  EXPECT_FALSE(arbre.ProprieteExiste(u"DUREEENDECIMAL"));
  TOptionsFormatImportVN relues;
  relues.LireOptions(&arbre);
  EXPECT_EQ(relues.FFormatCible, 2);
  EXPECT_EQ(relues.FFormatDuree, 0);
  EXPECT_EQ(relues.FModeDeploiementListe, 3);
  EXPECT_EQ(relues.FSeparateurListe, u'|');
  EXPECT_EQ(relues.FModeCreationImport, 1);
  EXPECT_TRUE(relues.FFermerApresAction);
  EXPECT_TRUE(relues.FDetruireAffectationEtudiant);
  EXPECT_FALSE(relues.FAccepteDoublon);
  EXPECT_TRUE(relues.FPremiereLigneSpeciale);
  EXPECT_FALSE(relues.FGarderOptionSiPromoInchangee);

  // Only "DUREEENDECIMAL", and values out of range: defaults and zeros.
  TProprietes ancien;
  ancien.Ajouter(u"DUREEENDECIMAL", TypeValeurProp(true));
  ancien.Ajouter(u"FORMATCIBLE", TypeValeurProp(int32_t(3)));
  ancien.Ajouter(u"MODEDEPLOIEMENTLISTE", TypeValeurProp(int32_t(-1)));
  ancien.Ajouter(u"MODECREATIONIMPORT", TypeValeurProp(int32_t(7)));
  TOptionsFormatImportVN lues;
  lues.FModeCreationImport = 2;
  lues.LireOptions(&ancien);
  EXPECT_EQ(lues.FFormatDuree, 0);
  EXPECT_EQ(lues.FFormatCible, 0);
  EXPECT_EQ(lues.FModeDeploiementListe, 0);
  EXPECT_EQ(lues.FModeCreationImport, 0);
  EXPECT_EQ(lues.FSeparateurListe, u',');
  EXPECT_TRUE(lues.FAccepteDoublon);
  EXPECT_TRUE(lues.FGarderOptionSiPromoInchangee);
}

TEST(ChampImportMotDePasseVN, LesReglesEnfreintesDansLOrdreEtLaValeurVidee) {
  struct Cas {
    const char* Nom;
    int32_t Minimum;
    TypeOptionsGenerationMotDePasse Options;
    String Interdite;
    String MotDePasse;
    String Regles;  // after "Le mot de passe doit :"
  };
  using O = TypeOptionGenerationMotDePasse;
  const std::vector<Cas> cas{
      {"court et sans chiffre", 12, {O::OGMDP_AvecAuMoinsUnChiffre}, u"", u"abcdef",
       u"- contenir au moins 12 caractères\r\n- contenir au moins un caractère numérique\r\n"},
      {"sans lettre ni spécial ni casse mêlée", 4,
       {O::OGMDP_AvecAuMoinsUneLettre, O::OGMDP_AvecAuMoinsUnCaractereSpecial, O::OGMDP_AvecMelangeMinusculeMajuscule},
       u"", u"123456",
       u"- contenir au moins une lettre\r\n- contenir au moins un caractère spécial\r\n- mélanger des minuscules et "
       u"des majuscules\r\n"},
      {"égal à l'identifiant", 4, {}, u"dupont", u"Dupont", u"- être différent du nom et de l'identifiant\r\n"},
      {"conforme", 6, {O::OGMDP_AvecAuMoinsUnChiffre}, u"dupont", u"abc12345", u""},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TChampImportMotDePasseVN champ(TypeGenreIndividuAuthentifiable::GIAU_Administratif, u"Pwd", false);
    champ.Initialiser(static_cast<TBaseXiUTI*>(nullptr));
    champ.LongueurMin = c.Minimum;
    champ.OptionsGeneration = c.Options;
    if (!c.Interdite.empty()) champ.AjouterChaineInterdite(c.Interdite);
    String texte = c.MotDePasse;
    champ.ImporterValeur(texte, nullptr, true);
    champ.Valeur = c.MotDePasse;
    const String regles = champ.VerifierContraintes();
    if (c.Regles.empty()) {
      EXPECT_EQ(regles, u"");
      EXPECT_EQ(champ.Valeur, c.MotDePasse);
    } else {
      EXPECT_EQ(regles, u"\r\nLe mot de passe doit :\r\n" + c.Regles);
      EXPECT_EQ(champ.Valeur, u"");
      EXPECT_FALSE(champ.EstRenseigne());
    }
    EXPECT_EQ(champ.TexteRecu, c.MotDePasse);
  }
}

TEST(ImportUtilisateurs, ColonnesOffertesAvecLesTelephonesDetailles) {
  std::vector<String> noms;
  for (const auto& c : TImportUtilisateurs::DescriptionsChamps(true)) noms.push_back(c.NomRef);
  EXPECT_EQ(noms, (std::vector<String>{u"Numero", u"IDLDAP", u"Civ", u"Nom", u"Prenom", u"CAS", u"NewCAS", u"ADFS",
                                       u"NewADFS", u"SAML", u"NewSAML", u"Login", u"Pwd", u"Mail", u"Fixe",
                                       u"NumeroFixe", u"IndicFixe", u"CompletFixe", u"Port", u"NumeroPort",
                                       u"IndicPort", u"CompletPort", u"Famille"}));
  EXPECT_EQ(TImportUtilisateurs::DescriptionsChamps(false).size(), noms.size() - 1);
  // Without the right, no password column to map.
  std::unique_ptr<TImportUtilisateurs> import(
      Nouveau<TImportUtilisateurs>(nullptr, TypeContexteImportExport{}, TypeMapInterfaces{}));
  EXPECT_EQ(import->ChampMotDePasse, nullptr);
  EXPECT_EQ(import->ChercherChamp(u"Pwd"), nullptr);
  EXPECT_EQ(import->ChampLogin->GetPath(), u"IDetNOM~IDetNOM~Login");
  EXPECT_EQ(import->GetIndicatifPortableParDefaut(), u"33");
}

TEST(ImportUtilisateurs, LaSimulationSignaleLIdentificationIncomplete) {
  struct Cas {
    const char* Nom;
    std::string Texte;
    std::vector<String> Champs;
    std::vector<std::tuple<int32_t, String, int32_t, std::vector<String>>> Attendus;  // code, sender, row, paths
  };
  const String cas = u"IDetNOM~CAS", nom = u"IDetNOM~IDetNOM~Nom", login = u"IDetNOM~IDetNOM~Login";
  const std::vector<Cas> table{
      {"ni CAS ni login : un avertissement pour toutes les lignes", "nom\r\nA\r\nB\r\n", {u"Nom"},
       {{CVIE_IdentificationIncomplete, cas, 0, {cas, login}}}},
      {"CAS sans nom : un avertissement", "cas\r\nx\r\ny\r\n", {u"CAS"},
       {{CVIE_IdentificationIncomplete, cas, 0, {nom, login}}}},
      {"nom et login : les vides signalés ligne par ligne", "nom;login\r\n;dupont\r\nMartin;\r\nBernard;bernard\r\n",
       {u"Nom", u"Login"}, {{CVIE_Obligation, nom, 0, {}}, {CVIE_Obligation, login, 1, {}}}},
  };
  for (const Cas& c : table) {
    SCOPED_TRACE(c.Nom);
    std::unique_ptr<TImportUtilisateurs> import(
        Nouveau<TImportUtilisateurs>(nullptr, TypeContexteImportExport{}, TypeMapInterfaces{}));
    Collecteur rapports;
    ImporterTexte(*import, c.Texte, c.Champs, true, &rapports);
    std::vector<std::tuple<int32_t, String, int32_t, std::vector<String>>> recus;
    for (const Rapport& r : rapports.Rapports)
      if (r.Code == CVIE_IdentificationIncomplete || r.Code == CVIE_Obligation)
        recus.emplace_back(r.Code, r.Emetteur, r.Ligne, r.Champs);
    EXPECT_EQ(recus, c.Attendus);
  }
}

// --- Into the running controller ---------------------------------------------

// The functional rights of every administrator: the password right or none.
class TDroitsFonctionnelsEssai : public TImplemente<TObjetInterfacable, IGestionDroitsFonctionnelsAdmin> {
  QL_CLASSE(TDroitsFonctionnelsEssai, TObjetInterfacable)
public:
  explicit TDroitsFonctionnelsEssai(bool AMotDePasse) : MotDePasse(AMotDePasse) {}
  void GetDroitsGroupe(TypeDroitsFonctionnelsAdmin&, uint32_t) override {}
  bool EnregistrerDroitsGroupe(uint32_t, const TypeDroitsFonctionnelsAdmin&) override { return false; }
  void GetDroitsAdministrateur(TypeDroitsFonctionnelsAdmin& ADroits, uint32_t, uint32_t) override {
    ADroits[DroitFonctionnelModifierMotDePasse] = MotDePasse;
  }
  bool MotDePasse;
};


// A link the test cuts: the controller killed as the row AAvant starts (the
// link still seemed up then), lost from then on.
class TLienCoupeEssai : public TImplemente<TObjetInterfacable, ILienImport> {
  QL_CLASSE(TLienCoupeEssai, TObjetInterfacable)
public:
  TLienCoupeEssai(int32_t AAvant, std::function<void()> ACouper) : FAvant(AAvant), FCouper(std::move(ACouper)) {}
  void Debut() override { ++Debuts; }
  bool LienPerdu() override {
    if (Coupe) return true;
    if (++FQuestions == FAvant) {
      FCouper();
      Coupe = true;
      return false;
    }
    return false;
  }
  int32_t Debuts = 0;
  bool Coupe = false;

private:
  int32_t FAvant;
  int32_t FQuestions = 0;
  std::function<void()> FCouper;
};

class ImportUtilisateursControleur : public TEssaiCopieControleurReel {
protected:
  void SetUp() override {
    TEssaiCopieControleurReel::SetUp();
    Demarrer();
  }
  TBaseXiUTI* Copie() { return FCopie->CopieXi; }

  // The text (";" between cells, a first line of titles) imported with its
  // columns mapped to those fields, in order; the report.
  String Importer(const std::string& ATexte, const std::vector<String>& AChamps, bool ASimulation = false,
                  Collecteur* ARapports = nullptr, bool AAffecterFamilles = true, bool ATolerant = true) {
    TypeMapInterfaces interfaces{
        {IGestionBaseUtilisateurs::IID, TRef<IInterface>(static_cast<IGestionBaseUtilisateurs*>(FGestion.Get()))}};
    if (Droits) interfaces.emplace(IGestionDroitsFonctionnelsAdmin::IID, TRef<IInterface>(Droits.Get()));
    if (Lien) interfaces.emplace(ILienImport::IID, TRef<IInterface>(Lien.Get()));
    Import.reset(Nouveau<TImportUtilisateurs>(nullptr, TypeContexteImportExport{}, interfaces));
    Import->AffecterFamilles = AAffecterFamilles;
    return ImporterTexte(*Import, ATexte, AChamps, ASimulation, ARapports, ATolerant);
  }
  uint32_t ParLogin(const String& ALogin) {
    return Copie()->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(ALogin));
  }
  String IdCAS(uint32_t AUtilisateur) {
    TXiIdSourceIdentifiant* ids = Copie()->IdSourceIdentifiant();
    const uint32_t n = ids->NumeroParUtilisateurEtSource(AUtilisateur, TypeSrcIdentifiant::SI_Cas);
    return n ? ids->Donnees(n).Identifiant.GetEnClair() : String();
  }

  std::unique_ptr<TImportUtilisateurs> Import;
  TRef<IGestionDroitsFonctionnelsAdmin> Droits;
  TRef<ILienImport> Lien;
};

std::string Utilisateurs(int32_t ANombre, const std::string& APrenom) {
  std::string r = "login;nom;prénom;mail;fixe;mobile;indicatif;famille\r\n";
  for (int32_t i = 1; i <= ANombre; ++i) {
    const std::string n = std::to_string(i);
    r += "eleve" + n + ";Nom" + n + ";" + APrenom + n + ";eleve" + n + "@exemple.fr;01020304" +
         std::to_string(10 + i % 90) + ";06" + std::to_string(10000000 + i) +
         (i % 2 ? ";33" : ";") + ";<Classes>Groupe " + std::to_string(i % 5) + "\r\n";
  }
  return r;
}

const std::vector<String> ColonnesUtilisateurs{u"Login",      u"Nom",       u"Prenom",    u"Mail",
                                              u"NumeroFixe", u"NumeroPort", u"IndicPort", u"Famille"};

// 500 rows; QUORLIN_IMPORT_LIGNES sets another number (10,000 by hand).
int32_t LignesImport() {
  const char* texte = std::getenv("QUORLIN_IMPORT_LIGNES");
  const int32_t n = texte ? std::atoi(texte) : 0;
  return n >= 10 ? n : 500;
}

TEST_F(ImportUtilisateursControleur, CinqCentsLignesPuisLeMemeFichierPuisLesPrenomsChanges) {
  const int32_t avant = Copie()->Utilisateur()->NbArticles();
  const int32_t lignes = LignesImport();
  const String nombre = U(std::to_string(lignes));
  EXPECT_EQ(Importer(Utilisateurs(lignes, "Prénom"), ColonnesUtilisateurs),
            u"\r\n- " + nombre + u" utilisateurs ont été ajoutés\r\n\r\nAutres données créées ou modifiées\r\n\r\n"
            u"- Une famille a été ajouté\r\n- 5 rubriques ont été ajouté");
  // The copy holds them as soon as the import returns.
  EXPECT_EQ(Copie()->Utilisateur()->NbArticles(), avant + lignes);
  EXPECT_TRUE(Import->FEchecs.empty());
  const uint32_t eleve7 = ParLogin(u"eleve7");
  ASSERT_NE(eleve7, 0u);
  const TypeUtilisateur u7 = Copie()->Utilisateur()->Donnees(eleve7);
  EXPECT_EQ(u7.Nom, u"Nom7");
  EXPECT_EQ(u7.Prenom, u"Prénom7");
  EXPECT_EQ(Copie()->DechiffrerSensible(u7.Email), u"eleve7@exemple.fr");
  TRef<IFournisseurChiffreurs> chiffreurs = Copie()->GetFournisseurChiffreurs();
  EXPECT_EQ(u7.TelephonePortable.GetNumero(chiffreurs.Get()), u"0610000007");
  EXPECT_EQ(u7.TelephonePortable.GetIndicatif(chiffreurs.Get()), u"33");
  const uint32_t classes = Copie()->FamilleBU()->NumeroParNom(u"Classes");
  const uint32_t groupe2 = Copie()->SousFamilleBU()->NumeroParFamilleEtNom(classes, u"Groupe 2");
  EXPECT_NE(
      Copie()->RelationFamilleBU()->NumeroRelation(TypeGenreFamilleBU::GFBU_Utilisateur, eleve7, classes, groupe2), 0u);

  EXPECT_EQ(Importer(Utilisateurs(lignes, "Prénom"), ColonnesUtilisateurs), u"Aucune nouvelle donnée n'a été importée");
  EXPECT_EQ(Copie()->Utilisateur()->NbArticles(), avant + lignes);

  EXPECT_EQ(Importer(Utilisateurs(lignes, "Autre"), ColonnesUtilisateurs),
            u"\r\n- " + nombre + u" utilisateurs ont été modifiés");
  EXPECT_EQ(Copie()->Utilisateur()->Donnees(eleve7).Prenom, u"Autre7");
}

// The link lost under the import (the controller gone as its 40th row is
// sent): the import stops on that row, counts the 39 users the controller
// confirmed, lists no row refused for the lost link, and says which line
// is to be checked on the controller and imported again from (the header is
// line 1).  The rows after it are not read.
TEST_F(ImportUtilisateursControleur, UnLienPerduArreteLImportSurLaLigneEnCours) {
  TRef<TLienCoupeEssai> lien(Nouveau<TLienCoupeEssai>(40, [&] { FControleur.Tuer(); }));
  Lien = TRef<ILienImport>(lien.Get());
  const String rapport = Importer(Utilisateurs(60, "Prénom"), {u"Login", u"Nom", u"Prenom"});
  EXPECT_TRUE(lien->Coupe);
  EXPECT_EQ(lien->Debuts, 1);
  EXPECT_EQ(rapport, u"\r\n- 39 utilisateurs ont été ajoutés\r\n\r\n" +
                         Format(Res(RS_LienPerduPendantLigne_D), {int64_t(41), int64_t(41)}))
      << U8(rapport);
  EXPECT_TRUE(Import->FEchecs.empty());
  // Imported again with the link gone: stopped before its first row.
  EXPECT_EQ(Importer(Utilisateurs(60, "Prénom"), {u"Login", u"Nom", u"Prenom"}),
            u"Aucune nouvelle donnée n'a été importée\r\n\r\n" +
                Format(Res(RS_LienPerduAvantLigne_D), {int64_t(2), int64_t(2)}));
}

TEST_F(ImportUtilisateursControleur, LeLoginIdentifieLeNomEnCasseDifferenteNeChangeRien) {
  ASSERT_EQ(Importer("login;nom\r\ndupont;Dupont\r\n", {u"Login", u"Nom"}), u"\r\n- Un utilisateur a été ajouté");
  const int32_t avant = Copie()->Utilisateur()->NbArticles();
  // The name in other case, the login in other case: the same user, unchanged.
  EXPECT_EQ(Importer("login;nom\r\ndupont;DUPONT\r\nDUPONT;dupont\r\n", {u"Login", u"Nom"}),
            u"Aucune nouvelle donnée n'a été importée");
  EXPECT_EQ(Copie()->Utilisateur()->NbArticles(), avant);
  EXPECT_EQ(Copie()->Utilisateur()->Donnees(ParLogin(u"dupont")).Nom, u"Dupont");
  // The civility is compared exactly: another case is a change.
  ASSERT_EQ(Importer("login;nom;civ\r\ndupont;Dupont;Mme\r\n", {u"Login", u"Nom", u"Civ"}),
            u"\r\n- Un utilisateur a été modifié");
  EXPECT_EQ(Importer("login;nom;civ\r\ndupont;dupont;MME\r\n", {u"Login", u"Nom", u"Civ"}),
            u"\r\n- Un utilisateur a été modifié");
  EXPECT_EQ(Copie()->Utilisateur()->Donnees(ParLogin(u"dupont")).Civilite, u"MME");
  EXPECT_EQ(Copie()->Utilisateur()->Donnees(ParLogin(u"dupont")).Nom, u"Dupont");

  // Simulated: new users are only reported on.
  Collecteur rapports;
  Importer("login;nom\r\nmartin;Martin\r\nbernard;Bernard\r\n", {u"Login", u"Nom"}, true, &rapports);
  EXPECT_EQ(Copie()->Utilisateur()->NbArticles(), avant);
  EXPECT_EQ(ParLogin(u"martin"), 0u);

  // A row that designates nobody: counted with its row and reason.
  Importer("login;nom\r\n;Sans login\r\n", {u"Login", u"Nom"});
  ASSERT_EQ(Import->FEchecs.size(), 1u);
  EXPECT_EQ(Import->FEchecs[0].Code, CVIE_LigneRefusee);
  EXPECT_EQ(Import->FEchecs[0].Ligne, 1);
  EXPECT_EQ(Import->FEchecs[0].Message, u"Il faut un nom et un identifiant de connexion, ou un identifiant CAS, WS-Federation ou SAML");
  EXPECT_NE(Import->GenererRapport().find(u"Une ligne n'a pas été traitée correctement"), String::npos);
  // A row whose every identifying cell is empty: the same reason, no
  // internal field name.
  Importer("login;nom;prenom\r\n;;Paul\r\n", {u"Login", u"Nom", u"Prenom"});
  ASSERT_EQ(Import->FEchecs.size(), 1u);
  EXPECT_EQ(Import->FEchecs[0].Code, CVIE_ObligationsLigne);
  EXPECT_EQ(Import->FEchecs[0].Message, u"Il faut un nom et un identifiant de connexion, ou un identifiant CAS, WS-Federation ou SAML");
}

// A text longer than the user base takes is refused by the import in the
// base's own sentence, its field and bound named, and nothing is written.
TEST_F(ImportUtilisateursControleur, UnTexteTropLongRefuseDansLaPhraseDeLaBase) {
  const int32_t avant = Copie()->Utilisateur()->NbArticles();
  struct TCas {
    std::string Texte;
    std::vector<String> Champs;
    String Attendu;
  };
  const std::string nom257(257, 'n'), login129(129, 'l'), mail101 = std::string(96, 'm') + "@x.fr";
  // A character outside the basic plane counts once, as the base counts it.
  std::string prenom;
  for (int i = 0; i < 257; ++i) prenom += "\xF0\x9F\x98\x80";
  for (const TCas& c : {
           TCas{"login;nom\r\ndupont;" + nom257 + "\r\n", {u"Login", u"Nom"},
                u"Le champ « Nom » ne peut pas dépasser 256 caractères (le texte donné en compte 257)."},
           TCas{"login;nom;prenom\r\ndupont;Dupont;" + prenom + "\r\n", {u"Login", u"Nom", u"Prenom"},
                u"Le champ « Prénom » ne peut pas dépasser 256 caractères (le texte donné en compte 257)."},
           TCas{"login;nom;civ\r\ndupont;Dupont;" + nom257 + "\r\n", {u"Login", u"Nom", u"Civ"},
                u"Le champ « Civilité » ne peut pas dépasser 256 caractères (le texte donné en compte 257)."},
           TCas{"login;nom\r\n" + login129 + ";Dupont\r\n", {u"Login", u"Nom"},
                u"Le champ « Identifiant de connexion » ne peut pas dépasser 128 caractères (le texte donné en "
                u"compte 129)."},
           TCas{"login;nom;mail\r\ndupont;Dupont;" + mail101 + "\r\n", {u"Login", u"Nom", u"Mail"},
                u"Le champ « Adresse e-mail » ne peut pas dépasser 100 caractères (le texte donné en compte 101)."},
       }) {
    SCOPED_TRACE(U8(c.Attendu));
    for (const bool simulation : {true, false}) {
      Collecteur rapports;
      Importer(c.Texte, c.Champs, simulation, &rapports, true, false);
      bool dite = false;
      for (const Rapport& r : rapports.Rapports) dite = dite || r.Message.find(c.Attendu) != String::npos;
      for (const auto& e : Import->FEchecs) dite = dite || e.Message.find(c.Attendu) != String::npos;
      EXPECT_TRUE(dite) << simulation;
    }
  }
  EXPECT_EQ(Copie()->Utilisateur()->NbArticles(), avant);
}

TEST_F(ImportUtilisateursControleur, IdCASDejaPrisSuperAdministrateurEtFamillesCoupees) {
  // A created user receives its CAS identifier after the creation.
  ASSERT_EQ(Importer("login;nom;cas\r\nalice;Alice;cas-a\r\nbruno;Bruno;\r\n", {u"Login", u"Nom", u"CAS"}),
            u"\r\n- 2 utilisateurs ont été ajoutés");
  const uint32_t alice = ParLogin(u"alice"), bruno = ParLogin(u"bruno");
  ASSERT_EQ(IdCAS(alice), u"cas-a");

  // Bruno asks for Alice's identifier: refused, one error line.
  EXPECT_EQ(Importer("login;nom;nouveau\r\nbruno;Bruno;cas-a\r\n", {u"Login", u"Nom", u"NewCAS"}),
            u"\r\n\r\n- Une erreur en modification : Id CAS existe déjà");
  EXPECT_EQ(IdCAS(bruno), u"");
  EXPECT_EQ(IdCAS(alice), u"cas-a");
  // Alice, found by her CAS identifier, asks for Bruno's login: the
  // controller refuses, the report says which step.
  EXPECT_EQ(Importer("cas;login\r\ncas-a;bruno\r\n", {u"CAS", u"Login"}),
            u"Aucune nouvelle donnée n'a été importée\r\n\r\n- Une erreur en modification : identifiant de connexion "
            u"refusé");
  EXPECT_EQ(ParLogin(u"alice"), alice);

  // The super administrator found by its login keeps name, first name and
  // civility; its mail is still written.  The simulation says so per column.
  const uint32_t admin = ParLogin(KLoginAdmin);
  const TypeUtilisateur avant = Copie()->Utilisateur()->Donnees(admin);
  const std::string ligneAdmin =
      "login;nom;prénom;civ;mail\r\n" + U8(KLoginAdmin) + ";Autre;Nouveau;Mme;chef@exemple.fr\r\n";
  const std::vector<String> colonnesAdmin{u"Login", u"Nom", u"Prenom", u"Civ", u"Mail"};
  Collecteur simules;
  Importer(ligneAdmin, colonnesAdmin, true, &simules);
  std::vector<String> ignores;
  for (const Rapport& r : simules.Rapports)
    if (r.Code == CVIE_StatutChamp) {
      ignores.push_back(r.Emetteur);
      EXPECT_NE(r.Message.find(u"n'est pas modifiable pour cet utilisateur (identifié en tant que "), String::npos);
      EXPECT_EQ(r.Ligne, 0);
    }
  EXPECT_EQ(ignores, (std::vector<String>{u"IDetNOM~IDetNOM~Nom", u"Civ", u"Prenom"}));
  EXPECT_EQ(Importer(ligneAdmin, colonnesAdmin), u"\r\n- Un utilisateur a été modifié");
  const TypeUtilisateur apres = Copie()->Utilisateur()->Donnees(admin);
  EXPECT_EQ(apres.Nom, avant.Nom);
  EXPECT_EQ(apres.Prenom, avant.Prenom);
  EXPECT_EQ(apres.Civilite, avant.Civilite);
  EXPECT_EQ(Copie()->DechiffrerSensible(apres.Email), u"chef@exemple.fr");

  // Two family names of 40 characters equal over their first 30: one family.
  const std::string trente(30, 'F');
  EXPECT_EQ(Importer("login;nom;famille\r\nalice;Alice;<" + trente + "0123456789>Groupe\r\nbruno;Bruno;<" + trente +
                         "9876543210>Groupe\r\n",
                     {u"Login", u"Nom", u"Famille"}),
            u"\r\n- 2 utilisateurs ont été modifiés\r\n\r\nAutres données créées ou modifiées\r\n\r\n"
            u"- Une famille a été ajouté\r\n- Une rubrique a été ajouté");
  const uint32_t famille = Copie()->FamilleBU()->NumeroParNom(String(30, u'F'));
  ASSERT_NE(famille, 0u);
  const uint32_t groupe = Copie()->SousFamilleBU()->NumeroParFamilleEtNom(famille, u"Groupe");
  EXPECT_NE(Copie()->RelationFamilleBU()->NumeroRelation(TypeGenreFamilleBU::GFBU_Utilisateur, bruno, famille, groupe),
            0u);
}

TEST_F(ImportUtilisateursControleur, MotDePasseSelonLaPolitiqueDuControleur) {
  using O = TypeOptionGenerationMotDePasse;
  const auto administratif = TypeGenreIndividuAuthentifiable::GIAU_Administratif;
  Appeler([&](uint32_t&) {
    Service<IServicePolitiqueSecurite>()->ModifierTailleMinMotDePasse(administratif, 12);
    Service<IServicePolitiqueSecurite>()->ModifierOptionsGenerationMotDePasse(
        administratif, TypeOptionsGenerationMotDePasse{O::OGMDP_AvecAuMoinsUneLettre, O::OGMDP_AvecAuMoinsUnChiffre,
                                                       O::OGMDP_AvecAuMoinsUnCaractereSpecial});
  });
  ASSERT_EQ(Copie()->PolitiqueSecurite()->GetPolitique(administratif).TailleMinMotDePasse, 12);
  const std::vector<String> colonnes{u"Login", u"Nom", u"Pwd"};
  const std::string texte = "login;nom;mdp\r\nlucie;Lucie;mot-de-pass\r\nmarc;Marc;Un-secret-5678\r\n";

  // Without the rights' service, no column to map.
  Importer(texte, {u"Login", u"Nom"}, true);
  EXPECT_EQ(Import->ChercherChamp(u"Pwd"), nullptr);

  // The console's session of the logged-in super administrator, current on
  // the copy: the column is offered whatever the service says of the right.
  TRef<ISessionUtilisateur> session = FCopie->OuvrirSessionSuperAdministrateur();
  ASSERT_TRUE(session);
  Droits = TRef<IGestionDroitsFonctionnelsAdmin>(Nouveau<TDroitsFonctionnelsEssai>(false));
  Collecteur simules;
  Importer(texte, colonnes, true, &simules);
  ASSERT_NE(Import->ChampMotDePasse, nullptr);
  std::vector<std::pair<int32_t, std::vector<String>>> regles;
  for (const Rapport& r : simules.Rapports)
    if (r.Code == CVIE_ReglesMotDePasse) regles.emplace_back(r.Ligne, r.Champs);
  EXPECT_EQ(regles, (std::vector<std::pair<int32_t, std::vector<String>>>{
                        {0, {u"\r\nLe mot de passe doit :\r\n- contenir au moins 12 caractères\r\n"
                             u"- contenir au moins un caractère numérique\r\n"}}}));

  // Imported: the broken password is left out, the other one set.
  EXPECT_EQ(Importer(texte, colonnes), u"\r\n- 2 utilisateurs ont été ajoutés");
  const auto secret = [&](const String& ALogin) {
    return Copie()->Utilisateur()->Donnees(ParLogin(ALogin)).SecretAuthentification;
  };
  EXPECT_FALSE(secret(u"lucie").VerifierMotDePasse(TypeMotDePasseOffusque::Create(u"mot-de-pass")));
  EXPECT_TRUE(secret(u"marc").VerifierMotDePasse(TypeMotDePasseOffusque::Create(u"Un-secret-5678")));
  // The same again: nothing to change.
  EXPECT_EQ(Importer(texte, colonnes), u"Aucune nouvelle donnée n'a été importée");
}

} // namespace QuorlinTest::ImportUtilisateursTest
