/*
 * Shows the update service's state and settings in a frame, sends changes back to the service's
 * client, and offers the same frame in a dialog box through a menu action. Initialiser is the
 * entry point: it waits for the client, chooses the messages, then has the settings shown and the
 * controls stacked. From there a click on a setting goes through SurModifMajAutomatique, which
 * rereads the controls with LireParametres and hands the result to the client. The form, full or
 * compact, is fixed at construction and decides which controls are shown and read. The keyboard,
 * service state, service start and journal window are reached through static functions that can be
 * replaced.
 */
#include "console/support/FrameConfigMaj.h"

#include "application/MessageSimple.h"
#include "common/foundation/ServiceControlManager.h"
#include "common/foundation/Times.h"
#include "console/core/ComposantsFiches.h"
#include "console/core/GestionServeurAdministreSignale.h"
#include "console/settings/JournalDesEvenements.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/FinDePortee.h"
#include "foundation/I_Attente.h"
#include "http/hostconfig/ConfigAdminWindows.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/I_Saisies.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLBoiteDeDialogue.h"
#include "ui/controls/QLCheckBoxGroupBox.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/SaisieDuree.h"

#include <cmath>

namespace Quorlin {

namespace {

// The frame's measures, given at 96 dpi and taken at the screen's.
int32_t Marge() { return ValeurAuDPI(8); }
int32_t Largeur() { return ValeurAuDPI(460); }
int32_t Ecart() { return ValeurAuDPI(6); }
int32_t HauteurLigne() { return ValeurAuDPI(20); }
int32_t LargeurHeure() { return ValeurAuDPI(60); }

// The installed test comes first, so an absent service gives the unknown state, which Initialiser
// turns into its "not installed" message when the client is not connected.
uint32_t EtatServiceMajParDefaut() {
  if (!TServiceControlManager::ServiceNTEstInstalle(NomServiceMiseAJour)) return KEtatServiceInconnu;
  return TServiceControlManager::EtatDuServiceNT(NomServiceMiseAJour);
}

void DemarrerServiceMajParDefaut() {
  TypeParamConfigAdminWindows parametres;
  parametres.ServiceWindows.Action = TypeGenreActionServiceWindows::GASW_Demarrage;
  parametres.ServiceWindows.Identifiant = NomServiceMiseAJour;
  TRef<IAttente> attente;
  TSingletonDictionnaireExtensions::TryGetExtension(attente);
  GererServicesWindows(parametres, attente.Get());
}

// The journal number is ignored here: only a replacement of AfficherJournal can use it. The window
// has no owner, so the guard frees it, even when Afficher throws.
void AfficherJournalParDefaut(ISourceJournalEvenements* ASource, const std::vector<String>& ACategories, int32_t) {
  auto* fiche = Nouveau<TFicheModaleJournalEvenements>(nullptr);
  TFinDePortee liberer([fiche] { fiche->Free(); });
  fiche->Afficher(ASource, ACategories, {});
}

// Makes a captioned check box or radio button whose click calls AClic without the sender. The top
// of 0 is provisional: Placer stacks the frame's direct children, and the constructor sets the
// bounds of those inside a group or panel.
template <class T> T* Case(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, const String& ACaption,
                            std::function<void()> AClic) {
  auto* c = ControleDeFiche<T>(AOwner, AParent, ANom, Marge(), 0, Largeur() - 2 * Marge(), HauteurLigne());
  c->SetCaption(ACaption);
  c->OnClick = [AClic](TObjet*) { AClic(); };
  return c;
}

// Automatic sizing is off so that the width stays the one imposed and the text wraps in it; Placer
// then measures the wrapped text to set the height.
TQLLabel* Etiquette(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom) {
  auto* l = ControleDeFiche<TQLLabel>(AOwner, AParent, ANom, Marge(), 0, Largeur() - 2 * Marge(), ValeurAuDPI(16));
  l->SetAutoSize(false);
  l->SetWordWrap(true);
  return l;
}

} // namespace

// This one has no default, so callers test it before the call; left empty, it gives the compact
// form and the ordinary journal.
std::function<bool()> TFrameConfigMaj::MajEtCtrlSeulesEnfoncees;
std::function<uint32_t()> TFrameConfigMaj::EtatServiceMaj = &EtatServiceMajParDefaut;
std::function<void()> TFrameConfigMaj::DemarrerServiceMaj = &DemarrerServiceMajParDefaut;
std::function<void(ISourceJournalEvenements*, const std::vector<String>&, int32_t)> TFrameConfigMaj::AfficherJournal =
    &AfficherJournalParDefaut;

TFrameConfigMaj::TFrameConfigMaj(TComponent* AOwner) : TQLSkinFrame(AOwner) {
  SetName(u"FrameConfigMaj");
  SetWidth(Largeur());
  // The keys are read once, here. The form must be known before the hour's edit is created below,
  // since that edit's parent depends on it.
  FFormeComplete = MajEtCtrlSeulesEnfoncees && MajEtCtrlSeulesEnfoncees();
  const auto modif = [this] { SurModifMajAutomatique(); };
  LabelConnecte = Etiquette(this, this, u"LabelConnecte");
  LabelCause = Etiquette(this, this, u"LabelCause");
  hlAction = Etiquette(this, this, u"hlAction");
  hlAction->SetLblStyle(lHyperText);
  hlAction->OnClick = [this](TObjet*) { hlActionClick(); };

  gbMajAutomatique = ControleDeFiche<TQLCheckBoxGroupBox>(this, this, u"gbMajAutomatique", Marge(), 0,
                                                          Largeur() - 2 * Marge(), 3 * HauteurLigne() + ValeurAuDPI(12));
  gbMajAutomatique->SetCaption(Res(FrameConfigMaj_RS_gbMajAutomatique));
  gbMajAutomatique->OnCBClick() = [this](TObjet*) { SurModifMajAutomatique(); };
  rbMajHeureFixe = Case<TQLRadioButton>(this, gbMajAutomatique, u"rbMajHeureFixe", Res(FrameConfigMaj_RS_rbMajHeureFixe),
                                        modif);
  rbMajHeureFixe->SetBounds(Marge(), HauteurLigne() + ValeurAuDPI(2), ValeurAuDPI(280), HauteurLigne());
  rbMajDesQuePossible = Case<TQLRadioButton>(this, gbMajAutomatique, u"rbMajDesQuePossible",
                                             Res(FrameConfigMaj_RS_rbMajDesQuePossible), modif);
  // At 96 dpi this button runs from 44 to 64, inside the group's height of 3 * 20 + 12 = 72. A
  // taller line or a third choice needs the group's height changed too, as Placer leaves it alone.
  rbMajDesQuePossible->SetBounds(Marge(), 2 * HauteurLigne() + ValeurAuDPI(4), ValeurAuDPI(300), HauteurLigne());

  cbMajDesQuePossible = Case<TQLCheckBox>(this, this, u"cbMajDesQuePossible", Res(FrameConfigMaj_RS_gbMajAutomatique),
                                          modif);
  PanelMajHeureFixe = PanneauDeFiche(this, this, u"PanelMajHeureFixe", alNone, HauteurLigne() + ValeurAuDPI(4));
  PanelMajHeureFixe->SetBounds(0, 0, Largeur(), HauteurLigne() + ValeurAuDPI(4));
  cbMajHeureFixe = Case<TQLCheckBox>(this, PanelMajHeureFixe, u"cbMajHeureFixe", Res(FrameConfigMaj_RS_rbMajHeureFixe),
                                     modif);
  cbMajHeureFixe->SetBounds(Marge(), ValeurAuDPI(2), ValeurAuDPI(280), HauteurLigne());
  cbMajDemarrage = Case<TQLCheckBox>(this, this, u"cbMajDemarrage", Res(FrameConfigMaj_RS_cbMajDemarrageSecondaire),
                                     modif);

  PanelBoutons = PanneauDeFiche(this, this, u"PanelBoutons", alNone, ValeurAuDPI(30));
  PanelBoutons->SetBounds(0, 0, Largeur(), ValeurAuDPI(30));
  btnRechercherMaj = ControleDeFiche<TQLButton>(this, PanelBoutons, u"btnRechercherMaj", Marge(), ValeurAuDPI(4),
                                                ValeurAuDPI(215), ValeurAuDPI(23));
  // Sized to their captions from their left edge, on the texts' margin.
  btnRechercherMaj->SetGroupeAlignement(taLeftJustify);
  btnRechercherMaj->SetCaption(Res(FrameConfigMaj_RS_btnRechercherMaj));
  btnRechercherMaj->OnClick = [this](TObjet*) { btnRechercherMajClick(); };
  // The left edge is provisional: Initialiser sets it again from the search button's actual width,
  // or puts this button in its place when that one is hidden.
  btnJournal = ControleDeFiche<TQLButton>(this, PanelBoutons, u"btnJournal",
                                          Marge() + ValeurAuDPI(215) + Ecart(), ValeurAuDPI(4), ValeurAuDPI(223),
                                          ValeurAuDPI(23));
  btnJournal->SetGroupeAlignement(taLeftJustify);
  btnJournal->SetCaption(Res(FrameConfigMaj_RS_btnJournal));
  btnJournal->OnClick = [this](TObjet*) { btnJournalClick(); };

  LabelMeilleureVersion = Etiquette(this, this, u"LabelMeilleureVersion");
  LabelMeilleureVersion->Font()->SetColor(clRed);

  // The hour's edit beside the control that imposes it.
  TControl* heure = FFormeComplete ? static_cast<TControl*>(rbMajHeureFixe) : cbMajHeureFixe;
  // Sharing the parent of the chosen control puts both in the same coordinates, and makes the edit
  // appear and disappear with the group or the panel.
  edHeureMaj = ControleDeFiche<TQLPanelEdit>(this, heure->Parent(), u"edHeureMaj", 0, 0, LargeurHeure(), HauteurLigne());
  // The height is read back from the control rather than taken from the one requested, so that the
  // centring holds if the edit settles on its own.
  edHeureMaj->SetBounds(heure->Left() + heure->Width() + 5, heure->Top() + (heure->Height() - edHeureMaj->Height()) / 2,
                        LargeurHeure(), edHeureMaj->Height());
  edHeureMaj->OnClick = [this](TObjet*) { edHeureMajClick(); };
  edHeureMaj->OnMouseDown = [](TObjet*, TMouseButton, TShiftState, int32_t, int32_t) {
    TSingletonGestionSaisies::SortirSiEnSaisie(false);
  };
}

TFrameConfigMaj::~TFrameConfigMaj() = default;

// Can be called again, so the messages, hints, buttons and link are reset before the state is
// examined. The order matters: FTitre and FServiceJoignable must be set before AfficherParametres,
// which uses both, and FDerniereVersion is known only after it. When the client is not connected,
// the cause depends first on whose service it is, then on its state; a state other than unknown,
// started or stopped counts as a transition.
void TFrameConfigMaj::Initialiser(IClientSvcMaj* AClient) {
  FClient = TRef<IClientSvcMaj>(AClient);
  FTitre = FClient->GetInformationApplication()->GetTitreApplication();
  FClient->AttendreConnexionServiceMaj();
  hlAction->SetVisible(false);
  String message;
  String cause;
  TColor couleur = clWindowText;
  btnRechercherMaj->SetEnabled(true);
  btnJournal->SetEnabled(true);
  btnRechercherMaj->SetHint(String());
  btnJournal->SetHint(String());
  // The settings are the service's: while it cannot be reached they are
  // not shown, the message above saying why.
  FServiceJoignable = false;
  // A controller on another machine: this machine's services say nothing
  // of its own.
  const uint32_t etat = FServiceSurCePoste && EtatServiceMaj ? EtatServiceMaj() : KEtatServiceInconnu;
  // Stopped is tested before the connection, so the settings stay hidden whatever the client
  // reports, and the link to start the service is offered. An unknown state cannot lead here, so a
  // controller elsewhere never gets that link.
  if (etat == KEtatServiceArrete) {
    message = Res(FrameConfigMaj_RS_ServiceMajArrete);
    couleur = clRed;
    hlAction->SetCaption(Res(FrameConfigMaj_RS_ServiceMajDemarrer));
    hlAction->SetVisible(true);
  } else if (FClient->EstConnecte()) {
    // Connected is enough to show the settings, even without Internet access. In the compact form
    // a working link leaves the message empty, which hides LabelConnecte.
    FServiceJoignable = true;
    if (!FClient->ServiceTelechargementAccessible()) {
      message = Format(Res(FrameConfigMaj_RS_TelechargementInaccessible_S), {FTitre});
      couleur = CouleurTelechargementInaccessible;
    } else if (FFormeComplete) {
      message = Format(Res(FrameConfigMaj_RS_Connecte_S), {FTitre});
      couleur = clGreen;
    }
  } else {
    // What the service manager says of the service tells the cause, and
    // what the administrator can do about it.
    // The red sentence says what fails; the paragraph under it, in the
    // text's colour, why.
    cause = Res(!FServiceDuPoste              ? FrameConfigMaj_RS_ServiceMajDuControleur
                : etat == KEtatServiceInconnu ? FrameConfigMaj_RS_ServiceMajNonInstalle
                : etat == KEtatServiceLance   ? FrameConfigMaj_RS_ServiceMajMuet
                                              : FrameConfigMaj_RS_ServiceMajEnTransition);
    message = Format(Res(FrameConfigMaj_RS_NonConnecte_S), {FTitre});
    couleur = clRed;
    btnRechercherMaj->SetEnabled(false);
    btnJournal->SetEnabled(false);
    btnRechercherMaj->SetHint(Format(Res(FrameConfigMaj_RS_RechercheSansService_S), {FTitre}));
    btnJournal->SetHint(Format(Res(FrameConfigMaj_RS_JournalSansService_S), {FTitre}));
    btnRechercherMaj->SetShowHint(true);
    btnJournal->SetShowHint(true);
  }
  LabelConnecte->SetCaption(message);
  LabelConnecte->Font()->SetColor(couleur);
  LabelConnecte->SetVisible(!message.empty());
  LabelCause->SetCaption(cause);
  LabelCause->Font()->SetColor(clWindowText);
  LabelCause->SetVisible(!cause.empty());
  AfficherParametres(FClient->GetParam());
  btnRechercherMaj->SetVisible(true);
  btnJournal->SetLeft(btnRechercherMaj->Left() + btnRechercherMaj->Width() + Ecart());
  // With neither the latest-version option nor a version announced by the client, the search
  // button is withdrawn and the journal button takes its left edge.
  if (!FDerniereVersion && FClient->GetMeilleureVersion() == TypeVersion()) {
    btnRechercherMaj->SetVisible(false);
    btnJournal->SetLeft(btnRechercherMaj->Left());
  }
  AfficherMeilleureVersion();
}

// Fills the controls from AParam without sending anything. FHeureFixe and FDerniereVersion are
// kept because the compact form has no control for them, and LireParametres must give them back
// unchanged.
void TFrameConfigMaj::AfficherParametres(const TypeParamClientSvcMaj& AParam) {
  FHeureFixe = AParam.OptionsMaj.Contient(TypeOptionSvcMaj::osmMajHeureFixe);
  FDerniereVersion = AParam.OptionsMaj.Contient(TypeOptionSvcMaj::osmDerniereVersion);
  const bool automatique = AParam.OptionsMaj.Contient(TypeOptionSvcMaj::osmMajAutomatique);
  // The full form shows the group and the start-up box. The compact form shows a single
  // automatic-update box, with the hour or without it according to FHeureFixe, and adds the
  // start-up box only when both the fixed hour and the latest version are set.
  gbMajAutomatique->SetVisible(FServiceJoignable && FFormeComplete);
  PanelMajHeureFixe->SetVisible(FServiceJoignable && FHeureFixe && !FFormeComplete);
  cbMajDesQuePossible->SetVisible(FServiceJoignable && !FHeureFixe && !FFormeComplete);
  cbMajDemarrage->SetVisible(FServiceJoignable && (FFormeComplete || (FHeureFixe && FDerniereVersion)));
  // The checks are set without their click handlers; otherwise SurModifMajAutomatique would send
  // the client settings read from half-filled controls.
  gbMajAutomatique->SetCBCheckedSansOnClick(automatique);
  SetCheckedSansOnClick(rbMajHeureFixe, FHeureFixe);
  SetCheckedSansOnClick(rbMajDesQuePossible, !FHeureFixe);
  SetCheckedSansOnClick(cbMajHeureFixe, automatique);
  SetCheckedSansOnClick(cbMajDesQuePossible, automatique);
  SetCheckedSansOnClick(cbMajDemarrage, AParam.MajDemarrage);
  cbMajDemarrage->SetCaption(FDerniereVersion ? Format(Res(FrameConfigMaj_RS_cbMajDemarragePrincipal_S), {FTitre})
                                              : Res(FrameConfigMaj_RS_cbMajDemarrageSecondaire));
  // Minutes since midnight, while the time functions take a fraction of a day: 90 becomes 90 /
  // 1440 = 0.0625, half past one in the morning.
  FHeureMaj = AParam.HeureMaj;
  edHeureMaj->SetCaption(TCustomTime::FormatHeure(FHeureMaj / 1440.0));
  ActualiserEtatControles();
  Placer();
}

// Enables or disables all the boxes together, then narrows by form. In the compact form without a
// fixed hour the edit is left as it was, since its panel is hidden.
void TFrameConfigMaj::ActualiserEtatControles() {
  for (TControl* c : std::initializer_list<TControl*>{gbMajAutomatique, cbMajHeureFixe, cbMajDesQuePossible,
                                                       cbMajDemarrage, rbMajHeureFixe, rbMajDesQuePossible})
    c->SetEnabled(FServiceJoignable);
  if (!FServiceJoignable) {
    edHeureMaj->SetEnabled(false);
  } else if (FFormeComplete) {
    const bool actif = gbMajAutomatique->CBChecked();
    rbMajHeureFixe->SetEnabled(actif);
    rbMajDesQuePossible->SetEnabled(actif);
    edHeureMaj->SetEnabled(actif && rbMajHeureFixe->GetChecked());
  } else if (FHeureFixe) {
    edHeureMaj->SetEnabled(cbMajHeureFixe->GetChecked());
  }
}

// Only the controls of the current form are read for the automatic and fixed-hour options. The
// full form takes the hour option from its radio button, not from FHeureFixe. MajDemarrage is read
// even when its box is hidden: the box still holds the value AfficherParametres gave it, so
// sending the settings does not lose it.
TypeParamClientSvcMaj TFrameConfigMaj::LireParametres() {
  TypeParamClientSvcMaj p;
  if (FFormeComplete) {
    if (gbMajAutomatique->CBChecked()) p.OptionsMaj.Inclure(TypeOptionSvcMaj::osmMajAutomatique);
    if (rbMajHeureFixe->GetChecked()) p.OptionsMaj.Inclure(TypeOptionSvcMaj::osmMajHeureFixe);
  } else if (FHeureFixe) {
    p.OptionsMaj.Inclure(TypeOptionSvcMaj::osmMajHeureFixe);
    if (cbMajHeureFixe->GetChecked()) p.OptionsMaj.Inclure(TypeOptionSvcMaj::osmMajAutomatique);
  } else if (cbMajDesQuePossible->GetChecked()) {
    p.OptionsMaj.Inclure(TypeOptionSvcMaj::osmMajAutomatique);
  }
  if (FDerniereVersion) p.OptionsMaj.Inclure(TypeOptionSvcMaj::osmDerniereVersion);
  p.HeureMaj = FHeureMaj;
  p.MajDemarrage = cbMajDemarrage->GetChecked();
  return p;
}

// The client is tested because AfficherParametres can fill the frame before Initialiser has bound
// one.
void TFrameConfigMaj::SurModifMajAutomatique() {
  ActualiserEtatControles();
  if (FClient) FClient->SetParam(LireParametres());
}

void TFrameConfigMaj::edHeureMajClick() {
  if (!edHeureMaj->Enabled()) return;
  double heure = FHeureMaj / 1440.0;
  String texte;
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirHeureSurFacade(edHeureMaj, touche, heure, texte)) return;
  edHeureMaj->SetCaption(texte);
  // Rounded, not truncated: 430 minutes turned into a fraction of a day and back may land just
  // under 430, and truncation would store 429.
  FHeureMaj = static_cast<int32_t>(std::lround(heure * 1440.0));
  if (FClient) FClient->SetParam(LireParametres());
}

