/*
 * Fills one client table with a relay, two clients behind it and a direct client, then checks that
 * each way of searching it agrees on the numbers Ajouter returned. Searches by identifier, socket
 * and server identifier give 0 when nothing matches. The later steps modify and delete records in
 * that same table, so they rely on the order in which the test runs.
 */
#include "communication/Tables_CommIP.h"

#include "platform/reseau/CustomWinSocket.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace Tables_CommIPTest {

namespace {

// Carries no data: the table test needs only distinct addresses to search by.
class TSocketMuet : public TCustomWinSocket {
public:
  int32_t ReceiveLength() override { return 0; }
  int32_t ReceiveBuf(void*, int32_t) override { return -1; }
  int32_t SendBuf(const void*, int32_t) override { return -1; }
};

// ConnexionDirecte follows from the socket: a client given nullptr counts as reached through its
// parent. Only the first and last address bytes are set here, so two clients with the same
// ADernierOctet share an address.
TypeClientIP Client(TypeIdentConnexion AIdent, TypeIdentConnexion AParent, TCustomWinSocket* ASocket,
                    TypeIdentConnexion AIdentServeur = 0, uint8_t ADernierOctet = 1) {
  TypeClientIP c;
  c.IdentConnexion = AIdent;
  c.IdentConnexionParent = AParent;
  c.SocketClient = ASocket;
  c.IdentConnexionServeur = AIdentServeur;
  c.ConnexionDirecte = ASocket != nullptr;
  auto& v4 = reinterpret_cast<TypeAdresseSocketIPv4&>(c.Adresse);
  v4.Famille = FamilleIPv4;
  v4.Adresse[0] = 10;
  v4.Adresse[3] = ADernierOctet;
  return c;
}

// A relay (1) with two clients behind it, and a direct client (4) sharing
// nothing with them.
TEST(TablesCommIP, RechercheParIdentSocketIdentServeurRelaisEtAdresse) {
  TSocketMuet socketRelais, socketDirect;
  TXiClientConnecte table;
  const uint32_t relais = table.Ajouter(Client(1, 1, &socketRelais, 0, 7));
  // Identifier 3 goes in before 2, so the list expected below, b then a, follows the identifiers
  // and not the insertions.
  const uint32_t a = table.Ajouter(Client(3, 1, nullptr, 30, 7));
  const uint32_t b = table.Ajouter(Client(2, 1, nullptr, 20, 8));
  const uint32_t direct = table.Ajouter(Client(4, 4, &socketDirect, 0, 9));
  ASSERT_NE(relais * a * b * direct, 0u);
  // An identifier is unique.
  EXPECT_EQ(table.Ajouter(Client(2, 2, nullptr)), 0u);

  TypeClientIP trouve;
  EXPECT_EQ(table.TrouverParIdent(2, trouve), b);
  EXPECT_EQ(trouve.IdentConnexionServeur, 20);
  // A failed search also clears the record: trouve still held client 2 from the search before.
  EXPECT_EQ(table.TrouverParIdent(5, trouve), 0u);
  EXPECT_EQ(trouve.IdentConnexion, 0);
  EXPECT_EQ(table.TrouverParSocket(&socketDirect, trouve), direct);
  EXPECT_EQ(table.TrouverParSocket(&socketRelais, trouve), relais);
  EXPECT_EQ(table.TrouverParIdentServeur(30, trouve), a);
  EXPECT_EQ(table.TrouverParIdentServeur(31, trouve), 0u);

  // The clients behind the relay, the relay itself left out.
  EXPECT_EQ(table.NumerosDerriereRelais(1), (std::vector<uint32_t>{b, a}));
  EXPECT_EQ(table.NombreDerriereRelais(1), 2u);
  // Client 4 is its own parent, yet is not listed behind itself.
  EXPECT_TRUE(table.NumerosDerriereRelais(4).empty());
  EXPECT_EQ(table.NombreDerriereRelais(4), 0u);

  // The key has zero identifiers and no socket, so the address alone selects the relay and a, both
  // ending in 7.
  EXPECT_EQ(table.ParAdresse.ChercherNumeros(Client(0, 0, nullptr, 0, 7)), (std::vector<uint32_t>{relais, a}));

  // Written back without its socket, the direct client is found by identifier only.
  TypeClientIP sansSocket = table.Lire(direct);
  sansSocket.SocketClient = nullptr;
  ASSERT_TRUE(table.Modifier(direct, sansSocket));
  EXPECT_EQ(table.TrouverParSocket(&socketDirect, trouve), 0u);
  EXPECT_EQ(table.TrouverParIdent(4, trouve), direct);

  table.Supprimer({b});
  EXPECT_EQ(table.NumerosDerriereRelais(1), std::vector<uint32_t>{a});
}

} // namespace

}  // namespace Tables_CommIPTest
