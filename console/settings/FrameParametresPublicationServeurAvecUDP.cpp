/*
 * Shows a server's TCP and UDP publication settings and sends each edit at once. Values travel one
 * way: Actualiser copies the mirror FPublication into the controls, while a click handler opens an
 * entry, passes the new value to the service through Envoyer, which refreshes the mirror, and then
 * calls Actualiser again. The derived page decides through GetEtatEdition what may be edited and
 * which message shows. Disposer aligns the two groups and has to run again whenever a caption or
 * the width changes.
 */
#include "console/settings/FrameParametresPublicationServeurAvecUDP.h"

#include "application/MessageSimple.h"
#include "communication/AnalysePort.h"
#include "communication/UtilitairesWinsock.h"
#include "console/core/ComposantsFiches.h"
#include "console/core/GestionServeurAdministre.h"
#include "console/core/SaisiePort.h"
#include "console/settings/GestionASPublicationServeur.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLListBox.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLCheckBoxGroupBox.h"
#include "ui/controls/QLChampsSaisie.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLSkinPanel.h"

#include <algorithm>

namespace Quorlin {

namespace {

// Four groups of three digits and three dots: 4 * 3 + 3 = 15, the length of an address typed with
// its leading zeros.
constexpr int32_t LongueurMaxGroupeMulticast = 15;
// The tags of the two port panels.
constexpr int32_t TagPortUDP = 0;
constexpr int32_t TagPortTCP = 1;

// What a label takes in its column: its left, its width and its margins.
int32_t EmpriseLabel(const TQLLabel* ALabel) {
  // The right edge of the label with both its margins added, in its parent's coordinates; Disposer
  // compares these to find the widest label.
  return ALabel->Left() + ALabel->Width() + ALabel->Margins().Left() + ALabel->Margins().Right();
}

// The size of 100 by 15 is a starting one: with AutoSize on, the label follows its caption, and
// Disposer relies on that real width.
TQLLabel* LabelDeFiche(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft, int32_t ATop) {
  auto* label = ControleDeFiche<TQLLabel>(AOwner, AParent, ANom, ALeft, ATop, 100, 15);
  label->SetAutoSize(true);
  return label;
}

} // namespace

// Builds the controls without filling them. The first display waits for AfterConstruction, because
// GetEtatEdition is pure virtual here and the derived part does not exist yet.
TFrameParametresPublicationServeurAvecUDP::TFrameParametresPublicationServeurAvecUDP(
    TComponent* AOwner, TGestionServeurAdministre* AEntite, const String& ATitreUDP, const String& ACommentaireUDP,
    const String& ATitreTCP, const String& ACommentaireTCP)
    : TImplemente(AOwner), FEntite(AEntite), FPublication(AEntite->GetObjet<TGestionASPublicationServeur>()) /* raises when absent */,
      FTitreUDP(ATitreUDP), FCommentaireUDP(ACommentaireUDP), FTitreTCP(ATitreTCP),
      FCommentaireTCP(ACommentaireTCP) {
  FEntite->AjouterActualisable(this, false);
  CreerControles();
}

TFrameParametresPublicationServeurAvecUDP::~TFrameParametresPublicationServeurAvecUDP() {
  // Takes the page off the same list (false) it joined in the constructor, so that the entity does
  // not refresh a destroyed page. FEntite must therefore outlive the page.
  FEntite->RetirerActualisable(this, false);
}

namespace {

// The frame's places and sizes are those of its design at 96 dpi.
int32_t D(int32_t AValeur) { return ValeurAuDPI(AValeur); }

} // namespace

void TFrameParametresPublicationServeurAvecUDP::AfterConstruction() {
  TImplemente::AfterConstruction();
  // The whole object exists by now, so Actualiser can call the derived GetEtatEdition.
  Actualiser();
}

void TFrameParametresPublicationServeurAvecUDP::CreerControles() {
  SetAlign(alClient);
  SetBounds(0, 0, D(620), D(420));
  PanelTitreConnexions = Nouveau<TQLPanelTitre>(this);
  PanelTitreConnexions->SetName(u"PanelTitreConnexions");
  PanelTitreConnexions->SetAlign(alTop);
  PanelTitreConnexions->SetParent(this);
  PanelTitreConnexions->SetCaption(u" " + Res(RS_TitreParametresPublication));
  PanelPrincipal = PanneauDeFiche(this, this, u"PanelPrincipal", alClient, 0);
  PanelPrincipal->SetBorderWidth(D(6));
  PanelInformations = PanneauDeFiche(this, PanelPrincipal, u"PanelInformations", alTop, D(24));
  LabelMessage = LabelDeFiche(this, PanelInformations, u"LabelMessage", D(4), D(4));
  LabelMessage->Font()->SetColor(clRed);

  // Direct connections.
  GBConfigurationTCP = ControleDeFiche<TQLGroupBox>(this, PanelPrincipal, u"GBConfigurationTCP",
                                                    0, D(30), D(600), D(160));
  GBConfigurationTCP->SetAlign(alTop);
  GBConfigurationTCP->SetCaption(FTitreTCP);
  PanelConfigurationTCPHautGauche =
      ControleDeFiche<TQLSkinPanel>(this, GBConfigurationTCP, u"PanelConfigurationTCPHautGauche",
                                    D(8), D(20), D(100), D(90));
  LabelPortDEcouteTCP = LabelDeFiche(this, PanelConfigurationTCPHautGauche, u"LabelPortDEcouteTCP", D(4), D(4));
  LabelPortDEcouteTCP->SetCaption(Res(RS_PortTCP));
  LabelPourInformations = LabelDeFiche(this, PanelConfigurationTCPHautGauche, u"LabelPourInformations", D(4), D(32));
  PanelConfigurationTCPHautDroite =
      ControleDeFiche<TQLSkinPanel>(this, GBConfigurationTCP, u"PanelConfigurationTCPHautDroite",
                                    D(108), D(20), D(300), D(90));
  PanelSaisiePortDEcouteTCP =
      ControleDeFiche<TQLPanelEdit>(this, PanelConfigurationTCPHautDroite, u"PanelSaisiePortDEcouteTCP",
                                    0, 0, D(80), D(21));
  // PanelSaisiePortClick serves both port panels and tells them apart by this tag alone.
  PanelSaisiePortDEcouteTCP->SetTag(TagPortTCP);
  ListAdressesIp = ControleDeFiche<TQLListBox>(this, PanelConfigurationTCPHautDroite, u"ListAdressesIp",
                                               0, D(28), D(220), D(60));
  // The addresses are for reading; no handler is attached to this list.
  ListAdressesIp->SetEnabled(false);
  LabelCommentaireTCP = LabelDeFiche(this, GBConfigurationTCP, u"LabelCommentaireTCP", D(12), D(118));
  LabelCommentaireTCP->SetCaption(FCommentaireTCP);

  // The announcement.
  GBConfigurationUDP =
      ControleDeFiche<TQLCheckBoxGroupBox>(this, PanelPrincipal, u"GBConfigurationUDP", 0, D(200), D(600), D(124));
  GBConfigurationUDP->SetAlign(alTop);
  // Apart from the group above, as the groups of the other pages are.
  GBConfigurationUDP->SetAlignWithMargins(true);
  GBConfigurationUDP->Margins().SetBounds(0, D(8), 0, 0);
  GBConfigurationUDP->SetCaption(FTitreUDP);
  LabelCommentaireUDP = LabelDeFiche(this, GBConfigurationUDP, u"LabelCommentaireUDP", D(12), D(22));
  LabelCommentaireUDP->SetCaption(FCommentaireUDP);
  LabelPortDEcouteUDP = LabelDeFiche(this, GBConfigurationUDP, u"LabelPortDEcouteUDP", D(12), D(62));
  LabelPortDEcouteUDP->SetCaption(Res(RS_PortUDP));
  PanelSaisiePortDEcouteUDP =
      ControleDeFiche<TQLPanelEdit>(this, GBConfigurationUDP, u"PanelSaisiePortDEcouteUDP", D(90), D(58), D(80), D(21));
  PanelSaisiePortDEcouteUDP->SetTag(TagPortUDP);
  LabelGroupeMulticastIPV4 = LabelDeFiche(this, GBConfigurationUDP, u"LabelGroupeMulticastIPV4", D(12), D(90));
  LabelGroupeMulticastIPV4->SetCaption(Res(RS_AdresseGroupeMulticast));
  EditAdresseMulticastIPV4 =
      ControleDeFiche<TQLPanelEdit>(this, GBConfigurationUDP, u"EditAdresseMulticastIPV4",
                                    D(180), D(86), D(120), D(21));
  EditAdresseMulticastIPV4->SetCaption(u"239.192.000.048");

  for (TQLPanelEdit* port : {PanelSaisiePortDEcouteUDP, PanelSaisiePortDEcouteTCP}) {
    port->OnClick = [this](TObjet* S) { PanelSaisiePortClick(S); };
    // The mouse-down comes before the click, so an entry still open elsewhere is left before this
    // panel opens its own.
    port->OnMouseDown = [this](TObjet*, TMouseButton, TShiftState, int32_t, int32_t) { SortieSiEnSaisie(); };
  }
  EditAdresseMulticastIPV4->OnClick = [this](TObjet*) { EditAdresseMulticastIPV4Click(); };
  GBConfigurationUDP->OnCBClick() = [this](TObjet*) { GBConfigurationUDPCBClick(); };
  // Two lines at most, wrapped within their group.
  for (TQLLabel* commentaire : {LabelCommentaireTCP, LabelCommentaireUDP}) {
    // With AutoSize left on, the label would take its own size again; off, it keeps the width
    // Disposer gives it and wraps the text inside this fixed height.
    commentaire->SetAutoSize(false);
    commentaire->SetWordWrap(true);
    commentaire->SetHeight(D(32));
  }
  // Attached last, once the controls Disposer touches exist; the resizes caused while they are
  // created do not reach it.
  PanelPrincipal->OnResize = [this](TObjet*) { Disposer(); };
  Disposer();
}

void TFrameParametresPublicationServeurAvecUDP::SetParent(TWinControl* AParent) {
  TImplemente::SetParent(AParent);
  // The comments' widths come from the client width of their groups, which may change with the new
  // parent. A null parent means the page is being detached, with nothing to lay out.
  if (AParent) Disposer();
}

void TFrameParametresPublicationServeurAvecUDP::Disposer() {
  // The pointer is null until CreerControles has run, so a call that comes earlier does nothing.
  if (!PanelConfigurationTCPHautGauche) return;
  // One labels' column for both groups, as wide as the widest label of
  // either; every field after it, at one left in both groups.
  const int32_t decalageTCP = PanelConfigurationTCPHautGauche->Left();
  // The TCP labels sit in a panel of their own, so its left is added to bring them to the group's
  // coordinates, those of the UDP labels. Say the TCP panel is at 8 and its widest label ends at
  // 70, and the widest UDP label ends at 168: the column is max(78, 168) + 6 = 174.
  const int32_t colonne =
      std::max({decalageTCP + EmpriseLabel(LabelPortDEcouteTCP), decalageTCP + EmpriseLabel(LabelPourInformations),
                EmpriseLabel(LabelPortDEcouteUDP), EmpriseLabel(LabelGroupeMulticastIPV4)}) + D(6);
  // In that example the left panel becomes 174 - 8 = 166 wide and the right one starts at 174,
  // where the UDP fields start too.
  PanelConfigurationTCPHautGauche->SetWidth(colonne - decalageTCP);
  PanelConfigurationTCPHautDroite->SetLeft(colonne);
  PanelSaisiePortDEcouteUDP->SetLeft(colonne);
  EditAdresseMulticastIPV4->SetLeft(colonne);
  // The same margin is left on the right as on the left: in a group 600 wide, a comment at 12 gets
  // 600 - 24 = 576. The floor of 0 covers a group narrower than its margins.
  for (TQLLabel* commentaire : {LabelCommentaireTCP, LabelCommentaireUDP})
    commentaire->SetWidth(std::max(0, commentaire->Parent()->ClientWidth() - 2 * commentaire->Left()));
}

// Shows the mirror without asking the server for anything; whoever needs fresh values refreshes
// FPublication first, as Envoyer does.
void TFrameParametresPublicationServeurAvecUDP::Actualiser() {
  const bool actif = FPublication->Actif();
  const TypeParametresPublicationControleur parametres = FPublication->Parametres();
  String message;
  bool messageVisible = false;
  bool modifiable = false;
  GetEtatEdition(actif, message, messageVisible, modifiable);
  LabelMessage->SetVisible(messageVisible);
  LabelMessage->SetCaption(message);
  EditAdresseMulticastIPV4->SetCaption(parametres.AdresseGroupeMulticastIPV4);
  PanelSaisiePortDEcouteUDP->SetCaption(PortEnTexte(parametres.PortUDP));
  PanelSaisiePortDEcouteTCP->SetCaption(PortEnTexte(parametres.PortTCP));
  // Set without its click event: otherwise GBConfigurationUDPCBClick would send the value just
  // displayed back to the server.
  GBConfigurationUDP->SetCBCheckedSansOnClick(parametres.ActiverUDP);
  GBConfigurationUDP->SetEnabled(modifiable);
  // The group itself stays enabled with the announcement off, so that its box can be checked; the
  // two fields also need the box checked.
  PanelSaisiePortDEcouteUDP->SetEnabled(parametres.ActiverUDP && modifiable);
  EditAdresseMulticastIPV4->SetEnabled(parametres.ActiverUDP && modifiable);
  GBConfigurationTCP->SetEnabled(modifiable);
  // The hint explains fields that are greyed for one reason, the unchecked box. When editing is
  // refused altogether it stays empty, since checking the box would not help.
  const String bulle =
      modifiable && !parametres.ActiverUDP ? Format(Res(RS_CocherPourModifier_S), {GBConfigurationUDP->Caption()}) : String();
  for (TQLPanelEdit* champ : {PanelSaisiePortDEcouteUDP, EditAdresseMulticastIPV4}) {
    champ->SetHint(bulle);
    champ->SetShowHint(!bulle.empty());
  }
  // Zero addresses takes the singular, like one.
  LabelPourInformations->SetCaption(Res(parametres.ListeAdressesEcoutes.size() < 2 ? RS_AdresseIP : RS_AdressesIP));
  // The caption just set may be wider or narrower than the last one, which moves the common
  // column.
  Disposer();
  // No address to list says so, and why in the hint: the controller's
  // machine has none but its loopback, or nothing was read from it yet.
  const bool aucune = parametres.ListeAdressesEcoutes.empty();
  const bool lues = FPublication->EtatConnu();
  ListAdressesIp->SetItems(!aucune ? parametres.ListeAdressesEcoutes
                                   : std::vector<String>{Res(lues ? RS_AucuneAdresseReseau : RS_AdressesNonLues)});
  const String pourquoi = !aucune ? String() : Res(lues ? RS_HintAucuneAdresseReseau : RS_HintAdressesNonLues);
  for (TControl* c : {static_cast<TControl*>(ListAdressesIp), static_cast<TControl*>(LabelPourInformations)}) {
    c->SetHint(pourquoi);
    // Also switches the hint off again once addresses have arrived.
    c->SetShowHint(aucune);
  }
}

// Runs one call on the publication service, then refreshes the mirror. The page is not redrawn
// here; the callers do that with Actualiser.
template <class F> bool TFrameParametresPublicationServeurAvecUDP::Envoyer(F AAppel) {
  try {
    // Obtaining the service is inside the try as well, so a failure to get it ends in the same
    // error box as a refused change.
    AAppel(*FEntite->GetService<IServiceASPublicationServeur>());
    FPublication->Actualiser();
    return true;
  } catch (const Exception& E) {
    AfficherMessageErreur(E.Message());
    return false;
  }
}

// Opens the entry over the clicked panel, starting from the mirror's value rather than from the
// caption. The entry works on port, a copy, so the mirror changes only when Envoyer reads it back.
void TFrameParametresPublicationServeurAvecUDP::PanelSaisiePortClick(TObjet* ASender) {
  auto* panneau = dynamic_cast<TQLPanelEdit*>(ASender);
  if (!panneau) return;
  const int32_t tag = panneau->Tag();
  const TypeParametresPublicationControleur& parametres = FPublication->Parametres();
  uint16_t port = tag == TagPortUDP ? parametres.PortUDP : tag == TagPortTCP ? parametres.PortTCP : 0;
  TypeToucheDeValidation touche = tvAucune;
  if (SaisirPortEnPlace(port, panneau, panneau->GetRectangleEdition(0), touche, true, false, true, false, {}))
    Envoyer([&](IServiceASPublicationServeur& AService) {
      if (tag == TagPortUDP) AService.SetPortUDP(port);
      else AService.SetPortTCP(port);
    });
  // Outside the if: the panel shows the mirror's port again after an abandoned entry or a refused
  // change as well.
  Actualiser();
}

void TFrameParametresPublicationServeurAvecUDP::SortieSiEnSaisie() {
  TSingletonGestionSaisies::SortirSiEnSaisie(true);
}

void TFrameParametresPublicationServeurAvecUDP::EditAdresseMulticastIPV4Click() {
  String texte = EditAdresseMulticastIPV4->Caption();
  TypeToucheDeValidation touche = tvAucune;
  if (!SaisirTexteSurFacade(EditAdresseMulticastIPV4, LongueurMaxGroupeMulticast, true, false, nullptr, touche, texte))
    return;
  TypeAdresseSocket adresse{};
  // The parsed adresse serves as the check and is then dropped; what goes to the server is the
  // text.
  if (!EssayerChaineVersAdresseSocket(FamilleIPv4, texte, adresse)) {
    AfficherMessageErreur(Format(Res(RS_AdresseIPV4Invalide_S), {texte}));
    return;
  }
  // Sent as typed, leading zeros kept.
  Envoyer([&](IServiceASPublicationServeur& AService) { AService.SetAdresseGroupeMulticastIPV4(texte); });
  Actualiser();
}

// The box has already changed when this runs, so its state is the value to send. After a
// successful send, Actualiser enables or greys the port and the multicast address to match.
void TFrameParametresPublicationServeurAvecUDP::GBConfigurationUDPCBClick() {
  const bool activer = GBConfigurationUDP->CBChecked();
  if (Envoyer([&](IServiceASPublicationServeur& AService) { AService.SetActiverUDP(activer); })) Actualiser();
}

} // namespace Quorlin
