#include "common/foundation/DossierSpecial.h"
#include "common/foundation/UtilitairesHote.h"
#include "foundation/DictionnaireExtensions.h"
#include "ui/controls/QLDialogueSystemeFichiers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace QuorlinTest::QLDialogueSystemeFichiersTest {

using namespace Quorlin;
namespace fs = std::filesystem;

// Answers the dialogs in place of the user, and keeps what they were asked.
class QLDialogueSystemeFichiers : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id and the test name keep tests running side by side out of each other's folder.
    FDossier = fs::temp_directory_path() / ("ql-choix-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A former process with the same id may have left files behind, and several tests count on a
    // path being absent.
    fs::remove_all(FDossier);
    fs::create_directories(FDossier);
    // The callback holds this fixture's address, so it must not outlive it; the previous one is
    // kept for TearDown to put back.
    FAncienne = DefinirReponseDialogueFichier([this](const TypeDemandeDialogueFichier& ADemande, std::vector<String>& AChoix) {
      // Logged before the answer is chosen, so a cancelled dialog leaves its request too.
      FDemandes.push_back(ADemande);
      if (FReponse.empty()) return false;
      AChoix = FReponse;
      return true;
    });
  }
  void TearDown() override {
    DefinirReponseDialogueFichier(FAncienne);
    fs::remove_all(FDossier);
  }
  // A trailing slash in the argument survives, which matters to the tests: "a" and "a/" give
  // different strings.
  String Chemin(const std::string& ARelatif) const { return U((FDossier / ARelatif).string()); }

  fs::path FDossier;
  std::vector<TypeDemandeDialogueFichier> FDemandes;
  std::vector<String> FReponse;  // empty: the user cancels
  TReponseDialogueFichier FAncienne;
};

TEST_F(QLDialogueSystemeFichiers, AFileDialogStartsInTheFoldersOfTheNameGiven) {
  // The name is cut after its last separator: "/data/" becomes the starting folder and "x.csv" the
  // proposed name, and the initial folder "/ailleurs/" is passed over.
  String nom = u"/data/x.csv";
  FReponse = {u"/data/y.csv"};
  ASSERT_TRUE(TQLDialogueFichiers::ChoisirFichier(nom, u"CSV|*.csv", u"csv", u"/ailleurs/", u"", u"",
                                                  {TOpenOption::ofFileMustExist, TOpenOption::ofReadOnly}, nullptr));
  EXPECT_EQ(nom, u"/data/y.csv");
  ASSERT_EQ(FDemandes.size(), 1u);
  EXPECT_EQ(FDemandes[0].Dossier, u"/data/");
  EXPECT_EQ(FDemandes[0].NomPropose, u"x.csv");
  EXPECT_FALSE(FDemandes[0].Enregistrement);
  // Options without a counterpart are dropped.
  EXPECT_TRUE(FDemandes[0].Options == TFileDialogOptions{TFileDialogOption::fdoFileMustExist});

  // Without a folder in the name, the initial one; cancelling keeps the name.
  nom = u"";
  FReponse.clear();
  EXPECT_FALSE(TQLDialogueFichiers::ChoisirFichier(nom, u"", u"", u"/ailleurs/", u"", u"", {}, nullptr));
  EXPECT_EQ(FDemandes[1].Dossier, u"/ailleurs/");
  EXPECT_EQ(nom, u"");

  // Saving: the default extension loses its dot.
  nom = u"/data/x";
  FReponse = {u"/data/x.csv"};
  ASSERT_TRUE(TQLDialogueFichiers::ChoisirFichierPourSauvegarde(nom, u"", u".csv", u"", u"", u"", {}, nullptr));
  EXPECT_TRUE(FDemandes[2].Enregistrement);
  EXPECT_EQ(FDemandes[2].ExtensionDefaut, u"csv");
}

