/*
 * Drives the SDDL editor and the certificate dialogs through their real modal loops. PiloterFiche
 * has to come before the call that shows a form: it plants an idle hook that finds the form while
 * ShowModal runs, acts on it and closes it if needed. The file chooser is answered by a second
 * hook. Both outlive a single call, so the fixtures remove them in TearDown. The tests then
 * compare the SDDL returned, the certificates in the store, and captions copied while the form was
 * alive.
 */
#include "console/hostconfig/DialoguesCertificats.h"
#include "console/hostconfig/EditeurSddl.h"

#include "console/core/SaisirTexteSkin.h"
#include "foundation/EntitesSgml.h"
#include "http/hostconfig/AdminConfigHttp.h"
#include "platform/ihm/DialoguesFichiers.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "security/Certificat.h"
#include "tests/support/CertificatsEssai.h"
#include "tests/support/Support.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLListBox.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLRadioCheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace QuorlinTest {

using namespace Quorlin;

namespace {

// Once a visible form of class T is up, AAction drives it; a form the
// action leaves open is cancelled.  AVue tells whether it was seen.
template <class T> void PiloterFiche(std::function<void(T*)> AAction, bool& AVue) {
  // Reset on each call, so one flag can serve several forms in a row.
  AVue = false;
  // The action is copied because this function returns before the form exists. AVue stays a
  // reference, so the caller's flag has to live until the hook has run or been removed.
  Application->OnIdle = [AAction, &AVue](TObjet*, bool& ADone) {
    for (int32_t i = 0; i < Screen->FormCount(); ++i)
      if (auto* f = dynamic_cast<T*>(Screen->Forms(i)); f && f->Visible()) {
        // Clearing the hook destroys this closure: what it holds goes first.
        const auto action = AAction;
        bool& vue = AVue;
        // Removed before the action runs, so that idle time during the action cannot drive the
        // form a second time.
        Application->OnIdle = nullptr;
        vue = true;
        TPointeurFaible<TCustomForm> fiche(f);
        action(f);
        // A failed ASSERT in the action returns early with the form still open; cancelling it
        // keeps ShowModal from waiting forever. A result already set by the action is kept, and
        // the weak pointer covers a form destroyed meanwhile.
        if (fiche.Get() && f->ModalResult() == mrNone) f->SetModalResult(mrCancel);
        ADone = false;
        return;
      }
  };
}

// A user's click on a line of the list.
void CliquerLigne(TQLListBox* AListe, int32_t ALigne) {
  // The point is computed from the line's current rectangle, at mid-height: a line from 16 to 32
  // is clicked at y = 24.
  const TRect r = AListe->ItemRect(ALigne);
  const TPoint p{r.Left + 4, (r.Top + r.Bottom) / 2};
  Cliquer(AListe, p, mbLeft, TGenreClic::Appui);
  Cliquer(AListe, p, mbLeft, TGenreClic::Relache);
}

class EditeurSddl : public TEssaiIhm {
protected:
  void TearDown() override {
    // If the expected form never appeared, the hook is still there with a reference to a local of
    // the finished test, so it goes first.
    Application->OnIdle = nullptr;
    TEssaiIhm::TearDown();
  }
  bool Editer(String& ASddl, std::function<void(TFicheEditeurSddl*)> AAction,
              const std::vector<TypeDroitAccesSddl>& ADroits = DroitsReservationUrl()) {
    // The flag makes a form that never opened a failure; otherwise an unchanged text could pass
    // without the editor having been run.
    bool vue = false;
    PiloterFiche<TFicheEditeurSddl>(std::move(AAction), vue);
    // A new editor object for each call, so no state carries over from one edit to the next.
    const bool change = TEditeurSddl().Editer(nullptr, u"Réservation", ASddl, ADroits);
    EXPECT_TRUE(vue) << "the editor was not shown";
    return change;
  }
};

} // namespace

// OK without touching a box leaves the rules equal, so readable, unreadable and empty texts all
// come back as given.
TEST_F(EditeurSddl, SansChangementLeTexteResteLeMeme) {
  // Even a text the editor would write otherwise ("GX" rules after denials).
  for (const char16_t* initial : {u"D:(A;;GX;;;BU)(D;;GW;;;WD)", u"pas du SDDL", u""}) {
    String sddl = initial;
    EXPECT_FALSE(Editer(sddl, [](TFicheEditeurSddl* F) {
      EXPECT_EQ(F->Caption(), u"Réservation");
      F->BtnOk()->Click();
    }));
    EXPECT_EQ(sddl, initial);
  }
  // Cancelled after a change.
  String sddl = u"D:(A;;GX;;;BU)";
  EXPECT_FALSE(Editer(sddl, [](TFicheEditeurSddl* F) {
    // Denies the second right, delegating. The form's rule does change, but without mrOk it is
    // dropped with the form.
    F->Cases()[1].second->SetChecked(true);
    F->BtnAnnuler()->Click();
  }));
  EXPECT_EQ(sddl, u"D:(A;;GX;;;BU)");
}

