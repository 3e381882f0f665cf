// The mail entries of the configuration menu on the real controller: the
// sending parameters only beside a controller of this machine, the base of
// sent e-mails refused without the right, its folders written on OK only,
// and the parameters edited through the storage's editor.
#include "console/core/GestionMenuConfigurationAdminServeur.h"
#include "console/core/tests/PlanMenuEssai.h"
#include "console/mail/ActionsConfigurationMail.h"
#include "console/mail/EditeurParametresEMails.h"
#include "console/mail/FrameConfigurationBEE.h"
#include "console/mail/tests/ControleurMailEssai.h"
#include "console/mail/tests/StockageParametresEssai.h"
#include "mail/settings/StockageParametresInternet.h"
#include "mail/tests/StockageParametresInternetEssai.h"
#include "outbox/ServiceASConfigBEERoduruzivaVN.h"
#include "platform/ihm/Menus.h"
#include "database/bases/I_GestionSessionsUtilisateurs.h"
#include "sessions/rights/Droits.h"
#include "ui/controls/QLBoiteDeDialogue.h"
#include "ui/base/QLGroupBox.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/tests/support/RepondeurBoites.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/Canvas.h"

#include <gtest/gtest.h>

namespace QuorlinTest::ActionsConfigurationMailTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using namespace QuorlinTest::ControleurMailEssai;
using namespace QuorlinTest::StockageParametresEssai;

// Gives these tests their own suite name over the shared fixture, which supplies FSession,
// FConsole and FControleur.
class ActionsConfigurationMail : public TControleurMailEssai {};

// The frame somewhere inside the box.
TFrameConfigurationBEE* FrameDe(TControl* AControle) {
  // Depth first: the control itself, then its children in order, and the first match wins. A null
  // control fails both casts and gives nullptr.
  if (auto* f = dynamic_cast<TFrameConfigurationBEE*>(AControle)) return f;
  if (auto* w = dynamic_cast<TWinControl*>(AControle))
    for (int32_t i = 0; i < w->ControlCount(); ++i)
      if (TFrameConfigurationBEE* f = FrameDe(w->Controls(i))) return f;
  return nullptr;
}

// Visible and Enabled are checked apart: where the controller is decides the first, whether it
// answers decides the second.
TEST_F(ActionsConfigurationMail, LesParametresDEnvoiSeulementPourUnControleurDeCePoste) {
  TAction_ConfigurationSMTPRoduruziva locale(nullptr, FSession, nullptr);
  locale.Update();
  EXPECT_TRUE(locale.Visible());
  EXPECT_TRUE(locale.Enabled());
  EXPECT_EQ(locale.Caption(), u"Paramètres d'envoi des e-mails");
  // A remote controller, and a local one that does not answer.
  TypeAdresseSocket adresse{};
  // A session over sockets to a named host stands for the remote controller; its entry must
  // disappear, not just turn grey.
  TRef<IFabriqueConnecteursServicesCommunication> distante(
      Nouveau<TFabriqueConnecteursClientsSockets>(adresse, u"serveur.example", nullptr));
  TAction_ConfigurationSMTPRoduruziva distant(nullptr, FConsole->Session(distante.Get(), nullptr, nullptr,
                                                                          u"{1F1E2D3C-4B5A-4968-8776-A5B4C3D2E1F0}"),
                                              nullptr);
  distant.Update();
  EXPECT_FALSE(distant.Visible());
  // A pipe that no controller serves is still on this machine, so the entry stays visible but
  // cannot be used.
  TRef<IFabriqueConnecteursServicesCommunication> muette(
      Nouveau<TFabriqueConnecteursClientsTubesNommes>(u"\\\\.\\pipe\\aucun-controleur"));
  TAction_ConfigurationSMTPRoduruziva eteinte(
      nullptr, FConsole->Session(muette.Get(), nullptr, nullptr, u"{2A3B4C5D-6E7F-4081-92A3-B4C5D6E7F809}"), nullptr);
  eteinte.Update();
  EXPECT_TRUE(eteinte.Visible());
  EXPECT_FALSE(eteinte.Enabled());
}

// No right is attached to the session here. The entry stays enabled all the same: the refusal
// comes on Execute, as a message.
TEST_F(ActionsConfigurationMail, SansDroitLaBaseDesEMailsEnvoyesEstRefusee) {
  TAction_ConfigurationBEE action(nullptr, FSession);
  action.Update();
  ASSERT_TRUE(action.Enabled());
  std::vector<String> messages;
  // The responder clicks OK on the box and notes its text; comparing the whole list also proves
  // that a single message was noted.
  TRepondeurBoites repondeur({Noter(TRepondeurBoites::Clic(QLBOK), messages)});
  action.Execute();
  EXPECT_EQ(messages, std::vector<String>{u"Vos droits sont insuffisants."});
}