TEST_F(QLDialogueSystemeFichiers, FilterTextsGiveTheirTypes) {
  struct Cas {
    const char16_t* Filtre;
    std::vector<std::pair<String, String>> Types;
  };
  // Parts are taken two by two, label then mask. "Texte|*.txt|Tous" has three, so the lone "Tous"
  // is dropped, and "Seul" gives nothing. An empty mask between two bars still counts as a part,
  // so "Vide" stays.
  const Cas cas[] = {
      {u"Texte|*.txt|Tous", {{u"Texte", u"*.txt"}}},
      {u"Texte|*.txt|Tous|*.*", {{u"Texte", u"*.txt"}, {u"Tous", u"*.*"}}},
      {u"Images|*.png;*.jpg", {{u"Images", u"*.png;*.jpg"}}},
      {u"Vide||Tous|*", {{u"Vide", u""}, {u"Tous", u"*"}}},
      {u"", {}},
      {u"Seul", {}},
  };
  for (const Cas& c : cas) {
    const std::vector<TypeTypeFichierDialogue> types = TQLDialogueFichiers::TypesDuFiltre(c.Filtre);
    // Fatal on purpose: the loop below indexes the expected types with the positions of the actual
    // ones.
    ASSERT_EQ(types.size(), c.Types.size()) << U8(c.Filtre);
    for (size_t i = 0; i < types.size(); ++i) {
      EXPECT_EQ(types[i].Nom, c.Types[i].first) << U8(c.Filtre);
      EXPECT_EQ(types[i].Masque, c.Types[i].second) << U8(c.Filtre);
    }
  }
}

TEST_F(QLDialogueSystemeFichiers, SavingUnderANewFolderRemovesItWhenNotSavedInto) {
  // Cancelled: the folder made for the dialog goes, and so does its name.
  String dossier = Chemin("exports/neuf");
  // Accents are replaced by their plain letters, while the colon and the star are removed; the
  // space stays.
  String nom = u"Résumé: été*2024";
  EXPECT_FALSE(TQLDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, false, u"csv", u".csv"));
  EXPECT_TRUE(dossier.empty());
  EXPECT_EQ(nom, u"Resume ete2024");
  EXPECT_FALSE(fs::exists(FDossier / "exports/neuf"));
  ASSERT_EQ(FDemandes.size(), 1u);
  // The folder was given without a final separator and reaches the dialog with one.
  EXPECT_EQ(FDemandes[0].Dossier, Chemin("exports/neuf/"));
  EXPECT_EQ(FDemandes[0].NomPropose, u"Resume ete2024");
  EXPECT_EQ(FDemandes[0].Titre, u"Enregistrer les fichiers *.csv sous :");
  ASSERT_EQ(FDemandes[0].Types.size(), 1u);
  EXPECT_EQ(FDemandes[0].Types[0].Nom, u"Fichiers CSV");
  EXPECT_EQ(FDemandes[0].Types[0].Masque, u"*.csv");
  EXPECT_TRUE(FDemandes[0].Options == TFileDialogOptions{});

  // Confirmed into it: kept, the name without its extension.
  dossier = Chemin("exports/neuf");
  nom = u"liste";
  FReponse = {Chemin("exports/neuf/liste.csv")};
  EXPECT_TRUE(TQLDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, true, u"csv", u".csv"));
  EXPECT_EQ(dossier, Chemin("exports/neuf"));
  // Once confirmed, the name comes back as a full path, unlike the bare name left after a cancel.
  EXPECT_EQ(nom, Chemin("exports/neuf/liste"));
  EXPECT_TRUE(fs::is_directory(FDossier / "exports/neuf"));
  EXPECT_TRUE(FDemandes[1].Options == TFileDialogOptions{TFileDialogOption::fdoOverWritePrompt});

  // Confirmed elsewhere: the new folder goes.
  dossier = Chemin("exports/autre");
  // The name is not reset here: this call receives the full path left by the previous one.
  FReponse = {Chemin("liste.csv")};
  EXPECT_TRUE(TQLDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, false, u"csv", u".csv"));
  EXPECT_FALSE(fs::exists(FDossier / "exports/autre"));
  EXPECT_EQ(dossier, U(FDossier.string()));
}

