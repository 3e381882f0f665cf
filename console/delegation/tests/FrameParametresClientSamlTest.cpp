// The SAML parameter window of a running controller's set, its identity
// provider's metadata checked by the controller: "Valider" waits for a
// provider contacted; of two quick checks only the latest's answer counts;
// an unreachable provider shows "Impossible de contacter le serveur SAML";
// a reachable one gives the login URL and the claims.  Its picture before
// any check is the approved one.
#include "console/delegation/FicheAS_ConfigClientSaml.h"
#include "console/delegation/FrameParametresClientSaml.h"
#include "console/delegation/GestionASDelegationsAuthentification.h"
#include "console/delegation/tests/MetadataFournisseurEssai.h"
#include "console/settings/tests/ControleurConnecteEssai.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "ui/base/QLGaugeInfinie.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLSkinPanel.h"

#include "ui/controls/tests/support/RepondreFiche.h"

#include <gtest/gtest.h>

namespace {

using namespace Quorlin;
using SCS = TypeStatutContactServeur;

class FenetreSamlReelle : public QuorlinTest::ControleurConnecteEssai::TEssaiControleurConnecte {
protected:
  void TearDown() override {
    if (FFenetre) FFenetre->Free();
    FFenetre = nullptr;
    TEssaiControleurConnecte::TearDown();
  }
  ::testing::AssertionResult Ouvrir() {
    if (::testing::AssertionResult r = Connecter(); !r) return r;
    auto* gestion = FEntite->GetObjet<TGestionASDelegationsAuthentification>();
    if (!gestion) return ::testing::AssertionFailure() << "no delegation management";
    gestion->Actualiser();
    TRef<IFournisseurInformationDelegation> f = gestion->CreerFournisseurNouveauxParametres(
        TypeDelegationAuthentification::daSAML);
    if (!f) return ::testing::AssertionFailure() << "no SAML provider";
    std::unique_ptr<TObjet> fenetre = f->CreerFrameParametres();
    FFenetre = dynamic_cast<TFrameParametresClientSamlVN*>(fenetre.release());
    if (!FFenetre) return ::testing::AssertionFailure() << "no SAML window";
    FFenetre->Initialiser(false, u"Définir une délégation Protocole SAML2", nullptr);
    FFenetre->Show();
    return ::testing::AssertionSuccess();
  }
  // Until the check under way is answered.
  bool AttendreReponse() {
    return FConsole->Attendre([&] { return FFenetre->Statut() != SCS::scs_EnCours; }, 60000);
  }
  TFrameParametresClientSamlVN* FFenetre = nullptr;
};

TEST_F(FenetreSamlReelle, VerificationDuServeurSaml) {
  QuorlinTest::MetadataFournisseurEssai::TPairMetadataFournisseur pair("fenetre-saml");
  const std::string erreur = pair.Preparer(FControleur.Banc.Certificats());
  ASSERT_TRUE(erreur.empty()) << erreur;
  ASSERT_TRUE(Ouvrir());
  EXPECT_EQ(FFenetre->Statut(), SCS::scs_Inconnu);
  EXPECT_FALSE(FFenetre->BtnOK()->Enabled());
  EXPECT_FALSE(FFenetre->BtnParametresIdentification()->Enabled());
  EXPECT_FALSE(FFenetre->PnlUrlLogin()->Visible());
  EXPECT_TRUE(QuorlinTest::ConformeAReference(*QuorlinTest::Capturer(FFenetre),
                                              QuorlinTest::DossierReferences() / "FenetreParametresSaml.png"));

  // Two checks in a row, the reachable provider first: its answer is not
  // the latest request's and changes nothing.
  int portFerme = 0;
  {
    QuorlinTest::Pairs::TDossier d("port-ferme");
    portFerme = QuorlinTest::Pairs::PortLibre();
  }
  FFenetre->EditUrlServeur()->SetText(pair.Url());
  ASSERT_TRUE(FFenetre->SortieUrlServeur());
  EXPECT_EQ(FFenetre->Statut(), SCS::scs_EnCours);
  EXPECT_TRUE(FFenetre->GaugeContactServeur()->Visible());
  FFenetre->EditUrlServeur()->SetText(u"https://127.0.0.1:" + IntToStr(portFerme) + u"/idp_md.xml");
  ASSERT_TRUE(FFenetre->SortieUrlServeur());
  ASSERT_TRUE(AttendreReponse());
  EXPECT_EQ(FFenetre->Statut(), SCS::scs_Erreur) << pair.Requetes();
  EXPECT_TRUE(FFenetre->LblErreurContactServeur()->Visible());
  EXPECT_EQ(FFenetre->LblErreurContactServeur()->Caption(), u"Impossible de contacter le serveur SAML");
  EXPECT_FALSE(FFenetre->GaugeContactServeur()->Visible());
  EXPECT_TRUE(FFenetre->EdtUrlLogin()->Text().empty());
  EXPECT_TRUE(FFenetre->Claims().empty());
  EXPECT_FALSE(FFenetre->BtnOK()->Enabled());

  FFenetre->EditUrlServeur()->SetText(pair.Url());
  ASSERT_TRUE(FFenetre->SortieUrlServeur());
  ASSERT_TRUE(AttendreReponse());
  EXPECT_EQ(FFenetre->Statut(), SCS::scs_Contacte) << pair.Requetes();
  EXPECT_FALSE(FFenetre->LblErreurContactServeur()->Visible());
  EXPECT_TRUE(FFenetre->PnlUrlLogin()->Visible());
  EXPECT_TRUE(StartsText(u"https://", FFenetre->EdtUrlLogin()->Text())) << U8(FFenetre->EdtUrlLogin()->Text());
  EXPECT_FALSE(FFenetre->Claims().empty());
  EXPECT_TRUE(FFenetre->BtnOK()->Enabled());
  EXPECT_TRUE(FFenetre->BtnParametresIdentification()->Enabled());
  // Downloading is for a read-only window.
  EXPECT_FALSE(FFenetre->BtnTelechargerMetadata()->Enabled());

  // The unique identifier's claim, in its own dialog: none read yet, the
  // provider's claims offered; "Valider" keeps the choice, "Annuler" not.
  const TypeTableauClaims claims = FFenetre->Claims();
  const auto ouvrir = [&](size_t AEntree, TModalResult AReponse) {
    std::vector<String> vus;
    String montre;
    QuorlinTest::RepondreFicheEnChaine<TFicheAS_ConfigClientSaml>(
        [&](TFicheAS_ConfigClientSaml* F) {
          ASSERT_TRUE(F->FrameClaims());
          EXPECT_EQ(F->Caption(), u"Identification des utilisateurs");
          EXPECT_TRUE(F->BtnValider()->Enabled());
          vus = F->FrameClaims()->Choix();
          montre = F->FrameClaims()->EdtClaimIdentifiantUnique()->Text();
          F->FrameClaims()->Choisir(AEntree);
        },
        AReponse);
    FFenetre->BtnParametresIdentification()->Click();
    EXPECT_EQ(vus.size(), claims.size());
    return montre;
  };
  ASSERT_GE(claims.size(), 2u);
  EXPECT_EQ(ouvrir(1, mrOk), u"Ne pas lire cet attribut");
  EXPECT_EQ(FFenetre->IdentifiantUnique(), claims[1].Uri);
  EXPECT_EQ(ouvrir(0, mrCancel), claims[1].Description.empty() ? claims[1].Uri : claims[1].Description);
  EXPECT_EQ(FFenetre->IdentifiantUnique(), claims[1].Uri);
}

} // namespace