TEST_F(EditeurSddl, GroupeAjouteAvecLeDroitDEcouter) {
  const String sid = SidGroupe(0);
  String sddl = u"D:(A;;GX;;;BU)";
  EXPECT_TRUE(Editer(sddl, [&](TFicheEditeurSddl* F) {
    const std::vector<String>& sids = F->SidsComptes();
    const auto i = std::find(sids.begin(), sids.end(), sid);
    ASSERT_NE(i, sids.end());
    // The combo and the SIDs need the same length before a position in one is used as an index in
    // the other.
    ASSERT_EQ(F->ComboComptes()->Count(), int32_t(sids.size()));
    F->ComboComptes()->SetItemIndex(int32_t(i - sids.begin()));
    F->BtnAjouter()->Click();
    EXPECT_EQ(F->ListeRegles()->Count(), 2);
    EXPECT_EQ(F->ListeRegles()->ItemIndex(), 1) << "the account added is selected";
    // A rule just added has both masks at zero, so nothing is ticked yet.
    EXPECT_FALSE(F->Cases()[0].first->Checked());
    // SetChecked reaches the rule through the box's click handler, as the text expected below
    // shows.
    F->Cases()[0].first->SetChecked(true);
    F->BtnOk()->Click();
  }));
  // The existing rule keeps its place, and the new one follows with the single right that was
  // ticked.
  EXPECT_EQ(sddl, u"D:(A;;GX;;;BU)(A;;GX;;;" + sid + u")");
  EXPECT_TRUE(ReservationPermetEcoute(sddl, 4242, {0}));

  // Denying what was allowed moves the right; removing the rule drops it.
  EXPECT_TRUE(Editer(sddl, [&](TFicheEditeurSddl* F) {
    // The first line's listening taken away, so that the lines differ.
    ASSERT_EQ(F->ListeRegles()->ItemIndex(), 0);
    EXPECT_TRUE(F->Cases()[0].first->Checked());
    // The first rule now has both masks at zero, while the second still allows listening.
    F->Cases()[0].first->SetChecked(false);
    CliquerLigne(F->ListeRegles(), 1);
    ASSERT_EQ(F->ListeRegles()->ItemIndex(), 1);
    EXPECT_TRUE(F->Cases()[0].first->Checked()) << "the clicked line's rights are shown";
    // Denying moves the right's bits from one mask to the other, and the allow box clears without
    // being touched.
    F->Cases()[0].second->SetChecked(true);
    EXPECT_FALSE(F->Cases()[0].first->Checked());
    // Back to the first line by the keyboard: its own rights.
    TaperTouche(F->ListeRegles(), VK_UP, {}, u"");
    ASSERT_EQ(F->ListeRegles()->ItemIndex(), 0);
    // Both boxes clear here shows that the denial went to the second rule alone.
    EXPECT_FALSE(F->Cases()[0].first->Checked());
    EXPECT_FALSE(F->Cases()[0].second->Checked());
    // Removes the first rule, the selected one, so the text ends with only the denial on the added
    // group.
    F->BtnSupprimer()->Click();
    EXPECT_EQ(F->ListeRegles()->Count(), 1);
    F->BtnOk()->Click();
  }));
  EXPECT_EQ(sddl, u"D:(D;;GX;;;" + sid + u")");
}

// An empty list of rights gives a form without boxes; the rules stay as parsed, so OK reports no
// change.
TEST_F(EditeurSddl, SansDroitsLEditeurSOuvreQuandMeme) {
  String sddl = u"D:(A;;GX;;;BU)";
  EXPECT_FALSE(Editer(
      sddl,
      [](TFicheEditeurSddl* F) {
        EXPECT_TRUE(F->Cases().empty());
        F->BtnOk()->Click();
      },
      {}));
}

TEST(EditeurSddlComptes, ComptesLocaux) {
  bool groupe = false, utilisateur = false;
  for (const TypeCompteLocal& c : ComptesLocaux()) {
    // The name root is expected twice, as a user and as a group, so each sets its own flag. The
    // SIDs differ in the part before the id: 1 for users, 2 for groups.
    if (c.Nom == u"root") (c.Groupe ? groupe : utilisateur) = true;
    if (c.Nom == u"root") { EXPECT_EQ(c.Sid, c.Groupe ? u"S-1-22-2-0" : u"S-1-22-1-0"); }
  }
  EXPECT_TRUE(groupe && utilisateur);
}

