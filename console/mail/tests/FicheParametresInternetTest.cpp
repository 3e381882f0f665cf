// The console user's e-mail parameters dialog: the identity offered and
// stored, the reply and copy addresses, the validation, the server's or this
// workstation's settings, the test refused on incomplete settings, and the
// editor that runs the dialog for the storage.
#include "console/mail/EnvoiSmtpAsync.h"
#include "console/mail/FicheParametresInternet.h"
#include "communication/UtilitairesIpHlpApi.h"
#include "mail/smtp/GestionnaireMethodeEnvoiEMail.h"
#include "mail/settings/ServicesMessagerie.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "tests/support/AttenteEssai.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/MessagesEssai.h"
#include "ui/controls/tests/support/RepondreFiche.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace FicheParametresInternetTest {

// Returns two addresses in one string, separated by a semicolon, so that the tests can tell what
// is displayed (the first) from what is stored (both).
class TIdentiteEssai : public TImplemente<TObjetInterfacable, IFournisseurIdentiteConnectee> {
  QL_CLASSE(TIdentiteEssai, TObjetInterfacable)
public:
  String GetNomAffichage() override { return u"Jeanne Martin"; }
  String GetAdressesEMail() override { return u"jeanne.martin@lycee.example;jm@autre.example"; }
};

class TCapaciteEssai : public TImplemente<TObjetInterfacable, IServiceCapaciteEnvoiMailServeur> {
  QL_CLASSE(TCapaciteEssai, TObjetInterfacable)
public:
  bool GetPermetEnvoi() override { return Permet; }
  // Public so that a test can change the server's answer between two openings of the dialog.
  bool Permet = true;
};

// Counts the sending methods built: none for a refused test.
class TConstructeurCompte : public TConstructeurMethodeSmtpAsync {
public:
  using TConstructeurMethodeSmtpAsync::TConstructeurMethodeSmtpAsync;
  // The count rises before the base class builds anything, so zero proves that the dialog gave up
  // earlier.
  TRef<IMethodeEnvoiEMail> Construire(const TypeParametresSmtp& AParametres) override {
    ++Construits;
    return TConstructeurMethodeSmtpAsync::Construire(AParametres);
  }
  int Construits = 0;
};

// An account complete except for the SMTP settings, which are left at their defaults: the dialog
// then reports them as undefined. The argument is only the saved choice of identity; without an
// identity provider the dialog does not follow it.
TypeParametresSmtp Parametres(bool AIdentiteConnectee) {
  TypeParametresSmtp p;
  TypeInfoExpediteurSmtp compte;
  compte.NomEtAdresse.Nom = u"Secrétariat";
  compte.NomEtAdresse.Adresse = u"secretariat@lycee.example";
  compte.AdresseReponse = u"reponses@lycee.example";
  compte.UtiliserIdentiteConnecte = AIdentiteConnectee;
  compte.EnvoyerSurLeServeur = false;
  p.ComptesExpediteur.AjouterInfoExpediteur(compte);
  p.ComptesExpediteur.EnvoyerSurLeServeur = false;
  return p;
}

class FicheParametresInternet : public TEssaiIhm {
protected:
  void TearDown() override {
    // Runs before the base TearDown, so the window does not outlive the environment it was created
    // in. A test that has already deleted its dialog must reset the pointer, otherwise this would
    // delete it twice.
    delete FFiche;
    TEssaiIhm::TearDown();
  }
  // Holds one dialog at a time: a second call overwrites FFiche, so the test must first delete the
  // previous one and set the pointer to null.
  TFicheParametresInternet* Ouvrir(const TypeParametresSmtp& AParametres, IFournisseurIdentiteConnectee* AIdentite,
                                   IServiceCapaciteEnvoiMailServeur* ACapacite = nullptr) {
    FFiche = Nouveau<TFicheParametresInternet>(nullptr, nullptr, ACapacite, nullptr, nullptr, AIdentite, nullptr, false,
                                               nullptr, false, true);
    // The parameters are loaded before FormShow, which is called by hand here; the tests examine
    // the state left by the two together.
    FFiche->ChargerParametres(AParametres);
    FFiche->FormShow();
    return FFiche;
  }
  // Outlives the window, which holds the sending chain that waits in it.
  TAttenteEssai FAttente;
  TFicheParametresInternet* FFiche = nullptr;
  TMessagesInstalles FMessages;
};