// The special folders, answering one folder for every request.
class TDossiersEssai : public TImplemente<TObjetInterfacable, IDossierSpecial> {
  QL_CLASSE(TDossiersEssai, TObjetInterfacable)
public:
  explicit TDossiersEssai(String ADossier) : FDossier(std::move(ADossier)) {}
  String CheminDossier(uint8_t AEmplacement, TypeNiveauDossierSpecial ANiveau, TypeOptionsCheminDossier AOptions,
                       const String& ASousDossier) override {
    // Kept so that the test can tell which subfolder was asked for, and that it was asked only
    // once.
    Demandes.push_back(ASousDossier);
    // These checks are non-fatal because a fatal one returns without a value, which this function
    // cannot do.
    EXPECT_EQ(AEmplacement, 0);
    EXPECT_EQ(ANiveau, TypeNiveauDossierSpecial::NDS_AppliVersionnee);
    EXPECT_EQ(AOptions, 3);
    return FDossier;
  }
  String CheminDossierApplication(const String&, uint8_t, TypeNiveauDossierSpecial, TypeOptionsCheminDossier,
                                  const String&) override {
    return {};
  }
  String CheminDossierContexte(IContexteExecution*) override { return {}; }
  String GetDossierTravail() override { return {}; }
  bool SetDossierTravail(const String&) override { return false; }
  std::vector<String> Demandes;

private:
  String FDossier;
};

TEST_F(QLDialogueSystemeFichiers, AFolderThatCannotBeMadeGivesWayToTheSpecialOne) {
  // Below a file, no folder can be made.
  std::ofstream(FDossier / "fichier") << "x";
  TRef<TDossiersEssai> dossiers = Nouveau<TDossiersEssai>(Chemin("special/csv/"));
  TSingletonDictionnaireExtensions::AjouterExtension(IDossierSpecial::IID, static_cast<IDossierSpecial*>(dossiers.Get()));
  String dossier = Chemin("fichier/sous");
  String nom = u"liste";
  FReponse = {Chemin("special/csv/liste.csv")};
  const bool confirme = TQLDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, false, u"csv", u".csv");
  // Taken out before any check, since a failed ASSERT leaves the test at once and would keep the
  // extension registered for the next ones.
  TSingletonDictionnaireExtensions::SupprimerExtension(IDossierSpecial::IID);
  EXPECT_TRUE(confirme);
  EXPECT_EQ(dossiers->Demandes, std::vector<String>{u"csv"});
  ASSERT_EQ(FDemandes.size(), 1u);
  EXPECT_EQ(FDemandes[0].Dossier, Chemin("special/csv/"));
  EXPECT_EQ(dossier, Chemin("special/csv"));
  // Nothing in the test creates this folder, so the call itself must have made it.
  EXPECT_TRUE(fs::is_directory(FDossier / "special/csv"));

  // Neither can be made: no folder at all, and the dialog starts in its own.
  dossiers = Nouveau<TDossiersEssai>(Chemin("fichier/autre/"));
  // The first object was unregistered before its reference was replaced, so the registration never
  // points to an object already let go.
  TSingletonDictionnaireExtensions::AjouterExtension(IDossierSpecial::IID, static_cast<IDossierSpecial*>(dossiers.Get()));
  dossier = Chemin("fichier/sous");
  FReponse.clear();
  EXPECT_FALSE(TQLDialogueFichiers::EnregistrerLeFichierSous(dossier, nom, false, u"csv", u".csv"));
  TSingletonDictionnaireExtensions::SupprimerExtension(IDossierSpecial::IID);
  EXPECT_EQ(FDemandes[1].Dossier, u"");
  EXPECT_TRUE(dossier.empty());
}

