// The password change window against the real controller: the current
// password checked at validation only (three wrong ones close it), rules
// that fail send nothing, a change the controller refuses is said and the
// window stays, an accepted one reaches the copy.
#include "console/settings/tests/ControleurConnecteEssai.h"

#include "console/settings/ContraintesMotDePasse.h"
#include "console/settings/EcranMotDePasse.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"

namespace QuorlinTest::EcranMotDePasseReelTest {

using namespace Quorlin;
using namespace QuorlinTest::ControleurConnecteEssai;
constexpr TypeGenreIndividuAuthentifiable KAdmin = TypeGenreIndividuAuthentifiable::GIAU_Administratif;

class EcranMotDePasseReel : public TEssaiControleurConnecte {
protected:
  std::unique_ptr<TEcranMotDePasse> Ecran() {
    std::unique_ptr<TEcranMotDePasse> e(Nouveau<TEcranMotDePasse>(nullptr, Base()->GestionBaseUtilisateurs()));
    e->Show();
    return e;
  }
  static TModalResult Valider(TEcranMotDePasse* E, const String& AAncien, const String& ANouveau,
                              const String& AConfirmation) {
    E->POldPassword()->SetText(AAncien);
    E->PNewPassword()->SetText(ANouveau);
    E->PConfirmation()->SetText(AConfirmation);
    E->BValiderClick();
    return E->ModalResult();
  }
};

TEST_F(EcranMotDePasseReel, VerificationsRefusEtChangement) {
  ASSERT_TRUE(Connecter());
  std::vector<String> messages;
  TRepondeurBoites repondeur;
  for (int i = 0; i < 8; ++i) repondeur.Ajouter(Noter(TRepondeurBoites::Fermeture(), messages));

  auto ecran = Ecran();
  EXPECT_EQ(ecran->Caption(), u"Édition du mot de passe");
  EXPECT_EQ(ecran->PUserName()->Text(), KLoginAdmin);
  EXPECT_FALSE(ecran->PUserName()->Enabled());
  // Nothing checked while typing: every edit open, a wrong current
  // password included.
  ecran->POldPassword()->SetText(u"pas le bon");
  EXPECT_TRUE(ecran->PNewPassword()->Enabled());
  EXPECT_TRUE(ecran->PConfirmation()->Enabled());
  EXPECT_TRUE(ecran->VerifierAncienMotDePasse(KMotDePasseAdmin));
  EXPECT_FALSE(ecran->VerifierAncienMotDePasse(u"pas le bon"));
  // The rules with the names' line.
  EXPECT_NE(ecran->Viewer()->HTML().find(u"être différent du nom et de l'identifiant"), String::npos);

  // Two wrong current passwords: said, counted, the window stays.
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(Valider(ecran.get(), u"pas le bon", u"Nouveau-secret-42", u"Nouveau-secret-42"), mrNone);
  EXPECT_EQ(messages, (std::vector<String>(2, u"Mot de passe actuel incorrect !")));
  EXPECT_EQ(ecran->EssaisRestants(), 1);
  messages.clear();

  // Rules failed: marked, nothing sent.
  EXPECT_EQ(Valider(ecran.get(), KMotDePasseAdmin, u"court", u"court"), mrNone);
  EXPECT_NE(ecran->Viewer()->HTML().find(u"CocheCroixRouge"), String::npos);
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(ecran->VerifierAncienMotDePasse(KMotDePasseAdmin));

  // The controller asks more than the rules the window read: its refusal
  // is said and the window stays.
  TRef<IServicePolitiqueSecurite> politiques = Copie()->GetServicePolitiqueSecurite();
  ASSERT_TRUE(politiques);
  politiques->ModifierTailleMinMotDePasse(KAdmin, 20);
  ASSERT_TRUE(AttendreCopie(
      [&] { return Copie()->PolitiqueSecurite()->GetPolitique(KAdmin).TailleMinMotDePasse == 20; }));
  EXPECT_EQ(Valider(ecran.get(), KMotDePasseAdmin, u"Nouveau-secret-42", u"Nouveau-secret-42"), mrNone);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(u"Modification impossible !"), String::npos) << U8(messages[0]);
  EXPECT_TRUE(ecran->VerifierAncienMotDePasse(KMotDePasseAdmin));
  messages.clear();

  // Accepted: the copy holds the new password.
  politiques->ModifierTailleMinMotDePasse(KAdmin, 12);
  ASSERT_TRUE(AttendreCopie(
      [&] { return Copie()->PolitiqueSecurite()->GetPolitique(KAdmin).TailleMinMotDePasse == 12; }));
  EXPECT_EQ(Valider(ecran.get(), KMotDePasseAdmin, u"Nouveau-secret-42", u"Nouveau-secret-42"), mrOk);
  // Said once it is stored.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], u"Votre mot de passe a été modifié.");
  messages.clear();
  EXPECT_TRUE(AttendreCopie([&] { return ecran->VerifierAncienMotDePasse(u"Nouveau-secret-42"); }));
  ecran.reset();

  // The third wrong current password closes a new window, cancelled.
  ecran = Ecran();
  EXPECT_EQ(Valider(ecran.get(), u"faux", u"Autre-secret-4242", u"Autre-secret-4242"), mrNone);
  EXPECT_EQ(Valider(ecran.get(), u"faux", u"Autre-secret-4242", u"Autre-secret-4242"), mrNone);
  EXPECT_EQ(Valider(ecran.get(), u"faux", u"Autre-secret-4242", u"Autre-secret-4242"), mrCancel);
  EXPECT_EQ(messages.size(), 3u);
}

} // namespace QuorlinTest::EcranMotDePasseReelTest