TEST_F(FicheParametresInternet, SansIdentiteConnecteeLesChampsPersonnelsSontOuverts) {
  // The saved account asks for the connected identity, but no provider is given: the dialog falls
  // back on the personal fields and hides a choice that would have only one option.
  TFicheParametresInternet* f = Ouvrir(Parametres(true), nullptr);
  EXPECT_FALSE(f->rbUtiliserIdenteConnectee->Visible());
  EXPECT_FALSE(f->rbIdentitePersonnalisee->Visible());
  EXPECT_TRUE(f->rbIdentitePersonnalisee->Checked());
  EXPECT_TRUE(f->EditName->Enabled());
  EXPECT_TRUE(f->EditEmail->Enabled());
  // The fallback reaches the result too: saved as true, the flag comes back false.
  EXPECT_FALSE(f->ParametresResultants().GetInfoExpediteur().UtiliserIdentiteConnecte);
}

TEST_F(FicheParametresInternet, LIdentiteConnecteeStockeSonNomEtToutesSesAdresses) {
  TRef<TIdentiteEssai> identite(Nouveau<TIdentiteEssai>());
  TFicheParametresInternet* f = Ouvrir(Parametres(true), identite.Get());
  EXPECT_TRUE(f->rbUtiliserIdenteConnectee->Checked());
  // Only the first address is displayed, to keep the label readable as one identity; the result
  // further down carries both.
  EXPECT_EQ(f->lblIdentiteConnectee->Caption(), u"Jeanne Martin (jeanne.martin@lycee.example)");
  EXPECT_FALSE(f->EditName->Enabled());
  // The field is disabled for the user but can still be written by code. This text must be
  // ignored, because the connected identity takes precedence over whatever the field contains.
  f->EditName->SetText(u"Autre nom");
  const TypeInfoExpediteurSmtp compte = f->ParametresResultants().GetInfoExpediteur();
  EXPECT_EQ(compte.NomEtAdresse.Nom, u"Jeanne Martin");
  EXPECT_EQ(compte.NomEtAdresse.Adresse, u"jeanne.martin@lycee.example;jm@autre.example");
  EXPECT_TRUE(compte.UtiliserIdentiteConnecte);
}

TEST_F(FicheParametresInternet, LAdresseDeReponseDecocheeResteEnregistree) {
  TFicheParametresInternet* f = Ouvrir(Parametres(false), nullptr);
  EXPECT_TRUE(f->chkCustomReply->Checked());
  // Unticking stops the editing of the address but does not erase it, so the user can find it
  // again later.
  f->chkCustomReply->SetChecked(false);
  EXPECT_FALSE(f->EditReplyTo->Enabled());
  const TypeParametresSmtp resultat = f->ParametresResultants();
  EXPECT_EQ(resultat.GetInfoExpediteur().AdresseReponse, u"reponses@lycee.example");
  delete FFiche;
  FFiche = nullptr;
  // On reopening, the box is ticked again: its state is derived from the presence of a stored
  // address, and unticking did not remove that address.
  f = Ouvrir(resultat, nullptr);
  EXPECT_TRUE(f->chkCustomReply->Checked());
}

TEST_F(FicheParametresInternet, LaValidationSArreteAuPremierChampManquant) {
  TypeParametresSmtp p;
  TypeInfoExpediteurSmtp compte;
  compte.UtiliserIdentiteConnecte = false;
  // Makes the copy address compulsory. Otherwise the validation would have nothing left to refuse
  // after the sender's name and address.
  compte.ConserverUneCopie = true;
  p.ComptesExpediteur.AjouterInfoExpediteur(compte);
  TFicheParametresInternet* f = Ouvrir(p, nullptr);
  // Each call stops at the first missing field and shows one message. Filling in one field between
  // calls moves the refusal on to the next: name, sender's address, copy address, then success.
  EXPECT_FALSE(f->ValiderSaisie());
  f->EditName->SetText(u"Secrétariat");
  EXPECT_FALSE(f->ValiderSaisie());
  f->EditEmail->SetText(u"secretariat@lycee.example");
  EXPECT_FALSE(f->ValiderSaisie());
  f->EditAdresseDesCopies->SetText(u"archives@lycee.example");
  EXPECT_TRUE(f->ValiderSaisie());
  // Three messages for four calls. A validation that listed all the gaps at once would already
  // have produced three on the first call.
  EXPECT_EQ(FMessages.Messages->Textes(),
            (std::vector<String>{u"Vous devez spécifier le nom de l'expéditeur.",
                                 u"Vous devez spécifier l'adresse électronique de l'expéditeur.",
                                 u"Vous devez spécifier l'adresse électronique de destination des copies."}));
}

