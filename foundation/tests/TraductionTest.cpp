#include "foundation/Traduction.h"

#include "foundation/LanguesInterface.h"
#include "foundation/ChangementDeLangue.h"
#include "foundation/InitialisationProcessus.h"
#include "foundation/ModulesRessources.h"
#include "foundation/Path.h"
#include "tests/support/RessourcesTestOutils.h"
#include "platform/rtl/Flux.h"

#include <gtest/gtest.h>

#include <thread>

using namespace Quorlin;
using namespace Quorlin::TestRessources;

namespace TraductionTest {

QL_RESSOURCE(TestTraduction, RS_Bonjour, u"Bonjour")

namespace {

// The program's list of resource strings, as the build writes it (Windows-1252).
const char TexteDRC[] =
    "#define TestTraduction_RS_Bonjour 00001\r\n"
    "#define TestTraduction_RS_Accent 00002\r\n"
    "#define TestTraduction_RS_SP_Titre 00003\r\n"
    "#define TestTraduction_RS_Vide 00004\r\n"
    "\r\nSTRINGTABLE\r\nBEGIN\r\n"
    "\tTestTraduction_RS_Bonjour,\tL\"Bonjour\"\r\n"
    "\tTestTraduction_RS_Accent,\tL\"A\\x00e9\\tB \\\"\xe9\\\\\"\r\n"
    "\tTestTraduction_RS_SP_Titre,\tL\"Titre\"\r\n"
    "\tTestTraduction_RS_Vide,\tL\"Pas vide\"\r\n"
    "END\r\n";

struct TInscriptionDRC {
  TInscriptionDRC() {
    InscrireRessource(u"DRC", u"RCDATA", reinterpret_cast<const uint8_t*>(TexteDRC), sizeof TexteDRC - 1);
  }
} GInscriptionDRC;

const std::string Chaines1033 =
    "<chaines>\n"
    "<chaine numero=\"57\" cle=\"TestTraduction_RS_Bonjour\">Hello</chaine>\n"
    "<chaine numero=\"58\" cle=\"TestTraduction_RS_SP_Titre\">Title</chaine>\n"
    "<chaine numero=\"59\" cle=\"TestTraduction_RS_\u00c9t\u00e9\">Summer</chaine>\n"
    "</chaines>\n";
const std::string Chaines1036 =
    "<chaines>\n"
    "<chaine numero=\"57\" cle=\"TestTraduction_RS_Bonjour\">\n  Bonjour &amp; bienvenue\n</chaine>\n"
    "<chaine numero=\"60\" cle=\"TestTraduction_RS_Vide\"/>\n"
    "</chaines>\n";

class Traduction : public ::testing::Test {
protected:
  void SetUp() override {
    // Only the languages a test asks for are preferred.
    ::setenv("LANGUAGE", "", 1);
    ::setenv("LC_ALL", "C", 1);
    FDossier = DossierTemporaire("traduction");
  }
  void TearDown() override {
    SetLanguesInterfaceThread({});
    for (THandleModule h : FBibliotheques) LibererBibliothequeRessources(h);
    fs::remove_all(FDossier);
  }
  THandleModule Bibliotheque(const std::map<std::string, std::string>& AEntrees) {
    const fs::path f = FDossier / ("bib" + std::to_string(FBibliotheques.size()) + ".zip");
    CreerBibliotheque(f, AEntrees);
    const THandleModule h = ChargerBibliothequeRessources(U(f.string()));
    EXPECT_NE(h, 0u);
    FBibliotheques.push_back(h);
    return h;
  }
  static String Texte(TDictionnaireTraductions& ADictionnaire, const char16_t* ACle, TypeLanguesInterface APreferees) {
    SetLanguesInterfaceThread(APreferees);
    return ADictionnaire.GetTraductionParCle(ACle);
  }