namespace {

// The test certificates beside the interface's ground.
class TCertificatsDesDialogues : public TEssaiCertificatsChiffrement {
public:
  // The test framework leaves TestBody pure virtual; this empty body lets the class be created as
  // a plain member of another fixture.
  void TestBody() override {}
  // The framework calls TearDown only on the tests it runs itself, so as a member this object has
  // to do it on destruction.
  ~TCertificatsDesDialogues() override { TearDown(); }
  using TEssaiCertificatsChiffrement::CreerCertificats;
  String Dossier() const { return FDossier.CheminChaine(); }
};

class DialoguesCertificats : public TEssaiIhm {
protected:
  void TearDown() override {
    Application->OnIdle = nullptr;
    // The answer may capture locals of the test by reference, so it must not stay installed after
    // the test.
    DefinirReponseDialogueFichier(nullptr);
    TEssaiIhm::TearDown();
  }
  // Destroyed after TearDown has run, so the certificate files last until the interface has been
  // taken down.
  TCertificatsDesDialogues FCertificats;
};

} // namespace

TEST_F(DialoguesCertificats, ImportEtChoixDansLeMagasin) {
  ASSERT_TRUE(FCertificats.CreerCertificats({"premier", "second"})) << "the openssl command is needed";
  const String dossier = FCertificats.Dossier();
  // A PEM certificate goes in as it is; a container asks for its password.
  EXPECT_TRUE(ImporterFichierCertificat(dossier + u"/premier.pem", [](String&) { return false; }, u"MY", true));
  // The callback that refuses did not hinder the PEM file above; for a container it means false,
  // with no exception.
  EXPECT_FALSE(ImporterFichierCertificat(dossier + u"/second.p12", [](String&) { return false; }, u"MY", true));
  // A wrong password, unlike a refusal, has to raise with a message.
  EXPECT_NE(MessageDe([&] {
              ImporterFichierCertificat(dossier + u"/second.p12", [](String& A) { A = u"faux"; return true; },
                                        u"MY", true);
            }),
            u"");
  EXPECT_TRUE(ImporterFichierCertificat(dossier + u"/second.p12", [](String& A) { A = u"x"; return true; }, u"MY",
                                        true));
  // Exactly two: neither the refused import nor the failed one left a certificate behind.
  ASSERT_EQ(OuvrirMagasinCertificatsSysteme(u"MY", true)->Certificats().size(), 2u);

  bool vue = false;
  PiloterFiche<TFicheChoixCertificat>(
      [](TFicheChoixCertificat* F) {
        TQLListBox* liste = F->ListeCertificats();
        ASSERT_EQ(liste->Count(), 2);
        EXPECT_EQ(liste->ItemIndex(), 0);
        // The line is looked up by its subject, so the test does not depend on the store's order.
        for (int32_t i = 0; i < liste->Count(); ++i)
          if (liste->Items()[size_t(i)].starts_with(u"second")) CliquerLigne(liste, i);
        F->BtnOk()->Click();
      },
      vue);
  TRef<ICertificat> c = ChoisirCertificatDansMagasin(u"MY", nullptr);
  EXPECT_TRUE(vue);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->NomSujet(CERT_SIMPLE_NAME_STR), u"second");
  // The key came in with the container and is still reachable through the certificate chosen from
  // the store.
  EXPECT_TRUE(c->ClePriveeAccessible());
  PiloterFiche<TFicheChoixCertificat>([](TFicheChoixCertificat* F) { F->BtnAnnuler()->Click(); }, vue);
  EXPECT_FALSE(ChoisirCertificatDansMagasin(u"MY", nullptr));
  EXPECT_TRUE(vue);
  // A double click on a line chooses it.
  String doubleClic;
  PiloterFiche<TFicheChoixCertificat>(
      [&](TFicheChoixCertificat* F) {
        TQLListBox* liste = F->ListeCertificats();
        const int32_t autre = liste->Items()[0].starts_with(u"second") ? 1 : 0;
        doubleClic = liste->Items()[size_t(autre)];
        CliquerLigne(liste, autre);
        const TRect r = liste->ItemRect(autre);
        // No button is pressed afterwards. Without the list's double-click handler, PiloterFiche
        // would cancel the form and the choice would be null.
        Cliquer(liste, {r.Left + 4, (r.Top + r.Bottom) / 2}, mbLeft, TGenreClic::Double);
      },
      vue);
  TRef<ICertificat> premier = ChoisirCertificatDansMagasin(u"MY", nullptr);
  ASSERT_TRUE(premier);
  EXPECT_EQ(premier->NomSujet(CERT_SIMPLE_NAME_STR), u"premier");
  EXPECT_TRUE(doubleClic.starts_with(u"premier"));

  std::vector<String> valeurs;
  PiloterFiche<TFicheDetailsCertificat>(
      [&](TFicheDetailsCertificat* F) {
        // The captions are copied inside the action because the form and its labels are freed
        // before AfficherCertificat returns.
        for (TQLLabel* l : F->Valeurs()) valeurs.push_back(l->Caption());
        F->BtnFermer()->Click();
      },
      vue);
  AfficherCertificat(c.Get(), nullptr);
  EXPECT_TRUE(vue);
  // The indexes follow the constructor's rows: 0 is the subject, 5 the roles, 6 the private key
  // and 7 the thumbprint.
  ASSERT_EQ(valeurs.size(), 8u);
  EXPECT_EQ(valeurs[0], u"second");
  EXPECT_EQ(valeurs[5], u"") << "no extended usage";
  EXPECT_EQ(valeurs[6], u"oui");
  EXPECT_EQ(valeurs[7], OctetsVersHexa(c->Empreinte(BCRYPT_SHA1_ALG_HANDLE), true));
}

