#include "operations/journals/AdminServeurJournalEvenement.h"
#include "tests/support/Support.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quorlin;
using QuorlinTest::TDossierTemporaire;
namespace fs = std::filesystem;

namespace {

std::string LireTexteJournalOperations(const fs::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

void EcrireTexteJournalOperations(const fs::path& AChemin, const std::string& ATexte) {
  fs::create_directories(AChemin.parent_path());
  std::ofstream(AChemin, std::ios::binary) << ATexte;
}

THorlogeJournal HorlogeFixeOperations() {
  TSystemTime st;
  st.wYear = 2024; st.wMonth = 3; st.wDay = 7; st.wHour = 13; st.wMinute = 5; st.wSecond = 9; st.wMilliseconds = 123;
  const int64_t utc = SystemTimeVersUtcMs(st);
  return THorlogeJournal{[utc] { return utc; }, [](int64_t) { return 3600; }};
}

std::vector<String> TextesDe(const TDocumentXml& ADoc, StringView AXPath) {
  std::vector<String> r;
  for (auto& n : ADoc.SelectionnerNoeuds(AXPath)) r.push_back(n.Texte());
  return r;
}

// 0 when xmllint accepts every file; xmllint missing fails too.
int XmllintAccepte(const std::vector<fs::path>& AFichiers) {
  std::string commande = "xmllint --noout";
  for (auto& f : AFichiers) commande += " '" + f.string() + "'";
  return std::system(commande.c_str());
}

} // namespace

TEST(JournalOperations, FichierNeufEtEvenementDate) {
  TDossierTemporaire dossier;
  TRef<TAdminServeurJournalEvenement> j =
      TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine(), {}, false, HorlogeFixeOperations());
  const fs::path fichier = dossier.Chemin() / "JournalOperations" / "JournalOperations.xml";
  const char* donnees = std::getenv("QUORLIN_TEST_DATA");
  ASSERT_NE(donnees, nullptr);
  EXPECT_EQ(LireTexteJournalOperations(fichier),
            LireTexteJournalOperations(fs::path(donnees) / "JournalOperationsNeuf.xml"));
  j->AjouterEvenement({u"HIST", u"BASE"}, 2, u"Élève <inscrit> & \"noté\"");
  TDocumentXml d = TDocumentXml::DepuisFichier(j->GetNomFichier());
  EXPECT_EQ(TextesDe(d, u"/ROOT/EVENTS/EVENT/*"),
            (std::vector<String>{u"HIST", u"BASE", u"2", u"Élève <inscrit> & \"noté\"", u"2024-03-07T14:05:09.123+01:00"}));
  EXPECT_EQ(XmllintAccepte({fichier}), 0);
  EXPECT_EQ(TAdminServeurJournalEvenement::FormaterMarqueur(u"x"), u"<*x*>");
}

TEST(JournalOperations, RotationAuMillieme) {
  TDossierTemporaire dossier;
  // 999 events written directly, so that the test stays fast.
  std::string texte = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT><JOURNAUXPRECEDENTS INDICEMAX=\"0\"/><EVENTS>";
  for (int i = 0; i < 999; ++i)
    texte += "<EVENT><CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><MESSAGE>e" + std::to_string(i) +
             "</MESSAGE><DATE>2024-03-07T14:05:09.123Z</DATE></EVENT>";
  texte += "</EVENTS></ROOT>";
  const fs::path sous = dossier.Chemin() / "JournalOperations";
  EcrireTexteJournalOperations(sous / "JournalOperations.xml", texte);
  TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
  EXPECT_FALSE(fs::exists(sous / "JournalOperations_1.xml"));
  j->AjouterEvenement({u"HIST"}, 0, u"e999");
  ASSERT_TRUE(fs::exists(sous / "JournalOperations_1.xml"));
  TDocumentXml archive = TDocumentXml::DepuisFichier((sous / "JournalOperations_1.xml").u16string());
  const auto archives = TextesDe(archive, u"/ROOT/EVENTS/EVENT/MESSAGE");
  ASSERT_EQ(archives.size(), 500u);
  EXPECT_EQ(archives.front(), u"e0");
  EXPECT_EQ(archives.back(), u"e499");
  EXPECT_TRUE(archive.SelectionnerNoeuds(u"/ROOT/JOURNAUXPRECEDENTS").empty());
  TDocumentXml courant = TDocumentXml::DepuisFichier(j->GetNomFichier());
  const auto restants = TextesDe(courant, u"/ROOT/EVENTS/EVENT/MESSAGE");
  ASSERT_EQ(restants.size(), 500u);
  EXPECT_EQ(restants.front(), u"e500");
  EXPECT_EQ(TextesDe(courant, u"/ROOT/JOURNAUXPRECEDENTS/JOURNAL"), std::vector<String>{u"JournalOperations_1.xml"});
  EXPECT_EQ(courant.SelectionnerNoeud(u"/ROOT/JOURNAUXPRECEDENTS").Attribut(u"INDICEMAX"), u"1");
}

