#include "foundation/InitialisationProcessus.h"

#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <string>

using namespace Quorlin;

namespace InitialisationProcessusTest {

TEST(InitialisationProcessus, EtapesDansLOrdreUneSeuleFois) {
  // Steps left by earlier tests of this process (the texts' loading) are not
  // this test's.
  try {
    ExecuterInitialisationProcessus();
  } catch (const Exception&) {
  }
  std::string ordre;
  AjouterEtapeInitialisation([&] { ordre += 'a'; });
  AjouterEtapeInitialisation([&] { ordre += 'b'; });
  // Prior steps (the options the others read) run first, whenever added.
  AjouterEtapeInitialisationPrealable([&] { ordre += '1'; });
  AjouterEtapeInitialisationPrealable([&] { ordre += '2'; });
  ExecuterInitialisationProcessus();
  EXPECT_EQ(ordre, "12ab");
  ExecuterInitialisationProcessus();  // emptied by the first run
  EXPECT_EQ(ordre, "12ab");
  ordre = "ab";

  // A failing step stops the chain and reaches the caller.
  AjouterEtapeInitialisation([] { throw Exception(u"traductions absentes"); });
  AjouterEtapeInitialisation([&] { ordre += 'c'; });
  EXPECT_THROW(ExecuterInitialisationProcessus(), Exception);
  EXPECT_EQ(ordre, "ab");
}

}  // namespace InitialisationProcessusTest