TEST_F(ActionsConfigurationMail, LesDossiersNeSontEcritsQueSurOK) {
  Authentifier();
  TRef<IServiceASConfigBEERoduruzivaVN> service = Service<IServiceASConfigBEERoduruzivaVN>();
  ASSERT_TRUE(service);
  // The folder before any change is the reference for both passes: the field must open on it, and
  // Cancel must leave it in place.
  const String avant = service->GetEmplacementArchivesBEE();
  const String dossier = U((FControleur->Travail() / "archives").string());
  // The folder exists on disk before it is typed into the field, so the OK pass submits a real
  // path.
  fs::create_directories(FControleur->Travail() / "archives");
  // The right the console's session identities give a super administrator.
  TRef<ISessionUtilisateur> session = FSession->GestionSessions()->GetAccesseurSessionCourante()->GetSessionCourante();
  ASSERT_TRUE(session);
  // The right is an extension of the current session, filed under its interface's IID. Without it,
  // Execute would end in the refusal tested above instead of opening the frame.
  session->AjouterExtension(
      IDroitAdministrationServeur::IID,
      TRef<IDroitAdministrationServeur>(Nouveau<TDroitAdministrationServeurSuperAdministrateur>()).Get());
  TAction_ConfigurationBEE action(nullptr, FSession);
  action.Update();
  // Cancel has to come first. It leaves the stored folder unchanged, so the OK pass still finds
  // the old one in the field; in the other order, the check against avant would fail on the second
  // pass.
  for (const TQLBDBouton bouton : {QLBCancel, QLBOK}) {
    TRepondeurBoites repondeur({TRepondeurBoites::Avec(TRepondeurBoites::Clic(bouton), [&](TQLCustomBoiteDeDialogue* B) {
      TFrameConfigurationBEE* frame = FrameDe(B);
      // An ASSERT inside the lambda leaves only the lambda, not the test, but it does keep the
      // lines below from using a null frame.
      ASSERT_TRUE(frame);
      EXPECT_EQ(frame->EditEmplacement->Text(), avant);
      // A long path scrolled to its end, its own folder, whole in the hint.
      EXPECT_EQ(frame->EditEmplacement->SelStart(), int32_t(avant.size()));
      EXPECT_EQ(frame->EditEmplacement->Hint(), avant);
      frame->EditEmplacement->SetText(dossier);
    })});
    action.Execute();
    // Proves that the box did open: the checks inside the lambda would otherwise be skipped
    // without any failure.
    EXPECT_EQ(repondeur.ReponsesJouees(), 1u);
    // Read back from the service rather than from the frame, so it shows what the controller
    // holds. The controller's output is printed if the comparison fails.
    EXPECT_EQ(service->GetEmplacementArchivesBEE(), bouton == QLBOK ? dossier : avant) << FControleur->Sortie();
  }
}

// At 96 and 144 dpi: the folder's field wide enough for a controller's
// usual path, the frame's browse buttons within their groups, the frame
// whole in the box.
TEST_F(ActionsConfigurationMail, LeChampDuDossierTientUnCheminUsuel) {
  // Same preparation as in the previous test: an authenticated session that carries the
  // administration right, without which the frame is not reached.
  Authentifier();
  TRef<ISessionUtilisateur> session = FSession->GestionSessions()->GetAccesseurSessionCourante()->GetSessionCourante();
  ASSERT_TRUE(session);
  session->AjouterExtension(
      IDroitAdministrationServeur::IID,
      TRef<IDroitAdministrationServeur>(Nouveau<TDroitAdministrationServeurSuperAdministrateur>()).Get());
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    // Set before the action and its box are created, so that they are laid out at this resolution;
    // the trace names the one that failed.
    TEssaiIhm::FixerDPI(dpi);
    TAction_ConfigurationBEE action(nullptr, FSession);
    action.Update();
    TRepondeurBoites repondeur({TRepondeurBoites::Avec(TRepondeurBoites::Clic(QLBCancel), [&](TQLCustomBoiteDeDialogue* B) {
      TFrameConfigurationBEE* frame = FrameDe(B);
      ASSERT_TRUE(frame);
      TCanvas mesure;
      // Measured with the field's own font, so the width of the text and that of the field are
      // compared at the same scale.
      mesure.SetFont(*frame->EditEmplacement->Font());
      EXPECT_LT(mesure.TextWidth(u"/var/lib/quorlin/Quorlin/VARNELLE/RODURUZIVA/VERSION 2026-0/FR/Archives/"),
                frame->EditEmplacement->Width());
      // Left and Width are relative to the parent. Each button must begin beyond the right edge of
      // the folder's field and end within its own group.
      for (TControl* b : {static_cast<TControl*>(frame->btnParcourir), static_cast<TControl*>(frame->btnParcourirMonoPrec)}) {
        EXPECT_GT(b->Left(), frame->EditEmplacement->Left() + frame->EditEmplacement->Width()) << U8(b->Name());
        EXPECT_LE(b->Left() + b->Width(), b->Parent()->Width()) << U8(b->Name());
      }
      // The nesting is checked one level at a time: the group within the frame, then the frame
      // within the client area of the box.
      EXPECT_LE(frame->grpPrecedent->Left() + frame->grpPrecedent->Width(), frame->Width());
      EXPECT_LE(frame->Left() + frame->Width(), B->ClientWidth());
    })});
    action.Execute();
    // One reply played means that the measures above were really taken at this resolution.
    EXPECT_EQ(repondeur.ReponsesJouees(), 1u);
  }
}

