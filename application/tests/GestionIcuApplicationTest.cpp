#include "application/ApplicationQuorlin.h"
#include "foundation/GestionIcu.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Quorlin;

namespace GestionIcuApplicationTest {

// The application's initialisation creates the collation service, which
// takes over the locale comparisons until the finalisation removes it.
TEST(ApplicationGestionIcu, EnregistreeALInitialisationRetireeALaFinalisation) {
  TSingletonDictionnaireExtensions::Finaliser();
  TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
  ASSERT_EQ(GetIntercepteurCompareString(), nullptr);
  {
    std::unique_ptr<TApplicationQuorlin> application(new TApplicationQuorlin(nullptr, nullptr, true));
    application->Initialiser();
    TRef<IGestionIcu> gestion;
    ASSERT_TRUE(application->GetExtension(gestion, true));
    EXPECT_EQ(gestion->IcuDisponible(), GetIntercepteurCompareString() != nullptr);
    // A second initialisation keeps the registered service.
    application->Initialiser();
    TRef<IGestionIcu> encore;
    application->GetExtension(encore, true);
    EXPECT_TRUE(encore == gestion);
    gestion = nullptr;
    encore = nullptr;
    application->Finaliser();
    EXPECT_FALSE(application->DictionnaireExtensions()->Connait(IGestionIcu::IID));
    EXPECT_EQ(GetIntercepteurCompareString(), nullptr);
  }
  TSingletonDictionnaireExtensions::Finaliser();
  TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
}

}  // namespace GestionIcuApplicationTest