// Relies on the client bound by Initialiser. When MettreAJour returns false, the label is
// refreshed with the best version now known. An EAbort ends the search silently; its handler stays
// ahead of the general one, which shows the message.
void TFrameConfigMaj::btnRechercherMajClick() {
  try {
    if (!FClient->MettreAJour()) AfficherMeilleureVersion();
  } catch (const EAbort&) {
  } catch (const Exception& E) {
    AfficherMessageErreur(E.Message());
  }
}

// The keys are read again at the click, independently of the frame's form: with Shift and Ctrl
// held the journal opens without a category filter and with number -1, otherwise on HIST with
// number 0.
void TFrameConfigMaj::btnJournalClick() {
  if (!AfficherJournal || !FClient) return;
  if (MajEtCtrlSeulesEnfoncees && MajEtCtrlSeulesEnfoncees())
    AfficherJournal(FClient.Get(), {}, -1);
  else
    AfficherJournal(FClient.Get(), {u"HIST"}, 0);
}

void TFrameConfigMaj::hlActionClick() {
  if (DemarrerServiceMaj) DemarrerServiceMaj();
  // The temporary reference keeps the client alive while Initialiser assigns FClient from it. The
  // refresh then shows the state reached after the start request.
  if (FClient) Initialiser(TRef<IClientSvcMaj>(FClient).Get());
}

