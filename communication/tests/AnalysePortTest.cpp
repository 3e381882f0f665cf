/*
 * Checks how a port typed as text is classified, turned into a number and accepted or refused with
 * a message for the user. The text may be a number or a service name. The classification is tested
 * first, on both sides of its limits; the checks tested after it add the forbidden list and the
 * exact wording of the messages.
 */
#include "communication/AnalysePort.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace AnalysePortTest {
using QuorlinTest::MessageDe;

TEST(AnalysePort, GenreDuTexte) {
  using V = TypeValiditePort;
  // The limits are tried from both sides: 1023 and 1024, then 49151 and 49152. Empty text and "0"
  // both mean no port, while "ftp" goes through the service names and gives 21.
  struct TCas {
    const char16_t* Texte;
    V Genre;
    uint16_t Port;
  } cas[] = {
      {u"", V::vpAucun, 0},         {u"0", V::vpAucun, 0},          {u"21", V::vpReserve, 21},
      {u"1023", V::vpReserve, 1023}, {u"1024", V::vpEnregistre, 1024}, {u"49151", V::vpEnregistre, 49151},
      {u"49152", V::vpDynamique, 49152}, {u"65535", V::vpDynamique, 65535}, {u"70000", V::vpInvalide, 0},
      {u"-1", V::vpInvalide, 0},    {u"ftp", V::vpReserve, 21},     {u"pas-un-service", V::vpServiceInconnu, 0},
  };
  for (const auto& c : cas) {
    // Starts at 1, which no row expects, so the rows with port 0 prove that the output is written
    // even when the text is refused.
    uint16_t port = 1;
    EXPECT_EQ(AnalyserPort(c.Texte, port), c.Genre) << U8(c.Texte);
    EXPECT_EQ(port, c.Port) << U8(c.Texte);
  }
  EXPECT_EQ(PortEnTexte(0), u"");
  EXPECT_EQ(PortEnTexte(8295), u"8295");
  EXPECT_EQ(PortDepuisTexte(u"8295"), 8295);
  EXPECT_EQ(MessageDe([] { PortDepuisTexte(u"0"); }), u"0 n'est pas un numéro de port valide.");
}

TEST(AnalysePort, Verifications) {
  String m;
  // Acceptance and message are independent: a reserved port is accepted but comes with a warning.
  EXPECT_TRUE(VerifierNumeroPort(80, false, {}, m));
  EXPECT_EQ(m, u"80 est un numéro de port TCP réservé. Il est possible que cela pose des problèmes de compatibilité "
               u"avec d'autres applications.");
  // With the flag set the same port passes silently, and the message left by the previous call
  // must be cleared.
  EXPECT_TRUE(VerifierNumeroPort(80, true, {}, m));
  EXPECT_EQ(m, u"");
  // The list holds the ports refused in this context, and a port found in it is an error rather
  // than a warning.
  EXPECT_FALSE(VerifierNumeroPort(8080, false, {8080}, m));
  EXPECT_EQ(m, u"Le port 8080 n'est pas autorisé dans ce contexte");
  EXPECT_FALSE(VerifierNumeroPort(0, false, {}, m));
  EXPECT_EQ(m, u"0 n'est pas un numéro de port valide.");
  uint16_t port;
  EXPECT_FALSE(VerifierTextePort(u"inconnu-xyz", false, {}, port, m));
  EXPECT_EQ(m, u"Impossible de trouver le service inconnu-xyz. Vérifier l'orthographe ou définir le service.");
  EXPECT_FALSE(VerifierTextePort(u"70000", false, {}, port, m));
  EXPECT_EQ(m, u"70000 n'est pas un numéro de port valide.");
  EXPECT_TRUE(VerifierTextePort(u"8295", false, {}, port, m));
  EXPECT_EQ(port, 8295);
}

}  // namespace AnalysePortTest
