// The messaging parameters frame: what a stored configuration shows and
// what the controls give back, its enabled parts, its validation, and the
// query of a server (the discovery of the SMTP client shown, the errors in
// one message).
#include "common/foundation/UtilitairesHote.h"
#include "console/mail/FrameParametresMessagerie.h"
#include "foundation/Path.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLNumericEdit.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Quorlin;
using namespace QuorlinTest;

namespace FrameParametresMessagerieTest {

namespace fs = std::filesystem;

TypeParametresSmtp Parametres(const String& AAdresseCompte = u"secretariat@lycee.example") {
  TypeParametresSmtp p;
  TypeInfoExpediteurSmtp compte;
  compte.NomEtAdresse.Adresse = AAdresseCompte;
  p.ComptesExpediteur.AjouterInfoExpediteur(compte);
  p.ConfigSmtp.NomServeur = u"smtp.lycee.example";
  return p;
}

// A text typed in: the edit tells its change.
void Taper(TQLEdit* AEdit, const String& ATexte) {
  AEdit->SetText(ATexte);
  if (AEdit->OnChange) AEdit->OnChange(AEdit);
}

class FrameParametresMessagerie : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
  }
  void TearDown() override {
    delete FForme;
    TEssaiIhm::TearDown();
  }
  TFrameParametresMessagerie* Frame(const TypeParametresSmtp& AParametres, bool AAnciennesVersionsTLS = true) {
    auto* f = Nouveau<TFrameParametresMessagerie>(FForme, nullptr, nullptr, nullptr, AParametres,
                                                  AAnciennesVersionsTLS);
    f->SetParent(FForme);
    return f;
  }
  TForm* FForme = nullptr;
  TMessagesInstalles FMessages;
};

TEST_F(FrameParametresMessagerie, LeDelaiSeLitEnSecondesBorneesEtSEcritEnMillisecondes) {
  struct TCas {
    int64_t Stocke;
    int32_t Affiche;
    int64_t Relu;
  };
  for (const TCas c : {TCas{0, 10, 10000}, TCas{120000, 60, 60000}, TCas{25500, 25, 25000}}) {
    TypeParametresSmtp p = Parametres();
    p.ConfigSmtp.TimeOut = c.Stocke;
    TFrameParametresMessagerie* f = Frame(p);
    EXPECT_EQ(f->RegletteTimeout->Position(), c.Affiche) << c.Stocke;
    EXPECT_EQ(f->LabelValeurTimeout->Caption(), Format(u"%d secondes", {c.Affiche}));
    EXPECT_EQ(f->GetConfigSmtp().TimeOut, c.Relu) << c.Stocke;
  }
}

TEST_F(FrameParametresMessagerie, LaConfigurationRevientDesControles) {
  TypeParametresSmtp p = Parametres();
  TypeConfigSmtp& c = p.ConfigSmtp;
  c.PortTcpServeur = 2525;
  c.NomClient = u"poste-12";
  c.AvecAuthentification = true;
  c.GenreAuthentification = TypeGenreAuthentificationSmtp::gasOAuth;
  c.Identifiant = TypeLoginOffusque::Create(u"jean@lycee.example");
  c.MotDePasse = TypeMotDePasseOffusque::Create(u"mdp");
  c.TLSImplicite = true;
  c.AccepterAnciennesVersionsTLS = true;
  c.ConfigOAuth.AvecJetons = true;
  TFrameParametresMessagerie* f = Frame(p);
  EXPECT_TRUE(f->rbTLSImplicite->Checked());
  EXPECT_TRUE(f->rbOAuth->Checked());
  EXPECT_EQ(f->lbOAuth->Caption(), u"Il y a un jeton d'accès et un jeton d'actualisation OAuth.");
  f->EditSmtp->SetText(u"  smtp.autre.example ");
  const TypeConfigSmtp relue = f->GetConfigSmtp();
  EXPECT_EQ(relue.NomServeur, u"smtp.autre.example");
  EXPECT_EQ(relue.PortTcpServeur, 2525);
  EXPECT_EQ(relue.NomClient, u"poste-12");
  EXPECT_TRUE(relue.TLSImplicite);
  EXPECT_FALSE(relue.SansChiffrement);
  EXPECT_TRUE(relue.AccepterAnciennesVersionsTLS);
  EXPECT_EQ(relue.GenreAuthentification, TypeGenreAuthentificationSmtp::gasOAuth);
  EXPECT_EQ(EnClair(relue.Identifiant), u"jean@lycee.example");
  EXPECT_EQ(EnClair(relue.MotDePasse), u"mdp");
  EXPECT_TRUE(relue.Confirmes);
  // The OAuth part is the dialog's, never the controls'.
  EXPECT_TRUE(relue.ConfigOAuth.AvecJetons);
}