// Only a strictly newer version is announced. Otherwise the caption is emptied but the label stays
// visible, so Placer still reserves a line for it.
void TFrameConfigMaj::AfficherMeilleureVersion() {
  const TypeVersion meilleure = FClient->GetMeilleureVersion();
  if (meilleure > FClient->GetInformationApplication()->GetVersion())
    LabelMeilleureVersion->SetCaption(Format(Res(FrameConfigMaj_RS_MajDisponible_S),
                                             {Trim(FClient->GetInformationApplication()->TexteVersionDe(meilleure, 4, otvSansNom))}));
  else
    LabelMeilleureVersion->SetCaption(String());
  Placer();
}

void TFrameConfigMaj::Resize() {
  TQLSkinFrame::Resize();
  // Setting the width in the constructor can bring a resize before the labels exist.
  if (!LabelConnecte) return;
  // A page's messages wrap at the page's width rather than in a column.
  const int32_t largeur = std::max(Largeur(), Width()) - 2 * Marge();
  // Placer changes the frame's height, which can call Resize again; an unchanged width stops here
  // and prevents a loop. At 96 dpi a frame 600 wide gives texts of 584, and one 300 wide still
  // gives 460 - 16 = 444.
  if (LabelConnecte->Width() == largeur) return;
  LabelConnecte->SetWidth(largeur);
  LabelCause->SetWidth(largeur);
  LabelMeilleureVersion->SetWidth(largeur);
  Placer();
}

