/*
 * Checks the start-up and shutdown of the application object, then the journal that writes to the
 * system journal. Start-up is judged by the exception Initialiser raises and by which services the
 * extensions dictionary knows before and after Finaliser. The journal is judged by the events that
 * reach a replaced sink. The dictionary and the sink are shared by the whole process, so each test
 * must put them back.
 */
#include "application/ApplicationCommune.h"
#include "communication/I_GestionnaireInterlocuteurs.h"
#include "common/foundation/ServiceQuorlin.h"
#include "platform/journal/JournalSysteme.h"

#include <gtest/gtest.h>

#include "tests/support/Support.h"

using namespace Quorlin;

namespace ApplicationCommuneTest {
using QuorlinTest::ClasseEtMessageDe;

namespace {

class TInformationEssai : public TInformationApplication {
public:
  TInformationEssai(const TypeVersion& AVersion, bool APaysParDefaut)
      : TInformationApplication(u"VARNELLE", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
                                AVersion, TypePlateforme::win64, TypePaysDistribution::FRANCE, 0) {
    // The country is the one already passed to the constructor, so only the true flag differs. It
    // alone makes Initialiser fail in the third case, whose version is the same as in the first.
    if (APaysParDefaut) SetPaysDistribution(TypePaysDistribution::FRANCE, true);
  }
};

class ApplicationCommune : public ::testing::Test {
protected:
  void SetUp() override { Remettre(); }
  void TearDown() override {
    Remettre();
    TServicesApplication::SetBouclePrincipaleActive(false);
  }
  static void Remettre() {
    TSingletonDictionnaireExtensions::Finaliser();
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  }
};

} // namespace

TEST_F(ApplicationCommune, LesVerificationsDeDemarrageArretentLInitialisation) {
  EXPECT_EQ(ClasseEtMessageDe([] { VerifierParseurXml(); }), u"");
  struct Cas {
    TypeVersion Version;
    bool PaysParDefaut;
    String Echec;
  };
  const Cas cas[] = {
      {TypeVersion{2024}, false, u""},
      // ICU is loaded here, so a version that needs it passes.
      {TypeVersion{2026}, false, u""},
      {TypeVersion{2024}, true, u"Exception: Installation incorrecte."},
  };
  for (const Cas& c : cas) {
    TRef<IInformationApplication> information(Nouveau<TInformationEssai>(c.Version, c.PaysParDefaut));
    {
      TApplicationCommuneQuorlin application(information.Get(), nullptr, false);
      EXPECT_EQ(ClasseEtMessageDe([&] { application.Initialiser(); }), c.Echec);
      TDictionnaireExtensions* d = application.DictionnaireExtensions();
      for (const TGUID& guid : {IGestionnaireInterlocuteurs::IID, IAdminJournalEvenement::IID})
        EXPECT_EQ(d->Connait(guid), c.Echec.empty());
      // The wait service is known even when Initialiser has failed, unlike the two above, so
      // Finaliser has something to withdraw in that case too.
      EXPECT_TRUE(d->Connait(IAttente::IID));
      application.Finaliser();
      for (const TGUID& guid : {IGestionnaireInterlocuteurs::IID, IAdminJournalEvenement::IID, IAttente::IID})
        EXPECT_FALSE(d->Connait(guid));
    }
    // The inner block has already destroyed the application, so the dictionary is reset only once
    // its user is gone, and the next case starts afresh.
    Remettre();
  }
}

TEST_F(ApplicationCommune, LeJournalProvisoireEcritDansLeJournalDuSysteme) {
  std::vector<TypeEvenementSysteme> ecrits;
  TypePuitsJournalSysteme ancien =
      DefinirPuitsJournalSysteme([&](const TypeEvenementSysteme& AEvenement) { ecrits.push_back(AEvenement); });
  TRef<IAdminJournalEvenement> journal(Nouveau<TAdminJournalEvenementSysteme>());
  journal->AjouterEvenement({u"HIST"}, 0, u"Démarrage du contrôleur");
  journal->AjouterEvenement({u"BASE", u"HIST"}, 2, u"Base illisible");
  journal->AjouterEvenement({}, 1, u"Compte bloqué");
  // The sink holds a reference to the local vector, so it must be replaced before the test
  // returns. Doing it ahead of the ASSERT covers the early exit as well.
  DefinirPuitsJournalSysteme(ancien);
  ASSERT_EQ(ecrits.size(), 3u);
  EXPECT_EQ(ecrits[0].Message, u"[HIST] Démarrage du contrôleur");
  EXPECT_EQ(ecrits[0].Genre, TypeGenreEvenementSysteme::gesInformation);
  // Each category becomes a bracketed prefix in list order, so BASE and HIST give "[BASE] [HIST]
  // ", and an empty list adds nothing. Levels 0, 1 and 2 become information, warning and error.
  EXPECT_EQ(ecrits[1].Message, u"[BASE] [HIST] Base illisible");
  EXPECT_EQ(ecrits[1].Genre, TypeGenreEvenementSysteme::gesErreur);
  EXPECT_EQ(ecrits[2].Message, u"Compte bloqué");
  EXPECT_EQ(ecrits[2].Genre, TypeGenreEvenementSysteme::gesAvertissement);
}

} // namespace ApplicationCommuneTest
