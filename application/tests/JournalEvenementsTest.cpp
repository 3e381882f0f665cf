/*
 * Captures the entries that the event journal sends to the system log and checks their source,
 * priority, identifier and text. A sink replaces the real log for the length of the test. The sink
 * and the command line are shared by the process, so both are set again at the end.
 */
#include "application/JournalEvenementsWindows.h"

#include "foundation/LigneDeCommande.h"
#include "platform/journal/JournalSysteme.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quorlin;

namespace JournalEvenementsTest {

TEST(JournalEvenements, PrioriteIdentifiantEtTexteDesEntrees) {
  std::vector<TypeEvenementSysteme> entrees;
  // The sink refers to the local vector, so the previous one must be put back before the test
  // returns.
  auto ancien = DefinirPuitsJournalSysteme([&](const TypeEvenementSysteme& e) { entrees.push_back(e); });
  // The source takes the file name of the program's path, "RoduruzivaVN", and adds the first
  // version number, 2024.
  TLigneDeCommande::DefinirParametres({u"/opt/quorlin/RoduruzivaVN", u"-x"});
  TRef<IInformationApplication> info(Nouveau<TInformationApplication>(
      u"VARNELLE", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
      TypeVersion{2024, 0, 3}, TypePlateforme::win64, TypePaysDistribution::FRANCE, 0));
  TRef<IJournalEvenements> journal(Nouveau<TJournalEvenementsWindows>(info.Get()));

  struct Cas {
    const char16_t* categorie;
    const char16_t* priorite;
    int syslog;
    uint32_t identifiant;
  };
  // An unknown or differently cased priority falls back to 3, the syslog error level. The
  // identifier is 10 for exactly "Application" and 1 otherwise, so "application" gives 1.
  const Cas cas[] = {
      {u"Application", u"Informations", 6, 10},
      {u"Base", u"SuccesSecurite", 5, 1},
      {u"Application", u"Avertissement", 4, 10},
      {u"Base", u"EchecSecurite", 4, 1},
      {u"Base", u"avertissement", 3, 1},  // texts are compared exactly
      {u"Base", u"Anomalie", 3, 1},
      {u"application", u"", 3, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(String(c.categorie) + u"/" + c.priorite));
    entrees.clear();
    journal->Ecrire(c.categorie, c.priorite, u"", u"");
    ASSERT_EQ(entrees.size(), 1u);
    EXPECT_EQ(entrees[0].Source, u"RoduruzivaVN 2024");
    EXPECT_EQ(PrioriteSyslog(entrees[0].Genre), c.syslog);
    EXPECT_EQ(entrees[0].IdMessage, c.identifiant);
    EXPECT_EQ(entrees[0].Categorie, 0);
    // Empty message and details keep their lines.
    EXPECT_EQ(entrees[0].Message, String(c.categorie) + u"\n\n\n");
  }
  entrees.clear();
  journal->Ecrire(u"Application", u"Informations", u"Démarrage", u"détails");
  ASSERT_EQ(entrees.size(), 1u);
  // Category, message and details come in that order, one line each, every line ended by a
  // newline.
  EXPECT_EQ(entrees[0].Message, u"Application\nDémarrage\ndétails\n");
  EXPECT_FALSE(journal->OuvrirObservateur());

  DefinirPuitsJournalSysteme(ancien);
  TLigneDeCommande::DefinirParametres({});
}

}  // namespace JournalEvenementsTest
