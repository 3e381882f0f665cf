// A data server's refusal to stop while clients are connected: its message
// from the counts, as the console shows it in the question.
#include "console/settings/ErreursActivationDesactivationVN.h"

#include "platform/rtl/Format.h"
#include "publication/ExtensionAdminPublicationRoduruziva.h"

#include <gtest/gtest.h>

namespace RefusArretServeurTest {

using namespace Quorlin;

// The six counts share one type, so swapped arguments would still compile; they follow the order
// of the assignments below. Decompte(0, 0, 0, 1, 0, 0) sets NbClientsEchangeData alone.
TypeDecompteSessions Decompte(int32_t ALourds, int32_t AHttp, int32_t AWeb, int32_t AEchange, int32_t ARelais,
                              int32_t AServeurs) {
  TypeDecompteSessions d;
  d.NbClientsLourd = ALourds;
  d.NbServeursHttp = AHttp;
  d.NbServicesWeb = AWeb;
  d.NbClientsEchangeData = AEchange;
  d.NbRelais = ARelais;
  d.NbServeurs = AServeurs;
  return d;
}

TEST(RefusArretServeur, LeMessageDitCeQuiEstConnecteEtDemandeConfirmation) {
  // The kind names come from NomGenre rather than literals, so rewording a name does not break the
  // expected texts.
  const String http = detail_extension_publication_vn::NomGenre(TypeGenreApplicationQuorlin::GAQ_ServeurHttp);
  const String echange =
      detail_extension_publication_vn::NomGenre(TypeGenreApplicationQuorlin::GAQ_ClientEchangeData);
  // With an empty name the expected sentences would lose their subject and could still match a
  // message built with the same gap.
  ASSERT_FALSE(http.empty());
  struct TCas {
    TypeDecompteSessions Decompte;
    String Message;
  };
  // The wording turns on the count: one HTTP server reads as the base being published, three as a
  // number of connected servers.
  const TCas cas[] = {
      {Decompte(2, 0, 0, 0, 0, 0), u"2 utilisateurs sont connectés.\r\nConfirmez-vous l'arrêt du serveur ?"},
      {Decompte(1, 0, 0, 0, 0, 0), u"Un utilisateur est connecté.\r\nConfirmez-vous l'arrêt du serveur ?"},
      {Decompte(0, 1, 0, 0, 0, 0),
       u"La base est publiée sur Internet avec " + http + u".\r\nConfirmez-vous l'arrêt du serveur ?"},
      {Decompte(0, 3, 0, 0, 0, 0), u"3 " + http + u" sont connectés.\r\nConfirmez-vous l'arrêt du serveur ?"},
      {Decompte(0, 0, 0, 1, 0, 0), echange + u" est connecté.\r\nConfirmez-vous l'arrêt du serveur ?"},
      // Relays and data servers alone stop nothing.
      {Decompte(0, 0, 0, 0, 4, 2), u""},
      {Decompte(0, 0, 0, 0, 0, 0), u""},
  };
  for (const TCas& c : cas) {
    // The refusal is built without being thrown. The name given here appears in none of the
    // expected messages.
    const EErreurArretMiseEnServiceClientsConnectesVN refus(u"Lycée", c.Decompte);
    EXPECT_EQ(refus.Message(), c.Message) << U8(c.Message);
    EXPECT_TRUE(refus.Titre().empty());
  }
}

} // namespace RefusArretServeurTest
