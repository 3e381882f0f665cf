// The password rules window against the real controller: the lifetime in
// months both ways, the clamps, the length, and the complexity criteria
// that may not fall below three.
#include "console/settings/tests/ControleurConnecteEssai.h"

#include "console/settings/ParametresSecuriteMotDePasse.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLNumericEdit.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"

namespace QuorlinTest::PolitiqueMotDePasseReelTest {

using namespace Quorlin;
using namespace QuorlinTest::ControleurConnecteEssai;
using O = TypeOptionGenerationMotDePasse;
constexpr TypeGenreIndividuAuthentifiable KAdmin = TypeGenreIndividuAuthentifiable::GIAU_Administratif;

TEST(DureeMotDePasse, JoursEnMois) {
  struct TCas {
    int32_t Jours;
    double Mois;
  };
  for (const TCas& c : {TCas{365, 365.0 / 31}, TCas{372, 12}, TCas{0, 1}, TCas{20, 1}, TCas{1116, 36}})
    EXPECT_DOUBLE_EQ(MoisDeDureeMotDePasse(c.Jours), c.Mois) << c.Jours;
}

class PolitiqueMotDePasseReelle : public TEssaiControleurConnecte {
protected:
  TypePolitiqueSecurite Politique() const { return Copie()->PolitiqueSecurite()->GetPolitique(KAdmin); }
};

TEST_F(PolitiqueMotDePasseReelle, DureeLongueurEtCriteres) {
  ASSERT_TRUE(Connecter());
  TRef<IServicePolitiqueSecurite> service = Copie()->GetServicePolitiqueSecurite();
  ASSERT_TRUE(service);
  // (The copy reads a stored 365 days as 372, the year of twelve months.)
  service->ModifierDureeMaximumMotDePasse(KAdmin, 400);
  ASSERT_TRUE(AttendreCopie([&] { return Politique().DureeMaximumMotDePasse == 400; }));
  ASSERT_TRUE(Politique().OptionsGenerationMotDePasse.Contient(O::OGMDP_AvecMelangeMinusculeMajuscule));
  ASSERT_EQ(Politique().PolitiqueChangementMotDePassePerime,
            TypePolitiqueChangementMotDePassePerime::PCMPP_ForcerChangement);

  std::unique_ptr<TFicheParametresSecuriteMotDePasse> fiche(Nouveau<TFicheParametresSecuriteMotDePasse>(nullptr));
  fiche->Initialiser(Base()->GestionBaseUtilisateurs(), InformationConsole().Get(), KAdmin);
  fiche->Construire();
  TFrameParametreMotDePasse* frame = fiche->Frame();
  EXPECT_EQ(fiche->Caption(), u"Règles de sécurité des mots de passe");
  EXPECT_TRUE(frame->Enabled());
  EXPECT_TRUE(frame->CBOptionCaractereLettre()->Enabled());
  EXPECT_TRUE(frame->SpinDureeMaxMdp()->Enabled());
  // 400 / 31 months, as the integer spin shows them.
  EXPECT_DOUBLE_EQ(frame->SpinDureeMaxMdp()->Value(), 12);
  const std::vector<String> tailles = frame->CBNbCaracteres()->Items();
  EXPECT_EQ(tailles, (std::vector<String>{u"12", u"14", u"16", u"18", u"20", u"22", u"24", u"26"}));
  EXPECT_EQ(frame->CBNbCaracteres()->ItemIndex(), 0);

  // Months typed, days sent: 31 a month, clamped to 1..36.
  struct TCas {
    double Mois;
    int32_t Jours;
    double Affiche;
  };
  for (const TCas& c : {TCas{40, 1116, 36}, TCas{12, 372, 12}, TCas{0, 31, 1}}) {
    SCOPED_TRACE(c.Mois);
    frame->SpinDureeMaxMdp()->SetValue(c.Mois);
    EXPECT_TRUE(AttendreCopie([&] { return Politique().DureeMaximumMotDePasse == c.Jours; }))
        << Politique().DureeMaximumMotDePasse;
    EXPECT_DOUBLE_EQ(frame->SpinDureeMaxMdp()->Value(), c.Affiche);
  }

  // The length chosen is sent.
  frame->CBNbCaracteres()->SetItemIndex(2);
  frame->CBNbCaracteresChange();
  EXPECT_TRUE(AttendreCopie([&] { return Politique().TailleMinMotDePasse == 16; }));

  // Four criteria to three: sent.  Three to two: refused, the box back.
  std::vector<String> messages;
  TRepondeurBoites repondeur({Noter(TRepondeurBoites::Fermeture(), messages)});
  frame->CBOptionCaractereSpecial()->SetChecked(false);
  EXPECT_TRUE(AttendreCopie(
      [&] { return !Politique().OptionsGenerationMotDePasse.Contient(O::OGMDP_AvecAuMoinsUnCaractereSpecial); }));
  EXPECT_TRUE(messages.empty());
  frame->CBOptionCaractereNumerique()->SetChecked(false);
  EXPECT_EQ(messages, std::vector<String>{u"Afin d'être conforme aux préconisations de la CNIL, vous devez conserver "
                                          u"au moins 3 critères de complexité."});
  EXPECT_TRUE(frame->CBOptionCaractereNumerique()->Checked());
  EXPECT_TRUE(Politique().OptionsGenerationMotDePasse.Contient(O::OGMDP_AvecAuMoinsUnChiffre));
  // The letter unticked takes the mixed case with it: two left, both back.
  TRepondeurBoites repondeur2({Noter(TRepondeurBoites::Fermeture(), messages)});
  frame->CBOptionCaractereLettre()->SetChecked(false);
  EXPECT_EQ(messages.size(), 2u);
  EXPECT_TRUE(frame->CBOptionCaractereLettre()->Checked());
  EXPECT_TRUE(frame->CBOptionMelangerMinusculeMajuscule()->Checked());

  // The window as it opens on those rules.
  fiche->Show();
  std::unique_ptr<TBitmap> image = Capturer(fiche.get());
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "FicheParametresSecuriteMotDePasse.png"));
}

} // namespace QuorlinTest::PolitiqueMotDePasseReelTest
