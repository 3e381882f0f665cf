#include "foundation/EventLogger.h"

#include "platform/journal/JournalSysteme.h"
#include "platform/rtl/Guid.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <syslog.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace Quorlin;

namespace EventLoggerTest {

namespace {

// Takes the place of the system journal for one test.
class TPuitsCapture {
public:
  TPuitsCapture() {
    FAncien = DefinirPuitsJournalSysteme([this](const TypeEvenementSysteme& AEvenement) {
      FEvenements.push_back(AEvenement);
    });
  }
  ~TPuitsCapture() { DefinirPuitsJournalSysteme(FAncien); }
  std::vector<TypeEvenementSysteme> FEvenements;

private:
  TypePuitsJournalSysteme FAncien;
};

struct CasGenre {
  void (TEventLogger::*Ecrire)(const String&, int32_t, uint16_t);
  TypeGenreEvenementSysteme Genre;
  int Priorite;
};

const CasGenre CasGenres[] = {
    {&TEventLogger::EcrireMessageErreur, TypeGenreEvenementSysteme::gesErreur, LOG_ERR},
    {&TEventLogger::EcrireMessageAvertissement, TypeGenreEvenementSysteme::gesAvertissement, LOG_WARNING},
    {&TEventLogger::EcrireMessageInformation, TypeGenreEvenementSysteme::gesInformation, LOG_INFO},
    {&TEventLogger::EcrireMessageSuccesSecurite, TypeGenreEvenementSysteme::gesSuccesAudit, LOG_NOTICE},
    {&TEventLogger::EcrireMessageEchecSecurite, TypeGenreEvenementSysteme::gesEchecAudit, LOG_WARNING},
};

std::string Executer(const std::string& ACommande) {
  std::string sortie;
  if (FILE* f = ::popen(ACommande.c_str(), "r")) {
    std::array<char, 4096> tampon;
    size_t n;
    while ((n = std::fread(tampon.data(), 1, tampon.size(), f)) > 0) sortie.append(tampon.data(), n);
    ::pclose(f);
  }
  return sortie;
}

} // namespace

TEST(EventLogger, NomDeLaSourceDApresLeProgrammeEtLeMillesime) {
  struct Cas {
    const char16_t* Executable;
    const char16_t* Millesime;
    const char16_t* Source;
  };
  for (const Cas& c : {Cas{u"/opt/quorlin/bin/RoduruzivaVN", u"2024", u"RoduruzivaVN 2024"},
                       Cas{u"/opt/v1.2/AdminRoduruzivaVN.exe", u"2023", u"AdminRoduruzivaVN 2023"},
                       Cas{u"Programme", u"", u"Programme "}}) {
    EXPECT_EQ(TEventLogger(c.Executable, c.Millesime).NomSource(), c.Source);
  }
}

TEST(EventLogger, ChaqueGenreDEvenementAvecSaPrioriteSonIdentifiantEtSaCategorie) {
  TPuitsCapture puits;
  TEventLogger journal(u"/usr/bin/RoduruzivaVN", u"2024");
  for (const CasGenre& c : CasGenres) (journal.*c.Ecrire)(u"Démarrage du contrôleur\r\nsuite", 1234, 7);
  journal.LogMessage(u"type inconnu", 0, 5, 1);

  ASSERT_EQ(puits.FEvenements.size(), std::size(CasGenres) + 1);
  for (size_t i = 0; i < std::size(CasGenres); ++i) {
    const TypeEvenementSysteme& e = puits.FEvenements[i];
    EXPECT_EQ(e.Genre, CasGenres[i].Genre) << i;
    EXPECT_EQ(PrioriteSyslog(e.Genre), CasGenres[i].Priorite) << i;
    EXPECT_EQ(e.Source, u"RoduruzivaVN 2024");
    EXPECT_EQ(e.Message, u"Démarrage du contrôleur\r\nsuite");
    EXPECT_EQ(e.IdMessage, 1234u);
    EXPECT_EQ(e.Categorie, 7u);
  }
  EXPECT_EQ(puits.FEvenements.back().Genre, TypeGenreEvenementSysteme::gesInformation);
}

TEST(EventLogger, EntreesReluesDansLeJournalSysteme) {
  if (!JournalSystemeActif()) GTEST_SKIP() << "no systemd journal on this machine";
  if (Executer("journalctl --no-pager -q -n 0 >/dev/null 2>&1 && echo ok") != "ok\n")
    GTEST_SKIP() << "journalctl cannot read the journal here";

  // A source name of its own, so that only this run's entries match.
  const String millesime = TGUID::Nouveau().EnChaine().substr(1, 8);
  TEventLogger journal(u"/usr/bin/QuorlinTest", millesime);
  for (const CasGenre& c : CasGenres) (journal.*c.Ecrire)(U("entrée " + U8(NomValeur(c.Genre))), 42, 3);

  for (const CasGenre& c : CasGenres) {
    const std::string commande = "journalctl --no-pager -q -o cat 'SYSLOG_IDENTIFIER=" + U8(journal.NomSource()) +
                                 "' PRIORITY=" + std::to_string(c.Priorite) + " QUORLIN_GENRE_EVENEMENT=" +
                                 U8(NomValeur(c.Genre)) + " QUORLIN_ID_MESSAGE=42 QUORLIN_CATEGORIE=3";
    const std::string attendu = "entrée " + U8(NomValeur(c.Genre)) + "\n";
    std::string lu;
    // The journal stores entries asynchronously.
    for (int i = 0; i < 100 && (lu = Executer(commande)) != attendu; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(lu, attendu) << commande;
  }
}

}  // namespace EventLoggerTest
