// The account creation window (what enables its button, what its click
// checks, what it gives back) and the login prompt (its focus, its two
// refusals, the texts given back as typed).
#include "console/core/tests/ServeurAdministreEssai.h"
#include "console/settings/ContraintesMotDePasse.h"
#include "console/core/DialoguesServeurAdministreConsole.h"
#include "console/settings/DialoguesIdentification.h"
#include "console/settings/DialoguesServeurAdministreRoduruzivaVN.h"

#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "ui/controls/tests/support/RepondreFiche.h"

#include <gtest/gtest.h>

namespace QuorlinTest::DialoguesIdentificationTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using O = TypeOptionGenerationMotDePasse;

// Used with a length of 12 in these tests. "Abcdef123456" meets every rule, with its letters of
// both cases, its digits and its 12 characters; "Ab1" meets all but the length.
const TypeOptionsGenerationMotDePasse KOptions{O::OGMDP_AvecAuMoinsUneLettre, O::OGMDP_AvecAuMoinsUnChiffre,
                                              O::OGMDP_AvecMelangeMinusculeMajuscule};

class CreationUtilisateur : public TEssaiConsole {
protected:
  // Opened with Show and not as a modal window, so the test keeps control: it fills the fields,
  // clicks and reads the result itself. The caller owns the window.
  std::unique_ptr<TFicheCreationNouvelUtilisateur> Fiche() {
    std::unique_ptr<TFicheCreationNouvelUtilisateur> f(
        Nouveau<TFicheCreationNouvelUtilisateur>(nullptr, KOptions, 12));
    f->Initialiser(String(), InformationConsole().Get());
    f->Show();
    return f;
  }
  // The names are always the same valid ones, so only the login and the two passwords decide the
  // outcome. Being static, it can also be called from the lambdas that capture nothing.
  static void Remplir(TFicheCreationNouvelUtilisateur* F, const String& ALogin, const String& AMotDePasse,
                      const String& AConfirmation) {
    F->EditNom()->SetText(u"Dupont");
    F->EditPrenom()->SetText(u"Jean");
    F->EditLogin()->SetText(ALogin);
    F->EditMotDePasse()->SetText(AMotDePasse);
    F->EditMotDePasseConf()->SetText(AConfirmation);
  }
};

TEST_F(CreationUtilisateur, BoutonEtValidation) {
  struct TCas {
    const char* Nom;
    String Login;
    String MotDePasse;
    String Confirmation;
    // Whether the button is enabled once the fields are filled, which is a looser test than the
    // one made by the click: "Ab1" typed twice enables it and is then refused.
    bool Active;
    TModalResult Resultat;  // of a click
  };
  // " Abcdef12345 " shows that blanks count: with them it has 13 characters and is accepted, while
  // trimmed it would have 11 and fall short of the 12 required. Blanks alone, though equal on both
  // sides, don't enable the button.
  const TCas cas[] = {
      {"a one-letter login", u"j", u"Abcdef123456", u"Abcdef123456", false, mrNone},
      {"two letters", u"jd", u"Abcdef123456", u"Abcdef123456", true, mrOk},
      // The same once trimmed, not the same password.
      {"a trailing blank on one side", u"jd", u"Abcdef123456 ", u"Abcdef123456", false, mrNone},
      {"blanks only", u"jd", u"             ", u"             ", false, mrNone},
      {"blanks around on both sides", u"jd", u" Abcdef12345 ", u" Abcdef12345 ", true, mrOk},
      {"too short, typed twice", u"jd", u"Ab1", u"Ab1", true, mrNone},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    auto f = Fiche();
    // Checked before anything is typed, so that an enabled button afterwards can only come from
    // the fields.
    EXPECT_FALSE(f->BtnOK()->Enabled());
    Remplir(f.get(), c.Login, c.MotDePasse, c.Confirmation);
    EXPECT_EQ(f->BtnOK()->Enabled(), c.Active);
    // Reset just before the click, so the value read next is the outcome of that click.
    f->SetModalResult(mrNone);
    f->BtnOK()->Click();
    EXPECT_EQ(f->ModalResult(), c.Resultat);
    const String html = f->Viewer()->HTML();
    // The rules of a new account only, before and after the click.
    EXPECT_EQ(html.find(u"être différent"), String::npos);
    // A red cross must be in the rules after a refused click, and none after an accepted one.
    // Cases where the button stayed disabled are left out.
    if (c.Active)
      EXPECT_EQ(html.find(u"CocheCroixRouge") != String::npos, c.Resultat == mrNone) << U8(html);
    // Checked as typed, never rewritten.
    EXPECT_EQ(f->EditMotDePasse()->Text(), c.MotDePasse);
  }
}