TEST(JournalOperations, SoixanteRotationsLaissentQuaranteNeufArchives) {
  TDossierTemporaire dossier;
  TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
  j->DefinirNbEvenementsArchives(1);
  j->AjouterEvenement({u"HIST"}, 0, u"premier");
  for (int i = 0; i < 60; ++i) j->AjouterEvenement({u"HIST"}, 0, Format(u"n%d", {i}));
  TDocumentXml courant = TDocumentXml::DepuisFichier(j->GetNomFichier());
  const auto entrees = TextesDe(courant, u"/ROOT/JOURNAUXPRECEDENTS/JOURNAL");
  ASSERT_EQ(entrees.size(), 49u);
  EXPECT_EQ(entrees.front(), u"JournalOperations_60.xml");  // newest first
  EXPECT_EQ(entrees.back(), u"JournalOperations_12.xml");
  size_t archives = 0;
  for (auto& e : fs::directory_iterator(dossier.Chemin() / "JournalOperations"))
    archives += e.path().filename().string().rfind("JournalOperations_", 0) == 0;
  EXPECT_EQ(archives, 49u);
  // Consultation: 1 is the newest archive; its neighbours exist both ways.
  TDocumentXml d = j->GetDocumentEvenements({}, 1);
  ASSERT_TRUE(d);
  EXPECT_EQ(TextesDe(d, u"/ROOT/JOURNALPRECEDENT"), std::vector<String>{u"true"});
  EXPECT_EQ(TextesDe(d, u"/ROOT/JOURNALSUIVANT"), std::vector<String>{u"true"});
  EXPECT_EQ(TextesDe(d, u"/ROOT/EVENTS/EVENT/MESSAGE"), std::vector<String>{u"n58"});
  EXPECT_EQ(j->GetEvenementsXml({}, 50), u"");
}

TEST(JournalOperations, IndiceMaxRetrouveAuChargement) {
  TDossierTemporaire dossier;
  const fs::path sous = dossier.Chemin() / "JournalOperations";
  EcrireTexteJournalOperations(sous / "JournalOperations.xml",
                               "<ROOT><JOURNAUXPRECEDENTS><JOURNAL>JournalOperations_7.xml</JOURNAL>"
                               "<JOURNAL>JournalOperations_12.xml</JOURNAL><JOURNAL>autre.xml</JOURNAL>"
                               "</JOURNAUXPRECEDENTS><EVENTS/></ROOT>");
  TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
  j->DefinirNbEvenementsArchives(1);
  j->AjouterEvenement({u"HIST"}, 0, u"a");
  j->AjouterEvenement({u"HIST"}, 0, u"b");  // rotates into number 13
  EXPECT_TRUE(fs::exists(sous / "JournalOperations_13.xml"));
}

// A journal that lost its list of archives keeps its events: they are still
// consulted and the journal still rotates.
TEST(JournalOperations, ListeDesArchivesPerdueRecreee) {
  TDossierTemporaire dossier;
  const fs::path sous = dossier.Chemin() / "JournalOperations";
  EcrireTexteJournalOperations(sous / "JournalOperations.xml",
                               "<ROOT><EVENTS><EVENT><CATEGORIE>HIST</CATEGORIE><MESSAGE>ancien</MESSAGE>"
                               "</EVENT></EVENTS></ROOT>");
  TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
  j->AjouterEvenement({u"HIST"}, 0, u"nouveau");
  const String consultation = j->GetEvenementsXml({u"HIST"}, 0);
  EXPECT_NE(consultation.find(u"ancien"), String::npos);
  EXPECT_NE(consultation.find(u"nouveau"), String::npos);
  j->DefinirNbEvenementsArchives(1);
  j->AjouterEvenement({u"HIST"}, 0, u"suivant");
  EXPECT_TRUE(fs::exists(sous / "JournalOperations_1.xml"));
}