// The file chosen in the chooser, the container's password typed in the
// console's text form, masked; cancelling either imports nothing.
TEST_F(DialoguesCertificats, ImportParLAssistant) {
  ASSERT_TRUE(FCertificats.CreerCertificats({"troisieme"})) << "the openssl command is needed";
  const String fichier = FCertificats.Dossier() + u"/troisieme.p12";
  bool choixDemande = false;
  // Stands in for the user at the file chooser: it always picks the container, and checks that a
  // file is being opened, not saved, under the assistant's title.
  DefinirReponseDialogueFichier([&](const TypeDemandeDialogueFichier& ADemande, std::vector<String>& AChoix) {
    choixDemande = true;
    EXPECT_FALSE(ADemande.Enregistrement);
    EXPECT_EQ(ADemande.Titre, u"Importer");
    AChoix = {fichier};
    return true;
  });
  // Opens the user's store again at each call, so the count reflects the latest import.
  const auto magasin = [] { return OuvrirMagasinCertificatsSysteme(u"MY", false)->Certificats().size(); };

  bool vue = false;
  // First run: the file is chosen but the password form is cancelled, and the store has to stay
  // empty.
  PiloterFiche<TFicheTexteSkin>([](TFicheTexteSkin* F) { F->BtnAnnule()->Click(); }, vue);
  EXPECT_FALSE(ImporterCertificatAvecAssistant(nullptr, u"Importer", u"MY", false));
  EXPECT_TRUE(choixDemande && vue);
  EXPECT_EQ(magasin(), 0u);

  PiloterFiche<TFicheTexteSkin>(
      [](TFicheTexteSkin* F) {
        EXPECT_EQ(F->Caption(), u"Importer");
        EXPECT_EQ(F->LabelAffecter()->Caption(), u"Mot de passe du fichier :");
        EXPECT_NE(F->EditTexte()->PasswordChar(), u'\0') << "the password is masked";
        F->EditTexte()->SetText(u"x");
        F->BtnValider()->Click();
      },
      vue);
  // The chooser's answer is still installed from the first run, so only the password step differs
  // this time.
  EXPECT_TRUE(ImporterCertificatAvecAssistant(nullptr, u"Importer", u"MY", false));
  EXPECT_TRUE(vue);
  ASSERT_EQ(magasin(), 1u);
  EXPECT_TRUE(OuvrirMagasinCertificatsSysteme(u"MY", false)->Certificats().front()->ClePriveeAccessible());

  // No file chosen: no password asked.
  DefinirReponseDialogueFichier([](const TypeDemandeDialogueFichier&, std::vector<String>&) { return false; });
  // The empty action serves only to detect a password form. As none appears, the flag stays false
  // and the hook remains until TearDown.
  PiloterFiche<TFicheTexteSkin>([](TFicheTexteSkin*) {}, vue);
  EXPECT_FALSE(ImporterCertificatAvecAssistant(nullptr, u"Importer", u"MY", false));
  EXPECT_FALSE(vue);
  EXPECT_EQ(magasin(), 1u);
}

} // namespace QuorlinTest
