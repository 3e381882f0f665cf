/*
 * Drives the text, JSON, exception and disconnection journals through their interfaces, each in a
 * temporary directory, then compares the bytes and file names found on disk. Most tests give the
 * journal a settable clock: the test moves it between two writes, and the journal reads it back
 * through callbacks to stamp a line and choose a file. Files are read while the journal is still
 * open, so the tests also rely on a line reaching the disk as soon as it is traced, unless a batch
 * holds it. The clock is declared before the journal that uses it, because a release can still
 * write a stamped line.
 */
#include "operations/journals/Journal.h"
#include "operations/journals/JournalCommun.h"
#include "operations/journals/JournalException.h"
#include "operations/journals/JournalGestionDeconnexions.h"
#include "operations/journals/JournalPrive.h"
#include "tests/support/Support.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>
#include <thread>

using namespace Quorlin;
using QuorlinTest::TDossierTemporaire;
namespace fs = std::filesystem;

namespace {

// A settable clock: UTC instant and a fixed local offset.
struct THorlogeEssaiJournal {
  // UTC instant in milliseconds, as SystemTimeVersUtcMs returns it.
  int64_t Utc = 0;
  // Seconds to add to UTC to get local time: 3600 turns 13:05 UTC into 14:05 local.
  int32_t DecalageSec = 0;
  // The callbacks capture this object, not its values: a later change of Utc or DecalageSec is
  // seen at the journal's next reading. The object must therefore stay in place and outlive every
  // journal given the result.
  THorlogeJournal Horloge() {
    // The offset callback ignores the instant it receives, so there is no daylight saving change
    // between two dates.
    return THorlogeJournal{[this] { return Utc; }, [this](int64_t) { return DecalageSec; }};
  }
  // Sets the clock to a UTC date.
  void Regler(int annee, int mois, int jour, int h = 0, int m = 0, int s = 0, int ms = 0) {
    TSystemTime st;
    st.wYear = uint16_t(annee); st.wMonth = uint16_t(mois); st.wDay = uint16_t(jour);
    st.wHour = uint16_t(h); st.wMinute = uint16_t(m); st.wSecond = uint16_t(s); st.wMilliseconds = uint16_t(ms);
    // The fields are taken as UTC; DecalageSec plays no part here. With an offset of 3600, setting
    // March 31 at 23:30 gives April 1 at 00:30 local.
    Utc = SystemTimeVersUtcMs(st);
  }
};

// Binary mode keeps the CR LF line ends that the tests compare. A file that cannot be opened reads
// as an empty string, so a test that must tell missing from empty uses fs::exists.
std::string LireFichierJournal(const fs::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// A missing directory gives an empty list, which lets a test check that a journal has created
// nothing yet.
std::vector<std::string> FichiersDe(const fs::path& ADossier) {
  std::vector<std::string> noms;
  if (fs::exists(ADossier))
    for (auto& e : fs::directory_iterator(ADossier)) noms.push_back(e.path().filename().string());
  // Directory iteration has no defined order; sorting makes the result comparable with a literal
  // list.
  std::sort(noms.begin(), noms.end());
  return noms;
}

// Replaces the content of an existing file. The parent directory must exist already, since the
// stream does not create it.
void CreerFichierDeTaille(const fs::path& AChemin, size_t ATaille) {
  std::ofstream f(AChemin, std::ios::binary);
  f << std::string(ATaille, 'x');
}

// Runs jq on each line of a file: the first key of every line, one per line.
// Fails the test when jq is missing or refuses a line.
std::string PremieresClesSelonJq(const fs::path& AFichier) {
  // keys_unsorted keeps the order of the line, where keys would sort it and hide a stamp that is
  // not first. Errors join the output and the exit status comes last as "rc=N", so one string
  // comparison covers keys, parse errors and a missing jq.
  const std::string commande = "jq -r 'keys_unsorted[0]' < '" + AFichier.string() + "' 2>&1; echo \"rc=$?\"";
  FILE* p = ::popen(commande.c_str(), "r");
  if (!p) return "popen impossible";
  std::string sortie;
  char tampon[512];
  while (size_t n = fread(tampon, 1, sizeof tampon, p)) sortie.append(tampon, n);
  ::pclose(p);
  return sortie;
}

// Builds a journal that is still inactive and returns a bare pointer; the caller puts it in a
// TRef, which then keeps it alive. AQuotidien chooses between one file a day (2024-03-07.log) and
// one a month (2024-03.log).
TJournalHttpPeriodiqueSimple* JournalSimple(const String& ADossier, THorlogeJournal AHorloge, bool AQuotidien = true,
                                            TypeHorodatageJournal AHorodatage = TypeHorodatageJournal::hjAucun,
                                            bool ATracerActivation = false, uint32_t ACapMo = 0,
                                            const String& ALibelle = String()) {
  // The path ends in "/.log": the period is inserted before the extension, which gives
  // Essai/2024-03-07.log.
  auto* j = Nouveau<TJournalHttpPeriodiqueSimple>(u"Essai", ADossier + u"/Essai/.log", true, AQuotidien, AHorodatage,
                                                  ATracerActivation, ACapMo, true, ALibelle);
  // Set before the caller activates the journal, because activation can itself write a stamped
  // line.
  j->DefinirHorloge(std::move(AHorloge));
  return j;
}

} // namespace

TEST(JournalSimple, PurgeGardeLesPlusRecentsSousLePlafond) {
  struct Cas {
    std::vector<size_t> TaillesKo;  // oldest first
    std::vector<std::string> Restants;
  };
  // Traced from the newest file back, under a cap of 1024 KiB. First case: 300 + 600 = 900 fits,
  // the next 600 makes 1500, so day 1 goes. Second case: 800 fits, 300 more makes 1100, so days 2
  // and 1 both go. Third case: 300 in all, nothing goes. The file of day 4 is the one the test's
  // own line creates.
  const Cas cas[] = {
      {{600, 600, 300}, {"2024-03-02.log", "2024-03-03.log", "2024-03-04.log"}},
      {{600, 300, 800}, {"2024-03-03.log", "2024-03-04.log"}},
      {{100, 100, 100}, {"2024-03-01.log", "2024-03-02.log", "2024-03-03.log", "2024-03-04.log"}},
  };
  for (const auto& c : cas) {
    TDossierTemporaire dossier;
    const fs::path sous = dossier.Chemin() / "Essai";
    fs::create_directories(sous);
    for (size_t i = 0; i < c.TaillesKo.size(); ++i)
      CreerFichierDeTaille(sous / ("2024-03-0" + std::to_string(i + 1) + ".log"), c.TaillesKo[i] * 1024);
    THorlogeEssaiJournal h;
    // The prepared files stop at day 3, so on day 4 the first line has to start a new file, which
    // is what sets off the purge.
    h.Regler(2024, 3, 4, 12);
    TRef<IAdministrationJournal> j = JournalSimple(dossier.CheminChaine(), h.Horloge(), true,
                                                   TypeHorodatageJournal::hjAucun, false, 1);
    j->SetActif(true);
    j->Tracer(u"ligne");
    EXPECT_EQ(FichiersDe(sous), c.Restants) << c.TaillesKo[0] << "/" << c.TaillesKo[1] << "/" << c.TaillesKo[2];
    // Only a new file triggers the purge: the next line of the day deletes nothing.
    CreerFichierDeTaille(sous / "2024-02-01.log", 2 * 1048576);
    j->Tracer(u"encore");
    // This file is older than the others and exceeds the cap by itself, so a purge at this point
    // would have removed it.
    EXPECT_TRUE(fs::exists(sous / "2024-02-01.log"));
  }
}

// What decides on the header is whether the file is new, not whether the journal object is: the
// same file is written by two objects in turn, then deleted and recreated under the second.
TEST(JournalSimple, EnteteSeulementDansLesFichiersNeufs) {
  TDossierTemporaire dossier;
  THorlogeEssaiJournal h;
  h.Regler(2024, 3, 7, 10);
  const fs::path fichier = dossier.Chemin() / "Essai" / "2024-03-07.log";
  {
    // The inner scope releases the first journal, which stands for a server that stops.
    TRef<IAdministrationJournal> j = JournalSimple(dossier.CheminChaine(), h.Horloge());
    j->SetEntete(u"#Version: 1.0");
    j->SetActif(true);
    j->Tracer(u"un");
    j->Tracer(u"deux");
  }
  EXPECT_EQ(LireFichierJournal(fichier), "#Version: 1.0\r\nun\r\ndeux\r\n");
  // A restart appends without the header.
  TRef<IAdministrationJournal> j = JournalSimple(dossier.CheminChaine(), h.Horloge());
  j->SetEntete(u"#Version: 1.0");
  j->SetActif(true);
  j->Tracer(u"trois");
  EXPECT_EQ(LireFichierJournal(fichier), "#Version: 1.0\r\nun\r\ndeux\r\ntrois\r\n");
  // Deleting the open file closes it; the next line recreates it, header first.
  j->SupprimerFichier(u"2024-03-07");
  EXPECT_FALSE(fs::exists(fichier));
  j->Tracer(u"quatre");
  // The file starts afresh: the three earlier lines went with the deleted one.
  EXPECT_EQ(LireFichierJournal(fichier), "#Version: 1.0\r\nquatre\r\n");
  // Without a header, no header line at all.
  TDossierTemporaire autre;
  TRef<IAdministrationJournal> sans = JournalSimple(autre.CheminChaine(), h.Horloge());
  sans->SetActif(true);
  sans->Tracer(u"seule");
  EXPECT_EQ(LireFichierJournal(autre.Chemin() / "Essai" / "2024-03-07.log"), "seule\r\n");
}

TEST(JournalSimple, LignesHorodateesEtFichiersParPeriode) {
  TDossierTemporaire dossier;
  THorlogeEssaiJournal h;
  h.DecalageSec = 3600;
  h.Regler(2024, 3, 7, 13, 5, 9, 123);  // 14:05:09.123 local
  // Indentation() is called on the concrete class, hence the second, bare pointer; the TRef below
  // is what keeps the object alive.
  auto* brut = JournalSimple(dossier.CheminChaine(), h.Horloge(), false, TypeHorodatageJournal::hjDateHeure);
  TRef<IAdministrationJournal> j = brut;
  j->SetActif(true);
  j->Indenter();
  j->Tracer(u"Envoi du message");
  j->Desindenter();
  j->Desindenter();  // at 0: unchanged
  EXPECT_EQ(brut->Indentation(), 0);
  j->FormatterEtTracer(u"%s n°%d", {String(u"Élève"), 3});
  // 23:30 UTC plus one hour is 00:30 on April 1: the monthly file follows local time, like the
  // stamps.
  h.Regler(2024, 3, 31, 23, 30);  // already April locally
  j->Tracer(u"avril");
  // One level of indentation is two spaces, placed after the stamp. In the expected text the
  // literal is split before the 3, otherwise the hexadecimal escape for the degree sign would take
  // that digit as its own.
  EXPECT_EQ(LireFichierJournal(dossier.Chemin() / "Essai" / "2024-03.log"),
            "07/03/2024 14:05:09:123 :   Envoi du message\r\n"
            "07/03/2024 14:05:09:123 : \xC3\x89l\xC3\xA8ve n\xC2\xB0" "3\r\n");
  EXPECT_EQ(LireFichierJournal(dossier.Chemin() / "Essai" / "2024-04.log"), "01/04/2024 00:30:00:000 : avril\r\n");
  EXPECT_EQ(j->GetTypeContenu(), u"text/plain");
  EXPECT_EQ(j->GetNomFichierCourant(), dossier.CheminChaine() + u"/Essai/2024-04.log");
  // Switched off: nothing formatted, nothing written.
  j->SetActif(false);
  j->FormatterEtTracer(u"%d", {String(u"pas un nombre")});
  j->Tracer(u"perdu");
  EXPECT_EQ(LireFichierJournal(dossier.Chemin() / "Essai" / "2024-04.log"), "01/04/2024 00:30:00:000 : avril\r\n");
}

// A batch only delays the lines to its close: the same bytes in the same
// files as lines written one by one, header and period changes included.
TEST(JournalSimple, LotMemesOctetsQueLignesSeules) {
  TDossierTemporaire seules, enLot;
  // Both journals read this one clock, so equal work gives equal stamps.
  THorlogeEssaiJournal h;
  auto ouvrir = [&](const TDossierTemporaire& ADossier) {
    TRef<IAdministrationJournal> j =
        JournalSimple(ADossier.CheminChaine(), h.Horloge(), false, TypeHorodatageJournal::hjDateHeure);
    j->SetEntete(u"#Version: 1.0");
    j->SetActif(true);
    return j;
  };
  TRef<IAdministrationJournal> a = ouvrir(seules), b = ouvrir(enLot);
  // One line is written outside a batch first, so March's file and its header exist on both sides
  // before the comparison with the batch starts.
  h.Regler(2024, 3, 31, 23, 59, 59, 998);
  a->Tracer(u"avant");
  b->Tracer(u"avant");
  const fs::path mars = enLot.Chemin() / "Essai" / "2024-03.log";
  const std::string avant = LireFichierJournal(mars);
  // The same work on both; b's inside two nested batches, which cross into
  // April's file.
  auto travail = [&](IAdministrationJournal* J, std::function<void()> AEntreDeux) {
    // The work sets the clock itself: it runs in full for one journal, ending in April, and must
    // go back to March for the other.
    h.Regler(2024, 3, 31, 23, 59, 59, 999);
    J->FormatterEtTracer(u"Service.Appel (A=%s)", {String(u"Élève")});
    J->Indenter();
    J->Tracer(u"gestionnaire");
    // Called while one level is indented, so the line traced by the callback must come out
    // indented on both sides.
    AEntreDeux();
    h.Regler(2024, 4, 1, 0, 0, 0, 1);
    J->Tracer(u"gestionnaire fin");
    J->Desindenter();
    J->FormatterEtTracer(u"Service.Appel () Result=%d", {7});
  };
  travail(a.Get(), [&] { a->Tracer(u"dedans"); });
  {
    // The lines are held until this outer batch is destroyed at the end of the block.
    TLotJournal lot(b.Get());
    travail(b.Get(), [&] {
      TLotJournal interieur(b.Get());
      b->Tracer(u"dedans");
      EXPECT_EQ(LireFichierJournal(mars), avant) << "a batch writes nothing before it closes";
    });
    // April's line sent March's; its own waits for the close.
    EXPECT_FALSE(fs::exists(enLot.Chemin() / "Essai" / "2024-04.log"));
    // A held batch covers one file at a time: the first line for another period sends what was
    // waiting for the previous one.
    EXPECT_NE(LireFichierJournal(mars), avant);
  }
  const std::vector<std::string> fichiers = FichiersDe(seules.Chemin() / "Essai");
  // Stops here if the names differ, since the loop below opens the same names on both sides.
  ASSERT_EQ(fichiers, FichiersDe(enLot.Chemin() / "Essai"));
  EXPECT_EQ(fichiers.size(), 2u);
  for (const std::string& f : fichiers)
    EXPECT_EQ(LireFichierJournal(enLot.Chemin() / "Essai" / f), LireFichierJournal(seules.Chemin() / "Essai" / f)) << f;
}

// Calls served on several threads trace into one journal, each in its own
// batch: every line reaches the file whole, once.
TEST(JournalSimple, LotsDeThreadsConcurrents) {
  TDossierTemporaire dossier;
  THorlogeEssaiJournal h;
  h.Regler(2024, 3, 10, 12, 0, 0, 0);
  TRef<IAdministrationJournal> j =
      JournalSimple(dossier.CheminChaine(), h.Horloge(), false, TypeHorodatageJournal::hjAucun);
  j->SetActif(true);
  // 4 threads x 50 batches x 5 lines = 1000 lines expected.
  constexpr int cThreads = 4, cLots = 50, cLignes = 5;
  std::vector<std::thread> threads;
  for (int t = 0; t < cThreads; ++t)
    threads.emplace_back([&, t] {
      for (int l = 0; l < cLots; ++l) {
        // Opened inside the loop, so each group of five lines is its own batch, closed while other
        // threads may have theirs open on the same journal.
        TLotJournal lot(j.Get());
        for (int i = 0; i < cLignes; ++i) j->FormatterEtTracer(u"t%d l%d i%d", {t, l, i});
      }
    });
  // The threads use the journal by reference; they must have ended before the file is read.
  for (std::thread& t : threads) t.join();
  std::istringstream texte(LireFichierJournal(dossier.Chemin() / "Essai" / "2024-03.log"));
  std::vector<std::string> lignes;
  // getline removes the LF and leaves the CR, which is why the expected lines end in "\r".
  for (std::string ligne; std::getline(texte, ligne);) lignes.push_back(ligne);
  std::vector<std::string> attendues;
  for (int t = 0; t < cThreads; ++t)
    for (int l = 0; l < cLots; ++l)
      for (int i = 0; i < cLignes; ++i)
        attendues.push_back("t" + std::to_string(t) + " l" + std::to_string(l) + " i" + std::to_string(i) + "\r");
  // The order between threads is not defined, so both lists are sorted. A lost, doubled or mixed
  // line still makes them differ.
  std::sort(lignes.begin(), lignes.end());
  std::sort(attendues.begin(), attendues.end());
  EXPECT_EQ(lignes, attendues);
}

TEST(JournalSimple, LignesDActivation) {
  struct Cas {
    bool TracerActivation;
    std::vector<bool> Etats;
    std::string Attendu;
  };
  // Only a change of state writes an activation line. In the first case the states on, on, off,
  // off, on change at the first, third and fifth steps, which gives three such lines out of five
  // calls.
  const Cas cas[] = {
      {true, {true, true, false, false, true}, "Trace activée (x)\r\nligne\r\nTrace désactivée (x)\r\nTrace activée (x)\r\nligne\r\n"},
      {false, {true, false, true}, "ligne\r\nligne\r\n"},
  };
  for (const auto& c : cas) {
    TDossierTemporaire dossier;
    THorlogeEssaiJournal h;
    h.Regler(2024, 3, 7);
    TRef<IAdministrationJournal> j = JournalSimple(dossier.CheminChaine(), h.Horloge(), true,
                                                   TypeHorodatageJournal::hjAucun, c.TracerActivation, 0, u" (x)");
    for (bool e : c.Etats) {
      const bool avant = j->GetActif();
      j->SetActif(e);
      // A line is traced only when the journal goes from off to on, so the repeated "on" adds
      // nothing to the expected text.
      if (e && !avant) j->Tracer(u"ligne");
    }
    // Read while the journal is still active, so no deactivation line ends the text.
    EXPECT_EQ(LireFichierJournal(dossier.Chemin() / "Essai" / "2024-03-07.log"), c.Attendu);
  }
}

TEST(JournalSimple, FichiersListesParNomAvecLesIntrus) {
  TDossierTemporaire dossier;
  const fs::path sous = dossier.Chemin() / "Essai";
  // A directory whose name has the journal's extension: it must not be listed as a file.
  fs::create_directories(sous / "dossier.log");
  CreerFichierDeTaille(sous / "2024-03-02.log", 3);
  CreerFichierDeTaille(sous / "autre.log", 5);
  CreerFichierDeTaille(sous / "2024-03-01.log", 1);
  CreerFichierDeTaille(sous / "2024-03-01.txt", 1);
  THorlogeEssaiJournal h;
  // Never activated: the list comes from what the directory holds, not from what this journal
  // wrote.
  TRef<IAdministrationJournal> j = JournalSimple(dossier.CheminChaine(), h.Horloge());
  const auto fichiers = j->GetFichiers();
  std::vector<String> noms;
  for (auto& f : fichiers) noms.push_back(f.Nom);
  // The extension decides: autre.log is listed although its name is no date, 2024-03-01.txt is
  // not.
  EXPECT_EQ(noms, (std::vector<String>{u"2024-03-01.log", u"2024-03-02.log", u"autre.log"}));
  EXPECT_EQ(fichiers[2].Taille, 5);
  // The name is given without extension; the journal adds its directory and ".log". The file need
  // not exist.
  EXPECT_EQ(j->GetCheminFichier(u"x"), dossier.CheminChaine() + u"/Essai/x.log");
}

TEST(JournalSimpleJSON, ChaqueLigneEstUnObjetDateEnTete) {
  TDossierTemporaire dossier;
  THorlogeEssaiJournal h;
  h.DecalageSec = 3600;
  h.Regler(2024, 3, 7, 13, 5, 9, 123);
  auto* brut = Nouveau<TJournalHttpPeriodiqueSimpleJSON>(u"Json", dossier.CheminChaine() + u"/Json/.log", true, true,
                                                        0u, true);
  brut->DefinirHorloge(h.Horloge());
  TRef<IAdministrationJournal> j = brut;
  j->SetActif(true);
  const String delicats[] = {u"guillemet \" et \\ barre", u"retour\r\nligne", u"accentué é à ç", u"{\"date\":1}"};
  for (const auto& m : delicats) j->Tracer(m);
  j->TracerJSON(nlohmann::ordered_json::parse(R"({"a":"x\"y","b":[1,2]})"));
  j->TracerJSON(nlohmann::ordered_json::parse(R"({"z":1,"date":"déjà"})"));
  j->TracerJSON(nlohmann::ordered_json::object());
  // A value whose text mentions "date" without the key still gets its stamp.
  j->TracerJSON(nlohmann::ordered_json::parse(R"({"texte":"\"date\""})"));
  const fs::path fichier = dossier.Chemin() / "Json" / "2024-03-07.log";
  // One key for each of the eight lines: four texts, then four objects. The sixth answers "z"
  // because that object already has a "date" key, so no stamp is put in front.
  EXPECT_EQ(PremieresClesSelonJq(fichier), "date\ndate\ndate\ndate\ndate\nz\ndate\ndate\nrc=0\n");
  const std::string texte = LireFichierJournal(fichier);
  EXPECT_NE(texte.find("{\"date\":\"2024-03-07T14:05:09.123+01:00\",\"message\":\"guillemet \\\" et \\\\ barre\"}\r\n"),
            std::string::npos);
  // The object's own date stays where it was, with its value, even though it is not a date.
  EXPECT_NE(texte.find("{\"z\":1,\"date\":\"d\xC3\xA9j\xC3\xA0\"}\r\n"), std::string::npos);
  // An empty object gets the stamp alone, with no comma left after it.
  EXPECT_NE(texte.find("{\"date\":\"2024-03-07T14:05:09.123+01:00\"}\r\n"), std::string::npos);
  EXPECT_EQ(j->GetTypeContenu(), u"text/plain");
}

TEST(JournalSimpleJSON, HorodatageIsoSelonLeDecalage) {
  // These fields are already local time: the offset changes the suffix and never the hour.
  TSystemTime t;
  t.wYear = 2024; t.wMonth = 3; t.wDay = 7; t.wHour = 14; t.wMinute = 5; t.wSecond = 9; t.wMilliseconds = 7;
  // An offset of zero is written "Z", and the milliseconds are padded to three digits.
  EXPECT_EQ(HorodatageIso8601(t, 0), u"2024-03-07T14:05:09.007Z");
  // -12600 seconds is -03:30: the sign is written once and the minutes stay positive.
  EXPECT_EQ(HorodatageIso8601(t, -(3 * 3600 + 30 * 60)), u"2024-03-07T14:05:09.007-03:30");
  EXPECT_EQ(HorodatageIso8601(t, 5 * 3600 + 45 * 60), u"2024-03-07T14:05:09.007+05:45");
}

TEST(JournalJSon, HorodatageUtcEnTeteEtUneSeuleDesactivation) {
  TDossierTemporaire dossier;
  THorlogeEssaiJournal h;
  h.DecalageSec = 7200;  // local time must not leak into the UTC stamp
  // With two hours more, local time would be 01:59:59 on March 8, so a use of local time would
  // show in the file name as well as in the stamp.
  h.Regler(2024, 3, 7, 23, 59, 59, 5);
  {
    // The inner scope matters: releasing the journal writes the deactivation line, expected just
    // once below.
    TRef<IJournal> j = Nouveau<TJournalJSon>(dossier.CheminChaine() + u"/Tcp", u"Tcp_", u".log", true, true, true,
                                             String(), u",\"Version\":\"1\"",
                                             Nouveau<TGestionPeriodiciteJournalQuotidien>(0), u"Tcp", h.Horloge());
    j->Tracer(u"{\"Event\":\"Connexion\",\"Texte\":\"a\\\"b\"}");
    j->Tracer(u"{}");
    j->SetActif(true);  // unchanged: no second activation line
  }
  const fs::path fichier = dossier.Chemin() / "Tcp" / "Tcp_2024-03-07.log";
  // The fragment with the version is added to the activation line and not to the deactivation one;
  // it brings its own leading comma. An empty object is written as it came, without a stamp.
  EXPECT_EQ(LireFichierJournal(fichier),
            "{\"TimeStamp\":\"2024-03-07T23:59:59.005Z\",\"Event\":\"ActivationTrace\",\"Version\":\"1\"}\r\n"
            "{\"TimeStamp\":\"2024-03-07T23:59:59.005Z\",\"Event\":\"Connexion\",\"Texte\":\"a\\\"b\"}\r\n"
            "{}\r\n"
            "{\"TimeStamp\":\"2024-03-07T23:59:59.005Z\",\"Event\":\"DesactivationTrace\"}\r\n");
  // Looks at the first line only, "TimeStamp" being nine characters long. The "{}" line has no
  // first key, and jq prints null for it.
  EXPECT_EQ(PremieresClesSelonJq(fichier).substr(0, 9), "TimeStamp");
}

// An object handed over as such is written as its compact text would be:
// stamped first unless it has a stamp, not an object or empty; non-UTF-8
// text replaced; nothing while the journal is off.
TEST(JournalJSon, ObjetEcritCommeSonTexte) {
  using json = nlohmann::ordered_json;
  json texteInvalide;
  texteInvalide["Event"] = "Login";
  // The byte C3 announces a two-byte character, but "(" cannot be its second byte. The JSON
  // library's default dump throws on such text, so the writer has to ask for replacement.
  texteInvalide["Identite"] = std::string("a\xC3(b");
  json horodate;
  horodate["TimeStamp"] = "x";
  horodate["Event"] = "E";
  // One value for each path: an ordinary object, invalid text, an object already stamped, an empty
  // object, an array and a plain string.
  const std::vector<json> objets{json::parse(R"({"Event":"Connexion","Texte":"a\"b","N":12,"L":[1,"é"]})"),
                                 texteInvalide, horodate, json::object(), json::parse("[1,2]"), json("texte")};
  for (const bool horodatage : {true, false}) {
    SCOPED_TRACE(horodatage);
    TDossierTemporaire dossier;
    THorlogeEssaiJournal h;
    h.Regler(2024, 3, 7, 23, 59, 59, 5);
    // Writes all the values with AEcrire into a new journal in its own directory, then tries one
    // more after switching it off, and returns the file's text.
    auto lignes = [&](const fs::path& ADossier, auto AEcrire) {
      // With no periodicity object the file name carries no date, hence T.log.
      TRef<TJournalJSon> j(Nouveau<TJournalJSon>(Utf8VersChaine(ADossier.string()), u"T", u".log", true, horodatage, false,
                                                 String(), String(), nullptr, u"Tcp", h.Horloge()));
      for (const json& o : objets) AEcrire(*j, o);
      j->SetActif(false);
      AEcrire(*j, objets[0]);
      return LireFichierJournal(ADossier / "T.log");
    };
    const std::string attendu = lignes(dossier.Chemin() / "texte", [](TJournalJSon& J, const json& O) {
      J.Tracer(Utf8VersChaine(TexteJSONCompactJournal(O)));
    });
    EXPECT_EQ(lignes(dossier.Chemin() / "objet", [](TJournalJSon& J, const json& O) { J.TracerObjet(O); }), attendu);
    // Six values, six lines: the write made after the switch-off left nothing, and the equality
    // above does not merely compare two empty files.
    EXPECT_EQ(std::count(attendu.begin(), attendu.end(), '\n'), std::ptrdiff_t(objets.size()));
  }
}

