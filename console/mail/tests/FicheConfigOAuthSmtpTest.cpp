// The OAuth SMTP configuration dialog: which built-in application it offers
// (none without the settings), what shows for each grant, the buttons the
// tokens allow, and a request refused on incomplete settings.
#include "console/mail/FicheConfigOAuthSmtp.h"
#include "foundation/Temps.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/MessagesEssai.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace FicheConfigOAuthSmtpTest {

// The host for which the fixture declares built-in applications. A test that passes another host
// gets an account to which none of them applies.
constexpr const char16_t* KHoteService = u"smtp.service.example";

// The login serves both as the SMTP identifier and as the sender's address. An empty one therefore
// gives an account without identifier, which the buttons' test uses.
TypeParametresSmtp Parametres(const String& AServeur, const String& ALogin) {
  TypeParametresSmtp p;
  p.ConfigSmtp.NomServeur = AServeur;
  p.ConfigSmtp.Identifiant = TypeLoginOffusque::Create(ALogin);
  p.ConfigSmtp.ConfigOAuth.CompleterValeursParDefaut();
  TypeInfoExpediteurSmtp compte;
  compte.NomEtAdresse.Nom = u"Secrétariat";
  compte.NomEtAdresse.Adresse = ALogin;
  compte.Confirmes = true;
  p.ComptesExpediteur.AjouterInfoExpediteur(compte);
  return p;
}

// The built-in applications are a static member of the dialog class, shared by every dialog. The
// fixture saves them, puts in values of its own and restores them, so that no test leaves its
// settings to the next.
class FicheConfigOAuthSmtp : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    TypeApplicationsOAuthPredefinies& a = TFicheConfigOAuthSmtp::ApplicationsPredefinies;
    // The copy must be taken before the first assignment: "a" is a reference, so the lines below
    // write straight into the shared settings.
    FAnciennes = a;
    a.HoteSmtpService = KHoteService;
    a.HotePlateforme = u"https://login.service.example";
    a.UrlEtendueEnvoi = u"https://smtp.service.example";
    a.IdClientService = TypeLoginOffusque::Create(u"id-service").GetHexa();
    a.IdClientMinistere = TypeLoginOffusque::Create(u"id-ministere").GetHexa();
    a.SecretClientMinistere = TypeMotDePasseOffusque::Create(u"secret-ministere").GetHexa();
    a.DomainesMinistere = {u"@ac-exemple.fr", u"@education.example"};
    a.LibelleMinistere = u"- Application prédéfinie enregistrée par le ministère -";
  }
  void TearDown() override {
    // The dialogs go first, while the settings they were opened with and the base fixture's
    // environment are still in place.
    FFiches.clear();
    TFicheConfigOAuthSmtp::ApplicationsPredefinies = FAnciennes;
    TEssaiIhm::TearDown();
  }
  // The fixture keeps ownership and the caller gets a borrowed pointer, valid until TearDown.
  // Opening further dialogs does not invalidate earlier ones: when the vector grows it moves the
  // unique_ptrs, not the windows.
  TFicheConfigOAuthSmtp* Ouvrir(const TypeParametresSmtp& AParametres, bool AChoixScenario = true) {
    FFiches.emplace_back(Nouveau<TFicheConfigOAuthSmtp>(nullptr, nullptr, nullptr, nullptr, AParametres, u"",
                                                        AChoixScenario, nullptr));
    return FFiches.back().get();
  }
  TypeApplicationsOAuthPredefinies FAnciennes;
  std::vector<std::unique_ptr<TFicheConfigOAuthSmtp>> FFiches;
  TMessagesInstalles FMessages;
};