// Must run after a change of visibility, caption or width. A hidden control takes no room, and a
// height of 0 keeps the control's own. At 96 dpi a first message 16 high sits at 8 and the next
// visible control at 8 + 16 + 6 = 30.
void TFrameConfigMaj::Placer() {
  int32_t haut = Marge();
  const auto suivant = [&haut](TControl* AControle, int32_t AHauteur) {
    if (!AControle->Visible()) return;
    AControle->SetTop(haut);
    if (AHauteur > 0) AControle->SetHeight(AHauteur);
    haut += AControle->Height() + Ecart();
  };
  const auto hauteurTexte = [](TQLLabel* ALabel) {
    return ALabel->Caption().empty() ? ValeurAuDPI(16)
                                     : std::max(ValeurAuDPI(16), ALabel->MesurerRectangle(0, true).Height());
  };
  suivant(LabelConnecte, hauteurTexte(LabelConnecte));
  suivant(LabelCause, hauteurTexte(LabelCause));
  suivant(hlAction, ValeurAuDPI(16));
  suivant(gbMajAutomatique, 0);
  suivant(cbMajDesQuePossible, 0);
  suivant(PanelMajHeureFixe, 0);
  suivant(cbMajDemarrage, 0);
  suivant(PanelBoutons, 0);
  suivant(LabelMeilleureVersion, hauteurTexte(LabelMeilleureVersion));
  // The version label closes the stack and is not hidden by this class, so its bottom edge gives
  // the frame's height.
  SetHeight(LabelMeilleureVersion->Top() + LabelMeilleureVersion->Height() + Marge());
}