TEST(JournalJSon, PeriodesUtcPurgeEtFichiersDuJour) {
  TDossierTemporaire dossier;
  THorlogeEssaiJournal h;
  h.Regler(2024, 3, 7, 12);
  const String d = dossier.CheminChaine() + u"/Tcp";
  // The 1 given to the periodicity object is the cap in KiB.
  TRef<IJournal> j = Nouveau<TJournalJSon>(d, u"T", u".log", true, false, false, String(), String(),
                                           Nouveau<TGestionPeriodiciteJournalQuotidien>(1), u"Tcp", h.Horloge());
  j->Tracer(u"{\"n\":1}");
  h.Regler(2024, 3, 8, 0, 0, 1);
  // The older file is past the 1 KiB cap once a new one starts.
  CreerFichierDeTaille(dossier.Chemin() / "Tcp" / "T2024-03-07.log", 2000);
  // Both files are written within moments of each other in real time. Set back a day, the old one
  // is older by its modification time as well as by its name.
  fs::last_write_time(dossier.Chemin() / "Tcp" / "T2024-03-07.log",
                      fs::file_time_type::clock::now() - std::chrono::hours(24));
  j->Tracer(u"{\"n\":2}");
  EXPECT_EQ(FichiersDe(dossier.Chemin() / "Tcp"), (std::vector<std::string>{"T2024-03-08.log"}));
  TRef<IFournisseurLogStatistiques> f = Supports<IFournisseurLogStatistiques>(j);
  ASSERT_TRUE(f);
  // The purge has just deleted this file, yet its path is returned: it is worked out from the
  // clock, not from the directory.
  EXPECT_EQ(f->GetFichiersJour(1), (std::vector<String>{d + u"/T2024-03-07.log"}));
  EXPECT_EQ(f->GetNomFournisseur(), u"Tcp");
  j->SupprimerFichier(u"T2024-03-08");
  EXPECT_TRUE(FichiersDe(dossier.Chemin() / "Tcp").empty());
}

