/*
 * Checks a tracer that turns text into CRLF-terminated lines, returns what it wrote and stores it
 * in a memory stream or a file. An empty name gives the memory stream, which ContenuMemoire reads
 * back; a path gives a file, read once the tracer has gone out of scope. The tests compare
 * returned text with stored bytes, so a change to the line format shows up in both. The free
 * functions take a tracer pointer and accept null.
 */
#include "foundation/CustomTraceur.h"

#include "platform/rtl/Flux.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sys/stat.h>
#include <vector>

using namespace Quorlin;

namespace CustomTraceurTest {

namespace {

std::string LireFichier(const std::filesystem::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

std::string ContenuMemoire(const TCustomTraceur& ATraceur) {
  auto* flux = dynamic_cast<TBytesStream*>(ATraceur.Stream());
  // The cast yields null when the trace is not held in a TBytesStream; the marker text then fails
  // the comparison readably instead of crashing the test.
  if (!flux) return "<pas en mémoire>";
  return std::string(flux->Bytes().begin(), flux->Bytes().end());
}

const std::string Bom = "\xEF\xBB\xBF";

} // namespace

TEST(CustomTraceur, LigneNumeroteeDateeEtIndenteeSurPlusieursLignes) {
  TCustomTraceur traceur(u"");
  std::vector<String> notifiees;
  traceur.SetOnTraceChangeEvent([&](TCustomTraceur* AEmetteur, const String& ALigne) {
    EXPECT_EQ(AEmetteur, &traceur);
    notifiees.push_back(ALigne);
  });
  traceur.SetAvecNumerosDeLigne(true);
  traceur.SetAvecDateEtHeure(true);
  traceur.SetIndentation(1);

  const String premiere = traceur.TracerChaine(u"a\r\nb");
  // A pattern is used because the date and time vary. Indentation 1 puts two blanks before the
  // text of both lines, but only the first one carries the number and the date.
  const std::regex forme1(R"(\[     1 \] \d\d/\d\d/\d\d \d\d:\d\d:\d\d \|   a\r\n  b\r\n)");
  EXPECT_TRUE(std::regex_match(U8(premiere), forme1)) << U8(premiere);

  traceur.SetIndentation(0);
  const String seconde = traceur.TracerChaine(u"été");
  const std::regex forme2(R"(\[     2 \] \d\d/\d\d/\d\d \d\d:\d\d:\d\d \| été\r\n)");
  EXPECT_TRUE(std::regex_match(U8(seconde), forme2)) << U8(seconde);

  // Two calls give two notifications, although the first text spans two lines, and the second call
  // is numbered 2, not 3.
  EXPECT_EQ(notifiees, (std::vector<String>{premiere, seconde}));
  // The byte-order mark comes once, before the first line only.
  EXPECT_EQ(ContenuMemoire(traceur), Bom + U8(premiere) + U8(seconde));
}

TEST(CustomTraceur, RienNEstEcritInactifVideOuSansTraceur) {
  TCustomTraceur traceur(u"");
  EXPECT_EQ(traceur.TracerChaine(u""), u"");
  traceur.SetActif(false);
  EXPECT_EQ(traceur.TracerChaine(u"x"), u"");
  EXPECT_EQ(traceur.TracerAttribut(u"n", u"v"), u"");
  // Not even the byte-order mark is there: it waits for the first line that is really written.
  EXPECT_EQ(ContenuMemoire(traceur), "");

  EXPECT_EQ(TracerChaine(nullptr, u"x"), u"");
  EXPECT_EQ(TracerChaine(nullptr, u"%d", {1}), u"");
  EXPECT_EQ(TracerAttribut(nullptr, u"n", u"v"), u"");
  EXPECT_EQ(TracerDebutParagraphe(nullptr, 0, u"p"), u"");
  EXPECT_EQ(TracerFinParagraphe(nullptr, 0), u"");

  // A negative indentation is brought up to 0.
  traceur.SetIndentation(-4);
  EXPECT_EQ(traceur.Indentation(), 0);
}

TEST(CustomTraceur, AttributsParagraphesEtFormats) {
  TCustomTraceur traceur(u"");
  TCustomTraceur* t = &traceur;
  // The number 7 does not show in the text.
  EXPECT_EQ(TracerDebutParagraphe(t, 7, u"Envoi"), u"Envoi\r\n");
  EXPECT_EQ(TracerAttribut(t, u"Serveur", u"smtp.exemple.fr"), u"Serveur = smtp.exemple.fr\r\n");
  EXPECT_EQ(TracerChaine(t, u"%s : %d", {u"port", 587}), u"port : 587\r\n");
  EXPECT_EQ(TracerFinParagraphe(t, 7), u"");
  EXPECT_EQ(ContenuMemoire(traceur), Bom + "Envoi\r\nServeur = smtp.exemple.fr\r\nport : 587\r\n");
}

TEST(CustomTraceur, FichierCreeAvecMarquepuisComplete) {
  QuorlinTest::TDossierTemporaire dossier;
  const auto chemin = dossier.Chemin() / "trace.txt";
  const String nom = U(chemin.string());
  {
    TCustomTraceur traceur(nom);
    traceur.TracerChaine(u"un");
  }
  struct stat etat{};
  ASSERT_EQ(::stat(chemin.c_str(), &etat), 0);
  // The mask keeps the permission bits alone: read and write for the owner, nothing for others.
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  {
    // Opening the same path again appends: the first line stays and no second mark is written.
    TCustomTraceur traceur(nom);
    traceur.TracerChaine(u"deux");
  }
  EXPECT_EQ(LireFichier(chemin), Bom + "un\r\ndeux\r\n");
}

TEST(CustomTraceur, FichierImpossibleDonneUneTraceEnMemoire) {
  QuorlinTest::TDossierTemporaire dossier;
  // The folder "absent" does not exist, so the file cannot be created; the tracer falls back to
  // memory and does not create the folder.
  TCustomTraceur traceur(U((dossier.Chemin() / "absent" / "trace.txt").string()));
  traceur.TracerChaine(u"ligne");
  EXPECT_EQ(ContenuMemoire(traceur), Bom + "ligne\r\n");
  EXPECT_FALSE(std::filesystem::exists(dossier.Chemin() / "absent"));
}

}  // namespace CustomTraceurTest
