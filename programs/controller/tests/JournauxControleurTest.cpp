// What strangers can make the running controller write: a login name of any
// size, a body of any size, an envelope its parser refuses.  The journals
// keep a short, one-line trace of each; their folders stay bounded; what the
// caller reads back is the controller's own text.
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quorlin;
using namespace ControleurEssai;
using namespace SiteControleurEssai;

namespace JournauxControleurTest {

uintmax_t TailleDossier(const fs::path& ADossier) {
  uintmax_t total = 0;
  std::error_code erreur;
  for (auto it = fs::recursive_directory_iterator(ADossier, erreur); !erreur && it != fs::recursive_directory_iterator();
       it.increment(erreur))
    if (it->is_regular_file()) total += it->file_size();
  return total;
}

class JournauxControleur : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FSite.DemarrerApresPremierDemarrage(FBanc, FExecution));
    TReponseCurl creation;
    FSession = FSite.SessionPremierSuperAdministrateur("admin", "Un-secret-1234", &creation);
    ASSERT_FALSE(FSession.empty()) << creation.Corps << FExecution.Texte();
    FJournalOperations = FBanc.Chercher("JournalOperations.xml");
    ASSERT_FALSE(FJournalOperations.empty());
  }
  void TearDown() override {
    if (FExecution.Pid > 0) {
      EXPECT_TRUE(ArreterControleurProprement(FExecution));
    }
  }

  TReponseCurl Connexion(const std::string& ALogin, const std::string& AOptions = "") {
    return FSite.Soap("GestionUtilisateurs", "GetConnexionExterneAutorisee",
                      "<t:ALogin>" + ALogin + "</t:ALogin><t:AMotDePasse>mauvais</t:AMotDePasse>", "", AOptions);
  }

  TBancControleur FBanc;
  TExecution FExecution;
  TSiteControleurEssai FSite;
  std::string FSession;
  fs::path FJournalOperations;
};

TEST_F(JournauxControleur, LoginsAnonymesGeantsNeRemplissentPasLesJournaux) {
  const fs::path journaux = FJournalOperations.parent_path().parent_path();
  const uintmax_t avant = TailleDossier(journaux);
  // A body far larger than a login's arguments is refused before it is read
  // as XML, from anyone who sends it without a session.
  for (int i = 0; i < 40; ++i) {
    const TReponseCurl r = Connexion(std::string(1 << 20, char('a' + i % 26)) + std::to_string(i));
    EXPECT_EQ(r.Statut, 413) << i << " " << r.Corps.substr(0, 300);
  }
  // A name that fits the body's bound: its failure is journalled, cut, on
  // one line.
  const std::string nom = std::string(40000, 'z') + "&#10;fin";
  const TReponseCurl echec = Connexion(nom);
  EXPECT_NE(echec.Corps.find("permis de vous identifier"), std::string::npos) << echec.Corps.substr(0, 300);
  ASSERT_TRUE(AttendreTexteFichier(FJournalOperations, "Échec d'authentification avec l'identifiant zzz"));
  // The line of that name: its run of "z" then what follows up to the end of
  // the message.
  const std::string texte = LireFichierBanc(FJournalOperations);
  const std::string debut = "<MESSAGE>Échec d'authentification avec l'identifiant z";
  const size_t p = texte.find(debut);
  ASSERT_NE(p, std::string::npos);
  const size_t z = p + debut.size() - 1;
  const size_t finZ = texte.find_first_not_of('z', z);
  const size_t fin = texte.find("</MESSAGE>", z);
  ASSERT_NE(fin, std::string::npos);
  EXPECT_EQ(finZ - z, 256u);
  const std::string reste = texte.substr(finZ, fin - finZ);
  EXPECT_NE(reste.find("tronqué"), std::string::npos) << reste;
  EXPECT_EQ(reste.find("fin"), std::string::npos) << reste;
  // Whatever a journal of the controller got from all this, it is small.
  EXPECT_LT(TailleDossier(journaux), avant + 256 * 1024) << TailleDossier(journaux) - avant;
}

// A login that goes through and one that fails: both lines name where they
// came from.
TEST_F(JournauxControleur, LesConnexionsReussiesEtEchoueesNommentLeurProvenance) {
  const TReponseCurl reussie = FSite.Soap("GestionUtilisateurs", "GetConnexionExterneAutorisee",
                                          "<t:ALogin>admin</t:ALogin><t:AMotDePasse>Un-secret-1234</t:AMotDePasse>");
  EXPECT_EQ(reussie.Corps.find("permis de vous identifier"), std::string::npos) << reussie.Corps.substr(0, 300);
  Connexion("admin");
  for (const char* debut : {"Réussite authentification avec l'identifiant admin depuis ",
                            "Échec d'authentification avec l'identifiant admin depuis "}) {
    ASSERT_TRUE(AttendreTexteFichier(FJournalOperations, debut)) << LireFichierBanc(FJournalOperations);
    const std::string texte = LireFichierBanc(FJournalOperations);
    const size_t p = texte.find(debut) + std::string(debut).size();
    EXPECT_EQ(texte.substr(p, texte.find("</MESSAGE>", p) - p), "127.0.0.1.") << debut;
  }
}

// The first file below ADossier that holds ATexte; empty when none.
fs::path FichierContenant(const fs::path& ADossier, const std::string& ATexte) {
  for (const auto& f : fs::recursive_directory_iterator(ADossier))
    if (f.is_regular_file() && LireFichierBanc(f.path()).find(ATexte) != std::string::npos) return f.path();
  return {};
}

TEST_F(JournauxControleur, MotsDeLAnalyseurXmlGardesPourLeJournal) {
  // An envelope too deep for the parser, from a stranger and from the
  // super-administrator in his session.
  std::string profond;
  for (int i = 0; i < 300; ++i) profond += "<t:p>";
  for (int i = 0; i < 300; ++i) profond += "</t:p>";
  const TReponseCurl etranger = Connexion(profond);
  EXPECT_EQ(etranger.Statut, 500);
  EXPECT_NE(etranger.Corps.find("Enveloppe SOAP illisible."), std::string::npos) << etranger.Corps;
  for (const char* mot : {"XML_PARSE_HUGE", "depth", "256"})
    EXPECT_EQ(etranger.Corps.find(mot), std::string::npos) << mot << " " << etranger.Corps;
  const TReponseCurl administrateur = FSite.Soap("GestionUtilisateurs", "GetConnexionExterneAutorisee",
                                                 "<t:ALogin>" + profond + "</t:ALogin>", FSession);
  EXPECT_NE(administrateur.Corps.find("XML_PARSE_HUGE"), std::string::npos) << administrateur.Corps;
  // The parser's words are in the site's exceptions journal.
  ASSERT_TRUE(ArreterControleurProprement(FExecution));
  FExecution.Pid = -1;
  const fs::path journal = FichierContenant(FBanc.Etat(), "XML_PARSE_HUGE");
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ(journal.parent_path().filename(), "Exceptions") << journal;
}

} // namespace JournauxControleurTest
