#include "foundation/FluxFichierPartage.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <memory>

using namespace Quorlin;

namespace FluxFichierPartageTest {
using QuorlinTest::TDossierTemporaire;
using M = TypeModeOuvertureFichier;

namespace {

bool Ouvrable(const String& AFichier, M AMode) {
  try {
    TFluxFichierPartage f(AFichier, ModeDOuverture(AMode));
    return true;
  } catch (const EFOpenError& e) {
    EXPECT_NE(e.Message().find(Res(RS_ViolationPartage)), String::npos) << U8(e.Message());
    return false;
  }
}

} // namespace

// Second opening while a first one is held, in every pair of modes: the
// sharing rules of the earlier programs.
TEST(FluxFichierPartage, ReglesDePartage) {
  TDossierTemporaire dossier;
  const String fichier = dossier.CheminChaine() + u"/donnees.dat";
  std::ofstream(U8(fichier)) << "abc";

  const M modes[] = {M::GOF_Aucun, M::GOF_LectureSeule, M::GOF_LectureEcriture, M::GOF_LectureEcritureExclusive,
                     M::GOF_LectureSeuleExclusive};
  // Rows: mode held; columns: mode asked, in the order above.
  const bool attendu[5][5] = {
      /* Aucun               */ {true, true, false, false, true},
      /* LectureSeule        */ {true, true, true, false, true},
      /* LectureEcriture     */ {false, true, false, false, false},
      /* LectureEcritureExcl */ {false, false, false, false, false},
      /* LectureSeuleExcl    */ {true, true, false, false, true},
  };
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) {
      SCOPED_TRACE(U8(NomValeur(modes[i]) + u" puis " + NomValeur(modes[j])));
      TFluxFichierPartage premier(fichier, ModeDOuverture(modes[i]));
      EXPECT_EQ(Ouvrable(fichier, modes[j]), attendu[i][j]);
    }
  // Closing releases everything.
  EXPECT_TRUE(Ouvrable(fichier, M::GOF_LectureEcritureExclusive));
}

TEST(FluxFichierPartage, LesReglesLientUnAutreProcessus) {
  TDossierTemporaire dossier;
  const String fichier = dossier.CheminChaine() + u"/donnees.dat";
  std::ofstream(U8(fichier)) << "abc";
  auto premier = std::make_unique<TFluxFichierPartage>(fichier, ModeDOuverture(M::GOF_LectureEcritureExclusive));

  auto essaiEnfant = [&]() {
    pid_t pid = fork();
    if (pid == 0) {
      try {
        TFluxFichierPartage f(fichier, ModeDOuverture(M::GOF_LectureSeule));
        _exit(0);
      } catch (...) {
        _exit(1);
      }
    }
    int etat = 0;
    waitpid(pid, &etat, 0);
    return WIFEXITED(etat) ? WEXITSTATUS(etat) : -1;
  };
  EXPECT_EQ(essaiEnfant(), 1);
  premier.reset();
  EXPECT_EQ(essaiEnfant(), 0);
}

TEST(FluxFichierPartage, LectureEcritureEtErreurs) {
  TDossierTemporaire dossier;
  const String fichier = dossier.CheminChaine() + u"/donnees.dat";
  std::ofstream(U8(fichier)) << "abc";
  {
    TFluxFichierPartage f(fichier, ModeDOuverture(M::GOF_LectureEcriture));
    f.Seek(0, TSeekOrigin::soEnd);
    f.WriteBuffer("de", 2);
    EXPECT_EQ(f.Size(), 5);
    f.SetPosition(0);
    char lu[5];
    f.ReadBuffer(lu, 5);
    EXPECT_EQ(std::string(lu, 5), "abcde");
  }
  TFluxFichierPartage lecture(fichier, ModeDOuverture(M::GOF_LectureSeule));
  EXPECT_EQ(lecture.Write("x", 1), 0) << "read-only access";
  EXPECT_THROW(TFluxFichierPartage(fichier + u".absent", ModeDOuverture(M::GOF_Aucun)), EFOpenError);
  EXPECT_THROW(TFluxFichierPartage(dossier.CheminChaine(), ModeDOuverture(M::GOF_Aucun)), EFOpenError);
}

}  // namespace FluxFichierPartageTest