TEST_F(QLDialogueSystemeFichiers, FilesAreUsableOnlyWhenTheyCanBeReadOrWritten) {
  TRef<IGUIChoixFichier> choix = Nouveau<TGUIChoixFichierLocal>(TOpenOptions{});
  const String lecture = Chemin("lecture-seule.txt");
  const String ecriture = Chemin("libre.txt");
  // The temporary stream closes at the end of the statement, so the content is written before the
  // mode becomes read-only.
  std::ofstream(U8(lecture)) << "a";
  std::ofstream(U8(ecriture)) << "b";
  ::chmod(U8(lecture).c_str(), 0444);
  struct Cas {
    String Chemin;
    bool EnEcriture;
    bool Utilisable;
  };
  // For writing, a missing file is usable as long as its folder exists; for reading, the file
  // itself must be there. An empty name is refused both ways.
  const Cas cas[] = {
      {lecture, true, false},  // even in a folder we may write into
      {lecture, false, true},
      {ecriture, true, true},
      {Chemin("absent.txt"), true, true},
      {Chemin("absent.txt"), false, false},
      {Chemin("dossier-absent/x.txt"), true, false},
      {u"", false, false},
      {u"", true, false},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(choix->FichierUtilisable(c.Chemin, c.EnEcriture), c.Utilisable) << U8(c.Chemin) << c.EnEcriture;

  TRef<IGUIChoixRepertoire> dossiers = Nouveau<TGUIChoixRepertoireLocal>(false);
  EXPECT_TRUE(dossiers->RepertoireUtilisable(U(FDossier.string()), true));
  EXPECT_FALSE(dossiers->RepertoireUtilisable(Chemin("absent"), false));
  EXPECT_FALSE(dossiers->RepertoireUtilisable(u"", false));
}

TEST_F(QLDialogueSystemeFichiers, WritingMakesTheFoldersAndReadingGivesTheBytesBack) {
  TRef<IGUIChoixFichier> choix = Nouveau<TGUIChoixFichierLocal>(TOpenOptions{});
  // Neither "a" nor "a/b" exists yet; the first write has to make both.
  const String chemin = Chemin("a/b/c.bin");
  // The zero and 0xFF bytes would not survive handling as text.
  const TBytes octets = {0, 1, 2, 0xFF};
  ASSERT_TRUE(choix->EcrireFichier(chemin, octets));
  // Written over, not appended to.
  ASSERT_TRUE(choix->EcrireFichier(chemin, {7}));
  // Starts filled so that the read must replace the content: appending would give 9, 7.
  TBytes lus = {9};
  ASSERT_TRUE(choix->LireFichier(chemin, lus));
  EXPECT_EQ(lus, TBytes{7});
  EXPECT_FALSE(choix->LireFichier(Chemin("absent"), lus));
  // A failed read also empties the buffer, which still held the 7 from the successful one.
  EXPECT_TRUE(lus.empty());
  EXPECT_FALSE(choix->LireFichier(u"", lus));
  EXPECT_FALSE(choix->EcrireFichier(u"", octets));
  // A folder where the file would go is no file.
  EXPECT_FALSE(choix->EcrireFichier(Chemin("a/b"), octets));

  EXPECT_TRUE(TQLDialogueFichiers::SupprimerFichierExistant(chemin));
  EXPECT_FALSE(fs::exists(FDossier / "a/b/c.bin"));
  // The file is already gone, and deleting nothing is reported as false.
  EXPECT_FALSE(TQLDialogueFichiers::SupprimerFichierExistant(chemin));
}

TEST_F(QLDialogueSystemeFichiers, AFolderChoiceEndsWithASeparatorAndOpensTheFolderPart) {
  TRef<IGUIChoixRepertoire> dossiers = Nouveau<TGUIChoixRepertoireLocal>(false);
  String chemin = Chemin("depart");
  FReponse = {Chemin("a")};
  ASSERT_TRUE(dossiers->ChoisirRepertoire(chemin, 0, u"Titre", u"Choisir"));
  EXPECT_EQ(chemin, Chemin("a/"));
  EXPECT_EQ(FDemandes[0].Dossier, Chemin("depart"));
  EXPECT_TRUE(FDemandes[0].Options.Contient(TFileDialogOption::fdoPickFolders));
  EXPECT_EQ(FDemandes[0].LibelleBouton, u"Choisir");

  fs::create_directories(FDossier / "a/b");
  std::vector<String> ouverts;
  // Records the address instead of opening a real window. It refers to a local vector, so the
  // former opener is put back before the checks, one of which can end the test early.
  TOuvreurUrl ancien = DefinirOuvreurUrl([&](const String& A) {
    ouverts.push_back(A);
    return true;
  });
  dossiers->OuvrirRepertoire(Chemin("a/b"));
  DefinirOuvreurUrl(ancien);
  ASSERT_EQ(ouverts.size(), 1u);
  // Without a final separator, "b" is read as a file name and only the part before it is opened,
  // even though "a/b" is a real folder here.
  EXPECT_EQ(ouverts[0], Chemin("a/"));
}

} // namespace QuorlinTest::QLDialogueSystemeFichiersTest