TEST_F(FrameParametresMessagerie, SansLOptionLesAnciennesVersionsTLSSontRefusees) {
  TypeParametresSmtp p = Parametres();
  p.ConfigSmtp.AccepterAnciennesVersionsTLS = true;
  TFrameParametresMessagerie* f = Frame(p, false);
  EXPECT_FALSE(f->cbAccepterAnciennesVersionsTLS->Visible());
  EXPECT_FALSE(f->GetConfigSmtp().AccepterAnciennesVersionsTLS);
}

TEST_F(FrameParametresMessagerie, UnIdentifiantVidePrendLAdresseDuCompte) {
  TFrameParametresMessagerie* f = Frame(Parametres(u"vie.scolaire@lycee.example"));
  EXPECT_EQ(f->EditNomCompteSMTP->Text(), u"vie.scolaire@lycee.example");
  EXPECT_EQ(EnClair(f->GetConfigSmtp().Identifiant), u"vie.scolaire@lycee.example");
}

TEST_F(FrameParametresMessagerie, LesPartiesActivesSuiventLesChoix) {
  TypeParametresSmtp p = Parametres();
  p.ConfigSmtp.NomServeur.clear();
  TFrameParametresMessagerie* f = Frame(p);
  EXPECT_FALSE(f->btnInterroger->Enabled());
  EXPECT_FALSE(f->gbConfig->Enabled());
  // Greyed for want of a server, each says so (the group for the controls
  // in it); offered, they say nothing.
  const auto raisons = [f] {
    return std::vector<String>{f->btnInterroger->ShowHint() ? f->btnInterroger->Hint() : String(),
                               f->gbConfig->ShowHint() ? f->gbConfig->Hint() : String()};
  };
  EXPECT_EQ(raisons(), (std::vector<String>{
                           u"Saisissez d'abord le nom du serveur SMTP ci-dessus : il n'y a pas encore de serveur à "
                           u"interroger.",
                           u"Saisissez d'abord le nom du serveur SMTP ci-dessus : la configuration du client dépend de "
                           u"ce serveur."}));
  // The boxes greyed, so are their options, the ticked ones' too.
  const auto ouverts = [f] {
    std::vector<bool> v;
    for (TControl* c : std::initializer_list<TControl*>{f->rbTLSExplicite, f->rbIdMdp, f->EditNomCompteSMTP,
                                                        f->EditMotDePasseSMTP, f->btnOAuth})
      v.push_back(c->Enabled());
    return v;
  };
  EXPECT_TRUE(f->cbChiffrement->Checked());
  EXPECT_EQ(ouverts(), std::vector<bool>(5, false));
  Taper(f->EditSmtp, u"smtp.gmail.com");
  // Encryption ticked, authentication not: only the first's options open.
  EXPECT_EQ(ouverts(), (std::vector<bool>{true, false, false, false, false}));
  EXPECT_TRUE(f->btnInterroger->Enabled());
  EXPECT_TRUE(f->gbConfig->Enabled());
  EXPECT_EQ(raisons(), std::vector<String>(2));
  EXPECT_TRUE(f->lbMdpGMail->Visible());
  // The GMail warning has its room between the password and OAuth, which
  // goes with it; the frame as much shorter.
  EXPECT_LE(f->pnMotDePasse->Top() + f->lbMdpGMail->Top() + f->lbMdpGMail->Height(), f->rbOAuth->Top());
  const int32_t avecAvertissement = f->Height();
  f->CheckBoxRequiertAuthentification->SetChecked(true);
  EXPECT_TRUE(f->pnAuthentification->Enabled());
  EXPECT_TRUE(f->pnMotDePasse->Enabled());
  f->rbOAuth->SetChecked(true);
  EXPECT_FALSE(f->pnMotDePasse->Enabled());
  EXPECT_TRUE(f->pnOAuth->Enabled());
  f->cbChiffrement->SetChecked(false);
  EXPECT_FALSE(f->pnChiffrement->Enabled());
  Taper(f->EditSmtp, u"smtp.lycee.example");
  EXPECT_FALSE(f->lbMdpGMail->Visible());
  const int32_t sousMotDePasse =
      f->rbOAuth->Top() - (f->pnMotDePasse->Top() + f->EditMotDePasseSMTP->Top() + f->EditMotDePasseSMTP->Height());
  EXPECT_GE(sousMotDePasse, 0);
  EXPECT_LE(sousMotDePasse, 12);
  EXPECT_LE(f->pnOAuth->Top() + f->pnOAuth->Height(), f->pnAuthentification->Height());
  EXPECT_LE(f->pnAuthentification->Top() + f->pnAuthentification->Height(), f->gbConfig->Height());
  EXPECT_LE(f->gbConfig->Top() + f->gbConfig->Height(), f->Height());
  EXPECT_GE(avecAvertissement - f->Height(), f->lbMdpGMail->Height());
  f->CheckBoxRequiertAuthentification->SetChecked(false);
  EXPECT_EQ(ouverts(), std::vector<bool>(5, false));
  f->CheckBoxRequiertAuthentification->SetChecked(true);
  f->cbChiffrement->SetChecked(true);
  EXPECT_EQ(ouverts(), (std::vector<bool>{true, true, true, false, true}));
  Taper(f->EditSmtp, u"");
  EXPECT_EQ(ouverts(), std::vector<bool>(5, false));
}