TEST_F(FicheParametresInternet, AvecLEnvoiParLeServeurLApercuSeCacheEtLeJournalSOuvre) {
  TRef<TCapaciteEssai> capacite(Nouveau<TCapaciteEssai>());
  TFicheParametresInternet* f = Ouvrir(Parametres(false), nullptr, capacite.Get());
  EXPECT_TRUE(f->rbParamServeur->Visible());
  EXPECT_TRUE(f->pnlSMTPServeurAvecApercu->Visible());
  EXPECT_FALSE(f->btnJournalEvt->Enabled());
  EXPECT_EQ(f->PuceParametresServeurSMTP->Caption(),
            u"Paramètres d'envoi : le serveur est configuré pour prendre en charge l'envoi");
  // Ticking the option swaps the two sides: the preview of this workstation's SMTP settings no
  // longer applies and is hidden, while the event log button becomes available.
  f->rbParamServeur->SetChecked(true);
  EXPECT_FALSE(f->pnlSMTPServeurAvecApercu->Visible());
  EXPECT_TRUE(f->btnJournalEvt->Enabled());
  EXPECT_TRUE(f->ParametresResultants().ComptesExpediteur.EnvoyerSurLeServeur);
  // A server that does not send: the client must.
  capacite->Permet = false;
  delete FFiche;
  FFiche = nullptr;
  f = Ouvrir(Parametres(false), nullptr, capacite.Get());
  EXPECT_FALSE(f->rbParamServeur->Visible());
  EXPECT_TRUE(f->lblPriseEnCharge->Visible());
  EXPECT_EQ(f->lblPriseEnCharge->Caption(), u"L'envoi se fait obligatoirement via le client.");
}

TEST_F(FicheParametresInternet, LeTestDeParametresIncompletsNEnvoieRien) {
  // Waits on the fixture's FAttente and not on a local object, because the dialog keeps the
  // sending chain until TearDown deletes it.
  TRef<TConstructeurCompte> constructeur(Nouveau<TConstructeurCompte>(&FAttente));
  TRef<IGestionnaireMethodeEnvoiEMail> gestionnaire(Nouveau<TGestionnaireMethodeEnvoiEMail>(
      TRef<IInstanciateurConvertisseurEMail>(Nouveau<TInstanciateurConvertisseurStandard>()).Get(), nullptr));
  gestionnaire->AjouterConstructeur(constructeur.Get());
  TFicheParametresInternet* f = Ouvrir(Parametres(false), nullptr);
  f->SetGestionnaireMethodeEnvoiEMail(gestionnaire.Get());
  EXPECT_EQ(f->lblParamSMTPServeur->Caption(), u"Les paramètres SMTP liés à ce poste ne sont pas définis");
  // The handler is called directly, so the refusal comes from the dialog's own check and not from
  // a greyed button.
  f->BtnTesterSmtpClick();
  EXPECT_EQ(FMessages.Messages->Textes(), std::vector<String>{u"Les paramètres d'envoi des e-mails sont incomplets."});
  EXPECT_EQ(FMessages.Messages->Vus[0].Genre, KGenreMessageErreur);
  EXPECT_EQ(constructeur->Construits, 0);
}

