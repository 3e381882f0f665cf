/*
 * Ties the window's life to three ways of ending the application: a stop message from another
 * process, SIGTERM, and the end of the desktop session. They are connected when the window handle
 * is created and disconnected at destruction. The stop message terminates directly, while the
 * other two go through the close test and can be refused. Key handling is separate: it looks at
 * the focused control before a shortcut is tried.
 */
#include "console/core/QLFenetrePrincipaleCommune.h"

#include "common/foundation/UtilitairesHote.h"
#include "console/core/DemandeArretApplication.h"
#include "foundation/Path.h"
#include "platform/boucle/Boucle.h"
#include "platform/boucle/SignauxDescripteur.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/ListeDeroulante.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/Saisies.h"
#include "platform/ihm/Screen.h"
#include "ui/base/I_Saisies.h"
#include "ui/controls/QLCalendar.h"
#include "ui/html/QLHTMLViewer.h"

#include <sys/epoll.h>

#include <csignal>

namespace Quorlin {

TQLFenetrePrincipaleCommune::TQLFenetrePrincipaleCommune(TComponent* AOwner) : TForm(AOwner) {}

TQLFenetrePrincipaleCommune::~TQLFenetrePrincipaleCommune() {
  // The qualified call avoids virtual dispatch, which no longer reaches descendants here; when
  // csDestroying is already set, the teardown has run.
  if (!ComponentState().Contient(csDestroying)) TQLFenetrePrincipaleCommune::Destroying();
}

void TQLFenetrePrincipaleCommune::Destroying() {
  if (ComponentState().Contient(csDestroying)) return;
  // The callbacks capture this, so they are dropped before the base class starts its own teardown.
  CesserEcoute();
  TForm::Destroying();
}

bool TQLFenetrePrincipaleCommune::EstControleSaisie(TControl* AControle) {
  return dynamic_cast<TCustomEdit*>(AControle) || dynamic_cast<TCustomComboBox*>(AControle) ||
         dynamic_cast<TQLCustomMonthCalendar*>(AControle) || dynamic_cast<TCustomMemo*>(AControle) ||
         dynamic_cast<TCustomRichEdit*>(AControle) ||
         dynamic_cast<TCustomListBox*>(AControle) || dynamic_cast<TQLCustomHTMLViewer*>(AControle);
}

void TQLFenetrePrincipaleCommune::DeplacerFenetre(TMouseButton AButton) {
  if (BorderStyle() == bsNone && AButton == mbLeft) DemarrerDeplacementSysteme(this);
}

bool TQLFenetrePrincipaleCommune::IsShortCut(uint16_t AKey, TShiftState AShift) {
  if (AccepterTousRaccourcis()) return TForm::IsShortCut(AKey, AShift);
  if (TSingletonGestionSaisies::EstEnSaisie() || !Visible()) return false;
  if (EstControleSaisie(Screen ? Screen->ActiveControl() : nullptr)) return false;
  // The window's own acceptance comes first; if it returns true, the form's lookup is not run.
  return AccepterRaccourci(AKey, AShift) || TForm::IsShortCut(AKey, AShift);
}

void TQLFenetrePrincipaleCommune::SetVisible(bool A) {
  // Showing a window that is already visible does not run the hook again.
  const bool montree = A && !Visible();
  if (montree) AvantAffichage();
  TForm::SetVisible(A);
}

bool TQLFenetrePrincipaleCommune::TraiterFinSession() {
  if (!CloseQuery()) return false;
  TerminerApplication();
  return true;
}

void TQLFenetrePrincipaleCommune::TerminerApplication() {
  if (Application) Application->Terminate();
}

void TQLFenetrePrincipaleCommune::CreateWnd() {
  TForm::CreateWnd();
  Ecouter();
}

void TQLFenetrePrincipaleCommune::Ecouter() {
  // Handle creation may happen more than once, so a listener that is still active is kept.
  if (!FEcouteArret || !FEcouteArret->Active()) {
    FMessageArret = EnregistrerMessageInterProcessus(TPath::FichierProgramme(), TypeOperationInterProcessus::OIP_ArretDemande);
    // Released first, since assignment alone would build the new listener while the old one still
    // existed.
    FEcouteArret.reset();
    FEcouteArret = std::make_unique<TEcouteDemandeArret>(FMessageArret, [this] { TerminerApplication(); });
  }
  if (!FSignaux) {
    // SIGTERM is how the desktop (or a sibling program) ends a session's
    // programs: read on the loop, it asks the close test first.
    FSignaux = std::make_unique<TSignauxDescripteur>(std::vector<int>{SIGTERM});
    FVeilleSignaux = TBoucle::DuThread().Surveiller(FSignaux->Descripteur(), EPOLLIN, [this](uint32_t) {
      // Pending signals are read until Lire gives 0, so two queued SIGTERM lead to one close test.
      bool fin = false;
      while (int signal = FSignaux->Lire()) fin |= signal == SIGTERM;
      if (fin) TraiterFinSession();
    });
  }
  if (Application && !FFinSessionBranchee) {
    FFinSessionBranchee = true;
    Application->OnFinSessionDemandee = [this] { return TraiterFinSession(); };
  }
}

void TQLFenetrePrincipaleCommune::CesserEcoute() {
  FEcouteArret.reset();
  if (FSignaux) {
    // The watch ends before its descriptor's owner is destroyed, as the callback dereferences
    // FSignaux.
    TBoucle::DuThread().CesserSurveillance(FVeilleSignaux);
    FSignaux.reset();
  }
  // A window that never installed the handler leaves the application's one alone.
  if (FFinSessionBranchee && Application) Application->OnFinSessionDemandee = nullptr;
  FFinSessionBranchee = false;
}

} // namespace Quorlin
