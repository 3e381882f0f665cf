// The user base's test scenarios: ten test users put at set distances from
// password expiry, so that expiry warnings, grace periods and forced changes
// can be watched on a test server.  The player, and the fixed password it
// gives, exist only while the test mode (the library option "debug") is on.
#pragma once

#include "application/ScenarioTest.h"
#include "sessions/login/Type_SecretAuthentification.h"

namespace Quorlin {

class TBaseXiUTI;

QL_RESSOURCE(UtilitairesScenarioTestUTI, RS_AucunGroupeAdministrateur,
             u"Aucun groupe d'utilisateurs n'a l'autorisation Administrateur : les utilisateurs de test ne peuvent "
             u"pas être affectés.")

// The security analysis of a user base, as the scenario asks for it: the
// analyser registers itself in the base's objects under this class.
class TAnalyseSecuriteBaseUTI : public TObjet {
  QL_CLASSE(TAnalyseSecuriteBaseUTI, TObjet)
public:
  virtual void AnalyserMaintenant() = 0;
};

class TUtilitaireScenarioTestUTI : public TUtilitaireScenarioTest {
  QL_CLASSE(TUtilitaireScenarioTestUTI, TUtilitaireScenarioTest)
public:
  // Registers itself in the base's objects under TUtilitaireScenarioTest;
  // the base frees it.
  explicit TUtilitaireScenarioTestUTI(TBaseXiUTI* ABaseXiUTI);
  // The player of the base when the test mode is on; otherwise nil and
  // nothing registered.
  static TUtilitaireScenarioTestUTI* CreerSiModeTest(TBaseXiUTI* ABaseXiUTI);

  // "Scénario non supporté" for any other scenario, and for every one when
  // the test mode is off.
  void JouerScenario(TypeGenreActionTest AScenario, const TBytes& AContenu) override;

private:
  TBaseXiUTI* FBaseXiUTI;
};

// The test users' password.
inline constexpr const char16_t* MotDePasseUtilisateursTest = u"59284716zZ##";

// "prefix_name", then "_suffix" when a suffix is given.
String NomUtilisateurTest(StringView APrefixe, StringView ANom, StringView ASuffixe = {});
// A personal test password that expired AJours days before AMaintenant (not
// yet expired when negative) under a maximum age of ADureeMax days; with
// ASignale, first signalled AJours days before today's midnight.
void DaterMotDePasseTest(TypeSecretAuthentification& ASecret, int32_t AJours, int32_t ADureeMax, bool ASignale,
                         TDateTime AMaintenant);
// Creates the missing test users through the base's services (in the
// caller's session), dates every test user's password, in one transaction,
// then runs the base's security analysis when it has one.
void MettreEnConditionMDPsExpires(TBaseXiUTI* ABaseXiUTI);

} // namespace Quorlin
