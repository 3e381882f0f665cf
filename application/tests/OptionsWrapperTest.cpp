/*
 * Checks the wrappers that expose the fields of an options record by path, as text, through an XML
 * node and through a file. A wrapper works on values of its own: ReinitialiserOptions takes them
 * from the live record, edits change them, and AppliquerOptions writes them back, while loading a
 * file updates the live record directly. A small record with one field of each interesting type
 * serves as the main subject. The folder, command line and release question are process-wide, so
 * the fixture sets and resets them.
 */
#include "application/OptionsWrapper.h"

#include "foundation/LigneDeCommande.h"
#include "platform/journal/JournalSysteme.h"
#include "platform/rtl/Exception.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Quorlin;
namespace fs = std::filesystem;

namespace OptionsWrapperTest {

QL_ENUMERATION(TypeCouleurEssai, ceRouge, ceVert, ceBleu)
using TypeCouleursEssai = TEnsemble<TypeCouleurEssai>;

struct TypeGroupeEssai {
  int32_t Seuil = 20;
  TypeCouleursEssai Couleurs{TypeCouleurEssai::ceRouge, TypeCouleurEssai::ceBleu};
};
// Names the fields the wrapper can see. As a member of another record, the group gives paths with
// a dot, such as "Groupe.Seuil".
QL_CHAMPS(TypeGroupeEssai, Seuil, Couleurs)

struct TypeOptionsEssai {
  // Serves both as the name of the set and as its file name, here "Options Essai.xml".
  static constexpr const char16_t* DeclNomOptions = u"Options Essai";
  bool debug = false;
  uint32_t Taille = 64;
  int64_t Grand = -5;
  double Reel = 0.1;
  String Url = u"https://exemple.test";
  TypeCouleurEssai Couleur = TypeCouleurEssai::ceVert;
  uint8_t Octet = 7;  // not an option: only the listed types are
  TypeGroupeEssai Groupe;
};
QL_CHAMPS(TypeOptionsEssai, debug, Taille, Grand, Reel, Url, Couleur, Octet, Groupe)

class TOptionsWrapperEssai : public TOptionsWrapperRecord<TypeOptionsEssai> {
  QL_CLASSE(TOptionsWrapperEssai, TOptionsWrapperRecord<TypeOptionsEssai>)
public:
  // Takes the live record, which it does not own, a record holding the defaults to compare with,
  // and the descriptions by path. The live record must outlive the wrapper.
  explicit TOptionsWrapperEssai(TypeOptionsEssai* ALive)
      : TOptionsWrapperRecord(ALive, TypeOptionsEssai{}, {{u"debug", u"active le mode de debug"}}) {}
};

class OptionsWrapper : public ::testing::Test {
protected:
  void SetUp() override {
    TOptionsWrapper::DefinirDossierOptions(U(Dossier.Chemin().string()) + u"/");
    // The extra argument matters: started with the program name alone, ChargerXml asks a question
    // before it reads the file.
    TLigneDeCommande::DefinirParametres({u"programme", u"-test"});
  }
  void TearDown() override {
    // These settings are static, so they are cleared to keep one test from steering the next.
    TOptionsWrapper::DefinirDossierOptions(String());
    TOptionsWrapper::DefinirQuestionModeRelease(nullptr);
    TLigneDeCommande::DefinirParametres({});
  }
  QuorlinTest::TDossierTemporaire Dossier;
};

TEST_F(OptionsWrapper, LesOptionsSontLesChampsDesTypesRetenusEtLeursTextes) {
  TypeOptionsEssai options;
  options.Couleur = TypeCouleurEssai::ceBleu;
  options.Groupe.Couleurs.Exclure(TypeCouleurEssai::ceRouge);
  TOptionsWrapperEssai w(&options);
  // Nothing declared yet: reading changes nothing.
  options.Taille = 1;
  // Before ReinitialiserOptions the wrapper holds no values, so applying has nothing to write and
  // Taille keeps its 1.
  w.AppliquerOptions();
  EXPECT_EQ(options.Taille, 1u);
  w.ReinitialiserOptions();

  // The rows follow the order of the wrapper, which is alphabetical without regard to case:
  // "debug" comes between "Couleur" and "Grand". The ranks used further down rely on it. The last
  // column is false for the three fields changed above.
  struct Cas {
    const char16_t* chemin;
    const char16_t* type;
    const char16_t* texte;
    bool parDefaut;
  } cas[] = {
      {u"Couleur", u"TypeCouleurEssai", u"ceBleu", false},
      {u"debug", u"Boolean", u"FALSE", true},
      {u"Grand", u"Int64", u"-5", true},
      {u"Groupe.Couleurs", u"set of", u"[ceBleu]", false},
      {u"Groupe.Seuil", u"Integer", u"20", true},
      {u"Reel", u"TDateTime", u"30/12/1899", true},
      {u"Taille", u"Cardinal", u"1", false},
      {u"Url", u"STRING", u"https://exemple.test", true},
  };
  // Eight options for the listed fields: the group counts as its two members, and Octet is left
  // out.
  ASSERT_EQ(w.NbOptions(), int32_t(std::size(cas)));
  for (int32_t rang = 0; rang < w.NbOptions(); ++rang) {
    const Cas& c = cas[rang];
    SCOPED_TRACE(U8(c.chemin));
    EXPECT_EQ(w.GetCheminOption(rang), c.chemin);
    // Compares the start of the type name only, because "set of" is followed by the type of the
    // elements.
    EXPECT_EQ(w.GetNomTypeOption(rang).substr(0, String(c.type).size()), c.type);
    // A real number is shown as a date: 0.1 is a tenth of a day after day zero, 30/12/1899.
    EXPECT_EQ(w.GetValeurOptionEnTexte(rang), c.texte);
    EXPECT_EQ(w.EstValeurParDefaut(rang), c.parDefaut);
  }
  EXPECT_EQ(w.GetDescriptionOption(1), u"active le mode de debug");

  // An enumeration value beyond its names shows its number.
  w.Valeurs()->Affecter(u"Couleur", TypeValeurProp(int32_t(7)));
  // The enumeration has names for 0 to 2, so 7 falls back to digits instead of failing.
  EXPECT_EQ(w.GetValeurOptionEnTexte(0), u"7");
  // A Boolean is inverted at once; a default is restored.
  EXPECT_TRUE(w.ModifierOption(1, nullptr));
  EXPECT_EQ(w.GetValeurOptionEnTexte(1), u"TRUE");
  EXPECT_TRUE(w.RetablirOptionParDefaut(0));
  EXPECT_EQ(w.GetValeurOptionEnTexte(0), u"ceVert");
  // Until this call the edits exist in the wrapper alone. The live record then receives TRUE for
  // debug and the restored ceVert.
  w.AppliquerOptions();
  EXPECT_TRUE(options.debug);
  EXPECT_EQ(options.Couleur, TypeCouleurEssai::ceVert);
  EXPECT_EQ(options.Octet, 7);
}

TEST_F(OptionsWrapper, AllerRetourParLeFichierDOptions) {
  {
    // The console's own set, through the process's record.
    const TypeOptionsAdminServeur garde = OptionsAdminServeur;
    OptionsAdminServeur.ForcerVisibiliteBarre = true;
    TOptionsWrapperAdminServeur w;
    EXPECT_EQ(w.NomFichierOptions(), U(Dossier.Chemin().string()) + u"/Options Admin Serveur.xml");
    w.ReinitialiserOptions();
    w.SauverXml();
    // Turning the live value off after saving means that the file is the only place the expected
    // true can come from.
    OptionsAdminServeur.ForcerVisibiliteBarre = false;
    TOptionsWrapperAdminServeur relu;
    EXPECT_TRUE(relu.ChargerXml());
    // ChargerXml has already written to the live record; no call to AppliquerOptions is needed.
    EXPECT_TRUE(OptionsAdminServeur.ForcerVisibiliteBarre);
    EXPECT_FALSE(OptionsAdminServeur.debug);
    // This is the record of the whole process, so its earlier content is put back.
    OptionsAdminServeur = garde;
  }
  TypeOptionsEssai essai;
  essai.debug = true;
  essai.Url = u"https://autre.test";
  essai.Groupe.Seuil = 3;
  {
    TOptionsWrapperEssai w(&essai);
    w.ReinitialiserOptions();
    w.SauverXml();
  }
  const fs::path fichier = Dossier.Chemin() / "Options Essai.xml";
  ASSERT_TRUE(fs::exists(fichier));
  TypeOptionsEssai relu;
  TOptionsWrapperEssai w(&relu);
  EXPECT_TRUE(w.ChargerXml());
  EXPECT_TRUE(relu.debug);
  EXPECT_EQ(relu.Url, u"https://autre.test");
  EXPECT_EQ(relu.Groupe.Seuil, 3);
  // A field left at its default comes back as 64 too.
  EXPECT_EQ(relu.Taille, 64u);

  // Started without arguments: the question decides, unattended says no.
  TLigneDeCommande::DefinirParametres({u"programme"});
  // Cleared first, so that a load that is refused can be told from one that took place.
  relu.debug = false;
  // With no question function installed, nobody can agree, so the file is left unread and the
  // result is false.
  EXPECT_FALSE(w.ChargerXml());
  EXPECT_FALSE(relu.debug);
  String question;
  TOptionsWrapper::DefinirQuestionModeRelease([&](const String& AQuestion) {
    question = AQuestion;
    return true;
  });
  EXPECT_TRUE(w.ChargerXml());
  EXPECT_TRUE(relu.debug);
  // The question names the class of the wrapper, which tells the user which set of options is
  // concerned.
  EXPECT_NE(question.find(u"(TOptionsWrapperEssai)"), String::npos) << U8(question);
}

TEST_F(OptionsWrapper, UnFichierIllisibleEstMisDeCoteEtLesOptionsGardentLeursValeurs) {
  const fs::path fichier = Dossier.Chemin() / "Options Essai.xml";
  // Two ways to be unreadable: XML that is cut short, and valid XML that gives an integer to a
  // text option.
  struct Cas {
    const char* contenu;
  } cas[] = {
      {"<Options><debug"},  // does not parse
      {"<Options><Integer nom=\"Url\" val=\"1\"/></Options>"},  // a value of the wrong type
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.contenu);
    // Empties the folder, as the copy set aside by the previous row would otherwise be counted
    // again.
    for (const auto& e : fs::directory_iterator(Dossier.Chemin())) fs::remove(e.path());
    // The unnamed stream is closed at the end of the statement, so the content is on disk before
    // the load.
    std::ofstream(fichier) << c.contenu;
    TypeOptionsEssai options;
    TOptionsWrapperEssai w(&options);
    EXPECT_FALSE(w.ChargerXml());
    EXPECT_EQ(options.Url, u"https://exemple.test");
    // The bad file is renamed and not just ignored, so its content is kept and the next start does
    // not meet it again.
    EXPECT_FALSE(fs::exists(fichier));
    size_t copies = 0;
    for (const auto& e : fs::directory_iterator(Dossier.Chemin()))
      if (e.path().filename().string().rfind("Options Essai.xml.corrompu_", 0) == 0) ++copies;
    // The test above compares the beginning of the name, because a suffix that varies follows
    // "corrompu_".
    EXPECT_EQ(copies, 1u);
  }
}