TEST_F(FrameParametresMessagerie, LaValidationDesigneLePremierChampManquant) {
  TypeParametresSmtp p = Parametres(u"");
  p.ConfigSmtp.NomServeur.clear();
  p.ConfigSmtp.AvecAuthentification = true;
  TFrameParametresMessagerie* f = Frame(p);
  EXPECT_FALSE(f->ValiderSaisie());
  f->EditSmtp->SetText(u"smtp.lycee.example");
  EXPECT_FALSE(f->ValiderSaisie());
  f->EditNomCompteSMTP->SetText(u"jean");
  EXPECT_TRUE(f->ValiderSaisie());
  EXPECT_EQ(FMessages.Messages->Textes(),
            (std::vector<String>{u"Vous devez spécifier le nom ou l'adresse IP du serveur SMTP dans la rubrique "
                                 u"\"Courrier sortant (SMTP)\".",
                                 u"Vous devez spécifier un identifiant pour la connexion au serveur SMTP."}));
  EXPECT_EQ(FMessages.Messages->Vus[0].Genre, KGenreMessageErreur);
}

// The client's discovery sets the TLS mode from the port before it
// connects: the frame shows it even when nobody answers, with the error.
TEST_F(FrameParametresMessagerie, LInterrogationMontreLeModeTLSDuPortEtSesErreurs) {
  struct TCas {
    uint16_t Port;
    bool Implicite;
  };
  for (const TCas c : {TCas{465, true}, TCas{587, false}}) {
    TypeParametresSmtp p = Parametres();
    p.ConfigSmtp.NomServeur = u"127.0.0.1";
    p.ConfigSmtp.PortTcpServeur = c.Port;
    p.ConfigSmtp.TLSImplicite = !c.Implicite;
    p.ConfigSmtp.SansChiffrement = true;
    TFrameParametresMessagerie* f = Frame(p);
    FMessages.Messages->Vus.clear();
    f->btnInterrogerClick();
    EXPECT_TRUE(f->cbChiffrement->Checked()) << c.Port;
    EXPECT_EQ(f->rbTLSImplicite->Checked(), c.Implicite) << c.Port;
    EXPECT_EQ(f->rbTLSExplicite->Checked(), !c.Implicite) << c.Port;
    ASSERT_EQ(FMessages.Messages->Vus.size(), 1u);
    EXPECT_EQ(FMessages.Messages->Vus[0].Genre, KGenreMessageErreur);
  }
}

// Shift and Ctrl held: the exchange traced into the user's temporary
// folder, for the user alone, then handed to the opener.
TEST_F(FrameParametresMessagerie, LInterrogationTraceeEstPourLUtilisateurSeul) {
  const fs::path trace = fs::path(U8(TPath::DossierTemporaire())) / "InterrogateurServeur.log";
  { std::ofstream(trace) << "ancienne trace\n"; }
  fs::permissions(trace, fs::perms::all);
  std::vector<String> ouverts;
  TOuvreurUrl ancien = DefinirOuvreurUrl([&](const String& A) {
    ouverts.push_back(A);
    return true;
  });
  MajEtCtrlSeulesEnfoncees = [] { return true; };
  TypeParametresSmtp p = Parametres();
  p.ConfigSmtp.NomServeur = u"127.0.0.1";
  p.ConfigSmtp.PortTcpServeur = 587;
  p.ConfigSmtp.AvecAuthentification = true;
  p.ConfigSmtp.MotDePasse = TypeMotDePasseOffusque::Create(u"mot-de-passe-secret");
  Frame(p)->btnInterrogerClick();
  MajEtCtrlSeulesEnfoncees = nullptr;
  DefinirOuvreurUrl(ancien);
  ASSERT_EQ(ouverts.size(), 1u);
  EXPECT_EQ(fs::path(U8(ouverts[0])), trace);
  EXPECT_EQ(fs::status(trace).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  const std::string texte = QuorlinTest::Pairs::Lire(trace);
  EXPECT_EQ(texte.find("ancienne trace"), std::string::npos);
  EXPECT_EQ(texte.find("mot-de-passe-secret"), std::string::npos);
  EXPECT_FALSE(texte.empty());
  fs::remove(trace);
}

} // namespace FrameParametresMessagerieTest
