#include "foundation/TraceurAsync.h"

#include "platform/journal/JournalSysteme.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <vector>

using namespace Quorlin;

namespace TraceurAsyncTest {

namespace {

namespace fs = std::filesystem;

using TTraceur = std::unique_ptr<TTraceurAsync, TLibereurObjet>;

const std::string Bom = "\xEF\xBB\xBF";

std::string LireFichier(const fs::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

int64_t UtcMs(uint16_t AAnnee, uint16_t AMois, uint16_t AJour, uint16_t AHeure, uint16_t AMinute,
              uint16_t ASeconde, uint16_t AMs) {
  TSystemTime t;
  t.wYear = AAnnee;
  t.wMonth = AMois;
  t.wDay = AJour;
  t.wHour = AHeure;
  t.wMinute = AMinute;
  t.wSecond = ASeconde;
  t.wMilliseconds = AMs;
  return SystemTimeVersUtcMs(t);
}

// A clock that gives the listed instants in turn, then stays on the last.
TypeHorlogeUtc HorlogeListe(std::vector<int64_t> AInstants) {
  auto instants = std::make_shared<std::vector<int64_t>>(std::move(AInstants));
  auto indice = std::make_shared<std::atomic<size_t>>(0);
  return [instants, indice] {
    const size_t i = indice->fetch_add(1);
    return (*instants)[std::min(i, instants->size() - 1)];
  };
}

std::set<std::string> NomsFichiers(const fs::path& ADossier) {
  std::set<std::string> noms;
  for (const auto& e : fs::directory_iterator(ADossier)) noms.insert(e.path().filename().string());
  return noms;
}

// Waits (without measuring anything) until the condition holds.
template <class F> bool Attendre(F ACondition) {
  for (int i = 0; i < 1000; ++i) {
    if (ACondition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return ACondition();
}

// Takes the place of the system journal for one test.
class TPuitsCapture {
public:
  TPuitsCapture() {
    FAncien = DefinirPuitsJournalSysteme([this](const TypeEvenementSysteme& AEvenement) {
      std::lock_guard<std::mutex> v(FVerrou);
      FEvenements.push_back(AEvenement);
    });
  }
  ~TPuitsCapture() { DefinirPuitsJournalSysteme(FAncien); }
  std::vector<TypeEvenementSysteme> Evenements() {
    std::lock_guard<std::mutex> v(FVerrou);
    return FEvenements;
  }

private:
  TypePuitsJournalSysteme FAncien;
  std::mutex FVerrou;
  std::vector<TypeEvenementSysteme> FEvenements;
};

} // namespace

TEST(TraceurAsync, LignesDeDeuxJoursUTCDansDeuxFichiers) {
  QuorlinTest::TDossierTemporaire dossier;
  const fs::path journaux = dossier.Chemin() / "Journaux" / "Invocations";
  TypeOptionsTraceurAsync options;
  options.Horloge = HorlogeListe({UtcMs(2024, 1, 4, 23, 59, 59, 999), UtcMs(2024, 1, 5, 0, 0, 0, 0),
                                  UtcMs(2024, 1, 5, 0, 0, 0, 7)});
  {
    // The writer waits ten seconds between batches: destroying the tracer at
    // once must still write everything.
    TTraceur traceur(Nouveau<TTraceurAsync>(U(journaux.string()), 30, options));
    traceur->Tracer(u"veille à minuit moins un");
    traceur->Tracer(u"lendemain");
    traceur->Tracer(u"Service invoqué : Été");
  }
  EXPECT_EQ(NomsFichiers(journaux), (std::set<std::string>{"2024-01-04.log", "2024-01-05.log"}));
  EXPECT_EQ(LireFichier(journaux / "2024-01-04.log"), Bom + "23:59:59.999Z veille à minuit moins un\r\n");
  EXPECT_EQ(LireFichier(journaux / "2024-01-05.log"),
            Bom + "00:00:00.000Z lendemain\r\n00:00:00.007Z Service invoqué : Été\r\n");

  struct stat etat{};
  ASSERT_EQ(::stat(journaux.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0700u);
  ASSERT_EQ(::stat((journaux / "2024-01-05.log").c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);

  // The day's file is reopened and appended to, without a second mark.
  options.Horloge = HorlogeListe({UtcMs(2024, 1, 5, 8, 30, 0, 0)});
  {
    TTraceur traceur(Nouveau<TTraceurAsync>(U(journaux.string()) + u"/", 30, options));
    traceur->Tracer(u"matin");
  }
  EXPECT_EQ(LireFichier(journaux / "2024-01-05.log"),
            Bom + "00:00:00.000Z lendemain\r\n00:00:00.007Z Service invoqué : Été\r\n08:30:00.000Z matin\r\n");
}

TEST(TraceurAsync, LaPurgeGardeLesPlusRecentsEtNeTouchePasAuxAutresFichiers) {
  struct Cas {
    int32_t Max;
    std::set<std::string> Restants;
  };
  const std::set<std::string> autres = {"notes.log", "2024-1-1.log", "2024-01-00.log.bak"};
  const Cas cas[] = {
      {3, {"2024-01-03.log", "2024-01-04.log", "2024-01-05.log"}},
      {30, {"2024-01-01.log", "2024-01-02.log", "2024-01-03.log", "2024-01-04.log", "2024-01-05.log"}},
      {1, {"2024-01-05.log"}},
      {0, {"2024-01-05.log"}},  // at least the file being written is kept
  };
  for (const Cas& c : cas) {
    QuorlinTest::TDossierTemporaire dossier;
    for (const char* nom : {"2024-01-01.log", "2024-01-02.log", "2024-01-03.log", "2024-01-04.log"})
      std::ofstream(dossier.Chemin() / nom) << "ancien";
    for (const auto& nom : autres) std::ofstream(dossier.Chemin() / nom) << "autre";

    TypeOptionsTraceurAsync options;
    options.Horloge = HorlogeListe({UtcMs(2024, 1, 5, 12, 0, 0, 0)});
    options.DelaiLotsMs = 10;
    TTraceur traceur(Nouveau<TTraceurAsync>(dossier.CheminChaine(), c.Max, options));
    EXPECT_EQ(traceur->GetAvantDernierFichier(), u"");
    traceur->Tracer(u"nouveau jour");
    ASSERT_TRUE(Attendre([&] { return !traceur->GetAvantDernierFichier().empty(); })) << c.Max;
    EXPECT_EQ(traceur->GetAvantDernierFichier(), U((dossier.Chemin() / "2024-01-04.log").string())) << c.Max;
    traceur.reset();

    std::set<std::string> attendus = c.Restants;
    attendus.insert(autres.begin(), autres.end());
    EXPECT_EQ(NomsFichiers(dossier.Chemin()), attendus) << c.Max;
  }
}

TEST(TraceurAsync, UneErreurDEcritureEstSignaleeUneFoisEtLesLignesReecritesEnsuite) {
  TPuitsCapture puits;
  QuorlinTest::TDossierTemporaire dossier;
  const fs::path journaux = dossier.Chemin() / "Journaux";
  std::ofstream(journaux) << "un fichier à la place du dossier";

  TypeOptionsTraceurAsync options;
  options.Horloge = HorlogeListe({UtcMs(2024, 3, 1, 10, 0, 0, 0), UtcMs(2024, 3, 1, 10, 0, 1, 0)});
  options.DelaiLotsMs = 10;
  TTraceur traceur(Nouveau<TTraceurAsync>(U(journaux.string()), 30, options));
  traceur->Tracer(u"avant la panne");
  ASSERT_TRUE(Attendre([&] { return !puits.Evenements().empty(); }));
  traceur->Tracer(u"pendant la panne");
  // Let several more batches fail.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));

  fs::remove(journaux);
  const fs::path fichier = journaux / "2024-03-01.log";
  const std::string attendu = Bom + "10:00:00.000Z avant la panne\r\n10:00:01.000Z pendant la panne\r\n";
  EXPECT_TRUE(Attendre([&] { return LireFichier(fichier) == attendu; })) << LireFichier(fichier);
  traceur.reset();

  const auto evenements = puits.Evenements();
  ASSERT_EQ(evenements.size(), 1u);
  EXPECT_EQ(evenements[0].Genre, TypeGenreEvenementSysteme::gesErreur);
  EXPECT_NE(evenements[0].Message.find(U(journaux.string())), String::npos) << U8(evenements[0].Message);
  EXPECT_FALSE(evenements[0].Source.empty());
}

TEST(TraceurAsync, FileDAttenteBorneeLesPlusAnciennesSontPerduesEtComptees) {
  TPuitsCapture puits;
  QuorlinTest::TDossierTemporaire dossier;
  TypeOptionsTraceurAsync options;
  options.Horloge = HorlogeListe({UtcMs(2024, 2, 29, 6, 0, 0, 0)});
  options.NbTracesMaxEnAttente = 3;
  {
    TTraceur traceur(Nouveau<TTraceurAsync>(dossier.CheminChaine(), 30, options));
    for (const char16_t* ligne : {u"1", u"2", u"3", u"4", u"5"}) traceur->Tracer(ligne);
    EXPECT_EQ(traceur->GetNbTracesPerdues(), 2);
  }
  EXPECT_EQ(LireFichier(dossier.Chemin() / "2024-02-29.log"),
            Bom + "06:00:00.000Z 3\r\n06:00:00.000Z 4\r\n06:00:00.000Z 5\r\n");
  const auto evenements = puits.Evenements();
  ASSERT_EQ(evenements.size(), 1u);
  EXPECT_EQ(evenements[0].Genre, TypeGenreEvenementSysteme::gesAvertissement);
  EXPECT_EQ(evenements[0].Message.rfind(u"2 lignes de trace perdues", 0), 0u) << U8(evenements[0].Message);
}

TEST(TraceurAsync, AppelsDePlusieursThreadsTousEcritsDansLOrdreDeChacun) {
  QuorlinTest::TDossierTemporaire dossier;
  TypeOptionsTraceurAsync options;
  options.Horloge = HorlogeListe({UtcMs(2024, 6, 1, 12, 0, 0, 0)});
  options.DelaiLotsMs = 1;
  constexpr int NbThreads = 4, NbLignes = 500;
  {
    TTraceur traceur(Nouveau<TTraceurAsync>(dossier.CheminChaine(), 30, options));
    std::vector<std::thread> threads;
    for (int t = 0; t < NbThreads; ++t)
      threads.emplace_back([&, t] {
        for (int i = 0; i < NbLignes; ++i) traceur->Tracer(IntToStr(t) + u" " + IntToStr(i));
      });
    for (auto& th : threads) th.join();
  }
  std::istringstream contenu(LireFichier(dossier.Chemin() / "2024-06-01.log").substr(Bom.size()));
  std::vector<int> suivante(NbThreads, 0);
  std::string ligne;
  int total = 0;
  while (std::getline(contenu, ligne)) {
    int t = -1, i = -1;
    ASSERT_EQ(std::sscanf(ligne.c_str(), "12:00:00.000Z %d %d\r", &t, &i), 2) << ligne;
    ASSERT_TRUE(t >= 0 && t < NbThreads) << ligne;
    EXPECT_EQ(i, suivante[t]++) << ligne;
    ++total;
  }
  EXPECT_EQ(total, NbThreads * NbLignes);
}

}  // namespace TraceurAsyncTest
