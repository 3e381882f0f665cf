// Which channel of a route gets the key: the last channel before the route's
// final interlocutors, its far end named by the interlocutor that follows it
// (or the caller itself when the route ends on a channel).
#include "communication/ChiffrementCanal.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace ChiffrementCanalTest {

namespace {

// 'I' an interlocutor step (its identifier's first byte is its position), 'C'
// a channel.
std::vector<TypeInfoEtapeItineraire> Itineraire(const std::string& AEtapes) {
  std::vector<TypeInfoEtapeItineraire> etapes;
  for (size_t i = 0; i < AEtapes.size(); ++i) {
    TypeInfoEtapeItineraire e;
    e.EstInterlocuteur = AEtapes[i] == 'I';
    if (e.EstInterlocuteur) e.IDInterlocuteur.D1 = static_cast<uint32_t>(i + 1);
    etapes.push_back(e);
  }
  return etapes;
}

TEST(ChiffrementCanal, TableDesItineraires) {
  TGUID soi;
  soi.D1 = 0xABCD;
  const struct {
    const char* Etapes;
    int Extremite;  // position + 1 of the far end's step, 0 for the caller, -1 refused
  } cas[] = {
      // A channel shows as its two ends, one step each.
      {"CCI", 3},     // one channel, then the correspondent: the far end is it
      {"CCII", 3},    // interlocutors past the channel's far end are skipped
      {"CCICCI", 6},  // the last channel of the route
      {"CC", 0},      // the route ends on a channel: the caller's own end
      {"ICC", 0},
      {"ICI", -1},    // a lone channel end
      {"CIC", -1},
      {"III", -1},    // no channel at all
      {"I", -1},
      {"", -1},
  };
  for (const auto& c : cas) {
    TGUID extremite;
    const bool identifie = IdentifierCanalAChiffrer(soi, Itineraire(c.Etapes), extremite);
    EXPECT_EQ(identifie, c.Extremite >= 0) << c.Etapes;
    if (c.Extremite == 0) { EXPECT_EQ(extremite, soi) << c.Etapes; }
    if (c.Extremite > 0) { EXPECT_EQ(extremite.D1, static_cast<uint32_t>(c.Extremite)) << c.Etapes; }
  }
}

TEST(ChiffrementCanal, SansInterlocuteurRienNEstIdentifie) {
  EXPECT_FALSE(EssayerChiffrerCanal(nullptr, TBytes(32, 1)));
  try {
    ChiffrerCanal(nullptr);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Le canal de communication à chiffrer n'a pas pu être identifié.");
  }
}

} // namespace

} // namespace ChiffrementCanalTest
