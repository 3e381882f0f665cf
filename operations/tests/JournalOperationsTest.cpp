#include "operations/journals/AdminServeurJournalEvenement.h"
#include "serialisation/ObjetSerialisable.h"
#include "tests/support/Support.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <malloc.h>
#include <random>
#include <set>
#include <sstream>
#include <sys/stat.h>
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

// What a whole save of the journal in this file writes: its bytes parsed and
// saved again.
std::string SauvegardeEntiereDe(const std::string& ATexte) {
  const TBytes o = TDocumentXml::DepuisOctets(reinterpret_cast<const uint8_t*>(ATexte.data()), ATexte.size()).EnOctets();
  return std::string(o.begin(), o.end());
}

ino_t InodeDe(const fs::path& AChemin) {
  struct stat st {};
  return ::stat(AChemin.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::vector<String> MessagesDuFichier(const fs::path& AChemin) {
  return TextesDe(TDocumentXml::DepuisFichier(AChemin.u16string()), u"/ROOT/EVENTS/EVENT/MESSAGE");
}

// An event with an object that writes an attribute and a child.
class TEvenementObjetAjoutEnPlace : public TImplemente<TObjetSerialisable, IEvenementJournal> {
  QL_OBJET_SERIALISABLE(TEvenementObjetAjoutEnPlace, TObjetSerialisable)
public:
  explicit TEvenementObjetAjoutEnPlace(bool = true) : TImplemente(true) {}
  TRef<IMetaInfoClasse> GetMetaInfoClasse() override { return MetaInfo(); }
  void EcrireDansXml(TNoeudXml AElement) override {
    AElement.AffecterAttribut(u"poste", u"salle \"B\" & <12>");
    TNoeudXml fils = AElement.Document().CreerElement(u"DETAIL");
    fils.AjouterFils(AElement.Document().CreerTexte(u"é\r\n😀"));
    AElement.AjouterFils(fils);
  }
  void LireDepuisXml(TNoeudXml) override {}
  String GetTexteJournal() override { return u"objet"; }
};

// A journal in ADossier given the events "un" and "deux", then those
// AAjouterSuite adds: the file's text after the first two and at the end.
std::pair<std::string, std::string> JournalUnDeuxPuis(
    const TDossierTemporaire& ADossier, const std::function<void(TAdminServeurJournalEvenement&)>& AAjouterSuite) {
  const fs::path fichier = ADossier.Chemin() / "JournalOperations" / "JournalOperations.xml";
  TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(ADossier.CheminChaine());
  j->AjouterEvenement({u"HIST"}, 0, u"un");
  j->AjouterEvenement({u"HIST"}, 0, u"deux");
  std::string apresDeux = LireTexteJournalOperations(fichier);
  AAjouterSuite(*j);
  return {std::move(apresDeux), LireTexteJournalOperations(fichier)};
}

// How many files the journal of ASous kept beside; each must hold ATexte.
size_t CopiesMisesDeCote(const fs::path& ASous, const std::string& ATexte) {
  size_t n = 0;
  for (auto& e : fs::directory_iterator(ASous))
    if (e.path().filename().string().find("corrompu") != std::string::npos) {
      ++n;
      EXPECT_EQ(LireTexteJournalOperations(e.path()), ATexte);
    }
  return n;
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

// The archive is the document without its list of archives and without the
// events after the 500th: what else the file holds (root attributes, a
// comment among the events, an element after them) goes with it.
TEST(JournalOperations, ArchiveGardeCeQueLeFichierContientDAutre) {
  TDossierTemporaire dossier;
  auto evenements = [](int ADebut, int AFin) {
    std::string t;
    for (int i = ADebut; i < AFin; ++i)
      t += "<EVENT><CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><MESSAGE>e" + std::to_string(i) +
           "</MESSAGE><DATE>2024-03-07T14:05:09.123Z</DATE></EVENT>";
    return t;
  };
  const std::string debut = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT version=\"2\">";
  const std::string fin = "</EVENTS><AUTRE a=\"1\">x</AUTRE></ROOT>";
  const fs::path sous = dossier.Chemin() / "JournalOperations";
  EcrireTexteJournalOperations(sous / "JournalOperations.xml",
                               debut + "<JOURNAUXPRECEDENTS INDICEMAX=\"0\"/><EVENTS>" + evenements(0, 10) +
                                   "<!-- note -->" + evenements(10, 999) + fin);
  TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
  j->AjouterEvenement({u"HIST"}, 0, u"e999");
  ASSERT_TRUE(fs::exists(sous / "JournalOperations_1.xml"));
  EXPECT_EQ(LireTexteJournalOperations(sous / "JournalOperations_1.xml"),
            SauvegardeEntiereDe(debut + "<EVENTS>" + evenements(0, 10) + "<!-- note -->" + evenements(10, 500) + fin));
  EXPECT_EQ(MessagesDuFichier(j->GetNomFichier()).size(), 500u);
}

// A journal that runs for long holds only the events of its current file:
// those moved into archives, and the list entries of purged archives, are
// not kept in memory (60 rotations of 20 events of 1 KiB each).
TEST(JournalOperations, RotationsSansCroissanceDeLaMemoire) {
  TDossierTemporaire dossier;
  TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
  j->DefinirNbEvenementsArchives(20);
  const String message(1024, u'm');
  for (int i = 0; i < 100; ++i) j->AjouterEvenement({u"HIST"}, 0, message);
  const size_t avant = ::mallinfo2().uordblks;
  for (int i = 0; i < 1200; ++i) j->AjouterEvenement({u"HIST"}, 0, message);
  const size_t apres = ::mallinfo2().uordblks;
  EXPECT_LT(apres, avant + 512 * 1024) << avant << " -> " << apres;
  // Still the journal it was: the newest archives listed, the last events in the file.
  TDocumentXml courant = TDocumentXml::DepuisFichier(j->GetNomFichier());
  EXPECT_EQ(TextesDe(courant, u"/ROOT/JOURNAUXPRECEDENTS/JOURNAL").size(), 49u);
  EXPECT_EQ(TextesDe(courant, u"/ROOT/EVENTS/EVENT/MESSAGE").size(), 20u);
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

// A process killed at any moment of its additions loses none of the events it
// was told were added, and leaves a journal that, once opened again, xmllint
// accepts.
TEST(JournalOperations, ArretBrutalPendantLesAjouts) {
  TDossierTemporaire dossier;
  const fs::path fichier = dossier.Chemin() / "JournalOperations" / "JournalOperations.xml";
  std::mt19937 alea(QuorlinTest::GraineDeCetteExecution());
  for (int essai = 0; essai < 200; ++essai) {
    int tube[2];
    ASSERT_EQ(::pipe(tube), 0);
    const pid_t fils = ::fork();
    ASSERT_GE(fils, 0);
    if (fils == 0) {
      ::close(tube[0]);
      TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
      j->DefinirNbEvenementsArchives(20);
      for (int32_t i = 0;; ++i) {
        j->AjouterEvenement({u"HIST"}, 0, Format(u"essai %d n%d", {essai, i}));
        if (::write(tube[1], &i, sizeof i) != sizeof i) ::_exit(1);
      }
    }
    ::close(tube[1]);
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 30000)(alea));
    ::kill(fils, SIGKILL);
    int etat = 0;
    ::waitpid(fils, &etat, 0);
    int32_t acquittes = 0, n = 0;
    while (::read(tube[0], &n, sizeof n) == sizeof n) acquittes = n + 1;
    ::close(tube[0]);
    if (!fs::exists(fichier)) continue;  // killed before the first save
    TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
    j = nullptr;
    // The journal and its archives; the save's own temporary files are not journals.
    std::vector<fs::path> journaux;
    std::set<String> presents;
    for (auto& e : fs::directory_iterator(fichier.parent_path()))
      if (e.path().extension() == ".xml") {
        journaux.push_back(e.path());
        for (const String& m : MessagesDuFichier(e.path())) presents.insert(m);
      }
    ASSERT_EQ(XmllintAccepte(journaux), 0) << "essai " << essai;
    for (int32_t i = 0; i < acquittes; ++i)
      ASSERT_TRUE(presents.count(Format(u"essai %d n%d", {essai, i}))) << "essai " << essai << " événement " << i;
  }
}

// Every addition leaves the bytes a whole save would write; those that do not
// rotate are written in place (the file keeps its inode), the others replace
// the file.
TEST(JournalOperations, AjoutsEnPlaceEgauxAUneSauvegardeEntiere) {
  const String messages[] = {u"Élève <inscrit> & \"noté\" 'a'", u"ligne\r\nsuivante\ttab", u"]]> 😀 \u00a0", u""};
  struct Cas {
    const char* Nom;
    int Prealables;  // events in the file before it is opened
    int NbAjouts;
    size_t TailleMessage;  // 0: the messages above in turn
    bool Objet;
    int PremiereRotation;  // index of the addition that first rotates, -1: none
  };
  const Cas cas[] = {
      {"un", 0, 1, 0, false, -1},
      {"plusieurs", 0, 12, 0, false, -1},
      {"objet", 0, 3, 0, true, -1},
      {"mille", 997, 5, 0, false, 2},
      {"512000 octets", 0, 40, 20000, false, 26},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TDossierTemporaire dossier;
    const fs::path fichier = dossier.Chemin() / "JournalOperations" / "JournalOperations.xml";
    if (c.Prealables > 0) {
      std::string texte = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT><JOURNAUXPRECEDENTS INDICEMAX=\"0\"/><EVENTS>";
      for (int i = 0; i < c.Prealables; ++i)
        texte += "<EVENT><CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><MESSAGE>e" + std::to_string(i) +
                 "</MESSAGE><DATE>2024-03-07T14:05:09.123Z</DATE></EVENT>";
      EcrireTexteJournalOperations(fichier, SauvegardeEntiereDe(texte + "</EVENTS></ROOT>"));
    }
    TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
    size_t attendus = size_t(c.Prealables);
    int rotations = 0;
    for (int i = 0; i < c.NbAjouts; ++i) {
      const ino_t avant = InodeDe(fichier);
      if (c.Objet && i % 2 == 1) {
        TRef<TEvenementObjetAjoutEnPlace> e(Nouveau<TEvenementObjetAjoutEnPlace>());
        j->AjouterEvenementObjet({u"SECURITE", u"HIST"}, i, e.Get());
      } else {
        j->AjouterEvenement({u"HIST"}, -i, c.TailleMessage ? String(c.TailleMessage, u'x') : messages[i % 4]);
      }
      ++attendus;
      const std::string texte = LireTexteJournalOperations(fichier);
      ASSERT_EQ(texte, SauvegardeEntiereDe(texte)) << "ajout " << i;
      const bool rotation = fs::exists(fichier.parent_path() / ("JournalOperations_" + std::to_string(rotations + 1) + ".xml"));
      if (rotation) {
        if (rotations == 0) {
          EXPECT_EQ(i, c.PremiereRotation);
        }
        ++rotations;
        attendus = c.TailleMessage ? attendus - attendus / 2 : attendus - 500;
        EXPECT_NE(InodeDe(fichier), avant) << "ajout " << i;
      } else {
        EXPECT_EQ(InodeDe(fichier), avant) << "ajout " << i;
      }
      ASSERT_EQ(MessagesDuFichier(fichier).size(), attendus) << "ajout " << i;
    }
    EXPECT_EQ(rotations > 0, c.PremiereRotation >= 0);
  }
}

// The file the additions go to stays open between them: one replaced or
// removed behind the journal's back is not written through the old handle,
// every event reaches the file at the journal's name.
TEST(JournalOperations, FichierRemplaceOuSupprimeEntreDeuxAjouts) {
  struct Cas {
    const char* Nom;
    bool Supprime;  // else replaced by a copy of itself (another inode)
  };
  for (const Cas& c : {Cas{"remplacé", false}, Cas{"supprimé", true}}) {
    SCOPED_TRACE(c.Nom);
    TDossierTemporaire dossier;
    const fs::path fichier = dossier.Chemin() / "JournalOperations" / "JournalOperations.xml";
    TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
    j->AjouterEvenement({u"HIST"}, 0, u"un");
    j->AjouterEvenement({u"HIST"}, 0, u"deux");
    const ino_t avant = InodeDe(fichier);
    if (c.Supprime) {
      fs::remove(fichier);
    } else {
      const fs::path copie = fichier.parent_path() / "copie.tmp";
      fs::copy_file(fichier, copie);
      fs::rename(copie, fichier);
      ASSERT_NE(InodeDe(fichier), avant);
    }
    j->AjouterEvenement({u"HIST"}, 0, u"trois");
    j->AjouterEvenement({u"HIST"}, 0, u"quatre");
    const std::vector<String> messages = MessagesDuFichier(fichier);
    for (const char16_t* m : {u"un", u"deux", u"trois", u"quatre"})
      EXPECT_NE(std::find(messages.begin(), messages.end(), String(m)), messages.end()) << U8(String(m));
    const std::string texte = LireTexteJournalOperations(fichier);
    EXPECT_EQ(texte, SauvegardeEntiereDe(texte));
  }
}

// A crash in the middle of an addition leaves the file cut, completed with
// zeros, or with the end of the new event written but not its beginning:
// the journal comes back with every complete event and goes on.
TEST(JournalOperations, FinDeFichierDechireeRecuperee) {
  enum Dechirure { dCoupe, dZeros, dFinSeule };
  TDossierTemporaire dossier;
  const fs::path sous = dossier.Chemin() / "JournalOperations";
  const fs::path fichier = sous / "JournalOperations.xml";
  const auto [avantDernier, complet] = JournalUnDeuxPuis(
      dossier, [](TAdminServeurJournalEvenement& AJournal) { AJournal.AjouterEvenement({u"BASE"}, 3, u"trois é"); });
  const size_t debut = complet.rfind("<EVENT>");
  const size_t finDernier = complet.rfind("</EVENT>") + 8;
  ASSERT_NE(debut, std::string::npos);
  for (Dechirure d : {dCoupe, dZeros, dFinSeule}) {
    for (size_t coupure = debut; coupure < complet.size(); ++coupure) {
      SCOPED_TRACE("déchirure " + std::to_string(d) + " à " + std::to_string(coupure));
      std::string dechire = complet.substr(0, coupure);
      if (d == dZeros) dechire.resize(complet.size(), '\0');
      if (d == dFinSeule) {
        if (coupure < avantDernier.size()) continue;
        dechire = avantDernier + std::string(coupure - avantDernier.size(), '\0') + complet.substr(coupure);
      }
      fs::remove_all(sous);
      EcrireTexteJournalOperations(fichier, dechire);
      // A reader (an annex's journal consulted from here) sees the same
      // events and leaves the file alone.
      std::vector<String> attendus = {u"un", u"deux"};
      if (d != dFinSeule && coupure >= finDernier) attendus.push_back(u"trois é");
      // Where the journal is cut back to, and what goes with the rest.
      const size_t coupeRecuperee = attendus.size() == 3 ? finDernier : debut;
      const bool autreFinPerdue = dechire.find("</EVENT>", coupeRecuperee) != std::string::npos;
      {
        TRef<TAdminServeurJournalEvenement> lecteur =
            TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine(), {}, true);
        TDocumentXml d = lecteur->GetDocumentEvenements({}, 0);
        ASSERT_TRUE(d);
        EXPECT_EQ(TextesDe(d, u"/ROOT/EVENTS/EVENT/MESSAGE"), attendus);
        EXPECT_EQ(LireTexteJournalOperations(fichier), dechire);
      }
      TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
      EXPECT_EQ(MessagesDuFichier(fichier), attendus);
      j->AjouterEvenement({u"HIST"}, 0, u"après");
      attendus.push_back(u"après");
      const std::string texte = LireTexteJournalOperations(fichier);
      EXPECT_EQ(texte, SauvegardeEntiereDe(texte));
      EXPECT_EQ(MessagesDuFichier(fichier), attendus);
      // Only a file that lost more than the torn event is kept beside.
      EXPECT_EQ(CopiesMisesDeCote(sous, dechire), autreFinPerdue ? 1u : 0u);
    }
  }
}

// Additions not yet forced to the disk when the power goes: later ones may
// have reached it while the page of an earlier one did not and reads as
// zeros.  The journal comes back with every event before the hole, whatever
// the number of events after it, and the file stays beside.
TEST(JournalOperations, TrouDeCoupureDeCourantAvantDesAjoutsConserves) {
  TDossierTemporaire dossier;
  const fs::path sous = dossier.Chemin() / "JournalOperations";
  const fs::path fichier = sous / "JournalOperations.xml";
  const auto [force, complet] = JournalUnDeuxPuis(dossier, [](TAdminServeurJournalEvenement& AJournal) {
    for (int i = 0; i < 100; ++i) AJournal.AjouterEvenement({u"HIST"}, 0, Format(u"suivant %d", {i}));
  });
  // The page that held the forced end, as the disk kept it: that end, then
  // zeros; the pages after it as the last additions wrote them.
  const size_t page = (force.size() / 4096 + 1) * 4096;
  ASSERT_GT(complet.size(), page + 4096);
  const std::string dechire = force + std::string(page - force.size(), '\0') + complet.substr(page);
  fs::remove_all(sous);
  EcrireTexteJournalOperations(fichier, dechire);
  TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
  EXPECT_EQ(MessagesDuFichier(fichier), (std::vector<String>{u"un", u"deux"}));
  j->AjouterEvenement({u"HIST"}, 0, u"après");
  EXPECT_EQ(MessagesDuFichier(fichier), (std::vector<String>{u"un", u"deux", u"après"}));
  EXPECT_EQ(CopiesMisesDeCote(sous, dechire), 1u);
}