TEST(JournalException, LignesEtInterruptionsSilencieuses) {
  TDossierTemporaire dossier;
  // No clock is supplied, so the stamps and the file name depend on the real date; the checks
  // below avoid both.
  TRef<IJournalException> j = Nouveau<TJournalException>(dossier.CheminChaine());
  j->JournaliserException(EAbort(u"silence"), u"Ctx");
  const fs::path sous = dossier.Chemin() / "JournalExceptions";
  // The aborted operation leaves no file at all, not even an empty one.
  EXPECT_TRUE(FichiersDe(sous).empty());
  j->JournaliserException(EOSError(u"disque plein"), u"Sauvegarde");
  j->JournaliserMessage(u"Ctx", u"bonjour");
  const auto fichiers = FichiersDe(sous);
  ASSERT_EQ(fichiers.size(), 1u);
  // Compares lengths only, since the month is not known in advance: eleven characters mean a
  // monthly name, where a daily one would have fourteen.
  EXPECT_EQ(fichiers[0].size(), std::string("2024-03.log").size());
  const std::string texte = LireFichierJournal(sous / fichiers[0]);
  // The third bracket's content is not fixed here; the text is checked up to its opening and again
  // from its closing.
  EXPECT_NE(texte.find(" : [Sauvegarde][EOSError]["), std::string::npos) << texte;
  EXPECT_NE(texte.find("] disque plein\r\n"), std::string::npos) << texte;
  EXPECT_NE(texte.find(" : [Ctx] bonjour\r\n"), std::string::npos) << texte;
}