// --- TAction_MiseAJour ---

TAction_MiseAJour::TAction_MiseAJour(TComponent* AOwner) : TAction(AOwner) {
  SetCaption(Res(ActionMiseAJour_RS_CmdMiseAJour));
  // Goes through the virtual Executer, so a derived action changes what the command does by
  // overriding it.
  OnExecute = [this](TObjet*) { Executer(); };
}

// The frame has no owner and the box does not free it: the caller frees both, box first. If
// filling or sizing throws, both are freed here in that order and the exception goes on, so the
// caller must not use AFrame.
TQLBoiteDeDialogueGenerale* TAction_MiseAJour::CreerBoite(IClientSvcMaj* AClient, TFrameConfigMaj*& AFrame) {
  AFrame = Nouveau<TFrameConfigMaj>(nullptr);
  auto* boite = Nouveau<TQLBoiteDeDialogueGenerale>(Application ? Application->MainForm() : nullptr,
                                                    TQLBDBoutons{QLBFermer}, Res(ActionMiseAJour_RS_TitreFicheConfigMaj),
                                                    AFrame);
  try {
    AFrame->Initialiser(AClient);
    // Sized after Initialiser, because the frame's height is known only once Placer has stacked
    // the visible controls.
    boite->AjusterTaille(true);
  } catch (...) {
    boite->Free();
    AFrame->Free();
    throw;
  }
  return boite;
}

void TAction_MiseAJour::Executer() {
  // Its absence is the dictionary's error.
  TRef<IClientSvcMaj> client = TSingletonDictionnaireExtensions::GetExtension<IClientSvcMaj>(false);
  TFrameConfigMaj* frame = nullptr;
  TQLBoiteDeDialogueGenerale* boite = CreerBoite(client.Get(), frame);
  // Frees the box and its content when the modal display ends, by closing or by an exception; the
  // local client reference outlives both.
  TFinDePortee liberer([boite, frame] {
    boite->Free();
    frame->Free();
  });
  boite->ShowModal();
}

} // namespace Quorlin