TEST_F(ActionsConfigurationMail, LeMenuDeConfigurationPorteLesEntreesMail) {
  TPopupMenu* menu = Nouveau<TPopupMenu>(nullptr);
  auto* module = Nouveau<TGestionMenuConfigurationAdminServeur>(menu, FSession, nullptr, nullptr);
  module->SetMenu(menu->Items());
  module->Ajuster();
  // The mail entries are added after Ajuster has run; the plan below shows that they still come
  // first in the menu.
  AjouterActionsMenuConfigurationMail(module, FSession, true, true);
  menu->PreparerAffichage();
  const std::string plan = PlanMenu(menu->Items());
  // rfind with position 0 can match only at the start of the text, so this tests a prefix: two
  // mail entries, then a separator.
  EXPECT_EQ(plan.rfind("Paramètres d'envoi des e-mails,Configuration des comptes e-mails,-,", 0), 0u) << plan;
  EXPECT_NE(plan.find("Gérer les profils d'envoi d'e-mails"), std::string::npos) << plan;
  // An entry can show its caption and still do nothing; this checks that a handler is attached.
  EXPECT_TRUE(module->Action_GestionProfilMessagerie->OnExecute);
  // Created without an owner and held by a plain pointer, so the test frees it itself.
  menu->Free();
}

// Three attempts on one storage: no editor, an editor that refuses, then one that validates. Only
// the last may write.
TEST_F(ActionsConfigurationMail, LaDemandeEcritCeQueLEditeurValide) {
  TRef<TStockageEssai> stockage(Nouveau<TStockageEssai>());
  stockage->Parametres.ConfigSmtp.NomServeur = u"smtp.ancien.example";
  EXPECT_FALSE(TDemandeParametresInternet::EditerParametres(stockage.Get(), true, nullptr));
  TRef<TEditeurEssai> editeur(Nouveau<TEditeurEssai>());
  stockage->SetEditeurParametresEMails(static_cast<IEditeurParametresEMails*>(editeur.Get()));
  EXPECT_FALSE(TDemandeParametresInternet::EditerParametres(stockage.Get(), true, nullptr));
  // Checked before the successful attempt, so that the count of 1 further down belongs to that
  // attempt alone.
  EXPECT_EQ(stockage->Ecritures, 0);
  editeur->Valider = true;
  // The menu's action hides the copy option.
  TSingletonDictionnaireExtensions::AjouterExtension(IStockageParametresInternet::IID,
                                                     static_cast<IStockageParametresInternet*>(stockage.Get()));
  TAction_ConfigurationSMTPRoduruziva action(nullptr, FSession, nullptr);
  action.Update();
  EXPECT_TRUE(action.Execute());
  // The dictionary is shared by the whole process: left in place, the test's storage would be
  // found by later tests. The checks above are EXPECTs, which do not return early, so a failed one
  // still reaches this line.
  TSingletonDictionnaireExtensions::SupprimerExtension(IStockageParametresInternet::IID);
  EXPECT_EQ(stockage->Ecritures, 1);
  EXPECT_EQ(stockage->Parametres.ConfigSmtp.NomServeur, u"smtp.nouveau.example");
  // Two entries for three attempts: without an editor nothing was opened. Both openings read the
  // old server name, which shows that the refused one had changed nothing.
  EXPECT_EQ(editeur->Lus, (std::vector<String>{u"smtp.ancien.example", u"smtp.ancien.example"}));
  // The direct call that passes true and the menu's action must give the editor the same option.
  EXPECT_EQ(editeur->Options, (std::vector<uint8_t>{oepMasquerCopieSauvegarde, oepMasquerCopieSauvegarde}));
}

} // namespace QuorlinTest::ActionsConfigurationMailTest
