#include "foundation/TraceSimple.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sys/stat.h>

using namespace Quorlin;

namespace TraceSimpleTest {

namespace {

std::string LireFichier(const std::filesystem::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

class TraceSimple : public ::testing::Test {
protected:
  QuorlinTest::TDossierTemporaire FDossier;
  std::filesystem::path FFichier = FDossier.Chemin() / "Journaux" / "Format" / "echanges.traces";
  String NomFichier() const { return U(FFichier.string()); }
};

} // namespace

TEST_F(TraceSimple, EcritSelonLeNiveau) {
  struct Cas {
    int32_t Niveau;
    bool Ecrit;
  };
  for (const Cas& c : {Cas{0, false}, Cas{1, false}, Cas{2, true}, Cas{3, true}}) {
    std::filesystem::remove(FFichier);
    TTraceSimple trace(u"TraceNiveaux", NomFichier(), false, 3, false);
    trace.Activer(c.Niveau);
    trace.Tracer(u"niveau deux", 2);
    trace.FormatterEtTracer(u"%s n°%d", {u"format", 2}, 2);
    trace.TracerSi(u"condition fausse", false, 0);
    EXPECT_EQ(LireFichier(FFichier), c.Ecrit ? "niveau deux\r\nformat n°2\r\n" : "") << c.Niveau;
  }
}

TEST_F(TraceSimple, LignesDeControleALActivationEtALaDesactivation) {
  {
    TTraceSimple trace(u"TraceControle", NomFichier(), false, 2, true);
    trace.Activer(3);
    trace.Activer(3);
    trace.Tracer(u"milieu", 1);
    trace.Desactiver();
    trace.Desactiver();
    trace.Tracer(u"perdue", 1);
    trace.Activer(1);
  }  // destruction turns the trace off, with its control line
  EXPECT_EQ(LireFichier(FFichier),
            "Trace activée (3).\r\nmilieu\r\nTrace désactivée.\r\nTrace activée (1).\r\nTrace désactivée.\r\n");
}

TEST_F(TraceSimple, LignesDateesIndenteesSansMarqueEtFichiersPrives) {
  TTraceSimple trace(u"TraceDatee", NomFichier(), true, 1, false);
  trace.Activer(1);
  trace.Indenter();
  trace.Tracer(u"décalée", 1);
  trace.Desindenter();
  trace.Desindenter();
  trace.Tracer(u"au bord", 1);
  const std::regex forme(
      R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d:\d{3} :   décalée\r\n\d\d/\d\d/\d{4} \d\d:\d\d:\d\d:\d{3} : au bord\r\n)");
  const std::string contenu = LireFichier(FFichier);
  EXPECT_TRUE(std::regex_match(contenu, forme)) << contenu;

  struct stat etat{};
  ASSERT_EQ(::stat(FFichier.c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(FFichier.parent_path().c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0700u);

  // Each line opens the file anew: a deleted file comes back with the next line.
  trace.Effacer();
  EXPECT_FALSE(std::filesystem::exists(FFichier));
  trace.Tracer(u"après", 1);
  EXPECT_NE(LireFichier(FFichier).find(" : après\r\n"), std::string::npos);
}

TEST_F(TraceSimple, ParNom) {
  TTraceSimple::Activer(u"TraceInconnue", 2);
  TTraceSimple::Tracer(u"TraceInconnue", u"rien", 0);
  TTraceSimple::FormatterEtTracer(u"TraceInconnue", u"%d", {1}, 0);
  EXPECT_EQ(TTraceSimple::TraceParNom(u"TraceInconnue"), nullptr);

  auto trace = std::make_unique<TTraceSimple>(u"TraceNommee", NomFichier(), false, 2, false);
  EXPECT_EQ(TTraceSimple::TraceParNom(u"TraceNommee"), trace.get());
  EXPECT_EQ(TTraceSimple::TraceParNom(u"tracenommee"), nullptr);
  TTraceSimple::Activer(u"TraceNommee", 2);
  TTraceSimple::Tracer(u"TraceNommee", u"par nom", 2);
  TTraceSimple::FormatterEtTracer(u"TraceNommee", u"valeur %d", {42}, 1);
  EXPECT_EQ(trace->NiveauActivation(), 2);
  EXPECT_EQ(LireFichier(FFichier), "par nom\r\nvaleur 42\r\n");
  trace.reset();
  EXPECT_EQ(TTraceSimple::TraceParNom(u"TraceNommee"), nullptr);
}

TEST_F(TraceSimple, DossierImpossibleNePerturbePasLAppelant) {
  // A regular file where the folder should be: the line is dropped quietly.
  std::ofstream(FDossier.Chemin() / "Journaux") << "bloque";
  TTraceSimple trace(u"TraceBloquee", NomFichier(), false, 1, true);
  EXPECT_NO_THROW(trace.Activer(1));
  EXPECT_NO_THROW(trace.Tracer(u"perdue", 1));
  EXPECT_FALSE(std::filesystem::exists(FFichier));
}

}  // namespace TraceSimpleTest
