/*
 * Edits the port and the IPv4 multicast group of a UDP search as two texts. Afficher turns
 * settings into text and LireParametres turns the text back, throwing when the address does not
 * read. Each field is checked when the focus leaves it, and both are read again on Valider, which
 * closes the dialog only if that succeeds. Executer ties the steps together and changes the
 * caller's settings only after mrOk.
 */
#include "console/core/FicheParametrageRechercheUDP.h"

#include "application/MessageSimple.h"
#include "communication/AnalysePort.h"
#include "communication/UtilitairesWinsock.h"
#include "console/core/ComposantsFiches.h"
#include "foundation/FinDePortee.h"
#include "platform/ihm/Application.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/ChainesStd.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLSkinPanel.h"

namespace Quorlin {

namespace {

// The port text as the search reads it: no warning for a reserved port.
bool PortRechercheValide(const String& ATexte, uint16_t& APort, String& AMessage) {
  return VerifierTextePort(ATexte, true, {}, APort, AMessage);
}

} // namespace

// The port is cleared in a copy, since the dialog edits it in its own field and LireParametres
// refuses an address that carries one. An address of another family gives an empty text.
String TexteAdresseMulticast(const TypeAdresseSocket& AAdresse) {
  if (AAdresse.Famille != FamilleIPv4) return String();
  TypeAdresseSocket sansPort = AAdresse;
  SetPortIPv4(sansPort, 0);
  return AdresseSocketVersChaine(sansPort);
}

TFicheParametrageRechercheUDP::TFicheParametrageRechercheUDP(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  SetName(u"FicheParametrageRechercheUDP");
  SetPosition(poMainFormCenter);
  SetMaximiser(false);
  // Both rows share one grid: labels run from 10 to 160 and fields from 170 to 320, which leaves a
  // margin of 10 in the 330 pixels.
  SetClientWidth(330);
  SetClientHeight(112);
  FLabelPort = ControleDeFiche<TQLLabel>(this, this, u"LabelPort", 10, 14, 150, 15);
  FEditPort = ControleDeFiche<TQLEdit>(this, this, u"EditPort", 170, 10, 150, 21);
  // A starting text only: Initialiser, which Executer calls before showing the dialog, replaces
  // both fields through Afficher.
  FEditPort->SetText(u"55000");
  FEditPort->OnExit = [this](TObjet*) { EditPortExit(); };
  FLabelGroupeMulticastIPV4 = ControleDeFiche<TQLLabel>(this, this, u"LabelGroupeMulticastIPV4", 10, 46, 150, 15);
  FEditAdresseMulticastIPV4 = ControleDeFiche<TQLEdit>(this, this, u"EditAdresseMulticastIPV4", 170, 42, 150, 21);
  // The longest dotted IPv4 text: four groups of three digits and three dots, 12 + 3 = 15.
  FEditAdresseMulticastIPV4->SetMaxLength(15);
  FEditAdresseMulticastIPV4->SetText(u"239.192.000.048");
  FEditAdresseMulticastIPV4->OnExit = [this](TObjet*) { EditAdresseMulticastIPV4Exit(); };

  // From the right edge: Valider, Réinitialiser, Annuler.
  FPanelBtns = PanneauDeFiche(this, this, u"PanelBtns", alBottom, 34);
  FBoutonValider = BoutonDeFiche(this, FPanelBtns, u"BoutonValider", alRight, {3, 6, 8, 6});
  FBoutonValider->OnClick = [this](TObjet*) { BoutonValiderClick(); };
  FBoutonReInitialiser = BoutonDeFiche(this, FPanelBtns, u"BoutonReInitialiser", alRight, {3, 6, 3, 6});
  FBoutonReInitialiser->SetWidth(90);
  // Controls aligned to the same edge are ranked by position, so a left of 0 puts this button to
  // the left of Valider. BoutonAnnuler does the same afterwards and lands further left still.
  FBoutonReInitialiser->SetLeft(0);
  FBoutonReInitialiser->OnClick = [this](TObjet*) { BoutonReInitialiserClick(); };
  FBoutonAnnuler = BoutonDeFiche(this, FPanelBtns, u"BoutonAnnuler", alRight, {3, 6, 3, 6});
  FBoutonAnnuler->SetLeft(0);
  FBoutonAnnuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };

  SetCaption(Res(Fiche_ParametrageRechercheUDP_RS_Titre));
  FLabelPort->SetCaption(Res(Fiche_ParametrageRechercheUDP_RS_Port));
  FLabelGroupeMulticastIPV4->SetCaption(Res(Fiche_ParametrageRechercheUDP_RS_AdresseGroupeMultiCast));
  FBoutonAnnuler->SetCaption(Res(ChainesStd_RS_Annuler));
  FBoutonValider->SetCaption(Res(ChainesStd_RS_Valider));
  FBoutonReInitialiser->SetCaption(Res(Fiche_ParametrageRechercheUDP_RS_ReInitialiser));
}