TEST_F(OptionsWrapper, LesOptionsPassentParUnNoeudEtSeChargentAuDemarrage) {
  // To and from another program: through an XML node.
  TypeOptionsEssai source;
  // Too large for 32 bits, so a path that narrowed the number on the way would be noticed.
  source.Grand = 1234567890123;
  source.Groupe.Couleurs = TypeCouleursEssai{TypeCouleurEssai::ceVert};
  TOptionsWrapperEssai emetteur(&source);
  emetteur.ReinitialiserOptions();
  TDocumentXml document = TDocumentXml::Nouveau();
  TNoeudXml noeud = document.AjouterFils(document.CreerElement(u"Options"));
  emetteur.EcrireDansNoeud(noeud);
  TypeOptionsEssai cible;
  TOptionsWrapperEssai recepteur(&cible);
  // Reading from a node also updates the live record at once, as loading a file does.
  recepteur.LireDepuisNoeud(noeud);
  EXPECT_EQ(cible.Grand, 1234567890123);
  EXPECT_TRUE(cible.Groupe.Couleurs == source.Groupe.Couleurs);

  // At start-up each registered set loads its file, once.
  emetteur.SauverXml();
  // Static because the registration lasts beyond this test and the wrapper it creates keeps a
  // pointer to the record.
  static TypeOptionsEssai auDemarrage;
  int fabriques = 0;
  TOptionsWrapper::InscrireClasseOptions([&] {
    ++fabriques;
    return std::make_unique<TOptionsWrapperEssai>(&auDemarrage);
  });
  TOptionsWrapper::ChargerOptionsInscrites();
  TOptionsWrapper::ChargerOptionsInscrites();
  // The second call must not run the factory again: a registered set is loaded once.
  EXPECT_EQ(fabriques, 1);
  // The record starts at -5, so this number can only come from the file saved above.
  EXPECT_EQ(auDemarrage.Grand, 1234567890123);
}

