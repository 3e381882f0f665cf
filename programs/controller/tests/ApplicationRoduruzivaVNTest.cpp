// The controller's application object in this process: its four phases
// leave no service of theirs behind.
#include "programs/controller/ApplicationRoduruzivaVN.h"

#include "communication/I_GestionnaireInterlocuteurs.h"
#include "console/foundation/ServiceQuorlin.h"
#include "foundation/DictionnaireExtensions.h"
#include "tests/support/Support.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/TableUTI_GroupeUtilisateurs.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"
#include "web/projects/GestionnaireMiseAJourFichiers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

using namespace Quorlin;

namespace ApplicationRoduruzivaVNTest {

namespace {

// The folders of the run are the test's; the environment is restored after.
class TEnvironnementControleur {
public:
  TEnvironnementControleur() {
    for (const char* v : {"STATE_DIRECTORY", "XDG_RUNTIME_DIR", "RUNTIME_DIRECTORY", "NOTIFY_SOCKET"}) {
      const char* ancien = std::getenv(v);
      FAnciens.emplace_back(v, ancien ? std::optional<std::string>(ancien) : std::nullopt);
    }
    std::filesystem::permissions(FDossier.Chemin(), std::filesystem::perms(0700));
    ::setenv("STATE_DIRECTORY", (FDossier.Chemin() / "etat").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (FDossier.Chemin() / "run").c_str(), 1);
    ::setenv("RUNTIME_DIRECTORY", (FDossier.Chemin() / "processus").c_str(), 1);
    ::unsetenv("NOTIFY_SOCKET");
  }
  ~TEnvironnementControleur() {
    for (const auto& [v, ancien] : FAnciens) {
      if (ancien) ::setenv(v, ancien->c_str(), 1);
      else ::unsetenv(v);
    }
  }

private:
  QuorlinTest::TDossierTemporaire FDossier;
  std::vector<std::pair<const char*, std::optional<std::string>>> FAnciens;
};

} // namespace

TEST(ApplicationRoduruzivaVN, FinaliserRetireToutCeQueLesPhasesOntEnregistre) {
  TEnvironnementControleur environnement;
  TSingletonDictionnaireExtensions::Finaliser();
  TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  {
    TRef<IInformationApplication> information(Nouveau<TInformationApplicationCommuneQuorlin>(
        TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, true, TypePaysDistribution::FRANCE,
        2));
    TApplicationRoduruzivaVN application(information.Get(), nullptr);
    application.Initialiser();
    application.Demarrer();
    std::vector<TGUID> enregistrees = application.ExtensionsEnregistrees();
    EXPECT_GE(enregistrees.size(), 6u);
    // And what the chain below registers for the controller.
    for (const TGUID& guid : {IAttente::IID, IGestionnaireInterlocuteurs::IID, IAdminJournalEvenement::IID})
      enregistrees.push_back(guid);
    for (const TGUID& guid : enregistrees) EXPECT_TRUE(application.DictionnaireExtensions()->Connait(guid));
    // The files kept up to date: the manager and its downloads folder.
    EXPECT_TRUE(application.DictionnaireExtensions()->Connait(IGestionnaireMiseAjourFichiers::IID));
    EXPECT_TRUE(std::filesystem::is_directory(
        U8(DossierTelechargementsMiseAJourFichiers(application.DossierSpecial()->GetDossierTravail()))));
    application.Arreter();
    application.Finaliser();
    for (const TGUID& guid : enregistrees)
      EXPECT_FALSE(application.DictionnaireExtensions()->Connait(guid)) << U8(guid.EnChaine());
    EXPECT_FALSE(application.DictionnaireExtensions()->Connait(IGestionnaireMiseAjourFichiers::IID));
  }
  TSingletonDictionnaireExtensions::Finaliser();
  TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  TServicesApplication::SetBouclePrincipaleActive(false);
}

// The first start creates the base (code 4) with the three groups and
// seven policies of a new base; the next one reads it (code 1).
TEST(ApplicationRoduruzivaVN, LaBaseCreeeAuPremierDemarrageEstRelueEnsuite) {
  TEnvironnementControleur environnement;
  for (const int32_t attendu : {int32_t(robuCreee), int32_t(robuLue)}) {
    SCOPED_TRACE(attendu);
    TSingletonDictionnaireExtensions::Finaliser();
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
    {
      TRef<IInformationApplication> information(Nouveau<TInformationApplicationCommuneQuorlin>(
          TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, true, TypePaysDistribution::FRANCE,
          2));
      TApplicationRoduruzivaVN application(information.Get(), nullptr);
      application.Initialiser();
      application.Demarrer();
      EXPECT_EQ(application.ResultatOuvertureBase(), attendu);
      TRef<IGestionNetBaseUtilisateurs> gestion;
      ASSERT_TRUE(application.GetExtension(gestion, true));
      EXPECT_EQ(gestion->BaseXiUTI()->GroupeUtilisateurs()->NbArticles(), 3);
      EXPECT_EQ(gestion->BaseXiUTI()->PolitiqueSecurite()->NbArticles(), 7);
      gestion = nullptr;
      application.Arreter();
      application.Finaliser();
    }
    TSingletonDictionnaireExtensions::Finaliser();
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
    TServicesApplication::SetBouclePrincipaleActive(false);
  }
}

} // namespace ApplicationRoduruzivaVNTest