  fs::path FDossier;
  std::vector<THandleModule> FBibliotheques;
};

TEST_F(Traduction, ChoixDeLaLangueParmiLesTextesDeLaBibliothequeEtLesTextesSource) {
  TRef<TDictionnaireTraductions> d =
      Nouveau<TDictionnaireTraductions>(Bibliotheque({{"CHAINES.1036", Chaines1036}, {"CHAINES.1033", Chaines1033},
                                                      {"VERSION", "5.2.1.0"}}),
                                        false);
  EXPECT_EQ(d->GetLangues(), (TypeIdsLangues{1033, 1036, 12}));
  EXPECT_EQ(d->IndiceLangueParDefaut(), 2);
  EXPECT_TRUE(d->LangueDevAjoutee());
  EXPECT_TRUE(d->EstCharge());

  struct {
    const char16_t* Cle;
    TypeLanguesInterface Preferees;
    String Attendu;
  } const cas[] = {
      {u"TestTraduction_RS_Bonjour", {1036}, u"Bonjour & bienvenue"},
      {u"TestTraduction_RS_Bonjour", {1033}, u"Hello"},
      {u"TestTraduction_RS_Bonjour", {1031}, u"Bonjour"},  // the French source text
      {u"testtraduction_rs_BONJOUR", {1031, 1033}, u"Hello"},
      // Keys beyond ASCII are compared without case too.
      {u"testtraduction_rs_\u00e9T\u00c9", {1033}, u"Summer"},
      {u"TestTraduction_RS_Accent", {1033}, u"A\u00e9\tB \"\u00e9\\"},
      // Closed at once: an empty text that wins over the French one.
      {u"TestTraduction_RS_Vide", {1033, 1036}, u""},
      {u"TestTraduction_RS_Vide", {1031}, u"Pas vide"},
      {u"TestTraduction_RS_Inconnue", {1036}, u""},
  };
  for (const auto& c : cas)
    EXPECT_EQ(Texte(*d, c.Cle, c.Preferees), c.Attendu) << U8(c.Cle) << " " << c.Preferees.front();

  SetLanguesInterfaceThread({1036});
  EXPECT_EQ(d->GetTraductionParRessource(HInstanceProgramme(), 1), u"Bonjour & bienvenue");
  EXPECT_EQ(d->GetTraductionParRessource(HInstanceProgramme(), 99), u"");
  EXPECT_EQ(d->GetLanguesEvaluees(), (TypeIdsLangues{1036}));
  SetLanguesInterfaceThread({1031});
  EXPECT_EQ(d->GetLanguesEvaluees(), (TypeIdsLangues{12}));
}

TEST_F(Traduction, NumerosDesChainesEnPrefixe) {
  TRef<TDictionnaireTraductions> d = Nouveau<TDictionnaireTraductions>(
      Bibliotheque({{"CHAINES.1033", Chaines1033}, {"CHAINES.1036", Chaines1036}}), true);
  EXPECT_EQ(Texte(*d, u"TestTraduction_RS_Bonjour", {1033}), u"57 Hello");
  EXPECT_EQ(Texte(*d, u"TestTraduction_RS_SP_Titre", {1033}), u"Title");
  // The prefix is the one of the last language read.
  EXPECT_EQ(Texte(*d, u"TestTraduction_RS_Vide", {1031}), u"60 Pas vide");

  // A library of one language gives its only text, never prefixed.
  TRef<TDictionnaireTraductions> seul = Nouveau<TDictionnaireTraductions>(
      Bibliotheque({{"CHAINES.12", "<chaine numero=\"9\" cle=\"TestTraduction_RS_Bonjour\">Salut</chaine>"}}), true);
  EXPECT_EQ(seul->GetLangues(), (TypeIdsLangues{12}));
  EXPECT_FALSE(seul->LangueDevAjoutee());
  EXPECT_EQ(Texte(*seul, u"TestTraduction_RS_Bonjour", {1033}), u"Salut");
  EXPECT_EQ(Texte(*seul, u"TestTraduction_RS_Accent", {1033}), u"A\u00e9\tB \"\u00e9\\");
}

TEST_F(Traduction, TexteDesEchappementsDeLaListeDesChaines) {
  struct {
    std::u16string Ligne;
    String Attendu;
  } const cas[] = {
      {u"\tX,\tL\"A\\x00e9\\tB\"", u"A\u00e9\tB"},
      {u"\tX,\tL\"un\\r\\ndeux\\nfin\"", u"un\r\ndeux\r\nfin"},
      {u"\tX,\tL\"\\\"cit\u00e9\\\" \\\\ \\q\"", u"\"cit\u00e9\" \\ q"},
      {u"\tY,\tL\"autre\"", u""},
      // The escapes of the lines after it are not its own.
      {u"\tX,\tL\"simple\"\r\n\tY,\tL\"a\\tb\"", u"simple"},
      // A line that is never closed runs to the end of the text.
      {u"\tX,\tL\"sans fin\\tx", u"sans fin\tx"},
  };
  for (const auto& c : cas) {
    size_t k = 0;
    EXPECT_EQ(TDictionnaireTraductions::ExtraireChaineDRC(u"X", c.Ligne, k), c.Attendu) << U8(c.Ligne);
  }

  // The lines are read in turn, each search starting after the last line read.
  const std::u16string table = u"\tA,\tL\"un\"\r\n\tB,\tL\"\\\"deux\\\"\"\r\n\tA,\tL\"encore\"\r\n";
  size_t k = 0;
  EXPECT_EQ(TDictionnaireTraductions::ExtraireChaineDRC(u"A", table, k), u"un");
  EXPECT_EQ(TDictionnaireTraductions::ExtraireChaineDRC(u"B", table, k), u"\"deux\"");
  EXPECT_EQ(TDictionnaireTraductions::ExtraireChaineDRC(u"A", table, k), u"encore");
  EXPECT_EQ(k, table.size() - 2);
  EXPECT_EQ(TDictionnaireTraductions::ExtraireChaineDRC(u"B", table, k), u"");
}

TEST_F(Traduction, DefautsDesTextesDeLaBibliotheque) {
  // An unterminated entity makes the whole dictionary fail.
  EXPECT_ANY_THROW(Nouveau<TDictionnaireTraductions>(
      Bibliotheque({{"CHAINES.1033", "<chaine cle=\"TestTraduction_RS_Bonjour\">a &amp b</chaine>"}}), false));
  // A handle that is no library.
  EXPECT_ANY_THROW(Nouveau<TDictionnaireTraductions>(THandleModule(0x7777), false));
}

// A language whose texts cannot be read (the entry is damaged) falls back
// to the program's own texts, and the journal says so.
TEST_F(Traduction, TextesIllisiblesSignalesAuJournal) {
  const fs::path f = FDossier / "abimee.zip";
  CreerBibliotheque(f, {{"CHAINES.1033", Chaines1033}, {"CHAINES.1036", Chaines1036}});
  std::string octets = LireFichier(f);
  const size_t hello = octets.find("Hello");
  ASSERT_NE(hello, std::string::npos);
  octets[hello] = 'J';  // the stored entry no longer matches its checksum
  EcrireFichier(f, octets);
  const THandleModule h = ChargerBibliothequeRessources(U(f.string()));
  ASSERT_NE(h, 0u);
  FBibliotheques.push_back(h);

  std::vector<TypeEvenementSysteme> journal;
  const TypePuitsJournalSysteme avant =
      DefinirPuitsJournalSysteme([&](const TypeEvenementSysteme& AEvenement) { journal.push_back(AEvenement); });
  TRef<TDictionnaireTraductions> d = Nouveau<TDictionnaireTraductions>(h, false);
  DefinirPuitsJournalSysteme(avant);
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].Genre, TypeGenreEvenementSysteme::gesAvertissement);
  EXPECT_EQ(journal[0].Message, u"Textes de la langue 1033 illisibles dans le module de ressources : les textes "
                                u"intégrés sont utilisés.");
  EXPECT_EQ(Texte(*d, u"TestTraduction_RS_Bonjour", {1033}), u"Bonjour");
}