TEST_F(CreationUtilisateur, ValeursRendues) {
  String nom = u"Ancien", prenom = u"Nom";
  String login = u"ancien", motDePasse = u"Avant-123456";
  // The values typed before come back; cancelled, nothing changes.
  String vusNom, vusMotDePasse, vusConfirmation, titre;
  // The answer is set up before the call that opens the window, because that call returns only
  // once the window is closed. The lambda notes what the fields show, then the window ends with
  // mrCancel.
  RepondreFiche<TFicheCreationNouvelUtilisateur>(
      [&](TFicheCreationNouvelUtilisateur* F) {
        vusNom = F->EditNom()->Text();
        vusMotDePasse = F->EditMotDePasse()->Text();
        vusConfirmation = F->EditMotDePasseConf()->Text();
        titre = F->Caption();
      },
      mrCancel);
  // The last four arguments go both ways: they fill the fields on opening and receive the values
  // on acceptance. The empty first argument makes the window use its own title, checked just
  // below.
  EXPECT_FALSE(SaisirNouvelUtilisateur(String(), String(), KOptions, 12, InformationConsole().Get(), nom, prenom,
                                       login, motDePasse));
  EXPECT_EQ(titre, u"Création du premier super-administrateur");
  EXPECT_EQ(vusNom, u"Ancien");
  EXPECT_EQ(vusMotDePasse, u"Avant-123456");
  EXPECT_EQ(vusConfirmation, u"Avant-123456");
  EXPECT_EQ(login, u"ancien");

  // Validated: names and login trimmed, the password as typed.
  RepondreFiche<TFicheCreationNouvelUtilisateur>(
      [](TFicheCreationNouvelUtilisateur* F) {
        // Remplir sets "Dupont", and the next line replaces it with a version surrounded by blanks
        // to test the trimming; the first name stays "Jean".
        Remplir(F, u"  jdupont ", u" Abcdef12345 ", u" Abcdef12345 ");
        F->EditNom()->SetText(u" Dupont ");
        // The click runs the window's own checks on the values before it closes.
        F->BtnOK()->Click();
      },
      mrOk);
  EXPECT_TRUE(SaisirNouvelUtilisateur(u"Compte", u"Le contrôleur n'a pas encore d'administrateur.", KOptions, 12,
                                      InformationConsole().Get(), nom, prenom, login, motDePasse));
  EXPECT_EQ(nom, u"Dupont");
  EXPECT_EQ(prenom, u"Jean");
  // "  jdupont " loses its blanks, while the password just below keeps both of its own: trimming
  // it would give back another password than the one typed.
  EXPECT_EQ(login, u"jdupont");
  EXPECT_EQ(motDePasse, u" Abcdef12345 ");
}

class DemandeIdentification : public TEssaiConsole {};

TEST_F(DemandeIdentification, FocusRefusEtTextesTelsQueSaisis) {
  struct TCas {
    const char* Nom;
    String LoginDonne;
    bool FocusMotDePasse;
  };
  // With a login already given, only the password is left to type, so the focus must start there;
  // without one it must not.
  for (const TCas& c : {TCas{"with a login", u"admin", true}, TCas{"without", String(), false}}) {
    SCOPED_TRACE(c.Nom);
    bool focusMotDePasse = false;
    String titre;
    RepondreFiche<TDlgVerificationMDP>(
        [&](TDlgVerificationMDP* D) {
          focusMotDePasse = D->ActiveControl() == D->EditMotDePasse();
          titre = D->Caption();
        },
        mrCancel);
    // Filled on purpose: the check below that both are empty shows that a cancelled prompt clears
    // them, unlike the creation window, which leaves its values alone.
    String login = u"x", motDePasse = u"y";
    EXPECT_FALSE(SaisirIdentification(String(), String(), c.LoginDonne, login, motDePasse));
    EXPECT_EQ(focusMotDePasse, c.FocusMotDePasse);
    EXPECT_EQ(titre, u"Identification");
    EXPECT_TRUE(login.empty() && motDePasse.empty());
  }

  // Blanks count as nothing typed, each refusal said.
  std::vector<String> messages;
  // Two answers for three attempts: only the first two are refused with a box, each noting its
  // text in messages before closing.
  TRepondeurBoites repondeur(
      {Noter(TRepondeurBoites::Fermeture(), messages), Noter(TRepondeurBoites::Fermeture(), messages)});
  std::unique_ptr<TDlgVerificationMDP> dlg(Nouveau<TDlgVerificationMDP>(nullptr));
  dlg->AfficherExplication(true, String());
  dlg->Show();
  std::vector<TModalResult> resultats;
  // A login of blanks is refused first, then a password of blanks, and the third pair is accepted
  // although both of its texts have blanks around them.
  for (const auto& [login, motDePasse] : {std::pair<String, String>{u"   ", u"secret"}, {u" admin ", u"  "},
                                          {u" admin ", u" mot de passe "}}) {
    // The same window serves all three attempts, so a result left by one must not pass for that of
    // the next.
    dlg->SetModalResult(mrNone);
    dlg->PUserName()->SetText(login);
    dlg->EditMotDePasse()->SetText(motDePasse);
    dlg->BtnOKClick();
    resultats.push_back(dlg->ModalResult());
  }
  // Exactly one message for each refusal, in the order of the attempts; the accepted one adds
  // none.
  EXPECT_EQ(messages, (std::vector<String>{u"La saisie de votre identifiant est obligatoire",
                                           u"La saisie du mot de passe est obligatoire"}));
  EXPECT_EQ(resultats, (std::vector<TModalResult>{mrNone, mrNone, mrOk}));
  // Nothing more typed while it closes.
  EXPECT_FALSE(dlg->BtnOK()->Enabled());
  EXPECT_FALSE(dlg->EditMotDePasse()->Enabled());
  dlg.reset();

  // What is typed comes back untouched.
  RepondreFiche<TDlgVerificationMDP>(
      [](TDlgVerificationMDP* D) {
        // Here the login keeps its blanks too, unlike in the creation window, where it is trimmed.
        D->PUserName()->SetText(u" admin ");
        D->EditMotDePasse()->SetText(u" mot de passe ");
      },
      mrOk);
  String login, motDePasse;
  EXPECT_TRUE(SaisirIdentification(u"Connexion au contrôleur", String(), String(), login, motDePasse));
  EXPECT_EQ(login, u" admin ");
  EXPECT_EQ(motDePasse, u" mot de passe ");
}