// What must be escaped is escaped wherever it stands (first, last, alone,
// after plain text); the edges of each range pass as they are.
TEST(EchappementLigneJournal, ChaqueCaractereAEchapperOuQuIlSoit) {
  struct Cas { String entree; String attendu; };
  // Line feed, carriage return and tab have short escapes, other control characters become \xNN,
  // and the backslash is doubled so that an escape cannot be confused with the same characters
  // typed in the text. 0x20, 0x7E and 0xA0 sit just outside the escaped ranges. Strings with
  // control characters are built from a list, as a null would end a literal.
  const Cas cas[] = {
      {u"", u""},
      {u"Élodie Durand-Ñúñez", u"Élodie Durand-Ñúñez"},
      {u"\nDébut", u"\\nDébut"},
      {u"fin\\", u"fin\\\\"},
      {u"\r\t", u"\\r\\t"},
      {u"avant\u2028apr\u00E8s\u2029", u"avant\\u2028apr\u00E8s\\u2029"},
      {String{u'a', char16_t(0x1F), char16_t(0x20), char16_t(0x7E), char16_t(0x7F)}, u"a\\x1F ~\\x7F"},
      {String{char16_t(0x9F), char16_t(0xA0), char16_t(0x0000)}, String(u"\\x9F\u00A0\\x00")},
  };
  for (const Cas& c : cas) EXPECT_EQ(EchapperTexteLigneJournal(c.entree), c.attendu) << U8(c.attendu);
}