// Until this computer's SMTP settings are given the test is greyed and its
// hint says how to give them; with them it is offered.  The rows hidden (no
// connected identity, no copy kept, no sending by the server) leave no
// empty band: each row shown starts where the one above it ends.
TEST_F(FicheParametresInternet, LeTestAttendLesParametresSmtpEtLesLignesCacheesNeLaissentPasDeVide) {
  // Built here and not through Ouvrir because the tenth argument has to be true, where Ouvrir
  // passes false. It is still stored in FFiche so that TearDown deletes it.
  FFiche = Nouveau<TFicheParametresInternet>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, false,
                                             nullptr, true, true);
  TypeParametresSmtp p = Parametres(false);
  FFiche->ChargerParametres(p);
  FFiche->FormShow();
  TFicheParametresInternet* f = FFiche;
  EXPECT_FALSE(f->BtnTesterSmtp->Enabled());
  EXPECT_TRUE(f->BtnTesterSmtp->ShowHint());
  EXPECT_EQ(f->BtnTesterSmtp->Hint(), u"Définissez d'abord les paramètres SMTP de ce poste avec « Paramètres SMTP... ».");
  EXPECT_EQ(f->BtnParamSMTPServeur->Caption(), u"Paramètres SMTP...");

  // Only the rows expected to show in this configuration, from top to bottom. The order matters,
  // as each row is measured against the one before it.
  const std::vector<TControl*> lignes = {f->PuceParametresUtilisateurs, f->pnlInformationsExpediteur, f->PuceOptions,
                                         f->chkCustomReply, f->CBEnCopieCachee, f->PuceParametresServeurSMTP,
                                         f->pnlSMTPServeurAvecApercu, f->pnlTesterEnvoiMails};
  for (size_t i = 1; i < lignes.size(); ++i) {
    // The gap between the bottom of one row and the top of the next. A row at 40 with a height of
    // 20, followed by one at 66, leaves 6 and passes; a hidden row of 24 whose place was kept
    // would make it 30 and fail.
    const int32_t vide = lignes[i]->Top() - (lignes[i - 1]->Top() + lignes[i - 1]->Height());
    EXPECT_LE(vide, 10) << "row " << i;
  }
  // The same limit below the last row: the group box has to shrink with its contents.
  EXPECT_LE(f->GroupBoxSmtp->Height() - (f->pnlTesterEnvoiMails->Top() + f->pnlTesterEnvoiMails->Height()), 10);
  // The test's button at the rows' left edge, sized to its caption; no
  // room for the preview while it is hidden.
  EXPECT_EQ(f->BtnTesterSmtp->Left() + f->pnlTesterEnvoiMails->Left(),
            f->lblParamSMTPServeur->Left() + f->pnlSMTPServeurAvecApercu->Left());
  EXPECT_LE(f->pnlSMTPServeurAvecApercu->Height() - (f->BtnParamSMTPServeur->Top() + f->BtnParamSMTPServeur->Height()), 4);
  // Which computer "ce poste" is, where the window names it.
  for (TControl* c : std::initializer_list<TControl*>{f->lblParamSMTPServeur, f->BtnParamSMTPServeur}) {
    EXPECT_TRUE(c->ShowHint()) << U8(c->Name());
    // The computer's name is computed as the test runs, so the expected text holds on whichever
    // machine runs it.
    EXPECT_EQ(c->Hint(), u"Ce poste : l'ordinateur sur lequel cette console est ouverte (" + NomCompletPosteLocal() +
                             u"). Les e-mails envoyés depuis la console partent de lui, avec ces paramètres SMTP.")
        << U8(c->Name());
  }

  p.ConfigSmtp.NomServeur = u"smtp.lycee.example";
  p.ConfigSmtp.PortTcpServeur = 587;
  // Without authentication no identifier or password is needed, so these few values are enough to
  // make the settings complete.
  p.ConfigSmtp.AvecAuthentification = false;
  p.ConfigSmtp.Confirmes = true;
  // Loaded into the window already open, without a second FormShow: loading alone has to refresh
  // the button and remove the hint.
  f->ChargerParametres(p);
  EXPECT_TRUE(f->BtnTesterSmtp->Enabled());
  EXPECT_FALSE(f->BtnTesterSmtp->ShowHint());
}

TEST_F(FicheParametresInternet, LEditeurRendLesParametresValides) {
  TRef<TAncienEditeurParametresEmails> editeur(
      Nouveau<TAncienEditeurParametresEmails>(nullptr, nullptr, nullptr, nullptr, true));
  // The same edits are made under both answers, so the difference in the outcome comes from the
  // answer alone.
  for (const TModalResult reponse : {mrCancel, mrOk}) {
    TypeParametresSmtp p = Parametres(false);
    // The answer has to be prepared before Editer is called, since a modal dialog does not return
    // until it is closed.
    RepondreFiche<TFicheParametresInternet>(
        [reponse](TFicheParametresInternet* F) {
          // Hidden because of the oepMasquerCopieSauvegarde option passed to Editer below.
          EXPECT_FALSE(F->CBConserverUneCopie->Visible());
          F->EditName->SetText(u"Vie scolaire");
          // On acceptance the OK button's handler runs as it would for a user; on cancellation the
          // name has been changed in the window but nothing confirms it.
          if (reponse == mrOk) F->BtnValiderClick();
        },
        reponse);
    // The parameters are read and written through the same variable: accepted, it holds "Vie
    // scolaire"; cancelled, it must still hold "Secrétariat".
    const bool valide = editeur->Editer(p, nullptr, oepMasquerCopieSauvegarde, nullptr, nullptr);
    EXPECT_EQ(valide, reponse == mrOk);
    EXPECT_EQ(p.GetInfoExpediteur().NomEtAdresse.Nom, reponse == mrOk ? u"Vie scolaire" : u"Secrétariat");
    if (valide) {
      // Acceptance also marks the account as confirmed, a flag that the starting parameters did
      // not set.
      EXPECT_TRUE(p.GetInfoExpediteur().Confirmes);
    }
  }
}

} // namespace FicheParametresInternetTest