TEST_F(FicheConfigOAuthSmtp, UnNouveauCompteDuServiceOuvreSurLApplicationPredefinie) {
  TFicheConfigOAuthSmtp* f = Ouvrir(Parametres(KHoteService, u"jean@service.example"));
  EXPECT_EQ(f->Scenario(), TypeScenarioOAuth::soaCodeGrant);
  EXPECT_TRUE(f->AvecAppPredefinie());
  EXPECT_FALSE(f->gbAppPerso->Visible());
  EXPECT_TRUE(f->gbAppQuorlin->Visible());
  EXPECT_EQ(f->lbAppQuorlin->Caption(), u"- Application prédéfinie enregistrée par Quorlin -");
  // The address is the platform host from the settings followed by a path. Here the path starts
  // with "common"; a ministry login gets "organizations" in its place.
  EXPECT_EQ(f->edPointTermAutorisation->Text(), u"https://login.service.example/common/oauth2/v2.0/authorize");
  EXPECT_EQ(f->edPointTermJeton->Text(), u"https://login.service.example/common/oauth2/v2.0/token");
  // The scope joins the configured address, "/SMTP.Send" and offline_access, the standard scope
  // that asks for a refresh token.
  EXPECT_EQ(f->edEtendue->Text(), u"https://smtp.service.example/SMTP.Send offline_access");
  EXPECT_TRUE(f->cbPkce->Checked());
  // Ticked but greyed: with the built-in application PKCE is imposed, and the user cannot turn it
  // off.
  EXPECT_FALSE(f->cbPkce->Enabled());
  // Read back through ConfigOAuth as well, since what the dialog returns matters as much as what
  // it displays.
  const TypeConfigOAuthSmtp o = f->ConfigOAuth();
  EXPECT_EQ(EnClair(o.IdClient), u"id-service");
  EXPECT_TRUE(o.Pkce);
  // The device grant has its own built-in application.
  f->rbDeviceGrant->SetChecked(true);
  EXPECT_TRUE(f->AvecAppPredefinie());
  EXPECT_EQ(f->edPointTermPeripherique->Text(), u"https://login.service.example/common/oauth2/v2.0/devicecode");
  EXPECT_TRUE(f->pnPointTermPeripherique->Visible());
  EXPECT_FALSE(f->pnPointTermAutorisation->Visible());
}

TEST_F(FicheConfigOAuthSmtp, UnLoginDuMinistereNAQueLeCodeGrantPredefini) {
  TFicheConfigOAuthSmtp* f = Ouvrir(Parametres(KHoteService, u"prof@ac-exemple.fr"));
  EXPECT_TRUE(f->AvecAppPredefinie());
  EXPECT_EQ(f->lbAppQuorlin->Caption(), u"- Application prédéfinie enregistrée par le ministère -");
  EXPECT_EQ(f->edPointTermAutorisation->Text(), u"https://login.service.example/organizations/oauth2/v2.0/authorize");
  // Unlike the service's application, the ministry's is declared with a secret, which has to come
  // out in the resulting configuration.
  EXPECT_EQ(EnClair(f->ConfigOAuth().SecretClient), u"secret-ministere");
  f->rbDeviceGrant->SetChecked(true);
  // The same login loses its built-in application when the grant changes, so the choice depends on
  // host, login and grant together. The custom fields appear, and the button leading back is
  // hidden because there is nothing to go back to.
  EXPECT_FALSE(f->AvecAppPredefinie());
  EXPECT_TRUE(f->gbAppPerso->Visible());
  EXPECT_FALSE(f->btnVersAppQuorlin->Visible());
}

TEST_F(FicheConfigOAuthSmtp, UnIdentifiantIntegreNEstJamaisGardePourUnAutreHote) {
  TypeParametresSmtp p = Parametres(u"smtp.autre.example", u"jean@autre.example");
  // A saved configuration that holds the built-in identifier although its server is another host.
  p.ConfigSmtp.ConfigOAuth.IdClient = TypeLoginOffusque::Create(u"id-service");
  p.ConfigSmtp.ConfigOAuth.PointTermJeton = u"https://autre.example/token";
  TFicheConfigOAuthSmtp* f = Ouvrir(p);
  EXPECT_FALSE(f->AvecAppPredefinie());
  // Only the built-in identifier is dropped. The token endpoint, which belongs to the account's
  // own configuration, is kept as it was saved.
  EXPECT_TRUE(f->edIdClient->Text().empty());
  EXPECT_FALSE(f->btnVersAppQuorlin->Visible());
  EXPECT_EQ(f->edPointTermJeton->Text(), u"https://autre.example/token");
}