class TPersonnalisationMarquee : public TImplemente<TObjetInterfacable, IPersonnalisationTraductions> {
  QL_CLASSE(TPersonnalisationMarquee, TObjetInterfacable)
public:
  void PersonnaliserTraduction(String& ATexte, uint16_t AIdLangue) override {
    ATexte = u"[" + IntToStr(AIdLangue) + u"] " + ATexte;
  }
};

TEST_F(Traduction, PersonnalisationRepartDuTexteCharge) {
  TRef<TDictionnaireTraductions> d = Nouveau<TDictionnaireTraductions>(
      Bibliotheque({{"CHAINES.1033", Chaines1033}, {"CHAINES.1036", Chaines1036}}), false);
  TRef<IPersonnalisationTraductions> p = Nouveau<TPersonnalisationMarquee>();
  d->PersonnaliserTraductions(p.Get(), 1033);
  d->PersonnaliserTraductions(p.Get(), 1033);
  EXPECT_EQ(Texte(*d, u"TestTraduction_RS_Bonjour", {1033}), u"[1033] Hello");
  EXPECT_EQ(Texte(*d, u"TestTraduction_RS_Bonjour", {1036}), u"Bonjour & bienvenue");
  // 0x040C's neutral language is French (12): the source texts.
  d->PersonnaliserTraductions(p.Get(), 0x040C);
  EXPECT_EQ(Texte(*d, u"TestTraduction_RS_Bonjour", {1031}), u"[1036] Bonjour");
  EXPECT_EQ(Texte(*d, u"TestTraduction_RS_Bonjour", {1036}), u"[1036] Bonjour & bienvenue");
}