void TFicheParametrageRechercheUDP::Afficher(const TypeParametresRechercheUDP& AParametres) {
  FEditPort->SetText(PortEnTexte(AParametres.Port));
  FEditAdresseMulticastIPV4->SetText(TexteAdresseMulticast(AParametres.AdresseMulticast));
}

void TFicheParametrageRechercheUDP::Initialiser(const TypeParametresRechercheUDP& AParametres,
                                                const TypeParametresRechercheUDP& AParametresParDefaut) {
  // Kept for BoutonReInitialiserClick; the fields first show AParametres, not the defaults.
  FParametresParDefaut = AParametresParDefaut;
  Afficher(AParametres);
}

TypeParametresRechercheUDP TFicheParametrageRechercheUDP::LireParametres() const {
  TypeParametresRechercheUDP p;
  p.Port = PortDepuisTexte(Trim(FEditPort->Text()));
  const String adresse = Trim(FEditAdresseMulticastIPV4->Text());
  // An address that parses but brings a port of its own is refused as well, because the port comes
  // from FEditPort alone. The exception carries the trimmed text, ready to be shown to the user.
  if (!EssayerChaineVersAdresseSocket(FamilleIPv4, adresse, p.AdresseMulticast) ||
      PortAdresseSocket(p.AdresseMulticast) != 0)
    throw Exception(Format(Res(Fiche_ParametrageRechercheUDP_RS_AdresseIPV4Invalide_S), {adresse}));
  return p;
}

void TFicheParametrageRechercheUDP::BoutonReInitialiserClick() {
  // Only the texts change here. The caller's settings stay as they were until Valider, and Annuler
  // still gives up the reset.
  Afficher(FParametresParDefaut);
  if (FEditPort->CanFocus()) FEditPort->SetFocus();
}

void TFicheParametrageRechercheUDP::EditPortExit() {
  // The focus has already moved when this runs, so a user on the way to Annuler is not held back
  // by a bad port.
  if (FBoutonAnnuler->Focused()) return;
  const String texte = Trim(FEditPort->Text());
  // An empty field may be left without a message; its text is read again by LireParametres on
  // Valider.
  if (texte.empty()) return;
  uint16_t port = 0;
  String message;
  const bool valide = PortRechercheValide(texte, port, message);
  // Message and verdict are handled apart: any message is shown, even for an accepted port, but
  // only a refused port takes the focus back.
  if (!message.empty()) AfficherMessageErreur(message);
  if (!valide && FEditPort->CanFocus()) FEditPort->SetFocus();
}

void TFicheParametrageRechercheUDP::EditAdresseMulticastIPV4Exit() {
  // Réinitialiser is let through too, since its click overwrites the text that would be refused
  // here.
  if (FBoutonAnnuler->Focused() || FBoutonReInitialiser->Focused()) return;
  const String texte = Trim(FEditAdresseMulticastIPV4->Text());
  TypeAdresseSocket adresse;
  // The same two conditions as in LireParametres, so a text accepted here is not refused for its
  // address on Valider. An empty text is not exempted and goes through the parser like any other.
  if (EssayerChaineVersAdresseSocket(FamilleIPv4, texte, adresse) && PortAdresseSocket(adresse) == 0) return;
  AfficherMessageErreur(Format(Res(Fiche_ParametrageRechercheUDP_RS_AdresseIPV4Invalide_S), {texte}));
  if (FEditAdresseMulticastIPV4->CanFocus()) FEditAdresseMulticastIPV4->SetFocus();
}

void TFicheParametrageRechercheUDP::BoutonValiderClick() {
  // Closed only on settings that read: the message otherwise, the dialog
  // left open.
  try {
    // Called for its exception alone: the result is dropped, and Executer reads the same fields
    // again once the dialog has closed.
    LireParametres();
  } catch (const Exception& e) {
    AfficherMessageErreur(e.Message());
    return;
  }
  SetModalResult(mrOk);
}

bool TFicheParametrageRechercheUDP::Executer(TypeParametresRechercheUDP& AParametres,
                                             const TypeParametresRechercheUDP& AParametresParDefaut) {
  auto* fiche = Nouveau<TFicheParametrageRechercheUDP>(Application ? Application->MainForm() : nullptr);
  TFinDePortee liberer([fiche] { fiche->Free(); });
  fiche->Initialiser(AParametres, AParametresParDefaut);
  if (fiche->ShowModal() != mrOk) return false;
  // The form is hidden but not yet freed, as the guard runs when the function returns, so its
  // fields can still be read. On any other result AParametres is left untouched.
  AParametres = fiche->LireParametres();
  return true;
}

} // namespace Quorlin