// The console's dialogs given the program's: the links' login and creation
// open these windows and get back what was typed, blanks of the passwords
// included; the options stay cancelled.
TEST_F(DemandeIdentification, DialoguesDesLiensDuProgramme) {
  // The function must be in place while the console's dialogs are built. It is removed right
  // after, yet the windows below still open: what it provides is taken at construction and not at
  // each call.
  DefinirDialoguesServeurAdministreAutres(
      [] { return TRef<IDialoguesServeurAdministre>(Nouveau<TDialoguesServeurAdministreRoduruzivaVN>()); });
  TRef<IDialoguesServeurAdministre> dialogues(Nouveau<TDialoguesServeurAdministreConsole>());
  DefinirDialoguesServeurAdministreAutres(nullptr);

  String proposeVu;
  RepondreFiche<TDlgVerificationMDP>(
      [&](TDlgVerificationMDP* D) {
        // The lambda types only a password, so the login given back can only be the suggested
        // "admin".
        proposeVu = D->PUserName()->Text();
        D->EditMotDePasse()->SetText(u" Un-secret-1234 ");
      },
      mrOk);
  String login, motDePasse;
  EXPECT_TRUE(dialogues->SaisirLogin(u"admin", login, motDePasse));
  EXPECT_EQ(proposeVu, u"admin");
  EXPECT_EQ(login, u"admin");
  EXPECT_EQ(motDePasse, u" Un-secret-1234 ");

  RepondreFiche<TFicheCreationNouvelUtilisateur>(
      [](TFicheCreationNouvelUtilisateur* F) {
        F->EditNom()->SetText(u"Premier");
        F->EditPrenom()->SetText(u"Admin");
        F->EditLogin()->SetText(u"padmin");
        F->EditMotDePasse()->SetText(u" Abcdef12345 ");
        F->EditMotDePasseConf()->SetText(u" Abcdef12345 ");
        F->BtnOK()->Click();
      },
      mrOk);
  String nom, prenom;
  // Both still hold the values of the login prompt; emptied, they can't fill the creation window
  // in advance, and the values read later come from it.
  login.clear();
  motDePasse.clear();
  // No password rule is given and no console information, so this call also shows that the window
  // works with a null there; the length of 12 still applies, and the 13 characters with blanks
  // pass it.
  EXPECT_TRUE(dialogues->SaisirNouvelUtilisateur(u"Création d'un super-administrateur", String(),
                                                 TypeOptionsGenerationMotDePasse(), 12, nullptr, nom, prenom, login,
                                                 motDePasse));
  EXPECT_EQ(nom, u"Premier");
  EXPECT_EQ(login, u"padmin");
  EXPECT_EQ(motDePasse, u" Abcdef12345 ");

  std::vector<String> options, fichiers;
  // Refused even though this object was built with the program's dialogs, and no answer is
  // prepared since no window is expected.
  EXPECT_FALSE(dialogues->EditerOptions(u"Options", {}, options, fichiers));
  // Without the program's, every one is cancelled.
  TRef<IDialoguesServeurAdministre> seuls(Nouveau<TDialoguesServeurAdministreConsole>());
  // Built after the function was removed, this one has no login window to open, so it answers
  // false without any prepared reply.
  EXPECT_FALSE(seuls->SaisirLogin(u"admin", login, motDePasse));
}

} // namespace QuorlinTest::DialoguesIdentificationTest
