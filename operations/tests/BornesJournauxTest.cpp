// The bounds every journal keeps whoever feeds it: outside texts cut short on
// one line, folders held to a count and a size within a day as across days,
// and a journal that cannot write says so once.
#include "operations/journals/AdminServeurJournalEvenement.h"
#include "operations/journals/BornesJournaux.h"
#include "operations/journals/Journal.h"
#include "operations/journals/JournalCommun.h"
#include "operations/journals/JournalPrive.h"
#include "tests/support/Support.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

using namespace Quorlin;
using QuorlinTest::TDossierTemporaire;
namespace fs = std::filesystem;

namespace BornesJournauxTest {

// The program's bounds for the life of the object, then put back.
class TBornesEssai {
public:
  explicit TBornesEssai(TBornesDossierJournal ABornes) : FAvant(BornesDossiersJournaux()) {
    DefinirBornesDossiersJournaux(ABornes);
  }
  ~TBornesEssai() { DefinirBornesDossiersJournaux(FAvant); }

private:
  TBornesDossierJournal FAvant;
};

THorlogeJournal HorlogeA(const int64_t& AUtc) {
  return THorlogeJournal{[&AUtc] { return AUtc; }, [](int64_t) { return 0; }};
}

int64_t Utc(int AJour, int AHeure = 12) {
  TSystemTime st;
  st.wYear = 2024;
  st.wMonth = 3;
  st.wDay = uint16_t(AJour);
  st.wHour = uint16_t(AHeure);
  return SystemTimeVersUtcMs(st);
}

std::string Lire(const fs::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

struct TContenuDossier {
  std::vector<std::string> Noms;  // sorted
  uintmax_t Total = 0;
};
TContenuDossier Contenu(const fs::path& ADossier) {
  TContenuDossier c;
  for (auto& e : fs::directory_iterator(ADossier)) {
    c.Noms.push_back(e.path().filename().string());
    c.Total += e.file_size();
  }
  std::sort(c.Noms.begin(), c.Noms.end());
  return c;
}

TEST(TexteExterieurJournal, CoupeCourteEtUneSeuleLigne) {
  const String long300 = String(300, u'a');
  const String paire = String(255, u'b') + u"😀" + u"fin";  // the pair at 255 and 256
  struct Cas {
    const char* Nom;
    String Entree;
    String Attendu;
  };
  const Cas cas[] = {
      {"short text as it is", u"admin", u"admin"},
      {"exactly the bound", String(256, u'a'), String(256, u'a')},
      {"one over the bound", String(257, u'a'), String(256, u'a') + u"…[tronqué, 257 caractères]"},
      {"controls escaped", u"a\nb\x1B[31m\\", u"a\\nb\\x1B[31m\\\\"},
      {"a pair never split", paire, String(255, u'b') + u"…[tronqué, 260 caractères]"},
      {"cut then escaped", String(255, u'c') + u"\n" + long300,
       String(255, u'c') + u"\\n…[tronqué, 556 caractères]"},
  };
  for (const Cas& c : cas) EXPECT_EQ(TexteExterieurJournal(c.Entree), c.Attendu) << c.Nom;
  EXPECT_EQ(TexteExterieurJournalBrut(String(257, u'\n')), String(256, u'\n') + u"…[tronqué, 257 caractères]");
}

// A day of many lines: the file goes aside at each eighth of the cap and the
// oldest pieces go, so that the folder never holds much more than the cap;
// the lines kept are the latest ones, in order, and a private journal's
// pieces stay private.
TEST(BornesDossierJournal, UnJourDeLignesResteSousLePlafond) {
  struct Cas {
    const char* Nom;
    bool Prive;
  };
  for (const Cas c : {Cas{"plain", false}, Cas{"private", true}}) {
    SCOPED_TRACE(c.Nom);
    TDossierTemporaire dossier;
    int64_t instant = Utc(7);
    const String modele = dossier.CheminChaine() + u"/Essai/.log";
    TRef<TJournalHttpPeriodiqueSimple> j(
        c.Prive ? Nouveau<TJournalHttpPeriodiquePrive>(u"Essai", modele, true, true, TypeHorodatageJournal::hjAucun,
                                                       false, 1, true, String())
                : Nouveau<TJournalHttpPeriodiqueSimple>(u"Essai", modele, true, true, TypeHorodatageJournal::hjAucun,
                                                        false, 1, true, String()));
    j->DefinirHorloge(HorlogeA(instant));
    j->SetActif(true);
    const String remplissage(1000, u'x');
    for (int i = 0; i < 4000; ++i) j->Tracer(Format(u"%.5d ", {i}) + remplissage);
    const fs::path sous = dossier.Chemin() / "Essai";
    const TContenuDossier contenu = Contenu(sous);
    EXPECT_LE(contenu.Total, 1048576u + 131072u);
    EXPECT_GE(contenu.Total, 1048576u - 131072u);
    ASSERT_GE(contenu.Noms.size(), 2u);
    EXPECT_EQ(contenu.Noms.front().rfind("2024-03-07", 0), 0u);
    // The last line is in the day's file, the first ones are gone.
    EXPECT_NE(Lire(sous / "2024-03-07.log").find("03999 "), std::string::npos);
    std::string tout;
    for (const String& f : FichiersPeriodeJournal(U(sous.string()) + u"/2024-03-07.log")) tout += Lire(U8(f));
    EXPECT_EQ(tout.find("00000 "), std::string::npos);
    // The pieces of the day, oldest first, hold the latest lines in order.
    std::istringstream lignes(tout);
    size_t precedent = 0, n = 0;
    for (std::string l; std::getline(lignes, l); ++n) {
      const size_t numero = std::stoul(l.substr(0, 5));
      if (n > 0) {
        EXPECT_EQ(numero, precedent + 1) << numero;
      }
      precedent = numero;
    }
    EXPECT_GT(n, 800u);
    EXPECT_EQ(precedent, 3999u);
    for (const std::string& n : contenu.Noms) {
      struct stat st {};
      ASSERT_EQ(::stat((sous / n).c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, c.Prive ? 0600u : 0644u) << n;
    }
  }
}

// Across days, the count: a journal without a cap of its own keeps the
// program's number of files, the newest.
TEST(BornesDossierJournal, NombreDeFichiersBorneSurPlusieursJours) {
  TBornesEssai bornes({3, 0});
  TDossierTemporaire dossier;
  int64_t instant = Utc(1);
  TRef<TJournalHttpPeriodiqueSimple> j(Nouveau<TJournalHttpPeriodiqueSimple>(
      u"Essai", dossier.CheminChaine() + u"/Essai/.log", true, true, TypeHorodatageJournal::hjAucun, false, 0, true,
      String()));
  j->DefinirHorloge(HorlogeA(instant));
  j->SetActif(true);
  for (int jour = 1; jour <= 6; ++jour) {
    instant = Utc(jour);
    j->Tracer(u"ligne");
  }
  EXPECT_EQ(Contenu(dossier.Chemin() / "Essai").Noms,
            (std::vector<std::string>{"2024-03-04.log", "2024-03-05.log", "2024-03-06.log"}));
}

// The journal of the TCP events (dated by UTC through its period policy)
// keeps the same bounds, and gives a day's pieces as that day's files.
TEST(BornesDossierJournal, JournalJSonSousLePlafondEtSesFichiersDuJour) {
  TDossierTemporaire dossier;
  int64_t instant = Utc(7);
  const String d = dossier.CheminChaine() + u"/Tcp";
  TRef<TJournalJSon> j(Nouveau<TJournalJSon>(d, u"T", u".log", true, false, false, String(), String(),
                                             Nouveau<TGestionPeriodiciteJournalQuotidien>(1024), u"Tcp",
                                             HorlogeA(instant)));
  const std::string valeur(1000, 'y');
  for (int i = 0; i < 4000; ++i) j->Tracer(U("{\"n\":" + std::to_string(i) + ",\"v\":\"" + valeur + "\"}"));
  const TContenuDossier contenu = Contenu(dossier.Chemin() / "Tcp");
  EXPECT_LE(contenu.Total, 1048576u + 131072u);
  const std::vector<String> jour = j->GetFichiersJour(0);
  ASSERT_EQ(jour.size(), contenu.Noms.size());
  EXPECT_EQ(jour.back(), d + u"/T2024-03-07.log");
  EXPECT_NE(Lire(U8(jour.back())).find("\"n\":3999,"), std::string::npos);
}

// The operations journal keeps the program's count of archives and its
// total size, whatever the size of its events.
TEST(BornesDossierJournal, JournalOperationsSousSesBornes) {
  struct Cas {
    const char* Nom;
    TBornesDossierJournal Bornes;
    size_t TailleMessage;
    size_t ArchivesMax;
    uintmax_t TotalMax;
  };
  const Cas cas[] = {
      {"count", {4, 0}, 10, 3, 1u << 20},
      {"size", {1000, 1}, 20000, 48, (1u << 20) + (600u << 10)},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBornesEssai bornes(c.Bornes);
    TDossierTemporaire dossier;
    TRef<TAdminServeurJournalEvenement> j = TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine());
    j->DefinirNbEvenementsArchives(10);
    const String message(c.TailleMessage, u'm');
    for (int i = 0; i < 600; ++i) j->AjouterEvenement({u"HIST"}, 0, message);
    const TContenuDossier contenu = Contenu(dossier.Chemin() / "JournalOperations");
    EXPECT_LE(contenu.Noms.size(), c.ArchivesMax + 1);
    EXPECT_GE(contenu.Noms.size(), 2u);
    EXPECT_LE(contenu.Total, c.TotalMax);
    // Every archive the journal lists is still there.
    const TDocumentXml d = TDocumentXml::DepuisFichier(j->GetNomFichier());
    for (auto& n : d.SelectionnerNoeuds(u"/ROOT/JOURNAUXPRECEDENTS/JOURNAL"))
      EXPECT_TRUE(fs::exists(dossier.Chemin() / "JournalOperations" / U8(n.Texte()))) << U8(n.Texte());
  }
}

// A journal that cannot write tells it once, then again only after it wrote.
TEST(EtatEcritureJournal, EchecDitUneFoisJusquALaProchaineReussite) {
  std::vector<String> messages;
  DefinirSignalementEchecJournal([&](const String& AMessage) { messages.push_back(AMessage); });
  TDossierTemporaire dossier;
  // The journal's folder is a file: nothing can be written below it.
  const fs::path bloquant = dossier.Chemin() / "Essai";
  std::ofstream(bloquant) << "";
  int64_t instant = Utc(7);
  TRef<TJournalHttpPeriodiqueSimple> j(Nouveau<TJournalHttpPeriodiqueSimple>(
      u"Essai", dossier.CheminChaine() + u"/Essai/.log", true, true, TypeHorodatageJournal::hjAucun, false, 1, true,
      String()));
  j->DefinirHorloge(HorlogeA(instant));
  j->SetActif(true);
  for (int i = 0; i < 5; ++i) j->Tracer(u"perdue");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(dossier.CheminChaine() + u"/Essai"), String::npos) << U8(messages[0]);
  fs::remove(bloquant);
  j->Tracer(u"écrite");
  fs::remove_all(bloquant);
  std::ofstream(bloquant) << "";
  instant = Utc(8);
  j->Tracer(u"perdue encore");
  j->Tracer(u"perdue encore");
  EXPECT_EQ(messages.size(), 2u);
  // The operations journal the same.
  TRef<TAdminServeurJournalEvenement> operations =
      TAdminServeurJournalEvenement::CreerDansDossier(dossier.CheminChaine() + u"/Ops");
  fs::remove_all(dossier.Chemin() / "Ops" / "JournalOperations");
  std::ofstream(dossier.Chemin() / "Ops" / "JournalOperations") << "";
  for (int i = 0; i < 3; ++i) operations->AjouterEvenement({u"HIST"}, 0, u"perdu");
  EXPECT_EQ(messages.size(), 3u);
  DefinirSignalementEchecJournal(nullptr);
}

} // namespace BornesJournauxTest