TEST_F(OptionsWrapper, UnEnregistrementImpossibleEstTraceSansLever) {
  std::vector<String> traces;
  // The log sink is swapped for one that collects messages, and the former one is kept so that it
  // can be put back.
  TypePuitsJournalSysteme ancien =
      DefinirPuitsJournalSysteme([&](const TypeEvenementSysteme& AEvenement) { traces.push_back(AEvenement.Message); });
  // A file where the folder should be: nothing can be created below it.
  const fs::path fichier = Dossier.Chemin() / "fichier";
  std::ofstream(fichier) << "x";
  TOptionsWrapper::DefinirDossierOptions(U(fichier.string()) + u"/sous/");
  TypeOptionsEssai options;
  TOptionsWrapperEssai w(&options);
  w.ReinitialiserOptions();
  // A failed save does not reach the caller as an exception. It leaves a single entry in the log,
  // naming the file.
  EXPECT_NO_THROW(w.SauverXml());
  // Restored before the checks, because a failing ASSERT leaves the function at once and the sink
  // would still refer to the local list.
  DefinirPuitsJournalSysteme(ancien);
  ASSERT_EQ(traces.size(), 1u);
  EXPECT_NE(traces[0].find(u"Options Essai.xml"), String::npos) << U8(traces[0]);
}