TEST(JournalGestionDeconnexions, EcritSeulementUneFoisActive) {
  TDossierTemporaire dossier;
  auto* brut = Nouveau<TJournalGestionDeconnexions>(dossier.CheminChaine());
  THorlogeEssaiJournal h;
  h.Regler(2024, 3, 7, 8);
  // The clock goes in before the activation below, whose own line is stamped.
  brut->DefinirHorloge(h.Horloge());
  TRef<IJournalGestionDeconnexions> j = brut;
  const TGUID a = TGUID::De("{11111111-2222-3333-4444-555555555555}");
  const TGUID b = TGUID::De("{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}");
  j->JournaliserNotification(a);
  const fs::path sous = dossier.Chemin() / "Journaux" / "GestionDeconnexions";
  EXPECT_TRUE(FichiersDe(sous).empty());
  // Activation belongs to another interface of the same object, reached through Supports.
  Supports<IAdministrationJournal>(j)->SetActif(true);
  // The flag chooses the class named in the line: true gives TAbonneInterlocuteursServeur, false,
  // as in the last call, TAbonneInterlocuteursClient. The first GUID follows "de", the second "sur
  // l'interlocuteur".
  j->JournaliserDemarrerSurveillance(true, a, b, u"info");
  j->JournaliserSuppressionIdentifiantImage(b);
  j->JournaliserNotification(a);
  j->JournaliserArreterSurveillance(false, b, a, String());
  const std::string texte = LireFichierJournal(sous / "2024-03-07.log");
  // One notification line only: the call made before activation is lost, not kept for later. The
  // last call has an empty information text, so its line ends with the separating space.
  EXPECT_EQ(texte,
            "07/03/2024 08:00:00:000 : Trace activée\r\n"
            "07/03/2024 08:00:00:000 : TGestionDeconnexions.TAbonneInterlocuteursServeur.DemarrerSurveillance (de "
            "\"{11111111-2222-3333-4444-555555555555}\" sur l'interlocuteur \"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\") "
            "info\r\n"
            "07/03/2024 08:00:00:000 : TGestionDeconnexions.TAbonneInterlocuteurClient.SurSuppressionIdentifiantImage "
            "({AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE})\r\n"
            "07/03/2024 08:00:00:000 :   --> Notification pour interlocuteur {11111111-2222-3333-4444-555555555555}\r\n"
            "07/03/2024 08:00:00:000 : TGestionDeconnexions.TAbonneInterlocuteursClient.ArreterSurveillance (de "
            "\"{AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE}\" sur l'interlocuteur \"{11111111-2222-3333-4444-555555555555}\") "
            "\r\n");
}