// The process's own dictionary: built on the main thread's first lookup from
// the library that the program's ".lng" file names.
TEST_F(Traduction, DictionnaireDuProcessusEtChaineRessource) {
  const fs::path programme = U8(TPath::FichierProgramme());
  const fs::path lng = fs::path(U8(TPath::RepertoireApplication(true))) / (programme.stem().string() + ".lng");
  const fs::path bibliotheque = FDossier / "Traductions.zip";
  CreerBibliotheque(bibliotheque, {{"CHAINES.1033", Chaines1033}, {"CHAINES.1036", Chaines1036}, {"VERSION", "1.0.0.0"}});
  EcrireFichier(lng, "[Module_Test]\nFichier=" + bibliotheque.string() + "\nLangues=1033,1036\nLangueParDefaut=1033\n");
  InstallerTraductionRessources();

  String depuisUnAutreThread;
  std::thread([&] { depuisUnAutreThread = Res(RS_Bonjour); }).join();
  EXPECT_EQ(depuisUnAutreThread, u"Bonjour");
  EXPECT_EQ(Res(RS_Bonjour), u"Hello");
  std::thread([&] { depuisUnAutreThread = Res(RS_Bonjour); }).join();
  EXPECT_EQ(depuisUnAutreThread, u"Hello");
  EXPECT_EQ(ChargerChaineSysteme(HInstanceProgramme(), 2), u"A\u00e9\tB \"\u00e9\\");
  EXPECT_NO_THROW(VerifierTraductionsAuDemarrage());
  // The start-up step installed above runs here, and leaves nothing behind
  // for the tests that run the steps after this one.
  EXPECT_NO_THROW(ExecuterInitialisationProcessus());

  InstallerChargeurRessources(nullptr);
  SetLanguesInterfacePreferees({});
  TSingletonDictionnaireTraductions::Finaliser();
  for (const TypeModuleProcessus& m : ListeModules()) {
    LibererBibliothequeRessources(m.RessourceHandle);
    DefinirRessourceHandleModule(m.Instance, 0);
  }
  fs::remove(lng);
}

} // namespace

}  // namespace TraductionTest
