// A rich client logging in to the running controller with the own password
// protocol: its session serves it only once its account's securing is done.
// A fresh account must first choose its double-authentication strategy from
// the workstation it names; until then only the securing dialog's calls go
// through.  The choice recorded, the session serves the client, and the next
// login from that account asks nothing more.
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/ControleurAdminTcpEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"
#include "sessions/securing/I_ServiceGestionSecurisationCompte.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace ConsoleLoginEssai;
using namespace ControleurEssai;

namespace SecurisationClientControleurTest {

constexpr char KVariablePortSecurisation[] = "QUORLIN_ESSAI_PORT_SECURISATION";
constexpr int32_t KRolesClientLourdSecurisation = 0x10;
constexpr const char16_t* KRefusNonAuthentifie = u"L'accès est interdit aux utilisateurs non authentifiés.";
constexpr const char16_t* KPoste = u"{6B1D2E40-7C3A-4F19-9E85-2A0C4D6B8E13}";

using M = TypeModeGestionDoubleAuthentification;
using A = TypeActionIHMSecurisationCompte;

TEST(SecurisationClientControleur, UnClientLourdTermineLaSecurisationDeSonCompteAvantDEtreServi) {
  TBancControleur banc;
  fs::path travail;
  ASSERT_NO_FATAL_FAILURE(LancerEnfantSurControleurAdminTcp(
      banc, travail, "SecurisationClientControleurEnfant.DISABLED_SecurisationClientLourd",
      KVariablePortSecurisation));
}

namespace {

struct TClientLourdEssai {
  TClientLourdEssai(IAttente* AAttente, uint16_t APort)
      : Pair(AAttente, APort, TypeGenreApplicationQuorlin::GAQ_Client, KRolesClientLourdSecurisation) {}
  TResultatLoginEssai Loguer(const String& AMotDePasse = u"Un-secret-1234") {
    TRef<IServiceLoginQuorlin> login = Pair.Service<IServiceLoginQuorlin>();
    if (!login) return {};
    return LoguerEssai(Pair, login.Get(), u"admin", AMotDePasse, TypeGenreApplicationQuorlin::GAQ_Client,
                       TypeModeDeLogin::ML_ModeAdministratif, KPoste);
  }
  TRef<IServiceGestionSecurisationCompte> Securisation() { return Pair.Service<IServiceGestionSecurisationCompte>(); }
  // A call of the session's own: empty when it was served.
  String Preferences(TypeInfosSaisiePreferencesSecurisationCompte* ALues = nullptr) {
    return QuorlinTest::MessageDe([&] {
      const TypeInfosSaisiePreferencesSecurisationCompte p = Securisation()->GetInfosPourSaisiePreferences();
      if (ALues) *ALues = p;
    });
  }
  TPairControleurEssai Pair;
};

} // namespace

TEST(SecurisationClientControleurEnfant, DISABLED_SecurisationClientLourd) {
  const char* port = std::getenv(KVariablePortSecurisation);
  ASSERT_NE(port, nullptr) << "run by UnClientLourdTermineLaSecurisationDeSonCompteAvantDEtreServi";
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  const uint16_t p = static_cast<uint16_t>(std::atoi(port));
  {
    TClientLourdEssai client(attente.Get(), p);
    ASSERT_TRUE(client.Pair.Connecter());
    ASSERT_TRUE(client.Securisation());
    EXPECT_EQ(client.Preferences(), KRefusNonAuthentifie);

    const TResultatLoginEssai r = client.Loguer();
    ASSERT_EQ(r.Resultat, TypeResultatReponseLogin::RRL_LoginOk);
    ASSERT_FALSE(r.Jeton.EstVide());
    // The account has no strategy yet and the policy offers three: the
    // client must choose one first.
    EXPECT_TRUE(r.Securisation.Infos.ActionAFaire(A::AIHMSC_ChoixStrategie));
    EXPECT_TRUE(r.Securisation.ModesPossibles.Contient(M::MGDA_Inactive));
    EXPECT_EQ(client.Preferences(), KRefusNonAuthentifie);

    // No strategy chosen: the dialog is refused and the session stays
    // closed.
    EXPECT_EQ(U8(TerminerSecurisationEssai(client.Pair, KPoste, M::MGDA_PasEncoreChoisi)),
              "Les vérifications de double-authentification ont échoué.");
    EXPECT_EQ(client.Preferences(), KRefusNonAuthentifie);

    EXPECT_EQ(U8(TerminerSecurisationEssai(client.Pair, KPoste)), "");
    TypeInfosSaisiePreferencesSecurisationCompte preferences;
    EXPECT_EQ(client.Preferences(&preferences), u"");
    EXPECT_EQ(preferences.ModeChoisi, M::MGDA_Inactive);
  }
  {
    // The strategy is the account's: the next login from it is served at
    // once.
    TClientLourdEssai client(attente.Get(), p);
    ASSERT_TRUE(client.Pair.Connecter());
    const TResultatLoginEssai r = client.Loguer();
    ASSERT_EQ(r.Resultat, TypeResultatReponseLogin::RRL_LoginOk);
    EXPECT_FALSE(r.Securisation.Infos.AuMoinsUneActionEstNecessaire());
    EXPECT_EQ(client.Preferences(), u"");
  }
}

} // namespace SecurisationClientControleurTest