TEST_F(OptionsWrapper, LesWrappersDuProgrammeLientLeursEnregistrements) {
  struct Cas {
    // Held by pointer to the base class, so one loop can treat the three wrappers alike.
    std::unique_ptr<TOptionsWrapper> w;
    const char16_t* nom;
    const char16_t* chemin;
  };
  Cas cas[] = {
      {std::make_unique<TOptionsWrapperLibrairiesAS>(), u"Options Librairies", u"xi.SeuilSuppressionMultiple"},
      {std::make_unique<TOptionsWrapperCommunProduitsAS>(), u"Options CommunProduits", u"SMS.NbSMSEnvoyesParPaquet"},
      {std::make_unique<TOptionsWrapperAdminServeur>(), u"Options Admin Serveur", u"ForcerVisibiliteBarre"},
  };
  for (Cas& c : cas) {
    SCOPED_TRACE(U8(c.nom));
    EXPECT_EQ(c.w->NomOptions(), c.nom);
    c.w->ReinitialiserOptions();
    EXPECT_GT(c.w->NbOptions(), 0);
    // Finding a known path, nested ones included, shows that the wrapper is tied to the intended
    // record.
    EXPECT_TRUE(c.w->Valeurs()->ProprieteExiste(c.chemin));
  }
  // The AS variants edit their own copy, never the process's record.
  const int32_t avant = OptionsLibrairies.xi.SeuilSuppressionMultiple;
  TOptionsWrapperLibrairiesAS as;
  as.ReinitialiserOptions();
  // One more than the current value, so the edited copy and the live record must differ whatever
  // the setting was.
  as.Valeurs()->Affecter(u"xi.SeuilSuppressionMultiple", TypeValeurProp(int32_t(avant + 1)));
  as.AppliquerOptions();
  EXPECT_EQ(as.Copie().xi.SeuilSuppressionMultiple, avant + 1);
  // Applying reached the copy inside the wrapper. Code that wants the edited values has to read
  // them from Copie.
  EXPECT_EQ(OptionsLibrairies.xi.SeuilSuppressionMultiple, avant);
}

} // namespace OptionsWrapperTest