TEST(JournalOperations, FichierIllisibleMisDeCote) {
  const char* cas[] = {"<ROOT><EVENTS>", "<AUTRE><EVENTS/></AUTRE>", "<ROOT><JOURNAUXPRECEDENTS/></ROOT>"};
  for (const char* contenu : cas) {
    TDossierTemporaire dossier;
    const fs::path sous = dossier.Chemin() / "JournalOperations";
    EcrireTexteJournalOperations(sous / "JournalOperations.xml", contenu);
    TRef<TAdminServeurJournalEvenement> j =
        TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine(), u"Démarrage", false,
                                                        HorlogeFixeOperations());
    EXPECT_EQ(LireTexteJournalOperations(sous / "JournalOperations.corrompu_2024_03_07_14_05_09.xml"), contenu);
    TDocumentXml d = TDocumentXml::DepuisFichier(j->GetNomFichier());
    EXPECT_EQ(TextesDe(d, u"/ROOT/EVENTS/EVENT/MESSAGE"), std::vector<String>{u"Démarrage"}) << contenu;
  }
}

TEST(JournalOperations, JournalAnnexeEnLectureSeule) {
  TDossierTemporaire dossier;
  TRef<TAdminServeurJournalEvenement> j =
      TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine(), u"rien", true);
  j->AjouterEvenement({u"HIST"}, 0, u"rien non plus");
  EXPECT_FALSE(fs::exists(dossier.Chemin() / "JournalOperations"));
  EXPECT_EQ(j->GetEvenementsXml({}, 0), u"");
  // An existing annex journal is read but left as it is.
  const fs::path fichier = dossier.Chemin() / "JournalOperations" / "JournalOperations.xml";
  const std::string texte = "<ROOT><JOURNAUXPRECEDENTS/><EVENTS><EVENT><MESSAGE>m</MESSAGE></EVENT></EVENTS></ROOT>";
  EcrireTexteJournalOperations(fichier, texte);
  TRef<TAdminServeurJournalEvenement> annexe =
      TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine(), u"x", true);
  EXPECT_NE(annexe->GetEvenementsXml({}, 0).find(u"<MESSAGE>m</MESSAGE>"), String::npos);
  EXPECT_EQ(LireTexteJournalOperations(fichier), texte);
}

TEST(JournalOperations, FiltreParCategories) {
  TDossierTemporaire dossier;
  TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
  j->AjouterEvenement({u"HIST"}, 0, u"h");
  j->AjouterEvenement({u"BASE", u"MAJ"}, 1, u"bm");
  j->AjouterEvenement({u"A/B.\"C"}, 0, u"bizarre");
  j->AjouterEvenement({u"ABC"}, 0, u"abc");
  j->AjouterEvenement({u"x\" or \"1\"=\"1"}, 0, u"injection");
  struct Cas {
    std::vector<String> Categories;
    std::vector<String> Messages;
  };
  const Cas cas[] = {
      {{}, {u"h", u"bm", u"bizarre", u"abc", u"injection"}},
      {{u"HIST"}, {u"h"}},
      {{u"MAJ", u"HIST"}, {u"h", u"bm"}},
      {{u"A/B.\"C"}, {u"abc"}},
      {{u"x\" or \"1\"=\"1"}, {}},
  };
  for (const auto& c : cas) {
    TDocumentXml d = j->GetDocumentEvenements(c.Categories, 0);
    ASSERT_TRUE(d);
    EXPECT_EQ(TextesDe(d, u"/ROOT/EVENTS/EVENT/MESSAGE"), c.Messages);
    EXPECT_EQ(TextesDe(d, u"/ROOT/JOURNALPRECEDENT"), std::vector<String>{u"false"});
    EXPECT_EQ(TextesDe(d, u"/ROOT/JOURNALSUIVANT"), std::vector<String>{u"false"});
  }
}

// A process killed at any moment of its additions leaves a journal that
// xmllint accepts.
TEST(JournalOperations, ArretBrutalPendantLesAjouts) {
  TDossierTemporaire dossier;
  const fs::path fichier = dossier.Chemin() / "JournalOperations" / "JournalOperations.xml";
  std::mt19937 alea(QuorlinTest::GraineDeCetteExecution());
  for (int essai = 0; essai < 200; ++essai) {
    const pid_t fils = ::fork();
    ASSERT_GE(fils, 0);
    if (fils == 0) {
      TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
      j->DefinirNbEvenementsArchives(20);
      for (int i = 0;; ++i) j->AjouterEvenement({u"HIST"}, 0, Format(u"essai %d", {i}));
    }
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(alea));
    ::kill(fils, SIGKILL);
    int etat = 0;
    ::waitpid(fils, &etat, 0);
    if (!fs::exists(fichier)) continue;  // killed before the first save
    // The journal and its archives; the save's own temporary files are not journals.
    std::vector<fs::path> journaux;
    for (auto& e : fs::directory_iterator(fichier.parent_path()))
      if (e.path().extension() == ".xml") journaux.push_back(e.path());
    ASSERT_EQ(XmllintAccepte(journaux), 0) << "essai " << essai;
  }
}