TEST_F(FicheConfigOAuthSmtp, SansReglagesAucuneApplicationPredefinie) {
  // Emptied after SetUp but before the dialog opens, because the dialog chooses its application
  // from these settings. The host and login are those of the first test, so the settings alone
  // make the difference.
  TFicheConfigOAuthSmtp::ApplicationsPredefinies = {};
  TFicheConfigOAuthSmtp* f = Ouvrir(Parametres(KHoteService, u"jean@service.example"));
  EXPECT_FALSE(f->AvecAppPredefinie());
  EXPECT_TRUE(f->gbAppPerso->Visible());
  EXPECT_FALSE(f->btnVersAppQuorlin->Visible());
  EXPECT_TRUE(f->edPointTermAutorisation->Text().empty());
}

TEST_F(FicheConfigOAuthSmtp, LesBoutonsSuiventLesJetons) {
  struct TCas {
    bool AvecJetons;
    int64_t Expiration;
    bool Actualiser, Tester;
  };
  // Expiry times are on the TickCountMs scale, in milliseconds. The second case expired one second
  // ago: refreshing is offered, testing is not. The third has an hour left, a margin that a slow
  // run cannot use up, and both are offered.
  const int64_t maintenant = TickCountMs();
  for (const TCas c : {TCas{false, 0, false, false}, TCas{true, maintenant - 1000, true, false},
                       TCas{true, maintenant + 3600000, true, true}}) {
    TypeParametresSmtp p = Parametres(KHoteService, u"jean@service.example");
    p.ConfigSmtp.ConfigOAuth.AvecJetons = c.AvecJetons;
    p.ConfigSmtp.ConfigOAuth.ExpirationJetonAcces = c.Expiration;
    TFicheConfigOAuthSmtp* f = Ouvrir(p);
    EXPECT_TRUE(f->btnTestEMail->Visible());
    EXPECT_EQ(f->btnActualiserJetons->Enabled(), c.Actualiser) << c.Expiration;
    EXPECT_EQ(f->btnTestEMail->Enabled(), c.Tester) << c.Expiration;
    // Called with position 0, rfind can only match at the very start, so this is a "begins with"
    // test; the rest of the caption is left free.
    EXPECT_EQ(f->lbInfoJetons->Caption().rfind(c.AvecJetons ? u"Il y a un jeton" : u"Il n'y a pas de jeton", 0), 0u);
  }
  // No account identifier: no test.
  EXPECT_FALSE(Ouvrir(Parametres(KHoteService, u""))->btnTestEMail->Visible());
}

TEST_F(FicheConfigOAuthSmtp, UneConfigurationIncompleteNeDemandeRien) {
  TFicheConfigOAuthSmtp::ApplicationsPredefinies = {};
  TFicheConfigOAuthSmtp* f = Ouvrir(Parametres(u"smtp.autre.example", u"jean@autre.example"));
  f->btnDemanderJetonsClick();
  f->btnActualiserJetonsClick();
  // One message for each of the two clicks, with the same text: requesting and refreshing both
  // check the configuration before doing anything else.
  EXPECT_EQ(FMessages.Messages->Textes(),
            (std::vector<String>{u"La configuration OAuth est incomplète.", u"La configuration OAuth est incomplète."}));
  EXPECT_EQ(FMessages.Messages->Vus[0].Genre, KGenreMessageErreur);
  EXPECT_FALSE(f->ConfigOAuth().AvecJetons);
}

} // namespace FicheConfigOAuthSmtpTest
