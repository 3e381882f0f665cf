/*
 * Checks how an application object puts its services into the process-wide extension dictionary
 * and takes them out again. The tests create an application, read the dictionary through it or
 * through TSingletonDictionnaireExtensions, then finalise or destroy it and look again. Creation
 * registers the objects it is given, while Initialiser adds the special folders and what depends
 * on them. As the dictionary and its owner thread are global state, the fixture resets both around
 * each test.
 */
#include "application/ApplicationQuorlin.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/I_JournalEvenements.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>
#include "tests/support/Support.h"

using namespace Quorlin;

namespace ApplicationQuorlinTest {
using QuorlinTest::ClasseEtMessageDe;

namespace {

class ApplicationQuorlin : public ::testing::Test {
protected:
  void SetUp() override { Remettre(); }
  void TearDown() override { Remettre(); }
  // Emptying the dictionary is not enough: the thread recorded as its owner survives too, and an
  // access from any other thread is refused with an exception.
  static void Remettre() {
    TSingletonDictionnaireExtensions::Finaliser();
    TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  }
  static TInformationApplication* NouvelleInformation() {
    return Nouveau<TInformationApplication>(u"VARNELLE", TypeProduitQuorlin::PQL_VN,
                                            TypeGenreApplicationQuorlin::GAQ_Roduruziva,
                                            TypeVersion{2024}, TypePlateforme::win64,
                                            TypePaysDistribution::FRANCE, 0);
  }
};

struct TSupprimeur {
  void operator()(TApplicationQuorlin* A) const { delete A; }
};
using TApplication = std::unique_ptr<TApplicationQuorlin, TSupprimeur>;

} // namespace

TEST_F(ApplicationQuorlin, EnregistreEtRetireSesServices) {
  struct Cas { bool information, contexte, informationVue, contexteVu; };
  // The context is registered only together with an information object: {false, true} gives a
  // context alone and expects neither service to be found.
  for (Cas c : {Cas{true, true, true, true}, Cas{true, false, true, false}, Cas{false, true, false, false},
                Cas{false, false, false, false}}) {
    SCOPED_TRACE(testing::Message() << c.information << c.contexte);
    auto* information = NouvelleInformation();
    auto* contexte = Nouveau<TContexteExecution>(0, u"id");
    // These references keep both objects alive after the application is gone, so that their counts
    // can still be read below the inner block.
    TRef<IInformationApplication> refInformation(information);
    TRef<IContexteExecution> refContexte(contexte);
    TDictionnaireExtensions* dictionnaire = nullptr;
    {
      TApplication application(new TApplicationQuorlin(c.information ? information : nullptr,
                                                       c.contexte ? contexte : nullptr, true));
      dictionnaire = application->DictionnaireExtensions();
      EXPECT_EQ(dictionnaire, TSingletonDictionnaireExtensions::GetDictionnaireExtensions(false));
      EXPECT_EQ(dictionnaire->Connait(IInformationApplication::IID), c.informationVue);
      EXPECT_EQ(dictionnaire->Connait(IContexteExecution::IID), c.contexteVu);
      EXPECT_TRUE(application->SurchargeRepertoiresWindows());
      TRef<IContexteExecution> lu;
      EXPECT_EQ(application->GetExtension(lu, true), c.contexteVu);
      if (c.informationVue) {
        EXPECT_EQ(application->InformationApplication()->GetNom(), u"VARNELLE");
      }
      // One count is the test's own reference; the second exists only when the object was handed
      // to the application, and lasts as long as the application does.
      EXPECT_EQ(information->CompteurReferences(), c.informationVue ? 2 : 1);
    }
    // Services released, and the dictionary freed with the early finalisation.
    EXPECT_EQ(information->CompteurReferences(), 1);
    EXPECT_EQ(contexte->CompteurReferences(), 1);
    // The singleton is asked again because the pointer taken inside the block no longer refers to
    // a living dictionary.
    EXPECT_TRUE(TSingletonDictionnaireExtensions::GetDictionnaireExtensions(false)->EstVide());
  }
}

TEST_F(ApplicationQuorlin, SansServicesEnDoubleNiAutreThread) {
  TRef<IInformationApplication> information(NouvelleInformation());
  // Takes the identifier before the application can register its own service under it, so the
  // constructor meets a duplicate. Which object is registered does not matter, only that the place
  // is occupied.
  TSingletonDictionnaireExtensions::AjouterExtension(ISurchargeRepertoiresWindows::IID, information.Get());
  // A failed creation is undone as its destruction would be: services removed,
  // dictionary freed.
  EXPECT_EQ(ClasseEtMessageDe([&] { TApplication a(new TApplicationQuorlin(information.Get(), nullptr, false)); }),
            u"EListError: Doublons non autorisés");
  EXPECT_TRUE(TSingletonDictionnaireExtensions::GetDictionnaireExtensions(false)->EstVide());

  String message;
  // The exception becomes text on the second thread, because one that left a std::thread function
  // would end the whole process. The join comes before message is read.
  std::thread([&] { message = ClasseEtMessageDe([] { TApplication a(new TApplicationQuorlin(nullptr, nullptr, false)); }); })
      .join();
  EXPECT_EQ(message, u"Exception: On ne doit pas accéder aux extensions plusieurs threads.");
}

TEST_F(ApplicationQuorlin, InitialiserEnregistreLesDossiersSpeciaux) {
  {
    TApplication application(new TApplicationQuorlin(nullptr, nullptr, false));
    application->Initialiser();
    // Without an information object, Initialiser registers no special folders, so asking for them
    // raises an error that names the missing interface.
    EXPECT_EQ(ClasseEtMessageDe([&] { application->DossierSpecial(); }),
              u"EExtensionNonSupportee_GraveNePasIgnorer: Extension non recensée "
              u"{97D44588-E77B-4674-AF7C-41BC63C241CF}");
    application->Finaliser();
  }
  TRef<IInformationApplication> information(NouvelleInformation());
  TApplication application(new TApplicationQuorlin(information.Get(), nullptr, false));
  // The override replaces only the root of the common data folder. The product level then adds
  // Quorlin and the name from NouvelleInformation: /srv/donnees becomes
  // /srv/donnees/Quorlin/VARNELLE/.
  application->SurchargeRepertoiresWindows()->AjouterSurcharge(u"CSIDL_COMMON_APPDATA", u"/srv/donnees");
  application->Initialiser();
  TRef<IDossierSpecial> dossier = application->DossierSpecial();
  EXPECT_EQ(dossier->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_Produit, 0, u""),
            u"/srv/donnees/Quorlin/VARNELLE/");
  // A second initialisation keeps the registered one.
  application->Initialiser();
  EXPECT_TRUE(application->DossierSpecial() == dossier);
  // The settings files' list and the event journal come with the folders.
  for (const TGUID& guid : {IListePersistanceParametresApplicatif::IID, IJournalEvenements::IID})
    EXPECT_TRUE(application->DictionnaireExtensions()->Connait(guid));
  application->Finaliser();
  // The local reference still holds the folders object here, so this checks its removal from the
  // dictionary and not the end of its life.
  for (const TGUID& guid : {IDossierSpecial::IID, IListePersistanceParametresApplicatif::IID, IJournalEvenements::IID})
    EXPECT_FALSE(application->DictionnaireExtensions()->Connait(guid));
}

}  // namespace ApplicationQuorlinTest
